// A customer's driving profile driven as the operator drives it, with scripted boxes, offscreen
// on the embedded engine: one profile per customer, the speed checks and tolerance, the speed
// list per vehicle type, the alert grid's rules and checks, the all-or-nothing save and the
// history the database keeps.

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/forms/SubCadastro.h"
#include "customers/uCadPerfilConducaoCli.h"
#include "platform/base/Clock.h"
#include "platform/controls/DBGrid.h"
#include "platform/data/DataSet.h"
#include "tests/customers/AmbienteCliente.h"
#include "tests/support/DigitaCelula.h"
#include "tests/support/Foto.h"
#include "tests/support/WrittenRows.h"

using kdv::ui::MsgButton;

namespace {

// One text covers both directions of the check: paresDeVelocidade expects it when a maximum is set
// too low and when a minimum is set too high.
const QString kPar =
    QStringLiteral("O valor da velocidade máxima deve ser maior que o valor de velocidade mínima.");
// The saves below ask this before "Confirma ...", because the fixture gives a time to only one of
// the ten events. A save test therefore queues this answer first and the confirmation second. The
// checks in regrasDosTempos stop the save before this question, so no answer for it is queued
// there.
const QString kVazio = QStringLiteral(
    "Existem registros com a coluna \"Tempo\" vazia. Deseja salvar estes registros SEM a "
    "configuração de \"Tempo\"?");

}  // namespace

// Each test follows one pattern: open the window on the fixture's data, queue the answers for the
// boxes to come, act through the controls or data sets, check the boxes with confereCaixas, then
// read the database directly. The answers come first because a box opens and is answered inside
// the click or the setValue that causes it.
class TestPerfilConducao : public QObject {
    Q_OBJECT

    std::unique_ptr<kdv::test::AmbienteCliente> amb_;

    // Reads the database itself and not the window's data sets, so a value that is merely pending
    // in the window can't pass for a saved one.
    QVariant valor(const QString& sql) const { return amb_->db->value(sql); }

    // The window is made by its registered name, and the customer and module are set before
    // callInicializa, so that the initialization already finds them. The result is null when the
    // registry makes no window or makes one of another class.
    TfrmCadPerfilConducaoCli* abre(int cdCliente) {
        kdv::forms::Form* w =
            kdv::forms::WindowRegistry::create(QStringLiteral("TfrmCadPerfilConducaoCli"), nullptr);
        if (!w)
            return nullptr;
        kdv::forms::setWindowField(w, "CdCliente", cdCliente);
        kdv::forms::setWindowField(w, "CodModulo", 20);
        kdv::forms::callInicializa(w);
        kdv::test::assenta();
        return qobject_cast<TfrmCadPerfilConducaoCli*>(w);
    }

    // A warning of the window's messages ("Mensagem" of kind 1).
    static kdv::test::ExpectedBox aviso(const QString& texto) {
        // Besides the text, this form states the icon, caption and buttons, where the tests that
        // pass a plain string state the text alone. Designated initializers must keep the order in
        // which ExpectedBox declares its members.
        return {.text = texto,
                .icon = kdv::ui::MsgIcon::Warning,
                .caption = QStringLiteral("Atenção!"),
                .buttons = MsgButton::Ok};
    }

    // Both sides count: a box that no test announced and an announced box that never came. A
    // failing QCOMPARE returns from this helper alone, so the calling test is marked as failed but
    // runs on.
    void confereCaixas() {
        QCOMPARE(amb_->caixas->unexpected(), QStringList());
        QCOMPARE(amb_->caixas->pending(), 0);
    }

    // What a control does: the data set into edit, then the field.
    static void poe(kdv::data::DataSet* ds, const QString& campo, const QVariant& v) {
        // A data set that is already editing or inserting is left as it is, so several calls can
        // fill the same pending row. Nothing is posted here; a test either posts itself or leaves
        // the pending values to the window's save.
        if (ds->state() == kdv::data::DataSetState::Browse)
            ds->edit();
        ds->fieldByName(campo).setValue(v);
    }

    static QModelIndex celula(kdv::controls::DBGrid* g, int linha, int coluna) {
        return g->model()->index(linha, coluna);
    }
    // The alert grid's row of an event.
    static int linhaDe(TfrmCadPerfilConducaoCli* w, const QString& descricao) {
        // Field 0 of the data set holds the event's description. The row returned counts from 0,
        // while setRecNo counts from 1, which is why the callers add 1 before they move the
        // cursor.
        for (int r = 0; r < w->qryAlertas->rowCount(); ++r)
            if (w->qryAlertas->valueAt(r, 0).toString() == descricao)
                return r;
        return -1;
    }
    static bool poeTempo(TfrmCadPerfilConducaoCli* w, const QString& descricao,
                         const QString& tempo) {
        // The time goes through the grid's model (column 1), not straight into the field, so the
        // checks of the cell run. The result is false when the cell refuses the text, as tempos
        // expects for "25:00".
        return w->grdAlertas->model()->setData(celula(w->grdAlertas, linhaDe(w, descricao), 1),
                                               tempo);
    }

private slots:
    // Qt Test calls this before each test function and again for each row of a data-driven one, so
    // what a test writes to the database never reaches the next.
    void init() {
        amb_ = std::make_unique<kdv::test::AmbienteCliente>();
        auto& db = *amb_->db;
        // Types 1 and 2 are taken by the profile's speed rows below, which leaves 3 as the type a
        // test can give to a new row without a clash.
        db.exec(
            QStringLiteral("INSERT INTO TipoVeic (cdTpVeic, dsTpVeic, flAtivo) VALUES "
                           "(1, 'CARRETA', 1), (2, 'TRUCK', 1), (3, 'VAN', 1), (4, 'OUTRO', 0)"));
        // Type 150 is the one the fixture's profile uses. Type 5, of class 1, must stay out of the
        // alert grid's list, as tiposDeNaoConformidadeDesdeClasse100 checks.
        db.exec(
            QStringLiteral("INSERT INTO TipoNConf (cdTpNConf, dstiponconf, cdClasseNConf) "
                           "VALUES (150, 'DIRECAO SEM PAUSA', 100), (5, 'ALERTA', 1)"));
        // The key is fixed at 40 so that tests can name it. The pairs of maximum and minimum are
        // 100/60, 90/50 and 70/40, and the expected values of paresDeVelocidade rest on them. Of
        // the ten events only the driving time is set: 240 minutes, which the grid shows as 04:00,
        // with its alert on and non-conformity type 150.
        db.exec(QStringLiteral(
            "SET IDENTITY_INSERT PerfilConducaoCli ON;"
            "INSERT INTO PerfilConducaoCli (cdPerfilConducaoCli, cdCli, vlVelocMaxSemChuva, "
            "vlVelocMinSemChuva, vlVelocMaxSemChuvaVazio, vlVelocMinSemChuvaVazio, "
            "vlVelocMaxComChuva, vlVelocMinComChuva, vlTempoDirecao, flGeraAlertaDirecao, "
            "flGeraNConfDirecao, cdTpNconfDirecao) VALUES (40, 101, 100, 60, 90, 50, 70, 40, "
            "240, 1, 1, 150);"
            "SET IDENTITY_INSERT PerfilConducaoCli OFF"));
        // Row 501 holds type 1 at 80 and row 502 type 2 at 70, both active. The tests tell a
        // changed row from a new one by these keys.
        db.exec(QStringLiteral(
            "SET IDENTITY_INSERT ControleVelTipoVeic ON;"
            "INSERT INTO ControleVelTipoVeic (CDCONTROLEVELTIPOVEIC, CDPERFILCONDUCAOCLI, "
            "CDTPVEIC, VLVELOCEXCESSO, FLATIVO) VALUES (501, 40, 1, 80, 1), (502, 40, 2, 70, 1);"
            "SET IDENTITY_INSERT ControleVelTipoVeic OFF"));
        // the history of the fixture's own insert
        db.exec(QStringLiteral("DELETE FROM HistPerfilConducaoCli"));
    }

