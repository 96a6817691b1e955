// The loops of the 16-bit forms, compiled as the module is: integer
// registers only, so that the compiler cannot spread a loop over vector
// lanes as it never can in the module.
#include "inputs.h"

namespace pq7bench {

#define PQ7_ROUTINE(NAME, T, EXPR)                                               \
    void Form16Loop_##NAME(const Inputs& in, T* out, std::size_t count) {        \
        namespace f = fixmath::form16;                                           \
        for (std::size_t i = 0; i < count; ++i) out[i] = EXPR;                   \
    }
#include "routines.def"
#undef PQ7_ROUTINE

}  // namespace pq7bench
