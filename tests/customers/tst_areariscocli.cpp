// The risk areas of a customer, offscreen on the embedded engine: the default areas proposed on
// a first opening, the option that takes them as a whole, the unlink rules, the filters, the
// save in one transaction and the history the database keeps.

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "customers/BarraHistorico.h"
#include "customers/uAreaRiscoCliente.h"
#include "platform/controls/CheckComboBox.h"
#include "platform/controls/StringGrid.h"
#include "platform/data/StoredProcedure.h"
#include "tests/customers/AmbienteCliente.h"
#include "tests/support/Foto.h"

using kdv::controls::StringGrid;
using kdv::ui::MsgButton;

namespace {

const QString kSalvar = QStringLiteral("Deseja salvar as modificações efetuadas?");
const QString kSalvo = QStringLiteral("Alterações salvas com sucesso.");
const QString kConfirmaSel =
    QStringLiteral("Confirma a desvinculação das áreas de risco selecionadas?");

// Gives the names in column 0 in grid order, so a comparison with it also checks the sorting. Data
// starts at row 1. Only zero-length names are skipped; a name made of blanks would still be
// listed.
QStringList nomes(const StringGrid& g) {
    QStringList l;
    for (int r = 1; r < g.rows(); ++r)
        if (!g.cell(0, r).isEmpty())
            l << g.cell(0, r);
    return l;
}

// One row chosen as a click leaves it: current and the only one selected.
void escolhe(StringGrid& g, const QString& nome) {
    // The rows are cleared twice: first to drop whatever an earlier step left selected, then
    // because making a cell current can itself change the selection. If two rows bear the same
    // name, the first is taken.
    g.unselectAllRows();
    for (int r = 1; r < g.rows(); ++r)
        if (g.cell(0, r) == nome) {
            // setCurrentCell counts data rows from 0, while cell and setRowSelected count them
            // from 1, hence the r - 1: a name found at grid row 3 becomes current row 2.
            g.setCurrentCell(r - 1, 0);
            g.unselectAllRows();
            g.setRowSelected(r, true);
            return;
        }
    // QFAIL records the failure and returns from this helper only; the calling test goes on with
    // its next statement.
    QFAIL(qPrintable(QStringLiteral("no row ") + nome));
}

}  // namespace

// Each test opens the real window on a new database, works it through its grids and buttons, and
// then compares the lists on screen with the rows stored. Message boxes are scripted: the answer
// is queued before the click or close that raises the box, and a box nobody expected fails the
// test. Customers 101 and 102 are the subjects; 102 has an area of its own and most of the stored
// links.
class TestAreaRiscoCliente : public QObject {
    Q_OBJECT

    std::unique_ptr<kdv::test::AmbienteCliente> amb_;

    // Both accessors hand out references into amb_, so they hold only between init and cleanup.
    kdv::test::FreshDatabase& db() { return *amb_->db; }
    kdv::test::ScriptedMessages& caixas() { return *amb_->caixas; }

    // Opens the window by its registered class name and returns it with the customer loaded. The
    // customer name is the same whatever the code, so 101 shows as "101 - HORIZONTE". The result
    // is null if the registry gives another class. The caller deletes the window.
    TFrmAreaRiscoCliente* abre(int cdCli) {
        auto* w =
            kdv::forms::WindowRegistry::create(QStringLiteral("TFrmAreaRiscoCliente"), nullptr);
        // The code and name go in before CarregaCliente, so the load already finds the customer it
        // is for.
        kdv::forms::setWindowField(w, "CdCliente", cdCli);
        kdv::forms::setWindowField(w, "NomeCliente", QStringLiteral("HORIZONTE"));
        kdv::forms::callWindowMethod(w, "CarregaCliente");
        w->show();
        kdv::test::assenta();
        return qobject_cast<TFrmAreaRiscoCliente*>(w);
    }

    // Customer 102 with the option stored and the given links, its window open.
    TFrmAreaRiscoCliente* abreCom(int ligada, const QString& ligacoes) {
        // The option and the links must be in the database before abre loads the window. ligacoes
        // is the tail of an INSERT, such as "(102, 2), (102, 3)", and must hold at least one pair
        // or the statement is not valid SQL.
        db().exec(QStringLiteral("UPDATE CLIENTE SET flUsaAreaRiscoPadrao = %1 WHERE cdCli = 102")
                      .arg(ligada));
        db().exec(QStringLiteral("INSERT INTO AreaRiscoCliente (cdCli, cdAreaRisco) VALUES ") +
                  ligacoes);
        return abre(102);
    }

    // Area codes stored for the customer, as text and ordered by code, so the expected lists do
    // not depend on the order in which the rows were written. It reads the table, not the window,
    // and so tells what was really saved.
    QStringList links(int cli) {
        QStringList l;
        for (const QVariantList& r :
             db().rows(QStringLiteral("SELECT cdAreaRisco FROM AreaRiscoCliente WHERE cdCli = "
                                      "%1 ORDER BY 1")
                           .arg(cli)))
            l << r[0].toString();
        return l;
    }

    // Returned as a QVariant so that a test can tell NULL, an option never chosen, from a stored
    // 0.
    QVariant opcao(int cli) {
        return db().value(
            QStringLiteral("SELECT flUsaAreaRiscoPadrao FROM CLIENTE WHERE cdCli = %1").arg(cli));
    }

