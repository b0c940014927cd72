/*
 * Checks a generated map table, its grid index and its record index against one another, as byte
 * images in memory and, in one test, as files on disk. The helpers supply a small repeatable table
 * and a shared list of query rectangles. The tests mostly reach one result along two paths, such
 * as generating against appending, or scanning with an index against scanning without one. They
 * compare bytes where both paths must write the same, and answers where the layout may differ.
 */
#include <QtTest>
#include <algorithm>

#include "carto/core/ByteStream.h"
#include "carto/core/CartoIndexBuilder.h"
#include "carto/core/Errors.h"
#include "carto/core/MapSetGenerator.h"
#include "carto/core/SpatialObjTable.h"
#include "tests/carto/support/CgfFixtures.h"
#include "tests/carto/support/TestValues.h"

using namespace kdv::carto;
using namespace kdv::carto::test;

namespace {

// The four counts make 180 objects, a total several tests spell out, so a change here has to be
// carried over to them. Zero columns and rows ask for a table without a grid index.
MapSetOptions options(std::uint32_t seed, int columns = 6, int rows = 4) {
    MapSetOptions s;
    s.Seed = seed;
    s.Extents = {-54, -19, -44, -26};
    s.Regions = 25;
    s.Roads = 60;
    s.Points = 80;
    s.Texts = 15;
    s.Columns = columns;
    s.Rows = rows;
    return s;
}

// A set drops order and repeats, which suits comparing an indexed scan with a plain one but would
// hide an object reported twice. indexedScansReportEachObjectOnce compares sorted lists for that
// reason.
QSet<std::int32_t> scanSet(const CgfFile& f, const TFloatRect& r) {
    const auto offsets = scanOffsets(f, r);
    return QSet<std::int32_t>(offsets.begin(), offsets.end());
}

// Query rectangles over the table, corners and edges of its cells among them.
QList<TFloatRect> queries() {
    // The all-zero rectangle selects the whole table, as the count of 180 in
    // filesWrittenAllOrNothing shows. The third reaches beyond the extents on all four sides.
    QList<TFloatRect> out{{}, {-54, -19, -44, -26}, {-60, 0, -30, -40}};
    // The steps are exact in binary, so the loops run 10 / 1.25 = 8 by 7 / 1.75 = 4 times and add
    // 64 rectangles. 1.75 is also the row height of the default 4-row grid, so these rectangles
    // sit right on its row edges.
    for (double x = -54; x < -44; x += 1.25)
        for (double y = -26; y < -19; y += 1.75)
            out << TFloatRect{x, y + 1.75, x + 1.25, y} << TFloatRect{x, y + 0.3, x + 0.2, y};
    return out;
}

}  // namespace

class TestCgfGenerated : public QObject {
    Q_OBJECT
private slots:
    void sameSeedSameBytes() {
        const auto a = MapSetGenerator::images(options(11)),
                   b = MapSetGenerator::images(options(11));
        QCOMPARE(a.Graphic, b.Graphic);
        QCOMPARE(a.CartoIndex, b.CartoIndex);
        QCOMPARE(a.RecordIndex, b.RecordIndex);
        QVERIFY(MapSetGenerator::images(options(12)).Graphic != a.Graphic);

        MemoryTable t(a.Graphic, a.CartoIndex, a.RecordIndex);
        QVERIFY(t.open());
        const CgfHeader& h = t.file.header();
        QCOMPARE(h.ObjectCount, 180);
        QCOMPARE(h.LastObjectId, 180);
        QVERIFY(FloatRectInside(h.Extents, options(11).Extents));
        // Every kind is there, each record passes the writers' check.
        QSet<int> kinds;
        CgfFile::ChainWalk walk(t.file);
        std::int32_t off;
        CgfRecord r;
        while (walk.next(off, r)) {
            // Type and subtype share one number, type 1 with subtype 1 giving 11, which stays
            // unambiguous while subtypes are below 10.
            kinds << r.ObjectType * 10 + r.SubType;
            ByteStream data(t.file.readData(r));
            QVERIFY(CheckGraphicObject(r.ObjectType, data, r.SubType));
        }
        QCOMPARE(kinds, (QSet<int>{0, 10, 11, 20, 30}));
    }

