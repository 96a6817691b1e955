// The loaded modules, shared by the loader and the resource calls.
#pragma once

#include <string>
#include <vector>

#include "platform/module_header.h"
#include "resource_file.h"

namespace kernel {

struct LoadedModule {
    bool used = false;
    HINSTANCE instance = 0;
    void* object = nullptr;  // the dlopen handle
    std::string fileName;
    const ModuleHeader* header = nullptr;
    std::vector<ResourceEntry> resources;
    std::vector<BYTE> dataSegment;
    WORD dataSelector = 0;
    int usage = 0;
};

// The module of an instance handle, or null.
LoadedModule* FindModule(HINSTANCE instance);
// The slot a module occupies (for resource handles), 0 to MAX_MODULES - 1.
constexpr unsigned MAX_MODULES = 64;
unsigned ModuleSlot(const LoadedModule& module);
LoadedModule* ModuleInSlot(unsigned slot);

}  // namespace kernel
