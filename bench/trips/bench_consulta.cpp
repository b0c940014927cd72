// The trip-authorization list over 10,000 trips: the consult's re-query into its grid against
// the same statement stepped on the bare SQLite C API (goal: at most 1.5), and that statement,
// whose texts come from database functions, against one that joins the tables instead, both on
// the bare API (goal: at most 3).

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>

#include "bench/BancoPuro.h"
#include "bench/CaixasNoConsole.h"
#include "bench/TimeKeepingReporter.h"
#include "core/lib/Parametros.h"
#include "db/EmbeddedSchema.h"
#include "db/procedures/EmbeddedProcedures.h"
#include "platform/base/Decimal.h"
#include "platform/base/MessageService.h"
#include "platform/data/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionData.h"
#include "platform/db/FunctionRegistry.h"
#include "platform/db/TsqlFunctions.h"
#include "platform/db/TsqlRewriter.h"
#include "platform/forms/Forms.h"
#include "trips/ConsultaViagens.h"
#include "trips/UConsViag.h"

namespace {

// The load below writes operator 7 and company 211 as literals in its SQL, so changing these
// constants alone would leave the queries with no rows.
constexpr int kTrips = 10000;
constexpr int kOperador = 7;
constexpr int kEmpresa = 211;
QTemporaryDir* folder = nullptr;

QString databaseFile() {
    return folder->filePath(QStringLiteral("bench.db"));
}

// Ten customers of the operator's group, 200 drivers, 50 cities, 20 routes, 12 products; each
// trip with two products, a driver, a carrier, two cities and a route of its own mix.
void buildDatabase() {
    QString error;
    if (!kdv::db::createEmbeddedDatabase(databaseFile(), kdv::db::DatabaseKind::Business, &error))
        qFatal("%s", qPrintable(error));
    kdv::db::registerEmbeddedProcedures();
    kdv::db::Connection& c = kdv::db::Connection::named(QStringLiteral("db"));
    c.setConnectionString(
        kdv::db::ConnectionData::embedded(folder->path(), QStringLiteral("bench.db")).toString());
    kdv::Parametros().setValue(QStringLiteral("CODUSR"), QString::number(kOperador));
    auto run = [&c](const QString& sql, const kdv::db::Params& p = {}) { c.execute(sql, p); };
    c.beginTransaction();
    // No code is given for the group, while the operator and the customers below name it as 1, the
    // first number in a new table.
    run(QStringLiteral("INSERT INTO grupousuario (dsNomeGrupo) VALUES ('BENCH')"));
    run(
        QStringLiteral("INSERT INTO OP (CDOP, CDGRUPO, DSNOMEACESSO, DSNOMEOP) VALUES (7, 1, "
                       "'SETE', 'OPERADOR SETE')"));
    // The only state: all 50 cities carry its code 35, so a city reads as "CIDADE 2/SP" in the
    // list.
    run(
        QStringLiteral("INSERT INTO estado (cdUF, dsNomeUF, dsSiglaUF) VALUES (35, 'SAO PAULO', "
                       "'SP')"));
    run(QStringLiteral("INSERT INTO EmpRastreamento (CdEmpRastrea) VALUES (211)"));
    run(
        QStringLiteral("INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, dsNome) VALUES (211, 'J', "
                       "'RASTREADORA')"));
    // Companies, customers, carriers and drivers share CADASTROPFJ, so each kind has its own range
    // of codes: 211, 101 to 110, 301 to 310 and 1001 to 1200. GRUPOUSUARIOCLI ties the customers
    // to group 1, through which operator 7 may see their trips.
    for (int i = 1; i <= 10; ++i) {
        run(QStringLiteral("INSERT INTO Cliente (cdCli, flsituacao) VALUES (:c, 1)"),
            {{QStringLiteral("c"), 100 + i}});
        run(QStringLiteral("INSERT INTO GRUPOUSUARIOCLI (cdGrupo, cdCli) VALUES (1, :c)"),
            {{QStringLiteral("c"), 100 + i}});
        run(QStringLiteral("INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, dsNome) VALUES (:c, "
                           "'J', :n)"),
            {{QStringLiteral("c"), 100 + i},
             {QStringLiteral("n"), QStringLiteral("CLIENTE %1").arg(i)}});
        run(QStringLiteral("INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, dsNome) VALUES (:c, "
                           "'J', :n)"),
            {{QStringLiteral("c"), 300 + i},
             {QStringLiteral("n"), QStringLiteral("TRANSPORTADORA %1").arg(i)}});
    }
    // The base of 10000000000 keeps every number at 11 digits, the length that the joined select
    // formats. Driver 1 has 10000007919, shown as 100.000.079-19.
    for (int i = 1; i <= 200; ++i)
        run(QStringLiteral("INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, nrCGCCPF, dsNome) "
                           "VALUES (:c, 'F', :cpf, :n)"),
            {{QStringLiteral("c"), 1000 + i},
             {QStringLiteral("cpf"), QStringLiteral("%1").arg(10000000000LL + i * 7919LL)},
             {QStringLiteral("n"), QStringLiteral("MOTORISTA %1").arg(i)}});
    for (int i = 1; i <= 50; ++i)
        run(QStringLiteral("INSERT INTO CIDADE (cdCid, CDUF, DSNOMECID) VALUES (:c, 35, :n)"),
            {{QStringLiteral("c"), i}, {QStringLiteral("n"), QStringLiteral("CIDADE %1").arg(i)}});
    for (int i = 1; i <= 20; ++i)
        run(QStringLiteral("INSERT INTO rota (cdRota, dsRota, flTipoRota) VALUES (:c, :n, :t)"),
            {{QStringLiteral("c"), i},
             {QStringLiteral("n"), QStringLiteral("ROTA %1").arg(i)},
             {QStringLiteral("t"), 1 + i % 2}});
    for (int i = 1; i <= 12; ++i)
        run(QStringLiteral("INSERT INTO Produtos (cdProd, dsProd) VALUES (:c, :n)"),
            {{QStringLiteral("c"), i}, {QStringLiteral("n"), QStringLiteral("PRODUTO %1").arg(i)}});
    const QDateTime inicio(QDate(2024, 1, 1), QTime(8, 0));
    // Every reference is a remainder of v, so it always lands on a row loaded above, and the joins
    // find a name for each one.
    for (int v = 1; v <= kTrips; ++v) {
        // Runs from 1 to 200. The trip stores both the driver's code, 1000 + mot, and the number
        // computed by the same formula as in the driver's own record, so the two agree: trip 200
        // gives mot = 1, driver 1001.
        const int mot = 1 + v % 200;
        // The situation cycles through 0 to 3, so all four texts appear. Customer and carrier move
        // together: trip 10 has 101 and 301, trip 11 has 102 and 302. The plate is padded to four
        // digits, ABC0007 for trip 7, and trip 10000 wraps to ABC0000. Trips start ten minutes
        // apart and are planned to last one day, 86,400 seconds; the actual start reuses the
        // planned one.
        run(QStringLiteral(
                "INSERT INTO VIAGEM (cdViag, cdMonitViag, flSituacao, CdCli, CdTransp, "
                "cdEmpRastrea, cdEndRastr, nrPlacaCavalo, cdMot1, nrCPFMot1, cdCidOrig, CdCidDest, "
                "cdRota, dtPrevIni, dtPrevFim, dtIni, CdOpIncl, cdOpInicio, vlCarga) VALUES (:v, "
                ":v, :s, :cli, :tr, 211, :rast, :placa, :mot, :cpf, :o, :d, :rota, :pi, :pf, :pi, "
                "7, 7, :valor)"),
            {{QStringLiteral("v"), v},
             {QStringLiteral("s"), v % 4},
             {QStringLiteral("cli"), 101 + v % 10},
             {QStringLiteral("tr"), 301 + v % 10},
             {QStringLiteral("rast"), QStringLiteral("R%1").arg(v % 500)},
             {QStringLiteral("placa"),
              QStringLiteral("ABC%1").arg(v % 10000, 4, 10, QLatin1Char('0'))},
             {QStringLiteral("mot"), 1000 + mot},
             {QStringLiteral("cpf"), QStringLiteral("%1").arg(10000000000LL + mot * 7919LL)},
             {QStringLiteral("o"), 1 + v % 50},
             {QStringLiteral("d"), 1 + (v * 7) % 50},
             {QStringLiteral("rota"), 1 + v % 20},
             {QStringLiteral("pi"), inicio.addSecs(v * 600)},
             {QStringLiteral("pf"), inicio.addSecs(v * 600 + 86400)},
             {QStringLiteral("valor"),
              QVariant::fromValue(kdv::base::Decimal::fromInt(1000 + v))}});
        // The two products are 5 apart in a cycle of 12, so a trip never gets the same one twice.
        // Trip 7 has 8 and 1, which the joined select lists in text order as "PRODUTO 1, PRODUTO
        // 8".
        run(QStringLiteral("INSERT INTO viagprod (cdViag, cdProd) VALUES (:v, :a), (:v, :b)"),
            {{QStringLiteral("v"), v},
             {QStringLiteral("a"), 1 + v % 12},
             {QStringLiteral("b"), 1 + (v + 5) % 12}});
    }
    c.commit();
}

// The consult's statement for every trip of the tracking company.
kdv::trips::ComandoConsulta comando() {
    // Only company and operator are filled in. bareFunctions and reexecutaConsulta both take their
    // statement from here, which is what makes their times comparable.
    kdv::trips::FiltroViagens f;
    f.cdEmpRastrea = kEmpresa;
    f.cdOperador = kOperador;
    return kdv::trips::montaConsultaViagens(f);
}

// The same rows with joins in place of the functions (the SQLite text a developer would write).
const char* const kJuncoes = R"(
SELECT DISTINCT v.*, v.cdmonitviag AS cdmonit,
  IFNULL(oi.DSNOMEACESSO, '') AS dsNomeOpInclViag, IFNULL(oin.DSNOMEACESSO, '') AS dsNomeOpInicioViag,
  IFNULL(oe.DSNOMEACESSO, '') AS dsNomeOpEnceViag,
  IFNULL((SELECT group_concat(dsProd, ', ') FROM (SELECT p.dsProd FROM viagprod vp
     JOIN Produtos p ON p.cdProd = vp.cdProd WHERE vp.cdViag = v.cdViag ORDER BY p.dsProd)), '')
     AS dsProdutosViag,
  CASE WHEN length(v.nrCPFMot1) = 11 THEN substr(v.nrCPFMot1, 1, 3) || '.' ||
     substr(v.nrCPFMot1, 4, 3) || '.' || substr(v.nrCPFMot1, 7, 3) || '-' || substr(v.nrCPFMot1, 10, 2)
     ELSE IFNULL(v.nrCPFMot1, '') END || '/' || IFNULL(m.dsNome, '') AS nrCPFNomeMot1,
  CASE IFNULL(v.flSituacao, 0) WHEN 0 THEN 'NOVA' WHEN 1 THEN 'EM ANDAMENTO' WHEN 2 THEN 'CONCLUÍDA'
     WHEN 3 THEN 'CANCELADA' ELSE '' END AS dsSituacaoViag,
  IFNULL(co.DSNOMECID || '/' || IFNULL(eo.dsSiglaUF, ''), '') AS dsCidadeUFOrig,
  IFNULL(cd.DSNOMECID || '/' || IFNULL(ed.dsSiglaUF, ''), '') AS dsCidadeUFDest,
  r.flTipoRota, IFNULL(r.dsRota, '') AS dsRota,
  IFNULL(er.dsNome, '') AS dsNomeEmpRastrea, IFNULL(tr.dsNome, '') AS dsNomeTransp,
  IFNULL(cl.dsNome, '') AS dsNomeCli
FROM VIAGEM v
  LEFT JOIN rota r ON r.cdRota = v.cdRota
  LEFT JOIN OP oi ON oi.CDOP = v.CdOpIncl
  LEFT JOIN OP oin ON oin.CDOP = v.cdOpInicio
  LEFT JOIN OP oe ON oe.CDOP = v.CdOpEncerra
  LEFT JOIN CADASTROPFJ m ON m.CdPFJ = v.cdMot1
  LEFT JOIN CIDADE co ON co.cdCid = v.cdCidOrig LEFT JOIN estado eo ON eo.cdUF = co.CDUF
  LEFT JOIN CIDADE cd ON cd.cdCid = v.CdCidDest LEFT JOIN estado ed ON ed.cdUF = cd.CDUF
  LEFT JOIN CADASTROPFJ er ON er.CdPFJ = v.cdEmpRastrea
  LEFT JOIN CADASTROPFJ tr ON tr.CdPFJ = v.CdTransp
  LEFT JOIN CADASTROPFJ cl ON cl.CdPFJ = v.CdCli
WHERE v.cdEmpRastrea = ? AND v.CdCli IN (SELECT c.cdCli FROM Cliente c JOIN GRUPOUSUARIOCLI g
  ON g.cdCli = c.cdCli JOIN OP o ON o.CDGRUPO = g.cdGrupo WHERE o.CDOP = ?)
ORDER BY v.cdViag)";

