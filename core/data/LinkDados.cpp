/*
 * Turns a data-link reference into the connection string stored in the file it names.
 * ResolveLinkDados reduces the reference to a file name beside the executable and LeLinkDados
 * picks the string out of its contents. Each failure falls back to the caller's own string.
 */
#include "core/data/LinkDados.h"

#include <QFile>
#include <QStringDecoder>

#include "core/lib/AppIdentity.h"

namespace kdv::data {

QString LeLinkDados(const QByteArray& contents) {
    QString text;
    if (contents.startsWith("\xFF\xFE"))
        text = QStringDecoder(QStringDecoder::Utf16LE).decode(contents.mid(2));
    else if (contents.startsWith("\xEF\xBB\xBF"))
        text = QString::fromUtf8(contents.mid(3));
    else
        text = QString::fromUtf8(contents);
    const auto lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        // Trimming also removes the CR that splitting at LF leaves behind. The first line left
        // after the skips is the answer; later lines are not read.
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) ||
            line.compare(QStringLiteral("[oledb]"), Qt::CaseInsensitive) == 0)
            continue;
        return line;
    }
    return {};
}

QString ResolveLinkDados(const QString& connectionString) {
    static const QString key = QStringLiteral("FILE NAME=");
    const QString trimmed = connectionString.trimmed();
    if (!trimmed.startsWith(key, Qt::CaseInsensitive))
        return connectionString;
    QString path = trimmed.mid(key.size());
    if (path.endsWith(QLatin1Char(';')))
        path.chop(1);
    // Cuts at both separators: "C:\Links\geral.udl" gives "geral.udl".
    const QString name = path.section(QLatin1Char('\\'), -1).section(QLatin1Char('/'), -1);
    QFile file(AppIdentity::instance().programFile(name));
    if (name.isEmpty() || !file.open(QIODevice::ReadOnly))
        return connectionString;
    const QString resolved = LeLinkDados(file.readAll());
    return resolved.isEmpty() ? connectionString : resolved;
}

}  // namespace kdv::data
