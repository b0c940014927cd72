/*
 * Builds a small modal dialog in two stages: the constructor creates the labels, the button and
 * the layouts, and FormCreate then fills in the version from the session parameters. FormCreate
 * has to run after the constructor, since it writes to a label created there.
 */
#include "app/USobre.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "core/lib/Parametros.h"

TfrmSobre::TfrmSobre(QWidget* owner) : TfrmBase(owner) {
    setObjectName(QStringLiteral("frmSobre"));
    setWindowTitle(QStringLiteral("Sobre o KDV"));
    setModal(true);
    sbar->hide();

    // The widgets take client() as parent, which deletes them with it; no pointer needs freeing
    // here.
    auto* logo = new QLabel(client());
    logo->setObjectName(QStringLiteral("imgLogo"));
    logo->setPixmap(QPixmap(QStringLiteral(":/app/logo.png")));

    auto* titulo = new QLabel(QStringLiteral("KDV - Sistema de Gerenciamento de Risco"), client());
    titulo->setObjectName(QStringLiteral("lbTitulo"));
    QFont fonte = titulo->font();
    fonte.setBold(true);
    fonte.setPointSize(fonte.pointSize() + 2);
    titulo->setFont(fonte);
    auto* modulo = new QLabel(QStringLiteral("Posto Avançado de Serviço"), client());
    modulo->setObjectName(QStringLiteral("lbModulo"));
    auto* rotuloVersao = new QLabel(QStringLiteral("Versão:"), client());
    lbVersao = new QLabel(client());
    lbVersao->setObjectName(QStringLiteral("lbVersao"));
    auto* contato = new QLabel(
        QStringLiteral("Em caso de dúvidas, procure o suporte de sistemas da sua empresa."),
        client());
    contato->setObjectName(QStringLiteral("lbContato"));
    auto* pbOk = new QPushButton(QStringLiteral("&OK"), client());
    pbOk->setObjectName(QStringLiteral("pbOk"));
    // Enter presses this button, and its click ends the dialog through accept(). The same button
    // is registered as the cancel button, as there is nothing here to discard.
    pbOk->setDefault(true);
    connect(pbOk, &QPushButton::clicked, this, &QDialog::accept);
    setCancelButton(pbOk);

    // The inner layouts start without a parent and gain one when added to an outer layout; only
    // the outermost is installed on client().
    auto* versao = new QHBoxLayout;
    versao->addWidget(rotuloVersao);
    versao->addWidget(lbVersao, 1);
    auto* textos = new QVBoxLayout;
    textos->addWidget(titulo);
    textos->addWidget(modulo);
    textos->addLayout(versao);
    textos->addSpacing(8);
    textos->addWidget(contato);
    auto* topo = new QHBoxLayout;
    topo->addWidget(logo, 0, Qt::AlignTop);
    topo->addSpacing(12);
    // The stretch of 1 gives spare width to the texts, while the logo keeps its size at the top.
    topo->addLayout(textos, 1);
    auto* layout = new QVBoxLayout(client());
    layout->addLayout(topo);
    layout->addWidget(pbOk, 0, Qt::AlignRight);
}

void TfrmSobre::FormCreate() {
    TfrmBase::FormCreate();
    // The whole version: the classic label kept only what followed its eighth character.
    lbVersao->setText(kdv::Parametros().value(QStringLiteral("nrVersao")));
}
