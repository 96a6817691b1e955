// Tells the user how an export ended: exported, cancelled, refused with
// the module's own message, or failed with its code and the platform's
// reason.
#include "host/cli/export_report.h"

#include <cstring>

#include "entry/host_records.h"
#include "host/cli/exit_status.h"
#include "host/cli/output_name.h"
#include "platform/user.h"

namespace tintorama {

namespace {

// Turns the recorded facts of an export into an exit status, one line of text and a flag for the
// output stream. ReportExport checks the facts in a fixed order and the first case that matches
// decides, so moving a check changes which cause the user is told. The helpers above it build the
// wording: a result code with its name, the platform's reason, then the step that failed.
// DescribeWriteFailure also serves callers that have a platform error but no module result.
std::string Code(std::int16_t result) {
    std::string name = ResultName(result);
    return std::to_string(result) + (name.empty() ? "" : " (" + name + ")");
}

// What the platform said: its reason, without the names.
std::string Reason(const PlatformError& error) {
    // Error number 0 is skipped because strerror would still give a text for it. An empty return
    // means the platform recorded no cause, and Failure and WriteFailure choose their wording by
    // that.
    std::string text = error.errorNumber != 0 ? std::strerror(error.errorNumber) : "";
    if (!error.detail.empty()) text += (text.empty() ? "" : ": ") + error.detail;
    return text;
}

// An operation not listed comes back unchanged, so the step still names it.
std::string Gerund(const std::string& operation) {
    if (operation == "create") return "creating";
    if (operation == "open") return "opening";
    if (operation == "write") return "writing";
    if (operation == "close") return "closing";
    if (operation == "delete") return "removing";
    if (operation == "find") return "finding";
    if (operation == "mode") return "setting the mode of";
    if (operation == "sync") return "syncing the folder";
    return operation;
}

// Which step failed, on which file, in the user's terms: "" when it is the
// file asked for itself.
std::string Step(const PlatformError& error, const std::optional<std::string>& target) {
    // The platform keeps DOS names; converting first lets the name be compared with target, which
    // is a POSIX path.
    const std::string name = PosixPathOfDosName(error.name);
    // Tested before the comparison with target, so a step on the work file is named even when the
    // caller gave a target.
    if (error.workFile) {
        if (error.operation == "replace") return "putting the work file " + name + " in its place";
        return Gerund(error.operation) + " the work file " + name;
    }
    if (error.name.empty() || (target && name == *target)) return "";
    return Gerund(error.operation) + " " + name;
}

std::string Failure(const char* selector, std::int16_t result, const PlatformError& error) {
    std::string text = std::string("failed: the module answered the ") + selector + " selector with " + Code(result);
    const std::string reason = Reason(error);
    if (reason.empty()) return text;
    // No target is passed, so whichever file the platform named appears in the step.
    const std::string step = Step(error, std::nullopt);
    return text + ": " + reason + (step.empty() ? "" : " (" + step + ")");
}

// A write error: the file asked for, what the platform said, and the step.
std::string WriteFailure(const ExportFacts& facts, const std::string& file) {
    if (Reason(facts.platformError).empty()) {
        return "failed: cannot write " + file + " (the module answered " + Code(RESULT_WRITE_ERROR) + ")";
    }
    return DescribeWriteFailure(file, facts.platformError, facts.filePath);
}

// A box's text, whose lines may be several, as one line.
std::string OneLine(const std::string& text) {
    std::string line;
    bool pendingSpace = false;
    for (char c : text) {
        if (c == '\r' || c == '\n') {
            // Breaks only set a flag, so a run of them gives one space and those at the start or
            // end give none: "a\r\n\r\nb" becomes "a b".
            pendingSpace = !line.empty();
            continue;
        }
        if (pendingSpace && c != ' ') line += ' ';
        pendingSpace = false;
        line += c;
    }
    return line;
}

// The mask drops the icon and default-button bits, leaving the button set to compare.
bool IsQuestion(const WatchedBox& box) { return (box.style & MB_TYPEMASK) == MB_OKCANCEL; }

}  // namespace

std::string DescribeWriteFailure(const std::string& file, const PlatformError& error,
                                 const std::optional<std::string>& target) {
    const std::string reason = Reason(error);
    const std::string step = Step(error, target);
    return "failed: cannot write " + file + (reason.empty() ? "" : ": " + reason) + (step.empty() ? "" : " (" + step + ")");
}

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
    // Past this check startResult holds a value, which the dereference below relies on.
    if (!facts.startResult) return {STATUS_FAILED, "failed: the export was not started", false};
    // Comes before the start code is looked at, so a stop by the user is reported as such whatever
    // the call returned.
    if (facts.stoppedByUser) return {STATUS_CANCELLED, "cancelled: stopped with Escape; nothing written", false};
    std::int16_t start = *facts.startResult;
    // Host faults overrule only a success; with any other start code, that code is reported
    // instead. Only the first fault is quoted.
    if (start == RESULT_OK && !facts.hostFaults.empty()) {
        // The module wrote what it was given, which is not the whole document.
        return {STATUS_FAILED, "failed: the host ran short (" + facts.hostFaults.front() + "); " + file +
                                   " lacks what the host could not hand over", false};
    }
    if (start == RESULT_OK) {
        // A finish call that was never made does not count against the export.
        if (facts.finishResult && *facts.finishResult != RESULT_OK) {
            return {STATUS_FAILED, Failure("finish", *facts.finishResult, facts.platformError), false};
        }
        return {STATUS_OK, "exported to " + file, true};
    }
    // Kept apart from the other failures because this message names the file asked for.
    if (start == RESULT_WRITE_ERROR) return {STATUS_FAILED, WriteFailure(facts, file), false};
    if (start != RESULT_STOPPED) return {STATUS_FAILED, Failure("start", start, facts.platformError), false};

    // Stopped: by the module with a message, or in the save dialog.
    const WatchedBox* message = nullptr;
    const WatchedBox* inDialog = nullptr;
    // No early exit: the last box of each kind is the one kept.
    for (const WatchedBox& box : facts.boxes) {
        if (box.insideDialog) {
            inDialog = &box;
        } else {
            message = &box;
        }
    }
    // A message outside the dialog takes precedence over any box shown inside it.
    if (message != nullptr) return {STATUS_REFUSED, "refused: " + OneLine(message->text), false};
    if (facts.batch && inDialog != nullptr) {
        // An OK/Cancel box not answered with OK is read as the question whether to replace the
        // file; any other box is quoted as the dialog's objection.
        if (IsQuestion(*inDialog) && inDialog->answer != IDOK) {
            return {STATUS_CANCELLED, "cancelled: " + file + " exists; use --yes to replace it", false};
        }
        return {STATUS_FAILED, "failed: the save dialog did not take " + file + ": " + OneLine(inDialog->text), false};
    }
    // Also reached in a batch when no box was recorded at all.
    return {STATUS_CANCELLED, "cancelled: the save dialog was closed; nothing written", false};
}

}  // namespace tintorama
