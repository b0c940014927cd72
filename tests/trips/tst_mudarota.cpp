// The route change of a trip: the window's trip list, routes, stretches, history and "&Salvar",
// the route viewer taking the new route, and the change procedure alone; offscreen, rights
// loaded, boxes scripted.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include "core/lib/UDireitosAcesso.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/data/DataSet.h"
#include "platform/forms/Forms.h"
#include "tests/support/ScriptedProcedure.h"
#include "tests/trips/TextosJanela.h"
#include "tests/trips/ViagensFixture.h"
#include "trips/UConsViag.h"
#include "trips/UMudaRota.h"
#include "trips/uViagem.h"
#include "trips/uVisualRotasNew.h"

namespace kdv::trips {
// Drives the window that changes a trip's route against a database filled for each test, then runs
// the stored procedure behind "&Salvar" with no window at all. The window tests build a Fixture
// and then, except for the one that goes through the route viewer, a Janela, which loads the
// rights, passes the opener's customer, route and trip, and initialises the form. Picks and clicks
// follow, checked on the widgets, the scripted boxes and the tables. The rights list is shared by
// the whole process, so it is filled before a window is created and emptied after each test.
void registraJanelas();
}

using namespace kdv;
using test::ViagensFixture;

namespace {

const QString kSucesso = QStringLiteral("Rota da viagem alterada com sucesso.");
// The procedure returns this text with code 3 and the window shows it unchanged;
// staleCurrentRoute() checks the box, procedure() the returned row.
const QString kOutroOperador = QStringLiteral(
    "A rota da viagem foi alterada por outro operador. Consulte a viagem novamente antes de "
    "alterá-la.");

// Monitoring 9 with trips 5 (in progress, route 1), 6 (new, route 3), 7 (concluded) and 8 (in
// progress, its horse without a vehicle row). Customer 101's routes: 1 "ROTA MAPA" (type 1) and
// 3 "ROTA NORTE" (no type) active, 2 (type 2) active, 4 (type 1) inactive; route 5 is customer
// 102's.
struct Fixture : ViagensFixture {
    Fixture() {
        // Routes 1 and 2 are not inserted here: they come from ViagensFixture, and so does the
        // name ROTA MAPA.
        db.exec(
            "INSERT INTO rota (cdRota, dsRota, flTipoRota) VALUES (3, 'ROTA NORTE', NULL), (4, "
            "'ROTA SUL', 1), (5, 'ROTA LESTE', 1)");
        // Each row tries one condition of the route list. For customer 101, route 1 passes with
        // type 1 and route 3 with none, route 2 fails by its type and route 4 by flativo 0; route
        // 5 belongs to customer 102. What remains is 1 and 3.
        db.exec(
            "INSERT INTO ROTACLI (cdcli, cdrota, flativo) VALUES (101, 1, 1), (101, 2, 1), (101, "
            "3, 1), (101, 4, 0), (102, 5, 1)");
        db.exec(
            "INSERT INTO TRECHO (CDTRECHO, DSTRECHO, DSRODOVIA) VALUES (11, 'CAMPINAS - "
            "LIMEIRA', 'SP-330'), (12, 'SAO PAULO - CAMPINAS', 'SP-348'), (13, 'LIMEIRA - "
            "FRANCA', NULL)");
        // On route 1 the sequence runs against the codes: stretch 12 is first and 11 second. A
        // grid ordered by code would show CAMPINAS - LIMEIRA first and fail opening().
        db.exec(
            "INSERT INTO TRECHOSROTA (CDTRECHO, CDROTA, VLSEQ) VALUES (11, 1, 2), (12, 1, 1), "
            "(13, 3, 1)");
        db.exec("INSERT INTO VEICULO (cdVeic, nrPlaca) VALUES (1, 'AAA1111')");
        db.exec(
            "INSERT INTO MONITORACAO (cdMonit, cdViag, flSituacao, cdCli) VALUES (9, 5, 1, "
            "101)");
        // Trip 5 starts with a place on its route (stretch 12, sequence 1, point 4), so that a
        // change can be seen to reset all three to NULL and a refusal to leave stretch 12.
        viagem(5, {{"flSituacao", 1},
                   {"cdRota", 1},
                   {"nrPlacaCavalo", "AAA1111"},
                   {"cdMonitViag", 9},
                   {"cdTrechoAtual", 12},
                   {"seqTrechoAtual", 1},
                   {"seqPontoAtual", 4},
                   {"dtAlter", "2024-05-01 08:00:00.000"}});
        viagem(6, {{"flSituacao", 0}, {"cdRota", 3}, {"nrPlacaCavalo", "AAA1111"}});
        viagem(7, {{"flSituacao", 2}, {"cdRota", 1}, {"nrPlacaCavalo", "AAA1111"}});
        viagem(8, {{"flSituacao", 1}, {"cdRota", 1}, {"nrPlacaCavalo", "ZZZ9999"}});
        db.exec("INSERT INTO ViagMonit (cdMonit, cdViag) VALUES (9, 5), (9, 6), (9, 7), (9, 8)");
    }
};

// Owns one open window. Declared after the Fixture in a test, it is destroyed before it, so the
// form is gone while the database it reads still exists.
struct Janela {
    // The order matters: rights before the form is created, the opener's values before
    // Inicializa(), which fills the lists from them. The default right 300013002 is the one
    // "&Salvar" asks for; pass an empty list for a window without it.
    Janela(int cdCli, int cdRota, int cdViag, const QStringList& direitos = {"300013002"}) {
        ListaDireitosAcesso() = direitos;
        w = forms::Forms::create<TfrmMudaRota>(nullptr);
        w->CdCli = cdCli;
        w->CdRota = cdRota;
        w->CdViag = cdViag;
        w->CdMonit = 9;
        w->Inicializa();
    }
    ~Janela() { delete w; }
    // The operator picks a route from the list.
    void escolhe(int rota) const {
        // Finds the route's name through the query, which stays on that row. An unknown code gives
        // an empty text, for which a list without a blank entry returns -1. The check below then
        // leaves this helper but not the calling test, since QVERIFY returns from the function it
        // stands in.
        const int i = w->cmbRota->findText(
            w->QueryRotas->locate({QStringLiteral("cdRota")}, {rota})
                ? w->QueryRotas->fieldByName(QStringLiteral("dsRota")).asString()
                : QString());
        QVERIFY(i >= 0);
        w->cmbRota->setCurrentIndex(i);
        // QComboBox emits activated for a user's pick and not for setCurrentIndex, so the signal
        // is sent by hand to make the window react as it would to the operator.
        w->cmbRota->activated(i);
    }
    // Reads by row number instead of stepping the query, because the current row of QueryViagens
    // decides the window's trip. A closed query gives an empty list, just like one without rows.
    QStringList coluna(data::DataSet* q, const QString& campo) const {
        QStringList r;
        if (!q->isActive())
            return r;
        const int c = q->fieldByName(campo).index();
        for (int i = 0; i < q->rowCount(); ++i)
            r << q->valueAt(i, c).toString();
        return r;
    }
    TfrmMudaRota* w;
};

}  // namespace

