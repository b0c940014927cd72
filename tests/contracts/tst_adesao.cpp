// Carriers of a shipper on the contracts window: their paying customers, the membership button
// and list, the carrier's own window, and the two dialogs with the membership procedure.

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <thread>

#include "contracts/AbaTransportadores.h"
#include "contracts/VerificacaoCampos.h"
#include "contracts/dialogs/uCliPagadorTransp.h"
#include "contracts/dialogs/uTransportadorPagadorDoEmbarcador.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/forms/WindowRegistry.h"
#include "tests/contracts/CicloFixture.h"
#include "tests/support/ScriptedExport.h"
#include "tests/support/ScriptedFiles.h"
#include "tests/support/SecondWorkstation.h"
#include "tests/support/WrittenRows.h"

namespace kdv::contracts {
// Drives the carrier tab, the membership list and the two dialogs as a user would, then checks
// both what the screen shows and the rows left in the database. Each test builds a
// ComTransportadores, which adds carriers, payers and contracts to the base Fixture, and then
// opens a window with abre or one dialog on its own. Answers to message boxes, modal dialogs and
// the file chooser are queued before the click that needs them, since everything the click
// triggers runs before it returns. The tests of the membership procedure run its SQL directly, so
// its result codes are checked apart from the dialog.
void registraJanelas();
}

using namespace kdv;
using ciclo_teste::Fixture;
using ui::MsgButton;

namespace {

// The boxes are matched against these texts, and payerDialog also uses kInserido to tell its
// insert pass from its update pass. The first save of a shipper and carrier pair must give the
// inserted text, a later save the updated one.
const QString kInserido = QStringLiteral("Cliente Pagador inserido com sucesso!");
const QString kAtualizado = QStringLiteral("Cliente Pagador atualizado com sucesso!");
const QString kSemPagador = QStringLiteral("Selecione um cliente Pagador da Transportadora!");
const QString kSemFluxo = QStringLiteral("Necessário informar o fluxo.");

// Shipper 101 works with carriers 60 (payer 102 chosen), 61 and 62 (no payer). Item 401 of
// contract 40 is paid by the carrier; carrier 60 holds the membership contract 50 on 40,
// carrier 61 the suspended 51. Item 401 has the package service 8001 (carrier-paid) and the
// percentage link 77.
struct ComTransportadores : Fixture {
    // The default rights open every control the tests touch: 090008002 for the membership button,
    // 090008037 for editing a payer and 090008038 for the export. Tests about rights pass a
    // shorter list instead.
    explicit ComTransportadores(const QStringList& direitos = {QStringLiteral("090008002"),
                                                               QStringLiteral("090008037"),
                                                               QStringLiteral("090008038")})
        : Fixture(direitos) {
        // Later tests count on these exact rows. Customer 103 has flsituacao 2 and so must not be
        // offered as payer or carrier. SQL Server allows IDENTITY_INSERT on one table per session
        // at a time, which is why it is switched off for the package table before the percentage
        // table. The counters are reset to 900 and 9000, so the first contract and item created by
        // the procedure are 901 and 9001.
        base.exec(QStringLiteral(
            "INSERT INTO CADASTROPFJ (CdPFJ, nrCGCCPF, dsNome) VALUES "
            "(61, '61222333000161', 'RODOSUL TRANSPORTES'), "
            "(62, '62333444000162', 'EXPRESSO ALFA'), "
            "(102, '33444555000181', 'DISTRIBUIDORA HORIZONTE LTDA'), "
            "(103, '44555666000181', 'CLIENTE INATIVO LTDA');"
            "INSERT INTO CLIENTE (cdCli, flsituacao) VALUES (61, 1), (62, 1), (102, 1), (103, 2);"
            "INSERT INTO TRANSPCLI (cdcli, cdtransp) VALUES (101, 60), (101, 61), (101, 62);"
            "INSERT INTO FATCONTRATOTRANSPORTADOR (CDCLI, CDTRANSP, CDCLIPAGADOR, DTINCL, "
            "CDOPINCL, NRCGCCPFPAGADOR) VALUES (101, 60, 102, '2025-01-02 08:00:00.000', 7, '');"
            "UPDATE FATITEMCONTRATO SET CDFONTEPAGADORA = 2, DTTERMINO = '2025-12-31 "
            "23:59:59.000', CDEMPRESAFATURAMENTO = 1 WHERE CDITEMCONTRATO = 401;"
            "UPDATE FATCONTRATO SET CDEMPRESAFATURAMENTO = 1, CDFATGRUPOCLIENTE = 1, "
            "DSFLUXO = 'EMB-1' WHERE CDCONTRATO = 40;"
            "INSERT INTO FATCONTRATO (CDCONTRATO, CDCLI, FLSITUACAO, CDTPCONTRATO, "
            "CDCONTRATOADESAO) VALUES (51, 61, 2, 3, 40);"
            "SET IDENTITY_INSERT FATITEMCONTRATOPACOTE ON;"
            "INSERT INTO FATITEMCONTRATOPACOTE (CDITEMCONTRATOPACOTE, CDITEMCONTRATO, "
            "CDPRODUTOFATURAMENTO, VLPRODUTOFATURAMENTO, CDFONTEPAGADORA, DTVIGENCIA) VALUES "
            "(8001, 401, 200, CAST('2.50' AS MONEY), 2, '2025-01-01 00:00:00.000');"
            "SET IDENTITY_INSERT FATITEMCONTRATOPACOTE OFF;"
            "SET IDENTITY_INSERT FATITEMCONTRATOPERCENTUAL ON;"
            "INSERT INTO FATITEMCONTRATOPERCENTUAL (CDITEMCONTRATOPERCENTUAL, CDITEMCONTRATO, "
            "CDPRODUTOFATURAMENTO, DTVIGENCIA) VALUES (77, 401, 200, '2025-01-01 00:00:00.000');"
            "SET IDENTITY_INSERT FATITEMCONTRATOPERCENTUAL OFF;"
            "DELETE FROM Contador WHERE nmCampo IN ('cdContrato', 'cdItemContrato');"
            "INSERT INTO Contador (nmCampo, vlContador) VALUES ('cdContrato', 900), "
            "('cdItemContrato', 9000)"));
    }

