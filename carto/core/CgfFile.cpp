/*
 * Keeps a map table's graphic file as a chain of object entries behind a fixed header and answers
 * lookups from it, with or without index files. open() must succeed first, since the other calls
 * work from the header it stores; attachIndex() then switches lookups and scans from walking the
 * chain to reading cells and nodes. The object changes work on a copy of the header, put entry,
 * header and index writes into one StoreTransaction and adopt the copy after commit, so a failure
 * leaves the header held here as it was. Reading treats offsets as untrusted: chains must move
 * forward through the file, which ends a walk over damaged links, mostly with a warning instead of
 * an exception.
 */
#include "carto/core/CgfFile.h"

#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "carto/core/ByteStream.h"
#include "carto/core/Cp1252.h"
#include "carto/core/Errors.h"

namespace kdv::carto {

namespace {

// Exact comparison is enough because the table's sides are taken over from object extents, not
// calculated. A hit means the object may have defined that side; another object may share it.
bool touchesSide(const TFloatRect& object, const TFloatRect& table) {
    return object.Left == table.Left || object.Right == table.Right || object.Top == table.Top ||
           object.Bottom == table.Bottom;
}

// A BMP file begins with "BM" and its total size; a picture needs at least its two headers.
constexpr int kBmpMinimumSize = 26;

}  // namespace

// m_displayName copies the member, not the parameter, which has been moved from by then. This
// relies on m_fileName being declared before m_displayName.
CgfFile::CgfFile(TableStore& graphic, QString fileName)
    : m_store(&graphic), m_fileName(std::move(fileName)), m_displayName(m_fileName) {}

CgfFile::~CgfFile() = default;

QByteArray CgfFile::newTableImage(std::uint16_t tableId, const QString& password) {
    return CgfHeader::fresh(tableId, password).encode();
}

void CgfFile::writeNewTable(const QString& path, std::uint16_t tableId, const QString& password) {
    QSaveFile file(path);
    const QByteArray image = newTableImage(tableId, password);
    // QSaveFile writes to a temporary file and replaces the target at commit(). On any failure
    // here the throw destroys it uncommitted, and a file already at that path stays as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(image) != image.size() || !file.commit())
        throw CEError(kFatalWriteError);
}

void CgfFile::open(const QString& password) {
    const auto invalid = [this] {
        return CEError(
            (m_fileName + QLatin1Char(' ') + QLatin1String(cgf::kNotValidCgf)).toStdString());
    };
    const qint64 size = m_store->size();
    const QByteArray bytes = m_store->bytes(0, cgf::kHeaderSize);
    if (bytes.size() < cgf::kHeaderSize)
        throw invalid();
    // The signature is tested before the version, so a foreign file is reported as not valid and
    // not as outdated. m_header is set last, so a failed open leaves the previous header in place.
    CgfHeader h = CgfHeader::decode(bytes);
    if (!h.signatureValid())
        throw invalid();
    if (h.Version < cgf::kVersion)
        throw CEError(cgf::kOutdatedVersion);
    // Offset 0 stands for "none" and passes. Otherwise the whole fixed part must lie between the
    // header and the end of the file; the sum is made in 64 bits because an offset near the 32-bit
    // limit plus the length would overflow.
    const auto recordAt = [size](std::int32_t off, int length) {
        return off == 0 || (off >= cgf::kHeaderSize && qint64(off) + length <= size);
    };
    // The first and last record offsets must be both zero or both set: append() tests the first to
    // recognise an empty table and then relies on the last.
    const bool sane = h.LastObjectId >= 0 && h.ObjectCount >= 0 && h.LastCustomPointId >= 0 &&
                      h.LastCustomPointId <= cgf::kLastCustomPointId &&
                      recordAt(h.FirstRecordOffset, cgf::kEntryHeaderSize) &&
                      recordAt(h.LastRecordOffset, cgf::kEntryHeaderSize) &&
                      (h.FirstRecordOffset == 0) == (h.LastRecordOffset == 0) &&
                      recordAt(h.FirstCustomPointOffset, cgf::kCustomPointFixedSize) &&
                      isFiniteRect(h.Extents);
    if (!sane)
        throw invalid();
    // A table without a stored password opens with whatever is given. The given one is cut to the
    // stored maximum before comparing, so a longer password still matches the part that could be
    // kept.
    const QString stored = h.password();
    if (!stored.isEmpty() && stored != password.left(cgf::kMaxPasswordLength))
        throw CEError(cgf::kInvalidPassword);
    m_header = std::move(h);
}

bool CgfFile::attachIndex(TableStore& cartoIndex, TableStore& recordIndex, bool* tableOutside) {
    // Detaching first means a refused index leaves the table unindexed instead of running on the
    // earlier pair.
    detachIndex();
    auto index = std::make_unique<CartoIndex>(cartoIndex);
    if (!index->open(m_header.TableId, m_header.IndexStamp))
        return false;
    m_cartoIndex = std::move(index);
    // The record index gets no check of its own here; findById() compares the id in the record it
    // points to on each lookup.
    m_recordIndex = std::make_unique<RecordIndex>(recordIndex);
    // Zero extents, as in a table without objects, do not count as outside. The flag is written
    // only when the index is accepted, so callers must not read it after false.
    if (tableOutside)
        *tableOutside = !isZeroRect(m_header.Extents) && outsideIndex(m_header.Extents);
    return true;
}

void CgfFile::detachIndex() {
    m_cartoIndex.reset();
    m_recordIndex.reset();
}

// False without an index, so append() and modify() can return it directly.
bool CgfFile::outsideIndex(const TFloatRect& r) const {
    return m_cartoIndex && !FloatRectInside(r, m_cartoIndex->header().Extents);
}

void CgfFile::warn(const QString& text) const {
    if (m_warn)
        m_warn(text);
}

void CgfFile::warnInternalErrors() const {
    warn(cgf::internalErrorsWarning(m_fileName));
}

std::optional<CgfRecord> CgfFile::readRecord(std::int32_t offset) const {
    if (offset < cgf::kHeaderSize || !m_store->contains(offset, cgf::kEntryHeaderSize))
        return std::nullopt;
    // The range check above covers this branch too: decoding from the image relies on the whole
    // fixed part lying inside it.
    if (m_store->hasImage())
        return CgfRecord::decode(m_store->image(), offset);
    const QByteArray b = m_store->bytes(offset, cgf::kEntryHeaderSize);
    if (b.size() < cgf::kEntryHeaderSize)
        return std::nullopt;
    return CgfRecord::decode(b);
}

QByteArray CgfFile::readData(const CgfRecord& record) const {
    if (record.DataSize == 0)
        return {};
    if (record.DataOffset < cgf::kHeaderSize ||
        !m_store->contains(record.DataOffset, record.DataSize))
        throw ceDataFormatError(cgf::kDamagedRecord);
    QByteArray data = m_store->bytes(record.DataOffset, record.DataSize);
    if (data.size() != record.DataSize)
        throw ceDataFormatError(cgf::kDamagedRecord);
    return data;
}

// The two paths differ for deleted objects: markDeleted() leaves the ".cgr" entry alone, so the
// indexed path can return a deleted record's offset, while the chain walk skips it. Callers that
// need a live object must test Deleted, as nextLiveId() does.
std::int32_t CgfFile::findById(std::int32_t id) const {
    if (id < 1 || id > m_header.LastObjectId || m_header.FirstRecordOffset == 0)
        return 0;
    if (m_recordIndex) {
        const std::int32_t off = m_recordIndex->offsetOf(id);
        // A missing entry needs no special case: offset 0 lies inside the header, so readRecord()
        // gives none and the result is 0.
        const auto record = readRecord(off);
        return record && record->ObjectId == id ? off : 0;
    }
    ChainWalk walk(*this);
    std::int32_t off;
    CgfRecord r;
    while (walk.next(off, r))
        if (r.ObjectId == id && !r.Deleted)
            return off;
    return 0;
}

std::int32_t CgfFile::nextLiveId(std::int32_t after) const {
    const std::int32_t last = m_header.LastObjectId;
    if (after >= last || m_header.FirstRecordOffset == 0)
        return 0;
    if (m_recordIndex) {
        // Entries take 4 bytes each, so a 40-byte record index ends the loop at id 10 even if
        // LastObjectId says a million.
        const qint64 entries = m_recordIndex->store().size() / 4;
        const std::int32_t end = std::int32_t(std::min<qint64>(last, entries));
        // A negative `after` starts at id 1. The addition cannot overflow because `after` is below
        // `last` here.
        for (std::int32_t id = std::max(after, 0) + 1; id <= end; ++id)
            if (const auto r = readRecord(findById(id)); r && !r->Deleted)
                return id;
        return 0;
    }
    std::int32_t next = 0;
    ChainWalk walk(*this);
    std::int32_t off;
    CgfRecord r;
    // The walk runs to the end and keeps the smallest match, since it does not assume that ids
    // rise along the chain.
    while (walk.next(off, r))
        if (!r.Deleted && r.ObjectId > after && r.ObjectId <= last &&
            (next == 0 || r.ObjectId < next))
            next = r.ObjectId;
    return next;
}

bool CgfFile::ChainWalk::next(std::int32_t& offset, CgfRecord& record) {
    if (m_next == 0)
        return false;
    const auto r = m_file->readRecord(m_next);
    // Entries are only ever appended, so the chain moves forward through the file.
    if (m_next <= m_last || !r || r->ObjectId > m_file->header().LastObjectId) {
        // Zero is also the normal end of the chain, so later calls return false without warning
        // again.
        m_next = 0;
        m_file->warnInternalErrors();
        return false;
    }
    offset = m_last = m_next;
    record = *r;
    m_next = r->NextRecordOffset;
    return true;
}

// The query is replaced by the table extents before the overlap test, so a query without width or
// height is not rejected as lying elsewhere. The grid is consulted only if the table has records
// and the query meets its extents.
CgfFile::RangeScan::RangeScan(const CgfFile& file, const TFloatRect& query)
    : m_file(&file), m_query(query), m_indexed(file.indexed()), m_chain(file) {
    NormalizeFloatRect(m_query);
    const CgfHeader& h = file.header();
    if (m_query.Left == m_query.Right || m_query.Top == m_query.Bottom)
        m_query = h.Extents;
    m_done = h.FirstRecordOffset == 0 || !FloatRectsOverlap(m_query, h.Extents);
    if (!m_done && m_indexed) {
        m_cells = file.cartoIndex()->cellsFor(m_query);
        m_done = m_cells.empty();
        m_column = m_cells.FirstColumn;
        // One row before the first, because nextIndexed() steps the row before it reads a cell;
        // with m_node at 0 the first call thus lands on FirstRow.
        m_row = m_cells.FirstRow - 1;
    }
}

bool CgfFile::RangeScan::next(std::int32_t& offset, CgfRecord& record) {
    if (m_done)
        return false;
    if (m_indexed)
        return nextIndexed(offset, record);
    while (m_chain.next(offset, record))
        if (!record.Deleted && FloatRectsOverlap(record.Extents, m_query))
            return true;
    m_done = true;
    return false;
}

// Resumes where the last call stopped: m_node is the next node of the current cell, 0 meaning that
// the next cell is due. Rows run inside columns, so columns 2 to 3 and rows 5 to 6 give (2,5),
// (2,6), (3,5), (3,6). An object is reported from the first scanned cell that holds it: one
// spanning columns 2 to 4, scanned from column 3, is taken in column 3 despite FromLeft and
// skipped in column 4.
bool CgfFile::RangeScan::nextIndexed(std::int32_t& offset, CgfRecord& record) {
    const CartoIndex& index = *m_file->cartoIndex();
    while (true) {
        if (m_node == 0) {
            if (++m_row > m_cells.LastRow) {
                m_row = m_cells.FirstRow;
                if (++m_column > m_cells.LastColumn)
                    break;
            }
            CartoCell cell;
            if (!index.readCell(m_column, m_row, cell)) {
                m_file->warn(m_file->m_displayName + QLatin1String(cgf::kIndexFileError));
                break;
            }
            m_node = cell.FirstNode;
            // Node offsets have to rise within one cell's chain only, so the comparison starts
            // afresh with each cell.
            m_lastNode = 0;
            continue;
        }
        CartoNode n;
        if (m_node <= m_lastNode || !index.readNode(m_node, n)) {
            m_file->warnInternalErrors();
            break;
        }
        // Both are advanced before the filters below, so that each `continue` goes on to the next
        // node instead of meeting this one again.
        m_lastNode = m_node;
        m_node = n.NextNode;
        // Met already in the cell to its left or below.
        if ((n.FromLeft && m_column > m_cells.FirstColumn) ||
            (n.FromBelow && m_row > m_cells.FirstRow))
            continue;
        const auto r = m_file->readRecord(n.RecordOffset);
        if (!r || r->ObjectId > m_file->header().LastObjectId) {
            m_file->warnInternalErrors();
            break;
        }
        // Sharing a cell with the query does not mean meeting it, so the record's own extents
        // decide.
        if (r->Deleted || !FloatRectsOverlap(r->Extents, m_query))
            continue;
        offset = n.RecordOffset;
        record = *r;
        return true;
    }
    // Reached at the normal end and after damage alike; next() then returns false without
    // repeating the warning.
    m_done = true;
    return false;
}

// With an index it works in two passes: collect the record offsets from the cells within reach,
// then read and visit them in sorted order. The extents test is the same lambda on both paths, so
// the cells only narrow down what is read.
void CgfFile::visitPointCandidates(
    const TFloatPoint& p, double reach,
    const std::function<bool(std::int32_t, const CgfRecord&)>& visit) const {
    // A negative reach would turn the rectangle inside out. Top is the larger Y: point (10, 20)
    // with reach 2 gives X 8 to 12 and Y 18 to 22.
    reach = std::abs(reach);
    const TFloatRect area{p.X - reach, p.Y + reach, p.X + reach, p.Y - reach};
    const auto candidate = [&](const CgfRecord& r) {
        return !r.Deleted && FloatRectsOverlap(r.Extents, area);
    };
    if (m_header.FirstRecordOffset == 0)
        return;
    if (!m_cartoIndex) {
        ChainWalk walk(*this);
        std::int32_t off;
        CgfRecord r;
        while (walk.next(off, r))
            if (candidate(r) && visit(off, r))
                return;
        return;
    }
    const CartoIndex& index = *m_cartoIndex;
    const CellRange cells = index.cellsFor(area);
    // Distinct offsets only: damaged cells may share one chain many times over.
    std::unordered_set<std::int32_t> distinct;
    // A damaged node chain ends the collecting, but offsets found so far are still visited and the
    // warning comes last. An unreadable cell instead returns at once, with nothing visited.
    bool intact = true;
    for (int c = cells.FirstColumn; intact && c <= cells.LastColumn; ++c)
        for (int row = cells.FirstRow; intact && row <= cells.LastRow; ++row) {
            CartoCell cell;
            if (!index.readCell(c, row, cell)) {
                warn(m_displayName + QLatin1String(cgf::kIndexFileError));
                return;
            }
            for (std::int32_t at = cell.FirstNode, last = 0; at != 0;) {
                CartoNode n;
                if (at <= last || !index.readNode(at, n)) {
                    intact = false;
                    break;
                }
                // FromLeft and FromBelow are not needed here, as the set already drops an object
                // met in several cells.
                distinct.insert(n.RecordOffset);
                last = at;
                at = n.NextNode;
            }
        }
    std::vector<std::int32_t> offsets(distinct.begin(), distinct.end());
    // Offset order is chain order, because the chain only moves forward through the file; this
    // gives the same visiting order as the unindexed walk.
    std::sort(offsets.begin(), offsets.end());
    for (const std::int32_t off : offsets) {
        const auto r = readRecord(off);
        if (!r || r->ObjectId > m_header.LastObjectId) {
            intact = false;
            break;
        }
        if (candidate(*r) && visit(off, *r))
            return;
    }
    if (!intact)
        warnInternalErrors();
}

// Walks the whole chain, so callers use it only when a side may have moved inward. It reads the
// entries from the store, which is why a changed or deleted entry must be written before the call.
// Without a usable object the result is a default rectangle.
TFloatRect CgfFile::recomputedExtents() const {
    TFloatRect extents;
    bool any = false;
    ChainWalk walk(*this);
    std::int32_t off;
    CgfRecord r;
    while (walk.next(off, r)) {
        if (r.Deleted || isZeroRect(r.Extents) || !isFiniteRect(r.Extents))
            continue;
        // The first object is taken as it is; a union with the default rectangle could pull the
        // extents towards a place where no object lies.
        extents = any ? UnionFloatRect(extents, r.Extents) : r.Extents;
        any = true;
    }
    return extents;
}

// Expects the changed entry to be written already, since a recompute reads it back. With a table
// Right of 100, an object going from 100 to 80 forces a recompute, while one going from 60 to 70
// needs just the union, which leaves 100.
void CgfFile::keepExtentsExact(CgfHeader& h, const TFloatRect& oldObject,
                               const TFloatRect& newObject) const {
    const TFloatRect& t = h.Extents;
    // A side the object defined, pulled inward, can only be found again from all objects.
    const bool inward = (oldObject.Left == t.Left && newObject.Left > oldObject.Left) ||
                        (oldObject.Right == t.Right && newObject.Right < oldObject.Right) ||
                        (oldObject.Top == t.Top && newObject.Top < oldObject.Top) ||
                        (oldObject.Bottom == t.Bottom && newObject.Bottom > oldObject.Bottom);
    h.Extents = inward ? recomputedExtents() : UnionFloatRect(t, newObject);
}

CgfFile::AppendResult CgfFile::append(const TSpatialObjInfo& info, QByteArrayView data) {
    if (!isFiniteRect(info.Extents) || !std::isfinite(info.Centroid.X) ||
        !std::isfinite(info.Centroid.Y))
        throw ceDataFormatError(kInvalidCoordinate);
    const qint64 at = m_store->size();
    const bool hasData = info.ObjectType <= cgf::kLastObjectType;
    const qint64 length = cgf::kEntryHeaderSize + (hasData ? data.size() : 0);
    // Checked on 64-bit values before anything is written and before the offsets are narrowed to
    // 32 bits below.
    if (at + length > kMaxTableFileSize)
        throw CEError(kFileTooLarge);

    // Changed as a copy, so that a throw further down leaves m_header matching the file.
    CgfHeader h = m_header;
    // The count of objects is at most the entries in the file (deletions only lower it).
    if (h.ObjectCount > (at - cgf::kHeaderSize) / cgf::kEntryHeaderSize)
        throw ceDataFormatError(cgf::kDamagedRecord);
    std::int32_t id = 1, previous = 0;
    if (h.FirstRecordOffset == 0) {
        h.FirstRecordOffset = std::int32_t(at);
    } else {
        // The last record carries the last id, and every id before it has an entry of its own
        // in the file: anything else is a damaged header or chain, whose ids would size the
        // record index.
        const auto last = readRecord(h.LastRecordOffset);
        if (!last || last->ObjectId != h.LastObjectId ||
            h.LastObjectId > (at - cgf::kHeaderSize) / cgf::kEntryHeaderSize)
            throw ceDataFormatError(cgf::kDamagedRecord);
        // Cannot overflow: the check above holds LastObjectId to the number of entries the file
        // has room for.
        id = last->ObjectId + 1;
        previous = h.LastRecordOffset;
    }
    CgfRecord r;
    r.ObjectId = id;
    r.setInfo(info);
    if (hasData) {
        r.DataSize = std::int32_t(data.size());
        // The extended data follows directly after the entry's fixed part, in the same write.
        r.DataOffset = std::int32_t(at + cgf::kEntryHeaderSize);
    }
    h.LastObjectId = id;
    h.LastRecordOffset = std::int32_t(at);
    // With no live objects the old extents describe nothing, so the new object's replace them
    // instead of being joined to them.
    h.Extents = h.ObjectCount == 0 ? info.Extents : UnionFloatRect(h.Extents, info.Extents);
    h.ObjectCount += 1;

    StoreTransaction tx;
    tx.write(*m_store, at, encodeEntry(r, hasData ? data : QByteArrayView()));
    // Byte 7 of an entry holds the offset of the next one. The first record of a table has no
    // predecessor to link.
    if (previous != 0)
        tx.writeI32(*m_store, previous + 7, std::int32_t(at));
    tx.write(*m_store, 0, h.encode());
    if (m_cartoIndex) {
        m_cartoIndex->insert(&tx, std::int32_t(at), info.Extents);
        m_recordIndex->set(&tx, id, std::int32_t(at));
    }
    tx.commit();
    m_header = std::move(h);
    return {id, std::int32_t(at), outsideIndex(info.Extents)};
}

// The entry keeps its place and its link, so chain walks still pass through it to the records
// behind.
bool CgfFile::markDeleted(std::int32_t offset) {
    const auto r = readRecord(offset);
    if (!r)
        throw ceDataFormatError(cgf::kDamagedRecord);
    // Going on would lower the object count a second time for the same record.
    if (r->Deleted)
        return false;
    CgfHeader h = m_header;
    h.ObjectCount = std::max(0, h.ObjectCount - 1);
    StoreTransaction tx;
    // Byte 43 of the entry is the deleted flag. It is set before the extents are recomputed,
    // because that walk must already skip this record.
    tx.write(*m_store, offset + 43, QByteArrayView("\x01", 1));
    if (m_cartoIndex)
        m_cartoIndex->remove(tx, offset, r->Extents);
    // An object strictly inside the table's sides cannot have defined one, so the walk over the
    // chain is spared.
    if (touchesSide(r->Extents, h.Extents))
        h.Extents = recomputedExtents();
    tx.write(*m_store, 0, h.encode());
    tx.commit();
    m_header = std::move(h);
    return true;
}

bool CgfFile::modify(std::int32_t offset, const TSpatialObjInfo& info, const QByteArray* data) {
    if (!isFiniteRect(info.Extents) || !std::isfinite(info.Centroid.X) ||
        !std::isfinite(info.Centroid.Y))
        throw ceDataFormatError(kInvalidCoordinate);
    const auto old = readRecord(offset);
    if (!old)
        throw ceDataFormatError(cgf::kDamagedRecord);
    // Starting from the old entry keeps its id and its link to the next record; losing the link
    // would cut off the rest of the chain.
    CgfRecord r = *old;
    r.setInfo(info);
    StoreTransaction tx;
    // Types above kLastObjectType carry no extended data, as in append(). For the others, null
    // data leaves size and offset as they were.
    if (info.ObjectType > cgf::kLastObjectType) {
        r.DataSize = 0;
        r.DataOffset = 0;
    } else if (data) {
        // The stored size is the only measure of room. Replacing 100 bytes with 80 stays in place
        // and stores 80; a later change to 90 no longer fits and goes to the end of the file.
        const bool fitsInPlace = old->DataOffset >= cgf::kHeaderSize &&
                                 data->size() <= old->DataSize &&
                                 m_store->contains(old->DataOffset, old->DataSize);
        if (!fitsInPlace)
            r.DataOffset = std::int32_t(m_store->size());
        // Also a shorter record stores its own size: readers follow the counts.
        r.DataSize = std::int32_t(data->size());
        tx.write(*m_store, r.DataOffset, *data);
    }
    QByteArray fixed(cgf::kEntryHeaderSize, '\0');
    r.encode(fixed, 0);
    tx.write(*m_store, offset, fixed);
    if (m_cartoIndex) {
        // Removal takes the old extents, which tell the cells the nodes were put in; insertion
        // takes the new ones.
        m_cartoIndex->remove(tx, offset, old->Extents);
        m_cartoIndex->insert(&tx, offset, r.Extents);
    }
    CgfHeader h = m_header;
    // Comes after the entry write above, so that a recompute finds the new extents in the chain.
    keepExtentsExact(h, old->Extents, r.Extents);
    tx.write(*m_store, 0, h.encode());
    tx.commit();
    m_header = std::move(h);
    return outsideIndex(r.Extents);
}

void CgfFile::setPassword(const QString& password) {
    CgfHeader h = m_header;
    h.setPassword(password);
    StoreTransaction tx;
    tx.write(*m_store, 0, h.encode());
    tx.commit();
    m_header = std::move(h);
}

// An id counts as seen before its deleted flag is tested, so a deleted first record hides later
// ones with the same id: a chain of 100 deleted, 101 live, 100 live yields just 101.
std::vector<CgfFile::CustomPointRef> CgfFile::customPoints() const {
    std::vector<CustomPointRef> points;
    std::unordered_set<int> seen;
    for (std::int32_t at = m_header.FirstCustomPointOffset, previous = 0; at != 0;) {
        const QByteArray b = m_store->bytes(at, cgf::kCustomPointFixedSize);
        // Offsets must rise, which also ends a chain that loops back. The points found before the
        // damage are still returned.
        if (at <= previous || at < cgf::kHeaderSize || b.isEmpty()) {
            warnInternalErrors();
            break;
        }
        const std::int16_t id = le::getI16(b, 2);
        if (id >= cgf::kFirstCustomPointId && id <= m_header.LastCustomPointId &&
            seen.insert(id).second && le::getU8(b, 8) == 0)
            points.push_back({id, at});
        previous = at;
        at = le::getI32(b, 4);
    }
    return points;
}

CgfCustomPoint CgfFile::readCustomPoint(std::int32_t offset) const {
    const QByteArray fixed = offset >= cgf::kHeaderSize
                                 ? m_store->bytes(offset, cgf::kCustomPointFixedSize)
                                 : QByteArray();
    if (fixed.isEmpty())
        throw ceDataFormatError(cgf::kDamagedRecord);
    CgfCustomPoint p;
    p.PointId = le::getI16(fixed, 2);
    p.NextOffset = le::getI32(fixed, 4);
    p.Deleted = le::getU8(fixed, 8) != 0;
    p.HotSpotX = le::getU8(fixed, 9);
    p.HotSpotY = le::getU8(fixed, 10);
    p.TransparentColor = TColor(le::getU32(fixed, 11));
    p.Transparent = le::getU8(fixed, 15) != 0;
    p.TransparentMode = le::getU8(fixed, 16);
    const int nameLength = le::getU8(fixed, 17);
    // The name follows the fixed part and the picture follows the name without a gap, so a wrong
    // name length makes the "BM" test below fail unless those bytes happen to match.
    const qint64 nameAt = qint64(offset) + cgf::kCustomPointFixedSize;
    const QByteArray name = m_store->bytes(nameAt, nameLength);
    const qint64 bmpAt = nameAt + nameLength;
    const QByteArray bmpHead = m_store->bytes(bmpAt, 6);
    if (name.size() != nameLength || bmpHead.size() != 6 || !bmpHead.startsWith("BM"))
        throw ceDataFormatError(cgf::kDamagedRecord);
    // The picture's length comes from its own header. It is checked against the minimum and the
    // file's end before that many bytes are read.
    const std::uint32_t bmpSize = le::getU32(bmpHead, 2);
    if (bmpSize < kBmpMinimumSize || !m_store->contains(bmpAt, qint64(bmpSize)))
        throw ceDataFormatError(cgf::kDamagedRecord);
    p.Name = fromCp1252(name);
    p.Bmp = m_store->bytes(bmpAt, bmpSize);
    if (p.Bmp.size() != qint64(bmpSize))
        throw ceDataFormatError(cgf::kDamagedRecord);
    return p;
}

}  // namespace kdv::carto