// Qt Test runs a slot once, or once for each row of the slot of the same name ending in _data.
// Each run builds its own Fixture, so one test's changes do not reach the next.
class TestMudaRota : public QObject {
    Q_OBJECT

private slots:
    void init() { trips::registraJanelas(); }
    void cleanup() { ListaDireitosAcesso().clear(); }

    // What the operator reads: the title bar, the header, the group titles and every grid's
    // column titles.
    void texts_data() {
        // The place to read: empty for the title bar, a widget's name for its own text or column
        // titles, "grupos" for the group titles, "rotulo:" and a field's name for the label beside
        // it.
        QTest::addColumn<QString>("onde");
        QTest::addColumn<QStringList>("textos");
        QTest::newRow("title bar") << QString() << QStringList{"Alteração de Rota"};
        QTest::newRow("header") << "lblCabecalho" << QStringList{"Altera a Rota"};
        QTest::newRow("groups") << "grupos"
                                << QStringList{"Selecione a AE", "Selecione a Nova Rota",
                                               "Trechos da Rota Selecionada",
                                               "Histórico de Alteração de Rotas (exibe a atual "
                                               "também)"};
        QTest::newRow("route code label") << "rotulo:dfCdRota" << QStringList{"Cód Sistema"};
        QTest::newRow("trips") << "grdViagens" << QStringList{"Autorização"};
        QTest::newRow("stretches")
            << "grdTrechos" << QStringList{"Sequência", "Nome do Trecho", "Rodovia"};
        QTest::newRow("history") << "grdHist"
                                 << QStringList{"Data Inclusão", "Nome da Rota", "Operador",
                                                "Sequência"};
        QTest::newRow("save") << "pbSalvar" << QStringList{"&Salvar"};
        QTest::newRow("return") << "pbRetornar" << QStringList{"&Retornar"};
    }
    void texts() {
        QFETCH(QString, onde);
        QFETCH(QStringList, textos);
        Fixture f;
        Janela j(101, 1, 5);
        KDV_COMPARE_TEXTS(j.w, onde, textos);
    }

