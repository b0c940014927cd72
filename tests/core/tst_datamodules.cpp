/*
 * Qt Test suite for the application's data modules, run against temporary installations with
 * scripted message boxes in place of a user. Most tests write a settings file, build one or more
 * modules on it, and then check the parameters read, the connection data derived from them, the
 * boxes shown or the bytes left on disk. The installation and any preset connection string have to
 * be in place before a module is built, because the checks rely on what the module picks up as it
 * is constructed. Named connections, the end-of-application request and its handler are shared by
 * the whole process, so they are reset or restored between tests.
 */
#include <QtTest>

#include "core/data/EncerraAplicacao.h"
#include "core/data/ModulosDados.h"
#include "core/data/SettingsFile.h"
#include "core/data/UDM.h"
#include "core/data/UDataModuleUnidac.h"
#include "core/data/USocketDM.h"
#include "core/lib/AppIdentity.h"
#include "core/lib/UCript.h"
#include "platform/db/DbError.h"
#include "platform/db/EmbeddedEngine.h"
#include "tests/support/FreshDatabase.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempInstallation.h"

using namespace kdv;
using namespace kdv::data;

namespace {

// The scrambler key the test installations carry.
const QString kChave = QStringLiteral("kdvhx");

// Opened without the Text flag, so CR, LF and invalid UTF-8 reach the disk unchanged. The file is
// closed when the function returns, which flushes the bytes before a module reads them.
void writeRaw(const QByteArray& bytes) {
    QFile file(AppIdentity::instance().settingsFilePath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Binary as well, so line ends can be compared byte for byte. A file that cannot be opened gives
// the same empty result as an empty one.
QByteArray readSettings() {
    QFile file(AppIdentity::instance().settingsFilePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row.
class TestDataModules : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test and again before every data row. Without it, a connection string
    // preset by one test would reach the next through the connection's name, and an earlier
    // request to end would make the EncerramentoPedido checks meaningless.
    void init() {
        db::Connection::removeAll();
        LimpaEncerramento();
    }
    void cleanup() { db::Connection::removeAll(); }

    // Only the exact value "sa" of the first "user" line becomes "Sistema". The key matches in
    // either case and keeps its spelling, while the value is compared with case and blanks: "SA"
    // and "sa " stay as they are.
    void saIsRewrittenInTheFile_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<QString>("user");
        QTest::newRow("sa, CR LF")
            << QByteArray("SERVIDOR=x\r\nuser=sa\r\nLocalMapa=c:\\m\r\n")
            << QByteArray("SERVIDOR=x\r\nuser=Sistema\r\nLocalMapa=c:\\m\r\n") << "Sistema";
        QTest::newRow("name in capitals")
            << QByteArray("USER=sa\r\n") << QByteArray("USER=Sistema\r\n") << "Sistema";
        QTest::newRow("SA left alone")
            << QByteArray("user=SA\r\n") << QByteArray("user=SA\r\n") << "SA";
        QTest::newRow("sa with blank kept")
            << QByteArray("user=sa \r\n") << QByteArray("user=sa \r\n") << "sa ";
        // Covers a section header, an empty line, a line with no equals sign and a last line with
        // no line end. Only the first "user" changes; the second keeps "outro".
        QTest::newRow("LF ends, odd lines kept")
            << QByteArray("[GERAL]\n\nuser=sa\nsem igual\nuser=outro")
            << QByteArray("[GERAL]\n\nuser=Sistema\nsem igual\nuser=outro") << "Sistema";
        // The first "user" line decides, so "admin" is the user in force and the later "sa" is
        // neither used nor rewritten.
        QTest::newRow("first line counts") << QByteArray("user=admin\r\nuser=sa\r\n")
                                           << QByteArray("user=admin\r\nuser=sa\r\n") << "admin";
        QTest::newRow("BOM and accents kept")
            << QByteArray("\xEF\xBB\xBFuser=sa\r\nLocalMapa=C:\\Mapas\\S\xC3\xA3o\r\n")
            << QByteArray("\xEF\xBB\xBFuser=Sistema\r\nLocalMapa=C:\\Mapas\\S\xC3\xA3o\r\n")
            << "Sistema";
        // the second mark belongs to the first line, which then names no key "user"
        QTest::newRow("two byte-order marks kept")
            << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFuser=sa\r\n")
            << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFuser=sa\r\n") << "";
        // Byte E3 followed by "o" is not valid UTF-8. Decoding the file and encoding it again
        // could replace that byte, so the rewrite has to leave the bytes of other lines alone.
        QTest::newRow("8-bit code page kept")
            << QByteArray("user=sa\r\nLocal=S\xE3o\r\n")
            << QByteArray("user=Sistema\r\nLocal=S\xE3o\r\n") << "Sistema";
    }
    void saIsRewrittenInTheFile() {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, after);
        QFETCH(QString, user);
        test::TempInstallation inst;
        test::ScriptedMessages boxes;
        writeRaw(file);
        {
            // The inner block destroys both modules before the file is compared, so the comparison
            // also covers anything written while they shut down.
            Tdm dmodule;
            QCOMPARE(dmodule.Parametros().value(QStringLiteral("USER")), user);
            // The second module must arrive at the same user as the first, here seen through its
            // connection rather than through the parameter list.
            TunidacDM unidac;
            QCOMPARE(unidac.unidacConnection().data().userId(), user);
        }
        QCOMPARE(readSettings(), after);
        QVERIFY(boxes.shown().isEmpty());
        QVERIFY(!EncerramentoPedido());
    }

    // Generated settings files: any bytes load; a file with one kind of line end comes back
    // byte for byte.
    void settingsFilesFuzz() {
        // The fixed seed gives the same sequence on each run, so a failing round can be repeated.
        QRandomGenerator random(20261214);
        const QByteArray alphabet("ab=Z \t;[]\xC3\xA3\xE3\xFF\x00");
        const QList<QByteArray> ends = {"\r\n", "\n", "\r"};
        for (int round = 0; round < 500; ++round) {
            QByteArray bytes;
            // The bound is exclusive: lengths run from 0 to 199, so empty input is tried too.
            for (int i = random.bounded(200); i > 0; --i)
                bytes += char(random.bounded(256));
            // The value is dropped on purpose. With arbitrary bytes there is no expected result,
            // only the demand that parsing and lookup come back.
            SettingsFile::fromBytes(bytes).values().value(QStringLiteral("user"));

            // One line end is drawn for the whole file, because the exact round trip is asserted
            // only for files that do not mix them. The alphabet holds neither CR nor LF, so no
            // other line end can slip in.
            const QByteArray end = ends[random.bounded(int(ends.size()))];
            // Gives zero, one or two byte-order marks.
            QByteArray uniform = QByteArray("\xEF\xBB\xBF").repeated(random.bounded(3));
            for (int line = random.bounded(6); line > 0; --line) {
                for (int i = random.bounded(12); i > 0; --i)
                    uniform += alphabet[random.bounded(int(alphabet.size()))];
                uniform += end;
            }
            // About half the rounds finish with a line that has no line end, which toBytes must
            // not add.
            if (random.bounded(2))
                uniform += "user=x";
            QCOMPARE(SettingsFile::fromBytes(uniform).toBytes(), uniform);
        }
    }

    // Separates the values in memory from the text on disk: the module corrects, completes and
    // unscrambles parameters when loading, yet the file keeps its scrambled password. Lookups use
    // other capitals than the file to show that key names ignore case.
    void storeHoldsTheFileWithItsChanges() {
        test::TempInstallation inst;
        test::ScriptedMessages boxes;
        const QString scrambled = CriptHex(QStringLiteral("s3nh@"), kChave, true);
        inst.writeSettings({QStringLiteral("user=Sistema"), QStringLiteral("PASSWORD=") + scrambled,
                            QStringLiteral("ChaveCriptHex=") + kChave,
                            QStringLiteral("BlobSize=10"), QStringLiteral("SERVIDOR=srv")});
        Tdm dmodule;
        TunidacDM unidac;
        const NameValueList& p = dmodule.Parametros();
        QCOMPARE(p.value(QStringLiteral("password")), QStringLiteral("s3nh@"));
        // The file says 10, but the list answers 256: a value that is too small is replaced on
        // loading. BlobsToCache is not in the file at all and comes from a default, 4096.
        QCOMPARE(p.value(QStringLiteral("BLOBSIZE")), QStringLiteral("256"));
        QCOMPARE(p.value(QStringLiteral("BlobsToCache")), QStringLiteral("4096"));
        QCOMPARE(p.value(QStringLiteral("servidor")), QStringLiteral("srv"));
        QCOMPARE(p.value(QStringLiteral("ausente")), QString());
        QCOMPARE(unidac.unidacConnection().data().password(), QStringLiteral("s3nh@"));
        // The plain password lives in memory only; the line on disk must still carry the scrambled
        // form.
        QVERIFY(readSettings().contains("PASSWORD=" + scrambled.toLatin1()));
    }

    // After a hand-over no login names the domain: the key generator's connection reaches the
    // installation's database through the data link beside the program, whatever its engine.
    void keyConnectionFollowsTheDataLinkBeforeALogin() {
        test::TempInstallation inst;
        test::ScriptedMessages boxes;
        inst.writeSettings({QStringLiteral("user=Sistema")});
        test::FreshDatabase base(db::DatabaseKind::Business, {QStringLiteral("db")});
        base.exec(
            QStringLiteral("INSERT INTO COMBOFIXA (dsChave, cdCodigo, dsDesc) VALUES "
                           "('MOTSUPER', 7, 'PERDA DE SINAL')"));
        QFile link(inst.path(QStringLiteral("SqlServ_Tarv.udl")));
        QVERIFY(link.open(QIODevice::WriteOnly));
        // Follows the layout of a .udl file: section header, comment line, then the connection
        // string. The string is that of the fresh database, so the row inserted above can be found
        // only if the link is followed.
        link.write("[oledb]\r\n; Everything after this line is an OLE DB initstring\r\n" +
                   base.connectionString().toUtf8() + "\r\n");
        // Closing flushes the text, which has to be on disk before the module looks for the link.
        link.close();

        TunidacDM unidac;
        const db::ExecResult r = unidac.unidacConnection().execute(
            QStringLiteral("SELECT dsDesc FROM COMBOFIXA WHERE dsChave = 'MOTSUPER'"));
        // A failed QCOMPARE leaves the test, so first() below is not reached with an empty list.
        QCOMPARE(r.resultSets.size(), 1);
        QCOMPARE(r.resultSets.first().rows,
                 QList<QVariantList>{QVariantList{QStringLiteral("PERDA DE SINAL")}});
        // The link supplies the database, but the user still comes from the settings file.
        QCOMPARE(unidac.unidacConnection().data().userId(), QStringLiteral("Sistema"));
        QVERIFY(boxes.shown().isEmpty());
    }

    // A data link to SQL Server changes nothing: the connection keeps the installation's server
    // and the database "Tarvello".
    void keyConnectionKeepsTarvelloBeforeALoginOnSqlServer() {
        test::TempInstallation inst;
        test::ScriptedMessages boxes;
        inst.writeSettings(
            {QStringLiteral("user=Sistema"), QStringLiteral("ServidorUnidac=SRVUNI")});
        // The link names a server and a catalog that differ from the expected ones, so a value
        // taken from it by mistake would show up in the comparisons below.
        QFile link(inst.path(QStringLiteral("SqlServ_Tarv.udl")));
        QVERIFY(link.open(QIODevice::WriteOnly));
        link.write(
            "[oledb]\r\n; Everything after this line is an OLE DB initstring\r\n"
            "Provider=SQLOLEDB.1;Data Source=SRVLINK;Initial Catalog=OUTRA\r\n");
        link.close();
        TunidacDM unidac;
        // Only the connection data is read and no statement is run, so the test needs no SQL
        // Server.
        const db::ConnectionData d = unidac.unidacConnection().data();
        QCOMPARE(d.provider(), QStringLiteral("SQL Server"));
        QCOMPARE(d.dataSource(), QStringLiteral("SRVUNI"));
        QCOMPARE(d.initialCatalog(), QStringLiteral("Tarvello"));
    }

    // The program's path decides whether nrVersao is set; all module names give one version.
    void versionFromTheExecutablePath_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("exe");
        QTest::addColumn<bool>("set");
        QTest::newRow("own name") << ""
                                  << "Korvid.exe" << true;
        QTest::newRow("name in capitals") << ""
                                          << "KORVID.EXE" << true;
        QTest::newRow("another module's folder") << "Quintar"
                                                 << "Outro.exe" << true;
        QTest::newRow("no module name") << "bin"
                                        << "Outro.exe" << false;
        // every module of the list, each alone in the path, and a module of the suite not in it
        for (const char* modulo :
             {"Brasmel", "Quintar", "Fendrel", "Palvorin", "Sarnec", "Gavrel", "Welkand"})
            QTest::newRow(modulo) << "bin" << QStringLiteral("%1.exe").arg(QLatin1String(modulo))
                                  << true;
        QTest::newRow("Tivrosk") << "bin"
                                 << "Tivrosk.exe" << false;
    }
    void versionFromTheExecutablePath() {
        QFETCH(QString, folder);
        QFETCH(QString, exe);
        QFETCH(bool, set);
        test::TempInstallation inst(exe);
        // mkpath rejects an empty path, so "." stands for the installation folder itself.
        QVERIFY(QDir(inst.dir()).mkpath(folder.isEmpty() ? QStringLiteral(".") : folder));
        // The program folder is moved before the settings are written and the module is built, so
        // both work with the final path.
        AppIdentity::instance().setProgramDir(inst.path(folder));
        writeRaw("user=Sistema\r\n");
        Tdm dmodule;
        QCOMPARE(dmodule.Parametros().contains(QStringLiteral("nrVersao")), set);
        // The version itself depends on the build, so only its form is checked: three numbers with
        // dots, as in 1.2.3.
        if (set)
            QVERIFY(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$"))
                        .match(dmodule.Parametros().value(QStringLiteral("nrVersao")))
                        .hasMatch());
        // The test creates no such file, and a path without a readable version must give empty
        // text rather than an error.
        QCOMPARE(Tdm::GetExeVersao(inst.path(QStringLiteral("other.dll"))), QString());
    }

    // Each module shows the box once, asks the application to end, and the test lives on.
    void missingSettingsEndsAfterTwoBoxes() {
        test::TempInstallation inst;
        test::ScriptedMessages boxes;
        // One scripted answer for each of the two modules that load settings. A third box would be
        // unexpected and fail the check further down.
        boxes.answer(ui::MsgButton::Ok, kMsgArquivoIniAusente);
        boxes.answer(ui::MsgButton::Ok, kMsgArquivoIniAusente);
        int ends = 0;
        // The handler counts instead of ending the process. The previous one is kept so that it
        // can be put back.
        const auto old = setEncerraAplicacao([&] { ++ends; });
        {
            ModulosDados modulos;
            QVERIFY(!modulos.dm.ArquivoIniCarregado());
            QVERIFY(!modulos.unidacDM.ArquivoIniCarregado());
            // The global pointer is checked inside the block, while the object it points to is
            // still alive.
            QCOMPARE(SocketDM, &modulos.SocketDM);
        }
        // Put back before the checks below, since a failing one returns at once and would leave a
        // handler holding a reference to the local counter.
        setEncerraAplicacao(old);
        QCOMPARE(boxes.shown().size(), 2);
        for (const auto& box : boxes.shown()) {
            QCOMPARE(box.caption, kCaptionInicializacao);
            QCOMPARE(box.buttons, ui::MsgButtons(ui::MsgButton::Ok));
        }
        QVERIFY(boxes.unexpected().isEmpty());
        QCOMPARE(ends, 2);
        QVERIFY(EncerramentoPedido());
        // A failed load must not create a settings file, or the next start would no longer notice
        // that it is missing.
        QVERIFY(!QFile::exists(AppIdentity::instance().settingsFilePath()));
    }

    // A password is present but ChaveCriptHex is not, so it cannot be unscrambled. The load then
    // fails as a whole, with the same message as for a missing file and a request to end.
    void scrambledPasswordWithoutKeyFailsTheLoad() {
        test::TempInstallation inst;
        test::ScriptedMessages boxes;
        boxes.answerAllWithDefault(true);
        const auto old = setEncerraAplicacao([] {});
        inst.writeSettings({QStringLiteral("PASSWORD=9098")});
        Tdm dmodule;
        setEncerraAplicacao(old);
        QCOMPARE(boxes.texts(), QStringList{kMsgArquivoIniAusente});
        QVERIFY(EncerramentoPedido());
    }

    // An empty server or alias means "leave that part alone". A value is replaced up to the next
    // semicolon, so "Packet Size" after the catalog survives, and a key that is absent is not
    // added.
    void connectionStringRewrite_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("servidor");
        QTest::addColumn<QString>("alias");
        QTest::addColumn<QString>("after");
        QTest::newRow("server only") << "Provider=SQLOLEDB.1;Data Source=A;Initial Catalog=B"
                                     << "X"
                                     << ""
                                     << "Provider=SQLOLEDB.1;Data Source=X;Initial Catalog=B";
        QTest::newRow("both, value up to ;") << "Data Source=A;Initial Catalog=B;Packet Size=4096"
                                             << "X"
                                             << "Y"
                                             << "Data Source=X;Initial Catalog=Y;Packet Size=4096";
        QTest::newRow("absent keys") << "FILE NAME=C:\\a.udl;"
                                     << "X"
                                     << "Y"
                                     << "FILE NAME=C:\\a.udl;";
        QTest::newRow("nothing given") << "Data Source=A;Initial Catalog=B"
                                       << ""
                                       << ""
                                       << "Data Source=A;Initial Catalog=B";
    }
    void connectionStringRewrite() {
        QFETCH(QString, before);
        QFETCH(QString, servidor);
        QFETCH(QString, alias);
        QFETCH(QString, after);
        QCOMPARE(AjustaStringConexao(before, servidor, alias), after);
    }

