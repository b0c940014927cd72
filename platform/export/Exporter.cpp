/*
 * Turns a data set or a grid into a table of texts and writes it as a spreadsheet, page, RTF or
 * plain text, to a file or the clipboard. tableFromDataSet and tableFromGrid build the table;
 * exportTable asks the operator or takes the given file name, and writeFile or copyToMemory
 * produces the output, with render making the bytes of the formats other than the spreadsheet.
 * Failures are thrown as QString and a cancel as ExportCancelled, which exportChosen and
 * exportTable turn into an ExportResult. writeTypedXlsx stands apart: it writes real numbers and
 * dates, and its exceptions reach the caller.
 */
#include "platform/export/Exporter.h"

#include <xlsxwriter.h>

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QHeaderView>
#include <QMimeData>
#include <QSaveFile>
#include <QTemporaryDir>
#include <functional>
#include <iterator>

#include "platform/base/Decimal.h"
#include "platform/base/MessageService.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/DataSetTableModel.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/data/Values.h"
#include "platform/export/ExportDialog.h"
#include "platform/forms/FileServices.h"

namespace kdv::exporting {

namespace {

const QString kTituloDialogo = QStringLiteral("Gravar arquivo exportado");
const QString kCriado = QStringLiteral("Criado: ");
const QString kCopiados = QStringLiteral("Dados foram copiados para a memória");
const QString kTituloMensagem = QStringLiteral("Informação!");
constexpr int kMaxTextoCelula = 32767;  // the spreadsheet's limit for one cell

// One output format. description is UTF-8, since it holds accented letters, and is decoded as
// such. patterns are separated by ";" and start with "*.", because formatOf cuts two characters to
// get at the suffix; suffix is written without its dot.
struct FormatInfo {
    ExportFormat format;
    const char* description;
    const char* patterns;
    const char* suffix;
};

// The order of the save dialog: the spreadsheet first, then the formats as the component
// offers them.
const FormatInfo kFormats[] = {
    {ExportFormat::Xlsx, "Planilha do Excel", "*.xlsx", "xlsx"},
    {ExportFormat::Html, "Página HTML", "*.html;*.htm", "html"},
    {ExportFormat::Word, "Documento do Word", "*.doc", "doc"},
    {ExportFormat::Text, "Arquivo texto", "*.txt", "txt"},
    {ExportFormat::Csv, "Arquivo CSV (separado por ;)", "*.csv", "csv"},
    {ExportFormat::Tsv, "Arquivo separado por tabulação", "*.tsv;*.tab", "tsv"},
    {ExportFormat::Rtf, "Documento RTF", "*.rtf", "rtf"},
};

QString html(const QString& t) {
    return t.toHtmlEscaped();
}

// RTF text: control characters escaped, everything beyond ASCII as \uN with a one-byte fallback.
QByteArray rtf(const QString& t) {
    QByteArray out;
    for (const QChar c : t) {
        const ushort u = c.unicode();
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}')) {
            out += '\\';
            out += char(u);
        } else if (c == QLatin1Char('\n')) {
            out += "\\line ";
        } else if (u < 0x20) {
            // Tabs and carriage returns go too, so a "\r\n" in a cell becomes a single \line.
            continue;
        } else if (u < 0x80) {
            out += char(u);
        } else {
            // the fallback of older readers: the character itself in the code page where
            // Latin-1 agrees with it, else "?"
            const int fallback = u >= 0xA0 && u <= 0xFF ? u : '?';
            out += "\\u" + QByteArray::number(qint16(u)) + "\\'" +
                   QByteArray::number(fallback, 16).rightJustified(2, '0');
        }
    }
    return out;
}

// Quotes a field only when it holds the separator, a quote or a line break, and doubles the quotes
// inside: with ";" as separator, a;"b" becomes "a;""b""", while a,b stays as it is.
QString separated(const QString& text, QChar sep) {
    if (!text.contains(sep) && !text.contains(u'"') && !text.contains(u'\n') &&
        !text.contains(u'\r'))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return u'"' + quoted + u'"';
}

