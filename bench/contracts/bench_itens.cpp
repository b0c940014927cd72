// The items tab's list of a contract with 2,000 items: the list procedure (descriptions, flags
// and sub-item counts), the managed-vehicle pass and the colour rules of every row, into the
// grid; against the same select stepped on the bare SQLite C API in the same run (goal: at most
// 1.5).

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "bench/BancoBench.h"
#include "bench/CaixasNoConsole.h"
#include "bench/SelectPuro.h"
#include "bench/TimeKeepingReporter.h"
#include "contracts/AbaServicosContrato.h"
#include "contracts/UCadContratoNew.h"
#include "core/lib/Parametros.h"
#include "platform/base/MessageService.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/RowColorDelegate.h"
#include "platform/data/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionData.h"
#include "platform/forms/Forms.h"

namespace {

// Seeds a temporary SQLite database with one contract, then times two ways of reading its items:
// through the contract window's services tab, colours included, and through a hand-written select.
// main points the shared folder at a directory before seeding, because the seeding and the bare
// select both dereference it. The window and the select work on the same database in one process,
// so the reporter can divide one time by the other. The seed keeps every item valid in March 2025,
// the month both sides ask for.
constexpr int kItens = 2000;
// Service codes run from 101 to 160, and the item insert wraps on this count, so every item finds
// its service.
constexpr int kServicos = 60;
// The seed script spells out customer 101 and contract 5 as literals, so a change to either
// constant must be made in the SQL too.
constexpr int kCliente = 101;
constexpr int kContrato = 5;
QTemporaryDir* folder = nullptr;

// One transaction holds the more than 2,700 inserts, which spares a commit for each. Values depend
// only on the remainder of the item number, so each run gets the same mix of units, mandatory
// flags and sub-items.
void buildDatabase() {
    kdv::db::Connection& c = kdv::bench::criaBanco(*folder, {"db"}, true);
    kdv::Parametros().setValue(QStringLiteral("CODUSR"), QStringLiteral("7"));
    auto run = [&c](const QString& sql, const kdv::db::Params& p = {}) { c.execute(sql, p); };
    c.beginTransaction();
    run(QStringLiteral(
        "INSERT INTO OP (CDOP, CDGRUPO, DSNOMEOP) VALUES (7, 1, 'OPERADOR SETE');"
        "INSERT INTO CADASTROPFJ (CdPFJ, nrCGCCPF, dsNome) VALUES (101, '22333444000181', "
        "'ALIMENTOS BOA MESA S.A.');"
        "INSERT INTO CLIENTE (cdCli, flsituacao) VALUES (101, 1);"
        "INSERT INTO FATFONTEPAGADORA (CDFONTEPAGADORA, DSFONTEPAGADORA) VALUES (1, 'Cliente');"
        "INSERT INTO FATUNIDADEFATURAMENTO (CDUNIDADEFATURAMENTO, DSUNIDADEFATURAMENTO, "
        "FLPERMITEITEMPERCENTUAL) VALUES (1, 'mensal', 0), (7, 'percentual', 1);"
        "INSERT INTO FATSERVICOSOBRIGATORIOS (CDPRODUTOFATURAMENTO, DSCORLINHA) VALUES (1, "
        "'clYellow');"
        "INSERT INTO FATCONTRATO (CDCONTRATO, CDCLI, FLSITUACAO, CDTPCONTRATO, DTINICONTRATO, "
        "DTFIMCONTRATO) VALUES (5, 101, 1, 3, '2024-01-01 00:00:00.000', "
        "'2026-12-31 23:59:59.000')"));
    // Every tenth service is a package: codes 110, 120 and so on up to 160, six in all.
    for (int s = 1; s <= kServicos; ++s)
        run(QStringLiteral("INSERT INTO FATPRODUTOFATURAMENTO (CDPRODUTOFATURAMENTO, "
                           "DSPRODUTOFATURAMENTO, FLPACOTE) VALUES (:s, CONCAT('SERVIÇO ', :s), "
                           ":p)"),
            {{QStringLiteral("s"), 100 + s}, {QStringLiteral("p"), s % 10 == 0 ? 1 : 0}});
    // Item 42, for example, gets service 143, unit 7 because 42 divides by 7, value 42.25, no
    // mandatory flag, and a sub-item because 42 divides by 3. The number is also bound to VLSEQNF,
    // so the first sort key has no ties.
    for (int i = 1; i <= kItens; ++i) {
        run(QStringLiteral(
                "INSERT INTO FATITEMCONTRATO (CDITEMCONTRATO, CDCONTRATO, CDPRODUTOFATURAMENTO, "
                "CDUNIDADEFATURAMENTO, VLPRODUTOFATURAMENTO, DTVIGENCIA, DTTERMINO, VLSEQNF, "
                "CDFONTEPAGADORA, FLITEMOBRIGATORIO, NRCGCCPFPAGADOR, CDOPINCL, DTINCL) VALUES "
                "(:i, 5, :s, :u, :v, '2025-01-01 00:00:00.000', '2025-12-31 23:59:59.000', :i, "
                "1, :o, '22333444000181', 7, '2024-12-01 10:00:00.000')"),
            {{QStringLiteral("i"), i},
             {QStringLiteral("s"), 101 + i % kServicos},
             {QStringLiteral("u"), i % 7 == 0 ? 7 : 1},
             {QStringLiteral("v"), QString::number(i % 50) + QStringLiteral(".25")},
             {QStringLiteral("o"), i % 5 == 0 ? 1 : 0}});
        // 666 items get one sub-item row; the select counts 1 for these and 0 for the others.
        if (i % 3 == 0)
            run(QStringLiteral("INSERT INTO FATITEMCONTRATOPACOTE (CDITEMCONTRATO, "
                               "CDPRODUTOFATURAMENTO) VALUES (:i, 101)"),
                {{QStringLiteral("i"), i}});
    }
    c.commit();
}

// The procedure's select as a developer would write it for SQLite (the same joins and counts).
const char* const kSelect = R"(
SELECT I.*, S.DSPRODUTOFATURAMENTO, U.DSUNIDADEFATURAMENTO,
  UF.DSUNIDADEFATURAMENTO AS DSUNIDADEFATURAMENTOFRANQUIA,
  ST.DSPRODUTOFATURAMENTO AS DSPRODUTOFATURAMENTOTRANSBORDO,
  UT.DSUNIDADEFATURAMENTO AS DSUNIDADEFATURAMENTOTRANSBORDO, F.DSFONTEPAGADORA,
  PJ.DSNOME AS DSCLIENTEPAGADOR, CC.DSCENTROCUSTOCLIENTE, CR.DSCENTRORECEITA,
  E.DSEMPRESAFATURAMENTO, UD.DSUNIDADEFATURAMENTO AS DSUNIDADEFATURAMENTODESCONTO,
  UC.DSUNIDADEFATURAMENTO AS DSUNIDADEFATURAMENTOCARENCIA, N.DSTIPONCONF,
  CL.DSDESC AS DSCLASSENCONF, OI.DSNOMEOP AS DSOPINCL, OA.DSNOMEOP AS DSOPALTER,
  S.FLTIPOSERVICO, S.FLPACOTE, S.FLPERMITECONTRATOVEICULO,
  IFNULL(U.FLPERMITEITEMPERCENTUAL, 0) AS FLPERCENTUAL,
  (SELECT COUNT(*) FROM FATITEMCONTRATOPACOTE P WHERE P.CDITEMCONTRATO = I.CDITEMCONTRATO)
    AS QTITENSPACOTE,
  (SELECT COUNT(*) FROM FATITEMCONTRATOPERCENTUAL L WHERE L.CDITEMCONTRATO = I.CDITEMCONTRATO)
    AS QTITENSPERCENTUAL
FROM FATITEMCONTRATO I
  LEFT JOIN FATPRODUTOFATURAMENTO S ON S.CDPRODUTOFATURAMENTO = I.CDPRODUTOFATURAMENTO
  LEFT JOIN FATUNIDADEFATURAMENTO U ON U.CDUNIDADEFATURAMENTO = I.CDUNIDADEFATURAMENTO
  LEFT JOIN FATUNIDADEFATURAMENTO UF ON UF.CDUNIDADEFATURAMENTO = I.CDUNIDADEFATFRANQUIA
  LEFT JOIN FATPRODUTOFATURAMENTO ST ON ST.CDPRODUTOFATURAMENTO = I.CDPRODUTOFATURAMENTOTRANSBORDO
  LEFT JOIN FATUNIDADEFATURAMENTO UT ON UT.CDUNIDADEFATURAMENTO = I.CDUNIDADEFATTRANSBORDO
  LEFT JOIN FATFONTEPAGADORA F ON F.CDFONTEPAGADORA = I.CDFONTEPAGADORA
  LEFT JOIN FATCENTROCUSTOCLIENTE CC ON CC.CDCENTROCUSTOCLIENTE = I.CDCENTROCUSTOCLIENTE
  LEFT JOIN FATCENTRORECEITA CR ON CR.CDCENTRORECEITA = I.CDCENTRORECEITA
  LEFT JOIN FATEMPRESAFATURAMENTO E ON E.CDEMPRESAFATURAMENTO = I.CDEMPRESAFATURAMENTO
  LEFT JOIN FATUNIDADEFATURAMENTO UD ON UD.CDUNIDADEFATURAMENTO = I.CDUNIDADEFATDESCONTO
  LEFT JOIN FATUNIDADEFATURAMENTO UC ON UC.CDUNIDADEFATURAMENTO = I.CDUNIDADEFATCARENCIA
  LEFT JOIN TIPONCONF N ON N.CDTPNCONF = I.CDTPNCONF
  LEFT JOIN COMBOFIXA CL ON CL.DSCHAVE = 'NCONFCLASSE' AND CL.CDCODIGO = I.CDCLASSENCONF
  LEFT JOIN (SELECT NRCGCCPF, MIN(DSNOME) AS DSNOME FROM CADASTROPFJ GROUP BY NRCGCCPF) PJ
    ON PJ.NRCGCCPF = RTRIM(I.NRCGCCPFPAGADOR)
  LEFT JOIN OP OI ON OI.CDOP = I.CDOPINCL LEFT JOIN OP OA ON OA.CDOP = I.CDOPALTER
WHERE I.CDCONTRATO = ? AND I.DTVIGENCIA <= ? AND (I.DTTERMINO IS NULL OR I.DTTERMINO >= ?)
ORDER BY I.VLSEQNF, I.DTVIGENCIA, I.CDITEMCONTRATO)";

