// ENTRYPOINT1: the host's one door into the module. It brings the two-byte
// PersistBlock in from the host-held state block (making the block on the
// first call), runs the dispatcher and puts the block back.
#include <cstring>

#include "entry/entry_point.h"
#include "entry/host_records.h"
#include "entry/module_export.h"
#include "entry/module_globals.h"
#include "platform/farptr.h"
#include "platform/kernel.h"

namespace {

constexpr DWORD STATE_BLOCK_SIZE = sizeof(PersistBlock);

void StoreResult(FARPTR resultSlot, INT16 code) {
    void* slot = ResolveFar(resultSlot, 2);
    if (slot != nullptr) PutLE16(slot, static_cast<WORD>(code));
}

}  // namespace

MODULE_EXPORT void ENTRYPOINT1(INT16 selector, FARPTR block, FARPTR stateSlot, FARPTR resultSlot) {
    // The module reads and writes the first 16 bits of the slot only. A slot
    // the host did not give us is as good as a block we cannot lock.
    void* slot = ResolveFar(stateSlot, 2);
    if (slot == nullptr) {
        StoreResult(resultSlot, RESULT_NO_MEMORY);
        return;
    }
    HGLOBAL state = GetLE16(slot);
    void* locked = nullptr;
    if (state == 0) {
        // First call: a new block, its handle stored at once even if it is 0.
        // Its bytes are undefined and are not copied in.
        state = GlobalAlloc(GMEM_MOVEABLE, STATE_BLOCK_SIZE);
        PutLE16(slot, state);
        if (state != 0) locked = GlobalLock(state);
        if (locked == nullptr) {
            StoreResult(resultSlot, RESULT_NO_MEMORY);
            return;
        }
    } else {
        // A later call: a block that cannot be locked, or that is smaller
        // than the two bytes, runs no handler.
        if (GlobalSize(state) >= STATE_BLOCK_SIZE) locked = GlobalLock(state);
        if (locked == nullptr) {
            StoreResult(resultSlot, RESULT_NO_MEMORY);
            return;
        }
        std::memcpy(moduleGlobals.persistBlock.bytes, locked, STATE_BLOCK_SIZE);
    }
    DispatchSelector(selector, block, stateSlot, resultSlot);
    std::memcpy(locked, moduleGlobals.persistBlock.bytes, STATE_BLOCK_SIZE);
    GlobalUnlock(state);
}
