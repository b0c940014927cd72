/*
 * Describes the columns of the CLIENTE table once, with their type, control, place in the window,
 * default and null replacement, and derives the SQL and the new-record defaults from that list.
 * The list is built on first use and shared by the functions here. The select gives a column its
 * read name, the insert and update bind to that same name, and the defaults go into the field of
 * that name, so they agree because they all take it from nomeLido. The order of the rows matters
 * too: the first written one, cdcli, is the key.
 */
#include "customers/ColunasCliente.h"

#include "platform/data/ComandosNomeados.h"
#include "platform/data/DataSet.h"

namespace kdv::customers {

namespace {

using C = Controle;
using T = TipoColuna;

// Short names for tab and page captions, which keep a table row to a few lines. The first six are
// aliases of constants declared outside this file, the other six are spelled here.
constexpr const char* kCad = kAbaCadastro;
constexpr const char* kPar = kAbaParametros;
constexpr const char* kGeral = kPaginaGeral;
constexpr const char* kViagem = kPaginaViagem;
constexpr const char* kMac = kAbaMacros;
constexpr const char* kAle = kAbaAlertas;
constexpr const char* kSeg = "Seguros/Pesquisa";
constexpr const char* kExp = "Expirados";
constexpr const char* kAMM = "Alertas/Macros/Mensagens";
constexpr const char* kZup = "ZUP/PPA";
constexpr const char* kDePara = "De\\Para Operação Docto";
constexpr const char* kDash = "Dashboard";

// A check box.
ColunaCliente marca(const char* nome, T tipo, const char* aba, const char* pagina,
                    const char* grupo, const char* legenda, QVariant novo = {}) {
    // An omitted novo stays an invalid QVariant, which means "no default" to
    // aplicaPadroesNovoCliente; a 0 is valid and is stored explicitly. The designated initializers
    // must follow the order in which ColunaCliente declares its fields, and the fields not named
    // keep the defaults of that struct.
    return {.nome = nome,
            .tipo = tipo,
            .controle = C::Marca,
            .aba = aba,
            .pagina = pagina,
            .grupo = grupo,
            .legenda = legenda,
            .novo = std::move(novo)};
}

// An edit of a whole number.
ColunaCliente numero(const char* nome, T tipo, int tamanho, const char* aba, const char* pagina,
                     const char* grupo, const char* legenda, QVariant novo = {}) {
    // The size is the third argument but is set after the caption, as the struct's order demands.
    // QTDIASCANCELARDOC, for example, passes 5 as its size and 90 as the value of a new record.
    return {.nome = nome,
            .tipo = tipo,
            .controle = C::Numero,
            .aba = aba,
            .pagina = pagina,
            .grupo = grupo,
            .legenda = legenda,
            .tamanho = tamanho,
            .novo = std::move(novo)};
}

ColunaCliente texto(const char* nome, int tamanho, const char* aba, const char* pagina,
                    const char* grupo, const char* legenda, C controle = C::Texto) {
    // The size also picks the type: dsFone0800 with 40 becomes Texto, dsEmailExtrato with 0
    // becomes TextoLongo. A long text that still has a limit, such as dsEmailNConf with 250, can't
    // be made here and is spelled out as a full row. There is no parameter for a new-record
    // default.
    return {.nome = nome,
            .tipo = tamanho > 0 ? T::Texto : T::TextoLongo,
            .controle = controle,
            .aba = aba,
            .pagina = pagina,
            .grupo = grupo,
            .legenda = legenda,
            .tamanho = tamanho};
}

// Written without a plain control of its own.
ColunaCliente sem(const char* nome, T tipo, QVariant novo = {}, int tamanho = 0) {
    // The default comes before the size, so a text column without a default needs empty braces in
    // between: sem("dsObsConclPesq", T::Texto, {}, 255). Such a row is still selected and written;
    // it just carries no control, tab or caption.
    return {.nome = nome, .tipo = tipo, .tamanho = tamanho, .novo = std::move(novo)};
}

// Read with the row, never written by the update statements.
ColunaCliente lida(const char* nome, T tipo, QVariant seNulo = {}) {
    // With grava false the column stays in the select but is left out of colunasGravadas and
    // gravadas, and so out of the insert and the update.
    return {.nome = nome, .tipo = tipo, .seNulo = std::move(seNulo), .grava = false};
}

// A control that shows a column read with the row and never written.
ColunaCliente somenteLeitura(ColunaCliente c) {
    // Works on its own copy of the row and changes nothing but grava, so tab, caption and null
    // replacement survive. This is the difference from lida, whose rows have no control.
    c.grava = false;
    return c;
}

ColunaCliente lidaComo(ColunaCliente c, const char* leitura) {
    // leitura becomes the alias in the select, the name the written value is bound to and the
    // field the default goes into. The column itself keeps its own name:
    // qtDiasSemAEparaFinalizarMonitoracao is read as qtDiasManterMonit and written back from the
    // field of that name.
    c.leitura = leitura;
    return c;
}

ColunaCliente nuloComo(ColunaCliente c, QVariant valor) {
    // This acts on stored nulls, while novo acts on new records, and a row may need both:
    // flBloqueiaEmissaoAEMot has 0 twice, once for each case. On a written column the replacement
    // is also what the update binds, so a null that was read as 0 goes back as 0.
    c.seNulo = std::move(valor);
    return c;
}

const std::vector<ColunaCliente>& tabela() {
    // The lambda runs once, on the first call, and the language makes that initialization
    // thread-safe. The vector is const and lives until the program ends, so spans and pointers
    // into it stay valid.
    static const std::vector<ColunaCliente> t = [] {
        // cdcli has to stay the first row that is written: gravadas keeps the order of the table,
        // and sqlExcluiCliente takes the first item as the key of the delete. A row put above it
        // is harmless only if it is read-only. Rows that no helper can build, such as the time
        // edits, are spelled out with designated initializers.
        std::vector<ColunaCliente> v = {
            sem("cdcli", T::Int),
            lida("dtincl", T::DateTime),
            sem("dtalter", T::DateTime),
            sem("CdOp", T::Int),
            sem("flsituacao", T::SmallInt, 1),
            sem("cdOpGerConta", T::Int),
            sem("cdGerContaSubst", T::Int),
            sem("cdOpComerc", T::Int),
            sem("cdOperacao", T::Int),
            texto("dsFone0800", 40, kCad, "", "0800", "Nº 0800"),
            numero("vlPPMPadrao", T::SmallInt, 5, kCad, "", " Valor PPM ", "Padrão"),
            numero("vlIntervMonitBloq", T::SmallInt, 5, kCad, "", " Valor PPM ", "Bloqueado"),
            numero("cdCliFat", T::Int, 10, kCad, "", "Faturamento", "Código"),
            sem("flEnviaExtrato", T::SmallInt),
            texto("dsEmailExtrato", 0, kCad, "", "Extrato do Faturamento", "E-mails do extrato",
                  C::Memo),
            texto("dsEmailGestorFrotaPadrao", 254, kCad, "", "E-mails",
                  "Email Gestor de Frota Geral"),
            {.nome = "dsEmailNConf",
             .tipo = T::TextoLongo,
             .controle = C::Memo,
             .aba = kCad,
             .grupo = "E-mails",
             .legenda = "E-mails para Envio de Não Conformidades (250 caracteres)",
             .tamanho = 250},
            marca("flGpsPamcary", T::SmallInt, kCad, "", "Pamcary", "Cliente Pamcary"),
            texto("dsArqPCont", 250, kCad, "", "Plano de Contingência",
                  "Endereço Plano Contingência"),
            texto("dsSiglaCliente", 20, kCad, "", "Plano de Contingência",
                  "Sigla (Nomenclatura da rota)"),
            numero("nrGrupoTelefoniaUra", T::Int, 10, kCad, "", "URA", "Ura 0800"),
            numero("nrGrupoTelefoniaUra2", T::Int, 10, kCad, "", "URA", "Ura PABX"),
            numero("nrGrupoTelefoniaUra3", T::Int, 10, kCad, "", "URA", "Ura nova central"),
            nuloComo(sem("UtilizaUraAutomatizada", T::Int), 0),
            lida("UtilizaUraAutomatizadaCli", T::Int, 0),
            nuloComo(sem("SenhaPadraoURA", T::Int), -1),
            {.nome = "dtRodarIniCli",
             .tipo = T::DateTime,
             .controle = C::Hora,
             .aba = kMac,
             .grupo = "Intervalo para Rodar",
             .legenda = "Hora Inicial"},
            {.nome = "dtRodarFimCli",
             .tipo = T::DateTime,
             .controle = C::Hora,
             .aba = kMac,
             .grupo = "Intervalo para Rodar",
             .legenda = "Hora Final"},
            // No control of the window edits these; all but two are written back as read.
            sem("dsEmailNconfLog", T::TextoLongo),
            sem("dsObsConclPesq", T::Texto, {}, 255),
            sem("vlVelocidadeMedia", T::Float),
            sem("dsAlertasNaoEnvSuper", T::Texto, {}, 255),
            sem("flAutomatizaSaidaPrevista", T::SmallInt),
            sem("hrAutomatizaPrevSaida", T::Int),
            sem("flClienteControlaKM", T::SmallInt),
            lida("flFinalizaViagemDocBaixados", T::SmallInt),
            lida("flRenExpiradosPorUmaEmpresa", T::SmallInt),
            sem("flNGerarAlertaRoruvodaSemViag", T::SmallInt),

            // "Parâmetros do sistema", sub-page "Geral".
            marca("flDesativaMirdal", T::SmallInt, kPar, kGeral, "Funcionalidades",
                  "Desativar o uso do sistema mirdal antigo", 1),
            marca("flUtilizaContaTarvelloTS", T::SmallInt, kPar, kGeral, "Funcionalidades",
                  "Cliente utiliza conta TarVello na transferência de sinal", 0),
            marca("FLNAOUTILNOMEPADRAOROTA", T::SmallInt, kPar, kGeral, "Funcionalidades",
                  "Não utilizar nomenclatura padrão na criação da rota", 0),
            marca("FLEXIGECODINTEGRAROTA", T::SmallInt, kPar, kGeral, "Funcionalidades",
                  "Cliente exige código de integração na rota", 0),
            marca("flObrigaSigla", T::SmallInt, kPar, kGeral, "Funcionalidades",
                  "Exigir sigla no cadastro de destinatário", 0),
            marca("flrespauto", T::Int, kPar, kGeral, "Automatização", "Resposta automática (RA)",
                  1),
            marca("flPermiteRAsemAE", T::SmallInt, kPar, kGeral, "Automatização",
                  "Permitir RA sem AE", 0),
            marca("flIntegracao", T::SmallInt, kPar, kGeral, "Automatização",
                  "Integrar informações de eventos gerados", 0),
            marca("flFaltaInfCarregamento", T::SmallInt, kPar, kGeral, "Automatização",
                  "Avisar falta de informação de carregamento/descarregamento", 0),
            marca("flAlertaInicioViagemNaoAgend", T::SmallInt, kPar, kGeral, "Automatização",
                  "Não permitir alerta de falta de início de viagem agendado na criação da AE", 0),
            marca("flGeraAlertaPerdaBateriaSemAE", T::SmallInt, kPar, kGeral, "Automatização",
                  "Gerar alerta de perda de bateria sem AE", 0),
            marca("flAtualizaFrota", T::SmallInt, kPar, kGeral, "Automatização",
                  "Atualizar o Nº da frota no cadastro do veículo ao gerar nova AE (Mirdal)", 0),
            marca("flAlertaPosAtraso", T::Int, kPar, kGeral, "Automatização",
                  "Gerar alerta posição em atraso para veículo sem viagem", 0),
            marca("flNaoUsaPrevReinicio", T::SmallInt, kPar, kGeral, "Automatização",
                  "Não usar previsão de reinício", 0),
            nuloComo(marca("flBloqueiaEmissaoAEMot", T::SmallInt, kPar, kGeral, "Automatização",
                           "Bloquear emissão de AE com o mesmo motorista no mesmo período", 0),
                     0),
            marca("flBloqueiaGerarAEMotSuspenso", T::SmallInt, kPar, kGeral, "Automatização",
                  "Não permite gerar AE para motorista com status de suspensão (viagens "
                  "logística)",
                  0),
            nuloComo(marca("flCliOperaNovaCentral", T::SmallInt, kPar, kGeral, "Automatização",
                           "Cliente opera na nova central", 0),
                     0),
            nuloComo(
                marca("flNaoVerificaDistanciaEntrega", T::SmallInt, kPar, kGeral, "Automatização",
                      "Não verificar documento para entrada no Alvo (Tipo Cliente)"),
                0),
            // The box "Retirar veículo do grid após" follows the day count (a tab rule).
            lidaComo(sem("flRetirarVeiculoDoGridSemMonitoracao", T::SmallInt, 0),
                     "flRetirarMonitoracao"),
            lidaComo(numero("qtDiasSemAEparaFinalizarMonitoracao", T::Int, 3, kPar, kGeral,
                            "Monitoração", "dias sem gerar AE"),
                     "qtDiasManterMonit"),
            marca("FLPERMITECANCELARDOC", T::SmallInt, kPar, kGeral, "Documentos Pendentes",
                  "Permite cancelar documentos pendentes não vinculados em AE a mais de ", 1),
            numero("QTDIASCANCELARDOC", T::Int, 5, kPar, kGeral, "Documentos Pendentes", "dias",
                   90),
            marca("flPermiteCancelarDocNovo", T::SmallInt, kPar, kGeral, "Documentos Pendentes",
                  "Permite cancelar documentos novos não vinculados em AE a mais de ", 0),
            numero("qtDiasCancelarDocNovo", T::Int, 5, kPar, kGeral, "Documentos Pendentes",
                   "dias"),
            numero("vlTempoMaxPermanencia", T::Int, 2, kPar, kGeral, "Monitoração", "horas."),
            marca("flControleTemp", T::SmallInt, kPar, kGeral, "Temperatura",
                  "Possui controle de temperatura", 0),
            nuloComo(
                marca("flBloqueiaEmissaoAESensorTemp", T::SmallInt, kPar, kGeral, "Temperatura",
                      "Bloquear emissão de AE para viagens sem sensor de temperatura"),
                0),
            numero("vlTempoMaxEntreTemperaturas", T::SmallInt, 4, kPar, kGeral, "Temperatura",
                   "minutos"),
            nuloComo(marca("flControlaTempoForaTemp", T::SmallInt, kPar, kGeral, "Temperatura",
                           "Cliente controla tempo de temperatura fora", 0),
                     0),
            nuloComo(marca("flNotificTranspemail", T::SmallInt, kPar, kGeral, "Temperatura",
                           "Notificar transportador por e-mail na falha de temperatura no fim "
                           "da viagem",
                           0),
                     0),
            marca("flEnviaResultPesq", T::SmallInt, kPar, kGeral, "Cadastro",
                  "Enviar e-mail resultado de pesquisa", 1),
            marca("flObrigFotoMot", T::SmallInt, kPar, kGeral, "Cadastro",
                  "Obrigatório inserir foto no cadastro do motorista", 0),
            marca("FLENVIAREINCIDENTESBIS", T::SmallInt, kPar, kGeral, "Sinistro",
                  "Enviar profissionais reincidentes no BIS", 1),
            marca("flCadeadoFimViag", T::SmallInt, kPar, kGeral, "Monitoração",
                  "Ativar disp. movimentação indevida no fim de viagem"),
            sem("flGeraParadaNProg", T::SmallInt),
            sem("flVisualizaContatos", T::SmallInt),
            // "OnixSat": choice lists of the tab, item i storing i - 1.
            sem("flBloqueiaVeicPossuiIE", T::SmallInt),
            sem("flPermiteEnvioCMD", T::SmallInt),
            nuloComo(marca("flExigeAtualizacaoDravok", T::SmallInt, kPar, kGeral, "Funcionalidades",
                           "Cliente deve manter a última versão do aplicativo Dravok", 0),
                     0),
            nuloComo(marca("flUtilizaManutVeicExclusiva", T::SmallInt, kPar, kGeral,
                           "Manutenção de veículo",
                           "Cliente utiliza manutenção de veículo exclusiva", 0),
                     0),
            nuloComo(marca("flUtilizaMobileSenior", T::SmallInt, kPar, kGeral, "Funcionalidades",
                           "Cliente utiliza mobile Sênior (viagem logística)"),
                     0),
            nuloComo(marca("flUtilizaPontosProibidos", T::SmallInt, kPar, kGeral, "Funcionalidades",
                           "Utilizar pontos proibidos"),
                     0),
            numero("vlToleraParada", T::Int, 3, kPar, kGeral, "Monitoração",
                   "Tempo para gerar evento de parada em viagem:"),

            // Sub-page "Viagem".
            marca("flObrigaDocAE", T::SmallInt, kPar, kViagem, "Documentos",
                  "Exigir documentos na AE", 1),
            marca("flFinalizaViagemUltDoc", T::SmallInt, kPar, kViagem, "Documentos",
                  "Finalizar viagem ao baixar todos os documentos na chegada ao alvo", 0),
            marca("flFinalizaViagemUltDocSaida", T::SmallInt, kPar, kViagem, "Documentos",
                  "Finalizar viagem ao baixar todos os documentos na saída do alvo", 0),
            marca("flFinalizaSomenteComBaixaDoc", T::SmallInt, kPar, kViagem, "Documentos",
                  "Não finalizar viagem se existir documento não baixado", 0),
            marca("flFinalizaViagemBxUltimoDoc", T::SmallInt, kPar, kViagem, "Documentos",
                  "Permitir finalização de viagem na baixa do último documento", 0),
            marca("flCadEnderDest", T::SmallInt, kPar, kViagem, "Documentos",
                  "Utilizar cadastro de endereços de destinatários.", 0),
            marca("fldestobrigatorio", T::SmallInt, kPar, kViagem, "Documentos",
                  "Não permitir informar destinatário sem CPF/CNPJ", 1),
            marca("flMudaRegraGrBaixaDoc", T::SmallInt, kPar, kViagem, "Documentos",
                  "Atualizar regra de GR na baixa/entrega de documentos", 0),
            marca("flPermiteAlterValorDoc", T::SmallInt, kPar, kViagem, "Documentos",
                  "Permitir edição de documentos", 0),
            marca("flPermiteReutilizarDoc", T::SmallInt, kPar, kViagem, "Documentos",
                  "Permitir reutilização de documentos baixados em uma nova viagem", 0),
            marca("flAjustaColetaInicioViag", T::SmallInt, kPar, kViagem, "Documentos",
                  "Ajustar dados da coleta após início da viagem", 0),
            marca("flBxDocViaMacroSoNoAlvo", T::SmallInt, kPar, kViagem, "Documentos",
                  "Validar coordenadas do destinatário ao baixar documento(s) via macro", 0),
            marca("flNUsaTrechoAlt", T::SmallInt, kPar, kViagem, "Documentos",
                  "Cliente não utiliza trechos alternativos", 0),
            nuloComo(marca("flConsideraDevolucaoEntrega", T::SmallInt, kPar, kViagem, "Documentos",
                           "Cliente considera devolução como entrega", 0),
                     0),
            nuloComo(marca("flAtualizaRotaInclusaoDoc", T::SmallInt, kPar, kViagem, "Documentos",
                           "Permite roteirizar viagem após inclusão de documentos na viagem", 0),
                     0),
            lidaComo(marca("FLRECALCULAENTREGAPELOINICIOVIAGEM", T::SmallInt, kPar, kViagem,
                           "Documentos", "Recalcular entrega pelo início de viagem", 0),
                     "FLRECALCULAENTREGAPELOINICIOVI"),
            lidaComo(marca("FLRECALCULAENTREGAPELACHEGADACLIENTE", T::SmallInt, kPar, kViagem,
                           "Documentos", "Recalcular entrega pela chegada no cliente", 0),
                     "FLRECALCULAENTREGAPELACHEGADAC"),
            marca("flUtilizaRotaDinamica", T::SmallInt, kPar, kViagem, "Rota Dinâmica",
                  "Cliente utiliza rota dinâmica.", 0),
            marca("flPermiteReconstrucaoAut", T::SmallInt, kPar, kViagem, "Rota Dinâmica",
                  "Permite reconstrução da rota automático. Distância: "),
            numero("vlDistanciaReconRotaAut", T::Int, 6, kPar, kViagem, "Rota Dinâmica",
                   "(Metros)"),
            marca("flCriaCercaEletronica", T::SmallInt, kPar, kViagem, "Rota Dinâmica",
                  "Criar cerca eletrônica com"),
            numero("vlCercaEletronica", T::Int, 6, kPar, kViagem, "Rota Dinâmica", "(Metros)"),
            marca("flDesabilitaSelecaoRota", T::SmallInt, kPar, kViagem, "Rota Dinâmica",
                  "Desabilita seleção de rota"),
            marca("flPtoParadaObrig", T::SmallInt, kPar, kViagem, "Controles",
                  "Ponto de parada obrigatório", 0),
            marca("flSolTpViagem", T::SmallInt, kPar, kViagem, "Controles",
                  "Requer tipo de operação de viagem", 0),
            marca("flGravaDestAuto", T::SmallInt, kPar, kViagem, "Controles",
                  "Gravar destinatários ao gerar uma AE", 1),
            marca("flIniciaViagemNaCriacao", T::SmallInt, kPar, kViagem, "Controles",
                  "Iniciar viagem na criação da AE", 0),
            marca("flVerificaJanelaDestinatarios", T::SmallInt, kPar, kViagem, "Controles",
                  "Verificar janela de entrega dos destinatários ao gerar viagem", 0),
            marca("flUtilizaRetornoViagem", T::SmallInt, kPar, kViagem, "Controles",
                  "Utilizar viagem de retorno", 0),
            lidaComo(
                marca("flManterVeiculoNoGridSemMonitoracao", T::SmallInt, kPar, kViagem,
                      "Controles", "Manter veículo no grid quando não possuir monitoração fixa", 0),
                "flManterMonitoracao"),
            nuloComo(marca("flUtilizaSomatoriaViag", T::SmallInt, kPar, kViagem, "Controles",
                           "Utiliza somatória da viagem na seleção da regra", 0),
                     0),
            marca("flNPermAEcomAE", T::SmallInt, kPar, kViagem, "Emissão de AE",
                  "Limitar a emissão de autorizações de embarque simultâneas em: ", 1),
            numero("vlQtViagSimultaneas", T::Int, 3, kPar, kViagem, "Emissão de AE", "AEs", 1),
            // The boxes of these three follow their numbers (a tab rule).
            numero("hrVerificaUltimaPosicaoVeic", T::Int, 5, kPar, kViagem, "Emissão de AE",
                   "minutos", 360),
            sem("flBloqueioDtIniAE", T::SmallInt, 0),
            numero("qtdeDiasBloqueioDtIniAE", T::Int, 2, kPar, kViagem, "Emissão de AE", "dias."),
            numero("vlToleranciaAtraso", T::Int, 2, kPar, kViagem, "Emissão de AE", "minutos"),
            marca("flEnviaEmailCriacaoViagem", T::SmallInt, kPar, kViagem, "Envio de E-mail",
                  "Comunicar geração de AE", 0),
            marca("flEnviaEmailInicioViagem", T::SmallInt, kPar, kViagem, "Envio de E-mail",
                  "Comunicar início de viagem", 0),
            marca("flEmailFimViag", T::SmallInt, kPar, kViagem, "Envio de E-mail",
                  "Comunicar fim de viagem", 0),
            marca("flEnviaEmailPrevDest", T::SmallInt, kPar, kViagem, "Envio de E-mail",
                  "Enviar e-mail com previsão entrega no Início de viagem", 0),
            marca("flEnviaEmailPrevDestNaCriacao", T::SmallInt, kPar, kViagem, "Envio de E-mail",
                  "Enviar e-mail com previsão entrega na Geração de viagem", 0),
            marca("flBaixaDocFimViag", T::SmallInt, kPar, kViagem, "Envio de E-mail",
                  "Baixar todos os documentos na finalização de viagem", 1),
            nuloComo(marca("flGeraAeAposAgendLumbrix", T::SmallInt, kPar, kViagem,
                           "Agendamento (Integração)", "Gerar AE após agendamento Lumbrix", 0),
                     0),
            nuloComo(
                marca("flGerarAeApenasColetaLumbrix", T::SmallInt, kPar, kViagem,
                      "Agendamento (Integração)", "Gerar AE apenas com documentos de coleta", 0),
                0),
        };
        // Briefing of new drivers, per driver kind.
        const char* const kBrief = "Briefing Motoristas Novos (Treinamentos)";
        // The briefing captions repeat for the three driver kinds inside one group, so only the
        // column name tells the rows apart. The flags are Bit here, unlike the SmallInt boxes
        // elsewhere in the table, and none of these rows has a default, so a new record leaves
        // them as they are.
        v.push_back(marca("BriefFrota_flEnviaAlerta", T::Bit, kPar, kViagem, kBrief,
                          "Emitir o alerta para Frota"));
        v.push_back(numero("BriefFrota_NumeroVezes", T::SmallInt, 6, kPar, kViagem, kBrief,
                           "Número de vezes a ser realizado o Briefing :"));
        v.push_back(numero("BriefFrota_RefazerAposDias", T::SmallInt, 6, kPar, kViagem, kBrief,
                           "Refazer Briefing após quantos dias (intervalo) :"));
        v.push_back(marca("BriefAgregado_flEnviaAlerta", T::Bit, kPar, kViagem, kBrief,
                          "Emitir o alerta para Agregados"));
        v.push_back(numero("BriefAgregado_NumeroVezes", T::SmallInt, 6, kPar, kViagem, kBrief,
                           "Número de vezes a ser realizado o Briefing :"));
        v.push_back(numero("BriefAgregado_RefazerAposDias", T::SmallInt, 6, kPar, kViagem, kBrief,
                           "Refazer Briefing após quantos dias (intervalo) :"));
        v.push_back(marca("BriefTerceiro_flEnviaAlerta", T::Bit, kPar, kViagem, kBrief,
                          "Emitir o alerta para Terceiros"));
        // Terceiro has one row more than the other two kinds: its caption ends in "ou..." and
        // leads on to the number of times in the next row. The table just places the two controls
        // and enforces no choice between them.
        v.push_back(marca("BriefTerceiro_flCadaEmbarque", T::Bit, kPar, kViagem, kBrief,
                          "A cada Embarque, ou..."));
        v.push_back(numero("BriefTerceiro_NumeroVezes", T::SmallInt, 6, kPar, kViagem, kBrief,
                           "Número de vezes a ser realizado o Briefing :"));
        v.push_back(numero("BriefTerceiro_RefazerAposDias", T::SmallInt, 6, kPar, kViagem, kBrief,
                           "Refazer Briefing após quantos dias (intervalo) :"));

        // "Macros/NCs/Velocidades/Controles".
        const char* const kTipoOp = "Tipo Operação/Vel. Média";
        // A new customer starts with Transferência marked and the other three operation types
        // cleared, through the defaults 1, 0, 0 and 0.
        v.push_back(marca("flTpOpTransf", T::SmallInt, kMac, "", kTipoOp, "Transferência", 1));
        v.push_back(marca("flTpOpColeta", T::SmallInt, kMac, "", kTipoOp, "Coleta", 0));
        v.push_back(marca("flTpOpEntrega", T::SmallInt, kMac, "", kTipoOp, "Entrega", 0));
        v.push_back(
            marca("flTpOpColetaEntrega", T::SmallInt, kMac, "", kTipoOp, "Coleta/Entrega", 0));
        v.push_back(sem("flTpOpPadrao", T::SmallInt));
        // One average speed for each of the four operation types above. They have no plain control
        // in this table but are selected and written like the rest, so they must stay listed or an
        // edited speed would not reach the insert and update.
        v.push_back(sem("vlVMTransferencia", T::Float));
        v.push_back(sem("vlVMColeta", T::Float));
        v.push_back(sem("vlVMEntrega", T::Float));
        v.push_back(sem("vlVMColetaEntrega", T::Float));
        v.push_back(marca("flCalculaVelocidadeMedia", T::SmallInt, kMac, "", kTipoOp,
                          "Calcula velocidade média"));
        // The first 1 is the value for a new record and the second the length, following the
        // parameter order of sem. The value is passed as a number although the column is text.
        v.push_back(sem("flEnviaNconfViag", T::Texto, 1, 1));  // "0", "1" or "2"
        v.push_back(sem("nrMacroProgramacao", T::Texto, {}, 5));
        v.push_back(texto("dsRemetenteEmailNConf", 250, kMac, "", "Não conformidades na viagem",
                          "Remetente da NC:"));
        v.push_back(texto("dsFoneNconf", 40, kMac, "", "Não conformidades na viagem",
                          "Fone Assinatura da NC:"));
        v.push_back(numero("vlVelocidadeMax", T::Int, 3, kMac, "", "Velocidades", "Máxima"));
        v.push_back(numero("vlVelocidadeMin", T::Int, 3, kMac, "", "Velocidades", "Mínima"));
        v.push_back(numero("vlMetaKMDiario", T::Float, 7, kMac, "", "Metas diárias / mensais",
                           "Km diário"));
        v.push_back(numero("vlMetaKMMensal", T::Float, 7, kMac, "", "Metas diárias / mensais",
                           "Km mensal"));
        // This default works together with the box below: a new customer starts with automatic
        // creation on, and so needs a radius to go with it, here 400.
        v.push_back(numero("vlRaioAlvoPadrao", T::Int, 6, kMac, "", "Alvos Automáticos",
                           "Raio Padrão:", 400));
        v.push_back(marca("flPermiteCadastroAutoAlvo", T::SmallInt, kMac, "", "Alvos Automáticos",
                          "Criar Alvos Automaticamente", 1));
        // The names are written out instead of being composed from the index because a row keeps
        // the character pointer it is given. A string built inside the loop would be gone once the
        // loop moves on, while literals last as long as the program.
        static const char* const kCtrlCliente[] = {
            "dsControleCliente1", "dsControleCliente2", "dsControleCliente3", "dsControleCliente4",
            "dsControleCliente5", "dsControleCliente6", "dsControleCliente7", "dsControleCliente8",
            "dsControleCliente9", "dsControleCliente10"};
        static const char* const kCtrlClienteLegenda[] = {
            "Controle Cliente 1:", "Controle Cliente 2:", "Controle Cliente 3:",
            "Controle Cliente 4:", "Controle Cliente 5:", "Controle Cliente 6:",
            "Controle Cliente 7:", "Controle Cliente 8:", "Controle Cliente 9:",
            "Controle Cliente 10:"};
        // Controls 1 to 3 take 100 characters and 4 to 10 take 50. So i = 2 gives
        // dsControleCliente3 with 100, and i = 3 gives dsControleCliente4 with 50. The bound 10
        // must match the length of both arrays.
        for (int i = 0; i < 10; ++i)
            v.push_back(texto(kCtrlCliente[i], i < 3 ? 100 : 50, kMac, "",
                              "Descrição de Controles de Documento", kCtrlClienteLegenda[i]));
        static const char* const kProg[] = {"dsControleProgramacao1", "dsControleProgramacao2",
                                            "dsControleProgramacao3", "dsControleProgramacao4",
                                            "dsControleProgramacao5", "dsControleProgramacao6"};
        // Runs parallel to kProg and kProgLegenda: the same index must mean the same control in
        // the three arrays, or a box would mark another text as required.
        static const char* const kProgObrig[] = {"FLCONTROLEPROG1OBRIG", "FLCONTROLEPROG2OBRIG",
                                                 "FLCONTROLEPROG3OBRIG", "FLCONTROLEPROG4OBRIG",
                                                 "FLCONTROLEPROG5OBRIG", "FLCONTROLEPROG6OBRIG"};
        static const char* const kProgLegenda[] = {
            "Reserva 1:", "Reserva 2:", "Reserva 3:", "Reserva 4:", "Reserva 5:", "Reserva 6:"};
        // Each pass adds a text and then its own box, so the two are neighbours in the table. For
        // i = 0 these are dsControleProgramacao1, captioned "Reserva 1:", and
        // FLCONTROLEPROG1OBRIG. The boxes share the caption "Obrig.", which makes the column name
        // the one thing that identifies them.
        for (int i = 0; i < 6; ++i) {
            v.push_back(texto(kProg[i], 20, kMac, "", "Descrição de Controles", kProgLegenda[i]));
            v.push_back(
                marca(kProgObrig[i], T::SmallInt, kMac, "", "Descrição de Controles", "Obrig."));
        }
        // Placed in the same group as the ten trip controls that follow, and paired with a box in
        // the same way, but outside their loop because its names carry no number.
        v.push_back(texto("dsControleCarga", 50, kMac, "", "Descrição de Controles da Viagem",
                          "Controle de Carga:"));
        v.push_back(marca("flObrigControleCarga", T::SmallInt, kMac, "",
                          "Descrição de Controles da Viagem", "Obrig."));
        static const char* const kViag[] = {"dsControleViag1", "dsControleViag2", "dsControleViag3",
                                            "dsControleViag4", "dsControleViag5", "dsControleViag6",
                                            "dsControleViag7", "dsControleViag8", "dsControleViag9",
                                            "dsControleViag10"};
        static const char* const kViagObrig[] = {"flObrigControleViag1", "flObrigControleViag2",
                                                 "flObrigControleViag3", "flObrigControleViag4",
                                                 "flObrigControleViag5", "flObrigControleViag6",
                                                 "flObrigControleViag7", "flObrigControleViag8",
                                                 "flObrigControleViag9", "flObrigControleViag10"};
        static const char* const kViagLegenda[] = {
            "Controle Viagem 1:", "Controle Viagem 2:", "Controle Viagem 3:", "Controle Viagem 4:",
            "Controle Viagem 5:", "Controle Viagem 6:", "Controle Viagem 7:", "Controle Viagem 8:",
            "Controle Viagem 9:", "Controle Viagem 10:"};
        // Same pairing as above with ten controls of 50 characters; i = 9 adds dsControleViag10
        // and then flObrigControleViag10. A further control needs an entry in each of the three
        // arrays and a higher bound.
        for (int i = 0; i < 10; ++i) {
            v.push_back(
                texto(kViag[i], 50, kMac, "", "Descrição de Controles da Viagem", kViagLegenda[i]));
            v.push_back(marca(kViagObrig[i], T::SmallInt, kMac, "",
                              "Descrição de Controles da Viagem", "Obrig."));
        }
        static const char* const kBis[] = {"dsControleBis1", "dsControleBis2", "dsControleBis3",
                                           "dsControleBis4", "dsControleBis5", "dsControleBis6",
                                           "dsControleBis7", "dsControleBis8", "dsControleBis9",
                                           "dsControleBis10"};
        static const char* const kBisObrig[] = {"flObrigControleBis1", "flObrigControleBis2",
                                                "flObrigControleBis3", "flObrigControleBis4",
                                                "flObrigControleBis5", "flObrigControleBis6",
                                                "flObrigControleBis7", "flObrigControleBis8",
                                                "flObrigControleBis9", "flObrigControleBis10"};
        static const char* const kBisLegenda[] = {
            "Controle BIS 1:", "Controle BIS 2:", "Controle BIS 3:", "Controle BIS 4:",
            "Controle BIS 5:", "Controle BIS 6:", "Controle BIS 7:", "Controle BIS 8:",
            "Controle BIS 9:", "Controle BIS 10:"};
        // The BIS controls repeat the pattern in a group of their own. No default is given for
        // text or box, so a new record starts without required fields set from here.
        for (int i = 0; i < 10; ++i) {
            v.push_back(texto(kBis[i], 50, kMac, "",
                              "Descrição dos Campos de Controle (BIS):", kBisLegenda[i]));
            v.push_back(marca(kBisObrig[i], T::SmallInt, kMac, "",
                              "Descrição dos Campos de Controle (BIS):", "Obrig."));
        }

        // "Seguros/Pesquisa".
        v.push_back(sem("cdCorret", T::Int));
        v.push_back(sem("cdSeg", T::Int));
        v.push_back(texto("dsApolice", 40, kSeg, "", "Seguro", "Nº apólice"));
        // The one row with a date control. Its column type is the same DateTime that the time
        // edits use, so the control alone decides whether the day or the hour is edited.
        v.push_back({.nome = "dtValidadeApolice",
                     .tipo = T::DateTime,
                     .controle = C::Data,
                     .aba = kSeg,
                     .grupo = "Seguro",
                     .legenda = "Validade até:"});
        v.push_back(numero("vlQtMinRefPessoais", T::SmallInt, 3, kSeg, "", "Pesquisa",
                           "Quantidade mínima de referências pessoais para aprovar pesquisa"));
        v.push_back(nuloComo(
            marca("flCobrarPesqNeg", T::SmallInt, kSeg, "", "Pesquisa",
                  "Permitir cobrança de reabertura de cadastro - Pesquisas negativadas", 0),
            0));
        // Null is read as 0, but there is no new-record default, unlike flCobrarPesqNeg above,
        // which has both. On a new record aplicaPadroesNovoCliente therefore leaves this field
        // alone.
        v.push_back(nuloComo(marca("flUtilizaHrEspecVencPesq", T::SmallInt, kSeg, "", "Pesquisa",
                                   "Utilizar o horário especifico para vencimento  das pesquisas:"),
                             0));
        // Read as it is: a null shows as 00:00 in its time edit, and a time typed on a customer
        // without one must find a date-time field (ISNULL with 0 would make it a number).
        v.push_back({.nome = "hrEspecVencPesq",
                     .tipo = T::DateTime,
                     .controle = C::Hora,
                     .aba = kSeg,
                     .grupo = "Pesquisa",
                     .legenda = "Horário"});
        const char* const kHalvex = "Integração Halvex Pesquisa 4.0";
        // The four person columns come first and the four vehicle columns after them, each in the
        // order Agregado, Frota, Terceiro, Expirados. The captions below must keep that order,
        // since the loop pairs them by index: i = 5 joins flIntegraPesqVeicF with "Veículo Frota".
        static const char* const kIntegra[] = {"flIntegraPesqPFA",   "flIntegraPesqPFF",
                                               "flIntegraPesqPFT",   "flIntegraPesqPFExp",
                                               "flIntegraPesqVeicA", "flIntegraPesqVeicF",
                                               "flIntegraPesqVeicT", "flIntegraPesqVeicExp"};
        static const char* const kIntegraLegenda[] = {
            "Motorista Agregado", "Motorista Frota", "Motorista Terceiro", "Motorista Expirados",
            "Veículo Agregado",   "Veículo Frota",   "Veículo Terceiro",   "Veículo Expirados"};
        for (int i = 0; i < 8; ++i)
            v.push_back(nuloComo(
                marca(kIntegra[i], T::SmallInt, kSeg, "", kHalvex, kIntegraLegenda[i]), 0));
        // The two wrappers set different fields, so their order doesn't matter. A null shows as 0
        // in the window, and because the row isn't written that 0 does not replace the null in the
        // table.
        v.push_back(nuloComo(
            somenteLeitura(numero("cdCliHalvex", T::Int, 9, kSeg, "", kHalvex, "ID Halvex")), 0));
        v.push_back(nuloComo(marca("flIntegraPesqNaoConcluir", T::SmallInt, kSeg, "", kHalvex,
                                   "Não concluir a pesquisa no retorno do 4.0"),
                             0));

        // "Expirados".
        v.push_back(
            marca("flTrataExpCad", T::SmallInt, kExp, "", "", "Tratar cadastros expirados"));
        v.push_back(marca("flNaoRenAutomCadExp", T::SmallInt, kExp, "", "",
                          "Não renovar cadastros expirados automaticamente"));
        v.push_back(marca("flNaoEnviaEmailExpirados", T::SmallInt, kExp, "", "",
                          "Não enviar email ao cliente dos veículos com cadastro expirado"));
        v.push_back(marca("flEmailExpiradoSolicit", T::SmallInt, kExp, "", "",
                          "Enviar e-mail apenas ao solicitante da pesquisa"));
        v.push_back(marca("flExpSolPesq", T::SmallInt, kExp, "", "",
                          "Seleciona veículos expirados pela Solicitação de Pesquisa"));
        v.push_back(marca("FLPROCESSAEXPIRADOSTRANSP", T::SmallInt, kExp, "", "",
                          "Tratar Expirados por Transportador/Embarcador"));
        // Size 0 makes these three columns TextoLongo, and the explicit C::Memo replaces the plain
        // text control that texto would choose by default.
        v.push_back(texto("dsEmailExpirado", 0, kExp, "", "",
                          "Email para Envio dos Cadastros Expirados", C::Memo));
        v.push_back(texto("DSCORPOEMAILPF", 0, kExp, "", "",
                          "Carta Especial de E-mail Expirados Profissional", C::Memo));
        v.push_back(texto("DSCORPOEMAILVEICULO", 0, kExp, "", "",
                          "Carta Especial de E-mail Expirados Veículo", C::Memo));

        // "Alertas/Macros/Mensagens".
        v.push_back(marca("flLerAutoMacrosSemViag", T::SmallInt, kAMM, "", "",
                          "Ler automaticamente as macros/mensagens sem AE"));
        v.push_back(marca("flLerAutoAlarmesSemViag", T::SmallInt, kAMM, "", "",
                          "Ler automaticamente os alarmes sem AE"));

        // "Alertas".
        v.push_back(marca("flEmailAlertaSomenteSemAE", T::SmallInt, kAle, "", "",
                          "Enviar alerta somente para veículo sem AE"));
        v.push_back(marca("flNEnvSuperDesvioRota", T::SmallInt, kAle, "",
                          "Alertas não enviados ao supervisor", "Desvio de rota"));
        v.push_back(marca("flNEnvSuperMovIndevido", T::SmallInt, kAle, "",
                          "Alertas não enviados ao supervisor", "Movimento indevido"));
        v.push_back(marca("flNEnvSuperSemPrevReinicio", T::SmallInt, kAle, "",
                          "Alertas não enviados ao supervisor", "Sem previsão de reinício"));
        // Unlike the other columns whose names begin with cd, which are Int, this one is text of
        // up to 20 characters.
        v.push_back(sem("cdTpRastreamentoSemAE", T::Texto, {}, 20));
        v.push_back(marca("flAlertaParadaNaoInformada", T::SmallInt, kAle, "", "",
                          "Controlar alerta de 'Parada não informada'"));
        // The captions of this box and the number below read as one sentence across both controls.
        // The number starts at 400 on a new record, while the box has no default and so is not
        // marked from here; a stored null in the box reads as 0.
        v.push_back(nuloComo(marca("flDistanciaPermiteMovimento", T::SmallInt, kAle, "", "",
                                   "Permitido movimentar até"),
                             0));
        v.push_back(numero("vlDistanciaPermiteMovimento", T::Int, 3, kAle, "", "",
                           "metros, para não gerar alerta de movimento indevido", 400));
        v.push_back(nuloComo(marca("flVerificaNivelSeg", T::SmallInt, kAle, "", "",
                                   "Verificar Nível de Segurança ?"),
                             0));

        // "ZUP/PPA": the driving controls in "PPA", the night-driving ban in "ZUP".
        const char* const kPpa = "PPA";
        const char* const kNoturno = "Horário proibido direção noturna";
        v.push_back(marca("flDirecaoContinua", T::SmallInt, kZup, "", kPpa,
                          "Controle de direção contínua"));
        v.push_back(marca("flVelocidade", T::SmallInt, kZup, "", kPpa,
                          "Controle de excesso de velocidade"));
        v.push_back(marca("flJornadaTrabalho", T::SmallInt, kZup, "", kPpa,
                          "Controle de jornada de trabalho"));
        v.push_back(numero("QTVERIFICAEXCESSOVELOC", T::Int, 5, kZup, "", kPpa,
                           "Qtde. excesso de velocidade sequêncial:"));
        v.push_back(numero("qtVerificaExcessoVelocDiario", T::Int, 5, kZup, "", kPpa,
                           "Qtde. excesso de velocidade diário:"));
        v.push_back(marca("flPermiteExcessoSemAlerta", T::SmallInt, kZup, "", kPpa,
                          "Gerar excesso mesmo se existir um alerta já cadastrado."));
        v.push_back(marca("flEmailDirecaoContinua", T::SmallInt, kZup, "", kPpa,
                          "Envia e-mail de excesso de direção contínua"));
        v.push_back(marca("flEmailDirecaoContinuaGrave", T::SmallInt, kZup, "", kPpa,
                          "Envia e-mail de excesso de direção contínua \"grave\""));
        v.push_back(marca("flGeraEventoVelocidade", T::SmallInt, kZup, "", kPpa,
                          "Gerar evento de excesso de velocidade (Resp. automática)"));
        // Shown, never editable here: read with the row and written by no statement.
        v.push_back(
            somenteLeitura(marca("flGeraAlertaDirecaoContinua", T::SmallInt, kZup, "", kPpa,
                                 "Gerar alerta de direção contínua excedida \"em aberto\"")));
        v.push_back(
            somenteLeitura(marca("flGeraAlertaJornadaTrabalho", T::SmallInt, kZup, "", kPpa,
                                 "Gerar alerta de jornada de trabalho excedida \"em aberto\"")));
        // Both limits are read without a null replacement, for the same reason as the expiry time
        // hrEspecVencPesq: the field has to remain a date-time for a typed hour to fit.
        v.push_back({.nome = "hrIniProibeNoturno",
                     .tipo = T::DateTime,
                     .controle = C::Hora,
                     .aba = kZup,
                     .grupo = kNoturno,
                     .legenda = "Hr. Inicial"});
        v.push_back({.nome = "hrFimProibeNoturno",
                     .tipo = T::DateTime,
                     .controle = C::Hora,
                     .aba = kZup,
                     .grupo = kNoturno,
                     .legenda = "Hr. Final"});

        // "Mensagens Parametrizadas" (the editors are the tab's own).
        v.push_back(sem("dsMsgAE", T::Texto, {}, 255));
        // sem does not derive the type from the size as texto does, so the long type has to be
        // named here; the size stays at 0. dsMsgAE above is the short text with 255.
        v.push_back(sem("dsMsgAETexto", T::TextoLongo));
        v.push_back(sem("dsMsgEmailViagemInicia", T::TextoLongo));
        v.push_back(sem("dsMsgEmailViagemCancela", T::TextoLongo));
        v.push_back(nuloComo(
            marca("flUsaDeParaOperDoc", T::SmallInt, kDePara, "", "",
                  "Utiliza a configuração  'de\\para'  dos tipos de operação do documento", 0),
            0));
        v.push_back(texto("dsEmailDashboard", 250, kDash, "", "", "Email"));
        v.push_back(texto("dsUrlBaseApi", 255, kDash, "", "", "URL Base da API"));
        v.push_back(sem("flProntaResposta", T::SmallInt));

        // Check list (edited by the check-list window).
        static const char* const kDias[] = {"qtDiasCkLVeicAgre", "qtDiasCkLVeicFrot",
                                            "qtDiasCkLVeicTerc", "qtDiasCkLCarrAgre",
                                            "qtDiasCkLCarrFrot", "qtDiasCkLCarrTerc"};
        // A null number of days is read as 1. A new record gets no default for it here, so the
        // replacement appears once the row has been selected.
        for (const char* d : kDias)
            v.push_back(nuloComo(sem(d, T::Int), 1));
        static const char* const kCkL[] = {"flCkLVeicAgre", "flCkLVeicFrot", "flCkLVeicTerc",
                                           "flCkLCarrAgre", "flCkLCarrFrot", "flCkLCarrTerc"};
        // These flags have no null replacement, unlike the day counts above, so a null reaches the
        // check list as null. The two arrays name the same six cases in the same order, but the
        // table holds the six counts first and then the six flags.
        for (const char* f : kCkL)
            v.push_back(sem(f, T::SmallInt));
        v.push_back(sem("flValidaCheckList", T::SmallInt, 1));
        // Null becomes -1 rather than 0, which lets the reader tell "not set" from a stored 0;
        // SenhaPadraoURA is treated the same way.
        v.push_back(nuloComo(sem("flSituacaoCheckList", T::SmallInt), -1));
        return v;
    }();
    return t;
}

}  // namespace

std::span<const ColunaCliente> colunasCliente() {
    // The span does not own the rows, but it views the static vector and so stays valid after the
    // call.
    return tabela();
}

QString nomeLido(const ColunaCliente& c) {
    // An empty leitura means the column is read under its own name.
    // FLRECALCULAENTREGAPELOINICIOVIAGEM has one, and its field is FLRECALCULAENTREGAPELOINICIOVI,
    // the first 30 characters. leitura may be empty but not null, because it is dereferenced here
    // and in the select.
    return QLatin1String(*c.leitura ? c.leitura : c.nome);
}

// Finds a row by its column name or its read name, without regard to case, so both
// flRetirarMonitoracao and flRetirarVeiculoDoGridSemMonitoracao lead to the same one. The first
// match wins. An unknown name gives nullptr, which the caller has to check; a found pointer is
// into the static table and must not be deleted.
const ColunaCliente* colunaCliente(const QString& nome) {
    for (const ColunaCliente& c : tabela())
        if (nome.compare(QLatin1String(c.nome), Qt::CaseInsensitive) == 0 ||
            nome.compare(nomeLido(c), Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// Lists the columns in table order, the read-only ones included. A plain row gives just its name,
// and a renamed one gives "qtDiasSemAEparaFinalizarMonitoracao AS qtDiasManterMonit". With a null
// replacement it becomes "ISNULL(UtilizaUraAutomatizada, 0) AS UtilizaUraAutomatizada".
QString sqlSelecionaCliente() {
    QStringList colunas;
    for (const ColunaCliente& c : tabela()) {
        QString expr = QLatin1String(c.nome);
        // The test is for a valid QVariant, not for a nonzero value, because 0 is a real
        // replacement. Its text goes into the SQL without quotes, which works for the numbers used
        // in the table (0, 1 and -1); a text or date would need quoting first.
        if (c.seNulo.isValid())
            expr = QStringLiteral("ISNULL(%1, %2)").arg(expr, c.seNulo.toString());
        // ISNULL yields an expression without a column name in SQL Server, so it needs the alias
        // even when the read name equals the column name. Without it the field could not be found
        // by name.
        if (c.seNulo.isValid() || *c.leitura)
            expr += QStringLiteral(" AS ") + nomeLido(c);
        colunas << expr;
    }
    // The caller has to bind CDCLI before opening the query. NOLOCK reads without waiting for
    // writers, so the row may show changes that are not committed yet.
    return QStringLiteral("SELECT %1 FROM CLIENTE (NOLOCK) WHERE cdcli = :CDCLI")
        .arg(colunas.join(QStringLiteral(", ")));
}

// Returns the names of the table columns, not the read names, so
// flManterVeiculoNoGridSemMonitoracao appears here and not flManterMonitoracao. Use nomeLido to
// get from a row to its field.
QStringList colunasGravadas() {
    QStringList nomes;
    for (const ColunaCliente& c : tabela())
        if (c.grava)
            nomes << QLatin1String(c.nome);
    return nomes;
}

namespace {

// The written columns, the key (cdcli) first, each bound to the name it is read under.
QList<data::ColunaNomeada> gravadas() {
    // Each pair holds the table column and the field that supplies its value. For the grid flag
    // these are flRetirarVeiculoDoGridSemMonitoracao and flRetirarMonitoracao; for most rows both
    // are the same. Keeping the table order is what leaves cdcli in front.
    QList<data::ColunaNomeada> c;
    for (const ColunaCliente& col : tabela())
        if (col.grava)
            c.append({QLatin1String(col.nome), nomeLido(col)});
    return c;
}

}  // namespace

QString sqlInsereCliente() {
    // The list includes cdcli, so the record needs its key before the insert is sent. dtincl is
    // read-only here and is not part of the statement.
    return data::insertNamed(QStringLiteral("CLIENTE"), gravadas());
}

QString sqlAlteraCliente() {
    // Uses the same list as the insert, so a new row in the table reaches both statements without
    // a change here. The key is again the first item.
    return data::modifyNamed(QStringLiteral("CLIENTE"), gravadas());
}

QString sqlExcluiCliente() {
    // Passes one pair, the key, and none of the other columns. first() needs a list that isn't
    // empty, which holds because cdcli is a written row. The temporary list lives until the call
    // has returned.
    return data::deleteNamed(QStringLiteral("CLIENTE"), gravadas().first());
}

// Sets the three write statements and runs nothing. The select is not set here, so the caller
// takes it from sqlSelecionaCliente; the field names must come from that select, since the
// statements bind to its aliases. Call this before changes to the data set are sent to the
// database.
void defineComandosCliente(data::DataSet& cliente) {
    cliente.updateStatements().setInsertSql(sqlInsereCliente());
    cliente.updateStatements().setModifySql(sqlAlteraCliente());
    cliente.updateStatements().setDeleteSql(sqlExcluiCliente());
}

// Meant for a record that has just been added, because it overwrites whatever a field holds. Rows
// without a default are skipped, and so are columns the data set has no field for. Fields are
// looked up by read name: the 0 of flRetirarVeiculoDoGridSemMonitoracao goes into
// flRetirarMonitoracao. The null replacement plays no part here, so a row with seNulo alone, such
// as the check-list day counts, is left untouched.
void aplicaPadroesNovoCliente(data::DataSet& cliente) {
    for (const ColunaCliente& c : tabela())
        if (c.novo.isValid())
            if (data::Field* f = cliente.findField(nomeLido(c)))
                f->setValue(c.novo);
}

}  // namespace kdv::customers
