#include "core/lib/USessao.h"

#include <QFile>
#include <QStringDecoder>

#include "core/lib/AppIdentity.h"
#include "core/lib/Parametros.h"
#include "platform/base/MessageService.h"
#include "platform/data/DataSet.h"

namespace kdv {

namespace {

QString sessionValue(const char* name) {
    return Parametros().value(QString::fromLatin1(name));
}

// The settings file is written by hand on Windows workstations: UTF-8 when it decodes as such,
// otherwise the 8-bit code page. A byte-order mark may precede either.
QString decode(QByteArray bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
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
    QString text = decode(file.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return NameValueList(text.split(u'\n')).value(chave);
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
