// The vehicle register's plate lookup (the plate's code, then the vehicle with its brand and
// type) and its tracker-sharing look-up (another vehicle holding a tracker in either pair) on
// 100,000 generated vehicles: the window's statements through its data sets against the same
// statements on the bare SQLite C API, in the same run (goal: a ratio of at most 2); and the
// whole open by plate on the window, offscreen, against every statement it runs on the bare API
// (those, the owner, the record's lists and its research list) with the texts the window shows
// put into plain widgets (goal: at most 2; the statements alone printed beside it).

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QTemporaryDir>
#include <random>

#include "bench/BancoPuro.h"
#include "bench/SelectsPorCodigo.h"
#include "bench/TimeKeepingReporter.h"
#include "bench/Vitrine.h"
#include "core/lib/Parametros.h"
#include "core/lib/USQL.h"
#include "db/EmbeddedSchema.h"
#include "db/procedures/EmbeddedProcedures.h"
#include "platform/data/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/TsqlFunctions.h"
#include "platform/forms/Forms.h"
#include "registers/GravacaoPF.h"
#include "registers/ResearchProfile.h"
#include "registers/SqlPessoa.h"
#include "registers/SqlVeiculo.h"
#include "registers/SubListas.h"
#include "registers/UCadVeic.h"
#include "registers/UTrataAnexos.h"
#include "registers/ValidaRastreadores.h"

