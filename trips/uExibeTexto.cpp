/*
 * Builds a small dialog around a text box that the caller fills through mmTexto, and connects its
 * two buttons: one copies the whole text, the other closes the window.
 */
#include "trips/uExibeTexto.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TfrmExibeTexto::TfrmExibeTexto(QWidget* owner) : Form(owner) {
    setObjectName(QStringLiteral("frmExibeTexto"));
    setWindowTitle(QStringLiteral("Exibe texto"));
    setPosition(Position::OwnerFormCenter);
    // Qt deletes the window on closing, so it must be created with new and not used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    mmTexto = new QPlainTextEdit(this);
    mmTexto->setObjectName(QStringLiteral("mmTexto"));
    mmTexto->setReadOnly(true);
    btnCopiar =
        kdv::forms::newButton(this, "btnCopiar", QStringLiteral("&Copiar"), "Copiar|Copia o texto");
    btnRetornar = kdv::forms::newButton(this, "btnRetornar", QStringLiteral("&Retornar"),
                                        "Retornar|Fecha a janela");
    setCancelButton(btnRetornar);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnCopiar);
    botoes->addWidget(btnRetornar);
    auto* vertical = new QVBoxLayout(this);
    vertical->addWidget(mmTexto, 1);
    vertical->addLayout(botoes);
    resize(560, 400);
    connect(btnCopiar, &QPushButton::clicked, this, &TfrmExibeTexto::btnCopiarClick);
    connect(btnRetornar, &QPushButton::clicked, this, &QDialog::accept);
}

void TfrmExibeTexto::btnCopiarClick() {
    // copy() takes only the selected text, so everything is selected first; the selection stays
    // visible afterwards.
    mmTexto->selectAll();
    mmTexto->copy();
}