// The mark in front tells programs that open the file that its text is UTF-8. copyToMemory and
// exportChosen cut it off again, as the clipboard and the preview take text and not a file.
QByteArray withBom(const QString& text) {
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

bool isTextFormat(ExportFormat format) {
    return format == ExportFormat::Text || format == ExportFormat::Csv ||
           format == ExportFormat::Tsv;
}

// One row written: the progress may stop the export.
void rowDone(ExportProgress* progress, int rows) {
    // A null progress lets the writing run to its end. The exception unwinds through render or
    // buildXlsx, which keeps a stopped export from reaching saveWhole.
    if (progress && !progress->step(rows))
        throw ExportCancelled{};
}

// QSaveFile writes to a temporary file and puts it in place at commit, so a failure to open, write
// or commit leaves a file already at path as it was. The reason goes up as a QString.
void saveWhole(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw file.errorString();
}

// The library writes a named file of its own: the workbook is built in a private folder and
// then copied into place whole (through a temporary name), so a failure leaves no file.
void buildXlsx(const QString& path, const std::function<void(lxw_workbook*)>& fill) {
    // Removed with its contents when the function ends, by return or by exception. It is declared
    // before source, so that file is closed before its folder goes.
    QTemporaryDir work;
    if (!work.isValid())
        throw work.errorString();
    const QByteArray built = work.filePath(QStringLiteral("export.xlsx")).toUtf8();
    QByteArray tmp = work.path().toUtf8();
    lxw_workbook_options wbOptions{};
    // In this mode a row is flushed once a later one begins, so fill has to write its rows from
    // top to bottom.
    wbOptions.constant_memory = LXW_TRUE;  // rows go to disk as they are written
    wbOptions.tmpdir = tmp.data();
    lxw_workbook* book = workbook_new_opt(built.constData(), &wbOptions);
    if (!book)
        throw QStringLiteral("Não foi possível criar a planilha.");
    try {
        // workbook_close frees the book itself, so lxw_workbook_free belongs only to the path
        // where fill threw, be it a cancel or a sheet name that was refused.
        fill(book);
    } catch (...) {
        lxw_workbook_free(book);  // nothing of a stopped workbook is written
        throw;
    }
    if (const lxw_error closed = workbook_close(book); closed != LXW_NO_ERROR)
        throw QString::fromUtf8(lxw_strerror(closed));
    QFile source(QString::fromUtf8(built));
    if (!source.open(QIODevice::ReadOnly))
        throw source.errorString();
    saveWhole(path, source.readAll());
}

void writeXlsx(const ExportTable& table, const ExportOptions& options, const QString& path,
               ExportProgress* progress) {
    // The cells go in as text, since the table already holds them in display form; writeTypedXlsx
    // is the one that writes numbers.
    buildXlsx(path, [&](lxw_workbook* book) {
        lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
        lxw_format* right = workbook_add_format(book);
        format_set_align(right, LXW_ALIGN_RIGHT);
        // The test for captions also guards the last column, size() - 1, which would wrap round in
        // the unsigned lxw_col_t for an empty list.
        if (options.xlsxColumnWidths && !table.captions.isEmpty())
            worksheet_set_column(sheet, 0, lxw_col_t(table.captions.size() - 1),
                                 options.xlsxColumnWidth, nullptr);
        const auto row = [&](int r, const QStringList& cells) {
            for (int c = 0; c < cells.size(); ++c) {
                if (cells[c].isEmpty())
                    continue;
                const QByteArray text = cells[c].left(kMaxTextoCelula).toUtf8();
                worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), text.constData(),
                                       r > 0 && table.alignedRight(c) ? right : nullptr);
            }
        };
        row(0, table.captions);
        for (int r = 0; r < table.rows.size(); ++r) {
            // The captions hold sheet row 0, so table row r goes to sheet row r + 1, which is also
            // the count of rows finished.
            row(r + 1, table.rows[r]);
            rowDone(progress, r + 1);
        }
    });
}

// The spreadsheet's serial number of a moment: days since 30/12/1899 and the day's fraction.
double serialOf(const QDateTime& dt) {
    // 6:00 on 01/01/2000 gives 36526 days plus 21600000 / 86400000, so 36526.25.
    const double day = QDate(1899, 12, 30).daysTo(dt.date());
    return day + dt.time().msecsSinceStartOfDay() / 86400000.0;
}

// An amount exactly as the data holds it (an exact decimal through its text), else the number.
double numberOf(const QVariant& v) {
    if (v.userType() == qMetaTypeId<base::Decimal>())
        return v.value<base::Decimal>().toDouble();
    return v.toDouble();
}

}  // namespace

