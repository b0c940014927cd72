// Register and search bases, driven through their buttons over a fixture table.

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <stdexcept>

#include "core/lib/Parametros.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/vrDBControl.h"
#include "platform/db/Connection.h"
#include "platform/forms/ApplicationHint.h"
#include "platform/forms/Forms.h"
#include "platform/forms/MdiHost.h"
#include "tests/core/RegisterFixture.h"
#include "tests/core/forms/CadTeste.h"
#include "tests/support/ScriptedDialogs.h"

using kdv::db::Connection;
using kdv::forms::Forms;
using kdv::test::ScriptedMessages;
using kdv::ui::MsgButton;

namespace {

const QString kDesejaSalvar = QStringLiteral("Deseja salvar as MODIFICAÇÕES efetuadas?");
const QString kExclusao = QStringLiteral("Confirma a exclusão deste registro?");
// saveChecksInOrder tells a question from a refusal by the leading word "Confirma", so this text
// and the next must keep it.
const QString kInclusao = QStringLiteral("Confirma INCLUSÃO?");
const QString kAlteracao = QStringLiteral("Confirma ALTERAÇÃO?");

// One row of LOG_TARV as the tests read it; audits() fills the fields by position, so their order
// here counts.
struct Audit {
    QString tela, dump1, dump2, letra, ip, usuario;
    int cdOp;
};

}  // namespace

class TestCadBase : public kdv::test::RegisterFixture {
    Q_OBJECT

    static QList<Audit> audits() {
        // CDOP is the fourth column of the select but the last field of Audit, which is why r[3]
        // comes after r[6]. The select has no order, so tests check that the list holds exactly
        // one row before they read log[0].
        QList<Audit> list;
        for (const auto& r : rows(QStringLiteral(
                 "SELECT DSTELA, DSLOG1, DSLOG2, CDOP, FLOPERACAO, DSIP, DSUSUARIO FROM LOG_TARV")))
            list.append({r[0].toString(), r[1].toString(), r[2].toString(), r[4].toString(),
                         r[5].toString(), r[6].toString(), r[3].toInt()});
        return list;
    }
    // Gives null when the register closes itself during creation. It does not call Inicializa;
    // menusHintAndActivation does that itself, as an opener would.
    TfrmCadTeste* open() {
        auto* w = Forms::create<TfrmCadTeste>(nullptr);
        if (w)
            kdv::forms::MdiHost::current()->bringToFront(w);
        return w;
    }

private slots:
    // Runs before each data row as well, so a row never sees what another one stored. The tests
    // count on three records with codes 1 to 3, number 1 being ANA and number 2 BIA, and on
    // operator 7.
    void init() {
        setUp(QStringLiteral("DTINCL DATETIME, DTALTER DATETIME, CDOPALTER INT, CDOP INT"));
    }
    void cleanup() { tearDown(); }