    void salva(TFrmAreaRiscoCliente* w) {
        // The answer is queued first because the success box opens while the click is still
        // running.
        caixas().answer(MsgButton::Ok, kSalvo);
        w->pbSalva->click();
        // An error box instead of the success notice shows up here, with its text in the failure
        // message. A failure returns from salva only, not from the test that called it.
        QVERIFY2(caixas().unexpected().isEmpty(), qPrintable(caixas().unexpected().join('|')));
    }

private slots:
    // Qt Test runs this before every test function and before every row of a _data table, so no
    // test sees rows left by another.
    void init() {
        amb_ = std::make_unique<kdv::test::AmbienteCliente>();
        // With this right in the list the save button works; semDireitoMoveMasNaoSalva empties the
        // list, so it is filled again for each test.
        kdv::ListaDireitosAcesso() = QStringList{QStringLiteral("200146001")};
        // Operator 7 is the one the history rows name; the history tab shows DSNOMEOP, "OPERADOR
        // SETE", not the access name.
        db().exec(QStringLiteral(
            "INSERT INTO OP (CDOP, DSNOMEACESSO, DSNOMEOP, FLATIVO) VALUES (7, 'SETE', "
            "'OPERADOR SETE', 1)"));
        // Each area covers one case: 1 and 2 are active defaults, 3 is open to all customers, 4
        // belongs to 102 and 5 to 101, 6 and 8 are inactive, 7 has a NULL default flag and must
        // count as not default, and 9 has a blank name and must not be listed. Changing one alters
        // the expected lists of many tests.
        db().exec(QStringLiteral(
            "INSERT INTO AreaRisco (cdAreaRisco, dsNomeAreaRisco, flPadrao, flSituacao, cdCli) "
            "VALUES (1, 'PADRAO NORTE', 1, 1, NULL), (2, 'PADRAO SUL', 1, 1, NULL), "
            "(3, 'GERAL RODOVIA', 0, 1, NULL), (4, 'CENTRO DE DISTRIBUICAO', 0, 1, 102), "
            "(5, 'AREA DE OUTRO', 0, 1, 101), (6, 'INATIVA', 0, 0, NULL), "
            "(7, 'PORTO SECO', NULL, 1, NULL), (8, 'PADRAO INATIVA', 1, 0, NULL), "
            "(9, '  ', 0, 1, NULL)"));
        // Shipper 151 has a blank name, so the shipper filter is expected to offer only ALFA.
        db().exec(QStringLiteral(
            "INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, dsNome) VALUES (150, 'J', 'ALFA'), "
            "(151, 'J', ' ')"));
        db().exec(QStringLiteral("INSERT INTO EMBARCADOR (cdEmbarcador) VALUES (150), (151)"));
        // Area 7 is the only one tied to a shipper, so filtering by ALFA can leave nothing but
        // PORTO SECO.
        db().exec(QStringLiteral(
            "INSERT INTO AreaRiscoEmbarcador (cdAreaRisco, cdEmbarcador) VALUES (7, 150)"));
    }

    void cleanup() {
        // Catches a box that appeared after the last check of the test. It has to come before the
        // reset, which destroys the list of boxes along with the rest of the environment.
        QVERIFY2(caixas().unexpected().isEmpty(), qPrintable(caixas().unexpected().join('|')));
        amb_.reset();
    }

    // Never chosen: the default areas stand linked and the option checked; nothing is stored
    // until the save, which stores the option and no link.
    void primeiraAberturaPropoePadrao() {
        // Customer 101 has neither a stored option nor any link, which is what makes the window
        // propose the default areas.
        TFrmAreaRiscoCliente* w = abre(101);
        QCOMPARE(nomes(*w->sgVinculadas),
                 QStringList({QStringLiteral("PADRAO NORTE"), QStringLiteral("PADRAO SUL")}));
        // AREA DE OUTRO is offered because it belongs to 101, and CENTRO DE DISTRIBUICAO is
        // missing because it belongs to 102. The defaults, now on the linked side, are not offered
        // a second time, and the inactive and blank-named areas are nowhere.
        QCOMPARE(nomes(*w->sgDisponiveis),
                 QStringList({QStringLiteral("AREA DE OUTRO"), QStringLiteral("GERAL RODOVIA"),
                              QStringLiteral("PORTO SECO")}));
        // Column 3 tells whether the area is a default one: row 1 is PADRAO NORTE on the linked
        // side and AREA DE OUTRO on the available side.
        QCOMPARE(w->sgVinculadas->cell(3, 1), QStringLiteral("Sim"));
        QCOMPARE(w->sgDisponiveis->cell(3, 1), QStringLiteral("Não"));
        QVERIFY(w->chkPadrao->isChecked());
        QCOMPARE(w->edtCliente->text(), QStringLiteral("101 - HORIZONTE"));
        kdv::test::foto(*w, QStringLiteral("areasrisco"));
        caixas().answer(MsgButton::No, kSalvar);
        QVERIFY(w->closeForm());
        QVERIFY(!caixas().shown().isEmpty());
        QCOMPARE(caixas().shown().last().caption, QStringLiteral("Confirmação"));
        QCOMPARE(caixas().shown().last().defaultButton, MsgButton::Cancel);
        // After "No" the option is still NULL, so the next opening is again a first one and
        // proposes the same areas.
        QVERIFY(links(101).isEmpty());
        QVERIFY(opcao(101).isNull());
        delete w;

        w = abre(101);
        // Two boxes follow each other on closing, the save question and then the success notice,
        // and their answers are queued in that order.
        caixas().answer(MsgButton::Yes, kSalvar);
        caixas().answer(MsgButton::Ok, kSalvo);
        QVERIFY(w->closeForm());
        // The default areas follow from the option alone; a link row for them would be redundant,
        // so only the option is written.
        QVERIFY(links(101).isEmpty());
        QCOMPARE(opcao(101).toInt(), 1);
        delete w;
        // Once chosen, nothing is proposed again.
        w = abre(101);
        // The two default areas are still listed, but now they come from the stored option, so the
        // window opens with nothing to save.
        QVERIFY(!w->Alterado);
        QCOMPARE(nomes(*w->sgVinculadas).size(), 2);
        delete w;
    }

