#pragma once
// A read-only text shown to the operator, with a copy to the clipboard. It frees itself when it
// closes.

#include "platform/forms/Form.h"

class QPlainTextEdit;

class TfrmExibeTexto : public kdv::forms::Form {
    Q_OBJECT
public:
    explicit TfrmExibeTexto(QWidget* owner = nullptr);

    QPlainTextEdit* mmTexto;
    QPushButton* btnCopiar;
    QPushButton* btnRetornar;

    void btnCopiarClick();
};
