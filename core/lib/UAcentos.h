#pragma once
// Plain-letter texts for the tracking technologies: accented letters replaced, signs dropped.

#include <QString>

namespace kdv {

// Accented letters, then the signs the command writers drop.
inline const QString kAcentosComando = QStringLiteral(
    "àáãâéêèìíîòóõôùûúüÀÁÃÂÈÉÊÌÍÎÒÓÕÔÙÚÜÛçÇ"
    "~´^¨`ªº`\"@#$%&'");
inline const QString kSemAcentosComando = QStringLiteral(
    "aaaaeeeiiioooouuuuAAAAEEEIIIOOOOUUUUcC"
    "               ");
// Signs and brackets kept out of the support-point export: brackets and asterisk become blanks.
inline const QString kSinaisExportacao = QStringLiteral("¨ªº\"@#$%&*()[]{}'");
inline const QString kBrancosExportacao = QStringLiteral("                 ");

// Each character of the text found among the source characters is dropped when it is one of
// the signs ~ ´ ^ ¨ ` ª º " @ # $ % & ', otherwise replaced by the character at the same
// position of the replacements (dropped when the replacements are shorter).
QString RemoveAcentos(const QString& texto, const QString& origem, const QString& destino);

}  // namespace kdv
