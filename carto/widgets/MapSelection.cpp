/*
 * Turns a point or an area in map units into selected objects by walking the layers in list order.
 * The tables do the geometry; the code here decides which layer is asked, which keeps what it had
 * and which is cleared. Each entry point walks inside selectionPass, so a throw from a table still
 * restores cursor and redrawing. MultiKey is read from the viewport's gesture, which has to be up
 * to date before a call.
 */
#include "carto/widgets/MapSelection.h"

#include "carto/core/Errors.h"
#include "carto/core/LayerList.h"
#include "carto/widgets/GraphicViewport.h"
#include "carto/widgets/MapCursors.h"

namespace kdv::carto {

namespace {

// Runs a selection with the hourglass and AutoRedraw off; the default cursor and AutoRedraw
// come back however it ends (AutoRedraw then draws the changed selections).
template <class F>
void selectionPass(TGraphicViewport& vp, F&& f) {
    SetScreenCursor(QCursor(Qt::WaitCursor));
    vp.SetAutoRedraw(false);
    try {
        f();
    } catch (...) {
        SetScreenCursor(std::nullopt);
        vp.SetAutoRedraw(true);
        throw;
    }
    SetScreenCursor(std::nullopt);
    vp.SetAutoRedraw(true);
}

// The layer's table, after an invisible layer lost Selectable; raises for a table that is gone.
TGraphicTable* liveTable(TLayerListItem& item, const char* invalidText) {
    if (!item.State().Visible())
        item.State().SetSelectable(false);
    TGraphicTable* t = item.GraphicTable();
    if (!t)
        throw CEError(invalidText);
    return t;
}

bool selectable(const TGraphicViewport& vp, const TLayerListItem& item, const TGraphicTable& t) {
    return item.State().SelectableAt(vp.ViewWidth()) && t.Active();
}

bool keepOthers(const TGraphicViewport& vp) {
    return vp.Gesture().MultiKey && vp.MultiSelect;
}

}  // namespace

int SelectArea(TGraphicViewport& vp, const char* invalidText, const AreaSelect& select,
               bool keepOnMultiSelectAlone) {
    TLayerList& layers = vp.Layers();
    const bool keep = keepOnMultiSelectAlone ? vp.MultiSelect : keepOthers(vp);
    const bool add = vp.Gesture().MultiKey;
    int found = 0;
    selectionPass(vp, [&] {
        // found steers the walk as well as being the result. Without MultiSelect, take layers that
        // would select 0, 3 and 5 objects: the first is cleared, the second keeps its 3 and turns
        // found to -1, and the third is not asked, since found is no longer 0, and is cleared
        // because -1 is below 1.
        for (int i = 0; i < layers.Count(); ++i) {
            TLayerListItem& item = *layers.GetItem(i);
            TGraphicTable* t = liveTable(item, invalidText);
            if (selectable(vp, item, *t) && (found == 0 || vp.MultiSelect))
                found = select(*t, add);
            if (found < 1) {
                if (!keep)
                    t->ClearSelection();
            } else {
                found = -1;
            }
        }
    });
    if (found == 0) {
        // Nothing selected: the next paint shows the view without the gesture's figure.
        vp.InvalidateView();
        vp.update();
    }
    return found;
}

void SelectPoint(TGraphicViewport& vp, const TFloatPoint& p) {
    TLayerList& layers = vp.Layers();
    if (layers.Count() == 0)
        return;
    const double onePixel = vp.UnitsPerPixel();
    selectionPass(vp, [&] {
        bool found = false;
        for (int i = 0; i < layers.Count(); ++i) {
            TLayerListItem& item = *layers.GetItem(i);
            TGraphicTable* t = liveTable(item, kSelectIndivInvalid);
            if (!found && selectable(vp, item, *t)) {
                // The continue steps over the clearing below, which would otherwise wipe the
                // object just added.
                if (const int id = t->FindObjectAt(p.X, p.Y, onePixel); id != 0) {
                    t->AddSelectionObject(id, vp.Gesture().MultiKey);
                    found = true;
                    continue;
                }
            }
            if (!keepOthers(vp))
                t->ClearSelection();
        }
    });
}

void SelectContaining(TGraphicViewport& vp, const TFloatPoint& p) {
    TLayerList& layers = vp.Layers();
    const double onePixel = vp.UnitsPerPixel();
    selectionPass(vp, [&] {
        TGraphicTable* source = nullptr;
        int id = 0;
        // This loop looks for the region alone and stops at the first hit, so source and id belong
        // together. With nothing under the point the pass ends before the second loop, and the
        // selections stay as they were.
        for (int i = 0; i < layers.Count() && !source; ++i) {
            TLayerListItem& item = *layers.GetItem(i);
            TGraphicTable* t = liveTable(item, kSelectContainingInvalid);
            if (selectable(vp, item, *t))
                if ((id = t->FindObjectAt(p.X, p.Y, onePixel)) != 0)
                    source = t;
        }
        if (!source)
            return;
        for (int i = 0; i < layers.Count(); ++i) {
            TLayerListItem& item = *layers.GetItem(i);
            TGraphicTable* t = item.GraphicTable();
            if (!t || !selectable(vp, item, *t))
                continue;
            // After the first layer that selects, id is -1, so later layers are no longer asked
            // about the region itself; one that reports nothing takes the clearing branch.
            if (t->SelectByTableObject(*source, id))
                id = -1;
            else if (!keepOthers(vp))
                t->ClearSelection();
        }
    });
}

}  // namespace kdv::carto
