/*
 * Tests the check for a trip's open alerts and unread messages, and the hand-over of a monitoring
 * to a supervisor, by their effects on the database. A test builds its own AuditDatabase, fills it
 * with fixture(), and then adds or changes the rows its case needs, in that order, because those
 * changes build on the fixture's rows. The hand-over goes through envia(), which fixes the
 * arguments the cases do not vary, and its outcome is read back from the monitoring's flag, the
 * notes and MONITHISTSUPER. Where a statement fails inside the hand-over, the integration log is
 * read too.
 */
#include <QtTest>

#include "core/lib/Parametros.h"
#include "core/lib/UBuscaID.h"
#include "tech/lib/UFuncIntegracao.h"
#include "tests/core/AuditDatabase.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedProcedure.h"

using namespace kdv;
using namespace kdv::tech;
using kdv::test::AuditDatabase;

namespace {

// Monitoring 1001 (trip 501, customer 101, no supervisor flag) and 1002 (no trip, customer 102,
// who refuses hand-overs; flag 3). Alert types 10 (class 1) and 11 (class 1, lets the trip
// finish); non-conformity type 20 (class 102). The next hand-over key is 41.
void fixture(const AuditDatabase& base) {
    base.exec(QStringLiteral(
        "INSERT INTO MONITORACAO (cdMonit, cdViag, cdEmpRastrea, cdEndRastr, nrPlacaVeic, "
        "flSituacao, cdCli, flsupervisor) VALUES (1001, 501, 211, '300100', 'ABC1D23', 1, 101, "
        "NULL), (1002, NULL, 211, '300200', 'DEF2E34', 1, 102, 3)"));
    // Trip 502 belongs to the refusing customer 102, yet no monitoring points to it, so a case can
    // pair it with monitoring 1001 and set trip and monitoring at odds.
    base.exec(QStringLiteral(
        "INSERT INTO VIAGEM (cdViag, cdCli, flSituacao) VALUES (501, 101, 1), (502, 102, 1)"));
    base.exec(
        QStringLiteral("INSERT INTO Cliente (cdCli, FLNAOENVIASUPER) VALUES (101, 0), (102, "
                       "1)"));
    // Types 13, 14 and 15 (classes 0, 99 and 100) probe the limits of the alert classes; types 12
    // and 16 carry a finishing flag of NULL and 2, neither of which is 1.
    base.exec(QStringLiteral(
        "INSERT INTO TipoNConf (cdTpNConf, dstiponconf, cdClasseNConf, flPermiteEncerrarViagem) "
        "VALUES (10, 'DESVIO DE ROTA', 1, 0), (11, 'PARADA', 1, 1), (12, 'SEM SINAL', 2, NULL), "
        "(20, 'ATRASO', 102, 0), (13, 'CLASSE 0', 0, 0), (14, 'CLASSE 99', 99, 0), (15, 'CLASSE "
        "100', "
        "100, 0), (16, 'ENCERRA 2', 1, 2)"));
    base.exec(QStringLiteral(
        "INSERT INTO Contador (nmCampo, vlContador) VALUES ('CDMONITHISTSUPER', 40)"));
}

// Gives one line per hand-over, in key order, with its first eight columns joined by '|'; a NULL
// shows as an empty field. The date varies from run to run, so it is not printed: a row without a
// valid one gets "|sem data" at its end, and an exact comparison therefore also proves that the
// date was written.
QString linhasSupervisor(const AuditDatabase& base) {
    QStringList linhas;
    for (const QVariantList& r : base.rows(QStringLiteral(
             "SELECT cdmonitHistSuper, cdMonit, dsMotivoSupervisor, flPrioridade, flSituacao, "
             "cdOpIncl, flMotivoSuper, flSupervisor, dtIncl FROM MONITHISTSUPER ORDER BY "
             "cdmonitHistSuper"))) {
        QStringList campos;
        for (int i = 0; i < 8; ++i)
            campos << r.value(i).toString();
        linhas << campos.join(QLatin1Char('|')) +
                      (r.value(8).toDateTime().isValid() ? QString() : QStringLiteral("|sem data"));
    }
    return linhas.join(QLatin1Char('\n'));
}

// Returns the QVariant itself so that callers can tell a NULL flag from 0; toInt() would turn both
// into 0.
QVariant flagSupervisor(const AuditDatabase& base, int cdMonit) {
    return base.value(QStringLiteral("SELECT flsupervisor FROM MONITORACAO WHERE cdMonit = :m"),
                      db::Params{{QStringLiteral("m"), cdMonit}});
}

// Asks for a hand-over with reason 3, situation 0 and priority 99. The plate and the text are
// given in lower and mixed case on purpose of the checks: the note must show ABC1D23 and the row
// PARADO SEM MOTIVO. With flSuperAnterior left at -1, the previous flag is read from the
// monitoring.
bool envia(int cdMonit, int cdViag, const QString& cdOp, int flSupervisor,
           int flSuperAnterior = -1) {
    return EnviaMonitSupervisor(cdMonit, cdViag, 3, 0, 99, QStringLiteral("300100"), cdOp,
                                QStringLiteral("abc-1d23"), QStringLiteral("Parado sem motivo"),
                                flSupervisor, flSuperAnterior);
}

}  // namespace

