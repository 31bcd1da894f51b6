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
        // One run, or the mean of repetitions when they are aggregated (the
        // median for wall-clock times, which the aggregates report after the mean).
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const bool single = run.run_type == Run::RT_Iteration && run.iterations > 0;
            const bool aggregate = run.run_type == Run::RT_Aggregate;
            if (single || (aggregate && run.aggregate_name == "mean"))
                m_cpuTime[run.run_name.str()] = run.GetAdjustedCPUTime();
            if (single || (aggregate && (run.aggregate_name == "mean" || run.aggregate_name == "median")))
                m_realTime[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // CPU time of `ours` divided by that of `baseline`; negative when either did not run.
    double ratio(const std::string& ours, const std::string& baseline) const
    {
        return ratioIn(m_cpuTime, ours, baseline);
    }

    // Wall-clock time of `ours` divided by that of `baseline` (for work done
    // in other processes), both named by their function name alone, without
    // the "/iterations:N/real_time" suffixes; negative when either did not run.
    double realRatio(const std::string& ours, const std::string& baseline) const
    {
        return ratioIn(m_realTime, ours, baseline);
    }

    // Wall-clock time per iteration, in the benchmark's own time unit; negative when it did not run.
    double realTime(const std::string& name) const { return timeIn(m_realTime, name); }

    // CPU time per iteration of a benchmark, in its own time unit; negative when it did not run.
    double cpuTime(const std::string& name) const { return timeIn(m_cpuTime, name); }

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
    static double timeIn(const std::map<std::string, double>& times, const std::string& name)
    {
        const auto it = times.find(name);
        return it == times.end() ? -1.0 : it->second;
    }

    static double ratioIn(const std::map<std::string, double>& times, const std::string& ours,
                          const std::string& baseline)
    {
        const double a = timeIn(times, ours);
        const double b = timeIn(times, baseline);
        return a < 0.0 || b <= 0.0 ? -1.0 : a / b;
    }

    std::map<std::string, double> m_cpuTime;
    std::map<std::string, double> m_realTime;
};
