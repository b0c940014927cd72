/*
 * Turns a table of chooser windows into classes the window registry can create by name. A row
 * carries the texts, the message, command and macro buttons with the sender window each one opens,
 * and the behaviour on opening and closing. registraJanelasEscolha walks the table and registers
 * one factory per row; the factory runs later, when a window is asked for, and builds the common
 * form with that row. The factories hold references to the rows, so the table has to keep static
 * storage. A chooser is added by adding a row, not a class.
 */
#include "tech/forms/JanelasEscolha.h"

#include "platform/forms/WindowRegistry.h"
#include "tech/forms/UMonitPadrao.h"
#include "tech/forms/UspGerMonit.h"

namespace kdv::tech {

namespace {

// One-letter names keep each table row short. They are flags joined with | into
// BotaoEscolha::contexto and name what a sender window receives beyond the plate, the unit, the
// company and the monitoring, so 0 means just those four. In Sascar's row the command button has V
// | C | A | N | L and hands on trip, customer, account, level and reminder, while the macro button
// has A and hands on the account alone. A flag missing here leaves the sender window without that
// value.
constexpr unsigned V = CtxViagem, C = CtxCliente, O = CtxOperador, N = CtxNivel, A = CtxConta,
                   L = CtxLembrete;

using E = EstadoBotao;
// Both the hidden state and the null class matter: the button is not shown, and it has no window
// to open. Omnilink's macro button is hidden as well but still names its window, so that row
// spells the button out instead of using this constant.
constexpr BotaoEscolha kOcultoSemJanela{E::Oculto};
// Differs from the hidden button in that the chooser has no such button at all, not one that is
// merely out of sight. Only Cielo's row uses it, for the macro.
constexpr BotaoEscolha kAusente{E::Ausente};

// clang-format off
const DescricaoJanelaEscolha kJanelas[] = {
    {"TfrmMonitAutotrac", "Rastreadores Autotrac", "Comandos para Rastreadores Autotrac",
     {E::Visivel, "TfrmMonitEnviaMsg", V | L}, {E::Visivel, "TfrmMonitEnviaCmdAutotrac", V | C | L},
     {E::Visivel, "TfrmMonitEnviaMacroAutotrac", V | L}},
    {"TfrmMonitControlSat", "Rastreadores ControlSat", "Comandos para Rastreadores ControlSat",
     {E::Visivel, "TfrmMonitEnviaMsgControlSat", L},
     {E::Visivel, "TfrmMonitEnviaCmdControlSat", V | C | O | L},
     {E::Visivel, "TfrmMonitEnviaMacroControlSat", L}},
    // Ituran's command window takes no customer.
    {"TfrmMonitIturan", "Rastreadores Ituran", "Comandos para Rastreadores Ituran",
     {E::Visivel, "TfrmMonitEnviaMsgIturan", V | L}, {E::Visivel, "TfrmMonitEnviaCmdPadrao", V | L},
     {E::Visivel, "TfrmMonitEnviaMacroPadrao", L}, InicioEscolha::DireitoMensagem},
    {"TfrmMonitJaburSat", "Rastreadores JaburSat", "Comandos para Rastreadores OnixSat",
     kOcultoSemJanela, {E::Visivel, "TfrmMonitEnviaCmdJabur", V | C | N | L},
     {E::Visivel, "TfrmMonitEnviaMacroJabur", N | A | L}, InicioEscolha::Console, true},
    {"TfrmMonitOmnilink", "Rastreadores Omnilink", "Comandos para Rastreadores Omnilink",
     {E::Visivel, "TfrmMonitEnviaMsgOmnilink", L}, {E::Visivel, "TfrmMonitEnviaCmdOmnilink", V | C | L},
     {E::Oculto, "TfrmMonitEnviaMacroOmnilink", L}},
    {"TfrmMonitAutoSat", "Rastreadores AutoSat", "Comandos para Rastreadores AutoSat",
     {E::Visivel, "TfrmMonitEnviaMsgAutoSat", 0}, {E::Visivel, "TfrmMonitEnviaCmdAutoSat", V | C | N},
     kOcultoSemJanela, InicioEscolha::Nenhum, false, false, true},
    {"TfrmMonitGet", "Rastreadores Get", "Comandos para Rastreadores Get",
     kOcultoSemJanela, {E::Visivel, "TfrmMonitEnviaCmdPadrao", V | C | L}, kOcultoSemJanela,
     InicioEscolha::Nenhum, false, false, true},
    {"TfrmMonitRodoSis", "Rastreadores RodoSis", "Comandos para Rastreadores RodoSis",
     {E::Desabilitado, "TfrmMonitEnviaMsgRodosis", V | L},
     {E::Visivel, "TfrmMonitEnviaCmdRodoSis", V | C | N | L},
     {E::Visivel, "TfrmMonitEnviaMacroRodosis", N | L}, InicioEscolha::ConsoleSemMensagem, true},
    {"TfrmMonitControlLoc", "Rastreadores ControlLoc", "Comandos para Rastreadores ControlLoc",
     {E::Visivel, "TfrmMonitEnviaMsgControlloc", L}, {E::Visivel, "TfrmMonitEnviaCmdPadrao", V | C | L},
     kOcultoSemJanela},
    {"TfrmMonitIriSat", "Rastreadores IriSat", "Comandos para Rastreadores IriSat",
     {E::Visivel, "TfrmMonitEnviaMsgIriSat", L},
     {E::Visivel, "TfrmMonitEnviaCmdIriSat", V | C | O | N | L}, kOcultoSemJanela},
    {"TfrmMonitGControl", "Rastreadores GeoControl", "Comandos para Rastreadores GeoControl",
     {E::Visivel, "TfrmMonitEnviaMsgGControl", L}, {E::Visivel, "TfrmMonitEnviaCmdGControl", V | C | L},
     {E::Visivel, "TfrmMonitEnviaMacroGControl", L}},
    {"TfrmMonitSascar", "Rastreadores Sascar", "Comandos para Rastreadores Sascar",
     {E::Visivel, "TfrmMonitEnviaMsgSascar", L},
     {E::Visivel, "TfrmMonitEnviaCmdSascar", V | C | A | N | L},
     {E::Visivel, "TfrmMonitEnviaMacroSascar", A}},
    // The Celtec command window lists the commands of the vehicle's level.
    {"TfrmMonitCeltec", "Rastreadores Celtec", "Comandos para Rastreadores Celtec",
     {E::Visivel, "TfrmMonitEnviaMsgCeltec", 0}, {E::Visivel, "TfrmMonitEnviaCmdCeltec", V | C | N},
     {E::Visivel, "TfrmMonitEnviaMacroCeltec", 0}},
    {"TfrmMonitCielo", "Rastreadores Cielo", "Comandos para Rastreadores Cielo",
     {E::Visivel, "TfrmMonitEnviaMsgCielo", 0}, {E::Visivel, "TfrmMonitEnviaCmdCielo", V | C},
     kAusente, InicioEscolha::Nenhum, false, true},
    {"TfrmMonitAlfaTest", "Rastreadores AlfaTest", "Comandos para Rastreadores AlfaTest",
     {E::Visivel, "TfrmMonitEnviaMsgAlfaTest", 0}, {E::Visivel, "TfrmMonitEnviaCmdAlfaTest", V | C},
     {E::Visivel, "TfrmMonitEnviaMacroAlfaTest", 0}},
    {"TfrmMonitSitrack", "Rastreadores Sitrack", "Comandos para Rastreadores Sitrack",
     {E::Visivel, "TfrmMonitEnviaMsgSitrack", 0}, {E::Visivel, "TfrmMonitEnviaCmdSitrack", V | C},
     {E::Visivel, "TfrmMonitEnviaMacroSitrack", 0}, InicioEscolha::Nenhum, false, false, true},
    // The Sighra, Positron and Linker macro windows choose their macros by customer.
    {"TfrmMonitSighra", "Rastreadores Sighra", "Comandos para Rastreadores Sighra",
     {E::Visivel, "TfrmMonitEnviaMsgSighra", L}, {E::Visivel, "TfrmMonitEnviaCmdSighra", V | C | L},
     {E::Visivel, "TfrmMonitEnviaMacroSighra", C}},
    {"TfrmMonitHps", "Rastreadores Hps", "Comandos para Rastreadores Hps",
     {E::Visivel, "TfrmMonitEnviaMsgHps", L}, {E::Visivel, "TfrmMonitEnviaCmdHps", V | C | L},
     {E::Visivel, "TfrmMonitEnviaMacroHps", 0}},
    {"TfrmMonitVeltec", "Rastreadores Veltec", "Comandos para Rastreadores Veltec",
     {E::Visivel, "TfrmMonitEnviaMsgVeltec", L}, {E::Visivel, "TfrmMonitEnviaCmdVeltec", V | C | L},
     {E::Visivel, "TfrmMonitEnviaMacroVeltec", 0}},
    {"TfrmMonitAutotracWeb", "Rastreadores Autotrac", "Comandos para Rastreadores AutotracWeb",
     {E::Visivel, "TfrmMonitEnviaMsgAutotracWeb", V | L},
     {E::Visivel, "TfrmMonitEnviaCmdAutotracWeb", V | C | L},
     {E::Visivel, "TfrmMonitEnviaMacroAutotracWeb", V | L}},
    {"TfrmMonitPositron", "Rastreadores Positron", "Comandos para Rastreadores Positron",
     {E::Visivel, "TfrmMonitEnviaMsgPositron", L}, {E::Visivel, "TfrmMonitEnviaCmdPositron", V | C | L},
     {E::Visivel, "TfrmMonitEnviaMacroPositron", C}},
    {"TfrmMonitCarrierWeb", "Rastreadores CarrierWeb", "Comandos para Rastreadores CarrierWeb",
     {E::Visivel, "TfrmMonitEnviaMsgCarrierWeb", L},
     {E::Visivel, "TfrmMonitEnviaCmdCarrierWeb", V | C | N | L},
     {E::Visivel, "TfrmMonitEnviaMacroCarrierWeb", 0}},
    {"TfrmMonitChipSat", "Rastreadores ChipSat", "Comandos para Rastreadores ChipSat",
     {E::Visivel, "TfrmMonitEnviaMsgChipSat", L}, {E::Visivel, "TfrmMonitEnviaCmdChipSat", V | C | L},
     {E::Visivel, "TfrmMonitEnviaMacroChipSat", 0}},
    {"TfrmMonitRavex", "Rastreadores Ravex", "Comandos para Rastreadores Ravex",
     {E::Visivel, "TfrmMonitEnviaMsgRavex", L}, {E::Visivel, "TfrmMonitEnviaCmdRavex", V | C | N | L},
     {E::Visivel, "TfrmMonitEnviaMacroRavex", 0}},
    // Jabur Spy's macro button answers the console check but opens nothing.
    {"TfrmMonitJaburSatSpy", "Rastreadores JaburSat", "Comandos para Rastreadores OnixSpy",
     kOcultoSemJanela, {E::Visivel, "TfrmMonitEnviaCmdJaburSpy", V | C | L}, {E::Visivel},
     InicioEscolha::Console, true},
    {"TfrmMonitLinker", "Rastreadores Linker", "Comandos para Rastreadores Linker",
     {E::Visivel, "TfrmMonitEnviaMsgLinker", L}, {E::Visivel, "TfrmMonitEnviaCmdLinker", V | C | L},
     {E::Visivel, "TfrmMonitEnviaMacroLinker", C}},
    {"TfrmMonitPadrao", "Envio de Comandos Genérico", "Envio de Comandos Genéricos",
     {E::Visivel, "TfrmMonitEnviaMsg", L}, {E::Visivel, "TfrmMonitEnviaCmdPadrao", V | C | L},
     {E::Visivel, "TfrmMonitEnviaMacroPadrao", 0}},
};
// clang-format on

}  // namespace

// Rows are filled by position, so reaching a late field means writing out the ones before it.
// Get's row ends in Nenhum, false, false, true: no opening rule, no temAviso, no semProxy, and
// fechaAposJanela set. A field inserted in the middle of the struct would shift these values.
std::span<const DescricaoJanelaEscolha> JanelasEscolha() {
    return kJanelas;
}

// No window is built here. This has to run before a chooser is first asked for by name, and class
// names must be unique because they are the registry's key.
void registraJanelasEscolha() {
    // The loop variable has to stay a reference. The lambda captures d by reference and runs long
    // after the loop has ended, which works because d refers to a row of the static table. A copy
    // made for each turn would be gone by then, and the factory would read a dead object.
    for (const DescricaoJanelaEscolha& d : JanelasEscolha())
        forms::WindowRegistry::registerClass(
            QLatin1String(d.classe), [&d](QWidget* owner) -> forms::Form* {
                return forms::Forms::create<TfrmMonitPadrao>(owner, d);
            });
}

}  // namespace kdv::tech