    // The before-connect step of AdoDbGeral, with and without ACESSOPORDOMINIO.
    void adoBeforeConnect_data() {
        QTest::addColumn<QString>("porDominio");
        QTest::addColumn<QString>("dataSource");
        QTest::addColumn<QString>("user");
        QTest::newRow("rewritten") << ""
                                   << "X"
                                   << "Sistema";
        QTest::newRow("used as set") << "1"
                                     << "A"
                                     << "";
    }
    void adoBeforeConnect() {
        QFETCH(QString, porDominio);
        QFETCH(QString, dataSource);
        QFETCH(QString, user);
        test::TempInstallation inst;
        inst.writeSettings({QStringLiteral("user=Sistema"), QStringLiteral("SERVIDOR=X"),
                            QStringLiteral("ACESSOPORDOMINIO=") + porDominio});
        // The string is set under the connection's name before Tdm exists. Tdm works on that same
        // connection and keeps a string it already has; the default seen in
        // defaultConnectionStrings applies when none was set.
        auto& ado = db::Connection::named(kConexaoAdoDbGeral);
        ado.setConnectionString(
            QStringLiteral("Provider=SQLOLEDB.1;Data Source=A;Initial Catalog=B"));
        Tdm dmodule;
        QVERIFY(ado.beforeConnect);
        // The step is called directly instead of connecting, so its effect can be seen without a
        // server.
        ado.beforeConnect(ado);
        QCOMPARE(ado.data().dataSource(), dataSource);
        QCOMPARE(ado.data().initialCatalog(), QStringLiteral("B"));
        QCOMPARE(ado.data().userId(), user);
    }

