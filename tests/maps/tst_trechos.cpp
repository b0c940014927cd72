// Support points put into the route stretches that pass near them: where in the sequence, which
// stretches count as near, the lock between workstations, the routes' change time, and a failure
// half way leaving every stretch as it was.

#include <QTest>
#include <cmath>

#include "maps/places/TrechosApoio.h"
#include "platform/data/DataSetError.h"
#include "tests/maps/PlacesFixture.h"
#include "tests/support/FreshDatabase.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedProcedure.h"
#include "tests/support/WrittenRows.h"

using kdv::maps::InsereEmTrechos;
using kdv::maps::TrechosProximos;

namespace {

constexpr double kGrau = 105984.0;  // metres

struct P {
    double lat;
    double lon;
};

// Along the diagonal A(-23, -46) -> B(-23.01, -46.01) -> C(-23.02, -46.02), a step of 1,499 m.
constexpr P kA{-23.00, -46.00};
constexpr P kB{-23.01, -46.01};
constexpr P kC{-23.02, -46.02};

// The point `metros` before A on the line B -> A (beyond A, away from B), moved `lado` metres
// across the line.
P antesDeA(double metros, double lado) {
    const double u = 1 / std::sqrt(2.0);  // unit step along the line, per axis
    return {kA.lat + (metros * u - lado * u) / kGrau, kA.lon + (metros * u + lado * u) / kGrau};
}

}  // namespace

class TestTrechos : public kdv::test::PlacesFixture {
    Q_OBJECT

    void trecho(int cdTrecho, const QList<P>& pontos, int primeiroPonto, int rota = 0,
                int primeiraSeq = 1) {
        exec(QStringLiteral("INSERT INTO TRECHO (CDTRECHO, FLALTERACAO) VALUES (%1, 0)")
                 .arg(cdTrecho));
        if (rota)
            exec(QStringLiteral("INSERT INTO TRECHOSROTA (CDTRECHO, CDROTA, VLSEQ) VALUES (%1, %2, "
                                "1)")
                     .arg(cdTrecho)
                     .arg(rota));
        for (int i = 0; i < pontos.size(); ++i)
            db_->exec(QStringLiteral("INSERT INTO PONTOSTRECHO (CDPONTO, CDTRECHO, VLSEQ, VLLAT, "
                                     "VLLONG, FLTIPOPONTO, FLRISCO) VALUES (:C, :T, :S, :LAT, "
                                     ":LON, 0, :R)"),
                      {{QStringLiteral("C"), primeiroPonto + i},
                       {QStringLiteral("T"), cdTrecho},
                       {QStringLiteral("S"), primeiraSeq + i},
                       {QStringLiteral("LAT"), pontos[i].lat},
                       {QStringLiteral("LON"), pontos[i].lon},
                       {QStringLiteral("R"), i == 0 ? 1 : 0}});
    }
    // The stretch as "code:sequence" in sequence order; the support point's row as "P:seq".
    QStringList sequencia(int cdTrecho) {
        QStringList s;
        for (const QVariantList& r : rows(QStringLiteral("SELECT CDPONTO, VLSEQ, FLTIPOPONTO, "
                                                         "CDAPOIO FROM PONTOSTRECHO WHERE "
                                                         "CDTRECHO = %1 ORDER BY VLSEQ")
                                              .arg(cdTrecho)))
            s << (r[2].toInt() == 1 ? QStringLiteral("P%1").arg(r[3].toInt()) : r[0].toString()) +
                     u':' + r[1].toString();
        return s;
    }
    QList<int> travas() {
        QList<int> t;
        for (const QVariantList& r :
             rows(QStringLiteral("SELECT FLALTERACAO FROM TRECHO ORDER BY CDTRECHO")))
            t << r[0].toInt();
        return t;
    }

private slots:
    void init() {
        setUp();
        exec(QStringLiteral("INSERT INTO Contador (nmCampo, vlContador) VALUES ('CDPonto', 500)"));
        exec(
            QStringLiteral("INSERT INTO rota (cdRota, dsRota) VALUES (1, 'R1'), (2, 'R2'), (3, "
                           "'R3')"));
    }
    void cleanup() { tearDown(); }

