#pragma once
// The two reversible string scramblers: CriptHex (byte XOR key, as hexadecimal) and the chained
// CriptoTexto. Their keys are installation settings, read through ChaveCriptHex/ChaveCriptoTexto.

#include <QByteArray>
#include <QString>

namespace kdv {

// The first byteCount bytes of text as upper-case hexadecimal, two digits per byte.
void StrParaHex(const QByteArray& text, QByteArray& output, int byteCount);
// Appends to output the bytes given by the pairs of digits of hex; an odd last digit is ignored.
// Digits count their value, characters above '@' their code minus 55 (lower case is no digit).
void HexParaStr(const QByteArray& hex, QByteArray& output);

// encode: plain text -> hexadecimal; otherwise hexadecimal -> plain text. The key must not be
// empty (std::invalid_argument). Texts travel as the workstation's 8-bit code page (Latin-1).
void CriptHex(const QString& text, const QString& key, QString& output, bool encode);
QString CriptHex(const QString& text, const QString& key, bool encode);

// mode "C" enciphers into hexadecimal, mode "D" deciphers; any other mode, or an empty text,
// gives an empty output. Deciphering a pair that is not hexadecimal throws std::invalid_argument.
void CriptoTexto(const QString& mode, const QString& text, const QString& key, QString& output);
// Mode "C" with a chosen start byte (0-255) in place of the random one.
QString CriptoTextoCifra(const QString& text, const QString& key, int start);

// The installation's keys, from the session store (settings file keys "ChaveCriptHex" and
// "ChaveCriptoTexto"). Empty when the installation does not set them.
QString ChaveCriptHex();
QString ChaveCriptoTexto();

inline constexpr const char* kChaveCriptHexSetting = "ChaveCriptHex";
inline constexpr const char* kChaveCriptoTextoSetting = "ChaveCriptoTexto";

}  // namespace kdv
