// The two-list picker as its uses describe it: a code, a name or a CNPJ judging what is already
// in a list, a source that keeps what it gives, rights and refusals, double-click and Enter, the
// counters and the type-ahead. Offscreen, with the program clock held by the test.

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "platform/base/Clock.h"
#include "platform/controls/StringGrid.h"
#include "platform/controls/TwoListPicker.h"

using namespace kdv::controls;

namespace {

// "a|b|c" rows, "*" at the end selecting the row; "" is the blank row.
void fill(StringGrid& g, const QStringList& rows) {
    g.setRows(int(rows.size()) + 1);
    g.clearRow(1);
    g.unselectAllRows();
    for (int r = 0; r < rows.size(); ++r) {
        QString row = rows[r];
        const bool selected = row.endsWith('*');
        row.remove('*');
        const QStringList cells = row.split('|');
        for (int c = 0; c < g.cols(); ++c)
            g.setCell(c, r + 1, cells.value(c));
        g.setRowSelected(r + 1, selected);
    }
}

QStringList rows(const StringGrid& g) {
    QStringList out;
    for (int r = 1; r < g.rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < g.cols(); ++c)
            cells << g.cell(c, r);
        out << cells.join('|');
    }
    return out;
}

// The uses: rule products (code), customer products (name in, code for "all" back), rule
// transporters (CNPJ), rule alerts (two selections copied from an offer that keeps its rows).
PickerDescriptor descriptor(const QString& use) {
    PickerDescriptor d;
    d.source = {"src", "Disponíveis", {}, "Disponíveis: "};
    PickerTarget t;
    t.list = {"dst", "Vinculados", {}, "Vinculados: "};
    t.oneIn = {"in1", {}};
    t.allIn = {"inAll", {}};
    t.oneOut = {"out1", {}};
    t.allOut = {"outAll", {}};
    d.headers = {"code"};
    t.keyIn = t.keyOut = 1;
    if (use == "name") {
        t.keyIn = t.keyOut = 0;
        t.keyAllOut = 1;
        d.mover = &MoveLinhasGrid;
    } else if (use == "cnpj") {
        d.headers = {"cnpj", "code"};
    } else if (use == "copy") {
        d.sourceKeepsRows = true;
        d.doubleClickTargets = {0, 1};
        PickerTarget second = t;
        second.list = {"dst2", "Fora", {}, "Fora: "};
        second.oneIn = {"in1b", {}};
        second.allIn = {"inAllb", {}};
        second.oneOut = {"out1b", {}};
        second.allOut = {"outAllb", {}};
        d.targets = {t, second};
        return d;
    }
    d.targets = {t};
    return d;
}

}  // namespace

