#pragma once
// Drives the map-table readers and writers over the three files of a table that may be damaged
// or hostile: the corrupt-input test and the fuzz target share it. Every failure must be a
// CEError; anything else escapes to the caller.

#include <QByteArray>
#include <cstdint>
#include <cstring>

#include "carto/core/ByteStream.h"
#include "carto/core/CartoIndexBuilder.h"
#include "carto/core/CgfObjects.h"
#include "carto/core/Errors.h"
#include "carto/core/SpatialObjTable.h"
#include "carto/core/Transform.h"
#include "tests/carto/support/NullCanvas.h"

namespace kdv::carto::test {

struct CgfInput {
    QByteArray Cgf;
    QByteArray Cgi;
    QByteArray Cgr;
};

// One input as three files: two 32-bit lengths (graphic file, CartoIndex), then the bytes of
// the three, the record index taking the rest. Lengths past the end are cut.
inline CgfInput splitCgfInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray all =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    if (all.size() < 8)
        return {all, {}, {}};
    const qsizetype rest = all.size() - 8;
    const qsizetype cgf = std::min<qsizetype>(le::getU32(all, 0), rest);
    const qsizetype cgi = std::min<qsizetype>(le::getU32(all, 4), rest - cgf);
    return {all.mid(8, cgf), all.mid(8 + cgf, cgi), all.mid(8 + cgf + cgi)};
}

inline QByteArray joinCgfInput(const CgfInput& in) {
    QByteArray head(8, '\0');
    le::putU32(head, 0, std::uint32_t(in.Cgf.size()));
    le::putU32(head, 4, std::uint32_t(in.Cgi.size()));
    return head + in.Cgf + in.Cgi + in.Cgr;
}

struct CgfExerciseResult {
    int Failures = 0;  // operations that ended in a CEError
    int Warnings = 0;
    int Records = 0;  // records read whole
    int Objects = 0;  // records built into objects and drawn
};

namespace detail {
template <class F>
void guarded(CgfExerciseResult& result, F&& f) {
    try {
        f();
    } catch (const CEError&) {
        ++result.Failures;
    }
}

// The table's custom pictures, read from the file each time.
class FilePictures : public CustomPointSource {
public:
    explicit FilePictures(const CgfFile& f) : m_file(f) {}
    void GetCustomPoint(int id, TCustomPnt& point) const override {
        if (id < 100 || id > m_file.header().LastCustomPointId)
            throw ERangeError(kPntIdOutOfRange);
        for (const auto& ref : m_file.customPoints())
            if (ref.Id == id) {
                const CgfCustomPoint p = m_file.readCustomPoint(ref.Offset);
                point = {p.Name, p.HotSpotX, p.HotSpotY, CanvasBitmap{p.Bmp}};
                return;
            }
        point = {QStringLiteral("Deleted point"), 0, 0, {}};
    }

private:
    const CgfFile& m_file;
};

// Builds the record's object, draws it on a canvas that draws nothing and writes it back. The
// factory's refusal of an unknown type and a picture the table does not hold are answers too.
inline void buildAndDraw(const CgfFile& f, const CgfRecord& r, ByteStream& data,
                         CgfExerciseResult& result) {
    std::unique_ptr<TSpatialObjE2> obj;
    try {
        obj = TSpatialObjE2_CGF::CreateFromObjInfo(r.info(), data);
    } catch (const InvalidObjInfo&) {
        return;
    } catch (const InvalidObjInfoSubType&) {
        return;
    }
    const FilePictures pictures(f);
    if (auto* p = dynamic_cast<TPointD2_CGF*>(obj.get()))
        p->Table = &pictures;
    if (auto* s = dynamic_cast<TScalableSymbolD2_CGF*>(obj.get()))
        s->Table = &pictures;
    const TFloatRect& e = r.Extents;
    const TWDTransform t({e.Left - 1, e.Top + 1, e.Right + 1, e.Bottom - 1}, {0, 0, 640, 480});
    NullCanvas canvas;
    try {
        obj->Draw(canvas, t);
    } catch (const ERangeError&) {
    }
    TSpatialObjInfo info = r.info();
    ByteStream back;
    obj->GetObjInfo(info, &back);
    ++result.Objects;
}

inline void readWhole(const CgfFile& f, std::int32_t offset, CgfExerciseResult& result) {
    const auto r = f.readRecord(offset);
    if (!r)
        return;
    guarded(result, [&] {
        ByteStream data(f.readData(*r));
        CheckGraphicObject(r->ObjectType, data, r->SubType);
        ++result.Records;
    });
    guarded(result, [&] {
        ByteStream data(f.readData(*r));
        buildAndDraw(f, *r, data, result);
    });
}

inline void scanAll(const CgfFile& f, const TFloatRect& query, CgfExerciseResult& result) {
    auto scan = f.scan(query);
    std::int32_t off;
    CgfRecord r;
    while (scan.next(off, r))
        readWhole(f, off, result);
}
}  // namespace detail

