// The trip-authorization consult's search page and list, offscreen, through its buttons.

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "core/lib/AppIdentity.h"
#include "core/lib/Parametros.h"
#include "db/procedures/EmbeddedProcedures.h"
#include "platform/base/Clock.h"
#include "platform/base/Decimal.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/StringGrid.h"
#include "platform/data/DataSet.h"
#include "platform/db/FunctionRegistry.h"
#include "tests/trips/ViagensFixture.h"
#include "trips/PainelAguarde.h"
#include "trips/UConsViag.h"

using namespace kdv;
using test::ViagensFixture;
using ui::MsgIcon;

namespace {

// Several tests expect this text. checks() also relies on it as the sign that every check passed
// and the statement really ran, so rewording the message affects more than the empty-list tests.
const QString kNenhumRegistro =
    QStringLiteral("Não foi encontrado nenhum registro de Autorização de Embarque");

// The texts of a field of every listed row.
QStringList coluna(const TfrmConsAutEmb& w, const QString& campo) {
    QStringList textos;
    // The column is resolved once and the rows are read by position, so the dataset's current row
    // is not needed here; titleOrdering() reads that current row right after calling this.
    const int c = w.QueryCons->fieldByName(campo).index();
    for (int r = 0; r < w.QueryCons->rowCount(); ++r)
        textos << w.QueryCons->valueAt(r, c).toString();
    return textos;
}

// The section is the logical column number. The click goes to the header's viewport, which is
// where a Qt scroll area receives its mouse events, 4 pixels inside the section's left edge and at
// half height.
void clicaTitulo(TfrmConsAutEmb& w, int secao) {
    QHeaderView* h = w.grCons->horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(secao) + 4, h->height() / 2));
}

}  // namespace

