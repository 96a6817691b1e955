// The save dialog in a folder of 20,000 files (19,000 that match "*.EPS",
// 900 that do not, 100 folders, and 50 links, which are asked what they
// lead to): the listing alone, the whole dialog as a person sees it (opened,
// listed, cancelled), and the dialog with the name typed for a user who
// does not look at the list (as `--output` is given); beside them, the
// folder's entries read and nothing else done with them (what the system's
// own reading costs: the floor of any listing). The listing's target is
// 10 ms; the median says whether it is met.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/support/median_reporter.h"
#include "platform/commdlg.h"
#include "platform/driver.h"
#include "platform/host_calls.h"
#include "platform/user/file_names.h"
#include "tests/support/file_request.h"
#include "tests/support/files.h"
#include "tests/support/scripted_driver.h"

namespace {

namespace fs = std::filesystem;

constexpr int MATCHING = 19000;
constexpr int OTHERS = 900;
constexpr int FOLDERS = 100;
constexpr int LINKS = 50;
constexpr double TARGET_MS = 10.0;

// The folder listed, made once in a scratch directory that goes at the end.
const std::string& Folder() {
    static const pq7test::ScratchDirectory scratch;
    static const std::string folder = [] {
        const std::string& pattern = scratch.Path();
        char name[64];
        for (int i = 0; i < MATCHING; ++i) {
            std::snprintf(name, sizeof name, "/DRAWING-%05d.EPS", (i * 7919) % MATCHING);
            std::ofstream(pattern + name);
        }
        for (int i = 0; i < OTHERS; ++i) {
            std::snprintf(name, sizeof name, "/notes-%04d.txt", i);
            std::ofstream(pattern + name);
        }
        for (int i = 0; i < FOLDERS; ++i) {
            std::snprintf(name, sizeof name, "/folder-%03d", i);
            fs::create_directory(pattern + name);
        }
        for (int i = 0; i < LINKS; ++i) {
            std::snprintf(name, sizeof name, "/link-%02d.EPS", i);
            fs::create_symlink(pattern + "/DRAWING-00000.EPS", pattern + name);
        }
        return pattern;
    }();
    return folder;
}

void BM_ReadingTheFolderAlone(benchmark::State& state) {
    for (auto _ : state) {
        std::size_t entries = 0;
        if (DIR* listing = opendir(Folder().c_str())) {
            while (const dirent* entry = readdir(listing)) {
                benchmark::DoNotOptimize(entry->d_name[0]);
                ++entries;
            }
            closedir(listing);
        }
        benchmark::DoNotOptimize(entries);
    }
}

void BM_ListingAlone(benchmark::State& state) {
    std::size_t items = 0;
    for (auto _ : state) {
        const std::vector<std::string> listed = user::FolderListing(Folder(), "*.EPS");
        items = listed.size();
        benchmark::DoNotOptimize(listed.data());
    }
    state.counters["items"] = static_cast<double>(items);
}

// A person who looks at the list and cancels.
BOOL ShowTheDialog(UserDriver& user) {
    pq7test::FileRequest request(OFN_PATHMUSTEXIST | OFN_NOREADONLYRETURN | OFN_NOCHANGEDIR);
    request.request.lpstrDefExt = "*.EPS";
    SetUserDriver(&user);
    const BOOL result = request.Ask();
    SetUserDriver(nullptr);
    return result;
}

void BM_DialogLookedAt(benchmark::State& state) {
    if (chdir(Folder().c_str()) != 0) state.SkipWithError("no folder");
    for (auto _ : state) {
        pq7test::ScriptedDriver person;
        person.PressEscape();
        benchmark::DoNotOptimize(ShowTheDialog(person));
        if (person.Dialogs().empty() || person.Dialogs()[0].listItems.size() < MATCHING) {
            state.SkipWithError("the dialog did not list the folder");
        }
    }
}

void BM_DialogWithTheNameGiven(benchmark::State& state) {
    if (chdir(Folder().c_str()) != 0) state.SkipWithError("no folder");
    BatchOptions options;
    options.transcript = false;
    options.typeFileName = true;
    options.fileName = PosixToDosName(Folder() + "/NEW.EPS");
    for (auto _ : state) {
        const std::unique_ptr<UserDriver> batch = MakeBatchDriver(options);
        benchmark::DoNotOptimize(ShowTheDialog(*batch));
    }
}

BENCHMARK(BM_ReadingTheFolderAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListingAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DialogLookedAt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DialogWithTheNameGiven)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    char here[PATH_MAX];
    if (getcwd(here, sizeof here) == nullptr) return 1;
    std::vector<char*> args = pq7bench::RandomInterleavingArguments(argc, argv, 10);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    pq7bench::MedianReporter reporter;
    Folder();
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (chdir(here) != 0) return 1;
    // CPU time per run, in ms (the benchmarks report in ms).
    for (const char* name : {"BM_ListingAlone", "BM_DialogLookedAt"}) {
        const double median = reporter.Median(name);
        std::printf("%-20s median %.2f ms (%.2f to %.2f): %s the %.0f ms target\n", name, median,
                    reporter.Smallest(name), reporter.Largest(name), median < TARGET_MS ? "meets" : "misses",
                    TARGET_MS);
    }
    std::printf("%-20s median %.2f ms (%.2f to %.2f): the system's reading alone\n", "BM_ReadingTheFolderAlone",
                reporter.Median("BM_ReadingTheFolderAlone"), reporter.Smallest("BM_ReadingTheFolderAlone"),
                reporter.Largest("BM_ReadingTheFolderAlone"));
    std::printf("listing / reading alone: %s\n", reporter.Ratio("BM_ListingAlone", "BM_ReadingTheFolderAlone").c_str());
    std::printf("%-20s median %.3f ms: the folder is not read\n", "BM_DialogWithTheNameGiven",
                reporter.Median("BM_DialogWithTheNameGiven"));
    return 0;
}
