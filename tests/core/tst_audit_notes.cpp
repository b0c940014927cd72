/*
 * Runs the writers of checkpoints, trip history, events, monitoring state and usage logs, then
 * reads back the rows, log blocks and message boxes they leave. Each test builds its own
 * AuditDatabase, seeds or drops tables, calls a writer and compares what was stored. In the
 * expected row texts "~" stands for NULL and "agora" for the server's own time. Failures come from
 * a dropped table or from a scripted procedure that stands in for the registered one while it is
 * in scope. Expected texts are matched in full, so changing a message, a column order or a NULL
 * rule in a writer shows up here.
 */
#include <QtTest>

#include "core/lib/Parametros.h"
#include "core/lib/UHistoricoViag.h"
#include "core/lib/ULogOperacao.h"
#include "core/lib/USitMonitoracao.h"
#include "platform/base/Clock.h"
#include "platform/db/DbError.h"
#include "tests/core/AuditDatabase.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedProcedure.h"
#include "tests/support/WrittenRows.h"

using namespace kdv;
using kdv::test::AuditDatabase;

namespace {
// The monitoring's state setters: block, trailer release, trunk, siren, hazard lights.
using Setter = bool (*)(int, int, bool, const QDateTime&, bool, const QString&);
// The position in this array is the setter number used by the data tables: 0 block, 1 trailer
// release, 2 trunk, 3 siren, 4 hazard lights. The tables in everySetterEveryCase_data and
// setterFailures_data list their names in the same order, so a reordering here must be repeated
// there, or a setter is judged by another one's expectations.
const Setter kSetters[] = {lib::AjustaSitBloqueio, lib::AjustaSitDesengate, lib::AjustaSitBau,
                           lib::AjustaSitSireneLed, lib::AjustaSitAlerta};
}  // namespace

// Qt Test calls the private slots in the order they are declared and runs a slot once per row of
// its matching _data slot. The tests share just the constant time quando_ and the operator set in
// init, so a row does not depend on what an earlier one stored.
class TestAuditNotes : public QObject {
    Q_OBJECT
    const QDateTime quando_{QDate(2026, 12, 14), QTime(9, 30, 15)};

private slots:
    // Qt Test runs this before every data row, not just once. The session's operator becomes 31,
    // which sessionCheckpoints expects in CdOp because those writers take no operator argument.
    // Most other calls pass 12 explicitly, so the two sources can be told apart.
    void init() { Parametros().setValue(QStringLiteral("CODUSR"), QStringLiteral("31")); }

    void noteTakesTheMonitoringsTrip_data() {
        QTest::addColumn<QVariant>("viagemDaMonit");
        QTest::newRow("monitoring with a trip") << QVariant(55);
        QTest::newRow("monitoring without one") << QVariant();
    }
    // GravaHistoricoViag takes no trip, so the trip in the history row can only come from the
    // monitoring. The same call must leave two rows, one in MONITCHECKPOINT and one in MONITHIST,
    // and both are compared whole.
    void noteTakesTheMonitoringsTrip() {
        QFETCH(QVariant, viagemDaMonit);
        AuditDatabase base;
        // A null QVariant would turn into empty text and break the statement, so it is spliced in
        // as the word NULL. The second data row therefore has a monitoring that exists but has no
        // trip, which is a different case from no monitoring at all.
        base.exec(
            QStringLiteral("INSERT INTO MONITORACAO (cdMonit, cdViag) VALUES (7, %1)")
                .arg(viagemDaMonit.isNull() ? QStringLiteral("NULL") : viagemDaMonit.toString()));
        lib::GravaHistoricoViag(7, 12, quando_, 0, -1, 3, QStringLiteral("Nota de ação"));
        // Both rows whole: point 0 and city -1 are none, the note's own time, the origin, the
        // server's time for inclusion and change; the history of type 1 with the monitoring's
        // trip (NULL when it has none) and the operator.
        KDV_COMPARE_ROWS(
            test::rows::MonitCheckPoint, test::readRows(base, test::rows::MonitCheckPoint),
            QStringList{
                QStringLiteral("7|12|~|~|2026-12-14 09:30:15.000|Nota de ação|3|agora|agora")});
        KDV_COMPARE_ROWS(test::rows::MonitHist, test::readRows(base, test::rows::MonitHist),
                         QStringList{QStringLiteral("7|2026-12-14 09:30:15.000|1|Nota de ação|%1|"
                                                    "agora|agora|12")
                                         .arg(viagemDaMonit.isNull() ? QStringLiteral("~")
                                                                     : QStringLiteral("55"))});
    }

    // A trip of 0 or less is looked up on the monitoring; from 1 up it is written as given.
    // With no trip found it is none, whatever was given below 1.
    void historyTripAtItsLimit_data() {
        QTest::addColumn<int>("cdViag");
        QTest::addColumn<QString>("daMonitoracao");  // the monitoring's trip, empty: no row
        QTest::addColumn<QString>("gravada");
        QTest::newRow("trip 1 as given") << 1 << "55" << QStringLiteral("1");
        QTest::newRow("trip 0 looked up") << 0 << "55" << QStringLiteral("55");
        QTest::newRow("trip -1 looked up") << -1 << "55" << QStringLiteral("55");
        QTest::newRow("trip 1, monitoring without one") << 1 << "NULL" << QStringLiteral("1");
        QTest::newRow("trip 0, monitoring without one") << 0 << "NULL" << QStringLiteral("~");
        QTest::newRow("trip -1, monitoring without one") << -1 << "NULL" << QStringLiteral("~");
        QTest::newRow("trip 0, no monitoring") << 0 << "" << QStringLiteral("~");
    }
    // Calls the history writer directly, without a checkpoint, so the trip can be passed in.
    // Example: trip 0 with 55 on the monitoring stores 55, while trip 1 with the same monitoring
    // stores 1 and ignores the 55.
    void historyTripAtItsLimit() {
        QFETCH(int, cdViag);
        QFETCH(QString, daMonitoracao);
        QFETCH(QString, gravada);
        AuditDatabase base;
        // Three states are packed into one text: empty leaves the table without a row, "NULL"
        // inserts a monitoring without a trip, and "55" inserts one with that trip. The first two
        // must both end as NULL in the history row.
        if (!daMonitoracao.isEmpty())
            base.exec(QStringLiteral("INSERT INTO MONITORACAO (cdMonit, cdViag) VALUES (7, %1)")
                          .arg(daMonitoracao));
        lib::GravaHistoricoViagV2(7, 12, cdViag, quando_, 4, QStringLiteral("Linha"));
        KDV_COMPARE_ROWS(test::rows::MonitHist, test::readRows(base, test::rows::MonitHist),
                         QStringList{QStringLiteral("7|2026-12-14 09:30:15.000|4|Linha|%1|"
                                                    "agora|agora|12")
                                         .arg(gravada)});
    }

