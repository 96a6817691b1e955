// Watches the terminal for Escape while an export runs, so that the user
// can stop it. While watching, the terminal neither echoes nor waits for a
// line (Ctrl-C still interrupts); its settings come back when the watch
// ends, or when an interrupt ends the program (the platform's interrupt
// restore procedure).
#pragma once

#include <termios.h>

namespace tintorama {

class EscapeWatch {
public:
    // Watches the controlling terminal when there is one; otherwise
    // Pressed() is always false.
    EscapeWatch();
    ~EscapeWatch();
    EscapeWatch(const EscapeWatch&) = delete;
    EscapeWatch& operator=(const EscapeWatch&) = delete;

    // True once a lone Escape has been typed (a key that sends a sequence
    // starting with Escape, such as an arrow, is no Escape). Reads what was
    // typed without waiting; the first call starts the watch (again, after
    // a Stop). In the background it reads nothing.
    bool Pressed();
    // Gives the terminal its settings back (also done by the destructor),
    // as before a dialog takes the terminal.
    void Stop();

private:
    int fd_ = -1;
    termios saved_{};
    bool watching_ = false;
    bool pressed_ = false;
};

}  // namespace tintorama
