// The rich-text codec: any text reads into a document, and what is written of it reads back to
// the same plain text.

#include <QGuiApplication>
#include <QString>
#include <QTextDocument>
#include <cstdint>
#include <cstdlib>

#include "platform/text/RtfCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Documents measure text with the fonts of a GUI application; none is shown.
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char nome[] = "fuzz_rtf";
        static char* argv[] = {nome, nullptr};
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
    const QString texto = QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));
    QTextDocument lido;
    kdv::text::readRtf(texto, lido);
    const QString escrito = kdv::text::writeRtf(lido);
    QTextDocument relido;
    kdv::text::readRtf(escrito, relido);
    if (relido.toPlainText() != lido.toPlainText())
        std::abort();
    return 0;
}