    // The dialog is created without a parent and returned as a raw pointer, so the caller must own
    // it; the tests put it in a unique_ptr. The shipper code is set first so that it is in place
    // when Inicializa runs.
    TfrmTransportadorPagadorDoEmbarcador* dialogoAdesao() {
        auto* d = forms::Forms::create<TfrmTransportadorPagadorDoEmbarcador>(nullptr);
        d->CdClienteEmbarcador = 101;
        d->Inicializa();
        return d;
    }
    // Ticks the carriers in the dialog, by code.
    static void marca(TfrmTransportadorPagadorDoEmbarcador& d, const QList<int>& codigos) {
        // A QVERIFY that fails here returns from this helper only. The test is marked as failed
        // but its remaining lines still run, with fewer carriers ticked than it expects.
        for (int codigo : codigos) {
            QVERIFY(d.qryClientes->locate({QStringLiteral("CDCLI")}, {codigo}));
            // recNo counts from 1 while marcaLinha takes a row counted from 0, so the third record
            // is row 2. The locate above has to come first, because it is what moves recNo to the
            // wanted carrier.
            d.marcaLinha(d.qryClientes->recNo() - 1, true);
        }
    }
    // Membership contracts of the carrier on contract 40.
    int adesoes(int transportador) const {
        // Only contracts with FLSITUACAO 1 are counted. On the seeded data carrier 60 therefore
        // gives 1 for contract 50, while carrier 61 gives 0 although it has the suspended contract
        // 51.
        return inteiro(QStringLiteral("SELECT COUNT(*) FROM FATCONTRATO WHERE CDCLI = :T AND "
                                      "CDCONTRATOADESAO = 40 AND FLSITUACAO = 1"),
                       {{QStringLiteral("T"), transportador}});
    }
    // The fixed arguments are shipper 101, operator 8 and the flow FLX-9. Both 8 and FLX-9 differ
    // from what the fixture holds (operator 7, flow EMB-1), so finding them in the new contract
    // shows that they came from the call.
    static QString exec(int transportador) {
        return QStringLiteral("EXEC FATSPCRIACONTRATODEADESAO 101, %1, 8, 'FLX-9'")
            .arg(transportador);
    }
};

void tecla(QWidget* w, int k) {
    // The event goes straight to the widget and is handled before sendEvent returns, so the widget
    // needs neither focus nor an active window. sendEvent does not take ownership, which allows
    // the event to live on the stack. No key release follows.
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

}  // namespace

// Qt Test runs the private slots as tests. A slot ending in _data is not a test itself: it fills
// the table of rows for the slot of the same name, which then runs once for each row.
class TestAdesao : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test and again before each data row, so no connection left by the previous
    // fixture is reused by the next one.
    void init() { db::Connection::removeAll(); }

    // --- carriers and their payers -----------------------------------------------------------

    void carrierListShowsEveryCarrier() {
        // Carriers 61 and 62 have no payer row at all. They must still be listed, so the payer is
        // an optional part of the query and a missing one may not drop the carrier.
        ComTransportadores f;
        auto w = f.abre(101, 40);
        QVERIFY(w->pgcPrincipal->isTabVisible(w->pgcPrincipal->indexOf(w->tsTranspCli)));
        w->pgcPrincipal->setCurrentWidget(w->tsTranspCli);
        data::DataSet* lista = w->abaTransportadores->qryTranspCli;
        QCOMPARE(lista->recordCount(), 3);
        // ordered by the carrier's name
        QStringList nomes;
        // The loop leaves the data set at its end, so the checks below have to locate a carrier
        // before reading any field.
        for (lista->first(); !lista->eof(); lista->next())
            nomes << lista->fieldByName(QStringLiteral("DSTRANSP")).asString();
        // The expected order is 62, 61, 60 by code. It is the reverse of the order in which the
        // carriers were linked to the shipper, so a list without sorting by name would not pass by
        // chance.
        QCOMPARE(nomes,
                 (QStringList{"EXPRESSO ALFA", "RODOSUL TRANSPORTES", "TRANSVIA CARGAS LTDA"}));
        QVERIFY(lista->locate({QStringLiteral("CDTRANSP")}, {60}));
        QCOMPARE(lista->fieldByName(QStringLiteral("DSCLIPAGADOR")).asString(),
                 QStringLiteral("DISTRIBUIDORA HORIZONTE LTDA"));
        // The payer row stores only operator code 7 in CDOPINCL; the list has to turn it into the
        // operator's name.
        QCOMPARE(lista->fieldByName(QStringLiteral("DSOPINCL")).asString(),
                 QStringLiteral("ANA OPERADORA"));
        QVERIFY(lista->locate({QStringLiteral("CDTRANSP")}, {61}));
        // These must be NULL and not empty text. A saved payer row can hold an empty CNPJ, as the
        // one of carrier 60 does, so NULL is what marks a carrier with no payer row.
        for (const char* campo : {"CDCLIPAGADOR", "DSCLIPAGADOR", "nrCGCCPFPagador", "DTINCL"})
            QVERIFY2(lista->fieldByName(QString::fromLatin1(campo)).isNull(), campo);
        QCOMPARE(w->abaTransportadores->gtvTranspCli->model()->headerData(4, Qt::Horizontal),
                 QVariant(QStringLiteral("Cliente de Faturamento")));
    }

    // A carrier working for two shippers shows only the payer chosen for this shipper.
    void carrierListPayerIsThisShippers() {
        ComTransportadores f;
        // Customer 102 becomes a second shipper of carriers 61 and 60, with payer 103 for both. If
        // payers were matched by carrier alone, 61 would wrongly show 103 and 60 would have two
        // candidates, 102 and 103.
        f.base.exec(QStringLiteral(
            "INSERT INTO TRANSPCLI (cdcli, cdtransp) VALUES (102, 61), (102, 60);"
            "INSERT INTO FATCONTRATOTRANSPORTADOR (CDCLI, CDTRANSP, CDCLIPAGADOR, DTINCL, "
            "CDOPINCL, NRCGCCPFPAGADOR) VALUES (102, 61, 103, '2025-01-05 08:00:00.000', 7, ''), "
            "(102, 60, 103, '2025-01-06 08:00:00.000', 7, '')"));
        auto w = f.abre(101, 40);
        w->pgcPrincipal->setCurrentWidget(w->tsTranspCli);
        data::DataSet* lista = w->abaTransportadores->qryTranspCli;
        QStringList linhas;
        for (lista->first(); !lista->eof(); lista->next())
            linhas << QStringLiteral("%1|%2").arg(
                lista->fieldByName(QStringLiteral("CDTRANSP")).asString(),
                lista->fieldByName(QStringLiteral("CDCLIPAGADOR")).asString());
        // A NULL payer reads as empty text, hence "62|" and "61|". Comparing the whole list also
        // proves that carrier 60 appears once, with 102, and is not repeated for the other
        // shipper's row.
        QCOMPARE(linhas, (QStringList{"62|", "61|", "60|102"}));
    }

