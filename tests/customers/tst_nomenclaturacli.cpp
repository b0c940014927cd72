// The customer's wording of the screens' standard terms, driven through the grid and the buttons
// offscreen with scripted boxes: the screen filter, the questions, the buttons' enabling and the
// history of insert, change and delete.

#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "platform/controls/DBGrid.h"
#include "platform/data/DataSet.h"
#include "platform/db/DbError.h"
#include "tests/customers/AmbienteCliente.h"
#include "tests/support/DigitaCelula.h"
#include "tests/support/ScriptedProcedure.h"

using kdv::test::ExpectedBox;
using kdv::ui::MsgButton;
using kdv::ui::MsgIcon;

namespace {

// Two standard terms of "Monitoramento" (BOA MESA says "Entrega" for "Viagem") and one of "AE".
struct Ambiente : kdv::test::AmbienteCliente {
    // Set at the end of the constructor, after the rows are in. filho() searches in it, so the
    // helpers below work only from then on.
    TfrmCadCliente* w = nullptr;

    // The order matters: the rows go in first, then the window opens on customer 101 and finds
    // them.
    Ambiente() {
        // Operator 7 is the one the tests expect as cdOp in the procedure calls, and ANA PAULA is
        // the name expected in the history.
        db->exec(
            QStringLiteral("INSERT INTO OP (CDOP, DSNOMEACESSO, DSNOMEOP, FLATIVO) VALUES "
                           "(7, 'ANA', 'ANA PAULA', 1)"));
        // IDENTITY_INSERT allows fixed keys, so tests can name the terms as 1 and 2. SQL Server
        // lets only one table per session have it on, which is why it goes off before the next
        // table.
        db->exec(QStringLiteral(
            "SET IDENTITY_INSERT Nomenclatura ON;"
            "INSERT INTO Nomenclatura (cdNomenclatura, dsNomenclatura, dsTela) VALUES "
            "(1, 'Viagem', 'Monitoramento'), (2, 'Motorista', 'Monitoramento'), "
            "(3, 'Embarcador', 'AE');"
            "SET IDENTITY_INSERT Nomenclatura OFF"));
        // Only term 1 gets a customer wording. "Viagem" therefore serves the cases of change and
        // deletion, and "Motorista", which has none, the case of insertion.
        db->exec(
            QStringLiteral("SET IDENTITY_INSERT NomenclaturaCli ON;"
                           "INSERT INTO NomenclaturaCli (cdNomenclaturaCli, cdNomenclatura, cdCli, "
                           "dsNomenclaturaCli) VALUES (1, 1, 101, 'Entrega');"
                           "SET IDENTITY_INSERT NomenclaturaCli OFF"));
        w = abre(101);
        // The wording grid sits in a tab inside a tab, so the outer page is chosen first and then
        // the inner one, both by caption.
        for (int i = 0; i < w->PCCliente->count(); ++i)
            if (w->PCCliente->tabText(i) == QStringLiteral("Parâmetros Adicionais"))
                w->PCCliente->setCurrentIndex(i);
        for (int i = 0; i < w->pcParametrosSistema->count(); ++i)
            if (w->pcParametrosSistema->tabText(i) == QLatin1String("Nomenclatura"))
                w->pcParametrosSistema->setCurrentIndex(i);
        kdv::test::assenta();
    }
    // Finds a child by type and object name, whether a control or a data set such as
    // qHistNomenclatura. An unknown name aborts the run, so the result is never null.
    template <class T>
    T* filho(const char* nome) const {
        T* c = w->findChild<T*>(QLatin1String(nome));
        if (!c)
            qFatal("no control %s", nome);
        return c;
    }
    kdv::controls::DBGrid* grade() const { return filho<kdv::controls::DBGrid>("grNomenclatura"); }
    QPushButton* botao(const char* nome) const { return filho<QPushButton>(nome); }
    // A text that isn't in the combo gives index -1, which means no screen chosen, and the grid
    // would then be empty as it is at the start.
    void tela(const QString& t) const {
        auto* cb = filho<QComboBox>("cbTelaNomenclatura");
        cb->setCurrentIndex(cb->findText(t));
        kdv::test::assenta();
    }
    // Column 0 holds the standard term and column 1 the customer's wording. Saving and cancelling
    // read the list again, so callers look the row up by its term. Returns -1 when the term isn't
    // listed.
    int linha(const QString& padrao) const {
        for (int r = 0; r < grade()->model()->rowCount(); ++r)
            if (grade()->model()->index(r, 0).data().toString() == padrao)
                return r;
        return -1;
    }
    // A real mouse click at the centre of the cell. With a change pending it raises the save
    // question, so the answer has to be queued before this call.
    void clicaCelula(int r, int c) const {
        const QModelIndex i = grade()->model()->index(r, c);
        QTest::mouseClick(grade()->viewport(), Qt::LeftButton, {}, grade()->visualRect(i).center());
        kdv::test::assenta();
    }
    // Leaves a change pending and asks nothing by itself. The click makes the row current first,
    // then the wording goes straight into the model without a cell editor.
    void digita(const QString& padrao, const QString& texto) const {
        const int r = linha(padrao);
        // linha() gives -1 for a term of another screen, so tela() has to come first.
        QVERIFY(r >= 0);
        clicaCelula(r, 0);
        QVERIFY(grade()->model()->setData(grade()->model()->index(r, 1), texto));
        kdv::test::assenta();
    }
    // A disabled button ignores the click, and the test would fail later for a less clear reason,
    // so the enabling is checked here with the button's name in the message.
    void clica(const char* nome) const {
        QPushButton* b = botao(nome);
        QVERIFY2(b->isEnabled(), nome);
        QTest::mouseClick(b, Qt::LeftButton);
        kdv::test::assenta();
    }
    // Reads the table and not the grid. A missing row and a NULL wording both come back as an
    // empty string, so empty means that the customer has no wording of its own.
    QString guardada(int cdNomenclatura) const {
        return db
            ->value(QStringLiteral("SELECT dsNomenclaturaCli FROM NomenclaturaCli WHERE "
                                   "cdCli = 101 AND cdNomenclatura = :N"),
                    {{QStringLiteral("N"), cdNomenclatura}})
            .toString();
    }
};

}  // namespace

