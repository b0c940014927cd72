/*
 * Exercises the form, grid, field and file helpers of the platform controls against real widgets,
 * real files and a test database. Every slot builds what it needs locally; a slot whose name ends
 * in _data fills the table of cases that the slot of the same name reads with QFETCH. Grid cases
 * travel as "key:name*" texts: fillGrid turns them into rows, a helper under test changes the
 * grids, and gridRows turns the result back into text for comparison. Process-wide state that a
 * case touches, such as the override cursor or the program's file name, is put back before the
 * comparisons, because a failing comparison leaves the slot at once.
 */
#include <sys/file.h>

#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtTest>

#include "platform/controls/DBCheckBox.h"
#include "platform/controls/DBMaskEdit.h"
#include "platform/controls/ExitCheck.h"
#include "platform/controls/FieldHelpers.h"
#include "platform/controls/FileHelpers.h"
#include "platform/controls/FormHelpers.h"
#include "platform/controls/GridHelpers.h"
#include "platform/controls/StringGrid.h"
#include "platform/controls/WheelOverFields.h"
#include "platform/controls/vrDBControl.h"
#include "platform/forms/ApplicationHint.h"
#include "tests/platform/DataSetFixture.h"
#include "tests/support/ScriptedDialogs.h"

using namespace kdv::controls;
using namespace kdv::data;

namespace {

// Stands for a registration window that names its first field. FocaPrimeiroCampo is called both
// with this type and with a plain QWidget, which shows that it accepts a window without the
// interface.
class Register : public QWidget, public PrimeiroCampoHolder {
public:
    // Starts null, the case of a window with no first field yet. The test later points it at a
    // child widget, which the window owns and deletes.
    QWidget* primeiro = nullptr;
    QWidget* primeiroCampo() const override { return primeiro; }
};

// "key:name" data rows of a grid, with "*" after a selected row.
QStringList gridRows(const StringGrid& g) {
    // Row 0 is the heading, so the reading starts at row 1. A blank data row still gives ":",
    // because the separator is added between two empty cells; the tables below use that text for
    // an empty grid.
    QStringList out;
    for (int r = 1; r < g.rows(); ++r)
        out << g.cell(0, r) + ':' + g.cell(1, r) + (g.rowSelected(r) ? "*" : "");
    return out;
}

// The three movers by the names the tables use.
auto moverNamed(const QString& name) {
    // The three functions need one common signature, since the conditional yields a single pointer
    // type. Any name other than "geral" or "planos" ends at MoveLinhasGridSel, so a misspelt name
    // in a table would test that mover without a warning.
    return name == "geral"    ? &MoveLinhasGrid
           : name == "planos" ? &planos::MoveLinhasGrid
                              : &MoveLinhasGridSel;
}

// Inverse of gridRows. "3:C*" splits into "3" and "C*", the star is removed from the cell, and the
// ending of the whole text selects the row. Keys and names therefore cannot contain a colon or a
// star.
void fillGrid(StringGrid& g, const QStringList& rows) {
    // One row more than the texts, for the heading in row 0. Setting the count outright keeps a
    // row left from before from appearing in a later gridRows.
    g.setRows(int(rows.size()) + 1);
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList cells = rows[r].split(':');
        // value() gives an empty string for a part that is not there, where indexing would stop
        // the program; it also returns a copy, so removing the star leaves the list of cells as it
        // was.
        g.setCell(0, r + 1, cells.value(0).remove('*'));
        g.setCell(1, r + 1, cells.value(1).remove('*'));
        g.setRowSelected(r + 1, rows[r].endsWith('*'));
    }
}

}  // namespace

