// The invoices tab, the item list's "Incluir item na fatura", the services summary with its
// validity panel, and the invoicing procedures, offscreen on the embedded engine.

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>
#include <thread>

#include "contracts/AbaFaturas.h"
#include "contracts/AbaResumoServicos.h"
#include "contracts/AbaServicosContrato.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/RowColorDelegate.h"
#include "platform/db/Connection.h"
#include "tests/contracts/CicloFixture.h"
#include "tests/support/ScriptedProcedure.h"
#include "tests/support/SecondWorkstation.h"

using namespace kdv;
using ciclo_teste::Fixture;
using ui::MsgButton;

namespace {

// Both questions are kept as constants because the same text serves twice: it tells the fixture's
// message box script which box to answer, and it is what the tests compare with the texts that
// were shown.
const QString kPerguntaProcessar = QStringLiteral("Deseja processar a fatura?");
const QString kPerguntaIncluir = QStringLiteral("Realmente incluir o item na fatura?");

// Reference periods are closed intervals to the second. This gives the first instant, so January
// 2025 begins at 2025-01-01 00:00:00.
QDateTime inicioMes(int ano, int mes) {
    return QDateTime(QDate(ano, mes, 1), QTime(0, 0));
}
// Takes the first of the month, goes one month on and one day back, so month lengths, leap years
// and the change of year are left to QDate. February 2025 goes to 1 March and back to 28 February,
// 23:59:59.
QDateTime fimMes(int ano, int mes) {
    return QDateTime(QDate(ano, mes, 1).addMonths(1).addDays(-1), QTime(23, 59, 59));
}

// Runs the invoicing procedure directly, without the window, for the whole month and a single
// customer. The customer goes in as text because that parameter takes a string; 7 is the operator
// and '1,2' asks for both billing kinds.
void processa(Fixture& f, int cliente, int ano, int mes) {
    f.base.connection().execute(
        QStringLiteral("EXEC FATspProcessaFaturamento NULL, :i, :f, 7, :c, '1,2'"),
        {{QStringLiteral("i"), inicioMes(ano, mes)},
         {QStringLiteral("f"), fimMes(ano, mes)},
         {QStringLiteral("c"), QString::number(cliente)}});
}

// The groups of the invoice list: "Contrato: N" followed by each line's sequence, service and
// total, and the group's footer total.
QStringList arvore(const contracts::AbaFaturas& a) {
    // Flattens the tree to one string per row, so that order, grouping and amounts are checked in
    // a single comparison. Trimming removes the blanks that empty columns leave at the ends of a
    // row, as in the contract total.
    QStringList r;
    for (int g = 0; g < a.tvFaturas->topLevelItemCount(); ++g) {
        const QTreeWidgetItem* grupo = a.tvFaturas->topLevelItem(g);
        // A collapsed group gets a suffix that no expected list contains, so a group left closed
        // after a load makes the comparison fail.
        r << grupo->text(0) + (grupo->isExpanded() ? QString() : QStringLiteral(" (fechado)"));
        for (int i = 0; i < grupo->childCount(); ++i) {
            const QTreeWidgetItem* l = grupo->child(i);
            r << (l->text(0) + QLatin1Char(' ') + l->text(2) + QLatin1Char(' ') + l->text(7) +
                  QLatin1Char(' ') + l->text(8))
                     .trimmed();
        }
    }
    return r;
}

// Makes the tab's page current, as a user would by clicking on it, before the test reads what the
// page shows.
void mostraAba(TfrmCadContratoNew& w, QWidget* aba) {
    w.pgcPrincipal->setCurrentWidget(aba);
}

// Customer 101's rows for January 2025 that the processing table reads (items 70x of contract
// 70, 711 of 71, 721 of the contract 72 suspended in December, the package 731 of 73).
void dadosProcessamento(Fixture& f) {
    // The quantities are picked so that every rule has a neighbour that must not count. Only NCs 1
    // and 2 belong to item 707: 3 is from December, 4 is of another type and 5 is on customer 60's
    // trip. Service 100 stands twice in the base of item 706, so a sum over the raw rows would
    // take it twice. The bands of 705 and 711 are the same and differ only in the vehicles counted
    // against them, 10 and 11.
    f.base.exec(QStringLiteral(
        "INSERT INTO FATPRODUTOFATURAMENTO (CDPRODUTOFATURAMENTO, DSPRODUTOFATURAMENTO, "
        "FLPACOTE, FLTIPOSERVICO, INSTRUCAO) VALUES (300, 'MONITORADOS', 0, 1, NULL), "
        "(301, 'RASTREADOS', 0, 2, NULL), (302, 'ZUP', 0, 3, NULL), (400, 'GRIS', 0, NULL, NULL), "
        "(500, 'NÃO CONFORMIDADES', 0, NULL, NULL), (600, 'PACOTE', 1, NULL, NULL), "
        "(601, 'CONSULTAS EXCEDENTES', 0, NULL, 'Cobrar o excedente'), "
        "(602, 'CONSULTAS', 0, NULL, '');"
        "INSERT INTO FATCONTRATO (CDCONTRATO, CDCLI, FLSITUACAO, CDTPCONTRATO, DTINICONTRATO) "
        "VALUES (70, 101, 1, 1, '2024-01-01 00:00:00.000'), (71, 101, 1, 1, "
        "'2024-01-01 00:00:00.000'), (72, 101, 2, 1, '2024-01-01 00:00:00.000'), (73, 101, 1, 1, "
        "'2024-01-01 00:00:00.000');"
        "INSERT INTO FATCONTRATOSUSPENSO (CDCONTRATO, DTSUSPENSAO) VALUES (72, "
        "'2024-12-20 08:00:00.000');"
        "INSERT INTO FATITEMCONTRATO (CDITEMCONTRATO, CDCONTRATO, CDPRODUTOFATURAMENTO, "
        "CDUNIDADEFATURAMENTO, VLPRODUTOFATURAMENTO, QTPRODUTOFATURAMENTO, VLFRANQUIA, "
        "DTVIGENCIA, FLPRORATA, CDTPNCONF, VLSEQNF) VALUES "
        "(701, 70, 100, 1, CAST('33.3333' AS MONEY), 3, NULL, '2024-01-01 00:00:00.000', 0, NULL, "
        "1), "
        "(702, 70, 200, 1, CAST('100.00' AS MONEY), NULL, NULL, '2025-01-15 00:00:00.000', 1, "
        "NULL, 2), "
        "(703, 70, 300, 1, CAST('10.00' AS MONEY), NULL, CAST('5' AS MONEY), "
        "'2024-01-01 00:00:00.000', 0, NULL, 3), "
        "(704, 70, 301, 1, CAST('10.00' AS MONEY), NULL, CAST('5' AS MONEY), "
        "'2024-01-01 00:00:00.000', 0, NULL, 4), "
        "(705, 70, 302, 1, CAST('9.99' AS MONEY), NULL, NULL, '2024-01-01 00:00:00.000', 0, NULL, "
        "5), "
        "(706, 70, 400, 7, CAST('10' AS MONEY), NULL, NULL, '2024-01-01 00:00:00.000', 0, NULL, "
        "6), "
        "(707, 70, 500, 1, CAST('25.00' AS MONEY), NULL, NULL, '2024-01-01 00:00:00.000', 0, 11, "
        "7), "
        "(711, 71, 302, 1, CAST('9.99' AS MONEY), NULL, NULL, '2024-01-01 00:00:00.000', 0, NULL, "
        "1), "
        "(721, 72, 100, 1, CAST('99.00' AS MONEY), NULL, NULL, '2024-01-01 00:00:00.000', 0, "
        "NULL, 1), "
        "(731, 73, 600, 1, CAST('80.00' AS MONEY), NULL, NULL, '2024-01-01 00:00:00.000', 0, "
        "NULL, 1);"
        "INSERT INTO FATITEMCONTRATOPACOTE (CDITEMCONTRATO, CDPRODUTOFATURAMENTO, "
        "CDUNIDADEFATURAMENTO, VLPRODUTOFATURAMENTO, QTPRODUTOFATURAMENTO, VLFRANQUIA, "
        "DTVIGENCIA) VALUES (731, 601, 1, CAST('3.00' AS MONEY), 8, CAST('5' AS MONEY), "
        "'2024-01-01 00:00:00.000'), (731, 602, 1, CAST('2.00' AS MONEY), 4, NULL, "
        "'2024-01-01 00:00:00.000');"
        "INSERT INTO FATITEMCONTRATOGRADE (CDITEMCONTRATO, CDCONTRATO, VLDE, VLATE, "
        "VLPRODUTOFATURAMENTO) VALUES "
        "(705, 70, CAST('0' AS MONEY), CAST('10' AS MONEY), CAST('2.00' AS MONEY)), "
        "(705, 70, CAST('10.0001' AS MONEY), CAST('20' AS MONEY), CAST('1.50' AS MONEY)), "
        "(711, 71, CAST('0' AS MONEY), CAST('10' AS MONEY), CAST('2.00' AS MONEY)), "
        "(711, 71, CAST('10.0001' AS MONEY), CAST('20' AS MONEY), CAST('1.50' AS MONEY));"
        "INSERT INTO FATITEMCONTRATOPERCENTUAL (CDITEMCONTRATO, CDPRODUTOFATURAMENTO) VALUES "
        "(706, 100), (706, 100), (706, 200);"
        "INSERT INTO TipoNConf (cdTpNConf, dstiponconf, cdClasseNConf) VALUES (11, 'PORTA', 100), "
        "(12, 'DESVIO', 101);"
        "INSERT INTO VIAGEM (cdViag, cdCli, flSituacao) VALUES (900, 101, 2), (901, 60, 2);"
        "SET IDENTITY_INSERT NConf ON;"
        "INSERT INTO NConf (cdNConf, cdTpNConf, dtnconf) VALUES "
        "(1, 11, '2025-01-05 10:00:00.000'), (2, 11, '2025-01-31 23:00:00.000'), "
        "(3, 11, '2024-12-31 23:00:00.000'), (4, 12, '2025-01-06 10:00:00.000'), "
        "(5, 11, '2025-01-07 10:00:00.000');"
        "SET IDENTITY_INSERT NConf OFF;"
        "INSERT INTO MonitNConf (cdMonit, cdViag, cdNConf) VALUES (800, 900, 1), (800, 900, 2), "
        "(800, 900, 3), (800, 900, 4), (801, 901, 5)"));
    // managed vehicles in January: 7 monitored and 3 tracked on 70, 10 ZUP on 70, 11 on 71
    const auto veiculos = [&f](int contrato, int tipo, int quantos) {
        // Vehicle codes are built from contract, type and counter, so they stay distinct as long
        // as a call asks for at most 20 vehicles. Type 1 on contract 70 gives 7020 to 7026, and
        // type 2 starts at 7040.
        for (int i = 0; i < quantos; ++i)
            f.base.exec(QStringLiteral("INSERT INTO FATCONTRATOVEICULO (CDVEIC, CDCLI, CDCONTRATO, "
                                       "FLTIPOSERVICO, DTINI, DTFIM) VALUES (:v, 101, :c, :t, "
                                       "'2024-06-01 00:00:00.000', NULL)"),
                        {{QStringLiteral("v"), contrato * 100 + tipo * 20 + i},
                         {QStringLiteral("c"), contrato},
                         {QStringLiteral("t"), tipo}});
    };
    veiculos(70, 1, 7);
    veiculos(70, 2, 3);
    veiculos(70, 3, 10);
    veiculos(71, 3, 11);
    // one vehicle left in December is not counted
    f.base.exec(QStringLiteral(
        "INSERT INTO FATCONTRATOVEICULO (CDVEIC, CDCLI, CDCONTRATO, FLTIPOSERVICO, DTINI, DTFIM) "
        "VALUES (9999, 101, 70, 1, '2024-06-01 00:00:00.000', '2024-12-31 23:59:59.000')"));
}

// The eleven terms of the validity panel: research of drivers (fleet, aggregated, third party),
// vehicle, trailer, owner; consultation of drivers (three), vehicle, trailer.
QStringList prazosDoPainel(const contracts::AbaResumoServicos& a) {
    // The position in this list is what the panel tests compare: 0 to 2 drivers' research, 3
    // vehicle, 4 trailer, 5 owner, 6 to 8 drivers' consultation, 9 vehicle, 10 trailer. An empty
    // edit still adds an empty entry, so the list keeps its length and a term in the wrong edit
    // shows up.
    QStringList r;
    for (const QLineEdit* e :
         {a.edtPesqMotFrota, a.edtPesqMotAgregado, a.edtPesqMotTerceiro, a.edtPesqVeiculo,
          a.edtPesqCarreta, a.edtPesqProprietario, a.edtConsMotFrota, a.edtConsMotAgregado,
          a.edtConsMotTerceiro, a.edtConsVeiculo, a.edtConsCarreta})
        r << e->text();
    return r;
}

}  // namespace

