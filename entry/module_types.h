// The module's own value and record types, apart from its global data, so
// that pure code (the number formatter, the geometry) can use them without
// the module's state.
#pragma once

#include <cstdint>

#include "platform/types.h"

// A fixed-point number with 16 fraction bits: value / 65536.
using FIX = std::int32_t;

// Two bytes that travel between the host-held state block and the module.
struct PersistBlock {
    BYTE bytes[2];
};
