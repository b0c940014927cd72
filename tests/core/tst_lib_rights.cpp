// Access rights, session values, the settings-file reader, the password-expiry question and
// the billing service check, on the embedded database.

#include <QtTest>

#include "core/lib/AppIdentity.h"
#include "core/lib/Parametros.h"
#include "core/lib/UDireitosAcesso.h"
#include "core/lib/UServicoCliente.h"
#include "core/lib/USessao.h"
#include "platform/db/Connection.h"
#include "tests/core/AuditDatabase.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedProcedure.h"

using namespace kdv;

namespace {

// Operator 1 in group 10, operator 2 in group 20; group 10 holds two codes of system 200 and
// one of 300 (stored out of order), group 20 one of 200.
void loadOperators(const test::AuditDatabase& database) {
    database.exec(QStringLiteral(
        "INSERT INTO OP (CDOP, CDGRUPO, DSNOMEACESSO) VALUES (1, 10, 'ANA'), (2, 20, 'JOSE');"
        "INSERT INTO APLGRUPO (CDGRUPO, CDAPL) VALUES (10, '300006002'), (10, '200092001'), "
        "(10, '200001001'), (20, '200005001')"));
}

}  // namespace

// Each test, and each row of a data-driven test, runs between init() and cleanup() on a database
// of its own. The rights list and the session values are reached through functions that hand out
// shared objects, so tests change them in place and init() has to empty them.
class TestLibRights : public QObject {
    Q_OBJECT

    std::unique_ptr<test::AuditDatabase> database_;

private slots:
    // Runs before every test and every data row. The database comes first because loadOperators()
    // writes into it. The two clear() calls keep rights or session values left by the previous
    // test from deciding this one.
    void init() {
        database_ = std::make_unique<test::AuditDatabase>();
        loadOperators(*database_);
        ListaDireitosAcesso().clear();
        Parametros().clear();
    }
    // Destroys the database before the next init(). Without this, the assignment in init() would
    // build the new database while the old one still existed.
    void cleanup() { database_.reset(); }

    // The operator column is a QVariant so that rows can pass a number, a text or an empty text,
    // the forms a caller may hold.
    void loadByPrefix_data() {
        QTest::addColumn<QVariant>("operador");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QStringList>("codes");
        // Group 10 is stored as 300006002, 200092001, 200001001. Prefix 200 drops the first, and
        // the other two must come back in ascending order, not in stored order.
        QTest::newRow("family 200, ordered")
            << QVariant(1) << "200" << QStringList{"200001001", "200092001"};
        QTest::newRow("no prefix")
            << QVariant(1) << "" << QStringList{"200001001", "200092001", "300006002"};
        QTest::newRow("group and item prefix")
            << QVariant(1) << "200092" << QStringList{"200092001"};
        // CodigoUsuario() returns the operator code as text, so the load has to accept "2" as it
        // accepts 2.
        QTest::newRow("code as session text") << QVariant("2") << "200" << QStringList{"200005001"};
        // The percent sign must be matched as a plain character. Taken as a LIKE wildcard, "2%"
        // would find both 200 codes; as literal text it begins no code.
        QTest::newRow("wildcard is no wildcard") << QVariant(1) << "2%" << QStringList{};
        QTest::newRow("unknown operator") << QVariant(99) << "200" << QStringList{};
        // An empty text is what CodigoUsuario() gives when the session has no user. It loads no
        // rights and still counts as a successful read.
        QTest::newRow("no operator in session") << QVariant(QString()) << "200" << QStringList{};
    }
    void loadByPrefix() {
        QFETCH(QVariant, operador);
        QFETCH(QString, prefix);
        QFETCH(QStringList, codes);
        test::ScriptedMessages boxes;
        // A code no group holds is planted first. It must be gone afterwards, which shows that the
        // load replaces the list instead of adding to it, also in the rows that find nothing.
        ListaDireitosAcesso() = QStringList{"999999999"};
        // True means the read worked, not that rights were found: the unknown operator also
        // returns true, with an empty list.
        QVERIFY(CarregaDireitosAcesso(operador, prefix));
        QCOMPARE(ListaDireitosAcesso(), codes);
        QVERIFY(boxes.shown().isEmpty());
    }

