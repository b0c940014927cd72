/*
 * Builds the two sets of settings the research page works from, one for vehicles and one for
 * persons, and turns situation codes into their display text. Both source queries answer the same
 * five columns for the bound :codigo, so one reader can serve either register. perfilPesquisa
 * builds both profiles at its first call and from then on hands out references to the same
 * constant objects.
 */
#include "registers/ResearchProfile.h"

#include "registers/UTrataAnexos.h"

namespace kdv::registers {

namespace {

using ui::MsgButton;
using ui::MsgIcon;

const QString kAtencao = QStringLiteral("Atenção!");
const QString kConfirmacao = QStringLiteral("Confirmação");

// The boxes copy kAtencao, and the constants of one source file are initialised from top to
// bottom, so the captions must stay above them.
const CaixaPasso kSemCliente{MsgIcon::Warning, kAtencao,
                             QStringLiteral("Não foi selecionado o cliente.")};
const CaixaPasso kErroCodigo{
    MsgIcon::Error, QStringLiteral("Erro!"),
    QStringLiteral("Erro na criação do código da pesquisa. Avise setor de Suporte.")};

// A vehicle's link counts the group's research when the vehicle is linked to a customer that
// shares a research group with the link's customer, the link's own customer included; the
// vehicle's own situation and date then stand for the research.
const QString kGrupoVeiculo = QStringLiteral(
    "EXISTS (SELECT 1 FROM VeicCli O (NOLOCK) "
    "INNER JOIN GRUPOPESQUISACLI G1 (NOLOCK) ON G1.CDCLI = O.cdCli "
    "INNER JOIN GRUPOPESQUISACLI G2 (NOLOCK) ON G2.CDGRUPOPESQUISA = G1.CDGRUPOPESQUISA "
    "WHERE O.cdVeic = VC.cdVeic AND G2.CDCLI = VC.cdCli)");

// A person's links approved (2) for a customer of the link's customer's research groups, the
// link's own included; the latest of their research dates stands for the research.
const QString kGrupoPessoa = QStringLiteral(
    "FROM PFCli O (NOLOCK) "
    "INNER JOIN GRUPOPESQUISACLI G1 (NOLOCK) ON G1.CDCLI = O.CdCli "
    "INNER JOIN GRUPOPESQUISACLI G2 (NOLOCK) ON G2.CDGRUPOPESQUISA = G1.CDGRUPOPESQUISA "
    "WHERE O.cdpfj = L.cdpfj AND O.flSitPF = 2 AND G2.CDCLI = L.CdCli");

ResearchProfile veiculo() {
    ResearchProfile p;
    // A single arg() call fills both %1 marks with kGrupoVeiculo, so situation and date hang on
    // the same test. With the vehicle at 2 and the group test true, a link at 3 reads 2 with the
    // vehicle's date; with the vehicle at 6 the same link keeps 3 and its own date, and a NULL
    // link reads 8.
    p.sqlOrigem = QStringLiteral(
                      "SELECT VC.cdCli AS CDCLI, CAD.dsNome AS DSNOME, VC.flVinculo AS FLVINCULO, "
                      "CASE WHEN V.flSitVeic = 2 AND %1 THEN 2 ELSE ISNULL(VC.flSitVeic, 8) END AS "
                      "FLSITUACAO, "
                      "CASE WHEN V.flSitVeic = 2 AND %1 THEN V.dtUltPesq ELSE VC.dtUltPesq END AS "
                      "DTPESQUISA "
                      "FROM VeicCli VC (NOLOCK) "
                      "INNER JOIN VEICULO V (NOLOCK) ON V.cdVeic = VC.cdVeic "
                      "INNER JOIN CADASTROPFJ CAD (NOLOCK) ON CAD.CdPFJ = VC.cdCli "
                      "WHERE VC.cdVeic = :codigo ORDER BY VC.dtUltPesq DESC, VC.cdCli")
                      .arg(kGrupoVeiculo);
    p.vinculos = {{QStringLiteral("A"), QStringLiteral("Agregado")},
                  {QStringLiteral("F"), QStringLiteral("Frota")},
                  {QStringLiteral("T"), QStringLiteral("Terceiro")}};
    p.procedimentoExpiracao = QStringLiteral("spConsDtExpVeic");
    // cdVeic takes the register's code here, which leaves cdPFJ as the parameter sent NULL.
    p.parametrosExpiracao = {QStringLiteral("cdCli"), QStringLiteral("cdVeic"),
                             QStringLiteral("cdPFJ"), QStringLiteral("cdOp")};
    p.parametroCodigo = QStringLiteral("cdVeic");
    p.colunaExpiracao = 2;
    p.colunaCodigo = QStringLiteral("cdveic");
    // Naming this column is what makes the request ask for an owner, so semProprietario below has
    // to be filled along with it.
    p.colunaProprietario = QStringLiteral("cdPropVeic");
    p.semCliente = kSemCliente;
    p.semCodigo = {MsgIcon::None, QString(),
                   QStringLiteral("Veículo não encontrado, selecione outro veículo para enviar "
                                  "para pesquisa")};
    p.pesquisaAberta = {MsgIcon::Warning, kAtencao,
                        QStringLiteral("Já existe uma pesquisa em aberto para este veículo.")};
    p.semProprietario = {MsgIcon::Warning, kAtencao,
                         QStringLiteral("Não foi selecionado o proprietário.")};
    p.confirmacao = {MsgIcon::Question, kConfirmacao,
                     QStringLiteral("Confirma a inclusão da Pesquisa?"),
                     MsgButton::Yes | MsgButton::No, MsgButton::Yes};
    p.erroCodigo = kErroCodigo;
    return p;
}

ResearchProfile pessoa() {
    ResearchProfile p;
    // kGrupoPessoa starts at its FROM, so the same fragment completes both the EXISTS tests and
    // the MAX, and one arg() call fills all three marks. When two approved links of the groups
    // match, the row reads 2 with the later of their dates; when none does, the link's own
    // situation and date are used, a NULL situation reading 8.
    p.sqlOrigem =
        QStringLiteral(
            "SELECT L.CdCli AS CDCLI, CAD.dsNome AS DSNOME, L.flVinculo AS FLVINCULO, "
            "CASE WHEN EXISTS (SELECT 1 %1) THEN 2 ELSE ISNULL(L.flSitPF, 8) END AS FLSITUACAO, "
            "CASE WHEN EXISTS (SELECT 1 %1) THEN (SELECT MAX(O.dtUltPesq) %1) "
            "ELSE L.dtUltPesq END AS DTPESQUISA "
            "FROM PFCli L (NOLOCK) "
            "INNER JOIN CADASTROPFJ CAD (NOLOCK) ON CAD.CdPFJ = L.CdCli "
            "WHERE L.cdpfj = :codigo ORDER BY L.dtUltPesq DESC, L.CdCli")
            .arg(kGrupoPessoa);
    p.vinculos = {{QStringLiteral("A"), QStringLiteral("Agregado")},
                  {QStringLiteral("F"), QStringLiteral("Funcionário")},
                  {QStringLiteral("T"), QStringLiteral("Terceiro")}};
    p.procedimentoExpiracao = QStringLiteral("spConsDtExpPF");
    p.parametrosExpiracao = {QStringLiteral("cdPFJ"), QStringLiteral("cdVeic"),
                             QStringLiteral("cdCli"), QStringLiteral("cdOp")};
    p.parametroCodigo = QStringLiteral("cdPFJ");
    // colunaExpiracao is left at -1, so this name decides where the date is read.
    p.campoExpiracao = QStringLiteral("dtExpirPF");
    p.marcaCNHVencida = true;
    p.colunaCodigo = QStringLiteral("cdpfj");
    p.semCliente = kSemCliente;
    p.semCodigo = {MsgIcon::Warning, kAtencao,
                   QStringLiteral("Perfil profissional não encontrado, selecione outro perfil "
                                  "para enviar para pesquisa.")};
    p.pesquisaAberta = {MsgIcon::Warning, kAtencao,
                        QStringLiteral("Já existe uma pesquisa em aberto para este perfil")};
    p.confirmacao = {MsgIcon::Question, kConfirmacao,
                     QStringLiteral("Confirma a inclusão da pesquisa?"),
                     MsgButton::Yes | MsgButton::No, MsgButton::No};
    p.erroCodigo = kErroCodigo;
    p.salvaPessoa = true;
    return p;
}

}  // namespace

// Both profiles are built on the first call, whichever kind is asked for, and C++ runs that
// initialisation once even with several threads. A tipo other than kAnexoVeiculo gets the person's
// profile. The builders read this file's constants, so do not call it while another source file's
// globals are still being initialised.
const ResearchProfile& perfilPesquisa(int tipo) {
    static const ResearchProfile kVeiculo = veiculo();
    static const ResearchProfile kPessoa = pessoa();
    return tipo == kAnexoVeiculo ? kVeiculo : kPessoa;
}

// The source queries turn a NULL situation into 8, which reads SEM PESQUISA here; a code without a
// case, such as 7, gives an empty string.
QString TextoSituacaoPesquisa(int situacao) {
    switch (situacao) {
        case 0:
            return QStringLiteral("AGUARDANDO PESQUISA");
        case 1:
            return QStringLiteral("EM PESQUISA");
        case kSitIndicado:
            return QStringLiteral("INDICADO");
        case 3:
            return QStringLiteral("NÃO INDICADO");
        case 4:
            return QStringLiteral("CANCELADO");
        case 5:
            return QStringLiteral("AGUARDANDO CONTATO");
        case kSitExpirado:
            return QStringLiteral("CADASTRO EXPIRADO");
        case kSitSemPesquisa:
            return QStringLiteral("SEM PESQUISA");
        case 13:
            return QStringLiteral("EM ANÁLISE");
        default:
            return QString();
    }
}

}  // namespace kdv::registers
