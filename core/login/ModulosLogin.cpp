/*
 * Finds the module by looking for each table name in the whole path, folders included, so several
 * rows may match and the table's order decides.
 */
#include "core/login/ModulosLogin.h"

namespace kdv::login {

namespace {

struct Linha {
    const char* nome;
    const char* texto;
    int codModulo;  // 0: the row leaves the code as it is
    bool exigeRamal;
};

constexpr Linha kModulos[] = {
    {"Brasmel", "Módulo Roruvoda", 30, true},    {"Quintar", "Módulo Tabelas Básicas", 20, false},
    {"Fendrel", "Módulo Faturamento", 0, false}, {"Palvorin", "Módulo Relatórios", 40, false},
    {"Sarnec", "Módulo de Rotas", 0, false},     {"Tivrosk", "Módulo de Transf. Sinal", 0, false},
    {"Gavrel", "Módulo de Pesquisa", 0, false},  {"Welkand", "Módulo de Welkand", 0, false},
    {"Korvid", "Módulo de Cadastro", 0, false},
};

}  // namespace

ModuloLogin ModuloDoExecutavel(const QString& caminhoExecutavel) {
    const QString caminho = caminhoExecutavel.toUpper();
    ModuloLogin modulo;
    // Text, code and flag build up separately. For "D:\BRASMEL\SARNEC.EXE" the first row sets code
    // 30 and the extension flag; the Sarnec row then changes the text alone, since its code is 0
    // and its flag false.
    for (const Linha& linha : kModulos) {
        if (!caminho.contains(QString::fromUtf8(linha.nome).toUpper()))
            continue;
        modulo.texto = QString::fromUtf8(linha.texto);
        if (linha.codModulo != 0)
            modulo.codModulo = linha.codModulo;
        if (linha.exigeRamal)
            modulo.exigeRamal = true;
    }
    return modulo;
}

}  // namespace kdv::login
