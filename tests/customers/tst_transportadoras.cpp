/*
 * Drives the window of a customer's carriers and the window that links carriers to one another
 * through clicks, keystrokes and direct field writes, then compares grids, fields, message boxes
 * and database rows with what is expected. Qt Test calls init before each test run, so a run
 * starts from a new environment seeded with the same carriers, and cleanup destroys it afterwards.
 * A test scripts the answer to a message box before the action that raises it, since the box opens
 * inside that action. confereCaixas then checks that the scripted answers were used up and nothing
 * else appeared.
 */
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>

#include "core/lib/UBuscaID.h"
#include "customers/CadPapelPJ.h"
#include "customers/UCadTranspCli.h"
#include "customers/uDeParaTranspCli.h"
#include "platform/base/Clock.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/controls/DBMaskEdit.h"
#include "platform/controls/DBMemo.h"
#include "platform/controls/DataSetTableModel.h"
#include "platform/controls/StringGrid.h"
#include "platform/controls/TwoListPicker.h"
#include "tests/customers/AmbienteCliente.h"
#include "tests/support/DigitaCelula.h"
#include "tests/support/Foto.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedExport.h"
#include "tests/support/ScriptedFiles.h"
#include "tests/support/WrittenRows.h"

using kdv::data::DataSetState;
using kdv::ui::MsgButton;

namespace {

// The two confirmations differ by dataset state, so scripting one of them also states whether the
// save is expected to be an insertion or a change.
const QString kConfirmaInclusao = QStringLiteral("Confirma INCLUSÃO ?");
const QString kConfirmaAlteracao = QStringLiteral("Confirma ALTERAÇÃO ?");
const QString kSemTransportadora = QStringLiteral(
    "É necessário informar uma Transportadora para que o registro possa ser gravado.");

}  // namespace

// Private slots are run as tests, except init and cleanup; a slot ending in _data supplies the
// rows for the test of the same name. The helpers above the slots stay out of "private slots" so
// that Qt Test does not run them as tests.
class TestTransportadoras : public QObject {
    Q_OBJECT

    std::unique_ptr<kdv::test::AmbienteCliente> amb_;

    // Gives the single value of a query. conta passes it through toInt, where NULL becomes 0, so
    // conta serves both for COUNT(*) and for reading a carrier code.
    QVariant valor(const QString& sql) { return amb_->db->value(sql); }
    int conta(const QString& sql) { return valor(sql).toInt(); }

    // Carriers 301 ALFA, 302 BETA (CNPJ 33.444.555/0001-81), 303 GAMA of customer 101; 304
    // DELTA is a carrier of no customer.
    void carregaTransportadoras() {
        // The seed gives customer 101 three carriers and customer 102 one. Carrier 301 belongs to
        // both, which lets a test see whether work on 101 leaks into 102. Tests that expect 3 rows
        // or 4 after an insertion depend on these numbers.
        auto& db = *amb_->db;
        db.exec(QStringLiteral(
            "INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, nrCGCCPF, dsNome) VALUES "
            "(301, 'J', '11444777000161', 'ALFA CARGAS'), (302, 'J', '33444555000181', "
            "'BETA LOG'), (303, 'J', '55666777000110', 'GAMA TRANSP'), (304, 'J', "
            "'66777888000190', 'DELTA EXPRESS')"));
        db.exec(QStringLiteral("INSERT INTO Transp (cdTransp) VALUES (301), (302), (303), (304)"));
        // Only 301 of customer 101 has an address, and no row names a link, so tests that need
        // links set them by SQL before opening a window.
        db.exec(QStringLiteral(
            "INSERT INTO TranspCli (cdcli, cdtransp, DsEmailNConf) VALUES (101, 301, "
            "'a@alfa.com.br'), (101, 302, NULL), (101, 303, NULL), (102, 301, NULL)"));
    }

    // Opens the window the way the application's registry does, by class name. The customer and
    // operator are filled in before CarregaTransportadoras, so the list is loaded for that
    // customer; operator 7 is the value the save tests later look for in CDOP.
    TfrmCadTranspCli* abreTransp(int cdCli = 101) {
        auto* w = qobject_cast<TfrmCadTranspCli*>(
            kdv::forms::WindowRegistry::create(QStringLiteral("TfrmCadTranspCli"), nullptr));
        w->CdCliente = cdCli;
        w->NomeCliente = QStringLiteral("BOA MESA");
        w->CnpjCliente = QStringLiteral("11222333000181");
        w->CodOperador = 7;
        w->CarregaTransportadoras();
        w->show();
        kdv::test::assenta();
        return w;
    }

