// A minimal module for the loader's tests: its start-up answers what the
// build says (TEST_MODULE_ACCEPTS), and it asks for a local heap.
#include "platform/kernel.h"
#include "platform/module_header.h"

namespace {

INT16 StartUp(HINSTANCE, WORD dataSegment, WORD heapSize, LPCSTR) {
    if (!LocalInit(dataSegment, 0, heapSize)) return 0;
    return TEST_MODULE_ACCEPTS;
}

const ModuleExport exports[] = {{1, "TESTPROC"}};

}  // namespace

extern "C" __attribute__((visibility("default"))) INT16 TESTPROC() { return 7; }

extern "C" __attribute__((visibility("default"))) const ModuleHeader MODULE_HEADER = {
    MODULE_HEADER_MAGIC, MODULE_HEADER_VERSION, MODULE_FLAG_LIBRARY | MODULE_FLAG_SINGLEDATA,
    "Testmod", "a module for the loader's tests", 512, 0, StartUp, exports, 1, nullptr, 0,
};
