// The fixed-point arithmetic library: conversions between SHORT, LONG, FIX
// (16.16), FRAC (2.30), the real X and the 64-bit COMP; products and
// quotients; square roots and lengths; sine, cosine and arctangent. Integer
// operations only, no floating-point instruction, no state, no errors: every
// argument yields a result, wrapping or saturating as each routine's header
// states.
//
// Forms. Most routines exist twice and give the same result for every
// argument (FIXMUL's one exception is in fixmul.h):
//   fixmath::form32::NAME  the 32-bit form: 32- and 64-bit integer operations;
//                          inline, for speed;
//   fixmath::form16::NAME  the 16-bit form: 16-bit words joined by carries,
//                          16 x 16 multiplications, 32 / 16 divisions and
//                          one-bit shifts (machine16.h).
//   fixmath::NAME          the unqualified name is the 32-bit form.
// Routines with one form (SHORTMUL, FIX2LONG, LONG2FIX, FIXROUND) are
// fixmath::NAME and are also reachable under both form namespaces. The square
// roots, lengths and trigonometric routines have one body and take their form
// from the routines they call: form16::FRACSIN uses form16::FRACMUL, and so on.
//
// Types: FIX, FRAC, LONG are int32_t raw numbers, SHORT is int16_t; X and Comp
// are 8-byte values in their memory layouts (types.h). FIX2X, FRAC2X, LONG2X
// return the X; LONGMUL and NUM2COMP return the Comp.
//
// This library does not depend on the module or the platform layer. The
// module's exported entry points (with the processor test) call these forms.
#pragma once

#include "fixmath/types.h"

#include "fixmath/fix2frac.h"
#include "fixmath/fix2long.h"
#include "fixmath/fixround.h"
#include "fixmath/frac2fix.h"
#include "fixmath/long2fix.h"

#include "fixmath/fixdiv.h"
#include "fixmath/fixmul.h"
#include "fixmath/fixratio.h"
#include "fixmath/fracdiv.h"
#include "fixmath/fracmul.h"
#include "fixmath/longmul.h"
#include "fixmath/shortmul.h"

#include "fixmath/fixsqrt.h"
#include "fixmath/fracsqrt.h"
#include "fixmath/longhypot.h"
#include "fixmath/longsqrt.h"
#include "fixmath/shorthypot.h"
#include "fixmath/widesqrt.h"

#include "fixmath/fixatan2.h"
#include "fixmath/fraccos.h"
#include "fixmath/fracsin.h"

#include "fixmath/fix2x.h"
#include "fixmath/frac2x.h"
#include "fixmath/long2x.h"
#include "fixmath/num2comp.h"
#include "fixmath/x2fix.h"
#include "fixmath/x2frac.h"
#include "fixmath/x2long.h"

namespace fixmath {

namespace form32 {
using fixmath::FIX2LONG;
using fixmath::FIXROUND;
using fixmath::LONG2FIX;
using fixmath::SHORTMUL;
}  // namespace form32

namespace form16 {
using fixmath::FIX2LONG;
using fixmath::FIXROUND;
using fixmath::LONG2FIX;
using fixmath::SHORTMUL;
}  // namespace form16

// The unqualified names: the 32-bit forms.
using form32::FIX2FRAC;
using form32::FRAC2FIX;

using form32::FIXDIV;
using form32::FIXMUL;
using form32::FIXRATIO;
using form32::FRACDIV;
using form32::FRACMUL;
using form32::LONGMUL;

using form32::FIXSQRT;
using form32::FRACSQRT;
using form32::LONGHYPOT;
using form32::LONGSQRT;
using form32::SHORTHYPOT;
using form32::WIDESQRT;

using form32::FIXATAN2;
using form32::FRACCOS;
using form32::FRACSIN;

using form32::FIX2X;
using form32::FRAC2X;
using form32::LONG2X;
using form32::NUM2COMP;
using form32::X2FIX;
using form32::X2FRAC;
using form32::X2LONG;

}  // namespace fixmath