    // A generated table is what appending its objects one by one to an empty table writes, and
    // read back and written anew it comes back byte for byte; its index, laid out cell by cell,
    // answers as the one kept up to date object by object.
    void readAndWrittenAnew_data() {
        QTest::addColumn<std::uint32_t>("seed");
        for (std::uint32_t seed : {1u, 2u, 77u, 4096u})
            QTest::newRow(qPrintable(QString::number(seed))) << seed;
    }
    void readAndWrittenAnew() {
        QFETCH(std::uint32_t, seed);
        const MapSetOptions s = options(seed);
        const auto images = MapSetGenerator::images(s);
        MapSetGenerator gen(s);
        // Holds no objects; it supplies the empty grid, with the extents and cell counts of the
        // generated one, that the appends below fill.
        const CartoIndexBuilder empty(gen.tableId(), 1, s.Extents, {s.Columns, s.Rows});

        MemoryTable appended(CgfFile::newTableImage(gen.tableId(), {}), empty.cartoIndex());
        QVERIFY(appended.open());
        TSpatialObjInfo info;
        QByteArray data;
        while (gen.next(info, data))
            appended.file.append(info, data);
        QCOMPARE(appended.cgf.image(), images.Graphic);
        QCOMPARE(appended.cgr.image(), images.RecordIndex);
        MemoryTable generated(images.Graphic, images.CartoIndex, images.RecordIndex);
        QVERIFY(generated.open());
        // The two paths lay out the index differently, so it is compared by size and by its
        // answers. The offsets are not sorted here, so both indexes must also report objects in
        // the same order.
        QCOMPARE(images.CartoIndex.size(), appended.cgi.size());
        for (const TFloatRect& q : queries())
            QCOMPARE(scanOffsets(generated.file, q), scanOffsets(appended.file, q));

        MemoryTable source(images.Graphic, images.CartoIndex, images.RecordIndex);
        QVERIFY(source.open());
        MemoryTable copy(CgfFile::newTableImage(gen.tableId(), {}), empty.cartoIndex());
        QVERIFY(copy.open());
        for (std::int32_t id = 1; id <= source.file.header().LastObjectId; ++id) {
            const auto r = source.file.readRecord(source.file.findById(id));
            QVERIFY(r);
            copy.file.append(r->info(), source.file.readData(*r));
        }
        QCOMPARE(copy.cgf.image(), images.Graphic);
        // The copy appends in the same order as the loop above, so here even the grid index must
        // agree byte for byte.
        QCOMPARE(copy.cgi.image(), appended.cgi.image());
        QCOMPARE(copy.cgr.image(), images.RecordIndex);
    }

    void builtIndexAnswersAsTheChain() {
        auto s = options(31, 0, 0);
        const auto images = MapSetGenerator::images(s);
        QVERIFY(images.CartoIndex.isEmpty());
        MemoryTable plain(images.Graphic);
        plain.open();
        // Some objects deleted first: the builder leaves them out of the grid only.
        for (std::int32_t id : {3, 50, 51, 179})
            QVERIFY(plain.file.markDeleted(plain.file.findById(id)));
        const auto built = CartoIndexBuilder::build(plain.file);
        const CartoIndexBuilder::Grid grid = CartoIndexBuilder::chooseGrid(
            plain.file.header().ObjectCount, plain.file.header().Extents);
        // The image is taken after the deletions, so both tables hold the same records and differ
        // in having indexes or not.
        MemoryTable indexed(plain.cgf.image(), built.cartoIndex(), built.recordIndex());
        QVERIFY(indexed.open());
        QCOMPARE(int(indexed.file.cartoIndex()->header().Columns), grid.Columns);
        QCOMPARE(indexed.file.cartoIndex()->header().Extents, plain.file.header().Extents);
        QCOMPARE(QByteArray(built.cartoIndex().left(30)), QByteArray(30, '\0'));
        for (const TFloatRect& q : queries())
            QCOMPARE(scanSet(indexed.file, q), scanSet(plain.file, q));
        // Every record, deleted ones included, has its record index entry.
        CgfFile::ChainWalk walk(plain.file);
        std::int32_t off;
        CgfRecord r;
        int records = 0;
        while (walk.next(off, r)) {
            QCOMPARE(indexed.file.recordIndex()->offsetOf(r.ObjectId), off);
            ++records;
        }
        // 180 and not 176, because the chain walk returns the four deleted records too.
        QCOMPARE(records, 180);
    }

