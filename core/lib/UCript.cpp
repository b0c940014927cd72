/*
 * Encodes texts as hexadecimal in two ways and decodes them again. CriptHex combines each byte
 * with the repeating key and a constant by XOR, so one loop serves both directions and only the
 * hexadecimal step changes sides. CriptoTexto is chained: each enciphered byte enters into the
 * next, beginning with a start byte that is written first. The ciphers take their key as a
 * parameter; fetching it from the settings is left to the caller.
 */
#include "core/lib/UCript.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <stdexcept>

#include "core/lib/Parametros.h"

namespace kdv {

namespace {

const char kHexDigits[] = "0123456789ABCDEF";

void appendHexByte(QByteArray& out, int byte) {
    out.append(kHexDigits[(byte >> 4) & 0xF]);
    out.append(kHexDigits[byte & 0xF]);
}

// 'A' is 65 and gives 10, 'F' gives 15. Nothing is checked here, whereas hexValue throws.
int hexParaStrDigit(char c) {
    const auto code = static_cast<unsigned char>(c);
    return code > '@' ? code - 55 : code - '0';
}

// Strict hexadecimal, as the cipher's deciphering reads its pairs.
int hexValue(const QByteArray& pair) {
    bool ok = false;
    const int value = pair.toInt(&ok, 16);
    // toInt accepts a sign as part of a number, so a pair like "+5" has to be refused separately.
    if (!ok || pair.startsWith('-') || pair.startsWith('+'))
        throw std::invalid_argument("'" + pair.toStdString() + "' não é um valor hexadecimal");
    return value;
}

// With an empty key, the j % k.size() in the ciphers would divide by zero.
void requireKey(const QByteArray& key) {
    if (key.isEmpty())
        throw std::invalid_argument("chave de criptografia vazia");
}

}  // namespace

// Replaces what output held, unlike HexParaStr, and stops at the end of a text shorter than
// byteCount.
void StrParaHex(const QByteArray& text, QByteArray& output, int byteCount) {
    const int n = qMin(byteCount, int(text.size()));
    output.clear();
    output.reserve(2 * n);
    for (int i = 0; i < n; ++i)
        appendHexByte(output, static_cast<unsigned char>(text[i]));
}

void HexParaStr(const QByteArray& hex, QByteArray& output) {
    for (int i = 0; i + 1 < hex.size(); i += 2)
        output.append(char(16 * hexParaStrDigit(hex[i]) + hexParaStrDigit(hex[i + 1])));
}

void CriptHex(const QString& text, const QString& key, QString& output, bool encode) {
    const QByteArray k = key.toLatin1();
    requireKey(k);
    QByteArray bytes;
    if (encode)
        bytes = text.toLatin1();
    else
        HexParaStr(text.toLatin1(), bytes);
    // 'A' (0x41) with key byte 0x6B gives 0x2A, then 0xAA with the constant; the same two steps
    // turn 0xAA back into 0x41.
    for (int j = 0; j < bytes.size(); ++j)
        bytes[j] = char(
            (static_cast<unsigned char>(bytes[j]) ^ static_cast<unsigned char>(k[j % k.size()])) ^
            0x80);
    if (encode) {
        QByteArray hex;
        StrParaHex(bytes, hex, int(bytes.size()));
        output = QString::fromLatin1(hex);
    } else {
        output = QString::fromLatin1(bytes);
    }
}

QString CriptHex(const QString& text, const QString& key, bool encode) {
    QString out;
    CriptHex(text, key, out, encode);
    return out;
}

void CriptoTexto(const QString& mode, const QString& text, const QString& key, QString& output) {
    output.clear();
    // Comes before the key check, so an empty text or unknown mode does not throw even with an
    // empty key.
    if (text.isEmpty() || (mode != QLatin1String("C") && mode != QLatin1String("D")))
        return;
    const QByteArray k = key.toLatin1();
    requireKey(k);
    if (mode == QLatin1String("C")) {
        output = CriptoTextoCifra(text, key, int(QRandomGenerator::global()->bounded(256)));
        return;
    }
    const QByteArray hex = text.toLatin1();
    QByteArray out;
    // The first pair is the start byte, not text, so the key index j begins at 0 with the second
    // pair.
    int s = hexValue(hex.left(2));
    for (int i = 2, j = 0; i < hex.size(); i += 2, ++j) {
        const int v = hexValue(hex.mid(i, 2));
        const int c = v ^ static_cast<unsigned char>(k[j % k.size()]);
        // Undoes the sum modulo 255: with s = 200 and c = 10 the sum had wrapped, and 10 - 200 +
        // 255 gives 65, 'A'.
        out.append(char(s < c ? c - s : c - s + 255));
        // The chain continues with the enciphered byte, as it does when enciphering.
        s = v;
    }
    output = QString::fromLatin1(out);
}

// The result has two digits for the start byte and two for each character, so three characters
// give eight digits.
QString CriptoTextoCifra(const QString& text, const QString& key, int start) {
    const QByteArray k = key.toLatin1();
    requireKey(k);
    const QByteArray plain = text.toLatin1();
    QByteArray out;
    int s = start & 0xFF;
    appendHexByte(out, s);
    for (int j = 0; j < plain.size(); ++j) {
        const int b = static_cast<unsigned char>(plain[j]);
        // With s = 200, b = 65 and key byte 0x6B, the sum 265 wraps to 10 and the XOR gives 0x61,
        // written as "61" and carried into the next byte.
        s = ((s + b) % 255) ^ static_cast<unsigned char>(k[j % k.size()]);
        appendHexByte(out, s);
        // The classic routine lets the window messages run between bytes.
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
    }
    return QString::fromLatin1(out);
}

// Asks the store on each call and checks nothing; an empty key is refused when a cipher uses it.
QString ChaveCriptHex() {
    return Parametros().value(QLatin1String(kChaveCriptHexSetting));
}

QString ChaveCriptoTexto() {
    return Parametros().value(QLatin1String(kChaveCriptoTextoSetting));
}

}  // namespace kdv
