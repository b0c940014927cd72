#pragma once
// The shapes as a map table stores them: each plain geometry class with the pens, brushes and
// fonts of its style block, the extra values of its extended data record and its own drawing.

#include <QSize>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "carto/core/Bezier.h"
#include "carto/core/Ellipse.h"
#include "carto/core/ObjInfo.h"
#include "carto/core/Point.h"
#include "carto/core/RegionSet.h"
#include "carto/core/ScalableSymbol.h"
#include "carto/core/TextLine.h"

namespace kdv::carto {

// A picture symbol of a table, as handed to the objects that draw it.
struct TCustomPnt {
    QString Name;
    int HotSpotX = 0;
    int HotSpotY = 0;
    CanvasBitmap Picture;  // empty for a deleted point
};

// An index outside the ids a table holds.
class ERangeError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

// Where symbol points and scalable symbols find their custom pictures: the owning table.
class CustomPointSource {
public:
    virtual ~CustomPointSource() = default;
    // Raises ERangeError "pntID out of range" for an id the table does not hold.
    virtual void GetCustomPoint(int pntID, TCustomPnt& point) const = 0;
};

inline constexpr const char* kPntIdOutOfRange = "pntID out of range";
// Symbol numbers from here on are custom pictures of the table.
inline constexpr int kFirstCustomSymbol = 100;

// Width and height of a Windows BMP file's picture; (0, 0) when the bytes hold none.
QSize BmpPictureSize(const QByteArray& bmp);

// Centroid and extents as the file gave them, or as computed once from the geometry.
struct CachedPlacement {
    bool Valid = false;
    TFloatRect Extents;
    TFloatPoint Centroid;
    std::uint64_t Revision = 0;  // of the geometry the values belong to
    void move(const TVectorD2& v);
};

// A shape whose extents and centroid are answered from a cache: the stored values until the
// geometry changes, or values computed once. A translation moves them with the geometry.
template <class Base>
class WithCachedPlacement : public Base {
public:
    using Base::Base;
    WithCachedPlacement() = default;
    explicit WithCachedPlacement(const Base& geometry) : Base(geometry) {}
    WithCachedPlacement(const WithCachedPlacement& s) : Base(s), m_cache(s.m_cache) {
        m_cache.Revision = revision();
    }

    void Changed() override {
        m_cache.Valid = false;
        Base::Changed();
    }
    void GetExtents(TIsoRectRgnD2& r) const override {
        const TFloatRect& e = placement().Extents;
        r.SetBounds(e.Left, e.Right, e.Bottom, e.Top);
    }
    void GetCentroid(TPointD2& p) const override {
        p.SetXY(placement().Centroid.X, placement().Centroid.Y);
    }
    void Translate(const TVectorD2& v) override {
        const CachedPlacement kept = m_cache;
        Base::Translate(v);
        if (kept.Valid) {
            m_cache = kept;
            m_cache.move(v);
            m_cache.Revision = revision();
        }
    }
    // The values stored with the object, kept until its geometry changes.
    void SetPlacement(const TFloatRect& extents, const TFloatPoint& centroid) {
        m_cache = {true, extents, centroid, revision()};
    }

protected:
    const CachedPlacement& placement() const {
        if (!m_cache.Valid || m_cache.Revision != revision()) {
            TIsoRectRgnD2 r;
            Base::GetExtents(r);
            TPointD2 c;
            Base::GetCentroid(c);
            m_cache = {true, r.AsFloatRect(), c.Pos(), revision()};
        }
        return m_cache;
    }

private:
    // Ring edits reach a region set without its Changed: their revision tells them.
    std::uint64_t revision() const {
        if constexpr (std::is_base_of_v<TSimplePolyRgnSetD2, Base>)
            return this->Outline().RingsRevision();
        else
            return 0;
    }
    mutable CachedPlacement m_cache;
};

// A map table's object: its clone and its file object of type 0 are exact copies of it (tools,
// texts, owning table); any other file type is refused.
template <class Self, class Base>
class CgfFileObject : public Base {
public:
    using Base::Base;
    CgfFileObject() = default;
    // From the plain geometry it is made of.
    template <class Geometry>
    requires std::is_base_of_v<Geometry, Base>
    explicit CgfFileObject(const Geometry& geometry) : Base(geometry) {}

