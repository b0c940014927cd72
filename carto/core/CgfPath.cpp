/*
 * Turns a table name into one standard location and finds the matching file where letter case
 * matters. NormalizeCgfLocation gives non-empty results that end in ".cgf"; WithExtension relies
 * on those four characters when it swaps in an index extension.
 */
#include "carto/core/CgfPath.h"

#include <QDir>
#include <QFileInfo>

namespace kdv::carto {

QString NormalizeCgfLocation(const QString& name) {
    QString s = name;
    s.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const qsizetype slash = s.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = s.lastIndexOf(QLatin1Char('.'));
    // A dot counts only after the last slash: "a.b/map" becomes "a.b/map.cgf", while "a/map.tab"
    // becomes "a/map.cgf".
    if (dot > slash)
        s.truncate(dot);
    s += QLatin1String(".cgf");
    return s.size() <= 4 ? QString() : s;
}

QString FindFileNoCase(const QString& path) {
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (p.isEmpty() || QFileInfo::exists(p))
        return p;
    const QStringList parts = p.split(QLatin1Char('/'));
    QString at = p.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString();
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        if (part.isEmpty())
            continue;
        const QString dir = at.isEmpty() ? QStringLiteral(".") : at;
        QString found;
        // An exact name wins over one that differs in case, so "Map.cgf" and "map.cgf" in one
        // directory stay distinct.
        if (QFileInfo::exists(QDir(dir).filePath(part))) {
            found = part;
        } else {
            const QStringList entries =
                QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
            for (const QString& e : entries)
                if (e.compare(part, Qt::CaseInsensitive) == 0) {
                    found = e;
                    break;
                }
        }
        // One unmatched component ends the walk, and the caller gets the whole path back, not the
        // part resolved so far.
        if (found.isEmpty())
            return p;
        at = at.isEmpty()
                 ? found
                 : (at.endsWith(QLatin1Char('/')) ? at + found : at + QLatin1Char('/') + found);
    }
    return at;
}

QString WithExtension(const QString& cgfPath, const char* ext) {
    return cgfPath.left(cgfPath.size() - 4) + QLatin1String(ext);
}

}  // namespace kdv::carto
