// The research links between customers on the customer window's page "Seguros/Pesquisa": adds and
// removes wait in memory and are written by the customer's save, through its transaction.

#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include "platform/data/DataSet.h"
#include "tests/customers/AmbienteCliente.h"

using kdv::ui::MsgButton;

namespace {

// BOA MESA (101) linked to HORIZONTE (102) and to an inactive customer (104); CARGAS NORTE (103)
// active and not linked.
struct Ambiente : kdv::test::AmbienteCliente {
    // The customer window opened on 101. The constructor sets it last, and the helpers below look
    // their controls up as its children, so they can be called only on a finished Ambiente.
    TfrmCadCliente* w = nullptr;

    // The rows go in before abre(101) opens the window, so its combo and list of links find them
    // when they load. A row inserted after that line would be in the database but not yet in what
    // the window shows.
    Ambiente() {
        // Code 7 is the operator the expected log rows carry after the slash, as in "I103/7".
        db->exec(
            QStringLiteral("INSERT INTO OP (CDOP, DSNOMEACESSO, DSNOMEOP, FLATIVO) VALUES "
                           "(7, 'ANA', 'ANA PAULA', 1)"));
        db->exec(QStringLiteral(
            "INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, nrCGCCPF, dsNome, CdCid) VALUES "
            "(103, 'J', '33444555000101', 'CARGAS NORTE', 1), "
            "(104, 'J', '44555666000102', 'ANTIGA INATIVA', 1)"));
        db->exec(
            QStringLiteral("INSERT INTO CLIENTE (cdcli, flsituacao) VALUES (103, 1), (104, 2)"));
        db->exec(QStringLiteral(
            "INSERT INTO CLIVINCULOPESQUISA (CDCLI, CDVINC) VALUES (101, 102), (101, 104)"));
        w = abre(101);
    }
    // Found by type and object name at run time, here and in the helpers below: renaming the
    // control in the window still compiles and shows up as a failing test.
    QComboBox* escolha() const {
        return w->findChild<QComboBox*>(QStringLiteral("cmbClienteVinculo"));
    }
    kdv::data::DataSet* vinculos() const {
        return w->findChild<kdv::data::DataSet*>(QStringLiteral("qVinculosPesquisa"));
    }
    // A failed QVERIFY2 returns from this helper alone; the test that called it runs on, already
    // marked as failed. Boxes the click opens must be scripted before the call, since they come up
    // while the click is being handled.
    void clica(const char* botao) const {
        auto* b = w->findChild<QPushButton*>(QLatin1String(botao));
        QVERIFY2(b && b->isEnabled(), botao);
        QTest::mouseClick(b, Qt::LeftButton);
        kdv::test::assenta();
    }
    // findData gives -1 for a customer the combo does not offer, which fails here before a click.
    // Customers already linked are offered too, which is how the duplicate notice can be reached
    // with 102.
    void adiciona(int cd) const {
        const int i = escolha()->findData(cd);
        QVERIFY(i >= 0);
        escolha()->setCurrentIndex(i);
        clica("pbAdicionaVinculo");
    }
    // locate does more than check: it makes the link the current row of the list, the one the
    // remove button then acts on. The list's "cdcli" holds the linked customer, not 101.
    void remove(int cd) const {
        QVERIFY(vinculos()->locate({QStringLiteral("cdcli")}, {cd}));
        clica("pbRemoveVinculo");
    }
    // The log rows as "I103" / "E102", in the order written.
    QStringList log() const {
        QStringList r;
        // An entry joins operation, linked customer, a slash and operator: the insert of 103 by
        // operator 7 reads "I103/7".
        for (const QVariantList& l :
             db->rows(QStringLiteral("SELECT FLOPERACAO, CDVINC, CDOP FROM CLIVINCULOPESQUISALOG "
                                     "ORDER BY CDCLIVINCULOPESQUISALOG")))
            r << l.at(0).toString() + l.at(1).toString() + QLatin1Char('/') + l.at(2).toString();
        return r;
    }
    // Reads the table and not the window's list, so the stored link to inactive 104 is included.
    // The sort by CDVINC lets the result be compared with a plain ascending list.
    QList<int> vinculados() const {
        QList<int> r;
        for (const QVariantList& l : db->rows(QStringLiteral(
                 "SELECT CDVINC FROM CLIVINCULOPESQUISA WHERE CDCLI = 101 ORDER BY CDVINC")))
            r << l.at(0).toInt();
        return r;
    }
};

}  // namespace

// The tests create their own Ambiente as a local variable, so a data row starts from a new
// database and window and leaves nothing to the next one.
class TestPesquisaCli : public QObject {
    Q_OBJECT
private slots:
    // A step is a sign and a customer code: "+103" adds, "-102" removes. The expected links
    // include 104 in each row: the window does not list that inactive customer, and a save must
    // leave its link alone.
    void vinculosPendentes_data() {
        QTest::addColumn<QStringList>("passos");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<QList<int>>("ficam");
        QTest::newRow("adiciona") << QStringList{"+103"} << QStringList{"I103/7"}
                                  << QList<int>{102, 103, 104};
        QTest::newRow("remove") << QStringList{"-102"} << QStringList{"E102/7"} << QList<int>{104};
        // Removing a stored link and adding it again cancels out: the save has nothing to write
        // for it, so the log stays empty.
        QTest::newRow("remove e volta")
            << QStringList{"-102", "+102"} << QStringList{} << QList<int>{102, 104};
        QTest::newRow("remove, volta, remove")
            << QStringList{"-102", "+102", "-102"} << QStringList{"E102/7"} << QList<int>{104};
        QTest::newRow("adiciona e remove")
            << QStringList{"+103", "-103"} << QStringList{} << QList<int>{102, 104};
        // The second add meets the notice and changes nothing, so one insert is logged and not
        // two.
        QTest::newRow("adiciona duas vezes")
            << QStringList{"+103", "+103"} << QStringList{"I103/7"} << QList<int>{102, 103, 104};
    }

