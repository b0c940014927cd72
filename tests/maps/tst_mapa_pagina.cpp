// The web map against its real page in Qt WebEngine (offscreen): start-up, clicks, polygons,
// answers, zoom, and what the page may reach on the network.

#include <fcntl.h>
#include <unistd.h>
#include <QBuffer>
#include <QImage>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>
#include <cmath>
#include <cstdio>
#include <memory>

#include "core/lib/Parametros.h"
#include "maps/web/BrowserPageChannel.h"
#include "maps/web/UFrameGoogleMap.h"
#include "maps/web/UGoogleMap.h"
#include "platform/browser/BrowserView.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/WebEngineTestMain.h"

// The page answers through the browser engine, slow when the machine is busy: every wait of
// these tests allows 30 s instead of 5.
#undef QTRY_COMPARE
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT(expr, expected, 30000)
#undef QTRY_VERIFY
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, 30000)

using kdv::test::LoopbackHttpServer;

namespace {

// The shape of the satellite service's public tokens; made up.
const QString kToken = QStringLiteral(
    "pk.eyJ1IjoiZmFrZSIsImEiOiJrZHYifQfakefakefakefakefakefakefakefakefakefakefakefake0123456789."
    "AbCdEfGhIjKlMnOpQrStUv");
const int kCarga = 30000;  // the first page start brings the browser engine up

// Area of a spherical triangle (L'Huilier) on the sphere the page measures on, in m².
double areaTriangulo(const TVertice& a, const TVertice& b, const TVertice& c) {
    const double r = 6378137.0, d2r = M_PI / 180;
    const auto lado = [d2r](const TVertice& p, const TVertice& q) {
        const double f1 = p.latitude * d2r, f2 = q.latitude * d2r;
        const double dl = (q.longitude - p.longitude) * d2r;
        return std::acos(std::sin(f1) * std::sin(f2) + std::cos(f1) * std::cos(f2) * std::cos(dl));
    };
    const double x = lado(a, b), y = lado(b, c), z = lado(c, a), s = (x + y + z) / 2;
    const double t =
        std::tan(s / 2) * std::tan((s - x) / 2) * std::tan((s - y) / 2) * std::tan((s - z) / 2);
    return 4 * std::atan(std::sqrt(t)) * r * r;
}

QByteArray tilePng(QColor cor) {
    QImage tile(256, 256, QImage::Format_RGB32);
    tile.fill(cor);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    tile.save(&buffer, "PNG");
    return png;
}

// Everything the process and the browser's own processes write to the standard error.
struct StderrCapture {
    QTemporaryFile file;
    int saved = -1;

    void start() {
        file.open();
        std::fflush(stderr);
        saved = ::dup(2);
        ::dup2(file.handle(), 2);
    }
    QByteArray text() {
        std::fflush(stderr);
        QFile reader(file.fileName());
        reader.open(QIODevice::ReadOnly);
        return reader.readAll();
    }
    void stop() {
        if (saved < 0)
            return;
        const QByteArray all = text();
        std::fflush(stderr);
        ::dup2(saved, 2);
        ::close(saved);
        saved = -1;
        std::fwrite(all.constData(), 1, size_t(all.size()), stderr);
    }
};

}  // namespace

class TestMapaPagina : public QObject {
    Q_OBJECT

    StderrCapture stderr_;
    std::unique_ptr<kdv::test::ScriptedMessages> boxes_;
    std::unique_ptr<QWidget> host_;
    TGoogleMap* map_ = nullptr;
    kdv::browser::BrowserView* view_ = nullptr;
    QStringList status_, refused_, console_;
    int carregou_ = 0;

