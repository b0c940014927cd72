// A rule's shippers as an operator links and unlinks them and saves the rule, with the history
// rows and the risk areas that leave the rule; and the rule's risk-area dialog: what it offers,
// its moves and questions, its save, closing and history. Offscreen, on the embedded engine,
// boxes scripted, the clock held by the test.

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "contingency/EmbarcadoresRegra.h"
#include "contingency/RegistraJanelas.h"
#include "contingency/UCadContingNew.h"
#include "contingency/uAreaRiscoConting.h"
#include "core/lib/Parametros.h"
#include "core/lib/UBuscaID.h"
#include "core/lib/UDireitosAcesso.h"
#include "platform/base/Clock.h"
#include "platform/controls/CheckComboBox.h"
#include "platform/controls/ExitCheck.h"
#include "platform/controls/StringGrid.h"
#include "platform/controls/TwoListPicker.h"
#include "platform/data/StoredProcedure.h"
#include "platform/forms/MdiHost.h"
#include "platform/forms/PublishedFields.h"
#include "platform/forms/WindowRegistry.h"
#include "tests/contingency/AmbienteRegra.h"
#include "tests/support/Foto.h"
#include "tests/support/FreshDatabase.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempInstallation.h"
#include "tests/support/WrittenRows.h"

using kdv::controls::StringGrid;
using kdv::ui::MsgButton;

using namespace kdv::test::regra;

namespace {

// The names of the data rows, blank rows left out.
QStringList nomesPreenchidos(const StringGrid* g) {
    // Column 0 holds the name and row 0 is the heading, so the scan starts at 1. Rows with an
    // empty name are passed over, so a list without data compares equal to QStringList() even
    // where the grid keeps a blank row. The order of the rows is kept, which is how the tests
    // check sorting.
    QStringList l;
    for (int r = 1; r < g->rows(); ++r)
        if (!g->cell(0, r).isEmpty())
            l << g->cell(0, r);
    return l;
}

// Makes the named row the list's current one.
void atual(StringGrid* g, const QString& nome) {
    // A name that occurs twice would select its first row; the names in this fixture are distinct.
    for (int r = 1; r < g->rows(); ++r)
        if (g->cell(0, r) == nome) {
            // cell() takes (column, row) and counts the heading as row 0, while setCurrentCell
            // takes (row, column) and counts data rows from 0. A name found by cell() in row 2 is
            // therefore made current as row 1.
            g->setCurrentCell(r - 1, 0);
            return;
        }
    // A missing name ends the whole test program. Returning quietly would leave another row
    // current, and the next click would move the wrong shipper.
    qFatal("no row %s", qPrintable(nome));
}

// Asked by btnLeft when linked areas are selected. Its caption differs from that of the question
// for all areas, so a test that scripts one and gets the other can tell them apart.
const kdv::test::ExpectedBox kConfirmaUma{
    .text = QStringLiteral("Confirma a desvinculação das áreas de risco selecionadas?"),
    .icon = kdv::ui::MsgIcon::Question,
    .caption = QStringLiteral("Atenção"),
    .buttons = kdv::ui::MsgButton::Yes | kdv::ui::MsgButton::No};
// Asked by BtnAllLeft before the whole linked list is moved back to the offer.
const kdv::test::ExpectedBox kConfirmaTodas{
    .text = QStringLiteral("Todas as áreas de risco serão desvinculadas. Deseja continuar?"),
    .icon = kdv::ui::MsgIcon::Question,
    .caption = QStringLiteral("Confirmação"),
    .buttons = kdv::ui::MsgButton::Yes | kdv::ui::MsgButton::No};
// Text of the Ok box that ends a successful save of the dialog; a refused or failed save must not
// show it.
const QString kSalvas = QStringLiteral("Alterações salvas com sucesso.");
// Asked by pbRetorna when the dialog has pending changes and the operator may save.
const QString kPerguntaFechar = QStringLiteral("Deseja salvar as modificações efetuadas?");

}  // namespace

// Two groups of tests share this fixture: those that open the rule window through abre() and save
// with salva(), and those that open the risk-area dialog through dialogo(). Both write their
// starting rows first, open the window on them, act through its controls and then compare lists,
// flags and tables. The inherited caixas_ holds the scripted answers and db_ reads what was really
// written. Qt Test runs the private slots, while the functions above them are helpers and not
// tests.
class TestEmbarcadores : public QObject, protected AmbienteRegra {
    Q_OBJECT

    QList<QVariantList> linhas(const QString& sql) const { return db_->rows(sql); }
    // Takes the first column of each row in the order the query gives. toInt() turns a null into
    // 0, so a null cannot be told from code 0 here. A query that may return several rows needs its
    // own ORDER BY to be compared with a list.
    QList<int> inteiros(const QString& sql) const {
        QList<int> l;
        for (const QVariantList& r : db_->rows(sql))
            l << r.value(0).toInt();
        return l;
    }

    // Checks both directions: no box appeared that was not scripted, and no scripted answer is
    // left over, so a question that was not asked fails too. Call it after the action has run.
    // QCOMPARE returns from this helper only: the test is marked as failed but its function goes
    // on.
    void confereCaixas() {
        QCOMPARE(caixas_->unexpected(), QStringList());
        QCOMPARE(caixas_->pending(), 0);
    }

    // Opens the rule window for customer 101 and moves it to the given rule. Customer and module
    // are set before callInicializa, so that they are in place when the window initializes.
    // settle() follows the loading and again the move, before a caller reads the lists.
    TfrmCadContingencia* abre(int regra) {
        kdv::forms::Form* f =
            kdv::forms::WindowRegistry::create(QStringLiteral("TfrmCadContingencia"), nullptr);
        kdv::forms::setWindowField(f, "CdCliente", 101);
        kdv::forms::setWindowField(f, "CodModulo", 20);
        kdv::forms::callInicializa(f);
        settle();
        auto* w = qobject_cast<TfrmCadContingencia*>(f);
        // A rule that cannot be located gives nullptr, so callers check the pointer before they
        // use the window.
        if (!w->QueryPri->locate({QStringLiteral("cdGerRiscoCli")}, {regra}))
            return nullptr;
        settle();
        return w;
    }

    // Changes the rule itself without touching its shippers, which lets a test tell the rule's own
    // write from the shipper writes in the same save.
    static void renomeia(TfrmCadContingencia* w, const QString& nome) {
        // The window may already be editing, for instance after other changes in the same test, so
        // edit() is called only when it is not.
        if (!w->editando())
            w->QueryPri->edit();
        w->QueryPri->fieldByName(QStringLiteral("dsNomeRegra")).setValue(nome);
        settle();
    }

    // Saves with the change question answered Yes. The answer is queued before the click because
    // the box opens while pbSalvaClick is running. confereCaixas then proves that the question was
    // asked and that no error box followed. Tests that expect a refusal or an error script their
    // own boxes instead.
    void salva(TfrmCadContingencia* w) {
        caixas_->answer(MsgButton::Yes, kAlteracao);
        w->pbSalvaClick();
        settle();
        confereCaixas();
    }

    // Opens the risk-area dialog as the rule window's caller would find it: customer and rule are
    // set first, CarregaRegra reads by them, and the dialog is shown last. The unique_ptr owns the
    // dialog, so the end of its scope destroys it and a second call reads the database afresh.
    std::unique_ptr<TFrmAreaRiscoConting> dialogo(int regra) {
        kdv::forms::Form* f =
            kdv::forms::WindowRegistry::create(QStringLiteral("TFrmAreaRiscoConting"), nullptr);
        auto d = std::unique_ptr<TFrmAreaRiscoConting>(qobject_cast<TFrmAreaRiscoConting*>(f));
        d->CdCliente = 101;
        d->NomeCliente = QStringLiteral("BOA MESA");
        d->CdGerRiscoCli = regra;
        // The name is chosen for the two rules of the fixture: 11 is ALFA, and any other code is
        // shown as BETA. The links are read by code, so the name does not decide what is listed.
        d->NomeRegra = regra == 11 ? QStringLiteral("ALFA") : QStringLiteral("BETA");
        d->CarregaRegra();
        d->show();
        settle();
        return d;
    }

    // Rule 11 shown with the given area links, ALFA EMBARCADORA linked to it and the rule saved.
    TfrmCadContingencia* vinculaAlfaESalva(const QString& areas) {
        // areas is the text of a VALUES list of (customer, rule, area), so it can also hold links
        // of other rules or customers, which the save must leave alone. The links are written
        // before the window opens, and the caller still has to check for nullptr.
        exec(QStringLiteral("INSERT INTO GerRiscoCliAreaRisco (cdCli, cdGerRiscoCli, cdAreaRisco) "
                            "VALUES ") +
             areas);
        auto* w = abre(11);
        if (!w)
            return nullptr;
        atual(filho(w, "grdEmbarcadoresDisp"), QStringLiteral("ALFA EMBARCADORA"));
        clica(w, "actEmbVinculaUm");
        salva(w);
        return w;
    }

