// Exact money values: the operator's and the engines' texts, rounding half away from zero, the
// display masks, the range, and the QVariant conversions.

#include <QtTest>

#include "platform/base/Decimal.h"

using kdv::base::Decimal;
using kdv::base::DecimalError;

// Checks an exact amount whose raw() counts ten-thousandths in 64 bits, so 1.234,56 is 12345600.
// The tests come mostly in pairs: a slot ending in _data fills a table, and Qt Test runs the slot
// of the same name once per row, where QFETCH reads the columns. Two text forms are kept apart
// throughout: the operator's, with decimal comma and grouping points, and the engines', with a
// decimal point and no grouping.
class TestDecimal : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test, so the type is registered by the time
    // variant() converts through QVariant.
    void initTestCase() { kdv::base::registerDecimalType(); }

    // Rounding to a number of decimals, half away from zero, on the exact value.
    void rounding_data() {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<int>("casas");
        QTest::addColumn<QString>("esperado");
        // A tie: raw 50 is exactly half of a cent's 100, so it goes up to 100.
        QTest::newRow("0,005 to cents") << "0,005" << 2 << "0,01";
        // Raw 49 is one step short of the tie and falls to zero, still written with two decimals.
        QTest::newRow("0,0049 to cents") << "0,0049" << 2 << "0,00";
        QTest::newRow("-0,005 to cents") << "-0,005" << 2 << "-0,01";
        // No double holds 2,675 exactly and the nearest one lies just below; raw 26750 is a true
        // tie and reaches 26800.
        QTest::newRow("2,675 to cents (a double gives 2,67)") << "2,675" << 2 << "2,68";
        QTest::newRow("0,5 whole") << "0,5" << 0 << "1,00";
        QTest::newRow("1,5 whole") << "1,5" << 0 << "2,00";
        // Tells the rule from half-to-even, which would also give 2,00 for 1,5 but 2,00 here.
        QTest::newRow("2,5 whole") << "2,5" << 0 << "3,00";
        QTest::newRow("-2,5 whole") << "-2,5" << 0 << "-3,00";
        // One raw step short of the tie at -25000, so it moves towards zero.
        QTest::newRow("-2,4999 whole") << "-2,4999" << 0 << "-2,00";
    }
    void rounding() {
        QFETCH(QString, valor);
        QFETCH(int, casas);
        QFETCH(QString, esperado);
        QCOMPARE(Decimal::parse(valor).rounded(casas).toText(), esperado);
    }

    void arithmetic() {
        // Raw 3000 is written with at least two decimals; the third and fourth appear only when
        // they are needed, as in -0,0001 below.
        QCOMPARE((Decimal::parse("0,1") + Decimal::parse("0,2")).toText(), QStringLiteral("0,30"));
        QCOMPARE(Decimal::parse("0,1") + Decimal::parse("0,2"), Decimal::parse("0,3"));
        // 100000 - 100001 is raw -1: the whole part is zero, so the sign cannot be taken from it.
        QCOMPARE((Decimal::parse("10") - Decimal::parse("10,0001")).toText(),
                 QStringLiteral("-0,0001"));
        // An integer factor needs no rescaling: 12345678 * 3 = 37037034.
        QCOMPARE((Decimal::parse("1.234,5678") * 3).toText(), QStringLiteral("3.703,7034"));
        // products and quotients of two amounts keep four decimals, rounded
        QCOMPARE((Decimal::parse("0,0005") * Decimal::parse("0,5")).toText(),
                 QStringLiteral("0,0003"));
        // Raw -5 * 5000 = -25000, and dividing by the scale of 10000 gives -2,5, a tie that goes
        // away from zero to -3.
        QCOMPARE((Decimal::parse("-0,0005") * Decimal::parse("0,5")).toText(),
                 QStringLiteral("-0,0003"));
        QCOMPARE((Decimal::parse("10") / Decimal::parse("3")).toText(), QStringLiteral("3,3333"));
        // The quotient -6,66666... rounds to -6,6667; cutting it off would give -6,6666.
        QCOMPARE((Decimal::parse("20") / Decimal::parse("-3")).toText(), QStringLiteral("-6,6667"));
        // A default Decimal is zero, and dividing by it has to raise the type's own exception.
        QVERIFY_THROWS_EXCEPTION(DecimalError, Decimal::parse("1") / Decimal());
        QVERIFY(Decimal::parse("-0,01") < Decimal());
        // Order follows the value; compared as text, "1.000" would come before "999,9999".
        QVERIFY(Decimal::parse("1.000") > Decimal::parse("999,9999"));
    }

    // The operator's texts, read and written back.
    void operatorText_data() {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<qint64>("contagem");  // -1: refused
        QTest::addColumn<QString>("texto");
        QTest::newRow("grouped") << "1.234,56" << qint64(12345600) << "1.234,56";
        QTest::newRow("plain") << "1234,56" << qint64(12345600) << "1.234,56";
        // The minus has to survive a whole part of zero: -0,5 is raw -5000.
        QTest::newRow("negative half") << "-0,5" << qint64(-5000) << "-0,50";
        QTest::newRow("four decimals") << "1.234,5678" << qint64(12345678) << "1.234,5678";
        QTest::newRow("whole, blanks around") << " 7 " << qint64(70000) << "7,00";
        // Refused rather than rounded, so a typed amount is never changed silently.
        QTest::newRow("a fifth decimal") << "1,23456" << qint64(-1) << QString();
        QTest::newRow("two commas") << "1,2,3" << qint64(-1) << QString();
        // A grouping point must be followed by full groups of three digits; "34" is a short one.
        QTest::newRow("bad grouping") << "12.34,5" << qint64(-1) << QString();
        // In the operator's form a point only groups, so this is neither 1,5 nor 15.
        QTest::newRow("point as decimals") << "1.5" << qint64(-1) << QString();
        QTest::newRow("empty") << "" << qint64(-1) << QString();
        QTest::newRow("letters") << "R$ 10" << qint64(-1) << QString();
    }
    void operatorText() {
        QFETCH(QString, digitado);
        QFETCH(qint64, contagem);
        QFETCH(QString, texto);
        // The marker takes the raw value -1, so this table cannot hold -0,0001 as an accepted
        // amount.
        if (contagem == -1) {
            try {
                Decimal::parse(digitado);
                QFAIL("accepted");
            } catch (const DecimalError& e) {
                // The refusal must show the operator a sample of the expected form, which is why
                // the exception is caught here instead of using the throwing macro.
                QVERIFY(e.message().contains("1.234,56"));
            }
            return;
        }
        const Decimal d = Decimal::parse(digitado);
        QCOMPARE(d.raw(), contagem);
        QCOMPARE(d.toText(), texto);
        // What is written must read back as the same value, even when the typed form differed, as
        // with "1234,56".
        QCOMPARE(Decimal::parse(d.toText()), d);
    }

    void engineText_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<qint64>("contagem");
        // The text written back is the shortest one: trailing zeros go, and the point goes too
        // when nothing follows it.
        QTest::addColumn<QString>("deVolta");
        QTest::newRow("money's four decimals") << "1234.5600" << qint64(12345600) << "1234.56";
        QTest::newRow("negative") << "-0.5" << qint64(-5000) << "-0.5";
        QTest::newRow("whole") << "0" << qint64(0) << "0";
        QTest::newRow("zeros past the fourth") << "2.500000" << qint64(25000) << "2.5";
        // The decimals count as 0102; losing their leading zero would turn the value into 10.102.
        QTest::newRow("zeros inside the decimals") << "10.0102" << qint64(100102) << "10.0102";
        QTest::newRow("negative whole") << "-120.0" << qint64(-1200000) << "-120";
    }
    void engineText() {
        QFETCH(QString, texto);
        QFETCH(qint64, contagem);
        QFETCH(QString, deVolta);
        QCOMPARE(Decimal::parseEngine(texto).raw(), contagem);
        QCOMPARE(Decimal::parseEngine(texto).toEngineText(), deVolta);
        // These two refusals do not depend on the row: a nonzero fifth decimal, and the operator's
        // comma.
        QVERIFY_THROWS_EXCEPTION(DecimalError, Decimal::parseEngine("1.00001"));
        QVERIFY_THROWS_EXCEPTION(DecimalError, Decimal::parseEngine("1,5"));
    }

    // The engines' form only: a minus, digits, a point with up to four decimals and zeros after.
    void engineTextRefused_data() {
        QTest::addColumn<QString>("texto");
        // Each text doubles as its row's name, so a failure report shows the input itself.
        for (const char* t : {"", "-", "+1", "1.", ".5", "-.5", "1.2.3", "1 2", "--1", "1e3",
                              "1.23456", "1.00001", "12a", "1,5"})
            QTest::newRow(t) << QString::fromLatin1(t);
    }
    void engineTextRefused() {
        QFETCH(QString, texto);
        QVERIFY_THROWS_EXCEPTION(DecimalError, Decimal::parseEngine(texto));
    }
    void engineTextAccepted_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<qint64>("contagem");
        QTest::newRow("blanks around") << " 12.5 " << qint64(125000);
        QTest::newRow("four decimals, then zeros") << "1.234500" << qint64(12345);
        QTest::newRow("one decimal") << "-7.1" << qint64(-71000);
        QTest::newRow("leading zeros") << "007" << qint64(70000);
        // Raw zero has no sign, so this equals plain zero.
        QTest::newRow("negative zero") << "-0.0000" << qint64(0);
    }
    void engineTextAccepted() {
        QFETCH(QString, texto);
        QFETCH(qint64, contagem);
        QCOMPARE(Decimal::parseEngine(texto).raw(), contagem);
    }

    // The largest and smallest values round-trip; one step further overflows, also in sums,
    // products and rounding.
    void range() {
        // The largest signed 64-bit integer, 9223372036854775807, read with four decimals.
        const QString maior = "922.337.203.685.477,5807";
        QCOMPARE(Decimal::max().toText(), maior);
        QCOMPARE(Decimal::parse(maior), Decimal::max());
        QCOMPARE(Decimal::parseEngine(Decimal::max().toEngineText()), Decimal::max());
        // The negative side reaches one step further, so these digits are valid only with their
        // minus; the next line refuses them without it.
        QCOMPARE(Decimal::parse("-922.337.203.685.477,5808"), Decimal::min());
        QVERIFY_THROWS_EXCEPTION(DecimalError, Decimal::parse("922.337.203.685.477,5808"));
        QVERIFY_THROWS_EXCEPTION(DecimalError, Decimal::parse("99999999999999999999"));
        QVERIFY_THROWS_EXCEPTION(DecimalError, Decimal::max() + Decimal::fromRaw(1));
        QVERIFY_THROWS_EXCEPTION(DecimalError, Decimal::min() - Decimal::fromRaw(1));
        // The magnitude of the minimum is one step above the maximum, so it has no positive
        // counterpart.
        QVERIFY_THROWS_EXCEPTION(DecimalError, -Decimal::min());
        QVERIFY_THROWS_EXCEPTION(DecimalError, Decimal::max() * 2);
        QVERIFY_THROWS_EXCEPTION(DecimalError, Decimal::max() * Decimal::parse("1,0001"));
        // The ,5807 rounds up to a whole amount that is past the maximum.
        QVERIFY_THROWS_EXCEPTION(DecimalError, Decimal::max().rounded(0));
        // fromInt takes whole units: times 10000 this gives 9223372036854780000, above the limit.
        QVERIFY_THROWS_EXCEPTION(DecimalError, Decimal::fromInt(922337203685478));
    }

    // The display masks of the windows, always with the Brazilian separators.
    void masks_data() {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("mascara");
        QTest::addColumn<QString>("esperado");
        QTest::newRow(",0.00") << "1234567,891"
                               << ",0.00"
                               << "1.234.567,89";
        QTest::newRow(",0.00 small") << "0,005"
                                     << ",0.00"
                                     << "0,01";
        QTest::newRow("R$") << "1234,5"
                            << "R$ ##,###,##0.00"
                            << "R$ 1.234,50";
        // The minus goes before the literal "R$", and the tie -0,125 rounds to -0,13.
        QTest::newRow("R$ negative") << "-0,125"
                                     << "R$ ##,###,##0.00"
                                     << "-R$ 0,13";
        // Point and comma swap roles between this mask and the ones above, yet the result has the
        // same separators.
        QTest::newRow("Brazilian mask") << "1234567,5"
                                        << "#.###.##0,00"
                                        << "1.234.567,50";
        // Without a grouping mark in the mask, the thousands stay together.
        QTest::newRow("no grouping") << "1234,5"
                                     << "0.00"
                                     << "1234,50";
        QTest::newRow("whole") << "1234,5"
                               << ",0"
                               << "1.235";
    }
    void masks() {
        QFETCH(QString, valor);
        QFETCH(QString, mascara);
        QFETCH(QString, esperado);
        QCOMPARE(Decimal::parse(valor).format(mascara), esperado);
    }

    void variant() {
        const QVariant v = QVariant::fromValue(Decimal::parse("1.234,56"));
        // QVariant's text is the engines' form, not the operator's.
        QCOMPARE(v.toString(), QStringLiteral("1234.56"));
        QCOMPARE(v.toDouble(), 1234.56);
        QVariant texto(QStringLiteral("-0.5000"));
        QVERIFY(texto.convert(QMetaType::fromType<Decimal>()));
        QCOMPARE(texto.value<Decimal>(), Decimal::parse("-0,5"));
        QVariant ruim(QStringLiteral("abc"));
        // A text that is no number must make convert() return false, with no exception escaping.
        QVERIFY(!ruim.convert(QMetaType::fromType<Decimal>()));
    }
};

// The moc include below is needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestDecimal)
#include "tst_decimal.moc"