    // Qt Test runs this after failed tests too, so the old environment is gone before init builds
    // the next one.
    void cleanup() { amb_.reset(); }

    // One profile per customer: "Novo" only for a customer without one.
    void novoSoSemPerfil() {
        auto* w = abre(101);
        QVERIFY(w);
        // Customer 101 owns profile 40, so a second one can't be started, while the existing one
        // can be saved.
        QVERIFY(!w->pbNovo->isEnabled());
        QVERIFY(w->pbSalva->isEnabled());
        QCOMPARE(w->ExcessoVelocidade->dados()->rowCount(), 2);
        QCOMPARE(w->qryAlertas->rowCount(), 10);
        kdv::test::foto(*w, QStringLiteral("perfil_velocidade"));
        // The tab has to be the current one before the picture is taken, or the picture would show
        // the speeds again.
        w->pgcPerfilConducao->setCurrentWidget(w->tsAlertas);
        kdv::test::foto(*w, QStringLiteral("perfil_alertas"));
        auto* outro = abre(102);
        // Customer 102 has no profile: "Novo" is the one way in, and until it is clicked neither
        // the alert grid nor the speed list's own save has a profile to work on.
        QVERIFY(outro->pbNovo->isEnabled());
        QVERIFY(!outro->grdAlertas->isEnabled());
        QVERIFY(!outro->btnSalvarExecVeloc->isEnabled());
        // a customer without a profile still sees the ten events, empty
        QCOMPARE(outro->qryAlertas->rowCount(), 10);
        // Rows count from 0, so this fixes the working day as the eighth event and with it the
        // order of the list.
        QCOMPARE(outro->qryAlertas->valueAt(7, 0).toString(),
                 QStringLiteral("JORNADA DE TRABALHO"));
        // The field is null and not 0: an event without a profile has no setting at all, which
        // differs from one set to nothing.
        QVERIFY(outro->qryAlertas->valueAt(0, 2).isNull());
        confereCaixas();
    }

    // Entering the customer look-up takes its whole text: a letter typed starts a new search
    // however soon it follows; after a key the profile list is open exactly while a customer is
    // shown.
    void consultaDoCliente() {
        // Nothing moves this clock during the test, so both letters are typed at the same instant.
        // A look-up that split searches by elapsed time alone would add the "B" to the "H"; here
        // the focus event has to be what starts the new search.
        kdv::base::ManualClock relogio(QDateTime(QDate(2026, 3, 10), QTime(8, 0)));
        auto* w = abre(101);
        QVERIFY(w->QueryPri->isActive());
        w->ls_cliente->setKeyValue(QVariant());
        // Shift types no text, but its release makes the window look at the customer again. With
        // the key value emptied the line before, the profile query closes and "Novo" goes off.
        QTest::keyRelease(w->ls_cliente, Qt::Key_Shift);
        QVERIFY(!w->QueryPri->isActive());
        QVERIFY(!w->pbNovo->isEnabled());
        // The event is sent straight to the control, so the test doesn't depend on the offscreen
        // window being activated. sendEvent returns after the event is handled, so the event can
        // live on the stack.
        const auto entra = [w] {
            QFocusEvent foco(QEvent::FocusIn, Qt::TabFocusReason);
            QCoreApplication::sendEvent(w->ls_cliente, &foco);
        };
        entra();
        QTest::keyClick(w->ls_cliente, 'H');
        QCOMPARE(w->ls_cliente->currentText(), QStringLiteral("HORIZONTE"));
        // An open query doesn't mean a profile was found: here it is active with no profile in it,
        // and "Novo" is on for that reason.
        QVERIFY(w->QueryPri->isActive());
        QVERIFY(w->pbNovo->isEnabled());  // HORIZONTE has no profile
        entra();
        QTest::keyClick(w->ls_cliente, 'B');
        QCOMPARE(w->ls_cliente->currentText(), QStringLiteral("BOA MESA"));
        // Key 40 shows that the profile followed the look-up to customer 101, and not just that
        // the text changed.
        QCOMPARE(w->QueryPri->fieldByName(QStringLiteral("cdPerfilConducaoCli")).asInteger(), 40);
        confereCaixas();
    }

    // The maximum may not fall below its minimum, from either side; equal is accepted.
    void paresDeVelocidade_data() {
        // The column "fica" is what the field holds afterwards: the new value when it is accepted,
        // the fixture's value when it is refused. A maximum of 50 under the minimum 60 is refused
        // and 100 stays; a minimum of 110 over the maximum 100 is refused and 60 stays. The last
        // rows miss by one: 91 against the maximum 90, and 39 against the minimum 40.
        QTest::addColumn<QString>("campo");
        QTest::addColumn<int>("velocidade");
        QTest::addColumn<int>("fica");
        QTest::addColumn<bool>("recusa");
        QTest::newRow("maximo abaixo") << "vlVelocMaxSemChuva" << 50 << 100 << true;
        QTest::newRow("maximo igual") << "vlVelocMaxSemChuva" << 60 << 60 << false;
        QTest::newRow("minimo acima") << "vlVelocMinSemChuva" << 110 << 60 << true;
        QTest::newRow("minimo igual") << "vlVelocMinSemChuva" << 100 << 100 << false;
        QTest::newRow("vazio minimo acima") << "vlVelocMinSemChuvaVazio" << 91 << 50 << true;
        QTest::newRow("com chuva maximo abaixo") << "vlVelocMaxComChuva" << 39 << 70 << true;
    }
    void paresDeVelocidade() {
        QFETCH(QString, campo);
        QFETCH(int, velocidade);
        QFETCH(int, fica);
        QFETCH(bool, recusa);
        auto* w = abre(101);
        // The box opens inside setValue, so its answer is queued before. In the accepted cases
        // nothing is queued, and a box would then fail confereCaixas as unexpected.
        if (recusa)
            amb_->caixas->answer(MsgButton::Ok, kPar);
        poe(w->QueryPri, campo, velocidade);
        QCOMPARE(w->QueryPri->fieldByName(campo).asInteger(), fica);
        confereCaixas();
    }

    // The tolerance is the speed plus 10 percent, with halves rounded to the even number. 85 gives
    // 93.5 and so 94, but 75 gives 82.5 and so 82; 15 gives 16.5 and so 16, while 25 gives 27.5
    // and so 28. Rounding halves up would show 83 and 17 instead, which is what these rows are
    // there to catch. An empty speed has an empty tolerance.
    void toleranciaPadrao_data() {
        QTest::addColumn<QVariant>("velocidade");
        QTest::addColumn<QString>("tolerancia");
        QTest::newRow("85") << QVariant(85) << "94";
        QTest::newRow("75") << QVariant(75) << "82";
        QTest::newRow("5") << QVariant(5) << "6";
        QTest::newRow("15") << QVariant(15) << "16";
        QTest::newRow("25") << QVariant(25) << "28";
        QTest::newRow("vazia") << QVariant() << "";
    }
    void toleranciaPadrao() {
        QFETCH(QVariant, velocidade);
        QFETCH(QString, tolerancia);
        // The stored minimum is 60, so speeds such as 5, 15 and 25 would be refused as a maximum
        // below it. With no minimum the pair check stays quiet and the tolerance alone is tested.
        amb_->db->exec(QStringLiteral(
            "UPDATE PerfilConducaoCli SET vlVelocMinSemChuva = NULL WHERE cdCli = 101"));
        auto* w = abre(101);
        poe(w->QueryPri, QStringLiteral("vlVelocMaxSemChuva"), velocidade);
        QCOMPARE(w->edtTolerancia->text(), tolerancia);
        // the list's column uses the same rule
        if (!velocidade.isNull()) {
            // The row is edited but not posted: the grid's column 2 has to follow the pending
            // value at once. The empty speed is left out of this half.
            kdv::data::DataSet& lista = *w->ExcessoVelocidade->dados();
            lista.first();
            lista.edit();
            lista.fieldByName(QStringLiteral("VLVELOCEXCESSO")).setValue(velocidade);
            QCOMPARE(w->ExcessoVelocidade->grade()->model()->index(0, 2).data().toString(),
                     tolerancia);
        }
        confereCaixas();
    }

