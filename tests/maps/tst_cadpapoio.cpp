// The support-point register, opened by class name offscreen with the map on the page stand-in:
// the save (checks, rights of the types, key, children, stretches), map clicks and drops,
// photos, the time cells, delete, the clipboard text and making a point a customer's recipient.

#include <QAbstractItemModel>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>

#include "core/lib/AppIdentity.h"
#include "core/lib/Parametros.h"
#include "maps/places/CoordenadaEdit.h"
#include "maps/places/UCadPApoio.h"
#include "maps/web/UFrameGoogleMap.h"
#include "platform/controls/DBCheckBox.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/controls/DBMaskEdit.h"
#include "platform/controls/DBMemo.h"
#include "platform/controls/DBRadioGroup.h"
#include "tests/maps/FakePage.h"
#include "tests/maps/PlacesFixture.h"
#include "tests/support/FreshDatabase.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedFiles.h"
#include "tests/support/ScriptedProcedure.h"
#include "tests/support/WrittenRows.h"

using kdv::data::DataSetState;
using kdv::test::FakePage;
using kdv::ui::MsgButton;

namespace {

// The codes for new (001), save (002), delete (003) and search (004) in the family of module 20,
// as the rows of eachRightAlone_data pair them. The print right 200084005 is left out, and the
// rights on fuel stations and police types are added by the tests that need them.
const QStringList kDireitos20 = {"200084001", "200084002", "200084003", "200084004"};
// Begins with a space because it is appended to a field's name; a name that already ends in a
// space, such as "Cidade ", therefore gives two spaces in the expected message.
const QString kObrigatorio = QStringLiteral(" é de preenchimento obrigatório!!!");

}  // namespace

// A test opens the window with abre(), which also reports the map as loaded, then queues the
// answers to the boxes it expects, presses the real buttons and reads the outcome back from the
// database. The answers are queued before the click because the boxes come up while the click is
// still being handled. Rows, rights and counters are laid down afresh in init(), so a test can
// rely on fixed keys: points 50 to 52 exist and the next one saved is 101.
class TestCadPApoio : public kdv::test::PlacesFixture {
    Q_OBJECT

    FakePage* page_ = nullptr;
    // The page factory that was installed before init() put its own in place; cleanup() hands it
    // back.
    FabricaCanalMapa anterior_;
    std::unique_ptr<kdv::test::ScriptedFileChooser> files_;

    // A code of 0 passes no property name, which the tests use for a window without a point
    // loaded. A null return means the window did not open, and callers that go on to use it test
    // it first or rely on the opening having worked.
    TfrmCadPApoio* abre(int cdApoio = 0, int codModulo = 20) {
        // The window is built here, and building it runs the factory of init(), so page_ points at
        // this window's page from the next line on.
        auto* w = open<TfrmCadPApoio>("TfrmCadPApoio", codModulo,
                                      cdApoio ? "CdApoioConsulta" : nullptr, cdApoio);
        if (!w)
            return nullptr;
        page_->say(QStringLiteral("event=mapload&"));
        settle();
        return w;
    }
    // The timer has shown the point on the map; the scripts start afresh.
    void esperaMapa() {
        // The circle is drawn from a timer, so the check is repeated while events are processed
        // instead of being made once. Without this wait the late circle would land among the
        // scripts of the test, and the "browsing" row of mapClicks, which expects none, would
        // fail.
        QTRY_VERIFY(page_->scripts.join(u' ').contains(QStringLiteral("addCirculoMapa(")));
        page_->scripts.clear();
    }
    // Reads the dataset's field and not the control, so it shows what a save would write.
    static QVariant campo(TfrmCadPApoio* w, const char* nome) {
        return w->QueryPri->fieldByName(QLatin1String(nome)).value();
    }
    // Sets a field past its control, which spares the test the lookup rows that a combo box would
    // need.
    static void poe(TfrmCadPApoio* w, const char* nome, const QVariant& valor) {
        // A dataset that is browsing must enter editing before a field can be written. In Insert
        // or Edit the call is skipped, so a new point being filled in stays an insert.
        if (w->QueryPri->state() == DataSetState::Browse)
            w->QueryPri->edit();
        w->QueryPri->fieldByName(QLatin1String(nome)).setValue(valor);
    }
    // A new point with every required field.
    void novoPonto(TfrmCadPApoio* w, int tipo = 2, int situacao = 1) {
        // The default type 2 and situation 1 are accepted with the rights of kDireitos20 alone, so
        // a test that is not about rights needs no extra ones.
        w->pbNovo->click();
        // A failed QCOMPARE returns from this helper only; the test that called it carries on,
        // already marked as failed.
        QCOMPARE(w->QueryPri->state(), DataSetState::Insert);
        // Typed in lower case and stored in upper case, which is why the queries look for 'POSTO
        // NOVO'.
        type(w->dfFantasia, QStringLiteral("posto novo"));
        poe(w, "CDCID", 3509502);
        poe(w, "CDTIPOAPOIO", tipo);
        poe(w, "FLSITUACAO", situacao);
        // Degrees, minutes and seconds: 22:59:00(S) is -(22 + 59/60) = -22.98333, and the
        // longitude below is -47. The stretch test depends on this very position.
        typeCoordinate(w->strCalcLat, QStringLiteral("22:59:00(S)"));
        typeCoordinate(w->strCalcLong, QStringLiteral("047:00:00(O)"));
    }
    // A new point (0) or the stored one, given the type and situation.
    TfrmCadPApoio* abreComTipo(int ponto, int tipo, int situacao) {
        // Code 0 goes through the insert path of novoPonto; another code loads the stored row, and
        // poe() puts it into editing. The situation the row had is still known to the window,
        // which the tests of rights depend on.
        auto* w = abre(ponto);
        if (ponto == 0) {
            novoPonto(w, tipo, situacao);
        } else {
            poe(w, "CDTIPOAPOIO", tipo);
            poe(w, "FLSITUACAO", situacao);
        }
        return w;
    }
    // The confirmation answered Yes, then the box the save ends with, when one is expected.
    void salva(TfrmCadPApoio* w, const QString& pergunta, const QString& mensagem = {}) {
        // The order matters: the confirmation comes before the checks, so its answer is queued
        // first and the message of the check or of the refusal second.
        boxes_->answer(MsgButton::Yes, pergunta);
        // An empty message stands for a save that ends without a further box.
        if (!mensagem.isEmpty())
            boxes_->answer(MsgButton::Ok, mensagem);
        w->pbSalva->click();
    }
    // Point 50's recipient panel with a plain customer (300) chosen.
    TfrmCadPApoio* panelForCustomer300() {
        // A customer needs both rows under the same key: Cliente with flsituacao 1, since inactive
        // ones are left out of the list, and CADASTROPFJ for the name that choose() looks for.
        exec(QStringLiteral("INSERT INTO Cliente (cdCli, flsituacao) VALUES (300, 1)"));
        exec(
            QStringLiteral("INSERT INTO CADASTROPFJ (CdPFJ, dsNome) VALUES (300, 'CLIENTE "
                           "COMUM')"));
        auto* w = abre(50);
        // The panel has to be shown before a customer can be chosen in it. Point 50 has both
        // coordinates, without which it would not open.
        w->btnTornarDestinatario->click();
        choose(w->cbClienteDest, QStringLiteral("CLIENTE COMUM"));
        return w;
    }
    // Counts the rows whatever their FLATIVO, so a point that was deleted by clearing that flag
    // still counts. With no condition the answer after init() is 3.
    int pontos(const QString& condicao = QStringLiteral("1 = 1")) {
        return db_->value(QStringLiteral("SELECT COUNT(*) FROM PONTOAPOIO WHERE ") + condicao)
            .toInt();
    }

private slots:
    // Runs before each test function and again before each of its data rows, so no row sees what
    // an earlier one stored. setUp() comes first because the grants and inserts below need the
    // database it prepares.
    void init() {
        setUp();
        grant(kDireitos20);
        // The factory is swapped before a window is opened, as the window asks it for a page while
        // it is being built. The old one is kept for cleanup().
        anterior_ = InstalaFabricaCanalMapa([this] {
            auto p = std::make_unique<FakePage>();
            // Ownership leaves with the returned pointer; page_ only observes the page made last.
            // A second window opened in the same test makes page_ point at the new window's page.
            page_ = p.get();
            return p;
        });
        files_ = std::make_unique<kdv::test::ScriptedFileChooser>();
        // Set here so that the limit tested by photoSizeLimit does not hang on a stored default.
        kdv::Parametros().setValue(QStringLiteral("BLOBSIZE"), QStringLiteral("256"));
        // One type of each kind the save tells apart: a fuel station, whose rights depend on the
        // situation, a restaurant, which needs none, and a police type, which needs its right in
        // every situation tested.
        exec(
            QStringLiteral("INSERT INTO TIPOPONTOAPOIO (cdtipoapoio, dstipoapoio) VALUES "
                           "(1, 'POSTO DE COMBUSTIVEL'), (2, 'RESTAURANTE'), "
                           "(12, 'POLÍCIA RODOVIÁRIA FEDERAL')"));
        // An abbreviation made of digits, for the clipboard text that then has to use the city's
        // name.
        exec(
            QStringLiteral("INSERT INTO estado (cdUF, cdPais, dsNomeUF, dsSiglaUF) VALUES "
                           "(903, 3, 'CANINDEYÚ', '14')"));
        // The area code is null on purpose: it gives the "(0xx)" case of areaCodeOfTheCity.
        exec(
            QStringLiteral("INSERT INTO CIDADE (cdCid, CDUF, DSNOMECID, NRDDD) VALUES "
                           "(9030001, 903, 'SALTO DEL GUAIRÁ', NULL)"));
        // Point 50 has every column that the recipient checks look at, so a test can empty one and
        // know which message must come. Point 51 carries the police type 12 and situation 3, and
        // point 52 lies in the city without an area code and has no CNPJ or address.
        exec(QStringLiteral(
            "INSERT INTO PONTOAPOIO (cdapoio, dsfantasia, nrcgc, flsituacao, cdtipoapoio, cdcid, "
            "dsrua, nrnum, dsbairro, nrcep, dsemail, vllat, vllong, flativo) VALUES "
            "(50, 'POSTO GRAAL', '11222333000181', 1, 1, 3509502, 'ROD ANHANGUERA', '90', "
            "'CENTRO', '13000000', 'graal@x.com', -22.9, -47.06, 1), "
            "(51, 'BASE PRF', NULL, 3, 12, 3509502, NULL, NULL, NULL, NULL, NULL, -22.8, -47.1, "
            "1), (52, 'POSTO SALTO', NULL, 1, 1, 9030001, NULL, NULL, NULL, NULL, NULL, "
            "-24.0611, -54.3069, 1)"));
        // The one contact that consultModeShowsThePointOnTheMap counts and
        // storedChildRowsChangedWhole rewrites.
        exec(
            QStringLiteral("INSERT INTO contatoapoio (cdcontatoapoio, cdapoio, dscontatoapoio) "
                           "VALUES (1, 50, 'JOÃO')"));
        // The counters hold the last key used, so the next keys are one higher: point 101, contact
        // 11, photo 21 and person 901. Changing a number here changes the expected rows of many
        // tests.
        exec(
            QStringLiteral("INSERT INTO Contador (nmCampo, vlContador) VALUES ('CDAPOIO', 100), "
                           "('CDCONTATOAPOIO', 10), ('CDFOTOAPOIO', 20), ('CDPFJ', 900), "
                           "('CDPonto', 500)"));
    }
    // Runs after a failed test too, so the factory, which captures this object, does not stay
    // installed for whatever runs next.
    void cleanup() {
        InstalaFabricaCanalMapa(anterior_);
        files_.reset();
        tearDown();
    }

