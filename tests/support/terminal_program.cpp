// The program's child is the session leader of a new pseudo-terminal
// (forkpty), so the terminal is its controlling terminal and the signals a
// person types reach it as they would from a real one.
#include "terminal_program.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>

#include "run_program.h"

namespace pq7test {

namespace {

using Clock = std::chrono::steady_clock;

// In the child, the session's leader: the program runs in a child of its
// own, in a new process group, and this process ends as it ends.
void RunInTheBackground() {
    // Done before the fork, while this process is still in the terminal's foreground group. With
    // TOSTOP set, a write from a background group stops the writer.
    termios settings{};
    tcgetattr(STDIN_FILENO, &settings);
    settings.c_lflag |= TOSTOP;
    tcsetattr(STDIN_FILENO, TCSANOW, &settings);
    const pid_t program = fork();
    if (program < 0) _exit(124);
    if (program > 0) {
        int status = 0;
        // WUNTRACED makes the wait return for a stopped child too; without it a program stopped by
        // the terminal would hang here until the test's time ran out.
        if (waitpid(program, &status, WUNTRACED) != program) _exit(124);
        if (WIFSTOPPED(status)) {
            kill(program, SIGKILL);
            _exit(125);
        }
        _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 124);
    }
    // Only the inner child gets this far. It returns to the constructor and goes on to start the
    // program, while its parent never leaves this function.
    setpgid(0, 0);
}

}  // namespace

TerminalProgram::TerminalProgram(std::vector<std::string> argv, const std::string& directory,
                                 const TerminalOptions& options) {
    winsize size{};
    size.ws_col = options.columns;
    size.ws_row = options.rows;
    std::vector<char*> pointers;
    // argv is the constructor's own copy, so these writable pointers stay good until execv, which
    // needs the closing null.
    for (std::string& arg : argv) pointers.push_back(arg.data());
    pointers.push_back(nullptr);
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
        // From here on the child leaves only through execv or _exit, so it never runs the test's
        // own code or exit handlers. Each failing step has its own status, which Wait then
        // returns.
        if (chdir(directory.c_str()) != 0) _exit(126);
        if (options.term.empty()) {
            unsetenv("TERM");
        } else {
            setenv("TERM", options.term.c_str(), 1);
        }
        // Must come before standard input is replaced, since it changes the terminal's settings
        // through that descriptor.
        if (options.inTheBackground) RunInTheBackground();
        if (options.asNobody && geteuid() == 0 && !BecomeNobody()) _exit(123);
        if (!options.input.empty()) {
            // Opened after the change of user, so the file's permissions are checked against
            // nobody when that was asked for.
            const int in = open(options.input.c_str(), O_RDONLY);
            if (in < 0 || dup2(in, STDIN_FILENO) < 0) _exit(122);
            close(in);
        }
        execv(pointers[0], pointers.data());
        _exit(127);
    }
}

TerminalProgram::~TerminalProgram() {
    // Once Wait has reaped the child its pid may belong to another process, so it is not signalled
    // again.
    if (pid_ > 0 && !waited_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
}

bool TerminalProgram::ReadSome(int milliseconds) {
    pollfd ready{master_, POLLIN, 0};
    // Nothing to read in time still counts as true; only a failed or empty read reports the
    // terminal as closed.
    if (poll(&ready, 1, milliseconds) <= 0) return true;
    char buffer[4096];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) return false;
    seen_.append(buffer, static_cast<std::size_t>(n));
    return true;
}

bool TerminalProgram::WaitFor(const std::string& text, int seconds) {
    const auto until = Clock::now() + std::chrono::seconds(seconds);
    while (seen_.find(text, from_) == std::string::npos) {
        if (Clock::now() > until || !ReadSome(100)) return false;
    }
    // The next wait starts after this match. With "ok ok" drawn, the first wait for "ok" moves
    // from_ to 2 and the second finds the one at 3, moving it to 5.
    from_ = seen_.find(text, from_) + text.size();
    return true;
}

bool TerminalProgram::WaitForCount(const std::string& text, int times, int seconds) {
    const auto until = Clock::now() + std::chrono::seconds(seconds);
    while (Count(text) < times) {
        if (Clock::now() > until || !ReadSome(100)) return false;
    }
    return true;
}

int TerminalProgram::Count(const std::string& text) const {
    int count = 0;
    // Moves on by one character, so overlapping matches count: "aa" appears twice in "aaa".
    for (std::size_t at = seen_.find(text); at != std::string::npos; at = seen_.find(text, at + 1)) ++count;
    return count;
}

bool TerminalProgram::Type(const std::string& keys) const {
    return write(master_, keys.data(), keys.size()) == static_cast<ssize_t>(keys.size());
}

termios TerminalProgram::Settings() const {
    termios settings{};
    tcgetattr(master_, &settings);
    return settings;
}

void TerminalProgram::SetSettings(const termios& settings) const { tcsetattr(master_, TCSANOW, &settings); }

bool TerminalProgram::StillRunning() const {
    // Only asks: a program that has ended is reaped by Wait.
    siginfo_t info{};
    // With WNOHANG the call succeeds even when nothing has ended, and the zeroed si_pid tells the
    // two apart. After Wait has reaped the child the call fails, which gives false.
    return waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
}

int TerminalProgram::Wait(int seconds) {
    int status = 0;
    const auto until = Clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) break;
        // waited_ stays false here, so the destructor still kills and reaps the program.
        if (Clock::now() > until) return -1;
        // Reading while waiting keeps the terminal's buffer from filling up, which would block the
        // program in a write and keep it from ending.
        ReadSome(50);
    }
    waited_ = true;
    // What it drew last, until the terminal closes.
    const auto drained = Clock::now() + std::chrono::seconds(seconds);
    // A quiet spell does not end this loop, only the terminal closing or the time limit, which
    // matters when another process still holds the terminal open.
    while (ReadSome(50) && Clock::now() <= drained) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string TerminalProgram::Printable() const {
    std::string shown;
    for (char c : seen_) shown += (c == '\x1b') ? std::string("\\e") : std::string(1, c);
    return shown;
}

}  // namespace pq7test
