// The rule window's tracking technologies as an operator uses them: the technology companies
// accepted as satellite and GPRS tracker and their save, the embedded-intelligence box, the
// command groups linked to the rule on the page "Tecnologia" and the alert types linked by
// trip-authorization state, written at once; and the procedures behind them. Offscreen, on the
// embedded engine, boxes scripted; the calls of a procedure are recorded on their way to the
// real one.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>

#include "contingency/RegistraJanelas.h"
#include "contingency/UCadContingNew.h"
#include "core/lib/Parametros.h"
#include "core/lib/UBuscaID.h"
#include "core/lib/UDireitosAcesso.h"
#include "platform/base/Clock.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/StringGrid.h"
#include "platform/data/DataSet.h"
#include "platform/db/ProcedureRegistry.h"
#include "platform/forms/MdiHost.h"
#include "platform/forms/PublishedFields.h"
#include "platform/forms/WindowRegistry.h"
#include "tests/contingency/AmbienteRegra.h"
#include "tests/support/Foto.h"
#include "tests/support/FreshDatabase.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedProcedure.h"
#include "tests/support/TempInstallation.h"

using kdv::controls::StringGrid;
using kdv::ui::MsgButton;

using namespace kdv::test::regra;

namespace {

// Reads a grid as text, row by row and in column order. Reading starts at row 1 because row 0 is
// the heading. A grid with nothing to show still has one data row of blanks, so an empty
// three-column list comes back as {{"", "", ""}} and not as an empty list.
QList<QStringList> linhasGrade(const StringGrid* g) {
    QList<QStringList> l;
    for (int r = 1; r < g->rows(); ++r) {
        QStringList linha;
        for (int c = 0; c < g->cols(); ++c)
            linha << g->cell(c, r);
        l << linha;
    }
    return l;
}

// Every call of the procedure, by parameter name (lower case), before the real one runs.
class Gravador {
public:
    explicit Gravador(const QString& nome)
        : real_(*kdv::db::ProcedureRegistry::instance().find(nome)),
          troca_(nome, kdv::db::ProcedureRegistry::instance().parameters(nome),
                 [this](kdv::db::ProcedureContext& c, QList<kdv::db::ProcParam>& p) {
                     // The values are copied before the real procedure runs, so anything it later
                     // changes in its parameters does not alter the record. A call is also
                     // recorded when the real procedure then throws.
                     QVariantHash chamada;
                     for (const kdv::db::ProcParam& a : p)
                         chamada.insert(a.name.toLower(), a.value);
                     // Calls are kept in the order they arrive, so a test may index them:
                     // chamadas[0] is the first call made after the recorder was created, not the
                     // first one of the window.
                     chamadas << chamada;
                     return real_(c, p);
                 }) {}
    // Declared before the two private members, so it exists before the replacement can be called
    // and is destroyed after it.
    QList<QVariantHash> chamadas;

private:
    // This must stay declared before troca_. Members are initialised in declaration order, so the
    // real procedure is copied out of the registry before the replacement is set up, and it is
    // still alive while the replacement is being destroyed.
    kdv::db::Procedure real_;
    kdv::test::ScriptedProcedure troca_;
};

}  // namespace

// QObject has to be the first base for moc to accept the class. Only the private slots run as
// tests; the functions before them are helpers. Qt Test calls init and cleanup around each test
// function and each of its data rows, so no row sees what another one wrote.
class TestTecnologia : public QObject, protected AmbienteRegra {
    Q_OBJECT

    void confereCaixas() {
        // The unexpected boxes are joined into one string so that a failure prints their texts,
        // and pending at zero shows that each scripted answer was used. QCOMPARE returns only from
        // this helper on failure: the test is marked failed, but its remaining lines still run.
        QCOMPARE(caixas_->unexpected().join(QLatin1Char('|')), QString());
        QCOMPARE(caixas_->pending(), 0);
    }

    void salva(TfrmCadContingencia* w) {
        // The answer is queued first because the save asks its question while pbSalvaClick is
        // running, and the code after the click is reached only once the box has been answered.
        caixas_->answer(MsgButton::Yes, kAlteracao);
        w->pbSalvaClick();
        settle();
        confereCaixas();
        // That no box is left over does not prove that anything was saved, so the window's own
        // flag is checked as well.
        QVERIFY(w->RegraSalva);
    }

    static void mostraTecnologia(TfrmCadContingencia* w) {
        // The page sits two levels deep: the outer pages must show tsRastreamento and the inner
        // ones tsTecnologia. Switching only one of them would leave the page hidden.
        w->pg->setCurrentWidget(filho<QWidget>(w, "tsRastreamento"));
        w->pgRastreamento->setCurrentWidget(filho<QWidget>(w, "tsTecnologia"));
        settle();
    }
    static void mostraEmpresas(TfrmCadContingencia* w) {
        w->pg->setCurrentWidget(filho<QWidget>(w, "tsTipoRastreador"));
        settle();
    }
    static void mostraServicos(TfrmCadContingencia* w) {
        w->pg->setCurrentWidget(filho<QWidget>(w, "tsServicos"));
        settle();
    }
    // The navigation button pressed with the tab "Serviços" shown; the rule reached.
    static int moveEmServicos(TfrmCadContingencia* w, QPushButton* botao) {
        // The tab is changed before the button is pressed, so the page under test is hidden while
        // the rule changes. That is the condition the tests calling this helper depend on.
        mostraServicos(w);
        QTest::mouseClick(botao, Qt::LeftButton);
        settle();
        // The rule reached is returned rather than assumed, so the caller's comparison also fails
        // when the button did not move at all.
        return w->regraAtual();
    }
    static void mostraAlertas(TfrmCadContingencia* w) {
        w->pg->setCurrentWidget(filho<QWidget>(w, "tsAlertasTecnologia"));
        settle();
    }

    static QStringList contadores(TfrmCadContingencia* w) {
        // The order is fixed, and the tests rely on it: available, linked with the trip
        // authorization started, linked with it not started.
        return {filho<QLabel>(w, "lblgrdAlertasDisp")->text(),
                filho<QLabel>(w, "lblgrdAlertasAEIni")->text(),
                filho<QLabel>(w, "lblgrdAlertasAENaoIni")->text()};
    }

private slots:
    // The base data shared by the tests: customer 101 with rule 11 (ALFA) and rule 12 (BETA) on
    // the same validity date. Many expected values further down are derived from these rows, so a
    // change here has to be followed through the tests.
    void init() {
        preparaAmbiente();

        // Company 999 (ANTIGA) is registered here but left out of the customer's links below,
        // while the satellite text of rule 11 names it. This is the stale code that the company
        // tests look for.
        exec(QStringLiteral(
            "INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, nrCGCCPF, dsNome) VALUES (101, 'J', "
            "'11222333000181', 'BOA MESA'), (211, 'J', '1', 'AUTOTRAC'), (318, 'J', '2', "
            "'SASCAR'), (17803, 'J', '3', 'JABUR'), (999, 'J', '4', 'ANTIGA')"));
        exec(QStringLiteral("INSERT INTO CLIENTE (cdCli, flsituacao) VALUES (101, 1)"));
        exec(
            QStringLiteral("INSERT INTO CliEmpRastr (cdCli, cdEmpRastrea) VALUES (101, 211), "
                           "(101, 318), (101, 17803)"));
        // The classes of the last two types lie on either side of a limit: PARADA, of class 99, is
        // offered as an alert type, whereas CLASSE CEM, of class 100, is in none of the expected
        // lists.
        exec(QStringLiteral(
            "INSERT INTO TipoNConf (cdTpNConf, dstiponconf, cdClasseNConf) VALUES (1, 'ATRASO', "
            "1), (2, 'DESVIO', 2), (3, 'PARADA', 99), (4, 'CLASSE CEM', 100)"));
        exec(
            QStringLiteral("INSERT INTO CMD (CDCOMANDO, DSCMD) VALUES (5, 'BLOQUEIO'), (6, "
                           "'DESBLOQUEIO'), (15, 'LIGA SIRENE')"));
        // The two rules are opposites on purpose. ALFA has both company texts filled, tracking and
        // escort on; BETA has NULL texts, logistics and phone monitoring on. A value carried over
        // from one rule to the other therefore shows.
        exec(QStringLiteral(
            "INSERT INTO GerRiscoCli (cdGerRiscoCli, CdCli, dtVigencia, dsNomeRegra, flSituacao, "
            "vlIni, vlFim, CdOp, flRastr, flViagemLogistica, flViagemEscolta, flMonitFone, "
            "dsValidaRastSatelital, dsValidaRastGPRS) VALUES (11, 101, '2026-03-01 00:00:00.000', "
            "'ALFA', 1, 0, 1000, 3, 1, 0, 1, 0, '|211|999|', '|211|318|'), (12, 101, '2026-03-01 "
            "00:00:00.000', 'BETA', 1, 1000, 2000, 3, 0, 1, 0, 1, NULL, NULL)"));
        // The tracked rule 11 needs its tracking type to be saved.
        exec(
            QStringLiteral("INSERT INTO TipoRastreamento (cdTpRastreamento, dsTpRastreamento, "
                           "flativo) VALUES (1, 'NORMAL', 1)"));
        exec(
            QStringLiteral("UPDATE GerRiscoCli SET cdTipoRastreamento = 1 WHERE cdGerRiscoCli = "
                           "11"));
        exec(
            QStringLiteral("INSERT INTO GrupoCmdEmpRastr (cdGrupoCmdEmpRastr, "
                           "dsNomeGrCmdEmpRastr) VALUES (1, 'bloqueio'), (2, 'sirene')"));
        // The commands of group 1 are inserted out of sequence (2, 1, 3), so a list in the right
        // order must have been sorted. The type 'X' of the third is neither 'P' nor 'N' and serves
        // to show what the page leaves out.
        exec(QStringLiteral(
            "INSERT INTO CfgGrupoCmdEmpRastr (cdGrupoCmdEmpRastr, cdSeqCmd, cdEmpRastrea, "
            "cdComando, flTpGrupoConfigurado) VALUES (1, 2, 318, 6, 'N'), (1, 1, 211, 5, 'P'), "
            "(1, 3, 17803, 15, 'X'), (2, 1, 17803, 15, 'P')"));
        // Group 1 is linked to both rules of the customer. A write that selected only by customer
        // and group would also hit rule 12, and the tests compare that row for this reason.
        exec(QStringLiteral(
            "INSERT INTO GERRISCOCLIEMPRAST (CDCLI, CDGRUPOCMDEMPRASTR, CDGERRISCOCLI, "
            "FLEXIGEMACROEMBVIAG) VALUES (101, 1, 11, 1), (101, 2, 11, 0), (101, 1, 12, 0)"));
    }