// Each test makes its own Ambiente as a local, so database, window and scripted boxes start anew
// and go away when the test ends.
class TestNomenclaturaCli : public QObject {
    Q_OBJECT
private slots:
    void telaFiltraELiberaExcluir() {
        Ambiente a;
        QCOMPARE(a.grade()->model()->rowCount(), 0);  // no screen chosen
        a.tela(QStringLiteral("Monitoramento"));
        // Three terms exist, but "Embarcador" belongs to the screen "AE" and must stay out.
        QCOMPARE(a.grade()->model()->rowCount(), 2);
        a.clicaCelula(a.linha(QStringLiteral("Motorista")), 0);
        // "Excluir" follows the clicked row: off for "Motorista", which has nothing of the
        // customer's to delete, and on for "Viagem", which has "Entrega".
        QVERIFY(!a.botao("pbExcluiNomenclatura")->isEnabled());
        a.clicaCelula(a.linha(QStringLiteral("Viagem")), 0);
        QVERIFY(a.botao("pbExcluiNomenclatura")->isEnabled());
        // Moving between rows without a pending change must ask nothing.
        QCOMPARE(a.caixas->shown().size(), 0);
        a.w->grab().save(QStringLiteral("/tmp/i88_nom.png"));
    }

    // Typing and clicking another cell of the row asks; No keeps the stored wording.
    void naoMantemGuardada() {
        Ambiente a;
        a.tela(QStringLiteral("Monitoramento"));
        a.digita(QStringLiteral("Viagem"), QStringLiteral("Jornada"));
        QVERIFY(a.botao("pbSalvaNomenclatura")->isEnabled());
        QVERIFY(a.botao("pbCancelaNomenclatura")->isEnabled());
        a.caixas->answer(MsgButton::No, ExpectedBox{.text = QStringLiteral("Deseja salvar esta "
                                                                           "alteração?"),
                                                    .caption = QStringLiteral("Salvar"),
                                                    .buttons = MsgButton::Yes | MsgButton::No});
        // The cell clicked is in the same row as the pending change, so leaving the cell is enough
        // to raise the question.
        a.clicaCelula(a.linha(QStringLiteral("Viagem")), 0);
        QCOMPARE(a.caixas->shown().last().caption, QStringLiteral("Salvar"));
        QCOMPARE(a.guardada(1), QStringLiteral("Entrega"));
        QVERIFY(!a.botao("pbSalvaNomenclatura")->isEnabled());
        QCOMPARE(a.caixas->unexpected(), QStringList());
        QCOMPARE(a.caixas->pending(), 0);
    }

