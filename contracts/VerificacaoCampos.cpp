#include "contracts/VerificacaoCampos.h"

#include <QPalette>
#include <QWidget>

namespace kdv::contracts {

void pintaControle(QWidget* controle, const QColor& cor) {
    if (!controle)
        return;
    QPalette p = controle->palette();
    p.setColor(QPalette::Base, cor);
    controle->setPalette(p);
}

void VerificacaoCampos::verifica(bool falhou, QWidget* controle, const QString& linha) {
    pintaControle(controle, falhou ? kCorFalha : kCorNormal);
    if (falhou)
        mensagem_ += linha + QLatin1Char('\r');
}

QColor VerificacaoCampos::corDe(const QWidget* controle) {
    return controle->palette().color(QPalette::Base);
}

}  // namespace kdv::contracts
