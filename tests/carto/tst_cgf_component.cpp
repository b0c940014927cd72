// The map table component over CGF files: names, activation, writes checked against the file
// reopened, drawing, selection and custom pictures.
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include "carto/core/ByteStream.h"
#include "carto/core/CartoIndexBuilder.h"
#include "carto/core/CgfFormat.h"
#include "carto/core/CgfPath.h"
#include "carto/core/CgfTable.h"
#include "carto/core/MapSetGenerator.h"
#include "carto/core/TextMeasure.h"
#include "support/CgfFixtures.h"
#include "support/FakeTextMeasurer.h"
#include "support/RecordingCanvas.h"
#include "support/TestValues.h"

using namespace kdv::carto;
using namespace kdv::carto::test;

// Makes the type storable in a QVariant, which the test data columns of TFloatPoint need. The
// macro has to stand outside any namespace and before the first such column.
Q_DECLARE_METATYPE(TFloatPoint)

namespace {

// Builds the bytes of a geometry of one part: the part count 1, the point count, then two Doubles
// per point. Two points give 4 + 4 + 2 * 16 = 40 bytes. The caller wraps them in a ByteStream of
// its own. A ring is not closed here: a test that wants it closed repeats the first point.
QByteArray vertices(std::initializer_list<TFloatPoint> points) {
    ByteStream s;
    s.writeI32(1);
    s.writeI32(int(points.size()));
    for (const TFloatPoint& p : points) {
        s.writeF64(p.X);
        s.writeF64(p.Y);
    }
    return s.data();
}

// The checks return from this helper, not from the test that calls it: a failure is recorded, but
// the caller goes on with its next line. The size check catches a short write.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// A file that cannot be opened reads as an empty array, the same answer as for an empty file.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The counts add up to 40 + 120 + 60 + 20 = 240 objects, and the tests below rely on it: the last
// id is 240 and the next object added gets 241. The grid gives both columns and rows of the index;
// 0 leaves the table without one.
MapSetOptions generated(std::uint32_t seed, int grid) {
    MapSetOptions o;
    o.Seed = seed;
    o.Regions = 40;
    o.Roads = 120;
    o.Points = 60;
    o.Texts = 20;
    o.Columns = grid;
    o.Rows = grid;
    return o;
}

// Everything a caller can ask a table: records, scans, clicks and extents.
QStringList answers(TCGFTable& t) {
    QStringList out;
    TFloatRect ext;
    t.GetTableExtents(ext);
    // With 17 significant digits two different Doubles never print alike, so extents that differ
    // in the last bit make the lists differ.
    out << QStringLiteral("extents %1 %2 %3 %4 count %5 last %6")
               .arg(ext.Left, 0, 'g', 17)
               .arg(ext.Top, 0, 'g', 17)
               .arg(ext.Right, 0, 'g', 17)
               .arg(ext.Bottom, 0, 'g', 17)
               .arg(t.GetObjectCount())
               .arg(t.GetLastObjectId());
    // Goes one id past the last, so that a record answered there would show up. An id that cannot
    // be read leaves no line, which makes a deletion visible in the comparison.
    for (int id = 1; id <= t.GetLastObjectId() + 1; ++id) {
        TSpatialObjInfo info;
        ByteStream data;
        if (t.ReadObject(id, info, &data))
            out << QString::number(id) + QLatin1Char(' ') +
                       QString::fromLatin1(info.encode().toHex()) + QLatin1Char(' ') +
                       QString::fromLatin1(data.data().toHex());
    }
    // Scans over a grid of windows, cell edges included.
    const double w = ext.Right - ext.Left, h = ext.Top - ext.Bottom;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            // The extents are cut into 4 by 4 windows, j counting upwards from the bottom. With
            // extents 0 to 8 wide, window 1 runs from 2 to 4 and window 2 starts at 4: neighbours
            // share an edge, so an object on it has to be reported by the scans of both.
            const TFloatRect q{ext.Left + w * i / 4, ext.Bottom + h * (j + 1) / 4,
                               ext.Left + w * (i + 1) / 4, ext.Bottom + h * j / 4};
            t.QueryRect(q);
            QList<int> ids;
            // The walk covers the rectangle given to QueryRect and ends at -1; a window with
            // nothing in it gives an empty list.
            for (int id = t.QueryFirst(); id != -1; id = t.QueryNext())
                ids << id;
            // Sorting leaves just the set of ids to compare, so that a scan through the index and
            // one without it agree whatever order they report in.
            std::sort(ids.begin(), ids.end());
            QStringList s;
            for (int id : ids)
                s << QString::number(id);
            out << QStringLiteral("scan %1,%2: ").arg(i).arg(j) + s.join(QLatin1Char(','));
            // An eighth of the extents is half a window, so the click falls in the window's
            // middle.
            out << QStringLiteral("click %1,%2: %3")
                       .arg(i)
                       .arg(j)
                       .arg(t.FindObjectAt(q.Left + w / 8, q.Bottom + h / 8, 0.01));
        }
    return out;
}

// A viewport 200 pixels wide showing 100 map units; keeps the areas it is asked to repaint.
class AreaViewport : public QObject, public ViewportSink {
public:
    // The two lists run in parallel: entry i of both comes from the same repaint request.
    QList<TFloatRect> areas;
    QList<bool> full;
    QObject* viewportObject() override { return this; }
    // With 200 pixels for 100 units a pixel is half a unit, so the tests expect a margin of m
    // pixels to widen an area by m / 2 units.
    double ViewWidth() const override { return 100; }
    int Width() const override { return 200; }
    void InvalidateWorldRect(TGraphicTable*, const TFloatRect& r, bool f) override {
        areas << r;
        full << f;
    }
    void SelectionChanged(TGraphicTable*, const TFloatRect&) override {}
    void RemoveTable(TGraphicTable*) override {}
};

}  // namespace

// Qt Test runs a slot named with _data first and then its partner once for each row. All the tests
// write into one temporary directory, so a test that runs per row either puts the row's values
// into its file name or writes the file afresh.
class TestCgfComponent : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    QString path(const QString& name) const { return m_dir.filePath(name); }