    // "Salvar" answered No: nothing is written, the typed wording is dropped and the three
    // buttons are off again.
    void salvarRecusado() {
        Ambiente a;
        a.tela(QStringLiteral("Monitoramento"));
        a.digita(QStringLiteral("Viagem"), QStringLiteral("Jornada"));
        a.caixas->answer(MsgButton::No,
                         ExpectedBox{.text = QStringLiteral("Deseja salvar esta nomenclatura?"),
                                     .caption = QStringLiteral("Salvar"),
                                     .buttons = MsgButton::Yes | MsgButton::No});
        a.clica("pbSalvaNomenclatura");
        QCOMPARE(a.caixas->unexpected(), QStringList());
        QCOMPARE(a.caixas->pending(), 0);
        // Exactly one box: after the No there is neither a second question nor an answer from the
        // procedure.
        QCOMPARE(a.caixas->shown().size(), 1);
        QCOMPARE(a.guardada(1), QStringLiteral("Entrega"));
        QCOMPARE(a.grade()->model()->index(a.linha(QStringLiteral("Viagem")), 1).data().toString(),
                 QStringLiteral("Entrega"));
        // "Excluir" is off as well, although "Viagem" does have a wording. The row has to be
        // clicked again before it can be deleted.
        for (const char* b :
             {"pbSalvaNomenclatura", "pbCancelaNomenclatura", "pbExcluiNomenclatura"})
            QVERIFY2(!a.botao(b)->isEnabled(), b);
    }

    // Moving to another row with a change pending asks first. Yes writes the row and reads the
    // list again: the row shows the stored wording and holds its new customer term, so "Excluir"
    // serves it at once. No discards the change and turns "Salvar" off.
    void deixaLinhaAlterada_data() {
        QTest::addColumn<bool>("grava");
        QTest::newRow("Sim") << true;
        QTest::newRow("Não") << false;
    }
    void deixaLinhaAlterada() {
        QFETCH(bool, grava);
        Ambiente a;
        a.tela(QStringLiteral("Monitoramento"));
        a.digita(QStringLiteral("Motorista"), QStringLiteral("Condutor"));
        // Answers are used in the order queued. Yes leads to a second box with the procedure's
        // answer, while No ends with the question.
        a.caixas->answer(grava ? MsgButton::Yes : MsgButton::No,
                         ExpectedBox{.text = QStringLiteral("Deseja salvar esta alteração?"),
                                     .caption = QStringLiteral("Salvar"),
                                     .buttons = MsgButton::Yes | MsgButton::No});
        if (grava)
            a.caixas->answer(MsgButton::Ok);  // the procedure's answer
        a.clicaCelula(a.linha(QStringLiteral("Viagem")), 1);
        QCOMPARE(a.caixas->unexpected(), QStringList());
        QCOMPARE(a.caixas->pending(), 0);
        // "Motorista" had no wording before, so the refused change leaves it empty and not with an
        // older text.
        QCOMPARE(a.guardada(2), grava ? QStringLiteral("Condutor") : QString());
        // Looked up again because the list may have been read anew since the typing.
        const int r = a.linha(QStringLiteral("Motorista"));
        QCOMPARE(a.grade()->model()->index(r, 1).data().toString(),
                 grava ? QStringLiteral("Condutor") : QString());
        // The row that was clicked must keep its own wording: the text typed in the other row must
        // not land here.
        QCOMPARE(a.grade()->model()->index(a.linha(QStringLiteral("Viagem")), 1).data().toString(),
                 QStringLiteral("Entrega"));
        QVERIFY(!a.botao("pbSalvaNomenclatura")->isEnabled());
        QVERIFY(!a.botao("pbCancelaNomenclatura")->isEnabled());
        a.clicaCelula(r, 0);
        // After Yes the term has a customer wording and can be deleted at once. After No there is
        // still nothing to delete.
        QCOMPARE(a.botao("pbExcluiNomenclatura")->isEnabled(), grava);
        QCOMPARE(a.caixas->shown().size(), grava ? 2 : 1);
    }

