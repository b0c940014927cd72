#pragma once
// The data-set and grid exporters: rows of a data set, or the columns a grid shows, written as a
// spreadsheet (XLSX), an HTML page, an RTF or word-processor document, plain text, CSV or
// tab-separated text. Without a file name the operator picks, in the exporter's own dialog
// (ExportDialog), the format (the spreadsheet first) and whether the result goes to a file or to
// memory (the clipboard), and may view it; the rows are written under a cancellable progress
// window. A file is written whole or not at all.
//
//   exporting::Exporter exporter(exporting::Exporter::dataSetOptions());
//   exporting::ExportTable table = exporting::tableFromDataSet(query, {{"DSNOME", "Nome"}});
//   const exporting::ExportResult r = exporter.exportTable(table);   // the exporter's dialog
//
// Cells are texts in the workstation's forms (decimal comma); dates, times and date-times in
// the exporter's formats. Hidden fields and columns are left out; captions come from the caller.

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace kdv::data {
class DataSet;
}
namespace kdv::controls {
class DBGrid;
}

namespace kdv::exporting {

enum class ExportFormat { Html, Xlsx, Word, Text, Csv, Tsv, Rtf };

// The error kinds the exporters report, as the data module's error event numbers them.
enum class ExportErrorKind {
    InvalidFileName = 0,
    FileExists = 1,
    NullField = 2,
    Generic = 3,
    Cancelled = 4
};

struct ExportOptions {
    QString dateFormat = QStringLiteral("dd/MM/yyyy");
    QString timeFormat = QStringLiteral("hh:mm");
    QString dateTimeFormat;
    bool headerLine = true;  // the title line above the columns (HTML, RTF, text)
    bool footerLine = true;  // the closing line with the export date (HTML, RTF, text)
    double xlsxColumnWidth = 20;
    bool xlsxColumnWidths = false;  // the spreadsheet's columns get xlsxColumnWidth
};

// A table ready to write: the column captions and the cells as texts.
struct ExportTable {
    QString title;
    QStringList captions;
    QList<QStringList> rows;
    QList<bool> rightAligned;  // per column: numbers and amounts to the right; none: all left
    bool alignedRight(qsizetype column) const { return rightAligned.value(column); }
};

// One column of a data-set export: a field and its caption (the field's name when empty).
struct ExportColumn {
    QString fieldName;
    QString caption = {};
};

// The text of a value in a cell.
QString cellText(const QVariant& value, const ExportOptions& options);

// Every shown row of the data set, without moving its cursor. Without columns every field is
// written under its name; fields named in `hidden` are left out.
ExportTable tableFromDataSet(const data::DataSet& dataSet, const ExportOptions& options,
                             const QList<ExportColumn>& columns = {},
                             const QStringList& hidden = {});
// The columns the grid shows (hidden ones left out) under their titles, every row of its data
// set; calculated columns as the grid shows them.
ExportTable tableFromGrid(const controls::DBGrid& grid, const ExportOptions& options);

// The format a file name's extension selects (the spreadsheet for any other).
ExportFormat formatOf(const QString& fileName);
// The save dialog's filter, the spreadsheet first.
QString exportFilter();
// Every format in the order the exporter offers them (the spreadsheet first), its name in the
// dialog, the file box's filter of that format alone and the extension it adds.
QList<ExportFormat> exportFormats();
QString formatDescription(ExportFormat format);
QString formatFilter(ExportFormat format);
QString formatSuffix(ExportFormat format);
// The name as typed, with the format's extension when it has none.
QString withFormatSuffix(const QString& fileName, ExportFormat format);

// What the operator chose in the exporter's dialog.
struct ExportChoice {
    ExportFormat format = ExportFormat::Xlsx;
    bool toFile = true;    // a file; otherwise memory (the clipboard)
    bool preview = false;  // the result also shown in the preview window
};

// Follows the rows as they are written; the export stops, writing nothing, when step() answers
// false.
class ExportProgress {
public:
    virtual ~ExportProgress() = default;
    virtual void start(int rows) = 0;
    virtual bool step(int rowsDone) = 0;
};

struct ExportResult {
    bool written = false;                              // the file was written
    bool copied = false;                               // the result went to memory
    ExportErrorKind error = ExportErrorKind::Generic;  // when neither
    QString fileName;
    QString detail;  // the system's reason of a failure
    bool done() const { return written || copied; }
};

// A spreadsheet of typed cells: numbers, dates and times go in as such, shown in their kind's
// display format (the reader's separators: "#,##0.00" reads "1.234,56" on a Brazilian
// workstation), so the reader can compute with them. Booleans are the texts "true"/"false".
// (The order of the kinds is the order of their formats in the writer.)
enum class CellKind { Text, Integer, Decimal, Currency, Date, Time, DateTime, Boolean };

struct TypedColumn {
    QString caption;
    CellKind kind = CellKind::Text;
};

struct TypedSheet {
    QString name;
    QList<TypedColumn> columns;
    QList<QVariantList> rows;  // a cell per column; a null cell stays blank
};

struct TypedSheetFormats {
    QString integer = QStringLiteral("#,##0");
    QString decimal = QStringLiteral("#,##0.00");
    QString currency = QStringLiteral("\"R$\" #,##0.00");
    QString date = QStringLiteral("dd/mm/yyyy");
    QString time = QStringLiteral("hh:mm");
    QString dateTime = QStringLiteral("dd/mm/yyyy hh:mm");
    QString fontName = QStringLiteral("Calibri");
    double fontSize = 11;
    QColor fontColor = Qt::black;
};

// Writes the sheet as the only one of an XLSX workbook, whole or not at all (the file appears
// under its name only once complete). A failure raises its text (QString).
void writeTypedXlsx(const TypedSheet& sheet, const QString& path,
                    const TypedSheetFormats& formats = {});

// Raised by a writer when its progress answers that the operator cancelled.
struct ExportCancelled {};

class Exporter {
public:
    explicit Exporter(ExportOptions options) : options_(std::move(options)) {}
    // The two exporters' settings: dates "dd/MM/yyyy", times "hh:mm", date-times "hh:mm
    // dd/MM/yyyy" (data set, with the spreadsheet's column widths) or "d/MM/yyyy hh:mm" (grid).
    static ExportOptions dataSetOptions();
    static ExportOptions gridOptions();
    const ExportOptions& options() const { return options_; }

    // Writes the table to the file (its format by the extension) under the progress window;
    // without a file name the exporter's dialog asks for format and destination, and the file
    // box ("Gravar arquivo exportado", in `folder`) for the file. A cancel, in a dialog or
    // during the progress, is the error kind Cancelled; nothing is ever half written.
    ExportResult exportTable(const ExportTable& table, const QString& fileName = {},
                             const QString& folder = {}) const;

    // The steps of exportTable, each on its own: the file of the format (a failure raises its
    // text as a QString, a stop of the progress ExportCancelled), and the bytes of a text format
    // (every format but XLSX).
    void writeFile(const ExportTable& table, ExportFormat format, const QString& path,
                   ExportProgress* progress = nullptr) const;
    QByteArray render(const ExportTable& table, ExportFormat format,
                      ExportProgress* progress = nullptr) const;

private:
    ExportResult exportChosen(const ExportTable& table, const ExportChoice& choice,
                              const QString& folder) const;
    void copyToMemory(const ExportTable& table, ExportFormat format,
                      ExportProgress* progress) const;

    ExportOptions options_;
};

}  // namespace kdv::exporting