    void navigationButtonsFollowThePosition_data() {
        QTest::addColumn<bool>("empty");
        QTest::addColumn<QString>("move");     // button clicked after opening
        // One digit per button: "00111" on the first record means that Primeiro and Anterior are
        // off while Proximo, Ultimo and Exclui are on.
        QTest::addColumn<QString>("enabled");  // of Primeiro, Anterior, Proximo, Ultimo, Exclui
        QTest::newRow("empty set") << true << ""
                                   << "00000";
        QTest::newRow("first") << false << ""
                               << "00111";
        QTest::newRow("middle") << false << "pbProximo"
                                << "11111";
        QTest::newRow("last") << false << "pbUltimo"
                              << "11001";
        // Two clicks already reach the third and last record, so the third click has nowhere to go
        // and the buttons must look as they do in "last".
        QTest::newRow("past the end") << false << "pbProximo pbProximo pbProximo"
                                      << "11001";
        QTest::newRow("back to first") << false << "pbUltimo pbPrimeiro"
                                       << "00111";
        // A record not yet stored can be neither left with these buttons nor deleted, so the
        // result is the same as for an empty set.
        QTest::newRow("inserting") << false << "pbNovo"
                                   << "00000";
    }
    void navigationButtonsFollowThePosition() {
        QFETCH(bool, empty);
        QFETCH(QString, move);
        // The table has to be emptied before open(), because the register reads it while it is
        // being created.
        if (empty)
            db().execute(QStringLiteral("DELETE FROM TESTE"));
        auto* w = open();
        QVERIFY(w);
        // The column holds object names parted by blanks. Skipping empty parts makes an empty text
        // click nothing instead of looking up a button without a name.
        for (const QString& name : move.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            w->findChild<QPushButton*>(name)->click();
        QString enabled;
        // The order of this list must match the order of the digits in the "enabled" column.
        for (auto* b : {w->pbPrimeiro, w->pbAnterior, w->pbProximo, w->pbUltimo, w->pbExclui})
            enabled += b->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        QTEST(enabled, "enabled");
        QVERIFY(w->pbImprime->isHidden());
        QCOMPARE(w->lOper->text(), QStringLiteral("OPERADOR"));
        QCOMPARE(w->CodOperador, 7);
        checkBoxes();
    }

    void pendingChangesQuestion_data() {
        QTest::addColumn<MsgButton>("answer");
        QTest::addColumn<QString>("stored");  // name of record 1 afterwards
        QTest::addColumn<int>("recNo");       // where the cursor is afterwards
        QTest::addColumn<int>("auditRows");
        // Cancel gives up the move, so the cursor stays on 1; No and Yes both go on to 2, and only
        // Yes writes the name and an audit row.
        QTest::newRow("cancel stays") << MsgButton::Cancel << "ANA" << 1 << 0;
        QTest::newRow("no drops") << MsgButton::No << "ANA" << 2 << 0;
        QTest::newRow("yes saves") << MsgButton::Yes << "ANITA" << 2 << 1;
    }
    void pendingChangesQuestion() {
        QFETCH(MsgButton, answer);
        QFETCH(int, auditRows);
        auto* w = open();
        type(w->dfNome, QStringLiteral("ANITA"));
        QVERIFY(w->Modificado);
        QVERIFY(w->pbSalva->isEnabled());
        // One answer is enough even for Yes: saving from this question does not ask "Confirma
        // ALTERAÇÃO?" as the save button does.
        boxes_->answer(answer, kDesejaSalvar);
        w->pbProximo->click();
        QTEST(rows("SELECT NOME FROM TESTE WHERE CDTESTE = 1").value(0).value(0).toString(),
              "stored");
        QTEST(w->QueryPri->recNo(), "recNo");
        // Only Cancel leaves the change pending; No has dropped it and Yes has stored it.
        QCOMPARE(w->Modificado, answer == MsgButton::Cancel);
        QCOMPARE(audits().size(), auditRows);
        QCOMPARE(boxes_->shown().first().buttons,
                 MsgButton::Yes | MsgButton::No | MsgButton::Cancel);
        QCOMPARE(boxes_->shown().first().defaultButton, MsgButton::Cancel);
        checkBoxes();
    }

    // The other moves, a new record and return ask as "next" does; the answer is kept.
    void pendingChangesBeforeEveryWayOut_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<MsgButton>("answer");
        const QList<std::pair<const char*, MsgButton>> answers{
            {"cancel", MsgButton::Cancel}, {"no", MsgButton::No}, {"yes", MsgButton::Yes}};
        // Five buttons with three answers give fifteen rows, with names such as "pbUltimo,
        // cancel".
        for (const char* button : {"pbUltimo", "pbPrimeiro", "pbAnterior", "pbNovo", "pbRetorna"})
            for (const auto& [name, answer] : answers)
                QTest::addRow("%s, %s", button, name) << QString::fromLatin1(button) << answer;
    }
    void pendingChangesBeforeEveryWayOut() {
        QFETCH(QString, button);
        QFETCH(MsgButton, answer);
        auto* w = open();
        // The pointer turns null when the window is destroyed, which is how the test learns that
        // the register is gone. It must be taken now, since w may no longer be used after the
        // click.
        QPointer<QMdiSubWindow> sub = w->mdiSubWindow();
        w->pbProximo->click();  // the middle record, so that every move moves
        type(w->dfNome, QStringLiteral("BIANCA"));
        boxes_->answer(answer, kdv::test::ExpectedBox{
                                   .text = kDesejaSalvar,
                                   .caption = QStringLiteral("Confirmação"),
                                   .buttons = MsgButton::Yes | MsgButton::No | MsgButton::Cancel,
                                   .defaultButton = MsgButton::Cancel});
        w->findChild<QPushButton*>(button)->click();
        settle();
        checkBoxes();
        QCOMPARE(boxes_->shown().size(), 1);
        const bool goesOn = answer != MsgButton::Cancel;
        // The change was made on record 2, whose stored name is BIA, so only Yes may turn it into
        // BIANCA.
        QCOMPARE(rows("SELECT NOME FROM TESTE WHERE CDTESTE = 2").value(0).value(0).toString(),
                 answer == MsgButton::Yes ? QStringLiteral("BIANCA") : QStringLiteral("BIA"));
        QCOMPARE(audits().size(), answer == MsgButton::Yes ? 1 : 0);
        // The window goes in just one combination: the return button with an answer other than
        // Cancel.
        QCOMPARE(!sub, goesOn && button == QLatin1String("pbRetorna"));
        // The register went with its window, so w dangles from here on and the checks below must
        // not run.
        if (!sub)
            return;
        QCOMPARE(w->Modificado, !goesOn);
        const bool novo = goesOn && button == QLatin1String("pbNovo");
        // A cancelled pbNovo must not have started the insert, so the state is checked for the
        // other buttons and answers too.
        QCOMPARE(w->QueryPri->state() == kdv::data::DataSetState::Insert, novo);
        if (novo)
            return;
        // The cursor starts on 2 and Cancel leaves it there. Otherwise pbUltimo leads to 3, while
        // pbPrimeiro and pbAnterior both lead to 1.
        int recNo = 2;
        if (goesOn && button == QLatin1String("pbUltimo"))
            recNo = 3;
        else if (goesOn && button != QLatin1String("pbRetorna"))
            recNo = 1;
        QCOMPARE(w->QueryPri->recNo(), recNo);
        if (!goesOn)
            QCOMPARE(w->dfNome->text(), QStringLiteral("BIANCA"));
    }

    void insertStampsAuditsAndStartsAnother() {
        auto* w = open();
        w->pbNovo->click();
        QCOMPARE(w->QueryPri->state(), kdv::data::DataSetState::Insert);
        type(w->dfCodigo, QStringLiteral("10"));
        type(w->dfNome, QStringLiteral("CAIO"));
        boxes_->answer(MsgButton::Yes, kInclusao);
        // Taken one second early, so that a stamp stored with less precision than the clock does
        // not come out as older than this.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        w->pbSalva->click();
        checkBoxes();
        QCOMPARE(boxes_->shown().first().defaultButton, MsgButton::Yes);

        const auto row = rows(
                             "SELECT NOME, DTINCL, DTALTER, CDOPALTER, CDOP FROM TESTE "
                             "WHERE CDTESTE = 10")
                             .value(0);
        QCOMPARE(row.value(0).toString(), QStringLiteral("CAIO"));
        QVERIFY(row.value(1).toDateTime() >= before);
        QVERIFY(row.value(2).toDateTime() >= before);  // the insert statement names CDOPALTER
        // 7 is the operator's code, the one navigationButtonsFollowThePosition reads from
        // CodOperador. It was not typed, so both columns show the register's stamp.
        QCOMPARE(row.value(3).toInt(), 7);
        QCOMPARE(row.value(4).toInt(), 7);

        const auto log = audits();
        QCOMPARE(log.size(), 1);
        QCOMPARE(log[0].letra, QStringLiteral("I"));
        QCOMPARE(log[0].tela, QStringLiteral("FRMCADTESTE"));  // texts go in upper case
        QCOMPARE(log[0].cdOp, 7);
        QCOMPARE(log[0].dump1, log[0].dump2);
        // The dumps hold values from before the change. A new record has none, so the fields of
        // the select are listed in its order, all NULL, and the two dumps are equal.
        QCOMPARE(log[0].dump2, QStringLiteral("CDTESTE=NULL;NOME=NULL;DTINCL=NULL;DTALTER=NULL;"
                                              "CDOPALTER=NULL;CDOP=NULL"));

        // Continuous insert: an empty new record is ready, nothing is pending.
        QCOMPARE(w->QueryPri->state(), kdv::data::DataSetState::Insert);
        QVERIFY(w->dfNome->text().isEmpty());
        QVERIFY(!w->pbExclui->isEnabled());
        QVERIFY(!w->Modificado);
        // The save button stays enabled for the empty record although nothing is pending, so a
        // click on it has to be answered with a message.
        QVERIFY(w->pbSalva->isEnabled());
        boxes_->answer(MsgButton::Ok, QStringLiteral("Não há operações a consolidar!"));
        w->pbSalva->click();
        checkBoxes();
        // The count is still the one row of the first save: a save with nothing to do is not
        // audited.
        QCOMPARE(audits().size(), 1);
    }

