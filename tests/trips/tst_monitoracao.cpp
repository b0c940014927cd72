// The route viewer's monitoring windows: the note, the position rate with the technology's
// interval change and extra position, and the contingency-plan document; offscreen on the
// embedded engine, the technologies' real services, a fake browser.

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <memory>

#include "core/lib/Parametros.h"
#include "core/lib/UBuscaID.h"
#include "core/lib/UDireitosAcesso.h"
#include "platform/base/Clock.h"
#include "platform/forms/Forms.h"
#include "tests/support/WrittenRows.h"
#include "tests/trips/FakeBrowser.h"
#include "tests/trips/PosicaoPorMinuto.h"
#include "tests/trips/TextosJanela.h"
#include "tests/trips/ViagensFixture.h"
#include "trips/UConsViag.h"
#include "trips/UMonitAnotacao.h"
#include "trips/UMonitPPM.h"
#include "trips/UMonitPlanoCont.h"

using namespace kdv;
using test::janelaPPM;
using test::unidade;
using test::ViagensFixture;
using ui::MsgButton;

namespace {

// The one instant the clock-dependent tests start from. With a ManualClock set to it, a time
// written by a window can be compared exactly, and an expected text such as 08:00:00 can be
// spelled out.
const QDateTime kAgora(QDate(2024, 5, 10), QTime(8, 0));

// Turns a query's result into one string per row so that a whole table state can be compared at
// once. Values are joined with a bar, so a row holding null, -2 and null reads "~|-2|~". The rows
// come in the query's own order; a query over several rows needs an ORDER BY to be stable.
QStringList linhas(const ViagensFixture& f, const QString& sql) {
    QStringList r;
    for (const QVariantList& linha : f.db.rows(sql)) {
        QStringList valores;
        // A null QVariant converts to an empty string, so without the tilde a column left null
        // could not be told from one set to empty text.
        for (const QVariant& v : linha)
            valores << (v.isNull() ? QStringLiteral("~") : v.toString());
        r << valores.join(u'|');
    }
    return r;
}

// Ordered by cdCheckPoint, so that last() on the result is the note with the highest number;
// rateSentAndRepeated relies on that.
QStringList notas(const ViagensFixture& f) {
    return linhas(f, "SELECT cdMonit, CdOp, dsDesc FROM MONITCHECKPOINT ORDER BY cdCheckPoint");
}

// Opens the note window on monitoring 9, the number the note tests insert. The text in mostrada is
// what the opener believes the note to be and need not match the database. It has to be assigned
// before Inicializa, which copies it into the edit field.
std::unique_ptr<TfrmMonitAnotacao> janelaNota(const QString& mostrada) {
    std::unique_ptr<TfrmMonitAnotacao> w(forms::Forms::create<TfrmMonitAnotacao>(nullptr));
    w->CdMonit = 9;
    w->DsAnotacao = mostrada;
    w->Inicializa();
    return w;
}

}  // namespace

// Qt Test runs each private slot as a test, once per row where a slot of the same name ending in
// _data fills a table, with init before and cleanup after every run. Each test builds its own
// ViagensFixture first and its windows later, so a window is destroyed before the database it
// works on. The usual course is to seed rows, open a window, queue the answers to its boxes,
// click, and then compare tables, boxes and the window's own fields.
class TestMonitoracao : public QObject {
    Q_OBJECT

private slots:
    // The id search normally goes through a pause hook; replacing it with an empty function keeps
    // the tests from waiting there. The replacement is not undone, and setting it again before
    // each run changes nothing.
    void init() {
        lib::setPausaBuscaID([](int) {});
    }
    // The rights list is reached through a global accessor and outlives the fixture, so rights
    // given to one test's window would still hold in the next. Qt Test calls cleanup even after a
    // failed comparison, which returns early from the test.
    void cleanup() { ListaDireitosAcesso().clear(); }

    // --- the note

    // The note as stored at the save is the one replaced, whoever wrote it.
    void noteSaved_data() {
        // Two columns describe the old note: guardada is what the database holds, as a QVariant so
        // that it can be null, and mostrada is what the window was opened with. They differ only
        // in the last row.
        QTest::addColumn<QVariant>("guardada");
        QTest::addColumn<QString>("mostrada");
        QTest::addColumn<QString>("digitada");
        QTest::addColumn<QString>("nota");
        QTest::newRow("first note") << QVariant() << ""
                                    << "ligar ao motorista"
                                    << "ANOTACAO: LIGAR AO MOTORISTA";
        QTest::newRow("replaced") << QVariant("ANTIGA") << "ANTIGA"
                                  << "nova"
                                  << "ANOTACAO: NOVA (ANTERIOR: ANTIGA)";
        // Three spaces count as an empty note for the history text, which says the note was
        // removed, yet the monitoring row is still expected to hold the three spaces as typed.
        QTest::newRow("cleared") << QVariant("ANTIGA") << "ANTIGA"
                                 << "   "
                                 << "ANOTACAO REMOVIDA (ANTERIOR: ANTIGA)";
        // The window opens showing VISTA while the row already holds OUTRA. The history must name
        // OUTRA, so the save has to read the stored text again instead of trusting what it was
        // given at opening.
        QTest::newRow("changed meanwhile") << QVariant("OUTRA") << "VISTA"
                                           << "nova"
                                           << "ANOTACAO: NOVA (ANTERIOR: OUTRA)";
    }
    void noteSaved() {
        QFETCH(QVariant, guardada);
        QFETCH(QString, mostrada);
        QFETCH(QString, digitada);
        QFETCH(QString, nota);
        ViagensFixture f;
        base::ManualClock relogio(kAgora);
        f.db.exec("INSERT INTO MONITORACAO (cdMonit, flSituacao, dsAnotacao) VALUES (9, 1, :a)",
                  {{"a", guardada}});
        auto w = janelaNota(mostrada);
        QCOMPARE(w->dfAnotacao->text(), mostrada);
        w->dfAnotacao->setText(digitada);
        w->bbtConfirma->click();
        QVERIFY(w->FlAlterou);
        // The operator recorded is 7, the session's. QVariant writes a QDateTime with
        // milliseconds, hence the same format on the expected side; a plain ISO date would not
        // match.
        QCOMPARE(linhas(f, "SELECT dsAnotacao, cdop, dtalter FROM MONITORACAO"),
                 QStringList{digitada.toUpper() + "|7|" + kAgora.toString(Qt::ISODateWithMs)});
        QCOMPARE(notas(f), QStringList{"9|7|" + nota});
        // The tilde shows that cdPonto and CdCid must stay null for a note made here, not become 0
        // or empty text.
        QCOMPARE(linhas(f, "SELECT cdPonto, CdCid, flOrigem FROM MONITCHECKPOINT"),
                 QStringList{"~|~|0"});
        // The opener reads the new note from this field, so it must carry the upper-case form that
        // was stored and not the text as typed.
        QCOMPARE(w->DsAnotacao, digitada.toUpper());
        QCOMPARE(f.caixas.texts(), QStringList());
    }

