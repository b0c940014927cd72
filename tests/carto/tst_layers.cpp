// The layer stack: capability coupling, insert and remove, the stored LayerData text, extents
// and clicks, and automatic labels.
#include <QtTest>
#include <cmath>

#include "carto/core/ByteStream.h"
#include "carto/core/CgfObjects.h"
#include "carto/core/CgfTable.h"
#include "carto/core/Errors.h"
#include "carto/core/LayerList.h"
#include "carto/core/MapSetGenerator.h"
#include "carto/core/TextMeasure.h"
#include "support/FakeTextMeasurer.h"
#include "support/MemoryTables.h"
#include "support/TestValues.h"

using namespace kdv::carto;
using namespace kdv::carto::test;

namespace {

// A viewport 100 pixels wide over the view, text 10 pixels high.
class FakeViewport : public QObject, public LayerViewport {
public:
    // The members run Left, Top, Right, Bottom with y growing upwards, so this view covers 0 to
    // 100 on both axes and ViewWidth gives 100 - 0 = 100.
    TFloatRect view{0, 100, 100, 0};
    // At 1 a text 10 pixels high is 10 units high, a tenth of the view. labelGridMatchesScan
    // lowers it to 0.1, where the same text is 1 unit high and far more labels fit.
    double unitsPerPixel = 1;
    // Stays null unless a test sets it. A test that destroys a table while it is still a layer has
    // to set it first, because RemoveTable below passes the departure on to the list through this
    // pointer.
    TLayerList* list = nullptr;
    // The redraw requests in the order they came: "over" and "full" from InvalidateWorldRect,
    // "view" from InvalidateView. Tests compare the whole sequence, so one request more or less
    // fails them.
    QStringList calls;
    QObject* viewportObject() override { return this; }
    double ViewWidth() const override { return view.Right - view.Left; }
    int Width() const override { return 100; }
    // One rectangle for each InvalidateWorldRect call. InvalidateView adds none, so once a "view"
    // has been recorded the indexes here no longer match those of calls.
    QList<TFloatRect> areas;
    void InvalidateWorldRect(TGraphicTable*, const TFloatRect& r, bool full) override {
        // Adding a layer is expected to arrive as "over", drawn on top of what is there, and
        // deleting one as "full", because the area has to be cleared before the remaining layers
        // are drawn.
        calls << (full ? QStringLiteral("full") : QStringLiteral("over"));
        areas << r;
    }
    void SelectionChanged(TGraphicTable*, const TFloatRect&) override {}
    void RemoveTable(TGraphicTable* t) override {
        if (list)
            list->RemoveTable(t);
    }
    QString ViewportName() const override { return QStringLiteral("vpMapa"); }
    bool ViewportDestroying() const override { return false; }
    void InvalidateView() override { calls << QStringLiteral("view"); }
    TFloatRect ActualView() const override { return view; }
    // The font is ignored, so the height of a label's box does not follow Font.Height.
    // labelBoxAlignment relies on exactly 10 when it works out the baseline's length.
    double TextHeightPixels(const CanvasFont&) const override { return 10; }
    double UnitsPerPixel() const override { return unitsPerPixel; }
};

// A table that can only be shown and queried.
class ShowQueryTable : public TGraphicTable {
public:
    // Neither the select nor the edit bit is reported, which lets tests see those flags refused.
    // The class is also not a CGF table, so the label tests use it as a label target that must be
    // rejected.
    int Capabilities() override { return tcShow | tcQuery; }
};

// A table reporting the capabilities it is given.
class MaskTable : public TGraphicTable {
public:
    // The mask is given as a plain int because the rows combine the tc constants with |. It may be
    // 0, for a table that supports nothing.
    explicit MaskTable(int caps) : m_caps(caps) {}
    int Capabilities() override { return m_caps; }

private:
    int m_caps;
};

// Writes the five coupled flags in the fixed order V S E Q C, with a dash for each one that is
// off, so a new layer reads "VS-Q-". ZoomLimited and AutoLabel are not part of the text; tests
// that care about them check them separately.
QString flags(const TLayerState& s) {
    return QStringLiteral("%1%2%3%4%5")
        .arg(s.Visible() ? 'V' : '-')
        .arg(s.Selectable() ? 'S' : '-')
        .arg(s.Editable() ? 'E' : '-')
        .arg(s.Queryable() ? 'Q' : '-')
        .arg(s.CustomDraw() ? 'C' : '-');
}

// Runs the setters a step text names: a flag letter and 1 or 0, pair after pair.
void applySteps(TLayerState& s, const QString& step) {
    // The text is read two characters at a time, so its length must be even or step[i + 1] runs
    // past the end. "V0Q1" calls SetVisible(false) and then SetQueryable(true). The order counts,
    // since each setter may change other flags as well. A letter without a case is passed over
    // silently.
    for (int i = 0; i < step.size(); i += 2) {
        const bool v = step[i + 1] == QLatin1Char('1');
        switch (step[i].toLatin1()) {
            case 'V':
                s.SetVisible(v);
                break;
            case 'S':
                s.SetSelectable(v);
                break;
            case 'E':
                s.SetEditable(v);
                break;
            case 'Q':
                s.SetQueryable(v);
                break;
            case 'C':
                s.SetCustomDraw(v);
                break;
        }
    }
}

// Every label of a table: text, position and angle.
QStringList labelsOf(TCGFTable& t) {
    // Object ids start at 1, so the loop runs up to and including GetLastObjectId. SetCurrentId is
    // called before each read, which makes NextObject deliver the object with that id.
    QStringList out;
    std::unique_ptr<TSpatialObjE2> obj;
    for (int id = 1; id <= t.GetLastObjectId(); ++id) {
        t.SetCurrentId(id);
        t.NextObject(obj);
        // The cast gives null for an object of another class, and for no object at all, so both
        // are left out of the result. The fixed number of decimals makes the texts comparable
        // exactly, as in "N1 20.000000 20.000000 0.000".
        if (auto* l = dynamic_cast<TPointD2_CGF_Label*>(obj.get()))
            out << QStringLiteral("%1 %2 %3 %4")
                       .arg(l->Text)
                       .arg(l->X(), 0, 'f', 6)
                       .arg(l->Y(), 0, 'f', 6)
                       .arg(l->Angle, 0, 'f', 3);
    }
    return out;
}

// Labels the objects of data into a label table on top of it, each with the text given for its
// id; the labels made.
QStringList labelsFor(TCGFTable& data, const std::function<QString(int)>& text) {
    // The label table goes in first and so becomes layer 0, which is where LabelLayer points by
    // default; data becomes layer 1. The caller's table is only borrowed, while the labels live in
    // a local table and are turned into text before it goes.
    FakeViewport vp;
    TLayerList list(&vp);
    auto labels = memoryTable(QStringLiteral("labels"));
    list.AddLayer(labels.get());
    list.AddLayer(&data);
    list.GetItem(1)->State().SetAutoLabel(true);
    // The handler holds text by reference. That is enough because the list, and the handler with
    // it, ends with this function. The layer index is dropped, as just one layer is labelled here.
    list.GetItem(1)->AutoLabelParams.OnGetLabelText = [&](int, QString& t, int id) {
        t = text(id);
    };
    bool cancel = false;
    list.GenerateAutoLabels(cancel);
    return labelsOf(*labels);
}

// A window's layer list over its tables cgfA and cgfB, cgfA's layer read from LayerData and not
// built yet.
struct WindowReadingA {
    // Members are built in the order they are declared, so the viewport has to stand before the
    // list that takes its address. The two tables are ready by the time the constructor's body
    // runs.
    FakeViewport vp;
    TLayerList list{&vp};
    std::unique_ptr<TCGFTable> a = memoryTable(QStringLiteral("cgfA"));
    std::unique_ptr<TCGFTable> b = memoryTable(QStringLiteral("cgfB"));
    WindowReadingA() {
        // The lambda looks up a and b through this each time the list asks for its tables, so the
        // struct must stay where it was built.
        list.Tables = [this] { return QList<TGraphicTable*>{a.get(), b.get()}; };
        // Nothing here asks for the count, so the name cgfA is still pending when a test takes
        // over. What the tests do next, reading again or inserting, decides whether it is ever
        // built.
        list.ReadLayerData(QStringLiteral("( ('cgfA' True True False True False False 0 0) )"));
    }
};

}  // namespace

// Qt Test runs each private slot as a test, once for every row that the slot of the same name
// ending in _data adds. The tests build their own viewport, list and tables; the text measurer is
// the one thing they share.
class TestLayers : public QObject {
    Q_OBJECT
    FakeTextMeasurer m_measurer;

private slots:
    // Label boxes need the width of a text, and the program runs without a GUI, so the fake
    // measurer has to be in place before the first labelling test.
    void initTestCase() { SetSharedTextMeasurer(&m_measurer); }
    // The measurer is a member of this object, so the shared pointer is cleared before the object
    // goes and leaves it dangling.
    void cleanupTestCase() { SetSharedTextMeasurer(nullptr); }

    // Each row starts from "VS-Q-", applies its step and compares the flags. The table number 3,
    // used by one row, means the CGF table again, but with a byte written to the layer's style
    // stream first.
    void coupling_data() {
        QTest::addColumn<int>("table");  // 0 free-standing, 1 CGF, 2 show and query only
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("after");
        // From the defaults V S - Q -.
        QTest::newRow("editable on CGF drags selectable, visible") << 1 << "E1"
                                                                   << "VSEQ-";
        // The edit flag is refused because the table lacks that bit. S stays on although the table
        // has no select bit either: it came with the defaults, and nothing in this step clears it.
        QTest::newRow("editable without the capability") << 2 << "E1"
                                                         << "VS-Q-";
        QTest::newRow("hidden clears the rest") << 1 << "V0"
                                                << "-----";
        // E1 first gives "VSEQ-". S0 then takes S away and E with it, since an editable layer must
        // be selectable, while V and Q are left alone: "V--Q-".
        QTest::newRow("selectable off clears editable") << 1 << "E1S0"
                                                        << "V--Q-";
        // V0 clears all the flags and Q1 brings back Q and V. S does not return with them, so
        // hiding a layer and showing it again loses its other flags.
        QTest::newRow("hidden then queryable shows") << 1 << "V0Q1"
                                                     << "V--Q-";
        QTest::newRow("selectable on shows") << 1 << "V0S1"
                                             << "VS---";
        // Custom draw is accepted only once the layer's style stream holds something. Here it is
        // empty and the flag stays off.
        QTest::newRow("custom draw without styles") << 1 << "C1"
                                                    << "VS-Q-";
        QTest::newRow("custom draw with styles") << 3 << "C1"
                                                 << "VS-QC";
        // Without a layer there is no table to ask, so E is accepted, yet the coupling still
        // works: V0 clears everything, S1 turns on S and V, and E1 adds E. Q stays off because
        // nothing turned it on again.
        QTest::newRow("free-standing keeps values, couples") << 0 << "V0S1E1"
                                                             << "VSE--";
    }
    void coupling() {
        QFETCH(int, table);
        QFETCH(QString, step);
        QFETCH(QString, after);
        FakeViewport vp;
        TLayerList list(&vp);
        auto cgf = memoryTable(QStringLiteral("cgf"));
        ShowQueryTable limited;
        TLayerState free;
        TLayerState* s = &free;
        // Table 0 keeps s on the free state; the other values put a table into the list and test
        // the state of its layer.
        if (table != 0) {
            // One cast is enough: with the first operand typed as TGraphicTable*, the CGF pointer
            // in the other converts to the same type.
            list.InsertLayer(table == 2 ? static_cast<TGraphicTable*>(&limited) : cgf.get(), 0);
            if (table == 3)
                list.GetItem(0)->StyleStream.writeU8(1);
            // Taken after the style byte is written, since SetCustomDraw looks at the layer's
            // stream when it is called.
            s = &list.GetItem(0)->State();
        }
        // The Part's defaults: the item's state starts V S - Q -.
        QCOMPARE(flags(*s), QStringLiteral("VS-Q-"));
        applySteps(*s, step);
        QCOMPARE(flags(*s), after);
    }