// Steps every row and reads every column as text, as a grid would show it.
qint64 stepAll(sqlite3_stmt* stmt) {
    // Expects a statement already bound and not yet stepped. The reset at the end leaves it ready
    // for the next call with its bindings kept, so the callers bind once, before their loops. The
    // sum of the text lengths is returned to give the reads a visible result; a NULL column counts
    // as zero.
    qint64 total = 0;
    const int columns = sqlite3_column_count(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        for (int i = 0; i < columns; ++i)
            total += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                                       sqlite3_column_bytes(stmt, i))
                         .size();
    sqlite3_reset(stmt);
    return total;
}

// A read-only connection outside the program's own, with the functions that the consult's
// statement calls registered on it. Both bare benchmarks use it, so the two start from the same
// kind of handle.
struct BareHandle {
    sqlite3* db = nullptr;
    // The registered functions are given this member's address, so the object has to stay where it
    // was built for as long as db is open.
    kdv::db::IdentityValues identity;
    BareHandle() {
        db = kdv::bench::abrePuro(databaseFile(), SQLITE_OPEN_READONLY);
        kdv::db::registerTsqlFunctions(db, &identity);
        int count = 0;
        // The functions written for the database are added after the T-SQL ones. The count that
        // since fills in is not used here.
        kdv::db::registerUserFunctions(db, kdv::db::FunctionRegistry::instance().since(0, &count));
    }
    // Closing in the destructor body means that identity still exists while the connection goes
    // away, since members are destroyed only afterwards. Statements must be finalized by the
    // benchmark before this runs.
    ~BareHandle() { sqlite3_close_v2(db); }
};

