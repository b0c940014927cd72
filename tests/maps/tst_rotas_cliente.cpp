// The routes of a customer: the route search, adding and saving with their rules, the stops
// created from the customer's points, removal, the two stop lists with their moves, marks and
// filters, the copy of stops between routes, the distance procedures and the distance report.

#include <QAction>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "maps/customer/RegistraJanelas.h"
#include "maps/customer/UCadRotaCli.h"
#include "maps/customer/UPApoioCliente.h"
#include "maps/customer/uCopiarPontosApoio.h"
#include "platform/controls/DBGrid.h"
#include "platform/db/Connection.h"
#include "platform/forms/Forms.h"
#include "platform/forms/PublishedFields.h"
#include "platform/forms/WindowRegistry.h"
#include "platform/report/Relatorio.h"
#include "tests/maps/PlacesFixture.h"
#include "tests/support/FreshDatabase.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedExport.h"
#include "tests/support/ScriptedFiles.h"
#include "tests/support/WrittenRows.h"

using kdv::ui::MsgButton;

namespace {

// Builds the eight right codes of module 20 by joining the family and the three-digit ending, for
// example "200007" + "011" = "200007011". eachRightAlone_data() uses the same endings one by one.
QStringList direitos20() {
    QStringList c;
    for (const char* d : {"001", "002", "003", "004", "010", "011", "012", "020"})
        c << QStringLiteral("200007") + QLatin1String(d);
    return c;
}

}  // namespace

// The tests open the route window through abre(), for customer 101 unless they need another, act
// on its widgets and then compare both the lists on screen and the rows in the tables. init() lays
// out the same small network for each test, and many expected values come from it. The central
// rule is a stop's VLSEQ: the stretch's sequence in the route times 10000 plus the point's
// sequence in the stretch, so position 7 of the third stretch gives 30007. Boxes and dialogs are
// modal, so their answers are queued before the click that raises them.
class TestRotasCliente : public kdv::test::PlacesFixture {
    Q_OBJECT

    TfrmCadRotaCli* abre(int cdCli, int modulo = 20) {
        // The module and the customer are set between creation and Inicializa, because the rights
        // family and the customer list depend on them. Module 20 is the default; eachRightAlone()
        // also opens the window as module 30.
        auto* w = kdv::forms::WindowRegistry::create(QStringLiteral("TfrmCadRotaCli"), nullptr);
        w->setProperty("CodModulo", modulo);
        // handed over as the customer window hands it over
        kdv::forms::setWindowField(w, "CdCliente", cdCli);
        // Called by name through the meta-object, with a direct connection, so it has finished
        // before the window is handed to the test.
        QMetaObject::invokeMethod(w, "Inicializa", Qt::DirectConnection);
        return qobject_cast<TfrmCadRotaCli*>(w);
    }
    // Runs a statement through execNative, which returns the error text, empty on success. It
    // serves the trigger of includeAllFailing(), which is written with SQLite's own RAISE(ABORT).
    void gatilho(const QString& sql) {
        const QString erro = db_->execNative(sql);
        QVERIFY2(erro.isEmpty(), qPrintable(erro));
    }
    // Collects one field over the rows the dataset holds, as text and in the order shown. Tests of
    // sorting therefore compare lists such as {"6", "1"}, and an empty result gives an empty list.
    static QStringList coluna(const kdv::data::DataSet* q, const char* campo) {
        QStringList s;
        const int c = q->fieldByName(QLatin1String(campo)).index();
        for (int r = 0; r < q->rowCount(); ++r)
            s << q->valueAt(r, c).toString();
        return s;
    }
    // Reads the stops from the table, in the order customer, route, sequence, point. The five
    // columns are customer, route, support point, sequence and stop kind. The condition is put
    // into the WHERE as it stands; without one, the whole table is read.
    QList<QVariantList> paradas(const QString& onde = QStringLiteral("1 = 1")) {
        return rows(QStringLiteral("SELECT CDCLI, CDROTA, CDAPOIO, VLSEQ, FLPARADA FROM "
                                   "PONTOSROTACLI WHERE %1 ORDER BY CDCLI, CDROTA, VLSEQ, CDAPOIO")
                        .arg(onde));
    }
    // The route's row made current and its lists read.
    void visualiza(TfrmCadRotaCli* w, int cdRota) {
        // The search must run first, since it fills QueryPri with the routes to locate. While the
        // box for active routes is on, a route whose link is not active is not found, so tests
        // that move to ROTA B turn the box off before calling this.
        w->Pesquisa();
        QVERIFY(w->QueryPri->locate({QStringLiteral("CDROTA")}, {cdRota}));
        QTest::mouseClick(w->btnVisualizar, Qt::LeftButton);
    }

