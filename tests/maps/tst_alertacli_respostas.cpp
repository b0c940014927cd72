// The questions of a customer's alert rules with every answer, each on a fresh database: the
// save's confirmation of a new and of a changed rule, and the deletion of a rule with its audit
// row.

#include <QPushButton>
#include <QTest>

#include "maps/targets/RegistraJanelas.h"
#include "maps/targets/UCadAlertaCliente.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/data/DataSet.h"
#include "tests/maps/PlacesFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/Varreduras.h"

using kdv::data::DataSetState;
using kdv::ui::MsgButton;

// Puts the alert-rule window through the two operations that ask a question, saving and deleting,
// and checks the stored rules, the data set's state and the audit rows after each answer. Each
// test gives cadaResposta the expected box, a prepara step that rebuilds everything through
// recomeca, a passo step that clicks the button, and one block of checks per answer. The checks
// read the tables through regras and auditoria, so they see what was written and not just what the
// window shows. The window pointer w_ is shared by these steps and replaced by recomeca, so a
// pointer taken from an earlier window must not be kept.
class TestAlertaCliRespostas : public kdv::test::PlacesFixture {
    Q_OBJECT

    TfrmCadAlertaCliente* w_ = nullptr;

    // Customer 101 has a rule for alert type 1 (distance 300).
    void recomeca() {
        // init has already run setUp once, but one test function goes through several answers, and
        // each needs the tables empty: customer 101 is inserted again below.
        tearDown();
        setUp();
        // Registration must come before open, which asks for the window by its class name.
        kdv::maps::targets::registraJanelas();
        grant({});
        exec(QStringLiteral(
            "INSERT INTO CADASTROPFJ (CdPFJ, dsNome, nrCGCCPF) VALUES (101, 'BOA MESA', '111')"));
        exec(QStringLiteral("INSERT INTO CLIENTE (cdCli, flsituacao) VALUES (101, 1)"));
        // Type 1 allows a distance and no time, type 2 a time and no distance. That is why the new
        // rule of type 2 is typed below without a distance.
        exec(QStringLiteral(
            "INSERT INTO TipoNConf (cdTpNConf, dstiponconf, cdClasseNConf, flPermiteDistancia, "
            "flPermiteTempo) VALUES (1, 'DESVIO DE ROTA', 1, 1, 0), (2, 'PARADA', 2, 0, 1)"));
        exec(
            QStringLiteral("INSERT INTO COMBOFIXA (dsChave, cdCodigo, dsDesc) VALUES "
                           "('TIPOACAOALERTACLI', 1, 'IMEDIATO'), ('TIPOACAOALERTACLI', 2, "
                           "'DISTÂNCIA')"));
        exec(QStringLiteral(
            "INSERT INTO ALERTACLIENTE (CDCLI, CDTPNCONF, FLTIPOACAO, VLDISTANCIATEMPO, "
            "VLDISTANCIATEMPOSUBSEQUENTE, FLGERARAPENASINICIAL, FLGERARSENAOEXISTIRALERTAATIVO, "
            "FLGERARALERTABAIXADO, FLGERARNCONFPARAALERTA, FLGERARNCONFBAIXADO) VALUES "
            "(101, 1, 2, 300, 300, 0, 0, 0, 0, 0)"));
        w_ = open<TfrmCadAlertaCliente>("TfrmCadAlertaCliente", 20);
        QVERIFY(w_);
        // Setting the key from code is followed by a direct call of clienteEscolhido, which loads
        // the customer's rules. The row count of 1 then proves that the stored rule is there
        // before a test edits or deletes it.
        w_->cbCliente->setKeyValue(101);
        w_->clienteEscolhido();
        QCOMPARE(w_->QueryPri->rowCount(), 1);
    }
    // The operator's edit of a cell of the current row.
    bool poe(int coluna, const QVariant& valor) {
        // recNo counts from 1 and the model's rows from 0, so record 1 is row 0. The value goes in
        // through the grid's model with the edit role, as a cell editor would send it, and the
        // result is false when the model refuses it.
        auto* m = w_->grAlertas->model();
        return m->setData(m->index(w_->QueryPri->recNo() - 1, coluna), valor, Qt::EditRole);
    }
    // A rule without a distance reads as -1, so a new rule of type 2 compares as {2, -1}. The
    // order by type keeps the comparison independent of insertion order.
    QList<QVariantList> regras() {
        return rows(
            QStringLiteral("SELECT CDTPNCONF, ISNULL(VLDISTANCIATEMPO, -1) FROM ALERTACLIENTE "
                           "WHERE CDCLI = 101 ORDER BY 1"));
    }
    // Counts the whole log by operation letter, without looking at table or key. A result of
    // exactly 1 therefore means something only on a database rebuilt by recomeca.
    int auditoria(const char* letra) {
        return rows(QStringLiteral("SELECT COUNT(*) FROM log_tarv WHERE flOperacao = '%1'")
                        .arg(QLatin1String(letra)))
            .at(0)
            .at(0)
            .toInt();
    }

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    // A new rule for type 2, or the stored rule's distance changed to 450: Yes writes it, No
    // writes nothing and keeps the row as typed.
    void confirmaGravacao_data() {
        QTest::addColumn<bool>("nova");
        QTest::addColumn<QString>("pergunta");
        QTest::addColumn<QList<QVariantList>>("gravadas");
        // The expected list is the customer's whole set of rules, so the row also proves that
        // adding type 2 leaves the stored rule at 300.
        QTest::newRow("new") << true << "Confirma INCLUSÃO?"
                             << QList<QVariantList>{{1, 300}, {2, -1}};
        QTest::newRow("changed") << false << "Confirma ALTERAÇÃO?" << QList<QVariantList>{{1, 450}};
    }
    void confirmaGravacao() {
        QFETCH(bool, nova);
        QFETCH(QString, pergunta);
        QFETCH(QList<QVariantList>, gravadas);
        // One value serves twice: it is the state the typing must have reached before the save,
        // and the state that must remain after No.
        const DataSetState estado = nova ? DataSetState::Insert : DataSetState::Edit;
        kdv::test::cadaResposta({.caixa = {.text = pergunta,
                                           .caption = QStringLiteral("Confirmação"),
                                           .buttons = MsgButton::Yes | MsgButton::No,
                                           .defaultButton = MsgButton::Yes},
                                 .prepara =
                                     [&] {
                                         recomeca();
                                         if (nova) {
                                             w_->pbNovo->click();
                                             // Column 0 takes the alert type, column 1 the kind of
                                             // action and column 2 the distance. The new rule is
                                             // thus type 2 with action 1, "IMEDIATO".
                                             QVERIFY(poe(0, 2));
                                             QVERIFY(poe(1, 1));
                                         } else {
                                             QVERIFY(poe(2, 450));
                                         }
                                         QCOMPARE(w_->QueryPri->state(), estado);
                                     },
                                 .passo = [&] { w_->pbSalva->click(); }},
                                {{MsgButton::Yes,
                                  [&] {
                                      QCOMPARE(regras(), gravadas);
                                      QCOMPARE(w_->QueryPri->state(), DataSetState::Browse);
                                      QCOMPARE(auditoria(nova ? "I" : "U"), 1);
                                      checkBoxes();
                                  }},
                                 {MsgButton::No, [&] {
                                      // After No the table still holds 300 while the data set
                                      // stays in Insert or Edit, so the operator can go on from
                                      // the typed values.
                                      QCOMPARE(regras(), (QList<QVariantList>{{1, 300}}));
                                      QCOMPARE(w_->QueryPri->state(), estado);
                                      QCOMPARE(auditoria(nova ? "I" : "U"), 0);
                                      checkBoxes();
                                  }}});
    }