    // No string is preset here, so the modules fall back on their built-in ones.
    void defaultConnectionStrings() {
        test::TempInstallation inst;
        inst.writeSettings({QStringLiteral("user=Sistema")});
        Tdm dmodule;
        QCOMPARE(dmodule.AdoDbGeral().connectionString(),
                 QStringLiteral("FILE NAME=C:\\Tarvello\\Data Links\\SqlServ_Tarv.udl"));
        QCOMPARE(dmodule.ADOConnectDominio().data().provider(), QStringLiteral("SQLOLEDB.1"));
        // Building a Tdm also points the global dm at it.
        QCOMPARE(dm, &dmodule);
    }

    // On the embedded engine both connections connect through their before- and after-connect
    // steps (the SET batches), and the one-value readers answer.
    void oneValueReaders() {
        test::TempInstallation inst;
        QVERIFY(db::EmbeddedEngine::createDatabaseFile(inst.path("base.db")));
        // Data source and catalog together name the file: the installation folder plus "base"
        // leads to base.db, created above. Both connections get the same string, so they share its
        // tables.
        const QString data =
            "Provider=KDV.Embedded;Data Source=" + inst.dir() + ";Initial Catalog=base";
        db::Connection::named(kConexaoDb).setConnectionString(data);
        db::Connection::named(kConexaoAdoDbGeral).setConnectionString(data);
        // SERVIDOR repeats the folder because the before-connect step overwrites the data source
        // with it. Any other value would lead the connections away from base.db.
        inst.writeSettings(
            {QStringLiteral("user=Sistema"), QStringLiteral("SERVIDOR=") + inst.dir()});
        Tdm dmodule;
        dmodule.db1().execute("CREATE TABLE PARAM (CD INT, DS VARCHAR(20), VL INT)");
        dmodule.db1().execute("INSERT INTO PARAM VALUES (1, 'um', NULL)");
        QCOMPARE(dmodule.db1().data().userId(), QStringLiteral("Sistema"));

        QCOMPARE(dmodule.RetornaValorSQL("SELECT DS FROM PARAM WHERE CD = 1", "x"), QVariant("um"));
        // No row has CD = 2, so the caller's default comes back.
        QCOMPARE(dmodule.RetornaValorSQL("SELECT DS FROM PARAM WHERE CD = 2", "x"), QVariant("x"));
        QCOMPARE(dmodule.RetornaInteiroSQL("SELECT CD FROM PARAM"), 1);
        // The typed readers take no default: without a row they give 0 or empty text.
        QCOMPARE(dmodule.RetornaInteiroSQL("SELECT CD FROM PARAM WHERE CD = 2"), 0);
        QCOMPARE(dmodule.RetornaTextoSQL("SELECT DS FROM PARAM WHERE CD = 2"), QString());
        // A row whose value is Null is not the same as no row: the typed readers throw instead of
        // giving 0 or empty text.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 dmodule.RetornaInteiroSQL("SELECT VL FROM PARAM"));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 dmodule.RetornaTextoSQL("SELECT VL FROM PARAM"));  // Null
        // The default covers a missing row, not a failed statement; the provider's error reaches
        // the caller.
        QVERIFY_THROWS_EXCEPTION(db::ProviderError, dmodule.RetornaValorSQL("SELECT X FROM Y", 0));
        QCOMPARE(dmodule.AdoDbGeral().data().dataSource(), inst.dir());
    }

