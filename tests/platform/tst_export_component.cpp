// The exporter's own dialog, progress and preview: a table of awkward values (accents, a date, a
// time, a date-time, an amount, a null, a 300-character text) exported through the dialog in
// every format and read back by readers of other makers (openpyxl for the spreadsheet, Python's
// csv module, Qt's HTML reader, unrtf for RTF), the copy to memory read back from the
// clipboard, and a cancel in the dialog or during the progress leaving nothing written.

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QTimer>

#include "core/forms/Exportacao.h"
#include "platform/base/Decimal.h"
#include "platform/data/DataSet.h"
#include "tests/support/Foto.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedExport.h"
#include "tests/support/ScriptedFiles.h"

using kdv::ui::MsgButton;

namespace {

const QString kFalha = QStringLiteral(
    "Ocorreu um erro e o arquivo não pode ser gerado. Dados não foram exportados.\n");

// Rows as a query would bring them, without a database: a time comes as the time it is.
class TabelaFixa : public kdv::data::DataSet {
public:
    explicit TabelaFixa(kdv::db::ResultSet rows)
        : DataSet(kdv::data::ConnectionFamily::Bde, QStringLiteral("db")), rows_(std::move(rows)) {}

private:
    kdv::db::ResultSet fetch() override { return rows_; }
    kdv::db::ResultSet rows_;
};

QString longo() {
    QString t;
    while (t.size() < 300)
        t += QStringLiteral("ação-%1 ").arg(t.size());
    t.truncate(299);
    return t + u'!';
}

kdv::db::ResultSet valores() {
    kdv::db::ResultSet r;
    r.columns = {{QStringLiteral("TEXTO"), QStringLiteral("varchar(40)"), QMetaType::QString},
                 {QStringLiteral("DATA"), QStringLiteral("datetime"), QMetaType::QDateTime},
                 {QStringLiteral("HORA"), QStringLiteral("time"), QMetaType::QTime},
                 {QStringLiteral("DATAHORA"), QStringLiteral("datetime"), QMetaType::QDateTime},
                 {QStringLiteral("VALOR"), QStringLiteral("money"), QMetaType::UnknownType},
                 {QStringLiteral("NULO"), QStringLiteral("varchar(10)"), QMetaType::QString},
                 {QStringLiteral("LONGO"), QStringLiteral("varchar(300)"), QMetaType::QString}};
    r.rows = {{QStringLiteral("Ação; \"São\" <Pé> & ç"), QDateTime(QDate(2024, 3, 5), QTime(0, 0)),
               QTime(14, 7), QDateTime(QDate(2024, 12, 31), QTime(23, 59)),
               QVariant::fromValue(kdv::base::Decimal::parse(QStringLiteral("1234,56"))),
               QVariant(QMetaType(QMetaType::QString)), longo()},
              {QStringLiteral("Último"), QDateTime(QDate(1999, 1, 2), QTime(0, 0)), QTime(0, 5),
               QDateTime(QDate(2000, 2, 29), QTime(8, 0)),
               QVariant::fromValue(kdv::base::Decimal::parse(QStringLiteral("-0,5"))),
               QVariant(QMetaType(QMetaType::QString)), QStringLiteral("curto")}};
    return r;
}

// The values followed by 200,000 copies of the first row: an export that takes a while.
kdv::db::ResultSet muitasLinhas() {
    kdv::db::ResultSet r = valores();
    const QVariantList linha = r.rows.first();
    for (int i = 0; i < 200000; ++i)
        r.rows.append(linha);
    return r;
}

QList<kdv::exporting::ExportColumn> legendas() {
    return {{QStringLiteral("TEXTO"), QStringLiteral("Descrição")},
            {QStringLiteral("DATA"), QStringLiteral("Data")},
            {QStringLiteral("HORA"), QStringLiteral("Hora")},
            {QStringLiteral("DATAHORA"), QStringLiteral("Data e hora")},
            {QStringLiteral("VALOR"), QStringLiteral("Valor")},
            {QStringLiteral("NULO"), QStringLiteral("Nulo")},
            {QStringLiteral("LONGO"), QStringLiteral("Observação")}};
}

// What the data-set exporter writes: dates "dd/MM/yyyy", times "hh:mm", date-times
// "hh:mm dd/MM/yyyy", amounts with the decimal comma, a null as an empty cell.
QList<QStringList> esperado() {
    return {{"Descrição", "Data", "Hora", "Data e hora", "Valor", "Nulo", "Observação"},
            {"Ação; \"São\" <Pé> & ç", "05/03/2024", "14:07", "23:59 31/12/2024", "1.234,56", "",
             longo()},
            {"Último", "02/01/1999", "00:05", "08:00 29/02/2000", "-0,50", "", "curto"}};
}

QString python() {
    return QStringLiteral("/usr/bin/python3");
}

// Runs Debian's python3 on a script; its standard output, JSON rows of texts.
QList<QStringList> pythonRows(const QString& script, const QStringList& args,
                              const QByteArray& input = {}) {
    QProcess p;
    p.start(python(), QStringList{QStringLiteral("-c"), script} + args);
    if (!p.waitForStarted(10000))
        return {{QStringLiteral("python3 did not start")}};
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    const QByteArray out = p.readAllStandardOutput();
    QList<QStringList> rows;
    for (const QJsonValue& row : QJsonDocument::fromJson(out).array()) {
        QStringList cells;
        for (const QJsonValue& c : row.toArray())
            cells << c.toString();
        rows << cells;
    }
    if (rows.isEmpty())
        rows << QStringList{QString::fromUtf8(p.readAllStandardError())};
    return rows;
}

const char* kLeXlsx = R"(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
rows = [["" if v is None else str(v) for v in r] for r in ws.iter_rows(values_only=True)]
print(json.dumps(rows))
)";