    // Filters by customer as well as by rule, because the tests also store links of customer 102
    // under the same rule code 11. Sorted by code, so the result compares with a plain list.
    QList<int> areasDaRegra(int regra) const {
        return inteiros(QStringLiteral("SELECT cdAreaRisco FROM GerRiscoCliAreaRisco WHERE cdCli "
                                       "= 101 AND cdGerRiscoCli = %1 ORDER BY cdAreaRisco")
                            .arg(regra));
    }
    // Reads the whole table in the order of its own key, without a filter, so a history row
    // written for another rule or customer by mistake shows up in the comparison as well.
    QList<QVariantList> historicoAreas() const {
        return linhas(
            QStringLiteral("SELECT cdGerRiscoCli, cdAreaRisco, dsAcao, cdOpIncl FROM "
                           "GerRiscoCliAreaRiscoHist ORDER BY "
                           "cdGerRiscoCliAreaRiscoHist"));
    }

private slots:
    // Qt Test calls this before each test function and before each data row, so a test may
    // renumber rules, deactivate areas or add triggers without affecting the next one.
    void init() {
        // The environment comes first, ahead of the inserts below. The right passed here is the
        // one that enables the dialog's save button; fechamento takes it away again to test
        // closing without it.
        preparaAmbiente(QStringList{QStringLiteral("200146001")});

        // 101 and 102 are customers, 301 to 305 are shippers or look like them. The tables filled
        // next decide who really counts as a shipper and for which customer.
        exec(QStringLiteral(
            "INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, nrCGCCPF, dsNome) VALUES (101, 'J', "
            "'11222333000181', 'BOA MESA'), (102, 'J', '22333444000190', 'HORIZONTE'), (301, 'J', "
            "'30100000000101', 'ALFA EMBARCADORA'), (302, 'J', '30200000000102', 'BETA "
            "EMBARCADORA'), (303, 'J', '30300000000103', 'GAMA EMBARCADORA'), (304, 'J', "
            "'30400000000104', 'DELTA SEM PAPEL'), (305, 'J', '30500000000105', 'EPSILON DE "
            "OUTRO')"));
        exec(QStringLiteral("INSERT INTO CLIENTE (cdCli, flsituacao) VALUES (101, 1), (102, 1)"));
        // 304 gets no row here although it is linked to customer 101 further down. That makes it
        // the case of a person without the shipper role, which the lists must leave out.
        exec(QStringLiteral(
            "INSERT INTO EMBARCADOR (cdEmbarcador) VALUES (301), (302), (303), (305)"));
        // For customer 101 this leaves 301, 302 and 303 on offer: 304 has no shipper row and 305
        // belongs to customer 102. The dialog's shipper filter is wider and also shows 305.
        exec(
            QStringLiteral("INSERT INTO EMBARCACLI (CDCLI, CDEMBARCADOR) VALUES (101, 301), "
                           "(101, 302), (101, 303), (101, 304), (102, 305)"));
        // Both rules belong to customer 101 and start without shippers or areas. Rule 11 is the
        // one most tests change; rule 12 is there to show that a change to one rule does not reach
        // the other.
        exec(QStringLiteral(
            "INSERT INTO GerRiscoCli (cdGerRiscoCli, CdCli, dtVigencia, dsNomeRegra, flSituacao, "
            "vlIni, vlFim, CdOp) VALUES (11, 101, '2026-03-01 00:00:00.000', 'ALFA', 1, 0, 1000, "
            "3), (12, 101, '2026-03-01 00:00:00.000', 'BETA', 1, 1000, 2000, 3)"));
        // For customer 101 the areas 1, 2, 3, 4 and 7 can be offered. The others are each kept out
        // for a different reason: 5 belongs to customer 102, 6 has a null status, 8 is inactive
        // and 9 has a blank name. Area 4 has a null default flag and must count as not default.
        // The quote in area 7 tests the name filter.
        exec(QStringLiteral(
            "INSERT INTO AreaRisco (cdAreaRisco, dsNomeAreaRisco, flPadrao, flSituacao, cdCli) "
            "VALUES (1, 'PADRAO UM', 1, 1, NULL), (2, 'AREA DE ALFA', 0, 1, NULL), (3, 'AREA DE "
            "BETA', 0, 1, 101), (4, 'AREA SEM EMBARCADOR', NULL, 1, NULL), (5, 'AREA DE OUTRO "
            "CLIENTE', 0, 1, 102), (6, 'AREA INATIVA', 0, NULL, NULL), (7, 'D''AGUA AREA', 0, 1, "
            "NULL), (8, 'PADRAO INATIVA', 1, 0, NULL), (9, '  ', 0, 1, NULL)"));
        // Area 2 is of ALFA, 3 of BETA and 7 of GAMA, while 1, 4 and 8 have no shipper. Areas 5, 6
        // and 9 are given to ALFA as well, so when ALFA is linked to a rule it is their customer,
        // status or blank name that keeps them out, not the lack of a shipper.
        exec(
            QStringLiteral("INSERT INTO AreaRiscoEmbarcador (cdAreaRisco, cdEmbarcador) VALUES "
                           "(2, 301), (3, 302), (5, 301), (6, 301), (7, 303), (9, 301)"));
    }

    // Qt Test calls this after a failed test too, so what init prepared is taken down in either
    // case.
    void cleanup() { desfazAmbiente(); }

    // The customer's shippers with a shipper row are offered, the linked ones leave the offer;
    // each action is enabled while its list has rows; another rule drops unsaved links.
    void listasEAcoes() {
        // DELTA has no shipper row: neither list shows it, linked or not.
        exec(
            QStringLiteral("INSERT INTO GerRiscoCliEmb (cdGerRiscoCli, cdEmbarcador) VALUES (12, "
                           "303), (12, 304)"));
        auto* w = abre(11);
        QVERIFY(w);
        auto* disp = filho(w, "grdEmbarcadoresDisp");
        auto* vinc = filho(w, "grdEmbarcadoresVinc");
        // Reads the four buttons afresh at each call, in the order link one, link all, remove one,
        // remove all. With no linked shipper the result is true, true, false, false.
        const auto habilitados = [&] {
            QList<bool> l;
            for (const char* b :
                 {"actEmbVinculaUm", "actEmbVinculaTodos", "actEmbRemoveUm", "actEmbRemoveTodos"})
                l << filho<QPushButton>(w, b)->isEnabled();
            return l;
        };
        QCOMPARE(nomesPreenchidos(disp),
                 (QStringList{"ALFA EMBARCADORA", "BETA EMBARCADORA", "GAMA EMBARCADORA"}));
        QCOMPARE(nomesPreenchidos(vinc), QStringList());
        QCOMPARE(habilitados(), (QList<bool>{true, true, false, false}));

        // One shipper from the middle of the offer is moved, so the check also shows that the
        // current row decides and not the first one.
        atual(disp, QStringLiteral("BETA EMBARCADORA"));
        clica(w, "actEmbVinculaUm");
        QCOMPARE(nomesPreenchidos(vinc), QStringList{"BETA EMBARCADORA"});
        // Column 1 is the registration number and column 2 the shipper's code; both must travel
        // with the name when a row moves between the lists.
        QCOMPARE(vinc->cell(1, 1), QStringLiteral("30200000000102"));
        QCOMPARE(vinc->cell(2, 1), QStringLiteral("302"));
        QCOMPARE(nomesPreenchidos(disp), (QStringList{"ALFA EMBARCADORA", "GAMA EMBARCADORA"}));
        QCOMPARE(habilitados(), (QList<bool>{true, true, true, true}));
        // The shipper flag alone must make the window count as modified, as no field of the rule
        // itself was edited.
        QVERIFY(w->EmbarcadoresAlterados);
        QVERIFY(w->GetModificado());
        clica(w, "actEmbVinculaTodos");
        QCOMPARE(nomesPreenchidos(disp), QStringList());
        QCOMPARE(habilitados(), (QList<bool>{false, false, true, true}));
        // setCurrentWidget needs the tab page itself, which is the parent of the content widget
        // that conteudoAba returns. The tab is brought up for the picture only; the checks do not
        // depend on it.
        w->PCProdutos->setCurrentWidget(
            w->conteudoAba(QStringLiteral("tsEmbarcador"))->parentWidget());
        kdv::test::foto(*w, QStringLiteral("contingencia_embarcadores"));

        atual(vinc, QStringLiteral("GAMA EMBARCADORA"));
        clica(w, "actEmbRemoveUm");
        QCOMPARE(nomesPreenchidos(vinc), (QStringList{"ALFA EMBARCADORA", "BETA EMBARCADORA"}));
        QCOMPARE(nomesPreenchidos(disp), QStringList{"GAMA EMBARCADORA"});
        QList<QPair<int, QString>> acoes;
        // These are the actions still held by the window, before any save. They stand in the order
        // they were done, neither by name nor by code: 302 was linked alone, 301 and 303 followed
        // with the link of all, then 303 was removed. Linking and removing 303 do not cancel out;
        // both entries stay.
        for (const auto& h : kdv::contingency::HistoricoEmbarcadores(*w)) {
            QCOMPARE(h.cdOp.toInt(), 7);
            QCOMPARE(h.cdCli, 101);
            acoes.append({h.cdEmbarcador, h.dsAcao});
        }
        QCOMPARE(acoes, (QList<QPair<int, QString>>{{302, QStringLiteral("Inser??o")},
                                                    {301, QStringLiteral("Inser??o")},
                                                    {303, QStringLiteral("Inser??o")},
                                                    {303, QStringLiteral("Exclusão")}}));

        // Another rule is read again from the database: the changes are gone.
        caixas_->answerAllWithDefault(true);
        // Moving to rule 12 must replace the lists and drop the pending actions of rule 11. Boxes
        // that this move may raise are answered with their default button, since they are not what
        // is being tested.
        w->QueryPri->locate({QStringLiteral("cdGerRiscoCli")}, {12});
        settle();
        QCOMPARE(nomesPreenchidos(vinc), QStringList{"GAMA EMBARCADORA"});
        QCOMPARE(nomesPreenchidos(disp), (QStringList{"ALFA EMBARCADORA", "BETA EMBARCADORA"}));
        QVERIFY(kdv::contingency::HistoricoEmbarcadores(*w).isEmpty());
        // Still the two links written at the start of the test: nothing that was linked under rule
        // 11 reached the table.
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM GerRiscoCliEmb")), 2);
    }

