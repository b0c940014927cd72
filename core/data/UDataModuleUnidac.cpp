#include "core/data/UDataModuleUnidac.h"

#include "core/data/EncerraAplicacao.h"
#include "core/data/LinkDados.h"
#include "core/data/SettingsFile.h"
#include "core/data/UDM.h"
#include "platform/base/MessageService.h"

namespace kdv::data {

TunidacDM* unidacDM = nullptr;

TunidacDM::TunidacDM(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("unidacDM"));
    try {
        CarregaArquivoIni(parametros_);
        iniCarregado_ = true;
    } catch (const std::exception&) {
        ui::showMessage(ui::MsgIcon::None, kCaptionInicializacao, kMsgArquivoIniAusente);
        EncerraAplicacao();
    }
    db::Connection& connection = unidacConnection();
    // Until a login names the domain (a hand-over names none), the installation's data link
    // gives the engine, server and database, as it does for "db"; without one, the server of
    // the installation's setting.
    if (connection.connectionString().isEmpty()) {
        const QString link = ResolveLinkDados(kStringConexaoPadrao);
        connection.setConnectionString(
            link != kStringConexaoPadrao
                ? link
                : QStringLiteral("Provider=SQL Server;Data Source=%1;Initial Catalog=Tarvello")
                      .arg(parametros_.value(kServidorUnidacSetting)));
    }
    if (iniCarregado_) {
        connection.data().setValue(QStringLiteral("User ID"),
                                   parametros_.value(QStringLiteral("user")));
        connection.data().setValue(QStringLiteral("Password"),
                                   parametros_.value(QStringLiteral("PASSWORD")));
    }
    unidacDM = this;
}

TunidacDM::~TunidacDM() {
    if (unidacDM == this)
        unidacDM = nullptr;
    unidacConnection().close();
}

db::Connection& TunidacDM::unidacConnection() const {
    return db::Connection::named(kConexaoUnidac);
}

}  // namespace kdv::data
