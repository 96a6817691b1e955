// The benchmark's arguments: 65536 pre-generated random values of each kind
// (a smaller set would let the branch predictor learn them).
#pragma once

#include <cstdint>
#include <vector>

#include "fixmath/fixmath.h"

namespace pq7bench {

constexpr std::size_t kCount = 65536;

struct Inputs {
    std::vector<std::int32_t> a, b;           // uniform 32-bit patterns (products, roots, reals)
    std::vector<std::int32_t> fixDividend;    // |a| < 2^15: every FIX quotient fits
    std::vector<std::int32_t> fracDividend;   // |a| < |b|: every FRAC quotient fits
    std::vector<std::int32_t> divisor;        // non-zero
    std::vector<std::int16_t> n16, d16;       // d16 non-zero
    std::vector<double> angle, ax, ay;        // the same values as doubles
    std::vector<fixmath::X> reals;            // doubles of every magnitude in the FIX range
};

// The 16-bit forms' loops, compiled as the module is (no vector or
// floating-point registers): out[i] = the routine's form16 of input i.
#define PQ7_ROUTINE(NAME, T, EXPR) void Form16Loop_##NAME(const Inputs& in, T* out, std::size_t count);
#include "routines.def"
#undef PQ7_ROUTINE

}  // namespace pq7bench
