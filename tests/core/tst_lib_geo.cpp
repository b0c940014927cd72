// Coordinate texts, the planar computations on decimal degrees, and the place searches' typed
// distances and search boxes.

#include <QtTest>

#include "core/lib/NumberText.h"
#include "core/lib/UCoordenadas.h"
#include "core/lib/UCriterioRaio.h"
#include "core/lib/UGeometriaPlana.h"
#include "tests/support/ScriptedDialogs.h"

using namespace kdv;

// No default locale is set in this class, so the decimal comma rows of typedNumbers must hold
// under whatever locale the process starts with.
class TestLibGeo : public QObject {
    Q_OBJECT
private slots:
    void textToDegrees_data() {
        QTest::addColumn<bool>("longitude");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("degrees");
        // 23 + 30/60 gives 23.5, and S makes it negative; the letter is accepted in either case.
        QTest::newRow("south") << false << "23:30:00(S)" << -23.5;
        QTest::newRow("south lower case") << false << "23:30:00(s)" << -23.5;
        // 5 + 6/60 + 36/3600 = 5 + 0.1 + 0.01 = 5.11.
        QTest::newRow("north") << false << "05:06:36(N)" << 5.11;
        QTest::newRow("blank leading field") << false << " 5:06:36(N)" << 5.11;
        // Reading does not judge the letter: X or no letter at all gives a positive value, though
        // ValidaLatitude refuses both.
        QTest::newRow("other letter positive") << false << "23:30:00(X)" << 23.5;
        QTest::newRow("no letter positive") << false << "23:30:00" << 23.5;
        // One bad field makes the whole result 0, which is also what a text on the equator gives.
        // A caller that must tell them apart has to validate the text first.
        QTest::newRow("bad field") << false << "2A:30:00(S)" << 0.0;
        QTest::newRow("empty") << false << "" << 0.0;
        QTest::newRow("west") << true << "046:15:00(O)" << -46.25;
        QTest::newRow("east") << true << "046:15:00(L)" << 46.25;
        QTest::newRow("west limit") << true << "180:00:00(O)" << -180.0;
        // Longitude has three places for degrees. With only two digits the colon falls into the
        // degrees field, so the text does not parse and gives 0.
        QTest::newRow("latitude positions") << true << "46:15:00(O)" << 0.0;
    }
    void textToDegrees() {
        QFETCH(bool, longitude);
        QFETCH(QString, text);
        QFETCH(double, degrees);
        const double got = longitude ? LongitudeParaGraus(text) : LatitudeParaGraus(text);
        // Sixtieths are not exact in binary, hence the small tolerance; 17 significant digits show
        // a double's value in full when the check fails.
        QVERIFY2(qAbs(got - degrees) < 1e-12, qPrintable(QString::number(got, 'g', 17)));
    }

    void degreesToText_data() {
        QTest::addColumn<bool>("longitude");
        QTest::addColumn<double>("degrees");
        QTest::addColumn<QString>("text");
        QTest::newRow("south") << false << -23.5 << "23:30:00(S)";
        QTest::newRow("zero is north") << false << 0.0 << "00:00:00(N)";
        QTest::newRow("seconds rounded") << false << 5.11 << "05:06:36(N)";
        // The fraction is 59 minutes and 59.964 seconds, which rounds to 60. The carry has to run
        // through minutes into degrees, or the text would hold a 60 that the validators refuse.
        QTest::newRow("60 seconds carry to minutes") << false << 10.99999 << "11:00:00(N)";
        // Rounding may reach the limit itself but not pass it, and 90:00:00 is still a valid
        // latitude.
        QTest::newRow("carry to the limit") << false << -89.9999999 << "90:00:00(S)";
        // 0.03125 degrees is 112.5 seconds, that is 1 minute and 52.5 seconds. The fraction is
        // exact in binary, so this is a true tie and goes to the even 52.
        QTest::newRow("half second rounded down to even") << false << 10.03125 << "10:01:52(N)";
        // 337.5 seconds is 5 minutes and 37.5 seconds, a tie that goes up to the even 38.
        QTest::newRow("half second rounded up to even") << false << 0.09375 << "00:05:38(N)";
        // The letter comes from the sign before rounding, so a tiny negative value reads S
        // although its digits are all zero.
        QTest::newRow("tiny south") << false << -0.0000001 << "00:00:00(S)";
        QTest::newRow("west") << true << -46.25 << "046:15:00(O)";
        QTest::newRow("east small") << true << 7.5 << "007:30:00(L)";
        QTest::newRow("carry in longitude") << true << 179.9999999 << "180:00:00(L)";
        // Not-a-number gives a well-formed zero text, so the result does not reveal that the input
        // was unusable.
        QTest::newRow("not a number") << true << qQNaN() << "000:00:00(L)";
    }
    void degreesToText() {
        QFETCH(bool, longitude);
        QFETCH(double, degrees);
        QFETCH(QString, text);
        QCOMPARE(longitude ? GrausParaLongitude(degrees) : GrausParaLatitude(degrees), text);
    }

