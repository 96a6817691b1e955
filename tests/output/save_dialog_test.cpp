// The save dialog: the request as the module fills it, the default name,
// the hook's overwrite question and what fileName holds afterwards. Not
// tested here: the platform's dialog itself (its own tests) and what the
// export then does with the name (export_e2e_test).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "entry/module_globals.h"
#include "output/save_dialog.h"
#include "platform/commdlg.h"
#include "platform/driver.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "tests/support/fake_host.h"
#include "tests/support/output_capture.h"
#include "tests/support/scripted_driver.h"

namespace {

using pq7test::FakeHost;
using pq7test::ScratchDirectory;

// What the request held while the dialog ran.
struct SeenRequest {
    OPENFILENAME request{};
    std::string file;     // the text of the file buffer
    std::string filter;   // the filter up to its double NUL, NULs kept
    std::string title;
    std::string defExt;
    bool fileIsFileName = false;
};

// Answers like the scripted driver and, when the dialog first shows,
// copies the request that fileDialog points to.
class RequestWatcher : public pq7test::ScriptedDriver {
public:
    void ShowDialog(const DialogView& dialog) override {
        pq7test::ScriptedDriver::ShowDialog(dialog);
        const OPENFILENAME* request = moduleGlobals.fileDialog;
        if (request == nullptr || seen.size() > 0) return;
        SeenRequest s;
        s.request = *request;
        s.file = request->lpstrFile != nullptr ? request->lpstrFile : "";
        s.fileIsFileName =
            request->lpstrFile == reinterpret_cast<char*>(moduleGlobals.outFile.fileName + 1);
        if (request->lpstrFilter != nullptr) {
            const char* p = request->lpstrFilter;
            while (*p != '\0') {
                const std::size_t n = std::strlen(p);
                s.filter.append(p, n + 1);
                p += n + 1;
            }
        }
        s.title = request->lpstrTitle != nullptr ? request->lpstrTitle : "";
        s.defExt = request->lpstrDefExt != nullptr ? request->lpstrDefExt : "";
        seen.push_back(s);
    }
    std::vector<SeenRequest> seen;
};

std::string FileNameText() {
    return std::string(reinterpret_cast<const char*>(moduleGlobals.outFile.fileName + 1));
}
int FileNameLength() { return moduleGlobals.outFile.fileName[0]; }

class SaveDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        pq7test::UseModuleStrings();
        host.Install();
        host.SetDocumentName("PHOTO.PSD");
        SetUserDriver(&driver);
    }
    void TearDown() override { SetUserDriver(nullptr); }

    pq7test::CurrentDirectoryKeeper keeper;
    FakeHost host;
    RequestWatcher driver;
    ScratchDirectory directory;
};

TEST_F(SaveDialogTest, TheRequestIsFilledAsTheDialogExpects) {
    driver.PressEscape();
    AskOutputFile();
    ASSERT_EQ(driver.seen.size(), 1u);
    const SeenRequest& s = driver.seen[0];
    EXPECT_EQ(s.request.lStructSize, 72u);
    EXPECT_EQ(s.request.hwndOwner, host.Window());
    EXPECT_EQ(s.request.hInstance, moduleGlobals.instance);
    EXPECT_EQ(s.filter, std::string("EPS (*.EPS)\0*.EPS\0", 18));
    EXPECT_EQ(s.request.lpstrCustomFilter, nullptr);
    EXPECT_EQ(s.request.nMaxCustFilter, 0u);
    EXPECT_EQ(s.request.nFilterIndex, 0u);
    EXPECT_TRUE(s.fileIsFileName);
    EXPECT_EQ(s.file, "PHOTO.eps");
    EXPECT_EQ(s.request.nMaxFile, 255u);
    EXPECT_EQ(s.request.lpstrFileTitle, nullptr);
    EXPECT_EQ(s.request.nMaxFileTitle, 0u);
    EXPECT_EQ(s.request.lpstrInitialDir, nullptr);
    EXPECT_EQ(s.title, "Export paths to file:");
    EXPECT_EQ(s.request.Flags, 0x0000C826u);
    EXPECT_EQ(s.defExt, "*.EPS");
    EXPECT_EQ(s.request.lCustData, 0);
    EXPECT_EQ(s.request.lpfnHook, &SAVEASDLG);
    EXPECT_EQ(s.request.lpTemplateName, nullptr);
    // The request lives only while the dialog runs.
    EXPECT_EQ(moduleGlobals.fileDialog, nullptr);
    // The user sees the title and the default name.
    ASSERT_FALSE(driver.Dialogs().empty());
    EXPECT_EQ(driver.Dialogs()[0].caption, "Export paths to file:");
}