    // The lines of the CSV file an export button writes through the exporter's dialog.
    static QStringList exportado(QPushButton* botao) {
        // The export runs its dialogs inside the click, so the answers for the format and the file
        // name are queued before it. The scripted objects live only as long as this call.
        kdv::test::ScriptedModalRunner modal;
        kdv::test::ScriptedFileChooser files;
        QStringList refused;
        // The folder and the file vanish when this object goes out of scope, so the file is read
        // within this function.
        QTemporaryDir dir;
        modal.expect(kdv::test::answerExportDialog({QStringLiteral("csv")}, &refused));
        files.answer(dir.filePath(QStringLiteral("exportado.csv")));
        QTest::mouseClick(botao, Qt::LeftButton);
        QFile f(dir.filePath(QStringLiteral("exportado.csv")));
        // A refused format, an unplanned file dialog or a file that cannot be opened gives one
        // fixed line. A caller that drops the header with mid(1) then has an empty list, which
        // does not match the points or stretches expected.
        if (!refused.isEmpty() || !files.unexpected().isEmpty() || !f.open(QIODevice::ReadOnly))
            return {QStringLiteral("(nenhum arquivo)")};
        // The byte order mark would otherwise stick to the first heading. Lines end in CR LF, and
        // the empty piece after the last one is skipped, so three lines in the file give three
        // entries, the header first.
        return QString::fromUtf8(f.readAll())
            .remove(QChar(0xFEFF))
            .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

private slots:
    void init() {
        // setUp() comes first because the rest needs its database. The rights are granted before a
        // window opens, as the window shows and enables its buttons by them.
        setUp();
        kdv::maps::customer::registraJanelas();
        grant(direitos20());
        exec(
            QStringLiteral("INSERT INTO TIPOPONTOAPOIO (cdtipoapoio, dstipoapoio) VALUES "
                           "(1, 'POSTO'), (2, 'RESTAURANTE')"));
        // Points along a line of latitude -22.9, 0.01 degree (1059.84 m) apart.
        exec(QStringLiteral(
            "INSERT INTO PONTOAPOIO (cdapoio, dsfantasia, cdtipoapoio, cdcid, vllat, vllong, "
            "flativo, flsituacao) VALUES "
            "(1, 'POSTO UM', 1, 3509502, -22.9, -47.00, 1, 3), "
            "(2, 'RESTAURANTE DOIS', 2, 3509502, -22.9, -47.01, 1, 3), "
            "(3, 'POSTO NAO LIBERADO', 1, 3509502, -22.9, -47.02, 1, 4), "
            "(5, 'POSTO INATIVO', 1, 3509502, -22.9, -47.03, 0, 3), "
            "(6, 'POSTO SEIS', 1, 3550308, -22.9, -47.04, 1, 3)"));
        // Customer 101 has a CNPJ of 14 digits, which routeSearch() expects to see with its
        // punctuation; 102 has a short one.
        exec(
            QStringLiteral("INSERT INTO CADASTROPFJ (CdPFJ, dsNome, nrCgcCpf) VALUES "
                           "(101, 'BOA MESA', '11222333000144'), (102, 'HORIZONTE', '222')"));
        exec(QStringLiteral("INSERT INTO CLIENTE (cdCli, flsituacao) VALUES (101, 1), (102, 1)"));
        // The types differ on purpose of the search: 1 and null are listed, while ROTA C, of type
        // 2, is not, although it is linked and active. ROTA D has no stretch at all and so raises
        // the question about a route without support points.
        exec(QStringLiteral(
            "INSERT INTO rota (cdRota, dsRota, flTipoRota) VALUES (1, 'ROTA A', 1), "
            "(2, 'ROTA B', NULL), (3, 'ROTA C', 2), (4, 'ROTA D', 1), (5, 'ROTA E', 1)"));
        // Route 1: stretch 50 third, 51 first; route 5: stretch 53 third; route 4 has none.
        exec(
            QStringLiteral("INSERT INTO TRECHOSROTA (CDTRECHO, CDROTA, VLSEQ) VALUES "
                           "(50, 1, 3), (51, 1, 1), (52, 2, 1), (53, 5, 3)"));
        // In route order, route 1 passes points 2, 5 and 6 on stretch 51 (10001 to 10003) and then
        // 1 and 3 on stretch 50 (30007, 30008). Row 904 has FLTIPOPONTO 0, so point 6 is offered
        // once and not again at 30009. Point 2 lies in a risk area at row 901. Stretch 53 passes
        // point 1 twice, at 7 and at 10.
        exec(QStringLiteral(
            "INSERT INTO PONTOSTRECHO (CDPONTO, CDTRECHO, VLSEQ, FLTIPOPONTO, CDAPOIO, FLRISCO) "
            "VALUES (900, 50, 7, 1, 1, 0), (901, 51, 1, 1, 2, 1), (902, 50, 8, 1, 3, 0), "
            "(903, 51, 2, 1, 5, 0), (904, 50, 9, 0, 6, 0), (905, 51, 3, 1, 6, 0), "
            "(906, 52, 1, 1, 1, 0), (910, 53, 7, 1, 1, 0), (911, 53, 8, 1, 2, 0), "
            "(912, 53, 9, 1, 6, 0), (913, 53, 10, 1, 1, 0)"));
        // Customer 101 has ROTA A active, ROTA B not active and ROTA C active; customer 102 shares
        // ROTA A. A search with the box on therefore lists ROTA A alone for customer 101.
        exec(QStringLiteral(
            "INSERT INTO ROTACLI (cdcli, cdrota, flativo, cdrotacli) VALUES "
            "(101, 1, 1, 'A1'), (101, 2, 0, 'B1'), (101, 3, 1, 'C1'), (102, 1, 1, 'X')"));
        // Point 1 is mandatory (2) and point 2 permitted (1) for customer 101. Point 6 lies on the
        // routes but is not the customer's, which is what gets its stops marked.
        exec(
            QStringLiteral("INSERT INTO PONTOAPOIOCLIENTE (cdcli, cdapoio, flParada) VALUES "
                           "(101, 1, 2), (101, 2, 1)"));
        // New stops take their keys from this counter. Starting at 100, the first stop a test
        // creates has key 101 and the next one 102.
        exec(QStringLiteral(
            "INSERT INTO Contador (nmCampo, vlContador) VALUES ('CDPONTOROTACLI', 100)"));
    }
    void cleanup() { tearDown(); }

    // Only routes of type 1 or none, by name; a text lists by the name's beginning, active or
    // (box off) not active; no text lists the active ones or, box off, all. Route 6 comes first
    // by name and last by code.
    void routeSearch_data() {
        // With a text, turning the box off lists the inactive routes alone (ROTA B); with no text
        // or "%" it lists active and inactive ones together. "B" with the box off finds nothing
        // although ROTA B ends in it, since the text must match the beginning. "rota" in small
        // letters finds the same routes as in capitals.
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("ativas");
        QTest::addColumn<QStringList>("esperadas");
        QTest::newRow("vazio ativas") << "" << true << QStringList{"ROTA 0", "ROTA A"};
        QTest::newRow("vazio todas") << "" << false << QStringList{"ROTA 0", "ROTA A", "ROTA B"};
        QTest::newRow("% todas") << "%" << false << QStringList{"ROTA 0", "ROTA A", "ROTA B"};
        QTest::newRow("texto ativas") << "rota" << true << QStringList{"ROTA 0", "ROTA A"};
        QTest::newRow("texto inativas") << "ROTA" << false << QStringList{"ROTA B"};
        QTest::newRow("texto sem rota") << "ROTA B" << true << QStringList{};
        QTest::newRow("texto no meio, ativas") << "A" << true << QStringList{};
        QTest::newRow("texto no meio, inativas") << "B" << false << QStringList{};
    }
    void routeSearch() {
        QFETCH(QString, texto);
        QFETCH(bool, ativas);
        QFETCH(QStringList, esperadas);
        exec(QStringLiteral(
            "INSERT INTO rota (cdRota, dsRota, flTipoRota) VALUES (6, 'ROTA 0', 1)"));
        exec(QStringLiteral(
            "INSERT INTO ROTACLI (cdcli, cdrota, flativo, cdrotacli) VALUES (101, 6, 1, 'Z1')"));
        auto* w = abre(101);
        QCOMPARE(w->cbCliente->currentText(), QStringLiteral("BOA MESA"));
        // A customer handed over by the opener cannot be changed in the window.
        QVERIFY(!w->cbCliente->isEnabled());
        QCOMPARE(w->edCNPJ->text(), QStringLiteral("11.222.333/0001-44"));
        type(w->edPesquisar, texto);
        w->ckSomenteAtivas->setChecked(ativas);
        // Enter in the search field runs the search, with the box already set, since the search
        // reads it when it runs.
        QTest::keyClick(w->edPesquisar, Qt::Key_Return);
        QCOMPARE(coluna(w->QueryPri, "DSROTA"), esperadas);
        // The counter must follow an empty result too, where it reads 0.
        QCOMPARE(w->lbRotas->text(), QStringLiteral("Rotas encontradas: %1").arg(esperadas.size()));
        checkBoxes();
    }
    // Each right alone, in the family of each module: 001 "Novo", 002 "Salvar", 003 "Excluir",
    // 004 "Pesquisar" with the navigation, 010 the list editable, 011 "+", 012 "-", 020 the
    // column "Apenas pontos na rota"; a code of the other family counts for nothing.
    void eachRightAlone_data() {
        // The expected effect is a text of three groups. "00000|100|0" for ending 011 means that
        // none of the five buttons is shown, "+" alone is enabled, and the column stays hidden.
        QTest::addColumn<int>("modulo");
        QTest::addColumn<QString>("codigo");
        // shown: Novo, Salvar, Excluir, Pesquisar, Próximo | enabled: +, -, Ativa | column
        QTest::addColumn<QString>("efeito");
        // Ending 004 is the one that shows two buttons, search and next, hence "00011". The other
        // endings turn on a single digit each.
        const QList<std::pair<const char*, const char*>> efeitos{
            {"001", "10000|000|0"}, {"002", "01000|000|0"}, {"003", "00100|000|0"},
            {"004", "00011|000|0"}, {"010", "00000|001|0"}, {"011", "00000|100|0"},
            {"012", "00000|010|0"}, {"020", "00000|000|1"}};
        for (const auto& [fim, efeito] : efeitos) {
            QTest::addRow("20, %s", fim) << 20 << QStringLiteral("200007") + QLatin1String(fim)
                                         << QString::fromLatin1(efeito);
            QTest::addRow("30, %s", fim) << 30 << QStringLiteral("300008") + QLatin1String(fim)
                                         << QString::fromLatin1(efeito);
        }
        // Code 200007010 would enable "Ativa" in module 20. In module 30 the same right belongs to
        // 300008010, so nothing is turned on.
        QTest::newRow("30 with the 20 family") << 30 << "200007010"
                                               << "00000|000|0";
    }
    void eachRightAlone() {
        QFETCH(int, modulo);
        QFETCH(QString, codigo);
        QFETCH(QString, efeito);
        // init() has already granted the eight rights of module 20. The expected texts, with one
        // effect each, hold only because this grant takes the place of that one, and it must come
        // before the window is opened.
        grant({codigo});
        auto* w = abre(101, modulo);
        w->ckSomenteAtivas->setChecked(false);
        // The search runs through Enter because the button pbPesquisa is shown with right 004
        // alone. A current route is needed as well: without one, a control could be disabled for
        // lack of a row and not for lack of the right.
        QTest::keyClick(w->edPesquisar, Qt::Key_Return);
        QVERIFY(w->QueryPri->rowCount() > 0);
        // isEnabled() is also false when a parent widget is disabled, so this tells what the user
        // can really use.
        const auto ligado = [](const QWidget* c) {
            return c->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        };
        // Puts the state together in the same order as the expected text, so that one comparison
        // covers the nine controls and a failure shows which digit differs.
        const QString visto =
            shown({w->pbNovo, w->pbSalva, w->pbExclui, w->pbPesquisa, w->pbProximo}) + u'|' +
            ligado(w->btnMais) + ligado(w->btnMenos) + ligado(w->ckAtiva) + u'|' +
            (w->grRotas->isColumnHidden(3) ? QLatin1Char('0') : QLatin1Char('1'));
        QCOMPARE(visto, efeito);
        checkBoxes();
    }

    // A link with no "Ativa" at all counts as not active.
    void linkWithoutActiveIsInactive() {
        exec(QStringLiteral(
            "INSERT INTO ROTACLI (cdcli, cdrota, flativo, cdrotacli) VALUES (101, 5, NULL, 'E1')"));
        // The search needs a text here. With an empty one and the box off, active routes are
        // listed too, and the result would not tell a null link from an active one.
        auto* w = abre(101);
        type(w->edPesquisar, QStringLiteral("ROTA"));
        w->ckSomenteAtivas->setChecked(false);
        QTest::keyClick(w->edPesquisar, Qt::Key_Return);
        QCOMPARE(coluna(w->QueryPri, "DSROTA"), (QStringList{"ROTA B", "ROTA E"}));
        w->ckSomenteAtivas->setChecked(true);
        QTest::keyClick(w->edPesquisar, Qt::Key_Return);
        // ROTA E, whose link has a null "Ativa", is missing from the active routes as well, so
        // null is treated the same as 0 in both searches.
        QCOMPARE(coluna(w->QueryPri, "DSROTA"), QStringList{"ROTA A"});
        checkBoxes();
    }
    void searchWithoutCustomer() {
        // Code 0 stands for no customer: the list is open for a choice, and "+" stays off because
        // a new link would have no customer to belong to.
        auto* w = abre(0);
        QVERIFY(w->cbCliente->isEnabled());
        QVERIFY(!w->btnMais->isEnabled());
        boxes_->answer(MsgButton::Ok, QStringLiteral("Nenhum cliente selecionado"));
        QTest::mouseClick(w->btPesquisarRota, Qt::LeftButton);
        QCOMPARE(boxes_->shown().last().caption, QStringLiteral("Atenção!"));
        // Choosing a name must set the customer code of the window, which the next search uses.
        // HORIZONTE has code 102 and one linked route, ROTA A.
        choose(w->cbCliente, QStringLiteral("HORIZONTE"));
        QCOMPARE(w->CdCli, 102);
        w->Pesquisa();
        QCOMPARE(coluna(w->QueryPri, "DSROTA"), QStringList{"ROTA A"});
        checkBoxes();
    }

    // A customer code from the opener counts when it is above 0: that customer alone in the
    // disabled list, with its CNPJ, and the route search runs for it. At 0 or below the list
    // holds every customer and stays open, and the search asks for a customer.
    void customerCodeLimit_data() {
        // An empty list of routes found doubles as the sign that no customer counts: the test then
        // expects an open customer list, no current name and the message instead of a search.
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QStringList>("lista");
        QTest::addColumn<QString>("cnpj");
        QTest::addColumn<QStringList>("achadas");
        // The four customers in order of name, which differs from the order of their codes (101,
        // 2, 102, 1).
        const QStringList todos{"BOA MESA", "DOIS", "HORIZONTE", "UM"};
        QTest::newRow("2") << 2 << QStringList{"DOIS"} << "22" << QStringList{"ROTA E"};
        QTest::newRow("1") << 1 << QStringList{"UM"} << "11" << QStringList{"ROTA D"};
        QTest::newRow("0") << 0 << todos << "" << QStringList{};
        QTest::newRow("-1") << -1 << todos << "" << QStringList{};
    }
    void customerCodeLimit() {
        QFETCH(int, codigo);
        QFETCH(QStringList, lista);
        QFETCH(QString, cnpj);
        QFETCH(QStringList, achadas);
        exec(
            QStringLiteral("INSERT INTO CADASTROPFJ (CdPFJ, dsNome, nrCgcCpf) VALUES (1, 'UM', "
                           "'11'), (2, 'DOIS', '22')"));
        exec(QStringLiteral("INSERT INTO CLIENTE (cdCli, flsituacao) VALUES (1, 1), (2, 1)"));
        // Each new customer gets a different route, so the result shows for which code the search
        // ran: ROTA D for customer 1 and ROTA E for customer 2.
        exec(
            QStringLiteral("INSERT INTO ROTACLI (cdcli, cdrota, flativo) VALUES (1, 4, 1), "
                           "(2, 5, 1)"));
        auto* w = abre(codigo);
        QStringList itens;
        for (int i = 0; i < w->cbCliente->count(); ++i)
            itens << w->cbCliente->itemText(i);
        QCOMPARE(itens, lista);
        QCOMPARE(w->cbCliente->currentText(), achadas.isEmpty() ? QString() : lista.first());
        QCOMPARE(w->cbCliente->isEnabled(), achadas.isEmpty());
        // The punctuation of the CNPJ is taken out before comparing, so that only the digits
        // count, whatever the mask does with a number as short as "22".
        QCOMPARE(w->edCNPJ->text().remove(QRegularExpression(QStringLiteral("[./-]"))), cnpj);
        if (achadas.isEmpty())
            boxes_->answer(MsgButton::Ok, QStringLiteral("Nenhum cliente selecionado"));
        QTest::mouseClick(w->btPesquisarRota, Qt::LeftButton);
        if (achadas.isEmpty()) {
            // A search that was refused may leave the query closed or open without rows; either
            // one is accepted.
            QVERIFY(!w->QueryPri->isActive() || w->QueryPri->isEmpty());
            checkBoxes();
            return;
        }
        QCOMPARE(coluna(w->QueryPri, "DSROTA"), achadas);
        // The copy window offers the same customer's routes.
        auto* c = w->CopiaPontos();
        QVERIFY(c);
        QStringList origens;
        // The list of source routes includes the route being edited: customer 2 has ROTA E alone,
        // and that is the one entry expected here.
        for (int i = 0; i < c->cbRotaOrigem->count(); ++i)
            origens << c->cbRotaOrigem->itemText(i);
        QCOMPARE(origens, achadas);
        c->close();
        checkBoxes();
    }

    // A route that another customer already has is linked all the same: the check is per customer.
    void routeOfAnotherCustomerLinked() {
        // Gives ROTA E to customer 101 first, so that the save for customer 102 would be refused
        // if the check looked at the route alone.
        exec(QStringLiteral(
            "INSERT INTO ROTACLI (cdcli, cdrota, flativo, cdrotacli) VALUES (101, 5, 1, 'E1')"));
        auto* w = abre(102);
        w->Pesquisa();
        // ROTA E has support points on stretch 53, so no question comes up between "+" and the
        // save.
        QTest::mouseClick(w->btnMais, Qt::LeftButton);
        choose(w->cbRota, QStringLiteral("ROTA E"));
        QTest::mouseClick(w->pbSalva, Qt::LeftButton);
        checkBoxes();
        // Both links are read back as whole rows. The one inserted by the test shows ~ where it
        // set no value, while the one written by the window carries the time and operator 7 for
        // inclusion and change. Its customer code was not asked for and stays empty.
        KDV_COMPARE_ROWS(
            kdv::test::rows::RotaCli,
            kdv::test::readRows(kdv::test::rows::RotaCli, QStringLiteral("cdrota = 5")),
            (QStringList{"101|5|1|E1|~|~|~|~|~|~", "102|5|1|~|~|~|agora|7|agora|7"}));
    }

    // "+": stamps and names; a route without support points only after Yes; a route already
    // linked refused and the new row dropped; the customer's code required when it asks for it.
    void addAndSaveRules() {
        auto* w = abre(101);
        w->Pesquisa();
        QTest::mouseClick(w->btnMais, Qt::LeftButton);
        // The search found ROTA A, and the row just added makes two. It exists in the window only
        // until the save.
        QCOMPARE(w->QueryPri->rowCount(), 2);
        // The inclusion stamps are set when the row is added, not when it is saved, so they can be
        // read before "Salvar".
        QCOMPARE(w->QueryPri->fieldByName(QStringLiteral("CDOPINCL")).value().toInt(), 7);
        QCOMPARE(w->QueryPri->fieldByName(QStringLiteral("CDOP")).value().toInt(), 7);
        QVERIFY(w->QueryPri->fieldByName(QStringLiteral("DTINCL")).value().toDateTime().isValid());
        QVERIFY(w->cbRota->isEnabled());
        // "+" goes off while the new row waits for a save and comes back after it, as checked
        // further down.
        QVERIFY(!w->btnMais->isEnabled());
        // ROTA D has no stretch, hence no support points, and the save must ask before it writes.
        choose(w->cbRota, QStringLiteral("ROTA D"));
        const kdv::test::ExpectedBox semPontos{
            .text = QStringLiteral("A rota vinculada não possui pontos de apoio. Deseja continuar "
                                   "mesmo assim?"),
            .caption = QStringLiteral("Atenção!"),
            .buttons = MsgButton::Yes | MsgButton::No};
        // After No nothing is in the table, but the new row stays in the window with its route
        // chosen. The same save can be clicked again, this time to be answered Yes.
        boxes_->answer(MsgButton::No, semPontos);
        QTest::mouseClick(w->pbSalva, Qt::LeftButton);
        QCOMPARE(
            rows(QStringLiteral("SELECT COUNT(*) FROM ROTACLI WHERE cdrota = 4"))[0][0].toInt(), 0);
        boxes_->answer(MsgButton::Yes, semPontos);
        QTest::mouseClick(w->pbSalva, Qt::LeftButton);
        // The link is written active by default, with no customer code and with operator 7 and the
        // present time in both pairs of stamps.
        KDV_COMPARE_ROWS(
            kdv::test::rows::RotaCli,
            kdv::test::readRows(kdv::test::rows::RotaCli, QStringLiteral("cdrota = 4")),
            QStringList{"101|4|1|~|~|~|agora|7|agora|7"});
        QVERIFY(w->btnMais->isEnabled());

        QTest::mouseClick(w->btnMais, Qt::LeftButton);
        // ROTA A is already linked to customer 101. The refusal drops the new row, so the list
        // goes from three rows back to two, ROTA A and ROTA D.
        choose(w->cbRota, QStringLiteral("ROTA A"));
        boxes_->answer(
            MsgButton::Ok,
            kdv::test::ExpectedBox{.text = QStringLiteral("Esta rota já está cadastrada para este "
                                                          "cliente.!"),
                                   .caption = QStringLiteral("Informação!")});
        QTest::mouseClick(w->pbSalva, Qt::LeftButton);
        QCOMPARE(w->QueryPri->rowCount(), 2);
        // The three links of the fixture plus ROTA D make four; the refused one added nothing.
        QCOMPARE(
            rows(QStringLiteral("SELECT COUNT(*) FROM ROTACLI WHERE cdcli = 101"))[0][0].toInt(),
            4);

        // The customer's flag is changed in the table and a second window opened after it, so that
        // the window starts with the requirement in force.
        exec(QStringLiteral("UPDATE CLIENTE SET flExigeCodIntegraRota = 1 WHERE cdCli = 101"));
        auto* x = abre(101);
        x->Pesquisa();
        QTest::mouseClick(x->btnMais, Qt::LeftButton);
        // The missing code answers before a route already linked and before a route without
        // support points; then on a route that fails nothing else.
        const int linhas = x->QueryPri->rowCount();
        // ROTA A would be refused as already linked and ROTA D has no support points, yet both
        // must give the message about the code first. ROTA E comes last because it has no other
        // obstacle and stays chosen for the save that succeeds below.
        for (const char* rota : {"ROTA A", "ROTA D", "ROTA E"}) {
            choose(x->cbRota, QLatin1String(rota));
            boxes_->answer(MsgButton::Ok,
                           kdv::test::ExpectedBox{
                               .text = QStringLiteral(
                                   "O campo Código Cliente é de preenchimento obrigatório."),
                               .caption = QStringLiteral("Atenção")});
            QTest::mouseClick(x->pbSalva, Qt::LeftButton);
            checkBoxes();
            // Unlike the refusal of a route already linked, a missing code keeps the new row, so
            // the user can fill in the field and save again.
            QCOMPARE(x->QueryPri->rowCount(), linhas);
        }
        QCOMPARE(
            rows(QStringLiteral("SELECT COUNT(*) FROM ROTACLI WHERE cdrota = 5"))[0][0].toInt(), 0);
        // With the code typed, the save of ROTA E goes through and the code must arrive in the
        // link.
        type(x->edCodCliente, QStringLiteral("E-5"));
        QTest::mouseClick(x->pbSalva, Qt::LeftButton);
        QCOMPARE(
            rows(QStringLiteral("SELECT cdrotacli FROM ROTACLI WHERE cdrota = 5"))[0][0].toString(),
            QStringLiteral("E-5"));
        checkBoxes();
    }

    // The same new route listed twice ("+" and then "&Novo" before a save): the save refuses it
    // and writes neither row nor stop.
    void duplicateRouteRefused() {
        auto* w = abre(101);
        w->Pesquisa();
        QTest::mouseClick(w->btnMais, Qt::LeftButton);
        choose(w->cbRota, QStringLiteral("ROTA E"));
        // "+" is disabled while a new row is pending, so the second row is added through pbNovo.
        // ROTA A from the search and the two new rows make three.
        QTest::mouseClick(w->pbNovo, Qt::LeftButton);
        QCOMPARE(w->QueryPri->rowCount(), 3);
        choose(w->cbRota, QStringLiteral("ROTA E"));
        boxes_->answer(MsgButton::Ok,
                       kdv::test::ExpectedBox{.text = QStringLiteral("Rota Duplicada"),
                                              .caption = QStringLiteral("Aviso")});
        QTest::mouseClick(w->pbSalva, Qt::LeftButton);
        // One box in total: the duplicate is refused once, not once for each of the two equal
        // rows.
        QCOMPARE(boxes_->shown().size(), 1);
        // The four links of the fixture are still the whole table. Writing the first of the two
        // rows before the refusal would show up here as {101, 5}.
        QCOMPARE(rows(QStringLiteral("SELECT cdcli, cdrota FROM ROTACLI ORDER BY 1, 2")),
                 (QList<QVariantList>{{101, 1}, {101, 2}, {101, 3}, {102, 1}}));
        QCOMPARE(paradas(), QList<QVariantList>{});
        checkBoxes();
    }

    // Changing "Ativa", "Código Cliente", "Motivo" or "Apenas pontos na rota" of a saved link
    // records the time and the operator of the change; the inclusion stays as it was. The whole
    // row is read back.
    void editingALinkStampsTheChange_data() {
        // Each row changes one field, and the other three expected values repeat what the link
        // held before, so a save that disturbs a neighbouring field fails as well.
        QTest::addColumn<QString>("campo");
        // flativo, cdrotacli, flmotalter, flApenasPontoRota
        QTest::addColumn<QVariantList>("esperado");
        QTest::newRow("Ativa") << "Ativa" << QVariantList{0, QStringLiteral("A1"), QVariant(), 0};
        QTest::newRow("Código Cliente")
            << "Código Cliente" << QVariantList{1, QStringLiteral("A1-NOVO"), QVariant(), 0};
        QTest::newRow("Motivo") << "Motivo" << QVariantList{1, QStringLiteral("A1"), 2, 0};
        QTest::newRow("Apenas pontos na rota")
            << "Apenas pontos na rota" << QVariantList{1, QStringLiteral("A1"), QVariant(), 1};
    }
    void editingALinkStampsTheChange() {
        QFETCH(QString, campo);
        QFETCH(QVariantList, esperado);
        // Fills the list of reasons from which the test picks MUDANCA, stored as code 2.
        exec(
            QStringLiteral("INSERT INTO COMBOFIXA (dsChave, cdCodigo, dsDesc) VALUES "
                           "('MOTALTERROTA', 1, 'CORRECAO'), ('MOTALTERROTA', 2, 'MUDANCA')"));
        // The old stamps are set to values that a save by operator 7 would not produce: 3 for the
        // change, 4 for the inclusion, and dates in the past. That tells a stamp that was renewed
        // from one that was left alone.
        exec(
            QStringLiteral("UPDATE ROTACLI SET flApenasPontoRota = 0, cdop = 3, cdopincl = 4, "
                           "dtincl = '2020-01-02 03:04:05.000', dtalter = '2021-02-03 "
                           "04:05:06.000' WHERE cdcli = 101 AND cdrota = 1"));
        auto* w = abre(101);
        w->Pesquisa();
        QCOMPARE(w->QueryPri->fieldByName(QStringLiteral("CDROTA")).value().toInt(), 1);
        // Picks the control by the name of the data row. The last branch, for "Código Cliente",
        // also takes a name that matches none of the others.
        if (campo == QLatin1String("Ativa"))
            QTest::mouseClick(w->ckAtiva, Qt::LeftButton);
        else if (campo == QLatin1String("Apenas pontos na rota"))
            QTest::mouseClick(w->ckApenasPontos, Qt::LeftButton);
        else if (campo == QLatin1String("Motivo"))
            choose(w->cbMotivo, QStringLiteral("MUDANCA"));
        else
            type(w->edCodCliente, QStringLiteral("A1-NOVO"));
        // The window of time is widened by a second on both sides, so that a time rounded or cut
        // when stored still falls inside it.
        const QDateTime antes = QDateTime::currentDateTime().addSecs(-1);
        QTest::mouseClick(w->pbSalva, Qt::LeftButton);
        const QDateTime depois = QDateTime::currentDateTime().addSecs(1);
        const QList<QVariantList> linha = rows(QStringLiteral(
            "SELECT flativo, cdrotacli, flmotalter, flApenasPontoRota, cdop, cdopincl, dtincl, "
            "dtalter FROM ROTACLI WHERE cdcli = 101 AND cdrota = 1"));
        QCOMPARE(linha.size(), 1);
        const QVariantList& r = linha[0];
        QCOMPARE(r[0].toInt(), esperado[0].toInt());
        QCOMPARE(r[1].toString(), esperado[1].toString());
        // A null reads as 0 through toInt(), so the null test is needed to tell an empty reason
        // from a stored 0.
        QCOMPARE(r[2].isNull(), esperado[2].isNull());
        QCOMPARE(r[2].toInt(), esperado[2].toInt());
        QCOMPARE(r[3].toInt(), esperado[3].toInt());
        // The operator of the change goes from 3 to 7, while the operator of the inclusion on the
        // next line stays at 4.
        QCOMPARE(r[4].toInt(), 7);
        QCOMPARE(r[5].toInt(), 4);
        QCOMPARE(r[6].toDateTime(), QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5)));
        const QDateTime alterada = r[7].toDateTime();
        QVERIFY2(alterada >= antes && alterada <= depois,
                 qPrintable(alterada.toString(Qt::ISODate)));
        // The list shows the new time too.
        QCOMPARE(w->QueryPri->fieldByName(QStringLiteral("DTALTER")).value().toDateTime(),
                 alterada);
        checkBoxes();
    }

    // After a save: stops at the customer's own points only, with its stop type, VLSEQ by
    // stretch and position, once per stretch and point, whatever "Apenas pontos na rota".
    void stopsAfterSave() {
        // Point 6, on the route too, is another customer's point: no stop for it.
        exec(QStringLiteral(
            "INSERT INTO PONTOAPOIOCLIENTE (cdcli, cdapoio, flParada) VALUES (102, 6, 1)"));
        auto* w = abre(101);
        w->Pesquisa();
        QTest::mouseClick(w->btnMais, Qt::LeftButton);
        choose(w->cbRota, QStringLiteral("ROTA E"));
        // Turned on to show that it has no influence on the stops: they are written as they would
        // be without it, and the flag itself is saved as 1.
        QTest::mouseClick(w->ckApenasPontos, Qt::LeftButton);
        QTest::mouseClick(w->pbSalva, Qt::LeftButton);
        QCOMPARE(
            rows(QStringLiteral("SELECT flApenasPontoRota FROM ROTACLI WHERE cdrota = 5"))[0][0]
                .toInt(),
            1);
        // Stretch 53 is third in ROTA E, so point 1 at position 7 gives 3 * 10000 + 7 = 30007 and
        // point 2 at 8 gives 30008. The kinds 2 and 1 come from the customer's points. The second
        // passage by point 1, at position 10, adds no stop, and neither does point 6.
        QCOMPARE(paradas(), (QList<QVariantList>{{101, 5, 1, 30007, 2}, {101, 5, 2, 30008, 1}}));
        // Saved again after a change: nothing twice.
        QTest::mouseClick(w->ckAtiva, Qt::LeftButton);
        // A second save of the same route goes through the creation of stops again, and must find
        // them there.
        QTest::mouseClick(w->pbSalva, Qt::LeftButton);
        QCOMPARE(paradas().size(), 2);
        checkBoxes();
    }

    // Route E passes by point 1 on stretch 53 (twice, positions 7 and 10) and on stretch 54: one
    // stop per stretch, whichever window writes them, and no writer adds a second one.
    void paradaPorPassagem_data() {
        // The stop kind depends on the way taken. Saving the route copies the kind of the
        // customer's point 1, which is 2; linking the point anew or enabling it on every route
        // writes a permitted stop, 1.
        QTest::addColumn<QString>("caminho");
        QTest::addColumn<int>("flParada");
        QTest::newRow("gravação da rota") << "rota" << 2;
        QTest::newRow("vínculo do ponto ao cliente") << "vinculo" << 1;
        QTest::newRow("ponto em todas as rotas") << "todas" << 1;
    }
    void paradaPorPassagem() {
        QFETCH(QString, caminho);
        QFETCH(int, flParada);
        // Stretch 54 is fourth in ROTA E, and point 1 stands at position 2 in it, which gives 4 *
        // 10000 + 2 = 40002.
        exec(QStringLiteral("INSERT INTO TRECHOSROTA (CDTRECHO, CDROTA, VLSEQ) VALUES (54, 5, 4)"));
        exec(QStringLiteral(
            "INSERT INTO PONTOSTRECHO (CDPONTO, CDTRECHO, VLSEQ, FLTIPOPONTO, CDAPOIO, FLRISCO) "
            "VALUES (914, 54, 2, 1, 1, 0)"));
        const QString daRotaE = QStringLiteral("CDROTA = 5 AND CDAPOIO = 1");
        // Reads the stops of point 1 on ROTA E alone. Some of the ways also write a stop on other
        // routes of the customer, which is not what this test compares.
        const auto trechos = [&] {
            return rows(QStringLiteral("SELECT CDTRECHO, CDPONTO, VLSEQ, FLPARADA FROM "
                                       "PONTOSROTACLI WHERE %1 ORDER BY VLSEQ")
                            .arg(daRotaE));
        };
        auto* w = abre(101);
        if (caminho == QLatin1String("rota")) {
            w->Pesquisa();
            QTest::mouseClick(w->btnMais, Qt::LeftButton);
            choose(w->cbRota, QStringLiteral("ROTA E"));
            QTest::mouseClick(w->pbSalva, Qt::LeftButton);
        } else {
            // These two ways act on routes already linked to the customer, so the link to ROTA E
            // is inserted directly, without the stops that a save in the window would create.
            exec(
                QStringLiteral("INSERT INTO ROTACLI (cdcli, cdrota, flativo, cdrotacli) VALUES "
                               "(101, 5, 1, 'E1')"));
            // Linking the point needs it not to be linked yet, so the customer's link from the
            // fixture is removed first. IncluiPonto(1) then creates it from the other window,
            // together with the stops.
            if (caminho == QLatin1String("vinculo")) {
                exec(
                    QStringLiteral("DELETE FROM PONTOAPOIOCLIENTE WHERE cdcli = 101 AND "
                                   "cdapoio = 1"));
                auto* pontos = qobject_cast<TfrmPApoioCliente*>(kdv::forms::WindowRegistry::create(
                    QStringLiteral("TfrmPApoioCliente"), nullptr));
                QVERIFY(pontos);
                kdv::forms::setWindowField(pontos, "CdCliente", 101);
                QMetaObject::invokeMethod(pontos, "Inicializa", Qt::DirectConnection);
                pontos->IncluiPonto(1);
            } else {
                // ROTA A is opened because point 1 is available there; the button then also
                // reaches ROTA E, which is not the current route.
                visualiza(w, 1);
                QVERIFY(w->qryDisponiveis->locate({QStringLiteral("CDAPOIO")}, {1}));
                boxes_->answer(
                    MsgButton::Yes,
                    QStringLiteral("Habilitar este ponto em todas as rotas do Cliente?"));
                QTest::mouseClick(w->BitBtn4, Qt::LeftButton);
            }
        }
        // Stretch 53 is represented by its first passage, row 910 at position 7, and not by row
        // 913 at position 10. Stretch 54 has its own stop, so the rule is one for each stretch and
        // not one for each route.
        const QList<QVariantList> esperadas{{53, 910, 30007, flParada}, {54, 914, 40002, flParada}};
        QCOMPARE(trechos(), esperadas);

        // the other writers find nothing missing
        exec(
            QStringLiteral("INSERT INTO PONTOAPOIOCLIENTE (cdcli, cdapoio, flParada) SELECT 101, "
                           "1, 2 WHERE NOT EXISTS (SELECT 1 FROM PONTOAPOIOCLIENTE WHERE cdcli = "
                           "101 AND cdapoio = 1)"));
        visualiza(w, 5);
        // A point that is already a stop of the route is not offered again, whichever way its stop
        // was written.
        QVERIFY(!coluna(w->qryDisponiveis, "CDAPOIO").contains(QStringLiteral("1")));
        // Toggling "Ativa" gives the save a change to write, so it runs through the creation of
        // stops once more.
        QTest::mouseClick(w->ckAtiva, Qt::LeftButton);
        QTest::mouseClick(w->pbSalva, Qt::LeftButton);
        visualiza(w, 1);
        // After the way "todas", point 1 is a stop of ROTA A too and no longer available there, so
        // this step is skipped. After the other two it is still offered, and enabling it on every
        // route reaches ROTA E a second time.
        if (w->qryDisponiveis->locate({QStringLiteral("CDAPOIO")}, {1})) {
            boxes_->answer(MsgButton::Yes,
                           QStringLiteral("Habilitar este ponto em todas as rotas do Cliente?"));
            QTest::mouseClick(w->BitBtn4, Qt::LeftButton);
        }
        QCOMPARE(trechos(), esperadas);
        checkBoxes();
    }

    // "-" and "E&xcluir" remove the route with this customer's stops only; "E&xcluir" writes
    // its audit row.
    void removal_data() {
        // True stands for the window's own "E&xcluir" and false for the "-" button; the test picks
        // the button, the check of the question and the expected audit row by it.
        QTest::addColumn<bool>("base");
        QTest::newRow("-") << false;
        QTest::newRow("Excluir") << true;
    }
    void removal() {
        QFETCH(bool, base);
        exec(
            QStringLiteral("INSERT INTO PONTOSROTACLI (CDPONTOROTACLI, CDCLI, CDROTA, CDAPOIO, "
                           "FLPARADA) VALUES (1, 101, 1, 1, 1), (2, 102, 1, 1, 1), "
                           "(3, 101, 2, 1, 1)"));
        auto* w = abre(101);
        w->Pesquisa();
        QCOMPARE(w->QueryPri->fieldByName(QStringLiteral("CDROTA")).value().toInt(), 1);
        // The number of log rows is taken after the search and before the removal, so entries
        // written earlier do not count.
        const int logs = rows(QStringLiteral("SELECT COUNT(*) FROM log_tarv"))[0][0].toInt();
        boxes_->answer(MsgButton::Yes);
        QTest::mouseClick(base ? w->pbExclui : w->btnMenos, Qt::LeftButton);
        // The text and the preset No are checked for "-" alone; for the other button the test
        // requires just that a box is answered Yes.
        if (!base) {
            QCOMPARE(boxes_->shown().last().text, QStringLiteral("Confirma exclusão do registro?"));
            QVERIFY(boxes_->shown().last().defaultButton == MsgButton::No);
        }
        // Customer 102 keeps its own link to the same route.
        QCOMPARE(rows(QStringLiteral("SELECT cdcli, cdrota FROM ROTACLI ORDER BY 1, 2")),
                 (QList<QVariantList>{{101, 2}, {101, 3}, {102, 1}}));
        // Stop 1 goes with the route. Stop 2 is customer 102's on the same route, and stop 3 is
        // this customer's on another route, so each guards one half of the condition of the
        // delete.
        QCOMPARE(rows(QStringLiteral("SELECT CDPONTOROTACLI FROM PONTOSROTACLI ORDER BY 1")),
                 (QList<QVariantList>{{2}, {3}}));
        // The log must have grown for "E&xcluir" and must not have grown for "-".
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM log_tarv"))[0][0].toInt() > logs, base);
        checkBoxes();
    }

    // The lists: a point already a stop, one not released and an inactive one never available;
    // stops outside the customer's points marked, exported to the customer.
    void listsAndMarks() {
        // Support point 2 is a mandatory stop in a risk area here, with a stored distance of 350.
        // That is the combination behind the colours and the label checked below.
        exec(
            QStringLiteral("INSERT INTO PONTOSROTACLI (CDPONTOROTACLI, CDCLI, CDROTA, CDTRECHO, "
                           "CDPONTO, CDAPOIO, FLPARADA, VLSEQ, VLDIST) VALUES "
                           "(1, 101, 1, 51, 901, 2, 2, 10001, 350)"));
        auto* w = abre(101);
        visualiza(w, 1);
        QCOMPARE(coluna(w->qryParadas, "DSPONTO"), QStringList{"RESTAURANTE DOIS (CAMPINAS/SP) "});
        // Of the route's five support points, 2 is already a stop, 3 is not released and 5 is
        // inactive. Point 6 at 10003 comes before point 1 at 30007.
        QCOMPARE(coluna(w->qryDisponiveis, "CDAPOIO"), (QStringList{"6", "1"}));
        // The label shows the distance stored with the current stop.
        QCOMPARE(w->lbDistancia->text(), QStringLiteral("350"));
        // Risk area and mandatory: yellow, red bold text.
        auto* m = w->grParadas->model();
        // The risk area decides the background, so the row is yellow even though the stop is
        // mandatory; the mandatory kind shows in the red bold letters.
        QCOMPARE(m->data(m->index(0, 0), Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
        QCOMPARE(m->data(m->index(0, 0), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
        QVERIFY(m->data(m->index(0, 0), Qt::FontRole).value<QFont>().bold());
        // Point 2 is one of the customer's own points, so its stop is not marked and there is
        // nothing to export.
        QVERIFY(w->marcadas().isEmpty());
        QVERIFY(!w->btnExportarPontos->isEnabled());
        // its caption on three lines
        QCOMPARE(w->btnExportarPontos->text(),
                 QStringLiteral("Exportar\nPonto de Apoio\nao Cliente"));

        QVERIFY(w->qryDisponiveis->locate({QStringLiteral("CDAPOIO")}, {6}));
        // Point 6 is not the customer's, so as soon as it becomes a stop it is marked, and the
        // mark enables the export button.
        QTest::mouseClick(w->pbODUm, Qt::LeftButton);
        QCOMPARE(w->marcadas().size(), 1);
        QVERIFY(w->btnExportarPontos->isEnabled());
        // The new stop is the second row, since its sequence 10003 follows 10001. The mark shows
        // as a check box in the first column.
        QCOMPARE(m->data(m->index(1, 0), Qt::CheckStateRole).toInt(), int(Qt::Checked));
        // Saves a picture of the window when the environment variable names a file; without the
        // variable the test skips this.
        if (qEnvironmentVariableIsSet("KDV_GRAVA_JANELA")) {  // to look at the window
            w->resize(1400, 900);
            w->grab().save(qEnvironmentVariable("KDV_GRAVA_JANELA"));
        }
        QTest::mouseClick(w->btnExportarPontos, Qt::LeftButton);
        // The exported point is written as a permitted one (1) by operator 7. Once it belongs to
        // the customer the mark goes, and the button is disabled again.
        QCOMPARE(rows(QStringLiteral("SELECT cdapoio, flParada, cdOp FROM PONTOAPOIOCLIENTE WHERE "
                                     "cdcli = 101 AND cdapoio = 6")),
                 (QList<QVariantList>{{6, 1, 7}}));
        QVERIFY(w->marcadas().isEmpty());
        QVERIFY(!w->btnExportarPontos->isEnabled());
        checkBoxes();
    }

    // Stops by their sequence along the route, available points by stretch sequence and then the
    // point's sequence in it (keys and point sequences laid out against that order); a point
    // without a situation counts as released.
    void listsBySequence() {
        exec(QStringLiteral(
            "INSERT INTO PONTOAPOIO (cdapoio, dsfantasia, cdtipoapoio, cdcid, vllat, vllong, "
            "flativo, flsituacao) VALUES (7, 'POSTO SETE', 1, 3509502, -22.9, -47.05, 1, NULL)"));
        exec(
            QStringLiteral("INSERT INTO PONTOSTRECHO (CDPONTO, CDTRECHO, VLSEQ, FLTIPOPONTO, "
                           "CDAPOIO, FLRISCO) VALUES (920, 51, 20, 1, 7, 0)"));
        // The keys run against the sequences: key 5 stands at 10003 and key 6 at 10001. A list
        // sorted by key would show point 6 first.
        exec(
            QStringLiteral("INSERT INTO PONTOSROTACLI (CDPONTOROTACLI, CDCLI, CDROTA, CDTRECHO, "
                           "CDPONTO, CDAPOIO, FLPARADA, VLSEQ) VALUES "
                           "(5, 101, 1, 51, 905, 6, 1, 10003), (6, 101, 1, 51, 901, 2, 1, 10001)"));
        // Linking point 6 to customer 102 shows that the mark looks at this customer's points and
        // not at those of any customer.
        exec(QStringLiteral(
            "INSERT INTO PONTOAPOIOCLIENTE (cdcli, cdapoio, flParada) VALUES (102, 6, 1)"));
        auto* w = abre(101);
        w->ckSomenteAtivas->setChecked(false);
        visualiza(w, 1);
        QCOMPARE(coluna(w->qryParadas, "CDAPOIO"), (QStringList{"2", "6"}));
        // Point 7 stands at position 20 of stretch 51, which is first in the route, so 10020 comes
        // before point 1 at 30007. Comparing the positions inside the stretches, 20 and 7, would
        // turn the two around.
        QCOMPARE(coluna(w->qryDisponiveis, "CDAPOIO"), (QStringList{"7", "1"}));
        // Point 6 is another customer's, not this one's: marked.
        QCOMPARE(w->marcadas(), QList<int>{5});
        // Another route row closes both lists.
        QVERIFY(w->QueryPri->locate({QStringLiteral("CDROTA")}, {2}));
        // Both lists belong to the route that was current, so they are closed rather than left
        // showing stops of the wrong route.
        QVERIFY(!w->qryParadas->isActive());
        QVERIFY(!w->qryDisponiveis->isActive());
    }

    // A point without a situation counts as released when it is enabled on every route too.
    void everyRouteWithoutSituation() {
        exec(QStringLiteral(
            "INSERT INTO PONTOAPOIO (cdapoio, dsfantasia, cdtipoapoio, cdcid, vllat, vllong, "
            "flativo, flsituacao) VALUES (7, 'POSTO SETE', 1, 3509502, -22.9, -47.05, 1, NULL)"));
        // Point 7 gets a passage on ROTA A (1 * 10000 + 20 = 10020) and one on ROTA E (3 * 10000 +
        // 4 = 30004).
        exec(QStringLiteral(
            "INSERT INTO PONTOSTRECHO (CDPONTO, CDTRECHO, VLSEQ, FLTIPOPONTO, "
            "CDAPOIO, FLRISCO) VALUES (920, 51, 20, 1, 7, 0), (921, 53, 4, 1, 7, 0)"));
        // The button reaches the routes linked to the customer, so ROTA E must be linked before
        // the window is opened.
        exec(QStringLiteral(
            "INSERT INTO ROTACLI (cdcli, cdrota, flativo, cdrotacli) VALUES (101, 5, 1, 'E1')"));
        auto* w = abre(101);
        visualiza(w, 1);
        QVERIFY(w->qryDisponiveis->locate({QStringLiteral("CDAPOIO")}, {7}));
        boxes_->answer(MsgButton::Yes,
                       QStringLiteral("Habilitar este ponto em todas as rotas do Cliente?"));
        QTest::mouseClick(w->BitBtn4, Qt::LeftButton);
        // One stop on each of the two routes, with the stretch and sequence of that route and not
        // those of the current one.
        QCOMPARE(rows(QStringLiteral("SELECT CDROTA, CDTRECHO, VLSEQ FROM PONTOSROTACLI WHERE "
                                     "CDCLI = 101 AND CDAPOIO = 7 ORDER BY CDROTA")),
                 (QList<QVariantList>{{1, 51, 10020}, {5, 53, 30004}}));
        checkBoxes();
    }

    // The permitted points' export: this customer's stops of the route by sequence, points with
    // a name only; nothing while the customer's link to the route is not active.
    void permittedPointsExport_data() {
        // The value is text because it goes into the UPDATE as written, which lets one of the rows
        // set NULL.
        QTest::addColumn<QString>("ativa");
        QTest::addColumn<QStringList>("pontos");
        QTest::newRow("ativa") << "1" << QStringList{"RESTAURANTE DOIS", "POSTO SEIS", "POSTO UM"};
        QTest::newRow("inativa") << "0" << QStringList{};
        QTest::newRow("nula") << "NULL" << QStringList{};
    }
    void permittedPointsExport() {
        QFETCH(QString, ativa);
        QFETCH(QStringList, pontos);
        // Point 8 has no name. Its stop would come first, with sequence 5, and must be left out of
        // the file.
        exec(
            QStringLiteral("INSERT INTO PONTOAPOIO (cdapoio, dsfantasia, cdtipoapoio, cdcid, "
                           "flativo) VALUES (8, NULL, 1, 3509502, 1)"));
        exec(QStringLiteral("UPDATE ROTACLI SET flativo = %1 WHERE cdcli = 101 AND cdrota = 1")
                 .arg(ativa));
        // The sequences run against the keys: 10 for point 2, 20 for point 6 and 30 for point 1.
        // The last row is customer 102's stop and must not appear in this customer's file.
        exec(QStringLiteral(
            "INSERT INTO PONTOSROTACLI (CDPONTOROTACLI, CDCLI, CDROTA, CDAPOIO, VLSEQ, FLPARADA) "
            "VALUES (1, 101, 1, 1, 30, 1), (2, 101, 1, 6, 20, 1), (3, 101, 1, 2, 10, 1), "
            "(4, 101, 1, 8, 5, 1), (5, 102, 1, 3, 1, 1)"));
        auto* w = abre(101);
        // With the box on, the routes with an inactive or null link would not be found, and the
        // test could not make ROTA A current for them.
        w->ckSomenteAtivas->setChecked(false);
        w->Pesquisa();
        QVERIFY(w->QueryPri->locate({QStringLiteral("CDROTA")}, {1}));
        if (pontos.isEmpty()) {
            // An empty list of points stands for the message: nothing is exported, so no export
            // dialog is prepared either.
            boxes_->answer(
                MsgButton::Ok,
                QStringLiteral("Não há pontos permitidos para este cliente nesta rota!"));
            QTest::mouseClick(w->btnPtosPermitidos, Qt::LeftButton);
            checkBoxes();
            return;
        }
        QStringList nomes;
        // The first line holds the headings, and the first field of each following line is the
        // name of the point.
        for (const QString& l : exportado(w->btnPtosPermitidos).mid(1))
            nomes << l.section(QLatin1Char(';'), 0, 0);
        QCOMPARE(nomes, pontos);
        checkBoxes();
    }

    // A stop is listed only when it is a permitted (1) or mandatory (2) one and its support point
    // is active (FLATIVO 1); a point not released (situation 4) keeps its stop listed.
    void stopsListedByKindAndPoint_data() {
        // Text, so that NULL can go into the INSERT like the numbers.
        QTest::addColumn<QString>("flParada");
        QTest::addColumn<int>("cdApoio");
        QTest::addColumn<bool>("listada");
        QTest::newRow("permitted, active") << "1" << 1 << true;
        QTest::newRow("mandatory, active") << "2" << 1 << true;
        QTest::newRow("0, active") << "0" << 1 << false;
        QTest::newRow("3, active") << "3" << 1 << false;
        QTest::newRow("null, active") << "NULL" << 1 << false;
        QTest::newRow("permitted, not released") << "1" << 3 << true;
        QTest::newRow("permitted, inactive") << "1" << 5 << false;
        QTest::newRow("mandatory, inactive") << "2" << 5 << false;
        QTest::newRow("permitted, active null") << "1" << 7 << false;
        QTest::newRow("permitted, active 2") << "1" << 8 << false;
    }
    void stopsListedByKindAndPoint() {
        QFETCH(QString, flParada);
        QFETCH(int, cdApoio);
        QFETCH(bool, listada);
        // Point 7 has a null FLATIVO and point 8 the value 2. Neither counts as active, which
        // shows that the test is for exactly 1 and not for anything other than 0.
        exec(QStringLiteral(
            "INSERT INTO PONTOAPOIO (cdapoio, dsfantasia, cdtipoapoio, cdcid, vllat, vllong, "
            "flativo, flsituacao) VALUES (7, 'POSTO SETE', 1, 3509502, -22.9, -47.05, NULL, 3), "
            "(8, 'POSTO OITO', 1, 3509502, -22.9, -47.06, 2, 3)"));
        // The stretch point 999 does not exist in PONTOSTRECHO. The rows expected as listed show
        // that a stop appears even without its stretch point, so the kind and the support point
        // alone decide here.
        exec(QStringLiteral("INSERT INTO PONTOSROTACLI (CDPONTOROTACLI, CDCLI, CDROTA, CDTRECHO, "
                            "CDPONTO, CDAPOIO, FLPARADA, VLSEQ) VALUES (1, 101, 1, 51, 999, %1, "
                            "%2, 10999)")
                 .arg(cdApoio)
                 .arg(flParada));
        auto* w = abre(101);
        visualiza(w, 1);
        // The same query result must be one stop or none; an expected empty list also proves that
        // the route was opened with nothing else in it.
        QCOMPARE(coluna(w->qryParadas, "CDAPOIO"),
                 listada ? QStringList{QString::number(cdApoio)} : QStringList{});
        checkBoxes();
    }

    // Both stop lists close when another route row becomes current.
    void movingToAnotherRouteClosesTheLists() {
        auto* w = abre(101);
        // ROTA B has an inactive link, so it is in the search result to move to only while the box
        // is off.
        w->ckSomenteAtivas->setChecked(false);
        visualiza(w, 1);
        QVERIFY(w->qryParadas->isActive());
        QVERIFY(w->qryDisponiveis->isActive());
        QVERIFY(w->QueryPri->locate({QStringLiteral("CDROTA")}, {2}));
        QVERIFY(!w->qryParadas->isActive());
        QVERIFY(!w->qryDisponiveis->isActive());
        checkBoxes();
    }

    // The questions of the buttons for every route of the customer: Yes/No titled "Aviso!",
    // No the default; answered No, no stop changes.
    void everyRouteQuestionsRefused_data() {
        // The flag chooses the dataset and the button: enabling starts from the available points
        // through BitBtn4, disabling from the stops through BitBtn3.
        QTest::addColumn<bool>("habilita");
        QTest::addColumn<QString>("pergunta");
        QTest::newRow("enable") << true << "Habilitar este ponto em todas as rotas do Cliente?";
        QTest::newRow("disable") << false << "Desabilitar este ponto em todas as rotas do Cliente?";
    }
    void everyRouteQuestionsRefused() {
        QFETCH(bool, habilita);
        QFETCH(QString, pergunta);
        // To be disabled, point 1 must be a stop first. For the other row it must not be one, or
        // it would be missing from the available list and could not be located.
        if (!habilita)
            exec(
                QStringLiteral("INSERT INTO PONTOSROTACLI (CDPONTOROTACLI, CDCLI, CDROTA, "
                               "CDTRECHO, CDPONTO, CDAPOIO, FLPARADA, VLSEQ) VALUES (1, 101, 1, "
                               "50, 900, 1, 1, 30007)"));
        auto* w = abre(101);
        visualiza(w, 1);
        // The state is taken from the table before the question, so the same comparison serves
        // both rows: an empty table for one, and a single stop for the other.
        const auto antes = paradas();
        QVERIFY((habilita ? w->qryDisponiveis : w->qryParadas)
                    ->locate({QStringLiteral("CDAPOIO")}, {1}));
        boxes_->answer(MsgButton::No,
                       kdv::test::ExpectedBox{.text = pergunta,
                                              .caption = QStringLiteral("Aviso!"),
                                              .buttons = MsgButton::Yes | MsgButton::No,
                                              .defaultButton = MsgButton::No});
        QTest::mouseClick(habilita ? w->BitBtn4 : w->BitBtn3, Qt::LeftButton);
        checkBoxes();
        QCOMPARE(paradas(), antes);
    }

    // A stop's colours by risk area and stop kind, both legends beside the lists.
    void stopColours_data() {
        // A default QColor is an invalid colour and stands for no colour set by the grid. The data
        // of an unset role converts to the same value, so the two compare equal.
        QTest::addColumn<int>("apoio");  // 2 lies in a risk area, 1 does not
        QTest::addColumn<int>("parada");
        QTest::addColumn<QColor>("fundo");
        QTest::addColumn<QColor>("letra");
        QTest::addColumn<bool>("negrito");
        QTest::newRow("allowed") << 1 << 1 << QColor() << QColor() << false;
        // Outside a risk area a mandatory stop has a red background and plain letters. Inside one
        // the red moves to the letters, since the background is taken by the yellow.
        QTest::newRow("mandatory") << 1 << 2 << QColor(Qt::red) << QColor() << false;
        QTest::newRow("risk, allowed")
            << 2 << 1 << QColor(Qt::yellow) << QColor(Qt::black) << false;
        QTest::newRow("risk, mandatory") << 2 << 2 << QColor(Qt::yellow) << QColor(Qt::red) << true;
    }
    void stopColours() {
        QFETCH(int, apoio);
        QFETCH(int, parada);
        QFETCH(QColor, fundo);
        QFETCH(QColor, letra);
        QFETCH(bool, negrito);
        // The stretch and the stretch point must go together with the support point, because the
        // risk flag sits on the row of PONTOSTRECHO: 901 on stretch 51 for point 2, and 900 on
        // stretch 50 for point 1.
        exec(QStringLiteral("INSERT INTO PONTOSROTACLI (CDPONTOROTACLI, CDCLI, CDROTA, CDTRECHO, "
                            "CDPONTO, CDAPOIO, FLPARADA, VLSEQ) VALUES (1, 101, 1, %1, %2, %3, %4, "
                            "1)")
                 .arg(apoio == 2 ? 51 : 50)
                 .arg(apoio == 2 ? 901 : 900)
                 .arg(apoio)
                 .arg(parada));
        auto* w = abre(101);
        visualiza(w, 1);
        auto* m = w->grParadas->model();
        QCOMPARE(m->rowCount(), 1);
        QCOMPARE(m->data(m->index(0, 0), Qt::BackgroundRole).value<QColor>(), fundo);
        QCOMPARE(m->data(m->index(0, 0), Qt::ForegroundRole).value<QColor>(), letra);
        QCOMPARE(m->data(m->index(0, 0), Qt::FontRole).value<QFont>().bold(), negrito);
        // The legends are searched among the labels of the whole window, so their place in the
        // layout does not matter to the test.
        QStringList rotulos;
        for (QLabel* l : w->findChildren<QLabel*>())
            rotulos << l->text();
        QVERIFY(rotulos.contains(QStringLiteral("Ponto de Apoio com parada Obrigatória")));
        QVERIFY(rotulos.contains(QStringLiteral("Ponto de Apoio em Área de Risco")));
        checkBoxes();
    }

    // Each move button.
    void moves() {
        // Two stops that the moves must tell apart: customer 102's on ROTA A, which must stay
        // throughout, and customer 101's on ROTA B, which is touched only by the buttons for every
        // route.
        exec(
            QStringLiteral("INSERT INTO PONTOSROTACLI (CDPONTOROTACLI, CDCLI, CDROTA, CDTRECHO, "
                           "CDPONTO, CDAPOIO, FLPARADA, VLSEQ) VALUES "
                           "(1, 102, 1, 50, 900, 1, 1, 30007), (2, 101, 2, 52, 906, 1, 1, 10001)"));
        auto* w = abre(101);
        visualiza(w, 1);
        QVERIFY(w->qryDisponiveis->locate({QStringLiteral("CDAPOIO")}, {1}));
        QTest::mouseClick(w->pbODUm, Qt::LeftButton);
        // The stop is written as kind 1 although point 1 is mandatory among the customer's points;
        // a move by hand always writes a permitted stop.
        QCOMPARE(paradas(QStringLiteral("CDCLI = 101 AND CDROTA = 1")),
                 (QList<QVariantList>{{101, 1, 1, 30007, 1}}));
        // The counter stood at 100, so the stop just written has key 101.
        QCOMPARE(
            rows(QStringLiteral("SELECT cdOp FROM PONTOSROTACLI WHERE CDPONTOROTACLI = 101"))[0][0]
                .toInt(),
            7);
        QCOMPARE(coluna(w->qryDisponiveis, "CDAPOIO"), (QStringList{"2", "6"}));
        // Points 2 and 6 were still available, so moving them all gives 1 + 2 = 3 stops and
        // empties the other list.
        QTest::mouseClick(w->pbODTudo, Qt::LeftButton);
        QCOMPARE(paradas(QStringLiteral("CDCLI = 101 AND CDROTA = 1")).size(), 3);
        QVERIFY(w->qryDisponiveis->isEmpty());

        QVERIFY(w->qryParadas->locate({QStringLiteral("CDAPOIO")}, {6}));
        // Takes one stop back. Of the three, two remain, and point 6 is available again without a
        // new search.
        QTest::mouseClick(w->pbDOUm, Qt::LeftButton);
        QCOMPARE(paradas(QStringLiteral("CDCLI = 101 AND CDROTA = 1")).size(), 2);
        QCOMPARE(coluna(w->qryDisponiveis, "CDAPOIO"), QStringList{"6"});

        // Point 1 off every route of this customer; customer 102 keeps its stop.
        QVERIFY(w->qryParadas->locate({QStringLiteral("CDAPOIO")}, {1}));
        boxes_->answer(MsgButton::Yes,
                       QStringLiteral("Desabilitar este ponto em todas as rotas do Cliente?"));
        // Removes point 1 from ROTA A and also from ROTA B, where the customer's link is not
        // active, so an inactive link does not keep its stop.
        QTest::mouseClick(w->BitBtn3, Qt::LeftButton);
        QCOMPARE(boxes_->shown().last().caption, QStringLiteral("Aviso!"));
        QCOMPARE(paradas(QStringLiteral("CDAPOIO = 1")),
                 (QList<QVariantList>{{102, 1, 1, 30007, 1}}));

        // And back on every route of the customer passing by it (route 2 here).
        QVERIFY(w->qryDisponiveis->locate({QStringLiteral("CDAPOIO")}, {1}));
        boxes_->answer(MsgButton::Yes,
                       QStringLiteral("Habilitar este ponto em todas as rotas do Cliente?"));
        // ROTA B gets its stop back at 10001, although it was not the current route. ROTA E passes
        // by point 1 as well but is not linked to this customer, so nothing is written for it.
        QTest::mouseClick(w->BitBtn4, Qt::LeftButton);
        QCOMPARE(paradas(QStringLiteral("CDAPOIO = 1")),
                 (QList<QVariantList>{
                     {101, 1, 1, 30007, 1}, {101, 2, 1, 10001, 1}, {102, 1, 1, 30007, 1}}));

        // Removes the stops of the current route alone. With no stop left there can be no mark,
        // and the export button must be off.
        QTest::mouseClick(w->pbDOTudo, Qt::LeftButton);
        QCOMPARE(paradas(QStringLiteral("CDCLI = 101 AND CDROTA = 1")).size(), 0);
        QVERIFY(!w->btnExportarPontos->isEnabled());
        checkBoxes();
    }

    // Each writer of stops, its rows read back whole: the key from the counter, the stretch and
    // its point, the support point, the stop type, the order along the route, the operator and
    // both times.
    void stopRowsWhole_data() {
        // Each line is one row of the table joined by bars. In "101|101|1|50|900|..." the first
        // 101 is the key from the counter and the second the customer; then come route, stretch,
        // stretch point, support point, kind, sequence, operator and the two times.
        QTest::addColumn<QString>("caminho");
        QTest::addColumn<QStringList>("linhas");
        QTest::newRow("one point")
            << "pbODUm" << QStringList{"101|101|1|50|900|1|1|30007|7|agora|agora"};
        QTest::newRow("every route") << "BitBtn4"
                                     << QStringList{"101|101|1|50|900|1|1|30007|7|agora|agora",
                                                    "102|101|2|52|906|1|1|10001|7|agora|agora"};
        // The kinds differ between the ways: the save gives point 1 its kind 2 from the customer's
        // points, while the two buttons above write 1 for the same point.
        QTest::newRow("route saved") << "pbSalva"
                                     << QStringList{"101|101|5|53|910|1|2|30007|7|agora|agora",
                                                    "102|101|5|53|911|2|1|30008|7|agora|agora"};
    }
    void stopRowsWhole() {
        QFETCH(QString, caminho);
        QFETCH(QStringList, linhas);
        auto* w = abre(101);
        // The save needs a new link to ROTA E, while the two buttons work on ROTA A, which is
        // already linked, with point 1 as the current available point.
        if (caminho == QLatin1String("pbSalva")) {
            w->Pesquisa();
            QTest::mouseClick(w->btnMais, Qt::LeftButton);
            choose(w->cbRota, QStringLiteral("ROTA E"));
            QTest::mouseClick(w->pbSalva, Qt::LeftButton);
        } else {
            visualiza(w, 1);
            QVERIFY(w->qryDisponiveis->locate({QStringLiteral("CDAPOIO")}, {1}));
            if (caminho == QLatin1String("BitBtn4")) {
                boxes_->answer(
                    MsgButton::Yes,
                    QStringLiteral("Habilitar este ponto em todas as rotas do Cliente?"));
                QTest::mouseClick(w->BitBtn4, Qt::LeftButton);
            } else {
                QTest::mouseClick(w->pbODUm, Qt::LeftButton);
            }
        }
        checkBoxes();
        // The fixture has no stops, so the whole table is read: a row too many would fail the
        // comparison like a wrong one.
        KDV_COMPARE_ROWS(kdv::test::rows::PontosRotaCli,
                         kdv::test::readRows(kdv::test::rows::PontosRotaCli), linhas);
    }

    // The export to the customer writes the whole support-point row, and only for the stop
    // that was not the customer's yet.
    void exportRowWhole() {
        // Makes stops of points 6 and 1. Point 1 is the customer's already, so its stop is not
        // marked and the export passes it by.
        auto* w = abre(101);
        visualiza(w, 1);
        QVERIFY(w->qryDisponiveis->locate({QStringLiteral("CDAPOIO")}, {6}));
        QTest::mouseClick(w->pbODUm, Qt::LeftButton);
        QVERIFY(w->qryDisponiveis->locate({QStringLiteral("CDAPOIO")}, {1}));
        QTest::mouseClick(w->pbODUm, Qt::LeftButton);
        QTest::mouseClick(w->btnExportarPontos, Qt::LeftButton);
        checkBoxes();
        // The first two rows keep the empty stamps of the fixture, which shows that the export did
        // not rewrite them. The new row has kind 1, both times and operator 7.
        KDV_COMPARE_ROWS(kdv::test::rows::PontoApoioCliente,
                         kdv::test::readRows(kdv::test::rows::PontoApoioCliente),
                         (QStringList{"101|1|2|~|~|~", "101|2|1|~|~|~", "101|6|1|agora|agora|7"}));
    }

    // The mandatory toggle: the marked stops when any, else the current one.
    void mandatoryToggle() {
        // The stops start with opposite kinds, 1 for point 2 and 2 for point 1, so that the toggle
        // is seen in both directions.
        exec(
            QStringLiteral("INSERT INTO PONTOSROTACLI (CDPONTOROTACLI, CDCLI, CDROTA, CDTRECHO, "
                           "CDPONTO, CDAPOIO, FLPARADA, VLSEQ) VALUES "
                           "(1, 101, 1, 51, 901, 2, 1, 10001), (2, 101, 1, 50, 900, 1, 2, 30007)"));
        auto* w = abre(101);
        visualiza(w, 1);
        QVERIFY(w->qryParadas->locate({QStringLiteral("CDAPOIO")}, {1}));
        // The first entry of the stop list's menu runs the toggle. Both points are the customer's,
        // so no stop is marked and the current one, key 2, goes from 2 to 1.
        w->mnParadas->actions().first()->trigger();
        QCOMPARE(
            rows(QStringLiteral("SELECT CDPONTOROTACLI, FLPARADA FROM PONTOSROTACLI ORDER BY 1")),
            (QList<QVariantList>{{1, 1}, {2, 1}}));
        // Taking point 2 from the customer makes its stop a marked one, but only when the lists
        // are read again, which the click on the next line does.
        exec(QStringLiteral("DELETE FROM PONTOAPOIOCLIENTE WHERE cdapoio = 2"));
        QTest::mouseClick(w->btnVisualizar, Qt::LeftButton);
        QVERIFY(w->qryParadas->locate({QStringLiteral("CDAPOIO")}, {1}));
        w->MarcaParadaObrigatoria();  // point 2 is marked: it changes, the current one not
        // Key 1 goes from 1 to 2 because it is marked. Key 2 is the current row and keeps the 1
        // from the first toggle.
        QCOMPARE(
            rows(QStringLiteral("SELECT CDPONTOROTACLI, FLPARADA FROM PONTOSROTACLI ORDER BY 1")),
            (QList<QVariantList>{{1, 2}, {2, 1}}));
        checkBoxes();
    }

    // Filters of the available list: name, type and the distance procedure, combined.
    void filters_data() {
        // The three filters are independent fields, an empty text meaning no filter. Without
        // filters the available points are 2, 6 and 1, in route order.
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("km");
        QTest::addColumn<QStringList>("esperados");
        QTest::newRow("nenhum") << ""
                                << ""
                                << "" << QStringList{"2", "6", "1"};
        QTest::newRow("nome") << "posto"
                              << ""
                              << "" << QStringList{"6", "1"};
        QTest::newRow("tipo") << ""
                              << "RESTAURANTE"
                              << "" << QStringList{"2"};
        // The route's points 2, 5, 6, 1, 3 at -47.01, -47.03, -47.04, -47.00, -47.02: every
        // 2 km keeps 2, 5, 1 and 3 (6 is 1 km from 5).
        QTest::newRow("a cada 2 km") << ""
                                     << ""
                                     << "2,0" << QStringList{"2", "1"};
        // The name and the city are searched anywhere in the text, not only at its start.
        QTest::newRow("nome no meio") << "SEIS"
                                      << ""
                                      << "" << QStringList{"6"};
        QTest::newRow("cidade") << "CAMPINAS"
                                << ""
                                << "" << QStringList{"2", "1"};
        // The distance is measured over the route's points before the name counts. Measured over
        // the names with POSTO alone, point 6 would be the first one kept and point 1, 0.04 degree
        // away, would stay too, giving both instead of 1.
        QTest::newRow("a cada 2 km e nome") << "POSTO"
                                            << ""
                                            << "2,0" << QStringList{"1"};
    }
    void filters() {
        QFETCH(QString, nome);
        QFETCH(QString, tipo);
        QFETCH(QString, km);
        QFETCH(QStringList, esperados);
        // The distance is typed as "2,0", with the decimal comma of the Brazilian locale. The
        // locale is set before the window opens and put back at the end, since it holds for the
        // whole process.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        auto* w = abre(101);
        visualiza(w, 1);
        type(w->edFiltroNome, nome);
        // The type is chosen only when the row names one; otherwise the combo stays as the window
        // opened it.
        if (!tipo.isEmpty())
            choose(w->cbFiltroTipo, tipo);
        type(w->edPontosCada, km);
        // The filters take effect with this button, not while the fields are being filled, so the
        // three are applied together.
        QTest::mouseClick(w->btnAplicaFiltro, Qt::LeftButton);
        QCOMPARE(coluna(w->qryDisponiveis, "CDAPOIO"), esperados);
        QTest::mouseClick(w->btnCancelaFiltro, Qt::LeftButton);
        // Cancelling brings back the three available points, whichever filters were set.
        QCOMPARE(w->qryDisponiveis->rowCount(), 3);
        QLocale::setDefault(QLocale::c());
        checkBoxes();
    }

    // Enter in the stop list's name field keeps the stops whose name or city holds the text
    // (anywhere in it); an empty text and "Cancelar Filtro" each bring every stop back.
    void stopsFilterByName_data() {
        // "CAMPINAS" is in no point's name; it matches through the city and so leaves out point 6,
        // which lies in another one. "dois" finds a name stored in capitals.
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("esperadas");
        QTest::newRow("vazio") << "" << QStringList{"2", "6", "1"};
        QTest::newRow("nome") << "POSTO" << QStringList{"6", "1"};
        QTest::newRow("meio do nome") << "SEIS" << QStringList{"6"};
        QTest::newRow("cidade") << "CAMPINAS" << QStringList{"2", "1"};
        QTest::newRow("minúsculas") << "dois" << QStringList{"2"};
        QTest::newRow("nenhuma") << "HOTEL" << QStringList{};
    }
    void stopsFilterByName() {
        QFETCH(QString, texto);
        QFETCH(QStringList, esperadas);
        // The sequences 10001, 10003 and 30007 give the order 2, 6, 1 used in the expected lists.
        exec(
            QStringLiteral("INSERT INTO PONTOSROTACLI (CDPONTOROTACLI, CDCLI, CDROTA, CDTRECHO, "
                           "CDPONTO, CDAPOIO, FLPARADA, VLSEQ) VALUES "
                           "(1, 101, 1, 51, 901, 2, 1, 10001), (2, 101, 1, 51, 905, 6, 1, 10003), "
                           "(3, 101, 1, 50, 900, 1, 2, 30007)"));
        auto* w = abre(101);
        visualiza(w, 1);
        const QStringList todas{"2", "6", "1"};
        QCOMPARE(coluna(w->qryParadas, "CDAPOIO"), todas);
        // The text is applied by Enter. The button for applying filters belongs to the available
        // list and is not used here.
        type(w->edFiltroParadas, texto);
        QTest::keyClick(w->edFiltroParadas, Qt::Key_Return);
        QCOMPARE(coluna(w->qryParadas, "CDAPOIO"), esperadas);
        // This button also clears the filter of the stops, besides the one of the available
        // points.
        QTest::mouseClick(w->btnCancelaFiltro, Qt::LeftButton);
        QCOMPARE(coluna(w->qryParadas, "CDAPOIO"), todas);
        // The filter is set a second time so that the empty text has something to undo; straight
        // after the cancel the full list would prove nothing.
        type(w->edFiltroParadas, texto);
        QTest::keyClick(w->edFiltroParadas, Qt::Key_Return);
        w->edFiltroParadas->clear();
        QTest::keyClick(w->edFiltroParadas, Qt::Key_Return);
        QCOMPARE(coluna(w->qryParadas, "CDAPOIO"), todas);
        checkBoxes();
    }

    // A statement failing inside "Incluir todos" leaves no stop written.
    void includeAllFailing() {
        // The trigger refuses point 6. In route order point 2 comes before it, so one stop may
        // already have been written when the failure comes.
        gatilho(
            QStringLiteral("CREATE TRIGGER falha BEFORE INSERT ON PONTOSROTACLI WHEN "
                           "NEW.CDAPOIO = 6 BEGIN SELECT RAISE(ABORT, 'parada recusada'); END"));
        auto* w = abre(101);
        visualiza(w, 1);
        boxes_->answer(MsgButton::Ok);
        QTest::mouseClick(w->pbODTudo, Qt::LeftButton);
        // The text of the database error must reach the user in the box.
        QVERIFY(boxes_->shown().last().text.contains(QStringLiteral("parada recusada")));
        // No stop remains, not even that of point 2, which the trigger did not refuse: the button
        // writes all the points or none.
        QCOMPARE(paradas().size(), 0);
        QCOMPARE(w->qryDisponiveis->rowCount(), 3);
        checkBoxes();
    }

    void permittedPointsMessages() {
        // The three messages come in this order of checks: the customer, then the route, then the
        // points. Each step below meets one more of the conditions, so the next message appears.
        auto* w = abre(0);
        boxes_->answer(MsgButton::Ok, QStringLiteral("Nenhum cliente selecionado!"));
        QTest::mouseClick(w->btnPtosPermitidos, Qt::LeftButton);
        auto* x = abre(101);
        boxes_->answer(MsgButton::Ok, QStringLiteral("Nenhuma rota selecionada!"));
        QTest::mouseClick(x->btnPtosPermitidos, Qt::LeftButton);
        // After the search ROTA A is current, but the fixture has no stops, so the third message
        // answers.
        x->Pesquisa();
        boxes_->answer(MsgButton::Ok,
                       QStringLiteral("Não há pontos permitidos para este cliente nesta rota!"));
        QTest::mouseClick(x->btnPtosPermitidos, Qt::LeftButton);
        QCOMPARE(boxes_->shown().last().caption, QStringLiteral("Informação!"));
        checkBoxes();
    }

    // Both exports of the window reach the exporter's own dialog: the customer's active routes
    // under the window's captions, and the permitted points of the current route.
    void exportsThroughTheDialog() {
        // Two permitted stops of ROTA A, at sequences 10 and 20, for the second export; the first
        // export needs just the links of the fixture.
        exec(QStringLiteral(
            "INSERT INTO PONTOSROTACLI (CDPONTOROTACLI, CDCLI, CDROTA, CDAPOIO, VLSEQ, FLPARADA) "
            "VALUES (1, 101, 1, 2, 10, 1), (2, 101, 1, 1, 20, 1)"));
        auto* w = abre(101);
        w->Pesquisa();
        QVERIFY(w->QueryPri->locate({QStringLiteral("CDROTA")}, {1}));
        // One runner and one file chooser serve both exports, so that at the end the dialogs can
        // be counted over the whole test.
        kdv::test::ScriptedModalRunner modal;
        kdv::test::ScriptedFileChooser files;
        QStringList refused;
        QTemporaryDir dir;
        // Reads a file of the temporary folder into lines, without the byte order mark and without
        // the empty piece after the last line break.
        const auto read = [&](const QString& name) {
            QFile f(dir.filePath(name));
            f.open(QIODevice::ReadOnly);
            return QString::fromUtf8(f.readAll())
                .remove(QChar(0xFEFF))
                .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        };
        modal.expect(kdv::test::answerExportDialog({QStringLiteral("csv")}, &refused));
        files.answer(dir.filePath(QStringLiteral("rotas.csv")));
        QTest::mouseClick(w->btnExportaRotasCli, Qt::LeftButton);
        // ROTA C is in the file although the window's search leaves it out for its type 2. This
        // export goes by the customer's active links, so ROTA B, not active, is missing.
        QCOMPARE(read(QStringLiteral("rotas.csv")),
                 (QStringList{"NOME DO CLIENTE;CÓDIGO ROTA;NOME DA ROTA", "BOA MESA;1;ROTA A",
                              "BOA MESA;3;ROTA C"}));
        modal.expect(kdv::test::answerExportDialog({QStringLiteral("csv")}, &refused));
        files.answer(dir.filePath(QStringLiteral("permitidos.csv")));
        QTest::mouseClick(w->btnPtosPermitidos, Qt::LeftButton);
        const QStringList permitted = read(QStringLiteral("permitidos.csv"));
        // One line of headings and two points, RESTAURANTE DOIS before POSTO UM by their sequences
        // 10 and 20.
        QCOMPARE(permitted.size(), 3);
        QCOMPARE(permitted.first(), QStringLiteral("PONTO;CIDADE;UF;LATITUDE;LONGITUDE"));
        QVERIFY2(permitted.at(1).startsWith(QStringLiteral("RESTAURANTE DOIS;")),
                 qPrintable(permitted.at(1)));
        QVERIFY2(permitted.at(2).startsWith(QStringLiteral("POSTO UM;")),
                 qPrintable(permitted.at(2)));
        // The export dialog ran twice, once for each button, and the two checks after it show that
        // no format was refused and no file was asked for without an answer.
        QCOMPARE(modal.ran(), (QStringList{"ExportDialog", "ExportDialog"}));
        QCOMPARE(refused, QStringList());
        QCOMPARE(files.unexpected(), QStringList());
        checkBoxes();
    }

    // The routes' export with their stretches: one row per stretch, by the stretch's sequence in
    // the route (stretch 50 stored first, third in the route).
    void routesExportWithStretches() {
        // The fixture has the stretches' places in the routes but not their names, which this
        // export needs.
        exec(
            QStringLiteral("INSERT INTO TRECHO (CDTRECHO, DSTRECHO) VALUES (50, 'TRECHO TRES'), "
                           "(51, 'TRECHO UM'), (52, 'TRECHO B')"));
        auto* w = abre(101);
        w->Pesquisa();
        w->ckListarTrechos->setChecked(true);
        QStringList trechos;
        // The fields count from 0: customer, route code, route name, stretch. Sections 2 to 3
        // therefore give "ROTA A;TRECHO UM".
        for (const QString& l : exportado(w->btnExportaRotasCli).mid(1))
            trechos << l.section(QLatin1Char(';'), 2, 3);
        // Stretch 51 is first in ROTA A and stretch 50 third, so the order is not that of the
        // codes. ROTA C has no stretch in the fixture and gives no line, and ROTA B is not active.
        QCOMPARE(trechos, (QStringList{"ROTA A;TRECHO UM", "ROTA A;TRECHO TRES"}));
        checkBoxes();
    }

    // The copy window: all stops twice add nothing the second time; one stop alone takes the
    // source order x 10000; removal from all routes leaves the other customers' stops.
    void copyWindow() {
        // ROTA A has one stop of this customer to begin with, at point 2. ROTA B holds point 1 and
        // ROTA C point 6, the stops to be copied. Customer 102's stop at point 2 must outlive the
        // removal from all routes.
        exec(
            QStringLiteral("INSERT INTO PONTOSROTACLI (CDPONTOROTACLI, CDCLI, CDROTA, CDTRECHO, "
                           "CDPONTO, CDAPOIO, FLPARADA, VLSEQ) VALUES "
                           "(1, 101, 2, 52, 906, 1, 1, 10001), (2, 101, 1, 51, 901, 2, 1, 10001), "
                           "(3, 102, 1, 51, 901, 2, 1, 10001), (4, 101, 3, 51, 905, 6, 1, 3)"));
        auto* rotas = abre(101);
        // Before a search there is no current route to copy into, so the message comes instead of
        // the copy window.
        boxes_->answer(MsgButton::Ok, QStringLiteral("Não existe rota selecionada!"));
        QTest::mouseClick(rotas->btnCopiar, Qt::LeftButton);
        rotas->Pesquisa();  // ROTA A
        auto* c = rotas->CopiaPontos();
        QVERIFY(c);
        QCOMPARE(c->edNomeRota->text(), QStringLiteral("ROTA A"));
        // The copy window writes with each click on its own buttons, so the save and new buttons
        // of the base window are hidden.
        QVERIFY(!c->pbSalva->isVisible() && !c->pbNovo->isVisible());
        // Customer 102 has a stop on the same route, but the list holds this customer's alone.
        QCOMPARE(c->qryAtuais->rowCount(), 1);
        choose(c->cbRotaOrigem, QStringLiteral("ROTA B"));
        // The source list is filled by this button and not by the choice of the route, so it is
        // clicked after each change of route.
        QTest::mouseClick(c->btnListarPontosApoio, Qt::LeftButton);
        QTest::mouseClick(c->btnAddTodos, Qt::LeftButton);
        // The second click finds point 1 already on ROTA A and leaves it, as the single row read
        // below shows.
        QTest::mouseClick(c->btnAddTodos, Qt::LeftButton);
        const auto copiada =
            rows(QStringLiteral("SELECT CDAPOIO, VLSEQ, FLPARADA, CDOP FROM "
                                "PONTOSROTACLI WHERE CDCLI = 101 AND CDROTA = 1 "
                                "AND CDAPOIO = 1"));
        QCOMPARE(copiada.size(), 1);
        // Copying all the stops writes no sequence, unlike copying a single one, which is checked
        // further down.
        QVERIFY(copiada[0][1].isNull());
        QCOMPARE(copiada[0][2].toInt(), 1);
        QCOMPARE(copiada[0][3].toInt(), 7);
        // ROTA C can be chosen as the source although the route search does not list it.
        choose(c->cbRotaOrigem, QStringLiteral("ROTA C"));
        QTest::mouseClick(c->btnListarPontosApoio, Qt::LeftButton);
        // The stop on ROTA C has sequence 3, and the copy on ROTA A gets 3 * 10000 = 30000.
        QTest::mouseClick(c->btnAddSelec, Qt::LeftButton);
        QCOMPARE(rows(QStringLiteral("SELECT VLSEQ FROM PONTOSROTACLI WHERE CDCLI = 101 AND "
                                     "CDROTA = 1 AND CDAPOIO = 6"))[0][0]
                     .toInt(),
                 30000);
        // Point 2 from the start and the copies of points 1 and 6 make three stops.
        QCOMPARE(c->qryAtuais->rowCount(), 3);
        if (qEnvironmentVariableIsSet("KDV_GRAVA_COPIA")) {
            c->resize(1000, 600);
            c->grab().save(qEnvironmentVariable("KDV_GRAVA_COPIA"));
        }
        // The removal from all routes works on the current stop, so point 2 is located first. The
        // question has a third button, Cancel, which the other questions in this class do not
        // have.
        QVERIFY(c->qryAtuais->locate({QStringLiteral("CDAPOIO")}, {2}));
        boxes_->answer(
            MsgButton::Yes,
            kdv::test::ExpectedBox{
                .text = QStringLiteral("Deseja Excluir o Ponto de Apoio de Todas as Rotas do "
                                       "Cliente?"),
                .icon = kdv::ui::MsgIcon::Question,
                .caption = QStringLiteral("Aviso"),
                .buttons = MsgButton::Yes | MsgButton::No | MsgButton::Cancel});
        QTest::mouseClick(c->btnRemTodos, Qt::LeftButton);
        QCOMPARE(paradas(QStringLiteral("CDAPOIO = 2")),
                 (QList<QVariantList>{{102, 1, 2, 10001, 1}}));
        QVERIFY(c->qryAtuais->locate({QStringLiteral("CDAPOIO")}, {6}));
        // Unlike the button before, this one asks nothing and touches the current route alone: the
        // stop at point 6 on ROTA C stays, with its sequence 3.
        QTest::mouseClick(c->btnRemSelec, Qt::LeftButton);
        QCOMPARE(paradas(QStringLiteral("CDAPOIO = 6")), (QList<QVariantList>{{101, 3, 6, 3, 1}}));
        QCOMPARE(c->qryAtuais->rowCount(), 1);
        checkBoxes();
    }

    // "Remover os Pontos Selecionados" deletes this customer's stops of the current route at the
    // current stop's support point only: another customer's, another route's and another point's
    // stop stay.
    void copyWindowRemovesTheCurrentStop_data() {
        // the other stop: customer, route, stretch, stretch point, support point, sequence
        QTest::addColumn<QVariantList>("outra");
        // Each row differs from the stop to be removed in one part of the condition: the customer,
        // the route or the support point.
        QTest::newRow("another customer, same route and point")
            << QVariantList{102, 1, 51, 901, 2, 10001};
        QTest::newRow("same customer, another route") << QVariantList{101, 3, 51, 901, 2, 10001};
        QTest::newRow("same customer and route, another point")
            << QVariantList{101, 1, 51, 905, 6, 10003};
    }
    void copyWindowRemovesTheCurrentStop() {
        QFETCH(QVariantList, outra);
        // Key 1 is the stop to be removed. The second row is built from the six values of the data
        // row, in the order of the columns CDCLI to VLSEQ with the kind fixed at 1.
        exec(QStringLiteral("INSERT INTO PONTOSROTACLI (CDPONTOROTACLI, CDCLI, CDROTA, CDTRECHO, "
                            "CDPONTO, CDAPOIO, FLPARADA, VLSEQ) VALUES "
                            "(1, 101, 1, 51, 901, 2, 1, 10001), (2, %1, %2, %3, %4, %5, 1, %6)")
                 .arg(outra[0].toInt())
                 .arg(outra[1].toInt())
                 .arg(outra[2].toInt())
                 .arg(outra[3].toInt())
                 .arg(outra[4].toInt())
                 .arg(outra[5].toInt()));
        auto* rotas = abre(101);
        rotas->Pesquisa();  // ROTA A
        auto* c = rotas->CopiaPontos();
        QVERIFY(c);
        QVERIFY(c->qryAtuais->locate({QStringLiteral("CDAPOIO")}, {2}));
        QTest::mouseClick(c->btnRemSelec, Qt::LeftButton);
        // The other stop is the whole table after the removal. paradas() shows no stretch, so
        // items 2 and 3 of the data row are left out of the comparison.
        QCOMPARE(paradas(), (QList<QVariantList>{{outra[0], outra[1], outra[4], outra[5], 1}}));
        // The other stop is still on the screen only when it belongs to customer 101 and to ROTA
        // A, which is true for the third data row alone.
        const bool nestaRota = outra[0].toInt() == 101 && outra[1].toInt() == 1;
        QCOMPARE(coluna(c->qryAtuais, "CDAPOIO"), nestaRota ? QStringList("6") : QStringList());
        checkBoxes();
    }

    // The copy window's two lists hold the stops of kind 1 or 2 only, and "Adicionar Todos"
    // copies what the source list holds (as a kind 1 stop).
    void copyListsStopKinds_data() {
        // Text, so that NULL can be tried next to the numbers; it goes into both inserted stops.
        QTest::addColumn<QString>("flParada");
        QTest::addColumn<bool>("listada");
        QTest::newRow("null") << "NULL" << false;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("1") << "1" << true;
        QTest::newRow("2") << "2" << true;
        QTest::newRow("3") << "3" << false;
    }
    void copyListsStopKinds() {
        QFETCH(QString, flParada);
        QFETCH(bool, listada);
        // ROTA A holds support point 2, ROTA B support point 1, both stops of the kind tried.
        exec(QStringLiteral("INSERT INTO PONTOSROTACLI (CDPONTOROTACLI, CDCLI, CDROTA, CDTRECHO, "
                            "CDPONTO, CDAPOIO, FLPARADA, VLSEQ) VALUES "
                            "(1, 101, 1, 51, 901, 2, %1, 10001), (2, 101, 2, 52, 906, 1, %1, 5)")
                 .arg(flParada));
        auto* rotas = abre(101);
        rotas->Pesquisa();  // ROTA A
        auto* c = rotas->CopiaPontos();
        QVERIFY(c);
        // The list of the current route and, further down, the source list must apply the same
        // rule, which is why the two stops share the kind being tried.
        QCOMPARE(coluna(c->qryAtuais, "CDAPOIO"), listada ? QStringList("2") : QStringList());
        choose(c->cbRotaOrigem, QStringLiteral("ROTA B"));
        QTest::mouseClick(c->btnListarPontosApoio, Qt::LeftButton);
        QCOMPARE(coluna(c->qryCopiar, "CDAPOIO"), listada ? QStringList("1") : QStringList());
        // Clicked also when the source list is empty. The button must then write nothing, although
        // ROTA B does have a stop of another kind in the table.
        QTest::mouseClick(c->btnAddTodos, Qt::LeftButton);
        // The copy: no sequence (read as -1), a kind 1 stop.
        const QList<QVariantList> copiada =
            listada ? QList<QVariantList>{{101, 1, 1, -1, 1}} : QList<QVariantList>{};
        // A mandatory stop (2) is copied as a permitted one too. The sequence is read through
        // ISNULL so that a missing one shows as -1 and cannot be taken for 0.
        QCOMPARE(rows(QStringLiteral("SELECT CDCLI, CDROTA, CDAPOIO, ISNULL(VLSEQ, -1), FLPARADA "
                                     "FROM PONTOSROTACLI WHERE CDROTA = 1 AND CDAPOIO = 1")),
                 copiada);
        // ordered by sequence: the copy has none, so it comes first
        const QStringList atuais = listada ? QStringList{"1", "2"} : QStringList();
        QCOMPARE(coluna(c->qryAtuais, "CDAPOIO"), atuais);
        checkBoxes();
    }

    // The procedures' rule: points in route order, each kept at the distance or more from the
    // last kept one, the first always.
    void distanceProcedures() {
        // Two rows that the customer's procedure must leave out: key 4 has kind 0, and key 5
        // belongs to customer 102. Both have sequence 10002 and would otherwise fall between
        // points 2 and 6.
        exec(
            QStringLiteral("INSERT INTO PONTOSROTACLI (CDPONTOROTACLI, CDCLI, CDROTA, CDAPOIO, "
                           "FLPARADA, VLSEQ) VALUES (1, 101, 1, 2, 1, 10001), "
                           "(2, 101, 1, 6, 2, 10003), (3, 101, 1, 1, 1, 30007), "
                           "(4, 101, 1, 3, 0, 10002), (5, 102, 1, 5, 1, 10002)"));
        auto& b = kdv::db::Connection::named(QStringLiteral("db"));
        const auto r =
            b.execute(QStringLiteral("EXEC sp_ListaPontosIntervaloDistancia 101, 1, 3500"))
                .resultSets;
        // Point 6 is 3180 m from point 2, point 1 1060 m from point 2: only the first stays.
        QCOMPARE(r.first().rows, (QList<QVariantList>{{1, "ROTA A", "RESTAURANTE DOIS", 0}}));
        // With a distance of 0 every stop is far enough from the one before, so the three of this
        // customer are kept and their distances can be checked.
        const auto todos = b.execute(QStringLiteral("EXEC sp_ListaPontosIntervaloDistancia 101, 1, "
                                                    "0"))
                               .resultSets.first()
                               .rows;
        QCOMPARE(todos.size(), 3);
        QCOMPARE(todos[1][3].toInt(), 3180);  // 0.03 degree
        // Point 6 lies at -47.04 and point 1 at -47.00, which is 0.04 degree, or about 4 * 1060 m.
        // Measured from point 2 it would be 0.01 degree, about 1060 m.
        QCOMPARE(todos[2][3].toInt(), 4239);  // from point 6, not from the first
        // The second procedure is given a route, a distance and a point type, with no customer.
        // Type 2 leaves point 2 alone, the one RESTAURANTE that ROTA A passes.
        const auto tipo =
            b.execute(QStringLiteral("EXEC spPontosPorDistancia 1, 0, 2")).resultSets.first().rows;
        QCOMPARE(tipo, (QList<QVariantList>{{2}}));
    }

    // The distance list: its messages, then the report with the customer, the route and the
    // distances in the workstation's format, written as PDF.
    void distanceReport() {
        // The report writes its distances with the decimal comma and the thousands point of this
        // locale; it is put back at the end because it holds for the whole process.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        exec(
            QStringLiteral("INSERT INTO PONTOSROTACLI (CDPONTOROTACLI, CDCLI, CDROTA, CDAPOIO, "
                           "FLPARADA, VLSEQ) VALUES (1, 101, 1, 2, 1, 10001), "
                           "(2, 101, 1, 6, 2, 10003), (3, 101, 1, 1, 1, 30007)"));
        auto* w = abre(101);
        // "1x" is not a number, and the message comes even though no route has been searched yet,
        // so the distance is checked before the route.
        type(w->edDistancia, QStringLiteral("1x"));
        boxes_->answer(MsgButton::Ok, QStringLiteral("Informe a Distância Corretamente!"));
        QTest::mouseClick(w->btnListarPontos, Qt::LeftButton);
        QCOMPARE(boxes_->shown().last().caption, QStringLiteral("Atenção!"));
        // A second window without a customer, to see the order of the checks: with its distance
        // left as opened the customer is missed, and with "1x" the distance is.
        auto* semCliente = abre(0);
        boxes_->answer(MsgButton::Ok, QStringLiteral("Selecionae o cliente!"));
        QTest::mouseClick(semCliente->btnListarPontos, Qt::LeftButton);
        type(semCliente->edDistancia, QStringLiteral("1x"));  // the distance answers first
        boxes_->answer(MsgButton::Ok, QStringLiteral("Informe a Distância Corretamente!"));
        QTest::mouseClick(semCliente->btnListarPontos, Qt::LeftButton);
        // Enter on an empty field puts "0" into it, which is a valid distance, so the next click
        // gets as far as the check for a route.
        w->edDistancia->clear();
        QTest::keyClick(w->edDistancia, Qt::Key_Return);
        QCOMPARE(w->edDistancia->text(), QStringLiteral("0"));
        boxes_->answer(MsgButton::Ok, QStringLiteral("Selecione a rota!"));
        QTest::mouseClick(w->btnListarPontos, Qt::LeftButton);
        w->Pesquisa();
        // Moves the stops to another customer for a moment, so that the parameters are all valid
        // and the list is still empty. They are given back after the message.
        exec(QStringLiteral("UPDATE PONTOSROTACLI SET CDCLI = 999"));
        boxes_->answer(MsgButton::Ok,
                       QStringLiteral("Não Existem Pontos para os Parâmetros Informados!"));
        QTest::mouseClick(w->btnListarPontos, Qt::LeftButton);
        QCOMPARE(boxes_->shown().last().caption, QStringLiteral("Informação!"));
        exec(QStringLiteral("UPDATE PONTOSROTACLI SET CDCLI = 101"));

        kdv::test::ScriptedModalRunner modal;
        kdv::report::Relatorio visto;
        // Runs in place of the user when the preview opens, and copies its report for the checks
        // below. If another dialog came up, the copy would stay empty and the check of the title
        // would fail.
        modal.expect([&visto](QDialog& d) {
            auto* v = qobject_cast<kdv::report::Visualizacao*>(&d);
            if (v)
                visto = v->relatorio();
            return 1;
        });
        // At 1000 m all three stops are kept: 3180 and 4239 are both above it.
        type(w->edDistancia, QStringLiteral("1000"));
        QTest::mouseClick(w->btnListarPontos, Qt::LeftButton);
        QCOMPARE(modal.ran().size(), 1);
        QCOMPARE(visto.titulo, QStringLiteral("Distância Entre Pontos"));
        QCOMPARE(visto.campos,
                 (QList<QPair<QString, QString>>{{"Cliente:", "BOA MESA"}, {"Rota:", "ROTA A"}}));
        // The first point has distance 0, and each of the others is measured from the one before
        // it, written with two decimals as "3.180,00".
        QCOMPARE(visto.linhas, (QList<QStringList>{{"RESTAURANTE DOIS", "0,00"},
                                                   {"POSTO SEIS", "3.180,00"},
                                                   {"POSTO UM", "4.239,00"}}));
        QVERIFY(!visto.logo.isNull());
        // The page as laid out: header texts and one line per point.
        const auto paginas = kdv::report::paginar(visto);
        // Lays the report out in pages without a printer or a window, so that the texts of the
        // page can be searched one by one.
        QCOMPARE(paginas.size(), 1);
        QStringList textos;
        for (const auto& t : paginas.first().textos)
            textos << t.texto;
        for (const char* t : {"Distância Entre Pontos", "Página: 1", "Cliente:", "BOA MESA",
                              "Rota:", "ROTA A", "Nome Fantasia", "Distância (Mts.)", "3.180,00"})
            QVERIFY2(textos.contains(QString::fromUtf8(t)), t);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("distancia.pdf"));
        // The file is read back for the "%PDF-" signature, which shows that a PDF was written and
        // not merely that a file exists.
        QVERIFY(kdv::report::gravaPdf(visto, pdf));
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.read(5) == "%PDF-");
        // Saves a picture of the first page when the environment variable names a file; otherwise
        // this step is skipped.
        if (qEnvironmentVariableIsSet("KDV_GRAVA_IMAGEM"))
            kdv::report::imagens(visto).first().save(qEnvironmentVariable("KDV_GRAVA_IMAGEM"));
        QLocale::setDefault(QLocale::c());
        checkBoxes();
    }
};

QTEST_MAIN(TestRotasCliente)
#include "tst_rotas_cliente.moc"