    // Where the point goes: after the first point of the segment it lies beside, the rest
    // renumbered; the new row carries the point, its coordinates and the first point's risk.
    void insertsAfterTheSegmentsFirstPoint_data() {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<QStringList>("esperada");
        const P antes = antesDeA(50, 20);
        QTest::newRow("50 m before the first point")
            << antes.lat << antes.lon << QStringList{"10:1", "P9:2", "11:3", "12:4"};
        const P meio{(kB.lat + kC.lat) / 2 + 0.0003, (kB.lon + kC.lon) / 2 - 0.0003};
        QTest::newRow("beside the middle of the second segment")
            << meio.lat << meio.lon << QStringList{"10:1", "11:2", "P9:3", "12:4"};
        const P fim{kC.lat - 40 / kGrau, kC.lon - 40 / kGrau};
        QTest::newRow("just past the last point")
            << fim.lat << fim.lon << QStringList{"10:1", "11:2", "P9:3", "12:4"};
    }
    void insertsAfterTheSegmentsFirstPoint() {
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(QStringList, esperada);
        trecho(1, {kA, kB, kC}, 10);
        QVERIFY(InsereEmTrechos(9, lat, lon));
        QCOMPARE(sequencia(1), esperada);
        // The whole row: the next key, the stretch, the place in the sequence, a support point,
        // its coordinates, the risk of the point before it, the operator, both stamps now, no
        // reference point.
        QString seq;
        for (const QString& e : esperada)
            if (e.startsWith(QLatin1String("P9:")))
                seq = e.mid(3);
        const QString risco =
            esperada[1].startsWith(u'P') ? QStringLiteral("1") : QStringLiteral("0");
        KDV_COMPARE_ROWS(
            kdv::test::rows::PontosTrecho,
            kdv::test::readRows(kdv::test::rows::PontosTrecho, QStringLiteral("CDAPOIO = 9")),
            QStringList{QStringLiteral("501|1|%1|1|%2|%3|%4|7|agora|agora|9|~")
                            .arg(seq, QVariant(lat).toString(), QVariant(lon).toString(), risco)});
        QCOMPARE(travas(), QList<int>{0});
        checkBoxes();
    }

    // A stretch that holds the point already is left alone: saving the point again moves nothing.
    void aStretchHoldingThePointIsUnchanged() {
        trecho(1, {kA, kB, kC}, 10);
        const P meio{(kA.lat + kB.lat) / 2 + 0.0002, (kA.lon + kB.lon) / 2 - 0.0002};
        QVERIFY(InsereEmTrechos(9, meio.lat, meio.lon));
        const QStringList depois = sequencia(1);
        QCOMPARE(depois, (QStringList{"10:1", "P9:2", "11:3", "12:4"}));
        const P outro{(kB.lat + kC.lat) / 2, (kB.lon + kC.lon) / 2 + 0.0002};
        QVERIFY(!InsereEmTrechos(9, outro.lat, outro.lon));
        QCOMPARE(sequencia(1), depois);
        QCOMPARE(db_->value(QStringLiteral("SELECT COUNT(*) FROM PONTOSTRECHO")).toInt(), 4);
    }

    // Near means a path point inside the 1,000 m box: a long segment passing close to the point
    // does not make its stretch near; a support point of a stretch does not either.
    void onlyPathPointsInTheBoxMakeAStretchNear() {
        trecho(1, {{-23.0, -46.0}, {-23.1, -46.1}}, 10);  // 15 km, passing through the point
        trecho(2, {{-23.05 + 900 / kGrau, -46.05 - 900 / kGrau}, {-23.2, -46.0}}, 20);
        trecho(3, {{-23.05 + 1100 / kGrau, -46.05}, {-23.2, -46.2}}, 30);
        exec(QStringLiteral("INSERT INTO TRECHO (CDTRECHO, FLALTERACAO) VALUES (4, 0)"));
        exec(
            QStringLiteral("INSERT INTO PONTOSTRECHO (CDPONTO, CDTRECHO, VLSEQ, VLLAT, VLLONG, "
                           "FLTIPOPONTO, CDAPOIO) VALUES (40, 4, 1, -23.05, -46.05, 1, 77)"));
        QCOMPARE(TrechosProximos(-23.05, -46.05), QStringList{"2"});
        QCOMPARE(sequencia(1), (QStringList{"10:1", "11:2"}));
    }

