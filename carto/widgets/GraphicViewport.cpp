/*
 * Shows a layer stack in a widget by keeping two pictures, objects and selections, that painting
 * copies to the screen. Changes reach the pictures through Redraw for the whole view or areaPass
 * for a part, both going through pass and the renderer. While a pass runs, pump repaints and
 * handles events, so methods here can be entered in the middle of it; a redraw asked for then
 * cancels the pass and marks the view stale, and a later paint queues a full Redraw. Mouse events
 * gain a world position, update the shared gesture state and go on to the current tool.
 */
#include "carto/widgets/GraphicViewport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <cmath>

#include "carto/paint/ColorMap.h"
#include "carto/paint/QtCanvas.h"
#include "carto/widgets/MapCursors.h"

namespace kdv::carto {

namespace {

// An all-zero rectangle stands for "no area" in m_dirty and m_dirtySelection; the comparison is
// exact.
bool zero(const TFloatRect& r) {
    return r == TFloatRect{};
}

// Counts from the first call, so only the difference between two readings means anything.
qint64 monotonicMs() {
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

}  // namespace

TGraphicViewport::TGraphicViewport(QWidget* parent)
    : QWidget(parent),
      m_layers(std::make_unique<TLayerList>(this)),
      m_renderer(*m_layers),
      m_main(std::make_shared<QImage>()),
      m_selection(std::make_shared<QImage>()) {
    resize(140, 100);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves reach OnMouseMove and the rubber lines between clicks with no button held.
    setMouseTracking(true);
    RegisterMapCursors();
    m_moveTimer.setSingleShot(true);
    m_moveTimer.setInterval(m_moveDelay);
    connect(&m_moveTimer, &QTimer::timeout, this, [this] { MoveTimerFired(); });
    Clock = monotonicMs;
    m_renderer.Guard = this;
    // The tables pump often; progress is shown at the viewport's own interval.
    m_renderer.RefreshInterval = 1;
    m_renderer.Pump = [this] { return pump(); };
    m_renderer.OnPreRedraw = [this](Canvas& c, bool&) {
        if (OnPreRedraw)
            OnPreRedraw(this, c);
    };
    m_renderer.OnPostRedraw = [this](Canvas& c) {
        if (OnPostRedraw)
            OnPostRedraw(this, c);
    };
    m_renderer.DrawEditHandles = [this](TLayerListItem& l, Canvas& c, const TFloatRect& v,
                                        const TRect& d) { m_editor.DrawHandles(l, c, v, d); };
}

TGraphicViewport::~TGraphicViewport() {
    if (m_gesture.MouseIsDown || m_gesture.DragKind != dkNone)
        SetScreenCursor(std::nullopt);
    // Set before the layers go, so that whatever they report while being torn down returns at once
    // from the redraw methods. The abort flag tells a pump still on the stack to stop; it holds
    // its own reference to that flag.
    m_destroying = true;
    *m_abort = true;
    m_layers.reset();
}

void TGraphicViewport::SetBackgroundColor(TColor c) {
    m_background = c;
    Redraw();
}

void TGraphicViewport::SetAutoRedraw(bool on) {
    m_autoRedraw = on;
    if (!on)
        return;
    if (m_needsRedraw)
        Redraw();
    else if (!zero(m_dirty) || !zero(m_dirtySelection))
        FlushPendingRedraw();
}

void TGraphicViewport::fillPictures(const QRect& r, bool main, bool selection) {
    if (main) {
        QPainter p(m_main.get());
        p.fillRect(r, toQColor(m_background));
    }
    if (selection) {
        QPainter p(m_selection.get());
        // Source mode overwrites the pixels. Under the default SourceOver, filling with a
        // transparent colour would change nothing and old selections would stay.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(r, Qt::transparent);
    }
}

// The running table notices the cancel at its next pump. pass then finds m_staleAfterPass and asks
// for a full redraw in place of the request dropped here.
void TGraphicViewport::dropRunningPass() {
    CancelRedraw();
    m_staleAfterPass = true;
}

bool TGraphicViewport::pump() {
    if (*m_abort)
        return false;
    const qint64 now = Clock();
    // Until the interval has passed the table carries on without a repaint, so events, and with
    // them a cancel by the user, are handled only at this pace.
    if (now - m_lastProgress < kProgressInterval)
        return true;
    m_lastProgress = now;
    // The abort flag and this widget may not outlive the events handled here.
    const std::shared_ptr<bool> abort = m_abort;
    QPointer<TGraphicViewport> self(this);
    // repaint shows what the pass has drawn so far. processEvents then lets input, timers and
    // handlers run, and these may cancel the pass or delete the widget.
    repaint();
    QCoreApplication::processEvents();
    return !self.isNull() && !*abort;
}

TFloatRect TGraphicViewport::pass(const TRect& device, const TFloatRect& world, int topIndex,
                                  bool objects) {
    // Kept alive for the pass even if a handler destroys the widget.
    const std::shared_ptr<bool> abort = m_abort;
    const std::shared_ptr<QImage> main = m_main, selection = m_selection;
    QPointer<TGraphicViewport> self(this);
    m_passWarned = false;
    m_passWarning.clear();
    m_lastProgress = Clock();
    const TFloatRect actual =
        m_renderer.Pass(main.get(), selection.get(), device, world, topIndex, objects, *abort);
    if (self.isNull())
        return {};
    // Cleared before the stale check, because a dropped pass must end with the flag set: the paint
    // that update() asks for then queues Redraw.
    m_needsRedraw = false;
    if (m_staleAfterPass) {
        m_staleAfterPass = false;
        m_needsRedraw = true;
        update();
    }
    // Reported last, since the handler may delete the widget; only the local result is used
    // afterwards.
    if (m_passWarned && OnWarning) {
        m_passWarned = false;
        OnWarning(this, m_passWarning);
    }
    return actual;
}

void TGraphicViewport::Redraw() {
    if (m_destroying || !isVisible())
        return;
    if (RedrawBusy()) {
        dropRunningPass();
        return;
    }
    const QSize size = this->size();
    // Replaced only while no pass runs, because a pass paints on these very QImage objects.
    if (m_main->size() != size) {
        *m_main = QImage(size, QImage::Format_RGB32);
        *m_selection = QImage(size, QImage::Format_ARGB32_Premultiplied);
    }
    fillPictures(QRect(QPoint(0, 0), size), true, true);
    if (m_layers->Count() == 0) {
        m_needsRedraw = false;
        update();
        return;
    }
    if (m_display.RequestEmpty()) {
        TFloatRect e = m_layers->GetExtents();
        // Extents without width cannot be shown, so they are widened by a tenth each way: Left =
        // Right = 50 becomes 45 to 55, and -50 becomes -55 to -45. Height is treated likewise
        // below.
        if (e.Left == e.Right && e.Left != 0) {
            e.Left -= std::abs(e.Left / 10);
            e.Right += std::abs(e.Right / 10);
        }
        if (e.Top == e.Bottom && e.Top != 0) {
            e.Bottom -= std::abs(e.Bottom / 10);
            e.Top += std::abs(e.Top / 10);
        }
        m_display.SetRequested(e);
    }
    QPointer<TGraphicViewport> self(this);
    // areaPass leaves the view's width here; 0 makes the zoom bands follow the width this pass
    // draws.
    m_renderer.BandViewWidth = 0;
    const TFloatRect actual = pass({0, 0, size.width(), size.height()}, m_display.Requested(),
                                   m_layers->Count() - 1, true);
    if (self.isNull())
        return;
    {
        // A QImage takes one active QPainter at a time, so this canvas can open only after the
        // pass has closed its own.
        QtCanvas canvas(*m_main);
        m_display.SetActual(actual, &canvas);
        if (OnPostRedraw)
            OnPostRedraw(this, canvas);
    }
    if (!self.isNull())
        update();
}

void TGraphicViewport::ZoomToExtents() {
    m_display.SetRequested({0, 0, 0, 0});
    Redraw();
}

void TGraphicViewport::CenterOn(const TFloatPoint& p) {
    if (!m_display.HasSize())
        return;
    // World y grows upwards, so the top is p.Y plus half the height. A view of 200 by 100 centred
    // on (50, 20) asks for left -50, top 70, right 150, bottom -30.
    const double w = m_display.ViewWidth(), h = m_display.ViewHeight();
    m_display.SetRequested({p.X - w / 2, p.Y + h / 2, p.X + w / 2, p.Y - h / 2});
    Redraw();
}

// Cuts a changed area down to what the view can show; false means it lies outside and the caller
// can forget it. Before the first sized view there is nothing to cut against, so the area counts
// as changed and a full redraw is marked.
bool TGraphicViewport::limitToView(TFloatRect& r) {
    NormalizeFloatRect(r);
    if (!m_display.HasSize()) {
        m_needsRedraw = true;
        return true;
    }
    const TFloatRect& a = m_display.Actual();
    if (!FloatRectsOverlap(r, a))
        return false;
    // Left and top are clamped to the view, then the extent from there to one view at most. In a
    // view from 0 to 100, an area from -20 to 300 becomes 0 to 100.
    r.Left = std::max(r.Left, a.Left);
    r.Top = std::min(r.Top, a.Top);
    r.Right = std::min(r.Right, r.Left + m_display.ViewWidth());
    r.Bottom = std::max(r.Bottom, r.Top - m_display.ViewHeight());
    return true;
}

// Redraws one part of the pictures. Snap supplies the pixel corners and the world area used for
// them, so that clearing and drawing work from the same corners. With clearMain false the objects
// are painted over what is already there.
void TGraphicViewport::areaPass(const TFloatRect& world, int topIndex, bool objects, bool clearMain,
                                bool clearSelection) {
    QPoint tl, br;
    TFloatRect area;
    mapping().Snap(world, tl, br, area);
    // br is exclusive in the device rectangle, but QRect's corner constructor is inclusive:
    // corners 10 and 20 mean pixels 10 to 19 in both.
    const QRect pixels(tl, br - QPoint(1, 1));
    fillPictures(pixels, clearMain, clearSelection);
    // Zoom bands must be judged by the whole view. By the width of this small area, a layer could
    // appear or vanish in the redrawn part alone.
    m_renderer.BandViewWidth = m_display.ViewWidth();
    pass({tl.x(), tl.y(), br.x(), br.y()}, area, topIndex, objects);
}

// With full set, the area is cleared and the whole stack drawn again. Otherwise only the table's
// layer and those above it are painted over the old picture: at index 2 of 5 that is layers 2, 1
// and 0. Nothing is erased then, so a caller that removed or moved something needs full.
void TGraphicViewport::InvalidateWorldRect(TGraphicTable* table, const TFloatRect& r, bool full) {
    if (m_destroying)
        return;
    if (const int layer = m_layers->IndexOfTable(table); layer >= 0) {
        if (!m_layers->GetItem(layer)->State().Visible())
            return;
    }
    TFloatRect area = r;
    if (!limitToView(area))
        return;
    if (!m_autoRedraw) {
        // Areas gather into one bounding rectangle until FlushPendingRedraw draws it.
        m_dirty = zero(m_dirty) ? area : UnionFloatRect(m_dirty, area);
        return;
    }
    if (RedrawBusy()) {
        dropRunningPass();
        return;
    }
    if (m_needsRedraw) {
        Redraw();
        return;
    }
    const int top = full ? m_layers->Count() - 1 : m_layers->IndexOfTable(table);
    if (top < 0)
        return;
    QPointer<TGraphicViewport> self(this);
    areaPass(area, top, true, full, full);
    if (!self.isNull())
        update();
}

void TGraphicViewport::SelectionChanged(TGraphicTable* table, const TFloatRect& r) {
    if (m_destroying)
        return;
    TFloatRect area = r;
    m_editor.SelectionChanged(table, area);
    if (!limitToView(area))
        return;
    m_dirtySelection = zero(m_dirtySelection) ? area : UnionFloatRect(m_dirtySelection, area);
    if (m_autoRedraw)
        FlushPendingRedraw();
}

void TGraphicViewport::FlushPendingRedraw() {
    if (m_destroying)
        return;
    if (RedrawBusy()) {
        dropRunningPass();
        return;
    }
    // A full redraw covers both recorded areas, so they are dropped first.
    if (m_needsRedraw) {
        m_dirty = {};
        m_dirtySelection = {};
        Redraw();
        return;
    }
    QPointer<TGraphicViewport> self(this);
    if (!zero(m_dirty)) {
        // Taken and cleared before the pass, because code that runs during it can record new
        // areas, which clearing afterwards would lose.
        const TFloatRect area = m_dirty;
        m_dirty = {};
        areaPass(area, m_layers->Count() - 1, true, true, false);
        if (self.isNull())
            return;
    }
    if (!zero(m_dirtySelection)) {
        // Five pixels in world units: at 2 units per pixel the area grows by 10 on each side, so
        // marks reaching slightly past the recorded bounds are cleared and redrawn as well.
        const double d = mapping().UnitsPerPixel() * 5;
        TFloatRect area = m_dirtySelection;
        m_dirtySelection = {};
        NormalizeFloatRect(area);
        area = {area.Left - d, area.Top + d, area.Right + d, area.Bottom - d};
        areaPass(area, m_layers->Count() - 1, false, false, true);
        if (self.isNull())
            return;
    }
    update();
}

// Only raises the flag; the pass ends when its table or the renderer next looks at it. The flag
// stays up until a new pass starts or the left button is pressed, and MouseUp reads it to skip the
// tool's release.
void TGraphicViewport::CancelRedraw() {
    *m_abort = true;
    m_gesture.ClickPoints.clear();
    if (m_gesture.RubberBand) {
        m_gesture.RubberBand = false;
        m_needsRedraw = true;
        update();
    }
}

bool TGraphicViewport::FindObjectAt(int x, int y, int& recordId, TGraphicTable*& table) {
    // One pixel in world units: a view 1000 wide on 500 pixels gives 2.
    const double tolerance = width() > 0 ? m_display.ViewWidth() / width() : 0;
    return m_layers->FindObjectAt(DeviceToWorld({x, y}), table, recordId, tolerance);
}

void TGraphicViewport::Assign(const TGraphicViewport& source) {
    m_display.Assign(source.m_display);
    m_background = source.m_background;
    m_layers->Assign(*source.m_layers);
}

void TGraphicViewport::TableWarning(TGraphicTable*, const QString& text) {
    if (RedrawBusy()) {
        // Only the first warning of a pass is kept. pass delivers it once the renderer has
        // returned, so the handler does not run in the middle of drawing.
        if (!m_passWarned) {
            m_passWarned = true;
            m_passWarning = text;
        }
        return;
    }
    if (OnWarning)
        OnWarning(this, text);
}

double TGraphicViewport::TextHeightPixels(const CanvasFont& font) const {
    return QFontMetrics(toQFont(font)).height();
}

void TGraphicViewport::paintEvent(QPaintEvent*) {
    if (m_destroying)
        return;
    if (!RedrawBusy()) {
        if (m_main->size() != size())
            m_needsRedraw = true;
        // Drawn outside the paint handler: the pass handles events while it runs.
        if (m_needsRedraw && !m_redrawQueued) {
            // The flag keeps repeated paints from queuing more than one redraw. The queued call
            // checks m_needsRedraw again, as another redraw may have come first, and Qt drops the
            // call if the widget is destroyed.
            m_redrawQueued = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_redrawQueued = false;
                    if (m_needsRedraw)
                        Redraw();
                },
                Qt::QueuedConnection);
        }
    } else if (m_main->size() != size()) {
        // The pictures cannot be resized under a running pass. It is cancelled instead, and the
        // paint that follows it finds the size still different and queues the redraw.
        CancelRedraw();
    }
    QPainter painter(this);
    if (OnPrePaint)
        OnPrePaint(this, painter);
    if (m_layers->Count() == 0 || m_main->isNull())
        painter.fillRect(rect(), toQColor(m_background));
    else if (m_tool)
        m_tool->PaintPictures(painter);
    else
        DrawPictures(painter, {0, 0}, QPoint(0, 0));
    if (OnPostPaint)
        OnPostPaint(this, painter);
    // The gesture's figure over everything, drawn afresh each time: nothing to erase.
    if (m_tool)
        m_tool->PaintOverlay(painter);
}

