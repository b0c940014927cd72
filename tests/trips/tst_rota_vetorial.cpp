// The vector route viewer: the route's stretches and points, the positions by type, the
// route-deviation reports, shadow areas, support points around the vehicle and the search circle,
// drawn over the demo map folder on the embedded engine; its two openers.

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <memory>

#include "carto/core/ByteStream.h"
#include "carto/core/CgfTable.h"
#include "carto/widgets/GraphicViewport.h"
#include "core/lib/AppIdentity.h"
#include "core/lib/Parametros.h"
#include "maps/vector/MapaDemo.h"
#include "maps/vector/UControlMapa.h"
#include "platform/data/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/forms/Forms.h"
#include "platform/forms/WindowRegistry.h"
#include "tests/maps/VectorFixture.h"
#include "tests/trips/ViagensFixture.h"
#include "trips/UConsViag.h"
#include "trips/UMonitLandMark.h"
#include "trips/UVisualRotas.h"

namespace kdv::trips {
// Puts the trip windows in the registry, from which criaJanela() asks for the viewer by its class
// name.
void registraJanelas();
}

using kdv::carto::TCGFTable;
using kdv::maps::vector::TTipoID;
using kdv::test::ViagensFixture;

namespace {

// The opening of the viewer's error message, escaped before it goes into the pattern of
// erroAoCriarPonto().
const QString kErroPonto = QStringLiteral("Ocorreu um erro ao criar o ponto. ");

// An object's header and, for texts, its record.
struct Figura {
    kdv::carto::TSpatialObjInfo info;
    // Filled for objects of type otText alone; for the rest it keeps its default values.
    kdv::carto::TTextRec texto;
};

// Reads back what a layer holds, in order of object id. An inactive table gives an empty list, so
// a check on the size works for a layer that was not opened.
QList<Figura> figuras(TCGFTable* t) {
    QList<Figura> r;
    if (!t->Active())
        return r;
    // Object ids start at 1 and the last one is included.
    for (int id = 1; id <= t->GetLastObjectId(); ++id) {
        Figura f;
        kdv::carto::ByteStream dados;
        // Deleted objects still take up an id, so they are skipped; otherwise a layer that was
        // cleared and redrawn would count its old drawings.
        if (!t->ReadObject(id, f.info, &dados) || f.info.Deleted)
            continue;
        if (f.info.ObjectType == kdv::carto::otText)
            f.texto = kdv::carto::TTextRec::decode(dados.data());
        r << f;
    }
    return r;
}

// Keeps the order of the points, so one comparison checks both the colours and the order of
// reading.
QList<int> cores(const std::vector<TTipoID>& pontos) {
    QList<int> r;
    for (const TTipoID& p : pontos)
        r << p.CorTrecho;
    return r;
}

QStringList textos(const std::vector<TTipoID>& pontos) {
    QStringList r;
    for (const TTipoID& p : pontos)
        r << p.Texto;
    return r;
}

// Writes the memo that LeDadosNConf() reads: the markers Posicao:, Lat: and Long:, with the
// opening phrase telling whether the vehicle is returning. The leDadosNConf rows that leave a
// marker out write their text by hand.
QString memo(const QString& posicao, const QString& lat, const QString& lon, bool retornando) {
    return QStringLiteral("Veiculo %1 Posicao: %2 Lat: %3 Long: %4")
        .arg(retornando ? QStringLiteral("Retornando a rota.") : QStringLiteral("fora da rota."),
             posicao, lat, lon);
}

}  // namespace

// The slots seed trips, positions and areas in the database, open the real window through the
// registry and read the drawn tables and point lists back. AbreMapa() runs the window modally, so
// a test sets the context fields first, then registers an answer and only then opens it. The map
// folder is written once for the whole run, while the database fixture is rebuilt for every test
// and every data row.
class TestRotaVetorial : public QObject {
    Q_OBJECT

    QTemporaryDir mapas_;
    // Held by pointer so that init() can build a new fixture for each test and cleanup() can
    // destroy it.
    std::unique_ptr<ViagensFixture> f_;

    // Valid only between init() and cleanup(); outside them the pointer is empty.
    ViagensFixture& f() { return *f_; }

    std::unique_ptr<TfrmVisualRotas> criaJanela() {
        // The registry hands over a plain Form. It is released to the caller only if it really is
        // the viewer; otherwise it is destroyed here and the caller gets a null pointer.
        std::unique_ptr<kdv::forms::Form> w(
            kdv::forms::WindowRegistry::create(QStringLiteral("TfrmVisualRotas"), nullptr));
        auto* mapa = qobject_cast<TfrmVisualRotas*>(w.get());
        if (mapa)
            w.release();
        return std::unique_ptr<TfrmVisualRotas>(mapa);
    }

    // AbreMapa with its modal run answered at once.
    void abre(TfrmVisualRotas& w, int cdRota, int cdViag) {
        // The answer must be registered before AbreMapa(), because the dialog runs inside that
        // call and would otherwise count as unexpected.
        f().modal.expect([](QDialog&) { return int(QDialog::Accepted); });
        w.AbreMapa(cdRota, cdViag);
        QCOMPARE(f().modal.ran().last(), QStringLiteral("frmVisualRotas"));
    }

    // The type decides the colour of the drawn point: the tests expect 1, 3, 4 and 5 to give
    // colours 1 to 4, and types 0 and 2 to give -1.
    void posicao(int cdMonit, const QDateTime& quando, double lat, double lon, int tipo) {
        f().insere("monithistpos", {{"cdMonit", cdMonit},
                                    {"dtPos", quando},
                                    {"vlLat", lat},
                                    {"vlLong", lon},
                                    {"flTpPos", tipo}});
    }

    // An alert with a chosen code, linked to monitoring 9 and to a trip. The date is the row's
    // own; the memo carries another, which makes it visible which of the two a label uses.
    void nconf(int cd, int tipo, const QDateTime& quando, const QString& texto, int cdViag = 5) {
        f().insereComIdentidade(
            "NConf",
            {{"cdNConf", cd}, {"cdTpNConf", tipo}, {"dtnconf", quando}, {"mmNConf", texto}});
        f().insere("MonitNConf", {{"cdMonit", 9}, {"cdViag", cdViag}, {"cdNConf", cd}});
    }

