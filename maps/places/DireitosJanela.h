#pragma once
// A register's rights as one table: for each permission, its nine-digit code under module 20
// (the "200" family) and under module 30 (the "300" family), applied by one routine.

#include <QString>
#include <span>

class TfrmCadBaseM1;

namespace kdv::maps {

enum class Permissao { Salvar, Novo, Excluir, Pesquisar, Imprimir };

struct DireitoJanela {
    Permissao permissao;
    const char* modulo20;
    const char* modulo30;
};

// The code the module selects: module 20 reads the first column; 30 and its sub-modules (301,
// the positions window's) the second. Any other module has no code, so no right.
QString CodigoDireito(const DireitoJanela& direito, int codModulo);
bool PossuiDireito(std::span<const DireitoJanela> direitos, Permissao permissao, int codModulo);

// "Salvar" and editing follow the save right, "Novo" (and with it any new record) its own;
// "Novo", "Excluir" and "Pesquisar" are shown only with their rights; printing is allowed only
// with its right. A data set that may not be changed refuses the change silently.
void AplicaDireitos(TfrmCadBaseM1& janela, std::span<const DireitoJanela> direitos, int codModulo);

}  // namespace kdv::maps
