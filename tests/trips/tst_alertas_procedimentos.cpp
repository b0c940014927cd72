// The alert procedures on their own: the list of a monitoring's alerts with its filters and
// computed columns, and the monitoring's alert level.

#include <QtTest>

#include "tests/trips/AlertasFixture.h"

using namespace kdv;
using test::AlertasFixture;
using test::kAgora;

namespace {

// Monitoring 900 and customer 101 are fixed in the text; the other eleven arguments are named
// placeholders, and both callers bind every one of them, with null for a filter that is not in
// use.
const QString kLista = QStringLiteral(
    "EXEC RastrSPAlertasMonit @cdMonit = 900, @cdCli = '101', @cdTpNConf = :tipo, "
    "@flEmAndamento = :andamento, @flNovos = :novos, @flReagendados = :reagendados, "
    "@flBaixados = :baixados, @dtAlertaIni = :alertaIni, @dtAlertaFim = :alertaFim, "
    "@dtBaixaIni = :baixaIni, @dtBaixaFim = :baixaFim, @cdOpIncl = :opIncl, @cdOpBaixa = "
    ":opBaixa");

// Counts back from the fixture's fixed clock, so the expected lists do not depend on the real
// time: antes(60) is one hour before kAgora, antes(72 * 60) three days before.
QDateTime antes(int minutos) {
    return kAgora.addSecs(-60 * minutos);
}

// Alerts of monitoring 900 in every situation, newest first: 24 (closed stop), 23 and 22
// (pending stops), 25 (rescheduled trip-not-started), 26 (closed late position, no trip), 21
// (open door, which customer 101 requires a non-conformity for), 27 (in progress, three days
// old); never listed: 28 (a non-conformity), 29 (deleted), 30 (another monitoring).
void preenche(AlertasFixture& f) {
    // Trip 12 differs from trip 11 in its situation, which lets listColumns tell NOVA from EM
    // ANDAMENTO.
    f.viagemDaMonitoracao(11);
    f.viagemDaMonitoracao(12, {{"flSituacao", 1}});
    f.alerta(21, 11, 5, 0, {{"dtnconf", antes(60)}});
    // The situation here is null, not 0, and still counts as new: the "new" filter expects 22
    // together with 21, whose situation is 0.
    f.alerta(22, 11, 2, {}, {{"dtnconf", antes(50)}});
    f.alerta(23, 11, 2, 6, {{"dtnconf", antes(20)}});
    f.alerta(24, 11, 2, 10, {{"dtnconf", antes(10)}});
    f.alerta(25, 12, 8, 7, {{"dtnconf", antes(30)}});
    // Of the listed alerts this is the one given a close date and a closing operator. Alert 24 is
    // closed too but has neither, so the close filters must leave it out.
    f.alerta(26, 0, 1012, 10, {{"dtnconf", antes(40)}, {"dtBaixa", antes(5)}, {"cdOpBaixa", 7}});
    f.alerta(27, 11, 1310, 6,
             {{"dtnconf", antes(72 * 60)}, {"cdOpIncl", 7}, {"dtIncl", antes(72 * 60)}});
    f.alerta(28, 11, 150, 0, {{"dtnconf", antes(15)}});
    f.alerta(29, 11, 1310, 0, {{"dtnconf", antes(15)}, {"dtExclusao", antes(1)}});
    // Written straight to the tables because its link names monitoring 901. It shares trip 11 with
    // the alerts of 900, so a list that went by trip instead of monitoring would show it.
    f.insereComIdentidade(
        "NConf", {{"cdNConf", 30}, {"cdTpNConf", 5}, {"flSituacao", 0}, {"dtnconf", antes(15)}});
    f.db.exec("INSERT INTO MonitNConf (cdMonit, cdViag, cdNConf) VALUES (901, 11, 30)");
}

// Runs the list with the given filters and returns its rows in the procedure's order. A name
// missing from the hash yields an invalid QVariant, so its parameter goes in as null; a misspelt
// key would therefore leave that filter off without an error.
QList<QVariantList> lista(const AlertasFixture& f, const QVariantHash& filtros = {}) {
    db::Params p;
    for (const char* nome : {"tipo", "andamento", "novos", "reagendados", "baixados", "alertaIni",
                             "alertaFim", "baixaIni", "baixaFim", "opIncl", "opBaixa"})
        p.set(QLatin1String(nome), filtros.value(QLatin1String(nome)));
    return f.db.rows(kLista, p);
}

}  // namespace