    void exportHandsTheListToTheExporter() {
        ComTransportadores f;
        test::ScriptedFileChooser arquivos;
        QTemporaryDir pasta;
        auto w = f.abre(101, 40);
        w->pgcPrincipal->setCurrentWidget(w->tsTranspCli);
        // The path lies in a temporary directory that is removed with pasta at the end of the
        // test, so pasta has to outlive the reading of the file.
        const QString caminho = pasta.filePath(QStringLiteral("transportadores.csv"));
        arquivos.answer(caminho);
        f.caixas.answerAllWithDefault(true);
        QStringList recusas;
        // The handler fills recusas through the pointer while the export dialog is open, so the
        // list is declared before it and checked only after the click has returned.
        f.modais.expect(test::answerExportDialog({QStringLiteral("csv")}, &recusas));
        w->abaTransportadores->btnExportarTranspCli->click();
        QCOMPARE(f.modais.ran(), QStringList{"ExportDialog"});
        QCOMPARE(recusas, QStringList());
        QFile arquivo(caminho);
        QVERIFY(arquivo.open(QIODevice::ReadOnly));
        const QString conteudo = QString::fromUtf8(arquivo.readAll());
        // The names are searched anywhere in the text, so the test depends neither on the
        // separator nor on the column order of the exported file. On failure the whole content is
        // printed.
        for (const char* nome : {"EXPRESSO ALFA", "RODOSUL TRANSPORTES", "TRANSVIA CARGAS LTDA"})
            QVERIFY2(conteudo.contains(QLatin1String(nome)), qPrintable(conteudo));
        // Together these two checks say that the file chooser was opened exactly once and that the
        // queued path answered it.
        QVERIFY(arquivos.unexpected().isEmpty());
        QCOMPARE(arquivos.requests().size(), 1);
    }

    // The payer rows whole: a new one stamps its inclusion and leaves the payer's CNPJ an empty
    // text (not NULL) and the change empty; a change of a row whose every column differs takes
    // the new payer and its own stamps and keeps the rest; the other carrier's row stays.
    void payerRowsWhole() {
        ComTransportadores f;
        // Carrier 62 gets a row with a value in every column, and with operators 41 and 42 instead
        // of the session's 7. Any column the save overwrites or clears by mistake then shows up in
        // the comparison.
        f.base.exec(QStringLiteral(
            "INSERT INTO FATCONTRATOTRANSPORTADOR (CDCLI, CDTRANSP, CDCLIPAGADOR, DTINCL, "
            "CDOPINCL, DTALTER, CDOPALTER, NRCGCCPFPAGADOR) VALUES (101, 62, 102, '2025-01-02 "
            "08:00:00.000', 41, '2025-01-03 09:00:00.000', 42, '33444555000181')"));
        // Carrier 61 has no payer row, so its save must insert. Carrier 62 has the row above, so
        // its save must update it, changing the payer from 102 to 61.
        for (const auto& [transportadora, pagador, texto] :
             {std::tuple{61, 102, kInserido}, std::tuple{62, 61, kAtualizado}}) {
            std::unique_ptr<TfrmCliPagadorTransp> d(
                forms::Forms::create<TfrmCliPagadorTransp>(nullptr));
            d->CdCliente = 101;
            d->CdTransp = transportadora;
            d->Inicializa();
            d->cbClientePagador->setKeyValue(pagador);
            // The answer carries the expected text, so a box with another message ends up among
            // the unexpected ones checked after the loop.
            f.caixas.answer(MsgButton::Ok, texto);
            d->btnSalvar->click();
        }
        QVERIFY2(f.caixas.unexpected().isEmpty(), qPrintable(f.caixas.texts().join('|')));
        // Each line reads shipper, carrier, payer, CNPJ, inclusion time and operator, change time
        // and operator. "~" stands for NULL and "agora" for a time stamped during the test. In the
        // last line the CNPJ, the inclusion time and operator 41 survive the change, while payer,
        // change time and change operator are new.
        KDV_COMPARE_ROWS(
            test::rows::FatContratoTransportador,
            test::readRows(f.base, test::rows::FatContratoTransportador),
            (QStringList{"101|60|102||2025-01-02 08:00:00.000|7|~|~", "101|61|102||agora|7|~|~",
                         "101|62|61|33444555000181|2025-01-02 08:00:00.000|41|agora|7"}));
    }