    // Monitoring 9 whose last known position is (-22.5, -47.5) on 02/01/2026 03:04:05.
    void monitoracaoComUltimaPosicao() {
        // The fallback for periods without positions. Its -22.5 differs from the latitudes given
        // to the history rows, so the checks can tell which source was used.
        f().insere("MONITORACAO", {{"cdMonit", 9},
                                   {"vlPosAntLat", -22.5},
                                   {"vlPosAntLong", -47.5},
                                   {"dtPosAnt", QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))}});
    }

    // Trip 5 on monitoring 9, started two hours ago, route 1, tracking company 211.
    QDateTime inicio_;
    void viagemComRota(int stretches) {
        // The start is relative to the present, so positions and reports placed some minutes after
        // it fall inside a trip still in progress.
        inicio_ = QDateTime::currentDateTime().addSecs(-2 * 3600);
        f().viagem(5, {{"cdmonitviag", 9},
                       {"cdRota", 1},
                       {"cdEmpRastrea", 211},
                       {"dtIni", inicio_},
                       {"flSituacao", 1}});
        f().insere("ViagMonit", {{"cdMonit", 9}, {"cdViag", 5}});
        f().insere("MONITORACAO", {{"cdMonit", 9}, {"cdViag", 5}});
        // Stretch t has code 10 + t and the name Tt. The sequence runs backwards: with 7
        // stretches, T7 has sequence 1 and T1 has 7, so reading by code instead of by sequence
        // would show.
        for (int t = 1; t <= stretches; ++t) {
            f().insere("TRECHO",
                       {{"CDTRECHO", 10 + t}, {"DSTRECHO", QStringLiteral("T%1").arg(t)}});
            // in the route in reverse code order: the stretch's sequence orders them
            f().insere("TRECHOSROTA",
                       {{"CDTRECHO", 10 + t}, {"CDROTA", 1}, {"VLSEQ", stretches - t + 1}});
            // Two points per stretch, coded 100 * t + p, so stretch 7 has 701 and 702. The second
            // one carries the risk flag.
            for (int p = 1; p <= 2; ++p)
                f().insere("PONTOSTRECHO", {{"CDPONTO", 100 * t + p},
                                            {"CDTRECHO", 10 + t},
                                            {"VLSEQ", p},
                                            {"VLLAT", -23.0 - 0.1 * t},
                                            {"VLLONG", -46.0 - 0.01 * p},
                                            {"FLTIPOPONTO", 0},
                                            {"FLRISCO", p == 2 ? 1 : 0}});
        }
    }

