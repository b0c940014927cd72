/*
 * Keeps the save's steps in one list shared by the whole program and sorted by place, and prepares
 * the operator code the steps write.
 */
#include "contingency/PassosGravacao.h"

#include <algorithm>

#include "core/lib/USessao.h"

namespace kdv::contingency {

namespace {

// A local static is created at first use, so registering does not depend on the initialisation
// order of other globals.
std::vector<PassoGravacao>& passos() {
    static std::vector<PassoGravacao> p;
    return p;
}

}  // namespace

void registraPassoGravacao(PassoGravacao passo) {
    auto& p = passos();
    // Steps with the same place run in the order they were registered.
    const auto depois = std::upper_bound(
        p.begin(), p.end(), passo.ordem,
        [](int ordem, const PassoGravacao& existente) { return ordem < existente.ordem; });
    p.insert(depois, std::move(passo));
}

void removePassoGravacao(const QString& nome) {
    std::erase_if(passos(), [&](const PassoGravacao& p) { return p.nome == nome; });
}

const std::vector<PassoGravacao>& passosRegistrados() {
    return passos();
}

bool passoDaInclusao(int ordem) {
    return ordem >= OrdemGravacao::ProdutosRemovidos && ordem <= OrdemGravacao::SegurancaAdicional;
}

QVariant operadorDaGravacao() {
    const QVariant codigo = CodigoUsuario();
    const QString texto = codigo.toString();
    // Nine digits at most, 999999999, fit an int without overflow; "0042" becomes 42.
    if (texto.isEmpty() || texto.size() > 9)
        return codigo;
    int numero = 0;
    for (const QChar c : texto) {
        if (c.unicode() < u'0' || c.unicode() > u'9')
            return codigo;
        numero = numero * 10 + (c.unicode() - u'0');
    }
    return numero;
}

}  // namespace kdv::contingency
