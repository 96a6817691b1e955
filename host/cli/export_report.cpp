// Tells the user how an export ended: exported, cancelled, refused with
// the module's own message, or failed with its code and the platform's
// reason.
#include "host/cli/export_report.h"

#include "entry/host_records.h"
#include "host/cli/exit_status.h"
#include "platform/user.h"

namespace tintorama {

namespace {

std::string Code(std::int16_t result) {
    std::string name = ResultName(result);
    return std::to_string(result) + (name.empty() ? "" : " (" + name + ")");
}

std::string Failure(const char* selector, std::int16_t result, const std::string& platformError) {
    return std::string("failed: the module answered the ") + selector + " selector with " + Code(result) +
           (platformError.empty() ? "" : ": " + platformError);
}

// A box's text, whose lines may be several, as one line.
std::string OneLine(const std::string& text) {
    std::string line;
    bool pendingSpace = false;
    for (char c : text) {
        if (c == '\r' || c == '\n') {
            pendingSpace = !line.empty();
            continue;
        }
        if (pendingSpace && c != ' ') line += ' ';
        pendingSpace = false;
        line += c;
    }
    return line;
}

bool IsQuestion(const WatchedBox& box) { return (box.style & MB_TYPEMASK) == MB_OKCANCEL; }

}  // namespace

std::string ResultName(std::int16_t result) {
    switch (result) {
    case RESULT_OK: return "done";
    case RESULT_STOPPED: return "stopped";
    case RESULT_WRITE_ERROR: return "write error";
    case RESULT_NO_MEMORY: return "out of memory";
    case RESULT_BAD_SELECTOR: return "unknown selector";
    default: return "";
    }
}

ExportReport ReportExport(const ExportFacts& facts) {
    std::string file = facts.fileName.value_or("the file");
    if (facts.prepareResult != RESULT_OK) {
        return {STATUS_FAILED, Failure("prepare", facts.prepareResult, facts.platformError), false};
    }
    if (!facts.startResult) return {STATUS_FAILED, "failed: the export was not started", false};
    std::int16_t start = *facts.startResult;
    if (start == RESULT_OK && !facts.hostFaults.empty()) {
        // The module wrote what it was given, which is not the whole document.
        return {STATUS_FAILED, "failed: the host ran short (" + facts.hostFaults.front() + "); " + file +
                                   " lacks what the host could not hand over", false};
    }
    if (start == RESULT_OK) {
        if (facts.finishResult && *facts.finishResult != RESULT_OK) {
            return {STATUS_FAILED, Failure("finish", *facts.finishResult, facts.platformError), false};
        }
        return {STATUS_OK, "exported to " + file, true};
    }
    if (start != RESULT_STOPPED) return {STATUS_FAILED, Failure("start", start, facts.platformError), false};

    // Stopped: by the module with a message, or in the save dialog.
    const WatchedBox* message = nullptr;
    const WatchedBox* inDialog = nullptr;
    for (const WatchedBox& box : facts.boxes) {
        if (box.insideDialog) {
            inDialog = &box;
        } else {
            message = &box;
        }
    }
    if (message != nullptr) return {STATUS_REFUSED, "refused: " + OneLine(message->text), false};
    if (facts.batch && inDialog != nullptr) {
        if (IsQuestion(*inDialog) && inDialog->answer != IDOK) {
            return {STATUS_CANCELLED, "cancelled: " + file + " exists; use --yes to replace it", false};
        }
        return {STATUS_FAILED, "failed: the save dialog did not take " + file + ": " + OneLine(inDialog->text), false};
    }
    return {STATUS_CANCELLED, "cancelled: the save dialog was closed; nothing written", false};
}

}  // namespace tintorama
