/*
 * Shows a date-time field as hours and minutes and hands typed text back through a callback
 * instead of writing the field itself. A refresh of the link redraws the edit, and typing only
 * raises a flag that leaving the edit or Enter settles.
 */
#include "contingency/EditHoraRodar.h"

#include <QFocusEvent>
#include <QSignalBlocker>

#include "platform/data/DataSet.h"

namespace kdv::contingency {

EditHoraRodar::EditHoraRodar(QWidget* parent) : QLineEdit(parent), link_(this) {
    setInputMask(QStringLiteral("99:99; "));
    link_.onRefresh = [this] { mostraCampo(); };
    connect(this, &QLineEdit::textEdited, this, [this] { digitado_ = true; });
    connect(this, &QLineEdit::returnPressed, this, [this] { confirmaTexto(); });
}

bool EditHoraRodar::mostraHora() const {
    const QString t = displayText();
    return !t.trimmed().isEmpty() && t != QLatin1String("  :  ") &&
           t.trimmed() != QLatin1String(":");
}

void EditHoraRodar::confirmaTexto() {
    // Leaving an edit nobody typed in must not pass its text to the window's rule.
    if (!digitado_)
        return;
    // Cleared before the callback, so a focus loss during it does not hand the same text over
    // twice.
    digitado_ = false;
    if (aoDefinirTexto)
        aoDefinirTexto(*this, displayText());
    // Shows what the field now holds, so text the rule did not store disappears.
    mostraCampo();
}

void EditHoraRodar::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    confirmaTexto();
    if (aoSair)
        aoSair(*this);
}

void EditHoraRodar::mostraCampo() {
    digitado_ = false;
    const data::Field* f = link_.field();
    QString texto;
    if (f && !f->isNull())
        texto = f->asDateTime().time().toString(QStringLiteral("hh:mm"));
    // The display, not text(): the masked edit strips its blanks anew on every text().
    if (texto == horaMostrada_ && displayText() == textoMostrado_ && !isModified())
        return;
    const QSignalBlocker bloqueio(this);
    setText(texto);
    horaMostrada_ = texto;
    textoMostrado_ = displayText();
}

QTime EditHoraRodar::hora(const QString& texto) {
    const QStringList partes = texto.split(QLatin1Char(':'));
    if (partes.size() != 2)
        return {};
    bool okH = false, okM = false;
    const int h = partes[0].trimmed().toInt(&okH);
    // Blank minutes count as zero, so "7:" gives 07:00, while blank hours make the text invalid.
    const int m = partes[1].trimmed().isEmpty() ? 0 : partes[1].trimmed().toInt(&okM);
    if (partes[1].trimmed().isEmpty())
        okM = true;
    if (!okH || !okM)
        return {};
    // Out-of-range parts such as "25:00" give an invalid QTime.
    return QTime(h, m);
}

QDateTime EditHoraRodar::valorHora(const QTime& hora) {
    return QDateTime(QDate(1899, 12, 30), hora);
}

bool EditHoraRodar::acimaDeZero(const QVariant& valor) {
    if (valor.isNull())
        return false;
    const QDateTime d = valor.toDateTime();
    // A later date counts even at 00:00.
    return d.isValid() && (d.date() > QDate(1899, 12, 30) || d.time() > QTime(0, 0));
}

}  // namespace kdv::contingency
