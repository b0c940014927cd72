/*
 * Turns typed text into a field's date-time, clearing the field when the text gives none, and
 * decodes a field's bytes into a picture, throwing when they do not decode.
 */
#include "platform/controls/FieldHelpers.h"

#include "platform/data/Field.h"
#include "platform/data/Values.h"

namespace kdv::controls {

namespace {
const QString kMascaraDataVazia = QStringLiteral("  /  /    ");
const QDateTime kDataZero(QDate(1899, 12, 30), QTime(0, 0));

// A time alone ("08:30") is that time of the zero day, as the classic conversion reads it.
QDateTime dataOuHora(const QString& texto) {
    const QDateTime data = data::dateTimeFromText(texto);
    if (data.isValid())
        return data;
    for (const char* formato : {"H:mm:ss", "H:mm"}) {
        const QTime hora = QTime::fromString(texto.trimmed(), QLatin1String(formato));
        if (hora.isValid())
            return QDateTime(kDataZero.date(), hora);
    }
    return {};
}

}  // namespace

bool AtribuiDataCampo(data::Field& campo, const QString& texto) {
    const QDateTime data = dataOuHora(texto);
    if (!data.isValid()) {
        campo.clear();
        return texto == kMascaraDataVazia;
    }
    // Strictly later than midnight of the zero day: 08:30 read as a time alone is 30/12/1899 08:30
    // and is stored, while 00:00 equals the zero day and clears the field.
    if (data > kDataZero)
        campo.setValue(data);
    else
        campo.clear();
    return true;
}

void CarregaFotoCampo(const data::Field& campo, QImage& foto) {
    const QByteArray bytes = campo.asBytes();
    if (campo.isNull() || bytes.isEmpty()) {
        foto = QImage();
        return;
    }
    // Decoded into a local picture, so that foto keeps its old content when the throw leaves here.
    QImage lida;
    if (!lida.loadFromData(bytes, "JPEG"))
        throw InvalidImageError("A imagem gravada não é uma imagem JPEG válida.");
    foto = lida;
}

}  // namespace kdv::controls
