// Time from process start to the first window shown, by the wall clock: on a virtual X display
// (Xvfb, as the window tests run) and offscreen, with the browser's runtime files already beside
// the executable; and with a bare program folder that gets them all. The peak resident memory
// of a plain start is read from that start alone, not from the first start that writes the
// runtime files.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <QByteArrayList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>
#include <vector>

#include "bench/TimeKeepingReporter.h"

namespace {

constexpr int kPartidas = 10;

struct Partida {
    bool ok = false;
    double segundos = 0;
    long picoKb = 0;  // the started process's own peak resident memory
};

// The program started once with the quit-when-shown switch; on `display` (an X display such as
// ":5") or offscreen when it is empty.
Partida startOnce(const QString& programDir, const QString& display = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"),
               display.isEmpty() ? QStringLiteral("offscreen") : QStringLiteral("xcb"));
    if (!display.isEmpty())
        env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("KDV_PROGRAM_DIR"), programDir);
    env.insert(QStringLiteral("KDV_QUIT_WHEN_SHOWN"), QStringLiteral("1"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), programDir);
    QByteArrayList textos;
    for (const QString& linha : env.toStringList())
        textos << linha.toLocal8Bit();
    std::vector<char*> envp;
    for (QByteArray& t : textos)
        envp.push_back(t.data());
    envp.push_back(nullptr);
    char programa[] = KDV_KORVID;
    char* argv[] = {programa, nullptr};

    Partida p;
    const auto inicio = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, programa, nullptr, nullptr, argv, envp.data()) != 0)
        return p;
    int status = 0;
    rusage uso{};
    if (wait4(pid, &status, 0, &uso) != pid)
        return p;
    p.segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    p.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    p.picoKb = uso.ru_maxrss;
    return p;
}

// A virtual X display of the run's own, as xvfb-run -a gives the window tests.
class TelaVirtual {
public:
    TelaVirtual() {
        xvfb_.setProgram(QStringLiteral("Xvfb"));
        xvfb_.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"),
                            QStringLiteral("-screen"), QStringLiteral("0"),
                            QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                            QStringLiteral("tcp")});
        xvfb_.setStandardErrorFile(QProcess::nullDevice());
        xvfb_.start();
        if (!xvfb_.waitForStarted(10000))
            return;
        QByteArray numero;
        while (!numero.contains('\n') && xvfb_.waitForReadyRead(10000))
            numero += xvfb_.readAllStandardOutput();
        if (numero.trimmed().isEmpty())
            return;
        display_ = QStringLiteral(":") + QString::fromLatin1(numero.trimmed());
    }
    ~TelaVirtual() {
        xvfb_.terminate();
        xvfb_.waitForFinished(5000);
    }
    const QString& display() const { return display_; }

private:
    QProcess xvfb_;
    QString display_;  // empty when Xvfb did not come up
};

TelaVirtual* tela = nullptr;
long picoXKb = 0, picoOffscreenKb = 0;  // the largest of the plain starts
bool falhouEmX = false;

// Manual time: each start by the clock, the program folder already holding the runtime files
// and the demo installation.
void startsToFirstWindow(benchmark::State& state, const QString& display, long& picoKb) {
    QTemporaryDir dir;
    if (!startOnce(dir.path(), display).ok) {
        state.SkipWithError("Korvid did not come up");
        return;
    }
    for (auto _ : state) {
        const Partida p = startOnce(dir.path(), display);
        if (!p.ok) {
            state.SkipWithError("Korvid did not come up");
            break;
        }
        state.SetIterationTime(p.segundos);
        picoKb = std::max(picoKb, p.picoKb);
    }
}

void BM_StartToFirstWindowX(benchmark::State& state) {
    if (tela->display().isEmpty()) {
        state.SkipWithError("no virtual X display (Xvfb did not start)");
        falhouEmX = true;
        return;
    }
    startsToFirstWindow(state, tela->display(), picoXKb);
    falhouEmX = state.error_occurred();
}
BENCHMARK(BM_StartToFirstWindowX)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(kPartidas);

void BM_StartToFirstWindowOffscreen(benchmark::State& state) {
    startsToFirstWindow(state, {}, picoOffscreenKb);
}
BENCHMARK(BM_StartToFirstWindowOffscreen)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(kPartidas);

// Making and removing the folder is left out.
void BM_FirstStartWritingRuntimeFiles(benchmark::State& state) {
    for (auto _ : state) {
        QTemporaryDir dir;
        const Partida p = startOnce(dir.path());
        if (!p.ok) {
            state.SkipWithError("Korvid did not come up");
            break;
        }
        state.SetIterationTime(p.segundos);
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
    TelaVirtual telaVirtual;
    tela = &telaVirtual;
    kdv::bench::TimeKeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    int falhas = 0;
    const auto emX = reporter.times.find("BM_StartToFirstWindowX");
    if (emX != reporter.times.end()) {
        kdv::bench::metaLinha("start to the login window on a virtual X display",
                              emX->second / 1000.0, 0.3, "s", 2);
    } else if (falhouEmX) {
        std::printf("start to the login window on a virtual X display: not measured\n");
        ++falhas;
    }
    const auto offscreen = reporter.times.find("BM_StartToFirstWindowOffscreen");
    if (offscreen != reporter.times.end())
        kdv::bench::metaLinha("start to the login window offscreen", offscreen->second / 1000.0,
                              0.3, "s", 2);
    if (picoXKb > 0)
        std::printf("peak resident memory at the login window (virtual X display): %.0f MB\n",
                    picoXKb / 1024.0);
    if (picoOffscreenKb > 0)
        std::printf("peak resident memory at the login window (offscreen): %.0f MB\n",
                    picoOffscreenKb / 1024.0);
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
        ++falhas;
    }
    benchmark::Shutdown();
    return falhas > 0 ? 1 : 0;
}
