// The DDRs of a customer's shippers on the page "Seguros/Pesquisa", driven through the list's
// buttons offscreen with scripted boxes: answers of the write procedure, the save's checks, the
// delete of a DDR a rule uses, the export and the history.

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "core/forms/SubCadastro.h"
#include "customers/DdrCliente.h"
#include "db/procedures/EmbeddedProcedures.h"
#include "platform/base/Clock.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/data/DataSet.h"
#include "tests/customers/AmbienteCliente.h"
#include "tests/support/ScriptedFiles.h"
#include "tests/support/WrittenRows.h"

using kdv::forms::SubCadastro;
using kdv::ui::MsgButton;
using kdv::ui::MsgIcon;

namespace {

// BOA MESA (101) with the shippers VALE VERDE (150) and SERRA (151) and the insurer ESTRADA
// (141); DDR 1 of VALE VERDE is used by rule 901, DDR 2 of SERRA by none.
struct Ambiente : kdv::test::AmbienteCliente {
    // Set at the end of the constructor, once the seed rows are stored. The helpers below reach
    // the page, the list and the editor's controls through this pointer, so seeds a test needs in
    // the first reading have to go in before abre runs.
    TfrmCadCliente* w = nullptr;

    // Seeds run from the referenced rows to the referring ones (people, then shipper and insurer,
    // then their links and DDRs), and the window opens last so that its list reads them. Rows
    // changed in the table after this point do not show until the list is read again.
    Ambiente() {
        // Operator 7 is the one the editor's saves are expected to carry: gravaEHistorico and
        // linhasInteiras look for 7 in the written rows.
        db->exec(
            QStringLiteral("INSERT INTO OP (CDOP, DSNOMEACESSO, DSNOMEOP, FLATIVO) VALUES "
                           "(7, 'ANA', 'ANA PAULA', 1)"));
        db->exec(QStringLiteral(
            "INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, nrCGCCPF, dsNome, CdCid) VALUES "
            "(150, 'J', '41222333000142', 'VALE VERDE', 1), "
            "(151, 'J', '42333444000199', 'SERRA', 1), "
            "(141, 'J', '88123456000190', 'ESTRADA', 1)"));
        db->exec(QStringLiteral("INSERT INTO EMBARCADOR (cdEmbarcador) VALUES (150), (151)"));
        db->exec(QStringLiteral("INSERT INTO SEGURADORA (cdSeg) VALUES (141)"));
        db->exec(
            QStringLiteral("INSERT INTO EMBARCACLI (CDCLI, CDEMBARCADOR) VALUES (101, 150), "
                           "(101, 151)"));
        // IDENTITY_INSERT allows the fixed numbers 1 and 2, which the tests use to select a DDR
        // and, with "> 2", to find a newly added one. It goes off again so that later inserts get
        // their number from the table. DDR 2 has no insurer, which gravaEHistorico needs for its
        // null old value.
        db->exec(QStringLiteral(
            "SET IDENTITY_INSERT CliEmbarcadorDDR ON;"
            "INSERT INTO CliEmbarcadorDDR (cdCliEmbarcadorDDR, cdCli, cdEmbarcador, cdSeg, dsDDR, "
            "dtValidadeDDR) VALUES (1, 101, 150, 141, 'DDR-150', '2026-12-31'), "
            "(2, 101, 151, NULL, 'DDR-151', '2026-10-31');"
            "SET IDENTITY_INSERT CliEmbarcadorDDR OFF"));
        // The rule belongs to customer 102 while DDR 1 belongs to 101. The refusals in exclusao
        // and procedimentosRecusam therefore follow the link to the DDR, not the customer of the
        // rule.
        db->exec(
            QStringLiteral("INSERT INTO GerRiscoCli (cdGerRiscoCli, CdCli, "
                           "cdCliEmbarcadorDDR) VALUES (901, 102, 1)"));
        w = abre(101);
        mostraPagina();
    }
    // respostas and exigidos put their own function under the name of the write procedure in a
    // registry shared by the whole process. Registering the procedures again here keeps that
    // function from answering the next test, and drops the one in exigidos that refers to a local
    // counter.
    ~Ambiente() {
        kdv::db::registerCustomerResearchProcedures(kdv::db::ProcedureRegistry::instance());
    }
    // QTabWidget keeps its pages in an inner QStackedWidget, so a page is recognised by a stacked
    // parent with a tab widget above it. The walk goes on to the top of the window and selects the
    // page at each level, because a page inside a hidden outer tab would stay hidden too.
    void mostraPagina() const {
        for (QWidget* c = w->aba(QStringLiteral("Seguros/Pesquisa")); c; c = c->parentWidget())
            if (auto* pilha = qobject_cast<QStackedWidget*>(c->parentWidget()))
                if (auto* t = qobject_cast<QTabWidget*>(pilha->parentWidget()))
                    t->setCurrentWidget(c);
        kdv::test::assenta();
    }
    // The window can hold several SubCadastro lists, so the wanted one is told apart by the name
    // in its description. The function returns a pointer, where QVERIFY cannot be used since it
    // returns without a value; qFatal ends the run instead of handing back null.
    SubCadastro* lista() const {
        for (auto* s : w->findChildren<SubCadastro*>())
            if (s->descricao().nome == QLatin1String(kdv::customers::kListaDDR))
                return s;
        qFatal("no DDR list");
    }
    // Both the object name and the class must match: a control of that name but of another class
    // also counts as not found and ends the run with the name in the message.
    template <class T>
    T* filho(const char* nome) const {
        T* c = w->findChild<T*>(QLatin1String(nome));
        if (!c)
            qFatal("no control %s", nome);
        return c;
    }
    // A mouse click on a disabled button does nothing, so the state is checked first and the
    // failure names the button. A failed QVERIFY2 leaves this helper only; the test is marked as
    // failed but its next lines still run.
    void clica(QPushButton* b) const {
        QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
        QTest::mouseClick(b, Qt::LeftButton);
        kdv::test::assenta();
    }
    // The editor filled and saved.
    void preenche(const QVariant& embarcador, const QVariant& seguradora, const QString& numero,
                  const QString& validade) const {
        // These lines fill the four boxes and stop there; the caller presses pbSalva or pbCancela
        // itself. The tests pass 0 for no insurer, which gravaEHistorico finds stored as NULL, and
        // exigidos passes -1 for no shipper.
        filho<kdv::controls::DBLookupComboBox>("cbEmbarcadorDDR")->setKeyValue(embarcador);
        filho<kdv::controls::DBLookupComboBox>("cbSeguradoraDDR")->setKeyValue(seguradora);
        filho<QLineEdit>("edNumeroDDR")->setText(numero);
        filho<QLineEdit>("edValidadeDDR")->setText(validade);
    }
    // Moves the current record of the list's data set, which is the row that a following delete or
    // double click works on.
    void selecionaDDR(int cd) const {
        QVERIFY(lista()->dados()->locate({QStringLiteral("cdCliEmbarcadorDDR")}, {cd}));
    }
};

}  // namespace

