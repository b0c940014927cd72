// The export of contracts to the ERP's tables: one contract, every listed one, the database's
// bulk export and customer update, on the stand-in ERP database behind the linked server.

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include "contracts/ExportacaoContratos.h"
#include "core/lib/UTabelaERP.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionData.h"
#include "platform/db/OutsideDatabases.h"
#include "tests/contracts/CicloFixture.h"

using namespace kdv;
using ciclo_teste::Fixture;
using ui::MsgButton;

namespace {

const QString kServidor = QStringLiteral("SRVERP");

// Contract 40 (billing company 1, ERP branch "01", group "VAREJO", included 05/01/2024): item 401
// (service 100), 402 (service 200), 403 (service 371, the minimum billing, worth 500,00), the
// package item 4040 (service 300, following item 399) with package services 7 and 8, the
// package item 4041 (service 300, following nothing) with package service 9, and item 405 of
// service 600, never exported, with package service 10. Contract 44 bills through company 2.
struct ComERP : Fixture {
    explicit ComERP(const QStringList& direitos = {QStringLiteral("090008028"),
                                                   QStringLiteral("090008030")})
        : Fixture(direitos) {
        base.addBeside(db::DatabaseKind::Erp, QStringLiteral("Protheus.db"));
        Parametros().setValue(kChaveServidorERP, kServidor);
        base.exec(QStringLiteral(
            "INSERT INTO FATEMPRESAFATURAMENTO (CDEMPRESAFATURAMENTO, DSEMPRESAFATURAMENTO, "
            "CDEMPRESAFATURAMENTOERP) VALUES (1, 'KDV MATRIZ', '01'), (2, 'KDV FILIAL', '02'), "
            "(3, 'KDV SUL', '03');"
            "INSERT INTO FATGRUPOCLIENTE (CDFATGRUPOCLIENTE, DSDESCRICAOGRUPOCLIENTE) VALUES (1, "
            "'VAREJO');"
            "UPDATE FATCONTRATO SET CDEMPRESAFATURAMENTO = 1, DTINCL = '2024-01-05 09:30:00.000';"
            "UPDATE FATCONTRATO SET CDFATGRUPOCLIENTE = 1 WHERE CDCONTRATO = 40;"
            "UPDATE FATCONTRATO SET CDEMPRESAFATURAMENTO = 2 WHERE CDCONTRATO = 44;"
            "INSERT INTO FATPRODUTOFATURAMENTO (CDPRODUTOFATURAMENTO, DSPRODUTOFATURAMENTO, "
            "FLPACOTE, FLEXPORTARERP) VALUES (371, 'FATURAMENTO MINIMO', 0, NULL), (300, "
            "'PACOTE', 1, 1), (600, 'INTERNO', 1, 0), (310, 'CONSULTA', 0, 1);"
            "INSERT INTO FATITEMCONTRATO (CDITEMCONTRATO, CDCONTRATO, CDPRODUTOFATURAMENTO, "
            "VLPRODUTOFATURAMENTO, QTPRODUTOFATURAMENTO, DTVIGENCIA, DTTERMINO, "
            "CDITEMCONTRATOANT) VALUES "
            "(403, 40, 371, CAST('500.00' AS MONEY), NULL, '2025-01-01 00:00:00.000', "
            "'2025-12-31 23:59:59.000', NULL), "
            "(4040, 40, 300, CAST('80.00' AS MONEY), 3, '2025-02-01 00:00:00.000', NULL, 399), "
            "(4041, 40, 300, CAST('90.00' AS MONEY), 1, '2025-02-01 00:00:00.000', NULL, NULL), "
            "(405, 40, 600, CAST('10.00' AS MONEY), 1, '2025-02-01 00:00:00.000', NULL, NULL), "
            "(441, 44, 100, CAST('20.00' AS MONEY), 1, '2025-02-01 00:00:00.000', NULL, NULL);"
            "SET IDENTITY_INSERT FATITEMCONTRATOPACOTE ON;"
            "INSERT INTO FATITEMCONTRATOPACOTE (CDITEMCONTRATOPACOTE, CDITEMCONTRATO, "
            "CDPRODUTOFATURAMENTO, VLPRODUTOFATURAMENTO, VLFRANQUIA, DTVIGENCIA, DTTERMINO) "
            "VALUES (7, 4040, 310, CAST('1.2345' AS MONEY), CAST('100' AS MONEY), "
            "'2025-02-01 00:00:00.000', '2025-06-30 00:00:00.000'), "
            "(8, 4040, 100, NULL, NULL, '2025-02-01 00:00:00.000', NULL), "
            "(9, 4041, 310, CAST('2.00' AS MONEY), CAST('5' AS MONEY), '2025-02-01 "
            "00:00:00.000', NULL), "
            "(10, 405, 310, CAST('3.00' AS MONEY), NULL, '2025-02-01 00:00:00.000', NULL), "
            "(11, 441, 310, CAST('3.00' AS MONEY), NULL, '2025-02-01 00:00:00.000', NULL);"
            "SET IDENTITY_INSERT FATITEMCONTRATOPACOTE OFF"));
    }
    ~ComERP() { db::clearLinkedServers(); }

