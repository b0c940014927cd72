/*
 * Checks the questions asked before a command is sent to a vehicle or a risk rule is changed:
 * repeated commands, permitted hours, trips bound to a rule, accessories, releases, macros,
 * logistics trips and security levels. Each test builds its own AuditDatabase, fills the tables
 * the question reads, calls one or more lib routines and compares the answer, so tests share no
 * rows. Where a limit depends on the time, a ManualClock freezes the server's time. Where the
 * routine may ask the operator, ScriptedMessages holds the answer beforehand and records the boxes
 * shown. Order matters inside a test: rows, clock and scripted answers must be in place before the
 * routine runs.
 */
#include <QtTest>

#include "core/lib/UVerificaEnvio.h"
#include "platform/base/Clock.h"
#include "platform/db/DbError.h"
#include "tests/core/AuditDatabase.h"
#include "tests/support/ScriptedDialogs.h"

using namespace kdv;
using kdv::test::AuditDatabase;
using ui::MsgButton;

// QtTest runs the private slots as tests and pairs each one with the slot of the same name ending
// in _data, which supplies its rows. The helpers fixture() and repete() sit outside the slots
// section so that they are not run as tests themselves.
class TestAuditChecks : public QObject {
    Q_OBJECT

    // Monitoring 7 of vehicle 3; trip 20 under rule 1; command 5 restricted by the rule, command 6
    // only by another rule.
    static void fixture(const AuditDatabase& base, const QString& inicio, const QString& fim) {
        // The plate, company 40, tracker number '999', level 2 and account 'C1' are what the
        // accessory and security level questions look up later. Changing them here breaks the
        // expected answers in vehicleAndTripQuestions().
        base.exec(QStringLiteral(
            "INSERT INTO VEICULO (cdVeic, nrPlaca, cdEmpRastrea, cdEnderRastr, NrNivelSeg, "
            "nrContaEmpRastr) VALUES (3, 'ABC1234', 40, '999', 2, 'C1')"));
        base.exec(QStringLiteral("INSERT INTO MONITORACAO (cdMonit, cdViag) VALUES (7, 20)"));
        // The interval is stored on a placeholder day, and the tests vary just the time of day.
        // Both times go in through a single arg() call, which fills %1 and %2 together.
        base.exec(QStringLiteral("INSERT INTO GerRiscoCli (cdGerRiscoCli, dsNomeRegra, dtRodarIni, "
                                 "dtRodarFim) VALUES (1, 'Noturna', '1900-01-01 %1', "
                                 "'1900-01-01 %2')")
                      .arg(inicio, fim));
        // The trip ties the other rows together: the permitted-hours tests pass trip 20, and from
        // it come rule 1 for the interval and monitoring 7 for the instruction in force.
        base.exec(
            QStringLiteral("INSERT INTO VIAGEM (cdViag, cdGerRiscoCli, cdMonitViag, "
                           "flSituacao) VALUES (20, 1, 7, 1)"));
        base.exec(QStringLiteral(
            "INSERT INTO CMD (CDCOMANDO, DSCMD) VALUES (5, 'BLOQUEIO'), (6, 'DESBLOQUEIO')"));
        // Command 6 has a restriction row too, but under rule 2. A lookup that matched the command
        // without the rule would wrongly restrict it for trip 20, which the rows using command 6
        // would show.
        base.exec(QStringLiteral(
            "INSERT INTO CMDREGRANPERMHORARIO (CDCOMANDO, CDGERRISCOCLI) VALUES (5, 1), (6, 2)"));
    }

private slots:
    // Minutes ago the command was queued (server's count), the routine and its limit, the answer.
    void repeats_data() {
        QTest::addColumn<int>("minutosAtras");
        QTest::addColumn<int>("rotina");
        QTest::addColumn<int>("limite");
        QTest::addColumn<bool>("esperado");
        // Routine 0 takes no limit from the caller, so the 10 in this column is unused for it. The
        // rows at 10 and 11 minutes pin the limit built into the routine itself.
        QTest::newRow("10 minutes: repeat") << 10 << 0 << 10 << true;
        QTest::newRow("11 minutes: free") << 11 << 0 << 10 << false;
        // The look-back is 0.1 day, which is 144 minutes. A row 180 minutes old is not found
        // although 180 is below the limit of 600; the next row, at 120 minutes, passes both
        // conditions.
        QTest::newRow("3 hours, past the look-back whatever the limit") << 180 << 1 << 600 << false;
        QTest::newRow("2 hours against 600: inside the look-back") << 120 << 1 << 600 << true;
        QTest::newRow("5 minutes against 5") << 5 << 1 << 5 << true;
        QTest::newRow("6 minutes against 5") << 6 << 1 << 5 << false;
        QTest::newRow("sent by the gateway 4 minutes ago") << 4 << 2 << 5 << true;
        QTest::newRow("macro 3 minutes ago") << 3 << 3 << 5 << true;
        QTest::newRow("macro 7 minutes ago") << 7 << 3 << 5 << false;
    }
    void repeats() {
        QFETCH(int, minutosAtras);
        QFETCH(int, rotina);
        QFETCH(int, limite);
        QFETCH(bool, esperado);
        AuditDatabase base;
        fixture(base, QStringLiteral("00:00:00"), QStringLiteral("00:00:00"));
        // The age is worked out by the server from its own GETDATE(), so the row and the routine
        // use the same clock. Both time columns get the same value, which lets one row serve the
        // routines that read dtComando and the one that reads dtEnvio.
        base.exec(QStringLiteral("INSERT INTO CMDVEIC (cdVeic, cdmonit, cdComando, nrMacro, "
                                 "dtComando, dtEnvio) VALUES (3, 7, 5, '12', DATEADD(MINUTE, -%1, "
                                 "GETDATE()), DATEADD(MINUTE, -%1, GETDATE()))")
                      .arg(minutosAtras));
        const bool r = repete(rotina, 7, limite);
        QCOMPARE(r, esperado);
        // The row just inserted belongs to monitoring 7. Monitoring 8 has no row at all, so the
        // answer must be false however recent the command is.
        QVERIFY(!lib::VerificaTempoComandoEnviado(8, 5));  // another monitoring
    }

    void unreadableQueueHoldsTheCommandBack() {
        AuditDatabase base;
        test::ScriptedMessages caixas;
        caixas.answerAllWithDefault(true);
        // Dropping the table makes the read itself fail, which is a different case from an empty
        // queue.
        base.exec(QStringLiteral("DROP TABLE CMDVEIC"));
        // A failed read answers true, the same as a repeat. The caller therefore holds the command
        // back when the queue cannot be checked, instead of risking a second one.
        QVERIFY(lib::VerificaTempoComandoEnviado(7, 5));
        QCOMPARE(caixas.shown().size(), 1);  // the read's error
    }