    // "Salvar" without a payer warns and writes nothing; two saves leave one row.
    void payerDialog() {
        ComTransportadores f;
        std::unique_ptr<TfrmCliPagadorTransp> d(
            forms::Forms::create<TfrmCliPagadorTransp>(nullptr));
        // Shipper and carrier together identify the payer row, so both are set before Inicializa
        // loads the dialog.
        d->CdCliente = 101;
        d->CdTransp = 61;
        d->Inicializa();
        QCOMPARE(d->windowTitle(), QStringLiteral("Cliente pagador da Transportadora"));
        QCOMPARE(d->lblTransportadora->text(), QStringLiteral("RODOSUL TRANSPORTES"));
        // No payer is stored for carrier 61 and none has been picked, so the save must stop at the
        // warning. The count below confirms that nothing reached the table.
        f.caixas.answer(MsgButton::Ok, kSemPagador);
        d->btnSalvar->click();
        QVERIFY(f.caixas.unexpected().isEmpty());
        QCOMPARE(f.inteiro(QStringLiteral("SELECT COUNT(*) FROM FATCONTRATOTRANSPORTADOR WHERE "
                                          "CDTRANSP = 61")),
                 0);
        // the inactive customer is not offered
        QVERIFY(!d->qryClientes->locate({QStringLiteral("CDCLI")}, {103}));

        // Each pass opens a new dialog for the same pair, so the second one has to find the row
        // written by the first. Payer 102 is inserted, then replaced by 62.
        for (const auto& [pagador, texto] :
             {std::pair{102, kInserido}, std::pair{62, kAtualizado}}) {
            std::unique_ptr<TfrmCliPagadorTransp> e(
                forms::Forms::create<TfrmCliPagadorTransp>(nullptr));
            e->CdCliente = 101;
            e->CdTransp = 61;
            e->Inicializa();
            e->cbClientePagador->setKeyValue(pagador);
            f.caixas.answer(MsgButton::Ok, texto);
            e->btnSalvar->click();
            // the inclusion stamps only who and when it was made; the change adds its own
            const bool inserido = texto == kInserido;
            // The times are reduced to 0 for present and 1 for NULL, because their exact value is
            // not known to the test. After the insert the change columns read 0 and 1 (no
            // operator, no time); after the update they read 7 and 0. Inclusion operator 7 and its
            // time stay in both passes.
            QCOMPARE(f.base.rows(QStringLiteral(
                         "SELECT CDCLIPAGADOR, CDOPINCL, CASE WHEN DTINCL IS NULL THEN 1 ELSE 0 "
                         "END, ISNULL(CDOPALTER, 0), CASE WHEN DTALTER IS NULL THEN 1 ELSE 0 END, "
                         "NRCGCCPFPAGADOR FROM FATCONTRATOTRANSPORTADOR WHERE CDCLI = 101 AND "
                         "CDTRANSP = 61")),
                     (QList<QVariantList>{
                         {pagador, 7, 0, inserido ? 0 : 7, inserido ? 1 : 0, QString()}}));
        }
        QVERIFY2(f.caixas.unexpected().isEmpty(), qPrintable(f.caixas.texts().join('|')));
        // Comparing with a list of one row also proves that the second save did not add another
        // row for the same pair.
        QCOMPARE(f.base.rows(QStringLiteral("SELECT CDCLIPAGADOR, CDOPINCL, CDOPALTER, "
                                            "NRCGCCPFPAGADOR FROM FATCONTRATOTRANSPORTADOR "
                                            "WHERE CDCLI = 101 AND CDTRANSP = 61")),
                 (QList<QVariantList>{{62, 7, 7, QString()}}));
        // opened again, the stored payer is shown
        std::unique_ptr<TfrmCliPagadorTransp> g(
            forms::Forms::create<TfrmCliPagadorTransp>(nullptr));
        g->CdCliente = 101;
        g->CdTransp = 61;
        g->Inicializa();
        QCOMPARE(g->cbClientePagador->keyValue().toInt(), 62);
    }

    // Esc closes the payer dialog from any of its controls, before the control sees it.
    void payerDialogEscCloses() {
        ComTransportadores f;
        std::unique_ptr<TfrmCliPagadorTransp> d(
            forms::Forms::create<TfrmCliPagadorTransp>(nullptr));
        d->CdCliente = 101;
        d->CdTransp = 60;
        d->Inicializa();
        d->show();
        QVERIFY(d->isVisible());
        // The key is sent to the combo and not to the dialog, because a combo box may use Esc
        // itself. The dialog must close even so.
        tecla(d->cbClientePagador, Qt::Key_Escape);
        QVERIFY(!d->isVisible());
        QVERIFY(f.caixas.shown().isEmpty());
        // Payer 102 is the seeded one. Finding it unchanged, with no message box shown, means that
        // closing with Esc saved nothing.
        QCOMPARE(f.inteiro(QStringLiteral("SELECT CDCLIPAGADOR FROM FATCONTRATOTRANSPORTADOR "
                                          "WHERE CDCLI = 101 AND CDTRANSP = 60")),
                 102);
    }

    // The grid's edit: the payer dialog for the focused carrier, then the list read again on
    // the same carrier; Enter and the double click only with the right.
    void editFromTheList_data() {
        QTest::addColumn<bool>("direito");
        QTest::newRow("with 090008037") << true;
        QTest::newRow("without") << false;
    }
    void editFromTheList() {
        QFETCH(bool, direito);
        // Only the edit right is ever given here, so the export button stays disabled in both rows
        // while the edit button follows direito.
        ComTransportadores f(direito ? QStringList{QStringLiteral("090008037")} : QStringList{});
        auto w = f.abre(101, 40);
        w->pgcPrincipal->setCurrentWidget(w->tsTranspCli);
        auto* aba = w->abaTransportadores;
        QCOMPARE(aba->btnEditarTranspCli->isEnabled(), direito);
        QCOMPARE(aba->btnExportarTranspCli->isEnabled(), false);
        // Carrier 62 comes first by name, has no payer yet and must still be the current record
        // after the dialog closes and the list is read again.
        QVERIFY(aba->qryTranspCli->locate({QStringLiteral("CDTRANSP")}, {62}));
        int abertos = 0;
        QList<int> contexto;
        // The handler is registered only when the dialog is due to open. Without the right,
        // abertos and the list of modals run must both stay at zero.
        if (direito)
            f.modais.expect([&](QDialog& d) {
                // The cast to a reference throws if a dialog of another class opens, so a wrong
                // window cannot pass unnoticed.
                auto& p = dynamic_cast<TfrmCliPagadorTransp&>(d);
                ++abertos;
                contexto = {p.CdCliente, p.CdTransp};
                p.cbClientePagador->setKeyValue(102);
                f.caixas.answer(MsgButton::Ok, kInserido);
                p.btnSalvar->click();
                return 1;
            });
        tecla(aba->gtvTranspCli, Qt::Key_Return);
        QCOMPARE(abertos, direito ? 1 : 0);
        QCOMPARE(f.modais.ran().size(), direito ? 1 : 0);
        if (direito)
            QCOMPARE(contexto, (QList<int>{101, 62}));
        // With the right, the payer saved in the dialog is visible at once in the refreshed list.
        // Without it, carrier 62 still has none, so the field stays NULL.
        QCOMPARE(aba->qryTranspCli->fieldByName(QStringLiteral("CDTRANSP")).asInteger(), 62);
        QCOMPARE(aba->qryTranspCli->fieldByName(QStringLiteral("CDCLIPAGADOR")).isNull(), !direito);
    }

    // --- membership button and list ----------------------------------------------------------