    QString erp(const char* tabela) const { return NomeTabelaERP(QLatin1String(tabela)); }
    int linhas(const char* tabela, const QString& filtro = QStringLiteral("1 = 1")) const {
        return inteiro(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(erp(tabela), filtro));
    }
    // Z8 columns of one item key, as text.
    QVariantList z8(const QString& item) const {
        return base
            .rows(QStringLiteral("SELECT Z8_FILIAL, Z8_PRODUT, Z8_QTDPREV, Z8_VLPROD, Z8_PACOTE, "
                                 "Z8_DTVGINI, Z8_DTVGFIM, Z8_VLMIN, Z8_USAVL, Z8_ITEMANT FROM %1 "
                                 "WHERE Z8_NUMCTR = 40 AND Z8_ITEMKDV = :I")
                      .arg(erp("SZ8010")),
                  {{QStringLiteral("I"), item}})
            .value(0);
    }
    // The rows of a select over one ERP table, each as "a|b|c": "~" a NULL, money in its
    // Brazilian text.
    QStringList textos(const char* select, const char* tabela) const {
        QStringList l;
        for (const QVariantList& r : base.rows(QString::fromLatin1(select).arg(erp(tabela)))) {
            QStringList c;
            for (const QVariant& v : r)
                c << (v.isNull() ? QStringLiteral("~")
                      : v.metaType() == QMetaType::fromType<kdv::base::Decimal>()
                          ? v.value<kdv::base::Decimal>().toText()
                          : v.toString());
            l << c.join(QLatin1Char('|'));
        }
        return l;
    }

    // The three marks of a contract: its own, then how many of its items and of its package
    // services are still unmarked.
    QList<int> marcas(int contrato) const {
        const db::Params p{{QStringLiteral("C"), contrato}};
        return {inteiro(QStringLiteral(
                            "SELECT ISNULL(FLEXPORTADO, 0) FROM FATCONTRATO WHERE CDCONTRATO = :C"),
                        p),
                inteiro(QStringLiteral("SELECT COUNT(*) FROM FATITEMCONTRATO WHERE CDCONTRATO = "
                                       ":C AND ISNULL(FLEXPORTADO, 0) = 0"),
                        p),
                inteiro(QStringLiteral("SELECT COUNT(*) FROM FATITEMCONTRATOPACOTE K INNER JOIN "
                                       "FATITEMCONTRATO I ON I.CDITEMCONTRATO = K.CDITEMCONTRATO "
                                       "WHERE I.CDCONTRATO = :C AND ISNULL(K.FLEXPORTADO, 0) = 0"),
                        p)};
    }
    void exporta(TfrmCadContratoNew& w, int contrato, const QString& mensagem) {
        QVERIFY(w.QueryPri->locate({QStringLiteral("CDCONTRATO")}, {contrato}));
        caixas.answer(MsgButton::Ok, mensagem);
        w.exportacao->btnExportarContrato->click();
    }
    // The ERP's own catalog, reached as a database of its own.
    db::Connection& catalogoERP() {
        db::Connection& c = db::Connection::named(QStringLiteral("catalogoErp"));
        c.setConnectionString(
            db::ConnectionData::embedded(base.folder(), QStringLiteral("Protheus.db")).toString());
        return c;
    }
};

const QString kSucessoLote = QStringLiteral("Exportação concluída com sucesso!");
const QString kComErros = QStringLiteral("Exportação concluída com erros: ");

}  // namespace

