// The web map's side of the page protocol, against a page stand-in that records the scripts
// it is given and speaks status texts back.

#include <QLocale>
#include <QRandomGenerator>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "core/lib/Parametros.h"
#include "maps/web/ConfiguracaoMapaWeb.h"
#include "maps/web/UGoogleMap.h"
#include "tests/maps/FakePage.h"
#include "tests/support/ScriptedDialogs.h"

using kdv::maps::ErroScript;
using kdv::maps::PageChannel;
using kdv::test::FakePage;

namespace {

// Messages fed to the control are built on this sender prefix. Its closing "&" is part of it:
// foreignTextsRaiseNothing shows that a text whose sender key is not ended by "&" is ignored like
// one from another sender.
const QString kDe = QStringLiteral("from=googlemapapi&");

// Arguments of the last click plus a running count. The handlers rebuild the whole record and
// carry vezes + 1 over, so a second event replaces the values but still shows in the count.
struct Clique {
    double x = 0, y = 0;
    QString url;
    int vezes = 0;
};

}  // namespace

// Drives one control in both directions. Calls on the control are checked through the scripts the
// page recorded, and page messages are fed to TrataStatus and checked through handlers, fields and
// message boxes. The settings, the answer slot RetornoScript(), the route lists and the default
// locale outlive a control, so init, cleanup or the test itself must put them back.
class TestMapaProtocolo : public QObject {
    Q_OBJECT

    std::unique_ptr<kdv::test::ScriptedMessages> boxes_;
    // Parent of the control under test. The control in turn takes over the page, so resetting this
    // one pointer ends all three, and map_ and page_ are plain observers that must not be used
    // after cleanup has reset it.
    std::unique_ptr<QWidget> host_;
    TGoogleMap* map_ = nullptr;
    FakePage* page_ = nullptr;

    // A control whose page has loaded, with no script sent yet.
    void carregada() {
        // Scripts are dropped until this message arrives, so a test that expects scripts has to
        // call carregada first.
        map_->TrataStatus(kDe + QStringLiteral("event=mapload&"));
        // Removes whatever the load itself may have sent, so that a test can compare the complete
        // script list and not just its tail.
        page_->scripts.clear();
    }
    void status(const QString& resto) { map_->TrataStatus(kDe + resto); }

private slots:
    void init() {
        // Comes before the control is built, so that a box opened at any point of the control's
        // life is recorded.
        boxes_ = std::make_unique<kdv::test::ScriptedMessages>();
        // The settings are shared by the whole process. Without this, a tile address stored by one
        // test would give the next one hosts it does not expect.
        kdv::Parametros().clear();
        host_ = std::make_unique<QWidget>();
        auto page = std::make_unique<FakePage>();
        // The plain pointer has to be taken before the move on the next line, which leaves the
        // local unique_ptr null.
        page_ = page.get();
        map_ = new TGoogleMap(host_.get(), std::move(page));
        // Caps the wait of a synchronous call at two seconds. A test whose answer does not come
        // then fails soon instead of sitting through the 30 seconds that apply without a setting.
        map_->TempoRespostaMs = 2000;
        // "livre" marks the answer slot as free. The slot is shared by all controls, so an answer
        // left behind by a failed test would otherwise be taken by the first synchronous call of
        // the next one.
        RetornoScript() = QStringLiteral("livre");
    }
    void cleanup() {
        // A box that no test had planned fails the test here, even when its own checks passed, and
        // the texts of those boxes become the failure message. It must run before boxes_ is reset.
        QVERIFY2(boxes_->unexpected().isEmpty(), qPrintable(boxes_->unexpected().join('\n')));
        // The control goes before the scripted boxes, so a box opened during its destruction would
        // still meet them.
        host_.reset();
        boxes_.reset();
        // pointReadsWithTheWorkstationSeparator switches the process to the Brazilian locale.
        // Without this line the decimal comma would leak into later tests.
        QLocale::setDefault(QLocale::c());
    }

    // Setting the object name is what makes the control load its page, so the settings have to be
    // stored before that call. The expected host list follows from the two addresses: "{s}" is
    // expanded once per subdomain, and an address without a port gets 443, the default of https.
    void naming_loadsThePageWithTheTileSettings() {
        kdv::Parametros().setValue(QStringLiteral("MapaRuasUrl"),
                                   QStringLiteral("https://{s}.ruas.example:8443/{z}/{x}/{y}.png"));
        // Each letter is a subdomain of its own: "ab" yields a.ruas.example and b.ruas.example,
        // both with the port 8443 of the address.
        kdv::Parametros().setValue(QStringLiteral("MapaRuasSubdominios"), QStringLiteral("ab"));
        kdv::Parametros().setValue(QStringLiteral("MapaSateliteUrl"),
                                   QStringLiteral("https://sat.example/v1/{z}/{x}/{y}@2x"));
        // The token holds a closing script tag on purpose. Written raw into the page it would end
        // the script element early and spill the rest into the HTML.
        kdv::Parametros().setValue(QStringLiteral("MapaSateliteToken"),
                                   QStringLiteral("pk.</script>x"));
        map_->setObjectName(QStringLiteral("GoogleMap1"));
        QCOMPARE(page_->loaded.size(), 1);
        const PageChannel::Page& p = page_->loaded.first();
        QCOMPARE(p.baseUrl, QUrl(QStringLiteral("qrc:/web/")));
        QVERIFY(p.html.contains(QStringLiteral("function addPoligono(")));
        QVERIFY(p.html.contains(QStringLiteral("\"subdominios\":\"ab\"")));
        // The token travels JSON-encoded and cannot close the page's script element.
        QVERIFY(p.html.contains(QStringLiteral("\"token\":\"pk.\\u003c/script>x\"")));
        QVERIFY(!p.html.contains(QStringLiteral("pk.</script>")));
        // The list of secrets holds the token as configured, not the escaped form that is written
        // into the HTML.
        QCOMPARE(p.secrets, QStringList{QStringLiteral("pk.</script>x")});
        QStringList hosts;
        // Each host is flattened to one text, so that a single comparison covers scheme, name,
        // port, number of entries and order.
        for (const auto& h : p.hosts)
            hosts << QStringLiteral("%1://%2:%3").arg(h.scheme, h.host).arg(h.port);
        QCOMPARE(hosts, (QStringList{QStringLiteral("https://a.ruas.example:8443"),
                                     QStringLiteral("https://b.ruas.example:8443"),
                                     QStringLiteral("https://sat.example:443")}));
        // Handing the HTML to the page does not count as loaded. The flag waits for the page's own
        // mapload message, which has not been sent here.
        QVERIFY(!map_->PaginaCarregada);
    }

    // With the settings cleared by init the page is still loaded once, but with an empty host list
    // and no secrets.
    void naming_withoutTileSettings_allowsNoHost() {
        map_->setObjectName(QStringLiteral("GoogleMap1"));
        QCOMPARE(page_->loaded.size(), 1);
        QVERIFY(page_->loaded.first().hosts.isEmpty());
        QVERIFY(page_->loaded.first().secrets.isEmpty());
    }

