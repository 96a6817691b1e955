// The work files of the process: made by GetTempFileName, removed on an
// interrupt unless they have been moved or deleted meanwhile.
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <string>

namespace kernel {

// The three signals of an interrupt, blocked for the life of a guard, so
// that the tables below and the files they describe change in one step as
// far as an interrupt can see.
class InterruptGuard {
public:
    InterruptGuard();
    ~InterruptGuard();
    InterruptGuard(const InterruptGuard&) = delete;
    InterruptGuard& operator=(const InterruptGuard&) = delete;

private:
    sigset_t saved_;  // the signal mask before
};

// A work file by its identity; newFileMode is the mode a new file gets in
// this process (0666 less the umask), for MoveFileEx.
struct WorkFileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    mode_t newFileMode = 0644;
};

// Remembers a work file (an absolute POSIX path); false when the table is
// full. Call with an InterruptGuard held.
bool RememberWorkFile(const std::string& absolutePath, const WorkFileIdentity& identity);
// The work file with that identity, or null.
const WorkFileIdentity* FindWorkFile(dev_t device, ino_t inode);
// Whether path (a POSIX path) names a work file of this process: the file
// itself, not a link to it.
bool IsWorkFilePath(const std::string& path);
// Forgets it (it has been moved or deleted). Call with a guard held.
void ForgetWorkFile(dev_t device, ino_t inode);
// Deletes every remembered work file; safe in a signal handler.
void DeleteWorkFiles();

}  // namespace kernel
