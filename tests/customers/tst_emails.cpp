// The customer's e-mail lists, offscreen on the embedded engine: the link procedure alone, the
// window's search, sorting, filters, cell clearing and save steps, the link editor with its
// bookkeeping, the search window and the link history.

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include "customers/BarraHistorico.h"
#include "customers/UCadEmailCli.h"
#include "customers/uCadTipoEmailNConf.h"
#include "customers/uConEmailCli.h"
#include "customers/uConHistTipoEmailNConf.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/db/Connection.h"
#include "tests/customers/AmbienteCliente.h"
#include "tests/support/DigitaCelula.h"
#include "tests/support/Foto.h"
#include "tests/support/ScriptedExport.h"
#include "tests/support/ScriptedFiles.h"
#include "tests/support/WrittenRows.h"

using kdv::data::DataSetState;
using kdv::ui::MsgButton;
using kdv::ui::MsgIcon;

namespace {

// The texts in these constants are compared with the boxes in full, accents and punctuation
// included, so a change of wording in the window has to be repeated here.
const QString kSemCliente =
    QStringLiteral("Você deve selecionar um Cliente para vincular os emails.");
const QString kColunas =
    QStringLiteral("As colunas não foram preenchidas. Deseja continuar assim mesmo?");
const QString kSemTipo = QStringLiteral("Não é possível inserir um e-mail sem o tipo de email.");
const QString kNada = QStringLiteral("Não há operações a consolidar!!!");
const QString kConfirma = QStringLiteral("Confirma ALTERAÇÃO ?");
// The first part of the failure message. The window adds a line break and the engine's own error,
// so falhaNaoGravaNada compares the beginning and then looks for the error text.
const QString kFalhaLinks =
    QStringLiteral("Falha durante a atualização das não conformidades por tipo de e-mail!");

// Reads by row number and field index, without using the current record, and returns the values in
// the order the data set holds them. Tests that do not care about that order sort the result
// themselves.
QStringList coluna(kdv::data::DataSet& ds, const QString& campo) {
    QStringList v;
    for (int r = 0; r < ds.rowCount(); ++r)
        v << ds.valueAt(r, ds.fieldByName(campo).index()).toString();
    return v;
}

}  // namespace

// init builds a new database, boxes and dialog runner before each test and each data row, and
// cleanup takes them down. The helpers work on that environment; most tests seed rows, open the
// window with abre and then compare both the window's data set and the tables.
class TestEmails : public QObject {
    Q_OBJECT

    std::unique_ptr<kdv::test::AmbienteCliente> amb_;
    // Takes the place of running a dialog modally: a test hands it a function with expect(), which
    // drives the dialog and returns its result, and ran() lists the dialogs that were opened.
    std::unique_ptr<kdv::test::ScriptedModalRunner> modais_;

    kdv::test::FreshDatabase& db() { return *amb_->db; }
    kdv::test::ScriptedMessages& caixas() { return *amb_->caixas; }

    // The customer and the operator are set before callInicializa, so that the first reading is
    // already for that customer. Operator 7 is the one expected in saved rows. The cast gives null
    // if the registry created a window of another class.
    TfrmCadEmails* abre(int cdCli) {
        auto* w = kdv::forms::WindowRegistry::create(QStringLiteral("TfrmCadEmails"), nullptr);
        kdv::forms::setWindowField(w, "CdCliente", cdCli);
        kdv::forms::setWindowField(w, "CodOperador", 7);
        kdv::forms::callInicializa(w);
        kdv::test::assenta();
        return qobject_cast<TfrmCadEmails*>(w);
    }

    // A new row of that type with its addresses (and, when given, a transporter), applied.
    void novaLinha(TfrmCadEmails* w, int tipo, const QString& emails, int transp = 0,
                   bool aplica = true) {
        // With type 0 or transporter 0 the field is left unset, which is how the tests build
        // incomplete rows. Without "aplica" the row stays in insert state, as if the user were
        // still typing, and the save has to deal with it.
        w->btnAdiciona->click();
        auto& q = *w->QueryPri;
        if (tipo > 0)
            q.fieldByName(QStringLiteral("cdTpEmail")).setValue(tipo);
        q.fieldByName(QStringLiteral("dsEmail")).setValue(emails);
        if (transp > 0)
            q.fieldByName(QStringLiteral("cdTransp")).setValue(transp);
        if (aplica)
            w->btnAplica->click();
    }

    // Counts the stored links of one customer and type in the table, not the lists the window
    // holds in memory.
    int links(int cli, int tipo) {
        return db()
            .value(QStringLiteral("SELECT COUNT(*) FROM TipoEmailNConf WHERE cdCli = %1 "
                                  "AND cdTpEmail = %2")
                       .arg(cli)
                       .arg(tipo))
            .toInt();
    }

    // Checks both directions: no box opened that was not scripted, and no scripted answer was left
    // unused, which would mean that a box did not appear.
    void confereSemSobras() {
        QCOMPARE(caixas().unexpected(), QStringList());
        QCOMPARE(caixas().pending(), 0);
    }

    // Calls the procedure by itself, without the window, over the connection named "db". The list
    // is one text of codes separated by commas, and the operator is fixed at 7 so that the history
    // rows can be checked for it.
    void grava(const QString& lista, int tipo = 1, int cli = 101) {
        kdv::db::Connection::named(QStringLiteral("db"))
            .execute(QStringLiteral("EXEC TabSPGravaTipoEmailNConf @cdCli = :C, @cdOp = 7, "
                                    "@cdTpEmail = :T, @dsTpNConf = :L"),
                     {{QStringLiteral("C"), cli},
                      {QStringLiteral("T"), tipo},
                      {QStringLiteral("L"), lista}});
    }

    // Sixty changes of customer 101's type 1 on 10/01/2026 (08:00 to 08:59), one of its type 2
    // at the last second of 12/01/2026 and one of customer 102.
    void semeiaHistorico() {
        // The action alternates, starting with 1 at 08:00, so the last change at 08:59 has (59 +
        // 1) % 2 = 0, an exclusion. The minute is padded to two digits, since 08:5:00 would not be
        // a proper time.
        for (int i = 0; i < 60; ++i)
            db().exec(QStringLiteral("INSERT INTO HistTipoEmailNConf (cdCli, cdTpEmail, "
                                     "cdTpNConf, flAcao, cdOpAlter, dtAlter) VALUES (101, 1, 1, "
                                     "%1, 9, '2026-01-10 08:%2:00')")
                          .arg((i + 1) % 2)
                          .arg(i, 2, 10, QLatin1Char('0')));
        // The row at 23:59:59 is lost if a period ends at midnight of its last day, and the row of
        // customer 102 shows up if the search forgets the customer.
        db().exec(
            QStringLiteral("INSERT INTO HistTipoEmailNConf (cdCli, cdTpEmail, cdTpNConf, "
                           "flAcao, cdOpAlter, dtAlter) VALUES (101, 2, 1, 1, 9, "
                           "'2026-01-12 23:59:59'), (102, 1, 1, 1, 9, '2026-01-10 09:00:00')"));
    }

