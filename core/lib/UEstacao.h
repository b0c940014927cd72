#pragma once
// Who and where: the workstation's IPv4 address and the login name written into audit rows.

#include <QString>

namespace kdv::lib {

// The first IPv4 address the host name resolves to, as "%d.%d.%d.%d"; empty when the name
// cannot be resolved.
QString IPEstacao();

// The login name of the user running the program; empty when it does not fit the 25 characters
// (terminating zero included) the audit row has always allowed.
QString UsuarioWindows();

// The rule of UsuarioWindows applied to a given name.
QString usuarioNoLimite(const QString& nome);

}  // namespace kdv::lib