namespace {

constexpr int kVeiculos = 100000;
using namespace kdv::registers::sql;

// Vehicle n: plate, tracker of company 211 (and of 37206 as tracker 2 on every third one); every
// vehicle is owned by person 1.
QString placaDe(int n) {
    return QStringLiteral("KD%1").arg(n, 5, 10, QLatin1Char('0'));
}
QString rastreadorDe(int n) {
    return QString::number(5000000 + n);
}

QString arquivo() {
    static QTemporaryDir dir;
    static bool pronto = false;
    const QString file = dir.filePath(QStringLiteral("veiculos.db"));
    if (pronto)
        return file;
    QString erro;
    if (!kdv::db::createEmbeddedDatabase(file, kdv::db::DatabaseKind::Business, &erro))
        qFatal("schema: %s", qPrintable(erro));
    auto& conn = kdv::db::Connection::named(QStringLiteral("db"));
    conn.setConnectionString(
        kdv::db::ConnectionData::embedded(dir.path(), QStringLiteral("veiculos.db")).toString());
    kdv::db::registerEmbeddedProcedures();
    conn.execute(QStringLiteral(
        "INSERT INTO MarcaVeic (cdMarcaVeic, dsMarcaVeic, flAtivo) VALUES (1, 'SCANIA', 1)"));
    conn.execute(
        QStringLiteral("INSERT INTO ModeloVeic (cdModVeic, cdMarcaVeic, dsModVeic, "
                       "flAtivo) VALUES (1, 1, 'R 450', 1)"));
    conn.execute(QStringLiteral(
        "INSERT INTO TipoVeic (cdTpVeic, dsTpVeic, flAtivo) VALUES (1, 'CAVALO MECÂNICO', 1)"));
    conn.beginTransaction();
    const QDateTime hoje = QDateTime::currentDateTime();
    // The owner of every vehicle: a carrier.
    conn.execute(
        QStringLiteral("INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, nrCGCCPF, dsNome, dsRua, "
                       "nrRua, CdCid, nrDDD1, nrFone1, cdPaisOrigem, DtIncl, CdOp) VALUES (1, "
                       "'J', '11222333000181', 'TRANSPORTADORA KDV', 'RUA DAS FLORES', '10', "
                       "3550308, '11', '33334444', 1, :d, 1)"),
        {{QStringLiteral("d"), hoje}});
    for (int n = 1; n <= kVeiculos; ++n) {
        const bool dois = n % 3 == 0;
        conn.execute(
            QStringLiteral(
                "INSERT INTO VEICULO (cdVeic, nrPlaca, nrChassi, cdModVeic, cdTpVeic, nrAnoFab, "
                "nrAnoMod, nrRenavam, CdCidLicencia, dtEmis, cdEmpRastrea, cdEnderRastr, "
                "cdEmpRastrea2, cdEnderRastr2, nrNivelSeg, cdPropVeic, dtIncl, CdOp) VALUES (:cd, "
                ":placa, 'CHASSI', 1, 1, 2020, 2020, '01122334455', 3550308, :d, 211, :r, :e2, "
                ":r2, '1', 1, :d, 1)"),
            {{QStringLiteral("cd"), n},
             {QStringLiteral("placa"), placaDe(n)},
             {QStringLiteral("d"), hoje},
             {QStringLiteral("r"), rastreadorDe(n)},
             {QStringLiteral("e2"), dois ? QVariant(37206) : QVariant()},
             {QStringLiteral("r2"), dois ? QVariant(rastreadorDe(n)) : QVariant()}});
    }
    conn.commit();
    pronto = true;
    return file;
}

struct Sorteio {
    std::mt19937 gerador{36};
    std::uniform_int_distribution<int> faixa{1, kVeiculos};
    int proximo() { return faixa(gerador); }
};

qint64 pesa(const QVariant& v) {
    return v.typeId() == QMetaType::QString ? v.toString().size() : v.toLongLong();
}

// --- bare SQLite: the same statements as the engine runs them, prepared once

struct Bare {
    sqlite3* db = nullptr;
    sqlite3_stmt* placa = nullptr;
    sqlite3_stmt* veiculo = nullptr;
    sqlite3_stmt* rastreador = nullptr;
    static sqlite3_stmt* prepara(sqlite3* db, const char* sql) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK)
            qFatal("bare: %s", sqlite3_errmsg(db));
        return s;
    }
    Bare() {
        db = kdv::bench::abrePuro(arquivo(), SQLITE_OPEN_READONLY);
        kdv::db::registerSchemaFunctions(db);
        placa = prepara(db, "SELECT CDVEIC FROM VEICULO WHERE NRPLACA = ?1");
        veiculo = prepara(
            db,
            "SELECT V.cdVeic, V.nrPlaca, V.nrFrota, V.nrChassi, MA.cdMarcaVeic, V.cdModVeic, "
            "V.cdTpComb, TV.cdTpVeic, V.cdTipoCar, V.cdCor, V.nrAnoFab, V.nrAnoMod, V.nrRenavam, "
            "V.nrCert, V.vlOdometro, V.vlCapPeso, V.vlCapVol, V.vlCapPallets, V.vlTara, "
            "V.CdCidLicencia, V.dtEmis, V.dtTransf, V.cdEmpRastrea, V.cdEnderRastr, "
            "V.cdEmpRastrea2, V.cdEnderRastr2, UPPER(V.nrNivelSeg) AS nrNivelSeg, "
            "V.nrVersaoFirmware, IFNULL(V.flPermiteIE, 0), IFNULL(V.flPossuiIE, 0), "
            "IFNULL(V.flTpRastSatelital, 0), IFNULL(V.flTpRastGPRS, 0), V.cdPropVeic, "
            "V.nrCGCCPFAlienado, V.dsNomeAlienado, V.cdPaisOrigem, V.dtIncl, V.CdOp, V.CdTransp, "
            "V.dsObs, V.flSitVeic, V.dtAlter, V.dtUltPesq, V.vlDiasExpir, V.flNConf, "
            "V.nrContaEmpRastr, V.nrContaEmpRastr2, V.flOrigemCad, V.dsServidor, "
            "V.dtExpProvisoria FROM VEICULO V LEFT JOIN ModeloVeic MO ON MO.cdModVeic = "
            "V.cdModVeic LEFT JOIN MarcaVeic MA ON MA.cdMarcaVeic = MO.cdMarcaVeic AND "
            "MA.flAtivo = 1 LEFT JOIN TipoVeic TV ON TV.cdTpVeic = V.cdTpVeic AND TV.flAtivo = 1 "
            "WHERE V.cdVeic = ?1");
        rastreador =
            prepara(db,
                    "SELECT nrPlaca FROM VEICULO WHERE cdVeic <> ?1 AND ((CDEMPRASTREA = ?2 AND "
                    "CDENDERRASTR = ?3) OR (CDEMPRASTREA2 = ?2 AND CDENDERRASTR2 = ?3)) LIMIT 1");
    }
    ~Bare() {
        for (sqlite3_stmt* s : {placa, veiculo, rastreador})
            sqlite3_finalize(s);
        sqlite3_close(db);
    }
};

