/*
 * Exercises the base table classes through a test table and a test viewport that record what
 * reaches them. Texts, figures, points and ellipses are followed from the adding call down to the
 * header and bytes given to CreateObject. Reading, rewriting and copying go through NextObject,
 * which serves stored objects and moves the current id on. Repaint requests are followed outwards,
 * from the table to its viewports, as lines in a log. Other tests cover the record check, the
 * defaults of the bare base classes, and what happens on activation, assignment and destruction.
 */
#include <QtTest>
#include <map>

#include "carto/core/ByteStream.h"
#include "carto/core/Errors.h"
#include "carto/core/GraphicTable.h"
#include "carto/core/Point.h"
#include "carto/core/PolyLineSet.h"
#include "carto/core/VertexStream.h"
#include "tests/carto/support/RecordingCanvas.h"
#include "tests/carto/support/TestValues.h"

using namespace kdv::carto;
using namespace kdv::carto::test;

// The macro specialises a Qt template, so it has to stay at global scope, outside the unnamed
// namespace below.
Q_DECLARE_METATYPE(TFloatRect)
Q_DECLARE_METATYPE(TFloatPoint)

namespace {

const QString kNotImplemented = QStringLiteral("Method not implemented");

// A table that records what reaches CreateObject and serves objects by id to NextObject.
class TableDouble : public TGraphicTable {
public:
    struct Created {
        TSpatialObjInfo info;
        QByteArray data;
    };
    QList<Created> created;
    // Keyed by object id. Gaps are allowed, and readAndAppendThroughNextObject leaves id 2 out to
    // test one.
    std::map<int, std::unique_ptr<TSpatialObjE2>> objects;
    // Clones owned by this table, so they stay valid whatever the caller does with its object
    // after AddSpatialObject.
    std::vector<std::unique_ptr<TSpatialObjE2>> added;
    int modifiedId = 0;
    std::unique_ptr<TSpatialObjE2> modified;
    // Stays at its default unless a test sets it; repaintRequests needs real extents here to see
    // what activation asks to have redrawn.
    TFloatRect tableExtents;
    QList<QList<double>> moves;
    int selectionCleared = 0;

    using TGraphicTable::CurrentId;

    // As a concrete table does: deactivate while its own state still answers.
    ~TableDouble() override {
        // Has to come before Deactivate: an ordinary deactivation asks the viewports for a
        // repaint, and destructionTellsViewportsOnly expects none from a table being destroyed.
        // Leaving the whole step to a base destructor would be too late, since the overrides of
        // this class are no longer called from there.
        setDestroying();
        if (Active())
            Deactivate();
    }

    int CreateObject(TSpatialObjInfo info, ByteStream& stream) override {
        created.push_back({info, stream.data()});
        // Ids count from 1, so the first object added gets 1 and the second 2, the values addText
        // and addEllipses expect back.
        return int(created.size());
    }
    // As the file table does: the object at the current id, then on to the next id there is.
    void NextObject(std::unique_ptr<TSpatialObjE2>& obj) override {
        // Cleared first, so that an id without an object gives the caller null and not whatever
        // the pointer held before.
        obj.reset();
        const auto it = objects.find(CurrentId());
        if (it != objects.end())
            obj = it->second->Clone();
        // The id moves on even when nothing was found. With objects 1 and 3, a call at 1 returns
        // object 1 and moves to 3, a call at 2 returns null and moves to 3, and a call at 3
        // returns object 3 and moves to 4, where the next call finds nothing.
        const auto next = objects.upper_bound(CurrentId());
        SetCurrentId(next == objects.end() ? CurrentId() + 1 : next->first);
    }
    int AddSpatialObject(TSpatialObjE2& obj) override {
        added.push_back(obj.Clone());
        // Starting at 101 keeps these ids apart from a plain count: after two objects AppendFrom
        // must return 102, which cannot be confused with the number 2.
        return 100 + int(added.size());
    }
    void ModifySpatialObject(TSpatialObjE2& obj) override {
        // Takes the id that is current at the moment of the call, which shows whether
        // WriteVertices went back to the object it had read after NextObject moved on.
        modifiedId = CurrentId();
        modified = obj.Clone();
    }
    void GetTableExtents(TFloatRect& e) override { e = tableExtents; }
    // The same rectangle for any id. Its centre, (3, 4), is what the numbers in preDrawAndMoveTo
    // are worked out from.
    void GetObjectExtents(int, TFloatRect& e) override { e = {2, 6, 4, 2}; }
    bool MoveObject(int id, double dx, double dy) override {
        moves.push_back({double(id), dx, dy});
        return true;
    }
    void ClearSelection() override { ++selectionCleared; }
};

// A viewport 200 pixels wide showing 100 map units: half a unit per pixel.
class FakeViewport : public QObject, public ViewportSink {
public:
    // calls is a reference, bound to the shared log when one is given and to the viewport's own
    // list otherwise. A shared log therefore has to outlive the viewport.
    explicit FakeViewport(QStringList* log = nullptr) : calls(log ? *log : own) {}
    QStringList own;
    QStringList& calls;
    // Serves as a flag: RemoveTable checks that it is set but unregisters from the table it is
    // passed.
    TGraphicTable* leaveOnRemove = nullptr;