TEST_F(SaveDialogTest, TheDefaultNameIsTheDocumentNameUpToItsFirstPoint) {
    const std::string longName(300, 'a');
    const std::pair<std::string, std::string> cases[] = {
        {"PHOTO.PSD", "PHOTO.eps"},
        {"Untitled-1", "Untitled-1.eps"},
        {"my.photo.psd", "my.eps"},
        {"photo.", "photo.eps"},
        {"", ".eps"},
        {".hidden", ".eps"},
        // More than fits the file buffer: the name part is cut so that the
        // extension stays, 254 characters in all.
        {longName, std::string(250, 'a') + ".eps"},
        {std::string(250, 'b') + ".psd", std::string(250, 'b') + ".eps"},
    };
    for (const auto& [document, expected] : cases) {
        host.SetDocumentName(document);
        driver.seen.clear();
        driver.PressEscape();
        EXPECT_EQ(AskOutputFile(), -1);
        ASSERT_EQ(driver.seen.size(), 1u) << document;
        EXPECT_EQ(driver.seen[0].file, expected) << document;
    }
}

TEST_F(SaveDialogTest, ANewNameEndsTheDialogWithoutAQuestion) {
    driver.Type(FILEDLG_EDT1, directory.DosName("NEW.EPS"));
    driver.PressEnter();
    EXPECT_EQ(AskOutputFile(), 0);
    EXPECT_TRUE(driver.Boxes().empty());
    EXPECT_EQ(FileNameText(), directory.DosName("NEW.EPS"));
    EXPECT_EQ(FileNameLength(), static_cast<int>(FileNameText().size()));
    EXPECT_EQ(pq7test::ReadFile(directory.PosixName("NEW.EPS")), "<missing>");
}

TEST_F(SaveDialogTest, CancelLeavesNoName) {
    driver.PressEscape();
    EXPECT_EQ(AskOutputFile(), -1);
    EXPECT_EQ(FileNameLength(), 0);
}

TEST_F(SaveDialogTest, AnExistingFileIsReplacedOnlyWhenTheUserSaysSo) {
    pq7test::WriteFile(directory.PosixName("OLD.EPS"), "old");
    const std::string name = directory.DosName("OLD.EPS");
    // Declined: the dialog stays open with the name; a second OK, confirmed,
    // ends it.
    driver.Type(FILEDLG_EDT1, name);
    driver.PressEnter();
    driver.AnswerBox(IDCANCEL);
    driver.PressEnter();
    driver.AnswerBox(IDOK);
    EXPECT_EQ(AskOutputFile(), 0);
    EXPECT_EQ(driver.PendingInputs(), 0u);
    EXPECT_EQ(driver.PendingAnswers(), 0u);
    ASSERT_EQ(driver.Boxes().size(), 2u);
    for (const MessageBoxView& box : driver.Boxes()) {
        EXPECT_EQ(box.text, "The File exists. Overwrite it?");
        EXPECT_EQ(box.caption, "Paths");
        EXPECT_EQ(box.style, 0x0021);
        // Owned by the dialog, not by the host window.
        EXPECT_NE(box.owner, host.Window());
        EXPECT_EQ(box.owner, driver.Dialogs().back().dialog);
    }
    EXPECT_EQ(FileNameText(), name);
    // The dialog only asks; the file is the export's business.
    EXPECT_EQ(pq7test::ReadFile(directory.PosixName("OLD.EPS")), "old");
}

TEST_F(SaveDialogTest, DecliningAndThenCancellingLeavesNoName) {
    pq7test::WriteFile(directory.PosixName("OLD.EPS"), "old");
    driver.Type(FILEDLG_EDT1, directory.DosName("OLD.EPS"));
    driver.PressEnter();
    driver.AnswerBox(IDCANCEL);
    driver.PressEscape();
    EXPECT_EQ(AskOutputFile(), -1);
    EXPECT_EQ(FileNameLength(), 0);
    EXPECT_EQ(driver.Boxes().size(), 1u);
}

TEST_F(SaveDialogTest, TheDialogIsCentredOverTheHostWindow) {
    driver.PressEscape();
    AskOutputFile();
    ASSERT_FALSE(driver.Dialogs().empty());
    const RECT r = driver.Dialogs()[0].rect;
    RECT owner;
    GetWindowRect(host.Window(), &owner);
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    int x = owner.left + std::max(0, (owner.right - owner.left) - w) / 2;
    if (x + w > GetSystemMetrics(SM_CXSCREEN)) x = std::max(0, GetSystemMetrics(SM_CXSCREEN) - w);
    int y = owner.top + std::max(0, (owner.bottom - owner.top) - h) / 2;
    if (y + h > GetSystemMetrics(SM_CYSCREEN)) y = std::max(0, GetSystemMetrics(SM_CYSCREEN) - h);
    EXPECT_EQ(r.left, x);
    EXPECT_EQ(r.top, y);
}

TEST_F(SaveDialogTest, FileExistsAsksThePlatform) {
    pq7test::WriteFile(directory.PosixName("HERE.EPS"), "x");
    EXPECT_TRUE(FileExists(directory.DosName("HERE.EPS").c_str()));
    EXPECT_FALSE(FileExists(directory.DosName("GONE.EPS").c_str()));
    EXPECT_FALSE(FileExists("Q:\\NODRIVE.EPS"));
}

}  // namespace