// Keeps no members, so no widget or data passes from one case to the next. Windows live on the
// stack and delete their children when the slot ends.
class TestControlsHelpers : public QObject {
    Q_OBJECT

private slots:
    // A control's exit check runs when the focus moves to another control of the window, not
    // while checks are suspended; a refusal brings the focus back, its page shown again.
    void exitCheckKeepsTheFocusOnRefusal() {
        QWidget window;
        auto* pages = new QTabWidget(&window);
        auto* first = new QWidget;
        auto* second = new QWidget;
        pages->addTab(first, "1");
        pages->addTab(second, "2");
        auto* checked = new QLineEdit(first);
        auto* other = new QLineEdit(first);
        auto* far = new QLineEdit(second);
        // Besides counting, this number steers the scenario: the first two refusals leave the
        // focus target alone, the third names another control, and from the fourth on the check
        // accepts.
        int runs = 0;
        bool accept = false;
        // The check gets the control that is to have the focus as a reference, so it can replace
        // it. Left untouched on a refusal, the focus goes back to the checked control; set to far,
        // it goes there instead.
        ExitCheck::install(checked, [&](QWidget*& focus) {
            ++runs;
            if (!accept && runs == 3)
                focus = far;  // a refusal may name another control, on another page
            return accept;
        });
        window.show();
        QApplication::setActiveWindow(&window);
        // QApplication::focusWidget() reports a widget only while its window is active, so without
        // this wait the focus comparisons below would fail for reasons that have nothing to do
        // with the check.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        checked->setFocus();
        other->setFocus(Qt::TabFocusReason);
        // Pending events are delivered before the result is read, so a check or a return of the
        // focus that is queued rather than done at once has also happened by then.
        QCoreApplication::processEvents();
        QCOMPARE(runs, 1);
        QCOMPARE(QApplication::focusWidget(), checked);
        {
            // The suspension lasts as long as this object, to the end of the block. It needs a
            // name: an unnamed temporary would be destroyed at the end of its own statement,
            // before the focus moves.
            const ExitCheck::Suspension paused;
            other->setFocus(Qt::TabFocusReason);
        }
        QCOMPARE(runs, 1);
        checked->setFocus();
        // Hiding the page makes Qt take the focus from the field on it, and that counts as an exit
        // too. After the refusal both must be undone: the first page is current again and the
        // field has the focus.
        pages->setCurrentWidget(second);  // the page change moves the focus away
        QCoreApplication::processEvents();
        QCOMPARE(runs, 2);
        QCOMPARE(pages->currentWidget(), first);
        QCOMPARE(QApplication::focusWidget(), checked);
        // Third run: the refusal names far, which lies on the hidden second page. A control on a
        // hidden page cannot take the focus, so the page has to change along with it.
        other->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        QCOMPARE(runs, 3);
        QCOMPARE(pages->currentWidget(), second);
        QCOMPARE(QApplication::focusWidget(), far);
        // The field far has no check of its own, so going back to the first page runs nothing. The
        // count rises from 3 to 4 only when the focus leaves checked for other.
        accept = true;
        pages->setCurrentWidget(first);
        checked->setFocus();
        other->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        QCOMPARE(runs, 4);
        QCOMPARE(QApplication::focusWidget(), other);
        // The program showing another page is no exit.
        checked->setFocus();
        // Unlike setCurrentWidget above, this page change must not run the check although checked
        // has the focus when its page disappears. As the check would accept by now, only the count
        // staying at 4 tells the two apart.
        ShowPagesOf(far);
        QCoreApplication::processEvents();
        QCOMPARE(pages->currentWidget(), second);
        QCOMPARE(runs, 4);
    }

    void msgCampoObrigatorioNamesTheShortHint() {
        kdv::test::ScriptedMessages boxes;
        // The answer is queued before the call, since the message box opens and closes inside it.
        // Of the hint "Nome|Nome completo do motorista", only the part before the bar goes into
        // the text.
        boxes.answer(kdv::ui::MsgButton::Ok);
        MsgCampoObrigatorio("Nome|Nome completo do motorista");
        QCOMPARE(boxes.shown().size(), 1);
        QCOMPARE(boxes.shown()[0].caption, "Campo Obrigatório");
        QCOMPARE(boxes.shown()[0].text, "O Campo Nome deve ser preenchido!");
        QCOMPARE(boxes.shown()[0].buttons, kdv::ui::MsgButtons(kdv::ui::MsgButton::Ok));
    }