    // A save answered "Não" writes nothing and keeps the shipper changes pending.
    void recusaMantemEmbarcadores() {
        auto* w = abre(11);
        QVERIFY(w);
        atual(filho(w, "grdEmbarcadoresDisp"), QStringLiteral("BETA EMBARCADORA"));
        clica(w, "actEmbVinculaUm");
        QVERIFY(w->EmbarcadoresAlterados);
        // The same question that salva() answers with Yes. That helper cannot be used here,
        // because the test needs the refusal.
        caixas_->answer(MsgButton::No, kAlteracao);
        w->pbSalvaClick();
        settle();
        confereCaixas();
        // RegraSalva reports whether the save went through, while EmbarcadoresAlterados says
        // whether shipper changes still wait. After a refusal they must read false and true.
        QVERIFY(!w->RegraSalva);
        QVERIFY(w->EmbarcadoresAlterados);
        // Links and history are checked separately, since a history row without its link would be
        // just as wrong as the link itself.
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM GerRiscoCliEmb")), 0);
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM GerRiscoCliEmbHist")), 0);
    }

    // Both lists by name, also where the codes run the other way.
    void listasPorNome() {
        // ZETA (299) and OMEGA (300) have lower codes than the shippers of the fixture but later
        // names. Sorted by code, ZETA would lead the offer and OMEGA would come before GAMA (303)
        // in the linked list.
        exec(QStringLiteral(
            "INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, nrCGCCPF, dsNome) VALUES (299, 'J', "
            "'29900000000199', 'ZETA EMBARCADORA'), (300, 'J', '30000000000100', 'OMEGA "
            "EMBARCADORA')"));
        exec(QStringLiteral("INSERT INTO EMBARCADOR (cdEmbarcador) VALUES (299), (300)"));
        exec(QStringLiteral(
            "INSERT INTO EMBARCACLI (CDCLI, CDEMBARCADOR) VALUES (101, 299), (101, 300)"));
        exec(
            QStringLiteral("INSERT INTO GerRiscoCliEmb (cdGerRiscoCli, cdEmbarcador) VALUES (11, "
                           "300), (11, 303)"));
        auto* w = abre(11);
        QVERIFY(w);
        QCOMPARE(nomesPreenchidos(filho(w, "grdEmbarcadoresDisp")),
                 (QStringList{"ALFA EMBARCADORA", "BETA EMBARCADORA", "ZETA EMBARCADORA"}));
        QCOMPARE(nomesPreenchidos(filho(w, "grdEmbarcadoresVinc")),
                 (QStringList{"GAMA EMBARCADORA", "OMEGA EMBARCADORA"}));
    }

    // The lists follow the rule by its code whatever it is: the first rule of an installation
    // (code 1) shows its links and leaves them out of the offer, as rule 2 does.
    void listasPeloCodigoDaRegra_data() {
        QTest::addColumn<int>("codigo");
        QTest::newRow("2") << 2;
        QTest::newRow("1") << 1;
    }
    // Runs once with code 2 and once with code 1. Both must give the same lists, so code 1 may not
    // be taken for a rule that does not exist yet.
    void listasPeloCodigoDaRegra() {
        QFETCH(int, codigo);
        // The rule is renumbered before its link is written and before the window opens, so the
        // link, the rule and the window all use the same code.
        exec(QStringLiteral("UPDATE GerRiscoCli SET cdGerRiscoCli = %1 WHERE cdGerRiscoCli = 11")
                 .arg(codigo));
        exec(QStringLiteral("INSERT INTO GerRiscoCliEmb (cdGerRiscoCli, cdEmbarcador) VALUES "
                            "(%1, 303)")
                 .arg(codigo));
        auto* w = abre(codigo);
        QVERIFY(w);
        // Makes sure that the window really stands on the renumbered rule; otherwise the lists
        // below could be right for another reason.
        QCOMPARE(w->regraAtual(), codigo);
        QCOMPARE(nomesPreenchidos(filho(w, "grdEmbarcadoresVinc")),
                 QStringList{"GAMA EMBARCADORA"});
        QCOMPARE(nomesPreenchidos(filho(w, "grdEmbarcadoresDisp")),
                 (QStringList{"ALFA EMBARCADORA", "BETA EMBARCADORA"}));
    }

    // Without the shipper right the actions stay off and a double-click moves nothing.
    void semDireito() {
        // The right is removed before the window opens, so the buttons are checked in the state
        // the window gives them from the start.
        kdv::ListaDireitosAcesso().removeAll(QStringLiteral("200004031"));
        auto* w = abre(11);
        QVERIFY(w);
        auto* disp = filho(w, "grdEmbarcadoresDisp");
        for (const char* b :
             {"actEmbVinculaUm", "actEmbVinculaTodos", "actEmbRemoveUm", "actEmbRemoveTodos"})
            QVERIFY(!filho<QPushButton>(w, b)->isEnabled());
        // The signal is emitted directly, which goes round the disabled buttons. The double-click
        // therefore has to respect the missing right by itself. Row 0 is the first data row, so
        // there is a shipper it could have moved.
        emit disp->cellDoubleClicked(0, 0);
        settle();
        QCOMPARE(nomesPreenchidos(filho(w, "grdEmbarcadoresVinc")), QStringList());
        QVERIFY(!w->EmbarcadoresAlterados);
    }