// Each test builds its own Ambiente, so rows, window and scripted boxes start afresh and the tests
// do not depend on their order. Answers are queued before the action that raises the box, in the
// order the boxes will appear.
class TestDdrCli : public QObject {
    Q_OBJECT
private slots:
    // "linhas" is the SELECT that the replaced procedure returns, and "modo" is the list's state
    // after the save: 0 when the editor has closed, 1 when it is still adding. A single row with
    // code 0 is the one answer here that closes it.
    void respostas_data() {
        QTest::addColumn<QString>("linhas");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<int>("modo");
        QTest::addColumn<int>("icone");
        // WHERE 1 = 0 returns the two columns without a row. The procedure then gives no text of
        // its own, the editor shows its general failure message and the typed values stay open for
        // another attempt.
        QTest::newRow("sem linha")
            << "SELECT 0 AS cdErro, 'x' AS dsErro WHERE 1 = 0"
            << "Falha durante a tentativa de salvar a DDR do embarcador, por favor tente novamente."
            << "Atenção" << 1 << int(MsgIcon::Warning);
        QTest::newRow("zero") << "SELECT 0 AS cdErro, 'Gravada.' AS dsErro"
                              << "Gravada."
                              << "Inserção" << 0 << int(MsgIcon::Information);
        QTest::newRow("recusa") << "SELECT 4 AS cdErro, 'Recusada.' AS dsErro"
                                << "Recusada."
                                << "Atenção" << 1 << int(MsgIcon::Warning);
        // Both rows carry code 0 and the save still counts as failed: more than one row is a
        // warning, with the texts joined by a line break into "A.\nB.".
        QTest::newRow("varias") << "SELECT 0 AS cdErro, 'A.' AS dsErro UNION ALL SELECT 0, 'B.'"
                                << "A.\nB."
                                << "Atenção" << 1 << int(MsgIcon::Warning);
    }

