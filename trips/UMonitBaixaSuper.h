#pragma once
// The supervisor's side of the notices of a monitoring: lists them (open ones first, others by
// a search), records their reading and release, and offers the command dispatcher, a reset of
// the trip's route position and the trip finish for the monitoring, whose row it reads itself.

#include <QDateTime>

#include "core/forms/UFrmBase.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace kdv::controls {
class DBGrid;
}
namespace kdv::data {
class DataSet;
}

class TfrmMonitBaixaSuper : public TfrmBase {
    Q_OBJECT
    Q_PROPERTY(int CdMonit MEMBER CdMonit)
    Q_PROPERTY(int CdOp MEMBER CdOp)
    Q_PROPERTY(QString CdEndRastr MEMBER CdEndRastr)
    Q_PROPERTY(QString CdEmpRastrea MEMBER CdEmpRastrea)
    Q_PROPERTY(QString NrPlaca MEMBER NrPlaca)
    Q_PROPERTY(QString CdViag MEMBER CdViag)
    Q_PROPERTY(QString DsLembrete MEMBER DsLembrete)
    Q_PROPERTY(int FlSupervisor MEMBER FlSupervisor)
    Q_PROPERTY(bool FlAlterou MEMBER FlAlterou)
public:
    explicit TfrmMonitBaixaSuper(QWidget* owner = nullptr);

    // --- context; the monitoring's own row fills what the opener left empty
    int CdMonit = 0;
    int CdOp = 0;
    QString CdEndRastr;
    QString CdEmpRastrea;
    QString NrPlaca;
    QString CdViag;
    QString DsLembrete;
    int FlSupervisor = 0;  // 3: the notices are claims
    // A notice was read or released here.
    bool FlAlterou = false;

    Q_INVOKABLE void Inicializa();

    QLabel* lblTitulo;
    QLineEdit* dfDataIni;
    QLineEdit* dfDataFim;
    QPushButton* btnPesquisar;
    QCheckBox* ckListarLidas;
    QCheckBox* ckListarBaixadas;
    QPushButton* btnDicas;
    kdv::data::DataSet* QuerySuper;
    kdv::controls::DBGrid* grdSuper;
    QLineEdit* dfMotivo;
    QPlainTextEdit* mmDescricao;
    QLineEdit* dfOpIncl;
    QLineEdit* dfOpLeitura;
    QLineEdit* dfDtLeitura;
    QLineEdit* dfOpBaixa;
    QLineEdit* dfDtBaixa;
    QPushButton* btnLeitura;
    QPushButton* btnBaixar;
    QPushButton* bbtCmd;
    QPushButton* btnResetRota;
    QPushButton* btnEncerrarViagem;
    QPushButton* btnFechar;

    void btnPesquisarClick();
    void btnLeituraClick();
    void btnBaixarClick();
    void btnDicasClick();
    void bbtCmdClick();
    void btnResetRotaClick();
    void btnEncerrarViagemClick();

private:
    // The monitoring's row as the finish and the commands need it.
    struct Monitoracao {
        int situacao = 0;
        QString cdCli;
        double vlUltPosLat = 0;
        double vlUltPosLong = 0;
        QDateTime dtIniMonit;
        QDateTime dtFimMonit;
    };
    void leMonitoracao();
    // Lists the notices by the search's criteria; a failure leaves the list empty, unsaid.
    void pesquisa(bool abertas = false);
    void mostraAviso();
    QVariant atual(const char* campo) const;

    Monitoracao monitoracao_;
};