    // Every value in range formats to a text its validator accepts and that reads back to
    // within half a second.
    void formattedTextsValidate() {
        // No answers are prepared, because both validators are called with false and must stay
        // silent.
        test::ScriptedMessages boxes;
        // Steps of 0.007 degrees give 51,429 longitudes over both hemispheres; halving each one
        // covers the latitude range with the same loop.
        for (int i = -180000; i <= 180000; i += 7) {
            // The factor pulls the first value just inside the limit: -180 becomes -179.99999982,
            // which must still be written as 180:00:00(O).
            const double lon = i / 1000.0 * (1 - 1e-9);
            const double lat = lon / 2;
            const QString latText = GrausParaLatitude(lat);
            const QString lonText = GrausParaLongitude(lon);
            QVERIFY2(ValidaLatitude(latText, false), qPrintable(latText));
            QVERIFY2(ValidaLongitude(lonText, false), qPrintable(lonText));
            // Rounding to whole seconds moves a value by at most half a second, about 0.000139
            // degrees; the small addition covers floating-point error.
            QVERIFY(qAbs(LatitudeParaGraus(latText) - lat) <= 0.5 / 3600 + 1e-12);
            QVERIFY(qAbs(LongitudeParaGraus(lonText) - lon) <= 0.5 / 3600 + 1e-12);
        }
        QVERIFY(boxes.shown().isEmpty());
    }