    // The two writes of GravaHistoricoViag are independent: losing the checkpoint must not cost
    // the history line. The call returns nothing, so the failure is visible only in LogIntegracao,
    // and an exception leaving it would fail this test.
    void failedCheckpointIsLoggedAndTheHistoryStillWritten() {
        AuditDatabase base;
        base.exec(QStringLiteral("DROP TABLE MONITCHECKPOINT"));
        lib::GravaHistoricoViag(7, 12, quando_, 4, 5, 0, QStringLiteral("Texto"));
        QCOMPARE(base.value(QStringLiteral("SELECT DSHIST FROM MONITHIST")).toString(),
                 QStringLiteral("Texto"));
        // value(0) gives an empty list when the log has no row, so a missing entry fails the
        // comparisons below instead of reading past the end.
        const QVariantList log =
            base.rows(QStringLiteral("SELECT dsRotina, dsAcao, dsExcecao FROM LogIntegracao"))
                .value(0);
        QCOMPARE(log.value(0).toString(), QStringLiteral("GravaHistoricoViag"));
        QCOMPARE(log.value(1).toString(),
                 QStringLiteral("Entrar em contato com o desenvolvimento informando o CdLog."));
        const QString excecao = log.value(2).toString();
        // Only the start and the end of the text are fixed. Between them stands the database's own
        // message for the missing table, whose wording is not the writer's to decide.
        QVERIFY2(excecao.startsWith(
                     QStringLiteral("Erro ocorrido ao gravar histórico na viagem. Exceção => ")),
                 qPrintable(excecao));
        // The arguments are logged as they were passed, in the order of the call: origin 0 appears
        // as 0 and is not left out. The time is written day first, with whole seconds.
        QVERIFY2(excecao.endsWith(QStringLiteral(
                     ". Parametros: pnumCdMonit => 7 pnumOp => 12 pdtEvento => 14/12/2026 "
                     "09:30:15 pnumPonto => 4 pnumCid => 5 pflOrigem => 0 pstrHist => Texto")),
                 qPrintable(excecao));
    }

    // Turning the block off clears both the flag and its time to NULL; it does not store 0. Note
    // the argument order, which differs from the setters in kSetters: here the time comes before
    // the on/off flag, and the last flag asks for the note.
    void blockAsTheMailWindowsKeepIt() {
        AuditDatabase base;
        base.exec(QStringLiteral("INSERT INTO MONITORACAO (cdMonit) VALUES (7)"));
        QVERIFY(lib::AjustaBloqueioVeiculo(7, 12, quando_, true, true));
        QVariantList m =
            base.rows(QStringLiteral("SELECT FLBLOQUEADO, dtbloqueio FROM MONITORACAO")).value(0);
        QCOMPARE(m.value(0).toInt(), 1);
        QCOMPARE(m.value(1).toDateTime(), quando_);
        // The last argument is false, so this change writes no note. That is why the checkpoint
        // list below still holds just the line of the first call, although the state has changed
        // twice.
        QVERIFY(lib::AjustaBloqueioVeiculo(7, 12, quando_, false, false));
        m = base.rows(QStringLiteral("SELECT FLBLOQUEADO, dtbloqueio FROM MONITORACAO")).value(0);
        QVERIFY(m.value(0).isNull() && m.value(1).isNull());
        QCOMPARE(
            base.rows(QStringLiteral("SELECT dsDesc FROM MONITCHECKPOINT")),
            (QList<QVariantList>{{QStringLiteral("Veículo Bloqueado as 14/12/2026 09:30:15")}}));
    }

    // The checkpoints written through ExecuteSQL: upper-cased, by the session's operator.
    void sessionCheckpoints_data() {
        QTest::addColumn<bool>("reenvio");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("msDepois");
        // Upper-casing reaches only the letters a to z, so the accented first letter of "úLTIMO"
        // stays small in the stored text. The command name passed as "Bloqueio" is put in brackets
        // and upper-cased with the rest.
        QTest::newRow("resend") << true
                                << "COMANDO [BLOQUEIO] ENVIADO COM MENOS DE 10 MINUTOS DO SEU "
                                   "úLTIMO ENVIO."
                                << 0;
        QTest::newRow("monitoring note") << false << "NOTA DA AçãO" << 86;
    }
    // Both writers take just a monitoring and a text. Operator, times, origin 0 and the missing
    // point and city must be supplied by the writers themselves, so those columns are checked one
    // by one.
    void sessionCheckpoints() {
        QFETCH(bool, reenvio);
        QFETCH(QString, texto);
        QFETCH(int, msDepois);
        AuditDatabase base;
        test::ScriptedMessages caixas;
        if (reenvio)
            lib::GravaCheckPointReenvio(7, QStringLiteral("Bloqueio"));
        else
            lib::GravaCheckPointMonit(7, QStringLiteral("Nota da ação"));
        const QVariantList cp =
            base
                .rows(QStringLiteral(
                    "SELECT CdOp, dsDesc, cdPonto, CdCid, flOrigem, dtCheckPoint, dtIncl FROM "
                    "MONITCHECKPOINT"))
                .value(0);
        QCOMPARE(cp.value(0).toInt(), 31);
        QCOMPARE(cp.value(1).toString(), texto);
        QVERIFY(cp.value(2).isNull() && cp.value(3).isNull());
        QCOMPARE(cp.value(4).toInt(), 0);
        // The difference is dtCheckPoint minus dtIncl, so a positive number means the checkpoint's
        // time lies after the inclusion time. With 86 expected, 81 to 91 milliseconds pass; with 0
        // expected, -5 to 5 pass. The margin absorbs rounding in the stored times.
        const qint64 ms = cp.value(6).toDateTime().msecsTo(cp.value(5).toDateTime());
        QVERIFY2(qAbs(ms - msDepois) <= 5, qPrintable(QString::number(ms)));
        QVERIFY(caixas.shown().isEmpty());
    }

