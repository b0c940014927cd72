#include "db/procedures/EmbeddedProcedures.h"

namespace kdv::db {

namespace {

QString separadorDe(const QVariantList& a) {
    const QString separador = a.value(1).toString();
    return separador.isEmpty() ? QStringLiteral(",") : separador;
}

bool ascii(QByteArrayView texto) {
    for (char c : texto)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// The same pieces for an ASCII text and separator, as byte ranges: the only white space such a
// text can hold is ASCII's, which both trims take off alike. Any other text is left to the rows.
bool pecasAscii(QByteArrayView texto, const QVariantList& a, QList<TextPiece>& pecas) {
    const QByteArray separador = separadorDe(a).toUtf8();
    if (!ascii(texto) || !ascii(separador))
        return false;
    for (qsizetype inicio = 0;;) {
        const qsizetype achado = texto.indexOf(separador, inicio);
        const qsizetype fim = achado < 0 ? texto.size() : achado;
        const QByteArrayView peca = texto.sliced(inicio, fim - inicio).trimmed();
        if (!peca.isEmpty())
            pecas.append({peca.data() - texto.data(), peca.size()});
        if (achado < 0)
            return true;
        inicio = achado + separador.size();
    }
}

}  // namespace

void registerTextFunctions(FunctionRegistry& registry) {
    // f_SplitChar(text, separator): one row per piece of the text cut at the separator, in the
    // text's order, each piece trimmed; empty pieces are left out, and a null text gives no row.
    // Callers read it as "IN (SELECT * FROM dbo.f_SplitChar(:LISTA, ','))".
    registry.addTable(
        QStringLiteral("f_SplitChar"), 2, {QStringLiteral("Item")},
        [](const QVariantList& a) {
            QList<QVariantList> linhas;
            if (a.value(0).isNull())
                return linhas;
            for (const QString& peca : a.value(0).toString().split(separadorDe(a))) {
                const QString item = peca.trimmed();
                if (!item.isEmpty())
                    linhas.append({item});
            }
            return linhas;
        },
        pecasAscii);
}

}  // namespace kdv::db