// The lists the vehicle's record shows (accessories, sensors, actuators, customer links) and its
// research list.
QStringList listasDoRegistro() {
    return {kdv::registers::DescricaoAcessorios().select,
            kdv::registers::DescricaoSensores(false).select,
            kdv::registers::DescricaoSensores(true).select,
            kdv::registers::DescricaoVinculosVeiculo().select,
            kdv::registers::perfilPesquisa(kdv::kAnexoVeiculo).sqlOrigem};
}

// Where the vehicle's select gives the owner's code.
int colunaDoDono(sqlite3_stmt* veiculo) {
    for (int c = 0; c < sqlite3_column_count(veiculo); ++c)
        if (qstrcmp(sqlite3_column_name(veiculo, c), "cdPropVeic") == 0)
            return c;
    qFatal("bare: no owner column");
}

// The plate's code, -999 when no vehicle has it.
sqlite3_int64 codigoDaPlaca(Bare& bare, const QString& texto) {
    const QByteArray placa = texto.toUtf8();
    sqlite3_bind_text(bare.placa, 1, placa.constData(), int(placa.size()), SQLITE_TRANSIENT);
    sqlite3_int64 codigo = -999;
    if (sqlite3_step(bare.placa) == SQLITE_ROW)
        codigo = sqlite3_column_int64(bare.placa, 0);
    sqlite3_reset(bare.placa);
    return codigo;
}

void BM_PlacaBareSQLite(benchmark::State& state) {
    Bare bare;
    Sorteio sorteio;
    for (auto _ : state) {
        sqlite3_bind_int64(bare.veiculo, 1, codigoDaPlaca(bare, placaDe(sorteio.proximo())));
        benchmark::DoNotOptimize(kdv::bench::leTudo(bare.veiculo));
    }
    state.SetItemsProcessed(state.iterations());
}

// What the window's open of a vehicle by its plate reads, bare: the plate's code, the vehicle,
// its owner with the owner's PF row and whether the owner is a customer, the lists the record shows
// (accessories, sensors, actuators, customer links) and its research list.
void BM_JanelaBareSQLite(benchmark::State& state) {
    Bare bare;
    kdv::bench::SelectsPorCodigo dono(bare.db,
                                      {kSelectPessoa + kWherePessoa, kdv::registers::SelectPF()});
    kdv::bench::SelectsPorCodigo cliente(bare.db, {kClientePorCodigo});
    kdv::bench::SelectsPorCodigo listas(bare.db, listasDoRegistro());
    const int colunaDono = colunaDoDono(bare.veiculo);
    Sorteio sorteio;
    for (auto _ : state) {
        const sqlite3_int64 codigo = codigoDaPlaca(bare, placaDe(sorteio.proximo()));
        sqlite3_bind_int64(bare.veiculo, 1, codigo);
        qint64 total = 0;
        sqlite3_int64 proprietario = -111;
        while (sqlite3_step(bare.veiculo) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(bare.veiculo); ++c)
                total += sqlite3_column_type(bare.veiculo, c) == SQLITE_TEXT
                             ? sqlite3_column_bytes(bare.veiculo, c)
                             : sqlite3_column_int64(bare.veiculo, c);
            if (sqlite3_column_type(bare.veiculo, colunaDono) != SQLITE_NULL)
                proprietario = sqlite3_column_int64(bare.veiculo, colunaDono);
        }
        sqlite3_reset(bare.veiculo);
        total += dono.le(proprietario);
        if (proprietario > 0)
            total += cliente.le(proprietario);
        total += listas.le(codigo);
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations());
}

