/*
 * Holds the program's logical file name and folders, and derives the other names and paths from
 * them on each call, so a later change of name or folder shows in the next result.
 */
#include "core/lib/AppIdentity.h"

#include <QCoreApplication>
#include <QDir>

#ifndef KDV_EXE_NAME
#define KDV_EXE_NAME "Korvid.exe"
#endif

namespace kdv {

AppIdentity& AppIdentity::instance() {
    static AppIdentity identity;
    return identity;
}

AppIdentity::AppIdentity() {
    // The environment wins over the build setting.
    exeFileName_ = qEnvironmentVariable("KDV_EXE_NAME", QStringLiteral(KDV_EXE_NAME));
    QString dir = qEnvironmentVariable("KDV_PROGRAM_DIR");
    // applicationDirPath needs an application object; a first call made before one exists takes
    // the current folder instead.
    if (dir.isEmpty())
        dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                           : QDir::currentPath();
    programDir_ = QDir(dir).absolutePath();
    logDir_ = programDir_;
}

void AppIdentity::setProgramDir(const QString& dir) {
    programDir_ = QDir(dir).absolutePath();
    if (!logDirSet_)
        logDir_ = programDir_;
}

QString AppIdentity::exePath() const {
    return programDir_ + QLatin1Char('/') + exeFileName_;
}

QString AppIdentity::settingsFilePath() const {
    const QString path = exePath();
    // Assumes a three-letter extension: "Korvid.exe" gives "Korvid.INI".
    return path.left(path.size() - 3) + QStringLiteral("INI");
}

QString AppIdentity::logFilePath(const QString& prefix) const {
    QString name = exeFileName_;
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    return logDir_ + QLatin1Char('/') + prefix + name + QStringLiteral(".log");
}

QString AppIdentity::programFile(const QString& name) const {
    return programDir_ + QLatin1Char('/') + name;
}

QString AppIdentity::logFile(const QString& name) const {
    return logDir_ + QLatin1Char('/') + name;
}

QString AppIdentity::dsModulo() const {
    return exeFileName_.left(exeFileName_.size() - 4);
}

QString AppIdentity::applicationName() const {
    // Unlike dsModulo, which drops four characters whatever they are: "Korvid.bin" stays whole
    // here but gives "Korvid" there.
    const int at = exeFileName_.indexOf(QStringLiteral(".exe"), 0, Qt::CaseInsensitive);
    return at < 0 ? exeFileName_ : exeFileName_.left(at);
}

}  // namespace kdv
