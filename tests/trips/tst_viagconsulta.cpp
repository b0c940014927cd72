// The trip consultation window and its cancel-reason and operation-type dialogs, offscreen on the
// embedded engine.

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "core/lib/Parametros.h"
#include "core/lib/UDireitosAcesso.h"
#include "db/procedures/EmbeddedProcedures.h"
#include "platform/controls/DBGrid.h"
#include "platform/data/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/forms/Form.h"
#include "platform/forms/Forms.h"
#include "platform/forms/WindowRegistry.h"
#include "tests/support/WrittenRows.h"
#include "tests/trips/TextosJanela.h"
#include "tests/trips/ViagensFixture.h"
#include "trips/UConsViag.h"
#include "trips/UViagCons.h"
#include "trips/UViagConsLeitura.h"
#include "trips/UViagMotCan.h"
#include "trips/UViagTpOper.h"
#include "trips/uIncluirPA.h"

namespace kdv::trips {
// Drives the trip consultation window and its dialogs through real widgets and checks what they
// show and what they write to the embedded database. A typical test fills a fresh fixture with
// trips, opens the window on one through abre, then compares field texts, grid rows, message boxes
// or table contents. A dialog opened by a click blocks until it closes, so its handler and the box
// answers are queued before that click. The function declared here registers the windows under
// their class names, and tests whose buttons open a dialog that way call it first. The rights list
// is shared by the whole process and emptied after each test.
void registraJanelas();
}

using namespace kdv;
using test::ViagensFixture;
using ui::MsgButton;

namespace {

// The six rights in the order of the effect digits in rights_data. This is the default of abre, so
// a test that names no rights sees the window with nothing withheld.
const QStringList kTodos = {"300010001", "300010002", "300010003",
                            "300010004", "300010005", "300010006"};

// Rule 1 (risk rule of every trip unless said), company 211 of capacity 50.
void preparaBase(ViagensFixture& f) {
    // The driving hours cross midnight, from 22:00 to 06:00. The date part is only a carrier for
    // the time: the details test expects the fields to read "22:00" and "06:00".
    f.db.exec(
        "INSERT INTO GerRiscoCli (cdGerRiscoCli, dsNomeRegra, dtRodarIni, dtRodarFim) "
        "VALUES (1, 'REGRA UM', '1899-12-30 22:00:00.000', '1899-12-30 06:00:00.000')");
    // An UPDATE that matches no row still succeeds, so this relies on the fixture having created
    // company 211. Without that row the capacity of 50 expected in pagesHidden would never appear.
    f.db.exec("UPDATE EmpRastreamento SET vlInteligenciaEmb = 50 WHERE CdEmpRastrea = 211");
}

// Opens the window on one trip, or on the trips of a monitoring when cdViag names no trip, as the
// calls with -2 and 0 do. The caller owns the window and should declare the fixture before it, so
// that the window is destroyed while the database is still there.
std::unique_ptr<TfrmViagConsulta> abre(int cdViag, int cdMonit = 0,
                                       const QStringList& direitos = kTodos) {
    // The list is global and replaced whole, not added to. Setting it before the window exists
    // means the window sees these rights whether it reads them on creation or on loading.
    ListaDireitosAcesso() = direitos;
    std::unique_ptr<TfrmViagConsulta> w(forms::Forms::create<TfrmViagConsulta>(nullptr));
    // Both codes have to be in place before CarregaViagem, which loads by them. A test may later
    // change CdViag on the same window and call CarregaViagem again, as pagesHidden does.
    w->CdViag = cdViag;
    w->CdMonit = cdMonit;
    w->CarregaViagem();
    return w;
}

// Stands in for the customer's support-point register of the places subsystem: records the
// customer it gets and its initialisation.
class PApoioClienteSubstituto : public forms::Form {
    Q_OBJECT
    Q_PROPERTY(int CdCli MEMBER CdCli)
public:
    using forms::Form::Form;
    // Declared as a property so that code holding only a generic form can set it by name. It
    // starts at 0, so the 102 found in openedByClassName can only come from the window that opened
    // this one.
    int CdCli = 0;
    bool inicializado = false;
    // Invokable, and therefore reachable by name through the meta-object. Renaming it would still
    // compile but would break a caller that looks it up by its text.
    Q_INVOKABLE void Inicializa() { inicializado = true; }
};

// Asks the tab bar and not the page: a page that is not current counts as invisible even when its
// tab is offered, and in many tests the window itself is never shown. A widget that is not a page
// gives index -1 and so reads as not visible.
bool visivel(const TfrmViagConsulta& w, QWidget* pagina) {
    return w.PCAutEmbarque->isTabVisible(w.PCAutEmbarque->indexOf(pagina));
}

}  // namespace

// Each test declares its fixture or script of boxes ahead of the window, and locals are destroyed
// in reverse order, so the window goes first. Slots ending in _data supply the rows for the slot
// of the same name, which then runs once for each row.
class TestViagConsulta : public QObject {
    Q_OBJECT

private slots:
    // Runs after every test and every data row, also after a failed comparison, which leaves the
    // test function early. Rights set for one case therefore cannot leak into the next.
    void cleanup() { ListaDireitosAcesso().clear(); }

    // Every trip of a monitoring, newest first, but the one without a rule; the two buttons
    // move among them.
    void tripsOfAMonitoring() {
        // Monitoring 9 links trips 4, 5 and 6, and trip 7 belongs to monitoring 8. Trip 5 has a
        // null rule and drops out, which leaves 6 and then 4.
        ViagensFixture f;
        preparaBase(f);
        // Trip 5 sits between the other two on purpose: if it were kept, the first press of the
        // next button would land on it and not on trip 4.
        for (int v : {4, 5, 6})
            f.viagem(v, {{"cdGerRiscoCli", v == 5 ? QVariant() : QVariant(1)}});
        f.viagem(7, {{"cdGerRiscoCli", 1}});  // another monitoring's
        // The links are inserted out of display order, with 4 first, so finding trip 6 on opening
        // shows that the window sorts them itself.
        f.db.exec("INSERT INTO ViagMonit (cdMonit, cdViag) VALUES (9, 4), (9, 5), (9, 6), (8, 7)");
        f.db.exec("INSERT INTO grupoprod (cdgrupoprod, dsgrupoprod) VALUES (1, 'PERECIVEIS')");
        f.db.exec("UPDATE Produtos SET cdgrupoprod = 1 WHERE cdProd = 1");
        f.db.exec(
            "INSERT INTO viagprod (cdViag, cdProd, vlProdCarga) VALUES (6, 1, 1500), "
            "(4, 2, 700)");
        // No trip has the code -2, so the trips come from monitoring 9.
        auto w = abre(-2, 9);
        QCOMPARE(w->QueryViag->recordCount(), 2);
        QCOMPARE(w->campo("cdViag")->text(), QStringLiteral("6"));
        QCOMPARE(ViagensFixture::linhasGrade(w->grProdutos).size(), 1);
        // Only the ends of the row are compared: the product name and the group given to product 1
        // above. The value in the middle is left out, so its formatting may change without
        // touching this test.
        QVERIFY(ViagensFixture::linhasGrade(w->grProdutos).first().startsWith("CARNES|"));
        QVERIFY(ViagensFixture::linhasGrade(w->grProdutos).first().endsWith("|PERECIVEIS"));
        // The window opens on the first of two trips, so there is nothing before it and one trip
        // after it.
        QVERIFY(!w->pbAnterior->isEnabled());
        QVERIFY(w->pbProximo->isEnabled());
        w->pbProximo->click();
        QCOMPARE(w->campo("cdViag")->text(), QStringLiteral("4"));
        // The products grid has to follow the move. Still one row, but now trip 4's CEREAIS; rows
        // added without clearing would make two, and a grid not read again would still say CARNES.
        QCOMPARE(ViagensFixture::linhasGrade(w->grProdutos).size(), 1);
        QVERIFY(ViagensFixture::linhasGrade(w->grProdutos).first().startsWith("CEREAIS|"));
        QVERIFY(w->pbAnterior->isEnabled());
        QVERIFY(!w->pbProximo->isEnabled());
        // away from the details page neither moves
        w->PCAutEmbarque->setCurrentWidget(w->tsHistMotoristas);
        // On trip 4 the previous button was enabled a moment ago, so it is the page and not the
        // position in the list that turns it off here.
        QVERIFY(!w->pbAnterior->isEnabled());
        QVERIFY(!w->pbProximo->isEnabled());
        w->PCAutEmbarque->setCurrentWidget(w->tsViagem);
        // A disabled button ignores click(), so reaching trip 6 also shows that returning to the
        // details page enabled the button again.
        w->pbAnterior->click();
        QCOMPARE(w->campo("cdViag")->text(), QStringLiteral("6"));
    }

