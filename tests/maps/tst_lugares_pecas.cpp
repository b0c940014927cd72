// The pieces the windows of places share: the coordinate edits bound and unbound, the
// database functions of the coordinate texts, and the places of the demo installation.

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

#include "db/DemoInstallation.h"
#include "maps/places/CoordenadaEdit.h"
#include "platform/data/DataSet.h"
#include "platform/db/Connection.h"
#include "tests/maps/PlacesFixture.h"
#include "tests/support/FreshDatabase.h"
#include "tests/support/ScriptedDialogs.h"

using kdv::data::DataSet;
using kdv::data::DataSetState;
using kdv::maps::CoordenadaEdit;
using kdv::maps::Eixo;

namespace {

// A window with a latitude and a longitude edit and a plain edit to move the focus to.
struct Janela {
    // Declared first because the edits below take it as their parent while the members are being
    // initialised. As their parent it also deletes them, so the plain pointers need no clean-up.
    QWidget widget;
    CoordenadaEdit* latitude = new CoordenadaEdit(Eixo::Latitude, &widget);
    CoordenadaEdit* longitude = new CoordenadaEdit(Eixo::Longitude, &widget);
    QLineEdit* outro = new QLineEdit(&widget);

    Janela() {
        auto* layout = new QVBoxLayout(&widget);
        // The casts give the braced list one element type; the three pointers are of two different
        // classes.
        for (QWidget* w : {static_cast<QWidget*>(latitude), static_cast<QWidget*>(longitude),
                           static_cast<QWidget*>(outro)})
            layout->addWidget(w);
        widget.show();
        // A widget has the focus only in the active window, so without this the hasFocus() checks
        // and the checks made on leaving an edit would not work.
        QApplication::setActiveWindow(&widget);
    }
    CoordenadaEdit* edit(bool longitudeEdit) const { return longitudeEdit ? longitude : latitude; }
    // Leaves the current edit by moving the focus to the plain one, which is the moment a
    // coordinate edit checks its text. The events are processed so that whatever the move has
    // queued is done on return.
    void sai() const {
        outro->setFocus();
        QCoreApplication::processEvents();
    }
};

}  // namespace

// The boxes, the SQL helpers and the typing of coordinates come from the fixture; setUp and
// tearDown run around each test through init and cleanup.
class TestLugaresPecas : public kdv::test::PlacesFixture {
    Q_OBJECT