    std::unique_ptr<TSpatialObjE2> Clone() const override {
        return std::make_unique<Self>(static_cast<const Self&>(*this));
    }
    std::unique_ptr<TSpatialObjE2> CreateFileObject(int kind) const override {
        checkFileObjectKind(kind, 0);
        return Clone();
    }
};

class TSimplePolyRgnSetD2_CGF
    : public CgfFileObject<TSimplePolyRgnSetD2_CGF, WithCachedPlacement<TSimplePolyRgnSetD2>> {
public:
    TSimplePolyRgnSetD2_CGF();
    explicit TSimplePolyRgnSetD2_CGF(const TSimplePolyRgnSetD2& geometry);
    TSimplePolyRgnSetD2_CGF(const TSimplePolyRgnSetD2_CGF& g) = default;
    const char* ClassName() const override { return "TSimplePolyRgnSetD2_CGF"; }

    CanvasPen Pen;
    CanvasBrush Brush;

    void Draw(Canvas& canvas, const TWDTransform& t) const override;
    void GetObjInfo(TSpatialObjInfo& info, ByteStream* stream) const override;
    void SetStyle(const TObjStyle& style) override;
    void SetColor(TColor color) override;

    static std::unique_ptr<TSimplePolyRgnSetD2_CGF> Read(const TSpatialObjInfo& info,
                                                         ByteStream& stream);
};

class TPolyLineSetD2_CGF
    : public CgfFileObject<TPolyLineSetD2_CGF, WithCachedPlacement<TPolyLineSetD2>> {
public:
    TPolyLineSetD2_CGF();
    explicit TPolyLineSetD2_CGF(const TPolyLineSetD2& geometry);
    TPolyLineSetD2_CGF(const TPolyLineSetD2_CGF& s) = default;
    const char* ClassName() const override { return "TPolyLineSetD2_CGF"; }

    CanvasPen Pen;
    // Drawn under the lines, wider by twice its width; width 0: none.
    CanvasPen OutlinePen{clBlack, 0, psSolid, pmCopy};

    void Draw(Canvas& canvas, const TWDTransform& t) const override;
    void GetObjInfo(TSpatialObjInfo& info, ByteStream* stream) const override;
    void SetStyle(const TObjStyle& style) override;
    void SetColor(TColor color) override;

    static std::unique_ptr<TPolyLineSetD2_CGF> Read(const TSpatialObjInfo& info,
                                                    ByteStream& stream);
};

class TTextlineD2_CGF : public CgfFileObject<TTextlineD2_CGF, WithCachedPlacement<TTextlineD2>> {
public:
    TTextlineD2_CGF();
    explicit TTextlineD2_CGF(const TTextlineD2& geometry);
    TTextlineD2_CGF(const TTextlineD2_CGF& l) = default;
    const char* ClassName() const override { return "TTextlineD2_CGF"; }

    TColor TextColor = clBlack;
    CanvasBrush Brush;
    std::uint8_t Effect = 0;  // EffectFlag bits
    // Points; above 0 the text keeps this size on screen instead of scaling with the map.
    std::int16_t FixedSize = 0;

    void Draw(Canvas& canvas, const TWDTransform& t) const override;
    void GetObjInfo(TSpatialObjInfo& info, ByteStream* stream) const override;
    void SetStyle(const TObjStyle& style) override;
    void SetColor(TColor color) override;

    static std::unique_ptr<TTextlineD2_CGF> Read(const TSpatialObjInfo& info, ByteStream& stream);
};

// A symbol at a fixed pixel size: built-in shapes 0 to 99, pictures of the table from 100.
class TPointD2_CGF : public CgfFileObject<TPointD2_CGF, TPointD2> {
public:
    TPointD2_CGF();
    explicit TPointD2_CGF(const TPointD2& geometry);
    TPointD2_CGF(const TPointD2_CGF& p) = default;
    const char* ClassName() const override { return "TPointD2_CGF"; }

    CanvasBrush Brush;
    std::int16_t SymbolNumber = 1;
    std::int16_t SymbolSize = 8;
    const CustomPointSource* Table = nullptr;

    void Draw(Canvas& canvas, const TWDTransform& t) const override;
    void GetObjInfo(TSpatialObjInfo& info, ByteStream* stream) const override;
    void SetStyle(const TObjStyle& style) override;
    void SetColor(TColor color) override;

