/*
 * Lets the user reshape one selected object by its handles. A change of selection picks the object
 * and loads its vertex records; these are drawn as handles, tested against a press, and written
 * back to the table when a drag ends. HitHandle must come first in a drag: it leaves the picked
 * vertex, its neighbours and the box angle that PaintDrag and CommitDrag work from. Drags are
 * followed in pixels but committed in map units. After a change the records are read again from
 * the table, which drops the picked vertex.
 */
#include "carto/widgets/VertexEdit.h"

#include <QPainter>
#include <cmath>
#include <numbers>

#include "carto/core/ByteStream.h"
#include "carto/core/LayerList.h"
#include "carto/widgets/GraphicViewport.h"

namespace kdv::carto {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// A handle is hit within this many pixels on both axes.
constexpr int kHandleReach = 4;
constexpr int kHandleHalf = 3;
constexpr int kTurnHandleRadius = 5;
constexpr int kTurnHandleDot = 2;

TFloatPoint at(const TVertexRec& r) {
    return {r.X, r.Y};
}

double worldDirection(const TFloatPoint& a, const TFloatPoint& b) {
    return DirectionOf(b.X - a.X, b.Y - a.Y);
}

// Takes Y the other way round, as pixels count downward, so the angle runs counter-clockwise like
// worldDirection's and the two can be subtracted.
double deviceDirection(QPoint a, QPoint b) {
    return DirectionOf(b.x() - a.x(), a.y() - b.y());
}

int pixelDistance(QPoint a, QPoint b) {
    return int(std::hypot(b.x() - a.x(), b.y() - a.y()));
}

// Device points of the pass's view (the pictures are drawn before the view is published).
QPoint toPass(const TFloatPoint& p, const TFloatRect& view, const TRect& device) {
    // Pixels per map unit on each axis. A view from 100 to 200 across a device area from 0 to 500
    // gives sx = 5, which puts X = 120 at pixel 100. The view must have a width and a height;
    // DrawHandles checks this first.
    const double sx = (device.Right - device.Left) / (view.Right - view.Left);
    const double sy = (device.Bottom - device.Top) / (view.Top - view.Bottom);
    return {device.Left + int(std::lround((p.X - view.Left) * sx)),
            device.Top + int(std::lround((view.Top - p.Y) * sy))};
}

}  // namespace

// The angle counter-clockwise from the X axis, from 0 up to a full turn. atan2 gives negative
// angles below the axis, so (1, -1) comes out as -pi/4 and is returned as 7 pi/4. A zero vector
// counts as pointing down, 3 pi/2.
double DirectionOf(double dx, double dyUp) {
    if (dx == 0)
        return dyUp > 0 ? std::numbers::pi / 2 : 3 * std::numbers::pi / 2;
    double a = std::atan2(dyUp, dx);
    if (a < 0)
        a += kTwoPi;
    return a;
}

// EditTable stays set when its layer leaves the list, so it is looked up here before an older
// pointer is used again.
bool VertexEditor::editTableIsLayer() const {
    return EditTable && m_vp.Layers().IndexOfTable(EditTable) >= 0;
}

void VertexEditor::reload() {
    EditVertices.clear();
    EditVertexPos = -1;
    ByteStream stream;
    try {
        // The end record is not stored, so CommitDrag has to write its own. The stream is rewound
        // because reading has to begin at its first record.
        EditActive = EditTable && EditTable->ReadVertices(EditId, stream);
        stream.seek(0);
        while (EditActive && !atVertexStreamEnd(stream)) {
            const TVertexRec r = readVertex(stream);
            if (r.Code == vcEnd)
                break;
            EditVertices.push_back(r);
        }
    } catch (const std::exception&) {
        // An object whose records cannot be read has no handles.
        EditActive = false;
        EditVertices.clear();
    }
}

void VertexEditor::startEdit(TGraphicTable* table) {
    // The caller has checked that exactly one object is selected, so the first id is the object to
    // edit. The header is reset before the read, so a failed read does not leave the previous
    // object's header in place; the handles are still tried.
    QList<int> ids;
    table->GetSelectedIds(ids);
    EditTable = table;
    EditId = ids.value(0);
    EditHeader = {};
    try {
        table->ReadObject(EditId, EditHeader, nullptr);
    } catch (const std::exception&) {
    }
    reload();
}