void TGraphicViewport::DrawPictures(QPainter& p, QPoint mainAt, std::optional<QPoint> selectionAt) {
    p.drawImage(mainAt, *m_main);
    if (selectionAt)
        p.drawImage(*selectionAt, *m_selection);
}

QColor TGraphicViewport::BackgroundQColor() const {
    return toQColor(m_background);
}

std::optional<QCursor> TGraphicViewport::GenerateCursor(const QByteArray& data) {
    return carto::GenerateCursor(data);
}

void TGraphicViewport::SetMoveDelay(std::uint16_t ms) {
    m_moveDelay = ms;
    m_moveTimer.setInterval(ms);
}

// Returns the gesture to its idle state without finishing it. The tool is told first, while the
// drag and click state it may need is still there.
void TGraphicViewport::abandonGesture() {
    m_moveTimer.stop();
    if (m_tool)
        m_tool->Abandon();
    if (m_gesture.MouseIsDown || m_gesture.DragKind != dkNone)
        SetScreenCursor(std::nullopt);
    m_gesture.RubberBand = false;
    m_gesture.MouseIsDown = false;
    m_gesture.IgnoreNextMouseDown = false;
    m_gesture.PendingDrag = dkNone;
    m_gesture.DragKind = dkNone;
    m_gesture.DragMoved = false;
    m_gesture.ClickPoints.clear();
    update();
}