    // A code counts only when it equals an entry of the loaded list: blanks are not trimmed and a
    // part of a code does not match.
    void possessionIsExact() {
        QVERIFY(CarregaDireitosAcesso(1, QStringLiteral("200")));
        QVERIFY(PossuiDireitoAcesso(QStringLiteral("200092001")));
        QVERIFY(!PossuiDireitoAcesso(QStringLiteral("300006002")));  // not of the loaded family
        QVERIFY(!PossuiDireitoAcesso(QStringLiteral(" 200092001")));
        // This is 200092001 without its last digit, so a comparison by prefix or substring would
        // wrongly accept it.
        QVERIFY(!PossuiDireitoAcesso(QStringLiteral("20009200")));
        QVERIFY(!PossuiDireitoAcesso(QString()));
        // Possession is answered from the list in memory. The database still holds the right here,
        // yet emptying the list is enough to lose it.
        ListaDireitosAcesso().clear();
        QVERIFY(!PossuiDireitoAcesso(QStringLiteral("200092001")));
    }

    // Rights fail closed: withdrawn rights do not survive a reload.
    void reloadAfterRightsWithdrawn() {
        QVERIFY(CarregaDireitosAcesso(1, QStringLiteral("200")));
        QCOMPARE(ListaDireitosAcesso().size(), 2);
        // Operator 1 and the group number stay in place; only the group's codes go. The second
        // load therefore succeeds with no rows, and that must empty the list, unlike a read that
        // fails.
        database_->exec(QStringLiteral("DELETE FROM APLGRUPO WHERE CDGRUPO = 10"));
        QVERIFY(CarregaDireitosAcesso(1, QStringLiteral("200")));
        QVERIFY(ListaDireitosAcesso().isEmpty());
        QVERIFY(!PossuiDireitoAcesso(QStringLiteral("200092001")));
    }

    // A failed read is told apart from an empty one: the load returns false, leaves the earlier
    // list untouched, shows one message and writes one log block.
    void failedReadKeepsListAndTells() {
        QVERIFY(CarregaDireitosAcesso(1, QStringLiteral("200")));
        const QStringList before = ListaDireitosAcesso();
        // Removing the table makes the next read fail in the database itself, after a first load
        // has filled the list that must be kept.
        database_->exec(QStringLiteral("DROP TABLE APLGRUPO"));
        test::ScriptedMessages boxes;
        boxes.answerAllWithDefault(true);
        QVERIFY(!CarregaDireitosAcesso(1, QStringLiteral("200")));
        QCOMPARE(ListaDireitosAcesso(), before);
        QCOMPARE(boxes.shown().size(), 1);
        QCOMPARE(boxes.shown()[0].caption, QStringLiteral("Informação do Banco de Dados"));
        // The log must hold exactly one block, and its subject must name the table so that the
        // failing query can be recognised.
        const QStringList subjects =
            database_->blockSubjects(QStringLiteral("SelectSQL_Korvid.log"));
        QCOMPARE(subjects.size(), 1);
        QVERIFY(subjects[0].contains(QStringLiteral("APLGRUPO")));
    }

    // init() has emptied the session, so the first three checks cover missing values: the user
    // code is then an empty text inside the QVariant, not a null QVariant.
    void sessionValues() {
        QCOMPARE(CodigoUsuario(), QVariant(QString()));
        QVERIFY(NomeUsuario().isEmpty());
        QVERIFY(NomeOperador().isEmpty());
        Parametros().setLines({QStringLiteral("codusr=12"), QStringLiteral("NOMEUSR=ANA"),
                               QStringLiteral("NOMEOP=Ana Maria da Silva")});
        QCOMPARE(CodigoUsuario(), QVariant(QStringLiteral("12")));
        // The code is kept as text; callers that need a number convert it, here "12" to 12.
        QCOMPARE(CodigoUsuario().toInt(), 12);
        QCOMPARE(NomeUsuario(), QStringLiteral("ANA"));
        QCOMPARE(NomeOperador(), QStringLiteral("Ana Maria da Silva"));
    }

