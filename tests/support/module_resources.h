// The module's own resources, from the built module, for the text lookups:
// the module loaded here is a copy apart from the code linked into the test,
// but its instance handle names the resources GetListText needs.
#pragma once

#include "entry/module_globals.h"
#include "platform/kernel.h"

namespace pq7test {

class ModuleResources {
public:
    ModuleResources() {
        instance_ = LoadLibrary(PQ7_MODULE_PATH);
        if (instance_ >= 32) moduleGlobals.instance = instance_;
    }
    ~ModuleResources() {
        if (instance_ >= 32) FreeLibrary(instance_);
        moduleGlobals.instance = 0;
    }
    ModuleResources(const ModuleResources&) = delete;
    ModuleResources& operator=(const ModuleResources&) = delete;
    bool Loaded() const { return instance_ >= 32; }

private:
    HINSTANCE instance_ = 0;
};

}  // namespace pq7test