    // The note holds 60 characters: a 61st typed is not taken, and the 60 are saved.
    void noteOfSixty() {
        ViagensFixture f;
        base::ManualClock relogio(kAgora);
        f.db.exec("INSERT INTO MONITORACAO (cdMonit, flSituacao) VALUES (9, 1)");
        auto w = janelaNota("");
        w->dfAnotacao->setFocus();
        // Keys are sent one at a time so that the field itself decides on each: the first 60 are
        // taken and the last is dropped. The field still shows small letters afterwards, while the
        // stored text is in capitals, so the conversion belongs to the save and not to the typing.
        QTest::keyClicks(w->dfAnotacao, QString(61, u'a'));
        QCOMPARE(w->dfAnotacao->text(), QString(60, u'a'));
        w->bbtConfirma->click();
        QCOMPARE(f.db.value("SELECT dsAnotacao FROM MONITORACAO").toString(), QString(60, u'A'));
    }

    // Cancel writes nothing; a note that cannot be recorded leaves the monitoring's note as it
    // was, after the error box.
    void noteCancelledOrFailed() {
        ViagensFixture f;
        f.db.exec(
            "INSERT INTO MONITORACAO (cdMonit, flSituacao, dsAnotacao) VALUES (9, 1, "
            "'ANTIGA')");
        auto w = janelaNota("ANTIGA");
        w->dfAnotacao->setText("nova");
        w->bbtCancela->click();
        QVERIFY(!w->FlAlterou);
        QCOMPARE(notas(f), QStringList());

        // Without its table the history insert fails, while the monitoring row could still be
        // updated. The checks below therefore show that the two writes stand or fall together,
        // whichever of them is attempted first.
        f.db.exec("DROP TABLE MONITCHECKPOINT");
        w = janelaNota("ANTIGA");
        w->dfAnotacao->setText("nova");
        w->bbtConfirma->click();
        QCOMPARE(f.caixas.shown().size(), 1);
        QCOMPARE(f.db.value("SELECT dsAnotacao FROM MONITORACAO").toString(),
                 QStringLiteral("ANTIGA"));
        // The field handed to the opener must also keep the old text, or the opener would display
        // a note that was never stored.
        QCOMPARE(w->DsAnotacao, QStringLiteral("ANTIGA"));
    }

    // --- the position rate

    // The rule's intervals (60 for an empty one), the operator's interval and duration, and
    // what is left of a request running by the clock.
    void rateOpening_data() {
        // The rule number goes into cdGerRiscoCli of the trip and selects the two risk-area
        // intervals: rule 2 gives 5 inside and 15 outside, rule 3 gives 60 and 30, the 60 standing
        // for an interval left empty.
        QTest::addColumn<int>("regra");
        QTest::addColumn<int>("minutosAtras");      // -1: no request start
        QTest::addColumn<QStringList>("esperado");  // Dentro|Fora|Intervalo|Duração|situação
        // The request lasts 120 minutes and began 30 minutes ago, so 120 - 30 = 90 remain and the
        // operator's 10 minutes and 02:00 are shown.
        QTest::newRow("running") << 2 << 30
                                 << QStringList{"5", "15", "10", "02:00",
                                                "Em Andamento -> Restando 90 Minuto(s) para "
                                                "concluir"};
        // One minute past the 120 of the request, so the interval and the status come up empty.
        // The lone colon is an empty duration: a masked QLineEdit drops its blanks from text() but
        // keeps the separator.
        QTest::newRow("ran out") << 2 << 121 << QStringList{"5", "15", "", ":", ""};
        QTest::newRow("no start") << 3 << -1 << QStringList{"60", "30", "", ":", ""};
    }
    void rateOpening() {
        QFETCH(int, regra);
        QFETCH(int, minutosAtras);
        QFETCH(QStringList, esperado);
        ViagensFixture f;
        base::ManualClock relogio(kAgora);
        unidade(f, 17803);
        f.db.exec("UPDATE VIAGEM SET cdGerRiscoCli = :r", {{"r", regra}});
        auto w = janelaPPM(17803);
        QCOMPARE(w->windowTitle(),
                 QStringLiteral("Altera a Situação Atual das Posições Por Minuto de um Veículo"));
        // The opener's values have to be in place before Inicializa, which decides from them and
        // the clock what to show. They are set in every row, so only the start time makes the
        // difference between a running request and none.
        w->VLIntervMonitOper = 10;
        w->VlDuracaoPedPos = 120;
        // For 30 minutes this is 1800 seconds back, 07:30. For -1 the start is left unassigned,
        // which the window must treat as no request even though an interval and a duration are
        // present.
        if (minutosAtras >= 0)
            w->DtIniPedPos = kAgora.addSecs(-60 * minutosAtras);
        w->Inicializa();
        QCOMPARE((QStringList{w->dfDentro->text(), w->dfFora->text(), w->dfIntervOper->text(),
                              w->dfDuraOper->text(), w->lbSit->text()}),
                 esperado);
        // The risk-area intervals belong to the customer's rule and can only be looked at here,
        // whichever rule applies.
        QVERIFY(!w->gbAreaRisco->isEnabled());
    }

