// A command run in a tmux session of its own (its own server socket), for
// tests of what only a terminal shows: keys are sent, the screen is read.
#pragma once

#include <string>

class TmuxSession {
public:
    // False from Start when tmux is not installed.
    static bool Available();
    TmuxSession(int columns, int rows);
    ~TmuxSession();
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    // Runs command (a shell command line) in the session's one window.
    bool Start(const std::string& command);
    // tmux send-keys: key names such as "Escape", "Enter", "Tab", or text.
    void SendKeys(const std::string& keys);
    // Types text as it is (no key names).
    void Type(const std::string& text);
    // The screen's text, one line each.
    std::string Screen();
    // Waits up to timeoutMs for the screen to hold text; true when it does.
    bool WaitFor(const std::string& text, int timeoutMs = 5000);
    void Resize(int columns, int rows);

private:
    std::string Tmux(const std::string& arguments);
    std::string socket_;
    int columns_;
    int rows_;
};
