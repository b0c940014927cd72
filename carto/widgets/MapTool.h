#pragma once
// The interaction modes of the map view: the gesture state the viewport keeps between mouse
// events, and MapTool, the base of the one tool per mode, fed with events that already carry the
// world point.

#include <QCursor>
#include <QPoint>
#include <cstdint>
#include <memory>
#include <vector>

#include "carto/core/FloatGeom.h"

class QPainter;

namespace kdv::carto {

class TGraphicViewport;

enum TViewportMode : std::uint8_t {
    vpmUserDefined,
    vpmInfo,
    vpmPan,
    vpmZoomIn,
    vpmZoomOut,
    vpmRuler,
    vpmSelectIndiv,
    vpmSelectCirc,
    vpmSelectRect,
    vpmSelectPoly,
    vpmSelectContaining,
    vpmCreatePolygon,
    vpmCreatePolyline,
    vpmCreatePoint,
    vpmCreateText,
    vpmCreateEllipse,
    vpmCreatePolyBezier
};
inline constexpr int kViewportModeCount = vpmCreatePolyBezier + 1;

// What a drag does once the move timer engaged it.
enum TDragKind : int {
    dkNone = 0,
    dkMoveSelection = 1,
    dkLineEnd = 3,
    dkVertex = 4,
    dkBoxCorner = 5,
    dkTurnText = 6
};

// A mouse event as the tools get it: the control pixel and its world point, converted once.
struct MapMouseEvent {
    QPoint Pos;
    TFloatPoint World;
    Qt::MouseButton Button = Qt::LeftButton;
    Qt::KeyboardModifiers Modifiers;

    bool Shift() const { return Modifiers & Qt::ShiftModifier; }
    bool ShiftOrCtrl() const { return Modifiers & (Qt::ShiftModifier | Qt::ControlModifier); }
};

// The state of the gesture in progress. Down and Last are kept in pixels and in map units.
struct ViewportGesture {
    QPoint DownPoint;  // the anchor of rubber lines
    TFloatPoint DownWorld;
    QPoint LastPoint;  // the pointer's last position
    TFloatPoint LastWorld;
    bool RubberBand = false;
    bool MouseIsDown = false;
    bool MultiKey = false;    // Shift or Ctrl at the last press or release
    bool ShiftState = false;  // Shift at the last move (circles instead of ellipses)
    std::vector<TFloatPoint> ClickPoints;
    bool IgnoreNextMouseDown = false;
    bool SelectionMovable = false;
    int PendingDrag = dkNone;
    int DragKind = dkNone;
    bool DragMoved = false;  // the engaged drag has had its first move

    void SetDown(QPoint p, const TFloatPoint& w) {
        DownPoint = p;
        DownWorld = w;
    }
    void SetLast(QPoint p, const TFloatPoint& w) {
        LastPoint = p;
        LastWorld = w;
    }
};

class MapTool {
public:
    explicit MapTool(TGraphicViewport& viewport) : m_vp(viewport) {}
    virtual ~MapTool() = default;
    MapTool(const MapTool&) = delete;
    MapTool& operator=(const MapTool&) = delete;

    virtual TViewportMode Mode() const = 0;
    // The control's cursor in this mode.
    virtual QCursor Cursor() const;
    virtual void Activate() {}
    virtual void Deactivate() {}

    // A left press, after the viewport's common steps (DownPoint and LastPoint are the press).
    virtual void Press(const MapMouseEvent&) {}
    // A move during a rubber-band gesture; LastPoint still holds the previous pointer.
    virtual void Move(const MapMouseEvent&) {}
    // Any release, before OnMouseUp.
    virtual void ButtonUp() {}
    // A left release with no drag engaged and no pass aborted since the press.
    virtual void Release(const MapMouseEvent& e);
    // After OnDblClick, with the rubber band cleared; true keeps the pictures (a polygon
    // selection that selected something), otherwise the view is drawn again.
    virtual bool DoubleClick(const MapMouseEvent&) { return false; }
    // A move and the release of an engaged drag (kind as engaged).
    virtual void DragMove(const MapMouseEvent&) {}
    virtual void EndDrag(int, const MapMouseEvent&) {}
    // Dropping a gesture halfway (mode change, an error).
    virtual void Abandon() {}

    // The pictures as this mode shows them now, and the figure of the gesture over them.
    virtual void PaintPictures(QPainter& p);
    virtual void PaintOverlay(QPainter&) {}

protected:
    // The action of a single-press gesture at its release.
    virtual void Released(const MapMouseEvent&) {}
    ViewportGesture& gesture() const;
    // The dotted black pen of rubber figures.
    static void useRubberPen(QPainter& p);

    TGraphicViewport& m_vp;
};

// The modes that collect clicked points until a double click: ruler, polygon selection and the
// three poly creations.
class MultiClickTool : public MapTool {
public:
    using MapTool::MapTool;
    QCursor Cursor() const override { return Qt::CrossCursor; }
    void Release(const MapMouseEvent& e) override;
    void PaintOverlay(QPainter& p) override;

protected:
    // A point was added to the clicks.
    virtual void Clicked() {}
};

// The tool of a mode; null for vpmUserDefined.
std::unique_ptr<MapTool> MakeMapTool(TViewportMode mode, TGraphicViewport& viewport);

}  // namespace kdv::carto