    // The control on a shown window, named so its page loads, with the given settings.
    [[nodiscard]] bool abre(const QList<QPair<QString, QString>>& settings = {}) {
        kdv::Parametros().clear();
        for (const auto& [key, value] : settings)
            kdv::Parametros().setValue(key, value);
        host_ = std::make_unique<QWidget>();
        host_->resize(640, 480);
        auto* layout = new QVBoxLayout(host_.get());
        layout->setContentsMargins(0, 0, 0, 0);
        map_ = new TGoogleMap(host_.get());
        layout->addWidget(map_);
        map_->OnCarregaMapa = [this](TGoogleMap* s) { carregou_ += s == map_; };
        auto& canal = map_->Canal();
        canal.onStatus = [this, anterior = canal.onStatus](const QString& texto) {
            status_ << texto;
            anterior(texto);
        };
        view_ = static_cast<kdv::maps::BrowserPageChannel&>(canal).view();
        connect(view_, &kdv::browser::BrowserView::requestRefused, this,
                [this](const QString& a) { refused_ << a; });
        connect(view_, &kdv::browser::BrowserView::consoleMessage, this,
                [this](const QString& t) { console_ << t; });
        host_->show();
        map_->setObjectName(QStringLiteral("GoogleMap1"));
        return QTest::qWaitFor([this] { return map_->PaginaCarregada; }, kCarga);
    }

    QStringList mensagens(const QString& evento) const {
        QStringList found;
        for (const QString& s : status_)
            if (s.startsWith(QStringLiteral("from=googlemapapi&event=") + evento + u'&'))
                found << s;
        return found;
    }

    // A left click at a point of the map, through the browser's own input.
    void clica(QPoint ponto) {
        QWidget* input = view_->inputWidget();
        QVERIFY(input);
        QTest::mouseClick(input, Qt::LeftButton, {}, ponto);
    }

    // The page's answer to an expression, through the synchronous call.
    QString pergunta(const QString& expressao) {
        return map_->ChamadaSincrona(QStringLiteral("ResultHost(%1);").arg(expressao));
    }

    const TVertice A{-23.5, -46.6}, B{-23.5, -46.5}, C{-23.4, -46.6};

private slots:
    void initTestCase() { stderr_.start(); }
    void init() {
        boxes_ = std::make_unique<kdv::test::ScriptedMessages>();
        status_.clear();
        refused_.clear();
        console_.clear();
        carregou_ = 0;
        RetornoScript() = QStringLiteral("livre");
    }
    void cleanup() {
        QVERIFY2(boxes_->unexpected().isEmpty(), qPrintable(boxes_->unexpected().join('\n')));
        host_.reset();
        boxes_.reset();
    }
    void cleanupTestCase() { stderr_.stop(); }

    void maploadArrives() {
        QVERIFY(abre());
        QCOMPARE(carregou_, 1);
        const qsizetype i = status_.indexOf(QStringLiteral("from=googlemapapi&event=mapload&"));
        QVERIFY(i >= 0);
        QTRY_COMPARE(status_.value(i + 1), QStringLiteral(">>><<<"));
        // The page opens on its overview of Brazil, and the control knows the zoom.
        QTRY_COMPARE(map_->Zoom(), 4);
        QVERIFY(!map_->AguardeVisivel());
    }

    void everyOperationRunsOnThePage() {
        QVERIFY(abre());
        map_->MoveParaPonto(-23.5, -46.6);
        map_->CentralizaPonto(QStringLiteral("-23,55"), QStringLiteral("-46,63"));
        map_->AdicionaCirculo(QStringLiteral("-23.55"), QStringLiteral("-46.63"), 400);
        map_->RemoveCirculo();
        map_->RemoveCirculo();
        map_->RemoveMarcador();
        map_->SetControleMapa(true);
        map_->SetControleMapa(false);
        map_->SetTipoMapa(mtSATELLITE_MAP);
        map_->SetTipoMapa(mtNORMAL_MAP);
        map_->EditaPoligono(true);
        map_->RemovePoligono();
        map_->AdicionaPoligono({A, B, C}, 0xFF0000, 3, 1, true, true);
        map_->EditaPoligono(true);
        map_->RemovePoligonoAtual();
        map_->RemovePoligono();  // nothing in edit: does nothing
        QCOMPARE(map_->PesquisaEnderecoLatLong(-23.5, -46.6), QString());
        QCOMPARE(map_->ChamadaSincrona(QStringLiteral("pesquisarEndereco('a','b','1','');")),
                 QStringLiteral("0;0"));
        // Scripts run in call order, each finished before the next call.
        map_->ExecutaScript(QStringLiteral("window.ordem = [];"));
        for (int i = 1; i <= 3; ++i)
            map_->ExecutaScript(QStringLiteral("ordem.push(%1);").arg(i));
        QCOMPARE(pergunta(QStringLiteral("ordem.join(';')")), QStringLiteral("1;2;3"));
        QVERIFY2(boxes_->shown().isEmpty(), qPrintable(boxes_->texts().join('\n')));
    }

