// Automatic labels: one label per object of each labelled layer in view, at a point of the
// object, dropped when its text box meets a label already placed (unless overlaps are allowed).

#include <QCoreApplication>
#include <QHash>
#include <cmath>
#include <numbers>

#include "carto/core/CgfObjects.h"
#include "carto/core/CgfTable.h"
#include "carto/core/Ellipse.h"
#include "carto/core/Errors.h"
#include "carto/core/LayerList.h"
#include "carto/core/PolyLine.h"
#include "carto/core/PolyLineSet.h"
#include "carto/core/RegionSet.h"
#include "carto/core/RotatedBox.h"
#include "carto/core/TextLine.h"

namespace kdv::carto {

namespace {

using Box = std::array<TFloatPoint, 4>;

TFloatRect boxExtents(const Box& b) {
    return FloatRectOfPoints(b);
}

// The boxes placed in one label table, in a uniform grid: the exact test runs only against
// boxes whose cells the new box's extents reach.
class LabelGrid {
public:
    // A size that is zero, negative or not a number becomes 1, since cellOf divides by it.
    explicit LabelGrid(double cell) : m_cell(cell > 0 ? cell : 1) {}

    // Tells whether the box meets one added earlier; it does not add the box itself. Each call
    // takes a new stamp, and a candidate marked with it is skipped, so a box that spans several
    // shared cells gets the exact test only once.
    bool meets(const Box& box) {
        ++m_stamp;
        bool hit = false;
        forCells(boxExtents(box), [&](quint64 key) {
            // forCells has no early exit, so after a hit the remaining cells are passed over here.
            if (hit)
                return;
            const auto it = m_cells.constFind(key);
            if (it == m_cells.constEnd())
                return;
            for (int i : *it) {
                if (m_seen[std::size_t(i)] == m_stamp)
                    continue;
                m_seen[std::size_t(i)] = m_stamp;
                if (BoxesMeet(box, m_boxes[std::size_t(i)])) {
                    hit = true;
                    return;
                }
            }
        });
        return hit;
    }
    // Keeps m_boxes and m_seen the same length, since one index serves both. The mark 0 is older
    // than any stamp, because meets increments before it compares.
    void add(const Box& box) {
        const int index = int(m_boxes.size());
        m_boxes.push_back(box);
        m_seen.push_back(0);
        forCells(boxExtents(box), [&](quint64 key) { m_cells[key].push_back(index); });
    }

private:
    // floor keeps cells equally wide across zero: with cells of 10, -3 falls in cell -1, not 0.
    // The clamp keeps the number within 32 bits, which the key in forCells relies on.
    qint64 cellOf(double v) const { return qint64(std::clamp(std::floor(v / m_cell), -1e9, 1e9)); }
    template <class F>
    void forCells(const TFloatRect& r, F&& f) {
        // Both ends are inclusive, so two boxes whose extents touch share at least one cell. With
        // cells of 10, extents of 5..25 by 3..8 reach cells 0 to 2 in x and 0 in y.
        const qint64 x0 = cellOf(r.Left), x1 = cellOf(r.Right), y0 = cellOf(r.Bottom),
                     y1 = cellOf(r.Top);
        // The key holds x in the upper 32 bits and y in the lower. y goes through quint32 so that
        // a negative one does not spread its sign into the x half.
        for (qint64 x = x0; x <= x1; ++x)
            for (qint64 y = y0; y <= y1; ++y)
                f((quint64(quint32(qint32(x))) << 32) | quint32(qint32(y)));
    }
    double m_cell;
    // Maps a cell key to the indexes in m_boxes of the boxes that reach the cell.
    QHash<quint64, std::vector<int>> m_cells;
    std::vector<Box> m_boxes;
    // For each box, the stamp of the last search that tested it.
    std::vector<quint64> m_seen;
    quint64 m_stamp = 0;
};

// Sets what is the same for a whole layer. GenerateAutoLabels calls it once per layer and then
// changes only text, position and angle for each object.
void copyLabelStyle(const TAutoLabelParams& p, TPointD2_CGF_Label& label) {
    label.FontName = p.Font.Name;
    label.FontSize = std::int16_t(std::abs(p.Font.sizeAt(96)));
    label.FontStyle = p.Font.Style;
    label.FontColor = p.Font.Color;
    label.Brush = p.Brush;
    label.HorzAlign = p.HorzAlign;
    label.VertAlign = p.VertAlign;
}

double vectorAngleDegrees(const TFloatPoint& d) {
    double a = std::atan2(d.Y, d.X) * 180 / std::numbers::pi;
    if (a < 0)
        a += 360;
    return a;
}

// Places the label on the object; false for classes that get no label.
bool placeLabel(const TSpatialObjE2& obj, TPointD2_CGF_Label& label) {
    if (auto* p = dynamic_cast<const TPointD2*>(&obj)) {
        label.SetXY(p->X(), p->Y());
        label.Angle = 0;
        return true;
    }
    // Areas are labelled at their centroid, which for a concave shape can lie outside it.
    if (dynamic_cast<const TSimplePolyRgnSetD2*>(&obj) ||
        dynamic_cast<const TIsoEllipseRgnD2*>(&obj)) {
        TPointD2 c;
        obj.GetCentroid(c);
        label.SetXY(c.X(), c.Y());
        label.Angle = 0;
        return true;
    }
    if (auto* lines = dynamic_cast<const TPolyLineSetD2*>(&obj)) {
        if (lines->Count() == 0)
            return false;
        // Only the first line of a set is labelled, at half its length and along the segment found
        // there.
        const TPolyLineD2& line = lines->Lines(0);
        TFloatPoint dir{1, 0};
        const TFloatPoint at = PointAlongPolyline(line, line.Length() / 2, dir);
        // Reversed when pointing left, so the text reads left to right.
        if (dir.X < 0)
            dir = {-dir.X, -dir.Y};
        label.SetXY(at.X, at.Y);
        // After the reversal above dir.X is not negative, so the angle lies in 0 to 90 or 270 to
        // 360.
        label.Angle = float(vectorAngleDegrees(dir));
        return true;
    }
    return false;
}

}  // namespace

// Gives the corners of the label's text in map units. The font's pixel height is scaled by the
// viewport, so the same label has another box at another zoom, and boxes compare only when made
// with the same viewport.
Box LabelTextBox(const TPointD2_CGF_Label& label, const LayerViewport& vp) {
    CanvasFont font;
    font.Name = label.FontName;
    // Converts points to pixels at 96 per inch: size 12 gives 12 * 96 / 72 = 16, stored as -16.
    font.Height = -int(std::lround(label.FontSize * 96.0 / 72));
    font.Style = label.FontStyle;
    const double height = vp.TextHeightPixels(font) * vp.UnitsPerPixel();
    TTextlineD2 text;
    text.SetFontName(label.FontName);
    text.SetFontStyle(label.FontStyle);
    text.SetText(label.Text);
    text.SetHeight(height);
    text.SetAngle(label.Angle);
    const double width = text.Width();
    const double a = label.Angle * std::numbers::pi / 180;
    // d runs along the text for its full width, and u is d's direction turned a quarter
    // counterclockwise, for the full height.
    const TFloatPoint d{std::cos(a) * width, std::sin(a) * width};
    const TFloatPoint u{-std::sin(a) * height, std::cos(a) * height};
    // The offset leads from the box's anchor to the label's position. With angle 0, width 40,
    // height 10, HorzAlign 1 and VertAlign 0 it is (20, 10), so a label at (100, 50) is anchored
    // at (80, 40).
    TFloatPoint offset{0, 0};
    if (label.HorzAlign == 1)
        offset = {d.X / 2, d.Y / 2};
    else if (label.HorzAlign == 2)
        offset = d;
    if (label.VertAlign == 0)
        offset = {offset.X + u.X, offset.Y + u.Y};
    else if (label.VertAlign == 1)
        offset = {offset.X + u.X / 2, offset.Y + u.Y / 2};
    const TFloatPoint anchor{label.X() - offset.X, label.Y() - offset.Y};
    return MakeRotatedBox(anchor, label.Angle, width, height).Corners;
}

// Looks for an axis on which the projections of the two boxes leave a gap. Boxes that only touch
// count as meeting, since the comparison is strict, and so does one box inside the other.
bool BoxesMeet(const Box& a, const Box& b) {
    // Separating axes of two convex quadrilaterals: the normals of their edges.
    for (const Box* poly : {&a, &b}) {
        for (int i = 0; i < 4; ++i) {
            const TFloatPoint p = (*poly)[std::size_t(i)], q = (*poly)[std::size_t((i + 1) % 4)];
            // The normal is not scaled to length 1: both boxes are projected on the same axis, so
            // only the order of the values matters.
            const double nx = q.Y - p.Y, ny = p.X - q.X;
            // An edge of no length, as in a box without width, gives no axis: everything would
            // project to 0 and nothing could be separated.
            if (nx == 0 && ny == 0)
                continue;
            double minA = 1e300, maxA = -1e300, minB = 1e300, maxB = -1e300;
            for (const TFloatPoint& v : a) {
                const double s = v.X * nx + v.Y * ny;
                minA = std::min(minA, s);
                maxA = std::max(maxA, s);
            }
            for (const TFloatPoint& v : b) {
                const double s = v.X * nx + v.Y * ny;
                minB = std::min(minB, s);
                maxB = std::max(maxB, s);
            }
            if (maxA < minB || maxB < minA)
                return false;
        }
    }
    return true;
}

// Compares the label with every label stored in the table, whereas LabelGrid knows only the boxes
// added to it. Each call reads the whole table, so the cost grows with the number of labels
// already there.
bool LabelOverlaps(const TPointD2_CGF_Label& label, TCGFTable& table, const LayerViewport& vp) {
    const Box box = LabelTextBox(label, vp);
    const int last = table.GetLastObjectId();
    std::unique_ptr<TSpatialObjE2> obj;
    for (int id = 1; id <= last; ++id) {
        TSpatialObjInfo info;
        // Ids that cannot be read are skipped; the numbers up to the last id need not all be in
        // use.
        if (!table.ReadObject(id, info, nullptr))
            continue;
        table.SetCurrentId(id);
        table.NextObject(obj);
        if (auto* other = dynamic_cast<TPointD2_CGF_Label*>(obj.get()))
            if (BoxesMeet(box, LabelTextBox(*other, vp)))
                return true;
    }
    return false;
}

// Walks the segments, adding up lengths, until the wanted one falls inside a segment, whose unit
// direction is handed back. For (0,0), (3,0), (3,4) and length 3.5, the second segment gives (3,
// 0.5) with direction (0, 1).
TFloatPoint PointAlongPolyline(const TPolyLineD2& line, double length, TFloatPoint& direction) {
    direction = {1, 0};
    if (line.Count() == 0)
        return {0, 0};
    double sum = 0;
    for (int i = 0; i + 1 < line.Count(); ++i) {
        const TFloatPoint a = line.Vertex(i), b = line.Vertex(i + 1);
        const double seg = std::hypot(b.X - a.X, b.Y - a.Y);
        // Repeated vertices have no direction, and dividing by their distance would fail.
        if (seg == 0)
            continue;
        direction = {(b.X - a.X) / seg, (b.Y - a.Y) / seg};
        // The last segment also takes whatever length is left over. The clamp then gives its end
        // point, and a negative length gives the start of the first segment.
        if (sum + seg >= length || i + 2 == line.Count()) {
            const double t = std::clamp(length - sum, 0.0, seg);
            return {a.X + direction.X * t, a.Y + direction.Y * t};
        }
        sum += seg;
    }
    // Reached, for example, with a single vertex or when all vertices coincide; direction is then
    // still (1, 0).
    return line.Vertex(0);
}

void TLayerList::GenerateAutoLabels(bool& cancel, const std::function<bool()>& pump) {
    LayerViewport* vp = Viewport();
    // Check pass: nothing is written unless every labelled layer can be labelled.
    for (int i = 0; i < Count(); ++i) {
        TLayerListItem* item = GetItem(i);
        if (!item->State().AutoLabel())
            continue;
        const TAutoLabelParams& p = item->AutoLabelParams;
        if (!p.OnGetLabelText)
            throw std::runtime_error("No label event assigned for layer " + std::to_string(i));
        TLayerListItem* target = GetItem(p.LabelLayer);
        auto* labels = target ? dynamic_cast<TCGFTable*>(target->GraphicTable()) : nullptr;
        if (!labels)
            throw std::runtime_error("Graphic table for layer " + std::to_string(p.LabelLayer) +
                                     " must be a CGF table");
        // Done for every layer before any label is added, so layers that share a label table do
        // not disturb each other's new labels.
        if (labels->Active() && labels->GetObjectCount() > 0)
            labels->CreateTable();
    }
    // Without a viewport the checks above still raise their errors, but no text can be measured.
    if (!vp)
        return;
    const TFloatRect view = vp->ActualView();
    // One grid per label table: layers that write to the same table avoid each other's labels, and
    // the layer with the lower index gets its place first.
    QHash<TCGFTable*, std::shared_ptr<LabelGrid>> grids;
    TPointD2_CGF_Label label;
    for (int i = 0; i < Count() && !cancel; ++i) {
        TLayerListItem* item = GetItem(i);
        // The layers are looked up again because handlers run during this pass and may have
        // changed them.
        if (!item || !item->State().AutoLabel())
            continue;
        const TAutoLabelParams& p = item->AutoLabelParams;
        TGraphicTable* table = item->GraphicTable();
        TLayerListItem* target = GetItem(p.LabelLayer);
        auto* labels = target ? dynamic_cast<TCGFTable*>(target->GraphicTable()) : nullptr;
        if (!table || !labels)
            continue;
        std::shared_ptr<LabelGrid>& grid = grids[labels];
        // Cells are 1/64 of the view's width: a view 6400 units wide gets cells of 100.
        if (!grid)
            grid = std::make_shared<LabelGrid>((view.Right - view.Left) / 64);
        copyLabelStyle(p, label);
        table->QueryRect(view);
        std::unique_ptr<TSpatialObjE2> obj;
        for (int id = table->QueryFirst(); id > 0 && !cancel; id = table->QueryNext()) {
            table->SetCurrentId(id);
            table->NextObject(obj);
            label.Text.clear();
            if (obj && placeLabel(*obj, label)) {
                QString text;
                p.OnGetLabelText(i, text, id);
                label.Text = text;
                // Measured only after the text is set, because the width depends on it.
                const Box box = LabelTextBox(label, *vp);
                const bool overlaps = p.AllowOverlap   ? false
                                      : ScanLabelTable ? LabelOverlaps(label, *labels, *vp)
                                                       : grid->meets(box);
                // The box enters the grid even when this layer allows overlaps, so a later layer
                // that does not allow them still avoids it.
                if (!overlaps) {
                    labels->AddSpatialObject(label);
                    grid->add(box);
                }
            }
            // The operator's interface stays alive: a handler may set cancel meanwhile.
            if (pump) {
                // A pump that returns false cancels the run. cancel is the caller's variable, so
                // the caller sees that the labels are incomplete.
                if (!pump())
                    cancel = true;
            } else {
                QCoreApplication::processEvents();
            }
            // A handler may have closed the window or dropped the layer.
            if (!Viewport() || IndexOfTable(table) < 0)
                cancel = true;
        }
    }
}

}  // namespace kdv::carto
