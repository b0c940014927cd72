#pragma once
// The coordinate edits of the place windows: a latitude typed as GG:MM:SS(N|S) or a longitude as
// GGG:MM:SS(L|O) through the classic masks, checked by ValidaLatitude / ValidaLongitude. Bound to
// a field of decimal degrees, the edit shows the field as text and writes back what the operator
// typed; unbound, it serves search criteria and map centres.

#include <QLineEdit>

#include "platform/controls/EditMask.h"
#include "platform/controls/FieldDataLink.h"

namespace kdv::maps {

enum class Eixo { Latitude, Longitude };

class CoordenadaEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CoordenadaEdit(Eixo eixo, QWidget* parent = nullptr);

    Eixo eixo() const { return eixo_; }

    // The field of decimal degrees the edit shows and writes. A record whose field is empty
    // shows the zero text, as the degrees 0 read.
    void setDataSource(data::DataSet* dataSet, const QString& fieldName);
    controls::FieldDataLink& dataLink() { return link_; }

    // Nothing typed in any position of the mask.
    bool vazio() const;
    // No coordinate: nothing typed, or the zero text "00:00:00(N)" / "000:00:00(L)".
    bool semCoordenada() const;
    // The typed coordinate in decimal degrees (0 when the text cannot be read).
    double graus() const;
    void setGraus(double graus);
    // Empties the edit without a change signal; nothing is left pending.
    void limpa();

    // Settles what was typed since it was last shown or settled: the validator checks it with
    // its messages. Bound, an accepted text becomes the field's value and a refused one gives
    // way to the field's text again. A refused text takes the focus back. True when the text
    // was accepted or nothing was typed.
    bool confirma();
    // Whether a typed text is waiting to be settled.
    bool pendente() const { return pendente_; }

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool valida(const QString& texto, bool mensagens) const;
    QString textoDeGraus(double graus) const;
    void mostraCampo();
    void digitou(const QString& texto);

    Eixo eixo_;
    controls::EditMask mascara_;
    controls::FieldDataLink link_;
    bool pendente_ = false;
};

// The masks of the coordinate edits.
inline const QString kMascaraLatitude = QStringLiteral("00:00:00(L);1; ");
inline const QString kMascaraLongitude = QStringLiteral("000:00:00(L);1; ");

}  // namespace kdv::maps
