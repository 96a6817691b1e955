// Native bytes behind a selector of their own, for tests that hand the
// module far pointers into host records.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "platform/farptr.h"
#include "platform/host_calls.h"

namespace pq7test {

// The selector covers exactly the block's bytes, so a read one byte past
// them is refused by the far-data door (and seen by the address sanitizer
// if it went around it). The bytes stay where they are while the block
// lives: the vector is never resized.
class SelectorBlock {
public:
    explicit SelectorBlock(std::vector<BYTE> initial) : bytes(std::move(initial)) {
        selector = AllocSelectorFor(bytes.data(), static_cast<DWORD>(bytes.size()));
    }
    // size bytes, each fill: a value no field holds, so that a read of a
    // byte nobody wrote shows.
    SelectorBlock(std::size_t size, BYTE fill) : SelectorBlock(std::vector<BYTE>(size, fill)) {}
    ~SelectorBlock() { FreeSelectorFor(selector); }
    SelectorBlock(const SelectorBlock&) = delete;
    SelectorBlock& operator=(const SelectorBlock&) = delete;

    FARPTR At(DWORD offset) const { return MAKEFARPTR(selector, static_cast<WORD>(offset)); }
    FARPTR Far() const { return At(0); }
    // Whether [offset, offset + width) lies in the block.
    bool Holds(DWORD offset, DWORD width) const { return offset + width <= bytes.size(); }

    std::vector<BYTE> bytes;
    WORD selector = 0;
};

}  // namespace pq7test
