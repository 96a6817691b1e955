// Files: OpenFile, buffered _lwrite, _lclose and lstrcpy.
#include <fcntl.h>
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
#include "open_files.h"
#include "platform/host_calls.h"
#include "platform/interrupts.h"
#include "platform/kernel.h"
#include "platform/write_fully.h"
#include "work_files.h"

namespace {

// Writes are gathered here and reach the system a buffer at a time, so that
// the file is written in pieces of 256 KiB at offsets that are multiples of
// 256 KiB: the system's page cache takes large aligned pieces more cheaply
// than the 60 KiB or 32 KiB pieces a 16-bit caller can hand over, and the
// copy into this buffer is small beside a write. The export benchmark
// (bench/export) shows what it comes to on a given machine.
constexpr std::size_t WRITE_BUFFER_SIZE = 256 * 1024;
// A work file is synced before it takes the place of the file it
// replaces. Its bytes are sent on to the disk as they are written, a
// stretch of this size at a time, so that the sync at the end waits only
// for the last stretch rather than for the whole file, and the disk's
// writing goes on while the rest is made.
constexpr std::uint64_t WRITEBACK_STRETCH = 1024 * 1024;

using kernel::FIRST_HANDLE;
using kernel::MAX_OPEN_FILES;
using kernel::OpenFileEntry;

OpenFileEntry* FindFile(HFILE handle) {
    if (handle < FIRST_HANDLE) return nullptr;
    std::size_t index = static_cast<std::size_t>(handle - FIRST_HANDLE);
    if (index >= MAX_OPEN_FILES) return nullptr;
    OpenFileEntry& entry = kernel::OpenFiles()[index];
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

HFILE Fail(OFSTRUCT* info, LPCSTR name, const char* operation, int error, bool workFile = false) {
    kernel::SetLastError(error, operation, name != nullptr ? name : "", "", workFile);
    FillInfo(info, name != nullptr ? name : "", "", error);
    return HFILE_ERROR;
}

HFILE AddOpenFile(int descriptor, LPCSTR name, const struct stat& info, bool created) {
    auto& files = kernel::OpenFiles();
    for (std::size_t i = 0; i < MAX_OPEN_FILES; ++i) {
        if (files[i].used) continue;
        OpenFileEntry& entry = files[i];
        entry.descriptor = descriptor;
        entry.name = name;
        entry.buffer.reset(new BYTE[WRITE_BUFFER_SIZE]);
        entry.buffered = 0;
        entry.stickyError = 0;
        entry.written = 0;
        entry.writebackFrom = 0;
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
    if (!WriteFully(entry.descriptor, bytes, count)) {
        entry.stickyError = errno;
        return false;
    }
    entry.written += count;
    if (entry.workFile && entry.written - entry.writebackFrom >= WRITEBACK_STRETCH) {
        // Only starts the writing: what it finds wrong, the sync reports.
        if (std::vector<std::string>* log = kernel::Faults().fileSteps) {
            log->push_back("writeback " + std::to_string(entry.writebackFrom) + " " +
                           std::to_string(entry.written - entry.writebackFrom));
        }
        sync_file_range(entry.descriptor, static_cast<off64_t>(entry.writebackFrom),
                        static_cast<off64_t>(entry.written - entry.writebackFrom), SYNC_FILE_RANGE_WRITE);
        entry.writebackFrom = entry.written;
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

}  // namespace

namespace kernel {
namespace {
// At namespace scope, so that it is made before main: an interrupt that
// came while a function's static was being made would find it half made.
std::array<OpenFileEntry, MAX_OPEN_FILES> openFiles;
}  // namespace

std::array<OpenFileEntry, MAX_OPEN_FILES>& OpenFiles() { return openFiles; }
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
        if (!DeleteFile(path)) return Fail(info, name, "delete", errno, kernel::IsWorkFilePath(path));
        FillInfo(info, name, path, 0);
        return 1;
    }
    int flags = 0;
    const char* operation = "open";
    if (style & OF_CREATE) {
        if (kernel::TakeFault(faults.failNextCreate)) return Fail(info, name, "create", EACCES, kernel::IsWorkFilePath(path));
        flags = O_WRONLY | O_CREAT | O_TRUNC;
        operation = "create";
    } else if ((style & 0x0003) == OF_WRITE || (style & 0x0003) == OF_READWRITE) {
        if (kernel::TakeFault(faults.failNextOpen)) return Fail(info, name, "open", EACCES, kernel::IsWorkFilePath(path));
        flags = (style & 0x0003) == OF_WRITE ? O_WRONLY : O_RDWR;
    } else {
        flags = O_RDONLY;
    }
    // A device or a pipe is opened as it is (a pipe waits for its reader,
    // as a shell's redirection does); a directory is no file.
    int descriptor = open(path.c_str(), flags | O_CLOEXEC, 0666);
    if (descriptor < 0) return Fail(info, name, operation, errno, kernel::IsWorkFilePath(path));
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
