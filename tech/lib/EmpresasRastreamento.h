#pragma once
// The tracking companies whose technologies the program knows, by the code that keys them in
// the database (CdEmpRastrea). The catalogue is the only place a company code is written: code
// that treats a technology apart names it by Tecnologia, and the per-technology descriptions
// (windows, objects, command rules) are tables keyed on Tecnologia.

#include <QString>
#include <optional>
#include <span>

namespace kdv::tech {

enum class Tecnologia {
    Autotrac,
    Trm,
    ControlSat,
    Ituran,
    Jabur,
    Omnilink,
    AutoSat,
    GuardianCar,
    Get,
    RodoSis,
    ControlLoc,
    IriSat,
    GeoControl,
    Sascar,
    Celtec,
    Cielo,
    AlfaTest,
    Sitrack,
    Sighra,
    Hps,
    Veltec,
    AutotracWeb,
    Positron,
    CarrierWeb,
    ChipSat,
    Ravex,
    JaburSpy,
    Linker,  // the last: new technologies go before it or move kNumTecnologias
};
inline constexpr size_t kNumTecnologias = static_cast<size_t>(Tecnologia::Linker) + 1;

struct EmpresaRastreamento {
    int codigo;  // CdEmpRastrea
    Tecnologia tecnologia;
    const char* nome;
};

// Every known company code; a technology with several codes lists its main code first.
std::span<const EmpresaRastreamento> EmpresasRastreamento();

// The technology of a company code; none for a code the catalogue does not hold (the generic
// technology).
std::optional<Tecnologia> TecnologiaDaEmpresa(int cdEmpRastrea);
bool EhTecnologia(int cdEmpRastrea, Tecnologia tecnologia);

// The main code of a technology (GuardianCar: 39748, under which its rows are logged).
int CodigoEmpresa(Tecnologia tecnologia);

QString NomeTecnologia(Tecnologia tecnologia);

}  // namespace kdv::tech
