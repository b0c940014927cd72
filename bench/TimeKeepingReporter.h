#pragma once
// A console reporter that keeps each benchmark's real time per iteration, so that a program can
// close its report with the ratio of two of them.

#include <benchmark/benchmark.h>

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
};

}  // namespace kdv::bench
