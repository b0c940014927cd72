#pragma once
// Vehicle plates: seven characters, letters and digits, at most four of each (old and Mercosul
// plates alike).

#include <QString>

namespace kdv {

// A blank text is valid; otherwise the trimmed text has 7 characters with at most 4 letters
// and at most 4 digits.
bool PlacaValida(const QString& placa);

// Key filter of a plate edit: the typed character is set to 0 unless it is Ctrl+C, backspace,
// Ctrl+V, or a letter or digit that keeps the first seven characters of the current text
// within 4 letters and 4 digits.
void FiltraTeclaPlaca(const QString& textoAtual, QChar& tecla);

}  // namespace kdv
