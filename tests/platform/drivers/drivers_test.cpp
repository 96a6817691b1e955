// The scripted driver's log lines and views, and the batch driver's
// answers and printed texts. Not tested here: the terminal driver
// (terminal_driver_test drives it through a pseudo-terminal).
#include <gtest/gtest.h>
#include <stdio.h>

#include <cstring>

#include "platform/commdlg.h"
#include "platform/driver.h"
#include "platform/host_calls.h"
#include "platform/user.h"
#include "tests/support/dialog_fixture.h"
#include "tests/support/file_request.h"
#include "tests/support/scripted_driver.h"
#include "tests/support/template_bytes.h"

namespace {

// The format matches the handles in the log lines, at least four upper-case digits, so a handle of
// 0x104 gives 0x0104. That is six characters and the NUL, within the eight bytes.
std::string Hex4(HWND h) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", h);
    return text;
}

// Stands in for an about box. Enter, arriving as IDOK, or a left button press ends it with 0.
// Escape arrives as IDCANCEL, which falls through to FALSE, so the dialog stays open.
BOOL AboutLikeProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if ((message == WM_COMMAND && wParam == IDOK) || message == WM_LBUTTONDOWN) {
        EndDialog(dialog, 0);
        return TRUE;
    }
    // SWP_NOSIZE makes the two zeros after the position count for nothing; the size stays the
    // template's. The log lines below expect 320,240.
    if (message == WM_INITDIALOG) SetWindowPos(dialog, 0, 320, 240, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
    return FALSE;
}

class DriversTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The owner is made before the log is cleared, so a test's comparison of the whole log
        // starts from an empty one.
        owner_ = pq7test::MakeOwnerWindow();
        ClearEventLog();
    }
    void TearDown() override {
        // A scripted driver is a local of its test and is already destroyed here, so the pointer
        // to it must go before DestroyWindow runs.
        SetUserDriver(nullptr);
        DestroyWindow(owner_);
        ClearEventLog();
    }
    // Runs the dialog modally, so the template bytes need to live just until the call returns. The
    // result is 0 from EndDialog, or -1 when the driver gives up.
    int RunAbout() {
        const std::vector<BYTE> bytes = pq7test::BuildTemplate(pq7test::AboutLikeDialog());
        return DialogBoxIndirectParam(0, bytes.data(), static_cast<DWORD>(bytes.size()), owner_, AboutLikeProc, 0);
    }
    HWND owner_ = 0;
};

TEST_F(DriversTest, TheScriptedDriverLogsBoxesAndDialogsInOrderWithTheHostsLines) {
    pq7test::ScriptedDriver driver;
    SetUserDriver(&driver);
    // One answer is queued for two boxes, so the second shows what an empty queue gives. Inputs
    // are taken in order: Escape leaves the dialog open, and the click is still there to close it.
    driver.AnswerBox(IDOK);
    driver.PressEscape();   // the about box stays open
    driver.ClickAt(5, 5);   // and closes on a click
    LogEvent("call 0");
    EXPECT_EQ(MessageBox(owner_, "Say \"yes\"\\\nor\tnot\x01", "Paths", MB_OKCANCEL | MB_ICONQUESTION), IDOK);
    // Nothing queued: the box is answered Cancel.
    EXPECT_EQ(MessageBox(0, "second", "Paths", MB_OK | MB_ICONHAND), IDCANCEL);
    EXPECT_EQ(RunAbout(), 0);
    LogEvent("result 0");
    const std::string owner = Hex4(owner_);
    // The log escapes quotes, backslashes and control characters so that a box stays on one line,
    // while the view checked further down keeps the raw text. The size comes from 2 pixels a unit
    // here: 115 * 2 + 8 = 238 and 64 * 2 + 8 = 136.
    const std::vector<std::string> expected = {
        "call 0",
        "box owner=" + owner + " style=0x0021 caption=\"Paths\" text=\"Say \\\"yes\\\"\\\\\\nor\\tnot\\x01\" -> IDOK",
        "box owner=0x0000 style=0x0010 caption=\"Paths\" text=\"second\" -> IDCANCEL",
        // 115 x 64 dialog units in a 4-pixel frame, where WM_INITDIALOG put it.
        "dialog owner=" + owner + " caption=\"\" style=0x800000C0 at=320,240 size=238x136",
        "dialog-end result=0",
        "result 0",
    };
    EXPECT_EQ(GetEventLog(), expected);
    EXPECT_EQ(driver.PendingInputs(), 0u);
    EXPECT_EQ(driver.PendingAnswers(), 0u);
    ASSERT_EQ(driver.Boxes().size(), 2u);
    EXPECT_EQ(driver.Boxes()[0].text, "Say \"yes\"\\\nor\tnot\x01");
    ASSERT_EQ(driver.Dialogs().size(), 1u);
    EXPECT_EQ(driver.Dialogs()[0].controls.size(), 3u);
}