    void respostas() {
        QFETCH(QString, linhas);
        QFETCH(QString, texto);
        QFETCH(QString, titulo);
        QFETCH(int, modo);
        QFETCH(int, icone);
        Ambiente a;
        // Added after Ambiente is built, so that this function is the one found under the name
        // when the save runs. It ignores the parameters and writes nothing, which leaves the
        // handling of the answer as the only thing tested. The SQL is captured by value.
        kdv::db::ProcedureRegistry::instance().add(
            QStringLiteral("SpCliEmbarcadorDDRInsereAltera"),
            [linhas](kdv::db::ProcedureContext& c, QList<kdv::db::ProcParam>&) {
                return kdv::db::selectResult(c, linhas, {});
            });
        a.clica(a.lista()->pbAdiciona());
        QCOMPARE(a.lista()->modo(), 1);
        a.preenche(151, 0, QStringLiteral("NOVA"), QStringLiteral("01/02/2027"));
        // Queued ahead of the click because the box opens, and has to be answered, while the click
        // is still being handled.
        a.caixas->answer(MsgButton::Ok, texto);
        a.clica(a.lista()->pbSalva());
        QCOMPARE(a.caixas->unexpected(), QStringList());
        QCOMPARE(a.caixas->shown().last().caption, titulo);
        QCOMPARE(int(a.caixas->shown().last().icon), icone);
        QCOMPARE(a.lista()->modo(), modo);
    }

    // The write itself: the empty insurer stored as NULL, a number of blanks refused, an edit
    // changing its own row; the history keeps old and new values.
    void gravaEHistorico() {
        Ambiente a;
        a.clica(a.lista()->pbAdiciona());
        a.preenche(151, 0, QStringLiteral("   "), QStringLiteral("01/02/2027"));
        a.caixas->answer(MsgButton::Ok, QStringLiteral("Favor informar o número da DDR."));
        a.clica(a.lista()->pbSalva());
        QCOMPARE(a.lista()->modo(), 1);

        // The leading blank is deliberate. Three blanks were refused above as no number, yet this
        // value is expected back as " DDR-NOVA": blanks are ignored when checking for an empty
        // number but kept when storing it.
        a.filho<QLineEdit>("edNumeroDDR")->setText(QStringLiteral(" DDR-NOVA"));
        a.caixas->answer(MsgButton::Ok);
        a.clica(a.lista()->pbSalva());
        QCOMPARE(a.caixas->shown().last().caption, QStringLiteral("Inserção"));
        QCOMPARE(a.lista()->modo(), 0);
        // The seeds hold numbers 1 and 2, so "> 2" picks the added row alone. The CASE turns a
        // null insurer into 1, and the last column is the operator.
        QCOMPARE(
            a.db->rows(QStringLiteral(
                "SELECT cdEmbarcador, CASE WHEN cdSeg IS NULL THEN 1 ELSE 0 END, dsDDR, cdOp FROM "
                "CliEmbarcadorDDR WHERE cdCliEmbarcadorDDR > 2")),
            (QList<QVariantList>{{151, 1, QStringLiteral(" DDR-NOVA"), 7}}));
        // Two seeded rows and the new one, counted in the list's own data set: a successful save
        // brings the new DDR into the list without the test reopening it.
        QCOMPARE(a.lista()->dados()->recordCount(), 3);

        a.selecionaDDR(2);
        // The grid's signal is emitted directly, so no cell position has to be worked out. It
        // opens the current record, here DDR 2, for change, which is mode 2.
        emit a.lista()->grade()->recordDoubleClicked();
        QCOMPARE(a.lista()->modo(), 2);
        QCOMPARE(a.filho<QLineEdit>("edNumeroDDR")->text(), QStringLiteral("DDR-151"));
        a.filho<kdv::controls::DBLookupComboBox>("cbSeguradoraDDR")->setKeyValue(141);
        a.filho<QLineEdit>("edNumeroDDR")->setText(QStringLiteral("DDR-151B"));
        a.caixas->answer(MsgButton::Ok);
        a.clica(a.lista()->pbSalva());
        QCOMPARE(a.caixas->shown().last().caption, QStringLiteral("Alteração"));
        // Still three rows after the second save: the change went into DDR 2 and added no row.
        QCOMPARE(a.db->value(QStringLiteral("SELECT COUNT(*) FROM CliEmbarcadorDDR")).toInt(), 3);
        QCOMPARE(a.db->rows(QStringLiteral("SELECT cdSeg, dsDDR FROM CliEmbarcadorDDR WHERE "
                                           "cdCliEmbarcadorDDR = 2")),
                 (QList<QVariantList>{{141, QStringLiteral("DDR-151B")}}));

        auto* abas = a.filho<QTabWidget>("pcDDR");
        abas->setCurrentIndex(1);
        kdv::test::assenta();
        auto* hist = a.filho<kdv::data::DataSet>("qHistoricoDDR");
        // One row for the added DDR and one for the changed DDR 2. The refused blank number left
        // none, and the seeds, inserted straight into the table, have none either. Both show at
        // once, so the tab is not limited to the selected DDR.
        QCOMPARE(hist->recordCount(), 2);
        hist->first();  // newest first: the change
        QCOMPARE(hist->fieldByName(QStringLiteral("dsDDRAnt")).asString(),
                 QStringLiteral("DDR-151"));
        QCOMPARE(hist->fieldByName(QStringLiteral("dsDDRNovo")).asString(),
                 QStringLiteral("DDR-151B"));
        QCOMPARE(hist->fieldByName(QStringLiteral("SeguradoraNovo")).asString(),
                 QStringLiteral("ESTRADA"));
        QVERIFY(hist->fieldByName(QStringLiteral("SeguradoraAnt")).isNull());
        QCOMPARE(a.caixas->unexpected(), QStringList());
    }