    // The sink and the QObject are one object, so deleting the viewport ends both together.
    QObject* viewportObject() override { return this; }
    double ViewWidth() const override { return 100; }
    int Width() const override { return 200; }
    void InvalidateWorldRect(TGraphicTable*, const TFloatRect& r, bool full) override {
        calls << QStringLiteral("invalidate %1 %2 %3 %4 %5")
                     .arg(r.Left)
                     .arg(r.Top)
                     .arg(r.Right)
                     .arg(r.Bottom)
                     .arg(full ? "full" : "over");
    }
    void SelectionChanged(TGraphicTable*, const TFloatRect& r) override {
        calls << QStringLiteral("selection %1 %2 %3 %4")
                     .arg(r.Left)
                     .arg(r.Top)
                     .arg(r.Right)
                     .arg(r.Bottom);
    }
    void RemoveTable(TGraphicTable* table) override {
        calls << QStringLiteral("remove table");
        // Unregisters while the table is still telling its viewports that it goes, so the table
        // has to cope with its list changing during that call.
        if (leaveOnRemove)
            table->RemoveViewport(this);
    }
};

// Builds the vertex data by hand: a part count of 1, the number of points, then X and Y of each
// point as doubles. Two points take 4 + 4 + 2 * 16 = 40 bytes. Without the part count the result
// can be joined on to a count written separately, as the row "second ring missing" does.
QByteArray vertices(std::initializer_list<TFloatPoint> points, bool withPartCount = true) {
    ByteStream s;
    if (withPartCount)
        s.writeI32(1);
    s.writeI32(int(points.size()));
    for (const TFloatPoint& p : points) {
        s.writeF64(p.X);
        s.writeF64(p.Y);
    }
    return s.data();
}

// Returns the text of the error raised, or an empty string when the record passes, so accepted and
// refused records can share one table of test data.
QString check(int type, const QByteArray& bytes, int subType = 0) {
    return errorText([&] {
        ByteStream s(bytes);
        CheckGraphicObject(type, s, subType);
    });
}

}  // namespace

