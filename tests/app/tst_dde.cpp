/*
 * Exercises the macro conversation from both ends: first the parser alone, fed from a table, then
 * a server living in this process that a separately started client program talks to through a
 * socket. The server passes a macro to a handler that logs it in a shared list and picks the
 * answer from the text, so a test can compare what arrived with the exit code the client made of
 * it. The runtime folder must be set before the first server is created, and the list is emptied
 * before each row.
 */
#include <QLocalServer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "app/dde/DdeClient.h"
#include "app/dde/DdeMacro.h"
#include "app/dde/DdeServer.h"
#include "tests/app/DdeClientProcess.h"

using namespace kdv::app;

// The test columns carry their values through Qt's meta-type system, so the action type has to be
// declared to it.
Q_DECLARE_METATYPE(kdv::app::DdeAction)

class TestDde : public QObject {
    Q_OBJECT

    QTemporaryDir runtimeDir_;
    // The macros the handler was given, in order of arrival; an empty list after a client run
    // means that nothing reached the handler.
    QStringList received_;

    // The wait inside runs an event loop for up to 10 seconds, so a server created on this thread
    // can answer meanwhile.
    int runClient(const QStringList& args, QString* err = nullptr, QString* out = nullptr) {
        return runDdeClient(args, err, out);
    }

    // The handler keeps a pointer to this object, so a server using it must not outlive the test.
    // The text chooses the answer: "bad" is looked for first and refuses, "nada" is ignored,
    // anything else is done; the client ends with 1, 5 and 0 respectively.
    DdeServer::Handler recorder() {
        return [this](const QString& macro) {
            received_ << macro;
            if (macro.contains(QLatin1String("bad")))
                return QStringLiteral("ERRO: recusada");
            return macro.contains(QLatin1String("nada")) ? DdeServer::kAnswerIgnored
                                                         : DdeServer::kAnswerDone;
        };
    }

private slots:
    // Client processes inherit this environment, so they look for the socket in the same folder as
    // the servers here.
    void initTestCase() {
        // A private runtime folder of our own, so a running program is not disturbed.
        qputenv("XDG_RUNTIME_DIR", runtimeDir_.path().toLocal8Bit());
    }
    void init() { received_.clear(); }

    // CLOSE counts only in capitals and alone on the first line. The other words are found in
    // either case and anywhere in the text, pf before "veic(" before "prop(".
    void macrosAreRead_data() {
        QTest::addColumn<QString>("macro");
        QTest::addColumn<DdeAction>("action");
        QTest::addColumn<bool>("numberOk");
        QTest::addColumn<int>("number");
        QTest::newRow("close") << "CLOSE" << DdeAction::Close << false << 0;
        QTest::newRow("close, more lines") << "CLOSE\r\npf(3)" << DdeAction::Close << false << 0;
        QTest::newRow("close lower case") << "close" << DdeAction::None << false << 0;
        QTest::newRow("close not alone") << "CLOSE NOW" << DdeAction::None << false << 0;
        QTest::newRow("person") << "pf(123)" << DdeAction::Person << true << 123;
        QTest::newRow("person upper case") << "PF(10)" << DdeAction::Person << true << 10;
        QTest::newRow("person, second line") << "x\npf(7)" << DdeAction::Person << true << 7;
        QTest::newRow("vehicle") << "veic(45)" << DdeAction::Vehicle << true << 45;
        QTest::newRow("owner") << "Prop(45)" << DdeAction::VehicleOwner << true << 45;
        // Word and number are looked up separately: the pf at the end chooses the action, while 5
        // comes from the first brackets, those after veic.
        QTest::newRow("pf wins over veic") << "veic(5)pf" << DdeAction::Person << true << 5;
        QTest::newRow("not a number") << "pf(abc)" << DdeAction::Person << false << 0;
        QTest::newRow("fraction") << "veic(4.5)" << DdeAction::Vehicle << false << 0;
        QTest::newRow("no parentheses") << "pf" << DdeAction::Person << false << 0;
        // The first closing bracket comes before the opening one, so nothing is enclosed and there
        // is no number, though the action is still recognised.
        QTest::newRow("closing first") << "x)veic(7" << DdeAction::Vehicle << false << 0;
        QTest::newRow("empty") << "veic()" << DdeAction::Vehicle << false << 0;
        QTest::newRow("unknown") << "abre(3)" << DdeAction::None << false << 0;
        QTest::newRow("veic wins over prop") << "prop(5)veic(" << DdeAction::Vehicle << true << 5;
        QTest::newRow("veic needs its bracket") << "veic 3" << DdeAction::None << false << 0;
        QTest::newRow("prop needs its bracket") << "prop 3" << DdeAction::None << false << 0;
        QTest::newRow("first brackets count") << "pf(12)(3)" << DdeAction::Person << true << 12;
    }
    void macrosAreRead() {
        QFETCH(QString, macro);
        QFETCH(DdeAction, action);
        QFETCH(bool, numberOk);
        QFETCH(int, number);
        const DdeMacro m = parseDdeMacro(macro);
        QCOMPARE(m.action, action);
        QCOMPARE(m.numberOk, numberOk);
        // Where no number is expected, the 0 in the row is only a filler and is not compared.
        if (numberOk)
            QCOMPARE(m.number, number);
    }