    // Rule interval, server time of day, command, instruction in force, operator's answer.
    void permittedHours_data() {
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("fim");
        QTest::addColumn<QTime>("agora");
        QTest::addColumn<int>("comando");
        QTest::addColumn<bool>("instrucao");
        QTest::addColumn<int>("resposta");  // MsgButton answered, 0 when no box is expected
        // The answer has three values in these rows: 1 when no question is asked, 2 when the
        // operator says Yes and 0 when the operator says No. Callers must not treat it as a plain
        // boolean, since 1 and 2 both allow sending.
        QTest::addColumn<int>("esperado");
        // The buttons are kept as int because the column also needs 0 for rows without a box. The
        // test turns the value back into a MsgButton before scripting it.
        const int sim = int(MsgButton::Yes), nao = int(MsgButton::No);
        // A start later than the end means the interval crosses midnight. For 22:00 to 06:00,
        // 23:30 is inside because it is past the start and 05:59 is inside because it is before
        // the end; 12:00 satisfies neither.
        QTest::newRow("night rule, 23:30 inside")
            << "22:00:00"
            << "06:00:00" << QTime(23, 30) << 5 << false << 0 << 1;
        QTest::newRow("night rule, 05:59 inside")
            << "22:00:00"
            << "06:00:00" << QTime(5, 59) << 5 << false << 0 << 1;
        QTest::newRow("night rule, 12:00 outside, No")
            << "22:00:00"
            << "06:00:00" << QTime(12, 0) << 5 << false << nao << 0;
        QTest::newRow("day rule, 07:59 outside, Yes")
            << "08:00:00"
            << "18:00:00" << QTime(7, 59) << 5 << false << sim << 2;
        QTest::newRow("day rule, 18:01 outside, No")
            << "08:00:00"
            << "18:00:00" << QTime(18, 1) << 5 << false << nao << 0;
        // Both ends belong to the interval, so 18:00:00 is still inside and no question is asked.
        // The edge rows for 08:00, 22:00 and 06:00 fix the same rule for the other ends.
        QTest::newRow("day rule, 18:00 edge inside")
            << "08:00:00"
            << "18:00:00" << QTime(18, 0) << 5 << false << 0 << 1;
        // 20:00 is outside 08:00 to 18:00, yet command 6 passes without a question because rule 1
        // has no restriction row for it.
        QTest::newRow("unrestricted command outside")
            << "08:00:00"
            << "18:00:00" << QTime(20, 0) << 6 << false << 0 << 1;
        QTest::newRow("night rule, 22:00 edge inside")
            << "22:00:00"
            << "06:00:00" << QTime(22, 0) << 5 << false << 0 << 1;
        QTest::newRow("night rule, 06:00 edge inside")
            << "22:00:00"
            << "06:00:00" << QTime(6, 0) << 5 << false << 0 << 1;
        QTest::newRow("night rule, 21:59 outside, Yes")
            << "22:00:00"
            << "06:00:00" << QTime(21, 59) << 5 << false << sim << 2;
        QTest::newRow("night rule, 06:01 outside, No")
            << "22:00:00"
            << "06:00:00" << QTime(6, 1) << 5 << false << nao << 0;
        QTest::newRow("day rule, 08:00 edge inside")
            << "08:00:00"
            << "18:00:00" << QTime(8, 0) << 5 << false << 0 << 1;
        // 07:00 lies outside 08:00 to 00:00, but an end at exactly midnight lifts the check, so
        // the answer is 1 without a box. The row for a start at midnight shows the same with 20:00
        // against 00:00 to 18:00.
        QTest::newRow("end at midnight") << "08:00:00"
                                         << "00:00:00" << QTime(7, 0) << 5 << false << 0 << 1;
        QTest::newRow("inside, instruction in force, unrestricted command")
            << "08:00:00"
            << "18:00:00" << QTime(12, 0) << 6 << true << 0 << 1;
        QTest::newRow("start at midnight") << "00:00:00"
                                           << "18:00:00" << QTime(20, 0) << 5 << false << 0 << 1;
        // 12:00 is inside the rule's 08:00 to 18:00, but it also falls in the monitoring's
        // instruction from 10:00 to 14:00. That alone brings up the question for a restricted
        // command, and No gives 0.
        QTest::newRow("inside, instruction in force")
            << "08:00:00"
            << "18:00:00" << QTime(12, 0) << 5 << true << nao << 0;
    }
    void permittedHours() {
        QFETCH(QString, inicio);
        QFETCH(QString, fim);
        QFETCH(QTime, agora);
        QFETCH(int, comando);
        QFETCH(bool, instrucao);
        QFETCH(int, resposta);
        QFETCH(int, esperado);
        AuditDatabase base;
        test::ScriptedMessages caixas;
        fixture(base, inicio, fim);
        const QDateTime momento(QDate(2026, 12, 14), agora);
        // The routine takes no time argument, so the moment under test reaches it through this
        // clock. The day must be the one written into the instruction below, or the instruction
        // would not be in force.
        kdv::base::ManualClock relogio(momento);
        // fixture() leaves the monitoring's own interval unset, so rows without an instruction
        // exercise the rule alone.
        if (instrucao)
            base.exec(
                QStringLiteral("UPDATE MONITORACAO SET dtRodarIni = '2026-12-14 10:00:00', "
                               "dtRodarFim = '2026-12-14 14:00:00' WHERE cdMonit = 7"));
        // The answer must be scripted before the call, because the routine shows its box and waits
        // for the button before it returns. Rows with 0 script nothing, so a box appearing there
        // is caught by the checks that follow.
        if (resposta)
            caixas.answer(MsgButton(resposta));
        QCOMPARE(lib::VerificaHorarioPermitidoComando(20, comando), esperado);
        QCOMPARE(caixas.shown().size(), resposta ? 1 : 0);
        QVERIFY(caixas.unexpected().isEmpty());
        // Rows without a question have no recorded box, and first() needs a non-empty list. The
        // count checked above guarantees one when an answer was scripted.
        if (resposta) {
            const test::ShownBox& b = caixas.shown().first();
            QCOMPARE(b.caption, QStringLiteral("Confirmação"));
            QCOMPARE(b.icon, ui::MsgIcon::Question);
            // The reason depends on what caused the question. An instruction in force is quoted
            // with its own interval of 10:00:00 to 14:00:00, otherwise the rule is quoted by name
            // with the interval of the row. The stored date must not appear in either.
            const QString motivo =
                instrucao ? QStringLiteral(
                                "conforme informado na Instrução vigente, entre "
                                "10:00:00 e 14:00:00h. ")
                          : QStringLiteral(
                                "conforme informado na Regra de GR da AE (Noturna), "
                                "entre ") +
                                inicio + QStringLiteral(" e ") + fim + QStringLiteral("h. ");
            QCOMPARE(b.text, QStringLiteral("O comando BLOQUEIO está selecionado para NÃO SER "
                                            "ENVIADO FORA do intervalo permitido para rodar, ") +
                                 motivo + QStringLiteral("Deseja enviar mesmo assim?"));
        }
    }

