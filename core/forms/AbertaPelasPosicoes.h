#pragma once
// A register opened from the positions window of the route viewer (module 301) stays on top of
// it with its button bar out of use, so the operator only corrects the record shown.

#include <QString>

class TfrmCadBaseM1;

namespace kdv::forms {

// The module code the positions window hands to the registers it opens.
constexpr int kModuloPosicoes = 301;

// The window stays on top; navigation, "Imprimir", "Pesquisar", "Novo", "Salvar" and "Excluir"
// are disabled (also after later moves of its record) and the operator is told so in a box that
// names the window ("Cidades", "Pontos de Referência", "Cadastro de Destinatário"). A shown
// "Salvar" comes back as soon as the record is edited.
void BloqueiaBarraPelasPosicoes(TfrmCadBaseM1& janela, const QString& nomeDaTela);

}  // namespace kdv::forms
