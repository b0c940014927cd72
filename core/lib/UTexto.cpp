/*
 * Splits, checks, quotes and pads short texts. The e-mail check is built on the item splitter:
 * ValidaListaEmails cuts the text with ItensDelimitados and tests each non-blank item against the
 * character rules. The quoting, padding and digit routines do not depend on it and return new
 * strings, while SeparaTexto appends to the caller's list.
 */
#include "core/lib/UTexto.h"

#include "core/lib/NumberText.h"

namespace kdv {

namespace {

// Code 0 is left out because it ends the list in ItensDelimitados instead of separating items.
bool isBlankOrControl(QChar c) {
    return c.unicode() >= 1 && c.unicode() <= u' ';
}

// A quoted item starting at pos (on the quote); pos ends after the closing quote, or at the
// end when the quote is never closed.
QString quotedItem(const QString& text, qsizetype& pos) {
    const QChar quote = text[pos++];
    QString item;
    while (pos < text.size()) {
        const QChar c = text[pos++];
        if (c != quote) {
            item += c;
        } else if (pos < text.size() && text[pos] == quote) {
            item += quote;
            ++pos;
        } else {
            break;
        }
    }
    return item;
}

bool isEmailChar(QChar c) {
    return isAsciiLetter(c) || isAsciiDigit(c) || c == u'-' || c == u'.' || c == u'_' || c == u'@';
}

bool isEmailPart(QStringView part) {
    static const QString edges = QStringLiteral("-.@_");
    if (part.isEmpty() || edges.contains(part.front()) || edges.contains(part.back()))
        return false;
    for (QChar c : part)
        if (!isEmailChar(c))
            return false;
    return true;
}

bool isEmail(QStringView item) {
    const qsizetype at = item.indexOf(u'@');
    if (at < 0 || at == item.size() - 1)
        return false;
    return isEmailPart(item.left(at)) && isEmailPart(item.mid(at + 1));
}

}  // namespace

// Each turn takes one item, then the blanks and at most one delimiter after it. "a;;b" gives "a",
// "", "b", since the second ";" starts an item of length zero; "a;" gives "a" and "", but "a; "
// only "a".
QStringList ItensDelimitados(const QString& texto, QChar delimitador) {
    QStringList items;
    qsizetype pos = 0;
    const qsizetype n = texto.size();
    auto skipBlanks = [&] {
        while (pos < n && isBlankOrControl(texto[pos]))
            ++pos;
    };
    skipBlanks();
    while (pos < n && texto[pos] != QChar(0)) {
        if (texto[pos] == u'"') {
            items << quotedItem(texto, pos);
        } else {
            // A quote counts only at the start of an item, so a"b stays one item.
            const qsizetype start = pos;
            while (pos < n && texto[pos].unicode() > u' ' && texto[pos] != delimitador)
                ++pos;
            items << texto.mid(start, pos - start);
        }
        skipBlanks();
        if (pos < n && texto[pos] == delimitador) {
            if (pos + 1 == n)
                items << QString();
            ++pos;
            skipBlanks();
        }
    }
    return items;
}

bool ValidaListaEmails(const QString& texto) {
    if (texto.trimmed().isEmpty())
        return false;
    // Empty items are passed over, so a ";" at the end does not fail the list.
    for (const QString& item : ItensDelimitados(texto))
        if (!item.trimmed().isEmpty() && !isEmail(item))
            return false;
    return true;
}

void SeparaTexto(QStringList& lista, const QString& texto, const QString& separadores) {
    if (texto.isEmpty())
        return;
    if (separadores.isEmpty()) {
        lista << texto;
        return;
    }
    if (separadores.size() > 1 && !lista.isEmpty())
        return;
    // With the separators ",;" the text "a,b;c" yields "a" and "b;c".
    lista << texto.split(separadores[0], Qt::KeepEmptyParts);
}

QString AspasSimples(const QString& texto) {
    return AspasCom(texto, u'\'');
}

QString AspasCom(const QString& texto, QChar aspas) {
    if (aspas == u' ')
        aspas = u'\'';
    QString inner = texto;
    // The inner marks are doubled before the outer ones go on: d'agua becomes 'd''agua'.
    inner.replace(aspas, QString(2, aspas));
    return aspas + inner + aspas;
}

QString CompletaEsquerda(const QString& texto, QChar caractere, int tamanho) {
    // "7" with "0" and length 3 gives "007".
    return texto.rightJustified(tamanho, caractere);
}

QString SoDigitos(const QString& texto) {
    QString digitos;
    // isDigit accepts the decimal digits of every script, not just 0 to 9.
    for (const QChar c : texto)
        if (c.isDigit())
            digitos += c;
    return digitos;
}

QString CompletaDireita(const QString& texto, QChar caractere, int tamanho) {
    return texto.leftJustified(tamanho, caractere);
}

int ContaCaractere(const QString& texto, QChar caractere) {
    return int(texto.count(caractere));
}

}  // namespace kdv
