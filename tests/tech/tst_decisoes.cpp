// The decisions around a send and the tracker-number check, on the embedded database.

#include <QtTest>

#include <cmath>

#include "core/lib/Parametros.h"
#include "core/lib/UDireitosAcesso.h"
#include "core/lib/UGeometriaPlana.h"
#include "core/lib/UVerificaEnvio.h"
#include "platform/base/Clock.h"
#include "platform/data/DataSet.h"
#include "platform/db/DbError.h"
#include "tech/lib/UFuncIntegracao.h"
#include "tests/core/AuditDatabase.h"
#include "tests/support/ScriptedDialogs.h"

using namespace kdv;
using namespace kdv::tech;
using kdv::test::AuditDatabase;

namespace {

constexpr double kMetrosPorGrau = 105984.0;  // the planar distance's degree

// The latitude due north of (0, 0) at which the planar distance from (0, 0) is exactly
// `metros` (to the nearest double), so that a row can sit on a limit of the movement rule.
double latitudeAt(double metros) {
    // Only a first estimate: 600 m gives about 0.005661 degrees. The division and the planar
    // formula round differently, so the loop below corrects the last bits.
    double lat = metros / kMetrosPorGrau;
    // Moves one representable double at a time, north when the distance falls short and south when
    // it is too long, until it matches. The cap of 64 steps ends the search when no double gives
    // the exact distance. The target 1.0 means north only while the latitude is below one degree,
    // far above the 6000 m used here.
    for (int i = 0; i < 64 && DistanciaPlana(0, 0, lat, 0) != metros; ++i)
        lat = std::nextafter(lat, DistanciaPlana(0, 0, lat, 0) < metros ? 1.0 : 0.0);
    return lat;
}

// The date part is day zero of OLE and Delphi date values, the usual carrier of a bare time of
// day: "22:00" becomes "1899-12-30 22:00:00".
QString horaDoDia(const QString& hhmm) {
    return QStringLiteral("1899-12-30 ") + hhmm + QStringLiteral(":00");
}

// Whole seconds only; the milliseconds are dropped. The tests on bounds work in steps of one
// second, so nothing they need is lost.
QString textoData(const QDateTime& dt) {
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// A daily window "hh:mm-hh:mm" as two SQL values; an empty bound (or both): NULL.
QString janelaDiaria(const QString& janela) {
    // Part 0 is the start and part 1 the end. "08:00-" yields a time and NULL, "-06:00" yields
    // NULL and a time, and an empty string yields two NULLs.
    const auto limite = [&janela](int i) {
        const QString hhmm = janela.section(QLatin1Char('-'), i, i);
        return hhmm.isEmpty() ? QStringLiteral("NULL") : u'\'' + horaDoDia(hhmm) + u'\'';
    };
    // The quotes are already in place, so the result goes straight into a VALUES list:
    // "22:00-06:00" becomes '1899-12-30 22:00:00', '1899-12-30 06:00:00'.
    return limite(0) + QStringLiteral(", ") + limite(1);
}

// Nenhum is 0, which is why the data rows simply write 0 for "no window".
enum Periodo { Nenhum, EmVigor, Encerrado, Futuro };

// Around the moment of the checks (two days ago): in force until tomorrow, ended yesterday
// (both hold the moment), or only from tomorrow.
QString periodo(int p) {
    // Uses the real clock. With the moment on the calendar day two days back, three days ago and
    // yesterday enclose it at any hour, whatever time the test runs.
    const QDateTime agora = QDateTime::currentDateTime();
    switch (p) {
        case EmVigor:
            return QStringLiteral("'%1', '%2'")
                .arg(textoData(agora.addDays(-3)), textoData(agora.addDays(1)));
        case Encerrado:
            return QStringLiteral("'%1', '%2'")
                .arg(textoData(agora.addDays(-3)), textoData(agora.addDays(-1)));
        case Futuro:
            return QStringLiteral("'%1', '%2'")
                .arg(textoData(agora.addDays(1)), textoData(agora.addDays(2)));
        // Also taken by Nenhum. It still gives two values, so the column lists of the INSERT
        // statements fit unchanged.
        default:
            return QStringLiteral("NULL, NULL");
    }
}

// Monitoring 7 with its last two positions `metros` apart, `segundos` between them; the
// previous position's type is 2.
void monitoracaoComPosicoes(const AuditDatabase& base, int situacao, int tipoMonit,
                            const QVariant& ignicao, int bloqueado, double metros, int segundos,
                            double velocUlt, double velocAnt, int tpUlt,
                            const QString& registrado) {
    // A fixed date keeps the interval exact: the last position's time is this one plus `segundos`,
    // independent of when the test runs.
    const QDateTime anterior(QDate(2026, 12, 14), QTime(9, 0));
    // The previous position sits at (0, 0) and the last one due north of it, so the latitude alone
    // sets the distance. An empty QVariant for ignicao is stored as NULL, the "unknown" ignition
    // of the movement rows.
    base.exec(QStringLiteral(
                  "INSERT INTO MONITORACAO (cdMonit, flSituacao, flTipoMonit, flIgnicao, "
                  "FLBLOQUEADO, "
                  "vlPosAntLat, vlPosAntLong, dtPosAnt, vlUltPosLat, vlUltPosLong, dtUltPos, "
                  "vlUltVelocTec, vlVelocTecAnt, flUltTpPos, flTpPosAnt, flVeicMov) VALUES (7, "
                  ":sit, :tipo, :ign, :blq, 0.0, 0.0, :dtAnt, :lat, 0.0, :dtUlt, :vel, :velAnt, "
                  ":tp, 2, :mov)"),
              db::Params{{QStringLiteral("sit"), situacao},
                         {QStringLiteral("tipo"), tipoMonit},
                         {QStringLiteral("ign"), ignicao},
                         {QStringLiteral("blq"), bloqueado},
                         {QStringLiteral("dtAnt"), anterior},
                         {QStringLiteral("lat"), latitudeAt(metros)},
                         {QStringLiteral("dtUlt"), anterior.addSecs(segundos)},
                         {QStringLiteral("vel"), velocUlt},
                         {QStringLiteral("velAnt"), velocAnt},
                         {QStringLiteral("tp"), tpUlt},
                         {QStringLiteral("mov"), registrado}});
}

}  // namespace

// Each test function builds its own AuditDatabase, fills in just the rows its decision reads,
// calls the library function and compares the answer. What outlives a test is the global parameter
// list and the list of access rights, and init resets what the tests use of these.
class TestDecisoes : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test and every data row. The operator code 44 reappears at the front of
    // the notes checked in commandStates, and clearing the rights undoes what
    // customerRefusedCommand stored.
    void init() {
        Parametros().setValue(QStringLiteral("CODUSR"), QStringLiteral("44"));
        ListaDireitosAcesso().clear();
    }