    // Each flag is stored only when the table reports its own bit (show 1, query 2, select 4,
    // edit 8); the coupling of the other flags applies all the same.
    void capabilityBitsAlone_data() {
        // The steps start with V0, so each row begins from "-----" and shows only what its second
        // setter turns on.
        QTest::addColumn<int>("caps");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("after");
        QTest::newRow("no show bit") << (tcQuery | tcSelect | tcEdit) << "V0V1"
                                     << "-----";
        QTest::newRow("show bit alone") << int(tcShow) << "V0V1"
                                        << "V----";
        // Q1 leaves "V----": the query flag is refused, but the coupling has already made the
        // layer visible.
        QTest::newRow("no query bit") << (tcShow | tcSelect | tcEdit) << "V0Q1"
                                      << "V----";
        QTest::newRow("query bit alone") << (tcShow | tcQuery) << "V0Q1"
                                         << "V--Q-";
        QTest::newRow("no select bit") << (tcShow | tcQuery | tcEdit) << "V0S1"
                                       << "V----";
        QTest::newRow("select bit alone") << (tcShow | tcSelect) << "V0S1"
                                          << "VS---";
        // Refusing E does not undo what asking for it drags along. E1 turns on V and S and leaves
        // E off.
        QTest::newRow("no edit bit") << (tcShow | tcQuery | tcSelect) << "V0E1"
                                     << "VS---";
        // S comes on although the table has no select bit. A flag turned on by the coupling is not
        // checked against the table; only the flag whose setter was called is.
        QTest::newRow("edit bit alone") << (tcShow | tcEdit) << "V0E1"
                                        << "VSE--";
    }
    void capabilityBitsAlone() {
        QFETCH(int, caps);
        QFETCH(QString, step);
        QFETCH(QString, after);
        FakeViewport vp;
        TLayerList list(&vp);
        MaskTable table(caps);
        list.InsertLayer(&table, 0);
        TLayerState& s = list.GetItem(0)->State();
        applySteps(s, step);
        QCOMPARE(flags(s), after);
        // The table is declared after the list and so is destroyed before it. Clearing takes the
        // layer out while its table still exists.
        list.Clear();
    }

    // Follows two tables through insertion, the refusals, deletion and destruction on one list.
    // The later steps depend on the earlier ones, so their order must be kept.
    void insertAndRemove() {
        FakeViewport vp;
        TLayerList list(&vp);
        auto a = memoryTable(QStringLiteral("cgfA"));
        auto b = memoryTable(QStringLiteral("cgfB"));
        vp.list = &list;
        int changes = 0;
        list.OnChange = [&](TLayerList*) { ++changes; };
        // An index outside the list is brought into range and the position really used is
        // returned: 5 in an empty list becomes 0, and so does -3 below. The second insertion at 0
        // pushes cgfA down to 1.
        QCOMPARE(list.InsertLayer(a.get(), 5), 0);
        QCOMPARE(list.InsertLayer(b.get(), -3), 0);
        QCOMPARE(list.IndexOfTable(a.get()), 1);
        QCOMPARE(a->ViewportCount(), 1);
        QCOMPARE(vp.calls, QStringList({"over", "over"}));
        try {
            list.InsertLayer(a.get(), 0);
            QFAIL("a table shown twice");
        } catch (const CEError& e) {
            QCOMPARE(QString::fromUtf8(e.what()),
                     QStringLiteral("Add Layer: cgfA already used in vpMapa"));
        }
        // The top layer's table is refused as well.
        try {
            // cgfB sits at index 0, so a search that finds it there must count as a hit and not as
            // "none".
            list.InsertLayer(b.get(), 1);
            QFAIL("the top layer's table shown twice");
        } catch (const CEError& e) {
            QCOMPARE(QString::fromUtf8(e.what()),
                     QStringLiteral("Add Layer: cgfB already used in vpMapa"));
        }
        try {
            // A null table is refused before the stack is touched; the count checked below is
            // still 2.
            list.InsertLayer(nullptr, 0);
            QFAIL("no table");
        } catch (const CEError& e) {
            QCOMPARE(QString::fromUtf8(e.what()),
                     QStringLiteral("Add/InsertLayer: Invalid GraphicTable"));
        }
        QCOMPARE(list.Count(), 2);
        // With two layers, 2 is the first index past the end. Delete answers false and GetItem
        // null rather than raising an error.
        QVERIFY(!list.Delete(2));
        QVERIFY(!list.GetItem(-1));
        // Deletes cgfA, the lower layer. Its table loses the viewport it was registered with, and
        // the freed area is asked for as "full".
        QVERIFY(list.Delete(1));
        QCOMPARE(a->ViewportCount(), 0);
        QCOMPARE(vp.calls.last(), QStringLiteral("full"));
        // A destroyed table leaves the list.
        b.reset();
        QCOMPARE(list.Count(), 0);
        // A lower bound only: two insertions and one deletion already make 3.
        QVERIFY(changes >= 3);
    }

    void emptyList() {
        FakeViewport vp;
        TLayerList list(&vp);
        QCOMPARE(list.GetExtents(), TFloatRect{});
        // Both results start with values that cannot be right, a made-up pointer that is never
        // followed and the id 7. Finding null and 0 afterwards shows that a miss resets them, so
        // callers cannot mistake old values for a hit.
        TGraphicTable* t = reinterpret_cast<TGraphicTable*>(1);
        int id = 7;
        QVERIFY(!list.FindObjectAt({1, 1}, t, id, 1));
        QCOMPARE(id, 0);
        QVERIFY(!t);
        QVERIFY(!list.HasLayerData());
    }

    void extentsAndClicks() {
        FakeViewport vp;
        TLayerList list(&vp);
        auto top = memoryTable(QStringLiteral("top"));
        auto below = memoryTable(QStringLiteral("below"));
        CanvasPen pen;
        ByteStream l1 = onePart({P(0, 0), P(10, 10)});
        ByteStream l2 = onePart({P(0, 0), P(10, 10)});
        ByteStream l3 = onePart({P(50, 50), P(60, 40)});
        top->AddPolyline(l1, pen);
        below->AddPolyline(l2, pen);
        below->AddPolyline(l3, pen);
        list.AddLayer(top.get());
        list.AddLayer(below.get());
        // The union of both layers: x from 0 to 60 and y from 0 to 50, written as Left 0, Top 50,
        // Right 60, Bottom 0.
        QCOMPARE(list.GetExtents(), (TFloatRect{0, 50, 60, 0}));
        TGraphicTable* hit = nullptr;
        int id = 0;
        // Both layers have a line through (5, 5). The search goes from the top down, so the layer
        // at index 0 answers first.
        QVERIFY(list.FindObjectAt({5, 5}, hit, id, 0.5));
        QCOMPARE(hit, top.get());
        // Not queryable: the layer below answers.
        list.GetItem(0)->State().SetQueryable(false);
        QVERIFY(list.FindObjectAt({5, 5}, hit, id, 0.5));
        QCOMPARE(hit, below.get());
        QCOMPARE(id, 1);
        // Hidden layers leave the extents.
        list.GetItem(1)->State().SetVisible(false);
        // What is left comes from the top layer, 0 to 10 on both axes. That layer is no longer
        // queryable but still visible, and only visibility counts for the extents.
        QCOMPARE(list.GetExtents(), (TFloatRect{0, 10, 10, 0}));
    }

    // Assigning nothing resets the flags to their defaults and both widths to 0, leaving the
    // label flag; assigning a state copies its seven flags and both widths as they are.
    void assignState() {
        // Each value set here differs from its default, so a field left out of the copy would
        // show. The state belongs to no layer, so E and C are accepted without a table or a style
        // stream.
        TLayerState s;
        s.SetEditable(true);
        s.SetCustomDraw(true);
        s.SetZoomLimited(true);
        s.SetAutoLabel(true);
        s.SetQueryable(false);
        s.MinViewWidth = 3;
        s.MaxViewWidth = 7;
        TLayerState copy;
        copy.Assign(&s);
        QCOMPARE(flags(copy), QStringLiteral("VSE-C"));
        QVERIFY(copy.ZoomLimited());
        QVERIFY(copy.AutoLabel());
        QCOMPARE(copy.MinViewWidth, 3.0);
        QCOMPARE(copy.MaxViewWidth, 7.0);
        s.Assign(nullptr);
        QCOMPARE(flags(s), QStringLiteral("VS-Q-"));
        QVERIFY(!s.ZoomLimited());
        QVERIFY(s.AutoLabel());
        QCOMPARE(s.MinViewWidth, 0.0);
        QCOMPARE(s.MaxViewWidth, 0.0);
    }

