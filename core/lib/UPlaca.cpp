/*
 * Checks vehicle plates by counting ASCII letters and digits, once for a whole text and once key
 * by key while it is typed. Both paths share the same limits, so "ABC1D23" passes with 4 letters
 * and 3 digits.
 */
#include "core/lib/UPlaca.h"

#include "core/lib/NumberText.h"

namespace kdv {

namespace {

struct Counts {
    int letters = 0;
    int digits = 0;
    void add(QChar c) {
        letters += isAsciiLetter(c);
        digits += isAsciiDigit(c);
    }
    bool fits() const { return letters <= 4 && digits <= 4; }
};

}  // namespace

bool PlacaValida(const QString& placa) {
    const QString text = placa.trimmed();
    if (text.isEmpty())
        return true;
    if (text.size() != 7)
        return false;
    Counts counts;
    for (QChar c : text)
        counts.add(c);
    return counts.fits();
}

void FiltraTeclaPlaca(const QString& textoAtual, QChar& tecla) {
    constexpr char16_t kCopy = 3, kBackspace = 8, kPaste = 22;
    if (tecla == QChar(kCopy) || tecla == QChar(kBackspace) || tecla == QChar(kPaste))
        return;
    if (!isAsciiLetter(tecla) && !isAsciiDigit(tecla)) {
        tecla = QChar(0);
        return;
    }
    Counts counts;
    for (QChar c : QStringView(textoAtual).left(7))
        counts.add(c);
    // The key is counted as if already accepted: "E" after "ABCD" makes 5 letters and is
    // cancelled.
    counts.add(tecla);
    if (!counts.fits())
        tecla = QChar(0);
}

}  // namespace kdv
