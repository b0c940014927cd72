// The procedures that start, finish and cancel a trip, each on its own, and two workstations
// starting one trip at once.

#include <QtTest>
#include <atomic>
#include <thread>

#include "tests/support/SecondWorkstation.h"
#include "tests/trips/CicloFixture.h"

using namespace kdv;
using test::CicloFixture;
using test::kMonit;

namespace {

// State 1 for the trip, 10 for closed alerts and type 8 are fixed here, and the checks below
// expect those numbers back in the tables.
const QString kInicia = QStringLiteral(
    "EXEC SPViagemInicia @pCdMonit = :m, @pCdViag = :v, @pDtIni = :d, @pCdOpIni = :op, "
    "@pFlSitViag = 1, @pFlSitBaixa = 10, @pCdTpNConf = 8, @pCdCli = -1");
// The alert type passed here is 9, so a finish closes alerts of type 9 where a start closes those
// of type 8. The operator is fixed at 7, which the trip and its event must both show.
const QString kFinaliza = QStringLiteral(
    "EXEC SPViagemFinaliza @pCdMonit = 900, @pCdViag = :v, @pDtFim = :d, @pCdOpFim = 7, "
    "@pFlSitViag = 2, @pFlSitBaixaAlerta = 10, @pCdTpNConfFimViag = 9, @pCdNewViag = :nova, "
    "@ResultFimMonit = :resultado, @FinalizaMonit = :finaliza, @pFlChkPointViagemMais20km = "
    ":mais20");
const QString kCancela = QStringLiteral(
    "EXEC SPViagemCancela @pCdOp = 7, @pCdViag = :v, @pDsMsg = :motivo, @pFinalizaMonit = :fim");
const QDateTime kInicio(QDate(2024, 5, 10), QTime(9, 58));
const QDateTime kFim(QDate(2024, 5, 12), QTime(7, 30));
// A typed null: isNull() is true and isValid() is true as well. A default QVariant is not valid,
// and finishRules() relies on that difference to tell a document with a NULL state from no
// document.
const QVariant kNulo{QMetaType(QMetaType::Int)};

// Gives the first row of the answer: the code, then a trip number. An answer without rows gives an
// empty list, whose first field would read as 0 like a success, so callers check the trip number
// too.
QVariantList inicia(const CicloFixture& f, int cdViag, int cdOp = 7) {
    return f.db.rows(kInicia, {{"m", kMonit}, {"v", cdViag}, {"d", kInicio}, {"op", cdOp}})
        .value(0);
}

// The defaults describe the plainest finish: no next trip, the monitoring goes on and no note
// about the 20 km. The return value is the single code the procedure answers, 0 for success.
int finaliza(const CicloFixture& f, int cdViag, int nova = 0, const QString& finalizaMonit = "N",
             const QString& mais20 = "0") {
    return f.db
        .value(kFinaliza, {{"v", cdViag},
                           {"d", kFim},
                           {"nova", nova},
                           {"resultado", 1},
                           {"finaliza", finalizaMonit},
                           {"mais20", mais20}})
        .toInt();
}

}  // namespace

