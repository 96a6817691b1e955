// The closing report of an export: each way an export ends, from what the
// run saw, to its exit status and its one line, and whether that line is a
// result or a message.
// Not tested here: where the lines are printed (cli_run_test runs the
// program).
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "entry/host_records.h"
#include "host/cli/exit_status.h"
#include "host/cli/export_report.h"
#include "platform/user.h"

namespace {

using namespace tintorama;

// Makes the record of one message box the run saw: its text, style, the answer it got and whether
// it came up inside the save dialog. The caption is the same for all cases.
WatchedBox Box(const char* text, UINT style, int answer, bool insideDialog) {
    return WatchedBox{text, "Paths", style, answer, insideDialog};
}

// Feeds hand-made facts to ReportExport, so no module runs and nothing under /work has to exist.
// The messages are compared whole, including the system's wording of each errno value, such as
// "File too large" for EFBIG.
TEST(ExportReport, EachEndingHasItsStatusAndLine) {
    struct Case {
        const char* what;
        ExportFacts facts;
        int status;
        const char* message;
        bool isResult;
    };
    // Facts of a run that got as far as the start selector. The platform error is filled in for
    // every start result, even success, so the exported and cancelled cases also show that a
    // leftover error does not reach their lines. Cases that need another error, or none, replace
    // it afterwards.
    auto facts = [](std::int16_t start, std::vector<WatchedBox> boxes = {}, bool batch = true) {
        ExportFacts f;
        f.startResult = start;
        // The finish result is set only after a good start; otherwise it stays unset.
        if (start == RESULT_OK) f.finishResult = RESULT_OK;
        f.boxes = std::move(boxes);
        f.batch = batch;
        f.fileName = "/work/X.EPS";
        f.filePath = "/work/X.EPS";
        // The path is in the module's drive form; the report has to print it as
        // /work/~PQ71A2B.TMP.
        f.platformError = PlatformError{EFBIG, "write", "Z:\\work\\~PQ71A2B.TMP", "", true};
        return f;
    };
    ExportFacts prepareFailed = facts(RESULT_OK);
    prepareFailed.prepareResult = RESULT_NO_MEMORY;
    // No start result is left, but the finish result stays RESULT_OK from the helper, so the
    // report must name the prepare failure in spite of it.
    prepareFailed.startResult.reset();
    prepareFailed.platformError = PlatformError{};
    ExportFacts finishFailed = facts(RESULT_OK);
    finishFailed.finishResult = RESULT_BAD_SELECTOR;
    // With no platform error to tell, the line ends in the code and its meaning, as in "-30200
    // (unknown selector)".
    finishFailed.platformError = PlatformError{};
    ExportFacts inPlace = facts(RESULT_WRITE_ERROR);
    // This path is the target itself once translated, so the line names it once and adds no part
    // in brackets.
    inPlace.platformError = PlatformError{ENOSPC, "write", "Z:\\work\\X.EPS", "", false};
    ExportFacts throughALink = facts(RESULT_WRITE_ERROR);
    // Here the failing path differs from the target, so the line adds "(opening /real/Y.EPS)".
    throughALink.platformError = PlatformError{EACCES, "open", "Z:\\real\\Y.EPS", "", false};
    ExportFacts modeNotGiven = facts(RESULT_WRITE_ERROR);
    // The fourth value is a note on what became of the files; it is printed after the system's
    // reason and a colon, before the brackets.
    modeNotGiven.platformError =
        PlatformError{EPERM, "mode", "Z:\\work\\~PQ71A2B.TMP", "the old file is kept as it was", true};
    ExportFacts folderNotSynced = facts(RESULT_WRITE_ERROR);
    folderNotSynced.platformError = PlatformError{
        EIO, "sync", "Z:\\work", "the new file is in place, but the folder's record of it may not survive a crash",
        false, true};
    // Every selector answered well, yet the export must count as failed, because the saved file
    // lacks a path.
    ExportFacts hostShort = facts(RESULT_OK);
    hostShort.hostFaults = {"no selector left to hand over path 7"};
    // What a stopped start means depends on its boxes. With none, the dialog was closed:
    // cancelled. A box outside the dialog is the module's refusal, and its text is the reason.
    // Inside the dialog, a declined replacement is cancelled, with the hint about --yes in batch
    // only, while another message there is a failure. That message must fit one line, so both "\n"
    // and "\r\n" become a single blank: "X.EPS\nPath does not exist.\r\nCheck it." gives "X.EPS
    // Path does not exist. Check it."
    const Case cases[] = {
        {"exported", facts(RESULT_OK), STATUS_OK, "exported to /work/X.EPS", true},
        {"cancelled", facts(RESULT_STOPPED), STATUS_CANCELLED, "cancelled: the save dialog was closed; nothing written",
         false},
        {"refused",
         facts(RESULT_STOPPED, {Box("The document is too big for Vectorsmith's coordinate space", 0x30, IDOK, false)}),
         STATUS_REFUSED, "refused: The document is too big for Vectorsmith's coordinate space", false},
        {"replacement declined in batch",
         facts(RESULT_STOPPED, {Box("The File exists. Overwrite it?", 0x21, IDCANCEL, true)}), STATUS_CANCELLED,
         "cancelled: /work/X.EPS exists; use --yes to replace it", false},
        {"replacement declined at the terminal, then cancelled",
         facts(RESULT_STOPPED, {Box("The File exists. Overwrite it?", 0x21, IDCANCEL, true)}, false),
         STATUS_CANCELLED, "cancelled: the save dialog was closed; nothing written", false},
        {"the dialog's own refusal in batch",
         facts(RESULT_STOPPED, {Box("Z:\\NO\\X.EPS\nPath does not exist.\r\nCheck it.", 0x30, IDOK, true)}),
         STATUS_FAILED, "failed: the save dialog did not take /work/X.EPS: Z:\\NO\\X.EPS Path does not exist. Check it.",
         false},
        {"a write error on the work file", facts(RESULT_WRITE_ERROR), STATUS_FAILED,
         "failed: cannot write /work/X.EPS: File too large (writing the work file /work/~PQ71A2B.TMP)", false},
        {"a write error on the file itself", inPlace, STATUS_FAILED,
         "failed: cannot write /work/X.EPS: No space left on device", false},
        {"a failure on the file a link leads to", throughALink, STATUS_FAILED,
         "failed: cannot write /work/X.EPS: Permission denied (opening /real/Y.EPS)", false},
        {"the mode could not be given", modeNotGiven, STATUS_FAILED,
         "failed: cannot write /work/X.EPS: Operation not permitted: the old file is kept as it was (setting the mode "
         "of the work file /work/~PQ71A2B.TMP)",
         false},
        {"the folder could not be synced after the move", folderNotSynced, STATUS_FAILED,
         "failed: cannot write /work/X.EPS: Input/output error: the new file is in place, but the folder's record of "
         "it may not survive a crash (syncing the folder /work)",
         false},
        {"an unnamed code", facts(-7), STATUS_FAILED,
         "failed: the module answered the start selector with -7: File too large (writing the work file "
         "/work/~PQ71A2B.TMP)",
         false},
        {"prepare failed", prepareFailed, STATUS_FAILED,
         "failed: the module answered the prepare selector with -108 (out of memory)", false},
        {"finish failed", finishFailed, STATUS_FAILED,
         "failed: the module answered the finish selector with -30200 (unknown selector)", false},
        {"the host could not hand over a path", hostShort, STATUS_FAILED,
         "failed: the host ran short (no selector left to hand over path 7); /work/X.EPS lacks what the host "
         "could not hand over",
         false},
    };
    for (const Case& c : cases) {
        ExportReport report = ReportExport(c.facts);
        // These checks do not end the test, so one wrong ending does not hide the others; the
        // label tells which case failed.
        EXPECT_EQ(report.status, c.status) << c.what;
        EXPECT_EQ(report.message, c.message) << c.what;
        EXPECT_EQ(report.isResult, c.isResult) << c.what;
    }
}

}  // namespace
