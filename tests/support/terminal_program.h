// A program run on a pseudo-terminal of the test's own, as a person runs it
// at a terminal: the test types keys, reads what was drawn, looks at the
// terminal's settings and sends signals.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <string>
#include <vector>

namespace pq7test {

// How the program is started on its terminal.
struct TerminalOptions {
    unsigned short columns = 80;
    unsigned short rows = 24;
    std::string term = "xterm";  // TERM; empty: unset
    // In a process group of its own, not the terminal's foreground one (as
    // "&" starts it), with "stty tostop" set. A program stopped there (by a
    // terminal write under "tostop", or a read) counts as not ending: status
    // 125.
    bool inTheBackground = false;
    // As the user nobody (when the tests run as the superuser, whom
    // permissions do not hold back).
    bool asNobody = false;
    // Standard input from this file (a pipe the test writes) instead of the
    // terminal.
    std::string input{};
};

class TerminalProgram {
public:
    // argv[0] is the program's path; it starts in directory.
    TerminalProgram(std::vector<std::string> argv, const std::string& directory,
                    const TerminalOptions& options = TerminalOptions{});
    // A program still running is killed.
    ~TerminalProgram();
    TerminalProgram(const TerminalProgram&) = delete;
    TerminalProgram& operator=(const TerminalProgram&) = delete;

    bool Started() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }

    // Reads until text appears after the place the last wait found its
    // text (true), or the time is up or the terminal closed (false).
    bool WaitFor(const std::string& text, int seconds = 20);
    // Reads until text has appeared `times` times in all that was drawn.
    bool WaitForCount(const std::string& text, int times, int seconds = 20);
    // How often text appears in all that was drawn so far.
    int Count(const std::string& text) const;

    // Types keys at the terminal; false when they were not all taken.
    [[nodiscard]] bool Type(const std::string& keys) const;
    // The terminal's settings as they are now, and setting them as another
    // program at the terminal would.
    termios Settings() const;
    void SetSettings(const termios& settings) const;

    bool StillRunning() const;
    // Waits for the end, reading what is left; the exit status, -1 when the
    // program did not exit (a signal ended it, or the time was up).
    int Wait(int seconds = 20);

    // All that was drawn so far, and the same with Escape shown as \e.
    const std::string& Seen() const { return seen_; }
    std::string Printable() const;

private:
    // Reads what is there within milliseconds; false once the terminal has
    // closed.
    bool ReadSome(int milliseconds);

    int master_ = -1;
    pid_t pid_ = -1;
    bool waited_ = false;
    std::string seen_;
    std::size_t from_ = 0;
};

}  // namespace pq7test