    // The customer's wording takes at most its 50 characters as it is typed.
    void digitacaoAte50_data() {
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<QString>("valor");
        // The 50th character differs from the rest, so the cut is seen exactly: with 51 keys the
        // result must end in z, which shows that the x was dropped and didn't replace the last
        // one.
        const QString cinquenta = QString(49, QLatin1Char('n')) + QLatin1Char('z');
        QTest::newRow("50") << cinquenta << cinquenta;
        QTest::newRow("51") << cinquenta + QLatin1Char('x') << cinquenta;
    }
    void digitacaoAte50() {
        QFETCH(QString, teclas);
        QFETCH(QString, valor);
        Ambiente a;
        a.tela(QStringLiteral("Monitoramento"));
        const int r = a.linha(QStringLiteral("Motorista"));
        // Uses digitaNaCelula and not digita(), whose setData() involves no keys and so couldn't
        // show a limit on typing.
        QVERIFY(
            kdv::test::digitaNaCelula(a.grade(), r, QStringLiteral("dsNomenclaturaCli"), teclas,
                                      QStringLiteral("nomenclatura_") + QTest::currentDataTag()));
        QCOMPARE(a.grade()->model()->index(r, 1).data().toString(), valor);
        QCOMPARE(a.caixas->shown().size(), 0);
    }

    // "Cancelar" reads the list again; a read that fails names itself with the database's text
    // in one box, and the change is dropped.
    void falhaAoRecarregar() {
        Ambiente a;
        a.tela(QStringLiteral("Monitoramento"));
        a.digita(QStringLiteral("Viagem"), QStringLiteral("Jornada"));
        // Put in place after the window and the screen have loaded, so only the reading done by
        // "Cancelar" meets the error. The error's text must then turn up in the box.
        kdv::test::ScriptedProcedure lista(
            "SpNomenclaturaLista", {"CDCLI", "FLTIPO"},
            [](kdv::db::ProcedureContext&, QList<kdv::db::ProcParam>&) -> kdv::db::ProcResult {
                throw kdv::db::EngineError(QStringLiteral("lista de termos fora do ar"));
            });
        a.caixas->answer(MsgButton::Ok);
        a.clica("pbCancelaNomenclatura");
        QCOMPARE(a.caixas->unexpected(), QStringList());
        QCOMPARE(a.caixas->pending(), 0);
        QCOMPARE(a.caixas->shown().size(), 1);
        const auto caixa = a.caixas->shown().last();
        // The window's own sentence comes first and ends in a line break, and the database's text
        // follows it in the same box.
        QVERIFY2(caixa.text.startsWith(
                     QStringLiteral("Falha durante o carregamento das nomenclaturas!\r\n")),
                 qPrintable(caixa.text));
        QVERIFY2(caixa.text.contains(QStringLiteral("lista de termos fora do ar")),
                 qPrintable(caixa.text));
        QCOMPARE(caixa.icon, MsgIcon::Error);
        QCOMPARE(caixa.caption, QStringLiteral("Erro!"));
        QCOMPARE(a.guardada(1), QStringLiteral("Entrega"));
        // Even with the reading failed, no button may stay on, since the pending change is gone.
        for (const char* b :
             {"pbSalvaNomenclatura", "pbCancelaNomenclatura", "pbExcluiNomenclatura"})
            QVERIFY2(!a.botao(b)->isEnabled(), b);
    }