    static std::unique_ptr<TPointD2_CGF> Read(const TSpatialObjInfo& info, ByteStream& stream);
};

// One character at a fixed point size, rotated, its anchor fractions on the point.
class TPointD2_CGF_Char : public CgfFileObject<TPointD2_CGF_Char, TPointD2> {
public:
    TPointD2_CGF_Char();
    TPointD2_CGF_Char(const TPointD2_CGF_Char& p) = default;
    const char* ClassName() const override { return "TPointD2_CGF_Char"; }

    char Char = 'X';  // one Windows-1252 byte
    float Angle = 0;  // degrees
    double AnchorX = 0.5;
    double AnchorY = 0.5;
    QString FontName = QStringLiteral("Arial");
    std::int16_t FontSize = 12;  // points
    std::uint8_t FontStyle = 0;
    TColor FontColor = clBlack;

    void Draw(Canvas& canvas, const TWDTransform& t) const override;
    void GetObjInfo(TSpatialObjInfo& info, ByteStream* stream) const override;
    void SetStyle(const TObjStyle& style) override;
    void SetColor(TColor color) override;

    static std::unique_ptr<TPointD2_CGF_Char> Read(const TSpatialObjInfo& info, ByteStream& stream);
};

// A text at a fixed point size anchored at the point.
class TPointD2_CGF_Label : public CgfFileObject<TPointD2_CGF_Label, TPointD2> {
public:
    TPointD2_CGF_Label();
    TPointD2_CGF_Label(const TPointD2_CGF_Label& p) = default;
    const char* ClassName() const override { return "TPointD2_CGF_Label"; }

    QString Text;
    float Angle = 0;
    QString FontName = QStringLiteral("Arial");
    std::int16_t FontSize = 12;  // points
    std::uint8_t FontStyle = 0;
    TColor FontColor = clBlack;
    std::uint8_t Effect = 0;
    CanvasBrush Brush;
    std::uint8_t HorzAlign = 0;  // 0 left, 1 centre, other right
    std::uint8_t VertAlign = 2;  // 0 top, 1 centred, 2 bottom

    void Draw(Canvas& canvas, const TWDTransform& t) const override;
    void GetObjInfo(TSpatialObjInfo& info, ByteStream* stream) const override;
    void SetStyle(const TObjStyle& style) override;
    void SetColor(TColor color) override;

    static std::unique_ptr<TPointD2_CGF_Label> Read(const TSpatialObjInfo& info,
                                                    ByteStream& stream);
};

class TIsoEllipseRgnD2_CGF : public CgfFileObject<TIsoEllipseRgnD2_CGF, TIsoEllipseRgnD2> {
public:
    TIsoEllipseRgnD2_CGF();
    explicit TIsoEllipseRgnD2_CGF(const TIsoEllipseRgnD2& geometry);
    TIsoEllipseRgnD2_CGF(const TIsoEllipseRgnD2_CGF& e) = default;
    const char* ClassName() const override { return "TIsoEllipseRgnD2_CGF"; }

    CanvasPen Pen;
    CanvasBrush Brush;

    void Draw(Canvas& canvas, const TWDTransform& t) const override;
    void GetObjInfo(TSpatialObjInfo& info, ByteStream* stream) const override;
    void SetStyle(const TObjStyle& style) override;
    void SetColor(TColor color) override;

    static std::unique_ptr<TIsoEllipseRgnD2_CGF> Read(const TSpatialObjInfo& info,
                                                      ByteStream& stream);
};

struct TPieSector {
    float Value = 0;
    TColor Color = clBlack;
    std::uint8_t BrushStyle = bsSolid;
    friend bool operator==(const TPieSector&, const TPieSector&) = default;
};

// An ellipse cut into sectors whose spans share 360 degrees by their values.
class TPieD2_CGF : public CgfFileObject<TPieD2_CGF, TIsoEllipseRgnD2> {
public:
    TPieD2_CGF();
    TPieD2_CGF(const TPieD2_CGF& p) = default;
    const char* ClassName() const override { return "TPieD2_CGF"; }

