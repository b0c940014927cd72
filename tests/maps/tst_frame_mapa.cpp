// The map frame on the page stand-in, offscreen, with scripted boxes: clicks, the shape of the
// place and its polygon buttons, typed coordinates and the address search, the coordinate texts,
// the script console and the map's settings.

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDrag>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>
#include <memory>
#include <optional>

#include "core/lib/Parametros.h"
#include "maps/web/UFrameGoogleMap.h"
#include "platform/db/DbError.h"
#include "tests/maps/FakePage.h"
#include "tests/maps/ScriptedGeocoder.h"
#include "tests/support/FreshDatabase.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedProcedure.h"
#include "tests/support/TempInstallation.h"

using kdv::test::FakePage;
using kdv::test::ScriptedProcedure;
using kdv::ui::MsgButton;

namespace {

// Background of the fields a search worked from. The tests expect it on the pair edLat/edLong or
// on the three address fields, with white on the others.
const QColor kAmarelo(255, 255, 176);
using Pares = QList<QPair<QString, QString>>;

// What the frame runs to centre on a point and mark it as clicked.
QStringList centraliza(const QString& lat, const QString& lng) {
    // The tests compare the page's script list item by item, so the order, the leading blanks and
    // the lone blank script all count. The circle is removed twice: once before zooming and
    // panning, once again in the clean-up for the new mark. The last script draws that mark with
    // radius 400, the same radius a click draws when none is set. The coordinates must be given
    // with a decimal point, as the page gets them.
    return {QStringLiteral("removerCirculoMapa();"),
            QStringLiteral(" removerPoligono();"),
            QStringLiteral("map.setZoom(15);"),
            QStringLiteral(" map.panTo( L.latLng(%1, %2)); ").arg(lat, lng),
            QStringLiteral(" "),
            QStringLiteral("removerCirculoMapa();"),
            QStringLiteral("removerMarkerMapa();"),
            QStringLiteral(" removerPoligono();"),
            QStringLiteral(" addCirculoMapa(%1,%2,400,'vermelho',true); ").arg(lat, lng)};
}

QColor fundo(const QLineEdit* e) {
    // Base is the palette role a line edit paints behind its text, so this reads the colour the
    // user sees in the field.
    return e->palette().color(QPalette::Base);
}

}  // namespace

// Each test gets a new frame whose page has already reported that it loaded. A test acts through
// the widgets or through page events, then reads what came out: the scripts sent to the page, the
// message boxes shown and the frame's own fields. Message boxes have to be answered in advance,
// because they open in the middle of the action under test.
class TestFrameMapa : public QObject {
    Q_OBJECT

    std::unique_ptr<kdv::test::TempInstallation> inst_;
    std::unique_ptr<kdv::test::FreshDatabase> db_;
    std::unique_ptr<kdv::test::ScriptedMessages> boxes_;
    std::unique_ptr<TframeGoogleMap> frame_;
    // Not owned: init moves the page into the frame and keeps this pointer to script it. It may be
    // used only while frame_ lives, and init sets it anew for the next test.
    FakePage* page_ = nullptr;

    // The geocoding procedure answers the (latitude, longitude) pairs.
    static std::unique_ptr<kdv::test::ScriptedGeocoder> geocoder(const Pares& pares) {
        // The candidates keep the order of the pairs, with the first member of each left empty.
        // The numbers are texts with a decimal comma, as in "-22,9056". Keep the returned object
        // in a local for as long as the search needs it; searchFailures closes its block before it
        // scripts the procedure another way.
        QList<kdv::test::ScriptedGeocoder::Candidate> candidatos;
        for (const auto& [lat, lng] : pares)
            candidatos.append({QString(), lat, lng});
        return std::make_unique<kdv::test::ScriptedGeocoder>(candidatos);
    }

    // The page reports a click at the point.
    void clicaNaPagina(const QString& lat, const QString& lng) {
        // The page sends the point twice, as x and y and again joined by a comma. x is the
        // latitude and y the longitude: -23.5 and -46.6 give
        // "x=-23.5&y=-46.6&tourlvalue=-23.5,-46.6&".
        page_->say(QStringLiteral("event=mapclick&x=%1&y=%2&tourlvalue=%1,%2&").arg(lat, lng));
    }