// The slots share one pattern: CicloFixture seeds trips, alerts and the monitoring, one procedure
// runs through the helpers above, and then both the answer and the tables are checked. Refusals
// are checked for what they leave unchanged as much as for their code. The last slot is different:
// it runs the start from two threads to see that the check for a new trip and the write cannot
// both succeed twice.
class TestProcedimentos : public QObject {
    Q_OBJECT

private slots:
    // Another trip in progress that shares something with the one starting answers its code and
    // that trip's number, in the order monitoring, horse, trailer, first and second driver.
    void startConflicts_data() {
        QTest::addColumn<QVariantHash>("outra");  // trip 20, in progress
        QTest::addColumn<int>("codigo");
        // Trip 20 as it looks when nothing is shared with trip 5: another monitoring, horse and
        // first driver, but in progress. The rows override only the keys under test, so a conflict
        // comes from those keys.
        const QVariantHash livre{{"cdMonitViag", 901},
                                 {"nrPlacaCavalo", "OUT0001"},
                                 {"nrCPFMot1", "00000000191"},
                                 {"flSituacao", 1}};
        // Works on a copy of the base trip. Inserting a key that exists replaces its value, and a
        // new key such as nrCPFMot2 is added, so rows do not affect each other.
        const auto com = [&](const QVariantHash& extra) {
            QVariantHash h = livre;
            for (auto it = extra.cbegin(); it != extra.cend(); ++it)
                h.insert(it.key(), it.value());
            return h;
        };
        // Two things are shared on purpose, here and in the next two rows, to prove the order of
        // the checks: the monitoring answers 99999 although the horse alone would answer 99998.
        QTest::newRow("same monitoring, and the same horse")
            << com({{"cdMonitViag", kMonit}, {"nrPlacaCavalo", "AAA1111"}}) << 99999;
        QTest::newRow("same horse, and the same trailer")
            << com({{"nrPlacaCavalo", "AAA1111"}, {"nrPlacaCarreta", "CCC3333"}}) << 99998;
        QTest::newRow("same trailer, and the same driver")
            << com({{"nrPlacaCarreta", "CCC3333"}, {"nrCPFMot1", test::kCpf1}}) << 99997;
        // Drivers are matched across both seats. Trip 5's first driver is the other trip's second
        // here and answers 99995; in the next row its second driver is the other's first and
        // answers 99994.
        QTest::newRow("first driver drives the other as its second")
            << com({{"nrCPFMot2", test::kCpf1}}) << 99995;
        QTest::newRow("second driver drives the other as its first")
            << com({{"nrCPFMot1", test::kCpf2}}) << 99994;
        QTest::newRow("nothing shared") << livre << 0;
        // State 2 takes trip 20 out of the comparison, so the same monitoring and horse that would
        // block a start answer 0.
        QTest::newRow("shares all, but is concluded")
            << com({{"cdMonitViag", kMonit}, {"nrPlacaCavalo", "AAA1111"}, {"flSituacao", 2}}) << 0;
    }
    void startConflicts() {
        QFETCH(QVariantHash, outra);
        QFETCH(int, codigo);
        CicloFixture f;
        f.viagemDaMonitoracao(20, outra);
        // The trailer and second driver are set here so that the rows can collide with them; the
        // rows about the horse and the first driver rely on the fixture's own values for trip 5.
        f.viagemDaMonitoracao(5, {{"nrPlacaCarreta", "CCC3333"}, {"nrCPFMot2", test::kCpf2}});
        const QVariantList r = inicia(f, 5);
        QCOMPARE(r.value(0).toInt(), codigo);
        // The second field names the trip to blame: 20 on a conflict, and trip 5 itself after a
        // start.
        QCOMPARE(r.value(1).toInt(), codigo == 0 ? 5 : 20);
        QCOMPARE(f.campoViagem(5, "flSituacao").toInt(), codigo == 0 ? 1 : 0);
    }