    // One call mixes present and absent arguments to show that the rule for "none" is not the same
    // for all of them: trip 0, target 0 and driver -1 become NULL, while non-conformity 0 is a
    // real value and stays 0.
    void eventNullsAndLengths() {
        AuditDatabase base;
        // The error text starts with a leftover value on purpose. If it began empty, a writer that
        // never touched it would also pass; this way success must clear it.
        QString erro = QStringLiteral("x");
        QVERIFY(lib::GravaMonitEvento(7, 0, 4, 0, -1, QDateTime(), erro, QString(200, 'd'), 1, 0,
                                      31, QDateTime(), -1, 2));
        QVERIFY(erro.isEmpty());
        const QVariantList e =
            base.rows(QStringLiteral("SELECT cdViag, cdNConf, cdMsg, dtEvt, dtPos, LEN(dsDados), "
                                     "cdtpalvo, cdalvo, cdMot1, "
                                     "cdMot2 FROM MonitEvento"))
                .value(0);
        QVERIFY(e.value(0).isNull());
        QCOMPARE(e.value(1).toInt(), 0);  // only -1 means none
        QVERIFY(e.value(2).isNull());
        // A missing event time is replaced, but a missing position time is not: dtEvt gets a value
        // and dtPos stays NULL. The two must not be treated alike.
        QVERIFY(!e.value(3).isNull());  // the server time
        QVERIFY(e.value(4).isNull());
        // The text passed in has 200 letters and 149 are stored. Longer data is cut and the call
        // still answers true with no error text, so a caller is not told about the loss.
        QCOMPARE(e.value(5).toInt(), 149);
        QCOMPARE(e.value(6).toInt(), 1);
        QVERIFY(e.value(7).isNull() && e.value(8).isNull());
        QCOMPARE(e.value(9).toInt(), 2);
    }

    // Each optional argument of an event alone at its limit and one step either side, the whole
    // row read back: trip, target type, target and drivers are none below 1, the non-conformity
    // and the message only at -1.
    void eventArgumentsAtTheirLimits_data() {
        QTest::addColumn<int>("argumento");
        QTest::addColumn<int>("valor");
        QTest::addColumn<QString>("gravado");
        // soMenosUm selects the rule for an argument: true means that -1 alone stands for none,
        // false means that everything below 1 does. The number beside the name is the argument's
        // position in the list that eventArgumentsAtTheirLimits fills.
        const struct {
            const char* nome;
            int argumento;
            bool soMenosUm;
        } argumentos[] = {{"cdViag", 0, false},   {"cdNConf", 1, true}, {"cdMsg", 2, true},
                          {"cdtpalvo", 3, false}, {"cdalvo", 4, false}, {"cdMot1", 5, false},
                          {"cdMot2", 6, false}};
        for (const auto& a : argumentos) {
            const auto linha = [&a](int valor, const char* gravado) {
                QTest::addRow("%s %d", a.nome, valor) << a.argumento << valor << gravado;
            };
            // The three values sit around the limit of the rule. Under the -1 rule even -2 is
            // stored as given, so a test for "below 0" in the writer would fail on that row. Under
            // the other rule 0 becomes NULL and 1 is the first value kept.
            if (a.soMenosUm) {
                linha(-2, "-2");
                linha(-1, "~");
                linha(0, "0");
            } else {
                linha(0, "~");
                linha(1, "1");
                linha(2, "2");
            }
        }
    }
    // Starts from a call in which every optional argument is present, then replaces a single one,
    // so a wrong column in the result can be blamed on that argument. The numbers differ from each
    // other, which makes two swapped columns visible.
    void eventArgumentsAtTheirLimits() {
        QFETCH(int, argumento);
        QFETCH(int, valor);
        QFETCH(QString, gravado);
        // trip, non-conformity, message, target type, target, driver 1, driver 2
        QList<int> a{9, 5, 6, 12, 13, 18, 20};
        a[argumento] = valor;
        // The position lies 45 seconds after the event time quando_. With equal times, a writer
        // that exchanged the two columns would go unnoticed.
        const QDateTime posicao(QDate(2026, 12, 14), QTime(9, 31, 0));
        AuditDatabase base;
        QString erro;
        QVERIFY(lib::GravaMonitEvento(7, a[0], 4, a[1], a[2], posicao, erro,
                                      QStringLiteral("Dados"), a[3], a[4], 31, quando_, a[5],
                                      a[6]));
        QVERIFY(erro.isEmpty());
        QStringList esperado{QStringLiteral("7"),
                             QStringLiteral("4"),
                             QStringLiteral("9"),
                             QStringLiteral("5"),
                             QStringLiteral("6"),
                             QStringLiteral("2026-12-14 09:30:15.000"),
                             QStringLiteral("2026-12-14 09:31:00.000"),
                             QStringLiteral("Dados"),
                             QStringLiteral("31"),
                             QStringLiteral("12"),
                             QStringLiteral("13"),
                             QStringLiteral("18"),
                             QStringLiteral("20")};
        // The row's columns of the seven arguments, in the order of the list above.
        constexpr int kColuna[] = {2, 3, 4, 9, 10, 11, 12};
        // Maps the argument to its place in the stored row. Example: argument 3, the target type,
        // maps to column 9, so for value 0 the expected "12" there becomes "~" and the other
        // twelve columns keep their texts.
        esperado[kColuna[argumento]] = gravado;
        KDV_COMPARE_ROWS(test::rows::MonitEvento, test::readRows(base, test::rows::MonitEvento),
                         QStringList{esperado.join(QLatin1Char('|'))});
    }

