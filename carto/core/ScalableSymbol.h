#pragma once
// Map signs sized in map units: a rotated box anchored at a position through a hot spot, and
// the sign drawn as one font character.

#include "carto/core/IsoRect.h"
#include "carto/core/RotatedBox.h"

namespace kdv::carto {

class TCircleRgnD2;
class TSimplePolyRgnSetD2;
class TSimplePolygonD2;

// HotSpot.X: fraction of the width from the box's left edge to the anchor; HotSpot.Y: fraction
// of the height from its top edge down to the anchor; (0.5, 0.5) centres the box.
class TScalableSymbolD2 : public TSpatialObjE2 {
public:
    TScalableSymbolD2();
    TScalableSymbolD2(const TScalableSymbolD2& s);
    const char* ClassName() const override { return "TScalableSymbolD2"; }

    TPointD2& Position() { return m_position; }
    const TPointD2& Position() const { return m_position; }
    TPointD2& HotSpot() { return m_hotSpot; }
    const TPointD2& HotSpot() const { return m_hotSpot; }

    virtual void SetWidth(double value);
    virtual double GetWidth() const { return GetHeight(); }
    virtual void SetHeight(double value);
    virtual double GetHeight() const;
    virtual void SetAngle(double degrees);
    virtual double GetAngle() const { return 0; }
    virtual const TPointD2& GetPosition() const { return m_position; }
    virtual const TPointD2& GetHotSpot() const { return m_hotSpot; }

    RotatedBox Box() const;
    void BuildBox(TSimplePolygonD2& ring) const;
    void BoxOrigin(TPointD2& p) const;
    TPointLocation Locate(const TFloatPoint& p) const;
    TPointLocation Locate(const TPointD2& p) const { return Locate(p.Pos()); }
    bool IntersectsRect(const TIsoRectRgnD2& r) const;
    bool IntersectsCircle(const TCircleRgnD2& c) const;
    bool IntersectsRegionSet(const TSimplePolyRgnSetD2& g) const;

    void GetExtents(TIsoRectRgnD2& r) const override;
    void GetCentroid(TPointD2& p) const override;
    void Translate(const TVectorD2& v) override { m_position.Add(v); }
    double SqrDistanceTo(const TPointD2& p) const override;
    // The stream is left alone: the file twins write their own data.
    void GetObjInfo(TSpatialObjInfo& info, ByteStream* stream) const override;
    void SaveVertices(ByteStream& stream) const override;
    void LoadVertices(ByteStream& stream) override;

private:
    TFloatPoint boxOrigin(double w, double h, double angle) const;
    TPointD2 m_position;
    TPointD2 m_hotSpot{0.5, 0.5};
};

// The sign as one character; its width follows from its height and the glyph's proportions.
class TScalableCharD2 : public TScalableSymbolD2 {
public:
    TScalableCharD2();
    TScalableCharD2(const TScalableCharD2& c);
    const char* ClassName() const override { return "TScalableCharD2"; }

    // One Windows-1252 byte.
    char Char() const { return m_char; }
    const QString& FontName() const { return m_fontName; }
    std::uint8_t FontStyle() const { return m_fontStyle; }
    void SetChar(char c);
    void SetFontName(const QString& name);
    void SetFontStyle(std::uint8_t style);
    // The measurer of this character; null: the shared one.
    void SetMeasurer(const TextMeasurer* measurer) { m_measurer = measurer; }
    // Width-to-height ratio of the glyph.
    double CharAspect() const;

    // MathError when the glyph has no width.
    void SetWidth(double value) override;
    double GetWidth() const override;
    void SetHeight(double value) override;
    double GetHeight() const override { return m_height; }
    void SetAngle(double degrees) override;
    double GetAngle() const override { return m_angle; }

    void Draw(Canvas& canvas, const TWDTransform& t) const override;
    std::unique_ptr<TSpatialObjE2> CreateFileObject(int kind) const override;

private:
    QString charText() const;
    float m_height = 0;
    char m_char = 'X';
    float m_angle = 0;
    std::uint8_t m_fontStyle = 0;
    QString m_fontName = QStringLiteral("Arial");
    const TextMeasurer* m_measurer = nullptr;
};

}  // namespace kdv::carto