    // The history of customer 101 opened as its opener opens it, on a type (0: none).
    static void inicia(TfrmConHistTipoEmailNConf& h, int tipo) {
        // The window reads both fields while it initialises, so they are set first; changing them
        // afterwards would not affect the first list.
        h.CdCliente = 101;
        h.CdTipoEmail = tipo;
        h.Inicializa();
    }

private slots:
    // Qt Test calls this before each test function and again before each of its data rows, so what
    // one row saves does not reach the next.
    void init() {
        amb_ = std::make_unique<kdv::test::AmbienteCliente>();
        modais_ = std::make_unique<kdv::test::ScriptedModalRunner>();
        db().exec(QStringLiteral(
            "INSERT INTO TipoEmail (CdTpEmail, dsTipoEmail) VALUES (1, 'NAO CONFORMIDADE'), "
            "(2, 'FIM DE VIAGEM'), (3, 'PENDENCIAS')"));
        // Names and states are chosen for the link editor: type 3 is inactive, and ABERTA stands
        // at the end of CARGA ABERTA but at the beginning of ABERTA NA ORIGEM, which separates a
        // filter on the ending from one on any position.
        db().exec(
            QStringLiteral("INSERT INTO TipoNConf (cdTpNConf, dstiponconf, flSitNConf) VALUES "
                           "(1, 'DESVIO DE ROTA', 1), (2, 'PARADA', 1), (3, 'PORTA ABERTA', 0), "
                           "(4, 'CARGA ABERTA', 1), (5, 'BAU ABERTO', 1), "
                           "(6, 'ABERTA NA ORIGEM', 1)"));
        // The names set the order in the sorting test: ALFA CARGAS (61) comes before RODOVALE
        // (60), the reverse of their codes, so sorting by code instead of name would show.
        db().exec(QStringLiteral(
            "INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, nrCGCCPF, dsNome, CdCid) VALUES "
            "(60, 'J', '33444555000101', 'RODOVALE', 1), (61, 'J', '44555666000101', "
            "'ALFA CARGAS', 1), (103, 'J', '55666777000101', 'INATIVA', 1)"));
        db().exec(
            QStringLiteral("INSERT INTO TranspCli (cdcli, cdtransp) VALUES (101, 60), "
                           "(101, 61)"));
        // Customer 103 has situation 2 and is the inactive one of clienteInativoAbreVazio. It gets
        // no account manager below, so a search by manager 9 has to leave it out.
        db().exec(QStringLiteral(
            "INSERT INTO CLIENTE (cdcli, flsituacao, vlIntervMonitBloq, flTpOpPadrao, "
            "flTpOpTransf, cdTpRastreamentoSemAE, flNPermAEcomAE) VALUES (103, 2, 10, 1, 1, "
            "'1', 0)"));
        // The two operators differ in sector, and filtroGerenteConta expects one entry in the list
        // of account managers, the one it selects with key 9.
        db().exec(
            QStringLiteral("INSERT INTO OP (CDOP, DSNOMEOP, FLATIVO, cdsetor) VALUES "
                           "(9, 'GERENTE NOVE', 1, 1), (7, 'OPERADOR SETE', 1, 2)"));
        db().exec(QStringLiteral("UPDATE CLIENTE SET cdOpGerConta = 9 WHERE cdcli IN (101, 102)"));
    }

    // Runs after each test, a failed one included. The boxes are checked first, since the resets
    // destroy the record of them; this makes an unscripted box a failure even in tests that do not
    // look for it.
    void cleanup() {
        QVERIFY2(caixas().unexpected().isEmpty(), qPrintable(caixas().unexpected().join('|')));
        modais_.reset();
        amb_.reset();
    }

    // The procedure makes the links equal to the list and writes one history row per change.
    void procedimento_data() {
        // "antes" holds the links stored before the call and "lista" the wanted ones. In
        // "historico" action 1 is an inclusion and 0 an exclusion.
        QTest::addColumn<QString>("antes");
        QTest::addColumn<QString>("lista");
        QTest::addColumn<QString>("depois");
        QTest::addColumn<QString>("historico");  // "code:action" in code order
        QTest::newRow("inclui") << ""
                                << "2,1"
                                << "1,2"
                                << "1:1,2:1";
        // From 1,2 to 2,4: code 1 goes and is logged as 1:0, code 4 comes as 4:1, and code 2,
        // present in both, is neither rewritten nor logged.
        QTest::newRow("troca") << "1,2"
                               << "2,4"
                               << "2,4"
                               << "1:0,4:1";
        QTest::newRow("igual") << "1,2"
                               << "1,2"
                               << "1,2"
                               << "";
        // An empty list is a valid request to remove all links of that type, one history row each;
        // it does not mean "leave as it is". tiposSemEmail relies on the same effect through the
        // window.
        QTest::newRow("lista vazia") << "1,2"
                                     << ""
                                     << ""
                                     << "1:0,2:0";
    }
    void procedimento() {
        QFETCH(QString, antes);
        QFETCH(QString, lista);
        QFETCH(QString, depois);
        QFETCH(QString, historico);
        // Splitting an empty text would give one empty part and an INSERT without a code;
        // SkipEmptyParts makes "no links before" run the loop zero times.
        for (const QString& c : antes.split(',', Qt::SkipEmptyParts))
            db().exec(QStringLiteral("INSERT INTO TipoEmailNConf VALUES (101, 1, %1)").arg(c));
        // One neighbour shares the type but not the customer, the other the customer but not the
        // type. A delete that lacks either condition would remove one of them.
        db().exec(QStringLiteral("INSERT INTO TipoEmailNConf VALUES (102, 1, 5), (101, 2, 5)"));
        grava(lista);
        QStringList ligados;
        const auto r = db().exec(QStringLiteral(
            "SELECT cdTpNConf FROM TipoEmailNConf WHERE cdCli = 101 AND cdTpEmail = 1 ORDER BY "
            "cdTpNConf"));
        for (const auto& l : r.resultSets.value(0).rows)
            ligados << l.value(0).toString();
        QCOMPARE(ligados.join(','), depois);
        QStringList hist;
        const auto h = db().exec(
            QStringLiteral("SELECT cdTpNConf, flAcao, cdOpAlter, cdCli, cdTpEmail, dtAlter FROM "
                           "HistTipoEmailNConf ORDER BY cdTpNConf"));
        // The history is read without a filter, so a row logged for another customer or type would
        // fail here as well. Operator, customer, type and time are checked in each row, code and
        // action in the joined text.
        for (const auto& l : h.resultSets.value(0).rows) {
            hist << l.value(0).toString() + ':' + l.value(1).toString();
            QCOMPARE(l.value(2).toInt(), 7);
            QCOMPARE(l.value(3).toInt(), 101);
            QCOMPARE(l.value(4).toInt(), 1);
            QVERIFY(!l.value(5).isNull());
        }
        QCOMPARE(hist.join(','), historico);
        // Other customers and other types are untouched.
        QCOMPARE(links(102, 1), 1);
        QCOMPARE(links(101, 2), 1);
    }

    void procedimentoRecusaCodigoNaoNumerico() {
        db().exec(QStringLiteral("INSERT INTO TipoEmailNConf VALUES (101, 1, 1)"));
        // The first code of the list is valid, and the call must still fail as a whole: the stored
        // link stays as the only one and no history row is written for code 2.
        QVERIFY_THROWS_EXCEPTION(std::exception, grava(QStringLiteral("2,X")));
        QCOMPARE(links(101, 1), 1);
        QCOMPARE(db().value(QStringLiteral("SELECT COUNT(*) FROM HistTipoEmailNConf")).toInt(), 0);
    }

    // The grid title, asterisk included, selects the order. For the city columns DESC follows the
    // transporter alone, and in SQL it applies just to the term it follows, so the cities stay
    // ascending. Titles without an order of their own fall back to the transporter's name.
    void ordem_data() {
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<bool>("desc");
        QTest::addColumn<QString>("ordem");
        QTest::newRow("tipo asc") << "Tipo de Email *" << false << "dsTipoEmail";
        QTest::newRow("tipo desc") << "Tipo de Email *" << true << "dsTipoEmail DESC";
        QTest::newRow("transp desc") << "Transportadora *" << true << "dsNomeTransp DESC";
        QTest::newRow("origem asc") << "Cidade Origem *" << false << "dsNomeCidOrig, dsNomeTransp";
        QTest::newRow("origem desc")
            << "Cidade Origem *" << true << "dsNomeCidOrig, dsNomeTransp DESC";
        QTest::newRow("destino desc")
            << "Cidade Destino *" << true << "dsNomeCidDest, dsNomeTransp DESC";
        QTest::newRow("sem ordem asc") << "Ger. Conta" << false << "dsNomeTransp";
        QTest::newRow("sem ordem desc") << "UF Orig." << true << "dsNomeTransp DESC";
    }
    void ordem() {
        QFETCH(QString, titulo);
        QFETCH(bool, desc);
        QFETCH(QString, ordem);
        QCOMPARE(kdv::customers::ordemEmails(titulo, desc), ordem);
    }

