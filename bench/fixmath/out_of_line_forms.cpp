// The 32-bit forms of FIXMUL and FRACMUL out of line in a shared object of
// their own, built like the module (position-independent, integer-only,
// hidden symbols but these two), so that the benchmark can time a call of the
// same code from the same distance as an exported entry point, without the
// processor dispatch.
#include <cstdint>

#include "fixmath/fixmul.h"
#include "fixmath/fracmul.h"

extern "C" {

__attribute__((visibility("default"))) std::int32_t OutOfLineFixmul32(std::int32_t a, std::int32_t b) {
    return fixmath::form32::FIXMUL(a, b);
}

__attribute__((visibility("default"))) std::int32_t OutOfLineFracmul32(std::int32_t a, std::int32_t b) {
    return fixmath::form32::FRACMUL(a, b);
}

}  // extern "C"
