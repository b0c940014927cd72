#pragma once
// The carriers that work for one customer, each with the e-mail lists of its non-conformity,
// end-of-trip and start-of-trip notices; the way to the carriers' pseudonyms and De/Para links.

#include <QString>

#include "core/forms/UCadBaseIP1.h"

class QLineEdit;

namespace kdv::controls {
class DBGrid;
class DBMemo;
}  // namespace kdv::controls

class TfrmCadTranspCli : public TfrmCadBaseIP1 {
    Q_OBJECT
    Q_PROPERTY(int CdCliente MEMBER CdCliente)
    Q_PROPERTY(QString NomeCliente MEMBER NomeCliente)
    Q_PROPERTY(QString CnpjCliente MEMBER CnpjCliente)
    Q_PROPERTY(int CodOperador MEMBER CodOperador)
public:
    explicit TfrmCadTranspCli(QWidget* owner = nullptr);

    int CdCliente = 0;
    QString NomeCliente;
    QString CnpjCliente;

    QLineEdit* dfCodigo;
    QLineEdit* dfCNPJ;
    QLineEdit* dfRazaoSocial;
    QLineEdit* edtFiltro;
    QLineEdit* edtFiltroCNPJ;
    kdv::controls::DBGrid* gtvPrincipal;
    kdv::controls::DBMemo* mmoEmailNConf;
    kdv::controls::DBMemo* mmoEmailFimViag;
    kdv::controls::DBMemo* mmoEmailIniViag;
    QPushButton* pbMais;
    QPushButton* pbMenos;
    QPushButton* pbAlterar;
    QPushButton* pbCancelar;
    QPushButton* btnExportaExcel;
    QPushButton* btnDePara;
    kdv::data::DataSet* qryTransp;  // every carrier: CDPFJ, DSNOME, NRCGCCPF, DSNOMECNPJ

    Q_INVOKABLE void CarregaTransportadoras();
    // The three lists: every length first, then the addresses. False after the first failure.
    bool ValidaEmails();
    void FormCreate() override;
    bool PostRegistro() override;
    void pbSalvaClick() override;

    void pbMaisClick();
    void pbMenosClick();
    void pbAlterarClick();
    void pbCancelarClick();
    void btnExportaExcelClick();
    void btnDeParaClick();

protected:
    void QueryPriBeforePost() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool semTransportadora();
    void atualizaBotoesLinha();
    void filtra(const QString& campo, const QString& texto);
    void abreLista();

    // Carriers removed since the last save: the customer's links to them go with them.
    QList<int> removidas_;
};