void bareFunctions(benchmark::State& state) {
    BareHandle h;
    const kdv::trips::ComandoConsulta c = comando();
    // The consult writes T-SQL, which SQLite cannot prepare as it stands; planTsql gives the
    // SQLite text and the list of its parameters in order. Planning happens once, outside the
    // loop, so its cost is not part of this baseline.
    const kdv::db::StatementPlan& plan = kdv::db::planTsql(c.sql)->statements.first();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(h.db, plan.sql.constData(), int(plan.sql.size()), &stmt, nullptr) !=
        SQLITE_OK)
        qFatal("%s", sqlite3_errmsg(h.db));
    // SQLite numbers parameters from 1, the plan from 0, hence i + 1. Names are matched without
    // regard to case, and a name the plan lists more than once is bound at each place. A parameter
    // with no match would stay NULL. Binding everything as an integer is enough because the filter
    // holds only codes; a text value would become 0.
    for (int i = 0; i < plan.params.size(); ++i)
        for (const auto& [nome, valor] : c.params.named())
            if (nome.compare(plan.params[i].name, Qt::CaseInsensitive) == 0)
                sqlite3_bind_int64(stmt, i + 1, valor.toLongLong());
    qint64 total = 0;
    for (auto _ : state)
        total += stepAll(stmt);
    benchmark::DoNotOptimize(total);
    sqlite3_finalize(stmt);
}

