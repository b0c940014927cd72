/*
 * Holds the table that turns one window class into the command windows of many tracking
 * technologies. Each row starts from the header's defaults and states only its differences: which
 * step sequence a send follows, which notes it writes, how repeats are guarded and where the list
 * comes from. Families of similar windows are built by constexpr functions that return a row, some
 * of them adjusting a copy of another's. Rows point to the sequences above them, and an empty
 * sequence is replaced by the standard one when it is read.
 */
#include "tech/forms/JanelasComando.h"

#include "tech/forms/FontesServico.h"
#include "tech/forms/PainelParametros.h"
#include "tech/forms/UMonitEnviaCmdPadrao.h"
#include "tech/forms/VerificacoesAbertura.h"

namespace kdv::tech {

namespace {

using enum PassoEnvio;
using enum NotaEnvio;
using C = CodigoEmpresaJanela;

// The order carries meaning. Everything that may question or stop the send on account of the trip,
// the customer or a blocking command comes before the button is disabled, the external code is
// drawn before the row that carries it, and the notes follow the queued row. Rows that leave
// passos empty, such as Hps and RodoSis, use this sequence.
constexpr PassoEnvio kPassosPadrao[] = {
    Escolha,        HorarioRegra,  DesejoCliente, Bloqueio, DesabilitaEnvio, Repeticao, TextoEnvio,
    PermitidoRodar, CodigoExterno, Enfileira,     Notas};
// The customer's wish asked before the rule's hours.
constexpr PassoEnvio kPassosClienteAntes[] = {
    Escolha,        DesejoCliente, HorarioRegra, Bloqueio, DesabilitaEnvio, Repeticao, TextoEnvio,
    PermitidoRodar, CodigoExterno, Enfileira,    Notas};
// Shared by Sighra, Positron, Linker and GeoControl. Their notes omit ForaHorarioRegra to match,
// since the question that would confirm it is not asked.
constexpr PassoEnvio kPassosSemHorarioRegra[] = {
    Escolha,    DesejoCliente,  Bloqueio,      DesabilitaEnvio, Repeticao,
    TextoEnvio, PermitidoRodar, CodigoExterno, Enfileira,       Notas};
// The standard order with two additions: the list is checked against the data set's row right
// after the choice, and the trip's targets are handled before the blocking checks.
constexpr PassoEnvio kPassosOmnilink[] = {
    Escolha,       ListaSincronizada, HorarioRegra, DesejoCliente, ComandosAlvo,
    Bloqueio,      DesabilitaEnvio,   Repeticao,    TextoEnvio,    PermitidoRodar,
    CodigoExterno, Enfileira,         Notas};
// The standard order plus the check of the list against its row. The repeat guard stays in, but in
// the refusing form of kRepeticaoJabur.
constexpr PassoEnvio kPassosJabur[] = {
    Escolha,   ListaSincronizada, HorarioRegra,   DesejoCliente, Bloqueio,  DesabilitaEnvio,
    Repeticao, TextoEnvio,        PermitidoRodar, CodigoExterno, Enfileira, Notas};
// No repeat guard and no permitted-time question.
constexpr PassoEnvio kPassosSascar[] = {
    Escolha,         ListaSincronizada, HorarioRegra,  DesejoCliente, Bloqueio,
    DesabilitaEnvio, TextoEnvio,        CodigoExterno, Enfileira,     Notas};
// Used by Cielo and by the counter-password windows that do not bring a sequence of their own. The
// permitted-time question and the external code remain.
constexpr PassoEnvio kPassosSemRepeticao[] = {
    Escolha,    HorarioRegra,   DesejoCliente, Bloqueio,  DesabilitaEnvio,
    TextoEnvio, PermitidoRodar, CodigoExterno, Enfileira, Notas};
// No repeat guard and no external control code: the row carries code 0.
constexpr PassoEnvio kPassosSemRepeticaoNemCodigo[] = {
    Escolha,    HorarioRegra,   DesejoCliente, Bloqueio, DesabilitaEnvio,
    TextoEnvio, PermitidoRodar, Enfileira,     Notas};
// CarrierWeb and ChipSat send this way, through semHorarioRegraNemRepeticao, which swaps the notes
// at the same time.
constexpr PassoEnvio kPassosSemRegraNemRepeticao[] = {
    Escolha,       DesejoCliente, Bloqueio, DesabilitaEnvio, TextoEnvio, PermitidoRodar,
    CodigoExterno, Enfileira,     Notas};

// The notes are listed apart from the steps, so a step removed from a sequence usually calls for
// removing its note here too: HorarioRegra goes with ForaHorarioRegra, PermitidoRodar with
// ForaHorarioRodar, Repeticao with Reenvio.
constexpr NotaEnvio kNotasPadrao[] = {ForaHorarioRodar, ForaHorarioRegra, Situacao,
                                      Reenvio,          Cliente,          Movimento};
constexpr NotaEnvio kNotasSemRegra[] = {ForaHorarioRodar, Situacao, Reenvio, Cliente, Movimento};
// For windows where a repeat cannot be confirmed: Jabur and JaburSpy refuse it outright, and Cielo
// has no repeat step.
constexpr NotaEnvio kNotasSemReenvio[] = {ForaHorarioRodar, ForaHorarioRegra, Situacao, Cliente,
                                          Movimento};
// No ForaHorarioRodar and no Reenvio, because Sascar's steps contain neither the permitted-time
// question nor the repeat guard.
constexpr NotaEnvio kNotasSascar[] = {ForaHorarioRegra, Cliente, Movimento, Situacao};
// The same notes as kNotasSemReenvio, with the vehicle state moved to the end.
constexpr NotaEnvio kNotasSituacaoPorUltimo[] = {ForaHorarioRodar, ForaHorarioRegra, Cliente,
                                                 Movimento, Situacao};
constexpr NotaEnvio kNotasSemRegraSituacaoPorUltimo[] = {ForaHorarioRodar, Cliente, Movimento,
                                                         Situacao};
// GeoControl's notes: no rule hours and no vehicle state, but the repeat note stays because its
// steps keep the guard.
constexpr NotaEnvio kNotasSemRegraNemSituacao[] = {ForaHorarioRodar, Reenvio, Cliente, Movimento};

// Each suffix brings its own leading space, as it is appended to the header: the standard window
// opened for Ituran reads "Envia Comando para o Veículo Ituran".
constexpr SufixoCabecalho kSufixosPadrao[] = {
    {Tecnologia::ControlLoc, " ControlLoc"},
    {Tecnologia::Ituran, " Ituran"},
};

// Commands these companies' windows never offer.
constexpr int kNuncaListadosJabur[] = {18, 75, 19, 20, 74, 23, 294, 295, 296, 297, 298};
// Withheld by the windows built with contraSenha, except where listaTudo empties the list again,
// as for Ravex.
constexpr int kNuncaListadosContraSenha[] = {319, 326, 318, 323, 324, 325,
                                             117, 18,  75,  20,  228, 23};

// Within 6 minutes, by the database's minute difference.
bool repetidoEm6Minutos(int cdMonit, int cdComando) {
    return lib::VerificaTempoComandoMinutos(cdMonit, cdComando, 6);
}

// Changes only the time span and the question's icon. A repeat can still be confirmed, so Omnilink
// keeps the standard notes with Reenvio among them.
constexpr GuardaRepeticao kRepeticaoOmnilink{
    .repetido = &repetidoEm6Minutos,
    .perguntaSemIcone = true,
};
// With aceitaReenvio off, a repeat is refused whatever the operator's rights are. The rows using
// this guard therefore also skip reading PodeReenviar.
constexpr GuardaRepeticao kRepeticaoJabur{
    .repetido = &repetidoEm6Minutos,
    .aceitaReenvio = false,
    .recusa =
        "Este comando foi enviado há menos de 5 minutos e não poderá ser enviado novamente "
        "neste momento.",
};

// Height and top grow together: with the parts grid the window is 423 - 311 = 112 pixels taller
// and the element below the list sits 207 - 95 = 112 lower, which keeps its distance to the bottom
// edge.
constexpr TamanhosJanela kTamanhosJabur{{527, 423}, 207, {527, 311}, 95};
constexpr TamanhosJanela kTamanhosContraSenha{{527, 397}, 202, {527, 311}, 98};

// The counter-password family: no reminder, a panel for the counter-password, composite
// commands expanded by the writer.
constexpr DescricaoJanelaComando contraSenha(const char* classe, Tecnologia tecnologia,
                                             const char* cabecalho) {
    // Designated initializers must follow the order in which the header declares the fields, here
    // and in the rows below, so a new field goes in at its declared place. The reminder is
    // switched off because the panel takes the space below the list.
    return {
        .classe = classe,
        .tecnologia = tecnologia,
        .codigo = C::NasConsultas,
        .cabecalho = cabecalho,
        .recebeNivelOBC = true,
        .recebeContaEmpRastr = true,
        .nivel = CondicaoNivel::NivelOBC,
        .nuncaListados = kNuncaListadosContraSenha,
        .exibeLembrete = false,
        .lePodeReenviar = false,
        .passos = kPassosSemRepeticao,
        .habilitaAposRecusaHorario = false,
        .painel = &CriaPainelContraSenha,
        .escritor = EscritorFila::ComandoComposto,
        .notas = kNotasSituacaoPorUltimo,
        .tituloPartes = "Comandos Integrados:",
        .larguraPartes = false,
        .tamanhos = kTamanhosContraSenha,
    };
}

// Works on its own copy, so the row it is given and the other windows of the family keep their
// exclusions.
constexpr DescricaoJanelaComando listaTudo(DescricaoJanelaComando d) {
    d.nuncaListados = {};
    return d;
}

// Neither the rule's hours nor the note about them; the short out-of-hours note.
constexpr DescricaoJanelaComando semHorarioRegraNemRepeticao(DescricaoJanelaComando d) {
    // Steps and notes are replaced together. Changing only the steps would leave notes listed for
    // questions this window no longer asks.
    d.passos = kPassosSemRegraNemRepeticao;
    d.notas = kNotasSemRegraSituacaoPorUltimo;
    d.textoForaHorario = TextoForaHorario::CurtoComDtAlter;
    return d;
}

// Sascar: the list checked against the row, no permitted-time question, the customer's wish not
// asked once the rule's hours were confirmed, and every ending closes.
constexpr DescricaoJanelaComando sascar() {
    // Starts from the counter-password family and so keeps its panel, sizes and exclusions.
    // Turning clienteAposHorarioRegra off relies on HorarioRegra standing before DesejoCliente in
    // kPassosSascar, since the first answer has to be known when the second step is reached.
    DescricaoJanelaComando d = contraSenha("TfrmMonitEnviaCmdSascar", Tecnologia::Sascar,
                                           "Envia Comando para o Veículo - Sascar");
    d.passos = kPassosSascar;
    d.clienteAposHorarioRegra = false;
    d.notas = kNotasSascar;
    d.encerramento = Encerramento::SempreFecha;
    return d;
}

// Companies whose code comes from the opener and which skip the rule's hours.
constexpr DescricaoJanelaComando semHorarioRegra(const char* classe, Tecnologia tecnologia,
                                                 const char* cabecalho) {
    // Leaves codigo at its default, so both the queries and the queue writer use the opener's
    // company code. The repeat guard stays the standard one of 10 minutes.
    return {
        .classe = classe,
        .tecnologia = tecnologia,
        .cabecalho = cabecalho,
        .passos = kPassosSemHorarioRegra,
        .habilitaAposRecusaHorario = false,
        .notas = kNotasSemRegra,
        .textoForaHorario = TextoForaHorario::CurtoComDtAlter,
    };
}

// A field a row does not mention has the header's default, so changing a default there alters each
// window that is silent about it. The three rows with fonteLista fill their list through a
// provider's service. Of these, Cielo and Sitrack also supply nivelAplicavel to decide when the
// level filters, while GeoControl sets no level condition and needs none. Sitrack's
// codigoDoProvedor makes the send use the provider's code from the choice on.
const DescricaoJanelaComando kJanelas[] = {
    // The standard window: any company, its code from the opener.
    {
        .sufixos = kSufixosPadrao,
    },
    {
        .classe = "TfrmMonitEnviaCmdHps",
        .tecnologia = Tecnologia::Hps,
        .cabecalho = "Envia Comando para o Veículo - Hps",
        .habilitaAposRecusaHorario = false,
    },
    {
        .classe = "TfrmMonitEnviaCmdRodoSis",
        .tecnologia = Tecnologia::RodoSis,
        .codigo = C::Proprio,
        .titulo = "Envia Comando - RodoSis",
        .cabecalho = "Envia Comando para o Veículo - RodoSis",
        .recebeNivelOBC = true,
        .nivel = CondicaoNivel::NivelOBC,
        .habilitaAposRecusaHorario = false,
        .tamanhos = {{527, 404}, 244, {527, 311}, 147},
    },
    {
        .classe = "TfrmMonitEnviaCmdOmnilink",
        .tecnologia = Tecnologia::Omnilink,
        .codigo = C::NasConsultas,
        .cabecalho = "Envia Comando para o Veículo - Omnilink",
        .recebeNivelOBC = true,
        .nivel = CondicaoNivel::NivelOBC,
        .abertura = {&VerificaContaOmnilink, VerificacaoAbertura::Momento::DepoisDaLista},
        .passos = kPassosOmnilink,
        .repeticao = kRepeticaoOmnilink,
        .escritor = EscritorFila::ComandoComposto,
        .notasSoComandoSimples = true,
        .encerramento = Encerramento::SempreFecha,
        .tamanhos = {{517, 405}, 198, {517, 291}, 94},
    },
    {
        .classe = "TfrmMonitEnviaCmdAutotrac",
        .tecnologia = Tecnologia::Autotrac,
        .codigo = C::NasConsultas,
        .titulo = "Envia Comando - Autotrac",
        .cabecalho = "Envia Comando para o Veículo - Autotrac",
        .leVeiculo = false,  // the opening check reads the whole vehicle row
        .nivel = CondicaoNivel::NivelOBC,
        .abertura = {&VerificaVeiculoAutotrac, VerificacaoAbertura::Momento::AntesDoAdministrador},
        .passos = kPassosClienteAntes,
        .habilitaAposRecusaHorario = false,
        .textoForaHorario = TextoForaHorario::CurtoComDtAlter,
        .tamanhos = {{520, 426}, 203, {513, 302}, 101},
    },
    semHorarioRegra("TfrmMonitEnviaCmdSighra", Tecnologia::Sighra,
                    "Envia Comando para o Veículo - Sighra"),
    semHorarioRegra("TfrmMonitEnviaCmdPositron", Tecnologia::Positron,
                    "Envia Comando para o Veículo - Positron"),
    semHorarioRegra("TfrmMonitEnviaCmdLinker", Tecnologia::Linker,
                    "Envia Comando para o Veículo - Linker"),
    {
        .classe = "TfrmMonitEnviaCmdJabur",
        .tecnologia = Tecnologia::Jabur,
        .codigo = C::NasConsultas,
        .cabecalho = "Envia Comando para o Veículo - OnixSat",
        .recebeNivelOBC = true,
        .nivel = CondicaoNivel::NivelComFirmware,
        .nuncaListados = kNuncaListadosJabur,
        .lePodeReenviar = false,
        .passos = kPassosJabur,
        .repeticao = kRepeticaoJabur,
        .notas = kNotasSemReenvio,
        .encerramento = Encerramento::SempreFecha,
        .tamanhos = kTamanhosJabur,
    },
    {
        .classe = "TfrmMonitEnviaCmdJaburSpy",
        .tecnologia = Tecnologia::JaburSpy,
        .codigo = C::NasConsultas,
        .cabecalho = "Envia Comando para o Veículo - OnixSpy",
        .recebeNivelOBC = true,
        .leVeiculo = false,
        .nivel = CondicaoNivel::NivelComFirmware,
        .nuncaListados = kNuncaListadosJabur,
        .lePodeReenviar = false,
        .passos = kPassosClienteAntes,
        .bloqueio = {.instrucao = false, .macro9 = false},
        .repeticao = kRepeticaoJabur,
        .habilitaAposRecusaHorario = false,
        .notas = kNotasSemReenvio,
        .textoForaHorario = TextoForaHorario::CurtoSemDtAlter,
        .tamanhos = kTamanhosJabur,
    },
    sascar(),
    contraSenha("TfrmMonitEnviaCmdVeltec", Tecnologia::Veltec,
                "Envia Comando para o Veículo - Veltec"),
    listaTudo(contraSenha("TfrmMonitEnviaCmdRavex", Tecnologia::Ravex, "Envia Comando - Ravex")),
    semHorarioRegraNemRepeticao(contraSenha("TfrmMonitEnviaCmdCarrierWeb", Tecnologia::CarrierWeb,
                                            "Envia Comando para o Veículo - CarrierWeb")),
    semHorarioRegraNemRepeticao(
        contraSenha("TfrmMonitEnviaCmdChipSat", Tecnologia::ChipSat, "Envia Comando - ChipSat")),

    // The windows whose list a provider's web service narrows.
    {
        .classe = "TfrmMonitEnviaCmdGControl",
        .tecnologia = Tecnologia::GeoControl,
        .codigo = C::NasConsultas,
        .cabecalho = "Envia Comando para o Veículo - Geocontrol",
        .filtroLogistica = false,
        .fonteLista = &ListaGeoControl,
        .passos = kPassosSemHorarioRegra,
        .bloqueio = {.soComando = 6},
        .habilitaAposRecusaHorario = false,
        .textoDaLista = true,
        .notas = kNotasSemRegraNemSituacao,
        .textoForaHorario = TextoForaHorario::CurtoComDtAlter,
        .apagaAoFechar = "ListaSensores.xml",
        .tamanhos = {{527, 416}, 184, {527, 302}, 99},
    },
    {
        .classe = "TfrmMonitEnviaCmdCielo",
        .tecnologia = Tecnologia::Cielo,
        .codigo = C::NasConsultas,
        .cabecalho = "Envia Comando para o Veículo - Cielo",
        .nivel = CondicaoNivel::NivelOBC,
        .nivelAplicavel = &NivelCielo,
        .fonteLista = &ListaCielo,
        .lePodeReenviar = false,
        .passos = kPassosSemRepeticao,
        .habilitaAposRecusaHorario = false,
        .escritor = EscritorFila::ComandoCompostoSemTipo,
        .notas = kNotasSemReenvio,
        .textoForaHorario = TextoForaHorario::CurtoComDtAlter,
        .tamanhos = {{527, 439}, 207, {527, 311}, 95},
    },
    {
        .classe = "TfrmMonitEnviaCmdSitrack",
        .tecnologia = Tecnologia::Sitrack,
        .codigo = C::NasConsultas,
        .cabecalho = "Envia Comando para o Veículo - Sitrack",
        .nivel = CondicaoNivel::NivelOBC,
        .nivelAplicavel = &NivelSitrack,
        .filtroLogistica = false,
        .fonteLista = &ListaSitrack,
        .lePodeReenviar = false,
        .passos = kPassosSemRepeticaoNemCodigo,
        .codigoDoProvedor = true,
        .habilitaAposRecusaHorario = false,
        .escritor = EscritorFila::ComandoCompostoSemTipo,
        .viagemNoEscritor = false,
        .notas = kNotasSituacaoPorUltimo,
        .tamanhos = {{527, 417}, 198, {527, 311}, 95},
    },
};

}  // namespace

// Empty stands for the standard order, so a row cannot ask for no steps at all. Code that runs a
// send should read this and not passos, which is empty for the standard window.
std::span<const PassoEnvio> DescricaoJanelaComando::passosEnvio() const {
    return passos.empty() ? std::span<const PassoEnvio>(kPassosPadrao) : passos;
}

// The same rule as for the steps: a window without notes cannot be expressed by an empty span.
std::span<const NotaEnvio> DescricaoJanelaComando::notasEnvio() const {
    return notas.empty() ? std::span<const NotaEnvio>(kNotasPadrao) : notas;
}

// A view of the static table, valid for the whole run. The standard window has to remain its first
// row.
std::span<const DescricaoJanelaComando> JanelasComando() {
    return kJanelas;
}

// Both tables register the same window class, so a row in either is enough to make its class name
// known. A description in neither table is not registered here.
void registraJanelasComando() {
    registraPorDescricao<TfrmMonitEnviaCmdPadrao>(JanelasComando());
    registraPorDescricao<TfrmMonitEnviaCmdPadrao>(JanelasComandoProprias());
}

}  // namespace kdv::tech
