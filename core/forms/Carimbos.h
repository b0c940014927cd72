#pragma once
// The audit columns a register's list stamps before every post of one of its rows.

#include "platform/data/DataSet.h"

namespace kdv::forms {

// The columns stamped (nullptr: none).
struct Carimbos {
    const char* inclusao = nullptr;    // the workstation's time, on an insert
    const char* alteracao = nullptr;   // the workstation's time
    const char* operador = nullptr;    // the operator's code
    bool alteracaoSoEmEdicao = false;  // alteracao only when the row is not being inserted
    bool horaServidor = false;         // the server's time instead of the workstation's
    // The operator's code, on an insert.
    const char* operadorInclusao = nullptr;
    // The operator's code, on a change.
    const char* operadorAlteracao = nullptr;

    bool algum() const {
        return inclusao || alteracao || operador || operadorInclusao || operadorAlteracao;
    }
};

// Stamps the row being posted.
void Carimba(data::DataSet& ds, const Carimbos& carimbos, int operador);

}  // namespace kdv::forms