    // One "caption|text" entry for each box shown so far in this test, in the order shown, so a
    // single comparison checks count, order, captions and texts.
    QStringList caixas() const {
        QStringList r;
        for (const auto& b : boxes_->shown())
            r << b.caption + u'|' + b.text;
        return r;
    }

private slots:
    void init() {
        // The expected texts depend on this locale: the decimal labels must read "-23,5000000000",
        // with a comma, while the scripts keep the point.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        inst_ = std::make_unique<kdv::test::TempInstallation>();
        db_ = std::make_unique<kdv::test::FreshDatabase>();
        boxes_ = std::make_unique<kdv::test::ScriptedMessages>();
        // Stored before the frame is built, because scriptConsole expects to find this script
        // already in Edit1.
        kdv::Parametros().setValue(QStringLiteral("MapaScriptConsole"),
                                   QStringLiteral("map.getZoom();"));
        // This value is reached through a function that returns a reference, so it outlives the
        // frame. Setting it here keeps one test's leftover from reaching the next.
        RetornoScript() = QStringLiteral("livre");
        auto page = std::make_unique<FakePage>();
        // The pointer has to be taken before the move below, which leaves the local unique_ptr
        // empty.
        page_ = page.get();
        frame_ = std::make_unique<TframeGoogleMap>(nullptr, std::move(page));
        // Upper limit in milliseconds for waiting on a script's answer. scriptConsole lowers it to
        // 200 for the page that stays silent.
        frame_->GoogleMap1->TempoRespostaMs = 2000;
        frame_->resize(1000, 600);
        frame_->show();
        // Building and showing the frame loads the page once, but the strip stays disabled until
        // the page itself reports the load. The event sent next is that report, and the tests rely
        // on it having been handled.
        QCOMPARE(page_->loaded.size(), 1);
        QVERIFY(!frame_->pnlParametros->isEnabled());
        page_->say(QStringLiteral("event=mapload&"));
    }
    void cleanup() {
        // Checked first, while the scripted boxes still exist: a box no test had announced fails
        // the test that caused it and puts its text in the log.
        QVERIFY2(boxes_->unexpected().isEmpty(), qPrintable(boxes_->unexpected().join('\n')));
        // Taken down in the reverse order of init, so the frame goes while the boxes, the database
        // and the installation it was built on are still there.
        frame_.reset();
        boxes_.reset();
        db_.reset();
        inst_.reset();
        QLocale::setDefault(QLocale::c());
    }

    void loadEnablesTheStripAndAsksTheOverview() {
        QVERIFY(frame_->MapaCarregado);
        QVERIFY(frame_->pnlParametros->isEnabled());
        // init does not clear the script list, so this covers all the frame has sent since it was
        // built: one zoom and nothing else.
        QCOMPARE(page_->scripts, QStringList{QStringLiteral("map.setZoom(1);")});
        QCOMPARE(frame_->GoogleMap1->ControleMapa(), true);
        QCOMPARE(frame_->GoogleMap1->TipoMapa(), mtHYBRID_MAP);
        // The label without a point shows the bare mask. Polygon mode differs: there the label is
        // an empty text, as click_data and polygonButtons expect.
        QCOMPARE(frame_->lbLat->text(), QStringLiteral("  :  :  ( )"));
        QVERIFY(frame_->rbPonto->isChecked());
        // The frame starts in point mode, where neither polygon button has anything to act on.
        QVERIFY(!frame_->btnHabilitarPoligono->isEnabled());
        QVERIFY(!frame_->btnRemoverPoligono->isEnabled());
    }