    // A title click toggles the direction; a descending sort by a city keeps the cities
    // ascending and reverses the transporters within each.
    void ordenaPorTitulo() {
        db().exec(
            QStringLiteral("INSERT INTO CIDADE (cdCid, CDUF, DSNOMECID) VALUES (2, 1, 'BAURU')"));
        // City 1 is CAMPINAS and city 2 BAURU; transporter 60 is RODOVALE and 61 ALFA CARGAS. Each
        // city has both transporters, so the order within a city can be seen.
        db().exec(QStringLiteral(
            "INSERT INTO emailcliente (cdcli, cdtpemail, dsEmail, cdtransp, cdcidorig, CdOp) "
            "VALUES (101, 1, 'a@x', 60, 1, 7), (101, 1, 'b@x', 61, 1, 7), (101, 1, 'c@x', 61, "
            "2, 7), (101, 1, 'd@x', 60, 2, 7)"));
        auto* w = abre(101);
        // Column 3 is the origin city and the first click sorts ascending: BAURU with ALFA (c) and
        // RODOVALE (d), then CAMPINAS with b and a. The second click keeps BAURU first and swaps
        // each pair, giving d, c, a, b; the third returns to the first order.
        w->OrdenaPorTitulo(3);
        QCOMPARE(coluna(*w->QueryPri, "dsEmail").join(','), QStringLiteral("c@x,d@x,b@x,a@x"));
        w->OrdenaPorTitulo(3);
        QCOMPARE(coluna(*w->QueryPri, "dsEmail").join(','), QStringLiteral("d@x,c@x,a@x,b@x"));
        w->OrdenaPorTitulo(3);
        QCOMPARE(coluna(*w->QueryPri, "dsEmail").join(','), QStringLiteral("c@x,d@x,b@x,a@x"));
    }

    void clienteInativoAbreVazio() {
        // The address is stored on purpose: the empty grid then comes from the customer not being
        // accepted, not from a lack of rows.
        db().exec(
            QStringLiteral("INSERT INTO emailcliente (cdcli, cdtpemail, dsEmail, CdOp) VALUES "
                           "(103, 1, 'x@y', 7)"));
        auto* w = abre(103);
        // No customer selected may appear as an invalid key, a null key or no current entry; any
        // of the three will do.
        QVERIFY(!w->cmbCliente->keyValue().isValid() || w->cmbCliente->keyValue().isNull() ||
                w->cmbCliente->currentIndex() < 0);
        QCOMPARE(w->QueryPri->rowCount(), 0);
        QCOMPARE(w->lblContador->text(), QStringLiteral("Emails cadastrados: 0"));
        caixas().answer(MsgButton::Ok,
                        kdv::test::ExpectedBox{.text = kSemCliente,
                                               .icon = MsgIcon::Information,
                                               .caption = QStringLiteral("ATENÇÃO")});
        w->pbSalva->click();
        QCOMPARE(caixas().shown().last().caption, QStringLiteral("ATENÇÃO"));
    }

    // With the customer cleared and a manager chosen, all that manager's customers are listed.
    void filtroGerenteConta() {
        // One row for each of three customers: 101 and 102 have manager 9, while 103 has none and
        // must not appear.
        db().exec(QStringLiteral(
            "INSERT INTO emailcliente (cdcli, cdtpemail, dsEmail, CdOp) VALUES (101, 1, 'a@x', "
            "7), (102, 2, 'b@x', 7), (103, 1, 'c@x', 7)"));
        auto* w = abre(101);
        QCOMPARE(coluna(*w->QueryPri, "dsEmail"), QStringList{"a@x"});
        QVERIFY(!w->cmbGerConta->isEnabled());
        // The manager box starts disabled, and this call both enables it and fills its list. The
        // customer is cleared before the search, because with 101 still chosen the result would
        // stay within that customer.
        w->btnGerContaClick();
        QVERIFY(w->cmbGerConta->isEnabled());
        QCOMPARE(w->QueryGerConta->rowCount(), 1);
        w->btnLimpaCliente->click();
        w->cmbGerConta->setKeyValue(9);
        w->btnPesquisar->click();
        QStringList v = coluna(*w->QueryPri, "dsEmail");
        v.sort();
        QCOMPARE(v, (QStringList{"a@x", "b@x"}));
        QCOMPARE(w->NomeGerenteConta, QStringLiteral("GERENTE NOVE"));
    }

    // The save's stops, in order.
    void salvaPassos_data() {
        // "caixas" lists the texts of the boxes in the order they must open, and "linhasGravadas"
        // the rows in the table afterwards. The question about unfilled columns comes for a row
        // that was not applied and has no transporter; an applied row or one with a transporter
        // goes straight to the confirmation.
        QTest::addColumn<QString>("cenario");
        QTest::addColumn<QStringList>("caixas");
        QTest::addColumn<int>("linhasGravadas");
        QTest::newRow("nova sem estreitar, Não") << "novaNaoAplicada" << QStringList{kColunas} << 0;
        QTest::newRow("nova sem estreitar, Sim")
            << "novaNaoAplicadaSim" << QStringList{kColunas, kConfirma} << 1;
        QTest::newRow("aplicada não pergunta") << "aplicada" << QStringList{kConfirma} << 1;
        QTest::newRow("com transportadora") << "comTransp" << QStringList{kConfirma} << 1;
        QTest::newRow("sem tipo") << "semTipo" << QStringList{kSemTipo} << 0;
        QTest::newRow("nada pendente") << "nada" << QStringList{kNada} << 0;
    }
    void salvaPassos() {
        QFETCH(QString, cenario);
        // This local variable hides the method of the same name, which is why the calls below are
        // written this->caixas().
        QFETCH(QStringList, caixas);
        QFETCH(int, linhasGravadas);
        auto* w = abre(101);
        const QString semTransp = QStringLiteral("a@x");
        if (cenario == u"novaNaoAplicada") {
            // Not applied, so the row is still in insert state when pbSalva is pressed and the
            // save itself has to raise the question. "No" is expected as the default button and
            // ends the save with nothing written.
            novaLinha(w, 1, semTransp, 0, false);
            this->caixas().answer(MsgButton::No,
                                  kdv::test::ExpectedBox{.text = kColunas,
                                                         .caption = QStringLiteral("Atenção!"),
                                                         .buttons = MsgButton::Yes | MsgButton::No,
                                                         .defaultButton = MsgButton::No});
        } else if (cenario == u"novaNaoAplicadaSim") {
            novaLinha(w, 1, semTransp, 0, false);
            this->caixas().answer(MsgButton::Yes, kColunas);
            this->caixas().answer(MsgButton::Yes, kConfirma);
        } else if (cenario == u"aplicada") {
            novaLinha(w, 1, semTransp);
            this->caixas().answer(
                MsgButton::Yes, kdv::test::ExpectedBox{.text = kConfirma,
                                                       .caption = QStringLiteral("Confirmação"),
                                                       .buttons = MsgButton::Yes | MsgButton::No});
        } else if (cenario == u"comTransp") {
            novaLinha(w, 1, semTransp, 60, false);
            this->caixas().answer(MsgButton::Yes, kConfirma);
        } else if (cenario == u"semTipo") {
            novaLinha(w, 0, semTransp, 60, false);
            this->caixas().answer(MsgButton::Ok, kSemTipo);
        } else {
            this->caixas().answer(
                MsgButton::Ok,
                kdv::test::ExpectedBox{.text = kNada, .caption = QStringLiteral("Informação")});
        }
        w->pbSalva->click();
        // Comparing the whole list of texts checks the number and the order of the boxes at once;
        // one box too many or too few fails here.
        QCOMPARE(this->caixas().texts(), caixas);
        QCOMPARE(db().value(QStringLiteral("SELECT COUNT(*) FROM emailcliente")).toInt(),
                 linhasGravadas);
        // After a successful save the row carries the operator given to abre, the counter agrees
        // and the window no longer counts as modified, so closing it has nothing left to ask
        // about.
        if (linhasGravadas) {
            QCOMPARE(db().value(QStringLiteral("SELECT CdOp FROM emailcliente")).toInt(), 7);
            QCOMPARE(w->lblContador->text(), QStringLiteral("Emails cadastrados: 1"));
            QVERIFY(!w->Modificado);
        }
    }