TEST_F(DriversTest, TheScriptedDriverKeepsOneViewPerDialogWithItsLastLook) {
    pq7test::ScriptedDriver driver;
    SetUserDriver(&driver);
    // The first dialog takes the give-up and returns -1; the Enter is left for the second, which
    // returns 0.
    driver.GiveUp();
    driver.PressEnter();
    EXPECT_EQ(RunAbout(), -1);
    EXPECT_EQ(RunAbout(), 0);
    ASSERT_EQ(driver.Dialogs().size(), 2u);
    EXPECT_NE(driver.Dialogs()[0].dialog, 0);
    EXPECT_EQ(driver.Dialogs()[1].rect.left, 320);
    // Two lines a dialog, its opening and its end, so index 1 is the end of the first.
    EXPECT_EQ(GetEventLog().size(), 4u);
    EXPECT_EQ(GetEventLog()[1], "dialog-end result=-1");
}

// Collects what the batch driver prints.
class Captured {
public:
    Captured() : stream_(open_memstream(&text_, &size_)) {}
    ~Captured() {
        // Closing comes before free, because the stream may still write to the buffer and move it
        // until it is closed.
        if (stream_ != nullptr) std::fclose(stream_);
        std::free(text_);
    }
    std::FILE* Stream() const { return stream_; }
    std::string Text() {
        // open_memstream brings text_ and size_ up to date on a flush or close, so neither may be
        // read before this.
        std::fflush(stream_);
        return std::string(text_, size_);
    }

private:
    char* text_ = nullptr;
    std::size_t size_ = 0;
    // Declared after text_ and size_: members are initialised in this order, and their
    // initialisers would otherwise overwrite what open_memstream stored.
    std::FILE* stream_;
};

// The batch driver in place while the object lives, made with options and
// printing into a capture of its own.
class BatchRun {
public:
    explicit BatchRun(BatchOptions options = BatchOptions{}) {
        // Replaces whatever stream the caller's options held; options is a copy, so the caller's
        // own is untouched.
        options.stream = out_.Stream();
        driver_ = MakeBatchDriver(options);
        SetUserDriver(driver_.get());
    }
    // The body runs before the members are destroyed, so the driver is unset while it still
    // exists.
    ~BatchRun() { SetUserDriver(nullptr); }
    BatchRun(const BatchRun&) = delete;
    BatchRun& operator=(const BatchRun&) = delete;
    // What it has printed so far.
    std::string Text() { return out_.Text(); }

private:
    // Declared before driver_, so the stream is open when the driver is made and closes after the
    // driver is gone.
    Captured out_;
    std::unique_ptr<UserDriver> driver_;
};