    void click_data() {
        QTest::addColumn<QString>("modo");
        // raio is the radius before the click and raioDepois the one expected after it. textos
        // holds the four labels in the order lbLat, lbLong, lbLatFloat, lbLongFloat, and marcado
        // is the expected PontoMarcado.
        QTest::addColumn<int>("raio");
        QTest::addColumn<QStringList>("scripts");
        QTest::addColumn<int>("raioDepois");
        QTest::addColumn<QStringList>("textos");
        QTest::addColumn<int>("marcado");
        // 23.5 degrees are 23 degrees and 30 minutes. For 46.625, 0.625 * 60 = 37.5 gives 37
        // minutes, and the half minute gives 30 seconds. The negative signs become S and O, and
        // the decimal texts carry ten places.
        const QStringList textos{"23:30:00(S)", "046:37:30(O)", "-23,5000000000", "-46,6250000000"};
        const QStringList nada{"", "", "", ""};
        // The page reports "-23.500000", yet the script must carry -23.5: the coordinate is
        // written anew as a number, not passed on as the text received.
        const auto circulo = [](int r) {
            return QStringList{
                "removerCirculoMapa();", "removerMarkerMapa();", " removerPoligono();",
                QStringLiteral(" addCirculoMapa(-23.5,-46.625,%1,'vermelho',true); ").arg(r)};
        };
        // Radius 0 means none chosen yet: the click draws 400 and also stores 400 in RaioCirculo,
        // so the next click would find it set. A radius of 250 is drawn and kept as it is.
        QTest::newRow("radius 0 draws 400")
            << "circular" << 0 << circulo(400) << 400 << textos << 1;
        QTest::newRow("radius kept") << "circular" << 250 << circulo(250) << 250 << textos << 1;
        // Outside point mode a click leaves the radius at 0, sends no script and marks nothing.
        // The two rows differ in the labels: switching to the polygon empties them, while
        // navigating leaves them as they were after the load.
        QTest::newRow("polygon mode") << "poligonal" << 0 << QStringList{} << 0 << nada << 0;
        QTest::newRow("navigating") << "navegar" << 0 << QStringList{} << 0
                                    << QStringList{"  :  :  ( )", "  :  :  ( )", "", ""} << 0;
    }
    void click() {
        QFETCH(QString, modo);
        QFETCH(int, raio);
        QFETCH(QStringList, scripts);
        QFETCH(int, raioDepois);
        QFETCH(QStringList, textos);
        QFETCH(int, marcado);
        // The radius is set before the mode changes, and the modes are switched with click() so
        // that the frame reacts as it does to a user.
        frame_->RaioCirculo = raio;
        if (modo == u"poligonal")
            frame_->rbPoligono->click();
        else if (modo == u"navegar")
            frame_->cbNavegarMapa->click();
        // Switching modes can send scripts of its own, such as the circle's removal on entering
        // polygon mode. They are dropped here so that the comparison sees just what the click
        // caused.
        page_->scripts.clear();
        clicaNaPagina(QStringLiteral("-23.500000"), QStringLiteral("-46.625000"));
        QCOMPARE(page_->scripts, scripts);
        QCOMPARE(frame_->RaioCirculo, raioDepois);
        QCOMPARE(QStringList({frame_->lbLat->text(), frame_->lbLong->text(),
                              frame_->lbLatFloat->text(), frame_->lbLongFloat->text()}),
                 textos);
        QCOMPARE(frame_->PontoMarcado, marcado);
    }

