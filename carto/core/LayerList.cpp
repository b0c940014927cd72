/*
 * Keeps the ordered layers of a viewport and the display state of each. A state setter adjusts its
 * dependent flags and calls Changed, which passes through the item to the list's
 * OnLayerStateChange; changes to the stack itself go to the list's OnChange. Layers read from
 * stored data wait in m_pending until Count() finds them unbuilt and BuildItems matches their
 * names to tables. m_updating holds back that build and the notices and redraws of single
 * insertions while several layers go in.
 */
#include "carto/core/LayerList.h"

#include <algorithm>

#include "carto/core/Errors.h"

namespace kdv::carto {

// ---- TLayerState ------------------------------------------------------------------------------

bool TLayerState::allowed(int capability) const {
    // A state without an owner, such as a pending one, may take any flag. With an owner whose
    // table has been destroyed, no flag can be turned on.
    if (!m_owner)
        return true;
    TGraphicTable* t = m_owner->GraphicTable();
    return t && (t->Capabilities() & capability) != 0;
}

void TLayerState::SetVisible(bool v) {
    m_visible = v && allowed(tcShow);
    // Hiding a layer also clears the flags that need it visible; showing it again does not bring
    // them back.
    if (!v) {
        m_selectable = false;
        m_editable = false;
        m_queryable = false;
    }
    Changed();
}

void TLayerState::SetSelectable(bool v) {
    m_selectable = v && allowed(tcSelect);
    // Selecting needs a visible layer and editing a selectable one, so on pulls visibility up and
    // off drops editing.
    if (v)
        m_visible = true;
    else
        m_editable = false;
    Changed();
}

void TLayerState::SetEditable(bool v) {
    m_editable = v && allowed(tcEdit);
    if (v) {
        m_selectable = true;
        m_visible = true;
    }
    Changed();
}

void TLayerState::SetQueryable(bool v) {
    m_queryable = v && allowed(tcQuery);
    if (v)
        m_visible = true;
    Changed();
}

void TLayerState::SetCustomDraw(bool v) {
    // An owned state needs its item's StyleStream filled first; with an empty stream the flag
    // stays off.
    m_customDraw = v && (!m_owner || m_owner->StyleStream.size() > 0);
    Changed();
}

void TLayerState::SetZoomLimited(bool v) {
    m_zoomLimited = v;
    Changed();
}

void TLayerState::SetAutoLabel(bool v) {
    m_autoLabel = v;
    Changed();
}

bool TLayerState::InZoomBand(double viewWidth) const {
    // With a band of 100 to 500, widths 100 and 500 are still in and 501 is out. Without the limit
    // both widths are ignored.
    return !m_zoomLimited || (viewWidth >= MinViewWidth && viewWidth <= MaxViewWidth);
}

void TLayerState::Assign(const TLayerState* source) {
    // Copied straight into the fields: the setters would apply the coupling and capability checks
    // and could alter the combination. Changed then runs once, after the last field.
    if (source) {
        m_visible = source->m_visible;
        m_selectable = source->m_selectable;
        m_editable = source->m_editable;
        m_queryable = source->m_queryable;
        m_customDraw = source->m_customDraw;
        m_autoLabel = source->m_autoLabel;
        m_zoomLimited = source->m_zoomLimited;
        MinViewWidth = source->MinViewWidth;
        MaxViewWidth = source->MaxViewWidth;
    } else {
        // The defaults do go through the setters, so a table that lacks a capability does not get
        // its flag here. Listeners are called for each setter and once more at the end.
        SetVisible(true);
        SetSelectable(true);
        SetEditable(false);
        SetQueryable(true);
        SetCustomDraw(false);
        SetZoomLimited(false);
        MinViewWidth = 0;
        MaxViewWidth = 0;
    }
    Changed();
}

void TLayerState::Changed() {
    if (OnChange)
        OnChange(this);
}

// ---- TLayerListItem ---------------------------------------------------------------------------

TLayerListItem::TLayerListItem(TLayerList* list, TGraphicTable* table)
    : m_list(list), m_table(table), m_state(this) {
    // The lambda keeps this, which stays valid because items cannot be copied and the list holds
    // them by pointer, so growing the vector does not move them.
    m_state.OnChange = [this](TLayerState*) {
        if (OnChange)
            OnChange(this);
    };
}

// ---- TLayerList -------------------------------------------------------------------------------

TLayerList::TLayerList(LayerViewport* viewport) : m_viewport(viewport) {
    if (viewport)
        m_viewportAlive = viewport->viewportObject();
}

TLayerList::~TLayerList() {
    // The viewport is going away with the list: no redraw request.
    for (int i = int(m_items.size()) - 1; i >= 0; --i)
        removeItem(i);
}

LayerViewport* TLayerList::Viewport() const {
    // m_viewportAlive turns null when the viewport's QObject is destroyed, so callers get null
    // instead of a dangling pointer and must test for it.
    return m_viewport && !m_viewportAlive.isNull() ? m_viewport : nullptr;
}

int TLayerList::Count() {
    // Pending layers are built on first use. The m_updating test stops BuildItems from being
    // entered again while it is inserting.
    if (!m_itemsBuilt && !m_updating)
        BuildItems();
    return int(m_items.size());
}

TLayerListItem* TLayerList::GetItem(int index) {
    if (index < 0 || index >= Count())
        return nullptr;
    return m_items[std::size_t(index)].get();
}

int TLayerList::IndexOfTable(const TGraphicTable* table) {
    // Reads m_items directly, so a lookup does not start a build. A null table matches nothing,
    // not even an item whose own table is gone.
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (table && m_items[i]->GraphicTable() == table)
            return int(i);
    return -1;
}

int TLayerList::InsertLayer(TGraphicTable* table, int index, const TLayerState* state) {
    m_itemsBuilt = true;
    if (!table)
        throw CEError("Add/InsertLayer: Invalid GraphicTable");
    if (IndexOfTable(table) >= 0)
        throw CEError(("Add Layer: " + table->objectName() + " already used in " +
                       (m_viewport ? m_viewport->ViewportName() : QString()))
                          .toStdString());
    // Out-of-range positions are pulled in: with three layers, -5 becomes 0 and 99 becomes 3.
    index = std::clamp(index, 0, int(m_items.size()));
    auto item = std::make_unique<TLayerListItem>(this, table);
    if (state)
        item->State().Assign(state);
    // Connected after the state is copied, so filling a new item raises no layer state event.
    item->OnChange = [this](TLayerListItem* i) { LayerStateChanged(i); };
    m_items.insert(m_items.begin() + index, std::move(item));
    if (!m_updating)
        Changed();
    if (LayerViewport* vp = Viewport()) {
        table->AddViewport(vp);
        if (table->Active() && !m_updating) {
            TFloatRect extents;
            table->GetTableExtents(extents);
            vp->InvalidateWorldRect(table, extents, false);
        }
    }
    return index;
}

void TLayerList::removeItem(int index) {
    // The item leaves the vector first but stays alive here, so its table can still be asked for
    // and the list no longer shows it when RemoveViewport runs.
    std::unique_ptr<TLayerListItem> item = std::move(m_items[std::size_t(index)]);
    m_items.erase(m_items.begin() + index);
    if (TGraphicTable* t = item->GraphicTable(); t && m_viewport)
        t->RemoveViewport(m_viewport);
}

bool TLayerList::Delete(int index) {
    if (index < 0 || index >= Count())
        return false;
    // Fetched before removeItem destroys the item; the QPointer also notices if the table itself
    // goes away meanwhile.
    QPointer<TGraphicTable> table = m_items[std::size_t(index)]->GraphicTable();
    removeItem(index);
    LayerViewport* vp = Viewport();
    if (vp && table && table->Active() && !vp->ViewportDestroying()) {
        TFloatRect extents;
        table->GetTableExtents(extents);
        vp->InvalidateWorldRect(table, extents, true);
    }
    Changed();
    return true;
}

bool TLayerList::RemoveTable(TGraphicTable* table) {
    bool removed = false;
    // Backwards, so that erasing an entry does not shift those still to be checked.
    for (int i = int(m_items.size()) - 1; i >= 0; --i)
        if (m_items[std::size_t(i)]->GraphicTable() == table) {
            removeItem(i);
            removed = true;
        }
    Changed();
    return removed;
}

void TLayerList::Clear() {
    for (int i = int(m_items.size()) - 1; i >= 0; --i)
        removeItem(i);
    if (LayerViewport* vp = Viewport(); vp && !vp->ViewportDestroying())
        vp->InvalidateView();
    Changed();
}

void TLayerList::Assign(const TLayerList& source) {
    if (&source == this)
        return;
    Clear();
    m_updating = true;
    try {
        // From the last layer to the first, each inserted at 0, which keeps the source's order and
        // makes front() the layer just added.
        for (int n = int(source.m_items.size()) - 1; n >= 0; --n) {
            const TLayerListItem& from = *source.m_items[std::size_t(n)];
            InsertLayer(from.GraphicTable(), 0, &from.State());
            m_items.front()->StyleStream = from.StyleStream;
        }
    } catch (...) {
        // Left set, the flag would keep Count() from building and InsertLayer from notifying for
        // good.
        m_updating = false;
        throw;
    }
    m_updating = false;
    if (LayerViewport* vp = Viewport())
        vp->InvalidateView();
    Changed();
}

TFloatRect TLayerList::GetExtents() {
    TFloatRect all;
    bool any = false;
    for (int i = 0; i < Count(); ++i) {
        TLayerListItem* item = m_items[std::size_t(i)].get();
        TGraphicTable* t = item->GraphicTable();
        if (!t || !item->State().Visible() || !t->Active() || t->GetObjectCount() <= 0)
            continue;
        TFloatRect e;
        t->GetTableExtents(e);
        // The first extents are taken as they are; joining them to the default rectangle could
        // stretch the result. If no layer qualifies, that default is returned.
        all = any ? UnionFloatRect(all, e) : e;
        any = true;
    }
    return all;
}

bool TLayerList::FindObjectAt(const TFloatPoint& p, TGraphicTable*& table, int& recordId,
                              double tolerance) {
    recordId = 0;
    table = nullptr;
    for (int i = 0; i < Count(); ++i) {
        TLayerListItem* item = m_items[std::size_t(i)].get();
        TGraphicTable* t = item->GraphicTable();
        if (!t || !item->State().Queryable() || !t->Active())
            continue;
        // Runs from the top layer down and stops at the first hit, so an upper object hides those
        // below. An id of 0 means nothing was found.
        if (const int id = t->FindObjectAt(p.X, p.Y, tolerance); id != 0) {
            recordId = id;
            table = t;
            return true;
        }
    }
    return false;
}

void TLayerList::Changed() {
    if (OnChange)
        OnChange(this);
}

void TLayerList::LayerStateChanged(TLayerListItem* item) {
    if (OnLayerStateChange)
        OnLayerStateChange(this, item);
}

QStringList TLayerList::PendingLayers() const {
    QStringList names;
    for (const Pending& p : m_pending)
        names << p.Name;
    return names;
}

void TLayerList::BuildItems() {
    // Without a viewport the list counts as built and Count() stops trying. With a viewport but no
    // table source it stays unbuilt, so a later Count() tries again.
    if (!Viewport() || !Tables) {
        // Without a window there is nothing to look the names up in.
        if (!Viewport())
            m_itemsBuilt = true;
        return;
    }
    m_updating = true;
    try {
        const QList<TGraphicTable*> tables = Tables();
        for (Pending& p : m_pending) {
            // The IndexOfTable test skips a table that is already shown, for which InsertLayer
            // would throw; a name stored twice therefore adds its table once.
            for (TGraphicTable* t : tables)
                if (t && t->objectName().toLower() == p.Name.toLower() && IndexOfTable(t) < 0)
                    InsertLayer(t, 0, p.State.get());
        }
    } catch (...) {
        // The failed layers are dropped and the list marked built, so the next Count() does not
        // run into the same error. Layers inserted before the throw stay.
        m_pending.clear();
        m_itemsBuilt = true;
        m_updating = false;
        Changed();
        throw;
    }
    // All flags are settled before Changed, so a listener that calls Count() sees the finished
    // stack and starts no second build.
    m_pending.clear();
    m_itemsBuilt = true;
    m_updating = false;
    Changed();
}

}  // namespace kdv::carto
