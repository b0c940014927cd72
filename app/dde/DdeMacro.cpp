/*
 * Classifies a macro by its text and extracts its number, leaving the caller to act on numberOk.
 */
#include "app/dde/DdeMacro.h"

namespace kdv::app {

DdeMacro parseDdeMacro(const QString& macro) {
    DdeMacro result;
    QString firstLine = macro.section(QLatin1Char('\n'), 0, 0);
    // Accepts CRLF line ends: "CLOSE\r\n" is still read as "CLOSE".
    if (firstLine.endsWith(QLatin1Char('\r')))
        firstLine.chop(1);
    if (firstLine == QLatin1String("CLOSE")) {
        result.action = DdeAction::Close;
        return result;
    }
    const QString lower = macro.toLower();
    // Order matters: a text holding both "pf" and "veic(" is taken as a person.
    if (lower.contains(QLatin1String("pf")))
        result.action = DdeAction::Person;
    else if (lower.contains(QLatin1String("veic(")))
        result.action = DdeAction::Vehicle;
    else if (lower.contains(QLatin1String("prop(")))
        result.action = DdeAction::VehicleOwner;
    else
        return result;
    // For "VEIC(123)", open is 4 and close is 8, so mid(5, 3) gives "123".
    const qsizetype open = macro.indexOf(QLatin1Char('('));
    const qsizetype close = macro.indexOf(QLatin1Char(')'));
    if (open >= 0 && close > open)
        result.numberText = macro.mid(open + 1, close - open - 1);
    result.number = result.numberText.trimmed().toInt(&result.numberOk);
    return result;
}

}  // namespace kdv::app