// Each test builds its own ViagensFixture and gets the window from f.abre(), so rows and scripted
// boxes belong to one test. The SQL function registry and the program identity are process-wide
// instead, which is why waitPanel() and routeViewByProgramName() put them back themselves. A slot
// ending in _data feeds its rows to the slot of the same name.
class TestConsulta : public QObject {
    Q_OBJECT

private slots:
    // The state before any button is pressed: the search page in front, one lookup already loaded,
    // the other lists disabled until their own buttons fill them.
    void criada() {
        ViagensFixture f;
        TfrmConsAutEmb& w = *f.abre();
        QCOMPARE(w.objectName(), QStringLiteral("frmConsAutEmb"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Consulta Alteração de Embarque"));
        QCOMPARE(w.lblCabecalho->text(), QStringLiteral("Consulta Autorização de Embarque"));
        QCOMPARE(w.pgConsulta->currentWidget(), w.tbPesq);
        QCOMPARE(w.property("CodModulo").toInt(), 20);
        // tracking companies at creation; the lists of the buttons wait for them
        QCOMPARE(w.cmbEmpRast->count(), 1);
        QCOMPARE(w.cmbEmpRast->itemText(0), QStringLiteral("RASTREADORA"));
        // Qt normally makes the first item added to an empty combo box current, so -1 shows that
        // loading leaves the company unchosen.
        QCOMPARE(w.cmbEmpRast->currentIndex(), -1);
        for (QComboBox* c : {w.cmbTra, w.cmbCidOrig, w.cmbCidDest, w.cmbRota})
            QVERIFY(!c->isEnabled());
        // Column 1 holds the product's code, as products() confirms with 3 for BEBIDAS. Both grids
        // keep it hidden and leave only the name in column 0 to the operator.
        QVERIFY(w.sgSrc->isColumnHidden(1));
        QVERIFY(w.sgDst->isColumnHidden(1));
        // The keys go to the form itself, not to a page or field, so the shortcuts have to work at
        // form level: F5 the list, F6 the route changes, F4 back to the search.
        QTest::keyClick(&w, Qt::Key_F5);
        QCOMPARE(w.pgConsulta->currentWidget(), w.tbAutEmb);
        QTest::keyClick(&w, Qt::Key_F6);
        QCOMPARE(w.pgConsulta->currentWidget(), w.tbAltRotas);
        QTest::keyClick(&w, Qt::Key_F4);
        QCOMPARE(w.pgConsulta->currentWidget(), w.tbPesq);
    }

    // The checks run in order; the first that fails stops the search with its message.
    void checks_data() {
        QTest::addColumn<bool>("cliente");
        QTest::addColumn<QString>("valorIni");
        QTest::addColumn<QString>("valorFim");
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("fim");
        QTest::addColumn<QString>("ae");
        // An empty message marks a row that must pass every check; checks() then expects the
        // search to run and find nothing.
        QTest::addColumn<QString>("mensagem");
        const QString ordem = "O valor final não pode ser menor que o valor inicial. Verifique.";
        const QString favor =
            "Favor preencher o cliente, \na autorização de embarque ou a transportadora.";
        // This text and the next two are written out again in checks(), where they select the
        // focus assertions. Change one here without its twin there and that assertion is silently
        // skipped.
        const QString clientePeriodo = "Ao selecionar um cliente, preencha o periodo para pesquisa";
        const QString meio = "Informe o período de Início/Fim para a pesquisa.";
        const QString invertido = "A data inicial não pode ser maior que a data final.";
        const QString d1 = "01/03/2024 00:00:00", d2 = "31/03/2024 23:59:59";
        QTest::newRow("nothing") << false << ""
                                 << ""
                                 << ""
                                 << ""
                                 << "" << favor;
        // 10 to 20 is a valid range, so the order check passes and the missing main field stops
        // the search: values alone are not enough to search by.
        QTest::newRow("values only") << false << "10"
                                     << "20"
                                     << ""
                                     << ""
                                     << "" << favor;
        // An empty final value counts as 0, so 100 to nothing is refused as 100 to 0. The
        // authorization 5 satisfies the main-field check and leaves the order of the values as the
        // only failure.
        QTest::newRow("initial 100, final empty") << false << "100"
                                                  << ""
                                                  << ""
                                                  << ""
                                                  << "5" << ordem;
        // Two checks fail here, 3 being below 9 and the customer having no period. The expected
        // message fixes their order: values first.
        QTest::newRow("values before customer") << true << "9"
                                                << "3"
                                                << ""
                                                << ""
                                                << "" << ordem;
        // Both texts are read as 0, and 0 is not less than 0, so the range passes; with
        // authorization 5 given, the search goes through.
        QTest::newRow("not a number counts 0") << false << "abc"
                                               << "x"
                                               << ""
                                               << ""
                                               << "5"
                                               << "";
        QTest::newRow("customer, no period") << true << ""
                                             << ""
                                             << ""
                                             << ""
                                             << "" << clientePeriodo;
        // Half a period gets its own message, not the one for a customer without any period.
        QTest::newRow("start only") << true << ""
                                    << "" << d1 << ""
                                    << "" << meio;
        // Authorization 5 takes the customer's place, which shows that the half-period check
        // applies to any search and not just to one by customer.
        QTest::newRow("end only, no customer") << false << ""
                                               << ""
                                               << "" << d2 << "5" << meio;
        // The two constants are swapped: the start is 31 March and the end 1 March.
        QTest::newRow("start after end") << true << ""
                                         << "" << d2 << d1 << "" << invertido;
        QTest::newRow("customer and period") << true << ""
                                             << "" << d1 << d2 << ""
                                             << "";
    }
    void checks() {
        QFETCH(bool, cliente);
        QFETCH(QString, valorIni);
        QFETCH(QString, valorFim);
        QFETCH(QString, inicio);
        QFETCH(QString, fim);
        QFETCH(QString, ae);
        QFETCH(QString, mensagem);
        ViagensFixture f;
        TfrmConsAutEmb& w = *f.abre();
        if (cliente)
            ViagensFixture::escolheCliente(w, 101);
        w.dfValorIni->setText(valorIni);
        w.dfValorFim->setText(valorFim);
        ViagensFixture::periodo(w, inicio, fim);
        w.dfAutEmb->setText(ae);
        // Boxes shown while the form was opened and filled are dropped, so the comparisons below
        // see only what the search itself says.
        f.caixas.clear();
        w.pbPesquisa->click();
        if (mensagem.isEmpty()) {
            // it searched: nothing matches here
            QCOMPARE(f.caixas.texts(), QStringList{kNenhumRegistro});
            QCOMPARE(f.caixas.shown().first().caption, QStringLiteral("Informação!"));
            return;
        }
        QCOMPARE(f.caixas.texts(), QStringList{mensagem});
        QCOMPARE(f.caixas.shown().first().caption, QStringLiteral("Atenção!"));
        QCOMPARE(f.caixas.shown().first().icon, MsgIcon::Warning);
        // The query was never opened, so the failed check came before the statement and not after
        // it.
        QVERIFY(!w.QueryCons->isActive());
        // Focus goes to the field to be filled in next. For a half period that is the end date,
        // also in the row where the end is given and the start is empty.
        if (mensagem == QLatin1String("Ao selecionar um cliente, preencha o periodo para pesquisa"))
            QVERIFY(w.dfDataIni->hasFocus());
        if (mensagem == QStringLiteral("Informe o período de Início/Fim para a pesquisa."))
            QVERIFY(w.dfDataFim->hasFocus());
        // For an inverted period the whole start date is selected, so that typing replaces it at
        // once.
        if (mensagem == QStringLiteral("A data inicial não pode ser maior que a data final."))
            QCOMPARE(w.dfDataIni->selectedText(), w.dfDataIni->text());
    }

    // A found list: the count label, the list page in front, the grid's titles and texts.
    void found() {
        ViagensFixture f;
        // The two operators feed different columns: 30 included the trip and 31 started it. No
        // closing operator is set, so "Encerrado Por" must come out empty.
        f.db.exec("INSERT INTO OP (CDOP, DSNOMEACESSO) VALUES (30, 'ANA'), (31, 'BETO')");
        // Product 3 is BEBIDAS and 1 is CARNES. The list joins them into one cell as "BEBIDAS,
        // CARNES", which is not the order of their codes, and the trip still takes a single row.
        f.db.exec("INSERT INTO viagprod (cdViag, cdProd) VALUES (5, 3), (5, 1)");
        f.viagem(5, {{"nrPlacaCavalo", "ABC1234"},
                     {"nrCPFMot1", kdv::test::kCpf1},
                     {"cdMot1", 1},
                     {"CdTransp", 50},
                     {"cdCidOrig", 1},
                     {"CdCidDest", 2},
                     {"cdRota", 2},
                     {"cdEmpRastrea", 211},
                     {"CdOpIncl", 30},
                     {"cdOpInicio", 31},
                     {"flSituacao", 1},
                     {"vlCarga", QVariant::fromValue(base::Decimal::parse("1500,5"))}});
        TfrmConsAutEmb& w = *f.abre();
        // A plate alone is enough to search; no customer, authorization, carrier or period is set
        // here.
        w.dfCavalo->setText("ABC1234");
        w.pbPesquisa->click();
        QCOMPARE(f.caixas.texts(), QStringList());
        QCOMPARE(w.lblTotal->text(), QStringLiteral("Total de viagens listadas: 1"));
        QVERIFY(w.lblTotal->isVisible());
        QCOMPARE(w.pgConsulta->currentWidget(), w.tbAutEmb);
        const QStringList titulos = {"Aut.Emb.",
                                     "Veículo",
                                     "Carreta",
                                     "Motorista",
                                     "Situação",
                                     "Cliente",
                                     "Transportadora",
                                     "Origem",
                                     "Destino",
                                     "Rota",
                                     "Empresa de Rastreamento",
                                     "N.o Rastreador",
                                     "Data Prev. Início",
                                     "Data Prev. Término",
                                     "Valor Total da Carga",
                                     "Valor Total da Carga Original",
                                     "Incluído Por",
                                     "Iniciado Por",
                                     "Encerrado Por",
                                     "Produto(s)"};
        auto* modelo = w.grCons->model();
        // The count is compared first, so an extra or missing grid column fails here and not as a
        // shifted title further down.
        QCOMPARE(modelo->columnCount(), int(titulos.size()));
        for (int c = 0; c < titulos.size(); ++c)
            QCOMPARE(modelo->headerData(c, Qt::Horizontal).toString(), titulos[c]);
        // These are the texts as displayed, not the stored values: the CPF is masked and joined to
        // the name by a slash, the load 1500.5 becomes "1.500,50", and columns the trip left unset
        // are empty strings.
        const QStringList esperado = {"5",
                                      "ABC1234",
                                      "",
                                      "123.456.789-09/JOAO DA SILVA",
                                      "EM ANDAMENTO",
                                      "CLIENTE UM",
                                      "TRANSPORTES CINQUENTA",
                                      "CAMPINAS/SP",
                                      "SANTOS/SP",
                                      "ROTA WEB",
                                      "RASTREADORA",
                                      "",
                                      "",
                                      "",
                                      "1.500,50",
                                      "",
                                      "ANA",
                                      "BETO",
                                      "",
                                      "BEBIDAS, CARNES"};
        for (int c = 0; c < esperado.size(); ++c)
            QCOMPARE(modelo->data(modelo->index(0, c)).toString(), esperado[c]);
        // the statement names every trip column, and the computed ones beside them
        QCOMPARE(w.QueryCons->fieldCount(), 137 + 14);
        QCOMPARE(w.QueryCons->fieldByName("flTipoRota").value().toInt(), 2);
        // A trip column that was never filled is still part of the result, as null; fieldByName
        // has to find it.
        QCOMPARE(w.QueryCons->fieldByName("cdmonit").isNull(), true);
    }

    // The opposite of found(): with no trip 77, the total stays hidden and the search page stays
    // in front, so the operator can correct the fields.
    void nothingFound() {
        ViagensFixture f;
        TfrmConsAutEmb& w = *f.abre();
        w.dfAutEmb->setText("77");
        w.pbPesquisa->click();
        QCOMPARE(f.caixas.texts(), QStringList{kNenhumRegistro});
        QVERIFY(!w.lblTotal->isVisible());
        QCOMPARE(w.pgConsulta->currentWidget(), w.tbPesq);
    }

    // A trip without a state is new under any ticked box; the others follow their box.
    void stateBoxes_data() {
        // The numbers are positions in the caixa array of stateBoxes(): 0 Nova, 1 Em Andamento, 2
        // Encerrada, 3 Cancelada. They equal the flSituacao value that each box lets through.
        QTest::addColumn<QList<int>>("caixas");
        QTest::addColumn<QList<int>>("listadas");
        // The expected values are trip numbers. Trip 1 has no state and trips 2 to 5 have states 0
        // to 3, so "Encerrada" (state 2) gives trip 4, plus trip 1, which passes under any box.
        QTest::newRow("none ticked") << QList<int>{} << QList<int>{1, 2, 3, 4, 5};
        QTest::newRow("Nova") << QList<int>{0} << QList<int>{1, 2};
        QTest::newRow("Em Andamento") << QList<int>{1} << QList<int>{1, 3};
        QTest::newRow("Encerrada") << QList<int>{2} << QList<int>{1, 4};
        QTest::newRow("Cancelada") << QList<int>{3} << QList<int>{1, 5};
        QTest::newRow("Andamento and Cancelada") << QList<int>{1, 3} << QList<int>{1, 3, 5};
    }
    void stateBoxes() {
        QFETCH(QList<int>, caixas);
        QFETCH(QList<int>, listadas);
        ViagensFixture f;
        f.viagem(1, {{"nrPlacaCavalo", "AAA1111"}});
        for (int s = 0; s <= 3; ++s)
            f.viagem(2 + s, {{"nrPlacaCavalo", "AAA1111"}, {"flSituacao", s}});
        TfrmConsAutEmb& w = *f.abre();
        // The order must stay that of the flSituacao codes, because the data rows index this array
        // with them.
        QCheckBox* caixa[] = {w.ckNova, w.ckEmAnda, w.ckEnc, w.ckCan};
        for (int s : caixas)
            caixa[s]->setChecked(true);
        w.dfCavalo->setText("AAA1111");
        w.pbPesquisa->click();
        QCOMPARE(ViagensFixture::listadas(w), listadas);
        // Each listed trip shows its state's text, accented letters included.
        const QStringList situacoes = {"NOVA", "NOVA", "EM ANDAMENTO", "CONCLUÍDA", "CANCELADA"};
        QStringList esperadas;
        for (int v : listadas)
            esperadas << situacoes[v - 1];
        QCOMPARE(coluna(w, "dsSituacaoViag"), esperadas);
    }

    // The load's value between the two values, both ends in, once either is filled.
    void valueRange_data() {
        QTest::addColumn<QString>("inicial");
        QTest::addColumn<QString>("final");
        QTest::addColumn<QList<int>>("listadas");
        QTest::newRow("none") << ""
                              << "" << QList<int>{1, 2, 3, 4};
        // The empty initial value acts as 0, so the range is 0 to 200 and only the trip worth 250
        // drops out.
        QTest::newRow("final only") << ""
                                    << "200" << QList<int>{1, 2, 3};
        // 150 and 200 are exactly the values of trips 2 and 3; a range that left out its ends
        // would list neither.
        QTest::newRow("both ends") << "150"
                                   << "200" << QList<int>{2, 3};
        QTest::newRow("one value") << "150"
                                   << "150" << QList<int>{2};
        // Typed zeros count as not filled. Taken literally, 0 to 0 would leave out all four trips.
        QTest::newRow("zeros") << "0"
                               << "0" << QList<int>{1, 2, 3, 4};
    }
    void valueRange() {
        QFETCH(QString, inicial);
        QFETCH(QString, final);
        ViagensFixture f;
        // Trip 1 is worth 100, trip 2 150, trip 3 200 and trip 4 250; the numbers in the data rows
        // refer to these.
        const int valores[] = {100, 150, 200, 250};
        for (int i = 0; i < 4; ++i)
            f.viagem(1 + i, {{"nrPlacaCavalo", "AAA1111"},
                             {"vlCarga", QVariant::fromValue(
                                             base::Decimal::parse(QString::number(valores[i])))}});
        TfrmConsAutEmb& w = *f.abre();
        w.dfCavalo->setText("AAA1111");
        w.dfValorIni->setText(inicial);
        w.dfValorFim->setText(final);
        w.pbPesquisa->click();
        QTEST(ViagensFixture::listadas(w), "listadas");
    }

    // The period passes a trip not started or not ended; one with both ends passes when it
    // overlaps.
    void period() {
        ViagensFixture f;
        // The three moments are placed around the searched period, March 2024: January before it,
        // 10 March inside it, June after it.
        const QDateTime antes(QDate(2024, 1, 10), QTime(8, 0));
        const QDateTime dentro(QDate(2024, 3, 10), QTime(8, 0));
        const QDateTime depois(QDate(2024, 6, 10), QTime(8, 0));
        f.viagem(1);                                                   // neither
        f.viagem(2, {{"dtIni", depois}});                              // not ended
        f.viagem(3, {{"dtFim", antes}});                               // not started
        f.viagem(4, {{"dtIni", antes}, {"dtFim", antes.addDays(1)}});  // before
        f.viagem(5, {{"dtIni", antes}, {"dtFim", dentro}});            // overlaps the start
        f.viagem(6, {{"dtIni", depois}, {"dtFim", depois}});           // after
        // Trip 7 lies wholly inside and ends on the period's very last second.
        f.viagem(7,
                 {{"dtIni", dentro}, {"dtFim", QDateTime(QDate(2024, 3, 31), QTime(23, 59, 59))}});
        TfrmConsAutEmb& w = *f.abre();
        // A period is not a main field, so a customer has to be chosen for the search to run.
        ViagensFixture::escolheCliente(w, 101);
        ViagensFixture::periodo(w, "01/03/2024 00:00:00", "31/03/2024 23:59:59");
        w.pbPesquisa->click();
        // Trips 1 to 3 pass because a date is missing, 5 because it runs from January into March,
        // and 7 because it is inside. Trip 4 ended on 11 January and trip 6 starts in June, so
        // both are out.
        QCOMPARE(ViagensFixture::listadas(w), (QList<int>{1, 2, 3, 5, 7}));
    }

    // The customers of other groups are never listed; the list follows the operator's group.
    void otherGroupsCustomer() {
        ViagensFixture f;
        // Both trips share one plate, so the plate search matches both and only the customer's
        // group can separate them.
        f.viagem(1, {{"CdCli", 103}, {"nrPlacaCavalo", "GRP2222"}});
        f.viagem(2, {{"CdCli", 101}, {"nrPlacaCavalo", "GRP2222"}});
        TfrmConsAutEmb& w = *f.abre();
        w.dfCavalo->setText("GRP2222");
        w.pbPesquisa->click();
        QCOMPARE(ViagensFixture::listadas(w), QList<int>{2});
        // The operator is changed under an open form: the group has to be read at each search, not
        // once when the window is created. For operator 8 the result flips to the trip of customer
        // 103.
        Parametros().setValue("CODUSR", "8");
        w.pbPesquisa->click();
        QCOMPARE(ViagensFixture::listadas(w), QList<int>{1});
        Parametros().setValue("CODUSR", "99");  // an operator without a row sees nothing
        f.caixas.clear();
        w.pbPesquisa->click();
        QCOMPARE(f.caixas.texts(), QStringList{kNenhumRegistro});
    }

    // Typed values are bound: a quote in a plate is a plate, a tracker text is a text.
    void boundValues() {
        ViagensFixture f;
        f.viagem(1, {{"nrPlacaCavalo", "AB'1234"}, {"cdEndRastr", "R-1"}});
        f.viagem(2, {{"nrPlacaCavalo", "XYZ9999"}, {"cdEndRastr", "R-2"}});
        TfrmConsAutEmb& w = *f.abre();
        w.dfCavalo->setText("AB'1234");
        w.pbPesquisa->click();
        QCOMPARE(ViagensFixture::listadas(w), QList<int>{1});
        // The conditions of filled fields add up, so the plate has to go before the tracker is
        // tried alone.
        w.dfCavalo->clear();
        // Compared as one value, this text equals no tracker and nothing is listed. Pasted into
        // the statement, its quotes would close the literal and the OR part would hold for every
        // row.
        w.dfNumRast->setText("R-9' OR '1'='1");
        f.caixas.clear();
        w.pbPesquisa->click();
        QCOMPARE(f.caixas.texts(), QStringList{kNenhumRegistro});
        // Both trips are still in the table, so the search changed no data.
        QCOMPARE(f.db.value("SELECT COUNT(*) FROM VIAGEM").toInt(), 2);
    }

    // The driver's CPF, taken from the picker, lists his trips in either seat; a trip with him
    // in both seats twice.
    void driverInEitherSeat() {
        ViagensFixture f;
        f.viagem(1, {{"nrCPFMot1", test::kCpf1}});
        f.viagem(2, {{"nrCPFMot2", test::kCpf1}});
        f.viagem(3, {{"nrCPFMot1", test::kCpf1}, {"nrCPFMot2", test::kCpf1}});
        // A trip of another driver, which must stay out of the results below.
        f.viagem(4, {{"nrCPFMot1", test::kCpf2}});
        TfrmConsAutEmb& w = *f.abre();
        // The handler is registered before the click because the picker is modal: the click
        // returns only once the dialog has closed, so the typing, the search and the selection
        // have to happen inside it.
        f.modal.expect([](QDialog& d) {
            d.findChild<QLineEdit*>("edtDsNome")->setText("123");
            d.findChild<QPushButton*>("btnPesquisa")->click();
            d.findChild<QPushButton*>("btnSeleciona")->click();
            return d.result();
        });
        w.sbtPesMot->click();
        QCOMPARE(w.dfCpfMot->text(), test::kCpf1);
        QCOMPARE(w.dfNomeMot->text(), QStringLiteral("JOAO DA SILVA"));
        // The operator cannot type in the field, so the CPF and the name beside it come from the
        // picker together. Code can still call setText, as requery() does.
        QVERIFY(w.dfCpfMot->isReadOnly());
        w.pbPesquisa->click();
        QCOMPARE(ViagensFixture::listadas(w), (QList<int>{1, 2, 3, 3}));
        // The total counts listed rows and not distinct trips: trips 1, 2 and 3 give 4, because
        // trip 3 appears twice.
        QCOMPARE(w.lblTotal->text(), QStringLiteral("Total de viagens listadas: 4"));
        // a cancelled picker empties both fields
        f.modal.expect([](QDialog& d) {
            d.findChild<QPushButton*>("btnRetorna")->click();
            return d.result();
        });
        w.sbtPesMot->click();
        QCOMPARE(w.dfCpfMot->text(), QString());
        QCOMPARE(w.dfNomeMot->text(), QString());
        // No dialog opened beyond the two scripted ones.
        QCOMPARE(f.modal.unexpected(), QStringList());
    }

    // Products: the selected ones join the trip to its products; the lists and movers follow
    // the product table.
    void products() {
        ViagensFixture f;
        // Trip 1 carries products 1 and 2, trip 2 carries product 3, and trip 3 carries none, so
        // it must disappear as soon as any product is selected.
        f.db.exec("INSERT INTO viagprod (cdViag, cdProd) VALUES (1, 1), (1, 2), (2, 3)");
        f.viagem(1);
        f.viagem(2);
        f.viagem(3);
        TfrmConsAutEmb& w = *f.abre();
        QVERIFY(!w.btnAdicionaTodos->isEnabled());
        w.pbProdutos->click();
        // Row 0 is the title row, so three products make 4 rows. cell() takes the column first and
        // then the row.
        QCOMPARE(w.sgSrc->rows(), 4);
        QCOMPARE(w.sgSrc->cell(0, 1), QStringLiteral("BEBIDAS"));
        QCOMPARE(w.sgSrc->cell(1, 1), QStringLiteral("3"));
        for (QWidget* c : std::initializer_list<QWidget*>{w.sgSrc, w.sgDst, w.btnAdicionaProduto,
                                                          w.btnAdicionaTodos, w.btnRemoveProduto,
                                                          w.btnRemoveTodos})
            QVERIFY(c->isEnabled());
        // CARNES and CEREAIS, both on trip 1: listed once
        w.sgSrc->unselectAllRows();
        // Rows 2 and 3 are CARNES and CEREAIS, the list being in name order below the title.
        w.sgSrc->setRowSelected(2, true);
        w.sgSrc->setRowSelected(3, true);
        w.btnAdicionaProduto->click();
        // The selected products are moved, not copied: title plus two rows on the right, title
        // plus BEBIDAS on the left.
        QCOMPARE(w.sgDst->rows(), 3);
        QCOMPARE(w.sgSrc->rows(), 2);
        w.dfAutEmb->setText("1");  // a search needs one of the main fields
        w.pbPesquisa->click();
        QCOMPARE(ViagensFixture::listadas(w), QList<int>{1});
        // From here the search goes by customer, which demands a period; a ten-year one keeps the
        // dates from deciding anything, leaving the product as the only filter that tells the
        // trips apart.
        w.dfAutEmb->clear();
        ViagensFixture::escolheCliente(w, 101);
        ViagensFixture::periodo(w, "01/01/2020 00:00:00", "01/01/2030 00:00:00");
        // The products go back to the left grid and BEBIDAS is in row 1 again, as the selection
        // below counts on.
        w.btnRemoveTodos->click();
        w.sgSrc->unselectAllRows();
        w.sgSrc->setRowSelected(1, true);  // BEBIDAS
        // Enter in the source grid moves the selected row just as the add button does. BEBIDAS is
        // then the only product chosen, and only trip 2 carries it.
        QTest::keyClick(w.sgSrc, Qt::Key_Return);
        w.pbPesquisa->click();
        QCOMPARE(ViagensFixture::listadas(w), QList<int>{2});
        // an empty product table leaves the lists and movers disabled
        f.db.exec("DELETE FROM Produtos");
        w.pbProdutos->click();
        QVERIFY(!w.sgSrc->isEnabled());
        QVERIFY(!w.btnRemoveTodos->isEnabled());
    }

    // Keys typed less than a second apart search as one text; a pause of a second starts anew.
    void productSearchPause() {
        ViagensFixture f;
        // Time moves only by advance(), in milliseconds, so the limit can be tested on both sides
        // without waiting.
        base::ManualClock relogio(QDateTime(QDate(2024, 5, 10), QTime(9, 0)));
        TfrmConsAutEmb& w = *f.abre();
        w.pbProdutos->click();  // BEBIDAS, CARNES, CEREAIS
        // Gives the name only when exactly one row is selected; no selection or several give an
        // empty text and fail the comparison.
        auto escolhida = [&] {
            const QList<int> s = w.sgSrc->selectedRowNumbers();
            return s.size() == 1 ? w.sgSrc->cell(0, s.first()) : QString();
        };
        QTest::keyClicks(w.sgSrc, "c");
        QCOMPARE(escolhida(), QStringLiteral("CARNES"));
        // One millisecond short of the limit: the "e" joins the "c", and "ce" finds CEREAIS.
        // Searched alone, "e" would match nothing and CARNES would remain.
        relogio.advance(999);
        QTest::keyClicks(w.sgSrc, "e");
        QCOMPARE(escolhida(), QStringLiteral("CEREAIS"));
        // Exactly 1000 ms already counts as a pause. If the text had gone on to "ceb", no product
        // would match and CEREAIS would stay selected.
        relogio.advance(1000);
        QTest::keyClicks(w.sgSrc, "b");
        QCOMPARE(escolhida(), QStringLiteral("BEBIDAS"));
        relogio.advance(1000);
        QTest::keyClicks(w.sgSrc, "e");  // "e" alone matches nothing: the choice stays
        QCOMPARE(escolhida(), QStringLiteral("BEBIDAS"));
    }

    // A title click orders by a stored column on the trip, or by a computed one by its name;
    // the re-query keeps the current row.
    void titleOrdering() {
        ViagensFixture f;
        // The plates are out of step with the trip numbers, and trips 10 and 30 share a customer,
        // so each ordering below gives its own sequence.
        f.viagem(10, {{"nrPlacaCavalo", "CCC3333"}, {"CdCli", 101}, {"cdEndRastr", "R"}});
        f.viagem(20, {{"nrPlacaCavalo", "AAA1111"}, {"CdCli", 102}, {"cdEndRastr", "R"}});
        f.viagem(30, {{"nrPlacaCavalo", "BBB2222"}, {"CdCli", 101}, {"cdEndRastr", "R"}});
        TfrmConsAutEmb& w = *f.abre();
        w.dfNumRast->setText("R");
        w.pbPesquisa->click();
        QCOMPARE(w.Ordem(), QStringLiteral(" ORDER BY v.cdviag "));
        QCOMPARE(ViagensFixture::listadas(w), (QList<int>{10, 20, 30}));
        // Record numbers start at 1. The third of 10, 20, 30 is trip 30, and it is this trip, not
        // the third position, that must stay current.
        w.QueryCons->setRecNo(3);  // trip 30
        clicaTitulo(w, 1);         // "Veículo"
        QCOMPARE(w.Ordem(), QStringLiteral("ORDER BY v.nrPlacaCavalo"));
        QCOMPARE(ViagensFixture::listadas(w), (QList<int>{20, 30, 10}));
        // Trip 30 is now in second place and is still the current row.
        QCOMPARE(w.QueryCons->fieldByName("cdViag").value().toInt(), 30);
        clicaTitulo(w, 5);  // "Cliente", computed
        // The customer's name is computed in the statement and is no column of the trip table, so
        // it is ordered by its own name, without the "v." prefix that the plate gets.
        QCOMPARE(w.Ordem(), QStringLiteral("ORDER BY dsNomeCli"));
        // Two rows tie on the name and their order between themselves is not fixed, so the names
        // are compared and not the trip numbers.
        QCOMPARE(coluna(w, "dsNomeCli"), (QStringList{"ALFA CLIENTE", "CLIENTE UM", "CLIENTE UM"}));
        QCOMPARE(w.QueryCons->fieldByName("cdViag").value().toInt(), 30);
        // a new search goes back to the trip order
        w.pbPesquisa->click();
        QCOMPARE(ViagensFixture::listadas(w), (QList<int>{10, 20, 30}));
    }

    // The re-query keeps the row also when it is the second listing of a trip, and does
    // nothing on an empty list.
    void requery() {
        ViagensFixture f;
        f.viagem(1, {{"nrCPFMot1", test::kCpf1}, {"nrCPFMot2", test::kCpf1}});
        f.viagem(2, {{"nrCPFMot1", test::kCpf1}});
        TfrmConsAutEmb& w = *f.abre();
        w.dfCpfMot->setText(test::kCpf1);
        w.pbPesquisa->click();
        QCOMPARE(ViagensFixture::listadas(w), (QList<int>{1, 1, 2}));
        // The second row of trip 1, whose driver sits in both seats.
        w.QueryCons->setRecNo(2);
        // Trip 0 sorts before the rest and moves each row down by one, so the right answer is
        // record 3. Keeping the old record number, or looking for the first row of trip 1, would
        // both end on record 2.
        f.db.exec("INSERT INTO VIAGEM (cdViag, CdCli, nrCPFMot1) VALUES (0, 101, :c)",
                  {{"c", test::kCpf1}});
        w.ReexecutaConsulta();
        QCOMPARE(ViagensFixture::listadas(w), (QList<int>{0, 1, 1, 2}));
        QCOMPARE(w.QueryCons->recNo(), 3);
        QCOMPARE(w.lblTotal->text(), QStringLiteral("Total de viagens listadas: 4"));

        // No trip has this CPF, so the search leaves an empty list, with no current row to return
        // to.
        w.dfCpfMot->setText("00000000000");
        w.pbPesquisa->click();
        const QString sql = w.QueryCons->sql();
        w.ReexecutaConsulta();
        // The statement's text is untouched, as expected when the re-query stops before building a
        // new one.
        QCOMPARE(w.QueryCons->sql(), sql);
    }

    // Search and re-query show the wait panel and the wait cursor while the statement runs, and
    // take them away afterwards, also when it fails.
    void waitPanel() {
        ViagensFixture f;
        f.viagem(1, {{"nrPlacaCavalo", "AAA1111"}});
        TfrmConsAutEmb& w = *f.abre();
        // The search blocks until it ends, so the panel cannot be observed from outside. The
        // replaced SQL function runs in the middle of the statement and notes here, at each call,
        // whether panel and cursor were up.
        QList<bool> visto;
        bool falha = false;
        // the function below stands in for the real one until the test ends
        const auto restaura =
            qScopeGuard([] { db::registerTripFunctions(db::FunctionRegistry::instance()); });
        // The lambda holds references to visto, falha and the form. The guard above is declared
        // after them and so is destroyed first, putting the real function back before those
        // references go out of use.
        db::FunctionRegistry::instance().addReading(
            "RETORNADSNOMEPFJ", 1, [&](db::FunctionContext&, const QVariantList&) -> QVariant {
                visto << (w.pnlAguarde->isVisible() && QApplication::overrideCursor() &&
                          QApplication::overrideCursor()->shape() == Qt::WaitCursor);
                // An exception thrown inside the function makes the statement fail partway, while
                // the panel is already on screen.
                if (falha)
                    throw std::runtime_error("nome indisponível");
                return QStringLiteral("X");
            });
        w.dfCavalo->setText("AAA1111");
        w.pbPesquisa->click();
        // This has to be checked first: if the function were never called, the list would be empty
        // and the next line would pass without proving anything.
        QVERIFY(!visto.isEmpty());
        QVERIFY(!visto.contains(false));
        QVERIFY(!w.pnlAguarde->isVisible());
        QVERIFY(!QApplication::overrideCursor());
        visto.clear();
        // A title click goes through the re-query, a different path from the search button, and
        // must show the same panel.
        clicaTitulo(w, 0);
        QVERIFY(!visto.isEmpty() && !visto.contains(false));
        QVERIFY(!w.pnlAguarde->isVisible());
        falha = true;
        f.caixas.clear();
        w.pbPesquisa->click();
        QCOMPARE(f.caixas.shown().size(), 1);  // the database error, shown by the select helper
        QVERIFY(f.caixas.texts().first().contains("nome indisponível"));
        // After the failure the panel and the cursor must be gone too; an override cursor left
        // behind would cover the whole application.
        QVERIFY(!w.pnlAguarde->isVisible());
        QVERIFY(!QApplication::overrideCursor());
    }

    // The route changes of the current trip, newest first, when the page comes up.
    void routeChanges() {
        ViagensFixture f;
        f.viagem(1, {{"nrPlacaCavalo", "AAA1111"}});
        f.viagem(2, {{"nrPlacaCavalo", "AAA1111"}});
        // Trip 2's changes are inserted oldest first, so insertion order would fail. Trip 1's
        // change is the latest of all and would come out on top if the page did not filter by the
        // current trip.
        f.db.exec(
            "INSERT INTO viaghistrota (cdViag, cdRota, dtIncl, cdOp) VALUES "
            "(2, 1, '2024-05-01 08:00:00.000', 7), (2, 2, '2024-05-02 09:30:00.000', 8), "
            "(1, 2, '2024-05-03 10:00:00.000', 7)");
        TfrmConsAutEmb& w = *f.abre();
        QTest::keyClick(&w, Qt::Key_F6);  // an empty list loads nothing
        QVERIFY(!w.QueryAltRotas->isActive());
        QTest::keyClick(&w, Qt::Key_F4);
        w.dfCavalo->setText("AAA1111");
        w.pbPesquisa->click();
        // Record 2 is trip 2. The page loads for whichever row is current when F6 brings it up, so
        // the row has to be set first.
        w.QueryCons->setRecNo(2);
        QTest::keyClick(&w, Qt::Key_F6);
        auto* m = w.grAltRotas->model();
        QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Data da Alteração"));
        QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Descrição da Rota"));
        QCOMPARE(m->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Operador"));
        QCOMPARE(m->rowCount(), 2);
        // The change of 2 May, to route 2 by operator 8, comes before the one of 1 May.
        QCOMPARE(m->data(m->index(0, 1)).toString(), QStringLiteral("ROTA WEB"));
        QCOMPARE(m->data(m->index(0, 2)).toString(), QStringLiteral("OPERADOR OITO"));
        QCOMPARE(m->data(m->index(1, 1)).toString(), QStringLiteral("ROTA MAPA"));
        QCOMPARE(m->data(m->index(1, 0)).toString(), QStringLiteral("01/05/2024 08:00:00"));
    }

    // The customer list by the ticked situations; lookups loaded by their buttons are enabled
    // only with rows; Backspace clears a choice.
    void lookups() {
        ViagensFixture f;
        TfrmConsAutEmb& w = *f.abre();
        // The active customers' box starts ticked, as the next step unticks it; the three listed
        // here are the active ones.
        w.btnClientes->click();
        QCOMPARE(w.cmbCli->count(), 3);
        QCOMPARE(w.cmbCli->itemText(0), QStringLiteral("ALFA CLIENTE"));
        w.ckCliAtivos->setChecked(false);
        w.ckCliCancelados->setChecked(true);
        w.btnClientes->click();
        QCOMPARE(w.cmbCli->count(), 1);
        QCOMPARE(w.cmbCli->itemData(0).toInt(), 104);
        // With no situation ticked the list is empty; it does not fall back to all customers.
        w.ckCliCancelados->setChecked(false);
        w.btnClientes->click();
        QCOMPARE(w.cmbCli->count(), 0);

        w.btnTransp->click();
        w.btnCidOrigem->click();
        w.btnRotas->click();
        QVERIFY(w.cmbTra->isEnabled());
        QCOMPARE(w.cmbCidOrig->itemText(0), QStringLiteral("CAMPINAS/SP"));
        QCOMPARE(w.cmbRota->count(), 2);
        // The cities are deleted after the origin list was loaded and before the destination one,
        // so the destination button reads an empty table and leaves its list disabled.
        f.db.exec("DELETE FROM CIDADE");
        w.btnCidDestino->click();
        QVERIFY(!w.cmbCidDest->isEnabled());

        w.cmbRota->setCurrentIndex(1);
        w.cmbRota->setFocus();
        QTest::keyClick(w.cmbRota, Qt::Key_Backspace);
        QCOMPARE(w.cmbRota->currentIndex(), -1);
    }

    // "Limpar" empties the fields, lookups and selected products, and keeps the boxes.
    void clear() {
        ViagensFixture f;
        TfrmConsAutEmb& w = *f.abre();
        w.pbProdutos->click();
        w.btnAdicionaTodos->click();
        ViagensFixture::escolheCliente(w, 101);
        // The six lookups, each with a choice.
        w.btnTransp->click();
        w.btnCidOrigem->click();
        w.btnCidDestino->click();
        w.btnRotas->click();
        const QList<QComboBox*> listas{w.cmbEmpRast, w.cmbCli,     w.cmbTra,
                                       w.cmbCidOrig, w.cmbCidDest, w.cmbRota};
        // Every list must have rows and a choice before clearing. An empty list is at -1 anyway
        // and would make the check after "Limpar" pass by itself.
        for (QComboBox* c : listas) {
            QVERIFY2(c->count() > 0, qPrintable(c->objectName()));
            if (c->currentIndex() < 0)
                c->setCurrentIndex(0);
        }
        for (QLineEdit* e : {w.dfAutEmb, w.dfCpfMot, w.dfNomeMot, w.dfCavalo, w.dfCarreta,
                             w.dfNumRast, w.dfValorIni, w.dfValorFim})
            e->setText("1");
        ViagensFixture::periodo(w, "01/01/2024 00:00:00", "02/01/2024 00:00:00");
        // Two boxes changed from their opening state, so that the end of the test can tell "kept"
        // from "reset to the default".
        w.ckCan->setChecked(true);
        w.ckCliSuspensos->setChecked(true);
        w.pbLimpar->click();
        for (QLineEdit* e : {w.dfAutEmb, w.dfCpfMot, w.dfNomeMot, w.dfCavalo, w.dfCarreta,
                             w.dfNumRast, w.dfValorIni, w.dfValorFim})
            QCOMPARE(e->text(), QString());
        // The date fields are only required to hold no digit, since their text may keep separators
        // when they are empty.
        QVERIFY(!w.dfDataIni->text().contains(QRegularExpression("[0-9]")));
        QVERIFY(!w.dfDataFim->text().contains(QRegularExpression("[0-9]")));
        for (QComboBox* c : listas)
            QVERIFY2(c->currentIndex() == -1, qPrintable(c->objectName()));
        // The title and the three products: the moved ones have returned to the source list and
        // did not just vanish from the selection.
        QCOMPARE(w.sgSrc->rows(), 4);
        QVERIFY(w.sgDst->cell(0, 1).isEmpty());
        QVERIFY(w.ckCan->isChecked());
        QVERIFY(w.ckCliSuspensos->isChecked());
    }

    // The AE number takes digits only; a pasted text that is not a number is refused, and a text
    // that is not a number does not leave the field. A plate that is not one does not either.
    void fieldsOnExit() {
        ViagensFixture f;
        TfrmConsAutEmb& w = *f.abre();
        // Qt gives keyboard focus only within the active window; without this, setFocus and the
        // hasFocus checks below could not be relied on.
        w.activateWindow();
        w.dfAutEmb->setFocus();
        // Refused keys are dropped one at a time without a message, so "1a2-3" leaves 123.
        QTest::keyClicks(w.dfAutEmb, "1a2-3");
        QCOMPARE(w.dfAutEmb->text(), QStringLiteral("123"));
        // A paste is judged whole: "12x" is rejected with a message, its digits are not picked
        // out, and the field keeps 123.
        QApplication::clipboard()->setText("12x");
        QTest::keySequence(w.dfAutEmb, QKeySequence::Paste);
        QCOMPARE(w.dfAutEmb->text(), QStringLiteral("123"));
        QCOMPARE(f.caixas.texts(),
                 QStringList{"Somente valores numéricos são aceitos! Favor verificar."});
        QCOMPARE(f.caixas.shown().last().caption, QStringLiteral("Atenção"));
        QCOMPARE(f.caixas.shown().last().icon, MsgIcon::Information);
        // A numeric paste goes in at the cursor, behind the 123 already typed.
        QApplication::clipboard()->setText("45");
        QTest::keySequence(w.dfAutEmb, QKeySequence::Paste);
        QCOMPARE(w.dfAutEmb->text(), QStringLiteral("12345"));

        f.caixas.clear();
        // setText does not pass through the key filter, so a bad number gets into the field and
        // the check on leaving can be tried.
        w.dfAutEmb->setText("9x");
        // Moving the focus away triggers the check, which empties the field and brings the focus
        // back, so the operator cannot go on with a bad number.
        w.dfCavalo->setFocus();
        QCOMPARE(f.caixas.texts(), QStringList{"Número da A.E. não é válido! Favor verificar."});
        QCOMPARE(w.dfAutEmb->text(), QString());
        QVERIFY(w.dfAutEmb->hasFocus());

        f.caixas.clear();
        w.dfCavalo->setFocus();
        // Letters are turned into capitals while typing. Seven characters are not enough for a
        // plate: ABCDE12 has letters where a plate needs digits, so leaving the field is refused.
        QTest::keyClicks(w.dfCavalo, "abcde12");
        QCOMPARE(w.dfCavalo->text(), QStringLiteral("ABCDE12"));
        w.dfCarreta->setFocus();
        QCOMPARE(f.caixas.texts(), QStringList{"A placa informada não é válida, favor verificar!"});
        QCOMPARE(w.dfCavalo->text(), QString());
        QVERIFY(w.dfCavalo->hasFocus());
    }
    // The route view of a trip whose route is not a web route: under any executable whose full
    // name holds "Korvid", in whatever case and also only in its folder, the button stays off;
    // under another name it is on.
    void routeViewByProgramName_data() {
        QTest::addColumn<QString>("pasta");
        QTest::addColumn<QString>("programa");
        QTest::addColumn<bool>("ligado");
        QTest::newRow("Korvid.exe") << ""
                                    << "Korvid.exe" << false;
        QTest::newRow("capitals") << ""
                                  << "KORVID.EXE" << false;
        QTest::newRow("small letters") << ""
                                       << "korvid.exe" << false;
        // The file name alone would pass here. The folder's name is what turns the button off, so
        // the comparison must use the full path and ignore case.
        QTest::newRow("in the folder") << "korvid"
                                       << "Monitor.exe" << false;
        QTest::newRow("another program") << ""
                                         << "Monitor.exe" << true;
    }
    void routeViewByProgramName() {
        QFETCH(QString, pasta);
        QFETCH(QString, programa);
        QFETCH(bool, ligado);
        ViagensFixture f;
        AppIdentity& app = AppIdentity::instance();
        // The identity is one object for the whole process. The log folder is saved with the rest,
        // although it is not set here, and is put back last.
        const QString nomeAntes = app.exeFileName();
        const QString pastaAntes = app.programDir();
        const QString logAntes = app.logDir();
        QTemporaryDir raiz;
        if (!pasta.isEmpty())
            app.setProgramDir(raiz.filePath(pasta));
        // The name is set before the window is created and the list is searched, so it counts
        // whether the form reads it on opening or later.
        app.setExeFileName(programa);
        f.viagem(5, {{"nrPlacaCavalo", "AAA1111"}, {"cdRota", 1}});  // a map route, not a web one
        TfrmConsAutEmb& w = *f.abre();
        w.dfCavalo->setText("AAA1111");
        w.pbPesquisa->click();
        // The button is read into a variable and the identity restored before any comparison: a
        // failing QCOMPARE returns from the function at once and would leave the changed name to
        // later tests.
        const bool lido = w.bbVisualRotas->isEnabled();
        app.setExeFileName(nomeAntes);
        app.setProgramDir(pastaAntes);
        app.setLogDir(logAntes);
        // The trip must really be listed, or a button that is off for lack of a row would satisfy
        // the rows expecting false.
        QCOMPARE(ViagensFixture::listadas(w), QList<int>{5});
        QCOMPARE(lido, ligado);
    }
};

// Supplies main() and the application object. The .moc include that follows is needed because the
// Q_OBJECT class is defined in a .cpp and not in a header.
QTEST_MAIN(TestConsulta)
#include "tst_consulta.moc"
