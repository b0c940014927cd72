#pragma once

#include <QString>
#include <QVariant>

#include "core/lib/PerfilConducao.h"

namespace kdv::contingency {

// Registers the speed-limit list of a rule with its history (once).
void registraVelocidadesRegra();

// The tolerance of a speed limit in the grid, shared with the customers' driving profiles.
using kdv::ToleranciaVelocidade;
// The tolerance beside the default speed: the speed plus a tenth in Brazilian notation, up to
// four decimals ("93,5"); empty for no speed.
QString ToleranciaPadrao(const QVariant& velocidade);

}  // namespace kdv::contingency
