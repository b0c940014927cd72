// The targets page of the trip consultation: sub-pages by tracking company, the capacity rule,
// selection within the unit's room, the coordinate rule, the AutoSat buttons, the row colours,
// the documents' situation update and the document details; offscreen on the embedded engine.

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "core/lib/Parametros.h"
#include "core/lib/UDireitosAcesso.h"
#include "db/DemoInstallation.h"
#include "db/procedures/EmbeddedProcedures.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/DBNavigator.h"
#include "platform/controls/RadioGroup.h"
#include "platform/data/DataSet.h"
#include "platform/forms/Forms.h"
#include "tests/support/Varreduras.h"
#include "tests/trips/ViagensFixture.h"
#include "trips/UConsViag.h"
#include "trips/UViagCons.h"

namespace kdv::trips {
// Called by init before each test, so it has run before any test creates a window.
void registraJanelas();
}

using namespace kdv;
using test::ViagensFixture;
using ui::MsgButton;

namespace {

// The figure 30 is part of the text and agrees with the capacity that preparaBase stores; changing
// one without the other breaks the capacity test.
const QString kMuitos = QStringLiteral(
    "Foram localizados muitos alvos (mais de 30), o que ultrapassa a capacidade do equipamento. "
    "Não poderá ser feita nenhuma associação.");

// Every company of the page with capacity 30; trip 5 of AutoSat (38315) runs route 1 and holds
// support points 11 POSTO A and 12 POSTO B (latitude -1) and documents 21 NF-1 (not collected,
// recipient 1) and 22 NF-2 (collected).
void preparaBase(ViagensFixture& f, int empresa = 38315) {
    // Two support points and two documents give the list four rows. The capacity tests count on
    // this number when they add further documents, so a fifth candidate here would shift their
    // limits.
    f.db.exec("INSERT INTO GerRiscoCli (cdGerRiscoCli, dsNomeRegra) VALUES (1, 'REGRA UM')");
    f.db.exec(
        "INSERT INTO EmpRastreamento (CdEmpRastrea, vlInteligenciaEmb) VALUES (37206, 30), "
        "(38315, 30), (164048, 30), (246925, 30)");
    // POSTO B is stored at latitude -1.5. The tests of the coordinate rule rely on this row being
    // refused and on POSTO A, at -22.9, being accepted.
    f.db.exec(
        "INSERT INTO PONTOAPOIO (cdapoio, dsfantasia, cdcid, vllat, vllong) VALUES "
        "(11, 'POSTO A', 1, -22.9, -47.0), (12, 'POSTO B', 1, -1.5, -46.9)");
    f.db.exec(
        "INSERT INTO PontosApoioViagem (cdViag, cdApoio, vlSeq) VALUES (5, 11, 1), (5, 12, 2)");
    // NF-1 has a recipient whose street and city in the register differ from its own, and NF-2 has
    // none. That difference lets the details test tell which source a field was read from.
    f.db.exec(
        "INSERT INTO DocsCliente (cdDoc, cdCli, nrDoc, dsNome, dsRua, cdCid, cdpfj, vlLat, vlLong, "
        "flSituacao, nrSeq) VALUES (21, 101, 'NF-1', 'LOJA UM', 'RUA DO DOC', 1, 1, -23.1, -46.5, "
        "3, 1), (22, 101, 'NF-2', 'LOJA DOIS', 'RUA DOIS', 2, NULL, -23.2, -46.4, 1, 2)");
    // The situation is kept on the link to the trip as well as on the document, and the two start
    // out equal here; the update tests read both.
    f.db.exec("INSERT INTO DocsViagem (cdDoc, cdViag, flSituacao) VALUES (21, 5, 3), (22, 5, 1)");
    f.db.exec(
        "UPDATE CADASTROPFJ SET dsRua = 'RUA DO CADASTRO', CdCid = 2, vlLat = -23.5, "
        "vlLong = -46.6 WHERE CdPFJ = 1");
    f.viagem(5,
             {{"cdGerRiscoCli", 1}, {"cdRota", 1}, {"cdEmpRastrea", empresa}, {"flSituacao", 1}});
}

// n further documents of trip 5 with valid coordinates.
void documentos(ViagensFixture& f, int n) {
    // Codes start at 100 to stay clear of documents 21 and 22, and the number in the name is
    // padded to two digits so that the names sort as the numbers do. The coordinates are valid, so
    // that only the count of rows matters.
    for (int i = 0; i < n; ++i) {
        f.insere("DocsCliente", {{"cdDoc", 100 + i},
                                 {"nrDoc", QStringLiteral("D%1").arg(i)},
                                 {"dsNome", QStringLiteral("EXTRA %1").arg(i, 2, 10, QChar(u'0'))},
                                 {"vlLat", -20.5},
                                 {"vlLong", -45.5}});
        f.insere("DocsViagem", {{"cdDoc", 100 + i}, {"cdViag", 5}, {"flSituacao", 3}});
    }
}

// The rights are a global list and are set before the window exists. The trip is then loaded
// before the targets page is chosen, since what that page shows, a warning included, depends on
// the loaded trip. The window is not shown; a test that needs real mouse clicks must show it
// itself.
std::unique_ptr<TfrmViagConsulta> abre(const QStringList& direitos = {"300010002"}) {
    ListaDireitosAcesso() = direitos;
    std::unique_ptr<TfrmViagConsulta> w(forms::Forms::create<TfrmViagConsulta>(nullptr));
    w->CdViag = 5;
    w->CarregaViagem();
    w->PCAutEmbarque->setCurrentWidget(w->tsInteligEmbarcada);
    return w;
}

// The list's row of that name (0-based), with the cursor on it.
int vaiPara(TfrmViagConsulta& w, const QString& nome) {
    // Besides returning the row this moves the data set's cursor, so of several calls in one list
    // the last decides the current row. Rows count from 0 and records from 1, hence the added 1.
    // An unknown name ends the program, so that a mistyped one cannot pass as row -1.
    data::DataSet* q = w.qryAlvos;
    for (int i = 0; i < q->rowCount(); ++i)
        if (q->valueAt(i, q->fieldByName("dsNome").index()).toString() == nome) {
            q->setRecNo(i + 1);
            return i;
        }
    qFatal("no row %s", qPrintable(nome));
    return -1;
}

// Reads the names through the grid's row numbers, so it depends on the grid and the query having
// the same order.
QStringList marcados(const TfrmViagConsulta& w) {
    QStringList r;
    for (int i : w.grdAlvos->selectedRows())
        r << w.qryAlvos->valueAt(i, w.qryAlvos->fieldByName("dsNome").index()).toString();
    return r;
}

// One line per document, such as "21|4|sem|com|4|com": code, situation, whether the date carried
// out and the change date are set, then the link's situation and change date. The dates are
// reduced to "com" or "sem" because their values come from the moment of the run.
QStringList situacoes(const ViagensFixture& f) {
    return f.linhas(
        "SELECT d.cdDoc, d.flSituacao, CASE WHEN d.dtRealizada IS NULL THEN 'sem' ELSE 'com' END, "
        "CASE WHEN d.dtAlter IS NULL THEN 'sem' ELSE 'com' END, v.flSituacao, CASE WHEN "
        "v.dtAlter IS NULL THEN 'sem' ELSE 'com' END FROM DocsCliente d INNER JOIN DocsViagem v "
        "ON v.cdDoc = d.cdDoc ORDER BY d.cdDoc");
}

}  // namespace

