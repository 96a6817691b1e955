// The dispatcher: routes each selector to its handler and is the point
// every stop of an export returns to.
#include <new>

#include "entry/entry_point.h"
#include "entry/host_records.h"
#include "entry/host_services.h"
#include "entry/messages.h"
#include "entry/module_globals.h"
#include "export/run_export.h"
#include "output/out_file.h"
#include "platform/farptr.h"

namespace {

constexpr LONG BUFFER_SIZE_LIMIT = 32768;

void RunHandler(INT16 selector) {
    switch (selector) {
    case SEL_ABOUT:
        ShowAbout();
        break;
    case SEL_START:
        RunExport();
        break;
    case SEL_CONTINUE:
        FinishExport(RESULT_STOPPED);  // does not return
    case SEL_FINISH:
        break;
    case SEL_PREPARE:
        ClampMaxData();
        break;
    default:
        moduleGlobals.result = RESULT_BAD_SELECTOR;
        break;
    }
}

}  // namespace

void DispatchSelector(INT16 selector, FARPTR block, FARPTR /*stateSlot*/, FARPTR resultSlot) {
    moduleGlobals.hostBlock = block;
    moduleGlobals.result = RESULT_OK;
    moduleGlobals.outFile.fileOpen = 0;
    moduleGlobals.outFile.fileCreated = 0;
    try {
        RunHandler(selector);
    } catch (const ExportFinished&) {
        // FinishExport has closed or removed the file and stored its code
        // in result; whatever was under way is abandoned.
    } catch (const std::bad_alloc&) {
        // Out of memory in a platform call: the output file, if any, is
        // closed and removed as on every other stop.
        moduleGlobals.result = SettleOutputFile(RESULT_NO_MEMORY);
    }
    void* slot = ResolveFar(resultSlot, 2);
    if (slot != nullptr) PutLE16(slot, static_cast<WORD>(moduleGlobals.result));
}

void ClampMaxData() {
    auto bufferSize = static_cast<LONG>(GetHostLong(HostBlockLayout::bufferSize));
    if (bufferSize > BUFFER_SIZE_LIMIT) SetHostLong(HostBlockLayout::bufferSize, BUFFER_SIZE_LIMIT);
}
