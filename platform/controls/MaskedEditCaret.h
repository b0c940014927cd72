#pragma once
// Masked boxes (CPF, CNPJ, dates, times, coordinates) take what is typed from the first free
// place: a click past what was typed puts the caret right after it, as on the classic masked
// edit, and a character the mask refuses is answered with a beep instead of vanishing.

#include <QObject>

class QApplication;
class QLineEdit;

namespace kdv::controls {

// The first input position after the last typed character of a masked box (the first input
// position of an empty one); -1 for a box without a mask or without a free place.
int firstFreeMaskPosition(const QLineEdit& edit);

class MaskedEditCaret : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Every masked box of the application follows it from now on.
void installMaskedEditCaret(QApplication& app);

}  // namespace kdv::controls
