// Both forms of every two-form routine behind one record, so that each case
// of a table runs on the 32-bit and on the 16-bit form.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "fixmath/fixmath.h"
#include "tests/support/hex_text.h"

namespace pq7test {

// A test takes a Form and calls through its pointers, so one body serves both forms. The record is
// filled by position: a new or moved field needs the same change in PQ7_FORM_RECORD. Neighbours of
// one signature, such as fixmul and fracmul, would swap without a compile error.
struct Form {
    const char* name;
    std::int32_t (*fix2frac)(std::int32_t);
    std::int32_t (*frac2fix)(std::int32_t);
    // The native routines return the 64-bit result by value; the exported LONGMUL writes it
    // through a far address instead.
    fixmath::Comp (*longmul)(std::int32_t, std::int32_t);
    std::int32_t (*fixmul)(std::int32_t, std::int32_t);
    std::int32_t (*fracmul)(std::int32_t, std::int32_t);
    std::int32_t (*fixratio)(std::int16_t, std::int16_t);
    std::int32_t (*fixdiv)(std::int32_t, std::int32_t);
    std::int32_t (*fracdiv)(std::int32_t, std::int32_t);
    std::uint32_t (*widesqrt)(std::uint64_t);
    std::int32_t (*longsqrt)(std::uint32_t);
    std::int32_t (*fixsqrt)(std::int32_t);
    std::int32_t (*fracsqrt)(std::int32_t);
    std::uint32_t (*longhypot)(std::int32_t, std::int32_t);
    std::int32_t (*shorthypot)(std::int16_t, std::int16_t);
    std::int32_t (*fracsin)(std::int32_t);
    std::int32_t (*fraccos)(std::int32_t);
    std::int32_t (*fixatan2)(std::int32_t, std::int32_t);
    fixmath::X (*long2x)(std::int32_t);
    fixmath::X (*fix2x)(std::int32_t);
    fixmath::X (*frac2x)(std::int32_t);
    std::int32_t (*x2long)(fixmath::X);
    std::int32_t (*x2fix)(fixmath::X);
    std::int32_t (*x2frac)(fixmath::X);
    fixmath::Comp (*num2comp)(fixmath::X);
    // Lets a test pick what goes with the form, as the export tests do when they set cpuClass to
    // -1 for true and 1 for false.
    bool sixteenBit;
};

// ns is the namespace inside fixmath that holds the form. Both namespaces must define every
// routine listed, with the signature its field has.
#define PQ7_FORM_RECORD(ns, label, sixteen)                                                       \
    Form {                                                                                        \
        label, fixmath::ns::FIX2FRAC, fixmath::ns::FRAC2FIX, fixmath::ns::LONGMUL,                \
            fixmath::ns::FIXMUL, fixmath::ns::FRACMUL, fixmath::ns::FIXRATIO, fixmath::ns::FIXDIV, \
            fixmath::ns::FRACDIV, fixmath::ns::WIDESQRT, fixmath::ns::LONGSQRT,                   \
            fixmath::ns::FIXSQRT, fixmath::ns::FRACSQRT, fixmath::ns::LONGHYPOT,                  \
            fixmath::ns::SHORTHYPOT, fixmath::ns::FRACSIN, fixmath::ns::FRACCOS,                  \
            fixmath::ns::FIXATAN2, fixmath::ns::LONG2X, fixmath::ns::FIX2X, fixmath::ns::FRAC2X,  \
            fixmath::ns::X2LONG, fixmath::ns::X2FIX, fixmath::ns::X2FRAC, fixmath::ns::NUM2COMP,  \
            sixteen                                                                               \
    }

inline const Form kForm32 = PQ7_FORM_RECORD(form32, "form32", false);
inline const Form kForm16 = PQ7_FORM_RECORD(form16, "form16", true);
// Holds pointers, which is what FormName expects of a test parameter when it reads param->name.
inline const Form* const kBothForms[] = {&kForm32, &kForm16};

// Goes through the unsigned type so that -1 is passed on as 0xFFFFFFFF and not widened with its
// sign.
inline std::string Hex32(std::int32_t v) { return Hex(static_cast<std::uint32_t>(v)); }

// For INSTANTIATE_TEST_SUITE_P over both forms.
struct FormName {
    template <class P>
    std::string operator()(const P& info) const {
        // GoogleTest needs names that are unique within a suite and free of spaces and
        // punctuation, so the labels of the records must stay so.
        return info.param->name;
    }
};

}  // namespace pq7test

#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace pq7test {

