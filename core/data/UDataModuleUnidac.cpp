#include "core/data/UDataModuleUnidac.h"

#include "core/data/EncerraAplicacao.h"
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
    if (connection.connectionString().isEmpty())
        connection.setConnectionString(
            QStringLiteral("Provider=SQL Server;Data Source=%1;Initial Catalog=Tarvello")
                .arg(parametros_.value(kServidorUnidacSetting)));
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
