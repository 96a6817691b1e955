// Keys and mouse clicks read from the terminal, decoded from the bytes
// that terminals (and tmux) send.
#pragma once

#include <csignal>

namespace drivers {

struct Key {
    enum class Kind {
        Character,  // a printable character, in `character`
        Enter,
        Escape,
        Backspace,
        ClearLine,  // Ctrl-U
        Tab,
        BackTab,    // Shift-Tab
        Up,
        Down,
        Left,
        Right,
        Click,      // a left-button press at (column, row), 0-based cells
        Interrupt,  // Ctrl-C, or the terminal went away
        Resize,     // the terminal changed its size (SIGWINCH)
        Other,      // anything else: ignored
    };
    Kind kind = Kind::Other;
    char character = 0;
    int column = 0;
    int row = 0;
};

// Reads keys from a terminal in raw mode. A lone Escape is told from the
// start of a sequence by a short wait for more bytes; a byte that follows
// an Escape but starts no sequence is kept for the next key.
//
// resized: a flag that a SIGWINCH handler sets; a wait for a key that the
// signal interrupts with the flag set ends with a Resize key (and clears
// the flag).
class KeyReader {
public:
    KeyReader(int fd, volatile std::sig_atomic_t* resized) : fd_(fd), resized_(resized) {}
    // Waits for the next key.
    Key Read();

private:
    int Byte(int waitMs);
    Key DecodeEscape();

    int fd_;
    volatile std::sig_atomic_t* resized_;
    int pending_ = -1;
};

}  // namespace drivers