    // One shipper linked and saved: one link, one history row, the rule's areas neither default
    // nor of that shipper removed with their history; a second save writes no history.
    void vinculaUmPodaAreas() {
        auto* w = vinculaAlfaESalva(QStringLiteral(
            "(101, 11, 1), (101, 11, 2), (101, 11, 3), (101, 11, 4), (101, 12, 3), (102, 11, 3)"));
        QVERIFY(w);
        QVERIFY(w->RegraSalva);
        QCOMPARE(linhas(QStringLiteral("SELECT cdGerRiscoCli, cdEmbarcador FROM GerRiscoCliEmb")),
                 (QList<QVariantList>{{11, 301}}));
        const auto hist = linhas(QStringLiteral(
            "SELECT cdGerRiscoCli, cdEmbarcador, cdOp, dsAcao, dtIncl FROM GerRiscoCliEmbHist"));
        QCOMPARE(hist.size(), 1);
        QCOMPARE(hist[0].mid(0, 4), (QVariantList{11, 301, 7, QStringLiteral("Inser??o")}));
        // The time comes from the clock the test holds, not from the machine, so it can be
        // compared exactly.
        QCOMPARE(hist[0][4].toDateTime(), QDateTime(QDate(2026, 3, 10), QTime(10, 0)));
        QCOMPARE(areasDaRegra(11), (QList<int>{1, 2}));
        QCOMPARE(areasDaRegra(12), QList<int>{3});
        // Customer 102 has a rule link with the same code 11, so a removal by rule code alone
        // would delete it.
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM GerRiscoCliAreaRisco WHERE cdCli = "
                                      "102")),
                 1);
        // One row for each removed area and none for the areas that stayed. The text names the
        // shipper change as the cause; an area unlinked by hand in the dialog gets a different
        // text.
        QCOMPARE(historicoAreas(),
                 (QList<QVariantList>{{11, 3, QStringLiteral("Desvinc. por embarcador"), 7},
                                      {11, 4, QStringLiteral("Desvinc. por embarcador"), 7}}));
        KDV_COMPARE_ROWS(kdv::test::rows::GerRiscoCliEmbHist,
                         kdv::test::readRows(kdv::test::rows::GerRiscoCliEmbHist),
                         QStringList{QStringLiteral("11|301|7|agora|Inser??o")});
        KDV_COMPARE_ROWS(kdv::test::rows::GerRiscoCliAreaRiscoHist,
                         kdv::test::readRows(kdv::test::rows::GerRiscoCliAreaRiscoHist),
                         (QStringList{QStringLiteral("101|11|3|Desvinc. por embarcador|7|agora"),
                                      QStringLiteral("101|11|4|Desvinc. por embarcador|7|agora")}));
        // The flag must fall after a successful save, or the window would go on reporting changes
        // that are already stored.
        QVERIFY(!w->EmbarcadoresAlterados);

        // Only the name is changed before the second save. The name must arrive while the shipper
        // history stays at one row, which shows that the first save emptied the list of pending
        // actions and did not leave it to be written twice.
        renomeia(w, QStringLiteral("ALFA 2"));
        salva(w);
        QCOMPARE(valor(QStringLiteral("SELECT dsNomeRegra FROM GerRiscoCli WHERE cdGerRiscoCli = "
                                      "11")),
                 QStringLiteral("ALFA 2"));
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM GerRiscoCliEmbHist")), 1);
        QCOMPARE(nomesPreenchidos(filho(w, "grdEmbarcadoresVinc")),
                 QStringList{"ALFA EMBARCADORA"});

        // A later link and save: only the new action reaches the history.
        atual(filho(w, "grdEmbarcadoresDisp"), QStringLiteral("GAMA EMBARCADORA"));
        clica(w, "actEmbVinculaUm");
        salva(w);
        KDV_COMPARE_ROWS(kdv::test::rows::GerRiscoCliEmbHist,
                         kdv::test::readRows(kdv::test::rows::GerRiscoCliEmbHist),
                         (QStringList{QStringLiteral("11|301|7|agora|Inser??o"),
                                      QStringLiteral("11|303|7|agora|Inser??o")}));
    }

    // The areas a save keeps are those of the shippers linked to this rule: an area whose
    // shipper is linked only to another rule of the customer leaves the rule as well.
    void podaPelosEmbarcadoresDaRegra_data() {
        QTest::addColumn<QString>("vinculoBeta");
        QTest::addColumn<QList<int>>("areas");
        QTest::addColumn<QList<int>>("removidas");
        // Area 3 belongs to BETA. It stays in rule 11 only in the rows where (11, 302) is present;
        // a link of BETA to rule 12 changes nothing, either alone or beside it.
        QTest::newRow("de outra regra") << "(12, 302)" << QList<int>{1, 2} << QList<int>{3};
        QTest::newRow("de nenhuma regra") << QString() << QList<int>{1, 2} << QList<int>{3};
        QTest::newRow("desta regra") << "(11, 302)" << QList<int>{1, 2, 3} << QList<int>{};
        QTest::newRow("das duas regras")
            << "(11, 302), (12, 302)" << QList<int>{1, 2, 3} << QList<int>{};
    }
    void podaPelosEmbarcadoresDaRegra() {
        QFETCH(QString, vinculoBeta);
        QFETCH(QList<int>, areas);
        QFETCH(QList<int>, removidas);
        // An empty list would leave an INSERT without values, so the statement is skipped when
        // BETA is linked to no rule.
        if (!vinculoBeta.isEmpty())
            exec(
                QStringLiteral("INSERT INTO GerRiscoCliEmb (cdGerRiscoCli, cdEmbarcador) VALUES ") +
                vinculoBeta);
        // ALFA is linked in the window on top of whatever BETA already has, so in the last two
        // rows the rule ends with two shippers and the areas of both must be kept.
        auto* w = vinculaAlfaESalva(
            QStringLiteral("(101, 11, 1), (101, 11, 2), (101, 11, 3), (101, 12, 3)"));
        QVERIFY(w);
        QVERIFY(w->RegraSalva);
        QCOMPARE(areasDaRegra(11), areas);
        // Rule 12 has area 3 in each row of the data, also where it has no link to BETA: only the
        // saved rule is pruned.
        QCOMPARE(areasDaRegra(12), QList<int>{3});
        // The expected history follows from the removed areas. With {3} it is one row for rule 11,
        // area 3 and operator 7; with an empty list there must be no history at all.
        QList<QVariantList> historico;
        for (int area : removidas)
            historico.append({11, area, QStringLiteral("Desvinc. por embarcador"), 7});
        QCOMPARE(historicoAreas(), historico);
    }

    // All of three shippers unlinked: one history row each, no link left, the areas kept.
    void desvinculaTres() {
        // Rule 12 starts with the three shippers on offer for the customer, and rule 11 shares
        // BETA with it. That shared link must outlive the removal from rule 12.
        exec(
            QStringLiteral("INSERT INTO GerRiscoCliEmb (cdGerRiscoCli, cdEmbarcador) VALUES (12, "
                           "301), (12, 302), (12, 303), (11, 302)"));
        // Area 3 is BETA's and area 4 has no shipper, the two kinds that saving a link can remove
        // from a rule.
        exec(
            QStringLiteral("INSERT INTO GerRiscoCliAreaRisco (cdCli, cdGerRiscoCli, "
                           "cdAreaRisco) VALUES (101, 12, 3), (101, 12, 4)"));
        auto* w = abre(12);
        QVERIFY(w);
        // With the three shippers linked there is none left to offer, so the list filled by the
        // next click comes from the removal alone.
        QCOMPARE(nomesPreenchidos(filho(w, "grdEmbarcadoresDisp")), QStringList());
        clica(w, "actEmbRemoveTodos");
        QCOMPARE(nomesPreenchidos(filho(w, "grdEmbarcadoresDisp")),
                 (QStringList{"ALFA EMBARCADORA", "BETA EMBARCADORA", "GAMA EMBARCADORA"}));
        salva(w);
        QCOMPARE(inteiros(QStringLiteral("SELECT cdEmbarcador FROM GerRiscoCliEmb WHERE "
                                         "cdGerRiscoCli = 12")),
                 QList<int>());
        QCOMPARE(inteiros(QStringLiteral("SELECT cdEmbarcador FROM GerRiscoCliEmb WHERE "
                                         "cdGerRiscoCli = 11")),
                 QList<int>{302});
        QCOMPARE(linhas(QStringLiteral("SELECT cdGerRiscoCli, cdEmbarcador, dsAcao FROM "
                                       "GerRiscoCliEmbHist ORDER BY cdEmbarcador")),
                 (QList<QVariantList>{{12, 301, QStringLiteral("Exclusão")},
                                      {12, 302, QStringLiteral("Exclusão")},
                                      {12, 303, QStringLiteral("Exclusão")}}));
        KDV_COMPARE_ROWS(kdv::test::rows::GerRiscoCliEmbHist,
                         kdv::test::readRows(kdv::test::rows::GerRiscoCliEmbHist),
                         (QStringList{QStringLiteral("12|301|7|agora|Exclusão"),
                                      QStringLiteral("12|302|7|agora|Exclusão"),
                                      QStringLiteral("12|303|7|agora|Exclusão")}));
        // A rule left without shippers is not restricted by them, so nothing is pruned. This
        // matches the dialog, which offers the areas of any shipper to such a rule. Pruning by an
        // empty set of shippers would have removed both areas here.
        QCOMPARE(areasDaRegra(12), (QList<int>{3, 4}));
        QCOMPARE(historicoAreas(), QList<QVariantList>());
    }

    // A shipper coded 0 is linked and unlinked like any other, but leaves no history row; the
    // shipper coded 1 does.
    void historicoSoDeCodigoPositivo() {
        // The codes lie on both sides of the limit: 0 gets no history and 1 does. Both also
        // receive a shipper row and a link to customer 101 below, so they are offered like the
        // others.
        exec(
            QStringLiteral("INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, nrCGCCPF, dsNome) "
                           "VALUES (0, 'J', '00000000000000', 'ZERO EMBARCADORA'), (1, 'J', "
                           "'00000000000191', 'UM EMBARCADORA')"));
        exec(QStringLiteral("INSERT INTO EMBARCADOR (cdEmbarcador) VALUES (0), (1)"));
        exec(QStringLiteral(
            "INSERT INTO EMBARCACLI (CDCLI, CDEMBARCADOR) VALUES (101, 0), (101, 1)"));
        // Every shipper but the one coded 0, in code order.
        const auto historico = [](const QString& acao) {
            // Builds the expected rows for one action, for example "11|301|7|agora|" followed by
            // the action's text. Code 0 is missing from the list on purpose of the check, so a row
            // written for it makes the comparison fail.
            QStringList l;
            for (const char* cd : {"1", "301", "302", "303"})
                l << QStringLiteral("11|%1|7|agora|%2").arg(QLatin1String(cd), acao);
            return l;
        };
        auto* w = abre(11);
        QVERIFY(w);
        clica(w, "actEmbVinculaTodos");
        salva(w);
        // Five links are stored but four history rows are expected: leaving out code 0 applies to
        // the history and not to the link.
        QCOMPARE(inteiros(QStringLiteral("SELECT cdEmbarcador FROM GerRiscoCliEmb WHERE "
                                         "cdGerRiscoCli = 11 ORDER BY cdEmbarcador")),
                 (QList<int>{0, 1, 301, 302, 303}));
        KDV_COMPARE_ROWS(kdv::test::rows::GerRiscoCliEmbHist,
                         kdv::test::readRows(kdv::test::rows::GerRiscoCliEmbHist),
                         historico(QStringLiteral("Inser??o")));

        // Clears the rows of the first save, so the next comparison sees what the removal wrote
        // and nothing else.
        exec(QStringLiteral("DELETE FROM GerRiscoCliEmbHist"));
        clica(w, "actEmbRemoveTodos");
        salva(w);
        // The link of code 0 has to go as well, although its removal is not recorded.
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM GerRiscoCliEmb")), 0);
        KDV_COMPARE_ROWS(kdv::test::rows::GerRiscoCliEmbHist,
                         kdv::test::readRows(kdv::test::rows::GerRiscoCliEmbHist),
                         historico(QStringLiteral("Exclusão")));
    }

    // A failing history row rolls the whole save back with the shipper message; the lists and
    // their actions wait for the next save, which writes them.
    void falhaDesfazSalva() {
        // Area 4 has no shipper, so a successful save with ALFA linked would remove it. Finding it
        // still there after the failure shows that the pruning did not survive either.
        exec(
            QStringLiteral("INSERT INTO GerRiscoCliAreaRisco (cdCli, cdGerRiscoCli, "
                           "cdAreaRisco) VALUES (101, 11, 4)"));
        // The trigger refuses each insert into the shipper history, which makes the save fail part
        // of the way. execNative returns the error text, so an empty string means that the trigger
        // was created.
        QCOMPARE(db_->execNative(QStringLiteral(
                     "CREATE TRIGGER falha_hist BEFORE INSERT ON GerRiscoCliEmbHist BEGIN SELECT "
                     "RAISE(ABORT, 'historico recusado'); END")),
                 QString());
        auto* w = abre(11);
        QVERIFY(w);
        atual(filho(w, "grdEmbarcadoresDisp"), QStringLiteral("ALFA EMBARCADORA"));
        clica(w, "actEmbVinculaUm");
        // The rename gives the save a change to the rule itself, which must be undone together
        // with the shipper changes.
        renomeia(w, QStringLiteral("ALFA 2"));
        // Two boxes in this order: the change question, then the error. The second is scripted
        // without an expected text because it includes the message of the database; its text is
        // checked afterwards.
        caixas_->answer(MsgButton::Yes, kAlteracao);
        caixas_->answer(MsgButton::Ok);
        w->pbSalvaClick();
        settle();
        confereCaixas();
        const kdv::test::ShownBox erro = caixas_->shown().last();
        QCOMPARE(erro.caption, QStringLiteral("Erro!"));
        // The first part is the window's own message, and the rest must carry the reason raised by
        // the trigger, so the operator sees why the save failed.
        QVERIFY2(erro.text.startsWith(
                     QStringLiteral("Falha durante a atualização dos embarcadores!\r\n")) &&
                     erro.text.contains(QStringLiteral("historico recusado")),
                 qPrintable(erro.text));
        QVERIFY(!w->RegraSalva);
        // Name, link, areas and area history are all as before. One of them changed would mean
        // that it was written outside the transaction.
        QCOMPARE(valor(QStringLiteral("SELECT dsNomeRegra FROM GerRiscoCli WHERE cdGerRiscoCli = "
                                      "11")),
                 QStringLiteral("ALFA"));
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM GerRiscoCliEmb")), 0);
        QCOMPARE(areasDaRegra(11), QList<int>{4});
        QCOMPARE(historicoAreas(), QList<QVariantList>());
        // The window does not fall back with the database: the shipper stays in the linked list
        // and the flag stays set, which is what lets the operator try again.
        QCOMPARE(nomesPreenchidos(filho(w, "grdEmbarcadoresVinc")),
                 QStringList{"ALFA EMBARCADORA"});
        QVERIFY(w->EmbarcadoresAlterados);

        QCOMPARE(db_->execNative(QStringLiteral("DROP TRIGGER falha_hist")), QString());
        // Nothing is linked again before this save. The one history row can only come from the
        // action kept since the failed attempt, and being alone it shows that the attempt was not
        // recorded twice.
        salva(w);
        QVERIFY(w->RegraSalva);
        QCOMPARE(linhas(QStringLiteral("SELECT cdEmbarcador, dsAcao FROM GerRiscoCliEmbHist")),
                 (QList<QVariantList>{{301, QStringLiteral("Inser??o")}}));
        // Area 4 now leaves the rule: the pruning that was undone is done by the save that
        // succeeds.
        QCOMPARE(areasDaRegra(11), QList<int>());
    }

    // What the dialog offers: by the rule's shippers, the ticked shippers and the name filter
    // (bound, so a quote or a "%" is plain text); linked areas are not offered.
    void fontes_data() {
        QTest::addColumn<int>("regra");
        QTest::addColumn<QStringList>("marcados");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QStringList>("oferecidas");
        QTest::addColumn<QString>("outroVinculo");  // a link of rule 11 besides ALFA's to rule 12
        // The areas that customer 101 can be offered without restriction, in name order and not in
        // code order. Areas 5, 6, 8 and 9 are missing for the reasons built into the fixture.
        const QStringList todas{"AREA DE ALFA", "AREA DE BETA", "AREA SEM EMBARCADOR",
                                "D'AGUA AREA", "PADRAO UM"};
        QTest::newRow("regra sem embarcadores")
            << 11 << QStringList() << QString() << todas << QString();
        // Rule 12 has ALFA, so only ALFA's area and the default one remain. Area 4, which has no
        // shipper, is lost to the rule in any case because it is already linked to it.
        QTest::newRow("regra com embarcador")
            << 12 << QStringList() << QString() << QStringList{"AREA DE ALFA", "PADRAO UM"}
            << QString();
        // Ticking BETA narrows the offer to its area, but a default area passes the shipper filter
        // without belonging to BETA.
        QTest::newRow("embarcador marcado")
            << 11 << QStringList{"BETA EMBARCADORA"} << QString()
            << QStringList{"AREA DE BETA", "PADRAO UM"} << QString();
        // Both filters apply together. The shippers allow the areas 3 and 7 and the default one,
        // and of these only D'AGUA AREA contains 'a. The lower-case letter also shows that case is
        // ignored.
        QTest::newRow("dois marcados e nome")
            << 11 << QStringList{"BETA EMBARCADORA", "GAMA EMBARCADORA"} << QStringLiteral("'a")
            << QStringList{"D'AGUA AREA"} << QString();
        // The blanks around the text are dropped before the search; with them the name would not
        // match.
        QTest::newRow("nome com aspas") << 11 << QStringList() << QStringLiteral(" d'agua ")
                                        << QStringList{"D'AGUA AREA"} << QString();
        // The text may stand anywhere in the name. "de" is found in the areas of ALFA and BETA and
        // in no other area on offer.
        QTest::newRow("nome no meio") << 11 << QStringList() << QStringLiteral("de")
                                      << QStringList{"AREA DE ALFA", "AREA DE BETA"} << QString();
        QTest::newRow("curinga é texto")
            << 11 << QStringList() << QStringLiteral("%") << QStringList() << QString();
        // The default area is free of the shipper filter but not of the name filter: "padrao"
        // finds it even with GAMA ticked.
        QTest::newRow("padrão só pelo nome")
            << 12 << QStringList{"GAMA EMBARCADORA"} << QStringLiteral("padrao")
            << QStringList{"PADRAO UM"} << QString();
        // BETA linked to rule 11 only: its area is not rule 12's to take.
        QTest::newRow("embarcador de outra regra")
            << 12 << QStringList() << QString() << QStringList{"AREA DE ALFA", "PADRAO UM"}
            << QStringLiteral(", (11, 302)");
    }
    void fontes() {
        QFETCH(int, regra);
        QFETCH(QStringList, marcados);
        QFETCH(QString, nome);
        QFETCH(QStringList, oferecidas);
        QFETCH(QString, outroVinculo);
        // Rule 12 has ALFA in each data row. outroVinculo starts with a comma because it continues
        // this VALUES list; an empty text leaves the one link.
        exec(QStringLiteral("INSERT INTO GerRiscoCliEmb (cdGerRiscoCli, cdEmbarcador) VALUES (12, "
                            "301)") +
             outroVinculo);
        // Area 8 is linked to rule 11 although inactive, and area 4 to rule 12. The link of area 2
        // belongs to customer 102's rule 11, so area 2 must still be offered to customer 101's
        // rule of the same code.
        exec(
            QStringLiteral("INSERT INTO GerRiscoCliAreaRisco (cdCli, cdGerRiscoCli, "
                           "cdAreaRisco) VALUES (101, 11, 8), (101, 12, 4), (102, 11, 2)"));
        auto d = dialogo(regra);
        QCOMPARE(d->cbEmbarcador->count(), 4);  // every shipper with its row, of any customer
        // The items are ticked by name and the others unticked, so the outcome does not depend on
        // the order of the list.
        for (int i = 0; i < d->cbEmbarcador->count(); ++i)
            d->cbEmbarcador->setChecked(i, marcados.contains(d->cbEmbarcador->itemText(i)));
        d->edtAreaRisco->setText(nome);
        // Without a filter the search button is not pressed, and the comparison is on what the
        // dialog loads by itself when it opens.
        if (!marcados.isEmpty() || !nome.trimmed().isEmpty())
            clica(d.get(), "BtnPesquisar");
        QCOMPARE(nomesPreenchidos(d->sgDisponiveis), oferecidas);
        for (int r = 1; r <= oferecidas.size(); ++r) {
            QCOMPARE(d->sgDisponiveis->cell(2, r), QStringLiteral("1"));
            // Column 3 says whether the area is a default one. Area 4 has a null flag and must
            // read "Não", not stay blank.
            QCOMPARE(d->sgDisponiveis->cell(3, r), d->sgDisponiveis->cell(0, r) == "PADRAO UM"
                                                       ? QStringLiteral("Sim")
                                                       : QStringLiteral("Não"));
        }
        QCOMPARE(filho<QLabel>(d.get(), "lblsgDisponiveis")->text(),
                 QStringLiteral("Registros: %1").arg(oferecidas.size()));
        // An inactive area that is already linked stays visible in the linked list, although it
        // would not be offered. This holds for PADRAO INATIVA, which is missing from the offer of
        // the same row.
        if (regra == 11 && nome.isEmpty() && marcados.isEmpty()) {
            QCOMPARE(nomesPreenchidos(d->sgVinculadas), QStringList{"PADRAO INATIVA"});
            QCOMPARE(d->sgVinculadas->cell(3, 1), QStringLiteral("Sim"));
            kdv::test::foto(*d, QStringLiteral("contingencia_areas_risco"));
        }
        // Clearing must empty the name and untick every shipper, and it does so without asking.
        clica(d.get(), "btnLimpar");
        QCOMPARE(d->edtAreaRisco->text(), QString());
        QCOMPARE(d->cbEmbarcador->checkedCount(), 0);
        confereCaixas();
    }

    // An area unlinked and saved is offered and no longer linked when the dialog opens again;
    // the save clears the filters first, so a filter does not hide the unlinked area. Rule
    // 12's link of the same area stays.
    void desvinculaSalvaRecarrega() {
        // Area 2 is linked to both rules. Rule 11 gives it up, and rule 12's link is the control.
        exec(
            QStringLiteral("INSERT INTO GerRiscoCliAreaRisco (cdCli, cdGerRiscoCli, "
                           "cdAreaRisco) VALUES (101, 11, 2), (101, 11, 4), (101, 12, 2)"));
        {
            // The inner block destroys this dialog before the tables are read and the second one
            // is opened, so what the second shows comes from the database and not from leftover
            // state.
            auto d = dialogo(11);
            QCOMPARE(nomesPreenchidos(d->sgVinculadas),
                     (QStringList{"AREA DE ALFA", "AREA SEM EMBARCADOR"}));
            seleciona(d->sgVinculadas, {QStringLiteral("AREA DE ALFA")});
            caixas_->answer(MsgButton::Yes, kConfirmaUma);
            clica(d.get(), "btnLeft");
            QCOMPARE(caixas_->shown().last().caption, QStringLiteral("Atenção"));
            // Holds the codes of the areas, as text, that the next save has to unlink. The move
            // itself writes nothing yet.
            QCOMPARE(d->AreasDesvinculadas, QStringList{"2"});
            QVERIFY(d->Alterado);
            QCOMPARE(nomesPreenchidos(d->sgVinculadas), QStringList{"AREA SEM EMBARCADOR"});
            QVERIFY(nomesPreenchidos(d->sgDisponiveis).contains(QStringLiteral("AREA DE ALFA")));
            QCOMPARE(filho<QLabel>(d.get(), "lblsgVinculadas")->text(),
                     QStringLiteral("Registros: 1"));
            // Sets a filter that would hide AREA DE ALFA. The save is then expected to empty it,
            // as the check on the edit shows.
            d->edtAreaRisco->setText(QStringLiteral("BETA"));
            clica(d.get(), "BtnPesquisar");
            QCOMPARE(nomesPreenchidos(d->sgDisponiveis), QStringList{"AREA DE BETA"});
            caixas_->answer(MsgButton::Ok, kSalvas);
            clica(d.get(), "pbSalva");
            confereCaixas();
            QCOMPARE(caixas_->shown().last().caption, QStringLiteral("Informação"));
            // The save resets Alterado but leaves the list of unlinked areas as it was. Whether
            // something is still pending is therefore read from Alterado, not from an empty list.
            QVERIFY(!d->Alterado);
            QCOMPARE(d->AreasDesvinculadas, QStringList{"2"});
            QCOMPARE(d->edtAreaRisco->text(), QString());
        }
        QCOMPARE(areasDaRegra(11), QList<int>{4});
        QCOMPARE(areasDaRegra(12), QList<int>{2});
        // The text for an area unlinked by hand, unlike the one written when a shipper change
        // removes it. A reader of the history can tell the two causes apart.
        QCOMPARE(historicoAreas(),
                 (QList<QVariantList>{{11, 2, QStringLiteral("Desvinculação"), 7}}));
        auto d = dialogo(11);
        QCOMPARE(nomesPreenchidos(d->sgVinculadas), QStringList{"AREA SEM EMBARCADOR"});
        QVERIFY(nomesPreenchidos(d->sgDisponiveis).contains(QStringLiteral("AREA DE ALFA")));
    }

    // Areas unlinked in the window come back to the offer under the shipper filter like the
    // others: a default area and an area of ALFA, unlinked, are not offered for BETA.
    void desvinculadasPeloFiltro() {
        exec(
            QStringLiteral("INSERT INTO GerRiscoCliAreaRisco (cdCli, cdGerRiscoCli, "
                           "cdAreaRisco) VALUES (101, 11, 1), (101, 11, 2)"));
        auto d = dialogo(11);
        caixas_->answer(MsgButton::Yes, kConfirmaTodas);
        clica(d.get(), "BtnAllLeft");
        confereCaixas();
        // The codes follow the linked list, which is sorted by name: AREA DE ALFA (2) comes before
        // PADRAO UM (1).
        QCOMPARE(d->AreasDesvinculadas, (QStringList{"2", "1"}));
        for (int i = 0; i < d->cbEmbarcador->count(); ++i)
            d->cbEmbarcador->setChecked(i, d->cbEmbarcador->itemText(i) == "BETA EMBARCADORA");
        clica(d.get(), "BtnPesquisar");
        // PADRAO UM would normally be offered under a BETA filter, as the row "embarcador marcado"
        // of fontes shows. Here it is one of the unlinked areas that are not saved yet, and these
        // come back only if the ticked shipper owns them.
        QCOMPARE(nomesPreenchidos(d->sgDisponiveis), QStringList{"AREA DE BETA"});
        // Clearing the filters reads the offer again by itself, without a press of the search
        // button, and both unlinked areas return to it.
        clica(d.get(), "btnLimpar");
        QCOMPARE(nomesPreenchidos(d->sgDisponiveis),
                 (QStringList{"AREA DE ALFA", "AREA DE BETA", "AREA SEM EMBARCADOR", "D'AGUA AREA",
                              "PADRAO UM"}));
        confereCaixas();
    }

    // Linking an unlinked area again before the save takes it out of the unlinked ones: the
    // save keeps its link and writes only the new link.
    void revinculaAntesDeSalvar() {
        exec(
            QStringLiteral("INSERT INTO GerRiscoCliAreaRisco (cdCli, cdGerRiscoCli, "
                           "cdAreaRisco) VALUES (101, 11, 2)"));
        auto d = dialogo(11);
        seleciona(d->sgVinculadas, {QStringLiteral("AREA DE ALFA")});
        caixas_->answer(MsgButton::Yes, kConfirmaUma);
        clica(d.get(), "btnLeft");
        // One area whose link still exists in the database and one that is new to the rule are
        // linked in the same move, so the save has to treat them differently.
        seleciona(d->sgDisponiveis,
                  {QStringLiteral("AREA DE ALFA"), QStringLiteral("AREA DE BETA")});
        clica(d.get(), "Btnright");
        // Linking takes area 2 off the unlinked ones. Left there, the save would delete a link
        // that the list shows as present.
        QCOMPARE(d->AreasDesvinculadas, QStringList());
        QCOMPARE(nomesPreenchidos(d->sgVinculadas), (QStringList{"AREA DE ALFA", "AREA DE BETA"}));
        caixas_->answer(MsgButton::Ok, kSalvas);
        d->pbSalvaClick();
        confereCaixas();
        QCOMPARE(areasDaRegra(11), (QList<int>{2, 3}));
        // Area 2 has no row at all, neither for unlinking nor for linking: its state before and
        // after the save is the same.
        QCOMPARE(historicoAreas(), (QList<QVariantList>{{11, 3, QStringLiteral("Vinculação"), 7}}));
    }

    // A link is written unless this customer's rule already has the area: the same area linked
    // to another rule of the customer, or to a rule of the same code of another customer, does
    // not keep it from this rule. Those links stay as they were.
    void vinculaPorClienteRegraEArea_data() {
        QTest::addColumn<QString>("outro");
        QTest::addColumn<QStringList>("vinculos");
        // The link the dialog should write, as customer, rule, area, time and operator. The links
        // inserted by the test give only the three codes, so their last two columns are empty and
        // show as "~".
        const QString novo = QStringLiteral("101|11|3|agora|7");
        QTest::newRow("sem outro vínculo") << QString() << QStringList{novo};
        QTest::newRow("da outra regra")
            << QStringLiteral("(101, 12, 3)") << QStringList{novo, QStringLiteral("101|12|3|~|~")};
        QTest::newRow("de outro cliente")
            << QStringLiteral("(102, 11, 3)") << QStringList{novo, QStringLiteral("102|11|3|~|~")};
    }
    void vinculaPorClienteRegraEArea() {
        QFETCH(QString, outro);
        QFETCH(QStringList, vinculos);
        // Stored before the dialog opens, so the other link already exists both when the offer is
        // read and when the save looks for an existing link.
        if (!outro.isEmpty())
            exec(QStringLiteral("INSERT INTO GerRiscoCliAreaRisco (cdCli, cdGerRiscoCli, "
                                "cdAreaRisco) VALUES ") +
                 outro);
        auto d = dialogo(11);
        seleciona(d->sgDisponiveis, {QStringLiteral("AREA DE BETA")});
        clica(d.get(), "Btnright");
        caixas_->answer(MsgButton::Ok, kSalvas);
        d->pbSalvaClick();
        confereCaixas();
        // Compares the whole table and not just rule 11, so a missing new link, a second one or a
        // change to the other link fails here.
        KDV_COMPARE_ROWS(kdv::test::rows::GerRiscoCliAreaRisco,
                         kdv::test::readRows(kdv::test::rows::GerRiscoCliAreaRisco), vinculos);
        KDV_COMPARE_ROWS(kdv::test::rows::GerRiscoCliAreaRiscoHist,
                         kdv::test::readRows(kdv::test::rows::GerRiscoCliAreaRiscoHist),
                         QStringList{QStringLiteral("101|11|3|Vinculação|7|agora")});
    }

    // "No" to unlinking changes nothing, the counters and the pending flag included; with
    // nothing selected no question is asked, nothing moves, and the window counts as changed.
    void naoNaoMuda() {
        exec(
            QStringLiteral("INSERT INTO GerRiscoCliAreaRisco (cdCli, cdGerRiscoCli, "
                           "cdAreaRisco) VALUES (101, 11, 2), (101, 11, 4)"));
        auto d = dialogo(11);
        // The refusal is tried on both questions, first for all areas and then for one selected
        // area, since each button asks by its own path.
        caixas_->answer(MsgButton::No, kConfirmaTodas);
        clica(d.get(), "BtnAllLeft");
        QCOMPARE(caixas_->shown().last().caption, QStringLiteral("Confirmação"));
        seleciona(d->sgVinculadas, {QStringLiteral("AREA DE ALFA")});
        caixas_->answer(MsgButton::No, kConfirmaUma);
        clica(d.get(), "btnLeft");
        confereCaixas();
        QCOMPARE(nomesPreenchidos(d->sgVinculadas),
                 (QStringList{"AREA DE ALFA", "AREA SEM EMBARCADOR"}));
        QCOMPARE(filho<QLabel>(d.get(), "lblsgVinculadas")->text(), QStringLiteral("Registros: 2"));
        QVERIFY(!d->Alterado);
        QCOMPARE(d->AreasDesvinculadas, QStringList());

        // Without a selection btnLeft skips the question, as there is nothing to confirm, but it
        // still sets Alterado. Closing the dialog from here would therefore be treated like
        // closing with changes.
        d->sgVinculadas->unselectAllRows();
        clica(d.get(), "btnLeft");
        confereCaixas();
        QCOMPARE(nomesPreenchidos(d->sgVinculadas).size(), 2);
        QVERIFY(d->Alterado);

        caixas_->answer(MsgButton::Yes, kConfirmaTodas);
        clica(d.get(), "BtnAllLeft");
        QCOMPARE(nomesPreenchidos(d->sgVinculadas), QStringList());
        // After a Yes the same button moves both areas, in name order. It shows that the earlier
        // refusals left the lists usable.
        QCOMPARE(d->AreasDesvinculadas, (QStringList{"2", "4"}));
    }

    // Closing with changes asks, with the right: Yes saves and closes, No closes without a
    // write, Cancel stays. Without the right it closes at once and writes nothing.
    void fechamento_data() {
        QTest::addColumn<bool>("direito");
        QTest::addColumn<int>("resposta");  // -1: no question
        QTest::addColumn<bool>("fechou");
        QTest::addColumn<QList<int>>("areas");
        QTest::newRow("sim") << true << int(MsgButton::Yes) << true << QList<int>{};
        QTest::newRow("não") << true << int(MsgButton::No) << true << QList<int>{2};
        QTest::newRow("cancela") << true << int(MsgButton::Cancel) << false << QList<int>{2};
        QTest::newRow("sem direito") << false << -1 << true << QList<int>{2};
    }
    void fechamento() {
        QFETCH(bool, direito);
        QFETCH(int, resposta);
        QFETCH(bool, fechou);
        QFETCH(QList<int>, areas);
        // The right is taken away before the dialog opens, since the state of the save button is
        // checked right after.
        if (!direito)
            kdv::ListaDireitosAcesso().removeAll(QStringLiteral("200146001"));
        exec(
            QStringLiteral("INSERT INTO GerRiscoCliAreaRisco (cdCli, cdGerRiscoCli, "
                           "cdAreaRisco) VALUES (101, 11, 2)"));
        auto d = dialogo(11);
        QCOMPARE(d->pbSalva->isEnabled(), direito);
        // Unlinking in the window is possible without the right to save, so there is a pending
        // change in each data row, including the one that must close without a question.
        caixas_->answer(MsgButton::Yes, kConfirmaTodas);
        clica(d.get(), "BtnAllLeft");
        // The answers are queued in the order the boxes appear: unlinking, closing and, only after
        // a Yes, the message that the save worked. In the row without the right the queue ends
        // with the first.
        if (resposta >= 0)
            caixas_->answer(MsgButton(resposta), kPerguntaFechar);
        if (resposta == int(MsgButton::Yes))
            caixas_->answer(MsgButton::Ok, kSalvas);
        clica(d.get(), "pbRetorna");
        confereCaixas();
        if (resposta >= 0) {
            // Index 0 is the unlink confirmation, so the closing question is at index 1; after a
            // Yes it is not the last box. Cancel is the default button, so confirming by reflex
            // neither writes nor loses the changes.
            const kdv::test::ShownBox& p = caixas_->shown()[1];
            QCOMPARE(p.caption, QStringLiteral("Confirmação"));
            QCOMPARE(p.defaultButton, MsgButton::Cancel);
        }
        QCOMPARE(d->isClosed(), fechou);
        // Area 2 leaves the table only where the changes were saved. For No, Cancel and the
        // missing right the link is still there.
        QCOMPARE(areasDaRegra(11), areas);
    }

    // A failing write leaves the database as it was, shows the save's error and keeps the
    // changes pending.
    void falhaSalvaNada() {
        exec(
            QStringLiteral("INSERT INTO GerRiscoCliAreaRisco (cdCli, cdGerRiscoCli, "
                           "cdAreaRisco) VALUES (101, 11, 2), (101, 11, 4)"));
        // The trigger refuses area 3 only. Unlinking area 2 and linking area 1 are valid writes in
        // the same save, so finding them undone shows that the save is all or nothing.
        QCOMPARE(db_->execNative(QStringLiteral(
                     "CREATE TRIGGER falha_area BEFORE INSERT ON GerRiscoCliAreaRisco WHEN "
                     "NEW.cdAreaRisco = 3 BEGIN SELECT RAISE(ABORT, 'area recusada'); END")),
                 QString());
        auto d = dialogo(11);
        seleciona(d->sgVinculadas, {QStringLiteral("AREA DE ALFA")});
        caixas_->answer(MsgButton::Yes, kConfirmaUma);
        clica(d.get(), "btnLeft");
        seleciona(d->sgDisponiveis, {QStringLiteral("AREA DE BETA"), QStringLiteral("PADRAO UM")});
        clica(d.get(), "Btnright");
        // Scripted without an expected text, as the message contains the database's own reason.
        // The success message must not appear, which confereCaixas would report.
        caixas_->answer(MsgButton::Ok);
        clica(d.get(), "pbSalva");
        confereCaixas();
        const kdv::test::ShownBox erro = caixas_->shown().last();
        QCOMPARE(erro.caption, QStringLiteral("Erro!"));
        QVERIFY2(erro.text.startsWith(
                     QStringLiteral("Falha durante a tentativa de gravação do registro!\r\n")) &&
                     erro.text.contains(QStringLiteral("area recusada")),
                 qPrintable(erro.text));
        // The changes stay pending, so the operator can save again or is asked when closing.
        QVERIFY(d->Alterado);
        QCOMPARE(areasDaRegra(11), (QList<int>{2, 4}));
        QCOMPARE(historicoAreas(), QList<QVariantList>());
    }

    // The count of the history: empty or below 50 becomes 50, below 50 with its message.
    void quantidadeHistorico_data() {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("fica");
        QTest::addColumn<bool>("mensagem");
        // The values lie around the limit: 49 is raised with the message, while 50 and 120 are
        // kept. An empty edit is filled with 50 silently, since nothing wrong was typed.
        QTest::newRow("10") << "10"
                            << "50" << true;
        QTest::newRow("vazio") << ""
                               << "50" << false;
        QTest::newRow("49") << "49"
                            << "50" << true;
        QTest::newRow("50") << "50"
                            << "50" << false;
        QTest::newRow("120") << "120"
                             << "120" << false;
    }
    void quantidadeHistorico() {
        QFETCH(QString, digitado);
        QFETCH(QString, fica);
        QFETCH(bool, mensagem);
        auto d = dialogo(11);
        d->pgAreas->setCurrentIndex(1);
        settle();
        d->edtQtdHist->setText(digitado);
        if (mensagem)
            caixas_->answer(MsgButton::Ok, QStringLiteral("A quantidade mínima de histórico de "
                                                          "alterações para visualização é 50 "
                                                          "(cinquenta)!"));
        // Runs the check of leaving the edit without moving the focus. It returns true even for a
        // value that is too low, because the value is corrected and the operator is not held in
        // the edit.
        QVERIFY(kdv::controls::ExitCheck::of(d->edtQtdHist)->run());
        confereCaixas();
        QCOMPARE(d->edtQtdHist->text(), fica);
        if (mensagem)
            QCOMPARE(caixas_->shown().last().caption, QStringLiteral("Atenção"));
    }

    // The period: an end before the start, or no date at all, is refused without a read; a
    // text that is no date is refused when leaving the edit.
    void periodoInvalido() {
        auto d = dialogo(11);
        d->pgAreas->setCurrentIndex(1);
        settle();
        QVERIFY(d->spHistorico->isActive());  // the first showing read the last 50
        // The first showing has left the procedure open. Closing it here makes isActive() tell
        // whether a later press of the button has read anything.
        d->spHistorico->close();
        d->rbPeriodo->setChecked(true);
        QVERIFY(d->edtDtIni->isEnabled() && !d->edtQtdHist->isEnabled());
        // The start is later than the end: 10 May against 1 May. Both are valid dates by
        // themselves, so it is the search and not the edit that refuses them.
        d->edtDtIni->setText(QStringLiteral("10/05/2026"));
        d->edtDtFim->setText(QStringLiteral("01/05/2026"));
        const QString invalido = QStringLiteral("Período inválido, favor verificar!");
        caixas_->answer(MsgButton::Ok, invalido);
        clica(d.get(), "btnPesquisarHist");
        confereCaixas();
        QVERIFY(!d->spHistorico->isActive());
        // Both dates empty are refused. A start alone is accepted, as entradaHistorico shows.
        d->edtDtIni->clear();
        d->edtDtFim->clear();
        caixas_->answer(MsgButton::Ok, invalido);
        clica(d.get(), "btnPesquisarHist");
        confereCaixas();
        QVERIFY(!d->spHistorico->isActive());

        // A valid date is accepted first, so there is a value to return to. 31 February is then
        // refused, run() returns false to keep the operator in the edit, and the text goes back to
        // 01/05/2026.
        d->edtDtIni->setText(QStringLiteral("01/05/2026"));
        QVERIFY(kdv::controls::ExitCheck::of(d->edtDtIni)->run());
        d->edtDtIni->setText(QStringLiteral("31/02/2026"));
        caixas_->answer(MsgButton::Ok, QStringLiteral("Data inválida!"));
        QVERIFY(!kdv::controls::ExitCheck::of(d->edtDtIni)->run());
        confereCaixas();
        QCOMPARE(caixas_->shown().last().caption, QStringLiteral("Atenção"));
        QCOMPARE(d->edtDtIni->text(), QStringLiteral("01/05/2026"));
    }

    // The areas window loads for a customer from 1 up: customer 1 gets its header and the
    // (only active) default area on offer; 0 shows and reads nothing.
    void areasPeloCodigoDoCliente_data() {
        QTest::addColumn<int>("cliente");
        QTest::addColumn<QString>("cabecalho");
        QTest::addColumn<QStringList>("oferta");
        QTest::newRow("1") << 1 << QStringLiteral("1 - PRIMEIRO") << QStringList{"PADRAO UM"};
        QTest::newRow("0") << 0 << QString() << QStringList{};
    }
    void areasPeloCodigoDoCliente() {
        QFETCH(int, cliente);
        QFETCH(QString, cabecalho);
        QFETCH(QStringList, oferta);
        // With area 1 as the only active one, the expected offer is a single name, and an empty
        // offer can only mean that nothing was read.
        exec(QStringLiteral("UPDATE AreaRisco SET flSituacao = 0 WHERE cdAreaRisco <> 1"));
        // Built by hand because dialogo() fixes the customer at 101. The order of the steps is the
        // same: the fields first, then CarregaRegra, then show.
        std::unique_ptr<TFrmAreaRiscoConting> d(qobject_cast<TFrmAreaRiscoConting*>(
            kdv::forms::WindowRegistry::create(QStringLiteral("TFrmAreaRiscoConting"), nullptr)));
        QVERIFY(d);
        d->CdCliente = cliente;
        d->NomeCliente = QStringLiteral("PRIMEIRO");
        d->CdGerRiscoCli = 11;
        d->NomeRegra = QStringLiteral("ALFA");
        d->CarregaRegra();
        d->show();
        settle();
        // The heading is made of the code and the name, as in "1 - PRIMEIRO". For customer 0 it
        // stays empty even though a name was set, so the code decides.
        QCOMPARE(d->edtCliente->text(), cabecalho);
        QCOMPARE(nomesPreenchidos(d->sgDisponiveis), oferta);
        QCOMPARE(nomesPreenchidos(d->sgVinculadas), QStringList());
    }

    // The history's choices as the window opens and as the operator switches them: the count
    // takes six digits at most; each mode enables only its own edits; a period refused from the
    // first tab brings the history tab up; a start date alone is a period.
    void entradaHistorico() {
        auto d = dialogo(11);
        QCOMPARE(d->edtQtdHist->text(), QStringLiteral("50"));
        QVERIFY(d->rbUltimas->isChecked());
        // Both dates start with the current day of the held clock, 10/03/2026, so the period
        // begins as that single day.
        for (QLineEdit* data : {d->edtDtIni, d->edtDtFim})
            QCOMPARE(data->text(), QStringLiteral("10/03/2026"));
        // Checks the three edits together, so that a mode that enables its own edit but forgets to
        // disable the others fails.
        const auto modo = [&d](bool ultimas) {
            QCOMPARE(d->edtQtdHist->isEnabled(), ultimas);
            QCOMPARE(d->edtDtIni->isEnabled(), !ultimas);
            QCOMPARE(d->edtDtFim->isEnabled(), !ultimas);
        };
        modo(true);
        d->pgAreas->setCurrentIndex(1);
        settle();
        d->edtQtdHist->clear();
        d->edtQtdHist->setFocus();
        // The letter and the hyphen are dropped and the digits stop at the sixth: of 1, 2, 3, 4,
        // 5, 6, 7, 8 the text keeps 123456. Real key events are needed, as setText would not go
        // through the typing rules in the same way.
        QTest::keyClicks(d->edtQtdHist, QStringLiteral("1a2-345678"));
        QCOMPARE(d->edtQtdHist->text(), QStringLiteral("123456"));
        d->rbPeriodo->setChecked(true);
        modo(false);
        d->rbUltimas->setChecked(true);
        modo(true);
        d->rbPeriodo->setChecked(true);

        // Closed so that an active procedure later on can only come from a new search.
        d->spHistorico->close();
        d->pgAreas->setCurrentIndex(0);
        // The end still has its opening value, 10/03/2026, so a start on the 11th makes the period
        // run backwards.
        d->edtDtIni->setText(QStringLiteral("11/03/2026"));
        caixas_->answer(MsgButton::Ok, QStringLiteral("Período inválido, favor verificar!"));
        clica(d.get(), "btnPesquisarHist");
        confereCaixas();
        QCOMPARE(d->pgAreas->currentIndex(), 1);
        QVERIFY(!d->spHistorico->isActive());

        // With the end removed, the same start is accepted and read without a message. The
        // procedure is active even though no history rows exist.
        d->edtDtFim->clear();
        clica(d.get(), "btnPesquisarHist");
        confereCaixas();
        QVERIFY(d->spHistorico->isActive());
    }

    // The history newest first: the last rows by count, or the rows of a period whose end is
    // taken to 23:59:59; other rules' and customers' rows never.
    void historico_data() {
        QTest::addColumn<bool>("periodo");
        QTest::addColumn<QString>("quantidade");
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("fim");
        QTest::addColumn<QStringList>("datas");
        // The four rows of rule 11 for customer 101, newest first. The order of insertion is
        // different, so the sorting is really tested.
        QTest::newRow("últimas 50") << false << "50"
                                    << ""
                                    << ""
                                    << QStringList{"2026-05-11 00:00:01", "2026-05-10 23:59:59",
                                                   "2026-05-01 00:00:00", "2026-04-30 23:59:59"};
        // The end of 10/05 is taken as 23:59:59 of that day. The row at exactly that second is
        // included, the one two seconds later is not, and neither is the one a second before the
        // start.
        QTest::newRow("período até o fim do dia")
            << true << ""
            << "01/05/2026"
            << "10/05/2026" << QStringList{"2026-05-10 23:59:59", "2026-05-01 00:00:00"};
        // Start and end on the same day are valid. Without the end moved to the last second, the
        // row at 00:00:01 would be missed.
        QTest::newRow("um dia") << true << ""
                                << "11/05/2026"
                                << "11/05/2026" << QStringList{"2026-05-11 00:00:01"};
    }
    void historico() {
        QFETCH(bool, periodo);
        QFETCH(QString, quantidade);
        QFETCH(QString, inicio);
        QFETCH(QString, fim);
        QFETCH(QStringList, datas);
        // Gives operator 7 a name, so the history can show "ANA OPERADORA" beside the code stored
        // in its rows.
        exec(
            QStringLiteral("INSERT INTO OP (CDOP, DSNOMEACESSO, DSNOMEOP, FLATIVO) VALUES (7, "
                           "'ANA', 'ANA OPERADORA', 1)"));
        // The last two rows, of rule 12 and of customer 102, are dated 5 May. They fall inside the
        // tested period, so only the filter by customer and rule keeps them out.
        exec(QStringLiteral(
            "INSERT INTO GerRiscoCliAreaRiscoHist (cdCli, cdGerRiscoCli, cdAreaRisco, dsAcao, "
            "cdOpIncl, dtIncl) VALUES (101, 11, 2, 'Vinculação', 7, '2026-05-01 00:00:00.000'), "
            "(101, 11, 2, 'Desvinculação', 7, '2026-05-10 23:59:59.000'), (101, 11, 3, "
            "'Vinculação', 7, '2026-04-30 23:59:59.000'), (101, 11, 4, 'Vinculação', 7, "
            "'2026-05-11 00:00:01.000'), (101, 12, 3, 'Vinculação', 7, '2026-05-05 "
            "00:00:00.000'), (102, 11, 3, 'Vinculação', 7, '2026-05-05 00:00:00.000')"));
        auto d = dialogo(11);
        d->pgAreas->setCurrentIndex(1);
        settle();
        (periodo ? d->rbPeriodo : d->rbUltimas)->setChecked(true);
        // Only the edits of the chosen mode are filled, as the other ones are disabled.
        if (periodo) {
            d->edtDtIni->setText(inicio);
            d->edtDtFim->setText(fim);
        } else {
            d->edtQtdHist->setText(quantidade);
        }
        clica(d.get(), "btnPesquisarHist");
        confereCaixas();
        if (!periodo)
            kdv::test::foto(*d, QStringLiteral("contingencia_areas_historico"));
        QStringList lidas;
        kdv::data::StoredProcedure* h = d->spHistorico;
        // Walks through the data the dialog itself has read, so the filter and the order are those
        // the operator sees and not those of a separate query.
        for (h->first(); !h->eof(); h->next())
            lidas << h->fieldByName(QStringLiteral("dtIncl"))
                         .asDateTime()
                         .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        QCOMPARE(lidas, datas);
        // The loop ends past the last row, so the procedure must go back to the first before its
        // fields are read.
        h->first();
        QCOMPARE(h->fieldByName(QStringLiteral("dsNomeOpIncl")).asString(),
                 QStringLiteral("ANA OPERADORA"));
        QVERIFY(!h->fieldByName(QStringLiteral("dsNomeAreaRisco")).asString().isEmpty());
        QVERIFY(!h->fieldByName(QStringLiteral("dsAcao")).asString().isEmpty());
    }

    // The count keeps only the newest rows.
    void historicoConta() {
        // Sixty rows, one minute apart, from 00:00 to 00:59. Oldest first, so taking the first
        // fifty stored rows would give the wrong ones.
        for (int i = 0; i < 60; ++i)
            exec(QStringLiteral("INSERT INTO GerRiscoCliAreaRiscoHist (cdCli, cdGerRiscoCli, "
                                "cdAreaRisco, dsAcao, cdOpIncl, dtIncl) VALUES (101, 11, 2, "
                                "'Vinculação', 7, DATEADD(MINUTE, %1, '2026-05-01 "
                                "00:00:00.000'))")
                     .arg(i));
        const auto r = linhas(QStringLiteral("EXEC SpHistGerRiscoCliAreaRiscoLista 101, 11, 50"));
        QCOMPARE(r.size(), 50);
        // Fifty rows counted back from 00:59 end at 00:10, and the ten from 00:00 to 00:09 are
        // left out. Column 2 of the result is the date.
        QCOMPARE(r.first().value(2).toDateTime(), QDateTime(QDate(2026, 5, 1), QTime(0, 59)));
        QCOMPARE(r.last().value(2).toDateTime(), QDateTime(QDate(2026, 5, 1), QTime(0, 10)));
    }
};

// Supplies main() with the application object that the windows need. The .moc is included at the
// end because a class with Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(TestEmbarcadores)
#include "tst_embarcadores.moc"
