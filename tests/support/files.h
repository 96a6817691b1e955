// Scratch directories and whole-file reads and writes for tests.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace pq7test {

// A directory of its own under the system's temporary directory
// ($TMPDIR, else /tmp), named pq7-test-XXXXXX, made on construction (a
// failure throws, which fails the test that wanted it) and removed with
// everything in it when the object goes. Path() is its canonical name, so
// that names a program prints through its links compare equal. What it
// cannot remove (a folder made read-only by the test) stays: a test that
// takes rights away gives them back first.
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

// A character device that takes and discards what is written to it, for
// the tests of writing to a device: as the superuser, a device node of its
// own (the device /dev/null is) made as folder/name, so that a fault that
// replaced the device instead of writing it would replace only that node,
// never the system's /dev/null; for any other user /dev/null itself, which
// such a user cannot replace. Its POSIX name; empty where the superuser
// can make no working node there (the caller then skips).
std::string DiscardingDevice(const std::string& folder, const std::string& name = "null");

// A scratch directory that is the process's current directory while the
// object lives, for code that takes names relative to it (the file dialog,
// DOS names without a folder). Entering it may fail and throws then, which
// fails the test that wanted it.
class ScratchCurrentDirectory {
public:
    ScratchCurrentDirectory();
    // Goes back where the process was, unless Leave has.
    ~ScratchCurrentDirectory();
    ScratchCurrentDirectory(const ScratchCurrentDirectory&) = delete;
    ScratchCurrentDirectory& operator=(const ScratchCurrentDirectory&) = delete;
    const std::string& Path() const { return scratch_.Path(); }
    // Goes back to the directory the process was in before; false where it
    // cannot.
    bool Leave();

private:
    ScratchDirectory scratch_;  // removed last, once the process has left it
    std::string previous_;
    bool left_ = false;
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

// While it lives, the folder takes no new entry and gives none up (the
// file system's immutable flag on the folder itself), while the files in it
// may still be written: a folder that refuses a new file with EPERM even to
// the superuser, as a read-only folder refuses it to its other users.
// Active() is false where the flag cannot be set (no privilege for it, or
// a file system without it); the caller then skips.
class FolderTakingNoNewFile {
public:
    explicit FolderTakingNoNewFile(const std::string& posixPath);
    ~FolderTakingNoNewFile();
    FolderTakingNoNewFile(const FolderTakingNoNewFile&) = delete;
    FolderTakingNoNewFile& operator=(const FolderTakingNoNewFile&) = delete;
    bool Active() const { return active_; }

private:
    std::string path_;
    bool active_ = false;
};

// The bytes of a file, or "<missing>" when it cannot be read, so that a
// missing file never compares equal to an empty one.
std::string ReadFile(const std::string& posixPath);
// Makes or replaces the file with bytes; with mode, then gives it mode.
void WriteFile(const std::string& posixPath, const std::string& bytes);
void WriteFile(const std::string& posixPath, const std::string& bytes, mode_t mode);

// The names in a folder, sorted; throws where it cannot be read.
std::vector<std::string> NamesIn(const std::string& folder);

// Whether part occurs in text: for messages and files that must say it.
bool Contains(const std::string& text, const std::string& part);

}  // namespace pq7test
