/*
 * Turns a tracking-company code and a window kind into a window class with its context flags, then
 * opens that window with values from the caller's name=value list. The constant rows of kLinhas
 * hold the pairs of class and flags, and kIndice, built once at start-up, takes a code to its row.
 * AbreTelaTecnologia drives the rest: it looks up the window, reads the parameters its flags ask
 * for into a ContextoJanela, and passes openTechnologyWindow a callback that copies them into the
 * window. A kind without a class opens nothing, silently.
 */
#include "tech/forms/UspGerMonit.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <vector>

#include "core/lib/USessao.h"
#include "platform/base/MessageService.h"
#include "tech/forms/TechnologyWindow.h"

namespace kdv::tech {

namespace {

using enum Tecnologia;

// Short names for the rows below, whose four entries stand in the order chooser, message, macro,
// command, since the kind less one is the index. An empty {} leaves the class null. A flag of 0
// still gives the window the fields that aplica copies unconditionally.
constexpr unsigned V = CtxViagem, C = CtxCliente, O = CtxOperador, N = CtxNivel, A = CtxConta;
constexpr unsigned ProprioEmail = CtxCliente | CtxSemPlaca;  // TRM's and GuardianCar's window

// clang-format off
constexpr LinhaTecnologia kLinhas[] = {
    {Autotrac, {{"TfrmMonitAutotrac", V | C}, {"TfrmMonitEnviaMsg", V},
        {"TfrmMonitEnviaMacroAutotrac", V}, {"TfrmMonitEnviaCmdAutotrac", V | C}}},
    {Trm, {{"TfrmMonitEnviaCmdTrm", ProprioEmail}, {}, {},
        {"TfrmMonitEnviaCmdTrm", ProprioEmail}}},
    {ControlSat, {{"TfrmMonitControlSat", V | C | O},
        {"TfrmMonitEnviaMsgControlSat", 0}, {"TfrmMonitEnviaMacroControlSat", 0},
        {"TfrmMonitEnviaCmdControlSat", V | C}}},
    {Ituran, {{"TfrmMonitIturan", V | O}, {"TfrmMonitEnviaMsgIturan", 0},
        {"TfrmMonitEnviaMacroPadrao", 0}, {"TfrmMonitEnviaCmdPadrao", V}}},
    {Jabur, {{"TfrmMonitJaburSat", V | C | N | A | CtxSemInicializa}, {},
        {"TfrmMonitEnviaMacroJabur", A | N}, {"TfrmMonitEnviaCmdJabur", V | C | N}}},
    {Omnilink, {{"TfrmMonitOmnilink", V | C | O}, {"TfrmMonitEnviaMsgOmnilink", 0},
        {}, {"TfrmMonitEnviaCmdOmnilink", V | C}}},
    {AutoSat, {{"TfrmMonitAutoSat", V | C | O | N}, {"TfrmMonitEnviaMsgAutoSat", N},
        {}, {"TfrmMonitEnviaCmdAutoSat", V | C | N}}},
    {GuardianCar,
        {{"TfrmMonitEnviaCmdGuardianCar", ProprioEmail | CtxEmpDaLista}, {}, {},
         {"TfrmMonitEnviaCmdGuardianCar", ProprioEmail | CtxEmpDaLista}}},
    {Get, {{"TfrmMonitGet", V | C | O}, {}, {}, {"TfrmMonitEnviaCmdPadrao", V | C}}},
    {RodoSis, {{"TfrmMonitRodoSis", V | C | N | CtxSemInicializa},
        {"TfrmMonitEnviaMsgRodosis", V}, {"TfrmMonitEnviaMacroRodosis", N},
        {"TfrmMonitEnviaCmdRodoSis", V | C | N}}},
    {ControlLoc, {{"TfrmMonitControlLoc", V | C | O},
        {"TfrmMonitEnviaMsgControlloc", 0}, {}, {"TfrmMonitEnviaCmdPadrao", V | C}}},
    {IriSat, {{"TfrmMonitIriSat", V | C | O | N}, {"TfrmMonitEnviaMsgIriSat", 0},
        {}, {"TfrmMonitEnviaCmdIriSat", V | C | O | N}}},
    {GeoControl, {{"TfrmMonitGControl", V | C | O},
        {"TfrmMonitEnviaMsgGControl", 0}, {"TfrmMonitEnviaMacroGControl", 0},
        {"TfrmMonitEnviaCmdGControl", V | C}}},
    {Sascar, {{"TfrmMonitSascar", V | C | O | N | A},
        {"TfrmMonitEnviaMsgSascar", 0}, {"TfrmMonitEnviaMacroSascar", A},
        {"TfrmMonitEnviaCmdSascar", V | C | N | A}}},
    // The Celtec command window lists the commands of the vehicle's level.
    {Celtec, {{"TfrmMonitCeltec", V | C | O}, {"TfrmMonitEnviaMsgCeltec", 0},
        {"TfrmMonitEnviaMacroCeltec", 0}, {"TfrmMonitEnviaCmdCeltec", V | C | N}}},
    {Cielo, {{"TfrmMonitCielo", V | C | O}, {"TfrmMonitEnviaMsgCielo", 0},
        {"TfrmMonitEnviaMacroCielo", 0}, {"TfrmMonitEnviaCmdCielo", V | C}}},
    {AlfaTest, {{"TfrmMonitAlfaTest", V | C | O}, {"TfrmMonitEnviaMsgAlfaTest", 0},
        {"TfrmMonitEnviaMacroAlfaTest", 0}, {"TfrmMonitEnviaCmdAlfaTest", V | C}}},
    {Sitrack, {{"TfrmMonitSitrack", V | C | O}, {"TfrmMonitEnviaMsgSitrack", 0},
        {"TfrmMonitEnviaMacroSitrack", 0}, {"TfrmMonitEnviaCmdSitrack", C}}},
    // The Sighra, Positron and Linker macro windows choose their macros by customer.
    {Sighra, {{"TfrmMonitSighra", V | C | O}, {"TfrmMonitEnviaMsgSighra", 0},
        {"TfrmMonitEnviaMacroSighra", C}, {"TfrmMonitEnviaCmdSighra", V | C}}},
    {Hps, {{"TfrmMonitHps", V | C | O}, {"TfrmMonitEnviaMsgHps", 0},
        {"TfrmMonitEnviaMacroHps", 0}, {"TfrmMonitEnviaCmdHps", V | C}}},
    {Veltec, {{"TfrmMonitVeltec", V | C | O}, {"TfrmMonitEnviaMsgVeltec", 0},
        {"TfrmMonitEnviaMacroVeltec", 0}, {"TfrmMonitEnviaCmdVeltec", V | C}}},
    {AutotracWeb, {{"TfrmMonitAutotracWeb", V | C},
        {"TfrmMonitEnviaMsgAutotracWeb", V}, {"TfrmMonitEnviaMacroAutotracWeb", V},
        {"TfrmMonitEnviaCmdAutotracWeb", V | C}}},
    {Positron, {{"TfrmMonitPositron", V | C | O}, {"TfrmMonitEnviaMsgPositron", 0},
        {"TfrmMonitEnviaMacroPositron", C}, {"TfrmMonitEnviaCmdPositron", V | C}}},
    {CarrierWeb, {{"TfrmMonitCarrierWeb", V | C | O | N},
        {"TfrmMonitEnviaMsgCarrierWeb", 0}, {"TfrmMonitEnviaMacroCarrierWeb", 0},
        {"TfrmMonitEnviaCmdCarrierWeb", V | C}}},
    {ChipSat, {{"TfrmMonitChipSat", V | C | O}, {"TfrmMonitEnviaMsgChipSat", 0},
        {"TfrmMonitEnviaMacroChipSat", 0}, {"TfrmMonitEnviaCmdChipSat", V | C}}},
    {Ravex, {{"TfrmMonitRavex", V | C | O | N}, {"TfrmMonitEnviaMsgRavex", 0},
        {"TfrmMonitEnviaMacroRavex", 0}, {"TfrmMonitEnviaCmdRavex", V | C}}},
    {JaburSpy, {{"TfrmMonitJaburSatSpy", V | C}, {}, {}, {}}},
    {Linker, {{"TfrmMonitLinker", V | C | O}, {"TfrmMonitEnviaMsgLinker", 0},
        {"TfrmMonitEnviaMacroLinker", C}, {"TfrmMonitEnviaCmdLinker", V | C}}},
    {std::nullopt, {{"TfrmMonitPadrao", V | C | O}, {"TfrmMonitEnviaMsg", 0},
        {"TfrmMonitEnviaMacroPadrao", 0}, {"TfrmMonitEnviaCmdPadrao", V | C}}},
};
// clang-format on

}  // namespace

// The span views a constant array, so it and references to its rows stay valid for the whole run.
std::span<const LinhaTecnologia> LinhasTecnologia() {
    return kLinhas;
}

namespace {

// The catalogue's codes to their rows by a multiplicative hash without collisions, found once:
// a code's slot is the top bits of code * multiplier and holds one catalogue code with its row;
// any other code that falls on a slot, and every code on a free one, gets the generic row. One
// multiplication, and the comparison picks the row by index rather than by a branch.
struct IndiceCodigos {
    // While the index is being built, a null linhas[1] marks a free slot; codigo cannot do so,
    // because its default 0 could be a real code.
    struct Vaga {
        int codigo = 0;
        const LinhaTecnologia* linhas[2] = {nullptr, nullptr};  // other codes', the code's
    };
    // The size must stay 2 to the power of (32 - deslocamento), or vagaDe could give an index past
    // the end.
    std::vector<Vaga> vagas;
    quint32 multiplicador = 0;
    int deslocamento = 0;