    // Each row pairs an action with the exact scripts it must send. The comparison is literal,
    // blanks included, so a harmless change of spacing in a script also needs a change here.
    void scripts_data() {
        // QFETCH has to name exactly this column type, since QtTest checks the type when it reads
        // the value. The alias A below is the same type and only shortens the rows.
        QTest::addColumn<std::function<void(TGoogleMap&)>>("acao");
        QTest::addColumn<QStringList>("esperado");
        using A = std::function<void(TGoogleMap&)>;
        // Two scripts are expected here, the pan itself and then a second one made of a single
        // blank.
        QTest::newRow("MoveParaPonto")
            << A([](TGoogleMap& m) { m.MoveParaPonto(-23.5, -46.625); })
            << QStringList{" map.panTo( L.latLng(-23.5, -46.625)); ", " "};
        // This method accepts decimal commas and turns them into points: "-23,55" is sent as
        // -23.55. AdicionaCirculo does not, as textCoordinatesAreWrittenAsGiven shows.
        QTest::newRow("CentralizaPonto decimal commas")
            << A([](TGoogleMap& m) { m.CentralizaPonto("-23,55", "-46,6"); })
            << QStringList{" CentralizaPontoMapa(-23.55,-46.6); "};
        // Only the centre and the radius come from the caller. The colour name and the final true
        // are fixed parts of the script.
        QTest::newRow("AdicionaCirculo")
            << A([](TGoogleMap& m) { m.AdicionaCirculo("-23.55", "-46.6", 400); })
            << QStringList{" addCirculoMapa(-23.55,-46.6,400,'vermelho',true); "};
        QTest::newRow("AdicionaPoligono one point")
            << A([](TGoogleMap& m) {
                   // The colour has its red in the lowest byte, so 0xFF0000 is blue and is written
                   // as #0000ff. The two literals expected below have no comma between them and
                   // form one single script.
                   m.AdicionaPoligono({{-23.5, -46.6}}, 0xFF0000, 3, 1, true, false);
               })
            << QStringList{
                   "points = [ L.latLng(-23.5,-46.6)]; "
                   "addPoligono(\"#0000ff\", 3, 1, true, false); "};
        // Every point starts with its own blank and the separator adds another, which is why two
        // blanks follow each comma in the expected text.
        QTest::newRow("AdicionaPoligono three points")
            << A([](TGoogleMap& m) {
                   m.AdicionaPoligono({{-23.5, -46.6}, {-23.4, -46.5}, {-23.6, -46.4}}, 0x0000FF, 2,
                                      50, false, true);
               })
            << QStringList{
                   "points = [ L.latLng(-23.5,-46.6),  L.latLng(-23.4,-46.5),  "
                   "L.latLng(-23.6,-46.4)]; addPoligono(\"#ff0000\", 2, 50, false, true); "};
        QTest::newRow("EditaPoligono") << A([](TGoogleMap& m) { m.EditaPoligono(true); })
                                       << QStringList{"editarPoligono(true); "};
        QTest::newRow("RemovePoligono")
            << A([](TGoogleMap& m) { m.RemovePoligono(); }) << QStringList{" removerPoligono();"};
        QTest::newRow("RemoveCirculo")
            << A([](TGoogleMap& m) { m.RemoveCirculo(); }) << QStringList{"removerCirculoMapa();"};
        QTest::newRow("RemoveMarcador")
            << A([](TGoogleMap& m) { m.RemoveMarcador(); }) << QStringList{"removerMarkerMapa();"};
        QTest::newRow("Zoom 19") << A([](TGoogleMap& m) { m.SetZoom(19); })
                                 << QStringList{"map.setZoom(19);"};
        // The highest zoom accepted is 19. A value beyond it is ignored without an exception or a
        // script, and so is a negative one.
        QTest::newRow("Zoom 20 ignored")
            << A([](TGoogleMap& m) { m.SetZoom(20); }) << QStringList{};
        QTest::newRow("Zoom -1 ignored")
            << A([](TGoogleMap& m) { m.SetZoom(-1); }) << QStringList{};
        // A new control already stands at zoom 0, so setting 0 changes nothing and sends nothing.
        QTest::newRow("Zoom unchanged") << A([](TGoogleMap& m) { m.SetZoom(0); }) << QStringList{};
        // Three calls give two scripts: the first adds the control, the second repeats the stored
        // value and is skipped, the third removes it.
        QTest::newRow("ControleMapa on, off")
            << A([](TGoogleMap& m) {
                   m.SetControleMapa(true);
                   m.SetControleMapa(true);
                   m.SetControleMapa(false);
               })
            << QStringList{"map.addControl(map.zoomControl); ",
                           "map.removeControl(map.zoomControl); "};
        QTest::newRow("ControleMapa unchanged")
            << A([](TGoogleMap& m) { m.SetControleMapa(false); }) << QStringList{};
        // Five calls give two scripts. The repeated satellite type is skipped, hybrid and terrain
        // send nothing, and the return to normal brings the map layer to the front again.
        QTest::newRow("TipoMapa") << A([](TGoogleMap& m) {
            m.SetTipoMapa(mtSATELLITE_MAP);
            m.SetTipoMapa(mtSATELLITE_MAP);
            m.SetTipoMapa(mtHYBRID_MAP);
            m.SetTipoMapa(mtTERRAIN_MAP);
            m.SetTipoMapa(mtNORMAL_MAP);
        }) << QStringList{"digitalglobe.bringToFront();", "mapLink.bringToFront();"};
        // The normal type is the starting value, so setting it on a fresh control is no change.
        QTest::newRow("TipoMapa unchanged")
            << A([](TGoogleMap& m) { m.SetTipoMapa(mtNORMAL_MAP); }) << QStringList{};
    }
    void scripts() {
        QFETCH(std::function<void(TGoogleMap&)>, acao);
        QFETCH(QStringList, esperado);
        // The page must have loaded before the action runs. Otherwise the scripts would be dropped
        // and only the rows that expect none would pass.
        carregada();
        acao(*map_);
        QCOMPARE(page_->scripts, esperado);
    }

    // A refused zoom leaves the stored one alone: after 7, both 20 and -1 still read back as 7.
    // The hybrid type and TipoControle are stored without a script, so the zoom script is the only
    // one in the list.
    void properties_keepValuesRefused() {
        carregada();
        map_->SetZoom(7);
        map_->SetZoom(20);
        map_->SetZoom(-1);
        QCOMPARE(map_->Zoom(), 7);
        map_->SetTipoMapa(mtHYBRID_MAP);
        QCOMPARE(map_->TipoMapa(), mtHYBRID_MAP);
        map_->SetTipoControle(true);
        QCOMPARE(map_->TipoControle(), true);
        QVERIFY(page_->scripts == QStringList{"map.setZoom(7);"});
    }

    // Walks EstadoPoligono through its values: 0 with no polygon, 2 while one is being drawn, 9
    // once it is finished or added by the program, 5 after the page reports an edited point.
    // RemovePoligonoAtual acts in states 9 and 5 and brings the state back to 0; in states 2 and 0
    // it does nothing.
    void polygonState() {
        carregada();
        map_->EditaPoligono(true);
        QCOMPARE(map_->EstadoPoligono, short(2));
        map_->RemovePoligonoAtual();  // being drawn: nothing sent
        QCOMPARE(map_->EstadoPoligono, short(2));
        map_->EditaPoligono(false);
        QCOMPARE(map_->EstadoPoligono, short(9));
        map_->RemovePoligonoAtual();
        QCOMPARE(map_->EstadoPoligono, short(0));
        map_->AdicionaPoligono({{1, 2}}, 0, 1, 1, true, true);
        QCOMPARE(map_->EstadoPoligono, short(9));
        // The handler does nothing but has to be there. Without one the editpoint message is
        // skipped and the state would stay 9.
        map_->OnAlteraPoligono = [](TGoogleMap*, bool, short, double, double, int) {};
        status(QStringLiteral("event=editpoint&latcentro=1&longcentro=2&raio=3&"));
        QCOMPARE(map_->EstadoPoligono, short(5));
        // Drops the scripts of the earlier steps, so that the next comparison sees only what this
        // removal sends.
        page_->scripts.clear();
        map_->RemovePoligonoAtual();
        QCOMPARE(map_->EstadoPoligono, short(0));
        QCOMPARE(page_->scripts, QStringList{" removerPoligono(); "});
        map_->RemovePoligonoAtual();  // none left
        // Still the one script of the first removal, so the second call sent nothing.
        QCOMPARE(page_->scripts.size(), 1);
    }

    // Scripts sent before the page has loaded are lost, not queued. After mapload the list holds
    // only the removal requested afterwards, and neither the zoom 5 nor the drawing mode is sent
    // later.
    void scriptsDroppedBeforeMapload() {
        int carregou = 0;
        // Counts a load only when the sender passed to the handler is this very control.
        map_->OnCarregaMapa = [&](TGoogleMap* s) { carregou += s == map_; };
        // Raises the wait panel by hand, so that the check after mapload proves that the message
        // takes it down.
        map_->MostraAguarde(true);
        map_->RemoveCirculo();
        map_->SetZoom(5);
        map_->EditaPoligono(true);
        QVERIFY(page_->scripts.isEmpty());
        // A synchronous call before the load also sends nothing and returns an empty text.
        QCOMPARE(map_->RetornaPoligono(), QString());
        QVERIFY(page_->scripts.isEmpty());
        status(QStringLiteral("event=mapload&"));
        QVERIFY(map_->PaginaCarregada);
        QCOMPARE(carregou, 1);
        QVERIFY(!map_->AguardeVisivel());
        map_->RemoveCirculo();
        QCOMPARE(page_->scripts, QStringList{"removerCirculoMapa();"});
    }

