/*
 * Encodes and decodes little-endian numbers in a QByteArray, either at a caller's offset through
 * the le functions or at a cursor through ByteStream. The number functions of le go through putRaw
 * and getRaw, which move one byte at a time by shifting, so the result does not depend on the
 * host's byte order. Puts grow the array where needed, while reads past the end raise
 * ceDataFormatError. ByteStream hands its buffer and m_pos to these functions and moves the cursor
 * after they return.
 */
#include "carto/core/ByteStream.h"

#include <bit>
#include <cstring>

#include "carto/core/Errors.h"

namespace kdv::carto {

namespace le {
namespace {

void check(const QByteArray& b, qsizetype off, qsizetype n) {
    if (off < 0 || off + n > b.size())
        throw ceDataFormatError(kStreamReadError);
}

// Grows with zeros and never shrinks: a field put beyond the end leaves a zero-filled gap before
// it, and one put inside keeps the bytes behind it.
void ensure(QByteArray& b, qsizetype off, qsizetype n) {
    if (b.size() < off + n)
        b.resize(off + n, '\0');
}

template <typename U>
void putRaw(QByteArray& b, qsizetype off, U v) {
    ensure(b, off, sizeof(U));
    // Lowest byte first: the 16-bit value 0x1234 goes out as 0x34, then 0x12.
    for (std::size_t i = 0; i < sizeof(U); ++i)
        b[off + i] = char((v >> (8 * i)) & 0xFF);
}

template <typename U>
U getRaw(const QByteArray& b, qsizetype off) {
    check(b, off, sizeof(U));
    U v = 0;
    // Each byte passes through uint8_t, because a signed char of 0x80 or more would be
    // sign-extended and set the higher bits of v.
    for (std::size_t i = 0; i < sizeof(U); ++i)
        v |= U(std::uint8_t(b[off + i])) << (8 * i);
    return v;
}

}  // namespace

void putU8(QByteArray& b, qsizetype off, std::uint8_t v) {
    putRaw<std::uint8_t>(b, off, v);
}
void putI16(QByteArray& b, qsizetype off, std::int16_t v) {
    // The conversion to unsigned wraps modulo 65536: -2 is stored as FE FF, and getI16 turns it
    // back into -2.
    putRaw<std::uint16_t>(b, off, v);
}
void putU16(QByteArray& b, qsizetype off, std::uint16_t v) {
    putRaw<std::uint16_t>(b, off, v);
}
void putI32(QByteArray& b, qsizetype off, std::int32_t v) {
    putRaw<std::uint32_t>(b, off, v);
}
void putU32(QByteArray& b, qsizetype off, std::uint32_t v) {
    putRaw<std::uint32_t>(b, off, v);
}
void putF32(QByteArray& b, qsizetype off, float v) {
    putRaw<std::uint32_t>(b, off, std::bit_cast<std::uint32_t>(v));
}
void putF64(QByteArray& b, qsizetype off, double v) {
    putRaw<std::uint64_t>(b, off, std::bit_cast<std::uint64_t>(v));
}

std::uint8_t getU8(const QByteArray& b, qsizetype off) {
    return getRaw<std::uint8_t>(b, off);
}
std::int16_t getI16(const QByteArray& b, qsizetype off) {
    return std::int16_t(getRaw<std::uint16_t>(b, off));
}
std::uint16_t getU16(const QByteArray& b, qsizetype off) {
    return getRaw<std::uint16_t>(b, off);
}
std::int32_t getI32(const QByteArray& b, qsizetype off) {
    return std::int32_t(getRaw<std::uint32_t>(b, off));
}
std::uint32_t getU32(const QByteArray& b, qsizetype off) {
    return getRaw<std::uint32_t>(b, off);
}
float getF32(const QByteArray& b, qsizetype off) {
    return std::bit_cast<float>(getRaw<std::uint32_t>(b, off));
}
double getF64(const QByteArray& b, qsizetype off) {
    return std::bit_cast<double>(getRaw<std::uint64_t>(b, off));
}

void putRect(QByteArray& b, qsizetype off, const TFloatRect& r) {
    putF64(b, off, r.Left);
    putF64(b, off + 8, r.Top);
    putF64(b, off + 16, r.Right);
    putF64(b, off + 24, r.Bottom);
}

TFloatRect getRect(const QByteArray& b, qsizetype off) {
    // Checks all 32 bytes at once, so a cut-off rectangle fails before its first field is read.
    check(b, off, 32);
    return {getF64(b, off), getF64(b, off + 8), getF64(b, off + 16), getF64(b, off + 24)};
}

}  // namespace le

void ByteStream::clear() {
    m_data.clear();
    m_pos = 0;
}

// n must be the width that put stores, since the cursor moves by n and not by what was written.
template <typename Put, typename T>
void ByteStream::write(Put put, int n, T v) {
    put(m_data, m_pos, v);
    m_pos += n;
}

void ByteStream::writeBytes(const QByteArray& bytes) {
    // Grows only when the bytes run past the end, so a write after seeking back overwrites in
    // place and keeps the tail.
    if (m_data.size() < m_pos + bytes.size())
        m_data.resize(m_pos + bytes.size(), '\0');
    std::memcpy(m_data.data() + m_pos, bytes.constData(), std::size_t(bytes.size()));
    m_pos += bytes.size();
}

void ByteStream::writeU8(std::uint8_t v) {
    write(le::putU8, 1, v);
}
void ByteStream::writeI16(std::int16_t v) {
    write(le::putI16, 2, v);
}
void ByteStream::writeU16(std::uint16_t v) {
    write(le::putU16, 2, v);
}
void ByteStream::writeI32(std::int32_t v) {
    write(le::putI32, 4, v);
}
void ByteStream::writeU32(std::uint32_t v) {
    write(le::putU32, 4, v);
}
void ByteStream::writeF32(float v) {
    write(le::putF32, 4, v);
}
void ByteStream::writeF64(double v) {
    write(le::putF64, 8, v);
}

QByteArray ByteStream::readBytes(qsizetype n) {
    // Tested before the cursor moves, so a failed read keeps the position. After a seek past the
    // end remaining() is negative, and even n = 0 throws.
    if (n < 0 || n > remaining())
        throw ceDataFormatError(kStreamReadError);
    QByteArray out = m_data.mid(m_pos, n);
    m_pos += n;
    return out;
}

#define KDV_CARTO_READ(name, type, getter, n)     \
    type ByteStream::name() {                     \
        const type v = le::getter(m_data, m_pos); \
        m_pos += n;                               \
        return v;                                 \
    }
KDV_CARTO_READ(readU8, std::uint8_t, getU8, 1)
KDV_CARTO_READ(readI16, std::int16_t, getI16, 2)
KDV_CARTO_READ(readU16, std::uint16_t, getU16, 2)
KDV_CARTO_READ(readI32, std::int32_t, getI32, 4)
KDV_CARTO_READ(readU32, std::uint32_t, getU32, 4)
KDV_CARTO_READ(readF32, float, getF32, 4)
KDV_CARTO_READ(readF64, double, getF64, 8)
#undef KDV_CARTO_READ

std::int32_t ByteStream::readCount(qsizetype bytesPerItem) {
    const std::int32_t n = readI32();
    // A count of 1000 at 16 bytes per item needs 16000 bytes left, so an oversized count fails
    // here. Zero and negative counts are returned as read.
    if (n > 0 && qsizetype(n) * bytesPerItem > remaining())
        throw ceDataFormatError(kStreamReadError);
    return n;
}

}  // namespace kdv::carto