const char* kLeCsv = R"(
import csv, io, json, sys
data = sys.stdin.buffer.read().decode("utf-8-sig") if sys.argv[1] == "-" else \
       open(sys.argv[1], encoding="utf-8-sig", newline="").read()
print(json.dumps(list(csv.reader(io.StringIO(data, newline=""), delimiter=sys.argv[2]))))
)";

// The first table of an HTML page through Qt's reader, and the page's plain text.
QList<QStringList> htmlTable(const QString& html, QString* plain = nullptr) {
    QTextDocument doc;
    doc.setHtml(html);
    if (plain)
        *plain = doc.toPlainText();
    QList<QStringList> rows;
    for (QTextFrame* f : doc.rootFrame()->childFrames()) {
        auto* table = qobject_cast<QTextTable*>(f);
        if (!table)
            continue;
        for (int r = 0; r < table->rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < table->columns(); ++c) {
                QTextCursor cursor = table->cellAt(r, c).firstCursorPosition();
                cursor.setPosition(table->cellAt(r, c).lastCursorPosition().position(),
                                   QTextCursor::KeepAnchor);
                cells << cursor.selectedText().trimmed();
            }
            rows << cells;
        }
        break;
    }
    return rows;
}

// The horizontal alignment of each cell of the first table's row, through Qt's reader.
QList<Qt::Alignment> htmlAlignments(const QString& html, int row) {
    QTextDocument doc;
    doc.setHtml(html);
    QList<Qt::Alignment> alignments;
    for (QTextFrame* f : doc.rootFrame()->childFrames())
        if (auto* table = qobject_cast<QTextTable*>(f)) {
            for (int c = 0; c < table->columns(); ++c)
                alignments
                    << (table->cellAt(row, c).firstCursorPosition().blockFormat().alignment() &
                        Qt::AlignHorizontal_Mask);
            break;
        }
    return alignments;
}

