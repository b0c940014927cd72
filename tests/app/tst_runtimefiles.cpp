/*
 * Tests how the browser's runtime files get from the resources held in the program to the program
 * folder. The table of resource and file names is checked first. Extraction then runs on temporary
 * installations, and the helpers judge it by what lies on disk: the file names, sizes and
 * modification times, and any startup log. An empty return from the extraction goes with no log,
 * while failures give back the path of one. The last test checks the environment variables that
 * point the browser at the folder.
 */
#include <QDirIterator>
#include <QRegularExpression>
#include <QtTest>

#include "app/ArquivosChromium.h"
#include "tests/support/TempInstallation.h"

using namespace kdv::app;

namespace {

// Every file below the program folder, relative path -> last modification.
QMap<QString, QDateTime> filesIn(const QString& dir) {
    QMap<QString, QDateTime> files;
    QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        files.insert(QDir(dir).relativeFilePath(it.filePath()), it.fileInfo().lastModified());
    }
    return files;
}

// Setting a file time needs an open file, and ReadWrite opens it without truncating it as
// WriteOnly alone would. A failed QVERIFY here marks the test as failed but returns only from this
// helper.
void ageAll(const QString& dir, const QDateTime& when) {
    for (const QString& name : filesIn(dir).keys()) {
        QFile f(QDir(dir).filePath(name));
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(when, QFileDevice::FileModificationTime));
    }
}

QStringList logsIn(const QString& dir) {
    return QDir(dir).entryList({QStringLiteral("LogInicializacaoChromium_*")}, QDir::Files);
}

}  // namespace

class TestRuntimeFiles : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { initBrowserRuntimeResources(); }

    void tableIsStoredInTheProgram() {
        const auto& lista = ListaArquivosChromium();
        // Four entries come before the first locale pack, so the packs start at index 4. The 53
        // packs are also the failure count expected below when their folder can't be made.
        QCOMPARE(lista.size(), 4 + 53);
        QCOMPARE(lista.first(),
                 qMakePair(QStringLiteral("cef"), QStringLiteral("qtwebengine_resources.pak")));
        QCOMPARE(lista.at(4), qMakePair(QStringLiteral("am"), QStringLiteral("locales/am.pak")));
        QCOMPARE(lista.last(),
                 qMakePair(QStringLiteral("zh_TW"), QStringLiteral("locales/zh-TW.pak")));
        // Resource names take an underscore where file names have a hyphen.
        QVERIFY(lista.contains(
            qMakePair(QStringLiteral("es_419"), QStringLiteral("locales/es-419.pak"))));
        for (const auto& [recurso, arquivo] : lista) {
            QFileInfo stored(chromiumResourcePath(recurso));
            QVERIFY2(stored.exists() && stored.size() > 0, qPrintable(recurso));
        }
    }

    // A bare folder gets every file and the locales folder; a second start writes nothing and
    // leaves no log; a deleted locale pack is written again, alone.
    void missingFilesAreWrittenOnce() {
        kdv::test::TempInstallation inst;
        QVERIFY(ExtraiArquivosChromium().isEmpty());
        auto files = filesIn(inst.dir());
        // Equal counts also show that nothing else, such as a log, was left in the folder.
        QCOMPARE(files.size(), ListaArquivosChromium().size());
        for (const auto& [recurso, arquivo] : ListaArquivosChromium())
            QCOMPARE(QFileInfo(inst.path(arquivo)).size(),
                     QFileInfo(chromiumResourcePath(recurso)).size());

        QFile present(inst.path(QStringLiteral("qtwebengine_resources.pak")));
        QVERIFY(present.resize(10));  // a present file is not checked
        // Any file written from here on gets a current time and so stands out from this one. The
        // ageing has to follow the resize, which is itself a write.
        const QDateTime old(QDate(2001, 1, 1), QTime(0, 0));
        ageAll(inst.dir(), old);
        QVERIFY(ExtraiArquivosChromium().isEmpty());
        for (const QDateTime& modified : filesIn(inst.dir()))
            QCOMPARE(modified, old);
        QVERIFY(logsIn(inst.dir()).isEmpty());

        QVERIFY(QFile::remove(inst.path(QStringLiteral("locales/pt-BR.pak"))));
        QVERIFY(ExtraiArquivosChromium().isEmpty());
        files = filesIn(inst.dir());
        QCOMPARE(files.size(), ListaArquivosChromium().size());
        QStringList written;
        for (auto it = files.cbegin(); it != files.cend(); ++it)
            if (it.value() != old)
                written << it.key();
        QCOMPARE(written, QStringList{QStringLiteral("locales/pt-BR.pak")});
        // Still the cut size: the extraction that restored the pack left this file alone.
        QCOMPARE(present.size(), 10);
        QVERIFY(logsIn(inst.dir()).isEmpty());
    }

    void failuresGoToTheStartupLog_data() {
        QTest::addColumn<bool>("localesBlocked");
        QTest::addColumn<QStringList>("extraResources");
        QTest::addColumn<int>("failures");
        QTest::addColumn<QString>("firstLine");
        QTest::newRow("resource missing")
            << false << QStringList{QStringLiteral("libcef")} << 1
            << QStringLiteral("Recurso \"libcef\" não encontrado no programa.");
        // Each of the 53 packs fails on its own, and the text is only the start of the first line.
        QTest::newRow("locales folder cannot be made")
            << true << QStringList{} << 53 << QStringLiteral("Não foi possível criar a pasta");
    }
    void failuresGoToTheStartupLog() {
        QFETCH(bool, localesBlocked);
        QFETCH(QStringList, extraResources);
        QFETCH(int, failures);
        QFETCH(QString, firstLine);
        kdv::test::TempInstallation inst;
        if (localesBlocked) {
            // A plain file that already has the folder's name keeps the folder from being created.
            QFile blocker(inst.path(QStringLiteral("locales")));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        ListaArquivos lista = ListaArquivosChromium();
        // Put at the front, the unknown resource fails first, so the files found afterwards prove
        // that the loop continued.
        for (const QString& name : extraResources)
            lista.prepend({name, name + QStringLiteral(".dll")});

        const QString log = ExtraiArquivosChromium(lista);
        QVERIFY(QRegularExpression(QStringLiteral("/LogInicializacaoChromium_\\d{8};\\d{6}\\.log$"))
                    .match(log)
                    .hasMatch());
        QCOMPARE(logsIn(inst.dir()), QStringList{QFileInfo(log).fileName()});
        QFile file(log);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Each failure is one line; skipping empty parts drops the piece after a final line break,
        // which would spoil the count.
        const QStringList lines =
            QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), failures);
        QVERIFY2(lines.first().startsWith(firstLine), qPrintable(lines.first()));
        // The loop went on past the failures.
        QVERIFY(QFileInfo::exists(inst.path(QStringLiteral("qtwebengine_resources.pak"))));
    }

    void browserIsPointedAtTheProgramFolder() {
        kdv::test::TempInstallation inst;
        pointBrowserAtRuntimeFiles();
        QCOMPARE(qEnvironmentVariable("QTWEBENGINE_RESOURCES_PATH"), inst.dir());
        QCOMPARE(qEnvironmentVariable("QTWEBENGINE_LOCALES_PATH"),
                 inst.path(QStringLiteral("locales")));
    }
};

QTEST_GUILESS_MAIN(TestRuntimeFiles)
#include "tst_runtimefiles.moc"
