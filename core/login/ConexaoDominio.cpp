/*
 * Builds connection strings from the session store and the values handed in. StringConexaoDominio
 * picks server, catalog and user with their fallbacks and passes them to StringConexao, which adds
 * the provider; BancoAcessivel sends its two names the same way to learn which engine they lead
 * to. The store is read again at each call, so a changed setting counts from the next string on.
 */
#include "core/login/ConexaoDominio.h"

#include <QFileInfo>
#include <QSqlDatabase>

#include "core/lib/Parametros.h"
#include "core/lib/UCript.h"
#include "platform/db/ConnectionData.h"

namespace kdv::login {

namespace {

QString store(const QString& key) {
    return Parametros().value(key);
}

}  // namespace

QString ProvedorInstalacao() {
    const QString provider = store(kChaveProvedor).trimmed();
    return provider.isEmpty() ? kProvedorPadrao : provider;
}

QString Desembaralha(const QString& valor) {
    return valor.isEmpty() ? QString() : CriptHex(valor, ChaveCriptHex(), false);
}

QString StringConexao(const QString& servidor, const QString& banco, const QString& usuario,
                      const QString& senha, const QString& nomeAplicacao) {
    db::ConnectionData data;
    data.setValue(QStringLiteral("Provider"), ProvedorInstalacao());
    data.setValue(QStringLiteral("Persist Security Info"), QStringLiteral("True"));
    data.setValue(QStringLiteral("User ID"), usuario);
    data.setValue(QStringLiteral("Initial Catalog"), banco);
    data.setValue(QStringLiteral("Data Source"), servidor);
    data.setValue(QStringLiteral("Password"), senha);
    // Null, the default argument, leaves the key out; an empty but non-null name would still be
    // written.
    if (!nomeAplicacao.isNull())
        data.setValue(QStringLiteral("Application Name"), nomeAplicacao);
    return data.toString();
}

QString StringConexaoDominio() {
    QString usuario = store(kChaveUsuarioDominio);
    if (usuario.isEmpty())
        usuario = kUsuarioDominioPadrao;
    const QString servidorIni = store(QStringLiteral("ServerName")).trimmed();
    QString banco = store(QStringLiteral("DomainDataBaseName")).trimmed();
    if (banco.isEmpty())
        banco = kBancoDominiosPadrao;
    QString servidor = servidorIni;
    // Without a ServerName the catalog is replaced too, even when DomainDataBaseName holds a
    // value.
    if (servidorIni.isEmpty()) {
        banco = kBancoDominiosPadrao.toUpper();
        servidor = store(kChaveServidorDominio).trimmed();
    }
    return StringConexao(servidor, banco, usuario, Desembaralha(store(kChaveSenhaDominio)));
}

bool BancoAcessivel(const QString& servidor, const QString& banco) {
    if (banco.trimmed().isEmpty())
        return false;
    // Nothing is opened here: user and password stay empty because the string serves just to find
    // the engine and, when embedded, its file.
    const db::ConnectionData data =
        db::ConnectionData::parse(StringConexao(servidor, banco, QString(), QString()));
    if (data.engine() == db::EngineKind::Embedded)
        return QFileInfo(data.embeddedFile()).isFile();
    return QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC"));
}

// "C:\KDV\Quintar.exe" with version "2.1" gives "Quintar 2.1"; "Quintar.EXE" gives " 2.1", as the
// search minds case.
QString NomeAplicacao(const QString& nomeExecutavel, const QString& versao) {
    const QString nome =
        nomeExecutavel.section(QLatin1Char('\\'), -1).section(QLatin1Char('/'), -1);
    const int fim = nome.indexOf(QLatin1String(".exe"));
    return (fim < 0 ? QString() : nome.left(fim)) + QLatin1Char(' ') + versao;
}

}  // namespace kdv::login
