/*
 * Declares a map table that brings drawing, hit testing, selection, searching and editing of
 * stored objects together behind the TGraphicTable interface, and that also serves as a source of
 * custom points. Callers name objects by integer id, while several private helpers take a record
 * or its offset, so an id has to be resolved before they are used. The selection, the running
 * query and the custom point list are state of the table itself and are shared by its methods.
 * Hosts follow and influence the work through the callbacks, some of which can alter or cancel a
 * move.
 */
#pragma once

#include <QFile>
#include <QHash>
#include <memory>
#include <optional>
#include <vector>

#include "carto/core/CgfFile.h"
#include "carto/core/CgfObjects.h"
#include "carto/core/GraphicTable.h"

namespace kdv::carto {

// A map table kept in a CGF file set (or, with RamFile, in memory only).
class TCGFTable : public TGraphicTable, public CustomPointSource {
    Q_OBJECT
public:
    using ObjectEvent = std::function<void(TCGFTable* sender, int objectId)>;
    using ObjectMoveEvent = std::function<void(TCGFTable* sender, int objectId, double& xShift,
                                               double& yShift, bool& cancel)>;
    using PreMoveEvent =
        std::function<void(TCGFTable* sender, double& xShift, double& yShift, bool& cancel)>;
    using PostMoveEvent = std::function<void(TCGFTable* sender, double xShift, double yShift)>;
    using ReIndexRequestEvent =
        std::function<void(TCGFTable* sender, tIndexRequestReason reason, int objectId,
                           const TFloatRect& needed, const TFloatRect& current)>;
    using ReIndexProgressEvent =
        std::function<void(TCGFTable* sender, std::uint8_t progress, bool& cancel)>;

    explicit TCGFTable(QObject* owner = nullptr);
    ~TCGFTable() override;

    bool RamFile() const { return m_ramFile; }
    void setRamFile(bool on);
    bool CacheGraphic() const { return m_cacheGraphic; }
    void setCacheGraphic(bool on);
    bool CacheIndex() const { return m_cacheIndex; }
    void setCacheIndex(bool on);
    bool CacheCustomPoints() const { return m_cacheCustomPoints; }
    void setCacheCustomPoints(bool on);
    bool Indexed() const { return m_indexed; }
    void setIndexed(bool on);
    const QString& Password() const { return m_password; }
    void setPassword(const QString& password);
    // A plain field, unlike the settings above: assigning it runs no code of the table, so nothing
    // is redrawn by the assignment itself.
    std::uint8_t PointWidth = 8;
    bool About = false;

    NotifyEvent OnSelectionChange;
    // The callbacks are std::function objects and start out empty. Calling an empty one throws
    // std::bad_function_call, so each has to be tested before it is fired.
    ObjectEvent OnObjectAdd;
    ObjectEvent OnObjectDelete;
    // The shifts and the cancel flag arrive by reference, so a handler can change how far the
    // object moves or stop it. OnPostMoveObjects gets its shifts by value and can only observe.
    ObjectMoveEvent OnObjectMove;
    PreMoveEvent OnPreMoveObjects;
    PostMoveEvent OnPostMoveObjects;
    ReIndexRequestEvent OnReIndexRequest;
    ReIndexProgressEvent OnReIndexProgress;  // for an index builder; the table never fires it

    // The name messages start with: component name, else Description, else DiskLocation.
    QString DisplayName() const;

    void SetDiskLocation(const QString& name) override;
    void SetReadOnly(bool readOnly) override;
    void Activate() override;
    void Deactivate() override;
    bool CreateTable() override;
    int CreateObject(TSpatialObjInfo info, ByteStream& stream) override;
    int AddSpatialObject(TSpatialObjE2& obj) override;
    void ModifySpatialObject(TSpatialObjE2& obj) override;
    bool DeleteObject(int id) override;
    bool ReadObject(int id, TSpatialObjInfo& info, ByteStream* stream) override;
    // The owner is passed by reference, so the call may replace or empty it. A raw pointer taken
    // from obj before the call must not be used after it.
    void NextObject(std::unique_ptr<TSpatialObjE2>& obj) override;
    bool ModifyObject(int id, const TSpatialObjInfo& info, ByteStream* stream) override;
    void GetObjectExtents(int id, TFloatRect& extents) override;
    int GetObjectCount() override;
    int GetLastObjectId() override;
    void Assign(const TSpatialObjTable& source) override;

    int Capabilities() override;
    bool DrawObjects(const TFloatRect& view, Canvas& canvas, bool& cancel, int refreshInterval,
                     Canvas* screen, ByteStream* styles, const TRect& device,
                     const ProgressPump& pump = {}) override;
    void DrawSelection(const TFloatRect& view, Canvas& canvas, const TRect& device) override;
    int FindObjectAt(double x, double y, double tolerance) override;
    bool IsObjectAt(int id, double x, double y) override;
    void GetTableExtents(TFloatRect& extents) override;
    bool MoveObject(int id, double dx, double dy) override;

