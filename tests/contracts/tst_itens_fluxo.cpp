// The items tab's workflow numbers (the menus, the dialog, another operator's flow kept) and its
// spreadsheet, read back from the file written.

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "contracts/dialogs/uCadInclusaoFluxo.h"
#include "tests/contracts/ItensFixture.h"
#include "tests/support/PacoteZip.h"
#include "tests/support/SecondWorkstation.h"

using namespace itens_teste;
using ui::MsgButton;

namespace {

const QString kContratoComFluxo =
    QStringLiteral("Esse contrato já possui um fluxo associado. Não será possível inserir outro.");
// The tests expect this text from three places: the item menu entry before a dialog opens, the
// dialog when saving finds a flow already recorded, and the link to the contract's flow. A change
// of wording has to reach each of them.
const QString kItemComFluxo =
    QStringLiteral("Esse item já possui um fluxo associado. Não será possível inserir outro.");

// Reads the database rather than the window, so a test sees what was stored and not what a query
// still holds in memory. A null flow comes back empty and compares equal to QString(); trimming
// keeps blank padding out of the comparison.
QString fluxoContrato(const Fixture& f, int contrato) {
    return f
        .valor(QStringLiteral("SELECT DSFLUXO FROM FATCONTRATO WHERE CDCONTRATO = :c"),
               {{QStringLiteral("c"), contrato}})
        .toString()
        .trimmed();
}

// Keyed by CDITEMCONTRATO, which is not the number the operator sees: the dialog labels item 305
// as "500 - ESCOLTA".
QString fluxoItem(const Fixture& f, int item) {
    return f
        .valor(QStringLiteral("SELECT DSFLUXO FROM FATITEMCONTRATO WHERE CDITEMCONTRATO = :i"),
               {{QStringLiteral("i"), item}})
        .toString()
        .trimmed();
}

// A workbook's parts as text.
struct Pasta {
    // Raw XML, searched with regular expressions and not parsed, so the patterns below depend on
    // the order in which the writer puts the attributes.
    QString workbook, sheet, styles;
    explicit Pasta(const QString& arquivo) {
        QFile f(arquivo);
        // A file that cannot be opened leaves the three texts empty. Nothing is then found in
        // them, and the caller's comparisons fail instead of the constructor.
        if (!f.open(QIODevice::ReadOnly))
            return;
        const QByteArray zip = f.readAll();
        workbook = QString::fromUtf8(test::zipEntry(zip, QStringLiteral("xl/workbook.xml")));
        sheet = QString::fromUtf8(test::zipEntry(zip, QStringLiteral("xl/worksheets/sheet1.xml")));
        styles = QString::fromUtf8(test::zipEntry(zip, QStringLiteral("xl/styles.xml")));
    }
    // The cells of a row: reference letter -> (value or inline text, style index).
    QMap<QString, std::pair<QString, int>> linha(int numero) const {
        // The map sorts by column letter, and exportWorkbook relies on that to read the headings
        // from left to right. It matches the sheet's order only up to column Z, since "AA" would
        // sort before "B".
        QMap<QString, std::pair<QString, int>> r;
        // The closing quote after the number keeps row 1 from also matching row 10. The lazy group
        // stops at the first </row>, so the captured text is a single row.
        const QRegularExpression row(QStringLiteral("<row r=\"%1\"[^>]*>(.*?)</row>").arg(numero));
        const QString corpo = row.match(sheet).captured(1);
        // Group 1 is the column letter, 2 the style index, 3 an inline text and 4 a plain value. A
        // cell with neither text nor value does not match and is left out of the map.
        static const QRegularExpression cell(QStringLiteral(
            "<c r=\"([A-Z]+)\\d+\"(?: s=\"(\\d+)\")?[^>]*>(?:<is><t[^>]*>(.*?)</t></is>|<v>(.*?)"
            "</v>)</c>"));
        for (auto m = cell.globalMatch(corpo); m.hasNext();) {
            const auto c = m.next();
            // The two forms of content exclude each other, so an empty group 3 means the value is
            // in group 4. A cell without an s attribute gives toInt() an empty text, hence style
            // 0, the default one.
            r[c.captured(1)] = {c.captured(3).isEmpty() ? c.captured(4) : c.captured(3),
                                c.captured(2).toInt()};
        }
        return r;
    }
    // The number format of a cell style.
    QString formato(int estilo) const {
        // A cell's style index is a position in cellXfs. The stylesheet can hold xf elements in
        // other sections too, so the search is first narrowed to this one.
        const QString xfs = QRegularExpression(QStringLiteral("<cellXfs[^>]*>(.*?)</cellXfs>"))
                                .match(styles)
                                .captured(1);
        static const QRegularExpression xf(QStringLiteral("<xf [^>]*numFmtId=\"(\\d+)\""));
        int i = 0;
        QString id;
        // Counts the xf elements from zero until the position equals the style index, then keeps
        // its numFmtId. An index past the end leaves id empty, and the result is an empty format.
        for (auto m = xf.globalMatch(xfs); m.hasNext(); ++i) {
            const QString n = m.next().captured(1);
            if (i == estilo)
                id = n;
        }
        // the formats the spreadsheet has built in are not written out
        if (id == QLatin1String("3"))
            return QStringLiteral("#,##0");
        if (id == QLatin1String("4"))
            return QStringLiteral("#,##0.00");
        // A format that is not built in is listed in numFmt under its id, so the lookup takes two
        // steps: style index to numFmtId, then numFmtId to formatCode.
        const QRegularExpression fmt(
            QStringLiteral("<numFmt numFmtId=\"%1\" formatCode=\"([^\"]*)\"").arg(id));
        // Quotes inside the attribute are stored as entities, and they are turned back so that the
        // result reads like the format the export was given.
        return fmt.match(styles).captured(1).replace(QStringLiteral("&quot;"),
                                                     QStringLiteral("\""));
    }
};

}  // namespace

