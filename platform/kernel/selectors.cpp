// Selectors and far pointers: the one place where a far pointer becomes a
// native address.
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

#include "platform/farptr.h"
#include "selector_table.h"

namespace {

// A selector's low three bits are the table indicator and privilege level,
// as on the platform: every selector we give out ends in 7 (local table,
// ring 3), and its index is the remaining 13 bits.
constexpr WORD SELECTOR_LOW_BITS = 0x0007;
constexpr std::size_t MAX_SELECTORS = 8191;
constexpr DWORD MAX_SEGMENT_SIZE = 0x10000;

enum class EntryKind { Free, Data, Procedure };

struct SelectorEntry {
    EntryKind kind = EntryKind::Free;
    BYTE* base = nullptr;
    DWORD size = 0;
    FarProcBody body;
};

struct SelectorTable {
    std::mutex lock;
    std::vector<SelectorEntry> entries = std::vector<SelectorEntry>(MAX_SELECTORS + 1);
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
    if (table.nextUnused <= MAX_SELECTORS) return table.nextUnused++;
    if (table.freed.size() > 0) {
        WORD index = table.freed.front();
        table.freed.pop_front();
        return index;
    }
    return 0;
}

WORD SelectorOf(WORD index) { return static_cast<WORD>((index << 3) | SELECTOR_LOW_BITS); }

}  // namespace

WORD AllocSelectorFor(void* base, DWORD size) {
    if (base == nullptr || size == 0 || size > MAX_SEGMENT_SIZE) return 0;
    SelectorTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    WORD index = TakeIndex(table);
    if (index == 0) return 0;
    SelectorEntry& entry = table.entries[index];
    entry.kind = EntryKind::Data;
    entry.base = static_cast<BYTE*>(base);
    entry.size = size;
    return SelectorOf(index);
}

void FreeSelectorFor(WORD selector) {
    WORD index = IndexOf(selector);
    if (index == 0) return;
    SelectorTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    SelectorEntry& entry = table.entries[index];
    if (entry.kind == EntryKind::Free) return;
    entry = SelectorEntry{};
    table.freed.push_back(index);
}

DWORD SelectorLimit(WORD selector) {
    WORD index = IndexOf(selector);
    if (index == 0) return 0;
    SelectorTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    const SelectorEntry& entry = table.entries[index];
    return entry.kind == EntryKind::Data ? entry.size : 0;
}

void* ResolveFar(FARPTR p, DWORD bytes) {
    WORD index = IndexOf(SELECTOROF(p));
    if (index == 0) return nullptr;
    DWORD offset = OFFSETOF(p);
    SelectorTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    const SelectorEntry& entry = table.entries[index];
    if (entry.kind != EntryKind::Data) return nullptr;
    if (offset > entry.size || bytes > entry.size - offset) return nullptr;
    return entry.base + offset;
}

ScopedSelector::ScopedSelector(void* base, DWORD size) : selector_(AllocSelectorFor(base, size)) {}

ScopedSelector::~ScopedSelector() { FreeSelectorFor(selector_); }

namespace kernel {

WORD AllocProcSelector(FarProcBody body) {
    if (!body) return 0;
    SelectorTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    WORD index = TakeIndex(table);
    if (index == 0) return 0;
    SelectorEntry& entry = table.entries[index];
    entry.kind = EntryKind::Procedure;
    entry.body = std::move(body);
    return SelectorOf(index);
}

const FarProcBody* FindProcBody(WORD selector) {
    WORD index = IndexOf(selector);
    if (index == 0) return nullptr;
    SelectorTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    const SelectorEntry& entry = table.entries[index];
    return entry.kind == EntryKind::Procedure ? &entry.body : nullptr;
}

}  // namespace kernel
