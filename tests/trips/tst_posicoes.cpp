// The positions window: opening defaults, the period rules, the positions list with its texts,
// the places around the chosen position from every source, the registers a place opens, the
// copy menu and the three exports; offscreen, rights loaded, server time on a manual clock.

#include <cmath>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include "core/forms/UCadBaseM1.h"
#include "core/lib/UDireitosAcesso.h"
#include "maps/places/RegistraJanelas.h"
#include "platform/base/Clock.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/StringGrid.h"
#include "platform/data/DataSet.h"
#include "platform/forms/Forms.h"
#include "platform/forms/PublishedFields.h"
#include "platform/forms/WindowRegistry.h"
#include "tests/support/ScriptedExport.h"
#include "tests/support/ScriptedFiles.h"
#include "tests/support/WebEngineTestMain.h"
#include "tests/trips/TextosJanela.h"
#include "tests/trips/ViagensFixture.h"
#include "trips/LugaresProximos.h"
#include "trips/UConsViag.h"
#include "trips/UMonitLandMark.h"

using namespace kdv;
using test::ViagensFixture;
using ui::MsgButton;

namespace kdv::trips {
// Called from initTestCase before any test opens a window, because Fixture::abre creates
// TfrmMonitLand through Forms::create.
void registraJanelas();
}

namespace {

// The manual clock starts here and posicao dates its rows backwards from it. Literal texts such as
// "10/05/2026 11:50:00" in typesAndTexts depend on this exact value, so a change here has to be
// carried into them.
const QDateTime kAgora(QDate(2026, 5, 10), QTime(12, 0));
// Whole degrees on purpose: the grid then shows 23:00:00(S) and 047:00:00(O) with no rounding of
// minutes or seconds. The offsets in the fixture are all counted from this point.
constexpr double kLat = -23.0;
constexpr double kLong = -47.0;
// Metres in one degree, applied alike to latitude and longitude with no correction for the
// latitude. Dividing by it turns metres into degrees: 2500 m is about 0.02359 degree. The expected
// distances come out round only while the search measures with this same factor.
constexpr double kGrau = 105984.0;  // metres

// The boxes, each with whether a window of the class was on screen when it was shown. Like the
// program's boxes, each gives the focus back to the window that was active when it opened.
class CaixasSobreJanela : public test::ScriptedMessages {
public:
    // The class name is compared letter for letter with what the meta-object reports; a name that
    // differs in any way records false for every box.
    explicit CaixasSobreJanela(QString classe) : classe_(std::move(classe)) {}
    // The window's visibility is noted before the scripted answer is given, so the entry describes
    // the screen at the moment the box opens. The activation comes last, since it stands for what
    // happens when a box closes.
    ui::MsgButton show(const ui::MessageRequest& request) override {
        bool visivel = false;
        // Qt lists hidden top-level windows here too, so the class name alone is not enough: a
        // register that was created but not yet shown has to count as absent.
        for (QWidget* t : QApplication::topLevelWidgets())
            visivel |=
                QString::fromLatin1(t->metaObject()->className()) == classe_ && t->isVisible();
        comJanela << visivel;
        // A guarded pointer, because answering the box may run code that destroys the window; it
        // then reads null and the activation below is skipped.
        const QPointer<QWidget> ativa = QApplication::activeWindow();
        const ui::MsgButton resposta = ScriptedMessages::show(request);
        if (ativa)
            ativa->activateWindow();
        return resposta;
    }
    // One entry a box, in the order of showing, so entry i belongs to the i-th box.
    // doubleClickOpensRegister compares the whole list with a run of true as long as texts().
    QList<bool> comJanela;

private:
    QString classe_;
};

// Places around (-23, -47): CAMPINAS 2.5 km north, SANTOS 9 km east; reference point PEDAGIO
// 1 km south; support points POSTO A (type 1, customer 101's) 0.5 km west, POSTO B (type 2)
// 1.5 km east, POSTO INATIVO 0.2 km north but inactive. Recipients: MARIA (2) 1.2 km north, of
// customer 101 and on trip 5; JOSE (3) 0.8 km south, of customer 101 but not on the trip; JOAO
// (1) 0.3 km east, on trip 5 only. Monitoring 9 of trip 5.
struct Fixture : ViagensFixture {
    // Set to kAgora for each fixture, so a server offset given by one test does not reach the
    // next.
    base::ManualClock relogio{kAgora};
    test::ScriptedFileChooser arquivos;

    // Lays out the map described above. Cities and people are updated, not inserted, since the
    // base fixture already holds them; places, links and documents are added here.
    Fixture() {
        // North of the reference point means a larger latitude, as the southern values are
        // negative. The list shows this city as "2,500 Km da Cidade CAMPINAS/SP (S)": the letter
        // tells where the position lies seen from the place, not the other way round.
        db.exec("UPDATE CIDADE SET vlLat = :la, vlLong = :lo WHERE cdCid = 1",
                {{"la", kLat + 2500 / kGrau}, {"lo", kLong}});
        db.exec("UPDATE CIDADE SET vlLat = :la, vlLong = :lo WHERE cdCid = 2",
                {{"la", kLat}, {"lo", kLong + 9000 / kGrau}});
        // South of the point, hence the letter (N) in the expected text.
        db.exec(
            "INSERT INTO PontoRef (cdref, dsnome, vllat, vllong) VALUES (10, 'PEDAGIO', :la, "
            ":lo)",
            {{"la", kLat - 1000 / kGrau}, {"lo", kLong}});
        db.exec(
            "INSERT INTO TIPOPONTOAPOIO (cdtipoapoio, dstipoapoio) VALUES (1, 'POSTO'), (2, "
            "'BORRACHARIA')");
        // Offsets are metres, positive to the north and east. Every support point gets city 1,
        // which is why their texts all end in CAMPINAS/SP.
        const auto apoio = [this](int cd, const char* nome, int tipo, double dLat, double dLong,
                                  int ativo) {
            insere("PONTOAPOIO", {{"cdapoio", cd},
                                  {"dsfantasia", nome},
                                  {"cdtipoapoio", tipo},
                                  {"cdcid", 1},
                                  {"vllat", kLat + dLat / kGrau},
                                  {"vllong", kLong + dLong / kGrau},
                                  {"flativo", ativo}});
        };
        apoio(20, "POSTO A", 1, 0, -500, 1);
        apoio(21, "POSTO B", 2, 0, 1500, 1);
        // At 200 m it is nearer than any other place, so a search that ignored flativo would put
        // it on the first row and break the checks on the list's start.
        apoio(22, "POSTO INATIVO", 1, 200, 0, 0);
        // POSTO B belongs to another customer, which lets customerOption tell the customer filter
        // from the type filter.
        db.exec("INSERT INTO PONTOAPOIOCLIENTE (cdcli, cdapoio) VALUES (101, 20), (102, 21)");
        // Takes metres north and east like the support points' helper and moves a person the base
        // fixture already has.
        const auto pessoa = [this](int cd, double dLat, double dLong) {
            db.exec("UPDATE CADASTROPFJ SET vlLat = :la, vlLong = :lo WHERE CdPFJ = :cd",
                    {{"la", kLat + dLat / kGrau}, {"lo", kLong + dLong / kGrau}, {"cd", cd}});
        };
        pessoa(2, 1200, 0);
        pessoa(3, -800, 0);
        pessoa(1, 0, 300);
        // The customer's recipients are 2 and 3 while the documents of trip 5 name 2 and 1. MARIA
        // is in both sets and the other two in one each, so the "cliente" and "viagem" choices
        // cannot give the same list by accident.
        db.exec("INSERT INTO CliDestinatario (cdCli, cdCliDest) VALUES (101, 2), (101, 3)");
        viagem(5, {{"flSituacao", 1}});
        db.exec("INSERT INTO DocsCliente (cdDoc, cdCli, cdpfj) VALUES (21, 101, 2), (22, 101, 1)");
        db.exec("INSERT INTO DocsViagem (cdDoc, cdViag, flSituacao) VALUES (21, 5, 4), (22, 5, 4)");
        // The descriptions the positions grid shows under "Tipo Posição"; typesAndTexts expects
        // them word for word.
        db.exec(
            "INSERT INTO COMBOFIXA (dsChave, cdCodigo, dsDesc) VALUES ('TIPOPOS', 0, "
            "'INDEFINIDA'), ('TIPOPOS', 1, 'GPRS-MEMÓRIA'), ('TIPOPOS', 2, 'GPRS-ONLINE'), "
            "('TIPOPOS', 3, 'SATELITE')");
        // The rights list is shared by the whole process. Both export rights are granted here, so
        // a test that wants fewer must replace the list after building the fixture and before
        // opening the window.
        ListaDireitosAcesso() = QStringList{"300014001", "300014002"};
    }
    ~Fixture() {
        // The window goes first, while the clock, the file chooser and the database it was opened
        // on still exist; members and base are destroyed after this body. If a test has already
        // closed and deleted it, the pointer is null and the delete does nothing.
        delete w.data();
        ListaDireitosAcesso().clear();
    }