// Qt Test runs the private slots one by one and calls a slot once per row of its "_data" partner.
// Each test builds its own Fixture, so no test depends on what another left in the database and
// they can run alone or in any order. The usual path is to insert rows or set the clock, open the
// window with abre(customer, contract), script the answers to the message boxes, act on a tab, and
// then compare the widgets, the recorded boxes and the tables. The first tests skip the window and
// call the invoicing procedure itself.
class TestFaturas : public QObject {
    Q_OBJECT
private slots:
    // One processing of January, line by line: (item, package service or 0) -> used, charged,
    // unit, total.
    void processingRules_data() {
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("servicoPacote");
        QTest::addColumn<int>("usada");
        QTest::addColumn<int>("cobrada");
        QTest::addColumn<QString>("total");
        // 3 times 33.3333 is 99.9999, which must be rounded to 100,00 on the line's total and not
        // cut to 99,99.
        QTest::newRow("3 x 33,3333") << 701 << 0 << 3 << 3 << "100,00";
        // The item begins on 15 January and both ends count, so 31 - 15 + 1 = 17 days are billed:
        // 100.00 * 17 / 31 = 54.8387, rounded to 54,84.
        QTest::newRow("pro-rata 17 of 31 days") << 702 << 0 << 1 << 1 << "54,84";
        // Seven monitored vehicles less the franchise of 5 leave 2 to charge at 10.00. The vehicle
        // that left on 31 December would make it 3 and 30,00 if it were counted.
        QTest::newRow("franchise below use") << 703 << 0 << 7 << 2 << "20,00";
        // Three tracked vehicles stay below the franchise of 5. The charged quantity stops at 0
        // instead of going to -2, while the used quantity still records the 3.
        QTest::newRow("franchise above use") << 704 << 0 << 3 << 0 << "0,00";
        // Ten vehicles fall in the band that ends at 10, upper limit included, and the band's
        // price replaces the item's own 9.99: 10 * 2.00 = 20,00.
        QTest::newRow("band 0 to 10 at its edge") << 705 << 0 << 10 << 10 << "20,00";
        // With 11 vehicles the second band prices the whole quantity and not just the part above
        // 10: 11 * 1.50 = 16,50. Pricing band by band would give 21,50.
        QTest::newRow("band above the edge") << 711 << 0 << 11 << 11 << "16,50";
        // The base is the billed totals of services 100 and 200 on the same contract, 100.00 +
        // 54.84 = 154.84, and 10% of it is 15,48. This needs items 701 and 702 to be calculated
        // first. Taking the repeated base row twice would give 25,48.
        QTest::newRow("10% of two base services") << 706 << 0 << 1 << 1 << "15,48";
        // NC 1 and NC 2 count, the second one at 23:00 on the month's last day, so the period has
        // to reach to the end of 31 January: 2 * 25.00 = 50,00.
        QTest::newRow("two NCs of the type") << 707 << 0 << 2 << 2 << "50,00";
        QTest::newRow("package") << 731 << 0 << 1 << 1 << "80,00";
        // A service inside the package is billed on a line of its own for what exceeds its
        // franchise: 8 used less 5 gives 3, times 3.00 is 9,00.
        QTest::newRow("package service with instruction") << 731 << 601 << 8 << 3 << "9,00";
        // The 4 used are recorded but none is charged, since the package price already covers this
        // service.
        QTest::newRow("package service contained") << 731 << 602 << 4 << 0 << "0,00";
    }
    void processingRules() {
        QFETCH(int, item);
        QFETCH(int, servicoPacote);
        QFETCH(int, usada);
        QFETCH(int, cobrada);
        QFETCH(QString, total);
        Fixture f;
        dadosProcessamento(f);
        processa(f, 101, 2025, 1);
        // The pair (item, service) names one invoice line. Service 0 stands for the item's own
        // line, which has no package row behind it.
        const db::Params p{{QStringLiteral("i"), item}, {QStringLiteral("s"), servicoPacote}};
        // The left join keeps lines without a package row, and ISNULL turns their missing service
        // into the 0 used in the data rows. Leaving out the lines with an NC matters for item 707,
        // which has two detail lines besides its billed one.
        const QString linha = QStringLiteral(
            "FROM fatfaturaclidet D LEFT JOIN FATITEMCONTRATOPACOTE P ON "
            "P.CDITEMCONTRATOPACOTE = D.CDITEMCONTRATOPACOTE WHERE D.CDITEMCONTRATO = :i AND "
            "D.cdNConf IS NULL AND ISNULL(P.CDPRODUTOFATURAMENTO, 0) = :s");
        // The count comes first because the queries below each read a single value; with two
        // matching lines they could pass or fail depending on which one was read.
        QCOMPARE(f.inteiro(QStringLiteral("SELECT COUNT(*) ") + linha, p), 1);
        QCOMPARE(f.inteiro(QStringLiteral("SELECT VLQTDEREAL ") + linha, p), usada);
        QCOMPARE(f.inteiro(QStringLiteral("SELECT VLQTDEFATREAL ") + linha, p), cobrada);
        QCOMPARE(f.dinheiro(QStringLiteral("SELECT VLTOTALITEM ") + linha, p), total);
        // a line with a value marks its row invoiced
        const int faturado =
            servicoPacote ? f.inteiro(QStringLiteral("SELECT ISNULL(FLFATURADO, 0) FROM "
                                                     "FATITEMCONTRATOPACOTE WHERE CDITEMCONTRATO "
                                                     "= :i AND CDPRODUTOFATURAMENTO = :s"),
                                      p)
                          : f.inteiro(QStringLiteral("SELECT ISNULL(FLFATURADO, 0) FROM "
                                                     "FATITEMCONTRATO WHERE CDITEMCONTRATO = :i"),
                                      {{QStringLiteral("i"), item}});
        // Processing also leaves a mark on the contract's own rows, and a line that comes to 0,00
        // must not set it. So 704 and the package service 602 stay unmarked, while 601 is marked
        // on its package row.
        QCOMPARE(faturado, total == QStringLiteral("0,00") ? 0 : 1);
    }