    // The extents gather only visible layers whose table is active and holds an object.
    void extentsLeaveOutEmptyAndClosedTables() {
        FakeViewport vp;
        TLayerList list(&vp);
        auto empty = memoryTable(QStringLiteral("empty"));
        auto closed = memoryTable(QStringLiteral("closed"));
        auto full = memoryTable(QStringLiteral("full"));
        CanvasPen pen;
        ByteStream far = onePart({P(-90, -90), P(-80, -70)});
        ByteStream near = onePart({P(50, 50), P(60, 40)});
        closed->AddPolyline(far, pen);
        full->AddPolyline(near, pen);
        list.AddLayer(empty.get());
        list.AddLayer(closed.get());
        list.AddLayer(full.get());
        // The empty table adds nothing. The closed table, still open at this point, brings -90 to
        // -80 in x and -90 to -70 in y, which stretches Left and Bottom to -90.
        QCOMPARE(list.GetExtents(), (TFloatRect{-90, 50, 60, -90}));
        closed->setActive(false);
        // Exactly the third table's box. Had the empty table counted as a rectangle at the origin,
        // Left and Bottom would have been pulled to 0.
        QCOMPARE(list.GetExtents(), (TFloatRect{50, 50, 60, 40}));
        full->setActive(false);
        QCOMPARE(list.GetExtents(), TFloatRect{});
    }

    void layerData() {
        FakeViewport vp;
        TLayerList list(&vp);
        auto a = memoryTable(QStringLiteral("cgfA"));
        // The stored text below spells this name cgfb. Names are matched without regard to case,
        // and the text written back uses the table's own spelling.
        auto b = memoryTable(QStringLiteral("CgfB"));
        auto c = memoryTable(QStringLiteral("cgfC"));
        list.Tables = [&] { return QList<TGraphicTable*>{c.get(), b.get(), a.get()}; };
        // Each entry holds the table name, then Visible, Selectable, Editable, Queryable,
        // CustomDraw and ZoomLimited, then MinViewWidth and MaxViewWidth. For cgfb the sixth flag
        // is True and the widths are 0.5 and 12.25.
        const QString text = QStringLiteral(
            "( ('cgfA' True True False True False False 0 0) "
            "('cgfb' False True False False False True 0.5 12.25) "
            "('gone' True True False True False False 0 0) "
            "('cgfC' True False False False False False 0 0) )");
        list.ReadLayerData(text);
        // Before the first count these are the names just as they were read, with the unknown one
        // and the original spelling. No table has been looked up yet.
        QCOMPARE(list.PendingLayers(), QStringList({"cgfA", "cgfb", "gone", "cgfC"}));
        // A first in the text: C, B, A at 0, 1, 2; the unknown name is dropped.
        QCOMPARE(list.Count(), 3);
        QCOMPARE(list.GetItem(0)->GraphicTable(), c.get());
        QCOMPARE(list.GetItem(1)->GraphicTable(), b.get());
        QCOMPARE(list.GetItem(2)->GraphicTable(), a.get());
        // Visible False then Selectable True reads back visible.
        QCOMPARE(flags(list.GetItem(1)->State()), QStringLiteral("VS---"));
        QVERIFY(list.GetItem(1)->State().ZoomLimited());
        QCOMPARE(list.GetItem(1)->State().MaxViewWidth, 12.25);
        // The text runs from the bottom layer to the top one, the same direction in which it is
        // read. The unknown name is gone, and cgfB now says True for Visible, as the coupling left
        // it.
        QCOMPARE(list.WriteLayerData(),
                 QStringLiteral("( ('cgfA' True True False True False False 0 0) "
                                "('CgfB' True True False False False True 0.5 12.25) "
                                "('cgfC' True False False False False False 0 0) )"));
        // Written text reads back to the same text.
        const QString written = list.WriteLayerData();
        // The second list stands over the same viewport and the same tables, so the first one is
        // cleared before the new list builds its layers. The text is taken before that, while
        // there are still layers to write.
        TLayerList again(&vp);
        again.Tables = list.Tables;
        list.Clear();
        again.ReadLayerData(written);
        QCOMPARE(again.WriteLayerData(), written);
    }

