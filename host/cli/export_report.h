// What tintorama says at the end of an export, from what happened.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/cli/watching_driver.h"
#include "platform/kernel.h"

namespace tintorama {

struct ExportFacts {
    std::int16_t prepareResult = 0;
    std::optional<std::int16_t> startResult;   // none: not called
    std::optional<std::int16_t> finishResult;  // none: not called
    std::vector<WatchedBox> boxes;             // shown during the calls, in order
    bool batch = false;                        // boxes were answered by the batch driver
    std::optional<std::string> fileName;       // the file asked for, as the user gave it (a POSIX path)
    std::optional<std::string> filePath;       // the same, absolute, to tell it from other names
    PlatformError platformError;               // the platform's last error (DOS names)
    bool stoppedByUser = false;                // the host ended the start call on Escape
    std::vector<std::string> hostFaults;       // what the host could not do in the start call
};

struct ExportReport {
    int status = 0;
    std::string message;  // one line, no line end
    bool isResult = false;  // standard output (a result) or standard error (a message)
};

ExportReport ReportExport(const ExportFacts& facts);

// "failed: cannot write FILE: REASON (STEP)": a file that could not be
// saved, named as the user gave it, with the platform's reason and the step
// that failed ("closing the work file DIR/~PQ7....TMP"); no step when it
// is the file itself (target, the file's absolute POSIX path).
std::string DescribeWriteFailure(const std::string& file, const PlatformError& error,
                                 const std::optional<std::string>& target);

// "write error" for -20 and so on; "" for codes without a name.
std::string ResultName(std::int16_t result);

}  // namespace tintorama
