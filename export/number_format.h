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

#include "entry/module_types.h"
#include "export/fixed_text.h"

// The text of value with decimals decimals into out (a PStr buffer of at
// least 13 bytes), whatever out held. trim: nonzero removes trailing zeros.
// The most negative FIX, -32768.0, gives "-32768" (its magnitude is taken
// as an unsigned 32-bit number).
void FormatFixed(FIX value, INT16 decimals, BYTE trim, BYTE* out);
// PutFixedText (fixed_text.h) gives the same text without the length byte
// or the NUL.
// FormatFixed with trimming, written to the output file; no blank, no line
// end.
void WriteFixed(FIX value, INT16 decimals);
