#pragma once
// In a page that scrolls, a turn of the mouse wheel over a list box that does not have the focus
// scrolls the page, as it does over any other control, instead of changing the box's value out of
// the operator's sight. A box with the focus takes the wheel as before.

class QScrollArea;

namespace kdv::controls {

// For the boxes inside `area`'s page, now and later; lives as long as the area.
void wheelScrollsPageOverFields(QScrollArea* area);

}  // namespace kdv::controls
