// The vector-map point window: a full redraw of a generated map of 20,000 roads styled from their
// attribute table (lanes and pavement, zoomed in) and 5,000 city points, all in view, against a
// plain QPainter loop drawing the same lines and points with the same pens and brushes, on an
// image of the viewport's size, in the same run.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "bench/TimeKeepingReporter.h"
#include "bench/maps/CapturaMapa.h"
#include "carto/core/CgfTable.h"
#include "carto/core/MapSetGenerator.h"
#include "carto/widgets/GraphicViewport.h"
#include "core/lib/Parametros.h"
#include "db/EmbeddedSchema.h"
#include "db/procedures/EmbeddedProcedures.h"
#include "maps/vector/DbfTable.h"
#include "maps/vector/UControlMapa.h"
#include "maps/vector/UMapaPonto.h"
#include "platform/base/MessageService.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionData.h"
#include "platform/forms/Forms.h"

namespace {

using namespace kdv::carto;
using kdv::maps::vector::DbfField;
using kdv::maps::vector::TfrmMapaPonto;

constexpr int kRodovias = 20000;
constexpr int kCidades = 5000;
// The whole map: 0.5 by 0.3 degrees, narrower than the width up to which roads are styled.
const TFloatRect kVista{-47.3, -22.8, -46.8, -23.1};

// The modal show of the window leaves it shown and returns at once.
class MostraSemEsperar : public kdv::ui::ModalRunner {
public:
    int run(QDialog& dialog) override {
        dialog.show();
        return 0;
    }
};

void escreveTabela(const MapSetOptions& o, const QString& arquivo) {
    MapSetGenerator::write(o, arquivo);
}

// The database file has to exist before a connection string names it, and the rows go in through
// the connection that string sets. A failure to create the file ends the process through qFatal,
// so nothing is measured on a half-made setup.
void preparaBanco(const QString& pasta) {
    QString erro;
    const QString arquivo = QDir(pasta).filePath(QStringLiteral("bench.db"));
    if (!kdv::db::createEmbeddedDatabase(arquivo, kdv::db::DatabaseKind::Business, &erro))
        qFatal("database: %s", qPrintable(erro));
    kdv::db::registerEmbeddedProcedures();
    const QString conexao =
        kdv::db::ConnectionData::embedded(pasta, QStringLiteral("bench.db")).toString();
    // Both names lead to the same file, so rows inserted through "db" are also there for code that
    // asks for "AdoDbGeral".
    for (const char* nome : {"db", "AdoDbGeral"})
        kdv::db::Connection::named(QLatin1String(nome)).setConnectionString(conexao);
    kdv::db::Connection& c = kdv::db::Connection::named(QStringLiteral("db"));
    c.execute(QStringLiteral("INSERT INTO pais (cdPais, dsNomePais) VALUES (1, 'BRASIL')"));
    c.execute(QStringLiteral(
        "INSERT INTO estado (cdUF, cdPais, dsNomeUF, dsSiglaUF) VALUES (35, 1, 'SP', 'SP')"));
    // One transaction spans the 5,000 inserts, so the setup pays for a single commit.
    c.beginTransaction();
    // Longitude rises evenly from the left edge, while latitude jumps by 37 steps of 0.3/5000
    // degrees and wraps. As 37 and 5000 share no factor, no two cities get the same latitude. City
    // i = 1 lies 0.00222 degrees above the bottom and i = 136 wraps to 5032 % 5000 = 32, or
    // 0.00192. The wrap keeps the points inside kVista.
    for (int i = 0; i < kCidades; ++i)
        c.execute(QStringLiteral("INSERT INTO CIDADE (cdCid, CDUF, DSNOMECID, vlLat, vlLong) "
                                 "VALUES (:c, 35, :n, :lat, :lon)"),
                  {{QStringLiteral("c"), i + 1},
                   {QStringLiteral("n"), QStringLiteral("CIDADE %1").arg(i + 1)},
                   {QStringLiteral("lat"), kVista.Bottom + 0.3 * ((i * 37) % kCidades) / kCidades},
                   {QStringLiteral("lon"), kVista.Left + 0.5 * double(i) / kCidades}});
    c.commit();
}

// The map folder: the roads in view with their attributes, the other tables out of it.
void preparaMapas(const QString& pasta) {
    QDir().mkpath(pasta);
    const auto em = [&](const char* nome) { return QDir(pasta).filePath(QLatin1String(nome)); };
    MapSetOptions rodovias;
    rodovias.Seed = 44;
    rodovias.Extents = kVista;
    rodovias.Roads = kRodovias;
    rodovias.MaxRoadVertices = 8;
    rodovias.RoadStep = 0.01;
    rodovias.Columns = 16;
    rodovias.Rows = 16;
    escreveTabela(rodovias, em("RODOVIAS_.CGF"));
    // The two remainders mix the styles: id 1 is SIMPLES and PAVIMENTADA, 3 is DUPLA and
    // PAVIMENTADA, 4 is SIMPLES and TERRA, 12 is DUPLA and TERRA. The values in a row must keep
    // the order of the fields declared below.
    QList<QVariantList> linhas;
    for (int id = 1; id <= kRodovias; ++id)
        linhas << QVariantList{id, QStringLiteral("SP-%1").arg(id),
                               id % 3 ? QStringLiteral("SIMPLES") : QStringLiteral("DUPLA"),
                               id % 4 ? QStringLiteral("PAVIMENTADA") : QStringLiteral("TERRA")};
    kdv::maps::vector::WriteDbfTable(em("RODOVIAS_.DBF"),
                                     {{QStringLiteral("C_OBJ"), 'N', 10},
                                      {QStringLiteral("RODOVIA1"), 'C', 20},
                                      {QStringLiteral("PISTA"), 'C', 10},
                                      {QStringLiteral("PAVIMENTO"), 'C', 20}},
                                     linhas);
    // This box, from -60 to -59 and -30 to -31, has no overlap with kVista. One options object
    // serves three tables, so its counts are switched from a region to a road before the last one
    // is written.
    MapSetOptions fora;
    fora.Extents = {-60, -30, -59, -31};
    fora.Regions = 1;
    escreveTabela(fora, em("AMERICADOSUL_.CGF"));
    escreveTabela(fora, em("ESTADOS_.CGF"));
    fora.Regions = 0;
    fora.Roads = 1;
    escreveTabela(fora, em("RODOVIASAS_.CGF"));
    kdv::maps::vector::WriteDbfTable(
        em("AMERICADOSUL_.DBF"),
        {{QStringLiteral("C_OBJ"), 'N', 10}, {QStringLiteral("PAIS"), 'C', 30}},
        {{1, QStringLiteral("Paraguai")}});
    kdv::maps::vector::WriteDbfTable(
        em("RODOVIASAS_.DBF"),
        {{QStringLiteral("C_OBJ"), 'N', 10}, {QStringLiteral("RODOVIA"), 'C', 30}},
        {{1, QStringLiteral("RUTA 1")}});
}

// State shared by the two benchmarks: the window under test and the figures captured from it. The
// constructor's order matters: database and map files first, then the parameters and the modal
// runner, then the window that depends on them.
struct Mapa {
    QTemporaryDir pasta;
    MostraSemEsperar runner;
    TfrmMapaPonto* janela = nullptr;
    kdv::bench::Captura figuras;

