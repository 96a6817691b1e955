// RunExport in the test's own process with a host block that is not zero
// around the six words a completed export clears. Not tested here: the
// document's text and the dialog's roads (tests/e2e/export_e2e_test), where the
// stand-in host's zero-filled block cannot show the clearing.
#include <gtest/gtest.h>

#include <optional>

#include "entry/host_records.h"
#include "entry/module_globals.h"
#include "export/run_export.h"
#include "output/out_file.h"
#include "platform/commdlg.h"
#include "platform/driver.h"
#include "platform/farptr.h"
#include "platform/test_hooks.h"
#include "tests/support/handler_run.h"
#include "tests/support/fake_host.h"
#include "tests/support/files.h"
#include "tests/support/output_capture.h"
#include "tests/support/scripted_driver.h"

namespace {

using pq7test::FakeHost;

class RunExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        pq7test::UseModuleStrings();
        host.Install();
        host.SetSize(100, 100, 72 * 65536, 72 * 65536);
        host.SetDocumentName("SQUARE.PSD");
        for (unsigned offset = 790; offset < 822; ++offset) host.Block()[offset] = 0xA5;
        SetUserDriver(&driver);
    }
    void TearDown() override { SetUserDriver(nullptr); }

    // RunExport as the dispatcher runs it: the code it stopped with, or none
    // when it returned.
    std::optional<int> Run() {
        const pq7test::HandlerEnd end = pq7test::RunAsHandler(RunExport);
        if (!end.finished) return std::nullopt;
        return end.thrownCode;
    }

    int Word(unsigned offset) { return GetLE16(host.Block().data() + offset); }

    pq7test::CurrentDirectoryKeeper keeper;
    FakeHost host;
    pq7test::ScriptedDriver driver;
    pq7test::ScratchDirectory directory;
};

TEST_F(RunExportTest, ACompletedExportClearsExactlyTheSixWords) {
    driver.Type(FILEDLG_EDT1, directory.DosName("SQUARE.EPS"));
    driver.PressEnter();
    EXPECT_EQ(Run(), RESULT_OK);
    for (unsigned offset = 802; offset < 814; offset += 2) EXPECT_EQ(Word(offset), 0) << offset;
    EXPECT_EQ(host.Block()[801], 0xA5);
    EXPECT_EQ(host.Block()[814], 0xA5);
    EXPECT_NE(pq7test::ReadFile(directory.PosixName("SQUARE.EPS")), "<missing>");
}

TEST_F(RunExportTest, OtherRoadsLeaveTheWordsAlone) {
    driver.PressEscape();
    EXPECT_EQ(Run(), std::nullopt);  // a cancel returns
    EXPECT_EQ(moduleGlobals.result, RESULT_STOPPED);
    host.Offer(6, false);
    EXPECT_EQ(Run(), RESULT_STOPPED);
    for (unsigned offset = 802; offset < 814; offset += 2) EXPECT_EQ(Word(offset), 0xA5A5);
    EXPECT_TRUE(directory.Files().empty());
}

// The file is settled before the words are cleared: an export whose last
// steps fail (the close that writes the last bytes out, the sync before the
// replace) hands -20 to the host with the words as they were, and leaves
// the old file.
TEST_F(RunExportTest, AFailedEndLeavesTheWordsAndTheOldFile) {
    struct Case {
        const char* what;
        void (*arm)();
    };
    const Case cases[] = {{"close fails", [] { FailNextClose(); }}, {"sync fails", [] { FailNextSync(); }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pq7test::WriteFile(directory.PosixName("SQUARE.EPS"), "before");
        driver.Type(FILEDLG_EDT1, directory.DosName("SQUARE.EPS"));
        driver.PressEnter();
        driver.AnswerBox(IDOK);
        ClearFaults();
        c.arm();
        EXPECT_EQ(Run(), RESULT_WRITE_ERROR);
        ClearFaults();
        for (unsigned offset = 802; offset < 814; offset += 2) EXPECT_EQ(Word(offset), 0xA5A5) << offset;
        EXPECT_EQ(pq7test::ReadFile(directory.PosixName("SQUARE.EPS")), "before");
        EXPECT_EQ(directory.Files(), std::vector<std::string>{"SQUARE.EPS"});
    }
}

}  // namespace
