/*
 * Translates between company codes, technologies and display names from one constant table. Going
 * from a code to its technology is a binary search, so the rows must stay in ascending code order;
 * going from a technology to its code or name is a linear search that takes the first matching
 * row.
 */
#include "tech/lib/EmpresasRastreamento.h"

#include <algorithm>

namespace kdv::tech {

namespace {

using enum Tecnologia;

constexpr EmpresaRastreamento kCatalogo[] = {
    {211, Autotrac, "Autotrac"},
    {318, Trm, "TRM"},
    {337, ControlSat, "ControlSat"},
    {11679, Ituran, "Ituran"},
    {17803, Jabur, "Jabur"},
    {37206, Omnilink, "Omnilink"},
    {38315, AutoSat, "AutoSat"},
    {39748, GuardianCar, "GuardianCar"},
    {46081, GuardianCar, "GuardianCar"},
    {48780, Get, "Get"},
    {54637, RodoSis, "RodoSis"},
    {75657, ControlLoc, "ControlLoc"},
    {113815, IriSat, "IriSat"},
    {148246, GeoControl, "GeoControl"},
    {164048, Sascar, "Sascar"},
    {177608, Celtec, "Celtec"},
    {236086, Cielo, "Cielo"},
    {246925, AlfaTest, "AlfaTest"},
    {257552, Sitrack, "Sitrack"},
    {580314, Sighra, "Sighra"},
    {669018, Hps, "Hps"},
    {684461, Veltec, "Veltec"},
    {696234, AutotracWeb, "AutotracWeb"},
    {701811, Positron, "Positron"},
    {847325, CarrierWeb, "CarrierWeb"},
    {929720, ChipSat, "ChipSat"},
    {1093381, Ravex, "Ravex"},
    {1412101, JaburSpy, "Jabur Spy"},
    {1515658, Linker, "Linker"},
};

// Codes in ascending order: a code is found by binary search.
static_assert(std::ranges::is_sorted(kCatalogo, {}, &EmpresaRastreamento::codigo));

// Table order decides the main code: GuardianCar stands under 39748 and 46081, and the first is
// found. As rows are sorted by code, a technology's main code has to be its lowest.
const EmpresaRastreamento* principal(Tecnologia tecnologia) {
    const auto it = std::ranges::find(kCatalogo, tecnologia, &EmpresaRastreamento::tecnologia);
    return it == std::end(kCatalogo) ? nullptr : it;
}

}  // namespace

std::span<const EmpresaRastreamento> EmpresasRastreamento() {
    return kCatalogo;
}

std::optional<Tecnologia> TecnologiaDaEmpresa(int cdEmpRastrea) {
    const auto it =
        std::ranges::lower_bound(kCatalogo, cdEmpRastrea, {}, &EmpresaRastreamento::codigo);
    // lower_bound gives the first code not below the one asked for: 300 lands on 318, which
    // differs, so there is no technology.
    if (it == std::end(kCatalogo) || it->codigo != cdEmpRastrea)
        return std::nullopt;
    return it->tecnologia;
}

bool EhTecnologia(int cdEmpRastrea, Tecnologia tecnologia) {
    // An unknown code gives an empty optional, which equals no technology, so the answer is false.
    return TecnologiaDaEmpresa(cdEmpRastrea) == tecnologia;
}

int CodigoEmpresa(Tecnologia tecnologia) {
    // The pointer is used without a test, so each enumerator needs at least one row in kCatalogo.
    return principal(tecnologia)->codigo;
}

QString NomeTecnologia(Tecnologia tecnologia) {
    return QString::fromUtf8(principal(tecnologia)->nome);
}

}  // namespace kdv::tech
