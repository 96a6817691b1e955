// Reads the keys typed during an export and looks for a lone Escape.
#include "host/cli/escape_watch.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/interrupts.h"

namespace tintorama {

namespace {

constexpr unsigned char ESCAPE = 0x1B;

// The terminal as it was while a watch has changed it: what an interrupt
// puts back.
int watchedTerminal = -1;
termios watchedSettings{};

// Safe in a signal handler: one tcsetattr.
void RestoreWatchedTerminal() {
    if (watchedTerminal >= 0) tcsetattr(watchedTerminal, TCSANOW, &watchedSettings);
}

}  // namespace

EscapeWatch::EscapeWatch() {
    fd_ = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ >= 0 && (!isatty(fd_) || tcgetattr(fd_, &saved_) != 0)) {
        close(fd_);
        fd_ = -1;
    }
}

EscapeWatch::~EscapeWatch() {
    Stop();
    if (fd_ >= 0) close(fd_);
}

bool EscapeWatch::Pressed() {
    if (pressed_ || fd_ < 0) return pressed_;
    // Keys go to the foreground only; a process in the background neither
    // reads the terminal nor changes its settings (that would stop it).
    if (tcgetpgrp(fd_) != getpgrp()) return false;
    // Suspended (Ctrl-Z) and brought back, the process finds the settings
    // the shell left: the watch starts again.
    termios now{};
    if (watching_ && tcgetattr(fd_, &now) == 0 && (now.c_lflag & ICANON) != 0) watching_ = false;
    if (!watching_) {
        termios quiet = saved_;
        quiet.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
        quiet.c_cc[VMIN] = 0;
        quiet.c_cc[VTIME] = 0;
        watchedSettings = saved_;
        watchedTerminal = fd_;
        SetInterruptRestore(RestoreWatchedTerminal);
        if (tcsetattr(fd_, TCSANOW, &quiet) != 0) {
            SetInterruptRestore(nullptr);
            watchedTerminal = -1;
            return false;
        }
        watching_ = true;
    }
    // A terminal sends a key's whole sequence at once: an Escape that is
    // the last byte read is one the user typed on its own.
    unsigned char bytes[64];
    for (;;) {
        const ssize_t n = read(fd_, bytes, sizeof bytes);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        for (ssize_t i = 0; i < n; ++i) {
            if (bytes[i] == ESCAPE && (i + 1 == n || bytes[i + 1] == ESCAPE)) pressed_ = true;
        }
    }
    return pressed_;
}

void EscapeWatch::Stop() {
    if (!watching_) return;
    // Sent to the background meanwhile, the process leaves the settings to
    // the shell that has the terminal now.
    if (tcgetpgrp(fd_) == getpgrp()) tcsetattr(fd_, TCSANOW, &saved_);
    SetInterruptRestore(nullptr);
    watchedTerminal = -1;
    watching_ = false;
}

}  // namespace tintorama
