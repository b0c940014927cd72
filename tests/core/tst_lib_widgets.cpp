// Plate edits: the check on leaving the edit and the key filter while typing.

#include <QLineEdit>
#include <QtTest>

#include "core/widgetslib/UPlacaEdit.h"
#include "tests/support/ScriptedDialogs.h"

using namespace kdv;

// The plate edit is tested from two sides: ValidaPlacaEdit as called on leaving the edit, and
// PlateKeyFilter while keys arrive.
class TestLibWidgets : public QObject {
    Q_OBJECT
private slots:
    void plateEdit_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("valid") << "ABC1D23" << true;
        QTest::newRow("empty") << "" << true;
        QTest::newRow("blank") << "   " << true;
        // The length of seven is right here. What refuses the plate is the digit in third place,
        // where "ABC1D23" has a letter.
        QTest::newRow("five digits") << "AB12345" << false;
        QTest::newRow("short") << "ABC12" << false;
    }
    void plateEdit() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        test::ScriptedMessages boxes;
        boxes.answerAllWithDefault(true);
        QWidget window;
        auto* other = new QLineEdit(&window);
        auto* edit = new QLineEdit(&window);
        window.show();
        QApplication::setActiveWindow(&window);
        // The focus starts on the other edit, so finding it on the plate edit at the end proves
        // that the check moved it there.
        other->setFocus();
        edit->setText(text);

        QCOMPARE(ValidaPlacaEdit(edit), valid);
        if (valid) {
            QVERIFY(boxes.shown().isEmpty());
            QCOMPARE(edit->text(), text);
            return;
        }
        QCOMPARE(boxes.texts(), QStringList{"A placa informada não é válida, favor verificar!"});
        QCOMPARE(boxes.shown()[0].caption, QStringLiteral("Atenção"));
        QCOMPARE(boxes.shown()[0].icon, ui::MsgIcon::Warning);
        QVERIFY(edit->text().isEmpty());
        // A focus change may need the event loop, so this polls for a while instead of testing
        // once.
        QTRY_VERIFY(edit->hasFocus());
    }

    void plateEditNotFocusable() {
        test::ScriptedMessages boxes;
        boxes.answerAllWithDefault(true);
        QLineEdit edit;  // never shown: cannot take the focus, still emptied
        edit.setText(QStringLiteral("ABCDE12"));
        QVERIFY(!ValidaPlacaEdit(&edit));
        QVERIFY(edit.text().isEmpty());
        QCOMPARE(boxes.shown().size(), 1);
    }

    void typedPlateKeepsItsLimits() {
        QLineEdit edit;
        PlateKeyFilter::install(&edit);
        // The dash, the blank, the fifth letter E and the X behind the digits are refused, which
        // leaves four letters and four digits.
        QTest::keyClicks(&edit, QStringLiteral("AB-CDE 1234X"));
        QCOMPARE(edit.text(), QStringLiteral("ABCD1234"));
        QTest::keyClick(&edit, Qt::Key_Backspace);
        QCOMPARE(edit.text(), QStringLiteral("ABCD123"));
        // The cursor now stands before the 3, and with three digits left there is room for one
        // more, so the 9 lands between 2 and 3.
        QTest::keyClick(&edit, Qt::Key_Left);  // keys without a character pass
        QTest::keyClicks(&edit, QStringLiteral("9"));
        QCOMPARE(edit.text(), QStringLiteral("ABCD1293"));
    }
};

QTEST_MAIN(TestLibWidgets)
#include "tst_lib_widgets.moc"
