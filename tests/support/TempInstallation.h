#pragma once
// A throw-away installation for a test: a temporary program folder that the identity service
// points at, with a settings file written from the given lines.

#include <QStringList>
#include <QTemporaryDir>

namespace kdv::test {

class TempInstallation {
public:
    explicit TempInstallation(const QString& exeFileName = QStringLiteral("Korvid.exe"));
    ~TempInstallation();

    QString dir() const { return dir_.path(); }
    QString path(const QString& name) const { return dir_.filePath(name); }
    // Writes the settings file ("Korvid.INI") with the lines, ended by CR LF.
    void writeSettings(const QStringList& lines) const;
    // Reads a file of the folder whole (empty when missing).
    QByteArray read(const QString& name) const;

private:
    QTemporaryDir dir_;
    QString oldProgramDir_;
    QString oldExe_;
};

}  // namespace kdv::test