    // Running the same month twice in a row must end in the same state as running it once: one
    // invoice, and its lines neither doubled nor lost.
    void processingWritesOneInvoiceWithNcDetails() {
        Fixture f;
        dadosProcessamento(f);
        processa(f, 101, 2025, 1);
        processa(f, 101, 2025, 1);
        QCOMPARE(f.inteiro(QStringLiteral("SELECT COUNT(*) FROM FATFATURACLI WHERE CDCLI = 101")),
                 1);
        QCOMPARE(f.valor(QStringLiteral("SELECT DTREFFIM FROM FATFATURACLI WHERE CDCLI = 101"))
                     .toDateTime(),
                 fimMes(2025, 1));
        // the NC list's rows: product 5 and the NC, once each
        QCOMPARE(f.base.connection()
                     .execute(QStringLiteral("SELECT cdNConf FROM fatfaturaclidet WHERE cdProduto "
                                             "= 5 AND CDITEMCONTRATO = 707 ORDER BY cdNConf"))
                     .resultSets.value(0)
                     .rows,
                 (QList<QVariantList>{{1}, {2}}));
        // the contract suspended before January bills nothing
        QCOMPARE(f.inteiro(QStringLiteral("SELECT COUNT(*) FROM fatfaturaclidet WHERE "
                                          "CDCONTRATO = 72")),
                 0);
        QCOMPARE(f.inteiro(QStringLiteral("SELECT COUNT(*) FROM FATCONTRATOVEICULO WHERE "
                                          "CDCONTRATO = 70 AND FLFATURADO = 1")),
                 17);  // monitored 7 and ZUP 10; tracked below the franchise, December's none
    }

