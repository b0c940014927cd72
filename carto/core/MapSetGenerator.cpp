/*
 * Makes random map objects one at a time from a single seeded engine and streams them into a
 * graphic file, with grid indexes on request. writeGraphic pulls objects through next(), which
 * picks a kind in proportion to how many of it are left and hands over to the builder for that
 * kind. The builders share m_rng, so the order of the draws is part of the output: a draw added,
 * dropped or moved changes the objects after it for the same seed. images() and write() run this
 * same stream into memory or into a file.
 */
#include "carto/core/MapSetGenerator.h"

#include <QBuffer>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "carto/core/ByteStream.h"
#include "carto/core/Errors.h"
#include "carto/core/SpatialObjTable.h"

namespace kdv::carto {

namespace {

constexpr qsizetype kChunk = 1 << 20;

// A short write counts as a failure, just like the -1 of a device error.
void writeOut(QIODevice& out, const QByteArray& bytes) {
    if (out.write(bytes) != bytes.size())
        throw CEError(kFatalWriteError);
}

// Takes the geometry from the encoded bytes, so the header agrees with the stored record.
// info.ObjectType has to be set before the call.
void computeExtentsAndCentroid(TSpatialObjInfo& info, const QByteArray& data) {
    ByteStream stream(data);
    CalcExtentsAndCentroid(info.ObjectType, stream, info.Extents, info.Centroid);
}

}  // namespace

// The product is taken in 64 bits and cannot overflow; the remainder lies in 0 to 65534, and seed
// 1 gives 6121. Negative counts become zero here, so next() can add up m_left without a kind
// cancelling another.
MapSetGenerator::MapSetGenerator(const MapSetOptions& options)
    : m_options(options),
      m_rng(options.Seed),
      m_tableId(std::uint16_t(std::uint64_t(options.Seed) * 2654435761u % 65535)),
      m_left{std::max(options.Regions, 0), std::max(options.Roads, 0), std::max(options.Points, 0),
             std::max(options.Texts, 0)} {
    NormalizeFloatRect(m_options.Extents);
}

// The top 53 bits scaled by 2^-53 give a fraction in [0, 1). One draw is used even when lo equals
// hi.
double MapSetGenerator::uniform(double lo, double hi) {
    // From the raw bits: the standard distributions differ between libraries.
    return lo + (hi - lo) * (double(m_rng() >> 11) * 0x1.0p-53);
}

// Both ends are included: between(1, 3) adds a remainder of 0 to 2 to 1. hi must not be below lo,
// as hi = lo - 1 would divide by zero.
int MapSetGenerator::between(int lo, int hi) {
    return lo + int(m_rng() % std::uint64_t(hi - lo + 1));
}

TFloatPoint MapSetGenerator::pointIn(double margin) {
    const TFloatRect& e = m_options.Extents;
    // Capped at half the side: a margin too big for the extents yields the middle instead of a
    // reversed range.
    const double mx = std::min(margin, (e.Right - e.Left) / 2);
    const double my = std::min(margin, (e.Top - e.Bottom) / 2);
    // Braces evaluate left to right, so X takes the first draw and Y the second with any compiler.
    return {uniform(e.Left + mx, e.Right - mx), uniform(e.Bottom + my, e.Top - my)};
}

TObjStyle MapSetGenerator::style(std::uint8_t brushStyle) {
    TObjStyle s;
    s.PenColor = TColor(m_rng() & 0xFFFFFF);
    s.PenWidth = std::uint8_t(between(1, 3));
    s.BrushColor = TColor(m_rng() & 0xFFFFFF);
    s.BrushStyle = brushStyle;
    return s;
}

bool MapSetGenerator::next(TSpatialObjInfo& info, QByteArray& data) {
    const int remaining = m_left[0] + m_left[1] + m_left[2] + m_left[3];
    if (remaining <= 0)
        return false;
    // With 2, 3, 0 and 1 objects left, pick runs from 0 to 5; a 4 passes the two regions, becomes
    // 2 and lands on a road. A used-up kind has no width and is skipped.
    int pick = between(0, remaining - 1), kind = 0;
    while (pick >= m_left[kind])
        pick -= m_left[kind++];
    --m_left[kind];
    // The caller reuses both objects. Without the reset the SubType of a cased road would stay on
    // the next object.
    info = TSpatialObjInfo();
    data.clear();
    switch (kind) {
        case 0:
            region(info, data);
            break;
        case 1:
            road(info, data);
            break;
        case 2:
            point(info, data);
            break;
        default:
            text(info, data);
            break;
    }
    return true;
}

void MapSetGenerator::region(TSpatialObjInfo& info, QByteArray& data) {
    const TFloatRect& e = m_options.Extents;
    const double span = std::min(e.Right - e.Left, e.Top - e.Bottom);
    const double r = span * uniform(m_options.MinRegionSize, m_options.MaxRegionSize);
    const TFloatPoint c = pointIn(r);
    const bool hole = between(0, 1) == 1;
    ByteStream s;
    s.writeI32(hole ? 2 : 1);
    const auto ring = [&](int n, double r0, double r1) {
        s.writeI32(n);
        for (int i = 0; i < n; ++i) {
            const double a = 2 * std::numbers::pi * i / n, rad = uniform(r0, r1);
            s.writeF64(c.X + rad * std::cos(a));
            s.writeF64(c.Y + rad * std::sin(a));
        }
    };
    // Growing angles keep a ring from crossing itself. The hole stays inside too: with four
    // vertices, all at 0.6 r, the sides pass the centre at about 0.42 r, and the hole reaches 0.4
    // r at most.
    ring(between(4, std::max(4, m_options.MaxRingVertices)), 0.6 * r, r);
    if (hole)
        ring(between(3, 8), 0.15 * r, 0.4 * r);
    data = s.data();
    info.ObjectType = otRegionSet;
    info.Style = style(bsSolid);
    computeExtentsAndCentroid(info, data);
}

void MapSetGenerator::road(TSpatialObjInfo& info, QByteArray& data) {
    const TFloatRect& e = m_options.Extents;
    const double step = std::min(e.Right - e.Left, e.Top - e.Bottom) * m_options.RoadStep;
    const int n = between(2, std::max(2, m_options.MaxRoadVertices));
    TFloatPoint p = pointIn(0);
    double heading = uniform(0, 2 * std::numbers::pi);
    ByteStream s;
    s.writeI32(1);
    s.writeI32(n);
    for (int i = 0; i < n; ++i) {
        s.writeF64(p.X);
        s.writeF64(p.Y);
        heading += uniform(-0.5, 0.5);
        TFloatPoint q{p.X + step * std::cos(heading), p.Y + step * std::sin(heading)};
        if (!PtInFloatRect(q, e)) {  // turn back at the border
            heading += std::numbers::pi;
            // Near a corner the reversed step may leave as well. Clamping keeps q inside, which
            // the next round relies on.
            q = {std::clamp(p.X + step * std::cos(heading), e.Left, e.Right),
                 std::clamp(p.Y + step * std::sin(heading), e.Bottom, e.Top)};
        }
        p = q;
    }
    info.ObjectType = otPolyLineSet;
    info.Style = style(bsClear);
    // Every third road has a casing: the outline pen after the vertices.
    if (between(0, 2) == 0) {
        // SubType 1 and the pen that follows belong together; a plain road has neither.
        info.SubType = 1;
        s.writeU32(std::uint32_t(m_rng() & 0xFFFFFF));
        s.writeU8(psSolid);
        s.writeU8(pmCopy);
        s.writeI32(between(1, 3));
    }
    data = s.data();
    computeExtentsAndCentroid(info, data);
}

void MapSetGenerator::point(TSpatialObjInfo& info, QByteArray& data) {
    const TFloatPoint p = pointIn(0);
    info.ObjectType = otPoint;
    info.Style = {clBlack, pmCopy, 1, psSolid, TColor(m_rng() & 0xFFFFFF), bsSolid};
    // Set directly, because the record of a point holds no coordinates to compute them from.
    info.Centroid = p;
    info.Extents = {p.X, p.Y, p.X, p.Y};
    ByteStream s;
    s.writeI16(std::int16_t(between(0, 14)));
    s.writeI16(std::int16_t(between(4, 16)));
    data = s.data();
}

void MapSetGenerator::text(TSpatialObjInfo& info, QByteArray& data) {
    const TFloatRect& e = m_options.Extents;
    TTextRec t;
    t.Text = QStringLiteral("Rua %1").arg(between(1, 9999));
    t.Height = std::min(e.Right - e.Left, e.Top - e.Bottom) * 0.003;
    // Half a height per character: "Rua 1234" has eight and is four heights wide.
    t.Width = t.Height * 0.5 * double(t.Text.size());
    // Far enough from the border for the box to stay inside at any angle.
    const TFloatPoint p = pointIn(t.Width + t.Height);
    t.X = p.X;
    t.Y = p.Y;
    t.Angle = float(uniform(0, 360));
    t.FontName = QStringLiteral("Arial");
    data = t.encode();
    info.ObjectType = otText;
    info.Style = style(bsClear);
    computeExtentsAndCentroid(info, data);
}

std::optional<CartoIndexBuilder> MapSetGenerator::writeGraphic(const MapSetOptions& options,
                                                               QIODevice& out) {
    MapSetGenerator gen(options);
    CgfHeader h = CgfHeader::fresh(gen.tableId(), options.Password);
    std::optional<CartoIndexBuilder> index;
    if (options.Columns > 0 && options.Rows > 0)
        index.emplace(gen.tableId(), h.IndexStamp, gen.m_options.Extents,
                      CartoIndexBuilder::Grid{options.Columns, options.Rows});
    // Taken before the first next(), which counts m_left down. The NextRecordOffset of the last
    // record depends on it.
    const int total = gen.m_left[0] + gen.m_left[1] + gen.m_left[2] + gen.m_left[3];
    // Holds the place of the header, whose extents and last offset are known only after the last
    // record.
    writeOut(out, QByteArray(cgf::kHeaderSize, '\0'));
    qint64 offset = cgf::kHeaderSize;
    QByteArray chunk;
    chunk.reserve(kChunk + (1 << 16));
    TSpatialObjInfo info;
    QByteArray data;
    for (int id = 1; gen.next(info, data); ++id) {
        const qint64 next = offset + cgf::kEntryHeaderSize + data.size();
        // Checked before the offsets are narrowed to 32 bits.
        if (next > kMaxTableFileSize)
            throw CEError(kFileTooLarge);
        CgfRecord r;
        r.ObjectId = id;
        r.setInfo(info);
        r.DataSize = std::int32_t(data.size());
        r.DataOffset = std::int32_t(offset + cgf::kEntryHeaderSize);
        r.NextRecordOffset = id < total ? std::int32_t(next) : 0;
        const qsizetype at = chunk.size();
        chunk.resize(at + cgf::kEntryHeaderSize);
        r.encode(chunk, at);
        chunk.append(data);
        if (chunk.size() >= kChunk) {
            writeOut(out, chunk);
            chunk.resize(0);  // keeps the buffer
        }
        // The first object replaces the extents of the fresh header, so that those do not enter
        // the union.
        h.Extents = id == 1 ? info.Extents : UnionFloatRect(h.Extents, info.Extents);
        h.LastRecordOffset = std::int32_t(offset);
        if (index)
            index->add(id, std::int32_t(offset), info.Extents, false);
        offset = next;
    }
    writeOut(out, chunk);
    h.FirstRecordOffset = total > 0 ? cgf::kHeaderSize : 0;
    h.LastObjectId = h.ObjectCount = total;
    if (!out.seek(0))
        throw CEError(kFatalWriteError);
    writeOut(out, h.encode());
    return index;
}

MapSetGenerator::Images MapSetGenerator::images(const MapSetOptions& options) {
    Images images;
    QBuffer buffer(&images.Graphic);
    buffer.open(QIODevice::WriteOnly);
    if (const auto index = writeGraphic(options, buffer)) {
        images.CartoIndex = index->cartoIndex();
        images.RecordIndex = index->recordIndex();
    }
    return images;
}

void MapSetGenerator::write(const MapSetOptions& options, const QString& cgfPath) {
    QSaveFile file(cgfPath);
    if (!file.open(QIODevice::WriteOnly))
        throw CEError(kFatalWriteError);
    // An exception here leaves the file uncommitted and an existing one at cgfPath unchanged. The
    // indexes follow only after the commit.
    const auto index = writeGraphic(options, file);
    if (!file.commit())
        throw CEError(kFatalWriteError);
    if (index)
        index->writeFiles(cgfPath);
}

}  // namespace kdv::carto
