/*
 * Checks how a table's graphic file, index and record index are read, changed and refused,
 * comparing stored bytes, scan results and error texts. Small helpers build object descriptions
 * and extended data in stored form; fixtures give expected bytes; FailingFile and UnreadableFile
 * make chosen disk accesses fail. The tests open a MemoryTable, or stores over real files, and
 * work on them through CgfFile. The offsets they expect follow from the layout: an empty table has
 * 603 bytes and an entry 81, followed by its data, so a first object with 40 bytes of data puts
 * the second at 724.
 */
#include <QtTest>
#include <functional>

#include "carto/core/ByteStream.h"
#include "carto/core/CartoIndexBuilder.h"
#include "carto/core/Errors.h"
#include "carto/core/MapSetGenerator.h"
#include "carto/core/SpatialObjTable.h"
#include "tests/carto/support/CgfFixtures.h"
#include "tests/carto/support/TestValues.h"

using namespace kdv::carto;
using namespace kdv::carto::test;

Q_DECLARE_METATYPE(TFloatRect)

namespace {

const QString kInvalid = QStringLiteral("is not a valid CGF file");
const QString kFatal = QStringLiteral("Fatal error writing to graphic file");

// Little-endian, as stored: 922 becomes 9A 03 00 00.
QByteArray i32(std::int32_t v) {
    QByteArray b(4, '\0');
    le::putI32(b, 0, v);
    return b;
}

QByteArray rectBytes(const TFloatRect& r) {
    QByteArray b(32, '\0');
    le::putRect(b, 0, r);
    return b;
}

// A polyline's extended data record.
QByteArray lineData(std::initializer_list<TFloatPoint> points) {
    // One part, its number of points, then X and Y of each point as 8-byte doubles: 4 + 4 + 16 n
    // bytes, so two points take 40 and three take 56.
    QByteArray b = i32(1) + i32(int(points.size()));
    for (const TFloatPoint& p : points) {
        QByteArray v(16, '\0');
        le::putF64(v, 0, p.X);
        le::putF64(v, 8, p.Y);
        b += v;
    }
    return b;
}

// Extents are given as left, top, right, bottom with Y growing upward, so the top is the larger
// number. Extents and centroid are taken as given, not worked out from the data, so a test must
// keep them in step with its points.
TSpatialObjInfo objectInfo(std::uint8_t type, const TFloatRect& extents,
                           const TFloatPoint& centroid, const TObjStyle& style = {}) {
    TSpatialObjInfo i;
    i.ObjectType = type;
    i.Extents = extents;
    i.Centroid = centroid;
    i.Style = style;
    return i;
}

// The extents are the point itself, with neither width nor height. Such an object sits in two
// columns of an index if the point lies on the edge between them.
TSpatialObjInfo pointInfo(double x, double y) {
    return objectInfo(otPoint, {x, y, x, y}, {x, y}, {clBlack, pmCopy, 1, psSolid, 0xFF, bsSolid});
}

// Two 16-bit numbers, 4 bytes in all, which makes a point's record 81 + 4 = 85 bytes long.
QByteArray symbolData(std::int16_t number, std::int16_t size) {
    QByteArray b(4, '\0');
    le::putI16(b, 0, number);
    le::putI16(b, 2, size);
    return b;
}

TSpatialObjInfo withStyleBrush(TSpatialObjInfo i, TColor brush) {
    i.Style.BrushColor = brush;
    return i;
}

// The objects of the three-object fixture, as typed in its comments.
struct FixtureObject {
    TSpatialObjInfo info;
    QByteArray data;
};
// The order gives the ids 1 to 3. The second object is deleted in the fixture; that is not set
// here, so the test marks it itself.
QList<FixtureObject> threeObjects() {
    return {
        {objectInfo(otPolyLineSet, {0, 2, 4, 0}, {2, 1}, {0xFF, pmCopy, 2, psSolid, 0, bsClear}),
         lineData({{0, 0}, {4, 2}})},
        {withStyleBrush(pointInfo(1, 3), 0x00FF00), symbolData(5, 8)},
        {objectInfo(otEllipse, {2, 5, 6, 3}, {4, 4}, {0, pmCopy, 1, psSolid, 0xFFFF00, bsSolid}),
         rectBytes({2, 5, 6, 3})}};
}

// With cells 5 wide, the line's extents reach all four cells and the point at X 5 lies on the edge
// between the columns, in both bottom cells. That makes 4 + 2 = 6 nodes.
QList<FixtureObject> gridObjects() {
    return {
        {objectInfo(otPolyLineSet, {2, 8, 8, 2}, {5, 5}, {0x80, pmCopy, 1, psSolid, 0, bsClear}),
         lineData({{2, 2}, {8, 8}})},
        {withStyleBrush(pointInfo(5, 2), 0xFF), symbolData(1, 6)}};
}

const TFloatRect kGrid{0, 10, 10, 0};

// Nothing is added to the builder, so the cells have no nodes. The table id must be that of the
// graphic file, or the index is not used.
QByteArray emptyIndex(std::uint16_t tableId, const TFloatRect& extents, int columns, int rows) {
    return CartoIndexBuilder(tableId, 1, extents, {columns, rows}).cartoIndex();
}

// Records every warning a file gives.
struct Warnings {
    QStringList texts;
    // The handler keeps a pointer to this object, which must stay where it is for as long as the
    // file may warn.
    void attach(CgfFile& f) {
        f.setWarningHandler([this](const QString& t) { texts << t; });
    }
};

QList<std::int32_t> pointCandidates(const CgfFile& f, TFloatPoint p, double reach) {
    QList<std::int32_t> out;
    // Returning false keeps the visit going, so the list holds all candidates in the order they
    // were met.
    f.visitPointCandidates(p, reach, [&](std::int32_t off, const CgfRecord&) {
        out << off;
        return false;
    });
    return out;
}

// Five points, one alone on each side of a table (left, top, right, bottom) and one inside,
// indexed and not: after the change, the extents in the header and on disk, and the count.
void checkSideTable(const std::function<void(CgfFile&)>& change, const TFloatRect& extents,
                    int count) {
    for (const bool withIndex : {false, true}) {
        // An empty index image gives a table without an index, for which open() must return true
        // as well.
        MemoryTable t(CgfFile::newTableImage(4, {}),
                      withIndex ? emptyIndex(4, kGrid, 2, 2) : QByteArray());
        QVERIFY(t.open());
        // Ids 1 to 5 in this order; the callers pick their object by id. Each side is held by one
        // point, and the next in line differs from it: without the point at X 0, the left side is
        // at 4.
        for (const TFloatPoint& p : {TFloatPoint{0, 5}, {5, 10}, {10, 5}, {4, 0}, {9, 8}})
            t.file.append(pointInfo(p.X, p.Y), symbolData(0, 8));
        QCOMPARE(t.file.header().Extents, (TFloatRect{0, 10, 10, 0}));
        change(t.file);
        QCOMPARE(t.file.header().Extents, extents);
        QCOMPARE(le::getRect(t.cgf.bytes(0, 603), 62), extents);
        QCOMPARE(t.file.header().ObjectCount, count);
    }
}

// A file whose n-th write (counted over every file sharing the counter) stores half its bytes
// and then fails, as a full disk does.
class FailingFile : public QFile {
public:
    // The counter belongs to the caller and must outlive the file. One number counts over all
    // files that share it, so failAt can fall on any of them.
    FailingFile(const QString& name, int* writes, int failAt)
        : QFile(name), m_writes(writes), m_failAt(failAt) {}
    // Where each write began.
    QList<qint64> positions;

protected:
    qint64 writeData(const char* data, qint64 len) override {
        positions << pos();
        // Just the write numbered failAt fails. Later ones go through, so the code under test can
        // write back what was there before, and a repeated append can succeed.
        if (++*m_writes == m_failAt) {
            QFile::writeData(data, len / 2);
            return -1;
        }
        return QFile::writeData(data, len);
    }

private:
    int* m_writes;
    int m_failAt;
};

// A file whose reads starting inside [from, to) fail.
class UnreadableFile : public QFile {
public:
    UnreadableFile(const QString& name, qint64 from, qint64 to)
        : QFile(name), m_from(from), m_to(to) {}

protected:
    qint64 readData(char* data, qint64 len) override {
        // The start of the read decides: one that begins before m_from and runs into the range is
        // let through. With a buffered file, read-ahead could begin elsewhere than the request, so
        // the file is opened unbuffered.
        return pos() >= m_from && pos() < m_to ? -1 : QFile::readData(data, len);
    }

private:
    qint64 m_from, m_to;
};

QByteArray readAll(const QString& path) {
    // Opens the file anew, so it shows what has reached the disk and not what a store holds in
    // memory. A file that cannot be opened gives no bytes.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // A check that fails here returns from this helper, not from the test, which is marked as
    // failed but runs on.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

}  // namespace

class TestCgfFiles : public QObject {
    Q_OBJECT
private slots:
    void emptyTableWithPassword() {
        const QByteArray bytes = hexFixture("empty_password.cgf.hex");
        QCOMPARE(bytes.size(), 603);
        MemoryTable t(bytes);
        t.open(QStringLiteral("Segredo9"));
        const CgfHeader& h = t.file.header();
        QCOMPARE(h.Version, std::int16_t(110));
        QCOMPARE(h.IndexStamp, 1);
        QCOMPARE(h.TableId, std::uint16_t(0x1234));
        QCOMPARE(h.password(), QStringLiteral("Segredo9"));
        // 0 means that the table has no record; a first one would lie at 603, right behind the
        // header.
        QCOMPARE(h.FirstRecordOffset, 0);
        QCOMPARE(scanOffsets(t.file, {}), QList<std::int32_t>());
        // The password is compared with its case.
        for (const QString& wrong : {QStringLiteral("segredo9"), QString()})
            QCOMPARE(errorText([&] { MemoryTable(bytes).open(wrong); }),
                     QStringLiteral("Unable to open graphic table, invalid password"));
        QCOMPARE(CgfFile::newTableImage(0x1234, QStringLiteral("Segredo9")).toHex(), bytes.toHex());
    }

