#pragma once
// The command window: the operator picks one of the commands the vehicle's technology offers
// and queues it for the on-board unit, after the checks before sending, with the notes that
// record what was done. One class serves every standard family; its description says what the
// window of each class does differently.

#include <QStringList>
#include <memory>

#include "platform/db/Connection.h"

#include "tech/forms/JanelasComando.h"
#include "tech/forms/PainelParametros.h"
#include "tech/forms/TechnologyWindow.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kdv::controls {
class DBGrid;
class DBLookupComboBox;
}  // namespace kdv::controls

namespace kdv::data {
class DataSet;
}

namespace kdv::tech {

// The statement of the command list: conditions joined by AND, their bound values, the order.
struct ConsultaComandos {
    QStringList condicoes;
    db::Params valores;
    QString ordem = QStringLiteral("C.dsCmd");
    QString sql() const;
    // "<column> IN (...)" (or NOT IN) over the values, each bound under a name made of the
    // prefix and its position.
    void emLista(const QString& coluna, const QVariantList& lista, const QString& prefixo,
                 bool fora = false);
};

// How a send ended.
enum class FimEnvio {
    Parado,             // nothing written; the send button keeps its state
    ParadoHabilitando,  // nothing written; the send button is enabled again
    FechaSemEnviar,     // nothing written; the window closes (a declined repeat)
    NaoEnfileirado,     // the writer queued nothing (said so)
    Enviado,            // queued and noted
};

class TfrmMonitEnviaCmdPadrao : public TechnologyWindow {
    Q_OBJECT
public:
    TfrmMonitEnviaCmdPadrao(QWidget* owner, const DescricaoJanelaComando& descricao);
    ~TfrmMonitEnviaCmdPadrao() override;

    const DescricaoJanelaComando& descricao() const { return descricao_; }

    bool Inicializa() override;
    void pbEnviaCmdClick();
    void pbRetornaClick();
    void cmbCmdChange();
    void MostraComandosIntegrados();
    void FormClose() override;

    // The company code of the window's queries, and the one the queue writer gets.
    int codigoConsultas() const;
    int codigoEscritor() const;
    // The standard command list of the window's company, customer and operator.
    ConsultaComandos consultaComandos();
    // Opens QueryCmd with the statement; a failure was shown and leaves it closed.
    void abreListaComandos(const ConsultaComandos& consulta);
    // The chosen row as the parameter panel sees it (codes empty when nothing is chosen).
    ComandoEscolhido comandoEscolhido() const;

    // Window state.
    bool PodeReenviar = false;
    int CodigoVeiculo = 0;       // VEICULO.CDVEIC of the plate (0: none)
    bool Administrador = false;  // OP.FLADMINISTRADOR of the session's operator
    QString NivelComFirmware;    // NivelOBC + ";" + the vehicle's firmware

    // Controls, by their form names.
    QLabel* Label3;
    QLineEdit* dfPlaca;
    QLineEdit* dfEndRast;
    controls::DBLookupComboBox* cmbCmd;
    QCheckBox* ckConf;
    QPlainTextEdit* mmLembrete = nullptr;  // windows that show no reminder have none
    controls::DBGrid* wwdbgdCMDComposto;
    QPushButton* pbEnviaCmd;
    QPushButton* pbRetorna;
    std::unique_ptr<PainelParametros> painel;  // the parameter panel, where there is one
    QWidget* painelWidget = nullptr;

    // Queries, by their form names.
    data::DataSet* qryAux;
    data::DataSet* ADOQueryAux;
    data::DataSet* QueryCmd;
    data::DataSet* qyCMDComposto;

private:
    // Applies the ending to the send button, Retorno and the window.
    void concluiEnvio(FimEnvio fim);
    void leVeiculo();
    void leFirmware();
    void leAdministrador();
    void condicaoNivel(const QString& coluna, ConsultaComandos& consulta, bool partes) const;
    // The memo or the panel: the element that the parts grid pushes down.
    QWidget* elementoInferior() const;
    void posicionaControles(QSize tamanho, int topo);

    const DescricaoJanelaComando& descricao_;
    bool lembreteNoPainel_ = false;  // the panel holds and places the reminder memo
};

}  // namespace kdv::tech
