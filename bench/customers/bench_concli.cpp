// The customer search by the beginning of the name ("CLIENTE 0471" finds ten of 100,000
// persons, each with a customer row and a city): the statement TfrmConCliente builds, run
// through its data set, against the same statement stepped on the bare SQLite C API in the same
// run (goal: a ratio of at most 1.5); and the bare statement on a copy of the database without the
// name index, which shows the index is used.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <random>

#include "bench/BancoPuro.h"
#include "bench/TimeKeepingReporter.h"
#include "core/lib/USQL.h"
#include "customers/UConCli.h"
#include "db/EmbeddedSchema.h"
#include "db/procedures/EmbeddedProcedures.h"
#include "platform/controls/DBEdit.h"
#include "platform/data/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/TsqlFunctions.h"
#include "platform/forms/Forms.h"

namespace {

constexpr int kPessoas = 100000;

QTemporaryDir& pasta() {
    static QTemporaryDir dir;
    return dir;
}

QString nomeDe(int n) {
    return QStringLiteral("CLIENTE %1").arg(n, 6, 10, QLatin1Char('0'));
}

// The database, and beside it a copy without the name index.
QString arquivo(bool comIndice = true) {
    static bool pronto = false;
    const QString file = pasta().filePath(QStringLiteral("clientes.db"));
    const QString semIndice = pasta().filePath(QStringLiteral("sem_indice.db"));
    if (!pronto) {
        QString erro;
        if (!kdv::db::createEmbeddedDatabase(file, kdv::db::DatabaseKind::Business, &erro))
            qFatal("schema: %s", qPrintable(erro));
        auto& conn = kdv::db::Connection::named(QStringLiteral("db"));
        conn.setConnectionString(
            kdv::db::ConnectionData::embedded(pasta().path(), QStringLiteral("clientes.db"))
                .toString());
        kdv::db::registerEmbeddedProcedures();
        conn.execute(
            QStringLiteral("INSERT INTO ESTADO (cdUF, dsNomeUF, dsSiglaUF) VALUES "
                           "(35, 'SÃO PAULO', 'SP')"));
        conn.beginTransaction();
        for (int c = 1; c <= 500; ++c)
            conn.execute(QStringLiteral("INSERT INTO CIDADE (cdCid, CDUF, DSNOMECID, NRDDD) "
                                        "VALUES (:c, 35, :n, '19')"),
                         {{QStringLiteral("c"), c},
                          {QStringLiteral("n"), QStringLiteral("CIDADE %1").arg(c)}});
        // Names in a shuffled order, so the table is not already sorted by name.
        std::vector<int> ordem(kPessoas);
        for (int i = 0; i < kPessoas; ++i)
            ordem[i] = i + 1;
        std::shuffle(ordem.begin(), ordem.end(), std::mt19937(82));
        for (int n = 1; n <= kPessoas; ++n) {
            const kdv::db::Params p{
                {QStringLiteral("cd"), n},
                {QStringLiteral("doc"), QStringLiteral("%1").arg(10000000000LL + n)},
                {QStringLiteral("nome"), nomeDe(ordem[n - 1])},
                {QStringLiteral("cid"), 1 + n % 500},
                {QStringLiteral("sit"), 1 + n % 4}};
            conn.execute(QStringLiteral("INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, nrCGCCPF, "
                                        "dsNome, dsRua, CdCid, nrFone1) VALUES (:cd, 'J', :doc, "
                                        ":nome, 'RUA DAS FLORES', :cid, '33334444')"),
                         p);
            conn.execute(
                QStringLiteral("INSERT INTO CLIENTE (cdCli, flsituacao) VALUES (:cd, :sit)"), p);
        }
        conn.commit();
        conn.execute(QStringLiteral("ANALYZE"));
        QFile::copy(file, semIndice);
        sqlite3* db = nullptr;
        sqlite3_open(semIndice.toUtf8().constData(), &db);
        kdv::db::registerSchemaFunctions(db);
        sqlite3_exec(db, "DROP INDEX IX_CADASTROPFJ_DSNOME", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        pronto = true;
    }
    return comIndice ? file : semIndice;
}

// The prefixes searched, in a fixed random order: each finds ten persons.
struct Sorteio {
    std::mt19937 gerador{82};
    std::uniform_int_distribution<int> faixa{0, kPessoas / 10 - 1};
    QString proximo() {
        return QStringLiteral("CLIENTE %1").arg(faixa(gerador), 5, 10, QLatin1Char('0'));
    }
};

// The window's statement as the embedded engine runs it: "(NOLOCK)" dropped, the rest as built.
const char* const kBare =
    "SELECT C.*, E.DSSIGLAUF, D.DSNOMECID, D.NRDDD, CL.flSituacao, CASE CL.flSituacao WHEN 1 "
    "THEN 'Ativo' WHEN 2 THEN 'Suspenso' WHEN 3 THEN 'Cancelado' WHEN 4 THEN 'Encerrado' ELSE "
    "'Não é cliente' END AS dsFlSituacao FROM CADASTROPFJ C INNER JOIN CLIENTE CL ON CL.CDCLI = "
    "C.CDPFJ LEFT JOIN CIDADE D ON D.CDCID = C.CDCID LEFT JOIN ESTADO E ON E.CDUF = D.CDUF "
    "WHERE CL.FLSITUACAO IN (?1, ?2, ?3, ?4) AND "
    "C.DSNOME LIKE ?5 ESCAPE '\\' ORDER BY DSNOME";

void bare(benchmark::State& state, bool comIndice) {
    sqlite3* db = nullptr;
    db = kdv::bench::abrePuro(arquivo(comIndice), SQLITE_OPEN_READONLY);
    kdv::db::registerSchemaFunctions(db);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, kBare, -1, &st, nullptr) != SQLITE_OK)
        qFatal("bare: %s", sqlite3_errmsg(db));
    Sorteio sorteio;
    qint64 linhas = 0;
    for (auto _ : state) {
        const QByteArray padrao = (kdv::EscapaLike(sorteio.proximo()) + QLatin1Char('%')).toUtf8();
        for (int i = 1; i <= 4; ++i)
            sqlite3_bind_int(st, i, i);
        sqlite3_bind_text(st, 5, padrao.constData(), int(padrao.size()), SQLITE_TRANSIENT);
        qint64 total = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++linhas;
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                total += sqlite3_column_type(st, c) == SQLITE_TEXT ? sqlite3_column_bytes(st, c)
                                                                   : sqlite3_column_int64(st, c);
        }
        sqlite3_reset(st);
        benchmark::DoNotOptimize(total);
    }
    state.counters["linhas"] = benchmark::Counter(double(linhas) / double(state.iterations()));
    sqlite3_finalize(st);
    sqlite3_close(db);
}