    void clickSendsSixDecimals() {
        QVERIFY(abre());
        double x = 0, y = 0;
        map_->OnMapaClick = [&](TGoogleMap*, double lat, double lng, const QString&) {
            x = lat, y = lng;
        };
        clica(map_->rect().center());
        QTRY_COMPARE(mensagens(QStringLiteral("mapclick")).size(), 1);
        static const QRegularExpression seis(QStringLiteral(
            "^from=googlemapapi&event=mapclick&x=-?[0-9]+\\.[0-9]{6}&y=-?[0-9]+\\.[0-9]{6}&$"));
        QVERIFY2(seis.match(mensagens(QStringLiteral("mapclick")).first()).hasMatch(),
                 qPrintable(mensagens(QStringLiteral("mapclick")).first()));
        // The middle of the overview of Brazil.
        QVERIFY2(std::fabs(x - -15.7699298) < 0.5 && std::fabs(y - -40.4469157) < 0.5,
                 qPrintable(QStringLiteral("%1 %2").arg(x).arg(y)));
        QCOMPARE(map_->LatitudeClique, x);
        QCOMPARE(map_->LatitudeTexto, TGoogleMap::FormataLatitude(x));
    }

    void polygonSendsCentreAndHectares() {
        QVERIFY(abre());
        int fim = 0;
        map_->OnFimPoligono = [&](TGoogleMap*, bool, short, double, double, int) { ++fim; };
        map_->AdicionaPoligono({A, B, C}, 0xFF0000, 3, 1, true, false);
        QTRY_COMPARE(mensagens(QStringLiteral("endline")).size(), 1);
        static const QRegularExpression fimLinha(QStringLiteral(
            "^from=googlemapapi&event=endline&latcentro=-23\\.45000000&longcentro=-46\\.55000000"
            "&raio=([0-9]+)&$"));
        const auto m = fimLinha.match(mensagens(QStringLiteral("endline")).first());
        QVERIFY2(m.hasMatch(), qPrintable(mensagens(QStringLiteral("endline")).first()));
        const double hectares = areaTriangulo(A, B, C) / 10000;
        QVERIFY2(std::fabs(m.captured(1).toDouble() - hectares) < hectares / 1000,
                 qPrintable(QStringLiteral("%1 ha, expected %2").arg(m.captured(1)).arg(hectares)));
        QCOMPARE(fim, 1);
        QCOMPARE(map_->EstadoPoligono, short(9));
        QCOMPARE(map_->RaioPoligono, m.captured(1).toInt());
        // The register asks for the same hectares again.
        QCOMPARE(map_->ChamadaSincrona(QStringLiteral(" retornaRaioPoligono(); ")), m.captured(1));
    }

    // Hectares are rounded to the nearest whole: right-angled triangles of legs 0.00195 and
    // 0.0022 degrees at latitude -23.5 measure 2.17 and 2.75 ha.
    void hectaresRounded_data() {
        QTest::addColumn<double>("perna");
        QTest::addColumn<QString>("hectares");
        QTest::newRow("2.17 ha") << 0.00195 << "2";
        QTest::newRow("2.75 ha") << 0.0022 << "3";
    }
    void hectaresRounded() {
        QFETCH(double, perna);
        QFETCH(QString, hectares);
        QVERIFY(abre());
        const TVertice a{-23.5, -46.6}, b{-23.5, -46.6 + perna}, c{-23.5 + perna, -46.6};
        map_->OnFimPoligono = [](TGoogleMap*, bool, short, double, double, int) {};
        map_->AdicionaPoligono({a, b, c}, 0xFF0000, 3, 1, true, false);
        QTRY_COMPARE(mensagens(QStringLiteral("endline")).size(), 1);
        QVERIFY2(mensagens(QStringLiteral("endline"))
                     .first()
                     .endsWith(QStringLiteral("&raio=") + hectares + u'&'),
                 qPrintable(mensagens(QStringLiteral("endline")).first()));
        QCOMPARE(map_->RaioPoligono, hectares.toInt());
        QCOMPARE(map_->ChamadaSincrona(QStringLiteral(" retornaRaioPoligono(); ")), hectares);
    }

