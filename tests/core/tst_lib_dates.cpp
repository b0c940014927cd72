// SQL date texts, period filters and hour texts.

#include <QtTest>

#include "core/lib/UDatas.h"
#include "tests/support/ScriptedDialogs.h"

using namespace kdv;

// Qt Test pairs each function with the one of the same name plus _data and runs it once per row,
// so renaming one of a pair alone detaches the rows.
class TestLibDates : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test function. The default locale is process-wide, so the later
    // rows see Brazilian notation whatever the machine's own settings are.
    void initTestCase() {
        // The operators' workstations: comma decimals, dot thousands.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    }

    void sqlDates_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("precision");
        QTest::addColumn<QString>("quotes");
        QTest::addColumn<QString>("text");
        // Hour 13 shows the 24-hour clock and second 7 shows zero padding, so each precision gives
        // a different text.
        const QVariant when = QDateTime(QDate(2020, 1, 31), QTime(13, 45, 7));
        QTest::newRow("D") << when << "D"
                           << "N"
                           << "2020-01-31";
        QTest::newRow("H") << when << "H"
                           << "N"
                           << "2020-01-31 13";
        QTest::newRow("M") << when << "M"
                           << "N"
                           << "2020-01-31 13:45";
        QTest::newRow("S") << when << "S"
                           << "N"
                           << "2020-01-31 13:45:07";
        QTest::newRow("precision lower case") << when << "s"
                                              << "N"
                                              << "2020-01-31 13:45:07";
        // An unknown precision gives an empty text, not a default format.
        QTest::newRow("other precision") << when << "X"
                                         << "N"
                                         << "";
        QTest::newRow("quoted") << when << "D"
                                << "S"
                                << "'2020-01-31'";
        // The quote flag is case-sensitive although the precision is not: "s" as precision works
        // like "S", but "s" as flag adds no quotes.
        QTest::newRow("quote flag lower case") << when << "D"
                                               << "s"
                                               << "2020-01-31";
        // A value without a time counts as midnight, so the finer precisions still give a full
        // text.
        QTest::newRow("date only") << QVariant(QDate(2020, 2, 29)) << "S"
                                   << "N"
                                   << "2020-02-29 00:00:00";
        QTest::newRow("workstation text") << QVariant("31/01/2020 13:45") << "S"
                                          << "N"
                                          << "2020-01-31 13:45:00";
        // Day comes before month: 5/3/2021 is 5 March, and both parts are padded to two digits.
        QTest::newRow("workstation date") << QVariant("5/3/2021") << "D"
                                          << "N"
                                          << "2021-03-05";
        QTest::newRow("31 february") << QVariant("31/02/2020") << "D"
                                     << "N"
                                     << "";
        // Quotes are added even when the conversion fails, so the caller gets an empty SQL literal
        // of two quotes, not an empty string.
        QTest::newRow("not a date quoted") << QVariant("amanhã") << "D"
                                           << "S"
                                           << "''";
        // A bad time voids the whole value: the valid date in front of it is not kept.
        QTest::newRow("bad hour") << QVariant("01/01/2020 25:00") << "H"
                                  << "N"
                                  << "";
        QTest::newRow("null") << QVariant() << "D"
                              << "N"
                              << "";
        // A numeric variant is not taken as a date.
        QTest::newRow("number") << QVariant(43831.5) << "D"
                                << "N"
                                << "";
    }
    void sqlDates() {
        QFETCH(QVariant, value);
        QFETCH(QString, precision);
        QFETCH(QString, quotes);
        QFETCH(QString, text);
        QCOMPARE(FormataDataSQL(value, precision, quotes), text);
    }

    void periodFilters_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("filter");
        QTest::newRow("I") << "I"
                           << " a.dtIni between '2020-01-01 00:00:00' and '2020-01-31 23:59:59' ";
        // Overlap test: a row from 20 December to 5 January passes, since it ends after 1 January
        // starts and begins before 31 January ends. In SQL a null a.dtFim fails the comparison, so
        // open-ended rows are left out.
        QTest::newRow("VI")
            << "VI"
            << " a.dtFim >= '2020-01-01 00:00:00' and a.dtIni <= '2020-01-31 23:59:59' ";
        // The same overlap as VI, but a null end date counts as still running, so open-ended rows
        // are kept.
        QTest::newRow("VE")
            << "VE"
            << " ((a.dtFim is null or a.dtFim >= '2020-01-01 00:00:00') and a.dtIni <= "
               "'2020-01-31 23:59:59') ";
        // The second half is met when either limit of the period falls inside the row's own
        // interval. The outer parentheses keep the "or" from binding wrongly when other conditions
        // are joined with "and".
        QTest::newRow("ME")
            << "ME"
            << " ((a.dtIni <= '2020-01-31 23:59:59' and a.dtFim >= '2020-01-01 00:00:00') or "
               "('2020-01-01 00:00:00' between a.dtIni and a.dtFim or '2020-01-31 23:59:59' "
               "between a.dtIni and a.dtFim)) ";
        // An unmatched kind gives no condition at all, so a query built with it would not be
        // limited by period.
        QTest::newRow("kind is case-sensitive") << "i"
                                                << "";
        QTest::newRow("unknown kind") << "X"
                                      << "";
    }
    void periodFilters() {
        QFETCH(QString, kind);
        QFETCH(QString, filter);
        // The end carries 23:59:59 because the filter uses the time as passed; with midnight, the
        // last day would be cut off.
        const QDateTime start(QDate(2020, 1, 1), QTime(0, 0));
        const QDateTime end(QDate(2020, 1, 31), QTime(23, 59, 59));
        QCOMPARE(MontaFiltroPeriodo(kind, QStringLiteral("a.dtIni"), QStringLiteral("a.dtFim"),
                                    start, end),
                 filter);
    }

    void hourIntervals_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");  // 7 when left unchanged
        QTest::addColumn<bool>("box");
        QTest::newRow("empty keeps value") << "" << true << 7.0 << false;
        // The minutes become the decimal digits, not a fraction of an hour: 10:45 gives 10.45, not
        // 10.75.
        QTest::newRow("hours and minutes") << "10:45" << true << 10.45 << false;
        // A single minute digit is not padded: 10:5 gives 10.5, not 10.05.
        QTest::newRow("one minute digit") << "10:5" << true << 10.5 << false;
        QTest::newRow("no minutes") << "10:" << true << 10.0 << false;
        QTest::newRow("blanks removed") << " 1 0:3 0" << true << 10.3 << false;
        // Without a colon the whole text is read as a number, and no minute limit applies.
        QTest::newRow("no colon") << "1230" << true << 1230.0 << false;
        QTest::newRow("workstation decimals") << "10,5" << true << 10.5 << false;
        // Minutes above 59 are the one failure here that shows a box; malformed texts fail
        // silently.
        QTest::newRow("minutes 75") << "12:75" << false << 7.0 << true;
        QTest::newRow("minutes 59") << "12:59" << true << 12.59 << false;
        QTest::newRow("minutes 60") << "12:60" << false << 7.0 << true;
        QTest::newRow("thousands dot refused") << "10.5" << false << 7.0 << false;
        QTest::newRow("letters") << "ab" << false << 7.0 << false;
        QTest::newRow("letters in minutes") << "10:x5" << false << 7.0 << false;
        QTest::newRow("two colons") << "1:2:3" << false << 7.0 << false;
        // Blanks alone fail although an empty text succeeds, so a caller cannot treat the two
        // alike.
        QTest::newRow("blanks only") << "   " << false << 7.0 << false;
    }
    void hourIntervals() {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, value);
        QFETCH(bool, box);
        test::ScriptedMessages boxes;
        boxes.answerAllWithDefault(true);
        // The starting value shows whether the output was written: it must still be 7 after an
        // empty text or a failure.
        double got = 7.0;
        QCOMPARE(ValidaIntervaloHora(text, got), ok);
        QCOMPARE(got, value);
        QCOMPARE(boxes.shown().size(), box ? 1 : 0);
        if (box) {
            QCOMPARE(boxes.shown()[0].text, QStringLiteral("Intervalo de Hora Invalido"));
            QCOMPARE(boxes.shown()[0].caption, QStringLiteral("Consiste Hora"));
            QCOMPARE(boxes.shown()[0].icon, ui::MsgIcon::Information);
        }
    }

    void minutesToHours_data() {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << "00:00";
        QTest::newRow("59") << 59 << "00:59";
        QTest::newRow("60") << 60 << "01:00";
        QTest::newRow("125") << 125 << "02:05";
        // The hour part grows beyond two digits instead of wrapping at a day or at 99 hours.
        QTest::newRow("6000") << 6000 << "100:00";
        // The sign goes before the whole text, and the minutes are formatted from the absolute
        // value.
        QTest::newRow("negative") << -5 << "-00:05";
    }
    void minutesToHours() {
        QFETCH(int, minutes);
        QFETCH(QString, text);
        QCOMPARE(MinutosParaHora(minutes), text);
        // The way back is checked only where the text has two hour digits and no sign; 6000 gives
        // 100:00 and -5 gives -00:05.
        if (minutes >= 0 && minutes < 6000)
            QCOMPARE(HoraParaMinutos(text), minutes);
    }

    void hoursToMinutes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("minutes");  // -1: an error reaches the caller
        QTest::newRow("blank") << "  " << 0;
        // A mask left unfilled, with or without its colon, counts as zero and not as an error.
        QTest::newRow("colon only") << " : " << 0;
        QTest::newRow("10:30") << "10:30" << 630;
        QTest::newRow("leading blank") << " 1:05" << 65;
        // A lone minute digit counts as units: 01:3 is 60 + 3 = 63, not 90.
        QTest::newRow("one minute digit") << "01:3" << 63;
        // The hour needs both its positions: " 1:05" is accepted with a blank in front, but "1:30"
        // moves the colon and throws.
        QTest::newRow("short hours") << "1:30" << -1;
        QTest::newRow("letters") << "ab:cd" << -1;
        QTest::newRow("no minutes") << "10" << -1;
    }
    void hoursToMinutes() {
        QFETCH(QString, text);
        QFETCH(int, minutes);
        if (minutes < 0)
            QVERIFY_THROWS_EXCEPTION(std::invalid_argument, HoraParaMinutos(text));
        else
            QCOMPARE(HoraParaMinutos(text), minutes);
    }
};

// The main made here runs a QCoreApplication, which cannot show widgets, so message boxes have to
// go through ScriptedMessages.
QTEST_GUILESS_MAIN(TestLibDates)
#include "tst_lib_dates.moc"
