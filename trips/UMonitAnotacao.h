#pragma once
// The monitoring's one-line note: replaced by the operator and recorded as a monitoring note
// that keeps the note it replaced.

#include "core/forms/UFrmBase.h"

class QLineEdit;
class QPushButton;

class TfrmMonitAnotacao : public TfrmBase {
    Q_OBJECT
    Q_PROPERTY(int CdMonit MEMBER CdMonit)
    Q_PROPERTY(QString DsAnotacao MEMBER DsAnotacao)
    Q_PROPERTY(bool FlAlterou MEMBER FlAlterou)
public:
    explicit TfrmMonitAnotacao(QWidget* owner = nullptr);

    int CdMonit = 0;
    // The note shown; after a save, the note as stored.
    QString DsAnotacao;
    bool FlAlterou = false;

    Q_INVOKABLE void Inicializa();

    QLineEdit* dfAnotacao;
    QPushButton* bbtConfirma;
    QPushButton* bbtCancela;

    void bbtConfirmaClick();
    void bbtCancelaClick();

private:
    // The note, its monitoring note and the note it replaced, in one transaction; false after
    // the error was shown.
    bool grava(const QString& nota);
};
