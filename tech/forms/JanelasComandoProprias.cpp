// The command windows whose technologies add rules of their own to the standard window: vehicle
// checks before opening, lists bound to the vehicle, parameter fields, the interval command
// handed to the technology object, and the provider database Celtec reads at opening.
#include "core/lib/USQL.h"
#include "platform/data/DataSet.h"
#include "platform/db/Connection.h"
#include "tech/forms/JanelasComando.h"
#include "tech/forms/PainelParametros.h"
#include "tech/forms/UMonitEnviaCmdPadrao.h"
#include "tech/forms/VerificacoesAbertura.h"

namespace kdv::tech {

namespace {

using enum PassoEnvio;
using enum NotaEnvio;
using C = CodigoEmpresaJanela;
using Momento = VerificacaoAbertura::Momento;

// Hands the ControlSat texts to the shared vehicle check and returns its answer unchanged. The
// checks for AutotracWeb, AutoSat and AlfaTest follow the same pattern, and all four run at
// AntesDoAdministrador.
bool verificaControlSat(TfrmMonitEnviaCmdPadrao& janela) {
    // A null text marks a question the window does not ask: ControlSat has nothing to say about a
    // missing account. The table is constexpr and points to string literals, so no opening builds
    // or frees it.
    static constexpr ChecagemVeiculo kChecagem{
        .titulo = "Comandos ControlSat",
        .semCadastro = "Veículo não está cadastrado!",
        .outraEmpresa = "Empresa de Rastreamento diferente da ControlSat!",
        .semConta = nullptr,
        .rastreadorDivergente = "Rastreador está divergente do cadastro de veículo!",
        .exigeNivel = true,
        .semNivel = "Código de Nível de Segurança não encontrado no cadastro do veículo!",
    };
    // The last argument is true for ControlSat and AutotracWeb, whose checks demand a level and
    // whose rows set nivel to NivelOBC. It is false for AutoSat and AlfaTest, which do neither.
    // Keep the three settings in step.
    return VerificaVeiculoJanela(janela, *janela.ADOQueryAux, kChecagem, true);
}

bool verificaAutotracWeb(TfrmMonitEnviaCmdPadrao& janela) {
    // The lambda is called on the spot so that the common Autotrac texts can be changed and still
    // end as one compile-time constant. Autotrac's macro windows start from the same function, so
    // a text changed there changes here too.
    static constexpr ChecagemVeiculo kChecagem = [] {
        ChecagemVeiculo c = ChecagemAutotrac("Comandos Autotrac");
        c.exigeNivel = true;
        c.semNivel =
            "Favor efetuar a configuração do OBC no Rodurazide ROR e atualizar a versão do "
            "equipamento cadastrado no veículo";
        c.tituloSemNivel = "Atenção!";
        return c;
    }();
    return VerificaVeiculoJanela(janela, *janela.ADOQueryAux, kChecagem, true);
}

bool verificaAutoSat(TfrmMonitEnviaCmdPadrao& janela) {
    static constexpr ChecagemVeiculo kChecagem{
        .titulo = "Comandos AutoSat",
        .semCadastro = "Veículo não esta cadastrado",
        .outraEmpresa = "Empresa de Rastreamento diferente da AutoSat",
        .semConta = nullptr,
        .rastreadorDivergente = "Rastreador esta divergente do cadastro de veículo",
        .tituloOutraEmpresa = "Comandos AutotSat",
        .tituloRastreador = "Comandos Autotrac",
    };
    return VerificaVeiculoJanela(janela, *janela.ADOQueryAux, kChecagem, false);
}

// AlfaTest only asks that the plate be registered.
bool verificaAlfaTest(TfrmMonitEnviaCmdPadrao& janela) {
    // With the company, account and tracker texts null and no level demanded, the unregistered
    // plate is the only refusal left.
    static constexpr ChecagemVeiculo kChecagem{
        .titulo = "Comandos Autotrac",
        .semCadastro = "Veículo não esta cadastrado",
        .outraEmpresa = nullptr,
        .semConta = nullptr,
        .rastreadorDivergente = nullptr,
    };
    return VerificaVeiculoJanela(janela, *janela.qryAux, kChecagem, false);
}

// The unit's outputs in the provider's own database, reached through the connection text
// PARAM holds. A database that cannot be reached or read ends the opening with its error; a unit
// it does not know opens the window as usual.
bool leSaidasCeltec(TfrmMonitEnviaCmdPadrao& janela) {
    // Leaves before the named connection is touched when PARAM cannot be read, so that connection
    // keeps the text it had.
    if (!AdoSelectSQL(*janela.ADOQueryAux,
                      QStringLiteral("SELECT dsConStringServCeltec FROM PARAM (NOLOCK)"), true))
        return false;
    const QString conexao =
        janela.ADOQueryAux->isEmpty() ? QString() : janela.ADOQueryAux->field(0)->asString();
    const QString nome = QStringLiteral("ado_dbCeltec");
    // The connection is found by name, so its text must be set before the dataset opens on it.
    // Setting it at each opening lets a changed PARAM take effect without a restart.
    db::Connection::named(nome).setConnectionString(conexao);
    // A second opening of the same window finds the dataset made by the first, which the window
    // owns. The search goes by object name, so without setObjectName below each opening would add
    // another child.
    auto* saidas = janela.findChild<data::DataSet*>(QStringLiteral("qySaidasCeltec"));
    if (!saidas) {
        saidas = new data::DataSet(data::ConnectionFamily::Ado, nome, &janela);
        saidas->setObjectName(QStringLiteral("qySaidasCeltec"));
    }
    // Readers of this dataset must use the aliases dsSai1 to dsSai4. The unit's address goes in as
    // a bound value, not as part of the text.
    saidas->setSql(
        QStringLiteral("SELECT saida1 AS dsSai1, saida2 AS dsSai2, saida3 AS dsSai3, saida4 AS "
                       "dsSai4 FROM dbveiculo (NOLOCK) WHERE emb_id = :EMB"));
    saidas->setParams(db::Params{{QStringLiteral("EMB"), janela.EndRastr}});
    // Its error, with the password scrubbed by the connection layer, ends the opening and
    // reaches the opener's error handling.
    struct Fecha {
        QString nome;
        ~Fecha() { db::Connection::named(nome).close(); }  // not kept open
    } fecha{nome};
    // The guard above already exists here, so the connection is closed both on the normal return
    // and when open fails with an exception.
    saidas->open();
    return true;
}

// Narrows the window's standard command query to one vehicle. EXISTS tests the vehicle row without
// joining it, so it cannot repeat a command in the list. The alias E has to come from the query
// consultaComandos returns, and a null vehicle code matches no vehicle, which leaves the list
// empty.
ConsultaComandos consultaDoVeiculo(TfrmMonitEnviaCmdPadrao& janela, bool comNivel) {
    ConsultaComandos c = janela.consultaComandos();
    // The %1 sits just before the closing bracket. With comNivel true the test ends in
    // "E.cdEmpRastrea AND V.NRNIVELSEG = E.nrNivelOBC)"; with false it ends in "E.cdEmpRastrea)"
    // and the company alone has to match.
    c.condicoes << QStringLiteral(
                       "EXISTS (SELECT 1 FROM VEICULO V (NOLOCK) WHERE V.CDVEIC = :CDVEIC AND "
                       "V.CDEMPRASTREA = E.cdEmpRastrea%1)")
                       .arg(comNivel ? QStringLiteral(" AND V.NRNIVELSEG = E.nrNivelOBC")
                                     : QString());
    c.valores.set(QStringLiteral("CDVEIC"), janela.CodigoVeiculo);
    return c;
}

// The commands the vehicle's own row offers: its company and, for AutotracWeb, its level.
bool listaDoVeiculoENivel(TfrmMonitEnviaCmdPadrao& janela) {
    janela.abreListaComandos(consultaDoVeiculo(janela, true));
    return true;
}

bool listaDoVeiculo(TfrmMonitEnviaCmdPadrao& janela) {
    // AutoSat's list ignores the level, in line with its check, which demands none. Like the other
    // two list sources here, it answers true whatever the list holds.
    janela.abreListaComandos(consultaDoVeiculo(janela, false));
    return true;
}

// ControlSat hides the position command from operators who are no administrators.
bool listaControlSat(TfrmMonitEnviaCmdPadrao& janela) {
    ConsultaComandos c = janela.consultaComandos();
    // For a non-administrator code 1 drops out and code 2 stays. The condition is added to those
    // of the standard query and does not replace them.
    if (!janela.Administrador)
        c.condicoes << QStringLiteral("C.cdComando > 1");
    janela.abreListaComandos(c);
    return true;
}

// IriSat's level narrows the list and the parts only when one is known.
bool nivelConhecido(const TfrmMonitEnviaCmdPadrao& janela, bool) {
    // A null and an empty level both count as unknown, while the text "0" counts as known. The
    // unnamed second parameter is there only to fit the function type nivelAplicavel takes.
    return !janela.NivelOBC.isEmpty();
}

// The order in these step lists is behaviour, not layout: here the send button is disabled before
// the repeat guard, in IriSat's list after it. A step left out of a list is a rule that window
// does not apply.
constexpr PassoEnvio kPassosControlSat[] = {
    Escolha,         DesejoCliente,  Bloqueio,      DesabilitaEnvio, Repeticao, TextoEnvio,
    AlteraIntervalo, PermitidoRodar, CodigoExterno, Enfileira,       Notas};
// The repeat guard before the send button is disabled.
constexpr PassoEnvio kPassosIriSat[] = {
    Escolha,    DesejoCliente,   Bloqueio,       Repeticao,     DesabilitaEnvio,
    TextoEnvio, AlteraIntervalo, PermitidoRodar, CodigoExterno, Enfileira,
    Notas};
// HorarioRegra and DescricaoConferida appear in this list alone. The schedule rule comes straight
// after the choice, and the description is checked before TextoEnvio.
constexpr PassoEnvio kPassosAutotracWeb[] = {
    Escolha,         HorarioRegra,  DesejoCliente,      Bloqueio,
    DesabilitaEnvio, Repeticao,     DescricaoConferida, TextoEnvio,
    PermitidoRodar,  CodigoExterno, Enfileira,          Notas};
// There is no Repeticao step, which goes with lePodeReenviar = false in the window's row and with
// the absence of Reenvio from its notes. The same holds for AlfaTest.
constexpr PassoEnvio kPassosCeltec[] = {Escolha,         DesejoCliente, Bloqueio,
                                        DesabilitaEnvio, TextoEnvio,    PermitidoRodar,
                                        CodigoExterno,   Enfileira,     Notas};
// No external code: the row carries 0.
constexpr PassoEnvio kPassosAlfaTest[] = {Escolha,    DesejoCliente,  Bloqueio,  DesabilitaEnvio,
                                          TextoEnvio, PermitidoRodar, Enfileira, Notas};
// ListaSincronizada stands directly after the choice, ahead of the steps that go on to use the
// chosen command.
constexpr PassoEnvio kPassosAutoSat[] = {
    Escolha,    ListaSincronizada, DesejoCliente, Bloqueio,  Repeticao,
    TextoEnvio, PermitidoRodar,    CodigoExterno, Enfileira, Notas};

constexpr NotaEnvio kNotasSemRegra[] = {ForaHorarioRodar, Situacao, Reenvio, Cliente, Movimento};
constexpr NotaEnvio kNotasCeltec[] = {ForaHorarioRodar, Cliente, Movimento};
constexpr NotaEnvio kNotasAlfaTest[] = {ForaHorarioRodar, Situacao, Cliente, Movimento};
constexpr NotaEnvio kNotasAutoSat[] = {ForaHorarioRodar, Situacao, Reenvio, Cliente};

// A field that a row leaves out keeps the default of DescricaoJanelaComando, so a changed default
// reaches the rows silent on it. Designated initialisers must follow the order of the struct's
// declaration, or the row does not compile. Celtec's check is the one that runs at DepoisDaLista,
// after the command list.
const DescricaoJanelaComando kJanelas[] = {
    {
        .classe = "TfrmMonitEnviaCmdControlSat",
        .tecnologia = Tecnologia::ControlSat,
        .codigo = C::Proprio,
        .titulo = "Envia Comando - ControlSat",
        .cabecalho = "Envia Comando para o Veículo - ControlSat",
        .nivel = CondicaoNivel::NivelOBC,
        .abertura = {&verificaControlSat, Momento::AntesDoAdministrador},
        .fonteLista = &listaControlSat,
        .passos = kPassosControlSat,
        .semEscolha = "Nenhum comando foi selecionado!",
        .habilitaAposRecusaHorario = false,
        .painel = &CriaPainelControlSat,
        .notas = kNotasSemRegra,
        .textoForaHorario = TextoForaHorario::CurtoComDtAlter,
        .tamanhos = {{507, 497}, 207, {507, 403}, 93},
    },
    {
        .classe = "TfrmMonitEnviaCmdAutotracWeb",
        .tecnologia = Tecnologia::AutotracWeb,
        .codigo = C::NasConsultas,
        .titulo = "Envia Comando - AutotracWeb",
        .cabecalho = "Envia Comando para o Veículo - AutotracWeb",
        .leVeiculo = false,  // the opening check reads the whole vehicle row
        .nivel = CondicaoNivel::NivelOBC,
        .abertura = {&verificaAutotracWeb, Momento::AntesDoAdministrador},
        .fonteLista = &listaDoVeiculoENivel,
        .passos = kPassosAutotracWeb,
        .bloqueio = {.umEspaco = true},
        .tamanhos = {{520, 426}, 203, {513, 302}, 101},
    },
    {
        .classe = "TfrmMonitEnviaCmdCeltec",
        .tecnologia = Tecnologia::Celtec,
        .codigo = C::Proprio,
        .cabecalho = "Envia Comando para o Veículo - Celtec",
        .recebeNivelOBC = true,
        .nivel = CondicaoNivel::NivelOBC,
        .teclaLimpaLista = false,
        .abertura = {&leSaidasCeltec, Momento::DepoisDaLista},
        .exibeLembrete = false,
        .lePodeReenviar = false,
        .passos = kPassosCeltec,
        .bloqueio = {.soComando = 6},
        .habilitaAposRecusaHorario = false,
        .avisoCodigoExterno = AvisoCodigoExterno::Erro,
        .painel = &CriaPainelContraSenhaCeltec,
        .textoDaLista = true,  // an ordinary command sends its description
        .viagemNoEscritor = false,
        .notas = kNotasCeltec,
        .textoForaHorario = TextoForaHorario::CurtoComDtAlter,
        .tamanhos = {{519, 377}, 194, {519, 311}, 98},
    },
    {
        .classe = "TfrmMonitEnviaCmdIriSat",
        .tecnologia = Tecnologia::IriSat,
        .codigo = C::Proprio,
        .cabecalho = "Envia Comando para o Veículo - IriSat",
        .recebeNivelOBC = true,
        .nivel = CondicaoNivel::NivelOBC,
        .nivelAplicavel = &nivelConhecido,
        .passos = kPassosIriSat,
        .semEscolha = "Não foi selecionado nenhum comando.",
        .nivelIriSat = true,
        .repeticao = {.tituloRecusa = "Informação!"},
        .habilitaAposRecusaHorario = false,
        .painel = &CriaPainelIriSat,
        .escritor = EscritorFila::ComandoCompostoSemTipo,
        .notas = kNotasSemRegra,
        .textoForaHorario = TextoForaHorario::CurtoComDtAlter,
        .tamanhos = {{513, 463}, 196, {513, 355}, 88},
    },
    {
        .classe = "TfrmMonitEnviaCmdAlfaTest",
        .tecnologia = Tecnologia::AlfaTest,
        .codigo = C::DoAbridor,
        .cabecalho = "Envia Comando para o Veículo - AlfaTest",
        .leVeiculo = false,  // the opening check reads the whole vehicle row
        .abertura = {&verificaAlfaTest, Momento::AntesDoAdministrador},
        .exibeLembrete = false,
        .lePodeReenviar = false,
        .passos = kPassosAlfaTest,
        .codigoDoProvedor = true,
        .habilitaAposRecusaHorario = false,
        .painel = &CriaPainelContraSenhaAlfaTest,
        .viagemNoEscritor = false,
        .notas = kNotasAlfaTest,
        .textoForaHorario = TextoForaHorario::CurtoComDtAlter,
        .tamanhos = {{520, 364}, 270, {520, 324}, 164, {520, 330}},
    },
    {
        .classe = "TfrmMonitEnviaCmdAutoSat",
        .tecnologia = Tecnologia::AutoSat,
        .codigo = C::Proprio,
        .cabecalho = "Envia Comando para o Veículo - AutoSat",
        .recebeNivelOBC = true,
        .leVeiculo = false,  // the opening check reads the whole vehicle row
        .abertura = {&verificaAutoSat, Momento::AntesDoAdministrador},
        .fonteLista = &listaDoVeiculo,
        .exibeLembrete = false,
        .passos = kPassosAutoSat,
        .notas = kNotasAutoSat,
        .textoForaHorario = TextoForaHorario::CurtoComDtAlter,
        .encerramento = Encerramento::SempreFecha,
    },
};

}  // namespace

// The span is a view of a table with static storage, so callers may keep it, or references to its
// rows, for the whole run.
std::span<const DescricaoJanelaComando> JanelasComandoProprias() {
    return kJanelas;
}

}  // namespace kdv::tech
