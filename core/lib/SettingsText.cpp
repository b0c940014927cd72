/*
 * Turns the raw bytes of a settings file into lines. A leading byte-order mark is noted and cut
 * off, the rest is decoded as UTF-8 or, after a single decoding error, wholly as Latin-1, and the
 * text is then split.
 */
#include "core/lib/SettingsText.h"

#include <QStringDecoder>

namespace kdv {

namespace {

const QByteArray kBom("\xEF\xBB\xBF");

QStringList splitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            continue;
        lines << text.mid(start, i - start);
        // CR LF is one line end; without this skip it would add an empty line.
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    // Text after the last line end is a line too, but "a\n" gives just one.
    if (start < text.size())
        lines << text.mid(start);
    return lines;
}

}  // namespace

SettingsText readSettingsText(const QByteArray& bytes) {
    SettingsText result;
    result.bom = bytes.startsWith(kBom);
    const QByteArray body = result.bom ? bytes.mid(kBom.size()) : bytes;
    // the decoder would drop a mark at its start: the one left here is text
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8(body);
    result.utf8 = !utf8.hasError();
    if (!result.utf8)
        text = QString::fromLatin1(body);
    result.lines = splitLines(text);
    return result;
}

}  // namespace kdv
