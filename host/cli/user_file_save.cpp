// The platform's save for the files the host makes, with the outcome and
// the failure in the CLI's words.
#include "host/cli/user_file_save.h"

#include <cerrno>
#include <filesystem>

#include "host/cli/export_report.h"
#include "host/cli/standard_output.h"
#include "platform/host_calls.h"
#include "platform/kernel.h"

namespace tintorama {

SaveOutcome SaveUserFile(const std::string& shown, const std::string& path, const FilePieces& pieces, bool replace,
                         std::string* error) {
    if (path == "-") {
        // Each piece as it comes; after a failure the rest are dropped.
        bool written = true;
        pieces([&](std::string_view bytes) { written = written && WriteStandardOutput(bytes, error); });
        return written ? SaveOutcome::Saved : SaveOutcome::Failed;
    }
    std::error_code failure;
    const std::string absolute = std::filesystem::absolute(path, failure).lexically_normal().string();
    if (failure) {
        *error = "cannot write " + shown + ": " + failure.message();
        return SaveOutcome::Failed;
    }
    ClearPlatformLastError();
    if (SaveFilePieces(PosixToDosName(absolute).c_str(), pieces, replace)) return SaveOutcome::Saved;
    const PlatformError& kept = GetPlatformLastError();
    if (!replace && kept.errorNumber == EEXIST) return SaveOutcome::Exists;
    *error = DescribeWriteFailure(shown, kept, absolute).substr(std::string("failed: ").size());
    return SaveOutcome::Failed;
}

SaveOutcome SaveUserFile(const std::string& shown, const std::string& path, std::string_view bytes, bool replace,
                         std::string* error) {
    return SaveUserFile(shown, path, [bytes](const FilePiece& put) { put(bytes); }, replace, error);
}

}  // namespace tintorama
