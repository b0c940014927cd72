#pragma once
// Map-table test helpers: hand-built hex fixtures and a table held in memory stores.

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <memory>
#include <stdexcept>

#include "carto/core/CgfFile.h"

namespace kdv::carto::test {

// A fixture of tests/carto/fixtures: hex bytes with "#" comments; "XX*N" repeats a byte.
inline QByteArray hexFixture(const QString& name) {
    QFile file(qEnvironmentVariable("KDV_SOURCE_DIR") + QStringLiteral("/tests/carto/fixtures/") +
               name);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing fixture " + name.toStdString());
    QByteArray out;
    for (QByteArray line : file.readAll().split('\n')) {
        line = line.left(line.indexOf('#') < 0 ? line.size() : line.indexOf('#'));
        for (const QByteArray& token : line.simplified().split(' ')) {
            if (token.isEmpty())
                continue;
            const qsizetype star = token.indexOf('*');
            if (star > 0)
                out += QByteArray(token.mid(star + 1).toInt(),
                                  char(token.left(star).toInt(nullptr, 16)));
            else
                out += QByteArray::fromHex(token);
        }
    }
    return out;
}

// A table holding one record of every object type and subtype, from the hand-built records
// of tests/carto/fixtures/objects.
inline QByteArray fileObjectsTable() {
    TableStore store(CgfHeader::fresh(0x1234, {}).encode());
    CgfFile file(store, QStringLiteral("objects.cgf"));
    file.open({});
    for (const char* name : {"region_0_0", "polyline_1_0", "polyline_1_1", "text_2_0", "text_2_1",
                             "point_3_0", "char_3_1", "label_3_2", "label_3_3", "ellipse_4_0",
                             "pie_4_1", "bezier_5_0", "symbol_6_0", "char_6_1"}) {
        const QByteArray entry =
            hexFixture(QStringLiteral("objects/") + QLatin1String(name) + QStringLiteral(".hex"));
        file.append(CgfRecord::decode(entry).info(), QByteArrayView(entry).sliced(81));
    }
    return store.image();
}

// The three files of a table in memory, with the graphic file opened.
class MemoryTable {
public:
    explicit MemoryTable(const QByteArray& cgf, const QByteArray& cgi = {},
                         const QByteArray& cgr = {},
                         const QString& name = QStringLiteral("mem.cgf"))
        : cgf(cgf), cgi(cgi), cgr(cgr), file(this->cgf, name) {}
    MemoryTable(const MemoryTable&) = delete;

    // Opens the header and, when there is a CartoIndex, attaches both indexes.
    bool open(const QString& password = {}) {
        file.open(password);
        return cgi.size() == 0 || file.attachIndex(cgi, cgr);
    }

    TableStore cgf;
    TableStore cgi;
    TableStore cgr;
    CgfFile file;
};

// Offsets of every record a range scan reports, in order.
inline QList<std::int32_t> scanOffsets(const CgfFile& file, const TFloatRect& query) {
    QList<std::int32_t> out;
    auto scan = file.scan(query);
    std::int32_t off;
    CgfRecord r;
    while (scan.next(off, r))
        out << off;
    return out;
}

}  // namespace kdv::carto::test