    // regra and cliente are daily windows for janelaDiaria, where an empty string means none;
    // monitoracao and instrucao are Periodo values for dated windows. The rows first settle the
    // bounds of a single window, then which window decides when several are present.
    void drivingWindows_data() {
        QTest::addColumn<QString>("regra");
        QTest::addColumn<QString>("cliente");
        QTest::addColumn<int>("monitoracao");
        QTest::addColumn<int>("instrucao");
        QTest::addColumn<QTime>("hora");
        QTest::addColumn<bool>("esperado");
        const QTime tres(3, 0), doze(12, 0);
        // The window runs across midnight, so 03:00 lies inside it although it is earlier than the
        // start.
        QTest::newRow("rule 22:00-06:00 at 03:00") << "22:00-06:00"
                                                   << "" << 0 << 0 << tres << true;
        QTest::newRow("rule 22:00-06:00 at 12:00") << "22:00-06:00"
                                                   << "" << 0 << 0 << doze << false;
        QTest::newRow("rule 22:00-06:00 at 23:00") << "22:00-06:00"
                                                   << "" << 0 << 0 << QTime(23, 0) << true;
        QTest::newRow("rule 08:00-18:00 at its end") << "08:00-18:00"
                                                     << "" << 0 << 0 << QTime(18, 0) << true;
        // Each bound and a second beyond it. Across midnight the end moves a day later and
        // the start a day earlier only before the end's time, so 06:00 itself is refused.
        const QList<std::tuple<QString, QTime, bool>> limites = {
            {"22:00-06:00", QTime(22, 0), true},     {"22:00-06:00", QTime(21, 59, 59), false},
            {"22:00-06:00", QTime(5, 59, 59), true}, {"22:00-06:00", QTime(6, 0), false},
            {"08:00-18:00", QTime(8, 0), true},      {"08:00-18:00", QTime(7, 59, 59), false},
            {"08:00-18:00", QTime(18, 0, 1), false},
        };
        // Each limit is tested twice, once as the rule's window and once as the customer's, so
        // both must treat their bounds alike.
        for (const auto& [janela, momento, permitido] : limites) {
            QTest::newRow(qPrintable(
                QStringLiteral("rule %1 at %2").arg(janela, momento.toString(u"HH:mm:ss"))))
                << janela << "" << 0 << 0 << momento << permitido;
            QTest::newRow(qPrintable(
                QStringLiteral("customer %1 at %2").arg(janela, momento.toString(u"HH:mm:ss"))))
                << "" << janela << 0 << 0 << momento << permitido;
        }
        // This window does hold the moment, which is two days ago, but it ended yesterday by the
        // clock. It is therefore left out and the rule alone refuses noon.
        QTest::newRow("ended monitoring window ignored: the rule refuses")
            << "22:00-06:00"
            << "" << int(Encerrado) << 0 << doze << false;
        // The rule refuses noon, so the permission can only come from the monitoring's window: one
        // window that holds the moment is enough.
        QTest::newRow("monitoring window in force, or-ed with the rule")
            << "22:00-06:00"
            << "" << int(EmVigor) << 0 << doze << true;
        // A window in force that does not hold the moment leaves the decision to the daily one.
        QTest::newRow("monitoring window from tomorrow, or-ed with the rule")
            << "22:00-06:00"
            << "" << int(Futuro) << 0 << tres << true;
        QTest::newRow("monitoring window from tomorrow, or-ed with the customer's")
            << ""
            << "08:00-18:00" << int(Futuro) << 0 << QTime(10, 0) << true;
        QTest::newRow("monitoring window from tomorrow, the customer's refuses too")
            << ""
            << "08:00-18:00" << int(Futuro) << 0 << QTime(20, 0) << false;
        // Compare with the last row, where no window is set and the answer is yes. A window that
        // has yet to begin counts as set, and with no daily window beside it the answer is no.
        QTest::newRow("monitoring window from tomorrow alone")
            << ""
            << "" << int(Futuro) << 0 << doze << false;
        // Start and end alike: no window across midnight, only that time of day.
        QTest::newRow("rule 08:00-08:00 at 08:00") << "08:00-08:00"
                                                   << "" << 0 << 0 << QTime(8, 0) << true;
        QTest::newRow("rule 08:00-08:00 at 12:00") << "08:00-08:00"
                                                   << "" << 0 << 0 << doze << false;
        QTest::newRow("customer 08:00-08:00 at 07:59:59")
            << ""
            << "08:00-08:00" << 0 << 0 << QTime(7, 59, 59) << false;
        // A window needs both bounds; with one it counts as not set.
        QTest::newRow("rule with only its start: the customer's window permits")
            << "08:00-"
            << "08:00-18:00" << 0 << 0 << QTime(10, 0) << true;
        QTest::newRow("rule with only its start: the customer's window refuses")
            << "08:00-"
            << "08:00-18:00" << 0 << 0 << QTime(20, 0) << false;
        // If the single bound were applied, noon would lie past 06:00 and be refused; the
        // permission shows that it is not.
        QTest::newRow("rule with only its end, no other window") << "-06:00"
                                                                 << "" << 0 << 0 << doze << true;
        // Noon lies before 22:00, so a start applied on its own would refuse here.
        QTest::newRow("customer's window with only its start, no other window")
            << ""
            << "22:00-" << 0 << 0 << doze << true;
        QTest::newRow("no rule: the customer's window refuses")
            << ""
            << "08:00-18:00" << 0 << 0 << QTime(20, 0) << false;
        QTest::newRow("no rule: the customer's window permits")
            << ""
            << "08:00-18:00" << 0 << 0 << QTime(10, 0) << true;
        // 10:00 lies inside the customer's window and outside the rule's. The refusal shows that
        // the customer's hours are not consulted once the rule has a complete window.
        QTest::newRow("the rule before the customer")
            << "22:00-06:00"
            << "08:00-18:00" << 0 << 0 << QTime(10, 0) << false;
        QTest::newRow("only an instruction, holding the moment")
            << ""
            << "" << 0 << int(EmVigor) << doze << true;
        // An instruction that does not hold the moment refuses when it is the only window, the
        // same as a monitoring window from tomorrow alone.
        QTest::newRow("only an instruction, from tomorrow")
            << ""
            << "" << 0 << int(Futuro) << doze << false;
        QTest::newRow("no window at all") << ""
                                          << "" << 0 << 0 << doze << true;
    }
    // Builds the chain that PermitidoRodar(20, ...) follows: trip 20 points to rule 1 and to
    // monitoring 7, and the monitoring points to customer 10. Each of these, and the instruction,
    // may carry a window.
    void drivingWindows() {
        QFETCH(QString, regra);
        QFETCH(QString, cliente);
        QFETCH(int, monitoracao);
        QFETCH(int, instrucao);
        QFETCH(QTime, hora);
        QFETCH(bool, esperado);
        AuditDatabase base;
        // A rule with one bound, such as "08:00-", still gets its row, with NULL for the other
        // bound. That differs from an empty regra, where no rule exists and the trip refers to
        // none.
        if (!regra.isEmpty())
            base.exec(QStringLiteral("INSERT INTO GerRiscoCli (cdGerRiscoCli, dsNomeRegra, "
                                     "dtRodarIni, dtRodarFim) VALUES (1, 'Regra', %1)")
                          .arg(janelaDiaria(regra)));
        // The customer exists in every row; an empty window just leaves both hours NULL.
        base.exec(QStringLiteral("INSERT INTO Cliente (cdCli, dtRodarIniCli, dtRodarFimCli) VALUES "
                                 "(10, %1)")
                      .arg(janelaDiaria(cliente)));
        base.exec(QStringLiteral("INSERT INTO MONITORACAO (cdMonit, cdCli, dtRodarIni, dtRodarFim) "
                                 "VALUES (7, 10, %1)")
                      .arg(periodo(monitoracao)));
        base.exec(QStringLiteral("INSERT INTO VIAGEM (cdViag, cdGerRiscoCli, cdMonitViag) VALUES "
                                 "(20, %1, 7)")
                      .arg(regra.isEmpty() ? QStringLiteral("NULL") : QStringLiteral("1")));
        // Operation 1 and situation 0 make the instruction count; drivingNowUsesTheServerClock
        // covers instructions with other values, which are ignored.
        if (instrucao != Nenhum)
            base.exec(QStringLiteral("INSERT INTO InstrucaoRast (cdveic, cdOperacao, dtIni, dtFim, "
                                     "cdmonit, cdviag, flsituacao) VALUES (3, 1, %1, 7, 20, 0)")
                          .arg(periodo(instrucao)));
        // Lies in the past so that a dated window can hold the moment and yet be over by the
        // clock, which the row with the ended window needs.
        const QDateTime momento(QDate::currentDate().addDays(-2), hora);
        QCOMPARE(PermitidoRodar(20, momento), esperado);
    }

