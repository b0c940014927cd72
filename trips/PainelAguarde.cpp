/*
 * Builds a hidden, framed child panel that mostra() centres, raises and paints while a wait cursor
 * is pushed, and that esconde() hides again, popping that cursor.
 */
#include "trips/PainelAguarde.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace kdv::trips {

PainelAguarde::PainelAguarde(QWidget* janela) : QFrame(janela) {
    setObjectName(QStringLiteral("pnlAguarde"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setLineWidth(2);
    setAutoFillBackground(true);
    auto* texto = new QLabel(QStringLiteral("Aguarde ..."), this);
    texto->setAlignment(Qt::AlignCenter);
    QFont fonte = texto->font();
    fonte.setBold(true);
    fonte.setPointSize(fonte.pointSize() + 4);
    texto->setFont(fonte);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(texto);
    resize(240, 60);
    hide();
}

void PainelAguarde::centraNaTela() {
    QWidget* janela = parentWidget();
    const QScreen* tela = janela->screen();
    if (!tela)
        return;
    // On a 1920x1080 screen at 0, 0 the centre is (959, 539); less (120, 30 + 20) the 240x60 panel
    // starts at (839, 489).
    const QPoint meio = tela->geometry().center() - QPoint(width() / 2, height() / 2 + 20);
    QPoint local = janela->mapFromGlobal(meio);
    // a window smaller than the screen keeps the panel inside it
    local.setX(qBound(0, local.x(), qMax(0, janela->width() - width())));
    local.setY(qBound(0, local.y(), qMax(0, janela->height() - height())));
    move(local);
}

void PainelAguarde::mostra() {
    centraNaTela();
    raise();
    show();
    // Qt stacks override cursors, so one mostra() needs exactly one esconde().
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The caller's query blocks the event loop, so a queued paint would come too late.
    repaint();
}

void PainelAguarde::esconde() {
    hide();
    QApplication::restoreOverrideCursor();
}

}  // namespace kdv::trips