    void requiredFieldsAreChecked_data() {
        QTest::addColumn<QString>("setup");  // per control: r required, e empty, d disabled,
                                             // h hidden, k lookup key without text,
                                             // b lookup key whose text is blank
        QTest::addColumn<int>("reported");   // -1: the check passes
        // Each comma-separated part describes one control, and reported is the position of the
        // control that must be named, counted from 0. Without k, even positions are text edits and
        // odd ones are lookup boxes.
        QTest::newRow("nothing required") << "e,e" << -1;
        QTest::newRow("filled") << "r,r" << -1;
        // Controls 1 and 2 are both required and empty. The expected 1 shows that the check stops
        // at the first and reports just that one.
        QTest::newRow("first empty one") << "r,re,re" << 1;
        // Control 0 is required and empty but disabled, so it is passed over. Control 1 then
        // fails, as its lookup has a key and no text to show for it.
        QTest::newRow("disabled does not count") << "red,rk" << 1;
        QTest::newRow("hidden does not count") << "reh,r" << -1;
        QTest::newRow("lookup with a key but no text") << "r,rk" << 1;
        QTest::newRow("lookup with a key shown as blank") << "r,rb" << 1;
        QTest::newRow("lookup blank, not required") << "r,b" << -1;
    }
    void requiredFieldsAreChecked() {
        QFETCH(QString, setup);
        QFETCH(int, reported);
        // Declared before the data sets so that it is destroyed after them: locals go in reverse
        // order, and the sets read from its database.
        kdv::test::DataSetFixture db;
        kdv::test::DataSetFixture::fill({"ANA"});
        DataSet ds(ConnectionFamily::Bde, "db");
        ds.open("SELECT ID, NOME FROM TESTE");
        DataSet list(ConnectionFamily::Bde, "db");
        list.open("SELECT ID, NOME FROM TESTE");
        DataSet blank(ConnectionFamily::Bde, "db");
        // Has the same keys as list but an empty text in each row. The key is found, yet the box
        // shows nothing, and for a required field that counts as not filled.
        blank.open("SELECT ID, '' AS NOME FROM TESTE");
        kdv::test::ScriptedMessages boxes;
        // Answers whatever box appears, so a wrongly reported field ends in a failed comparison
        // and not in a test waiting for a click.
        boxes.answerAllWithDefault(true);
        QWidget window;
        QList<QWidget*> controls;
        const QStringList specs = setup.split(',');
        for (int i = 0; i < specs.size(); ++i) {
            const QString& s = specs[i];
            QWidget* w = nullptr;
            // The letter k forces a lookup box whatever the position; otherwise odd positions get
            // one. "r,rk" gives an edit and a box, and "r,b" does as well.
            if (s.contains('k') || i % 2) {
                auto* combo = new TvrDBLookupComboBox(&window);
                combo->setDataSource(&ds, "ID");
                // NADA is not a column of the list, which leaves the key in ds without a text to
                // show. The letters e and b replace this list source further down, so those calls
                // have to stay after this one.
                combo->setListSource(&list, "ID", s.contains('k') ? "NADA" : "NOME");
                combo->setCampoObrigatorio(s.contains('r'));
                if (s.contains('e'))
                    combo->setListSource(nullptr, {}, {});
                if (s.contains('b'))
                    combo->setListSource(&blank, "ID", "NOME");
                w = combo;
            } else {
                auto* edit = new TvrDBEdit(&window);
                edit->setText(s.contains('e') ? "" : "X");
                edit->setCampoObrigatorio(s.contains('r'));
                w = edit;
            }
            // The position is put into the short hint, so the message itself tells which control
            // was reported: position 1 must give "O Campo Campo1 deve ser preenchido!".
            kdv::forms::setHint(w, QString("Campo%1|Ajuda").arg(i));
            w->setEnabled(!s.contains('d'));
            // An explicit hide before the window is shown persists through window.show(), so
            // control 0 of "reh,r" is really invisible when the check runs.
            w->setVisible(!s.contains('h'));
            controls << w;
        }
        window.show();
        QCOMPARE(VerificaCamposObrigatorios(&window), reported < 0);
        if (reported < 0) {
            QVERIFY(boxes.shown().isEmpty());
            return;
        }
        QCOMPARE(boxes.texts(),
                 QStringList{QString("O Campo Campo%1 deve ser preenchido!").arg(reported)});
        // The window's own focusWidget() is asked and not the application's, because it names the
        // chosen child even while the window is not active.
        QCOMPARE(window.focusWidget(), controls[reported]);
    }

    void focusGoesOnlyWhereItCan() {
        Register reg;
        auto* first = new QLineEdit(&reg);
        auto* other = new QLineEdit(&reg);
        reg.show();
        // With primeiro still null the call must simply do nothing. The next two steps show that a
        // disabled first field leaves the focus on other, and that the same call takes it once the
        // field is enabled.
        FocaPrimeiroCampo(&reg);  // no first field set
        reg.primeiro = first;
        other->setFocus();
        first->setEnabled(false);
        FocaPrimeiroCampo(&reg);
        QCOMPARE(reg.focusWidget(), other);
        first->setEnabled(true);
        FocaPrimeiroCampo(&reg);
        QCOMPARE(reg.focusWidget(), first);
        QWidget plain;
        FocaPrimeiroCampo(&plain);  // other windows: nothing
        // This call and the one before it have no comparison after them: passing means that a
        // window without a first field and a null control are both accepted without a crash.
        FocaControle(nullptr);
    }