    // A type another row has: the last row goes; a speed over 999 is told.
    void listaDeVelocidades() {
        auto* w = abre(101);
        kdv::data::DataSet& lista = *w->ExcessoVelocidade->dados();
        // The new row is appended after the two of the fixture, so it has index 2 in the grid.
        w->ExcessoVelocidade->pbAdiciona()->click();
        QCOMPARE(lista.rowCount(), 3);
        amb_->caixas->answer(MsgButton::Ok, aviso(QStringLiteral("* Registro já está no grid.")));
        // Type 1 belongs to row 501. The cell refuses it, and the added row is dropped with it, so
        // the count falls from 3 to 2 and the test must add a row again before it goes on.
        QVERIFY(!w->ExcessoVelocidade->grade()->model()->setData(
            w->ExcessoVelocidade->grade()->model()->index(2, 0), QStringLiteral("1")));
        QCOMPARE(lista.rowCount(), 2);
        confereCaixas();
        w->ExcessoVelocidade->pbAdiciona()->click();
        // Type 3 is held by no other row, so the same cell now takes the value without a box.
        QVERIFY(w->ExcessoVelocidade->grade()->model()->setData(
            w->ExcessoVelocidade->grade()->model()->index(2, 0), QStringLiteral("3")));
        amb_->caixas->answer(MsgButton::Ok,
                             aviso(QStringLiteral("O valor máximo permitido é 999")));
        // The limit is checked as the field is set, before a post or a save.
        lista.fieldByName(QStringLiteral("VLVELOCEXCESSO")).setValue(1000);
        confereCaixas();
        // the list's own checks
        lista.fieldByName(QStringLiteral("VLVELOCEXCESSO")).clear();
        // The row now has a type but no speed, so the missing speed is what stops the list's save.
        // The count of 2 below shows that the new row didn't reach the table.
        amb_->caixas->answer(MsgButton::Ok, aviso(QStringLiteral("Velocidade não informada.")));
        w->btnSalvarExecVeloc->click();
        confereCaixas();
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM ControleVelTipoVeic")).toInt(), 2);
        // its own save writes the new row and a pending removal
        lista.fieldByName(QStringLiteral("VLVELOCEXCESSO")).setValue(65);
        lista.post();
        // pbRemove acts on the current row, so the cursor has to be on type 2 (row 502) first. The
        // removal stays pending in the list until the save button is clicked.
        QVERIFY(lista.locate({QStringLiteral("CDTPVEIC")}, {2}));
        w->ExcessoVelocidade->pbRemove()->click();
        w->btnSalvarExecVeloc->click();
        confereCaixas();
        // A removed row isn't deleted from the table: it stays under its key with FLATIVO 0.
        QCOMPARE(valor(QStringLiteral("SELECT FLATIVO FROM ControleVelTipoVeic WHERE "
                                      "CDCONTROLEVELTIPOVEIC = 502"))
                     .toInt(),
                 0);
        // The list's own save gives the new row the key of the open profile, 40, though the test
        // never set it. CDGERRISCOCLI has to stay null on such a row.
        QCOMPARE(valor(QStringLiteral("SELECT VLVELOCEXCESSO FROM ControleVelTipoVeic WHERE "
                                      "CDPERFILCONDUCAOCLI = 40 AND CDTPVEIC = 3 AND FLATIVO = 1 "
                                      "AND CDGERRISCOCLI IS NULL"))
                     .toInt(),
                 65);
    }

    // The list's own save refuses a row without a vehicle type: nothing is written.
    void listaSemTipo() {
        auto* w = abre(101);
        w->ExcessoVelocidade->pbAdiciona()->click();
        // The speed is filled in so that the missing type is the one thing that can stop this
        // save.
        poe(w->ExcessoVelocidade->dados(), QStringLiteral("VLVELOCEXCESSO"), 60);
        // The list's own save and the profile's save have different texts for a missing type;
        // linhaSemTipoNoSalvar expects the other one.
        amb_->caixas->answer(MsgButton::Ok,
                             aviso(QStringLiteral("Tipo de veículo não selecionado.")));
        w->btnSalvarExecVeloc->click();
        confereCaixas();
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM ControleVelTipoVeic")).toInt(), 2);
    }

    // A removed speed row stays inactive after the profile's save; the others come back.
    void linhaRemovidaNoSalvar() {
        auto* w = abre(101);
        kdv::data::DataSet& lista = *w->ExcessoVelocidade->dados();
        // The cursor is put on type 1, so row 501 is the one removed.
        QVERIFY(lista.locate({QStringLiteral("CDTPVEIC")}, {1}));
        w->ExcessoVelocidade->pbRemove()->click();
        amb_->caixas->answer(MsgButton::Yes, kVazio);
        amb_->caixas->answer(MsgButton::Yes, QStringLiteral("Confirma ALTERAÇÃO?"));
        w->pbSalva->click();
        confereCaixas();
        // Row 502 wasn't touched by the user, yet it is stamped with operator 7 as well: the
        // profile's save writes all the speed rows of the profile, not just the changed ones.
        QCOMPARE(amb_->db->rows(QStringLiteral("SELECT CDCONTROLEVELTIPOVEIC, FLATIVO, cdOpAlter "
                                               "FROM ControleVelTipoVeic ORDER BY 1")),
                 (QList<QVariantList>{{501, 0, 7}, {502, 1, 7}}));
        // The list is read again after the save and shows active rows only, so the inactive 501 is
        // gone from it.
        QCOMPARE(lista.rowCount(), 1);
    }