    // What the provider reports while reading the rule reaches the window, so nothing is sent.
    void unreadableRuleReachesTheWindow() {
        AuditDatabase base;
        test::ScriptedMessages caixas;
        // No fixture is needed, because the read fails on the missing table before the contents of
        // any row could matter.
        base.exec(QStringLiteral("DROP TABLE GerRiscoCli"));
        QVERIFY_THROWS_EXCEPTION(kdv::db::ProviderError,
                                 lib::VerificaHorarioPermitidoComando(20, 5));
        // The error leaves as an exception and not as a box shown by the routine. This differs
        // from the repeat check, which shows its read error itself and answers true, so callers of
        // the two need different handling.
        QVERIFY(caixas.shown().isEmpty());
    }

    // The command's restriction is read before an interval starting or ending at midnight lets
    // it go: what the provider reports on that read reaches the window.
    void unreadableRestrictionReachesTheWindow_data() {
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("fim");
        // With these intervals the answer would be 1 whatever the time, as the midnight rows of
        // permittedHours_data() show. The test keeps the restriction read from being skipped as
        // needless, since that would hide a provider error.
        QTest::newRow("start at midnight") << "00:00:00"
                                           << "18:00:00";
        QTest::newRow("end at midnight") << "08:00:00"
                                         << "00:00:00";
    }
    void unreadableRestrictionReachesTheWindow() {
        QFETCH(QString, inicio);
        QFETCH(QString, fim);
        AuditDatabase base;
        test::ScriptedMessages caixas;
        fixture(base, inicio, fim);
        // The table is dropped after fixture() because fixture() inserts into it.
        base.exec(QStringLiteral("DROP TABLE CMDREGRANPERMHORARIO"));
        QVERIFY_THROWS_EXCEPTION(kdv::db::ProviderError,
                                 lib::VerificaHorarioPermitidoComando(20, 5));
        QVERIFY(caixas.shown().isEmpty());
    }

    void ruleChangeAsksWhenTripsUseIt() {
        AuditDatabase base;
        test::ScriptedMessages caixas;
        // With no trip bound to the rule the change is confirmed silently. No answer is scripted
        // at this point, so the true cannot come from the operator.
        QVERIFY(lib::ConfirmaAlteracaoRegraGR(QStringLiteral("1")));
        // dtFim is left out, so the three trips count as not ended. Their number shows up in the
        // question's text, which is compared below.
        for (int v = 1; v <= 3; ++v)
            base.exec(
                QStringLiteral("INSERT INTO VIAGEM (cdViag, cdGerRiscoCli, flSituacao, dtIni, "
                               "dtPrevIni) VALUES (%1, 1, 1, GETDATE(), GETDATE())")
                    .arg(v));
        caixas.answer(MsgButton::No);
        QVERIFY(!lib::ConfirmaAlteracaoRegraGR(QStringLiteral("1")));
        const test::ShownBox& b = caixas.shown().first();
        // No is the default button, so an operator who just presses Enter does not change a rule
        // that running trips depend on.
        QCOMPARE(b.defaultButton, MsgButton::No);
        QVERIFY(b.text.startsWith(QStringLiteral("Esta regra está vinculada a 3 viagens")));
        QVERIFY(b.text.endsWith(QStringLiteral("afetadas. \r\nDeseja realmente prosseguir?")));
    }

    // Trips of the rule counted by the question: in progress, started, not ended, planned less
    // than 60 days ago.
    void ruleChangeCountsTripsInProgress_data() {
        // The text is spliced into the INSERT as four column values in this order, so each row
        // must supply all four, with NULL written out where a time is missing.
        QTest::addColumn<QString>("viagem");  // flSituacao, dtIni, dtFim, dtPrevIni
        QTest::addColumn<bool>("conta");
        // This row meets all the conditions at once. Each of the rows expected not to count breaks
        // a single one, so a wrong answer points at the condition that failed.
        QTest::newRow("in progress") << "1, GETDATE(), NULL, GETDATE()" << true;
        QTest::newRow("planned 59 days ago")
            << "1, GETDATE(), NULL, DATEADD(DAY, -59, GETDATE())" << true;
        QTest::newRow("planned 61 days ago")
            << "1, GETDATE(), NULL, DATEADD(DAY, -61, GETDATE())" << false;
        QTest::newRow("not started") << "1, NULL, NULL, GETDATE()" << false;
        QTest::newRow("ended") << "1, GETDATE(), GETDATE(), GETDATE()" << false;
        QTest::newRow("waiting") << "0, GETDATE(), NULL, GETDATE()" << false;
        QTest::newRow("closed") << "2, GETDATE(), NULL, GETDATE()" << false;
    }
    void ruleChangeCountsTripsInProgress() {
        QFETCH(QString, viagem);
        QFETCH(bool, conta);
        AuditDatabase base;
        test::ScriptedMessages caixas;
        // Trip 2 meets the conditions on state and dates but belongs to rule 2. If the count
        // ignored the rule, the text would say 2 viagens, or a box would appear in the rows that
        // expect none.
        base.exec(QStringLiteral("INSERT INTO VIAGEM (cdViag, cdGerRiscoCli, flSituacao, dtIni, "
                                 "dtFim, dtPrevIni) VALUES (1, 1, %1), (2, 2, 1, GETDATE(), NULL, "
                                 "GETDATE())")
                      .arg(viagem));
        if (conta)
            caixas.answer(MsgButton::Yes,
                          test::ExpectedBox{
                              .text = QStringLiteral(
                                  "Esta regra está vinculada a 1 viagens neste momento e esta "
                                  "alteração pode afetar a atuação sobre as mesmas. Será gerado "
                                  "Checkpoint desta ação para todas as monitorações afetadas. "
                                  "\r\nDeseja realmente prosseguir?"),
                              .icon = ui::MsgIcon::Question,
                              .caption = QStringLiteral("Confirmação"),
                              .buttons = MsgButton::Yes | MsgButton::No,
                              .defaultButton = MsgButton::No});
        // The answer is true in both cases: with Yes when the trip counts, and without a question
        // when it does not. The number of boxes is what tells the two apart.
        QVERIFY(lib::ConfirmaAlteracaoRegraGR(QStringLiteral("1")));
        QCOMPARE(caixas.shown().size(), conta ? 1 : 0);
        QVERIFY(caixas.unexpected().isEmpty());
    }

