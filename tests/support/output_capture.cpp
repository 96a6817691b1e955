/*
 * Points the module's global output record at a fresh file, runs a writer against it and returns
 * the bytes that reached the file. Both functions change moduleGlobals, so calls must not overlap.
 */
#include "output_capture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "entry/module_globals.h"
#include "handler_run.h"
#include "output/out_file.h"
#include "platform/kernel.h"

namespace pq7test {

void UseModuleStrings() {
    // Loaded on the first call alone; later calls just set the instance again. Values below 32 are
    // load errors.
    static HINSTANCE instance = LoadLibrary(PQ7_MODULE_PATH);
    ASSERT_GE(instance, 32) << "cannot load " << PQ7_MODULE_PATH;
    moduleGlobals.instance = instance;
}

std::string CaptureOutput(const std::function<void()>& write, int* finished) {
    ScratchDirectory directory;
    const std::string dosName = directory.DosName("OUT.EPS");
    OFSTRUCT scratch{};
    const HFILE file = OpenFile(dosName.c_str(), &scratch, OF_CREATE);
    EXPECT_NE(file, HFILE_ERROR);
    OutFile& out = moduleGlobals.outFile;
    out.fileHandle = file;
    out.fileOpen = 1;
    out.fileCreated = 0;
    out.pendingCount = 0;
    if (const std::optional<INT16> code = pq7test::StopCode(write)) {
        // A stop has closed the file already.
        if (finished != nullptr) {
            *finished = *code;
        } else {
            ADD_FAILURE() << "the export stopped with " << *code;
        }
    } else {
        EXPECT_EQ(CloseOutputFile(), 0);
    }
    out.fileOpen = 0;
    // The bytes are copied out before directory's destructor deletes the file.
    return ReadFile(directory.PosixName("OUT.EPS"));
}

}  // namespace pq7test