    // Builds the link window for customer 101 and places its dataset on cdTransp, which makes that
    // carrier the current one. The wait after locate lets the lists follow the new record before a
    // test reads them. With WA_DeleteOnClose the window is deleted by closing it, so a test must
    // not use the pointer after close().
    TfrmDeParaTranspCli* abreDePara(int cdTransp) {
        auto* d = new TfrmDeParaTranspCli;
        d->setAttribute(Qt::WA_DeleteOnClose);
        d->CdCliente = QStringLiteral("101");
        d->CodOperador = 7;
        d->CarregaTransportadoras();
        d->qryTransp->locate({QStringLiteral("cdtransp")}, {cdTransp});
        kdv::test::assenta();
        return d;
    }

    // Lists the names in column 0 of a grid. Row 0 holds the headings, so reading starts at 1, and
    // blank rows are skipped: a grid with nothing to show yields an empty list. Position 0 of the
    // result is therefore grid row 1 when no blank row comes before it.
    static QStringList nomes(const kdv::controls::StringGrid& g) {
        QStringList l;
        for (int r = 1; r < g.rows(); ++r)
            if (!g.cell(0, r).isEmpty())
                l << g.cell(0, r);
        return l;
    }

    // Fails on a box nobody scripted and on a scripted answer nobody asked for. A failing QCOMPARE
    // returns from this helper only: the test is marked as failed, but its remaining lines still
    // run.
    void confereCaixas() {
        QCOMPARE(amb_->caixas->unexpected(), QStringList());
        QCOMPARE(amb_->caixas->pending(), 0);
    }

private slots:
    // Runs before each test and again before each data row. The pause callback is replaced by one
    // that does nothing, before the test opens a window.
    void init() {
        amb_ = std::make_unique<kdv::test::AmbienteCliente>();
        kdv::lib::setPausaBuscaID([](int) {});
        carregaTransportadoras();
    }
    // Dropping the environment here, rather than on the next assignment in init, ends the database
    // and the scripted boxes of one run before the next begins.
    void cleanup() { amb_.reset(); }

    // Two carriers of one name are told apart by the CNPJ their drop-downs list beside the name;
    // the CNPJ column lists the CNPJ first.
    void transportadorasDeUmNome() {
        // 305 shares the name BETA LOG with 302 but has another CNPJ. It enters CADASTROPFJ and
        // Transp only, so it can be chosen without belonging to a customer yet.
        amb_->db->exec(
            QStringLiteral("INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, nrCGCCPF, dsNome) VALUES "
                           "(305, 'J', '77888999000100', 'BETA LOG')"));
        amb_->db->exec(QStringLiteral("INSERT INTO Transp (cdTransp) VALUES (305)"));
        auto* w = abreTransp();
        w->pbMais->click();
        // recNo counts from 1 and grid rows from 0, so record 1 is row 0.
        const int linha = w->QueryPri->recNo() - 1;
        QComboBox* nome = kdv::test::abreListaDaCelula(w->gtvPrincipal, linha, 0);
        QVERIFY(nome);
        const QStringList linhas = kdv::test::linhasDaLista(nome);
        QCOMPARE(linhas.first(), QStringLiteral("TRANSPORTADORA | CNPJ"));
        QVERIFY(linhas.contains(QStringLiteral("BETA LOG | 33444555000181")));
        QVERIFY(linhas.contains(QStringLiteral("BETA LOG | 77888999000100")));
        // The list has to be open for its own window to be photographed, and it is closed again
        // before the choice is made.
        nome->showPopup();
        kdv::test::foto(*nome->view()->window(), QStringLiteral("transportadoras_nome"));
        nome->hidePopup();
        // The first line of the list is the heading, so a choice is numbered one less than its
        // position in linhas: the line at position 1 is choice 0.
        kdv::test::escolheNaLista(
            w->gtvPrincipal, nome,
            int(linhas.indexOf(QStringLiteral("BETA LOG | 77888999000100"))) - 1);
        // The name alone would fit 302 as well; the code 305 shows that the chosen line, not the
        // first match by name, reached the field.
        QCOMPARE(w->QueryPri->fieldByName(QStringLiteral("CDTRANSP")).value().toInt(), 305);
        QComboBox* cnpj = kdv::test::abreListaDaCelula(w->gtvPrincipal, linha, 1);
        QVERIFY(cnpj);
        QCOMPARE(kdv::test::linhasDaLista(cnpj).first(), QStringLiteral("CNPJ | TRANSPORTADORA"));
        QVERIFY(
            kdv::test::linhasDaLista(cnpj).contains(QStringLiteral("33444555000181 | BETA LOG")));
        // The choice made in the name column also shows in the CNPJ column, with the number of 305
        // and not that of 302.
        QCOMPARE(cnpj->currentText(), QStringLiteral("77888999000100"));
        confereCaixas();
    }