    // What the editor hands to the procedure, read back as the rows it wrote: a new DDR with
    // an insurer, and every box of a stored one changed; the other DDR stays as it was.
    void linhasInteiras() {
        Ambiente a;
        a.clica(a.lista()->pbAdiciona());
        a.preenche(151, 141, QStringLiteral("DDR-NOVA"), QStringLiteral("15/03/2027"));
        a.caixas->answer(MsgButton::Ok);
        a.clica(a.lista()->pbSalva());
        a.selecionaDDR(2);
        emit a.lista()->grade()->recordDoubleClicked();
        // Each value differs from what DDR 2 held: shipper 151 becomes 150, no insurer becomes
        // 141, and number and validity change as well. A box that did not reach the procedure
        // would leave its old value in the row.
        a.preenche(150, 141, QStringLiteral("DDR-X"), QStringLiteral("20/04/2028"));
        a.caixas->answer(MsgButton::Ok);
        a.clica(a.lista()->pbSalva());
        QCOMPARE(a.caixas->unexpected(), QStringList());
        // "~" is a null and "agora" a time of this run. The added row gets both times; the changed
        // one gets the last time and keeps its null in the one before, as the seed left it. Dates
        // typed day first, such as 15/03/2027, are stored as midnight of 2027-03-15.
        KDV_COMPARE_ROWS(
            kdv::test::rows::CliEmbarcadorDDR,
            kdv::test::readRows(*a.db, kdv::test::rows::CliEmbarcadorDDR),
            (QStringList{"101|150|141|DDR-150|2026-12-31 00:00:00.000|~|~|~",
                         "101|150|141|DDR-X|2028-04-20 00:00:00.000|7|~|agora",
                         "101|151|141|DDR-NOVA|2027-03-15 00:00:00.000|7|agora|agora"}));
    }

