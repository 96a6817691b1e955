// Files: OpenFile, buffered _lwrite, _lclose, the one-step replace, and
// lstrcpy.
#include <fcntl.h>
#include <libgen.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fault_state.h"
#include "last_error_state.h"
#include "platform/host_calls.h"
#include "platform/interrupts.h"
#include "platform/kernel.h"
#include "work_files.h"
#include "write_permission.h"

namespace {

// Handles 0 to 4 belong to the standard devices, as on DOS.
constexpr HFILE FIRST_HANDLE = 5;
constexpr std::size_t MAX_OPEN_FILES = 64;
// Writes are gathered here and reach the system a buffer at a time, so that
// the file is written in pieces of 256 KiB at offsets that are multiples of
// 256 KiB. The system's page cache takes such pieces at about half the cost
// of the 60 KiB or 32 KiB pieces a 16-bit caller can hand over; the copy
// into this buffer costs far less than that.
constexpr std::size_t WRITE_BUFFER_SIZE = 256 * 1024;

struct OpenFileEntry {
    bool used = false;
    int descriptor = -1;
    std::string name;  // the DOS name, for error reports
    std::unique_ptr<BYTE[]> buffer;
    std::size_t buffered = 0;
    int stickyError = 0;  // errno of a write that failed; later writes fail too
    bool workFile = false;  // the file is a work file of GetTempFileName
    // A regular file that OF_CREATE emptied and that is no work file: being
    // written in its own place, so an interrupt empties it again rather
    // than leave it partial.
    bool emptyOnInterrupt = false;
};

std::array<OpenFileEntry, MAX_OPEN_FILES>& Files() {
    static std::array<OpenFileEntry, MAX_OPEN_FILES> files;
    return files;
}

OpenFileEntry* FindFile(HFILE handle) {
    if (handle < FIRST_HANDLE) return nullptr;
    std::size_t index = static_cast<std::size_t>(handle - FIRST_HANDLE);
    if (index >= MAX_OPEN_FILES) return nullptr;
    OpenFileEntry& entry = Files()[index];
    return entry.used ? &entry : nullptr;
}

void FillInfo(OFSTRUCT* info, const std::string& dosName, const std::string& posixPath, int error) {
    if (info == nullptr) return;
    std::memset(info, 0, sizeof *info);
    info->cBytes = static_cast<BYTE>(sizeof *info);
    info->fFixedDisk = 1;
    info->nErrCode = static_cast<WORD>(error);
    std::string full = posixPath.empty() ? dosName : PosixToDosName(posixPath);
    std::snprintf(info->szPathName, sizeof info->szPathName, "%s", full.c_str());
}

// Whether path names a work file of this process (itself, not a link).
bool IsWorkFilePath(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0 && kernel::FindWorkFile(info.st_dev, info.st_ino) != nullptr;
}

HFILE Fail(OFSTRUCT* info, LPCSTR name, const char* operation, int error, bool workFile = false) {
    kernel::SetLastError(error, operation, name != nullptr ? name : "", "", workFile);
    FillInfo(info, name != nullptr ? name : "", "", error);
    return HFILE_ERROR;
}

HFILE AddOpenFile(int descriptor, LPCSTR name, const struct stat& info, bool created) {
    auto& files = Files();
    for (std::size_t i = 0; i < MAX_OPEN_FILES; ++i) {
        if (files[i].used) continue;
        OpenFileEntry& entry = files[i];
        entry.descriptor = descriptor;
        entry.name = name;
        entry.buffer.reset(new BYTE[WRITE_BUFFER_SIZE]);
        entry.buffered = 0;
        entry.stickyError = 0;
        entry.workFile = kernel::FindWorkFile(info.st_dev, info.st_ino) != nullptr;
        entry.emptyOnInterrupt = created && S_ISREG(info.st_mode) && !entry.workFile;
        kernel::InterruptGuard guard;
        entry.used = true;
        return static_cast<HFILE>(FIRST_HANDLE + i);
    }
    close(descriptor);
    return HFILE_ERROR;
}

// Writes count bytes to the file itself; false (with the sticky error set)
// on failure.
bool WriteOut(OpenFileEntry& entry, const BYTE* bytes, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        ssize_t n = write(entry.descriptor, bytes + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            entry.stickyError = n < 0 ? errno : ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Writes out the buffer; false (with the sticky error set) on failure.
bool Flush(OpenFileEntry& entry) {
    const bool ok = WriteOut(entry, entry.buffer.get(), entry.buffered);
    entry.buffered = 0;
    return ok;
}

bool IsRegularFile(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Deletes a file; a work file is forgotten with it.
bool DeleteFile(const std::string& path) {
    struct stat info;
    const bool known = lstat(path.c_str(), &info) == 0;
    kernel::InterruptGuard guard;
    if (unlink(path.c_str()) != 0) return false;
    if (known) kernel::ForgetWorkFile(info.st_dev, info.st_ino);
    return true;
}

void NoteStep(const std::string& step) {
    if (std::vector<std::string>* log = kernel::Faults().fileSteps) log->push_back(step);
}

// fsync, or the injected failure; false with errno set.
bool Sync(int descriptor, const std::string& what) {
    NoteStep("sync " + what);
    if (kernel::TakeFault(kernel::Faults().failNextSync)) {
        errno = EIO;
        return false;
    }
    return fsync(descriptor) == 0;
}

std::string DirectoryOfPath(const std::string& path) {
    std::string copy = path;
    return dirname(copy.data());
}

// Makes the directory's entries durable; file systems that cannot sync a
// directory are no failure.
void SyncDirectory(const std::string& directory) {
    const int descriptor = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    Sync(descriptor, directory + (directory.back() == '/' ? "" : "/"));
    close(descriptor);
}

// Gives the file about to replace another the replaced file's owner, group
// and permission bits; setuid and setgid bits only where the owner could be
// kept too.
void TakeOwnerAndMode(int descriptor, const struct stat& source, const struct stat& replaced) {
    bool sameOwner = source.st_uid == replaced.st_uid && source.st_gid == replaced.st_gid;
    if (!sameOwner) {
        if (fchown(descriptor, replaced.st_uid, replaced.st_gid) == 0) {
            sameOwner = true;
        } else if (fchown(descriptor, static_cast<uid_t>(-1), replaced.st_gid) != 0) {
            // Owner and group stay the process's own.
        }
    }
    fchmod(descriptor, replaced.st_mode & (sameOwner ? 07777 : 01777));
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

namespace kernel {
void EmptyFilesWrittenInPlace() {
    for (const OpenFileEntry& entry : Files()) {
        if (entry.used && entry.emptyOnInterrupt && ftruncate(entry.descriptor, 0) != 0) {
            // Nothing more can be done in a signal handler.
        }
    }
}
}  // namespace kernel

HFILE OpenFile(LPCSTR name, OFSTRUCT* info, UINT style) {
    std::string path;
    if (!DosNameToPosix(name, &path)) return Fail(info, name, "open", ENOENT);
    kernel::FaultState& faults = kernel::Faults();
    if (style & OF_EXIST) {
        if (!IsRegularFile(path)) return Fail(info, name, "find", ENOENT);
        FillInfo(info, name, path, 0);
        return 1;
    }
    if (style & OF_DELETE) {
        if (!DeleteFile(path)) return Fail(info, name, "delete", errno, IsWorkFilePath(path));
        FillInfo(info, name, path, 0);
        return 1;
    }
    int flags = 0;
    const char* operation = "open";
    if (style & OF_CREATE) {
        if (kernel::TakeFault(faults.failNextCreate)) return Fail(info, name, "create", EACCES, IsWorkFilePath(path));
        flags = O_WRONLY | O_CREAT | O_TRUNC;
        operation = "create";
    } else if ((style & 0x0003) == OF_WRITE || (style & 0x0003) == OF_READWRITE) {
        if (kernel::TakeFault(faults.failNextOpen)) return Fail(info, name, "open", EACCES, IsWorkFilePath(path));
        flags = (style & 0x0003) == OF_WRITE ? O_WRONLY : O_RDWR;
    } else {
        flags = O_RDONLY;
    }
    // A device or a pipe is opened as it is (a pipe waits for its reader,
    // as a shell's redirection does); a directory is no file.
    int descriptor = open(path.c_str(), flags | O_CLOEXEC, 0666);
    if (descriptor < 0) return Fail(info, name, operation, errno, IsWorkFilePath(path));
    struct stat opened{};
    if (fstat(descriptor, &opened) != 0 || S_ISDIR(opened.st_mode)) {
        close(descriptor);
        return Fail(info, name, operation, EISDIR);
    }
    HFILE handle = AddOpenFile(descriptor, name, opened, (style & OF_CREATE) != 0);
    if (handle == HFILE_ERROR) return Fail(info, name, operation, EMFILE);
    FillInfo(info, name, path, 0);
    return handle;
}

UINT _lwrite(HFILE handle, const void* buffer, UINT count) {
    constexpr UINT WRITE_ERROR = static_cast<UINT>(HFILE_ERROR);
    OpenFileEntry* entry = FindFile(handle);
    if (entry == nullptr) {
        kernel::SetLastError(EBADF, "write", "");
        return WRITE_ERROR;
    }
    if (entry->stickyError != 0) {
        kernel::SetLastError(entry->stickyError, "write", entry->name, "", entry->workFile);
        return WRITE_ERROR;
    }
    if (count == 0) return 0;
    if (buffer == nullptr) {
        kernel::SetLastError(EFAULT, "write", entry->name);
        return WRITE_ERROR;
    }
    UINT accepted = count;
    kernel::FaultState& faults = kernel::Faults();
    if (faults.writeLimitArmed) {
        if (count > faults.writeBytesLeft) {
            if (!faults.writeLimitPartial) {
                entry->stickyError = ENOSPC;
                kernel::SetLastError(ENOSPC, "write", entry->name, "", entry->workFile);
                return WRITE_ERROR;
            }
            accepted = static_cast<UINT>(faults.writeBytesLeft);
        }
        faults.writeBytesLeft -= accepted;
    }
    const BYTE* bytes = static_cast<const BYTE*>(buffer);
    std::size_t left = accepted;
    while (left > 0) {
        std::size_t room = WRITE_BUFFER_SIZE - entry->buffered;
        std::size_t part = left < room ? left : room;
        std::memcpy(entry->buffer.get() + entry->buffered, bytes, part);
        entry->buffered += part;
        bytes += part;
        left -= part;
        if (entry->buffered == WRITE_BUFFER_SIZE && !Flush(*entry)) {
            kernel::SetLastError(entry->stickyError, "write", entry->name, "", entry->workFile);
            return WRITE_ERROR;
        }
    }
    return accepted;
}

HFILE _lclose(HFILE handle) {
    OpenFileEntry* entry = FindFile(handle);
    if (entry == nullptr) {
        kernel::SetLastError(EBADF, "close", "");
        return HFILE_ERROR;
    }
    bool ok = entry->stickyError == 0 && Flush(*entry);
    int error = entry->stickyError;
    if (close(entry->descriptor) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (kernel::TakeFault(kernel::Faults().failNextClose) && ok) {
        ok = false;
        error = EIO;
    }
    std::string name = entry->name;
    const bool workFile = entry->workFile;
    {
        kernel::InterruptGuard guard;
        *entry = OpenFileEntry{};
    }
    if (!ok) {
        kernel::SetLastError(error, "close", name, "", workFile);
        return HFILE_ERROR;
    }
    return 0;
}

LPSTR lstrcpy(LPSTR target, LPCSTR source) {
    if (target == nullptr || source == nullptr) return nullptr;
    return std::strcpy(target, source);
}

BOOL MoveFileEx(LPCSTR from, LPCSTR to, UINT flags) {
    std::string source;
    std::string target;
    if (!DosNameToPosix(from, &source) || !DosNameToPosix(to, &target)) {
        kernel::SetLastError(ENOENT, "replace", from != nullptr ? from : "");
        return FALSE;
    }
    const bool workFile = IsWorkFilePath(source);
    auto fail = [&](int error) {
        kernel::SetLastError(error, "replace", from, "", workFile);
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
    if (exists) {
        TakeOwnerAndMode(descriptor, moved, replaced);
    } else if (const kernel::WorkFileIdentity* work = kernel::FindWorkFile(moved.st_dev, moved.st_ino)) {
        fchmod(descriptor, work->newFileMode);
    }
    const bool writeThrough = (flags & MOVEFILE_WRITE_THROUGH) != 0;
    if (writeThrough && !Sync(descriptor, source)) {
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
    if (writeThrough) SyncDirectory(DirectoryOfPath(target));
    return TRUE;
}

void AbandonOpenFiles() {
    for (OpenFileEntry& entry : Files()) {
        if (!entry.used) continue;
        close(entry.descriptor);
        entry = OpenFileEntry{};
    }
}