// The same statements, and what the window shows of the vehicle and its owner put into plain
// widgets on screen: the texts of its edits, its drop-downs on their lists (the brand's models
// and the type's body types read again for each vehicle), the record's lists in tables.
void BM_JanelaMostradaSQLite(benchmark::State& state) {
    Bare bare;
    kdv::bench::SelectsPorCodigo dono(bare.db,
                                      {kSelectPessoa + kWherePessoa, kdv::registers::SelectPF()});
    kdv::bench::SelectsPorCodigo cliente(bare.db, {kClientePorCodigo});
    kdv::bench::SelectsPorCodigo listas(bare.db, listasDoRegistro());
    kdv::bench::Vitrine vitrine(bare.db);
    sqlite3_stmt* const veiculo = bare.veiculo;
    sqlite3_stmt* const pessoa = dono.statements()[0];
    sqlite3_stmt* const pf = dono.statements()[1];
    vitrine.edicoes(veiculo,
                    {"nrPlaca", "nrFrota", "nrChassi", "nrAnoFab", "nrAnoMod", "nrRenavam",
                     "nrCert", "vlOdometro", "vlCapPeso", "vlCapVol", "vlCapPallets", "vlTara",
                     "dtEmis", "dtTransf", "cdEnderRastr", "cdEnderRastr2"},
                    {"dtEmis", "dtTransf"});
    vitrine.lista(veiculo, "cdMarcaVeic", kSelectMarcas);
    vitrine.lista(veiculo, "cdModVeic",
                  QStringLiteral("SELECT cdModVeic, dsModVeic FROM ModeloVeic WHERE cdMarcaVeic = "
                                 ":marca AND flAtivo = 1 ORDER BY dsmodveic"),
                  QStringLiteral("cdMarcaVeic"));
    vitrine.lista(veiculo, "cdTpComb", kSelectCombustiveis);
    vitrine.lista(veiculo, "cdCor", kSelectCores);
    vitrine.lista(veiculo, "cdTpVeic", kSelectTiposVeiculo);
    vitrine.lista(veiculo, "cdTipoCar", kSelectCarrocerias, QStringLiteral("cdTpVeic"));
    vitrine.lista(veiculo, "CdCidLicencia", kdv::bench::kCidadesPorNome);
    vitrine.lista(veiculo, "cdEmpRastrea",
                  kSelectEmpresasRastreamento + kComNomeFantasia + kPorNomeFantasia);
    vitrine.lista(veiculo, "cdEmpRastrea2", kSelectEmpresasRastreamento + kPorNomeFantasia);
    vitrine.edicoes(pessoa,
                    {"nrCGCCPF", "dsNome", "dsRua", "nrRua", "dsComplRua", "dsBairro", "nrCEP",
                     "dsemail", "NRRNTRC", "dtValidadeRNTRC", "nrDDD1", "nrFone1"},
                    {"dtValidadeRNTRC"});
    vitrine.lista(pessoa, "CdCid", kdv::bench::kCidadesPorNome);
    vitrine.lista(pf, "cdOrgaEmisRG",
                  QStringLiteral("SELECT cdOrgaEmisRG, dsNomeCurto FROM orgaoemisrg ORDER BY "
                                 "dsNomeCurto"));
    vitrine.lista(pf, "CdCid", kdv::bench::kCidadesPorNome);
    vitrine.exibe();
    const int colunaDono = colunaDoDono(veiculo);
    Sorteio sorteio;
    int ultimo = 0;
    for (auto _ : state) {
        ultimo = sorteio.proximo();
        const sqlite3_int64 codigo = codigoDaPlaca(bare, placaDe(ultimo));
        sqlite3_int64 proprietario = -111;
        sqlite3_bind_int64(veiculo, 1, codigo);
        qint64 total = vitrine.mostra(veiculo, [&](sqlite3_stmt* s) {
            if (sqlite3_column_type(s, colunaDono) != SQLITE_NULL)
                proprietario = sqlite3_column_int64(s, colunaDono);
        });
        for (sqlite3_stmt* s : {pessoa, pf}) {
            for (int p = 1; p <= sqlite3_bind_parameter_count(s); ++p)
                sqlite3_bind_int64(s, p, proprietario);
            total += vitrine.mostra(s);
        }
        if (proprietario > 0)
            total += cliente.le(proprietario);
        total += vitrine.mostraTabelas(listas, codigo);
        benchmark::DoNotOptimize(total);
    }
    if (vitrine.textoMostrado(veiculo, "nrPlaca") != placaDe(ultimo))
        qFatal("shown: %s", qPrintable(vitrine.textoMostrado(veiculo, "nrPlaca")));
    state.SetItemsProcessed(state.iterations());
}

