// Map tables from outside: one input split into the graphic file, the CartoIndex and the record
// index, then opened, scanned, read by id (each record built into its object and drawn), walked
// for point candidates and custom points, indexed anew and written to. Damage must end in one of
// the engine's own errors. The same three files are then written to disk and opened through a
// TCGFTable, once on its memory images and once on the files, read-only: its objects are read by
// id, walked with NextObject and queried by rectangle, then the table is closed.

#include <QFile>
#include <QTemporaryDir>
#include <cstdint>

#include "carto/core/CgfTable.h"
#include "carto/core/TextMeasure.h"
#include "tests/carto/support/CgfExercise.h"
#include "tests/carto/support/FakeTextMeasurer.h"

namespace {

using namespace kdv::carto;
using kdv::carto::test::CgfInput;

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// The engine's errors, and the object factory's refusal of a record type it does not know.
template <class F>
bool answered(F&& f) {
    try {
        f();
        return true;
    } catch (const CEError&) {
    } catch (const InvalidObjInfo&) {
    } catch (const InvalidObjInfoSubType&) {
    }
    return false;
}

void drawOn(TSpatialObjE2& obj, const TFloatRect& e) {
    const TWDTransform t({e.Left - 1, e.Top + 1, e.Right + 1, e.Bottom - 1}, {0, 0, 640, 480});
    test::NullCanvas canvas;
    try {
        obj.Draw(canvas, t);
    } catch (const ERangeError&) {
    }
}

void driveTable(const QString& location, const QString& password, bool cached) {
    TCGFTable table;
    table.OnWarning = [](TSpatialObjTable*, const QString&) {};
    table.setCacheGraphic(cached);
    table.setCacheIndex(cached);
    table.setCacheCustomPoints(cached);
    table.setDiskLocation(location);  // indexed when the .cgi and .cgr are there
    table.setReadOnly(true);
    table.setPassword(password);
    if (!answered([&] { table.Activate(); }))
        return;

    TFloatRect e;
    table.GetTableExtents(e);
    const int last = table.GetLastObjectId();
    const int past = last < INT32_MAX ? last + 1 : last;
    for (int id : {-1, 0, 1, 2, 3, last - 1, last, past})
        answered([&] {
            TSpatialObjInfo info;
            ByteStream data;
            table.ReadObject(id, info, &data);
        });

    // The walk hands out each live object once; a damaged record ends it.
    answered([&] {
        table.SetCurrentId(1);
        std::unique_ptr<TSpatialObjE2> obj;
        table.NextObject(obj);  // null when id 1 is gone; the walk has moved on to the next
        do {
            if (obj)
                drawOn(*obj, e);
            table.NextObject(obj);
        } while (obj);
    });

    answered([&] {
        table.QueryRect(e);
        for (int id = table.QueryFirst(); id >= 0; id = table.QueryNext()) {
            TFloatRect r;
            table.GetObjectExtents(id, r);
        }
    });
    answered([&] { table.FindObjectAt(FloatRectCenter(e).X, FloatRectCenter(e).Y, 1); });
    table.Deactivate();
}

// The input as a table's files in a folder kept for the whole run.
void driveTableOnDisk(const CgfInput& in) {
    static QTemporaryDir dir;
    if (!dir.isValid())
        return;
    const QString base = dir.filePath(QStringLiteral("fuzz"));
    const QString cgi = base + QStringLiteral(".cgi"), cgr = base + QStringLiteral(".cgr");
    QFile::remove(cgi);
    QFile::remove(cgr);
    if (!writeFile(base + QStringLiteral(".cgf"), in.Cgf))
        return;
    if (!in.Cgi.isEmpty() && !(writeFile(cgi, in.Cgi) && writeFile(cgr, in.Cgr)))
        return;
    QString password;
    if (in.Cgf.size() >= cgf::kHeaderSize)
        password = CgfHeader::decode(in.Cgf.left(cgf::kHeaderSize)).password();
    for (bool cached : {true, false})
        driveTable(base + QStringLiteral(".cgf"), password, cached);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kdv::carto::test;
    // Character objects measure their text when they draw.
    static FakeTextMeasurer measurer;
    kdv::carto::SetSharedTextMeasurer(&measurer);
    const CgfInput in = splitCgfInput(data, size);
    exerciseCgf(in);
    driveTableOnDisk(in);
    return 0;
}