    // The profile's save: a kept speed row changed in type and speed, a removed one inactive, a
    // new one added; every column read back, the operator stamped on all three.
    void velocidadesGravadasInteiras() {
        // Operators 1 and 2 differ from the 7 expected at the end, so a row the save failed to
        // stamp would show.
        amb_->db->exec(
            QStringLiteral("UPDATE ControleVelTipoVeic SET cdOpIncl = 1, cdOpAlter = 2"));
        auto* w = abre(101);
        kdv::data::DataSet& lista = *w->ExcessoVelocidade->dados();
        QAbstractItemModel* m = w->ExcessoVelocidade->grade()->model();
        // Type 2 is removed before it is used again further down. While row 502 was still in the
        // list, giving type 2 to another row would be refused as a duplicate.
        QVERIFY(lista.locate({QStringLiteral("CDTPVEIC")}, {2}));
        w->ExcessoVelocidade->pbRemove()->click();
        QVERIFY(lista.locate({QStringLiteral("CDTPVEIC")}, {1}));
        // recNo counts from 1 and the model's rows from 0, hence the 1 taken off. Row 501 keeps
        // its key while its type goes from 1 to 3.
        QVERIFY(m->setData(m->index(lista.recNo() - 1, 0), QStringLiteral("3")));
        poe(&lista, QStringLiteral("VLVELOCEXCESSO"), 85);
        lista.post();
        w->ExcessoVelocidade->pbAdiciona()->click();
        // The new row may take type 2, since the removed row no longer counts in the duplicate
        // check.
        QVERIFY(m->setData(m->index(lista.recNo() - 1, 0), QStringLiteral("2")));
        poe(&lista, QStringLiteral("VLVELOCEXCESSO"), 75);
        lista.post();
        amb_->caixas->answer(MsgButton::Yes, kVazio);
        amb_->caixas->answer(MsgButton::Yes, QStringLiteral("Confirma ALTERAÇÃO?"));
        w->pbSalva->click();
        confereCaixas();
        const auto k = kdv::test::rows::ControleVelTipoVeic;
        // The insert generates the key, so it is read back; being above 502 it proves that a new
        // row was written and that the inactive 502 wasn't revived for the same type.
        const QString nova =
            valor(QStringLiteral("SELECT MAX(CDCONTROLEVELTIPOVEIC) FROM ControleVelTipoVeic"))
                .toString();
        QVERIFY(nova.toInt() > 502);
        // Type 2 is expected twice: once inactive with its old speed 70 in row 502, and once
        // active with 75 in the new row. Row 501 holds the changed type 3 and speed 85.
        KDV_COMPARE_ROWS(k, kdv::test::readRows(*amb_->db, k),
                         (QStringList{QStringLiteral("501|~|~|40|3|85|1|7|7"),
                                      QStringLiteral("502|~|~|40|2|70|0|7|7"),
                                      nova + QStringLiteral("|~|~|40|2|75|1|7|7")}));
    }

    // A speed row without a type stops the profile's save on the "Velocidade" tab.
    void linhaSemTipoNoSalvar() {
        auto* w = abre(101);
        // The save starts from the history tab, so that ending on the speed tab proves the window
        // switched there itself.
        w->pgcPerfilConducao->setCurrentWidget(w->tsHistorico);
        w->ExcessoVelocidade->pbAdiciona()->click();
        poe(w->ExcessoVelocidade->dados(), QStringLiteral("VLVELOCEXCESSO"), 60);
        // The question about empty times comes before the check of the speed rows, so both answers
        // are queued in this order. The confirmation isn't queued, because the save stops before
        // it.
        amb_->caixas->answer(MsgButton::Yes, kVazio);
        amb_->caixas->answer(MsgButton::Ok,
                             aviso(QStringLiteral("* Selecione o Tipo de Veículo!")));
        w->pbSalva->click();
        confereCaixas();
        QCOMPARE(w->pgcPerfilConducao->currentWidget(), w->tsVelocidade);
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM ControleVelTipoVeic")).toInt(), 2);
    }

