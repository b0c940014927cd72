#pragma once
// The CartoIndex (".cgi"): a grid over the index extents whose cells hold chains of nodes naming
// the object records that meet them; and the record index (".cgr"), the record offset of each id.

#include <cstdint>

#include "carto/core/CgfFormat.h"
#include "carto/core/TableStore.h"

namespace kdv::carto {

// Inclusive column and row ranges of grid cells; empty when a first exceeds its last.
struct CellRange {
    int FirstColumn = 0;
    int LastColumn = -1;
    int FirstRow = 0;
    int LastRow = -1;
    bool empty() const { return FirstColumn > LastColumn || FirstRow > LastRow; }
    friend bool operator==(const CellRange&, const CellRange&) = default;
};

struct CartoCell {
    std::int32_t FirstNode = 0;
    std::int32_t LastNode = 0;
};

struct CartoNode {
    std::int32_t RecordOffset = 0;
    std::uint8_t FromLeft = 0;
    std::uint8_t FromBelow = 0;
    std::int32_t NextNode = 0;
};

class CartoIndex {
public:
    explicit CartoIndex(TableStore& store) : m_store(&store) {}
    // An index whose header is known already.
    CartoIndex(TableStore& store, const CartoIndexHeader& header)
        : m_store(&store), m_header(header) {}

    // Reads the header; false when the index cannot serve the graphic file with this TableId and
    // IndexStamp: another table or stamp, a short header, an empty grid, extents that are not a
    // finite normalised rectangle, or a cell table longer than the file.
    bool open(std::uint16_t tableId, std::int32_t indexStamp);
    const CartoIndexHeader& header() const { return m_header; }
    TableStore& store() const { return *m_store; }

    // The cells that hold an object with these extents. Insertion, removal and the scans all
    // pick cells through this one rule. An object touching the grid's left or bottom edge from
    // outside belongs to the first column or row, like every object beyond that edge.
    static CellRange cellsFor(const CartoIndexHeader& header, const TFloatRect& extents);
    CellRange cellsFor(const TFloatRect& extents) const { return cellsFor(m_header, extents); }

    // Each cell of an object, column by column and row by row within a column, with the flags
    // of its node there: FromLeft when the object reaches the cell's left edge, FromBelow its
    // bottom edge (the object is then met in the cell before, where a scan starts further out).
    template <class F>
    static void forEachCell(const CartoIndexHeader& header, const TFloatRect& extents, F&& f) {
        const CellRange cells = cellsFor(header, extents);
        const TFloatRect& g = header.Extents;
        const double w = (g.Right - g.Left) / header.Columns;
        const double h = (g.Top - g.Bottom) / header.Rows;
        for (int c = cells.FirstColumn; c <= cells.LastColumn; ++c)
            for (int r = cells.FirstRow; r <= cells.LastRow; ++r)
                f(c, r, extents.Left <= g.Left + c * w, extents.Bottom <= g.Bottom + r * h);
    }

    qint64 cellOffset(int column, int row) const;
    bool readCell(int column, int row, CartoCell& cell) const;
    // A node offset that lies after the cell table with the whole node inside the file.
    bool validNode(std::int32_t offset) const;
    bool readNode(std::int32_t offset, CartoNode& node) const;

    // Appends a node for each cell of the object and links it at the end of the cell's chain.
    // Without a transaction the writes go straight to the store (the builder's memory image).
    void insert(StoreTransaction* tx, std::int32_t recordOffset, const TFloatRect& extents);
    // Unlinks the object's nodes from its cells; false when a chain was damaged or unreadable
    // (the removal then stops there).
    bool remove(StoreTransaction& tx, std::int32_t recordOffset, const TFloatRect& extents);

    // A header and its empty cell table.
    static QByteArray emptyImage(const CartoIndexHeader& header);

private:
    TableStore* m_store;
    CartoIndexHeader m_header;
};

// The record index: entry i holds the record offset of the object with id i + 1.
class RecordIndex {
public:
    explicit RecordIndex(TableStore& store) : m_store(&store) {}
    TableStore& store() const { return *m_store; }

    // 0 when the entry is missing or not readable.
    std::int32_t offsetOf(std::int32_t id) const;
    // Pads the file with zero entries up to the id's entry, then writes it.
    void set(StoreTransaction* tx, std::int32_t id, std::int32_t recordOffset);

private:
    TableStore* m_store;
};

}  // namespace kdv::carto
