// The supervisor notices of a monitoring: the reason window (rights, claim title, history and its
// colours, the pending notices stamped on confirming, the kind handed to the route viewer) and
// the release window (lists and search, reading and release against another supervisor, the
// monitoring's flag, help, commands, route reset, trip finish), the pending-notice procedure and
// the demo rows; offscreen, rights loaded, boxes scripted.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

#include "core/lib/Parametros.h"
#include "core/lib/UDireitosAcesso.h"
#include "platform/base/Clock.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/data/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/forms/Forms.h"
#include "platform/forms/PublishedFields.h"
#include "tests/support/ScriptedProcedure.h"
#include "tests/support/WrittenRows.h"
#include "tests/trips/EscolhaTecnologia.h"
#include "tests/trips/TextosJanela.h"
#include "tests/trips/ViagensFixture.h"
#include "trips/UConsViag.h"
#include "trips/UMonitAnotSuper.h"
#include "trips/UMonitBaixaSuper.h"
#include "trips/UMudaRota.h"
#include "trips/uViagem.h"
#include "trips/uVisualRotasNew.h"

namespace kdv::trips {
// Declared here because this file calls it directly from init(); the definition is linked in, so a
// change of its parameters or namespace shows up in this test as a link error.
void registraJanelas();
}

using namespace kdv;
using test::ViagensFixture;
using ui::MsgButton;

namespace {

// The fixed "now" of the tests. Notice ages are subtracted from it, so 30 hours back is the 9th at
// 03:00 and 10 hours back the 9th at 23:00. Several expected rows spell out dates as literals, and
// moving this value means recalculating them too.
const QDateTime kAgora(QDate(2024, 5, 10), QTime(9, 0));

// Monitoring 9 of customer 101 with trip 5 in progress, handed to the supervisor; the reasons of
// "MOTSUPER"; operator 8 is another supervisor.
struct Fixture : ViagensFixture {
    // The base fixture is constructed first, so the database is ready here. Later tests read these
    // values back: the position 3, 2, 7 in routeReset, the coordinates and the two dates in
    // finishFromReasonWindow. The vehicle row carries only its key and plate, which
    // commandRefusals depends on; commandHandsTheContext fills in the rest.
    Fixture() {
        db.exec(
            "INSERT INTO MONITORACAO (cdMonit, cdViag, flSituacao, cdCli, flsupervisor, "
            "cdEmpRastrea, cdEndRastr, nrPlacaVeic, vlUltPosLat, vlUltPosLong, DTINIMONIT, "
            "DTFIMMONIT) VALUES (9, 5, 1, 101, 1, 211, '2100', 'AAA1111', -23.5, -46.6, "
            "'2024-05-09 08:00:00.000', '2024-05-12 08:00:00.000')");
        db.exec("INSERT INTO VEICULO (cdVeic, nrPlaca) VALUES (1, 'AAA1111')");
        // Trip and monitoring point at each other: cdMonitViag is 9 here and cdViag is 5 in the
        // monitoring. Situation 1 is what lets the finish button find a trip;
        // finishFromReasonWindow changes it to 2 and is then told there is none.
        viagem(5, {{"flSituacao", 1},
                   {"cdMonitViag", 9},
                   {"nrPlacaCavalo", "AAA1111"},
                   {"cdTrechoAtual", 3},
                   {"seqTrechoAtual", 2},
                   {"seqPontoAtual", 7}});
        // The codes run against the alphabet, so a list sorted by code would start with PARADA
        // PROLONGADA and one sorted by name starts with DESVIO DE ROTA. The OUTRA row is there to
        // be left out: the reason combo must hold two entries, not three.
        db.exec(
            "INSERT INTO COMBOFIXA (dsChave, cdCodigo, dsDesc) VALUES ('MOTSUPER', 1, 'PARADA "
            "PROLONGADA'), ('MOTSUPER', 2, 'DESVIO DE ROTA'), ('OUTRA', 3, 'NAO LISTAR')");
    }
    // A notice of monitoring 9 entered hours before now: read when lida, released when baixada.
    void aviso(int chave, int horas, bool lida, bool baixada, int tipo = 1) const {
        // Only the entry time follows the hours given. A reading is dated one minute before now
        // and a release half a minute before, both by operator 8, while operator 7 enters the
        // notice. States that do not apply leave their date and operator null. Key 3 with 10 hours
        // gives "AVISO 3", entered on the 9th at 23:00.
        insere("MONITHISTSUPER", {{"cdmonitHistSuper", chave},
                                  {"cdMonit", 9},
                                  {"flMotivoSuper", 1},
                                  {"dsMotivoSupervisor", QStringLiteral("AVISO %1").arg(chave)},
                                  {"flSupervisor", tipo},
                                  {"flSituacao", lida ? 1 : 0},
                                  {"dtIncl", kAgora.addSecs(-3600 * horas)},
                                  {"cdOpIncl", 7},
                                  {"dtLeitura", lida ? QVariant(kAgora.addSecs(-60)) : QVariant()},
                                  {"cdOpLeitura", lida ? QVariant(8) : QVariant()},
                                  {"dtBaixa", baixada ? QVariant(kAgora.addSecs(-30)) : QVariant()},
                                  {"cdOpBaixa", baixada ? QVariant(8) : QVariant()}});
    }
    // Notices 1 (released), 2 (read) and 3 (not read), oldest first.
    void tresAvisos() const {
        // Keys grow with the entry time, so a list sorted newest first reads 3, 2, 1. The expected
        // lists of the tests rely on this.
        aviso(1, 30, true, true);
        aviso(2, 20, true, false);
        aviso(3, 10, false, false);
    }
};

// Gives the keys in the order the rows are listed, so a comparison checks content and sorting
// together. A closed query also gives an empty list; where the difference matters, the test must
// ask isActive() as well, as historyColours does. Reading by row index leaves the current record,
// which the window's buttons follow, out of it.
QList<int> chaves(const data::DataSet& q) {
    QList<int> r;
    if (!q.isActive())
        return r;
    const int c = q.fieldByName(QStringLiteral("cdmonitHistSuper")).index();
    for (int i = 0; i < q.rowCount(); ++i)
        r << q.valueAt(i, c).toInt();
    return r;
}

// Opens a release window for one monitoring under the given rights and owns it until the end of
// the scope. The window is not shown, only initialised. Tests put it in a block of its own when it
// has to be gone before the data changes and the next one opens.
struct Baixa {
    explicit Baixa(const QStringList& direitos, int cdMonit = 9) {
        // The rights list is shared by the whole process and is replaced, not extended. It has to
        // be set before the window exists, and a second Baixa in the same test also changes the
        // rights for the first one.
        ListaDireitosAcesso() = direitos;
        w = forms::Forms::create<TfrmMonitBaixaSuper>(nullptr);
        // The monitoring must be known before Inicializa(), which fills the window from it.
        // Passing 0 gives a window with no monitoring, the case of commandRefusals.
        w->CdMonit = cdMonit;
        w->Inicializa();
    }
    ~Baixa() { delete w; }
    // Moves to the notice of that key.
    void vaiPara(int chave) const {
        // QVERIFY returns only from this helper. A key missing from the list marks the test as
        // failed, but the caller's remaining lines still run, so the first failure reported is the
        // one to read.
        QVERIFY(w->QuerySuper->locate({QStringLiteral("cdmonitHistSuper")}, {chave}));
    }
    TfrmMonitBaixaSuper* w;
};

// In order: open the release window, confirm a reason, register a reading, release, send commands,
// reset the route. The claim's confirm right 300013040 is left out, and so is the route change
// right that demo sets for itself.
const QStringList kTodos = {"300001005", "300013011", "300013017",
                            "300013018", "300001048", "300013020"};

}  // namespace