class TestExportacaoErp : public QObject {
    Q_OBJECT

private slots:
    void init() { db::Connection::removeAll(); }

    // Header, items and package services of contract 40 as the ERP receives them.
    void oneContract() {
        ComERP f;
        auto w = f.abre(101);
        f.exporta(*w, 40, QStringLiteral("Contrato 40 exportado com sucesso."));
        QVERIFY2(f.caixas.unexpected().isEmpty(), qPrintable(f.caixas.texts().join('|')));

        QCOMPARE(
            f.base.rows(QStringLiteral("SELECT Z7_FILIAL, Z7_NUMCTR, Z7_DTCAD, Z7_CNPJ, "
                                       "Z7_GRPCLI FROM %1")
                            .arg(f.erp("SZ7010"))),
            (QList<QVariantList>{{QStringLiteral("01"), 40, QStringLiteral("20240105"),
                                  QStringLiteral("22333444000181"), QStringLiteral("VAREJO")}}));
        // items 401, 402, 403, 4040, 4041 and the package services 7, 8 (under 4040) and 9
        // (under 4041); nothing of service 600
        QStringList itens;
        for (const QVariantList& r :
             f.base.rows(QStringLiteral("SELECT Z8_ITEMKDV FROM %1 ORDER BY Z8_ITEMKDV")
                             .arg(f.erp("SZ8010"))))
            itens << r.value(0).toString();
        QCOMPARE(itens, (QStringList{"401", "402", "403", "4040", "4040000007", "4040000008",
                                     "4041", "4041000009"}));

        // the minimum billing item carries its value as the minimum
        const QVariantList minimo = f.z8(QStringLiteral("403"));
        QCOMPARE(minimo.value(1).toInt(), 371);
        QCOMPARE(minimo.value(3).value<base::Decimal>().toText(), QStringLiteral("500,00"));
        QCOMPARE(minimo.value(7).value<base::Decimal>().toText(), QStringLiteral("500,00"));
        QCOMPARE(minimo.value(8).toString(), QStringLiteral("1"));
        QCOMPARE(minimo.value(5).toString(), QStringLiteral("20250101"));
        QCOMPARE(minimo.value(6).toString(), QStringLiteral("20251231"));
        // any other item: no minimum; a null quantity is 0
        const QVariantList comum = f.z8(QStringLiteral("402"));
        QCOMPARE(comum.value(7).value<base::Decimal>().toText(), QStringLiteral("0,00"));
        QCOMPARE(comum.value(8).toString(), QStringLiteral("0"));
        QCOMPARE(comum.value(2).toInt(), 0);
        QCOMPARE(f.z8(QStringLiteral("4040")).value(4).toInt(), 1);  // a package

        // a package service: quantity 0, its own value, the package item's previous key
        const QVariantList servico = f.z8(QStringLiteral("4040000007"));
        QCOMPARE(servico.value(1).toInt(), 310);
        QCOMPARE(servico.value(2).toInt(), 0);
        QCOMPARE(servico.value(3).value<base::Decimal>().toText(), QStringLiteral("1,2345"));
        QCOMPARE(servico.value(4).toInt(), 0);
        QCOMPARE(servico.value(6).toString(), QStringLiteral("20250630"));
        QCOMPARE(servico.value(8).toString(), QStringLiteral("0"));
        QCOMPARE(servico.value(9).toString(), QStringLiteral("399000007"));
        QCOMPARE(f.z8(QStringLiteral("4041000009")).value(9).toString(), QStringLiteral("0"));

        QCOMPARE(f.base
                     .rows(QStringLiteral("SELECT Z9_FILIAL, Z9_PRODUTO, Z9_PRODFAT, "
                                          "Z9_QTDPRO, Z9_ITEMKDV, Z9_ITPKDV FROM %1 ORDER BY "
                                          "Z9_ITPKDV")
                               .arg(f.erp("SZ9010")))
                     .size(),
                 3);
        QCOMPARE(f.base
                     .value(QStringLiteral("SELECT Z9_QTDPRO FROM %1 WHERE Z9_ITPKDV = 7")
                                .arg(f.erp("SZ9010")))
                     .value<base::Decimal>()
                     .toText(),
                 QStringLiteral("100,00"));
        QCOMPARE(f.inteiro(QStringLiteral("SELECT Z9_PRODFAT FROM %1 WHERE Z9_ITPKDV = 8")
                               .arg(f.erp("SZ9010"))),
                 300);
        // every item and package service marked, also those the ERP does not receive
        QCOMPARE(f.marcas(40), (QList<int>{1, 0, 0}));
        QCOMPARE(f.marcas(44), (QList<int>{0, 1, 1}));
    }