    // A start writes the trip, the monitoring's current trip and closes the trip's open alerts
    // of types 8 and 1012 only; a trip not new is refused untouched.
    void startWrites() {
        CicloFixture f;
        f.viagemDaMonitoracao(5);
        f.viagemDaMonitoracao(6, {{"flSituacao", 2}});
        f.alerta(1, 5, 8);
        // This alert already has state 6, which must not keep it from closing; only the alert in
        // state 10 below counts as closed.
        f.alerta(2, 5, 1012, 6);
        f.alerta(3, 5, 8, 10);  // already closed
        f.alerta(4, 5, 77);     // another type
        f.alerta(5, 6, 8);      // another trip
        // Operator 8 replaces the helper's default 7, so the operator columns checked below can
        // only match if they come from the parameter.
        QCOMPARE(inicia(f, 5, 8), (QVariantList{0, 5}));
        QCOMPARE(f.campoViagem(5, "flSituacao").toInt(), 1);
        QCOMPARE(f.campoViagem(5, "dtIni").toDateTime(), kInicio);
        QCOMPARE(f.campoViagem(5, "cdOpInicio").toInt(), 8);
        // The change date is the fixture's present moment, while dtIni above is the date passed
        // in: two different sources that must not be swapped.
        QCOMPARE(f.campoViagem(5, "dtAlter").toDateTime(), test::kAgora);
        QCOMPARE(f.campoMonitoracao("cdViag").toInt(), 5);
        // The join shows that an alert's state is written in both tables. Alert 3 was already
        // closed and keeps a NULL operator, so a start does not sign alerts that someone closed
        // before.
        QCOMPARE(f.db.rows("SELECT n.cdNConf, n.flSituacao, n.cdOpBaixa, mn.flSituacao FROM NConf "
                           "n INNER JOIN MonitNConf mn ON mn.cdNConf = n.cdNConf ORDER BY "
                           "n.cdNConf"),
                 (QList<QVariantList>{{1, 10, 8, 10},
                                      {2, 10, 8, 10},
                                      {3, 10, kNulo, 10},
                                      {4, kNulo, kNulo, kNulo},
                                      {5, kNulo, kNulo, kNulo}}));

        // The trip is now in progress, so a second start is refused with 99996 and its own number.
        // This call uses operator 7, and the 8 still stored below proves that the refusal wrote
        // nothing.
        QCOMPARE(inicia(f, 5), (QVariantList{99996, 5}));
        QCOMPARE(inicia(f, 6), (QVariantList{99996, 6}));
        QCOMPARE(f.campoViagem(5, "cdOpInicio").toInt(), 8);
    }

    // The finish: not in progress, documents kept by the customer's rule, and what a finish
    // writes with a next trip, with the monitoring finished, or neither.
    void finishRules_data() {
        QTest::addColumn<int>("situacao");
        QTest::addColumn<int>("regraCliente");
        QTest::addColumn<QVariant>("documento");  // state of the trip's document; null: none
        QTest::addColumn<int>("codigo");
        QTest::newRow("new trip") << 0 << 0 << QVariant() << 99999;
        QTest::newRow("concluded trip") << 2 << 0 << QVariant() << 99999;
        // Code 11 refuses the finish when the customer's rule is on and a document is still
        // pending. The last row has the same document without the rule and must go through.
        QTest::newRow("rule, document pending") << 1 << 1 << QVariant(4) << 11;
        // A document whose state is NULL counts as pending, just like one in state 4.
        QTest::newRow("rule, document without state") << 1 << 1 << kNulo << 11;
        QTest::newRow("rule, document delivered") << 1 << 1 << QVariant(99) << 0;
        QTest::newRow("no rule, document pending") << 1 << 0 << QVariant(4) << 0;
    }
    void finishRules() {
        QFETCH(int, situacao);
        QFETCH(int, regraCliente);
        QFETCH(QVariant, documento);
        QFETCH(int, codigo);
        CicloFixture f;
        f.viagemDaMonitoracao(5, {{"flSituacao", situacao}});
        f.db.exec("UPDATE Cliente SET flImpedeFimViagDocPend = :r WHERE cdCli = 101",
                  {{"r", regraCliente}});
        // isValid() is the right question here, not isNull(): the row with kNulo is null and still
        // has to insert its document.
        if (documento.isValid())
            f.db.exec("INSERT INTO DocsViagem (cdDoc, cdViag, flSituacao) VALUES (1, 5, :s)",
                      {{"s", documento}});
        QCOMPARE(finaliza(f, 5), codigo);
        // After a refusal the trip keeps the state it was seeded with, 0, 1 or 2, rather than a
        // fixed one.
        QCOMPARE(f.campoViagem(5, "flSituacao").toInt(), codigo == 0 ? 2 : situacao);
    }