    // Only the listed codes count: accessories 19 and 47, operation 1, macro 9.
    void fixedCodes_data() {
        QTest::addColumn<int>("pergunta");  // 0 accessory, 1 release, 2 macro
        QTest::addColumn<int>("codigo");
        QTest::addColumn<bool>("esperado");
        QTest::newRow("accessory 19") << 0 << 19 << true;
        QTest::newRow("accessory 47") << 0 << 47 << true;
        // These are the direct neighbours of 19 and 47. They would answer true if the codes were
        // compared as a range or with an offset.
        for (int c : {18, 20, 46, 48})
            QTest::addRow("accessory %d", c) << 0 << c << false;
        QTest::newRow("release operation 1") << 1 << 1 << true;
        QTest::newRow("operation 0") << 1 << 0 << false;
        QTest::newRow("operation 2") << 1 << 2 << false;
        QTest::newRow("macro 9") << 2 << 9 << true;
        QTest::newRow("macro 8") << 2 << 8 << false;
        QTest::newRow("macro 10") << 2 << 10 << false;
    }
    void fixedCodes() {
        QFETCH(int, pergunta);
        QFETCH(int, codigo);
        AuditDatabase base;
        // The fixture supplies vehicle 3 with its plate and monitoring 7, which the rows inserted
        // below refer to.
        fixture(base, QStringLiteral("00:00:00"), QStringLiteral("00:00:00"));
        bool r = false;
        if (pergunta == 0) {
            base.exec(QStringLiteral("INSERT INTO acessveic (cdveic, cdtpacess) VALUES (3, %1)")
                          .arg(codigo));
            r = lib::VeiculoPossuiAcessorio(QStringLiteral("ABC1234"), QStringLiteral("3"));
        } else if (pergunta == 1) {
            // The period runs from an hour ago to an hour ahead, well clear of both ends, so the
            // operation code is the one thing that decides the answer.
            base.exec(
                QStringLiteral("INSERT INTO InstrucaoRast (cdveic, cdOperacao, dtIni, dtFim) "
                               "VALUES (3, %1, DATEADD(HOUR, -1, GETDATE()), DATEADD(HOUR, 1, "
                               "GETDATE()))")
                    .arg(codigo));
            r = lib::InstrucaoRastAtiva(3);
        } else {
            // One minute old is well within the 5 minutes that count for the macro, which leaves
            // the code to decide.
            base.exec(QStringLiteral("INSERT INTO Mensagens (cdMonit, cdmacro, dtReceb) VALUES "
                                     "(7, %1, DATEADD(MINUTE, -1, GETDATE()))")
                          .arg(codigo));
            r = lib::RecebeuMacro9(7);
        }
        // QTEST compares with the esperado column of the current row directly, which is why that
        // column is not fetched above.
        QTEST(r, "esperado");
    }

    void vehicleAndTripQuestions() {
        AuditDatabase base;
        fixture(base, QStringLiteral("00:00:00"), QStringLiteral("00:00:00"));
        // Asked before and after the insert, so the true below is known to come from the new row.
        QVERIFY(!lib::InstrucaoRastAtiva(3));
        base.exec(
            QStringLiteral("INSERT INTO InstrucaoRast (cdveic, cdOperacao, dtIni, dtFim) "
                           "VALUES (3, 1, DATEADD(HOUR, -1, GETDATE()), DATEADD(HOUR, 1, "
                           "GETDATE()))"));
        QVERIFY(lib::InstrucaoRastAtiva(3));
        base.exec(
            QStringLiteral("INSERT INTO Mensagens (cdMonit, cdmacro, dtReceb) VALUES (7, 9, "
                           "DATEADD(MINUTE, -6, GETDATE()))"));
        // A macro 9 received 6 minutes ago is too old, while the one inserted next, 4 minutes old,
        // counts. The old row stays in the table and must not spoil the second answer.
        QVERIFY(!lib::RecebeuMacro9(7));
        base.exec(
            QStringLiteral("INSERT INTO Mensagens (cdMonit, cdmacro, dtReceb) VALUES (7, 9, "
                           "DATEADD(MINUTE, -4, GETDATE()))"));
        QVERIFY(lib::RecebeuMacro9(7));
        QVERIFY(!lib::VeiculoPossuiAcessorio(QStringLiteral("ABC1234"), QString()));
        base.exec(QStringLiteral("INSERT INTO acessveic (cdveic, cdtpacess) VALUES (3, 47)"));
        // A blank vehicle code leaves the plate to find vehicle 3, which now has accessory 47.
        // With the code '4' the answer is false although the plate still matches, so a code that
        // is given has to agree as well.
        QVERIFY(lib::VeiculoPossuiAcessorio(QStringLiteral("ABC1234"), QStringLiteral(" ")));
        QVERIFY(!lib::VeiculoPossuiAcessorio(QStringLiteral("ABC1234"), QStringLiteral("4")));
        // The strings start with marker values so that the failed lookup can be seen to leave the
        // level untouched. Callers can rely on the returned bool and keep what they had.
        QString nivel = QStringLiteral("x"), conta = QStringLiteral("y");
        QVERIFY(!lib::RetornaNivelSegVeiculo(QStringLiteral("40"), QStringLiteral("000"), nivel,
                                             conta));
        QCOMPARE(nivel, QStringLiteral("x"));
        QVERIFY(
            lib::RetornaNivelSegVeiculo(QStringLiteral("40"), QStringLiteral("999"), nivel, conta));
        // Level 2 and account C1 from the fixture, joined to check both outputs in one comparison.
        QCOMPARE(nivel + conta, QStringLiteral("2C1"));
        QVERIFY(!lib::EstaNaListaCodigos(54637));
    }

    void logisticsTripNearestToNow() {
        AuditDatabase base;
        const QDateTime agora(QDate(2026, 12, 14), QTime(12, 0));
        kdv::base::ManualClock relogio(agora);
        base.exec(QStringLiteral(
            "INSERT INTO VIAGEM (cdViag, flSituacao, dtPrevIni, flViagemLogistica) VALUES "
            "(30, 0, '2026-12-14 15:00:00', 1), (31, 0, '2026-12-14 10:00:00', NULL), "
            "(32, 1, '2026-12-14 12:00:00', 1)"));
        // Trip 32 is deliberately not linked to monitoring 7. When it answers true below, that can
        // only come from its own flag and not from the monitoring's trips.
        base.exec(QStringLiteral("INSERT INTO ViagMonit VALUES (7, 30), (7, 31)"));
        // At 12:00 trip 30 is 3 hours ahead and trip 31 is 2 hours behind. Distance counts in both
        // directions, so trip 31 wins, and its NULL flag means it is not a logistics trip.
        QVERIFY(!lib::ViagemLogistica(7, 0));   // trip 31 is nearer
        QVERIFY(lib::ViagemLogistica(7, 32));   // a trip in progress decides
        // Trip 30 is itself flagged as logistics, but it has not started. Its code is therefore
        // set aside and the nearest trip, 31, answers false.
        QVERIFY(!lib::ViagemLogistica(7, 30));  // not in progress: the monitoring's trips
        base.exec(
            QStringLiteral("UPDATE VIAGEM SET dtPrevIni = '2026-12-14 09:00:00' WHERE "
                           "cdViag = 31"));
        // At 13:00 trip 30 is 2 hours ahead while trip 31, moved to 09:00, is 4 hours behind. The
        // nearest trip is now 30 and the answer turns to true, which shows that distance is
        // measured from the current time.
        relogio.setNow(QDateTime(QDate(2026, 12, 14), QTime(13, 0)));
        QVERIFY(lib::ViagemLogistica(7, 0));
    }