// Each test builds its own Fixture, opens the window on a customer and contract, and queues the
// answers to the boxes and the handling of dialogs before it triggers the action, because a modal
// dialog runs inside the trigger call. Checks follow on three levels: the boxes and dialogs that
// appeared, the database read back, and for the export the file itself. Inside a dialog handler
// the checks sit in a nested lambda called at once: QVERIFY and QCOMPARE leave with a bare return,
// which a handler returning int cannot contain.
class TestItensFluxo : public QObject {
    Q_OBJECT
private slots:
    // The refusals of the three menu entries, before any dialog.
    void refusals_data() {
        // The column names here must equal the names and types in the QFETCH lines of refusals().
        // An item of 0 means that the entry works on the contract and no item has to be selected.
        QTest::addColumn<int>("cliente");
        QTest::addColumn<int>("contrato");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<QString>("texto");
        QTest::newRow("membership contract")
            << 60 << 50 << 0 << "Incluirfluxo1"
            << "Contratos de adesão devem ter o fluxo vinculado no momento da criação!";
        QTest::newRow("contract with a flow")
            << 101 << 30 << 0 << "Incluirfluxo1" << kContratoComFluxo;
        QTest::newRow("copied item")
            << 60 << 50 << 501 << "Incluirfluxo2"
            << "Itens de adesão devem ter o fluxo vinculado no momento da criação!";
        QTest::newRow("item with a flow") << 101 << 30 << 301 << "Incluirfluxo2" << kItemComFluxo;
        QTest::newRow("copied item, link")
            << 60 << 50 << 501 << "Vincularfluxodocontrato1"
            << "Itens de contratos de adesão devem ter o fluxo vinculado no momento da criação!";
        QTest::newRow("item with a flow, link")
            << 101 << 30 << 301 << "Vincularfluxodocontrato1" << kItemComFluxo;
    }
    void refusals() {
        QFETCH(int, cliente);
        QFETCH(int, contrato);
        QFETCH(int, item);
        QFETCH(QString, entrada);
        QFETCH(QString, texto);
        Fixture f;
        auto w = f.abre(cliente, contrato);
        // The item entries act on the current item, so the list has to stand on it before the
        // trigger.
        if (item > 0)
            vaiParaItem(*w, item);
        f.caixas.answer(MsgButton::Ok, texto);
        // The popup handler that disables entries is not run here. An action still enabled reaches
        // its own refusal, whereas triggering a disabled QAction would do nothing and show no box.
        w->findChild<QAction*>(entrada)->trigger();
        // Comparing the whole list proves that one box appeared and no second one; the empty list
        // of dialogs proves that the refusal came before the flow dialog.
        QCOMPARE(f.caixas.texts(), QStringList{texto});
        QCOMPARE(f.modais.ran(), QStringList());
        // Both contracts used in the rows already hold FLX30, so a refusal that wrote something
        // all the same would show here.
        QCOMPARE(fluxoContrato(f, contrato),
                 contrato == 50 || contrato == 30 ? QStringLiteral("FLX30") : QString());
    }