    // A position of monitoring 9, minutes before now.
    void posicao(int minutos, double lat, double lng, int tipo = 2, QVariant ignicao = 1) const {
        // The arrival date is 30 seconds after the position's own, so the two date columns cannot
        // be confused: posicao(10, ...) gives 11:50:00 and 11:50:30. Passing an empty QVariant as
        // ignicao stores a null.
        insere("monithistpos", {{"cdMonit", 9},
                                {"dtPos", kAgora.addSecs(-60 * minutos)},
                                {"vlLat", lat},
                                {"vlLong", lng},
                                {"flIgnicao", ignicao},
                                {"vlVelocidade", 60},
                                {"flTpPos", tipo},
                                {"dtIncl", kAgora.addSecs(-60 * minutos + 30)}});
    }

    // The window as the route viewer leaves it.
    TfrmMonitLand* abre(bool carrega = true) {
        // The fixture keeps the window and deletes it at the end. Call this once a fixture: a
        // second call would overwrite w and leave the first window without an owner.
        w = forms::Forms::create<TfrmMonitLand>(nullptr);
        w->CdMonit = 9;
        w->VlLatRef = kLat;
        w->VlLongRef = kLong;
        w->NrPlaca = QStringLiteral("ABC1D23");
        w->FlAbertaDaRota = true;
        w->CdViag = 5;
        w->CdCli = 101;
        w->CodModulo = 301;
        // With false the window has its fields but no list yet, so a test can set the period, the
        // row count or the criteria before the first read.
        if (carrega)
            w->CarregaPosicoes();
        return w;
    }
    // Only the given sources checked, distance in km.
    void fontes(bool cidade, bool ref, bool apoio, bool dest, const QString& km = "10") const {
        // Sets the criteria without searching; the caller clicks pbPesq or loads the positions
        // afterwards. The default of 10 km reaches both cities, at 2.5 and 9 km, while the 2 km
        // the window opens with reaches neither.
        w->ckCidade->setChecked(cidade);
        w->ckPRef->setChecked(ref);
        w->ckPApoio->setChecked(apoio);
        w->ckDestinatario->setChecked(dest);
        w->dfDistancia->setText(km);
    }
    // The places grid: text and key columns of each data row.
    QStringList lugares() const {
        // Each row becomes five cells: the text, then the keys of support point, city, reference
        // point and recipient. Exactly one key is filled for a place, so "|20|||" after the text
        // is support point 20 and "||||3" is recipient 3.
        QStringList r;
        // Row 0 of the grid holds the headings. An empty search still leaves one blank data row,
        // which comes out as "||||" and not as an empty list.
        for (int l = 1; l < w->grdRefPos->rows(); ++l) {
            QStringList c;
            for (int col = 1; col < 7; ++col)
                if (col != 2)
                    c << w->grdRefPos->cell(col, l);
            r << c.join(u'|');
        }
        return r;
    }
    // Null until abre runs, and null again if the window is deleted by other hands.
    QPointer<TfrmMonitLand> w;
};

}  // namespace

