// A data set of 100,000 rows exported to a spreadsheet through the exporter (cell texts, the
// progress window, the file written whole) against the same cells written straight through
// libxlsxwriter. The goal is a ratio of at most 1.5.

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <QApplication>
#include <QTemporaryDir>

#include "bench/TimeKeepingReporter.h"
#include "platform/base/Decimal.h"
#include "platform/data/DataSet.h"
#include "platform/export/Exporter.h"

namespace {

// Writes the same 100,000 generated rows to a spreadsheet twice over: through the exporter, and
// through libxlsxwriter with the texts made beforehand. A third benchmark times the making of
// those texts alone, to show how much of the exporter's time it takes. All three read one shared
// data set, which main opens before anything is timed. The exporter's measure includes building
// its table from that data set, while the straight one holds only the library's calls.
constexpr int kRows = 100000;

// The rows as a query brings them, without a database in the measure.
class Linhas : public kdv::data::DataSet {
public:
    // The connection name is only what the base class asks for; fetch is overridden, so the rows
    // come from memory.
    Linhas() : DataSet(kdv::data::ConnectionFamily::Bde, QStringLiteral("db")) {}

private:
    kdv::db::ResultSet fetch() override {
        kdv::db::ResultSet r;
        r.columns = {{QStringLiteral("ID"), QStringLiteral("int"), QMetaType::Int},
                     {QStringLiteral("NOME"), QStringLiteral("varchar(60)"), QMetaType::QString},
                     {QStringLiteral("DTINCL"), QStringLiteral("datetime"), QMetaType::QDateTime},
                     {QStringLiteral("DIA"), QStringLiteral("datetime"), QMetaType::QDateTime},
                     {QStringLiteral("VALOR"), QStringLiteral("money"), QMetaType::UnknownType},
                     {QStringLiteral("OBS"), QStringLiteral("varchar(60)"), QMetaType::QString}};
        // Row 901 gets DTINCL 901 minutes after 08:00, which is 23:01 the same day, DIA 2 January
        // because 901 % 900 is 1, and a text in OBS. Every row whose number divides by 3, such as
        // 900, has a null OBS instead.
        const QDateTime inicio(QDate(2024, 1, 1), QTime(8, 0));
        for (int i = 0; i < kRows; ++i)
            r.rows.append(QVariantList{
                i, QStringLiteral("TRANSPORTADORA SÃO JOSÉ %1 LTDA").arg(i), inicio.addSecs(i * 60),
                QDateTime(inicio.date().addDays(i % 900), QTime(0, 0)),
                QVariant::fromValue(kdv::base::Decimal::fromRaw(qint64(i) * 12345)),
                i % 3 ? QVariant(QStringLiteral("observação"))
                      : QVariant(QMetaType(QMetaType::QString))});
        return r;
    }
};

// Opens the data set on the first call only, so later calls cost no fetch.
Linhas& dados() {
    static Linhas linhas;
    if (!linhas.isActive())
        linhas.open();
    return linhas;
}

void BM_ExporterSpreadsheet(benchmark::State& state) {
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("dados.xlsx"));
    const kdv::exporting::Exporter exporter(kdv::exporting::Exporter::dataSetOptions());
    for (auto _ : state) {
        // The table is rebuilt from the data set on every pass and the file is written to the same
        // path each time.
        const kdv::exporting::ExportResult r = exporter.exportTable(
            kdv::exporting::tableFromDataSet(dados(), exporter.options()), arquivo);
        if (!r.written)
            state.SkipWithError("the exporter wrote nothing");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// The part of the exporter's time spent turning the values into the cells' texts.
void BM_CellTexts(benchmark::State& state) {
    const kdv::exporting::ExportOptions options = kdv::exporting::Exporter::dataSetOptions();
    for (auto _ : state)
        benchmark::DoNotOptimize(kdv::exporting::tableFromDataSet(dados(), options));
    state.SetItemsProcessed(state.iterations() * kRows);
}

// The same texts in the same cells, prepared before the measure, through the library alone.
void BM_LibxlsxwriterStraight(benchmark::State& state) {
    QTemporaryDir dir;
    // The library takes char pointers, so the paths are kept as UTF-8 arrays that live through the
    // whole loop. pasta is not const because tmpdir is a plain char pointer.
    const QByteArray arquivo = dir.filePath(QStringLiteral("dados.xlsx")).toUtf8();
    QByteArray pasta = dir.path().toUtf8();
    const kdv::exporting::Exporter exporter(kdv::exporting::Exporter::dataSetOptions());
    const kdv::exporting::ExportTable tabela =
        kdv::exporting::tableFromDataSet(dados(), exporter.options());
    // Row 0 holds the captions and data row i sits at i + 1, so the indexes are also the sheet's
    // row numbers. Converting to UTF-8 here keeps that work out of the measure.
    std::vector<std::vector<QByteArray>> celulas;
    celulas.push_back({});
    for (const QString& c : tabela.captions)
        celulas.back().push_back(c.toUtf8());
    for (const QStringList& linha : tabela.rows) {
        celulas.push_back({});
        for (const QString& c : linha)
            celulas.back().push_back(c.toUtf8());
    }
    for (auto _ : state) {
        lxw_workbook_options opcoes{};
        // In this mode the library flushes a row once a later one is started, so cells must be
        // written in row order, and the loop over rows has to stay the outer one.
        opcoes.constant_memory = LXW_TRUE;
        opcoes.tmpdir = pasta.data();
        lxw_workbook* book = workbook_new_opt(arquivo.constData(), &opcoes);
        lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
        worksheet_set_column(sheet, 0, lxw_col_t(tabela.captions.size() - 1), 20, nullptr);
        // Empty texts are skipped and leave no cell in the sheet.
        for (size_t r = 0; r < celulas.size(); ++r)
            for (size_t c = 0; c < celulas[r].size(); ++c)
                if (!celulas[r][c].isEmpty())
                    worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c),
                                           celulas[r][c].constData(), nullptr);
        // Closing is what assembles the file, and it also frees the workbook, so book may not be
        // used afterwards. It belongs inside the timed loop.
        if (workbook_close(book) != LXW_NO_ERROR)
            state.SkipWithError("libxlsxwriter wrote nothing");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

}  // namespace

BENCHMARK(BM_CellTexts)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Offscreen is only the default: a platform already set in the environment is kept. This has
    // to come before QApplication, which reads it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);  // the exporter shows its progress window
    // Generates the rows now, so the first benchmark does not pay for them.
    dados();
    kdv::bench::emRodadas([] {
        benchmark::RegisterBenchmark("BM_ExporterSpreadsheet", BM_ExporterSpreadsheet)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_LibxlsxwriterStraight", BM_LibxlsxwriterStraight)
            ->Unit(benchmark::kMillisecond);
    });
    benchmark::Initialize(&argc, argv);
    kdv::bench::TimeKeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // BM_CellTexts takes no part in this ratio.
    reporter.razao("Exporter / straight libxlsxwriter, 100,000 rows", "BM_ExporterSpreadsheet",
                   "BM_LibxlsxwriterStraight", 1.5);
    benchmark::Shutdown();
    return 0;
}