class TestInteligencia : public QObject {
    Q_OBJECT

private slots:
    // The list of rights is shared by the whole program and abre fills it, so it is emptied before
    // and after each test to keep one test's rights out of the next.
    void init() {
        ListaDireitosAcesso().clear();
        trips::registraJanelas();
    }
    void cleanup() { ListaDireitosAcesso().clear(); }

    // Each company shows its own sub-page; the situation choice is hidden for Sascar; any other
    // company shows none.
    void companySubPages_data() {
        QTest::addColumn<int>("empresa");
        QTest::addColumn<QString>("pagina");
        QTest::addColumn<bool>("situacao");
        QTest::newRow("Sascar") << 164048 << "tsSascar" << false;
        QTest::newRow("AutoSat") << 38315 << "tsAutoSat" << true;
        QTest::newRow("Omnilink") << 37206 << "tsOmnilink" << true;
        // An empty page name stands for "no sub-page", which the test reads as the whole control
        // being hidden.
        QTest::newRow("other") << 246925 << "" << true;
    }
    void companySubPages() {
        QFETCH(int, empresa);
        QFETCH(QString, pagina);
        QFETCH(bool, situacao);
        ViagensFixture f;
        preparaBase(f, empresa);
        auto w = abre();
        // The visible tabs are collected as a list and compared whole, so a second page left
        // visible fails as surely as a missing one.
        QStringList visiveis;
        for (int i = 0; i < w->PCEmpresas->count(); ++i)
            if (w->PCEmpresas->isTabVisible(i))
                visiveis << w->PCEmpresas->widget(i)->objectName();
        // The window is never shown, so isVisible would be false throughout. isVisibleTo tells
        // instead whether the control would be seen if the page were.
        QCOMPARE(w->PCEmpresas->isVisibleTo(w->tsInteligEmbarcada), !pagina.isEmpty());
        if (!pagina.isEmpty())
            QCOMPARE(visiveis, QStringList{pagina});
        QCOMPARE(w->rgSituacaoDocs->isVisibleTo(w->tsInteligEmbarcada), situacao);
        // The four candidates are listed whatever the company, even when it has no sub-page.
        QCOMPARE(w->qryAlvos->recordCount(), 4);
        QVERIFY(f.caixas.shown().isEmpty());
    }

    // As many candidates as the unit holds are too many: the warning, nothing enabled; one fewer
    // enables the page and captions the list with its count.
    void capacity_data() {
        QTest::addColumn<int>("extras");
        QTest::addColumn<bool>("habilita");
        // 26 further documents and the four of preparaBase make 30, which equals the capacity and
        // is already refused; 25 make 29, the largest number accepted.
        QTest::newRow("30 of 30") << 26 << false;
        QTest::newRow("29 of 30") << 25 << true;
    }
    void capacity() {
        QFETCH(int, extras);
        QFETCH(bool, habilita);
        ViagensFixture f;
        preparaBase(f);
        documentos(f, extras);
        auto w = abre();
        QCOMPARE(f.caixas.texts(), habilita ? QStringList{} : QStringList{kMuitos});
        if (!habilita)
            QCOMPARE(f.caixas.shown().first().caption,
                     QStringLiteral("Gerenciamento de Monitoração"));
        // The list type is spelled out because the controls are of different classes and share
        // only QWidget.
        for (QWidget* c : std::initializer_list<QWidget*>{w->btnSelecionaAlvos, w->rgVisualizar,
                                                          w->rgSituacaoDocs, w->gbAlvosOmnilink})
            QCOMPARE(c->isEnabled(), habilita);
        if (habilita)
            QCOMPARE(w->PCAlvos->tabText(0),
                     QStringLiteral("Alvos/Cercas Embarcados (listados: 29)"));
    }