void TGraphicViewport::SetMode(TViewportMode mode) {
    // The old tool must give up its gesture and be deactivated before it is replaced. The new one
    // is activated only once m_tool points to it; a mode without a tool gets the default cursor.
    abandonGesture();
    if (m_tool)
        m_tool->Deactivate();
    m_mode = mode;
    m_tool = MakeMapTool(mode, *this);
    if (m_tool) {
        setCursor(m_tool->Cursor());
        m_tool->Activate();
    } else {
        unsetCursor();
    }
    m_gesture.ClickPoints.clear();
    if (OnRulerChange)
        OnRulerChange(this, 0);
}

template <class F>
void TGraphicViewport::gesture(F&& f) {
    // Runs one mouse handler. If it or a user callback throws, the half-finished gesture is
    // dropped before the exception goes on, so the next event does not continue a drag or rubber
    // band.
    try {
        f();
    } catch (...) {
        abandonGesture();
        throw;
    }
}

MapMouseEvent TGraphicViewport::MouseEventAt(QPoint pos, Qt::MouseButton button,
                                             Qt::KeyboardModifiers modifiers) const {
    return {pos, DeviceToWorld(pos), button, modifiers};
}

void TGraphicViewport::MouseDown(const MapMouseEvent& e) {
    gesture([&] {
        ViewportGesture& g = m_gesture;
        g.MultiKey = e.ShiftOrCtrl();
        if (RedrawBusy())
            return;
        // Swallows exactly one press, before OnMouseDown and the tool can see it.
        if (g.IgnoreNextMouseDown) {
            g.IgnoreNextMouseDown = false;
            g.RubberBand = false;
            update();
            return;
        }
        if (OnMouseDown)
            OnMouseDown(this, e.Button, e.Modifiers, e.Pos.x(), e.Pos.y());
        if (e.Button != Qt::LeftButton)
            return;
        *m_abort = false;
        g.DragKind = dkNone;
        g.DragMoved = false;
        g.MouseIsDown = true;
        g.SetDown(e.Pos, e.World);
        g.SetLast(e.Pos, e.World);
        if (m_tool)
            m_tool->Press(e);
    });
}

