// The terminal's description, from the terminfo database. Its library is
// loaded the first time a terminal is described: a run that never meets a
// terminal (a batch export, --version, a pipe) never loads it.
#include "terminal_capabilities.h"

#include <curses.h>
#include <dlfcn.h>
#include <term.h>

#include <cstring>

namespace drivers {

namespace {

// The routines of the terminfo library this file uses, and its current
// terminal; all null when the library cannot be loaded.
struct Terminfo {
    decltype(&::setupterm) setupterm = nullptr;
    decltype(&::tigetstr) tigetstr = nullptr;
    decltype(&::set_curterm) set_curterm = nullptr;
    decltype(&::del_curterm) del_curterm = nullptr;
    TERMINAL** current = nullptr;  // the library's cur_term
};

Terminfo LoadTerminfo() {
    Terminfo terminfo;
    // By the library's own name (PQ7_TERMINFO_SONAME, the one the build
    // found), from the system's library folders as a linked library would
    // be; kept for the rest of the run.
    void* library = dlopen(PQ7_TERMINFO_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return terminfo;
    Terminfo found;
    found.setupterm = reinterpret_cast<decltype(&::setupterm)>(dlsym(library, "setupterm"));
    found.tigetstr = reinterpret_cast<decltype(&::tigetstr)>(dlsym(library, "tigetstr"));
    found.set_curterm = reinterpret_cast<decltype(&::set_curterm)>(dlsym(library, "set_curterm"));
    found.del_curterm = reinterpret_cast<decltype(&::del_curterm)>(dlsym(library, "del_curterm"));
    found.current = static_cast<TERMINAL**>(dlsym(library, "cur_term"));
    if (found.setupterm == nullptr || found.tigetstr == nullptr || found.set_curterm == nullptr ||
        found.del_curterm == nullptr || found.current == nullptr) {
        dlclose(library);
        return terminfo;
    }
    return found;
}

const Terminfo& TerminfoLibrary() {
    static const Terminfo terminfo = LoadTerminfo();
    return terminfo;
}

// A string capability the description has (tigetstr gives null for one it
// lacks, (char*)-1 for a name that is no string capability).
bool Has(const Terminfo& terminfo, const char* name) {
    const char* value = terminfo.tigetstr(name);
    return value != nullptr && value != reinterpret_cast<const char*>(-1) && value[0] != '\0';
}

}  // namespace

bool TerminalCanShowDialogs(const char* term) {
    if (term == nullptr || term[0] == '\0' || std::strcmp(term, "dumb") == 0) return false;
    // Without the terminfo library no terminal can be described: a batch.
    const Terminfo& terminfo = TerminfoLibrary();
    if (terminfo.setupterm == nullptr) return false;
    int error = 0;
    // The description only: no file descriptor is looked at.
    TERMINAL* before = *terminfo.current;
    if (terminfo.setupterm(term, -1, &error) != OK) {
        if (*terminfo.current != before) terminfo.set_curterm(before);
        return false;
    }
    const bool can = Has(terminfo, "cup") && Has(terminfo, "rev");
    TERMINAL* loaded = terminfo.set_curterm(before);
    if (loaded != nullptr && loaded != before) terminfo.del_curterm(loaded);
    return can;
}

}  // namespace drivers
