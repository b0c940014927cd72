// The person register's lookup by CPF and the load of the person found (person, PF, licence,
// photo and validated names) on 100,000 generated persons: the window's statements through its
// data sets against the same statements on the bare SQLite C API, in the same run (goal: a
// ratio of at most 2); and the whole lookup on the window, offscreen, against every statement it
// runs on the bare API (those, the record's lists and its research list) with the texts the
// window shows put into plain widgets (goal: at most 2; the statements alone printed beside it).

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
#include "core/lib/UDocumentos.h"
#include "core/lib/USQL.h"
#include "db/EmbeddedSchema.h"
#include "db/procedures/EmbeddedProcedures.h"
#include "platform/controls/vrDBControl.h"
#include "platform/data/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/TsqlFunctions.h"
#include "platform/forms/Forms.h"
#include "registers/GravacaoPF.h"
#include "registers/ResearchProfile.h"
#include "registers/SqlPessoa.h"
#include "registers/SubListas.h"
#include "registers/UCadPFis.h"
#include "registers/UTrataAnexos.h"

namespace {

constexpr int kPessoas = 100000;
using namespace kdv::registers::sql;

// The CPF of person n: a 9-digit base from n and its check digits.
QString cpfDe(int n) {
    const QString base = QStringLiteral("%1").arg(100000000 + n * 7, 9, 10, QLatin1Char('0'));
    return base + QStringLiteral("%1").arg(kdv::DigitoCPF(base), 2, 10, QLatin1Char('0'));
}

QString arquivo() {
    static QTemporaryDir dir;
    static bool pronto = false;
    const QString file = dir.filePath(QStringLiteral("pessoas.db"));
    if (pronto)
        return file;
    QString erro;
    if (!kdv::db::createEmbeddedDatabase(file, kdv::db::DatabaseKind::Business, &erro))
        qFatal("schema: %s", qPrintable(erro));
    auto& conn = kdv::db::Connection::named(QStringLiteral("db"));
    conn.setConnectionString(
        kdv::db::ConnectionData::embedded(dir.path(), QStringLiteral("pessoas.db")).toString());
    kdv::db::registerEmbeddedProcedures();
    conn.execute(
        QStringLiteral("INSERT INTO CIDADE (cdCid, CDUF, DSNOMECID, NRDDD) VALUES "
                       "(3550308, 35, 'SÃO PAULO', '11'), (3509502, 35, 'CAMPINAS', '19')"));
    conn.beginTransaction();
    const QDateTime hoje = QDateTime::currentDateTime();
    for (int n = 1; n <= kPessoas; ++n) {
        const kdv::db::Params p{{QStringLiteral("cd"), n},
                                {QStringLiteral("cpf"), cpfDe(n)},
                                {QStringLiteral("nome"), QStringLiteral("MOTORISTA %1").arg(n)},
                                {QStringLiteral("cid"), n % 2 ? 3550308 : 3509502},
                                {QStringLiteral("cnh"), 10000000000LL + n},
                                {QStringLiteral("d"), hoje}};
        conn.execute(
            QStringLiteral("INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, nrCGCCPF, dsNome, "
                           "dsRua, nrRua, CdCid, nrDDD1, nrFone1, cdPaisOrigem, DtIncl, "
                           "CdOp) VALUES (:cd, 'F', :cpf, :nome, 'RUA DAS FLORES', '10', "
                           ":cid, '11', '33334444', 1, :d, 1)"),
            p);
        conn.execute(
            QStringLiteral("INSERT INTO PF (CdPFJ, nrIdent, DtNasc, CdCid, CdProfis, dsPai, "
                           "dsMae, flSexo, flSitPF, dtUltPesq, vlDiasExpir, DtIncl, CdOp) "
                           "VALUES (:cd, '1234567', :d, :cid, 1, 'PAI', 'MAE', 'M', 2, :d, "
                           "365, :d, 1)"),
            p);
        conn.execute(
            QStringLiteral("INSERT INTO MOTORISTA (CdMot, CdUFCNH, nrCNH, dsCatCNH, "
                           "dtEmisCNH, dtVctoCNH, nrRegisCNH, DtIncl, CdOp) VALUES (:cd, 35, "
                           ":cnh, 'E', :d, :d, '01234567890', :d, 1)"),
            p);
    }
    conn.commit();
    pronto = true;
    return file;
}

// The persons looked up, in a fixed random order.
struct Sorteio {
    std::mt19937 gerador{35};
    std::uniform_int_distribution<int> faixa{1, kPessoas};
    int proximo() { return faixa(gerador); }
};

qint64 pesa(const QVariant& v) {
    return v.typeId() == QMetaType::QString ? v.toString().size() : v.toLongLong();
}

// --- bare SQLite: the same statements as the engine runs them, prepared once

struct Bare {
    sqlite3* db = nullptr;
    std::vector<sqlite3_stmt*> st;
    Bare() {
        db = kdv::bench::abrePuro(arquivo(), SQLITE_OPEN_READONLY);
        kdv::db::registerSchemaFunctions(db);
        const char* sqls[] = {
            "SELECT CDPFJ FROM CADASTROPFJ WHERE NRCGCCPF = ?1 AND (FLTIPOPESSOA = 'F' OR "
            "FLTIPOPESSOA IS NULL OR FLTIPOPESSOA = '')",
            "SELECT CAD.*, CID.NRDDD FROM CADASTROPFJ CAD LEFT JOIN CIDADE CID ON CID.CDCID = "
            "CAD.CDCID WHERE CAD.CDPFJ = ?1",
            "SELECT * FROM PF WHERE CdPFJ = ?1",
            "SELECT CdMot, CdUFCNH, dsObs, CAST(nrCNH AS TEXT) AS nrCNH, dsCatCNH, dtEmisCNH, "
            "dtVctoCNH, nrRegisCNH, CdOp, flSitMot, DtIncl, DtAlter, DtUltPesq, nrINSS, "
            "dtVctoMOOP, "
            "dtVctoASO, dtVctoRec, dtVctoPsi, nrMOPP, cdEntidadeMOPP FROM MOTORISTA WHERE CdMot = "
            "?1",
            "SELECT * FROM FotoPF WHERE CdPFJ = ?1",
            "SELECT (SELECT H.DSNOMERF FROM HISTCONSULTACPFRECFED H WHERE H.CDPFJ = S.CDPFJ ORDER "
            "BY H.cdHistConsultaRF DESC LIMIT 1) AS NOMERF, S.DTULTPESQRECFED AS DTCONSULTAFR, "
            "C.DSNOMEMAECDL AS NOMEMAECDL, C.DTCONSULTA AS DTCONSULTACDL FROM CADASTROSTATUSPESQ S "
            "LEFT JOIN HISTCONSULTACDL C ON C.CDPFJ = S.CDPFJ WHERE S.CDPFJ = ?1 ORDER BY "
            "DTCONSULTAFR DESC, DTCONSULTACDL DESC",
        };
        for (const char* sql : sqls) {
            sqlite3_stmt* s = nullptr;
            if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK)
                qFatal("bare: %s", sqlite3_errmsg(db));
            st.push_back(s);
        }
    }
    ~Bare() {
        for (sqlite3_stmt* s : st)
            sqlite3_finalize(s);
        sqlite3_close(db);
    }
};

