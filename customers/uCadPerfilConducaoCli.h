#pragma once
// The driving profile of a customer: its speeds loaded and empty, its speed limits per vehicle
// type and its ten driving-time alerts, one profile per customer, with the history the database
// keeps of every change.

#include <QHash>
#include <QVariant>

#include "core/forms/UCadBaseM1.h"

class QLineEdit;
class QTabWidget;
class QWidget;

namespace kdv::controls {
class DBEdit;
class DBGrid;
class DBLookupComboBox;
}  // namespace kdv::controls

namespace kdv::forms {
class SubCadastro;
}

namespace kdv {
struct EventoPerfilConducao;
}

class TfrmCadPerfilConducaoCli : public TfrmCadBaseM1 {
    Q_OBJECT
    // The customer (CDPFJ) the opener shows the profile of.
    Q_PROPERTY(int CdCliente MEMBER CdCliente)
public:
    explicit TfrmCadPerfilConducaoCli(QWidget* owner = nullptr);

    int CdCliente = 0;
    bool PerfilAlterado = false;

    kdv::data::DataSet* qryClientes;
    kdv::data::DataSet* qryRestricoes;
    kdv::data::DataSet* qryTipoNConf;
    kdv::data::DataSet* qryAlertas;  // the alert grid's rows
    kdv::data::DataSet* qryHistorico;

    kdv::controls::DBLookupComboBox* ls_cliente;
    QTabWidget* pgcPerfilConducao;
    QWidget* tsVelocidade;
    QWidget* tsAlertas;
    QWidget* tsHistorico;
    kdv::controls::DBGrid* grdAlertas;
    kdv::controls::DBGrid* grdHistorico;
    kdv::forms::SubCadastro* ExcessoVelocidade;  // the speed limits per vehicle type
    QPushButton* btnSalvarExecVeloc;
    QLineEdit* edtTolerancia;

    Q_INVOKABLE void Inicializa() override;
    void CarregaPerfis();
    void CarregaExcessoVelocidade(int cdPerfil);
    bool ValidaExcessoVelocidade();
    void GravaExcessoVelocidade(int cdPerfil);
    bool ValidaAlertasNConf();
    void GravaConfigAlertas(int cdPerfil);
    void GravaTemposAlertas(int cdPerfil);
    void FocaAlerta(const QString& descricao, const QString& coluna = {});
    static int HoraParaMinutos(const QString& hora);

    bool PostRegistro() override;
    void pbNovoClick() override;
    void pbSalvaClick() override;
    void btnSalvarExecVelocClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int perfilAtual() const;
    const kdv::EventoPerfilConducao& eventoDaLinha(int linha) const;
    void carregaDependentes();
    void habilitaPerfil(bool ligado);
    void regraDaVelocidade(kdv::data::Field* campo);
    void regraDoAlerta(kdv::data::Field* campo);
    bool aceitaTipo(const QVariant& tipo);
    bool atribuiTempo(kdv::data::Field& campo, const QString& texto);
    void mostraTolerancia();

    QList<kdv::controls::DBEdit*> velocidades_;
    QHash<QString, QVariant> aceitas_;  // the speeds last accepted, put back on a refusal
    bool aplicandoRegra_ = false;
};