    void limpaCamposEmptiesEnabledVisibleInputs() {
        // The window is never shown, so isVisible() is false for each child. The fields are still
        // expected to be emptied, so LimpaCampos cannot rest on isVisible(); what sets hidden
        // apart is its explicit hide().
        QWidget window;
        auto* edit = new QLineEdit("a", &window);
        auto* masked = new DBMaskEdit(&window);
        masked->setText("b");
        auto* combo = new QComboBox(&window);
        // Emptying a box means losing its items as well as its text, hence the count of 0 below. A
        // caller that needs the list afterwards has to fill it again.
        combo->addItems({"x", "y"});
        combo->setEditable(true);
        auto* check = new QCheckBox(&window);
        check->setChecked(true);
        auto* disabled = new QLineEdit("keep", &window);
        disabled->setEnabled(false);
        auto* hidden = new QCheckBox(&window);
        hidden->setChecked(true);
        hidden->hide();
        // Enabled and not hidden, like check, yet it must stay ticked: a box bound to data is left
        // out when the inputs are emptied.
        auto* dataCheck = new DBCheckBox(&window);
        dataCheck->setChecked(true);
        LimpaCampos(&window);
        QCOMPARE(edit->text(), "");
        QCOMPARE(masked->text(), "");
        QCOMPARE(combo->count(), 0);
        QCOMPARE(combo->currentText(), "");
        QVERIFY(!check->isChecked());
        QCOMPARE(disabled->text(), "keep");
        QVERIFY(hidden->isChecked());
        QVERIFY(dataCheck->isChecked());
    }

    void preencheGridCopiesTheRows() {
        kdv::test::DataSetFixture db;
        // The blanks around ANA must be gone in the grid, where "ANA:1" is expected.
        kdv::test::DataSetFixture::fill({"  ANA ", "BETO", "CARLA"});
        DataSet ds(ConnectionFamily::Bde, "db");
        ds.open("SELECT NOME, ID FROM TESTE ORDER BY ID");
        StringGrid grid(2);
        // Ten old rows for three records: the grid has to shrink to the records read, or "old"
        // would show up in the comparison below.
        grid.setRows(11);
        for (int r = 1; r <= 10; ++r)
            grid.setCell(0, r, "old");
        QVERIFY(PreencheGrid(grid, ds));
        QCOMPARE(gridRows(grid), (QStringList{"ANA:1", "BETO:2", "CARLA:3"}));
        // a record whose first field is blank is overwritten by the next one
        kdv::test::DataSetFixture::exec("UPDATE TESTE SET NOME = '  ' WHERE ID = 2");
        // The update went straight to the database, so the set is closed and opened again to read
        // it. Record 2 now has a blank name: its grid row is taken by record 3, which leaves two
        // data rows.
        ds.close();
        ds.open();
        QVERIFY(PreencheGrid(grid, ds));
        QCOMPARE(gridRows(grid), (QStringList{"ANA:1", "CARLA:3"}));
        QCOMPARE(LocalizaLinhaGrid("ANA", grid, 0), 1);  // the first data row is searched
        QCOMPARE(LocalizaLinhaGrid("CARLA", grid, 0), 2);
        // The search compares case and answers -1 when nothing matches. A match gives the grid
        // row, counted with the heading as 0, so CARLA in the second data row is 2.
        QCOMPARE(LocalizaLinhaGrid("carla", grid, 0), -1);
        QCOMPARE(LocalizaLinhaGrid("3", grid, 1), 2);
        ds.close();
        ds.open("SELECT NOME FROM TESTE WHERE ID = 0");
        QVERIFY(!PreencheGrid(grid, ds));
        // With no record read the answer is false and the grid is left alone: the heading and the
        // two rows of the previous filling are still there, 3 in all.
        QCOMPARE(grid.rows(), 3);
    }

