/*
 * Measures text widths with Qt's font metrics and hands the engine one static instance to share.
 */
#include "carto/paint/QtTextMeasurer.h"

#include <QFont>
#include <QFontMetricsF>

#include "carto/core/TextMeasure.h"

namespace kdv::carto {

double QtTextMeasurer::textWidth(const QString& text, const QString& fontName, std::uint8_t style,
                                 double pixelSize) const {
    QFont font(fontName);
    // QFont rejects pixel sizes of 0 or less, so 0.3 becomes 1.
    font.setPixelSize(std::max(1, qRound(pixelSize)));
    font.setBold(style & fsBold);
    font.setItalic(style & fsItalic);
    return QFontMetricsF(font).horizontalAdvance(text);
}

void InstallQtTextMeasurer() {
    static QtTextMeasurer measurer;
    SetSharedTextMeasurer(&measurer);
}

}  // namespace kdv::carto
