// Connection strings as the installation stores them: whatever is read, written back and read
// again must give the same keys and values.

#include <QString>
#include <cstdint>
#include <cstdlib>

#include "platform/db/ConnectionData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using kdv::db::ConnectionData;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const ConnectionData read = ConnectionData::parse(text);
    const ConnectionData again = ConnectionData::parse(read.toString());
    if (again.pairs() != read.pairs())
        std::abort();
    read.toLoggableString();
    read.embeddedFile();
    return 0;
}
