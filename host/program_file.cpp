// The running program's file, as the system links it in /proc.
#include "host/program_file.h"

#include <unistd.h>

#include <climits>

namespace host {

std::string ProgramFile() {
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return "";
    return std::string(path, static_cast<std::size_t>(n));
}

}  // namespace host