    // Every column of a list reaches its own column, on insert and on change; a change keeps the
    // inclusion and takes the operator and the time of the save.
    void linhaGravadaInteira_data() {
        // The four place codes are 1, 2, 3 and 4, so two columns swapped on the way to the table
        // change the expected text. The changed row keeps its inclusion time of 2020, while
        // operator and change time are those of this save.
        QTest::addColumn<bool>("guardada");
        QTest::addColumn<QString>("esperada");
        QTest::newRow("nova") << false << "2|101|a@x;b@y|61|1|2|3|4|7|agora|agora";
        QTest::newRow("alterada") << true
                                  << "2|101|a@x;b@y|61|1|2|3|4|7|2020-03-04 05:06:07.000|agora";
    }
    void linhaGravadaInteira() {
        QFETCH(bool, guardada);
        QFETCH(QString, esperada);
        db().exec(
            QStringLiteral("INSERT INTO estado (cdUF, dsSiglaUF) VALUES (2, 'RJ'), (4, "
                           "'PR')"));
        db().exec(
            QStringLiteral("INSERT INTO CIDADE (cdCid, CDUF, DSNOMECID) VALUES (3, 4, "
                           "'CURITIBA')"));
        // The stored row differs from the new values in each field the test sets, and in operator
        // and times, so a column that the update left out would show its old content.
        if (guardada)
            db().exec(QStringLiteral(
                "INSERT INTO emailcliente (cdcli, cdtpemail, dsEmail, cdtransp, cdCidOrig, "
                "cdUFOrig, cdCidDest, cdUFDest, CdOp, dtIncl, dtAlter) VALUES (101, 3, 'z@z', 60, "
                "3, 4, 1, 2, 3, '2020-03-04 05:06:07', '2020-03-04 05:06:07')"));
        auto* w = abre(101);
        auto& q = *w->QueryPri;
        // With a stored row the window opens on it and edit() changes that record; otherwise a new
        // one is added. From here on both cases run the same steps, which tests insert and update
        // with the same values.
        if (guardada)
            q.edit();
        else
            w->btnAdiciona->click();
        const QList<std::pair<const char*, QVariant>> valores{
            {"cdTpEmail", 2}, {"dsEmail", QStringLiteral("a@x;b@y")},
            {"cdTransp", 61}, {"cdCidOrig", 1},
            {"cdUFOrig", 2},  {"cdCidDest", 3},
            {"cdUFDest", 4}};
        for (const auto& [campo, valor] : valores)
            q.fieldByName(QLatin1String(campo)).setValue(valor);
        w->btnAplica->click();
        caixas().answer(MsgButton::Yes, kConfirma);
        w->pbSalva->click();
        confereSemSobras();
        KDV_COMPARE_ROWS(kdv::test::rows::EmailCliente,
                         kdv::test::readRows(db(), kdv::test::rows::EmailCliente),
                         QStringList{esperada});
    }

    // Both city drop-downs leave out the deactivated cities only.
    void cidadesDesativadasFora() {
        db().exec(
            QStringLiteral("INSERT INTO CIDADE (cdCid, CDUF, DSNOMECID, FLDESATIVARCIDADE) "
                           "VALUES (2, 1, 'ATIVA ZERO', 0), (3, 1, 'DESATIVADA', 1)"));
        auto* w = abre(101);
        w->btnAdiciona->click();
        // recNo counts from 1 and the rows of the grid's model from 0.
        const int linha = w->QueryPri->recNo() - 1;
        // Columns 3 and 5 are the origin and the destination city. Each drop-down is opened and
        // closed in turn, so that the list read in the second round belongs to the second column.
        for (int coluna : {3, 5}) {
            QComboBox* lista = kdv::test::abreListaDaCelula(w->grdPri, linha, coluna);
            QVERIFY(lista);
            const QString linhas = kdv::test::linhasDaLista(lista).join(QLatin1Char('/'));
            QVERIFY2(linhas.contains(QStringLiteral("CAMPINAS")), qPrintable(linhas));
            QVERIFY2(linhas.contains(QStringLiteral("ATIVA ZERO")), qPrintable(linhas));
            QVERIFY2(!linhas.contains(QStringLiteral("DESATIVADA")), qPrintable(linhas));
            w->grdPri->closePersistentEditor(w->grdPri->model()->index(linha, coluna));
        }
    }

    // A row without a type is refused when applied, and leaves no audit row.
    void linhaSemTipoNaoAplica() {
        auto* w = abre(101);
        // Taken after the window has opened and compared as a difference, so audit rows written
        // before this point do not matter.
        const int auditoria = db().value(QStringLiteral("SELECT COUNT(*) FROM log_tarv")).toInt();
        caixas().answer(MsgButton::Ok, kSemTipo);
        novaLinha(w, 0, QStringLiteral("a@x"));
        // The refusal leaves the row in insert state with its address, so the user can add the
        // type without typing the rest again.
        QCOMPARE(w->QueryPri->state(), DataSetState::Insert);
        QCOMPARE(caixas().shown().last().caption, QStringLiteral("Atenção!"));
        QCOMPARE(db().value(QStringLiteral("SELECT COUNT(*) FROM log_tarv")).toInt(), auditoria);
    }

    // The refused row stays in editing with the type's column current, whatever cell was.
    void semTipoVoltaAoTipo() {
        auto* w = abre(101);
        novaLinha(w, 0, QStringLiteral("a@x"), 60, false);
        const int linha = w->grdPri->currentIndex().row();
        // Puts the current cell on the transporter, away from the type. Without this step, column
        // 0 at the end might just be where the cursor had been all along.
        w->grdPri->setCurrentIndex(w->grdPri->model()->index(linha, 2));
        caixas().answer(MsgButton::Ok, kSemTipo);
        w->btnAplica->click();
        confereSemSobras();
        QCOMPARE(w->QueryPri->state(), DataSetState::Insert);
        QCOMPARE(w->grdPri->currentIndex().row(), linha);
        QCOMPARE(w->grdPri->currentIndex().column(), 0);
    }

