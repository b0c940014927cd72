#pragma once
// Builds the CartoIndex (".cgi") and the record index (".cgr") of a map table from scratch: the
// handler a window gives a table's re-index request. Objects go into the cells the live table's
// insertion picks, in record order; each cell's nodes are laid out together, cell after cell in
// the order scans visit them, so that a scan reads the index front to back.

#include <optional>

#include "carto/core/CgfFile.h"

namespace kdv::carto {

class CartoIndexBuilder {
public:
    struct Grid {
        int Columns = 1;
        int Rows = 1;
        friend bool operator==(const Grid&, const Grid&) = default;
    };
    // About 32 objects per cell, cells about square over the extents, at most 256 on a side.
    static Grid chooseGrid(qint64 objectCount, const TFloatRect& extents);

    // An empty index over these extents for the table with this TableId and IndexStamp.
    CartoIndexBuilder(std::uint16_t tableId, std::int32_t indexStamp, const TFloatRect& extents,
                      const Grid& grid);
    // Every record goes into the record index; live ones also into the grid.
    void add(std::int32_t id, std::int32_t recordOffset, const TFloatRect& extents, bool deleted);
    QByteArray cartoIndex() const;
    const QByteArray& recordIndex() const { return m_cgr.image(); }

    // Both indexes of an open table; the grid chosen from its object count and extents unless
    // given, over the table's extents.
    static CartoIndexBuilder build(const CgfFile& table, std::optional<Grid> grid = {});
    // Writes ".cgr" and then ".cgi" beside the ".cgf", each all or nothing (QSaveFile).
    void writeFiles(const QString& cgfPath) const;
    // Reads a table file and writes its two index files; CEError when either cannot be done.
    static void rebuild(const QString& cgfPath, const QString& password,
                        std::optional<Grid> grid = {});

    // The ".cgi" and ".cgr" names that go with a ".cgf" name.
    static QString siblingPath(const QString& cgfPath, const char* extension);

private:
    struct Node {
        std::int32_t RecordOffset;
        bool FromLeft;
        bool FromBelow;
    };
    CartoIndexHeader m_header;
    // Column by column, row by row within a column.
    std::vector<std::vector<Node>> m_cells;
    qint64 m_nodes = 0;
    TableStore m_cgr;
};

}  // namespace kdv::carto
