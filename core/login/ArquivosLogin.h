#pragma once
// The login's two files beside the executable: "Logins.txt" (the names that logged in on this
// computer) and "Dominio.txt" (the last domain used). Neither ever holds a password.

#include <QString>
#include <QStringList>

namespace kdv::login {

inline const QString kArquivoLogins = QStringLiteral("Logins.txt");
inline const QString kArquivoDominio = QStringLiteral("Dominio.txt");

// The file's lines (UTF-8, else the 8-bit code page); empty when it is missing.
QStringList LeLinhas(const QString& arquivo);
// Writes the lines all at once; false when the file cannot be written.
bool GravaLinhas(const QString& arquivo, const QStringList& linhas);

}  // namespace kdv::login
