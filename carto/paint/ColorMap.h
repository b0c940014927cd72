#pragma once
// From the engine's colour, pen, brush and font values to their QPainter counterparts.

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPen>
#include <optional>

#include "carto/core/Canvas.h"

namespace kdv::carto {

// Strips the palette flag; negative values are system colours. clNone gives an invalid colour.
QColor toQColor(TColor color);
QPen toQPen(const CanvasPen& pen);
QBrush toQBrush(const CanvasBrush& brush);
QFont toQFont(const CanvasFont& font);
// nullopt for pmNop: nothing is drawn.
std::optional<QPainter::CompositionMode> toCompositionMode(TPenMode mode);

}  // namespace kdv::carto
