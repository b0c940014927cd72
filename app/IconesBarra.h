#pragma once
// The tool bar's pictures: our own SVGs drawn at the buttons' picture size, each with a greyed
// version that a disabled action shows.

#include <QIcon>
#include <QImage>
#include <QSize>
#include <QString>

namespace kdv::app {

// The picture of an SVG resource at the given size (and at twice that size for dense screens).
QIcon IconeBarra(const QString& svg, const QSize& tamanho);

// The disabled form of a picture: grey, lighter and half transparent.
QImage ImagemDesabilitada(const QImage& imagem);

}  // namespace kdv::app
