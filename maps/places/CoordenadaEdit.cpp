/*
 * Keeps a masked text and a field of decimal degrees in step, with pendente_ marking typed text
 * that is not yet taken. Typing runs through digitou, which tries a silent write; leaving the edit
 * or pressing Enter runs through confirma, which validates with messages. Text set by the code
 * itself goes in with signals blocked and clears the mark.
 */
#include "maps/places/CoordenadaEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QTimer>

#include "core/lib/UCoordenadas.h"

namespace kdv::maps {

CoordenadaEdit::CoordenadaEdit(Eixo eixo, QWidget* parent)
    : QLineEdit(parent),
      eixo_(eixo),
      mascara_(controls::translateEditMask(eixo == Eixo::Latitude ? kMascaraLatitude
                                                                  : kMascaraLongitude)),
      link_(this) {
    setInputMask(mascara_.inputMask);
    link_.onRefresh = [this] { mostraCampo(); };
    connect(this, &QLineEdit::textEdited, this, &CoordenadaEdit::digitou);
}

void CoordenadaEdit::setDataSource(data::DataSet* dataSet, const QString& fieldName) {
    link_.setDataSource(dataSet, fieldName);
}

bool CoordenadaEdit::valida(const QString& texto, bool mensagens) const {
    return eixo_ == Eixo::Latitude ? ValidaLatitude(texto, mensagens)
                                   : ValidaLongitude(texto, mensagens);
}

QString CoordenadaEdit::textoDeGraus(double graus) const {
    return eixo_ == Eixo::Latitude ? GrausParaLatitude(graus) : GrausParaLongitude(graus);
}

bool CoordenadaEdit::vazio() const {
    return mascara_.isBlank(displayText());
}

bool CoordenadaEdit::semCoordenada() const {
    return vazio() || text() == textoDeGraus(0);
}

double CoordenadaEdit::graus() const {
    return eixo_ == Eixo::Latitude ? LatitudeParaGraus(text()) : LongitudeParaGraus(text());
}

void CoordenadaEdit::setGraus(double graus) {
    const QSignalBlocker block(this);
    setText(textoDeGraus(graus));
    pendente_ = false;
}

void CoordenadaEdit::limpa() {
    const QSignalBlocker block(this);
    setText(QString());
    pendente_ = false;
}

// The field's degrees as text; no text while the data set shows no record.
void CoordenadaEdit::mostraCampo() {
    pendente_ = false;
    const data::Field* f = link_.field();
    const QString texto = f && f->dataSet().rowCount() > 0 ? textoDeGraus(f->asFloat()) : QString();
    // An equal text is left alone, because setText would move the cursor to the end.
    if (texto != text()) {
        const QSignalBlocker block(this);
        setText(texto);
    }
}

// A complete text that the validator takes reaches the field at once, silently; anything else
// waits for the control to be left.
void CoordenadaEdit::digitou(const QString& texto) {
    // The validators get the hemisphere letter in capitals: "(s)" becomes "(S)". The cursor is put
    // back because setText moves it.
    if (texto != texto.toUpper()) {
        const int cursor = cursorPosition();
        const QSignalBlocker block(this);
        setText(texto.toUpper());
        setCursorPosition(cursor);
    }
    pendente_ = true;
    // Without a field the text stays pending until confirma. A refused write keeps it pending too.
    if (link_.field() && hasAcceptableInput() && valida(text(), false) &&
        link_.write(graus(), controls::FieldDataLink::Typing::InProgress))
        pendente_ = false;
}

bool CoordenadaEdit::confirma() {
    if (!pendente_)
        return true;
    const bool vinculado = link_.field() != nullptr;
    bool aceito;
    if (!vinculado) {
        aceito = vazio() || valida(text(), true);
    } else {
        // A blank text also goes to the validator here, unlike in the unbound case. mostraCampo
        // then shows the field's value and clears the mark even after a refusal, while a refused
        // unbound text stays pending and is checked again.
        aceito = valida(text(), true) && link_.write(graus());
        mostraCampo();
    }
    if (aceito) {
        pendente_ = false;
        return true;
    }
    // Deferred to the event loop, since confirma may run inside focusOutEvent while the focus is
    // still moving. With this as context, the call is dropped if the edit is destroyed first.
    QTimer::singleShot(0, this, [this] { setFocus(); });
    return false;
}

void CoordenadaEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // A box of our own or another application taking the focus is no leaving of the field.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        confirma();
}

void CoordenadaEdit::keyPressEvent(QKeyEvent* event) {
    // A refused text swallows the key, so returnPressed is not emitted and no parent acts on
    // Enter.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !confirma()) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

}  // namespace kdv::maps