    // The on-board capacity: company 37206's unit of level 44 and firmware 1.17 takes 1000.
    void capacity_data() {
        QTest::addColumn<QString>("nivel");
        QTest::addColumn<QString>("firmware");
        QTest::addColumn<bool>("noVeiculo");
        QTest::addColumn<int>("esperado");
        // The plain case: level 44 and firmware 1.17 lift the capacity from the company's own 30
        // to 1000.
        QTest::newRow("1.17") << "44"
                              << "1.17" << true << 1000;
        // A longer level and a three-part version must qualify as well, so neither text can be
        // compared for plain equality with "44" and "1.17".
        QTest::newRow("2.01") << "4400"
                              << "2.01.3" << true << 1000;
        // Same level as the first row with an older firmware, so the version alone brings the
        // result back to 30.
        QTest::newRow("1.09") << "44"
                              << "1.09" << true << 30;
        // The firmware here is newer than 1.17, so the 30 can only be due to the level.
        QTest::newRow("level 43") << "43"
                                  << "1.20" << true << 30;
        // The trip still names the unit, but with no vehicle row there is no level or firmware to
        // read, and the company's own capacity stands.
        QTest::newRow("tracker not in VEICULO") << "44"
                                                << "1.17" << false << 30;
    }
    void capacity() {
        QFETCH(QString, nivel);
        QFETCH(QString, firmware);
        QFETCH(bool, noVeiculo);
        QFETCH(int, esperado);
        ViagensFixture f;
        preparaBase(f);
        // The base capacity of 30 differs both from the 1000 of a qualifying unit and from the 50
        // of company 211, so a wrong lookup shows up as a wrong number.
        f.db.exec(
            "INSERT INTO EmpRastreamento (CdEmpRastrea, vlInteligenciaEmb) VALUES (37206, "
            "30)");
        // The trip is given no tractor plate. What it shares with the vehicle row below is the
        // company 37206 and the address OM1, and those two have to match for the unit to be found.
        f.viagem(5, {{"cdGerRiscoCli", 1}, {"cdEmpRastrea", 37206}, {"cdEndRastr", "OM1"}});
        if (noVeiculo)
            f.db.exec(
                "INSERT INTO VEICULO (cdVeic, nrPlaca, cdEmpRastrea, cdEnderRastr, "
                "NRNIVELSEG, NRVERSAOFIRMWARE) VALUES (1, 'OMN0001', 37206, 'OM1', :n, :v)",
                {{"n", nivel}, {"v", firmware}});
        auto w = abre(5);
        QCOMPARE(w->QtdeMaxAlvos, esperado);
        // Both 30 and 1000 are capacities, so the page is offered in each row; only the number
        // changes.
        QVERIFY(visivel(*w, w->tsInteligEmbarcada));
    }

    // Pages hidden without a route or a capacity; the capacity kept from the previous trip.
    void pagesHidden() {
        ViagensFixture f;
        preparaBase(f);
        // Trip 5 has no route and a company that is given no capacity here; trip 6 has both. The
        // two trips therefore differ in exactly what decides the pages.
        f.viagem(5, {{"cdGerRiscoCli", 1}, {"cdEmpRastrea", 999}});
        f.viagem(6, {{"cdGerRiscoCli", 1}, {"cdEmpRastrea", 211}, {"cdRota", 2}});
        // The order matters: trip 6 has to be loaded first, or there would be no earlier capacity
        // for trip 5 to leave standing.
        auto w = abre(6);
        QVERIFY(visivel(*w, w->tsPontosApoio));
        QVERIFY(visivel(*w, w->tsInteligEmbarcada));
        // Trip 6 has a route and a capacity, so these two are not enough to bring up the page of
        // the loaded targets.
        QVERIFY(!visivel(*w, w->tsAlvosEmbarcados));
        w->CdViag = 5;
        w->CarregaViagem();
        QVERIFY(!visivel(*w, w->tsPontosApoio));
        QVERIFY(!visivel(*w, w->tsInteligEmbarcada));
        // Loading a trip without a capacity hides the page but does not reset the number. Code
        // that wants to know whether the current trip has a capacity cannot rely on QtdeMaxAlvos
        // alone.
        QCOMPARE(w->QtdeMaxAlvos, 50);
    }

    // Each right and its effect.
    void rights_data() {
        // Each row after the first grants a single right, and its digit is the only 1. A right
        // that switched on a second effect, or the wrong one, would show as another digit out of
        // place.
        QTest::addColumn<QStringList>("direitos");
        QTest::addColumn<QString>("efeitos");
        // effects in order: type change, situation, cargo values, rules, products, rule history
        QTest::newRow("none") << QStringList{} << "000000";
        QTest::newRow("300010001") << QStringList{"300010001"} << "100000";
        QTest::newRow("300010002") << QStringList{"300010002"} << "010000";
        QTest::newRow("300010003") << QStringList{"300010003"} << "001000";
        QTest::newRow("300010004") << QStringList{"300010004"} << "000100";
        QTest::newRow("300010005") << QStringList{"300010005"} << "000010";
        QTest::newRow("300010006") << QStringList{"300010006"} << "000001";
    }
    // Turns the state of the window into a string of six digits, so that one comparison covers all
    // the effects and a failure shows the whole pattern.
    void rights() {
        QFETCH(QStringList, direitos);
        QFETCH(QString, efeitos);
        ViagensFixture f;
        preparaBase(f);
        f.viagem(5, {{"cdGerRiscoCli", 1}});
        auto w = abre(5, 0, direitos);
        QString obtidos;
        // The order of this list has to match the digits in rights_data: with only 300010004 the
        // rules panel is the fourth entry and the result is "000100". isHidden is used because the
        // window is never shown, and isVisible would be false for every widget. The fifth entry
        // joins three conditions, as the grid and its label appear together and the button gives
        // way to them.
        for (bool efeito : {w->pbAlteraTipoOper->isEnabled(), w->PodeAtualizarSituacao,
                            !w->pnlValores->isHidden(), !w->pnlRegras->isHidden(),
                            !w->grProdutos->isHidden() && !w->lbProdutos->isHidden() &&
                                w->btnVisProdViag->isHidden(),
                            visivel(*w, w->tsHistEdicaoDoc)})
            obtidos += efeito ? u'1' : u'0';
        QCOMPARE(obtidos, efeitos);
        // without the products' right the button is there instead
        QCOMPARE(w->btnVisProdViag->isHidden(), efeitos.at(4) == u'1');
    }

