#pragma once
// The macro window: the operator picks one of the predefined messages of the vehicle's
// technology, fills in its fields where the macro has a form, and queues it for the on-board
// unit. One class serves every technology; its description says what each window class does
// differently.

#include <QStringList>
#include <QVariant>
#include <memory>

#include "platform/db/Connection.h"

#include "tech/forms/JanelasMacro.h"
#include "tech/forms/TechnologyWindow.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;

namespace kdv::controls {
class DBLookupComboBox;
}

namespace kdv::data {
class DataSet;
}

namespace kdv::tech {

class FormularioNaTela;

// The statement of a macro list: the MacroCli rows of the window's company and kind 'E', with
// further conditions joined by AND, their bound values and the order.
struct ConsultaMacros {
    QStringList condicoes;
    db::Params valores;
    QString ordem = QStringLiteral("M.nrMacro");
    QString juncao;  // a join after "FROM MacroCli M"
    QString sql() const;
};

class TfrmMonitEnviaMacroPadrao : public TechnologyWindow {
    Q_OBJECT
public:
    TfrmMonitEnviaMacroPadrao(QWidget* owner, const DescricaoJanelaMacro& descricao);
    ~TfrmMonitEnviaMacroPadrao() override;

    const DescricaoJanelaMacro& descricao() const { return descricao_; }

    bool Inicializa() override;
    void pbEnviaMacroClick();
    void pbRetornaClick();
    // The chosen macro changed: its mask is shown again (the form rebuilt, typed values lost).
    void cmbMacroChange();
    void FormClose() override;

    // The company code of the window: its technology's, or the opener's.
    int codigoEmpresa() const;
    // The standard list's statement.
    ConsultaMacros consultaMacros() const;
    // Opens QueryMacro with the statement (a failure was shown and leaves it closed); true when
    // it holds rows.
    bool abreLista(const ConsultaMacros& consulta);
    bool listaVazia() const;
    // The chosen macro's values, as the send reads them.
    MacroEscolhida macroEscolhida() const;

    // Read at the start by the vehicle checks of the windows that write their own row.
    QVariant ContaVeiculo;   // VEICULO.nrContaEmpRastr
    QVariant CodigoVeiculo;  // VEICULO.cdVeic

    // Controls, by their form names.
    QLabel* Label3;
    QLineEdit* dfPlaca;
    QLineEdit* dfEndRast;
    controls::DBLookupComboBox* cmbMacro;
    QListWidget* lbMsg = nullptr;  // the windows without a form
    QScrollArea* sb = nullptr;     // the windows with a form
    QPlainTextEdit* mmLembrete;
    QLabel* lbAviso;
    QGroupBox* gbBotoes;
    QPushButton* pbEnviaMacro;
    QPushButton* pbRetorna;
    std::unique_ptr<FormularioNaTela> formulario;

    // Queries, by their form names.
    data::DataSet* QueryMacro;
    data::DataSet* QueryEnviaMacro;

private:
    void exibeLembrete();
    void mostraMascara();
    void posicionaControles();

    const DescricaoJanelaMacro& descricao_;
};

}  // namespace kdv::tech
