/*
 * Makes throwaway folders and files for tests and puts back what it changed in the process or on
 * the disk. The guard objects record or change state in their constructors and restore it in their
 * destructors, so scope order decides the order of cleanup. ScratchCurrentDirectory depends on
 * this: its folder exists before the process enters it, and the process goes back before the
 * folder is removed.
 */
#include "files.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/host_calls.h"

namespace pq7test {

std::string DiscardingDevice(const std::string& folder, const std::string& name) {
    if (geteuid() != 0) return "/dev/null";
    // The superuser gets a node of its own, or none: where the node cannot
    // be made or opened (no right to make devices, a folder on a file system
    // mounted without devices), the caller skips rather than risk the
    // system's.
    const std::string own = folder + "/" + name;
    // An entry that already has this name also makes mknod fail, so the answer is empty and that
    // entry stays untouched.
    if (mknod(own.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) return "";
    const int fd = open(own.c_str(), O_WRONLY);
    if (fd < 0) {
        unlink(own.c_str());
        return "";
    }
    close(fd);
    return own;
}

ScratchDirectory::ScratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pq7-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a scratch directory: " + pattern);
    path_ = std::filesystem::canonical(pattern).string();
}

ScratchDirectory::~ScratchDirectory() {
    // The error_code form keeps a failed removal from throwing out of a destructor, which would
    // end the process.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string ScratchDirectory::DosName(const std::string& file) const {
    return PosixToDosName(PosixName(file));
}

std::vector<std::string> ScratchDirectory::Files() const { return NamesIn(path_); }

ScratchCurrentDirectory::ScratchCurrentDirectory() : previous_(std::filesystem::current_path().string()) {
    std::filesystem::current_path(scratch_.Path());
}

ScratchCurrentDirectory::~ScratchCurrentDirectory() {
    if (!left_) Leave();
}

bool ScratchCurrentDirectory::Leave() {
    // Set before the attempt, so the destructor neither retries a failed return nor undoes a later
    // change of directory.
    left_ = true;
    return chdir(previous_.c_str()) == 0;
}

CurrentDirectoryKeeper::CurrentDirectoryKeeper()
    : path_(std::filesystem::current_path().string()) {}

CurrentDirectoryKeeper::~CurrentDirectoryKeeper() {
    std::error_code ignored;
    std::filesystem::current_path(path_, ignored);
}

namespace {

// Sets or clears the immutable flag of path; false when it cannot.
bool SetImmutable(const std::string& path, bool on) {
    const int descriptor = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return false;
    int flags = 0;
    // The present flags are read first because the set call replaces the whole word: 0x80000
    // becomes 0x80010 when on, and 0x80010 becomes 0x80000 when off.
    bool done = ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0;
    }
    close(descriptor);
    return done;
}

}  // namespace

FolderTakingNoNewFile::FolderTakingNoNewFile(const std::string& posixPath)
    : path_(posixPath), active_(SetImmutable(posixPath, true)) {}

FolderTakingNoNewFile::~FolderTakingNoNewFile() {
    if (active_) SetImmutable(path_, false);
}

std::string ReadFile(const std::string& posixPath) {
    std::ifstream in(posixPath, std::ios::binary);
    if (!in) return "<missing>";
    std::ostringstream bytes;
    // An empty file inserts no characters and sets failbit on bytes, but str() still gives the
    // empty string, distinct from "<missing>".
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteFile(const std::string& posixPath, const std::string& bytes) {
    std::ofstream out(posixPath, std::ios::binary);
    out << bytes;
}

void WriteFile(const std::string& posixPath, const std::string& bytes, mode_t mode) {
    WriteFile(posixPath, bytes);
    // Comes after the write, so a mode without write permission does not hinder it, and the umask
    // does not trim the mode.
    chmod(posixPath.c_str(), mode);
}

std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace pq7test