    void editStampsAndAuditsTheOldValue() {
        auto* w = open();
        type(w->dfNome, QStringLiteral("ANITA"));
        boxes_->answer(MsgButton::Yes, kAlteracao);
        w->pbSalva->click();
        checkBoxes();
        const auto row = rows(
                             "SELECT NOME, DTINCL, DTALTER, CDOPALTER, CDOP FROM TESTE "
                             "WHERE CDTESTE = 1")
                             .value(0);
        QCOMPARE(row.value(0).toString(), QStringLiteral("ANITA"));
        // The creation date was empty in the table and stays so, because the update statement does
        // not name DTINCL.
        QVERIFY(row.value(1).isNull());
        QVERIFY(!row.value(2).isNull());
        QCOMPARE(row.value(3).toInt(), 7);
        QCOMPARE(row.value(4).toInt(), 7);
        const auto log = audits();
        QCOMPARE(log.size(), 1);
        QCOMPARE(log[0].letra, QStringLiteral("U"));
        // Both dumps hold old values. The first starts with the key and the old name; the second
        // has the old name but not the key, which did not change.
        QVERIFY(log[0].dump1.startsWith(QStringLiteral("CDTESTE=1;NOME=ANA;")));
        QVERIFY(log[0].dump2.contains(QStringLiteral("NOME=ANA")));
        QVERIFY(!log[0].dump2.contains(QStringLiteral("CDTESTE")));
        QVERIFY(!w->Modificado);
        QCOMPARE(w->QueryPri->state(), kdv::data::DataSetState::Browse);
    }

    void deleteAsksWithNoPreselected_data() {
        QTest::addColumn<MsgButton>("answer");
        QTest::addColumn<int>("left");
        QTest::newRow("yes") << MsgButton::Yes << 2;
        QTest::newRow("no") << MsgButton::No << 3;
    }
    // The cursor is moved to record 2 first, so the test also shows that the current record is the
    // one deleted, not the first of the set.
    void deleteAsksWithNoPreselected() {
        QFETCH(MsgButton, answer);
        QFETCH(int, left);
        auto* w = open();
        w->pbProximo->click();
        boxes_->answer(answer, kExclusao);
        w->pbExclui->click();
        checkBoxes();
        // With No preselected, pressing Enter at once deletes nothing.
        QCOMPARE(boxes_->shown().first().defaultButton, MsgButton::No);
        QCOMPARE(rows("SELECT COUNT(*) FROM TESTE").value(0).value(0).toInt(), left);
        const auto log = audits();
        if (answer == MsgButton::Yes) {
            QCOMPARE(log.size(), 1);
            QCOMPARE(log[0].letra, QStringLiteral("D"));
            // For a delete the second dump does include the key, unlike the one of an edit.
            QVERIFY(log[0].dump2.startsWith(QStringLiteral("CDTESTE=2;NOME=BIA")));
            QCOMPARE(w->QueryPri->recordCount(), 2);
        } else {
            // After No the record is still current and no audit row was written.
            QVERIFY(log.isEmpty());
            QCOMPARE(w->QueryPri->recNo(), 2);
        }
    }

    // A save ends and starts a transaction on the register's database only when the register
    // uses transactions.
    void saveEndsATransactionOnlyWhenUsed_data() {
        QTest::addColumn<bool>("usa");
        QTest::newRow("used") << true;
        QTest::newRow("not used") << false;
    }
    void saveEndsATransactionOnlyWhenUsed() {
        QFETCH(bool, usa);
        // The test begins no transaction itself, so one found open after the save was started by
        // the register.
        auto& connection = db();
        auto* w = open();
        w->UsaTransacao = usa;
        w->BancoTransacao = &connection;
        type(w->dfNome, QStringLiteral("ANITA"));
        boxes_->answer(MsgButton::Yes, kAlteracao);
        w->pbSalva->click();
        checkBoxes();
        QCOMPARE(connection.inTransaction(), usa);
        // The transaction open at this point is the one begun after the save. It is ended here,
        // before the stored name is read.
        if (usa)
            connection.commit();
        QCOMPARE(rows("SELECT NOME FROM TESTE WHERE CDTESTE = 1").value(0).value(0).toString(),
                 QStringLiteral("ANITA"));
    }

    // Inside the window's transaction: the failed delete rolls back what the transaction held
    // and starts the next one.
    void failedDeleteIsUndoneWithOneMessage() {
        auto& connection = db();
        auto* w = open();
        w->UsaTransacao = true;
        w->BancoTransacao = &connection;
        connection.beginTransaction();
        // Record 9 is the probe: it lives only in the open transaction, so its absence at the end
        // proves that the rollback covered more than the failed delete.
        connection.execute(QStringLiteral("INSERT INTO TESTE (CDTESTE, NOME) VALUES (9, 'ZECA')"));
        // The statement names a table that does not exist, so the delete fails in the database and
        // not earlier in the window.
        w->QueryPri->updateStatements().setDeleteSql(
            QStringLiteral("DELETE FROM SEM_TABELA WHERE CDTESTE = :OLD_CDTESTE"));
        boxes_->answer(MsgButton::Yes, kExclusao);
        // Two answers are queued and two boxes must be shown, so a second message about the same
        // error would fail the test.
        boxes_->answer(MsgButton::Ok);  // the database error, once
        w->pbExclui->click();
        checkBoxes();
        QCOMPARE(boxes_->shown().size(), 2);
        QCOMPARE(boxes_->shown().last().caption, QStringLiteral("Informação do Banco de Dados"));
        // The register read its three records before record 9 was inserted. The count is back at 3
        // because the deleted record returned to the set.
        QCOMPARE(w->QueryPri->recordCount(), 3);
        QVERIFY(!w->QueryPri->updatesPending());
        QVERIFY(!w->Modificado);
        QVERIFY(audits().isEmpty());
        QCOMPARE(rows("SELECT COUNT(*) FROM TESTE WHERE CDTESTE = 9").value(0).value(0).toInt(), 0);
        QVERIFY(connection.inTransaction());
    }

