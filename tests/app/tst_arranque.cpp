// The start-up that comes before any window: the application's title, which the program's own
// boxes carry as their caption; and the session after the data modules, which makes the main
// window only for an operator who is in.

#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "app/Arranque.h"
#include "app/MPrincPas.h"
#include "core/data/EncerraAplicacao.h"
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

    // No hand-over (no arguments): the login runs once; an abandoned login, or a run asked to
    // end while the login was up, ends the session without a main window.
    void noOperatorNoMainWindow_data() {
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<bool>("endAsked");
        QTest::newRow("login abandoned") << false << false;
        QTest::newRow("login abandoned, end asked") << false << true;
        QTest::newRow("logged in, end asked") << true << true;
    }
    void noOperatorNoMainWindow() {
        QFETCH(bool, loggedIn);
        QFETCH(bool, endAsked);
        const auto previous = kdv::data::setEncerraAplicacao([] {});
        kdv::data::LimpaEncerramento();
        bool mainWindowShown = false;
        // Ends the message loop the session should never enter, noting what it showed.
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, [&mainWindowShown] {
            for (QWidget* w : QApplication::topLevelWidgets())
                mainWindowShown |= qobject_cast<TfrmModPrincPas*>(w) && w->isVisible();
            QApplication::quit();
        });
        guard.start(0);
        int logins = 0;
        const int code =
            kdv::app::executaSessao({QStringLiteral("Korvid")}, [&logins, loggedIn, endAsked] {
                ++logins;
                if (endAsked)
                    kdv::data::EncerraAplicacao();
                return loggedIn;
            });
        kdv::data::LimpaEncerramento();
        kdv::data::setEncerraAplicacao(previous);
        QCOMPARE(logins, 1);
        QCOMPARE(code, 0);
        QVERIFY(!mainWindowShown);
        QVERIFY(guard.isActive());  // no message loop ran
    }
};

QTEST_MAIN(TestArranque)
#include "tst_arranque.moc"
