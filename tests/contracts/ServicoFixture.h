/*
 * Builds the data the service editors and their procedures work on, and gives tests short ways to
 * read the outcome back. The constructor fills a fresh database in two batches, then sets the
 * operator and the rights in state shared by the whole process, which the destructor empties
 * again. After running an editor or procedure, a test reads single columns through item and
 * pacote, or row totals through conta. The clock starts at a fixed moment, and the seeded change
 * date lies earlier, so old and new stamps can be told apart.
 */
#pragma once
// Contract 10 of customer 101 (2024) with its services, units and items, for the tests of the
// item and package service editors and of their procedures.

#include <QDateTime>

#include "core/lib/Parametros.h"
#include "core/lib/UDireitosAcesso.h"
#include "platform/base/Clock.h"
#include "platform/base/Decimal.h"
#include "tests/support/FreshDatabase.h"
#include "tests/support/ScriptedDialogs.h"

namespace servico_teste {

using namespace kdv;

// Takes the day first, while QDate wants the year first: dt(1, 3, 2024, 10, 0) is 1 March 2024 at
// 10:00. Without a time it gives midnight. A day that does not exist, such as dt(31, 2, 2024),
// gives an invalid value and does not roll over into March.
inline QDateTime dt(int d, int m, int y, int h = 0, int mi = 0, int s = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, mi, s));
}

// Starts from text so that an amount such as 2.50 reaches Decimal without passing through a binary
// floating-point number.
inline base::Decimal valor(const char* texto) {
    return base::Decimal::parse(QString::fromLatin1(texto));
}

// Falls inside contract 10, which runs through 2024, and after the end of package 31's service 500
// on 31/12/2023. Tests of running and ended periods depend on it staying between those dates.
inline const QDateTime kAgora = dt(1, 3, 2024, 10, 0);
// Change date of the seeded items and package services. It is earlier than the clock's start, so a
// row stamped with the current time no longer matches it.
inline const QDateTime kAlteradoEm = dt(10, 1, 2024, 9, 30);
// The seeded items carry operator 1 as their last changer, so a change recorded under this
// operator stands out. The number must match the OP row in the SQL text.
constexpr int kOperador = 7;

// Services: 100 monitoring (units 1, 8 by bands, 9 by quantity), 1 a package, 5 with
// non-conformity, 11/2 driver research/consultation, 12/13/14 vehicle researches, 21/22 vehicle
// consultations, 300 a discount, 999 the 100% discount (units 1 and 7), 400 accepts negative
// values, 500 an excess service (instruction text). Items of contract 10: 20 (100, own), 21 (12,
// invoiced), 22 (100, invoiced), 23 (100 by bands, band 1 invoiced and band 2 not), 30 a package
// without value, 31 a package worth 500 holding service 500 (2023).
struct Fixture {
    test::FreshDatabase base;
    test::ScriptedMessages caixas;
    // Starts from a copy of kAgora, so moving the clock in one test leaves the constant, and with
    // it the next fixture, unchanged.
    base::ManualClock relogio{kAgora};