    Mapa() {
        preparaBanco(pasta.path());
        preparaMapas(pasta.filePath(QStringLiteral("Mapas")));
        kdv::Parametros().setValue(QStringLiteral("LocalMapa"),
                                   pasta.filePath(QStringLiteral("Mapas")));
        kdv::Parametros().setValue(QStringLiteral("CODUSR"), QStringLiteral("1"));
        // The runner is installed before MostrarMapa, since a modal show that waited for the
        // dialog to close would hang the run. It is passed by address, which is why it is a member
        // and not a local.
        kdv::ui::ModalRunner::install(&runner);
        janela = kdv::forms::Forms::create<TfrmMapaPonto>(nullptr);
        if (!janela)
            qFatal("the window was not made");
        // The size is settled before the capture because it sets both the clip rectangle below and
        // the size of the image in the QPainter benchmark.
        janela->resize(1280, 860);
        janela->MostrarMapa();
        janela->gv->Display().SetRequested(kVista);
        janela->gv->Redraw();
        QCoreApplication::processEvents();  // the road names
        // What the styled roads and the city points hand their canvas, in the same view.
        const QSize tamanho = janela->gv->size();
        // Roads come before cities, and desenha keeps that order by drawing the lines before the
        // symbols. The label table cgflbRodovias is not captured, so the plain loop draws no road
        // names.
        bool cancela = false;
        for (TCGFTable* t : {janela->cgfRodovias, janela->cgfCid})
            t->DrawObjects(janela->gv->Display().Actual(), figuras, cancela, 0, nullptr, nullptr,
                           TRect{0, 0, tamanho.width(), tamanho.height()});
    }
};

// Built on the first call, which comes before the timed loop of whichever benchmark runs first. It
// is never deleted: a static object would be destroyed after main has returned, when the
// QApplication the window needs is already gone.
Mapa& mapa() {
    static Mapa* m = new Mapa;
    return *m;
}

void redesenho_janela(benchmark::State& state) {
    Mapa& m = mapa();
    for (auto _ : state)
        m.janela->gv->Redraw();
    // The counters are filled after the loop, so counting adds nothing to the measured time.
    state.counters["figuras"] = double(m.figuras.shapes.size() + m.figuras.simbolos.size());
    state.counters["cidades"] = double(m.janela->cmCid->ContaPontos() + 1);
    state.counters["nomes"] = double(m.janela->cgflbRodovias->GetObjectCount());
}

void redesenho_qpainter(benchmark::State& state) {
    Mapa& m = mapa();
    QImage imagem(m.janela->gv->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        // The fill is part of the timed work and gives each pass the same blank image to start
        // from.
        imagem.fill(Qt::white);
        kdv::bench::desenha(imagem, m.figuras);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Qt reads this variable while QApplication is constructed, so it must be set first. The
    // offscreen platform needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::RegisterBenchmark("redesenho_janela", redesenho_janela)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("redesenho_qpainter", redesenho_qpainter)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    kdv::bench::TimeKeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The names must match those registered above. It runs after the benchmarks because the
    // reporter has no times before that.
    reporter.razao("window redraw / QPainter loop", "redesenho_janela", "redesenho_qpainter", 3);
    return 0;
}