    // The item menu's two flow entries are for own items only.
    void itemMenuForOwnItems() {
        Fixture f;
        auto w = f.abre(60, 50);
        auto& a = aba(*w);
        vaiParaItem(*w, 501);
        // The handler is called directly, without opening a menu. Going from copied item 501 to
        // own item 502 in the same window shows that the entries are enabled again and not just
        // switched off once.
        a.PopMenuIncluirFaturaPopup();
        QVERIFY(!a.Incluirfluxo2->isEnabled());
        QVERIFY(!a.Vincularfluxodocontrato1->isEnabled());
        vaiParaItem(*w, 502);
        a.PopMenuIncluirFaturaPopup();
        QVERIFY(a.Incluirfluxo2->isEnabled());
        QVERIFY(a.Vincularfluxodocontrato1->isEnabled());
    }

    // Contract mode: an empty number is refused, No keeps the window, Yes records it in upper
    // case, the contracts are read again.
    void contractFlow() {
        Fixture f;
        auto w = f.abre(101, 32);
        f.modais.expect([&](QDialog& d) {
            // Casting to a reference is a check too: if another dialog class opened, dynamic_cast
            // throws std::bad_cast.
            auto& fl = dynamic_cast<TfrmInclusaoFluxo&>(d);
            [&] {
                // TipoInclusao is 0 for a contract and 1 for an item;
                // itemFlowKeepsAnotherOperators checks the other value.
                QCOMPARE(fl.TipoInclusao, 0);
                QCOMPARE(fl.CdContrato, 32);
                QCOMPARE(fl.lblTipo->text(), QStringLiteral("Contrato: "));
                QCOMPARE(fl.lblContrato->text(), QStringLiteral("32"));
                // Each answer must be queued before the click that raises its box, as click()
                // returns only after the box has been answered.
                f.caixas.answer(MsgButton::Ok, QStringLiteral("Informar o número do fluxo."));
                fl.btnSalvar->click();
                // Real key events go through the field's input handling, so the upper case is
                // already visible before saving.
                QTest::keyClicks(fl.edtFluxo, QStringLiteral("ab-123"));
                QCOMPARE(fl.edtFluxo->text(), QStringLiteral("AB-123"));
                f.caixas.answer(
                    MsgButton::No,
                    {.text = QStringLiteral("Deseja incluir o fluxo AB-123 no contrato 32?"),
                     .icon = {},
                     .caption = QStringLiteral("Confirmar"),
                     .buttons = MsgButton::Yes | MsgButton::No,
                     .defaultButton = MsgButton::No});
                // Answering No has to leave both the dialog open and the column empty, so that the
                // operator can correct the number and try again.
                fl.btnSalvar->click();
                QVERIFY(!fl.isClosed());
                QCOMPARE(fluxoContrato(f, 32), QString());
                // a text put in the field without typing is trimmed and upper-cased all the same
                fl.edtFluxo->setText(QStringLiteral(" ab-123 "));
                f.caixas.answer(MsgButton::Yes,
                                QStringLiteral("Deseja incluir o fluxo AB-123 no contrato 32?"));
                // Two boxes follow this one click, the question and then the confirmation, so both
                // answers are queued in that order.
                f.caixas.answer(MsgButton::Ok, QStringLiteral("Fluxo incluído com sucesso!"));
                fl.btnSalvar->click();
                QVERIFY(fl.isClosed());
            }();
            return 0;
        });
        aba(*w).Incluirfluxo1->trigger();
        QCOMPARE(f.caixas.unexpected(), QStringList());
        QCOMPARE(fluxoContrato(f, 32), QStringLiteral("AB-123"));
        // The window's own query has to show the number too; the database check above would pass
        // even if the list had not been read again.
        QCOMPARE(w->QueryPri->fieldByName("DSFLUXO").asString().trimmed(),
                 QStringLiteral("AB-123"));
    }