    // With the option on, the save drops this customer's explicit links to default areas and
    // nobody else's.
    void opcaoLigadaRemoveSoLinksPadraoDoCliente() {
        db().exec(QStringLiteral("UPDATE CLIENTE SET flUsaAreaRiscoPadrao = 1 WHERE cdCli = 102"));
        // Customer 102 has one link to a default area and one to another area. Customer 101 has
        // links to both defaults, there to show that a delete without the customer in its
        // condition would go too far.
        db().exec(
            QStringLiteral("INSERT INTO AreaRiscoCliente (cdCli, cdAreaRisco) VALUES "
                           "(102, 1), (102, 3), (101, 1), (101, 2)"));
        TFrmAreaRiscoCliente* w = abre(102);
        // PADRAO NORTE is linked both by its row and by the option, yet appears once; PADRAO SUL
        // has no row and appears through the option alone.
        QCOMPARE(nomes(*w->sgVinculadas),
                 QStringList({QStringLiteral("GERAL RODOVIA"), QStringLiteral("PADRAO NORTE"),
                              QStringLiteral("PADRAO SUL")}));
        QCOMPARE(nomes(*w->sgDisponiveis), QStringList({QStringLiteral("CENTRO DE DISTRIBUICAO"),
                                                        QStringLiteral("PORTO SECO")}));
        // Nothing was touched in the window: the save itself removes the pair (102, 1) and leaves
        // (102, 3).
        salva(w);
        QCOMPARE(links(102), QStringList({"3"}));
        QCOMPARE(links(101), QStringList({"1", "2"}));
        QVERIFY(!w->Alterado);
        delete w;
    }

    // Takes the three outcomes in one window: all refused, the focused area refused, and only the
    // non-default areas unlinked. Each step starts from the lists the previous one left.
    void desvinculacoesComOpcao() {
        db().exec(QStringLiteral("UPDATE CLIENTE SET flUsaAreaRiscoPadrao = 1 WHERE cdCli = 102"));
        TFrmAreaRiscoCliente* w = abre(102);
        // Only defaults: unlinking all is refused.
        caixas().answer(MsgButton::Ok,
                        QStringLiteral("Para desvincular as áreas de risco padrão Tarvello "
                                       "desmarque o campo \"Cliente utiliza áreas de risco padrão "
                                       "Tarvello\"."));
        w->findChild<QPushButton*>(QStringLiteral("BtnAllLeft"))->click();
        QCOMPARE(caixas().shown().last().icon, kdv::ui::MsgIcon::Information);
        QCOMPARE(nomes(*w->sgVinculadas).size(), 2);

        // Adds a third linked area that is not a default, so that the next steps have something
        // that could be unlinked.
        escolhe(*w->sgDisponiveis, QStringLiteral("PORTO SECO"));
        w->findChild<QPushButton*>(QStringLiteral("Btnright"))->click();
        // The focused default area is refused, even among other rows.
        escolhe(*w->sgVinculadas, QStringLiteral("PORTO SECO"));
        // Selects PADRAO NORTE next to PORTO SECO and moves the focus to it. NoUpdate keeps both
        // rows selected; without it the move would change the selection and the mixed case would
        // be lost. Cell row 0 here is grid row 1, as the next check confirms.
        w->sgVinculadas->setRowSelected(1, true);
        w->sgVinculadas->setCurrentCell(0, 0, QItemSelectionModel::NoUpdate);
        QCOMPARE(w->sgVinculadas->cell(0, 1), QStringLiteral("PADRAO NORTE"));
        caixas().answer(MsgButton::Ok,
                        QStringLiteral("Não é possível desvincular a área de risco padrão pois o "
                                       "cliente está configurado para utilizar as áreas de risco "
                                       "padrão Tarvello!"));
        w->findChild<QPushButton*>(QStringLiteral("btnLeft"))->click();
        // Still three: PORTO SECO was selected too and could have gone, but the refusal stops the
        // whole action.
        QCOMPARE(nomes(*w->sgVinculadas).size(), 3);

        // Unlinking all takes only the other areas, without a second question.
        caixas().answer(MsgButton::Yes,
                        QStringLiteral("Somente serão desvinculadas as áreas de risco que não "
                                       "pertencem às áreas de risco padrão Tarvello. Deseja "
                                       "continuar?"));
        w->findChild<QPushButton*>(QStringLiteral("BtnAllLeft"))->click();
        QCOMPARE(nomes(*w->sgVinculadas),
                 QStringList({QStringLiteral("PADRAO NORTE"), QStringLiteral("PADRAO SUL")}));
        QVERIFY(nomes(*w->sgDisponiveis).contains(QStringLiteral("PORTO SECO")));
        // Area 7 is noted as unlinked even though its link was made in this window and never
        // stored.
        QCOMPARE(w->AreasDesvinculadas, QStringList({"7"}));
        caixas().answer(MsgButton::No, kSalvar);
        QVERIFY(w->closeForm());
        delete w;
    }