    // Every column of every row the ERP receives for contract 40: the header; the items (a null
    // quantity 0, no end date left empty, the minimum billing's value and flag, the package
    // flag of the service) and the services inside packages (quantity 0, the value as stored,
    // the key after the package item's, the previous key only after a previous item); the
    // services inside packages again with their package and franchise (a null franchise 0).
    void wholeRows() {
        ComERP f;
        // an item of a service whose package flag is unknown, without value; a package service
        // with a quantity of its own
        f.base.exec(QStringLiteral(
            "INSERT INTO FATPRODUTOFATURAMENTO (CDPRODUTOFATURAMENTO, DSPRODUTOFATURAMENTO, "
            "FLPACOTE, FLEXPORTARERP) VALUES (700, 'AVULSO', NULL, NULL);"
            "INSERT INTO FATITEMCONTRATO (CDITEMCONTRATO, CDCONTRATO, CDPRODUTOFATURAMENTO, "
            "VLPRODUTOFATURAMENTO, QTPRODUTOFATURAMENTO, DTVIGENCIA, DTTERMINO) VALUES (406, 40, "
            "700, NULL, 2, '2025-03-01 00:00:00.000', '2025-03-31 23:59:59.000');"
            "UPDATE FATITEMCONTRATOPACOTE SET QTPRODUTOFATURAMENTO = 4 WHERE "
            "CDITEMCONTRATOPACOTE = 9"));
        auto w = f.abre(101);
        f.exporta(*w, 40, QStringLiteral("Contrato 40 exportado com sucesso."));
        QVERIFY2(f.caixas.unexpected().isEmpty(), qPrintable(f.caixas.texts().join('|')));
        QCOMPARE(
            f.textos("SELECT Z7_FILIAL, Z7_NUMCTR, Z7_DTCAD, Z7_CNPJ, Z7_GRPCLI FROM %1", "SZ7010"),
            QStringList{"01|40|20240105|22333444000181|VAREJO"});
        // FILIAL|NUMCTR|ITEMKDV|PRODUT|QTDPREV|VLPROD|PACOTE|DTVGINI|DTVGFIM|VLMIN|USAVL|ITEMANT
        QCOMPARE(f.textos("SELECT Z8_FILIAL, Z8_NUMCTR, Z8_ITEMKDV, Z8_PRODUT, Z8_QTDPREV, "
                          "Z8_VLPROD, Z8_PACOTE, Z8_DTVGINI, Z8_DTVGFIM, Z8_VLMIN, Z8_USAVL, "
                          "Z8_ITEMANT FROM %1 ORDER BY Z8_ITEMKDV",
                          "SZ8010"),
                 (QStringList{
                     "01|40|401|100|0|150,00|0|20250101|~|0,00|0|~",
                     "01|40|402|200|0|1,001|0|20250101|~|0,00|0|~",
                     "01|40|403|371|0|500,00|0|20250101|20251231|500,00|1|~",
                     "01|40|4040|300|3|80,00|1|20250201|~|0,00|0|~",
                     "01|40|4040000007|310|0|1,2345|0|20250201|20250630|0,00|0|399000007",
                     "01|40|4040000008|100|0|~|0|20250201|~|0,00|0|399000008",
                     "01|40|4041|300|1|90,00|1|20250201|~|0,00|0|~",
                     "01|40|4041000009|310|0|2,00|0|20250201|~|0,00|0|0",
                     "01|40|406|700|2|0,00|0|20250301|20250331|0,00|0|~",
                 }));
        // FILIAL|NUMCTR|ITEMKDV|ITPKDV|PRODUTO|PRODFAT|QTDPRO
        QCOMPARE(f.textos("SELECT Z9_FILIAL, Z9_NUMCTR, Z9_ITEMKDV, Z9_ITPKDV, Z9_PRODUTO, "
                          "Z9_PRODFAT, Z9_QTDPRO FROM %1 ORDER BY Z9_ITPKDV",
                          "SZ9010"),
                 (QStringList{"01|40|4040|7|310|300|100,00", "01|40|4040|8|100|300|0,00",
                              "01|40|4041|9|310|300|5,00"}));
    }

