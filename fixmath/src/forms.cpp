// An out-of-line copy of every form in the library archive.
//
// The routines are inline in their headers; this table makes the archive hold
// the code of each, so that programs without the headers' inlining (and the
// build's check that no floating-point instruction appears in the library)
// see the same code.
#include "fixmath/fixmath.h"

namespace fixmath::detail {

using AnyRoutine = void (*)();
struct FormTable {
    AnyRoutine entries[56];
};

#define PQ7_FORM(name) reinterpret_cast<AnyRoutine>(&form32::name), reinterpret_cast<AnyRoutine>(&form16::name)

extern const FormTable kAllForms;
const FormTable kAllForms = {{
    PQ7_FORM(FIX2FRAC), PQ7_FORM(FRAC2FIX), PQ7_FORM(FIX2LONG), PQ7_FORM(LONG2FIX), PQ7_FORM(FIXROUND),
    PQ7_FORM(SHORTMUL), PQ7_FORM(LONGMUL),  PQ7_FORM(FIXMUL),   PQ7_FORM(FRACMUL),  PQ7_FORM(FIXRATIO),
    PQ7_FORM(FIXDIV),   PQ7_FORM(FRACDIV),  PQ7_FORM(WIDESQRT), PQ7_FORM(LONGSQRT), PQ7_FORM(FIXSQRT),
    PQ7_FORM(FRACSQRT), PQ7_FORM(LONGHYPOT), PQ7_FORM(SHORTHYPOT), PQ7_FORM(FRACSIN), PQ7_FORM(FRACCOS),
    PQ7_FORM(FIXATAN2), PQ7_FORM(LONG2X),   PQ7_FORM(FIX2X),    PQ7_FORM(FRAC2X),   PQ7_FORM(X2LONG),
    PQ7_FORM(X2FIX),    PQ7_FORM(X2FRAC),   PQ7_FORM(NUM2COMP),
}};

#undef PQ7_FORM

}  // namespace fixmath::detail
