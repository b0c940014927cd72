// The rule window's two-list parts as an operator uses them: products, transporters and the
// alerts not raised inside or outside risk areas, moved and saved; the customer-products dialog
// with its removals written at once and its links on "Salvar"; the customer's product lists the
// database answers. Offscreen, on the embedded engine, boxes and dialogs scripted, the clock
// held by the test.

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <map>

#include "contingency/RegistraJanelas.h"
#include "contingency/UCadContingNew.h"
#include "contingency/UCadProdCli.h"
#include "core/forms/SubCadastro.h"
#include "core/lib/Parametros.h"
#include "core/lib/UBuscaID.h"
#include "core/lib/UDireitosAcesso.h"
#include "platform/base/Clock.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/controls/StringGrid.h"
#include "platform/controls/TwoListPicker.h"
#include "platform/data/DataSet.h"
#include "platform/forms/MdiHost.h"
#include "platform/forms/PublishedFields.h"
#include "platform/forms/WindowRegistry.h"
#include "tests/contingency/AmbienteRegra.h"
#include "tests/support/Foto.h"
#include "tests/support/FreshDatabase.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedExport.h"
#include "tests/support/ScriptedFiles.h"
#include "tests/support/TempInstallation.h"

using kdv::controls::StringGrid;
using kdv::ui::MsgButton;

using namespace kdv::test::regra;

// Drives the rule window and the customer-products dialog against a small seeded database,
// checking both the lists shown and the rows stored. Before each test `init` builds the
// environment and seeds customers, products, transporters, alert types and two rules; a test adds
// its own links before it opens a window, because opening reads the lists. Moves go through
// buttons, keys or emitted signals, answers to boxes and dialogs are queued before the action that
// raises them, and results are read back with plain SELECTs. `cleanup` takes the environment down,
// so each test and each data row starts from the same data.
class TestListas : public QObject, protected AmbienteRegra {
    Q_OBJECT

    std::unique_ptr<kdv::test::ScriptedFileChooser> arquivos_;

    // Renaming doubles as the way to put the rule into edit state: moving list rows alone leaves
    // `editando()` false, as `produtosDoClienteRelidos` checks. The tests also use it to give a
    // save something to write when no list has moved.
    static void renomeia(TfrmCadContingencia* w, const QString& nome) {
        // The record takes a new field value only in edit state, and calling `edit()` is skipped
        // when an earlier step has already started the editing.
        if (!w->editando())
            w->QueryPri->edit();
        w->QueryPri->fieldByName(QStringLiteral("dsNomeRegra")).setValue(nome);
        settle();
    }

    // Saves and expects exactly one question, answered "Yes". The default text is the one for
    // altering a stored rule; a rule that is being added asks another, so
    // `transportadorasRegraNova` passes `kInclusao`.
    void salva(TfrmCadContingencia* w, const QString& pergunta = kAlteracao) {
        // The answer is queued before the click because the box opens and is answered inside
        // `pbSalvaClick`; afterwards `confereCaixas` checks the boxes against the script.
        caixas_->answer(MsgButton::Yes, pergunta);
        w->pbSalvaClick();
        settle();
        confereCaixas();
        QVERIFY(w->RegraSalva);
    }

    // Builds the dialog without showing it, so tests call its handlers and press its buttons
    // directly. The caller owns it, and it is destroyed at the end of the test.
    std::unique_ptr<TfrmCadProdCli> dialogo(int cdCli) {
        auto d = std::make_unique<TfrmCadProdCli>();
        // The customer has to be set before `Inicializa`, which decides from it whether the header
        // is fixed to that customer or left open for a choice.
        d->CdCliente = cdCli;
        d->Inicializa();
        return d;
    }

    // Reads the stored permitted products, not the list on screen. Ordering by code gives a stable
    // list of one-column rows: the seeded customer 101 yields {{1}, {2}, {3}}.
    QList<QVariantList> permitidos(int cdCli) const {
        return linhas(QStringLiteral("SELECT cdProd FROM CliProd WHERE cdCli = %1 ORDER BY cdProd")
                          .arg(cdCli));
    }

private slots:
    // Qt Test calls this before each test function and again before each data row, so changes made
    // by one row are not seen by the next.
    void init() {
        // The environment comes first: the inserts below run on the database it prepares, and the
        // file chooser is scripted on top of it.
        preparaAmbiente();
        arquivos_ = std::make_unique<kdv::test::ScriptedFileChooser>();

        // Transporters 50 and 70 share one CNPJ, and that of 50 is stored with a blank on each
        // side. The pair serves the tests on trimming and on two transporters with the same
        // document; 101 and 102 are the customers.
        exec(QStringLiteral(
            "INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, nrCGCCPF, dsNome) VALUES (101, 'J', "
            "'11222333000181', 'BOA MESA'), (102, 'J', '22333444000190', 'HORIZONTE'), (50, 'J', "
            "' 11111111000111 ', 'RODOVALE'), (60, 'J', '22222222000122', 'VIA NORTE'), (70, 'J', "
            "'11111111000111', 'RODOVALE FILIAL'), (80, 'J', '33333333000133', 'ANTIGA')"));
        exec(QStringLiteral("INSERT INTO CLIENTE (cdCli, flsituacao) VALUES (101, 1), (102, 1)"));
        // All four transporters belong to customer 101. Customer 102 has none.
        exec(
            QStringLiteral("INSERT INTO TranspCli (cdcli, cdtransp) VALUES (101, 50), (101, 60), "
                           "(101, 70), (101, 80)"));
        // Codes 1 and 8 carry the same name, MILHO. Tests count on this to tell a comparison by
        // name from one by code, so giving product 8 another name would change several expected
        // lists.
        exec(QStringLiteral(
            "INSERT INTO Produtos (cdProd, dsProd) VALUES (1, 'MILHO'), (2, 'ARROZ'), (3, "
            "'CAFÉ'), (4, 'DOCES'), (5, 'ERVAS'), (6, 'FARINHA'), (8, 'MILHO')"));
        // The three permitted products cover the three states of the risk mark: 1, 0 and null. The
        // export test reads each of them.
        exec(
            QStringLiteral("INSERT INTO CliProd (cdCli, cdProd, flprodutorisco) VALUES (101, 1, "
                           "1), (101, 2, 0), (101, 3, NULL)"));
        // Product 5 is refused, so it stands in neither the permitted list nor the dialog's offer.
        // Of the seven products, 4, 6 and 8 remain unassigned for customer 101.
        exec(QStringLiteral("INSERT INTO CliProdNaoPerm (cdCli, cdProd) VALUES (101, 5)"));
        // Three types are offered: 1, 2 and 3. Type 3 has class 99 and is in, type 4 has class 100
        // and is out, and type 5 is out for its blank description although its class is 1.
        exec(QStringLiteral(
            "INSERT INTO TipoNConf (cdTpNConf, dstiponconf, cdClasseNConf) VALUES (1, 'ATRASO', "
            "1), (2, 'DESVIO', 2), (3, 'PARADA', 99), (4, 'CLASSE CEM', 100), (5, '  ', 1)"));
        // Rule 11 has null alert texts. Rule 12 has one real type in each text, plus code 999 in
        // the first, which matches no type. Both rules belong to customer 101, so each can act as
        // "the other rule" for tests on the first.
        exec(QStringLiteral(
            "INSERT INTO GerRiscoCli (cdGerRiscoCli, CdCli, dtVigencia, dsNomeRegra, flSituacao, "
            "vlIni, vlFim, CdOp, dsNaoGerarAlertaARisco, dsNaoGerarAlertas) VALUES (11, 101, "
            "'2026-03-01 00:00:00.000', 'ALFA', 1, 0, 1000, 3, NULL, NULL), (12, 101, "
            "'2026-03-01 00:00:00.000', 'BETA', 1, 1000, 2000, 3, '|1|999|', '|2|')"));
    }

    void cleanup() {
        // The chooser is released before the environment, the reverse of the order in `init`.
        arquivos_.reset();
        desfazAmbiente();
    }

    // The customer's product lists, by name.
    void procedimentos_data() {
        // Each row gives a statement and the product codes expected in order. The order is by
        // name, so ARROZ (2), CAFÉ (3), MILHO (1) reads as {2, 3, 1}; the two products named MILHO
        // come out as 1, then 8.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QList<int>>("produtos");
        QTest::newRow("permitidos") << "EXEC ZUPspProdutoCliente 101" << QList<int>{2, 3, 1};
        QTest::newRow("sem permitidos") << "EXEC ZUPspProdutoCliente 102" << QList<int>{};
        // Customer 101 has 1, 2 and 3 permitted and 5 refused, which leaves 4, 6 and 8 of the
        // seven products.
        QTest::newRow("nem permitidos nem recusados")
            << "EXEC ZUPspProdutoClienteNaoVinculados 101" << QList<int>{4, 6, 8};
        // With neither list filled nothing is taken away, so all seven products come back.
        QTest::newRow("cliente sem listas")
            << "EXEC ZUPspProdutoClienteNaoVinculados 102" << QList<int>{2, 3, 4, 5, 6, 1, 8};
        // The test links product 2 to rule 11, so of the permitted 2, 3 and 1 only 3 and 1 are
        // still on offer for that rule.
        QTest::newRow("regra com um vinculado")
            << "EXEC ZUPspProdutoClienteDispContingencia 101, '11'" << QList<int>{3, 1};
        // A rule that is still being added has no code. The empty text must act as "nothing linked
        // yet" and give all the permitted products.
        QTest::newRow("regra ainda sem código")
            << "EXEC ZUPspProdutoClienteDispContingencia 101, ''" << QList<int>{2, 3, 1};
        // The link of product 2 belongs to rule 11 and must not reduce what rule 12 is offered.
        QTest::newRow("outra regra")
            << "EXEC ZUPspProdutoClienteDispContingencia 101, '12'" << QList<int>{2, 3, 1};
    }
    void procedimentos() {
        QFETCH(QString, sql);
        QFETCH(QList<int>, produtos);
        // One link is stored for all the rows. It makes a difference just to the row that asks for
        // rule 11.
        exec(
            QStringLiteral("INSERT INTO GerRiscoCliProd (cdGerRiscoProd, cdGerRiscoCli, cdProd) "
                           "VALUES (1, 11, 2)"));
        QList<int> lidos;
        for (const QVariantList& l : db_->rows(sql)) {
            // The lists rely on two columns per product with the code first, so the column count
            // is checked before the code is taken.
            QCOMPARE(l.size(), 2);
            lidos << l.value(0).toInt();
        }
        QCOMPARE(lidos, produtos);
    }

