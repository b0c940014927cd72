#include "db/DemoInstallation.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace kdv::demo {

bool ensureDemoInstallation(const QString& programDir, const QString& settingsFile,
                            QString* error) {
    if (!QDir().mkpath(programDir)) {
        if (error)
            *error = QStringLiteral("cannot create %1").arg(programDir);
        return false;
    }
    if (QFileInfo::exists(settingsFile))
        return true;
    QSaveFile file(settingsFile);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    file.write("user=Sistema\r\n");
    return file.commit();
}

}  // namespace kdv::demo
