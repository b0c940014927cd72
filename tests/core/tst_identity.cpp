/*
 * Checks the file and program names derived from an executable's name. Each data row names an
 * executable, a TempInstallation is built for it first, and the shared AppIdentity instance is
 * then asked for its paths and names, which must lie where that installation puts them.
 */
#include <QtTest>

#include "core/lib/AppIdentity.h"
#include "tests/support/TempInstallation.h"

using kdv::AppIdentity;

class TestIdentity : public QObject {
    Q_OBJECT
private slots:
    void namesDeriveFromExecutable_data() {
        QTest::addColumn<QString>("exe");
        QTest::addColumn<QString>("ini");
        QTest::addColumn<QString>("selectLog");
        QTest::addColumn<QString>("modulo");
        QTest::addColumn<QString>("appName");
        QTest::newRow("default") << "Korvid.exe"
                                 << "Korvid.INI"
                                 << "SelectSQL_Korvid.log"
                                 << "Korvid"
                                 << "Korvid";
        // The stem keeps its case, while the settings extension is .INI in both rows, even for
        // Korvid.exe.
        QTest::newRow("upper") << "KORVID.EXE"
                               << "KORVID.INI"
                               << "SelectSQL_KORVID.log"
                               << "KORVID"
                               << "KORVID";
    }
    void namesDeriveFromExecutable() {
        QFETCH(QString, exe);
        QFETCH(QString, ini);
        QFETCH(QString, selectLog);
        QFETCH(QString, modulo);
        QFETCH(QString, appName);
        kdv::test::TempInstallation inst(exe);
        auto& id = AppIdentity::instance();
        QCOMPARE(id.settingsFilePath(), inst.path(ini));
        QCOMPARE(id.logFilePath(QStringLiteral("SelectSQL_")), inst.path(selectLog));
        QCOMPARE(id.dsModulo(), modulo);
        QCOMPARE(id.applicationName(), appName);
        // A program file name is used as given: no extension is added.
        QCOMPARE(id.programFile(QStringLiteral("uGeral")), inst.path(QStringLiteral("uGeral")));
    }
};

QTEST_GUILESS_MAIN(TestIdentity)
#include "tst_identity.moc"
