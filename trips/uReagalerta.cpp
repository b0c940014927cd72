/*
 * Asks for one date and time in a small dialog with a confirm and a cancel button. It only
 * collects the value: the caller works with edData directly, before and after the dialog runs.
 */
#include "trips/uReagalerta.h"

#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TfrmReagAlerta::TfrmReagAlerta(QWidget* owner) : TfrmBase(owner) {
    setObjectName(QStringLiteral("frmReagAlerta"));
    setWindowTitle(QStringLiteral("Reagendar Alertas"));
    setPosition(Position::OwnerFormCenter);
    edData = new QDateTimeEdit(client());
    edData->setObjectName(QStringLiteral("edData"));
    // With no AM/PM marker in the format, hh runs from 00 to 23.
    edData->setDisplayFormat(QStringLiteral("dd/MM/yyyy hh:mm"));
    edData->setCalendarPopup(true);
    pbConfirma = kdv::forms::newButton(client(), "pbConfirma", QStringLiteral("C&onfirma"),
                                       "Confirma|Reagenda para a data informada");
    pbCancela = kdv::forms::newButton(client(), "pbCancela", QStringLiteral("&Cancela"),
                                      "Cancela|Retorna sem reagendar");
    setCancelButton(pbCancela);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(pbConfirma);
    botoes->addWidget(pbCancela);
    auto* vertical = new QVBoxLayout(client());
    vertical->addWidget(new QLabel(QStringLiteral("Reagendar para"), client()));
    vertical->addWidget(edData);
    vertical->addLayout(botoes);
    resize(320, 150);
    // Accepts whatever edData holds, without a test here; the dialog result alone tells confirming
    // from cancelling.
    connect(pbConfirma, &QPushButton::clicked, this, &QDialog::accept);
    connect(pbCancela, &QPushButton::clicked, this, &QDialog::reject);
}