    // Insert, change and delete, each answer shown, each in the history.
    void gravaEHistorico() {
        Ambiente a;
        const ExpectedBox salvaNomenclatura{
            .text = QStringLiteral("Deseja salvar esta nomenclatura?"),
            .caption = QStringLiteral("Salvar"),
            .buttons = MsgButton::Yes | MsgButton::No};
        const ExpectedBox excluiNomenclatura{
            .text = QStringLiteral("Deseja excluir esta nomenclatura?"),
            .caption = QStringLiteral("Excluir"),
            .buttons = MsgButton::Yes | MsgButton::No};
        a.tela(QStringLiteral("Monitoramento"));
        a.digita(QStringLiteral("Motorista"), QStringLiteral("Condutor"));
        // Two answers for one click: Yes for the question, then Ok for the box that reports the
        // result. They must be queued in this order.
        a.caixas->answer(MsgButton::Yes, salvaNomenclatura);
        a.caixas->answer(MsgButton::Ok);
        a.clica("pbSalvaNomenclatura");
        QCOMPARE(a.caixas->shown().last().caption, QStringLiteral("Informação!"));
        QCOMPARE(a.guardada(2), QStringLiteral("Condutor"));

        // The same path with a term that already has a wording: the history must keep the old
        // "Entrega" next to the new "Jornada".
        a.digita(QStringLiteral("Viagem"), QStringLiteral("Jornada"));
        a.caixas->answer(MsgButton::Yes, QStringLiteral("Deseja salvar esta nomenclatura?"));
        a.caixas->answer(MsgButton::Ok);
        a.clica("pbSalvaNomenclatura");
        QCOMPARE(a.guardada(1), QStringLiteral("Jornada"));

        // Refusing the deletion keeps the wording.
        a.clicaCelula(a.linha(QStringLiteral("Viagem")), 0);
        a.caixas->answer(MsgButton::No, excluiNomenclatura);
        a.clica("pbExcluiNomenclatura");
        QCOMPARE(a.guardada(1), QStringLiteral("Jornada"));
        // Refusing also turns the button off, which is why the row is clicked again below before
        // the second attempt.
        QVERIFY(!a.botao("pbExcluiNomenclatura")->isEnabled());

        a.clicaCelula(a.linha(QStringLiteral("Viagem")), 0);
        a.caixas->answer(MsgButton::Yes, excluiNomenclatura);
        a.caixas->answer(MsgButton::Ok);
        a.clica("pbExcluiNomenclatura");
        QCOMPARE(a.caixas->shown().last().caption, QStringLiteral("Informação!"));
        QCOMPARE(a.caixas->shown().last().icon, MsgIcon::Information);
        // guardada() gives an empty string once the customer's row is gone.
        QVERIFY(a.guardada(1).isEmpty());
        QCOMPARE(a.caixas->unexpected(), QStringList());
        QCOMPARE(a.caixas->pending(), 0);

        auto* hist = a.filho<kdv::data::DataSet>("qHistNomenclatura");
        QStringList linhas;
        // The data set has the newest entry first. Reading from the last record to the first puts
        // the lines in the order of the actions: insert, change, delete.
        for (int r = hist->recordCount() - 1; r >= 0; --r) {
            QStringList l;
            for (const char* c :
                 {"dsNomenclatura", "dsNomenclaturaCliAnt", "dsNomenclaturaCli", "dsNomeOp"})
                l << hist->valueAt(r, hist->fieldByName(QLatin1String(c)).index()).toString();
            linhas << l.join(QLatin1Char('|'));
        }
        // The fields are term, old wording, new wording and operator. An insertion has no old
        // wording, hence the two bars after "Motorista", and a deletion has no new one.
        QCOMPARE(linhas, (QStringList{QStringLiteral("Motorista||Condutor|ANA PAULA"),
                                      QStringLiteral("Viagem|Entrega|Jornada|ANA PAULA"),
                                      QStringLiteral("Viagem|Jornada||ANA PAULA")}));
    }

