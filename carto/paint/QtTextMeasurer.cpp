#include "carto/paint/QtTextMeasurer.h"

#include <QFont>
#include <QFontMetricsF>

namespace kdv::carto {

double QtTextMeasurer::textWidth(const QString& text, const QString& fontName, std::uint8_t style,
                                 double pixelSize) const {
    QFont font(fontName);
    font.setPixelSize(std::max(1, qRound(pixelSize)));
    font.setBold(style & fsBold);
    font.setItalic(style & fsItalic);
    return QFontMetricsF(font).horizontalAdvance(text);
}

}  // namespace kdv::carto