void writeTypedXlsx(const TypedSheet& sheetData, const QString& path,
                    const TypedSheetFormats& formats) {
    buildXlsx(path, [&](lxw_workbook* book) {
        const QByteArray name = sheetData.name.toUtf8();
        lxw_worksheet* sheet =
            workbook_add_worksheet(book, name.isEmpty() ? nullptr : name.constData());
        // The library answers null for a name it refuses, such as one that is too long or holds
        // forbidden characters. The exception leaves through buildXlsx, which frees the book.
        if (!sheet)
            throw QStringLiteral("Nome de planilha inválido: ") + sheetData.name;
        const QByteArray font = formats.fontName.toUtf8();
        // every cell in the one font, with the display format of its kind
        const auto format = [&](const QString& numberFormat) {
            lxw_format* f = workbook_add_format(book);
            format_set_font_name(f, font.constData());
            format_set_font_size(f, formats.fontSize);
            // the library's black is its own value: 0 means no colour at all
            const lxw_color_t color = formats.fontColor.rgb() & 0xFFFFFF;
            format_set_font_color(f, color == 0 ? lxw_color_t(LXW_COLOR_BLACK) : color);
            if (!numberFormat.isEmpty())
                format_set_num_format(f, numberFormat.toUtf8().constData());
            return f;
        };
        lxw_format* text = format({});
        // The order has to follow the values of CellKind, as formatOf uses int(kind) for the
        // index. A kind added to or moved in the enum needs the same change here, or cells take
        // the format of another kind or the index runs past the end.
        lxw_format* byKind[] = {text,
                                format(formats.integer),
                                format(formats.decimal),
                                format(formats.currency),
                                format(formats.date),
                                format(formats.time),
                                format(formats.dateTime),
                                text};
        const auto formatOf = [&](CellKind kind) { return byKind[int(kind)]; };
        const auto string = [&](int r, int c, const QString& value) {
            const QByteArray bytes = value.left(kMaxTextoCelula).toUtf8();
            worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), bytes.constData(), text);
        };
        for (int c = 0; c < sheetData.columns.size(); ++c)
            string(0, c, sheetData.columns[c].caption);
        for (int r = 0; r < sheetData.rows.size(); ++r) {
            const QVariantList& cells = sheetData.rows[r];
            // A row shorter than the columns leaves the rest blank, and values beyond the last
            // column are left out.
            for (int c = 0; c < sheetData.columns.size() && c < cells.size(); ++c) {
                const QVariant& v = cells[c];
                if (v.isNull())
                    continue;
                const auto row = lxw_row_t(r + 1);
                const auto col = lxw_col_t(c);
                switch (const CellKind kind = sheetData.columns[c].kind) {
                    case CellKind::Text:
                        string(r + 1, c, v.toString());
                        break;
                    case CellKind::Boolean:
                        string(r + 1, c,
                               v.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
                        break;
                    case CellKind::Time:
                        // A time alone is a fraction of a day: 18:00 gives 64800000 / 86400000 =
                        // 0.75.
                        worksheet_write_number(sheet, row, col,
                                               v.toTime().msecsSinceStartOfDay() / 86400000.0,
                                               formatOf(kind));
                        break;
                    case CellKind::Date:
                    case CellKind::DateTime: {
                        // A plain QDate converts to the start of its day, so both kinds share this
                        // path. The format is chosen cell by cell, and one column may show dates
                        // and date-times side by side.
                        const QDateTime dt = v.toDateTime();
                        // a date-time at midnight shows as a date
                        const CellKind shown =
                            dt.time() == QTime(0, 0) ? CellKind::Date : CellKind::DateTime;
                        worksheet_write_number(sheet, row, col, serialOf(dt), formatOf(shown));
                        break;
                    }
                    default:
                        worksheet_write_number(sheet, row, col, numberOf(v), formatOf(kind));
                        break;
                }
            }
        }
    });
}

// Gives the display text of one value for the tables that are exported as text. 15/03/2024 at
// 00:00 takes dateFormat and at 08:30 dateTimeFormat, so a date-time column reads as plain dates
// where there is no time. A null gives an empty text.
QString cellText(const QVariant& value, const ExportOptions& options) {
    if (value.isNull())
        return {};
    switch (value.typeId()) {
        case QMetaType::QDateTime: {
            const QDateTime& dt = *static_cast<const QDateTime*>(value.constData());
            const bool midnight = dt.time().msecsSinceStartOfDay() == 0;
            return data::dateTimeText(dt, midnight ? options.dateFormat : options.dateTimeFormat);
        }
        case QMetaType::QDate:
            return data::dateTimeText(value.toDate().startOfDay(), options.dateFormat);
        case QMetaType::QTime:
            // The date is there just to carry the time into dateTimeText; it would show if
            // timeFormat had a date part.
            return data::dateTimeText(QDateTime(QDate(2000, 1, 1), value.toTime()),
                                      options.timeFormat);
        default:
            return data::displayText(value);
    }
}