    void failedAuditRowDoesNotStopTheSave() {
        // Without its table the audit insert must fail, while the update of TESTE can still
        // succeed.
        db().execute(QStringLiteral("DROP TABLE LOG_TARV"));
        auto* w = open();
        type(w->dfNome, QStringLiteral("ANITA"));
        // The answers are used in this order: the question, the database error, then the
        // register's own message about the log.
        boxes_->answer(MsgButton::Yes, kAlteracao);
        boxes_->answer(MsgButton::Ok);  // the database error of the audit insert
        boxes_->answer(MsgButton::Ok, QStringLiteral("Não foi possível gravar log!"));
        w->pbSalva->click();
        checkBoxes();
        QCOMPARE(boxes_->shown().last().caption, QStringLiteral("Erro"));
        // The new name is stored all the same, so the failed audit row did not undo the update.
        QCOMPARE(rows("SELECT NOME FROM TESTE WHERE CDTESTE = 1").value(0).value(0).toString(),
                 QStringLiteral("ANITA"));
    }

    void unreadableTableClosesTheRegister() {
        const QString keep = TfrmCadTeste::selectSql;
        TfrmCadTeste::selectSql = QStringLiteral("SELECT CDTESTE, NOME FROM SEM_TABELA");
        boxes_->answer(MsgButton::Ok);  // the database error itself
        boxes_->answer(MsgButton::Ok, QStringLiteral("Não foi possível acessar a base de dados."));
        auto* w = Forms::create<TfrmCadTeste>(nullptr);
        // The select text is a static shared by the tests of this program. It is put back before
        // the first check, because a failed QVERIFY leaves the function at once and later tests
        // would open with the wrong table.
        TfrmCadTeste::selectSql = keep;
        // A register that closes during its own creation is handed back as null, not as a pointer
        // to a closed window.
        QVERIFY(!w);
        checkBoxes();
        QCOMPARE(boxes_->shown().last().caption, QStringLiteral("Erro"));
        QCOMPARE(boxes_->shown().last().icon, kdv::ui::MsgIcon::Error);
        settle();
        // No empty frame may remain in the MDI area after the failed opening.
        QVERIFY(area_->subWindowList().isEmpty());
    }

    // A register that sets no select part reads nothing at creation and stays open, its print
    // button hidden.
    void registerWithoutSelectReadsNothing() {
        const QString keep = TfrmCadTeste::selectSql;
        TfrmCadTeste::selectSql.clear();
        // The guarded pointer shows whether the register survives settle(); a plain one could not
        // tell an open window from a deleted one.
        QPointer<TfrmCadTeste> w = Forms::create<TfrmCadTeste>(nullptr);
        TfrmCadTeste::selectSql = keep;
        settle();
        QVERIFY(w);
        checkBoxes();
        QVERIFY(boxes_->shown().isEmpty());
        QVERIFY(!w->QueryPri->isActive());
        QVERIFY(w->pbImprime->isHidden());
    }

    void operatorRegisterKeepsItsOwnCode() {
        const QString keep = TfrmCadTeste::insertSql;
        // Only the text of this statement matters. The test edits a record, so the insert never
        // runs and no table OP is needed.
        TfrmCadTeste::insertSql = QStringLiteral(
            "INSERT INTO OP (CDTESTE, NOME, DTINCL, CDOP) VALUES (:CDTESTE, :NOME, :DTINCL, "
            ":CDOP)");
        auto* w = open();
        TfrmCadTeste::insertSql = keep;
        // The update now names CDOPALTER, but the insert text above does not. As the column stays
        // empty, it is the insert text that decides about the stamp.
        w->QueryPri->updateStatements().setModifySql(
            QStringLiteral("UPDATE TESTE SET NOME = :NOME, CDOP = :CDOP, CDOPALTER = :CDOPALTER "
                           "WHERE CDTESTE = :OLD_CDTESTE"));
        type(w->dfNome, QStringLiteral("ANITA"));
        boxes_->answer(MsgButton::Yes, kAlteracao);
        w->pbSalva->click();
        checkBoxes();
        // Neither CDOP (the statement inserts INTO OP) nor CDOPALTER (not named) is stamped.
        const auto row = rows("SELECT CDOP, CDOPALTER FROM TESTE WHERE CDTESTE = 1").value(0);
        // 3 is what the record held before the save; a stamp would have put the operator's 7
        // there.
        QCOMPARE(row.value(0).toInt(), 3);
        QVERIFY(row.value(1).isNull());
    }

    // "&Novo" reads the table again and moves to the last record before inserting: dropping the
    // new record shows the last one.
    void newInsertsAfterMovingToTheLastRecord() {
        auto* w = open();
        w->pbNovo->click();
        checkBoxes();
        QCOMPARE(w->QueryPri->state(), kdv::data::DataSetState::Insert);
        // Dropping the new record uncovers the cursor's place. open() leaves it on record 1, so
        // the 3 below can only come from the move made by pbNovo.
        w->QueryPri->cancel();
        QCOMPARE(w->QueryPri->recNo(), 3);
    }