    // A plain command lets the page's failure reach its caller as ErroScript. The synchronous
    // calls behave differently and end with an empty text, as failingSynchronousCallEndsEmpty
    // shows.
    void failedScriptRaisesToTheCaller() {
        carregada();
        page_->failing = true;
        QVERIFY_THROWS_EXCEPTION(ErroScript, map_->RemoveCirculo());
    }

    // Texts that do not carry the complete sender key. Two of them contain a well-formed mapload
    // event, so it is the sender and not the event that decides whether a text is handled.
    void foreignTextsRaiseNothing_data() {
        QTest::addColumn<QString>("texto");
        QTest::newRow("separator") << ">>><<<";
        QTest::newRow("empty") << "";
        QTest::newRow("other sender") << "from=outro&event=mapload&";
        QTest::newRow("no sender") << "event=mapload&";
        QTest::newRow("unended sender") << "event=mapload&from=googlemapapi";
        QTest::newRow("page's own text") << "Forma não identificada";
    }
    void foreignTextsRaiseNothing() {
        QFETCH(QString, texto);
        int eventos = 0;
        map_->OnCarregaMapa = [&](TGoogleMap*) { ++eventos; };
        map_->TrataStatus(texto);
        QCOMPARE(eventos, 0);
        QVERIFY(!map_->PaginaCarregada);
        QVERIFY(boxes_->shown().isEmpty());
    }

    void clicks() {
        carregada();
        // One record per kind of click, so an event delivered to the wrong handler shows in the
        // counts.
        Clique c, d, r;
        map_->OnMapaClick = [&](TGoogleMap*, double x, double y, const QString& u) {
            c = {x, y, u, c.vezes + 1};
        };
        map_->OnMapaDuploClick = [&](TGoogleMap*, double x, double y, const QString& u) {
            d = {x, y, u, d.vezes + 1};
        };
        map_->OnMapaBotaoDireito = [&](TGoogleMap*, double x, double y, const QString& u) {
            r = {x, y, u, r.vezes + 1};
        };
        // The comma in the last value is deliberate: a value runs up to the next "&", and other
        // punctuation belongs to it.
        status(QStringLiteral("event=mapclick&x=-23.500000&y=-46.625000&tourlvalue=a,b&"));
        QCOMPARE(c.vezes, 1);
        QCOMPARE(c.x, -23.5);
        QCOMPARE(c.y, -46.625);
        QCOMPARE(c.url, QStringLiteral("a,b"));
        QCOMPARE(map_->LatitudeClique, -23.5);
        QCOMPARE(map_->LongitudeClique, -46.625);
        // Worked out from the values above: 23.5 is 23 degrees and 30 minutes, south because it is
        // negative. For 46.625 the fraction 0.625 gives 37.5 minutes, thus 37 minutes and 30
        // seconds, west. Longitudes are padded to three digits.
        QCOMPARE(map_->LatitudeTexto, QStringLiteral("23:30:00(S)"));
        QCOMPARE(map_->LongitudeTexto, QStringLiteral("046:37:30(O)"));
        QCOMPARE(map_->LatitudeGuardada, -23.5);
        QCOMPARE(map_->LongitudeGuardada, -46.625);

        // Latitude 0: the event still comes; the texts stay empty.
        status(QStringLiteral("event=mapclick&x=0.000000&y=-46.625000&"));
        QCOMPARE(c.vezes, 2);
        QCOMPARE(c.x, 0.0);
        QCOMPARE(map_->LatitudeTexto, QString());
        QCOMPARE(map_->LongitudeTexto, QString());
        QCOMPARE(map_->LatitudeGuardada, 0.0);

        status(QStringLiteral("event=mapdblclick&x=10.5&y=20.25&"));
        QCOMPARE(d.vezes, 1);
        QCOMPARE(d.y, 20.25);
        // A double click does not also count as a click: the single click count is still 2.
        QCOMPARE(c.vezes, 2);
        QCOMPARE(map_->LatitudeTexto, QStringLiteral("10:30:00(N)"));
        QCOMPARE(map_->LongitudeTexto, QStringLiteral("020:15:00(L)"));

        // The right click names its coordinates lat and lng, where the other two clicks use x and
        // y.
        status(QStringLiteral("event=rightclick&lat=-1.5&lng=2.5&tourlvalue=x&"));
        QCOMPARE(r.vezes, 1);
        QCOMPARE(r.x, -1.5);
        QCOMPARE(r.y, 2.5);
        QCOMPARE(map_->LatitudeClique, -1.5);

        // Every message clears the texts first.
        status(QStringLiteral("event=mapload&"));
        QCOMPARE(map_->LatitudeTexto, QString());
        // The clicked coordinate outlives the message. Only the texts derived from it are cleared,
        // so code that needs the last position can still read it after an unrelated event.
        QCOMPARE(map_->LatitudeClique, -1.5);
    }

    // What a message does without a handler differs by event. A click still stores its coordinate
    // and endline still sets the polygon state, while the other events sent here leave the checked
    // fields untouched.
    void unassignedEventsAreSkipped() {
        carregada();
        status(QStringLiteral("event=mapclick&x=1&y=2&"));
        QCOMPARE(map_->LatitudeClique, 1.0);
        // Without a handler the values of these rows are not even read.
        status(QStringLiteral("event=mousemove&x=abc&y=2&"));
        // The unreadable "abc" works as a probe: reading it as a number would open an error box,
        // so the absence of boxes below proves that it was skipped.
        status(QStringLiteral("event=markerclick&lat=abc&lng=1&cdCli=5&"));
        status(QStringLiteral("event=markerdragend&lat=abc&"));
        status(QStringLiteral("event=markerrightclick&lat=abc&"));
        status(QStringLiteral("event=editpoint&latcentro=abc&"));
        QVERIFY(boxes_->shown().isEmpty());
        QCOMPARE(map_->cdCli, QString());
        QCOMPARE(map_->EstadoPoligono, short(0));
        status(QStringLiteral("event=endline&latcentro=abc&"));
        // endline moves the state to 9 even without a handler, but reads neither the centre nor
        // the radius, which stays 0.
        QCOMPARE(map_->EstadoPoligono, short(9));
        QCOMPARE(map_->RaioPoligono, 0);
    }

    void pointReadsWithTheWorkstationSeparator() {
        // This locale writes decimals with a comma, while the page writes them with a point.
        // Reading 12.5 must not depend on the locale of the workstation.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        carregada();
        double x = 0;
        map_->OnMapaClick = [&](TGoogleMap*, double lat, double, const QString&) { x = lat; };
        status(QStringLiteral("event=mapclick&x=12.5&y=1&"));
        QCOMPARE(x, 12.5);
        QCOMPARE(TGoogleMap::LeNumeroStatus(QStringLiteral("-46.625")), -46.625);
    }

    void unreadableNumberShowsErrorAndDropsTheRest() {
        carregada();
        int vezes = 0;
        map_->OnMapaClick = [&](TGoogleMap*, double, double, const QString&) { ++vezes; };
        // The answer is scripted in advance, because the box opens while the message is still
        // being handled.
        boxes_->answer(kdv::ui::MsgButton::Ok);
        status(QStringLiteral("event=mapclick&x=abc&y=1&"));
        QCOMPARE(vezes, 0);
        QCOMPARE(boxes_->shown().size(), 1);
        QVERIFY2(boxes_->shown().first().text.startsWith(QStringLiteral("Erro ")),
                 qPrintable(boxes_->shown().first().text));
        QVERIFY(boxes_->shown().first().text.contains(QStringLiteral("abc")));
        // The failed conversion stops the message before the coordinate is stored and before the
        // handler runs.
        QCOMPARE(map_->LatitudeClique, 0.0);
        // An error raised by a handler ends the same way.
        map_->OnMapaClick = [](TGoogleMap*, double, double, const QString&) {
            // The exception must not leave TrataStatus. It is caught there and shown as a box with
            // "Erro " in front of its text.
            throw std::runtime_error("falhou");
        };
        boxes_->answer(kdv::ui::MsgButton::Ok, QStringLiteral("Erro falhou"));
        status(QStringLiteral("event=mapclick&x=1&y=1&"));
        QCOMPARE(boxes_->shown().size(), 2);
    }