    std::unique_ptr<DataSet> ponto(int cdRef) {
        // The caller owns the data set and must keep it alive longer than the edits bound to it.
        // The tests do so by declaring it before the window, which is then destroyed first.
        auto ds = std::make_unique<DataSet>(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
        ds->setCachedUpdates(true);
        ds->open(QStringLiteral("SELECT * FROM PONTOREF WHERE CDREF = %1").arg(cdRef));
        return ds;
    }

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    // Typed coordinates reach the field only when the validator takes them; a refused text
    // shows the validator's message when the edit is left, gives way to the field's text and
    // takes the focus back.
    void boundEditTakesOnlyValidTexts_data() {
        QTest::addColumn<bool>("longitude");
        QTest::addColumn<QString>("typed");
        // A refusal text is the exact message of the box expected on leaving. The degrees count
        // for the accepted rows alone; the refused ones carry 0.0 as a filler.
        QTest::addColumn<QString>("refusal");  // empty: accepted
        QTest::addColumn<double>("degrees");
        // 23 + 32/60 + 51/3600 = 23.5475, negative because the south is.
        QTest::newRow("south") << false << "23:32:51(S)"
                               << "" << -23.5475;
        // The small n is accepted, and the edit must show it as a capital once it has been left.
        QTest::newRow("north typed in lower case") << false << "23:32:51(n)"
                                                   << "" << 23.5475;
        QTest::newRow("zero") << false << "00:00:00(N)"
                              << "" << 0.0;
        // The limit itself is valid; one second more, in the next row, is refused with the message
        // about the degrees although the degrees alone read 90.
        QTest::newRow("pole") << false << "90:00:00(S)"
                              << "" << -90.0;
        QTest::newRow("beyond the pole")
            << false << "90:00:01(N)"
            << "Valor do(s) Grau(s) da Coordenada esta inválido" << 0.0;
        // Minutes and seconds run to 59, and each part has a message of its own.
        QTest::newRow("minutes") << false << "23:60:00(S)"
                                 << "Valor do(s) Minuto(s) da Coordenada esta inválido" << 0.0;
        QTest::newRow("seconds") << false << "23:00:60(S)"
                                 << "Valor do(s) Segundos(s) da Coordenada esta inválido" << 0.0;
        QTest::newRow("hemisphere")
            << false << "23:32:51(X)"
            << "Valor do sentido (N=Norte ou S=Sul) da Coordenada esta inválido" << 0.0;
        QTest::newRow("half typed")
            << false << "23:3"
            << "Formato da coordenada esta inválido [GG:MM:SS(X)] onde X pode ser N ou S" << 0.0;
        // Erasing a bound edit is an error of format. An unbound one may be left empty, as
        // unboundEditChecksWhenLeft shows.
        QTest::newRow("erased")
            << false << ""
            << "Formato da coordenada esta inválido [GG:MM:SS(X)] onde X pode ser N ou S" << 0.0;
        // West is negative and east positive: 46 degrees and 38 minutes (O) give about -46.6333.
        // The longitude has three digits for the degrees and ends at 180, which is still valid.
        QTest::newRow("west") << true << "046:38:00(O)"
                              << "" << -(46 + 38 / 60.0);
        QTest::newRow("east limit") << true << "180:00:00(L)"
                                    << "" << 180.0;
        QTest::newRow("beyond 180") << true << "181:00:00(L)"
                                    << "Valor do(s) Grau(s) da Coordenada esta inválido" << 0.0;
        // N is a proper direction but not for this axis, so the message names L and O.
        QTest::newRow("north as a direction")
            << true << "046:38:00(N)"
            << "Valor do sentido (L=Leste ou O=Oeste) da Coordenada esta inválido" << 0.0;
        QTest::newRow("half typed longitude")
            << true << "46"
            << "Formato da coordenada esta inválido [GGG:MM:SS(X)] onde X pode ser L ou O" << 0.0;
    }
    void boundEditTakesOnlyValidTexts() {
        QFETCH(bool, longitude);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        QFETCH(double, degrees);
        auto ds = ponto(1);
        Janela j;
        j.latitude->setDataSource(ds.get(), QStringLiteral("VLLAT"));
        j.longitude->setDataSource(ds.get(), QStringLiteral("VLLONG"));
        // Reference point 1 has both coordinates. These two texts are also what a refused edit
        // must return to.
        QCOMPARE(j.latitude->text(), QStringLiteral("23:21:39(S)"));
        QCOMPARE(j.longitude->text(), QStringLiteral("046:46:25(O)"));
        CoordenadaEdit* edit = j.edit(longitude);
        const QString campo = longitude ? QStringLiteral("VLLONG") : QStringLiteral("VLLAT");
        // Read before typing, to prove later that a refused text never changed the field.
        const double antes = ds->fieldByName(campo).asFloat();

        // Queued before the typing, together with the message it must meet, because the box opens
        // while the edit is being left.
        if (!refusal.isEmpty())
            boxes_->answer(kdv::ui::MsgButton::Ok, refusal);
        typeCoordinate(edit, typed);
        // The data set must already be in Edit while the focus is still in the edit. The tolerance
        // allows for the rounding in sums of sixtieths.
        if (refusal.isEmpty()) {
            // A complete, valid text is the field's value at once.
            QCOMPARE(ds->state(), DataSetState::Edit);
            QVERIFY(qAbs(ds->fieldByName(campo).asFloat() - degrees) < 1e-9);
        }
        j.sai();
        checkBoxes();
        if (refusal.isEmpty()) {
            // Leaving the edit must not alter the value a second time; it just tidies the text
            // into capitals.
            QVERIFY(qAbs(ds->fieldByName(campo).asFloat() - degrees) < 1e-9);
            QCOMPARE(edit->text(), typed.toUpper());
            QVERIFY(j.outro->hasFocus());
            return;
        }
        QCOMPARE(boxes_->shown().first().caption, QStringLiteral("Aviso"));
        // An exact comparison of floating numbers is right here, since the field must not have
        // been written at all.
        QCOMPARE(ds->fieldByName(campo).asFloat(), antes);
        QCOMPARE(edit->text(),
                 longitude ? QStringLiteral("046:46:25(O)") : QStringLiteral("23:21:39(S)"));
        // The focus may come back through a later event, so the check keeps trying for a while
        // instead of looking once.
        QTRY_VERIFY(edit->hasFocus());
    }

    // A record whose coordinate is empty shows the zero text, which counts as no coordinate;
    // no record, no text; a move shows the new record's text.
    void boundEditFollowsTheRecord() {
        // Only the key and the name are given, so both coordinates of this point are NULL.
        exec(QStringLiteral("INSERT INTO PontoRef (cdref, dsnome) VALUES (9, 'SEM COORDENADA')"));
        DataSet ds(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
        // The order puts point 1 first, so that next() moves from a record with coordinates to one
        // without.
        ds.open(QStringLiteral("SELECT * FROM PONTOREF WHERE CDREF IN (1, 9) ORDER BY CDREF"));
        Janela j;
        j.latitude->setDataSource(&ds, QStringLiteral("VLLAT"));
        j.longitude->setDataSource(&ds, QStringLiteral("VLLONG"));
        QCOMPARE(j.latitude->text(), QStringLiteral("23:21:39(S)"));
        QVERIFY(!j.latitude->semCoordenada());
        ds.next();
        // NULL is shown as zero degrees, not as an empty edit, so vazio() would not reveal it;
        // semCoordenada() is the question to ask.
        QCOMPARE(j.latitude->text(), QStringLiteral("00:00:00(N)"));
        QCOMPARE(j.longitude->text(), QStringLiteral("000:00:00(L)"));
        QVERIFY(j.latitude->semCoordenada());
        QVERIFY(j.longitude->semCoordenada());
        // The same data set is opened again without records and the edits stay bound to it. They
        // must drop the zero text and become really empty.
        ds.open(QStringLiteral("SELECT * FROM PONTOREF WHERE CDREF < 0"));
        QVERIFY(j.latitude->vazio());
        QVERIFY(j.latitude->semCoordenada());
    }

    // Unbound (criteria, centres): a refused text stays for correcting and keeps the focus; an
    // empty edit is no error.
    void unboundEditChecksWhenLeft() {
        Janela j;
        // Entering and leaving without typing must pass without a box.
        j.latitude->setFocus();
        j.sai();
        QVERIFY(j.latitude->vazio());
        QCOMPARE(boxes_->shown().size(), 0);

        // Without a field to fall back on, the refused 95 degrees stay in the edit. A bound edit
        // would have gone back to the record's text.
        boxes_->answer(kdv::ui::MsgButton::Ok,
                       QStringLiteral("Valor do(s) Grau(s) da Coordenada esta inválido"));
        typeCoordinate(j.latitude, QStringLiteral("95:00:00(S)"));
        j.sai();
        checkBoxes();
        QCOMPARE(j.latitude->text(), QStringLiteral("95:00:00(S)"));
        QTRY_VERIFY(j.latitude->hasFocus());

        typeCoordinate(j.latitude, QStringLiteral("22:54:20(S)"));
        j.sai();
        checkBoxes();
        // 22 + 54/60 + 20/3600 is about 22.9056, negative for the south.
        QVERIFY(qAbs(j.latitude->graus() - -(22 + 54 / 60.0 + 20 / 3600.0)) < 1e-12);
        // 0.0608 * 60 = 3.648 gives 3 minutes, and 0.648 * 60 = 38.88 is rounded to 39 seconds.
        j.longitude->setGraus(-47.0608);
        QCOMPARE(j.longitude->text(), QStringLiteral("047:03:39(O)"));
    }

    // The database functions give the registers' degree texts; NULL stays NULL.
    void coordinateTextFunctions() {
        exec(QStringLiteral("INSERT INTO PontoRef (cdref, dsnome) VALUES (9, 'SEM COORDENADA')"));
        // Sorted by code, so the rows below are points 1, 5 and 9 in that order.
        const auto r = rows(QStringLiteral(
            "SELECT dbo.GISConvLatFloatToStr(vllat), dbo.GISConvLongFloatToStr(vllong) "
            "FROM PontoRef WHERE cdref IN (1, 5, 9) ORDER BY cdref"));
        QCOMPARE(r.size(), 3);
        // The same two texts the bound edits show for point 1: the database functions and the
        // edits must agree.
        QCOMPARE(r[0],
                 (QVariantList{QStringLiteral("23:21:39(S)"), QStringLiteral("046:46:25(O)")}));
        QCOMPARE(r[1],
                 (QVariantList{QStringLiteral("22:50:28(S)"), QStringLiteral("047:13:02(O)")}));
        // Here the functions differ from the edit, which shows an empty coordinate as the zero
        // text.
        QVERIFY(r[2][0].isNull());
        QVERIFY(r[2][1].isNull());
    }

    // The demo's places hang together: every city at its coordinates in a listed state and
    // country, the street map's city, typed reference points, keys drawn above the demo's
    // codes, and the demo group's rights for both registers under module 20.
    void demoPlaces() {
        QTemporaryDir dir;
        QString erro;
        QVERIFY2(kdv::demo::ensureDemoInstallation(dir.path(), dir.filePath("Korvid.INI"), &erro),
                 qPrintable(erro));
        // Points the shared connection name at the demo's database, so that the queries below read
        // the demo's data and not the fixture's. It has to come after the demo has been created.
        kdv::db::Connection::named(QStringLiteral("db"))
            .setConnectionString(
                kdv::db::ConnectionData::embedded(dir.filePath(kdv::demo::kPastaDados),
                                                  kdv::demo::kBancoDemo + QStringLiteral(".db"))
                    .toString());
        // Gives the first column of the first row as a number. value(0) returns a default where
        // there is no row, so an empty result counts as 0.
        const auto valor = [this](const char* sql) {
            return rows(QString::fromUtf8(sql)).value(0).value(0).toInt();
        };
        QVERIFY(valor("SELECT COUNT(*) FROM CIDADE") >= 15);
        // NULL is tested separately because NOT BETWEEN is not true for it and would let such a
        // city pass. The ranges are a box of latitudes -34 to 6 and longitudes -74 to -34.
        QCOMPARE(valor("SELECT COUNT(*) FROM CIDADE WHERE vlLat IS NULL OR vlLong IS NULL "
                       "OR vlLat NOT BETWEEN -34 AND 6 OR vlLong NOT BETWEEN -74 AND -34"),
                 0);
        // The left joins keep a city whose state or country is missing, so the last table's NULL
        // key catches a break at either step.
        QCOMPARE(valor("SELECT COUNT(*) FROM CIDADE C LEFT JOIN estado E ON E.cdUF = C.CDUF "
                       "LEFT JOIN pais P ON P.cdPais = E.cdPais WHERE P.cdPais IS NULL"),
                 0);
        QVERIFY(valor("SELECT COUNT(*) FROM pais") >= 4);
        // Compares the whole result: exactly one city has a street map.
        QCOMPARE(rows(QStringLiteral("SELECT C.DSNOMECID, M.MAPA FROM CIDADEMAPAS M "
                                     "INNER JOIN CIDADE C ON C.cdCid = M.CDCID")),
                 (QList<QVariantList>{{QStringLiteral("CAMPINAS"), QStringLiteral("CAMPINAS")}}));
        QVERIFY(valor("SELECT COUNT(*) FROM PontoRef") >= 5);
        // The map's address search finds the demo's streets, and its cities by name.
        const auto achado = [this](const char* texto) {
            const auto r = rows(QStringLiteral("EXEC CLRRetornaEndereco '%1'").arg(texto));
            return r.isEmpty() ? QString() : r[0][0].toString() + u'|' + r[0][12].toString();
        };
        // The search text has neither capitals nor the accent of São Paulo, yet it must find the
        // street, number included.
        QCOMPARE(achado("avenida paulista 1578 sao paulo"),
                 QStringLiteral("Avenida Paulista, 1578 - Bela Vista, São Paulo - SP, 01310-200, "
                                "Brasil|-23.561414"));
        QCOMPARE(achado("Recife"), QStringLiteral("RECIFE - PE, BRASIL|-8.0476"));
        QCOMPARE(valor("SELECT COUNT(*) FROM PontoRef R LEFT JOIN tipoPtoRef T "
                       "ON T.cdtiporef = R.cdtiporef WHERE T.cdtiporef IS NULL"),
                 0);
        // The counters must stand above the highest code in use, otherwise a newly drawn key could
        // meet one of the demo's own.
        QVERIFY(valor("SELECT vlContador FROM Contador WHERE nmCampo = 'CDCID'") >
                valor("SELECT MAX(cdCid) FROM CIDADE"));
        QVERIFY(valor("SELECT vlContador FROM Contador WHERE nmCampo = 'CDREF'") >
                valor("SELECT MAX(cdref) FROM PontoRef"));
        // The underscore in LIKE stands for exactly one character, so each pattern covers the
        // codes that differ in the last place. The 10 is the total for both patterns together.
        QCOMPARE(valor("SELECT COUNT(*) FROM APLGRUPO A INNER JOIN OP O ON O.CDGRUPO = A.CDGRUPO "
                       "WHERE O.DSNOMEACESSO = 'DEMO' AND (A.CDAPL LIKE '20003000_' "
                       "OR A.CDAPL LIKE '20008500_')"),
                 10);
    }
};

// As the test class is declared in this source file, its moc code is included below, after the
// class.
QTEST_MAIN(TestLugaresPecas)
#include "tst_lugares_pecas.moc"
