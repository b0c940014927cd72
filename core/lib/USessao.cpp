/*
 * Reads the operator's session values, looks up settings and asks at login whether a password has
 * expired. Session values come from the parameter store through one helper. Both settings lookups
 * load the whole file anew, one as a flat name list and one by section, so an edit shows at the
 * next lookup and an unreadable file throws from either.
 */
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

namespace {

QStringList linhasArquivoIni() {
    const QString path = AppIdentity::instance().settingsFilePath();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ArquivoIniError(
            QStringLiteral("Não foi possível abrir o arquivo \"%1\".").arg(path).toStdString());
    return readSettingsText(file.readAll()).lines;
}

}  // namespace

QString LeValorIni(const QString& chave) {
    return NameValueList(linhasArquivoIni()).value(chave);
}

QString LeValorIniSecao(const QString& secao, const QString& chave) {
    return ValorIniSecao(linhasArquivoIni(), secao, chave);
}

QString ValorIniSecao(const QStringList& linhas, const QString& secao, const QString& chave) {
    // Starts false, so a key above the first section header never matches.
    bool dentro = false;
    for (const QString& linha : linhas) {
        const QString texto = linha.trimmed();
        if (texto.startsWith(QLatin1Char('[')) && texto.endsWith(QLatin1Char(']'))) {
            // Recomputed at every header, so a section that appears twice is searched in both
            // places.
            dentro = texto.mid(1, texto.size() - 2)
                         .trimmed()
                         .compare(secao.trimmed(), Qt::CaseInsensitive) == 0;
            continue;
        }
        // The first "=" splits the line, so "a=b=c" gives key "a" and value "b=c"; a line starting
        // with "=" has no name and is passed over.
        const qsizetype igual = texto.indexOf(QLatin1Char('='));
        if (dentro && igual > 0 &&
            texto.left(igual).trimmed().compare(chave.trimmed(), Qt::CaseInsensitive) == 0)
            return texto.mid(igual + 1).trimmed();
    }
    return {};
}

bool SenhaExpirada(int codOperador) {
    data::DataSet q(data::ConnectionFamily::Bde, QStringLiteral("db"));
    q.open(QStringLiteral(" EXEC spVerExpSenhaOper %1").arg(codOperador));
    if (q.isEmpty() || q.fieldCount() < 2)
        return false;
    q.first();
    // The second column decides and the first carries the notice text; codes other than 1 and 2
    // count as not expired.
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