    // The 0800 label by the customer's service: none, not authorised, authorised.
    void label0800() {
        // The three trips differ only in their customer. The label for 102 depends on a chain of
        // rows: contract 1 of the customer, its item 1, the billing product 1 of that item, and
        // the product's group 4.
        ViagensFixture f;
        preparaBase(f);
        f.viagem(5, {{"cdGerRiscoCli", 1}, {"CdCli", 999}});
        f.viagem(6, {{"cdGerRiscoCli", 1}, {"CdCli", 101}});
        f.viagem(7, {{"cdGerRiscoCli", 1}, {"CdCli", 102}});
        f.db.exec(
            "INSERT INTO FATPRODUTOFATURAMENTO (CDPRODUTOFATURAMENTO, CDFATGRUPOPRODUTO) "
            "VALUES (1, 4)");
        // Only customer 102 gets a contract. Customer 101 has none here and reads as not
        // authorised, while 999 leaves the label empty.
        f.db.exec("INSERT INTO FATCONTRATO (CDCONTRATO, CDCLI, FLSITUACAO) VALUES (1, 102, 1)");
        // The item has been in force since 2000, so the result does not depend on the day the test
        // runs.
        f.db.exec(
            "INSERT INTO FATITEMCONTRATO (CDITEMCONTRATO, CDCONTRATO, CDPRODUTOFATURAMENTO, "
            "DTVIGENCIA) VALUES (1, 1, 1, '2000-01-01 00:00:00.000')");
        // Each call opens a window of its own, which lives until the end of the comparison, so no
        // label text can be carried over from the trip before.
        QCOMPARE(abre(5)->lbUsa0800->text(), QString());
        QCOMPARE(abre(6)->lbUsa0800->text(), QStringLiteral("Não autoriza 0800"));
        QCOMPARE(abre(7)->lbUsa0800->text(), QStringLiteral("Autoriza 0800"));
    }

    // Each history page filled from its reader when shown.
    void historyPages() {
        ViagensFixture f;
        preparaBase(f);
        // Situation 2 is the finished trip, the state in which the bait's last two columns are
        // masked.
        f.viagem(5, {{"cdGerRiscoCli", 1}, {"flSituacao", 2}});
        f.db.exec(
            "INSERT INTO viaghistveic (cdViag, nrPlaca, dtIncl, cdOp) VALUES (5, 'AAA1111', "
            "'2024-05-01 08:00:00.000', 7)");
        f.db.exec(
            "INSERT INTO ViagRastrIsca (cdViag, cdEmpRastrea, nrIsca, dsUsuSiteIsca, "
            "dsSenhaSiteIsca) VALUES (5, 211, 'IS-1', 'usr', 'pwd')");
        auto w = abre(5);
        // Changing to the page is what fills its grid, so each page is made current before its
        // rows are read.
        w->PCAutEmbarque->setCurrentWidget(w->tsTrocaCavalo);
        QCOMPARE(ViagensFixture::linhasGrade(w->gradeHistorico(w->tsTrocaCavalo)).size(), 1);
        QVERIFY(ViagensFixture::linhasGrade(w->gradeHistorico(w->tsTrocaCavalo))
                    .first()
                    .contains("AAA1111"));
        QVERIFY(!w->pbAnterior->isEnabled());
        // a finished trip hides the bait's credentials
        w->PCAutEmbarque->setCurrentWidget(w->TabIsca);
        // The user and the password are the last two columns, so the end of the row is enough. The
        // whole row is passed as the message and printed if the check fails.
        QVERIFY2(ViagensFixture::linhasGrade(w->gradeHistorico(w->TabIsca))
                     .first()
                     .endsWith("|******|******"),
                 qPrintable(ViagensFixture::linhasGrade(w->gradeHistorico(w->TabIsca)).first()));
        // There is only one trip, so no WHERE is needed. The change is made behind the window's
        // back, hence the reload on the next line.
        f.db.exec("UPDATE VIAGEM SET flSituacao = 1");
        w->CarregaViagem();
        w->PCAutEmbarque->setCurrentWidget(w->TabIsca);
        QVERIFY(ViagensFixture::linhasGrade(w->gradeHistorico(w->TabIsca))
                    .first()
                    .endsWith("|usr|pwd"));
        // the route page's error is silent
        f.db.exec("DROP TABLE viaghistrota");
        // The table goes before this page has been shown, so the read that fails is the one made
        // on changing to it. The box list is then empty for the whole test, not just for this
        // step.
        w->PCAutEmbarque->setCurrentWidget(w->tsAltRotas);
        QCOMPARE(f.caixas.texts(), QStringList());
    }

    // One view row per press of "Visualizar produtos da AE".
    void productsOnDemand() {
        ViagensFixture f;
        preparaBase(f);
        f.viagem(5, {{"cdGerRiscoCli", 1}});
        f.db.exec("INSERT INTO viagprod (cdViag, cdProd, vlProdCarga) VALUES (5, 1, 1000)");
        auto w = abre(5, 0, {});
        // isVisible is true only when every parent is shown too. Without this the check after the
        // clicks would fail however the button behaved.
        w->show();
        QVERIFY(!w->grProdutos->isVisible());
        w->btnVisProdViag->click();
        // The second press comes when the products are already on view. It still has to be
        // recorded, so the count below is 2, while the grid must be filled again and not added to,
        // so it keeps one row.
        w->btnVisProdViag->click();
        QVERIFY(w->grProdutos->isVisible());
        // The record carries the trip and the operator, so a row written for another trip or user
        // would not be counted.
        QCOMPARE(f.db.value("SELECT COUNT(*) FROM HistVisualizaProdViag WHERE cdviag = 5 AND "
                            "cdop = 7")
                     .toInt(),
                 2);
        QCOMPARE(ViagensFixture::linhasGrade(w->grProdutos).size(), 1);
    }

