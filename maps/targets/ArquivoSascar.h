#pragma once
// The file of a customer's targets for the tracking provider Sascar: one line per target,
// "name";"name";latitude;longitude;radius, CR LF after every line, in Windows-1252.

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QVariant>

namespace kdv::maps {

struct AlvoSascar {
    QString nome;
    QVariant latitude;  // decimal degrees; null reads as 0
    QVariant longitude;
    QVariant raio;  // metres, as stored
};

// "###.0000000000" with the decimal separator given, filled on the right with "0" up to 14
// characters: 0.5 -> ",5000000000000", -23.55 -> "-23,5500000000".
QString coordenadaSascar(double graus, QChar separador = QLatin1Char(','));
// The radius's text, "400" when empty or not above "0" in text order, cut to 5 characters.
QString raioSascar(const QVariant& raio);
// One line, without its end.
QString linhaSascar(const AlvoSascar& alvo, QChar separador = QLatin1Char(','));
// Every line with CR LF after it, in Windows-1252.
QByteArray arquivoSascar(const QList<AlvoSascar>& alvos, QChar separador = QLatin1Char(','));

// The customer's targets by name, the save dialog ("Exportação de Alvos Sascar") and the file
// written all or nothing, with the closing message. True when the file was written.
bool exportaAlvosSascar(int cdCli);

}  // namespace kdv::maps
