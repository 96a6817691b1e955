// Whole exports through the stand-in host and the built module: the worked
// example byte for byte with the host's log, the refusals, the dialog's
// roads and the failures that must leave the files as they were. Not tested
// here: single lines and edge cases of the records (export_unit_tests), what
// a PostScript interpreter makes of the file (ghostscript_test).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "entry/host_records.h"
#include "host/host.h"
#include "platform/commdlg.h"
#include "platform/driver.h"
#include "platform/farptr.h"
#include "platform/host_calls.h"
#include "platform/kernel.h"
#include "platform/test_hooks.h"
#include "platform/user.h"
#include "tests/support/documents.h"
#include "tests/support/files.h"
#include "tests/support/hosted_module.h"
#include "tests/support/records.h"
#include "tests/support/scripted_driver.h"
#include "tests/support/worked_example.h"

namespace {

using pq7test::ReadFile;
using pq7test::ScratchDirectory;
using pq7test::WriteFile;


// Calls the module's start selector with the dialog and message box answers queued beforehand,
// then checks the result code, the file's text, the directory's contents and the event log.
// ExportTest supplies a scratch directory and clears injected faults around each test; its
// ExportAs queues the name and Enter, empties the log and makes the call, so a log check after it
// sees that export alone. Answers to message boxes have to be queued before ExportAs runs. Lines,
// Events and Logged bring files and log into a form that can be compared.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find("\r\n"); end != std::string::npos;
         end = text.find("\r\n", start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    // Text after the last CRLF would otherwise drop out of the list unnoticed; an empty text
    // passes and gives no lines.
    EXPECT_EQ(start, text.size()) << "bytes after the last line end";
    return lines;
}

// The log as a list of events, with handles left out and the views of one
// dialog taken as one.
std::vector<std::string> Events() {
    std::vector<std::string> events;
    for (const std::string& line : GetEventLog()) {
        std::string event = line;
        if (event.rfind("service get-path", 0) == 0) {
            // The handle's value is replaced by a fixed word so that the expected list can name
            // it, while a null answer stays visible because tests depend on it.
            event = event.find("-> null") != std::string::npos ? event : event.substr(0, event.find(" ->")) + " -> handle";
        } else if (event.rfind("dialog owner", 0) == 0) {
            event = "dialog";
        } else if (event.rfind("box ", 0) == 0) {
            event = "box";
        }
        // Only neighbouring dialog events are merged; "dialog-end" is a different event and stays.
        if (event == "dialog" && !events.empty() && events.back() == "dialog") continue;
        events.push_back(event);
    }
    return events;
}

// Compares beginnings only: "dialog" also finds "dialog-end" lines, which makes
// EXPECT_FALSE(Logged("dialog")) the stricter check.
bool Logged(const std::string& prefix) {
    for (const std::string& line : GetEventLog()) {
        if (line.rfind(prefix, 0) == 0) return true;
    }
    return false;
}

class ExportTest : public pq7test::HostedModule {
protected:
    void SetUp() override {
        HostedModule::SetUp();
        ClearFaults();
    }
    void TearDown() override {
        HostedModule::TearDown();
        // Runs after a failed ASSERT too, so an injected fault doesn't reach the next test.
        ClearFaults();
    }

    // Starts an export of document whose dialog is answered with the name
    // of file in the scratch directory and Enter.
    std::int16_t ExportAs(const host::Document& document, const std::string& file) {
        host_.SetDocument(document);
        driver_.Type(FILEDLG_EDT1, directory.DosName(file));
        driver_.PressEnter();
        // Emptied just before the call, so events of an earlier export in the same test don't
        // count.
        ClearEventLog();
        return host_.Call(SEL_START);
    }