    void mapType() {
        carregada();
        QList<TTipoMapa> avisos;
        map_->OnMudaTipoMapa = [&](TGoogleMap*, TTipoMapa t) { avisos << t; };
        status(QStringLiteral("event=maptypechanged&type=Satélite&"));
        status(QStringLiteral("event=maptypechanged&type=Híbrido&"));
        // Terrain has no type of its own on the way in: it is reported as mtHYBRID_MAP, so four
        // messages give the hybrid type twice.
        status(QStringLiteral("event=maptypechanged&type=Terreno&"));
        status(QStringLiteral("event=maptypechanged&type=Mapa&"));
        QCOMPARE(avisos,
                 (QList<TTipoMapa>{mtSATELLITE_MAP, mtHYBRID_MAP, mtHYBRID_MAP, mtNORMAL_MAP}));
        // The page has already switched by itself, so its report must not be answered with a
        // script. Zoom reports differ: zoomLimits expects a script for those.
        QVERIFY(page_->scripts.isEmpty());  // stored directly
    }

    void mouseMove() {
        carregada();
        double x = 0, y = 0;
        map_->OnMovimentoMouse = [&](TGoogleMap*, double a, double b) { x = a, y = b; };
        status(QStringLiteral("event=mousemove&x=3.25&y=-4.5&"));
        QCOMPARE(x, 3.25);
        QCOMPARE(y, -4.5);
    }

    // A zoom reported by the page becomes the stored one. Setting the same 4 from the program is
    // then no change and sends nothing, while 1 is sent.
    void zoomFollowsThePage() {
        carregada();
        int fim = 0;
        map_->OnFimZoom = [&](TGoogleMap*) { ++fim; };
        status(QStringLiteral("event=zoomchanged&zoom=4&"));
        QCOMPARE(map_->Zoom(), 4);
        QCOMPARE(fim, 1);
        // The report itself makes the control send map.setZoom(4), which has to go before the
        // check on the next call.
        page_->scripts.clear();
        map_->SetZoom(4);
        QVERIFY(page_->scripts.isEmpty());
        map_->SetZoom(1);
        QCOMPARE(page_->scripts, QStringList{"map.setZoom(1);"});
    }

    // The zoom takes 0 to 19 only, whether set by the program or reported by the page; a value
    // outside keeps the stored zoom and runs nothing. The page's report fires the end of the
    // zoom either way.
    void zoomLimits_data() {
        QTest::addColumn<int>("valor");
        // The zoom that must be stored afterwards, starting from 7. No row uses 7 as its value,
        // because an unchanged zoom sends no script and would look like a refused one.
        QTest::addColumn<int>("guardado");
        QTest::newRow("-1") << -1 << 7;
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("1") << 1 << 1;
        QTest::newRow("18") << 18 << 18;
        QTest::newRow("19") << 19 << 19;
        QTest::newRow("20") << 20 << 7;
    }
    void zoomLimits() {
        QFETCH(int, valor);
        QFETCH(int, guardado);
        // An accepted value is recognised by being stored: row 18 expects "map.setZoom(18);",
        // while row 20 keeps 7 and expects an empty list.
        const QStringList esperado =
            guardado == valor ? QStringList{QStringLiteral("map.setZoom(%1);").arg(valor)}
                              : QStringList{};
        carregada();
        int fim = 0;
        map_->OnFimZoom = [&](TGoogleMap*) { ++fim; };
        map_->SetZoom(7);
        page_->scripts.clear();
        map_->SetZoom(valor);
        QCOMPARE(map_->Zoom(), guardado);
        QCOMPARE(page_->scripts, esperado);

        // Starts the second half from the same zoom. After a refused value the zoom is still 7 and
        // this sends nothing; after an accepted one it sends a script, which the next line
        // discards.
        map_->SetZoom(7);
        page_->scripts.clear();
        status(QStringLiteral("event=zoomchanged&zoom=%1&").arg(valor));
        QCOMPARE(map_->Zoom(), guardado);
        QCOMPARE(page_->scripts, esperado);
        // SetZoom ran three times and the page reported once, so a count of 1 shows that only the
        // report ends a zoom.
        QCOMPARE(fim, 1);
    }

