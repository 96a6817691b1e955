// The terminal's description, from the terminfo database.
#include "terminal_capabilities.h"

#include <curses.h>
#include <term.h>

#include <cstring>

namespace drivers {

namespace {

// A string capability the description has (tigetstr gives null for one it
// lacks, (char*)-1 for a name that is no string capability).
bool Has(const char* name) {
    const char* value = tigetstr(name);
    return value != nullptr && value != reinterpret_cast<const char*>(-1) && value[0] != '\0';
}

}  // namespace

bool TerminalCanShowDialogs(const char* term) {
    if (term == nullptr || term[0] == '\0' || std::strcmp(term, "dumb") == 0) return false;
    int error = 0;
    // The description only: no file descriptor is looked at.
    TERMINAL* before = cur_term;
    if (setupterm(term, -1, &error) != OK) {
        if (cur_term != before) set_curterm(before);
        return false;
    }
    const bool can = Has("cup") && Has("rev");
    TERMINAL* loaded = set_curterm(before);
    if (loaded != nullptr && loaded != before) del_curterm(loaded);
    return can;
}

}  // namespace drivers
