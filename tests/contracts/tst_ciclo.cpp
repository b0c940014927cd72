// A contract's life cycle from the contracts window: suspend, reactivate with the yearly
// adjustment, cancel through its dialog, the customer's service post, and the procedures behind
// them, offscreen on the embedded engine.

#include <QCheckBox>
#include <QDateEdit>
#include <QPushButton>
#include <QtTest>
#include <thread>

#include "contracts/CicloContrato.h"
#include "contracts/dialogs/uCadContratoNewCancelar.h"
#include "db/procedures/BillingValues.h"
#include "platform/db/Connection.h"
#include "platform/db/ProcedureRegistry.h"
#include "platform/forms/WindowRegistry.h"
#include "tests/contracts/CicloFixture.h"
#include "tests/support/ScriptedProcedure.h"
#include "tests/support/SecondWorkstation.h"

namespace kdv::contracts {
// Declared by hand so that cancelDialogByClassName can call it before it asks the WindowRegistry
// for the dialog by its class name.
void registraJanelas();
}

using namespace kdv;
using ciclo_teste::Fixture;
using ui::MsgButton;

namespace {

// The tests compare these texts whole with what the message boxes recorded, so a change of wording
// or punctuation in the window must be repeated here.
const QString kNenhum = QStringLiteral("Nenhum contrato foi selecionado!");
// Expected in two situations: at once, without a question, when the list already shows the
// contract as not active, and after the question when another workstation cancelled the contract
// meanwhile (suspendAgainstCancel).
const QString kNaoAtivo =
    QStringLiteral("O contrato selecionado não está ativo. Não é possível efetuar a suspensão!");
const QString kNaoSuspenso = QStringLiteral(
    "O contrato selecionado não está suspenso. Não é possível efetuar a reativação!");
const QString kNaoAtivoSuspenso =
    QStringLiteral("Contrato não está ativo/suspenso. Não será possível cancelar!");
const QString kPerguntaSuspender = QStringLiteral("Deseja realmente suspender o contrato? ");
const QString kPerguntaReativar = QStringLiteral("Deseja realmente reativar o contrato ");
const QString kPerguntaCancelar = QStringLiteral("Deseja realmente cancelar o contrato?");

// Finds a button by its object name among the window's children. A missing button ends the whole
// test program through qFatal, because going on would make the callers click through a null
// pointer.
QPushButton* botao(TfrmCadContratoNew& w, const char* nome) {
    auto* b = w.findChild<QPushButton*>(QString::fromLatin1(nome));
    if (!b)
        qFatal("button missing");
    return b;
}

// Reads the state from the database, not from the window's list, so it shows what was really
// written. The tests expect 1 for an active contract, 2 after a suspension and 3 after a
// cancellation.
int situacao(const Fixture& f, int contrato) {
    return f.inteiro(QStringLiteral("SELECT FLSITUACAO FROM FATCONTRATO WHERE CDCONTRATO = :c"),
                     {{QStringLiteral("c"), contrato}});
}

// FLATIVO of the PAS rows 1 and 2.
QList<int> pas(const Fixture& f) {
    // The fixture starts with both rows on, {1, 1}. A result of {0, 1} therefore means that only
    // row 1 was switched off, and {1, 0} after both were cleared means that only row 1 was
    // switched on.
    return {f.inteiro(QStringLiteral("SELECT FLATIVO FROM PAS WHERE CDPAS = 1")),
            f.inteiro(QStringLiteral("SELECT FLATIVO FROM PAS WHERE CDPAS = 2"))};
}

// The cancel dialog as the operator fills it: a date, the box, OK; answers the question.
std::function<int(QDialog&)> cancela(Fixture& f, const QDate& data, bool solicitacao,
                                     MsgButton resposta, int* lido = nullptr,
                                     bool* fechou = nullptr, const QString& recusa = {}) {
    // The returned function runs later, when the click on the cancel button opens the dialog. It
    // keeps f by reference and lido and fechou as plain pointers, so these variables must live
    // until that click has returned.
    return [&f, data, solicitacao, resposta, lido, fechou, recusa](QDialog& d) {
        auto& c = static_cast<TfrmCadContratoNewCancelar&>(d);
        if (c.edtDataCancelamento->date() != f.relogio.now().date())
            qWarning("the date does not start on today");
        c.edtDataCancelamento->setDate(data);
        c.ckCancelamentoSolicitacao->setChecked(solicitacao);
        // The answers are queued before the click on OK because click() runs the dialog's code at
        // once, and the question has to find its answer waiting. The refusal, when one is
        // expected, comes second, in the order the boxes appear.
        f.caixas.answer(resposta, {.text = kPerguntaCancelar,
                                   .icon = {},
                                   .caption = QStringLiteral("Confirmar"),
                                   .buttons = MsgButton::Yes | MsgButton::No,
                                   .defaultButton = MsgButton::No});
        if (!recusa.isEmpty())
            f.caixas.answer(MsgButton::Ok, recusa);
        c.btnOk->click();
        // Read here, right after the click, while the dialog object is certain to exist. It is 1
        // only when the cancellation went through with the box checked; a No or a refusal leaves
        // 0.
        if (lido)
            *lido = c.CancelamentoSolicitacao;
        // Tells whether the click on OK closed the dialog by itself. It tells a refusal by answer
        // code, which closes the dialog, from a database error or a No, which leave it open.
        if (fechou)
            *fechou = c.isClosed();
        return 0;
    };
}

}  // namespace

