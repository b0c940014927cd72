#pragma once
// The rule's lists kept as sub-registers (origins, destinations, routes, escort and convoy
// stretches, speed limits): a new row takes the rule's key, a rule not posted yet is posted
// first, any change marks the window modified, and the rows are written by the rule's save at
// the list's place, in the save's transaction.

#include <QString>

#include "core/forms/SubCadastro.h"

class TfrmCadContingencia;
class QWidget;

namespace kdv::contingency {

// The audit columns of the place, route and stretch rows: server times and the operator.
forms::Carimbos carimbosRegra();

// Builds the list (object name "sc" + the descriptor's name) on the container.
forms::SubCadastro* montaListaRegra(TfrmCadContingencia& janela,
                                    forms::DescricaoSubCadastro descricao, QWidget* pai);
// The window's list of that name (nullptr when it has none).
forms::SubCadastro* listaRegra(const TfrmCadContingencia& janela, const QString& nome);

// A rule being inserted is posted so that it has its key; false when there is no rule or its
// post was refused (the post showed why).
bool garanteChaveRegra(TfrmCadContingencia& janela);

// The save step of the list of that name, at that place of the save.
void registraGravacaoLista(const QString& nome, int ordem);

}  // namespace kdv::contingency
