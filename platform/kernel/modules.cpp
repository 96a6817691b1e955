// Modules: loading a module's shared object, its start-up and exit, and
// its exports by name and by ordinal.
#include <dlfcn.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "last_error_state.h"
#include "module_table.h"
#include "platform/farptr.h"
#include "platform/host_calls.h"
#include "platform/kernel.h"

namespace kernel {

namespace {

// Instance handles: 0x1000 apart from the error codes below 32.
constexpr HINSTANCE FIRST_INSTANCE = 0x1000;
// Slot 2 has the handle 0x1000 + 2 * 0x10 = 0x1020; the last slot, 63, has 0x13F0.
constexpr HINSTANCE INSTANCE_STEP = 0x10;
constexpr WORD MAX_EXPORTS = 1024;
constexpr DWORD MAX_RESOURCE_FILE = 16u * 1024u * 1024u;
constexpr WORD WEP_FREE_DLL = 0;

std::array<LoadedModule, MAX_MODULES>& Modules() {
    static std::array<LoadedModule, MAX_MODULES> modules;
    return modules;
}

// Runs before anything else relies on the header. FindExport compares names without a null check,
// and GetProcAddress takes a null name as no name at all, so null export names and ordinal 0 are
// refused here.
bool HeaderIsSound(const ModuleHeader* header) {
    if (header->magic != MODULE_HEADER_MAGIC || header->version != MODULE_HEADER_VERSION) return false;
    if (header->moduleName == nullptr || header->description == nullptr) return false;
    if (header->entry == nullptr) return false;
    if (header->exports == nullptr || header->exportCount == 0 || header->exportCount > MAX_EXPORTS) {
        return false;
    }
    for (WORD i = 0; i < header->exportCount; ++i) {
        if (header->exports[i].name == nullptr || header->exports[i].ordinal == 0) return false;
    }
    if (header->resourceSize > MAX_RESOURCE_FILE) return false;
    // A module without resources may leave the pointer null, but only with a size of 0.
    return header->resources != nullptr || header->resourceSize == 0;
}

const ModuleExport* FindExport(const ModuleHeader* header, LPCSTR name) {
    for (WORD i = 0; i < header->exportCount; ++i) {
        const ModuleExport& entry = header->exports[i];
        // An ordinal arrives as a small number in place of the pointer, so this test has to come
        // before strcmp, which would read from that address.
        if (IS_INTRESOURCE(name)) {
            if (entry.ordinal == static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name))) return &entry;
        } else if (std::strcmp(entry.name, name) == 0) {
            return &entry;
        }
    }
    return nullptr;
}

// Also clears a slot whose load stopped halfway, hence the tests for a selector and an object. The
// selector goes while the data segment still exists. The header came from the shared object, so it
// must not be used after dlclose.
void Release(LoadedModule& module) {
    if (module.dataSelector != 0) FreeSelectorFor(module.dataSelector);
    if (module.object != nullptr) dlclose(module.object);
    module = LoadedModule{};
}

}  // namespace

LoadedModule* FindModule(HINSTANCE instance) {
    // Handles between two steps, such as 0x1008, are refused rather than rounded down to a slot.
    if (instance < FIRST_INSTANCE || (instance - FIRST_INSTANCE) % INSTANCE_STEP != 0) return nullptr;
    unsigned slot = (instance - FIRST_INSTANCE) / INSTANCE_STEP;
    if (slot >= MAX_MODULES) return nullptr;
    LoadedModule& module = Modules()[slot];
    return module.used ? &module : nullptr;
}

// The reverse of the handle calculation; it holds only for a module whose instance is already set.
unsigned ModuleSlot(const LoadedModule& module) {
    return static_cast<unsigned>((module.instance - FIRST_INSTANCE) / INSTANCE_STEP);
}

LoadedModule* ModuleInSlot(unsigned slot) {
    if (slot >= MAX_MODULES) return nullptr;
    LoadedModule& module = Modules()[slot];
    return module.used ? &module : nullptr;
}

}  // namespace kernel

using kernel::LoadedModule;

