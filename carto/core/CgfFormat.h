#pragma once
// Byte layouts of the CGF map-table files: the graphic file's header, its object entries and
// custom point records, and the CartoIndex header.

#include <QByteArray>
#include <QString>
#include <cstdint>

#include "carto/core/ObjInfo.h"

namespace kdv::carto {

namespace cgf {
inline constexpr int kHeaderSize = 603;
inline constexpr int kObjectRecordSize = 52;
inline constexpr int kAppearanceSize = 29;
// Object record and appearance record; a fresh entry's extended data follows at once.
inline constexpr int kEntryHeaderSize = kObjectRecordSize + kAppearanceSize;
inline constexpr int kCustomPointFixedSize = 18;
inline constexpr int kIndexHeaderSize = 72;
inline constexpr int kCellSize = 8;
inline constexpr int kNodeSize = 10;
inline constexpr std::int16_t kVersion = 110;
inline constexpr int kPasswordBufferSize = 11;
inline constexpr int kMaxPasswordLength = 10;
inline constexpr std::uint8_t kLastObjectType = otScalableSymbol;
// Custom point ids are signed 16-bit values from 100 on.
inline constexpr int kFirstCustomPointId = 100;
inline constexpr int kLastCustomPointId = 32767;
// Signature with its terminating zero; later bytes of the field are not read.
inline constexpr char kSignature[] = "Vevedazurirudi Graphic Table";
inline constexpr int kSignatureSize = 31;

inline constexpr const char* kNotValidCgf = "is not a valid CGF file";
inline constexpr const char* kOutdatedVersion = "Outdated CGF file version";
inline constexpr const char* kInvalidPassword = "Unable to open graphic table, invalid password";
inline constexpr const char* kIndexFileError = " : Error in index file !!";
inline constexpr const char* kInternalError = "Internal error";
inline constexpr const char* kDamagedRecord = "Damaged record in graphic file";
inline constexpr const char* kDamagedIndex = "Damaged CartoIndex file";

QString internalErrorsWarning(const QString& fileName);
}  // namespace cgf

// The graphic file's header. Bytes this program does not interpret (the signature's tail, the
// reserved fields) are kept from the file and written back unchanged.
struct CgfHeader {
    std::int16_t Version = cgf::kVersion;
    std::int32_t IndexStamp = 1;
    std::uint16_t TableId = 0;
    std::int32_t LastObjectId = 0;
    std::int32_t LastRecordOffset = 0;
    std::int32_t ObjectCount = 0;
    TFloatRect Extents;
    std::int32_t FirstCustomPointOffset = 0;
    std::int32_t LastCustomPointId = 0;
    std::int32_t FirstRecordOffset = 0;

    // A fresh table's header: signature, version 110, stamp 1, zero counts and extents.
    static CgfHeader fresh(std::uint16_t tableId, const QString& password);
    bool signatureValid() const;
    // The clear password: the buffer up to its first zero.
    QString password() const;
    // Keeps the first 10 characters.
    void setPassword(const QString& password);

    QByteArray encode() const;
    // Needs kHeaderSize bytes (ceDataFormatError otherwise).
    static CgfHeader decode(const QByteArray& bytes);

private:
    QByteArray m_raw = QByteArray(cgf::kHeaderSize, '\0');
    QByteArray m_password = QByteArray(cgf::kPasswordBufferSize, '\0');
};

// An object entry's fixed part: the 52-byte object record and the 29-byte appearance record.
struct CgfRecord {
    std::int32_t ObjectId = 0;
    std::uint8_t ObjectType = 0;
    std::int16_t SubType = 0;
    std::int32_t NextRecordOffset = 0;
    TFloatRect Extents;
    std::uint8_t Deleted = 0;
    std::int32_t DataSize = 0;
    std::int32_t DataOffset = 0;
    TFloatPoint Centroid;
    TObjStyle Style;
    friend bool operator==(const CgfRecord&, const CgfRecord&) = default;

    // The 64-byte object header it maps to.
    TSpatialObjInfo info() const;
    // Type, subtype, centroid, extents and style from a header (never the deleted flag).
    void setInfo(const TSpatialObjInfo& info);
    // Centroid and extents are finite numbers.
    bool finite() const;

    void encode(QByteArray& b, qsizetype off) const;
    static CgfRecord decode(const QByteArray& b, qsizetype off = 0);
};

// An object entry as appended: the fixed part, then the extended data record.
QByteArray encodeEntry(const CgfRecord& record, QByteArrayView data);

// A picture symbol stored in the table by another tool (this program never writes one).
struct CgfCustomPoint {
    std::int16_t PointId = 0;
    std::int32_t NextOffset = 0;
    bool Deleted = false;
    std::uint8_t HotSpotX = 0;
    std::uint8_t HotSpotY = 0;
    TColor TransparentColor = 0;
    bool Transparent = false;
    std::uint8_t TransparentMode = 0;
    QString Name;
    // The complete Windows BMP file, as stored.
    QByteArray Bmp;
};

// The CartoIndex header; bytes 0 to 29 are not interpreted and kept.
struct CartoIndexHeader {
    std::uint16_t TableId = 0;
    std::int32_t IndexStamp = 0;
    TFloatRect Extents;
    std::uint16_t Columns = 0;
    std::uint16_t Rows = 0;

    qint64 cellTableEnd() const {
        return cgf::kIndexHeaderSize + qint64(cgf::kCellSize) * Columns * Rows;
    }
    QByteArray encode() const;
    static CartoIndexHeader decode(const QByteArray& bytes);

private:
    QByteArray m_raw = QByteArray(cgf::kIndexHeaderSize, '\0');
};

bool isFiniteRect(const TFloatRect& r);
bool isZeroRect(const TFloatRect& r);

}  // namespace kdv::carto