    void cleanup() { desfazAmbiente(); }

    // The lists from the customer's companies and the rule's texts: a stale code shows nowhere
    // and leaves the text at the save; one company may be in both texts; adding keeps the offer
    // and never lists a company twice; an empty list stores an empty text.
    void empresas() {
        // A company of another customer only: not offered, though rule 11's text names it.
        exec(QStringLiteral("INSERT INTO CliEmpRastr (cdCli, cdEmpRastrea) VALUES (102, 999)"));
        auto* w = abre(101, 11);
        QVERIFY(w);
        mostraEmpresas(w);
        auto* disp = filho(w, "sgSrcEmpTecno");
        auto* sat = filho(w, "sgDstEmpTecSat");
        auto* gprs = filho(w, "sgDstEmpTecGPRS");
        // The offer is sorted by name and not by code: 211, 17803, 318. It keeps AUTOTRAC and
        // SASCAR although the rule already accepts them.
        QCOMPARE(nomes(disp), (QStringList{"AUTOTRAC", "JABUR", "SASCAR"}));
        QCOMPARE(nomes(sat), QStringList{"AUTOTRAC"});
        QCOMPARE(nomes(gprs), (QStringList{"AUTOTRAC", "SASCAR"}));

        // AUTOTRAC is already in the satellite list and JABUR is not, so one press covers both
        // cases: the list grows by one name, not by two.
        seleciona(disp, {"JABUR", "AUTOTRAC"});
        clica(w, "btnEnvUmaEmpTecSat");
        QCOMPARE(nomes(sat), (QStringList{"AUTOTRAC", "JABUR"}));
        QCOMPARE(nomes(disp), (QStringList{"AUTOTRAC", "JABUR", "SASCAR"}));
        QVERIFY(w->GetModificado());
        kdv::test::foto(*w, QStringLiteral("contingencia_tecnologias"));
        salva(w);
        const QString textos = QStringLiteral(
            "SELECT dsValidaRastSatelital, dsValidaRastGPRS FROM GerRiscoCli WHERE cdGerRiscoCli "
            "= 11");
        // The text is rebuilt from the list shown, with a bar before, between and after the codes.
        // Thus "|211|999|" becomes "|211|17803|": 211 stays, 17803 is added, and 999 is gone
        // because it had no row in the list. The GPRS text, untouched, comes back as it was.
        QCOMPARE(linhas(textos), (QList<QVariantList>{{"|211|17803|", "|211|318|"}}));
        // Rule 12 must still hold NULL in both columns, which shows that the save of rule 11
        // reached that rule alone.
        QCOMPARE(linhas(QStringLiteral("SELECT dsValidaRastSatelital, dsValidaRastGPRS FROM "
                                       "GerRiscoCli WHERE cdGerRiscoCli = 12")),
                 (QList<QVariantList>{{QVariant(), QVariant()}}));

        clica(w, "btnExcTodasEmpTecGPRS");
        // An emptied list keeps one blank row, so its names are one empty string. An expectation
        // of an empty QStringList would fail here and in the similar checks below.
        QCOMPARE(nomes(gprs), QStringList{""});
        QCOMPARE(nomes(disp), (QStringList{"AUTOTRAC", "JABUR", "SASCAR"}));
        seleciona(sat, {"AUTOTRAC"});
        // The signal is emitted directly in place of a simulated mouse double-click. The row to
        // remove has been selected just before, as it would be after a real one.
        emit sat->cellDoubleClicked(0, 0);
        settle();
        QCOMPARE(nomes(sat), QStringList{"JABUR"});
        salva(w);
        // The emptied GPRS list is stored as an empty text and not as NULL, so after a save "no
        // company" reads differently from a rule whose text was never written.
        QCOMPARE(linhas(textos), (QList<QVariantList>{{"|17803|", ""}}));
    }

    // Every move with the page shown reads the customer's companies again and shows the rule
    // reached: a company linked to the customer meanwhile is offered from the next move on, and
    // in the lists whose text already held its code.
    void empresasAcompanhamOMovimento() {
        auto* w = abre(101, 11);
        QVERIFY(w);
        mostraEmpresas(w);
        auto* disp = filho(w, "sgSrcEmpTecno");
        auto* sat = filho(w, "sgDstEmpTecSat");
        auto* gprs = filho(w, "sgDstEmpTecGPRS");
        // The link is added after the page has been shown, so the lists on screen do not have it
        // yet. Only a fresh reading during a move can bring ANTIGA in.
        exec(QStringLiteral("INSERT INTO CliEmpRastr (cdCli, cdEmpRastrea) VALUES (101, 999)"));
        const QStringList todas{"ANTIGA", "AUTOTRAC", "JABUR", "SASCAR"};
        // Each step gives the button, the rule it reaches and both lists there. On rule 11 ANTIGA
        // appears in the satellite list because its text "|211|999|" was never saved over; the
        // GPRS text "|211|318|" has no 999. The second visit to rule 12 checks that the names of
        // rule 11 are cleared again.
        const struct {
            QPushButton* botao;
            int regra;
            QStringList satelital, gprs;
        } passos[] = {{w->pbProximo, 12, {""}, {""}},
                      {w->pbAnterior, 11, {"ANTIGA", "AUTOTRAC"}, {"AUTOTRAC", "SASCAR"}},
                      {w->pbProximo, 12, {""}, {""}}};
        for (const auto& p : passos) {
            QTest::mouseClick(p.botao, Qt::LeftButton);
            settle();
            // The button's name goes in front of the lists in the failure message, since the same
            // checks run for three moves.
            const QString onde = p.botao->objectName() + QStringLiteral(": ");
            QCOMPARE(w->regraAtual(), p.regra);
            QVERIFY2(nomes(disp) == todas, qPrintable(onde + nomes(disp).join(u'|')));
            QVERIFY2(nomes(sat) == p.satelital, qPrintable(onde + nomes(sat).join(u'|')));
            QVERIFY2(nomes(gprs) == p.gprs, qPrintable(onde + nomes(gprs).join(u'|')));
        }
        confereCaixas();
    }

