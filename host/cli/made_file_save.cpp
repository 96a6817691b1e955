// The platform's saving for tintorama's own files.
#include "host/cli/made_file_save.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "host/cli/export_report.h"
#include "platform/host_calls.h"
#include "platform/kernel.h"
#include "platform/write_fully.h"

namespace tintorama {

namespace {

// The platform's last error as "reason (step)".
std::string LastFailure(const char* step) {
    const PlatformError& error = GetPlatformLastError();
    std::string reason = error.errorNumber != 0 ? std::strerror(error.errorNumber) : "failed";
    if (!error.detail.empty()) reason += ": " + error.detail;
    return reason + " (" + step + ")";
}

// Standard output, with a reader that goes away reported rather than
// ending the program (SIGPIPE held back and taken away unseen).
bool WriteStandardOutput(std::string_view bytes, std::string* error) {
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &before);
    const bool written = WriteFully(STDOUT_FILENO, bytes.data(), bytes.size());
    const int failure = errno;
    if (!written) {
        const timespec now{0, 0};
        while (sigtimedwait(&pipeSignal, nullptr, &now) == SIGPIPE) {
        }
        *error = std::string("cannot write standard output: ") + std::strerror(failure);
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return written;
}

bool WriteHandle(HFILE file, std::string_view bytes) {
    constexpr std::size_t PIECE = 32768;
    while (!bytes.empty()) {
        const std::size_t count = bytes.size() < PIECE ? bytes.size() : PIECE;
        if (_lwrite(file, bytes.data(), static_cast<UINT>(count)) != count) return false;
        bytes.remove_prefix(count);
    }
    return true;
}

}  // namespace

SaveOutcome SaveMadeFile(const std::string& given, std::string_view bytes, bool replace, std::string* error) {
    if (given == "-") return WriteStandardOutput(bytes, error) ? SaveOutcome::Saved : SaveOutcome::Failed;
    const std::string prefix = "cannot write " + given + ": ";
    std::error_code failure;
    const std::string absolute = std::filesystem::absolute(given, failure).lexically_normal().string();
    if (failure) {
        *error = prefix + failure.message();
        return SaveOutcome::Failed;
    }
    const std::string dos = PosixToDosName(absolute);
    ClearPlatformLastError();
    char target[MAX_PATH];
    if (GetFinalPathName(dos.c_str(), target, sizeof target) == 0) {
        *error = prefix + LastFailure("finding the file the name leads to");
        return SaveOutcome::Failed;
    }
    const DWORD attributes = GetFileAttributes(target);
    if (attributes != INVALID_FILE_ATTRIBUTES && !replace && (attributes & FILE_ATTRIBUTE_DEVICE) == 0) {
        return SaveOutcome::Exists;
    }
    OFSTRUCT info{};
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DEVICE) != 0) {
        // A device or a pipe takes the bytes as they come.
        const HFILE file = OpenFile(target, &info, OF_WRITE);
        const bool written = file != HFILE_ERROR && WriteHandle(file, bytes);
        const bool closed = file != HFILE_ERROR && _lclose(file) == 0;
        if (!written || !closed) {
            *error = prefix + LastFailure("writing it");
            return SaveOutcome::Failed;
        }
        return SaveOutcome::Saved;
    }
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        // Replacing a file that is there: the roads of the module's own
        // saving, a file in a folder that takes no new file written where
        // it is included.
        ClearPlatformLastError();
        if (SaveWholeFile(target, bytes)) return SaveOutcome::Saved;
        *error = DescribeWriteFailure(given, GetPlatformLastError(), absolute).substr(std::string("failed: ").size());
        return SaveOutcome::Failed;
    }
    std::string directory = target;
    directory.resize(directory.find_last_of('\\') + 1);
    char work[MAX_PATH];
    if (GetTempFileName(directory.c_str(), "PQ7", 0, work) == 0) {
        *error = prefix + LastFailure("creating the work file");
        return SaveOutcome::Failed;
    }
    const HFILE file = OpenFile(work, &info, OF_WRITE);
    const bool written = file != HFILE_ERROR && WriteHandle(file, bytes);
    const bool closed = file != HFILE_ERROR && _lclose(file) == 0;
    const UINT flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
    if (written && closed && MoveFileEx(work, target, flags)) return SaveOutcome::Saved;
    const PlatformError kept = GetPlatformLastError();
    // Moved but the folder not synced: the work file's name is free again,
    // and what another writer made under it since is theirs.
    if (!kept.inPlace) OpenFile(work, &info, OF_DELETE);
    if (kept.errorNumber == EEXIST && !replace) return SaveOutcome::Exists;
    const std::string step = !written ? "writing the work file" : !closed ? "closing the work file"
                                                                          : "putting the work file in its place";
    std::string reason = kept.errorNumber != 0 ? std::strerror(kept.errorNumber) : "failed";
    if (!kept.detail.empty()) reason += ": " + kept.detail;
    *error = prefix + reason + " (" + step + ")";
    return SaveOutcome::Failed;
}

}  // namespace tintorama
