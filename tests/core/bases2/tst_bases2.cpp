// Register bases on a client data set and on an InfoPower query, and the client-data-set search,
// driven through their buttons over a fixture table.

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>
#include <functional>
#include <memory>

#include "core/lib/Parametros.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/vrDBControl.h"
#include "platform/db/Connection.h"
#include "platform/forms/Forms.h"
#include "platform/forms/MdiHost.h"
#include "tests/core/RegisterFixture.h"
#include "tests/core/bases2/CadTestes.h"
#include "tests/support/ScriptedDialogs.h"

using kdv::data::DataSetState;
using kdv::db::Connection;
using kdv::forms::Forms;
using kdv::test::ScriptedMessages;
using kdv::ui::MsgButton;
using kdv::ui::MsgIcon;

namespace {

// The InfoPower texts have a space before the question mark and the client-data-set ones do not,
// so the two spellings must not be merged into one constant.
const QString kDesejaSalvarCDS = QStringLiteral("Deseja salvar as MODIFICAÇÕES efetuadas?");
const QString kDesejaSalvarIP = QStringLiteral("Deseja salvar as MODIFICAÇÕES efetuadas ?");
const QString kAlteracaoCDS = QStringLiteral("Confirma ALTERAÇÃO?");
const QString kAlteracaoIP = QStringLiteral("Confirma ALTERAÇÃO ?");
const QString kInclusaoIP = QStringLiteral("Confirma INCLUSÃO ?");
const QString kExclusao = QStringLiteral("Confirma a exclusão deste registro?");
const QString kNaoHaOperacoes = QStringLiteral("Não há operações a consolidar!!!");

// One row of LOG_TARV: the operation letter (I, U or D in these tests), the dumps DSLOG1 and
// DSLOG2, and the operator's code.
struct Audit {
    QString letra, dump1, dump2;
    int cdOp;
};

// One digit for each button, 1 for enabled, in the order first, previous, next, last, delete. On
// the last of several records the text is 11001: back and delete are possible, forward is not.
QString enabledStates(const kdv::forms::RegisterControls& c) {
    QString s;
    for (auto* b : {c.pbPrimeiro, c.pbAnterior, c.pbProximo, c.pbUltimo, c.pbExclui})
        s += b->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

}  // namespace

// A test scripts the boxes it expects before it clicks, because click() runs its handlers before
// it returns. Afterwards it compares three things that can disagree: what the table holds, what
// the audit table holds, and what the window and its data set believe.
class TestBases2 : public kdv::test::RegisterFixture {
    Q_OBJECT

    static QVariantList row(int cdTeste) {
        // The tests address these columns by position: 0 NOME, 1 DTINCL, 2 DTALTER, 3 CDOPINCL, 4
        // CDOPALTER, 5 CDOP, 6 CDOPINC, 7 CDOPALT. Changing the order here changes what they
        // check. A record that does not exist gives an empty list, whose value(i) is a null
        // variant.
        return rows(QStringLiteral("SELECT NOME, DTINCL, DTALTER, CDOPINCL, CDOPALTER, CDOP, "
                                   "CDOPINC, CDOPALT FROM TESTE WHERE CDTESTE = %1")
                        .arg(cdTeste))
            .value(0);
    }
    static int count(const QString& table) {
        // The text is pasted after FROM, so a caller may add a condition to the table name, as in
        // "TESTE WHERE CDTESTE = 9".
        return rows(QStringLiteral("SELECT COUNT(*) FROM ") + table).value(0).value(0).toInt();
    }
    static QList<Audit> audits() {
        QList<Audit> list;
        for (const auto& r : rows(QStringLiteral("SELECT FLOPERACAO, DSLOG1, DSLOG2, CDOP FROM "
                                                 "LOG_TARV")))
            list.append({r[0].toString(), r[1].toString(), r[2].toString(), r[3].toInt()});
        return list;
    }
    // Joins the letters of the audit rows, so that one compare checks both how many there are and
    // of what kind: two update rows give "UU", no row an empty text.
    static QString letters() {
        QString s;
        for (const Audit& a : audits())
            s += a.letra;
        return s;
    }
    template <class W>
    W* open() {
        // The creation can end in null, as for a register whose table cannot be read, and the null
        // is passed on to the caller. Tests that must set something between creation and
        // Inicializa, such as MenuChamador, do both steps themselves.
        auto* w = Forms::create<W>(nullptr);
        if (w) {
            w->CodModulo = 20;
            w->Inicializa();
        }
        return w;
    }

    // Either test register, opened, with what the tests of both bases use.
    struct Aberto {
        kdv::forms::RegisterControls* w;
        kdv::data::DataSet* ds;
        kdv::controls::DBEdit* dfCodigo;
        // The tests see the window only as RegisterControls, so this function keeps the concrete
        // class from which Modificado is read. It holds a plain pointer and may be called only
        // while the window exists.
        std::function<bool()> modificado;
    };
    // Expects the creation to succeed, since it reads the members at once. The window is not owned
    // by the result; cleanup deletes it.
    Aberto abre(bool ip) {
        if (ip) {
            auto* cad = open<TfrmCadTesteIP>();
            return {cad, cad->QueryPri, cad->dfCodigo, [cad] { return cad->Modificado; }};
        }
        auto* cad = open<TfrmCadTesteCDS>();
        return {cad, cad->cdSetPri, cad->dfCodigo, [cad] { return cad->Modificado; }};
    }

private slots:
    void init() {
        // One table serves both registers: the client-data-set one stamps CDOPINCL, CDOPALTER,
        // CDOPINC and CDOPALT, the InfoPower one CDOP. A column that a register does not select
        // has to keep the value it had, which the tests check too.
        setUp(
            QStringLiteral("DTINCL DATETIME, DTALTER DATETIME, CDOPINCL INT, CDOPALTER INT, "
                           "CDOP INT, CDOPINC INT, CDOPALT INT"));
    }
    void cleanup() {
        // The area takes its MDI windows with it. Registers opened outside it are top-level
        // widgets and are deleted one by one below. Both come before tearDown, so that no window
        // outlives the fixture it runs on.
        area_.reset();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<kdv::forms::Form*>(w))
                delete w;
        tearDown();
    }

    // --- client data set ---------------------------------------------------------------------