    // The program's polygon: blue line and fill, fill opacity 0.35, the stroke opacity and
    // weight it asks for; the map fitted to it only when asked.
    void polygonStyleAndFit_data() {
        QTest::addColumn<bool>("ajusta");
        QTest::addColumn<QString>("vista");  // zoom above 4; centre with 2 decimals
        QTest::newRow("fitted") << true << "true;-23.45;-46.55";
        QTest::newRow("not fitted") << false << "false;-15.77;-40.45";
    }
    void polygonStyleAndFit() {
        QFETCH(bool, ajusta);
        QFETCH(QString, vista);
        QVERIFY(abre());
        QTRY_COMPARE(map_->Zoom(), 4);
        map_->AdicionaPoligono({A, B, C}, 0xFF0000, 4, 0, false, ajusta);
        QCOMPARE(
            pergunta(QStringLiteral("[myPolygon.options.color, myPolygon.options.fillColor, "
                                    "myPolygon.options.fillOpacity, myPolygon.options.opacity, "
                                    "myPolygon.options.weight, map.hasLayer(myPolygon)]"
                                    ".join(';')")),
            QStringLiteral("#0000AA;#0000AA;0.35;0;4;true"));
        QTRY_COMPARE(pergunta(QStringLiteral("(map.getZoom() > 4) + ';' + "
                                             "map.getCenter().lat.toFixed(2) + ';' + "
                                             "map.getCenter().lng.toFixed(2)")),
                     vista);
    }

    // What the removals take off the map: the circle, the marker, the polygon; after them
    // nothing of that kind is left on it.
    void removalsLeaveNothingOnTheMap() {
        QVERIFY(abre());
        const QString conta = QStringLiteral(
            "(function () { var c = 0, m = 0, p = 0; map.eachLayer(function (l) { "
            "if (l instanceof L.Circle) c++; else if (l instanceof L.Marker) m++; "
            "else if (l instanceof L.Polygon) p++; }); return c + ';' + m + ';' + p; })()");
        map_->AdicionaCirculo(QStringLiteral("-23.5"), QStringLiteral("-46.6"), 400);
        map_->ExecutaScript(QStringLiteral("marker = L.marker([-23.5, -46.6]).addTo(map);"));
        map_->AdicionaPoligono({A, B, C}, 0xFF0000, 3, 1, true, false);
        QCOMPARE(pergunta(conta), QStringLiteral("1;1;1"));
        map_->RemoveCirculo();
        QCOMPARE(pergunta(conta), QStringLiteral("0;1;1"));
        map_->RemoveMarcador();
        QCOMPARE(pergunta(conta), QStringLiteral("0;0;1"));
        map_->RemovePoligonoAtual();
        QCOMPARE(pergunta(conta), QStringLiteral("0;0;0"));
        QCOMPARE(map_->EstadoPoligono, short(0));
        // A second removal finds nothing in edit; a new polygon is one again.
        map_->RemovePoligono();
        map_->AdicionaPoligono({A, B, C}, 0xFF0000, 3, 1, true, false);
        QCOMPARE(pergunta(conta), QStringLiteral("0;0;1"));
        QVERIFY2(boxes_->shown().isEmpty(), qPrintable(boxes_->texts().join('\n')));
    }

    // Editing: the program's polygon is edited in place; without a polygon the drawing tool
    // starts.
    void editingOrDrawing() {
        QVERIFY(abre());
        map_->ExecutaScript(QStringLiteral(
            "window.desenhos = 0; map.on('draw:drawstart', function () { desenhos++; });"));
        map_->AdicionaPoligono({A, B, C}, 0xFF0000, 3, 1, true, false);
        QCOMPARE(pergunta(QStringLiteral("myPolygon.editing.enabled()")), QStringLiteral("false"));
        map_->EditaPoligono(true);
        QCOMPARE(pergunta(QStringLiteral("myPolygon.editing.enabled() + ';' + desenhos")),
                 QStringLiteral("true;0"));
        map_->RemovePoligono();  // in state 2 only this removal reaches the page
        map_->EditaPoligono(true);
        QCOMPARE(pergunta(QStringLiteral("desenhos + ';' + map.hasLayer(drawnItems)")),
                 QStringLiteral("1;true"));
        QCOMPARE(map_->EstadoPoligono, short(2));
        QVERIFY2(boxes_->shown().isEmpty(), qPrintable(boxes_->texts().join('\n')));
    }