class TestCgfTables : public QObject {
    Q_OBJECT
private slots:
    void addText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("angle");
        QTest::addColumn<QString>("storedText");
        QTest::addColumn<float>("storedAngle");
        QTest::addColumn<int>("fixedSize");
        QTest::addColumn<TFloatRect>("extents");
        // The anchor (10, 20) is the lower left corner, so a text 4 wide and 2 high reaches right
        // to 14 and up to 22. An empty text is stored as one space.
        QTest::newRow("empty text")
            << QString() << 4.0 << 2.0 << 0.0 << " " << 0.0f << 0 << TFloatRect{10, 22, 14, 20};
        QTest::newRow("negative sizes")
            << "Rua" << -4.0 << -2.0 << 0.0 << "Rua" << 0.0f << 0 << TFloatRect{10, 22, 14, 20};
        // Turned by -90 degrees about the anchor, the width of 4 runs down from 20 to 16 and the
        // height of 2 runs right from 10 to 12. The angle is stored as -90 + 360 = 270.
        QTest::newRow("angle -90")
            << "Rua" << 4.0 << 2.0 << -90.0 << "Rua" << 270.0f << 0 << TFloatRect{10, 20, 12, 16};
        QTest::newRow("angle 720")
            << "Rua" << 4.0 << 2.0 << 720.0 << "Rua" << 0.0f << 0 << TFloatRect{10, 22, 14, 20};
        // With neither width nor height the extents shrink to the anchor point and the font's size
        // is stored in their place: 12 pixels at 96 to the inch are 12 * 72 / 96 = 9 points.
        QTest::newRow("fixed size")
            << "Rua" << 0.0 << 0.0 << 30.0 << "Rua" << 30.0f << 9 << TFloatRect{10, 20, 10, 20};
        // Text beyond 254 characters is cut off without an error.
        QTest::newRow("long text") << QString(300, 'x') << 4.0 << 2.0 << 0.0 << QString(254, 'x')
                                   << 0.0f << 0 << TFloatRect{10, 22, 14, 20};
    }
    void addText() {
        QFETCH(QString, text);
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(double, angle);
        TableDouble t;
        CanvasFont font;
        font.Name = QStringLiteral("Tahoma");
        font.Height = -12;  // 9 points on the screen
        font.Style = fsBold;
        font.Color = 0x123456;
        QCOMPARE(t.AddText(text, font, 0x00FF00, 10, 20, width, height, angle), 1);
        QCOMPARE(t.created.size(), 1);
        const auto& [info, data] = t.created[0];
        const TTextRec r = TTextRec::decode(data);
        QTEST(r.Text, "storedText");
        QTEST(r.Angle, "storedAngle");
        QTEST(int(r.FixedSize), "fixedSize");
        QCOMPARE(r.Width, std::abs(width));
        QCOMPARE(r.Height, std::abs(height));
        QCOMPARE(r.FontName, QStringLiteral("Tahoma"));
        QCOMPARE(r.FontStyle, std::uint8_t(fsBold));
        QCOMPARE(info.ObjectType, std::uint8_t(2));
        QCOMPARE(info.SubType, std::int16_t(0));
        // A text has no pen or brush of its own: the font colour is stored as the pen colour and
        // the background as the brush colour.
        QCOMPARE(info.Style, (TObjStyle{0x123456, pmCopy, 1, psSolid, 0x00FF00, bsSolid}));
        QFETCH(TFloatRect, extents);
        const TFloatRect& e = info.Extents;
        // Compared with a tolerance, because turning the box goes through sines and cosines, which
        // can leave tiny remainders where a whole number is expected.
        for (const auto& [got, want] : {std::pair{e.Left, extents.Left},
                                        {e.Top, extents.Top},
                                        {e.Right, extents.Right},
                                        {e.Bottom, extents.Bottom}})
            QVERIFY2(std::abs(got - want) < 1e-9, qPrintable(QString::number(got)));
    }

    // The font's size is kept only for a text given neither width nor height.
    void addTextFixedSize_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<int>("fixedSize");
        QTest::newRow("neither") << 0.0 << 0.0 << 9;
        QTest::newRow("width only") << 4.0 << 0.0 << 0;
        QTest::newRow("height only") << 0.0 << 2.0 << 0;
        QTest::newRow("both") << 4.0 << 2.0 << 0;
    }
    void addTextFixedSize() {
        QFETCH(double, width);
        QFETCH(double, height);
        TableDouble t;
        CanvasFont font;
        font.Height = -12;  // 9 points on the screen
        t.AddText(QStringLiteral("Rua"), font, 0x00FF00, 10, 20, width, height, 0);
        QCOMPARE(t.created.size(), 1);
        QTEST(int(TTextRec::decode(t.created[0].data).FixedSize), "fixedSize");
    }

    void addTextBackground_data() {
        QTest::addColumn<TColor>("background");
        QTest::addColumn<TColor>("brushColor");
        QTest::addColumn<int>("brushStyle");
        QTest::newRow("plain colour") << TColor(0x0080FF) << TColor(0x0080FF) << int(bsSolid);
        QTest::newRow("white, the last plain colour")
            << TColor(0xFFFFFF) << TColor(0xFFFFFF) << int(bsSolid);
        // Above 0xFFFFFF the low 24 bits are still stored, here 0, but the brush becomes clear, so
        // the text gets no background.
        QTest::newRow("one above white") << TColor(0x01000000) << TColor(0) << int(bsClear);
        QTest::newRow("colour none") << clNone << TColor(0xFFFFFF) << int(bsClear);
        QTest::newRow("palette colour") << TColor(0x02FF8000) << TColor(0xFF8000) << int(bsClear);
        // The exception among the large values: with its top bit set, the colour keeps its low 24
        // bits and stays solid.
        QTest::newRow("system colour") << TColor(0x80000005) << TColor(0x000005) << int(bsSolid);
    }
    void addTextBackground() {
        QFETCH(TColor, background);
        TableDouble t;
        t.AddText(QStringLiteral("a"), CanvasFont(), background, 0, 0, 1, 1, 0);
        QTEST(t.created[0].info.Style.BrushColor, "brushColor");
        QTEST(int(t.created[0].info.Style.BrushStyle), "brushStyle");
    }

    void addTextRec() {
        TableDouble t;
        const TObjStyle style{0x11, pmXor, 3, psDot, 0x22, bsCross};
        // One full turn at most is added or taken away: -90 becomes 270 and 370 becomes 10, but
        // -450 ends at -90 and not at 270. AddText differs, since it brings 720 down to 0.
        for (const auto& [angle, stored] :
             {std::pair{-90.0f, 270.0f}, {370.0f, 10.0f}, {-450.0f, -90.0f}}) {
            TTextRec r;
            r.Width = -4;
            r.Height = 2;
            r.Angle = angle;
            t.AddTextRec(r, style);
            const TTextRec back = TTextRec::decode(t.created.last().data);
            QCOMPARE(back.Text, QStringLiteral(" "));
            QCOMPARE(back.Width, 4.0);
            QVERIFY(qFuzzyCompare(back.Angle, stored));
            QCOMPARE(t.created.last().info.Style, style);
            QCOMPARE(t.created.last().info.ObjectType, std::uint8_t(otText));
        }
    }

    void addLinesAndAreas() {
        TableDouble t;
        // CanvasPen lists colour, width, style and mode, while TObjStyle lists colour, mode, width
        // and style, so the values change places in the styles expected below.
        const CanvasPen pen{0x0000FF, 3, psDash, pmXor};
        const CanvasBrush brush{0x00FF00, bsCross};
        ByteStream line(vertices({P(0, 0), P(4, 2)}));
        t.AddPolyline(line, pen);
        ByteStream square(vertices({P(0, 0), P(4, 0), P(4, 4), P(0, 4)}));
        t.AddPolygonPen(square, pen, brush);
        const TObjStyle style{1, pmCopy, 2, psSolid, 3, bsSolid};
        // The stream already used by AddPolygonPen is passed again, so adding must not depend on
        // the position an earlier call left it at.
        t.AddPolygon(style, square);
        QCOMPARE(t.created.size(), 3);

        const auto& l = t.created[0].info;
        QCOMPARE(l.ObjectType, std::uint8_t(otPolyLineSet));
        QCOMPARE(l.SubType, std::int16_t(0));
        // A line is given no brush, so colour 0 and a clear brush are stored for it.
        QCOMPARE(l.Style, (TObjStyle{0x0000FF, pmXor, 3, psDash, 0, bsClear}));
        QCOMPARE(l.Extents, (TFloatRect{0, 2, 4, 0}));
        QCOMPARE(l.Centroid, P(2, 1));
        QCOMPARE(t.created[0].data, line.data());

        QCOMPARE(t.created[1].info.ObjectType, std::uint8_t(otRegionSet));
        QCOMPARE(t.created[1].info.Style,
                 (TObjStyle{0x0000FF, pmXor, 3, psDash, 0x00FF00, bsCross}));
        QCOMPARE(t.created[1].info.Extents, (TFloatRect{0, 4, 4, 0}));
        QCOMPARE(t.created[1].info.Centroid, P(2, 2));
        QCOMPARE(t.created[2].info.Style, style);
        QCOMPARE(t.created[2].data, square.data());
    }

    // A figure clicked twice on one spot is refused with the check's own text, not with an
    // error of working out its placement.
    void addRefusedFigures() {
        TableDouble t;
        const auto A = P(2, 2), B = P(5, 3);
        // Both points coincide, so the line has no length. The check has to come before the
        // placement is worked out, and the empty list at the end shows that CreateObject was not
        // reached.
        ByteStream line(vertices({A, A}));
        QCOMPARE(
            errorText([&] { t.AddPolyline(line, CanvasPen{}); }),
            QStringLiteral(
                "Error while checking polyline object - Must have at least 2 unique vertices"));
        ByteStream area(vertices({A, A, B}));
        QCOMPARE(errorText([&] { t.AddPolygon(TObjStyle{}, area); }),
                 QStringLiteral(
                     "Error while checking polygon object - Must have at least 3 unique vertices"));
        QVERIFY(t.created.isEmpty());
    }

    void addPoints() {
        TableDouble t;
        const TObjStyle style{5, pmCopy, 1, psSolid, 6, bsSolid};
        // The symbol packs two numbers: the low half, 0x0007, is the symbol's number and the high
        // half, 0x000C, its size 12. AddSymbolPoint takes them apart, as 7 and 12, and must store
        // the same four bytes, low byte first.
        t.AddPoint(style, 3, -4, 0x000C0007);
        t.AddSymbolPoint(7, 0x00FF00, 12, 3, -4);
        for (const auto& c : t.created) {
            QCOMPARE(c.info.ObjectType, std::uint8_t(otPoint));
            QCOMPARE(c.info.SubType, std::int16_t(0));
            QCOMPARE(c.info.Centroid, P(3, -4));
            QCOMPARE(c.info.Extents, (TFloatRect{3, -4, 3, -4}));
            QCOMPARE(c.data.toHex(), QByteArray("07000c00"));  // number 7, size 12
        }
        QCOMPARE(t.created[0].info.Style, style);
        // The symbol's colour is stored as the brush colour, with a plain black pen beside it.
        QCOMPARE(t.created[1].info.Style, (TObjStyle{0, pmCopy, 1, psSolid, 0x00FF00, bsSolid}));
    }

    void addEllipses() {
        TableDouble t;
        const TObjStyle style{1, pmCopy, 1, psSolid, 2, bsSolid};
        QCOMPARE(t.AddEllipse({6, 1, 2, 5}, style), 1);  // corners in any order
        QCOMPARE(
            t.AddEllipsePen({2, 5, 6, 1}, CanvasPen{9, 2, psDot, pmNot}, CanvasBrush{8, bsClear}),
            2);
        for (const auto& c : t.created) {
            QCOMPARE(c.info.ObjectType, std::uint8_t(otEllipse));
            QCOMPARE(c.info.Extents, (TFloatRect{2, 5, 6, 1}));
            QCOMPARE(c.info.Centroid, P(4, 3));
            // Four little-endian doubles, 2, 5, 6 and 1: left, top, right and bottom after the
            // corners were put in order.
            QCOMPARE(c.data.toHex(), QByteArray("0000000000000040"
                                                "0000000000001440"
                                                "0000000000001840"
                                                "000000000000f03f"));
        }
        QCOMPARE(t.created[1].info.Style, (TObjStyle{9, pmNot, 2, psDot, 8, bsClear}));
        // Without width or height nothing is added.
        QCOMPARE(t.AddEllipse({2, 5, 2, 1}, style), -1);
        QCOMPARE(t.AddEllipsePen({2, 5, 6, 5}, CanvasPen(), CanvasBrush()), -1);
        QCOMPARE(t.created.size(), 2);
    }

    void checkGraphicObject_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("subType");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        const QString polygon = QStringLiteral(
            "Error while checking polygon object - Must have at least 3 unique vertices");
        const QString polyline = QStringLiteral(
            "Error while checking polyline object - Must have at least 2 unique vertices");
        const QString shortRecord =
            QStringLiteral("Error while checking graphic object - Extended data record too short");
        const auto A = P(0, 0), B = P(1, 0), C = P(1, 1);
        // Repeated vertices do not count. A, B, C, A has three different ones and passes, while A,
        // A, B, A in the next row has the same length but only two.
        QTest::newRow("ring closed, three unique") << 0 << 0 << vertices({A, B, C, A}) << QString();
        QTest::newRow("ring A A B A") << 0 << 0 << vertices({A, A, B, A}) << polygon;
        QTest::newRow("ring of two") << 0 << 0 << vertices({A, B}) << polygon;
        // The count announces two rings but the bytes of one follow, so the data ends where the
        // second ring's point count should be.
        QTest::newRow("second ring missing")
            << 0 << 0 << QByteArray::fromHex("02000000") + vertices({A, B, C}, false)
            << shortRecord;
        QTest::newRow("vertices cut") << 0 << 0 << vertices({A, B, C}).chopped(1) << shortRecord;
        // Two different vertices are enough for a line, even one that returns to its start.
        QTest::newRow("line A B A") << 1 << 0 << vertices({A, B, A}) << QString();
        QTest::newRow("line A A") << 1 << 0 << vertices({A, A}) << polyline;
        // Subtype 1 needs ten more bytes after the vertices, which the next row supplies as zeros.
        QTest::newRow("line without its outline pen") << 1 << 1 << vertices({A, B}) << shortRecord;
        QTest::newRow("line with its outline pen")
            << 1 << 1 << vertices({A, B}) + QByteArray(10, '\0') << QString();
        QTest::newRow("no count") << 1 << 0 << QByteArray(3, '\0') << shortRecord;
        // A plain text record is accepted on its length of 327 bytes alone, whatever they hold.
        // One byte less fails, and so does subtype 1 at this length, since it needs further data.
        QTest::newRow("text") << 2 << 0 << QByteArray(327, 'a') << QString();
        QTest::newRow("text cut") << 2 << 0 << QByteArray(326, 'a') << shortRecord;
        QTest::newRow("text without effect") << 2 << 1 << QByteArray(327, 'a') << shortRecord;
        QTest::newRow("point") << 3 << 0 << QByteArray(4, '\0') << QString();
        QTest::newRow("point cut") << 3 << 0 << QByteArray(3, '\0') << shortRecord;
        // An ellipse takes four doubles, 32 bytes, so 31 are one too few.
        QTest::newRow("ellipse cut") << 4 << 0 << QByteArray(31, '\0') << shortRecord;
        QTest::newRow("bezier") << 5 << 0 << vertices({A, B, C, A}) << QString();
        // Sixteen bytes are one whole vertex: the count still says four but three follow.
        QTest::newRow("bezier cut") << 5 << 0 << vertices({A, B, C, A}).chopped(16) << shortRecord;
        QTest::newRow("bezier without count")
            << 5 << 0 << QByteArray::fromHex("01000000") << shortRecord;
        QTest::newRow("scalable symbol") << 6 << 0 << QByteArray(26, '\0') << QString();
        QTest::newRow("scalable symbol cut") << 6 << 0 << QByteArray(25, '\0') << shortRecord;
        QByteArray character(46, '\0');
        // The name's length is in the last four of the 46 fixed bytes. With 5 stored there the
        // record must be 46 + 5 = 51 bytes long, so "Arial" passes and "Aria" falls one byte
        // short.
        le::putI32(character, 42, 5);
        QTest::newRow("scalable character") << 6 << 1 << character + "Arial" << QString();
        QTest::newRow("scalable character's name cut")
            << 6 << 1 << character + "Aria" << shortRecord;
        // A type the check does not know is let through, even without any data.
        QTest::newRow("unknown type") << 9 << 0 << QByteArray() << QString();
    }
    void checkGraphicObject() {
        QFETCH(int, type);
        QFETCH(int, subType);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        QCOMPARE(check(type, bytes, subType), error);
    }

    void calcRefusesPointsAndEllipses() {
        for (int type : {3, 4}) {
            // 32 bytes would be enough for a point or an ellipse, so the refusal comes from the
            // type and not from short data.
            ByteStream s(QByteArray(32, '\0'));
            TFloatRect e;
            TFloatPoint c;
            QCOMPARE(
                errorText([&] { CalcExtentsAndCentroid(type, s, e, c); }),
                QStringLiteral("CalcExtentsAndCentroid can't be used with Ellipses or Points"));
        }
    }

    void baseBehaviours() {
        // The bare base classes have two kinds of default: some calls raise "Method not
        // implemented", while others do nothing and return false, 0 or an empty result. Derived
        // tables and their callers may depend on which is which, so both kinds are pinned down
        // here.
        TSpatialObjTable plain;
        QCOMPARE(plain.Description(), QStringLiteral("Spatial object table"));
        QVERIFY(plain.ReadOnly());
        QVERIFY(!plain.Active());
        ByteStream s;
        TFloatRect r;
        std::unique_ptr<TSpatialObjE2> obj;
        QCOMPARE(errorText([&] { plain.NextObject(obj); }), kNotImplemented);
        QCOMPARE(errorText([&] { plain.GetObjectExtents(1, r); }), kNotImplemented);
        TPolyLineSetD2 line;
        QCOMPARE(errorText([&] { plain.ModifySpatialObject(line); }), kNotImplemented);
        QVERIFY(!plain.CreateTable());
        QCOMPARE(plain.CreateObject({}, s), 0);
        QCOMPARE(plain.AddSpatialObject(line), 0);
        QVERIFY(!plain.DeleteObject(1));
        QVERIFY(!plain.ModifyObject(1, {}, &s));
        QCOMPARE(plain.GetLastObjectId(), 0);

        TGraphicTable g;
        QCOMPARE(g.Description(), QStringLiteral("Graphic Table"));
        QVERIFY(g.NotifyOnChange);
        QCOMPARE(g.Capabilities(), 1);
        for (const auto& f : std::initializer_list<std::function<void()>>{
                 [&] { g.SelectWithinObject(line, true); }, [&] { g.QueryRect({}); },
                 [&] { g.QueryFirst(); }, [&] { g.QueryNext(); }})
            QCOMPARE(errorText(f), kNotImplemented);
        bool cancel = false;
        RecordingCanvas canvas;
        // Returns false and draws nothing, as the empty call list of the canvas confirms after
        // DrawSelection has run as well.
        QVERIFY(!g.DrawObjects({}, canvas, cancel, 440, nullptr, nullptr, {}));
        g.DrawSelection({}, canvas, {});
        QVERIFY(canvas.calls.isEmpty());
        QCOMPARE(g.FindObjectAt(1, 1, 1), 0);
        QCOMPARE(g.SelectWithinRect({0, 1, 1, 0}, false), 0);
        g.GetSelectionExtents(r);
        QCOMPARE(r, TFloatRect{});
    }

    void activation() {
        TableDouble t;
        QStringList events;
        t.OnActivate = [&](TSpatialObjTable*) { events << "activate"; };
        t.OnDeactivate = [&](TSpatialObjTable*) { events << "deactivate"; };
        // Set to something other than 1, so that the check below proves activation takes the table
        // back to its first id.
        t.SetCurrentId(7);
        t.setActive(true);
        // Setting the state a table already has must do nothing, so the two pairs of calls leave
        // one event of each kind and one cleared selection.
        t.setActive(true);
        QVERIFY(t.Active());
        QCOMPARE(t.CurrentId(), 1);
        t.setActive(false);
        t.setActive(false);
        QCOMPARE(events, (QStringList{"activate", "deactivate"}));
        QCOMPARE(t.selectionCleared, 1);

        TableDouble source;
        source.setReadOnly(false);
        source.setDescription(QStringLiteral("Estados"));
        source.setDiskLocation(QStringLiteral("/mapas/estados.cgf"));
        source.SetCurrentId(5);
        // Made active again so that Assign has something to close. The target ends inactive and
        // takes over the source's properties and its current id, 5, in place of the 1 that
        // activation set.
        t.setActive(true);
        t.Assign(source);
        QVERIFY(!t.Active());
        QVERIFY(!t.ReadOnly());
        QCOMPARE(t.Description(), QStringLiteral("Estados"));
        QCOMPARE(t.DiskLocation(), QStringLiteral("/mapas/estados.cgf"));
        QCOMPARE(t.CurrentId(), 5);
    }

    void readAndAppendThroughNextObject() {
        TableDouble source;
        auto line = std::make_unique<TPolyLineSetD2>();
        line->AddLine(TPolyLineD2({P(0, 0), P(4, 2)}));
        source.objects[1] = std::move(line);
        source.objects[3] = std::make_unique<TPointD2>(5, 6);

        TSpatialObjInfo info;
        ByteStream data;
        QVERIFY(source.ReadObject(3, info, &data));
        QCOMPARE(info.Centroid, P(5, 6));
        // Id 2 is the gap, so NextObject yields null and the read reports false. The data stream
        // is optional, and null is passed for it here.
        QVERIFY(!source.ReadObject(2, info, nullptr));

        ByteStream v;
        QVERIFY(source.ReadVertices(1, v));
        // A line of two points comes back as three records of 17 bytes each.
        QCOMPARE(v.size(), 3 * 17);
        QVERIFY(!source.ReadVertices(2, v));
        // Rebuilt from the vertex records, then handed to ModifySpatialObject at the same id.
        ByteStream moved;
        const std::vector<TFloatPoint> points{P(1, 1), P(2, 2)};
        writeVertexParts(moved, {std::span<const TFloatPoint>(points)}, vcLineFirst, vcLineLast);
        QVERIFY(source.WriteVertices(1, moved));
        // Reading object 1 moves the current id on to 3, so WriteVertices has to set it back
        // before it hands over the changed object.
        QCOMPARE(source.modifiedId, 1);
        TPointD2 c;
        source.modified->GetCentroid(c);
        // The middle between the new points (1, 1) and (2, 2), which shows that the object was
        // rebuilt from them and not from the old line.
        QCOMPARE(c.Pos(), P(1.5, 1.5));

        TableDouble empty, target;
        empty.SetCurrentId(1);
        // With nothing to copy the result is 0; otherwise it is the id of the last object added,
        // as the 102 below shows.
        QCOMPARE(target.AppendFrom(empty), 0);
        QVERIFY(target.added.empty());
        // The calls above work on the source's current id too, so it is put back to the first
        // object before the copy.
        source.SetCurrentId(1);
        QCOMPARE(target.AppendFrom(source), 102);
        QCOMPARE(target.added.size(), 2);
    }

    void repaintRequests() {
        TableDouble t;
        t.tableExtents = {0, 10, 20, 0};
        QStringList log;  // both viewports tell it, so a call to the freed one shows
        // Created on the heap so that it can be deleted further down while the table still has it
        // registered.
        auto* a = new FakeViewport(&log);
        FakeViewport b(&log);
        t.AddViewport(a);
        t.AddViewport(&b);
        // Adding a viewport twice registers it once, or each request below would be logged three
        // times.
        t.AddViewport(&b);
        QCOMPARE(t.ViewportCount(), 2);

        // Margins are given in pixels and turned into map units by the viewport's scale: 4 pixels
        // at half a unit each are 2 units, so (1, 5, 3, 2) grows to (-1, 7, 5, 0).
        t.RepaintArea({1, 5, 3, 2}, 4, true);
        t.RepaintArea({}, 4, false);  // asks for nothing
        // Unlike RepaintArea, this passes an all-zero rectangle on. Two pixels of margin make it
        // one unit wide on each side of the origin.
        t.RepaintSelection({}, 2);
        QCOMPARE(log, (QStringList{"invalidate -1 7 5 0 full", "invalidate -1 7 5 0 full",
                                   "selection -1 1 1 -1", "selection -1 1 1 -1"}));
        // Without a margin an all-zero area is still a refresh, over a tiny area.
        log.clear();
        t.RepaintSelection({}, 0);
        QCOMPARE(log, (QStringList{"selection -1e-16 1e-16 1e-16 -1e-16",
                                   "selection -1e-16 1e-16 1e-16 -1e-16"}));

        // A viewport freed without telling the table is skipped.
        delete a;
        QCOMPARE(t.ViewportCount(), 1);
        b.calls.clear();
        t.RepaintArea({1, 5, 3, 2}, 0, false);
        QCOMPARE(b.calls, (QStringList{"invalidate 1 5 3 2 over"}));

        // Activation draws the table's extents over; deactivation clears them.
        b.calls.clear();
        t.setActive(true);
        t.setActive(false);
        // The extents (0, 10, 20, 0) grow by 10 units on each side, which is 20 pixels at this
        // scale.
        QCOMPARE(b.calls,
                 (QStringList{"invalidate -10 20 30 -10 over", "invalidate -10 20 30 -10 full"}));
        t.RemoveViewport(&b);
        b.calls.clear();
        t.RepaintArea({1, 5, 3, 2}, 0, false);
        QVERIFY(b.calls.isEmpty());
    }

    void destructionTellsViewportsOnly() {
        // Declared outside the block so that it outlives the table and its log can be read after
        // the destruction.
        FakeViewport v;
        {
            TableDouble t;
            t.tableExtents = {0, 10, 20, 0};
            t.AddViewport(&v);
            v.leaveOnRemove = &t;  // a layer list that unregisters while the table goes
            t.setActive(true);
            // Drops the repaint request that activation has just logged, leaving what the
            // destructor causes.
            v.calls.clear();
        }
        QCOMPARE(v.calls, QStringList{"remove table"});
    }

    void preDrawAndMoveTo() {
        TableDouble t;
        std::unique_ptr<TSpatialObjE2> obj = std::make_unique<TPointD2>(1, 1);
        t.PreDrawObject(4, obj);  // no handler: unchanged
        QCOMPARE(static_cast<TPointD2&>(*obj).Pos(), P(1, 1));
        // The handler gets the pointer itself and may put another object in its place, and
        // PreDrawObject leaves the caller with that new one.
        t.OnPreDrawObject = [](TGraphicTable*, int id, std::unique_ptr<TSpatialObjE2>& o) {
            o = std::make_unique<TPointD2>(id, id);
        };
        t.PreDrawObject(4, obj);
        QCOMPARE(static_cast<TPointD2&>(*obj).Pos(), P(4, 4));

        // The centre of the object's extents (2, 6, 4, 2) goes to the point.
        QVERIFY(t.MoveObjectTo(9, 10, 10));
        // From the centre (3, 4) to (10, 10) is a move of 7 and 6, passed on to MoveObject as
        // distances and not as a position.
        QCOMPARE(t.moves, (QList<QList<double>>{{9, 7, 6}}));
    }
};

// No graphical application is needed, since drawing goes to a recording canvas. The .moc include
// below has to stay because a class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestCgfTables)
#include "tst_cgf_tables.moc"
