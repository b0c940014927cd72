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

// One line, without its end: the coordinates as fixed coordinates (CoordenadaFixa).
QString linhaSascar(const AlvoSascar& alvo, QChar separador = QLatin1Char(','));
// Every line with CR LF after it, in Windows-1252.
QByteArray arquivoSascar(const QList<AlvoSascar>& alvos, QChar separador = QLatin1Char(','));

// The customer's targets by name, the save dialog ("Exportação de Alvos Sascar") and the file
// written all or nothing, with the closing message. True when the file was written.
bool exportaAlvosSascar(int cdCli);

}  // namespace kdv::maps
