/*
 * Builds widgets at fixed pixel positions, without a layout: captions sit at y 34 and their edits
 * at y 50. The given area is the parent of each widget and deletes them with itself, so callers
 * hold plain pointers that end with the area.
 */
#include "tech/forms/ControlesJanela.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace kdv::tech {

namespace {

// With no layout to size it, the label must be fitted to its text by adjustSize.
QLabel* rotulo(QWidget* pai, const QString& texto, int x, int y) {
    auto* l = new QLabel(texto, pai);
    l->move(x, y);
    l->adjustSize();
    return l;
}

QLineEdit* campoLeitura(QWidget* pai, const char* nome, int x, int largura) {
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setReadOnly(true);
    e->setGeometry(x, 50, largura, 23);
    return e;
}

}  // namespace

QLabel* CriaCabecalho(QWidget* area, const QString& texto) {
    auto* cabecalho = new QLabel(texto, area);
    cabecalho->setObjectName(QStringLiteral("Label3"));
    QFont fonte(QStringLiteral("Arial"));
    fonte.setBold(true);
    // The size follows the font the label has in its area: 10 points become 14.
    fonte.setPointSizeF(cabecalho->font().pointSizeF() * 1.4);
    cabecalho->setFont(fonte);
    QPalette cores = cabecalho->palette();
    cores.setColor(QPalette::WindowText, Qt::red);
    cabecalho->setPalette(cores);
    return cabecalho;
}

ControlesVeiculo CriaControlesVeiculo(QWidget* area, const QString& cabecalho,
                                      const QString& tituloLista, int x) {
    ControlesVeiculo c;
    c.cabecalho = CriaCabecalho(area, cabecalho);

    rotulo(area, QStringLiteral("Veículo"), 8, 34);
    c.dfPlaca = campoLeitura(area, "dfPlaca", 8, 80);
    rotulo(area, QStringLiteral("Rastreador"), 96, 34);
    c.dfEndRast = campoLeitura(area, "dfEndRast", 96, 110);
    if (!tituloLista.isEmpty())
        rotulo(area, tituloLista, x, 34);
    return c;
}

void CamposSoLeitura(const ControlesVeiculo& controles) {
    for (QLineEdit* e : {controles.dfPlaca, controles.dfEndRast}) {
        // NoFocus stops focus by mouse click as well as by Tab. The base colour is taken from each
        // edit's own window colour, so it follows the palette in use.
        e->setFocusPolicy(Qt::NoFocus);
        QPalette cores = e->palette();
        cores.setColor(QPalette::Base, cores.color(QPalette::Window));
        e->setPalette(cores);
    }
}

QPlainTextEdit* CriaMemoLembrete(QWidget* area) {
    auto* memo = new QPlainTextEdit(area);
    memo->setObjectName(QStringLiteral("mmLembrete"));
    memo->setReadOnly(true);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->hide();
    return memo;
}

}  // namespace kdv::tech