    Fixture() {
        // Master data goes in first, because the second batch refers to it. The INSERT with SELECT
        // gives unit 1 to the services already in the table, so a service added after that
        // statement would have no unit unless given its own row. Service 999 then also gets unit
        // 7, and service 100 units 8 and 9. Contracts 11 and 12 differ from contract 10 only in
        // their situation, 3 and 4 instead of 1.
        base.exec(QStringLiteral(
            "INSERT INTO CADASTROPFJ (CdPFJ, nrCGCCPF, dsNome) VALUES (101, '22333444000181', "
            "'ALIMENTOS BOA MESA S.A.'), (102, '11222333000144', 'TRANSPORTES RIO CLARO LTDA');"
            "INSERT INTO CLIENTE (cdCli, flsituacao) VALUES (101, 1), (102, 1);"
            "INSERT INTO OP (CDOP, DSNOMEOP) VALUES (7, 'ANA OPERADORA');"
            "INSERT INTO FATFONTEPAGADORA (CDFONTEPAGADORA, DSFONTEPAGADORA) VALUES "
            "(1, 'Cliente'), (2, 'Transportador'), (3, 'Seguradora');"
            "INSERT INTO FATPRODUTOFATURAMENTO (CDPRODUTOFATURAMENTO, DSPRODUTOFATURAMENTO, "
            "FLPACOTE, FLPERMITENCONF, FLPESQUISAPF, FLPESQUISAVEIC, FLCONSULTAPF, "
            "FLCONSULTAVEIC, FLACEITANEGATIVO, FLDESCONTO, INSTRUCAO) VALUES "
            "(100, 'MONITORAMENTO', 0, 0, 0, 0, 0, 0, 0, 0, NULL),"
            "(1, 'PACOTE BÁSICO', 1, 0, 0, 0, 0, 0, 0, 0, NULL),"
            "(5, 'NÃO CONFORMIDADE', 0, 1, 0, 0, 0, 0, 0, 0, NULL),"
            "(11, 'PESQUISA MOTORISTA', 0, 0, 1, 0, 0, 0, 0, 0, NULL),"
            "(2, 'CONSULTA MOTORISTA', 0, 0, 0, 0, 1, 0, 0, 0, NULL),"
            "(12, 'PESQUISA VEÍCULO', 0, 0, 0, 1, 0, 0, 0, 0, NULL),"
            "(13, 'PESQUISA CARRETA', 0, 0, 0, 1, 0, 0, 0, 0, NULL),"
            "(14, 'PESQUISA PROPRIETÁRIO', 0, 0, 0, 1, 0, 0, 0, 0, NULL),"
            "(21, 'CONSULTA VEÍCULO', 0, 0, 0, 0, 0, 1, 0, 0, NULL),"
            "(22, 'CONSULTA CARRETA', 0, 0, 0, 0, 0, 1, 0, 0, NULL),"
            "(300, 'DESCONTO COMERCIAL', 0, 0, 0, 0, 0, 0, 0, 1, NULL),"
            "(999, 'DESCONTO TOTAL', 0, 0, 0, 0, 0, 0, 0, 1, NULL),"
            "(400, 'ESTORNO', 0, 0, 0, 0, 0, 0, 1, 0, NULL),"
            "(500, 'EXCEDENTE DE POSIÇÕES', 0, 0, 0, 0, 0, 0, 0, 0, '  cobrar o excedente ');"
            "INSERT INTO FATUNIDADEFATURAMENTO (CDUNIDADEFATURAMENTO, DSUNIDADEFATURAMENTO, "
            "FLPERMITEITEMPERCENTUAL, FLPERMITEQUANTIDADE, FLPERMITEGRADEVALORES) VALUES "
            "(1, 'mensal', 0, 0, 0), (7, 'percentual', 1, 0, 0), (8, 'por faixa', 0, 0, 1), "
            "(9, 'por quantidade', 0, 1, 0);"
            "INSERT INTO FATPRODUTOFATURAMENTOUNIDADE (CDPRODUTOFATURAMENTO, "
            "CDUNIDADEFATURAMENTO) SELECT CDPRODUTOFATURAMENTO, 1 FROM FATPRODUTOFATURAMENTO;"
            "INSERT INTO FATPRODUTOFATURAMENTOUNIDADE (CDPRODUTOFATURAMENTO, "
            "CDUNIDADEFATURAMENTO) VALUES (999, 7), (100, 8), (100, 9);"
            "INSERT INTO TipoNConf (cdTpNConf, dstiponconf) VALUES (2, 'atraso'), (3, 'desvio');"
            "INSERT INTO COMBOFIXA (dsChave, cdCodigo, dsDesc) VALUES ('NCONFCLASSE', 100, "
            "'GRAVE'), ('NCONFCLASSE', 105, 'ADMINISTRATIVA'), ('NCONFCLASSE', 99, 'INTERNA');"
            "INSERT INTO FATMOTIVOREDUZIDO (CDMOTIVOREDUZIDO, DSMOTIVOREDUZIDO, FLSITUACAO) "
            "VALUES (1, 'negociação', 1);"
            "INSERT INTO Contador (nmCampo, vlContador) VALUES ('cdItemContrato', 700);"
            "INSERT INTO FATCONTRATO (CDCONTRATO, CDCLI, FLSITUACAO, DTINICONTRATO, "
            "DTFIMCONTRATO, CDEMPRESAFATURAMENTO) VALUES "
            "(10, 101, 1, '2024-01-01 00:00:00.000', '2024-12-31 23:59:59.000', 1),"
            "(11, 101, 3, '2024-01-01 00:00:00.000', '2024-12-31 23:59:59.000', 1),"
            "(12, 101, 4, '2024-01-01 00:00:00.000', '2024-12-31 23:59:59.000', 1);"));
        // Kept apart from the first batch because its rows share one bound value, the change date.
        // The bands of item 23 meet without overlapping: 100 still belongs to the first, at 2.50,
        // and 100.01 opens the second, at 2.00. The item's own value is 0, so its prices stand
        // only in the bands. Package rows get their keys by insertion order, 1 for service 500 and
        // 2 for service 100; ListasFixture relies on that.
        base.exec(
            QStringLiteral(
                "INSERT INTO FATITEMCONTRATO (CDITEMCONTRATO, CDCONTRATO, CDPRODUTOFATURAMENTO, "
                "CDUNIDADEFATURAMENTO, VLPRODUTOFATURAMENTO, CDFONTEPAGADORA, NRCGCCPFPAGADOR, "
                "DTVIGENCIA, DTTERMINO, FLFATURADO, FLITEMADICIONAL, VLSEQNF, VLTEMPOEXP1, "
                "VLTEMPOEXP2, VLTEMPOEXP3, DSOBSERVACAO, DTALTER, CDOPALTER) VALUES "
                "(20, 10, 100, 1, CAST('150.00' AS MONEY), 1, '22333444000181', "
                "'2024-01-01 00:00:00.000', '2024-12-31 23:59:59.000', 0, 0, 1, NULL, NULL, "
                "NULL, 'original', :alterado, 1),"
                "(21, 10, 12, 1, CAST('80.00' AS MONEY), 1, '22333444000181', "
                "'2024-01-01 00:00:00.000', '2024-12-31 23:59:59.000', 1, 0, 1, 6, 6, 6, NULL, "
                ":alterado, 1),"
                "(22, 10, 100, 1, CAST('90.00' AS MONEY), 1, '22333444000181', "
                "'2024-02-01 00:00:00.000', '2024-12-31 23:59:59.000', 1, 1, 2, NULL, NULL, "
                "NULL, 'faturado', :alterado, 1),"
                "(23, 10, 100, 8, CAST('0' AS MONEY), 1, '22333444000181', "
                "'2024-01-01 00:00:00.000', '2024-12-31 23:59:59.000', 0, 1, 3, NULL, NULL, "
                "NULL, NULL, :alterado, 1),"
                "(30, 10, 1, 1, CAST('0' AS MONEY), 1, '22333444000181', "
                "'2024-01-01 00:00:00.000', '2024-12-31 23:59:59.000', 0, 1, 4, NULL, NULL, "
                "NULL, NULL, :alterado, 1),"
                "(31, 10, 1, 1, CAST('500.00' AS MONEY), 1, '22333444000181', "
                "'2024-01-01 00:00:00.000', '2024-12-31 23:59:59.000', 0, 1, 5, NULL, NULL, "
                "NULL, NULL, :alterado, 1);"
                "INSERT INTO FATITEMCONTRATOGRADE (CDITEMCONTRATO, CDCONTRATO, VLDE, VLATE, "
                "VLPRODUTOFATURAMENTO, FLFATURADO, CDOPINCL) VALUES "
                "(23, 10, CAST('0' AS MONEY), CAST('100' AS MONEY), CAST('2.50' AS MONEY), 1, 7),"
                "(23, 10, CAST('100.01' AS MONEY), CAST('500' AS MONEY), CAST('2.00' AS MONEY), "
                "0, 7);"
                "INSERT INTO FATITEMCONTRATOPACOTE (CDITEMCONTRATO, CDPRODUTOFATURAMENTO, "
                "CDUNIDADEFATURAMENTO, VLPRODUTOFATURAMENTO, CDFONTEPAGADORA, NRCGCCPFPAGADOR, "
                "VLSEQNF, DTVIGENCIA, DTTERMINO, FLFATURADO, DTALTER) VALUES "
                "(31, 500, 1, CAST('3.00' AS MONEY), 1, '22333444000181', 1, "
                "'2023-01-01 00:00:00.000', '2023-12-31 23:59:59.000', 0, :alterado),"
                "(31, 100, 1, CAST('1.00' AS MONEY), 1, '22333444000181', 1, "
                "'2024-01-01 00:00:00.000', '2024-12-31 23:59:59.000', 1, :alterado)"),
            {{QStringLiteral("alterado"), kAlteradoEm}});
        // Only the operator's number goes into the parameters. The OP row here names no group, so
        // the rights cannot be derived from the database and are set directly below.
        Parametros().setValue(QStringLiteral("CODUSR"), QString::number(kOperador));
        // Assigning replaces whatever the shared list held, so the fixture starts from exactly
        // these four codes. Tests that need fewer or other rights assign again after construction.
        ListaDireitosAcesso() = {QStringLiteral("090008006"), QStringLiteral("090008007"),
                                 QStringLiteral("090008008"), QStringLiteral("090008019")};
    }
    // Parameters and rights outlive the fixture object, so they are emptied here to keep one
    // test's operator and rights out of the next.
    ~Fixture() {
        Parametros().clear();
        ListaDireitosAcesso().clear();
    }