    // Lengths are checked on all three lists before any address: a bad address in the first
    // list does not hide an over-long third list; exactly 8000 passes.
    void limiteDosEmails_data() {
        // The two sizes sit on either side of the limit. In this test "aceita" means accepted by
        // the length check only, since validation fails in both rows.
        QTest::addColumn<int>("tamanho");
        QTest::addColumn<bool>("aceita");
        QTest::newRow("8000") << 8000 << true;
        QTest::newRow("8001") << 8001 << false;
    }
    void limiteDosEmails() {
        QFETCH(int, tamanho);
        QFETCH(bool, aceita);
        auto* w = abreTransp();
        w->pbAlterar->click();
        QCOMPARE(w->QueryPri->state(), DataSetState::Edit);
        // The first list holds text that is no address and the third holds only the letter a. At
        // 8000 the lengths pass and the first list's address is reported; at 8001 the length of
        // the third list is reported instead. The message is what tells the two checks apart, as
        // the result is false both times.
        w->QueryPri->fieldByName(QStringLiteral("DSEMAILNCONF")).setValue(QStringLiteral("não é"));
        w->QueryPri->fieldByName(QStringLiteral("DSEMAILINIVIAG"))
            .setValue(QString(tamanho, QLatin1Char('a')));
        const QString esperado =
            aceita ? QStringLiteral(
                         "Favor verificar os endereços de e-mail informados no campo "
                         "'E-mails para Envio de NÃO CONFORMIDADES da Transportadora'.")
                   : QStringLiteral(
                         "O campo 'E-mails para envio de aviso de INÍCIO DE VIAGEM' "
                         "esta limitado a 8000 caracteres porém atualmente possui "
                         "8001 caracteres.\r\nFavor realizar os devidos ajustes!");
        amb_->caixas->answer(MsgButton::Ok, esperado);
        // Validation is called directly, so no confirmation of a save comes into play and one
        // scripted box is enough.
        QVERIFY(!w->ValidaEmails());
        confereCaixas();
        QCOMPARE(amb_->caixas->shown().last().caption, QStringLiteral("ATENÇÃO"));
    }

    // Each e-mail memo stops at 8000 characters as it is typed: a list one short of it takes
    // one more character, a full one none.
    void memosAte8000_data() {
        QTest::addColumn<QString>("memo");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<int>("antes");
        QTest::addColumn<int>("depois");
        const struct {
            const char* memo;
            const char* campo;
        } memos[] = {{"mmoEmailNConf", "DSEMAILNCONF"},
                     {"mmoEmailFimViag", "DSEMAILFIMVIAG"},
                     {"mmoEmailIniViag", "DSEMAILINIVIAG"}};
        // Three memos with two starting sizes give six rows; addRow puts the memo's name and the
        // size into the tag, so a failure names the case.
        for (const auto& m : memos) {
            QTest::addRow("%s, 7999", m.memo) << m.memo << m.campo << 7999 << 8000;
            QTest::addRow("%s, 8000", m.memo) << m.memo << m.campo << 8000 << 8000;
        }
    }
    void memosAte8000() {
        QFETCH(QString, memo);
        QFETCH(QString, campo);
        QFETCH(int, antes);
        QFETCH(int, depois);
        auto* w = abreTransp();
        w->pbAlterar->click();
        QCOMPARE(w->QueryPri->state(), DataSetState::Edit);
        // The field is filled through the dataset and not by typing thousands of keys. The size
        // check on the memo below shows that the text has arrived in the control before the typing
        // starts.
        w->QueryPri->fieldByName(campo).setValue(QString(antes, QLatin1Char('a')));
        auto* m = w->findChild<kdv::controls::DBMemo*>(memo);
        QVERIFY(m);
        QCOMPARE(m->toPlainText().size(), antes);
        m->setFocus();
        // With the cursor at the end, what is typed is appended, which the comparison below relies
        // on.
        m->moveCursor(QTextCursor::End);
        QTest::keyClicks(m, QStringLiteral("bc"));
        const QString texto = w->QueryPri->fieldByName(campo).asString();
        QCOMPARE(texto.size(), depois);
        // Starting at 7999, depois - antes is 1 and left(1) keeps "b"; starting at 8000 it is 0
        // and nothing is added. Comparing the whole text also shows that the surplus key did not
        // replace an earlier character.
        QCOMPARE(texto,
                 QString(antes, QLatin1Char('a')) + QStringLiteral("bc").left(depois - antes));
        confereCaixas();
    }

    // A row without a carrier is refused by the save and by the post of the grid.
    void semTransportadora() {
        auto* w = abreTransp();
        w->pbMais->click();
        QCOMPARE(w->QueryPri->state(), DataSetState::Insert);
        // While a row is being inserted, adding another is disabled and cancelling is possible.
        QVERIFY(!w->pbMais->isEnabled() && w->pbCancelar->isEnabled());
        amb_->caixas->answer(MsgButton::Ok, kSemTransportadora);
        w->pbSalva->click();
        kdv::test::assenta();
        confereCaixas();
        // The direct post gets its own scripted answer, because the one for the save button has
        // already been used.
        amb_->caixas->answer(MsgButton::Ok, kSemTransportadora);
        w->pbMais->setEnabled(true);
        // The refusal of a post shows as an Abort exception after the warning. Catching it is the
        // expected path; reaching QFAIL means that the row was accepted.
        try {
            w->QueryPri->post();
            QFAIL("posted without a carrier");
        } catch (const kdv::data::Abort&) {
        }
        confereCaixas();
        // Still the three seeded rows: neither attempt wrote anything.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM TranspCli WHERE cdcli = 101")), 3);
    }