    // The two actions follow their rights; the company 696234 gets none.
    void rateRights() {
        ViagensFixture f;
        unidade(f, 17803);
        // The list replaces the rights janelaPPM gives by default. Code 300013003 opens the
        // request for one position and 300013004 the change of rate. The second window must not
        // keep the first one's right, so each call has to start from a fresh list.
        auto w = janelaPPM(17803, {"300013003"});
        w->Inicializa();
        QVERIFY(w->bbtPedePosicao->isEnabled());
        QVERIFY(!w->bbtConfirma->isEnabled());
        w = janelaPPM(17803, {"300013004"});
        w->Inicializa();
        QVERIFY(!w->bbtPedePosicao->isEnabled());
        QVERIFY(w->bbtConfirma->isEnabled());
        // Opened with the default rights, with which the other tests can use both buttons, so the
        // company number alone is what disables the fields and the buttons here.
        w = janelaPPM(696234);
        w->Inicializa();
        for (QWidget* c : std::initializer_list<QWidget*>{w->dfIntervOper, w->dfDuraOper,
                                                          w->bbtConfirma, w->bbtPedePosicao})
            QVERIFY2(!c->isEnabled(), qPrintable(c->objectName()));
    }

    // Each check keeps the window open on its field and sends nothing.
    void rateChecks_data() {
        // Each row spoils only one of the two values, so exactly one message is expected and the
        // order in which interval and duration are checked is left open.
        QTest::addColumn<QString>("intervalo");
        QTest::addColumn<QString>("duracao");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("above 60") << "61"
                                  << "01:00"
                                  << "Valor Inválido (Maior do que 60)";
        QTest::newRow("below 0") << "-1"
                                 << "01:00"
                                 << "Valor Inválido (Menor do que 0)";
        QTest::newRow("not a number") << "1x"
                                      << "01:00"
                                      << "Intervalo Inválido";
        QTest::newRow("24 hours") << "10"
                                  << "24:00"
                                  << "Hora informada deve estar entre 0 e 23. Por favor, informe "
                                     "novamente.";
        QTest::newRow("60 minutes")
            << "10"
            << "01:60"
            << "Minutos informados devem estar entre 0 e 59. Por favor, informe novamente.";
        // A single digit leaves the masked field incomplete, which is a different case from an
        // empty duration: it is refused outright, while an empty one leads to a question in
        // rateDefaults.
        QTest::newRow("half typed")
            << "10"
            << "1"
            << "Duração informada não é válida, preencha o campo corretamente";
    }
    void rateChecks() {
        QFETCH(QString, intervalo);
        QFETCH(QString, duracao);
        QFETCH(QString, mensagem);
        ViagensFixture f;
        unidade(f, 17803);
        auto w = janelaPPM(17803);
        w->Inicializa();
        // The window has to be shown first, since isVisible is false for a window that was never
        // shown and the check below could not tell that it stayed open.
        w->show();
        w->dfIntervOper->setText(intervalo);
        w->dfDuraOper->setText(duracao);
        w->bbtConfirma->click();
        // The list must hold this message alone, which also proves that the question about sending
        // the command is not asked before the values have passed their checks.
        QCOMPARE(f.caixas.texts(), QStringList{mensagem});
        QCOMPARE(f.caixas.shown().first().caption, QStringLiteral("Atenção!"));
        QVERIFY(w->FlAlterou);
        QVERIFY(w->isVisible());
        QCOMPARE(f.db.value("SELECT COUNT(*) FROM CMDVEIC").toInt(), 0);
    }

    // The limits themselves are accepted: an interval of 0 or 60, hours 0 and 23, minutes 0 and
    // 59; what is recorded is the interval and the duration in minutes (0 when typed so).
    void rateLimitsAccepted_data() {
        QTest::addColumn<QString>("intervalo");
        QTest::addColumn<QString>("duracao");
        QTest::addColumn<QString>("gravado");  // interval|minutes
        QTest::newRow("interval 0") << "0"
                                    << "01:00"
                                    << "0|60";
        // A typed 00:00 is recorded as 0 minutes. It must not be taken for an empty duration,
        // which would bring up the question of rateDefaults and be recorded as null.
        QTest::newRow("interval 60, no time") << "60"
                                              << "00:00"
                                              << "60|0";
        QTest::newRow("59 minutes") << "10"
                                    << "00:59"
                                    << "10|59";
        // 23 hours are 23 * 60 = 1380 minutes.
        QTest::newRow("23 hours") << "10"
                                  << "23:00"
                                  << "10|1380";
    }
    void rateLimitsAccepted() {
        QFETCH(QString, intervalo);
        QFETCH(QString, duracao);
        QFETCH(QString, gravado);
        ViagensFixture f;
        base::ManualClock relogio(kAgora);
        // Company 211 does not take the change of rate, so the typed values are written straight
        // to the monitoring, and an interval of 0 can be seen there as 0.
        unidade(f, 211);
        auto w = janelaPPM(211);
        w->Inicializa();
        w->dfIntervOper->setText(intervalo);
        w->dfDuraOper->setText(duracao);
        // The answer is queued before the click because the box opens and must be answered inside
        // it.
        f.caixas.answer(MsgButton::Yes, "Confirma envio do comando para o veículo?");
        w->bbtConfirma->click();
        QCOMPARE(f.caixas.texts(), QStringList{"Confirma envio do comando para o veículo?"});
        QCOMPARE(linhas(f,
                        "SELECT vlIntervMonitOper, vlDuracaoPedPos, dtIniPedPos FROM "
                        "MONITORACAO"),
                 QStringList{gravado + "|" + kAgora.toString(Qt::ISODateWithMs)});
    }

