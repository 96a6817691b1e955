// Peak memory of a piece of work, measured in a process of its own so that
// no memory freed by earlier runs is reused: the benchmark program runs
// itself again with a setting in its environment that makes it do the work
// once and print two figures, which the parent reads back (Linux: the
// figures come from /proc/self/status).
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace pq7bench {

// A field of /proc/self/status in KiB (VmRSS: the resident size now;
// VmHWM: its peak), -1 where there is none.
inline long StatusKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t length = std::strlen(field);
    while (std::getline(status, line)) {
        if (line.compare(0, length, field) == 0 && line[length] == ':') return std::stol(line.substr(length + 1));
    }
    return -1;
}

// Resets the peak resident size to the current one (clear_refs 5).
inline bool ResetPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    return static_cast<bool>(clear);
}

// Runs this program again with setting ("NAME=value") in its environment
// and reads the two numbers it prints; false when it failed.
inline bool FiguresFromChild(const std::string& setting, double* first, double* second) {
    const std::string command = setting + " /proc/" + std::to_string(getpid()) + "/exe";
    FILE* child = popen(command.c_str(), "r");
    if (child == nullptr) return false;
    const bool read = std::fscanf(child, "%lf %lf", first, second) == 2;
    pclose(child);
    return read;
}

}  // namespace pq7bench