    // A trip without a route: the warning and no list.
    void noRoute() {
        ViagensFixture f;
        preparaBase(f);
        // Must come after preparaBase, which gives the trip route 1, and before abre, which loads
        // the trip.
        f.db.exec("UPDATE VIAGEM SET cdRota = NULL WHERE cdViag = 5");
        auto w = abre();
        QCOMPARE(f.caixas.texts(),
                 QStringList{"Autorização de Embarque não possui rota vinculada, dessa forma, não "
                             "é possível visualizar os dados da aba Inteligência Embarcada."});
        QVERIFY(!w->AbaInteligAtiva);
        // The list is not just empty: its query must not have been opened.
        QVERIFY(!w->qryAlvos->isActive());
    }

    // "Visualizar ": documents or support points only.
    void viewFilter() {
        ViagensFixture f;
        preparaBase(f);
        auto w = abre();
        // Item 1 stands for the documents and item 2 for the support points. Without documents in
        // the list the details tab has nothing to show and must disappear.
        w->rgVisualizar->item(1)->click();
        QCOMPARE(ViagensFixture::linhasGrade(w->grdAlvos).size(), 2);
        QVERIFY(w->PCAlvos->isTabVisible(w->PCAlvos->indexOf(w->tsDoc)));
        w->rgVisualizar->item(2)->click();
        QStringList nomes;
        // A grid line comes as its columns joined by "|"; the name is the second one, section 1.
        for (const QString& l : ViagensFixture::linhasGrade(w->grdAlvos))
            nomes << l.section(u'|', 1, 1);
        QCOMPARE(nomes, (QStringList{"POSTO A", "POSTO B"}));
        QVERIFY(!w->PCAlvos->isTabVisible(w->PCAlvos->indexOf(w->tsDoc)));
    }

    // Capacity 30 with sequence 25 on board leaves room for 5: a sixth selected row is dropped
    // with the warning.
    void roomOfFive() {
        ViagensFixture f;
        preparaBase(f, 246925);
        documentos(f, 4);
        // The identity column normally refuses a given value, so the insertion is switched on
        // around the statement and off again after it. The sequence 25 is what counts: 30 less 25
        // leaves room for 5.
        f.db.exec(
            "SET IDENTITY_INSERT AlvoEmbarcado ON\n"
            "INSERT INTO AlvoEmbarcado (cdAlvoEmb, cdViag, cdApoio, NRSEQ, flSituacao) VALUES "
            "(1, 5, 11, 25, 2)"
            "\nSET IDENTITY_INSERT AlvoEmbarcado OFF");
        auto w = abre();
        QList<int> cinco;
        for (int i = 0; i < 5; ++i)
            cinco << i;
        // Selecting from code does not run what a click would, so the click's handler is called by
        // hand afterwards.
        w->grdAlvos->selectRows(cinco);
        w->grdAlvosDBTableView1CellClick();
        QCOMPARE(w->lbSelecionados->text(), QStringLiteral("Selecionados 5 de 5"));
        QVERIFY(f.caixas.shown().isEmpty());
        // The handler takes out the current row, so the cursor has to stand on the sixth. Record 6
        // is grid row 5, which joins the five already selected and makes one too many.
        w->qryAlvos->setRecNo(6);
        w->grdAlvos->selectRows({5});
        w->grdAlvosDBTableView1CellClick();
        QCOMPARE(f.caixas.texts(), QStringList{"Não foi possível selecionar ponto, pois o mesmo "
                                               "ultrapassa o nro. máximo de seleção."});
        // The five selected earlier must be the ones that remain, not just any five.
        QCOMPARE(w->grdAlvos->selectedRows(), cinco);
        QCOMPARE(w->lbSelecionados->text(), QStringLiteral("Selecionados 5 de 5"));
    }

