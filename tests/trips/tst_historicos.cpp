// The readers of a trip's histories and the consultation's database functions, each alone on
// the embedded engine.

#include <QtTest>

#include "tests/trips/ViagensFixture.h"
#include "trips/UConsViag.h"

using namespace kdv;
using test::ViagensFixture;

namespace {

// The rows of a statement, NULL read as "~".
QStringList linhas(const ViagensFixture& f, const QString& sql) {
    // The visible mark keeps a NULL apart from an empty text, which would otherwise read the same
    // in the joined line.
    return f.linhas(sql, {}, QStringLiteral("~"));
}

}  // namespace

class TestHistoricos : public QObject {
    Q_OBJECT

private slots:
    // The current route first, then the changes newest first, numbered from the oldest.
    void routeChanges() {
        ViagensFixture f;
        // The current route, its operator and its date come from the trip itself; the older ones
        // come from the rows inserted below. Trip 6 has a row of its own that must not turn up for
        // trip 5.
        f.viagem(5, {{"cdRota", 2}, {"CdOp", 8}, {"dtAlter", "2024-05-03 10:00:00.000"}});
        f.viagem(6, {{"cdRota", 1}});
        f.db.exec(
            "INSERT INTO viaghistrota (cdViag, cdRota, dtIncl, cdOp) VALUES "
            "(5, 1, '2024-05-01 08:00:00.000', 7), (5, 2, '2024-05-02 09:00:00.000', 8), "
            "(6, 2, '2024-05-02 09:00:00.000', 7)");
        // Two history rows are numbered 1 and 2 by age, and the current route takes the next
        // number, 3, although it is listed first.
        QCOMPARE(linhas(f, "EXEC SPConsAltRota 5, NULL, NULL"),
                 QStringList({"2024-05-03T10:00:00.000|ROTA WEB|OPERADOR OITO|3",
                              "2024-05-02T09:00:00.000|ROTA WEB|OPERADOR OITO|2",
                              "2024-05-01T08:00:00.000|ROTA MAPA|OPERADOR SETE|1"}));
        // For a trip that was not set up there is no current route either, so not even that first
        // line comes back.
        QCOMPARE(linhas(f, "EXEC SPConsAltRota 7, NULL, NULL"), QStringList());
    }

    // Every other reader over its history table, for the trip asked only, newest first.
    void readers_data() {
        QTest::addColumn<QString>("historico");
        QTest::addColumn<QString>("chamada");
        QTest::addColumn<QStringList>("esperado");
        // Two things besides the order are checked: the row of trip 6 stays out, and a missing
        // second driver comes back as NULL without losing the row.
        QTest::newRow("drivers")
            << "INSERT INTO viaghistmot (cdViag, cdMot1, cdMot2, dtIncl, cdOp) VALUES (5, 1, NULL, "
               "'2024-05-01 08:00:00.000', 7), (5, 1, 2, '2024-05-02 08:00:00.000', 8), (6, 2, "
               "NULL, '2024-05-02 08:00:00.000', 7)"
            << "EXEC SPConsAltMot 5, NULL"
            << QStringList{"2024-05-02T08:00:00.000|JOAO DA SILVA|MARIA SOUZA|OPERADOR OITO|2",
                           "2024-05-01T08:00:00.000|JOAO DA SILVA|~|OPERADOR SETE|1"};
        QTest::newRow("tractor")
            << "INSERT INTO viaghistveic (cdViag, nrPlaca, dtIncl, cdOp) VALUES (5, 'AAA1111', "
               "'2024-05-01 08:00:00.000', 7), (5, 'BBB2222', '2024-05-02 08:00:00.000', 7)"
            << "EXEC SPConsAltVeic 5, NULL, NULL"
            << QStringList{"2024-05-02T08:00:00.000|BBB2222|OPERADOR SETE|2",
                           "2024-05-01T08:00:00.000|AAA1111|OPERADOR SETE|1"};
        // This reader puts the trip first and gives no running number, and it shows the operator's
        // login, SETE, where the other readers show the name, OPERADOR SETE. The codes 50 and 101
        // come back as names.
        QTest::newRow("transporter")
            << "INSERT INTO HistTrocaTransp (cdViag, cdTransp, cdTranspNova, dtAlt, cdOp) VALUES "
               "(5, 50, 101, '2024-05-01 08:00:00.000', 7)"
            << "EXEC ZUPSpHistTrocaTransp 5"
            << QStringList{"5|SETE|2024-05-01T08:00:00.000|TRANSPORTES CINQUENTA|CLIENTE UM"};
        // Action 1 reads as Vinculação and 2 as Desvinculação. Each driver takes two columns, name
        // and document number, so the missing second driver leaves two NULLs.
        QTest::newRow("links")
            << "INSERT INTO HistVinculacaoViag (cdViag, flAcao, cdMot1, cdMot2, nrPlacaVeic, cdOp, "
               "dtAlter) VALUES (5, 1, 1, NULL, 'AAA1111', 7, '2024-05-01 08:00:00.000'), (5, 2, "
               "1, NULL, 'AAA1111', 8, '2024-05-02 08:00:00.000')"
            << "EXEC SpHistVinculacaoViag 5"
            << QStringList{
                   "Desvinculação|JOAO DA SILVA|12345678909|~|~|AAA1111|OPERADOR "
                   "OITO|2024-05-02T08:00:00.000",
                   "Vinculação|JOAO DA SILVA|12345678909|~|~|AAA1111|OPERADOR "
                   "SETE|2024-05-01T08:00:00.000"};
        // Needs two statements, the rule with its name and then the recalculation that refers to
        // it; the test runs them in this order.
        QTest::newRow("rule recalculations")
            << "INSERT INTO GerRiscoCli (cdGerRiscoCli, dsNomeRegra) VALUES (4, 'ALTO VALOR'); "
               "INSERT INTO HistRecalculoRegraViag (cdViag, cdGerRiscoCli, vlCargaOriginal, "
               "dtIncl) VALUES (5, 4, 150000.5, '2024-05-01 08:00:00.000')"
            << "EXEC RASTRSPHISTRECALCULOREGRAVIAGEM @cdViag = 5"
            << QStringList{"ALTO VALOR|150000.5|2024-05-01T08:00:00.000"};
        // The trip is passed as the text '5' and must still match the numeric column. The tracking
        // company's code comes back as its name.
        QTest::newRow("baits, trip as text")
            << "INSERT INTO ViagRastrIsca (cdViag, cdEmpRastrea, nrIsca, dsSiteIsca, "
               "dsUsuSiteIsca, dsSenhaSiteIsca) VALUES (5, 211, 'IS-1', 'http://isca', 'usr', "
               "'pwd'), (6, 211, 'IS-2', NULL, NULL, NULL)"
            << "EXEC ZupSpViagRastrIsca @cdViag = '5'"
            << QStringList{"RASTREADORA|IS-1|http://isca|usr|pwd"};
    }
    void readers() {
        QFETCH(QString, historico);
        QFETCH(QString, chamada);
        QFETCH(QStringList, esperado);
        ViagensFixture f;
        // Each statement is run by itself. The separator is a semicolon with a blank, so no text
        // value inside a row's statements may contain that pair.
        for (const QString& sql : historico.split(QStringLiteral("; ")))
            f.db.exec(sql);
        QCOMPARE(linhas(f, chamada), esperado);
    }

