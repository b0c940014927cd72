#pragma once
// A console reporter that keeps each benchmark's real time per iteration, so that a program can
// close its report with the ratio of two of them.
//
// Every goal a benchmark holds is printed on a line of its own, in the one form bench/run reads:
//   <what>: <measured>[ <unit>] (goal: at most <goal>[ <unit>])

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace kdv::bench {

// A window action that reads or writes the database (search, list, open a record, move between
// lists, save) costs at most this many times the bare statements it runs, in the same run.
constexpr double kMetaAcaoJanela = 1.5;

// How often a short benchmark whose figure swings between runs is repeated (its best taken).
constexpr int kRepeticoes = 3;

// How many rounds a ratio registered by emRodadas is read over.
constexpr int kRodadas = 5;

// Registers the sides of a ratio in alternate rounds (measured, reference, measured, ...):
// `registra` registers each side once, under the same names every round. The machine's speed
// shifts for seconds at a time (a round of the same statements reads 12 ms or 18 ms), so a ratio
// is taken within each round, where both sides ran at one speed, and the median of the rounds'
// ratios is the figure.
template <typename Registra>
void emRodadas(Registra registra, int rodadas = kRodadas) {
    for (int i = 0; i < rodadas; ++i)
        registra();
}

// Prints one goal line: "<legenda>: <medido>[ <unidade>] (goal: at most <meta>[ <unidade>])".
inline void metaLinha(const char* legenda, double medido, double meta, const char* unidade,
                      int casas) {
    if (unidade && *unidade)
        std::printf("%s: %.*f %s (goal: at most %g %s)\n", legenda, casas, medido, unidade, meta,
                    unidade);
    else
        std::printf("%s: %.*f (goal: at most %g)\n", legenda, casas, medido, meta);
    std::fflush(stdout);
}

class TimeKeepingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            // A run that failed gives no figure, so no ratio or goal is read from it.
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                // By the full name without its repetitions ("x/iterations:5") and by the
                // registered name alone. Of a benchmark repeated or registered in rounds, the best:
                // what the machine's other work took from the others is left out.
                benchmark::BenchmarkName nome = run.run_name;
                nome.repetitions.clear();
                const std::string chaves[] = {nome.str(), nome.function_name};
                // a name without arguments is one key, kept once
                const int nChaves = chaves[0] == chaves[1] ? 1 : 2;
                for (int k = 0; k < nChaves; ++k) {
                    const std::string& chave = chaves[k];
                    const auto [lugar, novo] = times.try_emplace(chave, run.GetAdjustedRealTime());
                    if (!novo && run.GetAdjustedRealTime() < lugar->second)
                        lugar->second = run.GetAdjustedRealTime();
                    rodadas[chave].push_back(run.GetAdjustedRealTime());
                }
            }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;                 // by benchmark name
    std::map<std::string, std::vector<double>> rodadas;  // every round's time, in run order

    // Prints "<legenda>: <measured / reference> (goal: at most <meta>)" when both ran.
    void razao(const char* legenda, const std::string& medido, const std::string& referencia,
               double meta, int casas = 2) const {
        if (const double r = quociente(medido, referencia); r > 0)
            metaLinha(legenda, r, meta, nullptr, casas);
    }
    // The same figure for information, without a goal: "<legenda>: <measured / reference>".
    void razaoSemMeta(const char* legenda, const std::string& medido, const std::string& referencia,
                      int casas = 2) const {
        if (const double r = quociente(medido, referencia); r > 0) {
            std::printf("%s: %.*f\n", legenda, casas, r);
            std::fflush(stdout);
        }
    }

private:
    // measured / reference, or 0 when either did not run: of sides run in as many rounds, the
    // median of the rounds' ratios; else the best time of each
    double quociente(const std::string& medido, const std::string& referencia) const {
        const auto ra = rodadas.find(medido);
        const auto rb = rodadas.find(referencia);
        if (ra != rodadas.end() && rb != rodadas.end() && ra->second.size() > 1 &&
            ra->second.size() == rb->second.size()) {
            std::vector<double> razoes;
            for (size_t i = 0; i < ra->second.size(); ++i)
                if (ra->second[i] > 0 && rb->second[i] > 0)
                    razoes.push_back(ra->second[i] / rb->second[i]);
            if (razoes.empty())
                return 0;
            std::sort(razoes.begin(), razoes.end());
            const size_t m = razoes.size() / 2;
            return razoes.size() % 2 ? razoes[m] : (razoes[m - 1] + razoes[m]) / 2;
        }
        const auto a = times.find(medido);
        const auto b = times.find(referencia);
        if (a != times.end() && b != times.end() && a->second > 0 && b->second > 0)
            return a->second / b->second;
        return 0;
    }
};

}  // namespace kdv::bench