    // The details of a trip and of a second one of its monitoring: names, cities, operators,
    // situation, rules with their tracking types, phones, links; the driver copies.
    void details() {
        ViagensFixture f;
        preparaBase(f);
        // Only rule 2 gets a tracking type. Rule 1 has none, which is the case shown as "Não
        // selecionado".
        f.db.exec(
            "INSERT INTO TipoRastreamento (cdTpRastreamento, dsTpRastreamento) VALUES (2, "
            "'RASTREAMENTO SIMPLES')");
        f.db.exec(
            "INSERT INTO GerRiscoCli (cdGerRiscoCli, dsNomeRegra, cdTipoRastreamento) VALUES "
            "(2, 'REGRA DOIS', 2)");
        f.db.exec(
            "UPDATE CADASTROPFJ SET nrDDD1 = '11', nrFone1 = '3333-0000', nrDDD2 = '12', "
            "nrFone2 = '98888-0000' WHERE CdPFJ = 1");
        f.db.exec("UPDATE CADASTROPFJ SET nrDDD1 = '13', nrFone1 = '3222-0000' WHERE CdPFJ = 2");
        // Driver 1 is linked as 'F' to customer 101 only, and driver 2 to nobody. That gives
        // "Funcionário" and "Terceirizado" on trip 5, and "Terceirizado" for driver 1 on trip 4,
        // whose customer is 102.
        f.db.exec("INSERT INTO PFCli (cdpfj, CdCli, flVinculo) VALUES (1, 101, 'F')");
        // Trip 5 fills nearly every field, trip 4 below leaves many empty. The carrier and the
        // shipper are both 50, so one register entry has to appear in two separate fields.
        f.viagem(5, {{"cdGerRiscoCli", 1},
                     {"cdGerRiscoCliOriginal", 2},
                     {"CdTransp", 50},
                     {"cdEmpRastrea", 211},
                     {"cdCidOrig", 1},
                     {"CdCidDest", 2},
                     {"cdRota", 2},
                     {"CdOpIncl", 7},
                     {"dtIncl", "2024-05-01 08:30:00.000"},
                     {"cdOpInicio", 8},
                     {"dtIni", "2024-05-02 09:15:00.000"},
                     {"flSituacao", 1},
                     {"nrCPFMot1", test::kCpf1},
                     {"nrCPFMot2", test::kCpf2},
                     {"nrDDDCel", "19"},
                     {"nrFoneCel", "99999-0000"},
                     {"flTpOper", 4},
                     {"cdEmbarcador", 50}});
        // This trip has no phone of its own, no original rule, no cities and no second driver,
        // which are the gaps the second list checks. Its cancellation shows operator 8 with the
        // time held in dtFim.
        f.viagem(4, {{"cdGerRiscoCli", 1},
                     {"CdCli", 102},
                     {"flSituacao", 3},
                     {"nrCPFMot1", test::kCpf1},
                     {"flViagemLogistica", 1},
                     {"cdOpCancela", 8},
                     {"dtFim", "2024-05-03 18:00:00.000"}});
        f.db.exec("INSERT INTO ViagMonit (cdMonit, cdViag) VALUES (9, 4), (9, 5)");
        // Trip 0 does not exist, so monitoring 9 supplies the trips, and 5 comes up before 4 as
        // the newer one.
        auto w = abre(0, 9);
        // An operator's field joins the short name with the time of the step: operator 7 and
        // 2024-05-01 08:30 become "SETE (01/05/24 08:30)". The cancelled and finished fields stay
        // empty because trip 5 is still under way.
        const QList<std::pair<const char*, QString>> viagem5 = {
            {"strCalcNomeCli", "CLIENTE UM"},
            {"strCalcNomeTra", "TRANSPORTES CINQUENTA"},
            {"strCalcEmpRast", "RASTREADORA"},
            {"strCalcCidOrig", "CAMPINAS/SAO PAULO"},
            {"strCalcCidDest", "SANTOS/SAO PAULO"},
            {"strCalcRota", "ROTA WEB"},
            {"strCalcOpInc", "SETE (01/05/24 08:30)"},
            {"strCalcOpIni", "OITO (02/05/24 09:15)"},
            {"strCalcOpCan", ""},
            {"strCalcOpEnc", ""},
            {"strCalcSitViag", "EM ANDAMENTO"},
            {"strCalcNomeGrCli", "REGRA UM"},
            {"dsTipoRastreamentoViag", "Não selecionado"},
            {"strCalcNomeGrCliOriginal", "REGRA DOIS"},
            {"dsTipoRastreamentoViagOrig", "RASTREAMENTO SIMPLES"},
            {"dtRodarIni", "22:00"},
            {"dtRodarFim", "06:00"},
            {"dsFLTpOper", "Coleta/Entrega"},
            {"nmEmbarcador", "TRANSPORTES CINQUENTA"},
            {"nrCPFMot1", "123.456.789-09"},
            {"strCalcNomeMot2", "MARIA SOUZA"},
            {"edVinculoMot1", "Funcionário"},
            {"edVinculoMot2", "Terceirizado"},
            {"dddNrFoneCel", "(19) 99999-0000"},
            {"mot1NrFone2", "(12) 98888-0000"},
        };
        for (const auto& [nome, esperado] : viagem5)
            QCOMPARE(w->campo(nome)->text(), esperado);
        QCOMPARE(w->campo("strCalcRota")->toolTip(), QStringLiteral("ROTA WEB"));
        // The hint carries the fuller name, where the field itself has only the short one and the
        // time.
        QCOMPARE(w->campo("strCalcOpInc")->toolTip(), QStringLiteral("OPERADOR SETE"));

        w->btnCopiarMot1->click();
        // The cell number comes from the trip and the other two from the driver's register. The
        // same trip number therefore also appears in the copy for driver 2, though it is not in
        // that driver's register.
        QCOMPARE(QApplication::clipboard()->text(),
                 QStringLiteral("JOAO DA SILVA - Cel: (19) 99999-0000 - Tel 1: (11) 3333-0000 - "
                                "Tel 2: (12) 98888-0000"));
        w->btnCopiarMot2->click();  // no second phone
        // A missing phone takes its label with it: the text ends after "Tel 1" and does not show
        // an empty "Tel 2".
        QCOMPARE(QApplication::clipboard()->text(),
                 QStringLiteral("MARIA SOUZA - Cel: (19) 99999-0000 - Tel 1: (13) 3222-0000"));

        w->pbProximo->click();
        // The empty strings matter as much as the others: these fields were filled for trip 5, so
        // they show that moving to the next trip clears what it does not have. The logistics flag
        // also wins over the rule, as rule 1 alone would give "Não selecionado".
        const QList<std::pair<const char*, QString>> viagem4 = {
            {"strCalcSitViag", "CANCELADA"},
            {"strCalcOpCan", "OITO (03/05/24 18:00)"},
            {"dsTipoRastreamentoViag", "Viagem logística"},
            {"strCalcNomeGrCliOriginal", ""},
            {"strCalcCidOrig", ""},
            {"edVinculoMot1", "Terceirizado"},  // linked to the other customer only
            {"edVinculoMot2", ""},
            {"dddNrFoneCel", "(12) 98888-0000"},  // the driver's second phone for the trip's
            {"dsFLTpOper", ""},
        };
        for (const auto& [nome, esperado] : viagem4)
            QCOMPARE(w->campo(nome)->text(), esperado);
        // The copy buttons follow the drivers of the trip on view. Trip 4 has only the first, so
        // the second button, usable on trip 5, has to be turned off by the move.
        QVERIFY(w->btnCopiarMot1->isEnabled());
        QVERIFY(!w->btnCopiarMot2->isEnabled());
    }

