/*
 * Translates the canvas's colours, pens, brushes, fonts and pen modes into their Qt counterparts.
 * toQColor is the base: pens and brushes resolve their colour through it first, and an invalid
 * colour makes them draw nothing.
 */
#include "carto/paint/ColorMap.h"

#include <QGuiApplication>
#include <QPalette>

namespace kdv::carto {

namespace {

// Looks up a system colour by index in the application's palette. The palette is fetched on each
// call, so a changed one takes effect at the next conversion. Indexes not listed give the window
// colour.
QColor systemColor(int index) {
    const QPalette palette = QGuiApplication::palette();
    switch (index) {
        case 5:  // window
            return palette.color(QPalette::Base);
        case 7:   // menu text
        case 8:   // window text
        case 18:  // button text
            return palette.color(QPalette::Text);
        case 13:
            return palette.color(QPalette::Highlight);
        case 14:
            return palette.color(QPalette::HighlightedText);
        case 15:  // button face
            return palette.color(QPalette::Button);
        case 16:  // button shadow
            return palette.color(QPalette::Dark);
        case 17:
            return palette.color(QPalette::Disabled, QPalette::Text);
        case 20:
            return palette.color(QPalette::Light);
        case 23:
            return palette.color(QPalette::ToolTipText);
        case 24:
            return palette.color(QPalette::ToolTipBase);
        default:
            return palette.color(QPalette::Window);
    }
}

}  // namespace

QColor toQColor(TColor color) {
    // The default QColor is invalid, which is how toQPen and toQBrush recognise "no colour".
    if (color == clNone)
        return {};
    // A negative value names a system colour, with the index in its low byte: a low byte of 15
    // selects the button face.
    if (color < 0)
        return systemColor(color & 0xFF);
    // With the palette flag removed, red is the lowest byte and blue the highest of the three:
    // 0xFF8000 becomes red 0, green 128, blue 255.
    const auto c = std::uint32_t(color) & ~std::uint32_t(kPaletteFlag);
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

QPen toQPen(const CanvasPen& pen) {
    const QColor color = toQColor(pen.Color);
    if (pen.Style == psClear || !color.isValid())
        return Qt::NoPen;
    QPen p(color);
    // Qt takes width 0 as a cosmetic pen, which ignores the painter's scaling, so the width is
    // raised to at least 1.
    p.setWidth(std::max(pen.Width, 1));
    p.setCapStyle(Qt::RoundCap);
    p.setJoinStyle(Qt::RoundJoin);
    // Styled pens wider than a pixel draw solid, as on the classic platform.
    if (pen.Width <= 1) {
        switch (pen.Style) {
            case psDash:
                p.setStyle(Qt::DashLine);
                break;
            case psDot:
                p.setStyle(Qt::DotLine);
                break;
            case psDashDot:
                p.setStyle(Qt::DashDotLine);
                break;
            case psDashDotDot:
                p.setStyle(Qt::DashDotDotLine);
                break;
            // Other styles keep the solid line that QPen starts with.
            default:
                break;
        }
    }
    return p;
}

// A hatch brush carries only the colour of its lines; what shows between them depends on the
// painter's background mode. A style not listed fills nothing, just like an invalid colour.
QBrush toQBrush(const CanvasBrush& brush) {
    const QColor color = toQColor(brush.Color);
    if (!color.isValid())
        return Qt::NoBrush;
    switch (brush.Style) {
        case bsSolid:
            return QBrush(color, Qt::SolidPattern);
        case bsHorizontal:
            return QBrush(color, Qt::HorPattern);
        case bsVertical:
            return QBrush(color, Qt::VerPattern);
        case bsFDiagonal:
            return QBrush(color, Qt::FDiagPattern);
        case bsBDiagonal:
            return QBrush(color, Qt::BDiagPattern);
        case bsCross:
            return QBrush(color, Qt::CrossPattern);
        case bsDiagCross:
            return QBrush(color, Qt::DiagCrossPattern);
        default:
            return Qt::NoBrush;
    }
}

// Name, size and style are carried over, but not Escapement: a QFont has no rotation, so whoever
// paints the text has to turn the painter.
QFont toQFont(const CanvasFont& font) {
    QFont f(font.Name);
    // The height may be negative, as DrawMapText passes it on a normal map view, and only its size
    // counts here: -12 gives 12 pixels. Qt does not accept a pixel size of 0, so text scaled down
    // to nothing still gets 1.
    f.setPixelSize(std::max(1, std::abs(font.Height)));
    f.setBold(font.Style & fsBold);
    f.setItalic(font.Style & fsItalic);
    f.setUnderline(font.Style & fsUnderline);
    f.setStrikeOut(font.Style & fsStrikeOut);
    return f;
}

// The pen is Qt's source and the surface its destination. For pmMaskPenNot, a pen byte of 0xF0 on
// 0x30 gives 0xF0 & ~0x30 = 0xC0.
std::optional<QPainter::CompositionMode> toCompositionMode(TPenMode mode) {
    using C = QPainter::CompositionMode;
    switch (mode) {
        case pmBlack:
            return C::RasterOp_ClearDestination;
        case pmWhite:
            return C::RasterOp_SetDestination;
        case pmNop:
            // No mode at all, as distinct from a default one: the surface must stay unchanged, so
            // the caller has to skip the drawing.
            return std::nullopt;
        case pmNot:
            return C::RasterOp_NotDestination;
        case pmNotCopy:
            return C::RasterOp_NotSource;
        case pmMergePenNot:
            return C::RasterOp_SourceOrNotDestination;
        case pmMaskPenNot:
            return C::RasterOp_SourceAndNotDestination;
        case pmMergeNotPen:
            return C::RasterOp_NotSourceOrDestination;
        case pmMaskNotPen:
            return C::RasterOp_NotSourceAndDestination;
        case pmMerge:
            return C::RasterOp_SourceOrDestination;
        case pmNotMerge:
            return C::RasterOp_NotSourceAndNotDestination;
        case pmMask:
            return C::RasterOp_SourceAndDestination;
        case pmNotMask:
            return C::RasterOp_NotSourceOrNotDestination;
        case pmXor:
            // Drawing the same shape twice in this mode restores the surface, as a ^ b ^ b = a.
            return C::RasterOp_SourceXorDestination;
        case pmNotXor:
            return C::RasterOp_NotSourceXorDestination;
        default:
            // Modes not listed paint normally, with alpha blending.
            return C::CompositionMode_SourceOver;
    }
}

}  // namespace kdv::carto