    // Two workstations processing the same month at once get one invoice with one set of lines.
    void processingTwiceAtOnce() {
        Fixture f;
        dadosProcessamento(f);
        // The second call goes through a workstation of its own and as operator 8, so the two runs
        // meet in the database and not in the test's own connection.
        test::SecondWorkstation outra(f.base);
        std::thread paralelo([&outra] {
            outra.exec(
                QStringLiteral("EXEC FATspProcessaFaturamento NULL, "
                               "'2025-01-01 00:00:00.000', '2025-01-31 23:59:59.000', 8, "
                               "'101', '1,2'"));
        });
        processa(f, 101, 2025, 1);
        // Joined before the first comparison for two reasons: the counts are only final when both
        // runs have ended, and a failing QCOMPARE returns from the function at once, which would
        // destroy a thread that is still joinable and end the program.
        paralelo.join();
        QCOMPARE(f.inteiro(QStringLiteral("SELECT COUNT(*) FROM FATFATURACLI WHERE CDCLI = 101")),
                 1);
        // One item is enough to show a doubled set of lines: if both runs had written theirs, item
        // 701 would appear twice.
        QCOMPARE(f.inteiro(QStringLiteral("SELECT COUNT(*) FROM fatfaturaclidet WHERE "
                                          "CDITEMCONTRATO = 701")),
                 1);
    }

    // In January the tab starts on December of the previous year, and processing uses it.
    void januaryProcessesDecember() {
        Fixture f;
        // The clock is set before the window opens, because the tab takes its starting month from
        // it: 15 January 2025 has to give December 2024, with the year going back too.
        f.relogio.setNow(QDateTime(QDate(2025, 1, 15), QTime(9, 0)));
        // Moves the start of the fixture's items back to November, so that they are in force for
        // the whole of December and are billed without a partial month.
        f.base.exec(
            QStringLiteral("UPDATE FATITEMCONTRATO SET DTVIGENCIA = "
                           "'2024-11-01 00:00:00.000'"));
        auto w = f.abre(101, 40);
        mostraAba(*w, w->tsFaturas);
        contracts::AbaFaturas& a = *w->abaFaturas;
        QCOMPARE(a.referencia->mes(), 12);
        QCOMPARE(a.referencia->ano(), 2024);
        f.caixas.answer(MsgButton::Yes, kPerguntaProcessar);
        a.btProcessar->click();
        QVERIFY2(f.caixas.unexpected().isEmpty(), qPrintable(f.caixas.texts().join('|')));
        QCOMPARE(f.caixas.shown().first().caption, QStringLiteral("Processar"));
        // "No" is the default button, so pressing Enter by reflex does not start a processing.
        QCOMPARE(f.caixas.shown().first().defaultButton, MsgButton::No);
        // The stored invoice carries the month shown on the tab, which proves that the processing
        // took it from there and not from the clock's January.
        QCOMPARE(f.valor(QStringLiteral("SELECT DTREFINI FROM FATFATURACLI")).toDateTime(),
                 inicioMes(2024, 12));
        // The unit price keeps its third decimal, 1,001, while the line's total is rounded to
        // 1,00. The footer adds the rounded totals: 150,00 + 1,00 = 151,00. The list is filled
        // without another click, so processing also reloads it.
        QCOMPARE(arvore(a), (QStringList{QStringLiteral("Contrato: 40"),
                                         QStringLiteral("001 MONITORAMENTO 150,00 150,00"),
                                         QStringLiteral("002 RASTREAMENTO 1,001 1,00"),
                                         QStringLiteral("Total do contrato: R$ 151,00")}));
        QCOMPARE(a.lblTotalGeral->text(), QStringLiteral("R$ 151,00"));
        QVERIFY(a.btProcessar->isEnabled());
    }

    // Groups by contract in ascending order, lines by sequence, footers summed exactly,
    // FLZERADOS following the box, every group expanded after each load.
    void listGroupsTotalsAndZeroLines() {
        Fixture f;
        f.base.exec(QStringLiteral(
            "SET IDENTITY_INSERT FATFATURACLI ON;"
            "INSERT INTO FATFATURACLI (CDFATURACLI, CDCLI, DTREFINI, DTREFFIM) VALUES (9, 101, "
            "'2025-02-01 00:00:00.000', '2025-02-28 23:59:59.000');"
            "SET IDENTITY_INSERT FATFATURACLI OFF;"
            "INSERT INTO fatfaturaclidet (cdFaturaCli, cdProduto, CDCONTRATO, CDITEMCONTRATO, "
            "VLSEQNF, VLQTDEREAL, VLUNIT, VLTOTALITEM, FLMANUAL) VALUES "
            "(9, 200, 44, 442, 1, 1, CAST('0.01' AS MONEY), CAST('0.01' AS MONEY), 0), "
            "(9, 200, 40, 402, 2, 1, CAST('1234000' AS MONEY), CAST('1234000' AS MONEY), 0), "
            "(9, 100, 40, 401, 1, 1, CAST('567.89' AS MONEY), CAST('567.89' AS MONEY), 0), "
            "(9, 100, 40, 403, 3, 0, CAST('0' AS MONEY), CAST('0' AS MONEY), 0)"));
        auto w = f.abre(101, 40);
        mostraAba(*w, w->tsFaturas);
        contracts::AbaFaturas& a = *w->abaFaturas;
        QCOMPARE(a.zerados, 0);
        // Contract 40 adds up to 1,234,000.00 + 567.89 = 1,234,567.89, and the cent of contract 44
        // brings the grand total to 1,234,567.90. A sum in single precision would lose that cent.
        const QStringList semZerados{QStringLiteral("Contrato: 40"),
                                     QStringLiteral("001 MONITORAMENTO 567,89 567,89"),
                                     QStringLiteral("002 RASTREAMENTO 1.234.000,00 1.234.000,00"),
                                     QStringLiteral("Total do contrato: R$ 1.234.567,89"),
                                     QStringLiteral("Contrato: 44"),
                                     QStringLiteral("001 RASTREAMENTO 0,01 0,01"),
                                     QStringLiteral("Total do contrato: R$ 0,01")};
        QCOMPARE(arvore(a), semZerados);
        QCOMPARE(a.lblTotalGeral->text(), QStringLiteral("R$ 1.234.567,90"));
        // Ticking the box is enough to read the list again; no reload click is needed here.
        a.ckListarZerados->setChecked(true);
        QCOMPARE(a.zerados, 1);
        QStringList comZerados = semZerados;
        comZerados.insert(3, QStringLiteral("003 MONITORAMENTO 0,00 0,00"));
        QCOMPARE(arvore(a), comZerados);
        // the reload button reads again with the same parameters
        f.base.exec(QStringLiteral("DELETE FROM fatfaturaclidet WHERE CDCONTRATO = 44"));
        // The rows were deleted behind the tab's back, so they only vanish on a reload. The zero
        // lines are still listed: heading, three lines and footer of contract 40 make 5.
        a.btnRecarregarFaturas->click();
        QCOMPARE(arvore(a).size(), 5);
    }