    void membershipButton_data() {
        QTest::addColumn<QString>("ajuste");
        QTest::addColumn<QStringList>("direitos");
        QTest::addColumn<bool>("habilitado");
        const QStringList novo{QStringLiteral("090008002")};
        // Two things can enable the button: an item paid by the carrier or a package service paid
        // by the carrier. This script makes the package services customer-paid, so rows that start
        // with it depend on item 401 alone.
        const QString semPacote =
            QStringLiteral("UPDATE FATITEMCONTRATOPACOTE SET CDFONTEPAGADORA = 1;");
        QTest::newRow("item in force") << semPacote << novo << true;
        QTest::newRow("item ended yesterday")
            << semPacote +
                   "UPDATE FATITEMCONTRATO SET DTTERMINO = '2025-03-09 23:59:59.000' WHERE "
                   "CDITEMCONTRATO = 401"
            << novo << false;
        // In force from its first second to its last, by the server's time.
        const QString item401 = QStringLiteral(" WHERE CDITEMCONTRATO = 401");
        // These rows take 2025-03-10 10:00:00 as the current time. A start or an end at exactly
        // that second still counts as in force, so both limits are inclusive; one second later for
        // the start is already too late.
        QTest::newRow("item starting now")
            << semPacote + "UPDATE FATITEMCONTRATO SET DTVIGENCIA = '2025-03-10 10:00:00.000'" +
                   item401
            << novo << true;
        QTest::newRow("item starting a second later")
            << semPacote + "UPDATE FATITEMCONTRATO SET DTVIGENCIA = '2025-03-10 10:00:01.000'" +
                   item401
            << novo << false;
        QTest::newRow("item ending now")
            << semPacote + "UPDATE FATITEMCONTRATO SET DTTERMINO = '2025-03-10 10:00:00.000'" +
                   item401
            << novo << true;
        // The opposite case: with no WHERE, every item becomes customer-paid, and only package
        // service 8001 of item 401 is left to enable the button.
        QTest::newRow("package service only")
            << QStringLiteral("UPDATE FATITEMCONTRATO SET CDFONTEPAGADORA = 1") << novo << true;
        QTest::newRow("package service ended")
            << QStringLiteral(
                   "UPDATE FATITEMCONTRATO SET CDFONTEPAGADORA = 1; UPDATE "
                   "FATITEMCONTRATOPACOTE SET DTTERMINO = '2025-03-01 00:00:00.000'")
            << novo << false;
        QTest::newRow("contract suspended")
            << QStringLiteral("UPDATE FATCONTRATO SET FLSITUACAO = 2 WHERE CDCONTRATO = 40") << novo
            << false;
        // The seeded data alone would enable the button, as nothing is adjusted here; only the
        // missing right keeps it disabled.
        QTest::newRow("without the new-contract right") << QString() << QStringList{} << false;
    }
    void membershipButton() {
        QFETCH(QString, ajuste);
        QFETCH(QStringList, direitos);
        QFETCH(bool, habilitado);
        // The fixture is built with the row's rights and adjusted before abre, so the window sees
        // the changed data from its first read.
        ComTransportadores f(direitos);
        if (!ajuste.isEmpty())
            f.base.exec(ajuste);
        auto w = f.abre(101, 40);
        QCOMPARE(w->abaTransportadores->btnCriaContratosVinculados->isEnabled(), habilitado);
        // the carrier's own window never offers it
        auto t = f.abre(60);
        QVERIFY(!t->abaTransportadores->btnCriaContratosVinculados->isEnabled());
    }

    void membershipListAndCarrierWindow() {
        ComTransportadores f;
        auto w = f.abre(101, 40);
        QVERIFY(w->pgcPrincipal->isTabVisible(w->pgcPrincipal->indexOf(w->tsAdesao)));
        // The list covers the memberships held on the shipper's contract 40. Two exist in the
        // seed, 50 of carrier 60 and 51 of carrier 61, but only those with FLSITUACAO 1 belong
        // here.
        data::DataSet* lista = w->abaTransportadores->qryContratosAdesao;
        // carrier 61's only membership contract is suspended
        QCOMPARE(lista->recordCount(), 1);
        QCOMPARE(lista->fieldByName(QStringLiteral("DSNOME")).asString(),
                 QStringLiteral("TRANSVIA CARGAS LTDA - 60111222000160"));
        auto* grade = w->abaTransportadores->gtvContratosAdesao;
        QCOMPARE(grade->model()->headerData(1, Qt::Horizontal), QVariant(QStringLiteral("Nome")));

        // The double-click handler is called directly and returns the window it opened. QPointer
        // turns null when that window is destroyed, which is what the last check relies on; a raw
        // pointer would be left dangling.
        QPointer<TfrmCadContratoNew> transportador =
            w->abaTransportadores->gtvContratosAdesaoCellDblClick();
        QVERIFY(transportador);
        QCOMPARE(transportador->CdCliente, 60);
        QCOMPARE(transportador->CodModulo, 0);
        // The carrier's window has to open on the membership contract that was clicked, 50, and
        // not just on any contract of carrier 60.
        QCOMPARE(transportador->QueryPri->fieldByName(QStringLiteral("CDCONTRATO")).asInteger(),
                 50);
        w.reset();
        // Deferred deletions are carried out by an event loop, and none is running here. They are
        // therefore flushed by hand, so the carrier's window must be gone along with the shipper's
        // window that opened it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(transportador.isNull());
    }

    // The button opens the dialog on the shipper; the list is read again afterwards and shows
    // the carrier's new contract in the membership tab.
    void membershipFromTheWindow() {
        ComTransportadores f;
        auto w = f.abre(101, 40);
        QString embarcador;
        int cliente = 0;
        // The handler only stores what it sees, and the comparisons wait until the click has
        // returned. QCOMPARE expands to a plain return on failure, which cannot be used in a
        // lambda that returns an int.
        f.modais.expect([&](QDialog& d) {
            auto& a = dynamic_cast<TfrmTransportadorPagadorDoEmbarcador&>(d);
            embarcador = a.lblEmbarcadorSelecionado->text();
            cliente = a.CdClienteEmbarcador;
            ComTransportadores::marca(a, {62});
            a.edtFluxo->setText(QStringLiteral("FLX-5"));
            // Two boxes follow the click on btnCriar: the question, answered Yes, and then the
            // result, answered Ok. They are used in the order in which they are queued.
            f.caixas.answer(MsgButton::Yes);
            f.caixas.answer(MsgButton::Ok);
            a.btnCriar->click();
            return 1;
        });
        w->abaTransportadores->btnCriaContratosVinculados->click();
        QCOMPARE(f.modais.ran().size(), 1);
        QCOMPARE(embarcador, QStringLiteral("ALIMENTOS BOA MESA S.A. - 22333444000181"));
        QCOMPARE(cliente, 101);
        QCOMPARE(f.adesoes(62), 1);
        // The list held one row, contract 50, before the dialog. Reading 2 here without reopening
        // the window shows that it was refreshed, and the next check shows that the refresh left
        // the window on contract 40.
        QCOMPARE(w->abaTransportadores->qryContratosAdesao->recordCount(), 2);
        QCOMPARE(w->QueryPri->fieldByName(QStringLiteral("CDCONTRATO")).asInteger(), 40);
    }