    void ClearSelection() override;
    bool AddSelectionObject(int id, bool add) override;
    int GetSelectedIds(QList<int>& ids) override;
    bool SelectObjects(const QList<int>& ids) override;
    bool IsSelected(int id) override;
    void GetSelectionExtents(TFloatRect& extents) override;
    int GetSelectionCount() override;
    bool DeleteSelection() override;
    int SelectWithinRect(const TFloatRect& r, bool add) override;
    int SelectWithinCircle(bool add, double x, double y, double radius) override;
    int SelectWithinPolygon(ByteStream& polygon, bool add) override;
    void SelectWithinObject(TSpatialObjE2& obj, bool add) override;
    bool SelectByTableObject(TSpatialObjTable& other, int id) override;
    bool MoveSelection(double dx, double dy) override;

    void QueryRect(const TFloatRect& r) override;
    int QueryFirst() override;
    int QueryNext() override;

    // Being const, this can read a cached point but not fill the cache, because m_customPoints is
    // not mutable.
    void GetCustomPoint(int pntID, TCustomPnt& point) const override;

    // The open graphic file; null while inactive.
    const CgfFile* file() const { return m_file.get(); }

private:
    QString prefixed(const char* text) const;
    // The caller supplies one text for an inactive table and one for a read-only one. As nothing
    // is returned, a refusal can stop the caller only by throwing.
    void requireWritable(const char* inactive, const char* readOnly) const;
    void closeAll();
    void openIndex();
    void closeIndex();
    void loadCustomPoints();
    TCustomPnt customPoint(const CgfCustomPoint& p, int id) const;
    std::unique_ptr<TSpatialObjE2> buildObject(const CgfRecord& record) const;
    // The same for searches: a damaged record is passed over with one warning a search.
    std::unique_ptr<TSpatialObjE2> buildOrWarn(const CgfRecord& record, bool& warned);
    bool hitTestOrWarn(const CgfRecord& record, double x, double y, double d, bool& warned);
    // The flag is shared by a whole search: it starts false once per search, not once per record,
    // or each damaged record would bring its own warning.
    void damaged(const std::exception& e, bool& warned);
    // The header and extended data record an object is stored with in this table.
    void fileRecordOf(TSpatialObjE2& obj, TSpatialObjInfo& info, ByteStream& stream);
    bool hitTest(const CgfRecord& record, double x, double y, double d) const;
    int drawMargin(const TSpatialObjE2& obj) const;
    int drawMarginOf(std::int32_t offset) const;
    bool internalDelete(std::int32_t offset);
    bool internalMove(std::int32_t offset, double dx, double dy);
    // The event also carries the sender and the current extents. They are not parameters here, so
    // the table has to supply them itself.
    void reIndexRequest(tIndexRequestReason reason, int id, const TFloatRect& needed);
    void selectionChanged();
    bool toggle(int id, std::int32_t offset, const TFloatRect& extents);
    void dropSelected(int id);
    // Selects the objects within `box` that `test` meets; then repaints and notifies.
    int selectScan(const TFloatRect& box, const TSpatialObjE2& test, bool add);

    // A new table is file based, with the three caches on and indexing off. The getters return
    // these fields as they stand and do not ask the open file.
    bool m_ramFile = false;
    bool m_cacheGraphic = true;
    bool m_cacheIndex = true;
    bool m_cacheCustomPoints = true;
    bool m_indexed = false;
    bool m_activating = false;
    QString m_password;
    QString m_path;  // the existing file found for DiskLocation, or DiskLocation itself

    // Declaration order matters: members are destroyed in reverse, so the graphic file goes before
    // the stores, and the stores before the devices. Reordering them could leave one holding a
    // reference to something already gone.
    std::unique_ptr<QFile> m_cgfDevice, m_cgiDevice, m_cgrDevice;
    std::unique_ptr<TableStore> m_cgf, m_cgi, m_cgr;
    std::unique_ptr<CgfFile> m_file;

    // An empty Cached means that no decoded point is held, and a lookup then has just the offset
    // to go by.
    struct CustomPointEntry {
        std::int32_t Offset = 0;
        std::optional<TCustomPnt> Cached;
    };
    std::vector<CustomPointEntry> m_customPoints;  // ids from 100
    quint64 m_pictureGeneration = 0;

    std::vector<TSelectionEntry> m_selection;
    // This must change in step with m_selection. With ids 7, 9 and 4 selected it maps 7 to 0, 9 to
    // 1 and 4 to 2; erasing 9 from the vector shifts 4 to position 1, and its entry here must
    // follow.
    QHash<int, qsizetype> m_selected;  // id -> position in m_selection

    // There is room for one scan per table, so two interleaved queries cannot both keep their
    // place.
    std::optional<CgfFile::RangeScan> m_query;
};

}  // namespace kdv::carto
