// The platform's last error, kept so that the host can say what happened.
#include <cstring>

#include "last_error_state.h"
#include "platform/host_calls.h"
#include "platform/kernel.h"

namespace {
// One record serves the whole process, made on first use. Each new error overwrites the one
// before, so a caller that needs the earlier one copies it and puts it back with RestoreLastError.
PlatformError& LastError() {
    static PlatformError error;
    return error;
}
}  // namespace

namespace kernel {
void SetLastError(int errorNumber, std::string operation, std::string name, std::string detail, bool workFile,
                  bool inPlace) {
    PlatformError& error = LastError();
    error.errorNumber = errorNumber;
    error.operation = std::move(operation);
    error.name = std::move(name);
    error.detail = std::move(detail);
    error.workFile = workFile;
    error.inPlace = inPlace;
}

void RestoreLastError(const PlatformError& kept) { LastError() = kept; }
}  // namespace kernel

const PlatformError& GetPlatformLastError() { return LastError(); }

void ClearPlatformLastError() { LastError() = PlatformError{}; }

std::string DescribePlatformLastError() {
    const PlatformError& error = LastError();
    // Error number 0 alone does not mean success: LoadLibrary records 0 with a detail when a
    // start-up refuses, and the detail then stands as the whole message.
    if (error.errorNumber == 0 && error.detail.empty()) return "";
    std::string text;
    if (error.errorNumber != 0) text = std::strerror(error.errorNumber);
    if (!error.detail.empty()) text += (text.empty() ? "" : ": ") + error.detail;
    if (!error.operation.empty() || !error.name.empty()) {
        // ENOENT with operation "load" and no name ends in " (load)"; with a name it ends in "
        // (load NAME)".
        text += " (" + error.operation + (error.name.empty() ? "" : " " + error.name) + ")";
    }
    return text;
}