    // A technology that does not take the change: the operator's choice is recorded on the
    // monitoring and in a note, and handed back; 23:59 is 1439 minutes.
    void rateRecordedWhenNotSent() {
        ViagensFixture f;
        base::ManualClock relogio(kAgora);
        unidade(f, 211);
        auto w = janelaPPM(211);
        w->Inicializa();
        w->dfIntervOper->setText("10");
        w->dfDuraOper->setText("23:59");
        f.caixas.answer(MsgButton::Yes, "Confirma envio do comando para o veículo?");
        w->bbtConfirma->click();
        QCOMPARE(f.caixas.shown().first().caption, QStringLiteral("Confirmação"));
        // No is the default button, so a stray Enter on the question sends nothing to the vehicle.
        QCOMPARE(f.caixas.shown().first().defaultButton, MsgButton::No);
        QCOMPARE(linhas(f,
                        "SELECT vlIntervMonitOper, vlDuracaoPedPos, dtIniPedPos FROM "
                        "MONITORACAO"),
                 QStringList{"10|1439|" + kAgora.toString(Qt::ISODateWithMs)});
        // Only the unaccented letters are in capitals; the accented ones keep the case they had in
        // the message, as in MONITORAçãO beside ÁREA. The expected text has to be kept letter for
        // letter. The 5 and 15 are the risk-area intervals of the customer's rule.
        QCOMPARE(notas(f), QStringList{"9|7|ALTERADA A PPM PARA MONITORAçãO: INTERVALO=10MIN; "
                                       "DURAçãO=23:59H/M; INíCIO EM 10/05/2024 08:00:00. ÁREA DE "
                                       "RISCO: DENTRO=5 E FORA=15"});
        QCOMPARE(f.db.value("SELECT dtCheckPoint FROM MONITCHECKPOINT").toDateTime(), kAgora);
        // The opener gets the same numbers as the table, so the duration comes back as minutes and
        // not as the typed 23:59.
        QCOMPARE(w->VLIntervMonitOper, 10);
        QCOMPARE(w->VlDuracaoPedPos, 1439);
        QCOMPARE(w->DtIniPedPos, kAgora);
        QVERIFY(!w->isVisible());
    }

    // An empty interval takes the customer's default (60 without one); an empty duration is
    // asked about: No goes back, Yes records none.
    void rateDefaults() {
        ViagensFixture f;
        base::ManualClock relogio(kAgora);
        unidade(f, 211);
        auto w = janelaPPM(211);
        w->Inicializa();
        w->show();
        const QString pergunta =
            "Não foi informada a duração, será gravado nula a informação no "
            "sistema, deseja continuar?";
        // Both fields are left empty. The interval is filled with the customer's default, 20 here,
        // without a question; the missing duration is then asked about. After No the 20 stays in
        // the field, so the operator sees what would be used.
        f.caixas.answer(MsgButton::No, pergunta);
        w->bbtConfirma->click();
        QCOMPARE(w->dfIntervOper->text(), QStringLiteral("20"));
        QVERIFY(w->isVisible());
        QCOMPARE(f.caixas.texts(), QStringList{pergunta});

        // Without a customer default the fallback is 60. A new window is opened because the first
        // one already has 20 in its field.
        f.db.exec("UPDATE Cliente SET vlPPMPadrao = NULL");
        w = janelaPPM(211);
        w->Inicializa();
        f.caixas.clear();
        // Two boxes come up in one click, first the missing duration and then the sending, and
        // each answer is tied to its own question.
        f.caixas.answer(MsgButton::Yes, pergunta);
        f.caixas.answer(MsgButton::Yes, "Confirma envio do comando para o veículo?");
        w->bbtConfirma->click();
        QCOMPARE(w->dfIntervOper->text(), QStringLiteral("60"));
        // The duration is null in the table, while the window hands back 0 for the same thing, as
        // the next check shows; code reading either one has to know the difference.
        QCOMPARE(linhas(f, "SELECT vlIntervMonitOper, vlDuracaoPedPos FROM MONITORACAO"),
                 QStringList{"60|~"});
        QCOMPARE(w->VlDuracaoPedPos, 0);
    }