    void finishWrites_data() {
        QTest::addColumn<int>("nova");
        QTest::addColumn<QString>("finalizaMonit");
        QTest::addColumn<QString>("mais20");
        QTest::addColumn<int>("monitSituacao");
        QTest::addColumn<int>("monitViagem");
        QTest::addColumn<QStringList>("notas");
        QTest::newRow("next trip follows") << 6 << "N"
                                           << "0" << 1 << 6 << QStringList();
        // Finishing the monitoring puts it in state 4 and keeps 5 as its current trip. The note
        // about the distance is expected before the note about the monitoring.
        QTest::newRow("monitoring finished, far from destination")
            << 0 << "S"
            << "1" << 4 << 5
            << QStringList{"VIAGEM 5 FINALIZADA A MAIS DE 20KM DA CIDADE DE DESTINO.",
                           "MONITORACAO FINALIZADA COM O FIM DA VIAGEM 5."};
        QTest::newRow("monitoring goes on") << 0 << "N"
                                            << "0" << 1 << 5 << QStringList();
    }
    void finishWrites() {
        QFETCH(int, nova);
        QFETCH(QString, finalizaMonit);
        QFETCH(QString, mais20);
        QFETCH(int, monitSituacao);
        QFETCH(int, monitViagem);
        QFETCH(QStringList, notas);
        CicloFixture f;
        // The monitoring starts out on trip 5, so the 6 expected in the first row is a real change
        // and the 5 in the other rows shows that the finish left it alone.
        f.db.exec("UPDATE MONITORACAO SET cdViag = 5");
        f.viagemDaMonitoracao(5, {{"flSituacao", 1}});
        f.viagemDaMonitoracao(6);
        f.alerta(1, 5, 9);
        // An alert of type 8 on the same trip is the control: the finish must leave it open, with
        // a NULL state.
        f.alerta(2, 5, 8);
        QCOMPARE(finaliza(f, 5, nova, finalizaMonit, mais20), 0);
        QCOMPARE(f.campoViagem(5, "flSituacao").toInt(), 2);
        QCOMPARE(f.campoViagem(5, "dtFim").toDateTime(), kFim);
        QCOMPARE(f.campoViagem(5, "CdOpEncerra").toInt(), 7);
        QCOMPARE(f.db.rows("SELECT cdNConf, flSituacao FROM NConf ORDER BY cdNConf"),
                 (QList<QVariantList>{{1, 10}, {2, kNulo}}));
        QCOMPARE(f.campoMonitoracao("flSituacao").toInt(), monitSituacao);
        QCOMPARE(f.campoMonitoracao("cdViag").toInt(), monitViagem);
        // The result of the monitoring is stored only when the monitoring ends. The helper passes
        // 1 in every row, yet the rows that stay in state 1 must read 0.
        QCOMPARE(f.campoMonitoracao("flResultFimMonit").toInt(), monitSituacao == 4 ? 1 : 0);
        QCOMPARE(f.notas(), notas);
        const QList<QVariantList> evento =
            f.db.rows("SELECT cdMonitEvento, cdEvento, cdViag, cdop FROM MonitEvento");
        QCOMPARE(evento.size(), 1);
        // The first column is a generated key with no fixed value, so it is left out here and then
        // compared with the trip's cdMonitEvtFim, which must point at this event.
        QCOMPARE(evento.first().mid(1), (QVariantList{2, 5, 7}));
        QCOMPARE(f.campoViagem(5, "cdMonitEvtFim"), evento.first().value(0));
    }

