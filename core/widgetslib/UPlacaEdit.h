#pragma once
// Plate edits: the check on leaving the edit and the key filter while typing.

#include <QObject>

class QLineEdit;

namespace kdv {

// An empty edit is valid; a plate that PlacaValida refuses is told to the operator, and the
// edit is emptied and focused.
bool ValidaPlacaEdit(QLineEdit* edit);

// The key filter of a plate edit over its current text; the character is set to 0 when refused.
void FiltraTeclaPlaca(QLineEdit* edit, QChar& tecla);

// Applies FiltraTeclaPlaca to every key typed into the edits it is installed on.
class PlateKeyFilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Installs a filter owned by the edit.
    static void install(QLineEdit* edit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace kdv