    // Leaving with changes asks Yes/No/Cancel with Cancel the default: Cancel keeps the window
    // and its changes, No leaves without writing.
    void fecharCancelaFica() {
        TFrmAreaRiscoCliente* w = abre(101);
        // The proposal of a first opening counts as a change by itself, so closing has a question
        // to ask without any click.
        QVERIFY(w->Alterado);
        const kdv::test::ExpectedBox pergunta{
            .text = kSalvar,
            .caption = QStringLiteral("Confirmação"),
            .buttons = MsgButton::Yes | MsgButton::No | MsgButton::Cancel,
            .defaultButton = MsgButton::Cancel};
        // The same box is scripted once for each attempt to close; pending() at zero at the end
        // proves that it was shown both times.
        caixas().answer(MsgButton::Cancel, pergunta);
        QVERIFY(!w->closeForm());
        QVERIFY(w->Alterado);
        QCOMPARE(nomes(*w->sgVinculadas),
                 QStringList({QStringLiteral("PADRAO NORTE"), QStringLiteral("PADRAO SUL")}));
        caixas().answer(MsgButton::No, pergunta);
        QVERIFY(w->closeForm());
        QVERIFY(links(101).isEmpty());
        QVERIFY(opcao(101).isNull());
        QCOMPARE(caixas().pending(), 0);
        delete w;
    }

    // The box asks both ways; "No" puts it back; "Yes" moves the default areas.
    void opcaoMarcadaEDesmarcada() {
        // One stored link is enough for the customer not to count as new: the option is still
        // NULL, but nothing is proposed and the box opens unchecked.
        db().exec(
            QStringLiteral("INSERT INTO AreaRiscoCliente (cdCli, cdAreaRisco) VALUES "
                           "(102, 3)"));
        TFrmAreaRiscoCliente* w = abre(102);
        QVERIFY(!w->chkPadrao->isChecked());
        QVERIFY(!w->Alterado);
        const QString liga = QStringLiteral(
            "Todas as áreas de risco padrão Tarvello serão vinculadas ao cliente. Deseja "
            "continuar?");
        // After "No" the window unchecks the box by itself. That must not raise the opposite
        // question, which has no answer queued here and would fail the test as unexpected.
        caixas().answer(MsgButton::No, liga);
        w->chkPadrao->click();
        QVERIFY(!w->chkPadrao->isChecked());
        QCOMPARE(nomes(*w->sgVinculadas), QStringList({QStringLiteral("GERAL RODOVIA")}));
        caixas().answer(MsgButton::Yes, liga);
        w->chkPadrao->click();
        QCOMPARE(nomes(*w->sgVinculadas),
                 QStringList({QStringLiteral("GERAL RODOVIA"), QStringLiteral("PADRAO NORTE"),
                              QStringLiteral("PADRAO SUL")}));
        // Unchecking asks with its own text. Only the two default areas go back; GERAL RODOVIA,
        // linked on its own account, stays.
        caixas().answer(MsgButton::Yes,
                        QStringLiteral("Todas as áreas de risco padrão Tarvello serão "
                                       "desvinculadas do cliente. Deseja continuar?"));
        w->chkPadrao->click();
        QCOMPARE(nomes(*w->sgVinculadas), QStringList({QStringLiteral("GERAL RODOVIA")}));
        QVERIFY(nomes(*w->sgDisponiveis).contains(QStringLiteral("PADRAO SUL")));
        salva(w);
        QCOMPARE(links(102), QStringList({"3"}));
        QCOMPARE(opcao(102).toInt(), 0);
        delete w;
    }

    // An area unlinked and not saved yet is offered, under the filters too, and the name filter
    // matches any part of the name.
    void desvinculadaDisponivelAteSalvar() {
        db().exec(
            QStringLiteral("INSERT INTO AreaRiscoCliente (cdCli, cdAreaRisco) VALUES "
                           "(102, 3), (102, 7)"));
        TFrmAreaRiscoCliente* w = abre(102);
        QVERIFY(!nomes(*w->sgDisponiveis).contains(QStringLiteral("PORTO SECO")));
        escolhe(*w->sgVinculadas, QStringLiteral("PORTO SECO"));
        caixas().answer(MsgButton::Yes, kConfirmaSel);
        w->findChild<QPushButton*>(QStringLiteral("btnLeft"))->click();
        QCOMPARE(nomes(*w->sgVinculadas), QStringList({QStringLiteral("GERAL RODOVIA")}));

        // "rto s" lies inside "PORTO SECO", across the space and in lower case, so the match is
        // neither tied to the start of a word nor to the case.
        w->edtAreaRisco->setText(QStringLiteral("rto s"));
        w->BtnPesquisar->click();
        QCOMPARE(nomes(*w->sgDisponiveis), QStringList({QStringLiteral("PORTO SECO")}));
        // The name filter is emptied so that the next search tests the shipper alone.
        w->edtAreaRisco->clear();
        // Two shippers exist, but the one with the blank name is left out.
        QCOMPARE(w->cbEmbarcador->count(), 1);
        w->cbEmbarcador->setChecked(0, true);
        w->BtnPesquisar->click();
        QCOMPARE(nomes(*w->sgDisponiveis), QStringList({QStringLiteral("PORTO SECO")}));
        // Clearing the filters reloads the whole list. PORTO SECO is in it although its link is
        // still stored, while GERAL RODOVIA, still linked, is not.
        w->btnLimpar->click();
        QCOMPARE(
            nomes(*w->sgDisponiveis),
            QStringList({QStringLiteral("CENTRO DE DISTRIBUICAO"), QStringLiteral("PADRAO NORTE"),
                         QStringLiteral("PADRAO SUL"), QStringLiteral("PORTO SECO")}));
        // Unlinking changes only the window; the row goes away with the save, which also empties
        // the list of areas noted as unlinked.
        QCOMPARE(links(102), QStringList({"3", "7"}));
        salva(w);
        QCOMPARE(links(102), QStringList({"3"}));
        QVERIFY(w->AreasDesvinculadas.isEmpty());
        delete w;
    }

