#pragma once
// Base of the customer register's printed reports: an A4 landscape page with the firm's logo,
// the title framed at the top with page, date and time, the detail lines, the summary and the
// report's own name in the footer, previewed on screen and printed or saved as PDF from there.

#include <QString>

#include "platform/forms/Form.h"
#include "platform/report/Relatorio.h"

class TfrmRelM1 : public kdv::forms::Form {
    Q_OBJECT
public:
    explicit TfrmRelM1(QWidget* owner = nullptr);

    // The title label's text (set by the report) and the footer's unit name.
    QString qrlTitulo;
    QString qrlRodape;
    // The page with its bands, filled by the report before the preview.
    kdv::report::Relatorio QuickRep1;

    // The window's caption and the report's document title: the title label's text in lower
    // case.
    void FormCreate() override;
    // The report's bands filled from its data, just before it is shown or printed.
    virtual void AntesDeImprimir() {}
    // The print preview, modal; printing and saving are done from it.
    void Visualiza();
};