    // Rows and links go together: a failing link write leaves neither written and all pending.
    void falhaNaoGravaNada() {
        // The trigger makes each insert of a link fail with a known text while the e-mail table
        // stays writable. An e-mail row left behind would therefore show that the two writes do
        // not share one transaction.
        db().execNative(QStringLiteral(
            "CREATE TRIGGER trFalha BEFORE INSERT ON TipoEmailNConf BEGIN SELECT RAISE(ABORT, "
            "'falha de teste'); END;"));
        auto* w = abre(101);
        novaLinha(w, 1, QStringLiteral("a@x"), 60);
        // Puts the list straight into the window's map, keyed by e-mail type with codes and names,
        // in place of going through the link editor. ListasAlteradas has to be set as well, as it
        // marks the lists as changed.
        w->DadosTipoEmailNConf.insert(1, {QStringLiteral("1"), QStringLiteral("DESVIO DE ROTA")});
        w->ListasAlteradas = true;
        caixas().answer(MsgButton::Yes, kConfirma);
        caixas().answer(MsgButton::Ok);
        w->pbSalva->click();
        QVERIFY(caixas().texts().last().startsWith(kFalhaLinks + '\n'));
        QVERIFY(caixas().texts().last().contains(QStringLiteral("falha de teste")));
        QCOMPARE(caixas().shown().last().caption, QStringLiteral("Erro!"));
        QCOMPARE(db().value(QStringLiteral("SELECT COUNT(*) FROM emailcliente")).toInt(), 0);
        // Pending rows, changed lists and the modified mark all survive the failure. They are what
        // allows the next press of the button to repeat the whole save without typing anything
        // again.
        QVERIFY(w->QueryPri->updatesPending());
        QVERIFY(w->ListasAlteradas);
        QVERIFY(w->Modificado);
        // Once the fault is gone the same save writes both.
        db().execNative(QStringLiteral("DROP TRIGGER trFalha"));
        caixas().answer(MsgButton::Yes, kConfirma);
        w->pbSalva->click();
        QCOMPARE(db().value(QStringLiteral("SELECT COUNT(*) FROM emailcliente")).toInt(), 1);
        QCOMPARE(links(101, 1), 1);
        // Deleted rows write no audit row.
        const int auditoria = db().value(QStringLiteral("SELECT COUNT(*) FROM log_tarv")).toInt();
        caixas().answer(MsgButton::Yes, QStringLiteral("Deseja excluir o item selecionado?"));
        w->btnExclui->click();
        QCOMPARE(db().value(QStringLiteral("SELECT COUNT(*) FROM log_tarv")).toInt(), auditoria);
    }

    void limpaCelula() {
        db().exec(QStringLiteral(
            "INSERT INTO emailcliente (cdcli, cdtpemail, dsEmail, cdtransp, cdCidOrig, cdUFOrig, "
            "cdCidDest, cdUFDest, CdOp) VALUES (101, 1, 'a@x', 60, 1, 1, 1, 1, 7)"));
        auto* w = abre(101);
        // Each place column names itself in the question.
        const QStringList perguntas{
            QStringLiteral("Confirma exclusão do(a) Cidade de Origem \"CAMPINAS/SP\"?"),
            QStringLiteral("Confirma exclusão do(a) UF de Origem \"SP\"?"),
            QStringLiteral("Confirma exclusão do(a) Cidade de Destino \"CAMPINAS/SP\"?"),
            QStringLiteral("Confirma exclusão do(a) UF de Destino \"SP\"?")};
        // Columns 3 to 6 match questions 0 to 3. Each is answered with No, so the values stay and
        // the next column still has something to ask about; the question quotes the text shown in
        // the cell.
        for (int c = 3; c <= 6; ++c) {
            w->grdPri->setCurrentIndex(w->grdPri->model()->index(0, c));
            caixas().answer(MsgButton::No, perguntas.at(c - 3));
            w->btnLimpaCelula->click();
        }
        QCOMPARE(caixas().unexpected(), QStringList());
        QCOMPARE(caixas().pending(), 0);
        // Forgets the boxes so far, so that the empty list checked below speaks for the type and
        // manager columns alone.
        caixas().clear();
        // The type and account-manager cells are never offered.
        for (int c : {0, 1}) {
            w->grdPri->setCurrentIndex(w->grdPri->model()->index(0, c));
            w->btnLimpaCelula->click();
        }
        QVERIFY(caixas().shown().isEmpty());
        w->grdPri->setCurrentIndex(w->grdPri->model()->index(0, 2));
        caixas().answer(MsgButton::No, QStringLiteral("Confirma exclusão do(a) Transportadora "
                                                      "\"RODOVALE\"?"));
        w->btnLimpaCelula->click();
        // "No" left the transporter in place. After "Yes" the field is null and the record is in
        // edit state: the cell is cleared in the window and the table still waits for the save.
        QCOMPARE(w->QueryPri->fieldByName(QStringLiteral("cdTransp")).asInteger(), 60);
        caixas().answer(MsgButton::Yes);
        w->btnLimpaCelula->click();
        QCOMPARE(caixas().shown().last().caption, QStringLiteral("Confirmação"));
        QCOMPARE(w->QueryPri->state(), DataSetState::Edit);
        QVERIFY(w->QueryPri->fieldByName(QStringLiteral("cdTransp")).isNull());
    }

    // "Sim" on a place cell clears that column only; the save stores the row so.
    void limpaCelulaSoASua_data() {
        // The "~" moves one place per row and everything else stays 1 or 60. Clearing a city
        // leaves its state filled and clearing a state leaves its city, so neither drags the other
        // along.
        QTest::addColumn<int>("coluna");
        QTest::addColumn<QString>("esperada");
        QTest::newRow("transportadora") << 2 << "1|101|a@x|~|1|1|1|1";
        QTest::newRow("cidade de origem") << 3 << "1|101|a@x|60|~|1|1|1";
        QTest::newRow("UF de origem") << 4 << "1|101|a@x|60|1|~|1|1";
        QTest::newRow("cidade de destino") << 5 << "1|101|a@x|60|1|1|~|1";
        QTest::newRow("UF de destino") << 6 << "1|101|a@x|60|1|1|1|~";
    }
    void limpaCelulaSoASua() {
        QFETCH(int, coluna);
        QFETCH(QString, esperada);
        db().exec(QStringLiteral(
            "INSERT INTO emailcliente (cdcli, cdtpemail, dsEmail, cdtransp, cdCidOrig, cdUFOrig, "
            "cdCidDest, cdUFDest, CdOp) VALUES (101, 1, 'a@x', 60, 1, 1, 1, 1, 7)"));
        auto* w = abre(101);
        w->grdPri->setCurrentIndex(w->grdPri->model()->index(0, coluna));
        caixas().answer(MsgButton::Yes);
        w->btnLimpaCelula->click();
        w->btnAplica->click();
        caixas().answer(MsgButton::Yes, kConfirma);
        w->pbSalva->click();
        confereSemSobras();
        // The operator is 7, the inclusion time is null because the seed never set it, and the
        // change time is that of this save.
        KDV_COMPARE_ROWS(kdv::test::rows::EmailCliente,
                         kdv::test::readRows(db(), kdv::test::rows::EmailCliente),
                         QStringList{esperada + QStringLiteral("|7|~|agora")});
    }

    // Refusing the removal keeps the row; "Sim" removes it from the window until the save.
    void exclusaoPergunta() {
        db().exec(
            QStringLiteral("INSERT INTO emailcliente (cdcli, cdtpemail, dsEmail, CdOp) "
                           "VALUES (101, 1, 'a@x', 7)"));
        auto* w = abre(101);
        const kdv::test::ExpectedBox pergunta{
            .text = QStringLiteral("Deseja excluir o item selecionado?"),
            .buttons = MsgButton::Yes | MsgButton::No};
        caixas().answer(MsgButton::No, pergunta);
        w->btnExclui->click();
        QCOMPARE(w->QueryPri->rowCount(), 1);
        QCOMPARE(w->lblContador->text(), QStringLiteral("Emails cadastrados: 1"));
        caixas().answer(MsgButton::Yes, pergunta);
        w->btnExclui->click();
        QCOMPARE(w->QueryPri->rowCount(), 0);
        QCOMPARE(w->lblContador->text(), QStringLiteral("Emails cadastrados: 0"));
        // The window shows no row and counts 0, yet the table still has one: a deletion waits for
        // the save like any other change.
        QCOMPARE(db().value(QStringLiteral("SELECT COUNT(*) FROM emailcliente")).toInt(), 1);
        confereSemSobras();
    }

