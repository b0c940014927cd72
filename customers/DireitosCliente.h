#pragma once
// The rights of the customer window: one table of (right, module-20 code, module-30 code, what it
// governs), read by one routine into the window's flags.

#include <array>
#include <span>

#include "core/forms/DireitosJanela.h"

namespace kdv::customers {

enum class DireitoCliente {
    Incluir,             // 001
    Alterar,             // 002
    Excluir,             // 003
    Pesquisar,           // 004
    Contrato,            // 005
    Reservado006,        // 006
    Contingencia,        // 007
    Contato,             // 008
    Rota,                // 009
    Transportadora,      // 010
    PessoaFisica,        // 011
    Cooperado,           // 012
    Veiculos,            // 013
    GestorFrota,         // 014
    Embarcador,          // 015
    Identificacao,       // 017
    Parametros,          // 018
    Seguradora,          // 019
    Corretora,           // 020
    ZupPpa,              // 021
    PontoApoio,          // 022
    Macros,              // 023
    Expirados,           // 024
    Alertas,             // 025
    EmailCliente,        // 026
    EmailsNConf,         // 027
    AlertasCli,          // 028
    NConfAnulaAlerta,    // 029
    NConfAlertaJust,     // 030
    PerfilConducao,      // 031
    Reservado032,        // 032
    GruposUsuarios,      // 033
    ComandosNaoAutor,    // 034
    ControlesParametro,  // 035
    LeituraAutomatica,   // 036
    VeiculosVinculados,  // 038
    GruposClientes,      // 039
    SegurosPesquisa,     // 040
    Mensagens,           // 041
    AlertasPorAE,        // 200001042, both modules
    CheckList,           // 200280004 / 300280002
    ManutencaoVeiculo,   // 200400001, both modules
    Quantidade
};

std::span<const forms::DireitoModulo<DireitoCliente>> tabelaDireitosCliente();

// The flags of the window. Module 20 or 30 looks each right up; any other module leaves them as
// they are (all off after construction).
struct DireitosCliente {
    std::array<bool, size_t(DireitoCliente::Quantidade)> tem{};

    bool operator[](DireitoCliente d) const { return tem[size_t(d)]; }
    bool edicao() const;  // 001 or 002
};

// Looks the rights up for the module: 20 and 30 only; any other code answers false.
bool leDireitosCliente(DireitosCliente& direitos, int codModulo);

}  // namespace kdv::customers