// Numbers and amounts are aligned to the right, as their fields show them.
static bool isNumber(data::FieldType type) {
    return type == data::FieldType::Integer || type == data::FieldType::Float ||
           type == data::FieldType::Decimal;
}

ExportTable tableFromDataSet(const data::DataSet& ds, const ExportOptions& options,
                             const QList<ExportColumn>& columns, const QStringList& hidden) {
    // With no columns asked for, the fields of the data set are taken in their order, captioned
    // with their names.
    QList<ExportColumn> shown = columns;
    if (shown.isEmpty())
        for (int f = 0; f < ds.fieldCount(); ++f)
            shown.append({ds.field(f)->fieldName()});
    ExportTable table;
    QList<int> indexes;
    for (const ExportColumn& c : shown) {
        if (hidden.contains(c.fieldName, Qt::CaseInsensitive))
            continue;
        // The name is looked up once per column and the index kept for the rows. indexes, captions
        // and rightAligned grow together, so position c means the same column in these lists and
        // in a row's cells.
        const data::Field& field = ds.fieldByName(c.fieldName);
        indexes.append(field.index());
        table.captions.append(c.caption.isEmpty() ? c.fieldName : c.caption);
        table.rightAligned.append(isNumber(field.dataType()));
    }
    table.rows.reserve(ds.rowCount());
    for (int r = 0; r < ds.rowCount(); ++r) {
        QStringList cells;
        cells.reserve(indexes.size());
        for (int f : indexes)
            cells.append(cellText(ds.valueAt(r, f), options));
        table.rows.append(std::move(cells));
    }
    return table;
}

// Follows what the grid shows: the columns not hidden, in the model's order, with their header
// texts. Without a model or a data set the table is empty, with no captions either.
ExportTable tableFromGrid(const controls::DBGrid& grid, const ExportOptions& options) {
    ExportTable table;
    const controls::DataSetTableModel* model = grid.dataModel();
    const data::DataSet* ds = grid.dataSet();
    if (!model || !ds)
        return table;
    const QList<controls::GridColumn>& columns = model->columns();
    QList<int> shown;
    QList<int> fields;  // the data set's field of a plain column, -1 for a calculated one
    for (int c = 0; c < model->columnCount(); ++c) {
        if (grid.isColumnHidden(c))
            continue;
        shown.append(c);
        table.captions.append(model->headerData(c, Qt::Horizontal).toString());
        // With no columns defined in the model, the column number is taken as the field number.
        if (columns.isEmpty())
            fields.append(c);
        else if (columns[c].calculated)
            fields.append(-1);
        else
            fields.append(ds->fieldByName(columns[c].fieldName).index());
        // A calculated column has no field to ask for its type, so it stays to the left even when
        // it shows numbers.
        table.rightAligned.append(fields.last() >= 0 &&
                                  isNumber(ds->field(fields.last())->dataType()));
    }
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList cells;
        // A calculated cell takes its text from the model. A plain one is read from the data set,
        // so that the date formats of options apply to it. Row r therefore has to be the same
        // record in both.
        for (int i = 0; i < shown.size(); ++i)
            cells.append(fields[i] < 0 ? model->index(r, shown[i]).data().toString()
                                       : cellText(ds->valueAt(r, fields[i]), options));
        table.rows.append(cells);
    }
    return table;
}

// Compares the name's last suffix, lowered, with the patterns less their "*.": "Vendas.HTM"
// matches "*.htm" and gives Html. A suffix that is unknown or absent gives the spreadsheet.
ExportFormat formatOf(const QString& fileName) {
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    for (const FormatInfo& f : kFormats)
        for (const QString& p : QString::fromLatin1(f.patterns).split(u';'))
            if (p.mid(2) == suffix)
                return f.format;
    return ExportFormat::Xlsx;
}