    void threeObjectsOneDeleted() {
        const QByteArray bytes = hexFixture("three_objects.cgf.hex");
        // 603 + (81 + 40) + (81 + 4) + (81 + 32): the header, then line, point and ellipse, each
        // entry with its data.
        QCOMPARE(bytes.size(), 922);
        MemoryTable t(bytes);
        t.open(QStringLiteral("any password opens a table without one"));
        const CgfHeader& h = t.file.header();
        QCOMPARE(h.LastObjectId, 3);
        QCOMPARE(h.ObjectCount, 2);
        QCOMPARE(h.Extents, (TFloatRect{0, 5, 6, 0}));
        QCOMPARE(scanOffsets(t.file, {}), (QList<std::int32_t>{603, 809}));
        // Scans go by extents. The line covers Y 0 to 2 and the ellipse Y 3 to 5: a lower side at
        // 1.5 meets both, one at 2.5 the ellipse alone. The last rectangle starts at X 4.5, right
        // of the line, and ends at Y 1, below the ellipse.
        QCOMPARE(scanOffsets(t.file, {1.5, 4, 2.5, 1.5}), (QList<std::int32_t>{603, 809}));
        QCOMPARE(scanOffsets(t.file, {1.5, 5, 2.5, 2.5}), (QList<std::int32_t>{809}));
        QCOMPARE(scanOffsets(t.file, {4.5, 1, 5.5, 0}), QList<std::int32_t>());

        const auto objects = threeObjects();
        const std::int32_t offsets[] = {603, 724, 809};
        for (int i = 0; i < 3; ++i) {
            const auto r = t.file.readRecord(offsets[i]);
            QVERIFY(r);
            QCOMPARE(r->ObjectId, i + 1);
            TSpatialObjInfo expected = objects[i].info;
            expected.Deleted = i == 1;
            QCOMPARE(r->info(), expected);
            QCOMPARE(r->DataOffset, offsets[i] + 81);
            QCOMPARE(t.file.readData(*r), objects[i].data);
        }
        // Unindexed, a lookup by id finds live records only.
        QCOMPARE(t.file.findById(1), 603);
        QCOMPARE(t.file.findById(2), 0);
        QCOMPARE(t.file.findById(3), 809);
        QCOMPARE(t.file.findById(4), 0);

        MemoryTable w(CgfFile::newTableImage(0x0BEE, {}));
        w.open();
        for (const auto& o : objects)
            w.file.append(o.info, o.data);
        // 724 is the second object, at 603 + 121. Appending the three and deleting this one must
        // leave the fixture's bytes, so a deletion changes the file in place and removes nothing.
        QVERIFY(w.file.markDeleted(724));
        QCOMPARE(w.cgf.image().toHex(), bytes.toHex());
    }

    void customPoints() {
        MemoryTable t(hexFixture("custom_points.cgf.hex"));
        t.open();
        QCOMPARE(t.file.customPoints(), (std::vector<CgfFile::CustomPointRef>{{100, 603}}));
        const CgfCustomPoint a = t.file.readCustomPoint(603);
        QCOMPARE(a.PointId, std::int16_t(100));
        QCOMPARE(a.Name, QStringLiteral("Casa"));
        QVERIFY(!a.Deleted);
        QCOMPARE(a.TransparentColor, TColor(0xFFFFFF));
        QVERIFY(a.Transparent);
        QCOMPARE(a.TransparentMode, std::uint8_t(0));
        QCOMPARE(a.Bmp.size(), 58);
        QVERIFY(a.Bmp.startsWith("BM"));
        QCOMPARE(a.Bmp.right(4).toHex(), QByteArray("0000ff00"));
        const CgfCustomPoint b = t.file.readCustomPoint(683);
        QCOMPARE(b.PointId, std::int16_t(101));
        QVERIFY(b.Deleted);
        QCOMPARE(b.Name, QStringLiteral("Velho"));
        QCOMPARE(b.HotSpotX, std::uint8_t(3));
        QCOMPARE(b.HotSpotY, std::uint8_t(7));
        QCOMPARE(b.TransparentMode, std::uint8_t(1));
    }