class TestPicker : public QObject {
    Q_OBJECT

private slots:
    void moves_data() {
        QTest::addColumn<QString>("use");
        QTest::addColumn<QStringList>("source");
        QTest::addColumn<QStringList>("target");
        QTest::addColumn<bool>("inward");
        QTest::addColumn<bool>("all");
        QTest::addColumn<QStringList>("sourceAfter");
        QTest::addColumn<QStringList>("targetAfter");
        const QStringList blank{"|"};
        QTest::newRow("one row into the blank first row")
            << "code" << QStringList{"ARROZ|1", "FEIJÃO|2*"} << blank << true << false
            << QStringList{"ARROZ|1"} << QStringList{"FEIJÃO|2"};
        QTest::newRow("all rows, ordered by name")
            << "code" << QStringList{"ARROZ|1", "MILHO|3"} << QStringList{"FEIJÃO|2"} << true
            << true << blank << QStringList{"ARROZ|1", "FEIJÃO|2", "MILHO|3"};
        QTest::newRow("code already there: only leaves the source, last row emptied")
            << "code" << QStringList{"OUTRO NOME|2*"} << QStringList{"FEIJÃO|2"} << true << false
            << blank << QStringList{"FEIJÃO|2"};
        QTest::newRow("back by code")
            << "code" << QStringList{"ARROZ|1"} << QStringList{"FEIJÃO|2*", "MILHO|3"} << false
            << false << QStringList{"ARROZ|1", "FEIJÃO|2"} << QStringList{"MILHO|3"};
        QTest::newRow("same name, other code: not copied")
            << "name" << QStringList{"ARROZ|9*"} << QStringList{"ARROZ|1"} << true << false << blank
            << QStringList{"ARROZ|1"};
        QTest::newRow("all back judged by code")
            << "name" << QStringList{"ARROZ|9"} << QStringList{"ARROZ|1", "MILHO|3"} << false
            << true << QStringList{"ARROZ|9", "ARROZ|1", "MILHO|3"} << blank;
        QTest::newRow("same CNPJ, other transporter: not added")
            << "cnpj" << QStringList{"VIA NORTE|111|60*"} << QStringList{"RODOVALE|111|50"} << true
            << false << QStringList{"||"} << QStringList{"RODOVALE|111|50"};
        QTest::newRow("other CNPJ added")
            << "cnpj" << QStringList{"VIA NORTE|222|60*"} << QStringList{"RODOVALE|111|50"} << true
            << false << QStringList{"||"} << QStringList{"RODOVALE|111|50", "VIA NORTE|222|60"};
        QTest::newRow("copy keeps the source")
            << "copy" << QStringList{"ATRASO|1", "DESVIO|2*"} << QStringList{"ATRASO|1"} << true
            << true << QStringList{"ATRASO|1", "DESVIO|2"} << QStringList{"ATRASO|1", "DESVIO|2"};
        QTest::newRow("copy: back only leaves the target")
            << "copy" << QStringList{"ATRASO|1", "DESVIO|2"} << QStringList{"ATRASO|1*"} << false
            << false << QStringList{"ATRASO|1", "DESVIO|2"} << blank;
        QTest::newRow("empty source: nothing") << "code" << blank << QStringList{"ARROZ|1"} << true
                                               << true << blank << QStringList{"ARROZ|1"};
    }
    void moves() {
        QFETCH(QString, use);
        QFETCH(QStringList, source);
        QFETCH(QStringList, target);
        QFETCH(bool, inward);
        QFETCH(bool, all);
        QFETCH(QStringList, sourceAfter);
        QFETCH(QStringList, targetAfter);
        PickerDescriptor d = descriptor(use);
        QList<PickerMove> after;
        d.after = [&](const PickerMove& m) { after << m; };
        TwoListPicker picker(d);
        fill(*picker.source(), source);
        fill(*picker.target(0), target);
        picker.button(0, inward, all)->click();
        QCOMPARE(rows(*picker.source()), sourceAfter);
        QCOMPARE(rows(*picker.target(0)), targetAfter);
        // The hook runs after every move, also one that found nothing to move.
        QCOMPARE(after.size(), 1);
        QCOMPARE(after[0].inward, inward);
        QCOMPARE(after[0].all, all);
        QCOMPARE(picker.counter(0)->text(),
                 QString("Vinculados: %1")
                     .arg(targetAfter == QStringList{"|"} ? 0 : targetAfter.size()));
    }

    // Rows that leave a list take their cells along: there and back again, one row and all, every
    // cell is where it belongs in both lists, and a list emptied takes rows again.
    void roundTripsKeepEveryCell() {
        TwoListPicker picker(descriptor("cnpj"));
        fill(*picker.source(), {"VIA NORTE|222|60", "ALFA|333|70*", "ZETA|444|80"});
        fill(*picker.target(0), {"RODOVALE|111|50"});
        picker.button(0, true, false)->click();
        QCOMPARE(rows(*picker.source()), (QStringList{"VIA NORTE|222|60", "ZETA|444|80"}));
        QCOMPARE(rows(*picker.target(0)), (QStringList{"ALFA|333|70", "RODOVALE|111|50"}));
        picker.button(0, true, true)->click();
        const QStringList todos{"ALFA|333|70", "RODOVALE|111|50", "VIA NORTE|222|60",
                                "ZETA|444|80"};
        QCOMPARE(rows(*picker.source()), QStringList{"||"});
        QCOMPARE(rows(*picker.target(0)), todos);
        picker.button(0, false, true)->click();
        QCOMPARE(rows(*picker.source()), todos);
        QCOMPARE(rows(*picker.target(0)), QStringList{"||"});
        picker.button(0, true, true)->click();
        QCOMPARE(rows(*picker.source()), QStringList{"||"});
        QCOMPARE(rows(*picker.target(0)), todos);
        // The emptied source is written again as any list is.
        fill(*picker.source(), {"BETA|555|90"});
        picker.button(0, true, true)->click();
        QCOMPARE(rows(*picker.target(0)).size(), 5);
        QCOMPARE(rows(*picker.target(0)).at(1), QString("BETA|555|90"));
    }