    pq7test::CurrentDirectoryKeeper keeper;
    ScratchDirectory directory;
};

TEST_F(ExportTest, TheWorkedExampleComesOutByteForByte) {
    EXPECT_EQ(ExportAs(pq7test::WorkedExample(), "SQUARE.EPS"), RESULT_OK);
    const std::string text = ReadFile(directory.PosixName("SQUARE.EPS"));
    EXPECT_EQ(text, pq7test::workedexample::FILE_TEXT);
    // 19 lines that every document here gets, plus 9 for the example's single path.
    EXPECT_EQ(Lines(text).size(), 28u);
    // The order is part of the check: both feature queries come before the dialog, the path count
    // is asked for only after it, and the abort question comes before the path is fetched.
    const std::vector<std::string> expected = {
        "call 1",
        "service query 5 -> 1",
        "service query 6 -> 1",
        "dialog",
        "dialog-end result=1",
        "service path-count -> 1",
        "abort",
        "service get-path 1 -> handle",
        "service data-size -> 208",
        "progress 1 1",
        "result 0"};
    EXPECT_EQ(Events(), expected);
    // Only the new file is left in the directory.
    EXPECT_EQ(directory.Files(), std::vector<std::string>{"SQUARE.EPS"});
}

TEST_F(ExportTest, ADocumentWithoutPathsGivesNineteenLines) {
    host::Document document = pq7test::WorkedExample();
    document.paths.clear();
    EXPECT_EQ(ExportAs(document, "EMPTY.EPS"), RESULT_OK);
    const std::vector<std::string> lines = Lines(ReadFile(directory.PosixName("EMPTY.EPS")));
    // An ASSERT, because the indexes below reach 18 and would run past a shorter list.
    ASSERT_EQ(lines.size(), 19u);
    EXPECT_EQ(lines[16], "%%Note:");
    EXPECT_EQ(lines[17], "%%Trailer");
    EXPECT_EQ(lines[18], "%%EOF");
    // Both belong to the handling of a path, so with no paths neither is logged.
    EXPECT_FALSE(Logged("abort"));
    EXPECT_FALSE(Logged("progress"));
}

TEST_F(ExportTest, ALetterPageGivesItsBoundingBox) {
    host::Document document = pq7test::WorkedExample();
    document.columns = 612;
    document.rows = 792;
    EXPECT_EQ(ExportAs(document, "LETTER.EPS"), RESULT_OK);
    const std::vector<std::string> lines = Lines(ReadFile(directory.PosixName("LETTER.EPS")));
    ASSERT_GE(lines.size(), 7u);
    // The resolution is left as in the worked example, where one pixel makes one point, so the
    // numbers equal columns and rows.
    EXPECT_EQ(lines[5], "%%BoundingBox: 0 0 612 792");
    EXPECT_EQ(lines[6], "%VQ3_Cropmarks: 0 0 612 792");
    EXPECT_EQ(lines[17], "153 594 m");  // 0.25 x 612, 0.75 x 792
}

TEST_F(ExportTest, ANullPathAmongThreeIsSkippedWithItsProgress) {
    host::Document document = pq7test::WorkedExample();
    document.paths.push_back({"Gone", std::nullopt});
    // Appending an element of the same vector is allowed, even when the vector has to grow.
    document.paths.push_back(document.paths[0]);
    EXPECT_EQ(ExportAs(document, "THREE.EPS"), RESULT_OK);
    const std::vector<std::string> lines = Lines(ReadFile(directory.PosixName("THREE.EPS")));
    // The two real paths give 9 lines each beyond the 19 common ones, and the null path gives
    // none.
    EXPECT_EQ(lines.size(), 28u + 9u);
    std::vector<std::string> calls;
    for (const std::string& event : Events()) {
        if (event == "abort" || event.rfind("progress", 0) == 0 ||
            event.rfind("service get-path", 0) == 0) {
            calls.push_back(event);
        }
    }
    // The path without data still has its abort question and its progress step, so the progress
    // reaches 3 of 3.
    const std::vector<std::string> expected = {
        "abort", "service get-path 1 -> handle", "progress 1 3",
        "abort", "service get-path 2 -> null", "progress 2 3",
        "abort", "service get-path 3 -> handle", "progress 3 3"};
    EXPECT_EQ(calls, expected);
}

// Each refusal comes before the dialog and leaves every file as it was,
// including the file of an earlier export.
TEST_F(ExportTest, RefusalsBeforeTheDialogTouchNoFile) {
    // Gives the refusals below a file of the proposed name that they could damage.
    ASSERT_EQ(ExportAs(pq7test::WorkedExample(), "SQUARE.EPS"), RESULT_OK);
    WriteFile(directory.PosixName("OTHER.EPS"), "other");
    const std::vector<std::string> filesBefore = directory.Files();

    struct Refusal {
        const char* what;
        host::Document document;
        const char* message;
    };
    host::Document noCount = pq7test::WorkedExample();
    noCount.offersPathCount = false;
    host::Document noData = pq7test::WorkedExample();
    noData.offersPathData = false;
    host::Document tooWide = pq7test::WorkedExample();
    tooWide.columns = 32767;
    // The resolution has 16 fraction bits, so this is 71 pixels per inch. 32767 columns then come
    // to 32767 x 72 / 71, about 33228 points: the pixel count fits 16 signed bits, the size in
    // points doesn't.
    tooWide.hResolution = 71 * 65536;
    host::Document tooHigh = pq7test::WorkedExample();
    tooHigh.rows = 32767;
    tooHigh.vResolution = 71 * 65536;
    const Refusal refusals[] = {
        {"no path count", noCount, "Sorry, path export requires Tintorama 2.5 specific features"},
        {"no path data", noData, "Sorry, path export requires Tintorama 2.5 specific features"},
        {"too wide", tooWide, "The document is too big for Vectorsmith's coordinate space"},
        {"too high", tooHigh, "The document is too big for Vectorsmith's coordinate space"},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.what);
        // Each refusal must add exactly one box, so the count is taken before the call.
        const std::size_t boxes = driver_.Boxes().size();
        // The dialog would be answered with the earlier export's name.
        EXPECT_EQ(ExportAs(refusal.document, "SQUARE.EPS"), RESULT_STOPPED);
        ASSERT_EQ(driver_.Boxes().size(), boxes + 1);
        EXPECT_EQ(driver_.Boxes().back().text, refusal.message);
        EXPECT_EQ(driver_.Boxes().back().owner, host_.Window());
        EXPECT_FALSE(Logged("dialog"));
        EXPECT_FALSE(Logged("service path-count"));
        // The list of names would show a leftover extra file; the two content checks after it show
        // a changed one.
        EXPECT_EQ(directory.Files(), filesBefore);
        EXPECT_EQ(ReadFile(directory.PosixName("SQUARE.EPS")), pq7test::workedexample::FILE_TEXT);
        EXPECT_EQ(ReadFile(directory.PosixName("OTHER.EPS")), "other");
        // The unused answers are dropped for the next case.
        driver_ = pq7test::ScriptedDriver();
    }
}

