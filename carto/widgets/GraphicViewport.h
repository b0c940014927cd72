#pragma once
// TGraphicViewport: the map view. A thin widget over two off-screen pictures (the layers, and the
// selection over them) that the layer pass draws; painting only copies them. Redraws the whole
// view, or only the area a changed object or selection touched.

#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>

#include "carto/core/LayerList.h"
#include "carto/core/ViewParams.h"
#include "carto/paint/MapRenderer.h"

namespace kdv::carto {

class TGraphicViewport : public QWidget, public LayerViewport {
    Q_OBJECT
public:
    using DrawEvent = std::function<void(TGraphicViewport* sender, Canvas& canvas)>;
    using PaintEvent = std::function<void(TGraphicViewport* sender, QPainter& painter)>;
    using NotifyEvent = std::function<void(TGraphicViewport* sender)>;
    using WarningEvent = std::function<void(TGraphicViewport* sender, const QString& text)>;

    // Progress of a long pass is shown at this interval (ms).
    static constexpr int kProgressInterval = 440;

    explicit TGraphicViewport(QWidget* parent = nullptr);
    ~TGraphicViewport() override;

    TColor SelectColor() const { return m_renderer.SelectColor; }
    void SetSelectColor(TColor c) { m_renderer.SelectColor = c; }
    TBrushStyle SelectStyle() const { return m_renderer.SelectStyle; }
    void SetSelectStyle(TBrushStyle s) { m_renderer.SelectStyle = s; }
    TLayerList& Layers() { return *m_layers; }
    void SetLayers(const TLayerList& layers) { m_layers->Assign(layers); }
    TColor BackgroundColor() const { return m_background; }
    void SetBackgroundColor(TColor c);
    TViewportParameters& Display() { return m_display; }
    const TViewportParameters& Display() const { return m_display; }
    bool AutoRedraw() const { return m_autoRedraw; }
    void SetAutoRedraw(bool on);
    bool MultiSelect = false;
    std::uint16_t MoveDelay = 500;
    std::uint16_t ZoomFactor = 25;
    bool RedrawBusy() const { return m_renderer.Busy(); }
    bool NeedsRedraw() const { return m_needsRedraw; }

    void Redraw();
    void ZoomToExtents();
    void CenterOn(const TFloatPoint& p);
    void InvalidateView() override { m_needsRedraw = true; }
    void InvalidateWorldRect(TGraphicTable* table, const TFloatRect& r, bool full) override;
    void SelectionChanged(TGraphicTable* table, const TFloatRect& r) override;
    void FlushPendingRedraw();
    void CancelRedraw();
    TFloatPoint DeviceToWorld(QPoint p) const { return mapping().DeviceToWorld(p); }
    QPoint WorldToDevice(const TFloatPoint& p) const { return mapping().WorldToDevice(p); }
    bool FindObjectAt(int x, int y, int& recordId, TGraphicTable*& table);
    void Assign(const TGraphicViewport& source);

    // The pictures as last drawn.
    const QImage& MainPicture() const { return *m_main; }
    const QImage& SelectionPicture() const { return *m_selection; }
    const TFloatRect& DirtyRect() const { return m_dirty; }

    DrawEvent OnPreRedraw;
    DrawEvent OnPostRedraw;
    PaintEvent OnPrePaint;
    PaintEvent OnPostPaint;
    NotifyEvent OnMouseEnter;
    NotifyEvent OnMouseLeave;
    // A table's scan or drawing warning, at most once per pass, after the pass.
    WarningEvent OnWarning;
    // Draws the handles of an object being edited on the selection picture.
    std::function<void(TLayerListItem& layer, Canvas& selection, const TFloatRect& view,
                       const TRect& device)>
        DrawEditHandles;
    // Milliseconds of a monotonic clock; tests may replace it.
    std::function<qint64()> Clock;

    // LayerViewport
    QObject* viewportObject() override { return this; }
    double ViewWidth() const override { return m_display.ViewWidth(); }
    int Width() const override { return width(); }
    void RemoveTable(TGraphicTable* table) override { m_layers->RemoveTable(table); }
    void TableWarning(TGraphicTable* table, const QString& text) override;
    QString ViewportName() const override { return objectName(); }
    bool ViewportDestroying() const override { return m_destroying; }
    TFloatRect ActualView() const override { return m_display.Actual(); }
    double TextHeightPixels(const CanvasFont& font) const override;
    double UnitsPerPixel() const override { return mapping().UnitsPerPixel(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    ViewMapping mapping() const { return {m_display.Actual(), width(), height()}; }
    // R limited to the view; false when nothing of it is shown.
    bool limitToView(TFloatRect& r);
    // A pass over a pixel area (the whole control for a full redraw).
    TFloatRect pass(const TRect& device, const TFloatRect& world, int topIndex, bool objects);
    void areaPass(const TFloatRect& world, int topIndex, bool objects, bool clearMain,
                  bool clearSelection);
    // A redraw asked for while a pass runs: that pass stops and the next paint draws it all.
    void dropRunningPass();
    void fillPictures(const QRect& r, bool main, bool selection);
    bool pump();

    std::unique_ptr<TLayerList> m_layers;
    MapRenderer m_renderer;
    TViewportParameters m_display;
    TColor m_background = clWhite;
    bool m_autoRedraw = true;
    bool m_needsRedraw = true;
    bool m_destroying = false;
    bool m_staleAfterPass = false;
    bool m_redrawQueued = false;
    std::shared_ptr<bool> m_abort = std::make_shared<bool>(false);
    std::shared_ptr<QImage> m_main;
    std::shared_ptr<QImage> m_selection;
    TFloatRect m_dirty;
    TFloatRect m_dirtySelection;
    qint64 m_lastProgress = 0;
    QString m_passWarning;
    bool m_passWarned = false;
};

}  // namespace kdv::carto