    // What the writers receive: a wording the customer did not have goes with no customer term
    // (NULL), a changed one with its own; both with the standard term, the customer, the typed
    // wording and the window's operator; the deletion with the term, the customer and the
    // operator.
    void parametrosDosProcedimentos() {
        Ambiente a;
        QStringList chamadas;
        // Joins the parameters in the order of the given names. A NULL becomes "~", so it can't be
        // mistaken for an empty string.
        const auto texto = [](const QList<kdv::db::ProcParam>& p, const QStringList& nomes) {
            QStringList l;
            for (const QString& n : nomes) {
                const QVariant v = kdv::db::procParam(p, n);
                l << (v.isNull() ? QStringLiteral("~") : v.toString());
            }
            return l.join(QLatin1Char('|'));
        };
        // A negative answer is shown to nobody.
        const auto semAviso = [] {
            // Shaped like a procedure's answer: one row with cdErro and dsErro. With -1 no box
            // opens, so the steps below queue only the answer to each question and no Ok.
            kdv::db::ResultSet rs;
            rs.columns = {
                {QStringLiteral("cdErro"), QStringLiteral("int"), QMetaType::Int},
                {QStringLiteral("dsErro"), QStringLiteral("varchar"), QMetaType::QString}};
            rs.rows = {{-1, QStringLiteral("ignorado")}};
            kdv::db::ProcResult r;
            r.resultSets = {rs};
            return r;
        };
        // These names serve twice: they declare the scripted procedure's parameters and they set
        // the order in which texto() prints them.
        const QStringList grava{"cdNomenclaturaCli", "cdNomenclatura", "cdCli", "dsNomenclatura",
                                "cdOp"};
        const QStringList exclui{"cdNomenclaturaCli", "cdCli", "cdOp"};
        // The function writes into chamadas by reference, so chamadas has to be declared before
        // the scripted procedures and outlive them.
        kdv::test::ScriptedProcedure insere(
            "SpNomenclaturaInsereAltera", grava,
            [&](kdv::db::ProcedureContext&, QList<kdv::db::ProcParam>& p) {
                chamadas << QStringLiteral("grava ") + texto(p, grava);
                return semAviso();
            });
        kdv::test::ScriptedProcedure remove(
            "SpNomenclaturaExcluir", exclui,
            [&](kdv::db::ProcedureContext&, QList<kdv::db::ProcParam>& p) {
                chamadas << QStringLiteral("exclui ") + texto(p, exclui);
                return semAviso();
            });
        a.tela(QStringLiteral("Monitoramento"));
        a.digita(QStringLiteral("Motorista"), QStringLiteral("Condutor"));
        a.caixas->answer(MsgButton::Yes, QStringLiteral("Deseja salvar esta nomenclatura?"));
        a.clica("pbSalvaNomenclatura");
        a.digita(QStringLiteral("Viagem"), QStringLiteral("Jornada"));
        a.caixas->answer(MsgButton::Yes, QStringLiteral("Deseja salvar esta nomenclatura?"));
        a.clica("pbSalvaNomenclatura");
        // The scripted writer stored nothing, so "Viagem" still has its customer term 1 in the
        // database and can be chosen for deletion.
        a.clicaCelula(a.linha(QStringLiteral("Viagem")), 0);
        a.caixas->answer(MsgButton::Yes, QStringLiteral("Deseja excluir esta nomenclatura?"));
        a.clica("pbExcluiNomenclatura");
        // The first line reads: no customer term yet, standard term 2, customer 101, the wording
        // "Condutor", operator 7. The second has customer term 1 because "Viagem" already had a
        // wording.
        QCOMPARE(chamadas, (QStringList{QStringLiteral("grava ~|2|101|Condutor|7"),
                                        QStringLiteral("grava 1|1|101|Jornada|7"),
                                        QStringLiteral("exclui 1|101|7")}));
        QCOMPARE(a.caixas->unexpected(), QStringList());
        QCOMPARE(a.caixas->pending(), 0);
    }

