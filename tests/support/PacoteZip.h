#pragma once
// Reading back a ZIP package (an XLSX workbook) in tests: one member by its name. The test
// links zlib, which inflates the member.

#include <zlib.h>

#include <QByteArray>
#include <QString>

namespace kdv::test {

// One member of a ZIP package (the XLSX), found through the central directory.
inline QByteArray zipEntry(const QByteArray& zip, const QString& name) {
    const auto u16 = [&](qsizetype p) { return quint16(uchar(zip[p]) | uchar(zip[p + 1]) << 8); };
    const auto u32 = [&](qsizetype p) { return quint32(u16(p) | quint32(u16(p + 2)) << 16); };
    const qsizetype end = zip.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (end < 0)
        return {};
    qsizetype p = u32(end + 16);
    for (int i = 0; i < u16(end + 10); ++i) {
        const int method = u16(p + 10);
        const quint32 packed = u32(p + 20), size = u32(p + 24);
        const int nameLen = u16(p + 28), extra = u16(p + 30), comment = u16(p + 32);
        const quint32 local = u32(p + 42);
        const QString entry = QString::fromUtf8(zip.mid(p + 46, nameLen));
        p += 46 + nameLen + extra + comment;
        if (entry != name)
            continue;
        const qsizetype data = local + 30 + u16(local + 26) + u16(local + 28);
        const QByteArray raw = zip.mid(data, packed);
        if (method == 0)
            return raw;
        QByteArray out(size, '\0');
        z_stream z{};
        inflateInit2(&z, -MAX_WBITS);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.constData()));
        z.avail_in = uInt(raw.size());
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = uInt(out.size());
        inflate(&z, Z_FINISH);
        inflateEnd(&z);
        return out;
    }
    return {};
}

}  // namespace kdv::test
