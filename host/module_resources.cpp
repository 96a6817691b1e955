// The PIMI and _Q7EM resources: the first says what kind of module this is,
// the second names the command the host shows in its export menu.
#include "host/module_resources.h"

#include "platform/farptr.h"
#include "platform/kernel.h"

namespace host {

namespace {
// The first word of both resources: the kind of module, 3 for export.
constexpr WORD MODULE_KIND_EXPORT = 3;
constexpr WORD RESOURCE_ID = 1;

const BYTE* ReadResource(HINSTANCE module, LPCSTR type, DWORD* size) {
    HRSRC found = FindResource(module, MAKEINTRESOURCE(RESOURCE_ID), type);
    if (found == 0) return nullptr;
    *size = SizeofResource(module, found);
    return static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
}
}  // namespace

bool ReadModuleInformation(HINSTANCE module, std::string* menuText, std::string* problem) {
    DWORD size = 0;
    const BYTE* info = ReadResource(module, "PIMI", &size);
    if (info == nullptr) {
        *problem = "no module information (PIMI) resource";
        return false;
    }
    if (size < 2 || GetLE16(info) != MODULE_KIND_EXPORT) {
        *problem = "not an export module";
        return false;
    }
    const BYTE* menu = ReadResource(module, "_Q7EM", &size);
    if (menu == nullptr || size < 3 || GetLE16(menu) != MODULE_KIND_EXPORT) {
        *problem = "no export menu (_Q7EM) resource";
        return false;
    }
    menuText->clear();
    for (DWORD i = 2; i < size && menu[i] != 0; ++i) menuText->push_back(static_cast<char>(menu[i]));
    if (menuText->empty()) {
        *problem = "empty export menu text";
        return false;
    }
    return true;
}

}  // namespace host