// Reports the first few mismatches of a sweep, with their arguments in hex,
// and counts the rest.
class Mismatches {
public:
    explicit Mismatches(std::string what) : what_(std::move(what)) {}
    ~Mismatches() {
        // Ten mismatches give eight detailed failures and this total; up to eight give no total.
        // The object has to end inside the test for the total to count against it.
        if (count_ > kShown) ADD_FAILURE() << what_ << ": " << count_ << " mismatches in all";
    }
    // Both values arrive as 64 bits, so the caller must widen them alike: -1 from a signed 32-bit
    // result and 0xFFFFFFFF from an unsigned one would count as a mismatch.
    template <class A, class B>
    void Check(std::uint64_t got, std::uint64_t want, A a, B b) {
        if (got == want) return;
        // Counted before the comparison, so the eighth is still shown and the ninth is only
        // counted.
        if (++count_ <= kShown) {
            ADD_FAILURE() << what_ << "(" << Hex(static_cast<std::uint64_t>(a)) << ", "
                          << Hex(static_cast<std::uint64_t>(b)) << ") gave " << Hex(got) << ", expected "
                          << Hex(want);
        }
    }
    template <class A>
    void Check1(std::uint64_t got, std::uint64_t want, A a) {
        if (got == want) return;
        if (++count_ <= kShown) {
            ADD_FAILURE() << what_ << "(" << Hex(static_cast<std::uint64_t>(a)) << ") gave " << Hex(got)
                          << ", expected " << Hex(want);
        }
    }
    long Count() const { return count_; }

private:
    static constexpr long kShown = 8;
    std::string what_;
    long count_ = 0;
};

// Boundary values of 32-bit arguments: every power of two, one below and one
// above it, their negations, and a few irregular patterns.
inline std::vector<std::int32_t> Boundaries32() {
    std::vector<std::int32_t> v = {0, 1, -1, INT32_MAX, INT32_MIN, INT32_MIN + 1,
                                   0x12345678, static_cast<std::int32_t>(0x9ABCDEF0u),
                                   0x7FFF8000, static_cast<std::int32_t>(0x80008000u),
                                   0x00018000, 0x0001BB68, 0x2ED9EBA0, 0x1A82799A};
    // Stops at 2^30 because 2^31 does not fit; the values at that end stand in the list above. The
    // largest x is 2^30 + 1, so -x cannot overflow. Small powers repeat some values, such as 1.
    for (int i = 1; i < 31; ++i) {
        const std::int32_t p = std::int32_t{1} << i;
        for (std::int32_t x : {p, p - 1, p + 1}) {
            v.push_back(x);
            v.push_back(-x);
        }
    }
    return v;
}
inline std::vector<std::int16_t> Boundaries16() {
    std::vector<std::int16_t> v = {0, 1, -1, INT16_MAX, INT16_MIN, INT16_MIN + 1, 3, -3, 0x1234};
    for (int i = 1; i < 15; ++i) {
        // An int, so that the sums and negations are done before the result is narrowed; the
        // largest, 16385, fits 16 bits.
        const int p = 1 << i;
        for (int x : {p, p - 1, p + 1}) {
            v.push_back(static_cast<std::int16_t>(x));
            v.push_back(static_cast<std::int16_t>(-x));
        }
    }
    return v;
}

// Random 32-bit arguments with a spread of magnitudes: a random pattern
// shifted right by a random count, with a random sign.
class RandomArgs {
public:
    // The same seed gives the same arguments on every run, so a failure can be repeated. Adding or
    // reordering draws changes all later arguments.
    explicit RandomArgs(std::uint64_t seed) : engine_(seed) {}
    std::int32_t Next32() {
        const auto bits = static_cast<std::uint32_t>(engine_());
        // At most 31, so a pattern with its top bit set keeps at least that bit: 0x80000000
        // shifted by 31 is 1. Without the shift small arguments would hardly ever come up.
        const unsigned shift = static_cast<unsigned>(engine_() % 32);
        std::uint32_t v = bits >> shift;
        // Negated as unsigned, where 0x80000000 wraps to itself instead of overflowing.
        if (engine_() & 1) v = 0u - v;
        return static_cast<std::int32_t>(v);
    }
    std::uint32_t Uniform32() { return static_cast<std::uint32_t>(engine_()); }
    std::uint64_t Uniform64() { return engine_(); }
    std::int16_t Next16() {
        std::uint32_t v = static_cast<std::uint32_t>(engine_() & 0xFFFFu) >> (engine_() % 16);
        if (engine_() & 1) v = 0u - v;
        // Only the low 16 bits are kept: 1 negated is 0xFFFFFFFF, cut to 0xFFFF, which is -1.
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
    }

private:
    std::mt19937_64 engine_;
};

}  // namespace pq7test
