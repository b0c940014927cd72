#include "core/lib/USessao.h"

#include <QFile>

#include "core/lib/AppIdentity.h"
#include "core/lib/Parametros.h"
#include "core/lib/SettingsText.h"
#include "platform/base/MessageService.h"
#include "platform/data/DataSet.h"

namespace kdv {

namespace {

QString sessionValue(const char* name) {
    return Parametros().value(QString::fromLatin1(name));
}

}  // namespace

QVariant CodigoUsuario() {
    return sessionValue("CODUSR");
}

QString NomeUsuario() {
    return sessionValue("NOMEUSR");
}

QString NomeOperador() {
    return sessionValue("NOMEOP");
}

QString LeValorIni(const QString& chave) {
    const QString path = AppIdentity::instance().settingsFilePath();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ArquivoIniError(
            QStringLiteral("Não foi possível abrir o arquivo \"%1\".").arg(path).toStdString());
    return NameValueList(readSettingsText(file.readAll()).lines).value(chave);
}

bool SenhaExpirada(int codOperador) {
    data::DataSet q(data::ConnectionFamily::Bde, QStringLiteral("db"));
    q.open(QStringLiteral(" EXEC spVerExpSenhaOper %1").arg(codOperador));
    if (q.isEmpty() || q.fieldCount() < 2)
        return false;
    q.first();
    switch (q.field(1)->asInteger()) {
        case 1:
            return true;
        case 2:
            ui::showMessage(ui::MsgIcon::None, QString(), q.field(0)->asString());
            return false;
        default:
            return false;
    }
}

}  // namespace kdv