// Opens, scans, reads by id, walks point candidates and reads custom points; then, on the
// memory copies, builds an index, appends, changes and deletes, and scans again.
inline CgfExerciseResult exerciseCgf(const CgfInput& in) {
    using namespace detail;
    CgfExerciseResult result;
    TableStore cgf(in.Cgf), cgi(in.Cgi), cgr(in.Cgr);
    CgfFile f(cgf, QStringLiteral("fuzz.cgf"));
    f.setWarningHandler([&](const QString&) { ++result.Warnings; });
    // The stored password, so that a protected table is opened too.
    QString password;
    if (in.Cgf.size() >= cgf::kHeaderSize)
        password = CgfHeader::decode(in.Cgf.left(cgf::kHeaderSize)).password();
    try {
        f.open(password);
    } catch (const CEError&) {
        ++result.Failures;
        return result;
    }
    if (!in.Cgi.isEmpty())
        f.attachIndex(cgi, cgr);

    const TFloatRect e = f.header().Extents;
    const TFloatPoint c = FloatRectCenter(e);
    const double w = (e.Right - e.Left) / 2, h = (e.Top - e.Bottom) / 2;
    for (const TFloatRect& q : {TFloatRect{}, e, TFloatRect{e.Left, c.Y, c.X, e.Bottom},
                                TFloatRect{c.X, e.Top, e.Right, c.Y},
                                TFloatRect{c.X - w / 8, c.Y + h / 8, c.X + w / 8, c.Y - h / 8},
                                TFloatRect{e.Right, e.Top + 1, e.Right + 1, e.Top}})
        guarded(result, [&] { scanAll(f, q, result); });

    const std::int32_t last = f.header().LastObjectId;
    const std::int32_t past = last < INT32_MAX ? last + 1 : last;
    for (std::int32_t id : {-1, 0, 1, 2, 3, last - 1, last, past})
        guarded(result, [&] { readWhole(f, f.findById(id), result); });

    for (const TFloatPoint& p : {c, TFloatPoint{e.Left, e.Top}, TFloatPoint{e.Right, e.Bottom}})
        for (double reach : {0.0, w / 16})
            guarded(result, [&] {
                f.visitPointCandidates(p, reach, [&](std::int32_t off, const CgfRecord&) {
                    readWhole(f, off, result);
                    return false;
                });
            });

    guarded(result, [&] {
        for (const auto& point : f.customPoints())
            guarded(result, [&] { f.readCustomPoint(point.Offset); });
    });
    guarded(result, [&] { f.readCustomPoint(f.header().FirstCustomPointOffset); });

    guarded(result, [&] {
        const CartoIndexBuilder built = CartoIndexBuilder::build(f, CartoIndexBuilder::Grid{3, 3});
        TableStore builtCgi(built.cartoIndex()), builtCgr(built.recordIndex());
        CgfFile copy(cgf, QStringLiteral("copy.cgf"));
        copy.open(password);
        if (copy.attachIndex(builtCgi, builtCgr))
            scanAll(copy, {}, result);
    });

    // Writes over whatever the files hold, then the reads again.
    guarded(result, [&] {
        TSpatialObjInfo point;
        point.ObjectType = otPoint;
        point.Centroid = c;
        point.Extents = {c.X, c.Y, c.X, c.Y};
        f.append(point, QByteArray(4, '\x05'));
    });
    guarded(result, [&] {
        const std::int32_t off = f.findById(1);
        const auto r = f.readRecord(off);
        if (!r)
            return;
        const QByteArray longer(std::clamp(r->DataSize, 0, 4096) + 16, '\x01');
        f.modify(off, r->info(), &longer);
        const QByteArray shorter(4, '\x02');
        f.modify(off, r->info(), &shorter);
        f.markDeleted(off);
    });
    guarded(result, [&] { scanAll(f, {}, result); });
    return result;
}

}  // namespace kdv::carto::test