    void moversMoveTheChosenRows_data() {
        QTest::addColumn<QString>("mover");  // geral, planos, sel
        QTest::addColumn<QStringList>("source");
        QTest::addColumn<QStringList>("destination");
        QTest::addColumn<bool>("all");
        QTest::addColumn<bool>("remove");
        QTest::addColumn<QStringList>("sourceAfter");
        QTest::addColumn<QStringList>("destinationAfter");
        // Deliberately out of key order with C before B. The destinations below expect "2:B",
        // "3:C", so they show both that the selected rows arrived and that they were sorted.
        const QStringList src{"3:C*", "1:A", "2:B*"};
        // The destination ":" is a grid with a single blank row. It must be filled and not kept
        // above the new rows, and this mover also clears the selection in the source although
        // nothing is removed.
        QTest::newRow("selected, kept")
            << "geral" << src << QStringList{":"} << false << false
            << QStringList{"3:C", "1:A", "2:B"} << QStringList{"2:B", "3:C"};
        QTest::newRow("selected, removed")
            << "geral" << src << QStringList{"5:E"} << false << true << QStringList{"1:A"}
            << QStringList{"2:B", "3:C", "5:E"};
        // Key 1 exists in the destination under the name X. The row there is not replaced and no
        // second one is added, but the source row goes all the same, so the name A is then in
        // neither grid.
        QTest::newRow("key already there is removed all the same")
            << "geral" << QStringList{"1:A*", "2:B"} << QStringList{"1:X"} << false << true
            << QStringList{"2:B"} << QStringList{"1:X"};
        // The flag all takes the row though it is not selected. When the last data row goes, a
        // blank one stays behind, so the grid does not shrink to its heading.
        QTest::newRow("only row removed leaves a blank row")
            << "geral" << QStringList{"1:A"} << QStringList{":"} << true << true << QStringList{":"}
            << QStringList{"1:A"};
        // The source counts as empty by its first data row alone. "2:B*" below it is selected and
        // filled, yet it is not moved and its selection stays.
        QTest::newRow("empty source moves nothing")
            << "geral" << QStringList{":*", "2:B*"} << QStringList{":"} << false << true
            << QStringList{":*", "2:B*"} << QStringList{":"};
        QTest::newRow("planos keeps the selection")
            << "planos" << src << QStringList{":"} << false << false
            << QStringList{"3:C*", "1:A", "2:B*"} << QStringList{"2:B", "3:C"};
        QTest::newRow("sel ignores remove")
            << "sel" << src << QStringList{":"} << false << true
            << QStringList{"3:C*", "1:A", "2:B*"} << QStringList{"2:B", "3:C"};
        // The opposite of the row before: remove is false here and the source is emptied
        // nevertheless. For this mover the flag all decides whether rows leave the source, not
        // remove.
        QTest::newRow("sel with all moves everything")
            << "sel" << src << QStringList{":"} << true << false << QStringList{":*"}
            << QStringList{"1:A", "2:B", "3:C"};
    }
    void moversMoveTheChosenRows() {
        QFETCH(QString, mover);
        QFETCH(QStringList, source);
        QFETCH(QStringList, destination);
        QFETCH(bool, all);
        QFETCH(bool, remove);
        QFETCH(QStringList, sourceAfter);
        QFETCH(QStringList, destinationAfter);
        StringGrid from(2);
        StringGrid to(2);
        fillGrid(from, source);
        fillGrid(to, destination);
        const auto move = moverNamed(mover);
        move(from, to, {0, 1}, 0, all, remove);
        QCOMPARE(gridRows(from), sourceAfter);
        QCOMPARE(gridRows(to), destinationAfter);
    }

    // Only the first utility unit's mover sets the mouse cursor back to the default.
    void onlyTheFirstMoverResetsTheCursor_data() {
        QTest::addColumn<QString>("mover");
        QTest::addColumn<bool>("resets");
        QTest::newRow("geral") << "geral" << true;
        QTest::newRow("planos") << "planos" << false;
        QTest::newRow("sel") << "sel" << false;
    }
    void onlyTheFirstMoverResetsTheCursor() {
        QFETCH(QString, mover);
        QFETCH(bool, resets);
        StringGrid from(2);
        StringGrid to(2);
        fillGrid(from, {"1:A*"});
        const auto move = moverNamed(mover);
        // Override cursors form a stack. One is pushed before the move so that a mover which pops
        // it can be told from one which leaves it there.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        move(from, to, {0, 1}, 0, false, false);
        // Read before the loop below empties the stack. The loop comes before the comparisons,
        // since a failing one returns at once and would leave the wait cursor on for the cases
        // that follow.
        const bool reset = !QApplication::overrideCursor();
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        QCOMPARE(gridRows(to), QStringList{"1:A"});
        QCOMPARE(reset, resets);
    }

