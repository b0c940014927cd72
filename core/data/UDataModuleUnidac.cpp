#include "core/data/UDataModuleUnidac.h"

#include "core/data/EncerraAplicacao.h"
#include "core/data/LinkDados.h"
#include "core/data/SettingsFile.h"
#include "core/data/UDM.h"
#include "platform/base/MessageService.h"
#include "platform/db/ConnectionData.h"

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
    // Until a login names the domain (a hand-over names none): provider "SQL Server", database
    // "Tarvello" on the installation's server. An embedded installation has no such server: its
    // data link's database stands in for it, as it does for "db".
    if (connection.connectionString().isEmpty()) {
        const QString link = ResolveLinkDados(kStringConexaoPadrao);
        const bool embutida = db::ConnectionData::parse(link).engine() == db::EngineKind::Embedded;
        connection.setConnectionString(
            embutida ? link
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