    // A contract without a customer group goes to the ERP with an empty group text, not NULL.
    void headerWithoutGroup() {
        ComERP f;
        f.base.exec(QStringLiteral(
            "UPDATE FATCONTRATO SET CDFATGRUPOCLIENTE = NULL WHERE CDCONTRATO = 40"));
        auto w = f.abre(101);
        f.exporta(*w, 40, QStringLiteral("Contrato 40 exportado com sucesso."));
        QVERIFY2(f.caixas.unexpected().isEmpty(), qPrintable(f.caixas.texts().join('|')));
        QCOMPARE(
            f.textos("SELECT Z7_FILIAL, Z7_NUMCTR, Z7_DTCAD, Z7_CNPJ, Z7_GRPCLI FROM %1", "SZ7010"),
            QStringList{"01|40|20240105|22333444000181|"});
    }

    void otherBillingCompanyIsMarkedOnly() {
        ComERP f;
        auto w = f.abre(101);
        f.exporta(*w, 44, QStringLiteral("Contrato 44 exportado com sucesso."));
        QVERIFY(f.caixas.unexpected().isEmpty());
        QCOMPARE(f.linhas("SZ7010") + f.linhas("SZ8010") + f.linhas("SZ9010"), 0);
        QCOMPARE(f.marcas(44), (QList<int>{1, 0, 0}));
    }

    // A second export meets the rows of the first and adds nothing.
    void secondExportAddsNothing() {
        ComERP f;
        auto w = f.abre(101);
        f.exporta(*w, 40, QStringLiteral("Contrato 40 exportado com sucesso."));
        const QList<int> antes = {f.linhas("SZ7010"), f.linhas("SZ8010"), f.linhas("SZ9010")};
        f.exporta(*w, 40, QStringLiteral("Contrato 40 exportado com sucesso."));
        QVERIFY2(f.caixas.unexpected().isEmpty(), qPrintable(f.caixas.texts().join('|')));
        QCOMPARE((QList<int>{f.linhas("SZ7010"), f.linhas("SZ8010"), f.linhas("SZ9010")}), antes);
        QCOMPARE(antes, (QList<int>{1, 8, 3}));
    }

    // The item table refuses: the header is in the ERP, nothing is marked; the next export
    // completes without writing the header twice.
    void failedInsertLeavesNoMark() {
        ComERP f;
        auto w = f.abre(101);
        db::Connection& catalogo = f.catalogoERP();
        catalogo.execute(QStringLiteral("DROP TABLE SZ8010"));
        f.caixas.answer(MsgButton::Ok);
        QVERIFY(w->QueryPri->locate({QStringLiteral("CDCONTRATO")}, {40}));
        w->exportacao->btnExportarContrato->click();
        QCOMPARE(f.caixas.shown().size(), 1);
        QVERIFY2(f.caixas.shown().at(0).text.startsWith(kComErros),
                 qPrintable(f.caixas.shown().at(0).text));
        QVERIFY(f.caixas.shown().at(0).text.size() > kComErros.size());
        QCOMPARE(f.linhas("SZ7010"), 1);
        QCOMPARE(f.marcas(40), (QList<int>{0, 6, 4}));

        catalogo.execute(QStringLiteral(
            "CREATE TABLE SZ8010 (Z8_FILIAL VARCHAR(10) NOT NULL, Z8_NUMCTR INT NOT NULL, "
            "Z8_ITEMKDV VARCHAR(20) NOT NULL, Z8_PRODUT INT NULL, Z8_QTDPREV INT NULL, Z8_VLPROD "
            "MONEY NULL, Z8_PACOTE SMALLINT NULL, Z8_DTVGINI VARCHAR(8) NULL, Z8_DTVGFIM "
            "VARCHAR(8) NULL, Z8_VLMIN MONEY NULL, Z8_USAVL VARCHAR(1) NULL, Z8_ITEMANT "
            "VARCHAR(20) NULL, PRIMARY KEY (Z8_FILIAL, Z8_NUMCTR, Z8_ITEMKDV))"));
        f.exporta(*w, 40, QStringLiteral("Contrato 40 exportado com sucesso."));
        QVERIFY2(f.caixas.unexpected().isEmpty(), qPrintable(f.caixas.texts().join('|')));
        QCOMPARE(f.linhas("SZ7010"), 1);
        QCOMPARE(f.linhas("SZ8010"), 8);
        QCOMPARE(f.marcas(40), (QList<int>{1, 0, 0}));
    }

