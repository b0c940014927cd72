#pragma once
// The e-mail command windows (TRM, GuardianCar) on their bench: the units' vehicles and
// moving monitorings, the command-file folders of the settings file, a real SMTP server on the
// loopback, the scripted boxes and modal runner.

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QtTest>

#include "core/lib/Parametros.h"
#include "core/lib/UBuscaID.h"
#include "core/lib/UDireitosAcesso.h"
#include "tech/forms/UFuncIntegracaoTelas.h"
#include "tech/forms/UMonitEnviaCmdEmail.h"
#include "tests/core/AuditDatabase.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/SmtpTestServer.h"
#include "tests/support/WrittenRows.h"

namespace kdv::test {

// TRM unit 12-345 is vehicle 1 (monitoring 10) and GuardianCar unit 7-002 vehicle 2
// (monitoring 20; its window is opened for company 46081); both vehicles are moving. The command
// files live in folders named by the settings file.
struct BancadaEmail {
    BancadaEmail() {
        NameValueList& p = Parametros();
        p.setValue(QStringLiteral("CODUSR"), QStringLiteral("44"));
        p.setValue(QStringLiteral("SmtpTempoConexao"), QStringLiteral("2"));
        p.setValue(QStringLiteral("SmtpTempoTotal"), QStringLiteral("3"));
        p.setValue(QStringLiteral("EmailTrmPrefixo"), QStringLiteral("trm"));
        p.setValue(QStringLiteral("EmailTrmDominio"), QStringLiteral("gw-trm.com.br"));
        p.setValue(QStringLiteral("EmailTrmRemetente"), QStringLiteral("central@kdv.com.br"));
        p.setValue(QStringLiteral("EmailGuardianCarPrefixo"), QStringLiteral("gc"));
        p.setValue(QStringLiteral("EmailGuardianCarDominio"), QStringLiteral("gc.com.br"));
        p.setValue(QStringLiteral("EmailGuardianCarRemetente"), QStringLiteral("gc@kdv.com.br"));
        p.setValue(QStringLiteral("SmtpServidorPadrao"), servidor.host());
        p.setValue(QStringLiteral("SmtpServidorReserva"), SmtpTestServer::hostSemServidor());
        ListaDireitosAcesso().clear();
        lib::setPausaBuscaID([](int) {});
        base.installation().writeSettings({QStringLiteral("[GERAL]"),
                                           QStringLiteral("LocalCfg=") + pastaTrm(),
                                           QStringLiteral("LocalCfgGuardianCar=") + pastaGc()});
        QDir().mkpath(pastaTrm());
        QDir().mkpath(pastaGc());
        base.exec(QStringLiteral(
            "INSERT INTO VEICULO (cdVeic, nrPlaca, cdEmpRastrea, cdEnderRastr) VALUES (1, "
            "'TRM0001', 318, '12-345'), (2, 'GCR0002', 39748, '7-002')"));
        base.exec(QStringLiteral(
            "INSERT INTO MONITORACAO (cdMonit, cdEmpRastrea, cdEndRastr, nrPlacaVeic, flSituacao, "
            "vlPosAntLat, vlPosAntLong, dtPosAnt, vlUltPosLat, vlUltPosLong, dtUltPos, "
            "flIgnicao, vlUltVelocTec, vlVelocTecAnt, flUltTpPos, flTpPosAnt, flVeicMov) VALUES "
            "(10, 318, '12-345', 'TRM0001', 1, -23.55, -46.63, DATEADD(MINUTE, -10, GETDATE()), "
            "-23.56, -46.64, DATEADD(MINUTE, -5, GETDATE()), 1, 62, 58, 2, 2, 'M'), (20, 39748, "
            "'7-002', 'GCR0002', 1, -23.55, -46.63, DATEADD(MINUTE, -10, GETDATE()), -23.56, "
            "-46.64, DATEADD(MINUTE, -5, GETDATE()), 1, 62, 58, 2, 2, 'M')"));
        base.exec(
            QStringLiteral("INSERT INTO Contador (nmCampo, vlContador) VALUES ('cdEmail', 70)"));
        tech::registraJanelas();
    }
    ~BancadaEmail() { ListaDireitosAcesso().clear(); }

    QString pastaTrm() const { return base.installation().path(QStringLiteral("cfg-trm")); }
    QString pastaGc() const { return base.installation().path(QStringLiteral("cfg-gc")); }
    static void escreve(const QString& caminho, const QStringList& linhas) {
        QFile f(caminho);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(linhas.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
    }
    void parado() const {
        base.exec(
            QStringLiteral("UPDATE MONITORACAO SET vlUltPosLat = vlPosAntLat, "
                           "vlUltPosLong = vlPosAntLong, vlUltVelocTec = 0, vlVelocTecAnt "
                           "= 0, flVeicMov = 'P'"));
    }

    // Opens the window as its opener does; the operator acts while it is shown.
    std::optional<int> abre(bool trm,
                            const std::function<void(tech::TfrmMonitEnviaCmdEmail&)>& operador) {
        modal.expect([operador](QDialog& d) {
            auto& janela = static_cast<tech::TfrmMonitEnviaCmdEmail&>(d);
            janela.show();
            if (!QTest::qWaitForWindowExposed(&janela))
                qWarning("the window was not shown");
            operador(janela);
            return 0;
        });
        return tech::openTechnologyWindow(trm ? QStringLiteral("TfrmMonitEnviaCmdTrm")
                                              : QStringLiteral("TfrmMonitEnviaCmdGuardianCar"),
                                          nullptr, [trm](tech::TechnologyWindow& w) {
                                              w.CdMonit = trm ? 10 : 20;
                                              w.EndRastr = trm ? QStringLiteral("12-345")
                                                               : QStringLiteral("7-002");
                                              w.CdEmpRastrea = trm ? 318 : 46081;
                                              w.CdCli = 10;
                                          });
    }
    static void escolheEEnvia(tech::TfrmMonitEnviaCmdEmail& janela, const QString& nome) {
        janela.cmbCMD->setCurrentIndex(janela.cmbCMD->findText(nome));
        QTest::mouseClick(janela.pbOk, Qt::LeftButton);
    }
    // MONITORACAO's block flag and whether its time is set.
    QString bloqueio(int cdMonit) const {
        const QList<QVariantList> r = base.rows(
            QStringLiteral("SELECT FLBLOQUEADO, dtbloqueio FROM MONITORACAO WHERE cdMonit = :M"),
            db::Params{{QStringLiteral("M"), cdMonit}});
        return (r[0][0].isNull() ? QStringLiteral("~") : r[0][0].toString()) +
               (r[0][1].isNull() ? QStringLiteral("|~") : QStringLiteral("|data"));
    }
    // cdVeic|dsComando of the queue rows.
    // The queue rows whole (tests/support/WrittenRows).
    QStringList fila() const { return test::readRows(base, test::rows::CmdVeic); }
    // A command logged as sent by e-mail: the vehicle, the operator, sent, the command's name,
    // the four times now, every other column left to its default.
    static QString enviado(int cdVeic, const char* comando) {
        return QStringLiteral("%1|44|1|%2|~|agora|agora|agora|agora|~|~|~|~|~|~|~|~|~|~|~|~")
            .arg(cdVeic)
            .arg(QLatin1String(comando));
    }

    AuditDatabase base;
    SmtpTestServer servidor;
    test::ScriptedMessages caixas;
    test::ScriptedModalRunner modal;
};

}  // namespace kdv::test
