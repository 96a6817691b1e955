// whole_runs: times whole commands side by side, as a user runs them.
//   whole_runs ROUNDS COMMAND_A... [-- COMMAND_B... [-- COMMAND_C...]]
// Each round starts every command once, in turn (A B C A B C ...), after
// one round that is not counted. A command's standard output and error go
// to /dev/null; one that does not end with status 0 stops the run. The CPU
// time of a run (user and system together) and its page faults are the
// system's own accounting of the finished process (wait4), to the
// microsecond, so that runs of a few milliseconds can be compared. Printed
// per command: the median CPU time with its quartiles and extremes, and the
// median page faults; per command after the first: the median of A's time
// over its time, round by round, with the quartiles of that ratio, so that
// a drift of the machine's speed during the run falls on both alike.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Run {
    double cpuSeconds = 0;
    long pageFaults = 0;
};

// One run of a command (argv ends with a null), or false with the reason.
bool RunOnce(const std::vector<char*>& argv, Run* run, std::string* error) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t child = 0;
    const int failure = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failure != 0) {
        *error = std::string(argv[0]) + ": " + std::strerror(failure);
        return false;
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) {
        *error = std::string(argv[0]) + ": " + std::strerror(errno);
        return false;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        *error = std::string(argv[0]) + " did not end with status 0";
        return false;
    }
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    run->cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    run->pageFaults = usage.ru_minflt + usage.ru_majflt;
    return true;
}

// The value at fraction q (0 to 1) of the sorted values.
double At(std::vector<double> values, double q) {
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(q * static_cast<double>(values.size() - 1) + 0.5)];
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 0;
    if (argc >= 3) std::from_chars(argv[1], argv[1] + std::strlen(argv[1]), rounds);
    if (argc < 3 || rounds < 1 || rounds > 100000) {
        std::fprintf(stderr, "usage: whole_runs ROUNDS(1-100000) COMMAND... [-- COMMAND...]...\n");
        return 2;
    }
    std::vector<std::vector<char*>> commands(1);
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) {
            commands.emplace_back();
        } else {
            commands.back().push_back(argv[i]);
        }
    }
    for (auto& command : commands) {
        if (command.empty()) {
            std::fprintf(stderr, "whole_runs: an empty command\n");
            return 2;
        }
        command.push_back(nullptr);
    }
    std::vector<std::vector<Run>> runs(commands.size());
    std::string error;
    for (int round = -1; round < rounds; ++round) {
        for (std::size_t c = 0; c < commands.size(); ++c) {
            Run run;
            if (!RunOnce(commands[c], &run, &error)) {
                std::fprintf(stderr, "whole_runs: %s\n", error.c_str());
                return 1;
            }
            if (round >= 0) runs[c].push_back(run);
        }
    }
    std::printf("%d rounds, CPU time in ms: median (quartiles) [extremes], page faults\n", rounds);
    for (std::size_t c = 0; c < commands.size(); ++c) {
        std::vector<double> cpu;
        std::vector<double> faults;
        for (const Run& run : runs[c]) {
            cpu.push_back(run.cpuSeconds * 1e3);
            faults.push_back(static_cast<double>(run.pageFaults));
        }
        std::string shown;
        for (std::size_t i = 0; commands[c][i] != nullptr; ++i) shown += (i ? " " : "") + std::string(commands[c][i]);
        std::printf("%c: %.3f (%.3f-%.3f) [%.3f-%.3f], %.0f faults: %s\n", static_cast<char>('A' + c), At(cpu, 0.5),
                    At(cpu, 0.25), At(cpu, 0.75), At(cpu, 0), At(cpu, 1), At(faults, 0.5), shown.c_str());
    }
    for (std::size_t c = 1; c < commands.size(); ++c) {
        std::vector<double> ratios;
        for (int i = 0; i < rounds; ++i) {
            if (runs[c][i].cpuSeconds > 0) ratios.push_back(runs[0][i].cpuSeconds / runs[c][i].cpuSeconds);
        }
        if (ratios.empty()) continue;
        std::printf("A/%c CPU: %.3f (%.3f-%.3f)\n", static_cast<char>('A' + c), At(ratios, 0.5), At(ratios, 0.25),
                    At(ratios, 0.75));
    }
    return 0;
}
