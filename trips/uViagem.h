#pragma once
// The context of one monitored trip that the trip-authorization consult hands to the web route
// viewer, which passes its values on to the windows of its toolbar: a plain data object whose
// published properties are its whole interface (the text form of uJson reads them).

#include <QDateTime>
#include <QObject>
#include <QString>

class TViagem : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Monitoracao MEMBER Monitoracao)
    Q_PROPERTY(int CodigoViagem MEMBER CodigoViagem)
    Q_PROPERTY(int CodigoRota MEMBER CodigoRota)
    Q_PROPERTY(int CodigoCli MEMBER CodigoCli)
    Q_PROPERTY(int CdCliViag MEMBER CdCliViag)
    Q_PROPERTY(QString NrPlacveic MEMBER NrPlacveic)
    Q_PROPERTY(QString CdEndRast MEMBER CdEndRast)
    Q_PROPERTY(QString CalcPlacCarreta MEMBER CalcPlacCarreta)
    Q_PROPERTY(QString CalcPlacCarreta2 MEMBER CalcPlacCarreta2)
    Q_PROPERTY(int FlSituacao MEMBER FlSituacao)
    Q_PROPERTY(int CdEmpresaRastrea MEMBER CdEmpresaRastrea)
    Q_PROPERTY(QString DsLembrete MEMBER DsLembrete)
    Q_PROPERTY(QString DsAnotacao MEMBER DsAnotacao)
    Q_PROPERTY(int FlSupervisor MEMBER FlSupervisor)
    Q_PROPERTY(int VLIntervMonitOper MEMBER VLIntervMonitOper)
    Q_PROPERTY(int VlDuracaoPedPos MEMBER VlDuracaoPedPos)
    Q_PROPERTY(QDateTime DtIniPedPos MEMBER DtIniPedPos)
    Q_PROPERTY(double VlUltPosLat MEMBER VlUltPosLat)
    Q_PROPERTY(double VlUltPosLong MEMBER VlUltPosLong)
    Q_PROPERTY(QString CdMot MEMBER CdMot)
    Q_PROPERTY(QString CdMot2 MEMBER CdMot2)
    Q_PROPERTY(bool PodeIncAlerta MEMBER PodeIncAlerta)
    Q_PROPERTY(bool PodeIncNConfViag MEMBER PodeIncNConfViag)
    Q_PROPERTY(QString NRCpfMot1 MEMBER NRCpfMot1)
    Q_PROPERTY(QString NRCpfMot2 MEMBER NRCpfMot2)
    Q_PROPERTY(QString NumCodPF MEMBER NumCodPF)
    Q_PROPERTY(QString StrCdMotoristas MEMBER StrCdMotoristas)
    Q_PROPERTY(QString NomeCliente MEMBER NomeCliente)
    Q_PROPERTY(bool BolDesmarcaSup MEMBER BolDesmarcaSup)
    Q_PROPERTY(bool VerificaBotao MEMBER VerificaBotao)
    Q_PROPERTY(bool CarregaRota MEMBER CarregaRota)
    Q_PROPERTY(QString url MEMBER url)
public:
    explicit TViagem(QObject* parent = nullptr) : QObject(parent) {}

    int Monitoracao = 0;
    int CodigoViagem = 0;
    int CodigoRota = 0;
    int CodigoCli = 0;  // customer of the monitoring
    int CdCliViag = 0;  // customer of the trip authorization
    QString NrPlacveic;
    QString CdEndRast;
    QString CalcPlacCarreta;
    QString CalcPlacCarreta2;
    int FlSituacao = 0;
    int CdEmpresaRastrea = 0;
    QString DsLembrete;
    QString DsAnotacao;
    int FlSupervisor = 0;
    int VLIntervMonitOper = 0;  // minutes
    int VlDuracaoPedPos = 0;    // minutes
    QDateTime DtIniPedPos;
    double VlUltPosLat = 0;
    double VlUltPosLong = 0;
    QString CdMot;
    QString CdMot2;
    bool PodeIncAlerta = false;
    bool PodeIncNConfViag = false;
    QString NRCpfMot1;
    QString NRCpfMot2;
    QString NumCodPF;
    QString StrCdMotoristas;  // the drivers' person codes, comma-separated
    QString NomeCliente;
    bool BolDesmarcaSup = false;
    bool VerificaBotao = false;
    bool CarregaRota = false;
    QString url;  // the route page's address
};