    // With "Ativos" only, the suspended 41 and the cancelled 42 are not in the list and are not
    // exported; the list ends on its last row.
    void bulkFollowsTheFilter() {
        ComERP f;
        auto w = f.abre(101);
        w->ckMostrarSuspensos->click();
        w->ckMostrarCancelados->click();
        QCOMPARE(w->QueryPri->recordCount(), 2);
        f.caixas.answer(MsgButton::Ok, kSucessoLote);
        w->exportacao->ExpTodosOsContratos->trigger();
        QVERIFY2(f.caixas.unexpected().isEmpty(), qPrintable(f.caixas.texts().join('|')));
        QCOMPARE(f.caixas.shown().size(), 1);
        QCOMPARE(f.linhas("SZ7010"), 1);  // 44 bills through company 2
        for (int contrato : {40, 44})
            QCOMPARE(f.marcas(contrato).value(0), 1);
        for (int contrato : {41, 42, 43})
            QCOMPARE(f.marcas(contrato).value(0), 0);
        QCOMPARE(w->QueryPri->recNo(), w->QueryPri->recordCount());
    }

    // Without the ERP's package table every contract fails: each shows its own error, the loop
    // goes on to the next one, and no final success is claimed.
    void bulkGoesOnAfterAFailure() {
        ComERP f;
        auto w = f.abre(101);
        w->ckMostrarSuspensos->click();
        w->ckMostrarCancelados->click();
        f.catalogoERP().execute(QStringLiteral("DROP TABLE SZ9010"));
        f.caixas.answer(MsgButton::Ok);
        f.caixas.answer(MsgButton::Ok);
        w->exportacao->ExpTodosOsContratos->trigger();
        QCOMPARE(f.caixas.shown().size(), 2);
        for (const test::ShownBox& caixa : f.caixas.shown())
            QVERIFY2(caixa.text.startsWith(kComErros), qPrintable(caixa.text));
        QCOMPARE(f.marcas(40).value(0), 0);
        QCOMPARE(f.marcas(44).value(0), 0);
        QCOMPARE(f.linhas("SZ7010"), 1);
    }

    void unconfiguredServerIsAnError() {
        ComERP f;
        auto w = f.abre(101);
        Parametros().setValue(kChaveServidorERP, QString());
        f.exporta(
            *w, 40,
            kComErros + QStringLiteral("O servidor do ERP não está configurado (ServidorERP)."));
        QVERIFY2(f.caixas.unexpected().isEmpty(), qPrintable(f.caixas.texts().join('|')));
        QCOMPARE(f.marcas(40).value(0), 0);
    }

    // The database's run: every unexported contract of company 1, of every customer.
    void databaseExportsAll() {
        ComERP f;
        f.base.exec(QStringLiteral("UPDATE FATCONTRATO SET FLEXPORTADO = 1 WHERE CDCONTRATO = 41"));
        auto w = f.abre(101);
        f.caixas.answer(MsgButton::Ok, QStringLiteral("Exportação finalizada!"));
        w->exportacao->btnExportarContratos->click();
        QVERIFY2(f.caixas.unexpected().isEmpty(), qPrintable(f.caixas.texts().join('|')));
        QCOMPARE(
            f.base.rows(
                QStringLiteral("SELECT Z7_NUMCTR FROM %1 ORDER BY Z7_NUMCTR").arg(f.erp("SZ7010"))),
            (QList<QVariantList>{{40}, {42}, {43}, {50}}));
        QCOMPARE(f.marcas(44).value(0), 0);
        QCOMPARE(f.linhas("SZ8010", QStringLiteral("Z8_NUMCTR = 50")), 1);
    }