    // Rules passed with the page on another tab: a save made before the page is shown again
    // stores the texts of the rule saved, not the lists of the rule shown before; the page,
    // shown, lists the companies of the rule the window stopped on, or of the new rule.
    void empresasDepoisDeMoverEmOutraAba() {
        auto* w = abre(101, 11);
        QVERIFY(w);
        mostraEmpresas(w);
        QCOMPARE(nomes(filho(w, "sgDstEmpTecSat")), QStringList{"AUTOTRAC"});
        QCOMPARE(moveEmServicos(w, w->pbProximo), 12);
        // The rule needs a change of its own to be saved. The name is changed through the data set
        // because the company page is hidden and must not be touched before the save.
        w->QueryPri->edit();
        w->QueryPri->fieldByName(QStringLiteral("dsNomeRegra")).setValue(QStringLiteral("BETA 2"));
        salva(w);
        // BETA had NULL in both texts and gets empty ones, the content of its own empty lists. Had
        // the lists of rule 11 still been in use, "|211|" would stand here. ALFA keeps even the
        // stale 999, since it was passed over and not saved.
        QCOMPARE(linhas(QStringLiteral("SELECT dsNomeRegra, dsValidaRastSatelital, "
                                       "dsValidaRastGPRS FROM GerRiscoCli ORDER BY cdGerRiscoCli")),
                 (QList<QVariantList>{{"ALFA", "|211|999|", "|211|318|"}, {"BETA 2", "", ""}}));

        mostraEmpresas(w);
        QCOMPARE(nomes(filho(w, "sgDstEmpTecSat")), QStringList{""});
        // The way back is checked too: from rule 12, with empty lists, to rule 11 while the tab is
        // hidden. The lists must fill again once the page is shown.
        QCOMPARE(moveEmServicos(w, w->pbPrimeiro), 11);
        mostraEmpresas(w);
        QCOMPARE(nomes(filho(w, "sgSrcEmpTecno")), (QStringList{"AUTOTRAC", "JABUR", "SASCAR"}));
        QCOMPARE(nomes(filho(w, "sgDstEmpTecSat")), QStringList{"AUTOTRAC"});
        QCOMPARE(nomes(filho(w, "sgDstEmpTecGPRS")), (QStringList{"AUTOTRAC", "SASCAR"}));

        // A new rule begun on another tab accepts no company yet and offers them all.
        mostraServicos(w);
        // The new rule starts while rule 11, which has companies in both lists, is the current
        // one. Names left over from it would appear in the two lists that must be blank.
        w->pbNovoClick();
        settle();
        mostraEmpresas(w);
        QCOMPARE(nomes(filho(w, "sgSrcEmpTecno")), (QStringList{"AUTOTRAC", "JABUR", "SASCAR"}));
        QCOMPARE(nomes(filho(w, "sgDstEmpTecSat")), QStringList{""});
        QCOMPARE(nomes(filho(w, "sgDstEmpTecGPRS")), QStringList{""});
        confereCaixas();
    }

    // The first rule of an installation (code 1) stores its companies as any other.
    void empresasDaRegraUm() {
        // Rule 11 is renumbered and not copied, so its texts come along. The expected result
        // follows from them: 211 stays, the stale 999 drops out and JABUR adds 17803, giving
        // "|211|17803|".
        exec(QStringLiteral("UPDATE GerRiscoCli SET cdGerRiscoCli = 1 WHERE cdGerRiscoCli = 11"));
        auto* w = abre(101, 1);
        QVERIFY(w);
        mostraEmpresas(w);
        seleciona(filho(w, "sgSrcEmpTecno"), {"JABUR"});
        clica(w, "btnEnvUmaEmpTecSat");
        clica(w, "btnExcTodasEmpTecGPRS");
        salva(w);
        QCOMPARE(linhas(QStringLiteral("SELECT dsValidaRastSatelital, dsValidaRastGPRS FROM "
                                       "GerRiscoCli WHERE cdGerRiscoCli = 1")),
                 (QList<QVariantList>{{"|211|17803|", ""}}));
    }

    // A double-click on the offer adds to both lists while either add button is on, whichever
    // right opens it; with neither right it adds nothing.
    void duploCliquePorDireito_data() {
        QTest::addColumn<QStringList>("semDireitos");
        QTest::addColumn<QStringList>("vinculadas");
        // The row is named after the right that remains, while the column holds the one taken
        // away: without 200004029 the GPRS add button is off and the satellite one still on. The
        // next row is the reverse.
        QTest::newRow("só satelital") << QStringList{"200004029"} << QStringList{"SASCAR"};
        QTest::newRow("só GPRS") << QStringList{"200004028"} << QStringList{"SASCAR"};
        QTest::newRow("nenhum") << QStringList{"200004028", "200004029"}
                                << QStringList{QString()};  // the blank row only
    }
    void duploCliquePorDireito() {
        QFETCH(QStringList, semDireitos);
        QFETCH(QStringList, vinculadas);
        // The rights are removed before the window is opened, so that it is built without them.
        // The list is shared by the whole process and not owned by the window.
        for (const QString& d : semDireitos)
            kdv::ListaDireitosAcesso().removeAll(d);
        // Rule 12 accepts no company in either list, so a name that shows up there can only have
        // come from the double-click.
        auto* w = abre(101, 12);
        QVERIFY(w);
        mostraEmpresas(w);
        QCOMPARE(filho<QPushButton>(w, "btnEnvUmaEmpTecSat")->isEnabled(),
                 !semDireitos.contains(QStringLiteral("200004028")));
        QCOMPARE(filho<QPushButton>(w, "btnEnvUmaEmpTecGPRS")->isEnabled(),
                 !semDireitos.contains(QStringLiteral("200004029")));
        auto* disp = filho(w, "sgSrcEmpTecno");
        seleciona(disp, {"SASCAR"});
        // Row 2, counted from zero below the heading, is SASCAR in the offer AUTOTRAC, JABUR,
        // SASCAR. It matches the row selected on the line before.
        emit disp->cellDoubleClicked(2, 0);
        settle();
        QCOMPARE(nomes(filho(w, "sgDstEmpTecSat")), vinculadas);
        QCOMPARE(nomes(filho(w, "sgDstEmpTecGPRS")), vinculadas);
        QCOMPARE(nomes(disp), (QStringList{"AUTOTRAC", "JABUR", "SASCAR"}));
    }

    // Unticking "Inteligência embarcada" during an edit blanks and closes its combo, and the
    // save stores the box off with no validation type; ticking opens the combo again.
    void inteligenciaEmbarcada() {
        // Both flags are set in the table before the window opens, so the test starts from a rule
        // with the box ticked and a validation type chosen.
        exec(
            QStringLiteral("UPDATE GerRiscoCli SET flExigeVeicPossuiIE = 1, "
                           "flBloqueiaVeicPossuiIE = 1 WHERE cdGerRiscoCli = 11"));
        auto* w = abre(101, 11);
        QVERIFY(w);
        auto* ie = filho<QCheckBox>(w, "ckExigeVeicPossuiIE");
        // The stored value 1 appears at index 2. Index 0 is the blank entry, the one the combo
        // must fall back to when the box is unticked, so index and stored value are not the same
        // number.
        QCOMPARE(w->cmbBloqueiaVeicPossuiIE->currentIndex(), 2);
        // The data set is put in edit mode first, because the box is to be tried as part of an
        // edit that ends in a save.
        w->QueryPri->edit();
        mostraTecnologia(w);
        QVERIFY(ie->isChecked());
        ie->click();
        settle();
        QCOMPARE(w->cmbBloqueiaVeicPossuiIE->currentIndex(), 0);
        QVERIFY(!w->cmbBloqueiaVeicPossuiIE->isEnabled());
        ie->click();
        settle();
        QVERIFY(w->cmbBloqueiaVeicPossuiIE->isEnabled());
        // A third click leaves the box off. After the second it is on again, and the save would
        // not show that the validation type is dropped.
        ie->click();
        settle();
        salva(w);
        // The flag is written as 0, but the validation type as NULL and not as 0: with the combo
        // blank there is no type to store.
        QCOMPARE(linhas(QStringLiteral("SELECT flExigeVeicPossuiIE, flBloqueiaVeicPossuiIE FROM "
                                       "GerRiscoCli WHERE cdGerRiscoCli = 11")),
                 (QList<QVariantList>{{0, QVariant()}}));
    }

    // The page lists the rule's groups and the current group's commands ("P" must, "N" must not,
    // others left out); the navigator reloads them; "Exige embarcado" is written at once and the
    // same group stays current.
    void gruposComando() {
        auto* w = abre(101, 11);
        QVERIFY(w);
        mostraTecnologia(w);
        auto* nome = filho<QLineEdit>(w, "edtDsNomeGrCmdEmpRastr");
        auto* codigo = filho<QLineEdit>(w, "edtCdGrupoCmdEmpRastr");
        auto* exige = filho<QCheckBox>(w, "cbxExigeEmbarcado");
        auto* devem = filho(w, "sgCmdDevemCarregados");
        auto* naoDevem = filho(w, "sgCmdNaoDevemCarregados");
        // The name is stored as 'bloqueio' and shown in capitals. The field is therefore compared
        // in capitals, while the confirmation text in removeVinculo quotes the name as stored.
        QCOMPARE(nome->text(), QStringLiteral("BLOQUEIO"));
        QCOMPARE(codigo->text(), QStringLiteral("1"));
        QVERIFY(exige->isChecked());
        QVERIFY(exige->isEnabled());
        QVERIFY(devem->isEnabled());
        // Of the three commands of group 1 the first goes to the "must" list and the second to the
        // "must not" list. LIGA SIRENE, of type 'X', is in neither.
        QCOMPARE(linhasGrade(devem), (QList<QStringList>{{"1", "BLOQUEIO", "AUTOTRAC"}}));
        QCOMPARE(linhasGrade(naoDevem), (QList<QStringList>{{"2", "DESBLOQUEIO", "SASCAR"}}));
        kdv::test::foto(*w, QStringLiteral("contingencia_grupos_comando"));

        clica(w, "btnProximoGrupo");
        QCOMPARE(nome->text(), QStringLiteral("SIRENE"));
        QVERIFY(!exige->isChecked());
        QCOMPARE(linhasGrade(devem), (QList<QStringList>{{"1", "LIGA SIRENE", "JABUR"}}));
        QCOMPARE(linhasGrade(naoDevem), (QList<QStringList>{{"", "", ""}}));

        // No edit is begun and nothing is saved here: the click alone must change the row. Only
        // the link of rule 11 to group 2 goes from 0 to 1, as the query below shows.
        exige->click();
        settle();
        const QString flags = QStringLiteral(
            "SELECT CDGERRISCOCLI, CDGRUPOCMDEMPRASTR, FLEXIGEMACROEMBVIAG FROM GERRISCOCLIEMPRAST "
            "ORDER BY CDGERRISCOCLI, CDGRUPOCMDEMPRASTR");
        QCOMPARE(linhas(flags), (QList<QVariantList>{{11, 1, 1}, {11, 2, 1}, {12, 1, 0}}));
        // The write is followed by a reload, which could easily return to the first group. Code 2
        // is checked after both clicks so that the operator is not moved to another group by
        // ticking a box.
        QCOMPARE(codigo->text(), QStringLiteral("2"));
        QVERIFY(exige->isChecked());
        QCOMPARE(linhasGrade(devem), (QList<QStringList>{{"1", "LIGA SIRENE", "JABUR"}}));
        exige->click();
        settle();
        QCOMPARE(linhas(flags), (QList<QVariantList>{{11, 1, 1}, {11, 2, 0}, {12, 1, 0}}));
        QCOMPARE(codigo->text(), QStringLiteral("2"));
        confereCaixas();
        // The box writes directly to the link table, so the window must not be left in edit mode,
        // as it would be after a change to a field of the rule.
        QVERIFY(!w->editando());

        clica(w, "btnPrimeiroGrupo");
        QCOMPARE(codigo->text(), QStringLiteral("1"));
        clica(w, "btnUltimoGrupo");
        QCOMPARE(codigo->text(), QStringLiteral("2"));
        clica(w, "btnGrupoAnterior");
        QCOMPARE(codigo->text(), QStringLiteral("1"));
        QCOMPARE(linhasGrade(devem), (QList<QStringList>{{"1", "BLOQUEIO", "AUTOTRAC"}}));
    }

