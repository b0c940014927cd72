// Map tables against plain references, in the same run: every record of a 100,000-polyline table
// read from its memory image (against one file read and one pass over the bytes), a range scan
// over 1% of the area of a 1,000,000-object table with a 64 x 64 CartoIndex (against the chain
// walk), and 100,000 appends to an indexed table on disk (against a plain file loop).

#include <QFile>
#include <QTemporaryDir>

#include "BenchSupport.h"
#include "carto/core/CartoIndexBuilder.h"
#include "carto/core/MapSetGenerator.h"

namespace kdv::carto::bench {
namespace {

constexpr int kRoads = 100000;
constexpr int kAppends = 100000;
// Left, top, right, bottom, with the top above the bottom in value: 10 units wide and 7 high.
const TFloatRect kExtents{-54, -19, -44, -26};

MapSetOptions options(std::uint32_t seed) {
    MapSetOptions s;
    s.Seed = seed;
    s.Extents = kExtents;
    return s;
}

// Built on the first call and kept, so both readers work on the same bytes and generation stays
// out of their timed loops.
const QByteArray& roadsTable() {
    static const QByteArray image = [] {
        MapSetOptions s = options(101);
        s.Roads = kRoads;
        s.MaxRoadVertices = 10;
        return MapSetGenerator::images(s).Graphic;
    }();
    return image;
}

void ReadAll_carto(benchmark::State& state) {
    TableStore store(roadsTable());
    CgfFile table(store, QStringLiteral("roads.cgf"));
    table.open({});
    qint64 records = 0;
    for (auto _ : state) {
        qint64 sum = 0;
        records = 0;
        // A new walk starts the chain over on each iteration, and the count is reset with it, so
        // the items reported are those of one pass.
        CgfFile::ChainWalk walk(table);
        std::int32_t offset;
        CgfRecord r;
        while (walk.next(offset, r)) {
            // Adding the data size and the id to a sum that is kept stops the compiler from
            // dropping the reads.
            sum += table.readData(r).size() + r.ObjectId;
            ++records;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["items"] = double(records);
}

void ReadAll_file(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("roads.cgf"));
    {
        // The inner scope closes the file, so all its bytes are written before the timed loop
        // opens it again.
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(roadsTable());
    }
    for (auto _ : state) {
        QFile in(path);
        in.open(QIODevice::ReadOnly);
        const QByteArray bytes = in.readAll();
        std::uint64_t sum = 0;
        for (const char c : bytes)
            sum += std::uint8_t(c);
        benchmark::DoNotOptimize(sum);
    }
    // Counted in records although the loop works on bytes, so the time per item compares with the
    // engine's.
    state.counters["items"] = kRoads;
}

struct BigTable {
    MapSetGenerator::Images images;
    TFloatRect query;
};

const BigTable& bigTable() {
    static const BigTable t = [] {
        MapSetOptions s = options(202);
        // The four kinds add up to 700,000 + 250,000 + 40,000 + 10,000 = 1,000,000 objects.
        s.Points = 700000;
        s.Roads = 250000;
        s.Regions = 40000;
        s.Texts = 10000;
        s.Columns = 64;
        s.Rows = 64;
        BigTable t{MapSetGenerator::images(s), {}};
        // A tenth of the width and of the height: 1% of the area.
        const double w = (kExtents.Right - kExtents.Left) / 10,
                     h = (kExtents.Top - kExtents.Bottom) / 10;
        // With w = 1 and h = 0.7 the window runs from -50.3 to -49.3 and from -22.1 down to -22.8,
        // well inside the extents. The height is subtracted because y falls towards the bottom.
        t.query = {-50.3, -22.1, -50.3 + w, -22.1 - h};
        return t;
    }();
    return t;
}

// Both variants make the same scan call, and attaching the index is the only difference. The hits
// counter lets a reader check that they find the same number of objects.
void RangeScan(benchmark::State& state, bool indexed) {
    const BigTable& big = bigTable();
    // Declared before the table that works on them, so they outlive it.
    TableStore cgf(big.images.Graphic), cgi(big.images.CartoIndex), cgr(big.images.RecordIndex);
    CgfFile table(cgf, QStringLiteral("big.cgf"));
    table.open({});
    if (indexed)
        table.attachIndex(cgi, cgr);
    qint64 hits = 0;
    for (auto _ : state) {
        hits = 0;
        auto scan = table.scan(big.query);
        std::int32_t offset;
        CgfRecord r;
        while (scan.next(offset, r))
            ++hits;
        benchmark::DoNotOptimize(hits);
    }
    // One whole scan is the item, not one hit.
    state.counters["items"] = 1;
    state.counters["hits"] = double(hits);
}

void RangeScan_carto(benchmark::State& state) {
    RangeScan(state, true);
}
void RangeScan_chain(benchmark::State& state) {
    RangeScan(state, false);
}

// infos and data run in parallel: the same position in both describes one object.
struct Appended {
    std::vector<TSpatialObjInfo> infos;
    std::vector<QByteArray> data;
    std::uint16_t tableId = 0;
};

// Generated once and shared by both append benchmarks, so they store the same objects and
// generation is not timed.
const Appended& appendedObjects() {
    static const Appended a = [] {
        MapSetOptions s = options(303);
        s.Roads = kAppends;
        MapSetGenerator gen(s);
        Appended a;
        a.tableId = gen.tableId();
        TSpatialObjInfo info;
        QByteArray data;
        while (gen.next(info, data)) {
            a.infos.push_back(info);
            a.data.push_back(data);
        }
        return a;
    }();
    return a;
}

// The file closes on return, so the content is written out before a caller opens the path again.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
}

void Appends_carto(benchmark::State& state) {
    const Appended& objects = appendedObjects();
    for (auto _ : state) {
        // Each iteration appends to a new, empty table, and its setup is kept out of the time.
        state.PauseTiming();
        QTemporaryDir dir;
        const QString names[] = {dir.filePath("t.cgf"), dir.filePath("t.cgi"),
                                 dir.filePath("t.cgr")};
        writeFile(names[0], CgfFile::newTableImage(objects.tableId, {}));
        // The index gets the table's own id and a 64 x 64 grid over the extents the objects were
        // generated in.
        writeFile(names[1], CartoIndexBuilder(objects.tableId, 1, kExtents, {64, 64}).cartoIndex());
        writeFile(names[2], {});
        std::vector<std::unique_ptr<QFile>> files;
        std::vector<std::unique_ptr<TableStore>> stores;
        for (const QString& name : names) {
            files.push_back(std::make_unique<QFile>(name));
            // Unbuffered, so writes go straight to the system instead of gathering in QFile's own
            // buffer.
            files.back()->open(QIODevice::ReadWrite | QIODevice::Unbuffered);
            stores.push_back(std::make_unique<TableStore>(files.back().get()));
            stores.back()->loadImage();
        }
        CgfFile table(*stores[0], names[0]);
        table.open({});
        table.attachIndex(*stores[1], *stores[2]);
        state.ResumeTiming();
        for (std::size_t i = 0; i < objects.infos.size(); ++i)
            table.append(objects.infos[i], objects.data[i]);
        state.PauseTiming();
        // The stores hold plain pointers to the files, so they go first.
        stores.clear();
        files.clear();
        state.ResumeTiming();
    }
    state.counters["items"] = kAppends;
    // The value is multiplied by the iterations and divided by the measured time: 3 iterations of
    // 0.5 s give 300,000 / 1.5 = 200,000 appends a second.
    state.counters["appends/s"] =
        benchmark::Counter(double(kAppends), benchmark::Counter::kIsIterationInvariantRate);
}

void Appends_file(benchmark::State& state) {
    const Appended& objects = appendedObjects();
    // The same entries, ready to write; the header's counts change after each.
    std::vector<QByteArray> entries;
    // Follows where each entry will land, because its record stores the position of its own data:
    // the first entry starts right after the file header, and its data kEntryHeaderSize bytes
    // later. The timed loop must write the entries in this order from the same start, or the
    // stored offsets would not match.
    qint64 at = cgf::kHeaderSize;
    for (std::size_t i = 0; i < objects.infos.size(); ++i) {
        CgfRecord r;
        r.ObjectId = std::int32_t(i + 1);
        r.setInfo(objects.infos[i]);
        r.DataSize = std::int32_t(objects.data[i].size());
        r.DataOffset = std::int32_t(at + cgf::kEntryHeaderSize);
        entries.push_back(encodeEntry(r, objects.data[i]));
        at += entries.back().size();
    }
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        const QString name = dir.filePath("t.cgf");
        QByteArray header = CgfFile::newTableImage(objects.tableId, {});
        writeFile(name, header);
        QFile file(name);
        file.open(QIODevice::ReadWrite);
        state.ResumeTiming();
        qint64 end = cgf::kHeaderSize;
        // Each append costs two seeks and two writes: the entry at the end, then the whole header
        // at the start.
        for (std::size_t i = 0; i < entries.size(); ++i) {
            file.seek(end);
            file.write(entries[i]);
            end += entries[i].size();
            header[39] = char(i);  // the counts change
            file.seek(0);
            file.write(header);
        }
        // This file is buffered, so the flush brings the last writes into the measured time.
        file.flush();
    }
    state.counters["items"] = kAppends;
    state.counters["appends/s"] =
        benchmark::Counter(double(kAppends), benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(ReadAll_carto)->Name("CgfReadAllRecords/carto")->Unit(benchmark::kMillisecond);
BENCHMARK(ReadAll_file)->Name("CgfReadAllRecords/file")->Unit(benchmark::kMillisecond);
BENCHMARK(RangeScan_carto)->Name("CgfRangeScan1pct/carto")->Unit(benchmark::kMicrosecond);
BENCHMARK(RangeScan_chain)->Name("CgfRangeScan1pct/chain")->Unit(benchmark::kMicrosecond);
// A fixed iteration count becomes part of the benchmark's name, so both sides need the same one
// for the reporter to pair them.
BENCHMARK(Appends_carto)->Name("CgfAppend100k/carto")->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(Appends_file)->Name("CgfAppend100k/file")->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kdv::carto::bench
