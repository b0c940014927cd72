#pragma once
// The graphic file of a map table (".cgf") with its two optional index files: the header checks,
// the chain of object entries, appends, deletes and in-place changes that keep records, header,
// indexes and extents consistent, range scans, lookups by id and point-lookup candidates, and the
// custom point records. Every compound write happens completely or not at all.

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "carto/core/CartoIndex.h"

namespace kdv::carto {

// Why a table asks its owner to rebuild the CartoIndex.
enum tIndexRequestReason : std::uint8_t {
    // The index belongs to another table or stamp, or is unusable: the table runs unindexed.
    irIndexMismatch = 0,
    // The table's extents exceed the index extents at activation.
    irTableOutsideIndex = 1,
    // A changed object's extents exceed them.
    irChangedObjectOutsideIndex = 2,
    // A new object's extents exceed them.
    irNewObjectOutsideIndex = 3
};

class CgfFile {
public:
    using WarningHandler = std::function<void(const QString&)>;

    // The store is not owned; fileName names the table in the header and scan messages.
    CgfFile(TableStore& graphic, QString fileName);
    ~CgfFile();

    // Index read failures name the table by this name (its component name, description or file).
    void setDisplayName(const QString& name) { m_displayName = name; }
    // Scan warnings go here, never to a message box.
    void setWarningHandler(WarningHandler handler) { m_warn = std::move(handler); }

    // A fresh table: the 603-byte header.
    static QByteArray newTableImage(std::uint16_t tableId, const QString& password);
    // Writes a fresh table file all or nothing; CEError when it cannot be written.
    static void writeNewTable(const QString& path, std::uint16_t tableId, const QString& password);

    // Reads and checks the header: "<file> is not a valid CGF file" (short, wrongly signed,
    // negative counts, offsets outside the file, extents that are not finite), "Outdated CGF
    // file version", "Unable to open graphic table, invalid password" (a stored password that
    // differs, case-sensitively, from the one given).
    void open(const QString& password);
    const CgfHeader& header() const { return m_header; }
    TableStore& store() const { return *m_store; }
    const QString& fileName() const { return m_fileName; }

    // Attaches the two index files. Not used (false) when the CartoIndex cannot serve this
    // table: the caller then runs unindexed and asks for a rebuild (reason 0). tableOutside:
    // the table's extents exceed the index extents (reason 1; the index is used).
    bool attachIndex(TableStore& cartoIndex, TableStore& recordIndex, bool* tableOutside = nullptr);
    void detachIndex();
    bool indexed() const { return m_cartoIndex != nullptr; }
    const CartoIndex* cartoIndex() const { return m_cartoIndex.get(); }
    const RecordIndex* recordIndex() const { return m_recordIndex.get(); }

    // The entry's fixed part at offset; none when it does not lie wholly in the file after the
    // header.
    std::optional<CgfRecord> readRecord(std::int32_t offset) const;
    // The extended data record; ceDataFormatError when it does not lie in the file.
    QByteArray readData(const CgfRecord& record) const;
    // Record offset of an id, 0 for none: ids outside 1..LastObjectId; indexed, the ".cgr"
    // entry when its record carries that id; unindexed, the first live record in the chain.
    std::int32_t findById(std::int32_t id) const;
    // The smallest id above `after` that findById finds live, 0 for none. Bounded by what the files
    // hold (the ".cgr" entries, else one walk of the chain), never by LastObjectId alone.
    std::int32_t nextLiveId(std::int32_t after) const;

    struct AppendResult {
        std::int32_t Id = 0;
        std::int32_t Offset = 0;
        // Indexed and the object lies outside the index extents (reason 3).
        bool OutsideIndex = false;
    };
    // Appends an object entry: the entry at the end, the previous record linked, the header
    // rewritten, then the CartoIndex and the record index. The header held here changes only
    // once every write succeeded.
    AppendResult append(const TSpatialObjInfo& info, QByteArrayView data);
    // Marks a record deleted, lowers the count and unlinks it from the CartoIndex; the table
    // extents are recomputed when it touched them. False (and nothing written) when the record
    // was already deleted.
    bool markDeleted(std::int32_t offset);
    // Rewrites the record in place with the header's type, subtype, centroid, extents and style;
    // new extended data goes over the old when not longer (storing its own size), else to the
    // end of the file. Moves the CartoIndex nodes and keeps the table extents exact. Returns
    // whether the new extents lie outside the index extents (reason 2).
    bool modify(std::int32_t offset, const TSpatialObjInfo& info, const QByteArray* data);
    void setPassword(const QString& password);

    // Walks the record chain from the first record; stops, with one warning, where the chain
    // leaves the file, does not move forward or names an id above LastObjectId.
    class ChainWalk {
    public:
        explicit ChainWalk(const CgfFile& file)
            : m_file(&file), m_next(file.header().FirstRecordOffset) {}
        bool next(std::int32_t& offset, CgfRecord& record);

    private:
        const CgfFile* m_file;
        std::int32_t m_next;
        std::int32_t m_last = 0;
    };

    // The live objects whose extents meet a rectangle, edges included, each once. A rectangle
    // without width or height stands for the whole table.
    class RangeScan {
    public:
        RangeScan(const CgfFile& file, const TFloatRect& query);
        bool next(std::int32_t& offset, CgfRecord& record);

    private:
        bool nextIndexed(std::int32_t& offset, CgfRecord& record);
        const CgfFile* m_file;
        TFloatRect m_query;
        bool m_indexed;
        bool m_done = false;
        CellRange m_cells;
        int m_column = 0;
        int m_row = 0;
        std::int32_t m_node = 0;
        std::int32_t m_lastNode = 0;
        ChainWalk m_chain;
    };
    RangeScan scan(const TFloatRect& query) const { return RangeScan(*this, query); }

    // The live objects whose extents come within reach of a point, each once and in record
    // order, until visit returns true. Indexed, they come from every cell within reach; the
    // answer is the same as unindexed. Reach must cover the hit test of every object.
    void visitPointCandidates(
        const TFloatPoint& p, double reach,
        const std::function<bool(std::int32_t, const CgfRecord&)>& visit) const;

    // The live custom points, in chain order: ids from 100 to LastCustomPointId, the first record
    // of an id counting.
    struct CustomPointRef {
        std::int16_t Id;
        std::int32_t Offset;
        friend bool operator==(const CustomPointRef&, const CustomPointRef&) = default;
    };
    std::vector<CustomPointRef> customPoints() const;
    // ceDataFormatError when the record or its picture does not lie in the file.
    CgfCustomPoint readCustomPoint(std::int32_t offset) const;

private:
    void warn(const QString& text) const;
    void warnInternalErrors() const;
    TFloatRect recomputedExtents() const;
    void keepExtentsExact(CgfHeader& h, const TFloatRect& oldObject,
                          const TFloatRect& newObject) const;
    bool outsideIndex(const TFloatRect& r) const;

    TableStore* m_store;
    QString m_fileName;
    QString m_displayName;
    WarningHandler m_warn;
    CgfHeader m_header;
    std::unique_ptr<CartoIndex> m_cartoIndex;
    std::unique_ptr<RecordIndex> m_recordIndex;
};

}  // namespace kdv::carto
