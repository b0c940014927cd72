// The start-up that comes before any window: the application's title, which the program's own
// boxes carry as their caption.

#include <QTemporaryDir>
#include <QtTest>

#include "app/Arranque.h"
#include "platform/base/MessageService.h"

class TestArranque : public QObject {
    Q_OBJECT
private slots:
    void startUpSetsTheApplicationTitle() {
        QTemporaryDir pasta;
        QVERIFY(pasta.isValid());
        qputenv("KDV_PROGRAM_DIR", pasta.path().toLocal8Bit());
        kdv::ui::setApplicationTitle({});
        QString erro;
        QVERIFY2(kdv::app::preparaPrograma(pasta.path(), &erro), qPrintable(erro));
        // Without "de" before "Risco", unlike the main window's caption.
        QCOMPARE(kdv::ui::applicationTitle(),
                 QStringLiteral("KDV - Sistema de Gerenciamento Risco"));
    }
};

QTEST_MAIN(TestArranque)
#include "tst_arranque.moc"
