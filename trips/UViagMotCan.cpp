/*
 * Shows the reason of a cancelled authorization in a memo with a single Ok button. DsMotivo has to
 * be set before MostraMotivo, which copies it into the memo; text typed there does not go back to
 * DsMotivo.
 */
#include "trips/UViagMotCan.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/forms/RegisterCommon.h"

namespace {
constexpr int kTamanhoMotivo = 249;
}

TfrmViagMotCan::TfrmViagMotCan(QWidget* owner) : TfrmBase(owner) {
    setObjectName(QStringLiteral("frmViagMotCan"));
    setWindowTitle(QStringLiteral("Motivo do cancelamento da Autorização de Embarque"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setPosition(Position::OwnerFormCenter);
    dfMotCan = new QPlainTextEdit(client());
    dfMotCan->setObjectName(QStringLiteral("dfMotCan"));
    // the memo holds at most 249 characters
    connect(dfMotCan, &QPlainTextEdit::textChanged, this, [this] {
        // setPlainText emits textChanged again, so this runs a second time; the text then has 249
        // characters, the test fails and the recursion ends. A longer DsMotivo is cut here too.
        const QString texto = dfMotCan->toPlainText();
        if (texto.size() > kTamanhoMotivo)
            dfMotCan->setPlainText(texto.left(kTamanhoMotivo));
    });
    pbOk = kdv::forms::newButton(client(), "pbOk", QStringLiteral("Ok"), "Ok|Fecha a janela");
    setCancelButton(pbOk);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(pbOk);
    auto* vertical = new QVBoxLayout(client());
    vertical->addWidget(new QLabel(QStringLiteral("Motivo do Cancelamento"), client()));
    vertical->addWidget(dfMotCan, 1);
    vertical->addLayout(botoes);
    resize(420, 220);
    kdv::forms::connectGuarded(pbOk, this, [this] { accept(); });
}

void TfrmViagMotCan::MostraMotivo() {
    dfMotCan->setPlainText(DsMotivo);
}