    void saveWithoutChangesAfterNew() {
        auto* w = open();
        w->pbNovo->click();
        QVERIFY(w->pbSalva->isEnabled());
        boxes_->answer(MsgButton::Ok, QStringLiteral("Não há operações a consolidar!"));
        w->pbSalva->click();
        checkBoxes();
        // Here the message is a warning under "Aviso", unlike the confirmation questions.
        QCOMPARE(boxes_->shown().first().caption, QStringLiteral("Aviso"));
        QCOMPARE(boxes_->shown().first().icon, kdv::ui::MsgIcon::Warning);
        QVERIFY(audits().isEmpty());
    }

    // "Salvar" checks in turn that there is something to save, that the required field is
    // filled, and asks; each case fails the later checks too, so only the first may speak.
    void saveChecksInOrder_data() {
        saveCheckColumns();
        const QString obrigatorio = QStringLiteral("O Campo Nome deve ser preenchido!");
        // The last two columns are the state afterwards: how many records TESTE has and the name
        // stored for record 1.
        QTest::newRow("new, nothing typed, name empty")
            << true << "" << QString() << "Não há operações a consolidar!" << 3 << "ANA";
        // Something was typed, so the first check passes and the empty name is the next thing to
        // stop the save, before any question.
        QTest::newRow("new, code typed, name empty")
            << true << "4" << QString() << obrigatorio << 3 << "ANA";
        // The only row that ends with four records, since it passes the checks and its question is
        // answered with Yes.
        QTest::newRow("new, code and name") << true << "4"
                                            << "ZULU" << kInclusao << 4 << "ANA";
        QTest::newRow("edit, name erased") << false << ""
                                           << "" << obrigatorio << 3 << "ANA";
        QTest::newRow("edit, name changed") << false << ""
                                            << "ANITA" << kAlteracao << 3 << "ANITA";
    }
    void saveChecksInOrder() {
        QFETCH(QString, box);
        auto* w = open();
        // The required field is added to the open register and bound to the same query; it stands
        // in for dfNome when the name is entered.
        auto* obrigatorio = kdv::test::addRequiredName(w->Panel1, w->QueryPri);
        enterAndSave(w->pbNovo, w->dfCodigo, obrigatorio, w->pbSalva);
        QTEST(rows("SELECT COUNT(*) FROM TESTE").value(0).value(0).toInt(), "records");
        QTEST(rows("SELECT NOME FROM TESTE WHERE CDTESTE = 1").value(0).value(0).toString(),
              "stored");
        // A question means the save went through and left one audit row; "Não há operações a
        // consolidar!" and "O Campo Nome deve ser preenchido!" mean it was stopped and left none.
        QCOMPARE(audits().size(), box.startsWith(QLatin1String("Confirma")) ? 1 : 0);
        if (box.startsWith(QLatin1String("O Campo"))) {
            QCOMPARE(boxes_->shown().first().caption, QStringLiteral("Campo Obrigatório"));
            // After the refusal the focus stands on the empty field, so the operator can fill it
            // at once, and what was typed is still pending.
            QCOMPARE(obrigatorio->window()->focusWidget(), obrigatorio);
            QVERIFY(w->Modificado);
        }
    }

    // Yes to the pending-changes question with the required field empty saves nothing and does
    // not move.
    void pendingChangesWithTheRequiredFieldEmpty() {
        auto* w = open();
        auto* obrigatorio = kdv::test::addRequiredName(w->Panel1, w->QueryPri);
        erase(obrigatorio);
        // Yes starts a save that meets the same check as the save button, so the refusal follows
        // as a second box.
        boxes_->answer(MsgButton::Yes, kDesejaSalvar);
        boxes_->answer(MsgButton::Ok, QStringLiteral("O Campo Nome deve ser preenchido!"));
        w->pbProximo->click();
        checkBoxes();
        // The save did not happen, so the move to the next record is given up too; going on would
        // lose the change.
        QCOMPARE(w->QueryPri->recNo(), 1);
        QVERIFY(w->Modificado);
        QCOMPARE(obrigatorio->window()->focusWidget(), obrigatorio);
        QCOMPARE(rows("SELECT NOME FROM TESTE WHERE CDTESTE = 1").value(0).value(0).toString(),
                 QStringLiteral("ANA"));
        QVERIFY(audits().isEmpty());
    }

    void failedSaveCommitsNothing() {
        auto& connection = db();
        auto* w = open();
        w->UsaTransacao = true;
        w->BancoTransacao = &connection;
        connection.beginTransaction();  // the window's transaction, holding work of its own
        // Record 9 stands for other work in the same transaction. It is looked up after the failed
        // save and again after the move.
        connection.execute(QStringLiteral("INSERT INTO TESTE (CDTESTE, NOME) VALUES (9, 'ZECA')"));
        // The update looks for the old key 1 and tries to write key 2, which BIA already has, so
        // the database refuses it.
        type(w->dfCodigo, QStringLiteral("2"));  // the key of another record
        boxes_->answer(MsgButton::Yes, kAlteracao);
        boxes_->answer(MsgButton::Ok);  // duplicate value
        w->pbSalva->click();
        QVERIFY(w->Modificado);
        // Unlike a failed delete, a failed save leaves the transaction alone: record 9 is still
        // there and the change can be corrected and saved again.
        QVERIFY(connection.inTransaction());
        QCOMPARE(rows("SELECT COUNT(*) FROM TESTE WHERE CDTESTE = 9").value(0).value(0).toInt(), 1);
        // Moving on without saving rolls the whole transaction back and starts the next one.
        boxes_->answer(MsgButton::No, kDesejaSalvar);
        w->pbProximo->click();
        checkBoxes();
        // No has dropped more than the typed key: the rollback took record 9 with it.
        QCOMPARE(rows("SELECT COUNT(*) FROM TESTE WHERE CDTESTE = 9").value(0).value(0).toInt(), 0);
        QVERIFY(connection.inTransaction());
        QCOMPARE(rows("SELECT NOME FROM TESTE WHERE CDTESTE = 1").value(0).value(0).toString(),
                 QStringLiteral("ANA"));
    }

