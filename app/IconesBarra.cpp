/*
 * Draws an SVG as a tool-bar icon at two sizes and derives each disabled picture from the normal
 * one, so both states come from a single drawing.
 */
#include "app/IconesBarra.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace kdv::app {

namespace {

QImage desenha(QSvgRenderer& svg, const QSize& tamanho) {
    QImage imagem(tamanho, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; without this the parts the SVG leaves empty would show
    // them.
    imagem.fill(Qt::transparent);
    QPainter painter(&imagem);
    svg.render(&painter);
    return imagem;
}

}  // namespace

QImage ImagemDesabilitada(const QImage& imagem) {
    // Converted to plain ARGB because premultiplied colours are already scaled by alpha and would
    // give a wrong brightness.
    QImage cinza = imagem.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < cinza.height(); ++y) {
        auto* linha = reinterpret_cast<QRgb*>(cinza.scanLine(y));
        for (int x = 0; x < cinza.width(); ++x) {
            const QRgb p = linha[x];
            // Lightened grey of the pixel's brightness, so no colour suggests an active button.
            const int luz = 128 + qGray(p) / 2;
            // Black becomes 128 and white 128 + 127 = 255, so the sum never overflows a channel;
            // an opaque alpha of 255 becomes 127.
            linha[x] = qRgba(luz, luz, luz, qAlpha(p) / 2);
        }
    }
    return cinza;
}

QIcon IconeBarra(const QString& svg, const QSize& tamanho) {
    QSvgRenderer renderer(svg);
    QIcon icone;
    if (!renderer.isValid())
        return icone;
    for (const QSize& s : {tamanho, tamanho * 2}) {
        const QImage imagem = desenha(renderer, s);
        icone.addPixmap(QPixmap::fromImage(imagem), QIcon::Normal);
        icone.addPixmap(QPixmap::fromImage(ImagemDesabilitada(imagem)), QIcon::Disabled);
    }
    return icone;
}

}  // namespace kdv::app