    // The ERP's customers: the row of the same CNPJ gets the name, a customer without one is
    // inserted under its code of six digits; company 3 writes to the second table.
    void databaseUpdatesCustomers() {
        ComERP f;
        f.base.exec(QStringLiteral(
            "UPDATE FATCONTRATO SET CDEMPRESAFATURAMENTO = 3 WHERE CDCONTRATO = 50"));
        f.base.exec(QStringLiteral("INSERT INTO %1 (A1_COD, A1_NOME, A1_CGC, D_E_L_E_T_) VALUES "
                                   "('000777', 'NOME ANTIGO', '22333444000181', ' ')")
                        .arg(f.erp("SA1010")));
        auto w = f.abre(101);
        f.caixas.answer(MsgButton::Ok, QStringLiteral("Atualização finalizada!"));
        w->exportacao->btAtualizarClientes->click();
        QVERIFY2(f.caixas.unexpected().isEmpty(), qPrintable(f.caixas.texts().join('|')));
        QCOMPARE(f.base.rows(QStringLiteral("SELECT A1_COD, A1_NOME FROM %1").arg(f.erp("SA1010"))),
                 (QList<QVariantList>{
                     {QStringLiteral("000777"), QStringLiteral("ALIMENTOS BOA MESA S.A.")}}));
        QCOMPARE(
            f.base.rows(
                QStringLiteral("SELECT A1_COD, A1_NOME, A1_CGC FROM %1").arg(f.erp("SA1020"))),
            (QList<QVariantList>{{QStringLiteral("000060"), QStringLiteral("TRANSVIA CARGAS LTDA"),
                                  QStringLiteral("60111222000160")}}));
    }

    void zeroPadding_data() {
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<int>("largura");
        QTest::addColumn<QVariant>("texto");
        QTest::newRow("padded") << QVariant(7) << 6 << QVariant(QStringLiteral("000007"));
        QTest::newRow("exact width") << QVariant(123) << 3 << QVariant(QStringLiteral("123"));
        QTest::newRow("narrower width")
            << QVariant(12345) << 3 << QVariant(QStringLiteral("12345"));
        QTest::newRow("negative width") << QVariant(9) << -2 << QVariant(QStringLiteral("9"));
        QTest::newRow("null") << QVariant() << 5 << QVariant();
    }
    void zeroPadding() {
        QFETCH(QVariant, valor);
        QFETCH(int, largura);
        QFETCH(QVariant, texto);
        test::FreshDatabase base;
        const QVariant r =
            base.value(QStringLiteral("SELECT DBO.F_FORMATA_ZEROS_ESQUERDA(:v, :l)"),
                       {{QStringLiteral("v"), valor}, {QStringLiteral("l"), largura}});
        QCOMPARE(r.isNull(), texto.isNull());
        if (!texto.isNull())
            QCOMPARE(r.toString(), texto.toString());
    }

    // The export buttons follow their rights, shown and enabled alike.
    void rights_data() {
        QTest::addColumn<QString>("direito");
        QTest::addColumn<QString>("controle");
        QTest::newRow("single and bulk export") << "090008030"
                                                << "btnExportarContrato";
        QTest::newRow("database export") << "090008028"
                                         << "btnExportarContratos";
        QTest::newRow("customer update") << "090008028"
                                         << "btAtualizarClientes";
    }
    void rights() {
        QFETCH(QString, direito);
        QFETCH(QString, controle);
        for (const bool possui : {true, false}) {
            ComERP f(possui ? QStringList{direito} : QStringList{QStringLiteral("090008014")});
            auto w = f.abre(101);
            auto* c = w->findChild<QWidget*>(controle);
            QVERIFY(c);
            QCOMPARE(c->isEnabled(), possui);
            QCOMPARE(c->isVisibleTo(w.get()), possui);
        }
    }
};

QTEST_MAIN(TestExportacaoErp)
#include "tst_exportacao_erp.moc"