    // The checks run in a fixed order: format, degrees, minutes, seconds, letter. Several rows
    // break more than one rule, to prove which message wins.
    void validators_data() {
        QTest::addColumn<bool>("longitude");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");  // empty: valid
        const QString latFormat = QStringLiteral(
            "Formato da coordenada esta inválido [GG:MM:SS(X)] onde X pode ser N ou S");
        const QString lonFormat = QStringLiteral(
            "Formato da coordenada esta inválido [GGG:MM:SS(X)] onde X pode ser L ou O");
        const QString degree = QStringLiteral("Valor do(s) Grau(s) da Coordenada esta inválido");
        const QString minute = QStringLiteral("Valor do(s) Minuto(s) da Coordenada esta inválido");
        const QString second =
            QStringLiteral("Valor do(s) Segundos(s) da Coordenada esta inválido");
        const QString ns =
            QStringLiteral("Valor do sentido (N=Norte ou S=Sul) da Coordenada esta inválido");
        const QString lo =
            QStringLiteral("Valor do sentido (L=Leste ou O=Oeste) da Coordenada esta inválido");
        QTest::newRow("lat below limit") << false << "89:59:59(N)"
                                         << "";
        QTest::newRow("lat at limit") << false << "90:00:00(S)"
                                      << "";
        QTest::newRow("lat lower case") << false << "23:30:00(s)"
                                        << "";
        QTest::newRow("lat zero") << false << "00:00:00(N)"
                                  << "";
        // Only the positions count: the characters between the fields are not checked, so blanks
        // can replace the colons and parentheses.
        QTest::newRow("lat other separators") << false << "23 30 00 S "
                                              << "";
        // The limit applies to the whole angle, not to the degrees field alone: one second past 90
        // degrees is reported as a degree error.
        QTest::newRow("lat over limit") << false << "90:00:01(N)" << degree;
        // The sign parses as part of the number, so this is a range error and not a format error.
        // The hemisphere belongs in the letter.
        QTest::newRow("lat negative") << false << "-1:00:00(S)" << degree;
        QTest::newRow("lat minutes 60") << false << "23:60:00(S)" << minute;
        QTest::newRow("lat seconds 60") << false << "23:30:60(S)" << second;
        QTest::newRow("lat minutes 59") << false << "23:59:00(S)"
                                        << "";
        QTest::newRow("lat minutes below zero") << false << "23:-1:00(S)" << minute;
        QTest::newRow("lat seconds below zero") << false << "23:30:-1(S)" << second;
        // Taken together this is 91 degrees, over the limit, so the degree message comes before
        // the one for minutes.
        QTest::newRow("degrees decided before minutes") << false << "90:60:00(N)" << degree;
        // 89 degrees and 60 minutes make exactly 90, which is not over the limit, so the check
        // goes on to the minutes and fails there.
        QTest::newRow("minutes that reach the limit") << false << "89:60:00(N)" << minute;
        QTest::newRow("minutes decided before seconds") << false << "23:60:60(X)" << minute;
        QTest::newRow("seconds decided before the letter") << false << "23:30:60(X)" << second;
        // Leading blanks are allowed in a field, trailing ones are not.
        QTest::newRow("lat leading blank in seconds") << false << "23:30: 5(S)"
                                                      << "";
        // A blank after the digit makes the field unreadable, which is reported as a format error
        // and not as a seconds error.
        QTest::newRow("lat trailing blank in seconds") << false << "23:30:5 (S)" << latFormat;
        QTest::newRow("format decided first") << false << "9A:60:60(X)" << latFormat;
        QTest::newRow("lat hemisphere") << false << "23:30:00(X)" << ns;
        // L is a valid letter for longitude only; each axis accepts just its own pair.
        QTest::newRow("lat east letter") << false << "23:30:00(L)" << ns;
        QTest::newRow("lat hemisphere missing") << false << "23:30:00" << ns;
        QTest::newRow("lat letter in degrees") << false << "2A:30:00(S)" << latFormat;
        QTest::newRow("lat empty") << false << "" << latFormat;
        QTest::newRow("lon at limit") << true << "180:00:00(O)"
                                      << "";
        QTest::newRow("lon zero") << true << "000:00:00(L)"
                                  << "";
        QTest::newRow("lon over limit") << true << "180:00:01(L)" << degree;
        QTest::newRow("lon minutes") << true << "046:61:00(O)" << minute;
        QTest::newRow("lon below limit") << true << "179:59:59(L)"
                                         << "";
        QTest::newRow("lon minutes 60") << true << "046:60:00(O)" << minute;
        QTest::newRow("lon seconds 60") << true << "046:15:60(O)" << second;
        QTest::newRow("lon negative") << true << "-01:00:00(O)" << degree;
        QTest::newRow("lon north letter") << true << "046:15:00(N)" << lo;
        // The missing leading zero shifts all the fields by one place, so the format check fails
        // before any range is looked at.
        QTest::newRow("lon written as latitude") << true << "46:15:00(O)" << lonFormat;
    }
    void validators() {
        QFETCH(bool, longitude);
        QFETCH(QString, text);
        QFETCH(QString, message);
        test::ScriptedMessages boxes;
        boxes.answerAllWithDefault(true);
        // The verdict must be the same with and without the box; one collector covers both calls,
        // so a box from the silent one would show up as a second message.
        for (bool show : {false, true}) {
            const bool ok = longitude ? ValidaLongitude(text, show) : ValidaLatitude(text, show);
            QCOMPARE(ok, message.isEmpty());
        }
        if (message.isEmpty()) {
            QVERIFY(boxes.shown().isEmpty());
            return;
        }
        QCOMPARE(boxes.texts(), QStringList{message});  // only the call that asked for it
        QCOMPARE(boxes.shown()[0].caption, QStringLiteral("Aviso"));
        QCOMPARE(boxes.shown()[0].buttons, ui::MsgButtons(ui::MsgButton::Ok));
    }

    void searchBoxAndDistance() {
        double latMin, lonMin, latMax, lonMax;
        QVERIFY(RetanguloRaio(-23.5, -46.25, 10000, latMin, lonMin, latMax, lonMax));
        // 105984 is the number of metres per degree used here, on both axes alike, so the box has
        // equal sides in degrees whatever the latitude.
        const double d = 10000 / 105984.0;
        QCOMPARE(latMin, -23.5 - d);
        QCOMPARE(lonMin, -46.25 - d);
        QCOMPARE(latMax, -23.5 + d);
        QCOMPARE(lonMax, -46.25 + d);
        // Checks the test's own arithmetic against a written-out value: 10 km is about 0.0944
        // degrees.
        QVERIFY(qAbs(d - 0.0944) < 0.0001);

        // A 3-4-5 triangle in degrees: the distance is plain Pythagoras times the metres per
        // degree, with no correction for latitude.
        QCOMPARE(DistanciaPlana(0, 0, 3, 4), 5 * 105984.0);
        // Swapping the two points must not change the distance.
        QCOMPARE(DistanciaPlana(-23.5, -46.25, -23.4, -46.3),
                 DistanciaPlana(-23.4, -46.3, -23.5, -46.25));
        QCOMPARE(DistanciaPlana(-23.5, -46.25, -23.5, -46.25), 0.0);

        double lat, lon;
        // Each coordinate is averaged by itself: (-23 - 24) / 2 = -23.5 and (-46 - 47) / 2 =
        // -46.5.
        QVERIFY(PontoMedio(-23.0, -46.0, -24.0, -47.0, lat, lon));
        QCOMPARE(lat, -23.5);
        QCOMPARE(lon, -46.5);
    }

