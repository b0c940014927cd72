// The settings file beside the executable: any bytes load, and saving unchanged lines gives the
// same bytes back (the same lines when the file mixes line-end kinds, which are then unified).

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

#include "core/data/SettingsFile.h"

namespace {

// True when the bytes end their lines one way only (CR LF, LF or CR).
bool oneLineEndKind(const QByteArray& b) {
    bool crlf = false, lf = false, cr = false;
    for (qsizetype i = 0; i < b.size(); ++i) {
        if (b[i] == '\r' && i + 1 < b.size() && b[i + 1] == '\n') {
            crlf = true;
            ++i;
        } else if (b[i] == '\r') {
            cr = true;
        } else if (b[i] == '\n') {
            lf = true;
        }
    }
    return int(crlf) + int(lf) + int(cr) <= 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using kdv::data::SettingsFile;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const SettingsFile settings = SettingsFile::fromBytes(bytes);
    const QByteArray saved = settings.toBytes();
    if (oneLineEndKind(bytes) && saved != bytes)
        std::abort();
    if (SettingsFile::fromBytes(saved).values().lines() != settings.values().lines())
        std::abort();
    settings.values().value(QStringLiteral("user"));
    return 0;
}