    // The carrier list's controls follow their rights once the tab is shown.
    void carrierListRights_data() {
        QTest::addColumn<QString>("direito");
        QTest::addColumn<QString>("controle");
        QTest::newRow("export") << "090008038"
                                << "btnExportarTranspCli";
        QTest::newRow("edit") << "090008037"
                              << "btnEditarTranspCli";
    }
    void carrierListRights() {
        QFETCH(QString, direito);
        QFETCH(QString, controle);
        // Both cases build their own fixture and window, since the rights are passed to the
        // fixture when it is created. With no right at all the button has to be disabled; with
        // just its own right, enabled.
        for (const bool possui : {true, false}) {
            ComTransportadores f(possui ? QStringList{direito} : QStringList{});
            auto w = f.abre(101, 40);
            w->pgcPrincipal->setCurrentWidget(w->tsTranspCli);
            // The control is found by its objectName, so renaming a button in the form breaks this
            // lookup and the names in the data rows must follow.
            auto* c = w->findChild<QPushButton*>(controle);
            QVERIFY(c);
            QCOMPARE(c->isEnabled(), possui);
        }
    }

    // --- membership dialog -------------------------------------------------------------------

    void question_data() {
        QTest::addColumn<QList<int>>("transportadores");
        QTest::addColumn<QString>("pergunta");
        // The wording changes with the number of carriers ticked: singular for one, plural for
        // more. The text is compared whole, so any change to it has to be made here too.
        QTest::newRow("one") << QList<int>{61}
                             << "Confirma a criação dos Contratos de Adesão para o transportador "
                                "selecionado?";
        QTest::newRow("two") << QList<int>{61, 62}
                             << "Confirma a criação dos Contratos de Adesão para os "
                                "transportadores selecionados?";
    }
    void question() {
        QFETCH(QList<int>, transportadores);
        QFETCH(QString, pergunta);
        ComTransportadores f;
        std::unique_ptr<TfrmTransportadorPagadorDoEmbarcador> d(f.dialogoAdesao());
        ComTransportadores::marca(*d, transportadores);
        d->edtFluxo->setText(QStringLiteral("FLX-1"));
        // The answer is No, so the procedure must not run for any ticked carrier.
        f.caixas.answer(MsgButton::No, pergunta);
        d->btnCriar->click();
        QVERIFY2(f.caixas.unexpected().isEmpty(), qPrintable(f.caixas.texts().join('|')));
        QCOMPARE(f.caixas.shown().at(0).caption, QStringLiteral("Atenção"));
        // No must also be the default button, so that a stray Enter creates nothing.
        QCOMPARE(f.caixas.shown().at(0).defaultButton, MsgButton::No);
        // Both start at zero, because carrier 61's contract 51 is suspended and adesoes leaves it
        // out.
        QCOMPARE(f.adesoes(61) + f.adesoes(62), 0);
    }

    void selection() {
        ComTransportadores f;
        std::unique_ptr<TfrmTransportadorPagadorDoEmbarcador> d(f.dialogoAdesao());
        QCOMPARE(d->windowTitle(),
                 QStringLiteral("Seleciona o Transportador Pagador do Embarcador"));
        QVERIFY(!d->qryClientes->locate({QStringLiteral("CDCLI")}, {101}));  // the shipper
        QVERIFY(!d->qryClientes->locate({QStringLiteral("CDCLI")}, {103}));  // inactive
        QVERIFY(d->qryClientes->locate({QStringLiteral("CDCLI")}, {61}));
        QCOMPARE(d->qryClientes->fieldByName(QStringLiteral("TRANSPORTADORA")).asString(),
                 QStringLiteral("RODOSUL TRANSPORTES - 61222333000161"));
        QVERIFY(!d->btnCriar->isEnabled());
        // The row is kept in a variable so that the ticks below always hit carrier 61, whatever
        // the current record becomes in the meantime.
        const int linha = d->qryClientes->recNo() - 1;
        d->marcaLinha(linha, true);
        QVERIFY(d->btnCriar->isEnabled());
        d->marcaLinha(linha, false);
        QVERIFY(!d->btnCriar->isEnabled());
        // Ticking the same row twice must leave the carrier selected once; a duplicate would make
        // the dialog ask for its contract twice.
        d->marcaLinha(linha, true);
        d->marcaLinha(linha, true);
        QCOMPARE(d->TransportadoresSelecionados(), QStringList{QStringLiteral("61")});
        // the tick column follows the selection
        QCOMPARE(d->grdTransportadores->model()->index(linha, 0).data(Qt::CheckStateRole).toInt(),
                 int(Qt::Checked));
    }

    // Enter in the search combo makes the carrier found current and moves to the grid; after
    // that each tick returns to the combo; F6 returns to it too.
    void searchFocus() {
        ComTransportadores f;
        std::unique_ptr<TfrmTransportadorPagadorDoEmbarcador> d(f.dialogoAdesao());
        d->show();
        // Keyboard focus is only given inside an active window, so the dialog is shown, exposed
        // and activated before any focus is checked.
        QVERIFY(QTest::qWaitForWindowExposed(d.get()));
        d->activateWindow();
        d->cbClientes->setKeyValue(62);
        d->cbClientes->setFocus();
        tecla(d->cbClientes, Qt::Key_Return);
        // The flag is set by the search and is what sends the focus back to the combo after a
        // tick. A tick made without searching first is not covered here.
        QVERIFY(d->VoltaParaBusca);
        QCOMPARE(d->qryClientes->fieldByName(QStringLiteral("CDCLI")).asInteger(), 62);
        // Focus may change only once pending events are processed, so the QTRY macros repeat the
        // check for a while instead of testing once.
        QTRY_VERIFY(d->grdTransportadores->hasFocus());
        d->marcaLinha(d->qryClientes->recNo() - 1, true);
        QTRY_VERIFY(d->cbClientes->hasFocus());
        // The grid takes the focus first; otherwise the combo would still hold it from the tick
        // above and the F6 check would prove nothing.
        d->grdTransportadores->setFocus();
        tecla(d->grdTransportadores, Qt::Key_F6);
        QTRY_VERIFY(d->cbClientes->hasFocus());
    }