    void projection_data() {
        QTest::addColumn<QList<double>>("line");  // x1, y1, x2, y2
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<QPointF>("foot");
        QTest::newRow("diagonal") << QList<double>{0, 0, 2, 2} << QPointF(2, 0) << QPointF(1, 1);
        QTest::newRow("constant second coordinate")
            << QList<double>{0, 1, 4, 1} << QPointF(2, 5) << QPointF(2, 1);
        QTest::newRow("point on the line")
            << QList<double>{0, 0, 2, 4} << QPointF(1, 2) << QPointF(1, 2);
        // The projection is onto the endless line: the foot (5, 0) lies past the end at (1, 0) and
        // is not pulled back to it.
        QTest::newRow("beyond the segment")
            << QList<double>{0, 0, 1, 0} << QPointF(5, 3) << QPointF(5, 0);
        // Here the first coordinate does not change, so a slope computed as a quotient would
        // divide by zero; the foot must still be found.
        QTest::newRow("constant first coordinate")
            << QList<double>{1, 0, 1, 5} << QPointF(3, 2) << QPointF(1, 2);
        // Two equal points give no direction. The call still succeeds and returns that point as
        // the foot.
        QTest::newRow("one point") << QList<double>{1, 1, 1, 1} << QPointF(3, 2) << QPointF(1, 1);
        // Each coordinate of the first point differs, so none can stand for another.
        QTest::newRow("sloped line off the origin")
            << QList<double>{1, 3, 3, 7} << QPointF(6, 4) << QPointF(2.4, 5.8);
    }
    void projection() {
        QFETCH(QList<double>, line);
        QFETCH(QPointF, point);
        QFETCH(QPointF, foot);
        double x, y;
        // For the sloped row the direction is (2, 4) and the point's offset from the start (5, 1).
        // Their product 14 over the squared length 20 gives 0.7, so the foot is (1 + 1.4, 3 + 2.8)
        // = (2.4, 5.8).
        QVERIFY(ProjecaoPontoReta(line[0], line[1], line[2], line[3], point.x(), point.y(), x, y));
        QVERIFY2(qAbs(x - foot.x()) < 1e-12 && qAbs(y - foot.y()) < 1e-12,
                 qPrintable(QStringLiteral("%1 %2").arg(x).arg(y)));
    }

    void positionOnSegment_data() {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<double>("tolerance");
        // 1 is near the start, 2 near the end, 3 before the start, 4 beyond the end, and 5 is what
        // remains between them.
        QTest::addColumn<int>("position");
        // Segment from (0, 0) to (0.01, 0): about 1060 metres.
        QTest::newRow("at start") << QPointF(0, 0) << 100.0 << 1;
        QTest::newRow("at start, tiny tolerance") << QPointF(0, 0) << 1e-9 << 1;
        // 0.0005 degrees is about 53 metres, inside the tolerance of 100.
        QTest::newRow("near start") << QPointF(0.0005, 0) << 100.0 << 1;
        QTest::newRow("at end") << QPointF(0.01, 0) << 100.0 << 2;
        // This point is about 53 metres past the end, so nearness is decided before the test for
        // lying outside the segment.
        QTest::newRow("near end outside") << QPointF(0.0105, 0) << 100.0 << 2;
        QTest::newRow("beyond end") << QPointF(0.02, 0) << 100.0 << 4;
        QTest::newRow("before start") << QPointF(-0.01, 0) << 100.0 << 3;
        QTest::newRow("between") << QPointF(0.005, 0) << 100.0 << 5;
        // With zero tolerance nothing is near, since a distance of 0 is not less than 0; the ends
        // themselves then count as between.
        QTest::newRow("zero tolerance at start") << QPointF(0, 0) << 0.0 << 5;
        QTest::newRow("zero tolerance at end") << QPointF(0.01, 0) << 0.0 << 5;
        // A whole degree off the line is still 5: the code tells the place along the segment's
        // direction and says nothing about the distance to the line.
        QTest::newRow("equidistant far off the line") << QPointF(0.005, 1) << 100.0 << 5;
        QTest::newRow("far off the line past the end") << QPointF(0.011, 1) << 100.0 << 4;
        QTest::newRow("far off the line before the start") << QPointF(-0.001, 1) << 100.0 << 3;
    }
    void positionOnSegment() {
        QFETCH(QPointF, point);
        QFETCH(double, tolerance);
        QFETCH(int, position);
        QCOMPARE(PosicaoPontoSegmento(0, 0, 0.01, 0, point.x(), point.y(), tolerance), position);
    }

