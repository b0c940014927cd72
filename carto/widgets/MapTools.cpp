// One tool per interaction mode of the map view, and the table that picks the tool of a mode.

#include <QPainter>
#include <cmath>

#include "carto/core/GraphicTable.h"
#include "carto/widgets/GraphicViewport.h"
#include "carto/widgets/MapCreation.h"
#include "carto/widgets/MapCursors.h"
#include "carto/widgets/MapSelection.h"
#include "carto/widgets/MapTool.h"

namespace kdv::carto {

namespace {

// Falls back to the arrow when the application has no cursor under this number.
QCursor numbered(int number) {
    return ApplicationCursor(number).value_or(QCursor(Qt::ArrowCursor));
}

class InfoTool : public MapTool {
public:
    using MapTool::MapTool;
    TViewportMode Mode() const override { return vpmInfo; }
    QCursor Cursor() const override { return numbered(crInfo); }

protected:
    // Asks about the pixel of the press, so a hand that slips before the release still gets the
    // object first pointed at. Without a handler the search is skipped, and a click that hits no
    // object reports nothing.
    void Released(const MapMouseEvent&) override {
        if (!m_vp.OnInfoClick)
            return;
        int id = 0;
        TGraphicTable* table = nullptr;
        const QPoint at = gesture().DownPoint;
        if (m_vp.FindObjectAt(at.x(), at.y(), id, table))
            m_vp.OnInfoClick(&m_vp, table, id);
    }
};

// The view follows the hand; the release asks for the view moved by the drag.
class PanTool : public MapTool {
public:
    using MapTool::MapTool;
    TViewportMode Mode() const override { return vpmPan; }
    QCursor Cursor() const override { return numbered(crFlatHand); }
    // RubberBand switches PaintPictures to the shifted view until the release. The grip cursor is
    // set for the whole screen, not for this control, so both ButtonUp and Abandon have to drop
    // it; a drag cut short by a mode change would otherwise leave it behind.
    void Press(const MapMouseEvent&) override {
        gesture().RubberBand = true;
        SetScreenCursor(numbered(crGripHand));
    }
    void ButtonUp() override { SetScreenCursor(std::nullopt); }
    void Abandon() override { SetScreenCursor(std::nullopt); }

