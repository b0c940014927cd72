#pragma once
// The new expiry date of an alert being rescheduled; the caller presets it, checks it and reads
// it back.

#include "core/forms/UFrmBase.h"

class QDateTimeEdit;

class TfrmReagAlerta : public TfrmBase {
    Q_OBJECT
public:
    explicit TfrmReagAlerta(QWidget* owner = nullptr);

    QDateTimeEdit* edData;
    QPushButton* pbConfirma;
    QPushButton* pbCancela;
};
