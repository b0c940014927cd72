#pragma once
// The speed limits per vehicle type (ControleVelTipoVeic) as a sub-register list: the grid columns
// that a rule's list and a driving profile's list share.

#include <QList>

#include "core/forms/SubCadastro.h"

namespace kdv::forms {

// "Tipo de Veículo" (picked from the choice list "TipoVeic"), "Velocidade" and the calculated
// "Tolerância".
QList<ColunaSubCadastro> colunasVelocidadesTipoVeic();

}  // namespace kdv::forms