    // "Cancelar" closes without a question and writes nothing.
    void flowCancelled() {
        Fixture f;
        auto w = f.abre(101, 32);
        f.modais.expect([&](QDialog& d) {
            auto& fl = dynamic_cast<TfrmInclusaoFluxo&>(d);
            [&] {
                // A number is entered first, so that closing without a question is tested with
                // something to lose.
                fl.edtFluxo->setText(QStringLiteral("AB-123"));
                fl.btnCancelar->click();
                QVERIFY(fl.isClosed());
            }();
            return 0;
        });
        aba(*w).Incluirfluxo1->trigger();
        QCOMPARE(f.modais.unexpected(), QStringList());
        // Had the dialog never opened, the absence of boxes and of a stored flow would prove
        // nothing; the count rules that out.
        QCOMPARE(f.modais.ran().size(), 1);
        QCOMPARE(f.caixas.shown().size(), 0);
        QCOMPARE(fluxoContrato(f, 32), QString());
    }

    // "Fluxo:" takes at most 20 characters.
    void flowFieldLength_data() {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("campo");
        // The three rows surround the limit: 19 and 20 characters pass whole, and of 21 the last
        // typed one is dropped.
        QTest::newRow("19") << "abcdefghij123456789"
                            << "ABCDEFGHIJ123456789";
        QTest::newRow("20") << "abcdefghij1234567890"
                            << "ABCDEFGHIJ1234567890";
        QTest::newRow("21") << "abcdefghij12345678901"
                            << "ABCDEFGHIJ1234567890";
    }
    void flowFieldLength() {
        QFETCH(QString, digitado);
        QFETCH(QString, campo);
        Fixture f;
        auto w = f.abre(101, 32);
        QString lido;
        f.modais.expect([&](QDialog& d) {
            auto& fl = dynamic_cast<TfrmInclusaoFluxo&>(d);
            QTest::keyClicks(fl.edtFluxo, digitado);
            // The text is carried out of the handler and compared after the trigger. If the dialog
            // does not open, lido stays empty and the comparison fails.
            lido = fl.edtFluxo->text();
            return 0;
        });
        aba(*w).Incluirfluxo1->trigger();
        QCOMPARE(f.modais.unexpected(), QStringList());
        QCOMPARE(lido, campo);
    }

    // Item mode: the item's labels and question; another operator's flow recorded meanwhile is
    // kept and named.
    void itemFlowKeepsAnotherOperators() {
        Fixture f;
        auto w = f.abre(101, 30);
        vaiParaItem(*w, 305);
        // Plays the other operator, working on the same database while this window has its dialog
        // open.
        test::SecondWorkstation outra(f.base);
        f.modais.expect([&](QDialog& d) {
            auto& fl = dynamic_cast<TfrmInclusaoFluxo&>(d);
            [&] {
                QCOMPARE(fl.TipoInclusao, 1);
                QCOMPARE(fl.CdItemContrato, 305);
                QCOMPARE(fl.lblTipo->text(), QStringLiteral("Item: "));
                QCOMPARE(fl.lblContrato->text(), QStringLiteral("500 - ESCOLTA"));
                // The write comes after the dialog opened and before the save. The item had no
                // flow when the menu checked it, so only a check made while saving can notice
                // OUTRO.
                outra.exec(QStringLiteral(
                    "UPDATE FATITEMCONTRATO SET DSFLUXO = 'OUTRO' WHERE CDITEMCONTRATO = 305"));
                fl.edtFluxo->setText(QStringLiteral("NOVO"));
                f.caixas.answer(
                    MsgButton::Yes,
                    {.text = QStringLiteral("Deseja incluir o fluxo NOVO no item 500 - ESCOLTA?"),
                     .icon = {},
                     .caption = QStringLiteral("Confirmar"),
                     .buttons = MsgButton::Yes | MsgButton::No,
                     .defaultButton = MsgButton::No});
                // The save ends with the refusal text instead of the success message, and the
                // dialog closes nevertheless.
                f.caixas.answer(MsgButton::Ok, kItemComFluxo);
                fl.btnSalvar->click();
                QVERIFY(fl.isClosed());
            }();
            return 0;
        });
        aba(*w).Incluirfluxo2->trigger();
        QCOMPARE(f.caixas.unexpected(), QStringList());
        QCOMPARE(fluxoItem(f, 305), QStringLiteral("OUTRO"));
    }