    // The windows with dates hold both their bounds: the monitoring's (in force, as it ends
    // after the workstation's clock) and the instruction's.
    void datedWindowBounds_data() {
        // Offsets are in seconds from the moment: -3600 to 0 ends exactly on it and is accepted,
        // while -3600 to -1 ended one second earlier and is refused.
        QTest::addColumn<bool>("doMonitoramento");
        QTest::addColumn<int>("inicio");  // seconds from the moment
        QTest::addColumn<int>("fim");
        QTest::addColumn<bool>("esperado");
        for (const bool monit : {true, false}) {
            const char* dono = monit ? "monitoring" : "instruction";
            QTest::addRow("%s: starts at the moment", dono) << monit << 0 << 3600 << true;
            QTest::addRow("%s: starts a second after", dono) << monit << 1 << 3600 << false;
            QTest::addRow("%s: ends at the moment", dono) << monit << -3600 << 0 << true;
            QTest::addRow("%s: ended a second before", dono) << monit << -3600 << -1 << false;
        }
    }
    void datedWindowBounds() {
        QFETCH(bool, doMonitoramento);
        QFETCH(int, inicio);
        QFETCH(int, fim);
        QFETCH(bool, esperado);
        AuditDatabase base;
        // Set two days ahead so that even a window ending a second before the moment is still
        // running by the clock. Otherwise the monitoring's window would be dropped as ended, and
        // the row would say nothing about its bounds.
        const QDateTime momento(QDate::currentDate().addDays(2), QTime(12, 0));
        const QString janela =
            QStringLiteral("'%1', '%2'")
                .arg(textoData(momento.addSecs(inicio)), textoData(momento.addSecs(fim)));
        // In the instruction rows the monitoring keeps NULL bounds, and there is neither a rule
        // nor a customer, so the one dated window decides alone.
        base.exec(QStringLiteral("INSERT INTO MONITORACAO (cdMonit, dtRodarIni, dtRodarFim) VALUES "
                                 "(7, %1)")
                      .arg(doMonitoramento ? janela : QStringLiteral("NULL, NULL")));
        base.exec(QStringLiteral("INSERT INTO VIAGEM (cdViag, cdMonitViag) VALUES (20, 7)"));
        if (!doMonitoramento)
            base.exec(QStringLiteral("INSERT INTO InstrucaoRast (cdveic, cdOperacao, dtIni, dtFim, "
                                     "cdmonit, cdviag, flsituacao) VALUES (3, 1, %1, 7, 20, 0)")
                          .arg(janela));
        QCOMPARE(PermitidoRodar(20, momento), esperado);
    }

