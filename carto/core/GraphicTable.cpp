/*
 * Passes a table's repaint, selection and warning calls to the viewports registered with it, and
 * supplies defaults for the operations that concrete tables override. The calls go through
 * forEachViewport, which widens the area by each viewport's own scale and skips viewports whose
 * QObject is gone. Defaults mostly report zero, false or an empty rectangle, but selecting by
 * object and the query calls throw. Deactivation and destruction depend on the order of their
 * steps, and the destroying flag switches parts of both off.
 */
#include "carto/core/GraphicTable.h"

#include <algorithm>

#include "carto/core/CgfFormat.h"
#include "carto/core/Errors.h"

namespace kdv::carto {

TGraphicTable::TGraphicTable(QObject* owner) : TSpatialObjTable(owner) {
    setDescription(QString::fromLatin1(kGraphicTableDescription));
}

TGraphicTable::~TGraphicTable() {
    // Must come first: RemoveViewport then returns at once when a viewport calls back from
    // RemoveTable, and Deactivate skips the extents and the repaint.
    setDestroying();
    const auto viewports = m_viewports;
    for (const Viewport& v : viewports)
        if (v.alive)
            v.sink->RemoveTable(this);
    // Inside a destructor virtual calls stop at this class, so a derived Deactivate or
    // ClearSelection does not run from here. A derived class that needs its own must call it in
    // its own destructor.
    if (Active())
        Deactivate();
}

void TGraphicTable::AddViewport(ViewportSink* viewport) {
    if (!viewport || !viewport->viewportObject())
        return;
    for (const Viewport& v : m_viewports)
        if (v.sink == viewport && v.alive)
            return;
    // No live entry has this sink at this point, so what is erased belongs to a destroyed viewport
    // whose address the new one has reused.
    std::erase_if(m_viewports, [viewport](const Viewport& v) { return v.sink == viewport; });
    m_viewports.push_back({viewport->viewportObject(), viewport});
}

void TGraphicTable::RemoveViewport(ViewportSink* viewport) {
    if (destroying())
        return;
    std::erase_if(m_viewports, [viewport](const Viewport& v) { return v.sink == viewport; });
}

int TGraphicTable::ViewportCount() const {
    return int(std::count_if(m_viewports.begin(), m_viewports.end(),
                             [](const Viewport& v) { return !v.alive.isNull(); }));
}

template <class F>
void TGraphicTable::forEachViewport(const TFloatRect& r, int margin, F&& f) {
    // A viewport may leave or join while it is being told.
    const auto viewports = m_viewports;
    for (const Viewport& v : viewports) {
        // The copied entries hold QPointers, so a viewport destroyed by an earlier callback reads
        // as null here. One that merely unregistered during the loop is still called.
        if (v.alive.isNull())
            continue;
        const int pixels = v.sink->Width();
        // Converts the pixel margin to map units: a view 1000 units wide on 500 pixels turns a
        // margin of 20 into 40 units. A viewport without width gets no margin, which avoids the
        // division by zero.
        const double d = pixels > 0 ? margin * (v.sink->ViewWidth() / pixels) : 0.0;
        f(*v.sink, TFloatRect{r.Left - d, r.Top + d, r.Right + d, r.Bottom - d});
    }
}

void TGraphicTable::RepaintArea(const TFloatRect& r, int margin, bool full) {
    if (isZeroRect(r))
        return;
    forEachViewport(r, margin, [&](ViewportSink& v, const TFloatRect& area) {
        v.InvalidateWorldRect(this, area, full);
    });
}

void TGraphicTable::RepaintSelection(const TFloatRect& r, int margin) {
    // The replacement keeps Top above Bottom and has a non-zero size.
    const TFloatRect area = isZeroRect(r) ? TFloatRect{-1e-16, 1e-16, 1e-16, -1e-16} : r;
    forEachViewport(area, margin,
                    [&](ViewportSink& v, const TFloatRect& a) { v.SelectionChanged(this, a); });
}

void TGraphicTable::warn(const QString& text) {
    TSpatialObjTable::warn(text);
    // The rectangle is a dummy; calling forEachViewport directly avoids the all-zero test that
    // makes RepaintArea return early.
    forEachViewport({}, 0, [&](ViewportSink& v, const TFloatRect&) { v.TableWarning(this, text); });
}

void TGraphicTable::PreDrawObject(int id, std::unique_ptr<TSpatialObjE2>& obj) {
    if (OnPreDrawObject)
        OnPreDrawObject(this, id, obj);
}

void TGraphicTable::Activate() {
    TFloatRect extents;
    GetTableExtents(extents);
    // Not a full repaint, since the table is only added over what is already shown. With the
    // default all-zero extents nothing is requested.
    RepaintArea(extents, kActivationRepaintMargin, false);
    TSpatialObjTable::Activate();
}

void TGraphicTable::Deactivate() {
    TFloatRect extents;
    // The extents are read before the base class deactivates the table and used afterwards, when
    // the full repaint clears the area and redraws the remaining layers.
    if (!destroying())
        GetTableExtents(extents);
    ClearSelection();
    TSpatialObjTable::Deactivate();
    if (!destroying())
        RepaintArea(extents, kActivationRepaintMargin, true);
}

int TGraphicTable::Capabilities() {
    return tcShow;
}

bool TGraphicTable::DrawObjects(const TFloatRect&, Canvas&, bool&, int, Canvas*, ByteStream*,
                                const TRect&, const ProgressPump&) {
    return false;
}

void TGraphicTable::DrawSelection(const TFloatRect&, Canvas&, const TRect&) {}

int TGraphicTable::FindObjectAt(double, double, double) {
    return 0;
}

bool TGraphicTable::IsObjectAt(int, double, double) {
    return false;
}

void TGraphicTable::GetTableExtents(TFloatRect& extents) {
    extents = {};
}

bool TGraphicTable::MoveObject(int, double, double) {
    return false;
}

// Moves the centre of the object's extents to the target, not a corner: with extents from 0 to 10
// on both axes, a target of (20, 5) gives MoveObject the offset (15, 0).
bool TGraphicTable::MoveObjectTo(int id, double x, double y) {
    TFloatRect extents;
    GetObjectExtents(id, extents);
    const TFloatPoint centre = FloatRectCenter(extents);
    return MoveObject(id, x - centre.X, y - centre.Y);
}

void TGraphicTable::ClearSelection() {}

bool TGraphicTable::AddSelectionObject(int, bool) {
    return false;
}

int TGraphicTable::SelectWithinRect(const TFloatRect&, bool) {
    return 0;
}

int TGraphicTable::SelectWithinCircle(bool, double, double, double) {
    return 0;
}

int TGraphicTable::SelectWithinPolygon(ByteStream&, bool) {
    return 0;
}

bool TGraphicTable::SelectByTableObject(TSpatialObjTable&, int) {
    return false;
}

// Leaves the caller's list as it was, so the returned count has to be checked rather than the
// list.
int TGraphicTable::GetSelectedIds(QList<int>&) {
    return 0;
}

bool TGraphicTable::SelectObjects(const QList<int>&) {
    return false;
}

bool TGraphicTable::IsSelected(int) {
    return false;
}

void TGraphicTable::GetSelectionExtents(TFloatRect& extents) {
    extents = {};
}

int TGraphicTable::GetSelectionCount() {
    return 0;
}

bool TGraphicTable::MoveSelection(double, double) {
    return false;
}

bool TGraphicTable::DeleteSelection() {
    return false;
}

// Throws instead of returning quietly, so callers must not rely on a harmless default here or in
// the three query methods below.
void TGraphicTable::SelectWithinObject(TSpatialObjE2&, bool) {
    throw NotImplementedError();
}

void TGraphicTable::QueryRect(const TFloatRect&) {
    throw NotImplementedError();
}

int TGraphicTable::QueryFirst() {
    throw NotImplementedError();
}

int TGraphicTable::QueryNext() {
    throw NotImplementedError();
}

}  // namespace kdv::carto