    void cdsNavigationStates_data() {
        QTest::addColumn<int>("records");
        // Object names of buttons, separated by spaces and clicked in that order; with none, the
        // register is looked at as it opened.
        QTest::addColumn<QString>("moves");
        QTest::addColumn<QString>("enabled");  // Primeiro, Anterior, Proximo, Ultimo, Exclui
        QTest::newRow("empty") << 0 << ""
                               << "00000";
        QTest::newRow("one record") << 1 << ""
                                    << "00001";
        // A freshly opened set stands on its first record and still enables everything; only a
        // move that meets a boundary turns buttons off. Compare "after first", which is on the
        // same record and gives 00111.
        QTest::newRow("several, opened") << 3 << ""
                                         << "11111";
        QTest::newRow("after last") << 3 << "pbUltimo"
                                    << "11001";
        QTest::newRow("after first") << 3 << "pbUltimo pbPrimeiro"
                                     << "00111";
        // From record 1 two steps reach record 3, but the end is not yet noticed, hence 11111. The
        // third step of the next case finds no further record and gives 11001.
        QTest::newRow("next onto the last") << 3 << "pbProximo pbProximo"
                                            << "11111";
        QTest::newRow("next past the end") << 3 << "pbProximo pbProximo pbProximo"
                                           << "11001";
        // From record 3 two steps back reach record 1; the third one meets the start and disables
        // "first" and "previous".
        QTest::newRow("prior past the start") << 3 << "pbUltimo pbAnterior pbAnterior pbAnterior"
                                              << "00111";
        QTest::newRow("inserting") << 3 << "pbNovo"
                                   << "00000";
    }
    void cdsNavigationStates() {
        QFETCH(int, records);
        QFETCH(QString, moves);
        // The fixture's codes are 1 to 3, so deleting those above the wanted number leaves exactly
        // that many: 0 empties the table, 1 keeps ANA, 3 deletes nothing.
        db().execute(QStringLiteral("DELETE FROM TESTE WHERE CDTESTE > %1").arg(records));
        auto* w = open<TfrmCadTesteCDS>();
        QVERIFY(w);
        // This base opens as a window of its own. Its pbImprime is null, where the InfoPower base
        // has a hidden button, so the pointer must be tested before it is used.
        QVERIFY(!w->isMdiChild());
        QVERIFY(w->sbar->isHidden());
        QVERIFY(!w->pbImprime);
        // SkipEmptyParts keeps a case without moves from yielding one empty name to look up.
        for (const QString& name : moves.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            w->findChild<QPushButton*>(name)->click();
        QTEST(enabledStates(*w), "enabled");
        QCOMPARE(w->CodOperador, 7);
        checkBoxes();
    }

    void cdsSaveStampsAndAuditsAfterTheApply_data() {
        QTest::addColumn<bool>("novo");
        QTest::newRow("insert") << true;
        QTest::newRow("edit") << false;
    }
    void cdsSaveStampsAndAuditsAfterTheApply() {
        QFETCH(bool, novo);
        auto* w = open<TfrmCadTesteCDS>();
        // Code 10 is free in the fixture. An edit works on record 1, ANA, where the register
        // stands after opening.
        const int cd = novo ? 10 : 1;
        if (novo) {
            w->pbNovo->click();
            type(w->dfCodigo, QStringLiteral("10"));
        }
        type(w->dfNome, QStringLiteral("CAIO"));
        QVERIFY(w->Modificado);
        boxes_->answer(MsgButton::Yes, kAlteracaoCDS);  // a new record is asked the same
        // The second taken off leaves room for a stored time that is less precise than the
        // milliseconds of QDateTime.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        w->pbSalva->click();
        checkBoxes();
        QVERIFY(w->Salvou);
        QVERIFY(!w->Modificado);
        // Nothing waits in the data set any more: the change was not merely posted there but
        // reached the database.
        QVERIFY(!w->cdSetPri->updatesPending());

        // An insert stamps DTINCL, CDOPINCL and CDOPINC and leaves their counterparts null; an
        // edit does the reverse. toInt() turns a null into 0, so 0 below means "not stamped" and 7
        // is the operator logged in.
        const QVariantList r = row(cd);
        QCOMPARE(r.value(0).toString(), QStringLiteral("CAIO"));
        QCOMPARE(!r.value(1).isNull(), novo);        // DTINCL
        QCOMPARE(!r.value(2).isNull(), !novo);       // DTALTER
        QCOMPARE(r.value(3).toInt(), novo ? 7 : 0);  // CDOPINCL
        QCOMPARE(r.value(4).toInt(), novo ? 0 : 7);  // CDOPALTER
        QCOMPARE(r.value(5).toInt(), novo ? 0 : 3);  // CDOP is no column of the client data set
        QCOMPARE(r.value(6).toInt(), novo ? 7 : 0);  // CDOPINC
        QCOMPARE(r.value(7).toInt(), novo ? 0 : 7);  // CDOPALT
        QVERIFY((novo ? r.value(1) : r.value(2)).toDateTime() >= before);

        const auto log = audits();
        // This base writes one audit row for a save, where the InfoPower base writes two.
        QCOMPARE(log.size(), 1);
        QCOMPARE(log[0].letra, novo ? QStringLiteral("I") : QStringLiteral("U"));
        QCOMPARE(log[0].cdOp, 7);
        if (novo) {
            // Only the start is compared, because the dump goes on with the time of the stamp,
            // which differs on each run.
            QVERIFY(log[0].dump2.startsWith(QStringLiteral("CDTESTE=10;NOME=CAIO;DTINCL=")));
            QCOMPARE(w->cdSetPri->state(), DataSetState::Insert);  // continuous insert
        } else {
            // Taken before the apply merged the values: the changed fields with their old value.
            QVERIFY(log[0].dump1.startsWith(QStringLiteral("CDTESTE=1;NOME=ANA;DTINCL;")));
            // Only the changed fields are listed, each with its value before the edit: the name
            // was ANA and the three stamps were null. DTINCL, CDOPINCL and CDOPINC are absent
            // because an edit leaves them alone. A null is written "= NULL" here, with a space
            // that the InfoPower dumps do not have.
            QCOMPARE(log[0].dump2,
                     QStringLiteral("NOME=ANA;DTALTER= NULL;CDOPALTER= NULL;CDOPALT= NULL"));
        }
    }

    void cdsSaveWithoutChangesWarns() {
        auto* w = open<TfrmCadTesteCDS>();
        // The InfoPower base shows the same text, but with another caption and icon;
        // ipSaveWithoutChangesInforms has that side.
        boxes_->answer(MsgButton::Ok, kNaoHaOperacoes);
        w->pbSalva->click();
        checkBoxes();
        QCOMPARE(boxes_->shown().first().caption, QStringLiteral("Aviso"));
        QCOMPARE(boxes_->shown().first().icon, MsgIcon::Warning);
        QCOMPARE(count(QStringLiteral("LOG_TARV")), 0);
    }

    // "Salvar" of both bases checks in turn that there is something to save, that the required
    // field is filled, and asks; each case fails the later checks too, so only the first may
    // speak. The client-data-set base asks the same for a new record.
    void saveChecksInOrder_data() {
        // The shared columns are added first and "ip" after them, so each row below reads: new or
        // not, code, name, box, number of records, stored name, and the base last.
        saveCheckColumns();
        QTest::addColumn<bool>("ip");
        const QString obrigatorio = QStringLiteral("O Campo Nome deve ser preenchido!");
        for (const bool ip : {false, true}) {
            const char* base = ip ? "ip" : "cds";
            // On a new record the name is empty from the start, so leaving it untouched is enough.
            // The edit case further down has to erase ANA to reach the same check.
            QTest::addRow("%s: new, nothing typed, name empty", base)
                << true << "" << QString() << kNaoHaOperacoes << 3 << "ANA" << ip;
            QTest::addRow("%s: new, code typed, name empty", base)
                << true << "4" << QString() << obrigatorio << 3 << "ANA" << ip;
            // The one case in which the table grows, from 3 records to 4. ANA is still the name of
            // record 1, which shows that the insert did not write over the record that was current
            // before.
            QTest::addRow("%s: new, code and name", base)
                << true << "4"
                << "ZULU" << (ip ? kInclusaoIP : kAlteracaoCDS) << 4 << "ANA" << ip;
            QTest::addRow("%s: edit, name erased", base) << false << ""
                                                         << "" << obrigatorio << 3 << "ANA" << ip;
            QTest::addRow("%s: edit, name changed", base)
                << false << ""
                << "ANITA" << (ip ? kAlteracaoIP : kAlteracaoCDS) << 3 << "ANITA" << ip;
        }
    }
    void saveChecksInOrder() {
        QFETCH(bool, ip);
        QFETCH(QString, box);
        const Aberto a = abre(ip);
        // The edit is added to a window that is already open, so the save has to find the required
        // fields when it runs and cannot rely on a list made at creation.
        auto* obrigatorio = kdv::test::addRequiredName(a.w->Panel1, a.ds);
        enterAndSave(a.w->pbNovo, a.dfCodigo, obrigatorio, a.w->pbSalva);
        QTEST(count(QStringLiteral("TESTE")), "records");
        QTEST(row(1).value(0).toString(), "stored");
        // A box that starts with "Confirma" is the save's own question, answered Yes, so the save
        // went through: two audit rows from the InfoPower base, one from the other. With another
        // box the save stopped earlier and wrote none.
        QCOMPARE(count(QStringLiteral("LOG_TARV")),
                 box.startsWith(QLatin1String("Confirma")) ? (ip ? 2 : 1) : 0);
        if (box.startsWith(QLatin1String("O Campo"))) {
            QCOMPARE(boxes_->shown().first().caption, QStringLiteral("Campo Obrigatório"));
            // The window is asked for its focus widget, which it remembers even while it is not
            // the active window; the answer therefore does not depend on the desktop the test runs
            // on.
            QCOMPARE(obrigatorio->window()->focusWidget(), obrigatorio);
            QVERIFY(a.modificado());
        }
    }

    // Yes to the pending-changes question with the required field empty saves nothing, asks
    // nothing more and does not move.
    void pendingChangesWithTheRequiredFieldEmpty_data() {
        QTest::addColumn<bool>("ip");
        QTest::newRow("cds") << false;
        QTest::newRow("ip") << true;
    }
    void pendingChangesWithTheRequiredFieldEmpty() {
        QFETCH(bool, ip);
        const Aberto a = abre(ip);
        auto* obrigatorio = kdv::test::addRequiredName(a.w->Panel1, a.ds);
        erase(obrigatorio);
        // Two boxes in this order: the question about the pending change, then the refusal of the
        // save that its Yes started. The question "Confirma ALTERAÇÃO" does not come between them,
        // because the required field is checked before it.
        boxes_->answer(MsgButton::Yes, ip ? kDesejaSalvarIP : kDesejaSalvarCDS);
        boxes_->answer(MsgButton::Ok, QStringLiteral("O Campo Nome deve ser preenchido!"));
        a.w->pbProximo->click();
        checkBoxes();
        // The move asked for was given up, so the cursor is still on the record with the empty
        // name and the operator can fill it in.
        QCOMPARE(a.ds->recNo(), 1);
        QVERIFY(a.modificado());
        QCOMPARE(obrigatorio->window()->focusWidget(), obrigatorio);
        QCOMPARE(row(1).value(0).toString(), QStringLiteral("ANA"));
        QCOMPARE(count(QStringLiteral("LOG_TARV")), 0);
    }

    void cdsPendingChangesOnSearch_data() {
        QTest::addColumn<MsgButton>("answer");
        QTest::addColumn<bool>("saveHidden");
        // Whether the search may proceed, which is what pbPesquisaClick returns.
        QTest::addColumn<bool>("goesOn");
        QTest::addColumn<QString>("stored");
        QTest::newRow("cancel stops the search") << MsgButton::Cancel << false << false << "ANA";
        QTest::newRow("no drops the change") << MsgButton::No << false << true << "ANA";
        QTest::newRow("yes saves") << MsgButton::Yes << false << true << "ANITA";
        // A register whose save button is hidden cannot save: a Yes drops the change too.
        QTest::newRow("yes with the save button hidden drops the change")
            << MsgButton::Yes << true << true << "ANA";
        QTest::newRow("cancel with the save button hidden still stops")
            << MsgButton::Cancel << true << false << "ANA";
    }
    void cdsPendingChangesOnSearch() {
        QFETCH(MsgButton, answer);
        QFETCH(bool, saveHidden);
        QFETCH(bool, goesOn);
        QFETCH(QString, stored);
        auto* w = open<TfrmCadTesteCDS>();
        // Hiding the button is how a register takes away saving here, and the question about
        // pending changes is still asked.
        w->pbSalva->setHidden(saveHidden);
        type(w->dfNome, QStringLiteral("ANITA"));
        boxes_->answer(answer, kDesejaSalvarCDS);
        // Called directly instead of clicked, because its result is checked: false after Cancel,
        // true after No and Yes.
        QCOMPARE(w->pbPesquisaClick(), goesOn);
        checkBoxes();
        // A Yes saves without a second question, unlike in the InfoPower base, where the save then
        // asks its own "Confirma ALTERAÇÃO ?".
        QCOMPARE(boxes_->shown().size(), 1);
        QCOMPARE(boxes_->shown().first().defaultButton, MsgButton::Cancel);
        QCOMPARE(row(1).value(0).toString(), stored);
        // Only Cancel leaves the change pending. After No it was dropped, and after Yes it was
        // either saved or, with the button hidden, dropped as well.
        QCOMPARE(w->Modificado, !goesOn);
        QCOMPARE(count(QStringLiteral("LOG_TARV")), stored == QLatin1String("ANITA") ? 1 : 0);
        // A dropped change is gone from the data set as well, not merely left unsaved.
        QCOMPARE(w->cdSetPri->fieldByName(QStringLiteral("NOME")).value().toString(),
                 answer == MsgButton::Cancel ? QStringLiteral("ANITA") : stored);
    }

    // Every way out of a changed record asks first; Cancel keeps the change where it is, No drops
    // it and Yes saves it, and either goes on.
    void cdsPendingChangesBeforeLeavingTheRecord_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<MsgButton>("answer");
        const QList<std::pair<const char*, MsgButton>> answers{
            {"cancel", MsgButton::Cancel}, {"no", MsgButton::No}, {"yes", MsgButton::Yes}};
        // Five ways out with three answers each make fifteen rows, named after both, such as
        // "pbNovo, yes".
        for (const char* button : {"pbProximo", "pbUltimo", "pbPrimeiro", "pbNovo", "pbRetorna"})
            for (const auto& [name, answer] : answers)
                QTest::addRow("%s, %s", button, name) << QString::fromLatin1(button) << answer;
    }
    void cdsPendingChangesBeforeLeavingTheRecord() {
        QFETCH(QString, button);
        QFETCH(MsgButton, answer);
        auto* w = open<TfrmCadTesteCDS>();
        QPointer<TfrmCadTesteCDS> guard = w;
        w->pbProximo->click();  // on the second record, so that "first" moves as well
        type(w->dfNome, QStringLiteral("BIANCA"));
        boxes_->answer(answer, kdv::test::ExpectedBox{
                                   .text = kDesejaSalvarCDS,
                                   .caption = QStringLiteral("Confirmação"),
                                   .buttons = MsgButton::Yes | MsgButton::No | MsgButton::Cancel,
                                   .defaultButton = MsgButton::Cancel});
        w->findChild<QPushButton*>(button)->click();
        checkBoxes();
        QCOMPARE(boxes_->shown().size(), 1);
        const bool goesOn = answer != MsgButton::Cancel;
        // Record 2 holds BIA in the fixture. The typed BIANCA replaces it in the table only after
        // Yes, whichever button was clicked.
        QCOMPARE(row(2).value(0).toString(),
                 answer == MsgButton::Yes ? QStringLiteral("BIANCA") : QStringLiteral("BIA"));
        QCOMPARE(letters(), answer == MsgButton::Yes ? QStringLiteral("U") : QString());
        // Of the five buttons only pbRetorna closes the window, and Cancel holds back even that.
        QCOMPARE(w->isClosed(), goesOn && button == QLatin1String("pbRetorna"));
        if (w->isClosed())
            return;
        QCOMPARE(w->Modificado, !goesOn);
        const bool novo = goesOn && button == QLatin1String("pbNovo");
        QCOMPARE(w->cdSetPri->state() == DataSetState::Insert, novo);
        // After pbNovo a blank record is current, so there is no code or name to compare below.
        if (novo)
            return;
        // The code on show afterwards, starting from record 2: "next" and "last" both lead to 3,
        // "first" leads to 1, and Cancel stays on 2.
        int expected = 2;
        if (goesOn && (button == QLatin1String("pbProximo") || button == QLatin1String("pbUltimo")))
            expected = 3;
        else if (goesOn && button == QLatin1String("pbPrimeiro"))
            expected = 1;
        // Indexed by code, hence the empty entry at 0. A move that goes on never ends on record 2,
        // so the name on show is the fixture's even after Yes; only Cancel still shows BIANCA.
        static const QStringList nomes{QString(), QStringLiteral("ANA"), QStringLiteral("BIA"),
                                       QStringLiteral("D'ÁVILA")};
        const QString nome = goesOn ? nomes.value(expected) : QStringLiteral("BIANCA");
        QCOMPARE(w->cdSetPri->fieldByName(QStringLiteral("CDTESTE")).value().toInt(), expected);
        QCOMPARE(w->cdSetPri->fieldByName(QStringLiteral("NOME")).value().toString(), nome);
    }