    // The monitoring's new and running trips with a vehicle, on the opener's trip when listed;
    // the customer's active routes of type 1 or none, the shown route chosen with its stretches.
    void opening_data() {
        QTest::addColumn<int>("pedida");
        QTest::addColumn<int>("atual");
        QTest::newRow("the opener's trip") << 6 << 6;
        // Trip 7 is concluded and so not listed. The window falls back to the first trip, 5, and
        // rewrites CdViag to match, so the opener's number is not kept.
        QTest::newRow("a trip not listed: the first") << 7 << 5;
    }
    void opening() {
        QFETCH(int, pedida);
        Fixture f;
        Janela j(101, 1, pedida);
        QCOMPARE(j.coluna(j.w->QueryViagens, "cdViag"), (QStringList{"5", "6"}));
        QTEST(j.w->CdViag, "atual");
        QTEST(j.w->QueryViagens->fieldByName("cdViag").value().toInt(), "atual");
        QCOMPARE(j.coluna(j.w->QueryRotas, "dsRota"), (QStringList{"ROTA MAPA", "ROTA NORTE"}));
        // The chosen route comes from the CdRota handed in, 1 in both rows, and not from the trip:
        // with trip 6 shown, whose own route is 3, the choice is still ROTA MAPA.
        QCOMPARE(j.w->cmbRota->currentText(), QStringLiteral("ROTA MAPA"));
        QCOMPARE(j.w->dfCdRota->text(), QStringLiteral("1"));
        QCOMPARE(j.coluna(j.w->QueryTrechos, "DSTRECHO"),
                 (QStringList{"SAO PAULO - CAMPINAS", "CAMPINAS - LIMEIRA"}));
        QCOMPARE(j.coluna(j.w->QueryTrechos, "DSRODOVIA"), (QStringList{"SP-348", "SP-330"}));
        QVERIFY(j.w->pbSalvar->isEnabled());
        QVERIFY(!j.w->FlAlterou);

        // the history of the trip shown, with its count
        QCOMPARE(j.w->lblQtdeRegistros->text(), QStringLiteral("1 registros listados"));
        // another trip of the list becomes the window's trip
        j.w->QueryViagens->locate({QStringLiteral("cdViag")}, {pedida == 6 ? 5 : 6});
        // Moving the current row of QueryViagens is all it takes: CdViag and RotaDaViagem() follow
        // it without a click.
        QCOMPARE(j.w->CdViag, pedida == 6 ? 5 : 6);
        QCOMPARE(j.w->RotaDaViagem(), pedida == 6 ? 1 : 3);
    }

    // A customer without active routes of type 1 leaves the choice empty and "&Salvar"
    // disabled; without the right it stays disabled whatever is chosen.
    void noRouteOrNoRight() {
        Fixture f;
        {
            // Customer 103 has no ROTACLI row, so the route 1 passed in finds nothing to select.
            // The inner block closes this window before the next one replaces the shared rights.
            Janela j(103, 1, 5);
            QCOMPARE(j.w->cmbRota->count(), 0);
            QCOMPARE(j.w->cmbRota->currentText(), QString());
            QCOMPARE(j.w->dfCdRota->text(), QString());
            QVERIFY(j.coluna(j.w->QueryTrechos, "DSTRECHO").isEmpty());
            QVERIFY(!j.w->pbSalvar->isEnabled());
        }
        Janela j(101, 1, 5, {});
        QVERIFY(!j.w->pbSalvar->isEnabled());
        j.escolhe(3);
        // Without the right the choice still works in full, code and stretches following the pick;
        // saving alone is withheld.
        QCOMPARE(j.w->dfCdRota->text(), QStringLiteral("3"));
        QCOMPARE(j.coluna(j.w->QueryTrechos, "DSTRECHO"), QStringList{"LIMEIRA - FRANCA"});
        QVERIFY(!j.w->pbSalvar->isEnabled());
    }

