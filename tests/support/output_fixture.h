// A scratch directory for output files, and a handler run the way the
// dispatcher runs one: file flags cleared, result 0, and a FinishExport that
// ends it caught here.
#pragma once

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>

#include "entry/module_globals.h"
#include "export/pstr.h"
#include "output/out_file.h"
#include "platform/host_calls.h"
#include "platform/kernel.h"
#include "platform/test_hooks.h"

namespace moduletest {

// How a handler ended.
struct HandlerEnd {
    bool finished = false;  // through FinishExport (else it returned)
    INT16 thrownCode = 0;   // the code ExportFinished carried
    INT16 result = 0;       // moduleGlobals.result afterwards
};

inline HandlerEnd RunAsHandler(const std::function<void()>& body) {
    moduleGlobals.result = 0;
    moduleGlobals.outFile.fileOpen = 0;
    moduleGlobals.outFile.fileCreated = 0;
    HandlerEnd end;
    try {
        body();
    } catch (const ExportFinished& finished) {
        end.finished = true;
        end.thrownCode = finished.code;
    }
    end.result = moduleGlobals.result;
    return end;
}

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
        RemoveTree(directory_);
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
        if (DIR* dir = opendir(directory_.c_str())) {
            while (dirent* entry = readdir(dir)) {
                std::string name = entry->d_name;
                if (name != "." && name != "..") names.insert(name);
            }
            closedir(dir);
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

private:
    static void RemoveTree(const std::string& path) {
        if (DIR* dir = opendir(path.c_str())) {
            while (dirent* entry = readdir(dir)) {
                std::string name = entry->d_name;
                if (name == "." || name == "..") continue;
                std::string child = path + "/" + name;
                struct stat info;
                if (lstat(child.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
                    RemoveTree(child);
                } else {
                    unlink(child.c_str());
                }
            }
            closedir(dir);
        }
        rmdir(path.c_str());
    }
};

// The module's own resources, from the built module, for the text lookups:
// the module loaded here is a copy apart from the code linked into the test,
// but its instance handle names the resources GetListText needs.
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

}  // namespace moduletest