    // The consult's "Detalhe da Viagem" and "Pt.Apoio" open their windows by class name.
    void openedByClassName() {
        ViagensFixture f;
        preparaBase(f);
        trips::registraJanelas();
        // Puts the substitute under the name the support-point button asks for, so the real lookup
        // runs and ends in a form the test can inspect.
        forms::WindowRegistry::registerClass(
            QStringLiteral("TfrmPApoioCliente"), [](QWidget* owner) -> forms::Form* {
                return forms::Forms::create<PApoioClienteSubstituto>(owner);
            });
        // The registry outlives the test, so the entry is taken out again even when a comparison
        // returns early. Otherwise later tests would find the substitute.
        const auto tira = qScopeGuard(
            [] { forms::WindowRegistry::unregisterClass(QStringLiteral("TfrmPApoioCliente")); });
        f.viagem(5, {{"cdGerRiscoCli", 1}, {"nrPlacaCavalo", "AAA1111"}, {"CdCli", 102}});
        // Only a reference is kept here: the fixture owns the consult and frees it.
        TfrmConsAutEmb& consulta = *f.abre();
        consulta.dfCavalo->setText("AAA1111");
        consulta.pbPesquisa->click();
        QString aberta, clienteApoio;
        bool inicializado = false;
        // Handlers collect values and the comparisons come after the click, because QCOMPARE
        // leaves with a plain return, which a lambda returning int cannot contain.
        f.modal.expect([&](QDialog& d) {
            // The cast is unchecked and relies on the detail button opening this very class under
            // its registered name.
            auto& c = static_cast<TfrmViagConsulta&>(d);
            aberta = c.campo("cdViag")->text();
            // The inner handler is queued while the outer dialog is already running, and before
            // the click below that opens the second dialog on top of it.
            f.modal.expect([&](QDialog& apoio) {
                auto& a = static_cast<PApoioClienteSubstituto&>(apoio);
                clienteApoio = QString::number(a.CdCli);
                // Two facts in one flag: the form was initialised, and it belongs to the trip
                // window that opened it and not to the consult underneath.
                inicializado = a.inicializado && a.parentWidget() == &c;
                return int(QDialog::Accepted);
            });
            c.pbPtoApoio->click();
            return int(QDialog::Accepted);
        });
        consulta.pbDetViag->click();
        // Checked first, since a dialog nobody expected would explain any wrong value below.
        QCOMPARE(f.modal.unexpected(), QStringList());
        QCOMPARE(aberta, QStringLiteral("5"));
        QCOMPARE(clienteApoio, QStringLiteral("102"));
        QVERIFY(inicializado);
    }

    // The cancel reason opens only with a reason.
    void cancelReason() {
        ViagensFixture f;
        preparaBase(f);
        trips::registraJanelas();
        f.viagem(5, {{"cdGerRiscoCli", 1}, {"flSituacao", 3}});
        f.viagem(6, {{"cdGerRiscoCli", 1},
                     {"flSituacao", 3},
                     {"dsMotivoCancela",
                      "CARGA "
                      "DESVIADA"}});
        auto w = abre(5);
        w->pbDetMotCan->click();
        // Trip 5 is cancelled too, so the missing reason and not the situation is what keeps the
        // dialog from opening.
        QCOMPARE(f.modal.ran(), QStringList());
        // The new window is built before the old one is released, so two exist for a moment; both
        // have the same rights.
        w = abre(6);
        QString mostrado;
        // The dialog is reached through its base type, and the memo by its object name, which
        // therefore has to stay as it is.
        f.modal.expect([&](QDialog& d) {
            mostrado = d.findChild<QPlainTextEdit*>("dfMotCan")->toPlainText();
            return int(QDialog::Accepted);
        });
        w->pbDetMotCan->click();
        QCOMPARE(mostrado, QStringLiteral("CARGA DESVIADA"));

        // the memo holds 249 characters
        for (const int tamanho : {249, 250}) {
            f.db.exec("UPDATE VIAGEM SET dsMotivoCancela = :m WHERE cdViag = 6",
                      {{"m", QString(tamanho, u'M')}});
            // Opened again so that the new reason is read; the window at hand still holds the trip
            // as it was loaded.
            w = abre(6);
            f.modal.expect([&](QDialog& d) {
                mostrado = d.findChild<QPlainTextEdit*>("dfMotCan")->toPlainText();
                return int(QDialog::Accepted);
            });
            w->pbDetMotCan->click();
            QCOMPARE(mostrado, QString(249, u'M'));
        }
    }

    // From collection (2) to delivery (3): the same type refused, a No writes nothing, then the
    // type and its note written and the trip loaded again.
    void operationType() {
        ViagensFixture f;
        preparaBase(f);
        trips::registraJanelas();
        // The trip starts with operator 8, so the 7 found at the end shows that the change also
        // records who made it.
        f.viagem(5, {{"cdGerRiscoCli", 1}, {"flTpOper", 2}, {"cdOp", 8}});
        auto w = abre(5, 9);
        QCOMPARE(w->campo("dsFLTpOper")->text(), QStringLiteral("Coleta"));
        const QString pergunta =
            QStringLiteral("Confirma alteração do Tipo de Operação desta viagem?");
        int viagemAntesDoSim = 0;
        int notasAntesDoSim = 0;
        bool abertoAposNao = false;
        bool atualMarcado = false;
        // This handler runs only inside the click on pbAlteraTipoOper further down, after the
        // three box answers have been queued. It presses confirm three times, once for each
        // answer.
        f.modal.expect([&](QDialog& d) {
            auto& t = static_cast<TfrmViagTpOper&>(d);
            atualMarcado = t.rbColeta->isChecked();
            t.pbConfirma->click();  // the same type
            t.rbEntrega->setChecked(true);
            t.pbConfirma->click();  // answered No
            // A result still at 0 and an unset FlAlterou mean that neither the refusal nor the No
            // has accepted the dialog or marked a change.
            abertoAposNao = d.result() == 0 && !t.FlAlterou;
            // Both values have to be read here, between the No and the Yes. After the dialog has
            // closed they would show the final state and prove nothing about the No.
            viagemAntesDoSim = f.db.value("SELECT flTpOper FROM VIAGEM").toInt();
            notasAntesDoSim = f.db.value("SELECT COUNT(*) FROM MONITCHECKPOINT").toInt();
            t.pbConfirma->click();  // answered Yes
            // Passes on the result the dialog gave itself on the Yes, so the window reacts as it
            // would to a real confirmation.
            return d.result();
        });
        // The answers are used in this order, matching the three presses: the notice about the
        // unchanged type, then the question twice.
        f.caixas.answer(MsgButton::Ok,
                        "Tipo de Operação não foi alterada. Não há nada para ser "
                        "atualizado no banco.");
        f.caixas.answer(MsgButton::No, pergunta);
        f.caixas.answer(MsgButton::Yes, pergunta);
        w->pbAlteraTipoOper->click();
        QCOMPARE(f.caixas.unexpected(), QStringList());
        QCOMPARE(f.caixas.shown().first().caption, QStringLiteral("Atenção!"));
        QVERIFY(atualMarcado);
        QVERIFY(abertoAposNao);
        // Still the original type, with no note, after the refusal and the No.
        QCOMPARE(viagemAntesDoSim, 2);
        QCOMPARE(notasAntesDoSim, 0);
        QCOMPARE(f.db.value("SELECT flTpOper FROM VIAGEM").toInt(), 3);
        QCOMPARE(f.db.value("SELECT cdOp FROM VIAGEM").toInt(), 7);
        // Compares the complete note and, as the list has a single entry, that exactly one was
        // written. The text is built from the captions of types 2 and 3.
        KDV_COMPARE_ROWS(test::rows::MonitCheckPoint,
                         test::readRows(f.db, test::rows::MonitCheckPoint),
                         QStringList{"9|7|~|~|agora|EFETUADA ALTERACAO DA SITUACAO DA AE 5, DE "
                                     "COLETA PARA ENTREGA|0|agora|agora"});
        QCOMPARE(f.db.value("SELECT UPPER(dsDesc) FROM MONITCHECKPOINT WHERE cdMonit = 9 AND "
                            "cdOp = 7 AND flOrigem = 0")
                     .toString(),
                 QStringLiteral("EFETUADA ALTERACAO DA SITUACAO DA AE 5, DE COLETA PARA ENTREGA"));
        // The field moves from "Coleta" to "Entrega" without the test loading anything, so the
        // window reads the trip again by itself after the dialog.
        QCOMPARE(w->campo("dsFLTpOper")->text(), QStringLiteral("Entrega"));
        QVERIFY(w->pbAlteraTipoOper->isEnabled());
    }

