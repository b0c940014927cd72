// The database functions and procedures of the positions window on the embedded engine: planar
// distance, compass direction, and the three recipient lists by distance.

#include <QtTest>

#include "tests/trips/ViagensFixture.h"
#include "trips/UConsViag.h"

using namespace kdv;
using test::ViagensFixture;

namespace {

// Metres per degree on both axes, used to seed recipients at exact distances: 800 m becomes 800 /
// 105984, about 0.00755 degrees. It has to match the figure the distance function uses, or the
// whole metres expected below stop matching.
constexpr double kGrau = 105984.0;

}  // namespace

class TestPosProcedimentos : public QObject {
    Q_OBJECT

private slots:
    // Planar metres, 105984 a degree on both axes; NULL gives NULL.
    void distance_data() {
        QTest::addColumn<QString>("args");
        QTest::addColumn<QVariant>("metros");
        QTest::newRow("same point") << "-23, -47, -23, -47" << QVariant(0.0);
        QTest::newRow("one degree north") << "-23, -47, -22, -47" << QVariant(105984.0);
        QTest::newRow("one degree west") << "-23, -47, -23, -48" << QVariant(105984.0);
        // 0.3 and 0.4 of a degree are the legs of a right triangle with hypotenuse 0.5, so the
        // expected 52992 m proves a Euclidean distance and not a sum of the legs.
        QTest::newRow("3-4-5") << "0, 0, 0.3, 0.4" << QVariant(0.5 * 105984.0);
        QTest::newRow("null") << "NULL, -47, -23, -47" << QVariant();
    }
    void distance() {
        QFETCH(QString, args);
        QFETCH(QVariant, metros);
        ViagensFixture f;
        const QVariant v = f.db.value("SELECT dbo.GISCalcDistEntrePontos(" + args + ")");
        QCOMPARE(v.isNull(), metros.isNull());
        if (!metros.isNull())
            QVERIFY2(qAbs(v.toDouble() - metros.toDouble()) < 1e-6, qPrintable(v.toString()));
    }

    // The direction of the second point seen from the first, in eight Portuguese letters.
    void bearing_data() {
        // Offsets in degrees from the point -23, -47: a positive dLat lies north, a positive dLong
        // lies east.
        QTest::addColumn<double>("dLat");
        QTest::addColumn<double>("dLong");
        QTest::addColumn<QString>("rumo");
        QTest::newRow("N") << 1.0 << 0.0 << "N";
        QTest::newRow("NE") << 1.0 << 1.0 << "NE";
        QTest::newRow("L") << 0.0 << 1.0 << "L";
        QTest::newRow("SE") << -1.0 << 1.0 << "SE";
        QTest::newRow("S") << -1.0 << 0.0 << "S";
        QTest::newRow("SO") << -1.0 << -1.0 << "SO";
        QTest::newRow("O") << 0.0 << -1.0 << "O";
        QTest::newRow("NO") << 1.0 << -1.0 << "NO";
        // An offset of 0.3 east for 1.0 north is about 17 degrees off north, less than the 22.5
        // that make half an eighth of the circle, so the answer stays N and does not turn to NE.
        QTest::newRow("N, slightly east") << 1.0 << 0.3 << "N";
        QTest::newRow("L, slightly north") << 0.3 << 1.0 << "L";
        QTest::newRow("same point") << 0.0 << 0.0 << "";
    }
    void bearing() {
        QFETCH(double, dLat);
        QFETCH(double, dLong);
        ViagensFixture f;
        QTEST(f.db.value("SELECT dbo.GISCalcBearing(-23, -47, :la, :lo)",
                         {{"la", -23 + dLat}, {"lo", -47 + dLong}})
                  .toString(),
              "rumo");
        // The null check is made on the raw value, since toString() would turn NULL into the same
        // empty text that equal points give.
        QVERIFY(f.db.value("SELECT dbo.GISCalcBearing(-23, -47, NULL, -46)").isNull());
    }

    // One body, a filter per name; radius in metres, inclusive; nearest first; the name first,
    // the distance fourth and cdDest.
    void recipients_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("linhas");
        // The radius is a metre over Maria's 1000 m so that rounding in the seeded coordinates
        // cannot drop her; the next row's 999 must.
        QTest::newRow("customer") << "EXEC sp_ListaDestinatariosPorDistancia -23, -47, 1001, 101"
                                  << QStringList{"JOSE SEM VIAGEM|800|3", "MARIA SOUZA|1000|2"};
        QTest::newRow("customer, smaller radius")
            << "EXEC sp_ListaDestinatariosPorDistancia -23, -47, 999, 101"
            << QStringList{"JOSE SEM VIAGEM|800|3"};
        QTest::newRow("other customer")
            << "EXEC sp_ListaDestinatariosPorDistancia -23, -47, 5000, 102" << QStringList{};
        QTest::newRow("trip") << "EXEC sp_ListaDestinatariosDaViagemPorDistancia -23, -47, 5000, 5"
                              << QStringList{"JOAO DA SILVA|300|1", "MARIA SOUZA|1000|2"};
        // The last three arguments are customer, trip and recipient. The two rows after this one
        // change a single argument each, the recipient and then the customer, and must come back
        // empty.
        QTest::newRow("one of the trip")
            << "EXEC sp_ListaDestinatariosPorDistanciaViagem -23, -47, 5000, 101, 5, 2"
            << QStringList{"MARIA SOUZA|1000|2"};
        QTest::newRow("one not on the trip")
            << "EXEC sp_ListaDestinatariosPorDistanciaViagem -23, -47, 5000, 101, 5, 3"
            << QStringList{};
        QTest::newRow("one of another customer")
            << "EXEC sp_ListaDestinatariosPorDistanciaViagem -23, -47, 5000, 102, 5, 2"
            << QStringList{};
    }
    void recipients() {
        QFETCH(QString, sql);
        ViagensFixture f;
        const auto pessoa = [&f](int cd, double dLat, double dLong) {
            f.db.exec("UPDATE CADASTROPFJ SET vlLat = :la, vlLong = :lo WHERE CdPFJ = :cd",
                      {{"la", -23 + dLat / kGrau}, {"lo", -47 + dLong / kGrau}, {"cd", cd}});
        };
        // Recipient 2 goes 1000 m east, 3 goes 800 m south and 1 goes 300 m north. The customer's
        // list must then give 3 before 2, an order that the codes alone would not produce.
        pessoa(2, 0, 1000);
        pessoa(3, -800, 0);
        pessoa(1, 300, 0);
        f.db.exec("INSERT INTO CliDestinatario (cdCli, cdCliDest) VALUES (101, 2), (101, 3)");
        f.viagem(5);
        // The documents put recipients 2 and 1 on trip 5. Recipient 3 gets none, so he is on the
        // customer's list and missing from the trip's.
        f.db.exec(
            "INSERT INTO DocsCliente (cdDoc, cdCli, cdpfj) VALUES (21, 101, 2), (22, 101, "
            "1)");
        f.db.exec("INSERT INTO DocsViagem (cdDoc, cdViag) VALUES (21, 5), (22, 5)");
        QStringList linhas;
        for (const QVariantList& r : f.db.rows(sql)) {
            // A wrong column count ends the slot here, before r[3] and r[4] are read.
            QCOMPARE(r.size(), 5);
            linhas << QStringLiteral("%1|%2|%3")
                          .arg(r[0].toString())
                          .arg(qRound(r[3].toDouble()))
                          .arg(r[4].toInt());
        }
        QTEST(linhas, "linhas");
    }
};

QTEST_MAIN(TestPosProcedimentos)
#include "tst_posprocedimentos.moc"