    // The filters hold for the areas unlinked and not saved yet as for the others: each is
    // offered only when its name or its shipper matches.
    void desvinculadasSeguemFiltros_data() {
        // nome is the text typed in the name filter, alfa whether shipper ALFA is checked, and
        // disponiveis the full list expected afterwards. Every row starts with areas 3 and 7
        // unlinked and not saved.
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("alfa");
        QTest::addColumn<QStringList>("disponiveis");
        QTest::newRow("nome de uma") << "rodovia" << false << QStringList{"GERAL RODOVIA"};
        QTest::newRow("nome da outra") << "seco" << false << QStringList{"PORTO SECO"};
        // "norte" matches neither unlinked area, so only an ordinary available area is left.
        QTest::newRow("nome de nenhuma") << "norte" << false << QStringList{"PADRAO NORTE"};
        // An empty name does not restrict the list; the shipper alone decides.
        QTest::newRow("embarcador") << "" << true << QStringList{"PORTO SECO"};
        // The filters add up: GERAL RODOVIA has the name but no shipper, PORTO SECO has the
        // shipper but not the name, so nothing is offered.
        QTest::newRow("nome e embarcador") << "rodovia" << true << QStringList{};
    }
    void desvinculadasSeguemFiltros() {
        QFETCH(QString, nome);
        QFETCH(bool, alfa);
        QFETCH(QStringList, disponiveis);
        db().exec(
            QStringLiteral("INSERT INTO AreaRiscoCliente (cdCli, cdAreaRisco) VALUES "
                           "(102, 3), (102, 7)"));
        TFrmAreaRiscoCliente* w = abre(102);
        // The option is off for this customer, so one question covers all the areas, and both
        // links go into the list of unlinked ones.
        caixas().answer(MsgButton::Yes, QStringLiteral("Todas as áreas de risco serão "
                                                       "desvinculadas. Deseja continuar?"));
        w->findChild<QPushButton*>(QStringLiteral("BtnAllLeft"))->click();
        QCOMPARE(nomes(*w->sgVinculadas), QStringList());
        QCOMPARE(w->AreasDesvinculadas, QStringList({"3", "7"}));
        w->edtAreaRisco->setText(nome);
        w->cbEmbarcador->setChecked(0, alfa);
        w->BtnPesquisar->click();
        QCOMPARE(nomes(*w->sgDisponiveis), disponiveis);
        // Neither the unlinking nor the search wrote anything. The window is then deleted without
        // closeForm, so the save question is not raised and needs no answer.
        QCOMPARE(links(102), QStringList({"3", "7"}));
        delete w;
    }

    // An area unlinked and linked again before the save is no longer offered after a reload,
    // and keeps its link.
    void desvinculadaEVinculadaDeNovo() {
        db().exec(
            QStringLiteral("INSERT INTO AreaRiscoCliente (cdCli, cdAreaRisco) VALUES "
                           "(102, 3), (102, 7)"));
        TFrmAreaRiscoCliente* w = abre(102);
        // PORTO SECO goes out and comes back in the same window, ending where it began; the stored
        // row 7 has not been touched yet.
        escolhe(*w->sgVinculadas, QStringLiteral("PORTO SECO"));
        caixas().answer(MsgButton::Yes, kConfirmaSel);
        w->findChild<QPushButton*>(QStringLiteral("btnLeft"))->click();
        escolhe(*w->sgDisponiveis, QStringLiteral("PORTO SECO"));
        w->findChild<QPushButton*>(QStringLiteral("Btnright"))->click();
        // The reload is the point of the test: it adds the areas noted as unlinked to those from
        // the database, and PORTO SECO must no longer come in that way.
        w->btnLimpar->click();
        QCOMPARE(nomes(*w->sgDisponiveis),
                 QStringList({QStringLiteral("CENTRO DE DISTRIBUICAO"),
                              QStringLiteral("PADRAO NORTE"), QStringLiteral("PADRAO SUL")}));
        QCOMPARE(nomes(*w->sgVinculadas),
                 QStringList({QStringLiteral("GERAL RODOVIA"), QStringLiteral("PORTO SECO")}));
        salva(w);
        // Link 7 is still there once, neither deleted by the earlier unlink nor stored a second
        // time.
        QCOMPARE(links(102), QStringList({"3", "7"}));
        delete w;
    }

    // With the option off, a default area linked by hand is stored as a link like any other.
    void padraoVinculadaSemOpcao() {
        db().exec(
            QStringLiteral("INSERT INTO AreaRiscoCliente (cdCli, cdAreaRisco) VALUES (102, 3)"));
        TFrmAreaRiscoCliente* w = abre(102);
        QVERIFY(!w->chkPadrao->isChecked());
        // The link to area 3 keeps the window from proposing the defaults, so PADRAO SUL is still
        // on the available side to be picked.
        escolhe(*w->sgDisponiveis, QStringLiteral("PADRAO SUL"));
        w->findChild<QPushButton*>(QStringLiteral("Btnright"))->click();
        QCOMPARE(nomes(*w->sgVinculadas),
                 QStringList({QStringLiteral("GERAL RODOVIA"), QStringLiteral("PADRAO SUL")}));
        salva(w);
        // Area 2 gets a row of its own here; with the option on, the save would have dropped it.
        QCOMPARE(links(102), QStringList({"2", "3"}));
        QCOMPARE(opcao(102).toInt(), 0);
        delete w;
    }

