/*
 * Holds the table of free-text message windows and registers a factory for each under its class
 * name. Rows carry the text limits, the empty-text rule and the opening checks; the check texts
 * come from checa() or, where the wording departs from it, from the constants above the table.
 * registraJanelasMensagem() walks the table and gives the registry a lambda that builds
 * TfrmMonitEnviaMsg around its row, so the window classes differ by data alone. The lambdas keep
 * references into the table, which therefore has to outlive them; its static storage provides
 * that.
 */
#include "tech/forms/JanelasMensagem.h"

#include "platform/forms/WindowRegistry.h"
#include "tech/forms/UMonitEnviaMsg.h"

namespace kdv::tech {

namespace {

// A change of wording here reaches the windows built with checa(), the generic one and
// AutotracWeb; IriSat replaces it with its own text.
constexpr const char* kSemCadastro = "Veículo não esta cadastrado";
// Used when checa() is asked for the account check; Omnilink and AutotracWeb have their own
// wording instead.
constexpr const char* kSemConta = "Conta não esta presente no cadastro de veículo";
constexpr const char* kRastreador = "Rastreador esta divergente do cadastro de veículo";

// The checks of a window: registered and company always, the account and the tracker as asked.
constexpr ChecagemVeiculo checa(const char* titulo, const char* outraEmpresa, bool conta,
                                bool rastreador = true) {
    // A null text stands for a check that was not asked for. Celtec passes true and leaves
    // rastreador at its default, so both optional texts are set; AutoSat passes false twice, so
    // only the registration and company texts remain. The pointers are stored as given, so callers
    // must pass strings that live as long as the table, such as literals.
    return {
        .titulo = titulo,
        .semCadastro = kSemCadastro,
        .outraEmpresa = outraEmpresa,
        .semConta = conta ? kSemConta : nullptr,
        .rastreadorDivergente = rastreador ? kRastreador : nullptr,
    };
}

// The lambda is called on the spot, so the constant can start from checa() and change one member
// while staying constexpr.
constexpr ChecagemVeiculo kChecagemIriSat = [] {
    ChecagemVeiculo c =
        checa("Mensagens IriSat", "Empresa de Rastreamento diferente da IriSat", false);
    // Differs from kSemCadastro only in the closing full stop, so using the shared constant here
    // would change the text shown.
    c.semCadastro = "Veículo não esta cadastrado.";
    return c;
}();

constexpr ChecagemVeiculo kChecagemOmnilink = [] {
    ChecagemVeiculo c =
        checa("Mensagens Omnilink", "Empresa de Rastreamento diferente da Omnilink", true);
    // Overwrites the kSemConta that checa() put here. As a text that is set means the check is
    // wanted, this line alone would keep it on even if conta were false above.
    c.semConta =
        "O veículo está sem o Nº da Conta de Rastreamento. Não é possivel enviar Informações!";
    // Only the account message gets a caption of its own; titulo stays "Mensagens Omnilink".
    c.tituloSemConta = "Aviso!";
    return c;
}();

// AutotracWeb: the missing vehicle as information, the others as warnings.
constexpr ChecagemVeiculo kChecagemAutotracWeb = {
    .titulo = "Atenção!",
    .semCadastro = kSemCadastro,
    .outraEmpresa = "Empresa de Rastreamento diferente da Autotrac",
    .semConta = "Conta não está presente no cadastro de veículo",
    .rastreadorDivergente = "Rastreador está divergente do cadastro de veículo",
    .tituloSemCadastro = "Informação!",
    .semCadastroInformacao = true,
};

using T = Tecnologia;

// Fields left out of a row take the defaults of DescricaoJanelaMensagem: CarrierWeb, for one, has
// no length limit, accepts an empty text and shows the reminder. The initialisers must follow the
// order in which the struct declares its fields, or the row does not compile. The generic row must
// stay first, as the header promises, and has no tecnologia. ControlSat gives no checagem, so its
// optional is empty and the vehicle is not read.
const DescricaoJanelaMensagem kJanelas[] = {
    {
        .checagem = ChecagemVeiculo{.titulo = "Mensagens Autotrac",
                                    .semCadastro = kSemCadastro,
                                    .outraEmpresa = nullptr,
                                    .semConta = nullptr,
                                    .rastreadorDivergente = nullptr},
    },
    {
        .classe = "TfrmMonitEnviaMsgAlfaTest",
        .tecnologia = T::AlfaTest,
        .tamanhoMaximo = 48,
        .checagem =
            checa("Mensagens Alfatest", "Empresa de Rastreamento diferente da AlfaTest", false),
        .semCodigoExterno = true,
    },
    {
        .classe = "TfrmMonitEnviaMsgAutoSat",
        .tecnologia = T::AutoSat,
        .cabecalho = "Envia Mensagem para o veículo AutoSat",
        .tamanhoMaximo = 255,
        .checagem = checa("Mensagens AutoSat", "Empresa de Rastreamento diferente da AutoSat",
                          false, false),
        .vazio = TextoVazio::SoBrancos,
        .exibeLembrete = false,
        .levaNivel = true,
    },
    {
        .classe = "TfrmMonitEnviaMsgAutotracWeb",
        .tecnologia = T::AutotracWeb,
        .cabecalho = "Envia Mensagem para o veículo AutotracWeb",
        .tamanhoMaximo = 250,
        .checagem = kChecagemAutotracWeb,
        .vazio = TextoVazio::SoBrancos,
        .textoSoBrancos = "Favor informar a mensagem.",
    },
    {
        .classe = "TfrmMonitEnviaMsgCarrierWeb",
        .tecnologia = T::CarrierWeb,
        .checagem =
            checa("Mensagens CarrierWeb", "Empresa de Rastreamento diferente da CarrierWeb", false),
    },
    {
        .classe = "TfrmMonitEnviaMsgCeltec",
        .tecnologia = T::Celtec,
        .tamanhoMaximo = 40,
        .checagem = checa("Mensagens Celtec", "Empresa de Rastreamento diferente da Celtec", true),
        .filtro = FiltroMensagem::AteColchete,
    },
    {
        .classe = "TfrmMonitEnviaMsgChipSat",
        .tecnologia = T::ChipSat,
        .cabecalho = "Envia Mensagem - ChipSat",
        .checagem =
            checa("Mensagens ChipSat", "Empresa de Rastreamento diferente da ChipSat", true),
        .vazio = TextoVazio::Vazio,
    },
    {
        .classe = "TfrmMonitEnviaMsgCielo",
        .tecnologia = T::Cielo,
        .tamanhoMaximo = 48,
        .checagem = checa("Mensagens Cielo", "Empresa de Rastreamento diferente da Cielo", false),
    },
    {
        .classe = "TfrmMonitEnviaMsgControlSat",
        .tecnologia = T::ControlSat,
        .titulo = "Envia Mensagem ControlSat",
        .tamanhoMaximo = 159,
        .desabilitaEnvio = true,
    },
    {
        .classe = "TfrmMonitEnviaMsgControlloc",
        .tecnologia = T::ControlLoc,
        .tamanhoMaximo = 120,
        .checagem = checa("Mensagens ControlLoc",
                          "Empresa de Rastreamento diferente da ControlLocAutoSat", false),
        .vazio = TextoVazio::SoBrancos,
    },
    {
        .classe = "TfrmMonitEnviaMsgGControl",
        .tecnologia = T::GeoControl,
        .checagem =
            checa("Mensagens GeoControl", "Empresa de Rastreamento diferente da GeoControl", true),
        .filtro = FiltroMensagem::Letras,
    },
    {
        .classe = "TfrmMonitEnviaMsgHps",
        .tecnologia = T::Hps,
        .tamanhoMaximo = 120,
        .checagem = checa("Mensagens Hps", "Empresa de Rastreamento diferente da Hps", false),
    },
    {
        .classe = "TfrmMonitEnviaMsgIriSat",
        .tecnologia = T::IriSat,
        .linhaUnica = true,
        .tamanhoMaximo = 16,
        .checagem = kChecagemIriSat,
    },
    {
        .classe = "TfrmMonitEnviaMsgIturan",
        .tecnologia = T::Ituran,
        .tamanhoMaximo = 120,
        .checagem = checa("Mensagens Ituran", "Empresa de Rastreamento diferente da Ituran", true),
    },
    {
        .classe = "TfrmMonitEnviaMsgLinker",
        .tecnologia = T::Linker,
        .tamanhoMaximo = 120,
        .checagem = checa("Mensagens Linker", "Empresa de Rastreamento diferente da Linker", false),
        .vazio = TextoVazio::SoBrancos,
    },
    {
        .classe = "TfrmMonitEnviaMsgOmnilink",
        .tecnologia = T::Omnilink,
        .checagem = kChecagemOmnilink,
        .vazio = TextoVazio::SoBrancos,
    },
    {
        .classe = "TfrmMonitEnviaMsgPositron",
        .tecnologia = T::Positron,
        .tamanhoMaximo = 120,
        .checagem =
            checa("Mensagens Positron", "Empresa de Rastreamento diferente da Positron", false),
        .vazio = TextoVazio::SoBrancos,
    },
    {
        .classe = "TfrmMonitEnviaMsgRavex",
        .tecnologia = T::Ravex,
        .cabecalho = "Envia Mensagem - Ravex",
        .checagem = checa("Mensagens Ravex", "Empresa de Rastreamento diferente da Ravex", true),
        .vazio = TextoVazio::Vazio,
    },
    {
        .classe = "TfrmMonitEnviaMsgRodosis",
        .tecnologia = T::RodoSis,
        .checagem =
            checa("Mensagens Rodosis", "Empresa de Rastreamento diferente da RodoSis", true),
        .linhaRodoSis = true,
    },
    {
        .classe = "TfrmMonitEnviaMsgSascar",
        .tecnologia = T::Sascar,
        .cabecalho = "Envia Mensagem para o veículo Sascar",
        .checagem = checa("Mensagens Sascar", "Empresa de Rastreamento diferente da Sascar", true),
        .vazio = TextoVazio::SoBrancos,
    },
    {
        .classe = "TfrmMonitEnviaMsgSighra",
        .tecnologia = T::Sighra,
        .tamanhoMaximo = 120,
        .checagem = checa("Mensagens Sighra", "Empresa de Rastreamento diferente da Sighra", true),
        .vazio = TextoVazio::SoBrancos,
    },
    {
        .classe = "TfrmMonitEnviaMsgSitrack",
        .tecnologia = T::Sitrack,
        .tamanhoMaximo = 48,
        .checagem =
            checa("Mensagens Sitrack", "Empresa de Rastreamento diferente da Sitrack", false),
        .semCodigoExterno = true,
    },
    {
        .classe = "TfrmMonitEnviaMsgVeltec",
        .tecnologia = T::Veltec,
        .cabecalho = "Envia Mensagem para o veículo Veltec",
        .checagem = checa("Mensagens Veltec", "Empresa de Rastreamento diferente da Veltec", false),
        .vazio = TextoVazio::SoBrancos,
    },
};

}  // namespace

// The span views the static table without copying it, so references to its rows stay valid after
// the call; registraJanelasMensagem() relies on this.
std::span<const DescricaoJanelaMensagem> JanelasMensagem() {
    return kJanelas;
}

void registraJanelasMensagem() {
    // d must stay a reference. The lambda captures it by reference, which then means the row in
    // the table; with a by-value d it would point to a loop variable that is gone when a window is
    // opened.
    for (const DescricaoJanelaMensagem& d : JanelasMensagem())
        forms::WindowRegistry::registerClass(
            QLatin1String(d.classe), [&d](QWidget* owner) -> forms::Form* {
                // The same class serves every row. The description passed here is what makes
                // TfrmMonitEnviaMsgIriSat, for instance, a one-line window of 16 characters.
                return forms::Forms::create<TfrmMonitEnviaMsg>(owner, d);
            });
}

}  // namespace kdv::tech
