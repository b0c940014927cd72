/*
 * Reads and writes small text files as lists of lines; what GravaLinhas writes, LeLinhas reads
 * back as the same lines.
 */
#include "core/login/ArquivosLogin.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace kdv::login {

QStringList LeLinhas(const QString& arquivo) {
    QFile file(arquivo);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    // The pair goes first; otherwise "\r\n" would become two breaks and add an empty line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Drops the last line's own ending: "A\r\nB\r\n" gives A and B.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

bool GravaLinhas(const QString& arquivo, const QStringList& linhas) {
    QByteArray bytes;
    for (const QString& linha : linhas)
        bytes += linha.toUtf8() + "\r\n";
    // The target is replaced at commit, so a failed write keeps the previous file.
    QSaveFile file(arquivo);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

}  // namespace kdv::login
