/*
 * Parses distances typed in search fields and turns a point with a distance into SQL range
 * conditions. RetanguloRaio computes the limits; then the latitude and longitude columns get one
 * BETWEEN line each in linhas and their limits in valores, tied together by placeholder names
 * derived from the column.
 */
#include "core/lib/UCriterioRaio.h"

#include "core/lib/NumberText.h"
#include "core/lib/UGeometriaPlana.h"
#include "platform/base/MessageService.h"

namespace kdv {

namespace {

QString marcador(const QString& coluna, const char* fim) {
    QString nome;
    // Keeps the dot of a qualified column out of the placeholder. Names that differ only in case
    // or punctuation collapse: A.B and A_B both give A_B_MIN, so one criteria set must not use
    // both.
    for (const QChar c : coluna)
        nome += isAsciiDigit(c) || isAsciiLetter(c) ? c.toUpper() : QChar(u'_');
    return nome + QLatin1String(fim);
}

void entre(Criterios& criterios, const QString& coluna, double minimo, double maximo) {
    const QString min = marcador(coluna, "_MIN");
    const QString max = marcador(coluna, "_MAX");
    criterios.linhas << QStringLiteral("%1 BETWEEN :%2 AND :%3").arg(coluna, min, max);
    criterios.valores.set(min, minimo);
    criterios.valores.set(max, maximo);
}

}  // namespace

bool LeNumeroDigitado(const QString& texto, const QString& campo, double& valor) {
    if (const auto numero = parseTypedNumber(texto)) {
        valor = *numero;
        return true;
    }
    ui::showMessage(
        ui::MsgIcon::Warning, QStringLiteral("Atenção!"),
        QStringLiteral("O valor \"%1\" do campo \"%2\" não é um número válido.").arg(texto, campo));
    return false;
}

void CriterioRetanguloRaio(Criterios& criterios, const QString& colunaLatitude,
                           const QString& colunaLongitude, double latitude, double longitude,
                           double metros) {
    double latMin = 0, lonMin = 0, latMax = 0, lonMax = 0;
    RetanguloRaio(latitude, longitude, metros, latMin, lonMin, latMax, lonMax);
    entre(criterios, colunaLatitude, latMin, latMax);
    entre(criterios, colunaLongitude, lonMin, lonMax);
}

}  // namespace kdv
