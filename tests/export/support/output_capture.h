// Unit-test helpers for the export code linked into the test: the module's
// string table (from the built module, loaded through the platform) and an
// output file that the write primitives write to.
#pragma once

#include <functional>
#include <string>

#include "output/out_file.h"

namespace exporttest {

// Loads the built module once so that the string table is there, and makes
// its instance the one the code in this test reads strings with.
void UseModuleStrings();

// A directory of its own under the system's temporary directory, removed
// with everything in it when the object goes.
class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    const std::string& Path() const { return path_; }
    // The DOS name of a file in the directory.
    std::string DosName(const std::string& file) const;
    std::string PosixName(const std::string& file) const { return path_ + "/" + file; }

private:
    std::string path_;
};

// The bytes of a file, or "<missing>" when it cannot be read.
std::string ReadFile(const std::string& posixPath);
void WriteFile(const std::string& posixPath, const std::string& bytes);

// Runs write with the module's output file open on a file of its own and
// returns what it wrote. If write stops the export (FinishExport),
// *finished receives the code when given, else the test fails.
std::string CaptureOutput(const std::function<void()>& write, int* finished = nullptr);

}  // namespace exporttest
