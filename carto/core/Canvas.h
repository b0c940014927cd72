#pragma once
// The drawing surface the engine draws on: GDI-shaped state (pen, brush, font, copy mode, text
// alignment) and primitives in integer device pixels (Y down). paint/ implements it over QPainter;
// tests record the calls.

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QString>
#include <cstdint>
#include <optional>

namespace kdv::carto {

// 0x00BBGGRR, low byte red; negative values are system colours; 0x02 in the top byte marks a
// palette-relative colour.
using TColor = std::int32_t;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor kPaletteFlag = 0x02000000;

// Ordinals as stored in style blocks.
enum TPenMode : std::uint8_t {
    pmBlack,
    pmWhite,
    pmNop,
    pmNot,
    pmCopy,
    pmNotCopy,
    pmMergePenNot,
    pmMaskPenNot,
    pmMergeNotPen,
    pmMaskNotPen,
    pmMerge,
    pmNotMerge,
    pmMask,
    pmNotMask,
    pmXor,
    pmNotXor
};
enum TPenStyle : std::uint8_t {
    psSolid,
    psDash,
    psDot,
    psDashDot,
    psDashDotDot,
    psClear,
    psInsideFrame
};
enum TBrushStyle : std::uint8_t {
    bsSolid,
    bsClear,
    bsHorizontal,
    bsVertical,
    bsFDiagonal,
    bsBDiagonal,
    bsCross,
    bsDiagCross
};

// Font style bits, as in style sets of the map records.
enum FontStyleBit : std::uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

inline constexpr std::uint32_t cmSrcCopy = 0x00CC0020;
inline constexpr std::uint32_t cmPatCopy = 0x00F00021;
inline constexpr std::uint32_t cmMergePaint = 0x00BB0226;

// Text alignment flags of textOut.
enum TextAlignFlag : unsigned {
    taLeft = 0,
    taTop = 0,
    taRight = 2,
    taCenter = 6,
    taBottom = 8,
    taBaseline = 24
};

// Device rectangle with GDI's inclusive-exclusive edges.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    friend bool operator==(const TRect&, const TRect&) = default;
};

struct CanvasPen {
    TColor Color = clBlack;
    int Width = 1;
    TPenStyle Style = psSolid;
    TPenMode Mode = pmCopy;
    friend bool operator==(const CanvasPen&, const CanvasPen&) = default;
};

struct CanvasBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
    friend bool operator==(const CanvasBrush&, const CanvasBrush&) = default;
};

struct CanvasFont {
    QString Name = QStringLiteral("Arial");
    // Pixels; negative is the character height, positive the cell height.
    int Height = -11;
    std::uint8_t Style = 0;
    TColor Color = clBlack;
    // Tenths of a degree, counter-clockwise.
    int Escapement = 0;
    friend bool operator==(const CanvasFont&, const CanvasFont&) = default;

    // Size in points at the given resolution (rounded as the classic font class does).
    int sizeAt(int dpi) const;
};

// The font class of the engine's objects; it takes its values from any font.
class TExtfont : public CanvasFont {
public:
    void Assign(const CanvasFont& font) { static_cast<CanvasFont&>(*this) = font; }
};

// A complete Windows BMP file; the paint layer decodes and caches it by key.
struct CanvasBitmap {
    QByteArray Bmp;
    bool Transparent = false;
    TColor TransparentColor = clWhite;
    quint64 Key = 0;
};

class Canvas {
public:
    virtual ~Canvas() = default;

    CanvasPen Pen;
    CanvasBrush Brush;
    CanvasFont Font;
    std::uint32_t CopyMode = cmSrcCopy;
    unsigned TextAlign = taLeft | taTop;

    virtual int logicalDpiX() const = 0;
    virtual int logicalDpiY() const = 0;

    virtual void pixel(int x, int y, TColor color) = 0;
    virtual void line(QPoint a, QPoint b) = 0;
    virtual void polyline(const QList<QPoint>& points) = 0;
    virtual void polyPolyline(const QList<QPoint>& points, const QList<int>& counts) = 0;
    virtual void polygon(const QList<QPoint>& points) = 0;
    // Filled by the even-odd (alternate) rule.
    virtual void polyPolygon(const QList<QPoint>& points, const QList<int>& counts) = 0;
    virtual void rectangle(const TRect& r) = 0;
    virtual void ellipse(const TRect& r) = 0;
    // Counter-clockwise from the radial through start to the radial through end.
    virtual void arc(const TRect& box, QPoint start, QPoint end) = 0;
    virtual void pie(const TRect& box, QPoint start, QPoint end) = 0;
    virtual void polyBezier(const QList<QPoint>& points) = 0;
    // With Font (escapement included) and TextAlign; the background is the brush unless clear.
    virtual void textOut(int x, int y, const QString& text) = 0;
    // transparent: pixels of that colour are left out.
    virtual void drawBitmap(const TRect& rect, const CanvasBitmap& bitmap,
                            std::optional<TColor> transparent) = 0;
    virtual void setClipRect(const std::optional<TRect>& rect) = 0;
};

// Width of a text for a font, at a reference pixel size; the ratio width / pixel size is what
// text objects store.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    virtual double textWidth(const QString& text, const QString& fontName, std::uint8_t style,
                             double pixelSize) const = 0;
};

}  // namespace kdv::carto