private slots:
    // The first column is what the table is given, the second what it answers. Backslashes become
    // slashes and the extension becomes .cgf in small letters, while the rest of the name keeps
    // its capitals.
    void diskLocation_data() {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("stored");
        QTest::newRow("capitals kept, extension lower") << "C:\\Mapas\\ESTADOS.CGF"
                                                        << "C:/Mapas/ESTADOS.cgf";
        QTest::newRow("other extension") << "rodovias.cgi"
                                         << "rodovias.cgf";
        // The dot in the folder's name must not be taken for the start of an extension, or the
        // file name would be cut off.
        QTest::newRow("no extension") << "dir.x/cidades"
                                      << "dir.x/cidades.cgf";
        // Without its extension nothing is left of this name, so it counts as no location at all.
        QTest::newRow("extension alone") << ".cgf"
                                         << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void diskLocation() {
        QFETCH(QString, given);
        QFETCH(QString, stored);
        TCGFTable t;
        t.setDiskLocation(given);
        QCOMPARE(t.DiskLocation(), stored);
    }

    void capitalisedFilesAreFound() {
        QVERIFY(QDir(m_dir.path()).mkpath("Mapas"));
        MapSetGenerator::write(generated(3, 4), path("Mapas/Estados.CGF"));
        // After this the index file is all capitals while the graphic file is not, so neither name
        // can be derived from the other without ignoring case.
        QFile::rename(path("Mapas/Estados.cgi"), path("Mapas/ESTADOS.CGI"));
        TCGFTable t;
        // Folder, name and extension now differ in case from the disk, and every separator is a
        // backslash. On a file system that tells capitals apart, the table is found only by a
        // lookup that ignores case.
        t.setDiskLocation(path("mapas\\estados.cgf").replace('/', '\\'));
        // Asked before activation: whether a table is indexed is already settled by the files
        // found beside it.
        QVERIFY(t.Indexed());
        t.setActive(true);
        QVERIFY(t.Active());
        QCOMPARE(t.GetObjectCount(), 240);
        // A new table is created as named.
        TCGFTable n;
        n.setDiskLocation(path("Mapas/Novo.cgf"));
        QVERIFY(n.CreateTable());
        QVERIFY(QFile::exists(path("Mapas/Novo.cgf")));
    }

    void indexFilesDecideIndexed() {
        MapSetGenerator::write(generated(4, 4), path("meio.cgf"));
        // The .cgi stays, so this is half an index. It must count as none, yet the table still has
        // to open and answer.
        QFile::remove(path("meio.cgr"));
        TCGFTable t;
        t.setDiskLocation(path("meio.cgf"));
        QVERIFY(!t.Indexed());
        t.setActive(true);
        QCOMPARE(t.GetObjectCount(), 240);
        QCOMPARE(errorText([&] { t.setIndexed(true); }),
                 QStringLiteral("No .cgr index found for this table"));
        // With both files gone the text changes: the .cgr is named only while the .cgi is there. A
        // table without a disk location gets a third text, checked last.
        QFile::remove(path("meio.cgi"));
        QCOMPARE(errorText([&] { t.setIndexed(true); }),
                 QStringLiteral("No index found for this table"));
        TCGFTable none;
        QCOMPARE(errorText([&] { none.setIndexed(true); }),
                 QStringLiteral("No graphic table specified"));
    }

    void activationRefusals_data() {
        // The number chooses the damage in the test and also goes into the file name, so each row
        // works on a file of its own.
        QTest::addColumn<int>("damage");
        QTest::addColumn<QString>("message");  // %1: the disk location
        QTest::newRow("bad header") << 0 << "%1 is not a valid CGF file";
        QTest::newRow("old version") << 1 << "Outdated CGF file version";
        QTest::newRow("wrong password") << 2 << "Unable to open graphic table, invalid password";
    }
    void activationRefusals() {
        QFETCH(int, damage);
        QFETCH(QString, message);
        const QString file = path(QStringLiteral("recusa%1.cgf").arg(damage));
        // Only the third case gets a password. Its file is not damaged at all: the refusal comes
        // from opening it without one.
        CgfFile::writeNewTable(file, 7, damage == 2 ? QStringLiteral("segredo") : QString());
        const QByteArray good = readFile(file);
        QByteArray bad = good;
        // A single changed byte near the start of the header is enough to make the file
        // unrecognisable.
        if (damage == 0)
            bad[3] = 'X';
        if (damage == 1) {
            // The header is decoded, changed in one field and encoded again, so that the version
            // is the one thing left to refuse.
            CgfHeader h = CgfHeader::decode(good);
            h.Version = 100;
            bad.replace(0, cgf::kHeaderSize, h.encode());
        }
        writeFile(file, bad);
        TCGFTable t;
        t.setDiskLocation(file);
        // QString::arg complains when a text has no place marker, so the location is filled in
        // just for the row that has one.
        QCOMPARE(errorText([&] { t.setActive(true); }),
                 message.contains(QLatin1String("%1")) ? message.arg(t.DiskLocation()) : message);
        QVERIFY(!t.Active());
        // The file was closed: it can be replaced, and activation works once the cause is gone.
        if (damage == 2) {
            // Here the file was good all along, so the cure is the password; in the other two
            // cases the good bytes are put back.
            t.setPassword(QStringLiteral("segredo"));
        } else {
            QVERIFY(QFile::remove(file));
            writeFile(file, good);
        }
        // The same object is activated again, which shows that a refused activation leaves it
        // usable.
        t.setActive(true);
        QVERIFY(t.Active());
        QCOMPARE(t.GetObjectCount(), 0);
    }

    void foreignIndexRunsUnindexedUntilRebuilt() {
        MapSetGenerator::write(generated(5, 4), path("a.cgf"));
        MapSetGenerator::write(generated(6, 4), path("b.cgf"));
        // QFile::copy does not overwrite, so the old index has to go first. Afterwards table a has
        // the .cgi of table b but still its own .cgr.
        QFile::remove(path("a.cgi"));
        QFile::copy(path("b.cgi"), path("a.cgi"));
        TCGFTable t;
        t.setDiskLocation(path("a.cgf"));
        QList<int> reasons;
        // The table reports the index it cannot use through this event. On activation the id is 0,
        // since no object caused the request; the reason is 0 too.
        t.OnReIndexRequest = [&](TCGFTable*, tIndexRequestReason r, int id, const TFloatRect&,
                                 const TFloatRect&) {
            reasons << r;
            QCOMPARE(id, 0);
            // The rebuild runs while the activation is still under way. The new files are not
            // picked up by themselves: the table stays unindexed until it is told to use them.
            CartoIndexBuilder::rebuild(path("a.cgf"), QString());
        };
        t.setActive(true);
        QCOMPARE(reasons, QList<int>{0});
        QVERIFY(!t.Indexed());
        QVERIFY(t.file() && !t.file()->indexed());
        // The answers without an index are the reference: with the rebuilt index the table has to
        // give the same ones, down to the bytes of each record.
        const QStringList unindexed = answers(t);
        t.setIndexed(true);  // the handler rebuilt both files
        QVERIFY(t.file()->indexed());
        // Turning the rebuilt index on raised no second request.
        QCOMPARE(reasons.size(), 1);
        QCOMPARE(answers(t), unindexed);
    }

    void nextObjectWalksEveryLiveObject_data() {
        QTest::addColumn<int>("grid");
        QTest::addColumn<int>("deleted");
        // The deleted ids are the places where a walk can go wrong: none at all, the first object,
        // the one after it, one in the middle, the last but one and the last.
        for (int grid : {0, 4})
            for (int deleted : {0, 1, 2, 120, 239, 240})
                QTest::addRow("%s, deleted %d", grid ? "indexed" : "unindexed", deleted)
                    << grid << deleted;
    }
    // Walking from id 1 yields every live object once, in id order, the last one included.
    void nextObjectWalksEveryLiveObject() {
        QFETCH(int, grid);
        QFETCH(int, deleted);
        MapSetGenerator::write(generated(7, grid), path("walk.cgf"));
        // The using declaration makes the current id readable from the test, which has to know
        // where the walk stands.
        struct WalkedTable : TCGFTable {
            using TCGFTable::CurrentId;
        } t;
        t.setDiskLocation(path("walk.cgf"));
        QCOMPARE(t.Indexed(), grid != 0);
        t.setActive(true);
        QCOMPARE(t.GetLastObjectId(), 240);
        if (deleted)
            QVERIFY(t.DeleteObject(deleted));
        // Every id but the deleted one, in rising order. For a deleted id of 0 nothing is left
        // out.
        QList<int> expected;
        for (int id = 1; id <= 240; ++id)
            if (id != deleted)
                expected << id;
        QList<int> walked;
        std::unique_ptr<TSpatialObjE2> obj;
        t.SetCurrentId(1);
        // The limit of 500 steps ends the loop should the id ever stop advancing; a right walk
        // needs no more than 240.
        for (int steps = 0; t.CurrentId() <= 240 && steps < 500; ++steps) {
            // The id has to be taken before the call, because NextObject moves on to the next
            // object while it hands over this one.
            const int id = t.CurrentId();
            t.NextObject(obj);
            if (obj)
                walked << id;
        }
        QCOMPARE(walked, expected);
        // One past the last id is where the walk ends, also when object 240 itself was deleted.
        QCOMPARE(t.CurrentId(), 241);
    }

    void writesAgreeWithReopenedFile_data() {
        QTest::addColumn<int>("grid");
        QTest::addColumn<bool>("caches");
        QTest::addColumn<int>("operation");
        // The position of a name is the operation number in the test's switch, so the two must be
        // kept in the same order. Eight operations, with and without index and with and without
        // caches, make 32 rows.
        const char* names[] = {"add",    "modify shorter",   "modify longer",  "move",
                               "delete", "delete selection", "move selection", "move to"};
        for (int grid : {0, 4})
            for (bool caches : {false, true})
                for (int op = 0; op < 8; ++op)
                    QTest::addRow("%s, %s, %s", names[op], grid ? "indexed" : "unindexed",
                                  caches ? "caches" : "no caches")
                        << grid << caches << op;
    }
    void writesAgreeWithReopenedFile() {
        QFETCH(int, grid);
        QFETCH(bool, caches);
        QFETCH(int, operation);
        const QString file =
            path(QStringLiteral("w%1%2%3.cgf").arg(grid).arg(caches).arg(operation));
        // The seed follows the operation, so each operation works on a map of its own, while the
        // rows that differ just in caches get the same map.
        MapSetGenerator::write(generated(11 + operation, grid), file);
        TCGFTable t;
        t.setDiskLocation(file);
        // The caches are chosen before the table is activated, and a change has to reach the files
        // whether it goes through a memory copy or not.
        t.setCacheGraphic(caches);
        t.setCacheIndex(caches);
        t.setActive(true);
        QCOMPARE(t.file()->indexed(), grid != 0);
        TFloatRect e;
        t.GetTableExtents(e);
        // Kept to prove later that the operation changed something.
        const QStringList before = answers(t);
        // The first region of the generated table.
        int id = 1;
        // Walks up from id 1 to the first record of object type 0. The null pointer asks for the
        // record without its data.
        for (TSpatialObjInfo info; t.ReadObject(id, info, nullptr) && info.ObjectType != 0;)
            ++id;
        TFloatRect objectExtents;
        t.GetObjectExtents(id, objectExtents);
        switch (operation) {
            case 0: {
                // The line ends one unit beyond the top right corner, so that adding it also has
                // to widen the table's extents, in an indexed table past the area the index was
                // built for.
                ByteStream line(vertices({P(e.Left, e.Bottom), P(e.Right + 1, e.Top + 1)}));
                CanvasPen pen;
                QCOMPARE(t.AddPolyline(line, pen), 241);
                break;
            }
            case 1:
            case 2: {
                TSpatialObjInfo info;
                ByteStream data;
                // The record as it stands is read first and handed back with the new ring, so that
                // the geometry is all that is meant to change.
                QVERIFY(t.ReadObject(id, info, &data));
                QCOMPARE(int(info.ObjectType), 0);
                const double x = (objectExtents.Left + objectExtents.Right) / 2;
                const double y = (objectExtents.Top + objectExtents.Bottom) / 2;
                // The short ring has four points, 8 + 4 * 16 = 72 bytes; the long one has eight
                // points, 136 bytes. Together they cover new data that is smaller than what it
                // replaces and data that is larger.
                ByteStream ring(
                    operation == 1
                        ? vertices({P(x, y), P(x + 0.01, y), P(x, y + 0.01), P(x, y)})
                        : vertices({P(x, y), P(x + 3, y), P(x + 3, y + 3), P(x + 1, y + 4),
                                    P(x, y + 3), P(x - 1, y + 1), P(x - 2, y - 1), P(x, y)}));
                QVERIFY(t.ModifyObject(id, info, &ring));
                TFloatRect now;
                t.GetObjectExtents(id, now);
                // The short ring starts at the old centre x and goes no further left; the long one
                // has its leftmost vertex at x - 2.
                QCOMPARE(now.Left, x - (operation == 1 ? 0 : 2));
                break;
            }
            case 3:
                QVERIFY(t.MoveObject(id, 0.5, -0.25));
                break;
            case 4:
                QVERIFY(t.DeleteObject(id));
                QCOMPARE(t.GetObjectCount(), 239);
                break;
            case 5:
            case 6:
                // Three distinct ids are needed for the counts below, so the region found above
                // must be neither 3 nor 150; the check of the selection count would show it.
                QVERIFY(t.SelectObjects({3, id, 150}));
                QCOMPARE(t.GetSelectionCount(), 3);
                if (operation == 5) {
                    QVERIFY(t.DeleteSelection());
                    // 240 objects less the three selected leave 237, and the selection empties
                    // with them.
                    QCOMPARE(t.GetObjectCount(), 237);
                    QCOMPARE(t.GetSelectionCount(), 0);
                } else {
                    QVERIFY(t.MoveSelection(-0.75, 0.5));
                }
                break;
            case 7:
                // The target lies two units outside the extents on both axes, so the table's
                // extents have to grow with the move.
                QVERIFY(t.MoveObjectTo(id, e.Right + 2, e.Top + 2));
                break;
        }
        const QStringList live = answers(t);
        // Without this check an operation that did nothing would pass, since the reopened table
        // would agree with the unchanged one.
        QVERIFY(live != before);
        // The table is closed before anyone else opens the file, so what is compared next comes
        // from disk and not from its memory.
        t.setActive(false);
        // Reopened both ways: with and without the memory copies.
        for (bool reopenCaches : {false, true}) {
            TCGFTable r;
            r.setDiskLocation(file);
            r.setCacheGraphic(reopenCaches);
            r.setCacheIndex(reopenCaches);
            r.setActive(true);
            // The reopened table must give the answers the live one gave before it was closed:
            // extents, counts, records, scans and clicks.
            QCOMPARE(answers(r), live);
        }
    }

    void ramTableEdgeCases() {
        TCGFTable t;
        t.setRamFile(true);
        QVERIFY(t.CreateTable());
        CanvasPen pen;
        CanvasBrush brush;
        ByteStream square(vertices({P(0, 0), P(4, 0), P(4, 4), P(0, 4), P(0, 0)}));
        ByteStream line(vertices({P(10, 0), P(14, 0)}));
        ByteStream far(vertices({P(20, 20), P(24, 20), P(24, 24), P(20, 20)}));
        QCOMPARE(t.AddPolygonPen(square, pen, brush), 1);
        QCOMPARE(t.AddPolyline(line, pen), 2);
        QCOMPARE(t.AddPolygonPen(far, pen, brush), 3);
        int deletes = 0, changes = 0;
        t.OnObjectDelete = [&](TCGFTable*, int) { ++deletes; };
        t.OnSelectionChange = [&](TSpatialObjTable*) { ++changes; };

        // A lookup with tolerance 0 still finds the polygon holding the point.
        QCOMPARE(t.FindObjectAt(2, 2, 0), 1);
        // The same point is asked of two objects: the square from 0 to 4 holds it, while the
        // triangle starts at 20.
        QVERIFY(t.IsObjectAt(1, 2, 2));
        QVERIFY(!t.IsObjectAt(3, 2, 2));
        // The click is 0.05 above the line and within the tolerance of 0.1; at 0.5 it is beyond
        // it, and 0 stands for no object.
        QCOMPARE(t.FindObjectAt(12, 0.05, 0.1), 2);
        QCOMPARE(t.FindObjectAt(12, 0.5, 0.1), 0);

        // Deleting an id that does not exist is answered with false, and neither event may fire.
        QVERIFY(!t.DeleteObject(99));
        QCOMPARE(deletes, 0);
        QCOMPARE(changes, 0);

        // Adding an already selected id with add removes it.
        QVERIFY(t.AddSelectionObject(1, false));
        // The second argument adds to the selection instead of replacing it. The next call, for an
        // object already selected, takes it out and answers false.
        QVERIFY(t.AddSelectionObject(2, true));
        QVERIFY(!t.AddSelectionObject(1, true));
        QVERIFY(!t.IsSelected(1));
        QVERIFY(t.IsSelected(2));
        // A deleted object leaves the selection.
        changes = 0;
        QVERIFY(t.DeleteObject(2));
        QCOMPARE(deletes, 1);
        // The change of selection is reported although the caller asked for a deletion and not for
        // a deselection.
        QCOMPARE(changes, 1);
        QCOMPARE(t.GetSelectionCount(), 0);
        QVERIFY(!t.IsSelected(2));

        // NextObject at a deleted id yields nothing and moves on to the next live object.
        t.SetCurrentId(2);
        std::unique_ptr<TSpatialObjE2> obj;
        t.NextObject(obj);
        QVERIFY(!obj);
        // The step over the deleted id 2 leads to object 3, whose left edge is 20.
        t.NextObject(obj);
        QVERIFY(obj);
        TFloatRect e;
        TIsoRectRgnD2 r;
        obj->GetExtents(r);
        t.GetObjectExtents(3, e);
        QCOMPARE(e.Left, 20.0);
        // Object 3 was the last one, so the walk is over and the pointer comes back empty.
        t.NextObject(obj);
        QVERIFY(!obj);

        t.QueryRect({100, 200, 200, 100});
        QCOMPARE(t.QueryFirst(), -1);
        // The window reaches to x = 5 and the remaining triangle starts at 20, so the square is
        // the only answer and the next step ends the scan.
        t.QueryRect({-1, 5, 5, -1});
        QCOMPARE(t.QueryFirst(), 1);
        QCOMPARE(t.QueryNext(), -1);

        // A memory table after deactivation is empty.
        t.setActive(false);
        // A table in memory has no file to come back from: activated again it starts anew, with
        // its ids back at 0.
        t.setActive(true);
        QCOMPARE(t.GetObjectCount(), 0);
        QCOMPARE(t.GetLastObjectId(), 0);
        QCOMPARE(t.FindObjectAt(2, 2, 0), 0);
    }

    // Each refused operation names itself and the table; a read-only table keeps its file.
    void refusalTexts_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("readOnly");
        // An empty text means that the operation must not raise at all, as errorText gives an
        // empty string in that case.
        QTest::addColumn<QString>("expected");
        QTest::newRow("delete, inactive")
            << "DeleteObject" << false << "tbRodovias : Cannot DeleteObject, table inactive";
        QTest::newRow("delete, read-only")
            << "DeleteObject" << true << "tbRodovias : Cannot DeleteObject, table is read only";
        QTest::newRow("move to, inactive")
            << "MoveObjectTo" << false << "tbRodovias : Cannot MoveObject, table inactive";
        // Here the refusal comes with the name of the internal step, not of the operation called,
        // so the expected text differs from the inactive case in more than its ending.
        QTest::newRow("move to, read-only")
            << "MoveObjectTo" << true
            << "tbRodovias : InternalMoveObject failed, table is read-only";
        // Unlike its neighbours, ModifyObject does not raise on an inactive table; it answers
        // false.
        QTest::newRow("modify, inactive") << "ModifyObject" << false << "";
        QTest::newRow("modify, read-only")
            << "ModifyObject" << true
            << "tbRodovias : InternalModifyObject failed, table is read-only";
        QTest::newRow("add to selection, inactive")
            << "AddSelectionObject" << false
            << "tbRodovias : Cannot AddSelectionObject, table inactive";
        // Selecting changes nothing in the file, so a read-only table allows it.
        QTest::newRow("add to selection, read-only") << "AddSelectionObject" << true << "";
        QTest::newRow("select in a rectangle, inactive")
            << "SelectWithinRect" << false
            << "tbRodovias : Cannot SelectWithinRect, table inactive";
        QTest::newRow("delete the selection, inactive")
            << "DeleteSelection" << false << "tbRodovias : Cannot DeleteSelection, table inactive";
        QTest::newRow("delete the selection, read-only")
            << "DeleteSelection" << true
            << "tbRodovias : InternalDeleteObject failed, table is read only";
        QTest::newRow("move the selection, read-only")
            << "MoveSelection" << true
            << "tbRodovias : InternalMoveObject failed, table is read-only";
    }
    void refusalTexts() {
        QFETCH(QString, operation);
        QFETCH(bool, readOnly);
        QFETCH(QString, expected);
        const QString file = path("recusa.cgf");
        MapSetGenerator::write(generated(21, 0), file);
        TCGFTable t;
        t.setObjectName("tbRodovias");
        t.setDiskLocation(file);
        TSpatialObjInfo info;
        ByteStream data;
        // The read-only rows need an open table. Record 1 is read as well, so that ModifyObject is
        // refused for being read-only and not for lacking a record.
        if (readOnly) {
            t.setReadOnly(true);
            t.setActive(true);
            QVERIFY(t.ReadObject(1, info, &data));
            // This matches DeleteSelection and MoveSelection, but not AddSelectionObject. Those
            // two need a selected object, so that they have something to refuse.
            if (operation.endsWith(QLatin1String("Selection")))
                QVERIFY(t.AddSelectionObject(1, false));
        }
        const QByteArray before = readFile(file);
        // Entry i of this array belongs to name i of the list below; a new operation has to be
        // added at the same place in both.
        const std::function<void()> calls[] = {
            [&] { t.DeleteObject(1); },
            [&] { t.MoveObjectTo(1, 0, 0); },
            [&] { QCOMPARE(t.ModifyObject(1, info, &data), false); },
            [&] { t.AddSelectionObject(1, false); },
            [&] {
                t.SelectWithinRect({-60, 0, -30, -40}, false);
            },
            [&] { t.DeleteSelection(); },
            [&] { t.MoveSelection(1, 1); }};
        const QStringList names{"DeleteObject",       "MoveObjectTo",     "ModifyObject",
                                "AddSelectionObject", "SelectWithinRect", "DeleteSelection",
                                "MoveSelection"};
        // An unknown name would give the index -1 and read before the start of the array, so it is
        // ruled out first.
        QVERIFY(names.contains(operation));
        QCOMPARE(errorText(calls[names.indexOf(operation)]), expected);
        // Closing first gives any pending write the chance to reach the file, which must still be
        // what it was byte for byte.
        t.setActive(false);
        QCOMPARE(readFile(file), before);
    }

    void writesCheckActivityAndReadOnly() {
        const QString file = path("ro.cgf");
        MapSetGenerator::write(generated(21, 0), file);
        TCGFTable t;
        t.setObjectName("tbRodovias");
        t.setDiskLocation(file);
        // The table was never activated at this point, so both refusals must come before any
        // record is looked at.
        QCOMPARE(errorText([&] { t.DeleteObject(1); }),
                 QStringLiteral("tbRodovias : Cannot DeleteObject, table inactive"));
        QCOMPARE(errorText([&] { t.MoveObject(1, 1, 1); }),
                 QStringLiteral("tbRodovias : Cannot MoveObject, table inactive"));
        t.setReadOnly(true);
        t.setActive(true);
        const QByteArray before = readFile(file);
        QCOMPARE(errorText([&] { t.DeleteObject(1); }),
                 QStringLiteral("tbRodovias : Cannot DeleteObject, table is read only"));
        QCOMPARE(errorText([&] { t.MoveObject(1, 1, 1); }),
                 QStringLiteral("tbRodovias : InternalMoveObject failed, table is read-only"));
        CanvasPen pen;
        ByteStream line(vertices({P(-50, -20), P(-49, -21)}));
        // Adding to a read-only table is refused too, but with a general text that names neither
        // the table nor the operation.
        QCOMPARE(errorText([&] { t.AddPolyline(line, pen); }),
                 QStringLiteral("Fatal error writing to graphic file"));
        QCOMPARE(readFile(file), before);
    }

    // The repaint area of a new object is its extents widened by its draw margin in pixels
    // (half a map unit each here).
    // A table shown in a view repaints its extents when it comes and goes: drawn over on
    // activation, cleared on deactivation; 20 pixels of margin are 10 map units here.
    void activationRepaintsTheExtents() {
        TCGFTable t;
        t.setDiskLocation(path("ativa.cgf"));
        QVERIFY(t.CreateTable());
        // Rectangles are given as left, top, right, bottom with y growing upwards: this box runs
        // from 10 to 30 across and from 20 to 40 up. The viewport is attached afterwards, so the
        // repaint for adding is not among the recorded ones.
        QCOMPARE(t.AddEllipse({10, 40, 30, 20}, TObjStyle{}), 1);
        AreaViewport viewport;
        t.AddViewport(&viewport);
        t.setActive(false);
        t.setActive(true);
        // Ten units on each side: 10 - 10 = 0, 40 + 10 = 50, 30 + 10 = 40 and 20 - 10 = 10.
        const TFloatRect widened{0, 50, 40, 10};
        QCOMPARE(viewport.areas, (QList<TFloatRect>{widened, widened}));
        // The flags come in the order of the calls: true from the deactivation, which clears the
        // area, then false from the activation, which draws over it.
        QCOMPARE(viewport.full, (QList<bool>{true, false}));
    }

    void drawMargins_data() {
        QTest::addColumn<int>("kind");
        // The margin is in pixels; the test turns it into map units.
        QTest::addColumn<double>("margin");
        QTest::newRow("symbol size 10: 10 div 2 + 1") << 0 << 6.0;
        QTest::newRow("character of 12 points: 16 px font") << 1 << 16.0;
        // Four characters of 0.5 * 16 = 8 pixels make 32, more than the font height of 16, so the
        // width decides.
        QTest::newRow("label wider than high: its text width") << 2 << 32.0;
        // One character is 8 pixels wide, less than the font height of 16, so the height decides.
        QTest::newRow("label higher than wide: its font height") << 3 << 16.0;
        QTest::newRow("polyline: pen width 3") << 4 << 3.0;
    }
    void drawMargins() {
        QFETCH(int, kind);
        QFETCH(double, margin);
        FakeTextMeasurer measurer;
        // With this measurer text widths follow from arithmetic alone, and the expected margins do
        // not depend on the fonts installed.
        SetSharedTextMeasurer(&measurer);
        TCGFTable t;
        t.setRamFile(true);
        QVERIFY(t.CreateTable());
        AreaViewport viewport;
        t.AddViewport(&viewport);
        std::unique_ptr<TSpatialObjE2> obj;
        if (kind == 0) {
            auto p = std::make_unique<TPointD2_CGF>(TPointD2(10, 20));
            p->SymbolSize = 10;
            obj = std::move(p);
        } else if (kind == 1) {
            auto c = std::make_unique<TPointD2_CGF_Char>();
            c->SetXY(10, 20);
            c->FontSize = 12;
            obj = std::move(c);
        } else if (kind <= 3) {
            auto l = std::make_unique<TPointD2_CGF_Label>();
            l->SetXY(10, 20);
            l->FontSize = 12;
            // Arial measures half the pixel size a character: 4 of them at 16 px are 32 px.
            l->Text = kind == 2 ? QStringLiteral("ABCD") : QStringLiteral("A");
            obj = std::move(l);
        }
        // Kinds 0 to 3 have built an object by now; kind 4 has not and is added as a line.
        if (obj)
            QCOMPARE(t.AddSpatialObject(*obj), 1);
        else {
            CanvasPen pen;
            pen.Width = 3;
            // The line is almost a point, 0.0001 units high, so that its extents start at (10, 20)
            // like those of the other kinds and one set of checks serves them all.
            ByteStream line(vertices({P(10, 20), P(10, 20.0001)}));
            QCOMPARE(t.AddPolyline(line, pen), 1);
        }
        // The measurer is a local object, so the shared pointer must be cleared before it goes, or
        // later tests would measure through a dead one.
        SetSharedTextMeasurer(nullptr);
        QCOMPARE(viewport.areas.size(), 1);
        // Half a unit per pixel: the symbol's margin of 6 pixels becomes 3 units, and its area
        // starts at 10 - 3 = 7.
        const double d = margin / 2;
        QCOMPARE(viewport.areas[0].Left, 10 - d);
        QCOMPARE(viewport.areas[0].Bottom, 20 - d);
        // Right and top are compared loosely because the line of kind 4 ends 0.0001 higher than it
        // starts.
        QVERIFY(qAbs(viewport.areas[0].Right - (10 + d)) < 1e-3);
        QVERIFY(qAbs(viewport.areas[0].Top - (20 + d)) < 1e-3);
    }

    // Areas, lines, ellipses, pies and curves widen their repaint area by their pen width; a
    // text line and a scalable symbol by nothing, whatever their pen (4 pixels are 2 units here).
    void penWidthMargins_data() {
        QTest::addColumn<QString>("kind");
        // The margin is in pixels, and every kind is drawn with a pen of 4: the rows differ in
        // whether that pen counts.
        QTest::addColumn<double>("margin");
        QTest::newRow("polygon set") << "polygon" << 4.0;
        QTest::newRow("polyline set") << "polyline" << 4.0;
        QTest::newRow("ellipse") << "ellipse" << 4.0;
        QTest::newRow("pie") << "pie" << 4.0;
        QTest::newRow("Bezier curve") << "bezier" << 4.0;
        QTest::newRow("text line") << "text" << 0.0;
        QTest::newRow("scalable symbol") << "symbol" << 0.0;
    }
    void penWidthMargins() {
        QFETCH(QString, kind);
        QFETCH(double, margin);
        FakeTextMeasurer measurer;
        SetSharedTextMeasurer(&measurer);
        TCGFTable t;
        t.setRamFile(true);
        QVERIFY(t.CreateTable());
        AreaViewport viewport;
        t.AddViewport(&viewport);
        TObjStyle style;
        style.PenWidth = 4;
        int id = 0;
        if (kind == QLatin1String("polygon")) {
            // The ring has three corners and does not repeat the first.
            ByteStream ring(vertices({P(10, 20), P(30, 20), P(30, 40)}));
            id = t.AddPolygon(style, ring);
        } else if (kind == QLatin1String("polyline")) {
            ByteStream line(vertices({P(10, 20), P(30, 40)}));
            // The line takes its width from a pen and not from the style, so the 4 is given again
            // here.
            id = t.AddPolyline(line, CanvasPen{clBlack, 4, psSolid, pmCopy});
        } else if (kind == QLatin1String("ellipse")) {
            id = t.AddEllipse({10, 40, 30, 20}, style);
        } else if (kind == QLatin1String("pie")) {
            TPieD2_CGF pie;
            pie.Centre().SetXY(20, 30);
            pie.SetWidth(20);
            pie.SetHeight(20);
            pie.Sectors = {TPieSector{1, clRed, bsSolid}, TPieSector{3, clBlack, bsSolid}};
            pie.SetStyle(style);
            id = t.AddSpatialObject(pie);
        } else if (kind == QLatin1String("bezier")) {
            TPolyBezierCurveD2_CGF curve({P(10, 20), P(15, 40), P(25, 40), P(30, 20)});
            curve.SetStyle(style);
            id = t.AddSpatialObject(curve);
        } else if (kind == QLatin1String("text")) {
            TTextRec text;
            text.Text = QStringLiteral("Rua");
            text.X = 10;
            text.Y = 20;
            text.Width = 20;
            text.Height = 5;
            text.FontName = QStringLiteral("Arial");
            id = t.AddTextRec(text, style);
        } else {
            TScalableSymbolD2_CGF symbol;
            symbol.Position().SetXY(20, 30);
            symbol.SetHeight(6);
            symbol.SetStyle(style);
            id = t.AddSpatialObject(symbol);
        }
        // Cleared before the first check, since a failing check returns at once and would leave
        // the pointer to a local object behind.
        SetSharedTextMeasurer(nullptr);
        QCOMPARE(id, 1);
        TFloatRect e;
        // The area is measured against the extents the table itself reports, so the test need not
        // know how each kind works out its box.
        t.GetObjectExtents(1, e);
        // A flat or inverted box would make the margin comparison below worthless.
        QVERIFY(e.Right > e.Left && e.Top > e.Bottom);
        QCOMPARE(viewport.areas.size(), 1);
        const double d = margin / 2;
        const TFloatRect& a = viewport.areas[0];
        QCOMPARE(a.Left, e.Left - d);
        QCOMPARE(a.Top, e.Top + d);
        // With a margin of 4 pixels all four sides lie 2 units outside the extents; with 0 the
        // area is the extents themselves.
        QCOMPARE(a.Right, e.Right + d);
        QCOMPARE(a.Bottom, e.Bottom - d);
    }

    // IsObjectAt tests one object with no tolerance: on its line or in its area it is there,
    // half a unit beside the line it is not; outside the table's extents or for an unknown id
    // nothing is.
    void isObjectAtWithoutTolerance_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<TFloatPoint>("at");
        QTest::addColumn<bool>("there");
        QTest::newRow("on the line") << 1 << P(5, 5) << true;
        QTest::newRow("beside the line") << 1 << P(5, 5.5) << false;
        // The point lies inside object 2, but the question is about object 1: the answer must not
        // come from whatever else is there.
        QTest::newRow("the line, at the area") << 1 << P(25, 25) << false;
        QTest::newRow("inside the area") << 2 << P(25, 25) << true;
        QTest::newRow("the area, on the line") << 2 << P(5, 5) << false;
        // The point is on the line prolonged, yet outside the table's extents, which start at (0,
        // 0).
        QTest::newRow("beyond the table") << 1 << P(-1, -1) << false;
        QTest::newRow("unknown id") << 9 << P(5, 5) << false;
    }
    void isObjectAtWithoutTolerance() {
        QFETCH(int, id);
        QFETCH(TFloatPoint, at);
        QFETCH(bool, there);
        TCGFTable t;
        t.setRamFile(true);
        QVERIFY(t.CreateTable());
        ByteStream line(vertices({P(0, 0), P(10, 10)}));
        QCOMPARE(t.AddPolyline(line, CanvasPen{}), 1);
        // Together the two objects span 0 to 30, so all the points asked for but the one at -1 lie
        // within the table's extents.
        ByteStream square(vertices({P(20, 20), P(30, 20), P(30, 30), P(20, 30)}));
        QCOMPARE(t.AddPolygon(TObjStyle{}, square), 2);
        QCOMPARE(t.IsObjectAt(id, at.X, at.Y), there);
    }

    // The selection moves by the shifts OnPreMoveObjects leaves, and OnPostMoveObjects is told
    // them.
    void selectionMovedByTheShiftsLeft() {
        TCGFTable t;
        t.setRamFile(true);
        QVERIFY(t.CreateTable());
        QCOMPARE(t.AddEllipse({10, 40, 30, 20}, TObjStyle{}), 1);
        QVERIFY(t.AddSelectionObject(1, false));
        // The handler gets the shifts by reference and overwrites the 1 and 1 asked for below.
        t.OnPreMoveObjects = [](TCGFTable*, double& dx, double& dy, bool&) {
            dx = 5;
            dy = -1;
        };
        QList<double> told;
        t.OnPostMoveObjects = [&](TCGFTable*, double dx, double dy) { told = {dx, dy}; };
        QVERIFY(t.MoveSelection(1, 1));
        TFloatRect e;
        t.GetObjectExtents(1, e);
        // Each side moves by the handler's shift: 10 + 5, 40 - 1, 30 + 5 and 20 - 1.
        QCOMPARE(e, (TFloatRect{15, 39, 35, 19}));
        QCOMPARE(told, (QList<double>{5, -1}));
    }

    // Texts, scalable symbols and ellipses are hit inside their shapes and missed outside.
    void hitTestOfTextsAndSymbols() {
        TCGFTable t;
        t.setRamFile(true);
        QVERIFY(t.CreateTable());
        CanvasFont font;
        QCOMPARE(t.AddText(QStringLiteral("Rua"), font, 0, 10, 20, 8, 2, 0), 1);
        TScalableSymbolD2_CGF symbol;
        symbol.Position().SetXY(30, 20);
        symbol.HotSpot().SetXY(0.5, 0.5);
        symbol.SetHeight(4);
        QCOMPARE(t.AddSpatialObject(symbol), 2);
        // The centre is (44, 22) and the half axes are 4 and 2. For the corner point tested last,
        // (3.8 / 4)² + (1.8 / 2)² is about 1.71, more than 1, so it lies outside the curve though
        // inside the box.
        QCOMPARE(t.AddEllipse({40, 24, 48, 20}, TObjStyle{}), 3);

        QCOMPARE(t.FindObjectAt(14, 21, 0.01), 1);
        QVERIFY(t.IsObjectAt(1, 14, 21));
        QCOMPARE(t.FindObjectAt(31, 21, 0.01), 2);
        QVERIFY(t.IsObjectAt(2, 31, 21));
        QVERIFY(!t.IsObjectAt(2, 14, 21));
        // Between the text and the symbol there is nothing, so a box drawn too wide around either
        // would be noticed.
        QCOMPARE(t.FindObjectAt(24, 21, 0.01), 0);
        QCOMPARE(t.FindObjectAt(44, 22, 0.01), 3);
        // The corner of the ellipse's box lies outside the ellipse.
        QVERIFY(!t.IsObjectAt(3, 40.2, 23.8));
    }

    // A click finds an object whose shape holds the point whenever there is one, also where an
    // earlier object's box holds the point but its shape does not: random clicks over a generated
    // map, indexed and not, each answer checked against every object's own hit test.
    void clickFindsAShapeBehindAnotherBox_data() {
        QTest::addColumn<int>("grid");
        QTest::newRow("unindexed") << 0;
        QTest::newRow("indexed") << 4;
    }
    void clickFindsAShapeBehindAnotherBox() {
        QFETCH(int, grid);
        const QString file = path(QStringLiteral("clique%1.cgf").arg(grid));
        // Large regions, many overlapping: clicks often fall in several boxes.
        MapSetOptions o = generated(29, grid);
        o.Regions = 300;
        // Only areas are left, as a click without tolerance can fall inside one.
        o.Roads = o.Points = o.Texts = 0;
        o.MinRegionSize = 0.05;
        o.MaxRegionSize = 0.2;
        MapSetGenerator::write(o, file);
        TCGFTable t;
        t.setDiskLocation(file);
        t.setActive(true);
        QCOMPARE(t.file()->indexed(), grid != 0);
        TFloatRect e;
        t.GetTableExtents(e);
        // The fixed seed repeats the same 400 clicks in every run, for both the indexed and the
        // unindexed table.
        QRandomGenerator random(7);
        int behindABox = 0;
        for (int i = 0; i < 400; ++i) {
            const double x = e.Left + random.generateDouble() * (e.Right - e.Left);
            const double y = e.Bottom + random.generateDouble() * (e.Top - e.Bottom);
            QList<int> hits;
            bool boxMissed = false;
            // The reference answer: every object is asked in id order whether its shape holds the
            // point, without any search structure.
            for (int id = 1; id <= t.GetLastObjectId(); ++id) {
                if (t.IsObjectAt(id, x, y)) {
                    // Boxes are looked at just until the first hit, so the flag tells that an
                    // object with a lower id holds the point in its box but not in its shape.
                    hits << id;
                } else if (hits.isEmpty()) {
                    TFloatRect b;
                    t.GetObjectExtents(id, b);
                    boxMissed |= x >= b.Left && x <= b.Right && y >= b.Bottom && y <= b.Top;
                }
            }
            // Counts the clicks that are the hard case: a shape is there, but an earlier box would
            // mislead a search that stops at the first one.
            behindABox += !hits.isEmpty() && boxMissed;
            const int found = t.FindObjectAt(x, y, 0);
            // Where shapes overlap any of them is a right answer; with none there the answer must
            // be 0.
            QVERIFY2(hits.isEmpty() ? found == 0 : hits.contains(found),
                     qPrintable(QStringLiteral("click %1,%2 found %3, shapes there: %4")
                                    .arg(x)
                                    .arg(y)
                                    .arg(found)
                                    .arg(hits.size())));
        }
        // Makes sure the map is hard enough. Were there hardly any misleading boxes among the 400
        // clicks, the test would pass without having tested anything.
        QVERIFY2(behindABox > 20, qPrintable(QString::number(behindABox)));
    }

    // A small case: the triangle's box holds the click, its shape does not; the square does.
    void clickPassesOverATriangleBox() {
        TCGFTable t;
        t.setRamFile(true);
        QVERIFY(t.CreateTable());
        CanvasPen pen;
        CanvasBrush brush;
        // The long side is the line x + y = 10. The click at (8, 8) gives 16 and lies beyond it,
        // while (2, 2) gives 4 and lies inside.
        ByteStream triangle(vertices({P(0, 0), P(10, 0), P(0, 10), P(0, 0)}));
        ByteStream square(vertices({P(6, 6), P(12, 6), P(12, 12), P(6, 12), P(6, 6)}));
        QCOMPARE(t.AddPolygonPen(triangle, pen, brush), 1);
        QCOMPARE(t.AddPolygonPen(square, pen, brush), 2);
        QCOMPARE(t.FindObjectAt(8, 8, 0), 2);
        QCOMPARE(t.FindObjectAt(2, 2, 0), 1);
        // The point is inside the triangle's box but beyond its long side, and below the square,
        // which starts at y = 6.
        QCOMPARE(t.FindObjectAt(9.5, 5, 0), 0);
    }

    // A record damaged on disk is passed over by selections and clicks, with one warning that
    // names the table; the other objects are still found.
    void searchesPassOverADamagedRecord() {
        const QString file = path("danificada.cgf");
        {
            // The inner block ends the table's life, so that the file is released before its bytes
            // are changed.
            TCGFTable t;
            t.setDiskLocation(file);
            QVERIFY(t.CreateTable());
            ByteStream first(vertices({P(0, 0), P(10, 0)}));
            QCOMPARE(t.AddPolyline(first, CanvasPen{}), 1);
            ByteStream second(vertices({P(0, 5), P(10, 5)}));
            QCOMPARE(t.AddPolyline(second, CanvasPen{}), 2);
        }
        {
            // The first vertex of the first object (its record at 603, its data at 684, the
            // vertex after the two counts) becomes no number.
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadWrite));
            // The two counts take 4 bytes each, so 8 bytes on begins the X of the first vertex.
            // Eight bytes of 0xFF read as a Double are a NaN.
            QVERIFY(f.seek(684 + 8));
            f.write(QByteArray(8, char(0xFF)));
        }
        TCGFTable t;
        t.setObjectName(QStringLiteral("cgfRotas"));
        t.setDiskLocation(file);
        t.setActive(true);
        QStringList warnings;
        t.OnWarning = [&](TSpatialObjTable*, const QString& text) { warnings << text; };
        // The rectangle holds both lines, but only the sound one is selected and counted.
        QCOMPARE(t.SelectWithinRect({-1, 6, 11, -1}, false), 1);
        QVERIFY(t.IsSelected(2));
        QCOMPARE(t.FindObjectAt(5, 5, 0.1), 2);  // the damaged one's box is not hit: not read
        // The click lies on the damaged line itself: it is a miss and not an error.
        QCOMPARE(t.FindObjectAt(5, 0, 0.1), 0);
        // One warning came from the selection and one from the click at y = 0. The click at y = 5
        // added none.
        QCOMPARE(warnings.size(), 2);
        for (const QString& w : warnings)
            QVERIFY2(w.startsWith(QLatin1String("cgfRotas : ")), qPrintable(w));
    }

    // A symbol point is hit within half its symbol size in pixels, also beyond the table's
    // extents, which of a table of one point are that point alone.
    void clickOnASymbolPoint_data() {
        QTest::addColumn<double>("pixelsAway");
        QTest::addColumn<int>("found");
        QTest::newRow("on the point") << 0.0 << 1;
        QTest::newRow("3 px off, inside the 8 px symbol") << 3.0 << 1;
        QTest::newRow("5 px off, outside it") << 5.0 << 0;
    }
    void clickOnASymbolPoint() {
        QFETCH(double, pixelsAway);
        QFETCH(int, found);
        TCGFTable t;
        t.setRamFile(true);
        QVERIFY(t.CreateTable());
        QCOMPARE(t.AddSymbolPoint(1, 0x0000FF, 8, 10, 20), 1);
        // A pixel is a quarter of a unit, so half of the 8-pixel symbol is 1 unit.
        const double pixel = 0.25;
        // The offset is applied on both axes. Three pixels are 0.75 units and inside the symbol's
        // square, five are 1.25 and outside; both are off the table's extents, which are the
        // single point.
        const double x = 10 + pixelsAway * pixel, y = 20 - pixelsAway * pixel;
        QCOMPARE(t.FindObjectAt(x, y, pixel), found);
    }

    // A table as created: inactive, writable, every cache on, on disk, PointWidth 8.
    void createdState() {
        // Nothing is set before the checks, so a changed default shows up here first. Other tests
        // lean on these values, such as the point width and the caches.
        TCGFTable t;
        QVERIFY(!t.Active());
        QVERIFY(!t.ReadOnly());
        QVERIFY(t.CacheGraphic());
        QVERIFY(t.CacheIndex());
        QVERIFY(t.CacheCustomPoints());
        QVERIFY(!t.RamFile());
        QVERIFY(!t.Indexed());
        QCOMPARE(t.PointWidth, std::uint8_t(8));
        QCOMPARE(t.Password(), QString());
        QVERIFY(!t.About);
        QCOMPARE(t.Capabilities(), 15);
    }

    // Moving the selection stops at the first object whose move fails (here: cancelled); the
    // objects after it stay where they were.
    void selectionMoveStopsAtAFailure() {
        TCGFTable t;
        t.setRamFile(true);
        QVERIFY(t.CreateTable());
        ByteStream a(vertices({P(0, 0), P(1, 1)})), b(vertices({P(5, 5), P(6, 6)}));
        QCOMPARE(t.AddPolyline(a, CanvasPen()), 1);
        QCOMPARE(t.AddPolyline(b, CanvasPen()), 2);
        QVERIFY(t.AddSelectionObject(1, false));
        QVERIFY(t.AddSelectionObject(2, true));
        // Only object 1 is cancelled; the handler would let object 2 pass. That it stays where it
        // was therefore shows that the move ended at the first failure.
        t.OnObjectMove = [](TCGFTable*, int id, double&, double&, bool& cancel) {
            cancel = id == 1;
        };
        QVERIFY(!t.MoveSelection(10, 0));
        TFloatRect e;
        t.GetObjectExtents(1, e);
        QCOMPARE(e, (TFloatRect{0, 1, 1, 0}));
        t.GetObjectExtents(2, e);
        QCOMPARE(e, (TFloatRect{5, 6, 6, 5}));
    }

    // A click is looked for only within the table's extents widened by PointWidth pixels (8
    // unless set), even where a large symbol's square would still hold it.
    void clickWithinPointWidth_data() {
        // The value -1 leaves the width as the table was created with, so these rows also depend
        // on the default of 8.
        QTest::addColumn<int>("pointWidth");  // -1: as created
        QTest::addColumn<double>("pixelsAway");
        QTest::addColumn<int>("found");
        QTest::newRow("as created, 7.5 px") << -1 << 7.5 << 1;
        // Eight pixels are 2 units, exactly on the widened edge, which still counts as inside.
        QTest::newRow("as created, 8 px, on the widened edge") << -1 << 8.0 << 1;
        QTest::newRow("as created, 8.5 px") << -1 << 8.5 << 0;
        QTest::newRow("12, 11.5 px") << 12 << 11.5 << 1;
        QTest::newRow("12, 12.5 px") << 12 << 12.5 << 0;
    }
    void clickWithinPointWidth() {
        QFETCH(int, pointWidth);
        QFETCH(double, pixelsAway);
        QFETCH(int, found);
        TCGFTable t;
        t.setRamFile(true);
        QVERIFY(t.CreateTable());
        if (pointWidth >= 0)
            t.PointWidth = std::uint8_t(pointWidth);
        // A 40 px symbol: its hit square reaches 20 px from the point.
        QCOMPARE(t.AddSymbolPoint(1, 0x0000FF, 40, 10, 20), 1);
        // The symbol reaches 20 pixels, or 5 units, from its point. A miss at 12.5 pixels, 3.125
        // units, is therefore due to the limit and not to the symbol's size.
        const double pixel = 0.25;
        QCOMPARE(t.FindObjectAt(10 + pixelsAway * pixel, 20, pixel), found);
    }

    void drawing() {
        TCGFTable t;
        t.setRamFile(true);
        QVERIFY(t.CreateTable());
        CanvasPen pen;
        pen.Width = 3;
        ByteStream line(vertices({P(0, 0), P(10, 10)}));
        ByteStream line2(vertices({P(0, 10), P(10, 0)}));
        QCOMPARE(t.AddPolyline(line, pen), 1);
        QCOMPARE(t.AddPolyline(line2, pen), 2);
        const TRect device{0, 0, 100, 100};
        const TFloatRect view{0, 10, 10, 0};
        RecordingCanvas plain;
        bool cancel = false;
        // The result is false when the drawing ran to its end, and true when it was stopped. The
        // interval of 0 means that no callback is due.
        QVERIFY(!t.DrawObjects(view, plain, cancel, 0, nullptr, nullptr, device));
        // A line may reach the canvas by either operation, so both are counted; two objects must
        // give two calls.
        QCOMPARE(plain.ops().count(QStringLiteral("polyPolyline")) +
                     plain.ops().count(QStringLiteral("polyline")),
                 2);

        // The style stream replaces the stored style, 12 bytes per id.
        QByteArray styles(3 * TObjStyle::Size, '\0');
        TObjStyle red;
        red.PenColor = 0x0000FF;
        red.PenWidth = 5;
        // The id times the size of a style is its place: object 2 starts at byte 24. The first 12
        // bytes belong to id 0, which no object has.
        red.encode(styles, 2 * TObjStyle::Size);
        TObjStyle kept;
        kept.PenWidth = 3;
        // Object 1 gets an entry as well, with the width of 3 it already had, since the stream
        // replaces the stored style of each object.
        kept.encode(styles, 1 * TObjStyle::Size);
        ByteStream styleStream(styles);
        RecordingCanvas styled;
        t.DrawObjects(view, styled, cancel, 0, nullptr, &styleStream, device);
        QSet<int> widths;
        QSet<TColor> colours;
        // The pen is looked up in the recorded calls, as it is the pen at the time of drawing that
        // counts; the search text matches both line operations.
        for (const auto& c : styled.calls)
            if (c.op.contains(QLatin1String("olyline"))) {
                widths << c.pen.Width;
                colours << c.pen.Color;
            }
        QCOMPARE(widths, (QSet<int>{3, 5}));
        QVERIFY(colours.contains(0x0000FF));

        // A handler replaces object 2 by a copy of object 1 and drops nothing else.
        t.OnPreDrawObject = [&](TGraphicTable*, int id, std::unique_ptr<TSpatialObjE2>& obj) {
            if (id == 2) {
                // The handler calls back into the table that is being drawn. Moving the current id
                // must not disturb the drawing under way, which still has to end after two
                // objects.
                t.SetCurrentId(1);
                t.NextObject(obj);
            }
        };
        RecordingCanvas replaced;
        t.DrawObjects(view, replaced, cancel, 0, nullptr, nullptr, device);
        QList<QList<QPoint>> lines;
        for (const auto& c : replaced.calls)
            if (c.op.contains(QLatin1String("olyline")))
                lines << c.points;
        // Two lines with equal points show that object 2 was replaced and not left out.
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0], lines[1]);
        t.OnPreDrawObject = nullptr;
    }

    void drawingStops() {
        const QString file = path("pump.cgf");
        MapSetGenerator::write(generated(31, 4), file);
        TCGFTable t;
        t.setDiskLocation(file);
        t.setActive(true);
        TFloatRect view;
        t.GetTableExtents(view);
        int drawn = 0;
        t.OnPreDrawObject = [&](TGraphicTable*, int, std::unique_ptr<TSpatialObjE2>&) {
            ++drawn;
            // The pause outlasts the interval of 1 passed below, so that the callback is due after
            // every object and the counts are exact.
            QThread::msleep(3);
        };
        RecordingCanvas canvas;
        bool cancel = false;
        int pumped = 0;
        // The callback cancels.
        QVERIFY(t.DrawObjects(view, canvas, cancel, 1, nullptr, nullptr, {0, 0, 800, 600},
                              [&] { return ++pumped < 3; }));
        QVERIFY(cancel);
        // The callback answers true twice and false the third time. It ran after each object, so
        // three objects were drawn before the stop.
        QCOMPARE(pumped, 3);
        QCOMPARE(drawn, 3);
        // The table is deactivated during the callback.
        cancel = false;
        drawn = 0;
        // The callback answers true, so it is the closed table and not the callback that has to
        // end the drawing. Nothing may be read from the table after that.
        QVERIFY(t.DrawObjects(view, canvas, cancel, 1, nullptr, nullptr, {0, 0, 800, 600}, [&] {
            t.setActive(false);
            return true;
        }));
        QCOMPARE(drawn, 1);
        // No interval: the whole table is drawn, the callback never runs.
        t.setActive(true);
        cancel = false;
        drawn = 0;
        t.OnPreDrawObject = [&](TGraphicTable*, int, std::unique_ptr<TSpatialObjE2>&) { ++drawn; };
        // This callback would cancel at once if it were ever asked, so the full count below proves
        // that it was not.
        QVERIFY(!t.DrawObjects(view, canvas, cancel, 0, nullptr, nullptr, {0, 0, 800, 600},
                               [&] { return false; }));
        QCOMPARE(drawn, 240);
    }

    void customPoints() {
        const QString file = path("custom.cgf");
        writeFile(file, hexFixture("custom_points.cgf.hex"));
        // The answers must be the same whether the pictures are kept in memory or not.
        for (bool cached : {true, false}) {
            TCGFTable t;
            t.setDiskLocation(file);
            t.setCacheCustomPoints(cached);
            t.setActive(true);
            TCustomPnt p;
            // Ids of custom pictures start at 100, and the last one in this fixture is 101, so 99
            // and 102 lie just outside on either side.
            QCOMPARE(errorText([&] { t.GetCustomPoint(99, p); }),
                     QStringLiteral("pntID out of range"));
            QCOMPARE(errorText([&] { t.GetCustomPoint(102, p); }),
                     QStringLiteral("pntID out of range"));
            t.GetCustomPoint(100, p);
            QCOMPARE(p.Name, QStringLiteral("Casa"));
            QCOMPARE(BmpPictureSize(p.Picture.Bmp), QSize(1, 1));
            // Id 101 is in the range but its picture is gone. That is no error: the caller gets a
            // substitute name and an empty picture.
            t.GetCustomPoint(101, p);
            QCOMPARE(p.Name, QStringLiteral("Deleted point"));
            QVERIFY(p.Picture.Bmp.isEmpty());
        }
        // A symbol point drawn from the table gets the table's picture; one naming a deleted
        // picture or a missing one is skipped with one warning.
        TCGFTable t;
        t.setDiskLocation(file);
        t.setActive(true);
        // The points name, in this order, a picture of the table, a built-in symbol, and twice an
        // id past the last picture.
        QCOMPARE(t.AddSymbolPoint(100, 0x00FF00, 12, 5, 5), 1);
        QCOMPARE(t.AddSymbolPoint(1, 0x00FF00, 12, 6, 6), 2);
        QCOMPARE(t.AddSymbolPoint(150, 0x00FF00, 12, 7, 7), 3);
        QCOMPARE(t.AddSymbolPoint(150, 0x00FF00, 12, 8, 8), 4);
        QStringList warnings;
        t.OnWarning = [&](TSpatialObjTable*, const QString& text) { warnings << text; };
        RecordingCanvas canvas;
        bool cancel = false;
        t.DrawObjects({0, 10, 10, 0}, canvas, cancel, 0, nullptr, nullptr, {0, 0, 100, 100});
        // Just the point with picture 100 draws a bitmap; the built-in symbol is drawn by other
        // operations.
        QCOMPARE(canvas.ops().count(QStringLiteral("drawBitmap")), 1);
        // Two points name the missing picture, yet there is a single warning, so a map full of
        // such points does not flood the user.
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings[0].contains(QLatin1String("pntID out of range")),
                 qPrintable(warnings[0]));
        // The built-in symbol after them was drawn.
        QCOMPARE(canvas.ops().count(QStringLiteral("drawBitmap")), 1);
    }

    // A click on an edge of an object's box hits (a polygon's edge is not outside it), and so
    // does one at the tolerance from a line; a step further misses.
    void hitAtTheEdges_data() {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("tolerance");
        QTest::addColumn<int>("found");
        QTest::newRow("square's left edge") << 0.0 << 2.0 << 0.0 << 1;
        QTest::newRow("square's right edge") << 4.0 << 2.0 << 0.0 << 1;
        QTest::newRow("square's bottom edge") << 2.0 << 0.0 << 0.0 << 1;
        QTest::newRow("square's top edge") << 2.0 << 4.0 << 0.0 << 1;
        QTest::newRow("just left of the square") << -0.001 << 2.0 << 0.0 << 0;
        QTest::newRow("just above the square") << 2.0 << 4.001 << 0.0 << 0;
        // The values 12, 0.5 and 14.5 are exact as Doubles, so rounding cannot tip the rows that
        // lie right on the limit.
        QTest::newRow("line at the tolerance") << 12.0 << 0.5 << 0.5 << 2;
        QTest::newRow("line just beyond the tolerance") << 12.0 << 0.5001 << 0.5 << 0;
        // The line ends at x = 14, so the tolerance also reaches past its ends and not just to its
        // sides.
        QTest::newRow("past the line's end at the tolerance") << 14.5 << 0.0 << 0.5 << 2;
        QTest::newRow("past the line's end beyond it") << 14.5001 << 0.0 << 0.5 << 0;
    }
    void hitAtTheEdges() {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(double, tolerance);
        QFETCH(int, found);
        TCGFTable t;
        t.setRamFile(true);
        QVERIFY(t.CreateTable());
        ByteStream square(vertices({P(0, 0), P(4, 0), P(4, 4), P(0, 4), P(0, 0)}));
        ByteStream line(vertices({P(10, 0), P(14, 0)}));
        t.AddPolygonPen(square, CanvasPen{}, CanvasBrush{});
        t.AddPolyline(line, CanvasPen{});
        QCOMPARE(t.FindObjectAt(x, y, tolerance), found);
        // IsObjectAt knows no tolerance, so it can be compared only for the rows that have none;
        // those all concern the square, object 1.
        if (tolerance == 0)
            QCOMPARE(t.IsObjectAt(1, x, y), found == 1);
    }

    // Only a rectangle with Left < Right and Bottom < Top is scanned; one flat or turned round
    // on a single axis selects nothing, and without add it clears what was selected.
    void flatRectangleSelectsNothing_data() {
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("right");
        QTest::addColumn<double>("bottom");
        QTest::addColumn<int>("selected");
        QTest::newRow("over the square") << 1.0 << 3.0 << 3.0 << 1.0 << 1;
        QTest::newRow("no width") << 2.0 << 3.0 << 2.0 << 1.0 << 0;
        QTest::newRow("no height") << 1.0 << 2.0 << 3.0 << 2.0 << 0;
        // The coordinates are those of the first row with one pair exchanged, so nothing but the
        // order is wrong.
        QTest::newRow("left and right swapped") << 3.0 << 3.0 << 1.0 << 1.0 << 0;
        QTest::newRow("top and bottom swapped") << 1.0 << 1.0 << 3.0 << 3.0 << 0;
    }
    void flatRectangleSelectsNothing() {
        QFETCH(double, left);
        QFETCH(double, top);
        QFETCH(double, right);
        QFETCH(double, bottom);
        QFETCH(int, selected);
        TCGFTable t;
        t.setRamFile(true);
        QVERIFY(t.CreateTable());
        ByteStream square(vertices({P(0, 0), P(4, 0), P(4, 4), P(0, 4), P(0, 0)}));
        ByteStream line(vertices({P(10, 0), P(14, 0)}));
        t.AddPolygonPen(square, CanvasPen{}, CanvasBrush{});
        t.AddPolyline(line, CanvasPen{});
        // The line is selected beforehand. An empty selection afterwards thus shows that the call
        // cleared it, and not that there was nothing to clear.
        QCOMPARE(t.SelectWithinRect({9, 1, 15, -1}, false), 1);
        QCOMPARE(t.SelectWithinRect({left, top, right, bottom}, false), selected);
        QList<int> ids;
        t.GetSelectedIds(ids);
        // In the good row the square has replaced the line; in the others nothing is left.
        QCOMPARE(ids, selected ? QList<int>{1} : QList<int>{});
    }

    // A table that only touches the view, on any side, is drawn; one just apart is not.
    void touchingTableIsDrawn_data() {
        // Each row is a line that is the table's only object, so the table's extents are the line
        // itself, flat on one axis.
        QTest::addColumn<TFloatPoint>("from");
        QTest::addColumn<TFloatPoint>("to");
        QTest::addColumn<int>("drawn");
        QTest::newRow("left of the view") << P(-5, 5) << P(0, 5) << 1;
        QTest::newRow("right of the view") << P(10, 5) << P(15, 5) << 1;
        QTest::newRow("below the view") << P(5, -5) << P(5, 0) << 1;
        QTest::newRow("above the view") << P(5, 10) << P(5, 15) << 1;
        // The gap is a thousandth of a unit, a hundredth of a pixel at this scale: the test is
        // made in map units, not in pixels.
        QTest::newRow("just left of it") << P(-5, 5) << P(-0.001, 5) << 0;
        QTest::newRow("just above it") << P(5, 10.001) << P(5, 15) << 0;
    }
    void touchingTableIsDrawn() {
        QFETCH(TFloatPoint, from);
        QFETCH(TFloatPoint, to);
        QFETCH(int, drawn);
        TCGFTable t;
        t.setRamFile(true);
        QVERIFY(t.CreateTable());
        ByteStream line(vertices({from, to}));
        t.AddPolyline(line, CanvasPen{});
        int seen = 0;
        // Counting here tells whether the object came up for drawing at all, whatever the canvas
        // was then asked to do.
        t.OnPreDrawObject = [&](TGraphicTable*, int, std::unique_ptr<TSpatialObjE2>&) { ++seen; };
        RecordingCanvas canvas;
        bool cancel = false;
        t.DrawObjects({0, 10, 10, 0}, canvas, cancel, 0, nullptr, nullptr, {0, 0, 100, 100});
        QCOMPARE(seen, drawn);
    }

    void selectionScans() {
        TCGFTable t;
        t.setObjectName("tbCidades");
        // The text names the rectangle although the circle was asked for; callers that match the
        // text have to expect that.
        QCOMPARE(errorText([&] { t.SelectWithinCircle(false, 0, 0, 1); }),
                 QStringLiteral("tbCidades : Cannot SelectWithinRect, table inactive"));
        t.setRamFile(true);
        QVERIFY(t.CreateTable());
        CanvasPen pen;
        CanvasBrush brush;
        ByteStream square(vertices({P(0, 0), P(4, 0), P(4, 4), P(0, 4), P(0, 0)}));
        ByteStream line(vertices({P(10, 0), P(14, 0)}));
        ByteStream far(vertices({P(20, 20), P(24, 20), P(24, 24), P(20, 20)}));
        t.AddPolygonPen(square, pen, brush);
        t.AddPolyline(line, pen);
        t.AddPolygonPen(far, pen, brush);
        const auto selected = [&] {
            QList<int> ids;
            t.GetSelectedIds(ids);
            std::sort(ids.begin(), ids.end());
            return ids;
        };
        QCOMPARE(t.SelectWithinRect({-1, 5, 5, -1}, false), 1);
        QCOMPARE(selected(), QList<int>{1});
        // With add, what the rectangle meets is toggled.
        QCOMPARE(t.SelectWithinRect({3, 1, 11, -1}, true), 1);
        QCOMPARE(selected(), QList<int>{2});
        // A rectangle given upside down scans nothing.
        QCOMPARE(t.SelectWithinRect({-1, -1, 30, 30}, false), 0);
        // The corner (24, 24) is about 1.41 from the centre, inside the radius of 1.5. From (26,
        // 26) it is 2.83, beyond the radius of 1.
        QCOMPARE(t.SelectWithinCircle(false, 25, 25, 1.5), 1);
        QCOMPARE(selected(), QList<int>{3});
        QCOMPARE(t.SelectWithinCircle(false, 26, 26, 1), 0);
        // The long side is the line x + y = 5, so the square's corner (4, 4) sticks out. Meeting
        // the polygon is enough, an object need not lie wholly inside.
        ByteStream triangle(vertices({P(-1, -1), P(6, -1), P(-1, 6), P(-1, -1)}));
        QCOMPARE(t.SelectWithinPolygon(triangle, false), 1);
        QCOMPARE(selected(), QList<int>{1});

        TCGFTable areas;
        areas.setRamFile(true);
        QVERIFY(areas.CreateTable());
        // The area starts at x = 9, so it holds the line and the far triangle but not the square,
        // which ends at 4.
        ByteStream big(vertices({P(9, -5), P(30, -5), P(30, 30), P(9, 30), P(9, -5)}));
        areas.AddPolygonPen(big, pen, brush);
        areas.AddPolyline(line, pen);
        QVERIFY(t.SelectByTableObject(areas, 1));
        QCOMPARE(selected(), (QList<int>{2, 3}));
        QVERIFY(!t.SelectByTableObject(areas, 2));  // a line selects nothing
        // Objects 2 and 3 are still selected here: the refused call just before must have left the
        // selection alone. Deleting them leaves one.
        QVERIFY(t.DeleteSelection());
        QCOMPARE(t.GetObjectCount(), 1);
        TFloatRect e;
        t.GetTableExtents(e);
        // The extents shrink back to the square once the outer objects are gone.
        QCOMPARE(e, (TFloatRect{0, 4, 4, 0}));
    }

    void drawSelection() {
        TCGFTable t;
        t.setRamFile(true);
        QVERIFY(t.CreateTable());
        CanvasPen pen;
        pen.Color = 0x00FF00;
        ByteStream line(vertices({P(0, 5), P(10, 5)}));
        QCOMPARE(t.AddPolyline(line, pen), 1);
        QVERIFY(t.AddSelectionObject(1, false));
        RecordingCanvas canvas;
        // The selection takes its colour from the canvas brush and its width from the canvas pen,
        // not from the object's own green pen.
        canvas.Brush.Color = 0xFF0000;
        canvas.Pen.Width = 2;
        t.DrawSelection({0, 10, 10, 0}, canvas, {0, 0, 100, 100});
        // The line in the selection colour, then a tick every 5 pixels, 5 pixels long.
        QVERIFY(!canvas.calls.isEmpty());
        QCOMPARE(canvas.calls[0].op, QStringLiteral("polyPolyline"));
        QCOMPARE(canvas.calls[0].pen.Color, TColor(0xFF0000));
        QCOMPARE(canvas.calls[0].pen.Width, 2);
        int ticks = 0;
        for (const auto& c : canvas.calls)
            if (c.op == QLatin1String("line")) {
                ++ticks;
                // The line is level, so its ticks stand upright and both ends share one x.
                QCOMPARE(c.points[0].x(), c.points[1].x());
                // 5 pixels from the first to the last, both ends included.
                QCOMPARE(std::abs(c.points[0].y() - c.points[1].y()) + 1, 5);
            }
        // The line is 100 pixels long, and a tick every 5 makes about 20; one more or less depends
        // on how the ends are counted.
        QVERIFY2(ticks >= 19 && ticks <= 21, qPrintable(QString::number(ticks)));
    }

    // Sloped lines, whose tick ends fall well away from half pixels: a tick one pixel longer
    // or shorter, or ticks closer together, move some end to another pixel.
    void drawSelectionTicksOnSlopedLines_data() {
        QTest::addColumn<TFloatPoint>("from");
        QTest::addColumn<TFloatPoint>("to");
        // A tick stands at the start and then every 5 pixels: 70.7 / 5 is 14.1, so 1 + 14 = 15,
        // and 44.7 / 5 is 8.9, so 1 + 8 = 9.
        QTest::addColumn<int>("count");
        // A tick reaches 2.5 pixels to either side of the line. At 45 degrees that is 1.77 on each
        // axis, so around (10, 10) it goes from (11.77, 8.23) to (8.23, 11.77), rounded to (12, 8)
        // and (8, 12). The next centre is 3.54 further on both axes.
        QTest::addColumn<QList<QPoint>>("firstTicks");  // start and end of the first three
        // World (1, 9) is pixel (10, 10); one map unit is ten pixels.
        QTest::newRow("45 degrees, 70.7 px")
            << TFloatPoint{1, 9} << TFloatPoint{6, 4} << 15
            << QList<QPoint>{{12, 8}, {8, 12}, {15, 12}, {12, 15}, {19, 15}, {15, 19}};
        QTest::newRow("one across, two down, 44.7 px")
            << TFloatPoint{1, 9} << TFloatPoint{3, 5} << 9
            << QList<QPoint>{{12, 9}, {8, 11}, {14, 13}, {10, 16}, {17, 18}, {12, 20}};
    }

    void drawSelectionTicksOnSlopedLines() {
        QFETCH(TFloatPoint, from);
        QFETCH(TFloatPoint, to);
        QFETCH(int, count);
        QFETCH(QList<QPoint>, firstTicks);
        TCGFTable t;
        t.setRamFile(true);
        QVERIFY(t.CreateTable());
        ByteStream line(vertices({from, to}));
        QCOMPARE(t.AddPolyline(line, CanvasPen()), 1);
        QVERIFY(t.AddSelectionObject(1, false));
        RecordingCanvas canvas;
        t.DrawSelection({0, 10, 10, 0}, canvas, {0, 0, 100, 100});
        QList<QPoint> ends;
        for (const auto& c : canvas.calls)
            if (c.op == QLatin1String("line"))
                ends << c.points[0] << c.points[1];
        // Two ends are kept for each tick, and the line itself must not be among the calls
        // counted.
        QCOMPARE(ends.size(), 2 * count);
        QCOMPARE(ends.mid(0, 6), firstTicks);
    }

    void eventsAndPassword() {
        const QString file = path("eventos.cgf");
        MapSetGenerator::write(generated(41, 4), file);
        TCGFTable t;
        t.setDiskLocation(file);
        t.setActive(true);
        QList<int> added, reasons;
        t.OnObjectAdd = [&](TCGFTable*, int id) { added << id; };
        t.OnReIndexRequest = [&](TCGFTable*, tIndexRequestReason r, int id,
                                 const TFloatRect& needed, const TFloatRect& current) {
            // Reason and id go into the same list, so one request leaves two entries.
            reasons << r << id;
            // The event brings the area now needed and the one the index covers; the request is
            // justified by the first reaching further right.
            QVERIFY(needed.Right > current.Right);
        };
        TFloatRect e;
        t.GetTableExtents(e);
        CanvasPen pen;
        ByteStream inside(vertices({P(e.Left, e.Bottom), P(e.Left + 0.1, e.Bottom + 0.1)}));
        // Ends 5 units beyond the right edge. The line before it stays inside, so this one alone
        // may ask for a new index.
        ByteStream outside(vertices({P(e.Left, e.Bottom), P(e.Right + 5, e.Bottom + 0.1)}));
        QCOMPARE(t.AddPolyline(inside, pen), 241);
        QCOMPARE(t.AddPolyline(outside, pen), 242);
        QCOMPARE(added, (QList<int>{241, 242}));
        // A single request, for object 242, and its reason of 3 differs from the 0 given on
        // activation. Both objects were added all the same.
        QCOMPARE(reasons, (QList<int>{3, 242}));

        // A move handler may change the shift or cancel it.
        t.OnObjectMove = [&](TCGFTable*, int id, double& dx, double&, bool& cancel) {
            // For object 241 the shift of 5 asked for below becomes 1; a move of any other object
            // is cancelled.
            if (id == 241)
                dx = 1;
            else
                cancel = true;
        };
        TFloatRect before, after;
        t.GetObjectExtents(241, before);
        QVERIFY(t.MoveObject(241, 5, 0));
        t.GetObjectExtents(241, after);
        QCOMPARE(after.Left, before.Left + 1);
        t.GetObjectExtents(1, before);
        QVERIFY(!t.MoveObject(1, 5, 0));
        t.GetObjectExtents(1, after);
        QCOMPARE(after, before);
        // With the handler for single objects gone, only the one for the whole selection is left
        // to stop the next move.
        t.OnObjectMove = nullptr;
        t.SelectObjects({1, 2});
        t.OnPreMoveObjects = [](TCGFTable*, double&, double&, bool& cancel) { cancel = true; };
        QVERIFY(!t.MoveSelection(1, 1));
        t.GetObjectExtents(1, after);
        QCOMPARE(after, before);

        // The password set while active is stored: the next activation needs it.
        t.setPassword(QStringLiteral("senha-longa-demais"));
        // The password is cut to its first ten characters, and that shortened form is what a later
        // activation has to give.
        QCOMPARE(t.Password(), QStringLiteral("senha-long"));
        t.setActive(false);
        // A second object is used because the first still remembers the password.
        TCGFTable r;
        r.setDiskLocation(file);
        QCOMPARE(errorText([&] { r.setActive(true); }),
                 QStringLiteral("Unable to open graphic table, invalid password"));
        r.setPassword(QStringLiteral("senha-long"));
        r.setActive(true);
        // The 240 generated objects and the two lines added above; the cancelled moves have lost
        // none.
        QCOMPARE(r.GetObjectCount(), 242);
    }
};

// Runs the tests under a QCoreApplication, so that no display is needed. The .moc file has to be
// included after it because the class with Q_OBJECT is declared in a source file and not in a
// header.
QTEST_GUILESS_MAIN(TestCgfComponent)
#include "tst_cgf_component.moc"