void VertexEditor::SelectionChanged(TGraphicTable* table, TFloatRect& r) {
    TLayerList& layers = m_vp.Layers();
    // Without MultiSelect the selection may live in one layer only, so the table that has just
    // gained one makes the others give theirs up.
    if (!m_vp.MultiSelect && table && table->GetSelectionCount() > 0) {
        for (int i = 0; i < layers.Count(); ++i) {
            TGraphicTable* other = layers.GetItem(i)->GraphicTable();
            if (other && other != table && other->GetSelectionCount() > 0)
                other->ClearSelection();
        }
    }
    // r is the area to redraw and an all-zero rectangle stands for none, so the extents replace it
    // in that case instead of being joined to it; a union would stretch the area to the origin.
    if (EditActive) {
        if (editTableIsLayer()) {
            // The old handles go with the area redrawn.
            TFloatRect extents;
            EditTable->GetTableExtents(extents);
            NormalizeFloatRect(extents);
            if (extents != TFloatRect{})
                r = r == TFloatRect{} ? extents : UnionFloatRect(r, extents);
        }
        EditActive = false;
        EditVertices.clear();
        EditVertexPos = -1;
    }
    // The first editable layer with exactly one selected object gets the handles. A layer with two
    // or more selected is passed over.
    for (int i = 0; i < layers.Count(); ++i) {
        TLayerListItem* item = layers.GetItem(i);
        TGraphicTable* t = item->GraphicTable();
        if (t && item->State().Editable() && t->GetSelectionCount() == 1) {
            startEdit(t);
            break;
        }
    }
    // The selection can be moved when something is selected and each layer holding a selection is
    // editable. One selected object in a fixed layer is enough to rule it out.
    bool editableSelected = false, fixedSelected = false;
    for (int i = 0; i < layers.Count(); ++i) {
        TLayerListItem* item = layers.GetItem(i);
        TGraphicTable* t = item->GraphicTable();
        if (!t || t->GetSelectionCount() == 0)
            continue;
        (item->State().Editable() ? editableSelected : fixedSelected) = true;
    }
    m_vp.Gesture().SelectionMovable = editableSelected && !fixedSelected;
}

void VertexEditor::DrawHandles(TLayerListItem& layer, Canvas& canvas, const TFloatRect& view,
                               const TRect& device) const {
    if (!EditActive || !EditTable || layer.GraphicTable() != EditTable)
        return;
    // Written as negated comparisons so that a NaN edge is turned away along with an empty view;
    // toPass divides by both extents.
    if (!(view.Right > view.Left) || !(view.Top > view.Bottom))
        return;
    // Handles reach a few pixels beyond their vertex: those just outside an area count too.
    const double margin = (kTurnHandleRadius + 1) * (view.Right - view.Left) /
                          std::max(1, device.Right - device.Left);
    // The margin is 6 pixels in map units: at 1000 units over 500 pixels it is 12. The horizontal
    // scale serves both axes.
    const TFloatRect reach{view.Left - margin, view.Top + margin, view.Right + margin,
                           view.Bottom - margin};
    canvas.Pen = CanvasPen{clBlack, 1, psSolid, pmCopy};
    for (const TVertexRec& v : EditVertices) {
        if (!PtInFloatRect(at(v), reach))
            continue;
        const QPoint c = toPass(at(v), view, device);
        // Set again for each vertex, because the turn handle below leaves the brush black for its
        // dot.
        canvas.Brush = CanvasBrush{m_vp.SelectColor(), bsSolid};
        if (v.Code == vcTextLast) {
            const int r = kTurnHandleRadius, d = kTurnHandleDot;
            canvas.ellipse({c.x() - r, c.y() - r, c.x() + r + 1, c.y() + r + 1});
            canvas.Brush = CanvasBrush{clBlack, bsSolid};
            canvas.ellipse({c.x() - d, c.y() - d, c.x() + d + 1, c.y() + d + 1});
        } else {
            const int h = kHandleHalf;
            canvas.rectangle({c.x() - h, c.y() - h, c.x() + h + 1, c.y() + h + 1});
        }
    }
}