    void polygonAnswers() {
        QVERIFY(abre());
        // No polygon: the page's function fails, the call ends empty and the slot is free.
        QCOMPARE(map_->RetornaPoligono(), QString());
        QCOMPARE(RetornoScript(), QStringLiteral("livre"));
        map_->AdicionaPoligono({A, B, C}, 0xFF0000, 3, 1, true, false);
        QCOMPARE(map_->RetornaPoligono(),
                 QStringLiteral("-46.6 -23.5,-46.5 -23.5,-46.6 -23.4,-46.6 -23.5,|"
                                "-46.6 -23.5,-46.6 -23.4,-46.5 -23.5,-46.6 -23.5,"));
        map_->RemovePoligonoAtual();
        const TVertice D{-23.6, -46.7}, E{-23.6, -46.5}, F{-23.4, -46.6};
        map_->AdicionaPoligono({D, E, F}, 0xFF0000, 3, 1, true, false);
        QCOMPARE(map_->ChamadaSincrona(QStringLiteral(" retornaCentroPoligono(); ")),
                 QStringLiteral("-23,50000000|-46,60000000"));
        // Without a polygon the page sends no answer: the call ends at its time-out.
        map_->RemovePoligonoAtual();
        map_->TempoRespostaMs = 1000;
        QCOMPARE(map_->ChamadaSincrona(QStringLiteral(" retornaCentroPoligono(); ")), QString());
        QCOMPARE(RetornoScript(), QStringLiteral("livre"));
    }

    void zoomBelowFourSnapsBack() {
        QVERIFY(abre());
        map_->CentralizaPonto(QStringLiteral("-23.5"), QStringLiteral("-46.6"));
        QTRY_COMPARE(map_->Zoom(), 14);
        map_->SetZoom(2);
        QTRY_COMPARE(map_->Zoom(), 4);
        QTRY_COMPARE(
            pergunta(QStringLiteral("map.getZoom() + ';' + map.getCenter().lat.toFixed(7) + ';' + "
                                    "map.getCenter().lng.toFixed(7)")),
            QStringLiteral("4;-15.7699298;-40.4469157"));
        // The control followed the page, so the same zoom asked again reaches the map.
        map_->SetZoom(2);
        QTRY_VERIFY(
            mensagens(QStringLiteral("zoomchanged")).filter(QStringLiteral("zoom=2&")).size() == 2);
    }

    // The page's two drawing styles, as setStyle hands them to the map; any other kind gets no
    // style and says so in the status text.
    void drawingStyles_data() {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("estilo");  // line, stroke, fill, fill opacity, opacity, weight
        QTest::newRow("polygon") << "polygon"
                                 << "#FF0000;true;#FF0000;0.35;1;3";
        QTest::newRow("circle") << "circle"
                                << "green;true;green;0.3;0.8;2";
        QTest::newRow("rectangle") << "rectangle"
                                   << ";;;;;";
    }
    void drawingStyles() {
        QFETCH(QString, tipo);
        QFETCH(QString, estilo);
        QVERIFY(abre());
        const QString aviso = QStringLiteral("Forma não identificada");
        QCOMPARE(pergunta(QStringLiteral("(function (s) { return [s.color, s.stroke, s.fillColor, "
                                         "s.fillOpacity, s.opacity, s.weight].join(';'); })"
                                         "(setStyle('%1'))")
                              .arg(tipo)),
                 estilo);
        QCOMPARE(status_.contains(aviso), estilo == QLatin1String(";;;;;"));
    }

