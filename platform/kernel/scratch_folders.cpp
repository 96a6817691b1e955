// MakeScratchFolder, RemoveScratchFolder and the table of the process's
// scratch folders, which an interrupt removes.
#include "scratch_folders.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/host_calls.h"
#include "work_files.h"

namespace {

// More than one run ever has at once.
constexpr std::size_t MAX_SCRATCH_FOLDERS = 8;

struct ScratchEntry {
    std::atomic<bool> used{false};  // set once path is whole, cleared before it changes
    char path[PATH_MAX] = {};
};

// At namespace scope, so that it is made before main and an interrupt
// never finds it being made.
std::array<ScratchEntry, MAX_SCRATCH_FOLDERS> scratchFolders;

std::array<ScratchEntry, MAX_SCRATCH_FOLDERS>& Table() { return scratchFolders; }

std::mutex& TableLock() {
    static std::mutex lock;
    return lock;
}

// Unlinks every entry of the folder but "." and "..", by the system calls
// alone (no allocation, no lock), then the folder itself.
void RemoveFolderAndFiles(const char* path) {
    const int folder = open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    if (folder >= 0) {
        alignas(8) char entries[4096];
        for (;;) {
            const long count = syscall(SYS_getdents64, folder, entries, sizeof entries);
            if (count <= 0) break;
            for (long at = 0; at < count;) {
                // The layout of a linux_dirent64 record: inode (8 bytes),
                // offset (8), record length (2), type (1), then the name.
                unsigned short length;
                std::memcpy(&length, entries + at + 16, sizeof length);
                const char* name = entries + at + 19;
                if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0) unlinkat(folder, name, 0);
                at += length;
            }
        }
        close(folder);
    }
    rmdir(path);
}

}  // namespace

namespace kernel {

void RemoveScratchFolders() {
    for (ScratchEntry& entry : Table()) {
        if (!entry.used.load()) continue;
        RemoveFolderAndFiles(entry.path);
        entry.used.store(false);
    }
}

}  // namespace kernel

std::string MakeScratchFolder(const std::string& prefix) {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && base[0] == '/' ? base : "/tmp") + "/" + prefix + "-XXXXXX";
    if (pattern.size() >= PATH_MAX) return "";
    std::lock_guard<std::mutex> hold(TableLock());
    // Made and entered in the table in one step as far as an interrupt can
    // see, so that no interrupt finds the folder made and not yet known.
    kernel::InterruptGuard guard;
    for (ScratchEntry& entry : Table()) {
        if (entry.used.load()) continue;
        if (mkdtemp(pattern.data()) == nullptr) return "";
        std::memcpy(entry.path, pattern.c_str(), pattern.size() + 1);
        entry.used.store(true);
        return pattern;
    }
    return "";
}

void RemoveScratchFolder(const std::string& path) {
    std::lock_guard<std::mutex> hold(TableLock());
    kernel::InterruptGuard guard;
    for (ScratchEntry& entry : Table()) {
        if (!entry.used.load() || path != entry.path) continue;
        RemoveFolderAndFiles(entry.path);
        entry.used.store(false);
    }
}
