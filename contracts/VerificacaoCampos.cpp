/*
 * Gathers the failed checks of one save into a single message and colours the controls they point
 * at. The set of controls already failed decides the colour, so a later passing check cannot hide
 * an earlier failure.
 */
#include "contracts/VerificacaoCampos.h"

#include <QComboBox>
#include <QPalette>
#include <QWidget>

namespace kdv::contracts {

void pintaControle(QWidget* controle, const QColor& cor) {
    if (!controle)
        return;
    QPalette p = controle->palette();
    p.setColor(QPalette::Base, cor);
    // a drop-down list that takes no typing is drawn as a button
    if (qobject_cast<QComboBox*>(controle))
        p.setColor(QPalette::Button, cor);
    controle->setPalette(p);
}

void VerificacaoCampos::verifica(bool falhou, QWidget* controle, const QString& linha) {
    verifica(falhou, controle ? QList<QWidget*>{controle} : QList<QWidget*>{}, linha);
}

void VerificacaoCampos::verifica(bool falhou, const QList<QWidget*>& controles,
                                 const QString& linha) {
    // An empty list paints nothing, yet a failing line still reaches the message below. The insert
    // comes before the painting so the lookup sees this failure too.
    for (QWidget* controle : controles) {
        if (falhou)
            falhos_.insert(controle);
        pintaControle(controle, falhos_.contains(controle)
                                    ? kCorFalha
                                    : corAoPassar_.value(controle, kCorNormal));
    }
    if (falhou)
        mensagem_ += linha + QLatin1Char('\r');
}

QColor VerificacaoCampos::corDe(const QWidget* controle) {
    return controle->palette().color(QPalette::Base);
}

}  // namespace kdv::contracts
