/*
 * Keeps a grid index of object extents in a table store, and beside it a flat array of record
 * offsets by object id. cellsFor turns extents into a block of cells; insert appends a node per
 * cell and links it to the end of that cell's chain, and remove walks the same block to unlink the
 * nodes. Both must therefore get the same extents for an object, and the header must first come
 * from open or the constructor. Offset 0 serves as the null link, since nodes lie behind the cell
 * table.
 */
#include "carto/core/CartoIndex.h"

#include "carto/core/ByteStream.h"
#include "carto/core/Errors.h"

namespace kdv::carto {

namespace {

// The store reports a failed direct write by returning false, which becomes an exception here so
// that callers need no check of their own.
void put(StoreTransaction* tx, TableStore& store, qint64 off, QByteArrayView bytes) {
    if (tx)
        tx->write(store, off, bytes);
    else if (!store.write(off, bytes))
        throw CEError(kFatalWriteError);
}

QByteArray i32Bytes(std::int32_t v) {
    QByteArray b(4, '\0');
    le::putI32(b, 0, v);
    return b;
}

// Whether an interval [lo, hi] belongs to the grid band [b0, b1] under the insertion rule.
// The first band also takes an interval that ends exactly on its lower edge: without that, an
// object touching the grid from the left or from below would land in no cell at all.
bool inBand(double lo, double hi, double b0, double b1, bool first, bool last) {
    // With bands [0, 10] and [10, 20], the interval [10, 15] belongs to both because it meets the
    // upper edge of the first, while [5, 10] belongs to the first alone. The first and last tests
    // clamp, so that objects outside the grid still land in a border band.
    return (lo <= b0 && hi > b0) || (lo <= b1 && hi >= b1) || (lo >= b0 && hi < b1) ||
           (first && hi <= b0) || (last && lo > b1);
}

// The bands an interval belongs to; they are always consecutive.
std::pair<int, int> bandRange(double lo, double hi, double origin, double span, int count) {
    const double step = span / count;
    int first = 0, last = -1;
    for (int i = 0; i < count; ++i) {
        if (inBand(lo, hi, origin + i * step, origin + (i + 1) * step, i == 0, i == count - 1)) {
            // last starts below first, so the first hit sets both and later hits move only last.
            // If no band matches, as with two NaN bounds, the range stays {0, -1}, which is empty.
            if (last < first)
                first = i;
            last = i;
        }
    }
    return {first, last};
}

}  // namespace

bool CartoIndex::open(std::uint16_t tableId, std::int32_t indexStamp) {
    const QByteArray head = m_store->bytes(0, cgf::kIndexHeaderSize);
    if (head.size() < cgf::kIndexHeaderSize)
        return false;
    // m_header takes the decoded values before they are judged, so after a false return header()
    // shows the rejected ones.
    m_header = CartoIndexHeader::decode(head);
    const TFloatRect& e = m_header.Extents;
    return m_header.TableId == tableId && m_header.IndexStamp == indexStamp &&
           m_header.Columns > 0 && m_header.Rows > 0 && isFiniteRect(e) && e.Left <= e.Right &&
           e.Bottom <= e.Top && m_header.cellTableEnd() <= m_store->size();
}

CellRange CartoIndex::cellsFor(const CartoIndexHeader& h, const TFloatRect& e) {
    // bandRange divides by these counts. The empty range returned instead makes insert and remove
    // do nothing.
    if (h.Columns == 0 || h.Rows == 0)
        return {};
    const auto [c0, c1] =
        bandRange(e.Left, e.Right, h.Extents.Left, h.Extents.Right - h.Extents.Left, h.Columns);
    const auto [r0, r1] =
        bandRange(e.Bottom, e.Top, h.Extents.Bottom, h.Extents.Top - h.Extents.Bottom, h.Rows);
    return {c0, c1, r0, r1};
}

// The table is stored row by row, although an object's cells are visited column by column. With 10
// columns, column 3 of row 2 is entry 2 * 10 + 3 = 23.
qint64 CartoIndex::cellOffset(int column, int row) const {
    return cgf::kIndexHeaderSize +
           qint64(cgf::kCellSize) * (qint64(row) * m_header.Columns + column);
}

bool CartoIndex::readCell(int column, int row, CartoCell& cell) const {
    const qint64 off = cellOffset(column, row);
    return m_store->readI32(off, cell.FirstNode) && m_store->readI32(off + 4, cell.LastNode);
}

bool CartoIndex::validNode(std::int32_t offset) const {
    return offset >= m_header.cellTableEnd() && m_store->contains(offset, cgf::kNodeSize);
}

bool CartoIndex::readNode(std::int32_t offset, CartoNode& node) const {
    char b[cgf::kNodeSize];
    if (!validNode(offset) || !m_store->read(offset, cgf::kNodeSize, b))
        return false;
    // fromRawData wraps the stack buffer without copying it, so bytes must not outlive this call.
    const QByteArray bytes = QByteArray::fromRawData(b, cgf::kNodeSize);
    node.RecordOffset = le::getI32(bytes, 0);
    node.FromLeft = le::getU8(bytes, 4);
    node.FromBelow = le::getU8(bytes, 5);
    // The link sits at byte 6 of a node; insert and remove patch it in place at node offset + 6.
    node.NextNode = le::getI32(bytes, 6);
    return true;
}

void CartoIndex::insert(StoreTransaction* tx, std::int32_t recordOffset,
                        const TFloatRect& extents) {
    const CellRange cells = cellsFor(extents);
    if (cells.empty())
        return;
    const qint64 base = m_store->size();
    const qint64 count =
        qint64(cells.LastColumn - cells.FirstColumn + 1) * (cells.LastRow - cells.FirstRow + 1);
    // Checked before the first write, so an insertion that does not fit leaves the index
    // untouched.
    if (base + count * cgf::kNodeSize > kMaxTableFileSize)
        throw CEError(kFileTooLarge);

    // The nodes in cell order, appended together.
    QByteArray nodes(count * cgf::kNodeSize, '\0');
    qsizetype at = 0;
    // forEachCell visits cells in the same order as the linking loop below, which is how the i-th
    // node here meets its cell there. NextNode is left zero, since each new node ends its chain.
    forEachCell(m_header, extents, [&](int, int, bool fromLeft, bool fromBelow) {
        le::putI32(nodes, at, recordOffset);
        le::putU8(nodes, at + 4, fromLeft);
        le::putU8(nodes, at + 5, fromBelow);
        at += cgf::kNodeSize;
    });
    put(tx, *m_store, base, nodes);

    // Each cell's former last node is linked to the new one, then the cells are updated: the
    // cells of one object lie close together in the table and go out in one write.
    std::vector<std::pair<qint64, CartoCell>> updated;
    std::int32_t node = std::int32_t(base);
    for (int c = cells.FirstColumn; c <= cells.LastColumn; ++c)
        for (int r = cells.FirstRow; r <= cells.LastRow; ++r, node += cgf::kNodeSize) {
            CartoCell cell;
            if (!readCell(c, r, cell))
                throw ceDataFormatError(cgf::kDamagedIndex);
            if (cell.LastNode != 0) {
                // A former last node must lie before base; an offset from there on would fall
                // among the nodes of this very insertion.
                if (!validNode(cell.LastNode) || cell.LastNode >= base)
                    throw ceDataFormatError(cgf::kDamagedIndex);
                // For a cell {500, 700} and a new node at 900, the link at 706 receives 900 and
                // the cell becomes {500, 900}.
                put(tx, *m_store, cell.LastNode + 6, i32Bytes(node));
            }
            if (cell.FirstNode == 0)
                cell.FirstNode = node;
            cell.LastNode = node;
            updated.emplace_back(cellOffset(c, r), cell);
        }
    for (const auto& [at, cell] : updated) {
        QByteArray b(cgf::kCellSize, '\0');
        le::putI32(b, 0, cell.FirstNode);
        le::putI32(b, 4, cell.LastNode);
        put(tx, *m_store, at, b);
    }
}

bool CartoIndex::remove(StoreTransaction& tx, std::int32_t recordOffset,
                        const TFloatRect& extents) {
    const CellRange cells = cellsFor(extents);
    for (int c = cells.FirstColumn; c <= cells.LastColumn; ++c)
        for (int r = cells.FirstRow; r <= cells.LastRow; ++r) {
            CartoCell cell;
            if (!readCell(c, r, cell))
                return false;
            const CartoCell before = cell;
            std::int32_t prev = 0, at = cell.FirstNode, seen = 0;
            bool intact = true;
            while (at != 0) {
                CartoNode n;
                // Nodes are only ever appended: a chain that does not move forward is damaged.
                if (at <= seen || !readNode(at, n)) {
                    intact = false;
                    break;
                }
                seen = at;
                // The walk goes on after a match, so repeated nodes of one record are all
                // unlinked. prev stays on the last node kept: taking 200 out of 100, 200, 300
                // writes 300 into the link of node 100. The unlinked node's own bytes stay in the
                // file.
                if (n.RecordOffset == recordOffset) {
                    if (prev == 0)
                        cell.FirstNode = n.NextNode;
                    else
                        tx.writeI32(*m_store, prev + 6, n.NextNode);
                    // prev is 0 when no node was kept before this one, so a chain that loses its
                    // only node leaves the cell at {0, 0}.
                    if (cell.LastNode == at)
                        cell.LastNode = prev;
                } else {
                    prev = at;
                }
                at = n.NextNode;
            }
            // Done before the damage test below, so the cell agrees with the links already
            // changed. Earlier changes remain in the transaction when false is returned.
            if (cell.FirstNode != before.FirstNode || cell.LastNode != before.LastNode) {
                QByteArray b(cgf::kCellSize, '\0');
                le::putI32(b, 0, cell.FirstNode);
                le::putI32(b, 4, cell.LastNode);
                tx.write(*m_store, cellOffset(c, r), b);
            }
            if (!intact)
                return false;
        }
    return true;
}

QByteArray CartoIndex::emptyImage(const CartoIndexHeader& header) {
    QByteArray b = header.encode();
    // Zero bytes read as cells whose first and last node are 0, that is, as empty chains.
    b.resize(header.cellTableEnd(), '\0');
    return b;
}

std::int32_t RecordIndex::offsetOf(std::int32_t id) const {
    std::int32_t off = 0;
    // The id is widened before the multiplication, which would overflow 32 bits for ids above
    // 536870912.
    if (id < 1 || !m_store->readI32(4 * (qint64(id) - 1), off))
        return 0;
    return off;
}

void RecordIndex::set(StoreTransaction* tx, std::int32_t id, std::int32_t recordOffset) {
    const qint64 pos = 4 * (qint64(id) - 1);
    if (id < 1 || pos + 4 > kMaxTableFileSize)
        throw CEError(kFileTooLarge);
    const qint64 size = m_store->size();
    QByteArray b = i32Bytes(recordOffset);
    // Setting id 5 in an 8-byte file gives pos 16: 8 zero bytes go in front of the entry and the
    // write starts at the old end, 8.
    if (pos > size)
        b.prepend(QByteArray(pos - size, '\0'));
    put(tx, *m_store, std::min(pos, size), b);
}

}  // namespace kdv::carto
