#pragma once
// A console reporter that keeps each benchmark's real time per iteration, so that a program can
// close its report with the ratio of two of them.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace kdv::bench {

class TimeKeepingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration)
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;  // by benchmark name

    // Prints "<legenda>: <measured / reference> (goal: at most <meta>)" when both ran.
    void razao(const char* legenda, const std::string& medido, const std::string& referencia,
               double meta, int casas = 2) const {
        const auto a = times.find(medido);
        const auto b = times.find(referencia);
        if (a != times.end() && b != times.end() && a->second > 0 && b->second > 0)
            std::printf("%s: %.*f (goal: at most %g)\n", legenda, casas, a->second / b->second,
                        meta);
    }
};

}  // namespace kdv::bench