    // Each setter: the stored flag and time column, and the note written.
    void stateSetters_data() {
        // leitura is the select list used to read the result: the flag first, then the time
        // column. For setters without a time column the second item is the literal NULL, which
        // keeps two columns in the row and makes the time check expect nothing.
        QTest::addColumn<int>("setter");
        QTest::addColumn<bool>("ligado");
        QTest::addColumn<QString>("suporte");
        QTest::addColumn<QString>("leitura");
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<bool>("dataPreenchida");
        QTest::addColumn<QString>("nota");
        QTest::newRow("block on, confirmed")
            << 0 << true << "1"
            << "FLBLOQUEADO, dtbloqueio" << QVariant(2) << true << "Veículo Bloqueado as ";
        // Off without confirmation is stored as NULL, while off with confirmation, as in the trunk
        // row below, is stored as 0. The two differ in the table, so code reading these flags has
        // to tell NULL from 0.
        QTest::newRow("block off")
            << 0 << false << "0"
            << "FLBLOQUEADO, dtbloqueio" << QVariant() << false << "Veículo Desbloqueado as ";
        QTest::newRow("release on")
            << 1 << true << "0"
            << "flProibeDesEngate, NULL" << QVariant(1) << false << "Proibido desengate as ";
        QTest::newRow("trunk off, confirmed")
            << 2 << false << "1"
            << "flTravaBau, NULL" << QVariant(0) << false << "Baú Destravado as ";
        QTest::newRow("siren on") << 3 << true << ""
                                  << "flSireneLed, dtSireneLed" << QVariant(1) << true
                                  << "Sirene Ligada as ";
        QTest::newRow("hazard off, confirmed")
            << 4 << false << "1"
            << "flAlerta, NULL" << QVariant(0) << false << "Pisca Alerta Desligado as ";
    }
    void stateSetters() {
        QFETCH(int, setter);
        QFETCH(bool, ligado);
        QFETCH(QString, suporte);
        QFETCH(QString, leitura);
        QFETCH(QVariant, valor);
        QFETCH(bool, dataPreenchida);
        QFETCH(QString, nota);
        AuditDatabase base;
        test::ScriptedMessages caixas;
        // Each flag starts at 9, a value none of the expected results uses, so a setter that wrote
        // nothing cannot pass. The block's time starts filled to prove that turning the block off
        // clears it; the siren's time starts NULL to prove that turning it on fills it.
        base.exec(
            QStringLiteral("INSERT INTO MONITORACAO (cdMonit, FLBLOQUEADO, dtBloqueio, "
                           "flProibeDesEngate, flTravaBau, flSireneLed, flAlerta) VALUES "
                           "(7, 9, GETDATE(), 9, 9, 9, 9)"));
        QVERIFY(kSetters[setter](7, 12, ligado, quando_, true, suporte));
        const QVariantList m =
            base.rows(QStringLiteral("SELECT %1 FROM MONITORACAO").arg(leitura)).value(0);
        // Null is compared before the number because a null QVariant converts to 0. Without this
        // check, NULL for "off" and 0 for "off, confirmed" would look the same.
        QCOMPARE(m.value(0).isNull(), valor.isNull());
        if (!valor.isNull())
            QCOMPARE(m.value(0).toInt(), valor.toInt());
        // Only the block is held to the operation's time here. The siren's time column has another
        // source, so for it this test checks no more than that a time was stored.
        if (leitura.endsWith(QLatin1String("dtbloqueio")) && ligado)
            QCOMPARE(m.value(1).toDateTime(), quando_);
        QCOMPARE(!m.value(1).isNull(), dataPreenchida);
        QCOMPARE(base.value(QStringLiteral("SELECT dsDesc FROM MONITCHECKPOINT")).toString(),
                 nota + QStringLiteral("14/12/2026 09:30:15"));
        QVERIFY(caixas.shown().isEmpty());
    }

    // A reply other than 0 is a refusal and is tried again, three calls in total. After the last
    // one the routine answers false and leaves a block with the monitoring as subject and the
    // reply as its text.
    void alertLevelRetriesThenLogs() {
        AuditDatabase base;
        {
            int chamadas = 0;
            // The scripted procedure holds its place until the end of this inner block. The block
            // must close before the final call, or that call would still meet the refusing script
            // instead of the registered procedure.
            const test::ScriptedProcedure procedimento(
                QStringLiteral("spAjustaNivelAlertaMonitoracao"), {QStringLiteral("cdMonit")},
                [&chamadas](db::ProcedureContext& c, QList<db::ProcParam>&) {
                    ++chamadas;
                    db::ProcResult r;
                    // The reply travels as a result set with the column flRetorno, not as a return
                    // code. Running a real SELECT gives it the shape the routine reads from the
                    // database.
                    r.resultSets = c.execute(QStringLiteral("SELECT 5 AS flRetorno")).resultSets;
                    return r;
                });
            QVERIFY(!lib::AjustaNivelAlertaMonitoracao(7));
            QCOMPARE(chamadas, 3);
            QCOMPARE(base.blockSubjects(QStringLiteral("AjustaAlerta_Korvid.log")),
                     QStringList{QStringLiteral("Monitoração:7")});
            QVERIFY(base.installation()
                        .read(QStringLiteral("AjustaAlerta_Korvid.log"))
                        .contains("ERRO : 5"));
        }
        // The registered procedure is back.
        base.exec(QStringLiteral("INSERT INTO MONITORACAO (cdMonit) VALUES (7)"));
        QVERIFY(lib::AjustaNivelAlertaMonitoracao(7));
    }

    // Follows a map window through its two calls: the first opens a usage row and answers its id,
    // the second is given that id and closes the same row. The audit and access rows are checked
    // briefly here and whole in auditAndAccessRowsWhole.
    void auditAndAccessRows() {
        AuditDatabase base;
        QVERIFY(lib::GravaLogOperacao(QStringLiteral("frmCadVeic"), QStringLiteral("NOME=ana"),
                                      QStringLiteral("NOME=null"), QStringLiteral("op"),
                                      QStringLiteral("10.0.0.1"), QStringLiteral("U"), 31));
        // The columns are read by position from SELECT *, so a change in the column order of
        // log_tarv breaks these checks even when the writer is right.
        const QVariantList a = base.rows(QStringLiteral("SELECT * FROM log_tarv")).value(0);
        QCOMPARE(a.value(0).toString(), QStringLiteral("FRMCADVEIC"));
        QCOMPARE(a.value(1).toString(), QStringLiteral("NOME=ANA"));
        QCOMPARE(a.value(3).toInt(), 31);
        QVERIFY(!a.value(4).isNull());
        QCOMPARE(a.value(5).toString(), QStringLiteral("U"));
        // The access log drops the ".exe" from the module name. The map-usage writer passes its
        // module name on unchanged, so the two logs do not hold the same text for one program.
        lib::GravaLogAcessoOp(QStringLiteral("Korvid.exe"), 31, 1);
        QCOMPARE(base.value(QStringLiteral("SELECT dsModulo FROM LogAcessoOp")).toString(),
                 QStringLiteral("Korvid"));
        const int id = lib::GravaLogUtilizacaoMapa(1, 3, -1, 31, QStringLiteral("Korvid.exe"),
                                                   QStringLiteral("frmMapa"));
        QVERIFY(id > 0);
        // The closing call sends map kind 0, operator -1 and empty texts. The row must keep what
        // the opening call stored: kind 3 was written as 2 and is still 2 afterwards, with
        // dtFechamento now filled.
        QCOMPARE(lib::GravaLogUtilizacaoMapa(0, 0, id, -1, QString(), QString()), id);
        const QVariantList u =
            base.rows(QStringLiteral("SELECT flQualMapa, dtFechamento FROM LogUtilizacaoMapa"))
                .value(0);
        QCOMPARE(u.value(0).toInt(), 2);
        QVERIFY(!u.value(1).isNull());
    }

