#pragma once
// The route page's address for a trip context: the page's base address from the installation's
// parameters, the trip's keys, and the operator's login token enciphered under the key the page
// shares (the setting ChaveCriptoTexto). The address is never logged.

#include <QString>

class TViagem;

namespace kdv::trips {

struct LoginRota {
    QString login;
    QString senha;
    QString cdOp;  // as the session stores it
};

// The token's clear text: one line of JSON with Login, Senha, Dominio "0", CdOp and CdPas "0";
// a "\" or a double quote in a value is escaped as JSON does.
QString JsonLoginRota(const LoginRota& login);

// base + "?cdCli=..&cdMonit=..[&nrPlaca=..]&cdViag=..&cripto=" + token; the plate only when not
// blank; codes in decimal, nothing URL-encoded.
QString EnderecoRota(const QString& base, const TViagem& viagem, const QString& token);

// Reads the base address and the session operator's login, enciphers the token (a new one at
// every call) and answers the address. A failed read was shown and logged: Abort.
QString MontaUrlRota(const TViagem& viagem);

}  // namespace kdv::trips
