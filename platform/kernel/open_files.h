// The table of the files OpenFile has opened, shared by the file calls and
// the clean-up of an interrupt.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/kernel.h"

namespace kernel {

// Handles 0 to 4 belong to the standard devices, as on DOS.
constexpr HFILE FIRST_HANDLE = 5;
constexpr std::size_t MAX_OPEN_FILES = 64;

struct OpenFileEntry {
    bool used = false;
    int descriptor = -1;
    std::string name;  // the DOS name, for error reports
    std::unique_ptr<BYTE[]> buffer;
    std::size_t buffered = 0;
    int stickyError = 0;  // errno of a write that failed; later writes fail too
    bool workFile = false;  // the file is a work file of GetTempFileName
    std::uint64_t written = 0;        // bytes written to the file itself so far
    std::uint64_t writebackFrom = 0;  // where the bytes not yet sent on to the disk begin (work files)
    // A regular file that OF_CREATE emptied and that is no work file: being
    // written in its own place, so an interrupt empties it again rather
    // than leave it partial.
    bool emptyOnInterrupt = false;
};

// The entries, indexed by handle - FIRST_HANDLE. An entry's used flag
// changes only with an InterruptGuard held. The table is made before main,
// so that a signal handler may walk it at any moment.
std::array<OpenFileEntry, MAX_OPEN_FILES>& OpenFiles();

}  // namespace kernel