    // "Exige embarcado" is written for the rule shown only: the same group linked to the
    // customer's other rule keeps its flag, ticked or not, whichever way the box is clicked.
    void exigeEmbarcadoSoDaRegra_data() {
        // Both values are needed. With 0 on rule 12, a write that reached both rules would go
        // unnoticed when unticking and show only when ticking; with 1 it is the other way round.
        QTest::addColumn<int>("outra");  // the flag of rule 12's link to the group
        QTest::addColumn<QList<QVariantList>>("desmarcado");
        QTest::newRow("outra regra sem exigir")
            << 0 << QList<QVariantList>{{11, 1, 0}, {11, 2, 0}, {12, 1, 0}};
        QTest::newRow("outra regra exigindo")
            << 1 << QList<QVariantList>{{11, 1, 0}, {11, 2, 0}, {12, 1, 1}};
    }
    void exigeEmbarcadoSoDaRegra() {
        QFETCH(int, outra);
        QFETCH(QList<QVariantList>, desmarcado);
        exec(QStringLiteral("UPDATE GERRISCOCLIEMPRAST SET FLEXIGEMACROEMBVIAG = %1 WHERE "
                            "CDGERRISCOCLI = 12")
                 .arg(outra));
        const QString flags = QStringLiteral(
            "SELECT CDGERRISCOCLI, CDGRUPOCMDEMPRASTR, FLEXIGEMACROEMBVIAG FROM GERRISCOCLIEMPRAST "
            "ORDER BY CDGERRISCOCLI, CDGRUPOCMDEMPRASTR");
        // Taken after the flag of rule 12 has been set, so it holds the state of this data row.
        // Unticking and ticking again must lead back to exactly these rows.
        const QList<QVariantList> antes = linhas(flags);
        auto* w = abre(101, 11);
        QVERIFY(w);
        mostraTecnologia(w);
        QCOMPARE(filho<QLineEdit>(w, "edtCdGrupoCmdEmpRastr")->text(), QStringLiteral("1"));
        auto* exige = filho<QCheckBox>(w, "cbxExigeEmbarcado");
        QVERIFY(exige->isChecked());
        exige->click();
        settle();
        QCOMPARE(linhas(flags), desmarcado);
        exige->click();
        settle();
        QCOMPARE(linhas(flags), antes);
        confereCaixas();
    }

    // The group navigator over three groups (by name): each button to its own group, stopping
    // at either end, with that group's name, flag and commands; each button's hint, and the
    // hint of the button that removes the rule's link to the group.
    void navegadorGrupos() {
        exec(
            QStringLiteral("INSERT INTO GrupoCmdEmpRastr (cdGrupoCmdEmpRastr, "
                           "dsNomeGrCmdEmpRastr) VALUES (3, 'trava')"));
        // The group has a single command, numbered 4 and of type 'N'. The page must show the
        // stored number 4 and not renumber it from 1, and the "must" list must be blank.
        exec(
            QStringLiteral("INSERT INTO CfgGrupoCmdEmpRastr (cdGrupoCmdEmpRastr, cdSeqCmd, "
                           "cdEmpRastrea, cdComando, flTpGrupoConfigurado) VALUES (3, 4, 318, 5, "
                           "'N')"));
        exec(
            QStringLiteral("INSERT INTO GERRISCOCLIEMPRAST (CDCLI, CDGRUPOCMDEMPRASTR, "
                           "CDGERRISCOCLI, FLEXIGEMACROEMBVIAG) VALUES (101, 3, 11, 1)"));
        auto* w = abre(101, 11);
        QVERIFY(w);
        mostraTecnologia(w);
        const struct {
            const char* botao;
            const char* dica;
        } botoes[] = {{"btnPrimeiroGrupo", "Primeiro grupo de comandos"},
                      {"btnGrupoAnterior", "Grupo de comandos anterior"},
                      {"btnProximoGrupo", "Próximo grupo de comandos"},
                      {"btnUltimoGrupo", "Último grupo de comandos"},
                      {"btnExcluiVinculoRegraGrupo",
                       "Remove o vínculo da regra de contingência atual com o grupo selecionado."}};
        for (const auto& b : botoes)
            QCOMPARE(filho<QPushButton>(w, b.botao)->toolTip(), QString::fromUtf8(b.dica));

        const QList<QStringList> vazia{{"", "", ""}};
        // What the page shows for each group, in order of name. Names and codes run in the same
        // order here (bloqueio 1, sirene 2, trava 3), so the group with code n is entry n - 1.
        // Another group would have to keep that match.
        const struct {
            const char* nome;
            bool exige;
            QList<QStringList> devem, naoDevem;
        } grupos[] = {
            {"BLOQUEIO", true, {{"1", "BLOQUEIO", "AUTOTRAC"}}, {{"2", "DESBLOQUEIO", "SASCAR"}}},
            {"SIRENE", false, {{"1", "LIGA SIRENE", "JABUR"}}, vazia},
            {"TRAVA", true, vazia, {{"4", "BLOQUEIO", "SASCAR"}}}};
        // The first step presses nothing and checks the group shown on opening. "Next" is pressed
        // once more at group 3 and "previous" once more at group 1, to show that the ends hold and
        // do not wrap round. "Last" is tried from group 1 and from group 2.
        const struct {
            const char* botao;
            int grupo;
        } passos[] = {{nullptr, 1},
                      {"btnProximoGrupo", 2},
                      {"btnProximoGrupo", 3},
                      {"btnProximoGrupo", 3},
                      {"btnGrupoAnterior", 2},
                      {"btnPrimeiroGrupo", 1},
                      {"btnGrupoAnterior", 1},
                      {"btnUltimoGrupo", 3},
                      {"btnGrupoAnterior", 2},
                      {"btnUltimoGrupo", 3},
                      {"btnPrimeiroGrupo", 1}};
        int n = 0;
        for (const auto& p : passos) {
            if (p.botao)
                clica(w, p.botao);
            // The step number tells apart steps that press the same button and expect the same
            // group.
            const QString onde = QStringLiteral("passo %1").arg(n++);
            const auto& g = grupos[p.grupo - 1];
            QVERIFY2(
                filho<QLineEdit>(w, "edtCdGrupoCmdEmpRastr")->text() == QString::number(p.grupo),
                qPrintable(onde));
            QCOMPARE(filho<QLineEdit>(w, "edtDsNomeGrCmdEmpRastr")->text(),
                     QString::fromUtf8(g.nome));
            QCOMPARE(filho<QCheckBox>(w, "cbxExigeEmbarcado")->isChecked(), g.exige);
            QCOMPARE(linhasGrade(filho(w, "sgCmdDevemCarregados")), g.devem);
            QCOMPARE(linhasGrade(filho(w, "sgCmdNaoDevemCarregados")), g.naoDevem);
        }
        // Moving writes nothing.
        QCOMPARE(linhas(QStringLiteral("SELECT CDGERRISCOCLI, CDGRUPOCMDEMPRASTR, "
                                       "FLEXIGEMACROEMBVIAG FROM GERRISCOCLIEMPRAST WHERE "
                                       "CDGERRISCOCLI = 11 ORDER BY CDGRUPOCMDEMPRASTR")),
                 (QList<QVariantList>{{11, 1, 1}, {11, 2, 0}, {11, 3, 1}}));
        QVERIFY(!w->editando());
        confereCaixas();
    }