    // "Confirma ALTERAÇÃO?" answered No keeps the change pending and writes nothing.
    void cdsSaveDeclinedKeepsTheChange() {
        auto* w = open<TfrmCadTesteCDS>();
        type(w->dfNome, QStringLiteral("ANITA"));
        boxes_->answer(MsgButton::No,
                       kdv::test::ExpectedBox{.text = kAlteracaoCDS,
                                              .caption = QStringLiteral("Confirmação"),
                                              .buttons = MsgButton::Yes | MsgButton::No});
        w->pbSalva->click();
        checkBoxes();
        // The No leaves everything as it was before the click: nothing counts as saved, the change
        // is still pending, and the typed text below was not replaced by a reload.
        QVERIFY(!w->Salvou);
        QVERIFY(w->Modificado);
        QCOMPARE(row(1).value(0).toString(), QStringLiteral("ANA"));
        QCOMPARE(count(QStringLiteral("LOG_TARV")), 0);
        QCOMPARE(w->dfNome->text(), QStringLiteral("ANITA"));
    }

    void cdsFailedApplyReachesTheOperatorAndStaysPending() {
        auto* w = open<TfrmCadTesteCDS>();
        // Record 1 is given the code of BIA, so the form has no objection and asks as usual; the
        // database refuses the update only after the operator's Yes.
        type(w->dfCodigo, QStringLiteral("2"));  // the key of another record
        boxes_->answer(MsgButton::Yes, kAlteracaoCDS);
        boxes_->answer(MsgButton::Ok);  // the application's error box
        w->pbSalva->click();
        checkBoxes();
        QCOMPARE(boxes_->shown().last().icon, MsgIcon::Error);
        QVERIFY(!w->Salvou);
        QVERIFY(w->Modificado);
        // The change had been posted to the data set and only the apply failed, so it still waits
        // there and is not lost.
        QVERIFY(w->cdSetPri->updatesPending());
        // This base audits after the apply, so a failed one leaves no trace. The InfoPower base
        // differs, see ipFailedApplyWritesOnlyTheFirstRow.
        QCOMPARE(count(QStringLiteral("LOG_TARV")), 0);
    }

