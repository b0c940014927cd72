// The start-up that comes before any window: the application's title, which the program's own
// boxes carry as their caption; and the session after the data modules, which makes the main
// window only for an operator who is in.

#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "app/Arranque.h"
#include "app/MPrincPas.h"
#include "core/data/EncerraAplicacao.h"
#include "core/lib/Parametros.h"
#include "platform/base/MessageService.h"
#include "platform/db/Connection.h"
#include "platform/db/EmbeddedEngine.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempInstallation.h"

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
            QCoreApplication::exit(0);  // ends the loop without closing the windows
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

    // Two arguments naming an active operator: no login, the main window comes up with the
    // operator's code and name in the session store.
    void handedOverOperatorGetsTheMainWindow() {
        QTemporaryDir runtime;
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
        kdv::test::TempInstallation inst;
        QVERIFY(kdv::db::EmbeddedEngine::createDatabaseFile(inst.path(QStringLiteral("kdv.db"))));
        const QString conexao =
            QStringLiteral("Provider=KDV.Embedded;Data Source=%1;Initial Catalog=kdv.db")
                .arg(inst.dir());
        for (const char* nome : {"db", "AdoDbGeral"})
            kdv::db::Connection::named(QString::fromLatin1(nome)).setConnectionString(conexao);
        auto& db = kdv::db::Connection::named(QStringLiteral("db"));
        for (const char* file : {"core.sql", "rights.sql"}) {
            QFile schema(qEnvironmentVariable("KDV_SOURCE_DIR") + QStringLiteral("/db/schema/") +
                         QString::fromLatin1(file));
            QVERIFY(schema.open(QIODevice::ReadOnly));
            db.execute(QString::fromUtf8(schema.readAll()));
        }
        db.execute(
            QStringLiteral("INSERT INTO OP (CDOP, CDGRUPO, DSNOMEACESSO, FLATIVO) "
                           "VALUES (7, 10, 'MARIA', 1)"));
        kdv::test::ScriptedMessages boxes;
        kdv::Parametros().clear();
        kdv::data::LimpaEncerramento();

        QStringList seen;
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, [&seen] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (qobject_cast<TfrmModPrincPas*>(w) && w->isVisible())
                    seen << kdv::Parametros().value(QStringLiteral("CODUSR")) + QLatin1Char(' ') +
                                kdv::Parametros().value(QStringLiteral("NOMEUSR"));
            QCoreApplication::exit(0);  // ends the loop without closing the windows
        });
        guard.start(0);
        int logins = 0;
        kdv::app::executaSessao(
            {QStringLiteral("Korvid"), QStringLiteral("7"), QStringLiteral("MARIA")}, [&logins] {
                ++logins;
                return false;
            });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        kdv::db::Connection::removeAll();
        kdv::Parametros().clear();
        QCOMPARE(logins, 0);
        QCOMPARE(seen, QStringList{QStringLiteral("7 MARIA")});
        QVERIFY2(boxes.unexpected().isEmpty(), qPrintable(boxes.unexpected().join('\n')));
    }
};

QTEST_MAIN(TestArranque)
#include "tst_arranque.moc"
