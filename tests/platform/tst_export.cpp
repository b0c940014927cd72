// The exporters: a small data set with dates, a hidden field and captions, written in each
// format through the save dialog and read back; a grid's shown columns; the cancel and error
// messages of the data module.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "core/data/UDM.h"
#include "core/forms/Exportacao.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/DataSetTableModel.h"
#include "platform/data/DataSet.h"
#include "tests/platform/DataSetFixture.h"
#include "tests/support/PacoteZip.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedExport.h"
#include "tests/support/ScriptedFiles.h"

using kdv::ui::MsgButton;

namespace {

// The cells of the first sheet, row by row (inline or shared strings).
QList<QStringList> sheetRows(const QString& path) {
    QFile f(path);
    // An unreadable file gives no rows, which the comparison with the expected table then reports.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray zip = f.readAll();
    const QString sheet =
        QString::fromUtf8(kdv::test::zipEntry(zip, QStringLiteral("xl/worksheets/sheet1.xml")));
    // Filled in file order, because a shared cell stores only the position of its text in this
    // list.
    QStringList shared;
    const QString strings =
        QString::fromUtf8(kdv::test::zipEntry(zip, QStringLiteral("xl/sharedStrings.xml")));
    static const QRegularExpression si(QStringLiteral("<si><t[^>]*>(.*?)</t></si>"));
    for (auto m = si.globalMatch(strings); m.hasNext();)
        shared << m.next().captured(1);
    QList<QStringList> rows;
    static const QRegularExpression row(QStringLiteral("<row [^>]*>(.*?)</row>"));
    // Captures the column letters, the other attributes, an inline text and a <v> value. A cell
    // with no content does not match and is skipped.
    static const QRegularExpression cell(QStringLiteral(
        "<c r=\"([A-Z]+)\\d+\"([^>]*)>(?:<is><t[^>]*>(.*?)</t></is>|<v>(.*?)</v>)</c>"));
    for (auto r = row.globalMatch(sheet); r.hasNext();) {
        QStringList cells;
        const QString text = r.next().captured(1);
        for (auto c = cell.globalMatch(text); c.hasNext();) {
            const auto m = c.next();
            // Takes the first letter only, which holds for columns A to Z: "C" gives 2.
            const int col = m.captured(1).at(0).unicode() - 'A';
            // Fills the place of skipped cells so that later ones keep their column: with only A
            // and C present, one empty text goes in between. Empty cells at the end of a row are
            // not added.
            while (cells.size() < col)
                cells << QString();
            // With t="s" the value is an index into the shared texts. A bare number in <v> comes
            // out empty, so the expected "1" is met only by an ID written as text.
            cells << (m.captured(2).contains(QLatin1String("t=\"s\""))
                          ? shared.value(m.captured(4).toInt())
                          : m.captured(3));
        }
        rows << cells;
    }
    return rows;
}

QString readText(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    QByteArray bytes = f.readAll();
    // A UTF-8 byte order mark is allowed but not required; it is dropped so that comparisons start
    // at the first caption.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    return QString::fromUtf8(bytes);
}

}  // namespace

// Exports a three-row query result or a grid through the data module, then reads the written file
// back and compares its contents. The export call runs its dialogs before returning, so each test
// first queues the answers for the format dialog, the file chooser and the message boxes.
// checkBoxes() then confirms that nothing unplanned appeared. init() and cleanup() give every test
// and every data row its own database, scripts and folder.
class TestExport : public QObject {
    Q_OBJECT

    std::unique_ptr<kdv::test::DataSetFixture> db_;
    // Holds the queued answers and keeps the boxes shown, so tests can check captions afterwards.
    std::unique_ptr<kdv::test::ScriptedMessages> boxes_;
    std::unique_ptr<kdv::test::ScriptedFileChooser> files_;
    std::unique_ptr<kdv::test::ScriptedModalRunner> runner_;
    std::unique_ptr<kdv::data::DataSet> ds_;
    // Not released in cleanup(): the next init() replaces it, and the old folder is deleted with
    // its object.
    std::unique_ptr<QTemporaryDir> dir_;