private slots:
    // Runs once before the tests. The map folder is only a source for the layers, so one copy
    // serves them all.
    void initTestCase() {
        kdv::trips::registraJanelas();
        QString erro;
        QVERIFY2(kdv::maps::vector::EscreveMapaDemo(mapas_.path(), &erro), qPrintable(erro));
    }

    void init() {
        f_ = std::make_unique<ViagensFixture>();
        // Set again before each test, because demo() points this setting at a temporary folder
        // that is gone when it ends.
        kdv::Parametros().setValue(QStringLiteral("LocalMapa"), mapas_.path());
    }

    void cleanup() {
        // A dialog nobody registered an answer for fails the test here, with its name in the
        // message.
        QVERIFY2(f().modal.unexpected().isEmpty(), qPrintable(f().modal.unexpected().join('\n')));
        f_.reset();
        // Restored here and not in consulta(), where a failed check would leave the slot before
        // any line that puts the name back.
        kdv::AppIdentity::instance().setExeFileName("Korvid.exe");
    }

    // The memo of a route-deviation report: its position, time and whether the vehicle returns;
    // a text without a marker or cut short gives no point.
    void leDadosNConf_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("lido");
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<QDateTime>("data");
        QTest::addColumn<bool>("retornando");
        const QDateTime quando(QDate(2026, 12, 15), QTime(9, 30, 15));
        // Degrees, minutes and seconds become decimals: 23:27:00 is 23 + 27/60 = 23.45 and
        // 046:31:12 is 46 + 31/60 + 12/3600 = 46.52. S and O make them negative.
        QTest::newRow("well formed")
            << memo("15/12/2026 09:30:15", "23:27:00(S)", "046:31:12(O)", false) << true << -23.45
            << -46.52 << quando << false;
        // N and L leave the values positive, and the word Retornando sets the flag.
        QTest::newRow("returning")
            << memo("15/12/2026 09:30:15", "22:30:00(N)", "046:31:12(L)", true) << true << 22.5
            << 46.52 << quando << true;
        // An unreadable date does not spoil the report: the position is still used and the date is
        // left invalid.
        QTest::newRow("unreadable date")
            << memo("15/13/2026 xx:30:15", "23:27:00(S)", "046:31:12(O)", false) << true << -23.45
            << -46.52 << QDateTime() << false;
        // The word Latitude does not stand in for the marker Lat:, since the colon has to follow
        // at once.
        QTest::newRow("no Lat marker")
            << QStringLiteral(
                   "Posicao: 15/12/2026 09:30:15 Latitude 23:27:00(S) Long: 046:31:12(O)")
            << false << 0.0 << 0.0 << QDateTime() << false;
        QTest::newRow("no Long marker")
            << QStringLiteral("Retornando Posicao: 15/12/2026 09:30:15 Lat: 23:27:00(S)") << false
            << 0.0 << 0.0 << QDateTime() << false;
        // The longitude stops after its minutes, without the seconds and the hemisphere letter.
        QTest::newRow("text too short")
            << QStringLiteral("Posicao: 15/12/2026 09:30:15 Lat: 23:27:00(S) Long: 046:31") << false
            << 0.0 << 0.0 << QDateTime() << false;
        // Both markers are present, but the figures cannot be read. The position comes to 0, 0,
        // which counts as no position, so the text is refused.
        QTest::newRow("position 0, 0")
            << memo("15/12/2026 09:30:15", "xx:yy:zz(S)", "abc:de:fg(O)", false) << false << 0.0
            << 0.0 << QDateTime() << false;
        QTest::newRow("empty") << QString() << false << 0.0 << 0.0 << QDateTime() << false;
    }
    void leDadosNConf() {
        QFETCH(QString, texto);
        QFETCH(bool, lido);
        DadosNConf d;
        QCOMPARE(TfrmVisualRotas::LeDadosNConf(texto, d), lido);
        if (!lido) {
            // A refused text must leave no half-read position behind, even when its latitude was
            // readable.
            QCOMPARE(d.Latitude, 0.0);
            QCOMPARE(d.Longitude, 0.0);
            return;
        }
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        QFETCH(QDateTime, data);
        QFETCH(bool, retornando);
        QVERIFY(std::abs(d.Latitude - latitude) < 1e-9);
        QVERIFY(std::abs(d.Longitude - longitude) < 1e-9);
        QCOMPARE(d.Data, data);
        QCOMPARE(d.Retornando, retornando);
    }

    // Pen mode numbers 1..16 (and outside them) on a shadow-area circle.
    void modoCaneta_data() {
        using namespace kdv::carto;
        QTest::addColumn<int>("numero");
        QTest::addColumn<int>("modo");
        const TPenMode esperado[] = {pmBlack,       pmWhite,      pmNop,         pmNot,
                                     pmCopy,        pmNotCopy,    pmMergePenNot, pmMaskPenNot,
                                     pmMergeNotPen, pmMaskPenNot, pmMerge,       pmNotMerge,
                                     pmMask,        pmNotMask,    pmXor,         pmNotXor};
        for (int n = 1; n <= 16; ++n)
            QTest::addRow("%d", n) << n << int(esperado[n - 1]);
        // Numbers outside 1 to 16 fall back to pmCopy, the mode that number 5 also gives.
        QTest::newRow("0") << 0 << int(pmCopy);
        QTest::newRow("17") << 17 << int(pmCopy);
        QTest::newRow("-1") << -1 << int(pmCopy);
    }
    void modoCaneta() {
        QFETCH(int, numero);
        QFETCH(int, modo);
        auto w = criaJanela();
        QVERIFY(w);
        // The arguments are label, pen mode, longitude, latitude, radius in metres, pen colour,
        // brush colour and kind. Kind 2 draws on the shadow layer, which is the one read back
        // below.
        w->DesenhaCirculo(QStringLiteral("A"), numero, -46, -23, 1000, 0, 1, 2);
        const QList<Figura> c = figuras(w->cgfAreaSombra);
        QCOMPARE(c.size(), 1);
        QCOMPARE(int(c[0].info.Style.PenMode), modo);
    }

    // Each kind: the circle of the square d = radius / 105984 around the point, its brush, its
    // layer, and the labels of kinds 1 and 2.
    void circulos() {
        using namespace kdv::carto;
        auto w = criaJanela();
        QVERIFY(w);
        // 2000 m is about 0.01887 of a degree. This is the half side of the square around the
        // point, used for both axes.
        const double d = 2000.0 / 105984;
        // Longer than a label can hold: the text drawn must be cut to 254 characters.
        const QString longo(300, u'N');
        // Targets are drawn only on layers whose box is checked, so both boxes are turned on
        // before the first circle.
        w->cbAlvos->setChecked(true);
        w->cbAlvosViagem->setChecked(true);
        w->DesenhaCirculo(QStringLiteral("ALVO"), 5, -46.5, -23.5, 2000, 255, 65280, 1);
        w->DesenhaCirculo(longo, 5, -46.5, -23.5, 2000, 0, 12103088, 2);
        w->DesenhaCirculo(QStringLiteral("RAIO"), 5, -46.5, -23.5, 2000, 0, 16554211, 3);
        w->DesenhaCirculo(QStringLiteral("RISCO"), 5, -46.5, -23.5, 2000, 0, 1, 4);

        const QList<Figura> sombra = figuras(w->cgfAreaSombra);
        QCOMPARE(sombra.size(), 1);
        // The table may store top and bottom in either order, so the vertical limits are compared
        // through min and max.
        const TFloatRect e = sombra[0].info.Extents;
        QVERIFY(std::abs(e.Left - (-46.5 - d)) < 1e-9 && std::abs(e.Right - (-46.5 + d)) < 1e-9);
        QVERIFY(std::abs(std::min(e.Top, e.Bottom) - (-23.5 - d)) < 1e-9);
        QVERIFY(std::abs(std::max(e.Top, e.Bottom) - (-23.5 + d)) < 1e-9);
        QCOMPARE(sombra[0].info.ObjectType, std::uint8_t(otEllipse));
        QCOMPARE(sombra[0].info.Style, (TObjStyle{0, pmCopy, 1, psSolid, 12103088, bsSolid}));
        const QList<Figura> rotulo = figuras(w->cgfLbAreaSombra);
        QCOMPARE(rotulo.size(), 1);
        QCOMPARE(rotulo[0].texto.Text, longo.left(254));
        // The label starts half of d to the left of the centre and sits on the centre's latitude.
        QVERIFY(std::abs(rotulo[0].texto.X - (-46.5 - d / 2)) < 1e-9);
        QCOMPARE(rotulo[0].texto.Y, -23.5);
        QCOMPARE(rotulo[0].texto.FontName, QStringLiteral("Arial"));
        QCOMPARE(int(rotulo[0].texto.FixedSize), 9);
        QCOMPARE(int(rotulo[0].texto.FontStyle), 0);
        QCOMPARE(rotulo[0].info.Style.BrushStyle, std::uint8_t(bsClear));

        // One call of kind 1 draws the circle on both target layers, as both boxes are on, with
        // the pen colour that was passed.
        for (TCGFTable* t : {w->cgfAlvos, w->cgfAlvosViagem}) {
            const QList<Figura> a = figuras(t);
            QCOMPARE(a.size(), 1);
            QCOMPARE(a[0].info.Style.BrushStyle, std::uint8_t(bsDiagCross));
            QCOMPARE(a[0].info.Style.PenColor, TColor(255));
        }
        for (TCGFTable* t : {w->cgfLbAlvos, w->cgfLbAlvosViagem}) {
            const QList<Figura> a = figuras(t);
            QCOMPARE(a.size(), 1);
            QCOMPARE(a[0].texto.Text, QStringLiteral("ALVO"));
            // Target labels are bold, while the shadow area's label above has no font style.
            QCOMPARE(int(a[0].texto.FontStyle), int(fsBold));
        }
        const QList<Figura> raio = figuras(w->cgfRaioBusca);
        QCOMPARE(raio.size(), 1);
        QCOMPARE(raio[0].info.Style.BrushStyle, std::uint8_t(bsBDiagonal));
        QCOMPARE(raio[0].info.Style.BrushColor, TColor(16554211));
        // Kind 4 goes to the risk layer and shares the crossed diagonal brush of the targets.
        const QList<Figura> risco = figuras(w->cgfAreaRisco);
        QCOMPARE(risco.size(), 1);
        QCOMPARE(risco[0].info.Style.BrushStyle, std::uint8_t(bsDiagCross));

        // a target with its boxes off goes nowhere
        w->cbAlvos->setChecked(false);
        w->cbAlvosViagem->setChecked(false);
        w->DesenhaCirculo(QStringLiteral("B"), 5, -46, -23, 100, 0, 0, 1);
        // Still the one circle drawn at the start: with the boxes off the new target is dropped,
        // not kept for later.
        QCOMPARE(figuras(w->cgfAlvos).size(), 1);
        QCOMPARE(figuras(w->cgfLbAlvosViagem).size(), 1);
    }

    // A trip with a route: stretches in the route's order coloured 1..5 then 1 again, their first
    // points marked, support and reference points with labels, positions by type, the reports
    // (the returning one in colour 1, a malformed one left out), the shadow area, the centre on
    // the last position.
    void rotaCompleta() {
        // Seven stretches are enough to pass the fifth colour and show the cycle starting over.
        viagemComRota(7);
        f().insere("PONTOAPOIO", {{"cdapoio", 1},
                                  {"dsfantasia", "POSTO UM"},
                                  {"vllat", -23.15},
                                  {"vllong", -46.3},
                                  {"flativo", 1}});
        f().insere("PontoRef",
                   {{"cdref", 1}, {"dsnome", "PEDAGIO"}, {"vllat", -23.2}, {"vllong", -46.4}});
        // Type 1 takes its place and name from PONTOAPOIO through CDAPOIO. Sequence 0 in stretch
        // 17, the first of the route, makes it the first of the two special points to be read.
        f().insere(
            "PONTOSTRECHO",
            {{"CDPONTO", 901}, {"CDTRECHO", 17}, {"VLSEQ", 0}, {"FLTIPOPONTO", 1}, {"CDAPOIO", 1}});
        // Type 2 takes its place and name from PontoRef through CDREF. Stretch 16 is the second of
        // the route, so this point follows the support point.
        f().insere(
            "PONTOSTRECHO",
            {{"CDPONTO", 902}, {"CDTRECHO", 16}, {"VLSEQ", 3}, {"FLTIPOPONTO", 2}, {"CDREF", 1}});
        // Six types, ten minutes apart. The first four have colours of their own, and the last two
        // must come out as -1.
        const int tipos[] = {1, 3, 4, 5, 0, 2};
        for (int i = 0; i < 6; ++i)
            posicao(9, inicio_.addSecs(600 * (i + 1)), -23.1 - 0.01 * i, -46.1, tipos[i]);
        // outside the trip: before its start
        posicao(9, inicio_.addSecs(-600), -22.0, -45.0, 1);
        nconf(1, 16, inicio_.addSecs(900),
              memo("15/12/2026 09:30:15", "23:06:00(S)", "046:06:00(O)", false));
        nconf(2, 900, inicio_.addSecs(1900),
              memo("15/12/2026 09:40:15", "23:07:12(S)", "046:06:00(O)", true));
        nconf(3, 900, inicio_.addSecs(2000), QStringLiteral("Posicao: sem dados"));
        // The memo is readable, but type 1 is not a route-deviation report, so it must not appear.
        // Report 3 has the right type and fails on its text instead.
        nconf(4, 1, inicio_.addSecs(2100),
              memo("15/12/2026 09:40:15", "23:07:12(S)", "046:06:00(O)", true));
        f().insere("areasombra", {{"cdareasombra", 1},
                                  {"cdemprastrea", 211},
                                  {"dsareasombra", "SERRA"},
                                  {"vllat", -23.3},
                                  {"vllong", -46.2},
                                  {"vlraio", 5000}});
        // The same place and radius for another tracking company, which must not be drawn.
        f().insere("areasombra", {{"cdareasombra", 2},
                                  {"cdemprastrea", 99},
                                  {"dsareasombra", "OUTRA"},
                                  {"vllat", -23.3},
                                  {"vllong", -46.2},
                                  {"vlraio", 5000}});

        auto w = criaJanela();
        QVERIFY(w);
        // The context is filled before opening, since AbreMapa() does the loading: the company
        // selects the shadow areas and the flag decides whether the route is read.
        w->CdEmpRastrea = 211;
        w->FlCarregaRota = true;
        abre(*w, 1, 5);

        // route points: the first of each stretch inserted (colour cycle), the second recorded
        const std::vector<TTipoID>& rota = w->cmRota->Pontos();
        // Seven stretches of two points. The support and reference points are stored in the same
        // table but go to a list of their own.
        QCOMPARE(int(rota.size()), 14);
        // Both points of a stretch share its colour, and the sixth stretch goes back to 1.
        QCOMPARE(cores(rota), (QList<int>{1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 1, 1, 2, 2}));
        QCOMPARE(textos(rota).first(), QStringLiteral("T7"));
        QCOMPARE(textos(rota).last(), QStringLiteral("T1"));
        QCOMPARE(rota[0].Marca, 'I');
        QCOMPARE(rota[1].Marca, 'N');
        QCOMPARE(rota[1].Risco, true);
        // Point 701 is 100 * 7 + 1, the first point of stretch T7.
        QCOMPARE(rota[0].IdVinculo, 701);
        QVERIFY(!figuras(w->cgfRota).isEmpty());
        // support then reference point, each with its label
        const std::vector<TTipoID>& apoio = w->cmApoioRota->Pontos();
        QCOMPARE(int(apoio.size()), 2);
        QCOMPARE(apoio[0].Tipo, 'N');
        QCOMPARE(apoio[0].Texto, QStringLiteral("POSTO UM"));
        QCOMPARE(apoio[0].X, -46.3);
        QCOMPARE(apoio[1].Tipo, 'R');
        QCOMPARE(apoio[1].Texto, QStringLiteral("PEDAGIO"));
        // The labels share one layer, in the order in which the points were read.
        QStringList rotulos;
        for (const Figura& r : figuras(w->cgfLabel))
            rotulos << r.texto.Text;
        QCOMPARE(rotulos, (QStringList{"POSTO UM", "PEDAGIO"}));

        // positions of the trip by type
        const std::vector<TTipoID>& pos = w->cmPosicoes->Pontos();
        QCOMPARE(cores(pos), (QList<int>{1, 2, 3, 4, -1, -1}));
        QCOMPARE(pos[0].Texto, inicio_.addSecs(600).toString("dd/MM/yyyy hh:mm:ss"));
        QVERIFY(w->cbPosicoes->isChecked());
        // centred on the last position
        QCOMPARE(w->Centro.X, -46.1);
        // The sixth position is at -23.1 - 0.01 * 5 = -23.15, and it is the centre because it is
        // the latest.
        QCOMPARE(w->Centro.Y, -23.15);

        // the reports of types 16 and 900: the returning one in colour 1
        const std::vector<TTipoID>& nc = w->cmNConf->Pontos();
        // The report in which the vehicle is off the route gets -1. Reports 3 and 4 are absent
        // altogether.
        QCOMPARE(cores(nc), (QList<int>{-1, 1}));
        QVERIFY(std::abs(nc[1].Y - (-23.12)) < 1e-9);
        // The label is the date of the report's row, not the one written in its memo, which is in
        // December 2026.
        QCOMPARE(nc[1].Texto, inicio_.addSecs(1900).toString("dd/MM/yyyy hh:mm:ss"));
        QVERIFY(w->cbNConf->isChecked());
        QVERIFY(w->lbNConfRetorno->isEnabled() && w->lbNConfDesvio->isEnabled());

        // the company's shadow area and its label
        const QList<Figura> sombra = figuras(w->cgfAreaSombra);
        QCOMPARE(sombra.size(), 1);
        QVERIFY(std::abs(sombra[0].info.Centroid.X - (-46.2)) < 1e-9);
        QCOMPARE(figuras(w->cgfLbAreaSombra).value(0).texto.Text, QStringLiteral("SERRA"));
        QCOMPARE(w->edViagem->text(), QStringLiteral("5"));
        QVERIFY(f().caixas.shown().isEmpty());
    }

    // Without the load-route flag nothing of the route is read; a trip without positions still
    // shows its route-deviation reports.
    void semCarregarRota() {
        viagemComRota(2);
        nconf(1, 16, inicio_.addSecs(900),
              memo("15/12/2026 09:30:15", "23:06:00(S)", "046:06:00(O)", false));
        auto w = criaJanela();
        QVERIFY(w);
        // The route's code is passed, but FlCarregaRota was not set, and the flag decides.
        abre(*w, 1, 5);
        QVERIFY(w->cmRota->Pontos().empty());
        QVERIFY(!w->cbRota->isChecked());
        QCOMPARE(int(w->cmNConf->Pontos().size()), 1);
        // 23:06:00(S) is 23 + 6/60 = 23.1 south.
        QCOMPARE(w->cmNConf->Pontos()[0].Y, -23.1);
    }

    // A polygonal route without points: its corridor as one polygon.
    void corredor() {
        f().insere("MONITORACAO", {{"cdMonit", 9}});
        // Four corners of a diamond as latitude and longitude, stored below with sequences 4 down
        // to 1.
        const double v[][2] = {{-23.0, -46.0}, {-23.5, -46.5}, {-24.0, -46.0}, {-23.5, -45.5}};
        for (int i = 0; i < 4; ++i)
            f().insere("ROTAPOLIGONO", {{"CDROTA", 1},
                                        {"VLSEQ", 4 - i},
                                        {"VLLATITUDE", v[i][0]},
                                        {"VLLONGITUDE", v[i][1]}});
        // A corner of another route, far to the north-east. If it were read, the limits checked
        // below would grow to -10.
        f().insere("ROTAPOLIGONO",
                   {{"CDROTA", 2}, {"VLSEQ", 1}, {"VLLATITUDE", -10.0}, {"VLLONGITUDE", -10.0}});
        auto w = criaJanela();
        QVERIFY(w);
        w->FlCarregaRota = true;
        w->CdMonit = 9;
        abre(*w, 1, 0);
        // Opening found corners and no stretches, and set the route's type to 1.
        QCOMPARE(w->FlTipoRota, 1);
        const QList<Figura> p = figuras(w->cgfRota);
        QCOMPARE(p.size(), 1);
        using namespace kdv::carto;
        QCOMPARE(p[0].info.ObjectType, std::uint8_t(otRegionSet));
        // The brush colour is packed with red in the lowest byte: 247 red, 171 green and 168 blue.
        QCOMPARE(p[0].info.Style,
                 (TObjStyle{255, pmCopy, 2, psSolid, TColor(247 | 171 << 8 | 168 << 16), bsCross}));
        QCOMPARE(p[0].info.Extents.Left, -46.5);
        QCOMPARE(p[0].info.Extents.Right, -45.5);
        // The corridor is a drawing only: it adds nothing to the list of route points.
        QVERIFY(w->cmRota->Pontos().empty());
        // without a trip the trip's controls are off
        QVERIFY(!w->cbRota->isEnabled());
        QVERIFY(!w->cbNConf->isEnabled());
    }

    // Without a trip the context's period chooses the positions; none there (or none at all)
    // falls back to the monitoring's last known position.
    void periodoEUltimaPosicao() {
        monitoracaoComUltimaPosicao();
        const QDateTime base(QDate(2026, 3, 1), QTime(10, 0));
        // An hour before the period. The first position expected is the next one, of type 3 and
        // therefore colour 2.
        posicao(9, base.addSecs(-3600), -23.0, -46.0, 1);
        posicao(9, base.addSecs(60), -23.1, -46.1, 3);
        posicao(9, base.addSecs(120), -23.2, -46.2, 4);
        posicao(9, base.addSecs(120), -23.2, -46.2, 4);         // the same report twice
        posicao(9, base.addSecs(180), 0, -46.2, 4);             // no latitude
        posicao(9, base.addSecs(190), -23.2, 0, 4);             // no longitude
        posicao(9, base.addSecs(7200 + 240), -23.3, -46.3, 5);  // within five minutes after the end
        posicao(9, base.addSecs(7200 + 600), -23.4, -46.4, 5);
        auto w = criaJanela();
        QVERIFY(w);
        w->CdMonit = 9;
        w->DtIni = base;
        // The period ends two hours after its start, so the position 240 seconds later is still
        // read and the one at 600 seconds is not.
        w->DtFim = base.addSecs(7200);
        abre(*w, 0, 0);
        // One each of types 3, 4 and 5: the repeated report counts once, and the rows with a zero
        // latitude or longitude are dropped.
        QCOMPARE(cores(w->cmPosicoes->Pontos()), (QList<int>{2, 3, 4}));
        QCOMPARE(w->Centro.Y, -23.3);

        // a period without positions
        auto v = criaJanela();
        v->CdMonit = 9;
        // Ten days on there is nothing in the history, so the stored last position stands alone,
        // labelled with its own date.
        v->DtIni = base.addDays(10);
        v->DtFim = base.addDays(11);
        abre(*v, 0, 0);
        QCOMPARE(int(v->cmPosicoes->Pontos().size()), 1);
        QCOMPARE(v->cmPosicoes->Pontos()[0].Y, -22.5);
        QCOMPARE(v->cmPosicoes->Pontos()[0].Texto, QStringLiteral("02/01/2026 03:04:05"));
        QCOMPARE(v->Centro.X, -47.5);
        QVERIFY(v->cbPosicoes->isChecked());

        // no period at all
        auto u = criaJanela();
        u->CdMonit = 9;
        // The dates were not set at all, and the outcome is the same fallback.
        abre(*u, 0, 0);
        QCOMPARE(int(u->cmPosicoes->Pontos().size()), 1);
        QCOMPARE(u->Centro.Y, -22.5);
    }

    // The positions of a period: from its start to five minutes after its end, both included.
    void periodLimits_data() {
        QTest::addColumn<int>("segundos");
        QTest::addColumn<bool>("lida");
        // seconds from the period's start; the period is two hours long
        QTest::newRow("a second before the start") << -1 << false;
        QTest::newRow("at the start") << 0 << true;
        QTest::newRow("at the end") << 7200 << true;
        QTest::newRow("five minutes after the end") << 7200 + 300 << true;
        QTest::newRow("a second later") << 7200 + 301 << false;
    }
    void periodLimits() {
        QFETCH(int, segundos);
        QFETCH(bool, lida);
        monitoracaoComUltimaPosicao();
        const QDateTime base(QDate(2026, 3, 1), QTime(10, 0));
        // This is the only position in the history, so it is either read or replaced by the last
        // known one. One point is expected in both cases, and its latitude tells which it was.
        posicao(9, base.addSecs(segundos), -23.1, -46.1, 1);
        auto w = criaJanela();
        QVERIFY(w);
        w->CdMonit = 9;
        w->DtIni = base;
        w->DtFim = base.addSecs(7200);
        abre(*w, 0, 0);
        QCOMPARE(int(w->cmPosicoes->Pontos().size()), 1);
        // otherwise the last known position stands alone
        QCOMPARE(w->cmPosicoes->Pontos()[0].Y, lida ? -23.1 : -22.5);
    }

    // The information, ruler and label-clearing buttons are off only for a restricted context
    // when the operator is no administrator.
    void buttonsByRestriction_data() {
        QTest::addColumn<int>("restricao");
        QTest::addColumn<QString>("administrador");
        QTest::addColumn<bool>("habilitados");
        QTest::newRow("restricted, not administrator") << 1 << "0" << false;
        // An empty setting counts as not being an administrator.
        QTest::newRow("restricted, no setting") << 1 << "" << false;
        QTest::newRow("restricted, administrator") << 1 << "1" << true;
        QTest::newRow("not restricted") << 0 << "0" << true;
        // Only the value 1 restricts; 2 behaves like no restriction.
        QTest::newRow("restriction 2") << 2 << "0" << true;
    }
    void buttonsByRestriction() {
        QFETCH(int, restricao);
        QFETCH(QString, administrador);
        QFETCH(bool, habilitados);
        f().insere("MONITORACAO", {{"cdMonit", 9}});
        kdv::Parametros().setValue(QStringLiteral("FLADMINISTRADOR"), administrador);
        // A failed check returns from the slot at once, so the setting is put back by a guard and
        // not by a last line that might not run.
        const auto volta = qScopeGuard(
            [] { kdv::Parametros().setValue(QStringLiteral("FLADMINISTRADOR"), QString()); });
        auto w = criaJanela();
        QVERIFY(w);
        w->CdMonit = 9;
        w->FlRestricao = restricao;
        // enabled before, so that only the opening decides
        w->HabilitaBotoes(!habilitados);
        abre(*w, 0, 0);
        for (QToolButton* b : {w->btInfo, w->btRegua, w->btLimpaLabels})
            QCOMPARE(b->isEnabled(), habilitados);
        // the map's own moves stay
        for (QToolButton* b : {w->btGeral, w->btZoomMais, w->btZoomMenos, w->btMover})
            QVERIFY(b->isEnabled());
    }

    // At opening the option boxes follow the context (route, support points) or their fixed
    // start (labels, shadow areas and cities on; targets off), and so do their layers; a box
    // switches its layers.
    void optionsAtOpening_data() {
        QTest::addColumn<bool>("rota");
        QTest::addColumn<bool>("apoio");
        QTest::newRow("route and support points") << true << true;
        QTest::newRow("neither") << false << false;
    }
    void optionsAtOpening() {
        QFETCH(bool, rota);
        QFETCH(bool, apoio);
        viagemComRota(1);
        auto w = criaJanela();
        QVERIFY(w);
        w->FlCarregaRota = rota;
        w->FlPontosApoio = apoio;
        // The vehicle's position and search distance are set in both rows, so what differs between
        // them comes from the two flags alone.
        w->VlLatPos = -23.0;
        w->VlLongPos = -46.0;
        w->VlDistancia = 1000;
        abre(*w, 1, 5);
        // Tells whether a table's layer is shown. A table that is not in the viewport counts as
        // hidden, where asking for its layer would have no valid index.
        const auto visivel = [&w](TCGFTable* t) {
            const int i = w->gv->Layers().IndexOfTable(t);
            return i >= 0 && w->gv->Layers().GetItem(i)->State().Visible();
        };
        // Each entry holds a box, its expected state and the layers it controls. Box and layers
        // are compared with the same value, so a box that is checked over a hidden layer fails.
        const QList<std::tuple<QCheckBox*, bool, QList<TCGFTable*>>> caixas = {
            {w->cbRota, rota, {w->cgfRota, w->cgfApoioRota}},
            {w->cbLabels, true, {w->cgfLabel}},
            {w->cbPontosApoio,
             apoio,
             {w->cgfPApoio, w->cgfPApoioViagem, w->cgfPApoioCliente, w->cgfPApoioGeral}},
            {w->cbAlvos, false, {w->cgfAlvos, w->cgfLbAlvos}},
            {w->cbAlvosViagem, false, {w->cgfAlvosViagem, w->cgfLbAlvosViagem}},
            {w->cbAreaSombra, true, {w->cgfAreaSombra, w->cgfLbAreaSombra}},
            {w->cbCidades, true, {w->cgfCid}},
            {w->cbPosicoes, true, {w->cgfPosicoes}}};
        for (const auto& [caixa, marcada, camadas] : caixas) {
            QCOMPARE(caixa->isChecked(), marcada);
            for (TCGFTable* t : camadas)
                QVERIFY2(visivel(t) == marcada, qPrintable(caixa->objectName()));
        }
        // the support points' labels need both boxes
        QCOMPARE(visivel(w->cgfLbPApoio), apoio);
        // The support labels depend on two boxes, so turning the labels off must hide them
        // whatever the support box says.
        w->cbLabels->setChecked(false);
        QVERIFY(!visivel(w->cgfLbPApoio));
        QVERIFY(!visivel(w->cgfLabel));
        w->cbAreaSombra->setChecked(false);
        QVERIFY(!visivel(w->cgfAreaSombra) && !visivel(w->cgfLbAreaSombra));
    }

    // With the limit set, the latest 50 positions, in date order.
    void limiteDePosicoes() {
        viagemComRota(1);
        // Sixty positions, one a minute, each 0.001 of a degree further south.
        for (int i = 0; i < 60; ++i)
            posicao(9, inicio_.addSecs(60 * (i + 1)), -23.0 - 0.001 * i, -46.0, 1);
        auto w = criaJanela();
        // The limit is text, as the context field holds it.
        w->LimitePosicoes = QStringLiteral("50");
        abre(*w, 0, 5);
        const std::vector<TTipoID>& p = w->cmPosicoes->Pontos();
        QCOMPARE(int(p.size()), 50);
        // a trip without route-deviation reports leaves their box and legend off
        QVERIFY(!w->cbNConf->isChecked());
        QVERIFY(!w->lbNConfRetorno->isEnabled() && !w->lbNConfDesvio->isEnabled());
        // With 60 positions and a limit of 50 the first ten are dropped, so the list runs from
        // minute 11 to minute 60. It must read forward in time although the latest ones were
        // chosen.
        QCOMPARE(p.front().Texto, inicio_.addSecs(60 * 11).toString("dd/MM/yyyy hh:mm:ss"));
        QCOMPARE(p.back().Texto, inicio_.addSecs(60 * 60).toString("dd/MM/yyyy hh:mm:ss"));
        QVERIFY(std::abs(w->Centro.Y - (-23.059)) < 1e-9);

        auto v = criaJanela();
        abre(*v, 0, 5);
        // Without the limit the same trip gives all 60.
        QCOMPARE(int(v->cmPosicoes->Pontos().size()), 60);
    }

    // Support points in the search box around the vehicle: the homologated ones in colour 5, the
    // others in 3; the search circle around the vehicle; the map centred on it.
    void pontosApoio() {
        viagemComRota(1);
        f().insere("TIPOPONTOAPOIO", {{"cdtipoapoio", 1}, {"dstipoapoio", "POSTO"}});
        // Adds a support point of type POSTO. The last argument is the active flag, which
        // erroAoCriarPonto() leaves out.
        const auto ponto = [this](int cd, const char* nome, double lat, double lon, int ativo) {
            f().insere("PONTOAPOIO", {{"cdapoio", cd},
                                      {"dsfantasia", nome},
                                      {"cdtipoapoio", 1},
                                      {"vllat", lat},
                                      {"vllong", lon},
                                      {"flativo", ativo}});
        };
        // d = 1000 / 105984 ≈ 0.00944 degrees
        ponto(1, "  PA VIAGEM  ", -23.005, -46.005, 1);
        ponto(2, "HOMOLOGADO", -22.995, -45.995, 1);
        // 0.02 of a degree is about 2120 m: outside the first search of 1000 m and inside the
        // second of 3000 m.
        ponto(3, "LONGE", -23.02, -46.0, 1);
        // Exactly where the vehicle is, so only its inactive flag can keep it out.
        ponto(4, "INATIVO", -23.0, -46.0, 0);
        ponto(5, "GERAL", -23.015, -46.0, 1);  // beyond 1000 m, within 3000 m
        f().insere("PontosApoioViagem", {{"cdViag", 5}, {"cdApoio", 1}});
        f().insere("PontosApoioViagem", {{"cdViag", 5}, {"cdApoio", 2}});
        // Point 2 belongs to the trip and is also linked to customer 101, and that link makes it
        // homologated.
        f().insere("PONTOAPOIOCLIENTE", {{"cdcli", 101}, {"cdapoio", 2}, {"flAtivo", 1}});
        auto w = criaJanela();
        w->CdCli = 101;
        w->CdViag = 5;
        w->FlPontosApoio = true;
        w->VlLatPos = -23.0;
        w->VlLongPos = -46.0;
        w->VlDistancia = 1000;
        // Called directly and not through AbreMapa(), so there is no modal run to answer.
        w->CarregaPontosApoio();
        const std::vector<TTipoID>& p = w->cmPApoio->Pontos();
        // The spaces around a name are trimmed and one is added after it, which is why the
        // expected texts end in a space.
        QCOMPARE(textos(p), (QStringList{"PA VIAGEM ", "HOMOLOGADO "}));
        QCOMPARE(cores(p), (QList<int>{3, 5}));
        QCOMPARE(figuras(w->cgfLbPApoio).size(), 2);
        const QList<Figura> raio = figuras(w->cgfRaioBusca);
        QCOMPARE(raio.size(), 1);
        const double d = 1000.0 / 105984;
        // The circle's half width is the same 0.00944 of a degree that limits the search box.
        QVERIFY(std::abs(raio[0].info.Extents.Right - (-46.0 + d)) < 1e-9);
        QCOMPARE(raio[0].info.Style.BrushColor, kdv::carto::TColor(16554211));
        QVERIFY(w->cbRaioBusca->isChecked());
        QCOMPARE(w->Centro.X, -46.0);
        QCOMPARE(w->Centro.Y, -23.0);

        // without the flag, by kind: the trip's, the customer's and the others
        f().insere("PONTOAPOIOCLIENTE", {{"cdcli", 101}, {"cdapoio", 3}, {"flAtivo", 1}});
        w->FlPontosApoio = false;
        w->VlDistancia = 3000;
        w->CarregaPontosApoio();
        // Points 1 and 2, both of the trip: the first gets the trip's colour 4, and the
        // homologated one keeps 5.
        QCOMPARE(cores(w->cmPApoioViagem->Pontos()), (QList<int>{4, 5}));
        // Only point 3. Point 2 is the customer's as well, but it is already among the trip's and
        // is not listed twice.
        QCOMPARE(cores(w->cmPApoioCliente->Pontos()), (QList<int>{1}));
        QCOMPARE(textos(w->cmPApoioGeral->Pontos()), QStringList{"GERAL "});
        QCOMPARE(cores(w->cmPApoioGeral->Pontos()), (QList<int>{-1}));
        // The list of the first search was emptied, so points from the two ways of loading do not
        // mix.
        QVERIFY(w->cmPApoio->Pontos().empty());
        // The second search replaces the circle of the first instead of adding another.
        QCOMPARE(figuras(w->cgfRaioBusca).size(), 1);
    }

    // A point that cannot be placed: the message with the point being read; the window stays.
    void erroAoCriarPonto() {
        viagemComRota(1);
        f().insere(
            "PONTOAPOIO",
            {{"cdapoio", 1}, {"dsfantasia", "POSTO UM"}, {"vllat", -23.15}, {"vllong", -46.3}});
        // Sequence 5 places the support point after the stretch's own two, which are therefore
        // already read when it fails.
        f().insere(
            "PONTOSTRECHO",
            {{"CDPONTO", 901}, {"CDTRECHO", 11}, {"VLSEQ", 5}, {"FLTIPOPONTO", 1}, {"CDAPOIO", 1}});
        auto w = criaJanela();
        w->FlCarregaRota = true;
        // Without a layer to work on, the support point cannot be created. The route's own layer
        // is untouched.
        w->cmApoioRota->LayerTrab().Layer = nullptr;
        abre(*w, 1, 5);
        // The failure produces one message, and the opening still reaches the modal run that
        // abre() checked.
        QCOMPARE(f().caixas.shown().size(), 1);
        const QString texto = f().caixas.shown()[0].text;
        // the coordinates as the workstation writes numbers
        const QRegularExpression esperado(
            "^" + QRegularExpression::escape(kErroPonto) +
            "\nTrecho: 901 - POSTO UM\nLatitude: -23[.,]15\nLongitude: -46[.,]3\n\n\\S");
        // The pattern accepts a comma or a point as decimal separator, and its last part requires
        // some error text after the blank line.
        QVERIFY2(esperado.match(texto).hasMatch(), qPrintable(texto));
        // the stretch's own points were read before it
        QCOMPARE(int(w->cmRota->Pontos().size()), 2);
    }

    // The consult's route view of a trip whose route is not a web route: the vector viewer
    // under another program's name, nothing under Korvid's.
    void consulta() {
        viagemComRota(1);
        // Gives the trip a horse to search by and a driver whose number must reach the viewer's
        // fields.
        f().db.exec(
            "UPDATE VIAGEM SET nrPlacaCavalo = 'AAA1111', cdEndRastr = '77', nrCPFMot1 = "
            "'12345678909' WHERE cdViag = 5");
        kdv::AppIdentity::instance().setExeFileName("Korvid.exe");
        TfrmConsAutEmb& c = *f().abre();
        c.dfCavalo->setText("AAA1111");
        c.pbPesquisa->click();
        QVERIFY(!c.bbVisualRotas->isEnabled());
        // The button is disabled and would ignore a click, so its action is called directly to
        // show that it opens nothing either.
        c.actBtnAEExecute();
        QCOMPARE(f().modal.ran(), QStringList());

        kdv::AppIdentity::instance().setExeFileName("Monitor.exe");
        // The search is repeated under the new program name before the button is used, because its
        // state was last seen as disabled.
        c.pbPesquisa->click();
        f().caixas.clear();
        int pontos = -1;
        QString placa, cpf;
        // Starts as true so that the final check passes only if the handler ran and found the
        // controls off.
        bool periodoLigado = true;
        // Runs while the window is open. The values are copied out and compared afterwards, when
        // the window may no longer exist.
        f().modal.expect([&](QDialog& d) {
            auto& w = dynamic_cast<TfrmVisualRotas&>(d);
            pontos = int(w.cmRota->Pontos().size());
            placa = w.edPlaca->text();
            cpf = w.edCpfMot1->text();
            periodoLigado = w.edDtIni->isEnabled() || w.cbPontosApoio->isEnabled();
            return int(QDialog::Accepted);
        });
        c.bbVisualRotas->click();
        QCOMPARE(f().modal.ran(), QStringList{"frmVisualRotas"});
        QCOMPARE(pontos, 2);
        QCOMPARE(placa, QStringLiteral("AAA1111"));
        QCOMPARE(cpf, QStringLiteral("12345678909"));
        QVERIFY(!periodoLigado);
    }

    // The positions window: a period over a day is refused; with a trip the operator chooses
    // whether the route is loaded; over 50 positions only the latest 50 go.
    void janelaPosicoes() {
        viagemComRota(1);
        for (int i = 0; i < 55; ++i)
            posicao(9, inicio_.addSecs(60 * (i + 1)), -23.0 - 0.001 * i, -46.0, 1);
        std::unique_ptr<TfrmMonitLand> p(kdv::forms::Forms::create<TfrmMonitLand>(nullptr));
        p->CdMonit = 9;
        p->CdCli = 101;
        // Two days before the trip's start to an hour after it: longer than the one day allowed.
        p->dfDtIni->setDateTime(inicio_.addDays(-2));
        p->dfDtFim->setDateTime(inicio_.addSecs(3600));
        p->CarregaPosicoes();
        QVERIFY(p->bbVisualRotas->isEnabled());
        f().caixas.clear();
        p->bbVisualRotas->click();
        QCOMPARE(f().caixas.shown().size(), 1);
        QCOMPARE(f().caixas.shown()[0].text,
                 QStringLiteral("Período informado não pode ser maior que 1 (um) dia!"));
        QCOMPARE(f().caixas.shown()[0].caption, QStringLiteral("Alerta"));
        // The refusal must come before the viewer is opened, so no dialog has run.
        QCOMPARE(f().modal.ran(), QStringList());

        p->CdViag = 5;
        p->cbTrazerTodos->setChecked(true);
        p->CarregaPosicoes();
        f().caixas.clear();
        // The answer to the question about loading the route. It is prepared before the click,
        // which shows the question at once.
        f().caixas.answer(kdv::ui::MsgButton::Yes);
        int rota = -1, posicoes = -1;
        f().modal.expect([&](QDialog& d) {
            auto& w = dynamic_cast<TfrmVisualRotas&>(d);
            rota = int(w.cmRota->Pontos().size());
            posicoes = int(w.cmPosicoes->Pontos().size());
            return int(QDialog::Accepted);
        });
        p->bbVisualRotas->click();
        QCOMPARE(f().caixas.shown().size(), 2);
        QCOMPARE(f().caixas.shown()[0].caption, QStringLiteral("Confirmação"));
        // No is the default button, so loading the route takes a deliberate Yes.
        QCOMPARE(f().caixas.shown()[0].defaultButton, kdv::ui::MsgButton::No);
        QCOMPARE(f().caixas.shown()[1].text,
                 QStringLiteral("Somente as últimas 50 (cinquenta) posições serão carregadas "
                                "inicialmente no mapa."));
        // The trip has one stretch of two points, so 2 shows that the Yes was followed.
        QCOMPARE(rota, 2);
        QCOMPARE(posicoes, 50);

        // opened from the trip route window it stays off
        p->FlAbertaDaRota = true;
        p->CarregaPosicoes();
        QVERIFY(!p->bbVisualRotas->isEnabled());
    }

    // The demo trip over the demo map folder, as an operator sees it.
    void demo() {
        QTemporaryDir pasta;
        QString erro;
        QVERIFY2(kdv::test::ConectaDemo(pasta, &erro), qPrintable(erro));
        // The general connection is pointed at the same demo database as db, so that a read
        // through either name finds the demo's data.
        kdv::db::Connection::named("AdoDbGeral")
            .setConnectionString(kdv::db::Connection::named("db").connectionString());
        kdv::Parametros().setValue(QStringLiteral("LocalMapa"), pasta.filePath("Mapas"));
        auto w = criaJanela();
        QVERIFY(w);
        w->CdMonit = 2002;
        w->CdCli = 102;
        w->CdEmpRastrea = 211;
        w->NrPlaca = QStringLiteral("QRS9012");
        w->FlCarregaRota = true;
        w->FlPontosApoio = true;
        w->VlLatPos = -23.23;
        w->VlLongPos = -46.0;
        w->VlDistancia = 5000;
        // Shows the window for 300 ms so that it paints. If the environment variable holds a file
        // name, a picture of the window is saved there for a person to look at.
        f().modal.expect([&](QDialog& d) {
            d.resize(1100, 760);
            d.show();
            QTest::qWait(300);
            if (const QString png = qEnvironmentVariable("KDV_ROTA_VETORIAL_PNG"); !png.isEmpty())
                d.grab().save(png);
            return int(QDialog::Accepted);
        });
        // Called directly and not through abre(), which would register a second answer of its own.
        w->AbreMapa(1, 607);
        const QList<int> coresRota = cores(w->cmRota->Pontos());
        // Compared as sets: the demo route must use colours 1, 2 and 3, however many points carry
        // each of them.
        QCOMPARE(QSet<int>(coresRota.begin(), coresRota.end()), (QSet<int>{1, 2, 3}));
        QCOMPARE(cores(w->cmNConf->Pontos()), (QList<int>{-1, 1}));
        QCOMPARE(figuras(w->cgfAreaSombra).size(), 2);
        QCOMPARE(cores(w->cmPApoio->Pontos()), (QList<int>{3, 5}));
        QCOMPARE(int(w->cmPosicoes->Pontos().size()), 11);
        QVERIFY(f().caixas.shown().isEmpty());
    }
};

QTEST_MAIN(TestRotaVetorial)
#include "tst_rota_vetorial.moc"
