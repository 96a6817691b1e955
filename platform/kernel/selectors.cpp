// Selectors and far pointers: the one place where a far pointer becomes a
// native address.
//
// Allocation and release take the table's lock. Resolving a data selector
// (ResolveFar, SelectorLimit) takes none: each data selector's base and size
// sit in a fixed table of atomics, published with release stores and read
// with acquire loads, so any thread may resolve the selectors it holds while
// another allocates or frees its own (the stack segments of other threads).
// Resolving a selector while another thread frees that same selector is a
// use after free on the platform too; here it gives the old block, the new
// one or null, never one block's base checked against another's size.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

#include "last_error_state.h"
#include "platform/farptr.h"
#include "platform/host_calls.h"
#include "selector_table.h"

namespace {

// A selector's low three bits are the table indicator and privilege level,
// as on the platform: every selector we give out ends in 7 (local table,
// ring 3), and its index is the remaining 13 bits.
constexpr WORD SELECTOR_LOW_BITS = 0x0007;
constexpr std::size_t MAX_SELECTORS = 8191;
constexpr DWORD MAX_SEGMENT_SIZE = 0x10000;

enum class EntryKind { Free, Data, Procedure };

// A selector's kind and, for a procedure, its body; a data selector's block
// is in dataDescriptors.
struct SelectorEntry {
    EntryKind kind = EntryKind::Free;
    FarProcBody body;
};

// What ResolveFar reads of a data selector. size is 0 for every selector
// that is not data; it is stored last when a selector is given out and
// first when it is freed, and base changes only while size is 0.
struct DataDescriptor {
    std::atomic<BYTE*> base{nullptr};
    std::atomic<DWORD> size{0};
};

constinit DataDescriptor dataDescriptors[MAX_SELECTORS + 1];

void PublishData(WORD index, BYTE* base, DWORD size) {
    DataDescriptor& d = dataDescriptors[index];
    d.base.store(base, std::memory_order_release);
    d.size.store(size, std::memory_order_release);
}

void WithdrawData(WORD index) {
    dataDescriptors[index].size.store(0, std::memory_order_release);
}

struct SelectorTable {
    std::mutex lock;
    // One entry for each index given out so far (and index 0, never given
    // out): the table grows as selectors are first used, so a run that
    // uses a few touches no more memory than those. A deque, so that an
    // entry stays where it is while the table grows (FindProcBody hands out
    // a body that is called after the lock is released).
    std::deque<SelectorEntry> entries = std::deque<SelectorEntry>(1);
    WORD nextUnused = 1;
    // Freed indices are reused oldest first, so that a stale far pointer
    // does not meet a new block at once.
    std::deque<WORD> freed;
};

SelectorTable& Table() {
    static SelectorTable table;
    return table;
}

WORD IndexOf(WORD selector) {
    if ((selector & SELECTOR_LOW_BITS) != SELECTOR_LOW_BITS) return 0;
    WORD index = static_cast<WORD>(selector >> 3);
    return index <= MAX_SELECTORS ? index : 0;
}

WORD TakeIndex(SelectorTable& table) {
    if (table.nextUnused <= MAX_SELECTORS) {
        table.entries.emplace_back();
        return table.nextUnused++;
    }
    if (table.freed.size() > 0) {
        WORD index = table.freed.front();
        table.freed.pop_front();
        return index;
    }
    // Said once here, so that whoever sees the call fail can tell why.
    kernel::SetLastError(0, "AllocSelector", "", "no selector left");
    return 0;
}

WORD SelectorOf(WORD index) { return static_cast<WORD>((index << 3) | SELECTOR_LOW_BITS); }

// Gives out a free entry as one of kind, which fill(index, entry) completes
// before the table's lock is released; the entry's selector, or 0 when the
// table is full.
template <typename Fill>
WORD AllocEntry(EntryKind kind, Fill fill) {
    SelectorTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    const WORD index = TakeIndex(table);
    if (index == 0) return 0;
    SelectorEntry& entry = table.entries[index];
    entry.kind = kind;
    fill(index, entry);
    return SelectorOf(index);
}

}  // namespace

WORD AllocSelectorFor(void* base, DWORD size) {
    if (base == nullptr || size == 0 || size > MAX_SEGMENT_SIZE) return 0;
    return AllocEntry(EntryKind::Data,
                      [&](WORD index, SelectorEntry&) { PublishData(index, static_cast<BYTE*>(base), size); });
}

void FreeSelectorFor(WORD selector) {
    WORD index = IndexOf(selector);
    if (index == 0) return;
    SelectorTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    if (index >= table.entries.size()) return;  // never given out
    SelectorEntry& entry = table.entries[index];
    if (entry.kind == EntryKind::Free) return;
    if (entry.kind == EntryKind::Data) WithdrawData(index);
    entry = SelectorEntry{};
    table.freed.push_back(index);
}

DWORD SelectorLimit(WORD selector) {
    WORD index = IndexOf(selector);
    if (index == 0) return 0;
    return dataDescriptors[index].size.load(std::memory_order_acquire);
}

void* ResolveFar(FARPTR p, DWORD bytes) {
    WORD index = IndexOf(SELECTOROF(p));
    if (index == 0) return nullptr;
    const DWORD offset = OFFSETOF(p);
    const DataDescriptor& d = dataDescriptors[index];
    const DWORD size = d.size.load(std::memory_order_acquire);
    if (size == 0) return nullptr;
    BYTE* base = d.base.load(std::memory_order_acquire);
    // Had another thread freed the selector and given it out again between
    // the two loads, base would belong to the new block and size to the old
    // one; the size read again tells (a new base is seen only with the 0 of
    // the free, or a later size, behind it).
    if (d.size.load(std::memory_order_relaxed) != size) return nullptr;
    if (offset > size || bytes > size - offset) return nullptr;
    return base + offset;
}

void* ResolveFarField(FARPTR p, DWORD offset, DWORD bytes) {
    constexpr DWORD LAST_OFFSET = 0xFFFF;
    if (offset > LAST_OFFSET) return nullptr;
    const DWORD at = static_cast<DWORD>(OFFSETOF(p)) + offset;
    if (at > LAST_OFFSET) return nullptr;
    return ResolveFar(MAKEFARPTR(SELECTOROF(p), static_cast<WORD>(at)), bytes);
}

DWORD FarBytesCovered(FARPTR p) {
    constexpr DWORD SEGMENT_BYTES = 0x10000;
    if (p == 0) return 0;
    const DWORD limit = std::min(SelectorLimit(SELECTOROF(p)), SEGMENT_BYTES);
    return limit > OFFSETOF(p) ? limit - OFFSETOF(p) : 0;
}

ScopedSelector::ScopedSelector(void* base, DWORD size) : selector_(AllocSelectorFor(base, size)) {}

ScopedSelector::~ScopedSelector() { FreeSelectorFor(selector_); }

namespace kernel {

WORD AllocProcSelector(FarProcBody body) {
    if (!body) return 0;
    return AllocEntry(EntryKind::Procedure, [&](WORD, SelectorEntry& entry) { entry.body = std::move(body); });
}

const FarProcBody* FindProcBody(WORD selector) {
    WORD index = IndexOf(selector);
    if (index == 0) return nullptr;
    SelectorTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    if (index >= table.entries.size()) return nullptr;  // never given out
    const SelectorEntry& entry = table.entries[index];
    return entry.kind == EntryKind::Procedure ? &entry.body : nullptr;
}

}  // namespace kernel