    // Each right alone, in the family of each module (this register's save right ends in 002
    // and its new right in 001): its own button and no other; only the save right lets the point
    // change; a code of the other family counts for nothing.
    void eachRightAlone_data() {
        // The four digits of "mostrados" are the buttons in the order given beside the column, so
        // "0100" means that Novo alone is shown. Printing has a flag of its own.
        QTest::addColumn<int>("modulo");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("mostrados");  // Salvar, Novo, Excluir, Pesquisar
        QTest::addColumn<bool>("imprime");
        QTest::newRow("20 save") << 20 << "200084002"
                                 << "1000" << false;
        QTest::newRow("20 new") << 20 << "200084001"
                                << "0100" << false;
        QTest::newRow("20 delete") << 20 << "200084003"
                                   << "0010" << false;
        QTest::newRow("20 search") << 20 << "200084004"
                                   << "0001" << false;
        QTest::newRow("20 print") << 20 << "200084005"
                                  << "0000" << true;
        QTest::newRow("30 save") << 30 << "300088002"
                                 << "1000" << false;
        QTest::newRow("30 new") << 30 << "300088001"
                                << "0100" << false;
        QTest::newRow("30 delete") << 30 << "300088003"
                                   << "0010" << false;
        QTest::newRow("30 search") << 30 << "300088004"
                                   << "0001" << false;
        QTest::newRow("30 print") << 30 << "300088005"
                                  << "0000" << true;
        // The window opened as module 30 must ignore the save code of module 20: no button and no
        // print.
        QTest::newRow("30 with the 20 save") << 30 << "200084002"
                                             << "0000" << false;
    }
    void eachRightAlone() {
        QFETCH(int, modulo);
        QFETCH(QString, codigo);
        QFETCH(QString, mostrados);
        QFETCH(bool, imprime);
        // The single code takes the place of the four granted in init(); otherwise more than one
        // digit of "mostrados" would be 1.
        grant({codigo});
        auto* w = abre(50, modulo);
        QVERIFY(w);
        // Besides the buttons, this is given the name edit, its column and its stored value, so
        // that it can tell whether the point can be changed under the right being tested.
        checkRights(w, mostrados, imprime, w->dfFantasia, "DSFANTASIA",
                    QStringLiteral("POSTO GRAAL"));
        // A check that fails inside checkRights returns from that helper alone. Stopping here
        // keeps the first failure from being followed by misleading ones.
        if (QTest::currentTestFailed())
            return;
        checkBoxes();
    }

    // Opens a stored point as the consultation does and checks three layers: the fields and the
    // contact grid, the state kept for later, and the map with its polygon tool switched off.
    void consultModeShowsThePointOnTheMap() {
        auto* w = abre(50);
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Cadastro de Ponto de Apoio"));
        QCOMPARE(w->dfFantasia->text(), QStringLiteral("POSTO GRAAL"));
        QCOMPARE(w->grdContatos->dataModel()->rowCount(), 1);
        // The type that point 50 was loaded with. The save has to know it apart from the type on
        // screen, since a refusal can come from the type a point had.
        QCOMPARE(w->TipoApoioInicial, 1);
        QCOMPARE(w->lbDDD->text(), QStringLiteral("(0xx19)"));
        // A positive value shows that the opening of the map has been recorded; mapUseRecorded
        // checks the row itself.
        QVERIFY(w->IdAberturaMapa() > 0);
        QVERIFY(!w->frameGoogleMap1->rbPoligono->isEnabled());
        QCOMPARE(w->frameGoogleMap1->rbPoligono->toolTip(),
                 QStringLiteral("Não é possível desenhar poligono nesta rotina"));
        QVERIFY(w->frameGoogleMap1->Edit1->isHidden());
        // The timer shows the point once the page has loaded.
        QTRY_VERIFY(page_->scripts.join(u' ').contains(QStringLiteral("addCirculoMapa(-22.9,")));
        checkBoxes();
    }

    // The checks of the save, in their order, each on the tab of its field.
    // The window is made 1156 pixels wide; the map's parameter strip must not force it wider, or
    // a maximised window in a smaller area loses its address search and its buttons.
    void fitsTheWidthItIsGiven() {
        auto* w = abre();
        QVERIFY(w);
        // minimumSizeHint() is the least width the layouts ask for, so the limit can be checked
        // without a real window of that size. On failure the width found is printed.
        QVERIFY2(w->minimumSizeHint().width() <= 1156,
                 qPrintable(QString::number(w->minimumSizeHint().width())));
    }

    // "preenchidos" tells how many fields are filled, in the order in which the save checks them:
    // name, city, type, latitude, longitude. With 3, the first three are filled and the latitude
    // is the first one missing, so its message must come.
    void validationOrderAndTabs_data() {
        QTest::addColumn<int>("preenchidos");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("aba");
        QTest::addColumn<int>("tipo");
        QTest::newRow("trade name") << 0 << "Nome Fantasia"
                                    << "Dados Gerais" << 2;
        // The name ends in a space, and kObrigatorio begins with one; the message compared
        // therefore has two in a row.
        QTest::newRow("city") << 1 << "Cidade "
                              << "Endereço" << 2;
        QTest::newRow("type") << 2 << "Tipo de Ponto de Apoio"
                              << "Dados Gerais" << 2;
        QTest::newRow("latitude") << 3 << "Coordenada do Ponto (Latitude)"
                                  << "Endereço" << 2;
        QTest::newRow("longitude") << 4 << "Coordenada do Ponto (Longitude)"
                                   << "Endereço" << 2;
        // A police type without its right fails too: the fields answer first.
        QTest::newRow("latitude of a police point") << 3 << "Coordenada do Ponto (Latitude)"
                                                    << "Endereço" << 12;
        QTest::newRow("longitude of a police point") << 4 << "Coordenada do Ponto (Longitude)"
                                                     << "Endereço" << 12;
    }
    // Fills the fields one by one up to the count of the row, saves, and expects the message of
    // the next field together with the tab that holds it.
    void validationOrderAndTabs() {
        QFETCH(int, preenchidos);
        QFETCH(QString, campo);
        QFETCH(QString, aba);
        QFETCH(int, tipo);
        auto* w = abre();
        w->pbNovo->click();
        // Starts on the tab that is not expected, so the final check passes only if the save
        // itself moved to the right one.
        w->pgDados->setCurrentWidget(aba == u"Endereço" ? w->tsDadosGerais : w->tsEndereco);
        if (preenchidos > 0)
            type(w->dfFantasia, QStringLiteral("x"));
        if (preenchidos > 1)
            poe(w, "CDCID", 3509502);
        // For the police rows this sets type 12 without granting its right. The missing coordinate
        // must still be reported before the refusal of the type.
        if (preenchidos > 2)
            poe(w, "CDTIPOAPOIO", tipo);
        if (preenchidos > 3)
            typeCoordinate(w->strCalcLat, QStringLiteral("22:59:00(S)"));
        // The confirmation is asked even though a field is missing: the checks run after the
        // answer Yes.
        boxes_->answer(MsgButton::Yes, QStringLiteral("Confirma INCLUSÃO?"));
        boxes_->answer(MsgButton::Ok, campo + kObrigatorio);
        w->pbSalva->click();
        checkBoxes();
        QCOMPARE(boxes_->shown().last().caption, QStringLiteral("Aviso"));
        QCOMPARE(w->pgDados->tabText(w->pgDados->currentIndex()), aba);
        // Still the three points of init(), so the refused insert wrote nothing.
        QCOMPARE(pontos(), 3);
    }

    // Fuel stations beyond "Averiguar" and the police types need their rights (either family).
    void typeRights_data() {
        // For a stored point, "tipo" and "situacao" are the new values; the old ones are those of
        // the row, 12 and 3 for point 51.
        QTest::addColumn<int>("ponto");  // 0: a new point
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("situacao");
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<QString>("mensagem");  // empty: saved
        const QString combustivel = QStringLiteral(
            "Você não tem direitos para criar/alterar o ponto de apoio do tipo: \nPOSTO DE "
            "COMBUSTIVEL");
        QTest::newRow("new fuel station to verify") << 0 << 1 << 1 << QStringList() << QString();
        QTest::newRow("new fuel station released") << 0 << 1 << 3 << QStringList() << combustivel;
        // The right belongs to the 300 family although the window is opened as module 20: for this
        // check a code of either family is enough.
        QTest::newRow("released with the 300 right")
            << 0 << 1 << 3 << QStringList{"300088007"} << QString();
        QTest::newRow("new police point")
            << 0 << 12 << 1 << QStringList()
            << QStringLiteral(
                   "Você não tem direitos para criar/alterar o ponto de apoio do "
                   "tipo: \nPOLÍCIA RODOVIÁRIA FEDERAL\nFavor conversar com o "
                   "departamento de inteligência.");
        // As a new point, type 1 in situation 1 would be accepted, as the first row shows. The
        // refusal comes from the type 12 that the point had, and the text speaks of altering only
        // and names "POLÍCIA".
        QTest::newRow("police point made a fuel station")
            << 51 << 1 << 1 << QStringList()
            << QStringLiteral(
                   "Você não tem direitos para alterar o ponto de apoio do tipo: "
                   "\nPOLÍCIA\nFavor conversar com o departamento de inteligência.");
        QTest::newRow("police point with the 200 right")
            << 51 << 2 << 1 << QStringList{"200116006"} << QString();
    }
    void typeRights() {
        QFETCH(int, ponto);
        QFETCH(int, tipo);
        QFETCH(int, situacao);
        QFETCH(QStringList, extra);
        QFETCH(QString, mensagem);
        // The extra right is added to the usual four, since the save button itself is needed in
        // each row.
        grant(kDireitos20 + extra);
        auto* w = abreComTipo(ponto, tipo, situacao);
        // An existing point is confirmed as an alteration and a new one as an inclusion, so the
        // question to expect follows from the code.
        salva(w,
              ponto ? QStringLiteral("Confirma ALTERAÇÃO?") : QStringLiteral("Confirma INCLUSÃO?"),
              mensagem);
        checkBoxes();
        // A new point would have received key 101. When it was refused there is no such row, the
        // value is null and toInt() gives 0.
        const int tipoGravado =
            db_->value(QStringLiteral("SELECT CDTIPOAPOIO FROM PONTOAPOIO WHERE CDAPOIO = %1")
                           .arg(ponto ? ponto : 101))
                .toInt();
        if (mensagem.isEmpty()) {
            QCOMPARE(tipoGravado, tipo);
        } else {
            QCOMPARE(boxes_->shown().last().icon, kdv::ui::MsgIcon::Information);
            // After a refusal, point 51 must still have its 12 in the database and the new point
            // must not exist.
            QCOMPARE(tipoGravado, ponto ? 12 : 0);
        }
    }

    // Fuel stations past "Averiguar": each of the situations 2, 3 and 4 needs the right, as the
    // new situation and as the one the point had; another type or the right lets it through.
    void fuelStationSituationsWhole_data() {
        QTest::addColumn<int>("ponto");          // 0: a new point
        QTest::addColumn<int>("situacaoAntes");  // point 50's stored situation (a fuel station)
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("situacao");
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<bool>("recusa");
        // Three rows for each of the four situations. In each of the three, situation 1 is the
        // accepted case and 2, 3 and 4 are refused.
        for (int s : {1, 2, 3, 4}) {
            QTest::addRow("new station in situation %d", s)
                << 0 << 0 << 1 << s << QStringList() << (s != 1);
            // The new situation would be free, so the refusal can only come from the stored one.
            // With s = 1 nothing restricted is left on either side and the save goes through.
            QTest::addRow("station stored in situation %d set to 1", s)
                << 50 << s << 1 << 1 << QStringList() << (s != 1);
            // Moving away from the fuel type does not avoid the check: a restaurant needs no
            // right, but the station stored in 2, 3 or 4 did.
            QTest::addRow("station stored in situation %d made a restaurant", s)
                << 50 << s << 2 << 1 << QStringList() << (s != 1);
        }
        // The situation alone is not restricted; 4 is accepted when the type is not a fuel
        // station.
        QTest::newRow("new restaurant in situation 4")
            << 0 << 0 << 2 << 4 << QStringList() << false;
        // The counterpart of the refused rows: the same type in situation 4 passes once the right
        // is granted, here from the 200 family.
        QTest::newRow("station set to 4 with the 200 right")
            << 50 << 1 << 1 << 4 << QStringList{"200116007"} << false;
    }
    void fuelStationSituationsWhole() {
        QFETCH(int, ponto);
        QFETCH(int, situacaoAntes);
        QFETCH(int, tipo);
        QFETCH(int, situacao);
        QFETCH(QStringList, extra);
        QFETCH(bool, recusa);
        grant(kDireitos20 + extra);
        // Written before the window opens, so that the window loads this value as the situation
        // the point had.
        if (ponto)
            exec(QStringLiteral("UPDATE PONTOAPOIO SET FLSITUACAO = %1 WHERE CDAPOIO = 50")
                     .arg(situacaoAntes));
        auto* w = abreComTipo(ponto, tipo, situacao);
        // In the row that sets a station of situation 1 to 1, type and situation do not change.
        // The remark gives the save something that really differs.
        if (ponto)
            poe(w, "DSOBS", QStringLiteral("REVISTO"));
        boxes_->answer(MsgButton::Yes, ponto ? QStringLiteral("Confirma ALTERAÇÃO?")
                                             : QStringLiteral("Confirma INCLUSÃO?"));
        // The refusal is the same text for a new and for a stored station, and it is information,
        // not an error.
        if (recusa)
            boxes_->answer(
                MsgButton::Ok,
                kdv::test::ExpectedBox{
                    .text = QStringLiteral("Você não tem direitos para criar/alterar o ponto de "
                                           "apoio do tipo: \nPOSTO DE COMBUSTIVEL"),
                    .icon = kdv::ui::MsgIcon::Information});
        w->pbSalva->click();
        checkBoxes();
        if (ponto == 0) {
            // The name is looked up in capitals, as the edit stores it. The count tells the two
            // outcomes apart: 0 when refused and 1 when saved.
            QCOMPARE(pontos(QStringLiteral("DSFANTASIA = 'POSTO NOVO'")), recusa ? 0 : 1);
        } else {
            // The column name is put into the text because a name, unlike a value, cannot be bound
            // as a parameter.
            const auto lido = [this](const char* coluna) {
                return db_
                    ->value(QStringLiteral("SELECT %1 FROM PONTOAPOIO WHERE CDAPOIO = 50")
                                .arg(QLatin1String(coluna)))
                    .toInt();
            };
            // After a refusal both columns must hold what they had, which shows that no part of
            // the change was written.
            QCOMPARE(lido("CDTIPOAPOIO"), recusa ? 1 : tipo);
            QCOMPARE(lido("FLSITUACAO"), recusa ? situacaoAntes : situacao);
        }
    }