TEST_F(ExportTest, ACancelledDialogLeavesTheProposedFileAlone) {
    const std::filesystem::path previous = std::filesystem::current_path();
    // The dialog's proposed name has no directory, so the current one is moved to where the file
    // "mine" lies. A cancelled export that wrote anyway would hit that file.
    std::filesystem::current_path(directory.Path());
    WriteFile(directory.PosixName("SQUARE.eps"), "mine");
    host_.SetDocument(pq7test::WorkedExample());
    driver_.PressEscape();
    ClearEventLog();
    const std::int16_t result = host_.Call(SEL_START);
    // Restored before the checks, so that a failing ASSERT can't leave the process in the scratch
    // directory.
    std::filesystem::current_path(previous);
    EXPECT_EQ(result, RESULT_STOPPED);
    ASSERT_FALSE(driver_.Dialogs().empty());
    EXPECT_TRUE(driver_.Boxes().empty());
    EXPECT_FALSE(Logged("service path-count"));
    EXPECT_EQ(directory.Files(), std::vector<std::string>{"SQUARE.eps"});
    EXPECT_EQ(ReadFile(directory.PosixName("SQUARE.eps")), "mine");
}

TEST_F(ExportTest, DecliningTheOverwriteQuestionKeepsTheFile) {
    WriteFile(directory.PosixName("OLD.EPS"), "old");
    host_.SetDocument(pq7test::WorkedExample());
    driver_.Type(FILEDLG_EDT1, directory.DosName("OLD.EPS"));
    driver_.PressEnter();
    driver_.AnswerBox(IDCANCEL);
    // Declining the question leads back to the open dialog, which needs an answer of its own
    // before the call can return.
    driver_.PressEscape();
    EXPECT_EQ(host_.Call(SEL_START), RESULT_STOPPED);
    ASSERT_EQ(driver_.Boxes().size(), 1u);
    EXPECT_EQ(driver_.Boxes()[0].text, "The File exists. Overwrite it?");
    // MB_OKCANCEL (0x01) together with MB_ICONQUESTION (0x20).
    EXPECT_EQ(driver_.Boxes()[0].style, 0x0021);
    EXPECT_EQ(ReadFile(directory.PosixName("OLD.EPS")), "old");
    EXPECT_EQ(directory.Files(), std::vector<std::string>{"OLD.EPS"});
}

