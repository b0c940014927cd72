#pragma once
// The numeric guard of the distance and phone edits: typed keys other than digits, Backspace,
// Ctrl+C, Ctrl+X and Ctrl+V are dropped; a paste is taken only when the clipboard holds a whole
// number other than 0 without blanks, otherwise the operator is told and the edit keeps the focus.

#include <QObject>

class QWidget;

namespace kdv::customers {

class ColagemNumerica : public QObject {
    Q_OBJECT
public:
    // shiftInsert: Shift+Insert pastes too (the phone edits) and is guarded like Ctrl+V.
    static ColagemNumerica* instala(QWidget* edit, bool shiftInsert);
    // The clipboard text may be pasted.
    static bool colavel(const QString& texto);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ColagemNumerica(QWidget* edit, bool shiftInsert);
    bool shiftInsert_;
};

}  // namespace kdv::customers