    // A new carrier saved: the customer, the operator, FLATIVO and the insertion stamp.
    void novaTransportadora() {
        auto* w = abreTransp();
        w->pbMais->click();
        // 304 exists as a carrier but is not yet one of customer 101, so choosing it makes a new
        // pair.
        w->QueryPri->fieldByName(QStringLiteral("CDTRANSP")).setValue(304);
        w->QueryPri->fieldByName(QStringLiteral("DSEMAILFIMVIAG"))
            .setValue(QStringLiteral("fim@delta.com.br"));
        amb_->caixas->answer(MsgButton::Yes, kConfirmaInclusao);
        w->pbSalva->click();
        kdv::test::assenta();
        confereCaixas();
        // The expected values are in the WHERE clause, so a single wrong column turns the count
        // from 1 to 0. The test sets only the carrier and one address; the rest must come from the
        // window or the database.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM TranspCli WHERE cdcli = 101 AND "
                                      "cdtransp = 304 AND FLATIVO = 1 AND CDOP = 7 AND DTINCL IS "
                                      "NOT NULL AND DSEMAILFIMVIAG = 'fim@delta.com.br'")),
                 1);
        // After the save the dataset has left Insert, and it holds the new row beside the three
        // seeded ones.
        QCOMPARE(w->QueryPri->state(), DataSetState::Browse);
        QCOMPARE(w->QueryPri->recordCount(), 4);
        kdv::test::foto(*w, QStringLiteral("transpcli"));
    }

    // Whole rows after a save, the server's clock set apart from the workstation's: a new carrier
    // (inclusion on the server's time, change stamp on the workstation's, active), then an
    // existing one with its carrier and every list changed (inclusion, FLATIVO and the De/Para
    // link kept as they were). The other rows stay.
    void linhasGravadasInteiras() {
        kdv::base::ManualClock relogio(QDateTime(QDate(2024, 5, 10), QTime(8, 0)));
        // 180 * 1000 milliseconds put three minutes between the two clocks, so a time taken from
        // one cannot pass for the other.
        relogio.setServerOffsetMs(180 * 1000);
        auto& db = *amb_->db;
        db.exec(
            QStringLiteral("INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, nrCGCCPF, dsNome) "
                           "VALUES (305, 'J', '77888999000100', 'EPSILON')"));
        db.exec(QStringLiteral("INSERT INTO Transp (cdTransp) VALUES (305)"));
        // Row 302 gets a distinct old value in each column, among them inactive, operator 1 and a
        // link to 303. A column wrongly reset or wrongly kept by the later change then shows in
        // the comparison.
        db.exec(QStringLiteral(
            "UPDATE TranspCli SET DSEMAILNCONF = 'nc@velho.invalid', DSEMAILFIMVIAG = "
            "'fim@velho.invalid', DSEMAILINIVIAG = 'ini@velho.invalid', CDOP = 1, DTINCL = "
            "'2020-01-02 03:04:05', DTALTER = '2020-02-03 04:05:06', FLATIVO = 0, "
            "cdTranspVinculo = 303 WHERE cdcli = 101 AND cdtransp = 302"));
        // Chooses a carrier in the name cell of the current record by the full text of its line. A
        // position of 0 is the heading and -1 means not found, so only i > 0 is accepted, and i -
        // 1 skips the heading.
        const auto escolhe = [](TfrmCadTranspCli* w, const QString& linhaDaLista) {
            QComboBox* nome =
                kdv::test::abreListaDaCelula(w->gtvPrincipal, w->QueryPri->recNo() - 1, 0);
            QVERIFY(nome);
            const int i = int(kdv::test::linhasDaLista(nome).indexOf(linhaDaLista));
            QVERIFY2(i > 0, qPrintable(linhaDaLista));
            kdv::test::escolheNaLista(w->gtvPrincipal, nome, i - 1);
        };
        // Selecting the old text first makes the keys replace it; on an empty memo it makes no
        // difference.
        const auto digita = [](kdv::controls::DBMemo* m, const QString& texto) {
            m->setFocus();
            m->selectAll();
            QTest::keyClicks(m, texto);
        };
        const auto listas = [&](TfrmCadTranspCli* w, const QString& dominio) {
            digita(w->mmoEmailNConf, QStringLiteral("nc@") + dominio);
            digita(w->mmoEmailFimViag, QStringLiteral("fim@") + dominio);
            digita(w->mmoEmailIniViag, QStringLiteral("ini@") + dominio);
        };
        // The columns are customer, carrier, the lists for non-conformity, end and start of trip,
        // operator, inclusion, change, FLATIVO and link, with ~ for NULL. The seed never sets
        // FLATIVO, so the 1 here comes from the database.
        const QStringList outros{
            QStringLiteral("101|301|a@alfa.com.br|~|~|~|~|~|1|~"),
            QStringLiteral("101|303|~|~|~|~|~|~|1|~"),
            QStringLiteral("102|301|~|~|~|~|~|~|1|~"),
        };
        // Joins the untouched rows with the ones given and sorts them as text, so a caller can
        // pass its rows in either order.
        const auto com = [&](const QStringList& linhas) {
            QStringList l = outros + linhas;
            std::sort(l.begin(), l.end());
            return l;
        };

        auto* w = abreTransp();
        w->pbMais->click();
        escolhe(w, QStringLiteral("DELTA EXPRESS | 66777888000190"));
        listas(w, QStringLiteral("delta.invalid"));
        amb_->caixas->answer(MsgButton::Yes, kConfirmaInclusao);
        // The register's change stamp reads the workstation's own clock.
        const QDateTime antes = QDateTime::currentDateTime().addMSecs(-1);
        w->pbSalva->click();
        kdv::test::assenta();
        const QDateTime depois = QDateTime::currentDateTime();
        confereCaixas();
        const QDateTime estacao =
            valor(QStringLiteral("SELECT DTALTER FROM TranspCli WHERE cdtransp = 304"))
                .toDateTime();
        // The exact stamp cannot be known beforehand, so it must lie between a time read just
        // before the click, less one millisecond, and one read just after. Once checked, it goes
        // into the expected row through %1.
        QVERIFY2(estacao >= antes && estacao <= depois, qPrintable(estacao.toString()));
        const QString velha = QStringLiteral(
            "101|302|nc@velho.invalid|fim@velho.invalid|ini@velho.invalid|1|"
            "2020-01-02 03:04:05.000|2020-02-03 04:05:06.000|0|303");
        // The insertion gives operator 7 and FLATIVO 1, and leaves the link NULL. "agora" stands
        // in the inclusion column, while the change column takes the stamp read above.
        const QString nova =
            QStringLiteral(
                "101|304|nc@delta.invalid|fim@delta.invalid|ini@delta.invalid|7|agora|%1|1|~")
                .arg(estacao.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")));
        KDV_COMPARE_ROWS(kdv::test::rows::TranspCli,
                         kdv::test::readRows(db, kdv::test::rows::TranspCli), com({velha, nova}));

        // The window stays open after the insertion, so the dataset has to be moved back to 302
        // before it is edited.
        QVERIFY(w->QueryPri->locate({QStringLiteral("CDTRANSP")}, {302}));
        w->pbAlterar->click();
        escolhe(w, QStringLiteral("EPSILON | 77888999000100"));
        listas(w, QStringLiteral("novo.invalid"));
        amb_->caixas->answer(MsgButton::Yes, kConfirmaAlteracao);
        w->pbSalva->click();
        kdv::test::assenta();
        confereCaixas();
        // The same row goes from carrier 302 to 305, so the old line is absent from the expected
        // rows instead of standing beside the new one. Operator, lists and change stamp are new;
        // the 2020 inclusion, FLATIVO 0 and link 303 are the old values.
        KDV_COMPARE_ROWS(kdv::test::rows::TranspCli,
                         kdv::test::readRows(db, kdv::test::rows::TranspCli),
                         com({nova, QStringLiteral("101|305|nc@novo.invalid|fim@novo.invalid|"
                                                   "ini@novo.invalid|7|2020-01-02 03:04:05.000|"
                                                   "agora|0|303")}));
    }

    // The text may match anywhere: "A" occurs in all three names, "LOG" only in BETA LOG. "4445"
    // matches 33444555000181 in its bare digits, though the punctuated 33.444.555 would break it
    // up. An empty filter brings back the three rows.
    void filtros_data() {
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("linhas");
        QTest::newRow("nome") << "edtFiltro"
                              << "LOG" << 1;
        QTest::newRow("nome no meio") << "edtFiltro"
                                      << "A" << 3;
        QTest::newRow("cnpj") << "edtFiltroCNPJ"
                              << "4445" << 1;
        QTest::newRow("cnpj nenhum") << "edtFiltroCNPJ"
                                     << "999" << 0;
        QTest::newRow("vazio") << "edtFiltro"
                               << "" << 3;
    }
    void filtros() {
        QFETCH(QString, caixa);
        QFETCH(QString, texto);
        QFETCH(int, linhas);
        auto* w = abreTransp();
        auto* e = w->findChild<QLineEdit*>(caixa);
        // QLineEdit signals a change only when the text differs. Setting "X" first makes the empty
        // case a real change too, so the filter is applied and then lifted.
        e->setText(QStringLiteral("X"));
        e->setText(texto);
        QCOMPARE(w->QueryPri->recordCount(), linhas);
    }

    // The CNPJ filter: a punctuated CNPJ pasted empties the clipboard and is dropped; bare
    // digits paste.
    void colagemNoFiltroCnpj_data() {
        QTest::addColumn<QString>("area");
        QTest::addColumn<bool>("colou");
        QTest::newRow("pontuado") << "33.444.555/0001-81" << false;
        QTest::newRow("digitos") << "33444555000181" << true;
    }
    void colagemNoFiltroCnpj() {
        QFETCH(QString, area);
        QFETCH(bool, colou);
        auto* w = abreTransp();
        // The paste is done with the keyboard shortcut, because setText would go past the handling
        // of keys that is being tested.
        QApplication::clipboard()->setText(area);
        w->edtFiltroCNPJ->setFocus();
        QTest::keyClick(w->edtFiltroCNPJ, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(w->edtFiltroCNPJ, Qt::Key_A);  // no letters
        // The letter typed after the paste leaves no trace: the box holds the bare digits, or
        // nothing if the paste was dropped. The clipboard is compared as well, since a refused
        // paste must leave it empty.
        QCOMPARE(w->edtFiltroCNPJ->text(), colou ? area : QString());
        QCOMPARE(QApplication::clipboard()->text(), colou ? area : QString());
    }

    void exportaSemTransportadoras() {
        auto* w = abreTransp(102);
        // The window is loaded for 102, which has a carrier, and then given a customer without
        // rows in TranspCli. The export must end without a message box and without leaving a wait
        // cursor set.
        w->CdCliente = 999;
        w->btnExportaExcel->click();
        kdv::test::assenta();
        QCOMPARE(amb_->caixas->shown().size(), 0);
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    }

    // With carriers the list goes through the exporter's dialog, under the captions the window
    // gives, in name order.
    void exportaTransportadoras() {
        auto* w = abreTransp();
        kdv::test::ScriptedModalRunner modal;
        kdv::test::ScriptedFileChooser arquivos;
        QStringList recusas;
        // The dialog and the file name are scripted before the click, because both are asked for
        // while click() is still running. recusas is passed by address and must still be empty
        // afterwards.
        modal.expect(kdv::test::answerExportDialog({QStringLiteral("csv")}, &recusas));
        // The directory is deleted with this object at the end of the test, so the exported file
        // is read before then.
        QTemporaryDir dir;
        arquivos.answer(dir.filePath(QStringLiteral("transportadoras.csv")));
        w->btnExportaExcel->click();
        QCOMPARE(modal.ran(), QStringList{"ExportDialog"});
        QCOMPARE(recusas, QStringList());
        QCOMPARE(amb_->caixas->unexpected(), QStringList());
        QFile f(dir.filePath(QStringLiteral("transportadoras.csv")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The byte order mark is removed so that the first caption compares equal, and lines are
        // split at CR LF. value() gives an empty string for a line that is not there, so a short
        // file fails the comparison instead of reading out of range.
        const QStringList linhas =
            QString::fromUtf8(f.readAll()).remove(QChar(0xFEFF)).split(QStringLiteral("\r\n"));
        QCOMPARE(linhas.value(0),
                 QStringLiteral("Transportadora;CNPJ;E-mails para envio de não conformidade;"
                                "E-mails para envio de e-mail de fim de viagem;E-mails para envio "
                                "de e-mail de início de viagem;Data de inclusão da transportadora;"
                                "Data da última alteração"));
        // The CNPJ is stored as digits and exported with punctuation. The two empty fields after
        // the address are the other lists; comparing only the start leaves the two date columns
        // out.
        QVERIFY2(linhas.value(1).startsWith(
                     QStringLiteral("ALFA CARGAS;11.444.777/0001-61;a@alfa.com.br;;;")),
                 qPrintable(linhas.value(1)));
        QVERIFY(linhas.value(2).startsWith(QStringLiteral("BETA LOG;")));
        QVERIFY(linhas.value(3).startsWith(QStringLiteral("GAMA TRANSP;")));
    }

    // A carrier removed also drops the links of the customer's carriers that point at it; the
    // other customer's rows stay.
    void removerLimpaVinculos() {
        // Run before the row of customer 102 is added, this links only the 302 and 303 of customer
        // 101. Customer 102 then gets a link of its own to 301, which must survive the removal.
        amb_->db->exec(QStringLiteral(
            "UPDATE TranspCli SET cdTranspVinculo = 301 WHERE cdtransp IN (302, 303)"));
        amb_->db->exec(QStringLiteral(
            "INSERT INTO TranspCli (cdcli, cdtransp, cdTranspVinculo) VALUES (102, 302, 301)"));
        auto* w = abreTransp();
        QVERIFY(w->QueryPri->locate({QStringLiteral("CDTRANSP")}, {301}));
        amb_->caixas->answer(MsgButton::Yes, QStringLiteral("Deseja excluir o item selecionado?"));
        w->pbMenos->click();
        // Removing takes two confirmations, one at the minus button and one at the save; the
        // second is answered without giving its text.
        amb_->caixas->answer(MsgButton::Yes);
        w->pbSalva->click();
        kdv::test::assenta();
        confereCaixas();
        // 302 and 303 remain, both without a link, while the link of customer 102 still reads 301.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM TranspCli WHERE cdcli = 101")), 2);
        QCOMPARE(conta(QStringLiteral(
                     "SELECT COUNT(*) FROM TranspCli WHERE cdcli = 101 AND cdTranspVinculo IS "
                     "NOT NULL")),
                 0);
        QCOMPARE(conta(QStringLiteral(
                     "SELECT cdTranspVinculo FROM TranspCli WHERE cdcli = 102 AND cdtransp = 302")),
                 301);
    }

    // 302 is linked to 301: 302 offers nothing, 301 (a receiver) is offered to no one.
    void regraDeVinculo_data() {
        // With 302 linked to 301, carrier 301 may still take 303 and lists 302 as linked. Carrier
        // 303 is free but has nothing to take: 302 is already linked and 301 receives a link.
        QTest::addColumn<int>("atual");
        QTest::addColumn<QStringList>("disponiveis");
        QTest::addColumn<QStringList>("vinculadas");
        QTest::newRow("recebe") << 301 << QStringList{QStringLiteral("GAMA TRANSP")}
                                << QStringList{QStringLiteral("BETA LOG")};
        QTest::newRow("vinculada") << 302 << QStringList{} << QStringList{};
        QTest::newRow("livre") << 303 << QStringList{} << QStringList{};
    }
    void regraDeVinculo() {
        QFETCH(int, atual);
        QFETCH(QStringList, disponiveis);
        QFETCH(QStringList, vinculadas);
        amb_->db->exec(QStringLiteral(
            "UPDATE TranspCli SET cdTranspVinculo = 301 WHERE cdcli = 101 AND cdtransp = 302"));
        auto* d = abreDePara(atual);
        QCOMPARE(d->transportadoraAtual(), atual);
        QCOMPARE(nomes(*d->grdDisponiveis), disponiveis);
        QCOMPARE(nomes(*d->grdVinculadas), vinculadas);
        d->resize(900, 620);
        // The data tag is part of the picture's name, so the three rows do not share one file.
        kdv::test::foto(*d,
                        QStringLiteral("depara_") + QString::fromLatin1(QTest::currentDataTag()));
        // The answers are the same whichever carrier is current: 302 already has a link, 0 is no
        // carrier, and 303 is neither linked nor a receiver. This holds even in the row where 303
        // is itself the current one.
        QCOMPARE(d->PodeVincular(302), false);
        QCOMPARE(d->PodeVincular(0), false);
        QCOMPARE(d->PodeVincular(303), true);
        d->close();
    }

    // A carrier linked to another one meanwhile is refused with a warning; its link stays.
    void vinculadaNoMeioTempo() {
        auto* d = abreDePara(301);
        const QStringList oferta = nomes(*d->grdDisponiveis);
        const int linha = int(oferta.indexOf(QStringLiteral("GAMA TRANSP")));
        QVERIFY(linha >= 0);
        // The link is written behind the open window, so its list still offers GAMA TRANSP
        // although the database no longer allows it. The refusal therefore has to rest on a fresh
        // look at the database, not on the list.
        amb_->db->exec(QStringLiteral(
            "UPDATE TranspCli SET cdTranspVinculo = 302 WHERE cdcli = 101 AND cdtransp = 303"));
        // setCurrentCell takes the row first and counts without the heading, so a position in
        // nomes can be used as it is; cell() takes the column first and counts the heading as row
        // 0.
        d->grdDisponiveis->setCurrentCell(linha, 0);
        amb_->caixas->answer(
            MsgButton::Ok,
            kdv::test::ExpectedBox{
                .text = QStringLiteral("Transportadora já possui uma transportadora vinculada."),
                .icon = kdv::ui::MsgIcon::Warning,
                .caption = QStringLiteral("Atenção"),
                .buttons = MsgButton::Ok});
        d->BtnRight->click();
        kdv::test::assenta();
        confereCaixas();
        // The link made meanwhile is still 302, neither replaced by 301 nor cleared.
        QCOMPARE(conta(QStringLiteral(
                     "SELECT cdTranspVinculo FROM TranspCli WHERE cdcli = 101 AND cdtransp = 303")),
                 302);
        QVERIFY(!nomes(*d->grdVinculadas).contains(QStringLiteral("GAMA TRANSP")));
        d->close();
    }

    // Codes 7, 77 and 777 are each linked; then all unlinked.
    void vinculaTodas() {
        auto& db = *amb_->db;
        // Each of these codes is contained in the next when written as text, so handling a list of
        // codes by partial text match would confuse them.
        db.exec(QStringLiteral(
            "INSERT INTO CADASTROPFJ (CdPFJ, dsNome) VALUES (7, 'SETE'), (77, 'SETENTA E SETE'), "
            "(777, 'SETECENTOS')"));
        db.exec(QStringLiteral("INSERT INTO Transp (cdTransp) VALUES (7), (77), (777)"));
        db.exec(QStringLiteral(
            "INSERT INTO TranspCli (cdcli, cdtransp) VALUES (101, 7), (101, 77), (101, 777)"));
        // Without 302 and 303, only the three new carriers are left to be offered to 301.
        db.exec(QStringLiteral("DELETE FROM TranspCli WHERE cdtransp IN (302, 303)"));
        auto* d = abreDePara(301);
        QCOMPARE(nomes(*d->grdDisponiveis).size(), 3);
        d->BtnAllRight->click();
        kdv::test::assenta();
        confereCaixas();
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM TranspCli WHERE cdcli = 101 AND "
                                      "cdTranspVinculo = 301")),
                 3);
        QCOMPARE(nomes(*d->grdVinculadas).size(), 3);
        QVERIFY(nomes(*d->grdDisponiveis).isEmpty());
        // One carrier is unlinked by selection, taking the list from 3 to 2, and the button for
        // all of them clears the other two.
        d->grdVinculadas->setCurrentCell(0, 0);
        d->btnLeft->click();
        QCOMPARE(nomes(*d->grdVinculadas).size(), 2);
        d->BtnAllLeft->click();
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM TranspCli WHERE cdTranspVinculo IS "
                                      "NOT NULL")),
                 0);
        d->close();
    }

    // A pseudonym another carrier of the customer goes by is refused with that carrier's name;
    // the history shows the add green and the removal red and bold.
    void pseudonimos() {
        auto* d = abreDePara(301);
        // An empty box keeps the add button disabled; setting text enables it, and a successful
        // add empties the box again.
        QVERIFY(!d->btnAdicionar->isEnabled());
        d->edtPseudonimo->setText(QStringLiteral("alfa"));
        QVERIFY(d->btnAdicionar->isEnabled());
        d->btnAdicionar->click();
        QCOMPARE(d->edtPseudonimo->text(), QString());
        QCOMPARE(d->qryPseudonimos->recordCount(), 1);
        // Moving to another carrier must reload the pseudonyms: 302 has none although 301 has one.
        d->qryTransp->locate({QStringLiteral("cdtransp")}, {302});
        kdv::test::assenta();
        QCOMPARE(d->qryPseudonimos->recordCount(), 0);
        // The first entry was in lower case and this one is in capitals, so the refusal also shows
        // that case does not make a pseudonym different.
        d->edtPseudonimo->setText(QStringLiteral("ALFA"));
        amb_->caixas->answer(MsgButton::Ok,
                             QStringLiteral("Transportadora \"ALFA CARGAS\" já possui este "
                                            "pseudônimo."));
        d->btnAdicionar->click();
        confereCaixas();
        // The refused pseudonym was not stored; only the one of 301 is there.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM PseudoTransp")), 1);

        // The pseudonym belongs to 301, so that carrier must be current again before its row can
        // be selected and removed.
        d->qryTransp->locate({QStringLiteral("cdtransp")}, {301});
        kdv::test::assenta();
        d->grdPseudonimos->selectRow(0);
        QVERIFY(d->btnRemover->isEnabled());
        amb_->caixas->answer(MsgButton::Yes,
                             QStringLiteral("Confirma exclusão do Pseudônimo selecionado?"));
        d->btnRemover->click();
        confereCaixas();
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM PseudoTransp")), 0);

        d->pcDePara->setCurrentIndex(1);
        kdv::test::assenta();
        auto* m = d->grdHistorico->dataModel();
        // Two entries, the add and the removal: the refused attempt left none.
        QCOMPARE(m->rowCount(), 2);
        QMap<QString, std::pair<QColor, bool>> cores;
        // Entries are keyed by the action text in column 3, so the order of the history does not
        // matter. Colour and weight are read from column 0 of the same row. A missing action would
        // give an invalid colour and fail the comparison below.
        for (int r = 0; r < 2; ++r)
            cores[m->index(r, 3).data().toString()] = {
                m->index(r, 0).data(Qt::BackgroundRole).value<QColor>(),
                m->index(r, 0).data(Qt::FontRole).value<QFont>().bold()};
        QCOMPARE(cores.value(QStringLiteral("ADICIONADO")).first, QColor(226, 253, 225));
        QCOMPARE(cores.value(QStringLiteral("ADICIONADO")).second, false);
        QCOMPARE(cores.value(QStringLiteral("REMOVIDO")).first, QColor(255, 221, 221));
        QCOMPARE(cores.value(QStringLiteral("REMOVIDO")).second, true);
        d->close();
    }
};

// Supplies main with a QApplication, which the widgets and the clipboard need, and runs the slots.
// The .moc include after it is required because a Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestTransportadoras)
#include "tst_transportadoras.moc"