    // Latitude -1 is drawn maroon and does not stay selected (a real Ctrl+click); answering No
    // to the question stops the warning for the next clicks.
    void invalidCoordinate() {
        ViagensFixture f;
        preparaBase(f, 246925);
        auto w = abre();
        // The mouse events sent below need a window that is really on the screen and laid out, or
        // the cell would have no place to click at.
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        const int linha = vaiPara(*w, "POSTO B");
        const QModelIndex celula = w->grdAlvos->model()->index(linha, 1);
        QCOMPARE(celula.data(Qt::ForegroundRole).value<QColor>(), QColor(128, 0, 0));
        const QString aviso =
            "A Latitude e/ou Longitude deste Alvo não estão corretas. Alvo não "
            "poderá ser selecionado e não será enviado.";
        const QString pergunta =
            "Deseja receber o aviso de Latitude e/ou Longitude incorretos novamente?";
        // Both answers are queued in advance because the boxes open and close while the click is
        // still being handled.
        f.caixas.answer(MsgButton::Ok, aviso);
        f.caixas.answer(MsgButton::No, pergunta);
        // The click goes to the viewport, where the cells are and to which visualRect's
        // coordinates refer. With Ctrl the click adds the row to the selection and leaves the
        // others as they are.
        const auto clica = [&] {
            QTest::mouseClick(w->grdAlvos->viewport(), Qt::LeftButton, Qt::ControlModifier,
                              w->grdAlvos->visualRect(celula).center());
        };
        clica();
        QCOMPARE(f.caixas.texts(), (QStringList{aviso, pergunta}));
        QCOMPARE(f.caixas.shown().at(1).caption, QStringLiteral("Confirmação"));
        QVERIFY(marcados(*w).isEmpty());
        QVERIFY(!w->AvisaCoordInvalida);
        // The second click opens no further box, the count stays at two, but the row is refused
        // all the same: No silences the warning and does not lift the rule.
        clica();
        QCOMPARE(f.caixas.shown().size(), 2);
        QVERIFY(marcados(*w).isEmpty());
        // a valid row stays
        const int valida = vaiPara(*w, "POSTO A");
        QTest::mouseClick(w->grdAlvos->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          w->grdAlvos->visualRect(w->grdAlvos->model()->index(valida, 1)).center());
        QCOMPARE(marcados(*w), QStringList{"POSTO A"});
    }

    // Both answers of the question after the warning on a target with an invalid coordinate:
    // Yes keeps the warning on, No turns it off; the row is left unselected either way.
    void invalidCoordinateQuestion() {
        // Declared outside the steps because the scenario is built anew for each answer. The
        // window comes second so that it is destroyed first, while the database it works on still
        // exists.
        std::unique_ptr<ViagensFixture> f;
        std::unique_ptr<TfrmViagConsulta> w;
        const auto recusado = [&](bool avisa) {
            QCOMPARE(w->AvisaCoordInvalida, avisa);
            QVERIFY(marcados(*w).isEmpty());
            QCOMPARE(f->caixas.unexpected(), QStringList());
        };
        // The question is described here together with its buttons, and each answer is paired with
        // its own check. The warning that comes before the question is answered in the
        // preparation, as it has the same reply in both runs.
        test::cadaResposta(
            {.caixa = {.text = QStringLiteral("Deseja receber o aviso de Latitude e/ou Longitude "
                                              "incorretos novamente?"),
                       .caption = QStringLiteral("Confirmação"),
                       .buttons = MsgButton::Yes | MsgButton::No},
             .prepara =
                 [&] {
                     // The old window goes before the old fixture for the same reason of lifetime;
                     // only then can the new pair be made.
                     w.reset();
                     f.reset();
                     f = std::make_unique<ViagensFixture>();
                     preparaBase(*f, 246925);
                     w = abre();
                     w->show();
                     QVERIFY(QTest::qWaitForWindowExposed(w.get()));
                     // Each new window must start with the warning on, otherwise the No of one run
                     // could pass for the result of the next.
                     QVERIFY(w->AvisaCoordInvalida);
                     f->caixas.answer(MsgButton::Ok,
                                      "A Latitude e/ou Longitude deste Alvo não estão corretas. "
                                      "Alvo não poderá ser selecionado e não será enviado.");
                 },
             .passo =
                 [&] {
                     const QModelIndex celula =
                         w->grdAlvos->model()->index(vaiPara(*w, "POSTO B"), 1);
                     QTest::mouseClick(w->grdAlvos->viewport(), Qt::LeftButton, Qt::ControlModifier,
                                       w->grdAlvos->visualRect(celula).center());
                 }},
            {{MsgButton::Yes, [&] { recusado(true); }}, {MsgButton::No, [&] { recusado(false); }}});
    }

    // The AutoSat buttons by the trip's targets state: E enabled, D disabled, U unchanged (for
    // "Aviso de Embarque", AutoSat "Transmitir", "Excluir", Omnilink "Associar").
    void autoSatButtons_data() {
        QTest::addColumn<QVariant>("flAlvos");
        QTest::addColumn<QString>("estados");
        // A NULL state and the text "0" count as the same: nothing on board yet, so the notice can
        // be sent and the targets cannot.
        QTest::newRow("empty") << QVariant() << "EDUU";
        QTest::newRow("0") << QVariant("0") << "EDUU";
        QTest::newRow("1") << QVariant("1") << "UUUU";
        QTest::newRow("3") << QVariant("3") << "UUUU";
        QTest::newRow("2") << QVariant("2") << "DEUU";
        QTest::newRow("4") << QVariant("4") << "DDEU";
        QTest::newRow("5") << QVariant("5") << "DDED";
    }
    void autoSatButtons() {
        QFETCH(QVariant, flAlvos);
        QFETCH(QString, estados);
        ViagensFixture f;
        preparaBase(f, 37206);
        f.db.exec("UPDATE VIAGEM SET flAlvos = :F WHERE cdViag = 5", {{"F", flAlvos}});
        auto w = abre();
        // The order of the buttons is the order of the four letters in the expected text.
        const QList<QPushButton*> botoes = {w->btnAvisoEmb, w->btnTransAlvoAutoSat,
                                            w->btnExcluirAutoSat, w->btnAssociarOmnilink};
        QString antes[2];
        // One pass alone cannot tell "set to enabled" from "left enabled". The method is therefore
        // run twice, first with all the buttons off and then with all on, and the results are kept
        // apart.
        for (bool inicial : {false, true}) {
            for (QPushButton* b : botoes)
                b->setEnabled(inicial);
            w->HabilitaBotoesAutoSat();
            for (QPushButton* b : botoes)
                antes[inicial] += b->isEnabled() ? u'1' : u'0';
        }
        QString lidos;
        // Equal results in both passes mean that the method set the button; different ones mean
        // that it left it alone. For the empty state the passes read 1000 and 1011, which gives
        // EDUU.
        for (int i = 0; i < botoes.size(); ++i)
            lidos += antes[0][i] == antes[1][i] ? (antes[0][i] == u'1' ? u'E' : u'D') : u'U';
        QCOMPARE(lidos, estados);
    }