    // The save links the new products with keys of their own and leaves the stored ones; a
    // second save inserts nothing; removing every product deletes every link of the rule, also
    // one whose product is gone.
    void produtos() {
        // Link 2 points to product 99, which has no row in Produtos, so the window cannot list it.
        // It shows what a save does to a link the operator cannot see. Link 3 belongs to rule 12
        // and has to survive every step.
        exec(
            QStringLiteral("INSERT INTO GerRiscoCliProd (cdGerRiscoProd, cdGerRiscoCli, cdProd, "
                           "CdOp) VALUES (1, 11, 2, 3), (2, 11, 99, 3), (3, 12, 3, 3)"));
        // Keys come from this counter, and the next one is its value plus one: 40 gives the new
        // link key 41.
        exec(
            QStringLiteral("INSERT INTO Contador (nmCampo, vlContador) VALUES "
                           "('CDGERRISCOPROD', 40)"));
        auto* w = abre(101, 11);
        QVERIFY(w);
        auto* disp = filho(w, "sgSrc");
        // The offer is the permitted products less those linked to the rule: ARROZ, CAFÉ, MILHO
        // without ARROZ. Product 99 shows in neither list.
        QCOMPARE(nomes(disp), (QStringList{"CAFÉ", "MILHO"}));
        QCOMPARE(nomes(w->sgDst), QStringList{"ARROZ"});
        seleciona(disp, {"MILHO"});
        clica(w, "pbODUmProd");
        QCOMPARE(nomes(w->sgDst), (QStringList{"ARROZ", "MILHO"}));
        w->PCProdutos->setCurrentIndex(0);
        kdv::test::foto(*w, QStringLiteral("contingencia_produtos"));
        // The move raises a pending flag and marks the window as changed; no row has been written
        // at this point.
        QVERIFY(w->ProdutosIncluidos);
        QVERIFY(w->GetModificado());
        // A link is stamped to the minute: the seconds of the clock are left out.
        relogio_->advance(59 * 1000);
        salva(w);
        const QString links = QStringLiteral(
            "SELECT cdGerRiscoProd, cdGerRiscoCli, cdProd, CdOp, dtIncl FROM GerRiscoCliProd "
            "ORDER BY cdGerRiscoProd");
        const QDateTime agora(QDate(2026, 3, 10), QTime(10, 0));
        // Rows 1 to 3 keep operator 3 and a null stamp, which shows that the save did not rewrite
        // them. The new row has key 41, the logged operator 7 and 10:00 sharp, although the clock
        // stands at 10:00:59.
        const QList<QVariantList> depois{{1, 11, 2, 3, QVariant()},
                                         {2, 11, 99, 3, QVariant()},
                                         {3, 12, 3, 3, QVariant()},
                                         {41, 11, 1, 7, agora}};
        QCOMPARE(linhas(links), depois);

        // The rename gives the second save a change of its own. The links must then match the
        // first result exactly, so MILHO, still in the list, is not inserted again.
        renomeia(w, QStringLiteral("ALFA 2"));
        salva(w);
        QCOMPARE(linhas(links), depois);

        // The save reads nothing away from the screen: both products are still in the list before
        // they are all taken out.
        QCOMPARE(nomes(w->sgDst), (QStringList{"ARROZ", "MILHO"}));
        clica(w, "pbDOTudoProd");
        QVERIFY(w->ProdutosRemovidos);
        // An emptied list still has one blank row, so `nomes` returns a single empty text, not an
        // empty list. The same expectation recurs wherever a list is empty.
        QCOMPARE(nomes(w->sgDst), QStringList{""});
        salva(w);
        // Link 2 goes too, although product 99 was not in the list. Deleting row by row from what
        // is shown would have left it behind.
        QCOMPARE(linhas(links), (QList<QVariantList>{{3, 12, 3, 3, QVariant()}}));
        QCOMPARE(nomes(filho(w, "sgSrc")), (QStringList{"ARROZ", "CAFÉ", "MILHO"}));
    }

    // A product another rule has is linked to this rule too: the stored links looked at are the
    // rule's own.
    void produtoDeOutraRegra() {
        // Product 3 is already linked, but to rule 12. Rule 11 must still be offered CAFÉ and must
        // get a row of its own.
        exec(
            QStringLiteral("INSERT INTO GerRiscoCliProd (cdGerRiscoProd, cdGerRiscoCli, cdProd, "
                           "CdOp) VALUES (3, 12, 3, 3)"));
        exec(QStringLiteral(
            "INSERT INTO Contador (nmCampo, vlContador) VALUES ('CDGERRISCOPROD', 40)"));
        auto* w = abre(101, 11);
        QVERIFY(w);
        seleciona(filho(w, "sgSrc"), {"CAFÉ"});
        clica(w, "pbODUmProd");
        salva(w);
        // Two rows for product 3, one per rule. If the check for an existing link looked at the
        // product alone, row 41 would be missing.
        QCOMPARE(linhas(QStringLiteral("SELECT cdGerRiscoProd, cdGerRiscoCli, cdProd FROM "
                                       "GerRiscoCliProd ORDER BY cdGerRiscoProd")),
                 (QList<QVariantList>{{3, 12, 3}, {41, 11, 3}}));
    }

    // The product tab's hints: the four moves, both lists and the customer-products button.
    void dicasDosProdutos() {
        auto* w = abre(101, 11);
        QVERIFY(w);
        // Pairs of widget name and expected hint. The texts hold accented letters and are plain
        // char literals, hence the conversion from UTF-8 at the comparison.
        const struct {
            const char *nome, *dica;
        } dicas[] = {{"pbODUmProd", "Adicionar produto atual na regra."},
                     {"pbODTudoProd", "Adicionar todos os produtos à regra."},
                     {"pbDOUmProd", "Remover produto atual na regra."},
                     {"pbDOTudoProd", "Remover todos os produtos da regra."},
                     {"sgSrc", "Clique duas vezes sobre o Produto para adicioná-lo à regra."},
                     {"sgDst", "Clique duas vezes sobre o Produto para retirá-lo da regra."},
                     {"pbProdutos", "Víncular produtos ao cliente"}};
        for (const auto& d : dicas)
            QCOMPARE(filho<QWidget>(w, d.nome)->toolTip(), QString::fromUtf8(d.dica));
    }

    // The lists of alerts not raised, of transporters and of shippers: each list's title and
    // hint, each alert move's hint.
    void dicasDasListas() {
        auto* w = abre(101, 11);
        QVERIFY(w);
        const QString retira =
            QStringLiteral("Clique duas vezes sobre a Regra para retirá-la do Grid.");
        // An empty title means that the title is not checked for that list, while an empty hint
        // means that the tooltip itself must be empty.
        const struct {
            const char* grade;
            QString titulo, dica;
        } grades[] = {
            {"sgSrcAlertasAreaRisco", QStringLiteral("Alertas disponíveis"),
             QStringLiteral(
                 "Alertas disponíveis. Clique duas vezes para adicionar o alerta nos dois Grids.")},
            {"sgDstAlertasDentroAreaRisco", {}, retira},
            {"sgDstAlertasForaAreaRisco", {}, retira},
            {"vsgTranspCliente", QStringLiteral("Transportadora(s) do cliente"),
             QStringLiteral("Clique duas vezes sobre a Transportadora para adicioná-la à regra.")},
            {"vsgTranspRegra", QStringLiteral("Transportadora(s) vinculada(s) à regra"),
             QStringLiteral("Clique duas vezes sobre a Transportadora para retirá-la da regra.")},
            {"grdEmbarcadoresDisp", QStringLiteral("Embarcadores do Cliente"), {}},
            {"grdEmbarcadoresVinc", QStringLiteral("Embarcadores vinculados à regra"), {}}};
        for (const auto& g : grades) {
            auto* grade = filho(w, g.grade);
            // Compared for every list, so the two shipper lists are required to have no hint.
            QCOMPARE(grade->toolTip(), g.dica);
            if (!g.titulo.isEmpty())
                QCOMPARE(grade->cell(0, 0), g.titulo);
        }
        // The button names are odd in one place, `pbODTudForaAR`, and have to match the window's
        // object names letter for letter, since the widgets are looked up by them.
        const struct {
            const char *botao, *dica;
        } botoes[] = {{"pbODUmDentroAR", "Adicionar alerta"},
                      {"pbODTudoDentroAR", "Adicionar todos os alertas"},
                      {"pbDOUmDentroAR", "Remover alerta"},
                      {"pbDOTudoDentroAR", "Remover todos os alertas"},
                      {"pbODUmForaAR", "Adicionar alerta"},
                      {"pbODTudForaAR", "Adicionar todos os alertas"},
                      {"pbDOUmForaAR", "Remover alerta"},
                      {"pbDOTudoForaAR", "Remover todos os alertas"}};
        for (const auto& b : botoes)
            QCOMPARE(filho<QWidget>(w, b.botao)->toolTip(), QString::fromUtf8(b.dica));
    }