    void filtroTipo() {
        db().exec(QStringLiteral(
            "INSERT INTO emailcliente (cdcli, cdtpemail, dsEmail, CdOp) VALUES (101, 1, 'a@x', "
            "7), (101, 2, 'b@x', 7), (101, 1, 'c@x', 7)"));
        auto* w = abre(101);
        // The filter takes the type from the current record, so the row is chosen before the
        // button is set. From c@x, of type 1, it keeps a@x and c@x and hides b@x of type 2.
        w->QueryPri->locate({QStringLiteral("dsEmail")}, {QStringLiteral("c@x")});
        w->rbFiltraTipo->setChecked(true);
        QStringList v = coluna(*w->QueryPri, "dsEmail");
        v.sort();
        QCOMPARE(v, (QStringList{"a@x", "c@x"}));
        w->rbDesfazFiltro->setChecked(true);
        QCOMPARE(w->QueryPri->rowCount(), 3);
    }

    // Deleting the last row of a type drops its list and clears its links on save; a row of
    // that type added again before the save cancels it.
    void tiposSemEmail() {
        db().exec(QStringLiteral(
            "INSERT INTO emailcliente (cdcli, cdtpemail, dsEmail, cdtransp, CdOp) VALUES (101, "
            "1, 'a@x', 60, 7), (101, 2, 'b@x', 60, 7)"));
        db().exec(
            QStringLiteral("INSERT INTO TipoEmailNConf VALUES (101, 1, 1), (101, 1, 2), "
                           "(101, 2, 4)"));
        auto* w = abre(101);
        // Filled when the window opens: per e-mail type, the codes joined by commas, the form the
        // procedure takes, and the names joined by " / " for display.
        QCOMPARE(w->DadosTipoEmailNConf.value(1).codigos, QStringLiteral("1,2"));
        QCOMPARE(w->DadosTipoEmailNConf.value(1).nomes, QStringLiteral("DESVIO DE ROTA / PARADA"));
        w->QueryPri->locate({QStringLiteral("cdTpEmail")}, {1});
        caixas().answer(MsgButton::Yes, QStringLiteral("Deseja excluir o item selecionado?"));
        w->btnExclui->click();
        // The last address of type 1 is gone, so the type is noted for clearing at the save and
        // its list leaves the map. The links in the table are not touched yet.
        QCOMPARE(w->TiposEmailSemEmail, QList<int>{1});
        QVERIFY(!w->DadosTipoEmailNConf.contains(1));
        // Type 2 was deleted and added again: nothing to clear for it.
        w->QueryPri->locate({QStringLiteral("cdTpEmail")}, {2});
        caixas().answer(MsgButton::Yes);
        w->btnExclui->click();
        QCOMPARE(w->TiposEmailSemEmail, (QList<int>{1, 2}));
        // Applying a row of type 2 takes the type off the list of those to clear. Otherwise the
        // save would remove links of a type that has an address again.
        novaLinha(w, 2, QStringLiteral("c@x"), 60);
        QCOMPARE(w->TiposEmailSemEmail, QList<int>{1});
        caixas().answer(MsgButton::Yes, kConfirma);
        w->pbSalva->click();
        QCOMPARE(links(101, 1), 0);
        QCOMPARE(links(101, 2), 1);  // a row again: its links are not cleared
        // Two exclusions, one for each link that type 1 had (codes 1 and 2).
        QCOMPARE(db().value(QStringLiteral("SELECT COUNT(*) FROM HistTipoEmailNConf WHERE "
                                           "flAcao = 0 AND cdTpEmail = 1"))
                     .toInt(),
                 2);
    }

    void editor() {
        db().exec(QStringLiteral(
            "INSERT INTO emailcliente (cdcli, cdtpemail, dsEmail, cdtransp, CdOp) VALUES (101, "
            "1, 'a@x', 60, 7)"));
        // Link 3 points to the inactive type. The editor does not show it, and the test follows
        // what becomes of it up to the save.
        db().exec(QStringLiteral("INSERT INTO TipoEmailNConf VALUES (101, 1, 1), (101, 1, 3)"));
        auto* w = abre(101);
        bool rodou = false;
        // Registered now and run later, when AbreTiposNConf opens the dialog. "rodou" is checked
        // after that call, because the checks inside would be skipped without notice if the dialog
        // never opened.
        modais_->expect([&](QDialog& d) {
            auto& e = static_cast<TfrmCadTipoEmailNConf&>(d);
            rodou = true;
            // The filter hides rows instead of removing them, so hidden ones are left out to get
            // the names the user sees.
            const auto nomes = [](QTableWidget* g) {
                QStringList v;
                for (int r = 0; r < g->rowCount(); ++r)
                    if (!g->isRowHidden(r))
                        v << g->item(r, 0)->text();
                return v;
            };
            // QCOMPARE and QVERIFY return without a value when they fail, which a function that
            // must return the dialog's result cannot do. The inner function without a result,
            // called on the spot, takes that return.
            [&] {
                QCOMPARE(e.dfTipoEmail->text(), QStringLiteral("NAO CONFORMIDADE"));
                // The inactive linked type is in neither list.
                QCOMPARE(nomes(e.grdVinculados), QStringList{"DESVIO DE ROTA"});
                QCOMPARE(nomes(e.grdDisponiveis),
                         (QStringList{"ABERTA NA ORIGEM", "BAU ABERTO", "CARGA ABERTA", "PARADA"}));
                caixas().answer(MsgButton::Ok,
                                QStringLiteral("Não existe(m) tipo(s) de não conformidade(s) "
                                               "selecionado(s) para vinculação, favor verificar!"));
                e.btnVincularNConf->click();
                QVERIFY(!e.Alterado);
                // The filter row keeps the names ending with the typed text.
                QTest::keyClicks(e.dfFiltroDisponiveis, QStringLiteral("aberta"));
                QCOMPARE(nomes(e.grdDisponiveis), QStringList{"CARGA ABERTA"});
                // "All" means the rows the filter leaves visible: with "aberta" typed, CARGA
                // ABERTA is linked, and the other three are still available once the filter is
                // cleared.
                e.btnVincularTodosNConf->click();
                QVERIFY(e.Alterado);
                e.dfFiltroDisponiveis->clear();
                QCOMPARE(nomes(e.grdDisponiveis),
                         (QStringList{"ABERTA NA ORIGEM", "BAU ABERTO", "PARADA"}));
                // The newly linked name stands after the existing one, although it would come
                // first in alphabetical order.
                QCOMPARE(nomes(e.grdVinculados), (QStringList{"DESVIO DE ROTA", "CARGA ABERTA"}));
                // Closing with changes asks; No keeps the editor open.
                caixas().answer(
                    MsgButton::No,
                    kdv::test::ExpectedBox{.text = QStringLiteral("Há alterações que ainda não "
                                                                  "foram gravadas. Deseja "
                                                                  "descartá-las?"),
                                           .caption = QStringLiteral("Confirmação"),
                                           .buttons = MsgButton::Yes | MsgButton::No,
                                           .defaultButton = MsgButton::No});
                QVERIFY(!e.closeForm());
                caixas().answer(MsgButton::Yes, kdv::test::ExpectedBox{
                                                    .text = QStringLiteral("Confirma ALTERAÇÃO?"),
                                                    .caption = QStringLiteral("Confirmação"),
                                                    .buttons = MsgButton::Yes | MsgButton::No,
                                                    .defaultButton = MsgButton::No});
                // Confirms the editor's own question. This hands the chosen list back to the
                // e-mail window; the table is written by that window's save further down.
                e.pbSalva->click();
            }();
            return int(QDialog::Accepted);
        });
        w->grdPri->setCurrentIndex(w->grdPri->model()->index(0, 0));
        w->AbreTiposNConf();
        QVERIFY(rodou);
        // Codes 1 and 4 are what the editor had in its linked list. Code 3, inactive and not shown
        // there, is no longer part of it.
        QCOMPARE(w->DadosTipoEmailNConf.value(1).codigos, QStringLiteral("1,4"));
        QCOMPARE(w->mmNConf->toPlainText(), QStringLiteral("DESVIO DE ROTA / CARGA ABERTA"));
        QVERIFY(w->btnHistorico->isEnabled());
        QCOMPARE(links(101, 1), 2);  // nothing written yet
        caixas().answer(MsgButton::Yes, kConfirma);
        w->pbSalva->click();
        const auto r = db().exec(QStringLiteral(
            "SELECT cdTpNConf FROM TipoEmailNConf WHERE cdCli = 101 ORDER BY cdTpNConf"));
        QCOMPARE(r.resultSets.value(0).rows.size(), 2);
        // The number of links is 2 before and after, so the count alone proves nothing; the second
        // code, 4 in place of 3, shows that the new list was stored.
        QCOMPARE(r.resultSets.value(0).rows.value(1).value(0).toInt(), 4);
    }