// Slots ending in _data supply the rows for the slot of the same name, which QtTest runs once per
// row. Each run has its own database object, so cases do not build on one another.
class TestSupervisor : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this before each test function and again before each data row. The empty
    // function replaces the pause of the key search, so a search that has to wait costs the tests
    // no time.
    void init() {
        Parametros().setValue(QStringLiteral("CODUSR"), QStringLiteral("44"));
        lib::setPausaBuscaID([](int) {});
    }

    // The expected tipo is 0 for a pending alert, 1 for an unread message and -1 for nothing
    // pending. In nc, %1 is the alert's type, %2 its situation, %3 the trip of the link and %4 the
    // link's situation. IDENTITY_INSERT is needed because the alert's key is given as 1, which the
    // link then names.
    void pendencies_data() {
        QTest::addColumn<QString>("linhas");  // statements run before the check
        QTest::addColumn<int>("tipo");
        const QString nc = QStringLiteral(
            "SET IDENTITY_INSERT NConf ON;"
            "INSERT INTO NConf (cdNConf, cdTpNConf, flSituacao) VALUES (1, %1, %2);"
            "SET IDENTITY_INSERT NConf OFF;"
            "INSERT INTO MonitNConf (cdMonit, cdViag, cdNConf, flSituacao) VALUES (1001, %3, 1, "
            "%4);");
        const QString msg =
            QStringLiteral("INSERT INTO Mensagens (cdMonit, dtLeitura) VALUES (%1, %2);");
        QTest::newRow("nothing") << QString() << -1;
        QTest::newRow("open alert") << nc.arg("10", "NULL", "501", "NULL") << 0;
        QTest::newRow("alert in progress (6), link rescheduled (7)")
            << nc.arg("10", "6", "501", "7") << 0;
        // Type 12 has NULL in the finishing flag, which must count like 0: the alert still holds
        // the trip.
        QTest::newRow("open alert of a type without the finishing flag")
            << nc.arg("12", "0", "501", "0") << 0;
        QTest::newRow("alert of a type that lets the trip finish")
            << nc.arg("11", "NULL", "501", "NULL") << -1;
        QTest::newRow("closed alert") << nc.arg("10", "10", "501", "NULL") << -1;
        QTest::newRow("closed link") << nc.arg("10", "NULL", "501", "10") << -1;
        QTest::newRow("alert of another trip") << nc.arg("10", "NULL", "777", "NULL") << -1;
        QTest::newRow("open non-conformity (class 102)")
            << nc.arg("20", "NULL", "501", "NULL") << -1;
        // Classes 0 and 99 count as alerts while class 100 does not, so this row and the next two
        // pin both ends of the range.
        QTest::newRow("alert of class 0") << nc.arg("13", "NULL", "501", "NULL") << 0;
        QTest::newRow("alert of class 99") << nc.arg("14", "NULL", "501", "NULL") << 0;
        QTest::newRow("non-conformity of class 100") << nc.arg("15", "NULL", "501", "NULL") << -1;
        QTest::newRow("alert rescheduled (7), link in progress (6)")
            << nc.arg("10", "7", "501", "6") << 0;
        // Situations NULL, 0, 6 and 7 are pending in the rows above, on the alert and on the link
        // alike. This row and the next show that another value on either side is enough to clear
        // the pendency.
        QTest::newRow("alert of another state (1)") << nc.arg("10", "1", "501", "NULL") << -1;
        QTest::newRow("link of another state (8)") << nc.arg("10", "NULL", "501", "8") << -1;
        QTest::newRow("finishing flag other than 1") << nc.arg("16", "NULL", "501", "NULL") << 0;
        QTest::newRow("unread message") << msg.arg("1001", "NULL") << 1;
        QTest::newRow("read message") << msg.arg("1001", "GETDATE()") << -1;
        QTest::newRow("unread message of another monitoring") << msg.arg("1002", "NULL") << -1;
        // Both pendencies exist here, and the result has room for one: the alert's 0 wins over the
        // message's 1.
        QTest::newRow("alert and message: the alert")
            << nc.arg("10", "0", "501", "0") + msg.arg("1001", "NULL") << 0;
    }
    void pendencies() {
        QFETCH(QString, linhas);
        QFETCH(int, tipo);
        AuditDatabase base;
        fixture(base);
        // Statements run one at a time, split at ';', so no text value in a data row may contain a
        // semicolon.
        for (const QString& sql : linhas.split(u';', Qt::SkipEmptyParts))
            base.exec(sql);
        // Starts at 99, which no row expects, so the comparison with -1 also proves that the
        // function sets the output when nothing is pending.
        int lido = 99;
        QCOMPARE(VerificaPendenciasViagem(1001, 501, lido), tipo >= 0);
        QCOMPARE(lido, tipo);
    }

    // Trip 501 has no alert in this case, so the answer depends on the messages, whose table is
    // gone. The failure must show one message box and leave by data::Abort instead of returning
    // "nothing pending", which would let a caller go on.
    void pendencyReadFailureEndsTheAction() {
        AuditDatabase base;
        fixture(base);
        test::ScriptedMessages caixas;
        caixas.answerAllWithDefault(true);
        base.exec(QStringLiteral("DROP TABLE Mensagens"));
        int tipo = 99;
        QVERIFY_THROWS_EXCEPTION(data::Abort, VerificaPendenciasViagem(1001, 501, tipo));
        QCOMPARE(caixas.shown().size(), 1);
    }

    // The flag chooses the destination that closes the note. A value without a destination of its
    // own, such as 7, is still handed over and leaves the note ending in "ENVIADA AO ".
    void handOver_data() {
        QTest::addColumn<int>("flSupervisor");
        QTest::addColumn<QString>("destino");
        QTest::newRow("supervisor") << 1 << "SUPERVISOR.";
        QTest::newRow("risk-management team's supervisor") << 2 << "SUPERVISOR(GRS).";
        QTest::newRow("claims") << 3 << "SINISTRO.";
        QTest::newRow("other") << 7 << "";
    }
    void handOver() {
        QFETCH(int, flSupervisor);
        QFETCH(QString, destino);
        AuditDatabase base;
        fixture(base);
        test::ScriptedMessages caixas;
        QVERIFY(envia(1001, 501, QStringLiteral("44"), flSupervisor));
        QCOMPARE(flagSupervisor(base, 1001).toInt(), flSupervisor);
        // The note's text is upper-cased (a to z) by the execute helper.
        QCOMPARE(base.monitoringNotes(),
                 QStringList{QStringLiteral("1001|44|MONITORACAO DO VEICULO PLACA ABC1D23, "
                                            "RASTREADOR 300100 E AUT. EMB. Nº 501 ENVIADA AO ") +
                             destino});
        // The fields are key 41 (the counter stood at 40), monitoring, text, priority 99,
        // situation 0, operator 44, reason 3 and the new flag.
        QCOMPARE(linhasSupervisor(base), QStringLiteral("41|1001|PARADO SEM MOTIVO|99|0|44|3|") +
                                             QString::number(flSupervisor));
        QVERIFY(caixas.shown().isEmpty());
    }

    // The flag is written only when it changes; the previous one is the caller's when given.
    void flagWrittenOnlyWhenItChanges() {
        AuditDatabase base;
        fixture(base);
        base.exec(QStringLiteral("UPDATE MONITORACAO SET flsupervisor = 2 WHERE cdMonit = 1001"));
        // The caller says the previous flag is 1 and the new one is 1 too, so nothing is written
        // and the stored 2 stays. In the next call 9 differs from 1, and the flag becomes 1.
        QVERIFY(envia(1001, 501, QStringLiteral("44"), 1, 1));
        QCOMPARE(flagSupervisor(base, 1001).toInt(), 2);
        QVERIFY(envia(1001, 501, QStringLiteral("44"), 1, 9));
        QCOMPARE(flagSupervisor(base, 1001).toInt(), 1);
        // Both calls add a row, whether or not the flag was written. The first row does not block
        // the second, though it has the same reason and is pending, because operator 44 wrote it
        // and not the system (0).
        QCOMPARE(base.value(QStringLiteral("SELECT COUNT(*) FROM MONITHISTSUPER")).toInt(), 2);
    }

    // In pendente, %1 is the situation, %2 the operator and %3 the reason of an earlier hand-over.
    // It blocks a new one when all three match: situation 0, operator 0 and the reason 3 that
    // envia() sends. The three rows after the blocked one change one of these values each, and
    // each is sent.
    void refusals_data() {
        QTest::addColumn<int>("cdMonit");
        QTest::addColumn<int>("cdViag");
        QTest::addColumn<QString>("cdOp");
        QTest::addColumn<QString>("preparo");
        QTest::addColumn<bool>("enviado");
        const QString pendente = QStringLiteral(
            "INSERT INTO MONITHISTSUPER (cdmonitHistSuper, cdMonit, flSituacao, cdOpIncl, "
            "flMotivoSuper) VALUES (7, 1001, %1, %2, %3)");
        QTest::newRow("no monitoring") << 0 << 501 << "44"
                                       << "" << false;
        QTest::newRow("pending hand-over of the same reason by the system")
            << 1001 << 501 << "44" << pendente.arg("0", "0", "3") << false;
        QTest::newRow("pending hand-over of another reason")
            << 1001 << 501 << "44" << pendente.arg("0", "0", "4") << true;
        QTest::newRow("same reason, written by an operator")
            << 1001 << 501 << "44" << pendente.arg("0", "44", "3") << true;
        QTest::newRow("same reason, already handled")
            << 1001 << 501 << "44" << pendente.arg("1", "0", "3") << true;
        // Monitoring 1002 already carries flag 3. Its customer is first made to accept hand-overs,
        // so that the refusal can come from nothing but the flag and operator 0; the next row
        // differs in the operator alone and is sent.
        QTest::newRow("claim asked again by the system") << 1002 << 0 << "0"
                                                         << "UPDATE Cliente SET FLNAOENVIASUPER "
                                                            "= 0 WHERE cdCli = 102"
                                                         << false;
        QTest::newRow("claim asked again by an operator")
            << 1002 << 0 << "44"
            << "UPDATE Cliente SET FLNAOENVIASUPER = 0 WHERE cdCli = 102" << true;
        QTest::newRow("customer refusing, by the monitoring") << 1002 << 0 << "44"
                                                              << "" << false;
        // Monitoring 1001's own customer accepts; the refusal comes from customer 102 of trip 502.
        QTest::newRow("customer refusing, by the trip") << 1001 << 502 << "44"
                                                        << "" << false;
        // Customer 1 is the lowest code tested for a refusal. The code changes in Cliente and in
        // the monitoring together, otherwise the monitoring would point to a customer that no
        // longer exists.
        QTest::newRow("customer 1 refusing")
            << 1002 << 0 << "44"
            << "UPDATE Cliente SET cdCli = 1 WHERE cdCli = 102;UPDATE MONITORACAO SET cdCli = 1 "
               "WHERE cdMonit = 1002"
            << false;
        QTest::newRow("trip's customer decides over the monitoring's") << 1002 << 501 << "44"
                                                                       << "" << true;
    }
    void refusals() {
        QFETCH(int, cdMonit);
        QFETCH(int, cdViag);
        QFETCH(QString, cdOp);
        QFETCH(QString, preparo);
        QFETCH(bool, enviado);
        AuditDatabase base;
        fixture(base);
        for (const QString& sql : preparo.split(u';', Qt::SkipEmptyParts))
            base.exec(sql);
        const QVariant antes = flagSupervisor(base, cdMonit);
        // Counted after the preparation, which may itself have added a hand-over; the checks below
        // look at the difference.
        const int linhasAntes =
            base.value(QStringLiteral("SELECT COUNT(*) FROM MONITHISTSUPER")).toInt();
        QCOMPARE(envia(cdMonit, cdViag, cdOp, 1), enviado);
        QCOMPARE(base.value(QStringLiteral("SELECT COUNT(*) FROM MONITHISTSUPER")).toInt(),
                 linhasAntes + (enviado ? 1 : 0));
        QCOMPARE(base.monitoringNotes().size(), enviado ? 1 : 0);
        // A refusal must leave the flag as it was, NULL included. Monitoring 0 has no row, so
        // there both reads find nothing.
        if (!enviado)
            QCOMPARE(flagSupervisor(base, cdMonit), antes);
    }

    // The monitoring's code from 1 up; the trip's customer decides from trip 1 up, the
    // monitoring's below. Monitoring 1 belongs to customer 101 (accepts), trip 1 to 102 (refuses).
    void monitoringAndTripLimits_data() {
        QTest::addColumn<int>("cdMonit");
        QTest::addColumn<int>("cdViag");
        QTest::addColumn<bool>("enviado");
        QTest::newRow("monitoring -1") << -1 << 0 << false;
        QTest::newRow("monitoring 0") << 0 << 0 << false;
        QTest::newRow("monitoring 1, trip 0: the monitoring's customer") << 1 << 0 << true;
        QTest::newRow("monitoring 1, trip -1: the monitoring's customer") << 1 << -1 << true;
        QTest::newRow("monitoring 1, trip 1: the trip's customer") << 1 << 1 << false;
    }
    void monitoringAndTripLimits() {
        QFETCH(int, cdMonit);
        QFETCH(int, cdViag);
        QFETCH(bool, enviado);
        AuditDatabase base;
        fixture(base);
        base.exec(QStringLiteral(
            "INSERT INTO MONITORACAO (cdMonit, cdViag, cdEmpRastrea, cdEndRastr, nrPlacaVeic, "
            "flSituacao, cdCli, flsupervisor) VALUES (1, NULL, 211, '300100', 'ABC1D23', 1, 101, "
            "NULL)"));
        base.exec(
            QStringLiteral("INSERT INTO VIAGEM (cdViag, cdCli, flSituacao) VALUES (1, 102, 1)"));
        QCOMPARE(envia(cdMonit, cdViag, QStringLiteral("44"), 1), enviado);
        QCOMPARE(base.value(QStringLiteral("SELECT COUNT(*) FROM MONITHISTSUPER")).toInt(),
                 enviado ? 1 : 0);
        QCOMPARE(base.monitoringNotes().size(), enviado ? 1 : 0);
        // Monitoring 1 starts with a NULL flag, so a flag that is still NULL means no hand-over
        // touched it.
        QCOMPARE(flagSupervisor(base, 1).isNull(), !enviado);
    }

    // A previous flag of 0 given by the caller is used as it is; only one below 0 is read from
    // the monitoring (here 2). The new flag is 0.
    void previousFlagAtTheLimit_data() {
        QTest::addColumn<int>("anterior");
        QTest::addColumn<int>("flag");  // the monitoring's flag afterwards
        QTest::newRow("-1: read, differs, written") << -1 << 0;
        QTest::newRow("0: the same, not written") << 0 << 2;
        QTest::newRow("1: differs, written") << 1 << 0;
    }
    void previousFlagAtTheLimit() {
        QFETCH(int, anterior);
        QFETCH(int, flag);
        AuditDatabase base;
        fixture(base);
        base.exec(QStringLiteral("UPDATE MONITORACAO SET flsupervisor = 2 WHERE cdMonit = 1001"));
        QVERIFY(envia(1001, 501, QStringLiteral("44"), 0, anterior));
        QCOMPARE(flagSupervisor(base, 1001).toInt(), flag);
        // The row is written in all three cases and carries the new flag 0, even where the
        // monitoring keeps its 2.
        QCOMPARE(linhasSupervisor(base), QStringLiteral("41|1001|PARADO SEM MOTIVO|99|0|44|3|0"));
    }

    // A key that is not greater than 0 writes nothing.
    void noKeyNoWrite_data() {
        QTest::addColumn<int>("chave");
        QTest::newRow("-1") << -1;
        QTest::newRow("0") << 0;
    }
    void noKeyNoWrite() {
        QFETCH(int, chave);
        AuditDatabase base;
        fixture(base);
        // Must be a named object that lives until the call below has run; a temporary would be
        // gone at the end of this statement.
        const test::ScriptedKeys semChave(chave);
        QVERIFY(!envia(1001, 501, QStringLiteral("44"), 1));
        QVERIFY(flagSupervisor(base, 1001).isNull());
        QVERIFY(base.monitoringNotes().isEmpty());
        QVERIFY(linhasSupervisor(base).isEmpty());
    }

    // The least key that writes.
    void keyOne() {
        AuditDatabase base;
        fixture(base);
        const test::ScriptedKeys chave(1);
        QVERIFY(envia(1001, 501, QStringLiteral("44"), 1));
        QCOMPARE(flagSupervisor(base, 1001).toInt(), 1);
        // The row has the scripted key 1 and not the 41 that the fixture's counter would give.
        QCOMPARE(linhasSupervisor(base), QStringLiteral("1|1001|PARADO SEM MOTIVO|99|0|44|3|1"));
    }

    // The hand-over row cannot be written (its key is taken): the flag and the note written
    // before it are undone, and the failure is recorded.
    void failedHandOverRowUndoesTheFlag() {
        AuditDatabase base;
        fixture(base);
        // The counter at 40 makes the next key 41, so this row of another monitoring collides with
        // the hand-over's insert. It is also the one row counted afterwards.
        base.exec(
            QStringLiteral("INSERT INTO MONITHISTSUPER (cdmonitHistSuper, cdMonit, "
                           "flSituacao) VALUES (41, 1002, 1)"));
        test::ScriptedMessages caixas;
        caixas.answerAllWithDefault(true);
        QVERIFY(!envia(1001, 501, QStringLiteral("44"), 2));
        QVERIFY(flagSupervisor(base, 1001).isNull());
        QVERIFY(base.monitoringNotes().isEmpty());
        QCOMPARE(base.value(QStringLiteral("SELECT COUNT(*) FROM MONITHISTSUPER")).toInt(), 1);
        QCOMPARE(caixas.shown().size(), 1);  // the execute helper shows the database error
        const AuditDatabase::IntegrationRow log = base.integrationRows().value(0);
        QCOMPARE(log.rotina, QStringLiteral("EnviaMonitSupervisor"));
        QCOMPARE(log.acao,
                 QStringLiteral("Entrar em contato com o desenvolvimento informando o CdLog."));
        // The text between the fixed start and end comes from the database error, so those two
        // parts are compared and the middle is left open.
        const QString excecao = log.excecao;
        QVERIFY2(excecao.startsWith(QStringLiteral(
                     "Erro ocorrido ao enviar o veículo para o Supervisor.  Exceção => ")),
                 qPrintable(excecao));
        // The parameters are logged as the caller gave them, with plate and text not yet
        // converted. The previous flag is the exception: envia() passed -1, and the log shows 0,
        // the value taken from the monitoring's NULL flag.
        QVERIFY2(excecao.endsWith(QStringLiteral(
                     ". Parametros: pCdMonit => 1001 pCdViag => 501 pFlMotivoSuper => 3 "
                     "pFlSituacao => 0 pPrioridade => 99 pCdEndRastr => 300100 pCdOp => 44 "
                     "pNrPlacaVeic => abc-1d23 pDsMotivoSupervisor => Parado sem motivo "
                     "pflSupervisor => 2 pflSuperAnterior => 0")),
                 qPrintable(excecao));
    }

    // A read that fails is recorded under its own routine name and stops the hand-over.
    void failedReadIsRecorded() {
        AuditDatabase base;
        fixture(base);
        // Without this table the customer's refusal cannot be read. The hand-over must then stop,
        // not treat the customer as accepting; the logged cdCli 101 is the customer of trip 501.
        base.exec(QStringLiteral("DROP TABLE Cliente"));
        QVERIFY(!envia(1001, 501, QStringLiteral("44"), 1));
        const AuditDatabase::IntegrationRow log = base.integrationRows().value(0);
        QCOMPARE(log.rotina, QStringLiteral("EnviaMonitSupervisor - 5"));
        QCOMPARE(log.acao, QStringLiteral("Entrar em contato com a equipe de integração"));
        QVERIFY2(log.excecao.startsWith(QStringLiteral(
                     "Erro ocorrido ao efetuar SELECT na tabela CLIENTE. Exceção: ")),
                 qPrintable(log.excecao));
        QVERIFY(log.excecao.endsWith(QStringLiteral(". Parametros: cdCli => 101")));
        QVERIFY(linhasSupervisor(base).isEmpty());
    }
};

// The class with Q_OBJECT is defined in this source and not in a header, so its generated moc code
// has to be included here, after the class.
QTEST_MAIN(TestSupervisor)
#include "tst_supervisor.moc"