    // The circle's own fitting: asked, the map shows the circle; not asked, the view stays.
    void circleFittedOnlyWhenAsked_data() {
        QTest::addColumn<QString>("ajusta");
        QTest::addColumn<QString>("vista");  // zoom above 4; centre with 2 decimals
        QTest::newRow("fitted") << "true"
                                << "true;-23.50;-46.60";
        QTest::newRow("not fitted") << "false"
                                    << "false;-15.77;-40.45";
    }
    void circleFittedOnlyWhenAsked() {
        QFETCH(QString, ajusta);
        QFETCH(QString, vista);
        QVERIFY(abre());
        QTRY_COMPARE(map_->Zoom(), 4);
        map_->ExecutaScript(
            QStringLiteral(" addCirculoMapa(-23.5,-46.6,250,'verde',%1); ").arg(ajusta));
        QTest::qWait(1000);  // a fitting zoom animates before the map reports it
        QTRY_COMPARE(pergunta(QStringLiteral("(map.getZoom() > 4) + ';' + "
                                             "map.getCenter().lat.toFixed(2) + ';' + "
                                             "map.getCenter().lng.toFixed(2)")),
                     vista);
    }

    // The circle of each named colour: its line and fill colours, fill opacity 0.35, stroke
    // opacity 0.8, stroke weight 1.5, the radius in metres.
    void circleColoursWhole_data() {
        QTest::addColumn<QString>("cor");
        QTest::addColumn<QString>("estilo");  // line, fill, fill opacity, opacity, weight, radius
        QTest::newRow("amarelo") << "amarelo"
                                 << "#FFDD00;#FFFF88;0.35;0.8;1.5;250";
        QTest::newRow("azul") << "azul"
                              << "#0000AA;#0000AA;0.35;0.8;1.5;250";
        QTest::newRow("laranja") << "laranja"
                                 << "#FF6622;#FF8800;0.35;0.8;1.5;250";
        QTest::newRow("verde") << "verde"
                               << "#006600;#009900;0.35;0.8;1.5;250";
        QTest::newRow("vermelho") << "vermelho"
                                  << "#FF0000;#FF0000;0.35;0.8;1.5;250";
    }
    void circleColoursWhole() {
        QFETCH(QString, cor);
        QFETCH(QString, estilo);
        QVERIFY(abre());
        map_->ExecutaScript(
            QStringLiteral(" addCirculoMapa(-23.5,-46.6,250,'%1',false); ").arg(cor));
        QCOMPARE(pergunta(QStringLiteral("[circulo.options.color, circulo.options.fillColor, "
                                         "circulo.options.fillOpacity, circulo.options.opacity, "
                                         "circulo.options.weight, circulo.getRadius()].join(';')")),
                 estilo);
    }

    // The snap back to Brazil's overview takes the zooms below 4 only: 3 snaps, 4 keeps the
    // point that was centred.
    void zoomSnapLimit_data() {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<QString>("vista");
        QTest::newRow("3") << 3 << QStringLiteral("4;-15.7699298;-40.4469157");
        QTest::newRow("4") << 4 << QStringLiteral("4;-23.5000000;-46.6000000");
    }
    void zoomSnapLimit() {
        QFETCH(int, zoom);
        QFETCH(QString, vista);
        QVERIFY(abre());
        map_->CentralizaPonto(QStringLiteral("-23.5"), QStringLiteral("-46.6"));
        QTRY_COMPARE(map_->Zoom(), 14);
        map_->SetZoom(zoom);
        QTRY_COMPARE(map_->Zoom(), 4);
        QTRY_COMPARE(
            pergunta(QStringLiteral("map.getZoom() + ';' + map.getCenter().lat.toFixed(7) + ';' + "
                                    "map.getCenter().lng.toFixed(7)")),
            vista);
    }

    // A pan that reaches the page while a zoom animates still ends on its point: the end of
    // the animation does not take the map back to where the zoom started.
    void panDuringZoomAnimationHolds() {
        QVERIFY(abre());
        map_->CentralizaPonto(QStringLiteral("-23.5"), QStringLiteral("-46.6"));
        QTRY_COMPARE(map_->Zoom(), 14);
        map_->ExecutaScript(
            QStringLiteral("map.setZoom(15); map.panTo(L.latLng(-23.52, -46.62));"));
        // The page reports the zoom once the animation's end has set the view; the pan comes
        // after it.
        QTRY_COMPARE(map_->Zoom(), 15);
        QTRY_COMPARE(
            pergunta(QStringLiteral("map.getZoom() + ';' + map.getCenter().lat.toFixed(2) + "
                                    "';' + map.getCenter().lng.toFixed(2)")),
            QStringLiteral("15;-23.52;-46.62"));
    }

