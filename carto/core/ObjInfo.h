#pragma once
// Packed exchange records: the style block, the 64-byte object header (obj_info), the text
// record and the default style pack, with their byte codecs.

#include <QByteArray>
#include <QString>
#include <cstdint>

#include "carto/core/Canvas.h"
#include "carto/core/FloatGeom.h"

namespace kdv::carto {

struct TObjStyle {
    TColor PenColor = clBlack;
    std::uint8_t PenMode = pmCopy;
    std::uint8_t PenWidth = 1;
    std::uint8_t PenStyle = psSolid;
    TColor BrushColor = clWhite;
    std::uint8_t BrushStyle = bsSolid;
    friend bool operator==(const TObjStyle&, const TObjStyle&) = default;

    static constexpr int Size = 12;
    void encode(QByteArray& b, qsizetype off) const;
    static TObjStyle decode(const QByteArray& b, qsizetype off);
};

// Object types of the header.
enum TObjectType : std::uint8_t {
    otRegionSet = 0,
    otPolyLineSet = 1,
    otText = 2,
    otPoint = 3,
    otEllipse = 4,
    otPolyBezier = 5,
    otScalableSymbol = 6
};

struct TSpatialObjInfo {
    std::uint8_t ObjectType = 0;
    std::int16_t SubType = 0;
    std::uint8_t Deleted = 0;
    TFloatPoint Centroid;
    TFloatRect Extents;
    TObjStyle Style;
    friend bool operator==(const TSpatialObjInfo&, const TSpatialObjInfo&) = default;

    static constexpr int Size = 64;
    QByteArray encode() const;
    static TSpatialObjInfo decode(const QByteArray& b, qsizetype off = 0);
};

struct TTextRec {
    QString Text;  // at most 254 characters
    double X = 0;
    double Y = 0;
    double Width = 0;
    double Height = 0;
    float Angle = 0;
    QString FontName;            // at most 32 characters
    std::int16_t FixedSize = 0;  // 0: scales with the map; > 0: points
    std::uint8_t FontStyle = 0;
    friend bool operator==(const TTextRec&, const TTextRec&) = default;

    static constexpr int Size = 327;
    static constexpr int FixedSizeOffset = 324;
    void encode(QByteArray& b, qsizetype off) const;
    QByteArray encode() const;
    static TTextRec decode(const QByteArray& b, qsizetype off = 0);
};

// The styles new file objects start from.
struct TDefaultStyles {
    TObjStyle PointStyle;
    std::int16_t PointShape = 1;
    std::int16_t PointSize = 8;
    TObjStyle LineStyle;
    TObjStyle AreaStyle;
    TObjStyle LabelStyle;
    TTextRec LabelText;
    friend bool operator==(const TDefaultStyles&, const TDefaultStyles&) = default;

    static constexpr int Size = 379;
    QByteArray encode() const;
    static TDefaultStyles decode(const QByteArray& b, qsizetype off = 0);
};

// The pack as filled when the engine starts.
const TDefaultStyles& DefaultStyles();

}  // namespace kdv::carto
