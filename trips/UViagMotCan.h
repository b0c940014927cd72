#pragma once
// Why a trip authorization was cancelled, as the cancel recorded it.

#include "core/forms/UFrmBase.h"

class QPlainTextEdit;
class QPushButton;

class TfrmViagMotCan : public TfrmBase {
    Q_OBJECT
    Q_PROPERTY(QString DsMotivo MEMBER DsMotivo)
public:
    explicit TfrmViagMotCan(QWidget* owner = nullptr);

    QString DsMotivo;

    // The reason into the memo (which may be typed in; nothing is stored).
    Q_INVOKABLE void MostraMotivo();

    QPlainTextEdit* dfMotCan;
    QPushButton* pbOk;
};
