#pragma once
// "Finalizando a Viagem": finishes the trip in progress of a monitoring, and the monitoring with
// it when no other trip follows and the trip ran the monitoring's planned period; afterwards the
// vehicle goes back to the customer's default position interval.

#include "trips/CicloViagem.h"

class QCheckBox;

class TfrmViagFinaliza : public kdv::trips::CicloViagem {
    Q_OBJECT
    Q_PROPERTY(int CdViag MEMBER CdViag)
    Q_PROPERTY(QDateTime DtFimMonit MEMBER DtFimMonit)
    Q_PROPERTY(QDateTime DtIniMonit MEMBER DtIniMonit)
    Q_PROPERTY(int CdOp MEMBER CdOp)
    Q_PROPERTY(int CdEmpRastrea MEMBER CdEmpRastrea)
    Q_PROPERTY(QString CdEndRastr MEMBER CdEndRastr)
    Q_PROPERTY(QString NrPlaca MEMBER NrPlaca)
    Q_PROPERTY(QString CdCli MEMBER CdCli)
    Q_PROPERTY(double VlUltPosLat MEMBER VlUltPosLat)
    Q_PROPERTY(double VlUltPosLong MEMBER VlUltPosLong)
public:
    explicit TfrmViagFinaliza(QWidget* owner = nullptr);

    int CdViag = 0;
    QDateTime DtFimMonit;  // the monitoring's planned end
    QDateTime DtIniMonit;  // and start
    int CdOp = 0;
    int CdEmpRastrea = 0;
    QString CdEndRastr;
    QString NrPlaca;
    QString CdCli;
    // The vehicle's last position; 0 and 0 when unknown.
    double VlUltPosLat = 0;
    double VlUltPosLong = 0;

    QLineEdit* dfDataFim;
    QCheckBox* ckFimSucesso;

    bool Inicializa() override;
    void pbConfirmaClick() override;

private:
    // The vehicle's distance from the destination city, when both are known.
    void verificaDestino();
    // Checks 1 to 5 of a finish; false after the message of the first that fails.
    bool podeEncerrar(QDateTime& fim);
    void finaliza(const QDateTime& fim);
    void restauraIntervalo();

    bool podeFinalizar_ = true;
    bool mais20km_ = false;
    int proximaViagem_ = 0;
};