// Apart from demo, which connects to the demo database, each test builds its own Fixture and so
// starts from freshly inserted rows. Message boxes and modal windows are scripted: the answer or
// the handler is queued first, then the click runs through to the end within the same call. A slot
// ending in _data supplies the rows for the slot of the same name.
class TestSupervisor : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each data row, so the
    // registration has to bear being repeated.
    void init() { trips::registraJanelas(); }
    // Runs after a failed test too, where an early return would skip any clearing done at the end
    // of the test body. Without it the rights of one test would reach the next.
    void cleanup() { ListaDireitosAcesso().clear(); }

    // The release window and "C&onfirma" follow their own rights; a claim retitles the window and
    // asks for the claim right instead.
    void reasonWindowRights_data() {
        QTest::addColumn<QStringList>("direitos");
        QTest::addColumn<int>("sinistro");
        QTest::addColumn<bool>("leitura");
        QTest::addColumn<bool>("confirma");
        QTest::addColumn<QString>("titulo");
        const QString super = "Anotação Motivo de Envio ao Supervisor";
        const QString sinistro = "Motivo de Envio para Sinistro";
        QTest::newRow("none") << QStringList{} << 0 << false << false << super;
        QTest::newRow("release only") << QStringList{"300001005"} << 0 << true << false << super;
        QTest::newRow("confirm only") << QStringList{"300013011"} << 0 << false << true << super;
        // The ordinary confirm right is held here on purpose: with the claim flag set it no longer
        // enables the button. The next row shows 300013040 doing so without the ordinary right.
        QTest::newRow("claim without its right")
            << QStringList{"300013011"} << 1 << false << false << sinistro;
        QTest::newRow("claim") << QStringList{"300013040"} << 1 << false << true << sinistro;
    }
    // Only the inputs are fetched here; QTEST looks up the expected columns by the names given to
    // it.
    void reasonWindowRights() {
        QFETCH(QStringList, direitos);
        QFETCH(int, sinistro);
        Fixture f;
        ListaDireitosAcesso() = direitos;
        std::unique_ptr<TfrmMonitAnotSuper> w(forms::Forms::create<TfrmMonitAnotSuper>(nullptr));
        // The monitoring and the claim flag go in before show(), which is the step that prepares
        // this window. Unlike the release window, it gets no Inicializa() call from the tests.
        w->CdMonit = 9;
        w->FlSinistro = sinistro;
        w->show();
        QTEST(w->btnLeituraBaixa->isEnabled(), "leitura");
        QTEST(w->bbtConfirma->isEnabled(), "confirma");
        QTEST(w->windowTitle(), "titulo");
        // the reasons are MOTSUPER's, by name
        QCOMPARE(w->cmbMotivo->count(), 2);
        QCOMPARE(w->cmbMotivo->itemText(0), QStringLiteral("DESVIO DE ROTA"));
        QCOMPARE(w->pgSuper->tabText(w->pgSuper->currentIndex()), QStringLiteral("Mensagem"));
        // This holds for the claim rows as well: FlSinistro changes the title and the right asked
        // for, but the window still opens with Supervisor as the chosen recipient.
        QVERIFY(w->rbSupervisor->isChecked());
    }

    // Showing "Histórico" lists every notice newest first, each painted by its state.
    void historyColours() {
        Fixture f;
        f.tresAvisos();
        ListaDireitosAcesso() = kTodos;
        std::unique_ptr<TfrmMonitAnotSuper> w(forms::Forms::create<TfrmMonitAnotSuper>(nullptr));
        w->CdMonit = 9;
        w->show();
        // The history query stays closed while the message page is in front; bringing the history
        // page forward opens it.
        QVERIFY(!w->QueryHist->isActive());
        w->pgSuper->setCurrentWidget(w->tbHistorico);
        QCOMPARE(chaves(*w->QueryHist), (QList<int>{3, 2, 1}));
        const auto* m = w->grdHist->dataModel();
        struct Cor {
            QColor fundo, letra;
        };
        // In list order: notice 3 is unread and white on red, notice 2 is read but not released
        // and white on blue, notice 1 is released and gray on white.
        const Cor esperadas[] = {
            {Qt::red, Qt::white}, {Qt::blue, Qt::white}, {Qt::white, Qt::gray}};
        // Columns 0 and 6 are the first and last of the seven, so a colour applied to just one
        // cell at either end would be noticed.
        for (int linha = 0; linha < 3; ++linha)
            for (int coluna : {0, 6}) {
                const QModelIndex i = m->index(linha, coluna);
                QCOMPARE(m->data(i, Qt::BackgroundRole).value<QColor>(), esperadas[linha].fundo);
                QCOMPARE(m->data(i, Qt::ForegroundRole).value<QColor>(), esperadas[linha].letra);
            }
        // Column 2 is the reading operator. The row stores code 8 and the grid shows the
        // operator's name, so the query has to resolve the code.
        QCOMPARE(m->data(m->index(1, 2)).toString(), QStringLiteral("OPERADOR OITO"));
        QCOMPARE(m->data(m->index(0, 6)).toString(), QStringLiteral("AVISO 3"));
        // a new notice shows the next time the page is shown
        f.aviso(4, 1, false, false);
        // The page has to be left and entered again, because selecting the page that is already
        // current raises no change signal in Qt and nothing would be reloaded.
        w->pgSuper->setCurrentWidget(w->tbMensagem);
        w->pgSuper->setCurrentWidget(w->tbHistorico);
        QCOMPARE(chaves(*w->QueryHist), (QList<int>{4, 3, 2, 1}));
    }

    // Confirmed from the route viewer: the pending notices are stamped (the released one is
    // not) and the viewer sends the notice with the reason, text and kind chosen.
    void confirmStampsPendingAndSendsKind() {
        Fixture f;
        // Replaces the running clock while it is in scope, which makes the stamped times exact
        // enough to compare as text.
        base::ManualClock relogio(kAgora);
        f.tresAvisos();
        // Starts the key counter at 40, far above the keys 1 to 3 of the fixture. The checks below
        // can then tell old rows (key under 10) from the new one (key over 10) without fixing the
        // new key itself.
        f.db.exec("INSERT INTO Contador (nmCampo, vlContador) VALUES ('CDMONITHISTSUPER', 40)");
        ListaDireitosAcesso() = kTodos;
        TViagem viagem;
        viagem.Monitoracao = 9;
        viagem.CodigoViagem = 5;
        viagem.CdCliViag = 101;
        viagem.NrPlacveic = "AAA1111";
        viagem.CdEndRast = "2100";
        // The viewer is handed the address of the trip object, which is declared earlier and so
        // outlives it. Keep that order when changing this test.
        std::unique_ptr<TFrmVisualRotasNew> visual(
            forms::Forms::create<TFrmVisualRotasNew>(nullptr));
        visual->CarregaViagem(&viagem);
        // Queued before the click because the reason window is modal: the click does not return
        // until this handler has played the operator and given back the dialog's result.
        f.modal.expect([&](QDialog& d) {
            auto& w = static_cast<TfrmMonitAnotSuper&>(d);
            w.cmbMotivo->setKeyValue(2);
            w.mmMotivo->setFocus();
            // Typed key by key so that the memo's own key handling takes part. "desvio", Return
            // and " na BR" must end up as "DESVIO NA BR": letters become capitals and Return adds
            // neither a line break nor a second space.
            QTest::keyClicks(w.mmMotivo, "desvio");
            QTest::keyClick(w.mmMotivo, Qt::Key_Return);
            QTest::keyClicks(w.mmMotivo, " na BR");
            w.rbGRS->setChecked(true);
            // The clock moves two minutes while the window is open. The stamps must read 09:02,
            // which shows that the time is taken on confirming and not on opening.
            relogio.setNow(kAgora.addSecs(120));
            w.bbtConfirma->click();
            return d.result();
        });
        visual->botao("bbtSup")->click();
        QCOMPARE(f.caixas.texts(), QStringList());
        // The "~" marks a null. Notice 1 was already released and keeps its empty dtAlter, while
        // the read one and the unread one both get the stamp.
        QCOMPARE(f.linhas("SELECT cdmonitHistSuper, dtAlter FROM MONITHISTSUPER WHERE "
                          "cdmonitHistSuper < 10 ORDER BY 1",
                          {}, "~"),
                 (QStringList{"1|~", "2|2024-05-10T09:02:00.000", "3|2024-05-10T09:02:00.000"}));
        // One new row is expected, holding reason 2, the typed text and kind 2, the kind that
        // comes from choosing rbGRS.
        QCOMPARE(f.linhas("SELECT flMotivoSuper, dsMotivoSupervisor, flSupervisor FROM "
                          "MONITHISTSUPER WHERE cdmonitHistSuper > 10"),
                 QStringList{"2|DESVIO NA BR|2"});
    }

    // Without a reason the window says so and stays open; "&Retornar" closes without OK.
    void confirmNeedsReason() {
        Fixture f;
        ListaDireitosAcesso() = kTodos;
        std::unique_ptr<TfrmMonitAnotSuper> w(forms::Forms::create<TfrmMonitAnotSuper>(nullptr));
        w->CdMonit = 9;
        w->show();
        // The window was opened with show() and not run as a modal dialog, so control comes back
        // here after each click and its visibility can be checked.
        w->bbtConfirma->click();
        QCOMPARE(f.caixas.texts(), QStringList{"Selecione o motivo do envio."});
        QVERIFY(w->isVisible());
        w->bbtRetornar->click();
        QCOMPARE(w->result(), int(QDialog::Rejected));
    }

    // Confirming records, for each notice, its reading when unread and its release when not
    // released: notice 1 (released) nothing, 2 (read) the release, 3 (unread) both.
    void confirmAsksThePendingOnes() {
        Fixture f;
        f.tresAvisos();
        ListaDireitosAcesso() = kTodos;
        QStringList chamadas;
        // Takes the place of the stored procedure for as long as this object lives, so the test
        // sees which calls confirming makes without depending on what the procedure does. The
        // result handed back is empty.
        test::ScriptedProcedure procedimento(
            "SPverificaPendenciaMonitoracaoSuper",
            {"cdmonitHistSuper", "cdOP", "flsituacao", "flbaixa"},
            [&](db::ProcedureContext&, QList<db::ProcParam>& ps) {
                // Turns one call into a line of name=value pairs with "~" for null. Names are
                // lowered and pairs sorted, so neither spelling nor parameter order matters; the
                // calls are sorted later for the same reason.
                QStringList v;
                for (const db::ProcParam& p : ps)
                    v << p.name.toLower() + u'=' +
                             (p.value.isNull() ? QStringLiteral("~") : p.value.toString());
                v.sort();
                chamadas << v.join(u' ');
                return db::ProcResult{};
            });
        std::unique_ptr<TfrmMonitAnotSuper> w(forms::Forms::create<TfrmMonitAnotSuper>(nullptr));
        w->CdMonit = 9;
        w->show();
        w->cmbMotivo->setKeyValue(2);
        w->mmMotivo->setPlainText("desvio");
        w->bbtConfirma->click();
        QCOMPARE(w->result(), int(QDialog::Accepted));
        chamadas.sort();
        // Each call asks about a single state and leaves the other parameter null. Notice 3
        // therefore appears twice, once for the release and once for the reading, and both calls
        // carry the current operator 7.
        QCOMPARE(chamadas, (QStringList{"cdmonithistsuper=2 cdop=7 flbaixa=0 flsituacao=~",
                                        "cdmonithistsuper=3 cdop=7 flbaixa=0 flsituacao=~",
                                        "cdmonithistsuper=3 cdop=7 flbaixa=~ flsituacao=0"}));
    }

    // Opened, only the open notices; the search lists by the two boxes and the period.
    void releaseSearch_data() {
        QTest::addColumn<bool>("lidas");
        QTest::addColumn<bool>("baixadas");
        QTest::addColumn<QString>("ini");
        QTest::addColumn<QString>("fim");
        QTest::addColumn<QList<int>>("esperadas");
        QTest::newRow("both cleared: unread only") << false << false << ""
                                                   << "" << QList<int>{3};
        QTest::newRow("read") << true << false << ""
                              << "" << QList<int>{3, 2};
        // The boxes do more than add rows: with only the released ones asked for, the unread
        // notice 3 drops out, although it is listed when both boxes are clear and when the read
        // ones are asked for.
        QTest::newRow("released") << false << true << ""
                                  << "" << QList<int>{1};
        QTest::newRow("both") << true << true << ""
                              << "" << QList<int>{3, 2, 1};
        // notice 1 came in on the 9th at 03:00, 2 at 13:00, 3 at 23:00; the final day counts
        // whole
        QTest::newRow("period") << true << true << "09/05/2024"
                                << "09/05/2024" << QList<int>{3, 2, 1};
        // The newest notice came in at 23:00 on the 9th, one hour before this period starts, so
        // nothing is left to list.
        QTest::newRow("period of the 10th") << true << true << "10/05/2024"
                                            << "10/05/2024" << QList<int>{};
        // The initial day is the one that emptied the row above, yet the three notices of the 9th
        // are listed. A period given by one date alone does not filter.
        QTest::newRow("one date alone") << true << true << "10/05/2024"
                                        << "" << QList<int>{3, 2, 1};
    }
    void releaseSearch() {
        QFETCH(bool, lidas);
        QFETCH(bool, baixadas);
        Fixture f;
        f.tresAvisos();
        Baixa b(kTodos);
        // What the window lists on opening matches its initial boxes, read ones on and released
        // ones off, before any search is made.
        QCOMPARE(chaves(*b.w->QuerySuper), (QList<int>{3, 2}));
        QVERIFY(b.w->ckListarLidas->isChecked());
        QVERIFY(!b.w->ckListarBaixadas->isChecked());
        // Changing boxes and dates is only the preparation; the list is compared after the search
        // button has been clicked. Dates are entered as day/month/year text, as an operator would
        // type them.
        b.w->ckListarLidas->setChecked(lidas);
        b.w->ckListarBaixadas->setChecked(baixadas);
        QFETCH(QString, ini);
        QFETCH(QString, fim);
        b.w->dfDataIni->setText(ini);
        b.w->dfDataFim->setText(fim);
        b.w->btnPesquisar->click();
        QTEST(chaves(*b.w->QuerySuper), "esperadas");
        QCOMPARE(f.caixas.texts(), QStringList());
    }

    // The title names a claim; the buttons follow the current notice and their rights.
    void releaseButtons() {
        Fixture f;
        f.tresAvisos();
        // The title depends on the monitoring's flsupervisor: 3 makes it a claim, while the
        // fixture's 1 gives the supervisor title checked at the end of this test.
        f.db.exec("UPDATE MONITORACAO SET flsupervisor = 3 WHERE cdMonit = 9");
        {
            Baixa b(kTodos);
            QCOMPARE(b.w->lblTitulo->text(),
                     QStringLiteral("Leitura/Baixa Monitoração Sinalizada como Sinistro"));
            // The window opens on the first listed notice, here 3, the newest. Its reason code 1
            // shows as the description from COMBOFIXA, and being unread it can be read but not yet
            // released.
            QCOMPARE(b.w->dfMotivo->text(), QStringLiteral("PARADA PROLONGADA"));
            QVERIFY(b.w->btnLeitura->isEnabled());
            QVERIFY(!b.w->btnBaixar->isEnabled());
            b.vaiPara(2);
            QVERIFY(!b.w->btnLeitura->isEnabled());
            QVERIFY(b.w->btnBaixar->isEnabled());
            QCOMPARE(b.w->dfOpLeitura->text(), QStringLiteral("OPERADOR OITO"));
            QVERIFY(b.w->bbtCmd->isEnabled());
            QVERIFY(b.w->btnResetRota->isEnabled());
            // a released notice, listed on demand, is neither read nor released again
            b.w->ckListarBaixadas->setChecked(true);
            b.w->btnPesquisar->click();
            b.vaiPara(1);
            QVERIFY(!b.w->btnLeitura->isEnabled());
            QVERIFY(!b.w->btnBaixar->isEnabled());
        }
        f.db.exec("UPDATE MONITORACAO SET flsupervisor = 1 WHERE cdMonit = 9");
        // Without rights, each button is checked on the notice whose state would allow it: reading
        // on the unread notice 3, where the window opens, and release on notice 2. A disabled
        // button is then due to the missing right and not to the state.
        Baixa b({});
        QCOMPARE(b.w->lblTitulo->text(),
                 QStringLiteral("Leitura/Baixa Monitoração Sinalizada ao Supervisor"));
        QVERIFY(!b.w->btnLeitura->isEnabled());
        b.vaiPara(2);
        QVERIFY(!b.w->btnBaixar->isEnabled());
        QVERIFY(!b.w->bbtCmd->isEnabled());
        QVERIFY(!b.w->btnResetRota->isEnabled());
    }

    // Each button of the release window by its own right alone: reading, release, commands,
    // route reset.
    void releaseButtonRights_data() {
        QTest::addColumn<QString>("direito");
        QTest::addColumn<QString>("botoes");  // reading (unread notice), release (read), cmd, reset
        QTest::newRow("reading") << "300013017"
                                 << "1000";
        QTest::newRow("release") << "300013018"
                                 << "0100";
        QTest::newRow("commands") << "300001048"
                                  << "0010";
        QTest::newRow("route reset") << "300013020"
                                     << "0001";
    }
    void releaseButtonRights() {
        QFETCH(QString, direito);
        Fixture f;
        f.tresAvisos();
        Baixa b({direito});
        // Reading is judged on the unread notice and release on the read one, so the state would
        // permit both and the single right decides. With 300013018 alone, the four answers join
        // into "0100".
        b.vaiPara(3);
        QString botoes = b.w->btnLeitura->isEnabled() ? "1" : "0";
        b.vaiPara(2);
        botoes += b.w->btnBaixar->isEnabled() ? "1" : "0";
        botoes += b.w->bbtCmd->isEnabled() ? "1" : "0";
        botoes += b.w->btnResetRota->isEnabled() ? "1" : "0";
        QTEST(botoes, "botoes");
    }

    // Reading records the operator and the server time once; a notice another supervisor read
    // meanwhile keeps that supervisor's reading, and the list shows it read.
    void readingTwice() {
        Fixture f;
        base::ManualClock relogio(kAgora);
        f.aviso(3, 10, false, false);
        f.aviso(4, 5, false, false);
        Baixa b(kTodos);
        b.vaiPara(3);
        // The answer is tied to the text of the question. Answering No must leave the row unread
        // and FlAlterou unset; the same click is then repeated with Yes.
        f.caixas.answer(MsgButton::No, "Confirma leitura desta ocorrência?");
        b.w->btnLeitura->click();
        QCOMPARE(
            f.db.value("SELECT flSituacao FROM MONITHISTSUPER WHERE cdmonitHistSuper = 3").toInt(),
            0);
        QVERIFY(!b.w->FlAlterou);

        // Drops the boxes recorded so far, so that the following checks see only those raised from
        // here on. The tests do this before each new step that examines messages.
        f.caixas.clear();
        f.caixas.answer(MsgButton::Yes, "Confirma leitura desta ocorrência?");
        b.w->btnLeitura->click();
        QCOMPARE(f.linhas("SELECT flSituacao, cdOpLeitura, dtLeitura FROM MONITHISTSUPER WHERE "
                          "cdmonitHistSuper = 3"),
                 QStringList{"1|7|2024-05-10T09:00:00.000"});
        // Comparing whole rows shows what a check on a few columns would miss: notice 3 gained its
        // state, reading time and reader and nothing else, and notice 4 is still unread.
        KDV_COMPARE_ROWS(test::rows::MonitHistSuper,
                         test::readRows(f.db, test::rows::MonitHistSuper),
                         (QStringList{"9|AVISO 3|~|1|2024-05-09 23:00:00.000|7|1|1|agora|7|~|~|~",
                                      "9|AVISO 4|~|0|2024-05-10 04:00:00.000|7|1|1|~|~|~|~|~"}));
        QVERIFY(b.w->FlAlterou);
        QCOMPARE(f.caixas.shown().first().icon, ui::MsgIcon::Warning);
        b.vaiPara(3);
        QVERIFY(!b.w->btnLeitura->isEnabled());
        QVERIFY(b.w->btnBaixar->isEnabled());

        // notice 4 is read by operator 8 while this window still shows it unread
        b.vaiPara(4);
        f.db.exec(
            "UPDATE MONITHISTSUPER SET flSituacao = 1, cdOpLeitura = 8, dtLeitura = "
            "'2024-05-10 08:59:00.000' WHERE cdmonitHistSuper = 4");
        // If the window overwrote the other supervisor's reading, the row would now say operator 7
        // at 09:01. It must keep operator 8 at 08:59.
        relogio.setNow(kAgora.addSecs(60));
        f.caixas.clear();
        b.w->btnLeitura->click();
        // The question still comes first because the list on screen is out of date; the refusal
        // follows once the stored row turns out to be read already.
        QCOMPARE(f.caixas.texts(), (QStringList{"Confirma leitura desta ocorrência?",
                                                "Esta monitoração já foi lida."}));
        QCOMPARE(f.linhas("SELECT cdOpLeitura, dtLeitura FROM MONITHISTSUPER WHERE "
                          "cdmonitHistSuper = 4"),
                 QStringList{"8|2024-05-10T08:59:00.000"});
        // No search was made in between, so the reader's name and the enabled release button show
        // that the refusal also refreshed the list.
        b.vaiPara(4);
        QVERIFY(b.w->btnBaixar->isEnabled());
        QCOMPARE(b.w->dfOpLeitura->text(), QStringLiteral("OPERADOR OITO"));
        // and one the list already shows read is refused before any question
        f.caixas.clear();
        // The slot is called directly because the button is disabled for a read notice, and
        // click() on a disabled button does nothing.
        b.w->btnLeituraClick();
        QCOMPARE(f.caixas.texts(), QStringList{"Esta monitoração já foi lida."});
    }

    // Releasing one of two open notices keeps the monitoring's flag; the last clears it. A
    // notice released elsewhere meanwhile is refused and not released again.
    void releaseAndFlag() {
        // Both notices start out already read, since an unread one could not be released. Two are
        // needed to tell "one released" from "none left open".
        Fixture f;
        base::ManualClock relogio(kAgora);
        f.aviso(2, 20, true, false);
        f.aviso(3, 10, true, false);
        Baixa b(kTodos);
        b.vaiPara(3);
        f.caixas.answer(MsgButton::Yes, "Confirma baixa desta ocorrência?");
        b.w->btnBaixar->click();
        QCOMPARE(f.linhas("SELECT cdOpBaixa, dtBaixa FROM MONITHISTSUPER WHERE cdmonitHistSuper "
                          "= 3"),
                 QStringList{"7|2024-05-10T09:00:00.000"});
        KDV_COMPARE_ROWS(
            test::rows::MonitHistSuper, test::readRows(f.db, test::rows::MonitHistSuper),
            (QStringList{"9|AVISO 2|~|1|2024-05-09 13:00:00.000|7|1|1|agora|8|~|~|~",
                         "9|AVISO 3|~|1|2024-05-09 23:00:00.000|7|1|1|agora|8|agora|7|~"}));
        // Notice 2 is still open, so the monitoring stays flagged; the released notice 3 has
        // already left the list.
        QCOMPARE(f.db.value("SELECT flsupervisor FROM MONITORACAO WHERE cdMonit = 9").toInt(), 1);
        QCOMPARE(chaves(*b.w->QuerySuper), QList<int>{2});

        f.caixas.clear();
        f.caixas.answer(MsgButton::Yes, "Confirma baixa desta ocorrência?");
        // No move is needed here: notice 2 is the one row left, so it is the current one.
        // Releasing it brings flsupervisor down to 0.
        b.w->btnBaixar->click();
        QCOMPARE(f.db.value("SELECT flsupervisor FROM MONITORACAO WHERE cdMonit = 9").toInt(), 0);
        QVERIFY(b.w->FlAlterou);
        QCOMPARE(chaves(*b.w->QuerySuper), QList<int>{});

        // a second window still shows notice 5 open; another supervisor releases it first
        f.aviso(5, 1, true, false);
        // The previous step cleared the flag, so it is raised again to match the new open notice
        // before the second window opens.
        f.db.exec("UPDATE MONITORACAO SET flsupervisor = 1 WHERE cdMonit = 9");
        Baixa outra(kTodos);
        f.db.exec(
            "UPDATE MONITHISTSUPER SET dtBaixa = '2024-05-10 08:59:00.000', cdOpBaixa = 8 WHERE "
            "cdmonitHistSuper = 5");
        f.caixas.clear();
        outra.w->btnBaixar->click();
        // The operator is asked first and refused afterwards, so the state is checked again when
        // the release is carried out and not only when the buttons are enabled.
        QCOMPARE(f.caixas.texts(),
                 (QStringList{"Confirma baixa desta ocorrência?",
                              "Esta monitoração ainda não foi lida ou já pode ter sido baixada. "
                              "Sua situação não está para ser baixada."}));
        QCOMPARE(f.linhas("SELECT cdOpBaixa FROM MONITHISTSUPER WHERE cdmonitHistSuper = 5"),
                 QStringList{"8"});
        // A refused release still reloads the list, which is now empty, but FlAlterou stays false
        // because this window changed nothing.
        QCOMPARE(chaves(*outra.w->QuerySuper), QList<int>{});
        QVERIFY(!outra.w->FlAlterou);
    }

    // The flag counts the monitoring's own notices only: another monitoring's open notice does
    // not keep it, and that monitoring keeps its flag.
    void releaseFlagOfOneMonitoring() {
        Fixture f;
        f.aviso(2, 20, true, false);
        f.db.exec(
            "INSERT INTO MONITORACAO (cdMonit, flSituacao, cdCli, flsupervisor) VALUES (10, 1, "
            "101, 1)");
        // Inserted by hand because aviso() writes to monitoring 9 only. The notice is read but has
        // no release date, so it counts as open for monitoring 10.
        f.insere("MONITHISTSUPER", {{"cdmonitHistSuper", 6},
                                    {"cdMonit", 10},
                                    {"flMotivoSuper", 1},
                                    {"flSupervisor", 1},
                                    {"flSituacao", 1},
                                    {"dtIncl", kAgora.addSecs(-3600)},
                                    {"cdOpIncl", 7}});
        Baixa b(kTodos);
        b.vaiPara(2);
        f.caixas.answer(MsgButton::Yes, "Confirma baixa desta ocorrência?");
        b.w->btnBaixar->click();
        // Both mistakes would show here: counting the open notices of every monitoring would leave
        // 9 at 1, and clearing the flag without the monitoring's key would turn 10 to 0.
        QCOMPARE(f.linhas("SELECT cdMonit, flsupervisor FROM MONITORACAO ORDER BY cdMonit"),
                 (QStringList{"9|0", "10|1"}));
    }

    // The tips button must raise a single information box. Its paragraphs are looked up one by
    // one, so the way they are separated is left free, and a missing paragraph is printed as the
    // failure message.
    void helpText() {
        Fixture f;
        Baixa b(kTodos);
        b.w->btnDicas->click();
        QCOMPARE(f.caixas.shown().size(), 1);
        const QString texto = f.caixas.shown().first().text;
        for (const char* paragrafo :
             {"- Ao acessar esta tela, serão mostradas as sinalizações em aberto para a "
              "monitoração selecionada. ",
              "- Para visualizar outras sinalizações da monitoração, conforme sua necessidade, "
              "informe um período, marque as opções Listar Lidas e Listar Baixadas e clique em "
              "Pesquisar.",
              "- O botão Leitura só estará disponível para os registros não lidos e o botão "
              "Baixar, somente para registros já lidos e não baixados."})
            QVERIFY2(texto.contains(QString::fromUtf8(paragrafo)), paragrafo);
        QCOMPARE(f.caixas.shown().first().icon, ui::MsgIcon::Information);
    }

    // "&CMD" without a monitoring, and for a vehicle whose tracker has no registered level.
    void commandRefusals() {
        Fixture f;
        {
            Baixa b(kTodos, 0);
            b.w->bbtCmd->click();
            QCOMPARE(f.caixas.texts(),
                     QStringList{"Não foi selecionado nenhum registro de monitoração."});
            QCOMPARE(f.caixas.shown().first().caption, QStringLiteral("Gerenciamento de "
                                                                      "Monitoração"));
        }
        f.caixas.clear();
        // The monitoring itself has a tracker company and address, 211 and '2100', yet the command
        // is refused: the fixture's vehicle row has none of the tracker data filled in. No chooser
        // is opened, and the button is usable again afterwards.
        Baixa b(kTodos);
        b.w->bbtCmd->click();
        QCOMPARE(f.caixas.texts(),
                 QStringList{"Veículo com cadastro incompleto. O campo \"Empresa de "
                             "Rastreamentou\" e/ou \"Nº do Rastreador\" estão em branco "
                             "impossibilitando o envio de comandos. Por favor, verifique!"});
        QCOMPARE(f.modal.ran(), QStringList());
        QVERIFY(b.w->bbtCmd->isEnabled());
    }

    // "&CMD" hands the technology's chooser (kind 1, no owner) the monitoring's vehicle with its
    // level and account, the trip, the customer and the window's reminder.
    void commandHandsTheContext() {
        Fixture f;
        // The same tracker company goes into both the monitoring and the vehicle, and the vehicle
        // also receives the address, level and account that the chooser is expected to get.
        f.db.exec("UPDATE MONITORACAO SET cdEmpRastrea = 164048 WHERE cdMonit = 9");
        f.db.exec(
            "UPDATE VEICULO SET cdEmpRastrea = 164048, cdEnderRastr = '2100', NrNivelSeg = 3, "
            "nrContaEmpRastr = '8800' WHERE cdVeic = 1");
        // Must exist before the click, so that the chooser opened under this name is the one whose
        // fields can be compared afterwards.
        const test::EscolhaTecnologia escolha(QStringLiteral("TfrmMonitSascar"));
        Baixa b(kTodos);
        // Set after the window was initialised and still expected in the chooser, so the reminder
        // is read when the command is clicked.
        b.w->DsLembrete = QStringLiteral("LIGAR ANTES");
        bool desabilitado = false;
        // The disabled state exists only while the chooser is open, so it has to be captured
        // inside the handler and checked once the click has returned.
        f.modal.expect([&](QDialog&) {
            desabilitado = !b.w->bbtCmd->isEnabled();
            return int(QDialog::Accepted);
        });
        b.w->bbtCmd->click();
        QCOMPARE(f.caixas.texts(), QStringList());
        QCOMPARE(f.modal.ran(), QStringList{"TfrmMonitSascar"});
        QCOMPARE(escolha.dono, nullptr);
        // The result is a text of the fields that differ, empty when they match, and it becomes
        // the failure message. The level is expected as the text "3" although it was stored as a
        // number.
        const QString diferencas = escolha.diferencas({{"CdMonit", 9},
                                                       {"EndRastr", "2100"},
                                                       {"NrPlaca", "AAA1111"},
                                                       {"CdEmpRastrea", 164048},
                                                       {"CdViag", 5},
                                                       {"CdCli", 101},
                                                       {"CdOp", 7},
                                                       {"NivelOBC", "3"},
                                                       {"ContaEmpRastr", "8800"},
                                                       {"Lembrete", "LIGAR ANTES"}});
        QVERIFY2(diferencas.isEmpty(), qPrintable(diferencas));
        // disabled while the chooser is open, enabled again after
        QVERIFY(desabilitado);
        QVERIFY(b.w->bbtCmd->isEnabled());
    }

    // The reset clears the trip's position on its route and notes it in capitals; No changes
    // nothing; a failing write says so and notes nothing.
    void routeReset() {
        Fixture f;
        // The user name is set in small letters so that the note "RESET DE ROTA EFETUADO POR SETE"
        // proves the conversion to capitals.
        Parametros().setValue(QStringLiteral("NOMEUSR"), QStringLiteral("sete"));
        const QString posicao =
            "SELECT cdTrechoAtual, seqTrechoAtual, seqPontoAtual FROM VIAGEM WHERE cdViag = 5";
        Baixa b(kTodos);
        const QString pergunta =
            "Esta operação irá resetar a rota definida na viagem 5. Deseja prosseguir?";
        f.caixas.answer(MsgButton::No, pergunta);
        b.w->btnResetRota->click();
        QCOMPARE(f.linhas(posicao), QStringList{"3|2|7"});

        f.caixas.clear();
        f.caixas.answer(MsgButton::Yes, pergunta);
        b.w->btnResetRota->click();
        QCOMPARE(f.linhas(posicao, {}, "~"), QStringList{"~|~|~"});
        QCOMPARE(f.linhas("SELECT cdMonit, CdOp, dsDesc, flOrigem FROM MONITCHECKPOINT"),
                 QStringList{"9|7|RESET DE ROTA EFETUADO POR SETE|0"});
        QCOMPARE(f.caixas.texts(), (QStringList{pergunta, "Reset da rota efetuado com sucesso."}));
        QCOMPARE(f.caixas.shown().last().caption, QStringLiteral("Gerenciamento de Monitoração"));

        // Dropping the table is a simple way to make the write fail after the operator has said
        // Yes. The note count must then stay at 1, the one left by the successful reset before it.
        f.db.exec("DROP TABLE VIAGEM");
        f.caixas.clear();
        f.caixas.answer(MsgButton::Yes, pergunta);
        b.w->btnResetRota->click();
        QCOMPARE(f.caixas.texts().last(),
                 QStringLiteral("Ocorreu um erro e o reset da rota não foi efetuado. Por favor, "
                                "verifique ou contate o setor de Desenvolvimento."));
        QCOMPARE(f.db.value("SELECT COUNT(*) FROM MONITCHECKPOINT").toInt(), 1);

        // a monitoring without a trip has nothing to reset
        f.db.exec("UPDATE MONITORACAO SET cdViag = NULL WHERE cdMonit = 9");
        Baixa semViagem(kTodos);
        f.caixas.clear();
        // Refused straight away: the message is the only box, so the operator is not asked to
        // confirm a reset that has no trip.
        semViagem.w->btnResetRota->click();
        QCOMPARE(f.caixas.texts(),
                 QStringList{"Este veículo não possui viagem vinculada atualmente."});
    }

    // From the reason window: the release window, then the trip finish on the monitoring's own
    // row; a suspended monitoring and a monitoring without trips to finish are refused.
    void finishFromReasonWindow() {
        Fixture f;
        // Left unread so that the reading button works inside the release window further down.
        f.aviso(3, 10, false, false);
        f.db.exec("INSERT INTO ViagMonit (cdMonit, cdViag) VALUES (9, 5)");
        ListaDireitosAcesso() = kTodos;
        std::unique_ptr<TfrmMonitAnotSuper> w(forms::Forms::create<TfrmMonitAnotSuper>(nullptr));
        w->CdMonit = 9;
        w->show();
        QVariantHash finaliza;
        bool botaoDesabilitado = false;
        // The handlers are nested as the windows are: the release window runs inside the click on
        // the reason window, and the finish window inside a click made by this handler. The inner
        // one is therefore queued here, just before the button that needs it.
        f.modal.expect([&](QDialog& d) {
            auto& baixa = static_cast<TfrmMonitBaixaSuper&>(d);
            f.modal.expect([&](QDialog& fim) {
                // The values are copied out by field name while the finish window exists; the
                // checks further down run after both windows have closed.
                for (const char* campo :
                     {"CdMonit", "CdViag", "CdEndRastr", "CdEmpRastrea", "NrPlaca", "CdCli",
                      "VlUltPosLat", "VlUltPosLong", "CdOp", "DtIniMonit", "DtFimMonit"})
                    finaliza.insert(campo, forms::windowField(&fim, campo));
                botaoDesabilitado = !baixa.btnEncerrarViagem->isEnabled();
                return int(QDialog::Rejected);
            });
            baixa.btnEncerrarViagem->click();
            // read here, so the reason window reloads its history afterwards
            baixa.btnLeitura->click();
            return int(QDialog::Accepted);
        });
        w->btnLeituraBaixa->click();
        QCOMPARE(f.modal.ran(), (QStringList{"frmMonitBaixaSuper", "frmViagFinaliza"}));
        QVERIFY(botaoDesabilitado);
        QCOMPARE(finaliza.value("CdMonit").toInt(), 9);
        QCOMPARE(finaliza.value("CdViag").toInt(), 5);
        QCOMPARE(finaliza.value("CdEndRastr").toString(), QStringLiteral("2100"));
        QCOMPARE(finaliza.value("CdEmpRastrea").toInt(), 211);
        QCOMPARE(finaliza.value("NrPlaca").toString(), QStringLiteral("AAA1111"));
        QCOMPARE(finaliza.value("CdCli").toString(), QStringLiteral("101"));
        QCOMPARE(finaliza.value("VlUltPosLat").toDouble(), -23.5);
        QCOMPARE(finaliza.value("VlUltPosLong").toDouble(), -46.6);
        QCOMPARE(finaliza.value("CdOp").toInt(), test::kOperador);
        QCOMPARE(finaliza.value("DtIniMonit").toDateTime(),
                 QDateTime(QDate(2024, 5, 9), QTime(8, 0)));
        QCOMPARE(finaliza.value("DtFimMonit").toDateTime(),
                 QDateTime(QDate(2024, 5, 12), QTime(8, 0)));
        // The history page was not brought forward in this test, so the query would still be
        // closed if the reason window had not reloaded it after the reading made in the release
        // window.
        QCOMPARE(chaves(*w->QueryHist), QList<int>{3});

        // no trip in progress left to finish
        f.db.exec("UPDATE VIAGEM SET flSituacao = 2 WHERE cdViag = 5");
        Baixa b(kTodos);
        f.caixas.clear();
        b.w->btnEncerrarViagem->click();
        QCOMPARE(f.caixas.texts(), QStringList{"Não existe viagem para ser Finalizada."});
        QCOMPARE(f.caixas.shown().first().caption, QStringLiteral("Gerenciamento de Monitoração"));

        // The window is the one opened before this change, so the situation is read on each click.
        // The trip is still out of progress, yet the message is about the suspension: the
        // monitoring is checked before its trips.
        f.db.exec("UPDATE MONITORACAO SET flSituacao = 2 WHERE cdMonit = 9");
        f.caixas.clear();
        b.w->btnEncerrarViagem->click();
        QCOMPARE(f.caixas.texts(),
                 QStringList{"A situação atual da monitoração (SUSPENSA) não permite finalizar "
                             "a viagem."});
    }

    // The demo: monitoring 2001's notices in their three states, its open ones to release, and
    // customer 101's vector-map routes for trip 606.
    void demo() {
        // Declared first so that it is destroyed last, after the windows and the connections that
        // use the demo database have gone. There is no Fixture here, so the test brings its own
        // message and modal scripts.
        QTemporaryDir pasta;
        QString erro;
        QVERIFY2(test::ConectaDemo(pasta, &erro), qPrintable(erro));
        test::ScriptedMessages caixas;
        caixas.answerAllWithDefault(true);
        test::ScriptedModalRunner modal;
        ListaDireitosAcesso() = kTodos;
        {
            std::unique_ptr<TfrmMonitAnotSuper> w(
                forms::Forms::create<TfrmMonitAnotSuper>(nullptr));
            w->CdMonit = 2001;
            w->show();
            // A lower bound, so the demo data may gain reasons without breaking this test.
            QVERIFY(w->cmbMotivo->count() >= 3);
            w->pgSuper->setCurrentWidget(w->tbHistorico);
            QCOMPARE(chaves(*w->QueryHist), (QList<int>{3, 2, 1}));
            Baixa b(kTodos, 2001);
            QCOMPARE(chaves(*b.w->QuerySuper), (QList<int>{3, 2}));
            Baixa sinistro(kTodos, 2002);
            QCOMPARE(sinistro.w->lblTitulo->text(),
                     QStringLiteral("Leitura/Baixa Monitoração Sinalizada como Sinistro"));
        }
        // Changing the route has its own right, and the list now holds nothing else, which shows
        // that it suffices on its own.
        ListaDireitosAcesso() = {"300013002"};
        std::unique_ptr<TfrmMudaRota> r(forms::Forms::create<TfrmMudaRota>(nullptr));
        r->CdCli = 101;
        r->CdRota = 2;
        r->CdViag = 606;
        r->CdMonit = 2001;
        r->Inicializa();
        QCOMPARE(r->CdViag, 606);
        QCOMPARE(r->cmbRota->count(), 2);
        QVERIFY(!r->pbSalvar->isEnabled());
        r->cmbRota->setCurrentIndex(r->cmbRota->findText("GUARULHOS - PORTO ALEGRE (LITORAL)"));
        // setCurrentIndex() does not raise activated(), which Qt reserves for a choice made by the
        // user, so it is raised by hand. Without it the window would not react as it does to an
        // operator picking the route.
        r->cmbRota->activated(r->cmbRota->currentIndex());
        QCOMPARE(r->QueryTrechos->recordCount(), 3);
        r->pbSalvar->click();
        QCOMPARE(caixas.texts(), QStringList{"Rota da viagem alterada com sucesso."});
        // The window is destroyed before the connections are removed, because its queries still
        // use them.
        r.reset();
        db::Connection::removeAll();
    }

    // The stamp of a pending notice, alone: only while the notice is in the state asked.
    void pendingProcedure_data() {
        QTest::addColumn<QString>("chamada");
        QTest::addColumn<QStringList>("esperado");
        const QString agora = "2024-05-10T09:00:00.000";
        // Each row lists key and dtAlter for the three notices after the call, with "~" where no
        // stamp was made. Asking for unread ones stamps notice 3 alone; asking for unreleased
        // ones, in the next row, stamps 2 and 3, since an unread notice is not released either.
        QTest::newRow("unread")
            << "EXEC SPverificaPendenciaMonitoracaoSuper @flsituacao = 0, @cdOP = 7, "
               "@cdmonitHistSuper = :k"
            << QStringList{"1|~", "2|~", "3|" + agora};
        QTest::newRow("not released")
            << "EXEC SPverificaPendenciaMonitoracaoSuper @flbaixa = 0, @cdOP = 7, "
               "@cdmonitHistSuper = :k"
            << QStringList{"1|~", "2|" + agora, "3|" + agora};
        QTest::newRow("released")
            << "EXEC SPverificaPendenciaMonitoracaoSuper @flbaixa = 1, @cdOP = 7, "
               "@cdmonitHistSuper = :k"
            << QStringList{"1|" + agora, "2|~", "3|~"};
        // With neither state given, nothing is stamped: the procedure does not take a missing
        // state to mean "whatever the state".
        QTest::newRow("no state asked")
            << "EXEC SPverificaPendenciaMonitoracaoSuper @cdOP = 7, @cdmonitHistSuper = :k"
            << QStringList{"1|~", "2|~", "3|~"};
    }
    void pendingProcedure() {
        QFETCH(QString, chamada);
        Fixture f;
        base::ManualClock relogio(kAgora);
        f.tresAvisos();
        // The procedure is run for each notice in turn, so the rows show both those it stamps and
        // those it must leave alone. It returns no result set.
        for (int k = 1; k <= 3; ++k)
            QVERIFY(f.db.exec(chamada, {{"k", k}}).resultSets.isEmpty());
        QTEST(f.linhas("SELECT cdmonitHistSuper, dtAlter FROM MONITHISTSUPER ORDER BY 1", {}, "~"),
              "esperado");
    }
    // What the operator reads on the reason window and on the release window.
    void windowTexts_data() {
        // The first column picks the window, false for the reason window and true for the release
        // window. The second says where to look: a control's name, a group such as "rotulos", a
        // "dica:" prefix for a control's hint, or a null string for the title bar.
        QTest::addColumn<bool>("baixa");
        QTest::addColumn<QString>("onde");
        QTest::addColumn<QStringList>("textos");
        QTest::newRow("reason: title bar")
            << false << QString() << QStringList{"Anotação Motivo de Envio ao Supervisor"};
        QTest::newRow("reason: pages")
            << false << "pgSuper" << QStringList{"Mensagem", "Histórico"};
        QTest::newRow("reason: send to") << false << "grupos" << QStringList{" Envio para "};
        QTest::newRow("reason: supervisor") << false << "rbSupervisor" << QStringList{"Supervisor"};
        QTest::newRow("reason: GRS") << false << "rbGRS" << QStringList{"GRS"};
        QTest::newRow("reason: claim") << false << "rbSinistro" << QStringList{"Sinistro"};
        QTest::newRow("reason: labels and legend")
            << false << "rotulos"
            << QStringList{"Motivo:", "Não lidas", "Lidas e Não Baixadas", "Baixadas"};
        QTest::newRow("reason: history")
            << false << "grdHist"
            << QStringList{"Operador inclusão",  "Data inclusão",  "Operador leitura",
                           "Data leitura",       "Operador baixa", "Data baixa",
                           "Descrição do Motivo"};
        QTest::newRow("reason: release")
            << false << "btnLeituraBaixa"
            << QStringList{"Leitura/Baixa de Sinalização ao Supervisor"};
        QTest::newRow("reason: confirm") << false << "bbtConfirma" << QStringList{"C&onfirma"};
        QTest::newRow("reason: return") << false << "bbtRetornar" << QStringList{"&Retornar"};
        QTest::newRow("release: title bar")
            << true << QString() << QStringList{"Baixa Envio ao Supervisor"};
        QTest::newRow("release: header")
            << true << "lblTitulo"
            << QStringList{"Leitura/Baixa Monitoração Sinalizada ao Supervisor"};
        QTest::newRow("release: period")
            << true << "rotulos" << QStringList{"Data Inicial", "Data Final"};
        QTest::newRow("release: read ones")
            << true << "ckListarLidas" << QStringList{"Listar Lidas"};
        QTest::newRow("release: released ones")
            << true << "ckListarBaixadas" << QStringList{"Listar Baixadas"};
        QTest::newRow("release: tips hint")
            << true << "dica:btnDicas" << QStringList{"Dicas de utilização desta tela."};
        QTest::newRow("release: read") << true << "btnLeitura" << QStringList{"Registrar leitura"};
        QTest::newRow("release: release") << true << "btnBaixar" << QStringList{"Baixar lida"};
        QTest::newRow("release: commands") << true << "bbtCmd" << QStringList{"&CMD"};
        QTest::newRow("release: route reset")
            << true << "btnResetRota" << QStringList{"Reset de rota"};
        QTest::newRow("release: route reset hint")
            << true << "dica:btnResetRota" << QStringList{"Reset da rota da viagem."};
        QTest::newRow("release: finish")
            << true << "btnEncerrarViagem" << QStringList{"Encerrar Viagem"};
        QTest::newRow("release: close") << true << "btnFechar" << QStringList{"&Fechar"};
    }
    void windowTexts() {
        QFETCH(bool, baixa);
        QFETCH(QString, onde);
        QFETCH(QStringList, textos);
        Fixture f;
        // Only the window under test is built; the release rows return before the reason window
        // below is created.
        if (baixa) {
            const Baixa b(kTodos);
            KDV_COMPARE_TEXTS(b.w, onde, textos);
            return;
        }
        ListaDireitosAcesso() = kTodos;
        std::unique_ptr<TfrmMonitAnotSuper> w(forms::Forms::create<TfrmMonitAnotSuper>(nullptr));
        w->CdMonit = 9;
        w->show();
        // The history query opens only when its page comes forward, so the page is selected before
        // the headings of its grid are read.
        if (onde == "grdHist")
            w->pgSuper->setCurrentWidget(w->tbHistorico);
        KDV_COMPARE_TEXTS(w.get(), onde, textos);
    }
};

// Supplies main() with a Qt application, which the windows need. The .moc include after it is
// required because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestSupervisor)
#include "tst_supervisor.moc"
