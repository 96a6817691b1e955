// GetTempFileName and the table of the process's work files.
#include "work_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "fault_state.h"
#include "last_error_state.h"
#include "platform/host_calls.h"
#include "platform/kernel.h"

namespace {

// More than one export ever has at once.
constexpr std::size_t MAX_WORK_FILES = 64;
// Four hexadecimal digits.
constexpr unsigned UNIQUE_NUMBERS = 0x10000;

struct WorkFileEntry {
    bool used = false;
    kernel::WorkFileIdentity identity;
    char path[PATH_MAX] = {};
};

// At namespace scope, so that it is made before main and an interrupt
// never finds it being made.
std::array<WorkFileEntry, MAX_WORK_FILES> workFiles;

std::array<WorkFileEntry, MAX_WORK_FILES>& Table() { return workFiles; }

// Where the search for a free number starts: different for each process
// and each call, so that exports started together rarely try the same
// names.
unsigned FirstNumber() {
    static unsigned calls = 0;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const auto mixed = static_cast<unsigned long>(getpid()) * 40503u ^ static_cast<unsigned long>(now.tv_nsec) ^
                       (++calls * 2654435761u);
    return static_cast<unsigned>((mixed ^ (mixed >> 16)) % UNIQUE_NUMBERS);
}

// ~PPPXXXX.TMP.
std::string WorkFileLeaf(LPCSTR prefix, unsigned number) {
    char name[16];
    std::snprintf(name, sizeof name, "~%.3s%04X.TMP", prefix != nullptr ? prefix : "", number & 0xFFFFu);
    return name;
}

// The DOS directory, a separator unless it ends in one, then the leaf.
std::string InDirectory(const std::string& directory, const std::string& leaf) {
    if (directory.empty()) return leaf;
    const char last = directory.back();
    return directory + (last == '\\' || last == '/' || last == ':' ? "" : "\\") + leaf;
}

UINT Fail(int error, const std::string& name) {
    kernel::SetLastError(error, "create", name, "", true);
    return 0;
}

}  // namespace

namespace kernel {

InterruptGuard::InterruptGuard() {
    sigset_t interrupts;
    sigemptyset(&interrupts);
    sigaddset(&interrupts, SIGINT);
    sigaddset(&interrupts, SIGTERM);
    sigaddset(&interrupts, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &interrupts, &saved_);
}

InterruptGuard::~InterruptGuard() { pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }

bool RememberWorkFile(const std::string& absolutePath, const WorkFileIdentity& identity) {
    if (absolutePath.size() >= PATH_MAX) return false;
    // Entries whose file has gone by other means make room.
    for (WorkFileEntry& entry : Table()) {
        struct stat info;
        if (entry.used && (lstat(entry.path, &info) != 0 || info.st_dev != entry.identity.device ||
                           info.st_ino != entry.identity.inode)) {
            entry.used = false;
        }
    }
    for (WorkFileEntry& entry : Table()) {
        if (entry.used) continue;
        entry.identity = identity;
        std::memcpy(entry.path, absolutePath.c_str(), absolutePath.size() + 1);
        entry.used = true;
        return true;
    }
    return false;
}

const WorkFileIdentity* FindWorkFile(dev_t device, ino_t inode) {
    for (const WorkFileEntry& entry : Table()) {
        if (entry.used && entry.identity.device == device && entry.identity.inode == inode) return &entry.identity;
    }
    return nullptr;
}

bool IsWorkFilePath(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0 && FindWorkFile(info.st_dev, info.st_ino) != nullptr;
}

void ForgetWorkFile(dev_t device, ino_t inode) {
    for (WorkFileEntry& entry : Table()) {
        if (entry.used && entry.identity.device == device && entry.identity.inode == inode) entry.used = false;
    }
}

void DeleteWorkFiles() {
    for (WorkFileEntry& entry : Table()) {
        if (!entry.used) continue;
        // Only the file this process made: a name that now holds another
        // file (someone moved ours away and put theirs there) is left.
        struct stat info;
        if (lstat(entry.path, &info) == 0 && info.st_dev == entry.identity.device &&
            info.st_ino == entry.identity.inode) {
            unlink(entry.path);
        }
        entry.used = false;
    }
}

}  // namespace kernel

UINT GetTempFileName(LPCSTR directory, LPCSTR prefix, UINT unique, LPSTR buffer) {
    const std::string dosDirectory = directory != nullptr ? directory : "";
    std::string posixDirectory = ".";
    if (!dosDirectory.empty() && !DosNameToPosix(dosDirectory.c_str(), &posixDirectory)) {
        return Fail(ENOENT, dosDirectory);
    }
    if (kernel::TakeFault(kernel::Faults().failNextCreate)) {
        return Fail(ENOSPC, InDirectory(dosDirectory, WorkFileLeaf(prefix, 0)));
    }
    char resolved[PATH_MAX];
    if (realpath(posixDirectory.c_str(), resolved) == nullptr) return Fail(errno, dosDirectory);
    const std::string absoluteDirectory = resolved;

    const unsigned first = unique != 0 ? unique : FirstNumber();
    const unsigned tries = unique != 0 ? 1 : UNIQUE_NUMBERS;
    for (unsigned tried = 0; tried < tries; ++tried) {
        const unsigned number = (first + tried) % UNIQUE_NUMBERS;
        if (unique == 0 && number == 0) continue;
        const std::string leaf = WorkFileLeaf(prefix, number);
        const std::string name = InDirectory(dosDirectory, leaf);
        if (name.size() + 1 > MAX_PATH) return Fail(ENAMETOOLONG, name);
        const std::string path = absoluteDirectory + (absoluteDirectory == "/" ? "" : "/") + leaf;
        kernel::InterruptGuard guard;
        // The mode asked for is what a new file gets here; it is read back
        // and then narrowed to the owner while the file is being written.
        const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (descriptor < 0 && errno == EEXIST) continue;
        if (descriptor < 0) return Fail(errno, name);
        struct stat info{};
        fstat(descriptor, &info);
        kernel::WorkFileIdentity identity{info.st_dev, info.st_ino, static_cast<mode_t>(info.st_mode & 0777)};
        fchmod(descriptor, S_IRUSR | S_IWUSR);
        close(descriptor);
        if (!kernel::RememberWorkFile(path, identity)) {
            unlink(path.c_str());
            return Fail(EMFILE, name);
        }
        std::memcpy(buffer, name.c_str(), name.size() + 1);
        return static_cast<UINT>(number);
    }
    return Fail(EEXIST, InDirectory(dosDirectory, WorkFileLeaf(prefix, first)));
}