    // "Near" an end is closer than the tolerance: a point exactly at the tolerance is not near.
    // Segment from (0, 0) to (1, 0), 105984 metres; a quarter of it is 26496 metres.
    void positionAtTheToleranceLimit_data() {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("tolerance");
        QTest::addColumn<int>("position");
        QTest::newRow("a quarter from the start, tolerance one metre above")
            << 0.25 << 26497.0 << 1;
        // The values 0.25, 0.75 and 1 are exact in binary, so the distance is exactly 26496 metres
        // and the strict comparison can be tested without rounding noise.
        QTest::newRow("a quarter from the start, tolerance at it") << 0.25 << 26496.0 << 5;
        QTest::newRow("a quarter from the start, tolerance one metre below")
            << 0.25 << 26495.0 << 5;
        QTest::newRow("a quarter from the end, tolerance one metre above") << 0.75 << 26497.0 << 2;
        QTest::newRow("a quarter from the end, tolerance at it") << 0.75 << 26496.0 << 5;
        QTest::newRow("a quarter from the end, tolerance one metre below") << 0.75 << 26495.0 << 5;
    }
    void positionAtTheToleranceLimit() {
        QFETCH(double, x);
        QFETCH(double, tolerance);
        QFETCH(int, position);
        QCOMPARE(PosicaoPontoSegmento(0, 0, 1, 0, x, 0, tolerance), position);
    }

