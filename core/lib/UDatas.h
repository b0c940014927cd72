#pragma once
// Date texts for SQL, period filters and hour-and-minute texts.

#include <QDateTime>
#include <QString>
#include <QVariant>

#include "core/lib/USQL.h"

namespace kdv {

// A date-time value (QDateTime, QDate, or a text in the workstation's form dd/mm/yyyy
// [hh:nn[:ss]]); invalid when the value is not a date.
QDateTime LeDataHora(const QVariant& valor);

// The value as "yyyy-mm-dd" (precision "D"), "yyyy-mm-dd hh" ("H"), "yyyy-mm-dd hh:nn" ("M")
// or "yyyy-mm-dd hh:nn:ss" ("S"), in any case; empty for another precision or a value that is
// not a date. Quote flag exactly "S": the result (even empty) between single quotes.
QString FormataDataSQL(const QVariant& valor, const QString& precisao, const QString& aspas);

// The SQL condition of a period over one or two columns named by the calling code, by kind:
// "I" first column inside, "VI" valid in the period, "VE" the same with an open end, "ME"
// overlap; empty for another kind.
QString MontaFiltroPeriodo(const QString& tipo, const QString& campo1, const QString& campo2,
                           const QVariant& inicio, const QVariant& fim);
// The same condition with the dates bound instead of written (a date literal compares wrongly
// with the stored dates of the embedded engine): one line naming :<nome>Ini and :<nome>Fim, and
// their values cut to the second. No line for another kind.
Criterios MontaFiltroPeriodo(const QString& tipo, const QString& campo1, const QString& campo2,
                             const QDateTime& inicio, const QDateTime& fim, const QString& nome);

// An hour interval typed as hh:mm (or a plain number): on success the value holds hours with
// the minutes as hundredths (10:45 gives 10.45). Empty text: valid, value unchanged. Minutes
// above 59 tell the operator.
bool ValidaIntervaloHora(const QString& texto, double& valor);

// 125 gives "02:05", 6000 "100:00"; a negative count gives "-" before the text of its size.
QString MinutosParaHora(int minutos);
// "hh:mm" as minutes; blank or ":" gives 0. Throws std::invalid_argument when the hours
// (characters 1-2) or minutes (4-5) are not numbers.
int HoraParaMinutos(const QString& hora);

}  // namespace kdv
