// The arithmetic routines as the module exports them (ordinals 4 to 30).
//
// Arguments come by value in declaration order; an X comes as its 8 bytes.
// A far address is a 32-bit selector:offset value. An "area" is a 16-bit
// offset in the caller's stack segment where the caller has reserved 8
// bytes: FIX2X, FRAC2X and LONG2X write the X there and return the area's far
// address. LONGMUL and NUM2COMP write a COMP (high 32-bit half first) through
// a far address; nothing is written when it does not name 8 writable bytes.
//
// Routines with two forms choose one by cpuClass: 1 runs the 32-bit form, -1
// the 16-bit form, and 0 (the value at load) runs DetectCpuClass first. The
// results are those of fixmath/fixmath.h.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/types.h"

// An X as the exports take it: the 8 bytes of an IEEE 754 binary64 real,
// least significant first. A type of its own (not fixmath::X), so that calls
// of the exported names never pick up the native ones by argument lookup.
struct X {
    BYTE bytes[8];
};
static_assert(sizeof(X) == 8);

#define PQ7_FIXMATH_EXPORT __attribute__((visibility("default")))

extern "C" {

// The processor class: 0 until the first test, then 1 (386 or later) or -1
// (286). Only DetectCpuClass writes it. Internal to the module (not
// exported), so that the dispatch reads it directly rather than through the
// global offset table. Callers on several threads may make their first call
// at once, and each may run the test: the word is atomic, read and written
// relaxed (a plain load and store on every processor we build for), since
// every writer stores the same value and nothing else hangs on it.
extern __attribute__((visibility("hidden"))) std::atomic<INT16> cpuClass;
static_assert(std::atomic<INT16>::is_always_lock_free);
// The processor class as the dispatch reads it.
inline INT16 CpuClass() { return cpuClass.load(std::memory_order_relaxed); }
// Asks the kernel's GetWinFlags: WF_CPU286 set gives -1, anything else 1.
void DetectCpuClass();

PQ7_FIXMATH_EXPORT LONG FRACSQRT(LONG x);
PQ7_FIXMATH_EXPORT FARPTR FIX2X(LONG x, WORD area);
PQ7_FIXMATH_EXPORT LONG FRAC2FIX(LONG x);
PQ7_FIXMATH_EXPORT LONG FIXATAN2(LONG x, LONG y);
PQ7_FIXMATH_EXPORT LONG SHORTMUL(INT16 a, INT16 b);
PQ7_FIXMATH_EXPORT LONG FIXMUL(LONG a, LONG b);
PQ7_FIXMATH_EXPORT DWORD LONGHYPOT(LONG a, LONG b);
PQ7_FIXMATH_EXPORT LONG FRACMUL(LONG a, LONG b);
PQ7_FIXMATH_EXPORT LONG SHORTHYPOT(INT16 a, INT16 b);
PQ7_FIXMATH_EXPORT LONG LONGSQRT(DWORD n);
PQ7_FIXMATH_EXPORT LONG FIXRATIO(INT16 numerator, INT16 denominator);
PQ7_FIXMATH_EXPORT LONG FIXSQRT(LONG x);
PQ7_FIXMATH_EXPORT LONG LONG2FIX(LONG n);
PQ7_FIXMATH_EXPORT LONG FIX2FRAC(LONG x);
PQ7_FIXMATH_EXPORT LONG FRACSIN(LONG x);
PQ7_FIXMATH_EXPORT LONG FRACCOS(LONG x);
PQ7_FIXMATH_EXPORT LONG X2FRAC(X x);
PQ7_FIXMATH_EXPORT LONG FIX2LONG(LONG x);
PQ7_FIXMATH_EXPORT INT16 FIXROUND(LONG x);
PQ7_FIXMATH_EXPORT LONG FIXDIV(LONG a, LONG b);
PQ7_FIXMATH_EXPORT LONG FRACDIV(LONG a, LONG b);
PQ7_FIXMATH_EXPORT FARPTR NUM2COMP(X x, FARPTR dest);
PQ7_FIXMATH_EXPORT void LONGMUL(LONG a, LONG b, FARPTR dest);
PQ7_FIXMATH_EXPORT FARPTR FRAC2X(LONG x, WORD area);
PQ7_FIXMATH_EXPORT LONG X2LONG(X x);
PQ7_FIXMATH_EXPORT FARPTR LONG2X(LONG n, WORD area);
PQ7_FIXMATH_EXPORT LONG X2FIX(X x);

}  // extern "C"