TEST_F(DriversTest, TheBatchDriverAnswersBoxesAsItsOptionsSayWithinTheBoxsButtons) {
    struct Case {
        UINT style;
        int option;
        int answer;
        const char* shown;
    };
    // Where the box lacks the option's button, the answer is one it does have: IDCANCEL on a plain
    // OK box gives OK, and IDOK on a Yes/No box gives No.
    const Case cases[] = {
        {MB_OKCANCEL, IDCANCEL, IDCANCEL, "<OK> <Cancel> -> Cancel"},
        {MB_OKCANCEL, IDOK, IDOK, "<OK> <Cancel> -> OK"},
        {MB_OK | MB_ICONHAND, IDCANCEL, IDOK, "<OK> -> OK"},
        {MB_YESNO, IDOK, IDNO, "<Yes> <No> -> No"},
        {MB_YESNO, IDYES, IDYES, "<Yes> <No> -> Yes"},
        {MB_YESNOCANCEL, IDNO, IDNO, "<Yes> <No> <Cancel> -> No"},
    };
    for (const Case& c : cases) {
        BatchOptions options;
        options.boxAnswer = c.option;
        BatchRun out(options);
        EXPECT_EQ(MessageBox(owner_, "The File exists. Overwrite it?", "Paths", c.style), c.answer);
        EXPECT_EQ(out.Text(), std::string("[Paths]\nThe File exists. Overwrite it?\n") + c.shown + "\n");
    }
}

TEST_F(DriversTest, TheBatchDriverClosesTheAboutBoxWithEnterAndPrintsIt) {
    BatchRun out;
    EXPECT_EQ(RunAbout(), 0);
    EXPECT_EQ(out.Text(), "Export Paths\nA copyright line that is long enough to wrap\nversion 1.0\n> Enter\n");
    // The event log gets the same lines as from the scripted driver.
    EXPECT_EQ(GetEventLog(), (std::vector<std::string>{"dialog owner=" + Hex4(owner_) +
                                                           " caption=\"\" style=0x800000C0 at=320,240 size=238x136",
                                                       "dialog-end result=0"}));
    // Without this the dialog's two lines would still stand before the box's line in the
    // comparison.
    ClearEventLog();
    MessageBox(owner_, "text", "Paths", MB_OK);
    EXPECT_EQ(GetEventLog(), std::vector<std::string>{"box owner=" + Hex4(owner_) +
                                                      " style=0x0000 caption=\"Paths\" text=\"text\" -> IDOK"});
}

// Handles no message, so neither Enter nor anything else ends the dialog and the driver has to
// give up, which returns -1.
BOOL NeverEnds(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

TEST_F(DriversTest, TheBatchDriverGivesUpADialogThatStaysOpen) {
    BatchRun out;
    const std::vector<BYTE> bytes = pq7test::BuildTemplate(pq7test::AboutLikeDialog());
    EXPECT_EQ(DialogBoxIndirectParam(0, bytes.data(), static_cast<DWORD>(bytes.size()), owner_, NeverEnds, 0), -1);
    EXPECT_NE(out.Text().find("> Enter\n> give up"), std::string::npos) << out.Text();
}

TEST_F(DriversTest, TheBatchDriverTypesTheFileNameIntoTheFileDialog) {
    for (bool type : {true, false}) {
        BatchOptions options;
        options.typeFileName = type;
        // Set in both rounds, so the second shows that typeFileName alone decides: with false the
        // default PHOTO.eps stays and comes back with the current directory in front.
        options.fileName = "Z:\\tmp\\OUT.EPS";
        BatchRun out(options);
        pq7test::FileRequest request(OFN_NOCHANGEDIR);
        request.request.hwndOwner = owner_;
        request.request.lpstrTitle = "Export paths to file:";
        ASSERT_EQ(request.Ask(), 1);
        const std::string expectedName = type ? "Z:\\tmp\\OUT.EPS" : GetCurrentDosDirectory() + "\\PHOTO.eps";
        EXPECT_EQ(std::string(request.file), expectedName);
        const std::string text = out.Text();
        // rfind from position 0 can match just at the start, so a result of 0 means the text
        // begins with these lines.
        EXPECT_EQ(text.rfind("[Export paths to file:]\nDirectory: " + GetCurrentDosDirectory() +
                                 "\nFile name: [PHOTO.eps]\n<OK>\n",
                             0),
                  0u)
            << text;
        EXPECT_NE(text.find("Type: [EPS (*.EPS)]\n"), std::string::npos) << text;
        const std::string typed = type ? "> type \"Z:\\tmp\\OUT.EPS\"\n" : "";
        EXPECT_NE(text.find("<Cancel>\n" + std::string("Type: [EPS (*.EPS)]\n") + typed + "> Enter\n"),
                  std::string::npos)
            << text;
    }
}

}  // namespace
