#pragma once
// The place searches around a point: the typed distance read in the workstation's notation, and
// the square around the point as search criteria with bound values.

#include <QString>

#include "core/lib/USQL.h"

namespace kdv {

// The number typed in a search field (a radius, a distance). When the text is not a number, a
// box names the field and the value and the answer is false; nothing is read then.
bool LeNumeroDigitado(const QString& texto, const QString& campo, double& valor);

// The square whose half side is the distance (metres) around the point (RetanguloRaio), as two
// criteria "column BETWEEN :min AND :max" on the latitude and longitude columns, with their
// values. The placeholders are named after the columns ("PONTOREF.VLLAT" -> PONTOREF_VLLAT_MIN).
void CriterioRetanguloRaio(Criterios& criterios, const QString& colunaLatitude,
                           const QString& colunaLongitude, double latitude, double longitude,
                           double metros);

}  // namespace kdv