// The lists the person's record shows (references, bank accounts, customer links) and its
// research list.
QStringList listasDoRegistro() {
    return {kdv::registers::DescricaoReferencias().select, kdv::registers::DescricaoContas().select,
            kdv::registers::DescricaoVinculosPessoa().select,
            kdv::registers::perfilPesquisa(kdv::kAnexoPessoa).sqlOrigem};
}

// The lookup by CPF and the person's own statements; the code found.
sqlite3_int64 lePessoa(Bare& bare, const QString& cpf, qint64& total) {
    const QByteArray texto = cpf.toUtf8();
    sqlite3_bind_text(bare.st[0], 1, texto.constData(), int(texto.size()), SQLITE_TRANSIENT);
    sqlite3_int64 codigo = -6666;
    if (sqlite3_step(bare.st[0]) == SQLITE_ROW)
        codigo = sqlite3_column_int64(bare.st[0], 0);
    sqlite3_reset(bare.st[0]);
    for (size_t i = 1; i < bare.st.size(); ++i) {
        sqlite3_bind_int64(bare.st[i], 1, codigo);
        total += kdv::bench::leTudo(bare.st[i]);
    }
    return codigo;
}

void BM_BareSQLite(benchmark::State& state) {
    Bare bare;
    Sorteio sorteio;
    for (auto _ : state) {
        qint64 total = 0;
        lePessoa(bare, cpfDe(sorteio.proximo()), total);
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations());
}