    // The restricted types, whole: 4, 11, 12 and 14 refused as the new type and as the type a
    // point had, without the rights; every other type saved.
    void restrictedTypesWhole_data() {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<bool>("restrito");
        // The restricted types are tested with their neighbours: 3 and 5 around 4, 10 and 13
        // around 11 and 12, 13 and 15 around 14. A range used in place of the four values would
        // fail on 13.
        for (int tipo : {3, 4, 5, 10, 11, 12, 13, 14, 15, 30})
            QTest::addRow("type %d", tipo)
                << tipo << (tipo == 4 || tipo == 11 || tipo == 12 || tipo == 14);
    }
    // Two halves with a window each: the type is first given to a new point, then stored in point
    // 51 and changed to a free one. The rights are the four of init() throughout.
    void restrictedTypesWhole() {
        QFETCH(int, tipo);
        QFETCH(bool, restrito);
        // Inserts the type only if it is missing, so 12 keeps its name from init(). A single arg()
        // fills every %1 in the text.
        exec(QStringLiteral("INSERT INTO TIPOPONTOAPOIO (cdtipoapoio, dstipoapoio) SELECT %1, "
                            "'TIPO %1' WHERE NOT EXISTS (SELECT 1 FROM TIPOPONTOAPOIO WHERE "
                            "cdtipoapoio = %1)")
                 .arg(tipo));
        // Read back rather than built, because the refusal quotes the stored description, which
        // for 12 is not "TIPO 12".
        const QString nome =
            db_->value(QStringLiteral("SELECT dstipoapoio FROM TIPOPONTOAPOIO WHERE "
                                      "cdtipoapoio = %1")
                           .arg(tipo))
                .toString();
        // As the new type of a new point.
        auto* w = abre();
        novoPonto(w, tipo, 1);
        salva(w, QStringLiteral("Confirma INCLUSÃO?"),
              restrito ? QStringLiteral("Você não tem direitos para criar/alterar o ponto de apoio "
                                        "do tipo: \n%1\nFavor conversar com o departamento de "
                                        "inteligência.")
                             .arg(nome)
                       : QString());
        checkBoxes();
        // Type and name are both in the condition, so a row stored under another type would not be
        // taken for a success.
        QCOMPARE(pontos(QStringLiteral("CDTIPOAPOIO = %1 AND DSFANTASIA = 'POSTO NOVO'").arg(tipo)),
                 restrito ? 0 : 1);
        // Leaving the refused point: No to saving it leaves nothing behind.
        if (restrito)
            boxes_->answer(MsgButton::No,
                           QStringLiteral("Deseja salvar as MODIFICAÇÕES efetuadas?"));
        // After a refusal the point is still an unsaved insert, so closing asks about the changes.
        // After a successful save no question is queued, and an unexpected one would show up in
        // checkBoxes().
        w->close();
        settle();
        checkBoxes();
        QCOMPARE(pontos(QStringLiteral("DSFANTASIA = 'POSTO NOVO'")), restrito ? 0 : 1);
        // As the type a point had, changed to a free one.
        exec(QStringLiteral("UPDATE PONTOAPOIO SET CDTIPOAPOIO = %1 WHERE CDAPOIO = 51").arg(tipo));
        // A second window, opened after the row was changed, so that the type under test is loaded
        // as the one the point had.
        auto* x = abre(51);
        poe(x, "CDTIPOAPOIO", 2);
        // The text says "POLÍCIA" for each of the four restricted types, unlike the first half,
        // where the type's own name is quoted.
        salva(x, QStringLiteral("Confirma ALTERAÇÃO?"),
              restrito
                  ? QStringLiteral("Você não tem direitos para alterar o ponto de apoio do tipo: "
                                   "\nPOLÍCIA\nFavor conversar com o departamento de inteligência.")
                  : QString());
        checkBoxes();
        // Refused, the row keeps the restricted type; accepted, it has the free type 2.
        QCOMPARE(db_->value(QStringLiteral("SELECT CDTIPOAPOIO FROM PONTOAPOIO WHERE CDAPOIO = 51"))
                     .toInt(),
                 restrito ? tipo : 2);
    }

    // Leaving the CNPJ: a wrong one (a check digit, the length) is told and keeps the focus;
    // an empty or a right one lets it go.
    void cnpjCheckedOnLeaving_data() {
        QTest::addColumn<QString>("digitos");
        QTest::addColumn<bool>("aceito");
        QTest::newRow("empty") << "" << true;
        // The last two digits are computed from the others. For 112223330001 the weighted sum is
        // 102, which leaves 3 when divided by 11, and 11 - 3 = 8; with that 8 included the sum is
        // 120, which leaves 10, and 11 - 10 = 1. Hence 81.
        QTest::newRow("right check digits") << "11222333000181" << true;
        // One more than the right last digit, so the length is good and the check digit alone is
        // at fault.
        QTest::newRow("wrong check digit") << "11222333000182" << false;
        QTest::newRow("one digit short") << "1122233300018" << false;
    }
    // The check runs when the edit loses the focus, not at the save, so the test moves the focus
    // and looks where it ends up.
    void cnpjCheckedOnLeaving() {
        QFETCH(QString, digitos);
        QFETCH(bool, aceito);
        auto* w = abre();
        w->pbNovo->click();
        type(w->dfCGC, digitos);
        // Queued before the focus moves, as the message comes from the move itself.
        if (!aceito)
            boxes_->answer(
                MsgButton::Ok,
                kdv::test::ExpectedBox{
                    .text = QStringLiteral("CPF/CNPJ informado está incorreto. Verifique."),
                    .caption = QStringLiteral("Aviso")});
        // Tries to leave the CNPJ. settle() lets the window take the focus back before the check
        // below.
        w->dfFantasia->setFocus();
        settle();
        // The casts give both branches of the conditional the common type QWidget*, as the two
        // edits are not guaranteed to be of one class.
        QCOMPARE(w->focusWidget(),
                 aceito ? static_cast<QWidget*>(w->dfFantasia) : static_cast<QWidget*>(w->dfCGC));
        checkBoxes();
    }

    // Typed and stored through "&Salvar": names upper case, the CNPJ and the postal code
    // without their masks' literals, the situation 1 and both boxes 0 when left empty, the
    // creating operator and the times set.
    void typedAndStored() {
        // Leaves the situation, both boxes and the operator untouched, so the values found for
        // them in the row are the ones the save supplied.
        auto* w = abre();
        w->pbNovo->click();
        type(w->dfFantasia, QStringLiteral("posto são joão"));
        type(w->dfRazaoSoc, QStringLiteral("auto posto são joão ltda"));
        // Only digits are typed; the mask adds its punctuation on screen, and the stored value
        // must again be the bare 14 digits.
        type(w->dfCGC, QStringLiteral("11222333000181"));
        type(w->dfCEP, QStringLiteral("13010001"));
        poe(w, "CDCID", 3509502);
        poe(w, "CDTIPOAPOIO", 2);
        typeCoordinate(w->strCalcLat, QStringLiteral("22:59:00(S)"));
        typeCoordinate(w->strCalcLong, QStringLiteral("047:00:00(O)"));
        salva(w, QStringLiteral("Confirma INCLUSÃO?"));
        checkBoxes();
        const QList<QVariantList> r = db_->rows(QStringLiteral(
            "SELECT DSFANTASIA, DSRAZAOSOC, NRCGC, NRCEP, FLSITUACAO, FLEXISTEPC, FLINTERNET, "
            "CDOPINCL, CDTIPOAPOIO, CDCID, FLATIVO, DTINCL FROM PONTOAPOIO WHERE CDAPOIO = 101"));
        QCOMPARE(r.size(), 1);
        // The creation time is the twelfth column and differs from run to run, so it is left out
        // here and tested for validity below. The 7 is the operator the test runs as.
        QCOMPARE(r[0].mid(0, 11),
                 (QVariantList{QStringLiteral("POSTO SÃO JOÃO"),
                               QStringLiteral("AUTO POSTO SÃO JOÃO LTDA"),
                               QStringLiteral("11222333000181"), QStringLiteral("13010001"), 1, 0,
                               0, 7, 2, 3509502, 1}));
        QVERIFY(r[0][11].toDateTime().isValid());
    }

