#pragma once
// Windows-1252 text of the map files and records.

#include <QByteArray>
#include <QString>

namespace kdv::carto {

QString fromCp1252(const QByteArray& bytes);
// Characters with no Windows-1252 code become '?'.
QByteArray toCp1252(const QString& text);

}  // namespace kdv::carto