    // The editor's own checks, in their order, each a warning under "Atenção": the row stays
    // being added and nothing reaches the procedure.
    void exigidos_data() {
        // Two of the rows lack more than one value to fix the order of the checks: with everything
        // empty the shipper is asked for, and with number and validity empty the number is. One
        // warning appears per attempt.
        QTest::addColumn<int>("embarcador");
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("validade");
        QTest::addColumn<QString>("texto");
        QTest::newRow("sem embarcador") << -1 << "N-1"
                                        << "01/02/2027"
                                        << "Favor informar o embarcador.";
        QTest::newRow("tudo vazio") << -1 << ""
                                    << ""
                                    << "Favor informar o embarcador.";
        QTest::newRow("número em branco") << 151 << "  "
                                          << "01/02/2027"
                                          << "Favor informar o número da DDR.";
        QTest::newRow("sem número nem validade") << 151 << ""
                                                 << ""
                                                 << "Favor informar o número da DDR.";
        QTest::newRow("sem validade") << 151 << "N-1"
                                      << ""
                                      << "Favor informar a validade";
    }
    void exigidos() {
        QFETCH(int, embarcador);
        QFETCH(QString, numero);
        QFETCH(QString, validade);
        QFETCH(QString, texto);
        Ambiente a;
        int chamadas = 0;
        // This version would answer with success, so a check that let the row through would show
        // as a call in "chamadas" and as a closed editor, not merely as a different message.
        kdv::db::ProcedureRegistry::instance().add(
            QStringLiteral("SpCliEmbarcadorDDRInsereAltera"),
            [&chamadas](kdv::db::ProcedureContext& c, QList<kdv::db::ProcParam>&) {
                ++chamadas;
                return kdv::db::selectResult(c, QStringLiteral("SELECT 0 AS cdErro, 'x' AS dsErro"),
                                             {});
            });
        a.clica(a.lista()->pbAdiciona());
        a.preenche(embarcador, 0, numero, validade);
        a.caixas->answer(MsgButton::Ok, kdv::test::ExpectedBox{.text = texto,
                                                               .icon = MsgIcon::Warning,
                                                               .caption = QStringLiteral("Atenção"),
                                                               .buttons = MsgButton::Ok});
        a.clica(a.lista()->pbSalva());
        QCOMPARE(a.caixas->unexpected(), QStringList());
        // An empty list of unexpected boxes would also result if no box had opened. That the
        // queued answer was used up is what proves the warning appeared.
        QCOMPARE(a.caixas->pending(), 0);
        QCOMPARE(chamadas, 0);
        QCOMPARE(a.lista()->modo(), 1);
        QCOMPARE(a.db->value(QStringLiteral("SELECT COUNT(*) FROM CliEmbarcadorDDR")).toInt(), 2);
    }

    // "Adicionar" opens the editor with today's validity; "Cancelar" leaves it empty again,
    // with no shipper, insurer or number, and nothing written.
    void adicionaECancela() {
        // The clock is set before the window is created and outlives it, since locals are
        // destroyed in reverse order. That fixes "today" at 10 March 2026 and lets the validity be
        // compared with the exact text 10/03/2026.
        kdv::base::ManualClock relogio(QDateTime(QDate(2026, 3, 10), QTime(8, 0)));
        Ambiente a;
        auto* validade = a.filho<QLineEdit>("edValidadeDDR");
        QCOMPARE(validade->text(), QString());
        QVERIFY(!validade->isEnabled());
        a.clica(a.lista()->pbAdiciona());
        QCOMPARE(a.lista()->modo(), 1);
        QVERIFY(validade->isEnabled());
        QCOMPARE(validade->text(), QStringLiteral("10/03/2026"));
        QVERIFY(!a.lista()->pbAdiciona()->isEnabled());

        a.preenche(151, 141, QStringLiteral("N-9"), QStringLiteral("01/02/2027"));
        a.clica(a.lista()->pbCancela());
        QCOMPARE(a.lista()->modo(), 0);
        QCOMPARE(validade->text(), QString());
        QCOMPARE(a.filho<QLineEdit>("edNumeroDDR")->text(), QString());
        // "No choice" is accepted as 0, as a negative key or as an empty variant, whose toInt() is
        // 0 as well.
        QVERIFY(a.filho<kdv::controls::DBLookupComboBox>("cbEmbarcadorDDR")->keyValue().toInt() <=
                0);
        QVERIFY(a.filho<kdv::controls::DBLookupComboBox>("cbSeguradoraDDR")->keyValue().toInt() <=
                0);
        QCOMPARE(a.db->value(QStringLiteral("SELECT COUNT(*) FROM CliEmbarcadorDDR")).toInt(), 2);
        QCOMPARE(a.caixas->unexpected(), QStringList());
    }