    void drivingNowUsesTheServerClock() {
        AuditDatabase base;
        base.exec(QStringLiteral("INSERT INTO GerRiscoCli (cdGerRiscoCli, dsNomeRegra, dtRodarIni, "
                                 "dtRodarFim) VALUES (1, 'Regra', %1)")
                      .arg(janelaDiaria(QStringLiteral("22:00-06:00"))));
        base.exec(QStringLiteral("INSERT INTO VIAGEM (cdViag, cdGerRiscoCli) VALUES (20, 1)"));
        const QDate hoje = QDate::currentDate();
        // The clock is set on today's date, first inside the 22:00-06:00 window and then at noon.
        // Only the clock changes between the two calls, so it must be what turns the answer from
        // yes to no.
        kdv::base::ManualClock relogio(QDateTime(hoje, QTime(3, 0)));
        QVERIFY(PermitidoRodarAgora(20));
        relogio.setNow(QDateTime(hoje, QTime(12, 0)));
        QVERIFY(!PermitidoRodarAgora(20));
        // A trip without a row has no window to refuse it, so the answer is yes.
        QVERIFY(PermitidoRodarAgora(99));  // a trip that does not exist
        // Trip 21 has no window but instructions that would refuse now, were they counted: one
        // no longer in force, one for another operation.
        base.exec(QStringLiteral("INSERT INTO MONITORACAO (cdMonit) VALUES (8)"));
        base.exec(QStringLiteral("INSERT INTO VIAGEM (cdViag, cdMonitViag) VALUES (21, 8)"));
        // Both instructions start tomorrow, and one that counted would refuse, as the
        // drivingWindows row with only such an instruction shows. The first has situation 1 and
        // the second operation 2, so the yes below proves that each is skipped. arg() fills both
        // places marked %1.
        base.exec(QStringLiteral("INSERT INTO InstrucaoRast (cdveic, cdOperacao, dtIni, dtFim, "
                                 "cdmonit, cdviag, flsituacao) VALUES (3, 1, %1, 8, 21, 1), (3, 2, "
                                 "%1, 8, 21, 0)")
                      .arg(periodo(Futuro)));
        QVERIFY(PermitidoRodarAgora(21));
    }

    // A database error leaves PermitidoRodar as an exception and does not become a yes or a no.
    // VeiculoEmMovimento behaves differently: it shows a box and answers 0.
    void unreadableWindowsReachTheCaller() {
        AuditDatabase base;
        base.exec(QStringLiteral("DROP TABLE Cliente"));
        QVERIFY_THROWS_EXCEPTION(db::ProviderError,
                                 PermitidoRodar(20, QDateTime::currentDateTime()));
    }

