/*
 * Describes the macro sending windows as data: a row names its list source, its opening check, its
 * text rules and what happens on closing. List sources start from the window's own query, add
 * conditions with bound values and pass it to abreLista. Two of them depend on a check that ran
 * earlier: listaDoVeiculo filters by the NivelOBC that veiculoControlSat stores, and
 * listaDaContaDoVeiculo by the ContaVeiculo that veiculoAutotrac stores. Keep those pairs together
 * in a row. registraJanelasMacro then registers all rows on one form class.
 */
#include "tech/forms/JanelasMacro.h"

#include <QFile>

#include "core/lib/AppIdentity.h"
#include "platform/data/DataSet.h"
#include "tech/forms/UMonitEnviaMacroPadrao.h"
#include "tech/forms/VerificacoesAbertura.h"

namespace kdv::tech {

namespace {

using J = TfrmMonitEnviaMacroPadrao;
using C = TextoComandoMacro;
using B = TextoBinarioMacro;
using N = NotaMacro;

// A text the engine compares as the empty text, never as NULL.
QVariant textoNaoNulo(const QString& texto) {
    // Qt binds a null QString as SQL NULL, and a comparison with NULL is true for no row. The
    // empty literal is not null, so it can match accounts stored as ''.
    return texto.isNull() ? QStringLiteral("") : texto;
}

// --- the lists

// The macros registered for the monitoring's customer.
void listaDoCliente(J& j) {
    ConsultaMacros c = j.consultaMacros();
    c.condicoes << QStringLiteral("M.cdCli = :CDCLI");
    c.valores.set(QStringLiteral("CDCLI"), j.CdCli);
    j.abreLista(c);
}

// The macros of the unit's on-board level; a unit without a level has none.
void listaDoNivel(J& j) {
    ConsultaMacros c = j.consultaMacros();
    c.condicoes << QStringLiteral("M.nrNivelOBC = :NIVEL");
    // A missing level is bound as a typed NULL on purpose: "nrNivelOBC = NULL" holds for no row,
    // so the list stays empty. An empty text would instead match macros stored with the level ''.
    c.valores.set(QStringLiteral("NIVEL"), j.NivelOBC.isEmpty()
                                               ? QVariant(QMetaType(QMetaType::QString))
                                               : QVariant(j.NivelOBC));
    j.abreLista(c);
}

// The macros of the level of the vehicle with the window's plate, registered with its company.
void listaDoVeiculo(J& j) {
    ConsultaMacros c = j.consultaMacros();
    // The join ties macro and vehicle by level and company, and the plate condition below picks
    // the vehicle. NivelOBC was copied from the registration by the opening check, so both level
    // conditions ask for the same value.
    c.juncao = QStringLiteral(
        "INNER JOIN VEICULO V (NOLOCK) ON V.nrNivelSeg = M.nrNivelOBC AND V.cdEmpRastrea = "
        "M.CdEmpRastrea");
    c.condicoes << QStringLiteral("M.nrNivelOBC = :NIVEL")
                << QStringLiteral("V.nrPlaca = :NRPLACA");
    c.valores.set(QStringLiteral("NIVEL"), j.NivelOBC);
    c.valores.set(QStringLiteral("NRPLACA"), j.NrPlaca);
    j.abreLista(c);
}

// The macros registered for every customer (customer 0).
bool abreDoClienteZero(J& j) {
    ConsultaMacros c = j.consultaMacros();
    c.condicoes << QStringLiteral("M.cdCli = :CDCLI");
    c.valores.set(QStringLiteral("CDCLI"), 0);
    return j.abreLista(c);
}

// Drops the answer of abreDoClienteZero, because a list source in the table returns nothing.
void listaDoClienteZero(J& j) {
    abreDoClienteZero(j);
}

// Customer 0's macros, or else those of the vehicle's account at the tracking company.
void listaDoClienteZeroOuDaConta(J& j) {
    if (abreDoClienteZero(j))
        return;
    // Starts again from a fresh query, so that the customer 0 condition does not carry over and
    // narrow the search by account.
    ConsultaMacros c = j.consultaMacros();
    c.condicoes << QStringLiteral("M.nrContaEmpRastr = :CONTA");
    c.valores.set(QStringLiteral("CONTA"), textoNaoNulo(j.ContaEmpRastr));
    j.abreLista(c);
}

void listaPorCodigo(J& j) {
    ConsultaMacros c = j.consultaMacros();
    c.ordem = QStringLiteral("M.cdMacroCli");
    j.abreLista(c);
}

// The macros of the account the vehicle check read, by their standard message.
void listaDaContaDoVeiculo(J& j) {
    ConsultaMacros c = j.consultaMacros();
    c.condicoes << QStringLiteral("M.nrContaEmpRastr = :CONTA");
    c.valores.set(QStringLiteral("CONTA"), j.ContaVeiculo);
    c.ordem = QStringLiteral("M.dsMsgPadrao");
    j.abreLista(c);
}

// The macros of the vehicle's account; a unit of a known level without an account takes the
// macros registered without one.
void listaDaConta(J& j) {
    ConsultaMacros c = j.consultaMacros();
    c.condicoes << QStringLiteral("M.nrContaEmpRastr = :CONTA");
    c.valores.set(QStringLiteral("CONTA"), textoNaoNulo(j.ContaEmpRastr));
    if (j.abreLista(c))
        return;
    bool inteiro = false;
    // The fallback needs a whole-number level other than 0 and a blank account. Level "3" with
    // account "" or "  " goes on; level "0", "" or "A" stops here, and so does account "12", whose
    // list stays as the first search left it.
    const int nivel = j.NivelOBC.toInt(&inteiro);
    if (!inteiro || nivel == 0 || !j.ContaEmpRastr.trimmed().isEmpty())
        return;
    // Replaces the account condition added above, the last in the list, and keeps whatever
    // consultaMacros put before it. A condition appended in between would be overwritten in its
    // place.
    c.condicoes.last() = QStringLiteral("(M.nrContaEmpRastr = '' OR M.nrContaEmpRastr IS NULL)");
    j.abreLista(c);
}

// --- the opening checks

bool veiculoControlSat(J& j) {
    static constexpr ChecagemVeiculo kChecagem{
        .titulo = "Macros ControlSat",
        .semCadastro = "Veículo não está cadastrado.",
        .outraEmpresa = "Empresa de Rastreamento diferente da ControlSat.",
        .semConta = nullptr,
        .rastreadorDivergente = "Rastreador está divergente do cadastro de veículo.",
        .exigeNivel = true,
    };
    // The fields below may be read only after the check has passed, since it is the check that
    // leaves the vehicle's row in QueryEnviaMacro.
    if (!VerificaVeiculo(j, *j.QueryEnviaMacro, j.codigoEmpresa(), kChecagem))
        return false;
    // The registered level takes the place of the one the opener handed over, and listaDoVeiculo
    // filters by it.
    j.NivelOBC = j.QueryEnviaMacro->fieldByName(QStringLiteral("nrNivelSeg")).asString();
    return true;
}

bool veiculoAutotrac(J& j) {
    static constexpr ChecagemVeiculo kChecagem = ChecagemAutotrac("Macros Autotrac");
    if (!VerificaVeiculo(j, *j.QueryEnviaMacro, j.codigoEmpresa(), kChecagem))
        return false;
    // Copied to the window now, because QueryEnviaMacro is a working query whose next use replaces
    // the row.
    j.ContaVeiculo = j.QueryEnviaMacro->fieldByName(QStringLiteral("nrContaEmpRastr")).value();
    j.CodigoVeiculo = j.QueryEnviaMacro->fieldByName(QStringLiteral("cdVeic")).value();
    return true;
}

bool contaOmnilink(J& j) {
    return VerificaContaRastreamento(j, *j.QueryEnviaMacro, j.codigoEmpresa(), false);
}

// --- closing

// The macro list a GeoControl exchange may leave in the program's folder.
void apagaListaMacros() {
    // QFile::remove just returns false when the file is not there, and the result is ignored, so
    // closing without an exchange is no error.
    QFile::remove(AppIdentity::instance().programFile(QStringLiteral("ListaMacros.xml")));
}

// --- the windows

constexpr RegrasTextoMacro kMascaraENumero{.comando = C::Mascara};
constexpr RegrasTextoMacro kListaEMascara{
    .comando = C::TextoLista, .binario = B::Mascara, .nota = N::TextoLista};
// Shared by the sascar rows and AlfaTest. Sitrack's rules differ only in binario, which is NrMacro
// there.
constexpr RegrasTextoMacro kLinhasELinhas{
    .comando = C::LinhasMascara, .binario = B::LinhasMascara, .nota = N::TextoLista};

constexpr DescricaoJanelaMacro doCliente(const char* classe, Tecnologia tecnologia) {
    return {.classe = classe,
            .tecnologia = tecnologia,
            .fonte = &listaDoCliente,
            .textos = kMascaraENumero};
}

// The row for the five windows that try customer 0 first and the account second.
constexpr DescricaoJanelaMacro sascar(const char* classe, Tecnologia tecnologia) {
    return {.classe = classe,
            .tecnologia = tecnologia,
            .fonte = &listaDoClienteZeroOuDaConta,
            .vazia = ListaVazia::Aviso,
            .textos = kLinhasELinhas};
}

// Autotrac's windows: a form of Autotrac's syntax, the vehicle checked first, their own row.
constexpr DescricaoJanelaMacro autotrac(const char* classe, Tecnologia tecnologia,
                                        const char* titulo, const char* cabecalho, QSize tamanho,
                                        TipoFormulario formulario) {
    // Sets the check and the list source together, because the source binds the account that the
    // check stores.
    return {.classe = classe,
            .tecnologia = tecnologia,
            .titulo = titulo,
            .cabecalho = cabecalho,
            .tamanho = tamanho,
            .abertura = &veiculoAutotrac,
            .fonte = &listaDaContaDoVeiculo,
            .lembrete = MomentoLembrete::Sempre,
            .seletor = SeletorMacro::Descricao,
            .formulario = formulario,
            .escritor = EscritorMacro::LinhaPropria};
}

constexpr DescricaoJanelaMacro autotracWeb() {
    // Takes the common Autotrac row and then sets the three fields that only the web window
    // changes, which spares the helper three more parameters.
    DescricaoJanelaMacro d = autotrac(
        "TfrmMonitEnviaMacroAutotracWeb", Tecnologia::AutotracWeb, "Envia Macro - AutotracWeb",
        "Envia Macro para o Veículo - AutotracWeb", {737, 372}, TipoFormulario::AutotracWeb);
    d.larguraListaAberta = 265;
    d.horaComandoLida = true;
    d.mostraErroInsercao = true;
    return d;
}

// The first row is empty on purpose: its class name and all its rules are the defaults of
// DescricaoJanelaMacro, so changing a default changes the standard window too.
const DescricaoJanelaMacro kJanelas[] = {
    // The standard window: any company, its code from the opener.
    {},
    {.classe = "TfrmMonitEnviaMacroHps", .tecnologia = Tecnologia::Hps, .textos = kMascaraENumero},
    doCliente("TfrmMonitEnviaMacroSighra", Tecnologia::Sighra),
    doCliente("TfrmMonitEnviaMacroPositron", Tecnologia::Positron),
    doCliente("TfrmMonitEnviaMacroLinker", Tecnologia::Linker),
    {
        .classe = "TfrmMonitEnviaMacroRodosis",
        .tecnologia = Tecnologia::RodoSis,
        .fonte = &listaDoNivel,
        .textos = {.comando = C::ListaELinhas},
    },
    {
        .classe = "TfrmMonitEnviaMacroCeltec",
        .tecnologia = Tecnologia::Celtec,
        .titulo = "Envia Macros Celtec",
        .textos = {.comando = C::MsgPadrao, .binario = B::LinhasMascara, .nota = N::ListaELinhas},
    },
    {
        .classe = "TfrmMonitEnviaMacroControlSat",
        .tecnologia = Tecnologia::ControlSat,
        .abertura = &veiculoControlSat,
        .fonte = &listaDoVeiculo,
        .vazia = ListaVazia::DesabilitaEnvio,
        .lembrete = MomentoLembrete::AntesDaLista,
        .textos = {.comando = C::TextoLista, .binario = B::NrMacro, .nota = N::TextoLista},
    },
    {
        .classe = "TfrmMonitEnviaMacroGControl",
        .tecnologia = Tecnologia::GeoControl,
        .textos = kListaEMascara,
        .aoFechar = &apagaListaMacros,
    },
    {
        .classe = "TfrmMonitEnviaMacroOmnilink",
        .tecnologia = Tecnologia::Omnilink,
        .abertura = &contaOmnilink,
        .vazia = ListaVazia::NaoMostra,
        .lembrete = MomentoLembrete::AntesDaLista,
        .textos = kListaEMascara,
    },
    sascar("TfrmMonitEnviaMacroSascar", Tecnologia::Sascar),
    sascar("TfrmMonitEnviaMacroCarrierWeb", Tecnologia::CarrierWeb),
    sascar("TfrmMonitEnviaMacroChipSat", Tecnologia::ChipSat),
    sascar("TfrmMonitEnviaMacroVeltec", Tecnologia::Veltec),
    sascar("TfrmMonitEnviaMacroRavex", Tecnologia::Ravex),
    {
        .classe = "TfrmMonitEnviaMacroCielo",
        .tecnologia = Tecnologia::Cielo,
        .fonte = &listaDoClienteZero,
        .descricaoSemMascara = true,
        .textos = {.comando = C::NumeroELinhasAparado},
    },
    {
        .classe = "TfrmMonitEnviaMacroAlfaTest",
        .tecnologia = Tecnologia::AlfaTest,
        .fonte = &listaDoClienteZero,
        .textos = kLinhasELinhas,
        .semCodigoExterno = true,
    },
    {
        .classe = "TfrmMonitEnviaMacroSitrack",
        .tecnologia = Tecnologia::Sitrack,
        .fonte = &listaPorCodigo,
        .textos = {.comando = C::LinhasMascara, .binario = B::NrMacro, .nota = N::TextoLista},
        .semCodigoExterno = true,
    },
    autotrac("TfrmMonitEnviaMacroAutotrac", Tecnologia::Autotrac, "Envia Macro - Autotrac",
             "Envia Macro para o Veículo - Autotrac", {645, 372}, TipoFormulario::Autotrac),
    autotracWeb(),
    {
        .classe = "TfrmMonitEnviaMacroJabur",
        .tecnologia = Tecnologia::Jabur,
        .fonte = &listaDaConta,
        .vazia = ListaVazia::Aviso,
        .formulario = TipoFormulario::Jabur,
        .refazAoFecharLista = true,
        .minutosRepeticao = 5,
    },
};

}  // namespace

std::span<const DescricaoJanelaMacro> JanelasMacro() {
    return kJanelas;
}

void registraJanelasMacro() {
    // The rows passed on live in the static table, so they outlast the registration and the
    // windows built from it.
    registraPorDescricao<TfrmMonitEnviaMacroPadrao>(JanelasMacro());
}

}  // namespace kdv::tech