    void removalsAddNoClickHandler() {
        QVERIFY(abre());
        for (int i = 0; i < 3; ++i) {
            map_->AdicionaPoligono({A, B, C}, 0xFF0000, 3, 1, true, false);
            map_->RemovePoligonoAtual();
        }
        clica(QPoint(40, map_->height() - 40));
        QTRY_COMPARE(mensagens(QStringLiteral("mapclick")).size(), 1);
        QTest::qWait(500);
        QCOMPARE(mensagens(QStringLiteral("mapclick")).size(), 1);
    }

    void noTileSettingsNoRequestLeaves() {
        QVERIFY(abre());
        QVERIFY(view_->policy().hosts.isEmpty());
        map_->CentralizaPonto(QStringLiteral("-23.5"), QStringLiteral("-46.6"));
        map_->SetTipoMapa(mtSATELLITE_MAP);
        QTRY_COMPARE(map_->Zoom(), 14);
        QTest::qWait(300);
        // With no host allowed, any request for the network would have been refused here.
        QCOMPARE(refused_, QStringList());
    }

    void tilesComeFromTheConfiguredServers() {
        LoopbackHttpServer servidor;
        const QByteArray ruas = tilePng(QColor(240, 230, 200)), satelite = tilePng(Qt::darkGreen);
        servidor.setHandler([&](const LoopbackHttpServer::Request& r) {
            LoopbackHttpServer::Response resposta;
            resposta.contentType = "image/png";
            if (r.target.startsWith("/ruas/"))
                resposta.body = ruas;
            else if (r.target.startsWith("/satelite/"))
                resposta.body = satelite;
            else
                resposta.status = 404;
            return resposta;
        });
        const QString porta = QString::number(servidor.port());
        QVERIFY(abre({{QStringLiteral("MapaRuasUrl"),
                       QStringLiteral("http://{s}.localhost:%1/ruas/{z}/{x}/{y}.png").arg(porta)},
                      {QStringLiteral("MapaRuasSubdominios"), QStringLiteral("ab")},
                      {QStringLiteral("MapaSateliteUrl"),
                       QStringLiteral("http://127.0.0.1:%1/satelite/{z}/{x}/{y}@2x").arg(porta)},
                      {QStringLiteral("MapaSateliteToken"), kToken}}));
        QTRY_VERIFY(!servidor.requestsTo("/ruas/").isEmpty());
        QTRY_VERIFY(!servidor.requestsTo("/satelite/").isEmpty());
        for (const auto& r : servidor.requestsTo("/ruas/"))
            QVERIFY2(r.host == "a.localhost:" + porta.toLatin1() ||
                         r.host == "b.localhost:" + porta.toLatin1(),
                     r.host.constData());
        for (const auto& r : servidor.requestsTo("/satelite/")) {
            QCOMPARE(r.host, "127.0.0.1:" + porta.toLatin1());
            QVERIFY2(r.target.endsWith("@2x?access_token=" + kToken.toLatin1()),
                     r.target.constData());
            QVERIFY(r.cookie.isEmpty());
        }
        QCOMPARE(refused_, QStringList());
        // The street layer starts on top; each map kind brings its layer to the front.
        const QString topo = QStringLiteral(
            "(function () { var a = mapLink.getContainer(), b = digitalglobe.getContainer(); "
            "var za = +(a.style.zIndex || 0), zb = +(b.style.zIndex || 0); "
            "if (za !== zb) return za > zb ? 'ruas' : 'satelite'; "
            "return b.compareDocumentPosition(a) & Node.DOCUMENT_POSITION_FOLLOWING ? 'ruas' "
            ": 'satelite'; })()");
        QCOMPARE(pergunta(topo), QStringLiteral("ruas"));
        map_->SetTipoMapa(mtSATELLITE_MAP);
        QCOMPARE(pergunta(topo), QStringLiteral("satelite"));
        map_->SetTipoMapa(mtNORMAL_MAP);
        QCOMPARE(pergunta(topo), QStringLiteral("ruas"));

        // Another host (the same server under another name) is refused, token and all.
        map_->ExecutaScript(
            QStringLiteral("new Image().src = 'http://localhost:%1/outro.png?access_token=' + "
                           "ConfiguracaoMapa.satelite.token;")
                .arg(porta));
        const QString recusado =
            QStringLiteral("http://localhost:%1/outro.png?access_token=***").arg(porta);
        QTRY_COMPARE(refused_, QStringList{recusado});
        QTest::qWait(300);
        QVERIFY(servidor.requestsTo("/outro").isEmpty());

        // The token in the page's own texts never reaches a message.
        boxes_->answer(kdv::ui::MsgButton::Ok);
        map_->ExecutaScript(QStringLiteral("alert('token ' + ConfiguracaoMapa.satelite.token);"));
        QCOMPARE(boxes_->texts(), QStringList{QStringLiteral("token ***")});
        map_->ExecutaScript(
            QStringLiteral("console.log('token ' + ConfiguracaoMapa.satelite.token);"));
        QTRY_VERIFY(console_.contains(QStringLiteral("token ***")));
        try {
            map_->ExecutaScript(
                QStringLiteral("throw new Error('token ' + ConfiguracaoMapa.satelite.token);"));
            QFAIL("the script raised nothing");
        } catch (const kdv::maps::ErroScript& e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Error: token ***"));
        }
        for (const QString& texto : console_ + refused_ + boxes_->texts())
            QVERIFY(!texto.contains(kToken));
    }