    // Too many targets: both buttons off whatever the state.
    void autoSatButtonsOverCapacity() {
        ViagensFixture f;
        preparaBase(f, 38315);
        // With the four of preparaBase this makes 30 candidates, the capacity itself.
        documentos(f, 26);
        auto w = abre();
        // Both are switched on first, so that finding them off is the work of the call. The trip's
        // state is empty here, which within capacity would have enabled the notice button.
        w->btnAvisoEmb->setEnabled(true);
        w->btnTransAlvoAutoSat->setEnabled(true);
        w->HabilitaBotoesAutoSat();
        QVERIFY(!w->btnAvisoEmb->isEnabled());
        QVERIFY(!w->btnTransAlvoAutoSat->isEnabled());
    }

    // Colours by kind within capacity (support point navy, document green, done grey, bad
    // coordinate maroon), then by the state on board for AutoSat and Omnilink.
    void rowColours_data() {
        QTest::addColumn<int>("empresa");
        QTest::addColumn<QVariant>("flAlvos");
        QTest::addColumn<int>("extras");
        QTest::addColumn<QStringList>("cores");
        const QString marinho = QColor(0, 0, 128).name();
        const QString verde = QColor(0, 94, 47).name();
        const QString cinza = QColor(128, 128, 128).name();
        const QString grena = QColor(128, 0, 0).name();
        const QString azul = QColor(26, 143, 215).name();
        const QString laranja = QColor(232, 116, 0).name();
        const QString ocre = QColor(182, 162, 48).name();
        // POSTO A (on board, state 1), POSTO B (bad coordinate, state 3), LOJA UM (state 2),
        // LOJA DOIS (collected)
        QTest::newRow("generic company")
            << 246925 << QVariant() << 0 << QStringList{marinho, grena, verde, cinza};
        // Here the state on board wins over the kind: state 1 is blue, 3 ochre and 2 orange, even
        // for POSTO B with its bad coordinate. LOJA DOIS is not on board and keeps the grey of a
        // finished document.
        QTest::newRow("AutoSat states")
            << 38315 << QVariant("2") << 0 << QStringList{azul, ocre, laranja, cinza};
        // Trip states 4 and 5 colour every target on board alike, red or purple, whatever its own
        // state; the row that is not on board keeps its grey.
        QTest::newRow("on board") << 37206 << QVariant("4") << 0
                                  << QStringList{"#ff0000", "#ff0000", "#ff0000", cinza};
        QTest::newRow("error on board")
            << 37206 << QVariant("5") << 0 << QStringList{"#800080", "#800080", "#800080", cinza};
        // 27 and 4 make 31 candidates. The colours by kind are then dropped, so LOJA DOIS, with no
        // state on board, has no colour at all.
        QTest::newRow("over capacity, state only")
            << 38315 << QVariant() << 27 << QStringList{azul, ocre, laranja, QString()};
    }
    void rowColours() {
        QFETCH(int, empresa);
        QFETCH(QVariant, flAlvos);
        QFETCH(int, extras);
        QFETCH(QStringList, cores);
        ViagensFixture f;
        preparaBase(f, empresa);
        documentos(f, extras);
        f.db.exec("UPDATE VIAGEM SET flAlvos = :F WHERE cdViag = 5", {{"F", flAlvos}});
        // Support points fill cdApoio and documents cdDoc, with the other column NULL. LOJA DOIS
        // gets no row on purpose, to show a target that is not on board.
        f.db.exec(
            "SET IDENTITY_INSERT AlvoEmbarcado ON\n"
            "INSERT INTO AlvoEmbarcado (cdAlvoEmb, cdViag, cdApoio, cdDoc, NRSEQ, flSituacao) "
            "VALUES (1, 5, 11, NULL, 1, 1), (2, 5, 12, NULL, 2, 3), (3, 5, NULL, 21, 3, 2)"
            "\nSET IDENTITY_INSERT AlvoEmbarcado OFF");
        auto w = abre();
        QStringList lidas;
        for (const char* nome : {"POSTO A", "POSTO B", "LOJA UM", "LOJA DOIS"}) {
            const QVariant c =
                w->grdAlvos->model()->index(vaiPara(*w, nome), 2).data(Qt::ForegroundRole);
            // The model may return nothing or a colour that is not valid; both are read as an
            // empty text, the form in which the expected list writes "no colour".
            lidas << (c.isValid() && c.value<QColor>().isValid() ? c.value<QColor>().name()
                                                                 : QString());
        }
        QCOMPARE(lidas, cores);
    }