void BM_BareSQLite(benchmark::State& state) {
    bare(state, true);
}

void BM_BareSemIndice(benchmark::State& state) {
    bare(state, false);
}

// The search window builds its statement and values from the typed name, every situation box
// ticked; the data set runs it and every field of every row is read.
void BM_PesquisaJanela(benchmark::State& state) {
    arquivo();
    auto* w = kdv::forms::Forms::create<TfrmConCliente>(nullptr);
    for (QCheckBox* c : {w->cbAtivos, w->cbSuspensos, w->cbCancelados, w->cbEncerrados})
        c->setChecked(true);
    Sorteio sorteio;
    kdv::data::DataSet ds(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
    qint64 linhas = 0;
    for (auto _ : state) {
        w->dfNome->setText(sorteio.proximo());
        w->MontaCriterios();
        kdv::SelectSQL(ds, w->SQLSelect + TfrmPesqM2::comWhere(w->SQLWhere) + w->SQLOrder,
                       w->ValoresCriterios);
        qint64 total = 0;
        for (ds.first(); !ds.eof(); ds.next()) {
            ++linhas;
            for (int c = 0; c < ds.fieldCount(); ++c) {
                const QVariant v = ds.field(c)->value();
                total += v.typeId() == QMetaType::QString ? v.toString().size() : v.toLongLong();
            }
        }
        benchmark::DoNotOptimize(total);
    }
    state.counters["linhas"] = benchmark::Counter(double(linhas) / double(state.iterations()));
    w->closeForm();
    delete w;
}

}  // namespace

BENCHMARK(BM_BareSQLite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PesquisaJanela)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareSemIndice)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    kdv::bench::TimeKeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.razao("customer search window / bare select", "BM_PesquisaJanela", "BM_BareSQLite",
                   kdv::bench::kMetaAcaoJanela);
    benchmark::Shutdown();
    return 0;
}