    // The rows follow the order of the decision: conditions that rule movement out, then the
    // average speed between the two positions against one metre per second, then, for slow
    // vehicles, the reported speeds and the distance against the stored state. esperado is 1 for
    // moving and 0 for stopped.
    void movement_data() {
        QTest::addColumn<int>("situacao");
        QTest::addColumn<int>("tipoMonit");
        QTest::addColumn<QVariant>("ignicao");
        QTest::addColumn<int>("bloqueado");
        QTest::addColumn<double>("metros");
        QTest::addColumn<int>("segundos");
        QTest::addColumn<double>("velocUlt");
        QTest::addColumn<double>("velocAnt");
        QTest::addColumn<int>("tpUlt");  // the previous position's type is 2
        QTest::addColumn<QString>("registrado");
        QTest::addColumn<int>("esperado");
        const QVariant lig(1), deslig(0);
        // 6000 m in 300 s is 20 metres per second, with 80 reported and "M" stored, yet the
        // ignition alone settles it as stopped.
        QTest::newRow("ignition off, whatever the speed")
            << 1 << 0 << deslig << 0 << 6000.0 << 300 << 80.0 << 0.0 << 2 << "M" << 0;
        // 600 m in 300 s is 2 metres per second, enough by itself, although no speed is reported
        // and the stored state is "P".
        QTest::newRow("600 m in 300 s, ignition on, not blocked")
            << 1 << 0 << lig << 0 << 600.0 << 300 << 0.0 << 0.0 << 2 << "P" << 1;
        QTest::newRow("ignition unknown counts as on")
            << 0 << 0 << QVariant() << 0 << 600.0 << 300 << 0.0 << 0.0 << 2 << "P" << 1;
        QTest::newRow("blocked") << 1 << 0 << lig << 1 << 600.0 << 300 << 80.0 << 0.0 << 2 << "M"
                                 << 0;
        QTest::newRow("blocked, confirmed by the unit")
            << 1 << 0 << lig << 2 << 600.0 << 300 << 80.0 << 0.0 << 2 << "M" << 0;
        QTest::newRow("slow, no speed reported")
            << 1 << 0 << lig << 0 << 100.0 << 300 << 0.0 << 0.0 << 2 << "P" << 0;
        // 100 m in 300 s is a third of a metre per second. With equal position types the reported
        // speed of 30 counts only up to 60 seconds, so the decision falls to the last recorded
        // speed, which movement() sets to 50 and which says stopped.
        QTest::newRow("slow, speed reported, same position types, past a minute")
            << 1 << 0 << lig << 0 << 100.0 << 300 << 30.0 << 0.0 << 2 << "P" << 0;
        QTest::newRow("slow, speed reported, same position types, within a minute")
            << 1 << 0 << lig << 0 << 30.0 << 40 << 30.0 << 0.0 << 2 << "P" << 1;
        // The last position has type 1 and the previous one type 2; when the types differ, the
        // reported speed counts for up to 300 seconds instead of 60.
        QTest::newRow("slow, speed reported, other position type, within five minutes")
            << 1 << 0 << lig << 0 << 100.0 << 200 << 30.0 << 0.0 << 1 << "P" << 1;
        QTest::newRow("slow, speed reported, other position type, past five minutes")
            << 1 << 0 << lig << 0 << 100.0 << 400 << 30.0 << 0.0 << 1 << "P" << 0;
        QTest::newRow("slow, speed reported, same position types, a minute exactly")
            << 1 << 0 << lig << 0 << 30.0 << 60 << 30.0 << 0.0 << 2 << "P" << 1;
        QTest::newRow("slow, speed reported, same position types, a minute and a second")
            << 1 << 0 << lig << 0 << 30.0 << 61 << 30.0 << 0.0 << 2 << "P" << 0;
        QTest::newRow("slow, speed reported, other position type, five minutes exactly")
            << 1 << 0 << lig << 0 << 100.0 << 300 << 30.0 << 0.0 << 1 << "P" << 1;
        QTest::newRow("slow, speed reported, other position type, five minutes and a second")
            << 1 << 0 << lig << 0 << 100.0 << 301 << 30.0 << 0.0 << 1 << "P" << 0;
        QTest::newRow("slow, a speed of 1 counts")
            << 1 << 0 << lig << 0 << 30.0 << 40 << 1.0 << 0.0 << 2 << "P" << 1;
        QTest::newRow("slow, a speed below 1 does not")
            << 1 << 0 << lig << 0 << 30.0 << 40 << 0.9 << 0.0 << 2 << "P" << 0;
        // 450 m in 600 s is 0.75 metres per second, below the limit, and no speed is reported. The
        // distance decides: a vehicle stored as stopped that is 400 m or more away has moved.
        QTest::newRow("stored stopped, slow over 450 m")
            << 1 << 0 << lig << 0 << 450.0 << 600 << 0.0 << 0.0 << 2 << "P" << 1;
        QTest::newRow("stored moving, found stopped, speed reported, over 450 m")
            << 1 << 0 << lig << 0 << 450.0 << 600 << 5.0 << 0.0 << 2 << "M" << 1;
        // The positions are those of the second row, which answers moving, so the situation 3
        // alone changes the result.
        QTest::newRow("cancelled monitoring")
            << 3 << 0 << lig << 0 << 600.0 << 300 << 0.0 << 0.0 << 2 << "P" << 0;
        QTest::newRow("monitoring kind 1")
            << 1 << 1 << lig << 0 << 600.0 << 300 << 0.0 << 0.0 << 2 << "P" << 0;
        // The limits of the movement rule, at the limit and one step either side.
        QTest::newRow("a metre per second exactly")
            << 1 << 0 << lig << 0 << 600.0 << 600 << 0.0 << 0.0 << 2 << "M" << 1;
        QTest::newRow("a second more than a metre per second")
            << 1 << 0 << lig << 0 << 600.0 << 601 << 0.0 << 0.0 << 2 << "M" << 0;
        // No average speed exists for an interval of zero. The answer is stopped, even though 600
        // m would pass the 400 m test for a vehicle stored as stopped.
        QTest::newRow("no time between the positions")
            << 1 << 0 << lig << 0 << 600.0 << 0 << 0.0 << 0.0 << 2 << "P" << 0;
        // The speed of the last position is 0 here; the previous position's speed is enough when
        // it reaches 1.
        QTest::newRow("slow, only the previous speed reported, 1")
            << 1 << 0 << lig << 0 << 30.0 << 40 << 0.0 << 1.0 << 2 << "P" << 1;
        QTest::newRow("slow, only the previous speed reported, 0.9")
            << 1 << 0 << lig << 0 << 30.0 << 40 << 0.0 << 0.9 << 2 << "P" << 0;
        // For a vehicle stored as stopped the limit is included: 400 m is moving and 399.9 m is
        // not.
        QTest::newRow("stored stopped, slow, 400 m exactly")
            << 1 << 0 << lig << 0 << 400.0 << 1000 << 0.0 << 0.0 << 2 << "P" << 1;
        QTest::newRow("stored stopped, slow, 399.9 m")
            << 1 << 0 << lig << 0 << 399.9 << 1000 << 0.0 << 0.0 << 2 << "P" << 0;
        // For a vehicle stored as moving the limit is excluded: 400 m is stopped and 400.1 m is
        // moving. The speed of 0.5 is too low for the timed rules, which ask for at least 1, but
        // it is enough for this one.
        QTest::newRow("stored moving, found stopped, some speed, 400 m exactly")
            << 1 << 0 << lig << 0 << 400.0 << 1000 << 0.5 << 0.0 << 2 << "M" << 0;
        QTest::newRow("stored moving, found stopped, some speed, 400.1 m")
            << 1 << 0 << lig << 0 << 400.1 << 1000 << 0.5 << 0.0 << 2 << "M" << 1;
        // Same stored state and a longer way, but both speeds are 0, so the distance does not
        // count and the vehicle is stopped.
        QTest::newRow("stored moving, found stopped, no speed, 450 m")
            << 1 << 0 << lig << 0 << 450.0 << 1000 << 0.0 << 0.0 << 2 << "M" << 0;
    }
    void movement() {
        QFETCH(int, situacao);
        QFETCH(int, tipoMonit);
        QFETCH(QVariant, ignicao);
        QFETCH(int, bloqueado);
        QFETCH(double, metros);
        QFETCH(int, segundos);
        QFETCH(double, velocUlt);
        QFETCH(double, velocAnt);
        QFETCH(int, tpUlt);
        QFETCH(QString, registrado);
        QFETCH(int, esperado);
        AuditDatabase base;
        monitoracaoComPosicoes(base, situacao, tipoMonit, ignicao, bloqueado, metros, segundos,
                               velocUlt, velocAnt, tpUlt, registrado);
        // A recorded speed of 50 is present in every row, so the rows that fall back on the
        // history find a value of 0 or more and come out as stopped.
        base.exec(
            QStringLiteral("INSERT INTO monithistpos (cdMonit, vlVelocidade, dtIncl) VALUES "
                           "(7, 50, GETDATE())"));
        // Checks the fixture before the rule: if latitudeAt had not found its latitude, the rows
        // on a limit would be testing some other distance. QCOMPARE allows doubles a tiny relative
        // tolerance.
        QCOMPARE(DistanciaPlana(0, 0, latitudeAt(metros), 0), metros);  // the row's distance
        QCOMPARE(VeiculoEmMovimento(7), esperado);
    }

