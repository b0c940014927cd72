#pragma once
// The rights of the rule window: one table of (right, module-20 code, module-30 code, what it
// governs), read by one routine into the window's flags.

#include <array>
#include <span>

#include "core/forms/DireitosJanela.h"

namespace kdv::contingency {

enum class Direito {
    Incluir,
    Alterar,
    Excluir,
    Pesquisar,
    Produtos,
    Destinos,
    Reservado08,
    AbaServicos,
    Reservado10,
    AbaMonitoracao,
    AbaRastreamento,
    Rota,
    Escolta,
    Comboio,
    Origens,
    Transportadoras,
    PPA,
    ParametrosAdicionais,
    AbasVelocidade,
    AlertasDentroArea,
    AlertasForaArea,
    Duplicar,
    IncluirVelocidade,
    ExcluirVelocidade,
    SalvarVelocidade,
    TecnologiaSatelital,
    TecnologiaGPRS,
    GrupoComandos,
    Embarcadores,
    AlertasAE,
    Quantidade
};

std::span<const forms::DireitoModulo<Direito>> tabelaDireitos();

// The flags of one opening of the window.
struct DireitosRegra {
    std::array<bool, size_t(Direito::Quantidade)> tem{};
    bool edicao = false;  // include or alter

    bool operator[](Direito d) const { return tem[size_t(d)]; }
};

// Module 20 or 30: each right is looked up; the edit flag is include or alter; every list or
// tab right holds only with its code and the edit flag, "Duplicar" with its code alone. Any other
// module looks nothing up: include, alter and search stay granted as the base window makes them,
// delete, the edit flag and every list or tab right stay off.
DireitosRegra leDireitos(int codModulo);

}  // namespace kdv::contingency
