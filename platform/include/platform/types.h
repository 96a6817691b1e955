// Basic types of the 16-bit platform, as the module and the host see them.
//
// Handles are 16-bit numbers, far pointers 32-bit selector:offset values.
// Pointers that a platform call receives from its caller in the same process
// (a text buffer, an OFSTRUCT) are plain native pointers: only what crosses
// the host's wire travels as far pointers (see farptr.h).
#pragma once

#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = std::uint16_t;
using BOOL = std::int16_t;
using INT16 = std::int16_t;
using LONG = std::int32_t;
using WPARAM = std::uint16_t;
using LPARAM = std::int32_t;
using LPSTR = char*;
using LPCSTR = const char*;

using HANDLE = std::uint16_t;
using HGLOBAL = HANDLE;
using HINSTANCE = HANDLE;
using HMODULE = HANDLE;
using HWND = HANDLE;
using HMENU = HANDLE;
using HRSRC = HANDLE;
using HFILE = std::int16_t;

// A far pointer: selector in the high word, offset in the low word.
using FARPTR = std::uint32_t;
// A far procedure is a far pointer into a procedure selector (farptr.h).
using FARPROC = FARPTR;

constexpr BOOL FALSE = 0;
constexpr BOOL TRUE = 1;

constexpr FARPTR MAKEFARPTR(WORD selector, WORD offset) {
    return (static_cast<FARPTR>(selector) << 16) | offset;
}
constexpr WORD SELECTOROF(FARPTR p) { return static_cast<WORD>(p >> 16); }
constexpr WORD OFFSETOF(FARPTR p) { return static_cast<WORD>(p & 0xFFFFu); }

constexpr WORD LOWORD(DWORD v) { return static_cast<WORD>(v & 0xFFFFu); }
constexpr WORD HIWORD(DWORD v) { return static_cast<WORD>(v >> 16); }
constexpr DWORD MAKELONG(WORD low, WORD high) {
    return static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16);
}

// Screen and client coordinates are signed 16-bit numbers.
struct RECT {
    INT16 left;
    INT16 top;
    INT16 right;
    INT16 bottom;
};

struct POINT {
    INT16 x;
    INT16 y;
};

// A resource or procedure named by number instead of by text travels as a
// pointer whose value is below 65536, as on the platform.
inline LPCSTR MAKEINTRESOURCE(WORD id) {
    return reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(id));
}
inline bool IS_INTRESOURCE(LPCSTR name) {
    return reinterpret_cast<std::uintptr_t>(name) < 0x10000u;
}
