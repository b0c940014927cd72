#pragma once
// The pieces of the files the operators load into the tracking providers' own systems: fields
// of fixed width, coordinates and postal codes as those files write them, the line of a Sascar
// target, and the file itself (Windows-1252, CR LF after every line, written all or nothing).

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace kdv {

// Filled with blanks on the right up to the width, then cut to it.
QString CampoFixo(const QString& texto, int largura);
// Right-aligned: filled with blanks on the left up to the width, then cut to its first characters.
QString CampoDireita(const QString& texto, int largura);
// "###.0000000000" with the decimal separator given, filled on the right with "0" up to 14
// characters and never cut: 0.5 -> ",5000000000000", -23.55 -> "-23,5500000000".
QString CoordenadaFixa(double graus, QChar separador = QLatin1Char(','));
// Filled with "0" on the left up to 8 digits, "-" before the sixth: "1234567" -> "01234-567".
QString CepFixo(const QString& cep);

// The radius's text, "400" when empty or not above "0" in text order, cut to 5 characters.
QString RaioSascar(const QVariant& raio);
// "name";"name";latitude;longitude;radius, the name cut to 55 characters; the other fields as
// given.
QString LinhaSascar(const QString& nome, const QString& latitude, const QString& longitude,
                    const QString& raio);

// Every line with CR LF after it, in Windows-1252.
QByteArray LinhasAnsi(const QStringList& linhas);
// Writes the lines to the file, all or nothing; the system's reason when it could not.
QString GravaArquivoAnsi(const QString& arquivo, const QStringList& linhas);

}  // namespace kdv