    // A failing write or deletion names itself, with the database's text, as an error; the
    // stored wording stays.
    void falhas_data() {
        // The trigger's time and event, put into the SQL as they stand. The row "gravação" needs
        // an existing wording, because BEFORE UPDATE doesn't fire on an insertion.
        QTest::addColumn<QString>("gatilho");
        QTest::addColumn<bool>("exclui");
        QTest::addColumn<QString>("inicio");
        QTest::newRow("gravação") << "BEFORE UPDATE" << false
                                  << "Falha durante a atualização do registro!";
        QTest::newRow("exclusão") << "BEFORE DELETE" << true
                                  << "Falha durante a exclusão do registro!";
    }
    void falhas() {
        QFETCH(QString, gatilho);
        QFETCH(bool, exclui);
        QFETCH(QString, inicio);
        Ambiente a;
        // Written in SQLite's own syntax, hence execNative. RAISE(ABORT) stops the statement,
        // undoes what it did and passes on the text 'termo preso'. An empty result means that the
        // trigger was created.
        QVERIFY(a.db->execNative(QStringLiteral("CREATE TRIGGER trFalha %1 ON NomenclaturaCli "
                                                "BEGIN SELECT RAISE(ABORT, 'termo preso'); END")
                                     .arg(gatilho))
                    .isEmpty());
        a.tela(QStringLiteral("Monitoramento"));
        if (exclui) {
            a.clicaCelula(a.linha(QStringLiteral("Viagem")), 0);
            a.caixas->answer(MsgButton::Yes, QStringLiteral("Deseja excluir esta nomenclatura?"));
            // The second answer closes the error box that takes the place of the usual
            // information.
            a.caixas->answer(MsgButton::Ok);
            a.clica("pbExcluiNomenclatura");
        } else {
            a.digita(QStringLiteral("Viagem"), QStringLiteral("Jornada"));
            a.caixas->answer(MsgButton::Yes, QStringLiteral("Deseja salvar esta nomenclatura?"));
            a.caixas->answer(MsgButton::Ok);
            a.clica("pbSalvaNomenclatura");
        }
        QCOMPARE(a.caixas->unexpected(), QStringList());
        QCOMPARE(a.caixas->pending(), 0);
        // The last box shown is the error, as the question came before it.
        const auto caixa = a.caixas->shown().last();
        QVERIFY2(caixa.text.startsWith(inicio + QStringLiteral("\r\n")), qPrintable(caixa.text));
        QVERIFY2(caixa.text.contains(QStringLiteral("termo preso")), qPrintable(caixa.text));
        QCOMPARE(caixa.icon, MsgIcon::Error);
        // Holds for both rows: neither the stopped update nor the stopped deletion may leave a
        // trace in the table.
        QCOMPARE(a.guardada(1), QStringLiteral("Entrega"));
    }
};

QTEST_MAIN(TestNomenclaturaCli)
#include "tst_nomenclaturacli.moc"
