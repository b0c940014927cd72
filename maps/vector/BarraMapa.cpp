/*
 * Makes the toolbar buttons and the layer tables of the map windows. CriaBarraMapa builds its
 * buttons through BotaoBarra and returns bare pointers; placing them in a layout and connecting
 * them is left to the caller. TabelaMemoria starts from TabelaMapa and turns the result into a
 * writable memory table.
 */
#include "maps/vector/BarraMapa.h"

#include <QToolButton>

#include "carto/core/CgfTable.h"

namespace kdv::maps::vector {

QToolButton* BotaoBarra(QWidget* pai, const char* nome, const QString& texto, const QString& dica) {
    // Qt deletes the button together with pai, so the caller need not free it.
    auto* b = new QToolButton(pai);
    b->setObjectName(QLatin1String(nome));
    b->setText(texto);
    b->setToolTip(dica);
    b->setStatusTip(dica);
    b->setAutoRaise(true);
    return b;
}

BarraMapa CriaBarraMapa(QWidget* pai) {
    BarraMapa b;
    b.btGeral =
        BotaoBarra(pai, "btGeral", QStringLiteral("Geral"), QStringLiteral("Geral do Mapa"));
    b.btZoomMais =
        BotaoBarra(pai, "btZoomMais", QStringLiteral("Zoom +"), QStringLiteral("Mais Zoom"));
    b.btZoomMenos =
        BotaoBarra(pai, "btZoomMenos", QStringLiteral("Zoom -"), QStringLiteral("Menos Zoom"));
    b.btMover =
        BotaoBarra(pai, "btMover", QStringLiteral("Mover"), QStringLiteral("Movimenta o Mapa"));
    b.btInfo = BotaoBarra(pai, "btInfo", QStringLiteral("Info"), QStringLiteral("Informações"));
    b.btRegua = BotaoBarra(pai, "btRegua", QStringLiteral("Régua"),
                           QStringLiteral("Calcula distancias entre pontos"));
    b.btLimpaLabels = BotaoBarra(pai, "btLimpaLabels", QStringLiteral("Limpa"),
                                 QStringLiteral("Limpa label's de informação"));
    return b;
}

std::unique_ptr<carto::TCGFTable> TabelaMapa(QObject* dono, const char* nome) {
    auto t = std::make_unique<carto::TCGFTable>(dono);
    t->setObjectName(QLatin1String(nome));
    return t;
}

carto::TCGFTable* TabelaMemoria(QObject* dono, const char* nome) {
    auto t = TabelaMapa(dono, nome);
    t->setReadOnly(false);
    t->setRamFile(true);
    t->CreateTable();
    // Up to here the unique_ptr frees the table if a step throws; after release() nothing in this
    // function owns it, so with a null dono the caller must delete it.
    return t.release();
}

}  // namespace kdv::maps::vector