TEST_F(ExportTest, ConfirmingTheOverwriteQuestionReplacesTheFile) {
    WriteFile(directory.PosixName("OLD.EPS"), "old");
    // Queued ahead of the dialog's input although it is used after it; the driver takes box
    // answers separately from keys.
    driver_.AnswerBox(IDOK);
    EXPECT_EQ(ExportAs(pq7test::WorkedExample(), "OLD.EPS"), RESULT_OK);
    ASSERT_EQ(driver_.Boxes().size(), 1u);
    const std::string text = ReadFile(directory.PosixName("OLD.EPS"));
    EXPECT_EQ(Lines(text)[2], "%%Title: (OLD.EPS)");
    // "OLD.EPS" is three characters shorter than "SQUARE.EPS", and the name stands in the file
    // once, in the title line.
    EXPECT_EQ(text.size(), pq7test::workedexample::FILE_TEXT.size() - 3);
    EXPECT_EQ(directory.Files(), std::vector<std::string>{"OLD.EPS"});
}

// A document whose second path has a point the output cannot hold.
host::Document OutOfRange() {
    host::Document document = pq7test::WorkedExample();
    pq7test::SourcePath far;
    // Coordinates have 24 fraction bits and the vertical one comes first, so 0x7F000000 is 127
    // times the width. With 300 columns that is 38100 points.
    far.push_back({false, {{true, {0, 0}, {0, 0}, {0, 0}}, {true, {0, 0}, {0, 0x7F000000}, {0, 0}}}});
    // Put after the example's good path, so the failure comes when part of the output has already
    // been produced.
    document.paths.push_back({"Far", pq7test::BuildRecords(far)});
    document.columns = 300;  // 127 x 300 points
    return document;
}

TEST_F(ExportTest, ACoordinateFailureLeavesNoFileAndTheTargetIntact) {
    for (bool existing : {false, true}) {
        SCOPED_TRACE(existing ? "replacing a file" : "a new file");
        if (existing) WriteFile(directory.PosixName("FAR.EPS"), "before");
        if (existing) driver_.AnswerBox(IDOK);
        const std::size_t boxes = driver_.Boxes().size();
        EXPECT_EQ(ExportAs(OutOfRange(), "FAR.EPS"), RESULT_STOPPED);
        // With an existing file the overwrite question is the first box and the failure message
        // the second.
        ASSERT_EQ(driver_.Boxes().size(), boxes + (existing ? 2u : 1u));
        EXPECT_EQ(driver_.Boxes().back().text,
                  "The document is too big for Vectorsmith's coordinate space");
        EXPECT_EQ(ReadFile(directory.PosixName("FAR.EPS")), existing ? "before" : "<missing>");
        // Also shows that no partly written file stays behind under another name.
        EXPECT_EQ(directory.Files(),
                  existing ? std::vector<std::string>{"FAR.EPS"} : std::vector<std::string>{});
        // The first path was written before the stop; no progress for the second.
        EXPECT_TRUE(Logged("progress 1 2"));
        EXPECT_FALSE(Logged("progress 2 2"));
    }
}