void TGraphicViewport::MouseMove(const MapMouseEvent& e) {
    gesture([&] {
        if (OnMouseMove) {
            const TFloatRect& a = m_display.Actual();
            // Scales the pixel position into the view, with y reversed: in a view from 0 to 200
            // across 400 pixels, x = 100 gives 50. The lower bound of 1 avoids dividing by zero in
            // an empty widget.
            const double vpX = m_display.ViewWidth() * e.Pos.x() / std::max(1, width()) + a.Left;
            const double vpY = a.Top - m_display.ViewHeight() * e.Pos.y() / std::max(1, height());
            OnMouseMove(this, e.Modifiers, e.Pos.x(), e.Pos.y(), vpX, vpY);
        }
        ViewportGesture& g = m_gesture;
        // A drag takes the move for itself. Otherwise the tool hears of moves only while a rubber
        // band is up.
        if (g.DragKind != dkNone) {
            if (m_tool)
                m_tool->DragMove(e);
            return;
        }
        if (!g.RubberBand)
            return;
        if (m_tool)
            m_tool->Move(e);
        g.SetLast(e.Pos, e.World);
        update();
    });
}

void TGraphicViewport::MouseUp(const MapMouseEvent& e) {
    gesture([&] {
        ViewportGesture& g = m_gesture;
        g.MultiKey = e.ShiftOrCtrl();
        m_moveTimer.stop();
        int kind = dkNone;
        if (g.DragKind != dkNone) {
            SetScreenCursor(std::nullopt);
            // Remembered locally because the state is reset before the tool and OnMouseUp run. The
            // saved kind decides below between finishing a drag and an ordinary release.
            kind = g.DragKind;
            g.DragKind = dkNone;
            g.DragMoved = false;
        }
        if (m_tool)
            m_tool->ButtonUp();
        if (OnMouseUp)
            OnMouseUp(this, e.Button, e.Modifiers, e.Pos.x(), e.Pos.y());
        update();
        // A pass aborted since the press leaves the release to OnMouseUp.
        if (*m_abort || e.Button != Qt::LeftButton)
            return;
        if (kind != dkNone && m_tool) {
            m_tool->EndDrag(kind, e);
        } else if (m_tool) {
            m_tool->Release(e);
        } else {
            g.RubberBand = false;
            g.MouseIsDown = false;
        }
    });
}

