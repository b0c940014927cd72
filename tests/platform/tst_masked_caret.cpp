// Masked boxes take the digits typed after a click anywhere in them.

#include <QApplication>
#include <QLineEdit>
#include <QtTest>

#include "platform/controls/MaskedEditCaret.h"

using kdv::controls::firstFreeMaskPosition;

// Drives real QLineEdit boxes with simulated clicks and keys to check where the caret of a masked
// box ends up, and checks the position search behind it on its own. The caret handling is
// installed once on the application, so the click tests use plain boxes with no set-up beyond a
// mask. The table-driven click test types after a click in the blank area and compares the whole
// display. Another test clicks inside typed text, and the last calls firstFreeMaskPosition
// directly.
class TestMaskedCaret : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the other tests, when QTEST_MAIN has already created the application that
    // qApp points to.
    void initTestCase() { kdv::controls::installMaskedEditCaret(*qApp); }

    // Masks of the registers and consults: CPF, CNPJ, date, date and time, hour, coordinate.
    void typedAfterAClick_data() {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("CPF empty") << "999.999.999-99;_"
                                   << ""
                                   << "12345678909"
                                   << "123.456.789-09";
        QTest::newRow("CNPJ empty") << "99.999.999/9999-99;_"
                                    << ""
                                    << "22333444000181"
                                    << "22.333.444/0001-81";
        QTest::newRow("date empty") << "99/99/9999;_"
                                    << ""
                                    << "16122026"
                                    << "16/12/2026";
        QTest::newRow("date and time empty") << "99/99/9999 99:99:99;_"
                                             << ""
                                             << "16122026083000"
                                             << "16/12/2026 08:30:00";
        // In a Qt mask 9 demands a digit while 0 only permits one, so the places after the first
        // may stay blank.
        QTest::newRow("hour empty") << "90:00;_"
                                    << ""
                                    << "0930"
                                    << "09:30";
        // The # place takes a digit or a sign, so the minus fills position 0 and 23 follows it.
        QTest::newRow("coordinate empty") << "#99.999999;_"
                                          << ""
                                          << "-23550520"
                                          << "-23.550520";
        // A box half filled goes on after what was typed, not at its end.
        QTest::newRow("CPF half typed") << "999.999.999-99;_"
                                        << "12345"
                                        << "678909"
                                        << "123.456.789-09";
        // 1612 fills positions 0, 1, 3 and 4; typing must resume at 6, past the second slash, for
        // 2026 to land in the year.
        QTest::newRow("date half typed") << "99/99/9999;_"
                                         << "1612"
                                         << "2026"
                                         << "16/12/2026";
    }
    void typedAfterAClick() {
        QFETCH(QString, mask);
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QWidget janela;
        // The window owns the box and deletes it on leaving the test; with no layout, the size set
        // below holds.
        auto* caixa = new QLineEdit(&janela);
        caixa->setInputMask(mask);
        caixa->resize(300, 24);
        janela.resize(320, 40);
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        // Starting from position 0 puts these digits in the first places, whatever caret the focus
        // change left.
        if (!before.isEmpty()) {
            caixa->setFocus();
            caixa->setCursorPosition(0);
            QTest::keyClicks(caixa, before);
        }
        // A click in the blank part of the box, far right of anything shown.
        QTest::mouseClick(caixa, Qt::LeftButton, {}, QPoint(caixa->width() - 4, 12));
        // Whatever the click left in the event queue runs before the first key, so typing meets
        // the settled caret.
        QCoreApplication::processEvents();
        QTest::keyClicks(caixa, typed);
        // displayText keeps the blank characters, so a skipped place would show as an underscore;
        // text() would drop it.
        QCOMPARE(caixa->displayText(), shown);
    }

    // A click inside what was typed leaves the caret there, so a digit can be corrected.
    void clickInsideTypedTextStays() {
        QWidget janela;
        auto* caixa = new QLineEdit(&janela);
        caixa->setInputMask(QStringLiteral("99/99/9999;_"));
        caixa->resize(300, 24);
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        caixa->setFocus();
        caixa->setCursorPosition(0);
        QTest::keyClicks(caixa, QStringLiteral("16122026"));
        // Six pixels from the left edge falls on the day, at the start of the text.
        QTest::mouseClick(caixa, Qt::LeftButton, {}, QPoint(6, 12));
        QCoreApplication::processEvents();
        QVERIFY(caixa->cursorPosition() <= 2);
        QTest::keyClicks(caixa, QStringLiteral("7"));
        // The 7 overwrites one day digit: from caret 0 the box shows 76/12/2026, from caret 1 it
        // shows 17/12/2026. Month and year must survive.
        QVERIFY(caixa->displayText().contains(QStringLiteral("/12/2026")));
        // Rules out a key that was ignored, which would also have kept the month and year.
        QVERIFY(caixa->displayText() != QStringLiteral("16/12/2026"));
    }

    void firstFreePlace_data() {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("position");
        // -1 stands for no free place, both without a mask and with a full one.
        QTest::newRow("no mask") << ""
                                 << "abc" << -1;
        QTest::newRow("empty CPF") << "999.999.999-99;_"
                                   << "" << 0;
        // The digits take 0 to 2 and the dot sits at 3, so the next free place is 4.
        QTest::newRow("literal skipped") << "999.999.999-99;_"
                                         << "123" << 4;
        QTest::newRow("full date") << "99/99/9999;_"
                                   << "16122026" << -1;
        // The backslash makes A a literal at position 0, leaving the first digit place at 1.
        QTest::newRow("escaped literal") << "\\A99;_"
                                         << "" << 1;
        // The > only switches to upper case: S and P take 0 and 1, the dash 2, and the first digit
        // place is 3.
        QTest::newRow("case marks take no place") << ">AA-99;_"
                                                  << "SP" << 3;
    }
    void firstFreePlace() {
        QFETCH(QString, mask);
        QFETCH(QString, text);
        QFETCH(int, position);
        QLineEdit caixa;
        caixa.setInputMask(mask);
        caixa.setText(text);
        QCOMPARE(firstFreeMaskPosition(caixa), position);
    }
};

QTEST_MAIN(TestMaskedCaret)
#include "tst_masked_caret.moc"
