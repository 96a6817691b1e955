// The files still open at an interrupt, or when the host abandons a call
// of the module: emptied where they were written in place, or closed
// without writing what they hold back.
#include "open_file_cleanup.h"

#include <unistd.h>

#include "open_files.h"
#include "platform/host_calls.h"

namespace kernel {

void EmptyFilesWrittenInPlace() {
    for (const OpenFileEntry& entry : OpenFiles()) {
        if (entry.used && entry.emptyOnInterrupt && ftruncate(entry.descriptor, 0) != 0) {
            // Nothing more can be done in a signal handler.
        }
    }
}

}  // namespace kernel

void AbandonOpenFiles() {
    for (kernel::OpenFileEntry& entry : kernel::OpenFiles()) {
        if (!entry.used) continue;
        close(entry.descriptor);
        entry = kernel::OpenFileEntry{};
    }
}