    // Jabur takes the change: the command is queued and noted; the same change again within 5
    // minutes is refused with its message and records nothing.
    void rateSentAndRepeated() {
        ViagensFixture f;
        base::ManualClock relogio(kAgora);
        unidade(f, 17803);
        auto w = janelaPPM(17803);
        w->Inicializa();
        w->dfIntervOper->setText("10");
        w->dfDuraOper->setText("02:00");
        f.caixas.answer(MsgButton::Yes, "Confirma envio do comando para o veículo?");
        w->bbtConfirma->click();
        // A box without a queued answer would be listed here, so the only thing the operator meets
        // on a successful send is the confirmation.
        QCOMPARE(f.caixas.unexpected(), QStringList());
        QCOMPARE(f.db.value("SELECT COUNT(*) FROM CMDVEIC").toInt(), 1);
        // When the technology sends the change itself, the note has its own wording: the start is
        // written as 2024-05-10 and a semicolon parts the risk-area values, unlike the note of
        // rateRecordedWhenNotSent.
        QCOMPARE(notas(f).last(),
                 "9|7|ENVIADO COMANDO DE ALTERA PPM COM: INTERVALO=10MIN; "
                 "DURAçãO=02:00H/M; INíCIO EM 2024-05-10 08:00:00. ÁREA DE "
                 "RISCO: DENTRO=5; FORA=15");
        const int notasAntes = notas(f).size();
        const QStringList monitoracao =
            linhas(f, "SELECT vlIntervMonitOper, vlDuracaoPedPos, dtIniPedPos FROM MONITORACAO");

        // Two minutes in milliseconds, 120000, well inside the five. Moving the clock also matters
        // for the last comparison: a refused command that still rewrote the start would leave
        // 08:02 in place of 08:00.
        relogio.advance(2 * 60 * 1000);
        w = janelaPPM(17803);
        w->Inicializa();
        w->dfIntervOper->setText("10");
        w->dfDuraOper->setText("02:00");
        f.caixas.clear();
        f.caixas.answer(MsgButton::Yes, "Confirma envio do comando para o veículo?");
        w->bbtConfirma->click();
        QCOMPARE(f.caixas.texts().last(),
                 QStringLiteral("Este comando foi enviado há menos de 5 minutos e não poderá ser "
                                "enviado novamente neste momento."));
        QCOMPARE(f.db.value("SELECT COUNT(*) FROM CMDVEIC").toInt(), 1);
        QCOMPARE(notas(f).size(), notasAntes);
        QCOMPARE(linhas(f,
                        "SELECT vlIntervMonitOper, vlDuracaoPedPos, dtIniPedPos FROM "
                        "MONITORACAO"),
                 monitoracao);
        // The second window was opened without an interval, and a refused change must not hand the
        // typed 10 back as if it had taken effect.
        QCOMPARE(w->VLIntervMonitOper, 0);
    }

    // A technology that takes the change announces an interval of 0 as 60.
    void rateZeroAnnounced() {
        ViagensFixture f;
        base::ManualClock relogio(kAgora);
        unidade(f, 17803);
        auto w = janelaPPM(17803);
        w->Inicializa();
        w->dfIntervOper->setText("0");
        w->dfDuraOper->setText("01:00");
        f.caixas.answer(MsgButton::Yes, "Confirma envio do comando para o veículo?");
        w->bbtConfirma->click();
        // Company 211 records 0 as it stands in rateLimitsAccepted; here the operator is told that
        // 60 is used instead. Other boxes may appear too, so only the presence of this one is
        // checked.
        QVERIFY(f.caixas.texts().contains(
            "O cliente não possui Valor de PPM padrão. Para esta operação, assumido 60."));
    }

    // Jabur refusing for another reason than a repetition (the unit lacks the command): no
    // repetition message, nothing recorded.
    void rateRefusedNotRepeated() {
        ViagensFixture f;
        base::ManualClock relogio(kAgora);
        unidade(f, 17803);
        // With the company's commands gone the change is refused on the first try, when no earlier
        // command exists that could be repeated.
        f.db.exec("DELETE FROM CMDEMPRASTR");
        auto w = janelaPPM(17803);
        w->Inicializa();
        w->dfIntervOper->setText("10");
        w->dfDuraOper->setText("02:00");
        f.caixas.answer(MsgButton::Yes, "Confirma envio do comando para o veículo?");
        // The wording of this refusal is not fixed by the test, so whatever box appears gets its
        // default answer. Only the repetition message is ruled out below.
        f.caixas.answerAllWithDefault(true);
        w->bbtConfirma->click();
        QVERIFY(!f.caixas.texts().contains(
            "Este comando foi enviado há menos de 5 minutos e não poderá ser enviado novamente "
            "neste momento."));
        QCOMPARE(f.db.value("SELECT COUNT(*) FROM CMDVEIC").toInt(), 0);
        QCOMPARE(notas(f), QStringList());
        QCOMPARE(linhas(f, "SELECT vlIntervMonitOper, vlDuracaoPedPos FROM MONITORACAO"),
                 QStringList{"~|~"});
    }

    // Company 211: the request marks the monitoring as waiting; a second one while it waits is
    // refused and sends nothing.
    void extraPositionPending() {
        ViagensFixture f;
        base::ManualClock relogio(kAgora);
        unidade(f, 211);
        // An interval and a duration are put in first so that their loss can be seen: the request
        // turns 10 and 60 into null and -2, where -2 marks a position being waited for.
        f.db.exec("UPDATE MONITORACAO SET vlIntervMonitOper = 10, vlDuracaoPedPos = 60");
        auto w = janelaPPM(211);
        w->Inicializa();
        w->bbtPedePosicao->click();
        QCOMPARE(linhas(f,
                        "SELECT vlIntervMonitOper, vlDuracaoPedPos, dtIniPedPos FROM "
                        "MONITORACAO"),
                 QStringList{"~|-2|~"});
        QVERIFY(!f.caixas.texts().contains("Já existe um pedido de posição pendente."));
        const QStringList antes = notas(f);
        // The first request may have queued a command of its own, so the second is measured
        // against this count and not against zero.
        const int fila = f.db.value("SELECT COUNT(*) FROM CMDVEIC").toInt();

        // A new window shares nothing with the first one, so the waiting request can only be known
        // from what was recorded.
        w = janelaPPM(211);
        w->Inicializa();
        f.caixas.clear();
        w->bbtPedePosicao->click();
        QCOMPARE(f.caixas.texts(), QStringList{"Já existe um pedido de posição pendente."});
        QCOMPARE(notas(f), antes);
        QCOMPARE(f.db.value("SELECT COUNT(*) FROM CMDVEIC").toInt(), fila);
        // The button was still enabled before the click, since the message came from it; it is
        // turned off once the request has been refused.
        QVERIFY(!w->bbtPedePosicao->isEnabled());
    }