    // "Localizar endereço no mapa": typed coordinates, a pair a register set, or the address.
    void search_data() {
        // lat and lng are keystrokes without separators, since the mask supplies those. An empty
        // list in textos means the geocoder must not be asked at all.
        QTest::addColumn<QString>("lat");  // typed into edLat
        QTest::addColumn<QString>("lng");
        QTest::addColumn<QString>("rua");
        QTest::addColumn<QString>("nr");
        QTest::addColumn<QString>("cidade");
        QTest::addColumn<QStringList>("informadas");  // LatitudeDecimal, LongitudeDecimal set
        QTest::addColumn<QList<QPair<QString, QString>>>("candidatos");
        QTest::addColumn<QStringList>("textos");  // given to the geocoder
        QTest::addColumn<QStringList>("caixas");  // caption|text; "*": any text
        QTest::addColumn<QStringList>("scripts");
        QTest::addColumn<QString>("amarelos");  // l: edLat/edLong, a: the address fields
        // Two candidates, so that the rows also prove the choice: the map must centre on the
        // first, and -1/-1 must not show up in a script. The decimal commas have to turn into
        // points on the way.
        const Pares campinas{{"-22,9056", "-47,0608"}, {"-1", "-1"}};
        const QString semEndereco =
            QStringLiteral("Atenção|Por favor, informe um endereço para localizar no mapa.");
        // Typed coordinates win over the address: street and city are filled in, yet the geocoder
        // gets no text. The keys 233000 become 23:30:00(S), which is -23.5, and 0463730 becomes
        // 046:37:30(O), which is -46.625.
        QTest::newRow("typed coordinates")
            << "233000"
            << "0463730"
            << "Rua Augusta"
            << ""
            << "São Paulo" << QStringList{} << campinas << QStringList{} << QStringList{}
            << centraliza("-23.5", "-46.625") << "l";
        // 95 degrees lie beyond the pole, so the pair is refused with one box and the search goes
        // on with the address. Street, number and city reach the geocoder joined by single blanks,
        // and the address fields turn yellow, not the coordinates.
        QTest::newRow("typed, refused: the address")
            << "953000"
            << "0463730"
            << "Avenida Paulista"
            << "900"
            << "São Paulo" << QStringList{} << Pares{{"-23,566498", "-46,651936"}}
            << QStringList{"Avenida Paulista 900 São Paulo"} << QStringList{"Aviso|*"}
            << QStringList{"removerMarkerMapa();"} + centraliza("-23.566498", "-46.651936") << "a";
        // 2330 leaves the seconds open, so the format message comes first. A number alone is no
        // address either, so a second box follows. The order of the two boxes matters, and neither
        // the page nor the colours change.
        QTest::newRow("typed, refused, no address")
            << "2330" << "" << "" << "12" << "" << QStringList{} << campinas << QStringList{}
            << QStringList{"Aviso|Formato da coordenada esta inválido [GG:MM:SS(X)] onde X pode "
                           "ser N ou S",
                           semEndereco}
            << QStringList{} << "";
        // The missing number leaves no double blank between street and city. The old marker is
        // removed before the centring scripts, which the typed pair does without.
        QTest::newRow("street and city")
            << ""
            << ""
            << "Rua Augusta"
            << ""
            << "São Paulo" << QStringList{} << campinas << QStringList{"Rua Augusta São Paulo"}
            << QStringList{}
            << QStringList{"removerMarkerMapa();"} + centraliza("-22.9056", "-47.0608") << "a";
        // A number is enough when a city goes with it; compare "nothing to look for", where the
        // number stands alone.
        QTest::newRow("number and city")
            << ""
            << ""
            << ""
            << "1000"
            << "Campinas" << QStringList{} << campinas << QStringList{"1000 Campinas"}
            << QStringList{}
            << QStringList{"removerMarkerMapa();"} + centraliza("-22.9056", "-47.0608") << "a";
        // The blanks are trimmed, so a street of three blanks counts as empty and " Campinas" is
        // sent as "Campinas".
        QTest::newRow("city alone")
            << ""
            << ""
            << "   "
            << ""
            << " Campinas" << QStringList{} << campinas << QStringList{"Campinas"} << QStringList{}
            << QStringList{"removerMarkerMapa();"} + centraliza("-22.9056", "-47.0608") << "a";
        // A street needs no city. The apostrophe must reach the procedure as one character,
        // neither dropped nor doubled.
        QTest::newRow("street alone")
            << ""
            << ""
            << "Rua D'Ávila"
            << "7"
            << "" << QStringList{} << campinas << QStringList{"Rua D'Ávila 7"} << QStringList{}
            << QStringList{"removerMarkerMapa();"} + centraliza("-22.9056", "-47.0608") << "a";
        // A blank street and a number without a city give nothing to ask: the box appears, the
        // geocoder is not called and the marker on the map stays.
        QTest::newRow("nothing to look for") << ""
                                             << ""
                                             << " "
                                             << "10"
                                             << "" << QStringList{} << campinas << QStringList{}
                                             << QStringList{semEndereco} << QStringList{} << "";
        // The marker is removed and the address fields turn yellow even though the geocoder
        // returns no candidate. That single script is how search() tells that no point was marked.
        QTest::newRow("nothing found")
            << "" << "" << "" << "" << "Atlântida" << QStringList{} << Pares{}
            << QStringList{"Atlântida"}
            << QStringList{"Atenção|Coordenadas geográficas (Latitude/Longitude) não "
                           "localizadas.\nPor favor, verifique os campos de endereçamento e "
                           "tente novamente."}
            << QStringList{"removerMarkerMapa();"} << "a";
        // A pair set from outside is used directly, with a decimal point and without asking the
        // geocoder. No field was the source, so none turns yellow.
        QTest::newRow("pair set by a register")
            << ""
            << ""
            << ""
            << ""
            << "" << QStringList{"-23.5", "-46.625"} << campinas << QStringList{} << QStringList{}
            << centraliza("-23.5", "-46.625") << "";
        // A blank in first place counts as nothing typed: there is no refusal box, and the search
        // goes straight to the city.
        QTest::newRow("blank first character: no typed coordinate")
            << " 3"
            << ""
            << ""
            << ""
            << "Campinas" << QStringList{} << campinas << QStringList{"Campinas"} << QStringList{}
            << QStringList{"removerMarkerMapa();"} + centraliza("-22.9056", "-47.0608") << "a";
    }
    void search() {
        QFETCH(QString, lat);
        QFETCH(QString, lng);
        QFETCH(QString, rua);
        QFETCH(QString, nr);
        QFETCH(QString, cidade);
        QFETCH(QStringList, informadas);
        QFETCH(Pares, candidatos);
        QFETCH(QStringList, textos);
        QFETCH(QStringList, caixas);
        QFETCH(QStringList, scripts);
        QFETCH(QString, amarelos);
        const auto geo = geocoder(candidatos);
        // Entered key by key, because the mask appears with the first digit and then places the
        // rest: 233000 ends up as 23:30:00(S).
        QTest::keyClicks(frame_->edLat, lat);
        QTest::keyClicks(frame_->edLong, lng);
        frame_->edRua->setText(rua);
        frame_->edNr->setText(nr);
        frame_->edcidade->setText(cidade);
        // Does what a register does before a search: both texts first, then the flag that says
        // they are valid.
        if (!informadas.isEmpty()) {
            frame_->LatitudeDecimal = informadas[0];
            frame_->LongitudeDecimal = informadas[1];
            frame_->CoordenadasInformadas = true;
        }
        // One answer for each expected box, queued before the click because the boxes open while
        // the click is being handled.
        for (int i = 0; i < caixas.size(); ++i)
            boxes_->answer(MsgButton::Ok);
        page_->scripts.clear();
        // A wait panel left showing goes first, whatever the search then does.
        frame_->GoogleMap1->MostraAguarde(true);
        // The whole search runs inside this call, so the checks below can read its results without
        // waiting.
        QTest::mouseClick(frame_->btnBuscaLocal, Qt::LeftButton);

        QVERIFY(!frame_->GoogleMap1->AguardeVisivel());
        QCOMPARE(geo->texts(), textos);
        // The member is reached through caixas_() because the fetched column caixas hides the
        // function of that name here.
        QStringList vistas = caixas_();
        // Where a row expects "Aviso|*", the box's real text is cut down to "Aviso|*" so that just
        // the caption is compared. qMin keeps the index inside both lists when a box is missing or
        // extra; the comparison after the loop then reports the difference.
        for (int i = 0; i < qMin(vistas.size(), caixas.size()); ++i)
            if (caixas[i].endsWith(u'*'))
                vistas[i] = vistas[i].section(u'|', 0, 0) + QStringLiteral("|*");
        QCOMPARE(vistas, caixas);
        QCOMPARE(page_->scripts, scripts);
        // The colour tells which input the search used: "l" turns both coordinate edits yellow,
        // "a" the three address fields, and an empty value leaves all five white.
        for (QLineEdit* e : {frame_->edLat, frame_->edLong})
            QCOMPARE(fundo(e), amarelos == u"l" ? kAmarelo : QColor(Qt::white));
        for (QLineEdit* e : {frame_->edcidade, frame_->edRua, frame_->edNr})
            QCOMPARE(fundo(e), amarelos == u"a" ? kAmarelo : QColor(Qt::white));
        // The flag must be down after a search of whatever outcome, or the next one would use the
        // same pair again. The strip and the cursor are also back to normal, including after a
        // refusal.
        QVERIFY(!frame_->CoordenadasInformadas);
        QVERIFY(frame_->pnlParametros->isEnabled());
        QVERIFY(!frame_->GoogleMap1->testAttribute(Qt::WA_SetCursor));
        // No script, or the lone marker removal, means no point was marked. The centring adds nine
        // scripts, so more than one script means PontoMarcado is 1.
        QCOMPARE(frame_->PontoMarcado, scripts.size() > 1 ? 1 : 0);
    }