// What the window's open of a person reads, bare: the person's statements, then the lists the
// record shows (references, bank accounts, customer links) and its research list.
void BM_JanelaBareSQLite(benchmark::State& state) {
    Bare bare;
    kdv::bench::SelectsPorCodigo listas(bare.db, listasDoRegistro());
    Sorteio sorteio;
    for (auto _ : state) {
        qint64 total = 0;
        const sqlite3_int64 codigo = lePessoa(bare, cpfDe(sorteio.proximo()), total);
        total += listas.le(codigo);
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations());
}

// The same statements, and what the window shows of the person put into plain widgets on
// screen: the texts of its edits, its drop-downs on their lists, the record's lists in tables.
void BM_JanelaMostradaSQLite(benchmark::State& state) {
    Bare bare;
    kdv::bench::SelectsPorCodigo listas(bare.db, listasDoRegistro());
    kdv::bench::Vitrine vitrine(bare.db);
    sqlite3_stmt* const cadastro = bare.st[1];
    sqlite3_stmt* const pf = bare.st[2];
    sqlite3_stmt* const motorista = bare.st[3];
    sqlite3_stmt* const consulta = bare.st[5];
    vitrine.edicoes(cadastro, {"nrCGCCPF", "dsNome", "dsRua", "nrRua", "dsComplRua", "dsBairro",
                               "nrCEP", "nrDDD1", "nrFone1", "nrDDD2", "nrFone2", "dsObs"});
    vitrine.lista(cadastro, "CdCid", kdv::bench::kCidadesPorNome);
    vitrine.edicoes(pf,
                    {"nrIdent", "DtExped", "dsConjuje", "DtNasc", "dsApelido", "dsPai", "dsMae",
                     "nrAnoResid", "nrMesResid"},
                    {"DtExped", "DtNasc"});
    vitrine.lista(pf, "cdOrgaEmisRG", "SELECT cdOrgaEmisRG, dsNomeCurto FROM orgaoemisrg");
    vitrine.lista(pf, "cdEstCivil", "SELECT cdEstCivil, dsEstCivil FROM EstadoCivil");
    vitrine.lista(pf, "CdCid", kdv::bench::kCidadesPorNome);
    vitrine.lista(pf, "CdProfis", "SELECT CdProfis, dsProfis FROM Profissao");
    vitrine.edicoes(
        motorista,
        {"dtEmisCNH", "dtVctoCNH", "nrCNH", "dsCatCNH", "nrRegisCNH", "dtVctoASO", "dtVctoPsi",
         "dtVctoRec", "dtVctoMOOP", "nrMOPP"},
        {"dtEmisCNH", "dtVctoCNH", "dtVctoASO", "dtVctoPsi", "dtVctoRec", "dtVctoMOOP"});
    vitrine.lista(motorista, "CdUFCNH", "SELECT cdUF, dsSiglaUF FROM estado");
    vitrine.lista(motorista, "cdEntidadeMOPP",
                  "SELECT cdEntidadeMOPP, dsNome FROM VOVEntidadeMOPP");
    vitrine.edicoes(consulta, {"NOMERF", "DTCONSULTAFR", "NOMEMAECDL", "DTCONSULTACDL"},
                    {"DTCONSULTAFR", "DTCONSULTACDL"});
    vitrine.exibe();
    Sorteio sorteio;
    int ultimo = 0;
    for (auto _ : state) {
        ultimo = sorteio.proximo();
        const QByteArray texto = cpfDe(ultimo).toUtf8();
        sqlite3_bind_text(bare.st[0], 1, texto.constData(), int(texto.size()), SQLITE_TRANSIENT);
        sqlite3_int64 codigo = -6666;
        if (sqlite3_step(bare.st[0]) == SQLITE_ROW)
            codigo = sqlite3_column_int64(bare.st[0], 0);
        sqlite3_reset(bare.st[0]);
        qint64 total = 0;
        for (sqlite3_stmt* s : {cadastro, pf, motorista, consulta}) {
            sqlite3_bind_int64(s, 1, codigo);
            total += vitrine.mostra(s);
        }
        sqlite3_bind_int64(bare.st[4], 1, codigo);
        total += kdv::bench::leTudo(bare.st[4]);
        total += vitrine.mostraTabelas(listas, codigo);
        benchmark::DoNotOptimize(total);
    }
    if (vitrine.textoMostrado(cadastro, "dsNome") != QStringLiteral("MOTORISTA %1").arg(ultimo))
        qFatal("shown: %s", qPrintable(vitrine.textoMostrado(cadastro, "dsNome")));
    state.SetItemsProcessed(state.iterations());
}

