// FIX numbers as decimal text.
//
// The conversion runs through IEEE double precision with one single-precision
// step, and that step decides the digits of large values. In short: with
// t = the truncation toward zero of the single-precision rounding (ties to
// even) of |value| x 10^k / 65536, the text is an optional "-" (for any value
// below 0, even when the digits are all zero), the decimal integer
// t div 10^k and, for k > 0, a point and the k-digit fraction t mod 10^k.
// With trim, the fraction's trailing zeros and then a bare point go.
#pragma once

#include "entry/module_globals.h"

// Decimal counts FormatFixed takes; below 0 counts as 0, above 4 as 4.
constexpr INT16 FIXED_MAX_DECIMALS = 4;

// The text of value with decimals decimals into out (a PStr buffer of at
// least 13 bytes), whatever out held. trim: nonzero removes trailing zeros.
// The most negative FIX, -32768.0, gives "-32768" (its magnitude is taken
// as an unsigned 32-bit number).
void FormatFixed(FIX value, INT16 decimals, BYTE trim, BYTE* out);
// The same text without the length byte or the NUL, at text (room for 11
// characters and one more); returns its length. What lies behind the text,
// up to 11 bytes from text, may be overwritten.
int PutFixedText(FIX value, INT16 decimals, bool trim, BYTE* text);
// FormatFixed with trimming, written to the output file; no blank, no line
// end.
void WriteFixed(FIX value, INT16 decimals);
