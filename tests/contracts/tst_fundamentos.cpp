// What the contract windows stand on: exact money in the money columns and the data sets, the
// billing schema and demo, the domains and ERP databases reached by three- and four-part
// names, the billing functions, the service permission through packages, and the pieces the
// contract dialogs share.

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

#include "contracts/EditorContrato.h"
#include "contracts/VerificacaoCampos.h"
#include "core/lib/Parametros.h"
#include "core/lib/UServicoCliente.h"
#include "core/lib/UTabelaERP.h"
#include "db/DemoInstallation.h"
#include "db/EmbeddedSchema.h"
#include "platform/base/Decimal.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/RowColorDelegate.h"
#include "platform/data/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/db/OutsideDatabases.h"
#include "tests/support/FreshDatabase.h"
#include "tests/support/ScriptedDialogs.h"

using namespace kdv;
using base::Decimal;
using data::DataSet;
using test::FreshDatabase;

namespace {

// Parses an amount as the operator writes it: the dot groups thousands and the comma opens the
// decimals, so "-1.234,5678" is minus 1234.5678. QVariant::fromValue keeps the metatype Decimal,
// so a test binds an amount and not a text or a floating-point number.
QVariant dec(const char* operatorText) {
    return QVariant::fromValue(Decimal::parse(QString::fromUtf8(operatorText)));
}

// Day comes first here, the reverse of QDate's own order: dt(31, 12, 2020, 23, 59, 59) is the last
// second of 2020. With the time left out the result is midnight, the first instant of the day.
QDateTime dt(int d, int m, int y, int h = 0, int mi = 0, int s = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, mi, s));
}

// Contract 1 and product 11 are fixed, so the rows of one test differ only in key and amount.
// Tests that read the column back without a WHERE rely on this being the only row in the table; a
// second call in them would make the read ambiguous.
void itemComValor(const FreshDatabase& base, int item, const QVariant& valor) {
    base.exec(QStringLiteral("INSERT INTO FATITEMCONTRATO (CDITEMCONTRATO, CDCONTRATO, "
                             "CDPRODUTOFATURAMENTO, VLPRODUTOFATURAMENTO) VALUES (:i, 1, 11, :v)"),
              {{QStringLiteral("i"), item}, {QStringLiteral("v"), valor}});
}

}  // namespace