static const FormatInfo& infoOf(ExportFormat format) {
    for (const FormatInfo& f : kFormats)
        if (f.format == format)
            return f;
    // A format outside the table is treated as the spreadsheet, so callers have a row to read in
    // either case.
    return kFormats[0];
}

QList<ExportFormat> exportFormats() {
    QList<ExportFormat> formats;
    for (const FormatInfo& f : kFormats)
        formats.append(f.format);
    return formats;
}

QString formatDescription(ExportFormat format) {
    return QString::fromUtf8(infoOf(format).description);
}

QString formatFilter(ExportFormat format) {
    return formatDescription(format) + u'|' + QString::fromLatin1(infoOf(format).patterns);
}

QString formatSuffix(ExportFormat format) {
    return QString::fromLatin1(infoOf(format).suffix);
}

// Adds the suffix only where there is none: with Csv, "vendas" and "vendas." both give
// "vendas.csv", while "vendas.txt" is kept. An empty name stays empty, which exportChosen reads as
// a cancel.
QString withFormatSuffix(const QString& fileName, ExportFormat format) {
    if (fileName.isEmpty() || !QFileInfo(fileName).suffix().isEmpty())
        return fileName;
    QString name = fileName;
    if (!name.endsWith(u'.'))
        name += u'.';
    return name + formatSuffix(format);
}

QString exportFilter() {
    QStringList parts;
    for (const FormatInfo& f : kFormats)
        parts << QString::fromUtf8(f.description) << QString::fromLatin1(f.patterns);
    return parts.join(u'|');
}

// dateTimeFormat also shapes the line with the creation time: 14:30 on 5 March 2024 reads "14:30
// 05/03/2024" here and "5/03/2024 14:30" with gridOptions.
ExportOptions Exporter::dataSetOptions() {
    ExportOptions o;
    o.dateTimeFormat = QStringLiteral("hh:mm dd/MM/yyyy");
    o.xlsxColumnWidths = true;
    return o;
}

ExportOptions Exporter::gridOptions() {
    ExportOptions o;
    o.dateTimeFormat = QStringLiteral("d/MM/yyyy hh:mm");
    return o;
}

