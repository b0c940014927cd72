#pragma once
// The position rate of a monitored vehicle: the position intervals of the trip's risk rule, the
// interval and duration an operator set on the vehicle's unit, the change of that interval for a
// while, and the request of one extra position, through the tracking technology's services.

#include <QDateTime>

#include "core/forms/UFrmBase.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TfrmMonitPPM : public TfrmBase {
    Q_OBJECT
    Q_PROPERTY(int CdOp MEMBER CdOp)
    Q_PROPERTY(int CdMonit MEMBER CdMonit)
    Q_PROPERTY(int CdViag MEMBER CdViag)
    Q_PROPERTY(int CdEmpRastrea MEMBER CdEmpRastrea)
    Q_PROPERTY(int CdCli MEMBER CdCli)
    Q_PROPERTY(QString CdEndRastr MEMBER CdEndRastr)
    Q_PROPERTY(QString NrPlaca MEMBER NrPlaca)
    Q_PROPERTY(int VLIntervMonitOper MEMBER VLIntervMonitOper)
    Q_PROPERTY(int VlDuracaoPedPos MEMBER VlDuracaoPedPos)
    Q_PROPERTY(QDateTime DtIniPedPos MEMBER DtIniPedPos)
    Q_PROPERTY(bool FlAlterou MEMBER FlAlterou)
public:
    explicit TfrmMonitPPM(QWidget* owner = nullptr);

    // --- context
    int CdOp = 0;
    int CdMonit = 0;
    int CdViag = 0;
    int CdEmpRastrea = 0;
    int CdCli = 0;
    QString CdEndRastr;
    QString NrPlaca;
    // The interval an operator chose (minutes), for how long (minutes) and since when; written
    // back after a change recorded on the monitoring.
    int VLIntervMonitOper = 0;
    int VlDuracaoPedPos = 0;
    QDateTime DtIniPedPos;
    bool FlAlterou = false;

    Q_INVOKABLE void Inicializa();

    QGroupBox* gbAreaRisco;
    QLineEdit* dfDentro;
    QLineEdit* dfFora;
    QGroupBox* gbMonitoracao;
    QLineEdit* dfIntervOper;
    QLineEdit* dfDuraOper;
    QLabel* lbSit;
    QPushButton* bbtConfirma;
    QPushButton* bbtCancela;
    QPushButton* bbtPedePosicao;

    void bbtConfirmaClick();
    void bbtCancelaClick();
    void bbtPedePosicaoClick();

private:
    // The interval typed, or the customer's default when empty; false after the message.
    bool leIntervalo(int& intervalo);
    // The duration typed in minutes (-1: none asked and accepted); false after the message or
    // the operator's No.
    bool leDuracao(int& minutos);
    void gravaNota(const QString& texto, const QDateTime& momento);

    QString intervaloPadrao_ = QStringLiteral("60");  // the customer's default interval
};