    // A failed update shows only its own message and closes.
    void failedFlowUpdate() {
        Fixture f;
        auto w = f.abre(101, 30);
        vaiParaItem(*w, 305);
        f.modais.expect([&](QDialog& d) {
            auto& fl = dynamic_cast<TfrmInclusaoFluxo&>(d);
            [&] {
                // The table is renamed only once the dialog is open, so that opening works
                // normally and the update is the step that fails. No item flow can be read back
                // after this.
                f.base.execNative(
                    QStringLiteral("ALTER TABLE FATITEMCONTRATO RENAME TO FATITEMCONTRATO_FORA"));
                fl.edtFluxo->setText(QStringLiteral("NOVO"));
                f.caixas.answer(MsgButton::Yes);
                f.caixas.answer(MsgButton::Ok, QStringLiteral("Problema ao incluir o fluxo!"));
                fl.btnSalvar->click();
                QVERIFY(fl.isClosed());
            }();
            return 0;
        });
        aba(*w).Incluirfluxo2->trigger();
        // The question and the failure message make two; a database error shown in a box of its
        // own would be the third.
        QCOMPARE(f.caixas.texts().size(), 2);
        QCOMPARE(f.caixas.unexpected(), QStringList());
    }

    // The link copies the contract's flow into an own item without one; an item that got a
    // flow from another operator meanwhile keeps it.
    void linkToContractFlow() {
        Fixture f;
        auto w = f.abre(101, 30);
        vaiParaItem(*w, 305);
        f.caixas.answer(MsgButton::Ok, QStringLiteral("Fluxo vinculado ao item com sucesso!"));
        aba(*w).Vincularfluxodocontrato1->trigger();
        QCOMPARE(fluxoItem(f, 305), QStringLiteral("FLX30"));

        vaiParaItem(*w, 303);
        // The window read its items before this write and still holds 303 without a flow, so the
        // refusal has to come from the database's present state. The temporary workstation ends
        // with the statement.
        test::SecondWorkstation(f.base).exec(
            QStringLiteral("UPDATE FATITEMCONTRATO SET DSFLUXO = 'OUTRO' WHERE CDITEMCONTRATO = "
                           "303"));
        f.caixas.answer(MsgButton::Ok, kItemComFluxo);
        aba(*w).Vincularfluxodocontrato1->trigger();
        QCOMPARE(fluxoItem(f, 303), QStringLiteral("OUTRO"));
        QCOMPARE(f.caixas.unexpected(), QStringList());
    }

    void exportRefusals_data() {
        QTest::addColumn<int>("cliente");
        QTest::addColumn<int>("contrato");
        QTest::addColumn<QString>("texto");
        QTest::newRow("no customer") << 0 << 0 << "Não existe cliente selecionado.";
        QTest::newRow("empty list") << 101 << 33 << "Não existem Itens para serem exportados.";
    }
    void exportRefusals() {
        QFETCH(int, cliente);
        QFETCH(int, contrato);
        QFETCH(QString, texto);
        Fixture f;
        QTemporaryDir pasta;
        // The export folder points to an empty temporary directory, so that any file made in spite
        // of the refusal is found by the listing below.
        Parametros().setValue(contracts::kChavePastaItensExportados, pasta.path());
        auto w = f.abre(cliente, contrato);
        f.caixas.answer(MsgButton::Ok, texto);
        aba(*w).btnExportarExcel->click();
        QCOMPARE(f.caixas.texts(), QStringList{texto});
        QCOMPARE(QDir(pasta.path()).entryList(QDir::Files), QStringList());
    }