    // Slow, the same position types and past a minute: the last recorded speed of 0 or more
    // (none counts as 0) says stopped.
    void lastRecordedSpeed_data() {
        QTest::addColumn<QVariant>("velocidade");  // null: no recorded position
        QTest::addColumn<int>("esperado");
        // A high recorded speed still means stopped here; of the four rows only the negative one
        // answers moving.
        QTest::newRow("50") << QVariant(50) << 0;
        QTest::newRow("0") << QVariant(0) << 0;
        QTest::newRow("none") << QVariant() << 0;
        QTest::newRow("-1") << QVariant(-1) << 1;
    }
    void lastRecordedSpeed() {
        QFETCH(QVariant, velocidade);
        QFETCH(int, esperado);
        AuditDatabase base;
        // The same figures as the movement row with equal position types past a minute, so the
        // history is the only thing that varies.
        monitoracaoComPosicoes(base, 1, 0, 1, 0, 100.0, 300, 30.0, 0.0, 2, QStringLiteral("P"));
        // A null value stands for no history, so no row is written, which is not the same as a row
        // holding NULL.
        if (!velocidade.isNull())
            base.exec(QStringLiteral("INSERT INTO monithistpos (cdMonit, vlVelocidade, dtIncl) "
                                     "VALUES (7, :V, GETDATE())"),
                      db::Params{{QStringLiteral("V"), velocidade}});
        QCOMPARE(VeiculoEmMovimento(7), esperado);
    }

    void movementWithoutPositionsOrMonitoring() {
        AuditDatabase base;
        test::ScriptedMessages caixas;
        base.exec(
            QStringLiteral("INSERT INTO MONITORACAO (cdMonit, flSituacao, flIgnicao, "
                           "vlUltPosLat, vlUltPosLong, dtUltPos) VALUES (7, 1, 1, -23, -46, "
                           "GETDATE())"));
        QCOMPARE(VeiculoEmMovimento(7), 0);  // no previous position
        QCOMPARE(VeiculoEmMovimento(8), 0);  // unknown monitoring
        // A missing position or an unknown monitoring is an ordinary "stopped" and must not raise
        // a box.
        QVERIFY(caixas.shown().isEmpty());

        // The answer is queued before the call, because the box appears while VeiculoEmMovimento
        // is still running.
        caixas.answer(ui::MsgButton::Ok);
        base.exec(QStringLiteral("DROP TABLE MONITORACAO"));
        // A failed query also answers 0, so the box is what tells the failure apart from a vehicle
        // standing still.
        QCOMPARE(VeiculoEmMovimento(7), 0);
        QCOMPARE(caixas.shown().size(), 1);
        const test::ShownBox& b = caixas.shown().first();
        QCOMPARE(b.caption, QStringLiteral("Erro!"));
        QCOMPARE(b.icon, ui::MsgIcon::Error);
        QVERIFY2(b.text.startsWith(QStringLiteral(
                     "Ocorreu um erro, tente novamente. Se o problema continuar, apresente esta "
                     "mensagem ao desenvolvimento: ")),
                 qPrintable(b.text));
        // The fixed opening is 103 characters long, so more than 110 means that at least 8
        // characters of the error's own text follow it.
        QVERIFY(b.text.size() > 110);  // followed by the error's own message
    }