    void gridOfFourCells() {
        const QByteArray cgf = hexFixture("grid_2x2.cgf.hex"), cgi = hexFixture("grid_2x2.cgi.hex"),
                         cgr = hexFixture("grid_2x2.cgr.hex");
        // 72 bytes of header, 4 cells of 8 bytes and 6 nodes of 10: 72 + 32 + 60 = 164.
        QCOMPARE(cgi.size(), 164);
        MemoryTable t(cgf, cgi, cgr);
        QVERIFY(t.open());
        QVERIFY(t.file.indexed());
        // The line across all four cells and the point on the column edge, each once.
        QCOMPARE(scanOffsets(t.file, kGrid), (QList<std::int32_t>{603, 724}));
        QCOMPARE(scanOffsets(t.file, {}), (QList<std::int32_t>{603, 724}));
        // Only the right-hand bottom cell: the line's node there comes from the left, but that
        // column is the first of this scan.
        QCOMPARE(scanOffsets(t.file, {5.5, 4, 9, 1}), (QList<std::int32_t>{603}));
        QCOMPARE(scanOffsets(t.file, {4, 3, 6, 1}), (QList<std::int32_t>{603, 724}));
        QCOMPARE(t.file.findById(1), 603);
        QCOMPARE(t.file.findById(2), 724);
        // Candidates are chosen by extents. The line passes far above (5, 2), at (5, 5), but its
        // extents reach down to Y 2, so it is offered too.
        QCOMPARE(pointCandidates(t.file, {5, 2}, 0.1), (QList<std::int32_t>{603, 724}));

        // Built object by object from an empty index, and by the builder: the same bytes.
        MemoryTable w(CgfFile::newTableImage(0x0D0D, {}), emptyIndex(0x0D0D, kGrid, 2, 2));
        QVERIFY(w.open());
        for (const auto& o : gridObjects())
            w.file.append(o.info, o.data);
        QCOMPARE(w.cgf.image().toHex(), cgf.toHex());
        QCOMPARE(w.cgi.image().toHex(), cgi.toHex());
        QCOMPARE(w.cgr.image().toHex(), cgr.toHex());

        // The builder puts the same nodes in the same cells, each cell's chain laid out in one
        // run, cell after cell as scans visit them.
        CartoIndexBuilder built(0x0D0D, 1, kGrid, {2, 2});
        built.add(1, 603, gridObjects()[0].info.Extents, false);
        built.add(2, 724, gridObjects()[1].info.Extents, false);
        QCOMPARE(built.recordIndex().toHex(), cgr.toHex());
        const QByteArray builtCgi = built.cartoIndex();
        QCOMPARE(builtCgi.size(), cgi.size());
        // Here just the header is compared byte for byte. Nodes may lie at other places than in a
        // file grown by appends, so cells and links are compared by following the chains.
        QCOMPARE(builtCgi.left(72).toHex(), cgi.left(72).toHex());
        MemoryTable b(cgf, builtCgi, cgr);
        QVERIFY(b.open());
        std::int32_t expectedNode = 104;
        for (int c = 0; c < 2; ++c)
            for (int r = 0; r < 2; ++r) {
                CartoCell fixed, cell;
                QVERIFY(t.file.cartoIndex()->readCell(c, r, fixed));
                QVERIFY(b.file.cartoIndex()->readCell(c, r, cell));
                QList<std::int32_t> fixedRecords, records;
                // A chain ends with a link of 0. The fixture's nodes are gathered by content,
                // without their positions.
                for (std::int32_t at = fixed.FirstNode; at != 0;) {
                    CartoNode n;
                    QVERIFY(t.file.cartoIndex()->readNode(at, n));
                    fixedRecords << n.RecordOffset << n.FromLeft << n.FromBelow;
                    at = n.NextNode;
                }
                QCOMPARE(cell.FirstNode, expectedNode);
                // The expected position runs on from cell to cell and is not reset, which is what
                // proves that the chains lie one after the other. A cell without nodes would have
                // FirstNode 0 and fail the comparison above; here the line puts a node in each
                // cell.
                for (std::int32_t at = cell.FirstNode; at != 0; expectedNode += 10) {
                    CartoNode n;
                    QCOMPARE(at, expectedNode);
                    QVERIFY(b.file.cartoIndex()->readNode(at, n));
                    records << n.RecordOffset << n.FromLeft << n.FromBelow;
                    at = n.NextNode;
                }
                QCOMPARE(cell.LastNode, expectedNode - 10);
                QCOMPARE(records, fixedRecords);
            }
        for (const TFloatRect& q : {kGrid, TFloatRect{5.5, 4, 9, 1}, TFloatRect{4, 3, 6, 1}})
            QCOMPARE(scanOffsets(b.file, q), scanOffsets(t.file, q));
    }

    // A scan over a rectangle without width or without height covers the whole table, with or
    // without an index.
    void flatScanCoversTheTable_data() {
        QTest::addColumn<bool>("indexed");
        QTest::addColumn<TFloatRect>("query");
        for (const bool indexed : {false, true}) {
            const char* kind = indexed ? "indexed" : "unindexed";
            // The rectangles lie outside both objects, whose extents stay within 2 to 8. Both
            // offsets can therefore be reported just by the rule for flat rectangles.
            QTest::addRow("%s, no height", kind) << indexed << TFloatRect{0.5, 9.5, 1.5, 9.5};
            QTest::addRow("%s, no width", kind) << indexed << TFloatRect{9.5, 9.5, 9.5, 8.5};
            QTest::addRow("%s, a point", kind) << indexed << TFloatRect{9.5, 9.5, 9.5, 9.5};
        }
    }
    void flatScanCoversTheTable() {
        QFETCH(bool, indexed);
        QFETCH(TFloatRect, query);
        MemoryTable t(hexFixture("grid_2x2.cgf.hex"),
                      indexed ? hexFixture("grid_2x2.cgi.hex") : QByteArray(),
                      indexed ? hexFixture("grid_2x2.cgr.hex") : QByteArray());
        QVERIFY(t.open());
        QCOMPARE(t.file.indexed(), indexed);
        QCOMPARE(scanOffsets(t.file, query), (QList<std::int32_t>{603, 724}));
        // The same rectangle with some height or width meets neither object.
        query.Bottom -= 0.25;
        // Both sides are moved, so that no row stays flat. The one without width becomes X 9.5 to
        // 9.75 and Y 8.25 to 9.5, still clear of the objects.
        query.Right += 0.25;
        QCOMPARE(scanOffsets(t.file, query), QList<std::int32_t>());
    }

