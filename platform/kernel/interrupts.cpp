// Ending the process cleanly on SIGINT, SIGTERM and SIGHUP.
#include "platform/interrupts.h"

#include <signal.h>
#include <unistd.h>

#include <cstring>

#include "work_files.h"

namespace kernel {
// In files.cpp: empties every regular file open for writing in its own
// place.
void EmptyFilesWrittenInPlace();
}  // namespace kernel

namespace {

constexpr int INTERRUPTS[] = {SIGINT, SIGTERM, SIGHUP};
constexpr std::size_t MESSAGE_ROOM = 256;

volatile sig_atomic_t messageReady = 0;
char message[MESSAGE_ROOM + 1];
void (*volatile terminalRestore)() = nullptr;

void WriteAll(const char* text, std::size_t length) {
    while (length > 0) {
        const ssize_t n = write(STDERR_FILENO, text, length);
        if (n <= 0) return;
        text += n;
        length -= static_cast<std::size_t>(n);
    }
}

// The handler runs with all three signals blocked (sa_mask), so a second
// one waits until the process has ended.
void OnInterrupt(int signal) {
    RemoveUnfinishedFiles();
    if (void (*restore)() = terminalRestore) restore();
    if (messageReady != 0) WriteAll(message, strlen(message));
    _exit(128 + signal);
}

}  // namespace

void RemoveUnfinishedFiles() {
    kernel::DeleteWorkFiles();
    kernel::EmptyFilesWrittenInPlace();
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
