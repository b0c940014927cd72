/*
 * Finds the machine's address through its own host name, and the login through the password entry
 * of the effective user. A lookup that fails gives an empty string, not an error, so callers have
 * to expect one.
 */
#include "core/lib/UEstacao.h"

#include <netdb.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kdv::lib {

namespace {
constexpr int kTamanhoNomeUsuario = 25;  // room for the name, terminating zero included
}

QString IPEstacao() {
    char host[256] = {};
    // The last byte stays zero, so a name cut short by the buffer is still terminated.
    if (gethostname(host, sizeof host - 1) != 0)
        return {};
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* list = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &list) != 0 || !list)
        return {};
    QString ip;
    for (addrinfo* a = list; a; a = a->ai_next) {
        if (a->ai_family != AF_INET)
            continue;
        const auto* b = reinterpret_cast<const unsigned char*>(
            &reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr);
        ip = QString::asprintf("%d.%d.%d.%d", b[0], b[1], b[2], b[3]);
        break;
    }
    freeaddrinfo(list);
    return ip;
}

QString usuarioNoLimite(const QString& nome) {
    // Bytes of the local encoding are counted, not characters: 24 bytes pass, 25 give an empty
    // name rather than a cut one.
    return nome.toLocal8Bit().size() < kTamanhoNomeUsuario ? nome : QString();
}

QString UsuarioWindows() {
    QString nome;
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name)
        nome = QString::fromLocal8Bit(pw->pw_name);
    if (nome.isEmpty())
        nome = qEnvironmentVariable("USER");
    return usuarioNoLimite(nome);
}

}  // namespace kdv::lib