    void settingsValues() {
        const auto& installation = database_->installation();
        // Nothing has been written to the settings yet, and the reader throws. A key missing from
        // an existing file is milder: further down, "Ausente" just gives an empty text.
        QVERIFY_THROWS_EXCEPTION(ArquivoIniError, LeValorIni(QStringLiteral("SERVIDOR")));
        installation.writeSettings({QStringLiteral("[GERAL]"), QStringLiteral("SERVIDOR=srv01"),
                                    QStringLiteral("LocalMapa=C:\\Mapas\\São Paulo"),
                                    QStringLiteral("Vazio=")});
        // The key is found whatever its case, and without naming the section [GERAL] it stands in.
        QCOMPARE(LeValorIni(QStringLiteral("servidor")), QStringLiteral("srv01"));
        QCOMPARE(LeValorIni(QStringLiteral("LOCALMAPA")), QStringLiteral("C:\\Mapas\\São Paulo"));
        QVERIFY(LeValorIni(QStringLiteral("Vazio")).isEmpty());
        QVERIFY(LeValorIni(QStringLiteral("Ausente")).isEmpty());
        installation.writeSettings({QStringLiteral("SERVIDOR=srv02")});  // read on every call
        QCOMPARE(LeValorIni(QStringLiteral("SERVIDOR")), QStringLiteral("srv02"));
        // A byte-order mark before 8-bit text: the first key is still found.
        QFile file(AppIdentity::instance().settingsFilePath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The three leading bytes are the UTF-8 mark, but E3 followed by "o" is not valid UTF-8;
        // it is "ã" in the 8-bit Windows text. The mark must therefore be skipped without
        // switching the decoding to UTF-8. The escape \xBF ends at "S" because that is no hex
        // digit; a key beginning with A to F would be swallowed by it.
        file.write("\xEF\xBB\xBFSERVIDOR=srv03\r\nLocalMapa=S\xE3o Paulo\r\n");
        // Closing writes out the buffered bytes; LeValorIni() opens the file by itself and could
        // otherwise miss them.
        file.close();
        QCOMPARE(LeValorIni(QStringLiteral("SERVIDOR")), QStringLiteral("srv03"));
        QCOMPARE(LeValorIni(QStringLiteral("LocalMapa")), QStringLiteral("São Paulo"));
        // a second mark is text of the first line, as the settings loader reads it
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Only the first mark is dropped. The second becomes part of the first key's name, so that
        // line no longer matches SERVIDOR and the value comes from the next line, srv05.
        file.write("\xEF\xBB\xBF\xEF\xBB\xBFSERVIDOR=srv04\r\nSERVIDOR=srv05\r\n");
        file.close();
        QCOMPARE(LeValorIni(QStringLiteral("SERVIDOR")), QStringLiteral("srv05"));
    }

    // A key of a section: names compared without regard to case, blanks around names and values
    // dropped, the same key in another section or before any section not taken.
    void sectionValues_data() {
        QTest::addColumn<QString>("secao");
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QString>("valor");
        QTest::newRow("exact") << "GERAL"
                               << "LocalCfg"
                               << "D:\\trm\\";
        QTest::newRow("case of both") << "geral"
                                      << "LOCALCFG"
                                      << "D:\\trm\\";
        // The file line has blanks around key and value. The outer ones go, while the blank inside
        // "x y" stays.
        QTest::newRow("blanks around the names") << "GERAL"
                                                 << "Pasta"
                                                 << "x y";
        QTest::newRow("only in another section") << "GERAL"
                                                 << "Servidor"
                                                 << "";
        QTest::newRow("the other section") << "Outra"
                                           << "LocalCfg"
                                           << "E:\\outra";
        QTest::newRow("before any section") << "GERAL"
                                            << "Solta"
                                            << "";
        // An absent section, an absent key and a key with an empty value all give an empty text,
        // so a caller can't tell them apart.
        QTest::newRow("absent section") << "Nenhuma"
                                        << "LocalCfg"
                                        << "";
        QTest::newRow("empty value") << "GERAL"
                                     << "Vazio"
                                     << "";
    }
    void sectionValues() {
        QFETCH(QString, secao);
        QFETCH(QString, chave);
        QFETCH(QString, valor);
        const auto& installation = database_->installation();
        // [Outra] stands before the wanted section and has a LocalCfg too, so a lookup that
        // ignored sections would return E:\outra for GERAL.
        installation.writeSettings({QStringLiteral("Solta=1"), QStringLiteral("[Outra]"),
                                    QStringLiteral("LocalCfg=E:\\outra"),
                                    QStringLiteral("Servidor=srv"), QStringLiteral(" [ Geral ] "),
                                    QStringLiteral("LocalCfg=D:\\trm\\"),
                                    QStringLiteral("LocalCfg=segunda"),
                                    QStringLiteral("  Pasta  =  x y  "), QStringLiteral("Vazio=")});
        QCOMPARE(LeValorIniSecao(secao, chave), valor);
    }

    void passwordExpiry_data() {
        QTest::addColumn<QVariant>("validity");   // days; null: never expires
        QTest::addColumn<QVariant>("daysSince");  // null: never changed
        QTest::addColumn<bool>("expired");
        QTest::addColumn<QString>("notice");
        QTest::newRow("no validity") << QVariant() << QVariant(400) << false << "";
        // With a validity of 0 the password does not expire even though it was never changed, so
        // the validity has to be judged before the change date.
        QTest::newRow("zero validity") << QVariant(0) << QVariant() << false << "";
        // 80 days remain here and 3 in the next row. The notice starts somewhere between; these
        // rows don't fix the exact day.
        QTest::newRow("recent change") << QVariant(90) << QVariant(10) << false << "";
        // The days left are the validity minus the days since the change: 90 - 87 = 3.
        QTest::newRow("notice")
            << QVariant(90) << QVariant(87) << false
            << "Sua senha expira em 3 dia(s). Cadastre uma nova senha de acesso.";
        QTest::newRow("last day")
            << QVariant(90) << QVariant(89) << false
            << "Sua senha expira em 1 dia(s). Cadastre uma nova senha de acesso.";
        // 90 - 90 leaves 0 days, which already counts as expired. An expired password is reported
        // by the return value alone, without a notice.
        QTest::newRow("expires today") << QVariant(90) << QVariant(90) << true << "";
        QTest::newRow("long expired") << QVariant(90) << QVariant(400) << true << "";
        QTest::newRow("never changed") << QVariant(90) << QVariant() << true << "";
    }
    void passwordExpiry() {
        QFETCH(QVariant, validity);
        QFETCH(QVariant, daysSince);
        QFETCH(bool, expired);
        QFETCH(QString, notice);
        // The change date is counted back from the server's own clock, so the rows hold on
        // whatever day the test runs. A null day count stores a null date, meaning never changed.
        database_->exec(
            QStringLiteral("UPDATE OP SET NRDIASVALIDADESENHA = :v, DTALTERSENHA = "
                           "CASE WHEN :d IS NULL THEN NULL ELSE DATEADD(day, -:d, "
                           "GETDATE()) END WHERE CDOP = 1"),
            db::Params{{QStringLiteral("v"), validity}, {QStringLiteral("d"), daysSince}});
        test::ScriptedMessages boxes;
        boxes.answerAllWithDefault(true);
        QCOMPARE(SenhaExpirada(1), expired);
        // Compares the whole list of texts, so an extra message fails the row as much as a missing
        // one.
        QCOMPARE(boxes.texts(), notice.isEmpty() ? QStringList{} : QStringList{notice});
        if (!notice.isEmpty())
            QCOMPARE(boxes.shown()[0].icon, ui::MsgIcon::None);
    }

    // An unknown operator is answered as not expired, but a database failure is thrown to the
    // caller. No message is shown in either case, unlike the rights load, which reports its own
    // failure and returns false.
    void passwordExpiryEdges() {
        test::ScriptedMessages boxes;
        QVERIFY(!SenhaExpirada(99));  // no such operator
        database_->exec(QStringLiteral("DROP TABLE OP"));
        QVERIFY_THROWS_EXCEPTION(db::DatabaseError, SenhaExpirada(1));
        QVERIFY(boxes.shown().isEmpty());
    }

    void customerService_data() {
        QTest::addColumn<int>("customer");
        QTest::addColumn<int>("group");
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<bool>("has");
        const QDateTime june(QDate(2020, 6, 1), QTime(0, 0));
        QTest::newRow("valid item") << 100 << 29 << june << true;
        // Both ends of the item's validity are included: 01/01/2020 00:00:00 and 31/12/2020
        // 23:59:59 are granted, and one second after the end is refused.
        QTest::newRow("first moment")
            << 100 << 29 << QDateTime(QDate(2020, 1, 1), QTime(0, 0)) << true;
        QTest::newRow("last moment")
            << 100 << 29 << QDateTime(QDate(2020, 12, 31), QTime(23, 59, 59)) << true;
        QTest::newRow("after the end")
            << 100 << 29 << QDateTime(QDate(2021, 1, 1), QTime(0, 0)) << false;
        QTest::newRow("before the start")
            << 100 << 29 << QDateTime(QDate(2019, 12, 31), QTime(23, 0)) << false;
        QTest::newRow("other group") << 100 << 30 << june << false;
        // The item of customer 101 has started by June and has no end, so only the contract's
        // state 2 can refuse it.
        QTest::newRow("suspended contract") << 101 << 29 << june << false;
        QTest::newRow("open end") << 102 << 29 << QDateTime(QDate(2035, 1, 1), QTime(0, 0)) << true;
        QTest::newRow("other customer") << 103 << 29 << june << false;
    }
    void customerService() {
        QFETCH(int, customer);
        QFETCH(int, group);
        QFETCH(QDateTime, when);
        QFETCH(bool, has);
        loadContracts();
        QCOMPARE(ClientePossuiServico(customer, group, when), has);
        // ClientePossuiServico() also returns false when the database fails. The empty log shows
        // that a false here is a real refusal.
        QVERIFY(database_->installation().read(QStringLiteral("uGeral")).isEmpty());
    }

    void customerServiceProcedureTakesDateText() {
        loadContracts();
        const db::ExecResult r = db::Connection::named(QStringLiteral("AdoDbGeral"))
                                     .execute(QStringLiteral("EXEC FATspVerificaPermissaoServico "
                                                             "102, 29, '2020-06-01 10:00:00'"));
        QCOMPARE(r.resultSets.value(0).rows.value(0).value(0).toInt(), 1);
        // Without a date the call uses the present moment. Customer 102 has no end date and still
        // passes, while customer 100's item ended with 2020.
        QVERIFY(ClientePossuiServico(102, 29));  // at the server's clock
        QVERIFY(!ClientePossuiServico(100, 29));
    }

    void customerServiceFailures() {
        loadContracts();
        // From here on, a call that gets as far as the contracts must fail and leave a log block,
        // which makes the early answers below visible.
        database_->exec(QStringLiteral("DROP TABLE FATCONTRATO"));
        test::ScriptedMessages boxes;
        const QDateTime when(QDate(2020, 6, 1), QTime(8, 30));
        // Arguments of 0 or less answer at once: nothing is read, so nothing fails.
        QVERIFY(!ClientePossuiServico(0, 29, when));
        QVERIFY(!ClientePossuiServico(100, 0, when));
        // An invalid date is refused in the same way as a customer or group of 0.
        QVERIFY(!ClientePossuiServico(100, 29, QDateTime()));
        QVERIFY(!ClientePossuiServico(-1, 29));
        QVERIFY(database_->installation().read(QStringLiteral("uGeral")).isEmpty());

        // With valid arguments the call reaches the missing table. The failure becomes false plus
        // one log block naming the function and its arguments, the date written day first; no
        // message is shown and nothing is thrown.
        QVERIFY(!ClientePossuiServico(100, 29, when));
        QCOMPARE(database_->blockSubjects(QStringLiteral("uGeral")),
                 QStringList{"function ClientePossuiServico(cdCli : 100, cdGrupoProduto : 29, "
                             "dtConsulta : 01/06/2020 08:30:00)"});
        QVERIFY(boxes.shown().isEmpty());
    }

    // Customer, product group and date answer at once at 0 or less (the date: on or before
    // the day count's start, 30/12/1899); from 1 up, and just after that start, the procedure
    // answers.
    void customerServiceLimits_data() {
        QTest::addColumn<int>("customer");
        QTest::addColumn<int>("group");
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<bool>("has");
        const QDateTime june(QDate(2020, 6, 1), QTime(0, 0));
        const QDateTime zero(QDate(1899, 12, 30), QTime(0, 0));
        QTest::newRow("customer 1") << 1 << 29 << june << true;
        QTest::newRow("customer 0") << 0 << 29 << june << false;
        QTest::newRow("customer -1") << -1 << 29 << june << false;
        QTest::newRow("group 1") << 100 << 1 << june << true;
        QTest::newRow("group 0") << 100 << 0 << june << false;
        QTest::newRow("group -1") << 100 << -1 << june << false;
        // Customer 102's contract is moved back to 01/01/1899 in the test, so it covers all three
        // moments around the start of the count. Only the limit on the date separates this row
        // from the next two.
        QTest::newRow("a second after the day count's start")
            << 102 << 29 << zero.addSecs(1) << true;
        QTest::newRow("the day count's start") << 102 << 29 << zero << false;
        QTest::newRow("a second before it") << 102 << 29 << zero.addSecs(-1) << false;
    }
    void customerServiceLimits() {
        QFETCH(int, customer);
        QFETCH(int, group);
        QFETCH(QDateTime, when);
        QFETCH(bool, has);
        // Must run first: the rows added below refer to its product 1 and contract 10, and the
        // update changes its contract 12.
        loadContracts();
        // Customer 1 with a group-29 service, customer 100 also with a group-1 one; customer 0
        // and -1 and group 0 and -1 with services too, so only the limit can refuse them. The
        // contract of customer 102 runs from before the day count's start.
        database_->exec(QStringLiteral(
            "INSERT INTO FATPRODUTOFATURAMENTO (CDPRODUTOFATURAMENTO, CDFATGRUPOPRODUTO) "
            "VALUES (3, 1), (4, 0), (5, -1);"
            "INSERT INTO FATCONTRATO (CDCONTRATO, CDCLI, FLSITUACAO) "
            "VALUES (13, 1, 1), (14, 0, 1), (15, -1, 1);"
            "INSERT INTO FATITEMCONTRATO (CDITEMCONTRATO, CDCONTRATO, CDPRODUTOFATURAMENTO, "
            "DTVIGENCIA, DTTERMINO) VALUES (4, 13, 1, '2020-01-01', NULL), (5, 10, 3, "
            "'2020-01-01', NULL), (6, 14, 1, '2020-01-01', NULL), (7, 15, 1, '2020-01-01', "
            "NULL), (8, 10, 4, '2020-01-01', NULL), (9, 10, 5, '2020-01-01', NULL);"
            "UPDATE FATITEMCONTRATO SET DTVIGENCIA = '1899-01-01' WHERE CDCONTRATO = 12"));
        QCOMPARE(ClientePossuiServico(customer, group, when), has);
        // Repeats the June rows without a date. The services added above have no end, so the
        // answers still hold today. The rows around 1899 are left out because customer 102 has the
        // service today, whatever they expect for their own date.
        if (when == QDateTime(QDate(2020, 6, 1), QTime(0, 0)))  // the server's date, at its clock
            QCOMPARE(ClientePossuiServico(customer, group), has);
        QVERIFY(database_->installation().read(QStringLiteral("uGeral")).isEmpty());
    }

    // Only a permission of exactly 1 grants the service.
    void customerServiceOnlyOne_data() {
        // The value is a piece of SQL text placed in the SELECT as it stands, so "NULL" yields a
        // real null and not a word.
        QTest::addColumn<QString>("permissao");
        QTest::addColumn<bool>("has");
        QTest::newRow("1") << "1" << true;
        QTest::newRow("2") << "2" << false;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("-1") << "-1" << false;
        QTest::newRow("null") << "NULL" << false;
    }
    void customerServiceOnlyOne() {
        QFETCH(QString, permissao);
        // Answers in place of the real procedure. No contracts are loaded, so the grant in row "1"
        // can only come from this answer. The function captures permissao by reference, which
        // holds because permissao is declared earlier and outlives it.
        const test::ScriptedProcedure procedimento(
            QStringLiteral("FATspVerificaPermissaoServico"),
            {QStringLiteral("cdCli"), QStringLiteral("cdFatGrupoProduto"),
             QStringLiteral("dtConsulta")},
            [&permissao](db::ProcedureContext& c, QList<db::ProcParam>&) {
                db::ProcResult r;
                r.resultSets =
                    c.execute(QStringLiteral("SELECT %1 AS POSSUIPERMISSAO").arg(permissao))
                        .resultSets;
                return r;
            });
        // QTEST reads the expected value straight from the "has" column, so no QFETCH is needed
        // for it.
        QTEST(ClientePossuiServico(100, 29, QDateTime(QDate(2020, 6, 1), QTime(0, 0))), "has");
    }

private:
    // Customer 100: an active contract with a group-29 service valid through 2020; 101: the
    // same under a suspended contract; 102: active with no end.
    void loadContracts() {
        // Being outside the private slots, this helper is not run as a test. Products and
        // contracts go in before the items that refer to them; state 1 is active and 2 suspended.
        // Product 2 of group 30 exists but no item uses it, so asking for group 30 is refused.
        database_->exec(QStringLiteral(
            "INSERT INTO FATPRODUTOFATURAMENTO (CDPRODUTOFATURAMENTO, CDFATGRUPOPRODUTO) "
            "VALUES (1, 29), (2, 30);"
            "INSERT INTO FATCONTRATO (CDCONTRATO, CDCLI, FLSITUACAO) "
            "VALUES (10, 100, 1), (11, 101, 2), (12, 102, 1)"));
        const QDateTime start(QDate(2020, 1, 1), QTime(0, 0));
        // The last second of the day is stored because the end is compared with its time; midnight
        // would cut off 31 December.
        const QDateTime end(QDate(2020, 12, 31), QTime(23, 59, 59));
        database_->exec(
            QStringLiteral(
                "INSERT INTO FATITEMCONTRATO (CDITEMCONTRATO, CDCONTRATO, "
                "CDPRODUTOFATURAMENTO, DTVIGENCIA, DTTERMINO) VALUES "
                "(1, 10, 1, :ini, :fim), (2, 11, 1, :ini, NULL), (3, 12, 1, :ini, NULL)"),
            db::Params{{QStringLiteral("ini"), start}, {QStringLiteral("fim"), end}});
    }
};

// Runs the tests without a GUI application object; the messages are caught by ScriptedMessages
// instead of being drawn. The moc file is included after the class because the Q_OBJECT class is
// defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestLibRights)
#include "tst_lib_rights.moc"