    // A planned trip of the monitoring is nearer than one with no planned start.
    void logisticsTripWithoutPlannedStart() {
        AuditDatabase base;
        kdv::base::ManualClock relogio(QDateTime(QDate(2026, 12, 14), QTime(12, 0)));
        // Trip 30 is six days away and not logistics; trip 31 is logistics but has no planned
        // start. If the missing time sorted first or counted as no distance, trip 31 would win and
        // the answer would be true.
        base.exec(QStringLiteral(
            "INSERT INTO VIAGEM (cdViag, flSituacao, dtPrevIni, flViagemLogistica) VALUES "
            "(30, 0, '2026-12-20 12:00:00', 0), (31, 0, NULL, 1)"));
        base.exec(QStringLiteral("INSERT INTO ViagMonit VALUES (7, 30), (7, 31)"));
        QVERIFY(!lib::ViagemLogistica(7, 0));
    }

    // A trip code from 1 up is the trip's own answer while it runs; below 1 the monitoring's
    // planned trips answer.
    void logisticsTripCodeLimit_data() {
        QTest::addColumn<int>("cdViag");
        QTest::addColumn<bool>("logistica");
        QTest::newRow("trip 2, own answer") << 2 << true;
        QTest::newRow("trip 1, own answer") << 1 << true;
        QTest::newRow("trip 0, the monitoring's") << 0 << false;
        QTest::newRow("trip -1, the monitoring's") << -1 << false;
    }
    void logisticsTripCodeLimit() {
        QFETCH(int, cdViag);
        QFETCH(bool, logistica);
        AuditDatabase base;
        kdv::base::ManualClock relogio(QDateTime(QDate(2026, 12, 14), QTime(12, 0)));
        // Trips 1 and 2 are in progress and flagged, while trip 31, the one linked to the
        // monitoring, is not flagged. The answer thus tells which path was taken: true for the
        // trip's own flag, false for the monitoring's.
        base.exec(QStringLiteral(
            "INSERT INTO VIAGEM (cdViag, flSituacao, dtPrevIni, flViagemLogistica) VALUES "
            "(1, 1, '2026-12-14 08:00:00', 1), (2, 1, '2026-12-14 08:00:00', 1), "
            "(31, 0, '2026-12-14 13:00:00', 0)"));
        base.exec(QStringLiteral("INSERT INTO ViagMonit VALUES (7, 31)"));
        QCOMPARE(lib::ViagemLogistica(7, cdViag), logistica);
    }

    // Each repeat check at its limit and one minute either side, on a frozen server clock: the
    // time column it reads (the other one set so that it would answer differently), and the
    // 0.1-day look-back (a row exactly 144 minutes old is no longer later than it).
    void repeatsAtTheirLimits_data() {
        QTest::addColumn<int>("rotina");
        QTest::addColumn<QVariant>("dtComando");  // minutes ago, null for none
        QTest::addColumn<QVariant>("dtEnvio");
        QTest::addColumn<int>("limite");
        QTest::addColumn<bool>("esperado");
        // Stands for a time column with no value; the test writes it as SQL NULL.
        const QVariant nulo;
        QTest::newRow("queued 9 of 10") << 0 << QVariant(9) << nulo << 10 << true;
        QTest::newRow("queued 10 of 10") << 0 << QVariant(10) << nulo << 10 << true;
        QTest::newRow("queued 11 of 10") << 0 << QVariant(11) << nulo << 10 << false;
        QTest::newRow("minutes: 4 of 5") << 1 << QVariant(4) << nulo << 5 << true;
        QTest::newRow("minutes: 5 of 5") << 1 << QVariant(5) << nulo << 5 << true;
        QTest::newRow("minutes: 6 of 5") << 1 << QVariant(6) << nulo << 5 << false;
        // The limit itself still counts as a repeat, so a limit of 0 catches a command queued in
        // the same moment and does not switch the check off. One minute is already past it.
        QTest::newRow("minutes: 0 of 0") << 1 << QVariant(0) << nulo << 0 << true;
        QTest::newRow("minutes: 1 of 0") << 1 << QVariant(1) << nulo << 0 << false;
        // Routine 2 must read the sent time. The queued time of 100 minutes would answer false
        // here, and in the row for 6 of 5 the queued time of 1 minute would answer true.
        QTest::newRow("sent 4 of 5") << 2 << QVariant(100) << QVariant(4) << 5 << true;
        QTest::newRow("sent 5 of 5") << 2 << QVariant(100) << QVariant(5) << 5 << true;
        QTest::newRow("sent 6 of 5") << 2 << QVariant(1) << QVariant(6) << 5 << false;
        // A command queued a minute ago but with no sent time is not a repeat for routine 2, since
        // there is no sending to measure from.
        QTest::newRow("queued, never sent") << 2 << QVariant(1) << nulo << 5 << false;
        QTest::newRow("macro 4 of 5") << 3 << QVariant(4) << nulo << 5 << true;
        QTest::newRow("macro 5 of 5") << 3 << QVariant(5) << nulo << 5 << true;
        QTest::newRow("macro 6 of 5") << 3 << QVariant(6) << nulo << 5 << false;
        // The limit of 600 is far above the ages tried, so the look-back alone decides: 143
        // minutes is found and 144 is not, because 0.1 of 1440 minutes is 144 and the comparison
        // is strict.
        QTest::newRow("look-back: 143 minutes") << 1 << QVariant(143) << nulo << 600 << true;
        QTest::newRow("look-back: 144 minutes") << 1 << QVariant(144) << nulo << 600 << false;
        QTest::newRow("look-back: 145 minutes") << 1 << QVariant(145) << nulo << 600 << false;
        QTest::newRow("look-back of the sent time: 143")
            << 2 << QVariant(1) << QVariant(143) << 600 << true;
        QTest::newRow("look-back of the sent time: 144")
            << 2 << QVariant(1) << QVariant(144) << 600 << false;
        QTest::newRow("look-back of a macro: 143") << 3 << QVariant(143) << nulo << 600 << true;
        QTest::newRow("look-back of a macro: 144") << 3 << QVariant(144) << nulo << 600 << false;
    }
    void repeatsAtTheirLimits() {
        QFETCH(int, rotina);
        QFETCH(QVariant, dtComando);
        QFETCH(QVariant, dtEnvio);
        QFETCH(int, limite);
        QFETCH(bool, esperado);
        AuditDatabase base;
        // The clock is frozen before the INSERT, whose GETDATE() must read the same instant as the
        // routine's. With a running clock a row meant to be exactly 144 minutes old could drift
        // past the limit.
        kdv::base::ManualClock relogio(QDateTime(QDate(2026, 12, 14), QTime(12, 0, 30)));
        fixture(base, QStringLiteral("00:00:00"), QStringLiteral("00:00:00"));
        // Turns an age in minutes into the SQL expression for that moment, or into NULL when there
        // is no age. The result is placed in the statement unquoted, because it has to be
        // evaluated by the server.
        const auto momento = [](const QVariant& minutos) {
            return minutos.isNull()
                       ? QStringLiteral("NULL")
                       : QStringLiteral("DATEADD(MINUTE, -%1, GETDATE())").arg(minutos.toInt());
        };
        base.exec(QStringLiteral("INSERT INTO CMDVEIC (cdVeic, cdmonit, cdComando, nrMacro, "
                                 "dtComando, dtEnvio) VALUES (3, 7, 5, '12', %1, %2)")
                      .arg(momento(dtComando), momento(dtEnvio)));
        QCOMPARE(repete(rotina, 7, limite), esperado);
    }