    // Removing the link asks first: No keeps it; Yes removes only this rule's link and reloads;
    // a failing removal shows its error and reloads all the same; with no group left the button
    // and the command lists go off.
    void removeVinculo() {
        auto* w = abre(101, 11);
        QVERIFY(w);
        mostraTecnologia(w);
        auto* botao = filho<QPushButton>(w, "btnExcluiVinculoRegraGrupo");
        QVERIFY(botao->isVisible());
        QVERIFY(botao->isEnabled());
        // Flags are left out of this query: only the presence of a link matters, and the row of
        // rule 12 must survive all the removals below.
        const QString vinculos = QStringLiteral(
            "SELECT CDGERRISCOCLI, CDGRUPOCMDEMPRASTR FROM GERRISCOCLIEMPRAST ORDER BY "
            "CDGERRISCOCLI, CDGRUPOCMDEMPRASTR");
        // Besides the text, the default button is fixed: it is No, so a careless Enter keeps the
        // link.
        caixas_->answer(MsgButton::No,
                        {.text = QStringLiteral("Confirma a exclusão do vínculo da regra "
                                                "\"ALFA\" com o grupo de macros \"bloqueio\"?"),
                         .icon = {},
                         .caption = QStringLiteral("Confirmação"),
                         .buttons = MsgButton::Yes | MsgButton::No,
                         .defaultButton = MsgButton::No});
        botao->click();
        settle();
        confereCaixas();
        QCOMPARE(caixas_->shown().last().caption, QStringLiteral("Confirmação"));
        QCOMPARE(linhas(vinculos), (QList<QVariantList>{{11, 1}, {11, 2}, {12, 1}}));

        caixas_->answer(MsgButton::Yes);
        botao->click();
        settle();
        confereCaixas();
        // Group 2 takes the place of the removed one on the page, and the same group's link to
        // rule 12 is still there.
        QCOMPARE(linhas(vinculos), (QList<QVariantList>{{11, 2}, {12, 1}}));
        QCOMPARE(filho<QLineEdit>(w, "edtDsNomeGrCmdEmpRastr")->text(), QStringLiteral("SIRENE"));
        QVERIFY(botao->isEnabled());

        {
            // Removal goes through the same procedure as insertion and change, so this is the one
            // to make fail. The replacement lives only in this block; the removals after it need
            // the real procedure again.
            kdv::test::ScriptedProcedure falha(
                QStringLiteral("TabSPGerRiscoGrupoCMDInsereAltera"),
                kdv::db::ProcedureRegistry::instance().parameters(
                    QStringLiteral("TabSPGerRiscoGrupoCMDInsereAltera")),
                [](kdv::db::ProcedureContext&, QList<kdv::db::ProcParam>&) -> kdv::db::ProcResult {
                    throw kdv::db::EngineError(QStringLiteral("vínculo travado"), 50000);
                });
            // The link to group 1, removed above, is put back behind the window's back. The
            // failing removal concerns group 2, which is on screen; if BLOQUEIO is shown
            // afterwards, the page must have been reloaded despite the error.
            exec(
                QStringLiteral("INSERT INTO GERRISCOCLIEMPRAST (CDCLI, CDGRUPOCMDEMPRASTR, "
                               "CDGERRISCOCLI) VALUES (101, 1, 11)"));
            // Two answers in the order the boxes appear: Yes to the question, then Ok to the
            // error.
            caixas_->answer(MsgButton::Yes);
            caixas_->answer(MsgButton::Ok);
            botao->click();
            settle();
            confereCaixas();
            QVERIFY2(caixas_->shown().last().text.contains(QStringLiteral("vínculo travado")),
                     qPrintable(caixas_->shown().last().text));
            QCOMPARE(filho<QLineEdit>(w, "edtDsNomeGrCmdEmpRastr")->text(),
                     QStringLiteral("BLOQUEIO"));
        }

        // Two links of rule 11 remain, that to group 1 put back above and that to group 2 whose
        // removal failed. Two rounds therefore bring the page to the state with no group.
        for (int i = 0; i < 2; ++i) {
            caixas_->answer(MsgButton::Yes);
            botao->click();
            settle();
        }
        confereCaixas();
        QCOMPARE(linhas(vinculos), (QList<QVariantList>{{12, 1}}));
        QVERIFY(!botao->isEnabled());
        QVERIFY(!filho(w, "sgCmdDevemCarregados")->isEnabled());
        QVERIFY(!filho<QCheckBox>(w, "cbxExigeEmbarcado")->isEnabled());
    }

    // Every right of a list, a page or a button taken away alone: the controls it governs are
    // disabled (or hidden) and every other right-driven control keeps its state. The rule has
    // a shipper linked and one on offer, so that their buttons depend on the right only.
    void direitosUmAUm_data() {
        QTest::addColumn<QString>("semDireito");
        QTest::newRow("todos") << QString();
        // The numbers are padded to three digits: 6 becomes "006" and the right "200004006". A
        // right listed here needs an entry in one of the checks below, or its row would only prove
        // that nothing else changed.
        for (int i : {6, 9, 18, 19, 20, 22, 23, 24, 27, 28, 29, 30, 31, 32})
            QTest::newRow(
                qPrintable(QStringLiteral("sem 200004%1").arg(i, 3, 10, QLatin1Char('0'))))
                << QStringLiteral("200004%1").arg(i, 3, 10, QLatin1Char('0'));
    }
    void direitosUmAUm() {
        QFETCH(QString, semDireito);
        // Of the two shippers, 401 is linked to the rule and 402 only to the customer. Both lists
        // then have a row, and adding and removing are possible as far as the data goes.
        exec(QStringLiteral(
            "INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, nrCGCCPF, dsNome) VALUES (401, 'J', "
            "'5', 'EMBARCA UM'), (402, 'J', '6', 'EMBARCA DOIS')"));
        exec(QStringLiteral("INSERT INTO EMBARCADOR (cdEmbarcador) VALUES (401), (402)"));
        exec(QStringLiteral(
            "INSERT INTO EmbarcaCli (cdCli, cdEmbarcador) VALUES (101, 401), (101, 402)"));
        exec(QStringLiteral(
            "INSERT INTO GerRiscoCliEmb (cdGerRiscoCli, cdEmbarcador) VALUES (11, 401)"));
        kdv::ListaDireitosAcesso().removeAll(semDireito);
        auto* w = abre(101, 11);
        QVERIFY(w);
        // Each right with the buttons it governs. The whole table is gone through for each data
        // row, so a button that reacts to a foreign right fails in that right's row.
        const struct {
            const char* direito;
            QStringList botoes;
        } habilitados[] = {
            {"200004006",
             {"pbODUmProd", "pbODTudoProd", "pbDOUmProd", "pbDOTudoProd", "pbProdutos"}},
            {"200004018", {"pbODUmTransp", "pbODTudoTransp", "pbDOUmTransp", "pbDOTudoTransp"}},
            {"200004031",
             {"actEmbVinculaUm", "actEmbVinculaTodos", "actEmbRemoveUm", "actEmbRemoveTodos"}},
            {"200004022",
             {"pbODUmDentroAR", "pbODTudoDentroAR", "pbDOUmDentroAR", "pbDOTudoDentroAR"}},
            {"200004023", {"pbODUmForaAR", "pbODTudForaAR", "pbDOUmForaAR", "pbDOTudoForaAR"}},
            {"200004032",
             {"btnADDAeIni", "btnADDAeIniTodos", "btnRemoveAeIni", "btnRemoveAeIniTodos",
              "btnADDAeNaoIni", "btnADDAeNaoIniTodos", "btnRemoveAeNaoIni",
              "btnRemoveAeNaoIniTodos"}},
            {"200004028",
             {"btnEnvUmaEmpTecSat", "btnEnvTodasEmpTecSat", "btnExcUmaEmpTecSat",
              "btnExcTodasEmpTecSat"}},
            {"200004029",
             {"btnEnvUmaEmpTecGPRS", "btnEnvTodasEmpTecGPRS", "btnExcUmaEmpTecGPRS",
              "btnExcTodasEmpTecGPRS"}},
            {"200004027", {"btnSalvarExcessoVeloc"}},
        };
        for (const auto& h : habilitados)
            for (const QString& nome : h.botoes) {
                // Checked for null before use, so that a renamed button fails with its name and
                // does not crash the test.
                auto* b = w->findChild<QPushButton*>(nome);
                QVERIFY2(b, qPrintable(nome));
                // isEnabledTo the parent looks at the button's own state and ignores disabled
                // pages further up. With isEnabled, taking away the right of a page would seem to
                // switch off its buttons as well. The comparison demands that the button be off
                // exactly when its own right is the one missing.
                QVERIFY2(
                    b->isEnabledTo(b->parentWidget()) != (semDireito == QLatin1String(h.direito)),
                    qPrintable(nome));
            }
        // Pages and groups.
        QWidget* ppa = w->controle(QStringLiteral("flVelocidade"))->parentWidget();
        const struct {
            const char* direito;
            QWidget* controle;
            const char* nome;
        } paginas[] = {
            {"200004009", w->conteudoAba(QStringLiteral("tsServicos")), "Serviços"},
            {"200004020", w->conteudoAba(QStringLiteral("tsParametros")), "Parâmetros Adicionais"},
            {"200004019", ppa, "PPA"},
        };
        for (const auto& p : paginas)
            QVERIFY2(p.controle->isEnabledTo(p.controle->parentWidget()) !=
                         (semDireito == QLatin1String(p.direito)),
                     p.nome);
        // Buttons shown by their right.
        QCOMPARE(w->pbDuplicarRegras->isHidden(), semDireito == QLatin1String("200004024"));
        QCOMPARE(filho<QPushButton>(w, "btnExcluiVinculoRegraGrupo")->isHidden(),
                 semDireito == QLatin1String("200004030"));
        confereCaixas();
    }

