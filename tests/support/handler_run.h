// Running module code the way the dispatcher runs a handler: FinishExport
// ends it by throwing ExportFinished, which is caught here.
#pragma once

#include <functional>
#include <optional>

#include "entry/module_globals.h"
#include "output/out_file.h"
#include "platform/types.h"

namespace pq7test {

// Runs body; the code FinishExport stopped it with, or none when it
// returned. Nothing of the module's state is touched.
inline std::optional<INT16> StopCode(const std::function<void()>& body) {
    try {
        body();
    } catch (const ExportFinished& end) {
        return end.code;
    }
    return std::nullopt;
}

// How a handler ended.
struct HandlerEnd {
    bool finished = false;  // through FinishExport (else it returned)
    INT16 thrownCode = 0;   // the code ExportFinished carried
    INT16 result = 0;       // moduleGlobals.result afterwards
};

// Runs body as the dispatcher runs a handler: result 0 and the file flags
// cleared first.
inline HandlerEnd RunAsHandler(const std::function<void()>& body) {
    moduleGlobals.result = 0;
    moduleGlobals.outFile.fileOpen = 0;
    moduleGlobals.outFile.fileCreated = 0;
    HandlerEnd end;
    if (const std::optional<INT16> code = StopCode(body)) {
        end.finished = true;
        end.thrownCode = *code;
    }
    end.result = moduleGlobals.result;
    return end;
}

}  // namespace pq7test