    void dataInvalida() {
        Ambiente a;
        a.clica(a.lista()->pbAdiciona());
        auto* ed = a.filho<QLineEdit>("edValidadeDDR");
        ed->setText(QStringLiteral("31/02/2027"));
        a.caixas->answer(MsgButton::Ok, QStringLiteral("Data inválida!"));
        // setText does not raise editingFinished, so the signal is sent by hand to run the date
        // check that leaving the box would run. 31 February does not exist: the box warns and the
        // field is emptied instead of being moved to a nearby day.
        emit ed->editingFinished();
        QCOMPARE(a.caixas->shown().last().caption, QStringLiteral("Atenção"));
        QCOMPARE(ed->text(), QString());
    }

    // A DDR a rule points at is refused before the question; when the rules cannot be read the
    // delete stops; an unused one goes after Yes.
    void exclusao() {
        Ambiente a;
        a.selecionaDDR(1);
        a.caixas->answer(MsgButton::Ok, QStringLiteral("Não é possível excluir a DDR pois a mesma\r"
                                                       "está vinculada na regra de contingência!"));
        a.clica(a.lista()->pbRemove());
        QCOMPARE(a.caixas->shown().last().caption, QStringLiteral("Alerta"));
        // One box in total: the refusal came without the question of whether to delete.
        QCOMPARE(a.caixas->shown().size(), 1);

        a.selecionaDDR(2);
        a.caixas->answer(MsgButton::No,
                         QStringLiteral("Confirma a exclusão da DDR do embarcador?"));
        // Answered with No, this leaves DDR 2 stored and selected, so the next click asks the same
        // question about the same row.
        a.clica(a.lista()->pbRemove());
        a.caixas->answer(MsgButton::Yes,
                         QStringLiteral("Confirma a exclusão da DDR do embarcador?"));
        a.caixas->answer(MsgButton::Ok);
        a.clica(a.lista()->pbRemove());
        QCOMPARE(a.caixas->shown().last().caption, QStringLiteral("Exclusão"));
        QCOMPARE(a.db->value(QStringLiteral("SELECT COUNT(*) FROM CliEmbarcadorDDR")).toInt(), 1);
        // One history row for three delete attempts: the refused and the declined one left no
        // trace. A deletion is marked "E" and keeps the old number, with null as the new one.
        QCOMPARE(
            a.db->rows(QStringLiteral(
                "SELECT flOperacao, dsDDRAnt, CASE WHEN dsDDRNovo IS NULL THEN 1 ELSE 0 END FROM "
                "HistCliEmbarcadorDDR")),
            (QList<QVariantList>{{QStringLiteral("E"), QStringLiteral("DDR-151"), 1}}));
        QCOMPARE(a.caixas->unexpected(), QStringList());
        QCOMPARE(a.caixas->pending(), 0);
    }

    void exclusaoSemLeituraDasRegras() {
        Ambiente a;
        // With the table renamed, reading the rules fails instead of finding none. DDR 2 is used
        // by no rule, so if the failure were taken for "no rule" the delete would go on to its
        // question.
        a.db->execNative(QStringLiteral("ALTER TABLE GerRiscoCli RENAME TO GerRiscoCliFora"));
        a.selecionaDDR(2);
        // The message comes partly from the database engine, so no fixed text is queued. Boxes get
        // their default answer, and the checks look for one box that names the table and does not
        // ask for confirmation.
        a.caixas->answerAllWithDefault(true);
        a.clica(a.lista()->pbRemove());
        QCOMPARE(a.caixas->shown().size(), 1);
        QVERIFY(a.caixas->shown().last().text.contains(QStringLiteral("GerRiscoCli"),
                                                       Qt::CaseInsensitive));
        QVERIFY(!a.caixas->shown().last().text.contains(QStringLiteral("Confirma")));
        QCOMPARE(a.db->value(QStringLiteral("SELECT COUNT(*) FROM CliEmbarcadorDDR")).toInt(), 2);
    }