    // An empty delivered column means that the handler must not be called, whatever the exit code:
    // 0 for help, 2 for wrong usage, 3 when no server has that service and topic.
    void clientDeliversMacros_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("delivered");
        QTest::newRow("accepted") << QStringList{"PF(10)"} << 0 << "PF(10)";
        QTest::newRow("accented text") << QStringList{"veic(1)\nação"} << 0 << "veic(1)\nação";
        QTest::newRow("refused") << QStringList{"bad"} << 1 << "bad";
        QTest::newRow("ignored") << QStringList{"nada(1)"} << 5 << "nada(1)";
        QTest::newRow("other service")
            << QStringList{"--service", "Outro", "CLOSE"} << 3 << QString();
        QTest::newRow("other topic") << QStringList{"--topic", "outro", "CLOSE"} << 3 << QString();
        QTest::newRow("no macro") << QStringList{} << 2 << QString();
        QTest::newRow("two macros") << QStringList{"pf(1)", "pf(2)"} << 2 << QString();
        QTest::newRow("help") << QStringList{"--help"} << 0 << QString();
        QTest::newRow("short help") << QStringList{"-h"} << 0 << QString();
        QTest::newRow("help after an option")
            << QStringList{"--service", "Korvid", "--help"} << 0 << QString();
        QTest::newRow("unknown option")
            << QStringList{"--servico", "Korvid", "pf(1)"} << 2 << QString();
        QTest::newRow("option without value") << QStringList{"--topic"} << 2 << QString();
        // After "--" the rest is no longer read as options, so "--help" travels as a macro and the
        // handler accepts it.
        QTest::newRow("macro after --") << QStringList{"--", "--help"} << 0 << "--help";
    }
    void clientDeliversMacros() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, delivered);
        // The server listens even in the rows that should not reach it; otherwise an empty list
        // would prove nothing about the client.
        DdeServer server(QStringLiteral("Korvid"), QStringLiteral("ddeKorvid"), recorder());
        QVERIFY2(server.listen(), qPrintable(server.errorString()));
        QString err;
        QCOMPARE(runClient(args, &err), exitCode);
        QCOMPARE(received_, delivered.isEmpty() ? QStringList{} : QStringList{delivered});
        if (exitCode == 1)
            QCOMPARE(err, QStringLiteral("ERRO: recusada"));
    }

    // The usage goes to the standard output and names every exit code a caller can meet.
    void helpListsTheExitCodes() {
        // No server is listening here, so the help has to work without one.
        QString out;
        QCOMPARE(runClient({QStringLiteral("--help")}, nullptr, &out), 0);
        QVERIFY2(out.startsWith(QLatin1String("uso: korvid-dde")), qPrintable(out));
        for (const char* macro : {"CLOSE", "pf(N)", "veic(N)", "prop(N)"})
            QVERIFY2(out.contains(QLatin1String(macro)), macro);
        const QStringList codes = {"0  macro executada",
                                   "1  macro recusada",
                                   "2  uso incorreto",
                                   "3  o Korvid não está em execução",
                                   "4  o Korvid não respondeu a tempo",
                                   "5  macro ignorada"};
        // The line break and two spaces before the code require each entry to start its own
        // indented line, not merely to appear somewhere in the text.
        for (const QString& code : codes)
            QVERIFY2(out.contains(QStringLiteral("\n  ") + code), qPrintable(code));
    }

    void onlyTheUserReachesTheSocket() {
        DdeServer server(QStringLiteral("Korvid"), QStringLiteral("ddeKorvid"), recorder());
        QVERIFY(server.listen());
        const QString path =
            DdeServer::socketPath(QStringLiteral("Korvid"), QStringLiteral("ddeKorvid"));
        QCOMPARE(QFileInfo(path).absolutePath(), runtimeDir_.path());
        const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                            QFileDevice::ReadOther | QFileDevice::WriteOther;
        // Masking with the group and other bits leaves the owner's permissions out of the
        // comparison.
        QCOMPARE(QFileInfo(path).permissions() & others, QFileDevice::Permissions());
        QCOMPARE(QFileInfo(runtimeDir_.path()).permissions() & others, QFileDevice::Permissions());
    }

    // A second program does not take over a live name; a socket left by a crash is reused.
    void oneServerPerName() {
        {
            // Both servers end with this block, which frees the name for the second half of the
            // test.
            DdeServer first(QStringLiteral("Korvid"), QStringLiteral("ddeKorvid"), recorder());
            QVERIFY(first.listen());
            DdeServer second(QStringLiteral("Korvid"), QStringLiteral("ddeKorvid"), recorder());
            QVERIFY(!second.listen());
        }
        const QString path =
            DdeServer::socketPath(QStringLiteral("Korvid"), QStringLiteral("ddeKorvid"));
        // An empty ordinary file plays the leftover socket: the path is occupied, but nobody
        // answers there.
        QFile stale(path);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.close();
        DdeServer third(QStringLiteral("Korvid"), QStringLiteral("ddeKorvid"), recorder());
        QVERIFY2(third.listen(), qPrintable(third.errorString()));
        // Listening alone would not show that the reused name works, so a client has to get a
        // macro through.
        QCOMPARE(runClient({QStringLiteral("veic(2)")}), 0);
    }

    // The text is one-byte characters, 10 over the limit. The refusal gives the same exit code as
    // one by the handler, so the empty list is what shows that the handler was not asked.
    void oversizedMacroIsRefused() {
        DdeServer server(QStringLiteral("Korvid"), QStringLiteral("ddeKorvid"), recorder());
        QVERIFY(server.listen());
        QString err;
        QCOMPARE(runClient({QString(DdeServer::kMaxMacroBytes + 10, QLatin1Char('x'))}, &err), 1);
        QVERIFY(received_.isEmpty());
        QCOMPARE(err, QStringLiteral("ERRO: macro longa demais."));
    }
};

QTEST_GUILESS_MAIN(TestDde)
#include "tst_dde.moc"
