/*
 * Turns the right codes of module 20 or 30 into the window's flags with two passes over one table.
 * The first pass settles the four base rights, the edit flag is then derived from two of them, and
 * the second pass grants the remaining rights, nearly all of which also need that flag. The result
 * is a plain value indexed by right, so nothing is shared between two openings of the window.
 */
#include "contingency/DireitosRegra.h"

namespace kdv::contingency {

namespace {

using D = Direito;

// Row order carries no meaning, since the flags are stored by key. The two codes of a row must
// both be written out because neither follows from the other: the endings agree on many rows, but
// GPRS technology is 029 in module 20 and 026 in module 30.
const forms::DireitoModulo<Direito> kDireitos[] = {
    {D::Incluir, "200004001", "300084001", "new button visible; part of the edit flag"},
    {D::Alterar, "200004002", "300084002", "auto-edit of the rule; part of the edit flag"},
    {D::Excluir, "200004003", "300084003", "delete button enabled"},
    {D::Pesquisar, "200004004", "300084004", "search button; validity-date combo"},
    {D::Produtos, "200004006", "300084006", "product buttons and moves"},
    {D::Destinos, "200004007", "300084007", "destination grid and buttons"},
    {D::Reservado08, "200004008", "300084008", "loaded; nothing depends on it"},
    {D::AbaServicos, "200004009", "300084009", "tab \"Serviços\""},
    {D::Reservado10, "200004010", "300084010", "loaded; nothing depends on it"},
    {D::AbaMonitoracao, "200004011", "300084011", "tab \"Monitoração\""},
    {D::AbaRastreamento, "200004012", "300084012", "tab \"Rastreamento\""},
    {D::Rota, "200004013", "300084013", "tab \"Rota\" and its buttons"},
    {D::Escolta, "200004014", "300084014", "tab \"Escolta\" and its buttons"},
    {D::Comboio, "200004015", "300084015", "tab \"Comboio\" and its buttons"},
    {D::Origens, "200004017", "300084017", "origin grid and buttons"},
    {D::Transportadoras, "200004018", "300084018", "transporter buttons and moves"},
    {D::PPA, "200004019", "300084019", "group \"PPA\""},
    {D::ParametrosAdicionais, "200004020", "300084020",
     "tab \"Parâmetros Adicionais\" and the AE-blocking controls"},
    {D::AbasVelocidade, "200004021", "300084021", "pages of the speed tab"},
    {D::AlertasDentroArea, "200004022", "300084022", "alerts inside risk areas"},
    {D::AlertasForaArea, "200004023", "300084023", "alerts outside risk areas"},
    {D::Duplicar, "200004024", "300084024", "\"Duplicar\" visible"},
    // Module 30 keeps the speed-limit buttons under the "300004" group.
    {D::IncluirVelocidade, "200004025", "300004027", "add speed limit"},
    {D::ExcluirVelocidade, "200004026", "300004028", "delete speed limit"},
    {D::SalvarVelocidade, "200004027", "300004029", "save speed limit"},
    {D::TecnologiaSatelital, "200004028", "300084025", "satellite technology companies"},
    {D::TecnologiaGPRS, "200004029", "300084026", "GPRS technology companies"},
    {D::GrupoComandos, "200004030", "300084030", "command-group link button visible"},
    {D::Embarcadores, "200004031", "300084031", "shipper buttons and moves"},
    {D::AlertasAE, "200004032", "300084032", "trip-authorization alert buttons and moves"},
};

// The rights decided by their code alone in the first pass. A right added here stops depending on
// the edit flag.
bool ehBase(Direito d) {
    return d == D::Incluir || d == D::Alterar || d == D::Excluir || d == D::Pesquisar;
}

}  // namespace

std::span<const forms::DireitoModulo<Direito>> tabelaDireitos() {
    return kDireitos;
}

DireitosRegra leDireitos(int codModulo) {
    DireitosRegra r;
    // The edit flag stays false here although include and alter are granted, so the two must not
    // be taken as equivalent for these modules.
    if (codModulo != 20 && codModulo != 30) {
        r.tem[size_t(D::Incluir)] = r.tem[size_t(D::Alterar)] = r.tem[size_t(D::Pesquisar)] = true;
        return r;
    }
    for (const auto& d : kDireitos)
        if (ehBase(d.chave))
            r.tem[size_t(d.chave)] =
                forms::PossuiCodigo(forms::CodigoDireito(d.modulo20, d.modulo30, codModulo));
    // Has to stand between the two loops: it reads what the first one stored, and the second one
    // depends on it.
    r.edicao = r[D::Incluir] || r[D::Alterar];
    for (const auto& d : kDireitos)
        if (!ehBase(d.chave)) {
            const bool codigo =
                forms::PossuiCodigo(forms::CodigoDireito(d.modulo20, d.modulo30, codModulo));
            // With the codes for search, products and "Duplicar" but neither include nor alter,
            // products ends false and "Duplicar" true.
            r.tem[size_t(d.chave)] = codigo && (r.edicao || d.chave == D::Duplicar);
        }
    return r;
}

}  // namespace kdv::contingency