    // Company 211 asks for a position only while none is waiting: a waiting request is a
    // negative duration or a request number on the monitoring.
    void extraPositionWaiting_data() {
        QTest::addColumn<QVariant>("duracao");
        QTest::addColumn<QVariant>("pedido");
        QTest::addColumn<bool>("pede");
        QTest::newRow("nothing recorded") << QVariant() << QVariant() << true;
        // Zero in either column means the same as null, so the test for waiting has to be below
        // zero for the duration and other than zero for the number.
        QTest::newRow("duration 0, request 0") << QVariant(0) << QVariant(0) << true;
        QTest::newRow("an interval running") << QVariant(30) << QVariant() << true;
        QTest::newRow("duration -1") << QVariant(-1) << QVariant() << false;
        QTest::newRow("a request waiting") << QVariant(-2) << QVariant() << false;
        QTest::newRow("a request number") << QVariant() << QVariant(1) << false;
    }
    void extraPositionWaiting() {
        QFETCH(QVariant, duracao);
        QFETCH(QVariant, pedido);
        QFETCH(bool, pede);
        ViagensFixture f;
        base::ManualClock relogio(kAgora);
        unidade(f, 211);
        // The start lies 600 seconds back, at 07:50. In the row with a duration of 30 an interval
        // is thus still running with 20 minutes to go, and the request is expected to wipe it out.
        f.db.exec(
            "UPDATE MONITORACAO SET vlIntervMonitOper = 10, vlDuracaoPedPos = :d, NRPEDPOS = :p, "
            "dtIniPedPos = :i",
            {{"d", duracao}, {"p", pedido}, {"i", kAgora.addSecs(-600)}});
        const QStringList antes =
            linhas(f, "SELECT vlIntervMonitOper, vlDuracaoPedPos, dtIniPedPos FROM MONITORACAO");
        auto w = janelaPPM(211);
        // Operator 8 is set on the window only to differ from the session's 7, so the 7 in the
        // rows below can have come from nowhere but the session.
        w->CdOp = 8;
        w->Inicializa();
        w->bbtPedePosicao->click();
        // A request that goes out clears the interval and the start and sets -2; a refused one
        // must leave all three columns exactly as seeded.
        QCOMPARE(linhas(f,
                        "SELECT vlIntervMonitOper, vlDuracaoPedPos, dtIniPedPos FROM "
                        "MONITORACAO"),
                 pede ? QStringList{"~|-2|~"} : antes);
        QCOMPARE(f.caixas.texts().contains("Já existe um pedido de posição pendente."), !pede);
        if (!pede) {
            QCOMPARE(f.db.value("SELECT COUNT(*) FROM CMDVEIC").toInt(), 0);
            QCOMPARE(test::readRows(f.db, test::rows::MonitHist), QStringList());
            return;
        }
        // the request asked: its note, under the session's operator (not the window's 8)
        KDV_COMPARE_ROWS(test::rows::MonitCheckPoint,
                         test::readRows(f.db, test::rows::MonitCheckPoint),
                         QStringList{"9|7|~|~|agora|FORCADO POSICAO|0|agora|agora"});
        // The request leaves a second trace in MONITHIST with the same text, and it too carries
        // the session's operator 7.
        KDV_COMPARE_ROWS(test::rows::MonitHist, test::readRows(f.db, test::rows::MonitHist),
                         QStringList{"9|agora|1|FORCADO POSICAO|5|agora|agora|7"});
    }

    // A unit without its company or its tracker: the request says which is missing, sends
    // nothing and records nothing.
    void extraPositionWithoutUnit_data() {
        QTest::addColumn<int>("empresa");
        QTest::addColumn<QString>("rastreador");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("no company") << 0 << "17001"
                                    << "Empresa de rastreamento não informada. Verifique.";
        // Two spaces stand for a tracker number that looks filled in; it has to be trimmed before
        // it is tested.
        QTest::newRow("blank tracker") << 17803 << "  "
                                       << "Número do rastreador não informado. Verifique.";
    }
    void extraPositionWithoutUnit() {
        QFETCH(int, empresa);
        QFETCH(QString, rastreador);
        ViagensFixture f;
        base::ManualClock relogio(kAgora);
        // The database holds a complete unit in both rows. What is missing is missing only from
        // the values given to the window, so those are what the request has to check.
        unidade(f, 17803);
        auto w = janelaPPM(empresa);
        w->CdEndRastr = rastreador;
        w->Inicializa();
        w->bbtPedePosicao->click();
        QFETCH(QString, mensagem);
        QCOMPARE(f.caixas.texts(), QStringList{mensagem});
        QCOMPARE(f.db.value("SELECT COUNT(*) FROM CMDVEIC").toInt(), 0);
        QCOMPARE(f.db.value("SELECT COUNT(*) FROM MONITHIST WHERE DSHIST LIKE '%POSICAO%'").toInt(),
                 0);
    }

    // --- the contingency plan

