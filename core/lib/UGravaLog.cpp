/*
 * Builds a whole block in memory and appends it with a single write, raising an error when
 * opening, writing or flushing falls short.
 */
#include "core/lib/UGravaLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include "core/lib/AppIdentity.h"

namespace kdv {

void GravaLogArquivo(const QString& fileName, const QString& subject, const QString& message) {
    const QString path = QDir(AppIdentity::instance().logDir()).filePath(fileName);
    const QByteArray crlf("\r\n");
    const QByteArray equals(52, '=');
    QByteArray block;
    block += equals + crlf;
    block +=
        "Data/Hora: " +
        QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")).toLatin1() +
        crlf;
    // The workstation's 8-bit code page: the log files are read with the classic tools.
    block += subject.toLatin1() + crlf;
    block += QByteArray(52, '+') + crlf;
    block += message.toLatin1() + crlf;
    block += equals + crlf;

    // write may only fill QFile's buffer, so flush is needed to bring out a failure such as a full
    // disk before returning. The tests stop at the first failure, which errorString then
    // describes.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(block) != block.size() ||
        !file.flush())
        throw LogFileError(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                               .arg(path, file.errorString())
                               .toStdString());
}

}  // namespace kdv
