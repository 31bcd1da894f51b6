#pragma once

// The console report of a benchmark program that keeps each benchmark's CPU
// time per iteration, so that the program can print its figures as ratios of a
// baseline measured in the same run.

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

class BenchRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // One run, or the mean of repetitions when they are aggregated.
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            if ((run.run_type == Run::RT_Iteration && run.iterations > 0) ||
                (run.run_type == Run::RT_Aggregate && run.aggregate_name == "mean"))
                m_cpuTime[run.run_name.str()] = run.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // CPU time of `ours` divided by that of `baseline`; negative when either did not run.
    double ratio(const std::string& ours, const std::string& baseline) const
    {
        const auto a = m_cpuTime.find(ours);
        const auto b = m_cpuTime.find(baseline);
        if (a == m_cpuTime.end() || b == m_cpuTime.end() || b->second <= 0.0)
            return -1.0;
        return a->second / b->second;
    }

    // CPU time per iteration of a benchmark, in its own time unit; negative when it did not run.
    double cpuTime(const std::string& name) const
    {
        const auto it = m_cpuTime.find(name);
        return it == m_cpuTime.end() ? -1.0 : it->second;
    }

    // Runs the registered benchmarks, then `printRatios` with the report.
    static int run(int argc, char** argv, const std::function<void(const BenchRatioReporter&)>& printRatios)
    {
        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv))
            return 1;
        BenchRatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        printRatios(reporter);
        benchmark::Shutdown();
        return 0;
    }

private:
    std::map<std::string, double> m_cpuTime;
};