    // An audit row that cannot be written is a warning with the caption "Aviso"; the save or the
    // delete stays done.
    void cdsFailedAuditRowWarns_data() {
        QTest::addColumn<bool>("exclui");
        QTest::newRow("save") << false;
        QTest::newRow("delete") << true;
    }
    void cdsFailedAuditRowWarns() {
        QFETCH(bool, exclui);
        // Without its table only the audit insert can fail; TESTE is untouched, so the save or
        // delete before it succeeds.
        db().execute(QStringLiteral("DROP TABLE LOG_TARV"));
        auto* w = open<TfrmCadTesteCDS>();
        if (exclui) {
            w->pbProximo->click();
            boxes_->answer(MsgButton::Yes, kExclusao);
        } else {
            type(w->dfNome, QStringLiteral("ANITA"));
            boxes_->answer(MsgButton::Yes, kAlteracaoCDS);
        }
        // Two boxes follow the question: first the database's own error, then the warning that the
        // log was not written. With the question that makes the three counted below.
        boxes_->answer(MsgButton::Ok);  // the database error of the audit insert
        boxes_->answer(MsgButton::Ok, kdv::test::ExpectedBox{
                                          .text = QStringLiteral("Não foi possível gravar log!"),
                                          .icon = MsgIcon::Warning,
                                          .caption = QStringLiteral("Aviso"),
                                          .buttons = MsgButton::Ok});
        (exclui ? w->pbExclui : w->pbSalva)->click();
        checkBoxes();
        QCOMPARE(boxes_->shown().size(), 3);
        // The work stands despite the missing audit row: record 2 is gone, leaving 2 of 3, or
        // record 1 has its new name.
        if (exclui)
            QCOMPARE(count(QStringLiteral("TESTE")), 2);
        else
            QCOMPARE(row(1).value(0).toString(), QStringLiteral("ANITA"));
        // The failed audit row does not make the change pending again, so leaving the record would
        // not ask about it.
        QVERIFY(!w->Modificado);
    }

    void cdsDelete_data() {
        QTest::addColumn<bool>("fails");
        QTest::newRow("deleted") << false;
        QTest::newRow("refused by the database") << true;
    }
    void cdsDelete() {
        QFETCH(bool, fails);
        auto* w = open<TfrmCadTesteCDS>();
        // Pointing the delete at a table that does not exist makes the database refuse it after
        // the operator's Yes, without touching TESTE.
        w->cdSetPri->updateStatements().setDeleteSql(
            fails ? QStringLiteral("DELETE FROM SEM_TABELA WHERE CDTESTE = :OLD_CDTESTE")
                  : QString());
        w->pbProximo->click();
        boxes_->answer(MsgButton::Yes, kExclusao);
        if (fails)
            boxes_->answer(MsgButton::Ok);  // why the record is still there
        w->pbExclui->click();
        checkBoxes();
        // The delete question proposes Yes, whereas the question about pending changes proposes
        // Cancel.
        QCOMPARE(boxes_->shown().first().defaultButton, MsgButton::Yes);
        QCOMPARE(count(QStringLiteral("TESTE")), fails ? 3 : 2);
        // Screen and table have to agree. When the delete is refused the record comes back into
        // the data set, so both count 3.
        QCOMPARE(w->cdSetPri->recordCount(), fails ? 3 : 2);
        // A refused delete is not kept for a later apply, unlike a failed save, which stays
        // pending. Otherwise the next save would try the delete again.
        QVERIFY(!w->cdSetPri->updatesPending());
        QVERIFY(!w->Modificado);
        QCOMPARE(letters(), fails ? QString() : QStringLiteral("D"));
        // The deleted record is kept in the second dump with its values, here code 2 and BIA.
        if (!fails)
            QVERIFY(audits().first().dump2.startsWith(QStringLiteral("CDTESTE=2;NOME=BIA")));
    }

    void cdsDeleteDeclinedChangesNothing() {
        auto* w = open<TfrmCadTesteCDS>();
        // Record 2 is made current first, so that a reload, which would end on record 1, would
        // show up in the code compared below.
        w->pbProximo->click();
        boxes_->answer(MsgButton::No,
                       kdv::test::ExpectedBox{.text = kExclusao,
                                              .caption = QStringLiteral("Confirmação"),
                                              .buttons = MsgButton::Yes | MsgButton::No,
                                              .defaultButton = MsgButton::Yes});
        w->pbExclui->click();
        checkBoxes();
        QCOMPARE(count(QStringLiteral("TESTE")), 3);
        QCOMPARE(w->cdSetPri->recordCount(), 3);
        QCOMPARE(w->cdSetPri->fieldByName(QStringLiteral("CDTESTE")).value().toInt(), 2);
        QCOMPARE(count(QStringLiteral("LOG_TARV")), 0);
    }