    // Only the newest row of the monitoring and key decides, whichever way the older one would.
    void newestRowDecides_data() {
        QTest::addColumn<int>("rotina");
        QTest::addColumn<int>("recente");  // minutes ago of the newer row
        QTest::addColumn<int>("antiga");   // of the older one
        QTest::addColumn<bool>("esperado");
        // Each routine is tried with the same two pairs against a limit of 10. In the first pair
        // the newest row, 3 minutes old, makes a repeat although the other is 30 old; in the
        // second, 12 and 60 are both too old.
        for (int r = 0; r < 4; ++r) {
            QTest::addRow("routine %d, newest inside", r) << r << 3 << 30 << true;
            QTest::addRow("routine %d, newest outside", r) << r << 12 << 60 << false;
        }
    }
    void newestRowDecides() {
        QFETCH(int, rotina);
        QFETCH(int, recente);
        QFETCH(int, antiga);
        QFETCH(bool, esperado);
        AuditDatabase base;
        kdv::base::ManualClock relogio(QDateTime(QDate(2026, 12, 14), QTime(12, 0, 30)));
        fixture(base, QStringLiteral("00:00:00"), QStringLiteral("00:00:00"));
        for (int minutos : {antiga, recente})
            base.exec(QStringLiteral("INSERT INTO CMDVEIC (cdVeic, cdmonit, cdComando, nrMacro, "
                                     "dtComando, dtEnvio) VALUES (3, 7, 5, '12', DATEADD(MINUTE, "
                                     "-%1, GETDATE()), DATEADD(MINUTE, -%1, GETDATE()))")
                          .arg(minutos));
        // A row of another command and another macro, and one of another monitoring, newer still.
        base.exec(
            QStringLiteral("INSERT INTO CMDVEIC (cdVeic, cdmonit, cdComando, nrMacro, "
                           "dtComando, dtEnvio) VALUES (3, 7, 6, '13', GETDATE(), "
                           "GETDATE()), (3, 8, 5, '12', GETDATE(), GETDATE())"));
        // The decoy rows carry the current time. In the pairs with 12 and 60 minutes, a routine
        // that failed to filter by monitoring or by its own key would pick one of them and answer
        // true instead of false.
        QCOMPARE(repete(rotina, 7, 10), esperado);
    }

    // Start and end at the same time of day: no midnight crossing, only that moment is inside.
    // The comparison takes seconds into account.
    void permittedHoursToTheSecond_data() {
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("fim");
        QTest::addColumn<QTime>("agora");
        QTest::addColumn<bool>("pergunta");
        QTest::newRow("same start and end, at it") << "08:00:00"
                                                   << "08:00:00" << QTime(8, 0) << false;
        // Equal times must not be taken for an interval crossing midnight, which would put the
        // whole day inside. Noon is outside and asks.
        QTest::newRow("same start and end, noon") << "08:00:00"
                                                  << "08:00:00" << QTime(12, 0) << true;
        QTest::newRow("same start and end, a second before")
            << "08:00:00"
            << "08:00:00" << QTime(7, 59, 59) << true;
        QTest::newRow("day rule, a second before its start")
            << "08:00:00"
            << "18:00:00" << QTime(7, 59, 59) << true;
        QTest::newRow("day rule, a second after its start")
            << "08:00:00"
            << "18:00:00" << QTime(8, 0, 1) << false;
        QTest::newRow("day rule, a second before its end")
            << "08:00:00"
            << "18:00:00" << QTime(17, 59, 59) << false;
        QTest::newRow("day rule, a second after its end") << "08:00:00"
                                                          << "18:00:00" << QTime(18, 0, 1) << true;
        QTest::newRow("night rule, a second before its start")
            << "22:00:00"
            << "06:00:00" << QTime(21, 59, 59) << true;
        QTest::newRow("night rule, a second after its end") << "22:00:00"
                                                            << "06:00:00" << QTime(6, 0, 1) << true;
        // A current time of midnight has no special treatment: 00:00 comes before the end at 06:00
        // and is inside. It is a rule's start or end at midnight that lifts the check.
        QTest::newRow("night rule, midnight") << "22:00:00"
                                              << "06:00:00" << QTime(0, 0) << false;
        QTest::newRow("rule ending a second before midnight, at 23:59:59")
            << "08:00:00"
            << "23:59:59" << QTime(23, 59, 59) << false;
        // One second off midnight is enough to keep the check active. 00:00:00 is a second before
        // this start, so it asks, whereas a start of 00:00:00 would have let the command go.
        QTest::newRow("rule starting a second after midnight, at 00:00:00")
            << "00:00:01"
            << "06:00:00" << QTime(0, 0) << true;
    }
    void permittedHoursToTheSecond() {
        QFETCH(QString, inicio);
        QFETCH(QString, fim);
        QFETCH(QTime, agora);
        QFETCH(bool, pergunta);
        AuditDatabase base;
        test::ScriptedMessages caixas;
        fixture(base, inicio, fim);
        kdv::base::ManualClock relogio(QDateTime(QDate(2026, 12, 14), agora));
        if (pergunta)
            caixas.answer(
                MsgButton::No,
                test::ExpectedBox{
                    .text = QStringLiteral("O comando BLOQUEIO está selecionado para NÃO SER "
                                           "ENVIADO FORA do intervalo permitido para rodar, "
                                           "conforme informado na Regra de GR da AE (Noturna), "
                                           "entre ") +
                            inicio + QStringLiteral(" e ") + fim +
                            QStringLiteral("h. Deseja enviar mesmo assim?"),
                    .icon = ui::MsgIcon::Question,
                    .caption = QStringLiteral("Confirmação"),
                    .buttons = MsgButton::Yes | MsgButton::No});
        // The scripted answer is No, so a question gives 0. Being inside the interval gives 1
        // without a box.
        QCOMPARE(lib::VerificaHorarioPermitidoComando(20, 5), pergunta ? 0 : 1);
        QCOMPARE(caixas.shown().size(), pergunta ? 1 : 0);
        QVERIFY(caixas.unexpected().isEmpty());
    }

