// 20,000,000 resolutions of a tracking-company code and a window kind to the window the
// dispatcher opens, over the table's codes and unknown ones, against a plain switch over the
// same codes in the same run, called as the dispatcher is (not inlined, the kind checked); the
// ratio of their times closes the report.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <cstdio>
#include <span>
#include <vector>

#include "bench/TimeKeepingReporter.h"
#include "tech/forms/UspGerMonit.h"
#include "tech/lib/EmpresasRastreamento.h"

namespace {

using kdv::tech::EmpresaRastreamento;
using kdv::tech::JanelaTecnologia;
using kdv::tech::LinhaTecnologia;

constexpr int kResolucoes = 20000000;

struct Pedido {
    int codigo;
    int tipo;
};

// Every code of the catalogue and as many unknown ones, each with the kinds 1 to 4, shuffled.
std::vector<Pedido> pedidos() {
    std::vector<int> codigos;
    for (const EmpresaRastreamento& empresa : kdv::tech::EmpresasRastreamento()) {
        codigos.push_back(empresa.codigo);
        codigos.push_back(empresa.codigo + 7);  // no company has it
    }
    std::vector<Pedido> lista;
    for (const int codigo : codigos)
        for (int tipo = 1; tipo <= 4; ++tipo)
            lista.push_back({codigo, tipo});
    unsigned semente = 12345;
    for (size_t i = lista.size() - 1; i > 0; --i) {
        semente = semente * 1103515245u + 12345u;
        std::swap(lista[i], lista[semente % (i + 1)]);
    }
    return lista;
}

// The same codes to the table's rows by a switch (the generic row for any other).
int linhaPorSwitch(int codigo) {
    switch (codigo) {
        case 211:
            return 0;
        case 318:
            return 1;
        case 337:
            return 2;
        case 11679:
            return 3;
        case 17803:
            return 4;
        case 37206:
            return 5;
        case 38315:
            return 6;
        case 39748:
        case 46081:
            return 7;
        case 48780:
            return 8;
        case 54637:
            return 9;
        case 75657:
            return 10;
        case 113815:
            return 11;
        case 148246:
            return 12;
        case 164048:
            return 13;
        case 177608:
            return 14;
        case 236086:
            return 15;
        case 246925:
            return 16;
        case 257552:
            return 17;
        case 580314:
            return 18;
        case 669018:
            return 19;
        case 684461:
            return 20;
        case 696234:
            return 21;
        case 701811:
            return 22;
        case 847325:
            return 23;
        case 929720:
            return 24;
        case 1093381:
            return 25;
        case 1412101:
            return 26;
        case 1515658:
            return 27;
        default:
            return 28;
    }
}

void tabela(benchmark::State& state) {
    const std::vector<Pedido> lista = pedidos();
    size_t i = 0;
    for (auto _ : state) {
        const Pedido& p = lista[i];
        i = i + 1 == lista.size() ? 0 : i + 1;
        benchmark::DoNotOptimize(kdv::tech::JanelaDaTecnologia(p.codigo, p.tipo));
    }
}

// The switch's resolution as the dispatcher's own: a call that is not inlined, the kind checked.
[[gnu::noinline]] std::optional<JanelaTecnologia> janelaPorSwitch(int codigo, int tipo) {
    if (tipo < kdv::tech::TelaEscolha || tipo > kdv::tech::TelaComando)
        return std::nullopt;
    const JanelaTecnologia& janela =
        kdv::tech::LinhasTecnologia()[linhaPorSwitch(codigo)].janelas[tipo - 1];
    if (!janela.classe)
        return std::nullopt;
    return janela;
}

void comSwitch(benchmark::State& state) {
    const std::vector<Pedido> lista = pedidos();
    size_t i = 0;
    for (auto _ : state) {
        const Pedido& p = lista[i];
        i = i + 1 == lista.size() ? 0 : i + 1;
        benchmark::DoNotOptimize(janelaPorSwitch(p.codigo, p.tipo));
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The switch must lead every company code to the row the table gives it.
    const std::span<const LinhaTecnologia> linhas = kdv::tech::LinhasTecnologia();
    for (const EmpresaRastreamento& empresa : kdv::tech::EmpresasRastreamento())
        if (&linhas[linhaPorSwitch(empresa.codigo)] !=
            &kdv::tech::LinhaDaTecnologia(empresa.codigo))
            qFatal("the switch does not follow the table at code %d", empresa.codigo);
    kdv::bench::emRodadas([] {
        benchmark::RegisterBenchmark("switch", comSwitch)->Iterations(kResolucoes);
        benchmark::RegisterBenchmark("JanelaDaTecnologia", tabela)->Iterations(kResolucoes);
    });
    benchmark::Initialize(&argc, argv);
    kdv::bench::TimeKeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.razao("JanelaDaTecnologia / switch", "JanelaDaTecnologia/iterations:20000000",
                   "switch/iterations:20000000", 1.5);
    return 0;
}