    // Every control of the point and of its three grids, each typed or chosen as the operator
    // does, lands in its own column: a new point, and a stored one whose every column held
    // something else (its creation stamps and creating operator kept, the change stamped).
    void everyControlStoredInItsColumn_data() {
        // In the expected rows "agora" stands for a time stamped during the test and "~" for a
        // null. A new point has no change time yet, while a stored one keeps its creation time and
        // operator 4.
        QTest::addColumn<int>("ponto");
        QTest::addColumn<QString>("insercao");
        QTest::addColumn<QString>("criador");
        QTest::addColumn<QString>("alteracao");
        QTest::newRow("new point") << 0 << "agora"
                                   << "7"
                                   << "~";
        QTest::newRow("stored point") << 53 << "2020-01-02 03:04:05.000"
                                      << "4"
                                      << "agora";
    }
    // Fills the whole window once for an insert and once for an update, and compares full rows of
    // the four tables. Two controls swapped between columns would show, since nearly every column
    // is given a value of its own.
    void everyControlStoredInItsColumn() {
        QFETCH(int, ponto);
        QFETCH(QString, insercao);
        QFETCH(QString, criador);
        QFETCH(QString, alteracao);
        exec(
            QStringLiteral("INSERT INTO BandeiraPosto (cdbandposto, dsbandposto) VALUES "
                           "(1, 'SHELL'), (5, 'IPIRANGA')"));
        // One table serves several lists, told apart by dsChave: code 1 is "RUIM" in one and
        // "SIMPLES" in the other. Choosing "BOM" and "DUPLA" must store 3 and 2.
        exec(
            QStringLiteral("INSERT INTO COMBOFIXA (dsChave, cdCodigo, dsDesc) VALUES "
                           "('AVALPAPOIO', 1, 'RUIM'), ('AVALPAPOIO', 3, 'BOM'), "
                           "('TPPISTAS', 1, 'SIMPLES'), ('TPPISTAS', 2, 'DUPLA')"));
        exec(
            QStringLiteral("INSERT INTO Rodovia (cdRod, dsRod) VALUES (330, 'SP-330'), "
                           "(348, 'SP-348')"));
        // Operator 5 is the one stored as having made the survey of point 53 and operator 4 the
        // one chosen below, so the change can be seen.
        exec(
            QStringLiteral("INSERT INTO OP (CDOP, DSNOMEOP, FLATIVO) VALUES (4, 'ANA', 1), "
                           "(5, 'BETO', 1)"));
        exec(
            QStringLiteral("INSERT INTO TiposServicos (cdtiposerv, dstiposerv) VALUES "
                           "(3, 'BORRACHARIA'), (4, 'RESTAURANTE')"));
        // The values differ from those entered below, so a column that the update skipped would
        // still show its old content. The change time is filled too and must be replaced.
        exec(QStringLiteral(
            "INSERT INTO PONTOAPOIO (cdapoio, dsrazaosoc, dsfantasia, nrcgc, flsituacao, "
            "cdtipoapoio, cdbandposto, vlnota, dsobs, cdop, cdopincl, dtincl, dtalter, cdoplevant, "
            "dtlevant, flexistepc, flinternet, dsrua, nrnum, dscompl, dsbairro, nrcep, cdcid, "
            "vllat, vllong, cdRod, vlkm, flcondpista, cdcidsentido, nrfone1, dsSetorFone1, "
            "nrfone2, dsSetorFone2, nrfax, dsemail, dshomepage, nrradio, flativo) VALUES (53, "
            "'VELHA RAZAO', 'VELHO NOME', '11444777000161', 1, 12, 1, 1, 'velha obs', 3, 4, "
            "'2020-01-02 03:04:05', '2021-01-02 03:04:05', 5, '2019-01-01 00:00:00', 0, 1, "
            "'RUA VELHA', '1', 'FUNDOS', 'VILA', '13000001', 3550308, -23.5, -46.5, 348, 10, 1, "
            "3304557, '11111111', 'SETOR 1', '22222222', 'SETOR 2', '33333333', 'v@v.com', "
            "'velha.com', 'R1', 1)"));
        exec(
            QStringLiteral("INSERT INTO contatoapoio (cdcontatoapoio, cdapoio, dscontatoapoio, "
                           "flmanha, fltarde, flnoite, flmadrugada, dtincl, dtalter) VALUES "
                           "(2, 53, 'VELHO', 0, 1, 0, 1, '2020-01-02 03:04:05', NULL)"));
        // The old service has code 4; the one added below has 3, so the two do not collide on the
        // same point.
        exec(
            QStringLiteral("INSERT INTO ServicosApoio (cdapoio, cdtiposerv, vlnota) VALUES "
                           "(53, 4, 1)"));
        // Point 53 is stored with the police type 12, and changing it needs this right even though
        // the new type is free.
        grant(kDireitos20 + QStringList{"200116006"});
        auto* w = abre(ponto);
        if (ponto == 0)
            w->pbNovo->click();
        type(w->dfFantasia, QStringLiteral("posto são joão"));
        type(w->dfRazaoSoc, QStringLiteral("auto posto são joão ltda"));
        type(w->dfCGC, QStringLiteral("11222333000181"));
        // The situation is picked by its caption among the buttons of the group, as the operator
        // sees it; "Averiguando" is expected as 2 in the row.
        for (auto* b : w->rgSituacao->findChildren<QRadioButton*>())
            if (b->text() == QStringLiteral("Averiguando"))
                b->click();
        choose(w->cbTipo, QStringLiteral("RESTAURANTE"));
        choose(w->cbBandeira, QStringLiteral("IPIRANGA"));
        choose(w->cbNota, QStringLiteral("BOM"));
        choose(w->cbOpLevant, QStringLiteral("ANA"));
        type(w->dfDtLevant, QStringLiteral("05/03/2026"));
        w->cbTemPC->click();
        // Point 53 starts with internet 1, so one click brings it to 0. On a new point the box is
        // left alone and must also end as 0, which lets both rows of data share one expected text.
        if (ponto != 0)
            w->cbInternet->click();
        w->mmObs->setPlainText(QStringLiteral("aberto 24h"));
        type(w->dfRua, QStringLiteral("RUA NOVA"));
        type(w->dfNum, QStringLiteral("12B"));
        type(w->dfCompl, QStringLiteral("LOJA 2"));
        type(w->dfBairro, QStringLiteral("CENTRO"));
        type(w->dfCEP, QStringLiteral("13010001"));
        choose(w->cbCidade, QStringLiteral("CAMPINAS - SP"));
        // 22:30:00(S) must be stored as -22.5 and 047:15:00(O) as -47.25: minutes are sixtieths,
        // and south and west are negative.
        typeCoordinate(w->strCalcLat, QStringLiteral("22:30:00(S)"));
        typeCoordinate(w->strCalcLong, QStringLiteral("047:15:00(O)"));
        choose(w->cbRodovia, QStringLiteral("SP-330"));
        type(w->dfKm, QStringLiteral("95"));
        choose(w->cbPista, QStringLiteral("DUPLA"));
        choose(w->cbSentido, QStringLiteral("SÃO JOSÉ - SC"));
        type(w->dfFone1, QStringLiteral("32320001"));
        type(w->dfSetorFone1, QStringLiteral("PORTARIA"));
        type(w->dfFone2, QStringLiteral("32320002"));
        type(w->dfSetorFone2, QStringLiteral("GERENCIA"));
        type(w->dfFax, QStringLiteral("32320003"));
        type(w->dfEmail, QStringLiteral("sj@posto.com"));
        type(w->dfHomePage, QStringLiteral("posto.com"));
        type(w->dfRadio, QStringLiteral("PX-9"));
        // The last edit typed into still has the focus. Leaving it ends its entry, as going on to
        // the next control would.
        w->dfRadio->clearFocus();

        w->btnAddContato->click();
        auto* contatos = w->grdContatos->model();
        // The new row is the last one: row 0 for the new point, which had no contacts, and row 1
        // for point 53, which had one.
        const int c = contatos->rowCount() - 1;
        QVERIFY(contatos->setData(contatos->index(c, 0), QStringLiteral("maria")));
        // Columns 1 to 4 are morning, afternoon, evening and small hours. Setting 1 and 3 while 2
        // and 4 stay untouched must give 1|0|1|0 in the stored row.
        QVERIFY(contatos->setData(contatos->index(c, 1), QStringLiteral("1")));
        QVERIFY(contatos->setData(contatos->index(c, 3), QStringLiteral("1")));
        w->btnAddServico->click();
        auto* servicos = w->grdServicos->model();
        const int s = servicos->rowCount() - 1;
        // The first element names the pair type, which the braces after it then follow. Column 0
        // takes the service by its description, 1 the grade and 2 to 5 the four times.
        for (const auto& [coluna, texto] : {std::pair{0, "BORRACHARIA"},
                                            {1, "3"},
                                            {2, "07:30"},
                                            {3, "18:15"},
                                            {4, "20:00"},
                                            {5, "23:45"}})
            QVERIFY2(servicos->setData(servicos->index(s, coluna), QString::fromUtf8(texto)),
                     texto);
        // The directory and its file are removed when this object goes out of scope, so it has to
        // outlive the click that reads the photo.
        QTemporaryDir dir;
        const QString arquivo = dir.filePath(QStringLiteral("foto.jpg"));
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The length is given as a number: four leading bytes and 22 characters make the 26 bytes
        // expected in the stored row.
        f.write(QByteArray("\xff\xd8\xff\xe0 not much of a picture", 26));
        f.close();
        w->btnAddFoto->click();
        auto* fotos = w->grdFotos->model();
        QVERIFY(fotos->setData(fotos->index(0, 0), QStringLiteral("fachada")));
        // The chooser's answer is queued before the button that opens it is pressed.
        files_->answer(arquivo);
        w->btnEscolheFoto->click();
        // Leaves the window on another page than the first, so that the page shown after the save
        // tells an insert from an update.
        w->pgDados->setCurrentWidget(w->tsFoto);

        salva(w, ponto == 0 ? QStringLiteral("Confirma INCLUSÃO?")
                            : QStringLiteral("Confirma ALTERAÇÃO?"));
        checkBoxes();
        // A new point is shown from its first page again; a changed one stays where it was.
        QCOMPARE(w->pgDados->currentWidget(), ponto == 0 ? w->tsDadosGerais : w->tsFoto);
        // The insert takes the counter's next key, 100 + 1.
        const QString codigo = ponto == 0 ? QStringLiteral("101") : QString::number(ponto);
        KDV_COMPARE_ROWS(
            kdv::test::rows::PontoApoio,
            kdv::test::readRows(kdv::test::rows::PontoApoio, QStringLiteral("cdapoio = ") + codigo),
            QStringList{
                codigo +
                QStringLiteral("|AUTO POSTO SÃO JOÃO LTDA|POSTO SÃO JOÃO|11222333000181|2|2|"
                               "5|3|aberto 24h|7|") +
                criador + u'|' + insercao + u'|' + alteracao +
                QStringLiteral("|4|2026-03-05 00:00:00.000|1|0|RUA NOVA|12B|"
                               "LOJA 2|CENTRO|13010001|3509502|-22.5|-47.25|330|95|2|"
                               "4216602|32320001|PORTARIA|32320002|GERENCIA|32320003|"
                               "sj@posto.com|posto.com|PX-9|1")});
        // The contact that was already there must come back unchanged, with its change time still
        // null, since nothing in that row was edited.
        const QStringList contatosAntes =
            ponto == 0
                ? QStringList{}
                : QStringList{QStringLiteral("2|53|VELHO|0|1|0|1|2020-01-02 03:04:05.000|~")};
        KDV_COMPARE_ROWS(kdv::test::rows::ContatoApoio,
                         kdv::test::readRows(kdv::test::rows::ContatoApoio,
                                             QStringLiteral("cdapoio = ") + codigo),
                         contatosAntes + QStringList{QStringLiteral("11|") + codigo +
                                                     QStringLiteral("|MARIA|1|0|1|0|agora|agora")});
        // The stored service has a grade but no times, hence the four "~".
        const QStringList servicosAntes =
            ponto == 0 ? QStringList{} : QStringList{QStringLiteral("53|4|1|~|~|~|~")};
        // The added service is listed before the old one: 3 comes before 4, whatever the order of
        // insertion. A time of day is stored on the date 1899-12-30, so 07:30 appears with that
        // day.
        KDV_COMPARE_ROWS(
            kdv::test::rows::ServicosApoio,
            kdv::test::readRows(kdv::test::rows::ServicosApoio,
                                QStringLiteral("cdapoio = ") + codigo),
            QStringList{codigo + QStringLiteral("|3|3|1899-12-30 07:30:00.000|"
                                                "1899-12-30 18:15:00.000|1899-12-30 20:00:00.000|"
                                                "1899-12-30 23:45:00.000")} +
                servicosAntes);
        // The picture is compared by its length and MD5 digest, which keeps the expected text
        // readable. Key 21 is the photo counter's 20 plus one.
        KDV_COMPARE_ROWS(
            kdv::test::rows::FotoApoio,
            kdv::test::readRows(kdv::test::rows::FotoApoio, QStringLiteral("cdapoio = ") + codigo),
            QStringList{QStringLiteral("21|") + codigo +
                        QStringLiteral("|fachada|26 bytes %1|7|agora|agora")
                            .arg(QString::fromLatin1(
                                QCryptographicHash::hash(
                                    QByteArray("\xff\xd8\xff\xe0 not much of a picture", 26),
                                    QCryptographicHash::Md5)
                                    .toHex()))});
    }

