/*
 * Damages well-formed tables in thousands of seeded random ways and checks that reading them ends
 * in counted failures and warnings, not in an escaping exception. layoutOf() walks the undamaged
 * input once and notes where its counts, lengths and links lie; mutate() then writes wrong values
 * there, in a new copy per round, and exerciseCgf() reads the result. AddressSpaceCap is in force
 * during the rounds, so an allocation sized by a damaged count fails. The totals over the rounds
 * show that the damage was met and that reading often got past it.
 */
#include <sys/resource.h>
#include <QtTest>
#include <random>

#include "carto/core/MapSetGenerator.h"
#include "carto/core/TextMeasure.h"
#include "tests/carto/support/CgfExercise.h"
#include "tests/carto/support/CgfFixtures.h"
#include "tests/carto/support/FakeTextMeasurer.h"

using namespace kdv::carto;
using namespace kdv::carto::test;

Q_DECLARE_METATYPE(CgfInput)

namespace {

// Where the fields that readers trust lie in a well-formed table: counts, lengths, offsets.
struct Field {
    int file;  // 0 graphic, 1 CartoIndex, 2 record index
    qsizetype at;
    int width;
};

// Offsets belong to the undamaged input. A copy that has been cut may no longer reach them, which
// put() allows for.
struct Layout {
    QList<Field> fields;
    // Places that start a link of a chain, and the places it may point back to.
    QList<std::int32_t> records, nodes, customPoints;
    qsizetype cellTableEnd = 0;
};

// The custom point loop below has no guard against a cycle, so the input must be undamaged.
Layout layoutOf(const CgfInput& in) {
    Layout l;
    for (int at : {39, 43, 47, 94, 106, 110})
        l.fields.push_back({0, at, 4});
    l.fields.push_back({0, 31, 2});
    MemoryTable t(in.Cgf, in.Cgi, in.Cgr);
    // The password comes from the header itself, so a protected table opens too.
    t.open(CgfHeader::decode(in.Cgf.left(cgf::kHeaderSize)).password());
    CgfFile::ChainWalk walk(t.file);
    std::int32_t off;
    CgfRecord r;
    while (walk.next(off, r)) {
        l.records << off;
        for (int d : {0, 7, 44, 48})
            l.fields.push_back({0, off + d, 4});
        l.fields.push_back({0, off + 5, 2});
        l.fields.push_back({0, off + 4, 1});
        l.fields.push_back({0, r.DataOffset, 4});  // part or symbol counts
        // Data shorter than 12 bytes leave these two positions in whatever follows: a 4-byte
        // symbol record at 805 puts the first at 809, the next entry.
        l.fields.push_back({0, r.DataOffset + 4, 4});
        l.fields.push_back({0, r.DataOffset + 8, 4});
    }
    for (std::int32_t at = t.file.header().FirstCustomPointOffset;
         at > 0 && at + 18 <= in.Cgf.size(); at = le::getI32(in.Cgf, at + 4)) {
        l.customPoints << at;
        l.fields.push_back({0, at + 2, 2});
        l.fields.push_back({0, at + 4, 4});
        l.fields.push_back({0, at + 17, 1});
        // The BMP follows the name, and its own size field lies 2 bytes in: a point at 603 with a
        // 4-byte name has its BMP at 625 and the field at 627. The cast keeps name lengths above
        // 127 from turning negative.
        l.fields.push_back({0, at + 18 + std::uint8_t(in.Cgf[at + 17]) + 2, 4});  // BMP size
    }
    if (in.Cgi.size() >= cgf::kIndexHeaderSize) {
        const CartoIndexHeader h = CartoIndexHeader::decode(in.Cgi);
        l.cellTableEnd = h.cellTableEnd();
        for (int at : {30, 68, 70})
            l.fields.push_back({1, at, 2});
        l.fields.push_back({1, 32, 4});
        for (qsizetype at = cgf::kIndexHeaderSize; at + 4 <= l.cellTableEnd; at += 4)
            l.fields.push_back({1, at, 4});
        for (qsizetype at = l.cellTableEnd; at + cgf::kNodeSize <= in.Cgi.size();
             at += cgf::kNodeSize) {
            l.nodes << std::int32_t(at);
            l.fields.push_back({1, at, 4});
            l.fields.push_back({1, at + 6, 4});
        }
    }
    for (qsizetype at = 0; at + 4 <= in.Cgr.size(); at += 4)
        l.fields.push_back({2, at, 4});
    return l;
}

QByteArray& fileOf(CgfInput& in, int file) {
    return file == 0 ? in.Cgf : file == 1 ? in.Cgi : in.Cgr;
}

// Little-endian, low bytes first; bytes that would fall past the end are dropped, so the file
// keeps its length. With width 2, 0x7FFFFFFF is stored as FF FF.
void put(QByteArray& b, qsizetype at, int width, std::uint32_t v) {
    for (int i = 0; i < width && at + i < b.size(); ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

// One seeded damage: bit flips, a cut, a huge or outside value in a field, a link pointing
// back, a chain closed on itself.
QString mutate(CgfInput& in, const Layout& l, std::mt19937& rng) {
    // Gives 0 to n - 1, and 0 for an empty range, which avoids a division by zero but is no valid
    // index: lists that may be empty are tested first.
    const auto pick = [&](auto n) {
        return std::size_t(rng() % std::max<std::size_t>(std::size_t(n), 1));
    };
    const int file = int(pick(3));
    QByteArray& b = fileOf(in, file);
    switch (rng() % 6) {
        case 0: {
            if (b.isEmpty())
                return QStringLiteral("nothing");
            const int flips = 1 + int(pick(8));
            for (int i = 0; i < flips; ++i)
                b[qsizetype(pick(b.size()))] ^= char(1 << pick(8));
            return QStringLiteral("%1 bit flips in file %2").arg(flips).arg(file);
        }
        case 1: {
            // From 0, which empties the file, up to the full length, which leaves it as it is.
            const qsizetype size = qsizetype(pick(b.size() + 1));
            b.truncate(size);
            return QStringLiteral("file %1 cut at %2").arg(file).arg(size);
        }
        case 2: {
            const Field f = l.fields[qsizetype(pick(l.fields.size()))];
            const qsizetype size = fileOf(in, f.file).size();
            // Limits of signed 32-bit numbers, sizes around the end of the file, and counts that
            // overflow when multiplied: 0x10000000 points of 16 bytes make 2^32, which is 0 in 32
            // bits, while 0x0FFFFFFF stays just below.
            const std::uint32_t values[] = {0x7FFFFFFF,
                                            0x80000000,
                                            0xFFFFFFFF,
                                            0x40000000,
                                            0x10000000,
                                            0x0FFFFFFF,
                                            std::uint32_t(size),
                                            std::uint32_t(size - 1),
                                            std::uint32_t(size + 1),
                                            603,
                                            0};
            const std::uint32_t v = values[pick(std::size(values))];
            put(fileOf(in, f.file), f.at, f.width, v);
            return QStringLiteral("file %1 at %2 set to %3").arg(f.file).arg(f.at).arg(v);
        }
        case 3: {
            const Field f = l.fields[qsizetype(pick(l.fields.size()))];
            const std::uint32_t back = std::uint32_t(pick(f.at + 1));
            put(fileOf(in, f.file), f.at, f.width, back);
            return QStringLiteral("file %1 at %2 points back to %3")
                .arg(f.file)
                .arg(f.at)
                .arg(back);
        }
        case 4: {
            // Ids the file cannot hold, told alike by the header and by the last record.
            if (l.records.isEmpty())
                return QStringLiteral("nothing");
            // From 268435455 down to 511. Header and record agree, so comparing the two cannot
            // show the damage; a table sized by the id would be huge.
            const std::uint32_t id = 0x0FFFFFFF >> pick(20);
            put(in.Cgf, 39, 4, id);
            put(in.Cgf, l.records.last(), 4, id);
            return QStringLiteral("last id %1").arg(id);
        }
        default: {
            // A link to an earlier or the same element of its chain.
            const int chain = int(pick(3));
            const QList<std::int32_t>& items = chain == 0   ? l.records
                                               : chain == 1 ? l.nodes
                                                            : l.customPoints;
            if (items.isEmpty())
                return QStringLiteral("nothing");
            // j is at most i; equal values close the element on itself. Nodes are listed by
            // position, so the earlier one may belong to another cell's chain.
            const qsizetype i = qsizetype(pick(items.size())), j = qsizetype(pick(i + 1));
            const int link = chain == 0 ? 7 : chain == 1 ? 6 : 4;
            put(fileOf(in, chain == 1 ? 1 : 0), items[i] + link, 4, std::uint32_t(items[j]));
            return QStringLiteral("chain %1: element %2 links to %3").arg(chain).arg(i).arg(j);
        }
    }
}

// Caps the address space, so that an allocation sized by a file fails instead of succeeding.
class AddressSpaceCap {
public:
    // The soft limit is set to the present VmSize, which Linux gives in kB, plus the extra bytes.
    // The hard limit is kept, so the destructor can raise the soft one again.
    explicit AddressSpaceCap(qint64 extraBytes) {
        getrlimit(RLIMIT_AS, &m_old);
        QFile status(QStringLiteral("/proc/self/status"));
        qint64 current = 0;
        if (status.open(QIODevice::ReadOnly))
            for (const QByteArray& line : status.readAll().split('\n'))
                if (line.startsWith("VmSize:"))
                    current = line.mid(7).trimmed().split(' ').first().toLongLong() * 1024;
        rlimit cap = m_old;
        cap.rlim_cur = rlim_t(current + extraBytes);
        m_active = current > 0 && setrlimit(RLIMIT_AS, &cap) == 0;
    }
    ~AddressSpaceCap() { setrlimit(RLIMIT_AS, &m_old); }
    bool active() const { return m_active; }

private:
    rlimit m_old{};
    bool m_active = false;
};

}  // namespace

class TestCgfCorrupt : public QObject {
    Q_OBJECT
    kdv::carto::test::FakeTextMeasurer m_measurer;

private slots:
    void initTestCase() { kdv::carto::SetSharedTextMeasurer(&m_measurer); }
    void cleanupTestCase() { kdv::carto::SetSharedTextMeasurer(nullptr); }
    void mutatedTablesFailCleanly_data() {
        QTest::addColumn<CgfInput>("input");
        QTest::newRow("file objects") << CgfInput{fileObjectsTable(), {}, {}};
        QTest::newRow("password") << CgfInput{hexFixture("empty_password.cgf.hex"), {}, {}};
        QTest::newRow("three objects") << CgfInput{hexFixture("three_objects.cgf.hex"), {}, {}};
        QTest::newRow("custom points") << CgfInput{hexFixture("custom_points.cgf.hex"), {}, {}};
        QTest::newRow("2 x 2 grid")
            << CgfInput{hexFixture("grid_2x2.cgf.hex"), hexFixture("grid_2x2.cgi.hex"),
                        hexFixture("grid_2x2.cgr.hex")};
        MapSetOptions options;
        options.Seed = 3;
        options.Regions = 6;
        options.Roads = 10;
        options.Points = 12;
        options.Texts = 4;
        options.Columns = 4;
        options.Rows = 3;
        const auto generated = MapSetGenerator::images(options);
        QTest::newRow("generated")
            << CgfInput{generated.Graphic, generated.CartoIndex, generated.RecordIndex};
    }
    void mutatedTablesFailCleanly() {
        QFETCH(CgfInput, input);
        const Layout layout = layoutOf(input);
        const CgfExerciseResult clean = exerciseCgf(input);
        QCOMPARE(clean.Warnings, 0);
        std::mt19937 rng(20);
        CgfExerciseResult total;
        // Set after the undamaged run, so that 256 MiB come on top of the memory already in use.
        AddressSpaceCap cap(256 << 20);
        QVERIFY(cap.active());
        for (int round = 0; round < 4000; ++round) {
            CgfInput damaged = input;
            QString what = mutate(damaged, layout, rng);
            // About one round in four gets a second damage, placed by the undamaged layout even if
            // the first cut the file.
            if (rng() % 4 == 0)
                what += QStringLiteral("; ") + mutate(damaged, layout, rng);
            try {
                // exerciseCgf() counts failures itself; an exception leaving it, such as
                // std::bad_alloc, ends the test with the round and its damage named.
                const CgfExerciseResult r = exerciseCgf(damaged);
                total.Failures += r.Failures;
                total.Warnings += r.Warnings;
                total.Records += r.Records;
                total.Objects += r.Objects;
            } catch (const std::exception& e) {
                QFAIL(
                    qPrintable(QStringLiteral("round %1 (%2): %3").arg(round).arg(what, e.what())));
            }
        }
        // The damage was met by the checks, and reading still went on past much of it.
        QVERIFY(total.Failures > 100);
        // Ten records read in full in 4000 rounds would give 40000, so 1000 asks that a small part
        // gets through; smaller tables are excused.
        QVERIFY(total.Records > 1000 || clean.Records < 10);
        QVERIFY(total.Objects > 1000 || clean.Objects < 10);
        if (!layout.records.isEmpty())
            QVERIFY(total.Warnings > 10);
    }
};

QTEST_GUILESS_MAIN(TestCgfCorrupt)
#include "tst_cgf_corrupt.moc"