// Each test builds its own AlertasFixture, so no alert or changed level carries over from one data
// row to the next.
class TestAlertasProcedimentos : public QObject {
    Q_OBJECT

private slots:
    // Each filter narrows the monitoring's alerts; of the pending stops only the newest listed
    // one shows.
    void listFilters_data() {
        QTest::addColumn<QVariantHash>("filtros");
        QTest::addColumn<QList<int>>("alertas");
        // Newest first, at 10, 20, 30, 40 and 60 minutes and three days. Alert 22 is absent
        // because 23 is a newer pending stop; 24 is a stop as well but closed, so it neither hides
        // 23 nor is hidden.
        QTest::newRow("none") << QVariantHash{} << QList<int>{24, 23, 25, 26, 21, 27};
        // With only new alerts wanted, 23 (in progress) is filtered out before the stops are
        // reduced to one, so 22 becomes the newest listed stop and appears.
        QTest::newRow("new") << QVariantHash{{"novos", 1}} << QList<int>{22, 21};
        QTest::newRow("in progress") << QVariantHash{{"andamento", 1}} << QList<int>{23, 27};
        QTest::newRow("rescheduled") << QVariantHash{{"reagendados", 1}} << QList<int>{25};
        QTest::newRow("closed") << QVariantHash{{"baixados", 1}} << QList<int>{24, 26};
        // Situation filters add up. Now that 23 is listed again, 22 disappears behind it.
        QTest::newRow("new or in progress")
            << QVariantHash{{"novos", 1}, {"andamento", 1}} << QList<int>{23, 21, 27};
        QTest::newRow("type") << QVariantHash{{"tipo", 2}} << QList<int>{24, 23};
        // The limit of 45 minutes keeps 26 (40 minutes old) and drops 22 (50), 21 (60) and 27
        // (three days).
        QTest::newRow("alert dates")
            << QVariantHash{{"alertaIni", antes(45)}, {"alertaFim", kAgora}}
            << QList<int>{24, 23, 25, 26};
        QTest::newRow("close dates")
            << QVariantHash{{"baixaIni", antes(60)}, {"baixaFim", kAgora}} << QList<int>{26};
        QTest::newRow("included by") << QVariantHash{{"opIncl", 7}} << QList<int>{27};
        QTest::newRow("closed by") << QVariantHash{{"opBaixa", 7}} << QList<int>{26};
    }
    void listFilters() {
        QFETCH(QVariantHash, filtros);
        QFETCH(QList<int>, alertas);
        AlertasFixture f;
        preenche(f);
        QList<int> listados;
        for (const QVariantList& r : lista(f, filtros))
            listados << r.value(0).toInt();
        // Comparing whole lists checks the order as well as the members.
        QCOMPARE(listados, alertas);
    }

    // The columns the window relies on.
    void listColumns() {
        AlertasFixture f;
        preenche(f);
        // OPINCL and OPBAIXA are built from the operator's access name, so it is set to a known
        // value before the list runs.
        f.db.exec("UPDATE OP SET DSNOMEACESSO = 'SETE' WHERE CDOP = 7");
        // Goes to the connection itself because the column names are needed, and lista returns
        // rows only.
        const db::ExecResult r = f.db.connection().execute(kLista, [] {
            db::Params p;
            for (const char* nome :
                 {"tipo", "andamento", "novos", "reagendados", "baixados", "alertaIni", "alertaFim",
                  "baixaIni", "baixaFim", "opIncl", "opBaixa"})
                p.set(QLatin1String(nome), QVariant());
            return p;
        }());
        const db::ResultSet& rs = r.resultSets.first();
        QHash<int, QVariantList> porAlerta;
        for (const QVariantList& linha : rs.rows)
            porAlerta.insert(linha.value(0).toInt(), linha);
        // A missing column answers with a text instead of a null, so that the isNull checks below
        // cannot pass merely because a column is gone.
        const auto valor = [&](int alerta, const char* coluna) {
            const int i = rs.columnIndex(QLatin1String(coluna));
            return i < 0 ? QVariant(QStringLiteral("<no column>"))
                         : porAlerta.value(alerta).value(i);
        };
        // The column holds alert codes, newest first: the stop shown, 23, followed by 22, which it
        // hides. The closed stop 24 and the open door 21 carry null.
        QCOMPARE(valor(23, "listaCdTpNConfTp2").toString(), QStringLiteral("23,22"));
        QVERIFY(valor(24, "listaCdTpNConfTp2").isNull());
        QVERIFY(valor(21, "listaCdTpNConfTp2").isNull());
        QCOMPARE(valor(25, "CmdNBaixa").toInt(), 1);
        QCOMPARE(valor(26, "CmdNBaixa").toInt(), 1);
        QCOMPARE(valor(21, "CmdNBaixa").toInt(), -1);
        QVERIFY(!valor(21, "cdAlertaCliente").isNull());
        QVERIFY(valor(23, "cdAlertaCliente").isNull());
        QCOMPARE(valor(26, "CDVIAG").toInt(), 0);
        QCOMPARE(valor(23, "CDVIAG").toInt(), 11);
        QCOMPARE(valor(23, "dsSitViag").toString(), QStringLiteral("NOVA"));
        QCOMPARE(valor(25, "flSitViag").toInt(), 1);
        QCOMPARE(valor(25, "dsSitViag").toString(), QStringLiteral("EM ANDAMENTO"));
        // Name and moment are joined in one text. Alert 27 was included 72 hours before the
        // fixture's clock of 10/05/2024 10:00, hence 07/05; 26 was closed five minutes before it,
        // hence 09:55.
        QCOMPARE(valor(27, "OPINCL").toString(), QStringLiteral("SETE => 07/05/2024 10:00:00"));
        QCOMPARE(valor(26, "OPBAIXA").toString(), QStringLiteral("SETE => 10/05/2024 09:55:00"));
        QVERIFY(valor(23, "OPBAIXA").isNull());
        for (const char* coluna : {"cdNConf",
                                   "cdTpNConf",
                                   "dstiponconf",
                                   "dtNConf",
                                   "mmNConf",
                                   "CdOp",
                                   "cdOpIncl",
                                   "cdOpBaixa",
                                   "dtAlter",
                                   "dtIncl",
                                   "dtBaixa",
                                   "dtExpir",
                                   "flSituacao",
                                   "vlPrioridade",
                                   "vlQtdeMsg",
                                   "cdMot",
                                   "dtExclusao",
                                   "cdOpExclusao",
                                   "cdJustificaNConfAlerta",
                                   "dsJustificaNConfAlerta",
                                   "cdNConfAlerta",
                                   "CDVIAG",
                                   "OPINCL",
                                   "OPBAIXA",
                                   "cdAlertaCliente",
                                   "flSitViag",
                                   "dsSitViag",
                                   "CmdNBaixa",
                                   "listaCdTpNConfTp2"})
            QVERIFY2(rs.columnIndex(QLatin1String(coluna)) >= 0, coluna);
    }

