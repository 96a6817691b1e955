// Drives tmux through its command line.
#include "tmux_session.h"

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <thread>

namespace {

// The shell has no escape inside single quotes, so a quote in text closes the string, adds \' and
// opens it again: it's becomes 'it'\''s'.
std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string Output(const std::string& command) {
    std::string text;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return text;
    char piece[4096];
    for (std::size_t n; (n = std::fread(piece, 1, sizeof piece, pipe)) > 0;) text.append(piece, n);
    pclose(pipe);
    return text;
}

}  // namespace

bool TmuxSession::Available() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

// Process id and object address together keep the socket names of sessions alive at the same time
// apart.
TmuxSession::TmuxSession(int columns, int rows)
    : socket_("pq7test" + std::to_string(getpid()) + "_" + std::to_string(reinterpret_cast<std::uintptr_t>(this))),
      columns_(columns),
      rows_(rows) {}

TmuxSession::~TmuxSession() { Tmux("kill-server"); }

std::string TmuxSession::Tmux(const std::string& arguments) {
    // The empty configuration keeps the user's tmux settings out; 2>&1 puts error messages in the
    // returned text, which Start relies on.
    return Output("tmux -L " + socket_ + " -f /dev/null " + arguments + " 2>&1");
}

bool TmuxSession::Start(const std::string& command) {
    Tmux("new-session -d -s t -x " + std::to_string(columns_) + " -y " + std::to_string(rows_) + " " +
         Quoted(command));
    // has-session prints nothing when the session exists and an error when it does not.
    return Tmux("has-session -t t").empty();
}

// Unquoted, so the shell splits "Tab Enter" into two keys.
void TmuxSession::SendKeys(const std::string& keys) { Tmux("send-keys -t t " + keys); }

void TmuxSession::Type(const std::string& text) { Tmux("send-keys -t t -l " + Quoted(text)); }

std::string TmuxSession::Screen() { return Tmux("capture-pane -p -t t"); }

bool TmuxSession::WaitFor(const std::string& text, int timeoutMs) {
    // Counts only the sleeps, not the time tmux takes: 5000 gives up to 100 looks, 0 none.
    for (int waited = 0; waited < timeoutMs; waited += 50) {
        if (Screen().find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

void TmuxSession::Resize(int columns, int rows) {
    columns_ = columns;
    rows_ = rows;
    Tmux("resize-window -t t -x " + std::to_string(columns) + " -y " + std::to_string(rows));
}
