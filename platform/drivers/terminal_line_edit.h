// The name field's editing, as a line editor does it: a text and a cursor
// (a byte offset that always stands at the start of a UTF-8 character, or
// at the end), and the keys that move the cursor or change the text.
// Characters are UTF-8 sequences; a byte that starts no valid sequence is a
// character of its own, so every byte can be reached and removed.
#pragma once

#include <cstddef>
#include <string>

#include "terminal_keys.h"

namespace drivers {

struct LineEdit {
    std::string text;
    std::size_t cursor = 0;
};

// Where the character before (after) offset starts (ends); 0 (text.size())
// at the ends.
std::size_t PreviousCharacter(const std::string& text, std::size_t offset);
std::size_t NextCharacter(const std::string& text, std::size_t offset);

// Applies an editing key: Character inserts its text at the cursor; Left,
// Right, Home and End move; Backspace and Delete remove the character
// before or under the cursor; KillToStart (Ctrl-U), KillWord (Ctrl-W: the
// blanks and separators, then the word before the cursor, a word ending
// at a blank or a path separator) and KillToEnd (Ctrl-K) remove a run. Returns whether the
// key is an editing key (whether or not anything changed).
bool EditLine(LineEdit& line, const Key& key);

}  // namespace drivers
