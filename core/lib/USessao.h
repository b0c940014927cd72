#pragma once
// The session values every window reads (operator code and names), the settings-file reader
// and the password-expiry question of the login.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <stdexcept>

namespace kdv {

// CODUSR of the session store, as a text value (empty when absent); callers convert it.
QVariant CodigoUsuario();
// NOMEUSR: the access name typed at login.
QString NomeUsuario();
// NOMEOP: the operator's full name.
QString NomeOperador();

// The settings file cannot be read.
class ArquivoIniError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The value of a key of the settings file beside the executable, read afresh on every call
// (keys compared without regard to case; empty when absent). Throws ArquivoIniError.
QString LeValorIni(const QString& chave);

// The value of a key inside a section ("[GERAL]") of the settings file, read afresh on every
// call as the classic sectioned reading does: section and key names compared without regard to
// case, blanks around names and values dropped, the first line of a key in its section counts;
// empty when absent. Throws ArquivoIniError.
QString LeValorIniSecao(const QString& secao, const QString& chave);
// The same reading over the file's lines.
QString ValorIniSecao(const QStringList& linhas, const QString& secao, const QString& chave);

// Asks the database (spVerExpSenhaOper) whether the operator's password has expired. A notice
// the database sends (the password expires soon) is shown and answers False. Database errors
// reach the caller.
bool SenhaExpirada(int codOperador);

}  // namespace kdv
