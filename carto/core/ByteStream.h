#pragma once
// Little-endian memory stream and fixed-offset codec for the engine's packed records.

#include <QByteArray>
#include <cstdint>

#include "carto/core/FloatGeom.h"

namespace kdv::carto {

inline constexpr const char* kStreamReadError = "Stream read error";

// Put and get by offset into a packed record; never a memcpy of a whole struct.
namespace le {
void putU8(QByteArray& b, qsizetype off, std::uint8_t v);
void putI16(QByteArray& b, qsizetype off, std::int16_t v);
void putU16(QByteArray& b, qsizetype off, std::uint16_t v);
void putI32(QByteArray& b, qsizetype off, std::int32_t v);
void putU32(QByteArray& b, qsizetype off, std::uint32_t v);
void putF32(QByteArray& b, qsizetype off, float v);
void putF64(QByteArray& b, qsizetype off, double v);
// Getters raise ceDataFormatError when the field runs past the end.
std::uint8_t getU8(const QByteArray& b, qsizetype off);
std::int16_t getI16(const QByteArray& b, qsizetype off);
std::uint16_t getU16(const QByteArray& b, qsizetype off);
std::int32_t getI32(const QByteArray& b, qsizetype off);
std::uint32_t getU32(const QByteArray& b, qsizetype off);
float getF32(const QByteArray& b, qsizetype off);
double getF64(const QByteArray& b, qsizetype off);
// A rectangle as four Doubles: Left, Top, Right, Bottom.
void putRect(QByteArray& b, qsizetype off, const TFloatRect& r);
TFloatRect getRect(const QByteArray& b, qsizetype off);
}  // namespace le

// The in-memory stream that geometry and vertex records travel in.
class ByteStream {
public:
    ByteStream() = default;
    explicit ByteStream(QByteArray data) : m_data(std::move(data)) {}

    const QByteArray& data() const { return m_data; }
    qsizetype size() const { return m_data.size(); }
    qsizetype position() const { return m_pos; }
    qsizetype remaining() const { return m_data.size() - m_pos; }
    void seek(qsizetype pos) { m_pos = pos; }
    void clear();

    void writeBytes(const QByteArray& bytes);
    void writeU8(std::uint8_t v);
    void writeI16(std::int16_t v);
    void writeU16(std::uint16_t v);
    void writeI32(std::int32_t v);
    void writeU32(std::uint32_t v);
    void writeF32(float v);
    void writeF64(double v);

    QByteArray readBytes(qsizetype n);
    std::uint8_t readU8();
    std::int16_t readI16();
    std::uint16_t readU16();
    std::int32_t readI32();
    std::uint32_t readU32();
    float readF32();
    double readF64();
    // A count read from the stream, checked against the bytes left for its items.
    std::int32_t readCount(qsizetype bytesPerItem);

private:
    template <typename Put, typename T>
    void write(Put put, int n, T v);
    QByteArray m_data;
    qsizetype m_pos = 0;
};

}  // namespace kdv::carto