// Each test builds its own Fixture, whose clock starts on 10/03/2025, so no test depends on what
// another one wrote. The usual order is: change the data, open the window, queue the answers,
// click, then check the boxes and the database. Data must be changed before the window opens if
// the window is to see it; the tests about another workstation change it afterwards on purpose. A
// slot ending in _data supplies the rows for the slot of the same name.
class TestCiclo : public QObject {
    Q_OBJECT
private slots:
    // Each refusal comes before any question and changes nothing.
    void refusalsBySituation_data() {
        QTest::addColumn<QString>("comando");
        QTest::addColumn<int>("contrato");
        QTest::addColumn<QString>("texto");
        // Contract 40 is active, 41 suspended, 42 cancelled and 43 closed, all opened under
        // customer 101. The pairs missing from the table (suspend 40, reactivate 41, cancel 40 or
        // 41) are the permitted ones, which go on to a question or to the dialog.
        QTest::newRow("suspend suspended") << "btnSuspenderContrato" << 41 << kNaoAtivo;
        QTest::newRow("suspend cancelled") << "btnSuspenderContrato" << 42 << kNaoAtivo;
        QTest::newRow("suspend closed") << "btnSuspenderContrato" << 43 << kNaoAtivo;
        QTest::newRow("reactivate active") << "btnReativarContrato" << 40 << kNaoSuspenso;
        QTest::newRow("reactivate cancelled") << "btnReativarContrato" << 42 << kNaoSuspenso;
        QTest::newRow("reactivate closed") << "btnReativarContrato" << 43 << kNaoSuspenso;
        QTest::newRow("cancel cancelled") << "btnCancelarContrato" << 42 << kNaoAtivoSuspenso;
        QTest::newRow("cancel closed") << "btnCancelarContrato" << 43 << kNaoAtivoSuspenso;
    }
    void refusalsBySituation() {
        QFETCH(QString, comando);
        QFETCH(int, contrato);
        QFETCH(QString, texto);
        Fixture f;
        auto w = f.abre(101, contrato);
        // Read before the click, so the same check serves every row whatever state its contract
        // starts in.
        const int antes = situacao(f, contrato);
        botao(*w, comando.toLatin1().constData())->click();
        QCOMPARE(f.caixas.texts(), QStringList{texto});
        QCOMPARE(f.caixas.unexpected(), QStringList{texto});  // answered by nobody: no question
        // For the cancel rows this shows that the refusal comes before the cancel dialog is
        // opened, not from inside it.
        QVERIFY(f.modais.ran().isEmpty());
        QCOMPARE(situacao(f, contrato), antes);
        QCOMPARE(pas(f), (QList<int>{1, 1}));
    }

    void noContractSelected() {
        Fixture f;
        auto w = f.abre(60);
        // Closing the query leaves the window without a current contract. Each of the three
        // commands must then stop with the same message, which is why the recorded list holds it
        // three times.
        w->QueryPri->close();
        for (const char* b : {"btnSuspenderContrato", "btnReativarContrato", "btnCancelarContrato"})
            botao(*w, b)->click();
        QCOMPARE(f.caixas.texts(), (QStringList{kNenhum, kNenhum, kNenhum}));
    }

    void rightsEnableTheButtons() {
        // Only one right is granted, and only the suspend button is enabled. Contract 40 is active
        // and could be cancelled, so the cancel button is off for lack of the right and not
        // because of the contract's state. Since click() does nothing on a disabled button, the
        // other tests need the default Fixture, which enables all three.
        Fixture f({QStringLiteral("090008026")});
        auto w = f.abre(101, 40);
        QVERIFY(botao(*w, "btnSuspenderContrato")->isEnabled());
        QVERIFY(!botao(*w, "btnReativarContrato")->isEnabled());
        QVERIFY(!botao(*w, "btnCancelarContrato")->isEnabled());
    }

    void suspensionRefusedByTheDatabase_data() {
        QTest::addColumn<QString>("dados");
        QTest::addColumn<QString>("texto");
        QTest::newRow("trip in progress")
            << "INSERT INTO VIAGEM (cdViag, cdCli, flSituacao) VALUES (900, 101, 1)"
            << "Existem viagens em andamento, não é possível suspender o contrato!";
        // The invoice covers 1 to 31 March and the clock stands at 10 March: the period has begun,
        // but its end lies after the moment of the suspension, and that is enough for the refusal.
        QTest::newRow("invoice after now")
            << "INSERT INTO FATFATURACLI (CDCLI, DTREFINI, DTREFFIM) VALUES (101, "
               "'2025-03-01 00:00:00.000', '2025-03-31 23:59:59.000')"
            << "Data para suspensão inválida! Existe fatura gerada após a data de suspensão.";
    }
    void suspensionRefusedByTheDatabase() {
        QFETCH(QString, dados);
        QFETCH(QString, texto);
        Fixture f;
        f.base.exec(dados);
        auto w = f.abre(101, 40);
        // Two boxes are expected, in this order: the window's question, then the refusal that
        // comes back once the operator has said Yes.
        f.caixas.answer(MsgButton::Yes, kPerguntaSuspender);
        f.caixas.answer(MsgButton::Ok, texto);
        botao(*w, "btnSuspenderContrato")->click();
        QVERIFY2(f.caixas.unexpected().isEmpty(), qPrintable(f.caixas.texts().join('|')));
        // An empty unexpected() alone would also pass if the refusal never appeared. With no
        // answer left in the queue, both boxes are known to have been shown.
        QCOMPARE(f.caixas.pending(), 0);
        QCOMPARE(situacao(f, 40), 1);
        // The fixture already holds one suspension row for contract 40, so a count of 1 means that
        // the refused suspension added none.
        QCOMPARE(f.inteiro(QStringLiteral(
                     "SELECT COUNT(*) FROM FATCONTRATOSUSPENSO WHERE CDCONTRATO = 40")),
                 1);
        QCOMPARE(pas(f), (QList<int>{1, 1}));
    }