    // A new profile: its speed rows and its alert settings under the key the insert generated.
    void novoPerfil() {
        // A row with key 90 for another customer pushes the next generated key above 90. The new
        // key then can't be mistaken for the fixture's 40 or for a row count.
        amb_->db->exec(QStringLiteral(
            "SET IDENTITY_INSERT PerfilConducaoCli ON;"
            "INSERT INTO PerfilConducaoCli (cdPerfilConducaoCli, cdCli) VALUES (90, 999);"
            "SET IDENTITY_INSERT PerfilConducaoCli OFF"));
        auto* w = abre(102);
        w->pbNovo->click();
        // The click itself turns "Novo" off and opens the alert grid, before anything is saved.
        QVERIFY(!w->pbNovo->isEnabled());
        QVERIFY(w->grdAlertas->isEnabled());
        poe(w->QueryPri, QStringLiteral("vlVelocMaxSemChuva"), 88);
        w->ExcessoVelocidade->pbAdiciona()->click();
        // Customer 102 has no speed rows, so the added one has index 0.
        QVERIFY(w->ExcessoVelocidade->grade()->model()->setData(
            w->ExcessoVelocidade->grade()->model()->index(0, 0), QStringLiteral("3")));
        w->ExcessoVelocidade->dados()->fieldByName(QStringLiteral("VLVELOCEXCESSO")).setValue(70);
        QVERIFY(poeTempo(w, QStringLiteral("TEMPO MÍNIMO DE DESCANSO"), QStringLiteral("00:30")));
        // poeTempo leaves the alert data set on the row it wrote, so this tick belongs to the rest
        // event. The query below confirms it: flGeraAlertaDescanso is 1 and flGeraAlertaDirecao is
        // 0.
        poe(w->qryAlertas, QStringLiteral("flGeraAlerta"), 1);
        amb_->caixas->answer(MsgButton::Yes, kVazio);
        // A new profile is confirmed with "INCLUSÃO", an existing one with "ALTERAÇÃO".
        amb_->caixas->answer(MsgButton::Yes, QStringLiteral("Confirma INCLUSÃO?"));
        w->pbSalva->click();
        confereCaixas();
        const int chave =
            valor(QStringLiteral("SELECT cdPerfilConducaoCli FROM PerfilConducaoCli WHERE cdCli = "
                                 "102"))
                .toInt();
        QVERIFY(chave > 90);
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM ControleVelTipoVeic WHERE "
                                      "CDPERFILCONDUCAOCLI = %1 AND CDTPVEIC = 3 AND "
                                      "VLVELOCEXCESSO = 70 AND FLATIVO = 1")
                           .arg(chave))
                     .toInt(),
                 1);
        // "00:30" is stored as 30 minutes. An event left empty gets a null time, read here as -1,
        // but its alert mark is written as 0.
        QCOMPARE(
            amb_->db->rows(QStringLiteral("SELECT vlVelocMaxSemChuva, vlTempoDescanso, "
                                          "flGeraAlertaDescanso, flGeraAlertaDirecao, "
                                          "ISNULL(vlTempoDirecao, -1) FROM PerfilConducaoCli WHERE "
                                          "cdPerfilConducaoCli = %1")
                               .arg(chave)),
            (QList<QVariantList>{{88, 30, 1, 0, -1}}));
        // Speed rows can be written only once the profile's key is known. Rows written earlier
        // would hang on key 0, where no profile would find them.
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM ControleVelTipoVeic WHERE "
                                      "CDPERFILCONDUCAOCLI = 0"))
                     .toInt(),
                 0);
        QVERIFY(!w->pbNovo->isEnabled());
    }

    // The customer window stored the customer's times after this window found no profile: "Novo"
    // and the save write onto that row, never a second one.
    void novoSobrePerfilDeOutraJanela() {
        // The window must be open before the row below is inserted, so that it has already found
        // no profile and offers "Novo".
        auto* w = abre(102);
        QVERIFY(w->pbNovo->isEnabled());
        // Key 77 and operator 3 mark this row. After the save the same key must be there with
        // cdOpIncl still 3 and cdOpAlter 7, which shows that the row was updated and not replaced.
        amb_->db->exec(QStringLiteral(
            "SET IDENTITY_INSERT PerfilConducaoCli ON;"
            "INSERT INTO PerfilConducaoCli (cdPerfilConducaoCli, cdCli, vlJornadaTrabalho, "
            "cdOpIncl) VALUES (77, 102, 480, 3);"
            "SET IDENTITY_INSERT PerfilConducaoCli OFF"));
        w->pbNovo->click();
        poe(w->QueryPri, QStringLiteral("vlVelocMaxSemChuva"), 88);
        poe(w->QueryPri, QStringLiteral("vlVelocMinSemChuva"), 40);
        QVERIFY(poeTempo(w, QStringLiteral("TEMPO MÍNIMO DE DESCANSO"), QStringLiteral("00:30")));
        amb_->caixas->answer(MsgButton::Yes, kVazio);
        // The window still takes this for a new profile, so it asks about an inclusion although
        // the save ends up as an update.
        amb_->caixas->answer(MsgButton::Yes, QStringLiteral("Confirma INCLUSÃO?"));
        w->pbSalva->click();
        confereCaixas();
        // the ten times come from the grid, so the working day loaded empty is written empty
        QCOMPARE(amb_->db->rows(QStringLiteral(
                     "SELECT cdPerfilConducaoCli, vlVelocMaxSemChuva, vlVelocMinSemChuva, "
                     "vlTempoDescanso, ISNULL(vlJornadaTrabalho, -1), cdOpIncl, cdOpAlter FROM "
                     "PerfilConducaoCli WHERE cdCli = 102")),
                 (QList<QVariantList>{{77, 88, 40, 30, -1, 3, 7}}));
        // The window has to take over the key of the row it found, so that later work in it goes
        // to profile 77.
        QCOMPARE(w->QueryPri->fieldByName(QStringLiteral("cdPerfilConducaoCli")).asInteger(), 77);
        QVERIFY(!w->pbNovo->isEnabled());
    }

    // The database refuses a second profile of one customer.
    void umPerfilPorCliente() {
        // The insert bypasses the window, so the refusal comes from the table itself. The count
        // shows that the existing profile is untouched.
        QVERIFY_THROWS_EXCEPTION(
            std::exception,
            amb_->db->exec(QStringLiteral("INSERT INTO PerfilConducaoCli (cdCli) VALUES (101)")));
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM PerfilConducaoCli WHERE cdCli = 101"))
                     .toInt(),
                 1);
    }

    // The checks before a save: the non-conformity type, then the first of the time rules.
    void regrasDosTempos_data() {
        // An entry is either "description=hh:mm", typed into the time cell, or
        // "nconf:description", which ticks that event's non-conformity. "linha" is the event the
        // alert grid must stand on after the refusal.
        QTest::addColumn<QStringList>("tempos");  // description=hh:mm
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("linha");
        QTest::newRow("excesso de direcao acima do maximo")
            << QStringList{"TEMPO MÁXIMO DIREÇÃO CONTÍNUA=03:00",
                           "POSSÍVEL EXCESSO DE DIREÇÃO CONTÍNUA=03:30"}
            << "O tempo do alerta \"POSSÍVEL EXCESSO DE DIREÇÃO CONTÍNUA\" deve ser menor que "
               "\"TEMPO MÁXIMO DIREÇÃO CONTÍNUA\"."
            << "Atenção!"
            << "POSSÍVEL EXCESSO DE DIREÇÃO CONTÍNUA";
        // Equal times are refused too, so "menor que" is strict; temposUmMinutoAbaixo covers the
        // accepted side.
        QTest::newRow("excesso de direcao igual ao maximo")
            << QStringList{"TEMPO MÁXIMO DIREÇÃO CONTÍNUA=03:00",
                           "POSSÍVEL EXCESSO DE DIREÇÃO CONTÍNUA=03:00"}
            << "O tempo do alerta \"POSSÍVEL EXCESSO DE DIREÇÃO CONTÍNUA\" deve ser menor que "
               "\"TEMPO MÁXIMO DIREÇÃO CONTÍNUA\"."
            << "Atenção!"
            << "POSSÍVEL EXCESSO DE DIREÇÃO CONTÍNUA";
        // The fixture already has 04:00 as maximum, so it is cleared with the empty mask first.
        // The 02:00 then depends on a time that isn't there.
        QTest::newRow("excesso de direcao sem maximo")
            << QStringList{"TEMPO MÁXIMO DIREÇÃO CONTÍNUA=__:__",
                           "POSSÍVEL EXCESSO DE DIREÇÃO CONTÍNUA=02:00"}
            << "O tempo do alerta \"POSSÍVEL EXCESSO DE DIREÇÃO CONTÍNUA\" depende da "
               "configuração do alerta \"TEMPO MÁXIMO DIREÇÃO CONTÍNUA\". Por favor, configure "
               "corretamente o tempo para os dois alertas, ou deixe-os em branco."
            << "Atenção!"
            << "POSSÍVEL EXCESSO DE DIREÇÃO CONTÍNUA";
        QTest::newRow("minimo de pernoite igual ao maximo")
            << QStringList{"TEMPO MÍNIMO DE PERNOITE=10:00", "TEMPO MÁXIMO DE PERNOITE=10:00"}
            << "O tempo do alerta \"TEMPO MÍNIMO DE PERNOITE\" deve ser menor que \"TEMPO "
               "MÁXIMO DE PERNOITE\"."
            << "Atenção!"
            << "TEMPO MÍNIMO DE PERNOITE";
        QTest::newRow("excesso de pernoite igual ao maximo")
            << QStringList{"POSSÍVEL EXCESSO DE PERNOITE=10:00", "TEMPO MÁXIMO DE PERNOITE=10:00"}
            << "O tempo do alerta \"POSSÍVEL EXCESSO DE PERNOITE\" deve ser menor que \"TEMPO "
               "MÁXIMO DE PERNOITE\"."
            << "Atenção!"
            << "POSSÍVEL EXCESSO DE PERNOITE";
        // The fixture has no overnight maximum, so one entry is enough to break the dependency.
        QTest::newRow("excesso de pernoite sem maximo")
            << QStringList{"POSSÍVEL EXCESSO DE PERNOITE=07:00"}
            << "O tempo do alerta \"POSSÍVEL EXCESSO DE PERNOITE\" depende da configuração do "
               "alerta \"TEMPO MÁXIMO DE PERNOITE\". Por favor, configure corretamente o tempo "
               "para os dois alertas ou deixe-os em branco."
            << "Atenção!"
            << "POSSÍVEL EXCESSO DE PERNOITE";
        // Both times are below the maximum of 10:00, so the rules against the maximum pass and the
        // one between 08:00 and 07:00 is what refuses.
        QTest::newRow("minimo de pernoite acima do excesso")
            << QStringList{"TEMPO MÍNIMO DE PERNOITE=08:00", "POSSÍVEL EXCESSO DE PERNOITE=07:00",
                           "TEMPO MÁXIMO DE PERNOITE=10:00"}
            << "O tempo do alerta \"TEMPO MÍNIMO DE PERNOITE\" deve ser menor que \"POSSÍVEL "
               "EXCESSO DE PERNOITE\"."
            << "Atenção!"
            << "TEMPO MÍNIMO DE PERNOITE";
        QTest::newRow("minimo de pernoite igual ao excesso")
            << QStringList{"TEMPO MÍNIMO DE PERNOITE=07:00", "POSSÍVEL EXCESSO DE PERNOITE=07:00",
                           "TEMPO MÁXIMO DE PERNOITE=10:00"}
            << "O tempo do alerta \"TEMPO MÍNIMO DE PERNOITE\" deve ser menor que \"POSSÍVEL "
               "EXCESSO DE PERNOITE\"."
            << "Atenção!"
            << "TEMPO MÍNIMO DE PERNOITE";
        // Here the grid goes to the event whose time is missing, while the other two dependency
        // cases stop on the event that has the time.
        QTest::newRow("excesso de jornada sem jornada")
            << QStringList{"POSSÍVEL EXCESSO DE JORNADA=09:00"}
            << "O tempo do alerta \"POSSÍVEL EXCESSO JORNADA\" depende da configuração do alerta "
               "\"JORNADA DE TRABALHO\". Por favor, configure corretamente o tempo para os dois "
               "alertas, ou deixe-os em branco."
            << "Atenção!"
            << "JORNADA DE TRABALHO";
        QTest::newRow("excesso de jornada igual a jornada")
            << QStringList{"POSSÍVEL EXCESSO DE JORNADA=09:00", "JORNADA DE TRABALHO=09:00"}
            << "O tempo do alerta \"POSSÍVEL EXCESSO DE JORNADA\" deve ser menor que \"JORNADA "
               "DE TRABALHO\"."
            << "Atenção!"
            << "POSSÍVEL EXCESSO DE JORNADA";
        // The event gets a valid time and a tick but no type. This refusal has its own caption,
        // "Aviso!", which is why the caption is a column of the table.
        QTest::newRow("nao conformidade sem tipo")
            << QStringList{"TEMPO MÍNIMO DE DESCANSO=00:20", "nconf:TEMPO MÍNIMO DE DESCANSO"}
            << "Informe o \"TIPO DE NÃO CONFORMIDADE\" para o alerta \"TEMPO MÍNIMO DE "
               "DESCANSO\"!"
            << "Aviso!"
            << "TEMPO MÍNIMO DE DESCANSO";
    }
    void regrasDosTempos() {
        QFETCH(QStringList, tempos);
        QFETCH(QString, mensagem);
        QFETCH(QString, caption);
        QFETCH(QString, linha);
        auto* w = abre(101);
        // The speed and the driving time are joined into one string, "100/240" with the fixture,
        // so one comparison at the end covers the profile row and the alert settings.
        const QString antes = valor(QStringLiteral("SELECT CONCAT(vlVelocMaxSemChuva, '/', "
                                                   "vlTempoDirecao) FROM PerfilConducaoCli"))
                                  .toString();
        for (const QString& t : tempos) {
            if (t.startsWith(QLatin1String("nconf:"))) {
                // mid(6) cuts off the six characters of "nconf:". The cursor has to be on the
                // event's row, because poe writes to the current one.
                w->qryAlertas->setRecNo(linhaDe(w, t.mid(6)) + 1);
                poe(w->qryAlertas, QStringLiteral("flGeraNConf"), 1);
            } else {
                QVERIFY(
                    poeTempo(w, t.section(QLatin1Char('='), 0, 0), t.section(QLatin1Char('='), 1)));
            }
        }
        // A valid change in the profile itself is left pending, so the last comparison would
        // notice a save that wrote the profile before it checked the alerts.
        poe(w->QueryPri, QStringLiteral("vlVelocMaxSemChuva"), 101);
        // One answer is queued: a refused save shows the first broken rule and then neither the
        // empty-time question nor the confirmation.
        amb_->caixas->answer(MsgButton::Ok, mensagem);
        w->pbSalva->click();
        confereCaixas();
        QCOMPARE(amb_->caixas->shown().last().caption, caption);
        // The data set stays on the event concerned and the alerts tab comes to the front, so the
        // operator sees the row to correct.
        QCOMPARE(w->qryAlertas->fieldByName(QStringLiteral("dsDescricao")).asString(), linha);
        QCOMPARE(w->pgcPerfilConducao->currentWidget(), w->tsAlertas);
        QCOMPARE(valor(QStringLiteral("SELECT CONCAT(vlVelocMaxSemChuva, '/', vlTempoDirecao) "
                                      "FROM PerfilConducaoCli"))
                     .toString(),
                 antes);
    }

    // Each time a minute below the one it must stay under: the save goes through.
    void temposUmMinutoAbaixo() {
        auto* w = abre(101);
        // The cells are filled one at a time and pass through states the rules forbid, such as an
        // overnight excess whose maximum isn't there yet. That works because the rules between
        // events run at the save and not in the cell.
        const QStringList tempos{
            "TEMPO MÁXIMO DIREÇÃO CONTÍNUA=03:00", "POSSÍVEL EXCESSO DE DIREÇÃO CONTÍNUA=02:59",
            "TEMPO MÍNIMO DE PERNOITE=06:59",      "POSSÍVEL EXCESSO DE PERNOITE=07:00",
            "TEMPO MÁXIMO DE PERNOITE=07:01",      "JORNADA DE TRABALHO=09:00",
            "POSSÍVEL EXCESSO DE JORNADA=08:59"};
        for (const QString& t : tempos)
            QVERIFY(poeTempo(w, t.section(QLatin1Char('='), 0, 0), t.section(QLatin1Char('='), 1)));
        amb_->caixas->answer(MsgButton::Yes, kVazio);
        amb_->caixas->answer(MsgButton::Yes, QStringLiteral("Confirma ALTERAÇÃO?"));
        w->pbSalva->click();
        confereCaixas();
        // The times are stored as minutes of hh:mm: 02:59 is 2 * 60 + 59 = 179, and the overnight
        // times 06:59, 07:00 and 07:01 are 419, 420 and 421.
        QCOMPARE(amb_->db->rows(QStringLiteral(
                     "SELECT vlTempoDirecao, vlTempoPosExcessoDirecao, vlTempoMinPernoite, "
                     "vlTempoPosExcessoPernoite, vlTempoMaxPernoite, vlJornadaTrabalho, "
                     "vlTempoPosExcessoJornada FROM PerfilConducaoCli")),
                 (QList<QVariantList>{{180, 179, 419, 420, 421, 540, 539}}));
    }

    // Each of the two "Baixado" marks depends on its main mark. Clearing the main mark clears the
    // dependent one, and for a non-conformity the type as well; ticking the dependent one ticks
    // the main one. The last row shows that the two sides are separate: ticking the alert leaves
    // the non-conformity and its type 150 alone.
    void regrasDasMarcas_data() {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<int>("valor");
        QTest::addColumn<QList<int>>(
            "antes");  // alerta, alerta baixado, nconf, nconf baixada, tipo
        QTest::addColumn<QList<int>>("depois");
        QTest::newRow("alerta desmarcado")
            << "flGeraAlerta" << 0 << QList<int>{1, 1, 0, 0, 0} << QList<int>{0, 0, 0, 0, 0};
        QTest::newRow("alerta baixado marcado")
            << "flGeraAlertaBaixado" << 1 << QList<int>{0, 0, 0, 0, 0} << QList<int>{1, 1, 0, 0, 0};
        QTest::newRow("nconf desmarcada")
            << "flGeraNConf" << 0 << QList<int>{0, 0, 1, 1, 150} << QList<int>{0, 0, 0, 0, 0};
        QTest::newRow("nconf baixada marcada")
            << "flGeraNConfBaixado" << 1 << QList<int>{0, 0, 0, 0, 0} << QList<int>{0, 0, 1, 1, 0};
        QTest::newRow("alerta marcado")
            << "flGeraAlerta" << 1 << QList<int>{0, 0, 1, 0, 150} << QList<int>{1, 0, 1, 0, 150};
    }
    void regrasDasMarcas() {
        QFETCH(QString, campo);
        QFETCH(int, valor);
        QFETCH(QList<int>, antes);
        QFETCH(QList<int>, depois);
        // The order must match that of the lists "antes" and "depois", which are compared by
        // position.
        const QStringList campos{"flGeraAlerta", "flGeraAlertaBaixado", "flGeraNConf",
                                 "flGeraNConfBaixado", "cdTpNconf"};
        // The starting marks go straight into the table before the window opens, so the rules
        // between the marks can't alter them on the way in.
        amb_->db->exec(QStringLiteral("UPDATE PerfilConducaoCli SET flGeraAlertaDescanso = %1, "
                                      "flGeraAlertaDescansoBaixado = %2, flGeraNConfDescanso = %3, "
                                      "flGeraNConfDescansoBaixado = %4, cdTpNconfDescanso = %5")
                           .arg(antes[0])
                           .arg(antes[1])
                           .arg(antes[2])
                           .arg(antes[3])
                           .arg(antes[4]));
        auto* w = abre(101);
        w->qryAlertas->setRecNo(linhaDe(w, QStringLiteral("TEMPO MÍNIMO DE DESCANSO")) + 1);
        poe(w->qryAlertas, campo, valor);
        QList<int> agora;
        for (const QString& c : campos)
            agora << w->qryAlertas->fieldByName(c).asInteger();
        QCOMPARE(agora, depois);
        // Changing a mark in the alert grid must also count as a change of the window.
        QVERIFY(w->Modificado);
    }

    // Unticking "Gerar Não Conf. já baixada" in the grid clears the type.
    void desmarcaNaoConformidadeNaGrade() {
        auto* w = abre(101);
        auto* m = w->grdAlertas->model();
        // Row 0 is the driving event, the one the fixture gives a non-conformity with type 150, so
        // there is a type to lose.
        const QModelIndex nconf = m->index(0, 4);
        // The header is checked first, so that a reordering of the columns fails here and not in a
        // confusing way further down.
        QCOMPARE(m->headerData(4, Qt::Horizontal).toString(),
                 QStringLiteral("Gerar Não Conf. já baixada"));
        QVERIFY(m->flags(m->index(0, 5)) & Qt::ItemIsEditable);
        // The check state role is what a click on the box in the grid uses, so the model's own
        // handling of the tick is tested and not just the field.
        QVERIFY(m->setData(nconf, Qt::Unchecked, Qt::CheckStateRole));
        QCOMPARE(w->qryAlertas->fieldByName(QStringLiteral("cdTpNconf")).asInteger(), 0);
        // Column 5 could be edited before the untick and no longer can be: the cell is locked
        // together with the type that was cleared.
        QVERIFY(!(m->flags(m->index(0, 5)) & Qt::ItemIsEditable));
    }

    // "Tempo": hours and minutes checked; "00:00" and the empty mask are written as not set.
    void tempos() {
        // The rest event and the working day start with times and the latter with an alert mark,
        // so the nulls and the 0 expected at the end can come only from the save.
        amb_->db->exec(QStringLiteral(
            "UPDATE PerfilConducaoCli SET vlTempoDescanso = 45, vlJornadaTrabalho = 480, "
            "flGeraAlertaJornadaTrabalho = 1"));
        auto* w = abre(101);
        amb_->caixas->answer(MsgButton::Ok, QStringLiteral("As horas deve estar entre 00 e 23."));
        // A refused time makes setData return false. Hours and minutes have a box each, and the
        // two bad values are chosen so that just one part is wrong.
        QVERIFY(!poeTempo(w, QStringLiteral("TEMPO MÁXIMO DE PERNOITE"), QStringLiteral("25:00")));
        amb_->caixas->answer(MsgButton::Ok,
                             QStringLiteral("Os minutos devem estar entre 00 e 59."));
        QVERIFY(!poeTempo(w, QStringLiteral("TEMPO MÁXIMO DE PERNOITE"), QStringLiteral("01:75")));
        confereCaixas();
        // The cell accepts "00:00" without a box; it becomes "not set" in the table, where the
        // stored 45 turns into null.
        QVERIFY(poeTempo(w, QStringLiteral("TEMPO MÍNIMO DE DESCANSO"), QStringLiteral("00:00")));
        w->qryAlertas->setRecNo(linhaDe(w, QStringLiteral("JORNADA DE TRABALHO")) + 1);
        // More marks are set first, so that the empty mask has a full row to clear.
        poe(w->qryAlertas, QStringLiteral("flGeraNConf"), 1);
        poe(w->qryAlertas, QStringLiteral("flGeraAlertaBaixado"), 1);
        QVERIFY(poeTempo(w, QStringLiteral("JORNADA DE TRABALHO"), QStringLiteral("__:__")));
        // The empty mask clears the row's time and its marks.
        for (const char* c : {"flGeraAlerta", "flGeraAlertaBaixado", "flGeraNConf", "cdTpNconf"})
            QCOMPARE(w->qryAlertas->fieldByName(QLatin1String(c)).value(), QVariant());
        // The blank counts as a zero, so "05:1_" is 05:10, stored as 310 minutes.
        QVERIFY(
            poeTempo(w, QStringLiteral("TEMPO MÁXIMO DIREÇÃO CONTÍNUA"), QStringLiteral("05:1_")));
        amb_->caixas->answer(MsgButton::Yes, kVazio);
        amb_->caixas->answer(MsgButton::Yes, QStringLiteral("Confirma ALTERAÇÃO?"));
        w->pbSalva->click();
        confereCaixas();
        QCOMPARE(amb_->db->rows(QStringLiteral(
                     "SELECT ISNULL(vlTempoDescanso, -1), ISNULL(vlJornadaTrabalho, -1), "
                     "vlTempoDirecao, flGeraAlertaJornadaTrabalho FROM "
                     "PerfilConducaoCli")),
                 (QList<QVariantList>{{-1, -1, 310, 0}}));
    }

    // "Tempo" typed through its mask "!90:00;1;_": digits only, blanks read as zeros, hours and
    // minutes checked with their texts; the speed of a vehicle type takes three characters.
    void digitacaoDoTempo_data() {
        // "tempo" is what the cell shows afterwards. A refused entry leaves the fixture's 04:00 in
        // place.
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<QString>("tempo");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("08:30") << "0830"
                               << "08:30"
                               << "";
        // Letters don't fit the mask and are skipped without using up a position, so the digits
        // land as in "0830".
        QTest::newRow("sem letras") << "x08y30"
                                    << "08:30"
                                    << "";
        QTest::newRow("23:59") << "2359"
                               << "23:59"
                               << "";
        // 23:59 above is the last time accepted; 24 is the first hour refused.
        QTest::newRow("24 horas") << "2400"
                                  << "04:00"
                                  << "As horas deve estar entre 00 e 23.";
        QTest::newRow("59 minutos") << "0759"
                                    << "07:59"
                                    << "";
        QTest::newRow("60 minutos") << "0760"
                                    << "04:00"
                                    << "Os minutos devem estar entre 00 e 59.";
        // The single digit fills the first position, and with the blanks read as zeros it makes
        // 30:00, so the hours are what is refused.
        QTest::newRow("um dígito") << "3"
                                   << "04:00"
                                   << "As horas deve estar entre 00 e 23.";
    }
    void digitacaoDoTempo() {
        QFETCH(QString, teclas);
        QFETCH(QString, tempo);
        QFETCH(QString, mensagem);
        auto* w = abre(101);
        w->pgcPerfilConducao->setCurrentWidget(w->tsAlertas);
        if (!mensagem.isEmpty())
            amb_->caixas->answer(MsgButton::Ok, mensagem);
        // The keys go to the cell's editor, unlike poeTempo, which hands the finished text to the
        // model and so never meets the mask.
        QVERIFY(kdv::test::digitaNaCelula(w->grdAlertas, 0, QStringLiteral("vlTempo"), teclas,
                                          QStringLiteral("tempo_") + QTest::currentDataTag()));
        confereCaixas();
        // The field's position is looked up by name, so the check doesn't depend on the order of
        // the query's columns.
        QCOMPARE(
            w->qryAlertas->valueAt(0, w->qryAlertas->fieldByName(QStringLiteral("vlTempo")).index())
                .toString(),
            tempo);
    }

    // The non-conformity types of the alert grid start at class 100.
    void tiposDeNaoConformidadeDesdeClasse100() {
        // Classes 99 and 100 stand on either side of the limit, and 201 shows that the list goes
        // on beyond the hundreds.
        amb_->db->exec(
            QStringLiteral("INSERT INTO TipoNConf (cdTpNConf, dstiponconf, cdClasseNConf) "
                           "VALUES (160, 'CLASSE 99', 99), (161, 'CLASSE 100', 100), "
                           "(162, 'CLASSE 201', 201)"));
        auto* w = abre(101);
        QStringList tipos;
        for (int r = 0; r < w->qryTipoNConf->rowCount(); ++r)
            tipos << w->qryTipoNConf->valueAt(r, 0).toString();
        // Types 160 (class 99) and 5 (class 1) are missing. The order follows the descriptions and
        // not the keys: "CLASSE 100", "CLASSE 201", then "DIRECAO SEM PAUSA", which is 150.
        QCOMPARE(tipos, (QStringList{"161", "162", "150"}));
    }

    // A speed of 999 passes; 1000 is told.
    void velocidadeAte999() {
        auto* w = abre(101);
        kdv::data::DataSet& lista = *w->ExcessoVelocidade->dados();
        QVERIFY(lista.locate({QStringLiteral("CDTPVEIC")}, {1}));
        poe(&lista, QStringLiteral("VLVELOCEXCESSO"), 999);
        // Checking the boxes here, before the next answer is queued, proves that 999 itself
        // brought up no warning.
        confereCaixas();
        amb_->caixas->answer(MsgButton::Ok,
                             aviso(QStringLiteral("O valor máximo permitido é 999")));
        poe(&lista, QStringLiteral("VLVELOCEXCESSO"), 1000);
        confereCaixas();
    }

    // The editor drops the fourth key, so "1234" ends as 123. Typing therefore can't reach the
    // limit of 999, and no warning is queued.
    void velocidadeDeTresCaracteres() {
        auto* w = abre(101);
        QVERIFY(kdv::test::digitaNaCelula(w->ExcessoVelocidade->grade(), 0,
                                          QStringLiteral("VLVELOCEXCESSO"),
                                          QStringLiteral("1234")));
        QCOMPARE(
            w->ExcessoVelocidade->dados()->fieldByName(QStringLiteral("VLVELOCEXCESSO")).value(),
            QVariant(123));
        confereCaixas();
    }

    // No to the empty-time question: nothing is written.
    void tempoVazioRecusado() {
        auto* w = abre(101);
        poe(w->QueryPri, QStringLiteral("vlVelocMaxSemChuva"), 99);
        w->qryAlertas->first();
        // The untick belongs to the driving event, the first row, whose stored alert mark is 1.
        // Together with the speed of 99 there is a pending change in both parts of the save.
        poe(w->qryAlertas, QStringLiteral("flGeraAlerta"), 0);
        // After a "No" the save ends without asking for confirmation, so this is the one box
        // queued.
        amb_->caixas->answer(MsgButton::No, kVazio);
        w->pbSalva->click();
        confereCaixas();
        QCOMPARE(amb_->db->rows(QStringLiteral("SELECT vlVelocMaxSemChuva, flGeraAlertaDirecao "
                                               "FROM PerfilConducaoCli")),
                 (QList<QVariantList>{{100, 1}}));
    }

    // A failing alert write takes the profile row and the speed rows back with it.
    void falhaNasEscritasDosAlertas() {
        // execNative takes the database engine's own syntax and returns an empty string on
        // success. The trigger fires only for an update that names flGeraNConfDescanso, so the
        // failure strikes when the alert settings are written.
        QCOMPARE(amb_->db->execNative(QStringLiteral(
                     "CREATE TRIGGER trFalha BEFORE UPDATE OF flGeraNConfDescanso ON "
                     "PerfilConducaoCli BEGIN SELECT RAISE(ABORT, 'falha injetada'); END")),
                 QString());
        auto* w = abre(101);
        poe(w->QueryPri, QStringLiteral("vlVelocMaxSemChuva"), 99);
        kdv::data::DataSet& lista = *w->ExcessoVelocidade->dados();
        QVERIFY(lista.locate({QStringLiteral("CDTPVEIC")}, {1}));
        // The removal gives the save a speed row to change as well, so the rollback has something
        // to undo in both tables.
        w->ExcessoVelocidade->pbRemove()->click();
        amb_->caixas->answer(MsgButton::Yes, kVazio);
        amb_->caixas->answer(MsgButton::Yes, QStringLiteral("Confirma ALTERAÇÃO?"));
        // No text is given here, because the box carries the engine's own error message; its start
        // and the injected words are checked below.
        amb_->caixas->answer(MsgButton::Ok);
        w->pbSalva->click();
        confereCaixas();
        const kdv::test::ShownBox& caixa = amb_->caixas->shown().last();
        QCOMPARE(caixa.caption, QStringLiteral("Atenção!"));
        QVERIFY2(caixa.text.startsWith(QStringLiteral("Falha ao salvar registro: ")) &&
                     caixa.text.contains(QStringLiteral("falha injetada")),
                 qPrintable(caixa.text));
        QCOMPARE(valor(QStringLiteral("SELECT vlVelocMaxSemChuva FROM PerfilConducaoCli")).toInt(),
                 100);
        // Each active row counts 1, so a sum of 2 means that the removed row 501 is active again.
        QCOMPARE(valor(QStringLiteral("SELECT SUM(FLATIVO) FROM ControleVelTipoVeic")).toInt(), 2);
        // History rows are written along with the profile row, so they must disappear in the same
        // rollback. init emptied the table, which makes 0 the right count.
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM HistPerfilConducaoCli")).toInt(), 0);
    }

    // The database keeps the history of every change of the profile row.
    void historico() {
        auto* w = abre(101);
        // 95 is above the stored minimum of 50, so the pair check raises no box.
        poe(w->QueryPri, QStringLiteral("vlVelocMaxSemChuvaVazio"), 95);
        amb_->caixas->answer(MsgButton::Yes, kVazio);
        amb_->caixas->answer(MsgButton::Yes, QStringLiteral("Confirma ALTERAÇÃO?"));
        w->pbSalva->click();
        confereCaixas();
        // The filter keeps to the speed columns, because the save writes the alert columns too. Of
        // the speeds only the changed one may appear, from 90 to 95; a row for an unchanged speed
        // would fail the comparison.
        QCOMPARE(
            amb_->db->rows(QStringLiteral(
                "SELECT dsParametro, dsValorAnterior, dsValorNovo, cdOp, dsAcao FROM "
                "HistPerfilConducaoCli WHERE dsParametro LIKE 'vlVeloc%'")),
            (QList<QVariantList>{{QStringLiteral("vlVelocMaxSemChuvaVazio"), QStringLiteral("90"),
                                  QStringLiteral("95"), 7, QStringLiteral("ALTERAÇÃO")}}));
        QVERIFY(valor(QStringLiteral("SELECT COUNT(*) FROM HistPerfilConducaoCli WHERE dtAcao "
                                     "IS NULL"))
                    .toInt() == 0);
        // The history tab's query is open with rows after the save, without the test reopening the
        // window.
        QCOMPARE(w->qryHistorico->isActive(), true);
        QVERIFY(w->qryHistorico->rowCount() >= 1);
    }
};

// The class is declared in this source file, so the moc output for its Q_OBJECT has to be included
// here, after the class, or the link would fail.
QTEST_MAIN(TestPerfilConducao)
#include "tst_perfilconducao.moc"
