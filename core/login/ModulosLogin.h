#pragma once
// The modules of the suite that share the login window, told apart by the executable's path.

#include <QString>

namespace kdv::login {

struct ModuloLogin {
    QString texto;            // "Módulo de Cadastro"; empty when no module matched
    int codModulo = 0;        // CodModuloLogin
    bool exigeRamal = false;  // the module may require a phone extension
};

// Every row whose name the upper-cased path contains is applied in order: a later one replaces
// the text, and the code when it gives one.
ModuloLogin ModuloDoExecutavel(const QString& caminhoExecutavel);

}  // namespace kdv::login