// Checks the ground under the contract windows from the database upwards: amounts, demo data,
// names of outside databases, SQL functions, then the small shared dialog pieces. The tests that
// need tables build their own database, so their rows don't leak into one another. Settings,
// linked servers and named connections are reached through global access points instead, and have
// to be emptied between tests. A test with a _data twin runs once for each row declared there,
// fetching the columns by name.
class TestFundamentos : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this once, before the first test and before any _data function, so the type is
    // registered by the time the first QVariant holding a Decimal is built.
    void initTestCase() { base::registerDecimalType(); }
    // Runs after every data row, also after a failed one. Without it a server configured by one
    // ERP test would still be known to the next, and the tests that expect an unknown name or a
    // refused setting would depend on the order of execution.
    void cleanup() {
        Parametros().clear();
        db::clearLinkedServers();
    }

    // --- money -------------------------------------------------------------------------------

    void moneyColumnRoundTrips_data() {
        // The column is a QVariant and not a Decimal because one of the rows is null. That null is
        // built from the Decimal metatype, so it has a type but no value; a bare QVariant() would
        // have neither.
        QTest::addColumn<QVariant>("valor");
        QTest::newRow("null") << QVariant(QMetaType::fromType<Decimal>());
        QTest::newRow("zero") << QVariant::fromValue(Decimal());
        QTest::newRow("negative") << dec("-1.234,5678");
        // The two ends of the range are where a detour through floating point would lose the last
        // digits, so they test exactness harder than everyday amounts do.
        QTest::newRow("largest") << QVariant::fromValue(Decimal::max());
        QTest::newRow("smallest") << QVariant::fromValue(Decimal::min());
    }
    void moneyColumnRoundTrips() {
        QFETCH(QVariant, valor);
        FreshDatabase base;
        itemComValor(base, 1, valor);
        // The metatype is compared before the null flag, and for the null row too: a null amount
        // has to come back as a null Decimal and not as an untyped empty value. The raw integers
        // are compared only for real amounts.
        const QVariant lido =
            base.value(QStringLiteral("SELECT VLPRODUTOFATURAMENTO FROM FATITEMCONTRATO"));
        QCOMPARE(lido.metaType(), QMetaType::fromType<Decimal>());
        QCOMPARE(lido.isNull(), valor.isNull());
        if (!valor.isNull())
            QCOMPARE(lido.value<Decimal>().raw(), valor.value<Decimal>().raw());
        // a data set's field is an amount, shown the Brazilian way
        DataSet q(data::ConnectionFamily::Bde, QStringLiteral("db"));
        // Reads the same row a second time through the data set the windows use, because its field
        // type and its text are decided there and not by the plain read above. A null amount shows
        // as empty text.
        q.open(QStringLiteral("SELECT VLPRODUTOFATURAMENTO FROM FATITEMCONTRATO"));
        QCOMPARE(q.field(0)->dataType(), data::FieldType::Decimal);
        QCOMPARE(q.field(0)->asString(),
                 valor.isNull() ? QString() : valor.value<Decimal>().toText());
    }

    // Statements compare amounts with 0 or a bound amount; a literal reaches a money column
    // through CAST ... AS MONEY.
    void moneyComparesExactly() {
        FreshDatabase base;
        itemComValor(base, 1, dec("10,00"));
        itemComValor(base, 2, dec("10,0001"));
        itemComValor(base, 3, dec("-5"));
        // These two rows get their amounts from literals in the statement, one from a text with a
        // decimal point and one from an integer, so both forms of CAST are covered. SQL literals
        // use the point, while the bound amounts of this test are parsed with the comma.
        base.exec(
            QStringLiteral("INSERT INTO FATITEMCONTRATO (CDITEMCONTRATO, CDCONTRATO, "
                           "CDPRODUTOFATURAMENTO, VLPRODUTOFATURAMENTO) VALUES "
                           "(4, 1, 11, CAST('0.1' AS MONEY)), (5, 1, 11, CAST(2 AS MONEY))"));
        // Counts the rows that meet a condition. The name v is bound in every call, as an empty
        // value when the condition is one that compares with 0 and doesn't mention :v.
        const auto contagem = [&](const char* condicao, const QVariant& v = {}) {
            return base
                .value(QStringLiteral("SELECT COUNT(*) FROM FATITEMCONTRATO WHERE %1")
                           .arg(QLatin1String(condicao)),
                       {{QStringLiteral("v"), v}})
                .toInt();
        };
        // The stored amounts are 10, 10.0001, -5, 0.1 and 2. Equal to 10 finds only the first and
        // greater than 10 only the second, one ten-thousandth away, so any rounding to cents would
        // change both counts. Above 0 there are four rows, below 0 just the -5.
        QCOMPARE(contagem("VLPRODUTOFATURAMENTO = :v", dec("10")), 1);
        QCOMPARE(contagem("VLPRODUTOFATURAMENTO > :v", dec("10")), 1);
        QCOMPARE(contagem("VLPRODUTOFATURAMENTO > 0"), 4);
        QCOMPARE(contagem("VLPRODUTOFATURAMENTO < 0"), 1);
        // 0.1 has no finite binary form, which makes it a good probe: the amount cast from '0.1'
        // and the one parsed from "0,1" must be the same number.
        QCOMPARE(contagem("VLPRODUTOFATURAMENTO = :v", dec("0,1")), 1);
        QCOMPARE(contagem("VLPRODUTOFATURAMENTO = :v", dec("2")), 1);
    }

    // The operator types an amount into a bound edit; the record posts exactly that amount.
    void typedAmountPostsExactly() {
        FreshDatabase base;
        itemComValor(base, 1, dec("1"));
        DataSet q(data::ConnectionFamily::Bde, QStringLiteral("db"));
        // With cached updates post() only keeps the change in memory, and applyUpdates() writes it
        // to the table named here, finding the row by CDITEMCONTRATO. That is why the SELECT has
        // to bring the key along with the amount.
        q.setCachedUpdates(true);
        q.updateStatements().setTable(QStringLiteral("FATITEMCONTRATO"),
                                      {QStringLiteral("CDITEMCONTRATO")});
        q.open(QStringLiteral("SELECT CDITEMCONTRATO, VLPRODUTOFATURAMENTO FROM FATITEMCONTRATO"));
        controls::DBEdit edit;
        edit.setDataSource(&q, QStringLiteral("VLPRODUTOFATURAMENTO"));
        QCOMPARE(edit.text(), QStringLiteral("1,00"));
        // The edit already shows "1,00". Selecting it all makes the first key replace that text;
        // otherwise the typed digits would be mixed with the old ones.
        edit.selectAll();
        QTest::keyClicks(&edit, QStringLiteral("1.234,56"));
        QTest::keyClick(&edit, Qt::Key_Return);
        q.post();
        q.applyUpdates();
        const QVariant gravado =
            base.value(QStringLiteral("SELECT VLPRODUTOFATURAMENTO FROM FATITEMCONTRATO"));
        // Amounts are held as whole ten-thousandths: 1234.56 times 10000 is 12345600. Comparing
        // the raw integer leaves no room for a formatting or rounding tolerance.
        QCOMPARE(gravado.value<Decimal>().raw(), qint64(12345600));
        // a text that is no amount is refused by the field
        q.edit();
        // Field 1 is the amount, field 0 the key. "1,23456" has five decimals where the type holds
        // four, and the field throws instead of rounding it. The record is put into edit
        // beforehand, so the text is the only thing left to object to.
        QVERIFY_THROWS_EXCEPTION(data::DataSetError,
                                 q.field(1)->setValue(QStringLiteral("1,23456")));
    }

    // --- schema and demo ---------------------------------------------------------------------

    // The demo completes the contracts and items the registers' script put in (one row per
    // code) and adds the rest of the billing rows; the ERP's stand-in is built beside.
    void demoInstallation() {
        // Installs the demo into a temporary folder and asks the database itself whether the rows
        // fit together. The folder is deleted when the test ends, so nothing may keep the demo's
        // files open past that point.
        QTemporaryDir pasta;
        QString erro;
        QVERIFY2(demo::ensureDemoInstallation(pasta.path(),
                                              pasta.filePath(QStringLiteral("Korvid.INI")), &erro),
                 qPrintable(erro));
        const QString dados = QDir(pasta.path()).filePath(demo::kPastaDados);
        db::Connection& c = db::Connection::named(QStringLiteral("db"));
        // This test has no FreshDatabase, so it points the named connection "db" at the demo file
        // by hand. The ERP and domain names used further down are resolved through this same
        // connection.
        c.setConnectionString(
            db::ConnectionData::embedded(dados, demo::kBancoDemo + QStringLiteral(".db"))
                .toString());
        // Returns the first column of the first row. If the query finds no row, value(0) yields an
        // empty QVariant, which reads as 0 or as empty text, so a missing row shows up as a failed
        // comparison and not as a crash.
        const auto valor = [&](const QString& sql) {
            return c.execute(sql).resultSets.first().rows.value(0).value(0);
        };
        // the registers' contract 1 of customer 101, completed
        QCOMPARE(
            valor(QStringLiteral("SELECT COUNT(*) FROM FATCONTRATO WHERE CDCONTRATO = 1")).toInt(),
            1);
        QCOMPARE(
            valor(QStringLiteral("SELECT CDCLI FROM FATCONTRATO WHERE CDCONTRATO = 1")).toInt(),
            101);
        // These two counts look for rows left incomplete, so 0 is the good answer. An empty table
        // would give 0 as well; the checks on contract 1 and item 1 around them rule that out.
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM FATCONTRATO WHERE DTINICONTRATO IS "
                                      "NULL OR CDEMPRESAFATURAMENTO IS NULL"))
                     .toInt(),
                 0);
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM FATITEMCONTRATO WHERE "
                                      "CDUNIDADEFATURAMENTO IS NULL"))
                     .toInt(),
                 0);
        QCOMPARE(valor(QStringLiteral("SELECT VLPRODUTOFATURAMENTO FROM FATITEMCONTRATO WHERE "
                                      "CDITEMCONTRATO = 1"))
                     .value<Decimal>()
                     .toText(),
                 QStringLiteral("35,50"));
        // The windows need examples of each kind to show: four different situations, at least one
        // contract of type 3, at least one that refers to a membership contract, and three kinds
        // of vehicle service. Removing demo rows can break these counts even when the remaining
        // data is consistent.
        QCOMPARE(
            valor(QStringLiteral("SELECT COUNT(DISTINCT FLSITUACAO) FROM FATCONTRATO")).toInt(), 4);
        QVERIFY(valor(QStringLiteral("SELECT COUNT(*) FROM FATCONTRATO WHERE CDTPCONTRATO = 3"))
                    .toInt() > 0);
        QVERIFY(valor(QStringLiteral("SELECT COUNT(*) FROM FATCONTRATO WHERE CDCONTRATOADESAO > 0"))
                    .toInt() > 0);
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(DISTINCT FLTIPOSERVICO) FROM "
                                      "FATCONTRATOVEICULO"))
                     .toInt(),
                 3);
        // the counters stand above the demo keys
        QVERIFY(valor(QStringLiteral("SELECT vlContador FROM Contador WHERE nmCampo = "
                                     "'cdContrato'"))
                    .toInt() >
                valor(QStringLiteral("SELECT MAX(CDCONTRATO) FROM FATCONTRATO")).toInt());
        QVERIFY(valor(QStringLiteral("SELECT vlContador FROM Contador WHERE nmCampo = "
                                     "'cdItemContrato'"))
                    .toInt() >
                valor(QStringLiteral("SELECT MAX(CDITEMCONTRATO) FROM FATITEMCONTRATO")).toInt());
        // the attachment lies where its row says
        QVERIFY(QFileInfo::exists(
            valor(QStringLiteral("SELECT CAMINHOARQUIVO FROM FATCONTRATOANEXO")).toString()));
        // the demo group holds the header editor's right
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM APLGRUPO A INNER JOIN grupousuario G "
                                      "ON G.cdgrupo = A.CDGRUPO WHERE G.dsNomeGrupo = "
                                      "'DEMONSTRAÇÃO' AND A.CDAPL = '090008005'"))
                     .toInt(),
                 1);
        // the ERP's customers through the settings the demo wrote, the deleted one left out
        Parametros().setValue(kChaveServidorERP, demo::kServidorERPDemo);
        // Both settings must be in place before NomeTabelaERP is called, since the four-part name
        // is built from them. The deleted customer still has its row, marked '*' in D_E_L_E_T_, so
        // it takes the filter to arrive at 3.
        Parametros().setValue(kChaveBancoERP, demo::kBancoERPDemo);
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE D_E_L_E_T_ <> '*'")
                           .arg(NomeTabelaERP(QStringLiteral("SA1010"))))
                     .toInt(),
                 3);
        // the segregated base of customer 101
        QCOMPARE(valor(QStringLiteral(
                           "SELECT D.DSNOMEDOMINIO FROM TARVELLO.DBO.BASECLIENTE B INNER JOIN "
                           "TARVELLO.DBO.DOMINIO D ON D.CDDOMINIO = B.CDBASE WHERE B.cdCliTarv = "
                           "101"))
                     .toString(),
                 QStringLiteral("DEMONSTRAÇÃO"));
        // Drops the named connections while the temporary folder still exists. This closes the
        // demo's files before the folder is removed and keeps the next test from inheriting a
        // connection to a database that is gone.
        db::Connection::removeAll();
    }

    // --- outside databases -------------------------------------------------------------------

    void segregatedBaseRead() {
        // The rows are written through the connection "dominios" and read through the main one, so
        // the read succeeds only if TARVELLO.DBO is led to the database placed beside.
        FreshDatabase base;
        base.addBeside(db::DatabaseKind::Domains, QStringLiteral("Tarvello.db"));
        db::Connection& dominios = db::Connection::named(QStringLiteral("dominios"));
        dominios.setConnectionString(
            db::ConnectionData::embedded(base.folder(), QStringLiteral("Tarvello.db")).toString());
        dominios.execute(
            QStringLiteral("INSERT INTO Dominio (cdDominio, DSNOMEDOMINIO, dsDataBaseName) VALUES "
                           "(1, 'PRINCIPAL', 'Kdv'), (2, 'BASE SEGREGADA NORTE', 'KdvNorte');"
                           "INSERT INTO BASECLIENTE (cdCliTarv, CDBASE) VALUES (101, 2)"));
        const QString leitura = QStringLiteral(
            "SELECT TOP 1 D.DSNOMEDOMINIO FROM TARVELLO.DBO.BASECLIENTE B (NOLOCK) INNER JOIN "
            "TARVELLO.DBO.DOMINIO D (NOLOCK) ON D.CDDOMINIO = B.CDBASE WHERE B.cdCliTarv = :c");
        // Customer 101 points to base 2, whose name is the segregated one, although domain 1
        // exists too. Customer 102 has no row in BASECLIENTE, so the inner join returns no row at
        // all instead of a row with an empty name.
        QCOMPARE(base.value(leitura, {{QStringLiteral("c"), 101}}).toString(),
                 QStringLiteral("BASE SEGREGADA NORTE"));
        QVERIFY(base.rows(leitura, {{QStringLiteral("c"), 102}}).isEmpty());
    }

    // Only the server is configured here. The catalog in the expected name is Protheus, which is
    // therefore what an unset catalog setting falls back to. The hyphen in SRVERP-01 is accepted,
    // and the brackets around each part keep it from being read as a minus sign.
    void fourPartNameReadsTheErp() {
        FreshDatabase base;
        base.addBeside(db::DatabaseKind::Erp, QStringLiteral("Protheus.db"));
        Parametros().setValue(kChaveServidorERP, QStringLiteral("SRVERP-01"));
        const QString sa1010 = NomeTabelaERP(QStringLiteral("SA1010"));
        QCOMPARE(sa1010, QStringLiteral("[SRVERP-01].[Protheus].dbo.[SA1010]"));
        base.exec(QStringLiteral("INSERT INTO %1 (A1_COD, A1_NOME, A1_CGC, D_E_L_E_T_) VALUES "
                                 "('1', 'ALFA', '11', ' '), ('2', 'BETA', '22', '*')")
                      .arg(sa1010));
        QCOMPARE(
            base.value(QStringLiteral("SELECT A1_NOME FROM %1 WHERE D_E_L_E_T_ <> '*'").arg(sa1010))
                .toString(),
            QStringLiteral("ALFA"));
        // an amount of the ERP's tables is exact too
        const QString sz8010 = NomeTabelaERP(QStringLiteral("SZ8010"));
        base.exec(QStringLiteral("INSERT INTO %1 (Z8_FILIAL, Z8_NUMCTR, Z8_ITEMKDV, Z8_VLPROD) "
                                 "VALUES ('01', 1, '1', :v)")
                      .arg(sz8010),
                  {{QStringLiteral("v"), dec("189,9")}});
        QCOMPARE(base.value(QStringLiteral("SELECT Z8_VLPROD FROM %1").arg(sz8010))
                     .value<Decimal>()
                     .toText(),
                 QStringLiteral("189,90"));
    }

    // Each name is wrong in one respect: the server, the catalog on a known server, or a database
    // name that isn't linked. The text serves twice, as the object queried and as the name
    // expected in the message.
    void otherNamesAreUnknownObjects_data() {
        QTest::addColumn<QString>("nome");
        QTest::newRow("a server nobody declared") << "[OUTRO].[Protheus].dbo.[SA1010]";
        QTest::newRow("another catalog of the server") << "[SRVERP].[Outro].dbo.[SA1010]";
        QTest::newRow("another database of the server") << "KorvidDemo.dbo.FATCONTRATO";
    }
    void otherNamesAreUnknownObjects() {
        QFETCH(QString, nome);
        FreshDatabase base;
        base.addBeside(db::DatabaseKind::Erp, QStringLiteral("Protheus.db"));
        Parametros().setValue(kChaveServidorERP, QStringLiteral("SRVERP"));
        // The result is dropped on purpose. The call goes through the configured server with its
        // default catalog first, so the rows below fail against an ERP that is set up and not
        // merely because nothing was configured.
        NomeTabelaERP(QStringLiteral("SA1010"));
        try {
            base.exec(QStringLiteral("SELECT * FROM ") + nome);
            QFAIL("the name was resolved");
        } catch (const db::EngineError& e) {
            // 208 is SQL Server's number for an invalid object name. The message has to repeat the
            // name exactly as it was written, brackets included.
            QCOMPARE(e.nativeCode(), 208);
            QCOMPARE(e.message(), QStringLiteral("Invalid object name '%1'.").arg(nome));
        }
    }

    // A setting can never change what a statement does: only plain names are written.
    void badSettingsAreRefused_data() {
        QTest::addColumn<QString>("servidor");
        QTest::addColumn<QString>("banco");
        QTest::newRow("closing bracket") << "ERP]"
                                         << "Protheus";
        QTest::newRow("statement separator") << "ERP;DROP TABLE X"
                                             << "";
        QTest::newRow("bracket in the catalog") << "ERP"
                                                << "Protheus].dbo.[SA1010";
        QTest::newRow("blank inside") << "ERP"
                                      << "Prot heus";
        QTest::newRow("no server") << ""
                                   << "Protheus";
    }
    // An empty server is refused while an empty catalog is not an error in itself: the row with
    // the separator leaves it blank and has to fail because of the server.
    void badSettingsAreRefused() {
        QFETCH(QString, servidor);
        QFETCH(QString, banco);
        Parametros().setValue(kChaveServidorERP, servidor);
        Parametros().setValue(kChaveBancoERP, banco);
        QVERIFY_THROWS_EXCEPTION(ConfiguracaoERPError, NomeTabelaERP(QStringLiteral("SA1010")));
        // The refusal has to come before anything is registered; a name that was linked and only
        // then rejected would stay usable. For a blank catalog the check asks about Protheus, the
        // name that would have been used in its place.
        QVERIFY(
            !db::isLinkedCatalog(servidor, banco.isEmpty() ? QStringLiteral("Protheus") : banco));
    }

    // --- database functions ------------------------------------------------------------------

    void situationTexts_data() {
        QTest::addColumn<QVariant>("codigo");
        QTest::addColumn<QString>("texto");
        QTest::newRow("1") << QVariant(1) << "ATIVO";
        QTest::newRow("2") << QVariant(2) << "SUSPENSO";
        QTest::newRow("3") << QVariant(3) << "CANCELADO";
        QTest::newRow("4") << QVariant(4) << "ENCERRADO";
        QTest::newRow("unknown code") << QVariant(5) << "";
        QTest::newRow("zero") << QVariant(0) << "";
        QTest::newRow("null") << QVariant() << "";
    }
    // The contract function and the customer function must agree on every code. Codes outside 1 to
    // 4 give an empty text and raise no error. toString() turns a null answer into empty text too,
    // so the test accepts either from the database.
    void situationTexts() {
        QFETCH(QVariant, codigo);
        QFETCH(QString, texto);
        FreshDatabase base;
        for (const char* funcao : {"[DBO].[FC_SITUACAOCONTRATO]", "DBO.FC_SITUACAOCLIENTE"})
            QCOMPARE(base.value(QStringLiteral("SELECT %1(:c)").arg(QLatin1String(funcao)),
                                {{QStringLiteral("c"), codigo}})
                         .toString(),
                     texto);
    }

    // The number of digits picks the mask: 14 digits are formatted as a CNPJ and 11 as a CPF. The
    // two calls also spell the function's name in different letter case, and both have to find it.
    void formattedDocument() {
        FreshDatabase base;
        QCOMPARE(
            base.value(QStringLiteral("SELECT DBO.F_FORMATARCPFCGC('22333444000181')")).toString(),
            QStringLiteral("22.333.444/0001-81"));
        QCOMPARE(
            base.value(QStringLiteral("SELECT dbo.f_formatarCPFCGC('12345678909')")).toString(),
            QStringLiteral("123.456.789-09"));
    }

    // A service inside a package grants the service's group while both the package service and
    // its item are in force under an active contract.
    void packageServiceGrants_data() {
        // An invalid QDateTime stands for an open end. The question is asked for 10 May 2024, so
        // an end in 2020 has passed and one in 2030 has not. Each refusing row breaks a single
        // condition, which shows that each one is enough to refuse.
        QTest::addColumn<int>("situacao");
        QTest::addColumn<QDateTime>("fimItem");
        QTest::addColumn<QDateTime>("fimPacote");
        QTest::addColumn<bool>("concede");
        const QDateTime futuro = dt(31, 12, 2030);
        const QDateTime passado = dt(31, 12, 2020, 23, 59, 59);
        QTest::newRow("both in force") << 1 << QDateTime() << futuro << true;
        QTest::newRow("package service ended") << 1 << QDateTime() << passado << false;
        QTest::newRow("package item ended") << 1 << passado << QDateTime() << false;
        QTest::newRow("contract suspended") << 2 << QDateTime() << QDateTime() << false;
    }
    void packageServiceGrants() {
        QFETCH(int, situacao);
        QFETCH(QDateTime, fimItem);
        QFETCH(QDateTime, fimPacote);
        QFETCH(bool, concede);
        FreshDatabase base;
        const QDateTime inicio = dt(1, 1, 2020);
        // Product 1040 is a package of group 40, and product 29 belongs to group 29. The contract
        // holds only the package; 29 hangs below it in FATITEMCONTRATOPACOTE, so a grant of 29 can
        // come from nowhere but the package.
        base.exec(QStringLiteral(
                      "INSERT INTO FATPRODUTOFATURAMENTO (CDPRODUTOFATURAMENTO, CDFATGRUPOPRODUTO, "
                      "FLPACOTE) VALUES (1040, 40, 1), (29, 29, 0);"
                      "INSERT INTO FATCONTRATO (CDCONTRATO, CDCLI, FLSITUACAO) VALUES (1, 101, :s);"
                      "INSERT INTO FATITEMCONTRATO (CDITEMCONTRATO, CDCONTRATO, "
                      "CDPRODUTOFATURAMENTO, DTVIGENCIA, DTTERMINO) VALUES (1, 1, 1040, :ini, "
                      ":fimItem);"
                      "INSERT INTO FATITEMCONTRATOPACOTE (CDITEMCONTRATO, CDPRODUTOFATURAMENTO, "
                      "DTVIGENCIA, DTTERMINO) VALUES (1, 29, :ini, :fimPacote)"),
                  {{QStringLiteral("s"), situacao},
                   {QStringLiteral("ini"), inicio},
                   {QStringLiteral("fimItem"), fimItem.isValid() ? QVariant(fimItem) : QVariant()},
                   {QStringLiteral("fimPacote"),
                    fimPacote.isValid() ? QVariant(fimPacote) : QVariant()}});
        const QDateTime consulta = dt(10, 5, 2024, 10);
        // Group 40 follows the item alone. In the row "package service ended" the item is still
        // open, so 40 is granted while 29 is not. With the item ended, or the contract in
        // situation 2, both are refused. Customer 102 has no contract and gets nothing.
        QCOMPARE(ClientePossuiServico(101, 29, consulta), concede);
        // the package's own group is granted as an item grants
        QCOMPARE(ClientePossuiServico(101, 40, consulta), situacao == 1 && !fimItem.isValid());
        QVERIFY(!ClientePossuiServico(102, 29, consulta));
    }

    // --- pieces of the contract dialogs ------------------------------------------------------

    void checksGatherEveryLine() {
        // The first argument of verifica is the failure condition: true paints the control and
        // adds the line, false paints it white and adds nothing. The check goes on after a
        // failure, so the operator sees every problem in one message.
        QLineEdit a, b, c;
        contracts::pintaControle(&b, contracts::kCorFalha);  // red from an earlier save
        contracts::VerificacaoCampos v;
        v.verifica(true, &a, QStringLiteral("-Primeira!"));
        v.verifica(false, &b, QStringLiteral("-Não aparece"));
        v.verifica(true, &c, QStringLiteral("- Segunda "));
        QVERIFY(v.falhou());
        // Each line is taken as given, blanks included, and closed with a carriage return, the
        // last one too. The text of the passing check on b must be absent.
        QCOMPARE(v.mensagem(), QStringLiteral("-Primeira!\r- Segunda \r"));
        QCOMPARE(contracts::VerificacaoCampos::corDe(&a), QColor(255, 117, 117));
        // b was painted red beforehand and its check passed, so the check itself has to take the
        // colour back. Otherwise a corrected field would stay red on the next save.
        QCOMPARE(contracts::VerificacaoCampos::corDe(&b), QColor(Qt::white));
        QCOMPARE(contracts::VerificacaoCampos::corDe(&c), QColor(255, 117, 117));
        // The outcome belongs to the collector and the colour to the widget. A new collector
        // starts without failures, yet it still clears the red that the earlier one left on a.
        contracts::VerificacaoCampos passou;
        passou.verifica(false, &a, QStringLiteral("-Primeira!"));
        QVERIFY(!passou.falhou());
        QCOMPARE(contracts::VerificacaoCampos::corDe(&a), QColor(Qt::white));
    }

    void closingQuestion() {
        FreshDatabase base;
        test::ScriptedMessages caixas;
        DataSet q(data::ConnectionFamily::Bde, QStringLiteral("db"));
        q.setCachedUpdates(true);
        q.open(QStringLiteral("SELECT CDCONTRATO, CDCLI FROM FATCONTRATO"));
        QVERIFY(contracts::ConfirmaFechamentoEditor(q));  // at rest: no question
        QVERIFY(caixas.shown().isEmpty());
        q.insert();
        const QString pergunta = QStringLiteral(
            "Existem alterações pendentes, se você fechar o formulário, as alterações serão "
            "perdidas. Deseja realmente sair?");
        // The answer is queued before the call because the question is modal: the call returns
        // only after it has been answered. The expected text is given along with the answer.
        caixas.answer(ui::MsgButton::No, pergunta);
        QVERIFY(!contracts::ConfirmaFechamentoEditor(q));
        // No leaves the pending insert untouched, so the operator can go on typing. No is also the
        // default button, so a stray Enter doesn't discard the work. After Yes the data set is
        // back in Browse, the insert cancelled.
        QCOMPARE(q.state(), data::DataSetState::Insert);
        QCOMPARE(caixas.shown().last().caption, QStringLiteral("Atenção"));
        QCOMPARE(caixas.shown().last().defaultButton, ui::MsgButton::No);
        caixas.answer(ui::MsgButton::Yes, pergunta);
        QVERIFY(contracts::ConfirmaFechamentoEditor(q));
        QCOMPARE(q.state(), data::DataSetState::Browse);
        QVERIFY(caixas.unexpected().isEmpty());
    }

    // The last day is what varies: 29 or 28 in February, 30 in April. December is included because
    // there the following month falls in another year, where a calculation by "first day of the
    // next month" can go astray.
    void referencePeriod_data() {
        QTest::addColumn<int>("mes");
        QTest::addColumn<int>("ano");
        QTest::addColumn<QDateTime>("fim");
        QTest::newRow("February of a leap year") << 2 << 2024 << dt(29, 2, 2024, 23, 59, 59);
        QTest::newRow("February") << 2 << 2023 << dt(28, 2, 2023, 23, 59, 59);
        QTest::newRow("April") << 4 << 2024 << dt(30, 4, 2024, 23, 59, 59);
        QTest::newRow("December") << 12 << 2024 << dt(31, 12, 2024, 23, 59, 59);
    }
    // defineMes takes months from 1 to 12. The period runs from midnight of day 1 to 23:59:59 of
    // the last day, both inside the month, the form in which the contract dates are stored as
    // well.
    void referencePeriod() {
        QFETCH(int, mes);
        QFETCH(int, ano);
        QFETCH(QDateTime, fim);
        contracts::ReferenciaMes picker;
        picker.defineMes(mes, ano);
        QCOMPARE(picker.periodo().inicio, dt(1, mes, ano));
        QCOMPARE(picker.periodo().fim, fim);
    }

    // The order matters as much as the names: the entry's position is the month less one, so
    // Janeiro is index 0 and Abril index 3. Sorting the box would shift the periods.
    void monthNames() {
        contracts::ReferenciaMes picker;
        QStringList nomes;
        for (int i = 0; i < picker.cbMes->count(); ++i)
            nomes << picker.cbMes->itemText(i);
        QCOMPARE(nomes,
                 QStringList({"Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho", "Julho",
                              "Agosto", "Setembro", "Outubro", "Novembro", "Dezembro"}));
    }

    void rowColours() {
        QStandardItemModel modelo(3, 2);
        QTableView grade;
        grade.setModel(&modelo);
        controls::RowColorDelegate cores(&grade);
        // Makes a rule's condition for one row. The row number is captured by value because the
        // condition outlives this call inside the delegate.
        const auto linha = [](int r) { return [r](const QModelIndex& i) { return i.row() == r; }; };
        // A rule gives a condition, a background, a text colour and, if wanted, bold. What a rule
        // leaves out it doesn't reset: row 0 takes its background from the second rule but stays
        // bold from the first, and column 1 gets red text over whatever background the row has.
        cores.addRule({linha(0), QColor(255, 159, 64), std::nullopt, true});
        cores.addRule({linha(0), QColor(176, 255, 176)});  // later: its background wins
        cores.addRule(
            {[](const QModelIndex& i) { return i.column() == 1; }, std::nullopt, QColor(Qt::red)});
        const auto aparencia = [&](int r, int c, bool selecionada) {
            return cores.appearance(modelo.index(r, c), selecionada);
        };
        QCOMPARE(aparencia(0, 0, false).background, QColor(176, 255, 176));
        QVERIFY(aparencia(0, 0, false).bold);
        QCOMPARE(aparencia(0, 1, false).text, QColor(Qt::red));
        QCOMPARE(aparencia(2, 0, false).background, QColor(Qt::white));
        QCOMPARE(aparencia(2, 0, false).text, QColor(Qt::black));
        // before the grid has had the focus the selected row keeps its rules
        QCOMPARE(aparencia(0, 1, true).background, QColor(176, 255, 176));
        // The grid isn't shown in this test, so the focus event is sent by hand. From then on the
        // selection colour covers the rules: the selected cell in row 0 turns from green to grey
        // and its red text to black, while unselected rows keep their look.
        QFocusEvent foco(QEvent::FocusIn);
        QApplication::sendEvent(&grade, &foco);
        QVERIFY(cores.focusSeen());
        QCOMPARE(aparencia(0, 1, true).background, QColor(206, 206, 206));
        QCOMPARE(aparencia(0, 1, true).text, QColor(Qt::black));
        QCOMPARE(aparencia(1, 0, false).background, QColor(Qt::white));
    }
};

// Supplies main() with a QApplication, which the widgets created above need. The moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestFundamentos)
#include "tst_fundamentos.moc"