    // Numbers order by value, texts by their letters; a cell written again is read anew.
    void gridSortsNumbersByValue_data() {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("sorted");
        // By letters the order would be "0", "000100", "10", "9". By value it is 0, 9, 10, 100,
        // and the text of each cell, leading zeros included, comes back unchanged.
        QTest::newRow("digits") << QStringList{"10", "9", "000100", "0"}
                                << QStringList{"0", "9", "10", "000100"};
        QTest::newRow("signs, points, blanks and exponents")
            << QStringList{"1e3", "-3", " 7", "2.5", "+4"}
            << QStringList{"-3", "2.5", "+4", " 7", "1e3"};
        // By letters the 17-digit number would come before the 16-digit one, as 1 precedes 9. By
        // value it is the largest of the three.
        QTest::newRow("sixteen digits and more")
            << QStringList{"12345678901234567", "9999999999999999", "123"}
            << QStringList{"123", "9999999999999999", "12345678901234567"};
        // A number inside a text has no value of its own: at the first difference 1 precedes 9, so
        // PRODUTO 10 stands before PRODUTO 9.
        QTest::newRow("texts by letters") << QStringList{"PRODUTO 10", "PRODUTO 9", "ABC"}
                                          << QStringList{"ABC", "PRODUTO 10", "PRODUTO 9"};
        QTest::newRow("a number's text beside words")
            << QStringList{"b", "a", "12a"} << QStringList{"12a", "a", "b"};
    }
    void gridSortsNumbersByValue() {
        QFETCH(QStringList, keys);
        QFETCH(QStringList, sorted);
        // No setRows call follows, so setCell itself has to extend the grid. For four keys the
        // first writing is 4, 3, 2, 1.
        StringGrid g(1);
        // Written first as other texts and compared, then written again with the keys.
        for (int i = 0; i < keys.size(); ++i)
            g.setCell(0, i + 1, QString::number(keys.size() - i));
        // This first sort compares the old texts, so anything the grid remembers about a cell's
        // value is in place. If writing the keys did not discard it, the second sort would still
        // order by the old numbers.
        g.sortRows();
        for (int i = 0; i < keys.size(); ++i)
            g.setCell(0, i + 1, keys[i]);
        g.sortRows();
        QStringList got;
        for (int r = 1; r < g.rows(); ++r)
            got << g.cell(0, r);
        QCOMPARE(got, sorted);
    }

