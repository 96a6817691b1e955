// Global memory: moveable blocks behind 16-bit handles.
#include <cstring>
#include <memory>
#include <deque>

#include "fault_state.h"
#include "platform/kernel.h"

namespace {

// Handles are even numbers from 0x0100 up, one per table slot.
constexpr WORD FIRST_HANDLE = 0x0100;
constexpr std::size_t MAX_BLOCKS = 0x3F00;
constexpr DWORD MAX_BLOCK_SIZE = 16u * 1024u * 1024u;
// New blocks without GMEM_ZEROINIT hold this, so that nobody mistakes
// undefined contents for zeros.
constexpr BYTE UNDEFINED_FILL = 0xA5;

struct GlobalBlock {
    bool used = false;
    std::unique_ptr<BYTE[]> bytes;
    DWORD size = 0;
    UINT lockCount = 0;
};

// One entry for each handle given out so far, up to MAX_BLOCKS: the table
// grows as blocks are first allocated, so a run that allocates a few
// touches no more memory than those (a deque: entries stay in place).
std::deque<GlobalBlock>& Blocks() {
    static std::deque<GlobalBlock> blocks;
    return blocks;
}

GlobalBlock* FindBlock(HGLOBAL handle) {
    if (handle < FIRST_HANDLE || (handle & 1) != 0) return nullptr;
    std::size_t index = (handle - FIRST_HANDLE) / 2;
    std::deque<GlobalBlock>& blocks = Blocks();
    if (index >= blocks.size()) return nullptr;
    GlobalBlock& block = blocks[index];
    return block.used ? &block : nullptr;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes) {
    if (kernel::TakeFault(kernel::Faults().failNextGlobalAlloc)) return 0;
    if (bytes > MAX_BLOCK_SIZE) return 0;
    std::deque<GlobalBlock>& blocks = Blocks();
    for (std::size_t index = 0; index < MAX_BLOCKS; ++index) {
        if (index == blocks.size()) blocks.emplace_back();
        GlobalBlock& block = blocks[index];
        if (block.used) continue;
        block.used = true;
        block.size = bytes;
        block.lockCount = 0;
        block.bytes.reset(bytes > 0 ? new BYTE[bytes] : nullptr);
        if (bytes > 0) {
            std::memset(block.bytes.get(), (flags & GMEM_ZEROINIT) ? 0 : UNDEFINED_FILL, bytes);
        }
        return static_cast<HGLOBAL>(FIRST_HANDLE + 2 * index);
    }
    return 0;
}

void* GlobalLock(HGLOBAL handle) {
    if (kernel::TakeFault(kernel::Faults().failNextGlobalLock)) return nullptr;
    GlobalBlock* block = FindBlock(handle);
    // A block of no bytes has nothing to lock, as a discarded block.
    if (block == nullptr || block->size == 0) return nullptr;
    if (block->lockCount < 0xFF) ++block->lockCount;
    return block->bytes.get();
}

BOOL GlobalUnlock(HGLOBAL handle) {
    GlobalBlock* block = FindBlock(handle);
    if (block == nullptr) return FALSE;
    if (block->lockCount > 0) --block->lockCount;
    return block->lockCount > 0 ? TRUE : FALSE;
}

HGLOBAL GlobalFree(HGLOBAL handle) {
    GlobalBlock* block = FindBlock(handle);
    if (block == nullptr) return handle;
    *block = GlobalBlock{};
    return 0;
}

DWORD GlobalSize(HGLOBAL handle) {
    GlobalBlock* block = FindBlock(handle);
    return block == nullptr ? 0 : block->size;
}

UINT GlobalFlags(HGLOBAL handle) {
    GlobalBlock* block = FindBlock(handle);
    return block == nullptr ? 0 : static_cast<UINT>(block->lockCount & 0xFF);
}