    // Unlinking the focused area: a default area is refused only while the option is on; any
    // other unlink asks first. The lists, the areas noted as unlinked and the stored links.
    void desvinculaAreaFocada_data() {
        // ligada is the stored option, foco the area to unlink, recusa whether a refusal is
        // expected instead of a question, and resposta the button pressed, kept as an int. The
        // last three are the linked names, the codes noted as unlinked and the codes stored after
        // the save.
        QTest::addColumn<int>("ligada");
        QTest::addColumn<QString>("foco");
        QTest::addColumn<bool>("recusa");
        QTest::addColumn<int>("resposta");
        QTest::addColumn<QStringList>("vinculadas");
        QTest::addColumn<QStringList>("desvinculadas");
        QTest::addColumn<QStringList>("gravadas");
        const QStringList todas{"GERAL RODOVIA", "PADRAO NORTE", "PADRAO SUL"};
        QTest::newRow("option off, default area, yes")
            << 0 << "PADRAO SUL" << false << int(MsgButton::Yes) << QStringList{"GERAL RODOVIA"}
            << QStringList{"2"} << QStringList{"3"};
        QTest::newRow("option off, default area, no")
            << 0 << "PADRAO SUL" << false << int(MsgButton::No)
            << QStringList{"GERAL RODOVIA", "PADRAO SUL"} << QStringList{} << QStringList{"2", "3"};
        // The refusal leaves all three areas on screen, yet only 3 stays stored: with the option
        // on, the save drops the explicit link to default area 2.
        QTest::newRow("option on, default area") << 1 << "PADRAO SUL" << true << int(MsgButton::Ok)
                                                 << todas << QStringList{} << QStringList{"3"};
        // Nothing stays stored: 3 goes because it was unlinked and 2 because the option covers it.
        // The defaults remain on screen through the option.
        QTest::newRow("option on, other area, yes")
            << 1 << "GERAL RODOVIA" << false << int(MsgButton::Yes)
            << QStringList{"PADRAO NORTE", "PADRAO SUL"} << QStringList{"3"} << QStringList{};
    }
    void desvinculaAreaFocada() {
        QFETCH(int, ligada);
        QFETCH(QString, foco);
        QFETCH(bool, recusa);
        QFETCH(int, resposta);
        QFETCH(QStringList, vinculadas);
        QFETCH(QStringList, desvinculadas);
        QFETCH(QStringList, gravadas);
        TFrmAreaRiscoCliente* w = abreCom(ligada, QStringLiteral("(102, 2), (102, 3)"));
        QCOMPARE(w->chkPadrao->isChecked(), ligada == 1);
        escolhe(*w->sgVinculadas, foco);
        // A refusal can only be acknowledged, while a question offers Yes and No; the icon and the
        // text below follow the same flag.
        const auto botoes = recusa ? kdv::ui::MsgButtons(MsgButton::Ok)
                                   : kdv::ui::MsgButtons(MsgButton::Yes | MsgButton::No);
        caixas().answer(
            MsgButton(resposta),
            kdv::test::ExpectedBox{
                .text = recusa ? QStringLiteral("Não é possível desvincular a área de risco "
                                                "padrão pois o cliente está configurado para "
                                                "utilizar as áreas de risco padrão Tarvello!")
                               : kConfirmaSel,
                .icon = recusa ? kdv::ui::MsgIcon::Warning : kdv::ui::MsgIcon::Question,
                .caption = QStringLiteral("Atenção"),
                .buttons = botoes});
        w->findChild<QPushButton*>(QStringLiteral("btnLeft"))->click();
        // An answer still pending would mean that the box never opened, which the checks on the
        // lists alone might not show.
        QCOMPARE(caixas().pending(), 0);
        QCOMPARE(nomes(*w->sgVinculadas), vinculadas);
        QCOMPARE(w->AreasDesvinculadas, desvinculadas);
        // The save also runs after a refusal or a "No", to show that neither left a change behind
        // to be written.
        salva(w);
        QCOMPARE(links(102), gravadas);
        QCOMPARE(opcao(102).toInt(), ligada);
        delete w;
    }