    // What the map-usage procedure receives, "-" for NULL, in the order action, map kind,
    // operator, module, window, opening; and what the writer answers from its reply.
    void mapUsageArguments_data() {
        QTest::addColumn<int>("acao");
        QTest::addColumn<int>("mapa");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("op");
        QTest::addColumn<QString>("modulo");
        QTest::addColumn<QString>("tela");
        QTest::addColumn<QString>("recebido");
        // Operator 0 is passed on as 0, because only negative operators become NULL. The opening
        // id -1 is sent as NULL, since a map being shown has no earlier row to refer to.
        QTest::newRow("shown, operator 0") << 1 << 1 << -1 << 0 << "Korvid.exe"
                                           << "frmMapa"
                                           << "A 1 0 Korvid.exe frmMapa -";
        // Action 0 is sent as "F". Map kind 0 and empty texts turn into NULL, but opening id 0 is
        // kept as 0, so the id's limit lies below 0 and not below 1.
        QTest::newRow("hidden, opening 0") << 0 << 0 << 0 << -1 << ""
                                           << ""
                                           << "F - - - - 0";
        // Anything but action 1 counts as "F", here action 2, and map kind 3 is sent as 2. The
        // last row shows the same for kind -1: what is neither 0 nor 1 goes out as 2.
        QTest::newRow("other action and kind") << 2 << 3 << 5 << 31 << "K.exe"
                                               << "w"
                                               << "F 2 31 K.exe w 5";
        QTest::newRow("kind below 0, opening -2") << 1 << -1 << -2 << -2 << ""
                                                  << "frm"
                                                  << "A 2 - - frm -";
    }
    // Replaces the logging procedure to see the exact parameters, then calls the writer twice:
    // once with a reply of 77 and once with no result set. The answer must come from the reply,
    // not from the id passed in.
    void mapUsageArguments() {
        QFETCH(int, acao);
        QFETCH(int, mapa);
        QFETCH(int, id);
        QFETCH(int, op);
        QFETCH(QString, modulo);
        QFETCH(QString, tela);
        QFETCH(QString, recebido);
        AuditDatabase base;
        QStringList feitas;
        bool responde = true;
        test::ScriptedProcedure log(
            QStringLiteral("MapsSPGerarLogUtilizacao"),
            {QStringLiteral("acao"), QStringLiteral("qualMapa"), QStringLiteral("cdOp"),
             QStringLiteral("modulo"), QStringLiteral("tela"), QStringLiteral("idAbertura")},
            [&](db::ProcedureContext&, QList<db::ProcParam>& ps) {
                QStringList linha;
                // Parameters are fetched by name, so the text compared has a fixed order whatever
                // order the writer bound them in. NULL is shown as "-" to keep it apart from an
                // empty text.
                for (const char* n : {"acao", "qualMapa", "cdOp", "modulo", "tela", "idAbertura"}) {
                    const QVariant v = db::procParam(ps, QString::fromLatin1(n));
                    linha << (v.isNull() ? QStringLiteral("-") : v.toString());
                }
                feitas << linha.join(u' ');
                db::ProcResult r;
                if (responde) {
                    db::ResultSet rs;
                    rs.columns.append(db::Column{QStringLiteral("id"), {}, QMetaType::Int});
                    rs.rows.append(QVariantList{77});
                    r.resultSets << rs;
                }
                return r;
            });
        QCOMPARE(lib::GravaLogUtilizacaoMapa(acao, mapa, id, op, modulo, tela), 77);
        // Compared before the second call, since the script appends a line for every call and the
        // list would then hold two.
        QCOMPARE(feitas, QStringList{recebido});
        responde = false;  // a reply without a row answers 0
        QCOMPARE(lib::GravaLogUtilizacaoMapa(acao, mapa, id, op, modulo, tela), 0);
    }

    // A checkpoint's point and city are written from 1 up and are none at 0 or less, each on
    // its own; the whole checkpoint row read back.
    void checkpointPointAndCityAtTheirLimit_data() {
        QTest::addColumn<int>("ponto");
        QTest::addColumn<int>("cidade");
        QTest::addColumn<QString>("gravados");
        // Point and city get different numbers, 1 with 2 and then 2 with 1, so that exchanged
        // columns show. In the rows below one of them is absent at a time, which proves that a
        // missing point does not blank the city, nor the reverse.
        QTest::newRow("point 1, city 2") << 1 << 2 << "1|2";
        QTest::newRow("point 2, city 1") << 2 << 1 << "2|1";
        QTest::newRow("point 0, city 1") << 0 << 1 << "~|1";
        QTest::newRow("point 1, city 0") << 1 << 0 << "1|~";
        QTest::newRow("point -1, city 2") << -1 << 2 << "~|2";
        QTest::newRow("point 2, city -1") << 2 << -1 << "2|~";
    }
    void checkpointPointAndCityAtTheirLimit() {
        QFETCH(int, ponto);
        QFETCH(int, cidade);
        QFETCH(QString, gravados);
        AuditDatabase base;
        base.exec(QStringLiteral("INSERT INTO MONITORACAO (cdMonit, cdViag) VALUES (7, 55)"));
        lib::GravaHistoricoViag(7, 12, quando_, ponto, cidade, 3, QStringLiteral("Nota"));
        KDV_COMPARE_ROWS(test::rows::MonitCheckPoint,
                         test::readRows(base, test::rows::MonitCheckPoint),
                         QStringList{QStringLiteral("7|12|%1|2026-12-14 09:30:15.000|Nota|3|"
                                                    "agora|agora")
                                         .arg(gravados)});
    }

