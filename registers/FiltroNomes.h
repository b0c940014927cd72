#pragma once
// The name fields of the person register (name, father, mother and the validated names): what
// the operator types or pastes is folded to plain letters and the refused characters dropped.

#include <QString>

namespace kdv::registers {

// Each accented letter becomes its plain capital; digits, signs and the other refused
// characters are dropped; every other character stays.
QString FiltraNome(const QString& texto);

}  // namespace kdv::registers
