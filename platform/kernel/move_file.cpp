// MoveFileEx: a work file put in the place of the file it replaces, in one
// step, with the replaced file's permissions, and synced before and after
// when asked.
#include <fcntl.h>
#include <libgen.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "fault_state.h"
#include "last_error_state.h"
#include "platform/host_calls.h"
#include "platform/kernel.h"
#include "work_files.h"
#include "write_permission.h"

namespace {

void NoteStep(const std::string& step) {
    if (std::vector<std::string>* log = kernel::Faults().fileSteps) log->push_back(step);
}

// fsync, or the injected failure; false with errno set.
bool Sync(int descriptor, const std::string& what, bool& injected) {
    NoteStep("sync " + what);
    if (kernel::TakeFault(injected)) {
        errno = EIO;
        return false;
    }
    return fsync(descriptor) == 0;
}

std::string DirectoryOfPath(const std::string& path) {
    std::string copy = path;
    return dirname(copy.data());
}

// Makes the directory's entries durable; false with errno set when that
// fails. A file system that cannot sync a directory at all (EINVAL) is no
// failure: there is nothing more to be had from it.
bool SyncDirectory(const std::string& directory) {
    const int descriptor = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return false;
    kernel::FaultState& faults = kernel::Faults();
    if (faults.failNextFolderSync && faults.folderSyncMeanwhile) std::exchange(faults.folderSyncMeanwhile, {})();
    const bool synced = Sync(descriptor, directory + (directory.back() == '/' ? "" : "/"),
                             kernel::Faults().failNextFolderSync);
    const int error = errno;
    close(descriptor);
    errno = error;
    return synced || error == EINVAL;
}

// The permission bits, or the injected failure; false with errno set.
bool ChangeMode(int descriptor, mode_t mode) {
    if (kernel::TakeFault(kernel::Faults().failNextChmod)) {
        errno = EPERM;
        return false;
    }
    return fchmod(descriptor, mode) == 0;
}

// Gives the file about to replace another the replaced file's owner, group
// and permission bits; setuid and setgid bits only where the owner could be
// kept too. An owner that cannot be given is no failure (the file stays
// the process's own, as the platform's contract says); permission bits
// that cannot be given are: false with errno set.
bool TakeOwnerAndMode(int descriptor, const struct stat& source, const struct stat& replaced) {
    bool sameOwner = source.st_uid == replaced.st_uid && source.st_gid == replaced.st_gid;
    if (!sameOwner) {
        if (fchown(descriptor, replaced.st_uid, replaced.st_gid) == 0) {
            sameOwner = true;
        } else if (fchown(descriptor, static_cast<uid_t>(-1), replaced.st_gid) != 0) {
            // Owner and group stay the process's own.
        }
    }
    return ChangeMode(descriptor, replaced.st_mode & (sameOwner ? 07777 : 01777));
}

// Moves from to to; without replace, only when to names nothing (one step
// where the file system allows, else a link and an unlink).
bool Rename(const std::string& from, const std::string& to, bool replace) {
    NoteStep("rename " + from + " " + to);
    if (replace) return rename(from.c_str(), to.c_str()) == 0;
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    if (link(from.c_str(), to.c_str()) != 0) return false;
    unlink(from.c_str());
    return true;
}

}  // namespace

BOOL MoveFileEx(LPCSTR from, LPCSTR to, UINT flags) {
    std::string source;
    std::string target;
    if (!DosNameToPosix(from, &source) || !DosNameToPosix(to, &target)) {
        kernel::SetLastError(ENOENT, "replace", from != nullptr ? from : "");
        return FALSE;
    }
    const bool workFile = kernel::IsWorkFilePath(source);
    auto fail = [&](int error, const char* operation = "replace", const std::string& detail = "") {
        kernel::SetLastError(error, operation, from, detail, workFile);
        return FALSE;
    };
    const int descriptor = open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) return fail(errno);
    struct stat moved{};
    if (fstat(descriptor, &moved) != 0 || !S_ISREG(moved.st_mode)) {
        close(descriptor);
        return fail(EINVAL);
    }
    struct stat replaced{};
    const bool exists = lstat(target.c_str(), &replaced) == 0;
    int refusal = 0;
    if (exists && !(flags & MOVEFILE_REPLACE_EXISTING)) {
        refusal = EEXIST;
    } else if (exists && S_ISDIR(replaced.st_mode)) {
        refusal = EISDIR;
    } else if (exists && !S_ISREG(replaced.st_mode)) {
        refusal = EINVAL;
    } else if (exists && !kernel::MayOpenForWriting(target)) {
        // Never replace what the user could not have opened for writing,
        // whatever the directory allows.
        refusal = errno;
    }
    if (refusal != 0) {
        close(descriptor);
        return fail(refusal);
    }
    // A file that would not get the permissions it should (a private file
    // made readable by all, or one made private) does not replace anything.
    bool modeGiven = true;
    if (exists) {
        modeGiven = TakeOwnerAndMode(descriptor, moved, replaced);
    } else if (const kernel::WorkFileIdentity* work = kernel::FindWorkFile(moved.st_dev, moved.st_ino)) {
        modeGiven = ChangeMode(descriptor, work->newFileMode);
    }
    if (!modeGiven) {
        const int error = errno;
        close(descriptor);
        return fail(error, "mode", exists ? "the old file is kept as it was" : "no file was made");
    }
    const bool writeThrough = (flags & MOVEFILE_WRITE_THROUGH) != 0;
    if (writeThrough && !Sync(descriptor, source, kernel::Faults().failNextSync)) {
        const int error = errno;
        close(descriptor);
        return fail(error);
    }
    close(descriptor);
    {
        // The move and the work file's leaving the table are one step for
        // an interrupt.
        kernel::InterruptGuard guard;
        if (!Rename(source, target, (flags & MOVEFILE_REPLACE_EXISTING) != 0)) return fail(errno);
        kernel::ForgetWorkFile(moved.st_dev, moved.st_ino);
    }
    if (writeThrough) {
        const std::string directory = DirectoryOfPath(target);
        if (!SyncDirectory(directory)) {
            const int error = errno;
            char resolved[PATH_MAX];
            const std::string folder = realpath(directory.c_str(), resolved) != nullptr ? resolved : directory;
            kernel::SetLastError(error, "sync", PosixToDosName(folder),
                                 "the new file is in place, but the folder's record of it may not survive a crash",
                                 false, true);
            return FALSE;
        }
    }
    return TRUE;
}