    void cdsNewRecordFiltersToWhatIsInsertedFromNow() {
        // The fixture rows are dated far back, so a filter on what was inserted from now on must
        // leave all three out.
        db().execute(QStringLiteral("UPDATE TESTE SET DTINCL = '2020-01-01 00:00:00'"));
        auto* w = open<TfrmCadTesteCDS>();
        // Filtering is on but no text is set yet, so all 3 records remain visible; what hides them
        // later is the filter that pbNovo sets.
        w->cdSetPri->setFiltered(true);
        QCOMPARE(w->cdSetPri->recordCount(), 3);
        w->pbNovo->click();
        // Only the form of the filter can be compared, since the time in it is that of the click:
        // two, two and four digits, then hours, minutes and seconds, all in quotes.
        static const QRegularExpression filtro(
            QStringLiteral("^DTINCL >= '\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d'$"));
        QVERIFY2(filtro.match(w->cdSetPri->filter()).hasMatch(), qPrintable(w->cdSetPri->filter()));
        type(w->dfCodigo, QStringLiteral("10"));
        type(w->dfNome, QStringLiteral("CAIO"));
        boxes_->answer(MsgButton::Yes, kAlteracaoCDS);
        // Otherwise a new insert would follow the save and the edits would be blank, with no CAIO
        // left to compare.
        w->InclusaoContinua = false;
        w->pbSalva->click();
        checkBoxes();
        // Four rows are stored but one is shown: CAIO was stamped no earlier than the time in the
        // filter, the other three long before it.
        QCOMPARE(w->cdSetPri->recordCount(), 1);
        QCOMPARE(w->dfNome->text(), QStringLiteral("CAIO"));
    }

    void cdsReturnAsksAndCloses() {
        QAction chamador(QStringLiteral("Teste"));
        // Creation and Inicializa are separate here because the menu action has to be set between
        // them. Inicializa disables it for as long as the register is open.
        auto* w = Forms::create<TfrmCadTesteCDS>(nullptr);
        QPointer<TfrmCadTesteCDS> guard = w;
        w->MenuChamador = &chamador;
        w->Inicializa();
        QVERIFY(!chamador.isEnabled());
        type(w->dfNome, QStringLiteral("ANITA"));
        // Both answers are tried on the same window. Cancel keeps it open with the change still
        // pending, which is why the second click asks again; No then drops the change and lets it
        // close.
        boxes_->answer(MsgButton::Cancel, kDesejaSalvarCDS);
        w->pbRetorna->click();
        QVERIFY(!w->isClosed());
        boxes_->answer(MsgButton::No, kDesejaSalvarCDS);
        w->pbRetorna->click();
        QVERIFY(w->isClosed());
        QCOMPARE(w->CodModulo, 0);
        // The close gives the menu action back, so the operator can open the register again.
        QVERIFY(chamador.isEnabled());
        checkBoxes();
        QCOMPARE(row(1).value(0).toString(), QStringLiteral("ANA"));
    }

    // --- client-data-set search ---------------------------------------------------------------

    // A search on an open set filters it again without reading it anew: a row stored since is
    // found only once the set was closed by "clear".
    void cdsOpenSetIsOnlyFilteredAgain() {
        auto* p = Forms::create<TfrmPesqTesteCDS>(nullptr);
        p->Inicializa();
        p->pbPesq->click();
        QCOMPARE(p->CDSCon->recordCount(), 3);
        // Written straight to the database, so the open set does not learn of it: the table has
        // four rows while the next search still finds three.
        db().execute(QStringLiteral("INSERT INTO TESTE (CDTESTE, NOME) VALUES (4, 'ZULU')"));
        p->pbPesq->click();
        QCOMPARE(p->CDSCon->recordCount(), 3);
        p->pbLimpa->click();
        p->pbPesq->click();
        QCOMPARE(p->CDSCon->recordCount(), 4);
        checkBoxes();
    }

    void cdsSearchFiltersAndHandsBack_data() {
        QTest::addColumn<QString>("criterio");
        QTest::addColumn<int>("found");
        QTest::newRow("all") << "" << 3;
        QTest::newRow("quote in the value") << "D'ÁVILA" << 1;
        // Pasted between plain quotes, this value would make the filter NOME = 'x' OR NOME <> ''
        // and match all three names. Finding none shows that the whole text was compared as one
        // name.
        QTest::newRow("quote that would end the literal") << "x' OR NOME <> '" << 0;
    }
    void cdsSearchFiltersAndHandsBack() {
        QFETCH(QString, criterio);
        QFETCH(int, found);
        auto* p = Forms::create<TfrmPesqTesteCDS>(nullptr);
        QPointer<TfrmPesqTesteCDS> guard = p;
        p->Inicializa();
        QCOMPARE(p->lNomeTela->text(), QStringLiteral("<Consulta>"));
        QVERIFY(!p->pbSel->isEnabled());
        // Both buttons exist but are hidden in this search, so their enabled state can still be
        // read further down.
        QVERIFY(p->pbImp->isHidden());
        QVERIFY(p->pbCSV->isHidden());
        // Filtered first on an open set, then on a set read anew.
        p->pbPesq->click();
        p->dfNome->setText(criterio);
        p->pbPesq->click();
        QCOMPARE(p->CDSCon->recordCount(), found);
        p->pbLimpa->click();
        // Clearing closes the set, and with no result there is nothing to select, export or print.
        QVERIFY(!p->CDSCon->isActive());
        QVERIFY(!p->pbSel->isEnabled());
        QVERIFY(!p->pbCSV->isEnabled());
        QVERIFY(!p->pbImp->isEnabled());
        // Set again so that the second search has the same criterion, whatever the clear did to
        // the edit.
        p->dfNome->setText(criterio);
        p->pbPesq->click();
        checkBoxes();
        QCOMPARE(p->CDSCon->recordCount(), found);
        // Selecting and exporting need at least one row: with 3 or 1 found the buttons are on,
        // with 0 they stay off.
        QCOMPARE(p->pbSel->isEnabled(), found > 0);
        QCOMPARE(p->pbCSV->isEnabled(), found > 0);
        QVERIFY(!p->pbImp->isEnabled());
        if (found == 0)
            return;
        // In the unfiltered result this moves from code 1 to code 3, so the key handed back must
        // come from the current row and not from the first. The result for D'ÁVILA has code 3 as
        // its only row.
        p->CDSCon->last();
        p->pbSel->click();
        QVERIFY(p->isClosed());
        // A closed window is not deleted before cleanup, so its results can still be read here.
        QVERIFY(p->Selecionou);
        QCOMPARE(p->CampoChave, QStringLiteral("CDTESTE"));
        QCOMPARE(p->ValorChave.toInt(), 3);  // the last row of either result
    }

    // --- InfoPower query ----------------------------------------------------------------------