    // Unlinking all: with the option off every area goes after one question, default areas
    // included; with it on only the other areas go, or nothing when only default areas are
    // linked. Whole box, both answers, the lists, the areas noted and the stored links.
    void desvinculaTodas_data() {
        // ligacoes goes as it is into the INSERT made by abreCom, and texto is the full text of
        // the box expected for that option and those links.
        QTest::addColumn<int>("ligada");
        QTest::addColumn<QString>("ligacoes");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("resposta");
        QTest::addColumn<QStringList>("vinculadas");
        QTest::addColumn<QStringList>("desvinculadas");
        QTest::addColumn<QStringList>("gravadas");
        const QString todas =
            QStringLiteral("Todas as áreas de risco serão desvinculadas. Deseja continuar?");
        const QString somente = QStringLiteral(
            "Somente serão desvinculadas as áreas de risco que não pertencem às áreas de risco "
            "padrão Tarvello. Deseja continuar?");
        QTest::newRow("option off, yes")
            << 0 << "(102, 2), (102, 3)" << todas << int(MsgButton::Yes) << QStringList{}
            << QStringList{"2", "3"} << QStringList{};
        QTest::newRow("option off, no")
            << 0 << "(102, 2), (102, 3)" << todas << int(MsgButton::No)
            << QStringList{"GERAL RODOVIA", "PADRAO SUL"} << QStringList{} << QStringList{"2", "3"};
        // Of the three areas on screen only 3 is unlinked and noted. The row for default area 2
        // also disappears, but through the save, not through the unlinking.
        QTest::newRow("option on, yes")
            << 1 << "(102, 2), (102, 3)" << somente << int(MsgButton::Yes)
            << QStringList{"PADRAO NORTE", "PADRAO SUL"} << QStringList{"3"} << QStringList{};
        QTest::newRow("option on, no") << 1 << "(102, 2), (102, 3)" << somente << int(MsgButton::No)
                                       << QStringList{"GERAL RODOVIA", "PADRAO NORTE", "PADRAO SUL"}
                                       << QStringList{} << QStringList{"3"};
        // There is nothing that could be unlinked, so a notice replaces the question and no area
        // is noted. The explicit link to 2 is still dropped by the save.
        QTest::newRow("option on, only default areas")
            << 1 << "(102, 2)"
            << "Para desvincular as áreas de risco padrão Tarvello desmarque o campo \"Cliente "
               "utiliza áreas de risco padrão Tarvello\"."
            << int(MsgButton::Ok) << QStringList{"PADRAO NORTE", "PADRAO SUL"} << QStringList{}
            << QStringList{};
    }
    void desvinculaTodas() {
        QFETCH(int, ligada);
        QFETCH(QString, ligacoes);
        QFETCH(QString, texto);
        QFETCH(int, resposta);
        QFETCH(QStringList, vinculadas);
        QFETCH(QStringList, desvinculadas);
        QFETCH(QStringList, gravadas);
        TFrmAreaRiscoCliente* w = abreCom(ligada, ligacoes);
        // Only the notice is answered with Ok, so the answer tells which kind of box to expect:
        // its icon, its caption and its buttons. For the questions no icon is stated.
        const bool aviso = resposta == int(MsgButton::Ok);
        caixas().answer(
            MsgButton(resposta),
            kdv::test::ExpectedBox{
                .text = texto,
                .icon = aviso ? std::optional(kdv::ui::MsgIcon::Information) : std::nullopt,
                .caption = aviso ? QStringLiteral("Atenção") : QStringLiteral("Confirmação"),
                .buttons = aviso ? kdv::ui::MsgButtons(MsgButton::Ok)
                                 : kdv::ui::MsgButtons(MsgButton::Yes | MsgButton::No)});
        w->findChild<QPushButton*>(QStringLiteral("BtnAllLeft"))->click();
        QCOMPARE(caixas().pending(), 0);
        QCOMPARE(nomes(*w->sgVinculadas), vinculadas);
        // Sorted on a copy, so the result does not depend on the order of unlinking: by name, area
        // 3 (GERAL RODOVIA) stands before area 2 (PADRAO SUL).
        QStringList notadas = w->AreasDesvinculadas;
        notadas.sort();
        QCOMPARE(notadas, desvinculadas);
        salva(w);
        QCOMPARE(links(102), gravadas);
        QCOMPARE(opcao(102).toInt(), ligada);
        delete w;
    }

    // Without the right the areas move but nothing saves and closing asks nothing.
    void semDireitoMoveMasNaoSalva() {
        // The right is taken away before the window is opened, so it is already missing when the
        // buttons are set up.
        kdv::ListaDireitosAcesso() = QStringList();
        TFrmAreaRiscoCliente* w = abre(102);
        QVERIFY(!w->pbSalva->isEnabled());
        escolhe(*w->sgDisponiveis, QStringLiteral("GERAL RODOVIA"));
        w->findChild<QPushButton*>(QStringLiteral("Btnright"))->click();
        QVERIFY(nomes(*w->sgVinculadas).contains(QStringLiteral("GERAL RODOVIA")));
        QVERIFY(w->Alterado);
        // The changes are pending, but they could not be saved anyway, so the window closes at
        // once and drops them.
        QVERIFY(w->closeForm());
        QVERIFY(caixas().shown().isEmpty());
        QVERIFY(links(102).isEmpty());
        delete w;
    }

    // A statement failing mid-save leaves the links and the option as they were.
    void falhaNoMeioNadaMuda() {
        db().exec(
            QStringLiteral("INSERT INTO AreaRiscoCliente (cdCli, cdAreaRisco) VALUES "
                           "(102, 3)"));
        // SQLite's RAISE(ABORT) fails only the insert of area 7; the link to area 4 and the
        // removal of 3 would succeed by themselves. An empty result means that the trigger was
        // created.
        QCOMPARE(db().execNative(QStringLiteral(
                     "CREATE TRIGGER trFalhaAreaCli BEFORE INSERT ON AreaRiscoCliente WHEN "
                     "NEW.cdAreaRisco = 7 BEGIN SELECT RAISE(ABORT, 'falha de teste'); END;")),
                 QString());
        TFrmAreaRiscoCliente* w = abre(102);
        const QString historico =
            QStringLiteral("SELECT COUNT(*) FROM AreaRiscoClienteHist WHERE cdCli = 102");
        // Counted after the setup insert, so that any history row caused by the setup is already
        // part of the starting number.
        const int antes = db().value(historico).toInt();
        // Two links and one unlink are prepared, only one of which can fail. Whatever order the
        // save takes them in, none may survive.
        escolhe(*w->sgDisponiveis, QStringLiteral("CENTRO DE DISTRIBUICAO"));
        w->findChild<QPushButton*>(QStringLiteral("Btnright"))->click();
        escolhe(*w->sgDisponiveis, QStringLiteral("PORTO SECO"));
        w->findChild<QPushButton*>(QStringLiteral("Btnright"))->click();
        escolhe(*w->sgVinculadas, QStringLiteral("GERAL RODOVIA"));
        caixas().answer(MsgButton::Yes, kConfirmaSel);
        w->findChild<QPushButton*>(QStringLiteral("btnLeft"))->click();
        // No text is given because the message goes on with details of the error; its fixed
        // beginning is checked afterwards.
        caixas().answer(MsgButton::Ok);
        w->pbSalva->click();
        QCOMPARE(caixas().shown().last().caption, QStringLiteral("Erro!"));
        QVERIFY(caixas().shown().last().text.startsWith(
            QStringLiteral("Falha durante a tentativa de gravação do registro!\r\n")));
        // Area 3 is still linked and 4 was not added, so the statements that could have succeeded
        // were undone with the failing one. The history count below shows the same for the rows
        // written by the database.
        QCOMPARE(links(102), QStringList({"3"}));
        QVERIFY(opcao(102).isNull());
        // The window keeps its changes after the failure, so the user can try again, and closing
        // still asks.
        QVERIFY(w->Alterado);
        QCOMPARE(db().value(historico).toInt(), antes);
        caixas().answer(MsgButton::No, kSalvar);
        QVERIFY(w->closeForm());
        delete w;
    }