    // The instruction in force is looked for only inside the rule's interval, and encloses the
    // server's time with both its ends (to the second); outside the rule's interval the rule's
    // own reason and interval are shown whatever instruction there is.
    void instructionInForceAtItsEnds_data() {
        QTest::addColumn<QTime>("agora");
        QTest::addColumn<QString>("inicio");  // the monitoring's instruction, that day
        QTest::addColumn<QString>("fim");
        QTest::addColumn<int>("pergunta");  // 0 none, 1 the rule's, 2 the instruction's
        // 12:00 is inside the rule's interval of 08:00 to 18:00, so a question in these rows can
        // come from the instruction alone. Both its ends count: starting or ending at exactly
        // 12:00:00 asks, while a second short on either side does not.
        QTest::newRow("starting now") << QTime(12, 0) << "12:00:00"
                                      << "14:00:00" << 2;
        QTest::newRow("starting a second later") << QTime(12, 0) << "12:00:01"
                                                 << "14:00:00" << 0;
        QTest::newRow("started a second ago") << QTime(12, 0) << "11:59:59"
                                              << "14:00:00" << 2;
        QTest::newRow("ending now") << QTime(12, 0) << "10:00:00"
                                    << "12:00:00" << 2;
        QTest::newRow("ending a second later") << QTime(12, 0) << "10:00:00"
                                               << "12:00:01" << 2;
        QTest::newRow("ended a second ago") << QTime(12, 0) << "10:00:00"
                                            << "11:59:59" << 0;
        // 19:00 is past the rule's end at 18:00 and also inside the instruction from 18:30 to
        // 20:00. The rule is judged first, so the text names the rule and its interval, not the
        // instruction.
        QTest::newRow("outside the rule, instruction in force") << QTime(19, 0) << "18:30:00"
                                                                << "20:00:00" << 1;
    }
    void instructionInForceAtItsEnds() {
        QFETCH(QTime, agora);
        QFETCH(QString, inicio);
        QFETCH(QString, fim);
        QFETCH(int, pergunta);
        AuditDatabase base;
        test::ScriptedMessages caixas;
        fixture(base, QStringLiteral("08:00:00"), QStringLiteral("18:00:00"));
        kdv::base::ManualClock relogio(QDateTime(QDate(2026, 12, 14), agora));
        // Written as the program stores times, to the millisecond.
        base.exec(QStringLiteral("UPDATE MONITORACAO SET dtRodarIni = '2026-12-14 %1.000', "
                                 "dtRodarFim = '2026-12-14 %2.000' WHERE cdMonit = 7")
                      .arg(inicio, fim));
        // For rows without a question the text is built but not used. The closing "h. " is added
        // with the rest of the message, as it is the same for both reasons.
        const QString motivo =
            pergunta == 2 ? QStringLiteral("conforme informado na Instrução vigente, entre ") +
                                inicio + QStringLiteral(" e ") + fim
                          : QStringLiteral(
                                "conforme informado na Regra de GR da AE (Noturna), "
                                "entre 08:00:00 e 18:00:00");
        if (pergunta)
            caixas.answer(MsgButton::Yes,
                          QStringLiteral("O comando BLOQUEIO está selecionado para NÃO SER "
                                         "ENVIADO FORA do intervalo permitido para rodar, ") +
                              motivo + QStringLiteral("h. Deseja enviar mesmo assim?"));
        // Yes to the question gives 2, and no question gives 1.
        QCOMPARE(lib::VerificaHorarioPermitidoComando(20, 5), pergunta ? 2 : 1);
        QCOMPARE(caixas.shown().size(), pergunta ? 1 : 0);
        QVERIFY(caixas.unexpected().isEmpty());
    }

    // Planned starts count against the rule while they are later than 60 days before the
    // server's time; a failed count answers No without a question.
    void ruleChangeSixtyDayLimit_data() {
        QTest::addColumn<QString>("previsto");
        QTest::addColumn<bool>("conta");
        // The limit is strict: a start planned one second later than the 60-day point counts, and
        // one planned exactly on it does not.
        QTest::newRow("60 days less a second")
            << "DATEADD(SECOND, 1, DATEADD(DAY, -60, GETDATE()))" << true;
        QTest::newRow("exactly 60 days") << "DATEADD(DAY, -60, GETDATE())" << false;
        QTest::newRow("60 days and a second")
            << "DATEADD(SECOND, -1, DATEADD(DAY, -60, GETDATE()))" << false;
    }
    void ruleChangeSixtyDayLimit() {
        QFETCH(QString, previsto);
        QFETCH(bool, conta);
        AuditDatabase base;
        test::ScriptedMessages caixas;
        // Freezing the clock before the INSERT makes "exactly 60 days" hold. If time moved on
        // between the insert and the count, that row would simply be older than the limit and the
        // edge would go untested.
        kdv::base::ManualClock relogio(QDateTime(QDate(2026, 12, 14), QTime(12, 0)));
        base.exec(QStringLiteral("INSERT INTO VIAGEM (cdViag, cdGerRiscoCli, flSituacao, dtIni, "
                                 "dtFim, dtPrevIni) VALUES (1, 1, 1, GETDATE(), NULL, %1)")
                      .arg(previsto));
        if (conta)
            caixas.answer(MsgButton::No);
        // A counted trip brings the question, which is answered No and refuses the change. An
        // uncounted one confirms without asking, hence the negation.
        QCOMPARE(lib::ConfirmaAlteracaoRegraGR(QStringLiteral("1")), !conta);
        QCOMPARE(caixas.shown().size(), conta ? 1 : 0);
        QVERIFY(caixas.unexpected().isEmpty());
    }

    void ruleChangeCountFailingAnswersNo() {
        AuditDatabase base;
        test::ScriptedMessages caixas;
        base.exec(QStringLiteral("DROP TABLE VIAGEM"));
        // No exception leaves the routine here and no box is shown, so the caller sees the same
        // false as for an operator's No. An unknown number of trips is thus never taken for zero,
        // which would have confirmed the change.
        QVERIFY(!lib::ConfirmaAlteracaoRegraGR(QStringLiteral("1")));
        QVERIFY(caixas.shown().isEmpty());
    }