    // The service permission of a customer: 1 or 0 by its contracts, NULL for an unknown one.
    void servicePermission() {
        ViagensFixture f;
        // The permission is found through a chain: the customer's contract, its item, the item's
        // product and that product's group, here 4, which is the number asked for below.
        f.db.exec(
            "INSERT INTO FATPRODUTOFATURAMENTO (CDPRODUTOFATURAMENTO, CDFATGRUPOPRODUTO) "
            "VALUES (1, 4)");
        f.db.exec("INSERT INTO FATCONTRATO (CDCONTRATO, CDCLI, FLSITUACAO) VALUES (1, 101, 1)");
        // The item is valid from 1 January 2024 and has no end, so it still covers a date in May
        // 2024.
        f.db.exec(
            "INSERT INTO FATITEMCONTRATO (CDITEMCONTRATO, CDCONTRATO, CDPRODUTOFATURAMENTO, "
            "DTVIGENCIA, DTTERMINO) VALUES (1, 1, 1, '2024-01-01 00:00:00.000', NULL)");
        // In order: a contract valid on the date gives 1; customer 102 without a contract gives 0;
        // the same contract asked for in 2023, before it begins, gives 0; an unknown customer
        // gives NULL and not 0.
        QCOMPARE(linhas(f,
                        "SELECT dbo.FATfnVerificaPermissaoServico(101, 4, "
                        "'2024-05-10 00:00:00.000'), dbo.FATfnVerificaPermissaoServico(102, 4, "
                        "'2024-05-10 00:00:00.000'), dbo.FATfnVerificaPermissaoServico(101, 4, "
                        "'2023-05-10 00:00:00.000'), dbo.FATfnVerificaPermissaoServico(999, 4, "
                        "'2024-05-10 00:00:00.000')"),
                 QStringList{"1|0|0|~"});
    }

    void dateTimeFormat() {
        ViagensFixture f;
        // H gives the time and D the date; X, a letter with no form of its own, gives both. The 9
        // seconds appear in none of them, and a NULL date stays NULL.
        QCOMPARE(linhas(f,
                        "SELECT dbo.FORMATADATAHORA('2024-05-10 07:05:09.000', 'H'), "
                        "dbo.FORMATADATAHORA('2024-05-10 07:05:09.000', 'D'), "
                        "dbo.FORMATADATAHORA('2024-05-10 07:05:09.000', 'X'), "
                        "dbo.FORMATADATAHORA(NULL, 'H')"),
                 QStringList{"07:05|10/05/2024|10/05/2024 07:05|~"});
    }
};

QTEST_MAIN(TestHistoricos)
#include "tst_historicos.moc"