    // The product wraps at 32 bits, so a negative code also gets a valid slot. With multiplier
    // 0x9E3779B1 and a shift of 24, code 1 lands on 0x9E = 158, and code 2, whose product wraps to
    // 0x3C6EF362, on 0x3C = 60.
    size_t vagaDe(int codigo) const { return (quint32(codigo) * multiplicador) >> deslocamento; }

    IndiceCodigos() {
        // Taken by position, so the row without a technology must remain the last of kLinhas.
        const LinhaTecnologia* generica = &std::end(kLinhas)[-1];
        std::array<const LinhaTecnologia*, kNumTecnologias> porTecnologia;
        // A technology that has no row of its own keeps the generic one, so no entry is left null.
        porTecnologia.fill(generica);
        for (const LinhaTecnologia& linha : kLinhas)
            if (linha.tecnologia)
                porTecnologia[static_cast<size_t>(*linha.tecnologia)] = &linha;
        const std::span<const EmpresaRastreamento> empresas = EmpresasRastreamento();
        // eight slots a code or more: a multiplier without collisions comes within a few tries
        for (int bits = 8; bits <= 20; ++bits) {
            // Skips tables that are too small: 40 codes need 320 slots, so 256 is passed over and
            // the search starts at 512.
            if ((size_t(1) << bits) < 8 * empresas.size())
                continue;
            // Keeps the top bits of the 32-bit product: 8 bits need a shift of 24, 20 bits a shift
            // of 12.
            deslocamento = 32 - bits;
            quint32 tentativa = 0x9E3779B1u;  // odd, as every multiplier tried
            // The step is even, so the multiplier stays odd even after wrapping. When 1000 tries
            // fail, the table doubles.
            for (int n = 0; n < 1000; ++n, tentativa += 0x6A09E668u) {
                multiplicador = tentativa;
                // Empties every slot again, as a failed try leaves its codes behind.
                vagas.assign(size_t(1) << bits, Vaga{});
                bool colide = false;
                for (const EmpresaRastreamento& empresa : empresas) {
                    Vaga& vaga = vagas[vagaDe(empresa.codigo)];
                    // Only a different code counts as a collision. The same code listed twice
                    // reuses its slot, and its later entry decides the row.
                    if (vaga.linhas[1] && vaga.codigo != empresa.codigo) {
                        colide = true;
                        break;
                    }
                    vaga.codigo = empresa.codigo;
                    vaga.linhas[1] = porTecnologia[static_cast<size_t>(empresa.tecnologia)];
                }
                if (colide)
                    continue;
                // Runs only after a try without collisions, since until then null means free. Both
                // pointers need a row: code 0 always falls on slot 0, and if that slot is free its
                // default codigo 0 matches, so linhas[1] is the one read.
                for (Vaga& vaga : vagas) {
                    vaga.linhas[0] = generica;
                    if (!vaga.linhas[1])
                        vaga.linhas[1] = generica;
                }
                // The members now hold the successful multiplier, shift and slots, which belong
                // together.
                return;
            }
        }
        // Thrown while a namespace-scope object is initialised, this would end the program before
        // main runs.
        throw std::logic_error("the tracking-company codes have no index");
    }
};

// Built before main (the catalogue and the rows are constants), so a look-up reads no guard.
const IndiceCodigos kIndice;

}  // namespace

// A code that differs from the slot's gives false, index 0 and the generic row; an equal one gives
// index 1 and its own row. It needs kIndice already built, so it must not be called from another
// file's static initialisers.
const LinhaTecnologia& LinhaDaTecnologia(int cdEmpRastrea) {
    const IndiceCodigos::Vaga& vaga = kIndice.vagas[kIndice.vagaDe(cdEmpRastrea)];
    return *vaga.linhas[vaga.codigo == cdEmpRastrea];
}

std::optional<JanelaTecnologia> JanelaDaTecnologia(int cdEmpRastrea, int tipoTela) {
    // Keeps the index below within 0 to 3; any other kind opens nothing.
    if (tipoTela < TelaEscolha || tipoTela > TelaComando)
        return std::nullopt;
    const JanelaTecnologia& janela = LinhaDaTecnologia(cdEmpRastrea).janelas[tipoTela - 1];
    // For example, Trm with TelaMensagem (2) reads janelas[1], which is {}, so the caller gets
    // nothing.
    if (!janela.classe)
        return std::nullopt;
    return janela;
}

// A field whose flag is missing keeps the value the window already had. CtxSemPlaca, CtxEmpDaLista
// and CtxSemInicializa have no effect here; AbreTelaTecnologia acts on them while it builds the
// context.
void ContextoJanela::aplica(TechnologyWindow& w, unsigned campos) const {
    w.CdMonit = CdMonit;
    w.EndRastr = EndRastr;
    w.NrPlaca = NrPlaca;
    w.CdEmpRastrea = CdEmpRastrea;
    if (campos & CtxViagem)
        w.CdViag = CdViag;
    if (campos & CtxCliente)
        w.CdCli = CdCli;
    if (campos & CtxOperador)
        w.CdOp = CdOp;
    if (campos & CtxNivel)
        w.NivelOBC = NivelOBC;
    if (campos & CtxConta)
        w.ContaEmpRastr = ContaEmpRastr;
    if (campos & CtxLembrete)
        w.Lembrete = Lembrete;
}

// The '=' belongs to the prefix, so a key never matches a longer name that begins with it. Case is
// ignored in the name, the first matching line wins, and the value is everything after that '=',
// spaces and further '=' included.
QString LeParametro(const QStringList& parametros, const QString& chave) {
    const QString prefixo = chave + u'=';
    for (const QString& linha : parametros)
        if (linha.startsWith(prefixo, Qt::CaseInsensitive))
            return linha.mid(prefixo.size());
    return {};
}

// Surrounding spaces are dropped, so " 42 " gives 42, while "12a" or a number too large for int,
// such as 3000000000, throws. A result of 0 does not tell a missing key from a written 0.
int LeParametroInteiro(const QStringList& parametros, const QString& chave) {
    const QString texto = LeParametro(parametros, chave).trimmed();
    if (texto.isEmpty())
        return 0;
    bool ok = false;
    const int valor = texto.toInt(&ok);
    if (!ok)
        throw std::runtime_error(QStringLiteral("O parâmetro %1 não é um número inteiro: \"%2\".")
                                     .arg(chave, texto)
                                     .toStdString());
    return valor;
}

void AbreTelaTecnologia(QWidget* owner, const QStringList& parametros, int cdEmpRastrea,
                        int tipoTela, const QString& lembrete) {
    const std::optional<Tecnologia> tecnologia = TecnologiaDaEmpresa(cdEmpRastrea);
    // Ituran trackers must read as a 64-bit integer, so a missing or non-numeric one is refused
    // with a warning, whatever the window kind. The number itself is dropped; the window receives
    // the original text.
    if (tecnologia == Ituran) {
        bool ok = false;
        LeParametro(parametros, QStringLiteral("strRastreador")).toLongLong(&ok);
        if (!ok) {
            ui::MessageService::current().show(
                {ui::MsgIcon::Warning, QStringLiteral("Atenção"),
                 QStringLiteral("Não há implementação para este rastreador.")});
            return;
        }
    }
    const std::optional<JanelaTecnologia> janela = JanelaDaTecnologia(cdEmpRastrea, tipoTela);
    if (!janela)
        return;

    // Every value is read before the window is made, so a bad one leaves nothing behind.
    const unsigned ctx = janela->contexto;
    // Numbers are converted only when the window takes them, so a malformed numCdViag does not
    // stop a window without CtxViagem. numCdMonit is always read.
    const int cdMonit = LeParametroInteiro(parametros, QStringLiteral("numCdMonit"));
    const int cdViag =
        (ctx & CtxViagem) ? LeParametroInteiro(parametros, QStringLiteral("numCdViag")) : 0;
    const int cdCli =
        (ctx & CtxCliente) ? LeParametroInteiro(parametros, QStringLiteral("numCdCli")) : 0;
    // Without CtxEmpDaLista, the window gets the code CodigoEmpresa gives for the technology, and
    // the received code only when no technology is known.
    const int cdEmp = (ctx & CtxEmpDaLista)
                          ? LeParametroInteiro(parametros, QStringLiteral("numEmpRastr"))
                          : (tecnologia ? CodigoEmpresa(*tecnologia) : cdEmpRastrea);
    // Unlike the list's numbers, a user code that does not convert becomes 0 instead of throwing.
    const int cdOp = (ctx & CtxOperador) ? CodigoUsuario().toInt() : 0;

    ContextoJanela c;
    c.CdMonit = cdMonit;
    c.EndRastr = LeParametro(parametros, QStringLiteral("strRastreador"));
    // When skipped, the plate stays empty and aplica still copies it, so the window's plate is
    // cleared.
    if (!(ctx & CtxSemPlaca))
        c.NrPlaca = LeParametro(parametros, QStringLiteral("strNrPlacaVeic"));
    c.CdEmpRastrea = cdEmp;
    c.CdViag = cdViag;
    c.CdCli = cdCli;
    c.CdOp = cdOp;
    // Texts cannot fail to convert, so they are read without looking at the flags; aplica decides
    // whether the window receives them.
    c.NivelOBC = LeParametro(parametros, QStringLiteral("strNivelOBC"));
    c.ContaEmpRastr = LeParametro(parametros, QStringLiteral("nrContaEmpRastr"));
    c.Lembrete = lembrete;
    // No row carries CtxLembrete, so it is added here for every window. The callback holds c and
    // ctx by reference, which must therefore outlive its run. The last argument is false for the
    // Jabur and RodoSis choosers.
    openTechnologyWindow(
        QString::fromLatin1(janela->classe), owner,
        [&](TechnologyWindow& w) { c.aplica(w, ctx | CtxLembrete); }, !(ctx & CtxSemInicializa));
}

}  // namespace kdv::tech