    // Kinds 0 to 4 have a text of their own. Others, including negative ones, still show the
    // general message, with nothing after its line break.
    void exportMessages_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("detail");
        QTest::newRow("0") << 0 << "Nome de arquivo inválido";
        QTest::newRow("1") << 1 << "Arquivo já existe";
        QTest::newRow("2") << 2 << "Campo exportado está nulo";
        QTest::newRow("3") << 3 << "Erro genérico na exportação";
        QTest::newRow("4") << 4 << "Exportação cancelada pelo usuário";
        QTest::newRow("5") << 5 << "";
        QTest::newRow("-1") << -1 << "";
        QTest::newRow("unknown") << 9 << "";
    }
    void exportMessages() {
        QFETCH(int, kind);
        QFETCH(QString, detail);
        test::TempInstallation inst;
        inst.writeSettings({QStringLiteral("user=Sistema")});
        test::ScriptedMessages boxes;
        boxes.answerAllWithDefault(true);
        Tdm dmodule;
        // Passing false must show no box. The expected list holds just two texts, the error and
        // then the success, so a box from this call would break the comparison.
        dmodule.mxExportSucesso(false);
        dmodule.mxExportErro(kind);
        dmodule.mxExportSucesso(true);
        QCOMPARE(boxes.texts(),
                 (QStringList{QStringLiteral("Ocorreu um erro e o arquivo não pode ser gerado. "
                                             "Dados não foram exportados.\n") +
                                  detail,
                              QStringLiteral("Arquivo de exportação gerado com sucesso.")}));
        QCOMPARE(boxes.shown().first().caption, QStringLiteral("Informação!"));
        QCOMPARE(boxes.shown().first().icon, ui::MsgIcon::Information);
    }

    // The exporters' folder: TEMP, else TMP, each trimmed, else the program's folder.
    void exportFolder_data() {
        QTest::addColumn<QByteArray>("temp");
        QTest::addColumn<QByteArray>("tmp");
        QTest::addColumn<QString>("folder");  // empty: the program's folder
        QTest::newRow("TEMP trimmed") << QByteArray(" /tmp/a ") << QByteArray("/tmp/b") << "/tmp/a";
        QTest::newRow("TEMP blank, TMP trimmed")
            << QByteArray("  ") << QByteArray(" /tmp/b ") << "/tmp/b";
        QTest::newRow("both blank") << QByteArray(" ") << QByteArray("  ") << "";
    }
    void exportFolder() {
        QFETCH(QByteArray, temp);
        QFETCH(QByteArray, tmp);
        QFETCH(QString, folder);
        const QByteArray oldTemp = qgetenv("TEMP");
        const QByteArray oldTmp = qgetenv("TMP");
        qputenv("TEMP", temp);
        qputenv("TMP", tmp);
        test::TempInstallation inst;
        inst.writeSettings({QStringLiteral("user=Sistema")});
        Tdm dmodule;
        // The environment is restored before PastaExportacao is asked, so the folder must have
        // been settled when Tdm was built. Restoring ahead of the comparison also keeps a failure
        // from leaving the changed values to later tests.
        qputenv("TEMP", oldTemp);
        qputenv("TMP", oldTmp);
        QCOMPARE(dmodule.PastaExportacao(),
                 folder.isEmpty() ? AppIdentity::instance().programDir() : folder);
    }

    // The session batches each connection runs after connecting, whole and in order: the BDE
    // database's ten lines, the ADO connection's seven (without ANSI_WARNINGS, ANSI_NULL_DFLT_ON
    // and XACT_ABORT).
    void sessionBatches() {
        // The list is compared in order, so moving a line fails the test just as dropping one
        // does. The parentheses keep the macro from splitting its arguments at the commas inside
        // the braces. LOCK_TIMEOUT is in milliseconds, so 50000 waits 50 seconds for a lock.
        QCOMPARE(
            ComandosSetDb1(),
            (QStringList{"SET ANSI_WARNINGS ON", "SET ANSI_NULL_DFLT_ON ON", "SET ANSI_NULLS ON",
                         "SET ANSI_PADDING ON", "SET ARITHABORT ON", "SET QUOTED_IDENTIFIER ON",
                         "SET CONCAT_NULL_YIELDS_NULL ON", "SET XACT_ABORT ON",
                         "SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED",
                         "SET LOCK_TIMEOUT 50000"}));
        QCOMPARE(ComandosSetAdoDbGeral(),
                 (QStringList{"SET ANSI_NULLS ON", "SET ANSI_PADDING ON", "SET ARITHABORT ON",
                              "SET QUOTED_IDENTIFIER ON", "SET CONCAT_NULL_YIELDS_NULL ON",
                              "SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED",
                              "SET LOCK_TIMEOUT 50000"}));
    }
};

QTEST_GUILESS_MAIN(TestDataModules)
#include "tst_datamodules.moc"