HINSTANCE LoadLibrary(LPCSTR path) {
    if (path == nullptr || path[0] == '\0') {
        kernel::SetLastError(ENOENT, "load", "");
        return LOADERR_FILE_NOT_FOUND;
    }
    char resolved[PATH_MAX];
    // The resolved path is what loaded modules are compared by, so a relative path or a symbolic
    // link to the same file finds the slot already in use.
    if (realpath(path, resolved) == nullptr) {
        kernel::SetLastError(errno, "load", path);
        return LOADERR_FILE_NOT_FOUND;
    }
    auto& modules = kernel::Modules();
    for (LoadedModule& module : modules) {
        if (module.used && module.fileName == resolved) {
            // A repeated load neither calls the entry again nor takes a slot; it needs a
            // FreeLibrary of its own.
            ++module.usage;
            return module.instance;
        }
    }
    unsigned slot = 0;
    while (slot < kernel::MAX_MODULES && modules[slot].used) ++slot;
    if (slot == kernel::MAX_MODULES) {
        kernel::SetLastError(EMFILE, "load", path);
        return LOADERR_TOO_MANY;
    }
    // RTLD_NOW makes missing functions fail the load here instead of at a later call; RTLD_LOCAL
    // keeps one module's symbols, such as WEP, from resolving another's.
    void* object = dlopen(resolved, RTLD_NOW | RTLD_LOCAL);
    if (object == nullptr) {
        const char* why = dlerror();
        kernel::SetLastError(ENOEXEC, "load", path, why != nullptr ? why : "");
        return LOADERR_NOT_A_MODULE;
    }
    const auto* header = static_cast<const ModuleHeader*>(dlsym(object, MODULE_HEADER_SYMBOL));
    LoadedModule& module = modules[slot];
    // Stored before the checks so that Release can close it. Until used is set the slot still
    // counts as free.
    module.object = object;
    if (header == nullptr || !kernel::HeaderIsSound(header)) {
        kernel::SetLastError(ENOEXEC, "load", path, "no module header");
        kernel::Release(module);
        return LOADERR_NOT_A_MODULE;
    }
    if (!kernel::ParseResourceFile(header->resources, header->resourceSize, &module.resources)) {
        kernel::SetLastError(ENOEXEC, "load", path, "malformed resources");
        kernel::Release(module);
        return LOADERR_NOT_A_MODULE;
    }
    // The slot is filled in before the entry is called, so that start-up code can already look up
    // its own module by the instance it is given.
    module.used = true;
    module.instance = static_cast<HINSTANCE>(kernel::FIRST_INSTANCE + slot * kernel::INSTANCE_STEP);
    module.fileName = resolved;
    module.header = header;
    module.usage = 1;
    // The data segment holds the local heap the header asks for.
    module.dataSegment.assign(static_cast<std::size_t>(header->heapSize) + 16u, 0);
    // The 16 extra bytes keep the segment from being empty even when heapSize is 0.
    module.dataSelector = AllocSelectorFor(module.dataSegment.data(),
                                           static_cast<DWORD>(module.dataSegment.size()));
    HINSTANCE instance = module.instance;
    // A return of 0 refuses the load; the module is then released without a call to its WEP.
    if (header->entry(instance, module.dataSelector, header->heapSize, "") == 0) {
        kernel::SetLastError(0, "load", path, "the module's start-up refused the load");
        kernel::Release(module);
        return LOADERR_INIT_FAILED;
    }
    return instance;
}

void FreeLibrary(HINSTANCE instance) {
    LoadedModule* module = kernel::FindModule(instance);
    if (module == nullptr) return;
    // Only the call that brings the count to 0 unloads: after two loads the first FreeLibrary just
    // lowers it to 1.
    if (--module->usage > 0) return;
    if (kernel::FindExport(module->header, "WEP") != nullptr) {
        // WEP is called only if the export table lists it, and before Release, while its code is
        // still mapped.
        auto wep = reinterpret_cast<INT16 (*)(INT16)>(dlsym(module->object, "WEP"));
        if (wep != nullptr) wep(kernel::WEP_FREE_DLL);
    }
    kernel::Release(*module);
}

PROC GetProcAddress(HINSTANCE instance, LPCSTR name) {
    LoadedModule* module = kernel::FindModule(instance);
    if (module == nullptr || name == nullptr) return nullptr;
    const ModuleExport* entry = kernel::FindExport(module->header, name);
    if (entry == nullptr) return nullptr;
    // The lookup goes by the table's name even when an ordinal was asked for. An export that is
    // listed but has no symbol in the object gives null.
    return reinterpret_cast<PROC>(dlsym(module->object, entry->name));
}

bool GetModuleInfo(HINSTANCE instance, ModuleInfo* info) {
    LoadedModule* module = kernel::FindModule(instance);
    // On failure info is left untouched.
    if (module == nullptr || info == nullptr) return false;
    info->fileName = module->fileName;
    info->moduleName = module->header->moduleName;
    info->description = module->header->description;
    return true;
}