    // "&Salvar" is set again when another trip is picked: by the right, whatever route is
    // chosen.
    void saveOnAnotherTrip_data() {
        QTest::addColumn<QStringList>("direitos");
        QTest::addColumn<bool>("salvar");
        QTest::newRow("with the right") << QStringList{"300013002"} << true;
        QTest::newRow("without it") << QStringList{} << false;
    }
    void saveOnAnotherTrip() {
        QFETCH(QStringList, direitos);
        Fixture f;
        Janela j(101, 1, 5, direitos);
        j.escolhe(1);  // the route of trip 5; trip 6 follows route 3
        QVERIFY(j.w->QueryViagens->locate({QStringLiteral("cdViag")}, {6}));
        QCOMPARE(j.w->CdViag, 6);
        // The chosen route outlasts the change of trip and is not replaced by trip 6's route 3.
        QCOMPARE(j.w->dfCdRota->text(), QStringLiteral("1"));
        QTEST(j.w->pbSalvar->isEnabled(), "salvar");
    }

    // Picking a trip that already follows the chosen route leaves "&Salvar" disabled.
    void sameRouteOnAnotherTrip() {
        Fixture f;
        Janela j(101, 1, 5);
        j.escolhe(3);
        // The save moves trip 5 to route 3 and disables the button. Picking 3 once more keeps it
        // disabled, as 3 is now the trip's own route, and trip 6 follows 3 too.
        j.w->pbSalvar->click();
        j.escolhe(3);
        QVERIFY(!j.w->pbSalvar->isEnabled());
        QVERIFY(j.w->QueryViagens->locate({QStringLiteral("cdViag")}, {6}));
        QCOMPARE(j.w->CdViag, 6);
        QVERIFY(!j.w->pbSalvar->isEnabled());
    }

    // A save changes the route, reloads the history and disables "&Salvar"; choosing the route
    // the trip now follows leaves it so, another route enables it again.
    void saveAndSameRoute() {
        Fixture f;
        Janela j(101, 1, 5);
        j.escolhe(3);
        j.w->pbSalvar->click();
        QCOMPARE(f.caixas.texts(), QStringList{kSucesso});
        QCOMPARE(f.caixas.shown().first().icon, ui::MsgIcon::None);
        QVERIFY(j.w->FlAlterou);
        QVERIFY(!j.w->pbSalvar->isEnabled());
        // A save also empties the choice, so a route has to be picked again before the next one.
        QCOMPARE(j.w->cmbRota->currentText(), QString());
        // linhas() joins the columns with "|" and writes its third argument for NULL: the trip is
        // on route 3, and stretch, sequence and point, which were 12, 1 and 4, are reset.
        QCOMPARE(f.linhas("SELECT cdRota, cdTrechoAtual, seqTrechoAtual, seqPontoAtual FROM "
                          "VIAGEM WHERE cdViag = 5",
                          {}, "~"),
                 QStringList{"3|~|~|~"});
        QCOMPARE(f.linhas("SELECT cdViag, cdRota, cdOp FROM viaghistrota"), QStringList{"5|3|7"});
        QCOMPARE(f.linhas("SELECT cdMonit, CdOp, dsDesc FROM MONITCHECKPOINT"),
                 QStringList{"9|7|ROTA DA VIAGEM 5 ALTERADA DE ROTA MAPA PARA ROTA NORTE"});
        // One stored row plus the trip's present route makes 2, where the window opened with 1.
        // Both read ROTA NORTE because the stored row holds the new route, not the one left
        // behind.
        QCOMPARE(j.w->lblQtdeRegistros->text(), QStringLiteral("2 registros listados"));
        QCOMPARE(j.coluna(j.w->QueryHist, "DSROTA"), (QStringList{"ROTA NORTE", "ROTA NORTE"}));

        j.escolhe(3);
        QVERIFY(!j.w->pbSalvar->isEnabled());
        j.escolhe(1);
        QVERIFY(j.w->pbSalvar->isEnabled());
        // Picking the trip's own route neither enables nor disables the button. The first pick of
        // 3 found it disabled and left it so; route 1 enabled it, and this second pick of 3 leaves
        // it enabled.
        j.escolhe(3);
        QVERIFY(j.w->pbSalvar->isEnabled());
    }