    // The list buttons once a date is chosen: each group enabled by its own right and by no
    // other; every right alone and every right but one. The base rights (include, alter,
    // delete, search) are always there.
    void botoesPorDireito_data() {
        QTest::addColumn<QList<int>>("direitos");
        QTest::addColumn<QList<int>>("habilitados");  // the groups enabled
        // The last digits of the rights under test. Each number is also the key of its button
        // group in the map of `botoesPorDireito`.
        const QList<int> todos{6, 7, 17, 18, 22, 23, 25, 26, 27, 28, 29, 32};
        QTest::newRow("todos") << todos << todos;
        QTest::newRow("nenhum") << QList<int>{} << QList<int>{};
        for (int d : todos) {
            QTest::addRow("só %d", d) << QList<int>{d} << QList<int>{d};
            QList<int> outros = todos;
            outros.removeOne(d);
            QTest::addRow("todos menos %d", d) << outros << outros;
        }
    }
    void botoesPorDireito() {
        QFETCH(QList<int>, direitos);
        QFETCH(QList<int>, habilitados);
        // These four are present in every row, so a row without further rights still tests the
        // list buttons and not a window closed to the operator altogether.
        QStringList codigos{"200004001", "200004002", "200004003", "200004004"};
        // The number is padded to three digits: right 6 becomes "200004006" and right 17 becomes
        // "200004017".
        for (int d : direitos)
            codigos << QStringLiteral("200004%1").arg(d, 3, 10, QLatin1Char('0'));
        // The list is replaced before the window opens, so that the window comes up under exactly
        // these rights.
        kdv::ListaDireitosAcesso() = codigos;
        auto* w = abre(101, 11);
        QVERIFY(w);
        // Destinations and origins are sub-forms with their own add and remove buttons, so those
        // are reached through the sub-form and not by a button name.
        const auto sub = [w](const char* nome) { return filho<kdv::forms::SubCadastro>(w, nome); };
        const auto botoes = [w](std::initializer_list<const char*> nomes) {
            QList<QWidget*> l;
            for (const char* n : nomes)
                l << filho<QWidget>(w, n);
            return l;
        };
        // Right number to the buttons it governs. The loop below goes through the whole map for
        // each data row, so a button enabled by the wrong right fails just as one left disabled
        // does. A button added to one of these groups belongs in this map as well.
        const std::map<int, QList<QWidget*>> grupos{
            {6, botoes({"pbODUmProd", "pbODTudoProd", "pbDOUmProd", "pbDOTudoProd", "pbProdutos"})},
            {7, {sub("scDestinos")->pbAdiciona(), sub("scDestinos")->pbRemove()}},
            {17, {sub("scOrigens")->pbAdiciona(), sub("scOrigens")->pbRemove()}},
            {18, botoes({"pbODUmTransp", "pbODTudoTransp", "pbDOUmTransp", "pbDOTudoTransp"})},
            {22,
             botoes({"pbODUmDentroAR", "pbODTudoDentroAR", "pbDOUmDentroAR", "pbDOTudoDentroAR"})},
            {23, botoes({"pbODUmForaAR", "pbODTudForaAR", "pbDOUmForaAR", "pbDOTudoForaAR"})},
            {25, botoes({"btnAdicionarExcessoVeloc"})},
            {26, botoes({"btnExcluirExcessoVeloc"})},
            {27, botoes({"btnSalvarExcessoVeloc"})},
            {28, botoes({"btnEnvUmaEmpTecSat", "btnEnvTodasEmpTecSat", "btnExcUmaEmpTecSat",
                         "btnExcTodasEmpTecSat"})},
            {29, botoes({"btnEnvUmaEmpTecGPRS", "btnEnvTodasEmpTecGPRS", "btnExcUmaEmpTecGPRS",
                         "btnExcTodasEmpTecGPRS"})},
            {32, botoes({"btnADDAeIni", "btnADDAeIniTodos", "btnRemoveAeIni", "btnRemoveAeIniTodos",
                         "btnADDAeNaoIni", "btnADDAeNaoIniTodos", "btnRemoveAeNaoIni",
                         "btnRemoveAeNaoIniTodos"})}};
        // Each button's own state: the alerts' tab follows the services and the speed buttons'
        // page its own right.
        for (const auto& [direito, grupo] : grupos)
            for (QWidget* b : grupo)
                QVERIFY2(!b->testAttribute(Qt::WA_ForceDisabled) == habilitados.contains(direito),
                         qPrintable(QStringLiteral("%1 (%2)").arg(b->objectName()).arg(direito)));
    }

    // The first rule of an installation (code 1) loses its removed products, marks its
    // unlinked transporters as removed and stores its alerts not raised, as any other rule.
    void regraDeCodigoUm_data() {
        // Columns in order: the statement that links something to rule 1, the list to look at, the
        // one name expected in it, the button that empties it, the query to run after the save,
        // and the rows that must be left.
        QTest::addColumn<QString>("vinculo");
        QTest::addColumn<QString>("lista");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("botao");
        QTest::addColumn<QString>("consulta");
        QTest::addColumn<QList<QVariantList>>("fica");
        // Link 1 belongs to rule 1 and goes; link 3 belongs to rule 12 and stays as a check that
        // the delete is limited to the rule.
        QTest::newRow("produtos")
            << "INSERT INTO GerRiscoCliProd (cdGerRiscoProd, cdGerRiscoCli, cdProd, CdOp) VALUES "
               "(1, 1, 2, 3), (3, 12, 3, 3)"
            << "sgDst"
            << "ARROZ"
            << "pbDOTudoProd"
            << "SELECT cdGerRiscoProd, cdGerRiscoCli FROM GerRiscoCliProd ORDER BY "
               "cdGerRiscoProd"
            << QList<QVariantList>{{3, 12}};
        // A transporter link is not deleted but marked: its state goes from 1 to 2 and the
        // removing operator, 7, is written in.
        QTest::newRow("transportadoras")
            << "INSERT INTO GerRiscoCliTransp (CdGerRiscoCli, cdTransp, cdOpIncl, dtIncl, "
               "flSituacao) VALUES (1, 60, 3, '2026-01-01 00:00:00.000', 1)"
            << "vsgTranspRegra"
            << "VIA NORTE"
            << "pbDOTudoTransp"
            << "SELECT CdGerRiscoCli, cdTransp, flSituacao, cdOpExclusao FROM GerRiscoCliTransp"
            << QList<QVariantList>{{1, 60, 2, 7}};
        // Emptying the inside list stores "||", while the outside text keeps "|2|". The statement
        // also sets the logistics flag, without which the alerts' tab is off.
        QTest::newRow("alertas")
            << "UPDATE GerRiscoCli SET flViagemLogistica = 1, dsNaoGerarAlertaARisco = '|1|', "
               "dsNaoGerarAlertas = '|2|' WHERE cdGerRiscoCli = 1"
            << "sgDstAlertasDentroAreaRisco"
            << "ATRASO"
            << "pbDOTudoDentroAR"
            << "SELECT dsNaoGerarAlertaARisco, dsNaoGerarAlertas FROM GerRiscoCli WHERE "
               "cdGerRiscoCli = 1"
            << QList<QVariantList>{{"||", "|2|"}};
    }
    void regraDeCodigoUm() {
        QFETCH(QString, vinculo);
        QFETCH(QString, lista);
        QFETCH(QString, nome);
        QFETCH(QString, botao);
        QFETCH(QString, consulta);
        QFETCH(QList<QVariantList>, fica);
        // Rule 11 becomes rule 1 before the link statement runs. The order matters: the alerts row
        // updates the rule with code 1, and before this line there is none.
        exec(QStringLiteral("UPDATE GerRiscoCli SET cdGerRiscoCli = 1 WHERE cdGerRiscoCli = 11"));
        exec(vinculo);
        auto* w = abre(101, 1);
        QVERIFY(w);
        // The link must be visible first; otherwise pressing the remove button would prove
        // nothing.
        QCOMPARE(nomes(filho(w, qPrintable(lista))), QStringList{nome});
        clica(w, qPrintable(botao));
        salva(w);
        QCOMPARE(linhas(consulta), fica);
    }

    // The first rule of an installation (code 1) offers only what it has not linked yet.
    void ofertaDaRegraUm_data() {
        QTest::addColumn<QString>("vinculo");
        QTest::addColumn<QString>("fonte");
        QTest::addColumn<QStringList>("oferta");
        // Product 2, ARROZ, is linked to rule 1, so the permitted ARROZ, CAFÉ and MILHO shrink to
        // the last two.
        QTest::newRow("produtos")
            << "INSERT INTO GerRiscoCliProd (cdGerRiscoProd, cdGerRiscoCli, cdProd, CdOp) VALUES "
               "(1, 1, 2, 3)"
            << "sgSrc" << QStringList{"CAFÉ", "MILHO"};
        // Transporter 60, VIA NORTE, is linked, which leaves the other three of customer 101.
        // RODOVALE FILIAL is offered beside RODOVALE in spite of the equal CNPJ.
        QTest::newRow("transportadoras")
            << "INSERT INTO GerRiscoCliTransp (CdGerRiscoCli, cdTransp, cdOpIncl, dtIncl, "
               "flSituacao) VALUES (1, 60, 3, '2026-01-01 00:00:00.000', 1)"
            << "vsgTranspCliente" << QStringList{"ANTIGA", "RODOVALE", "RODOVALE FILIAL"};
    }
    void ofertaDaRegraUm() {
        QFETCH(QString, vinculo);
        QFETCH(QString, fonte);
        QFETCH(QStringList, oferta);
        // As in `regraDeCodigoUm`, the seeded rule is renumbered before the link for code 1 is
        // stored.
        exec(QStringLiteral("UPDATE GerRiscoCli SET cdGerRiscoCli = 1 WHERE cdGerRiscoCli = 11"));
        exec(vinculo);
        auto* w = abre(101, 1);
        QVERIFY(w);
        QCOMPARE(nomes(filho(w, qPrintable(fonte))), oferta);
    }

    // A double-click on a list on offer moves its row in only with the list's right.
    void duploCliqueSoComDireito_data() {
        // Columns in order: the access code tested, the list on offer, the list of what is linked,
        // and whether the operator holds the right.
        QTest::addColumn<QString>("direito");
        QTest::addColumn<QString>("oferta");
        QTest::addColumn<QString>("vinculados");
        QTest::addColumn<bool>("comDireito");
        for (bool com : {true, false}) {
            const char* sufixo = com ? "com direito" : "sem direito";
            QTest::newRow(qPrintable(QStringLiteral("produtos, %1").arg(sufixo))) << "200004006"
                                                                                  << "sgSrc"
                                                                                  << "sgDst" << com;
            QTest::newRow(qPrintable(QStringLiteral("transportadoras, %1").arg(sufixo)))
                << "200004018"
                << "vsgTranspCliente"
                << "vsgTranspRegra" << com;
        }
    }
    void duploCliqueSoComDireito() {
        QFETCH(QString, direito);
        QFETCH(QString, oferta);
        QFETCH(QString, vinculados);
        QFETCH(bool, comDireito);
        // Just the one right is taken away, and before the window opens. All the others stay, so a
        // refused move can be put down to this right.
        if (!comDireito)
            kdv::ListaDireitosAcesso().removeAll(direito);
        auto* w = abre(101, 11);
        QVERIFY(w);
        auto* de = w->findChild<StringGrid*>(oferta);
        auto* para = w->findChild<StringGrid*>(vinculados);
        QVERIFY(de && para);
        const QStringList antes = nomes(para);
        // `cell` counts the title as row 0, so row 1 holds the first name. The double-click
        // emitted below counts from the first data row and sends 0 for the same name.
        const QString primeiro = de->cell(0, 1);
        // A blank first row would mean an empty offer, and the checks below would then compare
        // nothing of use.
        QVERIFY(!primeiro.isEmpty());
        emit de->cellDoubleClicked(0, 0);
        settle();
        // The move is checked from both sides: with the right the name is in the linked list and
        // gone from the offer; without it the name has stayed where it was.
        QCOMPARE(nomes(para).contains(primeiro), comDireito);
        QCOMPARE(nomes(de).contains(primeiro), !comDireito);
        if (!comDireito) {
            QCOMPARE(nomes(para), antes);
            // A refused double-click must not leave the window marked as changed, or closing it
            // would ask about a change that was not made.
            QVERIFY(!w->GetModificado());
        }
        confereCaixas();
    }

