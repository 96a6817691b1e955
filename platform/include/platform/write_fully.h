// Writing a run of bytes to a descriptor to its end: the one loop every
// writer of the platform and the host goes through.
#pragma once

#include <cstddef>

// Writes count bytes of bytes to descriptor, in as many write calls as the
// system needs; a call that a signal interrupts before it wrote anything is
// made again. True when every byte was written; false otherwise, with
// errno saying why (ENOSPC when the system wrote nothing and gave no
// reason). Only calls write, so a signal handler may use it.
bool WriteFully(int descriptor, const void* bytes, std::size_t count);