    // The map frame on the real page: the strip opens with the page, and a click on the map
    // leaves the frame's red 400 m circle on the page.
    void frameOnThePage() {
        kdv::Parametros().clear();
        auto frame = std::make_unique<TframeGoogleMap>();
        frame->resize(900, 640);
        frame->show();
        QVERIFY(!frame->pnlParametros->isEnabled());
        QVERIFY(QTest::qWaitFor([&] { return frame->MapaCarregado; }, kCarga));
        QVERIFY(frame->pnlParametros->isEnabled());
        auto* view = static_cast<kdv::maps::BrowserPageChannel&>(frame->GoogleMap1->Canal()).view();
        QWidget* input = view->inputWidget();
        QVERIFY(input);
        QTRY_COMPARE(frame->GoogleMap1->Zoom(), 4);
        QTest::mouseClick(input, Qt::LeftButton, {}, input->rect().center());
        QTRY_COMPARE(frame->PontoMarcado, 1);
        QCOMPARE(frame->RaioCirculo, 400);
        QVERIFY(frame->lbLat->text().endsWith(QStringLiteral("(S)")));
        QString circulo;
        QTRY_VERIFY((circulo = frame->GoogleMap1->ChamadaSincrona(QStringLiteral(
                         "ResultHost(circulo && map.hasLayer(circulo) ? circulo.getRadius() + ';' "
                         "+ circulo.options.color : 'nenhum');"))) != QString());
        QCOMPARE(circulo.section(u';', 0, 0), QStringLiteral("400"));
        // Typed coordinates: the page ends centred on them, the circle around them.
        QTest::keyClicks(frame->edLat, QStringLiteral("233000"));
        QTest::keyClicks(frame->edLong, QStringLiteral("0463730"));
        QTest::mouseClick(frame->btnBuscaLocal, Qt::LeftButton);
        QTRY_COMPARE(frame->GoogleMap1->ChamadaSincrona(QStringLiteral(
                         "ResultHost(map.getCenter().lat.toFixed(3) + ';' + "
                         "map.getCenter().lng.toFixed(3) + ';' + circulo.getLatLng().lat);")),
                     QStringLiteral("-23.500;-46.625;-23.5"));
        QVERIFY2(boxes_->shown().isEmpty(), qPrintable(boxes_->texts().join('\n')));
    }

    // Last: everything written to the standard error by this program and the browser's
    // processes while the tests above ran.
    void tokenInNoLog() {
        const QByteArray log = stderr_.text();
        QVERIFY(!log.contains(kToken.toLatin1()));
        QVERIFY(!log.contains(QUrl::toPercentEncoding(kToken)));
    }
};

KDV_WEBENGINE_TEST_MAIN(TestMapaPagina)
#include "tst_mapa_pagina.moc"