    // "Selecionar Alvos": refused on a finished trip, every row otherwise; "Selecionar Alvos já
    // Embarcados": state 2 selected (its sequence taken), state 1 not; unchecked, none.
    void selectTargets() {
        ViagensFixture f;
        preparaBase(f, 246925);
        f.db.exec(
            "SET IDENTITY_INSERT AlvoEmbarcado ON\n"
            "INSERT INTO AlvoEmbarcado (cdAlvoEmb, cdViag, cdApoio, cdDoc, NRSEQ, flSituacao) "
            "VALUES (1, 5, 11, NULL, 4, 1), (2, 5, NULL, 21, 6, 2)"
            "\nSET IDENTITY_INSERT AlvoEmbarcado OFF");
        auto w = abre();
        w->btnSelecionaAlvosClick();
        // All four rows, POSTO B included: the button does not apply the coordinate rule that a
        // click on the row does.
        QCOMPARE(marcados(*w).size(), 4);
        QCOMPARE(w->QtdeAlvosListados, 4);
        w->grdAlvos->clearRowSelection();
        w->cbSelecionarAlvosJaEmbarcados->click();
        QCOMPARE(marcados(*w), QStringList{"LOJA UM"});
        // Sequence 6 belongs to the row that was selected; the 4 of POSTO A, in state 1, is not
        // considered. The search through the list must also leave the cursor back on the first
        // record.
        QCOMPARE(w->NrSeqAlvo, 6);
        QCOMPARE(w->qryAlvos->recNo(), 1);
        w->cbSelecionarAlvosJaEmbarcados->click();
        QVERIFY(marcados(*w).isEmpty());
        QVERIFY(f.caixas.shown().isEmpty());

        f.db.exec("UPDATE VIAGEM SET flSituacao = 2 WHERE cdViag = 5");
        // The window works on the trip as it was loaded, so a change made directly in the table
        // counts only after loading it again.
        w->CarregaViagem();
        w->btnSelecionaAlvosClick();
        QCOMPARE(f.caixas.texts(), QStringList{"Só é permitido aplicar a seleção para alvos de "
                                               "Viagens Novas ou Em Andamento."});
        QCOMPARE(f.caixas.shown().first().caption, QStringLiteral("Aviso!"));

        // a trip in progress without candidate targets
        f.db.exec("UPDATE VIAGEM SET flSituacao = 1 WHERE cdViag = 5");
        // The rows in AlvoEmbarcado stay, yet the list comes out empty: its candidates are the
        // trip's support points and documents, not what is on board.
        f.db.exec("DELETE FROM PontosApoioViagem");
        f.db.exec("DELETE FROM DocsViagem");
        w->CarregaViagem();
        w->btnRefreshClick();
        QCOMPARE(w->qryAlvos->rowCount(), 0);
        // Clears the refusal checked above, so that the next comparison sees only the message of
        // the next call.
        f.caixas.clear();
        w->btnSelecionaAlvosClick();
        QCOMPARE(f.caixas.texts(),
                 QStringList{"Não há alvos e/ou cercas para serem selecionados."});
        QCOMPARE(f.caixas.shown().first().caption, QStringLiteral("Gerenciamento de Monitoração"));

        // finished and without candidate targets: the trip's state speaks first
        f.db.exec("UPDATE VIAGEM SET flSituacao = 2 WHERE cdViag = 5");
        w->CarregaViagem();
        w->btnRefreshClick();
        QCOMPARE(w->qryAlvos->rowCount(), 0);
        f.caixas.clear();
        // Both refusals would apply at this point; the text and the caption "Aviso!" show which of
        // them was tested first.
        w->btnSelecionaAlvosClick();
        QCOMPARE(f.caixas.texts(), QStringList{"Só é permitido aplicar a seleção para alvos de "
                                               "Viagens Novas ou Em Andamento."});
        QCOMPARE(f.caixas.shown().first().caption, QStringLiteral("Aviso!"));
    }

    // For AutoSat a current row already on board is dropped and turns "Aviso de Embarque" off.
    void autoSatCurrentRowOnBoard() {
        ViagensFixture f;
        preparaBase(f, 38315);
        f.db.exec(
            "SET IDENTITY_INSERT AlvoEmbarcado ON\n"
            "INSERT INTO AlvoEmbarcado (cdAlvoEmb, cdViag, cdApoio, NRSEQ, flSituacao) VALUES "
            "(1, 5, 11, 1, 4)"
            "\nSET IDENTITY_INSERT AlvoEmbarcado OFF");
        auto w = abre();
        const int linha = vaiPara(*w, "POSTO A");
        w->grdAlvos->selectRows({linha, vaiPara(*w, "LOJA UM")});
        // The call above for LOJA UM moved the cursor there. It has to return to POSTO A, because
        // the handler judges the current row and not the whole selection.
        w->qryAlvos->setRecNo(linha + 1);
        w->grdAlvosDBTableView1CellClick();
        QCOMPARE(marcados(*w), QStringList{"LOJA UM"});
        QVERIFY(!w->btnAvisoEmb->isEnabled());
        // Moving to a row that is not on board and clicking again turns the button back on, so its
        // state follows the last row clicked.
        vaiPara(*w, "LOJA UM");
        w->grdAlvosDBTableView1CellClick();
        QVERIFY(w->btnAvisoEmb->isEnabled());
    }