    // One product left: the links of the others go, the hidden one with them.
    void produtoRemovido() {
        // The same products linked to another rule of the customer and to a rule of another
        // customer, one with a lower code and one with a higher.
        exec(QStringLiteral(
            "INSERT INTO GerRiscoCli (cdGerRiscoCli, CdCli, dtVigencia, dsNomeRegra, flSituacao, "
            "vlIni, vlFim, CdOp) VALUES (10, 102, '2026-03-01 00:00:00.000', 'GAMA', 1, 0, 10, "
            "3)"));
        // Rule 11 has products 2, 99 and 1. Rules 12 and 10 hold some of the same products, with
        // another operator and in part with stamps, so that a delete or a rewrite reaching past
        // rule 11 shows in the comparison.
        exec(QStringLiteral(
            "INSERT INTO GerRiscoCliProd (cdGerRiscoProd, cdGerRiscoCli, cdProd, CdOp, dtIncl) "
            "VALUES (1, 11, 2, 3, NULL), (2, 11, 99, 3, NULL), (3, 11, 1, 3, NULL), "
            "(4, 12, 2, 4, '2026-02-01 08:00:00.000'), (5, 12, 99, 4, NULL), (6, 12, 1, 4, NULL), "
            "(7, 10, 2, 5, '2026-02-02 09:00:00.000'), (8, 10, 99, 5, NULL)"));
        auto* w = abre(101, 11);
        QVERIFY(w);
        seleciona(w->sgDst, {"ARROZ"});
        clica(w, "pbDOUmProd");
        salva(w);
        // Links 1 and 2 are gone: ARROZ because it was taken out, product 99 because it is not in
        // the list that was saved. Link 3 keeps its key, operator and null stamp, so it was left
        // in place and not written anew.
        QCOMPARE(linhas(QStringLiteral("SELECT cdGerRiscoProd, cdGerRiscoCli, cdProd, CdOp, dtIncl "
                                       "FROM GerRiscoCliProd ORDER BY cdGerRiscoProd")),
                 (QList<QVariantList>{{3, 11, 1, 3, QVariant()},
                                      {4, 12, 2, 4, QDateTime(QDate(2026, 2, 1), QTime(8, 0))},
                                      {5, 12, 99, 4, QVariant()},
                                      {6, 12, 1, 4, QVariant()},
                                      {7, 10, 2, 5, QDateTime(QDate(2026, 2, 2), QTime(9, 0))},
                                      {8, 10, 99, 5, QVariant()}}));
    }

    // The customer-products dialog: opened for the window's customer; its OK with links saved
    // reloads the products on offer.
    void produtosDoCliente() {
        auto* w = abre(101, 11);
        QVERIFY(w);
        // The step is queued before the button is pressed, because the dialog runs inside that
        // click. It plays the operator and returns the code the window receives.
        modais_->expect([](QDialog& d) {
            auto& dlg = dynamic_cast<TfrmCadProdCli&>(d);
            // A wrong customer or an open header gives up with a rejection. No link is saved then,
            // and the comparison of the offer at the end fails.
            if (dlg.CdCliente != 101 || dlg.cmbCli->isEnabled())
                return int(QDialog::Rejected);
            seleciona(dlg.sgSrc, {"DOCES"});
            filho<QPushButton>(&dlg, "pbODUmProd")->click();
            dlg.pbSalvaClick();
            return dlg.result();
        });
        clica(w, "pbProdutos");
        confereCaixas();
        // DOCES, permitted by the dialog a moment ago, is now on offer for the rule as well.
        QCOMPARE(nomes(filho(w, "sgSrc")), (QStringList{"ARROZ", "CAFÉ", "DOCES", "MILHO"}));
    }

    // After the customer-products dialog saved links, the rule's linked products are read
    // again only while the rule is being edited; otherwise the list keeps its moves.
    void produtosDoClienteRelidos_data() {
        QTest::addColumn<bool>("editando");
        QTest::addColumn<QStringList>("vinculados");
        // MILHO was moved in but not saved. While editing the list is read from the database
        // again, where just ARROZ is linked, so the move is lost; without editing the move stays.
        QTest::newRow("em edição") << true << QStringList{"ARROZ"};
        QTest::newRow("sem edição") << false << QStringList{"ARROZ", "MILHO"};
    }
    void produtosDoClienteRelidos() {
        QFETCH(bool, editando);
        QFETCH(QStringList, vinculados);
        exec(
            QStringLiteral("INSERT INTO GerRiscoCliProd (cdGerRiscoProd, cdGerRiscoCli, cdProd) "
                           "VALUES (1, 11, 2)"));
        auto* w = abre(101, 11);
        QVERIFY(w);
        seleciona(filho(w, "sgSrc"), {"MILHO"});
        clica(w, "pbODUmProd");
        if (editando)
            renomeia(w, QStringLiteral("ALFA 2"));
        // Confirms the starting point of the row: the product move above did not start an edit by
        // itself, the rename did.
        QCOMPARE(w->editando(), editando);
        modais_->expect([](QDialog& d) {
            auto& dlg = dynamic_cast<TfrmCadProdCli&>(d);
            seleciona(dlg.sgSrc, {"DOCES"});
            filho<QPushButton>(&dlg, "pbODUmProd")->click();
            dlg.pbSalvaClick();
            return dlg.result();
        });
        clica(w, "pbProdutos");
        confereCaixas();
        QCOMPARE(nomes(w->sgDst), vinculados);
    }

    // The dialog takes the customer given from code 1 up (the header fixed, its lists read);
    // below 1 the header offers every customer.
    void dialogoPeloCodigoDoCliente_data() {
        // Columns in order: the code given to the dialog, the number of customers in the header,
        // and the permitted products shown on opening.
        QTest::addColumn<int>("cliente");
        QTest::addColumn<int>("clientes");
        QTest::addColumn<QStringList>("permitidos");
        // Code 1 is the lowest that counts as a customer: the header holds that one record. With 0
        // or -1 it holds three, the seeded 101 and 102 and the customer 1 added below.
        QTest::newRow("1") << 1 << 1 << QStringList{"DOCES"};
        QTest::newRow("0") << 0 << 3 << QStringList{};
        QTest::newRow("-1") << -1 << 3 << QStringList{};
    }
    void dialogoPeloCodigoDoCliente() {
        QFETCH(int, cliente);
        QFETCH(int, clientes);
        QFETCH(QStringList, permitidos);
        exec(
            QStringLiteral("INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, nrCGCCPF, dsNome) VALUES "
                           "(1, 'J', '44555666000181', 'PRIMEIRO')"));
        exec(QStringLiteral("INSERT INTO CLIENTE (cdCli, flsituacao) VALUES (1, 1)"));
        exec(
            QStringLiteral("INSERT INTO CliProd (cdCli, cdProd, flprodutorisco) VALUES (1, 4, 0)"));
        auto d = dialogo(cliente);
        QCOMPARE(d->QueryCli->recordCount(), clientes);
        // The header can be changed just when no customer was given.
        QCOMPARE(d->cmbCli->isEnabled(), cliente < 1);
        QStringList lidos;
        // An empty list reports one blank name. It is dropped so that "no products" compares equal
        // to an empty list.
        for (const QString& n : nomes(d->sgDst))
            if (!n.isEmpty())
                lidos << n;
        QCOMPARE(lidos, permitidos);
    }

    // With no customer given, leaving "CNPJ" chooses the customer of that document and loads
    // its lists; an unknown document is refused with a warning and chooses nothing.
    void dialogoPorCnpj_data() {
        QTest::addColumn<QString>("cnpj");
        QTest::addColumn<int>("cliente");  // 0: none found
        QTest::addColumn<QStringList>("permitidos");
        QTest::newRow("encontrado")
            << "11222333000181" << 101 << QStringList{"ARROZ", "CAFÉ", "MILHO"};
        QTest::newRow("não encontrado") << "99888777000166" << 0 << QStringList{};
    }
    void dialogoPorCnpj() {
        QFETCH(QString, cnpj);
        QFETCH(int, cliente);
        QFETCH(QStringList, permitidos);
        auto d = dialogo(0);
        QVERIFY(d->cmbCli->isEnabled());
        // The refusal box is queued for the unknown document alone. In the other row any box would
        // be unexpected, and `confereCaixas` is there to catch it.
        if (!cliente)
            caixas_->answer(MsgButton::Ok, {.text = QStringLiteral("Cliente não Localizado"),
                                            .icon = kdv::ui::MsgIcon::Warning,
                                            .caption = QStringLiteral("Contato Cliente"),
                                            .buttons = MsgButton::Ok});
        d->dfCNPJ->setText(cnpj);
        // Setting the text does not raise this signal; Qt sends it when the field is left or Enter
        // is pressed. It is emitted by hand to stand for leaving the field.
        emit d->dfCNPJ->editingFinished();
        settle();
        confereCaixas();
        // The dialog's field and the header's selection must agree. For an unknown document both
        // stay at 0, a header without a value reading as 0.
        QCOMPARE(d->CdCliente, cliente);
        QCOMPARE(d->cmbCli->keyValue().toInt(), cliente);
        QStringList lidos;
        for (const QString& n : nomes(d->sgDst))
            if (!n.isEmpty())
                lidos << n;
        QCOMPARE(lidos, permitidos);
    }