    // "&Salvar" hands the change procedure, in its order, the customer, the operator, the
    // chosen and the current route, 0, the trip, NULL, 'RORUVODA' and 1.
    void saveArguments() {
        Fixture f;
        // The lambda fills this list by reference, so it is declared before the procedure object
        // and outlives it.
        QStringList argumentos;
        // Takes the place of the procedure of that name: it records what it is passed and touches
        // no table, so this test can check the arguments and the box but not the trip.
        test::ScriptedProcedure procedimento(
            "ZUPSPINSTRUCAOTROCAROTA",
            {"pCdCli", "pCdLogin", "pCdRotaNova", "pCdRotaAtual", "pCdTrechoInicio", "pCdViag",
             "pDsObs", "pDsOrigem", "pFlGravaHist"},
            [&](db::ProcedureContext&, QList<db::ProcParam>& ps) {
                for (const db::ProcParam& p : ps)
                    argumentos << (p.value.isNull() ? QStringLiteral("~") : p.value.toString());
                db::ResultSet r;
                // The answer is one row with a code, 0 for done, and a text. "OK" instead of the
                // usual success text shows that the box repeats what the procedure returned.
                for (const char* c : {"CODERRO", "DSERRO"})
                    r.columns.append(db::Column{QLatin1String(c), {}, QMetaType::UnknownType});
                r.rows.append({0, QStringLiteral("OK")});
                db::ProcResult resultado;
                resultado.resultSets.append(r);
                return resultado;
            });
        Janela j(101, 1, 5);
        j.escolhe(3);
        j.w->pbSalvar->click();
        QCOMPARE(argumentos, (QStringList{"101", "7", "3", "1", "0", "5", "~", "RORUVODA", "1"}));
        QCOMPARE(f.caixas.texts(), QStringList{"OK"});
    }

    // Another operator changed the trip's route after the window read it: refused, nothing
    // written.
    void staleCurrentRoute() {
        Fixture f;
        Janela j(101, 1, 5);
        // Changed behind the window's back: the save still sends 1 as the current route while the
        // row holds 3. The mismatch is refused even though the route asked for is that same 3.
        f.db.exec("UPDATE VIAGEM SET cdRota = 3 WHERE cdViag = 5");
        j.escolhe(3);
        j.w->pbSalvar->click();
        QCOMPARE(f.caixas.texts(), QStringList{kOutroOperador});
        QCOMPARE(f.db.value("SELECT COUNT(*) FROM viaghistrota").toInt(), 0);
        QCOMPARE(f.db.value("SELECT cdTrechoAtual FROM VIAGEM WHERE cdViag = 5").toInt(), 12);
        QCOMPARE(j.w->lblQtdeRegistros->text(), QStringLiteral("1 registros listados"));
    }

    // From the route viewer: the window opens on the viewer's trip and the viewer takes the
    // trip's new route.
    void viewerTakesNewRoute() {
        Fixture f;
        ListaDireitosAcesso() = {"300013002"};
        TViagem viagem;
        viagem.Monitoracao = 9;
        viagem.CodigoViagem = 5;
        viagem.CodigoRota = 1;
        viagem.CdCliViag = 101;
        std::unique_ptr<TFrmVisualRotasNew> visual(
            forms::Forms::create<TFrmVisualRotasNew>(nullptr));
        // The viewer gets a pointer to the test's own TViagem and the result is read back from it
        // at the end, so the object is declared first and outlives the viewer.
        visual->CarregaViagem(&viagem);
        int aberta = 0;
        // Registered before the click, because the dialog opens and ends inside click(). The cast
        // relies on the route change window being the dialog that opens, which the name checked
        // afterwards confirms.
        f.modal.expect([&](QDialog& d) {
            auto& w = static_cast<TfrmMudaRota&>(d);
            aberta = w.CdViag;
            w.cmbRota->setCurrentIndex(w.cmbRota->findText("ROTA NORTE"));
            w.cmbRota->activated(w.cmbRota->currentIndex());
            w.pbSalvar->click();
            // The dialog ends as rejected and the viewer still takes route 3, so taking the new
            // route must not depend on an accepted result.
            return int(QDialog::Rejected);
        });
        visual->botao("bbtAltRota")->click();
        QCOMPARE(f.modal.ran(), QStringList{"frmMudaRota"});
        QCOMPARE(aberta, 5);
        QCOMPARE(viagem.CodigoViagem, 5);
        QCOMPARE(viagem.CodigoRota, 3);
    }

