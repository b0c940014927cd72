// The customer search's situation boxes, each alone and all together: a box brings the customers
// of its own situation only, and no box brings a code outside the four.

#include <QCheckBox>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include "customers/UConCli.h"
#include "platform/data/DataSet.h"
#include "tests/customers/AmbienteCliente.h"

// QTest calls init and cleanup around each data row, so a search runs on a database of its own.
class TestPesquisaCliSituacoes : public QObject {
    Q_OBJECT

    std::unique_ptr<kdv::test::AmbienteCliente> amb_;

private slots:
    // 101 and 102 are active; 103 suspended, 104 cancelled, 105 closed; 106, 107 and 108 hold
    // codes outside the list (5, 0, none).
    void init() {
        amb_ = std::make_unique<kdv::test::AmbienteCliente>();
        amb_->db->exec(QStringLiteral(
            "INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, nrCGCCPF, dsNome) VALUES "
            "(103, 'J', '33444555000102', 'SUSPENSA'), (104, 'J', '44555666000103', "
            "'CANCELADA'), (105, 'J', '55666777000104', 'ENCERRADA'), (106, 'J', "
            "'66777888000105', 'QUINTA'), (107, 'J', '77888999000106', 'ZERADA'), (108, 'J', "
            "'88999000000107', 'NULA')"));
        // The codes 5, 0 and NULL lie outside 1 to 4. They matter most in the row "all four": a
        // search that dropped its filter when all boxes are ticked would bring 106 to 108 and
        // fail.
        amb_->db->exec(
            QStringLiteral("INSERT INTO CLIENTE (cdcli, flsituacao) VALUES (103, 2), (104, 3), "
                           "(105, 4), (106, 5), (107, 0), (108, NULL)"));
    }
    void cleanup() { amb_.reset(); }

    // The numbers in "marcadas" are positions in the list of boxes in cadaCaixa, not situation
    // codes: position 1 finds customer 103, whose code is 2.
    void cadaCaixa_data() {
        QTest::addColumn<QList<int>>("marcadas");  // 0 Ativos .. 3 Encerrados
        QTest::addColumn<QList<int>>("clientes");
        QTest::newRow("Ativos") << QList<int>{0} << QList<int>{101, 102};
        QTest::newRow("Suspensos") << QList<int>{1} << QList<int>{103};
        QTest::newRow("Cancelados") << QList<int>{2} << QList<int>{104};
        QTest::newRow("Encerrados") << QList<int>{3} << QList<int>{105};
        QTest::newRow("all four") << QList<int>{0, 1, 2, 3} << QList<int>{101, 102, 103, 104, 105};
    }
    void cadaCaixa() {
        QFETCH(QList<int>, marcadas);
        QFETCH(QList<int>, clientes);
        auto* w = qobject_cast<TfrmConCliente*>(
            kdv::forms::WindowRegistry::create(QStringLiteral("TfrmConCliente"), nullptr));
        QVERIFY(w);
        w->Inicializa();
        kdv::test::assenta();
        // The order must stay that of the numbers in cadaCaixa_data.
        const QList<QCheckBox*> caixas{w->cbAtivos, w->cbSuspensos, w->cbCancelados,
                                       w->cbEncerrados};
        // Sets the boxes both ways, so the state in which the window opens them does not influence
        // the result.
        for (int i = 0; i < caixas.size(); ++i)
            caixas[i]->setChecked(marcadas.contains(i));
        QTest::mouseClick(w->pbPesq, Qt::LeftButton);
        // Collected as a set, so the order in which the search lists its customers plays no part
        // in the comparison.
        QSet<int> achados;
        for (w->QueryCons->first(); !w->QueryCons->eof(); w->QueryCons->next())
            achados << w->QueryCons->fieldByName(QStringLiteral("cdpfj")).asInteger();
        QCOMPARE(achados, QSet<int>(clientes.begin(), clientes.end()));
        // No box may open during the search: none was scripted, and the list of shown texts must
        // be empty.
        QCOMPARE(amb_->caixas->texts(), QStringList());
        w->closeForm();
    }
};

QTEST_MAIN(TestPesquisaCliSituacoes)
#include "tst_pesquisacli_situacoes.moc"
