/*
 * Converts the fixed binary layouts of a CGF map table to structs and back: the graphic file's
 * header, the entry in front of an object's data, and the CartoIndex header. Each pair of encode
 * and decode uses the same byte offsets, so a field moved in one must move in the other. The two
 * file headers encode over the raw bytes they were decoded from, which carries unknown bytes
 * through a rewrite; an object record covers its whole range itself. Each decode checks the length
 * before it reads a field.
 */
#include "carto/core/CgfFormat.h"

#include <cmath>
#include <cstring>

#include "carto/core/ByteStream.h"
#include "carto/core/Cp1252.h"
#include "carto/core/Errors.h"

namespace kdv::carto {

QString cgf::internalErrorsWarning(const QString& fileName) {
    return QStringLiteral("Warning : ") + fileName + QStringLiteral(" has internal errors !");
}

namespace {
constexpr int kPasswordOffset = 51;
}

CgfHeader CgfHeader::fresh(std::uint16_t tableId, const QString& password) {
    CgfHeader h;
    // sizeof counts the terminating zero, so the zero is stored and signatureValid compares it
    // too; a longer text with the same beginning does not match.
    std::memcpy(h.m_raw.data(), cgf::kSignature, sizeof cgf::kSignature);
    h.TableId = tableId;
    h.setPassword(password);
    return h;
}

bool CgfHeader::signatureValid() const {
    return std::memcmp(m_raw.constData(), cgf::kSignature, sizeof cgf::kSignature) == 0;
}

QString CgfHeader::password() const {
    const qsizetype end = m_password.indexOf('\0');
    return fromCp1252(end < 0 ? m_password : m_password.left(end));
}

void CgfHeader::setPassword(const QString& password) {
    // The buffer is one byte longer than the longest password, so the padding leaves a closing
    // zero where password() stops: abc becomes three letters and eight zeros.
    m_password = toCp1252(password.left(cgf::kMaxPasswordLength));
    m_password.resize(cgf::kPasswordBufferSize, '\0');
}

QByteArray CgfHeader::encode() const {
    QByteArray b = m_raw;
    le::putI16(b, 31, Version);
    le::putI32(b, 33, IndexStamp);
    le::putU16(b, 37, TableId);
    le::putI32(b, 39, LastObjectId);
    le::putI32(b, 43, LastRecordOffset);
    le::putI32(b, 47, ObjectCount);
    // Stored as the complement of every byte of the buffer.
    for (int i = 0; i < cgf::kPasswordBufferSize; ++i)
        le::putU8(b, kPasswordOffset + i, std::uint8_t(~std::uint8_t(m_password[i])));
    le::putRect(b, 62, Extents);
    le::putI32(b, 94, FirstCustomPointOffset);
    le::putI32(b, 106, LastCustomPointId);
    le::putI32(b, 110, FirstRecordOffset);
    return b;
}

CgfHeader CgfHeader::decode(const QByteArray& bytes) {
    // The reads below use fixed offsets up to byte 113, so a short buffer has to be refused first.
    if (bytes.size() < cgf::kHeaderSize)
        throw ceDataFormatError(kStreamReadError);
    CgfHeader h;
    h.m_raw = bytes.left(cgf::kHeaderSize);
    h.Version = le::getI16(bytes, 31);
    h.IndexStamp = le::getI32(bytes, 33);
    h.TableId = le::getU16(bytes, 37);
    h.LastObjectId = le::getI32(bytes, 39);
    h.LastRecordOffset = le::getI32(bytes, 43);
    h.ObjectCount = le::getI32(bytes, 47);
    // Undoes the complement made by encode: a stored 9E gives 61, the letter a, and a stored FF
    // gives a padding zero.
    for (int i = 0; i < cgf::kPasswordBufferSize; ++i)
        h.m_password[i] = char(~std::uint8_t(bytes[kPasswordOffset + i]));
    h.Extents = le::getRect(bytes, 62);
    h.FirstCustomPointOffset = le::getI32(bytes, 94);
    h.LastCustomPointId = le::getI32(bytes, 106);
    h.FirstRecordOffset = le::getI32(bytes, 110);
    return h;
}

TSpatialObjInfo CgfRecord::info() const {
    TSpatialObjInfo i;
    i.ObjectType = ObjectType;
    i.SubType = SubType;
    i.Deleted = Deleted;
    i.Centroid = Centroid;
    i.Extents = Extents;
    i.Style = Style;
    return i;
}

// The object id, next record offset, data size and data offset stay as they were, so an existing
// record can take a new look without losing its place in the file.
void CgfRecord::setInfo(const TSpatialObjInfo& info) {
    ObjectType = info.ObjectType;
    SubType = info.SubType;
    Centroid = info.Centroid;
    Extents = info.Extents;
    Style = info.Style;
}

bool CgfRecord::finite() const {
    return std::isfinite(Centroid.X) && std::isfinite(Centroid.Y) && isFiniteRect(Extents);
}

// Fills all 81 bytes from off on without a gap. encodeEntry depends on this, since it hands over
// an uninitialized buffer.
void CgfRecord::encode(QByteArray& b, qsizetype off) const {
    le::putI32(b, off, ObjectId);
    le::putU8(b, off + 4, ObjectType);
    le::putI16(b, off + 5, SubType);
    le::putI32(b, off + 7, NextRecordOffset);
    le::putRect(b, off + 11, Extents);
    le::putU8(b, off + 43, Deleted);
    le::putI32(b, off + 44, DataSize);
    le::putI32(b, off + 48, DataOffset);
    const qsizetype a = off + cgf::kObjectRecordSize;
    le::putF64(b, a, Centroid.X);
    le::putF64(b, a + 8, Centroid.Y);
    le::putU32(b, a + 16, std::uint32_t(Style.PenColor));
    le::putU16(b, a + 20, Style.PenWidth);
    le::putU8(b, a + 22, Style.PenStyle);
    le::putU8(b, a + 23, Style.PenMode);
    le::putU32(b, a + 24, std::uint32_t(Style.BrushColor));
    le::putU8(b, a + 28, Style.BrushStyle);
}

CgfRecord CgfRecord::decode(const QByteArray& b, qsizetype off) {
    // The whole fixed part has to fit: at offset 0 the buffer needs at least 81 bytes. Whether the
    // numbers are finite is left to finite().
    if (off < 0 || off + cgf::kEntryHeaderSize > b.size())
        throw ceDataFormatError(kStreamReadError);
    CgfRecord r;
    r.ObjectId = le::getI32(b, off);
    r.ObjectType = le::getU8(b, off + 4);
    r.SubType = le::getI16(b, off + 5);
    r.NextRecordOffset = le::getI32(b, off + 7);
    r.Extents = le::getRect(b, off + 11);
    r.Deleted = le::getU8(b, off + 43);
    r.DataSize = le::getI32(b, off + 44);
    r.DataOffset = le::getI32(b, off + 48);
    const qsizetype a = off + cgf::kObjectRecordSize;
    r.Centroid = {le::getF64(b, a), le::getF64(b, a + 8)};
    r.Style.PenColor = TColor(le::getU32(b, a + 16));
    // The in-memory style keeps one byte of the width.
    r.Style.PenWidth = le::getU8(b, a + 20);
    r.Style.PenStyle = le::getU8(b, a + 22);
    r.Style.PenMode = le::getU8(b, a + 23);
    r.Style.BrushColor = TColor(le::getU32(b, a + 24));
    r.Style.BrushStyle = le::getU8(b, a + 28);
    return r;
}

// DataSize and DataOffset are written as the record holds them, not worked out from data, so they
// have to be set beforehand.
QByteArray encodeEntry(const CgfRecord& record, QByteArrayView data) {
    QByteArray b(cgf::kEntryHeaderSize + data.size(), Qt::Uninitialized);
    record.encode(b, 0);
    // An empty view may hold a null pointer, which memcpy must not be given even for zero bytes.
    if (!data.isEmpty())
        std::memcpy(b.data() + cgf::kEntryHeaderSize, data.data(), std::size_t(data.size()));
    return b;
}

QByteArray CartoIndexHeader::encode() const {
    QByteArray b = m_raw;
    le::putU16(b, 30, TableId);
    le::putI32(b, 32, IndexStamp);
    le::putRect(b, 36, Extents);
    le::putU16(b, 68, Columns);
    le::putU16(b, 70, Rows);
    return b;
}

CartoIndexHeader CartoIndexHeader::decode(const QByteArray& bytes) {
    if (bytes.size() < cgf::kIndexHeaderSize)
        throw ceDataFormatError(kStreamReadError);
    CartoIndexHeader h;
    h.m_raw = bytes.left(cgf::kIndexHeaderSize);
    h.TableId = le::getU16(bytes, 30);
    h.IndexStamp = le::getI32(bytes, 32);
    h.Extents = le::getRect(bytes, 36);
    h.Columns = le::getU16(bytes, 68);
    h.Rows = le::getU16(bytes, 70);
    return h;
}

bool isFiniteRect(const TFloatRect& r) {
    return std::isfinite(r.Left) && std::isfinite(r.Top) && std::isfinite(r.Right) &&
           std::isfinite(r.Bottom);
}

// The test is exact, without a tolerance; negative zero counts as zero and NaN does not.
bool isZeroRect(const TFloatRect& r) {
    return r.Left == 0 && r.Top == 0 && r.Right == 0 && r.Bottom == 0;
}

}  // namespace kdv::carto
