#pragma once
// Selection across the layers of a map view, for the selection modes: by point, by area
// (rectangle, circle, polygon) and by a containing region. Each runs with the hourglass shown
// and AutoRedraw off, both restored on every way out; a layer whose table is gone raises the
// mode's "Invalid GraphicTable" text.

#include <functional>

#include "carto/core/FloatGeom.h"

namespace kdv::carto {

class TGraphicTable;
class TGraphicViewport;

inline constexpr const char* kSelectIndivInvalid = "SelectIndiv: Invalid GraphicTable";
inline constexpr const char* kSelectRectInvalid = "SelectRect: Invalid GraphicTable";
inline constexpr const char* kSelectCircInvalid = "SelectCirc: Invalid GraphicTable";
inline constexpr const char* kSelectPolyInvalid = "SelectPoly: Invalid GraphicTable";
inline constexpr const char* kSelectContainingInvalid = "SelectContaining: Invalid GraphicTable";

// Asks one layer's table to select; returns how many objects it then holds selected.
using AreaSelect = std::function<int(TGraphicTable& table, bool add)>;

// Without MultiSelect only the first layer that selects anything keeps a selection. A layer
// that selects nothing is cleared unless kept: by MultiKey with MultiSelect, or (the polygon)
// by MultiSelect alone. Returns the final count (-1 once some layer selected); 0 marks the view
// stale.
int SelectArea(TGraphicViewport& vp, const char* invalidText, const AreaSelect& select,
               bool keepOnMultiSelectAlone = false);
// The object under p in the first selectable layer that has one; the other layers cleared
// unless MultiKey and MultiSelect.
void SelectPoint(TGraphicViewport& vp, const TFloatPoint& p);
// The objects lying inside the region under p, in the first layer that has any.
void SelectContaining(TGraphicViewport& vp, const TFloatPoint& p);

}  // namespace kdv::carto
