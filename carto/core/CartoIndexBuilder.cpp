/*
 * Builds the two index files of a graphic file and saves them beside it. rebuild opens the file,
 * build walks its records and passes them to add, which collects nodes per cell and fills the
 * record index; cartoIndex then lays out header, cell table and nodes as one image for writeFiles.
 * The nodes of a cell are written side by side, so a fresh chain is one consecutive run. The grid
 * is fixed by the constructor and has to be chosen before the first add.
 */
#include "carto/core/CartoIndexBuilder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cmath>

#include "carto/core/ByteStream.h"
#include "carto/core/Errors.h"

namespace kdv::carto {

namespace {

constexpr double kObjectsPerCell = 32;
constexpr int kMaxGridSide = 256;

// QSaveFile replaces the target only on commit, so a failed write leaves the former file in place.
void saveAll(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw CEError(kFatalWriteError);
}

}  // namespace

CartoIndexBuilder::Grid CartoIndexBuilder::chooseGrid(qint64 objectCount,
                                                      const TFloatRect& extents) {
    // Aims at 32 objects per cell and nearly square cells. For 3200 objects on an extent 400 wide
    // and 100 high, that is 100 cells: sqrt(100 * 400 / 100) = 20 columns and 100 / 20 = 5 rows.
    const double cells = std::ceil(double(std::max<qint64>(objectCount, 1)) / kObjectsPerCell);
    const double w = extents.Right - extents.Left, h = extents.Top - extents.Bottom;
    const auto side = [](double v) { return int(std::clamp(v, 1.0, double(kMaxGridSide))); };
    // A flat extent has no usable ratio, so its flat side gets one band and the other side takes
    // the cells. The negated tests also catch NaN sizes.
    if (!(w > 0) || !(h > 0))
        return {w > 0 ? side(cells) : 1, h > 0 ? side(cells) : 1};
    const int columns = side(std::round(std::sqrt(cells * w / h)));
    // Rows are derived from the rounded and limited column count, so they make up for what that
    // count lost or gained.
    return {columns, side(std::ceil(cells / columns))};
}

CartoIndexBuilder::CartoIndexBuilder(std::uint16_t tableId, std::int32_t indexStamp,
                                     const TFloatRect& extents, const Grid& grid) {
    m_header.TableId = tableId;
    m_header.IndexStamp = indexStamp;
    m_header.Extents = extents;
    // The header holds the counts in 16 bits, and forEachCell divides by them, so each must be at
    // least 1.
    m_header.Columns = std::uint16_t(std::clamp(grid.Columns, 1, 65535));
    m_header.Rows = std::uint16_t(std::clamp(grid.Rows, 1, 65535));
    m_cells.resize(std::size_t(m_header.Columns) * m_header.Rows);
}

void CartoIndexBuilder::add(std::int32_t id, std::int32_t recordOffset, const TFloatRect& extents,
                            bool deleted) {
    // A deleted record gets no nodes, but its offset still enters the record index.
    if (!deleted)
        CartoIndex::forEachCell(m_header, extents, [&](int c, int r, bool left, bool below) {
            // m_cells runs column by column, unlike the cell table in the file; cartoIndex uses
            // this same formula to read it and converts to the file's order.
            m_cells[std::size_t(c) * m_header.Rows + r].push_back({recordOffset, left, below});
            ++m_nodes;
        });
    RecordIndex(m_cgr).set(nullptr, id, recordOffset);
}

QByteArray CartoIndexBuilder::cartoIndex() const {
    const qint64 size = m_header.cellTableEnd() + m_nodes * cgf::kNodeSize;
    if (size > kMaxTableFileSize)
        throw CEError(kFileTooLarge);
    QByteArray b = CartoIndex::emptyImage(m_header);
    b.resize(size, '\0');
    qint64 at = m_header.cellTableEnd();
    for (int c = 0; c < m_header.Columns; ++c)
        for (int r = 0; r < m_header.Rows; ++r) {
            const auto& nodes = m_cells[std::size_t(c) * m_header.Rows + r];
            // An empty cell keeps the zeros it got from emptyImage.
            if (nodes.empty())
                continue;
            const qint64 cell =
                cgf::kIndexHeaderSize + qint64(cgf::kCellSize) * (qint64(r) * m_header.Columns + c);
            le::putI32(b, cell, std::int32_t(at));
            le::putI32(b, cell + 4, std::int32_t(at + qint64(nodes.size() - 1) * cgf::kNodeSize));
            for (std::size_t i = 0; i < nodes.size(); ++i, at += cgf::kNodeSize) {
                le::putI32(b, at, nodes[i].RecordOffset);
                le::putU8(b, at + 4, nodes[i].FromLeft);
                le::putU8(b, at + 5, nodes[i].FromBelow);
                // Each node links to its direct neighbour, and the last one gets 0 to end the
                // chain.
                le::putI32(b, at + 6, i + 1 < nodes.size() ? std::int32_t(at + cgf::kNodeSize) : 0);
            }
        }
    return b;
}

CartoIndexBuilder CartoIndexBuilder::build(const CgfFile& table, std::optional<Grid> grid) {
    const CgfHeader& h = table.header();
    CartoIndexBuilder builder(h.TableId, h.IndexStamp, h.Extents,
                              grid.value_or(chooseGrid(h.ObjectCount, h.Extents)));
    // Every id has an entry of its own in the file: a record claiming an id beyond that count is
    // damaged and would size the record index.
    const qint64 maxId = (table.store().size() - cgf::kHeaderSize) / cgf::kEntryHeaderSize;
    CgfFile::ChainWalk walk(table);
    std::int32_t offset;
    CgfRecord r;
    // Records with non-finite extents are added as deleted, which keeps them out of the grid but
    // findable by id. If an id occurs twice, the record met later in the walk overwrites the
    // entry.
    while (walk.next(offset, r))
        if (r.ObjectId > 0 && r.ObjectId <= maxId)
            builder.add(r.ObjectId, offset, r.Extents, r.Deleted || !isFiniteRect(r.Extents));
    return builder;
}

QString CartoIndexBuilder::siblingPath(const QString& cgfPath, const char* extension) {
    const QFileInfo info(cgfPath);
    const QString name = info.fileName();
    // Searched in the file name alone, so dots in directories do not count: maps.v2/town.a.cgf
    // becomes maps.v2/town.a.cgi. A name without a dot just gains the extension.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? name : name.left(dot);
    return info.dir().filePath(base + QLatin1Char('.') + QLatin1String(extension));
}

void CartoIndexBuilder::writeFiles(const QString& cgfPath) const {
    // The record index first: a table checks the CartoIndex, and a stale record index entry
    // only gives no location, since each entry is checked against the id its record carries.
    saveAll(siblingPath(cgfPath, "cgr"), recordIndex());
    saveAll(siblingPath(cgfPath, "cgi"), cartoIndex());
}

void CartoIndexBuilder::rebuild(const QString& cgfPath, const QString& password,
                                std::optional<Grid> grid) {
    QFile file(cgfPath);
    if (!file.open(QIODevice::ReadOnly))
        throw CEError(
            (cgfPath + QLatin1Char(' ') + QLatin1String(cgf::kNotValidCgf)).toStdString());
    TableStore store(&file);
    if (!store.loadImage())
        throw CEError(
            (cgfPath + QLatin1Char(' ') + QLatin1String(cgf::kNotValidCgf)).toStdString());
    CgfFile table(store, cgfPath);
    table.open(password);
    // The files are written after the whole walk, so an exception from open or build leaves
    // existing index files as they were.
    build(table, grid).writeFiles(cgfPath);
}

}  // namespace kdv::carto
