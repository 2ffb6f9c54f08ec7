// The console table of Google Benchmark, plus what each run measured, kept for the summary line
// that every benchmark program prints after the table (its ratio against the baseline measured
// in the same run).
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

struct RunResult {
    double realTime = 0;                     // per iteration, in the benchmark's time unit
    std::map<std::string, double> counters;  // bytes_per_second and the program's own counters
};

class ResultReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            RunResult result;
            result.realTime = run.GetAdjustedRealTime();
            for (const auto& [name, counter] : run.counters)
                result.counters[name] = counter.value;
            byFunction[run.run_name.function_name] = result;
            byName[run.benchmark_name()] = result;
        }
    }

    // The counter of the run of that function, 0 when it did not run or has no such counter.
    double counter(const std::string& function, const std::string& name) const
    {
        const auto run = byFunction.find(function);
        if (run == byFunction.end())
            return 0;
        const auto value = run->second.counters.find(name);
        return value == run->second.counters.end() ? 0 : value->second;
    }

    // Throughput of the run of that function in MB/s (10^6 bytes per second), 0 when it did not
    // run.
    double megabytesPerSecond(const std::string& function) const
    {
        return counter(function, "bytes_per_second") / 1e6;
    }

    std::map<std::string, RunResult> byFunction;  // by registered name
    std::map<std::string, RunResult> byName;      // by full name, with arguments
};

}  // namespace bench
