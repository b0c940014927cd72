/*
 * Opens a file, holds an exclusive lock just long enough to read its size, and turns either
 * failure into an exception.
 */
#include "platform/controls/FileHelpers.h"

#include <sys/file.h>

#include <QFile>

namespace kdv::controls {

qint64 TamanhoArquivo(const QString& nomeArquivo) {
    QFile file(nomeArquivo);
    if (!file.open(QIODevice::ReadOnly))
        throw FileAccessError(
            QStringLiteral("Não foi possível abrir o arquivo %1.").arg(nomeArquivo).toStdString());
    // LOCK_NB makes a held lock fail at once instead of waiting. The lock is advisory: only
    // programs that use flock too are noticed.
    if (::flock(file.handle(), LOCK_EX | LOCK_NB) != 0)
        throw FileAccessError(QStringLiteral("O arquivo %1 está sendo usado por outro programa.")
                                  .arg(nomeArquivo)
                                  .toStdString());
    const qint64 size = file.size();
    ::flock(file.handle(), LOCK_UN);
    return size;
}

}  // namespace kdv::controls