    // The drive's folder stands for the drive; a customer without a document shows the
    // default one; a path that leaves the drive's folder shows nothing.
    void planDocument_data() {
        QTest::addColumn<QVariant>("arquivo");
        QTest::addColumn<QString>("padrao");    // the setting PlanoContingenciaPadrao
        QTest::addColumn<QString>("esperado");  // inside the drive's folder; "-": nothing
        QTest::newRow("default") << QVariant() << ""
                                 << "procedimentos/contingência/diversos/principal.html";
        // Written with a small drive letter and backslashes, yet it must end up under the mapped
        // folder as geral/pgr.html; the letter is matched without regard to case.
        QTest::newRow("default set") << QVariant() << "o:\\geral\\pgr.html"
                                     << "geral/pgr.html";
        QTest::newRow("customer's") << QVariant("O:\\pgr\\101.html") << ""
                                    << "pgr/101.html";
        // One step up from pgr reaches the drive's folder and the second leaves it, so the path
        // has to be resolved before it is compared with the folder.
        QTest::newRow("leaving the folder") << QVariant("O:\\pgr\\..\\..\\segredo.html") << ""
                                            << "-";
        // Only Unidade_O is set, so drive Q has no folder and the path must not be opened as it
        // stands.
        QTest::newRow("unmapped drive") << QVariant("Q:\\pgr\\101.html") << ""
                                        << "-";
    }
    void planDocument() {
        QFETCH(QVariant, arquivo);
        QFETCH(QString, padrao);
        QFETCH(QString, esperado);
        ViagensFixture f;
        // The fakes have to be in place before the window is created, as the window gets its
        // browser then; ultimo is the browser made last.
        test::FakeBrowsers browsers;
        QTemporaryDir unidade;
        Parametros().setValue("Unidade_O", unidade.path());
        // Written even when empty, so that no row depends on an earlier value. An empty setting
        // counts as none and leads to the built-in path of the first row.
        Parametros().setValue("PlanoContingenciaPadrao", padrao);
        f.db.exec("UPDATE Cliente SET dsArqPCont = :a WHERE cdCli = 101", {{"a", arquivo}});
        std::unique_ptr<TfrmMonitPlanoCont> w(forms::Forms::create<TfrmMonitPlanoCont>(nullptr));
        w->CdCliMonit = 101;
        w->Inicializa();
        // No document is put in the temporary folder: the test looks at the address handed to the
        // browser, not at the page. A rejected path loads about:blank, so the browser does get a
        // call.
        const QUrl url = esperado == u"-" ? QUrl("about:blank")
                                          : QUrl::fromLocalFile(unidade.path() + u'/' + esperado);
        QCOMPARE(browsers.ultimo->carregados, QList<QUrl>{url});
        // Checked in every row, so the customer's name appears even when the document is rejected.
        QCOMPARE(w->dfNomeCli->text(), QStringLiteral("CLIENTE UM"));
        QCOMPARE(w->lbCliente->text(), QStringLiteral("Cliente da Monitoração"));
        // a local document: no scripts, nothing from the network
        QVERIFY(!browsers.ultimo->politica.allowScripts);
        QVERIFY(browsers.ultimo->politica.restrictNetwork);
        QVERIFY(browsers.ultimo->politica.hosts.isEmpty());
    }

