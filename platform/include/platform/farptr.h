// Selectors, far pointers and far procedures.
//
// Every value that crosses the host's wire is a 32-bit selector:offset far
// pointer. The selector table maps each selector to a native block and its
// size; ResolveFar is the one place where a far pointer becomes a native
// pointer, and it names how many bytes the caller will touch, so no read or
// write can leave the block. Far procedures are callables that live in
// procedure selectors of their own. How a host gives selectors to its blocks
// and registers its procedures is in host_calls.h.
#pragma once

#include <initializer_list>
#include <span>

#include "platform/types.h"

// Size of the block behind a selector, 0 for an unknown selector.
DWORD SelectorLimit(WORD selector);

// The native address of [p, p + bytes), or null when the selector is unknown,
// is a procedure selector, or the range does not lie inside its block. A null
// far pointer (0:0) always resolves to null.
void* ResolveFar(FARPTR p, DWORD bytes);
// The native address of the bytes [offset, offset + bytes) counted from p:
// null when p's own offset plus offset leaves the 16-bit offset range (a
// field past 0xFFFF would wrap to the start of the segment), or when the
// range does not lie inside the selector's block, as for ResolveFar.
void* ResolveFarField(FARPTR p, DWORD offset, DWORD bytes);
// How many bytes from p on its block holds without leaving p's 64 KiB
// segment (offsets are 16-bit): what ResolveFarField can reach from p. 0 for
// a null pointer, an unknown or procedure selector, or an offset past the
// block's end.
DWORD FarBytesCovered(FARPTR p);

// A selector for the length of one call: data on the caller's own stack that
// another party must see through a far pointer.
class ScopedSelector {
public:
    ScopedSelector(void* base, DWORD size);
    ~ScopedSelector();
    ScopedSelector(const ScopedSelector&) = delete;
    ScopedSelector& operator=(const ScopedSelector&) = delete;
    WORD Selector() const { return selector_; }
    FARPTR Far(WORD offset = 0) const { return MAKEFARPTR(selector_, offset); }

private:
    WORD selector_;
};

// The calling thread's stack segment: a 64 KiB block with a selector of its
// own, in which a caller reserves areas that a routine addresses by a 16-bit
// stack-segment offset.
WORD GetStackSelector();

// Calls a far procedure. Its body receives the arguments in declaration
// order, each widened to 32 bits (16-bit arguments sign-extended, far
// pointers as their 32-bit value), and returns a 32-bit value that callers
// may ignore. Returns false, and calls nothing, when proc is not a far
// procedure.
bool CallFarProc(FARPROC proc, std::span<const LONG> args, LONG* result = nullptr);
inline bool CallFarProc(FARPROC proc, std::initializer_list<LONG> args, LONG* result = nullptr) {
    return CallFarProc(proc, std::span<const LONG>(args.begin(), args.size()), result);
}

// Little-endian access to bytes that a far pointer resolved to.
inline WORD GetLE16(const void* p) {
    const BYTE* b = static_cast<const BYTE*>(p);
    return static_cast<WORD>(b[0] | (b[1] << 8));
}
inline DWORD GetLE32(const void* p) {
    const BYTE* b = static_cast<const BYTE*>(p);
    return static_cast<DWORD>(b[0]) | (static_cast<DWORD>(b[1]) << 8) |
           (static_cast<DWORD>(b[2]) << 16) | (static_cast<DWORD>(b[3]) << 24);
}
inline void PutLE16(void* p, WORD v) {
    BYTE* b = static_cast<BYTE*>(p);
    b[0] = static_cast<BYTE>(v);
    b[1] = static_cast<BYTE>(v >> 8);
}
inline void PutLE32(void* p, DWORD v) {
    BYTE* b = static_cast<BYTE*>(p);
    for (int i = 0; i < 4; ++i) b[i] = static_cast<BYTE>(v >> (8 * i));
}