const char* kAlinhamentoXlsx = R"(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
print(json.dumps([[str(c.alignment.horizontal) for c in ws[int(sys.argv[2])]]]))
)";

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// The fixed-width text: each column starts where its caption starts in the caption line.
QList<QStringList> textColumns(const QString& text, const QStringList& captions) {
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    int at = 0;
    while (at < lines.size() && !lines[at].startsWith(captions.first()))
        ++at;
    if (at == lines.size())
        return {};
    QList<int> starts;
    for (const QString& c : captions)
        starts << int(lines[at].indexOf(c, starts.isEmpty() ? 0 : starts.last() + 1));
    QList<QStringList> rows;
    for (int l = at; l < lines.size() && !lines[l].isEmpty(); ++l) {
        QStringList cells;
        for (int c = 0; c < starts.size(); ++c) {
            const int end = c + 1 < starts.size() ? starts[c + 1] : int(lines[l].size());
            cells << lines[l].mid(starts[c], end - starts[c]).trimmed();
        }
        rows << cells;
    }
    return rows;
}

const QRegularExpression kCriado(QStringLiteral("Criado: \\d\\d:\\d\\d \\d\\d/\\d\\d/\\d{4}"));

}  // namespace

class TestExportComponent : public QObject {
    Q_OBJECT

    std::unique_ptr<kdv::test::ScriptedMessages> boxes_;
    std::unique_ptr<kdv::test::ScriptedFileChooser> files_;
    std::unique_ptr<kdv::test::ScriptedModalRunner> runner_;
    std::unique_ptr<QTemporaryDir> dir_;
    QStringList refused_;