    // Each store kind gives the same bytes; a file with an image keeps disk and image equal.
    void storesAgree_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("memory") << 0;
        QTest::newRow("file") << 1;
        QTest::newRow("file read through its image") << 2;
    }
    void storesAgree() {
        QFETCH(int, kind);
        QTemporaryDir dir;
        const QStringList names{dir.filePath("t.cgf"), dir.filePath("t.cgi"),
                                dir.filePath("t.cgr")};
        const QByteArray images[] = {CgfFile::newTableImage(7, {}), emptyIndex(7, kGrid, 3, 3), {}};
        // The stores point into these files, so the files are declared first and are destroyed
        // last.
        std::vector<std::unique_ptr<QFile>> files;
        std::vector<std::unique_ptr<TableStore>> stores;
        for (int i = 0; i < 3; ++i) {
            if (kind == 0) {
                stores.push_back(std::make_unique<TableStore>(images[i]));
                continue;
            }
            writeAll(names[i], images[i]);
            files.push_back(std::make_unique<QFile>(names[i]));
            // Unbuffered, so that writes reach the disk at once and readAll() finds them while the
            // file is still open.
            QVERIFY(files.back()->open(QIODevice::ReadWrite | QIODevice::Unbuffered));
            stores.push_back(std::make_unique<TableStore>(files.back().get()));
            if (kind == 2)
                QVERIFY(stores.back()->loadImage());
        }
        CgfFile f(*stores[0], names[0]);
        f.open({});
        QVERIFY(f.attachIndex(*stores[1], *stores[2]));
        for (int i = 0; i < 4; ++i)
            f.append(pointInfo(i * 2.5, i), symbolData(1, 8));
        const auto line = f.append(objectInfo(otPolyLineSet, {1, 9, 9, 1}, {5, 5}),
                                   lineData({{1, 1}, {5, 9}, {9, 1}}));
        const QByteArray shorter = lineData({{1, 1}, {5, 9}});
        // False means that no rebuild of the index is due. The 40 bytes fit over the 56 stored
        // before; the 72 bytes of the next change do not and go to the end.
        QVERIFY(!f.modify(line.Offset, objectInfo(otPolyLineSet, {1, 9, 5, 1}, {3, 5}), &shorter));
        const QByteArray longer = lineData({{1, 1}, {5, 9}, {9, 1}, {9, 9}});
        f.modify(line.Offset, objectInfo(otPolyLineSet, {1, 9, 9, 1}, {6, 5}), &longer);
        QVERIFY(f.markDeleted(f.findById(2)));
        f.setPassword(QStringLiteral("abc"));

        // The same steps on a table in memory give the expected bytes. A step added above must be
        // added here as well, in the same order.
        MemoryTable expected(CgfFile::newTableImage(7, {}), emptyIndex(7, kGrid, 3, 3));
        QVERIFY(expected.open());
        for (int i = 0; i < 4; ++i)
            expected.file.append(pointInfo(i * 2.5, i), symbolData(1, 8));
        const auto l = expected.file.append(objectInfo(otPolyLineSet, {1, 9, 9, 1}, {5, 5}),
                                            lineData({{1, 1}, {5, 9}, {9, 1}}));
        expected.file.modify(l.Offset, objectInfo(otPolyLineSet, {1, 9, 5, 1}, {3, 5}), &shorter);
        expected.file.modify(l.Offset, objectInfo(otPolyLineSet, {1, 9, 9, 1}, {6, 5}), &longer);
        expected.file.markDeleted(expected.file.findById(2));
        expected.file.setPassword(QStringLiteral("abc"));

        const TableStore* want[] = {&expected.cgf, &expected.cgi, &expected.cgr};
        for (int i = 0; i < 3; ++i) {
            const QByteArray got = kind == 0 ? stores[i]->image() : readAll(names[i]);
            QCOMPARE(got.toHex(), want[i]->image().toHex());
            if (kind == 2)
                QCOMPARE(stores[i]->image().toHex(), got.toHex());
        }
        // A longer record went to the end; the old bytes stay where they were.
        const auto r = expected.file.readRecord(l.Offset);
        QCOMPARE(r->DataSize, longer.size());
        QVERIFY(r->DataOffset > l.Offset + 81);
        // The shorter line was written over the first one in place. Behind the entry and the 8
        // bytes of counts, its two points are 32 bytes, and moving the data away has not touched
        // them.
        QCOMPARE(expected.cgf.bytes(l.Offset + 81 + 8, 32), lineData({{1, 1}, {5, 9}}).mid(8));
    }

    void edgeCasesOfTheFormat() {
        MemoryTable t(CgfFile::newTableImage(9, {}), emptyIndex(9, kGrid, 2, 2));
        QVERIFY(t.open());
        QCOMPARE(t.cgf.size(), 603);
        const auto first = t.file.append(objectInfo(otPolyLineSet, {1, 2, 3, 1}, {2, 1.5}),
                                         lineData({{1, 1}, {3, 2}}));
        QCOMPARE(first.Id, 1);
        QCOMPARE(first.Offset, 603);
        QCOMPARE(t.file.readRecord(603)->DataOffset, 684);

        // Deleting the highest id and adding gives the next id, not the deleted one.
        const auto second = t.file.append(pointInfo(4, 4), symbolData(0, 8));
        QVERIFY(t.file.markDeleted(second.Offset));
        // Ids come from the last id in the header, which a deletion does not lower: 1, 2, then 3
        // with 2 deleted.
        QCOMPARE(t.file.append(pointInfo(5, 5), symbolData(0, 8)).Id, 3);
        // Deleted entries keep their record index entry and their bytes; deleting again does
        // nothing.
        QCOMPARE(t.file.recordIndex()->offsetOf(2), second.Offset);
        QCOMPARE(t.file.readData(*t.file.readRecord(second.Offset)), symbolData(0, 8));
        const QByteArray before = t.cgf.image();
        QVERIFY(!t.file.markDeleted(second.Offset));
        QCOMPARE(t.cgf.image(), before);
        QCOMPARE(t.file.header().ObjectCount, 2);

        // Objects partly or wholly outside the index extents are found in the border cells.
        const auto outside = t.file.append(pointInfo(-3, 14), symbolData(0, 8));
        QVERIFY(outside.OutsideIndex);
        const auto across = t.file.append(objectInfo(otPolyLineSet, {8, 6, 12, 6}, {10, 6}),
                                          lineData({{8, 6}, {12, 6}}));
        QVERIFY(across.OutsideIndex);
        // A place beyond the grid is taken to its nearest border cell, for objects and for scans
        // alike. Both therefore meet in one cell, and the comparison of extents then sorts out
        // what the rectangle touches.
        QCOMPARE(scanOffsets(t.file, {-4, 15, -2, 13}), (QList<std::int32_t>{outside.Offset}));
        QCOMPARE(scanOffsets(t.file, {11, 7, 13, 5}), (QList<std::int32_t>{across.Offset}));
        // Touching the grid's left edge from outside: still in the first column.
        const auto touching = t.file.append(objectInfo(otPolyLineSet, {-2, 3, 0, 3}, {-1, 3}),
                                            lineData({{-2, 3}, {0, 3}}));
        QCOMPARE(scanOffsets(t.file, {-1, 4, -0.5, 2}), (QList<std::int32_t>{touching.Offset}));
        const auto below = t.file.append(objectInfo(otPolyLineSet, {3, 0, 3, -2}, {3, -1}),
                                         lineData({{3, -2}, {3, 0}}));
        QCOMPARE(scanOffsets(t.file, {2, -1, 4, -1.5}), (QList<std::int32_t>{below.Offset}));

        // A ring stored closed reads the same as the open ring.
        const auto ring = [](const QList<TFloatPoint>& points, TFloatRect& e, TFloatPoint& c) {
            ByteStream s;
            s.writeI32(1);
            s.writeI32(int(points.size()));
            for (const TFloatPoint& p : points) {
                s.writeF64(p.X);
                s.writeF64(p.Y);
            }
            CalcExtentsAndCentroid(otRegionSet, s, e, c);
        };
        TFloatRect openExtents, closedExtents;
        TFloatPoint openCentroid, closedCentroid;
        ring({P(0, 0), P(4, 0), P(4, 2), P(0, 2)}, openExtents, openCentroid);
        ring({P(0, 0), P(4, 0), P(4, 2), P(0, 2), P(0, 0)}, closedExtents, closedCentroid);
        QCOMPARE(closedExtents, openExtents);
        QCOMPARE(closedCentroid, openCentroid);
        // The centre of a rectangle 4 wide and 2 high. Averaging the points with the closing one
        // counted would give (1.6, 0.8) instead.
        QCOMPARE(openCentroid, P(2, 1));
    }