    // The workstation's notation: decimal comma, no group separator.
    void typedNumbers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("number");
        QTest::addColumn<double>("value");
        QTest::newRow("whole") << "5" << true << 5.0;
        QTest::newRow("decimal comma") << "0,5" << true << 0.5;
        QTest::newRow("blanks around") << " 12,75 " << true << 12.75;
        QTest::newRow("signs") << "-1,5" << true << -1.5;
        QTest::newRow("plus") << "+2" << true << 2.0;
        // Digits may be missing on one side of the comma, but not on both: a comma alone is
        // refused further down.
        QTest::newRow("comma first") << ",5" << true << 0.5;
        QTest::newRow("comma last") << "5," << true << 5.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("blanks") << "   " << false << 0.0;
        QTest::newRow("letters") << "abc" << false << 0.0;
        QTest::newRow("decimal point") << "5.5" << false << 0.0;
        // A point is refused instead of being guessed at: "1.000" could mean one or one thousand.
        QTest::newRow("group separator") << "1.000" << false << 0.0;
        // Exponents are refused although a general text-to-double conversion would take this as
        // 1000.
        QTest::newRow("exponent") << "1e3" << false << 0.0;
        QTest::newRow("unit") << "5 km" << false << 0.0;
        QTest::newRow("two commas") << "1,2,3" << false << 0.0;
        QTest::newRow("sign alone") << "-" << false << 0.0;
        QTest::newRow("comma alone") << "," << false << 0.0;
        QTest::newRow("blank inside") << "1 000" << false << 0.0;
    }
    void typedNumbers() {
        QFETCH(QString, text);
        QFETCH(bool, number);
        QFETCH(double, value);
        const std::optional<double> got = parseTypedNumber(text);
        QCOMPARE(got.has_value(), number);
        // Reading an empty optional is undefined, so the value is compared only when a number is
        // expected.
        if (number)
            QCOMPARE(*got, value);

        test::ScriptedMessages boxes;
        boxes.answerAllWithDefault(true);
        // -7 does not occur in the table, so it shows that a refused text leaves the caller's
        // variable untouched.
        double read = -7;
        QCOMPARE(LeNumeroDigitado(text, QStringLiteral("Raio"), read), number);
        QCOMPARE(read, number ? value : -7.0);
        QCOMPARE(boxes.shown().size(), number ? 0 : 1);
        if (!number) {
            QCOMPARE(boxes.shown().first().caption, QStringLiteral("Atenção!"));
            QCOMPARE(boxes.shown().first().icon, ui::MsgIcon::Warning);
            // The message must quote the text exactly as typed, blanks included, and name the
            // field, so the operator can find the entry.
            QVERIFY(boxes.shown().first().text.contains(QStringLiteral("\"%1\"").arg(text)));
            QVERIFY(boxes.shown().first().text.contains(QStringLiteral("Raio")));
        }
    }

    // 5 km around a point: 5000 / 105984 = 0.0471769 degrees each way, bound under names taken
    // from the columns.
    void radiusCriterion() {
        Criterios c;
        // A line that is already there proves that the criterion is appended and replaces nothing.
        c.linhas << QStringLiteral("DSNOME LIKE :DSNOME");
        // The dot of a qualified column stays in the SQL but becomes an underscore in the
        // parameter name: PONTOREF.VLLAT binds as PONTOREF_VLLAT_MIN and _MAX.
        CriterioRetanguloRaio(c, QStringLiteral("PONTOREF.VLLAT"), QStringLiteral("VLLONG"), -23.5,
                              -46.25, 5000);
        QCOMPARE(c.linhas,
                 QStringList({QStringLiteral("DSNOME LIKE :DSNOME"),
                              QStringLiteral("PONTOREF.VLLAT BETWEEN :PONTOREF_VLLAT_MIN "
                                             "AND :PONTOREF_VLLAT_MAX"),
                              QStringLiteral("VLLONG BETWEEN :VLLONG_MIN AND :VLLONG_MAX")}));
        // A name that was not bound reads as 0 and so fails the comparison. A failed check leaves
        // only this lambda, so the remaining names are still tested.
        const auto near = [&](const char* name, double expected) {
            const double got = c.valores.value(QLatin1String(name)).toDouble();
            QVERIFY2(qAbs(got - expected) < 5e-8, name);
        };
        near("PONTOREF_VLLAT_MIN", -23.5471769);
        near("PONTOREF_VLLAT_MAX", -23.4528231);
        near("VLLONG_MIN", -46.2971769);
        near("VLLONG_MAX", -46.2028231);
    }

    // A target's coordinate: missing, or a whole-number part of 0 or -1, on either axis.
    void invalidTargetCoordinate_data() {
        QTest::addColumn<QVariant>("lat");
        QTest::addColumn<QVariant>("lon");
        QTest::addColumn<bool>("invalida");
        QTest::newRow("valid") << QVariant(-23.5) << QVariant(-46.6) << false;
        // Text values are read with a decimal point here, unlike the operator's typed numbers.
        QTest::newRow("valid text") << QVariant("-23.5") << QVariant("-46.6") << false;
        QTest::newRow("lat null") << QVariant() << QVariant(-46.6) << true;
        QTest::newRow("lon null") << QVariant(-23.5) << QVariant() << true;
        // An empty text is not a null variant, yet it counts as missing too.
        QTest::newRow("lat blank") << QVariant("") << QVariant(-46.6) << true;
        QTest::newRow("lat -1") << QVariant(-1) << QVariant(-46.6) << true;
        // Truncation drops the fraction towards zero, so -1.7 becomes -1 and is refused. With 0
        // refused as well, the values strictly between -2 and 1 are all invalid.
        QTest::newRow("lat -1.7") << QVariant(-1.7) << QVariant(-46.6) << true;
        QTest::newRow("lat 0") << QVariant(0) << QVariant(-46.6) << true;
        QTest::newRow("lat -0.4") << QVariant(-0.4) << QVariant(-46.6) << true;
        QTest::newRow("lon 0.9") << QVariant(-23.5) << QVariant(0.9) << true;
        QTest::newRow("lon -1") << QVariant(-23.5) << QVariant(-1.0) << true;
        // -2 is the first value accepted below the refused range, as 1 is above it.
        QTest::newRow("lat -2") << QVariant(-2.0) << QVariant(-46.6) << false;
        QTest::newRow("lat 1") << QVariant(1.0) << QVariant(-46.6) << false;
    }
    void invalidTargetCoordinate() {
        QFETCH(QVariant, lat);
        QFETCH(QVariant, lon);
        QFETCH(bool, invalida);
        QCOMPARE(CoordenadaInvalida(lat, lon), invalida);
    }
};

// As in the other tests with a _data function, a single row can be run by passing function:row to
// the program this creates.
QTEST_GUILESS_MAIN(TestLibGeo)
#include "tst_lib_geo.moc"
