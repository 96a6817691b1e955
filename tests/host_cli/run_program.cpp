// Runs a child process with its standard input from a file and its
// output in files, optionally in another directory and with a file size
// limit (so that a write fails as on a full disk).
#include "run_program.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

}  // namespace

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args, const RunOptions& options) {
    ProgramRun run;
    char outPath[] = "/tmp/host_cli_out_XXXXXX";
    char errPath[] = "/tmp/host_cli_err_XXXXXX";
    char inPath[] = "/tmp/host_cli_in_XXXXXX";
    int outFile = mkstemp(outPath);
    int errFile = mkstemp(errPath);
    int inFile = mkstemp(inPath);
    if (outFile < 0 || errFile < 0 || inFile < 0) return run;
    if (write(inFile, options.input.data(), options.input.size()) != static_cast<ssize_t>(options.input.size()) ||
        lseek(inFile, 0, SEEK_SET) != 0) {
        return run;
    }
    std::vector<std::string> environment = options.environment;
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> pointers;
    for (std::string& arg : argv) pointers.push_back(arg.data());
    pointers.push_back(nullptr);

    pid_t child = fork();
    if (child == 0) {
        for (std::string& setting : environment) putenv(setting.data());
        if (dup2(inFile, 0) < 0 || dup2(outFile, 1) < 0 || dup2(errFile, 2) < 0) _exit(126);
        if (!options.directory.empty() && chdir(options.directory.c_str()) != 0) _exit(126);
        if (options.fileSizeLimit >= 0) {
            // Past the limit a write fails with EFBIG instead of a signal.
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{static_cast<rlim_t>(options.fileSizeLimit), static_cast<rlim_t>(options.fileSizeLimit)};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
        }
        execv(program.c_str(), pointers.data());
        _exit(127);
    }
    int waited = 0;
    if (child > 0 && waitpid(child, &waited, 0) == child && WIFEXITED(waited)) run.status = WEXITSTATUS(waited);
    close(outFile);
    close(errFile);
    close(inFile);
    unlink(inPath);
    run.out = ReadAll(outPath);
    run.err = ReadAll(errPath);
    unlink(outPath);
    unlink(errPath);
    return run;
}
