#pragma once
// The manual alert: an operator raises an alert of a chosen type on the monitoring, with its
// date and description.

#include "core/forms/UFrmBase.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace kdv::controls {
class DBGrid;
}

namespace kdv::data {
class DataSet;
}

class TfrmAlertaInc : public TfrmBase {
    Q_OBJECT
    Q_PROPERTY(int CdMonit MEMBER CdMonit)
    Q_PROPERTY(QString CdCli MEMBER CdCli)
    Q_PROPERTY(bool FlInseriu MEMBER FlInseriu)
public:
    explicit TfrmAlertaInc(QWidget* owner = nullptr);

    int CdMonit = 0;
    QString CdCli;
    // An alert was written.
    bool FlInseriu = false;

    // Loads the alert types, each with whether the customer requires a non-conformity for it.
    Q_INVOKABLE void Inicializa();

    QLabel* lTitulo;
    kdv::data::DataSet* qryTipos;
    kdv::controls::DBGrid* grdTipos;
    QLineEdit* dfData;
    QPlainTextEdit* mmDescricao;
    QPushButton* pbConfirma;
    QPushButton* pbCancela;

    void dfDataExit();
    void pbConfirmaClick();
    void pbCancelaClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The alert and its link to the monitoring, in one transaction; false after the error was
    // shown, with nothing written.
    bool grava(int tipo, const QDateTime& data);
};