    // Deleting the stored rule: Yes deletes it with a "D" audit row, No keeps it and writes
    // nothing.
    void excluiRegra() {
        // The deletion has No as its default button, unlike the save, whose default is Yes.
        kdv::test::cadaResposta(
            {.caixa = {.text = QStringLiteral("Confirma a exclusão deste registro?"),
                       .caption = QStringLiteral("Confirmação"),
                       .buttons = MsgButton::Yes | MsgButton::No,
                       .defaultButton = MsgButton::No},
             .prepara = [&] { recomeca(); },
             .passo = [&] { w_->pbExclui->click(); }},
            {{MsgButton::Yes,
              [&] {
                  QCOMPARE(regras(), QList<QVariantList>{});
                  QCOMPARE(auditoria("D"), 1);
                  // The row must leave the window's data set as well as the table.
                  QCOMPARE(w_->QueryPri->rowCount(), 0);
                  checkBoxes();
              }},
             {MsgButton::No, [&] {
                  QCOMPARE(regras(), (QList<QVariantList>{{1, 300}}));
                  QCOMPARE(auditoria("D"), 0);
                  QCOMPARE(w_->QueryPri->rowCount(), 1);
                  checkBoxes();
              }}});
    }
};

QTEST_MAIN(TestAlertaCliRespostas)
#include "tst_alertacli_respostas.moc"