    void suspendAsksThenSuspendsAndSwitchesTheFirstPas() {
        Fixture f;
        auto w = f.abre(101, 40);
        // First pass: the answer No must leave the contract active. The box's caption and its
        // default button, No, are checked on this same question.
        f.caixas.answer(MsgButton::No, kPerguntaSuspender);
        botao(*w, "btnSuspenderContrato")->click();
        QCOMPARE(situacao(f, 40), 1);
        QCOMPARE(f.caixas.shown().last().caption, QStringLiteral("Confirmar"));
        QCOMPARE(f.caixas.shown().last().defaultButton, MsgButton::No);

        // The clock is moved after the window was opened, so the 11:30 found below in the
        // suspension row and in the PAS row must come from the time of the click, not from the
        // time of opening.
        f.relogio.setNow(QDateTime(QDate(2025, 3, 10), QTime(11, 30)));
        f.caixas.answer(MsgButton::Yes, kPerguntaSuspender);
        botao(*w, "btnSuspenderContrato")->click();
        QVERIFY(f.caixas.unexpected().isEmpty());
        QCOMPARE(situacao(f, 40), 2);
        // MAX is needed because contract 40 has an older suspension row from the fixture; the new
        // one is the latest.
        QCOMPARE(f.valor(QStringLiteral("SELECT MAX(DTSUSPENSAO) FROM FATCONTRATOSUSPENSO WHERE "
                                        "CDCONTRATO = 40"))
                     .toDateTime(),
                 QDateTime(QDate(2025, 3, 10), QTime(11, 30)));
        QCOMPARE(f.inteiro(QStringLiteral("SELECT CDOPALTER FROM FATCONTRATO WHERE CDCONTRATO = "
                                          "40")),
                 ciclo_teste::kOperador);
        // Only row 1 goes off; row 2 stays on.
        QCOMPARE(pas(f), (QList<int>{0, 1}));
        QCOMPARE(f.valor(QStringLiteral("SELECT DTALTER FROM PAS WHERE CDPAS = 1")).toDateTime(),
                 QDateTime(QDate(2025, 3, 10), QTime(11, 30)));
        // the list was read again, on its first row
        QCOMPARE(w->QueryPri->recNo(), 1);
    }

    // Types 0 to 4 and 6 to 11 switch the PAS; the others, and a customer without PAS, do not.
    void pasByContractType_data() {
        QTest::addColumn<QVariant>("tipo");
        QTest::addColumn<int>("flAtivo");
        // The second column is the FLATIVO expected after the suspension: 0 where the type
        // switches the PAS off, 1 where it is left on. The rows stand on both sides of each limit:
        // -1 and 0, 4 and 5, 5 and 6, 11 and 12.
        QTest::newRow("-1") << QVariant(-1) << 1;
        // A contract without a type switches the PAS just as type 0 does, so null must not be
        // treated like the types out of range.
        QTest::newRow("null") << QVariant() << 0;
        QTest::newRow("0") << QVariant(0) << 0;
        QTest::newRow("4") << QVariant(4) << 0;
        QTest::newRow("5") << QVariant(5) << 1;
        QTest::newRow("6") << QVariant(6) << 0;
        QTest::newRow("11") << QVariant(11) << 0;
        QTest::newRow("12") << QVariant(12) << 1;
    }
    void pasByContractType() {
        QFETCH(QVariant, tipo);
        QFETCH(int, flAtivo);
        Fixture f;
        // Done before the window is opened, so the type is already in place when the window reads
        // the contract.
        f.base.exec(
            QStringLiteral("UPDATE FATCONTRATO SET CDTPCONTRATO = :t WHERE CDCONTRATO = 40"),
            {{QStringLiteral("t"), tipo}});
        auto w = f.abre(101, 40);
        f.caixas.answer(MsgButton::Yes, kPerguntaSuspender);
        botao(*w, "btnSuspenderContrato")->click();
        // The contract is suspended whatever its type; the type decides only about the PAS.
        QCOMPARE(situacao(f, 40), 2);
        QCOMPARE(pas(f), (QList<int>{flAtivo, 1}));
    }

    // Without a PAS row the suspension still goes through: no extra box is shown, and no row is
    // created for customer 60.
    void customerWithoutPas() {
        Fixture f;
        auto w = f.abre(60, 50);
        f.caixas.answer(MsgButton::Yes, kPerguntaSuspender);
        botao(*w, "btnSuspenderContrato")->click();
        QVERIFY(f.caixas.unexpected().isEmpty());
        QCOMPARE(situacao(f, 50), 2);
        QCOMPARE(f.inteiro(QStringLiteral("SELECT COUNT(*) FROM PAS WHERE CDCLI = 60")), 0);
    }

    // Reactivation of 41 (next adjustment 01/02/2025, index month 2): each answer of the
    // adjustment, and none while the adjustment is not due.
    void reactivationAndAdjustment_data() {
        // dados is the SQL run before the window opens, and texto is the box expected after the
        // question. An empty texto means that no adjustment was tried, so no second box may
        // appear.
        QTest::addColumn<QString>("dados");
        QTest::addColumn<QString>("texto");
        QTest::newRow("adjusted") << QString() << "Contrato 41 reativado e reajustado.";
        QTest::newRow("index without value")
            << "DELETE FROM FATINDICECORRECAOVALOR"
            << "Processo de reajuste: Sem valor no índice de reajuste. Necessário reajuste "
               "manual.";
        QTest::newRow("no index")
            << "UPDATE FATCONTRATO SET CDINDICECORRECAO = NULL WHERE CDCONTRATO = 41"
            << "Processo de reajuste: Sem índice de reajuste cadastrado no contrato. Necessário "
               "reajuste manual.";
        // 1 April 2024 is eleven months and nine days before the fixture's date of 10 March 2025,
        // so the adjustment is refused although the next adjustment date has passed.
        QTest::newRow("adjusted within 12 months")
            << "UPDATE FATCONTRATO SET DTULTIMOREAJUSTE = '2024-04-01 00:00:00.000' WHERE "
               "CDCONTRATO = 41"
            << "Processo de reajuste: Contrato já reajustado a menos de 12 meses.";
        // A date equal to today already counts as due. The index month then becomes 3, taken from
        // the new date, and the fixture has no value for it, hence the message about the missing
        // value. With the next row, one day later, this marks the limit: tomorrow is not due and
        // shows nothing.
        QTest::newRow("next adjustment today")
            << "UPDATE FATCONTRATO SET DTPROXREAJUSTE = '2025-03-10 00:00:00.000' WHERE "
               "CDCONTRATO = 41"
            << "Processo de reajuste: Sem valor no índice de reajuste. Necessário reajuste "
               "manual.";
        QTest::newRow("next adjustment tomorrow")
            << "UPDATE FATCONTRATO SET DTPROXREAJUSTE = '2025-03-11 00:00:00.000' WHERE "
               "CDCONTRATO = 41"
            << QString();
    }
    void reactivationAndAdjustment() {
        QFETCH(QString, dados);
        QFETCH(QString, texto);
        Fixture f;
        if (!dados.isEmpty())
            f.base.exec(dados);
        auto w = f.abre(101, 41);
        f.caixas.answer(MsgButton::Yes, kPerguntaReativar);
        if (!texto.isEmpty())
            f.caixas.answer(MsgButton::Ok, texto);
        botao(*w, "btnReativarContrato")->click();
        QVERIFY2(f.caixas.unexpected().isEmpty(), qPrintable(f.caixas.texts().join('|')));
        QCOMPARE(f.caixas.pending(), 0);
        // One box when only the question was asked, two when the adjustment reported its result.
        QCOMPARE(f.caixas.texts().size(), texto.isEmpty() ? 1 : 2);
        // The contract ends active in every row: an adjustment that could not be made does not
        // undo the reactivation.
        QCOMPARE(situacao(f, 41), 1);
        QCOMPARE(pas(f), (QList<int>{1, 1}));
    }

