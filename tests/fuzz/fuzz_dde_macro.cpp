// Macros another program sends to the module's conversation.

#include <QString>
#include <cstdint>

#include "app/dde/DdeMacro.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kdv::app::parseDdeMacro(
        QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