    // A stamp that names a field the query lacks fails before the apply: the operator is told,
    // and the change stays pending.
    void errorBeforeTheApplyIsShown() {
        const QString keep = TfrmCadTeste::selectSql;
        // The select leaves out CDOPALTER while the insert statement still names it, so the stamp
        // looks for a field the query does not have.
        TfrmCadTeste::selectSql =
            QStringLiteral("SELECT CDTESTE, NOME, DTINCL, DTALTER, CDOP FROM TESTE (NOLOCK)");
        auto* w = open();
        TfrmCadTeste::selectSql = keep;
        type(w->dfNome, QStringLiteral("ANITA"));
        boxes_->answer(MsgButton::Yes, kAlteracao);
        boxes_->answer(MsgButton::Ok);
        w->pbSalva->click();
        checkBoxes();
        const auto& box = boxes_->shown().last();
        QCOMPARE(box.caption, QStringLiteral("Informação do Banco de Dados"));
        QCOMPARE(box.icon, kdv::ui::MsgIcon::Information);
        // The message has to name the field, so that the operator can report what went wrong.
        QVERIFY2(box.text.contains(QLatin1String("CDOPALTER")), qPrintable(box.text));
        QVERIFY(w->Modificado);
        // The record is still being edited and nothing was sent, so neither the table nor the
        // audit has changed.
        QCOMPARE(w->QueryPri->state(), kdv::data::DataSetState::Edit);
        QCOMPARE(rows("SELECT NOME FROM TESTE WHERE CDTESTE = 1").value(0).value(0).toString(),
                 QStringLiteral("ANA"));
        QVERIFY(audits().isEmpty());
    }

    // What a descendant's check raises in a button's action reaches the operator in the
    // application's error box, on the register and on its search window alike.
    void errorsEscapingAButtonEndInTheErrorBox() {
        const QString titulo = QStringLiteral("KDV - Sistema de Gerenciamento Risco");
        // The error box takes its caption from the application title, so a known title is set to
        // compare with.
        kdv::ui::setApplicationTitle(titulo);
        auto* w = open();
        // Makes a slot that throws the given text. Only the pointer is kept, which is enough
        // because the texts are literals and live as long as the program.
        const auto recusa = [](const char* texto) {
            return [texto] { throw std::runtime_error(texto); };
        };
        // The signal comes while the new-record button is at work, so the exception leaves through
        // that button's action.
        connect(w->QueryPri, &kdv::data::DataSet::beforeInsert, w,
                recusa("Inclusão recusada pelo cadastro."));
        boxes_->answer(MsgButton::Ok, QStringLiteral("Inclusão recusada pelo cadastro."));
        w->pbNovo->click();

        // The refused insert left nothing pending, so the search opens without a question and
        // needs no answer queued.
        w->pbPesquisa->click();
        QPointer<TfrmPesqM2> p = w->FormPesquisa;
        // Connected after the search window exists but before the search runs, so opening the
        // query for pbPesq triggers the error.
        connect(p->QueryCons, &kdv::data::DataSet::afterOpen, p,
                recusa("Pesquisa recusada pela janela."));
        boxes_->answer(MsgButton::Ok, QStringLiteral("Pesquisa recusada pela janela."));
        p->pbPesq->click();
        // The title belongs to the whole application and is cleared before the checks, since a
        // failed check would leave it set for later tests.
        kdv::ui::setApplicationTitle({});
        checkBoxes();
        for (const auto& box : boxes_->shown()) {
            QCOMPARE(box.icon, kdv::ui::MsgIcon::Error);
            QCOMPARE(box.caption, titulo);
        }
    }

    void searchStopsWhenTheQuestionIsCancelled() {
        auto* w = open();
        type(w->dfNome, QStringLiteral("ANITA"));
        boxes_->answer(MsgButton::Cancel, kDesejaSalvar);
        w->pbPesquisa->click();
        checkBoxes();
        // The base refused the click, so TfrmCadTeste::pbPesquisaClick returned before it created
        // the search window.
        QVERIFY(!w->FormPesquisa);
        QVERIFY(w->Modificado);
    }

    // The button and the Esc key take the same way out and ask the same question. Cancel keeps the
    // window with its change; No closes it and ANITA is never stored.
    void returnAsksOnlyWhenThereIsSomethingToSave() {
        auto* w = open();
        QPointer<QMdiSubWindow> sub = w->mdiSubWindow();
        type(w->dfNome, QStringLiteral("ANITA"));
        boxes_->answer(MsgButton::Cancel, kDesejaSalvar);
        w->pbRetorna->click();
        settle();
        QVERIFY(sub);
        w->CodModulo = 20;
        boxes_->answer(MsgButton::No, kDesejaSalvar);
        QTest::keyClick(w, Qt::Key_Escape);  // Esc is the cancel button
        settle();
        QVERIFY(!sub);
        checkBoxes();
        QCOMPARE(rows("SELECT NOME FROM TESTE WHERE CDTESTE = 1").value(0).value(0).toString(),
                 QStringLiteral("ANA"));
    }

    // "&Retornar" asks about pending changes only when "&Salvar" is there to save them: shown
    // and enabled. Otherwise the register closes unasked and the change is not written.
    void returnAsksOnlyWhileSaveCanSave_data() {
        QTest::addColumn<bool>("saveHidden");
        QTest::addColumn<bool>("saveEnabled");
        QTest::addColumn<bool>("asks");
        // Both conditions must hold for the question to appear, so of the four combinations only
        // this one asks.
        QTest::newRow("save shown and enabled") << false << true << true;
        QTest::newRow("save disabled") << false << false << false;
        QTest::newRow("save hidden") << true << true << false;
        QTest::newRow("save hidden and disabled") << true << false << false;
    }
    void returnAsksOnlyWhileSaveCanSave() {
        QFETCH(bool, saveHidden);
        QFETCH(bool, saveEnabled);
        QFETCH(bool, asks);
        auto* w = open();
        QPointer<QMdiSubWindow> sub = w->mdiSubWindow();
        type(w->dfNome, QStringLiteral("ANITA"));
        QVERIFY(w->Modificado);
        // Done after the typing, so that nothing the change itself does to the button can undo the
        // state under test.
        w->pbSalva->setHidden(saveHidden);
        w->pbSalva->setEnabled(saveEnabled);
        // An answer is queued only where the question is expected; in the other rows the register
        // has to close with no box at all.
        if (asks)
            boxes_->answer(MsgButton::Cancel, kDesejaSalvar);
        w->pbRetorna->click();
        settle();
        checkBoxes();
        QCOMPARE(boxes_->shown().size(), asks ? 1 : 0);
        QCOMPARE(bool(sub), asks);  // a cancelled question keeps the register open
        QCOMPARE(rows("SELECT NOME FROM TESTE WHERE CDTESTE = 1").value(0).value(0).toString(),
                 QStringLiteral("ANA"));
    }

