/*
 * Holds one table describing the columns of GerRiscoCli that the rule window deals with, and
 * derives from it the SQL and the default values for the rule's dataset. A row gives the column's
 * type and size, its control and place on the tabs, how it takes part in a save, and its defaults.
 * The lookups, the three statements and both default passes read this same table, so a column is
 * added or changed in one place. The statements have to be set on the dataset before it is posted.
 * New-rule defaults belong to the start of an insert, and the post defaults to the moment just
 * before a post.
 */
#include "contingency/ColunasRegra.h"

#include "platform/data/ComandosNomeados.h"
#include "platform/data/DataSet.h"

namespace kdv::contingency {

namespace {

using C = Controle;
using G = Gravacao;
using T = TipoColuna;

// Tab captions, used as .aba. They are constants so that the rows of one tab carry exactly the
// same text; a row with a different spelling would name a different tab. Rows with no .aba belong
// to no tab.
constexpr const char* kServicos = "Serviços";
constexpr const char* kRastreamento = "Rastreamento";
constexpr const char* kTipoRastreador = "Tipo rastreador (Satelital e/ou GPRS)";
constexpr const char* kParametros = "Parâmetros Adicionais";
constexpr const char* kRota = "Rota";
constexpr const char* kCheckList = "Check List";
constexpr const char* kVelocidade = "Controle de Velocidade/PPA";
constexpr const char* kMonitoracao = "Monitoração";

// Page captions inside a tab, used as .pagina. A tab without pages passes an empty text instead,
// as the services rows do.
constexpr const char* kGerais = "Parâmetros gerais";
constexpr const char* kTecnologia = "Tecnologia";
constexpr const char* kPagina1 = "Página 1";
constexpr const char* kPagina2 = "Página 2";
constexpr const char* kExcesso = "Excesso de Velocidade";

// A check box of a tab.
ColunaRegra marca(const char* nome, T tipo, const char* aba, const char* pagina, const char* grupo,
                  const char* legenda, QVariant novo = {}, const char* objeto = "") {
    // An omitted novo stays an invalid QVariant, meaning no default, which is not the same as 0:
    // flCadMot starts at 0 on a new rule, while flViagemLogistica is left untouched. Note that
    // novo comes before objeto here and after it in digitos, so rows can't be copied between the
    // two helpers without reordering the last arguments.
    return {.nome = nome,
            .tipo = tipo,
            .controle = C::Marca,
            .aba = aba,
            .pagina = pagina,
            .grupo = grupo,
            .legenda = legenda,
            .objeto = objeto,
            .novo = std::move(novo)};
}

// A digits-only edit of a tab.
ColunaRegra digitos(const char* nome, T tipo, int tamanho, const char* aba, const char* pagina,
                    const char* grupo, const char* legenda, const char* objeto = "",
                    QVariant novo = {}) {
    // The size follows the type in the argument list. Many captions hold a bar between the words
    // before the edit and those after it, as in "Idade máx veiculo|anos"; "|KM da origem" has
    // nothing before the bar. A default comes last, so vlToleranciaAtraso has to pass its object
    // name to reach it.
    return {.nome = nome,
            .tipo = tipo,
            .controle = C::Digitos,
            .aba = aba,
            .pagina = pagina,
            .grupo = grupo,
            .legenda = legenda,
            .objeto = objeto,
            .tamanho = tamanho,
            .novo = std::move(novo)};
}

// Written by the window without a plain control of its own.
ColunaRegra escrita(const char* nome, T tipo, int tamanho = 0, QVariant novo = {}) {
    // No tab, caption or control is set, yet the column is part of the insert and update. The
    // third argument is the size and the fourth the default: in escrita("flEscolta", T::SmallInt,
    // 0, 0) the first 0 is the size and the second is the value a new rule starts with.
    return {.nome = nome, .tipo = tipo, .tamanho = tamanho, .novo = std::move(novo)};
}

// For a column with no control here that still goes into the insert and update lists. It is marked
// apart from escrita so that the table shows its value is carried along and not edited.
ColunaRegra carregada(const char* nome, T tipo, int tamanho = 0) {
    return {.nome = nome, .tipo = tipo, .gravacao = G::Carregada, .tamanho = tamanho};
}

// For a column the dataset reads but the post must leave out; colunasGravadas drops these rows.
// The two alert texts are declared this way because gravaTextos writes them by its own UPDATE, and
// listing them in the post as well would give them two writers.
ColunaRegra leitura(const char* nome, T tipo, int tamanho = 0) {
    return {.nome = nome, .tipo = tipo, .gravacao = G::Leitura, .tamanho = tamanho};
}

// The single source for the functions below. Row order is kept in the column list of the SQL.
// Names are matched without regard to case, so two rows must not differ in case alone: the lookup
// would find just the first.
const std::vector<ColunaRegra>& tabela() {
    // Built on the first call and kept until the program ends. The vector is const, so it does not
    // grow or move its rows, and the references, spans and pointers given out from it stay valid.
    static const std::vector<ColunaRegra> t = {
        // Identity, band and validity (edited in the header).
        escrita("cdGerRiscoCli", T::Int),
        escrita("CdCli", T::Int),
        escrita("dtVigencia", T::DateTime),
        escrita("dsNomeRegra", T::Char, 50, QStringLiteral("REGRA")),
        escrita("vlIni", T::Money),
        escrita("vlFim", T::Money),
        {.nome = "flSituacao", .tipo = T::SmallInt, .novo = 1},
        {.nome = "flRegraRetorno", .tipo = T::SmallInt},
        {.nome = "flRevisaRegraAE",
         .tipo = T::SmallInt,
         .controle = C::Marca,
         .aba = kServicos,
         .legenda = "Não revisa a regra de GR ao inserir novos produtos na AE.",
         .noPost = 0},

        // Services.
        marca("flCadMot", T::SmallInt, kServicos, "", "Serviços:", "Cadastro de Motorista", 0,
              "ckCadMot"),
        marca("flCadAjud", T::SmallInt, kServicos, "", "Serviços:", "Cadastro de ajudantes", 0,
              "ckCadAjud"),
        marca("flCadVeic", T::SmallInt, kServicos, "", "Serviços:", "Cadastro de veículo", 0,
              "ckCadVeic"),
        marca("flMonitFone", T::SmallInt, kServicos, "", "Serviços:", "Monitoração por telefone", 0,
              "ckMonitFone"),
        marca("flRastr", T::SmallInt, kServicos, "", "Serviços:", "Rastreamento", 0, "ckRastr"),
        escrita("cdTipoRastreamento", T::Int),
        marca("flViagemLogistica", T::SmallInt, kServicos, "", "Serviços:", "Viagem logística", {},
              "ckLogistica"),
        marca("flRota", T::SmallInt, kServicos, "", "Serviços:", "Rota", 0, "ckRota"),
        marca("flCerca", T::SmallInt, kServicos, "", "Serviços:", "Cerca eletrônica", 0, "ckCerca"),
        marca("flComboio", T::SmallInt, kServicos, "", "Serviços:", "Comboio", 0, "ckComboio"),
        escrita("flEscolta", T::SmallInt, 0, 0),
        marca("flNaoRequerCarreta", T::Int, kServicos, "", "Serviços:", "Não requer carreta", {},
              "ckNaoRequerCarreta"),
        marca("flCadAgente", T::SmallInt, kServicos, "", "Serviços:", "Cadastro de agente", 0,
              "ckCadAgente"),
        marca("flViagemEscolta", T::SmallInt, kServicos, "", "Serviços:", "Viagem de escolta", {},
              "ckViagemEscolta"),
        marca("flViagemVazio", T::SmallInt, kServicos, "", "Serviços:", "Viagem vazio", {},
              "ckViagemVazio"),
        marca("flOperaEmbarque", T::SmallInt, kServicos, "", "Serviços:", "Operação Omnilink", {},
              "ckOperaEmbarque"),
        escrita("cdOpRastr", T::Int),
        escrita("cdOperaEmbarque", T::Int),
        escrita("dsServEmb", T::Char, 50),
        escrita("cdOperacaoCli", T::Int),
        marca("flMotFuncionario", T::SmallInt, kServicos, "", "Motorista:", "Funcionário"),
        marca("flMotAgregado", T::SmallInt, kServicos, "", "Motorista:", "Agregado"),
        marca("flMotTerceiro", T::SmallInt, kServicos, "", "Motorista:", "Terceiro"),
        digitos("vlTempoCadMot", T::Int, 4, kServicos, "",
                "Motorista:", "Tempo mínimo cadastro|meses"),
        digitos("vlQtdeViagMot", T::Int, 4, kServicos, "",
                "Motorista:", "Qtde. mínima viagem cliente|un."),
        digitos("vlQtdeViagMonitMot", T::Int, 4, kServicos, "",
                "Motorista:", "Qtde. mínima viagem tarvello|un."),
        marca("flVeicFrota", T::SmallInt, kServicos, "", "Veículos:", "Frota"),
        marca("flVeicAgregado", T::SmallInt, kServicos, "", "Veículos:", "Agregado"),
        marca("flVeicTerceiro", T::SmallInt, kServicos, "", "Veículos:", "Terceiro"),
        digitos("vlIdadeMaxVeiculo", T::Int, 3, kServicos, "",
                "Veículos:", "Idade máx veiculo|anos"),
        digitos("vlIdadeMaxCarreta", T::Int, 3, kServicos, "",
                "Veículos:", "Idade máx carreta|anos"),

        // Tracking.
        digitos("vlIntervMonitRisco", T::Int, 4, kRastreamento, kGerais, "",
                "Intervalo p/área de risco|minutos", "edtIntervMonitRisco"),
        digitos("vlIntervMonitNorm", T::Int, 4, kRastreamento, kGerais, "",
                "Intervalo p/área normal|minutos", "edtIntervMonitNorm"),
        digitos("vlIntervMonitBloq", T::SmallInt, 5, kRastreamento, kGerais, "",
                "Intervalo p/veículo bloqueado|minutos", "edtIntervMonitBloq"),
        {.nome = "dtRodarIni",
         .tipo = T::DateTime,
         .controle = C::Hora,
         .aba = kRastreamento,
         .pagina = kGerais,
         .grupo = "Intervalo para rodar",
         .legenda = "Hora inicial",
         .objeto = "dfDtRodarIniRastrea"},
        {.nome = "dtRodarFim",
         .tipo = T::DateTime,
         .controle = C::Hora,
         .aba = kRastreamento,
         .pagina = kGerais,
         .grupo = "Intervalo para rodar",
         .legenda = "Hora final",
         .objeto = "dfDtRodarFimRastrea"},
        marca("flTravaBau", T::Int, kRastreamento, kGerais, "Bloqueio/trava", "Travar baú", 0),
        marca("flBloqPernoite", T::Int, kRastreamento, kGerais, "Bloqueio/trava",
              "Bloquear p/pernoite", 0),
        marca("flAlertaParada", T::SmallInt, kRastreamento, kGerais, "Alerta",
              "Gera parada indevida", 1, "cbAlarmeParada"),
        marca("flGeraVeicParadoSBloq", T::SmallInt, kRastreamento, kGerais, "Alerta",
              "Parada sem bloqueio", {}, "cbParadasembloqueio"),
        marca("flAlertaIgnicaoLig", T::Int, kRastreamento, kGerais, "Alerta", "Gera Ignição ligada",
              {}, "cbIngnicaoLigada"),
        marca("flExigeVeicPossuiIE", T::SmallInt, kRastreamento, kTecnologia, "",
              "Inteligência embarcada", 0, "ckExigeVeicPossuiIE"),
        escrita("flBloqueiaVeicPossuiIE", T::SmallInt),
        escrita("flPermiteEnvioCMD", T::SmallInt),
        {.nome = "flValidaTpRastr",
         .tipo = T::SmallInt,
         .controle = C::Opcoes,
         .aba = kTipoRastreador,
         .legenda = " Verificação do tipo de rastreador ao gerar AE ",
         .objeto = "rgValidaTpRastr",
         .itens = "Não validar/bloquear emissão da AE=0|Não Exige Rastreador=3|"
                  "Validar e bloquear emissão da AE=1|Validar e não bloquear emissão da AE=2",
         .novo = 0},
        escrita("dsValidaRastSatelital", T::Char, 255),
        escrita("dsValidaRastGPRS", T::Char, 255),

        // Monitoring.
        digitos("vltempocontatofone", T::Int, 4, kMonitoracao, "", "",
                "Intervalo máximo para se comunicar com a Central|hora(s)"),

        // Trip-authorization parameters.
        digitos("vlDuracaoAe", T::Int, 9, kParametros, kPagina1, "",
                "Limitar duração da Autorização de Embarque em|dia(s)", "edtVlDuracaoAe"),
        marca("flBloqAEVeicSemPosicionamento", T::SmallInt, kParametros, kPagina1, "",
              "Bloquear na criação da AE por tempo sem posicionamento.", {}, "dbchkBloqCriacaoAE"),
        digitos("vlTempoSemPosicao", T::Int, 5, kParametros, kPagina1, "",
                "Tempo estipulado: |minuto(s)", "edtMinutosBloqueio"),
        digitos("vlTempoSolicitaTemperatura", T::Int, 4, kParametros, kPagina1, "",
                "Solicitar parâmetros de temperatura a cada |minuto(s) (apenas para tecn. "
                "Autotrac-Web)",
                "edtvlTempoSolicitaTemperatura"),
        marca("flLerAutoMacros", T::SmallInt, kParametros, kPagina1, "",
              "Ler automaticamente as macros/mensagens"),
        marca("flLerAutoAlarmes", T::SmallInt, kParametros, kPagina1, "",
              "Ler automaticamente os alarmes"),
        marca("flNaoImprimeAE", T::SmallInt, kParametros, kPagina1, "",
              "Desabilitar impressão da AE"),
        marca("flAlertaPosFimViagBxTdsDoc", T::SmallInt, kParametros, kPagina1, "",
              "Alertar possível fim de viagem ao baixar todos os documentos"),
        marca("flAlertaPosFimViagSaidaUltCli", T::SmallInt, kParametros, kPagina1, "",
              "Alertar possível fim de viagem ao sair da última entrega da sequência"),
        marca("flPerDataRetroativa", T::SmallInt, kParametros, kPagina1, "",
              "Permitir data de previsão de início retroativa", 0),
        digitos("vlToleranciaAtraso", T::Int, 2, kParametros, kPagina1, "",
                "Tolerância para gerar posição em atraso|minutos", "edtVlToleranciaPosAtraso", 0),
        digitos("vlTempoMaxPermanencia", T::Int, 2, kParametros, kPagina1, "",
                "Tempo máximo de permanência permitido|horas.", "edtVlTempoMaxPermanencia"),
        marca("flBloqVeicSemTemp", T::SmallInt, kParametros, kPagina2, "",
              "Bloquear emissão da AE para veículo sem sensor de temperatura"),
        digitos("vlBloqVeicSemTempMin", T::Int, 2, kParametros, kPagina2, "",
                "Bloquear emissão da AE para veículos sem temperatura a mais de |minuto(s)",
                "edtMinutosBloqueioSemTemperatura"),
        marca("flIgnorarVeicManutAE", T::SmallInt, kParametros, kPagina2, "",
              "Ignorar situação do veículo em manunteção na emissão da AE"),
        escrita("cdGerenciadoraRisco", T::Int),
        marca("flObrigFotoMot", T::SmallInt, kParametros, kPagina2, "",
              "Obrigatório inserir foto no cadastro do motorista"),
        marca("flBloqueiaEmissaoAeSensorTemp", T::SmallInt, kParametros, kPagina2, "",
              "Não bloquear emissão de AE para viagens sem sensor de temperatura"),
        marca("flBloqueiaGerarAEMotSuspenso", T::SmallInt, kParametros, kPagina2, "",
              "Não permite gerar AE para motorista com status de suspensão (viagens logística)"),
        marca("flNPermAEcomAE", T::SmallInt, kParametros, kPagina2, "",
              "Limitar a emissão de autorização de embarque simultâneas em:", 0,
              "cbxflNPermAEcomAE"),
        digitos("vlQtViagSimultaneas", T::Int, 3, kParametros, kPagina2, "", "",
                "edtvlQtViagSimultaneas"),
        marca("flCriarAEIniciada", T::SmallInt, kParametros, kPagina2, "",
              "Iniciar viagem na criação da AE", {}, "cbCriarAEIniciada"),

        // Dynamic route.
        marca("flPermiteReconstrucaoAut", T::SmallInt, kRota, "", "Rota dinâmica",
              "Permite reconstrução de rota.", {}, "ckbPermiteRecAut"),
        digitos("vlDistanciaReconRotaAut", T::Int, 6, kRota, "", "Rota dinâmica",
                "Distância:|(Metros) para a reconstrução  da rota automático após desvio de "
                "rota.",
                "cxEdtVlDistRotaAut"),
        marca("flPermiteParadasKmOrigem", T::SmallInt, kRota, "", "Rota dinâmica",
              "Não permitir paradas até", {}, "cbParadasKmOrigem"),
        digitos("vlParadaKmOrig", T::Int, 6, kRota, "", "Rota dinâmica", "|KM da origem",
                "EdtPermParadasKmOrigem"),
        marca("flPermiteParadasKmDestino", T::SmallInt, kRota, "", "Rota dinâmica",
              "Não permitir paradas em", {}, "cbParadasKmDest"),
        digitos("vlParadaKmDest", T::Int, 6, kRota, "", "Rota dinâmica", "|KM do destino",
                "EdtPermParadasKmDest"),
        marca("flPontoApoioFixoGR", T::SmallInt, kRota, "", "Rota dinâmica",
              "Utiliza apenas pontos fixos", {}, "cbApenasPontoFixo"),

        // Check list.
        {.nome = "flValidaCheckList",
         .tipo = T::SmallInt,
         .controle = C::Opcoes,
         .aba = kCheckList,
         .legenda = "Verificação da validade do check list ao gerar A.E.",
         .objeto = "rgValidacaoCheckList",
         .itens = "Validar check list e bloquear emissão de A.E.=0|"
                  "Validar check list e não bloquear a emissão de A.E.=1|"
                  "Não validar check list e não bloquear emissão de A.E.=2"},
        marca("flValidaCheckListTerceiro", T::SmallInt, kCheckList, "", "Vistoriadoras Veículares",
              "Validar CheckList Físico"),

        // Speed and driving control.
        digitos("VLVELOCEXCESSO", T::Int, 3, kVelocidade, kExcesso, "", "Velocidade padrão",
                "edtVlVelocExcesso"),
        marca("flDirecaoContinua", T::SmallInt, kVelocidade, kExcesso, "PPA",
              "Controle de direção contínua", 0),
        marca("flVelocidade", T::SmallInt, kVelocidade, kExcesso, "PPA",
              "Controle de excesso de velocidade", 0),
        marca("flJornadaTrabalho", T::SmallInt, kVelocidade, kExcesso, "PPA",
              "Controle de jornada de trabalho", 0),

        // Insurance (header).
        escrita("flTipoSeguro", T::SmallInt),
        escrita("cdSeg", T::Int),
        escrita("cdCliEmbarcadorDDR", T::Int),

        // Alert lists written by their own statement after each save.
        leitura("dsNaoGerarAlertaARisco", T::Char, 4000),
        leitura("dsNaoGerarAlertas", T::Char, 4000),

        // Audit, stamped by the base before each post.
        escrita("CdOp", T::Int),
        escrita("dtIncl", T::DateTime),
        escrita("dtAlter", T::DateTime),

        // Carried unchanged.
        carregada("fltipoequip", T::Char, 18),
        carregada("dsmodequip", T::Char, 40),
        carregada("dsfabequip", T::Char, 50),
        carregada("vltempocadajuda", T::Int),
        carregada("vlqtdeviagajuda", T::Int),
        carregada("vltempocadagente", T::Int),
        carregada("vltempocasaagente", T::Int),
        carregada("flRespAuto", T::SmallInt),
        carregada("flIsca", T::SmallInt),
        carregada("fl2Rastreador", T::SmallInt),
        carregada("vlMinIsca", T::Int),
        carregada("flTpValidaIsca", T::SmallInt),
        carregada("flUtilizaRotaDinamica", T::SmallInt),

        // Read, never written here.
        leitura("flLeituraAutomaticaMacroMsg", T::SmallInt),
        leitura("flNaoGerarAlarmes", T::SmallInt),
        leitura("cdReguladora", T::Int),
        leitura("cdCorret", T::Int),
        leitura("vlJornadaTrabalho", T::Int),
        leitura("vlTempoMinPernoite", T::Int),
        leitura("flValidaANTT", T::SmallInt),
    };
    return t;
}

}  // namespace

// A view of the table and not a copy. It may be kept, since the table lives until the program
// ends.
std::span<const ColunaRegra> colunasRegra() {
    return tabela();
}

// Returns a pointer into the table, or nullptr when no row has that name, so callers must test the
// result. The pointer must not be deleted.
const ColunaRegra* colunaRegra(const QString& nome) {
    // A plain scan that ignores case, because the table mixes styles: "vlvelocexcesso" finds the
    // row VLVELOCEXCESSO, and "cdop" finds CdOp.
    for (const ColunaRegra& c : tabela())
        if (nome.compare(QLatin1String(c.nome), Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// Names of the columns that the insert and update statements set, in table order. Both statements
// use this list, so changing a row to or from Leitura changes the two together.
QStringList colunasGravadas() {
    QStringList nomes;
    // The test leaves out Leitura alone, so Carregada columns are kept. fltipoequip is therefore
    // in the list, while dsNaoGerarAlertas is not.
    for (const ColunaRegra& c : tabela())
        if (c.gravacao != Gravacao::Leitura)
            nomes << QLatin1String(c.nome);
    return nomes;
}

QString sqlInsereRegra() {
    // The key cdGerRiscoCli is an ordinary row of the table, so it is among the inserted columns
    // and needs its value before the insert is sent.
    return data::insertNamed(QStringLiteral("GerRiscoCli"), data::namedColumns(colunasGravadas()));
}

// Writes the full list of saved columns, not just those that were edited. The Carregada columns
// must therefore have been loaded into the dataset, so that the update puts their own values back.
QString sqlAlteraRegra() {
    return data::modifyNamed(QStringLiteral("GerRiscoCli"), data::namedColumns(colunasGravadas()));
}

QString sqlExcluiRegra() {
    // The rule is identified by its code alone; the other columns play no part in finding the row
    // to delete.
    return data::deleteNamed(QStringLiteral("GerRiscoCli"), {QStringLiteral("cdGerRiscoCli"), {}});
}

// Gives the dataset its own insert, update and delete statements, all for the table GerRiscoCli.
// It has to be called before the first post or delete that relies on them. The texts depend on the
// column table alone, so one call per dataset is enough.
void defineComandosRegra(data::DataSet& regra) {
    regra.updateStatements().setInsertSql(sqlInsereRegra());
    regra.updateStatements().setModifySql(sqlAlteraRegra());
    regra.updateStatements().setDeleteSql(sqlExcluiRegra());
}

// Fills in the starting values of a rule being inserted. It does not look at what a field already
// holds, so calling it after the user has typed, or on a stored rule, would overwrite values. A
// new rule gets, for example, dsNomeRegra "REGRA", flSituacao 1 and flCadMot 0.
void aplicaPadroesNovaRegra(data::DataSet& regra) {
    // Rows without a default have an invalid novo and are passed over, so their fields keep what
    // they hold. A default of 0 is a valid QVariant and is written. findField gives null for a
    // column the dataset does not have, and that row is skipped as well.
    for (const ColunaRegra& c : tabela())
        if (c.novo.isValid())
            if (data::Field* f = regra.findField(QLatin1String(c.nome)))
                f->setValue(c.novo);
}

// Completes fields still null just before a post. Unlike aplicaPadroesNovaRegra it suits both new
// and stored rules, since it leaves an existing value alone. Only flRevisaRegraAE has such a
// default: null becomes 0, while a 1 set through its check box stays 1.
void aplicaPadroesPost(data::DataSet& regra) {
    // The null test is what protects the user's choice; without it, each post would reset the
    // column to its default.
    for (const ColunaRegra& c : tabela())
        if (c.noPost.isValid())
            if (data::Field* f = regra.findField(QLatin1String(c.nome)); f && f->isNull())
                f->setValue(c.noPost);
}

// Splits the choices of an options column into pairs of caption and stored value, in display
// order. For flValidaTpRastr the pairs carry the values 0, 3, 1 and 2, so the second choice stands
// for 3: use the value of the pair and not its position. A column without choices gives an empty
// list.
QList<QPair<QString, QString>> itensColuna(const ColunaRegra& coluna) {
    QList<QPair<QString, QString>> itens;
    // The captions have accented letters, hence fromUtf8, whereas the plain column names are read
    // as Latin-1. Empty pieces are skipped, so a doubled or trailing bar adds no blank choice.
    for (const QString& item :
         QString::fromUtf8(coluna.itens).split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        // The last equals sign is the separator, so a caption may contain one itself. "Não Exige
        // Rastreador=3" gives the caption "Não Exige Rastreador" and the value "3". An item with
        // no equals sign gives -1, and then left(-1) and mid(0) both return the whole text, making
        // it caption and value alike.
        const int igual = item.lastIndexOf(QLatin1Char('='));
        itens.append({item.left(igual), item.mid(igual + 1)});
    }
    return itens;
}

}  // namespace kdv::contingency
