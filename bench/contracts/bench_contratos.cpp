// A customer's 3,000 contracts read into the contracts window's list (its joins, the situation
// function, the date text and the attachment flag), against the same statement stepped on the
// bare SQLite C API in the same run (goal: at most 1.5).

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
#include "contracts/UCadContratoNew.h"
#include "core/lib/Parametros.h"
#include "platform/base/MessageService.h"
#include "platform/data/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionData.h"
#include "platform/forms/Forms.h"

namespace {

// The number of contracts of kCliente, not of rows in FATCONTRATO: buildDatabase adds one more
// contract for another customer. Both sides of the comparison must return this many rows.
constexpr int kContratos = 3000;
constexpr int kCliente = 101;
QTemporaryDir* folder = nullptr;

// Fills the lookup tables first, then the contracts that point to them, so that the joins of the
// list find a partner row for the type, company, index, group and the operators who created and
// changed the contract.
void buildDatabase() {
    kdv::db::Connection& c = kdv::bench::criaBanco(*folder, {"db"}, true);
    kdv::Parametros().setValue(QStringLiteral("CODUSR"), QStringLiteral("7"));
    // Short form for statements whose result is not needed; the parameters may be left out.
    auto run = [&c](const QString& sql, const kdv::db::Params& p = {}) { c.execute(sql, p); };
    c.beginTransaction();
    // A single call carries several statements separated by semicolons. Contract 1, in the last of
    // them, belongs to customer 60: the filter on customer 101 leaves it out of the list, but
    // other contracts refer to it as their adhesion contract.
    run(QStringLiteral(
        "INSERT INTO OP (CDOP, CDGRUPO, DSNOMEACESSO, DSNOMEOP) VALUES (7, 1, 'SETE', "
        "'OPERADOR SETE'), (8, 1, 'OITO', 'OPERADOR OITO');"
        "INSERT INTO CADASTROPFJ (CdPFJ, nrCGCCPF, dsNome) VALUES (101, '22333444000181', "
        "'ALIMENTOS BOA MESA S.A.'), (60, '60111222000160', 'TRANSVIA CARGAS LTDA');"
        "INSERT INTO CLIENTE (cdCli, flsituacao, DSCARTEIRACLIENTE) VALUES (101, 1, 'A'), "
        "(60, 1, 'B');"
        "INSERT INTO FATEMPRESAFATURAMENTO (CDEMPRESAFATURAMENTO, DSEMPRESAFATURAMENTO, FLATIVO) "
        "VALUES (1, 'KDV GERENCIAMENTO', 1), (2, 'KDV SERVICOS', 1);"
        "INSERT INTO FATINDICECORRECAO (CDINDICECORRECAO, DSINDICECORRECAO) VALUES (1, 'IGP-M'), "
        "(2, 'IPCA');"
        "INSERT INTO FATGRUPOCLIENTE (CDFATGRUPOCLIENTE, DSDESCRICAOGRUPOCLIENTE) VALUES (1, "
        "'INDUSTRIA'), (2, 'VAREJO');"
        "INSERT INTO COMBOFIXA (dsChave, cdCodigo, dsDesc) VALUES ('CDTPCONTRATO', 1, "
        "'MONITORAMENTO'), ('CDTPCONTRATO', 2, 'RASTREAMENTO'), ('CDTPCONTRATO', 3, 'PACOTE');"
        "INSERT INTO FATCONTRATO (CDCONTRATO, CDCLI, FLSITUACAO) VALUES (1, 60, 1)"));
    const QDateTime inicio(QDate(2015, 1, 1), QTime(0, 0));
    // Starts at 2 because contract 1 is taken, and ends at kContratos + 1 so that customer 101
    // still gets exactly 3,000.
    for (int n = 2; n <= kContratos + 1; ++n) {
        // The remainders spread the lookup codes over the rows. Contract 20 gets type 1 + 20 % 3 =
        // 3, company 1, a start on 2015-01-21, a readjustment on 2016-01-21 and, as a multiple of
        // ten, adhesion contract 1. Contract 21 gets type 1, company 2 and a null adhesion, so its
        // two adhesion joins find nothing and the LEFT JOINs keep the row.
        run(QStringLiteral(
                "INSERT INTO FATCONTRATO (CDCONTRATO, CDCLI, FLSITUACAO, CDTPCONTRATO, "
                "DTINICONTRATO, DTFIMCONTRATO, CDEMPRESAFATURAMENTO, CDFATGRUPOCLIENTE, "
                "CDINDICECORRECAO, DTPROXREAJUSTE, FLNAOEXPORTARERP, FLEXPORTAREXCEL, FLFATURADO, "
                "CDCONTRATOADESAO, DTINCL, CDOPINCL, DTALTER, CDOPALTER, DSOBSCONTRATO) VALUES "
                "(:n, 101, 1, :tipo, :ini, :fim, :emp, :grupo, :ind, :reaj, 0, 1, :fat, :adesao, "
                ":ini, 7, :fim, 8, 'contrato de teste')"),
            {{QStringLiteral("n"), n},
             {QStringLiteral("tipo"), 1 + n % 3},
             {QStringLiteral("ini"), inicio.addDays(n)},
             {QStringLiteral("fim"), inicio.addDays(n + 1800)},
             {QStringLiteral("emp"), 1 + n % 2},
             {QStringLiteral("grupo"), 1 + n % 2},
             {QStringLiteral("ind"), 1 + n % 2},
             {QStringLiteral("reaj"), inicio.addDays(n + 365)},
             {QStringLiteral("fat"), n % 2},
             {QStringLiteral("adesao"), n % 10 == 0 ? QVariant(1) : QVariant()}});
        // Every fourth contract, 750 in all, gets one attachment, so the attachment flag takes
        // both values. The bare statement tests it with EXISTS, which adds no rows to the list
        // however many attachments a contract has.
        if (n % 4 == 0)
            run(QStringLiteral("INSERT INTO FATCONTRATOANEXO (CDCONTRATO, DSDESCRICAO) VALUES "
                               "(:n, 'contrato assinado')"),
                {{QStringLiteral("n"), n}});
    }
    // The bare side opens the database file itself and sees only committed rows, so this must come
    // before any benchmark.
    c.commit();
}

// The list's statement as a developer would write it for SQLite.
const char* const kSelect = R"(
SELECT C.*, P.DSNOME, P.NRCGCCPF, CA.CDCLI AS CDCLIADESAO, PA.DSNOME AS DSEMBARCADOR,
  OI.DSNOMEOP AS DSOPINCL, OA.DSNOMEOP AS DSOPALTER, OC.DSNOMEOP AS DSOPCANCELAMENTO,
  E.DSEMPRESAFATURAMENTO, I.DSINDICECORRECAO, G.DSDESCRICAOGRUPOCLIENTE, T.DSDESC AS DSTPCONTRATO,
  CL.DSCARTEIRACLIENTE,
  CASE C.FLSITUACAO WHEN 1 THEN 'ATIVO' WHEN 2 THEN 'SUSPENSO' WHEN 3 THEN 'CANCELADO'
    WHEN 4 THEN 'ENCERRADO' ELSE '' END AS DSSITUACAO,
  strftime('%d/%m/%Y', C.DTPROXREAJUSTE) AS DATAREAJUSTE,
  EXISTS (SELECT 1 FROM FATCONTRATOANEXO AX WHERE AX.CDCONTRATO = C.CDCONTRATO) AS FLPOSSUIANEXO
FROM FATCONTRATO C
  JOIN CADASTROPFJ P ON P.CDPFJ = C.CDCLI
  LEFT JOIN FATCONTRATO CA ON CA.CDCONTRATO = C.CDCONTRATOADESAO
  LEFT JOIN CADASTROPFJ PA ON PA.CDPFJ = CA.CDCLI
  LEFT JOIN OP OI ON OI.CDOP = C.CDOPINCL
  LEFT JOIN OP OA ON OA.CDOP = C.CDOPALTER
  LEFT JOIN OP OC ON OC.CDOP = C.CDOPCANCELAMENTO
  LEFT JOIN FATEMPRESAFATURAMENTO E ON E.CDEMPRESAFATURAMENTO = C.CDEMPRESAFATURAMENTO
  LEFT JOIN FATINDICECORRECAO I ON I.CDINDICECORRECAO = C.CDINDICECORRECAO
  LEFT JOIN FATGRUPOCLIENTE G ON G.CDFATGRUPOCLIENTE = C.CDFATGRUPOCLIENTE
  LEFT JOIN COMBOFIXA T ON T.DSCHAVE = 'CDTPCONTRATO' AND T.CDCODIGO = C.CDTPCONTRATO
  LEFT JOIN CLIENTE CL ON CL.CDCLI = C.CDCLI
WHERE C.CDCLI = ? ORDER BY C.CDCONTRATO DESC)";

