// The quotient shared by FIXDIV and FRACDIV: floor(|a| x 2^n / |b|) with the
// sign of a / b, saturated, for n = 16 (FIX) and n = 30 (FRAC).
//
// Contract. b = 0 gives 0x7FFFFFFF for a >= 0 and 0x80000000 for a < 0.
// Otherwise Q = floor(|a| x 2^n / |b|), magnitudes read as unsigned 32-bit
// numbers; Q >= 2^31 saturates by the sign of the quotient, else the result
// is Q or -Q: the exact quotient truncated toward zero. (-32768.0 / 1.0 thus
// gives 0x80000000 by saturation, which is also the exact answer.)
#pragma once

#include <cstdint>

#include "fixmath/machine16.h"

namespace fixmath::detail {

constexpr std::int32_t Saturated(bool negative) { return negative ? INT32_MIN : INT32_MAX; }

// The unsigned 64 / 32-bit division of the 32-bit form; the caller has made
// sure that the quotient fits 32 bits (the upper half of the dividend is below
// the divisor), so the processor's 64 / 32 divide instruction can be used.
inline std::uint32_t Divide64By32(std::uint64_t dividend, std::uint32_t divisor) {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    std::uint32_t quotient, remainder;
    __asm__("divl %[d]"
            : "=a"(quotient), "=d"(remainder)
            : [d] "rm"(divisor), "a"(static_cast<std::uint32_t>(dividend)),
              "d"(static_cast<std::uint32_t>(dividend >> 32))
            : "cc");
    return quotient;
#else
    return static_cast<std::uint32_t>(dividend / divisor);
#endif
}

// 32-bit form: |a| x 2^n as a 64-bit dividend; its upper half not below |b|
// means Q needs more than 32 bits. One unsigned 64 / 32 division gives Q.
inline std::int32_t FixedQuotient32(std::int32_t a, std::int32_t b, unsigned n) {
    if (b == 0) return a >= 0 ? INT32_MAX : INT32_MIN;
    const bool negative = (a ^ b) < 0;
    const std::uint32_t ua = a < 0 ? 0u - static_cast<std::uint32_t>(a) : static_cast<std::uint32_t>(a);
    const std::uint32_t ub = b < 0 ? 0u - static_cast<std::uint32_t>(b) : static_cast<std::uint32_t>(b);
    const std::uint64_t dividend = static_cast<std::uint64_t>(ua) << n;
    if (static_cast<std::uint32_t>(dividend >> 32) >= ub) return Saturated(negative);
    const std::uint32_t q = Divide64By32(dividend, ub);
    if (q & 0x80000000u) return Saturated(negative);
    return static_cast<std::int32_t>(negative ? 0u - q : q);
}

// One quotient digit of the 16-bit long division: (r2, r1, r0) / (bh, bl)
// with bh normalised (bit 15 set) and (r2, r1) < (bh, bl), so the digit fits
// 16 bits. The estimate (r2, r1) / bh, or 0xFFFF when r2 = bh (where that
// division would overflow), is at most 2 above the digit; each correction adds
// the divisor back until the partial remainder is no longer negative. The
// remainder, below the divisor, is left in (r1, r0); r2 ends 0.
inline m16::Word QuotientDigit16(m16::Word& r2, m16::Word& r1, m16::Word& r0, m16::Word bh,
                                 m16::Word bl) {
    using namespace m16;
    Word q = 0xFFFF, rest = 0;
    if (r2 < bh) Div(r2, r1, bh, q, rest);
    Word h = 0, l = 0, p0 = 0, p1 = 0, p2 = 0;
    bool carry = false;
    Mul(q, bl, h, l);
    p0 = l;
    p1 = h;
    Mul(q, bh, h, l);
    p1 = Add(p1, l, carry);
    p2 = Adc(h, 0, carry);
    bool borrow = false;
    r0 = Sub(r0, p0, borrow);
    r1 = Sbb(r1, p1, borrow);
    r2 = Sbb(r2, p2, borrow);
    bool belowZero = borrow;
    while (belowZero) {
        q = Sub(q, 1, borrow);
        r0 = Add(r0, bl, carry);
        r1 = Adc(r1, bh, carry);
        r2 = Adc(r2, 0, carry);
        if (carry) belowZero = false;
    }
    return q;
}

// 16-bit form on the dividend digits d3 d2 d1 0 (most significant first) and
// the divisor magnitude (bh, bl); negative is the sign of the quotient.
inline std::int32_t FixedQuotient16(m16::Word d3, m16::Word d2, m16::Word d1, m16::Word bh,
                                    m16::Word bl, bool negative) {
    using namespace m16;
    Word qh = 0, ql = 0;
    if (bh == 0) {
        // Two 32 / 16 divisions; d2 < |b| makes both quotients fit.
        if (d3 != 0 || d2 >= bl) return Saturated(negative);
        Word rest = 0;
        Div(d2, d1, bl, qh, rest);
        Div(rest, 0, bl, ql, rest);
    } else {
        // (d3, d2) >= |b| means Q >= 2^32.
        if (d3 > bh || (d3 == bh && d2 >= bl)) return Saturated(negative);
        // Normalise: shift the divisor left until bit 15 of its high word is
        // set, and the dividend (now five words u4..u0) with it. u4 stays 0
        // and (u3, u2) stays below the divisor, so Q has two digits.
        Word u4 = 0, u3 = d3, u2 = d2, u1 = d1, u0 = 0;
        bool carry = false;
        while (!Negative(bh)) {
            bl = Shl(bl, carry);
            bh = Rcl(bh, carry);
            u0 = Shl(u0, carry);
            u1 = Rcl(u1, carry);
            u2 = Rcl(u2, carry);
            u3 = Rcl(u3, carry);
            u4 = Rcl(u4, carry);
        }
        qh = QuotientDigit16(u3, u2, u1, bh, bl);
        ql = QuotientDigit16(u2, u1, u0, bh, bl);
    }
    if (Negative(qh)) return Saturated(negative);
    if (negative) Negate2(qh, ql);
    return static_cast<std::int32_t>(Join(qh, ql));
}

// Splits the arguments of the 16-bit form: zero divisor, signs, magnitudes.
struct QuotientArgs16 {
    m16::Word ah, al, bh, bl;
    bool negative;
};
constexpr QuotientArgs16 SplitQuotientArgs16(std::int32_t a, std::int32_t b) {
    using namespace m16;
    QuotientArgs16 s{High(static_cast<std::uint32_t>(a)), Low(static_cast<std::uint32_t>(a)),
                     High(static_cast<std::uint32_t>(b)), Low(static_cast<std::uint32_t>(b)), false};
    s.negative = Negative(s.ah) != Negative(s.bh);
    Magnitude2(s.ah, s.al);
    Magnitude2(s.bh, s.bl);
    return s;
}

}  // namespace fixmath::detail