    // Every setter in its four cases (on or off, confirmed by support or not): its flag and time
    // column read back with the other flags untouched, and the note: the whole checkpoint
    // written with the operation's time, or none when no note is asked for.
    void everySetterEveryCase_data() {
        QTest::addColumn<int>("setter");
        QTest::addColumn<bool>("ligado");
        QTest::addColumn<QString>("suporte");
        QTest::addColumn<bool>("comNota");
        QTest::addColumn<QString>("gravado");  // all the monitoring's flags and time columns
        QTest::addColumn<QString>("nota");
        // FLBLOQUEADO, dtbloqueio, flProibeDesEngate, flTravaBau, flSireneLed, dtSireneLed,
        // flAlerta as they were, and the columns each setter writes.
        const QStringList antes{"9", "2020-01-01T00:00:00.000", "9", "9",
                                "9", "2020-01-01T00:00:00.000", "9"};
        // coluna is the flag's index in antes, and a time column, where there is one, is the next
        // index. The two expected times differ on purpose: the block stores the time of the
        // operation, 09:30:15, while the siren stores the clock's 11:00.
        const struct {
            const char* nome;
            const char* ligado;
            const char* desligado;
            int coluna;
            const char* dataLigado;  // the time column when on, nullptr when there is none
        } setters[] = {
            {"block", "Veículo Bloqueado as ", "Veículo Desbloqueado as ", 0,
             "2026-12-14T09:30:15.000"},
            {"release", "Proibido desengate as ", "Permitido desengate as ", 2, nullptr},
            {"trunk", "Baú Travado as ", "Baú Destravado as ", 3, nullptr},
            {"siren", "Sirene Ligada as ", "Sirene Desligada as ", 4, "2026-12-14T11:00:00.000"},
            {"hazard", "Pisca Alerta Ligado as ", "Pisca Alerta Desligado as ", 6, nullptr},
        };
        int i = 0;
        for (const auto& s : setters) {
            const auto linha = [&](bool ligado, const char* suporte, const char* flag,
                                   bool comNota) {
                // Each expectation starts as a copy of the seeded row and changes only the
                // setter's own columns, so a setter that touches a neighbouring flag fails.
                QStringList depois = antes;
                depois[s.coluna] = QString::fromLatin1(flag);
                // Without this check, a setter that has no time column would overwrite the next
                // flag in the expectation: for the release at index 2, index 3 is the trunk's
                // flag.
                if (s.dataLigado)
                    depois[s.coluna + 1] =
                        ligado ? QString::fromLatin1(s.dataLigado) : QStringLiteral("~");
                QTest::addRow("%s %s, flag '%s'%s", s.nome, ligado ? "on" : "off", suporte,
                              comNota ? "" : ", no note")
                    << i << ligado << QString::fromLatin1(suporte) << comNota
                    << depois.join(QLatin1Char('|'))
                    << QString::fromUtf8(ligado ? s.ligado : s.desligado);
            };
            // Only the support text "1" confirms: on gives 2 when confirmed and 1 otherwise, off
            // gives 0 when confirmed and NULL otherwise. The empty text and "2" are there to show
            // that they count as not confirmed. Six rows for each of the five setters make 30
            // runs.
            linha(true, "1", "2", true);
            linha(true, "0", "1", true);
            linha(true, "", "1", false);
            linha(false, "1", "0", true);
            linha(false, "0", "~", false);
            linha(false, "2", "~", true);
            ++i;
        }
    }
    void everySetterEveryCase() {
        QFETCH(int, setter);
        QFETCH(bool, ligado);
        QFETCH(QString, suporte);
        QFETCH(bool, comNota);
        QFETCH(QString, gravado);
        QFETCH(QString, nota);
        AuditDatabase base;
        test::ScriptedMessages caixas;
        // Stops the clock at 11:00, the time expected in the siren's column. The object is not
        // used again but has to live until the setter has run.
        kdv::base::ManualClock relogio(QDateTime(QDate(2026, 12, 14), QTime(11, 0)));
        // Monitoring 8 is an identical neighbour that must come out unchanged. It catches an
        // update that lacks its condition on cdMonit, which a table with a single row would hide.
        base.exec(QStringLiteral(
            "INSERT INTO MONITORACAO (cdMonit, cdViag, FLBLOQUEADO, dtBloqueio, "
            "flProibeDesEngate, flTravaBau, flSireneLed, dtSireneLed, flAlerta) VALUES (7, 55, 9, "
            "'2020-01-01', 9, 9, 9, '2020-01-01', 9), (8, 56, 9, '2020-01-01', 9, 9, 9, "
            "'2020-01-01', 9)"));
        // The operation's time carries milliseconds: the block's time column keeps whole seconds.
        const QDateTime operacao = quando_.addMSecs(400);
        QVERIFY(kSetters[setter](7, 12, ligado, operacao, comNota, suporte));
        const QString todas = QStringLiteral(
            "SELECT FLBLOQUEADO, dtbloqueio, flProibeDesEngate, flTravaBau, flSireneLed, "
            "dtSireneLed, flAlerta FROM MONITORACAO WHERE cdMonit = %1");
        QCOMPARE(base.rowTexts(todas.arg(7)), QStringList{gravado});
        QCOMPARE(base.rowTexts(todas.arg(8)),
                 QStringList{QStringLiteral("9|2020-01-01T00:00:00.000|9|9|9|"
                                            "2020-01-01T00:00:00.000|9")});
        // The operation's time is stored two ways in one checkpoint: the time column keeps the 400
        // milliseconds, the note's text shows whole seconds. The origin written is 0.
        const QStringList notas =
            comNota ? QStringList{QStringLiteral("7|12|~|~|2026-12-14 09:30:15.400|") + nota +
                                  QStringLiteral("14/12/2026 09:30:15|0|agora|agora")}
                    : QStringList{};
        KDV_COMPARE_ROWS(test::rows::MonitCheckPoint,
                         test::readRows(base, test::rows::MonitCheckPoint), notas);
        // A setter's note also leaves a history line, so one request gives a row in both tables,
        // and with no note asked for both stay empty.
        QCOMPARE(base.value(QStringLiteral("SELECT COUNT(*) FROM MONITHIST")).toInt(),
                 comNota ? 1 : 0);
        QVERIFY(caixas.shown().isEmpty());
    }

    // A setter whose update fails: through the execute helper the error is logged (and shown for
    // the hazard lights turned on) and no note is written; run directly it reaches the caller.
    void setterFailures_data() {
        QTest::addColumn<int>("setter");  // 5: the block as the mail windows keep it
        QTest::addColumn<bool>("ligado");
        QTest::addColumn<int>("efeito");  // 0 logged only, 1 logged and shown, 2 raised
        const char* nomes[] = {"block", "release", "trunk", "siren", "hazard", "mail block"};
        // Indexed by setter and then by state, off before on. The siren raises in both states, but
        // the hazard lights differ: turning them off raises, turning them on logs and shows. A
        // caller therefore needs to expect an exception from some setters and a false answer from
        // others.
        const int efeitos[][2] = {{0, 0}, {0, 0}, {0, 0}, {2, 2}, {2, 1}, {0, 0}};  // off, on
        for (int s = 0; s < 6; ++s)
            for (bool ligado : {false, true})
                QTest::addRow("%s %s", nomes[s], ligado ? "on" : "off")
                    << s << ligado << efeitos[s][ligado ? 1 : 0];
    }
    void setterFailures() {
        QFETCH(int, setter);
        QFETCH(bool, ligado);
        QFETCH(int, efeito);
        AuditDatabase base;
        test::ScriptedMessages caixas;
        // The message of the hazard lights gets its default answer, so the test does not depend on
        // a scripted reply for it.
        caixas.answerAllWithDefault(true);
        base.exec(QStringLiteral("DROP TABLE MONITORACAO"));
        bool escapou = false;
        // Starts as true so that the check further down proves the call itself answered false.
        // When an exception leaves the call this value means nothing and is not checked.
        bool resposta = true;
        try {
            // Number 5 is past the end of kSetters, so it has to be routed to
            // AjustaBloqueioVeiculo before the array is indexed. That function also takes its time
            // and flag in a different order.
            resposta = setter < 5
                           ? kSetters[setter](7, 12, ligado, quando_, true, QStringLiteral("1"))
                           : lib::AjustaBloqueioVeiculo(7, 12, quando_, ligado, true);
        } catch (const std::exception&) {
            escapou = true;
        }
        QCOMPARE(escapou, efeito == 2);
        if (!escapou)
            QVERIFY(!resposta);
        // A raised error leaves no block in this log: it bypassed the helper that writes it, so
        // recording the failure falls to the caller.
        QCOMPARE(base.blockSubjects(QStringLiteral("ExecuteSQL_Korvid.log")).size(),
                 efeito == 2 ? 0 : 1);
        QCOMPARE(caixas.shown().size(), efeito == 1 ? 1 : 0);
        if (efeito == 1)
            QCOMPARE(caixas.shown().first().caption,
                     QStringLiteral("Informação do Banco de Dados"));
        // A note was requested in every row, yet none may exist: a checkpoint saying "blocked"
        // after a failed update would record a state the monitoring never had.
        QCOMPARE(base.value(QStringLiteral("SELECT COUNT(*) FROM MONITCHECKPOINT")).toInt(), 0);
        QVERIFY(base.integrationRows().isEmpty());
    }