// The window's statements through data sets, as LocalizaPorCPF and CarregaDadosPessoa run them.
void BM_DataSets(benchmark::State& state) {
    arquivo();
    using kdv::data::DataSet;
    const auto familia = kdv::data::ConnectionFamily::Bde;
    const QString db = QStringLiteral("db");
    DataSet busca(familia, db), pessoa(familia, db), pf(familia, db), motorista(familia, db),
        foto(familia, db), consulta(familia, db);
    for (DataSet* ds : {&pessoa, &pf, &motorista, &foto, &consulta})
        ds->setCachedUpdates(true);
    Sorteio sorteio;
    for (auto _ : state) {
        kdv::SelectSQL(busca, kLocalizaCPF, {{QStringLiteral("cpf"), cpfDe(sorteio.proximo())}});
        const int codigo = busca.isEmpty() ? -6666 : int(busca.field(0)->asInteger());
        const kdv::db::Params p{{QStringLiteral("CDPFJ"), codigo}};
        kdv::SelectSQL(pessoa, kSelectPessoa + kWherePessoa, p);
        kdv::SelectSQL(pf, kdv::registers::SelectPF(), p);
        kdv::SelectSQL(motorista, kSelectMotorista, {{QStringLiteral("CDMOT"), codigo}});
        kdv::SelectSQL(foto, kSelectFoto, p);
        kdv::SelectSQL(consulta, kSelectConsulta, p);
        qint64 total = 0;
        for (DataSet* ds : {&pessoa, &pf, &motorista, &foto, &consulta})
            for (ds->first(); !ds->eof(); ds->next())
                for (int c = 0; c < ds->fieldCount(); ++c)
                    total += pesa(ds->field(c)->value());
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations());
}

// The whole lookup on the window: its data sets, controls, research list and pages.
void BM_Janela(benchmark::State& state) {
    arquivo();
    kdv::Parametros().setValue(QStringLiteral("CODUSR"), QStringLiteral("1"));
    auto* w = kdv::forms::Forms::create<TfrmCadPFis>(nullptr, true);
    w->resize(910, 625);
    w->show();
    Sorteio sorteio;
    int ultimo = 0;
    for (auto _ : state) {
        ultimo = sorteio.proximo();
        w->LocalizaPorCPF(cpfDe(ultimo));
        benchmark::DoNotOptimize(w->codigoPessoa());
    }
    if (w->dfNome->text() != QStringLiteral("MOTORISTA %1").arg(ultimo))
        qFatal("window: %s", qPrintable(w->dfNome->text()));
    state.SetItemsProcessed(state.iterations());
    w->closeForm();
    delete w;
}

}  // namespace

BENCHMARK(BM_BareSQLite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DataSets)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JanelaBareSQLite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JanelaMostradaSQLite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Janela)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    kdv::bench::TimeKeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.razao("person lookup data sets / bare statements", "BM_DataSets", "BM_BareSQLite", 2);
    // Open of a record: the whole lookup on the window against the bare statements it runs with
    // what it shows put on screen; the statements alone printed beside it.
    reporter.razao("person window lookup / bare statements shown", "BM_Janela",
                   "BM_JanelaMostradaSQLite", 2);
    reporter.razaoSemMeta("person window lookup / bare statements", "BM_Janela",
                          "BM_JanelaBareSQLite");
    benchmark::Shutdown();
    return 0;
}
