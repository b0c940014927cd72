// The check list in a drop-down, offscreen: a click on an item of the open list ticks it and
// leaves the list open; Space ticks the current item; the closed box shows the ticked texts.

#include <QAbstractItemView>
#include <QSignalSpy>
#include <QTest>

#include "platform/controls/CheckComboBox.h"

using kdv::controls::CheckComboBox;

class TestCheckCombo : public QObject {
    Q_OBJECT

private slots:
    void cliqueMarcaEDeixaAberta() {
        CheckComboBox box;
        box.addCheckItem(QStringLiteral("ALFA"), 301);
        box.addCheckItem(QStringLiteral("BETA"), 302);
        box.addCheckItem(QStringLiteral("GAMA"), 303);
        box.resize(300, 30);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QSignalSpy mudou(&box, &CheckComboBox::checkedChanged);
        box.showPopup();
        QAbstractItemView* lista = box.view();
        QTRY_VERIFY(lista->isVisible());
        const auto clica = [&](int linha) {
            const QRect r = lista->visualRect(lista->model()->index(linha, 0));
            QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, r.center());
        };
        clica(2);
        clica(0);
        QVERIFY(lista->isVisible());
        QCOMPARE(box.checkedTexts(), (QStringList{"ALFA", "GAMA"}));
        QCOMPARE(box.checkedData(), (QList<QVariant>{301, 303}));
        QCOMPARE(box.displayText(), QStringLiteral("ALFA, GAMA"));
        clica(0);
        QCOMPARE(box.checkedTexts(), QStringList{"GAMA"});
        lista->setCurrentIndex(lista->model()->index(1, 0));
        QTest::keyClick(lista, Qt::Key_Space);
        QVERIFY(lista->isVisible());
        QCOMPARE(box.checkedCount(), 2);
        QCOMPARE(mudou.count(), 4);
        box.hidePopup();
        box.setAllChecked(false);
        QCOMPARE(box.displayText(), QString());
        QCOMPARE(box.checkedData(), QList<QVariant>());
    }
};

QTEST_MAIN(TestCheckCombo)
#include "tst_checkcombo.moc"