    // Only a program named exactly "Palvorin.exe" moves from a source whose first row is empty.
    void palvorinMovesFromAnEmptySource_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("moved");
        QTest::newRow("Palvorin.exe") << "Palvorin.exe" << QStringList{"2:B"};
        QTest::newRow("upper case") << "PALVORIN.EXE" << QStringList{":"};
        QTest::newRow("this program") << "Korvid.exe" << QStringList{":"};
    }
    void palvorinMovesFromAnEmptySource() {
        QFETCH(QString, program);
        QFETCH(QStringList, moved);
        StringGrid from(2);
        StringGrid to(2);
        fillGrid(from, {":", "2:B*"});
        // The name is held for the whole process. It is set back right after the move and before
        // the first comparison, so that a failing case cannot change how the movers behave in
        // later ones.
        setProgramFileName(program);
        MoveLinhasGrid(from, to, {0, 1}, 0, false, true);
        setProgramFileName("Korvid.exe");
        QCOMPARE(gridRows(to), moved);
        // A stopped move leaves the source as it was, its row still selected.
        const QStringList left =
            moved == QStringList{":"} ? QStringList{":", "2:B*"} : QStringList{":"};
        // The move was asked to remove. If it ran, the selected row is gone and just the blank
        // first row is left; if it was stopped, both rows and the selection are as before.
        QCOMPARE(gridRows(from), left);
    }

    void atribuiDataCampo_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QDateTime>("stored");  // invalid: the field is null
        QTest::newRow("date") << "15/03/2021" << true << QDateTime(QDate(2021, 3, 15), QTime(0, 0));
        QTest::newRow("date and time")
            << "15/03/2021 10:20:30" << true << QDateTime(QDate(2021, 3, 15), QTime(10, 20, 30));
        // Two, two and four blanks around the slashes is what an unfilled date mask holds. It is
        // accepted and stores null; with one blank less, further down, the text is no longer that
        // mask and is refused.
        QTest::newRow("empty mask") << "  /  /    " << true << QDateTime();
        // 30/12/1899 is the day whose serial date number is 0, and it is stored as null. Noon of
        // the same day is 0.5 and the next day is 1, so both of those are stored as they are.
        QTest::newRow("day zero") << "30/12/1899" << true << QDateTime();
        QTest::newRow("day one") << "31/12/1899" << true
                                 << QDateTime(QDate(1899, 12, 31), QTime(0, 0));
        QTest::newRow("noon of day zero")
            << "30/12/1899 12:00:00" << true << QDateTime(QDate(1899, 12, 30), QTime(12, 0));
        QTest::newRow("mask one blank short") << "  /  /   " << false << QDateTime();
        QTest::newRow("impossible date") << "31/02/2020" << false << QDateTime();
        QTest::newRow("empty text") << "" << false << QDateTime();
    }
    void atribuiDataCampo() {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QFETCH(QDateTime, stored);
        kdv::test::DataSetFixture db;
        kdv::test::DataSetFixture::fill({"A"});
        // The field starts with a moment in it, so a null afterwards comes from the call. This
        // also covers refused texts: "31/02/2020" answers false and still leaves the field null,
        // not with its former date.
        kdv::test::DataSetFixture::exec("UPDATE TESTE SET DTINCL = GETDATE()");
        DataSet ds(ConnectionFamily::Bde, "db");
        ds.open("SELECT DTINCL FROM TESTE");
        ds.edit();
        QCOMPARE(AtribuiDataCampo(ds.fieldByName("DTINCL"), text), accepted);
        QCOMPARE(ds.fieldByName("DTINCL").isNull(), !stored.isValid());
        if (stored.isValid())
            QCOMPARE(ds.fieldByName("DTINCL").asDateTime(), stored);
    }

    void carregaFotoCampoReadsJpeg() {
        // The size 4 by 3 identifies the picture after loading. Colours are not compared, as JPEG
        // does not keep them exactly.
        QImage picture(4, 3, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(picture.save(&buffer, "JPEG"));
        kdv::test::DataSetFixture db;
        kdv::test::DataSetFixture::exec("CREATE TABLE FOTO (ID int, IMG image)");
        kdv::test::DataSetFixture::exec("INSERT INTO FOTO VALUES (1, :J)", {{"J", jpeg}});
        kdv::test::DataSetFixture::exec("INSERT INTO FOTO VALUES (2, NULL)");
        kdv::test::DataSetFixture::exec("INSERT INTO FOTO VALUES (3, :B)",
                                        {{"B", QByteArray("not a picture")}});
        kdv::test::DataSetFixture::exec("INSERT INTO FOTO VALUES (4, :E)", {{"E", QByteArray("")}});
        DataSet ds(ConnectionFamily::Bde, "db");
        ds.open("SELECT IMG FROM FOTO ORDER BY ID");
        // Starts as a 1 by 1 picture, so that both the loaded size and the later null picture can
        // only come from the calls.
        QImage shown(1, 1, QImage::Format_RGB32);
        CarregaFotoCampo(ds.fieldByName("IMG"), shown);
        QCOMPARE(shown.size(), QSize(4, 3));
        ds.next();
        CarregaFotoCampo(ds.fieldByName("IMG"), shown);
        QVERIFY(shown.isNull());
        ds.next();
        QVERIFY_THROWS_EXCEPTION(InvalidImageError, CarregaFotoCampo(ds.fieldByName("IMG"), shown));
        ds.next();  // no bytes, though not null: an empty picture
        QVERIFY(!ds.fieldByName("IMG").isNull());
        // The picture has been null since record 2. Without a new one here, the last check would
        // pass even if the call left the picture alone.
        shown = QImage(1, 1, QImage::Format_RGB32);
        CarregaFotoCampo(ds.fieldByName("IMG"), shown);
        QVERIFY(shown.isNull());
    }

    void tamanhoArquivo() {
        QTemporaryDir dir;
        const QString name = dir.filePath("anexo.bin");
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(1234, 'x'));
        // Closing writes out what QFile still holds in its buffer; the size on disk is 1234 only
        // after that.
        file.close();
        QCOMPARE(TamanhoArquivo(name), 1234);
        QVERIFY_THROWS_EXCEPTION(FileAccessError, TamanhoArquivo(dir.filePath("nada.bin")));
        QFile holder(name);
        QVERIFY(holder.open(QIODevice::ReadOnly));
        // A flock lock belongs to the open file and not to the process, so this second opening
        // conflicts with the helper's own within one program. LOCK_NB makes the call return at
        // once instead of waiting, and 0 confirms that the lock was obtained.
        QCOMPARE(::flock(holder.handle(), LOCK_EX | LOCK_NB), 0);
        QVERIFY_THROWS_EXCEPTION(FileAccessError, TamanhoArquivo(name));
        // Taken with exclusive sharing: a program that only reads the file stops it too.
        QCOMPARE(::flock(holder.handle(), LOCK_UN), 0);
        // Shared locks get along with each other and exclude only an exclusive one. The refusal
        // below therefore shows that the helper asks for an exclusive lock even though it merely
        // reads the size.
        QCOMPARE(::flock(holder.handle(), LOCK_SH | LOCK_NB), 0);
        QVERIFY_THROWS_EXCEPTION(FileAccessError, TamanhoArquivo(name));
        QCOMPARE(::flock(holder.handle(), LOCK_UN), 0);
        // The holder still has the file open here, without a lock. An open handle alone does not
        // stop the helper.
        QCOMPARE(TamanhoArquivo(name), 1234);
    }
    // A page taller than its window, with a list box made before the page scrolls and one made
    // after; the wheel is turned over one of them as the windowing system would turn it.
    void wheelOverABoxOfAScrollingPage_data() {
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<bool>("focada");
        // Gives four cases: each of the two boxes once with the focus and once without.
        for (const char* c : {"lista", "listaDepois"}) {
            QTest::addRow("%s sem foco", c) << QString::fromLatin1(c) << false;
            QTest::addRow("%s com foco", c) << QString::fromLatin1(c) << true;
        }
    }
    void wheelOverABoxOfAScrollingPage() {
        QFETCH(QString, caixa);
        QFETCH(bool, focada);
        QWidget janela;
        janela.resize(300, 200);
        auto* layout = new QVBoxLayout(&janela);
        auto* outro = new QLineEdit(&janela);
        layout->addWidget(outro);
        auto* area = new QScrollArea(&janela);
        layout->addWidget(area);
        auto* pagina = new QWidget;
        auto* colunas = new QVBoxLayout(pagina);
        // Both boxes are inserted at this position and not appended: the second would otherwise
        // land below the 1000 pixels of spacing, out of sight, where the pointer could not reach
        // it without scrolling.
        int posicao = 0;  // the boxes stay at the top, above the page's length
        const auto novaLista = [pagina, colunas, &posicao](const QString& nome) {
            auto* c = new QComboBox(pagina);
            c->setObjectName(nome);
            c->addItems({"A", "B", "C"});
            // The middle one of three items, so a turn of the wheel can change the value in either
            // direction and a wrong direction would be noticed.
            c->setCurrentIndex(1);
            colunas->insertWidget(posicao++, c);
        };
        novaLista("lista");
        colunas->addSpacing(1000);
        area->setWidgetResizable(true);
        area->setWidget(pagina);
        // Called between the two boxes on purpose. The first exists already; the second is added
        // later and must behave the same, so the helper has to take notice of children that arrive
        // afterwards.
        wheelScrollsPageOverFields(area);
        novaLista("listaDepois");
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        janela.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        auto* alvo = pagina->findChild<QWidget*>(caixa);
        QVERIFY(alvo);
        const auto valor = [alvo] { return qobject_cast<QComboBox*>(alvo)->currentIndex(); };
        const int antes = valor();
        QScrollBar* barra = area->verticalScrollBar();
        // Without a range to scroll the bar would stay at 0 whatever the wheel did, and the
        // focused case would pass without proving anything.
        QVERIFY(barra->maximum() > 0);
        (focada ? alvo : static_cast<QWidget*>(outro))->setFocus();
        QCoreApplication::processEvents();
        QVERIFY(QTest::qWaitFor([&] { return alvo->hasFocus() == focada; }));
        // Turned towards the operator: the page goes down, a box goes to its next value.
        const QPoint local = alvo->mapTo(&janela, alvo->rect().center());
        // Confirms that the middle of the box is what the pointer really meets in the window. The
        // hit may be a child inside the box, hence the second condition.
        QWidget* sob = janela.childAt(local);
        QVERIFY(sob == alvo || alvo->isAncestorOf(sob));
        // Through the window, as the windowing system hands it over: the focus policy of the
        // widget under the pointer is asked first.
        QWheelEvent giro(QPointF(local), QPointF(janela.mapToGlobal(local)), QPoint(),
                         QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // Marks the event as coming from the windowing system and not from the program; Qt handles
        // the two differently when it gives the focus by wheel.
        QSpontaneKeyEvent::setSpontaneous(&giro);
        // Sent to the native window, which looks up the widget under the pointer itself. An angle
        // of -120 is one notch, so the focused box goes from item 1 to item 2.
        QApplication::sendEvent(janela.windowHandle(), &giro);
        QCoreApplication::processEvents();
        if (focada) {
            QCOMPARE(valor(), antes + 1);
            QCOMPARE(barra->value(), 0);
        } else {
            QCOMPARE(valor(), antes);
            QVERIFY(barra->value() > 0);
            // Turning the wheel over a box must not give it the focus either, or the next notch
            // would change its value.
            QVERIFY(!alvo->hasFocus());
        }
    }
};

// Makes a full QApplication, which widgets, focus and cursors need. The moc include after it is
// required because the class with Q_OBJECT is declared in a .cpp.
QTEST_MAIN(TestControlsHelpers)
#include "tst_controls_helpers.moc"