    void vinculosPendentes() {
        QFETCH(QStringList, passos);
        QFETCH(QStringList, log);
        QFETCH(QList<int>, ficam);
        Ambiente a;
        for (const QString& p : passos) {
            const int cd = p.mid(1).toInt();
            if (p.startsWith(QLatin1Char('+'))) {
                // The notice opens during the click, so its answer must be queued first. Asking
                // the window's own list takes the earlier steps into account: with "+103", "+103"
                // the first add finds no link and scripts nothing, the second finds one.
                if (a.vinculos()->locate({QStringLiteral("cdcli")}, {cd}))
                    a.caixas->answer(MsgButton::Ok,
                                     QStringLiteral("Já existe um vínculo para este cliente."));
                a.adiciona(cd);
            } else {
                a.remove(cd);
            }
        }
        // The flag is up even where the steps cancel out, as in "-102", "+102", so the save stays
        // open to the operator and its question is asked in those rows as well.
        QVERIFY(a.w->VinculosPesquisaAlterados);
        QCOMPARE(a.log(), QStringList());  // nothing before the save
        QVERIFY(a.w->pbSalva->isEnabled());
        a.caixas->answer(MsgButton::Yes, QStringLiteral("Confirma ALTERAÇÃO?"));
        QTest::mouseClick(a.w->pbSalva, Qt::LeftButton);
        kdv::test::assenta();
        QCOMPARE(a.caixas->unexpected().join(QLatin1Char('|')), QString());
        // An answer still pending means that an expected box did not open, which the check for
        // unexpected boxes cannot see.
        QCOMPARE(a.caixas->pending(), 0);
        QCOMPARE(a.log(), log);
        QCOMPARE(a.vinculados(), ficam);
        QVERIFY(!a.w->VinculosPesquisaAlterados);
    }

    void aviso() {
        Ambiente a;
        a.caixas->answer(MsgButton::Ok, QStringLiteral("Já existe um vínculo para este cliente."));
        a.adiciona(102);
        QCOMPARE(a.caixas->shown().last().caption, QStringLiteral("Aviso"));
        // One row, because 102 was not added twice and the link to inactive 104 is not listed.
        QCOMPARE(a.vinculos()->recordCount(), 1);
    }

    // An inactive customer is neither offered nor listed; the not-linked come first.
    void inativoFora() {
        Ambiente a;
        QCOMPARE(a.escolha()->findData(104), -1);
        QVERIFY(!a.vinculos()->locate({QStringLiteral("cdcli")}, {104}));
        // 102 is the linked one, so the last place in the combo is its own.
        QCOMPARE(a.escolha()->itemData(a.escolha()->count() - 1).toInt(), 102);
        QCOMPARE(a.escolha()->findData(103) < a.escolha()->findData(102), true);
    }

    // A failing link write rolls the whole save back; the link stays pending for the next save.
    void falhaDesfazSalvar() {
        Ambiente a;
        // The trigger is in SQLite's own syntax. It makes the insert of a link fail with a text
        // that can be recognised in the box.
        a.db->execNative(QStringLiteral(
            "CREATE TRIGGER tr_recusa BEFORE INSERT ON CLIVINCULOPESQUISA BEGIN SELECT "
            "RAISE(ABORT, 'vinculo recusado'); END"));
        a.adiciona(103);
        // A change in the customer's own row goes along with the link. It is what shows the
        // rollback: after the failed save the column must still be NULL, not 5.
        a.w->QueryCli->fieldByName(QStringLiteral("vlQtMinRefPessoais")).setValue(5);
        a.caixas->answer(MsgButton::Yes, QStringLiteral("Confirma ALTERAÇÃO?"));
        a.caixas->answer(MsgButton::Ok);  // the database's error
        QTest::mouseClick(a.w->pbSalva, Qt::LeftButton);
        kdv::test::assenta();
        QCOMPARE(a.caixas->shown().size(), 2);
        QVERIFY(a.caixas->shown().last().text.contains(QStringLiteral("vinculo recusado")));
        QVERIFY(
            a.db->value(QStringLiteral("SELECT vlQtMinRefPessoais FROM CLIENTE WHERE cdcli = 101"))
                .isNull());
        QCOMPARE(a.log(), QStringList());
        a.db->execNative(QStringLiteral("DROP TRIGGER tr_recusa"));
        // Nothing is typed again before this second save: the link and the 5 must have stayed in
        // the window. The single log row afterwards shows that the failed attempt left none
        // behind.
        a.caixas->answer(MsgButton::Yes, QStringLiteral("Confirma ALTERAÇÃO?"));
        QTest::mouseClick(a.w->pbSalva, Qt::LeftButton);
        kdv::test::assenta();
        QCOMPARE(a.log(), QStringList{QStringLiteral("I103/7")});
        QCOMPARE(
            a.db->value(QStringLiteral("SELECT vlQtMinRefPessoais FROM CLIENTE WHERE cdcli = 101"))
                .toInt(),
            5);
        QCOMPARE(a.caixas->unexpected(), QStringList());
    }
};

// Supplies main() with a QApplication, which widgets need. The .moc include after it is required
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestPesquisaCli)
#include "tst_pesquisacli.moc"
