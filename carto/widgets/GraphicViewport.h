#pragma once
// TGraphicViewport: the map view. A thin widget over two off-screen pictures (the layers, and the
// selection over them) that the layer pass draws; painting only copies them. Redraws the whole
// view, or only the area a changed object or selection touched. The mouse works through the
// tool of the current mode, which paints its gesture over the pictures.

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "carto/core/LayerList.h"
#include "carto/core/ViewParams.h"
#include "carto/paint/MapRenderer.h"
#include "carto/widgets/MapTool.h"
#include "carto/widgets/VertexEdit.h"

namespace kdv::carto {

class TGraphicViewport : public QWidget, public LayerViewport {
    Q_OBJECT
public:
    using DrawEvent = std::function<void(TGraphicViewport* sender, Canvas& canvas)>;
    using PaintEvent = std::function<void(TGraphicViewport* sender, QPainter& painter)>;
    using NotifyEvent = std::function<void(TGraphicViewport* sender)>;
    using WarningEvent = std::function<void(TGraphicViewport* sender, const QString& text)>;
    using MouseEvent = std::function<void(TGraphicViewport* sender, Qt::MouseButton button,
                                          Qt::KeyboardModifiers shift, int x, int y)>;
    using MouseMoveEvent = std::function<void(TGraphicViewport* sender, Qt::KeyboardModifiers shift,
                                              int x, int y, double vpX, double vpY)>;
    using InfoClickEvent =
        std::function<void(TGraphicViewport* sender, TGraphicTable*& table, int recordId)>;
    using MeasureDistanceEvent = std::function<void(TGraphicViewport* sender, TFloatPoint a,
                                                    TFloatPoint b, double& distance)>;
    using RulerChangeEvent = std::function<void(TGraphicViewport* sender, double distance)>;
    using PreCreatePointEvent =
        std::function<void(TGraphicViewport* sender, TGraphicTable*& table, double& x, double& y,
                           std::int16_t& shape, TColor& color, std::int16_t& size, bool& cancel)>;
    using PreCreateTextEvent =
        std::function<void(TGraphicViewport* sender, TGraphicTable*& table, QString& text,
                           double& x, double& y, double& width, double& height, double& angle,
                           CanvasFont& font, CanvasBrush& brush, bool& cancel)>;
    using PreCreateEllipseEvent =
        std::function<void(TGraphicViewport* sender, TGraphicTable*& table, TFloatRect& extents,
                           CanvasPen& pen, CanvasBrush& brush, bool& cancel)>;
    using PreCreatePolygonEvent =
        std::function<void(TGraphicViewport* sender, TGraphicTable*& table, ByteStream& s,
                           CanvasPen& pen, CanvasBrush& brush, bool& cancel)>;
    using PreCreateLineEvent = std::function<void(TGraphicViewport* sender, TGraphicTable*& table,
                                                  ByteStream& s, CanvasPen& pen, bool& cancel)>;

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
    TViewportMode Mode() const { return m_mode; }
    // Picks the mode's tool and cursor; a gesture in progress is dropped.
    void SetMode(TViewportMode mode);
    bool MultiSelect = false;
    std::uint16_t MoveDelay() const { return m_moveDelay; }
    void SetMoveDelay(std::uint16_t ms);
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
    static std::optional<QCursor> GenerateCursor(const QByteArray& data);

    // The mouse as the modes see it; the widget's mouse events arrive here. A gesture that
    // raises is dropped (screen cursor back to the default) and the error goes on.
    void MouseDown(const MapMouseEvent& e);
    void MouseMove(const MapMouseEvent& e);
    void MouseUp(const MapMouseEvent& e);
    // Qt sends no press after a double click: this also plays the press the classic sequence
    // sends, which a double click ending a multi-click gesture has marked to be ignored.
    void DblClick(const MapMouseEvent& e);
    MapMouseEvent MouseEventAt(QPoint pos, Qt::MouseButton button = Qt::LeftButton,
                               Qt::KeyboardModifiers modifiers = {}) const;
    // Engages the drag prepared at the press (the move timer's expiry).
    void MoveTimerFired();
    void StartMoveTimer() { m_moveTimer.start(); }
    QTimer& MoveTimer() { return m_moveTimer; }

    ViewportGesture& Gesture() { return m_gesture; }
    const ViewportGesture& Gesture() const { return m_gesture; }
    VertexEditor& Editor() { return m_editor; }
    MapTool* Tool() const { return m_tool.get(); }
    // The pictures on a painter: the main one at mainAt, the selection (when given) over it.
    void DrawPictures(QPainter& p, QPoint mainAt, std::optional<QPoint> selectionAt);
    QColor BackgroundQColor() const;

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
    MouseEvent OnMouseDown;
    MouseEvent OnMouseUp;
    MouseMoveEvent OnMouseMove;
    NotifyEvent OnClick;
    NotifyEvent OnDblClick;
    InfoClickEvent OnInfoClick;
    MeasureDistanceEvent OnMeasureDistance;
    RulerChangeEvent OnRulerChange;
    PreCreatePointEvent OnPreCreatePoint;
    PreCreateTextEvent OnPreCreateText;
    PreCreateEllipseEvent OnPreCreateEllipse;
    PreCreatePolygonEvent OnPreCreatePolygon;
    PreCreateLineEvent OnPreCreatePolyline;
    PreCreateLineEvent OnPreCreatePolyBezier;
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
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // Drops the gesture in progress: no figure, no drag, no clicks, the default screen cursor.
    void abandonGesture();
    template <class F>
    void gesture(F&& f);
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
    TViewportMode m_mode = vpmUserDefined;
    std::unique_ptr<MapTool> m_tool;
    ViewportGesture m_gesture;
    VertexEditor m_editor{*this};
    QTimer m_moveTimer;
    std::uint16_t m_moveDelay = 500;
};

}  // namespace kdv::carto