    // The enum values are carried as int, so the columns need no meta-type of their own. A
    // resposta of 0 stands for "no box at all" and is matched by the NaoPerguntado result.
    void customerRefusedCommand_data() {
        QTest::addColumn<bool>("direito");
        QTest::addColumn<int>("comando");
        QTest::addColumn<int>("resposta");  // 0: no question expected
        QTest::addColumn<int>("esperado");
        const int sim = int(ui::MsgButton::Yes), nao = int(ui::MsgButton::No);
        QTest::newRow("without right 300001082: no question")
            << false << 5 << 0 << int(RespostaNaoPermCli::NaoPerguntado);
        QTest::newRow("no refused command")
            << true << 0 << 0 << int(RespostaNaoPermCli::NaoPerguntado);
        QTest::newRow("confirmed") << true << 5 << sim << int(RespostaNaoPermCli::Confirmado);
        QTest::newRow("declined") << true << 5 << nao << int(RespostaNaoPermCli::Recusado);
    }
    void customerRefusedCommand() {
        QFETCH(bool, direito);
        QFETCH(int, comando);
        QFETCH(int, resposta);
        QFETCH(int, esperado);
        test::ScriptedMessages caixas;
        // The operator without the right still holds another, numbered one higher, so the list is
        // not empty and the code itself has to be compared.
        ListaDireitosAcesso() = direito ? QStringList{QStringLiteral("300001082")}
                                        : QStringList{QStringLiteral("300001083")};
        // An answer is scripted only where a question is due, so no unused answer is left behind
        // in the other rows.
        if (resposta)
            caixas.answer(ui::MsgButton(resposta));
        QCOMPARE(int(ConfirmaEnvioCmdNaoPermCli(comando)), esperado);
        QVERIFY(caixas.unexpected().isEmpty());
        QCOMPARE(caixas.shown().size(), resposta ? 1 : 0);
        if (resposta) {
            const test::ShownBox& b = caixas.shown().first();
            QCOMPARE(b.caption, QStringLiteral("Confirmação"));
            QCOMPARE(b.icon, ui::MsgIcon::Question);
            QCOMPARE(b.buttons, ui::MsgButtons(ui::MsgButton::Yes | ui::MsgButton::No));
            QCOMPARE(b.text, QStringLiteral("O cliente solicitou o Não Envio deste comando. "
                                            "Confirma o envio assim mesmo?"));
        }
    }

    // Command, the answer, the monitoring's flags afterwards (block, uncoupling ban, trunk),
    // and the note written.
    void commandStates_data() {
        // flags joins the three columns in the order block, uncoupling ban, trunk, with "~" for
        // NULL. nota is the operator code, a colon and the start of the text, cut off before the
        // time.
        QTest::addColumn<int>("comando");
        QTest::addColumn<bool>("esperado");
        QTest::addColumn<QString>("flags");
        QTest::addColumn<QString>("nota");
        // Of the four commands only the one with no state answers true; the three that carry a
        // state answer false and write one note.
        QTest::newRow("five NULL states: nothing set") << 70 << true << "~|~|~"
                                                       << "";
        // The sense is inverted between the tables: flSitDesengate 0 on the command (uncoupling
        // not allowed) becomes flProibeDesEngate 1 on the monitoring.
        QTest::newRow("uncoupling allowed 0: the ban goes on") << 71 << false << "~|1|~"
                                                               << "44:Proibido desengate as ";
        // The command's block state is 1, but its company row has flSuporteConf 1, and the
        // monitoring gets 2, the value that the movement rows call confirmed by the unit.
        QTest::newRow("block with the unit's confirmation") << 72 << false << "2|~|~"
                                                            << "44:Veículo Bloqueado as ";
        // The trunk flag stays NULL rather than becoming 0, so the note is what shows that the
        // command took effect.
        QTest::newRow("trunk 0: unlocked") << 73 << false << "~|~|~"
                                           << "44:Baú Destravado as ";
    }
    void commandStates() {
        QFETCH(int, comando);
        QFETCH(bool, esperado);
        QFETCH(QString, flags);
        QFETCH(QString, nota);
        AuditDatabase base;
        base.exec(QStringLiteral("INSERT INTO MONITORACAO (cdMonit, cdViag) VALUES (7, 20)"));
        // Commands 71 to 73 each have one state that is not NULL, so every flag and note can be
        // traced to a single column.
        base.exec(QStringLiteral(
            "INSERT INTO CMD (CDCOMANDO, DSCMD, flSitBloqueio, flSitBau, flSitDesengate, "
            "flSitSireneLed, flAlerta) VALUES (70, 'POSICAO', NULL, NULL, NULL, NULL, NULL), "
            "(71, 'PROIBE DESENGATE', NULL, NULL, 0, NULL, NULL), (72, 'BLOQUEIO', 1, NULL, NULL, "
            "NULL, NULL), (73, 'DESTRAVA', NULL, 0, NULL, NULL, NULL)"));
        base.exec(
            QStringLiteral("INSERT INTO CMDEMPRASTR (cdComando, cdEmpRastrea, nrNivelOBC, "
                           "flSuporteConf) VALUES (72, 211, '2', 1), (71, 211, '2', 0)"));
        data::DataSet cmd(data::ConnectionFamily::Ado, QStringLiteral("AdoDbGeral"));
        // The left join keeps commands 70 and 73, which have no company row; their flSuporteConf
        // is then NULL. An inner join would leave the data set empty for them.
        cmd.setSql(
            QStringLiteral("SELECT C.*, E.flSuporteConf FROM CMD C LEFT JOIN CMDEMPRASTR E "
                           "ON E.cdComando = C.cdComando WHERE C.CDCOMANDO = :c"));
        cmd.setParams(db::Params{{QStringLiteral("c"), comando}});
        cmd.open();
        QCOMPARE(AtualizaSituacaoVeicCmd(cmd, 7), esperado);
        QStringList valores;
        // value(0) yields an empty list if no row came back, so the comparison below fails cleanly
        // where an index would go out of range.
        for (const QVariant& v :
             base.rows(QStringLiteral("SELECT FLBLOQUEADO, flProibeDesEngate, flTravaBau FROM "
                                      "MONITORACAO"))
                 .value(0))
            valores << (v.isNull() ? QStringLiteral("~") : v.toString());
        QCOMPARE(valores.join(QLatin1Char('|')), flags);
        const QList<QVariantList> notas =
            base.rows(QStringLiteral("SELECT CdOp, dsDesc FROM MONITCHECKPOINT"));
        // Checked before the text is read: a missing note ends the test here, so notas[0] exists
        // when it is used.
        QCOMPARE(notas.size(), nota.isEmpty() ? 0 : 1);
        // Only the beginning is compared, because the note goes on with the time of the change.
        if (!nota.isEmpty())
            QVERIFY((notas[0].value(0).toString() + QLatin1Char(':') + notas[0].value(1).toString())
                        .startsWith(nota));
    }