    // Without the right the removal button is not shown; a rule with no code yet runs no group
    // procedure.
    void gruposSemDireitoESemRegra() {
        QStringList direitos = kdv::ListaDireitosAcesso();
        direitos.removeAll(QStringLiteral("200004030"));
        kdv::ListaDireitosAcesso() = direitos;
        auto* w = abre(101, 11);
        QVERIFY(w);
        mostraTecnologia(w);
        QVERIFY(!filho<QPushButton>(w, "btnExcluiVinculoRegraGrupo")->isVisible());
        exec(
            QStringLiteral("INSERT INTO Contador (nmCampo, vlContador) VALUES "
                           "('CDGERRISCOCLI', 500)"));
        w->pbNovoClick();
        settle();
        // The recorder starts after the new rule has been begun, because the calls made for rule
        // 11 are of no interest. Going to another tab and back then makes the page be shown again,
        // the moment at which a call could happen.
        Gravador grupos(QStringLiteral("TabSPGrupoCMDGRVinculados"));
        w->pg->setCurrentWidget(filho<QWidget>(w, "tsServicos"));
        settle();
        mostraTecnologia(w);
        // This confirms the premise of the next check: the rule has no code yet at this point,
        // even after the page has been shown again.
        QVERIFY(w->edtCdGerRiscoCli->text().isEmpty());
        QCOMPARE(grupos.chamadas.size(), 0);
    }

    // The three lists from their procedures with their counters; two selected types linked in
    // one call; "all" on an empty list calls with an empty list; a double-click unlinks.
    void alertasTecnologia() {
        // The second link has no rule. DESVIO must still be offered to rule 11, since only links
        // to that very rule take a type off the available list.
        exec(
            QStringLiteral("INSERT INTO AlertaViolacaoCli (cdCli, cdGerRiscoCli, cdTpNConf, "
                           "flViagIniciada) VALUES (101, 11, 1, 1), (101, NULL, 2, 1)"));
        auto* w = abre(101, 11);
        QVERIFY(w);
        mostraAlertas(w);
        auto* disp = filho(w, "grdAlertasDisp");
        auto* iniciada = filho(w, "grdAlertasAEIni");
        auto* naoIniciada = filho(w, "grdAlertasAENaoIni");
        QCOMPARE(nomes(disp), (QStringList{"DESVIO", "PARADA"}));
        QCOMPARE(nomes(iniciada), QStringList{"ATRASO"});
        QCOMPARE(nomes(naoIniciada), QStringList{""});
        QCOMPARE(contadores(w),
                 (QStringList{"Alertas dispon?veis: 2", "Alertas selecionados AE iniciada: 1",
                              "Alertas selecionados AE n?o iniciada: 0"}));

        Gravador insere(QStringLiteral("TabSPAlertaViolacaoCliInsere"));
        Gravador exclui(QStringLiteral("TabSPAlertaViolacaoCliExclui"));
        seleciona(disp, {"DESVIO", "PARADA"});
        clica(w, "btnADDAeIni");
        // Two types but one call: the codes travel together as a comma-separated text, "2,3", in
        // the order of the list, along with state, rule, customer and operator.
        QCOMPARE(insere.chamadas.size(), 1);
        QCOMPARE(insere.chamadas[0].value(QStringLiteral("dstpnconf")).toString(),
                 QStringLiteral("2,3"));
        QCOMPARE(insere.chamadas[0].value(QStringLiteral("flviaginiciada")).toInt(), 1);
        QCOMPARE(insere.chamadas[0].value(QStringLiteral("cdgerriscocli")).toInt(), 11);
        QCOMPARE(insere.chamadas[0].value(QStringLiteral("cdcli")).toInt(), 101);
        QCOMPARE(insere.chamadas[0].value(QStringLiteral("cdop")).toInt(), 7);
        QCOMPARE(nomes(disp), QStringList{""});
        QCOMPARE(nomes(iniciada), (QStringList{"ATRASO", "DESVIO", "PARADA"}));
        mostraAlertas(w);
        kdv::test::foto(*w, QStringLiteral("contingencia_alertas_tecnologia"));
        QCOMPARE(contadores(w),
                 (QStringList{"Alertas dispon?veis: 0", "Alertas selecionados AE iniciada: 3",
                              "Alertas selecionados AE n?o iniciada: 0"}));

        // Nothing is available any more, yet the button still calls the procedure. What counts is
        // that the call carries an empty list and state 0, and that it links nothing, as the table
        // shows further down.
        clica(w, "btnADDAeNaoIniTodos");
        QCOMPARE(insere.chamadas.size(), 2);
        QCOMPARE(insere.chamadas[1].value(QStringLiteral("dstpnconf")).toString(), QString());
        QCOMPARE(insere.chamadas[1].value(QStringLiteral("flviaginiciada")).toInt(), 0);

        seleciona(iniciada, {"DESVIO"});
        emit iniciada->cellDoubleClicked(1, 0);
        settle();
        QCOMPARE(exclui.chamadas.size(), 1);
        QCOMPARE(exclui.chamadas[0].value(QStringLiteral("dstpnconf")).toString(),
                 QStringLiteral("2"));
        QCOMPARE(nomes(disp), QStringList{"DESVIO"});
        QCOMPARE(nomes(iniciada), (QStringList{"ATRASO", "PARADA"}));
        confereCaixas();
        // Type 2 is gone from rule 11 but its link without a rule remains, so the removal was
        // limited to the rule shown.
        QCOMPARE(linhas(QStringLiteral("SELECT cdGerRiscoCli, cdTpNConf, flViagIniciada FROM "
                                       "AlertaViolacaoCli ORDER BY cdTpNConf, cdGerRiscoCli")),
                 (QList<QVariantList>{{11, 1, 1}, {QVariant(), 2, 1}, {11, 3, 1}}));

        // "all" takes every row, whatever was selected.
        iniciada->unselectAllRows();
        clica(w, "btnRemoveAeIniTodos");
        QCOMPARE(exclui.chamadas.size(), 2);
        QCOMPARE(exclui.chamadas[1].value(QStringLiteral("dstpnconf")).toString(),
                 QStringLiteral("1,3"));
        QCOMPARE(nomes(iniciada), QStringList{""});
        QCOMPARE(nomes(disp), (QStringList{"ATRASO", "DESVIO", "PARADA"}));
    }

    // Rules passed with the tab on another page: the tab, shown, lists the alert types of the
    // rule the window stopped on, with its counters; an "all" button pressed before the tab is
    // shown again links that rule's available types.
    void alertasDepoisDeMoverEmOutraAba() {
        // The links differ in type and in state: rule 11 has ATRASO as started, rule 12 has DESVIO
        // as not started. Each rule therefore offers different types, 2 and 3 for the first, 1 and
        // 3 for the second.
        exec(
            QStringLiteral("INSERT INTO AlertaViolacaoCli (cdCli, cdGerRiscoCli, cdTpNConf, "
                           "flViagIniciada) VALUES (101, 11, 1, 1), (101, 12, 2, 0)"));
        auto* w = abre(101, 11);
        QVERIFY(w);
        mostraAlertas(w);
        QCOMPARE(moveEmServicos(w, w->pbProximo), 12);
        mostraAlertas(w);
        QCOMPARE(nomes(filho(w, "grdAlertasDisp")), (QStringList{"ATRASO", "PARADA"}));
        QCOMPARE(nomes(filho(w, "grdAlertasAEIni")), QStringList{""});
        QCOMPARE(nomes(filho(w, "grdAlertasAENaoIni")), QStringList{"DESVIO"});
        QCOMPARE(contadores(w),
                 (QStringList{"Alertas dispon?veis: 2", "Alertas selecionados AE iniciada: 0",
                              "Alertas selecionados AE n?o iniciada: 1"}));

        QCOMPARE(moveEmServicos(w, w->pbPrimeiro), 11);
        Gravador insere(QStringLiteral("TabSPAlertaViolacaoCliInsere"));
        // Pressed while the tab "Serviços" is still in front. The lists last drawn belong to rule
        // 12 and would send "1,3"; the expected "2,3" can only come from the types available to
        // rule 11.
        clica(w, "btnADDAeIniTodos");
        QCOMPARE(insere.chamadas.size(), 1);
        QCOMPARE(insere.chamadas[0].value(QStringLiteral("dstpnconf")).toString(),
                 QStringLiteral("2,3"));
        QCOMPARE(insere.chamadas[0].value(QStringLiteral("cdgerriscocli")).toInt(), 11);
        mostraAlertas(w);
        QCOMPARE(nomes(filho(w, "grdAlertasAEIni")), (QStringList{"ATRASO", "DESVIO", "PARADA"}));
        confereCaixas();
    }