    void editorPedidosInvalidos() {
        auto* w = abre(101);
        // The row is left in insert state, and the editor refuses to open until it is applied. The
        // empty ran() proves that no dialog was started.
        novaLinha(w, 1, QStringLiteral("a@x"), 60, false);
        caixas().answer(MsgButton::Ok, QStringLiteral("Favor concluir a edição do e-mail para "
                                                      "atribuir tipos de não conformidade ao "
                                                      "tipo de e-mail!"));
        w->AbreTiposNConf();
        QVERIFY(modais_->ran().isEmpty());
    }

    // The search binds both criteria ("%" from the button included) and positions the e-mail
    // window on the chosen row without searching it again.
    void janelaPesquisa() {
        // The row b@y of customer 102 has the same transporter and type as b@x, so it would turn
        // up in the results if the search were not tied to the customer of the e-mail window.
        db().exec(QStringLiteral(
            "INSERT INTO emailcliente (cdcli, cdtpemail, dsEmail, cdtransp, CdOp) VALUES (101, "
            "1, 'a@x', 60, 7), (101, 2, 'b@x', 61, 7), (102, 2, 'b@y', 61, 7)"));
        auto* w = abre(101);
        w->QueryPri->first();
        QVERIFY(w->pbPesquisaClick());
        auto* p = qobject_cast<TfrmConEmailCli*>(w->FormPesquisa.data());
        QVERIFY(p);
        // ALFA CARGAS contains the word but does not begin with it, so the plain text finds
        // nothing. With "%" in front it matches, and the second press of the button adds no other.
        p->dfTransp->setText(QStringLiteral("CARGAS"));
        p->pbPesq->click();
        QCOMPARE(p->QueryCons->rowCount(), 0);
        p->btnPctTransp->click();
        QCOMPARE(p->dfTransp->text(), QStringLiteral("%CARGAS"));
        p->btnPctTransp->click();
        QCOMPARE(p->dfTransp->text(), QStringLiteral("%CARGAS"));
        // A "%" anywhere already makes the match; none is added.
        p->dfEmail->setText(QStringLiteral("b%x"));
        p->btnPctEmail->click();
        QCOMPARE(p->dfEmail->text(), QStringLiteral("b%x"));
        p->dfEmail->clear();
        p->pbPesq->click();
        QCOMPARE(coluna(*p->QueryCons, "dsEmail"), QStringList{"b@x"});
        // A quote in a criterion is a value, not SQL.
        p->dfEmail->setText(QStringLiteral("b' OR '1'='1"));
        p->pbPesq->click();
        QCOMPARE(p->QueryCons->rowCount(), 0);
        // The addresses match from their beginning only.
        p->dfEmail->setText(QStringLiteral("b@"));
        p->pbPesq->click();
        QCOMPARE(coluna(*p->QueryCons, "dsEmail"), QStringList{"b@x"});
        // "@x" ends the address but does not begin it, so nothing is found; the previous criterion
        // "b@" did match from the start.
        p->dfEmail->setText(QStringLiteral("@x"));
        p->pbPesq->click();
        QCOMPARE(p->QueryCons->rowCount(), 0);
        // Typing closes the result; clearing empties both criteria.
        p->pbPesq->click();
        p->dfEmail->setFocus();
        // Sent as key presses to a focused field, as the user would type. The result closes, so
        // rows that no longer fit the criteria cannot be chosen, and the search button becomes the
        // default one for Enter.
        QTest::keyClicks(p->dfEmail, QStringLiteral("b"));
        QVERIFY(!p->QueryCons->isActive());
        QVERIFY(p->pbPesq->isDefault());
        p->pbLimpaClick();
        QVERIFY(p->dfTransp->text().isEmpty());
        QVERIFY(p->dfEmail->text().isEmpty());
        p->pbPesq->click();
        QCOMPARE(p->QueryCons->rowCount(), 2);  // this customer's rows only
        p->dfTransp->setText(QStringLiteral("%CARGAS"));
        p->dfEmail->clear();
        p->pbPesq->click();
        // The e-mail window lists two rows and the search found one. The same count after the
        // choice shows that the window moved to the row without narrowing its own list.
        const int aberturas = w->QueryPri->rowCount();
        p->pbSel->click();
        QCOMPARE(w->QueryPri->fieldByName(QStringLiteral("dsEmail")).asString(),
                 QStringLiteral("b@x"));
        QCOMPARE(w->QueryPri->rowCount(), aberturas);
    }

    void historico() {
        semeiaHistorico();
        TfrmConHistTipoEmailNConf h;
        inicia(h, 1);
        // Of the 60 seeded changes of type 1, the list opens with the last 50.
        QCOMPARE(h.QryHist->rowCount(), 50);
        QCOMPARE(h.lblContador->text(), QStringLiteral("Alterações: 50"));
        // Newest first: the 60th change (minute 59, an exclusion) on top.
        QCOMPARE(h.QryHist->fieldByName(QStringLiteral("dtAlter")).asDateTime(),
                 QDateTime(QDate(2026, 1, 10), QTime(8, 59)));
        QCOMPARE(h.QryHist->fieldByName(QStringLiteral("dsAcao")).asString(),
                 QStringLiteral("Exclusão"));
        QCOMPARE(h.QryHist->fieldByName(QStringLiteral("dsnomeop")).asString(),
                 QStringLiteral("GERENTE NOVE"));
        // A count below 50 becomes 50.
        h.barra->dfQtde->setText(QStringLiteral("20"));
        caixas().answer(MsgButton::Ok, QStringLiteral("A quantidade mínima de histórico de "
                                                      "alterações para visualização é 50 "
                                                      "(cinquenta)!"));
        h.btnPesquisar->click();
        QCOMPARE(h.barra->dfQtde->text(), QStringLiteral("50"));
        QCOMPARE(h.QryHist->rowCount(), 50);
        // A period: the end day counts up to 23:59:59; every type.
        h.cmbTipoEmail->setCurrentIndex(0);
        h.barra->rbPeriodo->setChecked(true);
        h.barra->dfDataIni->setText(QStringLiteral("11/01/2026"));
        h.barra->dfDataFim->setText(QStringLiteral("12/01/2026"));
        h.btnPesquisar->click();
        QCOMPARE(h.QryHist->rowCount(), 1);
        // An invalid period is refused and the rows stay.
        h.barra->dfDataIni->setText(QStringLiteral("13/01/2026"));
        caixas().answer(MsgButton::Ok, QStringLiteral("Período inválido, favor verificar!"));
        h.btnPesquisar->click();
        QCOMPARE(h.QryHist->rowCount(), 1);
        h.barra->dfDataIni->setText(QStringLiteral("31/02/2026"));
        caixas().answer(MsgButton::Ok, QStringLiteral("Data inválida!"));
        // The start date is checked directly, without a search: the day does not exist, so the
        // check warns and returns false.
        QVERIFY(!h.barra->ValidaDataIni());
    }

