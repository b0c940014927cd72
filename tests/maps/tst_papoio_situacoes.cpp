// The support-point search's situation boxes, each alone and all four together: a box finds the
// points of its own situation only, and no box finds a code outside the four.

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include "maps/places/UConPApoio.h"
#include "platform/data/DataSet.h"
#include "platform/forms/Forms.h"
#include "tests/maps/PlacesFixture.h"

class TestPApoioSituacoes : public kdv::test::PlacesFixture {
    Q_OBJECT

private slots:
    // One active point of each situation 1 to 4, one of situation 5 and one without a situation,
    // all in Campinas.
    void init() {
        setUp();
        exec(QStringLiteral(
            "INSERT INTO TIPOPONTOAPOIO (cdtipoapoio, dstipoapoio) VALUES (1, 'POSTO')"));
        exec(QStringLiteral(
            "INSERT INTO PONTOAPOIO (cdapoio, dsfantasia, flsituacao, cdtipoapoio, cdcid, vllat, "
            "vllong, flativo) VALUES (1, 'P1', 1, 1, 3509502, -22.90, -47.06, 1), "
            "(2, 'P2', 2, 1, 3509502, -22.91, -47.06, 1), (3, 'P3', 3, 1, 3509502, -22.92, "
            "-47.06, 1), (4, 'P4', 4, 1, 3509502, -22.93, -47.06, 1), (5, 'P5', 5, 1, 3509502, "
            "-22.94, -47.06, 1), (6, 'P6', NULL, 1, 3509502, -22.95, -47.06, 1)"));
    }
    void cleanup() { tearDown(); }

    void cadaCaixa_data() {
        QTest::addColumn<QList<int>>("marcadas");  // 0 Averiguar .. 3 Não Liberado
        QTest::addColumn<QStringList>("pontos");
        QTest::newRow("Averiguar") << QList<int>{0} << QStringList{"P1"};
        QTest::newRow("Averiguando") << QList<int>{1} << QStringList{"P2"};
        QTest::newRow("Liberado") << QList<int>{2} << QStringList{"P3"};
        QTest::newRow("Não Liberado") << QList<int>{3} << QStringList{"P4"};
        QTest::newRow("all four") << QList<int>{0, 1, 2, 3} << QStringList{"P1", "P2", "P3", "P4"};
    }
    void cadaCaixa() {
        QFETCH(QList<int>, marcadas);
        QFETCH(QStringList, pontos);
        auto* s = kdv::forms::Forms::create<TfrmConPApoio>(nullptr);
        QVERIFY(s);
        s->Inicializa();
        settle();
        const QList<QCheckBox*> caixas{s->cbAveriguar, s->cbAveriguando, s->cbLiberado,
                                       s->cbNaoLiberado};
        for (int i = 0; i < caixas.size(); ++i)
            caixas[i]->setChecked(marcadas.contains(i));
        s->pbPesq->click();
        QStringList achados;
        for (int r = 0; r < s->QueryCons->rowCount(); ++r)
            achados << s->QueryCons
                           ->valueAt(
                               r, s->QueryCons->fieldByName(QStringLiteral("DSFANTASIA")).index())
                           .toString();
        QCOMPARE(achados, pontos);
        checkBoxes();
        delete s;
    }
};

QTEST_MAIN(TestPApoioSituacoes)
#include "tst_papoio_situacoes.moc"
