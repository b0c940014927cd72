/*
 * Converts styles, object headers, text records and the default style pack to and from packed byte
 * records. Each encode and its matching decode spell out the same offsets, so a change to one must
 * be made in the other and in the Size constants. Larger records embed smaller ones by passing an
 * offset: a header carries a style in its last 12 bytes, and the default pack ends with a whole
 * text record. DefaultStyles supplies the starting values.
 */
#include "carto/core/ObjInfo.h"

#include "carto/core/ByteStream.h"
#include "carto/core/Cp1252.h"

namespace kdv::carto {

namespace {

// NUL-terminated text in a fixed field; later bytes are zero.
void putFixedText(QByteArray& b, qsizetype off, qsizetype field, const QString& text) {
    // One byte is held back for the NUL, so a field of 33 keeps at most 32 encoded bytes and drops
    // the rest.
    const QByteArray bytes = toCp1252(text).left(field - 1);
    for (qsizetype i = 0; i < field; ++i)
        le::putU8(b, off + i, i < bytes.size() ? bytes[i] : 0);
}

QString getFixedText(const QByteArray& b, qsizetype off, qsizetype field) {
    // QByteArray::mid would quietly return fewer bytes for a field that runs past the end, so its
    // last byte is read first.
    if (off + field > b.size())
        le::getU8(b, off + field - 1);  // raises the read error
    const QByteArray bytes = b.mid(off, field);
    // A field without a NUL is taken as text over its full length.
    const qsizetype end = bytes.indexOf('\0');
    return fromCp1252(end < 0 ? bytes : bytes.left(end));
}

}  // namespace

// Fields are written one at a time because the record has no padding: the brush colour starts at
// offset 7, where a struct in memory would normally be aligned.
void TObjStyle::encode(QByteArray& b, qsizetype off) const {
    le::putU32(b, off, std::uint32_t(PenColor));
    le::putU8(b, off + 4, PenMode);
    le::putU8(b, off + 5, PenWidth);
    le::putU8(b, off + 6, PenStyle);
    le::putU32(b, off + 7, std::uint32_t(BrushColor));
    le::putU8(b, off + 11, BrushStyle);
}

TObjStyle TObjStyle::decode(const QByteArray& b, qsizetype off) {
    TObjStyle s;
    s.PenColor = TColor(le::getU32(b, off));
    s.PenMode = le::getU8(b, off + 4);
    s.PenWidth = le::getU8(b, off + 5);
    s.PenStyle = le::getU8(b, off + 6);
    s.BrushColor = TColor(le::getU32(b, off + 7));
    s.BrushStyle = le::getU8(b, off + 11);
    return s;
}

QByteArray TSpatialObjInfo::encode() const {
    // The pieces fill the record exactly: 4 bytes of codes, 16 of centroid, 32 of extents and 12
    // of style make 64.
    QByteArray b(Size, '\0');
    le::putU8(b, 0, ObjectType);
    le::putI16(b, 1, SubType);
    le::putU8(b, 3, Deleted);
    le::putF64(b, 4, Centroid.X);
    le::putF64(b, 12, Centroid.Y);
    le::putRect(b, 20, Extents);
    Style.encode(b, 52);
    return b;
}

TSpatialObjInfo TSpatialObjInfo::decode(const QByteArray& b, qsizetype off) {
    TSpatialObjInfo i;
    i.ObjectType = le::getU8(b, off);
    i.SubType = le::getI16(b, off + 1);
    i.Deleted = le::getU8(b, off + 3);
    i.Centroid = {le::getF64(b, off + 4), le::getF64(b, off + 12)};
    i.Extents = le::getRect(b, off + 20);
    i.Style = TObjStyle::decode(b, off + 52);
    return i;
}

// The caller supplies a buffer reaching at least Size bytes past off. The text takes 255 bytes,
// four doubles end at 287, the angle at 291 and the font name at 324, which is FixedSizeOffset.
void TTextRec::encode(QByteArray& b, qsizetype off) const {
    putFixedText(b, off, 255, Text);
    le::putF64(b, off + 255, X);
    le::putF64(b, off + 263, Y);
    le::putF64(b, off + 271, Width);
    le::putF64(b, off + 279, Height);
    le::putF32(b, off + 287, Angle);
    putFixedText(b, off + 291, 33, FontName);
    le::putI16(b, off + FixedSizeOffset, FixedSize);
    le::putU8(b, off + 326, FontStyle);
}

QByteArray TTextRec::encode() const {
    QByteArray b(Size, '\0');
    encode(b, 0);
    return b;
}

TTextRec TTextRec::decode(const QByteArray& b, qsizetype off) {
    TTextRec t;
    t.Text = getFixedText(b, off, 255);
    t.X = le::getF64(b, off + 255);
    t.Y = le::getF64(b, off + 263);
    t.Width = le::getF64(b, off + 271);
    t.Height = le::getF64(b, off + 279);
    t.Angle = le::getF32(b, off + 287);
    t.FontName = getFixedText(b, off + 291, 33);
    t.FixedSize = le::getI16(b, off + FixedSizeOffset);
    t.FontStyle = le::getU8(b, off + 326);
    return t;
}

QByteArray TDefaultStyles::encode() const {
    QByteArray b(Size, '\0');
    PointStyle.encode(b, 0);
    le::putI16(b, 12, PointShape);
    le::putI16(b, 14, PointSize);
    LineStyle.encode(b, 16);
    AreaStyle.encode(b, 28);
    LabelStyle.encode(b, 40);
    // The text record starts at 52 and is 327 bytes long, which gives the pack its size of 379.
    LabelText.encode(b, 52);
    return b;
}

TDefaultStyles TDefaultStyles::decode(const QByteArray& b, qsizetype off) {
    TDefaultStyles d;
    d.PointStyle = TObjStyle::decode(b, off);
    d.PointShape = le::getI16(b, off + 12);
    d.PointSize = le::getI16(b, off + 14);
    d.LineStyle = TObjStyle::decode(b, off + 16);
    d.AreaStyle = TObjStyle::decode(b, off + 28);
    d.LabelStyle = TObjStyle::decode(b, off + 40);
    d.LabelText = TTextRec::decode(b, off + 52);
    return d;
}

const TDefaultStyles& DefaultStyles() {
    // Built on the first call and shared by later ones; C++ makes this initialisation safe when
    // threads race for it.
    static const TDefaultStyles styles = [] {
        const auto style = [](TColor brush, TBrushStyle brushStyle) {
            return TObjStyle{clBlack, pmCopy, 1, psSolid, brush, brushStyle};
        };
        TDefaultStyles d;
        d.PointStyle = style(0x0000FFFF, bsSolid);
        d.LineStyle = style(0x00FF0000, bsClear);
        d.AreaStyle = style(0x00FF8000, bsSolid);
        d.LabelStyle = style(0x00FFFFFF, bsClear);
        // Members not set here keep their declared defaults, so FixedSize stays 0 and the label
        // scales with the map.
        d.LabelText.Text = QStringLiteral("Some Text");
        d.LabelText.Height = 1.0;
        d.LabelText.FontName = QStringLiteral("Arial");
        return d;
    }();
    return styles;
}

}  // namespace kdv::carto
