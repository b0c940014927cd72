#pragma once
// Small text routines shared by the windows: e-mail lists, splitting, quoting and padding.

#include <QChar>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace kdv {

// Items of a list written as "a; b" or "a b": ";" and blanks separate, double quotes enclose an
// item (a doubled quote inside stands for one); a ";" at the very end adds an empty item.
QStringList ItensDelimitados(const QString& texto, QChar delimitador = u';');

// True when the text is not blank and every item of the ";" list is a plain address: one "@"
// not last, non-empty parts of letters, digits and "-._@", no part beginning or ending with
// one of "-.@_".
bool ValidaListaEmails(const QString& texto);

// Appends the pieces of the text split at the separator (empty pieces kept). With several
// separators only the first is used, and only when the list is still empty.
void SeparaTexto(QStringList& lista, const QString& texto, const QString& separadores);

QString AspasSimples(const QString& texto);
// Quotes with the given character (a blank means the single quote), doubling it inside.
QString AspasCom(const QString& texto, QChar aspas);

// The text with copies of the character before it up to the length; a longer text unchanged.
QString CompletaEsquerda(const QString& texto, QChar caractere, int tamanho);
// The same on the right.
QString CompletaDireita(const QString& texto, QChar caractere, int tamanho);
int ContaCaractere(const QString& texto, QChar caractere);
// The digits of the text, in order (a document typed through a mask, without its literals).
QString SoDigitos(const QString& texto);

inline QVariant IIf(bool condicao, const QVariant& seVerdadeiro, const QVariant& seFalso) {
    return condicao ? seVerdadeiro : seFalso;
}

}  // namespace kdv
