// Time from process start to the first window shown (offscreen), with the browser's runtime
// files already beside the executable and with a bare program folder that gets them all.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <cstdio>
#include <utility>

#include "bench/TimeKeepingReporter.h"

namespace {

long picoKb = 0;  // the largest resident memory of a start to the login window

bool startOnce(const QString& programDir) {
    QProcess korvid;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("KDV_PROGRAM_DIR"), programDir);
    env.insert(QStringLiteral("KDV_QUIT_WHEN_SHOWN"), QStringLiteral("1"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), programDir);
    korvid.setProcessEnvironment(env);
    korvid.start(QStringLiteral(KDV_KORVID), {});
    return korvid.waitForFinished(60000) && korvid.exitStatus() == QProcess::NormalExit;
}

void BM_StartToFirstWindow(benchmark::State& state) {
    QTemporaryDir dir;
    startOnce(dir.path());  // the runtime files and the demo installation are now there
    for (auto _ : state)
        if (!startOnce(dir.path()))
            state.SkipWithError("Korvid did not come up");
    rusage uso{};
    if (getrusage(RUSAGE_CHILDREN, &uso) == 0)
        picoKb = uso.ru_maxrss;
}
BENCHMARK(BM_StartToFirstWindow)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Manual time: making and removing the folder is left out.
void BM_FirstStartWritingRuntimeFiles(benchmark::State& state) {
    for (auto _ : state) {
        QTemporaryDir dir;
        QElapsedTimer timer;
        timer.start();
        if (!startOnce(dir.path()))
            state.SkipWithError("Korvid did not come up");
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_FirstStartWritingRuntimeFiles)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

// The client with the login done and a working day's windows open (bench/cliente_aberto.cpp):
// its own peak resident set and, beside it, the resident sets of it and the browser's
// sub-processes summed, in kB; {0, 0} when it did not come up.
std::pair<long, long> memoriaClienteAberto() {
    QTemporaryDir dir;
    QProcess cliente;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("KDV_PROGRAM_DIR"), dir.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
    cliente.setProcessEnvironment(env);
    cliente.setWorkingDirectory(dir.path());
    cliente.start(QStringLiteral(KDV_CLIENTE_ABERTO), {});
    if (!cliente.waitForFinished(180000) || cliente.exitCode() != 0) {
        std::fprintf(stderr, "cliente_aberto: %s\n", cliente.readAllStandardOutput().constData());
        return {0, 0};
    }
    long pico = 0, arvore = 0;
    for (const QByteArray& linha : cliente.readAllStandardOutput().split('\n')) {
        if (linha.startsWith("pico "))
            pico = linha.mid(5).toLong();
        else if (linha.startsWith("arvore "))
            arvore = linha.mid(7).toLong();
    }
    return {pico, arvore};
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    kdv::bench::TimeKeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto inicio = reporter.times.find("BM_StartToFirstWindow");
    if (inicio != reporter.times.end())
        kdv::bench::metaLinha("start to the login window", inicio->second / 1000.0, 0.3, "s", 2);
    if (picoKb > 0)
        std::printf("peak resident memory at the login window: %.0f MB\n", picoKb / 1024.0);
    const auto [pico, arvore] = memoriaClienteAberto();
    if (pico > 0) {
        kdv::bench::metaLinha(
            "peak resident memory, logged in with customer 101, a route viewer and the vector map",
            pico / 1024.0, 250, "MB", 0);
        std::printf("the same with the browser's sub-processes (resident, summed): %.0f MB\n",
                    arvore / 1024.0);
    } else {
        std::printf(
            "peak resident memory with the windows open: not measured (cliente_aberto "
            "failed)\n");
        benchmark::Shutdown();
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
