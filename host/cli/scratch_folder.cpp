// The scratch folder (the platform's, which an interrupt removes too), and
// copies between it and the standard streams.
#include "host/cli/scratch_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/cli/standard_output.h"
#include "platform/host_calls.h"
#include "platform/write_fully.h"

namespace tintorama {

namespace {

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
        if (!WriteFully(out, piece, static_cast<std::size_t>(n))) {
            *readFailed = false;
            return false;
        }
    }
}

}  // namespace

ScratchFolder::ScratchFolder() : path_(MakeScratchFolder("tintorama")) {
    if (path_.empty()) error_ = std::string("cannot make a scratch folder: ") + std::strerror(errno);
}

ScratchFolder::~ScratchFolder() {
    if (!path_.empty()) RemoveScratchFolder(path_);
}

bool CopyFileToStandardOutput(const std::string& path, std::string* error) {
    const int in = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        *error = path + ": " + std::strerror(errno);
        return false;
    }
    // A closed pipe is a failure to tell.
    bool readFailed = false;
    const bool copied = WithPipeSignalHeld([&] { return Copy(in, STDOUT_FILENO, &readFailed); });
    if (!copied) *error = (readFailed ? path + ": " : std::string("standard output: ")) + std::strerror(errno);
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
