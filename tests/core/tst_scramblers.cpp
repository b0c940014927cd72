/*
 * Runs the text scramblers forwards and backwards. CriptHex is held to known values and to its own
 * inverse, and CriptoTexto to the round trip, since it draws a start byte that changes its output
 * from run to run; CriptoTextoCifra takes that byte as an argument, which makes single cases
 * repeatable. HexParaStr and StrParaHex, the conversions between bytes and hexadecimal pairs, are
 * tested by themselves.
 */
#include <QtTest>

#include "core/lib/UCript.h"

using namespace kdv;

class TestScramblers : public QObject {
    Q_OBJECT
private slots:
    void criptHexKnownValues_data() {
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("hex");
        // Four letters meet a key of three, so the fourth is worked with the key's first letter
        // again.
        QTest::newRow("key reused from its start") << "abcd"
                                                   << "qzw"
                                                   << "90989495";
        QTest::newRow("five-letter key") << "Sistema"
                                         << "kdvhx"
                                         << "B88D859C9D8685";
        QTest::newRow("empty text") << ""
                                    << "kdvhx"
                                    << "";
    }
    void criptHexKnownValues() {
        QFETCH(QString, plain);
        QFETCH(QString, key);
        QFETCH(QString, hex);
        // The last argument gives the direction: true turns text into hexadecimal, false turns it
        // back with the same key.
        QCOMPARE(CriptHex(plain, key, true), hex);
        QCOMPARE(CriptHex(hex, key, false), plain);
    }

    void criptHexRoundTripsAndKeyMatters() {
        const QString plain = QStringLiteral("Senha çá 1!");
        const QString hex = CriptHex(plain, QStringLiteral("kdvhx"), true);
        // Eleven characters give 22 digits. The accented letters count as one byte each, which
        // would not hold if the text were turned into UTF-8 first.
        QCOMPARE(hex.size(), 2 * plain.size());
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9A-F]*$")).match(hex).hasMatch());
        QCOMPARE(CriptHex(hex, QStringLiteral("kdvhx"), false), plain);
        // A wrong key raises no error, it just gives another text. An empty key is refused with an
        // exception.
        QVERIFY(CriptHex(hex, QStringLiteral("outra"), false) != plain);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, CriptHex(plain, QString(), true));
    }

    void hexParaStrReadsPairs_data() {
        QTest::addColumn<QByteArray>("hex");
        QTest::addColumn<QByteArray>("bytes");
        // The length is given because the last byte is zero, which would otherwise end the C
        // string and be lost.
        QTest::newRow("digits and capitals") << QByteArray("41FF00") << QByteArray("A\xFF\0", 3);
        QTest::newRow("odd last digit ignored") << QByteArray("414") << QByteArray("A");
        // 'a' counts 97 - 55 = 42: lower case is no hexadecimal digit here.
        QTest::newRow("lower case is not hex") << QByteArray("0a") << QByteArray(1, char(42));
        // Only characters above "@" count as letters: "@" itself counts 64 - 48 = 16.
        QTest::newRow("A is a letter") << QByteArray("0A") << QByteArray(1, char(10));
        QTest::newRow("at sign is not") << QByteArray("0@") << QByteArray(1, char(16));
    }
    void hexParaStrReadsPairs() {
        QFETCH(QByteArray, hex);
        QFETCH(QByteArray, bytes);
        // The target starts with an "x" to show that HexParaStr appends to what is there and does
        // not clear it.
        QByteArray out("x");
        HexParaStr(hex, out);
        QCOMPARE(out, QByteArray("x") + bytes);
    }

    void strParaHexTakesByteCount() {
        QByteArray out;
        // The count of 2 ends the conversion before the third byte, so 7F does not appear.
        StrParaHex(QByteArray("\x01\xAB\x7F", 3), out, 2);
        QCOMPARE(out, QByteArray("01AB"));
    }

    // Bytes 1-254 come back whatever the running value; 255 and 0 depend on it, so the start
    // byte is chosen here.
    void criptoTextoRoundTrips_data() {
        QTest::addColumn<QString>("plain");
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("expected");
        QTest::newRow("text") << "{ \"Login\":\"op\" }" << 0 << "{ \"Login\":\"op\" }";
        // The text has 26 letters and the key 12, so the key is gone through twice and begun a
        // third time.
        QTest::newRow("key shorter than text")
            << "abcdefghijklmnopqrstuvwxyz" << 254 << "abcdefghijklmnopqrstuvwxyz";
        QTest::newRow("byte 255 kept") << QString(QChar(255)) << 17 << QString(QChar(255));
        QTest::newRow("byte 0 comes back as 255") << QString(QChar(0)) << 17 << QString(QChar(255));
    }
    void criptoTextoRoundTrips() {
        QFETCH(QString, plain);
        QFETCH(int, start);
        QFETCH(QString, expected);
        const QString key = QStringLiteral("KdvRotaChave");
        const QString hex = CriptoTextoCifra(plain, key, start);
        QCOMPARE(hex.size(), 2 + 2 * plain.size());
        // The first pair is the start byte itself, padded to two capital digits: 0 gives "00", 17
        // gives "11" and 254 gives "FE". Deciphering reads it from there, which is why CriptoTexto
        // is not told the start.
        QCOMPARE(hex.left(2), QStringLiteral("%1").arg(start, 2, 16, QLatin1Char('0')).toUpper());
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9A-F]*$")).match(hex).hasMatch());
        QString back;
        CriptoTexto(QStringLiteral("D"), hex, key, back);
        QCOMPARE(back, expected);
    }

    // Single draws may repeat, so the test asks just for two different start bytes among 24 runs.
    // The text must come back in every run, whatever byte was drawn.
    void criptoTextoStartsAtRandom() {
        const QString plain = QStringLiteral("login");
        QSet<QString> starts;
        for (int i = 0; i < 24; ++i) {
            QString hex, back;
            CriptoTexto(QStringLiteral("C"), plain, QStringLiteral("KdvRotaChave"), hex);
            starts.insert(hex.left(2));
            CriptoTexto(QStringLiteral("D"), hex, QStringLiteral("KdvRotaChave"), back);
            QCOMPARE(back, plain);
        }
        QVERIFY2(starts.size() > 1, "every run drew the same start byte");
    }

    void criptoTextoEmptyOutputs_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("text");
        QTest::newRow("lower-case c") << "c"
                                      << "abc";
        QTest::newRow("lower-case d") << "d"
                                      << "0A1B";
        QTest::newRow("other mode") << "X"
                                    << "abc";
        // With no text the output is empty altogether, without even the pair for the start byte.
        QTest::newRow("empty text") << "C"
                                    << "";
    }
    void criptoTextoEmptyOutputs() {
        QFETCH(QString, mode);
        QFETCH(QString, text);
        // The old content shows that the output is cleared in these cases and not merely left
        // alone.
        QString out = QStringLiteral("old");
        CriptoTexto(mode, text, QStringLiteral("KdvRotaChave"), out);
        QVERIFY(out.isEmpty());
    }

    // The first pair, "0A", is a valid start byte, so it is "ZZ" that raises the exception.
    void criptoTextoRejectsNonHexPair() {
        QString out;
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 CriptoTexto(QStringLiteral("D"), QStringLiteral("0AZZ"),
                                             QStringLiteral("KdvRotaChave"), out));
    }
};

QTEST_GUILESS_MAIN(TestScramblers)
#include "tst_scramblers.moc"