    // A save answered "Não" writes no link and drops the pending product and transporter
    // moves' flags, so that nothing of them is written by a later save.
    void recusaLimpaPendencias() {
        exec(
            QStringLiteral("INSERT INTO GerRiscoCliProd (cdGerRiscoProd, cdGerRiscoCli, cdProd) "
                           "VALUES (1, 11, 2)"));
        exec(
            QStringLiteral("INSERT INTO GerRiscoCliTransp (CdGerRiscoCli, cdTransp, cdOpIncl, "
                           "flSituacao) VALUES (11, 60, 3, 1)"));
        auto* w = abre(101, 11);
        QVERIFY(w);
        // One move in each direction for products and for transporters: MILHO and RODOVALE in,
        // ARROZ and VIA NORTE out. Each raises its own flag, and all four must be up before the
        // refusal for the later check to mean something.
        seleciona(filho(w, "sgSrc"), {"MILHO"});
        clica(w, "pbODUmProd");
        seleciona(w->sgDst, {"ARROZ"});
        clica(w, "pbDOUmProd");
        seleciona(filho(w, "vsgTranspCliente"), {"RODOVALE"});
        clica(w, "pbODUmTransp");
        seleciona(filho(w, "vsgTranspRegra"), {"VIA NORTE"});
        clica(w, "pbDOUmTransp");
        QVERIFY(w->ProdutosIncluidos && w->ProdutosRemovidos && w->TranspIncluidas &&
                w->TranspRemovidas);
        renomeia(w, QStringLiteral("ALFA 2"));
        // Answered here and not through `salva`, which always says "Yes" and requires the rule to
        // be saved.
        caixas_->answer(MsgButton::No, kAlteracao);
        w->pbSalvaClick();
        settle();
        confereCaixas();
        QVERIFY(!w->RegraSalva);
        QCOMPARE((QList<bool>{w->ProdutosIncluidos, w->ProdutosRemovidos, w->TranspIncluidas,
                              w->TranspRemovidas}),
                 (QList<bool>{false, false, false, false}));
        // The stored rows are the two the test inserted: ARROZ is still linked and VIA NORTE still
        // active, with nothing added for MILHO or RODOVALE.
        QCOMPARE(linhas(QStringLiteral("SELECT cdGerRiscoCli, cdProd FROM GerRiscoCliProd")),
                 (QList<QVariantList>{{11, 2}}));
        QCOMPARE(linhas(QStringLiteral("SELECT CdGerRiscoCli, cdTransp, flSituacao FROM "
                                       "GerRiscoCliTransp")),
                 (QList<QVariantList>{{11, 60, 1}}));
    }

    // "Salvar" writes each new link whole: customer, product, both stamps and the operator.
    void dialogoGravaLinhasInteiras() {
        auto d = dialogo(101);
        // One product for each list, DOCES (4) as permitted and FARINHA (6) as not permitted, so
        // that a single save writes to both tables.
        seleciona(d->sgSrc, {"DOCES"});
        filho<QPushButton>(d.get(), "pbODUmProd")->click();
        seleciona(d->sgSrc, {"FARINHA"});
        filho<QPushButton>(d.get(), "pbODUmProdNaoPerm")->click();
        d->pbSalvaClick();
        confereCaixas();
        QVERIFY(d->Gravou);
        const QDateTime agora(QDate(2026, 3, 10), QTime(10, 0));
        // Each table is asked for both products. A link written to the wrong table would show up
        // as a second row. Both stamps hold the same time and the operator is 7.
        for (const char* tabela : {"CliProd", "CliProdNaoPerm"})
            QCOMPARE(linhas(QStringLiteral("SELECT cdCli, cdProd, dtIncl, dtAlter, cdOp FROM %1 "
                                           "WHERE cdProd IN (4, 6)")
                                .arg(QLatin1String(tabela))),
                     (QList<QVariantList>{{101, QString::fromLatin1(tabela) == u"CliProd" ? 4 : 6,
                                           agora, agora, 7}}));
    }

    // A new rule offers every transporter of the customer, has no removal to write and links
    // under its new key.
    void transportadorasRegraNova() {
        // Rule 11 already has VIA NORTE. The new rule is started from that window and must not
        // inherit the link or have it hidden from its offer.
        exec(
            QStringLiteral("INSERT INTO GerRiscoCliTransp (CdGerRiscoCli, cdTransp, cdOpIncl, "
                           "flSituacao) VALUES (11, 60, 3, 1)"));
        // The new rule takes the value after this one, 501, and its transporter links have to
        // carry that key.
        exec(
            QStringLiteral("INSERT INTO Contador (nmCampo, vlContador) VALUES ('CDGERRISCOCLI', "
                           "500)"));
        auto* w = abre(101, 11);
        QVERIFY(w);
        w->pbNovoClick();
        settle();
        renomeia(w, QStringLiteral("NOVA"));
        // The new record is given a value range here, in addition to its name, before it is saved.
        w->QueryPri->fieldByName(QStringLiteral("vlIni")).setValue(0);
        w->QueryPri->fieldByName(QStringLiteral("vlFim")).setValue(10);
        auto* disp = filho(w, "vsgTranspCliente");
        QCOMPARE(nomes(disp), (QStringList{"ANTIGA", "RODOVALE", "RODOVALE FILIAL", "VIA NORTE"}));
        // Column 1 holds the CNPJ, and row 2 is RODOVALE, after the title and ANTIGA. The stored
        // text has a blank at each end; the list shows it without them.
        QCOMPARE(disp->cell(1, 2), QStringLiteral("11111111000111"));
        seleciona(disp, {"RODOVALE"});
        clica(w, "pbODUmTransp");
        // The branch has the same CNPJ: it does not come in, only leaves the offer.
        seleciona(disp, {"RODOVALE FILIAL", "VIA NORTE"});
        clica(w, "pbODUmTransp");
        auto* vinc = filho(w, "vsgTranspRegra");
        QCOMPARE(nomes(vinc), (QStringList{"RODOVALE", "VIA NORTE"}));
        // VIA NORTE was linked and taken out again before any save. The removal flag goes up, but
        // there is no stored link to mark.
        seleciona(vinc, {"VIA NORTE"});
        clica(w, "pbDOUmTransp");
        QVERIFY(w->TranspRemovidas);
        // The link's stamp keeps the seconds of the server's time.
        relogio_->advance(37 * 1000);
        salva(w, kInclusao);
        // Rule 11's row is as it was. Rule 501 gets one row, for RODOVALE; VIA NORTE, added and
        // dropped within the same edit, leaves no trace.
        QCOMPARE(linhas(QStringLiteral("SELECT CdGerRiscoCli, cdTransp, cdOpIncl, dtIncl, "
                                       "flSituacao, cdOpExclusao FROM GerRiscoCliTransp ORDER BY "
                                       "CdGerRiscoCli")),
                 (QList<QVariantList>{{11, 60, 3, QVariant(), 1, QVariant()},
                                      {501, 50, 7, QDateTime(QDate(2026, 3, 10), QTime(10, 0, 37)),
                                       1, QVariant()}}));
    }

    // Another rule's links neither hide a transporter from this rule's offer nor stand for this
    // rule's links; this rule's save leaves them as they are.
    void transportadorasDeOutraRegra() {
        // Rule 12 has VIA NORTE active and ANTIGA removed, one case each of a link that could
        // wrongly hide a transporter and of a removed link that could wrongly be taken up again.
        exec(QStringLiteral(
            "INSERT INTO GerRiscoCliTransp (CdGerRiscoCli, cdTransp, cdOpIncl, dtIncl, "
            "flSituacao, cdOpExclusao, dtExclusao) VALUES (12, 60, 3, '2026-01-01 00:00:00.000', "
            "1, NULL, NULL), (12, 80, 3, '2026-01-01 00:00:00.000', 2, 4, "
            "'2026-01-06 08:00:00.000')"));
        auto* w = abre(101, 11);
        QVERIFY(w);
        auto* disp = filho(w, "vsgTranspCliente");
        auto* vinc = filho(w, "vsgTranspRegra");
        // Rule 11 has no link of its own, so its list is blank and the offer is complete.
        QCOMPARE(nomes(vinc), QStringList{""});
        QCOMPARE(nomes(disp), (QStringList{"ANTIGA", "RODOVALE", "RODOVALE FILIAL", "VIA NORTE"}));
        seleciona(disp, {"ANTIGA", "VIA NORTE"});
        clica(w, "pbODUmTransp");
        salva(w);
        const QString sql = QStringLiteral(
            "SELECT CdGerRiscoCli, cdTransp, cdOpIncl, dtIncl, flSituacao, cdOpExclusao, "
            "dtExclusao FROM GerRiscoCliTransp ORDER BY CdGerRiscoCli, cdTransp");
        const QDateTime agora(QDate(2026, 3, 10), QTime(10, 0));
        const QDateTime jan1(QDate(2026, 1, 1), QTime(0, 0));
        const QDateTime jan6(QDate(2026, 1, 6), QTime(8, 0));
        const QVariantList doze60{12, 60, 3, jan1, 1, QVariant(), QVariant()};
        const QVariantList doze80{12, 80, 3, jan1, 2, 4, jan6};
        // Both transporters get new rows under rule 11 with empty removal columns. Had the removed
        // row of rule 12 been reused for ANTIGA, `doze80` would have changed.
        QCOMPARE(linhas(sql), (QList<QVariantList>{{11, 60, 7, agora, 1, QVariant(), QVariant()},
                                                   {11, 80, 7, agora, 1, QVariant(), QVariant()},
                                                   doze60,
                                                   doze80}));

        clica(w, "pbDOTudoTransp");
        salva(w);
        // The removal changes the state to 2 and fills in operator and time for rule 11's two
        // rows. Their linking columns stay, and rule 12's rows are untouched. The clock was not
        // moved, so both times are equal.
        QCOMPARE(
            linhas(sql),
            (QList<QVariantList>{
                {11, 60, 7, agora, 2, 7, agora}, {11, 80, 7, agora, 2, 7, agora}, doze60, doze80}));
    }

