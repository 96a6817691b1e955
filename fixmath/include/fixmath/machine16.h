// The 16-bit machine on which the 16-bit forms of the routines compute.
//
// Each function here stands for one instruction of a processor whose
// registers are 16 bits wide: add and subtract with the carry flag, a
// 16 x 16 -> 32-bit multiplication, a 32 / 16-bit division, one-bit shifts and
// rotations through the carry, and moving a whole byte between registers.
// The 16-bit forms use nothing else to compute: every value they hold is a
// Word, and a 32-bit argument or result is a pair of Words (high, low) the way
// such a machine passes it in two registers.
//
// Div checks the condition under which the real instruction faults (a zero
// divisor or a quotient that does not fit 16 bits). The check is part of the
// instruction and stays on in every build: a 16-bit form that issued such a
// division would be wrong, and the tests must see it.
#pragma once

#include <cstdint>

namespace fixmath::m16 {

using Word = std::uint16_t;

// Reports a division the machine could not carry out and aborts.
[[noreturn]] void MachineFault(const char* what, const char* file, int line);

#define PQ7_FIXMATH_MACHINE_CHECK(condition, what)                      \
    do {                                                                \
        if (!(condition)) [[unlikely]]                                  \
            ::fixmath::m16::MachineFault((what), __FILE__, __LINE__);   \
    } while (0)

// ---- Registers pairs: how 32-bit values enter and leave -----------------
constexpr Word High(std::uint32_t v) { return static_cast<Word>(v >> 16); }
constexpr Word Low(std::uint32_t v) { return static_cast<Word>(v); }
constexpr std::uint32_t Join(Word high, Word low) {
    return (static_cast<std::uint32_t>(high) << 16) | low;
}

// ---- Addition and subtraction through the carry flag --------------------
// ADC: a + b + carry; carry receives the carry out of bit 15.
constexpr Word Adc(Word a, Word b, bool& carry) {
    const unsigned sum = 0u + a + b + (carry ? 1u : 0u);
    carry = (sum >> 16) != 0;
    return static_cast<Word>(sum);
}
// ADD: a + b; carry receives the carry out.
constexpr Word Add(Word a, Word b, bool& carry) {
    carry = false;
    return Adc(a, b, carry);
}
// SBB: a - b - borrow; borrow receives the borrow out.
constexpr Word Sbb(Word a, Word b, bool& borrow) {
    const unsigned take = 0u + b + (borrow ? 1u : 0u);
    borrow = a < take;
    return static_cast<Word>(0u + a - take);
}
// SUB: a - b; borrow receives the borrow out.
constexpr Word Sub(Word a, Word b, bool& borrow) {
    borrow = false;
    return Sbb(a, b, borrow);
}
// NEG: 0 - a; borrow is set unless a was 0.
constexpr Word Neg(Word a, bool& borrow) {
    borrow = false;
    return Sbb(0, a, borrow);
}

// ---- Multiplication and division ----------------------------------------
// MUL: unsigned 16 x 16 -> 32 bits, product in (high, low).
constexpr void Mul(Word a, Word b, Word& high, Word& low) {
    const std::uint32_t p = static_cast<std::uint32_t>(a) * b;
    high = High(p);
    low = Low(p);
}
// IMUL: signed 16 x 16 -> 32 bits, product in (high, low).
constexpr void Imul(Word a, Word b, Word& high, Word& low) {
    const std::int32_t p = static_cast<std::int32_t>(static_cast<std::int16_t>(a)) *
                           static_cast<std::int16_t>(b);
    high = High(static_cast<std::uint32_t>(p));
    low = Low(static_cast<std::uint32_t>(p));
}
// DIV: unsigned (high, low) / divisor; the quotient must fit 16 bits, which
// holds exactly when high < divisor.
inline void Div(Word high, Word low, Word divisor, Word& quotient, Word& remainder) {
    PQ7_FIXMATH_MACHINE_CHECK(divisor != 0, "16-bit division by zero");
    PQ7_FIXMATH_MACHINE_CHECK(high < divisor, "16-bit division: quotient does not fit 16 bits");
    const std::uint32_t n = Join(high, low);
    quotient = static_cast<Word>(n / divisor);
    remainder = static_cast<Word>(n % divisor);
}

// ---- One-bit shifts and rotations ---------------------------------------
// SHL by 1: carry receives bit 15.
constexpr Word Shl(Word v, bool& carry) {
    carry = (v & 0x8000u) != 0;
    return static_cast<Word>(v << 1);
}
// SHR by 1: carry receives bit 0, a 0 enters at bit 15.
constexpr Word Shr(Word v, bool& carry) {
    carry = (v & 1u) != 0;
    return static_cast<Word>(v >> 1);
}
// SAR by 1: carry receives bit 0, bit 15 is kept.
constexpr Word Sar(Word v, bool& carry) {
    carry = (v & 1u) != 0;
    return static_cast<Word>((v >> 1) | (v & 0x8000u));
}
// RCL by 1: the carry enters at bit 0, bit 15 goes to the carry.
constexpr Word Rcl(Word v, bool& carry) {
    const bool in = carry;
    carry = (v & 0x8000u) != 0;
    return static_cast<Word>((v << 1) | (in ? 1u : 0u));
}
// RCR by 1: the carry enters at bit 15, bit 0 goes to the carry.
constexpr Word Rcr(Word v, bool& carry) {
    const bool in = carry;
    carry = (v & 1u) != 0;
    return static_cast<Word>((v >> 1) | (in ? 0x8000u : 0u));
}

// ---- Byte moves (MOV between the byte halves of registers) ---------------
// The word whose high byte is the low byte of `upper` and whose low byte is
// the high byte of `lower`: what a word holds after its pair moved up a byte.
constexpr Word ByteUp(Word upper, Word lower) {
    return static_cast<Word>(((upper & 0xFFu) << 8) | (lower >> 8));
}
// The top byte is zero (TEST reg, 0xFF00).
constexpr bool TopByteZero(Word v) { return (v & 0xFF00u) == 0; }
// CWD: the sign of v spread over a whole word.
constexpr Word SignWord(Word v) { return (v & 0x8000u) ? Word{0xFFFF} : Word{0}; }
constexpr bool Negative(Word v) { return (v & 0x8000u) != 0; }

// ---- Multi-word helpers built from the instructions above ---------------
// Two's complement of (high, low).
constexpr void Negate2(Word& high, Word& low) {
    bool borrow = false;
    low = Neg(low, borrow);
    high = Sbb(0, high, borrow);
}
// Two's complement of the four words w3 (most significant) .. w0.
constexpr void Negate4(Word& w3, Word& w2, Word& w1, Word& w0) {
    bool borrow = false;
    w0 = Neg(w0, borrow);
    w1 = Sbb(0, w1, borrow);
    w2 = Sbb(0, w2, borrow);
    w3 = Sbb(0, w3, borrow);
}
// Magnitude of the signed pair (high, low), in place; true when it was
// negative. The magnitude of 0x80000000 is 2^31, read unsigned.
constexpr bool Magnitude2(Word& high, Word& low) {
    if (!Negative(high)) return false;
    Negate2(high, low);
    return true;
}

}  // namespace fixmath::m16

namespace fixmath::m16 {
// Stores a word at p, low byte first (what a 16-bit store to memory does).
constexpr void StoreWord(std::uint8_t* p, Word v) {
    p[0] = static_cast<std::uint8_t>(v & 0xFFu);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
// Loads the word at p, low byte first.
constexpr Word LoadWord(const std::uint8_t* p) {
    return static_cast<Word>(p[0] | (p[1] << 8));
}
}  // namespace fixmath::m16