    void headerRefusals_data() {
        // With no bytes, the offset is the length the file is cut to; otherwise the bytes are
        // written over the fixture at that offset.
        QTest::addColumn<int>("offset");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        const QString invalid = QStringLiteral("t.cgf ") + kInvalid;
        QTest::newRow("short") << 600 << QByteArray() << invalid;
        QTest::newRow("signature") << 0 << QByteArray("W") << invalid;
        QTest::newRow("signature's zero") << 28 << QByteArray("!") << invalid;
        // 0x6D is 109, one below 110. The sizes are given because a zero byte would end the
        // literal.
        QTest::newRow("version 109")
            << 31 << QByteArray("\x6d\x00", 2) << QStringLiteral("Outdated CGF file version");
        QTest::newRow("negative version")
            << 31 << QByteArray("\x00\x80", 2) << QStringLiteral("Outdated CGF file version");
        QTest::newRow("negative count") << 47 << i32(-1) << invalid;
        QTest::newRow("negative last id") << 39 << i32(-5) << invalid;
        // The file has 922 bytes, so this is the first position past the end. In the next row the
        // offset lies inside, but an entry of 81 bytes from 850 would end at 931.
        QTest::newRow("last record outside") << 43 << i32(922) << invalid;
        QTest::newRow("last record cut") << 43 << i32(850) << invalid;
        QTest::newRow("first record in header") << 110 << i32(100) << invalid;
        QTest::newRow("first without last") << 43 << i32(0) << invalid;
        QTest::newRow("custom points outside") << 94 << i32(5000) << invalid;
        QTest::newRow("custom point id too high") << 106 << i32(40000) << invalid;
        QByteArray nan(8, '\0');
        le::putF64(nan, 0, std::numeric_limits<double>::quiet_NaN());
        // The four extents begin at 62, 8 bytes apart: 70 is the second and 86 the fourth.
        QTest::newRow("extents not finite") << 70 << nan << invalid;
        QByteArray inf(8, '\0');
        le::putF64(inf, 0, -std::numeric_limits<double>::infinity());
        QTest::newRow("extents infinite") << 86 << inf << invalid;
        QTest::newRow("password set")
            << 51 << QByteArray("\x8f", 1)
            << QStringLiteral("Unable to open graphic table, invalid password");
    }
    void headerRefusals() {
        QFETCH(int, offset);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QByteArray file = hexFixture("three_objects.cgf.hex");
        if (bytes.isEmpty())
            file.truncate(offset);
        else
            file.replace(offset, bytes.size(), bytes);
        QCOMPARE(errorText([&] { MemoryTable(file, {}, {}, QStringLiteral("t.cgf")).open(); }),
                 text);
    }