    void ipCreationAndButtons() {
        auto* w = open<TfrmCadTesteIP>();
        // Unlike the client-data-set register, this one opens inside the MDI area, and its print
        // button exists but is hidden.
        QVERIFY(w->isMdiChild());
        QVERIFY(w->pbSalva->isEnabled());
        QVERIFY(w->pbImprime->isHidden());
        QCOMPARE(w->pbImprime->toolTip(), QStringLiteral("Imprimi"));
        // This base already knows on opening that it stands on the first record and disables the
        // two buttons for going back. The client-data-set base shows 11111 at this point.
        QCOMPARE(enabledStates(*w), QStringLiteral("00111"));
        QCOMPARE(w->lOper->text(), QStringLiteral("OPERADOR"));
        // The right is taken away after opening, so a move follows to set the buttons anew. On
        // record 2 of 3 all four directions are open and only delete is off: 11110.
        w->PermiteExcluir = false;
        w->pbProximo->click();
        QCOMPARE(enabledStates(*w), QStringLiteral("11110"));
        // Without the right a delete only drops what is pending, unasked.
        type(w->dfNome, QStringLiteral("ANITA"));
        // The method is called directly because click() does nothing on a disabled button.
        w->pbExcluiClick();
        checkBoxes();
        QCOMPARE(count(QStringLiteral("TESTE")), 3);
        QCOMPARE(row(2).value(0).toString(), QStringLiteral("BIA"));
        QCOMPARE(w->dfNome->text(), QStringLiteral("BIA"));
    }

    // "&Novo" reads the table again and inserts where that leaves the cursor, without moving to
    // the last record: dropping the new record shows the first one.
    void ipNewInsertsAtTheFirstRecord() {
        auto* w = open<TfrmCadTesteIP>();
        // Starts from the last record, so that a cursor left where it was would end on 3 and could
        // be told from one set back to 1.
        w->pbUltimo->click();
        w->pbNovo->click();
        checkBoxes();
        QCOMPARE(w->QueryPri->state(), DataSetState::Insert);
        w->QueryPri->cancel();
        QCOMPARE(w->QueryPri->recNo(), 1);
        QCOMPARE(w->dfNome->text(), QStringLiteral("ANA"));
    }

    void ipUnreadableTableClosesTheRegister() {
        // The statement is static and shared by all registers of the class. It is put back right
        // after the creation has used it and before the first check, because a failing check
        // leaves the function at once.
        const QString keep = TfrmCadTesteIP::selectSql;
        TfrmCadTesteIP::selectSql = QStringLiteral("SELECT CDTESTE FROM SEM_TABELA");
        // The database reports its error first, and the register's own message comes second.
        boxes_->answer(MsgButton::Ok);  // the database error itself
        boxes_->answer(MsgButton::Ok, QStringLiteral("Não foi possível acessar a base de dados."));
        auto* w = Forms::create<TfrmCadTesteIP>(nullptr);
        TfrmCadTesteIP::selectSql = keep;
        // The register closed itself during its creation, and null is how the caller learns of it.
        QVERIFY(!w);
        checkBoxes();
        QCOMPARE(boxes_->shown().last().caption, QStringLiteral("Aviso"));
        QCOMPARE(boxes_->shown().last().icon, MsgIcon::None);
    }

    // Each row's two dumps, as patterns: the first row's before the change reaches the database,
    // the second's after it was applied. An insert's dumps list every field as null.
    void ipSaveWritesTwoAuditRows_data() {
        QTest::addColumn<bool>("novo");
        QTest::addColumn<QString>("insertSql");
        QTest::addColumn<QString>("letters");
        QTest::addColumn<bool>("dtIncl");
        QTest::addColumn<bool>("dtAlter");       // whenever the insert statement names it
        QTest::addColumn<QStringList>("dumps");  // first row's two, then the second row's
        const QString insercao =
            QStringLiteral("CDTESTE=NULL;NOME=NULL;DTINCL=NULL;DTALTER=NULL;CDOP=NULL");
        // The first row's dumps hold the values from before the edit, ANA and operator 3; its
        // second dump lists only the changed fields. After the apply the first dump shows CAIO and
        // operator 7, and the second is empty because no field differs any more. The later DTALTER
        // may stand with or without a value, so its pattern accepts both.
        QTest::newRow("edit") << false << ""
                              << "UU" << false << true
                              << QStringList{
                                     "CDTESTE=1;NOME=ANA;DTINCL=NULL;DTALTER;CDOP=3",
                                     "NOME=ANA;DTALTER;CDOP=3",
                                     "CDTESTE=1;NOME=CAIO;DTINCL=NULL;DTALTER(=[0-9/: ]+)?;CDOP=7",
                                     ""};
        QTest::newRow("insert naming DTINCL")
            << true << ""
            << "II" << true << true << QStringList{insercao, insercao, insercao, insercao};
        QTest::newRow("insert without DTINCL")
            << true << "INSERT INTO TESTE (CDTESTE, NOME, CDOP) VALUES (:CDTESTE, :NOME, :CDOP)"
            << "UI" << false << false
            << QStringList{"CDTESTE;NOME;DTINCL=NULL;DTALTER=NULL;CDOP", "CDTESTE;NOME;CDOP",
                           insercao, insercao};
    }
    void ipSaveWritesTwoAuditRows() {
        QFETCH(bool, novo);
        QFETCH(QString, insertSql);
        QFETCH(QStringList, dumps);
        const QString keep = TfrmCadTesteIP::insertSql;
        // FormCreate hands the statement to the query, so the static can be put back as soon as
        // the window is open, before a failing check could leave the change to later tests.
        if (!insertSql.isEmpty())
            TfrmCadTesteIP::insertSql = insertSql;
        auto* w = open<TfrmCadTesteIP>();
        TfrmCadTesteIP::insertSql = keep;
        const int cd = novo ? 10 : 1;
        if (novo) {
            w->pbNovo->click();
            type(w->dfCodigo, QStringLiteral("10"));
        }
        type(w->dfNome, QStringLiteral("CAIO"));
        boxes_->answer(MsgButton::Yes, novo ? kInclusaoIP : kAlteracaoIP);
        w->pbSalva->click();
        checkBoxes();
        QTEST(letters(), "letters");
        const auto log = audits();
        QCOMPARE(log.size(), 2);
        // Runs through the four patterns in order, two for each audit row: i = 2 is the first dump
        // of the second row, i = 3 its second dump.
        for (int i = 0; i < 4; ++i) {
            const QString dump = i % 2 == 0 ? log[i / 2].dump1 : log[i / 2].dump2;
            // The pattern has to cover the whole dump. Without the anchors an empty pattern would
            // match any text, and a short list of fields could match part of a longer one.
            const QRegularExpression esperado(QRegularExpression::anchoredPattern(dumps[i]));
            QVERIFY2(esperado.match(dump).hasMatch(), qPrintable(dump));
        }
        for (const Audit& a : log)
            QCOMPARE(a.cdOp, 7);
        const QVariantList r = row(cd);
        QCOMPARE(r.value(0).toString(), QStringLiteral("CAIO"));
        QTEST(!r.value(1).isNull(), "dtIncl");
        QTEST(!r.value(2).isNull(), "dtAlter");
        QCOMPARE(r.value(5).toInt(), 7);  // CDOP
        QVERIFY(!w->Modificado);
        // A saved new record is followed at once by another insert; a saved edit returns to
        // browsing.
        QCOMPARE(w->QueryPri->state(), novo ? DataSetState::Insert : DataSetState::Browse);
    }

    // Without continued inclusion a saved new record stays on show, not a fresh one.
    void ipSavedNewRecordWithoutContinuedInclusion() {
        auto* w = open<TfrmCadTesteIP>();
        w->InclusaoContinua = false;
        w->pbNovo->click();
        type(w->dfCodigo, QStringLiteral("10"));
        type(w->dfNome, QStringLiteral("CAIO"));
        boxes_->answer(MsgButton::Yes, kInclusaoIP);
        w->pbSalva->click();
        checkBoxes();
        QCOMPARE(row(10).value(0).toString(), QStringLiteral("CAIO"));
        // The same save ends in Insert when continued inclusion is left on, as
        // ipSaveWritesTwoAuditRows shows.
        QCOMPARE(w->QueryPri->state(), DataSetState::Browse);
        QCOMPARE(w->dfCodigo->text(), QStringLiteral("10"));
        QCOMPARE(w->dfNome->text(), QStringLiteral("CAIO"));
        QVERIFY(!w->Modificado);
    }