TEST_F(ExportTest, AFullDiskLeavesNoFileAndTheTargetIntact) {
    for (bool existing : {false, true}) {
        SCOPED_TRACE(existing ? "replacing a file" : "a new file");
        if (existing) WriteFile(directory.PosixName("FULL.EPS"), "before");
        if (existing) driver_.AnswerBox(IDOK);
        // Set after the old file is written and before the export, so the failure falls within the
        // export's own output.
        FailWritesAfter(300);
        EXPECT_EQ(ExportAs(pq7test::WorkedExample(), "FULL.EPS"), RESULT_WRITE_ERROR);
        // Cleared within the loop, so the second round prepares its file with no fault pending.
        ClearFaults();
        EXPECT_EQ(ReadFile(directory.PosixName("FULL.EPS")), existing ? "before" : "<missing>");
        EXPECT_EQ(directory.Files(),
                  existing ? std::vector<std::string>{"FULL.EPS"} : std::vector<std::string>{});
    }
}

TEST_F(ExportTest, EveryPathOfTheLargestDocumentIsExported) {
    // 32767 paths, as many as the path count can name, each one open subpath
    // of one knot: a move line and "N".
    constexpr int PATHS = 32767;
    host::Document document = pq7test::WorkedExample();
    document.paths.clear();
    for (int i = 0; i < PATHS; ++i) {
        pq7test::RecordBuilder r;
        // Shifting by 8 makes the coordinate i / 65536 of the width, so each path has a point of
        // its own and a repeated or swapped path could be told apart.
        r.Length(3, 1).Corner(5, 0, static_cast<LONG>(i) << 8);
        document.paths.push_back({"Dot", r.bytes});
    }
    EXPECT_EQ(ExportAs(document, "MANY.EPS"), RESULT_OK);
    // Handing over this many paths must not run the host out of anything on the way.
    EXPECT_TRUE(host_.LastCallFaults().empty());
    const std::vector<std::string> lines = Lines(ReadFile(directory.PosixName("MANY.EPS")));
    // 19 + 2 x 32767 = 65553 lines, more than a 16-bit line count could hold.
    ASSERT_EQ(lines.size(), 19u + 2u * PATHS);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "N"), PATHS);
    // The last path's own point: 32766 / 65536 of the width of 100 points.
    EXPECT_EQ(lines[17 + 2 * (PATHS - 1)], "49.9969 100 m");
    EXPECT_TRUE(Logged("progress 32767 32767"));
}

// Holds every free selector but a few, for the length of a test.
class SelectorHog {
public:
    explicit SelectorHog(int left) {
        // Takes selectors until the allocation answers 0, then the next loop gives back the few
        // the test wants free. All of them refer to the same byte, since only their number
        // matters.
        for (WORD s = AllocSelectorFor(&byte_, 1); s != 0; s = AllocSelectorFor(&byte_, 1)) held_.push_back(s);
        for (int i = 0; i < left && !held_.empty(); ++i) {
            FreeSelectorFor(held_.back());
            held_.pop_back();
        }
    }
    ~SelectorHog() {
        // Runs on leaving the scope in any way, so later rounds and tests find the selectors free
        // again.
        for (WORD s : held_) FreeSelectorFor(s);
    }
    // A copy would free the same selectors a second time.
    SelectorHog(const SelectorHog&) = delete;
    SelectorHog& operator=(const SelectorHog&) = delete;

private:
    BYTE byte_ = 0;
    std::vector<WORD> held_;
};

