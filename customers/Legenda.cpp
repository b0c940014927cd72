#include "customers/Legenda.h"

#include <QCheckBox>

namespace kdv::customers {

QCheckBox* caixaLegenda(QWidget* pai, const QString& nome, const QString& texto,
                        const QColor& cor) {
    auto* caixa = new QCheckBox(texto, pai);
    caixa->setObjectName(nome);
    // The palette says the colour; the style sheet makes every style paint it.
    QPalette p = caixa->palette();
    p.setColor(QPalette::Window, cor);
    caixa->setPalette(p);
    caixa->setAutoFillBackground(true);
    if (cor.isValid())
        caixa->setStyleSheet(QStringLiteral("QCheckBox { background-color: %1; }").arg(cor.name()));
    return caixa;
}

}  // namespace kdv::customers
