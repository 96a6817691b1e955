// The console report of a benchmark run, keeping each benchmark's CPU time
// and wall time per repetition, so that ratios can be taken between medians
// and shown with their spread. Run with repetitions in random order
// (RandomInterleavingArguments) so that no benchmark always runs in the
// same place.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace pq7bench {

class MedianReporter : public benchmark::ConsoleReporter {
public:
    // Keeps every repetition; shows only the statistics when there are.
    void ReportRuns(const std::vector<Run>& runs) override {
        std::vector<Run> shown;
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                times_[run.run_name.function_name].push_back(run.GetAdjustedCPUTime());
                wallTimes_[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
            }
            if (run.run_type == Run::RT_Aggregate || run.repetitions <= 1) shown.push_back(run);
        }
        if (!shown.empty()) ConsoleReporter::ReportRuns(shown);
    }
    // Median, smallest and largest CPU time per iteration of one benchmark
    // (0 when it did not run).
    double Median(const std::string& name) const { return Pick(times_, name, 0.5); }
    double Smallest(const std::string& name) const { return Pick(times_, name, 0.0); }
    double Largest(const std::string& name) const { return Pick(times_, name, 1.0); }
    // "r (lo to hi)": the ratio of the medians of CPU time, and how far it
    // could move with the two benchmarks' extremes.
    std::string Ratio(const std::string& a, const std::string& b) const { return RatioOf(times_, a, b); }
    // The same of wall time (or of the manual time a benchmark sets).
    double WallMedian(const std::string& name) const { return Pick(wallTimes_, name, 0.5); }
    double WallSmallest(const std::string& name) const { return Pick(wallTimes_, name, 0.0); }
    double WallLargest(const std::string& name) const { return Pick(wallTimes_, name, 1.0); }
    // The same of wall time: what a user waits for, sleeps in fsync included.
    std::string WallRatio(const std::string& a, const std::string& b) const { return RatioOf(wallTimes_, a, b); }

private:
    using Times = std::map<std::string, std::vector<double>>;

    static std::string RatioOf(const Times& times, const std::string& a, const std::string& b) {
        const double ma = Pick(times, a, 0.5), mb = Pick(times, b, 0.5);
        if (ma == 0 || mb == 0) return "n/a";
        char text[96];
        std::snprintf(text, sizeof text, "%6.2f (%.2f to %.2f)", ma / mb, Pick(times, a, 0.0) / Pick(times, b, 1.0),
                      Pick(times, a, 1.0) / Pick(times, b, 0.0));
        return text;
    }

    static double Pick(const Times& times, const std::string& name, double where) {
        auto found = times.find(name);
        if (found == times.end() || found->second.empty()) return 0;
        std::vector<double> v = found->second;
        std::sort(v.begin(), v.end());
        if (where == 0.5) {
            const std::size_t n = v.size();
            return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
        }
        return where == 0.0 ? v.front() : v.back();
    }

    Times times_;
    Times wallTimes_;
};

// Repetitions in random order, unless the command line says otherwise.
inline std::vector<char*> RandomInterleavingArguments(int argc, char** argv, int repetitions) {
    static std::string interleave = "--benchmark_enable_random_interleaving=true";
    static std::string repeat;
    repeat = "--benchmark_repetitions=" + std::to_string(repetitions);
    std::vector<char*> args(argv, argv + argc);
    args.insert(args.begin() + 1, {interleave.data(), repeat.data()});
    return args;
}

// Runs the benchmarks the command line selects, repetitions times each in
// random order (unless the command line says otherwise), and hands the
// medians to printRatios; the program's exit status.
template <typename PrintRatios>
int RunWithMedians(int argc, char** argv, int repetitions, PrintRatios printRatios) {
    std::vector<char*> args = RandomInterleavingArguments(argc, argv, repetitions);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printRatios(reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace pq7bench