    // Geocoded coordinates reach the page only as numbers; a failing search shows the database
    // error and leaves the strip usable.
    void searchFailures() {
        {
            // The latitude is a good number and the longitude is not. The pair must be dropped as
            // a whole: after the marker's removal no script follows, and the bad text is named in
            // the status bar instead of a box.
            const auto geo = geocoder({{"-23,5", "abc"}});
            frame_->edcidade->setText(QStringLiteral("Campinas"));
            page_->scripts.clear();
            QTest::mouseClick(frame_->btnBuscaLocal, Qt::LeftButton);
            QCOMPARE(page_->scripts, QStringList{QStringLiteral("removerMarkerMapa();")});
            QVERIFY2(frame_->sbMapa->currentMessage().contains(QStringLiteral("'abc'")),
                     qPrintable(frame_->sbMapa->currentMessage()));
            QVERIFY(boxes_->shown().isEmpty());
        }
        // Takes the geocoder's place with a procedure that throws. The city typed above is still
        // in its field, so the next click gets as far as calling it.
        ScriptedProcedure falha(
            QStringLiteral("CLRRetornaEndereco"), {QStringLiteral("Endereco")},
            [](kdv::db::ProcedureContext&, QList<kdv::db::ProcParam>&) -> kdv::db::ProcResult {
                throw kdv::db::EngineError(QStringLiteral("CLR indisponível"));
            });
        boxes_->answer(MsgButton::Ok);
        QTest::mouseClick(frame_->btnBuscaLocal, Qt::LeftButton);
        // The first half showed no box, so the one counted here is the database error. The strip
        // must be enabled again although the search ended in an exception.
        QCOMPARE(boxes_->shown().size(), 1);
        QCOMPARE(boxes_->shown().first().caption, QStringLiteral("Informação do Banco de Dados"));
        QVERIFY(boxes_->shown().first().text.contains(QStringLiteral("CLR indisponível")));
        QVERIFY(frame_->pnlParametros->isEnabled());
        QVERIFY(!frame_->CoordenadasInformadas);
    }