    CanvasPen Pen;
    CanvasBrush Brush;
    float StartAngle = 0;  // degrees, counter-clockwise from east
    // Non-zero: sectors drawn first to last; 0: last to first.
    std::uint8_t Direction = 1;
    std::vector<TPieSector> Sectors;

    void Draw(Canvas& canvas, const TWDTransform& t) const override;
    void GetObjInfo(TSpatialObjInfo& info, ByteStream* stream) const override;
    void SetStyle(const TObjStyle& style) override;
    void SetColor(TColor color) override;

    static std::unique_ptr<TPieD2_CGF> Read(const TSpatialObjInfo& info, ByteStream& stream);
};

class TPolyBezierCurveD2_CGF
    : public CgfFileObject<TPolyBezierCurveD2_CGF, WithCachedPlacement<TPolyBezierCurveD2>> {
public:
    TPolyBezierCurveD2_CGF();
    explicit TPolyBezierCurveD2_CGF(const TPolyBezierCurveD2& geometry);
    explicit TPolyBezierCurveD2_CGF(std::vector<TFloatPoint> points);
    TPolyBezierCurveD2_CGF(const TPolyBezierCurveD2_CGF& b) = default;
    const char* ClassName() const override { return "TPolyBezierCurveD2_CGF"; }

    CanvasPen Pen;

    void Draw(Canvas& canvas, const TWDTransform& t) const override;
    void GetObjInfo(TSpatialObjInfo& info, ByteStream* stream) const override;
    void SetStyle(const TObjStyle& style) override;
    void SetColor(TColor color) override;

    static std::unique_ptr<TPolyBezierCurveD2_CGF> Read(const TSpatialObjInfo& info,
                                                        ByteStream& stream);
};

// A symbol sized in map units: built-in shapes 0 to 99, pictures of the table from 100.
class TScalableSymbolD2_CGF : public CgfFileObject<TScalableSymbolD2_CGF, TScalableSymbolD2> {
public:
    TScalableSymbolD2_CGF();
    TScalableSymbolD2_CGF(const TScalableSymbolD2_CGF& s) = default;
    const char* ClassName() const override { return "TScalableSymbolD2_CGF"; }

    CanvasBrush Brush;
    std::int16_t SymbolNumber = 1;
    const CustomPointSource* Table = nullptr;

    void SetHeight(double value) override;
    double GetHeight() const override { return m_size; }

    void Draw(Canvas& canvas, const TWDTransform& t) const override;
    void GetObjInfo(TSpatialObjInfo& info, ByteStream* stream) const override;
    void SetStyle(const TObjStyle& style) override;
    void SetColor(TColor color) override;

    static std::unique_ptr<TScalableSymbolD2_CGF> Read(const TSpatialObjInfo& info,
                                                       ByteStream& stream);

private:
    double m_size = 1;  // map units
};

class TScalableCharD2_CGF : public CgfFileObject<TScalableCharD2_CGF, TScalableCharD2> {
public:
    TScalableCharD2_CGF();
    explicit TScalableCharD2_CGF(const TScalableCharD2& geometry);
    TScalableCharD2_CGF(const TScalableCharD2_CGF& c) = default;
    const char* ClassName() const override { return "TScalableCharD2_CGF"; }

    TColor Color = clBlack;

    void Draw(Canvas& canvas, const TWDTransform& t) const override;
    void GetObjInfo(TSpatialObjInfo& info, ByteStream* stream) const override;
    void SetStyle(const TObjStyle& style) override;
    void SetColor(TColor color) override;

    static std::unique_ptr<TScalableCharD2_CGF> Read(const TSpatialObjInfo& info,
                                                     ByteStream& stream);
};

// The factory of the map tables' objects; it has no objects of its own.
class TSpatialObjE2_CGF {
public:
    TSpatialObjE2_CGF() = delete;
    // Builds the object of a header and its extended data record (read from position 0).
    // Damaged records raise ceDataFormatError; unknown types and subtypes raise
    // "Invalid obj_info.ObjectType field" or "Invalid obj_info.SubType field".
    static std::unique_ptr<TSpatialObjE2> CreateFromObjInfo(const TSpatialObjInfo& info,
                                                            ByteStream& stream);
};

class InvalidObjInfoSubType : public std::runtime_error {
public:
    InvalidObjInfoSubType() : std::runtime_error("Invalid obj_info.SubType field") {}
};

}  // namespace kdv::carto