    // Reads one column of one contract item from the database, so it shows what was saved and not
    // what an editor still holds. The column name is pasted into the SQL, as an identifier cannot
    // be a bound parameter, and must therefore be a name written in the test; the key is bound.
    // For example, item(20, "DSOBSERVACAO") gives "original" before any change.
    QVariant item(int cd, const char* coluna) const {
        return base.value(QStringLiteral("SELECT %1 FROM FATITEMCONTRATO WHERE CDITEMCONTRATO = :c")
                              .arg(QLatin1String(coluna)),
                          {{QStringLiteral("c"), cd}});
    }
    // The key is that of the package service row, not of the contract item that holds it. For
    // package item 31 the keys are 1 and 2, so pacote(1, "VLPRODUTOFATURAMENTO") reads the 3.00 of
    // service 500.
    QVariant pacote(int cd, const char* coluna) const {
        return base.value(
            QStringLiteral("SELECT %1 FROM FATITEMCONTRATOPACOTE WHERE CDITEMCONTRATOPACOTE = :c")
                .arg(QLatin1String(coluna)),
            {{QStringLiteral("c"), cd}});
    }
    // Counts the whole table, without a filter by contract or item, so it suits checks that
    // something was added or that nothing was. FATITEMCONTRATO starts at 6 rows here and at 9
    // under ListasFixture, which adds three items; comparing with a count taken beforehand works
    // in both.
    int conta(const char* tabela) const {
        return base.value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabela)))
            .toInt();
    }
};

}  // namespace servico_teste