    // The polygon buttons follow the polygon's state: drawing, end, change, removal.
    void polygonButtons() {
        // Both buttons in one text: "H-" means drawing can start, "-R" that there is something to
        // cancel or remove, and "--" that point mode is on.
        const auto botoes = [this] {
            return QString::fromLatin1("%1%2")
                .arg(frame_->btnHabilitarPoligono->isEnabled() ? 'H' : '-')
                .arg(frame_->btnRemoverPoligono->isEnabled() ? 'R' : '-');
        };
        // Marks a point and ticks the box first, so that the change to polygon mode has a circle,
        // texts, a mark and a tick to clear.
        clicaNaPagina(QStringLiteral("-23.5"), QStringLiteral("-46.6"));
        frame_->cbExibirInfo->setChecked(true);
        page_->scripts.clear();
        frame_->SelecionaPoligono();
        QVERIFY(frame_->rbPoligono->isChecked());
        QCOMPARE(page_->scripts, QStringList{QStringLiteral("removerCirculoMapa();")});
        QCOMPARE(frame_->lbLat->text(), QString());
        QCOMPARE(frame_->lbLongFloat->text(), QString());
        QCOMPARE(frame_->PontoMarcado, 0);
        QVERIFY(!frame_->cbExibirInfo->isEnabled());
        QVERIFY(!frame_->cbExibirInfo->isChecked());
        QCOMPARE(botoes(), QStringLiteral("H-"));

        page_->scripts.clear();
        QTest::mouseClick(frame_->btnHabilitarPoligono, Qt::LeftButton);
        QCOMPARE(page_->scripts, QStringList({"removerMarkerMapa();", "editarPoligono(true); "}));
        // EstadoPoligono runs through 0, 2, 9, 5 and back to 0 in this test: drawing on, line
        // ended, point edited, polygon removed. The casts to short give QCOMPARE two operands of
        // the same type.
        QCOMPARE(frame_->GoogleMap1->EstadoPoligono, short(2));
        QCOMPARE(botoes(), QStringLiteral("-R"));

        // The page, not the button, reports the end of the line. The remove button must stay
        // usable through this event and the edit that follows it.
        page_->say(QStringLiteral("event=endline&latcentro=-23.45&longcentro=-46.55&raio=52&"));
        QCOMPARE(frame_->GoogleMap1->EstadoPoligono, short(9));
        QCOMPARE(botoes(), QStringLiteral("-R"));
        page_->say(QStringLiteral("event=editpoint&latcentro=-23.4&longcentro=-46.5&raio=60&"));
        QCOMPARE(frame_->GoogleMap1->EstadoPoligono, short(5));
        QCOMPARE(botoes(), QStringLiteral("-R"));

        page_->scripts.clear();
        // Answering No must leave everything as it was: no script, state 5 and the same buttons.
        boxes_->answer(MsgButton::No,
                       QStringLiteral("Confirma cancelamento/exclusão do polígono?"));
        QTest::mouseClick(frame_->btnRemoverPoligono, Qt::LeftButton);
        QCOMPARE(page_->scripts, QStringList{});
        QCOMPARE(frame_->GoogleMap1->EstadoPoligono, short(5));
        QCOMPARE(botoes(), QStringLiteral("-R"));
        const auto& caixa = boxes_->shown().last();
        QCOMPARE(caixa.caption, QStringLiteral("Confirmação"));
        QCOMPARE(caixa.buttons, MsgButton::Yes | MsgButton::No);
        // No is the default button, so pressing Enter by itself keeps the polygon.
        QCOMPARE(caixa.defaultButton, MsgButton::No);

        boxes_->answer(MsgButton::Yes);
        QTest::mouseClick(frame_->btnRemoverPoligono, Qt::LeftButton);
        // This script ends in a blank, unlike the one SelecionaPonto sends below; the comparison
        // is exact, so the two must not be merged.
        QCOMPARE(page_->scripts, QStringList{QStringLiteral(" removerPoligono(); ")});
        QCOMPARE(frame_->GoogleMap1->EstadoPoligono, short(0));
        QCOMPARE(botoes(), QStringLiteral("H-"));

        page_->scripts.clear();
        // Going back to the point sends the removal even though the polygon is already gone, and
        // makes the information box usable again.
        frame_->SelecionaPonto();
        QCOMPARE(page_->scripts, QStringList{QStringLiteral(" removerPoligono();")});
        QCOMPARE(botoes(), QStringLiteral("--"));
        QVERIFY(frame_->cbExibirInfo->isEnabled());
    }