    // The release is in force strictly between its start and end; macro 9 counts from exactly
    // 5 minutes back.
    void releaseAndMacroAtTheirLimits_data() {
        QTest::addColumn<bool>("macro");
        // Negative values lie in the past. For the macro rows fim is a filler that the test does
        // not use.
        QTest::addColumn<int>("inicio");  // seconds from now: the release's start, the macro's time
        QTest::addColumn<int>("fim");     // seconds from now: the release's end
        QTest::addColumn<bool>("esperado");
        // Both ends of a release are excluded, unlike those of the rule's interval and of the
        // instruction, which are included. Starting or ending at this very second therefore
        // answers false.
        QTest::newRow("release starting now") << false << 0 << 3600 << false;
        QTest::newRow("release started a second ago") << false << -1 << 3600 << true;
        QTest::newRow("release starting in a second") << false << 1 << 3600 << false;
        QTest::newRow("release ending now") << false << -3600 << 0 << false;
        QTest::newRow("release ending in a second") << false << -3600 << 1 << true;
        QTest::newRow("release ended a second ago") << false << -3600 << -1 << false;
        // Here the limit is included: 300 seconds back still counts and 301 does not.
        QTest::newRow("macro 9 exactly 5 minutes ago") << true << -300 << 0 << true;
        QTest::newRow("macro 9 4:59 ago") << true << -299 << 0 << true;
        QTest::newRow("macro 9 5:01 ago") << true << -301 << 0 << false;
    }
    void releaseAndMacroAtTheirLimits() {
        QFETCH(bool, macro);
        QFETCH(int, inicio);
        QFETCH(int, fim);
        AuditDatabase base;
        kdv::base::ManualClock relogio(QDateTime(QDate(2026, 12, 14), QTime(12, 0)));
        if (macro) {
            base.exec(QStringLiteral("INSERT INTO Mensagens (cdMonit, cdmacro, dtReceb) VALUES "
                                     "(7, 9, DATEADD(SECOND, %1, GETDATE()))")
                          .arg(inicio));
            QTEST(lib::RecebeuMacro9(7), "esperado");
        } else {
            // The two numbers are filled in by separate arg() calls. That is sound because a
            // number never contains a place marker that the second call could replace.
            base.exec(QStringLiteral("INSERT INTO InstrucaoRast (cdveic, cdOperacao, dtIni, dtFim) "
                                     "VALUES (3, 1, DATEADD(SECOND, %1, GETDATE()), "
                                     "DATEADD(SECOND, %2, GETDATE()))")
                          .arg(inicio)
                          .arg(fim));
            QTEST(lib::InstrucaoRastAtiva(3), "esperado");
        }
    }

    // Only a stored 1 makes a logistics trip, for a trip in progress and for the monitoring's.
    void logisticsFlagOnlyOne_data() {
        QTest::addColumn<int>("cdViag");
        QTest::addColumn<QString>("flag");
        QTest::addColumn<bool>("logistica");
        // Code 40 is answered by trip 40, which is in progress. Code 0 names no trip, so the
        // answer comes from trip 41, the one linked to monitoring 7.
        for (int viagem : {40, 0}) {
            const char* qual = viagem ? "trip in progress" : "monitoring's trip";
            QTest::addRow("%s, 1", qual) << viagem << "1" << true;
            QTest::addRow("%s, 2", qual) << viagem << "2" << false;
            QTest::addRow("%s, 0", qual) << viagem << "0" << false;
            // Neither -1 nor 2 is accepted, so the flag must be compared with 1 and not merely
            // tested for being non-zero.
            QTest::addRow("%s, -1", qual) << viagem << "-1" << false;
            QTest::addRow("%s, null", qual) << viagem << "NULL" << false;
        }
    }
    void logisticsFlagOnlyOne() {
        QFETCH(int, cdViag);
        QFETCH(QString, flag);
        QFETCH(bool, logistica);
        AuditDatabase base;
        kdv::base::ManualClock relogio(QDateTime(QDate(2026, 12, 14), QTime(12, 0)));
        base.exec(QStringLiteral("INSERT INTO VIAGEM (cdViag, flSituacao, dtPrevIni, "
                                 "flViagemLogistica) VALUES (40, 1, '2026-12-14 08:00:00', %1), "
                                 "(41, 0, '2026-12-14 13:00:00', %1)")
                      .arg(flag));
        base.exec(QStringLiteral("INSERT INTO ViagMonit VALUES (7, 41)"));
        QCOMPARE(lib::ViagemLogistica(7, cdViag), logistica);
    }

    // The highest security level of the company's tracker number answers, with its own account.
    void securityLevelHighestFirst() {
        AuditDatabase base;
        // Vehicles 1 to 3 share company 40 and number '777' with levels 1, 3 and 2. The highest is
        // neither the first nor the last inserted, so row order cannot give it by accident.
        // Vehicles 4 and 5 have higher levels, 9 and 8, but each differs in the company or in the
        // number.
        base.exec(QStringLiteral(
            "INSERT INTO VEICULO (cdVeic, nrPlaca, cdEmpRastrea, cdEnderRastr, NrNivelSeg, "
            "nrContaEmpRastr) VALUES (1, 'AAA1111', 40, '777', 1, 'C1'), (2, 'BBB2222', 40, "
            "'777', 3, 'C3'), (3, 'CCC3333', 40, '777', 2, 'C2'), (4, 'DDD4444', 41, '777', 9, "
            "'C9'), (5, 'EEE5555', 40, '778', 8, 'C8')"));
        QString nivel, conta;
        QVERIFY(
            lib::RetornaNivelSegVeiculo(QStringLiteral("40"), QStringLiteral("777"), nivel, conta));
        QCOMPARE(nivel, QStringLiteral("3"));
        // The account must come from the same row as the level. Level 3 with C1 or C2 would mean
        // the two were read from different vehicles.
        QCOMPARE(conta, QStringLiteral("C3"));
    }

private:
    // Gives the four repeat checks one shape so that a data row can choose among them by number.
    // The command is fixed at 5 and the macro at '12', the keys of the rows the tests insert.
    static bool repete(int rotina, int cdMonit, int limite) {
        switch (rotina) {
            case 0:
                // This routine has no limit parameter, so limite is ignored; rows for routine 0
                // must keep to its built-in 10 minutes.
                return lib::VerificaTempoComandoEnviado(cdMonit, 5);
            case 1:
                return lib::VerificaTempoComandoMinutos(cdMonit, 5, limite);
            case 2:
                return lib::VerificaTempoCMDEnvDtEnvio(cdMonit, 5, limite);
            default:
                // Looks for the macro number instead of the command, and takes it as text ahead of
                // the monitoring, unlike the other three. Routine numbers other than 0 to 2 end up
                // here as well.
                return lib::VerificaTempoMacroEnviada(QStringLiteral("12"), cdMonit, limite);
        }
    }
};

// Supplies main() and runs the slots of the class. The moc file has to be included below because a
// class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestAuditChecks)
#include "tst_audit_checks.moc"
