#pragma once
// TTextlineD2: a map label of one line whose size and position are in map units, so that it
// scales and rotates with the map.

#include "carto/core/IsoRect.h"
#include "carto/core/RotatedBox.h"

namespace kdv::carto {

class TCircleRgnD2;
class TSimplePolyRgnSetD2;
class TSimplePolygonD2;
struct TTextRec;

class TTextlineD2 : public TSpatialObjE2 {
public:
    TTextlineD2();
    TTextlineD2(const TTextlineD2& l);
    const char* ClassName() const override { return "TTextlineD2"; }

    const QString& Text() const { return m_text; }
    // Position is the lower-left corner of the text box.
    TPointD2& Position() { return m_position; }
    const TPointD2& Position() const { return m_position; }
    double Height() const { return m_height; }
    double Width() const { return m_width; }
    double Angle() const { return m_angle; }
    const QString& FontName() const { return m_fontName; }
    std::uint8_t FontStyle() const { return m_fontStyle; }
    // The measurer of this line; null: the shared one.
    void SetMeasurer(const TextMeasurer* measurer) { m_measurer = measurer; }

    // Width of the text for a height of 1.
    double TextAspect() const;
    void SetHeight(double h);
    void SetText(const QString& text);
    void SetFontName(const QString& name);
    void SetFontStyle(std::uint8_t style);
    void SetAngle(double degrees);
    // Copies the stored values as they are (the width is not measured again).
    void LoadFromRec(const TTextRec& r);
    TTextRec ToRec() const;

    RotatedBox Box() const;
    void BuildBox(TSimplePolygonD2& ring) const;
    TPointLocation Locate(const TFloatPoint& p) const;
    TPointLocation Locate(const TPointD2& p) const { return Locate(p.Pos()); }
    bool IntersectsRect(const TIsoRectRgnD2& r) const;
    bool IntersectsCircle(const TCircleRgnD2& c) const;
    bool IntersectsRegionSet(const TSimplePolyRgnSetD2& g) const;

    std::unique_ptr<TSpatialObjE2> Clone() const override;
    void GetExtents(TIsoRectRgnD2& r) const override;
    void GetCentroid(TPointD2& p) const override;
    void Translate(const TVectorD2& v) override { m_position.Add(v); }
    void Draw(Canvas& canvas, const TWDTransform& t) const override;
    std::unique_ptr<TSpatialObjE2> CreateFileObject(int kind) const override;
    double SqrDistanceTo(const TPointD2& p) const override;
    void GetObjInfo(TSpatialObjInfo& info, ByteStream* stream) const override;
    void SaveVertices(ByteStream& stream) const override;
    void LoadVertices(ByteStream& stream) override;

    static std::unique_ptr<TTextlineD2> CreateFromObjInfo(const TSpatialObjInfo& info,
                                                          ByteStream& stream);

private:
    void measure();
    QString m_text;
    TPointD2 m_position;
    double m_height = 0;
    double m_width = 0;
    double m_angle = 0;
    QString m_fontName = QStringLiteral("Arial");
    std::uint8_t m_fontStyle = 0;
    const TextMeasurer* m_measurer = nullptr;
};

// Draws one text with its lower-left corner at the device image of origin, rotated by the
// angle, at a character height given in map units.
void DrawMapText(Canvas& canvas, const TWDTransform& t, const QString& text,
                 const QString& fontName, std::uint8_t style, double height, double angle,
                 const TFloatPoint& origin);

}  // namespace kdv::carto