    // The trip's customer first when there is one; the choice offered as the opener says, and
    // each change loads that customer's document. A negative monitoring customer shows nothing.
    void planChoice() {
        ViagensFixture f;
        test::FakeBrowsers browsers;
        QTemporaryDir unidade;
        Parametros().setValue("Unidade_O", unidade.path());
        Parametros().setValue("PlanoContingenciaPadrao", "");
        // Each customer gets a document named after its own number, so the address loaded tells
        // whose plan was chosen.
        f.db.exec("UPDATE Cliente SET dsArqPCont = CONCAT('O:\\pgr\\', cdCli, '.html')");
        std::unique_ptr<TfrmMonitPlanoCont> w(forms::Forms::create<TfrmMonitPlanoCont>(nullptr));
        w->CdCliMonit = 101;
        w->CdCliViag = 102;
        w->EscolhaHabilitada = true;
        w->Inicializa();
        QVERIFY(w->rgCliente->isEnabled());
        QVERIFY(w->rbAutEmb->isChecked());
        QCOMPARE(w->lbCliente->text(), QStringLiteral("Cliente da AE"));
        QCOMPARE(w->dfNomeCli->text(), QStringLiteral("ALFA CLIENTE"));
        w->rbMonitoracao->setChecked(true);
        QCOMPARE(w->dfNomeCli->text(), QStringLiteral("CLIENTE UM"));
        // One load for each choice, in order. Switching radio buttons changes two of them, one off
        // and one on, and this list would show a second load if both changes were acted on.
        QCOMPARE(browsers.ultimo->carregados,
                 (QList<QUrl>{QUrl::fromLocalFile(unidade.path() + "/pgr/102.html"),
                              QUrl::fromLocalFile(unidade.path() + "/pgr/101.html")}));
        w->bbtAnterior->click();
        w->bbtProximo->click();
        QCOMPARE(browsers.ultimo->historico, QStringList({"back", "forward"}));

        // The new window is created before reset destroys the old one, and ultimo then refers to
        // the new window's browser, whose list of loads starts empty.
        w.reset(forms::Forms::create<TfrmMonitPlanoCont>(nullptr));
        w->CdCliMonit = -1;
        w->Inicializa();
        // Nothing is loaded at all for a negative customer, not even the blank page that a
        // rejected path gets in planDocument.
        QVERIFY(browsers.ultimo->carregados.isEmpty());
        QVERIFY(w->dfNomeCli->text().isEmpty());
        QVERIFY(!w->rgCliente->isEnabled());

        // customer 0 is looked for (and not found): the default document
        w.reset(forms::Forms::create<TfrmMonitPlanoCont>(nullptr));
        w->CdCliMonit = 0;
        w->Inicializa();
        QCOMPARE(browsers.ultimo->carregados,
                 QList<QUrl>{QUrl::fromLocalFile(
                     unidade.path() + "/procedimentos/contingência/diversos/principal.html")});
        QCOMPARE(w->lbCliente->text(), QStringLiteral("Cliente da Monitoração"));
        QVERIFY(w->dfNomeCli->text().isEmpty());
    }
    // What the operator reads on the position-rate window and on the note window, and how many
    // digits the rate's fields take (three; the risk-area ones are shown only).
    void rateAndNoteTexts_data() {
        // The column nota selects the window and onde says where on it to look: a widget's name,
        // the caption belonging to a field, a set of groups or labels, or nothing for the title
        // bar.
        QTest::addColumn<bool>("nota");
        QTest::addColumn<QString>("onde");
        QTest::addColumn<QStringList>("textos");
        QTest::newRow("rate: header")
            << false << "lbCabecalho" << QStringList{"Situação Atual da Posição por Minuto"};
        // The trailing space in the second group title is part of the expected text.
        QTest::newRow("rate: groups")
            << false << "grupos" << QStringList{"Área de Risco", "Monitoração "};
        QTest::newRow("rate: inside") << false << "rotulo:dfDentro" << QStringList{"Dentro"};
        QTest::newRow("rate: outside") << false << "rotulo:dfFora" << QStringList{"Fora"};
        QTest::newRow("rate: interval")
            << false << "rotulo:dfIntervOper" << QStringList{"Intervalo"};
        QTest::newRow("rate: duration") << false << "rotulo:dfDuraOper" << QStringList{"Duração"};
        QTest::newRow("rate: units")
            << false << "rotulos" << QStringList{"(Em minutos)", "(em HH:MM)"};
        // The ampersand marks the Alt key of the button: O here and C for the cancel button, so
        // the two do not compete for the same letter.
        QTest::newRow("rate: confirm") << false << "bbtConfirma" << QStringList{"C&onfirma"};
        QTest::newRow("rate: cancel") << false << "bbtCancela" << QStringList{"&Cancela"};
        QTest::newRow("rate: one position")
            << false << "bbtPedePosicao" << QStringList{"Pede Uma Posição"};
        QTest::newRow("note: title bar") << true << QString() << QStringList{"Anotação"};
        QTest::newRow("note: confirm") << true << "bbtConfirma" << QStringList{"C&onfirma"};
        QTest::newRow("note: cancel") << true << "bbtCancela" << QStringList{"&Cancela"};
    }
    void rateAndNoteTexts() {
        QFETCH(bool, nota);
        QFETCH(QString, onde);
        QFETCH(QStringList, textos);
        ViagensFixture f;
        if (nota) {
            auto w = janelaNota("");
            KDV_COMPARE_TEXTS(w.get(), onde, textos);
            return;
        }
        unidade(f, 17803);
        auto w = janelaPPM(17803);
        w->Inicializa();
        KDV_COMPARE_TEXTS(w.get(), onde, textos);
    }

    void rateFieldsOfThreeDigits() {
        ViagensFixture f;
        unidade(f, 17803);
        auto w = janelaPPM(17803);
        w->Inicializa();
        w->show();
        w->dfIntervOper->clear();
        QTest::keyClicks(w->dfIntervOper, QStringLiteral("12"));
        QCOMPARE(w->dfIntervOper->text(), QStringLiteral("12"));
        // With 12 in the field there is room for one more digit, so of 3 and 4 only the 3 is taken
        // and the field reads 123.
        QTest::keyClicks(w->dfIntervOper, QStringLiteral("34"));
        QCOMPARE(w->dfIntervOper->text(), QStringLiteral("123"));
        // The risk-area fields are disabled and cannot be typed into, so their limit is read from
        // the property instead.
        QCOMPARE(w->dfDentro->maxLength(), 3);
        QCOMPARE(w->dfFora->maxLength(), 3);
    }

    // What the operator reads on the contingency-plan viewer.
    void planTexts_data() {
        QTest::addColumn<QString>("onde");
        QTest::addColumn<QStringList>("textos");
        QTest::newRow("title bar")
            << QString() << QStringList{"Mostra o Plano de Contigência do Cliente"};
        QTest::newRow("header") << "lbCabecalho" << QStringList{"Plano de Contingência do Cliente"};
        // The title breaks off after "na " because the captions of the two radio buttons inside
        // the group finish the sentence.
        QTest::newRow("choice") << "grupos"
                                << QStringList{
                                       "Selecionar o PGR considerando o cliente constante na "};
        QTest::newRow("monitoring") << "rbMonitoracao" << QStringList{"Monitoração"};
        QTest::newRow("trip") << "rbAutEmb" << QStringList{"Autorização de Embarque"};
        QTest::newRow("back") << "bbtAnterior" << QStringList{"Anterior"};
        QTest::newRow("forward") << "bbtProximo" << QStringList{"Próximo"};
        QTest::newRow("return") << "bbtRetornar" << QStringList{"&Retornar"};
    }
    void planTexts() {
        QFETCH(QString, onde);
        QFETCH(QStringList, textos);
        ViagensFixture f;
        test::FakeBrowsers browsers;
        // Inicializa is not called: the captions must be there from creation, without a customer
        // having been set.
        std::unique_ptr<TfrmMonitPlanoCont> w(forms::Forms::create<TfrmMonitPlanoCont>(nullptr));
        KDV_COMPARE_TEXTS(w.get(), onde, textos);
    }
};

// Supplies main with the application object that widgets need. The moc output is included after it
// because a class with Q_OBJECT declared in a source file has its generated code compiled together
// with that file.
QTEST_MAIN(TestMonitoracao)
#include "tst_monitoracao.moc"