    void emptyFlowIsRefused() {
        ComTransportadores f;
        std::unique_ptr<TfrmTransportadorPagadorDoEmbarcador> d(f.dialogoAdesao());
        // A carrier is ticked because btnCriar is disabled without a selection; the missing flow
        // is then the only reason left to refuse.
        ComTransportadores::marca(*d, {62});
        f.caixas.answer(MsgButton::Ok, kSemFluxo);
        d->btnCriar->click();
        QVERIFY(f.caixas.unexpected().isEmpty());
        // The refused field is painted in this light red. corDe reads the colour back, so a change
        // of the marking colour has to be repeated here.
        QCOMPARE(contracts::VerificacaoCampos::corDe(d->edtFluxo), QColor(255, 117, 117));
        QCOMPARE(f.adesoes(62), 0);
        // typed in lower case, kept in upper case; the field turns white again
        QTest::keyClicks(d->edtFluxo, QStringLiteral("flx-2"));
        QCOMPARE(d->edtFluxo->text(), QStringLiteral("FLX-2"));
        // With the flow filled in, the click gets as far as the question. Answering No ends it
        // there without creating a contract, and the field has been checked again by then.
        f.caixas.answer(MsgButton::No);
        d->btnCriar->click();
        QCOMPARE(contracts::VerificacaoCampos::corDe(d->edtFluxo), QColor(Qt::white));
    }

    // Carrier 60 already holds contract 50: its refusal is shown with the two created.
    void refusalIsNamed() {
        ComTransportadores f;
        std::unique_ptr<TfrmTransportadorPagadorDoEmbarcador> d(f.dialogoAdesao());
        // The refused carrier stands between two that can be created, so an error in the middle
        // must not stop the ones after it.
        ComTransportadores::marca(*d, {61, 60, 62});
        d->edtFluxo->setText(QStringLiteral("FLX-3"));
        f.caixas.answer(MsgButton::Yes);
        f.caixas.answer(MsgButton::Ok);
        d->btnCriar->click();
        QCOMPARE(f.caixas.shown().size(), 2);
        const QStringList linhas = f.caixas.shown().at(1).text.split(QLatin1Char('\n'));
        // Only the refusal is listed; the contracts created for 61 and 62 add no lines. It starts
        // with code 4, the procedure's answer for a carrier that is already a member, and names
        // contract 40.
        QCOMPARE(linhas.size(), 1);
        QVERIFY2(linhas.at(0).startsWith(QStringLiteral("Erro: 4 - ")), qPrintable(linhas.at(0)));
        QVERIFY(linhas.at(0).contains(QStringLiteral("40")));
        QCOMPARE(f.adesoes(61), 1);
        QCOMPARE(f.adesoes(62), 1);
        // Still 1 for carrier 60: contract 50 remains and no second membership was added next to
        // it.
        QCOMPARE(f.adesoes(60), 1);
    }

    void allCreatedShowsTheLastResult() {
        ComTransportadores f;
        std::unique_ptr<TfrmTransportadorPagadorDoEmbarcador> d(f.dialogoAdesao());
        ComTransportadores::marca(*d, {62});
        d->edtFluxo->setText(QStringLiteral("FLX-4"));
        f.caixas.answer(MsgButton::Yes);
        f.caixas.answer(MsgButton::Ok);
        d->btnCriar->click();
        QCOMPARE(f.caixas.shown().size(), 2);
        // The contract counter starts at 900, so the only contract created is 901. With no
        // refusal, the box shows the procedure's own text, which carries that number.
        QVERIFY2(f.caixas.shown().at(1).text.contains(QStringLiteral("901")),
                 qPrintable(f.caixas.shown().at(1).text));
        QVERIFY(!f.caixas.shown().at(1).text.startsWith(QStringLiteral("Erro")));
    }

    void countLabelForTheConfiguredOperator_data() {
        QTest::addColumn<QString>("operador");
        QTest::addColumn<bool>("mostra");
        QTest::newRow("this operator") << "7" << true;
        QTest::newRow("another operator") << "8" << false;
        QTest::newRow("nobody") << "" << false;
    }
    void countLabelForTheConfiguredOperator() {
        QFETCH(QString, operador);
        QFETCH(bool, mostra);
        ComTransportadores f;
        // The fixture's operator is 7, as the stamps in the payer tests show. The parameter has to
        // be set after the fixture exists and before the dialog is built.
        Parametros().setValue(QStringLiteral("OperadorContagemContratos"), operador);
        std::unique_ptr<TfrmTransportadorPagadorDoEmbarcador> d(f.dialogoAdesao());
        QVERIFY(d->qryClientes->locate({QStringLiteral("CDCLI")}, {60}));
        // The dialog is never shown, so isVisible would be false in every case. isVisibleTo tells
        // whether the label would appear once the dialog did.
        QCOMPARE(d->lblQtdeContratos->isVisibleTo(d.get()), mostra);
        if (mostra)
            QCOMPARE(d->lblQtdeContratos->text(), QStringLiteral("1"));
    }

    // --- membership procedure ----------------------------------------------------------------