    // The first rule and the first customer of an installation (code 1) show their alert types
    // by trip-authorization state and link new ones, as any other.
    void alertasDoCodigoUm_data() {
        // One row puts the code 1 on the rule, the other on the customer, so a failure tells which
        // of the two codes is mistaken for "none".
        QTest::addColumn<int>("cliente");
        QTest::addColumn<int>("regra");
        QTest::newRow("regra 1") << 101 << 1;
        QTest::newRow("cliente 1") << 1 << 11;
    }
    void alertasDoCodigoUm() {
        QFETCH(int, cliente);
        QFETCH(int, regra);
        exec(QStringLiteral("UPDATE GerRiscoCli SET cdGerRiscoCli = %1, CdCli = %2 WHERE "
                            "cdGerRiscoCli = 11")
                 .arg(regra)
                 .arg(cliente));
        // The customer's code is changed in each table that the window needs for it. In the row
        // "regra 1" these two updates leave the code at 101.
        exec(QStringLiteral("UPDATE CADASTROPFJ SET CdPFJ = %1 WHERE CdPFJ = 101").arg(cliente));
        exec(QStringLiteral("UPDATE CLIENTE SET cdCli = %1 WHERE cdCli = 101").arg(cliente));
        // A place marker used twice is replaced at both places by a single arg, so customer and
        // rule are each given once for the two rows.
        exec(QStringLiteral("INSERT INTO AlertaViolacaoCli (cdCli, cdGerRiscoCli, cdTpNConf, "
                            "flViagIniciada) VALUES (%1, %2, 1, 1), (%1, %2, 2, 0)")
                 .arg(cliente)
                 .arg(regra));
        auto* w = abre(cliente, regra);
        QVERIFY(w);
        mostraAlertas(w);
        QCOMPARE(nomes(filho(w, "grdAlertasDisp")), QStringList{"PARADA"});
        QCOMPARE(nomes(filho(w, "grdAlertasAEIni")), QStringList{"ATRASO"});
        QCOMPARE(nomes(filho(w, "grdAlertasAENaoIni")), QStringList{"DESVIO"});
        Gravador insere(QStringLiteral("TabSPAlertaViolacaoCliInsere"));
        seleciona(filho(w, "grdAlertasDisp"), {"PARADA"});
        clica(w, "btnADDAeIni");
        QCOMPARE(insere.chamadas.size(), 1);
        QCOMPARE(insere.chamadas[0].value(QStringLiteral("cdgerriscocli")).toInt(), regra);
        QCOMPARE(insere.chamadas[0].value(QStringLiteral("cdcli")).toInt(), cliente);
        QCOMPARE(linhas(QStringLiteral("SELECT cdCli, cdGerRiscoCli, cdTpNConf, flViagIniciada "
                                       "FROM AlertaViolacaoCli ORDER BY cdTpNConf")),
                 (QList<QVariantList>{
                     {cliente, regra, 1, 1}, {cliente, regra, 2, 0}, {cliente, regra, 3, 1}}));
        confereCaixas();
    }

    // A failing call shows "Erro: " and the error under "ERRO" and reloads the lists.
    void alertasErro() {
        auto* w = abre(101, 11);
        QVERIFY(w);
        mostraAlertas(w);
        auto* disp = filho(w, "grdAlertasDisp");
        // The type disappears from the table after the page has listed it. The grid still offers
        // DESVIO, and linking its code 2 makes the real procedure fail without any replacement.
        exec(QStringLiteral("DELETE FROM TipoNConf WHERE cdTpNConf = 2"));
        seleciona(disp, {"DESVIO"});
        caixas_->answer(MsgButton::Ok);
        clica(w, "btnADDAeIni");
        confereCaixas();
        const kdv::test::ShownBox& caixa = caixas_->shown().last();
        QCOMPARE(caixa.caption, QStringLiteral("ERRO"));
        QVERIFY2(caixa.text.startsWith(QStringLiteral("Erro: ")) &&
                     caixa.text.contains(QStringLiteral("2")),
                 qPrintable(caixa.text));
        // The row that caused the error is gone and the counter has dropped to 2, which only a
        // reload after the failure can bring about.
        QCOMPARE(nomes(disp), (QStringList{"ATRASO", "PARADA"}));
        QCOMPARE(contadores(w).first(), QStringLiteral("Alertas dispon?veis: 2"));
    }

    // A window with no customer reads none of the lists.
    void alertasSemCliente() {
        // Created before the window, so that a call made while it opens is counted too.
        Gravador disponiveis(QStringLiteral("TabSPAlertaViolacaoCliDisponiveis"));
        auto* w = abre(0, 0);
        QVERIFY(w);
        mostraAlertas(w);
        QCOMPARE(disponiveis.chamadas.size(), 0);
        QCOMPARE(nomes(filho(w, "grdAlertasDisp")), QStringList{""});
    }

    // A double-click on either linked list unlinks only with the trip-authorization alert
    // right; the shipper right, taken away, changes nothing.
    void alertasDuploCliquePorDireito_data() {
        QTest::addColumn<QString>("semDireito");
        QTest::addColumn<bool>("desvincula");
        // The last column says whether the double-click removes the link. 200004031 is the shipper
        // right and is tested to show that only 200004032 matters here.
        QTest::newRow("todos") << QString() << true;
        QTest::newRow("sem 200004032") << QStringLiteral("200004032") << false;
        QTest::newRow("sem 200004031") << QStringLiteral("200004031") << true;
    }
    void alertasDuploCliquePorDireito() {
        QFETCH(QString, semDireito);
        QFETCH(bool, desvincula);
        kdv::ListaDireitosAcesso().removeAll(semDireito);
        // One link in each state, so that both lists have a row to double-click.
        exec(
            QStringLiteral("INSERT INTO AlertaViolacaoCli (cdCli, cdGerRiscoCli, cdTpNConf, "
                           "flViagIniciada) VALUES (101, 11, 1, 1), (101, 11, 2, 0)"));
        auto* w = abre(101, 11);
        QVERIFY(w);
        mostraAlertas(w);
        Gravador exclui(QStringLiteral("TabSPAlertaViolacaoCliExclui"));
        for (const char* nome : {"grdAlertasAEIni", "grdAlertasAENaoIni"}) {
            auto* grade = filho(w, nome);
            grade->selectAllRows();
            // Each list holds a single row, yet the signal names row 1. The removal goes by the
            // selected rows and not by the row in the signal, which is why the row is selected
            // first.
            emit grade->cellDoubleClicked(1, 0);
            settle();
        }
        QCOMPARE(exclui.chamadas.size(), desvincula ? 2 : 0);
        QCOMPARE(nomes(filho(w, "grdAlertasAEIni")),
                 desvincula ? QStringList{""} : QStringList{"ATRASO"});
        QCOMPARE(nomes(filho(w, "grdAlertasAENaoIni")),
                 desvincula ? QStringList{""} : QStringList{"DESVIO"});
        QCOMPARE(nomes(filho(w, "grdAlertasDisp")),
                 desvincula ? QStringList({"ATRASO", "DESVIO", "PARADA"}) : QStringList{"PARADA"});
        confereCaixas();
    }

    // With the right, the eight buttons stay off until a validity date is chosen, and come on
    // with it.
    void alertasBotoesAteEscolherData() {
        // Rules 11 and 12 share their date, so this third rule with a date of its own makes two
        // entries in the combo, and the window opened without a rule is left with a choice to
        // make.
        exec(QStringLiteral(
            "INSERT INTO GerRiscoCli (cdGerRiscoCli, CdCli, dtVigencia, dsNomeRegra, flSituacao, "
            "vlIni, vlFim, CdOp) VALUES (13, 101, '2026-04-01 00:00:00.000', 'GAMA', 1, 0, 1000, "
            "3)"));
        auto* w = abre(101, 0);
        QVERIFY(w);
        QCOMPARE(w->cmbData->count(), 2);
        const QStringList botoes{
            "btnADDAeIni",    "btnADDAeIniTodos",    "btnRemoveAeIni",    "btnRemoveAeIniTodos",
            "btnADDAeNaoIni", "btnADDAeNaoIniTodos", "btnRemoveAeNaoIni", "btnRemoveAeNaoIniTodos"};
        // The button's own state is asked for, without its ancestors, because the alert page is
        // not the one in front in this test.
        const auto ligado = [w](const QString& nome) {
            auto* b = filho<QPushButton>(w, qPrintable(nome));
            return b->isEnabledTo(b->parentWidget());
        };
        for (const QString& nome : botoes)
            QVERIFY2(!ligado(nome), qPrintable(nome));
        w->cmbData->setCurrentIndex(0);
        // Qt emits activated only when the user chooses an entry; setCurrentIndex alone does not.
        // Without this line the window would not learn of the choice.
        emit w->cmbData->activated(0);
        settle();
        QCOMPARE(w->regraAtual(), 11);
        for (const QString& nome : botoes)
            QVERIFY2(ligado(nome), qPrintable(nome));
        confereCaixas();
    }