    // The wait for a page's answer comes from the settings in whole seconds, 1 to 3600; any
    // other text keeps the 30 seconds.
    void answerTimeSetting_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("ms");
        QTest::newRow("0") << "0" << 30000;
        QTest::newRow("1") << "1" << 1000;
        // Blanks around the number are accepted: " 60 " is read as 60 seconds and becomes 60000
        // milliseconds.
        QTest::newRow("60 between blanks") << " 60 " << 60000;
        QTest::newRow("3600") << "3600" << 3600000;
        // A value beyond the limit is not cut down to 3600. It falls back to the 30 seconds like
        // any unreadable text.
        QTest::newRow("3601") << "3601" << 30000;
        QTest::newRow("-5") << "-5" << 30000;
        QTest::newRow("empty") << "" << 30000;
        QTest::newRow("letters") << "dez" << 30000;
    }
    void answerTimeSetting() {
        QFETCH(QString, texto);
        QFETCH(int, ms);
        kdv::Parametros().setValue(QStringLiteral("MapaTempoResposta"), texto);
        QCOMPARE(kdv::maps::ConfiguracaoMapaWeb::lida().tempoRespostaMs, ms);
    }

    void route() {
        carregada();
        // The route lists are shared by the process and are filled across several messages, so
        // steps left by another test would end up in this route.
        ListaPassos().clear();
        ListaVertices().clear();
        QString gp, sumario, linha;
        QList<TPasso> passos;
        QList<TVertice> vertices;
        int erro = -1;
        map_->OnCarregaRota = [&](TGoogleMap*, const QString& g, const QString& s, const QString& l,
                                  const QList<TPasso>& p, const QList<TVertice>& v) {
            gp = g, sumario = s, linha = l, passos = p, vertices = v;
        };
        map_->OnErroRota = [&](TGoogleMap*, int code) { erro = code; };
        // Step 1 is sent before step 0 on purpose. The steps are placed by their index, not in
        // order of arrival, and both must be in place when routeload hands the lists to the
        // handler.
        status(
            QStringLiteral("event=routeloadprepare(steps)&length=2&step=1&lat=-1.5&lng=2.5&"
                           "dist=1200.5&duracao=60&sumario=<b>Rua</b>&nbsp;A&"));
        status(
            QStringLiteral("event=routeloadprepare(steps)&length=2&step=0&lat=-1&lng=2&"
                           "dist=0&duracao=0&sumario=Início&"));
        status(QStringLiteral("event=routeloadprepare(vertex)&length=1&vertex=0&lat=-1&lng=2&"));
        map_->MostraAguarde(true);
        status(QStringLiteral("event=routeload&sumario=Via X&streetline=Rua A&gp=rota1&"));
        QVERIFY(!map_->AguardeVisivel());
        QCOMPARE(gp, QStringLiteral("rota1"));
        QCOMPARE(sumario, QStringLiteral("Via X"));
        QCOMPARE(linha, QStringLiteral("Rua A"));
        QCOMPARE(passos.size(), 2);
        QCOMPARE(passos[1].latitude, -1.5);
        QCOMPARE(passos[1].distancia, 1200.5);
        QCOMPARE(passos[1].duracao, 60.0);
        // Two blanks are expected between the words. "&nbsp;" alone gives one, as a row of leValor
        // shows, and the closing tag accounts for the other. The "&" of "&nbsp;" does not end the
        // value.
        QCOMPARE(passos[1].sumario, QStringLiteral("Rua  A"));
        QCOMPARE(passos[0].sumario, QStringLiteral("Início"));
        QCOMPARE(vertices.size(), 1);
        QCOMPARE(vertices[0].longitude, 2.0);
        // routeload has hidden the panel, so it is shown again to prove that an error hides it as
        // well.
        map_->MostraAguarde(true);
        status(QStringLiteral("event=routeerror&code=620&"));
        QCOMPARE(erro, 620);
        QVERIFY(!map_->AguardeVisivel());
    }

    void routeListsRefuseBadIndexes_data() {
        QTest::addColumn<QString>("mensagem");
        // With length 2 the valid indexes are 0 and 1, so 2 is the first one past the end.
        QTest::newRow("index past the end")
            << "event=routeloadprepare(steps)&length=2&step=2&lat=1&lng=1&dist=1&duracao=1&";
        QTest::newRow("negative index")
            << "event=routeloadprepare(vertex)&length=2&vertex=-1&lat=1&lng=1&";
        QTest::newRow("negative length")
            << "event=routeloadprepare(vertex)&length=-3&vertex=0&lat=1&lng=1&";
        // A length this large has to be refused before any memory is reserved for it.
        QTest::newRow("huge length") << "event=routeloadprepare(steps)&length=2000000000&step=0&"
                                        "lat=1&lng=1&dist=1&duracao=1&";
    }
    void routeListsRefuseBadIndexes() {
        QFETCH(QString, mensagem);
        carregada();
        ListaPassos().clear();
        ListaVertices().clear();
        boxes_->answer(kdv::ui::MsgButton::Ok);
        status(mensagem);
        QCOMPARE(boxes_->shown().size(), 1);
        QVERIFY(boxes_->shown().first().text.startsWith(QStringLiteral("Erro ")));
        // The limit is the largest plausible length in the rows, not zero: a list may already have
        // been sized when its index is refused. What must not happen is growth from a negative or
        // huge length.
        QVERIFY(ListaVertices().size() <= 2);
        QVERIFY(ListaPassos().size() <= 2);
    }

    void markers() {
        carregada();
        QStringList recebido;
        double lat = 0;
        QDateTime quando;
        map_->OnMarcaClick =
            [&](TGoogleMap*, const QString& tipo, const QString& g, const QString& i,
                const QString& cli, const QString& veic, const QString& viag, const QString& monit,
                const QString& apoio, const QString& dest, const QString& rota, const QString& doc,
                const QDateTime& dt, double la, double, const QString& end, const QString& cid,
                const QString& cep, const QString& est, const QString& pais) {
                // The date and the coordinates are kept apart and the address texts follow the
                // codes. Positions therefore differ from the handler's parameters: index 3 is
                // cdCli and index 7 the support point.
                recebido = {tipo, g,    i,   cli, veic, viag, monit, apoio,
                            dest, rota, doc, end, cid,  cep,  est,   pais};
                lat = la;
                quando = dt;
            };
        // The message mixes the ways a code can lack a value: cdVeic is empty, cdViag and
        // cdPontoApoio are "undefined", and cdDest is left out. All four must arrive as "0".
        status(QStringLiteral(
            "event=markerclick&lat=-23.5&lng=-46.625&gp=g1&id=7&cdCli=12&cdVeic=&cdViag=undefined"
            "&cdMonit=33&cdPontoApoio=undefined&TipoObjeto=V&cdRota=4&cdDoc=5"
            "&dtPos=05/03/2024 14:30:15&endereco=Rua A&cidade=Santos&cep=11000-000&estado=SP"
            "&pais=Brasil&"));
        QCOMPARE(recebido, (QStringList{"V", "g1", "7", "12", "0", "0", "33", "0", "0", "4", "5",
                                        "Rua A", "Santos", "11000-000", "SP", "Brasil"}));
        QCOMPARE(lat, -23.5);
        // The day comes first in the page's dates: 05/03/2024 is the 5th of March.
        QCOMPARE(quando, QDateTime(QDate(2024, 3, 5), QTime(14, 30, 15)));
        QCOMPARE(map_->cdViag, QStringLiteral("0"));
        QCOMPARE(map_->cdDest, QStringLiteral("0"));
        QCOMPARE(map_->Cidade, QStringLiteral("Santos"));
        QCOMPARE(map_->LatitudeTexto, QStringLiteral("23:30:00(S)"));

        // A date that does not read keeps the last one; the double click reads the support
        // point under its own key and passes it as received.
        status(
            QStringLiteral("event=markerdblclick&lat=1&lng=1&cdApoio=undefined&"
                           "cdPontoApoio=9&dtPos=ontem&"));
        QCOMPARE(recebido[7], QStringLiteral("undefined"));
        // This message has no cdCli, so the 12 of the previous marker is replaced by "0" and not
        // carried over.
        QCOMPARE(recebido[3], QStringLiteral("0"));
        QCOMPARE(quando, QDateTime(QDate(2024, 3, 5), QTime(14, 30, 15)));
        // The five address texts are cleared by every message.
        QCOMPARE(map_->Cidade, QString());
        status(QStringLiteral("event=mapload&"));
        // Unlike the address texts, the codes are not emptied by an unrelated message.
        QCOMPARE(map_->cdCli, QStringLiteral("0"));
    }

    // Every code a marker message carries, "undefined", empty or missing, reaches the handler and
    // the control as "0"; a real code as sent. The double click's support point comes under
    // "cdApoio" and is passed as received.
    void markerCodesWithoutValue_data() {
        QTest::addColumn<QString>("evento");
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QString>("enviado");  // "-" leaves the key out
        QTest::addColumn<QString>("esperado");
        const char* codigos[] = {"cdCli",  "cdVeic", "cdViag", "cdMonit",
                                 "cdDest", "cdRota", "cdDoc",  "cdPontoApoio"};
        // Two events, eight codes and four cases give 64 rows.
        for (const char* evento : {"markerclick", "markerdblclick"})
            for (const char* codigo : codigos) {
                // The support point of the double click is the one exception to the "0" rule, so
                // both its key and its expected values differ from the other rows.
                const bool apoioDuplo =
                    QByteArray(evento) == "markerdblclick" && QByteArray(codigo) == "cdPontoApoio";
                const QString chave = apoioDuplo ? QStringLiteral("cdApoio") : codigo;
                const auto linha = [&](const char* caso, const QString& enviado,
                                       const QString& esperado) {
                    QTest::addRow("%s %s %s", evento, codigo, caso)
                        << QString::fromLatin1(evento) << chave << enviado << esperado;
                };
                linha("undefined", QStringLiteral("undefined"),
                      apoioDuplo ? QStringLiteral("undefined") : QStringLiteral("0"));
                linha("empty", QString(), apoioDuplo ? QString() : QStringLiteral("0"));
                // A missing key and an empty one read the same, so the support point of the double
                // click arrives as an empty text in both cases.
                linha("missing", QStringLiteral("-"), apoioDuplo ? QString() : QStringLiteral("0"));
                linha("code", QStringLiteral("907"), QStringLiteral("907"));
            }
    }
    void markerCodesWithoutValue() {
        QFETCH(QString, evento);
        QFETCH(QString, chave);
        QFETCH(QString, enviado);
        QFETCH(QString, esperado);
        carregada();
        QStringList recebido;
        map_->OnMarcaClick = [&](TGoogleMap*, const QString&, const QString&, const QString&,
                                 const QString& cli, const QString& veic, const QString& viag,
                                 const QString& monit, const QString& apoio, const QString& dest,
                                 const QString& rota, const QString& doc, const QDateTime&, double,
                                 double, const QString&, const QString&, const QString&,
                                 const QString&, const QString&) {
            // The support point is moved to the end to match the order of chaves below, where its
            // key depends on the event.
            recebido = {cli, veic, viag, monit, dest, rota, doc, apoio};
        };
        // Every other code has a value of its own, so a code read from another key shows.
        const QString apoio = evento == u"markerdblclick" ? QStringLiteral("cdApoio")
                                                          : QStringLiteral("cdPontoApoio");
        const QStringList chaves{"cdCli",  "cdVeic", "cdViag", "cdMonit",
                                 "cdDest", "cdRota", "cdDoc",  apoio};
        QStringList esperados;
        QString mensagem = QStringLiteral("event=%1&lat=-23.5&lng=-46.625&").arg(evento);
        for (int i = 0; i < chaves.size(); ++i) {
            // The codes run from 101 to 108 by position. The 907 of the rows lies outside that
            // range, so it cannot be confused with a neighbour's value.
            const QString valor = QString::number(101 + i);
            if (chaves[i] != chave) {
                mensagem += chaves[i] + u'=' + valor + u'&';
                esperados << valor;
            } else {
                // "-" leaves the key out altogether, while an empty text still sends it, as in
                // "cdCli=&".
                if (enviado != u"-")
                    mensagem += chaves[i] + u'=' + enviado + u'&';
                esperados << esperado;
            }
        }
        status(mensagem);
        QCOMPARE(recebido, esperados);
        // The fields of the control must agree with what the handler received, in the same order
        // as chaves.
        const QStringList guardados{map_->cdCli,  map_->cdVeic, map_->cdViag, map_->cdMonit,
                                    map_->cdDest, map_->cdRota, map_->cdDoc,  map_->cdPontoApoio};
        QCOMPARE(guardados, esperados);
    }

    void markerDragAndRightClick() {
        carregada();
        QStringList solta, direito;
        map_->OnSoltaMarca = [&](TGoogleMap*, const QString& g, const QString& i, double la,
                                 double lo) {
            solta = {g, i, QString::number(la), QString::number(lo)};
        };
        map_->OnMarcaBotaoDireito = [&](TGoogleMap*, const QString& g, const QString& i, double la,
                                        double lo) {
            direito = {g, i, QString::number(la), QString::number(lo)};
        };
        status(QStringLiteral("event=markerdragend&lat=-2.5&lng=3.5&gp=g&id=1&cidade=Rio&"));
        QCOMPARE(solta, (QStringList{"g", "1", "-2.5", "3.5"}));
        QCOMPARE(map_->Cidade, QStringLiteral("Rio"));
        QCOMPARE(map_->LatitudeTexto, QStringLiteral("02:30:00(S)"));
        // Here gp and id come before the coordinates, the reverse of the message above. Values are
        // found by their key, so the order makes no difference.
        status(QStringLiteral("event=markerrightclick&gp=h&id=2&lat=4&lng=5&"));
        QCOMPARE(direito, (QStringList{"h", "2", "4", "5"}));
    }

    // A dropped marker stores every value under its own name; the five address fields are
    // cleared at every message, so a key the page leaves out leaves its field empty.
    void markerDragStoresEveryValue_data() {
        QTest::addColumn<QString>("semChave");
        // An empty text matches none of the keys, so this row sends all five.
        QTest::newRow("every key") << QString();
        for (const char* chave : {"endereco", "cidade", "cep", "estado", "pais"})
            QTest::addRow("without %s", chave) << QString::fromLatin1(chave);
    }
    void markerDragStoresEveryValue() {
        QFETCH(QString, semChave);
        carregada();
        QStringList solta;
        map_->OnSoltaMarca = [&](TGoogleMap*, const QString& g, const QString& i, double la,
                                 double lo) {
            solta << g << i << QString::number(la) << QString::number(lo);
        };
        const QStringList chaves{"endereco", "cidade", "cep", "estado", "pais"};
        // A first drop fills the five fields with other values. If a later message left one
        // uncleared, the old value, such as "C0", would show in the row without that key.
        status(
            QStringLiteral("event=markerdragend&lat=-1&lng=-2&gp=a&id=0&endereco=E0&"
                           "cidade=C0&cep=Z0&estado=U0&pais=P0&"));
        // This handler appends instead of assigning, so the first drop has to be removed before
        // the second is compared.
        solta.clear();
        const QStringList valores{"Rua Dois, 10", "Campinas", "13010-000", "SP", "Brasil"};
        QString mensagem = QStringLiteral("event=markerdragend&lat=-22.5&lng=-47.25&gp=g7&id=42&");
        QStringList esperados;
        for (qsizetype i = 0; i < chaves.size(); ++i) {
            // The key is left out of the message, and its field is expected empty instead of
            // holding the value of the first drop.
            if (chaves[i] == semChave) {
                esperados << QString();
                continue;
            }
            mensagem += chaves[i] + u'=' + valores[i] + u'&';
            esperados << valores[i];
        }
        status(mensagem);
        QCOMPARE(solta, (QStringList{"g7", "42", "-22.5", "-47.25"}));
        QCOMPARE((QStringList{map_->Endereco, map_->Cidade, map_->CEP, map_->Estado, map_->Pais}),
                 esperados);
        QCOMPARE(map_->gp, QStringLiteral("g7"));
        QCOMPARE(map_->id, QStringLiteral("42"));
        QCOMPARE(map_->LatitudeClique, -22.5);
        QCOMPARE(map_->LongitudeClique, -47.25);
        QCOMPARE(map_->LatitudeTexto, QStringLiteral("22:30:00(S)"));
        QCOMPARE(map_->LongitudeTexto, QStringLiteral("047:15:00(O)"));
    }

    // Every message of the page first clears the five address texts, the coordinate texts and
    // the second coordinate pair, also one that sets none of them; a foreign text clears nothing.
    void everyMessageClearsTheAddressFirst_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("limpa");
        QTest::newRow("mapload") << kDe + QStringLiteral("event=mapload&") << true;
        QTest::newRow("zoomchanged") << kDe + QStringLiteral("event=zoomchanged&zoom=7&") << true;
        QTest::newRow("maptypechanged")
            << kDe + QStringLiteral("event=maptypechanged&type=Mapa&") << true;
        QTest::newRow("routeerror") << kDe + QStringLiteral("event=routeerror&code=3&") << true;
        QTest::newRow("markerrightclick without handler")
            << kDe + QStringLiteral("event=markerrightclick&gp=g&id=1&lat=4&lng=5&") << true;
        // The sender is right but the event is not known. The clearing still happens, so it does
        // not depend on the event being recognised.
        QTest::newRow("unknown event") << kDe + QStringLiteral("event=outra&") << true;
        QTest::newRow("foreign text") << QStringLiteral(">>><<<") << false;
    }
    void everyMessageClearsTheAddressFirst() {
        QFETCH(QString, texto);
        QFETCH(bool, limpa);
        carregada();
        // Needed although it does nothing: the drop is only read when a handler is assigned, and
        // the fields would otherwise have nothing to clear.
        map_->OnSoltaMarca = [](TGoogleMap*, const QString&, const QString&, double, double) {};
        status(
            QStringLiteral("event=markerdragend&lat=-22.5&lng=-47.25&gp=g&id=1&endereco=Rua B&"
                           "cidade=Campinas&cep=13010-000&estado=SP&pais=Brasil&"));
        const QStringList cheios{"Rua B",  "Campinas",    "13010-000",   "SP",
                                 "Brasil", "22:30:00(S)", "047:15:00(O)"};
        // Reads the fields anew on each call, so the same expression serves before and after the
        // message. The order must match cheios.
        const auto guardados = [this] {
            return QStringList{map_->Endereco,      map_->Cidade, map_->CEP,
                               map_->Estado,        map_->Pais,   map_->LatitudeTexto,
                               map_->LongitudeTexto};
        };
        // Proves that the fields are filled first. Otherwise the check for empty ones could pass
        // without anything having been cleared.
        QCOMPARE(guardados(), cheios);
        // Calls TrataStatus directly because the rows already carry the prefix where they need it,
        // and the foreign one must go without.
        map_->TrataStatus(texto);
        QCOMPARE(guardados(), limpa ? QStringList(7, QString()) : cheios);
        QCOMPARE(map_->LatitudeGuardada, limpa ? 0.0 : -22.5);
        QCOMPARE(map_->LongitudeGuardada, limpa ? 0.0 : -47.25);
    }

    void polygonMessages() {
        carregada();
        QList<QVariantList> fim, altera;
        map_->OnFimPoligono = [&](TGoogleMap*, bool f, short s, double la, double lo, int r) {
            fim << QVariantList{f, int(s), la, lo, r};
        };
        map_->OnAlteraPoligono = [&](TGoogleMap*, bool f, short s, double la, double lo, int r) {
            altera << QVariantList{f, int(s), la, lo, r};
        };
        status(QStringLiteral(
            "event=endline&latcentro=-23.45000000&longcentro=-46.55000000&raio=5670.9&"));
        // The radius is cut to a whole number, not rounded: 5670.9 arrives as 5670. The 9 is the
        // polygon state, already set when the handler runs.
        QCOMPARE(fim, (QList<QVariantList>{{true, 9, -23.45, -46.55, 5670}}));
        QCOMPARE(map_->EstadoPoligono, short(9));
        QCOMPARE(map_->RaioPoligono, 5670);
        QCOMPARE(map_->LatitudeClique, -23.45);
        status(QStringLiteral("event=editpoint&latcentro=1.5&longcentro=2.5&raio=12&"));
        QCOMPARE(altera, (QList<QVariantList>{{true, 5, 1.5, 2.5, 12}}));
        QCOMPARE(map_->EstadoPoligono, short(5));
        QCOMPARE(map_->RaioPoligono, 12);
    }

    void leValor_data() {
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("plain") << "y"
                               << "event=mapclick&x=1&y=2&"
                               << "2";
        // The search takes the first "id=" it finds, also inside "gid=", and so returns 5 and not
        // 3. A new key that ends like an existing one must therefore come after it in the message.
        QTest::newRow("first occurrence, tail of another key") << "id"
                                                               << "gid=5&id=3&"
                                                               << "5";
        QTest::newRow("missing key") << "cdDest"
                                     << "event=x&cdCli=1&"
                                     << "";
        // A value counts only when "&" closes it, so the last pair of a cut message reads as empty
        // rather than as a partial value.
        QTest::newRow("no closing &") << "y"
                                      << "x=1&y=2"
                                      << "";
        QTest::newRow("empty value") << "x"
                                     << "x=&y=2&"
                                     << "";
        QTest::newRow("markup cleaned")
            << "s"
            << "s=<div class=\"google_note\"><b>Rua</b>&nbsp;A</div>&z=1&"
            << "Rua  A";
        QTest::newRow("&nbsp; does not end the value") << "s"
                                                       << "s=a&nbsp;b&"
                                                       << "a b";
        QTest::newRow("kept untrimmed") << "s"
                                        << "s= a &"
                                        << " a ";
    }
    void leValor() {
        QFETCH(QString, chave);
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        QCOMPARE(TGoogleMap::LeValor(chave, texto), esperado);
    }

    // The values are computed here while the rows are built, so texts() has nothing to do but
    // compare two strings.
    void texts_data() {
        QTest::addColumn<QString>("obtido");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("CorHtml blue") << TGoogleMap::CorHtml(0xFF0000) << "#0000ff";
        QTest::newRow("CorHtml red") << TGoogleMap::CorHtml(0x0000FF) << "#ff0000";
        // Three different bytes make the order visible: 0x0A0B0C is turned round to 0c, 0b, 0a.
        QTest::newRow("CorHtml mixed") << TGoogleMap::CorHtml(0x0A0B0C) << "#0c0b0a";
        QTest::newRow("TextoBooleano true") << TextoBooleano(true) << "true";
        QTest::newRow("TextoBooleano false") << TextoBooleano(false) << "false";
        QTest::newRow("latitude south") << TGoogleMap::FormataLatitude(-23.5) << "23:30:00(S)";
        QTest::newRow("latitude north") << TGoogleMap::FormataLatitude(5.25) << "05:15:00(N)";
        // Zero counts as north when formatted. The empty texts that clicks() finds for latitude 0
        // therefore come from the message handling, not from this function.
        QTest::newRow("latitude zero") << TGoogleMap::FormataLatitude(0) << "00:00:00(N)";
        QTest::newRow("longitude west") << TGoogleMap::FormataLongitude(-46.625) << "046:37:30(O)";
        QTest::newRow("longitude east") << TGoogleMap::FormataLongitude(120.5) << "120:30:00(L)";
        // Seconds that round up to 60 carry into the minutes and degrees.
        QTest::newRow("seconds carry") << TGoogleMap::FormataLatitude(-10.99999) << "11:00:00(S)";
        // The fraction 0.9999999 is 3599.99964 seconds, which rounds to 3600. It must become a
        // full degree and not 45 degrees with 60 in a lower place.
        QTest::newRow("minutes carry")
            << TGoogleMap::FormataLongitude(45.9999999) << "046:00:00(L)";
    }
    void texts() {
        QFETCH(QString, obtido);
        QFETCH(QString, esperado);
        QCOMPARE(obtido, esperado);
    }

    void synchronousAnswer() {
        carregada();
        // The page answers only this exact script, leading blank included. Any other text would go
        // unanswered and the call would run into its time limit.
        page_->onScript = [&](const QString& code) {
            if (code == u" retornaPoligono();")
                page_->answerLater(QStringLiteral("1 2,3 4,|1 2,"));
        };
        QCOMPARE(map_->RetornaPoligono(), QStringLiteral("1 2,3 4,|1 2,"));
        // The call has to free the slot after taking its answer, or the next answer could not move
        // in.
        QCOMPARE(RetornoScript(), QStringLiteral("livre"));
    }

    void addressSearchShowsTheWaitPanelWhileWaiting() {
        carregada();
        bool visivel = false;
        page_->onScript = [&](const QString&) {
            // The panel is sampled while the script runs, the only moment at which the test can
            // see it up: it is hidden again once the call returns.
            visivel = map_->AguardeVisivel();
            page_->answerLater(QString());
        };
        QCOMPARE(map_->PesquisaEnderecoLatLong(-23.5, -46.625), QString());
        QCOMPARE(page_->scripts, QStringList{" pesquisarEnderecoLatLong(-23.5,-46.625); "});
        QVERIFY(visivel);
        QVERIFY(!map_->AguardeVisivel());
        QCOMPARE(RetornoScript(), QStringLiteral("livre"));
    }

    void secondAnswerWaitsForTheSlot() {
        carregada();
        const QString primeira = kDe + QStringLiteral("event=returnfunction&return=A&");
        const QString segunda = kDe + QStringLiteral("event=returnfunction&return=B&");
        map_->TrataStatus(primeira);
        // The slot still holds the first answer, so the second must wait without overwriting it.
        map_->TrataStatus(segunda);
        QCOMPARE(RetornoScript(), primeira);
        // Each call takes the answer in the slot; the waiting one moves in when it is free.
        QCOMPARE(map_->ChamadaSincrona(QStringLiteral("um();")), QStringLiteral("A"));
        QCOMPARE(RetornoScript(), segunda);
        QCOMPARE(map_->ChamadaSincrona(QStringLiteral("dois();")), QStringLiteral("B"));
        QCOMPARE(RetornoScript(), QStringLiteral("livre"));
    }

    void answersArrivingDuringAWaitAreTakenInTurn() {
        carregada();
        // A second control's answer, delivered while the first one waits, is taken in turn.
        QWidget outroHost;
        auto outraPagina = std::make_unique<FakePage>();
        // Taken before the move, like page_ in init, since the second control owns its page
        // afterwards.
        FakePage* outra = outraPagina.get();
        TGoogleMap outro(&outroHost, std::move(outraPagina));
        outro.TrataStatus(kDe + QStringLiteral("event=mapload&"));
        page_->onScript = [&](const QString&) {
            // The zero delay puts both answers off until the event loop runs, which happens inside
            // the wait. Sent at once, they would arrive before the call had begun waiting.
            QTimer::singleShot(0, [&] {
                outra->onStatus(kDe + QStringLiteral("event=returnfunction&return=dele&"));
                page_->onStatus(kDe + QStringLiteral("event=returnfunction&return=meu&"));
            });
        };
        // An answer does not belong to the control that asked for it. All controls share one slot,
        // so the first to arrive is taken by whoever waits, here the text delivered by the other
        // page.
        QCOMPARE(map_->ChamadaSincrona(QStringLiteral("x();")), QStringLiteral("dele"));
        QCOMPARE(RetornoScript(), kDe + QStringLiteral("event=returnfunction&return=meu&"));
        QCOMPARE(outro.ChamadaSincrona(QStringLiteral("y();")), QStringLiteral("meu"));
        QCOMPARE(RetornoScript(), QStringLiteral("livre"));
    }

    void failingSynchronousCallEndsEmpty() {
        carregada();
        // Fills the slot beforehand, so the check below proves that a failed call also frees a
        // slot that was occupied when it began.
        RetornoScript() = kDe + QStringLiteral("event=x&");
        page_->failing = true;
        QCOMPARE(map_->RetornaPoligono(), QString());
        QCOMPARE(RetornoScript(), QStringLiteral("livre"));
        page_->failing = true;
        QCOMPARE(map_->PesquisaEnderecoLatLong(1, 2), QString());
        // The panel shown for the search must also come down when the script fails.
        QVERIFY(!map_->AguardeVisivel());
        QCOMPARE(RetornoScript(), QStringLiteral("livre"));
    }

    void synchronousCallTimesOut() {
        carregada();
        // No onScript is set, so no answer comes. The short limit makes the call give up after 300
        // milliseconds, with an empty text, the panel hidden and the slot free.
        map_->TempoRespostaMs = 300;
        QCOMPARE(map_->PesquisaEnderecoLatLong(1, 2), QString());
        QCOMPARE(page_->scripts, QStringList{" pesquisarEnderecoLatLong(1,2); "});
        QVERIFY(!map_->AguardeVisivel());
        QCOMPARE(RetornoScript(), QStringLiteral("livre"));
    }

    // Page messages are data: whatever they hold, handling one ends in state or in an error
    // box, never in an escaping exception or a crash.
    void arbitraryMessagesAreOnlyRead() {
        carregada();
        // Many of the messages below open an error box, and their number is not known in advance,
        // so every box gets its default answer.
        boxes_->answerAllWithDefault(true);
        const QStringList eventos = {"mapload",
                                     "mapclick",
                                     "mapdblclick",
                                     "rightclick",
                                     "maptypechanged",
                                     "mousemove",
                                     "zoomchanged",
                                     "routeloadprepare(steps)",
                                     "routeloadprepare(vertex)",
                                     "routeload",
                                     "routeerror",
                                     "markerclick",
                                     "markerdragend",
                                     "markerdblclick",
                                     "markerrightclick",
                                     "editpoint",
                                     "endline",
                                     "returnfunction",
                                     "outro"};
        const QStringList chaves = {"x",         "y",          "lat",    "lng",  "zoom",
                                    "length",    "step",       "vertex", "code", "raio",
                                    "latcentro", "longcentro", "dtPos",  "type", "cdViag",
                                    "return",    "from",       "event"};
        // Values at the edges of what can be read: 1e999 does not fit a double, 2147483648 is one
        // more than the largest 32-bit integer, and 31/02/2020 is a day that does not exist.
        const QStringList valores = {"",       "0",   "-1",  "12.5",       "1e308",
                                     "1e999",  "NaN", "abc", "2147483648", "undefined",
                                     "&nbsp;", "<b>", "=",   "31/02/2020"};
        // The fixed seed produces the same messages in every run, so a failure can be repeated.
        QRandomGenerator gerador(40);
        const auto um = [&gerador](const QStringList& l) {
            return l[gerador.bounded(int(l.size()))];
        };
        // The plus sign turns the lambda into a plain function pointer, which both handlers below
        // can take.
        auto* nada = +[](TGoogleMap*) {};
        // Handlers are assigned because several events skip their values without one, and the odd
        // values would then not be read at all.
        map_->OnCarregaMapa = nada;
        map_->OnFimZoom = nada;
        map_->OnMapaClick = [](TGoogleMap*, double, double, const QString&) {};
        map_->OnMovimentoMouse = [](TGoogleMap*, double, double) {};
        map_->OnMarcaClick = [](auto&&...) {};
        map_->OnSoltaMarca = [](TGoogleMap*, const QString&, const QString&, double, double) {};
        map_->OnFimPoligono = [](TGoogleMap*, bool, short, double, double, int) {};
        map_->OnAlteraPoligono = [](TGoogleMap*, bool, short, double, double, int) {};
        map_->OnCarregaRota = [](auto&&...) {};
        map_->OnErroRota = [](TGoogleMap*, int) {};
        for (int i = 0; i < 3000; ++i) {
            QString texto = kDe + QStringLiteral("event=") + um(eventos) + u'&';
            // Adds none to five pairs. About one in eight lacks its closing "&", which lets it run
            // into the next pair. Keys may repeat, and "from" and "event" may turn up a second
            // time.
            for (int n = gerador.bounded(6); n > 0; --n)
                texto += um(chaves) + u'=' + um(valores) + (gerador.bounded(8) ? "&" : "");
            try {
                map_->TrataStatus(texto);
            } catch (...) {
                QFAIL(qPrintable(texto));
            }
            // A returnfunction message can leave an answer in the slot. It is taken here so that
            // answers do not pile up over the 3000 rounds.
            if (RetornoScript() != u"livre")
                map_->ChamadaSincrona(QStringLiteral("x();"));
            // Whatever zoom the page reports, the stored one must stay within 0 to 19.
            QVERIFY(map_->Zoom() >= 0 && map_->Zoom() <= 19);
        }
        // A random length such as 2147483648 must not have sized the list; the largest size
        // allowed here is one million.
        QVERIFY(ListaPassos().size() <= 1000000);
    }

    // These texts would go straight into a script, so anything that is not a plain decimal number
    // must be refused. That includes forms other number readers take, such as hexadecimal, NaN and
    // Infinity.
    void textCoordinatesMustBeNumbers_data() {
        QTest::addColumn<QString>("latitude");
        QTest::newRow("script") << "0);alert(1);//";
        QTest::newRow("quote") << "0'";
        QTest::newRow("empty") << "";
        QTest::newRow("word") << "abc";
        QTest::newRow("NaN") << "NaN";
        QTest::newRow("Infinity") << "Infinity";
        QTest::newRow("overflow") << "1e999";
        QTest::newRow("hexadecimal") << "0x10";
        QTest::newRow("two points") << "1.2.3";
        QTest::newRow("line break") << "1\n;alert(1)";
    }
    void textCoordinatesMustBeNumbers() {
        QFETCH(QString, latitude);
        carregada();
        QVERIFY_THROWS_EXCEPTION(ValorScriptInvalido, map_->CentralizaPonto(latitude, "-46.6"));
        // The bad text moves to the second coordinate here, so both positions are covered.
        QVERIFY_THROWS_EXCEPTION(ValorScriptInvalido, map_->AdicionaCirculo("-23.5", latitude, 1));
        QVERIFY(page_->scripts.isEmpty());
    }

    void textCoordinatesAreWrittenAsGiven() {
        carregada();
        // A leading blank, an exponent, a plus sign and a point without digits on one side are all
        // valid and reach the script letter by letter, not rewritten as numbers.
        map_->CentralizaPonto(" -23.5", "1e1");
        map_->AdicionaCirculo("+5.", ".5", 10);
        QCOMPARE(page_->scripts, (QStringList{" CentralizaPontoMapa( -23.5,1e1); ",
                                              " addCirculoMapa(+5.,.5,10,'vermelho',true); "}));
        // The circle's texts are used unchanged: a decimal comma is not a number there.
        QVERIFY_THROWS_EXCEPTION(ValorScriptInvalido, map_->AdicionaCirculo("-23,5", "1", 1));
    }

    void nonFiniteNumbersRunNothing() {
        carregada();
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QVERIFY_THROWS_EXCEPTION(ValorScriptInvalido, map_->MoveParaPonto(nan, 1));
        // The bad value is in the second point. The whole polygon is refused, so the valid first
        // point is not sent on its own.
        QVERIFY_THROWS_EXCEPTION(ValorScriptInvalido,
                                 map_->AdicionaPoligono({{1, 2}, {HUGE_VAL, 1}}, 0, 1, 1, 0, 0));
        QVERIFY_THROWS_EXCEPTION(ValorScriptInvalido, map_->PesquisaEnderecoLatLong(1, nan));
        QVERIFY(page_->scripts.isEmpty());
        // The check comes before any change of state: a refused polygon leaves the state at 0, and
        // a refused search leaves no panel behind.
        QCOMPARE(map_->EstadoPoligono, short(0));
        QVERIFY(!map_->AguardeVisivel());
    }
};

// Supplies the main function with the application object that the QWidget host needs. The moc file
// is included below because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_MAIN(TestMapaProtocolo)
#include "tst_mapa_protocolo.moc"