    // Every operation type, as the current one (its button checked, its caption kept) and as
    // the new one (its value written, its caption in the note).
    void operationTypesWhole_data() {
        QTest::addColumn<int>("atual");
        QTest::addColumn<int>("nova");
        // Index 0 is left empty so that the type codes 1 to 4 serve directly as indexes.
        const char* legendas[] = {"", "Transferência", "Coleta", "Entrega", "Coleta/Entrega"};
        for (int atual = 1; atual <= 4; ++atual) {
            // Gives the pairs 1 to 2, 2 to 3, 3 to 4 and 4 to 1. Every type is once the current
            // and once the new one, and the two are never equal, which would bring the notice of
            // an unchanged type instead of the question.
            const int nova = atual % 4 + 1;
            QTest::addRow("%s to %s", legendas[atual], legendas[nova]) << atual << nova;
        }
    }
    void operationTypesWhole() {
        QFETCH(int, atual);
        QFETCH(int, nova);
        const QStringList legendas = {"", "Transferência", "Coleta", "Entrega", "Coleta/Entrega"};
        ViagensFixture f;
        preparaBase(f);
        f.viagem(5, {{"cdGerRiscoCli", 1}, {"flTpOper", atual}});
        // Created directly and never run as a modal dialog, so this test needs neither the window
        // registry nor a handler, only the answer to the question.
        std::unique_ptr<TfrmViagTpOper> t(forms::Forms::create<TfrmViagTpOper>(nullptr));
        t->CdViag = 5;
        t->CdMonit = 9;
        t->TpOperAtual = atual;
        // Has to come after the three fields: it is what turns TpOperAtual into the checked button
        // and DsTpOperAtual.
        t->MostraTpOper();
        // The same indexing by type code as the captions, so this array ties each button to its
        // code. Index 0 is a null pointer and must not be used.
        QRadioButton* botoes[] = {nullptr, t->rbTransferencia, t->rbColeta, t->rbEntrega,
                                  t->rbColetaEntrega};
        for (int tipo = 1; tipo <= 4; ++tipo) {
            QCOMPARE(botoes[tipo]->text(), legendas[tipo]);
            // Looks at all four buttons, so a second checked button would be caught as well as a
            // missing one.
            QCOMPARE(botoes[tipo]->isChecked(), tipo == atual);
        }
        QCOMPARE(t->DsTpOperAtual, legendas[atual]);
        botoes[nova]->setChecked(true);
        f.caixas.answer(MsgButton::Yes,
                        QStringLiteral("Confirma alteração do Tipo de Operação desta viagem?"));
        t->pbConfirma->click();
        QCOMPARE(f.caixas.unexpected(), QStringList());
        QCOMPARE(f.db.value("SELECT flTpOper FROM VIAGEM").toInt(), nova);
        // the note goes in capitals of the plain letters only, as every statement does
        QString nota = "Efetuada alteracao da Situacao da AE 5, de " + legendas[atual] + " para " +
                       legendas[nova];
        // The accented letters keep their case: "Transferência" becomes "TRANSFERêNCIA". Calling
        // toUpper on the whole string would also raise the ê, and the comparison with the stored
        // note would fail.
        for (QChar& c : nota)
            if (c >= u'a' && c <= u'z')
                c = c.toUpper();
        QCOMPARE(f.db.value("SELECT dsDesc FROM MONITCHECKPOINT").toString(), nota);
    }

    // A write that fails: its error shown, neither the type nor the note written, the dialog
    // left open.
    void operationTypeFailure() {
        ViagensFixture f;
        preparaBase(f);
        trips::registraJanelas();
        f.viagem(5, {{"cdGerRiscoCli", 1}, {"flTpOper", 3}});
        auto w = abre(5, 9);
        // Dropped only once the window is open, so that loading the trip is not affected and the
        // failure falls on writing the note.
        f.db.exec("DROP TABLE MONITCHECKPOINT");
        bool aberto = false;
        f.modal.expect([&](QDialog& d) {
            auto& t = static_cast<TfrmViagTpOper&>(d);
            t.rbColeta->setChecked(true);
            t.pbConfirma->click();
            // Same sign as after a No: nothing accepted and nothing marked as changed, although
            // the answer was Yes.
            aberto = t.result() == 0 && !t.FlAlterou;
            // The failed write leaves the dialog open, so the handler has to close it itself.
            return int(QDialog::Rejected);
        });
        f.caixas.answer(MsgButton::Yes, "Confirma alteração do Tipo de Operação desta viagem?");
        // Lets the error box be answered without naming its text. The question above keeps its
        // explicit Yes, since the write has to be attempted.
        f.caixas.answerAllWithDefault(true);
        w->pbAlteraTipoOper->click();
        QVERIFY(aberto);
        QCOMPARE(f.caixas.shown().size(), 2);  // the question and the error
        // The type has to stay at 3 although only the table of the notes is missing: the type and
        // its note are written together or not at all.
        QCOMPARE(f.db.value("SELECT flTpOper FROM VIAGEM").toInt(), 3);
        QCOMPARE(w->campo("dsFLTpOper")->text(), QStringLiteral("Entrega"));
    }

    // A trip without a known type: nothing checked and nothing to confirm until one is picked.
    void operationTypeUnknown() {
        ViagensFixture f;
        preparaBase(f);
        trips::registraJanelas();
        f.viagem(5, {{"cdGerRiscoCli", 1}, {"flTpOper", QVariant()}});
        auto w = abre(5, 9);
        bool nenhum = false;
        bool habilitadoAoEscolher = false;
        f.modal.expect([&](QDialog& d) {
            auto& t = static_cast<TfrmViagTpOper&>(d);
            // All four buttons are checked one by one, since a type that is null must not fall
            // back to any of them.
            nenhum = !t.pbConfirma->isEnabled() && !t.rbTransferencia->isChecked() &&
                     !t.rbColeta->isChecked() && !t.rbEntrega->isChecked() &&
                     !t.rbColetaEntrega->isChecked();
            t.rbTransferencia->setChecked(true);
            // Picking a type is enough to enable the confirmation; it is read here, before the
            // cancel closes the dialog.
            habilitadoAoEscolher = t.pbConfirma->isEnabled();
            t.pbCancela->click();
            return d.result();
        });
        w->pbAlteraTipoOper->click();
        QVERIFY(nenhum);
        QVERIFY(habilitadoAoEscolher);
        QCOMPARE(f.caixas.texts(), QStringList());
        // Picking a type and then cancelling must leave the column null, and no box may have come
        // up on the way.
        QVERIFY(f.db.value("SELECT flTpOper FROM VIAGEM").isNull());
    }