    void exportacao() {
        Ambiente a;
        QTemporaryDir dir;
        kdv::test::ScriptedFileChooser arquivos;
        const QString arquivo = dir.filePath(QStringLiteral("ddr.xlsx"));
        a.caixas->answer(MsgButton::Yes,
                         QStringLiteral("Confirma a exportação das DDRs para o Excel?"));
        // The file chooser is answered between the two boxes: first the question, then the file
        // name, then the report of success.
        arquivos.answer(arquivo);
        a.caixas->answer(MsgButton::Ok, QStringLiteral("DDRs exportadas com sucesso!"));
        a.clica(a.lista()->pbExporta());
        QVERIFY(QFile::exists(arquivo));
        QCOMPARE(a.caixas->shown().last().caption, QStringLiteral("Exportação"));

        // The list keeps its rows in memory, so deleting them in the table is not enough; reabre
        // reads it again. With no row the export stops at one message, before the question and the
        // choice of a file.
        a.db->exec(QStringLiteral("DELETE FROM CliEmbarcadorDDR"));
        a.lista()->reabre();
        a.caixas->answer(MsgButton::Ok, QStringLiteral("Não existem DDRs para exportação!"));
        a.clica(a.lista()->pbExporta());
        QCOMPARE(a.caixas->unexpected(), QStringList());
        QCOMPARE(a.caixas->pending(), 0);
    }

    // The procedures refuse a shipper that is not the customer's, a number the shipper holds
    // already and a DDR a rule uses; nothing is written then.
    void procedimentosRecusam() {
        Ambiente a;
        // Runs the procedure without the editor's checks in front of it. A null CD asks for a new
        // DDR and a number for a change of that one; customer 101, no insurer, the date and
        // operator 7 are fixed.
        const auto grava = [&](const QVariant& cd, int embarcador, const QString& numero) {
            return a.db->rows(
                QStringLiteral("EXEC SpCliEmbarcadorDDRInsereAltera :CD, 101, :EMB, NULL, :NUM, "
                               "'2027-01-01', 7"),
                {{QStringLiteral("CD"), cd},
                 {QStringLiteral("EMB"), embarcador},
                 {QStringLiteral("NUM"), numero}});
        };
        // 141 exists as an insurer but is not linked to customer 101 as a shipper, so the answer
        // is 1. The next call is refused because shipper 150 already holds DDR-150. The third
        // saves DDR 2 under its own number and gets 0: a DDR is no duplicate of itself.
        QCOMPARE(grava(QVariant(), 141, QStringLiteral("X")).value(0).value(0).toInt(), 1);
        QCOMPARE(grava(QVariant(), 150, QStringLiteral("DDR-150")).value(0).value(0).toInt(), 1);
        QCOMPARE(grava(2, 151, QStringLiteral("DDR-151")).value(0).value(0).toInt(), 0);
        QCOMPARE(
            a.db->rows(QStringLiteral("EXEC SpCliEmbarcadorDDRExclui 1, 101, 7")),
            (QList<QVariantList>{{1, QStringLiteral("Não é possível excluir a DDR pois a mesma\r"
                                                    "está vinculada na regra de contingência!")}}));
        QCOMPARE(a.db->value(QStringLiteral("SELECT COUNT(*) FROM CliEmbarcadorDDR")).toInt(), 2);
        // The one history row belongs to the accepted save of DDR 2, whose date changed; the two
        // refused writes and the refused delete added nothing.
        QCOMPARE(a.db->value(QStringLiteral("SELECT COUNT(*) FROM HistCliEmbarcadorDDR")).toInt(),
                 1);
    }

    // Showing the page again for the same customer keeps the list as read.
    void semRecarga() {
        Ambiente a;
        // The row is deleted behind the window's back. If leaving the page and coming back read
        // the list again, it would show one row; the expected two prove that the earlier reading
        // was kept.
        a.db->exec(QStringLiteral("DELETE FROM CliEmbarcadorDDR WHERE cdCliEmbarcadorDDR = 2"));
        a.w->PCCliente->setCurrentIndex(0);
        kdv::test::assenta();
        a.mostraPagina();
        QCOMPARE(a.lista()->dados()->recordCount(), 2);
        a.w->resize(1378, 900);
        kdv::test::assenta();
        a.w->grab().save(QStringLiteral("/tmp/i88_ddr.png"));
    }
};

// Creates the application object and runs the slots of the class. The .moc file has to be included
// after it because a class with Q_OBJECT defined in a .cpp has its generated code compiled here.
QTEST_MAIN(TestDdrCli)
#include "tst_ddrcli.moc"
