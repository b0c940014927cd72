#pragma once
// About window: the module's name, version and where to find help.

#include "core/forms/UFrmBase.h"

class TfrmSobre : public TfrmBase {
    Q_OBJECT
public:
    explicit TfrmSobre(QWidget* owner = nullptr);
    void FormCreate() override;

    QLabel* lbVersao;
};