    // The box is the point ± 1000 / 105984 degrees on both axes, its edges inside: a stretch
    // whose only near path point lies on an edge, a millionth of a degree inside or outside.
    void boxEdges_data() { linhasDeBorda(); }
    void boxEdges() {
        QFETCH(char, borda);
        QFETCH(int, passo);
        const auto [lat, lon] = naBorda(-23.05, -46.05, 1, borda, passo, 0);
        trecho(1, {{lat, lon}, {-23.2, -46.2}}, 10);
        QCOMPARE(TrechosProximos(-23.05, -46.05), passo <= 0 ? QStringList{"1"} : QStringList{});
    }

    // The end tolerance is 100 m: a point whose projection falls less than 100 m before the
    // segment's first point goes after it; 100 m or more before it, nowhere.
    void endToleranceBeforeTheFirstPoint_data() {
        QTest::addColumn<double>("metros");
        QTest::addColumn<QStringList>("esperada");
        const QStringList antes{"10:1", "11:2", "12:3"};
        QTest::newRow("99") << 99.0 << QStringList{"10:1", "P9:2", "11:3", "12:4"};
        QTest::newRow("99.9") << 99.9 << QStringList{"10:1", "P9:2", "11:3", "12:4"};
        QTest::newRow("100.1") << 100.1 << antes;
        QTest::newRow("101") << 101.0 << antes;
    }
    void endToleranceBeforeTheFirstPoint() {
        QFETCH(double, metros);
        QFETCH(QStringList, esperada);
        trecho(1, {kA, kB, kC}, 10);
        const P p = antesDeA(metros, 0);
        QVERIFY(InsereEmTrechos(9, p.lat, p.lon));
        QCOMPARE(sequencia(1), esperada);
    }

    // Pairs on one parallel or one meridian are never used: no segment examined, nothing put.
    void pairsOnOneParallelOrMeridianAreSkipped_data() {
        QTest::addColumn<double>("dLat");
        QTest::addColumn<double>("dLon");
        QTest::newRow("parallel") << 0.0 << -0.01;
        QTest::newRow("meridian") << -0.01 << 0.0;
    }
    void pairsOnOneParallelOrMeridianAreSkipped() {
        QFETCH(double, dLat);
        QFETCH(double, dLon);
        trecho(1, {kA, {kA.lat + dLat, kA.lon + dLon}, {kA.lat + 2 * dLat, kA.lon + 2 * dLon}}, 10);
        QVERIFY(!InsereEmTrechos(9, kA.lat + dLat / 2 + 0.0001, kA.lon + dLon / 2 + 0.0001));
        QCOMPARE(sequencia(1), (QStringList{"10:1", "11:2", "12:3"}));
        QCOMPARE(travas(), QList<int>{0});
    }

    // A segment examined in any nearby stretch counts, whichever stretch comes last.
    void aSegmentExaminedInAnyStretchCounts_data() {
        QTest::addColumn<int>("usavel");  // the stretch with a usable segment; the other lies on a
                                          // parallel
        QTest::newRow("first") << 1;
        QTest::newRow("last") << 2;
    }
    void aSegmentExaminedInAnyStretchCounts() {
        QFETCH(int, usavel);
        const P meio{(kA.lat + kB.lat) / 2, (kA.lon + kB.lon) / 2 + 0.0005};
        trecho(usavel, {kA, kB, kC}, 10);
        trecho(3 - usavel, {{meio.lat, meio.lon - 0.001}, {meio.lat, meio.lon + 0.001}}, 20);
        QCOMPARE(TrechosProximos(meio.lat, meio.lon), (QStringList{"1", "2"}));
        QVERIFY(InsereEmTrechos(9, meio.lat, meio.lon));
        QCOMPARE(sequencia(3 - usavel), (QStringList{"20:1", "21:2"}));
    }

