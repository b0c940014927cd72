/*
 * Rewrites a text one character at a time through two parallel strings.
 */
#include "core/lib/UAcentos.h"

namespace kdv {

namespace {
const QString kSinaisRemovidos = QStringLiteral("~´^¨`ªº\"@#$%&'");
}

QString RemoveAcentos(const QString& texto, const QString& origem, const QString& destino) {
    QString result;
    result.reserve(texto.size());
    for (QChar c : texto) {
        // The first match counts, so a character listed twice in origem uses its earlier position.
        const qsizetype at = origem.indexOf(c);
        if (at < 0)
            result += c;
        else if (!kSinaisRemovidos.contains(c) && at < destino.size())
            result += destino[at];
    }
    return result;
}

}  // namespace kdv