    // The database writes the history; the tab reads the newest rows or a period.
    void historicoPorQuantidadeEPeriodo() {
        // The stored 0 marks the option as already chosen; otherwise 102, which has no links,
        // would be proposed the default areas.
        db().exec(QStringLiteral("UPDATE CLIENTE SET flUsaAreaRiscoPadrao = 0 WHERE cdCli = 102"));
        // 55 rows are more than the 50 the tab shows, and their February date keeps them older
        // than all the others and outside the period searched later.
        for (int i = 0; i < 55; ++i)
            db().exec(QStringLiteral(
                "INSERT INTO AreaRiscoClienteHist (cdCli, cdAreaRisco, dsAcao, cdOpIncl, dtIncl) "
                "VALUES (102, 3, 'Vinculação', 7, '2025-02-01 10:00:00.000')"));
        // These rows test the edges of the period from 1 to 2 March: exactly at its start, thirty
        // seconds before its end, and exactly at the midnight after it. The last one falls inside
        // the period but belongs to customer 101.
        db().exec(QStringLiteral(
            "INSERT INTO AreaRiscoClienteHist (cdCli, cdAreaRisco, dsAcao, cdOpIncl, dtIncl) "
            "VALUES (102, 1, 'Vinculação', 7, '2025-03-01 00:00:00.000'), (102, 4, "
            "'Desvinculação', NULL, '2025-03-02 23:59:30.000'), (102, 4, 'Vinculação', 7, "
            "'2025-03-03 00:00:00.000'), (101, 4, 'Vinculação', 7, '2025-03-02 10:00:00.000')"));
        TFrmAreaRiscoCliente* w = abre(102);
        escolhe(*w->sgDisponiveis, QStringLiteral("PORTO SECO"));
        w->findChild<QPushButton*>(QStringLiteral("Btnright"))->click();
        // The link saved here makes the database write a history row with the current time, which
        // has to come first in the list.
        salva(w);

        // Switching to the tab is enough to load the history; the search button is not needed for
        // the first list.
        w->pgAreas->setCurrentIndex(1);
        kdv::data::StoredProcedure& h = *w->spHistorico;
        // Action, area name and operator name of one row, counted from 0. The fields are found by
        // name, so the order of the columns does not matter.
        const auto linha = [&h](int r) {
            return QStringList{
                h.valueAt(r, h.fieldByName(QStringLiteral("dsAcao")).index()).toString(),
                h.valueAt(r, h.fieldByName(QStringLiteral("dsNomeAreaRisco")).index()).toString(),
                h.valueAt(r, h.fieldByName(QStringLiteral("dsNomeOpIncl")).index()).toString()};
        };
        // Customer 102 has at least 59 rows by now: 55 from the loop, 3 dated March and 1 from the
        // save. The list stops at 50.
        QCOMPARE(h.rowCount(), 50);
        kdv::test::foto(*w, QStringLiteral("areasrisco_historico"));
        QCOMPARE(linha(0), QStringList({QStringLiteral("Vinculação"), QStringLiteral("PORTO SECO"),
                                        QStringLiteral("OPERADOR SETE")}));

        w->barraHistorico->rbPeriodo->setChecked(true);
        w->barraHistorico->dfDataIni->setText(QStringLiteral("01/03/2025"));
        w->barraHistorico->dfDataFim->setText(QStringLiteral("02/03/2025"));
        w->btnPesquisarHist->click();
        // The end date covers its whole day: 23:59:30 on 2 March is in, midnight of 3 March is
        // out. The dates are typed as day/month/year.
        QCOMPARE(h.rowCount(), 2);
        // The newest row comes first. It has no operator, so the name is empty, but the row is
        // listed all the same.
        QCOMPARE(linha(0), QStringList({QStringLiteral("Desvinculação"),
                                        QStringLiteral("CENTRO DE DISTRIBUICAO"), QString()}));
        QCOMPARE(linha(1),
                 QStringList({QStringLiteral("Vinculação"), QStringLiteral("PADRAO NORTE"),
                              QStringLiteral("OPERADOR SETE")}));

        // The start, 3 March, is now after the end, still 2 March, so the search is refused and
        // the history tab stays in front.
        w->barraHistorico->dfDataIni->setText(QStringLiteral("03/03/2025"));
        caixas().answer(MsgButton::Ok, QStringLiteral("Período inválido, favor verificar!"));
        w->btnPesquisarHist->click();
        QCOMPARE(w->pgAreas->currentIndex(), 1);
        delete w;
    }
};

// Supplies main with the application object that widgets need. The .moc file is included because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestAreaRiscoCliente)
#include "tst_areariscocli.moc"