    void reactivationSwitchesThePasOn() {
        Fixture f;
        f.base.exec(QStringLiteral("UPDATE PAS SET FLATIVO = 0"));
        // Moves the next adjustment out of reach, so the question is the only box and the test
        // sees the PAS switch alone.
        f.base.exec(QStringLiteral(
            "UPDATE FATCONTRATO SET DTPROXREAJUSTE = '2026-01-01 00:00:00.000' WHERE CDCONTRATO = "
            "41"));
        auto w = f.abre(101, 41);
        f.caixas.answer(MsgButton::Yes, kPerguntaReativar);
        botao(*w, "btnReativarContrato")->click();
        QVERIFY(f.caixas.unexpected().isEmpty());
        QCOMPARE(pas(f), (QList<int>{1, 0}));
    }

    // Another workstation reactivated 41 meanwhile: the error box, no PAS switch, no adjustment.
    void failedReactivationRunsNoLaterStep() {
        Fixture f;
        f.base.exec(QStringLiteral("UPDATE PAS SET FLATIVO = 0"));
        // The window must read its list before the other workstation writes. It then still takes
        // 41 for suspended, passes its own check and asks the question, and the refusal comes from
        // the database.
        auto w = f.abre(101, 41);
        test::SecondWorkstation outra(f.base);
        outra.exec(QStringLiteral("UPDATE FATCONTRATO SET FLSITUACAO = 1 WHERE CDCONTRATO = 41"));
        f.caixas.answer(MsgButton::Yes, kPerguntaReativar);
        // The error box is not queued by its text, so the boxes without a queued answer get their
        // default button; the count and the last text are checked afterwards instead.
        f.caixas.answerAllWithDefault(true);
        botao(*w, "btnReativarContrato")->click();
        QCOMPARE(f.caixas.texts().size(), 2);
        QVERIFY(f.caixas.texts().last().contains(QStringLiteral("não está suspenso")));
        QCOMPARE(pas(f), (QList<int>{0, 0}));
        // The date of the last adjustment is still empty, which shows that the adjustment did not
        // run after the failed reactivation.
        QVERIFY(f.valor(QStringLiteral("SELECT DTULTIMOREAJUSTE FROM FATCONTRATO WHERE "
                                       "CDCONTRATO = 41"))
                    .isNull());
    }

