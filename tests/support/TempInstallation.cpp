/*
 * Redirects the shared AppIdentity to a temporary folder and puts the former values back on
 * destruction, so nested instances must end in reverse order of creation.
 */
#include "tests/support/TempInstallation.h"

#include <QFile>

#include "core/lib/AppIdentity.h"

namespace kdv::test {

TempInstallation::TempInstallation(const QString& exeFileName) {
    auto& id = AppIdentity::instance();
    oldProgramDir_ = id.programDir();
    oldExe_ = id.exeFileName();
    id.setExeFileName(exeFileName);
    id.setProgramDir(dir_.path());
}

TempInstallation::~TempInstallation() {
    auto& id = AppIdentity::instance();
    id.setExeFileName(oldExe_);
    id.setProgramDir(oldProgramDir_);
}

void TempInstallation::writeSettings(const QStringList& lines) const {
    // The path comes from the identity, not from dir_, so the file goes wherever the identity
    // points at this moment.
    QFile file(AppIdentity::instance().settingsFilePath());
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    for (const QString& line : lines)
        file.write(line.toUtf8() + "\r\n");
}

QByteArray TempInstallation::read(const QString& name) const {
    QFile file(path(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace kdv::test