// As CarregaVeiculoPorPlaca runs it: the plate's code, then the vehicle through its data set.
void BM_PlacaDataSets(benchmark::State& state) {
    arquivo();
    using kdv::data::DataSet;
    const auto familia = kdv::data::ConnectionFamily::Bde;
    DataSet busca(familia, QStringLiteral("db")), veiculo(familia, QStringLiteral("db"));
    veiculo.setCachedUpdates(true);
    Sorteio sorteio;
    for (auto _ : state) {
        kdv::SelectSQL(busca, kVeiculoPorPlaca,
                       {{QStringLiteral("placa"), placaDe(sorteio.proximo())}});
        const int codigo = busca.isEmpty() ? -999 : int(busca.field(0)->asInteger());
        kdv::SelectSQL(veiculo, kSelectVeiculo + kWhereVeiculo,
                       {{QStringLiteral("CDVEIC"), codigo}});
        qint64 total = 0;
        for (veiculo.first(); !veiculo.eof(); veiculo.next())
            for (int c = 0; c < veiculo.fieldCount(); ++c)
                total += pesa(veiculo.field(c)->value());
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations());
}

// Another vehicle's tracker looked up as the tracker check does: vehicle n's own number (found
// in another vehicle only when n's tracker 2 copies it, on every third vehicle).
void BM_RastreadorBareSQLite(benchmark::State& state) {
    Bare bare;
    Sorteio sorteio;
    for (auto _ : state) {
        const int n = sorteio.proximo();
        const QByteArray numero = rastreadorDe(n).toUtf8();
        sqlite3_bind_int64(bare.rastreador, 1, n + 1);
        sqlite3_bind_int64(bare.rastreador, 2, 211);
        sqlite3_bind_text(bare.rastreador, 3, numero.constData(), int(numero.size()),
                          SQLITE_TRANSIENT);
        benchmark::DoNotOptimize(kdv::bench::leTudo(bare.rastreador));
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_RastreadorDataSets(benchmark::State& state) {
    arquivo();
    Sorteio sorteio;
    for (auto _ : state) {
        const int n = sorteio.proximo();
        benchmark::DoNotOptimize(kdv::registers::PlacaComRastreador(211, rastreadorDe(n), n + 1));
    }
    state.SetItemsProcessed(state.iterations());
}

// The whole open of a vehicle by its plate on the window: its data sets, controls, lists and
// research list.
void BM_Janela(benchmark::State& state) {
    arquivo();
    kdv::Parametros().setValue(QStringLiteral("CODUSR"), QStringLiteral("1"));
    auto* w = kdv::forms::Forms::create<TfrmCadVeic>(nullptr);
    w->setProperty("CodModulo", 20);
    w->Inicializa();
    w->resize(910, 625);
    w->show();
    Sorteio sorteio;
    for (auto _ : state) {
        w->CarregaVeiculoPorPlaca(placaDe(sorteio.proximo()));
        benchmark::DoNotOptimize(w->codigoVeiculo());
    }
    state.SetItemsProcessed(state.iterations());
    w->closeForm();
    delete w;
}

}  // namespace

BENCHMARK(BM_PlacaBareSQLite)->Unit(benchmark::kMicrosecond)->Repetitions(kdv::bench::kRepeticoes);
BENCHMARK(BM_PlacaDataSets)->Unit(benchmark::kMicrosecond)->Repetitions(kdv::bench::kRepeticoes);
BENCHMARK(BM_RastreadorBareSQLite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RastreadorDataSets)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JanelaBareSQLite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JanelaMostradaSQLite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Janela)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    kdv::bench::TimeKeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.razao("plate lookup data sets / bare statements", "BM_PlacaDataSets",
                   "BM_PlacaBareSQLite", 2);
    reporter.razao("tracker look-up data sets / bare statements", "BM_RastreadorDataSets",
                   "BM_RastreadorBareSQLite", 2);
    // Open of a record: the whole open on the window against the bare statements it runs with
    // what it shows put on screen; the statements alone printed beside it.
    reporter.razao("vehicle window open by plate / bare statements shown", "BM_Janela",
                   "BM_JanelaMostradaSQLite", 2);
    reporter.razaoSemMeta("vehicle window open by plate / bare statements", "BM_Janela",
                          "BM_JanelaBareSQLite");
    benchmark::Shutdown();
    return 0;
}