    QString path(const QString& name) const { return dir_->filePath(name); }
    // Call after the export. A pending answer means an expected message never came. A QCOMPARE
    // failing here marks the test as failed but returns only from this helper, so the caller goes
    // on.
    void checkBoxes() {
        QCOMPARE(boxes_->unexpected(), QStringList());
        QCOMPARE(boxes_->pending(), 0);
        QCOMPARE(files_->unexpected(), QStringList());
        QCOMPARE(runner_->unexpected(), QStringList());
    }
    // The exporter's dialog picks the format of the file's extension.
    void exportsAs(const QString& file) {
        // Only queues the answer, so it has to come before the export call.
        runner_->expect(kdv::test::answerExportDialog({QFileInfo(file).suffix()}));
    }
    // VALOR has a caption although the test hides it; its absence from the file then proves the
    // hiding. ATIVO is queried but not listed here, and the expected files do not have it.
    const QList<kdv::exporting::ExportColumn> colunas() const {
        return {{QStringLiteral("ID"), QStringLiteral("Código")},
                {QStringLiteral("NOME"), QStringLiteral("Nome do Cliente")},
                {QStringLiteral("DTINCL"), QStringLiteral("Inclusão")},
                {QStringLiteral("VALOR"), QStringLiteral("Valor")}};
    }

private slots:
    // Runs before each test and again before each data row.
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        db_ = std::make_unique<kdv::test::DataSetFixture>();
        // Each row carries its own cases: markup characters and a semicolon with an afternoon
        // time; quotes, a null value and a midnight date; a null date.
        kdv::test::DataSetFixture::exec(
            "INSERT INTO TESTE (ID, NOME, VALOR, DTINCL) VALUES "
            "(1, 'JOSÉ & FILHOS; <LTDA>', 1.5, '2024-03-05 14:07:00.000'), "
            "(2, 'Ana \"A\"', NULL, '2024-12-31 00:00:00.000'), (3, 'Zé', 2, NULL)");
        ds_ = std::make_unique<kdv::data::DataSet>(kdv::data::ConnectionFamily::Bde,
                                                   QStringLiteral("db"));
        // The results are compared by position, so the order of the rows must be fixed.
        ds_->open(QStringLiteral("SELECT ID, NOME, VALOR, DTINCL, ATIVO FROM TESTE ORDER BY ID"));
        boxes_ = std::make_unique<kdv::test::ScriptedMessages>();
        files_ = std::make_unique<kdv::test::ScriptedFileChooser>();
        runner_ = std::make_unique<kdv::test::ScriptedModalRunner>();
    }
    void cleanup() {
        // The data set goes first, while the database it reads from still exists.
        ds_.reset();
        runner_.reset();
        files_.reset();
        boxes_.reset();
        db_.reset();
    }

    // Each format through the save dialog: the captions given, the hidden VALOR left out,
    // date-times "hh:mm dd/MM/yyyy", a midnight date as the date alone, texts kept whole.
    void dataSetInEachFormat_data() {
        QTest::addColumn<QString>("file");
        // The file name alone drives a row: its extension picks the format, the filter to look for
        // and the branch of checks.
        QTest::newRow("xlsx") << "dados.xlsx";
        QTest::newRow("csv") << "dados.csv";
        QTest::newRow("tsv") << "dados.tsv";
        QTest::newRow("text") << "dados.txt";
        QTest::newRow("html") << "dados.html";
        QTest::newRow("rtf") << "dados.rtf";
        QTest::newRow("word") << "dados.doc";
    }
    void dataSetInEachFormat() {
        QFETCH(QString, file);
        exportsAs(file);
        files_->answer(path(file));
        boxes_->answer(MsgButton::Ok, QStringLiteral("Arquivo de exportação gerado com sucesso."));
        // The hidden field is given in lower case while the column is VALOR, so the match must
        // ignore case. The final true asks for the end message queued above.
        QVERIFY(kdv::ExportaDataSet(*ds_, colunas(), {QStringLiteral("valor")}, {}, true));
        checkBoxes();
        const auto& pedido = files_->requests().at(0);
        QCOMPARE(pedido.title, QStringLiteral("Gravar arquivo exportado"));
        // The chosen format's pattern, such as *.csv, must be in the first filter offered.
        QVERIFY(pedido.filters.at(0).patterns.contains(QStringLiteral("*.") +
                                                       QFileInfo(file).suffix()));
        QCOMPARE(boxes_->shown().at(0).caption, QStringLiteral("Informação!"));

        // The time stands before the date, midnight leaves the date alone, and a null date gives
        // an empty text.
        const QList<QStringList> esperado{{"Código", "Nome do Cliente", "Inclusão"},
                                          {"1", "JOSÉ & FILHOS; <LTDA>", "14:07 05/03/2024"},
                                          {"2", "Ana \"A\"", "31/12/2024"},
                                          {"3", "Zé", ""}};
        // A workbook is a zip package, so it goes through sheetRows() instead of being read as
        // text.
        if (file.endsWith(QLatin1String(".xlsx"))) {
            QList<QStringList> lidas = sheetRows(path(file));
            // The third client has no date, and sheetRows() does not pad the end of a row; without
            // this its row could be one cell short.
            for (QStringList& l : lidas)
                while (l.size() < 3)
                    l << QString();
            // sheetRows() returns the XML as stored, so "&lt;LTDA&gt;" has to become "<LTDA>"
            // before comparing.
            for (QStringList& l : lidas)
                for (QString& c : l)
                    c.replace(QLatin1String("&amp;"), QLatin1String("&"))
                        .replace(QLatin1String("&lt;"), QLatin1String("<"))
                        .replace(QLatin1String("&gt;"), QLatin1String(">"))
                        .replace(QLatin1String("&quot;"), QLatin1String("\""));
            QCOMPARE(lidas, esperado);
            return;
        }
        const QString texto = readText(path(file));
        // 1,5 is the first row's VALOR; neither the hidden value nor its caption may reach the
        // file.
        QVERIFY(!texto.contains(QLatin1String("1,5")));
        QVERIFY(!texto.contains(QLatin1String("Valor")));
        if (file.endsWith(QLatin1String(".csv")) || file.endsWith(QLatin1String(".tsv"))) {
            const QString sep = file.endsWith(QLatin1String(".csv")) ? ";" : "\t";
            // The whole file is compared, down to the final line break. A field is quoted when it
            // holds the separator or a quote: the semicolon in the first name matters in CSV but
            // not in TSV, while the inner quotes of the second are doubled in both.
            const QString linhas =
                QStringList{
                    QStringList{"Código", "Nome do Cliente", "Inclusão"}.join(sep),
                    QStringList{"1",
                                sep == ";" ? "\"JOSÉ & FILHOS; <LTDA>\"" : "JOSÉ & FILHOS; <LTDA>",
                                "14:07 05/03/2024"}
                        .join(sep),
                    QStringList{"2", "\"Ana \"\"A\"\"\"", "31/12/2024"}.join(sep),
                    QStringList{"3", "Zé", ""}.join(sep)}
                    .join("\r\n") +
                "\r\n";
            QCOMPARE(texto, linhas);
        } else if (file.endsWith(QLatin1String(".html"))) {
            QVERIFY(texto.contains(QLatin1String("<th>Nome do Cliente</th>")));
            QVERIFY(texto.contains(QStringLiteral("<td>JOSÉ &amp; FILHOS; &lt;LTDA&gt;</td>")));
            QVERIFY(texto.contains(QLatin1String("<td>14:07 05/03/2024</td>")));
            // Only the label is checked, not what follows it.
            QVERIFY(texto.contains(QLatin1String("Criado: ")));
        } else if (file.endsWith(QLatin1String(".txt"))) {
            const QStringList l = texto.split(QStringLiteral("\r\n"));
            QVERIFY(l.at(0).startsWith(QStringLiteral("Código  Nome do Cliente")));
            // At 21 characters this name is the widest text in its column, so exactly the two
            // blanks between columns follow it.
            QVERIFY(l.at(1).contains(QStringLiteral("JOSÉ & FILHOS; <LTDA>  14:07 05/03/2024")));
            QVERIFY(texto.contains(QLatin1String("Criado: ")));
        } else {
            // Reached by both .rtf and .doc: the Word export is expected to hold RTF as well.
            QVERIFY(texto.startsWith(QLatin1String("{\\rtf1")));
            QVERIFY(texto.contains(QLatin1String("{\\b Nome do Cliente}\\cell")));
            // É is code 201, hexadecimal c9: RTF carries the Unicode number first and then a
            // one-byte fallback for older readers.
            QVERIFY(texto.contains(QLatin1String("{JOS\\u201\\'c9 & FILHOS; <LTDA>}\\cell")));
            QVERIFY(texto.contains(QLatin1String("{14:07 05/03/2024}\\cell")));
        }
    }

    // The grid: its titles, calculated columns as shown, hidden columns left out, date-times
    // "d/MM/yyyy hh:mm".
    void gridColumnsAsShown() {
        kdv::controls::DBGrid grade;
        grade.setDataSet(ds_.get());
        // The second column computes its text from the record, so 2, 4 and 6 in the file show that
        // the displayed text is exported, not the stored ID.
        grade.dataModel()->setColumns({{QStringLiteral("NOME"), QStringLiteral("Nome")},
                                       {QStringLiteral("ID"), QStringLiteral("Dobro"),
                                        [](const kdv::data::RecordView& r) {
                                            return QString::number(
                                                r.value(QStringLiteral("ID")).toInt() * 2);
                                        }},
                                       {QStringLiteral("VALOR"), QStringLiteral("Valor")},
                                       {QStringLiteral("DTINCL"), QStringLiteral("Data")}});
        // Index 2 counts from zero in the list above and is VALOR.
        grade.setColumnHidden(2, true);
        exportsAs(QStringLiteral("grade.csv"));
        files_->answer(path(QStringLiteral("grade.csv")));
        // No message answer is queued, so an end message here would be reported by checkBoxes().
        QVERIFY(kdv::ExportaGrade(grade));
        checkBoxes();
        // Unlike the data set's export, the date comes first and its day has no leading zero.
        QCOMPARE(readText(path(QStringLiteral("grade.csv"))),
                 QStringLiteral("Nome;Dobro;Data\r\n\"JOSÉ & FILHOS; <LTDA>\";2;5/03/2024 14:07\r\n"
                                "\"Ana \"\"A\"\"\";4;31/12/2024\r\nZé;6;\r\n"));
    }

    // A cancelled dialog and a file that cannot be written: the error box with its kind; no
    // file left.
    void cancelAndErrorMessages_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("kind");
        // An empty answer from the chooser means the operator cancelled.
        QTest::newRow("cancelled") << ""
                                   << "Exportação cancelada pelo usuário";
        // These folders are never created inside the temporary one, so the path leads nowhere.
        QTest::newRow("no folder") << "sem/pasta/dados.csv"
                                   << "Nome de arquivo inválido";
        // Linux refuses new files in /proc even to root, whom a folder without write permission
        // would not stop.
        QTest::newRow("unwritable") << "/proc/dados.xlsx"
                                    << "Erro genérico na exportação";
    }
    void cancelAndErrorMessages() {
        QFETCH(QString, answer);
        QFETCH(QString, kind);
        // The format dialog comes up even when the chooser is cancelled, so that row borrows a
        // name with an extension.
        exportsAs(answer.isEmpty() ? QStringLiteral("x.csv") : answer);
        // Only relative names go through path(): QTemporaryDir::filePath returns an empty text for
        // an absolute one, which would turn the /proc row into a cancellation.
        files_->answer(answer.isEmpty() || answer.startsWith(u'/') ? answer : path(answer));
        // The first sentences are the same for every failure; the kind follows on its own line.
        boxes_->answer(MsgButton::Ok,
                       QStringLiteral("Ocorreu um erro e o arquivo não pode ser gerado. Dados não "
                                      "foram exportados.\n") +
                           kind);
        QVERIFY(!kdv::ExportaDataSet(*ds_));
        checkBoxes();
        // The folder was new for this row, so even a partly written file would show up here.
        QVERIFY(QDir(dir_->path()).isEmpty());
        QVERIFY(!QFile::exists(QStringLiteral("/proc/dados.xlsx")));
    }

    // The end message only when the caller asks for it.
    void endMessageOnlyWhenAsked() {
        exportsAs(QStringLiteral("x.html"));
        files_->answer(path(QStringLiteral("x.html")));
        // The last argument is left out, and its default must keep the end message away.
        QVERIFY(kdv::ExportaDataSet(*ds_));
        checkBoxes();
        QVERIFY(boxes_->shown().isEmpty());
    }
};

// The macro supplies main() and the application object that the grid, a widget, needs before it is
// built.
QTEST_MAIN(TestExport)
#include "tst_export.moc"
