#pragma once
// Upper-casing of the execute helpers: only the 26 letters a-z change, accented letters keep
// their case ("ação" -> "AçãO").

#include <QString>

namespace kdv {

QString upperAscii(QString text);

}  // namespace kdv
