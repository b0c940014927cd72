#pragma once
// The layer stack of a map view: each layer shows one graphic table with a display state
// (visible, selectable, editable, queryable, custom style, zoom band, labels). Index 0 is the
// top layer; drawing runs from the last index down to 0.

#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "carto/core/ByteStream.h"
#include "carto/core/Canvas.h"
#include "carto/core/GraphicTable.h"

namespace kdv::carto {

class TCGFTable;
class TLayerList;
class TLayerListItem;
class TPointD2_CGF_Label;
class TPolyLineD2;

// What a layer list needs of the viewport that owns it.
class LayerViewport : public ViewportSink {
public:
    virtual QString ViewportName() const = 0;
    virtual bool ViewportDestroying() const = 0;
    // The pictures are stale: the next paint redraws everything.
    virtual void InvalidateView() = 0;
    // The world rectangle shown now (zero before the first redraw).
    virtual TFloatRect ActualView() const = 0;
    // Height of a text in the font on the viewport's canvas, in pixels, and the map units of one
    // pixel.
    virtual double TextHeightPixels(const CanvasFont& font) const = 0;
    virtual double UnitsPerPixel() const = 0;
};

// Supplies the text of one object's label; RecordID is the object's id.
using TGetLabelTextEvent = std::function<void(int layer, QString& text, int recordId)>;

class TAutoLabelParams {
public:
    std::uint8_t HorzAlign = 0;  // 0 text starts at the point, 1 centred, 2 ends at it
    std::uint8_t VertAlign = 2;  // 0 hangs below the point, 1 centred, 2 stands on it
    TExtfont Font;
    CanvasBrush Brush;
    bool AllowOverlap = false;
    int LabelLayer = 0;
    TGetLabelTextEvent OnGetLabelText;
};

// The display flags of a layer, coupled to what its table can do: a flag needs its capability
// bit, and turning one on or off drags the flags that depend on it.
class TLayerState {
public:
    explicit TLayerState(TLayerListItem* owner = nullptr) : m_owner(owner) {}
    virtual ~TLayerState() = default;

    bool Visible() const { return m_visible; }
    bool Selectable() const { return m_selectable; }
    bool Editable() const { return m_editable; }
    bool Queryable() const { return m_queryable; }
    bool CustomDraw() const { return m_customDraw; }
    bool AutoLabel() const { return m_autoLabel; }
    bool ZoomLimited() const { return m_zoomLimited; }
    void SetVisible(bool v);
    void SetSelectable(bool v);
    void SetEditable(bool v);
    void SetQueryable(bool v);
    void SetCustomDraw(bool v);
    void SetZoomLimited(bool v);
    void SetAutoLabel(bool v);
    double MinViewWidth = 0;
    double MaxViewWidth = 0;

    // Within the zoom band (bounds included), or not zoom-limited.
    bool InZoomBand(double viewWidth) const;
    // Selectable at this view width: a zoom-limited layer outside its band is neither drawn nor
    // selectable, and keeps its setting for when the view returns into the band.
    bool SelectableAt(double viewWidth) const { return m_selectable && InZoomBand(viewWidth); }

    // A state copies every flag and both widths as they are; null resets to the defaults
    // (leaving AutoLabel).
    void Assign(const TLayerState* source);
    virtual void Changed();

    std::function<void(TLayerState* sender)> OnChange;

private:
    bool allowed(int capability) const;
    TLayerListItem* m_owner;
    bool m_visible = true;
    bool m_selectable = true;
    bool m_editable = false;
    bool m_queryable = true;
    bool m_customDraw = false;
    bool m_autoLabel = false;
    bool m_zoomLimited = false;
};

class TLayerListItem {
public:
    TLayerListItem(TLayerList* list, TGraphicTable* table);
    TLayerListItem(const TLayerListItem&) = delete;
    TLayerListItem& operator=(const TLayerListItem&) = delete;