// Steps kSelect with the customer as its only parameter and hands over kContratos as the expected
// row count. The count holds only while each join finds at most one partner per contract; a second
// COMBOFIXA row with the same key and code, for instance, would double rows.
void bareSelect(benchmark::State& state) {
    kdv::bench::selectPuro(
        state, kdv::bench::arquivoBanco(*folder), kSelect,
        [](sqlite3_stmt* stmt) { sqlite3_bind_int(stmt, 1, kCliente); }, kContratos);
}

// F5 of the window: the customer's contracts read again into the list.
void listaJanela(benchmark::State& state) {
    kdv::bench::CaixasNoConsole caixas;
    // Installed before the window is created, so that messages raised while it starts up already
    // go to caixas.
    kdv::ui::MessageService::install(&caixas);
    std::unique_ptr<TfrmCadContratoNew> w(kdv::forms::Forms::create<TfrmCadContratoNew>(nullptr));
    // The customer is set before Inicializa is called. Both steps stay outside the timed loop, so
    // the cost of building the window is not part of the figure.
    w->CdCliente = kCliente;
    w->Inicializa();
    for (auto _ : state) {
        // Each iteration reads the whole list again on the same window, and the count check after
        // it stops the program if the list is not complete.
        w->RecarregaContratos();
        if (w->QueryPri->recordCount() != kContratos)
            qFatal("window: %d rows", w->QueryPri->recordCount());
    }
    // Takes the pointer to the local caixas out of the service before the object is destroyed.
    kdv::ui::MessageService::install(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    // Has to precede QApplication, which chooses the platform plugin in its constructor.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    folder = &dir;
    buildDatabase();
    // The registrations are passed as a function, and the number of rounds is left at the default
    // of emRodadas. Both benchmarks are registered together, so the two sides of the ratio belong
    // to the same run.
    kdv::bench::emRodadas([] {
        benchmark::RegisterBenchmark("contract_list", listaJanela)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(20);
        benchmark::RegisterBenchmark("bare_select", bareSelect)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(20);
    });
    benchmark::Initialize(&argc, argv);
    kdv::bench::TimeKeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The names must be spelled as Google Benchmark builds them, with the iteration count as a
    // suffix; changing Iterations(20) means changing both strings.
    reporter.razao("contract list / bare select", "contract_list/iterations:20",
                   "bare_select/iterations:20", kdv::bench::kMetaAcaoJanela);
    // Drops the connections before dir deletes the folder that holds their database.
    kdv::db::Connection::removeAll();
    return 0;
}