    // "Atualizar Situação" on the selected documents: situation 4 clears the date carried out,
    // any other sets it; support points are left alone.
    void updateSituation_data() {
        QTest::addColumn<int>("item");
        QTest::addColumn<QStringList>("depois");
        // The item is the position in the group and the situation is one more: item 3 writes
        // situation 4 and item 0 writes 1. In both rows the document and its link must end up
        // equal, each with a change date.
        QTest::newRow("in progress")
            << 3 << QStringList{"21|4|sem|com|4|com", "22|4|sem|com|4|com"};
        QTest::newRow("collected") << 0 << QStringList{"21|1|com|com|1|com", "22|1|com|com|1|com"};
    }
    void updateSituation() {
        QFETCH(int, item);
        QFETCH(QStringList, depois);
        ViagensFixture f;
        preparaBase(f, 38315);
        auto w = abre();
        QVERIFY(!w->btnOpEfetuada->isEnabled());
        // Selects the support points as well, so the update has to pick out the two documents by
        // itself.
        w->btnSelecionaAlvosClick();
        w->rgSituacaoDocs->item(item)->click();
        QVERIFY(w->btnOpEfetuada->isEnabled());
        w->btnOpEfetuada->click();
        QCOMPARE(situacoes(f), depois);
        QCOMPARE(f.caixas.texts(),
                 QStringList{"Atualização de Situação de Documento(s) concluída."});
    }

    // Refusals that write nothing: no situation, only support points selected, the situation
    // the row already has (list at capacity, nothing selected), a failing statement.
    void updateSituationRefused() {
        ViagensFixture f;
        preparaBase(f, 38315);
        const QStringList antes = situacoes(f);
        auto w = abre();
        // The handler is called directly, since the button is still disabled and a click on it
        // would do nothing.
        w->btnOpEfetuadaClick();
        w->grdAlvos->selectRows({vaiPara(*w, "POSTO A"), vaiPara(*w, "POSTO B")});
        w->rgSituacaoDocs->item(0)->click();
        w->btnOpEfetuadaClick();
        QCOMPARE(f.caixas.texts(),
                 (QStringList{"Nenhuma Situação do(s) Documento(s) foi definida. Por favor, "
                              "escolha a Situação que deseja aplicar.",
                              "Não há alvos selecionados (do tipo Documento) para serem "
                              "transmitidos. Verifique!"}));
        QCOMPARE(f.caixas.shown().at(1).caption, QStringLiteral("Gerenciamento de Monitoração"));
        QCOMPARE(situacoes(f), antes);

        // a failing update of the trip's documents leaves the customer's as they were
        f.caixas.clear();
        // A trigger in the engine's own SQL makes the second document fail on its link. By then
        // other statements may have run, so finding everything as before shows that the update is
        // kept whole or not at all. An empty result means that the trigger was created.
        QCOMPARE(f.db.execNative("CREATE TRIGGER falha BEFORE UPDATE ON DocsViagem WHEN "
                                 "NEW.cdDoc = 22 BEGIN SELECT RAISE(ABORT, 'documento "
                                 "bloqueado'); END"),
                 QString());
        w->grdAlvos->clearRowSelection();
        w->btnSelecionaAlvosClick();
        w->rgSituacaoDocs->item(1)->click();
        w->btnOpEfetuadaClick();
        QCOMPARE(situacoes(f), antes);
        QCOMPARE(f.caixas.shown().size(), 1);
        QVERIFY2(f.caixas.texts().first().startsWith(
                     "Ocorreu um erro no processamento e a atualização dos documentos não pode "
                     "ser realizada.\r\n\r\n"),
                 qPrintable(f.caixas.texts().first()));
        // The engine's own message must follow the program's fixed opening, so that the operator
        // can see the cause.
        QVERIFY(f.caixas.texts().first().contains("documento bloqueado"));
    }

    // With as many candidates as the capacity and no row selected, the choice shows the current
    // document's situation with that item disabled; pressing then is refused.
    void sameSituationRefused() {
        ViagensFixture f;
        preparaBase(f, 246925);
        // Makes 30 candidates, which disables the page's controls; the current row, not the
        // selection, then decides the situation shown.
        documentos(f, 26);
        auto w = abre();
        vaiPara(*w, "LOJA UM");  // not collected
        // NF-1 is in situation 3, which is item 2 of the group.
        QCOMPARE(w->rgSituacaoDocs->itemIndex(), 2);
        // The group as a whole is disabled at capacity, so isEnabled would be false for every
        // item. Asking in relation to the group reads the item's own state.
        QVERIFY(!w->rgSituacaoDocs->item(2)->isEnabledTo(w->rgSituacaoDocs));
        QVERIFY(w->rgSituacaoDocs->item(0)->isEnabledTo(w->rgSituacaoDocs));
        // The capacity warning was already shown when the page opened and is not part of what is
        // compared below.
        f.caixas.clear();
        w->btnOpEfetuadaClick();
        QCOMPARE(f.caixas.texts(),
                 QStringList{"Você está tentando atualizar um item para a mesma situação já "
                             "gravada em que ele se encontra no banco. Operação não será "
                             "efetuada."});
    }

