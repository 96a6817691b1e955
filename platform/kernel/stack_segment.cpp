// The calling thread's stack segment, in which callers reserve areas that a
// routine addresses by a 16-bit offset.
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/farptr.h"
#include "platform/host_calls.h"

namespace {

constexpr DWORD STACK_SEGMENT_SIZE = 0x10000;
// The first bytes stay unused, so that no area has offset 0.
constexpr DWORD STACK_BASE_OFFSET = 16;

struct StackSegment {
    std::unique_ptr<BYTE[]> bytes{new BYTE[STACK_SEGMENT_SIZE]()};
    WORD selector = AllocSelectorFor(bytes.get(), STACK_SEGMENT_SIZE);
    DWORD top = STACK_BASE_OFFSET;
    ~StackSegment() { FreeSelectorFor(selector); }
};

StackSegment& ThisThreadsStack() {
    thread_local StackSegment segment;
    return segment;
}

}  // namespace

WORD GetStackSelector() { return ThisThreadsStack().selector; }

StackReservation::StackReservation(WORD bytes) : offset_(0), bytes_(bytes) {
    StackSegment& stack = ThisThreadsStack();
    // Areas are kept 8-byte aligned, as a caller's locals would be.
    DWORD size = (static_cast<DWORD>(bytes) + 7u) & ~7u;
    if (stack.top + size > STACK_SEGMENT_SIZE) {
        std::fputs("stack segment exhausted\n", stderr);
        std::abort();
    }
    offset_ = static_cast<WORD>(stack.top);
    bytes_ = static_cast<WORD>(size);
    stack.top += size;
}

StackReservation::~StackReservation() { ThisThreadsStack().top -= bytes_; }

void* StackReservation::Native() const { return ThisThreadsStack().bytes.get() + offset_; }
