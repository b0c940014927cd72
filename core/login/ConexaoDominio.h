#pragma once
// The connection data the login builds: the domain database's, and those of a chosen domain's
// database for the program's connections, from the installation's settings and the domain row.

#include <QString>

namespace kdv::login {

// Installation settings (session store keys) of the domain database and of the engine.
inline const QString kChaveProvedor = QStringLiteral("PROVIDER");
inline const QString kChaveUsuarioDominio = QStringLiteral("UsuarioDominio");
inline const QString kChaveSenhaDominio = QStringLiteral("SenhaDominio");  // kept scrambled
inline const QString kChaveServidorDominio = QStringLiteral("ServidorDominio");

inline const QString kProvedorPadrao = QStringLiteral("SQLOLEDB.1");
inline const QString kUsuarioDominioPadrao = QStringLiteral("sistema");
inline const QString kBancoDominiosPadrao = QStringLiteral("Tarvello");

// A row of the domain list.
struct Dominio {
    int cdDominio = 0;
    QString dsNomeDominio;
    QString dsDataBaseName;
    QString dsNumeroIP;
    QString dsNomeAliasBDE;
    QString dsLoginBanco;
    QString dsSenhaBanco;  // scrambled
    QString flBaseCliente;
};

// The provider the installation's databases are reached through: its PROVIDER setting, else
// SQL Server's.
QString ProvedorInstalacao();

// The domain database's connection string: the installation's user and unscrambled password,
// catalog DomainDataBaseName (trimmed, "Tarvello" when empty) on ServerName (trimmed); without
// a ServerName, catalog "TARVELLO" on the installation's default server.
QString StringConexaoDominio();

// A connection string with the installation's provider and the given values; values that hold
// a ";" are quoted, so no value can add keys of its own.
QString StringConexao(const QString& servidor, const QString& banco, const QString& usuario,
                      const QString& senha, const QString& nomeAplicacao = QString());

// Whether the installation can open that database: on the embedded engine the file exists; on
// SQL Server the driver is installed and a database is named.
bool BancoAcessivel(const QString& servidor, const QString& banco);

// The executable's file name before ".exe" (exact case; empty without it), a blank and the
// version.
QString NomeAplicacao(const QString& nomeExecutavel, const QString& versao);

// A value stored scrambled, in plain text (empty stays empty).
QString Desembaralha(const QString& valor);

}  // namespace kdv::login