    // The demo installation: the Omnilink unit of trip 612 takes 1000 targets, trip 602's bait
    // shows its credentials and finished trip 609's does not, trip 614 has no rule.
    void demoTrips() {
        // Declared first and so removed last, after the window has been destroyed.
        QTemporaryDir pasta;
        QString erro;
        QVERIFY2(test::ConectaDemo(pasta, &erro), qPrintable(erro));
        // There is no fixture in this test, so the boxes are scripted by an object of its own,
        // which also gives the final check that none appeared.
        test::ScriptedMessages caixas;
        auto w = abre(612);
        QCOMPARE(w->QtdeMaxAlvos, 1000);
        QVERIFY(visivel(*w, w->tsInteligEmbarcada));
        // Loads a trip on the window already open and returns its bait rows. The rows are kept
        // before going back to the details page, and that return matters: a tab widget signals a
        // change only when the page really changes, so the next call needs to start from another
        // page.
        const auto isca = [&](int cdViag) {
            w->CdViag = cdViag;
            w->CarregaViagem();
            w->PCAutEmbarque->setCurrentWidget(w->TabIsca);
            const QStringList linhas = ViagensFixture::linhasGrade(w->gradeHistorico(w->TabIsca));
            w->PCAutEmbarque->setCurrentWidget(w->tsViagem);
            return linhas;
        };
        QCOMPARE(isca(602).size(), 1);
        QVERIFY(isca(602).first().endsWith("|operacao|demo123"));
        QVERIFY(isca(609).first().endsWith("|******|******"));
        w->CdViag = 614;
        w->CarregaViagem();
        // A single trip without a rule is left out just as one within a monitoring is: the window
        // ends up with no trip at all, and without an error box.
        QVERIFY(w->QueryViag->isEmpty());
        QCOMPARE(caixas.texts(), QStringList());
    }
    // What the operator reads on the window: its title, its pages in order, every history
    // grid's column titles, the labels before the trip's fields, the group titles, the buttons
    // and their hints, and the targets page's grid, sub-pages and legend.
    void windowTexts_data() {
        // onde says where the text is looked for: an object name for the widget itself, "rotulo:"
        // before a field name for its label, "dica:" for a hint, or a word such as "grupos" or
        // "rotulos" for a set of them.
        QTest::addColumn<QString>("onde");
        QTest::addColumn<QStringList>("textos");
        QTest::newRow("title bar") << QString() << QStringList{"Consulta Autorização de Embarque"};
        // The texts include the & that marks the shortcut letter, so changing a shortcut fails the
        // test just as changing a word does.
        QTest::newRow("pages") << "PCAutEmbarque"
                               << QStringList{"&Detalhes da Viagem",
                                              "Pontos de Apoio",
                                              "Alterações de Rotas",
                                              "Motoristas da viagem",
                                              "Trocas de Cavalo",
                                              "Alvos Embarcados",
                                              "Inteligência Embarcada",
                                              "Histórico de alteração de regra de viagem",
                                              "Troca de Transportadora",
                                              "Desvinculações/Vinculações",
                                              "Isca"};
        // The grids of the history pages are named after their page with "Grade" added, and that
        // name is what finds the page in windowTexts.
        QTest::newRow("route changes")
            << "tsAltRotasGrade"
            << QStringList{"Data Inclusão", "Nome da Rota", "Operador", "Sequência"};
        QTest::newRow("drivers") << "tsHistMotoristasGrade"
                                 << QStringList{"Data Inclusão", "1º Motorista", "2º Motorista",
                                                "Operador", "Sequência"};
        QTest::newRow("tractor changes")
            << "tsTrocaCavaloGrade"
            << QStringList{"Data Inclusão", "Placa Cavalo", "Operador", "Sequência"};
        QTest::newRow("rule recalculations")
            << "tsHistEdicaoDocGrade" << QStringList{"Regra", "Valor da carga", "Data"};
        QTest::newRow("transporter changes")
            << "tsHistTrocaTranspGrade"
            << QStringList{"Aut. Embarque", "Nome do usuário", "Data Alteração",
                           "Transportadora Antiga", "Transportadora Nova"};
        QTest::newRow("links and unlinks")
            << "tsDesvincularVincularGrade"
            << QStringList{"Tipo de ação",        "Nome do motorista 1", "CPF do motorista 1",
                           "Nome do motorista 2", "CPF do motorista 2",  "Placa do veículo",
                           "Operador alteração",  "Data alteração"};
        QTest::newRow("baits") << "TabIscaGrade"
                               << QStringList{"Empresa rastreamento", "Isca", "Site", "Usuário",
                                              "Senha"};
        QTest::newRow("products") << "grProdutos"
                                  << QStringList{"Produto", "Valor Embarcado", "Grupo do Produto"};
        QTest::newRow("trip code") << "rotulo:cdViag" << QStringList{"Aut. Embarque"};
        QTest::newRow("cargo value") << "rotulo:vlCarga" << QStringList{"Valor Total da Carga"};
        QTest::newRow("original cargo value")
            << "rotulo:vlCargaOriginal" << QStringList{"Valor Total da Carga Original"};
        QTest::newRow("tracker") << "rotulo:cdEndRastr" << QStringList{"Rastreador"};
        QTest::newRow("situation") << "rotulo:strCalcSitViag" << QStringList{"Situação da Viagem"};
        QTest::newRow("rule") << "rotulo:strCalcNomeGrCli" << QStringList{"GR.:"};
        QTest::newRow("original rule")
            << "rotulo:strCalcNomeGrCliOriginal" << QStringList{"GR. Original:"};
        // The space at the end is part of the caption and of the comparison. This label and the
        // one of the original rule read the same, so only the field name tells the two rows apart.
        QTest::newRow("tracking type")
            << "rotulo:dsTipoRastreamentoViag" << QStringList{"Tipo Rastreamento: "};
        QTest::newRow("original tracking type")
            << "rotulo:dsTipoRastreamentoViagOrig" << QStringList{"Tipo Rastreamento: "};
        QTest::newRow("driving hours")
            << "rotulo:dtRodarIni"
            << QStringList{"Horário permitido para rodar(definido na regra GR):"};
        // The word between the two times, which is why the second field has such a short label.
        QTest::newRow("driving hours' end") << "rotulo:dtRodarFim" << QStringList{"à"};
        QTest::newRow("tractor") << "rotulo:nrPlacaCavalo" << QStringList{"Cavalo"};
        QTest::newRow("second trailer") << "rotulo:nrPlacaCarreta2" << QStringList{"2ª"};
        QTest::newRow("route") << "rotulo:strCalcRota" << QStringList{"Rota a ser Utilizada"};
        QTest::newRow("included by") << "rotulo:strCalcOpInc" << QStringList{"Incluído por"};
        QTest::newRow("cancelled by") << "rotulo:strCalcOpCan" << QStringList{"Cancelado por"};
        QTest::newRow("finished by") << "rotulo:strCalcOpEnc" << QStringList{"Encerrado por"};
        QTest::newRow("started by") << "rotulo:strCalcOpIni" << QStringList{"Iniciado por"};
        QTest::newRow("cargo control")
            << "rotulo:nrControleCarga" << QStringList{"Nº Controle Carga"};
        QTest::newRow("shipper") << "rotulo:nmEmbarcador" << QStringList{"Nome"};
        QTest::newRow("groups") << "grupos"
                                << QStringList{
                                       "Veículo(s):", "Origem/Destino: ", "Duração da Viagem: ",
                                       "Operador: ",  "Embarcador",       "Tipo de Operação"};
        QTest::newRow("return") << "pbRetorna" << QStringList{"&Retornar"};
        QTest::newRow("previous") << "pbAnterior" << QStringList{"&Anterior"};
        QTest::newRow("next") << "pbProximo" << QStringList{"Próxim&o"};
        QTest::newRow("support points") << "pbPtoApoio" << QStringList{"Pt.Apoio"};
        QTest::newRow("support points hint")
            << "dica:pbPtoApoio" << QStringList{"Pontos de apoio do cliente"};
        QTest::newRow("cancel reason hint")
            << "dica:pbDetMotCan" << QStringList{"Motivo do cancelamento da AE"};
        QTest::newRow("products button")
            << "btnVisProdViag" << QStringList{"Visualizar produtos da AE"};
        QTest::newRow("copy driver 1 hint")
            << "dica:btnCopiarMot1" << QStringList{"Copiar nome e telefones do Motorista 1."};
        QTest::newRow("copy driver 2 hint")
            << "dica:btnCopiarMot2" << QStringList{"Copiar nome e telefones do Motorista 2."};
        QTest::newRow("recalculations refresh hint") << "dica:BitBtn27" << QStringList{"Atualizar"};
        QTest::newRow("targets") << "grdAlvos"
                                 << QStringList{"Sit. Alvo",   "Nome/Descrição do Local de Entrega",
                                                "Cidade (UF)", "Nº Doc.",
                                                "Sit. Doc.",   "Origem",
                                                "Latitude",    "Longitude"};
        QTest::newRow("targets' companies")
            << "PCEmpresas" << QStringList{"Genérico", "Omnilink", "Sascar", "AutoSat"};
        // The whole set is compared as one list, so a legend entry added, dropped or renamed has
        // to be repeated here.
        QTest::newRow("legend") << "rotulos"
                                << QStringList{"Pontos de Apoio",        "Documentos",
                                               "Alvos não Associados",   "Alvos Associados",
                                               "Alvos Em transmissão",   "Alvos Embarcados",
                                               "Erro ao Embarcar Alvos", "Sem coordenadas"};
        QTest::newRow("include support points")
            << "btnIncluirPontosApoio" << QStringList{"Incluir Ponto de Apoio"};
        QTest::newRow("include support points hint")
            << "dica:btnIncluirPontosApoio" << QStringList{"Incluir Ponto de Apoio"};
        QTest::newRow("support points for Omnilink")
            << "btnExpOmnilink" << QStringList{"Exportar Pontos para Omnilink (txt)"};
        QTest::newRow("support points to a file")
            << "btnExportarPtoApoio" << QStringList{"Exportar para arquivo"};
        QTest::newRow("support points to a file hint")
            << "dica:btnExportarPtoApoio"
            << QStringList{"Exporta para arquivo os pontos de apoio permitidos do cliente."};
        QTest::newRow("targets for Omnilink")
            << "btnExportaAlvosOmn" << QStringList{"Exportar Alvos (txt)"};
        QTest::newRow("targets for Sascar") << "btnExpAlvoSascar" << QStringList{"Exportar"};
        QTest::newRow("support points grid")
            << "grPontosApoio"
            << QStringList{
                   "Seq.",    "Descrição do ponto de apoio", "Parada", "Cidade", "UF", "DDD",
                   "Telefone"};
    }
    void windowTexts() {
        QFETCH(QString, onde);
        QFETCH(QStringList, textos);
        ViagensFixture f;
        preparaBase(f);
        // The route and company 211 are there to bring up the support-point and on-board pages,
        // which pagesHidden shows to be missing without them.
        f.viagem(5, {{"cdGerRiscoCli", 1}, {"cdRota", 2}, {"cdEmpRastrea", 211}});
        auto w = abre(5);
        // a grid shows its titles once its page has read it
        if (auto* grade = w->findChild<QAbstractItemView*>(onde))
            for (QWidget* p = grade; p; p = p->parentWidget())
                if (w->PCAutEmbarque->indexOf(p) >= 0) {
                    // The climb starts at the grid and goes up parent by parent until it meets a
                    // page of PCAutEmbarque, so a grid nested inside panels or sub-pages is found
                    // too. Making that page current triggers the read that sets the titles.
                    w->PCAutEmbarque->setCurrentWidget(p);
                    break;
                }
        KDV_COMPARE_TEXTS(w.get(), onde, textos);
    }
    // What the operator reads on the cancel-reason, operation-type and support-point dialogs.
    void dialogTexts_data() {
        // Unlike the window's rows, these carry the dialog's class name as well, since one test
        // function serves three dialogs.
        QTest::addColumn<QString>("janela");
        QTest::addColumn<QString>("onde");
        QTest::addColumn<QStringList>("textos");
        QTest::newRow("reason: title bar")
            << "TfrmViagMotCan" << QString()
            << QStringList{"Motivo do cancelamento da Autorização de Embarque"};
        QTest::newRow("reason: label") << "TfrmViagMotCan"
                                       << "rotulos" << QStringList{"Motivo do Cancelamento"};
        QTest::newRow("reason: ok") << "TfrmViagMotCan"
                                    << "pbOk" << QStringList{"Ok"};
        QTest::newRow("type: title bar")
            << "TfrmViagTpOper" << QString()
            << QStringList{"Altera o Tipo de Operação Atual da Viagem"};
        QTest::newRow("type: label") << "TfrmViagTpOper"
                                     << "rotulos" << QStringList{"Tipo de Operação da Viagem"};
        QTest::newRow("type: group") << "TfrmViagTpOper"
                                     << "grupos" << QStringList{"Tipo de Operação"};
        QTest::newRow("type: 1") << "TfrmViagTpOper"
                                 << "rbTransferencia" << QStringList{"Transferência"};
        QTest::newRow("type: 2") << "TfrmViagTpOper"
                                 << "rbColeta" << QStringList{"Coleta"};
        QTest::newRow("type: 3") << "TfrmViagTpOper"
                                 << "rbEntrega" << QStringList{"Entrega"};
        QTest::newRow("type: 4") << "TfrmViagTpOper"
                                 << "rbColetaEntrega" << QStringList{"Coleta/Entrega"};
        QTest::newRow("type: confirm") << "TfrmViagTpOper"
                                       << "pbConfirma" << QStringList{"C&onfirma"};
        QTest::newRow("type: cancel") << "TfrmViagTpOper"
                                      << "pbCancela" << QStringList{"&Cancela"};
        QTest::newRow("points: title bar")
            << "TfrmIncluirPA" << QString() << QStringList{"Incluir Ponto de Apoio"};
        QTest::newRow("points: label") << "TfrmIncluirPA"
                                       << "rotulos" << QStringList{"Selecione os Pontos de Apoio:"};
        // The entries of the context menu, compared in order with their trailing dots.
        QTest::newRow("points: menu")
            << "TfrmIncluirPA"
            << "pmPapoio"
            << QStringList{"Selecionar Todos...", "Limpar Selecionados...", "Inverter Seleção..."};
        QTest::newRow("points: ok") << "TfrmIncluirPA"
                                    << "btnOK" << QStringList{"&OK"};
        QTest::newRow("points: cancel") << "TfrmIncluirPA"
                                        << "btnCancela" << QStringList{"&Cancela"};
    }
    void dialogTexts() {
        QFETCH(QString, janela);
        QFETCH(QString, onde);
        QFETCH(QStringList, textos);
        ViagensFixture f;
        // Held by the common base, since the dialog's type depends on the row; the virtual
        // destructor of QWidget makes the deletion right for each of them.
        std::unique_ptr<QWidget> w;
        // Only two names are tested and the support-point dialog takes whatever is left, so a new
        // dialog in the rows needs a branch of its own here.
        if (janela == "TfrmViagTpOper")
            w.reset(forms::Forms::create<TfrmViagTpOper>(nullptr));
        else if (janela == "TfrmViagMotCan")
            w.reset(forms::Forms::create<TfrmViagMotCan>(nullptr));
        else
            w.reset(forms::Forms::create<TfrmIncluirPA>(nullptr));
        KDV_COMPARE_TEXTS(w.get(), onde, textos);
    }
};

// Supplies main with a QApplication, which the widgets and the clipboard need, and runs the
// private slots. The include after it is required because the classes with Q_OBJECT are declared
// in this source and not in a header.
QTEST_MAIN(TestViagConsulta)
#include "tst_viagconsulta.moc"