    // Two functions are tested side by side: valido is the verdict for the company's kind of
    // tracker, and sinal says whether the number holds a forbidden sign, whatever the company.
    void trackerNumbers_data() {
        QTest::addColumn<QString>("numero");
        QTest::addColumn<int>("empresa");  // 100 numeric, 101 alphanumeric, 102 no kind, 103 none
        QTest::addColumn<bool>("valido");
        QTest::addColumn<bool>("sinal");
        QTest::newRow("12345, numeric company") << "12345" << 100 << true << false;
        QTest::newRow("AB-12, alphanumeric: the dash is forbidden")
            << "AB-12" << 101 << false << true;
        QTest::newRow("ABC12, alphanumeric") << "ABC12" << 101 << true << false;
        // Digits alone are refused for the alphanumeric company, although the same number passes
        // for the numeric one.
        QTest::newRow("12345, alphanumeric company") << "12345" << 101 << false << false;
        // Ten digits are not too many in themselves: the value must fit a signed 32-bit integer,
        // so 2147483648 fails and 2147483647 passes.
        QTest::newRow("ten digits above 2147483647") << "2147483648" << 100 << false << false;
        QTest::newRow("the greatest 32-bit integer") << "2147483647" << 100 << true << false;
        // The two checks disagree here: a numeric company accepts the minus as part of the number,
        // while the sign check reports it as a forbidden dash.
        QTest::newRow("the least 32-bit integer") << "-2147483648" << 100 << true << true;
        QTest::newRow("one below the least 32-bit integer")
            << "-2147483649" << 100 << false << true;
        QTest::newRow("letters, numeric company") << "ABC12" << 100 << false << false;
        QTest::newRow("diaeresis and backslash are forbidden") << "A¨B\\1" << 101 << false << true;
        // The blank is not on the list of signs, so sinal stays false; the number fails because it
        // does not read as one integer.
        QTest::newRow("blank inside, numeric company") << "12 34" << 100 << false << false;
        // Every sign of the forbidden list, and a sign it does not hold.
        for (const QString sinal :
             {"!", "@", "#", "$", "%", "¨", "&", "*", "(", ")", "_", "+", "/", "-", "|", "\\", "?"})
            QTest::addRow("sign %s is forbidden", qPrintable(sinal))
                << QStringLiteral("A%11").arg(sinal) << 101 << false << true;
        QTest::newRow("a point is not forbidden") << "A.1" << 101 << true << false;
        QTest::newRow("company of no kind") << "12345" << 102 << false << false;
        QTest::newRow("company without a row") << "12345" << 103 << false << false;
    }
    void trackerNumbers() {
        QFETCH(QString, numero);
        QFETCH(int, empresa);
        QFETCH(bool, valido);
        QFETCH(bool, sinal);
        AuditDatabase base;
        // Company 103 is left out on purpose for the last data row, while 102 exists with a NULL
        // kind; both make every number invalid.
        base.exec(
            QStringLiteral("INSERT INTO EmpRastreamento (CdEmpRastrea, flTpRastreador) VALUES "
                           "(100, 0), (101, 1), (102, NULL)"));
        QCOMPARE(ValidaRastreador(numero, empresa), valido);
        // Starts as the opposite of the expected value, so the check passes only if the function
        // really writes its result, for true and for false alike.
        bool temSinal = !sinal;
        VerificaFormatoRastreador(numero, temSinal);
        QCOMPARE(temSinal, sinal);
    }
};

QTEST_MAIN(TestDecisoes)
#include "tst_decisoes.moc"
