// Files: OpenFile, buffered _lwrite, _lclose, the one-step replace, and
// lstrcpy.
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
#include "platform/kernel.h"

namespace {

// Handles 0 to 4 belong to the standard devices, as on DOS.
constexpr HFILE FIRST_HANDLE = 5;
constexpr std::size_t MAX_OPEN_FILES = 64;
// Writes are gathered here and reach the system a buffer at a time.
constexpr std::size_t WRITE_BUFFER_SIZE = 64 * 1024;

struct OpenFileEntry {
    bool used = false;
    int descriptor = -1;
    std::string name;  // the DOS name, for error reports
    std::unique_ptr<BYTE[]> buffer;
    std::size_t buffered = 0;
    int stickyError = 0;  // errno of a write that failed; later writes fail too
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

HFILE Fail(OFSTRUCT* info, LPCSTR name, const char* operation, int error) {
    kernel::SetLastError(error, operation, name != nullptr ? name : "");
    FillInfo(info, name != nullptr ? name : "", "", error);
    return HFILE_ERROR;
}

HFILE AddOpenFile(int descriptor, LPCSTR name) {
    auto& files = Files();
    for (std::size_t i = 0; i < MAX_OPEN_FILES; ++i) {
        if (files[i].used) continue;
        OpenFileEntry& entry = files[i];
        entry.used = true;
        entry.descriptor = descriptor;
        entry.name = name;
        entry.buffer.reset(new BYTE[WRITE_BUFFER_SIZE]);
        entry.buffered = 0;
        entry.stickyError = 0;
        return static_cast<HFILE>(FIRST_HANDLE + i);
    }
    close(descriptor);
    return HFILE_ERROR;
}

// Writes out the buffer; false (with the sticky error set) on failure.
bool Flush(OpenFileEntry& entry) {
    std::size_t done = 0;
    while (done < entry.buffered) {
        ssize_t n = write(entry.descriptor, entry.buffer.get() + done, entry.buffered - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            entry.stickyError = n < 0 ? errno : ENOSPC;
            entry.buffered = 0;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    entry.buffered = 0;
    return true;
}

// The files OpenFile created (OF_CREATE) that still lie where they were
// made: a file moved away by MoveFileEx or deleted by OF_DELETE leaves the
// list. AbandonCreatedFiles removes what is left.
std::vector<std::string>& CreatedFiles() {
    static std::vector<std::string> created;
    return created;
}

void NoteCreated(const std::string& path) {
    for (const std::string& known : CreatedFiles()) {
        if (known == path) return;
    }
    CreatedFiles().push_back(path);
}

void ForgetCreated(const std::string& path) {
    std::vector<std::string>& created = CreatedFiles();
    std::erase(created, path);
}

bool IsRegularFile(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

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
        if (unlink(path.c_str()) != 0) return Fail(info, name, "delete", errno);
        ForgetCreated(path);
        FillInfo(info, name, path, 0);
        return 1;
    }
    int flags = 0;
    const char* operation = "open";
    if (style & OF_CREATE) {
        if (kernel::TakeFault(faults.failNextCreate)) return Fail(info, name, "create", EACCES);
        flags = O_WRONLY | O_CREAT | O_TRUNC;
        operation = "create";
    } else if ((style & 0x0003) == OF_WRITE || (style & 0x0003) == OF_READWRITE) {
        if (kernel::TakeFault(faults.failNextOpen)) return Fail(info, name, "open", EACCES);
        flags = (style & 0x0003) == OF_WRITE ? O_WRONLY : O_RDWR;
    } else {
        flags = O_RDONLY;
    }
    int descriptor = open(path.c_str(), flags | O_CLOEXEC, 0666);
    if (descriptor < 0) return Fail(info, name, operation, errno);
    if (!(style & OF_CREATE) && !IsRegularFile(path)) {
        close(descriptor);
        return Fail(info, name, operation, EISDIR);
    }
    HFILE handle = AddOpenFile(descriptor, name);
    if (handle == HFILE_ERROR) return Fail(info, name, operation, EMFILE);
    if (style & OF_CREATE) NoteCreated(path);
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
        kernel::SetLastError(entry->stickyError, "write", entry->name);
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
                kernel::SetLastError(ENOSPC, "write", entry->name);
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
            kernel::SetLastError(entry->stickyError, "write", entry->name);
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
    *entry = OpenFileEntry{};
    if (!ok) {
        kernel::SetLastError(error, "close", name);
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
        kernel::SetLastError(ENOENT, "replace", to != nullptr ? to : "");
        return FALSE;
    }
    if (!(flags & MOVEFILE_REPLACE_EXISTING) && access(target.c_str(), F_OK) == 0) {
        kernel::SetLastError(EEXIST, "replace", to);
        return FALSE;
    }
    struct stat info;
    if (stat(target.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        kernel::SetLastError(EISDIR, "replace", to);
        return FALSE;
    }
    // rename() puts the new file in place in one step: a reader sees the old
    // file or the new one, never a mixture or none.
    if (rename(source.c_str(), target.c_str()) != 0) {
        kernel::SetLastError(errno, "replace", to);
        return FALSE;
    }
    ForgetCreated(source);
    return TRUE;
}

void ForgetCreatedFiles() { CreatedFiles().clear(); }

void AbandonCreatedFiles() {
    for (OpenFileEntry& entry : Files()) {
        if (!entry.used) continue;
        close(entry.descriptor);
        entry = OpenFileEntry{};
    }
    for (const std::string& path : CreatedFiles()) unlink(path.c_str());
    CreatedFiles().clear();
}
