// A scratch directory for output files, with the module's output file
// aimed at it, and the bytes a piece of the export writes there.
#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <system_error>

#include "entry/module_globals.h"
#include "export/pstr.h"
#include "output/out_file.h"
#include "platform/host_calls.h"
#include "platform/test_hooks.h"
#include "tests/support/handler_run.h"

namespace pq7test {

class OutputDirectory : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/pq7-module-core-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory_ = pattern;
        ClearFaults();
    }
    void TearDown() override {
        ClearFaults();
        std::error_code ignored;
        std::filesystem::remove_all(directory_, ignored);
    }

    std::string Path(const std::string& name) const { return directory_ + "/" + name; }
    // The DOS name of a file in the directory: Z:\tmp\pq7-...\NAME.
    std::string DosName(const std::string& name) const { return PosixToDosName(Path(name)); }
    // The export's target is name in the directory, and the user has
    // agreed to its replacement, as in the save dialog.
    void Target(const std::string& name) {
        const std::string dos = DosName(name);
        ASSERT_LE(dos.size(), 254u);
        PStrFromText(dos.c_str(), moduleGlobals.outFile.fileName, 254);
        moduleGlobals.outFile.replaceAgreed = 1;
    }

    static void Put(const std::string& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }
    static std::string Get(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static bool Exists(const std::string& path) {
        struct stat info;
        return stat(path.c_str(), &info) == 0;
    }
    // The names in the directory.
    std::set<std::string> Names() const {
        std::set<std::string> names;
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(directory_, ignored)) {
            names.insert(entry.path().filename().string());
        }
        return names;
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
        return Get(Path("OUT.EPS"));
    }

    std::string directory_;
};

}  // namespace pq7test
