// Keys and mouse clicks read from the terminal, decoded from the bytes
// that terminals (and tmux) send.
#pragma once

#include <csignal>
#include <string>

namespace drivers {

struct Key {
    enum class Kind {
        Character,  // a printable character: its UTF-8 bytes in `text`
                    // (and, for ASCII, the byte in `character`)
        Enter,
        Escape,
        Backspace,
        Delete,     // Delete, Ctrl-D
        Home,       // Home, Ctrl-A
        End,        // End, Ctrl-E
        KillToStart,  // Ctrl-U: the text before the cursor goes
        KillWord,     // Ctrl-W: the word before the cursor goes
        KillToEnd,    // Ctrl-K: the text from the cursor on goes
        Tab,
        BackTab,    // Shift-Tab
        Up,
        Down,
        Left,
        Right,
        Click,      // a left-button press at (column, row), 0-based cells
        Interrupt,  // the terminal went away (or Ctrl-C arrived as a byte)
        Resize,     // the terminal changed its size (SIGWINCH)
        Other,      // anything else: ignored
    };
    Kind kind = Kind::Other;
    char character = 0;
    std::string text;
    int column = 0;
    int row = 0;
};

// Reads keys from a terminal in raw mode. A lone Escape is told from the
// start of a sequence by a short wait for more bytes; a byte that follows
// an Escape but starts no sequence is kept for the next key. A character
// beyond ASCII comes as one key with all its UTF-8 bytes; a byte that
// starts no valid sequence comes as a Character key of its own, so that
// nothing typed is lost (the drawing shows it escaped).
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
    Key DecodeUtf8(int lead);

    int fd_;
    volatile std::sig_atomic_t* resized_;
    int pending_ = -1;
};

}  // namespace drivers