    // The procedures: each call against the rows it leaves or answers.
    void procedimentos_data() {
        // The calls are run in order, then the query is compared with the expected rows. Where a
        // failure is expected the rows column is not read, so those data rows leave it empty.
        QTest::addColumn<QStringList>("chamadas");
        QTest::addColumn<QString>("consulta");
        QTest::addColumn<QList<QVariantList>>("esperado");
        QTest::addColumn<bool>("falha");
        const QString vinculos = QStringLiteral(
            "SELECT CDGERRISCOCLI, CDGRUPOCMDEMPRASTR, FLEXIGEMACROEMBVIAG, CDOP FROM "
            "GERRISCOCLIEMPRAST ORDER BY CDGERRISCOCLI, CDGRUPOCMDEMPRASTR");
        const QString alertas = QStringLiteral(
            "SELECT cdGerRiscoCli, cdTpNConf, flViagIniciada, cdOp FROM AlertaViolacaoCli ORDER "
            "BY cdGerRiscoCli, cdTpNConf, flViagIniciada");
        // A null value, for columns that must hold NULL: an operator not recorded or a link
        // without a rule.
        const QVariant n;
        // The four answers after the name follow the rule's flags for tracking, logistics, escort
        // and phone monitoring: ALFA has 1, 0, 1, 0 and BETA 0, 1, 0, 1. The last column is the
        // flag of the link itself.
        QTest::newRow("grupos da regra")
            << QStringList{} << QStringLiteral("EXEC TabSPGrupoCMDGRVinculados 101, NULL, 11")
            << QList<QVariantList>{{11, "ALFA", "Sim", "N?o", "Sim", "N?o", 1, "bloqueio", "Sim"},
                                   {11, "ALFA", "Sim", "N?o", "Sim", "N?o", 2, "sirene", "N?o"}}
            << false;
        QTest::newRow("um grupo de todas as regras")
            << QStringList{} << QStringLiteral("EXEC TabSPGrupoCMDGRVinculados 101, 1, NULL")
            << QList<QVariantList>{{11, "ALFA", "Sim", "N?o", "Sim", "N?o", 1, "bloqueio", "Sim"},
                                   {12, "BETA", "N?o", "Sim", "N?o", "Sim", 1, "bloqueio", "N?o"}}
            << false;
        // The procedure also returns the command of type 'X'. Leaving it out is therefore done by
        // the window and not by the query.
        QTest::newRow("comandos do grupo")
            << QStringList{} << QStringLiteral("EXEC TabSPListaEmpRastrCfgGrupoCMD 1")
            << QList<QVariantList>{{"P", 1, "BLOQUEIO", "AUTOTRAC"},
                                   {"N", 2, "DESBLOQUEIO", "SASCAR"},
                                   {"X", 3, "LIGA SIRENE", "JABUR"}}
            << false;
        // The flag is a text here, and the word 'NULL' in quotes is the request to delete. Rule 12
        // keeps its link to the same group.
        QTest::newRow("NULL remove só o vínculo da regra")
            << QStringList{"EXEC TabSPGerRiscoGrupoCMDInsereAltera 1, 101, 'NULL', 7, 11"}
            << vinculos << QList<QVariantList>{{11, 2, 0, n}, {12, 1, 0, n}} << false;
        // Only the new row has operator 7. The rows from init have none and must stay that way, so
        // the call wrote nothing but its own link.
        QTest::newRow("1 cria o vínculo")
            << QStringList{"EXEC TabSPGerRiscoGrupoCMDInsereAltera 2, 101, '1', 7, 12"} << vinculos
            << QList<QVariantList>{{11, 1, 1, n}, {11, 2, 0, n}, {12, 1, 0, n}, {12, 2, 1, 7}}
            << false;
        QTest::newRow("0 muda o vínculo")
            << QStringList{"EXEC TabSPGerRiscoGrupoCMDInsereAltera 1, 101, 0, 7, 11"} << vinculos
            << QList<QVariantList>{{11, 1, 0, 7}, {11, 2, 0, n}, {12, 1, 0, n}} << false;
        QTest::newRow("outro valor recusado")
            << QStringList{"EXEC TabSPGerRiscoGrupoCMDInsereAltera 1, 101, '2', 7, 11"} << vinculos
            << QList<QVariantList>{} << true;
        QTest::newRow("grupo inexistente recusado")
            << QStringList{"EXEC TabSPGerRiscoGrupoCMDInsereAltera 9, 101, '1', 7, 11"} << vinculos
            << QList<QVariantList>{} << true;
        // The second list has a space, an empty item and a repeated code. Spaces and gaps are
        // tolerated, and type 2, already linked, keeps operator 7; only type 3 is new and gets
        // operator 8.
        QTest::newRow("vínculo já existente fica")
            << QStringList{"EXEC TabSPAlertaViolacaoCliInsere 101, 11, '1,2', 7, 1",
                           "EXEC TabSPAlertaViolacaoCliInsere 101, 11, '2, 3,,2', 8, 1"}
            << alertas << QList<QVariantList>{{11, 1, 1, 7}, {11, 2, 1, 7}, {11, 3, 1, 8}} << false;
        // Type 1 is linked to rule 11 in both states and one call removes both. The link without a
        // rule survives, and so does type 2, which was not in the list.
        QTest::newRow("exclusão nos dois estados, só na regra")
            << QStringList{"EXEC TabSPAlertaViolacaoCliInsere 101, 11, '1,2', 7, 1",
                           "EXEC TabSPAlertaViolacaoCliInsere 101, 11, '1', 7, 0",
                           "EXEC TabSPAlertaViolacaoCliInsere 101, NULL, '1', 7, 0",
                           "EXEC TabSPAlertaViolacaoCliExclui 101, 11, '1', 7"}
            << alertas << QList<QVariantList>{{n, 1, 0, 7}, {11, 2, 1, 7}} << false;
        // Type 1 exists and 99 does not. The call must fail without leaving type 1 linked, so the
        // table has to look as it did before.
        QTest::newRow("tudo ou nada")
            << QStringList{"EXEC TabSPAlertaViolacaoCliInsere 101, 11, '1,99', 7, 1"} << alertas
            << QList<QVariantList>{} << true;
        QTest::newRow("código não numérico")
            << QStringList{"EXEC TabSPAlertaViolacaoCliExclui 101, 11, '1;DELETE', 7"} << alertas
            << QList<QVariantList>{} << true;
        // Type 1, linked to rule 11 as not started, is no longer offered. Types 2 and 3 are linked
        // only without a rule or to rule 12, so they still are.
        QTest::newRow("disponíveis: vinculado em qualquer estado sai")
            << QStringList{"EXEC TabSPAlertaViolacaoCliInsere 101, 11, '1', 7, 0",
                           "EXEC TabSPAlertaViolacaoCliInsere 101, NULL, '2', 7, 1",
                           "EXEC TabSPAlertaViolacaoCliInsere 101, 12, '3', 7, 1"}
            << QStringLiteral("EXEC TabSPAlertaViolacaoCliDisponiveis 101, 11")
            << QList<QVariantList>{{2, "DESVIO"}, {3, "PARADA"}} << false;
        // A NULL rule asks for the links without a rule and not for those of all rules: type 1,
        // linked to rule 11, is absent. The codes went in as '3,2' and come out in the order of
        // the list.
        QTest::newRow("vinculados do cliente, sem regra")
            << QStringList{"EXEC TabSPAlertaViolacaoCliInsere 101, 11, '1', 7, 1",
                           "EXEC TabSPAlertaViolacaoCliInsere 101, NULL, '3,2', 7, 1"}
            << QStringLiteral(
                   "EXEC TabSPAlertaViolacaoCliVinculados @cdCli = 101, "
                   "@cdGerRiscoCli = NULL, @flViagIniciada = 1")
            << QList<QVariantList>{{2, "DESVIO"}, {3, "PARADA"}} << false;
    }
    void procedimentos() {
        QFETCH(QStringList, chamadas);
        QFETCH(QString, consulta);
        QFETCH(QList<QVariantList>, esperado);
        QFETCH(bool, falha);
        // Read before the calls, as the reference for those that must fail: they have to leave
        // exactly these rows.
        const QList<QVariantList> antes = linhas(consulta);
        bool falhou = false;
        for (const QString& c : chamadas) {
            try {
                exec(c);
            } catch (const std::exception&) {
                // The failure is noted and not reported at once, because some rows expect it. The
                // remaining calls still run, and the flag is compared after the last one.
                falhou = true;
            }
        }
        QCOMPARE(falhou, falha);
        QCOMPARE(linhas(consulta), falha ? antes : esperado);
    }
};

// With Qt Widgets in use this macro creates the QApplication that the windows need. The moc output
// is included below because the class with Q_OBJECT is declared in a source file and not in a
// header.
QTEST_MAIN(TestTecnologia)
#include "tst_tecnologia.moc"
