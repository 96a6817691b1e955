// Both forms of every two-form routine behind one record, so that each case
// of a table runs on the 32-bit and on the 16-bit form.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "fixmath/fixmath.h"

namespace fixmath_test {

struct Form {
    const char* name;
    std::int32_t (*fix2frac)(std::int32_t);
    std::int32_t (*frac2fix)(std::int32_t);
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
    bool sixteenBit;
};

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
inline const Form* const kBothForms[] = {&kForm32, &kForm16};

inline std::string Hex(std::uint64_t v) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%08llX", static_cast<unsigned long long>(v));
    return text;
}
inline std::string Hex32(std::int32_t v) { return Hex(static_cast<std::uint32_t>(v)); }

// For INSTANTIATE_TEST_SUITE_P over both forms.
struct FormName {
    template <class P>
    std::string operator()(const P& info) const {
        return info.param->name;
    }
};

}  // namespace fixmath_test
