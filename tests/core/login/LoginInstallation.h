#pragma once
// The demo installation in a temporary program folder, with the data modules, the scripted
// dialogs and a recorded end of the application: what the login window meets at start-up.

#include <QVariant>
#include <memory>

#include "core/data/ModulosDados.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempInstallation.h"

class TfrmLogin;

namespace kdv::test {

class LoginInstallation {
public:
    explicit LoginInstallation(const QString& exeFileName = QStringLiteral("Korvid.exe"),
                               const QStringList& extraSettings = {});
    ~LoginInstallation();

    // Statements and reads on the demo domain's database, or on the domain list's.
    void exec(const QString& sql, const db::Params& params = {}, bool dominios = false) const;
    QVariant value(const QString& sql, const db::Params& params = {}, bool dominios = false) const;

    // A login window made as the program start makes it, shown and active.
    TfrmLogin* openLogin();
    // The operator picks the domain from the list.
    static void chooseDomain(TfrmLogin* w, int index = 0);
    // The operator types name and password and presses OK.
    static void logIn(TfrmLogin* w, const QString& nome, const QString& senha);

    QString dataDir() const;

    TempInstallation inst;
    ScriptedMessages messages;
    ScriptedModalRunner runner;
    std::unique_ptr<data::ModulosDados> modules;
    int endRequests = 0;

private:
    std::unique_ptr<TfrmLogin> window_;
};

}  // namespace kdv::test
