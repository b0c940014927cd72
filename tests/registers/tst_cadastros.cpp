/*
 * Checks the rule for the customer contract in force, the answer of VerificaServicoContratado and
 * the rows of the demo installation, by running the real queries against a database. The contract
 * tests open a FreshDatabase, insert their own rows and then call the code under test, while the
 * demo test builds an installation in a temporary folder and points the named connections at it.
 * The query helpers read through the connection named "db", so a test must prepare that connection
 * before it uses them. The service check is covered twice: from contract rows and dates, and with
 * a scripted procedure that fixes the answer.
 */
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include "core/lib/UDocumentos.h"
#include "core/lib/UPlaca.h"
#include "db/DemoInstallation.h"
#include "db/procedures/EmbeddedProcedures.h"
#include "platform/db/Connection.h"
#include "registers/ContratoCliente.h"
#include "registers/uFaturamento.h"
#include "tests/support/FreshDatabase.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedProcedure.h"

using namespace kdv;

namespace {

// A statement that returns no result set gives an empty list here, since value(0) falls back to a
// default result.
QList<QVariantList> linhas(const QString& sql, const db::Params& p = {}) {
    return db::Connection::named(QStringLiteral("db")).execute(sql, p).resultSets.value(0).rows;
}
// Without a row this is an invalid QVariant, which toInt() turns into 0 just as it does a NULL.
// Checks that expect a nonzero number therefore also prove that the row exists.
QVariant valor(const QString& sql, const db::Params& p = {}) {
    return linhas(sql, p).value(0).value(0);
}

// cdCli -> FLSITCONTRATO, FLCADASTRO (-1 for NULL) of the shared contract statement.
QMap<int, QPair<int, int>> contratos() {
    QMap<int, QPair<int, int>> m;
    // The NULL test comes before toInt(), which would read NULL as 0 and hide whether the
    // statement itself had replaced the empty flag.
    for (const QVariantList& r :
         linhas(QStringLiteral("SELECT L.cdCli, CT.FLSITCONTRATO, CT.FLCADASTRO FROM CLIENTE L "
                               "INNER JOIN ") +
                registers::ContratoVigenteCliente(QStringLiteral("CT")) +
                QStringLiteral(" ON CT.cdCli = L.cdCli")))
        m.insert(r[0].toInt(), {r[1].toInt(), r[2].isNull() ? -1 : r[2].toInt()});
    return m;
}

}  // namespace

// QtTest runs the private slots as tests and calls a slot ending in _data first, to supply the
// rows for the test of the same name. Each test prepares its own database, so none relies on rows
// left by another.
class TestCadastros : public QObject {
    Q_OBJECT

private slots:
    // The contract in force is the latest; a customer without one is left out; an empty
    // registration flag reads 0.
    void contractInForce() {
        test::FreshDatabase base;
        base.exec("INSERT INTO CLIENTE (cdCli, flsituacao) VALUES (1, 1), (2, 1), (3, 1), (4, 1)");
        base.exec(
            "INSERT INTO ContratoCliente (cdCli, dtVigencia, flSitContrato, flCadastro) VALUES "
            "(1, '2020-01-01 00:00:00.000', 0, 0), (1, '2023-01-01 00:00:00.000', 1, 1), "
            "(2, '2023-01-01 00:00:00.000', 1, 1), (2, '2024-05-01 00:00:00.000', 0, 1), "
            "(3, '2022-01-01 00:00:00.000', 1, NULL)");
        // Customer 1 takes the 2023 row over the 2020 one. Customer 2 gives 0 because its 2024 row
        // wins although the 2023 one has situation 1, so the latest date is chosen before the
        // situation is looked at. Customer 3 must show 0, not the -1 that contratos() gives for
        // NULL. Customer 4 has no contract and no entry.
        QMap<int, QPair<int, int>> esperado{{1, {1, 1}}, {2, {0, 1}}, {3, {1, 0}}};
        QCOMPARE(contratos(), esperado);
    }

