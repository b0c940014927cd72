#pragma once
// Comparing and reading values the way the data sets do: numbers by value, dates by time,
// texts by their letters.

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

namespace kdv::data {

bool isNumeric(const QVariant& value);
bool isDateLike(const QVariant& value);

// A date typed in the workstation's format ("dd/MM/yyyy", optionally with "hh:mm" or
// "hh:mm:ss") or in the ISO form; an invalid QDateTime when the text is not a date.
QDateTime dateTimeFromText(const QString& text);

// A moment in a date-time format, written straight from its digits where the format holds only
// days, months, two- or four-digit years, 24-hour hours, minutes, seconds and separators (every
// refresh of a bound control and every exported cell writes one; QDateTime::toString reads its
// format again each time), by Qt otherwise. An invalid moment gives an empty text.
QString dateTimeText(const QDateTime& moment, const QString& format);
// The texts the controls and grids show for a date ("dd/MM/yyyy") and a moment
// ("dd/MM/yyyy HH:mm:ss").
QString dateText(QDate date);
QString dateTimeText(const QDateTime& moment);

// -1, 0 or 1; std::nullopt when either side is null or the two cannot be compared.
std::optional<int> compareValues(const QVariant& a, const QVariant& b,
                                 Qt::CaseSensitivity textCase = Qt::CaseSensitive);

}  // namespace kdv::data