    // A step that fails answers its number and leaves nothing written.
    void finishStepFails_data() {
        QTest::addColumn<QString>("quebra");
        QTest::addColumn<QString>("finalizaMonit");
        QTest::addColumn<QString>("mais20");
        QTest::addColumn<int>("codigo");
        // Dropping a table makes the step that writes to it fail. With the 20 km flag on, the
        // trip's own note is the one to fail, with 2.
        QTest::newRow("far-from-destination note") << "DROP TABLE MONITCHECKPOINT"
                                                   << "N"
                                                   << "1" << 2;
        QTest::newRow("alerts") << "DROP TABLE MonitNConf"
                                << "N"
                                << "0" << 3;
        // The same table is gone, but the 20 km flag is off, so the first note is skipped and the
        // failure comes from the monitoring's note: 10 instead of 2.
        QTest::newRow("monitoring's note") << "DROP TABLE MONITCHECKPOINT"
                                           << "S"
                                           << "0" << 10;
        QTest::newRow("event") << "DROP TABLE MonitEvento"
                               << "S"
                               << "1" << 7;
    }
    void finishStepFails() {
        QFETCH(QString, quebra);
        QFETCH(QString, finalizaMonit);
        QFETCH(QString, mais20);
        QFETCH(int, codigo);
        CicloFixture f;
        f.viagemDaMonitoracao(5, {{"flSituacao", 1}});
        f.db.exec(quebra);
        QCOMPARE(finaliza(f, 5, 0, finalizaMonit, mais20), codigo);
        // The trip, its end date and the monitoring are read separately, so a finish undone only
        // in part would show.
        QCOMPARE(f.campoViagem(5, "flSituacao").toInt(), 1);
        QVERIFY(f.campoViagem(5, "dtFim").isNull());
        QCOMPARE(f.campoMonitoracao("flSituacao").toInt(), 1);
        // A failed step must also end its transaction, or later statements on this connection
        // would run inside it.
        QVERIFY(!f.db.connection().inTransaction());
    }

    // The cancel: refused with the state's name, or done with nothing answered.
    void cancel_data() {
        QTest::addColumn<QVariant>("situacao");
        QTest::addColumn<int>("fim");
        QTest::addColumn<QString>("erro");
        // A NULL state is cancelled like a new trip. The number after it asks whether the
        // monitoring ends too: 1 takes it to state 4, and 0 leaves it in state 1.
        QTest::newRow("null state") << kNulo << 1 << QString();
        QTest::newRow("new, monitoring kept") << QVariant(0) << 0 << QString();
        QTest::newRow("in progress")
            << QVariant(1) << 1
            << "A viagem 5 não pode ser cancelada: sua situação é EM ANDAMENTO.";
        QTest::newRow("cancelled")
            << QVariant(3) << 1 << "A viagem 5 não pode ser cancelada: sua situação é CANCELADA.";
    }
    void cancel() {
        QFETCH(QVariant, situacao);
        QFETCH(int, fim);
        QFETCH(QString, erro);
        CicloFixture f;
        f.viagemDaMonitoracao(5, {{"flSituacao", situacao}});
        f.alerta(1, 5, 8);
        f.alerta(2, 5, 1012);
        // The alert of type 9 must stay open: a cancel closes types 8 and 1012, as a start does.
        f.alerta(3, 5, 9);
        const db::ExecResult r =
            f.db.exec(kCancela, {{"v", 5}, {"motivo", "Cliente desistiu"}, {"fim", fim}});
        QCOMPARE(r.resultSets.size(), 1);
        // The column DsErro comes back in both outcomes, and success is told by its having no
        // rows, not by a missing result set.
        QCOMPARE(r.resultSets.first().columns.value(0).name, QStringLiteral("DsErro"));
        if (!erro.isEmpty()) {
            QCOMPARE(r.resultSets.first().rows, (QList<QVariantList>{{erro}}));
            // The variants are compared without a conversion, so the stored state must be exactly
            // the seeded one.
            QCOMPARE(f.campoViagem(5, "flSituacao"), situacao);
            QCOMPARE(f.campoMonitoracao("flSituacao").toInt(), 1);
            return;
        }
        QCOMPARE(r.resultSets.first().rows.size(), 0);
        QCOMPARE(f.campoViagem(5, "flSituacao").toInt(), 3);
        QCOMPARE(f.campoViagem(5, "dsMotivoCancela").toString(),
                 QStringLiteral("Cliente desistiu"));
        QCOMPARE(f.campoViagem(5, "cdOpCancela").toInt(), 7);
        // The procedure takes no date, so the end date is the fixture's present moment.
        QCOMPARE(f.campoViagem(5, "dtFim").toDateTime(), test::kAgora);
        QCOMPARE(f.db.rows("SELECT flSituacao FROM NConf ORDER BY cdNConf"),
                 (QList<QVariantList>{{10}, {10}, {kNulo}}));
        QCOMPARE(f.campoMonitoracao("flSituacao").toInt(), fim == 1 ? 4 : 1);
    }