    // The workbook read back; Yes opens the folder.
    void exportWorkbook() {
        Fixture f;
        QTemporaryDir raiz;
        // Only the parent exists; the export has to create the folder "itens" itself.
        const QString pasta = raiz.filePath(QStringLiteral("itens"));
        Parametros().setValue(contracts::kChavePastaItensExportados, pasta);
        // Gives 305 a readjustment date and index before the window reads its list, so that
        // columns L and M have values to compare.
        f.base.exec(
            QStringLiteral("UPDATE FATITEMCONTRATO SET DTREAJUSTE = "
                           "'2025-02-15 00:00:00.000', VLINDICEREAJUSTE = CAST('4.5' AS "
                           "MONEY) WHERE CDITEMCONTRATO = 305"));
        auto w = f.abre(101, 30);
        f.caixas.answer(MsgButton::Yes, QStringLiteral("Arquivo salvo no caminho ") + pasta +
                                            QStringLiteral("/\rGostaria de ir para a pasta "
                                                           "destino?"));
        aba(*w).btnExportarExcel->click();
        QCOMPARE(f.caixas.unexpected(), QStringList());
        // The folder is opened without the trailing slash that the question shows, and the file is
        // named after the contract number.
        QCOMPARE(f.abridor.opened(), QStringList{pasta});
        QCOMPARE(QDir(pasta).entryList(QDir::Files), QStringList{"30.xlsx"});

        const Pasta p(QDir(pasta).filePath(QStringLiteral("30.xlsx")));
        QVERIFY(p.workbook.contains(QStringLiteral("name=\"ItensExportados\"")));
        QVERIFY(p.workbook.count(QStringLiteral("<sheet ")) == 1);
        const auto cabecalho = p.linha(1);
        QStringList titulos;
        for (const auto& c : cabecalho)
            titulos << c.first;
        QCOMPARE(titulos,
                 (QStringList{"cdContrato", "dtVigencia", "dtTermino", "cdProdutoFaturamento",
                              "dsProdutoFaturamento", "dsUnidadeFaturamento",
                              "qtProdutoFaturamento", "vlProdutoFaturamento", "dsFontePagadora",
                              "flProRata", "flItemAdicional", "DtReajuste", "vlIndiceReajuste"}));
        // rows follow the list: 305 is the fifth item, on the sheet's sixth row
        const auto item = p.linha(6);
        QCOMPARE(item.value("A").first, QStringLiteral("30"));
        QCOMPARE(item.value("E").first, QStringLiteral("ESCOLTA"));
        QCOMPARE(item.value("H").first.toDouble(), 1234.56);
        QCOMPARE(p.formato(item.value("H").second), QStringLiteral("#,##0.00"));
        // Dates are stored as day counts and only the format makes them look like dates, which is
        // why value and format are checked separately.
        QCOMPARE(item.value("B").first.toDouble(), 45658.0);  // 01/01/2025
        QCOMPARE(p.formato(item.value("B").second), QStringLiteral("dd/mm/yyyy"));
        // 46022 is 45658 + 364, so 31/12/2025, and 86399 of the day's 86400 seconds make 23:59:59.
        // QCOMPARE's tolerance for doubles is far below one second here, so a lost time part
        // fails.
        QCOMPARE(item.value("C").first.toDouble(), 46022.0 + 86399.0 / 86400.0);
        QCOMPARE(p.formato(item.value("C").second), QStringLiteral("dd/mm/yyyy hh:mm"));
        QCOMPARE(item.value("G").first, QStringLiteral("3"));
        QCOMPARE(p.formato(item.value("G").second), QStringLiteral("#,##0"));
        // 45658 + 31 + 14 = 45703: January's 31 days lead to 1 February, and 14 more to the 15th.
        QCOMPARE(item.value("L").first.toDouble(), 45703.0);  // 15/02/2025
        QCOMPARE(item.value("M").first.toDouble(), 4.5);
        QVERIFY(p.styles.contains(QStringLiteral("<name val=\"Calibri\"/>")));
        QVERIFY(p.styles.contains(QStringLiteral("<color rgb=\"FF000000\"/>")));
    }

    // A folder that cannot be made: the error with the system's reason, and no file anywhere.
    void exportUnwritableFolder() {
        Fixture f;
        // /proc is the kernel's own file system and refuses new folders even to root, whereas a
        // folder with its write permission removed would not stop root.
        Parametros().setValue(contracts::kChavePastaItensExportados,
                              QStringLiteral("/proc/ItensExportados"));
        auto w = f.abre(101, 30);
        f.caixas.answer(MsgButton::Ok);
        aba(*w).btnExportarExcel->click();
        QCOMPARE(f.caixas.texts().size(), 1);
        // Only the beginning is compared, because the reason after it is the system's text; a
        // failure prints the whole message.
        QVERIFY2(f.caixas.texts().first().startsWith(QStringLiteral("Erro ao gerar excel. Erro: ")),
                 qPrintable(f.caixas.texts().first()));
        QVERIFY(!QFile::exists(QStringLiteral("/proc/ItensExportados/30.xlsx")));
        QCOMPARE(f.abridor.opened(), QStringList());
    }
};

// The test class is declared in a .cpp file, so the moc output has to be included below it for the
// private slots to be found and run.
QTEST_MAIN(TestItensFluxo)
#include "tst_itens_fluxo.moc"
