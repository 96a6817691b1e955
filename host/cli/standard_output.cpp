// Standard output, written with SIGPIPE held back.
#include "host/cli/standard_output.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/write_fully.h"

namespace tintorama {

// Blocks SIGPIPE for the calling thread around a write, so that a reader gone away shows up as a
// false answer with errno set, which WriteStandardOutput turns into its message.
bool WithPipeSignalHeld(const std::function<bool()>& write) {
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &before);
    const bool written = write();
    const int failure = errno;
    if (!written) {
        const timespec now{0, 0};
        // The zero timeout makes this a poll; the call that finds nothing pending sets errno,
        // hence the copy in failure.
        while (sigtimedwait(&pipeSignal, nullptr, &now) == SIGPIPE) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    errno = failure;
    return written;
}

bool WriteStandardOutput(std::string_view bytes, std::string* error) {
    if (WithPipeSignalHeld([bytes] { return WriteFully(STDOUT_FILENO, bytes.data(), bytes.size()); })) return true;
    *error = std::string("cannot write standard output: ") + std::strerror(errno);
    return false;
}

}  // namespace tintorama