void TGraphicViewport::DblClick(const MapMouseEvent& e) {
    gesture([&] {
        if (OnDblClick)
            OnDblClick(this);
        m_gesture.RubberBand = false;
        const bool keep = m_tool && m_tool->DoubleClick(e);
        SetScreenCursor(std::nullopt);
        m_gesture.ClickPoints.clear();
        // Every double click shows the view drawn afresh, but for a polygon that selected.
        if (!keep)
            InvalidateView();
        update();
    });
    // Qt sends a double click in place of the second press, so the press is handled here to pair
    // with the release that follows.
    MouseDown(e);
}

// Turns a press into a drag once the delay has run out: with DragKind set, MouseMove calls
// DragMove and MouseUp calls EndDrag. An earlier release stops the timer and stays a click. A
// pending drag kind takes precedence over moving the selection.
void TGraphicViewport::MoveTimerFired() {
    m_moveTimer.stop();
    ViewportGesture& g = m_gesture;
    g.DragMoved = false;
    if (g.PendingDrag != dkNone) {
        g.DragKind = g.PendingDrag;
    } else {
        g.DragKind = dkMoveSelection;
        SetScreenCursor(QCursor(Qt::SizeAllCursor));
    }
}

void TGraphicViewport::mousePressEvent(QMouseEvent* event) {
    MouseDown(MouseEventAt(event->position().toPoint(), event->button(), event->modifiers()));
}

void TGraphicViewport::mouseMoveEvent(QMouseEvent* event) {
    MouseMove(MouseEventAt(event->position().toPoint(), event->button(), event->modifiers()));
}

void TGraphicViewport::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    // Qt delivers the release to the widget that was pressed even when the pointer has left it, so
    // the position decides whether this is a click.
    if (event->button() == Qt::LeftButton && rect().contains(pos) && OnClick)
        OnClick(this);
    MouseUp(MouseEventAt(pos, event->button(), event->modifiers()));
}

void TGraphicViewport::mouseDoubleClickEvent(QMouseEvent* event) {
    DblClick(MouseEventAt(event->position().toPoint(), event->button(), event->modifiers()));
}

void TGraphicViewport::enterEvent(QEnterEvent*) {
    if (OnMouseEnter)
        OnMouseEnter(this);
}

void TGraphicViewport::leaveEvent(QEvent*) {
    if (OnMouseLeave)
        OnMouseLeave(this);
}

}  // namespace kdv::carto
