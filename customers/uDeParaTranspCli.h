#pragma once
// The pseudonyms of a customer's carriers and the De/Para links between them for the invoice
// integration: which carrier of the customer stands for which. Every change is written at once.

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/forms/Form.h"

class QLineEdit;
class QPushButton;
class QTabWidget;

namespace kdv::controls {
class DBGrid;
class StringGrid;
class TwoListPicker;
}  // namespace kdv::controls

namespace kdv::data {
class DataSet;
}

class TfrmDeParaTranspCli : public kdv::forms::Form {
    Q_OBJECT
    Q_PROPERTY(QString CdCliente MEMBER CdCliente)
    Q_PROPERTY(int CodOperador MEMBER CodOperador)
public:
    explicit TfrmDeParaTranspCli(QWidget* owner = nullptr);

    QString CdCliente;
    int CodOperador = 0;

    QTabWidget* pcDePara;
    QLineEdit* edtFiltroTransp;
    kdv::controls::DBGrid* grdTransp;
    QLineEdit* edtPseudonimo;
    QPushButton* btnAdicionar;
    QPushButton* btnRemover;
    kdv::controls::DBGrid* grdPseudonimos;
    QLineEdit* edtFiltroDisponiveis;
    QLineEdit* edtFiltroVinculadas;
    kdv::controls::TwoListPicker* picker;
    kdv::controls::StringGrid* grdDisponiveis;
    kdv::controls::StringGrid* grdVinculadas;
    QPushButton* BtnRight;
    QPushButton* BtnAllRight;
    QPushButton* btnLeft;
    QPushButton* BtnAllLeft;
    kdv::controls::DBGrid* grdHistorico;
    kdv::data::DataSet* qryTransp;       // cdtransp, dsNomeTransp
    kdv::data::DataSet* qryPseudonimos;  // dsPseudonimo
    kdv::data::DataSet* qryHistorico;    // dsTransp, dsPseudonimo, dtAlteracao, dsAcao, dsOp

    Q_INVOKABLE void CarregaTransportadoras();
    void CarregaPseudonimos();
    void CarregaDisponiveis();
    void CarregaVinculadas();
    void CarregaHistorico();
    // The carrier may be linked to another: a code of the customer's without a link of its own.
    bool PodeVincular(int cdTransp);
    bool VinculaTransportadoras(int alvo, const QList<int>& codigos);
    bool DesvinculaTransportadoras(const QList<int>& codigos);

    void btnAdicionarClick();
    void btnRemoverClick();
    void vinculaUma(int linha);
    void vinculaTodas();
    void desvinculaUma(int linha);
    void desvinculaTodas();

    int transportadoraAtual() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void transportadoraMudou();
    void atualizaBotoes();
    void mostraLista(kdv::controls::StringGrid& grade, const QList<QStringList>& linhas,
                     const QString& filtro);
    void recarregaListas();

    QList<QStringList> disponiveis_;  // name, code
    QList<QStringList> vinculadas_;
};