    void ipFailedApplyWritesOnlyTheFirstRow() {
        auto* w = open<TfrmCadTesteIP>();
        // The code of BIA again, so the update fails in the database after the question was
        // answered Yes.
        type(w->dfCodigo, QStringLiteral("2"));
        boxes_->answer(MsgButton::Yes, kAlteracaoIP);
        boxes_->answer(MsgButton::Ok);  // duplicate value, once
        w->pbSalva->click();
        checkBoxes();
        QCOMPARE(boxes_->shown().last().caption, QStringLiteral("Informação do Banco de Dados"));
        // The first audit row is written before the apply and stays although the apply failed. The
        // second follows only a successful apply, so the letters are "U" and not "UU".
        QCOMPARE(letters(), QStringLiteral("U"));
        QVERIFY(w->Modificado);
    }

    // A descendant's stamp naming a field the query lacks fails before the apply: the operator
    // is told, the change stays pending, and only the base's first row was written.
    void ipErrorBeforeTheApplyIsShown() {
        // The stamp is read when the record is posted, not when the window is created. It must
        // therefore stay set until after the click, and it is cleared before the first check so
        // that no later test inherits it.
        TfrmCadTesteIP::carimboProprio = QStringLiteral("CDOPRESP");
        auto* w = open<TfrmCadTesteIP>();
        type(w->dfNome, QStringLiteral("ANITA"));
        boxes_->answer(MsgButton::Yes, kAlteracaoIP);
        boxes_->answer(MsgButton::Ok);
        w->pbSalva->click();
        TfrmCadTesteIP::carimboProprio.clear();
        checkBoxes();
        const auto& box = boxes_->shown().last();
        QCOMPARE(box.caption, QStringLiteral("Informação do Banco de Dados"));
        QCOMPARE(box.icon, MsgIcon::Information);
        // The message has to name the missing field, so that the operator's report tells which
        // column is wrong.
        QVERIFY2(box.text.contains(QLatin1String("CDOPRESP")), qPrintable(box.text));
        QVERIFY(w->Modificado);
        QCOMPARE(row(1).value(0).toString(), QStringLiteral("ANA"));
        QCOMPARE(letters(), QStringLiteral("U"));
    }

    void ipPendingChangesQuestion_data() {
        // A list, because a Yes leads on to the save's own question and needs a second answer; its
        // length is the number of boxes expected.
        QTest::addColumn<QList<MsgButton>>("answers");
        QTest::addColumn<int>("recNo");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("modificado");
        QTest::newRow("cancel") << QList<MsgButton>{MsgButton::Cancel} << 1 << "ANA" << true;
        QTest::newRow("no") << QList<MsgButton>{MsgButton::No} << 2 << "ANA" << false;
        QTest::newRow("yes, then yes")
            << QList<MsgButton>{MsgButton::Yes, MsgButton::Yes} << 2 << "ANITA" << false;
        // A save declined at its own question keeps the change and the position.
        QTest::newRow("yes, then no")
            << QList<MsgButton>{MsgButton::Yes, MsgButton::No} << 1 << "ANA" << true;
    }
    void ipPendingChangesQuestion() {
        QFETCH(QList<MsgButton>, answers);
        auto* w = open<TfrmCadTesteIP>();
        type(w->dfNome, QStringLiteral("ANITA"));
        boxes_->answer(answers[0], kDesejaSalvarIP);
        if (answers.size() > 1)
            boxes_->answer(answers[1], kAlteracaoIP);
        w->pbProximo->click();
        checkBoxes();
        // The record number tells whether the move took place: 2 when it did, 1 when the operator
        // stayed.
        QTEST(w->QueryPri->recNo(), "recNo");
        QTEST(row(1).value(0).toString(), "stored");
        QTEST(w->Modificado, "modificado");
    }

