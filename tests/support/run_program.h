// Runs a program as a child process and collects what it wrote.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace pq7test {

struct ProgramRun {
    int status = -1;  // the exit status, or -1 when it did not exit normally
    std::string out;
    std::string err;
};

struct RunOptions {
    std::string directory;        // the child's current directory; "" for ours
    long fileSizeLimit = -1;      // bytes a file may grow to (RLIMIT_FSIZE, SIGXFSZ as is); -1 for no limit
    bool asNobody = false;        // the child runs as the user nobody, group nogroup
    std::string input;            // what the child reads on standard input
    std::vector<std::string> environment;  // "NAME=value" set in the child
};

// A child started and not yet waited for.
struct StartedProgram {
    pid_t pid = -1;
    std::string outPath;
    std::string errPath;
};

// Runs program with args, standard input from options.input.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const RunOptions& options = {});
// The same in two steps, for children that run side by side or are sent
// signals.
StartedProgram StartProgram(const std::string& program, const std::vector<std::string>& args,
                            const RunOptions& options = {});
ProgramRun WaitProgram(const StartedProgram& started);

// In a child before it runs a program: becomes the user nobody, group
// nogroup (or nobody's own); false where it cannot.
bool BecomeNobody();

// Whether this process may run children as nobody (it is the superuser and
// the user exists); the reason when not.
bool CanRunAsNobody(std::string* reason);

}  // namespace pq7test