    // Linking a removed transporter relinks its row and keeps its removal columns; unlinking
    // all marks every active link, and links removed earlier keep their own stamps.
    void transportadorasRegraGravada() {
        // The branch with the same CNPJ as RODOVALE is taken from the customer, which keeps this
        // test to transporters with different documents.
        exec(QStringLiteral("DELETE FROM TranspCli WHERE cdtransp = 70"));
        // Rule 11 starts with RODOVALE (50) removed, VIA NORTE (60) active and ANTIGA (80)
        // removed. One is linked again, one stays, and the third is left alone throughout.
        exec(QStringLiteral(
            "INSERT INTO GerRiscoCliTransp (CdGerRiscoCli, cdTransp, cdOpIncl, dtIncl, "
            "flSituacao, cdOpExclusao, dtExclusao) VALUES (11, 50, 3, '2026-01-01 00:00:00.000', "
            "2, 4, '2026-01-05 08:00:00.000'), (11, 60, 3, '2026-01-01 00:00:00.000', 1, NULL, "
            "NULL), (11, 80, 3, '2026-01-01 00:00:00.000', 2, 4, '2026-01-06 08:00:00.000')"));
        // The same transporters on another rule of the customer (a higher code) and on a rule
        // of another customer (a lower code), active and removed.
        exec(QStringLiteral(
            "INSERT INTO GerRiscoCli (cdGerRiscoCli, CdCli, dtVigencia, dsNomeRegra, flSituacao, "
            "vlIni, vlFim, CdOp) VALUES (10, 102, '2026-03-01 00:00:00.000', 'GAMA', 1, 0, 10, "
            "3)"));
        // On rules 10 and 12 the states of 50 and 60 are arranged the opposite way round from each
        // other, so an update that forgets the rule code changes at least one of these rows.
        exec(QStringLiteral(
            "INSERT INTO GerRiscoCliTransp (CdGerRiscoCli, cdTransp, cdOpIncl, dtIncl, "
            "flSituacao, cdOpExclusao, dtExclusao) VALUES (10, 50, 5, '2026-01-02 00:00:00.000', "
            "1, NULL, NULL), (10, 60, 5, '2026-01-02 00:00:00.000', 2, 6, "
            "'2026-01-03 08:00:00.000'), (12, 50, 5, '2026-01-02 00:00:00.000', 2, 6, "
            "'2026-01-04 08:00:00.000'), (12, 60, 5, '2026-01-02 00:00:00.000', 1, NULL, NULL)"));
        const QString outras = QStringLiteral(
            "SELECT CdGerRiscoCli, cdTransp, cdOpIncl, dtIncl, flSituacao, cdOpExclusao, "
            "dtExclusao FROM GerRiscoCliTransp WHERE CdGerRiscoCli <> 11 ORDER BY CdGerRiscoCli, "
            "cdTransp");
        const QDateTime jan2(QDate(2026, 1, 2), QTime(0, 0));
        const QList<QVariantList> deOutras{
            {10, 50, 5, jan2, 1, QVariant(), QVariant()},
            {10, 60, 5, jan2, 2, 6, QDateTime(QDate(2026, 1, 3), QTime(8, 0))},
            {12, 50, 5, jan2, 2, 6, QDateTime(QDate(2026, 1, 4), QTime(8, 0))},
            {12, 60, 5, jan2, 1, QVariant(), QVariant()}};
        auto* w = abre(101, 11);
        QVERIFY(w);
        auto* disp = filho(w, "vsgTranspCliente");
        auto* vinc = filho(w, "vsgTranspRegra");
        QCOMPARE(nomes(vinc), QStringList{"VIA NORTE"});
        // Removed links do not count as linked: both removed transporters are back on offer.
        QCOMPARE(nomes(disp), (QStringList{"ANTIGA", "RODOVALE"}));
        // The page is found as the grandparent of a widget on it and brought to the front for the
        // picture; the moves below do not need it.
        w->PCProdutos->setCurrentWidget(
            filho<QWidget>(w, "pkTransportadoras")->parentWidget()->parentWidget());
        kdv::test::foto(*w, QStringLiteral("contingencia_transportadoras"));
        seleciona(disp, {"RODOVALE"});
        clica(w, "pbODUmTransp");
        relogio_->advance(37 * 1000);
        salva(w);
        const QString sql = QStringLiteral(
            "SELECT cdTransp, cdOpIncl, dtIncl, flSituacao, cdOpExclusao, dtExclusao FROM "
            "GerRiscoCliTransp WHERE CdGerRiscoCli = 11 ORDER BY cdTransp");
        const QDateTime agora(QDate(2026, 3, 10), QTime(10, 0, 37));
        const QDateTime jan5(QDate(2026, 1, 5), QTime(8, 0));
        const QDateTime jan6(QDate(2026, 1, 6), QTime(8, 0));
        const QDateTime jan1(QDate(2026, 1, 1), QTime(0, 0));
        // Row 50 is reused and not doubled: it has a new operator, a new linking time of 10:00:37
        // and state 1, and keeps operator 4 and January 5 in its removal columns.
        QCOMPARE(linhas(sql), (QList<QVariantList>{{50, 7, agora, 1, 4, jan5},
                                                   {60, 3, jan1, 1, QVariant(), QVariant()},
                                                   {80, 3, jan1, 2, 4, jan6}}));
        QCOMPARE(linhas(outras), deOutras);

        // One hour is added so that the removal time, 11:00:37, can be told from the linking time.
        relogio_->advance(60 * 60 * 1000);
        QCOMPARE(nomes(vinc), (QStringList{"RODOVALE", "VIA NORTE"}));
        clica(w, "pbDOTudoTransp");
        salva(w);
        const QDateTime depois = agora.addSecs(3600);
        // Row 50 now has its old removal stamp replaced by operator 7 and the new time. Row 80 was
        // already removed, so its operator 4 and January 6 stay; marking every row of the rule
        // would have overwritten them.
        QCOMPARE(linhas(sql), (QList<QVariantList>{{50, 7, agora, 2, 7, depois},
                                                   {60, 3, jan1, 2, 7, depois},
                                                   {80, 3, jan1, 2, 4, jan6}}));
        QCOMPARE(linhas(outras), deOutras);
        QCOMPARE(nomes(vinc), QStringList{""});
    }

    // Null texts show empty selections and are saved as "||"; a stale code is dropped; taking a
    // type out of one selection keeps it in the other and on offer; the counters count rows.
    void alertas() {
        // The lists apply to tracked and to logistics trips: their tab is off otherwise.
        exec(QStringLiteral("UPDATE GerRiscoCli SET flViagemLogistica = 1"));
        auto* w = abre(101, 11);
        QVERIFY(w);
        auto* disp = filho(w, "sgSrcAlertasAreaRisco");
        auto* dentro = filho(w, "sgDstAlertasDentroAreaRisco");
        auto* fora = filho(w, "sgDstAlertasForaAreaRisco");
        const auto contadores = [w] {
            return QStringList{filho<QLabel>(w, "lblsgSrcAlertasAreaRisco")->text(),
                               filho<QLabel>(w, "lblsgDstAlertasDentroAreaRisco")->text(),
                               filho<QLabel>(w, "lblsgDstAlertasForaAreaRisco")->text()};
        };
        // Types 4 and 5 are missing here, for the class of 100 and the blank description.
        QCOMPARE(nomes(disp), (QStringList{"ATRASO", "DESVIO", "PARADA"}));
        QCOMPARE(nomes(dentro), QStringList{""});
        // The selections count 0 although each of them shows one blank row, so the counter does
        // not simply take the number of rows on the grid.
        QCOMPARE(contadores(),
                 (QStringList{"Alertas dispon?veis: 3", "Alertas selecionados Dentro da AR: 0",
                              "Alertas selecionados Fora da AR: 0"}));
        // Without a change of its own the rule would have nothing to save, and this test is after
        // what a plain save does to null alert texts.
        renomeia(w, QStringLiteral("ALFA 2"));
        salva(w);
        const QString textos = QStringLiteral(
            "SELECT dsNaoGerarAlertaARisco, dsNaoGerarAlertas FROM GerRiscoCli WHERE "
            "cdGerRiscoCli = %1");
        QCOMPARE(linhas(textos.arg(11)), (QList<QVariantList>{{"||", "||"}}));

        // Moves the open window to rule 12 without opening another one, and so also checks that
        // the lists follow the record.
        QVERIFY(w->QueryPri->locate({QStringLiteral("cdGerRiscoCli")}, {12}));
        settle();
        // The stored text is "|1|999|". Type 1 is ATRASO; 999 names no type and does not appear,
        // not even as a blank entry.
        QCOMPARE(nomes(dentro), QStringList{"ATRASO"});
        QCOMPARE(nomes(fora), QStringList{"DESVIO"});
        // DESVIO is already in the outside selection. Adding it inside as well shows that the two
        // selections are independent.
        seleciona(disp, {"DESVIO", "PARADA"});
        clica(w, "pbODUmDentroAR");
        QCOMPARE(nomes(dentro), (QStringList{"ATRASO", "DESVIO", "PARADA"}));
        seleciona(dentro, {"DESVIO"});
        clica(w, "pbDOUmDentroAR");
        QCOMPARE(nomes(dentro), (QStringList{"ATRASO", "PARADA"}));
        QCOMPARE(nomes(fora), QStringList{"DESVIO"});
        // Unlike products, alert types stay on offer after they have been selected.
        QCOMPARE(nomes(disp), (QStringList{"ATRASO", "DESVIO", "PARADA"}));
        w->pg->setCurrentWidget(filho<QWidget>(w, "pkAlertas")->parentWidget()->parentWidget());
        kdv::test::foto(*w, QStringLiteral("contingencia_alertas"));
        QCOMPARE(contadores(),
                 (QStringList{"Alertas dispon?veis: 3", "Alertas selecionados Dentro da AR: 2",
                              "Alertas selecionados Fora da AR: 1"}));
        QVERIFY(w->GetModificado());
        salva(w);
        // The inside text is written from the list on screen: ATRASO (1) and PARADA (3) give
        // "|1|3|". The 999 of the old text is gone, and the outside text comes back unchanged.
        QCOMPARE(linhas(textos.arg(12)), (QList<QVariantList>{{"|1|3|", "|2|"}}));
    }

    // With only the inside right a double-click on an offered type still fills both selections;
    // the outside buttons stay off.
    void alertasSoDentro() {
        QStringList direitos = kdv::ListaDireitosAcesso();
        // Takes away the right for the outside list; the inside one keeps its own, as the two
        // button checks below confirm.
        direitos.removeAll(QStringLiteral("200004023"));
        kdv::ListaDireitosAcesso() = direitos;
        exec(QStringLiteral("UPDATE GerRiscoCli SET flViagemLogistica = 1"));
        auto* w = abre(101, 11);
        QVERIFY(w);
        QVERIFY(!filho<QPushButton>(w, "pbODUmForaAR")->isEnabled());
        QVERIFY(filho<QPushButton>(w, "pbODUmDentroAR")->isEnabled());
        auto* disp = filho(w, "sgSrcAlertasAreaRisco");
        seleciona(disp, {"DESVIO"});
        // The row sent is 1, counted from the first type: ATRASO is 0 and DESVIO is 1, the same
        // one that was selected.
        emit disp->cellDoubleClicked(1, 0);
        settle();
        QCOMPARE(nomes(filho(w, "sgDstAlertasDentroAreaRisco")), QStringList{"DESVIO"});
        QCOMPARE(nomes(filho(w, "sgDstAlertasForaAreaRisco")), QStringList{"DESVIO"});
    }