    // Without the right, or refused before the move, nothing moves and no hook runs.
    void refusals_data() {
        QTest::addColumn<bool>("right");
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("no right") << false << true;
        QTest::newRow("not confirmed") << true << false;
    }
    void refusals() {
        QFETCH(bool, right);
        QFETCH(bool, confirmed);
        PickerDescriptor d = descriptor("code");
        int hooks = 0;
        d.allowed = [&](const PickerMove&) { return right; };
        d.before = [&](const PickerMove&) { return confirmed; };
        d.after = [&](const PickerMove&) { ++hooks; };
        TwoListPicker picker(d);
        fill(*picker.source(), {"ARROZ|1*"});
        picker.button(0, true, false)->click();
        emit picker.source()->cellDoubleClicked(0, 0);
        QCOMPARE(rows(*picker.source()), QStringList{"ARROZ|1"});
        QCOMPARE(rows(*picker.target(0)), QStringList{"|"});
        QCOMPARE(hooks, 0);
    }

    // A double-click moves the rows of its list; Enter does so only where the use asks for it;
    // a double-click on a copying offer fills both selections.
    void doubleClickAndEnter() {
        PickerDescriptor d = descriptor("code");
        d.enterMoves = true;
        TwoListPicker picker(d);
        picker.show();
        fill(*picker.source(), {"ARROZ|1", "MILHO|3"});
        StringGrid& src = *picker.source();
        // The row double-clicked moves though its clicks left it unselected.
        emit src.cellDoubleClicked(1, 0);
        QCOMPARE(rows(*picker.target(0)), QStringList{"MILHO|3"});
        fill(*picker.target(0), {"MILHO|3*"});
        QTest::keyClick(picker.target(0), Qt::Key_Return);
        QCOMPARE(rows(*picker.target(0)), QStringList{"|"});
        QCOMPARE(rows(src), (QStringList{"ARROZ|1", "MILHO|3"}));

        PickerDescriptor semEnter = descriptor("code");
        TwoListPicker outro(semEnter);
        fill(*outro.source(), {"ARROZ|1*"});
        QTest::keyClick(outro.source(), Qt::Key_Return);
        QCOMPARE(rows(*outro.target(0)), QStringList{"|"});

        TwoListPicker copia(descriptor("copy"));
        copia.show();
        fill(*copia.source(), {"ATRASO|1", "DESVIO|2"});
        StringGrid& oferta = *copia.source();
        emit oferta.cellDoubleClicked(1, 0);
        QCOMPARE(rows(*copia.target(0)), QStringList{"DESVIO|2"});
        QCOMPARE(rows(*copia.target(1)), QStringList{"DESVIO|2"});
        QCOMPARE(rows(oferta), (QStringList{"ATRASO|1", "DESVIO|2"}));
        QCOMPARE(copia.counter(-1)->text(), QString("Disponíveis: 2"));
        QCOMPARE(copia.counter(1)->text(), QString("Fora: 1"));
    }

    // Keys within one second extend the text; a later one starts it again. The first cell found
    // becomes the only selected row, and the text goes to the status.
    void typeAhead() {
        kdv::base::ManualClock clock(QDateTime(QDate(2026, 3, 10), QTime(10, 0)));
        PickerDescriptor d = descriptor("code");
        QStringList status;
        d.status = [&](const QString& s) { status << s; };
        TwoListPicker picker(d);
        StringGrid& g = *picker.source();
        fill(g, {"ARROZ|1*", "BATATA|2", "BETERRABA|3", "CEBOLA|4"});
        QTest::keyClicks(&g, "b");
        QCOMPARE(g.selectedRowNumbers(), QList<int>{2});
        clock.advance(900);
        QTest::keyClicks(&g, "e");
        QCOMPARE(g.selectedRowNumbers(), QList<int>{3});
        clock.advance(1100);
        QTest::keyClicks(&g, "c");
        QCOMPARE(g.selectedRowNumbers(), QList<int>{4});
        QCOMPARE(status, (QStringList{"b", "be", "c"}));
        // Nothing found: the selection stays.
        QTest::keyClicks(&g, "x");
        QCOMPARE(g.selectedRowNumbers(), QList<int>{4});
    }
};

QTEST_MAIN(TestPicker)
#include "tst_picker.moc"
