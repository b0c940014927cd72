/*
 * Builds the two fixed descriptions, one for a contract item and one for a service inside a
 * package, that drive the shared service editor. saborItem and saborPacote each fill a structure
 * once, on the first call, and return a reference to it. Both draw on the constants above them:
 * procedure argument lists put together by argumentos, names of controls to lock, SQL templates
 * and validation lines. A validation line joins a condition that is true when a rule is broken,
 * its message and the controls concerned; the conditions read the record through RegistroServico
 * and change nothing.
 */
#include "contracts/dialogs/SaborEditorServico.h"

#include <QSet>

#include "core/lib/UExportacaoERP.h"

namespace kdv::contracts {

namespace {

using R = RegistroServico;

bool servicoEh(const R& r, std::initializer_list<qint64> servicos) {
    const qint64 s = r.inteiro("CDPRODUTOFATURAMENTO");
    for (qint64 v : servicos)
        if (s == v)
            return true;
    return false;
}

// False for other services, so lines for different services can sit in one list without disturbing
// each other. With service 11 and VLTEMPOEXP2 at 0, the line for 11 and that field applies, while
// the line for service 2 and the same field does not. The lowest term accepted is 1.
bool prazoAusente(const R& r, qint64 servico, const char* prazo) {
    return r.inteiro("CDPRODUTOFATURAMENTO") == servico && r.inteiro(prazo) < 1;
}

// The argument lists of the procedures, as the database declares them.
const QStringList kComunsInicio{"CDPRODUTOFATURAMENTO",
                                "CDUNIDADEFATURAMENTO",
                                "VLPRODUTOFATURAMENTO",
                                "CDUNIDADEFATFRANQUIA",
                                "VLFRANQUIA",
                                "FLTRANSBORDOFRANQUIA",
                                "CDPRODUTOFATURAMENTOTRANSBORDO",
                                "CDUNIDADEFATTRANSBORDO",
                                "VLPRODUTOFATTRANSBORDO",
                                "CDFONTEPAGADORA",
                                "DSOBSERVACAO",
                                "VLCARENCIAFATURAMENTO",
                                "FLPRORATA",
                                "VLDESCONTO",
                                "QTPARCELADESCONTO",
                                "CDCENTROCUSTOCLIENTE"};
const QStringList kComunsMeio{"CDUNIDADEFATDESCONTO",
                              "CDUNIDADEFATCARENCIA",
                              "CDTIPORASTREAMENTO",
                              "FLTIPOOPERACAO",
                              "CDTPNCONF",
                              "CDCLASSENCONF",
                              "DTTERMINO",
                              "CDFONTEPAGADORACLIENTE"};

// The item's update takes cdCentroReceita before dtVigencia; its insert and both package
// procedures after.
QStringList argumentos(const QString& primeiro, const QString& pai, bool inclusao, bool item) {
    // The list is built front to back, since its order is part of what it states: row key, parent
    // key when given, 16 common names, DTVIGENCIA and CDCENTRORECEITA, company and operator, 8
    // common names, then a tail of 11 names for an item or 7 for a package. An item insert gets 1
    // + 1 + 16 + 2 + 2 + 8 + 11 = 41 names and its update, without a parent, 40; a package insert
    // gets 37 and its update 36.
    QStringList a{primeiro};
    if (!pai.isEmpty())
        a << pai;
    a << kComunsInicio;
    if (inclusao || !item)
        a << QStringLiteral("DTVIGENCIA") << QStringLiteral("CDCENTRORECEITA");
    else
        a << QStringLiteral("CDCENTRORECEITA") << QStringLiteral("DTVIGENCIA");
    a << QStringLiteral("CDEMPRESAFATURAMENTO")
      << (inclusao ? QStringLiteral("CDOPINCL") : QStringLiteral("CDOPALTER"));
    a << kComunsMeio;
    // The seven names of the package tail are in the item tail too, but QTPRODUTOFATURAMENTO
    // stands before the three VLTEMPOEXP names there and after them here, so the tails cannot be
    // merged into one common part.
    if (item)
        a << QStringList{
            "FLITEMADICIONAL",  "QTPRODUTOFATURAMENTO", "VLTEMPOEXP1", "VLTEMPOEXP2",
            "VLTEMPOEXP3",      "NRCGCCPFPAGADOR",      "VLSEQNF",     "FLINIBECOBRANCACONSREGRAGR",
            "CDMOTIVOREDUZIDO", "NRWORKFLOW",           "DSFLUXO"};
    else
        a << QStringList{"VLTEMPOEXP1",
                         "VLTEMPOEXP2",
                         "VLTEMPOEXP3",
                         "QTPRODUTOFATURAMENTO",
                         "NRCGCCPFPAGADOR",
                         "VLSEQNF",
                         "FLINIBECOBRANCACONSREGRAGR"};
    return a;
}

// Constants of one file are initialised from top to bottom, and the validation lines below take
// these texts and control lists when they are built. A message moved under the line that uses it
// would be read before it is constructed.
const QString kMsgServico = QStringLiteral("- É necessário selecionar o serviço!");
const QString kMsgNConfNenhuma =
    QStringLiteral("- É necessário selecionar a não conformidade ou a classe da não conformidade!");
const QString kMsgNConfAmbas = QStringLiteral(
    "- Não é permitido que seja selecionado ao mesmo tempo a não conformidade e a "
    "classe da não conformidade!");
const QString kMsgUnidade = QStringLiteral("- É necessário selecionar a unidade do serviço!");
const QString kMsgValor = QStringLiteral("- É necessário informar o valor do serviço!");
const QString kMsgQtFranquia = QStringLiteral("- É necessário informar a quantidade da franquia!");
const QString kMsgUnFranquia = QStringLiteral("- É necessário informar a unidade da franquia!");
const QString kMsgFonte = QStringLiteral("- É necessário informar a fonte pagadora!");
const QString kMsgPagador = QStringLiteral("- É necessário informar o cliente pagador!");

const QStringList kServico{"dblServico", "dblCdProdutoFaturamento"};
const QStringList kNConf{"cmbNaoConformidade", "cmbClasseNaoConformidade"};

// The lines both flavours check alike (whole amounts: below 1 is 0 or less).
const LinhaVerificacao kSemServico{
    [](const R& r) { return r.inteiro("CDPRODUTOFATURAMENTO") <= 0; }, kMsgServico, kServico};
// Together with kNConfAmbas this asks for exactly one of the two codes when the service's flag is
// set: CDTPNCONF 5 with CDCLASSENCONF 0 breaks neither line, 0 with 0 breaks this one, and 5 with
// 101 breaks the next.
const LinhaVerificacao kSemNConf{[](const R& r) {
                                     return r.servico("FLPERMITENCONF") &&
                                            r.inteiro("CDTPNCONF") <= 0 &&
                                            r.inteiro("CDCLASSENCONF") <= 0;
                                 },
                                 kMsgNConfNenhuma, kNConf};
const LinhaVerificacao kNConfAmbas{[](const R& r) {
                                       return r.servico("FLPERMITENCONF") &&
                                              r.inteiro("CDTPNCONF") > 0 &&
                                              r.inteiro("CDCLASSENCONF") > 0;
                                   },
                                   kMsgNConfAmbas, kNConf};
const LinhaVerificacao kSemUnidade{
    [](const R& r) { return r.inteiro("CDUNIDADEFATURAMENTO") <= 0; }, kMsgUnidade, {"cmbUnidade"}};
// This line and kSemUnFranquia keep unit and quantity together: unit 3 with quantity 0 breaks this
// one, quantity 10 without a unit breaks the next, and both left at zero are accepted.
const LinhaVerificacao kSemQtFranquia{[](const R& r) {
                                          return r.inteiro("CDUNIDADEFATFRANQUIA") > 0 &&
                                                 r.inteiroDe("VLFRANQUIA") <= base::Decimal();
                                      },
                                      kMsgQtFranquia,
                                      {"edQtFranquia"}};
const LinhaVerificacao kSemUnFranquia{[](const R& r) {
                                          return r.inteiroDe("VLFRANQUIA") > base::Decimal() &&
                                                 r.inteiro("CDUNIDADEFATFRANQUIA") <= 0;
                                      },
                                      kMsgUnFranquia,
                                      {"dblUnidadeFranquia"}};
const LinhaVerificacao kSemFonte{
    [](const R& r) { return r.inteiro("CDFONTEPAGADORA") <= 0; }, kMsgFonte, {"cmbFontePagadora"}};
// The payer is required with source 1 and no other. A source of 0 is reported by kSemFonte and
// adds no second message here.
const LinhaVerificacao kSemPagador{[](const R& r) {
                                       return r.inteiro("CDFONTEPAGADORA") == 1 &&
                                              r.texto("NRCGCCPFPAGADOR").isEmpty();
                                   },
                                   kMsgPagador,
                                   {"cmbClientePagador"}};

QList<LinhaVerificacao> verificacoesItem() {
    // The lambdas below capture these values and helpers by copy, because the returned list is
    // kept in a static structure and outlives this function's locals; captured by reference they
    // would dangle.
    const base::Decimal zero;
    const base::Decimal um = base::Decimal::fromInt(1);
    // These services need all three terms, tested by the last three lines of the list. Service 13
    // with VLTEMPOEXP2 at 12 and the other two at 0 breaks the Frota and the Terceiro lines.
    const auto prazos = [](const R& r) { return servicoEh(r, {12, 13, 14, 21, 22}); };
    const auto transbordo = [](const R& r) { return r.inteiro("FLTRANSBORDOFRANQUIA") == 1; };
    // The three period lines test this first. A missing date then gives its own message alone,
    // with no comparison against an invalid QDate, which Qt orders before the valid ones.
    const auto datas = [](const R& r) {
        return r.data("DTVIGENCIA").isValid() && r.data("DTTERMINO").isValid();
    };
    // Both ends are inclusive: with a permitted period of 01/01 to 31/12, the date 31/12 is
    // accepted and 01/01 of the next year is outside. The %1 and %2 in the two messages that go
    // with this test are not filled here and must survive a change of wording.
    const auto fora = [](const R& r, const QDate& d) {
        return d < r.inicioPermitido() || d > r.fimPermitido();
    };
    return {
        {[](const R& r) { return !r.data("DTVIGENCIA").isValid(); },
         QStringLiteral("- É necessário informar a data inicial da vigência!"),
         {"edtDtVigencia"}},
        {[](const R& r) { return !r.data("DTTERMINO").isValid(); },
         QStringLiteral("- É necessário informar a data final da vigência!"),
         {"edDtTermino"}},
        {[=](const R& r) { return datas(r) && r.data("DTVIGENCIA") > r.data("DTTERMINO"); },
         QStringLiteral("- Período de vigência inválido!"),
         {"edtDtVigencia", "edDtTermino"}},
        {[=](const R& r) { return datas(r) && fora(r, r.data("DTVIGENCIA")); },
         QStringLiteral("- Data de vigência do serviço deve estar entre o período de vigência do "
                        "contrato (%1 até %2)!"),
         {"edtDtVigencia"}},
        {[=](const R& r) { return datas(r) && fora(r, r.data("DTTERMINO")); },
         QStringLiteral("- Data de término do serviço deve estar entre o período de vigência do "
                        "contrato (%1 até %2)!"),
         {"edDtTermino"}},
        kSemServico,
        {[](const R& r) {
             // The unit, not the service, decides whether a quantity is required. That is why the
             // item's unit query has to select FLPERMITEQUANTIDADE.
             return r.unidade("FLPERMITEQUANTIDADE") && r.inteiro("QTPRODUTOFATURAMENTO") <= 0;
         },
         QStringLiteral("- É necessário informar a quantidade!"),
         {"edQtProdutoServico"}},
        kSemNConf,
        kNConfAmbas,
        kSemUnidade,
        {[=](const R& r) {
             // A zero or negative amount is refused unless one of the three flags lifts the rule,
             // so 0 is accepted when FLPACOTE is set. The amount is read with valor here, while
             // the package flavour's line uses inteiroDe; the two lines are not interchangeable.
             return r.valor("VLPRODUTOFATURAMENTO") <= zero && !r.servico("FLACEITANEGATIVO") &&
                    !r.servico("FLPACOTE") && !r.unidade("FLPERMITEGRADEVALORES");
         },
         kMsgValor,
         {"edValor"}},
        {[](const R& r) { return r.itemDesconto() && r.texto("NRWORKFLOW").isEmpty(); },
         QStringLiteral("- É necessário informar o Número WorkFlow."),
         {"edtWorkFlow"}},
        {[](const R& r) { return r.itemDesconto() && r.motivoReduzido().isEmpty(); },
         QStringLiteral("- É necessário informar o Motivo Reduzido."),
         {"cbMotivoReduzido"}},
        kSemQtFranquia,
        kSemUnFranquia,
        {[=](const R& r) {
             // This and the next two lines apply while FLTRANSBORDOFRANQUIA is 1; with it at 0, an
             // empty service, unit and value are accepted.
             return transbordo(r) && r.inteiro("CDPRODUTOFATURAMENTOTRANSBORDO") < 1;
         },
         QStringLiteral("- É necessário selecionar o serviço do transbordo!"),
         {"cmbServicoTransbordo"}},
        {[=](const R& r) { return transbordo(r) && r.inteiro("CDUNIDADEFATTRANSBORDO") < 1; },
         QStringLiteral("- É necessário selecionar a unidade do transbordo!"),
         {"cmbUnidadeTransbordo"}},
        {[=](const R& r) { return transbordo(r) && r.inteiroDe("VLPRODUTOFATTRANSBORDO") < um; },
         QStringLiteral("- É necessário informar o valor do transbordo!"),
         {"edValorTransbordo"}},
        kSemFonte,
        kSemPagador,
        {[](const R& r) { return prazoAusente(r, 13, "VLTEMPOEXP2"); },
         QStringLiteral("- É necessário informar o prazo de validade da pesquisa de carreta!"),
         {"edtAgregado"}},
        {[](const R& r) { return prazoAusente(r, 12, "VLTEMPOEXP1"); },
         QStringLiteral("- É necessário informar o prazo de validade da pesquisa de veículo!"),
         {"edtFrota"}},
        {[](const R& r) { return prazoAusente(r, 14, "VLTEMPOEXP3"); },
         QStringLiteral(
             "- É necessário informar o prazo de validade da pesquisa do perfil de proprietário!"),
         {"edtTerceiro"}},
        {[](const R& r) { return prazoAusente(r, 11, "VLTEMPOEXP1"); },
         QStringLiteral("- É necessário informar o prazo de validade da pesquisa do perfil do "
                        "motorista frota!"),
         {"edtFrota"}},
        {[](const R& r) { return prazoAusente(r, 11, "VLTEMPOEXP2"); },
         QStringLiteral("- É necessário informar o prazo de validade da pesquisa do perfil do "
                        "motorista agregado!"),
         {"edtAgregado"}},
        {[](const R& r) { return prazoAusente(r, 22, "VLTEMPOEXP2"); },
         QStringLiteral("- É necessário informar o prazo de validade da consulta de carreta!"),
         {"edtAgregado"}},
        {[](const R& r) {
             // Service 999 is accepted with unit 7 and a value of exactly 100. Either difference
             // is enough to break the rule: unit 7 with 50 does, and so does another unit with
             // 100.
             return r.inteiro("CDPRODUTOFATURAMENTO") == 999 &&
                    (r.inteiro("CDUNIDADEFATURAMENTO") != 7 ||
                     r.inteiroDe("VLPRODUTOFATURAMENTO") != base::Decimal::fromInt(100));
         },
         QStringLiteral("- Este tipo de desconto somente pode ser utilizado para 100%!"),
         {"edValor"}},
        {[](const R& r) { return prazoAusente(r, 21, "VLTEMPOEXP1"); },
         QStringLiteral("- É necessário informar o prazo de validade da consulta de veículo!"),
         {"edtFrota"}},
        {[](const R& r) { return prazoAusente(r, 2, "VLTEMPOEXP1"); },
         QStringLiteral("- É necessário informar o prazo de validade da consulta do perfil do "
                        "motorista frota!"),
         {"edtFrota"}},
        {[](const R& r) { return prazoAusente(r, 2, "VLTEMPOEXP2"); },
         QStringLiteral("- É necessário informar o prazo de validade da consulta do perfil do "
                        "motorista agregado!"),
         {"edtAgregado"}},
        {[=](const R& r) { return prazos(r) && r.inteiro("VLTEMPOEXP1") < 1; },
         QStringLiteral("- É necessário informar o prazo de validade para a Frota!"),
         {"edtFrota"}},
        {[=](const R& r) { return prazos(r) && r.inteiro("VLTEMPOEXP2") < 1; },
         QStringLiteral("- É necessário informar o prazo de validade para o Agregado!"),
         {"edtAgregado"}},
        {[=](const R& r) { return prazos(r) && r.inteiro("VLTEMPOEXP3") < 1; },
         QStringLiteral("- É necessário informar o prazo de validade para o Terceiro!"),
         {"edtTerceiro"}},
    };
}

QList<LinhaVerificacao> verificacoesPacote() {
    const base::Decimal zero;
    // No flag of the service or unit lifts the value rule here, unlike the item's. Dates,
    // quantity, discount, transbordo and terms have no line in this list.
    return {
        kSemServico,
        kSemNConf,
        kNConfAmbas,
        kSemUnidade,
        {[=](const R& r) { return r.inteiroDe("VLPRODUTOFATURAMENTO") <= zero; },
         kMsgValor,
         {"edValor"}},
        kSemQtFranquia,
        kSemUnFranquia,
        kSemFonte,
        kSemPagador,
    };
}

// The %1 takes further columns and stands at the end of the select list because ORDER BY 2 sorts
// by position: a column put before the description would change the sort without an error.
// saborItem adds the two flags its validation lines read, and saborPacote adds nothing.
const QString kUnidades = QStringLiteral(
    "SELECT U.CDUNIDADEFATURAMENTO, UPPER(U.DSUNIDADEFATURAMENTO) AS DSUNIDADEFATURAMENTO, "
    "U.FLPERMITEITEMPERCENTUAL%1 FROM FATPRODUTOFATURAMENTOUNIDADE P (NOLOCK) INNER JOIN "
    "FATUNIDADEFATURAMENTO U (NOLOCK) ON U.CDUNIDADEFATURAMENTO = P.CDUNIDADEFATURAMENTO "
    "WHERE P.CDPRODUTOFATURAMENTO = :CDPRODUTOFATURAMENTO ORDER BY 2");

const QString kPergunta = QStringLiteral(
    "Existem alterações pendentes, se você fechar o formulário, as alterações serão perdidas%1 "
    "Deseja realmente sair?");

// Controls both flavours lock alike.
const QStringList kTravadosComuns{"edtDtVigencia",
                                  "dblServico",
                                  "dblCdProdutoFaturamento",
                                  "cmbNaoConformidade",
                                  "cmbClasseNaoConformidade",
                                  "cmbUnidade",
                                  "edQtProdutoServico",
                                  "edValor",
                                  "dblUnidadeFranquia",
                                  "edQtFranquia",
                                  "edtFrota",
                                  "edtAgregado",
                                  "edtTerceiro",
                                  "cmbFontePagadora",
                                  "edSeqPedido",
                                  "ckNaoCobrarConsulta"};

}  // namespace

// 1036 and 1037 belong to this set but not to the services whose terms verificacoesItem requires.
// The two lists are separate, so a service added to one does not reach the other.
bool ehServicoPrazos(qint64 servico) {
    static const QSet<qint64> servicos{12, 13, 14, 21, 22, 1036, 1037};
    return servicos.contains(servico);
}

const SaborEditorServico& saborItem() {
    // The lambda runs once, at the first call. EditorServico keeps the result by reference, so it
    // must be this static object and not a local copy. Inside the lambda, chave and chavePai have
    // to be set before argumentos receives them.
    static const SaborEditorServico s = [] {
        SaborEditorServico s;
        s.titulo = QStringLiteral("Adicionar/Editar Serviço");
        s.nomeJanela = QStringLiteral("frmCadContratoNewServico");
        s.tabela = QStringLiteral("FATITEMCONTRATO");
        s.chave = QStringLiteral("CDITEMCONTRATO");
        s.chavePai = QStringLiteral("CDCONTRATO");
        s.temTransbordo = s.temDesconto = s.temObservacao = s.temFluxo = s.temGrade =
            s.temItemAdicional = true;
        s.sqlUnidades =
            kUnidades.arg(QStringLiteral(", U.FLPERMITEQUANTIDADE, U.FLPERMITEGRADEVALORES"));
        s.sqlClassesNConf = QStringLiteral(
            "SELECT CDCODIGO, DSDESC FROM COMBOFIXA (NOLOCK) WHERE DSCHAVE = 'nconfclasse' AND "
            "CDCODIGO >= 100 ORDER BY DSDESC");
        s.tabelaERP = kdv::TabelaClientesERP;
        s.rotuloSeguradoraERP = QStringLiteral("Seguradora pagadora - Protheus");
        s.regrasPrazosItem = true;
        s.regrasUnidadeItem = true;
        s.servicoNaCorDaDica = true;
        s.tituloPrazos = QStringLiteral("Prazo de expiração das pesquisas (em meses)");
        s.valoresNovos = {{QStringLiteral("FLITEMADICIONAL"), 0},
                          {QStringLiteral("FLTRANSBORDOFRANQUIA"), 0},
                          {QStringLiteral("FLINIBECOBRANCACONSREGRAGR"), 0}};
        // The names are plain strings that the compiler cannot check against the editor's
        // controls, so a renamed control has to be changed here too. In both flavours edDtTermino
        // is in the read-only list and not in the invoiced one, so the invoiced list does not lock
        // the end date.
        s.travadosFaturado =
            kTravadosComuns + QStringList{"edtUtilizaProRata",    "ckTransbordo",
                                          "cmbServicoTransbordo", "cmbUnidadeTransbordo",
                                          "edValorTransbordo",    "cmbClientePagador",
                                          "ckItemAdicional",      "edtWorkFlow",
                                          "cbMotivoReduzido",     "dbeFluxoVenda"};
        s.observacaoTravadaPrazos = true;
        s.travadosSomenteLeitura =
            kTravadosComuns +
            QStringList{"edDtTermino",           "edtUtilizaProRata",    "ckTransbordo",
                        "edCdServicoTransbordo", "cmbServicoTransbordo", "cmbUnidadeTransbordo",
                        "edValorTransbordo",     "ckItemAdicional",      "mmObservacao",
                        "btnIncluirGrade",       "btnExcluirGrade"};
        s.verificacoes = verificacoesItem();
        // Two periods overlap when each starts no later than the other ends: a stored row of 01/01
        // to 30/06 matches a new one starting on 30/06, but not one starting on 01/07. ISNULL
        // turns a null flag into 0; without it NULL <> 1 would be unknown and the row would not
        // count.
        s.sqlDuplicado = QStringLiteral(
            "SELECT TOP 1 1 FROM FATITEMCONTRATO (NOLOCK) WHERE CDCONTRATO = :PAI AND "
            "CDPRODUTOFATURAMENTO = :SERVICO AND ISNULL(FLITEMADICIONAL, 0) <> 1 AND "
            "DTVIGENCIA <= :FIM AND DTTERMINO >= :INICIO");
        s.perguntaDuplicado = QStringLiteral(
            "Já existe este serviço cadastrado no contrato dentro do mesmo período. Deseja "
            "realmente cadastrá-lo novamente?");
        s.adicionalDispensaPergunta = true;
        s.procIncluir = QStringLiteral("FATspItemContratoIncluir");
        s.argsIncluir = argumentos(s.chave, s.chavePai, true, true);
        s.procAlterar = QStringLiteral("FATspItemContratoAlterar");
        s.argsAlterar = argumentos(s.chave, {}, false, true);
        s.direitoSalvar = QStringLiteral("090008008");
        s.perguntaFechamento = kPergunta.arg(QLatin1Char('.'));
        return s;
    }();
    return s;
}

const SaborEditorServico& saborPacote() {
    static const SaborEditorServico s = [] {
        SaborEditorServico s;
        s.titulo = QStringLiteral("Adicionar item ao pacote");
        s.nomeJanela = QStringLiteral("frmCadContratoNewPacoteServico");
        s.tabela = QStringLiteral("FATITEMCONTRATOPACOTE");
        s.chave = QStringLiteral("CDITEMCONTRATOPACOTE");
        s.chavePai = QStringLiteral("CDITEMCONTRATO");
        s.sqlUnidades = kUnidades.arg(QString());
        // BETWEEN includes both ends, so codes 100 to 104 qualify. The item's query has no upper
        // limit: a code of 105 would meet its condition but not this one.
        s.sqlClassesNConf = QStringLiteral(
            "SELECT CDCODIGO, DSDESC FROM COMBOFIXA (NOLOCK) WHERE DSCHAVE = 'NCONFCLASSE' AND "
            "CDCODIGO BETWEEN 100 AND 104 ORDER BY DSDESC");
        // Companies 1 and 2 share one table, 3 and 4 another. Other codes get an empty name, so
        // whoever uses the result has to cope with having no table.
        s.tabelaERP = [](int empresa) {
            if (empresa == 1 || empresa == 2)
                return QStringLiteral("SA1010");
            if (empresa == 3 || empresa == 4)
                return QStringLiteral("SA1020");
            return QString();
        };
        s.rotuloSeguradoraERP = QStringLiteral("Seguradora pagadora (Protheus)");
        s.regraInstrucao = true;
        s.regraValorPacote = true;
        s.tituloPagador = QStringLiteral("Faturamento do excedente");
        s.tituloPrazos = QStringLiteral("Prazo de expiração das pesquisas (em meses)");
        s.travadosFaturado = kTravadosComuns + QStringList{"cmbClientePagador"};
        s.travadosSomenteLeitura =
            kTravadosComuns +
            QStringList{"btnSalvar", "edDtTermino", "edtUtilizaProRata", "cmbClientePagador"};
        s.verificacoes = verificacoesPacote();
        // Unlike the item's query, this one has no dates: a row of the same service under the same
        // parent matches whatever its period, and PAI and SERVICO are the parameters it needs.
        s.sqlDuplicado = QStringLiteral(
            "SELECT TOP 1 1 FROM FATITEMCONTRATOPACOTE (NOLOCK) WHERE CDITEMCONTRATO = :PAI AND "
            "CDPRODUTOFATURAMENTO = :SERVICO");
        s.perguntaDuplicado = QStringLiteral(
            "Já existe este serviço cadastrado no pacote dentro do período. Deseja realmente "
            "cadastrá-lo novamente?");
        s.procIncluir = QStringLiteral("FATspItemContratoPacoteIncluir");
        // The parent here is the item that holds the package, so CDITEMCONTRATO is the second
        // name, where the item's insert has CDCONTRATO.
        s.argsIncluir = argumentos(s.chave, s.chavePai, true, false);
        s.procAlterar = QStringLiteral("FATspItemContratoPacoteAlterar");
        // With the last argument false, the update keeps DTVIGENCIA before CDCENTRORECEITA as the
        // insert does, and ends with the seven-name tail.
        s.argsAlterar = argumentos(s.chave, {}, false, false);
        s.direitoSalvar = QStringLiteral("090008019");
        s.perguntaFechamento = kPergunta.arg(QLatin1Char(','));
        s.editaAoAbrir = true;
        return s;
    }();
    return s;
}

}  // namespace kdv::contracts
