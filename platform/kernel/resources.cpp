// Resources of a loaded module: finding, loading and locking them, and the
// string table.
#include "module_table.h"
#include "platform/farptr.h"
#include "platform/kernel.h"

namespace {

// Resource handles: 0x8000 | slot << 9 | entry, apart from the handles of
// global memory (below 0x8000).
constexpr WORD RESOURCE_HANDLE_MARK = 0x8000;
// Nine bits of entry leave six of the fifteen below the mark for the module's slot.
constexpr unsigned ENTRY_BITS = 9;
constexpr unsigned MAX_ENTRIES = 1u << ENTRY_BITS;
constexpr unsigned STRINGS_PER_BLOCK = 16;

// Undoes the packing of FindResource: 0x8405 is slot 2, entry 5. Null for a handle without the
// mark, an empty slot or an index past the module's entries.
const kernel::ResourceEntry* FindEntry(HANDLE handle) {
    if ((handle & RESOURCE_HANDLE_MARK) == 0) return nullptr;
    unsigned slot = (handle & 0x7FFFu) >> ENTRY_BITS;
    unsigned index = handle & (MAX_ENTRIES - 1);
    kernel::LoadedModule* module = kernel::ModuleInSlot(slot);
    if (module == nullptr || index >= module->resources.size()) return nullptr;
    return &module->resources[index];
}

}  // namespace

HRSRC FindResource(HINSTANCE instance, LPCSTR name, LPCSTR type) {
    kernel::LoadedModule* module = kernel::FindModule(instance);
    if (module == nullptr) return 0;
    // Entries from 512 on are passed over, as their index would spill into the slot bits. Of
    // duplicates, the first wins.
    for (unsigned i = 0; i < module->resources.size() && i < MAX_ENTRIES; ++i) {
        const kernel::ResourceEntry& entry = module->resources[i];
        if (kernel::ResourceKeyMatches(entry.type, type) && kernel::ResourceKeyMatches(entry.name, name)) {
            return static_cast<HRSRC>(RESOURCE_HANDLE_MARK | (kernel::ModuleSlot(*module) << ENTRY_BITS) | i);
        }
    }
    return 0;
}

// Nothing is allocated or copied: the resource's own handle serves as the memory handle, which is
// why LockResource can look it up with FindEntry.
HGLOBAL LoadResource(HINSTANCE instance, HRSRC resource) {
    if (kernel::FindModule(instance) == nullptr || FindEntry(resource) == nullptr) return 0;
    return resource;
}

const void* LockResource(HGLOBAL resource) {
    const kernel::ResourceEntry* entry = FindEntry(resource);
    return entry == nullptr ? nullptr : entry->data;
}

// The instance need only be a loaded module; the entry measured is the one the handle's slot and
// index select.
DWORD SizeofResource(HINSTANCE instance, HRSRC resource) {
    if (kernel::FindModule(instance) == nullptr) return 0;
    const kernel::ResourceEntry* entry = FindEntry(resource);
    return entry == nullptr ? 0 : entry->size;
}

// Returns the characters copied, without the terminator. An empty string gives 0 just as a missing
// one does, and the buffer is terminated in both cases.
int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int max) {
    if (buffer == nullptr || max <= 0) return 0;
    buffer[0] = '\0';
    // Strings live in blocks of sixteen: block (id / 16) + 1, entry id % 16,
    // each a 16-bit length and that many UTF-16 units.
    HRSRC block = FindResource(instance, MAKEINTRESOURCE(static_cast<WORD>((id >> 4) + 1)), RT_STRING());
    if (block == 0) return 0;
    const BYTE* data = static_cast<const BYTE*>(LockResource(LoadResource(instance, block)));
    DWORD size = SizeofResource(instance, block);
    DWORD offset = 0;
    // The strings vary in length and have no index, so those before the wanted one must be walked
    // over.
    for (unsigned i = 0; i < STRINGS_PER_BLOCK; ++i) {
        if (offset + 2 > size) return 0;
        DWORD length = GetLE16(data + offset);
        offset += 2;
        // Each unit takes two bytes, so the length is held against half of what is left of the
        // block.
        if (length > (size - offset) / 2) return 0;
        // For id 35 the block is 3 and the position 35 & 15 = 3, reached after stepping over
        // strings 0 to 2.
        if (i == (id & (STRINGS_PER_BLOCK - 1))) {
            int copied = 0;
            // Stops one short of max to keep room for the terminator; a longer string is cut, and
            // a max of 1 yields an empty one.
            for (DWORD k = 0; k < length && copied < max - 1; ++k) {
                WORD unit = GetLE16(data + offset + 2 * k);
                buffer[copied++] = unit <= 0xFF ? static_cast<char>(unit) : '?';
            }
            buffer[copied] = '\0';
            return copied;
        }
        offset += 2 * length;
    }
    return 0;
}
