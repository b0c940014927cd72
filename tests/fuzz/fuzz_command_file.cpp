// The command files of the e-mail technologies (TRM, GuardianCar): the first line stands for the
// tracker number the file is named after, the rest for the file. A file name is a plain name in
// its folder, never another folder's nor a program resource; the file gives at most an entry a
// line.

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <cstdint>
#include <cstdlib>

#include "core/lib/SettingsText.h"
#include "tech/lib/ComandosCfg.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kdv::tech;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype quebra = bytes.indexOf('\n');
    const QString endRastr = QString::fromUtf8(quebra < 0 ? bytes : bytes.left(quebra));
    const QString pasta = QStringLiteral("/programa/trm");
    if (const std::optional<QString> arquivo = ArquivoComandosCfg(pasta, endRastr)) {
        const QFileInfo info(*arquivo);
        if (arquivo->startsWith(QLatin1Char(':')) || info.absolutePath() != pasta ||
            !info.fileName().endsWith(QLatin1String(".cfg")) ||
            info.fileName().contains(QLatin1Char(':')))
            std::abort();
    }
    // at most one entry per numbered key, each key a line of the file
    const QByteArray arquivo = quebra < 0 ? QByteArray() : bytes.mid(quebra + 1);
    const QStringList linhas = kdv::readSettingsText(arquivo).lines;
    if (LeComandosCfg(linhas).size() > linhas.size())
        std::abort();
    return 0;
}