    void createdContractPointsAtItsOriginals() {
        ComTransportadores f;
        // The procedure answers with one row: a result code, where 1 means created, and a text.
        // Here the text must carry the new contract's number, 901.
        const QList<QVariantList> r = f.base.rows(ComTransportadores::exec(62));
        QCOMPARE(r.value(0).value(0).toInt(), 1);
        // Company, group and the contract's period must match those of contract 40, whereas the
        // flow and the operator come from the call: FLX-9 replaces EMB-1, and 8 is the inclusion
        // operator.
        QCOMPARE(f.base.rows(QStringLiteral(
                     "SELECT CDCONTRATO, FLSITUACAO, CDTPCONTRATO, DTINICONTRATO, DTFIMCONTRATO, "
                     "CDEMPRESAFATURAMENTO, CDFATGRUPOCLIENTE, CDINDICECORRECAO, DSFLUXO, "
                     "CDOPINCL FROM FATCONTRATO WHERE CDCLI = 62")),
                 (QList<QVariantList>{{901, 1, 1, QDateTime(QDate(2024, 2, 1), QTime(0, 0)),
                                       QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)), 1, 1, 1,
                                       QStringLiteral("FLX-9"), 8}}));
        QVERIFY(r.value(0).value(1).toString().contains(QStringLiteral("901")));
        QCOMPARE(f.inteiro(QStringLiteral("SELECT CDCONTRATOADESAO FROM FATCONTRATO WHERE "
                                          "CDCONTRATO = 901")),
                 40);
        // item 401 only (402 is paid by the customer), its package service and its link
        QCOMPARE(f.base
                     .rows(QStringLiteral("SELECT CDITEMCONTRATO, CDITEMCONTRATOADESAO, "
                                          "CDPRODUTOFATURAMENTO, VLPRODUTOFATURAMENTO FROM "
                                          "FATITEMCONTRATO WHERE CDCONTRATO = 901"))
                     .size(),
                 1);
        // The item counter starts at 9000, so the copy is 9001, and it points back to the original
        // item 401. The package service and the percentage link below point back to 8001 and 77 in
        // the same way.
        QCOMPARE(
            f.inteiro(QStringLiteral(
                "SELECT CDITEMCONTRATOADESAO FROM FATITEMCONTRATO WHERE CDITEMCONTRATO = 9001")),
            401);
        QCOMPARE(f.dinheiro(QStringLiteral("SELECT VLPRODUTOFATURAMENTO FROM FATITEMCONTRATO "
                                           "WHERE CDITEMCONTRATO = 9001")),
                 QStringLiteral("150,00"));
        QCOMPARE(f.base.rows(QStringLiteral("SELECT CDITEMCONTRATOPACOTEADESAO, "
                                            "CDPRODUTOFATURAMENTO FROM FATITEMCONTRATOPACOTE "
                                            "WHERE CDITEMCONTRATO = 9001")),
                 (QList<QVariantList>{{8001, 200}}));
        QCOMPARE(f.base.rows(QStringLiteral("SELECT CDITEMCONTRATOPERCENTUALADESAO, "
                                            "CDPRODUTOFATURAMENTO FROM FATITEMCONTRATOPERCENTUAL "
                                            "WHERE CDITEMCONTRATO = 9001")),
                 (QList<QVariantList>{{77, 200}}));
    }

    void refusals_data() {
        // A refusal is a result code other than 1: 2 when shipper and carrier are the same, 3 when
        // nothing carrier-paid is in force on an active contract, 4 when the carrier already holds
        // a membership.
        QTest::addColumn<QString>("ajuste");
        QTest::addColumn<int>("transportador");
        QTest::addColumn<int>("codigo");
        QTest::newRow("the shipper itself") << QString() << 101 << 2;
        // Both updates are needed, because either a carrier-paid item or a carrier-paid package
        // service would be enough to create the contract.
        QTest::newRow("no carrier-paid item in force")
            << QStringLiteral(
                   "UPDATE FATITEMCONTRATO SET CDFONTEPAGADORA = 1; UPDATE "
                   "FATITEMCONTRATOPACOTE SET CDFONTEPAGADORA = 1")
            << 62 << 3;
        QTest::newRow("shipper contract not active")
            << QStringLiteral("UPDATE FATCONTRATO SET FLSITUACAO = 2 WHERE CDCONTRATO = 40") << 62
            << 3;
        QTest::newRow("already a member") << QString() << 60 << 4;
    }
    void refusals() {
        QFETCH(QString, ajuste);
        QFETCH(int, transportador);
        QFETCH(int, codigo);
        ComTransportadores f;
        if (!ajuste.isEmpty())
            f.base.exec(ajuste);
        // Counted before the call, so the check afterwards shows that the refused call added no
        // contract, whatever number the fixture starts with.
        const int antes = f.inteiro(QStringLiteral("SELECT COUNT(*) FROM FATCONTRATO"));
        const QList<QVariantList> r = f.base.rows(ComTransportadores::exec(transportador));
        QCOMPARE(r.value(0).value(0).toInt(), codigo);
        QVERIFY(!r.value(0).value(1).toString().isEmpty());
        QCOMPARE(f.inteiro(QStringLiteral("SELECT COUNT(*) FROM FATCONTRATO")), antes);
        QCOMPARE(f.inteiro(QStringLiteral("SELECT COUNT(*) FROM FATITEMCONTRATO WHERE "
                                          "CDITEMCONTRATOADESAO IS NOT NULL")),
                 1);  // 501 of the fixture only
    }

    // Two workstations create the same carrier's membership at once: one contract.
    void twoWorkstationsOneContract() {
        ComTransportadores f;
        // The second workstation has a connection of its own, so the two calls really compete in
        // the database instead of queueing on one connection.
        test::SecondWorkstation outra(f.base);
        // Written by the thread and read only after join, so no lock is needed around it.
        int codigoOutra = 0;
        std::thread estacao(
            [&] { codigoOutra = outra.value(ComTransportadores::exec(62)).toInt(); });
        const int codigo = f.base.value(ComTransportadores::exec(62)).toInt();
        estacao.join();
        // Either side may win, so the codes are counted and not compared in order: exactly one 1
        // for the created contract and one 4 for the carrier that by then was already a member.
        QCOMPARE(QList<int>({codigo, codigoOutra}).count(1), 1);
        QCOMPARE(QList<int>({codigo, codigoOutra}).count(4), 1);
        QCOMPARE(f.adesoes(62), 1);
    }

    void dialogsByClassName() {
        ComTransportadores f;
        // The registry is filled explicitly, because create finds a window by its class name only
        // after it has been registered.
        contracts::registraJanelas();
        for (const char* classe :
             {"TfrmTransportadorPagadorDoEmbarcador", "TfrmCliPagadorTransp"}) {
            // No parent is given, so the unique_ptr is the only owner of the window and destroys
            // it at the end of each pass.
            std::unique_ptr<forms::Form> d(
                forms::WindowRegistry::create(QString::fromLatin1(classe), nullptr));
            QVERIFY2(d, classe);
        }
    }
};

// Supplies a main that creates the QApplication the widgets need. The moc include below it is
// required because a class with Q_OBJECT is defined in this .cpp and not in a header.
QTEST_MAIN(TestAdesao)
#include "tst_adesao.moc"