    void searchHandsOneRowBack() {
        auto* w = open();
        w->pbPesquisa->click();
        QPointer<TfrmPesqM2> pesquisa = w->FormPesquisa;
        QVERIFY(pesquisa);
        // FormPesquisa is declared with the base type. The cast holds because TfrmCadTeste's
        // search click creates a TfrmPesqTeste.
        auto* p = static_cast<TfrmPesqTeste*>(pesquisa.data());
        QCOMPARE(p->lOper->text(), QStringLiteral("OPERADOR"));
        QVERIFY(p->pbImp->isHidden());
        // "B" is searched as "B%", which matches only BIA, record 2.
        p->dfNome->setText(QStringLiteral("B"));
        p->pbPesq->click();
        QCOMPARE(p->QueryCons->recordCount(), 1);
        // With a row found, select becomes the default button, so the Enter key below picks it
        // without a click.
        QCOMPARE(p->defaultButton(), p->pbSel);
        QVERIFY(p->pbSel->isEnabled());
        QTest::keyClick(p->dfNome, Qt::Key_Return);  // Enter takes the default button
        settle();
        QVERIFY(!pesquisa);
        // The register read again with the condition of the search, so it holds just the matching
        // record and not the three it opened with.
        QCOMPARE(w->QueryPri->recordCount(), 1);
        QCOMPARE(w->QueryPri->fieldByName(QStringLiteral("CDTESTE")).value().toInt(), 2);
        QCOMPARE(w->dfNome->text(), QStringLiteral("BIA"));
        checkBoxes();
    }

    // The register reads again with the search's where and order parts and shows the row
    // handed back.
    void searchReturnReadsInTheSearchOrder() {
        auto* w = open();
        w->pbPesquisa->click();
        auto* p = static_cast<TfrmPesqTeste*>(w->FormPesquisa.data());
        // Replaces the order given in the search window's FormCreate. The register itself reads in
        // ascending order, so a descending result can only come from the search.
        p->SQLOrderRetorno = QStringLiteral("ORDER BY CDTESTE DESC");
        p->pbPesq->click();
        QCOMPARE(p->QueryCons->recordCount(), 3);
        // The search lists by name, so the code of its first row is read from the query instead of
        // being assumed.
        const int chosen = p->QueryCons->fieldByName(QStringLiteral("CDTESTE")).value().toInt();
        p->pbSel->click();
        settle();
        checkBoxes();
        QCOMPARE(w->QueryPri->recordCount(), 3);
        QCOMPARE(w->QueryPri->fieldByName(QStringLiteral("CDTESTE")).value().toInt(), chosen);
        // In descending order the codes 3, 2, 1 stand at places 1, 2, 3, so a code's place is 4
        // minus the code: code 1 is found at place 3.
        QCOMPARE(w->QueryPri->recNo(), 4 - chosen);
        w->QueryPri->first();
        QCOMPARE(w->QueryPri->fieldByName(QStringLiteral("CDTESTE")).value().toInt(), 3);
    }

    void quotesInCriteriaAreOnlyValues_data() {
        QTest::addColumn<QString>("criterio");
        QTest::addColumn<int>("found");
        QTest::newRow("quote in the name") << "D'Á" << 1;
        // Pasted into the statement, this text would make the condition true for the whole table.
        // As a bound value it is just a name that no record has, so nothing is found.
        QTest::newRow("quote that would end the literal") << "x' OR '1'='1" << 0;
    }
    void quotesInCriteriaAreOnlyValues() {
        QFETCH(QString, criterio);
        auto* w = open();
        w->pbPesquisa->click();
        auto* p = static_cast<TfrmPesqTeste*>(w->FormPesquisa.data());
        p->dfNome->setText(criterio);
        p->pbPesq->click();
        checkBoxes();  // no database error either
        QTEST(p->QueryCons->recordCount(), "found");
        // Select follows the result: enabled for the one row found, disabled for none.
        QCOMPARE(p->pbSel->isEnabled(), p->QueryCons->recordCount() > 0);
    }

    void searchWithSeveralRowsClearAndReturn() {
        auto* w = open();
        w->pbPesquisa->click();
        QPointer<TfrmPesqM2> p = w->FormPesquisa;
        // The focus is placed on the search button first, so that its move to the grid can be
        // seen.
        p->pbPesq->setFocus();
        p->pbPesq->click();
        QCOMPARE(p->QueryCons->recordCount(), 3);
        QCOMPARE(p->focusWidget(), p->DBGrid1);  // several rows: the grid takes the focus
        // The default is set back to the search button by hand; otherwise the check after the
        // scroll could pass without the scroll doing anything.
        p->setDefaultButton(p->pbPesq);
        p->QueryCons->next();  // a scroll through several rows makes select the default
        QCOMPARE(p->defaultButton(), p->pbSel);
        // Clearing closes the query, so there is no row left to select and the search button
        // becomes the default again.
        p->pbLimpa->click();
        QVERIFY(!p->QueryCons->isActive());
        QVERIFY(!p->pbSel->isEnabled());
        QCOMPARE(p->defaultButton(), p->pbPesq);
        p->pbRet->click();
        settle();
        QVERIFY(!p);
        QCOMPARE(w->QueryPri->recordCount(), 3);  // nothing handed back
    }

