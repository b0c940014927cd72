// The route-stretch controller's work layer: a viewport redraw of a 5,000-point route (a symbol per
// point and a segment between each two) against a plain QPainter loop drawing the same symbols and
// lines, with the same pens and brushes, on an image of the same size, in the same run; and the
// time of the rebuild that puts the route into the work table.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <cmath>
#include <cstdio>

#include "bench/TimeKeepingReporter.h"
#include "bench/maps/CapturaMapa.h"
#include "carto/core/CgfTable.h"
#include "carto/widgets/GraphicViewport.h"
#include "maps/vector/UControlMapa.h"

namespace {

using namespace kdv::carto;
using kdv::maps::vector::TControlMapa;

constexpr int kPontos = 5000;
constexpr int kLargura = 1280;
constexpr int kAltura = 800;

struct Rota {
    TGraphicViewport viewport;
    TCGFTable tabela;
    TControlMapa controle;
    kdv::bench::Captura figuras;

    Rota() {
        viewport.resize(kLargura, kAltura);
        viewport.show();
        tabela.setObjectName(QStringLiteral("cgfRodo"));
        tabela.setReadOnly(false);
        tabela.setRamFile(true);
        tabela.CreateTable();
        viewport.Layers().AddLayer(&tabela);
        controle.LayerTrab().Layer = &tabela;
        controle.ObjMapa = &viewport;
        controle.LayerTrab().PontoInfo.shape = 1;
        controle.LayerTrab().PontoInfo.Size = 8;
        controle.LayerTrab().PontoStyle.PenColor = clBlack;
        controle.LayerTrab().PontoStyle.PenWidth = 1;
        controle.LayerTrab().PontoStyle.PenMode = pmCopy;
        controle.LayerTrab().PontoStyle.BrushColor = 0x00FF00;
        controle.LayerTrab().LinhaStyle.Color = clRed;
        carrega();
        controle.RedesenhaRota(true);
        viewport.Redraw();
        bool cancelar = false;
        tabela.DrawObjects(viewport.Display().Actual(), figuras, cancelar, 0, nullptr, nullptr,
                           TRect{0, 0, kLargura, kAltura});
    }

    // A winding route over Sao Paulo state, one stretch per 500 points.
    void carrega() {
        controle.LimpaPontos();
        for (int i = 0; i < kPontos; ++i) {
            const double t = double(i) / kPontos;
            controle.AdicionaTipoID(0, i % 97 == 0, -52 + 8 * t, -23 + 2 * std::sin(t * 40), 'N',
                                    -1, 0, QString(), std::int16_t(-1), i / 500, 'N');
        }
    }
};

Rota& rota() {
    static Rota* r = new Rota;
    return *r;
}

void redesenho_viewport(benchmark::State& state) {
    Rota& r = rota();
    for (auto _ : state)
        r.viewport.Redraw();
    state.counters["figuras"] = double(r.figuras.shapes.size() + r.figuras.simbolos.size());
}

void redesenho_qpainter(benchmark::State& state) {
    Rota& r = rota();
    QImage imagem(kLargura, kAltura, QImage::Format_RGB32);
    for (auto _ : state) {
        imagem.fill(Qt::white);
        kdv::bench::desenha(imagem, r.figuras);
    }
}

void reconstrucao_rota(benchmark::State& state) {
    Rota& r = rota();
    for (auto _ : state)
        r.controle.RedesenhaRota(true);
    state.counters["pontos"] = double(r.controle.Pontos().size());
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::RegisterBenchmark("redesenho_viewport", redesenho_viewport)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("redesenho_qpainter", redesenho_qpainter)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("reconstrucao_rota", reconstrucao_rota)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    kdv::bench::TimeKeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.razao("viewport redraw / QPainter loop", "redesenho_viewport", "redesenho_qpainter",
                   3);
    std::printf("rebuild of the route: %.1f ms\n", reporter.times["reconstrucao_rota"]);
    return 0;
}