int VertexEditor::HitHandle(QPoint press) {
    EditVertexPos = -1;
    if (!EditActive)
        return dkNone;
    const int n = int(EditVertices.size());
    int pos = -1;
    for (int i = 0; i < n && pos < 0; ++i) {
        const QPoint c = m_vp.WorldToDevice(at(EditVertices[std::size_t(i)]));
        // Strictly less than 4, so a press counts up to 3 pixels away on each axis, the half size
        // of the drawn square. Where handles overlap, the earliest record wins.
        if (std::abs(c.x() - press.x()) < kHandleReach &&
            std::abs(c.y() - press.y()) < kHandleReach)
            pos = i;
    }
    if (pos < 0)
        return dkNone;
    EditVertexPos = pos;
    // The index is clamped, so a neighbour asked for beyond either end of the list is the end
    // record itself and not a read outside the vector.
    const auto rec = [&](int i) { return EditVertices[std::size_t(std::clamp(i, 0, n - 1))]; };
    const auto px = [&](int i) { return m_vp.WorldToDevice(at(rec(i))); };
    const std::uint8_t code = EditVertices[std::size_t(pos)].Code;
    switch (code) {
        case vcNext:
            NeighbourA = px(pos - 1);
            NeighbourB = px(pos + 1);
            return dkVertex;
        // A ring closes on itself, so its first vertex has the ring's last one as a neighbour. In
        // a ring at records 4 to 7, a press on 4 gives 7 and 5. vcRingLast mirrors this by walking
        // back to the first.
        case vcRingFirst: {
            int last = pos;
            while (last + 1 < n && rec(last).Code != vcRingLast)
                ++last;
            NeighbourA = px(last);
            NeighbourB = px(pos + 1);
            return dkVertex;
        }
        case vcRingLast: {
            int first = pos;
            while (first > 0 && rec(first).Code != vcRingFirst)
                --first;
            NeighbourA = px(pos - 1);
            NeighbourB = px(first);
            return dkVertex;
        }
        // The end of a line has one neighbour. NeighbourB keeps its old value here, and PaintDrag
        // does not read it for dkLineEnd.
        case vcLineFirst:
            NeighbourA = px(pos + 1);
            return dkLineEnd;
        case vcLineLast:
            NeighbourA = px(pos - 1);
            return dkLineEnd;
        case vcBoxFirst:
        case vcBoxNext:
        case vcEllipseLast:
        case vcTextLast: {
            int first = pos;
            while (first > 0 && rec(first).Code != vcBoxFirst)
                --first;
            // A box needs four records from its first; a shorter one leaves the switch and counts
            // as not hit.
            if (first + 3 >= n)
                break;
            const int corner = pos - first;
            // For a turn, NeighbourA is the anchor the text turns about, and NeighbourB is not a
            // point: x holds the box's length and y its height, both in pixels. BoxAngle is the
            // direction from the anchor to the handle before the drag.
            if (code == vcTextLast) {
                const QPoint anchor = px(first);
                BoxAngle = worldDirection(at(rec(first)), at(rec(pos)));
                NeighbourA = anchor;
                NeighbourB =
                    QPoint(pixelDistance(press, anchor), pixelDistance(px(first + 1), anchor));
                return dkTurnText;
            }
            // Corners are counted round the box modulo 4: grabbing corner 3 takes the angle of the
            // side from 3 to 0 and keeps corner 1, the opposite one, fixed.
            BoxAngle = worldDirection(at(rec(pos)), at(rec(first + (corner + 1) % 4)));
            NeighbourA = px(first + (corner + 2) % 4);
            return dkBoxCorner;
        }
        default:
            break;
    }
    // Reached for codes that have no drag and for incomplete boxes. With no vertex picked,
    // CommitDrag returns without a change.
    EditVertexPos = -1;
    return dkNone;
}

void VertexEditor::PaintDrag(QPainter& p, int kind) const {
    const QPoint ptr = m_vp.Gesture().LastPoint;
    switch (kind) {
        case dkLineEnd:
            p.drawLine(NeighbourA, ptr);
            break;
        case dkVertex:
            p.drawPolyline(QPolygon({NeighbourA, ptr, NeighbourB}));
            break;
        case dkBoxCorner: {
            const QPoint q = NeighbourA;
            const double beta = BoxAngle;
            const double l = std::hypot(q.x() - ptr.x(), q.y() - ptr.y());
            // phi is the angle between the diagonal and the box's side, so a and b are the
            // diagonal's shares along the side and across it. With beta = 0 and the fixed corner
            // 30 right of and 40 above the pointer, the diagonal is 50, a = 30 and b = 40. They
            // turn negative when the pointer crosses the fixed corner, and the box flips over with
            // it.
            const double phi = deviceDirection(ptr, q) - beta;
            const double a = std::round(l * std::cos(phi)), b = std::round(l * std::sin(phi));
            const QPoint side1 = ptr + QPoint(int(a * std::cos(beta)), int(-a * std::sin(beta)));
            const double beta2 = beta + std::numbers::pi / 2;
            const QPoint side2 = ptr + QPoint(int(b * std::cos(beta2)), int(-b * std::sin(beta2)));
            p.drawPolygon(QPolygon({ptr, side1, q, side2}));
            break;
        }
        case dkTurnText: {
            const QPoint a = NeighbourA;
            const double w = NeighbourB.x(), h = NeighbourB.y();
            // The pointer gives the direction alone; length and height stay as stored at the
            // press. At t = 0, up is (0, -h) and along is (w, 0), with the minus signs turning map
            // angles into downward pixels.
            const double t = deviceDirection(a, ptr);
            const QPoint up(int(-h * std::sin(t)), int(-h * std::cos(t)));
            const QPoint along(int(w * std::cos(t)), int(-w * std::sin(t)));
            p.drawLine(ptr, a);
            p.drawPolygon(QPolygon({a, a + up, a + along + up, a + along}));
            break;
        }
        default:
            break;
    }
}

