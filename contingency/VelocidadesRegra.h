#pragma once

#include <QString>
#include <QVariant>

namespace kdv::contingency {

// Registers the speed-limit list of a rule with its history (once).
void registraVelocidadesRegra();

// The tolerance of a speed limit in the grid: the speed plus a tenth, a half going to the even
// neighbour (85 gives 94, 75 gives 82).
int ToleranciaVelocidade(int velocidade);
// The tolerance beside the default speed: the speed plus a tenth in Brazilian notation, up to
// four decimals ("93,5"); empty for no speed.
QString ToleranciaPadrao(const QVariant& velocidade);

}  // namespace kdv::contingency
