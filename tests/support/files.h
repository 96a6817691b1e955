// Scratch directories and whole-file reads and writes for tests.
#pragma once

#include <string>
#include <vector>

namespace exporttest {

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
    // The names of the files in the directory, sorted.
    std::vector<std::string> Files() const;

private:
    std::string path_;
};

// Keeps the process's current directory: the save dialog moves it to the
// directory it shows, which for a test is a scratch directory that goes
// away. Restores it when the object goes.
class CurrentDirectoryKeeper {
public:
    CurrentDirectoryKeeper();
    ~CurrentDirectoryKeeper();
    CurrentDirectoryKeeper(const CurrentDirectoryKeeper&) = delete;
    CurrentDirectoryKeeper& operator=(const CurrentDirectoryKeeper&) = delete;

private:
    std::string path_;
};

// The bytes of a file, or "<missing>" when it cannot be read.
std::string ReadFile(const std::string& posixPath);
void WriteFile(const std::string& posixPath, const std::string& bytes);

}  // namespace exporttest