    QString path(const QString& name) const { return dir_->filePath(name); }
    void checkScripts() {
        QCOMPARE(boxes_->unexpected(), QStringList());
        QCOMPARE(boxes_->pending(), 0);
        QCOMPARE(files_->unexpected(), QStringList());
        QCOMPARE(files_->pending(), 0);
        QCOMPARE(runner_->unexpected(), QStringList());
        QCOMPARE(refused_, QStringList());
    }

private slots:
    void initTestCase() { QVERIFY2(QFile::exists(python()), "Debian's python3 is needed"); }
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        boxes_ = std::make_unique<kdv::test::ScriptedMessages>();
        files_ = std::make_unique<kdv::test::ScriptedFileChooser>();
        runner_ = std::make_unique<kdv::test::ScriptedModalRunner>();
        refused_.clear();
    }
    void cleanup() {
        runner_.reset();
        files_.reset();
        boxes_.reset();
    }

    // Every format through the dialog, read back cell by cell by a reader we did not write.
    void eachFormatReadBack_data() {
        QTest::addColumn<QString>("format");
        for (const char* f : {"xlsx", "html", "doc", "txt", "csv", "tsv", "rtf"})
            QTest::newRow(f) << QString::fromLatin1(f);
    }
    void eachFormatReadBack() {
        QFETCH(QString, format);
        TabelaFixa ds(valores());
        ds.open();
        runner_->expect(kdv::test::answerExportDialog({format}, &refused_));
        files_->answer(path(QStringLiteral("dados")));  // typed without an extension
        boxes_->answer(MsgButton::Ok, QStringLiteral("Arquivo de exportação gerado com sucesso."));
        QVERIFY(kdv::ExportaDataSet(ds, legendas(), {}, {}, true));
        checkScripts();
        QCOMPARE(runner_->ran(), QStringList{"ExportDialog"});
        const kdv::ui::FileRequest& pedido = files_->requests().at(0);
        QCOMPARE(pedido.title, QStringLiteral("Gravar arquivo exportado"));
        QCOMPARE(pedido.filters.size(), 1);
        QVERIFY(pedido.filters.at(0).patterns.contains(QStringLiteral("*.") + format));
        QCOMPARE(boxes_->shown().at(0).caption, QStringLiteral("Informação!"));
        QCOMPARE(boxes_->shown().at(0).icon, kdv::ui::MsgIcon::Information);
        const QString arquivo = path(QStringLiteral("dados.") + format);
        QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList{"dados." + format});

        QList<QStringList> lidas;
        QString texto;
        if (format == QLatin1String("xlsx")) {
            lidas = pythonRows(QString::fromLatin1(kLeXlsx), {arquivo});
        } else if (format == QLatin1String("csv") || format == QLatin1String("tsv")) {
            lidas = pythonRows(QString::fromLatin1(kLeCsv),
                               {arquivo, format == QLatin1String("csv") ? ";" : "\t"});
        } else if (format == QLatin1String("html")) {
            lidas = htmlTable(QString::fromUtf8(bytesOf(arquivo)), &texto);
        } else if (format == QLatin1String("txt")) {
            texto = QString::fromUtf8(bytesOf(arquivo));
            lidas = textColumns(texto, esperado().first());
        } else {
            QProcess unrtf;
            unrtf.start(QStringLiteral("unrtf"), {QStringLiteral("--html"), arquivo});
            QVERIFY2(unrtf.waitForFinished(30000), "unrtf (Debian package) is needed");
            // unrtf's two ways of its own: a row's first character when it is not ASCII comes
            // just before the row, and the paragraph after the table becomes its last row
            static const QRegularExpression antesDaLinha(
                QStringLiteral("</tr>\\s*([^<\\s][^<]*)<tr><td>"));
            QString pagina = QString::fromUtf8(unrtf.readAllStandardOutput());
            pagina.replace(antesDaLinha, QStringLiteral("</tr><tr><td>\\1"));
            lidas = htmlTable(pagina, &texto);
            if (!lidas.isEmpty() && lidas.last().value(0).startsWith(QLatin1String("Criado:")))
                lidas.removeLast();
        }
        const QList<QStringList> e = esperado();
        QCOMPARE(lidas.size(), e.size());
        for (int r = 0; r < e.size(); ++r) {
            QStringList linha = lidas[r];
            while (linha.size() < e[r].size() && format == QLatin1String("xlsx"))
                linha << QString();  // openpyxl ends a row at its last written cell
            for (int c = 0; c < e[r].size(); ++c)
                QCOMPARE(linha.value(c), e[r][c]);
            QCOMPARE(linha.size(), e[r].size());
        }
        // the amount to the right, as its field shows it; texts and dates to the left
        if (format == QLatin1String("html")) {
            const QList<Qt::Alignment> a = htmlAlignments(QString::fromUtf8(bytesOf(arquivo)), 1);
            QVERIFY(a.value(4).testFlag(Qt::AlignRight));
            QVERIFY(!a.value(0).testFlag(Qt::AlignRight) && !a.value(3).testFlag(Qt::AlignRight));
        } else if (format == QLatin1String("xlsx")) {
            QCOMPARE(pythonRows(QString::fromLatin1(kAlinhamentoXlsx), {arquivo, "2"})
                         .value(0)
                         .mid(0, 5),
                     (QStringList{"None", "None", "None", "None", "right"}));
        } else if (format == QLatin1String("txt")) {
            const QStringList l = texto.split(QStringLiteral("\r\n"));
            const int linha = int(l.indexOf(QRegularExpression(QStringLiteral("Último.*"))));
            QVERIFY(linha > 0);
            const int valor = int(l[0].indexOf(QStringLiteral("Valor")));
            const int nulo = int(l[0].indexOf(QStringLiteral("Nulo")));
            QCOMPARE(l[linha].mid(valor, nulo - valor), QStringLiteral("   -0,50  "));
        }
        // the pages and the text end with the export date
        if (format == "html" || format == "txt" || format == "rtf" || format == "doc")
            QVERIFY2(texto.contains(kCriado), qPrintable(texto.right(200)));
    }

    // Memory: no file box, the rows in the clipboard and the component's own message; the
    // spreadsheet's rows as tab-separated text, the CSV as its text.
    void copyToMemory_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("separator");
        QTest::newRow("spreadsheet") << "xlsx"
                                     << "\t";
        QTest::newRow("csv") << "csv"
                             << ";";
    }
    void copyToMemory() {
        QFETCH(QString, format);
        QFETCH(QString, separator);
        QGuiApplication::clipboard()->clear();
        TabelaFixa ds(valores());
        ds.open();
        runner_->expect(kdv::test::answerExportDialog({format, false}, &refused_));
        boxes_->answer(MsgButton::Ok, QStringLiteral("Dados foram copiados para a memória"));
        QVERIFY(kdv::ExportaDataSet(ds, legendas(), {}, {}, true));
        checkScripts();
        QVERIFY(files_->requests().isEmpty());
        QVERIFY(QDir(dir_->path()).isEmpty());
        QCOMPARE(boxes_->shown().size(), 1);  // no end message: no file was made
        const QByteArray copiado = QGuiApplication::clipboard()->text().toUtf8();
        QCOMPARE(pythonRows(QString::fromLatin1(kLeCsv), {"-", separator}, copiado), esperado());
    }

    // "&Cancelar" in the dialog and a cancel in the file box: the error kind 4, nothing asked
    // or written.
    void cancelInDialogs_data() {
        QTest::addColumn<bool>("inDialog");
        QTest::newRow("export dialog") << true;
        QTest::newRow("file box") << false;
    }
    void cancelInDialogs() {
        QFETCH(bool, inDialog);
        TabelaFixa ds(valores());
        ds.open();
        if (inDialog) {
            runner_->expect(kdv::test::cancelExportDialog(&refused_));
        } else {
            runner_->expect(kdv::test::answerExportDialog({"csv"}, &refused_));
            files_->answer(QString());
        }
        boxes_->answer(MsgButton::Ok, kFalha + QStringLiteral("Exportação cancelada pelo usuário"));
        QVERIFY(!kdv::ExportaDataSet(ds, legendas()));
        checkScripts();
        QCOMPARE(files_->requests().size(), inDialog ? 0 : 1);
        QVERIFY(QDir(dir_->path()).isEmpty());
    }

    // "&Cancelar" in the progress window while the rows are being written: the error kind 4
    // and no file, not even a part of one; the window repaints while writing.
    void cancelDuringProgress_data() {
        QTest::addColumn<QString>("format");
        QTest::newRow("spreadsheet") << "xlsx";
        QTest::newRow("csv") << "csv";
    }
    void cancelDuringProgress() {
        QFETCH(QString, format);
        TabelaFixa ds(muitasLinhas());
        ds.open();
        runner_->expect(kdv::test::answerExportDialog({format}, &refused_));
        files_->answer(path(QStringLiteral("grande.") + format));
        boxes_->answer(MsgButton::Ok, kFalha + QStringLiteral("Exportação cancelada pelo usuário"));
        int pinturas = 0;
        QString titulo, rotulo;
        QTimer vigia;
        // clicks "&Cancelar" once the window has shown some rows written
        connect(&vigia, &QTimer::timeout, this, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w->objectName() != QLatin1String("ExportProgress") || !w->isVisible())
                    continue;
                auto* barra = w->findChild<QProgressBar*>(QStringLiteral("pbProgresso"));
                ++pinturas;
                if (!barra || barra->value() == 0)
                    return;
                titulo = w->windowTitle();
                for (QLabel* l : w->findChildren<QLabel*>())
                    rotulo += l->text();
                kdv::test::foto(*w, QStringLiteral("export_progress"));
                w->findChild<QPushButton*>(QStringLiteral("btnCancelar"))->click();
                vigia.stop();
            }
        });
        vigia.start(0);
        QVERIFY(!kdv::ExportaDataSet(ds, legendas()));
        vigia.stop();
        checkScripts();
        QCOMPARE(titulo, QStringLiteral("Exportando registros"));
        QCOMPARE(rotulo, QStringLiteral("Processando..."));
        QVERIFY(pinturas >= 2);
        QVERIFY(QDir(dir_->path()).isEmpty());
    }

    // The progress window repaints (and lets events through) a few times a second, never once
    // per row: 200,000 rows give a handful of passes, whatever the machine's speed.
    void progressNotPerRow() {
        TabelaFixa ds(muitasLinhas());
        ds.open();
        runner_->expect(kdv::test::answerExportDialog({QStringLiteral("csv")}, &refused_));
        files_->answer(path(QStringLiteral("grande.csv")));
        int passagens = 0;
        QTimer vigia;
        connect(&vigia, &QTimer::timeout, this, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("ExportProgress") && w->isVisible())
                    ++passagens;
        });
        vigia.start(0);
        QVERIFY(kdv::ExportaDataSet(ds, legendas()));
        vigia.stop();
        checkScripts();
        QVERIFY(passagens >= 1);
        QVERIFY2(passagens < 1000, qPrintable(QString::number(passagens)));
        QVERIFY(QFileInfo(path(QStringLiteral("grande.csv"))).size() > 200000 * 40);
    }

    // "&Visualizar": the result in the program's preview window, the page of the table for
    // the spreadsheet and the text itself for CSV; the file is written as well.
    void preview_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("page");
        QTest::newRow("spreadsheet") << "xlsx" << true;
        QTest::newRow("csv") << "csv" << false;
    }
    void preview() {
        QFETCH(QString, format);
        QFETCH(bool, page);
        TabelaFixa ds(valores());
        ds.open();
        runner_->expect(kdv::test::answerExportDialog({format, true, true}, &refused_));
        QString titulo, html, texto;
        runner_->expect([&](QDialog& d) {
            auto* browser = d.findChild<QTextBrowser*>(QStringLiteral("tbVisualizar"));
            if (d.objectName() != QLatin1String("ExportPreview") || !browser)
                return int(QDialog::Rejected);
            titulo = d.windowTitle();
            html = browser->toHtml();
            texto = browser->toPlainText();
            d.show();
            kdv::test::foto(d, QStringLiteral("export_preview_") + format);
            return int(QDialog::Accepted);
        });
        files_->answer(path(QStringLiteral("dados.") + format));
        QVERIFY(kdv::ExportaDataSet(ds, legendas()));
        checkScripts();
        QCOMPARE(runner_->ran(), (QStringList{"ExportDialog", "ExportPreview"}));
        QCOMPARE(titulo, QStringLiteral("Visualizar"));
        QVERIFY(QFile::exists(path(QStringLiteral("dados.") + format)));
        if (page) {
            QCOMPARE(htmlTable(html), esperado());
        } else {
            QCOMPARE(pythonRows(QString::fromLatin1(kLeCsv), {"-", ";"}, texto.toUtf8()),
                     esperado());
        }
    }

    // The dialog as the operator meets it: its texts, the spreadsheet first and checked, the
    // file destination checked, the preview not.
    void dialogTexts() {
        QStringList formatos, textos;
        bool arquivo = false, visualizar = true, planilha = false;
        QString titulo;
        runner_->expect([&](QDialog& d) {
            titulo = d.windowTitle();
            for (QAbstractButton* b : d.findChildren<QRadioButton*>())
                formatos << b->text();
            planilha = d.findChild<QRadioButton*>(QStringLiteral("rb_xlsx"))->isChecked();
            arquivo = d.findChild<QCheckBox*>(QStringLiteral("cbArquivo"))->isChecked();
            visualizar = d.findChild<QCheckBox*>(QStringLiteral("cbVisualizar"))->isChecked();
            for (QGroupBox* g : d.findChildren<QGroupBox*>())
                textos << g->title();
            for (QAbstractButton* b : d.findChildren<QCheckBox*>())
                textos << b->text();
            for (QAbstractButton* b : d.findChildren<QPushButton*>())
                textos << b->text();
            d.show();
            kdv::test::foto(d, QStringLiteral("export_dialog"));
            return int(QDialog::Rejected);
        });
        boxes_->answer(MsgButton::Ok, kFalha + QStringLiteral("Exportação cancelada pelo usuário"));
        TabelaFixa ds(valores());
        ds.open();
        QVERIFY(!kdv::ExportaDataSet(ds));
        checkScripts();
        QCOMPARE(formatos.size(), 7);
        QVERIFY(formatos.first().contains(QStringLiteral("Excel")));
        QVERIFY(planilha);
        QVERIFY(arquivo);
        QVERIFY(!visualizar);
        for (const char* t : {"Formatos para E&xportação", "Exportar para &arquivo", "&Visualizar",
                              "&Exportar", "&Cancelar"})
            QVERIFY2(textos.contains(QString::fromUtf8(t)), t);
    }
};

QTEST_MAIN(TestExportComponent)
#include "tst_export_component.moc"