// The other side of the second ratio: same handle and same stepAll, so the difference in time
// comes from the two statements alone.
void bareJoins(benchmark::State& state) {
    BareHandle h;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(h.db, kJuncoes, -1, &stmt, nullptr) != SQLITE_OK)
        qFatal("%s", sqlite3_errmsg(h.db));
    // The first parameter is the company, the second the operator whose group limits the
    // customers. Operator 7 leads to group 1, from there to customers 101 to 110, and so to every
    // trip loaded.
    sqlite3_bind_int(stmt, 1, kEmpresa);
    sqlite3_bind_int(stmt, 2, kOperador);
    qint64 total = 0;
    for (auto _ : state)
        total += stepAll(stmt);
    benchmark::DoNotOptimize(total);
    sqlite3_finalize(stmt);
}

void reexecutaConsulta(benchmark::State& state) {
    // The service keeps a pointer to this local, which is why nullptr is installed at the end.
    kdv::bench::CaixasNoConsole caixas;
    kdv::ui::MessageService::install(&caixas);
    std::unique_ptr<TfrmConsAutEmb> w(kdv::forms::Forms::create<TfrmConsAutEmb>(nullptr));
    // the list as a search by the tracking company leaves it (the search page asks one of its
    // main fields besides, which would narrow the list)
    w->QueryCons->close();
    // The statement and parameters are placed straight into the window's dataset, closed just
    // before, so that ReexecutaConsulta has the full list to run again.
    const kdv::trips::ComandoConsulta c = comando();
    w->QueryCons->setSql(c.sql);
    w->QueryCons->setParams(c.params);
    w->QueryCons->open();
    // Checked once, before the timing: all 10,000 trips must pass the company and customer
    // conditions, or the window would be measured on a shorter list than the bare statement.
    if (w->QueryCons->recordCount() != kTrips)
        qFatal("listed %d trips", w->QueryCons->recordCount());
    // Starting from record 5000 makes the re-query begin with the grid in the middle of the list
    // instead of on its first row.
    w->QueryCons->setRecNo(kTrips / 2);
    for (auto _ : state)
        w->ReexecutaConsulta();
    benchmark::DoNotOptimize(w->QueryCons->recNo());
    kdv::ui::MessageService::install(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    // Set before QApplication is built, because that is when Qt loads its platform plugin; the
    // window then needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    // databaseFile reads this pointer, so it is set before buildDatabase and stays valid until
    // main returns.
    folder = &dir;
    buildDatabase();
    // Ten iterations each, fewer than a small list would allow, as every one goes through 10,000
    // trips. The number becomes part of the names that razao is given below.
    kdv::bench::emRodadas([] {
        benchmark::RegisterBenchmark("reexecuta_consulta", reexecutaConsulta)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(10);
        benchmark::RegisterBenchmark("bare_with_functions", bareFunctions)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(10);
        benchmark::RegisterBenchmark("bare_with_joins", bareJoins)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(10);
    });
    benchmark::Initialize(&argc, argv);
    kdv::bench::TimeKeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.razao("ReexecutaConsulta / bare statement", "reexecuta_consulta/iterations:10",
                   "bare_with_functions/iterations:10", kdv::bench::kMetaAcaoJanela);
    // bare_with_functions serves twice: as the base of the first ratio and as the measured side of
    // this one, where the limit of 3 is written directly.
    reporter.razao("functions / joins, bare", "bare_with_functions/iterations:10",
                   "bare_with_joins/iterations:10", 3);
    // Closes the program's connections while the temporary folder still exists; dir removes it on
    // return.
    kdv::db::Connection::removeAll();
    return 0;
}