    // A contract of the customer: its situation, the item's product, the item's validity from
    // and to (days from today; an empty end is open).
    void contractedService_data() {
        QTest::addColumn<int>("situacao");
        QTest::addColumn<int>("produto");
        QTest::addColumn<int>("inicio");
        QTest::addColumn<QVariant>("fim");
        QTest::addColumn<bool>("contratado");
        QTest::newRow("active, open end") << 1 << 11 << -10 << QVariant() << true;
        QTest::newRow("active, ends tomorrow") << 1 << 11 << -10 << QVariant(1) << true;
        QTest::newRow("active, ended yesterday") << 1 << 11 << -10 << QVariant(-1) << false;
        QTest::newRow("active, starts tomorrow") << 1 << 11 << 1 << QVariant() << false;
        QTest::newRow("suspended") << 2 << 11 << -10 << QVariant() << false;
        QTest::newRow("cancelled") << 3 << 11 << -10 << QVariant() << false;
        QTest::newRow("other product") << 1 << 12 << -10 << QVariant() << false;
    }
    void contractedService() {
        QFETCH(int, situacao);
        QFETCH(int, produto);
        QFETCH(int, inicio);
        QFETCH(QVariant, fim);
        QFETCH(bool, contratado);
        test::FreshDatabase base;
        // Product 12 exists only so that the "other product" row can give customer 5 an item that
        // differs from the product asked for.
        base.exec(
            "INSERT INTO FATPRODUTOFATURAMENTO (CDPRODUTOFATURAMENTO, CDFATGRUPOPRODUTO) "
            "VALUES (11, 1), (12, 1)");
        base.exec(
            "INSERT INTO FATCONTRATO (CDCONTRATO, CDCLI, FLSITUACAO) VALUES (1, 5, :s), (2, 6, 1)",
            {{"s", situacao}});
        // One reading of the clock serves as the base for the three dates. Offsets of whole days
        // keep the expected answers clear of the time that passes before the check runs.
        const QDateTime hoje = QDateTime::currentDateTime();
        // For "active, ended yesterday" the item runs from ten days ago to one day ago. An empty
        // end must be passed on as an empty QVariant, because toInt() would make it 0 and end the
        // item today.
        base.exec(
            "INSERT INTO FATITEMCONTRATO (CDITEMCONTRATO, CDCONTRATO, CDPRODUTOFATURAMENTO, "
            "DTVIGENCIA, DTTERMINO) VALUES (1, 1, :p, :ini, :fim), "
            "(2, 2, 11, :antes, NULL)",
            {{"p", produto},
             {"ini", hoje.addDays(inicio)},
             {"fim", fim.isNull() ? QVariant() : QVariant(hoje.addDays(fim.toInt()))},
             {"antes", hoje.addDays(-100)}});
        // Only customer 5 varies with the data row. Customers 6 and 7 keep the same answer
        // throughout, which shows that the check filters by customer.
        QCOMPARE(VerificaServicoContratado(5, 11), contratado);
        QVERIFY(VerificaServicoContratado(6, 11));   // another customer's contract
        QVERIFY(!VerificaServicoContratado(7, 11));  // no contract at all
    }

    void contractedServiceAnswer_data() {
        QTest::addColumn<QVariant>("resposta");  // the procedure's first column; none: no row
        QTest::addColumn<bool>("contratado");
        QTest::newRow("1") << QVariant(1) << true;
        QTest::newRow("0") << QVariant(0) << false;
        QTest::newRow("2") << QVariant(2) << false;
        QTest::newRow("-1") << QVariant(-1) << false;
        // A QVariant built from a type alone is null but valid, so the script returns a row
        // holding NULL. The plain QVariant() of the next case is invalid and returns no row.
        QTest::newRow("NULL") << QVariant(QMetaType(QMetaType::Int)) << false;
        QTest::newRow("no row") << QVariant() << false;
    }
    // Only an answer of 1 in the first row's first column counts as contracted; the customer
    // and the product reach the procedure as given.
    void contractedServiceAnswer() {
        QFETCH(QVariant, resposta);
        QFETCH(bool, contratado);
        test::FreshDatabase base;
        // Declared before the scripted procedure because its lambda writes here by reference, so
        // the list must outlive it.
        QVariantList recebidos;
        test::ScriptedProcedure procedimento(
            "FATspVerificaServicoContratado", {"cdCli", "cdProdutoFaturamento"},
            [&](db::ProcedureContext&, QList<db::ProcParam>& p) {
                recebidos << db::procParam(p, "cdCli") << db::procParam(p, "cdProdutoFaturamento");
                db::ResultSet rs;
                // The column is declared even when no row follows, so the "no row" case is an
                // empty result set and not a missing one.
                rs.columns.append(db::Column{"resultado", {}, QMetaType::Int});
                if (resposta.isValid())
                    rs.rows.append(QVariantList{resposta});
                db::ProcResult r;
                r.resultSets.append(rs);
                return r;
            });
        QCOMPARE(VerificaServicoContratado(57, 11), contratado);
        // The values 57 and 11 differ, so swapped parameters would show. A second call would also
        // fail here, as the list would hold four entries.
        QCOMPARE(recebidos, (QVariantList{57, 11}));
    }