    // The change procedure alone: what it refuses, in order, and that a refusal writes nothing.
    void procedure_data() {
        QTest::addColumn<QString>("preparo");
        QTest::addColumn<int>("viagem");
        QTest::addColumn<int>("nova");
        QTest::addColumn<int>("atual");
        // 0 for a change made, 1 for a trip whose state forbids it, 2 for a route the customer may
        // not use, 3 for a current route that no longer matches.
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("texto");
        const QString estado =
            "A viagem %1 não está nova nem em andamento: sua rota não pode ser alterada.";
        const QString inativa = "A rota escolhida não é uma rota ativa do cliente da viagem.";
        QTest::newRow("in progress, untyped route") << "" << 5 << 3 << 1 << 0 << kSucesso;
        QTest::newRow("new") << "" << 6 << 1 << 3 << 0 << kSucesso;
        // A trip whose flSituacao is NULL can be changed, just like a new one.
        QTest::newRow("no state") << "UPDATE VIAGEM SET flSituacao = NULL WHERE cdViag = 6" << 6
                                  << 1 << 3 << 0 << kSucesso;
        QTest::newRow("concluded") << "" << 7 << 3 << 1 << 1 << estado.arg(7);
        QTest::newRow("cancelled") << "UPDATE VIAGEM SET flSituacao = 3 WHERE cdViag = 7" << 7 << 3
                                   << 1 << 1 << estado.arg(7);
        // A trip that does not exist has no refusal of its own: it gets the one about the state,
        // with its number.
        QTest::newRow("no such trip") << "" << 99 << 3 << 1 << 1 << estado.arg(99);
        QTest::newRow("inactive route") << "" << 5 << 4 << 1 << 2 << inativa;
        // Route 2 is active for customer 101, so its type alone causes the refusal.
        QTest::newRow("web route") << "" << 5 << 2 << 1 << 2 << inativa;
        QTest::newRow("another customer's") << "" << 5 << 5 << 1 << 2 << inativa;
        QTest::newRow("stale current route") << "" << 5 << 3 << 2 << 3 << kOutroOperador;
        // A current route of 0 matches a trip whose cdRota is NULL; a plain comparison of the two
        // would refuse the change as stale.
        QTest::newRow("trip without route, none given")
            << "UPDATE VIAGEM SET cdRota = NULL WHERE cdViag = 5" << 5 << 3 << 0 << 0 << kSucesso;
    }
    void procedure() {
        QFETCH(QString, preparo);
        QFETCH(int, viagem);
        QFETCH(int, nova);
        QFETCH(int, atual);
        QFETCH(int, codigo);
        Fixture f;
        if (!preparo.isEmpty())
            f.db.exec(preparo);
        // Read after the row's preparation and ordered by trip, so a difference at the end can
        // only come from the procedure.
        const QString trips = "SELECT cdViag, cdRota, cdTrechoAtual FROM VIAGEM ORDER BY 1";
        const QStringList antes = f.linhas(trips, {}, "~");
        const QList<QVariantList> r = f.db.rows(
            "EXEC ZUPSPINSTRUCAOTROCAROTA 101, 7, :nova, :atual, 0, :viagem, NULL, 'RORUVODA', 1",
            {{"nova", nova}, {"atual", atual}, {"viagem", viagem}});
        // Success and refusal alike return a single row, the code first and the text second.
        QCOMPARE(r.size(), 1);
        QCOMPARE(r.first().value(0).toInt(), codigo);
        QTEST(r.first().value(1).toString(), "texto");
        const int historico = f.db.value("SELECT COUNT(*) FROM viaghistrota").toInt();
        if (codigo != 0) {
            QCOMPARE(f.linhas(trips, {}, "~"), antes);
            QCOMPARE(historico, 0);
            QCOMPARE(f.db.value("SELECT COUNT(*) FROM MONITCHECKPOINT").toInt(), 0);
            return;
        }
        QCOMPARE(f.db.value("SELECT cdRota FROM VIAGEM WHERE cdViag = :v", {{"v", viagem}}).toInt(),
                 nova);
        QVERIFY(f.db.value("SELECT cdTrechoAtual FROM VIAGEM WHERE cdViag = :v", {{"v", viagem}})
                    .isNull());
        // One history row, holding the new route and the operator given as the second argument, 7.
        QCOMPARE(f.linhas("SELECT cdViag, cdRota, cdOp FROM viaghistrota"),
                 QStringList{QStringLiteral("%1|%2|7").arg(viagem).arg(nova)});
    }
};

// The test class is declared in this .cpp, so the moc output included below is what supplies its
// meta-object; without it the program would not link.
QTEST_MAIN(TestMudaRota)
#include "tst_mudarota.moc"
