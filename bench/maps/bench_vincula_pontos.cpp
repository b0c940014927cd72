// Linking all listed support points to a customer: TfrmPApoioCliente's link-all (each link with
// its route stops through IncluiPontoNasRotas, keys from the counter) for 2,000 points on the
// demo database, against the statements it cannot do without on the connection, in the same
// run: its reads (the links there are, the passages without a stop, the list shown again) and
// the same rows written by plain prepared inserts in one transaction (goal: a ratio of at most
// 1.5).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QList>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "bench/TimeKeepingReporter.h"
#include "core/lib/Parametros.h"
#include "core/lib/UBuscaID.h"
#include "db/DemoInstallation.h"
#include "db/procedures/EmbeddedProcedures.h"
#include "maps/customer/RegistraJanelas.h"
#include "maps/customer/UPApoioCliente.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionData.h"
#include "platform/forms/WindowRegistry.h"

namespace {

using kdv::db::Connection;
using kdv::db::Params;

constexpr int kPontos = 2000;
constexpr int kPrimeiro = 1001;  // above the demo's points
constexpr int kCliente = 101;    // the demo customer with routes 1 and 2
// Must divide kPontos evenly. With 2,050 points the setup would still make 20 stretches per route,
// and the last 50 points would fall on a stretch number that no route has.
constexpr int kPorTrecho = 100;
// Used as the CODUSR parameter, as the window's operator and as CDOP in the plain inserts, so both
// sides write under the same operator.
constexpr int kOperador = 7;

Connection& banco() {
    return Connection::named(QStringLiteral("db"));
}

// Reads the first column of the first row, so the query must return a row, as COUNT(*) does even
// when nothing matches.
int contaLinhas(const QString& sql) {
    return banco().execute(sql).resultSets.first().rows.first().first().toInt();
}

// The demo database grown by 2,000 points, each one on a stretch of route 1 and of route 2 of
// customer 101 (100 points per stretch, after the demo's stretches): two stops per link.
void preparaBanco() {
    static std::unique_ptr<QTemporaryDir> dir;
    // The folder pointer doubles as the mark that setup is done: the second benchmark returns here
    // and works on the same database instead of inserting the points twice.
    if (dir)
        return;
    dir = std::make_unique<QTemporaryDir>();
    // The demo installation as the program makes it, so its scripts get every value they need.
    QString erro;
    if (!kdv::demo::ensureDemoInstallation(dir->path(), dir->filePath(QStringLiteral("Korvid.INI")),
                                           &erro))
        qFatal("demo: %s", qPrintable(erro));
    kdv::db::registerEmbeddedProcedures();
    const QString conexao =
        kdv::db::ConnectionData::embedded(QDir(dir->path()).filePath(kdv::demo::kPastaDados),
                                          kdv::demo::kBancoDemo + QStringLiteral(".db"))
            .toString();
    // Four connection names share one database file, so the rows are the same whichever name the
    // code under test asks for.
    for (const char* nome : {"db", "AdoDbGeral", "ADOConnectDominio", "unidacConnection"})
        Connection::named(QLatin1String(nome)).setConnectionString(conexao);
    kdv::Parametros().setValue(QStringLiteral("CODUSR"), QString::number(kOperador));
    // The pause is replaced by a function that returns at once, so no waiting enters the measured
    // time.
    kdv::lib::setPausaBuscaID([](int) {});
    // Needed before BM_VinculaTodos, which creates its window by name through WindowRegistry.
    kdv::maps::customer::registraJanelas();

    Connection& c = banco();
    c.beginTransaction();
    const int trechos = kPontos / kPorTrecho;
    // Stretch keys are 1000 to 1019 on route 1 and 2000 to 2019 on route 2, with VLSEQ from 10 to
    // 29 on each.
    for (int t = 0; t < trechos; ++t)
        for (int rota : {1, 2})
            c.execute(QStringLiteral("INSERT INTO TRECHOSROTA (CDTRECHO, CDROTA, VLSEQ) VALUES "
                                     "(:t, :r, :s)"),
                      {{QStringLiteral("t"), 1000 * rota + t},
                       {QStringLiteral("r"), rota},
                       {QStringLiteral("s"), 10 + t}});
    // Support point keys run from 1001 to 3000. FLATIVO is written as 1 because kListaDePontos
    // filters on it.
    for (int i = 0; i < kPontos; ++i) {
        const int cdApoio = kPrimeiro + i;
        c.execute(
            QStringLiteral(
                "INSERT INTO PONTOAPOIO (cdapoio, dsrazaosoc, dsfantasia, flsituacao, cdtipoapoio, "
                "dsrua, cdcid, vllat, vllong, nrfone1, cdop, cdopincl, dtincl, flativo) VALUES "
                "(:c, :n, :n, 1, :tipo, 'RODOVIA', 3550308, :lat, :lng, '1190000000', 1, 1, "
                "GETDATE(), 1)"),
            {{QStringLiteral("c"), cdApoio},
             {QStringLiteral("n"), QStringLiteral("AUTO POSTO %1").arg(cdApoio)},
             {QStringLiteral("tipo"), 1 + i % 3},
             {QStringLiteral("lat"), -23.0 - i * 0.001},
             {QStringLiteral("lng"), -46.0 - i * 0.001}});
        // Point i = 250 has cdApoio 1251 and becomes passages 11251 on stretch 1002 and 21251 on
        // stretch 2002, both with VLSEQ 51. The factor 10000 keeps the keys of the two routes
        // apart. BM_InsercoesPreparadas repeats these formulas, so a change here must be made
        // there too.
        for (int rota : {1, 2})
            c.execute(QStringLiteral("INSERT INTO PONTOSTRECHO (CDPONTO, CDTRECHO, VLSEQ, "
                                     "FLTIPOPONTO, CDAPOIO, CDOP, DTINCL) VALUES (:p, :t, :s, 1, "
                                     ":c, 1, GETDATE())"),
                      {{QStringLiteral("p"), rota * 10000 + cdApoio},
                       {QStringLiteral("t"), 1000 * rota + i / kPorTrecho},
                       {QStringLiteral("s"), 1 + i % kPorTrecho},
                       {QStringLiteral("c"), cdApoio}});
    }
    c.commit();
}

QList<int> pontos() {
    QList<int> lista;
    for (int i = 0; i < kPontos; ++i)
        lista << kPrimeiro + i;
    return lista;
}

// Back to the demo's links and stops.
void desfaz() {
    // Removes links and stops from key 1001 up and leaves the support points and passages in
    // place, so the next iteration finds the same passages without a stop again.
    banco().execute(QStringLiteral("DELETE FROM PONTOSROTACLI WHERE CDAPOIO >= :p"),
                    {{QStringLiteral("p"), kPrimeiro}});
    banco().execute(QStringLiteral("DELETE FROM PONTOAPOIOCLIENTE WHERE CDAPOIO >= :p"),
                    {{QStringLiteral("p"), kPrimeiro}});
}

// Every point linked once, with a stop on both routes.
void confere(benchmark::State& state) {
    // The customer and the first key are written out in the SQL here, so they must be changed
    // together with kCliente and kPrimeiro.
    const int links = contaLinhas(
        QStringLiteral("SELECT COUNT(*) FROM PONTOAPOIOCLIENTE WHERE CDCLI = 101 AND CDAPOIO >= "
                       "1001"));
    const int paradas = contaLinhas(
        QStringLiteral("SELECT COUNT(*) FROM PONTOSROTACLI WHERE CDCLI = 101 AND CDAPOIO >= 1001"));
    // Expects 2,000 links and 4,000 stops. Any other count marks the benchmark as failed, so a run
    // that wrote too little cannot pass for a fast one.
    if (links != kPontos || paradas != 2 * kPontos)
        state.SkipWithError("rows written differ from the points listed");
}

void BM_VinculaTodos(benchmark::State& state) {
    preparaBanco();
    desfaz();
    auto* form = kdv::forms::WindowRegistry::create(QStringLiteral("TfrmPApoioCliente"), nullptr);
    // The cast gives null both when no window was created and when it is of another type; either
    // way the benchmark ends before its loop.
    auto* w = qobject_cast<TfrmPApoioCliente*>(form);
    if (!w) {
        state.SkipWithError("TfrmPApoioCliente not registered");
        return;
    }
    // Customer, module and operator are set before Inicializa, which is called by name through the
    // meta-object. The direct connection runs it to its end here, outside the timed loop.
    w->setProperty("CodModulo", 20);
    w->setProperty("CdCli", kCliente);
    w->CodOperador = kOperador;
    QMetaObject::invokeMethod(w, "Inicializa", Qt::DirectConnection);
    const QList<int> lista = pontos();
    for (auto _ : state) {
        w->IncluiTodos(lista);
        // Checking and undoing stay out of the measured time, and the undo lets each iteration
        // start with the points unlinked.
        state.PauseTiming();
        confere(state);
        desfaz();
        state.ResumeTiming();
    }
    delete w;
    state.SetItemsProcessed(state.iterations() * kPontos);
}

// The reads the link-all cannot do without, as the window sends them: the points already linked,
// the passages of the customer's routes still without a stop, and the list shown again after
// the save.
const QString kLigados =
    QStringLiteral("SELECT CDAPOIO FROM PONTOAPOIOCLIENTE (NOLOCK) WHERE CDCLI = :CDCLI");
// Finds the support-point passages on the customer's routes that have no stop yet. A stop counts
// as present only when customer, route, stretch and support point all match, so the same point on
// routes 1 and 2 gives two rows.
const QString kPassagensSemParada = QStringLiteral(
    "SELECT TR.CDROTA, TR.CDTRECHO, PT.CDPONTO, PT.CDAPOIO, TR.VLSEQ, PT.VLSEQ, 1 FROM TRECHOSROTA "
    "TR (NOLOCK) JOIN PONTOSTRECHO PT (NOLOCK) ON PT.CDTRECHO = TR.CDTRECHO AND PT.FLTIPOPONTO = 1 "
    "AND PT.CDAPOIO IS NOT NULL WHERE NOT EXISTS (SELECT 1 FROM PONTOSROTACLI P (NOLOCK) WHERE "
    "P.CDCLI = :CDCLI AND P.CDROTA = TR.CDROTA AND P.CDTRECHO = PT.CDTRECHO AND P.CDAPOIO = "
    "PT.CDAPOIO) AND TR.CDROTA IN (SELECT RC.cdrota FROM ROTACLI RC (NOLOCK) WHERE RC.cdcli = "
    ":CDCLI) ORDER BY TR.CDROTA, TR.VLSEQ, PT.VLSEQ");
// The left joins keep a point in the list even when its type, city, state or operator has no row.
// PONTOAPOIO is joined strictly and filtered on FLATIVO = 1.
const QString kListaDePontos = QStringLiteral(
    "SELECT PAC.*, PA.DSFANTASIA, PA.CDTIPOAPOIO, T.DSTIPOAPOIO, C.DSNOMECID, E.DSSIGLAUF, "
    "dbo.GISConvLatFloatToStr(PA.VLLAT) AS LATITUDE, dbo.GISConvLongFloatToStr(PA.VLLONG) AS "
    "LONGITUDE, CONCAT('(', C.NRDDD, ') ', PA.NRFONE1) AS TELEFONE, OI.DSNOMEOP AS "
    "OPERADORINCLUSAO, OA.DSNOMEOP AS OPERADORALTERACAO FROM PONTOAPOIOCLIENTE PAC (NOLOCK) JOIN "
    "PONTOAPOIO PA (NOLOCK) ON PA.CDAPOIO = PAC.CDAPOIO LEFT JOIN TIPOPONTOAPOIO T (NOLOCK) ON "
    "T.CDTIPOAPOIO = PA.CDTIPOAPOIO LEFT JOIN CIDADE C (NOLOCK) ON C.CDCID = PA.CDCID LEFT JOIN "
    "ESTADO E (NOLOCK) ON E.CDUF = C.CDUF LEFT JOIN OP OI (NOLOCK) ON OI.CDOP = PAC.CDOP LEFT JOIN "
    "OP OA (NOLOCK) ON OA.CDOP = PAC.CDOPALTER WHERE PAC.CDCLI = :CDCLI AND PA.FLATIVO = 1 ORDER "
    "BY PA.DSFANTASIA, T.DSTIPOAPOIO, C.DSNOMECID");

// Unlike contaLinhas, accepts a result without any result set and counts it as zero rows.
int linhasDe(const kdv::db::ExecResult& r) {
    return r.resultSets.isEmpty() ? 0 : int(r.resultSets.first().rows.size());
}

// The same reads, and the same links and stops (keys, VLSEQ and all) as prepared inserts in one
// transaction.
void BM_InsercoesPreparadas(benchmark::State& state) {
    preparaBanco();
    desfaz();
    const QString link = QStringLiteral(
        "INSERT INTO PONTOAPOIOCLIENTE (CDCLI, CDAPOIO, FLPARADA, HRMAXPERMANENCIA, "
        "HRINIPERMITIDO, HRFIMPERMITIDO, FLVALIDARESTRPARADAREGRA, FLRESTRPARADAAREARISCO, DTINCL, "
        "DTALTER, CDOP) VALUES (:CDCLI, :CDAPOIO, 1, :HRMAX, :HRINI, :HRFIM, :RESTR1, :RESTR2, "
        "GETDATE(), GETDATE(), :CDOP)");
    const QString parada = QStringLiteral(
        "INSERT INTO PONTOSROTACLI (CDPONTOROTACLI, CDCLI, CDROTA, CDPONTO, CDOP, DTINCL, DTALTER, "
        "VLSEQ, FLPARADA, CDTRECHO, CDAPOIO) VALUES (:CDPONTOROTACLI, :CDCLI, :CDROTA, :CDPONTO, "
        ":CDOP, GETDATE(), GETDATE(), :VLSEQ, 1, :CDTRECHO, :CDAPOIO)");
    // Null values that still carry a type: text for the three time columns, integer for the two
    // restriction flags.
    const QVariant semHora{QMetaType(QMetaType::QString)};
    const QVariant semFlag{QMetaType(QMetaType::Int)};
    // Stop keys start at 1000001 and keep rising across iterations, 4,000 in each, so none is used
    // twice in a run.
    int chave = 1000000;
    const Params cliente{{QStringLiteral("CDCLI"), kCliente}};
    for (auto _ : state) {
        Connection& c = banco();
        benchmark::DoNotOptimize(c.execute(kLigados, cliente));
        // Must come before the inserts, which give these passages their stops. The test is for
        // fewer than 4,000, not for an exact count, because passages outside the added points may
        // be in the result too.
        if (linhasDe(c.execute(kPassagensSemParada, cliente)) < 2 * kPontos)
            state.SkipWithError("passages without a stop: fewer than the links make");
        c.beginTransaction();
        for (int i = 0; i < kPontos; ++i) {
            const int cdApoio = kPrimeiro + i;
            c.execute(link, {{QStringLiteral("CDCLI"), kCliente},
                             {QStringLiteral("CDAPOIO"), cdApoio},
                             {QStringLiteral("HRMAX"), semHora},
                             {QStringLiteral("HRINI"), semHora},
                             {QStringLiteral("HRFIM"), semHora},
                             {QStringLiteral("RESTR1"), semFlag},
                             {QStringLiteral("RESTR2"), semFlag},
                             {QStringLiteral("CDOP"), kOperador}});
            for (int rota : {1, 2}) {
                // These repeat the VLSEQ values that preparaBanco gave the stretch and the
                // passage. The stop's VLSEQ joins them: for i = 250 it is 12 * 10000 + 51 =
                // 120051. As seqPonto never exceeds 100, stops sort by stretch first and by point
                // within it.
                const int seqTrecho = 10 + i / kPorTrecho;
                const int seqPonto = 1 + i % kPorTrecho;
                c.execute(parada, {{QStringLiteral("CDPONTOROTACLI"), ++chave},
                                   {QStringLiteral("CDCLI"), kCliente},
                                   {QStringLiteral("CDROTA"), rota},
                                   {QStringLiteral("CDPONTO"), rota * 10000 + cdApoio},
                                   {QStringLiteral("CDOP"), kOperador},
                                   {QStringLiteral("VLSEQ"), seqTrecho * 10000 + seqPonto},
                                   {QStringLiteral("CDTRECHO"), 1000 * rota + i / kPorTrecho},
                                   {QStringLiteral("CDAPOIO"), cdApoio}});
            }
        }
        c.commit();
        // Read after the commit, as the list shown once the links are saved, and within the timed
        // part. Links from outside the added points may add rows, hence the lower bound.
        if (linhasDe(c.execute(kListaDePontos, cliente)) < kPontos)
            state.SkipWithError("list read again: fewer rows than the points linked");
        // The same untimed check and undo as in BM_VinculaTodos, so both benchmarks must write the
        // same number of rows and start from the same state.
        state.PauseTiming();
        confere(state);
        desfaz();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kPontos);
}

}  // namespace

// Real time also counts time spent waiting, for instance on the disk, which CPU time would leave
// out. Both settings become part of the reported name.
BENCHMARK(BM_VinculaTodos)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_InsercoesPreparadas)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // A mistyped option stops the program here instead of being ignored.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    kdv::bench::TimeKeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The suffixes follow from Iterations(5) and UseRealTime() above; if either changes, these
    // names no longer match the recorded times.
    reporter.razao("link-all of 2,000 points / its reads and plain inserts in one transaction",
                   "BM_VinculaTodos/iterations:5/real_time",
                   "BM_InsercoesPreparadas/iterations:5/real_time", kdv::bench::kMetaAcaoJanela);
    benchmark::Shutdown();
    // The database folder belongs to a static in preparaBanco and is deleted after main returns,
    // so the connections are closed before that.
    kdv::db::Connection::removeAll();
    return 0;
}