    // Checks the button around the procedure call and not the billing itself. A scripted procedure
    // stands in for the real one, notes whether the button is enabled while the call runs and what
    // arguments arrive, and can be told to fail.
    void processButton() {
        Fixture f;
        auto w = f.abre(101, 40);
        mostraAba(*w, w->tsFaturas);
        contracts::AbaFaturas& a = *w->abaFaturas;
        QList<bool> habilitado;
        QStringList argumentos;  // each call's arguments, in order, "~" for NULL
        bool falha = false;
        // The script holds references to the button, the two lists and the failure switch, so
        // these are declared before it and outlive it. The order of the parameter names is also
        // the order of the recorded arguments.
        test::ScriptedProcedure probe(
            QStringLiteral("FATspProcessaFaturamento"),
            {QStringLiteral("cdprocessamento"), QStringLiteral("dtInicial"),
             QStringLiteral("dtFinal"), QStringLiteral("cdop"), QStringLiteral("strUnidades"),
             QStringLiteral("cdtipofaturamento")},
            [&](db::ProcedureContext&, QList<db::ProcParam>& p) {
                // Read from inside the call, the only moment at which the disabled state can be
                // seen, since the button is enabled again when click() returns.
                habilitado << a.btProcessar->isEnabled();
                QStringList chamada;
                for (const db::ProcParam& arg : p)
                    chamada << (arg.value.isNull() ? QStringLiteral("~")
                                : arg.value.typeId() == QMetaType::QDateTime
                                    ? arg.value.toDateTime().toString(
                                          QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                                    : arg.value.toString());
                argumentos << chamada.join(QLatin1Char('|'));
                // Fails in the way an engine error reaches the application, so the third click
                // exercises the error path without a real timeout.
                if (falha)
                    throw db::EngineError(QStringLiteral("Tempo esgotado"), 50000);
                return db::ProcResult{};
            });
        f.caixas.answer(MsgButton::No, kPerguntaProcessar);
        a.btProcessar->click();
        // Answering "No" must leave the procedure uncalled, and an empty list shows it because
        // every call adds one entry.
        QVERIFY(habilitado.isEmpty());

        f.caixas.answer(MsgButton::Yes, kPerguntaProcessar);
        a.btProcessar->click();
        // A single entry means exactly one call, and its value false means the button could not be
        // pressed again during it.
        QCOMPARE(habilitado, QList<bool>{false});
        QVERIFY(a.btProcessar->isEnabled());
        // the invoice month (February, before the clock's March), the operator, the customer as
        // text and both billing kinds
        QCOMPARE(
            argumentos,
            QStringList{QStringLiteral("~|2025-02-01 00:00:00|2025-02-28 23:59:59|7|101|1,2")});

        // The script sees this change because it captured the variable by reference. The question
        // is answered by its text, and the error box that follows gets its default answer.
        falha = true;
        f.caixas.answer(MsgButton::Yes, kPerguntaProcessar);
        f.caixas.answerAllWithDefault(true);
        a.btProcessar->click();
        QCOMPARE(habilitado, (QList<bool>{false, false}));
        QVERIFY(f.caixas.texts().last().contains(QStringLiteral("Tempo esgotado")));
        // The button has to come back after a failure as well; otherwise the user could not try
        // again without reopening the window.
        QVERIFY(a.btProcessar->isEnabled());
    }

    // Customer and contract are the same as in processButton, where the click works. Only the
    // fixture's argument differs, so the disabled state comes from the rights and not from a
    // missing selection.
    void processWithoutRightStaysDisabled() {
        Fixture f({QStringLiteral("090008015")});
        auto w = f.abre(101, 40);
        QVERIFY(!w->abaFaturas->btProcessar->isEnabled());
        QVERIFY(!w->abaFaturas->Incluiritemnafatura1->isEnabled());
    }

    // Without a customer's contract on show "Processar" refuses before its question.
    void processWithoutCustomer() {
        Fixture f;
        auto w = f.abre(0);
        f.caixas.answerAllWithDefault(true);
        w->abaFaturas->btProcessar->click();
        // Comparing the complete list of boxes also proves that the processing question was not
        // asked, and the count at the end that no invoice was written.
        QCOMPARE(f.caixas.texts(),
                 QStringList{QStringLiteral("Nenhum cliente foi selecionada...")});
        QCOMPARE(f.caixas.shown().first().caption, QStringLiteral("Atenção"));
        QCOMPARE(f.inteiro(QStringLiteral("SELECT COUNT(*) FROM FATFATURACLI")), 0);
    }

    void currentInvoiceButton_data() {
        QTest::addColumn<QDate>("hoje");
        QTest::addColumn<int>("mes");
        QTest::addColumn<int>("ano");
        QTest::newRow("march") << QDate(2025, 3, 10) << 2 << 2025;
        QTest::newRow("january") << QDate(2025, 1, 2) << 12 << 2024;
    }
    void currentInvoiceButton() {
        QFETCH(QDate, hoje);
        QFETCH(int, mes);
        QFETCH(int, ano);
        Fixture f;
        auto w = f.abre(101, 40);
        contracts::AbaFaturas& a = *w->abaFaturas;
        // The reference is first moved to a distant month, so the button has something to change
        // and the test cannot pass on the starting value.
        a.referencia->defineMes(6, 2023);
        // Setting the clock after the window is open makes sure the button works out the month at
        // the click and does not reuse one remembered from opening.
        f.relogio.setNow(QDateTime(hoje, QTime(8, 0)));
        a.btnMostrarFaturaAtual->click();
        QCOMPARE(a.referencia->mes(), mes);
        QCOMPARE(a.referencia->ano(), ano);
        // The period used for reading must follow the month shown; otherwise the tab would display
        // one month and list another.
        QCOMPARE(a.periodo.inicio, inicioMes(ano, mes));
    }

    // "Incluir item na fatura" on the items tab's month (March 2025): each answer.
    void includeItem_data() {
        QTest::addColumn<int>("item");
        QTest::addColumn<bool>("fatura");
        QTest::addColumn<int>("vezes");
        QTest::addColumn<QString>("texto");
        // The month's invoice exists in this row, so the refusal can only come from the item's
        // unit and not from a missing invoice.
        QTest::newRow("not the fixed unit")
            << 402 << true << 1 << "Item não possui unidade \"fixo\"!";
        QTest::newRow("no invoice of the month")
            << 401 << false << 1 << "Não existe fatura gerada para o período!";
        QTest::newRow("included") << 401 << true << 1 << "Incluído com sucesso!";
        // The first round succeeds and the second is refused, so the expected message is the one
        // of the last round.
        QTest::newRow("included twice")
            << 401 << true << 2 << "Não foi possível inserir o registro!";
    }
    void includeItem() {
        QFETCH(int, item);
        QFETCH(bool, fatura);
        QFETCH(int, vezes);
        QFETCH(QString, texto);
        Fixture f;
        // Inserts only the invoice's heading, without lines, so the line count at the end measures
        // the inclusion alone.
        if (fatura)
            f.base.exec(
                QStringLiteral("INSERT INTO FATFATURACLI (CDCLI, DTREFINI, DTREFFIM) VALUES (101, "
                               "'2025-03-01 00:00:00.000', '2025-03-31 23:59:59.000')"));
        auto w = f.abre(101, 40);
        // The action works on the current row of the services grid, so the item has to be located
        // before the action is triggered.
        QVERIFY(w->abaServicos->qryServicosContratados->locate({QStringLiteral("CDITEMCONTRATO")},
                                                               {item}));
        QVERIFY(w->abaFaturas->Incluiritemnafatura1->isEnabled());
        for (int i = 0; i < vezes; ++i) {
            // Forgets the boxes of the previous round, so the comparisons after the loop see the
            // last attempt only.
            f.caixas.clear();
            // This answer is tied to the whole box and not just to its text: caption, the two
            // buttons and "No" as default.
            f.caixas.answer(MsgButton::Yes, {.text = kPerguntaIncluir,
                                             .icon = {},
                                             .caption = QStringLiteral("Incluir"),
                                             .buttons = MsgButton::Yes | MsgButton::No,
                                             .defaultButton = MsgButton::No});
            f.caixas.answerAllWithDefault(true);
            w->abaFaturas->Incluiritemnafatura1->trigger();
        }
        QCOMPARE(f.caixas.texts(), (QStringList{kPerguntaIncluir, texto}));
        QCOMPARE(f.caixas.shown().first().caption, QStringLiteral("Incluir"));
        const int linhas = f.inteiro(QStringLiteral("SELECT COUNT(*) FROM fatfaturaclidet"));
        // One line is expected both after a success and after the refused second try, where it is
        // the line from the first round. The other two refusals must leave the table empty.
        QCOMPARE(linhas, texto.startsWith(QStringLiteral("Incluído")) ||
                                 texto.startsWith(QStringLiteral("Não foi"))
                             ? 1
                             : 0);
    }

    // Each answer of the procedure and its message: 0 or less included, 1 to 3 their refusals,
    // any other value nothing after the question.
    void includeItemAnswers_data() {
        QTest::addColumn<int>("erro");
        QTest::addColumn<QString>("texto");  // empty: no message
        QTest::newRow("-1") << -1 << "Incluído com sucesso!";
        QTest::newRow("0") << 0 << "Incluído com sucesso!";
        QTest::newRow("1") << 1 << "Item não possui unidade \"fixo\"!";
        QTest::newRow("2") << 2 << "Não existe fatura gerada para o período!";
        QTest::newRow("3") << 3 << "Não foi possível inserir o registro!";
        QTest::newRow("4") << 4 << "";
    }
    void includeItemAnswers() {
        QFETCH(int, erro);
        QFETCH(QString, texto);
        Fixture f;
        // Replaces the procedure by one that returns a single row with the column ERRO, so the
        // screen's reaction can be tested for values without having to bring about their causes,
        // and no invoice is needed.
        test::ScriptedProcedure procedimento(
            QStringLiteral("FATspIncluirItemFatura"),
            {QStringLiteral("CDITEMCONTRATO"), QStringLiteral("MES"), QStringLiteral("ANO")},
            [&](db::ProcedureContext&, QList<db::ProcParam>&) {
                db::ResultSet rs;
                rs.columns.append(
                    db::Column{QStringLiteral("ERRO"), QStringLiteral("int"), QMetaType::Int});
                rs.rows.append(QVariantList{erro});
                db::ProcResult r;
                r.resultSets.append(rs);
                return r;
            });
        auto w = f.abre(101, 40);
        QVERIFY(w->abaServicos->qryServicosContratados->locate({QStringLiteral("CDITEMCONTRATO")},
                                                               {401}));
        f.caixas.answer(MsgButton::Yes, kPerguntaIncluir);
        f.caixas.answerAllWithDefault(true);
        w->abaFaturas->Incluiritemnafatura1->trigger();
        // For a value without a message the list must hold the question alone, so an empty box
        // would fail here too.
        QCOMPARE(f.caixas.texts(), texto.isEmpty() ? QStringList{kPerguntaIncluir}
                                                   : (QStringList{kPerguntaIncluir, texto}));
    }

    // A line added by hand stays when the month is processed again, and its item is not billed
    // twice.
    void handAddedLineSurvivesProcessing() {
        Fixture f;
        // This first run is only there to create the March invoice; the inclusion further down
        // needs one.
        processa(f, 101, 2025, 3);
        const QString doItem =
            QStringLiteral("SELECT COUNT(*) FROM fatfaturaclidet WHERE CDITEMCONTRATO = 401");
        // Takes away the lines but keeps the invoice, so the next line for item 401 can only be
        // the one added by hand.
        f.base.exec(QStringLiteral("DELETE FROM fatfaturaclidet"));
        const db::ExecResult r =
            f.base.connection().execute(QStringLiteral("EXEC FATspIncluirItemFatura 401, 3, 2025"));
        QCOMPARE(r.resultSets.value(0).rows.value(0).value(0).toInt(), 0);
        processa(f, 101, 2025, 3);
        QCOMPARE(f.inteiro(doItem), 1);
        // The mark tells the two origins apart: a line deleted and generated again would also
        // count as 1, but would not carry FLMANUAL.
        QCOMPARE(f.inteiro(QStringLiteral(
                     "SELECT FLMANUAL FROM fatfaturaclidet WHERE CDITEMCONTRATO = 401")),
                 1);
        QCOMPARE(f.dinheiro(QStringLiteral(
                     "SELECT VLTOTALITEM FROM fatfaturaclidet WHERE CDITEMCONTRATO = 401")),
                 QStringLiteral("150,00"));
        // Item 402 lost its line in the deletion above. Having it back shows that the second run
        // did its work and did not just leave the invoice alone.
        QCOMPARE(f.inteiro(QStringLiteral(
                     "SELECT COUNT(*) FROM fatfaturaclidet WHERE CDITEMCONTRATO = 402")),
                 1);
    }

    // The carrier 60 sees the items of its membership contract 50 (the shipper's) in orange,
    // with the shipper as origin and the hint; its own contract's item stays black on white.
    // An item is summed up in the month its validity overlaps, to the second at both ends.
    void summaryPeriodBounds_data() {
        // The summary opens on March 2025, so the limits are 2025-03-01 00:00:00 and 2025-03-31
        // 23:59:59. The rows stand on each limit and one second outside it: an end on the first
        // instant still counts, an end on 28 February at 23:59:59 does not. An empty QVariant is
        // bound as NULL, meaning an item without an end.
        QTest::addColumn<QDateTime>("inicio");
        QTest::addColumn<QVariant>("termino");
        QTest::addColumn<bool>("listado");
        const QDateTime antes = inicioMes(2024, 1);
        QTest::newRow("ends on the month's first day")
            << antes << QVariant(inicioMes(2025, 3)) << true;
        QTest::newRow("ended the second before") << antes << QVariant(fimMes(2025, 2)) << false;
        QTest::newRow("starts on the month's last second") << fimMes(2025, 3) << QVariant() << true;
        QTest::newRow("starts the second after") << inicioMes(2025, 4) << QVariant() << false;
        QTest::newRow("no end") << antes << QVariant() << true;
    }
    void summaryPeriodBounds() {
        QFETCH(QDateTime, inicio);
        QFETCH(QVariant, termino);
        QFETCH(bool, listado);
        Fixture f;
        f.base.exec(
            QStringLiteral("INSERT INTO FATCONTRATO (CDCONTRATO, CDCLI, FLSITUACAO, "
                           "CDTPCONTRATO) VALUES (51, 60, 1, 1)"));
        f.base.exec(QStringLiteral("INSERT INTO FATITEMCONTRATO (CDITEMCONTRATO, CDCONTRATO, "
                                   "CDPRODUTOFATURAMENTO, CDUNIDADEFATURAMENTO, "
                                   "VLPRODUTOFATURAMENTO, DTVIGENCIA, DTTERMINO, VLSEQNF) VALUES "
                                   "(520, 51, 200, 1, CAST('9.00' AS MONEY), :i, :t, 1)"),
                    {{QStringLiteral("i"), inicio}, {QStringLiteral("t"), termino}});
        // The window opens on contract 50 while the new item belongs to contract 51. Finding it
        // means that the summary covers the customer's other contracts and not only the one on
        // show.
        auto w = f.abre(60, 50);
        mostraAba(*w, w->tsResumo);
        // locate() reports whether a row was found, which is compared directly with the
        // expectation, so the rows that must be absent are tested as strictly as those that must
        // be there.
        QCOMPARE(w->abaResumo->qryResumo->locate({QStringLiteral("CDITEMCONTRATO")}, {520}),
                 listado);
    }

    void summaryOfAMembershipCustomer() {
        Fixture f;
        // Item 512 starts on the first day of the summary month and has to appear; 513 starts on
        // the first day of the next and must not. The package rows of 512 are identical on
        // purpose, to show that they are merged into one.
        f.base.exec(QStringLiteral(
            "INSERT INTO FATCONTRATO (CDCONTRATO, CDCLI, FLSITUACAO, CDTPCONTRATO) VALUES (51, 60, "
            "1, 1);"
            "INSERT INTO FATITEMCONTRATO (CDITEMCONTRATO, CDCONTRATO, CDPRODUTOFATURAMENTO, "
            "CDUNIDADEFATURAMENTO, VLPRODUTOFATURAMENTO, DTVIGENCIA, DTTERMINO, VLSEQNF) VALUES "
            "(512, 51, 200, 1, CAST('9.00' AS MONEY), '2025-03-01 00:00:00.000', NULL, 2), "
            "(513, 51, 200, 1, CAST('9.00' AS MONEY), '2025-04-01 00:00:00.000', NULL, 3);"
            "INSERT INTO FATITEMCONTRATOPACOTE (CDITEMCONTRATO, CDPRODUTOFATURAMENTO, "
            "CDUNIDADEFATURAMENTO, VLPRODUTOFATURAMENTO, DTVIGENCIA) VALUES (512, 100, 1, "
            "CAST('1.00' AS MONEY), '2025-03-01 00:00:00.000'), (512, 100, 1, "
            "CAST('1.00' AS MONEY), '2025-03-01 00:00:00.000')"));
        auto w = f.abre(60, 50);
        mostraAba(*w, w->tsResumo);
        contracts::AbaResumoServicos& a = *w->abaResumo;
        data::DataSet* q = a.qryResumo;
        QVERIFY2(f.caixas.texts().isEmpty(), qPrintable(f.caixas.texts().join('|')));
        // 501 (the shipper's), 512 and its package service (its two identical rows merged); 513
        // begins in April
        QCOMPARE(q->recordCount(), 3);
        // valueAt() takes a field's position, so the positions are looked up once by name and do
        // not depend on the column order of the query.
        const int campoItem = q->fieldByName(QStringLiteral("CDITEMCONTRATO")).index();
        const int campoProduto = q->fieldByName(QStringLiteral("CDPRODUTOFATURAMENTO")).index();
        const int campoOrigem = q->fieldByName(QStringLiteral("DSNOMECLI")).index();
        for (int r = 0; r < q->rowCount(); ++r) {
            const bool doEmbarcador = q->valueAt(r, campoItem).toInt() == 501;
            const QColor fundo =
                a.corResumo->appearance(a.tvResumo->model()->index(r, 0), false).background;
            // The comparison works in both directions: the shipper's row must be orange and the
            // others must not be.
            QCOMPARE(fundo == QColor(255, 159, 64), doEmbarcador);
            QCOMPARE(q->valueAt(r, campoOrigem).toString(),
                     doEmbarcador ? QStringLiteral("ALIMENTOS BOA MESA S.A.")
                                  : QStringLiteral("TRANSVIA CARGAS LTDA"));
        }
        // ordered by service name: MONITORAMENTO (501, 512's package service), RASTREAMENTO
        QCOMPARE(q->valueAt(2, campoProduto).toInt(), 200);
        // The hint belongs to the current row, so locating a record is what changes it. It names
        // 401, the shipper's item that 501 is linked to, and not 501 itself.
        QVERIFY(q->locate({QStringLiteral("CDITEMCONTRATO")}, {501}));
        QCOMPARE(
            a.tvResumo->toolTip(),
            QStringLiteral("Item KDV do Embarcador: 401\rEmbarcador: ALIMENTOS BOA MESA S.A."));
        // Moving on to an item of the carrier's own contract has to clear the hint; otherwise the
        // shipper's text would stay on a row it does not describe.
        QVERIFY(q->locate({QStringLiteral("CDITEMCONTRATO")}, {512}));
        QCOMPARE(a.tvResumo->toolTip(), QString());
    }

    // The hint names the shipper's item from item 1 on.
    void summaryHintFromTheFirstItem() {
        Fixture f;
        // Links item 501 to the lowest item number in use. A test for "greater than 1" instead of
        // "greater than 0" would lose the hint here and still work for 401.
        f.base.exec(QStringLiteral(
            "UPDATE FATITEMCONTRATO SET CDITEMCONTRATOADESAO = 1 WHERE CDITEMCONTRATO = 501"));
        auto w = f.abre(60, 50);
        mostraAba(*w, w->tsResumo);
        contracts::AbaResumoServicos& a = *w->abaResumo;
        QVERIFY(a.qryResumo->locate({QStringLiteral("CDITEMCONTRATO")}, {501}));
        QCOMPARE(a.tvResumo->toolTip(),
                 QStringLiteral("Item KDV do Embarcador: 1\rEmbarcador: ALIMENTOS BOA MESA S.A."));
    }

    // Hiding the panel empties it; showing it again reads the summary month's terms anew, later
    // rows of a service overwriting earlier ones.
    void validityPanel() {
        Fixture f;
        // In March items 451 and 452 are both in force for service 11, and the later one wins with
        // 16, 17, 18. In April both have ended and 453 takes over with 9, 10, 11. Services 12 and
        // 22 have no end and fill the same edits in both months.
        f.base.exec(QStringLiteral(
            "INSERT INTO FATPRODUTOFATURAMENTO (CDPRODUTOFATURAMENTO, DSPRODUTOFATURAMENTO, "
            "FLPESQUISAPF, FLPESQUISAVEIC, FLCONSULTAVEIC) VALUES (11, 'PESQUISA MOTORISTA', 1, "
            "0, 0), (12, 'PESQUISA VEÍCULO', 0, 1, 0), (22, 'CONSULTA CARRETA', 0, 0, 1);"
            "INSERT INTO FATITEMCONTRATO (CDITEMCONTRATO, CDCONTRATO, CDPRODUTOFATURAMENTO, "
            "DTVIGENCIA, DTTERMINO, VLTEMPOEXP1, VLTEMPOEXP2, VLTEMPOEXP3) VALUES "
            "(451, 44, 11, '2025-01-01 00:00:00.000', '2025-03-31 23:59:59.000', 6, 7, 8), "
            "(452, 44, 11, '2025-03-15 00:00:00.000', '2025-03-31 23:59:59.000', 16, 17, 18), "
            "(453, 44, 11, '2025-04-01 00:00:00.000', NULL, 9, 10, 11), "
            "(454, 44, 12, '2025-01-01 00:00:00.000', NULL, 24, 25, 26), "
            "(455, 44, 22, '2025-01-01 00:00:00.000', NULL, 31, 32, 33)"));
        auto w = f.abre(101, 44);
        mostraAba(*w, w->tsResumo);
        contracts::AbaResumoServicos& a = *w->abaResumo;
        // Visibility is asked relative to the tab page, which gives the panel's own state even
        // when the page or the window is not on screen; isVisible() would be false in that case.
        QVERIFY(!a.pnlValidades->isVisibleTo(w->tsResumo));
        const auto edicoes = [&a] { return prazosDoPainel(a).join(QLatin1Char(',')); };
        QVERIFY2(f.caixas.texts().isEmpty(), qPrintable(f.caixas.texts().join('|')));
        a.btnValidadeCadastros->click();
        QVERIFY(a.pnlValidades->isVisibleTo(w->tsResumo));
        // Vehicle research shows its first term, 24, and trailer consultation its second, 32. The
        // empty places between them are services that the contract does not have.
        QCOMPARE(edicoes(), QStringLiteral("16,17,18,24,,,,,,,32"));
        a.btnValidadeCadastros->click();
        QVERIFY(!a.pnlValidades->isVisibleTo(w->tsResumo));
        // Ten commas are eleven empty edits. Emptying matters because a service missing from the
        // next month would otherwise keep showing its old term.
        QCOMPARE(edicoes(), QStringLiteral(",,,,,,,,,,"));
        // The month changes while the panel is hidden, so the new terms can only come from a fresh
        // read when it is shown again.
        a.referencia->defineMes(4, 2025);
        a.btnValidadeCadastros->click();
        QCOMPARE(edicoes(), QStringLiteral("9,10,11,24,,,,,,,32"));
    }

    // Every service of the panel in its own edits, each edit from its own term: drivers'
    // research (11) and consultation (2) in all three, the vehicle researches 12, 13, 14 and
    // consultations 21, 22 each in one; a research service of either kind outside the list (3,
    // 15) fills nothing.
    void validityPanelEveryService() {
        Fixture f;
        // Each term is the service number times 10 plus the term's position, so a value tells
        // where it came from: "132" is service 13, second term. The limit below 100 keeps the
        // fixture's own services out of the generated items.
        f.base.exec(QStringLiteral(
            "INSERT INTO FATPRODUTOFATURAMENTO (CDPRODUTOFATURAMENTO, DSPRODUTOFATURAMENTO, "
            "FLPESQUISAPF, FLCONSULTAPF, FLPESQUISAVEIC, FLCONSULTAVEIC) VALUES "
            "(2, 'CONSULTA MOTORISTA', 0, 1, 0, 0), (3, 'PESQUISA AJUDANTE', 1, 0, 0, 0), "
            "(11, 'PESQUISA MOTORISTA', 1, 0, 0, 0), (12, 'PESQUISA VEÍCULO', 0, 0, 1, 0), "
            "(13, 'PESQUISA CARRETA', 0, 0, 1, 0), (14, 'PESQUISA PROPRIETÁRIO', 0, 0, 1, 0), "
            "(15, 'PESQUISA RASTREADOR', 0, 0, 1, 0), (21, 'CONSULTA VEÍCULO', 0, 0, 0, 1), "
            "(22, 'CONSULTA CARRETA', 0, 0, 0, 1);"
            "INSERT INTO FATITEMCONTRATO (CDITEMCONTRATO, CDCONTRATO, CDPRODUTOFATURAMENTO, "
            "DTVIGENCIA, DTTERMINO, VLTEMPOEXP1, VLTEMPOEXP2, VLTEMPOEXP3) SELECT 460 + "
            "CDPRODUTOFATURAMENTO, 44, CDPRODUTOFATURAMENTO, '2025-01-01 00:00:00.000', NULL, "
            "CDPRODUTOFATURAMENTO * 10 + 1, CDPRODUTOFATURAMENTO * 10 + 2, CDPRODUTOFATURAMENTO "
            "* 10 + 3 FROM FATPRODUTOFATURAMENTO WHERE CDPRODUTOFATURAMENTO < 100"));
        auto w = f.abre(101, 44);
        mostraAba(*w, w->tsResumo);
        contracts::AbaResumoServicos& a = *w->abaResumo;
        a.btnValidadeCadastros->click();
        // Services 12 and 21 use their first term, 13 and 22 the second and 14 the third. Values
        // from services 3 and 15, which would begin with 31 and 151, must not appear anywhere.
        QCOMPARE(prazosDoPainel(a), (QStringList{"111", "112", "113", "121", "132", "143", "21",
                                                 "22", "23", "211", "222"}));
    }
};

// Generates main() with the application object that the widgets need and runs the class above. The
// moc file is included after it because a class with Q_OBJECT declared in a .cpp needs its
// generated code in the same unit.
QTEST_MAIN(TestFaturas)
#include "tst_faturas.moc"
