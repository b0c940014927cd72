#pragma once
// Coordinates as the registers show them, GG:MM:SS(N|S) and GGG:MM:SS(L|O), and as they are
// stored, signed decimal degrees (negative south and west).

#include <QString>
#include <QVariant>

namespace kdv {

// Fields read at fixed positions (the separators are not tested); the first failing test
// (format, degree value, minutes, seconds, hemisphere) is shown under "Aviso" when asked.
bool ValidaLatitude(const QString& latitude, bool mostraMensagens);
bool ValidaLongitude(const QString& longitude, bool mostraMensagens);

// Negative for "S" (latitude) or "O" (longitude), positive for any other letter; 0 when a
// field is not a number.
double LatitudeParaGraus(const QString& latitude);
double LongitudeParaGraus(const QString& longitude);

// Seconds rounded to the nearest (ties to even); a round-up to 60 seconds carries into the
// minutes and degrees, so the text always passes its validator's minute and second tests.
QString GrausParaLatitude(double graus);
QString GrausParaLongitude(double graus);

// A target's coordinate that cannot be sent to an on-board unit: the latitude or the longitude
// missing (null, blank, not a number) or of whole-number part 0 or -1.
bool CoordenadaInvalida(const QVariant& latitude, const QVariant& longitude);

}  // namespace kdv