// Builds the whole output in memory, so nothing reaches a file or the clipboard until it is done.
// The three text formats start with the UTF-8 mark; the page names its charset instead, and RTF is
// plain ASCII. Xlsx gives an empty result, since writeXlsx makes that format.
QByteArray Exporter::render(const ExportTable& table, ExportFormat format,
                            ExportProgress* progress) const {
    const QString created =
        kCriado + QDateTime::currentDateTime().toString(options_.dateTimeFormat);
    switch (format) {
        case ExportFormat::Csv:
        case ExportFormat::Tsv: {
            const QChar sep = format == ExportFormat::Csv ? QLatin1Char(';') : QLatin1Char('\t');
            QStringList lines;
            const auto line = [&](const QStringList& cells) {
                QStringList fields;
                for (const QString& c : cells)
                    fields.append(separated(c, sep));
                lines.append(fields.join(sep));
            };
            line(table.captions);
            for (int r = 0; r < table.rows.size(); ++r) {
                line(table.rows[r]);
                rowDone(progress, r + 1);
            }
            return withBom(lines.join(QLatin1String("\r\n")) + QLatin1String("\r\n"));
        }
        case ExportFormat::Text: {
            // A column is as wide as its longest text, caption included, so the widths need a
            // first pass over the rows. A row must not have more cells than there are captions, as
            // line reads widths[c] for the cells it pads.
            QList<int> widths;
            for (const QString& c : table.captions)
                widths.append(int(c.size()));
            for (const QStringList& r : table.rows)
                for (int c = 0; c < r.size() && c < widths.size(); ++c)
                    widths[c] = std::max(widths[c], int(r[c].size()));
            QStringList lines;
            // captions to the left; values as their column aligns them
            const auto line = [&](const QStringList& cells, bool values) {
                QString text;
                for (int c = 0; c < cells.size(); ++c) {
                    // Columns stand two spaces apart. The last one gets no padding on its right:
                    // with a width of 6, a left-aligned "ab" is filled to 8 characters in an inner
                    // column and stays "ab" in the last.
                    const bool last = c + 1 == cells.size();
                    if (values && table.alignedRight(c))
                        text += cells[c].rightJustified(widths[c]) +
                                (last ? QString() : QStringLiteral("  "));
                    else
                        text += cells[c].leftJustified(last ? 0 : widths[c] + 2);
                }
                lines.append(text);
            };
            if (options_.headerLine && !table.title.isEmpty())
                lines << table.title << QString();
            line(table.captions, false);
            for (int r = 0; r < table.rows.size(); ++r) {
                line(table.rows[r], true);
                rowDone(progress, r + 1);
            }
            if (options_.footerLine)
                lines << QString() << created;
            return withBom(lines.join(QLatin1String("\r\n")) + QLatin1String("\r\n"));
        }
        case ExportFormat::Html: {
            QString out =
                QStringLiteral(
                    "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n"
                    "</head>\n<body>\n")
                    .arg(html(table.title));
            if (options_.headerLine && !table.title.isEmpty())
                out += QStringLiteral("<h3>%1</h3>\n").arg(html(table.title));
            out += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\n<tr>");
            // Texts are escaped before they go in, so a "<" in the data shows as itself. With one
            // placeholder filled per literal, a "%1" inside a caption is not taken for another.
            for (const QString& c : table.captions)
                out += QStringLiteral("<th>%1</th>").arg(html(c));
            out += QStringLiteral("</tr>\n");
            for (int r = 0; r < table.rows.size(); ++r) {
                out += QStringLiteral("<tr>");
                const QStringList& cells = table.rows[r];
                for (int c = 0; c < cells.size(); ++c)
                    out += (table.alignedRight(c) ? QStringLiteral("<td align=\"right\">")
                                                  : QStringLiteral("<td>")) +
                           html(cells[c]) + QStringLiteral("</td>");
                out += QStringLiteral("</tr>\n");
                rowDone(progress, r + 1);
            }
            out += QStringLiteral("</table>\n");
            if (options_.footerLine)
                out += QStringLiteral("<p>%1</p>\n").arg(html(created));
            out += QStringLiteral("</body>\n</html>\n");
            return out.toUtf8();
        }
        case ExportFormat::Rtf:
        case ExportFormat::Word: {
            QByteArray out(
                "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs18\n");
            if (options_.headerLine && !table.title.isEmpty())
                out += "{\\b " + rtf(table.title) + "}\\par\\par\n";
            const auto row = [&](const QStringList& cells, bool bold) {
                out += "\\trowd\\trgaph70";
                // \cellx gives the right edge of a cell and not its width, so the value adds up,
                // in twips: 2000, 4000 and 6000 for three columns. The edges have to come before
                // the contents of the cells.
                for (int c = 0; c < cells.size(); ++c)
                    out +=
                        "\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx" +
                        QByteArray::number((c + 1) * 2000);
                out += '\n';
                for (int c = 0; c < cells.size(); ++c)
                    out += QByteArray(!bold && table.alignedRight(c) ? "\\pard\\intbl\\qr "
                                                                     : "\\pard\\intbl ") +
                           (bold ? "{\\b " : "{") + rtf(cells[c]) + "}\\cell\n";
                out += "\\row\n";
            };
            row(table.captions, true);
            for (int r = 0; r < table.rows.size(); ++r) {
                row(table.rows[r], false);
                rowDone(progress, r + 1);
            }
            // Resets the paragraph so that it no longer carries \intbl, and what follows stands
            // outside the table.
            out += "\\pard";
            if (options_.footerLine)
                out += "\\par " + rtf(created) + "\\par";
            out += "\n}\n";
            return out;
        }
        case ExportFormat::Xlsx:
            break;
    }
    return {};
}

void Exporter::writeFile(const ExportTable& table, ExportFormat format, const QString& path,
                         ExportProgress* progress) const {
    // render has finished before saveWhole opens anything, so a cancel leaves an existing file
    // untouched. Both branches report failures by throwing.
    if (format == ExportFormat::Xlsx)
        writeXlsx(table, options_, path, progress);
    else
        saveWhole(path, render(table, format, progress));
}

void Exporter::copyToMemory(const ExportTable& table, ExportFormat format,
                            ExportProgress* progress) const {
    auto data = std::make_unique<QMimeData>();
    // the plain text a spreadsheet or editor pastes: the format's own text, else tab-separated
    QByteArray text = render(table, isTextFormat(format) ? format : ExportFormat::Tsv, progress);
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);
    data->setText(QString::fromUtf8(text));
    // These forms are offered beside the plain text, and the program that pastes picks one; a
    // spreadsheet goes as an HTML table. They are rendered without progress, so the bar does not
    // start again and a cancel counts during the first pass only.
    if (format == ExportFormat::Html || format == ExportFormat::Xlsx)
        data->setHtml(QString::fromUtf8(render(table, ExportFormat::Html)));
    else if (format == ExportFormat::Rtf || format == ExportFormat::Word)
        data->setData(QStringLiteral("text/rtf"), render(table, format));
    // The clipboard takes ownership, hence release. Until then the unique_ptr frees the data if
    // render throws a cancel.
    QGuiApplication::clipboard()->setMimeData(data.release());
}

