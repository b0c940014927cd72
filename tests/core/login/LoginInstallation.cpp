/*
 * Builds a demo installation in a temporary folder and drives the login window against it. The
 * constructor prepares procedures, demo data and settings before it creates the data modules, and
 * the destructor takes things down from the window to the connections. SQL from tests runs on
 * connections of its own, beside those the program uses, so a test can prepare or read rows
 * without disturbing the login.
 */
#include "tests/core/login/LoginInstallation.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QtTest>

#include "core/data/EncerraAplicacao.h"
#include "core/lib/AppIdentity.h"
#include "core/login/ULoginM1.h"
#include "db/DemoInstallation.h"
#include "db/procedures/EmbeddedProcedures.h"
#include "platform/controls/DBEdit.h"
#include "platform/forms/Forms.h"

namespace kdv::test {

namespace {

// The connection is named after the database, and its string is set on each call so that it
// follows the current temporary folder.
db::Connection& connectionTo(const QString& folder, const QString& database) {
    db::Connection& c = db::Connection::named(QStringLiteral("teste-") + database);
    c.setConnectionString(QStringLiteral("Provider=KDV.Embedded;Data Source=%1;Initial Catalog=%2")
                              .arg(folder, database));
    return c;
}

}  // namespace

LoginInstallation::LoginInstallation(const QString& exeFileName, const QStringList& extraSettings)
    : inst(exeFileName) {
    db::registerEmbeddedProcedures();
    data::LimpaEncerramento();
    // Counts requests to end instead of ending the test process. The lambda holds this, so the
    // destructor has to remove it.
    data::setEncerraAplicacao([this] { ++endRequests; });
    QString error;
    if (!demo::ensureDemoInstallation(inst.dir(), AppIdentity::instance().settingsFilePath(),
                                      &error))
        qFatal("demo installation: %s", qPrintable(error));
    if (!extraSettings.isEmpty()) {
        // Appended once the settings file exists and before the data modules are created.
        QFile file(AppIdentity::instance().settingsFilePath());
        file.open(QIODevice::Append);
        for (const QString& line : extraSettings)
            file.write(line.toUtf8() + "\r\n");
    }
    modules = std::make_unique<data::ModulosDados>();
}

LoginInstallation::~LoginInstallation() {
    window_.reset();
    modules.reset();
    db::Connection::removeAll();
    data::setEncerraAplicacao(nullptr);
    data::LimpaEncerramento();
}

QString LoginInstallation::dataDir() const {
    return QDir(inst.dir()).filePath(demo::kPastaDados);
}

void LoginInstallation::exec(const QString& sql, const db::Params& params, bool dominios) const {
    connectionTo(dataDir(), dominios ? demo::kBancoDominios : demo::kBancoDemo)
        .execute(sql, params);
}

QVariant LoginInstallation::value(const QString& sql, const db::Params& params,
                                  bool dominios) const {
    const db::ExecResult r =
        connectionTo(dataDir(), dominios ? demo::kBancoDominios : demo::kBancoDemo)
            .execute(sql, params);
    // No result set or no row gives an invalid QVariant, which reads as an empty string.
    if (r.resultSets.isEmpty() || r.resultSets.first().rows.isEmpty())
        return {};
    return r.resultSets.first().rows.first().value(0);
}

TfrmLogin* LoginInstallation::openLogin() {
    // The new window is created before reset() deletes the previous one; earlier pointers dangle
    // afterwards.
    window_.reset(forms::Forms::create<TfrmLogin>(nullptr));
    if (window_) {
        window_->show();
        if (!QTest::qWaitForWindowActive(window_.get()))
            qWarning("login window not active");
    }
    return window_.get();
}

void LoginInstallation::chooseDomain(TfrmLogin* w, int index) {
    w->cmbDominios->setFocus();
    w->cmbDominios->setCurrentIndex(index);
}

void LoginInstallation::logIn(TfrmLogin* w, const QString& nome, const QString& senha) {
    // The name goes first, because the password field is disabled until a name is typed.
    w->dfNomeAcesso->clear();
    QTest::keyClicks(w->dfNomeAcesso, nome);
    w->dfSenha->clear();
    QTest::keyClicks(w->dfSenha, senha);
    w->pbOK->click();
}

}  // namespace kdv::test