    // Each list's buttons follow that list's own right: with one right alone, its "all" buttons
    // fill and empty its list, and the other list's buttons stay off.
    void alertasTodosPorDireito_data() {
        QTest::addColumn<QString>("semDireito");
        QTest::addColumn<QString>("lista");
        // In these column names "dentro" and "fora" mean into and out of the tested list, not
        // inside or outside the risk area. For the row "só fora" the button that moves all in is
        // `pbODTudForaAR`.
        QTest::addColumn<QString>("todosDentro");
        QTest::addColumn<QString>("todosFora");
        QTest::addColumn<QString>("outroBotao");
        QTest::newRow("só fora") << "200004022"
                                 << "sgDstAlertasForaAreaRisco"
                                 << "pbODTudForaAR"
                                 << "pbDOTudoForaAR"
                                 << "pbODTudoDentroAR";
        QTest::newRow("só dentro") << "200004023"
                                   << "sgDstAlertasDentroAreaRisco"
                                   << "pbODTudoDentroAR"
                                   << "pbDOTudoDentroAR"
                                   << "pbODTudForaAR";
    }
    void alertasTodosPorDireito() {
        QFETCH(QString, semDireito);
        QFETCH(QString, lista);
        QFETCH(QString, todosDentro);
        QFETCH(QString, todosFora);
        QFETCH(QString, outroBotao);
        QStringList direitos = kdv::ListaDireitosAcesso();
        direitos.removeAll(semDireito);
        kdv::ListaDireitosAcesso() = direitos;
        exec(QStringLiteral("UPDATE GerRiscoCli SET flViagemLogistica = 1"));
        auto* w = abre(101, 11);
        QVERIFY(w);
        QVERIFY(!filho<QPushButton>(w, qPrintable(outroBotao))->isEnabled());
        auto* alvo = filho(w, qPrintable(lista));
        clica(w, qPrintable(todosDentro));
        // The offer can fill the list completely, as no type is selected at the start: rule 11's
        // alert texts are null.
        QCOMPARE(nomes(alvo), (QStringList{"ATRASO", "DESVIO", "PARADA"}));
        clica(w, qPrintable(todosFora));
        QCOMPARE(nomes(alvo), QStringList{""});
        // Filling and emptying the list ends where it began, yet the window still counts as
        // changed.
        QVERIFY(w->GetModificado());
    }

    // Letters typed in a list search it: keys less than a second apart make one text, the first
    // row starting with it becomes the only selected row (a text with no hit leaves the
    // selection), and the status bar shows the text.
    void digitacaoNaLista_data() {
        QTest::addColumn<int>("regra");
        QTest::addColumn<QString>("grade");
        // Per key: milliseconds since the last one, the key, the selected rows after it.
        QTest::addColumn<QList<int>>("esperas");
        QTest::addColumn<QStringList>("teclas");
        QTest::addColumn<QList<QStringList>>("selecionadas");
        QTest::addColumn<QStringList>("status");
        // The waits sit on both sides of the one-second limit. A after 999 ms extends the text to
        // "MA", which matches nothing, so MILHO stays selected. C after 1001 ms starts afresh and
        // finds CAFÉ. X makes "CAX", again without a match, and CAFÉ stays.
        QTest::newRow("produtos na oferta")
            << 11 << "sgSrc" << QList<int>{0, 999, 1001, 0, 0}
            << QStringList{"M", "A", "C", "A", "X"}
            << QList<QStringList>{{"MILHO"}, {"MILHO"}, {"CAFÉ"}, {"CAFÉ"}, {"CAFÉ"}}
            << QStringList{"M", "MA", "C", "CA", "CAX"};
        // The same limit the other way round: 1001 ms makes D a new text and selects DESVIO, 999
        // ms joins E to it as "DE", which still matches.
        QTest::newRow("alertas na oferta")
            << 12 << "sgSrcAlertasAreaRisco" << QList<int>{0, 1001, 999}
            << QStringList{"P", "D", "E"} << QList<QStringList>{{"PARADA"}, {"DESVIO"}, {"DESVIO"}}
            << QStringList{"P", "D", "DE"};
        QTest::newRow("alertas dentro da área")
            << 12 << "sgDstAlertasDentroAreaRisco" << QList<int>{0} << QStringList{"A"}
            << QList<QStringList>{{"ATRASO"}} << QStringList{"A"};
        QTest::newRow("alertas fora da área")
            << 12 << "sgDstAlertasForaAreaRisco" << QList<int>{0} << QStringList{"D"}
            << QList<QStringList>{{"DESVIO"}} << QStringList{"D"};
    }
    void digitacaoNaLista() {
        QFETCH(int, regra);
        QFETCH(QString, grade);
        QFETCH(QList<int>, esperas);
        QFETCH(QStringList, teclas);
        QFETCH(QList<QStringList>, selecionadas);
        QFETCH(QStringList, status);
        exec(QStringLiteral("UPDATE GerRiscoCli SET flViagemLogistica = 1"));
        auto* w = abre(101, regra);
        QVERIFY(w);
        auto* g = filho(w, qPrintable(grade));
        // Starts with no row selected, so that the first selection can come from the key alone.
        g->unselectAllRows();
        for (int i = 0; i < teclas.size(); ++i) {
            // The held clock is moved, so the gap between two keys is exact and does not depend on
            // how fast the test runs.
            relogio_->advance(esperas.at(i));
            QTest::keyClicks(g, teclas.at(i));
            QStringList marcadas;
            // All selected rows are collected, not just the current one, so a search that added
            // its hit to the old selection would fail.
            for (int r : g->selectedRowNumbers())
                marcadas << g->cell(0, r);
            QCOMPARE(marcadas, selecionadas.at(i));
            QCOMPARE(w->panel(1)->text(), status.at(i));
        }
        confereCaixas();
    }

    // Enter in a product list moves the selected products, as the one-product buttons.
    void enterNosProdutos() {
        auto* w = abre(101, 11);
        QVERIFY(w);
        auto* disp = filho(w, "sgSrc");
        seleciona(disp, {"CAFÉ", "MILHO"});
        // Return on the main keyboard here and Enter on the keypad below are different keys in Qt;
        // both have to move the products, one in each direction.
        QTest::keyClick(disp, Qt::Key_Return);
        settle();
        // ARROZ was not selected and stays, so Enter moves the selection and not the whole list.
        QCOMPARE(nomes(disp), QStringList{"ARROZ"});
        QCOMPARE(nomes(w->sgDst), (QStringList{"CAFÉ", "MILHO"}));
        seleciona(w->sgDst, {"CAFÉ"});
        QTest::keyClick(w->sgDst, Qt::Key_Enter);
        settle();
        QCOMPARE(nomes(disp), (QStringList{"ARROZ", "CAFÉ"}));
        QCOMPARE(nomes(w->sgDst), QStringList{"MILHO"});
        QVERIFY(w->ProdutosIncluidos);
        confereCaixas();
    }

    // In a list the search button is no default; leaving the list gives the default back to
    // the search button, or to the save button while the rule is being edited.
    void botaoPadraoNasListas() {
        auto* w = abre(101, 11);
        QVERIFY(w);
        QCOMPARE(w->defaultButton(), w->pbPesquisa);
        auto* disp = filho(w, "sgSrc");
        // The page with the product list is brought forward first, as a widget on a hidden page
        // cannot take the focus.
        w->PCProdutos->setCurrentIndex(0);
        settle();
        disp->setFocus();
        settle();
        QVERIFY(disp->hasFocus());
        // With no default button, Enter stays with the list, where it moves products, and does not
        // start a search.
        QCOMPARE(w->defaultButton(), nullptr);
        w->edtDsNomeRegra->setFocus();
        settle();
        QCOMPARE(w->defaultButton(), w->pbPesquisa);
        disp->setFocus();
        settle();
        // The edit starts while the list has the focus. The choice of default button is therefore
        // checked on leaving the list, not on entering it.
        renomeia(w, QStringLiteral("ALFA 2"));
        w->edtDsNomeRegra->setFocus();
        settle();
        QCOMPARE(w->defaultButton(), w->pbSalva);
    }

    // "Retornar" with links not saved asks; No keeps the dialog, Yes closes it with nothing
    // written.
    void dialogoRetornar() {
        auto d = dialogo(101);
        // MILHO on offer is product 8; the permitted MILHO is product 1.
        QCOMPARE(nomes(d->sgSrc), (QStringList{"DOCES", "FARINHA", "MILHO"}));
        QVERIFY(!d->pbSalva->isEnabled());
        clica(d.get(), "pbODTudoProd");
        // Three products are moved in but two names are added: product 8 is not copied, because
        // its name is already in the permitted list.
        QCOMPARE(nomes(d->sgDst), (QStringList{"ARROZ", "CAFÉ", "DOCES", "FARINHA", "MILHO"}));
        QVERIFY(d->pbSalva->isEnabled());
        d->show();
        kdv::test::foto(*d, QStringLiteral("contingencia_produtos_cliente"));
        // Counting `finished` shows whether the dialog closed. After "No" the count must still be
        // 0, and after "Yes" it must be exactly 1.
        QSignalSpy fechou(d.get(), &QDialog::finished);
        const QString pergunta = QStringLiteral(
            "Existem novos produtos que foram vinculados e ainda não foram gravados. Deseja "
            "descartá-los?");
        caixas_->answer(MsgButton::No, pergunta);
        d->pbRetornaClick();
        QCOMPARE(fechou.size(), 0);
        caixas_->answer(MsgButton::Yes, pergunta);
        d->pbRetornaClick();
        confereCaixas();
        QCOMPARE(fechou.size(), 1);
        QCOMPARE(d->result(), int(QDialog::Rejected));
        QVERIFY(!d->Gravou);
        // The database still has the three seeded products, although DOCES and FARINHA were in the
        // list when the dialog closed.
        QCOMPARE(permitidos(101), (QList<QVariantList>{{1}, {2}, {3}}));
    }