namespace {

// A file name the export can write: a name, not a folder, in a folder that exists.
bool podeGravarEm(const QString& fileName) {
    // Rights to write are not tested here; a folder that refuses the file shows as a Generic error
    // when the file is saved.
    const QFileInfo info(fileName);
    return !info.fileName().isEmpty() && !info.isDir() && info.absoluteDir().exists();
}

}  // namespace

// Asks for the file name first, writes or copies next, and shows the preview last, so the preview
// is reached only by an export that succeeded.
ExportResult Exporter::exportChosen(const ExportTable& table, const ExportChoice& choice,
                                    const QString& folder) const {
    ExportResult result;
    if (choice.toFile) {
        ui::FileRequest request;
        request.mode = ui::FileDialogMode::Save;
        request.title = kTituloDialogo;
        request.filters = ui::parseFileFilter(formatFilter(choice.format));
        request.folder = folder;
        request.defaultSuffix = formatSuffix(choice.format);
        result.fileName = withFormatSuffix(ui::chooseFile(request), choice.format);
        if (result.fileName.isEmpty()) {
            result.error = ExportErrorKind::Cancelled;
            return result;
        }
        if (!podeGravarEm(result.fileName)) {
            result.error = ExportErrorKind::InvalidFileName;
            return result;
        }
    }
    try {
        // Lives inside the try block, so the window is gone before the message or the preview
        // opens.
        ProgressWindow progress;
        progress.start(int(table.rows.size()));
        if (choice.toFile)
            writeFile(table, choice.format, result.fileName, &progress);
        else
            copyToMemory(table, choice.format, &progress);
    } catch (const ExportCancelled&) {
        result.error = ExportErrorKind::Cancelled;
        return result;
    } catch (const QString& reason) {
        result.error = ExportErrorKind::Generic;
        result.detail = reason;
        return result;
    }
    if (choice.toFile) {
        result.written = true;
    } else {
        result.copied = true;
        ui::showMessage(ui::MsgIcon::Information, kTituloMensagem, kCopiados);
    }
    if (choice.preview) {
        // the text formats as their text, the others as the page of the same table
        const bool html = !isTextFormat(choice.format);
        // Rendered without progress: by now the export counts as done and can no longer be
        // cancelled.
        QByteArray shown = render(table, html ? ExportFormat::Html : choice.format);
        if (shown.startsWith("\xEF\xBB\xBF"))
            shown.remove(0, 3);
        showPreview(QString::fromUtf8(shown), html);
    }
    return result;
}

// With no file name the operator chooses the format and then, if wanted, the file; folder serves
// that path alone. With a name there are no questions: the format comes from the suffix, so
// "lista.csv" is written as Csv, and neither a preview nor a message follows.
ExportResult Exporter::exportTable(const ExportTable& table, const QString& fileName,
                                   const QString& folder) const {
    if (fileName.isEmpty()) {
        const std::optional<ExportChoice> choice = chooseExport();
        if (!choice) {
            ExportResult cancelled;
            cancelled.error = ExportErrorKind::Cancelled;
            return cancelled;
        }
        return exportChosen(table, *choice, folder);
    }
    ExportResult result;
    result.fileName = fileName;
    if (!podeGravarEm(fileName)) {
        result.error = ExportErrorKind::InvalidFileName;
        return result;
    }
    try {
        ProgressWindow progress;
        progress.start(int(table.rows.size()));
        writeFile(table, formatOf(fileName), fileName, &progress);
        // Reached only when writeFile has returned; a cancel or a failure jumps past it to the
        // handlers below.
        result.written = true;
    } catch (const ExportCancelled&) {
        result.error = ExportErrorKind::Cancelled;
    } catch (const QString& reason) {
        result.error = ExportErrorKind::Generic;
        result.detail = reason;
    }
    return result;
}

}  // namespace kdv::exporting