void VertexEditor::MoveSelection() {
    const ViewportGesture& g = m_vp.Gesture();
    const double dx = g.LastWorld.X - g.DownWorld.X, dy = g.LastWorld.Y - g.DownWorld.Y;
    TLayerList& layers = m_vp.Layers();
    for (int i = 0; i < layers.Count(); ++i) {
        TLayerListItem* item = layers.GetItem(i);
        if (TGraphicTable* t = item->GraphicTable(); t && item->State().Editable())
            t->MoveSelection(dx, dy);
    }
    // The stored vertices still hold the old place, so they are read again before the redraw puts
    // handles on them.
    if (EditActive && editTableIsLayer())
        reload();
    m_vp.Redraw();
}

void VertexEditor::CommitDrag(int kind) {
    const int n = int(EditVertices.size());
    if (EditVertexPos < 0 || EditVertexPos >= n)
        return;
    // Works on a copy, so EditVertices stays as read until the table has taken the change.
    std::vector<TVertexRec> v = EditVertices;
    const TFloatPoint moved = m_vp.Gesture().LastWorld;
    const int pos = EditVertexPos;
    int first = pos;
    while (first > 0 && v[std::size_t(first)].Code != vcBoxFirst)
        --first;
    const auto put = [&](int i, const TFloatPoint& p) {
        v[std::size_t(i)].X = p.X;
        v[std::size_t(i)].Y = p.Y;
    };
    if (kind == dkTurnText && first + 3 < n) {
        // The box turns about its anchor as it was: the handle's own record is not moved
        // first (it would be turned twice).
        const TFloatPoint o = at(v[std::size_t(first)]);
        // The turn is the difference between the new and the old direction, so the box keeps its
        // size however far the pointer is. With the anchor at (0, 0) and the handle at (10, 0), a
        // release at (0, 5) turns by a quarter and puts the handle at (0, 10).
        const double u = worldDirection(o, moved) - BoxAngle;
        for (int i = first + 1; i <= first + 3; ++i) {
            const TFloatPoint q = at(v[std::size_t(i)]);
            const double dx = q.X - o.X, dy = q.Y - o.Y;
            put(i, {o.X + std::cos(u) * dx - std::sin(u) * dy,
                    o.Y + std::sin(u) * dx + std::cos(u) * dy});
        }
    } else {
        put(pos, moved);
        if (kind == dkBoxCorner && first + 3 < n) {
            const int corner = pos - first;
            // The opposite corner stays and the two between are worked out anew, which keeps the
            // box rectangular at its angle. With BoxAngle 0, the corner moved to (0, 0) and the
            // opposite at (30, 40), s1 is 30 and s2 is 40, so the next corner is (30, 0) and the
            // previous one (0, 40).
            const TFloatPoint opposite = at(v[std::size_t(first + (corner + 2) % 4)]);
            const double vx = opposite.X - moved.X, vy = opposite.Y - moved.Y;
            const double len = std::hypot(vx, vy);
            const double phi = DirectionOf(vx, vy) - BoxAngle;
            const double s1 = len * std::cos(phi), s2 = len * std::sin(phi);
            const double b2 = BoxAngle + std::numbers::pi / 2;
            put(first + (corner + 1) % 4,
                {moved.X + s1 * std::cos(BoxAngle), moved.Y + s1 * std::sin(BoxAngle)});
            put(first + (corner + 3) % 4,
                {moved.X + s2 * std::cos(b2), moved.Y + s2 * std::sin(b2)});
        }
    }
    // The layer went away during the drag, so there is no table to write to: the change is dropped
    // and the handles go.
    if (!editTableIsLayer()) {
        EditActive = false;
        m_vp.Redraw();
        return;
    }
    ByteStream stream;
    for (const TVertexRec& r : v)
        writeVertex(stream, at(r), r.Code);
    // Closes the list with the end record that reload left out, then rewinds so that the table
    // reads from the start.
    writeVertex(stream, {0, 0}, vcEnd);
    stream.seek(0);
    EditTable->WriteVertices(EditId, stream);
    reload();
    m_vp.Redraw();
}

}  // namespace kdv::carto