    // Two selected products removed at once; all removed, then one linked again and saved.
    // Another customer's products stay as they are and do not count as this customer's.
    void dialogoRemocoes() {
        // Customers 100 and 102 lie on either side of 101, with products it also has. A delete
        // that does not limit itself to the one customer, or compares codes by range, would reach
        // one of them.
        exec(QStringLiteral(
            "INSERT INTO CliProd (cdCli, cdProd) VALUES (102, 1), (102, 2), (100, 1), (100, 2)"));
        exec(
            QStringLiteral("INSERT INTO CliProdNaoPerm (cdCli, cdProd) VALUES (102, 5), (100, 5)"));
        // Each removal asks first, No by default.
        const auto pergunta = [](const char* texto) {
            return kdv::test::ExpectedBox{.text = QString::fromUtf8(texto),
                                          .icon = {},
                                          .caption = QStringLiteral("Confirmação"),
                                          .buttons = MsgButton::Yes | MsgButton::No,
                                          .defaultButton = MsgButton::No};
        };
        const char* selecionados =
            "Confirma exclusão do(s) produto(s) selecionado(s) da lista de produtos vinculados ao "
            "cliente?";
        auto d = dialogo(101);
        const QList<QVariantList> antes = permitidos(101);
        const QStringList vinculados = nomes(d->sgDst);
        QCOMPARE(antes.size(), 3);
        seleciona(d->sgDst, {"ARROZ", "CAFÉ"});
        // First answered "No": neither the table nor the list may change. The selection is made
        // anew before the second try.
        caixas_->answer(MsgButton::No, pergunta(selecionados));
        clica(d.get(), "pbDOUmProd");
        confereCaixas();
        QCOMPARE(permitidos(101), antes);
        QCOMPARE(nomes(d->sgDst), vinculados);
        seleciona(d->sgDst, {"ARROZ", "CAFÉ"});
        caixas_->answer(MsgButton::Yes, pergunta(selecionados));
        clica(d.get(), "pbDOUmProd");
        confereCaixas();
        // The rows are gone as soon as the question is answered, with no "Salvar" in between.
        QCOMPARE(permitidos(101), (QList<QVariantList>{{1}}));
        QCOMPARE(permitidos(100), (QList<QVariantList>{{1}, {2}}));
        QCOMPARE(permitidos(102), (QList<QVariantList>{{1}, {2}}));
        QCOMPARE(nomes(d->sgDst), QStringList{"MILHO"});
        // Six rows are the title and five products: DOCES, FARINHA and MILHO from before, and the
        // returned ARROZ and CAFÉ.
        QVERIFY(d->sgSrc->rows() == 6);
        QVERIFY(!d->pbSalva->isEnabled());

        // The two lists are emptied one after the other, each with its own question, so that all
        // seven products come back to the offer.
        caixas_->answer(MsgButton::Yes, pergunta("Confirma exclusão de todos os produtos não "
                                                 "permitidos do cliente?"));
        clica(d.get(), "pbDOTodosProdNaoPerm");
        caixas_->answer(MsgButton::Yes,
                        pergunta("Confirma exclusão de todos os produtos vinculados ao cliente?"));
        clica(d.get(), "pbDOTudoProd");
        confereCaixas();
        QCOMPARE(permitidos(101), QList<QVariantList>{});
        QCOMPARE(linhas(QStringLiteral("SELECT cdCli, cdProd FROM CliProdNaoPerm ORDER BY cdCli")),
                 (QList<QVariantList>{{100, 5}, {102, 5}}));
        QCOMPARE(permitidos(100), (QList<QVariantList>{{1}, {2}}));
        QCOMPARE(permitidos(102), (QList<QVariantList>{{1}, {2}}));
        // ERVAS has returned from the refused products. MILHO appears twice, as products 1 and 8;
        // with the permitted list empty neither is held back by its name.
        QCOMPARE(nomes(d->sgSrc),
                 (QStringList{"ARROZ", "CAFÉ", "DOCES", "ERVAS", "FARINHA", "MILHO", "MILHO"}));
        // Removals are already stored and leave nothing pending, so they do not enable the save
        // button.
        QVERIFY(!d->pbSalva->isEnabled());
        seleciona(d->sgSrc, {"ARROZ"});
        clica(d.get(), "pbODUmProd");
        QVERIFY(d->pbSalva->isEnabled());
        d->pbSalvaClick();
        confereCaixas();
        QVERIFY(d->Gravou);
        QCOMPARE(d->result(), int(QDialog::Accepted));
        // Just ARROZ is stored. The save did not bring back the products removed earlier.
        QCOMPARE(permitidos(101), (QList<QVariantList>{{2}}));
    }

    // "Salvar" of the customer-products dialog waits for a new link in either list.
    void dialogoSalvarHabilitado_data() {
        // One row per list: the button that moves a product into the permitted list and the one
        // for the refused list. Each must enable saving on its own.
        QTest::addColumn<QString>("botao");
        QTest::newRow("permitidos") << "pbODUmProd";
        QTest::newRow("não permitidos") << "pbODUmProdNaoPerm";
    }
    void dialogoSalvarHabilitado() {
        QFETCH(QString, botao);
        auto d = dialogo(101);
        QVERIFY(!d->pbSalva->isEnabled());
        seleciona(d->sgSrc, {"DOCES"});
        clica(d.get(), qPrintable(botao));
        QVERIFY(d->pbSalva->isEnabled());
        confereCaixas();
    }

    // A product named as one already permitted is not copied; a second save writes no second
    // row; links go to both lists.
    void dialogoVinculos() {
        auto d = dialogo(101);
        // The offered MILHO is product 8, while product 1 of the same name is already permitted.
        // The list stays at three names, and with no new link the save button remains off.
        seleciona(d->sgSrc, {"MILHO"});
        clica(d.get(), "pbODUmProd");
        QCOMPARE(nomes(d->sgDst), (QStringList{"ARROZ", "CAFÉ", "MILHO"}));
        QVERIFY(!d->pbSalva->isEnabled());
        seleciona(d->sgSrc, {"DOCES"});
        clica(d.get(), "pbODUmProd");
        seleciona(d->sgSrc, {"FARINHA"});
        clica(d.get(), "pbODUmProdNaoPerm");
        d->pbSalvaClick();
        QVERIFY(d->Gravou);
        // Product 4 has been added and product 8 has not.
        QCOMPARE(permitidos(101), (QList<QVariantList>{{1}, {2}, {3}, {4}}));

        // Every listed product is written again: the stored ones are left as they are.
        auto d2 = dialogo(101);
        QCOMPARE(nomes(d2->sgDst), (QStringList{"ARROZ", "CAFÉ", "DOCES", "MILHO"}));
        // Called directly, since a freshly opened dialog has its save button disabled and a click
        // on it would do nothing. The save itself still goes through and sets `Gravou`.
        d2->pbSalvaClick();
        confereCaixas();
        QVERIFY(d2->Gravou);
        QCOMPARE(permitidos(101), (QList<QVariantList>{{1}, {2}, {3}, {4}}));
        // The seeded row for product 5 still has a null operator, so neither save rewrote it;
        // product 6 has one row with operator 7 after both.
        QCOMPARE(linhas(QStringLiteral("SELECT cdCli, cdProd, cdOp FROM CliProdNaoPerm ORDER BY "
                                       "cdProd")),
                 (QList<QVariantList>{{101, 5, QVariant()}, {101, 6, 7}}));
    }

    // A delete that fails leaves the rows where they were; a save that fails writes nothing
    // and keeps the dialog with its links.
    void dialogoFalhas() {
        auto d = dialogo(101);
        // The table is dropped after the dialog has read its lists, so opening succeeds and the
        // first statement to fail is the delete.
        exec(QStringLiteral("DROP TABLE CliProdNaoPerm"));
        seleciona(d->sgDstNaoPerm, {"ERVAS"});
        // Two boxes in this order: the question, then the error raised by the delete.
        caixas_->answer(MsgButton::Yes,
                        QStringLiteral("Confirma exclusão do(s) produto(s) selecionado(s) da "
                                       "lista de produtos não permitidos do cliente?"));
        caixas_->answer(MsgButton::Ok);  // the database's error
        clica(d.get(), "pbDOUmProdNaoPerm");
        confereCaixas();
        // ERVAS has to stay in its list and out of the offer, because its removal was not carried
        // out.
        QCOMPARE(nomes(d->sgDstNaoPerm), QStringList{"ERVAS"});
        QVERIFY(!nomes(d->sgSrc).contains(QStringLiteral("ERVAS")));

        // One link for a table that exists and one for the dropped table, so that the save fails
        // with one of its two writes possible.
        seleciona(d->sgSrc, {"DOCES"});
        clica(d.get(), "pbODUmProd");
        seleciona(d->sgSrc, {"FARINHA"});
        clica(d.get(), "pbODUmProdNaoPerm");
        caixas_->answer(MsgButton::Ok);
        QSignalSpy fechou(d.get(), &QDialog::finished);
        d->pbSalvaClick();
        confereCaixas();
        QVERIFY(caixas_->shown().last().text.startsWith(
            QStringLiteral("Ocorreu um erro e os produtos não foram vinculados.\r\n\r\n")));
        // The fixed text with its two line breaks is 55 characters long. Anything beyond that is
        // the detail added after it, so the check asks for a message that also says what went
        // wrong.
        QVERIFY(caixas_->shown().last().text.size() > 55);
        QCOMPARE(fechou.size(), 0);
        QVERIFY(!d->Gravou);
        // DOCES could have been written to its own table, but it is not there: the two lists are
        // saved together or not at all.
        QCOMPARE(permitidos(101), (QList<QVariantList>{{1}, {2}, {3}}));
        // The unsaved link is still in the list and the save button is still on, so the operator
        // can try again without repeating the move.
        QCOMPARE(nomes(d->sgDst), (QStringList{"ARROZ", "CAFÉ", "DOCES", "MILHO"}));
        QVERIFY(d->pbSalva->isEnabled());
    }

    // The export of the permitted products: nothing without any; otherwise the file with the
    // risk column.
    void dialogoExporta() {
        // Customer 102 has no permitted products. The export must stop before a file name is asked
        // for, which the empty list of requests shows.
        auto vazio = dialogo(102);
        vazio->btnExportPermitidosClick();
        QCOMPARE(arquivos_->requests().size(), 0);

        // The folder is deleted with this object at the end of the test, so the file has to be
        // read before that.
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath(QStringLiteral("produtos.csv"));
        // The file name and the export dialog are both scripted before the click, as the export
        // runs through within it.
        arquivos_->answer(arquivo);
        auto d = dialogo(101);
        QStringList recusas;
        modais_->expect(kdv::test::answerExportDialog({QStringLiteral("csv")}, &recusas));
        QTest::mouseClick(d->btnExportPermitidos, Qt::LeftButton);
        QCOMPARE(recusas, QStringList());
        QCOMPARE(modais_->unexpected(), QStringList());
        QCOMPARE(arquivos_->unexpected(), QStringList());
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString texto = QString::fromUtf8(f.readAll());
        QVERIFY2(texto.contains(QStringLiteral("PRODUTO DE RISCO")), qPrintable(texto));
        const QStringList l = texto.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Four lines: the column titles and the three products of customer 101 by name. Empty
        // parts are skipped, so a line break at the end of the file does not count as a fifth.
        QCOMPARE(l.size(), 4);
        QVERIFY2(l[1].contains(QStringLiteral("ARROZ")) && l[1].contains(QStringLiteral("NÃO")),
                 qPrintable(l[1]));
        QVERIFY2(l[3].contains(QStringLiteral("MILHO")) && l[3].contains(QStringLiteral("SIM")),
                 qPrintable(l[3]));
        // A null risk mark is exported as "NÃO" too.
        QVERIFY2(l[2].contains(QStringLiteral("CAFÉ")) && l[2].contains(QStringLiteral("NÃO")),
                 qPrintable(l[2]));
    }
};

QTEST_MAIN(TestListas)
#include "tst_listas.moc"