    // The count of "Listar as últimas": below 50 refused and set to 50, 50 and above taken;
    // empty reads 50 without a word.
    void historicoQuantidade_data() {
        // 49, 50 and 51 surround the minimum. With 60 changes stored there are enough rows for 51
        // to give 51, which shows that the typed number is used and not a fixed 50.
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<bool>("recusado");
        QTest::addColumn<QString>("depois");
        QTest::addColumn<int>("linhas");
        QTest::newRow("49") << "49" << true << "50" << 50;
        QTest::newRow("50") << "50" << false << "50" << 50;
        QTest::newRow("51") << "51" << false << "51" << 51;
        QTest::newRow("vazio") << "" << false << "50" << 50;
    }

    void historicoQuantidade() {
        QFETCH(QString, digitado);
        QFETCH(bool, recusado);
        QFETCH(QString, depois);
        QFETCH(int, linhas);
        semeiaHistorico();
        TfrmConHistTipoEmailNConf h;
        inicia(h, 1);
        h.barra->dfQtde->setText(digitado);
        // A box is queued for the refused count alone. For the empty field none is, so a warning
        // there would be reported as unexpected.
        if (recusado)
            caixas().answer(
                MsgButton::Ok,
                kdv::test::ExpectedBox{.text = QStringLiteral("A quantidade mínima de histórico de "
                                                              "alterações para visualização é 50 "
                                                              "(cinquenta)!"),
                                       .caption = QStringLiteral("Atenção")});
        h.btnPesquisar->click();
        QCOMPARE(caixas().pending(), 0);
        QCOMPARE(caixas().unexpected(), QStringList());
        QCOMPARE(h.barra->dfQtde->text(), depois);
        QCOMPARE(h.QryHist->rowCount(), linhas);
        QCOMPARE(h.lblContador->text(), QStringLiteral("Alterações: %1").arg(linhas));
    }

    // "Listar alterações de": both days whole, from 00:00 to 23:59:59; a start after the end
    // is refused.
    void historicoPeriodo_data() {
        // The same day as start and end must cover that whole day, 23:59:59 included. The case
        // with 60 rows also shows that the limit of 50 does not apply to a period, and that the
        // change of customer 102 on that day stays out.
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("fim");
        QTest::addColumn<int>("linhas");  // -1: refused
        QTest::newRow("um dia, último segundo") << "12/01/2026"
                                                << "12/01/2026" << 1;
        QTest::newRow("um dia, sessenta") << "10/01/2026"
                                          << "10/01/2026" << 60;
        QTest::newRow("dia sem alterações") << "11/01/2026"
                                            << "11/01/2026" << 0;
        QTest::newRow("início um dia depois") << "13/01/2026"
                                              << "12/01/2026" << -1;
    }

    void historicoPeriodo() {
        QFETCH(QString, inicio);
        QFETCH(QString, fim);
        QFETCH(int, linhas);
        semeiaHistorico();
        TfrmConHistTipoEmailNConf h;
        inicia(h, 0);
        // Remembers the first list, since a refused period must leave it on the screen instead of
        // emptying it.
        const int antes = h.QryHist->rowCount();
        h.cmbTipoEmail->setCurrentIndex(0);
        h.barra->rbPeriodo->setChecked(true);
        h.barra->dfDataIni->setText(inicio);
        h.barra->dfDataFim->setText(fim);
        if (linhas < 0)
            caixas().answer(
                MsgButton::Ok,
                kdv::test::ExpectedBox{.text = QStringLiteral("Período inválido, favor verificar!"),
                                       .caption = QStringLiteral("Atenção")});
        h.btnPesquisar->click();
        QCOMPARE(caixas().pending(), 0);
        QCOMPARE(caixas().unexpected(), QStringList());
        QCOMPARE(h.QryHist->rowCount(), linhas < 0 ? antes : linhas);
    }

    // The rows without the "N.Conf." column, after the question; "No" writes nothing.
    void exporta() {
        db().exec(QStringLiteral(
            "INSERT INTO emailcliente (cdcli, cdtpemail, dsEmail, cdtransp, CdOp) VALUES (101, "
            "1, 'a@x;b@x', 60, 7)"));
        auto* w = abre(101);
        QVERIFY(w->btnExportar->isEnabled());
        kdv::test::ScriptedFileChooser arquivos;
        const QString pergunta = QStringLiteral("Confirma exportação dos dados para o Excel?");
        // No file and no dialog are scripted for this first attempt, so "No" has to end the export
        // before either is asked for.
        caixas().answer(MsgButton::No,
                        kdv::test::ExpectedBox{.text = pergunta,
                                               .caption = QStringLiteral("Atenção"),
                                               .buttons = MsgButton::Yes | MsgButton::No,
                                               .defaultButton = MsgButton::No});
        w->btnExportar->click();
        QCOMPARE(caixas().shown().last().caption, QStringLiteral("Atenção"));
        QTemporaryDir dir;
        const QString arquivo = dir.filePath(QStringLiteral("emails.csv"));
        arquivos.answer(arquivo);
        caixas().answer(MsgButton::Yes, pergunta);
        caixas().answer(MsgButton::Ok, QStringLiteral("Arquivo de exportação gerado com sucesso."));
        QStringList recusas;
        // The export dialog opens between the question and the report of success; it is answered
        // with the csv format. "recusas" has to be empty afterwards.
        modais_->expect(kdv::test::answerExportDialog({QStringLiteral("csv")}, &recusas));
        w->btnExportar->click();
        QVERIFY(modais_->ran().endsWith(QStringLiteral("ExportDialog")));
        QCOMPARE(recusas, QStringList());
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString texto = QString::fromUtf8(f.readAll());
        // The titles are searched together with the values: the transporter's title and name and
        // the full list of addresses must be there, while the title "N.Conf." must not.
        QVERIFY2(texto.contains(QStringLiteral("Transportadora *")), qPrintable(texto));
        QVERIFY(texto.contains(QStringLiteral("RODOVALE")));
        QVERIFY(texto.contains(QStringLiteral("a@x;b@x")));
        QVERIFY(!texto.contains(QStringLiteral("N.Conf.")));
    }

    // A turn of the wheel steps one row.
    void roda() {
        db().exec(QStringLiteral(
            "INSERT INTO emailcliente (cdcli, cdtpemail, dsEmail, cdtransp, CdOp) VALUES (101, "
            "1, 'a@x', 60, 7), (101, 1, 'b@x', 61, 7), (101, 1, 'c@x', 61, 7)"));
        auto* w = abre(101);
        w->grdPri->setFocus();
        w->QueryPri->first();
        // Wheel events of a scroll area go to its viewport, so the event is sent there. One notch
        // is 120 units, negative when turned towards the user, and is expected to move the current
        // record by exactly one.
        const auto roda = [w](int y) {
            const QPointF p(20, 20);
            QWheelEvent e(p, w->grdPri->viewport()->mapToGlobal(p), {}, {0, y}, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(w->grdPri->viewport(), &e);
        };
        roda(-120);
        QCOMPARE(w->QueryPri->recNo(), 2);
        roda(120);
        QCOMPARE(w->QueryPri->recNo(), 1);
    }

    void foto() {
        db().exec(QStringLiteral(
            "INSERT INTO emailcliente (cdcli, cdtpemail, dsEmail, cdtransp, cdcidorig, CdOp) "
            "VALUES (101, 1, 'a@x;b@x', 60, 1, 7)"));
        auto* w = abre(101);
        kdv::test::foto(*w, QStringLiteral("emails"));
    }
};

// Provides main() with the application object the windows need. The generated .moc is included
// below it because the class with Q_OBJECT is defined in this source and has no header.
QTEST_MAIN(TestEmails)
#include "tst_emails.moc"
