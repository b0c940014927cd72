#pragma once
// TfrmCadContratoNewVeiculos: adds a customer's vehicles to a contract for a service type, or
// changes the start or end of vehicles already listed. The work is gathered in a working list
// (inclusions "I", alterations "A") and written in one transaction by "Salvar".

#include <QDateTime>
#include <QList>

#include "core/forms/UFrmBase.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QWidget;

namespace kdv::data {
class DataSet;
}
namespace kdv::controls {
class DBGrid;
}

class TfrmCadContratoNewVeiculos : public TfrmBase {
    Q_OBJECT
    Q_PROPERTY(int CdCliente MEMBER CdCliente)
    Q_PROPERTY(int FlTipoServico MEMBER FlTipoServico)
    Q_PROPERTY(QDateTime DtFimContrato MEMBER DtFimContrato)
public:
    explicit TfrmCadContratoNewVeiculos(QWidget* owner = nullptr);
    ~TfrmCadContratoNewVeiculos() override;

    // Opening context: the contract's customer, the tab's service type (1 monitored, 2 tracked,
    // 3 ZUP) and the focused contract's end.
    int CdCliente = 0;
    int FlTipoServico = 0;
    QDateTime DtFimContrato;
    // The working list changed since the dialog was shown.
    bool Alterado = false;

    // One row of the working list.
    struct Veiculo {
        QString nrPlaca;
        int cdVeic = 0;
        QDateTime dtInicio;
        QDateTime dtFim;
        QDateTime dtIncl;  // when the row entered the list (server time)
        QChar flTipo;      // 'I' inclusion, 'A' alteration
        int cdContratoVeic = 0;
        int flFaturado = 0;
        qint64 ordem = 0;  // entry order, newest first among rows of the same time
    };

    // A stored vehicle to change: an 'A' row, entered between creating and showing the dialog.
    void IncluiAlteracao(const QString& placa, int cdVeic, const QDateTime& dtInicio,
                         const QDateTime& dtFim, int cdContratoVeic, int flFaturado);
    // The working list as shown: newest first.
    QList<Veiculo> ListaTrabalho() const;

    // Prepares the window and shows it modally.
    int Executa();
    Q_INVOKABLE void Inicializa();

    // The end of the customer's last invoiced period (invalid: never invoiced).
    QDateTime DataUltimaFatura() const;
    // No contract of the customer has been invoiced yet.
    bool ClienteSemFaturamento() const;

    void cmbContratosChange();
    // The plate field's check on leaving it; false keeps the focus there.
    bool edtPlacaExit();
    void btnAdicionarClick();
    void btnRemoverClick();
    void btnOKClick();
    void btnSalvarClick();

    QComboBox* cmbContratos;
    QWidget* pnlDados;  // dates and plate
    QDateEdit* dtVigencia;
    QDateEdit* dtTermino;
    QLineEdit* edtPlaca;
    QPushButton* btnAdicionar;
    QPushButton* btnRemover;
    QPushButton* btnOK;
    QCheckBox* ckAlterarVigencia;
    QCheckBox* ckAlterarTermino;
    QPushButton* btnSalvar;
    QPushButton* btnFechar;
    kdv::data::DataSet* qryVeiculos;  // the working list on screen
    kdv::controls::DBGrid* grdVeiculos;
    QLabel* lblTotal;

protected:
    bool FormCloseQuery() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Contrato {
        int cdContrato = 0;
        QString descricao;
        QDateTime inicio;
        QDateTime fim;
    };
    void carregaContratos();
    void recarregaLista();
    const Contrato* contratoEscolhido() const;
    bool semContrato();
    // The typed plate without "-", upper case.
    QString placaDigitada() const;
    QDateTime agoraServidor() const;
    void gravaLista();

    QList<Veiculo> lista_;
    QList<Contrato> contratos_;
    qint64 proximaOrdem_ = 0;
    QString placaAnterior_;  // the plate field's value when it took the focus
    bool verificandoPlaca_ = false;
};