    // NULL and 0 share the name NOVA, and a number outside 0 to 3 gives a fallback text instead of
    // NULL. These are the names quoted in the cancel's refusals.
    void stateNames_data() {
        QTest::addColumn<QVariant>("situacao");
        QTest::addColumn<QString>("texto");
        QTest::newRow("null") << kNulo << "NOVA";
        QTest::newRow("0") << QVariant(0) << "NOVA";
        QTest::newRow("1") << QVariant(1) << "EM ANDAMENTO";
        QTest::newRow("2") << QVariant(2) << "CONCLUÍDA";
        QTest::newRow("3") << QVariant(3) << "CANCELADA";
        QTest::newRow("4") << QVariant(4) << "NAO IDENTIFICADO";
    }
    void stateNames() {
        QFETCH(QVariant, situacao);
        QFETCH(QString, texto);
        CicloFixture f;
        QCOMPARE(f.db.value("SELECT dbo.GetStrSitViagem(:s)", {{"s", situacao}}).toString(), texto);
    }

    // Two workstations start the same trip at the same moment: one starts it, the other is told
    // it is no longer new; the trip is written once.
    void twoWorkstationsStartOneTrip() {
        CicloFixture f;
        f.viagemDaMonitoracao(5);
        // One object per thread, made from the fixture's connection, so the two calls do not go
        // through a single workstation.
        test::SecondWorkstation a(f.db), b(f.db);
        // A starting gate: both threads count themselves in and spin until the count is 2. Without
        // it the first could finish before the second had even begun, and nothing would compete.
        std::atomic<int> prontas{0};
        // -1 is not an answer of the procedure, so a thread that brought none back cannot be
        // mistaken for a success.
        int respostas[2] = {-1, -1};
        const auto estacao = [&](test::SecondWorkstation& w, int cdOp, int& resposta) {
            ++prontas;
            while (prontas < 2) {
            }
            resposta = w.rows(kInicia, {{"m", kMonit}, {"v", 5}, {"d", kInicio}, {"op", cdOp}})
                           .value(0)
                           .value(0)
                           .toInt();
        };
        // std::thread copies its arguments, so the references the lambda takes must be wrapped in
        // std::ref.
        std::thread ta(estacao, std::ref(a), 7, std::ref(respostas[0]));
        std::thread tb(estacao, std::ref(b), 8, std::ref(respostas[1]));
        // Both threads must be joined before their answers are read; only then are the writes
        // visible here without a race.
        ta.join();
        tb.join();
        QList<int> ordenadas{respostas[0], respostas[1]};
        // Either workstation may win, so the pair is sorted before it is compared.
        std::sort(ordenadas.begin(), ordenadas.end());
        QCOMPARE(ordenadas, (QList<int>{0, 99996}));
        // The operators 7 and 8 tell the workstations apart: the stored operator must be the
        // winner's, which shows that the loser did not overwrite it.
        const int vencedor = respostas[0] == 0 ? 7 : 8;
        QCOMPARE(f.campoViagem(5, "cdOpInicio").toInt(), vencedor);
        QCOMPARE(f.campoViagem(5, "flSituacao").toInt(), 1);
    }
};

QTEST_MAIN(TestProcedimentos)
#include "tst_procedimentos.moc"