    // Typed coordinates take the south-and-west mask from the first character; a blank first
    // character takes it off.
    void coordinateMasks() {
        QVERIFY(frame_->edLat->inputMask().isEmpty());
        QTest::keyClicks(frame_->edLat, QStringLiteral("2"));
        QVERIFY(!frame_->edLat->inputMask().isEmpty());
        // The digits skip the separators: 2 and then 33000 fill 23:30:00, and the mask itself
        // supplies the (S). A longitude takes three digits for the degrees, hence the leading 0 in
        // 0463730.
        QTest::keyClicks(frame_->edLat, QStringLiteral("33000"));
        QCOMPARE(frame_->edLat->text(), QStringLiteral("23:30:00(S)"));
        QTest::keyClicks(frame_->edLong, QStringLiteral("0463730"));
        QCOMPARE(frame_->edLong->text(), QStringLiteral("046:37:30(O)"));
        // Deleting under a mask leaves a blank in the character's place instead of closing the
        // gap, so the text keeps its length and begins with a blank. That blank is what takes the
        // mask off.
        QTest::keyClick(frame_->edLat, Qt::Key_Home);
        QTest::keyClick(frame_->edLat, Qt::Key_Delete);
        QCOMPARE(frame_->edLat->displayText(), QStringLiteral(" 3:30:00(S)"));
        QVERIFY(frame_->edLat->inputMask().isEmpty());
        // Typing goes on unmasked after the blank; a digit first puts the mask back.
        QTest::keyClick(frame_->edLat, Qt::Key_End);
        QTest::keyClicks(frame_->edLat, QStringLiteral("x"));
        QCOMPARE(frame_->edLat->text(), QStringLiteral(" 3:30:00(S)x"));
        QVERIFY(frame_->edLat->inputMask().isEmpty());
        // Setting the text from code must bring the mask back just as typing does.
        frame_->edLat->setText(QStringLiteral("4"));
        QVERIFY(!frame_->edLat->inputMask().isEmpty());
    }

    // A click copies a coordinate text; a Ctrl-press drags it, naming its source.
    void coordinateTexts() {
        clicaNaPagina(QStringLiteral("-23.5"), QStringLiteral("-46.625"));
        // A known text in the clipboard shows whether the click really replaced it.
        QApplication::clipboard()->setText(QStringLiteral("antes"));
        QTest::mouseClick(frame_->lbLatFloat, Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("-23,5000000000"));
        QTest::mouseClick(frame_->lbLong, Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("046:37:30(O)"));

        QApplication::clipboard()->setText(QStringLiteral("antes"));
        // Stays empty if the drag never starts, which the check below tells apart from a drag with
        // empty texts.
        std::optional<QPair<QString, QString>> arrastado;
        // Runs in place of the real drag, which would wait for a drop. The texts are copied out
        // here, while the drag object is at hand.
        frame_->lbLat->ExecutaArraste = [&](QDrag* d) {
            arrastado =
                qMakePair(d->mimeData()->text(), kdv::maps::OrigemCoordenada(d->mimeData()));
        };
        QTest::mousePress(frame_->lbLat, Qt::LeftButton, Qt::ControlModifier);
        QTest::mouseRelease(frame_->lbLat, Qt::LeftButton, Qt::ControlModifier);
        QVERIFY(arrastado);
        QCOMPARE(arrastado->first, QStringLiteral("23:30:00(S)"));
        QCOMPARE(arrastado->second, QStringLiteral("lbLat"));
        // The clipboard still holds the earlier text: a Ctrl-press drags and must not copy as
        // well.
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("antes"));

