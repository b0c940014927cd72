#pragma once
// A window's rights as one table: for each right, its nine-digit code under module 20 (the
// "200" family) and under module 30 (the "300" family), looked up by one routine.

#include <QString>
#include <span>

class TfrmCadBaseM1;

namespace kdv::forms {

// One right of a window: its key (the window's own enumeration), its two codes and what it
// governs on the window.
template <class Chave>
struct DireitoModulo {
    Chave chave;
    const char* modulo20;
    const char* modulo30;
    const char* governa = "";
};

// The code the module selects: module 20 reads the first column; 30 and its sub-modules (301,
// the positions window's) the second. Any other module has no code, so no right.
QString CodigoDireito(const char* modulo20, const char* modulo30, int codModulo);
// A code that is not empty and is among the operator's rights.
bool PossuiCodigo(const QString& codigo);

// Whether the operator holds the right of that key under the module; false for a key the table
// lacks.
template <class Chave>
bool PossuiDireito(std::span<const DireitoModulo<Chave>> direitos, Chave chave, int codModulo) {
    for (const DireitoModulo<Chave>& d : direitos)
        if (d.chave == chave)
            return PossuiCodigo(CodigoDireito(d.modulo20, d.modulo30, codModulo));
    return false;
}
// The five rights of a register window on TfrmCadBaseM1.
enum class Permissao { Salvar, Novo, Excluir, Pesquisar, Imprimir };
using DireitoJanela = DireitoModulo<Permissao>;

// "Salvar" and editing follow the save right, "Novo" (and with it any new record) its own;
// "Novo", "Excluir" and "Pesquisar" are shown only with their rights; printing is allowed only
// with its right. A data set that may not be changed refuses the change silently.
void AplicaDireitos(TfrmCadBaseM1& janela, std::span<const DireitoJanela> direitos, int codModulo);

}  // namespace kdv::forms
