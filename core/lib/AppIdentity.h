#pragma once
// The program's identity: the logical executable file name and the folders every name derives
// from (settings file, log files, module name of the access log, application name).

#include <QString>

namespace kdv {

class AppIdentity {
public:
    // Process-wide identity. Defaults: executable "Korvid.exe" (build setting KDV_EXE_NAME,
    // environment KDV_EXE_NAME), program folder from KDV_PROGRAM_DIR or the binary's folder.
    static AppIdentity& instance();

    const QString& exeFileName() const { return exeFileName_; }  // "Korvid.exe"
    const QString& programDir() const { return programDir_; }
    const QString& logDir() const { return logDir_; }

    void setExeFileName(const QString& name) { exeFileName_ = name; }
    void setProgramDir(const QString& dir);  // also moves the log folder unless set apart
    void setLogDir(const QString& dir) { logDir_ = dir; }

    // Full path of the executable as the program reports it: program folder + file name.
    QString exePath() const;
    // The executable's full path with its last three characters replaced by "INI".
    QString settingsFilePath() const;
    // prefix + the executable's file name with its extension replaced by ".log", in the log
    // folder ("SelectSQL_" -> ".../SelectSQL_Korvid.log").
    QString logFilePath(const QString& prefix) const;
    // A file beside the executable, named as given ("uGeral", "Logins.txt").
    QString programFile(const QString& name) const;
    // A file in the log folder, named as given ("BuscaID.log").
    QString logFile(const QString& name) const;
    // The executable's file name without its last four characters ("Korvid").
    QString dsModulo() const;
    // The text of the file name before ".exe" (case ignored); the whole name when absent.
    QString applicationName() const;

private:
    AppIdentity();
    QString exeFileName_;
    QString programDir_;
    QString logDir_;
    bool logDirSet_ = false;
};

}  // namespace kdv
