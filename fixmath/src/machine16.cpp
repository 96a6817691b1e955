// The fault of the 16-bit machine: a division it could not carry out.
#include "fixmath/machine16.h"

#include <cstdio>
#include <cstdlib>

namespace fixmath::m16 {

void MachineFault(const char* what, const char* file, int line) {
    std::fprintf(stderr, "fixmath: %s (%s:%d)\n", what, file, line);
    std::abort();
}

}  // namespace fixmath::m16
