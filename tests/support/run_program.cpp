// Runs a child process with its standard input from a file and its
// output in files, optionally in another directory, with a file size limit
// (so that a write fails as on a full disk) or as the unprivileged user
// nobody (so that permissions hold, which the superuser bypasses).
#include "run_program.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace pq7test {

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

}  // namespace

bool BecomeNobody() {
    const passwd* nobody = getpwnam("nobody");
    if (nobody == nullptr) return false;
    const group* nogroup = getgrnam("nogroup");
    const gid_t gid = nogroup != nullptr ? nogroup->gr_gid : nobody->pw_gid;
    return setgroups(0, nullptr) == 0 && setgid(gid) == 0 && setuid(nobody->pw_uid) == 0;
}

bool CanRunAsNobody(std::string* reason) {
    if (geteuid() != 0) {
        *reason = "the tests do not run as the superuser, so they cannot run a child as nobody";
        return false;
    }
    if (getpwnam("nobody") == nullptr) {
        *reason = "there is no user nobody";
        return false;
    }
    return true;
}

StartedProgram StartProgram(const std::string& program, const std::vector<std::string>& args,
                            const RunOptions& options) {
    StartedProgram started;
    // The child's three streams in files of the system's temporary
    // directory, named as the scratch directories are.
    const std::string base = std::filesystem::temp_directory_path().string();
    std::string outPath = base + "/pq7-test-out-XXXXXX";
    std::string errPath = base + "/pq7-test-err-XXXXXX";
    std::string inPath = base + "/pq7-test-in-XXXXXX";
    int outFile = mkstemp(outPath.data());
    int errFile = mkstemp(errPath.data());
    int inFile = mkstemp(inPath.data());
    if (outFile < 0 || errFile < 0 || inFile < 0) return started;
    unlink(inPath.c_str());  // the descriptor is enough
    if (write(inFile, options.input.data(), options.input.size()) != static_cast<ssize_t>(options.input.size()) ||
        lseek(inFile, 0, SEEK_SET) != 0) {
        return started;
    }
    std::vector<std::string> environment = options.environment;
    started.outPath = outPath;
    started.errPath = errPath;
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
            // As a shell's "ulimit -f" sets it: SIGXFSZ keeps its default
            // action, so a program that does not take the signal itself is
            // ended by it at the first write past the limit.
            std::signal(SIGXFSZ, SIG_DFL);
            rlimit limit{static_cast<rlim_t>(options.fileSizeLimit), static_cast<rlim_t>(options.fileSizeLimit)};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
        }
        if (options.asNobody && !BecomeNobody()) _exit(125);
        execv(program.c_str(), pointers.data());
        _exit(127);
    }
    close(outFile);
    close(errFile);
    close(inFile);
    started.pid = child;
    return started;
}

ProgramRun WaitProgram(const StartedProgram& started) {
    ProgramRun run;
    int waited = 0;
    if (started.pid > 0 && waitpid(started.pid, &waited, 0) == started.pid && WIFEXITED(waited)) {
        run.status = WEXITSTATUS(waited);
    }
    run.out = ReadAll(started.outPath);
    run.err = ReadAll(started.errPath);
    unlink(started.outPath.c_str());
    unlink(started.errPath.c_str());
    return run;
}

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args, const RunOptions& options) {
    return WaitProgram(StartProgram(program, args, options));
}

}  // namespace pq7test
