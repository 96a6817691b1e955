// The scratch folder, its removal on an interrupt, and copies between it
// and the standard streams.
#include "host/cli/scratch_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/interrupts.h"

namespace tintorama {

namespace {

// What the interrupt procedure removes: the folder, through a descriptor
// opened when it was made, so that nothing need be allocated in a handler.
volatile int folderFd = -1;
char folderPath[4096];

// Safe in a signal handler: getdents64, unlinkat and rmdir are system
// calls, the buffer is on the stack.
void RemoveFolderOnInterrupt() {
    const int fd = folderFd;
    if (fd < 0) return;
    alignas(8) char entries[4096];
    lseek(fd, 0, SEEK_SET);
    for (;;) {
        const long n = syscall(SYS_getdents64, fd, entries, sizeof entries);
        if (n <= 0) break;
        for (long at = 0; at < n;) {
            // struct linux_dirent64: inode (8 bytes), offset (8), record length (2), type (1), name.
            unsigned short length = 0;
            std::memcpy(&length, entries + at + 16, sizeof length);
            const char* name = entries + at + 19;
            if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0) unlinkat(fd, name, 0);
            at += length;
        }
    }
    rmdir(folderPath);
}

bool WriteAll(int fd, const char* bytes, std::size_t count) {
    while (count > 0) {
        const ssize_t n = write(fd, bytes, count);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        count -= static_cast<std::size_t>(n);
    }
    return true;
}

// Copies in to out to the end. False, with errno, on the first failure;
// *readFailed says on which side.
bool Copy(int in, int out, bool* readFailed) {
    char piece[1 << 16];
    for (;;) {
        const ssize_t n = read(in, piece, sizeof piece);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            *readFailed = true;
            return false;
        }
        if (n == 0) return true;
        if (!WriteAll(out, piece, static_cast<std::size_t>(n))) {
            *readFailed = false;
            return false;
        }
    }
}

}  // namespace

ScratchFolder::ScratchFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && base[0] == '/' ? base : "/tmp") + "/tintorama-XXXXXX";
    if (pattern.size() >= sizeof folderPath) {
        error_ = "the scratch folder's name is too long";
        return;
    }
    // The interrupt procedure must not meet a half-made folder.
    sigset_t interrupts, before;
    sigemptyset(&interrupts);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&interrupts, signal);
    pthread_sigmask(SIG_BLOCK, &interrupts, &before);
    if (mkdtemp(pattern.data()) == nullptr) {
        error_ = pattern + ": cannot make a scratch folder: " + std::strerror(errno);
    } else {
        path_ = pattern;
        std::memcpy(folderPath, path_.c_str(), path_.size() + 1);
        folderFd = open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        SetInterruptRestore(RemoveFolderOnInterrupt);
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

ScratchFolder::~ScratchFolder() {
    if (path_.empty()) return;
    sigset_t interrupts, before;
    sigemptyset(&interrupts);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&interrupts, signal);
    pthread_sigmask(SIG_BLOCK, &interrupts, &before);
    SetInterruptRestore(nullptr);
    if (folderFd >= 0) close(folderFd);
    folderFd = -1;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

bool CopyFileToStandardOutput(const std::string& path, std::string* error) {
    const int in = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        *error = path + ": " + std::strerror(errno);
        return false;
    }
    // SIGPIPE held back while the file is written, and one that came taken
    // away unseen: a closed pipe is a failure to tell.
    sigset_t pipeSignal, before;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &before);
    bool readFailed = false;
    const bool copied = Copy(in, STDOUT_FILENO, &readFailed);
    const int failure = errno;
    if (!copied) {
        const timespec now{0, 0};
        while (sigtimedwait(&pipeSignal, nullptr, &now) == SIGPIPE) {
        }
        *error = (readFailed ? path + ": " : std::string("standard output: ")) + std::strerror(failure);
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    close(in);
    return copied;
}

bool CopyStandardInputToFile(const std::string& path, std::string* error) {
    const int out = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) {
        *error = path + ": " + std::strerror(errno);
        return false;
    }
    bool readFailed = false;
    const bool copied = Copy(STDIN_FILENO, out, &readFailed);
    const int failure = errno;
    const bool closed = close(out) == 0;
    if (!copied || !closed) {
        *error = (copied || !readFailed ? path + ": " : std::string("standard input: ")) +
                 std::strerror(copied ? errno : failure);
        return false;
    }
    return true;
}

}  // namespace tintorama
