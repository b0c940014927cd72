#pragma once
// What each technology does when an operator changes a vehicle's position interval or asks its
// unit for one extra position. A technology's differences are its one row of
// PerfisTecnologia(), named by the object class it stands for and keyed on Tecnologia; the one
// class TObjTecnologias runs every row.

#include <climits>
#include <optional>
#include <span>

#include "tech/lib/EmpresasRastreamento.h"

namespace kdv::tech {

// Minutes de to ate choose the command; the interval recorded on the monitoring is registrado,
// or the interval as asked when registrado is 0.
struct FaixaIntervalo {
    int de;
    int ate;
    int cdComando;
    int registrado = 0;
};

// A command chosen only when no message is shown, for an interval below 0 or above 60.
struct CodigoSilencioso {
    int cdComando = 0;  // 0: none, the interval is refused
    int registrado = 0;
};

// How the interval command is found.
enum class BuscaComando {
    Empresa,       // CMD with the company's CMDEMPRASTR row
    EmpresaNivel,  // ... of the vehicle's on-board level
    SoComando,     // CMD alone, by code
};

// The binary text of the interval command.
enum class TextoBinario {
    DsCmdBin,              // the company row's dsCmdBin, the four letters "NULL" when NULL
    DsCmdBinDuracao,       // ... with the position-request duration code (CodigoDuracaoHoras)
    DsCmdBinTemporizador,  // ... then ";" and the hours left of the trip, when it has them
    DsCmdBinOuVazio,       // dsCmdBin, empty when NULL
    Nulo,                  // the four letters "NULL"
    Codigo,                // the command code
    SegundosDia,           // the interval in seconds, then one day in seconds, 8 digits each
    Minutos,               // the interval in minutes, 8 digits
};

// What the monitoring records once the command is queued.
enum class AtualizaMonitoracao {
    Intervalo,             // vlIntervMonit
    PedidoPosicaoHoras,    // a request period of the duration field in hours, from now
    PedidoPosicaoMinutos,  // a request period of the duration as given in minutes, from now
};

// What follows the interval command.
enum class Seguimento {
    Nenhum,
    Complemento,    // a companion command, by the table of complementos
    AreaRisco,      // the trip's risk-area command, under the same external code
    EnvioAutoTrac,  // the gateway's EnvioCMDAutoTrac row, written with the queue row
};

struct ComandoComplementar {
    int cdComando;
    int complemento;
};

// The duration the dispatch passes on to AlteraPPM.
enum class DuracaoDespacho {
    Nenhuma,  // the object takes none
    Dada,     // the caller's
    MenosUm,  // always -1
};

struct AlteracaoIntervalo {
    enum class Curso {
        Fila,           // queue the command, then record the interval
        SoMonitoracao,  // only record the interval on the monitoring
    };
    Curso curso = Curso::Fila;
    std::span<const FaixaIntervalo> faixas{};
    CodigoSilencioso abaixoDeZero{};
    CodigoSilencioso acimaDeSessenta{};
    const char* recusa = "Comando não pode ser definido. Verifique.";
    const char* recusaAcima = nullptr;  // above the table; nullptr: recusa
    BuscaComando busca = BuscaComando::Empresa;
    TextoBinario binario = TextoBinario::DsCmdBin;
    bool nivelNaLinha = false;  // the row carries the object's level (nrNivelOBC)
    AtualizaMonitoracao atualiza = AtualizaMonitoracao::Intervalo;
    Seguimento seguimento = Seguimento::Nenhum;
    std::span<const ComandoComplementar> complementos{};
    bool repeticao5Minutos = false;  // the same code queued within 5 minutes is refused silently
    bool refazIgual = false;         // the interval already set is queued again
    DuracaoDespacho duracao = DuracaoDespacho::Nenhuma;
};

struct PosicaoAdicional {
    enum class Curso {
        Fila,      // queue the position command
        EmailTrm,  // mail it to the unit's gateway, then log it
    };
    enum class Binario {
        DsCmdBin,  // dsCmdBin of the company's command 1
        Fixo,
        Vazio,
    };
    enum class Guarda {
        Nenhuma,
        DtEnvio,    // command 1 sent by the gateway within 5 minutes
        DtComando,  // command 1 queued within 5 minutes
    };
    Curso curso = Curso::Fila;
    const char* nome = nullptr;  // dsComando of the row
    Binario binario = Binario::DsCmdBin;
    const char* fixo = "";
    bool nivel = false;               // command 1 of the vehicle's level (a whole number)
    bool exigeComando = false;        // no command 1 row: nothing is queued
    bool rastreadorNumerico = false;  // the tracker number must be a 64-bit whole number
    bool nivelNaLinha = false;        // queued with the vehicle's level by the composite writer
    Guarda guarda = Guarda::Nenhuma;
};

struct PerfilTecnologia {
    const char* classe;
    Tecnologia tecnologia;
    std::optional<AlteracaoIntervalo> intervalo{};
    std::optional<PosicaoAdicional> posicao{};
};

// Every technology object, one row each.
std::span<const PerfilTecnologia> PerfisTecnologia();

// The row of a company code or of a class name; nullptr when there is none.
const PerfilTecnologia* PerfilDaEmpresa(int cdEmpRastrea);
const PerfilTecnologia* PerfilDaClasse(const char* classe);

}  // namespace kdv::tech