// Each test builds its own Fixture, so database, clock, boxes and rights start afresh; the locale
// and the window registrations are set once for the whole class. Tests with a _data partner run
// once for each of its rows, and QTEST compares a value with the column it names.
class TestPosicoes : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // The expected texts use a decimal comma, as in "0,500 Km". The setting lasts for the
        // whole process, so a test that changes it has to put it back, as kilometres does.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        trips::registraJanelas();
        // The registers opened by a double click on a place need these registrations besides those
        // of the trips.
        maps::places::registraJanelas();
    }

    // What the operator reads: the title bar, the shown columns of both grids, the copy menu,
    // the criteria, the buttons and their hints.
    void texts_data() {
        // Says where to read: empty for the title bar, a bare member name for its own texts,
        // "rotulo:" for the label beside a control, "dica:" for a hint and "rotulos" for the loose
        // labels.
        QTest::addColumn<QString>("onde");
        QTest::addColumn<QStringList>("textos");
        QTest::newRow("title bar") << QString()
                                   << QStringList{
                                          "Mostra as Posições do Veículo e os Pontos de "
                                          "Referências mais Próximos"};
        QTest::newRow("positions") << "grdPos" << QStringList{"Data Posição",
                                                              "Latitude",
                                                              "Longitude",
                                                              "Ignição",
                                                              "Velocidade",
                                                              "Tipo Posição",
                                                              "Data Chegada TarVello"};
        // The first heading is empty because the grid starts with a fixed column; lugares skips
        // that column by starting at 1.
        QTest::newRow("places: a fixed column and the text")
            << "grdRefPos" << QStringList{QString(), "Referência"};
        QTest::newRow("copy menu")
            << "pmCopia"
            << QStringList{"1 - Copiar Última Posição Latitude (formato decimal)",
                           "2 - Copiar Última Posição Longitude (formato decimal)",
                           "3 - Copiar Última Posição Lat e Long (formato decimal)",
                           "4 - Copiar Última Posição Latitude (graus)",
                           "5 - Copiar Última Posição Longitude (graus)"};
        QTest::newRow("copy menu hint")
            << "dica:pmCopia"
            << QStringList{
                   "Clique nas opções ou tecle o número ou letra para copiar para a "
                   "memória"};
        QTest::newRow("vehicle") << "rotulo:dfVeiculo" << QStringList{"Veículo"};
        QTest::newRow("tracker") << "rotulo:dfRastreador" << QStringList{"Rastreador"};
        QTest::newRow("labels") << "rotulos"
                                << QStringList{"Nº de Registros", "Critérios: ", "Distância", "Km"};
        QTest::newRow("all rows") << "cbTrazerTodos"
                                  << QStringList{"Trazer todos os registros do período"};
        QTest::newRow("cities") << "ckCidade" << QStringList{"Cidade"};
        QTest::newRow("reference points") << "ckPRef" << QStringList{"Ponto referência"};
        QTest::newRow("support points") << "ckPApoio" << QStringList{"Ponto de apoio"};
        QTest::newRow("recipients") << "ckDestinatario" << QStringList{"Destinatário(s)"};
        QTest::newRow("customer only")
            << "ckSomenteCliente" << QStringList{"Lista somente pontos do cliente"};
        QTest::newRow("type 0") << "ckTpPos0" << QStringList{"INDEFINIDA"};
        QTest::newRow("type 1") << "ckTpPos1" << QStringList{"GPRS-MEMÓRIA"};
        QTest::newRow("type 2") << "ckTpPos2" << QStringList{"GPRS-ONLINE"};
        QTest::newRow("type 3") << "ckTpPos3" << QStringList{"SATELITE"};
        QTest::newRow("read positions") << "pbPesqReg" << QStringList{"Pesquisar"};
        QTest::newRow("search places") << "pbPesq" << QStringList{"Pesquisa"};
        QTest::newRow("copy place hint")
            << "dica:btnCopiarRef" << QStringList{"Copiar o texto da referência para a memória."};
        QTest::newRow("export positions") << "btnExportPosicoes" << QStringList{"Posições"};
        QTest::newRow("export places") << "btnExportReferencias" << QStringList{"Referênc."};
        QTest::newRow("export map script") << "btnExportPosAlvos" << QStringList{"Exp.Alvos"};
        QTest::newRow("map") << "bbVisualRotas" << QStringList{"Mapa"};
        QTest::newRow("map hint") << "dica:bbVisualRotas" << QStringList{"Visualiza mapa"};
    }
    void texts() {
        QFETCH(QString, onde);
        QFETCH(QStringList, textos);
        Fixture f;
        ListaDireitosAcesso() = QStringList{"300014001", "300014002"};
        const TfrmMonitLand* w = f.abre();
        KDV_COMPARE_TEXTS(w, onde, textos);
    }

    // The period ends five minutes after the server's time and starts three days earlier; 50
    // rows; each export button follows its right.
    void openingDefaults_data() {
        QTest::addColumn<QStringList>("direitos");
        QTest::addColumn<bool>("posicoes");
        QTest::addColumn<bool>("referencias");
        QTest::newRow("both") << QStringList{"300014001", "300014002"} << true << true;
        QTest::newRow("positions") << QStringList{"300014001"} << true << false;
        QTest::newRow("places") << QStringList{"300014002"} << false << true;
        // The user has a right here, but neither of the two asked for, so both buttons must be
        // hidden.
        QTest::newRow("none") << QStringList{"200014001"} << false << false;
    }
    void openingDefaults() {
        QFETCH(QStringList, direitos);
        Fixture f;
        // Puts the server three minutes ahead of the workstation. The end of the period is then
        // 12:00 + 3 + 5 = 12:08; a window that read the local clock would show 12:05 and fail.
        f.relogio.setServerOffsetMs(3 * 60 * 1000);
        // Replaces the two rights the fixture's constructor has just granted, and does so before
        // the window opens.
        ListaDireitosAcesso() = direitos;
        TfrmMonitLand* w = f.abre();
        const QDateTime fim = kAgora.addSecs(8 * 60);
        QCOMPARE(w->dfDtFim->dateTime(), fim);
        QCOMPARE(w->dfDtIni->dateTime(), fim.addDays(-3));
        QCOMPARE(w->dfNumReg->text(), QStringLiteral("50"));
        QCOMPARE(w->udNumReg->value(), 50);
        // the places' criteria: cities, reference and support points, within 2 km; no
        // recipients, their chooser hidden and the support points' type chooser shown
        QVERIFY(w->ckCidade->isChecked() && w->ckPRef->isChecked() && w->ckPApoio->isChecked());
        QVERIFY(!w->ckDestinatario->isChecked());
        QCOMPARE(w->dfDistancia->text(), QStringLiteral("2"));
        // The window is not shown in this test, so isVisible would be false for every control.
        // isHidden reports the control's own setting and works without a shown parent.
        QVERIFY(!w->cbTipoApoio->isHidden());
        QVERIFY(w->cbDestinatario->isHidden());
        QTEST(!w->btnExportPosicoes->isHidden(), "posicoes");
        QTEST(!w->btnExportReferencias->isHidden(), "referencias");
        QCOMPARE(w->dfVeiculo->text(), QStringLiteral("ABC1D23"));
        QVERIFY(!w->bbVisualRotas->isEnabled());
        QCOMPARE(w->windowTitle(), QStringLiteral("Mostra as Posições do Veículo e os Pontos de "
                                                  "Referências mais Próximos"));
    }

    // Whole days count: 15 days and 23 hours pass, 16 days are refused with the warning.
    void fifteenDayRule_data() {
        // 15 * 24 + 23 is 383 hours, which holds 15 whole days and passes; 384 hours is exactly 16
        // and is refused.
        QTest::addColumn<int>("horas");
        QTest::addColumn<bool>("aceito");
        QTest::newRow("15 days 23 hours") << 15 * 24 + 23 << true;
        QTest::newRow("16 days") << 16 * 24 << false;
    }
    void fifteenDayRule() {
        QFETCH(int, horas);
        QFETCH(bool, aceito);
        Fixture f;
        f.posicao(10, kLat, kLong);
        // Opened without loading, so an active query afterwards can come from the click alone.
        TfrmMonitLand* w = f.abre(false);
        w->dfDtFim->setDateTime(kAgora);
        w->dfDtIni->setDateTime(kAgora.addSecs(-3600 * horas));
        w->pbPesqReg->click();
        // A refused period must stop before the query is opened, not merely show the warning.
        QCOMPARE(w->QueryPos->isActive(), aceito);
        if (aceito) {
            QVERIFY(f.caixas.shown().isEmpty());
            QCOMPARE(w->lbQtdePos->text(), QStringLiteral("Qtde posições listadas: 1"));
        } else {
            QCOMPARE(f.caixas.texts(), QStringList{"O período não pode exceder 15 dias"});
            QCOMPARE(f.caixas.shown().first().caption, QStringLiteral("Atenção!"));
        }
    }

    // The number of rows moves the start to now minus 0.7 hour a row and limits the list,
    // newest first; "Trazer todos" lists the whole period and freezes the number.
    void rowCountAndAll() {
        Fixture f;
        // Twelve positions, from 10 to 120 minutes old, two more than the limit set below. The
        // longitude grows a little with each one so that no two share the same point.
        for (int i = 1; i <= 12; ++i)
            f.posicao(i * 10, kLat, kLong + i / 1000.0);
        TfrmMonitLand* w = f.abre(false);
        // Ten rows at 0.7 hour each are 7 hours, so the start moves from 12:00 back to 05:00.
        w->dfNumReg->setText("10");
        QCOMPARE(w->dfDtIni->dateTime(), kAgora.addSecs(-7 * 3600));
        // Set by hand after the number, since typing the number would overwrite it. All twelve
        // positions lie within this day, so the count of 10 below comes from the row limit and not
        // from the period.
        w->dfDtIni->setDateTime(kAgora.addDays(-1));
        w->pbPesqReg->click();
        QCOMPARE(w->QueryPos->recordCount(), 10);
        QCOMPARE(w->lbQtdePos->text(), QStringLiteral("Qtde posições listadas: 10"));
        // The limit has to keep the newest rows: the first record is the one from 600 seconds ago.
        QCOMPARE(w->QueryPos->fieldByName("dtPos").asDateTime(), kAgora.addSecs(-600));
        w->cbTrazerTodos->setChecked(true);
        QVERIFY(!w->dfNumReg->isEnabled());
        // Kept to show that, with every row asked for, changing the number to 20 still updates the
        // text but no longer moves the start. Otherwise it would go to 14 hours before now.
        const QDateTime inicio = w->dfDtIni->dateTime();
        w->udNumReg->setValue(20);
        QCOMPARE(w->dfNumReg->text(), QStringLiteral("20"));
        QCOMPARE(w->dfDtIni->dateTime(), inicio);
        w->pbPesqReg->click();
        QCOMPARE(w->QueryPos->recordCount(), 12);
        w->cbTrazerTodos->setChecked(false);
        QVERIFY(w->dfNumReg->isEnabled());
    }

    // The number's arrows go from 0 to 2000 in steps of 10 and stop at both ends; the number
    // takes digits, "." and Backspace only.
    void rowCountArrows_data() {
        // The expected number is checked both in the text field and in the arrows' own value,
        // since the two controls have to stay in step. Near an end the step still lands on it:
        // 1990 goes to 2000 and 10 goes to 0.
        QTest::addColumn<int>("inicio");
        QTest::addColumn<int>("tecla");
        QTest::addColumn<QString>("numero");
        QTest::newRow("a step up") << 50 << int(Qt::Key_Up) << "60";
        QTest::newRow("a step below the top") << 1990 << int(Qt::Key_Up) << "2000";
        QTest::newRow("at the top") << 2000 << int(Qt::Key_Up) << "2000";
        QTest::newRow("a step above the bottom") << 10 << int(Qt::Key_Down) << "0";
        QTest::newRow("at the bottom") << 0 << int(Qt::Key_Down) << "0";
    }
    void rowCountArrows() {
        QFETCH(int, inicio);
        QFETCH(int, tecla);
        Fixture f;
        TfrmMonitLand* w = f.abre(false);
        w->udNumReg->setValue(inicio);
        // A real key press on the arrows' control, so its step and its limits are exercised;
        // setValue above merely fixes the starting point.
        QTest::keyClick(w->udNumReg, Qt::Key(tecla));
        QTEST(w->dfNumReg->text(), "numero");
        QTEST(QString::number(w->udNumReg->value()), "numero");
    }
    // A refused character is dropped and typing goes on: "1, 2" loses the comma and the blank and
    // leaves "12", "-5" leaves "5".
    void rowCountKeys_data() {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("numero");
        QTest::newRow("digits and a point") << "1.000"
                                            << "1.000";
        QTest::newRow("a letter") << "12a"
                                  << "12";
        QTest::newRow("a sign") << "-5"
                                << "5";
        QTest::newRow("a comma and a blank") << "1, 2"
                                             << "12";
    }
    void rowCountKeys() {
        QFETCH(QString, digitado);
        Fixture f;
        TfrmMonitLand* w = f.abre(false);
        // The field opens with 50, which would otherwise stand in front of the typed characters.
        w->dfNumReg->clear();
        // Typed key by key because the filter works on key presses; setText sends none and would
        // bypass it.
        QTest::keyClicks(w->dfNumReg, digitado);
        QTEST(w->dfNumReg->text(), "numero");
        QTest::keyClick(w->dfNumReg, Qt::Key_Backspace);
        QFETCH(QString, numero);
        // Backspace must get through the same filter and remove one character, so "1.000" becomes
        // "1.00".
        QCOMPARE(w->dfNumReg->text(), numero.chopped(1));
    }

    // The checked types filter the list; none checked lists every type. Each row's texts.
    void typesAndTexts() {
        Fixture f;
        // The four rows cover the ignition texts as well as the types: 1 is " Lig  ", 0 is
        // "DesLig", and both a null and an unknown value such as 7 give "  ?  ".
        f.posicao(10, kLat, kLong, 3, 1);
        // A coordinate of 0 is shown as an empty cell; this row has it in the latitude and the
        // next one in the longitude.
        f.posicao(20, 0, kLong, 0, 0);
        f.posicao(30, kLat, 0, 1, QVariant());
        f.posicao(40, kLat, kLong, 2, 7);
        TfrmMonitLand* w = f.abre();
        QCOMPARE(ViagensFixture::linhasGrade(w->grdPos),
                 (QStringList{
                     "10/05/2026 11:50:00|23:00:00(S)|047:00:00(O)| Lig  |60|SATELITE|"
                     "10/05/2026 11:50:30",
                     "10/05/2026 11:40:00||047:00:00(O)|DesLig|60|INDEFINIDA|10/05/2026 11:40:30",
                     "10/05/2026 11:30:00|23:00:00(S)||  ?  |60|GPRS-MEMÓRIA|10/05/2026 11:30:30",
                     "10/05/2026 11:20:00|23:00:00(S)|047:00:00(O)|  ?  |60|GPRS-ONLINE|"
                     "10/05/2026 11:20:30"}));
        // Leaves types 3 and 0 checked and sets the other two off explicitly, so the result does
        // not depend on how the boxes opened. Only the rows of 11:50 and 11:40 match.
        for (QCheckBox* c : w->ckTpPos)
            c->setChecked(c == w->ckTpPos[3] || c == w->ckTpPos[0]);
        w->pbPesqReg->click();
        QCOMPARE(w->QueryPos->recordCount(), 2);
        // With no type checked the filter is dropped altogether, so all four rows return instead
        // of none.
        for (QCheckBox* c : w->ckTpPos)
            c->setChecked(false);
        w->pbPesqReg->click();
        QCOMPARE(w->QueryPos->recordCount(), 4);
    }

    // Each source alone, with its text, its key column and the distance order.
    void placeSources_data() {
        // Rows are listed by growing distance, and the text of cities, reference points and
        // support points ends in the direction of the position seen from the place: POSTO A is 500
        // m west, so it reads (L). Recipients carry no letter.
        QTest::addColumn<QString>("fonte");
        QTest::addColumn<QStringList>("linhas");
        QTest::newRow("cities") << "cidade"
                                << QStringList{"2,500 Km da Cidade CAMPINAS/SP (S)||1||",
                                               "9,000 Km da Cidade SANTOS/SP (O)||2||"};
        QTest::newRow("reference points")
            << "ref" << QStringList{"1,000 Km do P.R. PEDAGIO (N)|||10|"};
        QTest::newRow("support points")
            << "apoio"
            << QStringList{"0,500 Km do PA POSTO A - CAMPINAS/SP (L)|20|||",
                           "1,500 Km do PA POSTO B - CAMPINAS/SP (O)|21|||"};
        // No one is picked in the recipient chooser here, which searches the customer's
        // recipients. JOAO is nearer, at 300 m, but belongs to the trip alone and must be absent.
        QTest::newRow("recipients of the customer")
            << "dest"
            << QStringList{"0,800 Km de JOSE SEM VIAGEM||||3", "1,200 Km de MARIA SOUZA||||2"};
    }
    void placeSources() {
        QFETCH(QString, fonte);
        Fixture f;
        f.posicao(10, kLat, kLong);
        // Loading already searches with the opening criteria; the click further down replaces that
        // result with the one for the chosen source.
        TfrmMonitLand* w = f.abre();
        f.fontes(fonte == "cidade", fonte == "ref", fonte == "apoio", fonte == "dest");
        w->pbPesq->click();
        QTEST(f.lugares(), "linhas");
        // currentRow counts data rows from 0, whereas cell counts the heading as row 0. The search
        // therefore leaves the nearest place selected, the one lugares reads as row 1.
        QCOMPARE(w->grdRefPos->currentRow(), 0);
    }

    // A place's kilometres with thousands grouping and three decimals in the workstation's
    // notation: under Brazilian settings as written below; in every locale as QLocale writes
    // distance / 1000 with three decimals, halves rounded up included (1/16 km is exact).
    void kilometres_data() {
        QTest::addColumn<QString>("local");
        QTest::addColumn<double>("metros");
        QTest::addColumn<QString>("brasileiro");
        // Chosen around the rounding and grouping edges. 62.5 m is 0.0625 km, an exact half, and
        // goes up to 0,063; 999999.5 m rounds over into a new group as 1.000,000; -0.4 m keeps its
        // sign as -0,000. For the largest value the double nearest 1234567891.2345 lies just under
        // the half, hence ,234.
        const struct {
            double metros;
            const char* texto;
        } valores[] = {{0, "0,000"},
                       {0.05, "0,000"},
                       {0.5, "0,001"},
                       {62.5, "0,063"},
                       {187.5, "0,188"},
                       {2500, "2,500"},
                       {999949.9, "999,950"},
                       {999999.5, "1.000,000"},
                       {1000000, "1.000,000"},
                       {1234567.891, "1.234,568"},
                       {1000000937.5, "1.000.000,938"},
                       {1234567891234.5, "1.234.567.891,234"},
                       {-1500, "-1,500"},
                       {-0.4, "-0,000"}};
        // Crosses nine locales with the fourteen distances. The Brazilian text goes along on every
        // row but is compared for pt_BR alone; the other locales are held to what QLocale writes.
        for (const char* local :
             {"pt_BR", "en_US", "C", "de_DE", "fr_FR", "es_ES", "pt_PT", "hi_IN", "ar_EG"})
            for (const auto& v : valores)
                QTest::addRow("%s %.4f", local, v.metros)
                    << QString::fromLatin1(local) << v.metros << QString::fromLatin1(v.texto);
    }
    void kilometres() {
        QFETCH(QString, local);
        QFETCH(double, metros);
        // A default-constructed QLocale takes the current default, here the one from initTestCase.
        const QLocale antes;
        // A failed check returns from the function at once, so the restoring is left to a guard.
        // Without it the tests that follow would read distances in the wrong notation.
        const auto volta = qScopeGuard([&antes] { QLocale::setDefault(antes); });
        QLocale::setDefault(QLocale(local));
        if (local == u"pt_BR")
            QTEST(trips::TextoKm(metros), "brasileiro");
        QCOMPARE(trips::TextoKm(metros), QLocale(local).toString(metros / 1000, 'f', 3));
        // a second distance in the same notation, after the notation was first looked at
        QCOMPARE(trips::TextoKm(metros + 1000),
                 QLocale(local).toString((metros + 1000) / 1000, 'f', 3));
    }

    // Every source together, nearest first; the first row's position is searched on opening
    // and each move searches again.
    void allSourcesSortedAndMoves() {
        // Seven rows are two cities, one reference point, two support points and the customer's
        // two recipients, in the order 0.5, 0.8, 1, 1.2, 1.5, 2.5 and 9 km.
        Fixture f;
        f.posicao(10, kLat, kLong);
        // One degree north is about 106 km, far beyond the 10 km searched, so moving here has to
        // empty the list.
        f.posicao(20, kLat + 1, kLong);  // far from everything
        // The criteria are set between opening and loading because the search under test is the
        // one that loading itself starts, without a click on pbPesq.
        TfrmMonitLand* w = f.abre(false);
        f.fontes(true, true, true, true);
        w->CarregaPosicoes();
        QCOMPARE(f.lugares().size(), 7);
        QVERIFY(f.lugares().first().startsWith("0,500 Km do PA POSTO A"));
        QVERIFY(f.lugares().last().startsWith("9,000 Km da Cidade SANTOS"));
        // Moves the data set directly; the places and the reference latitude must follow from that
        // move alone.
        w->QueryPos->next();
        // One blank row is what an empty result looks like in this grid.
        QCOMPARE(f.lugares(), QStringList{"||||"});
        QCOMPARE(w->VlLatRef, kLat + 1);
    }

    // "Distância": empty, 0 or not a number search 10 km; "3" searches 3 km.
    void searchRadius_data() {
        // City 1 is 2.5 km away and city 2 is 9 km away, so the count shows the radius used: 2 for
        // the fallback of 10 km, 1 for 3 km, 0 for 2 km.
        QTest::addColumn<QString>("km");
        QTest::addColumn<int>("cidades");
        QTest::addColumn<double>("norte");  // metres of city 1 from the position; 0: 2500 north
        QTest::newRow("empty") << "" << 2 << 0.0;
        QTest::newRow("0") << "0" << 2 << 0.0;
        QTest::newRow("not a number") << "x" << 2 << 0.0;
        QTest::newRow("3") << "3" << 1 << 0.0;
        QTest::newRow("2") << "2" << 0 << 0.0;
        // whole metres count: 2000.5 m is within 2 km, 2001.5 m is not
        QTest::newRow("2, at 2000.5 m") << "2" << 1 << 2000.5;
        QTest::newRow("2, at 2001.5 m") << "2" << 0 << 2001.5;
    }
    void searchRadius() {
        QFETCH(QString, km);
        QFETCH(double, norte);
        Fixture f;
        // The distance is split evenly over both axes: 2000.5 m becomes about 1414.6 m north and
        // as much east. Due north it would already pass 2 km on one axis, and the test would
        // measure the box and not the distance. A value of 0 keeps the fixture's 2500 m.
        if (norte > 0)  // to the north-east, inside the box around the position
            f.db.exec("UPDATE CIDADE SET vlLat = :la, vlLong = :lo WHERE cdCid = 1",
                      {{"la", kLat + norte / std::sqrt(2.0) / kGrau},
                       {"lo", kLong + norte / std::sqrt(2.0) / kGrau}});
        f.posicao(10, kLat, kLong);
        TfrmMonitLand* w = f.abre();
        f.fontes(true, false, false, false, km);
        w->pbPesq->click();
        const QStringList l = f.lugares();
        // Counts the rows that name a city, since an empty search still returns one blank row. The
        // cast is needed because QTEST wants the same type as the int column.
        QTEST(int(l.filter("Km da Cidade").size()), "cidades");
    }

    // "Lista somente pontos do cliente" keeps the customer's support points, unless a type is
    // chosen; the type chooser shows only with "Ponto de apoio".
    void customerOption() {
        Fixture f;
        f.posicao(10, kLat, kLong);
        TfrmMonitLand* w = f.abre();
        // isVisible is true only when the parents are shown as well, so the checks on the type
        // chooser need the window on screen.
        w->show();
        f.fontes(false, false, true, false);
        w->ckSomenteCliente->setChecked(true);
        w->pbPesq->click();
        QCOMPARE(f.lugares(), QStringList{"0,500 Km do PA POSTO A - CAMPINAS/SP (L)|20|||"});
        // Type 2 belongs to POSTO B, a point of customer 102. It is found although the customer
        // box is still checked, which shows that a chosen type takes the place of the customer
        // filter.
        w->cbTipoApoio->setCurrentIndex(w->cbTipoApoio->findText("BORRACHARIA"));
        w->pbPesq->click();
        QCOMPARE(f.lugares(), QStringList{"1,500 Km do PA POSTO B - CAMPINAS/SP (O)|21|||"});
        QVERIFY(w->cbTipoApoio->isVisible());
        w->ckPApoio->setChecked(false);
        QVERIFY(!w->cbTipoApoio->isVisible());
    }

    // The recipient chooser lists the trip's recipients of the customer and the two "all"
    // rows; each choice searches through its own procedure.
    void recipientChooser_data() {
        // An empty choice matches none of the chooser's rows, so findText gives -1 and the combo
        // is left with nothing selected. The result must then equal the "all of the customer" row.
        QTest::addColumn<QString>("escolha");
        QTest::addColumn<QStringList>("linhas");
        QTest::newRow("nothing: the customer's")
            << ""
            << QStringList{"0,800 Km de JOSE SEM VIAGEM||||3", "1,200 Km de MARIA SOUZA||||2"};
        QTest::newRow("all of the customer")
            << "TODOS DESTINATARIOS DO CLIENTE"
            << QStringList{"0,800 Km de JOSE SEM VIAGEM||||3", "1,200 Km de MARIA SOUZA||||2"};
        QTest::newRow("all of the trip")
            << "TODOS DESTINATARIOS DA VIAGEM"
            << QStringList{"0,300 Km de JOAO DA SILVA||||1", "1,200 Km de MARIA SOUZA||||2"};
        QTest::newRow("one") << "MARIA SOUZA" << QStringList{"1,200 Km de MARIA SOUZA||||2"};
    }
    void recipientChooser() {
        QFETCH(QString, escolha);
        Fixture f;
        f.posicao(10, kLat, kLong);
        TfrmMonitLand* w = f.abre();
        w->show();
        QVERIFY(!w->cbDestinatario->isVisible());
        // Checking the recipients' source is what brings up the chooser; just before it is still
        // hidden.
        f.fontes(false, false, false, true);
        QVERIFY(w->cbDestinatario->isVisible());
        QStringList itens;
        for (int i = 0; i < w->cbDestinatario->count(); ++i)
            itens << w->cbDestinatario->itemText(i);
        // JOSE is missing as a single name because no document of trip 5 is his, though he is
        // found through the customer's row. JOAO is listed without being linked to the customer:
        // his document on the trip belongs to customer 101.
        QCOMPARE(itens,
                 (QStringList{"JOAO DA SILVA", "MARIA SOUZA", "TODOS DESTINATARIOS DO CLIENTE",
                              "TODOS DESTINATARIOS DA VIAGEM"}));
        w->cbDestinatario->setCurrentIndex(w->cbDestinatario->findText(escolha));
        w->pbPesq->click();
        QTEST(f.lugares(), "linhas");
    }

    // A recipient is kept up to the radius itself. A degree counts 105984 m, so 125/64 of a
    // degree is 207 km exactly; 1/65536 of a degree more or less moves it 1.6 m either side.
    void recipientAtTheRadius_data() {
        // 1.953125 * 105984 is exactly 207000, and each offset here is a sum of powers of two, so
        // the latitudes are stored without rounding and the boundary is a true equality. The
        // search must therefore compare with "up to and including".
        QTest::addColumn<double>("norte");  // degrees north of the position
        QTest::addColumn<QStringList>("linhas");
        // MARIA stays at her usual 1200 m and appears in every row, so the last case shows one
        // recipient left out and not a search that failed.
        const QString maria = QStringLiteral("1,200 Km de MARIA SOUZA||||2");
        QTest::newRow("1.6 m inside")
            << 1.953125 - 1.0 / 65536 << QStringList{maria, "206,998 Km de JOSE SEM VIAGEM||||3"};
        QTest::newRow("at the radius")
            << 1.953125 << QStringList{maria, "207,000 Km de JOSE SEM VIAGEM||||3"};
        QTest::newRow("1.6 m beyond") << 1.953125 + 1.0 / 65536 << QStringList{maria};
    }
    void recipientAtTheRadius() {
        QFETCH(double, norte);
        Fixture f;
        // Moves JOSE, whom the fixture had put 800 m to the south.
        f.db.exec("UPDATE CADASTROPFJ SET vlLat = :la, vlLong = :lo WHERE CdPFJ = 3",
                  {{"la", kLat + norte}, {"lo", kLong}});
        f.posicao(10, kLat, kLong);
        TfrmMonitLand* w = f.abre();
        f.fontes(false, false, false, true, "207");
        w->pbPesq->click();
        QTEST(f.lugares(), "linhas");
    }

    // A double click opens the place's register on that place; under module 301 the city,
    // reference-point and recipient windows say their bar is out of use; the support-point
    // register answers to module 30, maximised.
    void doubleClickOpensRegister_data() {
        // The key is that of the nearest place of each source, since the double click falls on the
        // first data row: for recipients that is JOSE, 3, at 800 m.
        QTest::addColumn<QString>("fonte");
        QTest::addColumn<QString>("classe");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<int>("chave");
        QTest::addColumn<int>("modulo");
        QTest::addColumn<QString>("mensagem");
        const QString texto =
            "Na tela de %1, quando aberta através da tela do "
            "VisualRotas/Posições, a barra de botões do alto da tela não "
            "estará disponível.";
        QTest::newRow("city") << "cidade"
                              << "TfrmCadCid"
                              << "CdCidConsulta" << 1 << 301 << texto.arg("Cidades");
        // The empty message marks the one register that opens without a notice; the checks further
        // down branch on it.
        QTest::newRow("support point") << "apoio"
                                       << "TfrmCadPApoio"
                                       << "CdApoioConsulta" << 20 << 30 << "";
        QTest::newRow("reference point")
            << "ref"
            << "TfrmCadPRef"
            << "CdRefConsulta" << 10 << 301 << texto.arg("Pontos de Referência");
        QTest::newRow("recipient") << "dest"
                                   << "TfrmAtualizaDadosDest"
                                   << "CdPfj" << 3 << 301 << texto.arg("Cadastro de Destinatário");
    }
    void doubleClickOpensRegister() {
        QFETCH(QString, fonte);
        QFETCH(QString, classe);
        QFETCH(QString, mensagem);
        QFETCH(int, modulo);
        Fixture f;
        f.posicao(10, kLat, kLong);
        TfrmMonitLand* w = f.abre();
        f.fontes(fonte == "cidade", fonte == "ref", fonte == "apoio", fonte == "dest");
        w->pbPesq->click();
        // Drops the boxes recorded while opening and searching.
        f.caixas.clear();
        w->show();
        w->activateWindow();
        // The window has to be active before the double click: each box hands the focus back to
        // the window that was active when it opened, and the check on the front window would
        // otherwise prove nothing.
        QTRY_VERIFY(w->isActiveWindow());
        // Built after the fixture, so the notices of the double click are recorded here together
        // with whether the register was already on screen.
        CaixasSobreJanela caixas(classe);
        // The signal is raised directly, with row 0 for the first place and column 1 for its text.
        emit w->grdRefPos->cellDoubleClicked(0, 1);
        QWidget* aberta = nullptr;
        // The register is found among the application's windows by class name, as the double click
        // hands back no pointer to it.
        for (QWidget* t : QApplication::topLevelWidgets())
            if (QString::fromLatin1(t->metaObject()->className()) == classe && t->isVisible())
                aberta = t;
        QVERIFY2(aberta, qPrintable(classe));
        // Frees the register when the test ends, also when a later check fails. Declared after the
        // fixture and the boxes, it is destroyed before them.
        QScopedPointer<QWidget> libera(aberta);
        // in front of this window once its notice is closed
        QTest::qWait(50);
        QCOMPARE(QApplication::activeWindow(), aberta);
        QFETCH(QString, campo);
        // The registers are of different classes, so the key is read through its published name
        // and not through a typed pointer.
        QTEST(forms::windowField(aberta, campo.toLatin1()).toInt(), "chave");
        QCOMPARE(forms::windowField(aberta, "CodModulo").toInt(), modulo);
        QCOMPARE(caixas.texts(), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
        // the notice is about the window on screen, never shown before it
        QCOMPARE(caixas.comJanela, QList<bool>(caixas.texts().size(), true));
        // All four registers share this base, which gives access to their button bar and main
        // query whatever the class.
        auto* cadastro = qobject_cast<TfrmCadBaseM1*>(aberta);
        QVERIFY(cadastro);
        // The notice and the window's state go together: with it the register stays on top and its
        // "new" button is off, without it the register opens maximised.
        if (!mensagem.isEmpty()) {
            QVERIFY(aberta->windowFlags() & Qt::WindowStaysOnTopHint);
            QVERIFY(!cadastro->pbNovo->isEnabled());
        } else {
            QVERIFY(aberta->isMaximized());
        }
        // The recipients' window is left out of the mode check; the other three must open with
        // "C".
        if (fonte != "dest")
            QCOMPARE(forms::windowField(aberta, "FlModo").toString(), QStringLiteral("C"));
        // A single record shows that the register was opened on the chosen place and not on its
        // whole list.
        QCOMPARE(cadastro->QueryPri->recordCount(), 1);
    }

    // The copy menu copies the current position; the copy button the current place's text.
    void copyMenu_data() {
        // Items count from 1, as in their captions. The degree texts come from the fractions: 0.25
        // degree is 15 minutes, 0.125 is 7 minutes 30 seconds. Longitude degrees are padded to
        // three digits, so 47 is written 047.
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("legenda");
        QTest::newRow("1") << 1 << "-23.25"
                           << "1 - Copiar Última Posição Latitude (formato decimal)";
        QTest::newRow("2") << 2 << "-47.125"
                           << "2 - Copiar Última Posição Longitude (formato decimal)";
        QTest::newRow("3") << 3 << "-23.25 -47.125"
                           << "3 - Copiar Última Posição Lat e Long (formato decimal)";
        QTest::newRow("4") << 4 << "23:15:00(S)"
                           << "4 - Copiar Última Posição Latitude (graus)";
        QTest::newRow("5") << 5 << "047:07:30(O)"
                           << "5 - Copiar Última Posição Longitude (graus)";
    }
    void copyMenu() {
        QFETCH(int, item);
        QFETCH(QString, legenda);
        Fixture f;
        f.posicao(10, kLat, kLong);
        f.posicao(20, -23.25, -47.125);
        TfrmMonitLand* w = f.abre();
        // Moves to the older of the two positions, which shows that the menu copies the current
        // row although its captions speak of the last position.
        w->QueryPos->next();
        // A known text beforehand, so an item that copies nothing is caught and a leftover from an
        // earlier row cannot pass.
        QGuiApplication::clipboard()->setText("antes");
        QAction* a = w->pmCopia->actions().at(item - 1);
        // The menu may carry "&" marks for its shortcut keys; they are removed before the captions
        // are compared.
        QCOMPARE(a->text().remove(u'&'), legenda);
        a->trigger();
        QTEST(QGuiApplication::clipboard()->text(), "texto");
    }
    void copyPlaceText() {
        Fixture f;
        f.posicao(10, kLat, kLong);
        TfrmMonitLand* w = f.abre();
        // One source with one place, so the row current after the search is known.
        f.fontes(false, true, false, false);
        w->pbPesq->click();
        QVERIFY(w->btnCopiarRef->isEnabled());
        w->btnCopiarRef->click();
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("1,000 Km do P.R. PEDAGIO (N)"));
    }

    // The map script of the selected positions: "." decimals whatever the workstation, a
    // repeated position once, CR LF lines, the success message; the list back on its first row.
    void coordinatesScript() {
        Fixture f;
        // The first two positions share their coordinates and must give one point in the script;
        // the fourth is not selected and must not appear.
        f.posicao(10, -23.5, -46.25);
        f.posicao(20, -23.5, -46.25);
        f.posicao(30, -22.125, -47.0);
        f.posicao(40, -21.0, -47.0);
        TfrmMonitLand* w = f.abre();
        // Rows count from 0, so these are the three newest positions.
        w->grdPos->selectRows({0, 1, 2});
        QTemporaryDir pasta;
        // The answer has to be waiting before the click, because the file dialog is asked for and
        // answered while the click is being handled.
        f.arquivos.answer(pasta.filePath("CoordenadasPosicoes.txt"));
        w->btnExportPosAlvos->click();
        QCOMPARE(f.arquivos.requests().size(), 1);
        const ui::FileRequest& r = f.arquivos.requests().first();
        QCOMPARE(r.title, QStringLiteral("Exportar coordenadas das posições"));
        QCOMPARE(r.fileName, QStringLiteral("CoordenadasPosicoes.txt"));
        QCOMPARE(r.defaultSuffix, QStringLiteral("txt"));
        QCOMPARE(r.filters.size(), 1);
        QCOMPARE(r.filters.first().description, QStringLiteral("Arquivos Texto (*.txt)"));
        QCOMPARE(r.filters.first().patterns, QStringList{"*.txt"});
        QFile arq(pasta.filePath("CoordenadasPosicoes.txt"));
        // Opened without the Text flag, so the CR LF pairs reach the comparison as they were
        // written.
        QVERIFY(arq.open(QIODevice::ReadOnly));
        // Three selected rows leave two points. The decimals keep their "." although the tests run
        // under a Brazilian locale, and a whole number is written without decimals, as -47.
        QCOMPARE(arq.readAll(), QByteArray("var Coordenadas = [\r\n"
                                           " L.latLng(-23.5,-46.25)\r\n"
                                           ",  L.latLng(-22.125,-47)\r\n"
                                           "];\r\n"
                                           "var polyLine = L.polyline(Coordenadas,\r\n"
                                           "{\r\n"
                                           "\tlineColor: '#FF0000',\r\n"
                                           "\tlineWeight  : 2,\r\n"
                                           "\tlineOpacity : 0\r\n"
                                           "}).addTo(map);\r\n"
                                           "map.fitBounds(polyLine.getBounds());\r\n"));
        QCOMPARE(f.caixas.texts(), QStringList{"Arquivo de coordenadas gerado com sucesso!"});
        QCOMPARE(f.caixas.shown().first().caption, QStringLiteral("Informação!"));
        // Exporting walks through the selected rows, so the test checks that it ends with no
        // selection and the data set on record 1.
        QVERIFY(w->grdPos->selectedRows().isEmpty());
        QCOMPARE(w->QueryPos->recNo(), 1);
    }

    // Nothing selected: the question, No by default; No writes nothing, Yes takes every row.
    void scriptWithoutSelection() {
        Fixture f;
        // No blanket answers here: each box must match one scripted below, and the last check of
        // the test looks for any that did not.
        f.caixas.answerAllWithDefault(false);
        f.posicao(10, -23.5, -46.25);
        f.posicao(20, -22.0, -46.0);
        TfrmMonitLand* w = f.abre();
        const QString pergunta =
            "Não há posições selecionadas para exportação. Deseja exportar todas?";
        f.caixas.answer(MsgButton::No, pergunta);
        w->btnExportPosAlvos->click();
        // A No has to end the export before a file name is asked for.
        QVERIFY(f.arquivos.requests().isEmpty());
        QCOMPARE(f.caixas.shown().first().caption, QStringLiteral("Confirmação"));
        QCOMPARE(f.caixas.shown().first().defaultButton, MsgButton::No);
        QTemporaryDir pasta;
        f.caixas.answer(MsgButton::Yes, pergunta);
        // Two boxes follow a Yes, so two answers are queued in order: the question, then the
        // closing message, whose text is not checked here.
        f.caixas.answer(MsgButton::Ok);
        f.arquivos.answer(pasta.filePath("c.txt"));
        w->btnExportPosAlvos->click();
        QFile arq(pasta.filePath("c.txt"));
        QVERIFY(arq.open(QIODevice::ReadOnly));
        const QByteArray texto = arq.readAll();
        // Rows are written in list order, newest first, so the position of 10 minutes ago comes
        // before the one of 20.
        QVERIFY(texto.contains(" L.latLng(-23.5,-46.25)\r\n,  L.latLng(-22,-46)\r\n"));
        QVERIFY(f.caixas.unexpected().isEmpty());
    }

    // "Posições" exports the list through the data-set exporter; "Referênc." the places grid as
    // a spreadsheet through its own save dialog.
    void exports() {
        Fixture f;
        f.posicao(10, kLat, kLong);
        TfrmMonitLand* w = f.abre();
        // Two cities within 10 km, the two rows counted again after the first export.
        f.fontes(true, false, false, false);
        w->pbPesq->click();
        QTemporaryDir pasta;
        f.arquivos.answer(pasta.filePath("posicoes.csv"));
        QStringList recusas;
        // Queued before the click, since the dialog is modal and the click returns only once it
        // has closed. Anything the dialog refuses is gathered in recusas, which must stay empty.
        f.modal.expect(test::answerExportDialog({QStringLiteral("csv")}, &recusas));
        w->btnExportPosicoes->click();
        QVERIFY(f.modal.ran().endsWith(QStringLiteral("ExportDialog")));
        QCOMPARE(recusas, QStringList());
        QFile csv(pasta.filePath("posicoes.csv"));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QString conteudo = QString::fromUtf8(csv.readAll());
        // The file must hold the degree text the operator sees in the grid, not the raw -23.
        QVERIFY2(conteudo.contains("23:00:00(S)"), qPrintable(conteudo));
        QCOMPARE(f.lugares().size(), 2);  // the search did not run again meanwhile
        f.arquivos.answer(pasta.filePath("ref.xlsx"));
        w->btnExportReferencias->click();
        const ui::FileRequest& r = f.arquivos.requests().last();
        QCOMPARE(r.title, QStringLiteral("Exportar referências"));
        QCOMPARE(r.defaultSuffix, QStringLiteral("xlsx"));
        // For the spreadsheet only the request and a file that is not empty are checked; its cells
        // are not read.
        QVERIFY(QFileInfo(pasta.filePath("ref.xlsx")).size() > 0);
        QVERIFY(f.arquivos.unexpected().isEmpty());
    }
};

// Stands where a plain Qt test has QTEST_MAIN. The moc file is included after it because the
// Q_OBJECT class is declared in this source and not in a header.
KDV_WEBENGINE_TEST_MAIN(TestPosicoes)
#include "tst_posicoes.moc"
