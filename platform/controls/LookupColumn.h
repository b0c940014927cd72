#pragma once
// A column of a look-up's drop-down (DBLookupComboBox, a grid's look-up column).

#include <QString>

namespace kdv::controls {

// A field of the list, its title and its width in characters (0: as wide as its texts).
struct LookupColumn {
    QString field;
    QString title;
    int chars = 0;
};

}  // namespace kdv::controls