    // A history line that cannot be written leaves one integration-log row with every argument.
    void failedHistoryLineIsLogged() {
        AuditDatabase base;
        base.exec(QStringLiteral("DROP TABLE MONITHIST"));
        lib::GravaHistoricoViagV2(7, 12, 55, quando_, 4, QStringLiteral("Linha"));
        const auto linhas = base.integrationRows();
        QCOMPARE(linhas.size(), 1);
        QCOMPARE(linhas[0].rotina, QStringLiteral("GravaHistoricoViagV2"));
        QCOMPARE(linhas[0].acao,
                 QStringLiteral("Entrar em contato com o desenvolvimento informando o CdLog."));
        const QString excecao = linhas[0].excecao;
        QVERIFY2(excecao.startsWith(QStringLiteral(
                     "Erro ocorrido ao efetuar INSERT na tabela MONITHIST. Exceção: ")),
                 qPrintable(excecao));
        QVERIFY2(excecao.endsWith(QStringLiteral(
                     ". Parametros: cdmonit => 7 cdOp => 12 cdviag => 55 flTipoHist => 4 dtHist "
                     "=> 14/12/2026 09:30:15 dsHist => Linha")),
                 qPrintable(excecao));
    }

    // A checkpoint that cannot be written: the monitoring note's error is logged and shown, the
    // resend note's only logged; neither reaches the caller.
    void failedSessionCheckpoints_data() {
        QTest::addColumn<bool>("reenvio");
        QTest::newRow("monitoring note: logged and shown") << false;
        QTest::newRow("resend note: logged only") << true;
    }
    // Both notes go through the same logging helper and leave one block each; they differ only in
    // whether the user sees a box. Neither call is guarded here, so an exception from one would
    // fail the test.
    void failedSessionCheckpoints() {
        QFETCH(bool, reenvio);
        AuditDatabase base;
        test::ScriptedMessages caixas;
        caixas.answerAllWithDefault(true);
        base.exec(QStringLiteral("DROP TABLE MONITCHECKPOINT"));
        if (reenvio)
            lib::GravaCheckPointReenvio(7, QStringLiteral("Bloqueio"));
        else
            lib::GravaCheckPointMonit(7, QStringLiteral("Nota"));
        QCOMPARE(base.blockSubjects(QStringLiteral("ExecuteSQL_Korvid.log")).size(), 1);
        QCOMPARE(caixas.shown().size(), reenvio ? 0 : 1);
        if (!reenvio)
            QCOMPARE(caixas.shown().first().caption,
                     QStringLiteral("Informação do Banco de Dados"));
    }

    // An event that cannot be written answers False with its error text and leaves one
    // integration-log row.
    void eventFailureRecorded() {
        AuditDatabase base;
        base.exec(QStringLiteral("DROP TABLE MonitEvento"));
        QString erro;
        QVERIFY(!lib::GravaMonitEvento(7, 9, 4, 5, 6, quando_, erro, QStringLiteral("Dados"), 12,
                                       13, 31, quando_.addSecs(60), 18, 20));
        const QString inicio = QStringLiteral("Erro ao gravar evento 4, Monit=7,Viagem=9,cdMsg=6");
        QVERIFY2(erro.startsWith(inicio), qPrintable(erro));
        // The error's own message follows with no separator.
        const QString mensagem = erro.mid(inicio.size());
        QVERIFY(!mensagem.isEmpty() && !mensagem.startsWith(QLatin1Char(' ')));
        const auto linhas = base.integrationRows();
        QCOMPARE(linhas.size(), 1);
        QCOMPARE(linhas[0].rotina, QStringLiteral("GravaMonitEvento"));
        QCOMPARE(linhas[0].acao,
                 QStringLiteral("Entrar em contato com o desenvolvimento informando o CdLog."));
        // The position time and the event time are passed 60 seconds apart, so the list must show
        // 09:30:15 for pdtPos and 09:31:15 for pdtEvt. An exchange of the two would be seen.
        QCOMPARE(linhas[0].excecao,
                 QStringLiteral("Erro ocorrido ao gravar MonitEvento. Exceção => ") + mensagem +
                     QStringLiteral(
                         ". Parametros: pnumCdMonit => 7 pnumCdViag => 9 pnumCdEvento => 4 "
                         "pnumNConf => 5 pnumCdMsg => 6 pdtPos => 14/12/2026 09:30:15 pdsDados "
                         "=> Dados pcdTpAlvo => 12 pcdAlvo => 13 pcdOp => 31 pdtEvt => "
                         "14/12/2026 09:31:15 pcdMot1 => 18 pcdMot2 => 20"));
    }