    // A new record and return ask the same question as a move; Yes goes through the save's own
    // question before going on.
    void ipPendingChangesBeforeNewAndReturn_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<MsgButton>("answer");
        const QList<std::pair<const char*, MsgButton>> answers{
            {"cancel", MsgButton::Cancel}, {"no", MsgButton::No}, {"yes", MsgButton::Yes}};
        // Two buttons with three answers each give six cases.
        for (const char* button : {"pbNovo", "pbRetorna"})
            for (const auto& [name, answer] : answers)
                QTest::addRow("%s, %s", button, name) << QString::fromLatin1(button) << answer;
    }
    void ipPendingChangesBeforeNewAndReturn() {
        QFETCH(QString, button);
        QFETCH(MsgButton, answer);
        auto* w = open<TfrmCadTesteIP>();
        QPointer<TfrmCadTesteIP> guard = w;
        type(w->dfNome, QStringLiteral("ANITA"));
        boxes_->answer(answer, kdv::test::ExpectedBox{
                                   .text = kDesejaSalvarIP,
                                   .caption = QStringLiteral("Confirmação"),
                                   .buttons = MsgButton::Yes | MsgButton::No | MsgButton::Cancel,
                                   .defaultButton = MsgButton::Cancel});
        // Only a Yes reaches the save, so only then is its own question scripted. After No or
        // Cancel that box would be unexpected.
        if (answer == MsgButton::Yes)
            boxes_->answer(MsgButton::Yes,
                           kdv::test::ExpectedBox{.text = kAlteracaoIP,
                                                  .caption = QStringLiteral("Confirmação"),
                                                  .buttons = MsgButton::Yes | MsgButton::No});
        w->findChild<QPushButton*>(button)->click();
        checkBoxes();
        const bool goesOn = answer != MsgButton::Cancel;
        QCOMPARE(row(1).value(0).toString(),
                 answer == MsgButton::Yes ? QStringLiteral("ANITA") : QStringLiteral("ANA"));
        // A save that went through leaves its two audit rows; dropping or keeping the change
        // leaves none.
        QCOMPARE(letters(), answer == MsgButton::Yes ? QStringLiteral("UU") : QString());
        // Still three after pbNovo as well: the new record is open in the window but has not been
        // written.
        QCOMPARE(count(QStringLiteral("TESTE")), 3);
        QCOMPARE(w->isClosed(), goesOn && button == QLatin1String("pbRetorna"));
        if (w->isClosed())
            return;
        QCOMPARE(w->Modificado, !goesOn);
        // With pbRetorna only Cancel gets this far, so the answer alone tells whether a new record
        // was begun.
        QCOMPARE(w->QueryPri->state() == DataSetState::Insert, goesOn);
        if (goesOn)  // a dropped change is not left in the cache to be applied later
            QVERIFY(!w->QueryPri->updatesPending());
        else
            QCOMPARE(w->dfNome->text(), QStringLiteral("ANITA"));
    }

    void ipMissingPermissionDiscardsUnasked_data() {
        QTest::addColumn<bool>("novo");
        QTest::newRow("edit without PermiteAlterar") << false;
        QTest::newRow("insert without PermiteIncluir") << true;
    }
    void ipMissingPermissionDiscardsUnasked() {
        QFETCH(bool, novo);
        auto* w = open<TfrmCadTesteIP>();
        (novo ? w->PermiteIncluir : w->PermiteAlterar) = false;
        // A new record can be started and typed into even without the right to insert; the refusal
        // comes only when it is to be saved.
        if (novo) {
            w->pbNovo->click();
            type(w->dfCodigo, QStringLiteral("10"));
        }
        type(w->dfNome, QStringLiteral("ANITA"));
        // "&Salvar" refuses and keeps what was typed.
        boxes_->answer(MsgButton::Ok, novo ? QStringLiteral("Inclusão não permitida!")
                                           : QStringLiteral("Alteração não permitida!"));
        w->pbSalva->click();
        checkBoxes();
        QCOMPARE(w->dfNome->text(), QStringLiteral("ANITA"));
        // Moving on drops it without a question.
        (novo ? w->pbRetorna : w->pbProximo)->click();
        checkBoxes();
        // The only box so far is the refusal from the save, so dropping the change added no
        // question.
        QCOMPARE(boxes_->shown().size(), 1);
        QCOMPARE(count(QStringLiteral("TESTE")), 3);
        QCOMPARE(row(1).value(0).toString(), QStringLiteral("ANA"));
        QCOMPARE(count(QStringLiteral("LOG_TARV")), 0);
        QVERIFY(!w->Modificado);
        // The new record is left through pbRetorna, which closes the window; the edit is left
        // through pbProximo, which keeps it open.
        QCOMPARE(w->isClosed(), novo);
    }

    // Inside the window's transaction, holding work of its own: a save and a delete commit it,
    // a discard rolls it back, and the next transaction starts either way.
    void ipTransactionEndedByEachAction_data() {
        // The name of the action also steers the test: its beginning picks the button, and the
        // ending "not allowed" takes the matching right away.
        QTest::addColumn<QString>("acao");
        QTest::addColumn<bool>("commit");
        QTest::newRow("save") << "save" << true;
        QTest::newRow("save declined at its question") << "save, no" << false;
        QTest::newRow("move on, changes dropped") << "next, no" << false;
        QTest::newRow("move on without PermiteAlterar") << "next, not allowed" << false;
        QTest::newRow("delete") << "delete" << true;
        QTest::newRow("delete without PermiteExcluir") << "delete, not allowed" << false;
    }
    void ipTransactionEndedByEachAction() {
        QFETCH(QString, acao);
        QFETCH(bool, commit);
        auto& connection = db();
        auto* w = open<TfrmCadTesteIP>();
        // The window has to be told that it works inside a transaction and on which connection;
        // the test begins that transaction itself.
        w->UsaTransacao = true;
        w->BancoTransacao = &connection;
        connection.beginTransaction();
        // This row is not part of the edit in the window. It tells how the transaction ended: ZECA
        // remains after a commit and is gone after a rollback.
        connection.execute(QStringLiteral("INSERT INTO TESTE (CDTESTE, NOME) VALUES (9, 'ZECA')"));
        const bool exclui = acao.startsWith(QLatin1String("delete"));
        if (acao.endsWith(QLatin1String("not allowed")))
            (exclui ? w->PermiteExcluir : w->PermiteAlterar) = false;
        // A delete starts from an unchanged record, so no pending change can add a box or an audit
        // row.
        if (!exclui)
            type(w->dfNome, QStringLiteral("ANITA"));
        // The "not allowed" actions match none of these branches: no box is scripted for them,
        // since they have to run without a question.
        if (acao == QLatin1String("save"))
            boxes_->answer(MsgButton::Yes, kAlteracaoIP);
        else if (acao == QLatin1String("save, no"))
            boxes_->answer(MsgButton::No, kAlteracaoIP);
        else if (acao == QLatin1String("next, no"))
            boxes_->answer(MsgButton::No, kDesejaSalvarIP);
        else if (acao == QLatin1String("delete"))
            boxes_->answer(MsgButton::Yes, kExclusao);
        (acao.startsWith(QLatin1String("save"))   ? w->pbSalva
         : acao.startsWith(QLatin1String("next")) ? w->pbProximo
                                                  : w->pbExclui)
            ->click();
        checkBoxes();
        // The action ended the transaction it found and began the next one, whether by commit or
        // by rollback.
        QVERIFY(connection.inTransaction());
        // Without this, the counts below could still see work that the action had written but not
        // committed, as they run on the same connection.
        connection.rollback();  // what the action left open
        QCOMPARE(count(QStringLiteral("TESTE WHERE CDTESTE = 9")), commit ? 1 : 0);
        // Record 1 is where the register stood, so it is the one deleted. Of the other actions
        // only the plain save may change its name.
        if (acao == QLatin1String("delete"))
            QCOMPARE(count(QStringLiteral("TESTE WHERE CDTESTE = 1")), 0);
        else
            QCOMPARE(row(1).value(0).toString(), acao == QLatin1String("save")
                                                     ? QStringLiteral("ANITA")
                                                     : QStringLiteral("ANA"));
    }

    void ipSaveWithoutChangesInforms() {
        auto* w = open<TfrmCadTesteIP>();
        boxes_->answer(MsgButton::Ok, kNaoHaOperacoes);
        w->pbSalva->click();
        checkBoxes();
        // The text is the one the client-data-set base uses, shown here as information and not as
        // a warning.
        QCOMPARE(boxes_->shown().first().caption, QStringLiteral("Informação"));
        QCOMPARE(boxes_->shown().first().icon, MsgIcon::Information);
    }

    void ipDeleteAsksWithoutIcon() {
        auto* w = open<TfrmCadTesteIP>();
        w->pbProximo->click();
        boxes_->answer(MsgButton::Yes, kExclusao);
        w->pbExclui->click();
        checkBoxes();
        QCOMPARE(boxes_->shown().first().icon, MsgIcon::None);
        QCOMPARE(boxes_->shown().first().caption, QStringLiteral("Confirmação"));
        QCOMPARE(count(QStringLiteral("TESTE")), 2);
        // A delete writes a single audit row, although a save in this base writes two.
        QCOMPARE(letters(), QStringLiteral("D"));
        // Nothing is left to save: returning asks nothing and audits nothing more.
        QVERIFY(!w->Modificado);
        w->pbRetorna->click();
        checkBoxes();
        QVERIFY(w->isClosed());
        QCOMPARE(letters(), QStringLiteral("D"));
    }

    void ipFailedAuditRowShowsAPlainBox() {
        db().execute(QStringLiteral("DROP TABLE LOG_TARV"));
        auto* w = open<TfrmCadTesteIP>();
        type(w->dfNome, QStringLiteral("ANITA"));
        boxes_->answer(MsgButton::Yes, kAlteracaoIP);
        // A save writes two audit rows and both fail, each with a pair of boxes, so with the
        // question there are five. The text here ends in a space, which the client-data-set
        // warning does not have.
        for (int i = 0; i < 2; ++i) {
            boxes_->answer(MsgButton::Ok);  // the database error of the audit insert
            boxes_->answer(MsgButton::Ok, QStringLiteral("Não foi possível gravar log! "));
        }
        // The box takes its caption from the application title, so a known one is set for the
        // click. It is reset before the checks, because a failing check would leave it set for the
        // tests that follow.
        kdv::ui::setApplicationTitle(QStringLiteral("KDV - Sistema de Gerenciamento Risco"));
        w->pbSalva->click();
        kdv::ui::setApplicationTitle({});
        checkBoxes();
        QCOMPARE(boxes_->shown().last().icon, MsgIcon::None);
        QCOMPARE(boxes_->shown().last().caption,
                 QStringLiteral("KDV - Sistema de Gerenciamento Risco"));
        // The change is stored although neither audit row could be written.
        QCOMPARE(row(1).value(0).toString(), QStringLiteral("ANITA"));
    }
};

QTEST_MAIN(TestBases2)
#include "tst_bases2.moc"