    // The demo installation: attachment folders, valid and distinct documents and plates, the
    // drivers' licences, the tracking companies, counters above the codes, the contracts and
    // the concluded requests matching their research dates to the millisecond.
    void demoRows() {
        QTemporaryDir dir;
        QString erro;
        QVERIFY2(demo::ensureDemoInstallation(dir.path(), dir.filePath("Korvid.INI"), &erro),
                 qPrintable(erro));
        db::registerEmbeddedProcedures();
        const QString banco =
            db::ConnectionData::embedded(dir.filePath(demo::kPastaDados), demo::kBancoDemo + ".db")
                .toString();
        // Both names get the same database file, so code using either connection sees the same
        // demo rows. The helpers above use "db".
        for (const char* nome : {"db", "AdoDbGeral"})
            db::Connection::named(QString::fromLatin1(nome)).setConnectionString(banco);
        // Set up ahead of the checks so that message boxes raised during them are collected for
        // the test at the end.
        test::ScriptedMessages boxes;

        const QVariantList pastas =
            linhas("SELECT dsArquivosVeiculo, dsArquivosMotorista FROM PARAM").value(0);
        // The stored paths end with a slash, and the comparison includes it.
        QCOMPARE(pastas.value(0).toString(), dir.filePath("Anexos/Veiculos/"));
        QCOMPARE(pastas.value(1).toString(), dir.filePath("Anexos/Motoristas/"));
        QVERIFY(QDir(dir.filePath("Anexos/Veiculos")).exists());
        QVERIFY(QDir(dir.filePath("Anexos/Motoristas")).exists());

        QSet<QString> documentos;
        for (const QVariantList& r : linhas("SELECT nrCGCCPF, flTipoPessoa FROM CADASTROPFJ")) {
            const QString doc = r[0].toString();
            // Type F is checked as a CPF and any other type as a CNPJ. The duplicate test has to
            // come before the insert, or each document would find itself.
            QVERIFY2(r[1].toString() == "F" ? ValidaCPF(doc) : ValidaCNPJ(doc), qPrintable(doc));
            QVERIFY2(!documentos.contains(doc), qPrintable(doc));
            documentos.insert(doc);
        }
        QSet<QString> placas;
        for (const QVariantList& r : linhas("SELECT nrPlaca FROM VEICULO")) {
            QVERIFY2(PlacaValida(r[0].toString()) && !placas.contains(r[0].toString()),
                     qPrintable(r[0].toString()));
            placas.insert(r[0].toString());
        }
        // Duplicates have already failed in the loop, so the size equals the number of vehicles.
        // This also catches an empty table, for which the loop checks nothing.
        QVERIFY(placas.size() >= 8);
        QCOMPARE(valor("SELECT CdPFJ FROM CADASTROPFJ WHERE nrCGCCPF = '12345678909'").toInt(), 1);
        QCOMPARE(valor("SELECT cdVeic FROM VEICULO WHERE nrPlaca = 'ABC1D23'").toInt(), 1);
        QVERIFY(valor("SELECT COUNT(*) FROM VEICULO V INNER JOIN CADASTROPFJ P ON P.CdPFJ = "
                      "V.cdPropVeic WHERE P.flTipoPessoa = 'F'")
                    .toInt() > 0);
        QVERIFY(valor("SELECT COUNT(*) FROM VEICULO V INNER JOIN CADASTROPFJ P ON P.CdPFJ = "
                      "V.cdPropVeic WHERE P.flTipoPessoa = 'J'")
                    .toInt() > 0);
        QCOMPARE(valor("SELECT COUNT(*) FROM VEICULO WHERE dsNomeAlienado IS NOT NULL").toInt(), 1);

        // Drivers: PF with the profession, one licence expired, one missing.
        const int motoristas = valor(
                                   "SELECT COUNT(*) FROM PF F INNER JOIN Profissao P ON "
                                   "P.CdProfis = F.CdProfis WHERE P.dsProfis = 'MOTORISTA'")
                                   .toInt();
        QVERIFY(motoristas >= 8);
        // Drivers are counted by profession, not from MOTORISTA, which is how the one without a
        // licence row can still be found.
        QCOMPARE(valor("SELECT COUNT(*) FROM PF F INNER JOIN Profissao P ON P.CdProfis = "
                       "F.CdProfis WHERE P.dsProfis = 'MOTORISTA' AND NOT EXISTS (SELECT 1 FROM "
                       "MOTORISTA M WHERE M.CdMot = F.CdPFJ)")
                     .toInt(),
                 1);
        // The comparison uses the date of the run and skips a NULL expiry, so exactly one licence
        // must lie in the past whenever the test runs.
        QCOMPARE(valor("SELECT COUNT(*) FROM MOTORISTA WHERE dtVctoCNH < GETDATE()").toInt(), 1);

        // A missing company and a NULL name both read as an empty string, so either one fails.
        for (int empresa : {17803, 211, 37206})
            QVERIFY(!valor("SELECT dsnomefantasia FROM PJ WHERE cdpfj = :c", {{"c", empresa}})
                         .toString()
                         .isEmpty());
        // A counter equal to the highest code passes; one below it fails, with the counter's name
        // as the message.
        for (const auto& [contador, tabela] :
             {std::pair{"CDPFJ", "SELECT MAX(CdPFJ) FROM CADASTROPFJ"},
              std::pair{"CDVEIC", "SELECT MAX(cdVeic) FROM VEICULO"},
              std::pair{"CDSOLPESQ", "SELECT MAX(cdsolpesq) FROM SolicitacaoPesquisa"}})
            QVERIFY2(valor("SELECT vlContador FROM Contador WHERE nmCampo = :c",
                           {{"c", QString::fromLatin1(contador)}})
                             .toInt() >= valor(QString::fromLatin1(tabela)).toInt(),
                     contador);

        // A customer absent from the map reads as {0, 0}, so the 1 expected for 101 needs a real
        // contract row.
        QCOMPARE(contratos().value(101).first, 1);
        QCOMPARE(contratos().value(104).first, 0);
        QVERIFY(VerificaServicoContratado(101, 11));
        QVERIFY(VerificaServicoContratado(102, 11));
        QVERIFY(!VerificaServicoContratado(103, 11));
        QVERIFY(!VerificaServicoContratado(104, 11));

        // The join demands equal timestamps, so a difference of even a fraction of a second drops
        // the pair and the count becomes 0.
        QCOMPARE(valor("SELECT COUNT(*) FROM SolicitacaoPesquisa S INNER JOIN PFCli L ON "
                       "L.cdpfj = S.cdpfj AND L.CdCli = S.cdCli AND L.dtUltPesq = S.dhConc")
                     .toInt(),
                 1);
        QCOMPARE(valor("SELECT COUNT(*) FROM SolicitacaoPesquisa S INNER JOIN VeicCli L ON "
                       "L.cdVeic = S.cdveic AND L.cdCli = S.cdCli AND L.dtUltPesq = S.dhConc")
                     .toInt(),
                 1);
        QCOMPARE(valor("SELECT COUNT(*) FROM SolicitacaoPesquisa WHERE stsolpesq < 6").toInt(), 2);
        QCOMPARE(boxes.unexpected(), QStringList());
        // The connections point at a file inside dir, which is deleted when the function returns,
        // so they are removed first.
        db::Connection::removeAll();
    }
};

QTEST_MAIN(TestCadastros)
#include "tst_cadastros.moc"