void bareSelect(benchmark::State& state) {
    kdv::bench::selectPuro(
        state, kdv::bench::arquivoBanco(*folder), kSelect,
        [](sqlite3_stmt* stmt) {
            // Positions follow the question marks: contract, end of month, start of month. An item
            // counts when it starts by the month's end and does not end before its beginning,
            // hence the later date comes first.
            sqlite3_bind_int(stmt, 1, kContrato);
            // SQLITE_STATIC makes SQLite keep the pointer without copying, which holds because a
            // string literal outlives the statement.
            sqlite3_bind_text(stmt, 2, "2025-03-31 23:59:59.000", -1, SQLITE_STATIC);
            sqlite3_bind_text(stmt, 3, "2025-03-01 00:00:00.000", -1, SQLITE_STATIC);
        },
        kItens);
}

// "Recarregar serviços": the month's items read again, checked and coloured row by row.
void listaItens(benchmark::State& state) {
    kdv::bench::CaixasNoConsole caixas;
    kdv::ui::MessageService::install(&caixas);
    std::unique_ptr<TfrmCadContratoNew> w(kdv::forms::Forms::create<TfrmCadContratoNew>(nullptr));
    // Customer, window setup and month are settled before the loop, so their cost stays out of the
    // measured time.
    w->CdCliente = kCliente;
    w->Inicializa();
    kdv::contracts::AbaServicosContrato& aba = *w->abaServicos;
    aba.referencia->defineMes(3, 2025);
    // Fetched once and reused in every pass, which relies on a reload keeping the same model
    // object in the grid.
    QAbstractItemModel* modelo = aba.tvServicos->model();
    for (auto _ : state) {
        aba.btnReverterServicoClick();
        // A short or overfull list would make the ratio meaningless, so a wrong count aborts the
        // run.
        if (aba.qryServicosContratados->recordCount() != kItens)
            qFatal("tab: %d rows", aba.qryServicosContratados->recordCount());
        // Asking for the appearance of two cells per row runs the colour rules without painting:
        // 4,000 calls for 2,000 rows. The sum only gives the results a use, so the compiler cannot
        // drop them.
        int pintadas = 0;
        for (int r = 0; r < modelo->rowCount(); ++r)
            for (int c : {0, 8})
                pintadas += aba.corServicos->appearance(modelo->index(r, c), false).bold;
        benchmark::DoNotOptimize(pintadas);
    }
    // The message handler is a local of this function, so it is uninstalled before it goes out of
    // scope.
    kdv::ui::MessageService::install(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plugin when the QApplication is built, so this must come first; no
    // display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    folder = &dir;
    buildDatabase();
    kdv::bench::emRodadas([] {
        // A fixed iteration count becomes part of the benchmark's name, as in
        // items_tab/iterations:10. The ratio below looks results up by that full name, so the
        // number must change in both places.
        benchmark::RegisterBenchmark("items_tab", listaItens)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(10);
        benchmark::RegisterBenchmark("bare_select", bareSelect)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(10);
    });
    benchmark::Initialize(&argc, argv);
    kdv::bench::TimeKeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.razao("items tab / bare select", "items_tab/iterations:10",
                   "bare_select/iterations:10", kdv::bench::kMetaAcaoJanela);
    // Runs while dir still exists, since its destructor deletes the folder with the database
    // files.
    kdv::db::Connection::removeAll();
    return 0;
}
