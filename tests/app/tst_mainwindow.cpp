#include <QMdiArea>
#include <QtTest>

#include "app/MPrincPas.h"

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void captionAndMdiArea() {
        TfrmModPrincPas w;
        QCOMPARE(w.windowTitle(), QStringLiteral("KDV - Sistema de Gerenciamento de Risco"));
        QVERIFY(w.mdiArea() != nullptr);
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