    void malformedLayerData_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // Positions in the messages count from 1. "Maybe" starts after twelve characters, so the
        // error is at 13.
        QTest::newRow("not a bool") << "( ('a' True Maybe False True False False 0 0) )"
                                    << "Invalid LayerData at position 13: True or False expected";
        // The text is 44 characters long and stops where the outer bracket should close. The
        // position reported, 45, is one past its end.
        QTest::newRow("no closing list") << "( ('a' True True False True False False 0 0)"
                                         << "Invalid LayerData at position 45: ')' expected";
        QTest::newRow("name unquoted") << "( (a True True False True False False 0 0) )"
                                       << "Invalid LayerData at position 4: a quoted name expected";
        QTest::newRow("width not a number")
            << "( ('a' True True False True False False x 0) )"
            << "Invalid LayerData at position 41: a number expected";
    }
    void malformedLayerData() {
        QFETCH(QString, text);
        QFETCH(QString, message);
        FakeViewport vp;
        TLayerList list(&vp);
        auto a = memoryTable(QStringLiteral("a"));
        list.Tables = [&] { return QList<TGraphicTable*>{a.get()}; };
        // A good text is read first, so that the failing one has something it could damage.
        list.ReadLayerData(QStringLiteral("( ('a' True True False True False False 0 0) )"));
        try {
            list.ReadLayerData(text);
            QFAIL("malformed text accepted");
        } catch (const CEError& e) {
            QCOMPARE(QString::fromUtf8(e.what()), message);
        }
        // A text that fails leaves the names read before as they were, and the count below still
        // builds that one layer. Malformed text therefore never leaves a half-read stack behind.
        QCOMPARE(list.PendingLayers(), QStringList{"a"});
        QCOMPARE(list.Count(), 1);
    }

    void labelsDropOverlapsAndRead() {
        FakeViewport vp;
        TLayerList list(&vp);
        auto labels = memoryTable(QStringLiteral("labels"));
        auto data = memoryTable(QStringLiteral("data"));
        data->AddSymbolPoint(1, clBlack, 8, 20, 20);
        data->AddSymbolPoint(1, clBlack, 8, 20, 20);
        CanvasPen pen;
        // Drawn right to left: the label still reads left to right.
        ByteStream road = onePart({P(80, 60), P(60, 60), P(60, 80)});
        data->AddPolyline(road, pen);
        data->AddSymbolPoint(1, clBlack, 8, 90, 5);
        list.AddLayer(labels.get());
        list.AddLayer(data.get());
        TLayerListItem* layer = list.GetItem(1);
        layer->State().SetAutoLabel(true);
        // Records the ids in the order the event is raised. Id 2 is among them although its label
        // is dropped later: the text is needed before the box can be measured and tested.
        QList<int> asked;
        layer->AutoLabelParams.OnGetLabelText = [&](int l, QString& text, int id) {
            QCOMPARE(l, 1);
            asked << id;
            text = QStringLiteral("N%1").arg(id);
        };
        bool cancel = false;
        list.GenerateAutoLabels(cancel);
        QCOMPARE(asked, QList<int>({1, 2, 3, 4}));
        // The second label on the same point is dropped; the road's sits at half its length
        // (20 of 40 units: the corner), on the segment reversed to point right.
        QCOMPARE(labelsOf(*labels),
                 QStringList({"N1 20.000000 20.000000 0.000", "N3 60.000000 60.000000 0.000",
                              "N4 90.000000 5.000000 0.000"}));
        // With overlaps allowed every label is added; the table is emptied first.
        layer->AutoLabelParams.AllowOverlap = true;
        list.GenerateAutoLabels(cancel);
        // Four labels, one for each object. Without emptying, the three from the first run would
        // still be there and make it 7.
        QCOMPARE(labels->GetObjectCount(), 4);
    }

    void labelAngle() {
        FakeViewport vp;
        TLayerList list(&vp);
        auto labels = memoryTable(QStringLiteral("labels"));
        auto data = memoryTable(QStringLiteral("data"));
        CanvasPen pen;
        ByteStream road = onePart({P(70, 70), P(30, 30)});  // down-left: reads up-right, 45 degrees
        data->AddPolyline(road, pen);
        list.AddLayer(labels.get());
        list.AddLayer(data.get());
        list.GetItem(1)->State().SetAutoLabel(true);
        list.GetItem(1)->AutoLabelParams.OnGetLabelText = [](int, QString& t, int) { t = "R"; };
        bool cancel = false;
        list.GenerateAutoLabels(cancel);
        // The middle of the road is (50, 50). Its direction (-40, -40) points left, so it is
        // turned round to (40, 40), which gives 45 degrees instead of 225.
        QCOMPARE(labelsOf(*labels), QStringList({"R 50.000000 50.000000 45.000"}));
    }

    void labelCancelKeepsLabels() {
        FakeViewport vp;
        TLayerList list(&vp);
        auto labels = memoryTable(QStringLiteral("labels"));
        auto data = memoryTable(QStringLiteral("data"));
        for (int i = 0; i < 5; ++i)
            data->AddSymbolPoint(1, clBlack, 8, 10 + 15 * i, 50);
        list.AddLayer(labels.get());
        list.AddLayer(data.get());
        list.GetItem(1)->State().SetAutoLabel(true);
        bool cancel = false;
        int calls = 0;
        // The cancel is raised from inside the event, while the second object is being labelled.
        // The run finishes that object and then stops, so two labels are stored and the event is
        // not raised a third time.
        list.GetItem(1)->AutoLabelParams.OnGetLabelText = [&](int, QString& t, int) {
            t = QStringLiteral("P");
            if (++calls == 2)
                cancel = true;
        };
        list.GenerateAutoLabels(cancel);
        QCOMPARE(calls, 2);
        QCOMPARE(labels->GetObjectCount(), 2);
    }

    void labelRefusals() {
        FakeViewport vp;
        TLayerList list(&vp);
        auto labels = memoryTable(QStringLiteral("labels"));
        // One object is stored beforehand as a witness. If a refusal came only after the table had
        // been emptied, it would be missing at the end.
        labels->AddSymbolPoint(1, clBlack, 8, 1, 1);
        ShowQueryTable other;
        list.AddLayer(labels.get());
        list.AddLayer(&other);
        list.GetItem(0)->State().SetAutoLabel(true);
        bool cancel = false;
        try {
            list.GenerateAutoLabels(cancel);
            QFAIL("no label event");
        } catch (const std::exception& e) {
            QCOMPARE(QString::fromUtf8(e.what()),
                     QStringLiteral("No label event assigned for layer 0"));
        }
        list.GetItem(0)->AutoLabelParams.OnGetLabelText = [](int, QString&, int) {};
        // Points the labels at the table that is no CGF table. The event has to be assigned by
        // now, or the first refusal would be raised again instead of the second.
        list.GetItem(0)->AutoLabelParams.LabelLayer = 1;
        try {
            list.GenerateAutoLabels(cancel);
            QFAIL("label table not CGF");
        } catch (const std::exception& e) {
            QCOMPARE(QString::fromUtf8(e.what()),
                     QStringLiteral("Graphic table for layer 1 must be a CGF table"));
        }
        // Nothing was written or emptied.
        QCOMPARE(labels->GetObjectCount(), 1);
    }

    // The grid of placed boxes keeps the same labels as testing every stored label.
    void labelGridMatchesScan() {
        // One file of 300 generated roads is written once and labelled twice, so both runs see the
        // same objects in the same order. A difference in the result can then only come from the
        // way overlaps are found.
        MapSetOptions o;
        o.Seed = 77;
        o.Roads = 300;
        o.Extents = {0, 100, 100, 0};
        o.RoadStep = 0.05;
        // The directory is removed when this object goes. The tables reading the file live inside
        // the loop, so they are gone before that.
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("roads.cgf"));
        MapSetGenerator::write(o, file);
        QStringList results[2];
        for (int scan = 0; scan < 2; ++scan) {
            FakeViewport vp;
            // At 0.1 units a pixel the text is 1 unit high in a view of 100, which leaves room for
            // many labels while some still collide.
            vp.unitsPerPixel = 0.1;
            TLayerList list(&vp);
            auto labels = memoryTable(QStringLiteral("labels"));
            TCGFTable roads;
            roads.setDiskLocation(file);
            roads.setActive(true);
            list.AddLayer(labels.get());
            list.AddLayer(&roads);
            list.GetItem(1)->State().SetAutoLabel(true);
            list.GetItem(1)->AutoLabelParams.OnGetLabelText = [](int, QString& t, int id) {
                t = QStringLiteral("Rodovia %1").arg(id);
            };
            // The first pass uses the grid of placed boxes, the second tests each new label
            // against those stored in the table.
            list.ScanLabelTable = scan == 1;
            bool cancel = false;
            list.GenerateAutoLabels(cancel);
            results[scan] = labelsOf(*labels);
        }
        // The bounds keep the comparison meaningful: more than 20 labels were placed, and fewer
        // than 300 means that some were dropped. Two empty lists, or two without any collision,
        // would be equal as well.
        QVERIFY(results[0].size() > 20);
        QVERIFY(results[0].size() < 300);
        QCOMPARE(results[0], results[1]);
    }

    // A label table that already holds objects, one or more, is emptied before labelling.
    void labelTableEmptiedFirst_data() {
        QTest::addColumn<int>("before");
        QTest::newRow("empty") << 0;
        QTest::newRow("one object") << 1;
        QTest::newRow("two objects") << 2;
    }
    void labelTableEmptiedFirst() {
        QFETCH(int, before);
        FakeViewport vp;
        TLayerList list(&vp);
        auto labels = memoryTable(QStringLiteral("labels"));
        auto data = memoryTable(QStringLiteral("data"));
        // The old objects lie at (90, 10) and (90, 20), away from the new label at (50, 50). The
        // count must be 1 whatever the number before, which covers the table with a single object
        // too.
        for (int i = 0; i < before; ++i)
            labels->AddSymbolPoint(1, clBlack, 8, 90, 10 + 10 * i);
        data->AddSymbolPoint(1, clBlack, 8, 50, 50);
        list.AddLayer(labels.get());
        list.AddLayer(data.get());
        list.GetItem(1)->State().SetAutoLabel(true);
        list.GetItem(1)->AutoLabelParams.OnGetLabelText = [](int, QString& t, int) { t = "A"; };
        bool cancel = false;
        list.GenerateAutoLabels(cancel);
        QCOMPARE(labels->GetObjectCount(), 1);
        QCOMPARE(labelsOf(*labels), QStringList({"A 50.000000 50.000000 0.000"}));
    }

    // Two text boxes meet unless some edge direction of either one separates them.
    void boxesMeet_data() {
        using Box = std::array<TFloatPoint, 4>;
        QTest::addColumn<Box>("a");
        QTest::addColumn<Box>("b");
        QTest::addColumn<bool>("meet");
        // Corners are listed in order round the box, so that neighbours in the array form its
        // edges.
        const Box square{P(0, 0), P(1, 0), P(1, 1), P(0, 1)};
        const auto shifted = [](Box b, double dx, double dy) {
            for (TFloatPoint& p : b)
                p = {p.X + dx, p.Y + dy};
            return b;
        };
        // Turned by 45 degrees about (cx, cy), half diagonal 0.8.
        const auto diamond = [](double cx, double cy) {
            return Box{P(cx, cy - 0.8), P(cx + 0.8, cy), P(cx, cy + 0.8), P(cx - 0.8, cy)};
        };
        // Apart only across the diamond's sides: along both axes their spans overlap.
        QTest::newRow("diamond off the corner") << square << diamond(1.6, 1.6) << false;
        // Measured along the diagonal as x + y, the square reaches up to 2. This diamond starts at
        // 2.4 - 0.8 = 1.6, so they meet. The one centred on (1.6, 1.6) starts at 3.2 - 0.8 = 2.4
        // and is clear, although its spans of 0.8 to 2.4 overlap the square's on both axes.
        QTest::newRow("diamond over the corner") << square << diamond(1.2, 1.2) << true;
        QTest::newRow("side by side") << square << shifted(square, 1.5, 0) << false;
        // The spans overlap in x, 0.2 to 1.2 against 0 to 1, but in y the shifted box ends at
        // -0.1, below the square. One separating direction is enough.
        QTest::newRow("one above the other") << square << shifted(square, 0.2, -1.1) << false;
        QTest::newRow("overlapping") << square << shifted(square, 0.5, 0.5) << true;
        // No edges cross here, so a test of edges alone would miss it. One box lying wholly inside
        // the other counts as meeting.
        QTest::newRow("inside") << square << Box{P(0.4, 0.4), P(0.6, 0.4), P(0.6, 0.6), P(0.4, 0.6)}
                                << true;
    }
    void boxesMeet() {
        using Box = std::array<TFloatPoint, 4>;
        // The alias is needed because QFETCH is a macro: the comma in std::array<TFloatPoint, 4>
        // would split its arguments.
        QFETCH(Box, a);
        QFETCH(Box, b);
        QFETCH(bool, meet);
        QCOMPARE(BoxesMeet(a, b), meet);
        // The answer must not depend on which box comes first, so edge directions of both have to
        // be tried.
        QCOMPARE(BoxesMeet(b, a), meet);
    }

    // A label's text box lies at the label point moved back by half the baseline or all of it
    // (centred, ending there) and by the full or half height (hanging, centred); standing on
    // the point at its start the box begins there.
    void labelBoxAlignment_data() {
        QTest::addColumn<double>("angle");
        QTest::addColumn<int>("horz");
        QTest::addColumn<int>("vert");
        QTest::addColumn<double>("along");  // baselines the box is moved back
        QTest::addColumn<double>("up");     // heights the box is moved back
        // Three angles with nine alignments each make 27 rows. Horizontally 0, 1 and 2 move the
        // box back by 0, 0.5 and 1 baselines; vertically 0, 1 and 2 move it by 1, 0.5 and 0
        // heights. The pair 0 and 2 is the one that does not move.
        for (const double angle : {0.0, 30.0, 200.0})
            for (int h = 0; h < 3; ++h)
                for (int v = 0; v < 3; ++v)
                    QTest::addRow("%g degrees, %d %d", angle, h, v)
                        << angle << h << v << h / 2.0 << (2 - v) / 2.0;
    }
    void labelBoxAlignment() {
        QFETCH(double, angle);
        QFETCH(int, horz);
        QFETCH(int, vert);
        QFETCH(double, along);
        QFETCH(double, up);
        FakeViewport vp;  // text 10 pixels high, one unit a pixel
        TPointD2_CGF_Label label;
        label.Text = QStringLiteral("Rodovia");
        label.Angle = float(angle);
        label.SetXY(50, 40);
        // The reference box, taken while the label still has the alignment it was created with,
        // which must be start and standing (0 and 2) for the offsets below to hold.
        const auto standing = LabelTextBox(label, vp);
        // The baseline's length, from the box standing on the point at its start.
        double width = 0;
        for (const TFloatPoint& c : standing)
            width = std::max(width, std::hypot(c.X - 50, c.Y - 40));
        // The corner farthest from the label point lies across the box's diagonal. With a height
        // of 10 its squared distance is width squared plus 100, so taking 100 away leaves the
        // baseline.
        width = std::sqrt(width * width - 100);
        QVERIFY(width > 10);
        label.HorzAlign = std::uint8_t(horz);
        label.VertAlign = std::uint8_t(vert);
        const auto box = LabelTextBox(label, vp);
        const double a = angle * M_PI / 180;
        // The baseline runs along (cos, sin) and the upward direction is (-sin, cos). At 0
        // degrees, centred and hanging, the box moves back by half the width in x and by 10 in y.
        const double dx = along * width * std::cos(a) - up * 10 * std::sin(a);
        const double dy = along * width * std::sin(a) + up * 10 * std::cos(a);
        for (std::size_t i = 0; i < 4; ++i) {
            QVERIFY2(
                std::abs(box[i].X - (standing[i].X - dx)) < 1e-6 &&
                    std::abs(box[i].Y - (standing[i].Y - dy)) < 1e-6,
                qPrintable(QStringLiteral("corner %1: %2 %3").arg(i).arg(box[i].X).arg(box[i].Y)));
        }
    }

    // Every setter of a layer's state tells the list, with that layer, also when the value
    // does not change; so does an assignment.
    void stateChangesReported_data() {
        // perCall is the number of reports one call makes. The coupling does not add to it: hiding
        // a layer clears its other flags as well, yet tells the list once.
        QTest::addColumn<QString>("setter");
        QTest::addColumn<int>("perCall");
        for (const char* name : {"Visible", "Selectable", "Editable", "Queryable", "CustomDraw",
                                 "ZoomLimited", "AutoLabel"})
            QTest::newRow(name) << QString::fromLatin1(name) << 1;
        // The reset runs six setters, then tells the change once more.
        QTest::newRow("Assign") << QStringLiteral("Assign") << 7;
    }
    void stateChangesReported() {
        QFETCH(QString, setter);
        QFETCH(int, perCall);
        // A list works without a viewport, as here, where only the reports matter.
        TLayerList list(nullptr);
        auto a = memoryTable(QStringLiteral("a"));
        auto b = memoryTable(QStringLiteral("b"));
        auto c = memoryTable(QStringLiteral("c"));
        for (TCGFTable* t : {a.get(), b.get(), c.get()})
            list.AddLayer(t);
        // The middle one of three layers, so the index 1 in the reports cannot be confused with
        // the first or the last.
        TLayerListItem* layer = list.GetItem(1);
        // Gives the layer a style, without which SetCustomDraw(true) would leave the flag off.
        layer->StyleStream.writeI32(1);
        QList<int> reported;
        list.OnLayerStateChange = [&](TLayerList* sender, TLayerListItem* item) {
            QCOMPARE(sender, &list);
            reported << list.IndexOfTable(item->GraphicTable());
        };
        TLayerState& st = layer->State();
        const QHash<QString, std::function<void(bool)>> setters{
            {"Visible", [&](bool v) { st.SetVisible(v); }},
            {"Selectable", [&](bool v) { st.SetSelectable(v); }},
            {"Editable", [&](bool v) { st.SetEditable(v); }},
            {"Queryable", [&](bool v) { st.SetQueryable(v); }},
            {"CustomDraw", [&](bool v) { st.SetCustomDraw(v); }},
            {"ZoomLimited", [&](bool v) { st.SetZoomLimited(v); }},
            {"AutoLabel", [&](bool v) { st.SetAutoLabel(v); }},
            {"Assign", [&](bool) { st.Assign(nullptr); }}};
        // To a new value, to the same again, and back.
        for (const bool v : {true, true, false, false})
            setters[setter](v);
        // Four calls give 4 reports for a setter and 4 * 7 = 28 for Assign, each of them naming
        // layer 1. The repeated values are counted too, so a setter must not return early when
        // nothing changes.
        QCOMPARE(reported, QList<int>(4 * perCall, 1));
    }

    // A new layer's state and label settings as created.
    void newLayerDefaults() {
        TLayerList list(nullptr);
        auto t = memoryTable(QStringLiteral("a"));
        list.AddLayer(t.get());
        TLayerListItem* item = list.GetItem(0);
        const TLayerState& s = item->State();
        QCOMPARE(flags(s), QStringLiteral("VS-Q-"));
        QVERIFY(!s.AutoLabel());
        QVERIFY(!s.ZoomLimited());
        QCOMPARE(s.MinViewWidth, 0.0);
        QCOMPARE(s.MaxViewWidth, 0.0);
        QCOMPARE(item->StyleStream.size(), 0);
        // The defaults put a label's start at the object's point with the text standing on it,
        // refuse overlaps and send labels to the top layer. There is no event, so a layer set to
        // be labelled without one makes the run fail.
        const TAutoLabelParams& p = item->AutoLabelParams;
        QCOMPARE(int(p.HorzAlign), 0);
        QCOMPARE(int(p.VertAlign), 2);
        QVERIFY(!p.AllowOverlap);
        QCOMPARE(p.LabelLayer, 0);
        QVERIFY(!p.OnGetLabelText);
    }

    // RemoveTable drops every layer showing the table and says whether there was one.
    void removeTableAnswers_data() {
        QTest::addColumn<QString>("remove");
        QTest::addColumn<bool>("removed");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("top") << "a" << true << QStringList{"b", "c"};
        QTest::newRow("bottom") << "c" << true << QStringList{"a", "b"};
        QTest::newRow("not a layer") << "d" << false << QStringList{"a", "b", "c"};
    }
    void removeTableAnswers() {
        QFETCH(QString, remove);
        QFETCH(bool, removed);
        QFETCH(QStringList, left);
        FakeViewport vp;
        TLayerList list(&vp);
        std::map<QString, std::unique_ptr<TCGFTable>> tables;
        for (const char* name : {"a", "b", "c", "d"})
            tables[QString::fromLatin1(name)] = memoryTable(QString::fromLatin1(name));
        for (const char* name : {"a", "b", "c"})
            list.AddLayer(tables[QString::fromLatin1(name)].get());
        int changes = 0;
        list.OnChange = [&](TLayerList*) { ++changes; };
        // The answer tells whether a layer was dropped. The change is told once in either case,
        // also for "d", which is no layer of this list.
        QCOMPARE(list.RemoveTable(tables[remove].get()), removed);
        QStringList names;
        for (int i = 0; i < list.Count(); ++i)
            names << list.GetItem(i)->GraphicTable()->objectName();
        QCOMPARE(names, left);
        QCOMPARE(changes, 1);
        // Holds for "d" too, which never had a viewport registered.
        QCOMPARE(tables[remove]->ViewportCount(), 0);
    }

    // Assigning a list copies its stack in order, each layer's state and style stream.
    void listAssignCopiesEachLayer() {
        FakeViewport vp;
        // The source has no viewport, so the redraws recorded at the end can only come from the
        // copy.
        TLayerList source(nullptr), copy(&vp);
        auto a = memoryTable(QStringLiteral("a"));
        auto b = memoryTable(QStringLiteral("b"));
        source.AddLayer(a.get());
        source.AddLayer(b.get());
        TLayerListItem* styled = source.GetItem(1);
        // The stream must be filled before SetCustomDraw, which refuses the flag while the layer
        // has no style.
        styled->StyleStream.writeI32(77);
        styled->State().SetCustomDraw(true);
        styled->State().SetEditable(true);
        source.GetItem(0)->State().SetQueryable(false);
        copy.Assign(source);
        QCOMPARE(copy.Count(), 2);
        QCOMPARE(copy.GetItem(0)->GraphicTable(), static_cast<TGraphicTable*>(a.get()));
        QCOMPARE(copy.GetItem(1)->GraphicTable(), static_cast<TGraphicTable*>(b.get()));
        QCOMPARE(flags(copy.GetItem(0)->State()), QStringLiteral("VS---"));
        QCOMPARE(flags(copy.GetItem(1)->State()), QStringLiteral("VSEQC"));
        QCOMPARE(copy.GetItem(1)->StyleStream.data(), styled->StyleStream.data());
        QCOMPARE(copy.GetItem(0)->StyleStream.size(), 0);
        // The copy asks for the view as a whole, twice, and for no single layer's area: neither
        // "over" nor "full" appears.
        QCOMPARE(vp.calls, QStringList({"view", "view"}));
    }

    // A point's label is level, also after a sloping road's label.
    void pointLabelAfterARoad() {
        // The road comes first and gives an angle of 45 degrees. An angle carried over from one
        // object to the next would show in the point's label, which has to be 0.
        auto data = memoryTable(QStringLiteral("data"));
        ByteStream road = onePart({P(30, 30), P(70, 70)});
        data->AddPolyline(road, CanvasPen{});
        data->AddSymbolPoint(1, clBlack, 8, 20, 80);
        QCOMPARE(labelsFor(*data, [](int id) { return id == 1 ? "R" : "P"; }),
                 QStringList({"R 50.000000 50.000000 45.000", "P 20.000000 80.000000 0.000"}));
    }

    // A repeated vertex, a segment without length, neither moves nor turns a road's label.
    void labelOnRoadsWithoutLength_data() {
        QTest::addColumn<QList<TFloatPoint>>("road");
        QTest::addColumn<QString>("label");
        // The first segment has length 0 and so no direction. The half-way point falls in the
        // second one, from (30, 30) to (70, 70), hence (50, 50) and 45 degrees.
        QTest::newRow("repeated start")
            << QList{P(30, 30), P(30, 30), P(70, 70)} << "R 50.000000 50.000000 45.000";
        QTest::newRow("repeated end")
            << QList{P(70, 30), P(30, 70), P(30, 70)} << "R 50.000000 50.000000 315.000";
    }
    void labelOnRoadsWithoutLength() {
        QFETCH(QList<TFloatPoint>, road);
        QFETCH(QString, label);
        auto data = memoryTable(QStringLiteral("data"));
        // Builds the layout AddPolyline reads: the number of parts, the number of points in the
        // part, then x and y of each point.
        ByteStream s;
        s.writeI32(1);
        s.writeI32(int(road.size()));
        for (const TFloatPoint& p : road) {
            s.writeF64(p.X);
            s.writeF64(p.Y);
        }
        // The stream is at its end after the writes, so it is set back for AddPolyline to read
        // from the part count on.
        s.seek(0);
        data->AddPolyline(s, CanvasPen{});
        QCOMPARE(labelsFor(*data, [](int) { return QStringLiteral("R"); }), QStringList{label});
    }

    // The stored layer text leaves out AutoLabel (and the style stream): a labelled layer is
    // written as an unlabelled one and reads back unlabelled.
    void layerDataLeavesOutLabels() {
        FakeViewport vp;
        TLayerList list(&vp);
        auto a = memoryTable(QStringLiteral("cgfA"));
        list.Tables = [&] { return QList<TGraphicTable*>{a.get()}; };
        list.AddLayer(a.get());
        TLayerListItem* item = list.GetItem(0);
        item->StyleStream.writeI32(5);
        item->State().SetCustomDraw(true);
        const QString plain = list.WriteLayerData();
        QCOMPARE(plain, QStringLiteral("( ('cgfA' True True False True True False 0 0) )"));
        item->State().SetAutoLabel(true);
        // Turning the label flag on must not change a single character, since the text has no
        // field for it.
        QCOMPARE(list.WriteLayerData(), plain);
        TLayerList again(&vp);
        again.Tables = list.Tables;
        list.Clear();
        again.ReadLayerData(plain);
        QCOMPARE(again.Count(), 1);
        // The second list builds its layer from the text alone. What the text does not hold comes
        // back at its default: no label flag and an empty style stream.
        QVERIFY(!again.GetItem(0)->State().AutoLabel());
        QCOMPARE(again.GetItem(0)->StyleStream.size(), 0);
    }

    // A road's label reads along its half-way segment, turned round only when that segment
    // points left: straight up or down is kept.
    void labelDirections_data() {
        QTest::addColumn<TFloatPoint>("from");
        QTest::addColumn<TFloatPoint>("to");
        QTest::addColumn<double>("angle");
        // Each road has its middle at (50, 50), so the rows differ only in direction.
        QTest::newRow("right") << P(30, 50) << P(70, 50) << 0.0;
        QTest::newRow("left") << P(70, 50) << P(30, 50) << 0.0;
        QTest::newRow("up") << P(50, 30) << P(50, 70) << 90.0;
        // A road straight down has no part to the left, so it is not turned round and stays at 270
        // degrees. Only a negative difference in x turns the segment.
        QTest::newRow("down") << P(50, 70) << P(50, 30) << 270.0;
        QTest::newRow("down and left") << P(70, 70) << P(30, 30) << 45.0;
        // Going from (70, 30) to (30, 70) points left, so the segment is turned to (40, -40),
        // which is 315 degrees. The next row runs that way already and gives the same angle
        // without turning.
        QTest::newRow("up and left") << P(70, 30) << P(30, 70) << 315.0;
        QTest::newRow("down and right") << P(30, 70) << P(70, 30) << 315.0;
    }
    void labelDirections() {
        QFETCH(TFloatPoint, from);
        QFETCH(TFloatPoint, to);
        QFETCH(double, angle);
        auto data = memoryTable(QStringLiteral("data"));
        ByteStream road = onePart({from, to});
        data->AddPolyline(road, CanvasPen{});
        QCOMPARE(labelsFor(*data, [](int) { return QStringLiteral("R"); }),
                 QStringList{QStringLiteral("R 50.000000 50.000000 %1").arg(angle, 0, 'f', 3)});
    }

    // Points, lines and regions are labelled; a text gets no label and its text is not asked.
    void labelledClasses() {
        auto data = memoryTable(QStringLiteral("data"));
        const int text =
            data->AddText(QStringLiteral("Rua"), CanvasFont{}, clWhite, 20, 20, 20, 5, 0);
        data->AddSymbolPoint(1, clBlack, 8, 70, 70);
        QList<int> asked;
        QCOMPARE(labelsFor(*data,
                           [&](int id) {
                               asked << id;
                               return QStringLiteral("P");
                           }),
                 QStringList{"P 70.000000 70.000000 0.000"});
        // Ids are handed out one after another, so text + 1 is the point. Being the only id asked
        // for, it shows that the text object was passed over before the event.
        QCOMPARE(asked, QList<int>{text + 1});
    }

    // Only the objects in the view (0..100 on both axes) are labelled.
    void labelsOnlyInView() {
        auto data = memoryTable(QStringLiteral("data"));
        // The first point is beyond the right edge and the third below the bottom. The label kept
        // is P2, so objects that are passed over still keep their ids.
        data->AddSymbolPoint(1, clBlack, 8, 150, 50);
        data->AddSymbolPoint(1, clBlack, 8, 60, 40);
        data->AddSymbolPoint(1, clBlack, 8, 50, -20);
        QCOMPARE(labelsFor(*data, [](int id) { return QStringLiteral("P%1").arg(id); }),
                 QStringList{"P2 60.000000 40.000000 0.000"});
    }

    // Clearing the list drops every layer, tells the change once and has the view redrawn.
    void clearTellsOnce() {
        FakeViewport vp;
        TLayerList list(&vp);
        auto a = memoryTable(QStringLiteral("a"));
        auto b = memoryTable(QStringLiteral("b"));
        list.AddLayer(a.get());
        list.AddLayer(b.get());
        // Adding the two layers has already recorded redraws, which would hide what Clear itself
        // asks for.
        vp.calls.clear();
        int changes = 0;
        list.OnChange = [&](TLayerList*) { ++changes; };
        list.Clear();
        QCOMPARE(list.Count(), 0);
        QCOMPARE(changes, 1);
        QCOMPARE(vp.calls, QStringList{"view"});
        QCOMPARE(a->ViewportCount() + b->ViewportCount(), 0);
    }

    // Each label takes the layer's label style: font, colour, background and alignment.
    void labelTakesTheLayerStyle() {
        FakeViewport vp;
        TLayerList list(&vp);
        auto labels = memoryTable(QStringLiteral("labels"));
        auto data = memoryTable(QStringLiteral("data"));
        data->AddSymbolPoint(1, clBlack, 8, 50, 50);
        list.AddLayer(labels.get());
        list.AddLayer(data.get());
        // A reference into the layer's own settings, so what is set below takes effect without
        // being handed back.
        TAutoLabelParams& p = list.GetItem(1)->AutoLabelParams;
        list.GetItem(1)->State().SetAutoLabel(true);
        p.OnGetLabelText = [](int, QString& t, int) { t = "P"; };
        p.Font.Name = QStringLiteral("Courier New");
        p.Font.Color = 0x0000FF;
        p.Font.Style = 1;
        p.Brush = CanvasBrush{0x00FF00, bsSolid};
        p.HorzAlign = 1;
        p.VertAlign = 0;
        bool cancel = false;
        list.GenerateAutoLabels(cancel);
        std::unique_ptr<TSpatialObjE2> obj;
        // The single label has id 1. The result is compared as one text: colour 0x0000FF reads
        // 255, 0x00FF00 reads 65280, and a solid brush is stored as 0.
        labels->SetCurrentId(1);
        labels->NextObject(obj);
        auto* l = dynamic_cast<TPointD2_CGF_Label*>(obj.get());
        QVERIFY(l);
        QCOMPARE(QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                     .arg(l->FontName)
                     .arg(l->FontColor)
                     .arg(l->FontStyle)
                     .arg(l->Brush.Color)
                     .arg(l->Brush.Style)
                     .arg(l->HorzAlign)
                     .arg(l->VertAlign),
                 QStringLiteral("Courier New 255 1 65280 0 1 0"));
    }

    // The text of every object starts empty: one the event leaves alone is labelled blank.
    void labelTextStartsEmpty() {
        FakeViewport vp;
        TLayerList list(&vp);
        auto labels = memoryTable(QStringLiteral("labels"));
        auto data = memoryTable(QStringLiteral("data"));
        data->AddSymbolPoint(1, clBlack, 8, 20, 20);
        data->AddSymbolPoint(1, clBlack, 8, 70, 70);
        list.AddLayer(labels.get());
        list.AddLayer(data.get());
        list.GetItem(1)->State().SetAutoLabel(true);
        list.GetItem(1)->AutoLabelParams.OnGetLabelText = [](int, QString& t, int id) {
            // Checks the text as the event receives it. If the "A" of the first object were still
            // there for the second, its label would repeat it, since the handler sets nothing for
            // id 2.
            QVERIFY(t.isEmpty());
            if (id == 1)
                t = QStringLiteral("A");
        };
        bool cancel = false;
        list.GenerateAutoLabels(cancel);
        // The second entry starts with a space: its text is empty and the position follows. A
        // blank label is stored, not left out.
        QCOMPARE(labelsOf(*labels),
                 QStringList({"A 20.000000 20.000000 0.000", " 70.000000 70.000000 0.000"}));
    }

    // Testing every stored label finds the one placed last as well.
    void scanMeetsTheLastLabel() {
        FakeViewport vp;
        TLayerList list(&vp);
        // Selects the test against the stored labels instead of the grid.
        list.ScanLabelTable = true;
        auto labels = memoryTable(QStringLiteral("labels"));
        auto data = memoryTable(QStringLiteral("data"));
        // This label lies elsewhere and takes the first place in the label table. The one that the
        // third point collides with is then the last stored, which a scan ending one object early
        // would miss.
        data->AddSymbolPoint(1, clBlack, 8, 80, 10);
        data->AddSymbolPoint(1, clBlack, 8, 20, 20);
        data->AddSymbolPoint(1, clBlack, 8, 20, 20);
        list.AddLayer(labels.get());
        list.AddLayer(data.get());
        list.GetItem(1)->State().SetAutoLabel(true);
        list.GetItem(1)->AutoLabelParams.OnGetLabelText = [](int, QString& t, int id) {
            t = QStringLiteral("N%1").arg(id);
        };
        bool cancel = false;
        list.GenerateAutoLabels(cancel);
        QCOMPARE(labelsOf(*labels),
                 QStringList({"N1 80.000000 10.000000 0.000", "N2 20.000000 20.000000 0.000"}));
    }

    // The zoom band's widths are written in full and read back unchanged.
    void layerDataKeepsWidths_data() {
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::newRow("small") << 0.0001234 << 0.5;
        QTest::newRow("large") << 1234567.25 << 98765432.125;
        // These values have no finite decimal form, so a text with only a few digits would read
        // back as a different number.
        QTest::newRow("thirds") << 1.0 / 3 << 2.0 / 3;
    }
    void layerDataKeepsWidths() {
        QFETCH(double, min);
        QFETCH(double, max);
        FakeViewport vp;
        TLayerList list(&vp);
        auto a = memoryTable(QStringLiteral("cgfA"));
        list.Tables = [&] { return QList<TGraphicTable*>{a.get()}; };
        list.AddLayer(a.get());
        TLayerState& s = list.GetItem(0)->State();
        s.SetZoomLimited(true);
        // The widths are plain fields that the caller sets directly, next to the flag that
        // switches the zoom band on.
        s.MinViewWidth = min;
        s.MaxViewWidth = max;
        const QString text = list.WriteLayerData();
        TLayerList again(&vp);
        again.Tables = list.Tables;
        list.Clear();
        again.ReadLayerData(text);
        QCOMPARE(again.Count(), 1);
        QCOMPARE(again.GetItem(0)->State().MinViewWidth, min);
        QCOMPARE(again.GetItem(0)->State().MaxViewWidth, max);
    }

    // A layer added is drawn over its table's extents; one deleted has them cleared and drawn.
    void layerRedrawAreas() {
        FakeViewport vp;
        TLayerList list(&vp);
        auto t = memoryTable(QStringLiteral("linhas"));
        ByteStream line = onePart({P(10, 20), P(30, 60)});
        t->AddPolyline(line, CanvasPen{});
        // The expected area is asked from the table rather than written out, because the layer has
        // to pass on whatever the table reports.
        TFloatRect extents;
        t->GetTableExtents(extents);
        int changes = 0;
        list.OnChange = [&](TLayerList*) { ++changes; };
        list.AddLayer(t.get());
        QCOMPARE(changes, 1);
        QVERIFY(list.Delete(0));
        QCOMPARE(changes, 2);
        QCOMPARE(vp.calls, (QStringList{"over", "full"}));
        QCOMPARE(vp.areas, (QList<TFloatRect>{extents, extents}));
        // Guards the comparison above, which two empty rectangles would pass as well.
        QVERIFY(extents.Right > extents.Left && extents.Top > extents.Bottom);
    }

    // Regions and ellipses are labelled level at their centroid.
    void labelsAtCentroids() {
        auto data = memoryTable(QStringLiteral("data"));
        ByteStream square = onePart({P(10, 10), P(40, 10), P(40, 40), P(10, 40)});
        data->AddPolygonPen(square, CanvasPen{}, CanvasBrush{});
        data->AddEllipsePen({60, 90, 80, 70}, CanvasPen{}, CanvasBrush{});
        // The square's centre is (25, 25). The ellipse lies in the box with Left 60, Top 90, Right
        // 80 and Bottom 70, so its centre is (70, 80).
        QCOMPARE(labelsFor(*data, [](int id) { return QStringLiteral("A%1").arg(id); }),
                 QStringList({"A1 25.000000 25.000000 0.000", "A2 70.000000 80.000000 0.000"}));
    }

    // Labels go to the table of the layer LabelLayer names.
    void labelsToTheNamedLayer() {
        FakeViewport vp;
        TLayerList list(&vp);
        auto data = memoryTable(QStringLiteral("data"));
        auto labels = memoryTable(QStringLiteral("labels"));
        data->AddSymbolPoint(1, clBlack, 8, 50, 50);
        list.AddLayer(data.get());
        list.AddLayer(labels.get());
        list.GetItem(0)->State().SetAutoLabel(true);
        list.GetItem(0)->AutoLabelParams.LabelLayer = 1;
        // The index handed to the event is that of the layer being labelled, 0, not that of the
        // layer receiving the labels, hence "L0".
        list.GetItem(0)->AutoLabelParams.OnGetLabelText = [](int l, QString& t, int) {
            t = QStringLiteral("L%1").arg(l);
        };
        bool cancel = false;
        list.GenerateAutoLabels(cancel);
        QCOMPARE(labelsOf(*labels), QStringList{"L0 50.000000 50.000000 0.000"});
        QCOMPARE(data->GetObjectCount(), 1);
    }

    // A bent road's label sits half way along it, inside its second segment, turned with it.
    void labelHalfWayAlongABentRoad() {
        auto data = memoryTable(QStringLiteral("data"));
        // The road is 60 long, so its middle is 30 from the start: 20 along the first segment and
        // 10 up the second, which gives (30, 20) at 90 degrees.
        ByteStream road = onePart({P(10, 10), P(30, 10), P(30, 50)});  // 20 then 40 long
        data->AddPolyline(road, CanvasPen{});
        QCOMPARE(labelsFor(*data, [](int) { return QStringLiteral("R"); }),
                 QStringList{"R 30.000000 20.000000 90.000"});
    }

    // Only an open table's area is redrawn when its layer comes or goes; a closed one's layer
    // comes and goes without a redraw, as a change of the list all the same.
    void closedTableLayerNotRedrawn_data() {
        QTest::addColumn<bool>("open");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("open") << true << QStringList{"over", "full"};
        QTest::newRow("closed") << false << QStringList{};
    }
    void closedTableLayerNotRedrawn() {
        QFETCH(bool, open);
        QFETCH(QStringList, calls);
        FakeViewport vp;
        TLayerList list(&vp);
        auto t = memoryTable(QStringLiteral("linhas"));
        ByteStream line = onePart({P(10, 20), P(30, 60)});
        t->AddPolyline(line, CanvasPen{});
        // Closed only after the line has been added, so the table differs from the open case in
        // nothing else.
        t->setActive(open);
        int changes = 0;
        list.OnChange = [&](TLayerList*) { ++changes; };
        list.AddLayer(t.get());
        QVERIFY(list.Delete(0));
        QCOMPARE(vp.calls, calls);
        // One change for the insertion and one for the deletion, open or closed. Only the redraw
        // depends on the table's state.
        QCOMPARE(changes, 2);
    }

    // While its viewport is being destroyed, emptying the list or deleting a layer asks for no
    // redraw; the list still tells its change.
    void noRedrawForAGoingViewport_data() {
        QTest::addColumn<bool>("destroying");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("viewport alive") << false << QStringList{"full", "view"};
        QTest::newRow("viewport going") << true << QStringList{};
    }
    void noRedrawForAGoingViewport() {
        QFETCH(bool, destroying);
        QFETCH(QStringList, calls);
        // Makes the answer of ViewportDestroying switchable, so that the layers can be added while
        // the viewport is still alive.
        struct GoingViewport : FakeViewport {
            bool going = false;
            bool ViewportDestroying() const override { return going; }
        } vp;
        TLayerList list(&vp);
        auto a = memoryTable(QStringLiteral("a"));
        auto b = memoryTable(QStringLiteral("b"));
        ByteStream line = onePart({P(10, 20), P(30, 60)});
        a->AddPolyline(line, CanvasPen{});
        b->AddPolyline(line, CanvasPen{});
        list.AddLayer(a.get());
        list.AddLayer(b.get());
        int changes = 0;
        list.OnChange = [&](TLayerList*) { ++changes; };
        // Drops the requests made when the layers were added; the rows list only what the deletion
        // and the clearing ask for.
        vp.calls.clear();
        vp.going = destroying;
        // Takes one layer by Delete, which asks for "full", and leaves the other to Clear, which
        // asks for "view". With the viewport going, neither request may be made.
        QVERIFY(list.Delete(0));
        list.Clear();
        QCOMPARE(vp.calls, calls);
        QCOMPARE(changes, 2);
        QCOMPARE(list.Count(), 0);
    }

    // The layers read from LayerData are built at the first count, telling the change once
    // for the whole stack.
    void builtStackTellsOnce() {
        FakeViewport vp;
        TLayerList list(&vp);
        auto a = memoryTable(QStringLiteral("cgfA"));
        auto b = memoryTable(QStringLiteral("cgfB"));
        list.Tables = [&] { return QList<TGraphicTable*>{a.get(), b.get()}; };
        list.ReadLayerData(
            QStringLiteral("( ('cgfA' True True False True False False 0 0) "
                           "('cgfB' True True False True False False 0 0) )"));
        int changes = 0;
        list.OnChange = [&](TLayerList*) { ++changes; };
        // This count builds both layers and tells the change once, not once per layer. The pending
        // names are used up by it, so the second count finds nothing to build and stays silent.
        QCOMPARE(list.Count(), 2);
        QCOMPARE(changes, 1);
        QVERIFY(list.PendingLayers().isEmpty());
        QCOMPARE(list.Count(), 2);
        QCOMPARE(changes, 1);
    }

    // An index is a layer's from 0 to Count - 1; either side of that there is none.
    void indexesPastEitherEnd_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("layer");
        QTest::newRow("-1") << -1 << false;
        QTest::newRow("0") << 0 << true;
        QTest::newRow("last") << 2 << true;
        QTest::newRow("count") << 3 << false;
    }
    void indexesPastEitherEnd() {
        QFETCH(int, index);
        QFETCH(bool, layer);
        FakeViewport vp;
        TLayerList list(&vp);
        auto a = memoryTable(QStringLiteral("a"));
        auto b = memoryTable(QStringLiteral("b"));
        auto c = memoryTable(QStringLiteral("c"));
        for (TCGFTable* t : {a.get(), b.get(), c.get()})
            list.AddLayer(t);
        // The lookup comes before the deletion, which shortens the list. With three layers, 2 is
        // the last valid index and 3 the first past it.
        QCOMPARE(list.GetItem(index) != nullptr, layer);
        QCOMPARE(list.Delete(index), layer);
        QCOMPARE(list.Count(), layer ? 2 : 3);
    }

    // A new list counts as not built yet: its first count builds it, telling the change once.
    void newListBuiltAtTheFirstCount() {
        FakeViewport vp;
        TLayerList list(&vp);
        auto a = memoryTable(QStringLiteral("cgfA"));
        list.Tables = [&] { return QList<TGraphicTable*>{a.get()}; };
        int changes = 0;
        list.OnChange = [&](TLayerList*) { ++changes; };
        // There is nothing to build, yet the first count still tells a change. A handler must
        // therefore expect a call from what looks like a plain query.
        QCOMPARE(list.Count(), 0);
        QCOMPARE(changes, 1);
        QCOMPARE(list.Count(), 0);
        QCOMPARE(changes, 1);
    }

    // A layer registers its viewport with its table, open or closed, and its removal
    // unregisters it.
    void layerRegistersItsViewport_data() {
        QTest::addColumn<bool>("open");
        QTest::newRow("open") << true;
        QTest::newRow("closed") << false;
    }
    void layerRegistersItsViewport() {
        QFETCH(bool, open);
        FakeViewport vp;
        TLayerList list(&vp);
        auto t = memoryTable(QStringLiteral("linhas"));
        // Set before the layer is added, so the closed row shows that registering does not wait
        // for the table to open.
        t->setActive(open);
        QCOMPARE(t->ViewportCount(), 0);
        list.AddLayer(t.get());
        QCOMPARE(t->ViewportCount(), 1);
        QVERIFY(list.Delete(0));
        QCOMPARE(t->ViewportCount(), 0);
    }

    // A state given to a new layer is copied into it before the layer reports its state
    // changes: only the changes made afterwards are reported.
    void insertedStateNotReported() {
        FakeViewport vp;
        TLayerList list(&vp);
        auto t = memoryTable(QStringLiteral("linhas"));
        QList<TLayerListItem*> reported;
        list.OnLayerStateChange = [&](TLayerList* sender, TLayerListItem* item) {
            QCOMPARE(sender, &list);
            reported << item;
        };
        TLayerState given;
        given.SetEditable(true);
        // The given state carries E, which the new layer must have at once, and yet no report may
        // have arrived by the checks below.
        list.InsertLayer(t.get(), 0, &given);
        QVERIFY(list.GetItem(0)->State().Editable());
        QVERIFY(reported.isEmpty());
        list.GetItem(0)->State().SetQueryable(false);
        // Exactly one report, from the SetQueryable call just made, and it names the layer whose
        // state changed.
        QCOMPARE(reported, QList<TLayerListItem*>{list.GetItem(0)});
    }

    // After each object the label run lets the application's events through, so that a
    // handler can cancel it; a given pump runs instead, once per object, and stops the run
    // when it answers false.
    void labelRunLetsEventsThrough_data() {
        QTest::addColumn<int>("pumpStopsAt");  // 0 no pump; n the pump's n-th call answers false
        QTest::addColumn<int>("labelled");
        QTest::addColumn<int>("pumped");
        QTest::newRow("no pump, a queued cancel") << 0 << 1 << 0;
        // The pump would answer false only at its ninth call, and there are five objects, so all
        // of them are labelled. In the next row the second call answers false, after the second
        // label has been stored.
        QTest::newRow("pump going on") << 9 << 5 << 5;
        QTest::newRow("pump stops at the second") << 2 << 2 << 2;
    }
    void labelRunLetsEventsThrough() {
        QFETCH(int, pumpStopsAt);
        QFETCH(int, labelled);
        QFETCH(int, pumped);
        FakeViewport vp;
        TLayerList list(&vp);
        auto labels = memoryTable(QStringLiteral("labels"));
        auto data = memoryTable(QStringLiteral("data"));
        for (int i = 0; i < 5; ++i)
            data->AddSymbolPoint(1, clBlack, 8, 10 + 15 * i, 50);
        list.AddLayer(labels.get());
        list.AddLayer(data.get());
        list.GetItem(1)->State().SetAutoLabel(true);
        list.GetItem(1)->AutoLabelParams.OnGetLabelText = [](int, QString& t, int) {
            t = QStringLiteral("P");
        };
        bool cancel = false;
        int calls = 0;
        // Left empty for the first row, which tells the run to process the application's events
        // itself.
        std::function<bool()> pump;
        if (pumpStopsAt > 0)
            pump = [&] { return ++calls < pumpStopsAt; };
        else
            QTimer::singleShot(0, [&] { cancel = true; });
        // In the row without a pump the queued timer fires while events are let through after the
        // first object. It sets cancel, and the run ends with one label.
        list.GenerateAutoLabels(cancel, pump);
        QCOMPARE(labels->GetObjectCount(), labelled);
        QCOMPARE(calls, pumped);
        // A pump that answers false also leaves cancel set, so the caller can tell a stopped run
        // from a complete one in either way. Five labels mean that the run was complete.
        QCOMPARE(cancel, labelled < 5);
    }

    // A table that goes away leaves every viewport's list it was a layer of.
    void goneTableLeavesEveryList() {
        FakeViewport one, two;
        TLayerList first(&one), second(&two);
        // Each viewport needs its own list here. The table's departure reaches a list only through
        // the viewport it was registered with.
        one.list = &first;
        two.list = &second;
        auto kept = memoryTable(QStringLiteral("kept"));
        auto gone = memoryTable(QStringLiteral("gone"));
        for (TLayerList* list : {&first, &second}) {
            list->AddLayer(gone.get());
            list->AddLayer(kept.get());
        }
        gone.reset();
        for (TLayerList* list : {&first, &second}) {
            // The destroyed table was on top in both lists, so the remaining layer moves from
            // index 1 to 0.
            QCOMPARE(list->Count(), 1);
            QCOMPARE(list->GetItem(0)->GraphicTable(), static_cast<TGraphicTable*>(kept.get()));
        }
    }

    // A label takes the layer's brush whole, its style too, and the size of its font.
    void labelTakesTheBrushAndSize_data() {
        QTest::addColumn<int>("brushStyle");
        QTest::addColumn<int>("fontHeight");  // pixels at 96 dpi, negative: character height
        QTest::addColumn<QString>("stored");  // brush colour, brush style, font size
        // A height of 16 pixels at 96 dpi is 16 * 72 / 96 = 12 points. The next row's 11 pixels
        // give 8.25, stored as 8.
        QTest::newRow("clear brush, 12 points") << int(bsClear) << -16 << "65280 1 12";
        QTest::newRow("solid brush, 8 points") << int(bsSolid) << -11 << "65280 0 8";
    }
    void labelTakesTheBrushAndSize() {
        QFETCH(int, brushStyle);
        QFETCH(int, fontHeight);
        QFETCH(QString, stored);
        FakeViewport vp;
        TLayerList list(&vp);
        auto labels = memoryTable(QStringLiteral("labels"));
        auto data = memoryTable(QStringLiteral("data"));
        data->AddSymbolPoint(1, clBlack, 8, 50, 50);
        list.AddLayer(labels.get());
        list.AddLayer(data.get());
        TAutoLabelParams& p = list.GetItem(1)->AutoLabelParams;
        list.GetItem(1)->State().SetAutoLabel(true);
        p.OnGetLabelText = [](int, QString& t, int) { t = "P"; };
        p.Brush = CanvasBrush{0x00FF00, TBrushStyle(brushStyle)};
        p.Font.Height = fontHeight;
        bool cancel = false;
        list.GenerateAutoLabels(cancel);
        std::unique_ptr<TSpatialObjE2> obj;
        labels->SetCurrentId(1);
        labels->NextObject(obj);
        auto* l = dynamic_cast<TPointD2_CGF_Label*>(obj.get());
        QVERIFY(l);
        QCOMPARE(
            QStringLiteral("%1 %2 %3").arg(l->Brush.Color).arg(l->Brush.Style).arg(l->FontSize),
            stored);
    }

    // Labels of two layers going to one label table keep clear of each other as well.
    void labelsOfTwoLayersMeet_data() {
        QTest::addColumn<bool>("allowOverlap");
        QTest::addColumn<QStringList>("labelled");
        QTest::newRow("overlap refused") << false << QStringList{"A"};
        QTest::newRow("overlap allowed") << true << QStringList{"A", "B"};
    }
    void labelsOfTwoLayersMeet() {
        QFETCH(bool, allowOverlap);
        QFETCH(QStringList, labelled);
        FakeViewport vp;
        TLayerList list(&vp);
        auto labels = memoryTable(QStringLiteral("labels"));
        auto first = memoryTable(QStringLiteral("first"));
        auto second = memoryTable(QStringLiteral("second"));
        first->AddSymbolPoint(1, clBlack, 8, 50, 50);
        // The same point as in the first table, so the two labels would cover each other. The
        // overlap test has to span both layers and not start afresh with each one.
        second->AddSymbolPoint(1, clBlack, 8, 50, 50);
        list.AddLayer(labels.get());
        list.AddLayer(first.get());
        list.AddLayer(second.get());
        for (int i : {1, 2}) {
            list.GetItem(i)->State().SetAutoLabel(true);
            TAutoLabelParams& p = list.GetItem(i)->AutoLabelParams;
            p.AllowOverlap = allowOverlap;
            // The handler is the same for both layers and tells them apart by the index it
            // receives: layer 1 gives "A", layer 2 gives "B". A is placed first, so B is the one
            // dropped.
            p.OnGetLabelText = [](int layer, QString& t, int) {
                t = layer == 1 ? QStringLiteral("A") : QStringLiteral("B");
            };
        }
        bool cancel = false;
        list.GenerateAutoLabels(cancel);
        QStringList texts;
        // Keeps the part before the first space, which is the label's text, and drops position and
        // angle.
        for (const QString& l : labelsOf(*labels))
            texts << l.section(u' ', 0, 0);
        QCOMPARE(texts, labelled);
    }

    // The refusals name the labelled layer's own index when its event is missing, and the
    // index LabelLayer gives when that layer's table is no CGF table.
    void labelRefusalsNameTheirLayer_data() {
        QTest::addColumn<bool>("event");
        QTest::addColumn<int>("labelLayer");
        QTest::addColumn<QString>("message");
        // The layer without an event is at index 2 while its LabelLayer is 0, so a message naming
        // the wrong one of the two would be noticed.
        QTest::newRow("no event") << false << 0 << "No label event assigned for layer 2";
        QTest::newRow("not a CGF table")
            << true << 1 << "Graphic table for layer 1 must be a CGF table";
    }
    void labelRefusalsNameTheirLayer() {
        QFETCH(bool, event);
        QFETCH(int, labelLayer);
        QFETCH(QString, message);
        FakeViewport vp;
        TLayerList list(&vp);
        auto labels = memoryTable(QStringLiteral("labels"));
        auto data = memoryTable(QStringLiteral("data"));
        ShowQueryTable other;
        labels->AddSymbolPoint(1, clBlack, 8, 1, 1);
        list.AddLayer(labels.get());
        list.AddLayer(&other);
        list.AddLayer(data.get());
        list.GetItem(2)->State().SetAutoLabel(true);
        TAutoLabelParams& p = list.GetItem(2)->AutoLabelParams;
        p.LabelLayer = labelLayer;
        if (event)
            p.OnGetLabelText = [](int, QString&, int) {};
        bool cancel = false;
        // Stays empty if nothing is raised, and the comparison with the message then fails.
        QString raised;
        try {
            list.GenerateAutoLabels(cancel);
        } catch (const std::exception& e) {
            raised = QString::fromUtf8(e.what());
        }
        QCOMPARE(raised, message);
        QCOMPARE(labels->GetObjectCount(), 1);
    }

    // Reading LayerData again replaces the names read before.
    void layerDataReadAgainReplaces() {
        WindowReadingA w;
        // The first text was never built, so its name is still waiting at this point. The new text
        // takes its place rather than adding to it, and cgfA does not appear in the stack.
        w.list.ReadLayerData(QStringLiteral("( ('cgfB' True True False True False False 0 0) )"));
        QCOMPARE(w.list.PendingLayers(), QStringList{"cgfB"});
        QCOMPARE(w.list.Count(), 1);
        QCOMPARE(w.list.GetItem(0)->GraphicTable(), static_cast<TGraphicTable*>(w.b.get()));
    }

    // A state given to a new layer is copied as it is: flags its table could not take stay.
    void givenStateCopiedAsItIs() {
        FakeViewport vp;
        TLayerList list(&vp);
        // A table without any capability, so each flag that the layer has afterwards can only come
        // from the copied state.
        MaskTable bare(0);
        TLayerState given;
        given.SetEditable(true);
        given.SetQueryable(true);
        given.SetCustomDraw(true);
        given.SetZoomLimited(true);
        given.SetAutoLabel(true);
        given.MinViewWidth = 2;
        given.MaxViewWidth = 9;
        list.InsertLayer(&bare, 0, &given);
        const TLayerState& s = list.GetItem(0)->State();
        QCOMPARE(flags(s), QStringLiteral("VSEQC"));
        QVERIFY(s.ZoomLimited());
        QVERIFY(s.AutoLabel());
        QCOMPARE(s.MinViewWidth, 2.0);
        QCOMPARE(s.MaxViewWidth, 9.0);
        // Its own setters still ask the table.
        list.GetItem(0)->State().SetEditable(true);
        // s refers to the layer's own state, so it shows the effect of the call. Setting E to true
        // turned it off: the setter stores what the table allows, not what the flag was before.
        QVERIFY(!s.Editable());
        list.Clear();
    }

    // An explicit insertion counts as built: names read before it are not built afterwards.
    void explicitInsertionCountsAsBuilt() {
        WindowReadingA w;
        QCOMPARE(w.list.InsertLayer(w.b.get(), 0), 0);
        QCOMPARE(w.list.Count(), 1);
        QCOMPARE(w.list.GetItem(0)->GraphicTable(), static_cast<TGraphicTable*>(w.b.get()));
        // The name read earlier is still listed as pending although it will not be built, so a
        // non-empty list of pending names does not mean that layers are still to come.
        QCOMPARE(w.list.PendingLayers(), QStringList{"cgfA"});
    }
    // The stack is stored with the form once it holds one layer.
    void layerDataStoredFromOneLayer_data() {
        QTest::addColumn<int>("layers");
        QTest::addColumn<bool>("stored");
        // An empty stack has nothing to store.
        QTest::newRow("none") << 0 << false;
        QTest::newRow("one") << 1 << true;
        QTest::newRow("two") << 2 << true;
    }
    void layerDataStoredFromOneLayer() {
        QFETCH(int, layers);
        QFETCH(bool, stored);
        FakeViewport vp;
        TLayerList list(&vp);
        auto a = memoryTable(QStringLiteral("a"));
        auto b = memoryTable(QStringLiteral("b"));
        const QList<TCGFTable*> tables{a.get(), b.get()};
        for (int i = 0; i < layers; ++i)
            list.AddLayer(tables[i]);
        QCOMPARE(list.HasLayerData(), stored);
    }
};

// Runs the tests with a QCoreApplication, which provides the event processing the queued cancel
// needs but no fonts or windows. The moc file is included below because the class with Q_OBJECT is
// declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestLayers)
#include "tst_layers.moc"
