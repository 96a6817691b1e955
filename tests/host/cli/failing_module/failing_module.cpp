// An export module for the program's tests, found and loaded as any module
// is (in the plug-in directory, or named by --module):
// - its main entry answers the about selector with "out of memory", as a
//   module does that cannot make its state block, and every other selector
//   with "unknown selector";
// - its start-up waits, when PQ7_TEST_MODULE_HOLD names a FIFO, until the
//   FIFO's writer closes it, so that a test can interrupt the program while
//   it loads the module (the test knows the wait has begun when its own
//   open of the FIFO for writing returns).
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

#include "entry/host_records.h"
#include "platform/farptr.h"
#include "platform/module_header.h"

extern const BYTE failingModuleResources[];
extern const DWORD failingModuleResourcesSize;

namespace {

INT16 StartUp(HINSTANCE, WORD, WORD, LPCSTR) {
    if (const char* hold = std::getenv("PQ7_TEST_MODULE_HOLD")) {
        const int fifo = open(hold, O_RDONLY);
        if (fifo < 0) return 0;
        char byte = 0;
        while (read(fifo, &byte, 1) > 0) {
        }
        close(fifo);
    }
    return 1;
}

const ModuleExport exports[] = {{1, "ENTRYPOINT1"}};

}  // namespace

extern "C" __attribute__((visibility("default"))) void ENTRYPOINT1(INT16 selector, FARPTR, FARPTR,
                                                                    FARPTR resultSlot) {
    void* slot = ResolveFar(resultSlot, 2);
    if (slot == nullptr) return;
    PutLE16(slot, static_cast<WORD>(selector == SEL_ABOUT ? RESULT_NO_MEMORY : RESULT_BAD_SELECTOR));
}

extern "C" __attribute__((visibility("default"))) const ModuleHeader MODULE_HEADER = {
    MODULE_HEADER_MAGIC, MODULE_HEADER_VERSION, MODULE_FLAG_LIBRARY | MODULE_FLAG_SINGLEDATA,
    "Failing", "a module whose about call fails", 0, 0, StartUp, exports, 1,
    failingModuleResources, failingModuleResourcesSize,
};
