// A scratch directory for output files, with the module's output file
// aimed at it, and the bytes a piece of the export writes there.
#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "entry/module_globals.h"
#include "export/pstr.h"
#include "output/out_file.h"
#include "platform/host_calls.h"
#include "platform/test_hooks.h"
#include "tests/support/files.h"
#include "tests/support/handler_run.h"
#include "tests/support/pstr_text.h"

namespace pq7test {

class OutputDirectory : public ::testing::Test {
protected:
    void SetUp() override { ClearFaults(); }
    void TearDown() override { ClearFaults(); }

    std::string Path(const std::string& name) const { return scratch_.PosixName(name); }
    // The DOS name of a file in the directory: Z:\...\NAME.
    std::string DosName(const std::string& name) const { return scratch_.DosName(name); }
    // The export's target is name in the directory, and the user has
    // agreed to its replacement, as in the save dialog.
    void Target(const std::string& name) {
        const std::string dos = DosName(name);
        ASSERT_LE(dos.size(), 254u);
        PStrFromText(dos.c_str(), moduleGlobals.outFile.fileName, 254);
        moduleGlobals.outFile.replaceAgreed = 1;
    }

    static bool Exists(const std::string& path) {
        struct stat info;
        return stat(path.c_str(), &info) == 0;
    }
    // The names in the directory.
    std::set<std::string> Names() const {
        const std::vector<std::string> names = scratch_.Files();
        return {names.begin(), names.end()};
    }

    // The bytes that body writes between CreateOutputFile and a completed
    // FinishExport(0), with fileName naming OUT.EPS in the directory.
    std::string WrittenBy(const std::function<void()>& body) {
        Target("OUT.EPS");
        HandlerEnd end = RunAsHandler([&] {
            CreateOutputFile();
            body();
            FinishExport(0);
        });
        EXPECT_TRUE(end.finished);
        EXPECT_EQ(end.result, 0);
        EXPECT_EQ(Names(), std::set<std::string>{"OUT.EPS"});
        return ReadFile(Path("OUT.EPS"));
    }

    ScratchDirectory scratch_;
    const std::string directory_ = scratch_.Path();
};

}  // namespace pq7test
