#pragma once
// The second file family: points, polyline sets, region sets and ellipses whose pens, brushes
// and symbols are numbered as in MapInfo interchange files. They convert both ways to the style
// block and draw with the converted styles.

#include "carto/core/CgfObjects.h"

namespace kdv::carto {

// Pattern and style numbering, both ways. A style with no pattern of its own keeps `current`.
TPenStyle MinfPenStyle(int penPattern);
TBrushStyle MinfBrushStyle(int brushPattern);
int MinfPenPattern(TPenStyle style, int current);
int MinfBrushPattern(TBrushStyle style, int current);
// The built-in point symbol a symbol code is drawn as.
int MinfSymbolShape(int symbolCode);

class TPointD2_MINF : public TPointD2 {
public:
    TPointD2_MINF() = default;
    explicit TPointD2_MINF(const TPointD2& geometry) : TPointD2(geometry) {}
    TPointD2_MINF(const TPointD2_MINF& p) = default;
    const char* ClassName() const override { return "TPointD2_MINF"; }

    int SymbolCode = 32;
    int SymbolSize = 8;  // pixels
    TColor Color = 65535;

    std::unique_ptr<TSpatialObjE2> Clone() const override;
    void Draw(Canvas& canvas, const TWDTransform& t) const override;
    void GetObjInfo(TSpatialObjInfo& info, ByteStream* stream) const override;
    void SetStyle(const TObjStyle& style) override;
    void SetColor(TColor color) override;
};

// Pen of the family: width, colour and pattern.
struct MinfPen {
    int PenWidth = 1;
    TColor PenColor = 0;
    int PenPattern = 2;
    CanvasPen canvasPen() const;
    void put(TObjStyle& style) const;
    void take(const TObjStyle& style);
};

// Pen and brush of the family's areas.
struct MinfArea : MinfPen {
    int BrushPattern = 2;
    TColor BrushColor = 16711680;
    TColor BrushColor2 = 32768;  // background of a hatch; kept, not drawn
    CanvasBrush canvasBrush() const;
    void put(TObjStyle& style) const;
    void take(const TObjStyle& style);
};

class TPolyLineSetD2_MINF : public WithCachedPlacement<TPolyLineSetD2>, public MinfPen {
public:
    TPolyLineSetD2_MINF() = default;
    explicit TPolyLineSetD2_MINF(const TPolyLineSetD2& geometry) : WithCachedPlacement(geometry) {}
    TPolyLineSetD2_MINF(const TPolyLineSetD2_MINF& s) = default;
    const char* ClassName() const override { return "TPolyLineSetD2_MINF"; }

    std::unique_ptr<TSpatialObjE2> Clone() const override;
    void Draw(Canvas& canvas, const TWDTransform& t) const override;
    void GetObjInfo(TSpatialObjInfo& info, ByteStream* stream) const override;
    void SetStyle(const TObjStyle& style) override;
    void SetColor(TColor color) override;
};

class TSimplePolyRgnSetD2_MINF : public WithCachedPlacement<TSimplePolyRgnSetD2>, public MinfArea {
public:
    TSimplePolyRgnSetD2_MINF() = default;
    explicit TSimplePolyRgnSetD2_MINF(const TSimplePolyRgnSetD2& geometry)
        : WithCachedPlacement(geometry) {}
    TSimplePolyRgnSetD2_MINF(const TSimplePolyRgnSetD2_MINF& g) = default;
    const char* ClassName() const override { return "TSimplePolyRgnSetD2_MINF"; }

    std::unique_ptr<TSpatialObjE2> Clone() const override;
    void Draw(Canvas& canvas, const TWDTransform& t) const override;
    void GetObjInfo(TSpatialObjInfo& info, ByteStream* stream) const override;
    void SetStyle(const TObjStyle& style) override;
    void SetColor(TColor color) override;
};

class TIsoEllipseRgnD2_MINF : public TIsoEllipseRgnD2, public MinfArea {
public:
    TIsoEllipseRgnD2_MINF() = default;
    explicit TIsoEllipseRgnD2_MINF(const TIsoEllipseRgnD2& geometry) : TIsoEllipseRgnD2(geometry) {}
    TIsoEllipseRgnD2_MINF(const TIsoEllipseRgnD2_MINF& e) : TIsoEllipseRgnD2(e), MinfArea(e) {}
    const char* ClassName() const override { return "TIsoEllipseRgnD2_MINF"; }

    std::unique_ptr<TSpatialObjE2> Clone() const override;
    void Draw(Canvas& canvas, const TWDTransform& t) const override;
    void GetObjInfo(TSpatialObjInfo& info, ByteStream* stream) const override;
    void SetStyle(const TObjStyle& style) override;
    void SetColor(TColor color) override;
};

}  // namespace kdv::carto
