// Runs a program as a child process and collects what it wrote.
#pragma once

#include <string>
#include <vector>

struct ProgramRun {
    int status = -1;  // the exit status, or -1 when it did not exit normally
    std::string out;
    std::string err;
};

struct RunOptions {
    std::string directory;        // the child's current directory; "" for ours
    long fileSizeLimit = -1;      // bytes a file may grow to (RLIMIT_FSIZE); -1 for no limit
    std::string input;            // what the child reads on standard input
    std::vector<std::string> environment;  // "NAME=value" set in the child
};

// Runs program with args, standard input from options.input.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const RunOptions& options = {});