    // A stored contact, service and photo of a stored point, every column the operator can change
    // changed: the update writes each one, the contact's and the photo's change stamped and their
    // inclusion kept.
    void storedChildRowsChangedWhole() {
        exec(
            QStringLiteral("INSERT INTO COMBOFIXA (dsChave, cdCodigo, dsDesc) VALUES "
                           "('AVALPAPOIO', 1, 'RUIM'), ('AVALPAPOIO', 3, 'BOM')"));
        exec(
            QStringLiteral("INSERT INTO TiposServicos (cdtiposerv, dstiposerv) VALUES "
                           "(3, 'BORRACHARIA'), (4, 'RESTAURANTE')"));
        // The flags are stored as 0, 1, 0, 1 and typed below as 1, 0, 1, 0, so each of the four
        // has to change.
        exec(
            QStringLiteral("UPDATE contatoapoio SET flmanha = 0, fltarde = 1, flnoite = 0, "
                           "flmadrugada = 1, dtincl = '2020-01-02 03:04:05' WHERE "
                           "cdcontatoapoio = 1"));
        // The grade, the service and all four times differ from the ones typed below.
        exec(
            QStringLiteral("INSERT INTO ServicosApoio (cdapoio, cdtiposerv, vlnota, "
                           "vlhoraininormal, vlhorafimnormal, vlhorainiespecial, "
                           "vlhorafimespecial) VALUES (50, 4, 1, '1899-12-30 01:00:00', "
                           "'1899-12-30 02:00:00', '1899-12-30 03:00:00', "
                           "'1899-12-30 04:00:00')"));
        // The length is explicit, so the content does not depend on where a text would end.
        const QByteArray foto("\xff\xd8\xff\xe0", 4);
        // The picture is bound as a parameter, as raw bytes cannot be written into the text of the
        // statement.
        db_->exec(
            QStringLiteral("INSERT INTO FOTOAPOIO (cdfotoapoio, cdapoio, dsfotoapoio, blfotoapoio, "
                           "cdop, dtincl, dtalter) VALUES (5, 50, 'velha', :FOTO, 3, "
                           "'2020-01-02 03:04:05', NULL)"),
            {{QStringLiteral("FOTO"), foto}});
        grant(kDireitos20 + QStringList{"200116006"});
        auto* w = abre(50);
        // Changes the point itself as well, so parent and children are saved together in one
        // confirmation.
        type(w->dfFantasia, QStringLiteral("posto graal novo"));
        // The operator's texts typed into the cells of a grid's only row.
        const auto digita = [](QAbstractItemModel* grade,
                               std::initializer_list<std::pair<int, const char*>> celulas) {
            // Exactly one row makes index 0 the stored row and not one added by mistake. A failure
            // here returns from the lambda only.
            QCOMPARE(grade->rowCount(), 1);
            for (const auto& [coluna, texto] : celulas)
                QVERIFY2(grade->setData(grade->index(0, coluna), QString::fromUtf8(texto)), texto);
        };
        // Both a 1 and a 0 are typed: clearing a flag must be written just as setting it.
        digita(w->grdContatos->model(), {{0, "novo"}, {1, "1"}, {2, "0"}, {3, "1"}, {4, "0"}});
        digita(
            w->grdServicos->model(),
            {{0, "BORRACHARIA"}, {1, "3"}, {2, "07:30"}, {3, "18:15"}, {4, "20:00"}, {5, "23:45"}});
        digita(w->grdFotos->model(), {{0, "fachada nova"}});
        salva(w, QStringLiteral("Confirma ALTERAÇÃO?"));
        checkBoxes();
        KDV_COMPARE_ROWS(
            kdv::test::rows::ContatoApoio,
            kdv::test::readRows(kdv::test::rows::ContatoApoio, QStringLiteral("cdapoio = 50")),
            QStringList{QStringLiteral("1|50|NOVO|1|0|1|0|2020-01-02 03:04:05.000|agora")});
        // The service code changes from 4 to 3, and one row is expected. An update that looked for
        // the row under its new code would leave the old one behind.
        KDV_COMPARE_ROWS(
            kdv::test::rows::ServicosApoio,
            kdv::test::readRows(kdv::test::rows::ServicosApoio, QStringLiteral("cdapoio = 50")),
            QStringList{QStringLiteral("50|3|3|1899-12-30 07:30:00.000|1899-12-30 18:15:00.000|"
                                       "1899-12-30 20:00:00.000|1899-12-30 23:45:00.000")});
        // The key 5 and the creation time stay, while the operator goes from 3 to 7 and the change
        // time is set.
        KDV_COMPARE_ROWS(
            kdv::test::rows::FotoApoio,
            kdv::test::readRows(kdv::test::rows::FotoApoio, QStringLiteral("cdapoio = 50")),
            QStringList{
                QStringLiteral("5|50|fachada nova|4 bytes %1|7|2020-01-02 03:04:05.000|agora")
                    .arg(QString::fromLatin1(
                        QCryptographicHash::hash(foto, QCryptographicHash::Md5).toHex()))});
    }

    // The web map's use by this window: one row opened when it is shown, closed when it goes.
    void mapUseRecorded() {
        // The row is read twice, while the window is open and after it has gone, so the same
        // record must be completed and not a second one written.
        auto* w = abre(50);
        QVERIFY(w);
        // Everything up to the closing time, shared by both comparisons; "agora" is the opening
        // time.
        const QString aberta = QStringLiteral("2|7|%1|frmCadPApoio|agora|")
                                   .arg(kdv::AppIdentity::instance().exeFileName());
        // While the window is open the closing time is null.
        KDV_COMPARE_ROWS(kdv::test::rows::LogUtilizacaoMapa,
                         kdv::test::readRows(kdv::test::rows::LogUtilizacaoMapa),
                         QStringList{aberta + u'~'});
        // settle() lets the closing finish before the row is read again.
        w->closeForm();
        settle();
        KDV_COMPARE_ROWS(kdv::test::rows::LogUtilizacaoMapa,
                         kdv::test::readRows(kdv::test::rows::LogUtilizacaoMapa),
                         QStringList{aberta + QStringLiteral("agora")});
    }

    // The area code beside the city: the city's code framed, "(0xx)" for a city without one,
    // nothing for a point without a city.
    void areaCodeOfTheCity_data() {
        QTest::addColumn<int>("ponto");
        QTest::addColumn<QString>("ddd");
        // Point 50's city has area code 19; point 52's has a null one. Both are read as the window
        // loads them, while 0 stands for a new point whose city was not chosen.
        QTest::newRow("city with a code") << 50 << "(0xx19)";
        QTest::newRow("city without one") << 52 << "(0xx)";
        QTest::newRow("no city") << 0 << "";
    }
    void areaCodeOfTheCity() {
        QFETCH(int, ponto);
        QFETCH(QString, ddd);
        auto* w = abre(ponto);
        // For the empty case the point is put into insertion, so the label is checked on a point
        // being created and not merely on a window without one.
        if (ponto == 0)
            w->pbNovo->click();
        QCOMPARE(w->lbDDD->text(), ddd);
    }

    // "Novo" puts the loaded map back to its overview: the shapes removed, centred on Brazil at
    // zoom 3.
    void newPointResetsTheMap() {
        auto* w = abre();
        QVERIFY(w);
        // Drops what the opening of the window sent, so the list holds what "Novo" causes.
        page_->scripts.clear();
        w->pbNovo->click();
        settle();
        // The comparison is exact, leading and trailing spaces included, and so is the order: the
        // shapes go first, then the centre, then the zoom.
        const QStringList esperado{
            " removerPoligono();", "removerCirculoMapa();", "removerMarkerMapa();",
            " CentralizaPontoMapa(-15.7699298,-40.4469157); ", "map.setZoom(3);"};
        // Comes before mid(), whose start would be negative with too few scripts. The failure text
        // lists what was really sent.
        QVERIFY2(page_->scripts.size() >= esperado.size(), qPrintable(page_->scripts.join(u'\n')));
        // Compares the tail only: scripts sent before these five are allowed, but none after them.
        QCOMPARE(page_->scripts.mid(page_->scripts.size() - esperado.size()), esperado);
        checkBoxes();
    }

    // The generated key is tested before the row is written. With a key of 0 the save ends in a
    // message, and the point stays in insertion so that the operator can try again without typing
    // it anew.
    void aKeyBelowOneStopsTheSave() {
        auto* w = abre();
        novoPonto(w);
        // Key generation is replaced for as long as this object lives, which is until the end of
        // the test, so it has to be made before the save.
        const kdv::test::ScriptedKeys semChave(0);
        salva(w, QStringLiteral("Confirma INCLUSÃO?"),
              QStringLiteral("O código gerado não é válido. Por favor, tente novamente."));
        checkBoxes();
        QCOMPARE(boxes_->shown().last().caption, QStringLiteral("Aviso"));
        // No row was written under the key 0.
        QCOMPARE(pontos(), 3);
        QCOMPARE(w->QueryPri->state(), DataSetState::Insert);
    }

    // A new point: its defaults, the children receive its code, it goes into the stretch nearby
    // and the window is left unmodified.
    void aNewPointSavesItsChildrenAndGoesIntoStretches() {
        exec(
            QStringLiteral("INSERT INTO TiposServicos (cdtiposerv, dstiposerv) VALUES (3, "
                           "'BORRACHARIA')"));
        // A stretch with two points of its own, one on each side of the new point, which makes the
        // place of the insertion certain.
        exec(QStringLiteral("INSERT INTO TRECHO (CDTRECHO, FLALTERACAO) VALUES (8, 0)"));
        // The new point is at -22.98333, -47.0. These two are at -22.98, -46.995 and -22.99,
        // -47.005, so it lies between them and has to become number 2 of the stretch.
        exec(
            QStringLiteral("INSERT INTO PONTOSTRECHO (CDPONTO, CDTRECHO, VLSEQ, VLLAT, VLLONG, "
                           "FLTIPOPONTO) VALUES (80, 8, 1, -22.98, -46.995, 0), (81, 8, 2, -22.99, "
                           "-47.005, 0)"));
        auto* w = abre();
        novoPonto(w);
        w->btnAddContato->click();
        auto* contatos = w->grdContatos->model();
        // Row 0, since a point not saved yet has no contacts. The row was added while the point
        // still had no code, so the save has to fill it in.
        QVERIFY(contatos->setData(contatos->index(0, 0), QStringLiteral("maria")));
        w->btnAddServico->click();
        auto* servicos = w->grdServicos->model();
        QVERIFY(servicos->setData(servicos->index(0, 0), QStringLiteral("BORRACHARIA")));
        // Column 2 is the start of the normal hours, stored as VLHORAININORMAL.
        QVERIFY(servicos->setData(servicos->index(0, 2), QStringLiteral("07:30")));
        salva(w, QStringLiteral("Confirma INCLUSÃO?"));
        checkBoxes();
        const auto p =
            rows(QStringLiteral("SELECT FLSITUACAO, FLEXISTEPC, FLINTERNET, FLATIVO, "
                                "CDOPINCL FROM PONTOAPOIO WHERE CDAPOIO = 101"));
        QCOMPARE(p.size(), 1);
        // Situation 1, both boxes 0, active 1 and creating operator 7. The test set none of them
        // except the situation.
        QCOMPARE(p[0], (QVariantList{1, 0, 0, 1, 7}));
        // Contact 11 is the counter's 10 plus one, and its CDAPOIO of 101 shows that it was given
        // the key drawn for the point.
        QCOMPARE(rows(QStringLiteral("SELECT CDCONTATOAPOIO, CDAPOIO, DSCONTATOAPOIO FROM "
                                     "CONTATOAPOIO WHERE CDAPOIO = 101")),
                 (QList<QVariantList>{{11, 101, QStringLiteral("MARIA")}}));
        const auto s =
            rows(QStringLiteral("SELECT CDTIPOSERV, VLHORAININORMAL FROM SERVICOSAPOIO "
                                "WHERE CDAPOIO = 101"));
        QCOMPARE(s.size(), 1);
        QCOMPARE(s[0][0].toInt(), 3);
        // Only the time is compared; the date part is covered by everyControlStoredInItsColumn.
        QCOMPARE(s[0][1].toDateTime().time(), QTime(7, 30));
        // Found by the new point's code, which also shows that the stretch row was linked to it.
        QCOMPARE(db_->value(QStringLiteral("SELECT VLSEQ FROM PONTOSTRECHO WHERE CDAPOIO = 101"))
                     .toInt(),
                 2);
        // With the mark cleared and the dataset browsing, closing the window has nothing to ask
        // about.
        QVERIFY(!w->Modificado);
        QCOMPARE(w->QueryPri->state(), DataSetState::Browse);
    }

