// A target action's stored alert sets read back into the two check lists: a type is checked only
// when its code stands between two bars, so codes that begin or end another code do not count.

#include <QListWidget>
#include <QTest>

#include "maps/targets/RegistraJanelas.h"
#include "maps/targets/UCadAlvoAcao.h"
#include "tests/maps/PlacesFixture.h"
#include "tests/support/ScriptedDialogs.h"

using kdv::test::marcados;

class TestAlvoAcaoConjuntos : public kdv::test::PlacesFixture {
    Q_OBJECT

private slots:
    void init() {
        setUp();
        kdv::maps::targets::registraJanelas();
        grant({"200018001", "200018002", "200018003", "200018004", "200018005"});
        exec(QStringLiteral(
            "INSERT INTO TIPOALVO (cdTpAlvo, dsTpAlvo, flAtivo) VALUES (1, 'CLIENTE', 1)"));
        exec(
            QStringLiteral("INSERT INTO CADASTROPFJ (CdPFJ, dsNome, nrCGCCPF) VALUES "
                           "(101, 'BOA MESA', '11222333000181')"));
        exec(QStringLiteral("INSERT INTO CLIENTE (cdCli, flsituacao) VALUES (101, 1)"));
        // Codes that begin or end one another; descriptions in code order.
        exec(
            QStringLiteral("INSERT INTO TipoNConf (cdTpNConf, dstiponconf, cdClasseNConf) VALUES "
                           "(1, 'ALERTA A', 1), (2, 'ALERTA B', 1), (12, 'ALERTA C', 1), "
                           "(21, 'ALERTA D', 1)"));
    }
    void cleanup() { tearDown(); }

    void conjuntoLido_data() {
        QTest::addColumn<QString>("conjunto");
        QTest::addColumn<QStringList>("esperado");
        QTest::newRow("12 alone") << "|12|" << QStringList{"ALERTA C"};
        QTest::newRow("21 alone") << "|21|" << QStringList{"ALERTA D"};
        QTest::newRow("1 and 2") << "|1|2|" << QStringList{"ALERTA A", "ALERTA B"};
        QTest::newRow("2 and 21") << "|2|21|" << QStringList{"ALERTA B", "ALERTA D"};
        QTest::newRow("all four") << "|21|12|2|1|"
                                  << QStringList{"ALERTA A", "ALERTA B", "ALERTA C", "ALERTA D"};
        QTest::newRow("nothing") << "|" << QStringList{};
        QTest::newRow("no outer bars") << "12|21" << QStringList{};
    }
    // The same set stored once in each list: the other list stays unchecked.
    void conjuntoLido() {
        QFETCH(QString, conjunto);
        QFETCH(QStringList, esperado);
        exec(QStringLiteral("INSERT INTO ALVOACAO (cdTpAlvo, flTipoRelac, CdCli, flTpEntSai, "
                            "flCondicAE, flCondicHora, flTipoParada, dsGerarAlertas, "
                            "dsNaoGerarAlertas) VALUES "
                            "(1, 20, 101, 0, 2, 2, 2, '%1', '|'), "
                            "(1, 20, 101, 1, 2, 2, 2, '|', '%1')")
                 .arg(conjunto));
        auto* w = open<TfrmCadAlvoAcao>("TfrmCadAlvoAcao", 20);
        QVERIFY(w);
        QCOMPARE(w->clbGerarAlertas->count(), 4);
        w->RecebePesquisa(QStringLiteral("1,2"), 1);
        QCOMPARE(marcados(w->clbGerarAlertas), esperado);
        QCOMPARE(marcados(w->clbNaoGerarAlertas), QStringList());
        w->RecebePesquisa(QStringLiteral("1,2"), 2);
        QCOMPARE(marcados(w->clbNaoGerarAlertas), esperado);
        QCOMPARE(marcados(w->clbGerarAlertas), QStringList());
        checkBoxes();
    }
};

QTEST_MAIN(TestAlvoAcaoConjuntos)
#include "tst_alvoacao_conjuntos.moc"
