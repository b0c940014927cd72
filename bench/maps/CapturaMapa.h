#pragma once
// What a map table hands its canvas, in device pixels with pen and brush: the lines and filled
// shapes as the map benchmarks keep them, and the point symbols' rectangles and ellipses beside
// them; and the plain QPainter loop that draws them all again.

#include "bench/carto/BenchDraw.h"

namespace kdv::bench {

class Captura : public carto::bench::CaptureCanvas {
public:
    struct Simbolo {
        bool elipse;
        QRect caixa;
        QPen caneta;
        QBrush pincel;
    };
    std::vector<Simbolo> simbolos;

    void rectangle(const carto::TRect& r) override { poe(false, r); }
    void ellipse(const carto::TRect& r) override { poe(true, r); }

private:
    void poe(bool elipse, const carto::TRect& r) {
        simbolos.push_back({elipse, QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1)),
                            carto::toQPen(Pen), carto::toQBrush(Brush)});
    }
};

inline void desenha(QImage& imagem, const Captura& figuras) {
    carto::bench::drawShapes(imagem, figuras.shapes);
    QPainter p(&imagem);
    for (const auto& s : figuras.simbolos) {
        p.setPen(s.caneta);
        p.setBrush(s.pincel);
        if (s.elipse)
            p.drawEllipse(s.caixa);
        else
            p.drawRect(s.caixa);
    }
}

}  // namespace kdv::bench