    // The level is the highest priority among the pending alerts: new, in progress, or
    // rescheduled past their expiry. Each alert: situation, priority, expiry in minutes from
    // now (0: none), type.
    void alertLevel_data() {
        QTest::addColumn<QList<QVariantList>>("alertas");
        QTest::addColumn<int>("nivel");
        QTest::newRow("no alerts") << QList<QVariantList>{} << 0;
        // The closed alert has priority 5 but does not count, so the new one with a null situation
        // decides: 2.
        QTest::newRow("new beats closed")
            << QList<QVariantList>{{QVariant(), 2, 0, 2}, {10, 5, 0, 2}} << 2;
        QTest::newRow("in progress") << QList<QVariantList>{{6, 3, 0, 2}, {0, 1, 0, 2}} << 3;
        // Expired one minute ago, the rescheduled alert counts and its 4 beats the 1; in the next
        // row it is due in 30 minutes, so the 1 remains.
        QTest::newRow("rescheduled, expired")
            << QList<QVariantList>{{7, 4, -1, 2}, {0, 1, 0, 2}} << 4;
        QTest::newRow("rescheduled, not yet due")
            << QList<QVariantList>{{7, 4, 30, 2}, {0, 1, 0, 2}} << 1;
        QTest::newRow("non-conformity is no alert")
            << QList<QVariantList>{{0, 5, 0, 150}, {0, 1, 0, 2}} << 1;
    }
    void alertLevel() {
        QFETCH(QList<QVariantList>, alertas);
        QFETCH(int, nivel);
        AlertasFixture f;
        // Starts from a level that no row expects, so a procedure that wrote nothing would fail
        // even the row without alerts, which expects 0.
        f.db.exec("UPDATE MONITORACAO SET vlNivelAlerta = 9 WHERE cdMonit = 900");
        int codigo = 40;
        for (const QVariantList& a : alertas) {
            const int expira = a[2].toInt();
            // The situation is passed on as a QVariant, which keeps a null one null. An expiry of
            // 0 in the data becomes a null date, not kAgora.
            f.alerta(
                ++codigo, 0, a[3].toInt(), a[0],
                {{"vlPrioridade", a[1]},
                 {"dtExpir", expira == 0 ? QVariant() : QVariant(kAgora.addSecs(60 * expira))}});
        }
        // The procedure answers 0 for a monitoring it finds and 1 for one it does not; the level
        // itself is read back from the table.
        QCOMPARE(f.db.value("EXEC spAjustaNivelAlertaMonitoracao 900").toInt(), 0);
        QCOMPARE(f.campoMonitoracao("vlNivelAlerta").toInt(), nivel);
    }

    void unknownMonitoringAnswersOne() {
        AlertasFixture f;
        QCOMPARE(f.db.value("EXEC spAjustaNivelAlertaMonitoracao 12345").toInt(), 1);
    }
};

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// after it.
QTEST_MAIN(TestAlertasProcedimentos)
#include "tst_alertas_procedimentos.moc"
