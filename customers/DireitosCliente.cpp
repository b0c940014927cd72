/*
 * Maps each right of the customer window to its access code in module 20 and in module 30, and
 * fills the window's flags from that table. leDireitosCliente picks the code column by module,
 * asks the access library about each row and stores the answer at the right's enum position. Other
 * code can read the same table through tabelaDireitosCliente.
 */
#include "customers/DireitosCliente.h"

#include "core/lib/UDireitosAcesso.h"

namespace kdv::customers {

namespace {

using D = DireitoCliente;

// Rows are found by their key, not by position, so their order is free. A right without a row
// would keep whatever its flag held before, and a second row for the same right would overwrite
// the first. The codes cannot be computed from one another: most pairs share their last three
// digits, but CheckList ends in 004 and 002, and AlertasPorAE and ManutencaoVeiculo use one code
// for both modules.
const forms::DireitoModulo<DireitoCliente> kDireitos[] = {
    {D::Incluir, "200001001", "300007001", "\"Novo\"; with 002 the edits of the data sets"},
    {D::Alterar, "200001002", "300007002", "editing; \"Salvar\" with 001 or 002"},
    {D::Excluir, "200001003", "300007003", "\"Excluir\""},
    {D::Pesquisar, "200001004", "300007004", "\"Pesquisar\""},
    {D::Contrato, "200001005", "300007005", "sub-register button \"Contrato\""},
    {D::Reservado006, "200001006", "300007006", "no effect in this window"},
    {D::Contingencia, "200001007", "300007007", "sub-register button \"Contingência\""},
    {D::Contato, "200001008", "300007008", "sub-register button \"Contato\""},
    {D::Rota, "200001009", "300007009", "sub-register button \"Rota\""},
    {D::Transportadora, "200001010", "300007010", "sub-register button \"Transportadora\""},
    {D::PessoaFisica, "200001011", "300007011", "sub-register button \"P. Física\""},
    {D::Cooperado, "200001012", "300007012", "sub-register button \"Resp./Cooper.\""},
    {D::Veiculos, "200001013", "300007013", "sub-register button \"Veículos\""},
    {D::GestorFrota, "200001014", "300007014", "sub-register button \"Gestor Frota\""},
    {D::Embarcador, "200001015", "300007015", "sub-register button \"Embarcador\""},
    {D::Identificacao, "200001017", "300007017",
     "identification and address tabs, the groups of tab \"Cadastro\""},
    {D::Parametros, "200001018", "300007018",
     "parameter groups of \"Geral\" and \"Viagem\" editable; the day and hour edits"},
    {D::Seguradora, "200001019", "300007019", "sub-register button \"Seguradora\""},
    {D::Corretora, "200001020", "300007020", "sub-register button \"Corretora\""},
    {D::ZupPpa, "200001021", "300007021", "tab \"ZUP/PPA\""},
    {D::PontoApoio, "200001022", "300007022", "sub-register button \"Pto Apoio\""},
    {D::Macros, "200001023", "300007023", "the groups of tab \"Macros/NCs/Velocidades/Controles\""},
    {D::Expirados, "200001024", "300007024", "tab \"Expirados\""},
    {D::Alertas, "200001025", "300007025", "tab \"Alertas\" and its alert e-mail list"},
    {D::EmailCliente, "200001026", "300007026", "sub-register button \"Email Cliente\""},
    {D::EmailsNConf, "200001027", "300007027", "sub-register button \"Email NConf\""},
    {D::AlertasCli, "200001028", "300007028", "sub-register button \"Alertas Cliente\""},
    {D::NConfAnulaAlerta, "200001029", "300007029", "sub-register button \"NC's x Alertas\""},
    {D::NConfAlertaJust, "200001030", "300007030", "sub-register button \"Justific NConfs\""},
    {D::PerfilConducao, "200001031", "300007031",
     "sub-register buttons \"Perfil Condução\" and \"Areas de Risco\""},
    {D::Reservado032, "200001032", "300007032", "no effect in this window"},
    {D::GruposUsuarios, "200001033", "300007033", "the user-group lists"},
    {D::ComandosNaoAutor, "200001034", "300007034", "commands not authorized by the customer"},
    {D::ControlesParametro, "200001035", "300007035", "the parameter controls that test it"},
    {D::LeituraAutomatica, "200001036", "300007036", "the two automatic-reading boxes"},
    {D::VeiculosVinculados, "200001038", "300007038", "sub-register button \"Vinculados\""},
    {D::GruposClientes, "200001039", "300007039", "the customer-group lists"},
    {D::SegurosPesquisa, "200001040", "300007040", "tab \"Seguros/Pesquisa\""},
    {D::Mensagens, "200001041", "300007041", "the editors of \"Mensagens Parametrizadas\""},
    {D::AlertasPorAE, "200001042", "200001042", "the alert lists by trip state"},
    {D::CheckList, "200280004", "300280002", "sub-register button \"Checklist\""},
    {D::ManutencaoVeiculo, "200400001", "200400001", "group \"Manutenção de veículo\" visible"},
};

}  // namespace

// The span points at the table itself, which lives as long as the program, so callers may keep it.
std::span<const forms::DireitoModulo<DireitoCliente>> tabelaDireitosCliente() {
    return kDireitos;
}

// Either right is enough: a user with only Alterar gets true.
bool DireitosCliente::edicao() const {
    return (*this)[D::Incluir] || (*this)[D::Alterar];
}

// Any other module returns before the loop, so flags from an earlier call stay as they were;
// callers must look at the result.
bool leDireitosCliente(DireitosCliente& direitos, int codModulo) {
    // Only the two modules have codes; the positions window's sub-module 301 is not one of them.
    if (codModulo != 20 && codModulo != 30)
        return false;
    // Past the check above, a module that is not 20 must be 30, so one test picks the column. For
    // module 30, Contrato is looked up as "300007005" and the answer goes to tem[4].
    for (const auto& d : kDireitos)
        direitos.tem[size_t(d.chave)] =
            kdv::PossuiDireitoAcesso(QLatin1String(codModulo == 20 ? d.modulo20 : d.modulo30));
    return true;
}

}  // namespace kdv::customers
