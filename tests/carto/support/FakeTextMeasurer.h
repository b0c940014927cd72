#pragma once
// Text widths that need no fonts: each character is 0.5 of the pixel size wide in "Arial" and
// 0.6 in any other face; bold adds a tenth.

#include "carto/core/Canvas.h"

namespace kdv::carto::test {

class FakeTextMeasurer : public TextMeasurer {
public:
    double textWidth(const QString& text, const QString& fontName, std::uint8_t style,
                     double pixelSize) const override {
        const double perChar = fontName == QLatin1String("Arial") ? 0.5 : 0.6;
        return text.size() * perChar * pixelSize * ((style & fsBold) ? 1.1 : 1.0);
    }

    // Glyphs without width.
    class Blank : public TextMeasurer {
    public:
        double textWidth(const QString&, const QString&, std::uint8_t, double) const override {
            return 0;
        }
    };
};

}  // namespace kdv::carto::test
