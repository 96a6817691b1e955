// Ending the process cleanly on SIGINT, SIGTERM and SIGHUP.
#include "platform/interrupts.h"

#include <signal.h>
#include <unistd.h>

#include <cstring>

#include "open_file_cleanup.h"
#include "platform/write_fully.h"
#include "scratch_folders.h"
#include "work_files.h"

namespace {

constexpr int INTERRUPTS[] = {SIGINT, SIGTERM, SIGHUP};
constexpr std::size_t MESSAGE_ROOM = 256;

volatile sig_atomic_t messageReady = 0;
char message[MESSAGE_ROOM + 1];
void (*volatile terminalRestore)() = nullptr;

// The handler runs with all three signals blocked (sa_mask), so a second
// one waits until the process has ended.
void OnInterrupt(int signal) {
    RemoveUnfinishedFiles();
    if (void (*restore)() = terminalRestore) restore();
    if (messageReady != 0 && !WriteFully(STDERR_FILENO, message, strlen(message))) {
        // Standard error is gone; the status still tells.
    }
    _exit(128 + signal);
}

}  // namespace

void RemoveUnfinishedFiles() {
    kernel::DeleteWorkFiles();
    kernel::EmptyFilesWrittenInPlace();
    kernel::RemoveScratchFolders();
}

void SetInterruptRestore(void (*restore)()) { terminalRestore = restore; }

void ExitCleanlyOnInterrupt(const char* text) {
    messageReady = 0;
    const std::size_t length = text != nullptr ? strnlen(text, MESSAGE_ROOM - 1) : 0;
    if (length > 0) std::memcpy(message, text, length);
    message[length] = '\n';
    message[length + 1] = '\0';
    messageReady = 1;
    struct sigaction action{};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    for (int signal : INTERRUPTS) sigaddset(&action.sa_mask, signal);
    action.sa_flags = 0;
    for (int signal : INTERRUPTS) sigaction(signal, &action, nullptr);
}