    // Tries that fail leave one integration-log row each; a try answering 0 ends the tries.
    void alertLevelTries_data() {
        QTest::addColumn<QStringList>("respostas");  // per try: a number, or "erro"
        QTest::addColumn<bool>("resultado");
        QTest::addColumn<int>("chamadas");
        QTest::addColumn<int>("linhas");     // integration rows of failed tries
        QTest::addColumn<bool>("geral");     // and the row of the routine's own failure
        QTest::addColumn<QString>("bloco");  // message of the alert-level block, empty for none
        // The first 0 ends the tries: "1, then 0" makes two calls and answers true. Refusals that
        // are followed by a success leave neither a log row nor a block, so a passing refusal goes
        // unrecorded.
        QTest::newRow("0 at once") << QStringList{"0"} << true << 1 << 0 << false << "";
        QTest::newRow("1, then 0") << QStringList{"1", "0"} << true << 2 << 0 << false << "";
        QTest::newRow("-1 twice, then 0")
            << QStringList{"-1", "-1", "0"} << true << 3 << 0 << false << "";
        QTest::newRow("-1 three times")
            << QStringList{"-1", "-1", "-1"} << false << 3 << 0 << false << "ERRO : -1";
        QTest::newRow("a failure, then 0")
            << QStringList{"erro", "0"} << true << 2 << 1 << false << "";
        // The last try decides how the failure is reported. Ending in 7 gives the block "ERRO : 7"
        // plus two rows for the failed tries. The next row, ending in a failure, gives no block
        // but a third integration row from the routine itself, and the earlier 7 is not reported.
        QTest::newRow("two failures, then 7")
            << QStringList{"erro", "erro", "7"} << false << 3 << 2 << false << "ERRO : 7";
        QTest::newRow("7, then two failures")
            << QStringList{"7", "erro", "erro"} << false << 3 << 2 << true << "";
    }
    void alertLevelTries() {
        QFETCH(QStringList, respostas);
        QFETCH(bool, resultado);
        QFETCH(int, chamadas);
        QFETCH(int, linhas);
        QFETCH(bool, geral);
        QFETCH(QString, bloco);
        AuditDatabase base;
        test::ScriptedMessages caixas;
        int feitas = 0;
        {
            const test::ScriptedProcedure procedimento(
                QStringLiteral("spAjustaNivelAlertaMonitoracao"), {QStringLiteral("cdMonit")},
                [&](db::ProcedureContext& c, QList<db::ProcParam>&) {
                    // The increment counts the calls as it picks the reply. A call beyond the
                    // script gets "0", which ends the tries, and the surplus then shows in the
                    // count compared below.
                    const QString r = respostas.value(feitas++, QStringLiteral("0"));
                    if (r == QLatin1String("erro"))
                        throw db::EngineError(QStringLiteral("Timeout expired"));
                    // A thrown engine error plays the part of a procedure that fails outright, as
                    // opposed to one that replies with a number. The routine must catch it, since
                    // nothing here does.
                    db::ProcResult p;
                    p.resultSets =
                        c.execute(QStringLiteral("SELECT %1 AS flRetorno").arg(r)).resultSets;
                    return p;
                });
            QCOMPARE(lib::AjustaNivelAlertaMonitoracao(8), resultado);
        }
        QCOMPARE(feitas, chamadas);
        const auto rows = base.integrationRows();
        QCOMPARE(rows.size(), linhas + (geral ? 1 : 0));
        // The rows of the failed tries come first and ask for the integration team; the routine's
        // own row, when expected, is the last and asks for development. The checks depend on this
        // order.
        for (int i = 0; i < linhas; ++i) {
            QCOMPARE(rows[i].rotina, QStringLiteral("AjustaNivelAlertaMonitoracao"));
            QCOMPARE(rows[i].acao, QStringLiteral("Entrar em contato com a equipe de integração"));
            QVERIFY2(rows[i].excecao.startsWith(QStringLiteral(
                         "Erro ocorrido ao executar spAjustaNivelAlertaMonitoracao. Exceção: ")),
                     qPrintable(rows[i].excecao));
            QVERIFY(rows[i].excecao.endsWith(QStringLiteral(". Parametros: pnumcdMonit => 8")));
        }
        if (geral) {
            QCOMPARE(rows.last().rotina, QStringLiteral("AjustaNivelAlertaMonitoracao"));
            QCOMPARE(rows.last().acao,
                     QStringLiteral("Entrar em contato com o desenvolvimento informando o CdLog."));
            QVERIFY2(rows.last().excecao.startsWith(
                         QStringLiteral("Erro ocorrido ao executar a rotina "
                                        "AjustaNivelAlertaMonitoracao. Exceção => ")),
                     qPrintable(rows.last().excecao));
            QVERIFY(rows.last().excecao.endsWith(QStringLiteral(". Parametros: pnumCdMonit => 8")));
        }
        const auto blocos = base.blocks(QStringLiteral("AjustaAlerta_Korvid.log"));
        if (bloco.isEmpty()) {
            QVERIFY(blocos.isEmpty());
        } else {
            QCOMPARE(blocos.size(), 1);
            QCOMPARE(blocos[0].first, QStringLiteral("Monitoração:8"));
            QCOMPARE(blocos[0].second, bloco);
        }
        QVERIFY(caixas.shown().isEmpty());
    }

    // The audit row's eight values in the table's order, texts upper-cased a to z only; the
    // access row with each kind of access.
    void auditAndAccessRowsWhole() {
        AuditDatabase base;
        kdv::base::ManualClock relogio(QDateTime(QDate(2026, 12, 14), QTime(11, 0)));
        QVERIFY(lib::GravaLogOperacao(QStringLiteral("frmCadVeic"), QStringLiteral("NOME=ação"),
                                      QStringLiteral("CPF=null"), QStringLiteral("joão"),
                                      QStringLiteral("10.0.0.1"), QStringLiteral("d"), 31));
        QCOMPARE(base.rowTexts(QStringLiteral("SELECT * FROM log_tarv")),
                 QStringList{QStringLiteral("FRMCADVEIC|NOME=AçãO|CPF=NULL|31|"
                                            "2026-12-14T11:00:00.000|D|10.0.0.1|JOãO")});
        // Taken a second early, and compared with a second to spare at the other end, so that
        // rounding of the stored time cannot fail the test. The range lies around the real
        // present, which shows that the stopped clock does not reach the access rows.
        const QDateTime antes = QDateTime::currentDateTime().addSecs(-1);
        lib::GravaLogAcessoOp(QStringLiteral("Korvid.exe"), 31, 0);
        lib::GravaLogAcessoOp(QStringLiteral("Outro.exe"), 32, 1);
        QCOMPARE(base.rowTexts(QStringLiteral(
                     "SELECT dsModulo, cdOp, flTipoAcesso FROM LogAcessoOp ORDER BY cdOp")),
                 (QStringList{QStringLiteral("Korvid|31|0"), QStringLiteral("Outro|32|1")}));
        // The workstation's own clock, not the server's.
        for (const QVariantList& a :
             base.rows(QStringLiteral("SELECT dtAcesso FROM LogAcessoOp"))) {
            QVERIFY(a[0].toDateTime() >= antes);
            QVERIFY(a[0].toDateTime() <= QDateTime::currentDateTime().addSecs(1));
        }
    }
};

// Supplies main for this test program. The generated .moc file has to be included after the class,
// because a Q_OBJECT class declared in a .cpp file gets its meta-object code from there.
QTEST_MAIN(TestAuditNotes)
#include "tst_audit_notes.moc"