    // Document details: the current document, recipient data from the register; every document
    // with the navigator; a row without a number refused.
    void documentDetails() {
        ViagensFixture f;
        preparaBase(f, 38315);
        f.db.exec(
            "INSERT INTO COMBOFIXA (dsChave, cdCodigo, dsDesc) VALUES ('TPDOCUMENTO', 1, "
            "'NOTA FISCAL')");
        f.db.exec("UPDATE DocsCliente SET flTpDoc = 1, flTpOper = 3, qtVolumes = 12");
        auto w = abre();
        vaiPara(*w, "LOJA UM");
        QVERIFY(w->PCAlvos->isTabVisible(w->PCAlvos->indexOf(w->tsDoc)));
        w->PCAlvos->setCurrentWidget(w->tsDoc);
        // Finds a field by its object name, "ed" and the column's name. An unknown name would give
        // a null pointer, so the names must follow the window's exactly.
        const auto campo = [&](const char* nome) {
            return w->findChild<QLineEdit*>(QStringLiteral("ed") + nome)->text();
        };
        QCOMPARE(w->lbTotDocs->text(), QStringLiteral("/1"));
        QCOMPARE(campo("nrDoc"), QStringLiteral("NF-1"));
        // The document itself says RUA DO DOC and city 1; the street and the city shown are those
        // of recipient 1 in the register.
        QCOMPARE(campo("dsRua"), QStringLiteral("RUA DO CADASTRO"));
        QCOMPARE(campo("nmCidade"), QStringLiteral("SANTOS/SP"));
        QCOMPARE(campo("dsTpDocumento"), QStringLiteral("NOTA FISCAL"));
        QCOMPARE(campo("dstpoper"), QStringLiteral("entrega"));
        QCOMPARE(campo("qtVolumes"), QStringLiteral("12"));
        // With a single document there is nowhere to go, so the navigator is off until all the
        // documents are chosen.
        QVERIFY(!w->nvDocs->isEnabled());
        QVERIFY(!w->pnlBotoes->isVisibleTo(w->tsInteligEmbarcada));

        w->rgDocs->item(0)->click();  // "Todos os documentos"
        QCOMPARE(w->lbTotDocs->text(), QStringLiteral("/2"));
        QVERIFY(w->nvDocs->isEnabled());
        w->nvDocs->btnNext->click();
        QCOMPARE(campo("nrDoc"), QStringLiteral("NF-2"));
        QCOMPARE(campo("dsRua"), QStringLiteral("RUA DOIS"));  // no recipient: the document's

        w->PCAlvos->setCurrentWidget(w->tsAlvos);
        QVERIFY(w->pnlBotoes->isVisibleTo(w->tsInteligEmbarcada));
        // Blanks count as no number. The change is made in the table, so the list has to be read
        // again before the row is looked up.
        f.db.exec("UPDATE DocsCliente SET nrDoc = '  ' WHERE cdDoc = 21");
        w->btnRefreshClick();
        vaiPara(*w, "LOJA UM");
        f.caixas.clear();
        w->PCAlvos->setCurrentWidget(w->tsDoc);
        QCOMPARE(f.caixas.texts(), QStringList{"O Documento selecionado não possui Número de "
                                               "Documento definido. Verifique!"});
        // The change of page is undone, which leaves the operator on the list where another row
        // can be chosen.
        QCOMPARE(w->PCAlvos->currentWidget(), w->tsAlvos);
    }

    // The demo: one trip per company page with its candidates (616 its own support points,
    // 617 and 618 their route's) and targets on board.
    void demoTrips() {
        // Declared first and therefore removed last, after the window and the message recorder
        // that use the installation inside it.
        QTemporaryDir pasta;
        QString erro;
        QVERIFY2(demo::ensureDemoInstallation(pasta.path(), pasta.filePath("Korvid.INI"), &erro),
                 qPrintable(erro));
        // No ViagensFixture here, as the data is the demo's, so the test itself sets up the
        // message recorder, the procedures, the connection and the user.
        test::ScriptedMessages caixas;
        db::registerEmbeddedProcedures();
        db::Connection::named("db").setConnectionString(
            QStringLiteral("Provider=KDV.Embedded;Data Source=%1;Initial Catalog=KorvidDemo")
                .arg(pasta.filePath("Dados")));
        Parametros().setValue("CODUSR", "1");
        ListaDireitosAcesso() = {"300010002"};
        std::unique_ptr<TfrmViagConsulta> w(forms::Forms::create<TfrmViagConsulta>(nullptr));
        // One window goes through the three trips in turn, so a page or a row count left over from
        // the trip before would also be caught.
        for (const auto& [viagem, pagina, linhas] :
             {std::tuple{616, "tsAutoSat", 7}, std::tuple{617, "tsOmnilink", 7},
              std::tuple{618, "tsSascar", 6}}) {
            w->CdViag = viagem;
            w->CarregaViagem();
            w->PCAutEmbarque->setCurrentWidget(w->tsInteligEmbarcada);
            QCOMPARE(w->PCEmpresas->currentWidget()->objectName(), QString(pagina));
            QCOMPARE(w->qryAlvos->recordCount(), linhas);
            QVERIFY(w->btnSelecionaAlvos->isEnabled());
            // Leaves the targets page, so that choosing it for the next trip is a real change of
            // tab; setting the tab that is already current would signal nothing.
            w->PCAutEmbarque->setCurrentWidget(w->tsViagem);
        }
        QCOMPARE(caixas.texts(), QStringList());
        // The window holds data sets on the connection, so it has to go before the connections are
        // removed.
        w.reset();
        db::Connection::removeAll();
    }
};

QTEST_MAIN(TestInteligencia)
#include "tst_inteligencia.moc"