    // In December the window asks from month 13, which the procedure reads as January of the
    // next year; the index month is the next adjustment's.
    void decemberAdjustsFromJanuary() {
        Fixture f;
        f.relogio.setNow(QDateTime(QDate(2025, 12, 10), QTime(9, 0)));
        // The next adjustment, 01/11/2025, is past on 10/12/2025 and so is due. It gives index
        // month 11, for which a value of 10 is added, and item 411 at 200.00 is there to be
        // adjusted: 200.00 x 110 / 100 = 220.00.
        f.base.exec(QStringLiteral(
            "UPDATE FATCONTRATO SET DTPROXREAJUSTE = '2025-11-01 00:00:00.000' WHERE CDCONTRATO = "
            "41;"
            "INSERT INTO FATINDICECORRECAOVALOR (CDINDICECORRECAO, VLANO, VLMES, VLINDICE) VALUES "
            "(1, 2025, 11, CAST('10' AS MONEY));"
            "INSERT INTO FATITEMCONTRATO (CDITEMCONTRATO, CDCONTRATO, CDPRODUTOFATURAMENTO, "
            "CDUNIDADEFATURAMENTO, VLPRODUTOFATURAMENTO, DTVIGENCIA) VALUES (411, 41, 100, 1, "
            "CAST('200.00' AS MONEY), '2025-01-01 00:00:00.000')"));
        auto w = f.abre(101, 41);
        f.caixas.answer(MsgButton::Yes, kPerguntaReativar);
        f.caixas.answer(MsgButton::Ok, QStringLiteral("Contrato 41 reativado e reajustado."));
        botao(*w, "btnReativarContrato")->click();
        QVERIFY2(f.caixas.unexpected().isEmpty(), qPrintable(f.caixas.texts().join('|')));
        QCOMPARE(w->ciclo->MesIndiceReajuste, 11);
        QCOMPARE(
            f.dinheiro(QStringLiteral(
                "SELECT VLPRODUTOFATURAMENTO FROM FATITEMCONTRATO WHERE CDITEMCONTRATO = 411")),
            QStringLiteral("220,00"));
        // The start asked for is month 13 of 2025, which has to be stored as 1 January 2026.
        QCOMPARE(f.valor(QStringLiteral(
                             "SELECT DTREAJUSTE FROM FATITEMCONTRATO WHERE CDITEMCONTRATO = 411"))
                     .toDateTime(),
                 QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
        // The next adjustment moves one year on from its old date, 01/11/2025, and is not counted
        // from the January start.
        QCOMPARE(
            f.valor(QStringLiteral("SELECT DTPROXREAJUSTE FROM FATCONTRATO WHERE CDCONTRATO = 41"))
                .toDateTime(),
            QDateTime(QDate(2026, 11, 1), QTime(0, 0)));
    }

    // The window's own arguments: in December month 13 of the current year; a contract without
    // a next adjustment date is due, with index month 12.
    void adjustmentArguments_data() {
        QTest::addColumn<QDate>("hoje");
        QTest::addColumn<QString>("dados");
        QTest::addColumn<QVariantList>("esperados");
        // The values follow the parameter order of the procedure: contract, start year and month,
        // index year and month, operator. In December the start is 12 + 1 = 13 with the year still
        // 2025; turning that into January is left to the procedure. Index month 2 comes from the
        // fixture's next adjustment, 01/02/2025.
        QTest::newRow("December passes 13")
            << QDate(2025, 12, 10) << QString()
            << QVariantList{41, 2025, 13, 2025, 2, ciclo_teste::kOperador};
        // On 10 March the start is month 3 + 1 = 4.
        QTest::newRow("no next adjustment date")
            << QDate(2025, 3, 10)
            << "UPDATE FATCONTRATO SET DTPROXREAJUSTE = NULL WHERE CDCONTRATO = 41"
            << QVariantList{41, 2025, 4, 2025, 12, ciclo_teste::kOperador};
    }
    void adjustmentArguments() {
        QFETCH(QDate, hoje);
        QFETCH(QString, dados);
        QFETCH(QVariantList, esperados);
        Fixture f;
        f.relogio.setNow(QDateTime(hoje, QTime(9, 0)));
        if (!dados.isEmpty())
            f.base.exec(dados);
        QVariantList argumentos;
        // Takes the place of the real procedure for this test, so the arguments can be seen
        // exactly as the window passes them.
        test::ScriptedProcedure probe(
            QStringLiteral("FATspReajustarContratos"),
            {QStringLiteral("cdcontrato"), QStringLiteral("anoinicioreajuste"),
             QStringLiteral("mesinicioreajuste"), QStringLiteral("anoindicereajuste"),
             QStringLiteral("mesindicereajuste"), QStringLiteral("cdop")},
            [&](db::ProcedureContext&, QList<db::ProcParam>& p) {
                for (const db::ProcParam& a : p)
                    argumentos << a.value;
                db::ProcResult r;
                // The window shows no box for answer 99, so the question is the only answer to
                // queue and unexpected() must stay empty.
                r.resultSets.append(db::ResultSet{
                    {db::Column{QStringLiteral("CODERRO"), QStringLiteral("int"), QMetaType::Int}},
                    {{99}}});
                return r;
            });
        auto w = f.abre(101, 41);
        f.caixas.answer(MsgButton::Yes, kPerguntaReativar);
        botao(*w, "btnReativarContrato")->click();
        QVERIFY2(f.caixas.unexpected().isEmpty(), qPrintable(f.caixas.texts().join('|')));
        QCOMPARE(argumentos, esperados);
    }

    // value x (100 + index) / 100 to four decimals, half away from zero; percentage items and
    // items ended before the start keep their value.
    void adjustmentArithmetic_data() {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<int>("unidade");
        QTest::addColumn<QString>("termino");
        QTest::addColumn<QString>("indice");
        QTest::addColumn<QString>("esperado");
        // 1.0010 x 105 / 100 = 1.05105, and the 5 in the fifth decimal rounds up to 1.0511.
        QTest::newRow("fifth decimal 5") << "1.0010" << 1 << ""
                                         << "5"
                                         << "1,0511";
        // The same amount below zero, -1.05105, goes to -1.0511. Rounding halves upwards would
        // give -1.0510, so this row fixes the direction as away from zero.
        QTest::newRow("negative") << "-1.0010" << 1 << ""
                                  << "5"
                                  << "-1,0511";
        // 33.3333 x 104.5 / 100 = 34.8332985, which becomes 34.8333 at four decimals.
        QTest::newRow("below half") << "33.3333" << 1 << ""
                                    << "4.5"
                                    << "34,8333";
        // A negative index lowers the price: 100.00 x 97.5 / 100 = 97.50.
        QTest::newRow("negative index") << "100.00" << 1 << ""
                                        << "-2.5"
                                        << "97,50";
        // Unit 7 marks the percentage item here: its 5.00 is a rate, not an amount of money, and
        // is left alone.
        QTest::newRow("percentage item") << "5.00" << 7 << ""
                                         << "5"
                                         << "5,00";
        // The item ends in the last second of 31 March, just before the start of 1 April 2025, so
        // it is no longer adjusted.
        QTest::newRow("ended before start") << "10.00" << 1 << "2025-03-31 23:59:59.000"
                                            << "5"
                                            << "10,00";
    }
    void adjustmentArithmetic() {
        QFETCH(QString, valor);
        QFETCH(int, unidade);
        QFETCH(QString, termino);
        QFETCH(QString, indice);
        QFETCH(QString, esperado);
        Fixture f;
        // Sets the tested index on the rows already in the table and adds one item to contract 41.
        // An empty termino is bound as null, which leaves the item without an end date.
        f.base.exec(
            QStringLiteral("UPDATE FATINDICECORRECAOVALOR SET VLINDICE = CAST(:i AS MONEY);"
                           "INSERT INTO FATITEMCONTRATO (CDITEMCONTRATO, CDCONTRATO, "
                           "CDPRODUTOFATURAMENTO, CDUNIDADEFATURAMENTO, VLPRODUTOFATURAMENTO, "
                           "DTVIGENCIA, DTTERMINO) VALUES (412, 41, 100, :u, CAST(:v AS MONEY), "
                           "'2025-01-01 00:00:00.000', :t)"),
            {{QStringLiteral("i"), indice},
             {QStringLiteral("u"), unidade},
             {QStringLiteral("v"), valor},
             {QStringLiteral("t"), termino.isEmpty() ? QVariant() : QVariant(termino)}});
        // The procedure is called directly, without the window: contract 41, start April 2025,
        // index of February 2025, operator 7. The contract is still suspended at this point, and
        // the answer is 0 all the same.
        const db::ExecResult r = f.base.connection().execute(
            QStringLiteral("EXEC FATspReajustarContratos 41, 2025, 4, 2025, 2, 7"));
        QCOMPARE(r.resultSets.value(0).rows.value(0).value(0).toInt(), 0);
        QCOMPARE(
            f.dinheiro(QStringLiteral(
                "SELECT VLPRODUTOFATURAMENTO FROM FATITEMCONTRATO WHERE CDITEMCONTRATO = 412")),
            esperado);
    }

    // A band and a package service are adjusted with the item; March, before the start, is
    // still billed at the old value, April at the new one.
    void monthBeforeTheAdjustmentBillsTheOldValue() {
        Fixture f;
        f.base.exec(QStringLiteral(
            "INSERT INTO FATITEMCONTRATOGRADE (CDITEMCONTRATO, CDCONTRATO, VLDE, VLATE, "
            "VLPRODUTOFATURAMENTO) VALUES (401, 40, CAST('50' AS MONEY), CAST('60' AS MONEY), "
            "CAST('2.00' AS MONEY))"));
        const db::ExecResult r = f.base.connection().execute(
            QStringLiteral("EXEC FATspReajustarContratos 40, 2025, 4, 2025, 2, 7"));
        QCOMPARE(r.resultSets.value(0).rows.value(0).value(0).toInt(), 0);
        // The fixture's index for February 2025 is 5, so the band goes from 2.00 to 2.00 x 105 /
        // 100 = 2.10.
        QCOMPARE(
            f.dinheiro(QStringLiteral("SELECT VLPRODUTOFATURAMENTO FROM FATITEMCONTRATOGRADE")),
            QStringLiteral("2,10"));
        QCOMPARE(f.dinheiro(QStringLiteral("SELECT VLINDICEREAJUSTE FROM FATITEMCONTRATO WHERE "
                                           "CDITEMCONTRATO = 401")),
                 QStringLiteral("5,00"));
        // Bills one month for customer 101 and returns the unit price charged for item 401. The
        // period ends on the last day of the month at 23:59:59, found as the first day plus one
        // month less one day; for March that is 31/03. Filtering on the period's start keeps the
        // March and April invoices apart.
        const auto unitario = [&f](int mes) {
            f.base.connection().execute(
                QStringLiteral("EXEC FATspProcessaFaturamento NULL, :i, :f, 7, '101', '1,2'"),
                {{QStringLiteral("i"), QDateTime(QDate(2025, mes, 1), QTime(0, 0))},
                 {QStringLiteral("f"),
                  QDateTime(QDate(2025, mes, 1).addMonths(1).addDays(-1), QTime(23, 59, 59))}});
            return f.dinheiro(
                QStringLiteral("SELECT D.VLUNIT FROM fatfaturaclidet D INNER JOIN FATFATURACLI F "
                               "ON F.CDFATURACLI = D.cdFaturaCli WHERE D.CDITEMCONTRATO = 401 AND "
                               "F.DTREFINI = :i"),
                {{QStringLiteral("i"), QDateTime(QDate(2025, mes, 1), QTime(0, 0))}});
        };
        // March is billed after the adjustment has already been made, so the old price must still
        // be found by date. April gives 150.00 x 105 / 100 = 157.50.
        QCOMPARE(unitario(3), QStringLiteral("150,00"));
        QCOMPARE(unitario(4), QStringLiteral("157,50"));
    }

    void cancellationWithoutTheBoxLeavesThePas() {
        Fixture f;
        // A vehicle without an end date is added so that the test can see the cancellation close
        // it.
        f.base.exec(
            QStringLiteral("INSERT INTO FATCONTRATOVEICULO (CDVEIC, CDCLI, CDCONTRATO, "
                           "FLTIPOSERVICO, DTINI, DTFIM) "
                           "VALUES (1, 101, 40, 1, '2025-01-01 00:00:00.000', NULL)"));
        auto w = f.abre(101, 40);
        // Starts at -1, a value the dialog is not expected to give, so the 0 checked below proves
        // that the dialog really ran and was read.
        int lido = -1;
        f.modais.expect(cancela(f, QDate(2025, 3, 20), false, MsgButton::Yes, &lido));
        botao(*w, "btnCancelarContrato")->click();
        QVERIFY2(f.caixas.unexpected().isEmpty(), qPrintable(f.caixas.texts().join('|')));
        QCOMPARE(lido, 0);
        QCOMPARE(situacao(f, 40), 3);
        QCOMPARE(pas(f), (QList<int>{1, 1}));
        // The operator picks only a day; the cancellation takes effect in its last second, so 20
        // March still counts in full. The same moment is expected on the contract, its item and
        // its vehicle.
        const QDateTime fim(QDate(2025, 3, 20), QTime(23, 59, 59));
        QCOMPARE(f.valor(QStringLiteral("SELECT DTCANCELAMENTO FROM FATCONTRATO WHERE CDCONTRATO = "
                                        "40"))
                     .toDateTime(),
                 fim);
        QCOMPARE(f.inteiro(QStringLiteral("SELECT CDOPCANCELAMENTO FROM FATCONTRATO WHERE "
                                          "CDCONTRATO = 40")),
                 ciclo_teste::kOperador);
        for (const char* sql : {"SELECT DTTERMINO FROM FATITEMCONTRATO WHERE CDITEMCONTRATO = 401",
                                "SELECT DTFIM FROM FATCONTRATOVEICULO WHERE CDCONTRATO = 40"})
            QCOMPARE(f.valor(QString::fromLatin1(sql)).toDateTime(), fim);
    }

    void cancellationWithTheBoxSwitchesThePasOff() {
        Fixture f;
        // Contract 41 is suspended, so this also covers a cancellation that starts from a
        // suspension.
        auto w = f.abre(101, 41);
        int lido = -1;
        bool fechou = false;
        f.modais.expect(cancela(f, QDate(2025, 3, 10), true, MsgButton::Yes, &lido, &fechou));
        botao(*w, "btnCancelarContrato")->click();
        QVERIFY2(f.caixas.unexpected().isEmpty(), qPrintable(f.caixas.texts().join('|')));
        QCOMPARE(lido, 1);
        QVERIFY(fechou);
        QCOMPARE(situacao(f, 41), 3);
        QCOMPARE(pas(f), (QList<int>{0, 1}));
    }

    void cancellationAnsweredNoStaysOpen() {
        Fixture f;
        auto w = f.abre(101, 40);
        int lido = -1;
        // Starts at true, the opposite of what is expected, so false can only come from the dialog
        // itself.
        bool fechou = true;
        f.modais.expect(cancela(f, QDate(2025, 3, 10), true, MsgButton::No, &lido, &fechou));
        botao(*w, "btnCancelarContrato")->click();
        QVERIFY(!fechou);
        // The box was checked, yet the value stays 0: it is set by a completed cancellation, not
        // by ticking the box.
        QCOMPARE(lido, 0);
        QCOMPARE(situacao(f, 40), 1);
        QCOMPARE(pas(f), (QList<int>{1, 1}));
    }

    void cancellationRefusedByTheDatabase_data() {
        QTest::addColumn<QString>("dados");
        QTest::addColumn<QString>("texto");
        QTest::newRow("1 trip in progress")
            << "INSERT INTO VIAGEM (cdViag, cdCli, flSituacao) VALUES (900, 101, 1)"
            << "Existem viagens em andamento, não é possível cancelar o contrato! Verifique com "
               "o gerente de contas.";
        QTest::newRow("2 invoice after the date")
            << "INSERT INTO FATFATURACLI (CDCLI, DTREFINI, DTREFFIM) VALUES (101, "
               "'2025-03-01 00:00:00.000', '2025-03-31 23:59:59.000')"
            << "Data para cancelamento inválida! Existe fatura gerada após a data de "
               "cancelamento.";
        // The trip is given flSituacao 0 so that the check for trips in progress does not answer
        // first; only the active monitoring tied to it is left to refuse the cancellation.
        QTest::newRow("3 active monitoring")
            << "INSERT INTO VIAGEM (cdViag, cdCli, flSituacao) VALUES (900, 101, 0);"
               "INSERT INTO MONITORACAO (cdMonit, cdViag, flSituacao) VALUES (800, 900, 1)"
            << "Existem monitorações ativas, não é possível cancelar o contrato! Verifique com o "
               "gerente de contas.";
    }
    void cancellationRefusedByTheDatabase() {
        QFETCH(QString, dados);
        QFETCH(QString, texto);
        Fixture f;
        f.base.exec(dados);
        auto w = f.abre(101, 40);
        int lido = -1;
        bool fechou = false;
        f.modais.expect(
            cancela(f, QDate(2025, 3, 20), true, MsgButton::Yes, &lido, &fechou, texto));
        botao(*w, "btnCancelarContrato")->click();
        QVERIFY2(f.caixas.unexpected().isEmpty(), qPrintable(f.caixas.texts().join('|')));
        QCOMPARE(f.caixas.texts(), (QStringList{kPerguntaCancelar, texto}));
        // A refusal closes the dialog but leaves this value at 0, and the PAS stays on although
        // the box was checked.
        QCOMPARE(lido, 0);
        QVERIFY(fechou);
        QCOMPARE(situacao(f, 40), 1);
        QCOMPARE(pas(f), (QList<int>{1, 1}));
    }

    // The procedure learns whether the cancellation is by request: 1 with the box, else 0.
    void cancellationPassesItsReason_data() {
        QTest::addColumn<bool>("solicitacao");
        QTest::addColumn<int>("motivo");
        QTest::newRow("by request") << true << 1;
        QTest::newRow("other") << false << 0;
    }
    void cancellationPassesItsReason() {
        QFETCH(bool, solicitacao);
        QFETCH(int, motivo);
        Fixture f;
        QVariant recebido;
        test::ScriptedProcedure procedimento(
            QStringLiteral("FATspCancelarContrato"),
            {QStringLiteral("cdContrato"), QStringLiteral("dtCancelamento"), QStringLiteral("cdop"),
             QStringLiteral("cdMotivoCancelamento")},
            [&](db::ProcedureContext&, QList<db::ProcParam>& p) {
                // Looked up by parameter name, so the test does not depend on the position of the
                // argument.
                recebido = db::procParam(p, QStringLiteral("cdMotivoCancelamento"));
                return db::codigoResposta(QStringLiteral("CDERRO"), 0);
            });
        auto w = f.abre(101, 40);
        f.modais.expect(cancela(f, QDate(2025, 3, 10), solicitacao, MsgButton::Yes));
        botao(*w, "btnCancelarContrato")->click();
        QVERIFY2(f.caixas.unexpected().isEmpty(), qPrintable(f.caixas.texts().join('|')));
        QCOMPARE(recebido.toInt(), motivo);
        // A null also converts to 0 and would pass the comparison above in the row expecting 0, so
        // the argument must be shown to have a value.
        QVERIFY(!recebido.isNull());
    }

    // Another workstation cancelled the contract after the list was read: the procedure refuses
    // with an error, shown as the database gives it; nothing changes and the dialog stays open.
    void cancellationOfAContractCancelledMeanwhile() {
        Fixture f;
        auto w = f.abre(101, 40);
        // Done after the window has read its list, so the window still sees an active contract and
        // opens the dialog; only the procedure notices the change.
        f.base.exec(QStringLiteral("UPDATE FATCONTRATO SET FLSITUACAO = 3 WHERE CDCONTRATO = 40"));
        int lido = -1;
        bool fechou = true;
        const QString erro = QStringLiteral("O contrato 40 não está ativo nem suspenso.");
        f.modais.expect(cancela(f, QDate(2025, 3, 10), true, MsgButton::Yes, &lido, &fechou, erro));
        botao(*w, "btnCancelarContrato")->click();
        QVERIFY2(f.caixas.unexpected().isEmpty(), qPrintable(f.caixas.texts().join('|')));
        QCOMPARE(f.caixas.texts(), (QStringList{kPerguntaCancelar, erro}));
        QCOMPARE(lido, 0);
        // Unlike the refusals by answer code, an error leaves the dialog open.
        QVERIFY(!fechou);
        QCOMPARE(situacao(f, 40), 3);
        QCOMPARE(pas(f), (QList<int>{1, 1}));
    }

    // Every answer of the procedure but 1, 2 and 3 is a cancellation: with the box checked the
    // PAS goes off and the dialog closes without a word.
    void cancellationAnswersOtherThanTheRefusals_data() {
        QTest::addColumn<int>("cdErro");
        // Takes the numbers on both sides of the refusals 1 to 3, with 0 as the normal answer.
        for (int c : {0, 4, 5, -1})
            QTest::addRow("%d", c) << c;
    }
    void cancellationAnswersOtherThanTheRefusals() {
        QFETCH(int, cdErro);
        Fixture f;
        test::ScriptedProcedure procedimento(
            QStringLiteral("FATspCancelarContrato"),
            {QStringLiteral("cdContrato"), QStringLiteral("dtCancelamento"), QStringLiteral("cdop"),
             QStringLiteral("cdMotivoCancelamento")},
            [cdErro](db::ProcedureContext&, QList<db::ProcParam>&) {
                return db::codigoResposta(QStringLiteral("CDERRO"), cdErro);
            });
        auto w = f.abre(101, 40);
        int lido = -1;
        bool fechou = false;
        f.modais.expect(cancela(f, QDate(2025, 3, 10), true, MsgButton::Yes, &lido, &fechou));
        botao(*w, "btnCancelarContrato")->click();
        QVERIFY2(f.caixas.unexpected().isEmpty(), qPrintable(f.caixas.texts().join('|')));
        QCOMPARE(f.caixas.texts(), QStringList{kPerguntaCancelar});
        QCOMPARE(lido, 1);
        QVERIFY(fechou);
        QCOMPARE(pas(f), (QList<int>{0, 1}));
    }

    // The other workstation cancels first: the suspension sees the contract's state, the PAS is
    // switched by the cancellation only.
    void suspendAgainstCancel() {
        Fixture f;
        auto w = f.abre(101, 40);
        test::SecondWorkstation outra(f.base);
        // The cancellation and its PAS switch are committed together before the window's click, so
        // the window meets the finished result and has no lock to wait for.
        outra.exec(QStringLiteral("BEGIN TRANSACTION"));
        const QList<QVariantList> r = outra.rows(
            QStringLiteral("EXEC FATspCancelarContrato 40, '2025-03-10 23:59:59.000', 8, 1"));
        QCOMPARE(r.value(0).value(0).toInt(), 0);
        outra.exec(
            QStringLiteral("UPDATE PAS SET FLATIVO = 0, DTALTER = '2025-03-10 "
                           "10:00:00.000' WHERE CDPAS = 1"));
        outra.exec(QStringLiteral("COMMIT TRANSACTION"));
        // An hour later than the time the other workstation wrote. If the window switched the PAS
        // again, DTALTER would read 11:00 instead of the 10:00 checked at the end.
        f.relogio.setNow(QDateTime(QDate(2025, 3, 10), QTime(11, 0)));
        // The question is still asked because the window's list shows the contract as active; the
        // refusal follows only after the Yes.
        f.caixas.answer(MsgButton::Yes, kPerguntaSuspender);
        f.caixas.answer(MsgButton::Ok, kNaoAtivo);
        botao(*w, "btnSuspenderContrato")->click();
        QVERIFY2(f.caixas.unexpected().isEmpty(), qPrintable(f.caixas.texts().join('|')));
        QCOMPARE(situacao(f, 40), 3);
        QCOMPARE(f.inteiro(QStringLiteral(
                     "SELECT COUNT(*) FROM FATCONTRATOSUSPENSO WHERE CDCONTRATO = 40")),
                 1);
        QCOMPARE(pas(f), (QList<int>{0, 1}));
        QCOMPARE(f.valor(QStringLiteral("SELECT DTALTER FROM PAS WHERE CDPAS = 1")).toDateTime(),
                 QDateTime(QDate(2025, 3, 10), QTime(10, 0)));
    }

    // The window's suspension holds the lock: the other workstation's cancellation then finds
    // the contract suspended and cancels it from there; one suspension row, one PAS switch.
    void cancelAfterSuspend() {
        Fixture f;
        auto w = f.abre(101, 40);
        f.caixas.answer(MsgButton::Yes, kPerguntaSuspender);
        botao(*w, "btnSuspenderContrato")->click();
        test::SecondWorkstation outra(f.base);
        QCOMPARE(outra
                     .value(QStringLiteral(
                         "EXEC FATspCancelarContrato 40, '2025-03-10 23:59:59.000', 8, 0"))
                     .toInt(),
                 0);
        // The state goes from 2 to 3. The PAS was already switched off by the suspension and stays
        // as it was.
        QCOMPARE(situacao(f, 40), 3);
        QCOMPARE(pas(f), (QList<int>{0, 1}));
    }

    void cancelDialogByClassName() {
        Fixture f;
        contracts::registraJanelas();
        // Created without a parent, so the unique_ptr is the only owner and deletes the dialog at
        // the end of the test.
        std::unique_ptr<forms::Form> d(
            forms::WindowRegistry::create(QStringLiteral("TfrmCadContratoNewCancelar"), nullptr));
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), QStringLiteral("Cancelar contrato"));
        auto* c = qobject_cast<TfrmCadContratoNewCancelar*>(d.get());
        QVERIFY(c);
        // The date starts on the fixture's today, 10/03/2025, and the box starts unchecked, so the
        // PAS is left alone unless the operator asks for the change.
        QCOMPARE(c->edtDataCancelamento->date(), QDate(2025, 3, 10));
        QVERIFY(!c->ckCancelamentoSolicitacao->isChecked());
        QCOMPARE(c->ckCancelamentoSolicitacao->toolTip(),
                 QStringLiteral("Marcando essa opção, o PAS do cliente será desativado."));
        // Opened this way the dialog has been given no contract. OK must then stop at this message
        // without reaching the confirmation question, which would show up in unexpected().
        f.caixas.answer(MsgButton::Ok, QStringLiteral("Nenhum contrato selecionado!"));
        c->btnOk->click();
        QVERIFY(f.caixas.unexpected().isEmpty());
    }
};

// Supplies main() with the application object the widgets need. The .moc include after it is
// required because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestCiclo)
#include "tst_ciclo.moc"
