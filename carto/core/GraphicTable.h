#pragma once
// TGraphicTable: the table that can be shown. It knows the viewports that display it, asks them
// to repaint what a change touched, and declares the drawing, hit-testing, moving and selection
// operations that layers and viewports call.

#include <QPointer>
#include <vector>

#include "carto/core/SpatialObjTable.h"

namespace kdv::carto {

class TGraphicTable;

// What a table needs of a viewport that shows it. The viewport's QObject decides whether it
// still exists: a table never calls a viewport that was destroyed.
class ViewportSink {
public:
    virtual ~ViewportSink() = default;
    virtual QObject* viewportObject() = 0;
    // The width of the view in map units and in pixels.
    virtual double ViewWidth() const = 0;
    virtual int Width() const = 0;
    // Full: clear the area and redraw every layer there; otherwise draw over it.
    virtual void InvalidateWorldRect(TGraphicTable* table, const TFloatRect& r, bool full) = 0;
    virtual void SelectionChanged(TGraphicTable* table, const TFloatRect& r) = 0;
    // The table is going away: drop every layer that shows it.
    virtual void RemoveTable(TGraphicTable* table) = 0;
    // What went wrong in the middle of a scan or a drawing pass of the table.
    virtual void TableWarning(TGraphicTable*, const QString&) {}
};

// Called for every object just before it is drawn; the handler may change the object or replace
// it (the table frees whatever the pointer holds after drawing).
using TDrawObjEvent =
    std::function<void(TGraphicTable* sender, int objID, std::unique_ptr<TSpatialObjE2>& obj)>;

// Called while a drawing pass runs, once the refresh interval has passed; true cancels the pass.
using ProgressPump = std::function<bool()>;

// One entry of a table's selection, kept in memory only.
struct TSelectionEntry {
    std::int32_t Id = 0;
    std::int32_t RecordOffset = 0;
    TFloatRect Extents;
};

// Capability bits.
enum TTableCapability : int { tcShow = 1, tcQuery = 2, tcSelect = 4, tcEdit = 8 };

inline constexpr const char* kGraphicTableDescription = "Graphic Table";
// Margin, in pixels, of the repaint that activation and deactivation ask for.
inline constexpr int kActivationRepaintMargin = 20;

class TGraphicTable : public TSpatialObjTable {
    Q_OBJECT
public:
    explicit TGraphicTable(QObject* owner = nullptr);
    ~TGraphicTable() override;

    // Stored with the window's settings; the table does not act on it.
    bool NotifyOnChange = true;
    TDrawObjEvent OnPreDrawObject;

    // A viewport registers itself when it gets a layer for the table and leaves with the layer;
    // leaving is skipped while the table is being destroyed.
    void AddViewport(ViewportSink* viewport);
    void RemoveViewport(ViewportSink* viewport);
    int ViewportCount() const;

    // Asks each live viewport to repaint the area widened by margin pixels; nothing for an
    // all-zero rectangle.
    void RepaintArea(const TFloatRect& r, int margin, bool full);
    // Tells each live viewport that the selection changed within the widened area; an all-zero
    // rectangle becomes a tiny one around the origin, so the viewport still refreshes.
    void RepaintSelection(const TFloatRect& r, int margin);
    // Runs OnPreDrawObject when assigned.
    void PreDrawObject(int id, std::unique_ptr<TSpatialObjE2>& obj);

    void Activate() override;
    void Deactivate() override;

    virtual int Capabilities();
    virtual bool DrawObjects(const TFloatRect& view, Canvas& canvas, bool& cancel,
                             int refreshInterval, Canvas* screen, ByteStream* styles,
                             const TRect& device, const ProgressPump& pump = {});
    virtual void DrawSelection(const TFloatRect& view, Canvas& canvas, const TRect& device);
    virtual int FindObjectAt(double x, double y, double tolerance);
    virtual bool IsObjectAt(int id, double x, double y);
    virtual void GetTableExtents(TFloatRect& extents);
    virtual bool MoveObject(int id, double dx, double dy);
    virtual bool MoveObjectTo(int id, double x, double y);
    virtual void ClearSelection();
    virtual bool AddSelectionObject(int id, bool add);
    virtual int SelectWithinRect(const TFloatRect& r, bool add);
    virtual int SelectWithinCircle(bool add, double x, double y, double radius);
    virtual int SelectWithinPolygon(ByteStream& polygon, bool add);
    virtual bool SelectByTableObject(TSpatialObjTable& other, int id);
    virtual int GetSelectedIds(QList<int>& ids);
    virtual bool SelectObjects(const QList<int>& ids);
    virtual bool IsSelected(int id);
    virtual void GetSelectionExtents(TFloatRect& extents);
    virtual int GetSelectionCount();
    virtual bool MoveSelection(double dx, double dy);
    virtual bool DeleteSelection();
    virtual void SelectWithinObject(TSpatialObjE2& obj, bool add);
    virtual void QueryRect(const TFloatRect& r);
    virtual int QueryFirst();
    virtual int QueryNext();

protected:
    // Also tells the viewports.
    void warn(const QString& text) override;

private:
    struct Viewport {
        QPointer<QObject> alive;
        ViewportSink* sink;
    };
    // The live viewports, each with the area widened by its own pixel size.
    template <class F>
    void forEachViewport(const TFloatRect& r, int margin, F&& f);
    std::vector<Viewport> m_viewports;
};

}  // namespace kdv::carto