    // A stretch another workstation is changing: none of the nearby stretches is touched, and
    // the lock of the other workstation stays.
    void aLockedStretchStopsTheStep() {
        trecho(1, {kA, kB, kC}, 10, 1);
        trecho(2, {{kA.lat, kA.lon + 0.001}, {kB.lat, kB.lon + 0.001}}, 20, 2);
        exec(QStringLiteral("UPDATE TRECHO SET FLALTERACAO = 1 WHERE CDTRECHO = 2"));
        const P meio{(kA.lat + kB.lat) / 2, (kA.lon + kB.lon) / 2 + 0.0005};
        QVERIFY(!InsereEmTrechos(9, meio.lat, meio.lon));
        QCOMPARE(sequencia(1), (QStringList{"10:1", "11:2", "12:3"}));
        QCOMPARE(sequencia(2), (QStringList{"20:1", "21:2"}));
        QCOMPARE(travas(), (QList<int>{0, 1}));
        QVERIFY(db_->value(QStringLiteral("SELECT DTALTER FROM rota WHERE cdRota = 1")).isNull());
    }

    // Both nearby stretches get the point; their routes are stamped, the other route not.
    void routesOfTheStretchesFoundAreStamped() {
        trecho(1, {kA, kB, kC}, 10, 1);
        trecho(2, {{kA.lat, kA.lon + 0.001}, {kB.lat, kB.lon + 0.001}}, 20, 2);
        trecho(3, {{-10.0, -40.0}, {-10.01, -40.01}}, 30, 3);
        const P meio{(kA.lat + kB.lat) / 2, (kA.lon + kB.lon) / 2 + 0.0005};
        QCOMPARE(TrechosProximos(meio.lat, meio.lon), (QStringList{"1", "2"}));
        QVERIFY(InsereEmTrechos(9, meio.lat, meio.lon));
        QCOMPARE(sequencia(1), (QStringList{"10:1", "P9:2", "11:3", "12:4"}));
        QCOMPARE(sequencia(2), (QStringList{"20:1", "P9:2", "21:3"}));
        const auto r = rows(QStringLiteral("SELECT cdRota, DTALTER FROM rota ORDER BY cdRota"));
        QVERIFY(!r[0][1].isNull());
        QVERIFY(!r[1][1].isNull());
        QVERIFY(r[2][1].isNull());
        QCOMPARE(travas(), (QList<int>{0, 0, 0}));
    }

    // A failure in the second stretch leaves the first as it was: no point, no renumbering, the
    // locks reset, the error passed on.
    void aFailureHalfWayChangesNoStretch() {
        trecho(1, {kA, kB, kC}, 10, 1);
        trecho(2, {{kA.lat, kA.lon + 0.001}, {kB.lat, kB.lon + 0.001}}, 20, 2);
        // The key the second stretch's point will draw is taken already.
        trecho(9, {{-10.0, -40.0}}, 502);
        const P meio{(kA.lat + kB.lat) / 2, (kA.lon + kB.lon) / 2 + 0.0005};
        QVERIFY_THROWS_EXCEPTION(std::exception, InsereEmTrechos(9, meio.lat, meio.lon));
        QCOMPARE(sequencia(1), (QStringList{"10:1", "11:2", "12:3"}));
        QCOMPARE(sequencia(2), (QStringList{"20:1", "21:2"}));
        QCOMPARE(travas(), (QList<int>{0, 0, 0}));
        QVERIFY(db_->value(QStringLiteral("SELECT DTALTER FROM rota WHERE cdRota = 1")).isNull());
    }

    // A key that cannot be drawn: the message, a silent end, nothing changed, locks reset.
    void aKeyBelowOneIsReported() {
        trecho(1, {kA, kB, kC}, 10, 1);
        const kdv::test::ScriptedKeys semChave(-2);
        boxes_->answer(kdv::ui::MsgButton::Ok,
                       QStringLiteral("Foram detectados erros ao salvar. Por favor, tente "
                                      "novamente."));
        const P meio{(kA.lat + kB.lat) / 2, (kA.lon + kB.lon) / 2 + 0.0005};
        QVERIFY_THROWS_EXCEPTION(kdv::data::Abort, InsereEmTrechos(9, meio.lat, meio.lon));
        checkBoxes();
        QCOMPARE(boxes_->shown().last().caption, QStringLiteral("Aviso!"));
        QCOMPARE(sequencia(1), (QStringList{"10:1", "11:2", "12:3"}));
        QCOMPARE(travas(), QList<int>{0});
    }
};

QTEST_MAIN(TestTrechos)
#include "tst_trechos.moc"