    void indexChecks_data() {
        QTest::addColumn<int>("offset");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("used");
        QTest::newRow("as built") << 0 << QByteArray() << true;
        QTest::newRow("another table") << 30 << QByteArray("\x0e\x0d", 2) << false;
        QTest::newRow("another stamp") << 32 << i32(2) << false;
        QTest::newRow("no columns") << 68 << QByteArray("\0\0", 2) << false;
        QTest::newRow("no rows") << 70 << QByteArray("\0\0", 2) << false;
        // 12 columns by 2 rows need 72 + 24 x 8 = 264 bytes, more than the 164 of the file.
        QTest::newRow("cell table past the end") << 68 << QByteArray("\x0c\x00", 2) << false;
        // A negative offset gives the length to cut to; 60 bytes are less than the header's 72.
        QTest::newRow("short header") << -60 << QByteArray() << false;
        QByteArray nan(8, '\0');
        le::putF64(nan, 0, std::numeric_limits<double>::quiet_NaN());
        QTest::newRow("extents not finite") << 44 << nan << false;
        // The double 20, stored as the left side, lies beyond the right side at 10.
        QTest::newRow("extents reversed") << 36 << QByteArray::fromHex("0000000000003440") << false;
    }
    void indexChecks() {
        QFETCH(int, offset);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, used);
        QByteArray cgi = hexFixture("grid_2x2.cgi.hex");
        if (offset < 0)
            cgi.truncate(-offset);
        else
            cgi.replace(offset, bytes.size(), bytes);
        MemoryTable t(hexFixture("grid_2x2.cgf.hex"), cgi, hexFixture("grid_2x2.cgr.hex"));
        // A refused index is no error: open() returns false, and the table is read without it.
        QCOMPARE(t.open(), used);
        QCOMPARE(t.file.indexed(), used);
        // Unindexed or not, a scan answers the same.
        QCOMPARE(scanOffsets(t.file, {}), (QList<std::int32_t>{603, 724}));
    }

    void extentsBeyondTheIndex() {
        // The table's extents exceed the index extents: the index is used, a rebuild is due.
        MemoryTable t(hexFixture("grid_2x2.cgf.hex"), emptyIndex(0x0D0D, {3, 7, 7, 3}, 2, 2),
                      hexFixture("grid_2x2.cgr.hex"));
        t.file.open({});
        bool outside = false;
        // Being outside does not keep the index from being attached; the flag just tells the
        // caller. The objects reach from 2 to 8, the index from 3 to 7.
        QVERIFY(t.file.attachIndex(t.cgi, t.cgr, &outside));
        QVERIFY(outside);
        MemoryTable inside(hexFixture("grid_2x2.cgf.hex"), hexFixture("grid_2x2.cgi.hex"),
                           hexFixture("grid_2x2.cgr.hex"));
        inside.file.open({});
        // The flag is still true from the first table, so this shows that the call also sets it to
        // false.
        QVERIFY(inside.file.attachIndex(inside.cgi, inside.cgr, &outside));
        QVERIFY(!outside);
        // A change that takes an object outside asks for a rebuild too.
        const QByteArray data = lineData({{2, 2}, {12, 8}});
        // The line now ends at X 12, past the index at 10, and modify() returns true; taking it
        // back inside returns false.
        QVERIFY(inside.file.modify(603, objectInfo(otPolyLineSet, {2, 8, 12, 2}, {7, 5}), &data));
        const QByteArray back = lineData({{2, 2}, {8, 8}});
        QVERIFY(!inside.file.modify(603, objectInfo(otPolyLineSet, {2, 8, 8, 2}, {5, 5}), &back));
    }

    void damagedRecordIsADataFormatError() {
        QByteArray cgf = hexFixture("three_objects.cgf.hex");
        cgf.replace(603 + 48, 4, i32(900));  // extended data running past the end
        MemoryTable t(cgf);
        t.open();
        const auto r = t.file.readRecord(603);
        QVERIFY_THROWS_EXCEPTION(ceDataFormatError, t.file.readData(*r));
        QCOMPARE(errorText([&] { t.file.readData(*r); }),
                 QStringLiteral("Damaged record in graphic file"));
        // An offset that cannot hold an entry gives no record and no exception: 900 + 81 is 981,
        // past the 922 bytes.
        QVERIFY(!t.file.readRecord(900));  // an entry cut by the end of the file
        QVERIFY(!t.file.readRecord(100));  // inside the header
    }

    // A header counting more objects than the file holds entries is damaged: an append refuses
    // it and leaves the file as it was.
    void appendToACountPastTheEntries_data() {
        QTest::addColumn<std::int32_t>("count");
        QTest::addColumn<bool>("taken");
        // The chain holds three entries, one of them deleted, so 3 is more than the live objects
        // but still possible. The check goes by entries, not by live objects.
        QTest::newRow("the entries' own count") << std::int32_t(3) << true;
        QTest::newRow("one past the entries") << std::int32_t(4) << false;
        QTest::newRow("the largest count") << std::int32_t(2147483647) << false;
    }
    void appendToACountPastTheEntries() {
        QFETCH(std::int32_t, count);
        QFETCH(bool, taken);
        QByteArray cgf = hexFixture("three_objects.cgf.hex");
        cgf.replace(47, 4, i32(count));
        MemoryTable t(cgf);
        t.open();
        const QByteArray before = t.cgf.image();
        const auto add = [&] { t.file.append(pointInfo(1, 1), symbolData(0, 8)); };
        if (taken) {
            add();
            QCOMPARE(t.file.header().ObjectCount, count + 1);
            return;
        }
        QCOMPARE(errorText(add), QStringLiteral("Damaged record in graphic file"));
        QCOMPARE(t.file.header().ObjectCount, count);
        QCOMPARE(t.cgf.image(), before);
    }

    void lookupByIdChecksTheRecord() {
        QByteArray cgr = hexFixture("grid_2x2.cgr.hex");
        cgr.replace(0, 4, i32(724));  // id 1 pointing at the record of id 2
        MemoryTable t(hexFixture("grid_2x2.cgf.hex"), hexFixture("grid_2x2.cgi.hex"), cgr);
        QVERIFY(t.open());
        // The id in the record is checked against the one asked for. On a mismatch the result is
        // 0, with no search through the other records.
        QCOMPARE(t.file.findById(1), 0);
        QCOMPARE(t.file.findById(2), 724);
        // A missing or short record index gives no location.
        MemoryTable noCgr(hexFixture("grid_2x2.cgf.hex"), hexFixture("grid_2x2.cgi.hex"));
        QVERIFY(noCgr.open());
        // With an index attached, a lookup does not fall back to walking the records, so object 1
        // is not found although it is there.
        QCOMPARE(noCgr.file.findById(1), 0);
        QCOMPARE(t.file.findById(0), 0);
        QCOMPARE(t.file.findById(3), 0);
    }

    // A failed write leaves files, indexes and header as they were, at every write of an append.
    void failedAppendLeavesEverything_data() {
        QTest::addColumn<bool>("image");
        QTest::newRow("files") << false;
        QTest::newRow("files read through images") << true;
    }
    void failedAppendLeavesEverything() {
        QFETCH(bool, image);
        QTemporaryDir dir;
        const QStringList names{dir.filePath("g.cgf"), dir.filePath("g.cgi"),
                                dir.filePath("g.cgr")};
        const QByteArray original[] = {hexFixture("grid_2x2.cgf.hex"),
                                       hexFixture("grid_2x2.cgi.hex"),
                                       hexFixture("grid_2x2.cgr.hex")};
        const QByteArray data = lineData({{1, 9}, {9, 1}, {9, 9}});
        const TSpatialObjInfo info = objectInfo(otPolyLineSet, {1, 9, 9, 1}, {7, 5});
        int failures = 0;
        // Each round restores the files and makes the next write fail. There is no upper bound:
        // the loop ends when failAt exceeds the writes of one append and the append succeeds.
        for (int failAt = 1;; ++failAt) {
            for (int i = 0; i < 3; ++i)
                writeAll(names[i], original[i]);
            // Counted from the start of the round over all three files. Being declared first, it
            // outlives the files that point to it.
            int writes = 0;
            std::vector<std::unique_ptr<FailingFile>> files;
            std::vector<std::unique_ptr<TableStore>> stores;
            for (const QString& name : names) {
                files.push_back(std::make_unique<FailingFile>(name, &writes, failAt));
                QVERIFY(files.back()->open(QIODevice::ReadWrite | QIODevice::Unbuffered));
                stores.push_back(std::make_unique<TableStore>(files.back().get()));
                if (image)
                    QVERIFY(stores.back()->loadImage());
            }
            CgfFile f(*stores[0], names[0]);
            f.open({});
            QVERIFY(f.attachIndex(*stores[1], *stores[2]));
            const QByteArray header = f.header().encode();
            const QString text = errorText([&] { f.append(info, data); });
            if (text.isEmpty())
                break;  // every write of the append has been made to fail once
            ++failures;
            QCOMPARE(text, kFatal);
            QCOMPARE(f.header().encode(), header);
            for (int i = 0; i < 3; ++i) {
                QCOMPARE(readAll(names[i]).toHex(), original[i].toHex());
                QCOMPARE(stores[i]->size(), original[i].size());
                if (image)
                    QCOMPARE(stores[i]->image().toHex(), original[i].toHex());
            }
            // The table goes on working: the next append is the one that failed. Written
            // through, the entry goes to the end first, then the link, then the header.
            files[0]->positions.clear();
            // The counter is past failAt, so this append runs through on the same objects that saw
            // the failure.
            const auto appended = f.append(info, data);
            // 809 is the end of the graphic file, 731 the link in the last entry. Until the link
            // is written nothing leads to the new entry, and until the header is written the table
            // still counts two objects.
            if (!image)
                QCOMPARE(files[0]->positions, (QList<qint64>{809, 724 + 7, 0}));
            // The failed attempt has used up neither an id nor space in the file.
            QCOMPARE(appended.Id, 3);
            QCOMPARE(appended.Offset, 809);
            QCOMPARE(scanOffsets(f, kGrid), (QList<std::int32_t>{603, 724, 809}));
        }
        // Written through: at least the entry, the link, the header, the nodes, four cells and
        // the record index. Through images, writes close together in a file go out as one.
        QVERIFY2(failures >= (image ? 3 : 8), qPrintable(QString::number(failures)));
    }

    // A changed object's data record goes over the old one when it is not longer, at the end of
    // the file when it is.
    void changedDataPlacedByItsLength_data() {
        QTest::addColumn<int>("extra");  // bytes against the stored record's 40
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("one byte shorter") << -1 << true;
        QTest::newRow("as long") << 0 << true;
        QTest::newRow("one byte longer") << 1 << false;
    }
    void changedDataPlacedByItsLength() {
        QFETCH(int, extra);
        QFETCH(bool, inPlace);
        MemoryTable t(hexFixture("grid_2x2.cgf.hex"));
        QVERIFY(t.open());
        const auto before = t.file.readRecord(603);
        QCOMPARE(before->DataSize, 40);
        const qint64 length = t.cgf.image().size();
        QByteArray data = lineData({{2, 2}, {4, 4}});
        // 39, 40 or 41 bytes. The bytes are stored as given, so it does not matter that 39 cut the
        // last point short.
        data = extra < 0 ? data.left(data.size() + extra) : data + QByteArray(extra, '\x07');
        t.file.modify(603, objectInfo(otPolyLineSet, {2, 4, 4, 2}, {3, 3}), &data);
        const auto r = t.file.readRecord(603);
        QCOMPARE(r->DataOffset, inPlace ? before->DataOffset : std::int32_t(length));
        QCOMPARE(r->DataSize, std::int32_t(data.size()));
        QCOMPARE(t.file.readData(*r), data);
        // A move adds the whole new record, 809 + 41 = 850; the old 40 bytes stay in the file
        // unused.
        QCOMPARE(t.cgf.image().size(), inPlace ? length : length + data.size());
    }

    void shorterDataStoresItsOwnSize() {
        MemoryTable t(hexFixture("grid_2x2.cgf.hex"));
        t.open();
        // Longer than the first 40 bytes but shorter than the 56 that replace them, so what counts
        // must be the size stored last.
        const QByteArray shorter = lineData({{2, 2}, {4, 4}}) + QByteArray(10, '\x07');
        QCOMPARE(shorter.size(), 50);
        const QByteArray longData = lineData({{2, 2}, {5, 5}, {8, 8}});
        t.file.modify(603, objectInfo(otPolyLineSet, {2, 8, 8, 2}, {5, 5}), &longData);
        const std::int32_t at = t.file.readRecord(603)->DataOffset;
        t.file.modify(603, objectInfo(otPolyLineSet, {2, 4, 4, 2}, {3, 3}), &shorter);
        const auto r = t.file.readRecord(603);
        // 50 bytes fit into 56, so the place stays, and the size becomes 50. Keeping 56 would
        // bring back 6 bytes of the longer line.
        QCOMPARE(r->DataOffset, at);
        QCOMPARE(r->DataSize, 50);
        QCOMPARE(t.file.readData(*r), shorter);
    }

    void removalVisitsTheInsertionCells() {
        // A point on the column edge sits in both columns; moved a hair to the right it is in
        // the right column only, and is reported once.
        MemoryTable t(CgfFile::newTableImage(3, {}), emptyIndex(3, kGrid, 2, 2));
        QVERIFY(t.open());
        const auto p = t.file.append(pointInfo(5, 2), symbolData(0, 8));
        QCOMPARE(scanOffsets(t.file, kGrid), (QList<std::int32_t>{p.Offset}));
        // Null gives no new data. The old nodes have to be looked for in the cells of the old
        // extents: by the new ones, the left column would be passed over and keep a node to this
        // record.
        t.file.modify(p.Offset, pointInfo(5 + 1e-9, 2), nullptr);
        QCOMPARE(scanOffsets(t.file, kGrid), (QList<std::int32_t>{p.Offset}));
        CartoCell left;
        QVERIFY(t.file.cartoIndex()->readCell(0, 0, left));
        QCOMPARE(left.FirstNode, 0);
        QCOMPARE(left.LastNode, 0);
        // Deleting unlinks every node.
        QVERIFY(t.file.markDeleted(p.Offset));
        for (int c = 0; c < 2; ++c) {
            CartoCell cell;
            QVERIFY(t.file.cartoIndex()->readCell(c, 0, cell));
            QCOMPARE(cell.FirstNode, 0);
        }
    }

    void pointCandidatesAgreeNearCellEdges() {
        MapSetOptions options;
        options.Seed = 5;
        // 8 x 8 units in 8 x 8 cells put the cell edges on whole numbers.
        options.Extents = {0, 8, 8, 0};
        options.Roads = 60;
        options.Points = 200;
        options.Regions = 20;
        options.Columns = 8;
        options.Rows = 8;
        const auto images = MapSetGenerator::images(options);
        MemoryTable indexed(images.Graphic, images.CartoIndex, images.RecordIndex);
        QVERIFY(indexed.open());
        // The same table without an index goes through its records and gives the reference answer.
        MemoryTable plain(images.Graphic);
        plain.open();
        int found = 0;
        for (int edge = 0; edge <= 8; ++edge)
            for (double nudge : {-1e-9, 0.0, 1e-9, 0.05})
                for (double y = 0.1; y < 8; y += 0.37) {
                    // Each place is tried against a column edge and, with X and Y exchanged, a row
                    // edge. The nudges are smaller than the reach of 0.08, so the search still
                    // extends over the edge, as from 1.05 down to 0.97.
                    for (const TFloatPoint p : {P(edge + nudge, y), P(y, edge + nudge)}) {
                        const auto a = pointCandidates(indexed.file, p, 0.08);
                        QCOMPARE(a, pointCandidates(plain.file, p, 0.08));
                        found += int(a.size());
                    }
                }
        // Two empty lists agree as well, so enough must have been found.
        QVERIFY(found > 100);
    }

    void extentsStayExact() {
        for (const bool withIndex : {false, true}) {
            MemoryTable t(CgfFile::newTableImage(4, {}),
                          withIndex ? emptyIndex(4, kGrid, 2, 2) : QByteArray());
            QVERIFY(t.open());
            t.file.append(pointInfo(2, 2), symbolData(0, 8));
            const auto far = t.file.append(pointInfo(9, 9), symbolData(0, 8));
            t.file.append(pointInfo(3, 1), symbolData(0, 8));
            QCOMPARE(t.file.header().Extents, (TFloatRect{2, 9, 9, 1}));
            // Deleting the outlying object shrinks the extents, indexed or not.
            QVERIFY(t.file.markDeleted(far.Offset));
            // Left from (2, 2) and (3, 1). The sides at 9 were held by the deleted point and have
            // to be found again from the others.
            QCOMPARE(t.file.header().Extents, (TFloatRect{2, 2, 3, 1}));
            // An object that defined a side and moves inward: recomputed; outward: united.
            t.file.modify(t.file.findById(1), pointInfo(2.5, 2), nullptr);
            QCOMPARE(t.file.header().Extents, (TFloatRect{2.5, 2, 3, 1}));
            t.file.modify(t.file.findById(1), pointInfo(-1, 5), nullptr);
            QCOMPARE(t.file.header().Extents, (TFloatRect{-1, 5, 3, 1}));
            // Deleting everything leaves no extents.
            t.file.markDeleted(t.file.findById(1));
            t.file.markDeleted(t.file.findById(3));
            QCOMPARE(t.file.header().Extents, TFloatRect{});
            QCOMPARE(t.file.header().ObjectCount, 0);
        }
    }

    // Deleting the one object that holds a side pulls that side in to the nearest object
    // left; deleting the inner one changes nothing.
    void deletingTheObjectOfEachSide_data() {
        QTest::addColumn<int>("deleted");
        QTest::addColumn<TFloatRect>("extents");
        // Next to the left is the point at X 4, to the top the one at Y 8, to the right the one at
        // X 9; at the bottom the two points at Y 5 remain lowest.
        QTest::newRow("left") << 1 << TFloatRect{4, 10, 10, 0};
        QTest::newRow("top") << 2 << TFloatRect{0, 8, 10, 0};
        QTest::newRow("right") << 3 << TFloatRect{0, 10, 9, 0};
        QTest::newRow("bottom") << 4 << TFloatRect{0, 10, 10, 5};
        QTest::newRow("inside") << 5 << TFloatRect{0, 10, 10, 0};
    }
    void deletingTheObjectOfEachSide() {
        QFETCH(int, deleted);
        QFETCH(TFloatRect, extents);
        checkSideTable([&](CgfFile& f) { QVERIFY(f.markDeleted(f.findById(deleted))); }, extents,
                       4);
    }

    // One of the five points moved: a side pulled inward by the object that held it
    // is found again from all objects; a move outward or along a side widens or keeps it.
    void movingTheObjectOfEachSide_data() {
        QTest::addColumn<int>("moved");
        QTest::addColumn<TFloatPoint>("to");
        QTest::addColumn<TFloatRect>("extents");
        QTest::newRow("left, inward") << 1 << TFloatPoint{3, 5} << TFloatRect{3, 10, 10, 0};
        QTest::newRow("top, inward") << 2 << TFloatPoint{5, 9} << TFloatRect{0, 9, 10, 0};
        // The point goes to 8, but the inner one at X 9 is then the outermost, so the side stops
        // at 9.
        QTest::newRow("right, inward") << 3 << TFloatPoint{8, 5} << TFloatRect{0, 10, 9, 0};
        QTest::newRow("bottom, inward") << 4 << TFloatPoint{4, 1} << TFloatRect{0, 10, 10, 1};
        QTest::newRow("bottom, outward") << 4 << TFloatPoint{4, -2} << TFloatRect{0, 10, 10, -2};
        QTest::newRow("left, along it") << 1 << TFloatPoint{0, 6} << TFloatRect{0, 10, 10, 0};
        QTest::newRow("inside, beyond the right")
            << 5 << TFloatPoint{12, 8} << TFloatRect{0, 10, 12, 0};
    }
    void movingTheObjectOfEachSide() {
        QFETCH(int, moved);
        QFETCH(TFloatPoint, to);
        QFETCH(TFloatRect, extents);
        checkSideTable(
            [&](CgfFile& f) { f.modify(f.findById(moved), pointInfo(to.X, to.Y), nullptr); },
            extents, 5);
    }

    // A damaged chain ends the walk with one warning to the handler, never a box or a loop.
    void damagedChainsEndWithAWarning_data() {
        QTest::addColumn<int>("file");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QByteArray>("bytes");
        // Objects reported before the damage was met; the scan stops there but keeps them.
        QTest::addColumn<QList<std::int32_t>>("reported");
        // Byte 809 begins the third entry with its id; the header's last id is 3.
        QTest::newRow("id above LastObjectId") << 0 << 809 << i32(7) << QList<std::int32_t>{603};
        // 731 is the link of the second entry, 724 + 7. That object is deleted and not reported,
        // so 603 stands alone.
        QTest::newRow("record chain loops back")
            << 0 << 731 << i32(603) << QList<std::int32_t>{603};
        QTest::newRow("record chain stands still")
            << 0 << 610 << i32(603) << QList<std::int32_t>{603};
        QTest::newRow("record chain leaves the file")
            << 0 << 731 << i32(5000) << QList<std::int32_t>{603};
        // The first node lies at 104 and its link at 110, which now leads back to the same node.
        // Its record has been reported once by then.
        QTest::newRow("node chain loops") << 1 << 110 << i32(104) << QList<std::int32_t>{603};
        QTest::newRow("node outside the file") << 1 << 110 << i32(9999) << QList<std::int32_t>{603};
        QTest::newRow("node naming no record") << 1 << 104 << i32(99999) << QList<std::int32_t>{};
    }
    void damagedChainsEndWithAWarning() {
        QFETCH(int, file);
        QFETCH(int, offset);
        QFETCH(QByteArray, bytes);
        QByteArray cgf = hexFixture(file == 0 ? "three_objects.cgf.hex" : "grid_2x2.cgf.hex");
        QByteArray cgi = file == 0 ? QByteArray() : hexFixture("grid_2x2.cgi.hex");
        (file == 0 ? cgf : cgi).replace(offset, bytes.size(), bytes);
        MemoryTable t(cgf, cgi, file == 0 ? QByteArray() : hexFixture("grid_2x2.cgr.hex"),
                      QStringLiteral("mapa.cgf"));
        QVERIFY(t.open());
        Warnings w;
        w.attach(t.file);
        QTEST(scanOffsets(t.file, {}), "reported");
        QCOMPARE(w.texts, QStringList{QStringLiteral("Warning : mapa.cgf has internal errors !")});
    }

    void unreadableCellEndsTheScan() {
        // The scan ends there with the index message.
        QTemporaryDir dir;
        writeAll(dir.filePath("g.cgi"), hexFixture("grid_2x2.cgi.hex"));
        UnreadableFile cgi(dir.filePath("g.cgi"), 80, 88);  // cell column 1, row 0
        // Buffered reads could fetch the cell together with earlier bytes and miss the range, so
        // buffering is off.
        QVERIFY(cgi.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
        TableStore cgiStore(&cgi);
        MemoryTable g(hexFixture("grid_2x2.cgf.hex"));
        g.file.open({});
        // The index comes from the failing file, so it is attached by hand. The record index is
        // empty, which a scan does not need.
        QVERIFY(g.file.attachIndex(cgiStore, g.cgr));
        g.file.setDisplayName(QStringLiteral("Estradas"));
        Warnings gw;
        gw.attach(g.file);
        // Both objects have nodes in the first column, which is scanned before the unreadable
        // cell, so they are already reported when the scan ends.
        QCOMPARE(scanOffsets(g.file, kGrid), (QList<std::int32_t>{603, 724}));
        QCOMPARE(gw.texts, QStringList{QStringLiteral("Estradas : Error in index file !!")});
    }

    void noFileGrowsPastTwoGigabytes() {
        QTemporaryDir dir;
        const QString name = dir.filePath("big.cgf");
        writeAll(name, CgfFile::newTableImage(1, {}));
        QFile file(name);
        QVERIFY(file.open(QIODevice::ReadWrite | QIODevice::Unbuffered));
        // 100 bytes are left below the limit of 2147483647, while the line needs 81 + 40 = 121.
        QVERIFY(file.resize(0x7FFFFFFF - 100));  // sparse
        TableStore store(&file);
        CgfFile f(store, name);
        f.open({});
        const QByteArray header = f.header().encode();
        QCOMPARE(errorText([&] {
                     f.append(objectInfo(otPolyLineSet, {0, 1, 1, 0}, {0.5, 0.5}),
                              lineData({{0, 0}, {1, 1}}));
                 }),
                 QStringLiteral("Map table file would exceed 2147483647 bytes"));
        QCOMPARE(file.size(), 0x7FFFFFFF - 100);
        QCOMPARE(f.header().encode(), header);
        QVERIFY(file.seek(0));
        QCOMPARE(file.read(603), header);
    }
};

QTEST_GUILESS_MAIN(TestCgfFiles)
#include "tst_cgf_files.moc"
