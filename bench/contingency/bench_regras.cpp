// Moving through the 500 rules of one customer and validity date with the rule window's next
// button, each move running the registered list parts and showing the rule in the header,
// against the same reads sent straight through the connection layer with the same values put
// into plain visible widgets (four line edits, the rule combo and the two boxes that change), in
// the same run (goal: at most 1.5). The reads alone are printed beside it, without a goal.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "bench/BancoBench.h"
#include "bench/CaixasNoConsole.h"
#include "bench/TimeKeepingReporter.h"
#include "contingency/RegistraJanelas.h"
#include "contingency/UCadContingNew.h"
#include "core/lib/Parametros.h"
#include "core/lib/UDireitosAcesso.h"
#include "core/lib/USessao.h"
#include "platform/base/Decimal.h"
#include "platform/base/MessageService.h"
#include "platform/controls/DBEdit.h"
#include "platform/data/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionData.h"
#include "platform/forms/Forms.h"

namespace {

constexpr int kRegras = 500;
constexpr int kCidades = 50;
QTemporaryDir* folder = nullptr;

// Customer 101 with 500 rules of one date, each with two origins and a destination among 50
// cities.
void buildDatabase() {
    kdv::db::Connection& c = kdv::bench::criaBanco(
        *folder, {"db", "AdoDbGeral", "ADOConnectDominio", "unidacConnection"});
    auto run = [&c](const QString& sql, const kdv::db::Params& p = {}) { c.execute(sql, p); };
    c.beginTransaction();
    run(
        QStringLiteral("INSERT INTO CADASTROPFJ (CdPFJ, nrCGCCPF, dsNome) VALUES (101, "
                       "'11222333000181', 'BOA MESA')"));
    run(QStringLiteral("INSERT INTO Cliente (cdCli, flsituacao) VALUES (101, 1)"));
    for (int i = 1; i <= kCidades; ++i)
        run(QStringLiteral("INSERT INTO CIDADE (cdCid, CDUF, DSNOMECID) VALUES (:c, 35, :n)"),
            {{QStringLiteral("c"), i}, {QStringLiteral("n"), QStringLiteral("CIDADE %1").arg(i)}});
    for (int r = 1; r <= kRegras; ++r) {
        run(QStringLiteral("INSERT INTO GerRiscoCli (cdGerRiscoCli, CdCli, dtVigencia, "
                           "dsNomeRegra, vlIni, vlFim, flSituacao, flCadMot, flRastr, flRota) "
                           "VALUES (:r, 101, '2026-03-01 00:00:00.000', :n, :i, :f, 1, 1, :t, "
                           ":t)"),
            {{QStringLiteral("r"), r},
             {QStringLiteral("n"), QStringLiteral("REGRA %1").arg(r, 4, 10, QLatin1Char('0'))},
             {QStringLiteral("i"), QVariant::fromValue(kdv::base::Decimal::fromInt(r * 1000))},
             {QStringLiteral("f"),
              QVariant::fromValue(kdv::base::Decimal::fromInt(r * 1000 + 1000) -
                                  kdv::base::Decimal::fromRaw(100))},
             {QStringLiteral("t"), r % 2}});
        for (int o = 0; o < 2; ++o)
            run(QStringLiteral("INSERT INTO GerRiscoCliOri (cdGerRiscoCli, CdCid) VALUES (:r, "
                               ":c)"),
                {{QStringLiteral("r"), r}, {QStringLiteral("c"), 1 + (r + o) % kCidades}});
        run(QStringLiteral("INSERT INTO GerRiscoCliDest (cdGerRiscoDest, cdGerRiscoCli, CdCid) "
                           "VALUES (:r, :r, :c)"),
            {{QStringLiteral("r"), r}, {QStringLiteral("c"), 1 + r % kCidades}});
    }
    c.commit();
    kdv::Parametros().setValue(QStringLiteral("CODUSR"), QStringLiteral("7"));
    QStringList direitos;
    for (int i = 1; i <= 32; ++i)
        direitos << QStringLiteral("200004%1").arg(i, 3, 10, QLatin1Char('0'));
    kdv::ListaDireitosAcesso() = direitos;
}

// From the first rule to the last with the next button.
void janela(benchmark::State& state) {
    kdv::bench::CaixasNoConsole caixas;
    kdv::ui::MessageService::install(&caixas);
    kdv::contingency::registraJanelas();
    std::unique_ptr<TfrmCadContingencia> w(kdv::forms::Forms::create<TfrmCadContingencia>(nullptr));
    w->CdCliente = 101;
    w->CodModulo = 20;
    w->Inicializa();
    if (w->QueryPri->recordCount() != kRegras)
        qFatal("window: %d rules", w->QueryPri->recordCount());
    for (auto _ : state) {
        w->pbPrimeiro->click();
        for (int i = 1; i < kRegras; ++i)
            w->pbProximo->click();
        if (w->regraAtual() != kRegras || w->qryOrigens->recordCount() != 2)
            qFatal("window: rule %d", w->regraAtual());
    }
    if (w->cxDBMaskEdit2->displayText() != QStringLiteral("500.999,99"))
        qFatal("window: the last band ends at %s", qPrintable(w->cxDBMaskEdit2->displayText()));
    kdv::ui::MessageService::install(nullptr);
}

// What the list parts read when the next button shows rule r, the statements and parameters as
// they send them: places, routes, speed limits and the additional security when the rule query
// moves. The products, transporters and shippers are read when the window is next idle, which a
// run of moves never reaches; the technology companies and the alert types by trip-authorization
// state when their tab is shown, which a run of moves on the first tab never does: neither side
// reads them.
struct Leitura {
    QString sql;
    std::function<kdv::db::Params(int regra)> params;
};

std::vector<Leitura> leiturasDoMovimento() {
    using kdv::db::Params;
    const auto pai = [](int r) { return Params{{QStringLiteral("PAI"), r}}; };
    const auto lugares = [](const char* tabela) {
        return QStringLiteral(
                   "SELECT L.*, P.dsNomePais, E.dsSiglaUF, C.DSNOMECID FROM %1 L (NOLOCK) LEFT "
                   "OUTER JOIN pais P (NOLOCK) ON P.cdPais = L.CdPais LEFT OUTER JOIN estado E "
                   "(NOLOCK) ON E.cdUF = L.CdUF LEFT OUTER JOIN CIDADE C (NOLOCK) ON C.cdCid = "
                   "L.CdCid WHERE L.cdGerRiscoCli = :PAI ORDER BY C.DSNOMECID")
            .arg(QLatin1String(tabela));
    };
    return {
        {lugares("GerRiscoCliOri"), pai},
        {lugares("GerRiscoCliDest"), pai},
        {QStringLiteral(
             "select rc.cdGerRiscoCli, rc.cdRota, rc.dtIncl, rc.dtAlter, rc.cdOp, r.dsRota from "
             "RotaGerRiscoCli rc (nolock) inner join Rota r (nolock) on r.cdRota = rc.cdRota "
             "where rc.cdgerriscocli = :PAI order by rc.cdgerriscocli"),
         pai},
        {QStringLiteral("SELECT CDCONTROLEVELTIPOVEIC, CDOPERACAO, cdgerriscocli, CDTPVEIC, "
                        "VLVELOCEXCESSO, CAST(:OP AS INT) AS CDOP FROM ControleVelTipoVeic "
                        "(NOLOCK) WHERE cdgerriscocli = :PAI AND FLATIVO = 1"),
         [](int r) {
             return Params{{QStringLiteral("PAI"), r},
                           {QStringLiteral("OP"), kdv::CodigoUsuario()}};
         }},
        {QStringLiteral("SELECT cdSegAdicional, vlMinSegAdicional, vlAcaoSegAdicional FROM "
                        "GerRiscoCliSegAdicional (NOLOCK) WHERE cdGerRiscoCli = :CD"),
         [](int r) {
             return Params{{QStringLiteral("CD"), r}};
         }},
        {QStringLiteral("SELECT cdSegAdicional, cdSegAdicionalTroca FROM "
                        "GerRiscoCliSegAdicionalTroca (NOLOCK) WHERE cdGerRiscoCli = :CD"),
         [](int r) {
             return Params{{QStringLiteral("CD"), r}};
         }},
    };
}

// The same reads for every rule, straight through the connection.
void leituras(benchmark::State& state) {
    kdv::db::Connection& c = kdv::db::Connection::named(QStringLiteral("db"));
    const std::vector<Leitura> porRegra = leiturasDoMovimento();
    for (const Leitura& l : porRegra)
        if (c.execute(l.sql, l.params(1)).resultSets.isEmpty())
            qFatal("reads: no rows from %s", qPrintable(l.sql));
    for (auto _ : state)
        for (int r = 1; r <= kRegras; ++r)
            for (const Leitura& l : porRegra)
                benchmark::DoNotOptimize(c.execute(l.sql, l.params(r)));
}

// The same reads, and what the window shows of each rule put into plain widgets on screen: the
// name, the value band and the code in line edits, the rule in a combo, its tracking and route
// boxes. The rules' rows are read before, as the window's rule query holds them.
void leiturasMostradas(benchmark::State& state) {
    kdv::db::Connection& c = kdv::db::Connection::named(QStringLiteral("db"));
    const std::vector<Leitura> porRegra = leiturasDoMovimento();
    const auto regras =
        c.execute(QStringLiteral("SELECT cdGerRiscoCli, dsNomeRegra, vlIni, vlFim, flRastr, "
                                 "flRota FROM GerRiscoCli (NOLOCK) WHERE CdCli = 101 ORDER BY "
                                 "cdGerRiscoCli"))
            .resultSets.value(0)
            .rows;
    if (regras.size() != kRegras)
        qFatal("reads: %d rules", int(regras.size()));
    QWidget painel;
    auto* grade = new QGridLayout(&painel);
    auto* combo = new QComboBox(&painel);
    for (const auto& regra : regras)
        combo->addItem(regra.value(1).toString(), regra.value(0));
    grade->addWidget(combo, 0, 0, 1, 4);
    QLineEdit* textos[4];
    for (int i = 0; i < 4; ++i)
        grade->addWidget(textos[i] = new QLineEdit(&painel), 1, i);
    auto* rastreada = new QCheckBox(QStringLiteral("Rastreamento"), &painel);
    auto* rota = new QCheckBox(QStringLiteral("Rota"), &painel);
    grade->addWidget(rastreada, 2, 0);
    grade->addWidget(rota, 2, 1);
    painel.show();
    QCoreApplication::processEvents();
    for (auto _ : state)
        for (int r = 1; r <= kRegras; ++r) {
            for (const Leitura& l : porRegra)
                benchmark::DoNotOptimize(c.execute(l.sql, l.params(r)));
            const auto& regra = regras.at(r - 1);
            combo->setCurrentIndex(r - 1);
            textos[0]->setText(regra.value(1).toString());
            textos[1]->setText(regra.value(2).value<kdv::base::Decimal>().toText());
            textos[2]->setText(regra.value(3).value<kdv::base::Decimal>().toText());
            textos[3]->setText(QString::number(regra.value(0).toInt()));
            rastreada->setChecked(regra.value(4).toInt() == 1);
            rota->setChecked(regra.value(5).toInt() == 1);
        }
    if (textos[2]->text() != QStringLiteral("500.999,99"))
        qFatal("reads: the last band ends at %s", qPrintable(textos[2]->text()));
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    folder = &dir;
    buildDatabase();
    kdv::bench::emRodadas(
        [] {
            benchmark::RegisterBenchmark("window_next_500", janela)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(20);
            benchmark::RegisterBenchmark("reads_shown_500", leiturasMostradas)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(20);
            benchmark::RegisterBenchmark("reads_500", leituras)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(20);
        },
        7);  // the window is close to its goal: seven rounds, so one slow round moves no figure
    benchmark::Initialize(&argc, argv);
    kdv::bench::TimeKeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.razao("rule window next through 500 rules / reads shown in plain widgets",
                   "window_next_500/iterations:20", "reads_shown_500/iterations:20",
                   kdv::bench::kMetaAcaoJanela);
    reporter.razaoSemMeta("rule window next through 500 rules / reads",
                          "window_next_500/iterations:20", "reads_500/iterations:20");
    kdv::db::Connection::removeAll();
    return 0;
}