TEST_F(ExportTest, RunningOutOfSelectorsIsAFailureNeverAQuietlyMissingPath) {
    // The module needs one selector for each service call and two at once
    // for a path's query; the host two for a path it hands over.
    struct Case {
        int left;
        std::int16_t result;
        bool fileWritten;
        // The host couldn't hand over the path and reports so itself, while the module's call
        // still ends well.
        bool hostFault;
    };
    // Four is the module's two during the path query plus the host's two. Below two the module
    // itself fails; with two or three the shortage falls on the host.
    const Case cases[] = {
        {0, RESULT_NO_MEMORY, false, false},  // the first service query
        {1, RESULT_NO_MEMORY, false, false},  // the path query's cell
        {2, RESULT_OK, true, true},           // the host: the path's data
        {3, RESULT_OK, true, true},           // the host: the path's cell
        {4, RESULT_OK, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        // Without the earlier round's file there is no overwrite question, for which no answer is
        // queued.
        std::filesystem::remove(directory.PosixName("SQUARE.EPS"));
        // Otherwise the error of the round before could pass for this one's.
        ClearPlatformLastError();
        std::int16_t result;
        {
            // Lives for the export alone; the selectors are back before the results are checked.
            SelectorHog hog(c.left);
            result = ExportAs(pq7test::WorkedExample(), "SQUARE.EPS");
        }
        EXPECT_EQ(result, c.result);
        if (result == RESULT_NO_MEMORY) {
            EXPECT_EQ(DescribePlatformLastError(), "no selector left (AllocSelector)");
        }
        EXPECT_EQ(host_.LastCallFaults(),
                  c.hostFault ? std::vector<std::string>{"no selector left to hand over path 1"}
                              : std::vector<std::string>{});
        const std::string text = ReadFile(directory.PosixName("SQUARE.EPS"));
        if (!c.fileWritten) {
            EXPECT_EQ(text, "<missing>");
        } else if (!c.hostFault) {
            EXPECT_EQ(text, pq7test::workedexample::FILE_TEXT);
        } else {
            EXPECT_EQ(Lines(text).size(), 19u);  // the host said so: the path is not in it
        }
        // A failed export must leave the directory empty, with no partial file under any name.
        EXPECT_EQ(directory.Files().size(), c.fileWritten ? 1u : 0u);
    }
}

TEST_F(ExportTest, TheRicherDocumentMatchesItsGoldenFile) {
    EXPECT_EQ(ExportAs(pq7test::SegmentForms(), "FORMS.EPS"), RESULT_OK);
    const std::string golden = ReadFile(std::string(PQ7_GOLDEN_DIR) + "/forms.eps");
    // ReadFile gives this text for a file that isn't there. Checked first, so an absent golden
    // file is reported as such and not as a difference in the output.
    ASSERT_NE(golden, "<missing>") << "run tests/e2e/regenerate_golden.sh";
    EXPECT_EQ(ReadFile(directory.PosixName("FORMS.EPS")), golden);
}

TEST_F(ExportTest, TheWorkedExampleMatchesItsGoldenFile) {
    EXPECT_EQ(ExportAs(pq7test::WorkedExample(), "SQUARE.EPS"), RESULT_OK);
    const std::string golden = ReadFile(std::string(PQ7_GOLDEN_DIR) + "/square.eps");
    ASSERT_NE(golden, "<missing>") << "run tests/e2e/regenerate_golden.sh";
    EXPECT_EQ(ReadFile(directory.PosixName("SQUARE.EPS")), golden);
    // The golden file is the worked example's own text, as written out in
    // the test support.
    EXPECT_EQ(golden, pq7test::workedexample::FILE_TEXT);
}

}  // namespace