        // Only the frame's four texts count as sources.
        QMimeData outro;
        // Plain text that looks like a coordinate has no source, since it lacks the frame's own
        // format. With that format but the name of an edit instead of a label the answer is empty
        // too, and so it is for a null pointer.
        outro.setText(QStringLiteral("23:30:00(S)"));
        QCOMPARE(kdv::maps::OrigemCoordenada(&outro), QString());
        outro.setData(kdv::maps::kMimeCoordenadaMapa, "edLat");
        QCOMPARE(kdv::maps::OrigemCoordenada(&outro), QString());
        QCOMPARE(kdv::maps::OrigemCoordenada(nullptr), QString());
    }

    void scriptConsole() {
        QCOMPARE(frame_->Edit1->text(), QStringLiteral("map.getZoom();"));
        // A script of blanks counts as none: the console asks for code with an information box.
        frame_->Edit1->setText(QStringLiteral("   "));
        boxes_->answer(MsgButton::Ok);
        QTest::mouseClick(frame_->BitBtn1, Qt::LeftButton);
        QCOMPARE(caixas_(), QStringList{QStringLiteral(
                                "Atenção|Favor informar o código JavaScript para execução.")});
        QCOMPARE(boxes_->shown().last().icon, kdv::ui::MsgIcon::Information);

        // The answer comes later, not from within the script call, so the frame has to wait for
        // it. The console then shows it in a box, whose expected text is given with the answer
        // below.
        page_->onScript = [this](const QString&) { page_->answerLater(QStringLiteral("42")); };
        frame_->Edit1->setText(QStringLiteral("ResultHost(6*7);"));
        boxes_->answer(MsgButton::Ok, QStringLiteral("42"));
        page_->scripts.clear();
        QTest::mouseClick(frame_->BitBtn1, Qt::LeftButton);
        QCOMPARE(page_->scripts, QStringList{QStringLiteral("ResultHost(6*7);")});

        // A register's call, also before the page has said it loaded.
        frame_->GoogleMap1->PaginaCarregada = false;
        QString resposta;
        frame_->ExecutaRetorno(QStringLiteral(" retornaRaioPoligono(); "), resposta);
        QCOMPARE(resposta, QStringLiteral("42"));

        // A page that never answers: the wait ends at the control's time-out.
        page_->onScript = nullptr;
        // Shortened so that the test does not sit through the 2000 ms set in init.
        frame_->GoogleMap1->TempoRespostaMs = 200;
        frame_->ExecutaRetorno(QStringLiteral("nada();"), resposta);
        // The variable still held "42" from the call before, so an empty text proves that the
        // time-out clears it. RetornoScript() must also be back at its idle value, ready for
        // another call.
        QCOMPARE(resposta, QString());
        QCOMPARE(RetornoScript(), QStringLiteral("livre"));
    }

    void mapSettings() {
        page_->scripts.clear();
        frame_->pgMapa->setCurrentWidget(frame_->tsConfig);
        // The second item comes first and then the first, in both groups, so that each click
        // really changes the choice. The map starts as hybrid, so both types are new to it.
        frame_->rbTipoMapa->Item(1)->click();
        QCOMPARE(frame_->GoogleMap1->TipoMapa(), mtSATELLITE_MAP);
        frame_->rbTipoMapa->Item(0)->click();
        QCOMPARE(frame_->GoogleMap1->TipoMapa(), mtNORMAL_MAP);
        frame_->rbControleZoom->Item(1)->click();
        QVERIFY(!frame_->GoogleMap1->TipoControle());
        frame_->rbControleZoom->Item(0)->click();
        QVERIFY(frame_->GoogleMap1->TipoControle());
        // One script for each of the four clicks, in click order: the two map types bring a layer
        // to the front, the two zoom choices remove and add the control.
        QCOMPARE(page_->scripts,
                 QStringList({"digitalglobe.bringToFront();", "mapLink.bringToFront();",
                              "map.removeControl(map.zoomControl); ",
                              "map.addControl(map.zoomControl); "}));
    }

    void clearButton() {
        frame_->edRua->setText(QStringLiteral("Rua Augusta"));
        frame_->edNr->setText(QStringLiteral("10"));
        frame_->edcidade->setText(QStringLiteral("São Paulo"));
        // This test sets up no geocoder, so the search finds nothing and shows its one box. The
        // address fields turn yellow all the same, which is what the clear button has to undo.
        boxes_->answer(MsgButton::Ok);
        QTest::mouseClick(frame_->btnBuscaLocal, Qt::LeftButton);  // nothing found: yellow
        QCOMPARE(fundo(frame_->edRua), kAmarelo);
        QTest::mouseClick(frame_->btnLimparLocalizar, Qt::LeftButton);
        for (QLineEdit* e : {frame_->edRua, frame_->edNr, frame_->edcidade}) {
            QCOMPARE(e->text(), QString());
            QCOMPARE(fundo(e), QColor(Qt::white));
        }
        // Typed coordinates found (yellow) go white too, their texts kept.
        QTest::keyClicks(frame_->edLat, QStringLiteral("233000"));
        QTest::keyClicks(frame_->edLong, QStringLiteral("0463730"));
        QTest::mouseClick(frame_->btnBuscaLocal, Qt::LeftButton);
        // Read after the search, so these are the masked texts. Clearing resets the colour of the
        // coordinates but keeps what was typed, while the address fields above lost their texts as
        // well.
        const QString lat = frame_->edLat->text(), lng = frame_->edLong->text();
        QCOMPARE(fundo(frame_->edLat), kAmarelo);
        QCOMPARE(fundo(frame_->edLong), kAmarelo);
        QTest::mouseClick(frame_->btnLimparLocalizar, Qt::LeftButton);
        QCOMPARE(fundo(frame_->edLat), QColor(Qt::white));
        QCOMPARE(fundo(frame_->edLong), QColor(Qt::white));
        QCOMPARE(frame_->edLat->text(), lat);
        QCOMPARE(frame_->edLong->text(), lng);
    }

private:
    // A second name for caixas(), needed in search(), where QFETCH declares a local variable
    // called caixas that hides the function.
    QStringList caixas_() const { return caixas(); }
};

// The class with Q_OBJECT is declared in this source file, so its generated moc code has to be
// included here, after the class.
QTEST_MAIN(TestFrameMapa)
#include "tst_frame_mapa.moc"