    // An object spread over several cells is met once in a scan, wherever the scan starts: at
    // a cell's edge, inside a cell, just past a cell's left and bottom edges, beyond the grid.
    void indexedScansReportEachObjectOnce() {
        const MapSetOptions s = options(23);
        const auto images = MapSetGenerator::images(s);
        MemoryTable indexed(images.Graphic, images.CartoIndex, images.RecordIndex);
        QVERIFY(indexed.open());
        QVERIFY(indexed.file.indexed());
        MemoryTable plain(images.Graphic);
        QVERIFY(plain.open());
        const double w = (s.Extents.Right - s.Extents.Left) / s.Columns,
                     h = (s.Extents.Top - s.Extents.Bottom) / s.Rows;
        QList<TFloatRect> edges = queries();
        // Both loops run one step past the last cell, so at column 6 or row 4 the rectangles start
        // on the grid's right or top border and reach outside. That adds 7 * 5 * 4 = 140
        // rectangles to the 67 from queries().
        for (int c = 0; c <= s.Columns; ++c)
            for (int r = 0; r <= s.Rows; ++r) {
                const double x = s.Extents.Left + c * w, y = s.Extents.Bottom + r * h;
                // In order: one exact cell, a block of three columns by two rows, a cell-sized
                // rectangle centred on a grid corner, and one starting 0.05 inside the left and
                // bottom edges.
                edges << TFloatRect{x, y + h, x + w, y} << TFloatRect{x, y + 2 * h, x + 3 * w, y}
                      << TFloatRect{x + w / 2, y + h * 1.5, x + w * 1.5, y + h / 2}
                      << TFloatRect{x + 0.05, y + h, x + w, y + 0.05};
            }
        int met = 0;
        for (const TFloatRect& q : edges) {
            auto a = scanOffsets(indexed.file, q), b = scanOffsets(plain.file, q);
            // Sorting removes differences of order but keeps repeats, so an object reported from
            // two cells would make the lists differ.
            std::sort(a.begin(), a.end());
            std::sort(b.begin(), b.end());
            QCOMPARE(a, b);
            met += int(a.size());
        }
        // Two empty lists also compare equal; this total proves that the scans found objects.
        QVERIFY(met > 1000);
    }

    void chooseGrid_data() {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<TFloatRect>("extents");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::newRow("empty table") << qint64(0) << TFloatRect{} << 1 << 1;
        QTest::newRow("few objects") << qint64(20) << TFloatRect{0, 1, 1, 0} << 1 << 1;
        // The figures fit about 32 objects to a cell and cells close to square: 32 * 64 objects
        // make 64 cells, 8 by 8, and in the next row 50 cells over 20 by 10 units make 10 by 5.
        QTest::newRow("square") << qint64(32 * 64) << TFloatRect{0, 10, 10, 0} << 8 << 8;
        QTest::newRow("wide") << qint64(32 * 50) << TFloatRect{0, 10, 20, 0} << 10 << 5;
        // Extents without height still get one row, and the 10 cells all go to the columns.
        QTest::newRow("a line") << qint64(32 * 10) << TFloatRect{0, 5, 20, 5} << 10 << 1;
        QTest::newRow("a million") << qint64(1000000) << TFloatRect{0, 10, 10, 0} << 177 << 177;
        // 100000000 / 32 is 3125000 cells, which by shape alone would be about 17678 by 177. With
        // the columns held at 256 the rows are expected to grow as well, up to the same limit.
        QTest::newRow("at most 256 a side")
            << qint64(100000000) << TFloatRect{0, 1, 100, 0} << 256 << 256;
    }
    void chooseGrid() {
        QFETCH(qint64, count);
        QFETCH(TFloatRect, extents);
        const auto g = CartoIndexBuilder::chooseGrid(count, extents);
        QTEST(g.Columns, "columns");
        QTEST(g.Rows, "rows");
    }

    void filesWrittenAllOrNothing() {
        QTemporaryDir dir;
        const QString path = dir.filePath("Rodovias.cgf");
        const auto s = options(8);
        MapSetGenerator::write(s, path);
        const auto images = MapSetGenerator::images(s);
        // A file that cannot be opened reads as "missing", so it cannot be mistaken for an empty
        // one.
        const auto read = [](const QString& p) {
            QFile f(p);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("missing");
        };
        QCOMPARE(read(path), images.Graphic);
        QCOMPARE(read(dir.filePath("Rodovias.cgi")), images.CartoIndex);
        QCOMPARE(read(dir.filePath("Rodovias.cgr")), images.RecordIndex);

        // The re-index handler writes both files anew for the table as it is.
        QVERIFY(QFile::remove(dir.filePath("Rodovias.cgi")));
        CartoIndexBuilder::rebuild(path, {});
        MemoryTable t(read(path), read(dir.filePath("Rodovias.cgi")),
                      read(dir.filePath("Rodovias.cgr")));
        QVERIFY(t.open());
        QCOMPARE(scanSet(t.file, {}).size(), 180);
        // A table it cannot read is refused and nothing is written.
        const QString bad = dir.filePath("Bad.cgf");
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a map");
        // Closing flushes the text to disk, so the rebuild finds it in the file.
        f.close();
        QCOMPARE(errorText([&] { CartoIndexBuilder::rebuild(bad, {}); }),
                 bad + QStringLiteral(" is not a valid CGF file"));
        QVERIFY(!QFile::exists(dir.filePath("Bad.cgi")));
    }
};

QTEST_GUILESS_MAIN(TestCgfGenerated)
#include "tst_cgf_generated.moc"
