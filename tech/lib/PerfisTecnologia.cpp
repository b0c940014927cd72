/*
 * Holds, as constant data, how each tracking technology handles two operator requests: a change of
 * position interval and one extra position. Small tables map ranges of minutes to command codes,
 * and the profile table joins them to the texts, fallbacks and options of one technology per row.
 * Callers take the whole table as a span or look up one row, by company code or by class name.
 * Nothing here sends, queues or reads from a database, and nothing changes after compilation, so
 * the functions need no order of calls and a returned row stays valid for the life of the program.
 */
#include "tech/lib/PerfisTecnologia.h"

#include <algorithm>
#include <cstring>

namespace kdv::tech {

namespace {

using enum Tecnologia;
using Curso = AlteracaoIntervalo::Curso;
using Posicao = PosicaoAdicional;

// The fourth value is left out, so registrado is 0 and the monitoring keeps the minutes as asked:
// 20 falls in 16 to 25, picks command 19 and is recorded as 20.
constexpr FaixaIntervalo kRodosis[] = {{1, 7, 117},  {9, 15, 18},  {16, 25, 19}, {26, 35, 20},
                                       {36, 45, 21}, {46, 55, 22}, {56, 60, 23}};
// Here the fourth value rounds the record down to the start of the command's step: 12 minutes
// picks command 18 and is recorded as 10, not 12. The last row does the same up to 60, so 46 to 59
// are recorded as 60.
constexpr FaixaIntervalo kJabur[] = {{1, 9, 74, 6},    {10, 14, 18, 10}, {15, 19, 75, 15},
                                     {20, 29, 19, 20}, {30, 45, 20, 30}, {46, 60, 23, 60}};
// The record is not always the row's lower bound: 1 to 3 are recorded as 3, and 4 to 9 as 5, so an
// interval of 4 is recorded as 5.
constexpr FaixaIntervalo kOnixSatSpy[] = {
    {1, 3, 277, 3}, {4, 9, 117, 5}, {10, 29, 18, 10}, {30, 45, 20, 30}, {46, 60, 23, 60}};
// The first row starts at 0, so 0 minutes picks command 75 from the table itself, without the
// profile's fallback for values below 0.
constexpr FaixaIntervalo kSitrack[] = {{0, 19, 75},  {20, 25, 19}, {26, 35, 20},
                                       {36, 45, 21}, {46, 55, 22}, {56, 60, 23}};
// The last row is open upwards, so 90 minutes picks 10061 and is recorded as 60; that is why the
// profile using it has no fallback for values above 60. Below that, the record drops to the step
// of five: 37 minutes picks 10032 and is recorded as 35. Nothing covers 0 or 1.
constexpr FaixaIntervalo kAutotracWeb[] = {
    {2, 4, 10060, 2},        {5, 9, 10026, 5},    {10, 14, 10027, 10}, {15, 19, 10028, 15},
    {20, 24, 10029, 20},     {25, 29, 10030, 25}, {30, 34, 10031, 30}, {35, 39, 10032, 35},
    {40, 44, 10033, 40},     {45, 49, 10034, 45}, {50, 54, 10035, 50}, {55, 59, 10036, 55},
    {60, INT_MAX, 10061, 60}};
// Equal bounds make a row match one value only: 20 picks command 19, while 21 has no row. The
// profile's refusal text lists these same values, so a row added here needs that text changed too.
constexpr FaixaIntervalo kCeltec[] = {{5, 5, 117},  {10, 10, 18},  {20, 20, 19},
                                      {30, 30, 20}, {45, 45, 228}, {60, 60, 23}};
// Exact values again, repeated in the profile's refusal text; 15, for instance, has no row.
constexpr FaixaIntervalo kCielo[] = {{1, 1, 165},  {4, 4, 199},  {5, 5, 117},  {10, 10, 18},
                                     {20, 20, 19}, {30, 30, 20}, {40, 40, 21}, {60, 60, 23}};
// Only the first row is a true range: 7 minutes picks command 117 and, with no registrado, is
// recorded as 7. Each code here also has an entry in kComplementosSascar, so a new code needs its
// companion there.
constexpr FaixaIntervalo kSascar[] = {{5, 9, 117},  {10, 10, 18},  {15, 15, 75},
                                      {30, 30, 20}, {45, 45, 228}, {60, 60, 23}};
constexpr FaixaIntervalo kAutoSat[] = {{2, 2, 198}, {5, 5, 117}, {30, 30, 20}, {60, 60, 23}};
// One command, 45, serves the whole range because the interval itself travels in the binary text.
// Two profiles share the table and write it differently: for 5 minutes one gives 300 seconds
// followed by the 86400 of a day, the other gives 5 minutes.
constexpr FaixaIntervalo kUmDia[] = {{5, 1440, 45}};

// Keyed by the command code already chosen, not by the minutes: 15 minutes picks 75 in kSascar,
// and 75 leads to companion 318.
constexpr ComandoComplementar kComplementosSascar[] = {{117, 319}, {18, 326},  {75, 318},
                                                       {20, 323},  {228, 324}, {23, 325}};

// Used as recusa beside kUmDia, whose lower bound it quotes; change both together.
constexpr const char* kSoUmDia = "O valor tem que ser maior ou igual a 5 minutos.";
// Used as recusaAcima, so that a value over the upper bound of kUmDia, such as 1441, gets its own
// message.
constexpr const char* kAcimaUmDia = "O valor tem que ser menor ou igual a 1440 minutos (24 horas).";

// A missing intervalo or posicao leaves the optional empty, meaning the technology has no such
// operation; test it before reading it. Fields left out take the defaults in the header, and
// designated initialisers must follow the order of declaration there. Keep one row per Tecnologia
// and per class name, since both lookups stop at the first match. The fallbacks work outside the
// ranges: with acimaDeSessenta = {23, 60}, an interval of 70 that shows no message picks command
// 23 and is recorded as 60.
constexpr PerfilTecnologia kPerfis[] = {
    {.classe = "TObjIntegracaoRodosis",
     .tecnologia = RodoSis,
     .intervalo = AlteracaoIntervalo{.faixas = kRodosis,
                                     .abaixoDeZero = {117},
                                     .acimaDeSessenta = {23},
                                     .busca = BuscaComando::EmpresaNivel},
     .posicao = Posicao{.nome = "POSADI RODOSIS", .nivel = true, .exigeComando = true}},
    {.classe = "TObjIntegracaoJabur",
     .tecnologia = Jabur,
     .intervalo = AlteracaoIntervalo{.faixas = kJabur,
                                     .abaixoDeZero = {74, 6},
                                     .acimaDeSessenta = {23, 60},
                                     .busca = BuscaComando::EmpresaNivel,
                                     .binario = TextoBinario::DsCmdBinDuracao,
                                     .atualiza = AtualizaMonitoracao::PedidoPosicaoHoras,
                                     .repeticao5Minutos = true,
                                     .refazIgual = true,
                                     .duracao = DuracaoDespacho::Dada},
     .posicao =
         Posicao{.nome = "POSADI JABURSAT", .nivel = true, .guarda = Posicao::Guarda::DtEnvio}},
    {.classe = "TObjIntegracaoControlSat",
     .tecnologia = ControlSat,
     .intervalo = AlteracaoIntervalo{.faixas = kUmDia,
                                     .recusa = kSoUmDia,
                                     .recusaAcima = kAcimaUmDia,
                                     .binario = TextoBinario::SegundosDia},
     .posicao = Posicao{.nome = "POSADI CONTROLSAT", .binario = Posicao::Binario::Vazio}},
    {.classe = "TObjIntegracaoIriSat",
     .tecnologia = IriSat,
     .intervalo = AlteracaoIntervalo{.faixas = kUmDia,
                                     .recusa = kSoUmDia,
                                     .recusaAcima = kAcimaUmDia,
                                     .binario = TextoBinario::Minutos,
                                     .nivelNaLinha = true},
     .posicao = Posicao{.nome = "POSADI IRISAT", .nivelNaLinha = true}},
    {.classe = "TObjIntegracaoTRM",
     .tecnologia = Trm,
     .posicao = Posicao{.curso = Posicao::Curso::EmailTrm, .nome = "POSADI TRM"}},
    {.classe = "TObjIntegracaoGControl",
     .tecnologia = GeoControl,
     .posicao = Posicao{.nome = "POSADI GCONTROL"}},
    {.classe = "TObjIntegracaoCeltec",
     .tecnologia = Celtec,
     .intervalo = AlteracaoIntervalo{.faixas = kCeltec,
                                     .recusa = "O valor tem que ser igual a 5,10,20,30,45 ou 60 "
                                               "minutos.",
                                     .binario = TextoBinario::Codigo},
     .posicao = Posicao{.nome = "POSADI CELTEC", .binario = Posicao::Binario::Vazio}},
    {.classe = "TObjIntegracaoCielo",
     .tecnologia = Cielo,
     .intervalo = AlteracaoIntervalo{.faixas = kCielo,
                                     .recusa = "O valor tem que ser igual a 1,4,5,10,20,30,40 ou "
                                               "60 minutos.",
                                     .binario = TextoBinario::DsCmdBinOuVazio,
                                     .seguimento = Seguimento::AreaRisco},
     .posicao = Posicao{.nome = "POSADI CIELO", .binario = Posicao::Binario::Vazio}},
    // The refusal names 5,15,30,45 and 60, though 5 to 9 and 10 are taken too.
    {.classe = "TObjIntegracaoSascar",
     .tecnologia = Sascar,
     .intervalo = AlteracaoIntervalo{.faixas = kSascar,
                                     .recusa = "O valor tem que ser igual a 5,15,30,45 ou 60 "
                                               "minutos.",
                                     .binario = TextoBinario::Codigo,
                                     .atualiza = AtualizaMonitoracao::PedidoPosicaoMinutos,
                                     .seguimento = Seguimento::Complemento,
                                     .complementos = kComplementosSascar,
                                     .duracao = DuracaoDespacho::Dada},
     .posicao =
         Posicao{.nome = "POSADI SASCAR", .nivel = true, .guarda = Posicao::Guarda::DtEnvio}},
    {.classe = "TObjIntegracaoSitrack",
     .tecnologia = Sitrack,
     .intervalo = AlteracaoIntervalo{.faixas = kSitrack,
                                     .abaixoDeZero = {75},
                                     .acimaDeSessenta = {23},
                                     .binario = TextoBinario::DsCmdBinTemporizador}},
    {.classe = "TObjIntegracaoAlfaTest",
     .tecnologia = AlfaTest,
     .posicao = Posicao{.nome = "POSADI ALFATEST"}},
    {.classe = "TObjIntegracaoOmnilink",
     .tecnologia = Omnilink,
     .posicao = Posicao{.nome = "POSADI OMNILINK", .guarda = Posicao::Guarda::DtComando}},
    {.classe = "TObjIntegracaoIturan",
     .tecnologia = Ituran,
     .posicao = Posicao{.nome = "POSADI ITURAN", .rastreadorNumerico = true}},
    {.classe = "TObjIntegracaoControlloc",
     .tecnologia = ControlLoc,
     .posicao = Posicao{.nome = "POSADI CONTROLLOC", .nivel = true}},
    {.classe = "TObjIntegracaoSighra",
     .tecnologia = Sighra,
     .posicao = Posicao{.nome = "POSADI SIGHRA", .binario = Posicao::Binario::Vazio}},
    {.classe = "TObjIntegracaoAutoSat",
     .tecnologia = AutoSat,
     .intervalo = AlteracaoIntervalo{.faixas = kAutoSat,
                                     .recusa = "O valor tem que ser igual a 2,5,30 ou 60 minutos.",
                                     .binario = TextoBinario::DsCmdBinOuVazio,
                                     .seguimento = Seguimento::AreaRisco},
     .posicao =
         Posicao{.nome = "POSADI AutoSat", .binario = Posicao::Binario::Fixo, .fixo = "TXCGSM"}},
    // The gateway reads the four letters "NULL" as the binary text.
    {.classe = "TObjIntegracaoAutotracWeb",
     .tecnologia = AutotracWeb,
     .intervalo = AlteracaoIntervalo{.faixas = kAutotracWeb,
                                     .busca = BuscaComando::SoComando,
                                     .binario = TextoBinario::Nulo,
                                     .atualiza = AtualizaMonitoracao::PedidoPosicaoHoras,
                                     .seguimento = Seguimento::EnvioAutoTrac,
                                     .repeticao5Minutos = true,
                                     .duracao = DuracaoDespacho::MenosUm}},
    {.classe = "TObjIntegracaoOnixSatSPY",
     .tecnologia = JaburSpy,
     .intervalo = AlteracaoIntervalo{.faixas = kOnixSatSpy,
                                     .abaixoDeZero = {277, 3},
                                     .acimaDeSessenta = {23, 60},
                                     .busca = BuscaComando::EmpresaNivel,
                                     .binario = TextoBinario::DsCmdBinDuracao,
                                     .atualiza = AtualizaMonitoracao::PedidoPosicaoHoras,
                                     .repeticao5Minutos = true,
                                     .duracao = DuracaoDespacho::Dada},
     .posicao =
         Posicao{.nome = "POSADI ONIXSAT SPY", .nivel = true, .guarda = Posicao::Guarda::DtEnvio}},
    // Autotrac's own gateway follows the monitoring's interval: nothing is queued for a change.
    {.classe = "TObjIntegracaoAutoTrac",
     .tecnologia = Autotrac,
     .intervalo =
         AlteracaoIntervalo{.curso = Curso::SoMonitoracao, .duracao = DuracaoDespacho::MenosUm},
     .posicao = Posicao{.nome = "POSADI AUTOTRAC", .binario = Posicao::Binario::Vazio}},
};

}  // namespace

std::span<const PerfilTecnologia> PerfisTecnologia() {
    return kPerfis;
}

// Goes through the technology, not the code, so company codes that map to the same technology
// share one row. The answer is nullptr both when the code maps to no technology and when that
// technology has no row, and the caller can't tell the two apart.
const PerfilTecnologia* PerfilDaEmpresa(int cdEmpRastrea) {
    const std::optional<Tecnologia> tecnologia = TecnologiaDaEmpresa(cdEmpRastrea);
    if (!tecnologia)
        return nullptr;
    const auto it = std::ranges::find(kPerfis, *tecnologia, &PerfilTecnologia::tecnologia);
    // On a plain array the iterator is a pointer, so a match is returned as it is. The end pointer
    // lies past the last row and must become nullptr, or callers would read beyond the table.
    return it == std::end(kPerfis) ? nullptr : it;
}

// Needs a non-null, NUL-terminated name, because it goes straight to strcmp. The match is exact,
// capitals included.
const PerfilTecnologia* PerfilDaClasse(const char* classe) {
    const auto it = std::ranges::find_if(kPerfis, [classe](const PerfilTecnologia& p) {
        // Compares the characters; == on two const char* would compare addresses and could miss an
        // equal name held elsewhere.
        return std::strcmp(p.classe, classe) == 0;
    });
    return it == std::end(kPerfis) ? nullptr : it;
}

}  // namespace kdv::tech