    ByteStream StyleStream;
    TGraphicTable* GraphicTable() const { return m_table.data(); }
    TLayerState& State() { return m_state; }
    const TLayerState& State() const { return m_state; }
    TAutoLabelParams AutoLabelParams;
    TLayerList* List() const { return m_list; }
    std::function<void(TLayerListItem* sender)> OnChange;

private:
    TLayerList* m_list;
    QPointer<TGraphicTable> m_table;
    TLayerState m_state;
};

class TLayerList {
public:
    using LayerStateChangeEvent = std::function<void(TLayerList* sender, TLayerListItem* layer)>;
    // The tables of the window, searched by name when the stored layers are built.
    using TableSource = std::function<QList<TGraphicTable*>()>;

    explicit TLayerList(LayerViewport* viewport = nullptr);
    virtual ~TLayerList();
    TLayerList(const TLayerList&) = delete;
    TLayerList& operator=(const TLayerList&) = delete;

    int Count();
    TLayerListItem* GetItem(int index);
    int IndexOfTable(const TGraphicTable* table);
    // CEError for a dead or already shown table.
    int InsertLayer(TGraphicTable* table, int index, const TLayerState* state = nullptr);
    int AddLayer(TGraphicTable* table, const TLayerState* state = nullptr) {
        return InsertLayer(table, Count(), state);
    }
    bool Delete(int index);
    bool RemoveTable(TGraphicTable* table);
    void Clear();
    void Assign(const TLayerList& source);
    TFloatRect GetExtents();
    bool FindObjectAt(const TFloatPoint& p, TGraphicTable*& table, int& recordId, double tolerance);

    // Labels every AutoLabel layer into its label table over the viewport's view; after each
    // object pump runs (false cancels), or without one the application's events are processed
    // once, so that a handler can set cancel.
    void GenerateAutoLabels(bool& cancel, const std::function<bool()>& pump = {});
    // The reference overlap test: each new label against every label stored in the table,
    // instead of the grid of placed boxes.
    bool ScanLabelTable = false;

    // The stored stack, in the form's list syntax, last layer first.
    bool HasLayerData();
    QString WriteLayerData();
    // CEError naming the position for a malformed text; nothing changes then.
    void ReadLayerData(const QString& text);
    QStringList PendingLayers() const;
    // Builds the layers read from LayerData from the source's tables (names compared
    // case-blind; unknown names dropped). Count and GetItem call it while layers are pending.
    TableSource Tables;
    void BuildItems();

    LayerViewport* Viewport() const;

    std::function<void(TLayerList* sender)> OnChange;
    LayerStateChangeEvent OnLayerStateChange;
    virtual void Changed();
    void LayerStateChanged(TLayerListItem* item);

private:
    friend class TLayerState;
    void removeItem(int index);
    struct Pending {
        QString Name;
        std::unique_ptr<TLayerState> State;
    };
    QPointer<QObject> m_viewportAlive;
    LayerViewport* m_viewport;
    std::vector<std::unique_ptr<TLayerListItem>> m_items;
    std::vector<Pending> m_pending;
    bool m_updating = false;
    bool m_itemsBuilt = false;
};

// The text box of a label as its four corners, the height measured through the viewport.
std::array<TFloatPoint, 4> LabelTextBox(const TPointD2_CGF_Label& label, const LayerViewport& vp);
// True when the label's box meets the box of a label already in the table (every record read).
bool LabelOverlaps(const TPointD2_CGF_Label& label, TCGFTable& table, const LayerViewport& vp);
// Two convex quadrilaterals meet (touching counts).
bool BoxesMeet(const std::array<TFloatPoint, 4>& a, const std::array<TFloatPoint, 4>& b);
// The point at the given length along the line and the unit direction of the segment there.
TFloatPoint PointAlongPolyline(const TPolyLineD2& line, double length, TFloatPoint& direction);

}  // namespace kdv::carto