    void consultationModeHandsNothingBack() {
        auto* w = open();
        w->pbPesquisa->click();
        QPointer<TfrmPesqM2> p = w->FormPesquisa;
        p->pbPesq->click();
        p->Inicializa();  // outside the consultation mode select stays as the search left it
        QVERIFY(p->pbSel->isEnabled());
        // Setting Modo alone is not what the test relies on: Inicializa is called again, and the
        // select button is disabled after it.
        p->Modo = QLatin1Char('C');
        p->Inicializa();
        QVERIFY(!p->pbSel->isEnabled());
        // A search that finds rows would normally enable select; in this mode it must stay
        // disabled.
        p->pbPesq->click();
        QVERIFY(!p->pbSel->isEnabled());
        // Called directly, past the disabled button. RetornaSelecao returns early in mode C, so
        // the window stays open and Selecionou stays false.
        p->pbSelClick();
        settle();
        QVERIFY(p);
        QVERIFY(!p->Selecionou);
    }

    // Select with no row found hands nothing back, however it is asked for.
    void selectNeedsARow() {
        auto* w = open();
        // The register waits on record 2 rather than on the first, so a fresh reading or a
        // handed-back row would show as a change at the end.
        w->pbProximo->click();
        w->pbPesquisa->click();
        QPointer<TfrmPesqM2> p = w->FormPesquisa;
        static_cast<TfrmPesqTeste*>(p.data())->dfNome->setText(QStringLiteral("NINGUEM"));
        p->pbPesq->click();
        QVERIFY(!p->pbSel->isEnabled());
        // The double click is a second way to select that does not pass through the disabled
        // button, so it needs a refusal of its own.
        emit p->DBGrid1->recordDoubleClicked();
        settle();
        // Two checks are needed, since a window could be closed without being deleted yet.
        QVERIFY(p);
        QVERIFY(!p->isClosed());
        QVERIFY(!p->Selecionou);
        QCOMPARE(w->QueryPri->fieldByName(QStringLiteral("CDTESTE")).value().toInt(), 2);
        checkBoxes();
    }

    // The grid's double-click hint stays only where a double click can hand a row back.
    void gridHintByMode_data() {
        QTest::addColumn<bool>("consulta");
        QTest::newRow("selection") << false;
        QTest::newRow("consultation") << true;
    }
    void gridHintByMode() {
        QFETCH(bool, consulta);
        auto* w = open();
        w->pbPesquisa->click();
        QPointer<TfrmPesqM2> p = w->FormPesquisa;
        if (consulta)
            p->Modo = QLatin1Char('C');
        // Going to the register and back activates the search window again, now that Modo is set,
        // so the hint is judged in the mode under test.
        kdv::forms::MdiHost::current()->bringToFront(w);
        kdv::forms::MdiHost::current()->bringToFront(p);
        settle();
        QCOMPARE(kdv::forms::hintOf(p->DBGrid1),
                 consulta ? QString()
                          : QStringLiteral("Duplo click para retornar para a tela anterior "
                                           "selecionando o registro corrente"));
    }

    void menusHintAndActivation() {
        // The register keeps pointers to these two locals, so it has to be closed before the
        // function ends; the last steps see to that.
        QMenu janela;
        QAction chamador(QStringLiteral("Teste"));
        auto* w = open();
        w->MenuChamador = &chamador;
        w->MenuJanela = &janela;
        w->Inicializa();  // the opener's second call
        // The menu entry that opened the register is off while it is open and comes back when it
        // closes.
        QVERIFY(!chamador.isEnabled());
        QVERIFY(w->mdiSubWindow()->isMaximized());

        // The hint has a short and a long part split by a bar; the message line shows only the
        // long one.
        kdv::forms::ApplicationHint::instance().setHint(QStringLiteral("Novo|Limpa os campos"));
        QCOMPARE(w->lMsg->text(), QStringLiteral("Limpa os campos"));

        w->pbPesquisa->click();
        QPointer<TfrmPesqM2> p = w->FormPesquisa;
        // The window menu is off while the search is open and on again once it has returned.
        QVERIFY(!janela.isEnabled());
        // The new search window starts with an empty message line and does not repeat the hint
        // shown in the register.
        QCOMPARE(p->lMsg->text(), QString());
        p->pbRet->click();
        settle();
        QVERIFY(janela.isEnabled());

        // The register goes with its search window open: nothing stays disabled.
        w->pbPesquisa->click();
        QVERIFY(!janela.isEnabled());
        // The search window never gets its own return here, so closing the register has to restore
        // both the window menu and the calling entry.
        w->pbRetorna->click();
        settle();
        QVERIFY(janela.isEnabled());
        QVERIFY(chamador.isEnabled());
        QVERIFY(area_->subWindowList().isEmpty());
        checkBoxes();
    }

    void wherePrefix_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        // No condition means no WHERE at all; a bare keyword would break the statement.
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("plain") << "NOME = :N"
                               << " WHERE NOME = :N";
        QTest::newRow("lower where") << "where NOME = :N"
                                     << "where NOME = :N";
        QTest::newRow("blanks then WHERE") << "   WHERE X = 1"
                                           << "   WHERE X = 1";
        // The word starts after ten blank characters and is still recognised, so leading white
        // space does not count towards the limit of ten.
        QTest::newRow("line break and indentation then WHERE") << "\r\n        WHERE X = 1"
                                                               << "\r\n        WHERE X = 1";
        QTest::newRow("tabs then where") << "\t\t\t\t\t\twhere X = 1"
                                         << "\t\t\t\t\t\twhere X = 1";
        // This WHERE belongs to the inner select. It stands far beyond the limit, so the outer
        // condition still gets its own keyword.
        QTest::newRow("where late") << "A = 1 AND B IN (SELECT C FROM D WHERE E = 1)"
                                    << " WHERE A = 1 AND B IN (SELECT C FROM D WHERE E = 1)";
        // The word fills characters 6 to 10, just inside the limit, so the text is left as it is.
        QTest::newRow("within ten") << "(1=1)WHERE"
                                    << "(1=1)WHERE";
        // One blank more moves the word to characters 7 to 11. Its end lies past the tenth
        // character, so the prefix is added.
        QTest::newRow("just past ten") << "(1=1) WHERE"
                                       << " WHERE (1=1) WHERE";
    }
    void wherePrefix() {
        QFETCH(QString, texto);
        // comWhere is static and works on the text alone, so no window is opened here.
        QTEST(TfrmPesqM2::comWhere(texto), "esperado");
    }
};

QTEST_MAIN(TestCadBase)
#include "tst_cadbase.moc"
