// SaveFilePieces and SaveWholeFile: a file the host makes a piece at a
// time, or has whole in memory, saved by the same calls and the same roads
// as an export's output file.
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "last_error_state.h"
#include "platform/host_calls.h"
#include "platform/kernel.h"
#include "write_permission.h"

namespace {

// What _lwrite takes at once.
constexpr std::size_t PIECE = 0x8000;
// The work files of a whole-file save are named as an export's are
// (~PQ7XXXX.TMP), so that a user meets one kind of leftover after a crash.
constexpr char WORK_FILE_PREFIX[] = "PQ7";

// The directory part of a DOS name, up to its last "\", "/" or ":".
std::string DirectoryOf(const std::string& name) {
    std::size_t length = name.size();
    while (length > 0 && name[length - 1] != '\\' && name[length - 1] != '/' && name[length - 1] != ':') --length;
    return name.substr(0, length);
}

// Writes every piece the pieces hand over to file (named name, a work file
// or not) and closes it; false when a write or the close fails (the close
// happens either way). After a failed write the pieces that follow are
// taken and dropped: the reason of the first failure is the one kept.
bool WriteAndClose(HFILE file, const FilePieces& pieces, const char* name, bool workFile) {
    bool written = true;
    pieces([&](std::string_view bytes) {
        for (std::size_t at = 0; written && at < bytes.size(); at += PIECE) {
            const UINT count = static_cast<UINT>(bytes.size() - at < PIECE ? bytes.size() - at : PIECE);
            const UINT stored = _lwrite(file, bytes.data() + at, count);
            written = stored == count;
            // A short count is a disk that took less than it was given.
            if (!written && stored != static_cast<UINT>(HFILE_ERROR)) {
                kernel::SetLastError(ENOSPC, "write", name, "", workFile);
            }
        }
    });
    if (!written) {
        // The write's reason is the one to keep, not the close's.
        const PlatformError reason = GetPlatformLastError();
        _lclose(file);
        kernel::SetLastError(reason.errorNumber, reason.operation, reason.name, reason.detail, reason.workFile);
        return false;
    }
    return _lclose(file) != HFILE_ERROR;
}

// The folder refused the new file (rather than, say, having no room).
bool FolderRefused() {
    const int error = GetPlatformLastError().errorNumber;
    return error == EACCES || error == EPERM;
}

}  // namespace

bool SaveFilePieces(LPCSTR name, const FilePieces& bytes, bool replace) {
    char target[MAX_PATH];
    if (name == nullptr || name[0] == '\0' || GetFinalPathName(name, target, MAX_PATH) == 0) return false;
    OFSTRUCT info;
    const DWORD attributes = GetFileAttributes(target);
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & FILE_ATTRIBUTE_DEVICE) != 0) {
        // A device or a pipe takes the bytes as they come.
        const HFILE file = OpenFile(target, &info, OF_WRITE);
        return file != HFILE_ERROR && WriteAndClose(file, bytes, target, false);
    }
    if (exists && !replace) {
        kernel::SetLastError(EEXIST, "open", target);
        return false;
    }
    if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        kernel::SetLastError(EISDIR, "open", target);
        return false;
    }
    if (exists && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        kernel::SetLastError(EACCES, "open", target, "the file is read-only: you may not write it");
        return false;
    }

    char work[MAX_PATH];
    if (GetTempFileName(DirectoryOf(target).c_str(), WORK_FILE_PREFIX, 0, work) != 0) {
        const HFILE file = OpenFile(work, &info, OF_WRITE);
        if (file != HFILE_ERROR && WriteAndClose(file, bytes, work, true) &&
            MoveFileEx(work, target, MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0))) {
            return true;
        }
        // Moved, but the folder was not synced: the name is no longer ours.
        if (GetPlatformLastError().inPlace) return false;
        const PlatformError reason = GetPlatformLastError();
        OpenFile(work, &info, OF_DELETE);
        kernel::SetLastError(reason.errorNumber, reason.operation, reason.name, reason.detail, reason.workFile);
        return false;
    }
    if (!exists || !FolderRefused()) return false;
    // The folder takes no new file, but the target itself may be written:
    // emptied and written where it is, and emptied again if that fails, so
    // that no partial file is left to pass for a whole one.
    const HFILE file = OpenFile(target, &info, OF_CREATE);
    if (file == HFILE_ERROR) return false;
    if (WriteAndClose(file, bytes, target, false)) return true;
    const PlatformError reason = GetPlatformLastError();
    const HFILE emptied = OpenFile(target, &info, OF_CREATE);
    if (emptied != HFILE_ERROR) _lclose(emptied);
    kernel::SetLastError(reason.errorNumber, reason.operation, reason.name, reason.detail, reason.workFile);
    return false;
}

bool SaveWholeFile(LPCSTR name, std::string_view bytes, bool replace) {
    return SaveFilePieces(name, [bytes](const FilePiece& put) { put(bytes); }, replace);
}
