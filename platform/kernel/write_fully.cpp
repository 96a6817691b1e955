// WriteFully: the bytes handed over, all of them, or the reason why not.
#include "platform/write_fully.h"

#include <unistd.h>

#include <cerrno>

bool WriteFully(int descriptor, const void* bytes, std::size_t count) {
    const char* next = static_cast<const char*>(bytes);
    while (count > 0) {
        const ssize_t n = write(descriptor, next, count);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        next += n;
        count -= static_cast<std::size_t>(n);
    }
    return true;
}
