#pragma once
// Text widths through Qt's font metrics.

#include "carto/core/Canvas.h"

namespace kdv::carto {

class QtTextMeasurer : public TextMeasurer {
public:
    double textWidth(const QString& text, const QString& fontName, std::uint8_t style,
                     double pixelSize) const override;
};

// Makes one Qt measurer the engine's shared measurer of text lines and scalable characters.
void InstallQtTextMeasurer();

}  // namespace kdv::carto