    // The main picture shifted by the drag, the uncovered bands in the background colour.
    void PaintPictures(QPainter& p) override {
        const ViewportGesture& g = gesture();
        if (!g.RubberBand) {
            MapTool::PaintPictures(p);
            return;
        }
        const int w = m_vp.width(), h = m_vp.height();
        const int dx = g.LastPoint.x() - g.DownPoint.x(), dy = g.LastPoint.y() - g.DownPoint.y();
        const QColor background = m_vp.BackgroundQColor();
        // A drag to the left uncovers a band at the right edge, a drag upward one at the bottom.
        // With w = 400 and dx = -30 the band starts at x = 370 and is 30 wide; dx = 0 gives an
        // empty rectangle that paints nothing.
        p.fillRect(dx < 0 ? QRect(w + dx, 0, -dx, h) : QRect(0, 0, dx, h), background);
        p.fillRect(dy < 0 ? QRect(0, h + dy, w, -dy) : QRect(0, 0, w, dy), background);
        m_vp.DrawPictures(p, {dx, dy}, std::nullopt);
    }
    void PaintOverlay(QPainter& p) override {
        const ViewportGesture& g = gesture();
        if (!g.RubberBand)
            return;
        useRubberPen(p);
        p.drawLine(g.DownPoint, g.LastPoint);
    }

protected:
    // Converts the drag from pixels to map units and shifts the requested rectangle against it,
    // keeping its size. A view 1000 units wide in 500 pixels has ux = 2, so a drag of 50 pixels to
    // the right lowers Left and Right by 100. dy is taken the other way round because pixels count
    // downward and map Y upward. The max keeps a control of zero size from dividing by zero.
    void Released(const MapMouseEvent& e) override {
        TViewportParameters& d = m_vp.Display();
        const double ux = d.ViewWidth() / std::max(1, m_vp.width());
        const double uy = d.ViewHeight() / std::max(1, m_vp.height());
        const int dx = e.Pos.x() - gesture().DownPoint.x();
        const int dy = gesture().DownPoint.y() - e.Pos.y();
        const TFloatRect r = d.Requested();
        d.SetRequested({r.Left - dx * ux, r.Top - dy * uy, r.Right - dx * ux, r.Bottom - dy * uy});
        m_vp.Redraw();
    }
};

// A dotted rectangle whose left and top edges follow the pointer leftward and upward.
class RectangleTool : public MapTool {
public:
    using MapTool::MapTool;
    void Press(const MapMouseEvent&) override { gesture().RubberBand = true; }
    // Moves the anchor as well as the pointer, so that after a move DownPoint is the left top
    // corner and LastPoint the right bottom one. Pressed at (100, 100) and moved to (80, 100), the
    // anchor becomes (80, 98): the height stays at 2 pixels or more. The anchor does not come back
    // when the pointer turns round. DownWorld is converted again with it, since the release works
    // in map units.
    void Move(const MapMouseEvent& e) override {
        ViewportGesture& g = gesture();
        g.SetLast(e.Pos, e.World);
        QPoint down = g.DownPoint;
        if (e.Pos.x() < down.x())
            down.setX(e.Pos.x());
        if (e.Pos.y() - 1 <= down.y())
            down.setY(e.Pos.y() - 2);
        if (down != g.DownPoint)
            g.SetDown(down, m_vp.DeviceToWorld(down));
    }
    void PaintOverlay(QPainter& p) override {
        const ViewportGesture& g = gesture();
        if (!g.RubberBand)
            return;
        useRubberPen(p);
        p.drawRect(QRect(g.DownPoint, g.LastPoint).normalized());
    }
};

class ZoomInTool : public RectangleTool {
public:
    using RectangleTool::RectangleTool;
    TViewportMode Mode() const override { return vpmZoomIn; }
    QCursor Cursor() const override { return numbered(crZoomIn); }

protected:
    void Released(const MapMouseEvent&) override {
        const ViewportGesture& g = gesture();
        TViewportParameters& d = m_vp.Display();
        const TFloatPoint p1 = g.DownWorld;
        // Less than 4 pixels across either way is a click: zoom in about it.
        if (g.LastPoint.x() - g.DownPoint.x() < 4 || g.LastPoint.y() - g.DownPoint.y() < 4) {
            // ZoomFactor is a percentage on top of 1. At 100, f is 2, and a view 800 units wide
            // clicked at X = 500 becomes 300 to 700. A thin drag, say 3 by 200 pixels, ends here
            // too, centred on its anchor.
            const double f = m_vp.ZoomFactor / 100.0 + 1;
            const double w = d.ViewWidth() / f, h = d.ViewHeight() / f;
            d.SetRequested({p1.X - w / 2, p1.Y + h / 2, p1.X + w / 2, p1.Y - h / 2});
        } else {
            d.SetRequested(FloatRectFromPoints(p1, g.LastWorld));
        }
        m_vp.Redraw();
    }
};

class ZoomOutTool : public MapTool {
public:
    using MapTool::MapTool;
    TViewportMode Mode() const override { return vpmZoomOut; }
    QCursor Cursor() const override { return numbered(crZoomOut); }

protected:
    void Released(const MapMouseEvent&) override {
        TViewportParameters& d = m_vp.Display();
        const TFloatPoint c = gesture().DownWorld;
        // The same factor as a zoom-in click, multiplied instead of divided: at a ZoomFactor of
        // 100 the view doubles in width and height about the pressed point. Top is c.Y + h / 2
        // because map Y grows upward.
        const double f = m_vp.ZoomFactor / 100.0 + 1;
        const double w = d.ViewWidth() * f, h = d.ViewHeight() * f;
        d.SetRequested({c.X - w / 2, c.Y + h / 2, c.X + w / 2, c.Y - h / 2});
        m_vp.Redraw();
    }
};

class SelectRectTool : public RectangleTool {
public:
    using RectangleTool::RectangleTool;
    TViewportMode Mode() const override { return vpmSelectRect; }
    QCursor Cursor() const override { return numbered(crSelectRect); }

protected:
    void Released(const MapMouseEvent&) override {
        // DownWorld is the anchor as RectangleTool::Move left it, not necessarily the press, so
        // the area matches the dotted rectangle last shown.
        const TFloatRect r = FloatRectFromPoints(gesture().DownWorld, gesture().LastWorld);
        SelectArea(m_vp, kSelectRectInvalid,
                   [&](TGraphicTable& t, bool add) { return t.SelectWithinRect(r, add); });
    }
};

class SelectCircTool : public MapTool {
public:
    using MapTool::MapTool;
    TViewportMode Mode() const override { return vpmSelectCirc; }
    QCursor Cursor() const override { return numbered(crSelectCircle); }
    // Move is left as the empty one of the base, so the anchor stays at the press and serves as
    // the centre.
    void Press(const MapMouseEvent&) override { gesture().RubberBand = true; }
    void PaintOverlay(QPainter& p) override {
        const ViewportGesture& g = gesture();
        if (!g.RubberBand)
            return;
        const QPoint d = g.LastPoint - g.DownPoint;
        // The radius on screen is rounded to whole pixels: an offset of (3, 4) gives 5. It is for
        // drawing alone; Released measures the radius again in map units. The factors are widened
        // to double before multiplying, so long offsets cannot overflow an int.
        const int r = int(std::sqrt(double(d.x()) * d.x() + double(d.y()) * d.y()) + 0.5);
        useRubberPen(p);
        p.drawEllipse(g.DownPoint, r, r);
        p.drawLine(g.DownPoint, g.LastPoint);
    }

protected:
    void Released(const MapMouseEvent&) override {
        const TFloatPoint c = gesture().DownWorld, edge = gesture().LastWorld;
        const double radius = std::hypot(edge.X - c.X, edge.Y - c.Y);
        SelectArea(m_vp, kSelectCircInvalid, [&](TGraphicTable& t, bool add) {
            return t.SelectWithinCircle(/*add=*/add, /*x=*/c.X, /*y=*/c.Y, /*radius=*/radius);
        });
    }
};

class SelectContainingTool : public MapTool {
public:
    using MapTool::MapTool;
    TViewportMode Mode() const override { return vpmSelectContaining; }

protected:
    // The point of the press counts, wherever the button is let go. No rubber band is started, so
    // this mode shows no figure.
    void Released(const MapMouseEvent&) override { SelectContaining(m_vp, gesture().DownWorld); }
};

// Selects by clicks, and moves the selection or drags a vertex of the edited object when the
// button is held for the move delay.
class SelectIndivTool : public MapTool {
public:
    using MapTool::MapTool;
    TViewportMode Mode() const override { return vpmSelectIndiv; }
    void Press(const MapMouseEvent& e) override {
        ViewportGesture& g = gesture();
        // Read before SelectPoint below can change the selection: the timer is armed for a
        // selection that was already movable when the button went down.
        if (g.SelectionMovable)
            m_vp.StartMoveTimer();
        g.PendingDrag = dkNone;
        if (m_vp.Editor().EditActive) {
            // A press on a handle must not reach SelectPoint, which could clear or replace the
            // selection whose handles these are. HitHandle also stores the neighbours that the
            // drag's figure needs.
            g.PendingDrag = m_vp.Editor().HitHandle(e.Pos);
            if (g.PendingDrag != dkNone)
                return;
        }
        SelectPoint(m_vp, e.World);
    }
    void DragMove(const MapMouseEvent& e) override {
        ViewportGesture& g = gesture();
        // The arrow is set once, at the first move of a handle drag; DragMoved has to be tested
        // before it is set below. A moved selection keeps the cursor it has.
        if (g.DragKind != dkMoveSelection && !g.DragMoved)
            SetScreenCursor(QCursor(Qt::ArrowCursor));
        g.DragMoved = true;
        g.SetLast(e.Pos, e.World);
        m_vp.update();
    }
    // Works from the kind passed in, not from the gesture's DragKind. A moved selection is shifted
    // in its tables, while the other kinds rewrite the vertices of the edited object.
    void EndDrag(int kind, const MapMouseEvent&) override {
        if (kind == dkMoveSelection)
            m_vp.Editor().MoveSelection();
        else
            m_vp.Editor().CommitDrag(kind);
    }
    // The selection follows the pointer while it is moved.
    void PaintPictures(QPainter& p) override {
        const ViewportGesture& g = gesture();
        if (g.DragKind != dkMoveSelection) {
            MapTool::PaintPictures(p);
            return;
        }
        // The main picture stays in place and the selection alone gets the pixel offset; the
        // tables are not changed until EndDrag.
        m_vp.DrawPictures(p, {0, 0}, g.LastPoint - g.DownPoint);
    }
    void PaintOverlay(QPainter& p) override {
        const ViewportGesture& g = gesture();
        // Relies on the order of TDragKind: the handle drags start at dkLineEnd, while dkNone and
        // dkMoveSelection lie below it and have no figure here. Before the first move there is
        // nothing to show either.
        if (g.DragKind < dkLineEnd || !g.DragMoved)
            return;
        useRubberPen(p);
        m_vp.Editor().PaintDrag(p, g.DragKind);
    }
};

class RulerTool : public MultiClickTool {
public:
    using MultiClickTool::MultiClickTool;
    TViewportMode Mode() const override { return vpmRuler; }
    void Press(const MapMouseEvent&) override { gesture().RubberBand = true; }
    // Reports a length of 0 to the host, which ends the measurement, and returns false so that the
    // view is drawn again without the ruler's lines.
    bool DoubleClick(const MapMouseEvent&) override {
        gesture().IgnoreNextMouseDown = true;
        if (m_vp.OnRulerChange)
            m_vp.OnRulerChange(&m_vp, 0);
        return false;
    }

protected:
    // The length of the clicked line (the segment to the pointer left out); each segment may
    // be measured by the host, on the ground for instance.
    void Clicked() override {
        if (!m_vp.OnRulerChange)
            return;
        const std::vector<TFloatPoint>& points = gesture().ClickPoints;
        // The sum is built anew at each click, so no running total has to be kept or reset. Clicks
        // at (0, 0), (3, 4) and (3, 10) give 5 + 6 = 11, and the first click alone reports 0. The
        // handler is called with the plane distance already in d, which stands if there is no
        // handler.
        double length = 0;
        for (std::size_t i = 1; i < points.size(); ++i) {
            const TFloatPoint a = points[i - 1], b = points[i];
            double d = std::hypot(b.X - a.X, b.Y - a.Y);
            if (m_vp.OnMeasureDistance)
                m_vp.OnMeasureDistance(&m_vp, a, b, d);
            length += d;
        }
        m_vp.OnRulerChange(&m_vp, length);
    }
};

// The clicked points of a gesture ended by a double click (more than one point), emptied.
std::vector<TFloatPoint> takeClicks(ViewportGesture& g) {
    // The swap hands over the points and leaves the gesture's list empty in one step. With fewer
    // than two points the result is empty, which callers take as nothing to do, and a lone point
    // stays in the gesture.
    std::vector<TFloatPoint> points;
    if (g.ClickPoints.size() > 1)
        points.swap(g.ClickPoints);
    return points;
}

class SelectPolyTool : public MultiClickTool {
public:
    using MultiClickTool::MultiClickTool;
    TViewportMode Mode() const override { return vpmSelectPoly; }
    void Press(const MapMouseEvent&) override { gesture().RubberBand = true; }
    bool DoubleClick(const MapMouseEvent&) override {
        // The points leave the gesture before the tables run, so a throw from SelectArea does not
        // leave them behind for the next polygon.
        const std::vector<TFloatPoint> points = takeClicks(gesture());
        if (points.empty())
            return false;
        ByteStream polygon = OnePartStream(points);
        const int found = SelectArea(
            m_vp, kSelectPolyInvalid,
            [&](TGraphicTable& t, bool add) { return t.SelectWithinPolygon(polygon, add); },
            /*keepOnMultiSelectAlone=*/true);
        gesture().IgnoreNextMouseDown = true;
        // SelectArea can return -1 for a successful selection, so the test is against 0 and not
        // for a positive count.
        return found != 0;
    }
};

// One class serves the three poly modes: M is both the mode reported to the viewport and the kind
// of object CreatePoly is told to make. A double click with fewer than two points creates nothing.
// The result is false either way, so the view is drawn again and the rubber lines go.
template <TViewportMode M>
class CreatePolyTool : public MultiClickTool {
public:
    using MultiClickTool::MultiClickTool;
    TViewportMode Mode() const override { return M; }
    void Press(const MapMouseEvent&) override { gesture().RubberBand = true; }
    bool DoubleClick(const MapMouseEvent&) override {
        const std::vector<TFloatPoint> points = takeClicks(gesture());
        if (!points.empty())
            CreatePoly(m_vp, M, points);
        return false;
    }
};

class CreatePointTool : public MapTool {
public:
    using MapTool::MapTool;
    TViewportMode Mode() const override { return vpmCreatePoint; }
    QCursor Cursor() const override { return Qt::CrossCursor; }

protected:
    void Released(const MapMouseEvent&) override { CreatePointAt(m_vp); }
};

class CreateTextTool : public MapTool {
public:
    using MapTool::MapTool;
    TViewportMode Mode() const override { return vpmCreateText; }
    QCursor Cursor() const override { return Qt::CrossCursor; }

protected:
    void Released(const MapMouseEvent&) override { CreateTextAt(m_vp); }
};

class CreateEllipseTool : public MapTool {
public:
    using MapTool::MapTool;
    TViewportMode Mode() const override { return vpmCreateEllipse; }
    QCursor Cursor() const override { return Qt::CrossCursor; }
    void Press(const MapMouseEvent&) override { gesture().RubberBand = true; }
    // Records Shift alone; the anchor is left where it was pressed, as the figure is centred on
    // it.
    void Move(const MapMouseEvent& e) override { gesture().ShiftState = e.Shift(); }
    // Centred at the press; a circle while Shift is held.
    void PaintOverlay(QPainter& p) override {
        const ViewportGesture& g = gesture();
        if (!g.RubberBand)
            return;
        const QPoint d = g.LastPoint - g.DownPoint;
        // An offset of (3, 4) gives radii 3 and 4. With Shift both become the distance to the
        // pointer, 5, so the circle passes through the pointer while the plain ellipse does not.
        int rx = std::abs(d.x()), ry = std::abs(d.y());
        if (g.ShiftState)
            rx = ry = int(std::lround(std::sqrt(double(d.x()) * d.x() + double(d.y()) * d.y())));
        useRubberPen(p);
        p.drawEllipse(g.DownPoint, rx, ry);
    }

protected:
    void Released(const MapMouseEvent&) override { CreateEllipseAt(m_vp); }
};

// Gives the tools one common signature, so that their makers fit a constant table of plain
// function pointers.
template <class T>
std::unique_ptr<MapTool> make(TGraphicViewport& vp) {
    return std::make_unique<T>(vp);
}

using ToolMaker = std::unique_ptr<MapTool> (*)(TGraphicViewport&);

// In the order of TViewportMode; vpmUserDefined has no tool.
constexpr ToolMaker kTools[kViewportModeCount] = {
    nullptr,
    make<InfoTool>,
    make<PanTool>,
    make<ZoomInTool>,
    make<ZoomOutTool>,
    make<RulerTool>,
    make<SelectIndivTool>,
    make<SelectCircTool>,
    make<SelectRectTool>,
    make<SelectPolyTool>,
    make<SelectContainingTool>,
    make<CreatePolyTool<vpmCreatePolygon>>,
    make<CreatePolyTool<vpmCreatePolyline>>,
    make<CreatePointTool>,
    make<CreateTextTool>,
    make<CreateEllipseTool>,
    make<CreatePolyTool<vpmCreatePolyBezier>>,
};

}  // namespace

std::unique_ptr<MapTool> MakeMapTool(TViewportMode mode, TGraphicViewport& viewport) {
    // The bound is checked because the enum's byte can hold values past the last mode; those get
    // null, as an empty slot does. The table is indexed by the mode's value, so a mode inserted in
    // the enum needs its maker at the same place, or the later modes get the wrong tool.
    const ToolMaker maker = mode < kViewportModeCount ? kTools[mode] : nullptr;
    return maker ? maker(viewport) : nullptr;
}

}  // namespace kdv::carto