    // Time cells: a text that is not a time is refused with its message.
    void timeCellsRefuseWhatDoesNotConvert_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("aceito");
        QTest::newRow("time") << "08:30" << true;
        QTest::newRow("not a time") << "25:99" << false;
        // An empty text is not taken as "no time": it is refused with the same message as 25:99.
        QTest::newRow("empty") << "" << false;
    }
    void timeCellsRefuseWhatDoesNotConvert() {
        QFETCH(QString, texto);
        QFETCH(bool, aceito);
        auto* w = abre(50);
        w->btnAddServico->click();
        if (!aceito)
            boxes_->answer(MsgButton::Ok, QStringLiteral("Data Inválida"));
        auto* m = w->grdServicos->model();
        // setData() itself reports the refusal, so a view would know that the cell did not take
        // the text.
        QCOMPARE(m->setData(m->index(0, 2), texto), aceito);
        checkBoxes();
        if (!aceito)
            QCOMPARE(boxes_->shown().last().caption, QStringLiteral("Aviso"));
        // A refused text must not stay visible; the cell of the new row is empty again.
        QCOMPARE(m->index(0, 2).data().toString(), aceito ? texto : QString());
        // Holds in the refused cases too, since adding the service row already changes the point.
        QVERIFY(w->Modificado);
    }

    // A click while browsing changes nothing; while editing it places the point, and an empty
    // answer of the page keeps the street and postal code typed.
    void mapClicks_data() {
        QTest::addColumn<bool>("editando");
        QTest::addColumn<QString>("resposta");
        QTest::addColumn<QString>("rua");
        QTest::addColumn<QString>("cep");
        QTest::newRow("browsing") << false << ""
                                  << "ROD ANHANGUERA"
                                  << "13000000";
        QTest::newRow("editing, empty answer") << true << ""
                                               << "RUA DIGITADA"
                                               << "13000000";
        // The page answers with the street and the postal code separated by a bar, and each part
        // goes to its own field.
        QTest::newRow("editing, answer") << true << "AV BRASIL|13010000"
                                         << "AV BRASIL"
                                         << "13010000";
    }
    // Sends two clicks and compares the scripts and fields after them. The dataset's state
    // decides: browsing must leave everything as stored.
    void mapClicks() {
        QFETCH(bool, editando);
        QFETCH(QString, resposta);
        QFETCH(QString, rua);
        QFETCH(QString, cep);
        auto* w = abre(50);
        // The circle drawn on opening has to be out of the way, as the browsing case demands that
        // no script follows the clicks.
        esperaMapa();
        // Typing into the street puts the stored point into editing, and the text also shows
        // whether an empty answer would overwrite it.
        if (editando)
            type(w->dfRua, QStringLiteral("rua digitada"));
        // Plays the page's address search: the script that asks for it gets the answer of the data
        // row, delivered later as a real page would and not from within the call.
        page_->onScript = [&](const QString& s) {
            if (s.contains(QStringLiteral("pesquisarEnderecoLatLong")))
                page_->answerLater(resposta);
        };
        page_->scripts.clear();
        // Two clicks at different places: the fields must follow the second one, while the scripts
        // must show a circle for both.
        page_->say(QStringLiteral("event=mapclick&x=-22.95&y=-47.05&tourlvalue=-22.95,-47.05&"));
        page_->say(QStringLiteral("event=mapclick&x=-22.96&y=-47.04&tourlvalue=-22.96,-47.04&"));
        settle();
        const QString scripts = page_->scripts.join(u'\n');
        if (!editando) {
            QVERIFY2(page_->scripts.isEmpty(), qPrintable(scripts));
            QCOMPARE(campo(w, "VLLAT").toDouble(), -22.9);
        } else {
            // The two clicks are drawn differently: the first circle has 400 as its third
            // argument, the second 30.
            QVERIFY2(scripts.contains(QStringLiteral("addCirculoMapa(-22.95,-47.05,400,")),
                     qPrintable(scripts));
            QVERIFY2(scripts.contains(QStringLiteral("addCirculoMapa(-22.96,-47.04,30,")),
                     qPrintable(scripts));
            // From the second click: 0.96 of a degree is 57.6 minutes and 0.6 of a minute is 36
            // seconds, so -22.96 reads 22:57:36(S). In the same way 0.04 gives 2.4 minutes, or
            // 02:24.
            QCOMPARE(w->strCalcLat->text(), QStringLiteral("22:57:36(S)"));
            QCOMPARE(w->strCalcLong->text(), QStringLiteral("047:02:24(O)"));
        }
        QCOMPARE(campo(w, "DSRUA").toString(), rua);
        QCOMPARE(campo(w, "NRCEP").toString(), cep);
        checkBoxes();
    }

    // Drops are taken from the frame's four coordinate texts only, and only while editing.
    void drops_data() {
        QTest::addColumn<QString>("origem");
        QTest::addColumn<bool>("editando");
        QTest::addColumn<QString>("latitude");  // the text shown after the drop
        // 22:30:00(S) is the dropped value and 22:54:00(S) the stored -22.9, so the text left in
        // the edit tells whether the drop was taken.
        QTest::newRow("lbLat") << "lbLat" << true << "22:30:00(S)";
        QTest::newRow("lbLatFloat") << "lbLatFloat" << true << "22:30:00(S)";
        // Has the right format and the point is being edited, yet it is ignored without a message
        // because it does not come from one of the labels.
        QTest::newRow("foreign text") << "" << true << "22:54:00(S)";
        QTest::newRow("not editing") << "lbLat" << false << "22:54:00(S)";
    }
    void drops() {
        QFETCH(QString, origem);
        QFETCH(bool, editando);
        QFETCH(QString, latitude);
        auto* w = abre(50);
        // A remark is enough to put the point into editing without touching the coordinates.
        if (editando)
            poe(w, "DSOBS", QStringLiteral("x"));
        auto* f = w->frameGoogleMap1;
        // Set by hand in place of a movement over the map. Both labels carry the same latitude,
        // one as degrees and one as a decimal number.
        f->lbLat->setText(QStringLiteral("22:30:00(S)"));
        // Written with the decimal separator of the current locale; -22.5 must come out as
        // 22:30:00(S) in the edit.
        f->lbLatFloat->setText(QLocale().toString(-22.5, 'f', 10));
        std::unique_ptr<QMimeData> dados;
        // The label hands over a new data object, and the test owns it. It has to live until the
        // drop event has been handled.
        if (origem == u"lbLat")
            dados.reset(f->lbLat->DadosArraste());
        else if (origem == u"lbLatFloat")
            dados.reset(f->lbLatFloat->DadosArraste());
        else {
            // The same characters as the label's, but as plain text, so the origin of the data is
            // what differs.
            dados = std::make_unique<QMimeData>();
            dados->setText(QStringLiteral("22:30:00(S)"));
        }
        // The message is expected for a drop from a label while browsing.
        if (!editando)
            boxes_->answer(MsgButton::Ok, QStringLiteral("É necessário que o registro atual esteja "
                                                         "em modo de Inclusão ou Edição."));
        // As the window system delivers it: the drag enters the edit, then drops there.
        QDragEnterEvent entrada(QPoint(5, 5), Qt::CopyAction, dados.get(), Qt::LeftButton,
                                Qt::NoModifier);
        // sendEvent() returns when the event has been handled, so nothing has to settle between
        // the two steps.
        QApplication::sendEvent(w->strCalcLat, &entrada);
        QDropEvent soltura(QPointF(5, 5), Qt::CopyAction, dados.get(), Qt::LeftButton,
                           Qt::NoModifier);
        QApplication::sendEvent(w->strCalcLat, &soltura);
        checkBoxes();
        if (!editando)
            QCOMPARE(boxes_->shown().last().caption, QStringLiteral("Aviso!"));
        QCOMPARE(w->strCalcLat->text(), latitude);
    }

    // A photo no larger than BLOBSIZE whole kilobytes is taken; one kilobyte more is refused.
    void photoSizeLimit_data() {
        QTest::addColumn<int>("bytes");
        QTest::addColumn<bool>("aceita");
        // The size is counted in whole kilobytes: 263167 / 1024 is 256.999, which counts as 256
        // and passes, while 263168 is exactly 257 * 1024 and is refused. One byte separates the
        // two rows.
        QTest::newRow("256 Kb") << 263167 << true;
        QTest::newRow("257 Kb") << 263168 << false;
    }
    // Builds a file of exactly the wanted size that still opens as a picture, chooses it for a new
    // photo row and checks both the field and the preview.
    void photoSizeLimit() {
        QFETCH(int, bytes);
        QFETCH(bool, aceita);
        QTemporaryDir dir;
        const QString arquivo = dir.filePath(QStringLiteral("foto.jpg"));
        // A very small picture, so that its JPEG is far below the limit and can be filled up to
        // the size wanted.
        QImage imagem(8, 8, QImage::Format_RGB32);
        imagem.fill(Qt::red);
        QByteArray jpeg;
        {
            // The block ends the buffer before the bytes are appended to the array it writes into.
            QBuffer b(&jpeg);
            b.open(QIODevice::WriteOnly);
            imagem.save(&b, "JPEG");
        }
        // The zeros go after the end of the picture data, where the decoder no longer looks, so
        // the file grows and the image stays readable.
        jpeg.append(QByteArray(bytes - jpeg.size(), '\0'));
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(jpeg);
        f.close();
        auto* w = abre(50);
        // The photo needs a row of its own before a file can be chosen for it.
        w->btnAddFoto->click();
        files_->answer(arquivo);
        if (!aceita)
            boxes_->answer(MsgButton::Ok,
                           QStringLiteral("A foto não pode ter mais do que 256Kb de tamanho. Por "
                                          "favor, edite-a e diminua seu tamanho. Tamanho atual: "
                                          "257Kb."));
        w->btnEscolheFoto->click();
        checkBoxes();
        QCOMPARE(files_->requests().last().title, QStringLiteral("Selecione a imagem"));
        // When refused the field stays empty; when accepted it holds the whole file, padding
        // included.
        QCOMPARE(w->qryFotos->fieldByName(QStringLiteral("BLFOTOAPOIO")).asBytes().size(),
                 aceita ? bytes : 0);
        // The preview follows the field: a picture is shown when the photo was taken and none when
        // it was refused.
        QCOMPARE(!w->imgFoto->pixmap().isNull(), aceita);
    }

    void deleteNeedsPermissionAndConfirmation_data() {
        QTest::addColumn<bool>("permitido");
        QTest::addColumn<MsgButton>("resposta");
        // The answer in this row is not used: without permission there is no question, just a
        // message to close.
        QTest::newRow("without permission") << false << MsgButton::No;
        QTest::newRow("answered No") << true << MsgButton::No;
        QTest::newRow("answered Yes") << true << MsgButton::Yes;
    }
    // Deleting needs a row in PERMISSAOEXCLUIRPONTOAPOIO besides the right to the button. On Yes
    // the point's links are removed and the point is marked inactive; otherwise nothing may
    // change.
    void deleteNeedsPermissionAndConfirmation() {
        QFETCH(bool, permitido);
        QFETCH(MsgButton, resposta);
        grant(kDireitos20);
        if (permitido)
            exec(QStringLiteral("INSERT INTO PERMISSAOEXCLUIRPONTOAPOIO (CDOP) VALUES (7)"));
        // Point 51 gets links of its own, so that a delete without the right condition would be
        // noticed.
        exec(
            QStringLiteral("INSERT INTO PONTOAPOIOCLIENTE (cdcli, cdapoio) VALUES (246116, 50), "
                           "(300, 51)"));
        exec(
            QStringLiteral("INSERT INTO PONTOSROTACLI (CDPONTOROTACLI, CDCLI, CDROTA, CDAPOIO) "
                           "VALUES (1, 246116, 1, 50)"));
        exec(
            QStringLiteral("INSERT INTO PONTOSTRECHO (CDPONTO, CDTRECHO, VLSEQ, FLTIPOPONTO, "
                           "CDAPOIO) VALUES (1, 1, 1, 1, 50), (2, 1, 2, 1, 51)"));
        auto* w = abre(50);
        // Both conditions are needed for anything to be removed; the expected counts below follow
        // from this flag.
        const bool apaga = permitido && resposta == MsgButton::Yes;
        if (!permitido) {
            boxes_->answer(MsgButton::Ok,
                           QStringLiteral("Você não tem permissão para executar esta operação. "
                                          "Por favor, contate seu supervisor."));
        } else {
            // Answered without a text, as the question is long; its beginning, caption and default
            // button are checked afterwards.
            boxes_->answer(resposta);
            if (apaga)
                boxes_->answer(MsgButton::Ok,
                               QStringLiteral("Ponto de apoio excluído com sucesso!"));
        }
        w->pbExclui->click();
        checkBoxes();
        if (permitido) {
            // The question is the first box; with the answer Yes the message of success comes
            // after it.
            const auto& pergunta = boxes_->shown().at(0);
            QVERIFY(pergunta.text.startsWith(
                QStringLiteral("Para continuar a exclusão deste ponto de apoio, você deverá")));
            QCOMPARE(pergunta.caption, QStringLiteral("Confirmação"));
            // With No as the default, pressing Enter does not delete the point.
            QCOMPARE(pergunta.defaultButton, MsgButton::No);
        }
        const auto n = [this](const QString& sql) { return db_->value(sql).toInt(); };
        QCOMPARE(n(QStringLiteral("SELECT COUNT(*) FROM PONTOAPOIOCLIENTE WHERE cdapoio = 50")),
                 apaga ? 0 : 1);
        QCOMPARE(n(QStringLiteral("SELECT COUNT(*) FROM PONTOSROTACLI WHERE CDAPOIO = 50")),
                 apaga ? 0 : 1);
        QCOMPARE(n(QStringLiteral("SELECT COUNT(*) FROM PONTOSTRECHO WHERE CDAPOIO = 50")),
                 apaga ? 0 : 1);
        // The point is taken out of use by its flag, going from 1 to 0.
        QCOMPARE(n(QStringLiteral("SELECT FLATIVO FROM PONTOAPOIO WHERE CDAPOIO = 50")),
                 apaga ? 0 : 1);
        QCOMPARE(pontos(), 3);  // the row stays for history
        QCOMPARE(n(QStringLiteral("SELECT COUNT(*) FROM PONTOSTRECHO WHERE CDAPOIO = 51")), 1);
        // The window lets go of the deleted point: its dataset is empty. Otherwise point 50 is
        // still loaded.
        QCOMPARE(w->QueryPri->recordCount(), apaga ? 0 : 1);
    }

    // The city's name stands for a state abbreviation that begins with a digit.
    void clipboardText_data() {
        QTest::addColumn<int>("ponto");
        QTest::addColumn<QString>("sigla");  // the Paraguayan state's abbreviation
        QTest::addColumn<QString>("texto");
        // The changed abbreviation belongs to state 903, not to the state of point 50's city, so
        // this text shows the ordinary case with "SP".
        QTest::newRow("state letters")
            << 50 << "14"
            << "POSTO GRAAL - CAMPINAS/SP - LATITUDE: 22:54:00(S) LONGITUDE: 047:03:36(O)";
        // Seconds are rounded: 0.0611 of a degree is 3.666 minutes and 0.666 of a minute is 39.96
        // seconds, shown as 40. The longitude's 0.3069 gives 18 minutes and 24.84 seconds, shown
        // as 25.
        QTest::newRow("state digits") << 52 << "14"
                                      << "POSTO SALTO - SALTO DEL GUAIRÁ/SALTO DEL GUAIRÁ - "
                                         "LATITUDE: 24:03:40(S) LONGITUDE: 054:18:25(O)";
        // One digit at the start is enough for the city's name to be used; the rest of the
        // abbreviation does not matter.
        QTest::newRow("state digit first") << 52 << "1C"
                                           << "POSTO SALTO - SALTO DEL GUAIRÁ/SALTO DEL GUAIRÁ - "
                                              "LATITUDE: 24:03:40(S) LONGITUDE: 054:18:25(O)";
        // A digit further on does not count, so "C1" is kept.
        QTest::newRow("state digit last")
            << 52 << "C1"
            << "POSTO SALTO - SALTO DEL GUAIRÁ/C1 - LATITUDE: 24:03:40(S) LONGITUDE: 054:18:25(O)";
    }
    void clipboardText() {
        QFETCH(int, ponto);
        QFETCH(QString, sigla);
        QFETCH(QString, texto);
        // Stored before the window opens, because the point's state is read from there.
        exec(QStringLiteral("UPDATE estado SET dsSiglaUF = '%1' WHERE cdUF = 903").arg(sigla));
        auto* w = abre(ponto);
        // Cleared so that a text left by the previous row cannot pass for the result.
        QGuiApplication::clipboard()->clear();
        w->btnCopiarDados->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), texto);
    }

    // --- making the point a customer's recipient

    void recipientChecksInOrder_data() {
        // One row without a customer, one for each of the eight columns alone and seven with all
        // later ones missing too, which makes 16.
        QTest::addColumn<int>("ponto");
        QTest::addColumn<int>("cliente");         // 0: none chosen
        QTest::addColumn<QStringList>("faltam");  // columns emptied before the action
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("no customer") << 50 << 0 << QStringList() << "Informe o cliente";
        // One column missing, then that column and every column checked after it: the first
        // check's message wins.
        const QStringList colunas{"nrcgc",    "cdcid", "dsrua", "nrnum",
                                  "dsbairro", "nrcep", "VLLAT", "VLLONG"};
        // The three lists run in step: position i is the column, its name in the test and its
        // message, in the order of the checks. A new check has to be inserted at the same place in
        // each.
        const QStringList nomes{"cnpj",     "city",        "street",   "number",
                                "district", "postal code", "latitude", "longitude"};
        const QStringList mensagens{
            "Ponto de apoio sem cgc.",      "Ponto de apoio sem cidade.",
            "Ponto de apoio sem rua.",      "Ponto de apoio sem nro.",
            "Ponto de apoio sem bairro.",   "Ponto de apoio sem cep.",
            "Ponto de apoio sem latitude.", "Ponto de apoio sem longitude."};
        for (int i = 0; i < colunas.size(); ++i) {
            QTest::newRow(qPrintable(nomes[i]))
                << 50 << 300 << QStringList{colunas[i]} << mensagens[i];
            // The last column has none after it, so its second row would repeat the first. mid(i)
            // takes the column itself and the rest.
            if (i + 1 < colunas.size())
                QTest::newRow(qPrintable(nomes[i] + QStringLiteral(" and every later one")))
                    << 50 << 300 << colunas.mid(i) << mensagens[i];
        }
    }
    // Empties the given columns, opens the panel for point 50 and imports. The first column
    // missing must give its message and nothing may be written.
    void recipientChecksInOrder() {
        QFETCH(int, ponto);
        QFETCH(int, cliente);
        QFETCH(QStringList, faltam);
        QFETCH(QString, mensagem);
        exec(
            QStringLiteral("INSERT INTO CADASTROPFJ (CdPFJ, dsNome) VALUES (300, 'CLIENTE "
                           "COMUM')"));
        exec(QStringLiteral("INSERT INTO Cliente (cdCli, flsituacao) VALUES (300, 1)"));
        // The coordinates are emptied while the panel is shown: without them it does not open.
        QStringList coordenadas;
        // The two coordinates are spelled with a capital VL in the data and so are set aside here,
        // while the other columns are emptied in the database before the window opens.
        for (const QString& falta : faltam)
            if (falta.startsWith(QLatin1String("VL")))
                coordenadas << falta;
            else
                exec(QStringLiteral("UPDATE PONTOAPOIO SET %1 = NULL WHERE cdapoio = 50")
                         .arg(falta));
        auto* w = abre(ponto);
        w->btnTornarDestinatario->click();
        QVERIFY(w->pnDestinatario->isVisibleTo(w));
        QVERIFY(!w->pgDados->isVisibleTo(w));
        // Emptied in the loaded dataset, which moves it into editing; the import therefore looks
        // at the window's values and not at the stored row.
        for (const QString& coordenada : coordenadas)
            poe(w, coordenada.toLatin1().constData(), QVariant());
        if (cliente)
            choose(w->cbClienteDest, QStringLiteral("CLIENTE COMUM"));
        boxes_->answer(MsgButton::Ok, mensagem);
        w->btnImportar->click();
        checkBoxes();
        // A single box even when several columns are missing: the first failed check ends the
        // action.
        QCOMPARE(boxes_->shown().size(), 1);
        QCOMPARE(boxes_->shown().last().icon, kdv::ui::MsgIcon::Information);
        // The panel stays open, so the choice can be corrected and tried again.
        QVERIFY(w->pnDestinatario->isVisibleTo(w));
        QCOMPARE(db_->value(QStringLiteral("SELECT COUNT(*) FROM CLIDESTINATARIO")).toInt(), 0);
    }

    void recipientNeedsCoordinates_data() {
        QTest::addColumn<QString>("falta");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("latitude") << "vllat"
                                  << "Latitude está em branco, impossibilitando a importação";
        QTest::newRow("longitude") << "vllong"
                                   << "Longitude está em branco, impossibilitando a importação";
    }
    // The coordinates are tested already on the button that opens the panel. This is an error that
    // stops the operator there, unlike the information shown by the later checks.
    void recipientNeedsCoordinates() {
        QFETCH(QString, falta);
        QFETCH(QString, mensagem);
        // Stored before the window opens, so the point is loaded without the coordinate and no
        // editing is involved.
        exec(QStringLiteral("UPDATE PONTOAPOIO SET %1 = NULL WHERE cdapoio = 50").arg(falta));
        auto* w = abre(50);
        boxes_->answer(MsgButton::Ok, mensagem);
        w->btnTornarDestinatario->click();
        checkBoxes();
        QCOMPARE(boxes_->shown().last().icon, kdv::ui::MsgIcon::Error);
        QVERIFY(!w->pnDestinatario->isVisibleTo(w));
    }

    // The delivery window of the one customer that has it: an end before the start is refused.
    void deliveryWindow_data() {
        QTest::addColumn<QTime>("inicio");
        QTest::addColumn<QTime>("fim");
        QTest::addColumn<bool>("aceita");
        QTest::addColumn<bool>("centro");  // "Centro de Distribuição"
        // Equal times are accepted; the refusal starts at one minute, as the 08:01 row shows.
        QTest::newRow("08:00-08:00") << QTime(8, 0) << QTime(8, 0) << true << true;
        QTest::newRow("09:00-08:00") << QTime(9, 0) << QTime(8, 0) << false << true;
        QTest::newRow("08:01-08:00") << QTime(8, 1) << QTime(8, 0) << false << false;
        QTest::newRow("07:30-18:45 sem centro") << QTime(7, 30) << QTime(18, 45) << true << false;
    }
    // The hours and the flag exist for one customer only. An accepted window is followed into the
    // link and into the firm created from the point; a refused one must leave no link.
    void deliveryWindow() {
        QFETCH(QTime, inicio);
        QFETCH(QTime, fim);
        QFETCH(bool, aceita);
        QFETCH(bool, centro);
        exec(
            QStringLiteral("INSERT INTO CADASTROPFJ (CdPFJ, dsNome) VALUES (246116, 'ATACADO "
                           "JANELA')"));
        exec(QStringLiteral("INSERT INTO Cliente (cdCli, flsituacao) VALUES (246116, 1)"));
        // Fills the columns that init() leaves null, so each can be found again in the new firm's
        // row.
        exec(
            QStringLiteral("UPDATE PONTOAPOIO SET nrfone1 = '1932320001', nrfone2 = "
                           "'1932320002', nrfax = '1932320003', dsobs = 'OBS DO POSTO' WHERE "
                           "cdapoio = 50"));
        auto* w = abre(50);
        w->btnTornarDestinatario->click();
        // Nothing is chosen yet, so the hours are hidden; choosing this customer has to show them.
        QVERIFY(!w->gbJanelaEntrega->isVisibleTo(w));
        choose(w->cbClienteDest, QStringLiteral("ATACADO JANELA"));
        QVERIFY(w->gbJanelaEntrega->isVisibleTo(w));
        QVERIFY(w->cbCentroDistribuicao->isVisibleTo(w));
        w->edHoraInicio->setTime(inicio);
        w->edHoraFim->setTime(fim);
        w->cbCentroDistribuicao->setChecked(centro);
        boxes_->answer(MsgButton::Ok, aceita ? QStringLiteral("Destinatário gerado com sucesso!!!")
                                             : QStringLiteral("Hora inicial maior que hora final"));
        w->btnImportar->click();
        checkBoxes();
        const auto r =
            rows(QStringLiteral("SELECT CDCLI, CDCLIDEST, HRINIJANELA, HRFIMJANELA, "
                                "FLTIPODESTINATARIO, DSEMAILDEST, CDOP FROM "
                                "CLIDESTINATARIO"));
        // Refused hours are found before anything is linked, and the panel stays for another try;
        // the checks of the created rows do not apply.
        if (!aceita) {
            QVERIFY(r.isEmpty());
            QVERIFY(w->pnDestinatario->isVisibleTo(w));
            return;
        }
        QCOMPARE(boxes_->shown().last().caption, QStringLiteral("Informação"));
        // The link whole: the times as typed, the flag from the box.
        KDV_COMPARE_ROWS(kdv::test::rows::CliDestinatario,
                         kdv::test::readRows(kdv::test::rows::CliDestinatario),
                         QStringList{QStringLiteral("246116|901|agora|7|graal@x.com|%1|%2|%3")
                                         .arg(inicio.toString(QStringLiteral("HH:mm")),
                                              fim.toString(QStringLiteral("HH:mm")),
                                              centro ? QStringLiteral("1") : QStringLiteral("0"))});
        // No person has this CNPJ, so one is created as a company under 901, the counter's 900
        // plus one.
        const auto pessoa =
            rows(QStringLiteral("SELECT FLTIPOPESSOA, NRCGCCPF, DSNOME, CDCID, "
                                "NRRUA, CDPAISORIGEM FROM CADASTROPFJ WHERE "
                                "CDPFJ = 901"));
        QCOMPARE(pessoa, (QList<QVariantList>{
                             {QStringLiteral("J"), QStringLiteral("11222333000181"),
                              QStringLiteral("POSTO GRAAL"), 3509502, QStringLiteral("90"), 1}}));
        // The new firm whole: every column from its own field of the point.
        KDV_COMPARE_ROWS(
            kdv::test::rows::PessoaDestinatario,
            kdv::test::readRows(kdv::test::rows::PessoaDestinatario, QStringLiteral("CdPFJ = 901")),
            QStringList{"901|J|11222333000181|POSTO GRAAL|3509502|ROD ANHANGUERA|90|"
                        "CENTRO|13000000|1932320001|1932320002|1932320003|graal@x."
                        "com|OBS DO POSTO|agora|7|-22.9|-47.06|1"});
        // Success closes the panel and brings the pages back.
        QVERIFY(!w->pnDestinatario->isVisibleTo(w));
        QVERIFY(w->pgDados->isVisibleTo(w));
    }

    // "&Sair" clears the customer chosen, hides the panel and its delivery window, and brings the
    // register's pages back; the panel opens again with no customer.
    void leavingTheRecipientPanel() {
        // The customer with delivery hours is used, since with another one the hours would be
        // hidden anyway and leaving would prove nothing.
        exec(
            QStringLiteral("INSERT INTO CADASTROPFJ (CdPFJ, dsNome) VALUES (246116, 'ATACADO "
                           "JANELA')"));
        exec(QStringLiteral("INSERT INTO Cliente (cdCli, flsituacao) VALUES (246116, 1)"));
        auto* w = abre(50);
        w->btnTornarDestinatario->click();
        choose(w->cbClienteDest, QStringLiteral("ATACADO JANELA"));
        QVERIFY(w->gbJanelaEntrega->isVisibleTo(w));
        w->btnSairDest->click();
        QVERIFY(!w->pnDestinatario->isVisibleTo(w));
        QVERIFY(w->pgDados->isVisibleTo(w));
        // The key itself is cleared, not just the display, or the import after the next opening
        // would still use it.
        QVERIFY(w->cbClienteDest->keyValue().isNull());
        w->btnTornarDestinatario->click();
        QVERIFY(w->pnDestinatario->isVisibleTo(w));
        QVERIFY(w->cbClienteDest->keyValue().isNull());
        // Without a customer the hours must not return from the earlier visit.
        QVERIFY(!w->gbJanelaEntrega->isVisibleTo(w));
        checkBoxes();
    }

    // The panel: the active customers by name; the register's pages, "Clientes" and the
    // export hidden while it is shown; the delivery window only while the customer that has
    // one is chosen; "&Sair" brings everything back.
    void recipientPanelFollowsTheCustomer() {
        exec(
            QStringLiteral("INSERT INTO CADASTROPFJ (CdPFJ, dsNome) VALUES (246116, 'ATACADO "
                           "JANELA'), (300, 'BETA COMUM'), (301, 'ALFA INATIVO'), "
                           "(302, 'CARGAS ZETA')"));
        // Customer 301 has flsituacao 0 and must be missing from the list although it has a name.
        exec(
            QStringLiteral("INSERT INTO Cliente (cdCli, flsituacao) VALUES (246116, 1), "
                           "(300, 1), (301, 0), (302, 1)"));
        auto* w = abre(50);
        // One digit per widget in the order given: "1110" means that the pages and both buttons
        // are visible and the panel is not.
        QCOMPARE(shown({w->pgDados, w->btnClientes, w->btnExpAutotrac, w->pnDestinatario}),
                 QStringLiteral("1110"));
        w->btnTornarDestinatario->click();
        QCOMPARE(shown({w->pgDados, w->btnClientes, w->btnExpAutotrac, w->pnDestinatario}),
                 QStringLiteral("0001"));
        QStringList clientes;
        for (int i = 0; i < w->cbClienteDest->count(); ++i)
            clientes << w->cbClienteDest->itemText(i);
        // An empty entry for "no customer" may be among the items and is not part of the
        // comparison.
        clientes.removeAll(QString());
        // Sorted by name and not by key: 246116 comes before 300 and 302.
        QCOMPARE(clientes, (QStringList{"ATACADO JANELA", "BETA COMUM", "CARGAS ZETA"}));
        // The customer with hours comes twice, with another one between, so that showing the hours
        // again after they were hidden is tested too.
        for (const auto& [cliente, janela] : {std::pair{"ATACADO JANELA", "11"},
                                              {"BETA COMUM", "00"},
                                              {"ATACADO JANELA", "11"},
                                              {"CARGAS ZETA", "00"}}) {
            choose(w->cbClienteDest, QString::fromUtf8(cliente));
            QCOMPARE(shown({w->gbJanelaEntrega, w->cbCentroDistribuicao}),
                     QString::fromLatin1(janela));
        }
        w->btnSairDest->click();
        QCOMPARE(shown({w->pgDados, w->btnClientes, w->btnExpAutotrac, w->pnDestinatario}),
                 QStringLiteral("1110"));
        checkBoxes();
    }
    // A point not saved yet cannot be made a recipient: the button does nothing.
    void unsavedPointIsNoRecipient() {
        // The panel works from a stored point, and this one has no key yet, although its required
        // fields are filled. The button passes over it without a message.
        auto* w = abre();
        novoPonto(w);
        w->btnTornarDestinatario->click();
        QVERIFY(!w->pnDestinatario->isVisibleTo(w));
        QVERIFY(w->pgDados->isVisibleTo(w));
        checkBoxes();
    }

    // A registered CNPJ is reused; the second run for the same customer is refused.
    void registeredPersonReusedAndSecondRunRefused() {
        // Person 777 carries the same CNPJ as point 50, which is how the import finds it; customer
        // 300 has none and cannot be taken for it.
        exec(
            QStringLiteral("INSERT INTO CADASTROPFJ (CdPFJ, dsNome, nrCGCCPF) VALUES (300, "
                           "'CLIENTE COMUM', NULL), (777, 'GRAAL LTDA', '11222333000181')"));
        exec(QStringLiteral("INSERT INTO Cliente (cdCli, flsituacao) VALUES (300, 1)"));
        auto* w = abre(50);
        // The same steps twice with different outcomes. The panel is opened again in each round
        // because the first success closed it, and the customer is chosen again.
        for (const QString& resultado :
             {QStringLiteral("Destinatário gerado com sucesso!!!"),
              QStringLiteral("Este Ponto de Apoio já é Destinatário para este Cliente!")}) {
            w->btnTornarDestinatario->click();
            choose(w->cbClienteDest, QStringLiteral("CLIENTE COMUM"));
            boxes_->answer(MsgButton::Ok, resultado);
            w->btnImportar->click();
        }
        checkBoxes();
        QCOMPARE(boxes_->shown().last().caption, QStringLiteral("Atenção"));
        QCOMPARE(boxes_->shown().last().icon, kdv::ui::MsgIcon::Warning);
        // Still the two persons inserted above, so neither run created another.
        QCOMPARE(db_->value(QStringLiteral("SELECT COUNT(*) FROM CADASTROPFJ")).toInt(), 2);
        const auto r =
            rows(QStringLiteral("SELECT CDCLI, CDCLIDEST, HRINIJANELA FROM CLIDESTINATARIO"));
        // The second run added no link; the one there points to 777 and not to a new key.
        QCOMPARE(r.size(), 1);
        QCOMPARE(r[0][0].toInt(), 300);
        QCOMPARE(r[0][1].toInt(), 777);
        QVERIFY(r[0][2].isNull());
        // Another customer's link has no window and no distribution-centre flag.
        KDV_COMPARE_ROWS(kdv::test::rows::CliDestinatario,
                         kdv::test::readRows(kdv::test::rows::CliDestinatario),
                         QStringList{"300|777|agora|7|graal@x.com|~|~|~"});
    }

    // A person's key of 1 is a key: the person is written under it and linked.
    void recipientUnderKeyOne() {
        // The lower limit of a usable key; recipientFailureTexts covers 0 and -2, which are
        // refused.
        auto* w = panelForCustomer300();
        // Made after the panel is ready, so that it affects the keys drawn by the import alone.
        kdv::test::ScriptedKeys chaves(1);
        boxes_->answer(MsgButton::Ok, QStringLiteral("Destinatário gerado com sucesso!!!"));
        w->btnImportar->click();
        checkBoxes();
        QCOMPARE(rows(QStringLiteral("SELECT CdPFJ, nrCGCCPF FROM CADASTROPFJ WHERE CdPFJ = 1")),
                 (QList<QVariantList>{{1, QStringLiteral("11222333000181")}}));
        QCOMPARE(rows(QStringLiteral("SELECT CDCLI, CDCLIDEST FROM CLIDESTINATARIO")),
                 (QList<QVariantList>{{300, 1}}));
    }

    // Failures of the writes show their texts and close the panel.
    void recipientFailureTexts_data() {
        // "quebra" is a statement that makes a later write fail. A "chave" below 1 is handed out
        // in place of the real key, and 1 leaves the counter at work.
        QTest::addColumn<QString>("quebra");
        QTest::addColumn<int>("chave");
        QTest::addColumn<QString>("inicio");
        // The person's key drawn next (901) is taken by another person.
        QTest::newRow("person")
            << "INSERT INTO CADASTROPFJ (CdPFJ, dsNome, nrCGCCPF) VALUES (901, 'X', '1')" << 1
            << "Não foi possível gravar o cadastroPFJ. Erro = ";
        QTest::newRow("key") << "" << -2 << "Código gerado inválido";
        QTest::newRow("key 0") << "" << 0 << "Código gerado inválido";
        // The person can still be written; it is the link that fails, so the text must speak of
        // the recipient.
        QTest::newRow("recipient") << "DROP TABLE CliDestinatario" << 1
                                   << "Não foi possível gravar o destinatário. Erro = ";
    }
    // Each failure must show an error that begins with its own text and must close the panel,
    // unlike the failed checks of recipientChecksInOrder, which leave it open.
    void recipientFailureTexts() {
        QFETCH(QString, quebra);
        QFETCH(int, chave);
        QFETCH(QString, inicio);
        auto* w = panelForCustomer300();
        // Held by pointer because it is wanted in some rows only, and declared here so that it is
        // still alive at the click.
        std::unique_ptr<kdv::test::ScriptedKeys> chaves;
        if (chave < 1)
            chaves = std::make_unique<kdv::test::ScriptedKeys>(chave);
        // Broken after the window and the panel are ready, so that the opening itself is not
        // disturbed.
        if (!quebra.isEmpty())
            exec(quebra);
        // Taken after "quebra" has run, so a person it inserted is part of the state to compare
        // with.
        const auto pessoas = rows(QStringLiteral("SELECT CdPFJ FROM CADASTROPFJ ORDER BY 1"));
        // No text is given, as what follows "Erro = " comes from the database. The beginning is
        // checked below.
        boxes_->answer(MsgButton::Ok);
        w->btnImportar->click();
        QCOMPARE(boxes_->pending(), 0);
        QVERIFY2(boxes_->shown().last().text.startsWith(inicio),
                 qPrintable(boxes_->shown().last().text));
        QCOMPARE(boxes_->shown().last().icon, kdv::ui::MsgIcon::Error);
        QVERIFY(!w->pnDestinatario->isVisibleTo(w));
        if (chave < 1) {
            // No person and no recipient under a key that cannot be one.
            QCOMPARE(rows(QStringLiteral("SELECT CdPFJ FROM CADASTROPFJ ORDER BY 1")), pessoas);
            // For the rows with a bad key the table still exists, so it can be counted; the row
            // that drops it does not come here.
            QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM CliDestinatario")).at(0).at(0),
                     QVariant(0));
        }
    }
};

// Creates the QApplication that widgets need and runs the private slots. The moc file has to be
// included here because a class with Q_OBJECT is declared in a .cpp and not in a header.
QTEST_MAIN(TestCadPApoio)
#include "tst_cadpapoio.moc"
