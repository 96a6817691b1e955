// The file dialog: what it shows, the hook seeing messages first, the OK
// processing (full DOS name, missing directory, a buffer too small, the
// default extension, patterns and directories typed), Cancel, the current
// directory afterwards, and refused requests. Not tested here: the module's
// own hook and its overwrite question (tests/output/save_dialog_test).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sys/stat.h>
#include <vector>

#include "platform/commdlg.h"
#include "platform/user/file_names.h"
#include "platform/driver.h"
#include "platform/farptr.h"
#include "platform/host_calls.h"
#include "platform/kernel.h"
#include "tests/support/dialog_fixture.h"
#include "tests/support/files.h"
#include "tests/support/scripted_driver.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* TITLE = "Export paths to file:";
constexpr char FILTER[] = "EPS (*.EPS)\0*.EPS\0";
constexpr DWORD MODULE_FLAGS = 0x0000C826;  // as the module asks

struct HookCall {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    std::string fileBuffer;  // the request's file buffer at the time
    std::string editText;
    const void* request;     // what lParam resolves to, for WM_INITDIALOG
};
std::vector<HookCall>& HookCalls() {
    static std::vector<HookCall> calls;
    return calls;
}
OPENFILENAME*& CurrentRequest() {
    static OPENFILENAME* request = nullptr;
    return request;
}
// What the hook answers, by message and command.
BOOL (*hookAnswer)(HWND, UINT, WPARAM) = nullptr;

BOOL RecordingHook(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    char edit[300];
    GetDlgItemText(dialog, FILEDLG_EDT1, edit, sizeof edit);
    const void* request =
        message == WM_INITDIALOG ? ResolveFar(static_cast<FARPTR>(lParam), sizeof(OPENFILENAME)) : nullptr;
    HookCalls().push_back({message, wParam, lParam, CurrentRequest()->lpstrFile, edit, request});
    return hookAnswer != nullptr ? hookAnswer(dialog, message, wParam) : FALSE;
}

// Like the module's hook on OK: the typed text into the buffer, EndDialog
// with 1, and 0 so that the dialog's own processing follows.
BOOL EndLikeTheModule(HWND dialog, UINT message, WPARAM wParam) {
    if (message == WM_COMMAND && wParam == IDOK) {
        GetDlgItemText(dialog, FILEDLG_EDT1, CurrentRequest()->lpstrFile, 255);
        EndDialog(dialog, 1);
    }
    return FALSE;
}

// A scripted user who keeps every view of the dialog shown, where the
// scripted driver keeps the last of each dialog.
struct ViewLog : pq7test::ScriptedDriver {
    void ShowDialog(const DialogView& d) override {
        pq7test::ScriptedDriver::ShowDialog(d);
        views.push_back(d);
    }
    std::vector<DialogView> views;
};

class FileDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"SQUARE.EPS", "round.eps", "notes.txt", "Eps", "x.EPS.bak"}) Touch(root_ + "/" + name);
        fs::create_directory(root_ + "/sub");
        fs::create_directory(root_ + "/dir.eps");
        Touch(root_ + "/sub/INNER.EPS");

        owner_ = pq7test::MakeOwnerWindow();
        SetUserDriver(&driver_);
        HookCalls().clear();
        hookAnswer = nullptr;
        std::strcpy(file_, "PHOTO.eps");
        request_ = OPENFILENAME{};
        request_.lStructSize = 72;
        request_.hwndOwner = owner_;
        request_.lpstrFilter = FILTER;
        request_.lpstrFile = file_;
        request_.nMaxFile = 255;
        request_.lpstrTitle = TITLE;
        request_.Flags = MODULE_FLAGS;
        request_.lpstrDefExt = "*.EPS";
        request_.lpfnHook = RecordingHook;
        CurrentRequest() = &request_;
    }
    void TearDown() override {
        SetUserDriver(nullptr);
        DestroyWindow(owner_);
        EXPECT_TRUE(here_.Leave());
    }
    static void Touch(const std::string& path) { std::ofstream(path) << "x"; }
    static std::string Cwd() {
        char here[PATH_MAX];
        return getcwd(here, sizeof here) != nullptr ? here : "";
    }
    std::string Dos(const std::string& relative) const { return PosixToDosName(root_ + "/" + relative); }
    const DialogView& LastView() const { return driver_.Dialogs().back(); }
    static const ControlView* Control(const DialogView& view, int id) {
        for (const ControlView& c : view.controls) {
            if (c.id == id) return &c;
        }
        return nullptr;
    }

    pq7test::ScratchCurrentDirectory here_;
    const std::string root_ = here_.Path();
    HWND owner_ = 0;
    pq7test::ScriptedDriver driver_;
    char file_[256] = {};
    OPENFILENAME request_{};
};

TEST_F(FileDialogTest, TheDialogShowsTitleFilterDirectoryMatchingFilesAndTheDefaultName) {
    driver_.PressEscape();
    EXPECT_EQ(GetOpenFileName(&request_), 0);
    ASSERT_EQ(driver_.Dialogs().size(), 1u);
    const DialogView& view = driver_.Dialogs()[0];
    EXPECT_EQ(view.caption, TITLE);
    EXPECT_EQ(view.owner, owner_);
    ASSERT_NE(Control(view, FILEDLG_EDT1), nullptr);
    EXPECT_EQ(Control(view, FILEDLG_EDT1)->className, "EDIT");
    EXPECT_EQ(Control(view, FILEDLG_EDT1)->text, "PHOTO.eps");
    ASSERT_NE(Control(view, FILEDLG_STC1), nullptr);
    EXPECT_EQ(Control(view, FILEDLG_STC1)->text, PosixToDosName(root_));
    ASSERT_NE(Control(view, FILEDLG_CMB1), nullptr);
    EXPECT_EQ(Control(view, FILEDLG_CMB1)->text, "EPS (*.EPS)");
    ASSERT_NE(Control(view, FILEDLG_LST1), nullptr);
    EXPECT_EQ(Control(view, FILEDLG_LST1)->className, "LISTBOX");
    ASSERT_NE(Control(view, IDOK), nullptr);
    ASSERT_NE(Control(view, IDCANCEL), nullptr);
    // The parent and the folders first, then the files that match, without
    // regard to case, sorted the same way.
    EXPECT_EQ(view.listItems,
              (std::vector<std::string>{"[..]", "[dir.eps]", "[sub]", "round.eps", "SQUARE.EPS"}));
}

TEST_F(FileDialogTest, TheHookSeesEveryMessageFirst) {
    driver_.Type(FILEDLG_EDT1, "NEW.EPS");
    driver_.PressEnter();
    EXPECT_EQ(GetOpenFileName(&request_), 1);
    ASSERT_EQ(HookCalls().size(), 3u);
    const HookCall& init = HookCalls()[0];
    EXPECT_EQ(init.message, WM_INITDIALOG);
    // The dialog has filled its controls; lParam reaches the request.
    EXPECT_EQ(init.editText, "PHOTO.eps");
    EXPECT_EQ(init.request, &request_);
    EXPECT_EQ(HookCalls()[1].message, WM_COMMAND);
    EXPECT_EQ(HookCalls()[1].wParam, FILEDLG_EDT1);
    // The OK reaches the hook before the dialog has touched the buffer.
    EXPECT_EQ(HookCalls()[2].message, WM_COMMAND);
    EXPECT_EQ(HookCalls()[2].wParam, IDOK);
    EXPECT_EQ(HookCalls()[2].fileBuffer, "PHOTO.eps");
    EXPECT_EQ(std::string(file_), Dos("NEW.EPS"));
    // The far pointer lived as long as the dialog.
    EXPECT_EQ(ResolveFar(static_cast<FARPTR>(init.lParam), 1), nullptr);
}

TEST_F(FileDialogTest, ANonzeroHookAnswerKeepsTheDialogFromProcessingTheMessage) {
    hookAnswer = [](HWND, UINT message, WPARAM wParam) -> BOOL {
        return message == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL);
    };
    driver_.Type(FILEDLG_EDT1, "NEW.EPS");
    driver_.PressEnter();
    driver_.PressEscape();
    // Neither OK nor Cancel did anything: the script ran out.
    EXPECT_EQ(GetOpenFileName(&request_), 0);
    EXPECT_EQ(driver_.PendingInputs(), 0u);
    EXPECT_EQ(std::string(file_), "PHOTO.eps");
    EXPECT_TRUE(driver_.Boxes().empty());
}

// Whatever the dialog does to a typed name, the hook reads at OK the very
// name the dialog then returns: the question it asks is about the file that
// is written.
TEST_F(FileDialogTest, TheHookSeesAtOkTheFullDosNameTheDialogReturns) {
    hookAnswer = EndLikeTheModule;
    struct Case {
        std::string typed;
        std::string expected;
    };
    const Case cases[] = {
        {"NEW.EPS", Dos("NEW.EPS")},
        {"  sub\\A.EPS ", Dos("sub/A.EPS")},
        {"sub/../B.EPS", Dos("B.EPS")},
        {Dos("C.EPS"), Dos("C.EPS")},
        {"z:" + Dos("D.EPS").substr(2), Dos("D.EPS")},
        // The default extension is a pattern ("*.EPS"): the file type's
        // extension goes on, in lower case as the proposed names have it.
        {"PLAIN", Dos("PLAIN.eps")},
        {"caf\xC3\xA9", Dos("caf\xC3\xA9.eps")},
        {"round.eps", Dos("round.eps")},
        // Blanks and tabs around, "." and "..", both separators: all name
        // SQUARE.EPS.
        {"SQUARE.EPS ", Dos("SQUARE.EPS")},
        {" \tSQUARE.EPS\t", Dos("SQUARE.EPS")},
        {"./sub/../SQUARE.EPS", Dos("SQUARE.EPS")},
        {"nosuch\\..\\SQUARE.EPS", Dos("SQUARE.EPS")},
        {"sub/..\\.\\SQUARE.EPS", Dos("SQUARE.EPS")},
        {Dos("sub") + "\\\\..\\SQUARE.EPS  ", Dos("SQUARE.EPS")},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(chdir(root_.c_str()), 0);
        std::strcpy(file_, "PHOTO.eps");
        HookCalls().clear();
        driver_.Type(FILEDLG_EDT1, c.typed);
        driver_.PressEnter();
        EXPECT_EQ(GetOpenFileName(&request_), 1) << c.typed;
        EXPECT_EQ(std::string(file_), c.expected) << c.typed;
        std::vector<std::string> seenAtOk;
        for (const HookCall& call : HookCalls()) {
            if (call.message == WM_COMMAND && call.wParam == IDOK) seenAtOk.push_back(call.editText);
        }
        EXPECT_EQ(seenAtOk, std::vector<std::string>{c.expected}) << c.typed;
        const std::string name = c.expected.substr(c.expected.find_last_of('\\') + 1);
        EXPECT_EQ(std::string(file_ + request_.nFileOffset), name) << c.typed;
    }
    EXPECT_TRUE(driver_.Boxes().empty());
}

// OFN_NOREADONLYRETURN, as the module asks: a file nobody may write (mode
// 444, read-only for the superuser too) is refused with a box before the
// hook hears of OK, and the dialog stays open.
TEST_F(FileDialogTest, AReadOnlyFileIsToldAndTheDialogStaysOpen) {
    hookAnswer = EndLikeTheModule;
    ASSERT_EQ(chmod((root_ + "/SQUARE.EPS").c_str(), 0444), 0);
    driver_.Type(FILEDLG_EDT1, "SQUARE.EPS");
    driver_.PressEnter();
    driver_.AnswerBox(IDOK);
    driver_.PressEscape();
    EXPECT_EQ(GetOpenFileName(&request_), 0);
    ASSERT_EQ(driver_.Boxes().size(), 1u);
    EXPECT_EQ(driver_.Boxes()[0].text, Dos("SQUARE.EPS") + "\nThis file is read-only: you may not write it.\nChoose another name.");
    for (const HookCall& call : HookCalls()) EXPECT_FALSE(call.message == WM_COMMAND && call.wParam == IDOK);
    EXPECT_EQ(std::string(file_), "PHOTO.eps");
    // Without the flag the dialog takes it; what then happens to it is the
    // caller's.
    request_.Flags &= ~OFN_NOREADONLYRETURN;
    driver_.Type(FILEDLG_EDT1, "SQUARE.EPS");
    driver_.PressEnter();
    EXPECT_EQ(GetOpenFileName(&request_), 1);
    EXPECT_EQ(std::string(file_), Dos("SQUARE.EPS"));
}

TEST_F(FileDialogTest, ADefaultExtensionWithoutWildcardGoesOnANameWithoutOne) {
    request_.lpstrDefExt = "EPS";
    const std::pair<std::string, std::string> cases[] = {
        {"PLAIN", "PLAIN.EPS"}, {"NAME.TXT", "NAME.TXT"}, {"sub\\IN", "sub\\IN.EPS"}};
    for (const auto& [typed, expected] : cases) {
        ASSERT_EQ(chdir(root_.c_str()), 0);
        driver_.Type(FILEDLG_EDT1, typed);
        driver_.PressEnter();
        EXPECT_EQ(GetOpenFileName(&request_), 1);
        EXPECT_EQ(std::string(file_), PosixToDosName(root_) + "\\" + expected);
    }
    const std::string full = file_;
    EXPECT_EQ(request_.nFileExtension, full.size() - 3);
}

// An extension given as a pattern comes from the file type only when that
// type names exactly one extension.
TEST_F(FileDialogTest, AnExtensionGivenAsAPatternIsTheFileTypesOwn) {
    struct Case {
        const char* filter;
        const char* defaultExtension;
        const char* expected;  // for "PLAIN"
    };
    const Case cases[] = {
        {"EPS (*.EPS)\0*.EPS\0", "*.EPS", "PLAIN.eps"},
        {"Both\0*.EPS;*.AI\0", "*.EPS", "PLAIN"},
        {"All\0*.*\0", "*.*", "PLAIN"},
        {"EPS (*.EPS)\0*.EPS\0", "", "PLAIN"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(chdir(root_.c_str()), 0);
        std::strcpy(file_, "PHOTO.eps");
        request_.lpstrFilter = c.filter;
        request_.lpstrDefExt = c.defaultExtension;
        driver_.Type(FILEDLG_EDT1, "PLAIN");
        driver_.PressEnter();
        EXPECT_EQ(GetOpenFileName(&request_), 1) << c.filter;
        EXPECT_EQ(std::string(file_), Dos(c.expected)) << c.filter;
    }
}

TEST_F(FileDialogTest, AMissingDirectoryIsToldAndTheDialogStaysOpen) {
    hookAnswer = EndLikeTheModule;
    driver_.Type(FILEDLG_EDT1, "missing\\X.EPS");
    driver_.PressEnter();
    driver_.AnswerBox(IDOK);
    driver_.Type(FILEDLG_EDT1, "sub\\X.EPS");
    driver_.PressEnter();
    EXPECT_EQ(GetOpenFileName(&request_), 1);
    ASSERT_EQ(driver_.Boxes().size(), 1u);
    const MessageBoxView& box = driver_.Boxes()[0];
    EXPECT_EQ(box.owner, driver_.Dialogs().at(0).dialog);
    EXPECT_EQ(box.caption, TITLE);
    EXPECT_EQ(box.style, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_NE(box.text.find("missing\\X.EPS"), std::string::npos) << box.text;
    EXPECT_NE(box.text.find("Path does not exist."), std::string::npos) << box.text;
    EXPECT_EQ(std::string(file_), Dos("sub/X.EPS"));

    // Without OFN_PATHMUSTEXIST the name is taken.
    ASSERT_EQ(chdir(root_.c_str()), 0);
    request_.Flags &= ~OFN_PATHMUSTEXIST;
    driver_.Type(FILEDLG_EDT1, "missing\\X.EPS");
    driver_.PressEnter();
    EXPECT_EQ(GetOpenFileName(&request_), 1);
    EXPECT_EQ(std::string(file_), Dos("missing/X.EPS"));
    EXPECT_EQ(Cwd(), root_);
}

TEST_F(FileDialogTest, AFullNameThatDoesNotFitTheBufferIsToldAndTheDialogStaysOpen) {
    hookAnswer = EndLikeTheModule;
    const std::string full = Dos("LONGNAME.EPS");
    for (DWORD room : {static_cast<DWORD>(full.size()), static_cast<DWORD>(full.size() + 1)}) {
        driver_ = pq7test::ScriptedDriver();
        request_.nMaxFile = room;
        std::strcpy(file_, "PHOTO.eps");
        driver_.Type(FILEDLG_EDT1, "LONGNAME.EPS");
        driver_.PressEnter();
        driver_.AnswerBox(IDOK);
        driver_.PressEscape();
        const bool fits = room > full.size();
        EXPECT_EQ(GetOpenFileName(&request_), fits ? 1 : 0) << room;
        EXPECT_EQ(driver_.Boxes().size(), fits ? 0u : 1u) << room;
        if (fits) {
            EXPECT_EQ(std::string(file_), full);
        } else {
            EXPECT_NE(driver_.Boxes()[0].text.find(full), std::string::npos);
            // The hook never saw this OK: the buffer holds what it held.
            EXPECT_EQ(std::string(file_), "PHOTO.eps");
        }
    }
}

TEST_F(FileDialogTest, CancelReturnsZeroAndLeavesBufferAndDirectory) {
    driver_.Type(FILEDLG_EDT1, "sub");
    driver_.PressEnter();  // enters sub
    driver_.PressEscape();
    EXPECT_EQ(GetOpenFileName(&request_), 0);
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(std::string(file_), "PHOTO.eps");
    EXPECT_EQ(Cwd(), root_);
}

TEST_F(FileDialogTest, TheCurrentDirectoryFollowsTheChosenFile) {
    hookAnswer = EndLikeTheModule;
    driver_.Type(FILEDLG_EDT1, "sub\\OUT.EPS");
    driver_.PressEnter();
    ASSERT_EQ(GetOpenFileName(&request_), 1);
    EXPECT_EQ(Cwd(), root_ + "/sub");
    // A name relative to the current directory now lands beside the chosen
    // file, as the module's names must.
    OFSTRUCT info{};
    const HFILE file = OpenFile("REL.EPS", &info, OF_CREATE);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_EQ(_lclose(file), 0);
    EXPECT_TRUE(fs::exists(root_ + "/sub/REL.EPS"));

    // With OFN_NOCHANGEDIR it stays where the dialog started.
    ASSERT_EQ(chdir(root_.c_str()), 0);
    request_.Flags |= OFN_NOCHANGEDIR;
    driver_.Type(FILEDLG_EDT1, "sub\\OUT.EPS");
    driver_.PressEnter();
    ASSERT_EQ(GetOpenFileName(&request_), 1);
    EXPECT_EQ(Cwd(), root_);
}

TEST_F(FileDialogTest, APatternOrADirectoryTypedChangesWhatTheListShows) {
    hookAnswer = EndLikeTheModule;
    ViewLog watcher;
    watcher.Type(FILEDLG_EDT1, "*.TXT");
    watcher.PressEnter();
    watcher.Type(FILEDLG_EDT1, "sub");
    watcher.PressEnter();
    watcher.Type(FILEDLG_EDT1, "*.eps");
    watcher.PressEnter();
    watcher.Type(FILEDLG_EDT1, "HERE.EPS");
    watcher.PressEnter();
    SetUserDriver(&watcher);
    ASSERT_EQ(GetOpenFileName(&request_), 1);
    EXPECT_TRUE(watcher.Boxes().empty());
    EXPECT_EQ(std::string(file_), Dos("sub/HERE.EPS"));

    // After each Enter the view shows what the list holds then.
    std::vector<std::vector<std::string>> lists;
    std::vector<std::string> directories;
    for (const DialogView& v : watcher.views) {
        if (lists.empty() || lists.back() != v.listItems) lists.push_back(v.listItems);
        const std::string dir = Control(v, FILEDLG_STC1)->text;
        if (directories.empty() || directories.back() != dir) directories.push_back(dir);
    }
    EXPECT_EQ(lists, (std::vector<std::vector<std::string>>{{"[..]", "[dir.eps]", "[sub]", "round.eps", "SQUARE.EPS"},
                                                             {"[..]", "[dir.eps]", "[sub]", "notes.txt"},
                                                             {"[..]"},
                                                             {"[..]", "INNER.EPS"}}));
    EXPECT_EQ(directories, (std::vector<std::string>{PosixToDosName(root_), PosixToDosName(root_ + "/sub")}));
    EXPECT_EQ(Cwd(), root_ + "/sub");
}

TEST_F(FileDialogTest, AnInvalidNameIsToldAndTheDialogStaysOpen) {
    hookAnswer = EndLikeTheModule;
    driver_.Type(FILEDLG_EDT1, "Q:\\X.EPS");
    driver_.PressEnter();
    driver_.Type(FILEDLG_EDT1, "");
    driver_.PressEnter();  // an empty name does nothing
    driver_.PressEscape();
    EXPECT_EQ(GetOpenFileName(&request_), 0);
    ASSERT_EQ(driver_.Boxes().size(), 1u);
    EXPECT_NE(driver_.Boxes()[0].text.find("Q:\\X.EPS"), std::string::npos);
}

TEST_F(FileDialogTest, ARequestTheDialogCannotServeIsRefusedWithItsReason) {
    struct Case {
        const char* what;
        void (*spoil)(OPENFILENAME&);
        DWORD error;
    };
    const Case cases[] = {
        {"size", [](OPENFILENAME& r) { r.lStructSize = sizeof(OPENFILENAME); }, CDERR_STRUCTSIZE},
        {"hook", [](OPENFILENAME& r) { r.lpfnHook = nullptr; }, CDERR_NOHOOK},
        {"buffer", [](OPENFILENAME& r) { r.lpstrFile = nullptr; }, FNERR_INVALIDFILENAME},
        {"room", [](OPENFILENAME& r) { r.nMaxFile = 0; }, FNERR_INVALIDFILENAME},
        {"owner", [](OPENFILENAME& r) { r.hwndOwner = 0xFFF0; }, CDERR_INITIALIZATION},
    };
    for (const Case& c : cases) {
        OPENFILENAME spoilt = request_;
        c.spoil(spoilt);
        driver_.PressEnter();
        EXPECT_EQ(GetOpenFileName(&spoilt), 0) << c.what;
        EXPECT_EQ(CommDlgExtendedError(), c.error) << c.what;
        driver_ = pq7test::ScriptedDriver();
    }
    EXPECT_EQ(GetOpenFileName(nullptr), 0);
    EXPECT_TRUE(driver_.Dialogs().empty());
    EXPECT_TRUE(HookCalls().empty());
}

TEST_F(FileDialogTest, ADefaultNameWithoutItsNulIsReadOnlyUpToTheBuffersRoom) {
    std::memset(file_, 'A', sizeof file_);
    request_.nMaxFile = 8;
    driver_.PressEscape();
    EXPECT_EQ(GetOpenFileName(&request_), 0);
    EXPECT_EQ(Control(LastView(), FILEDLG_EDT1)->text, "AAAAAAAA");
}

// A folder of the list is opened with a double click (OpenItem) and the
// name field keeps the name; a file's double click takes it as OK does,
// through the hook.
TEST_F(FileDialogTest, AFolderOfTheListIsOpenedAndTheNameIsKept) {
    hookAnswer = EndLikeTheModule;
    driver_.OpenItem(FILEDLG_LST1, 2);  // [sub]
    driver_.OpenItem(FILEDLG_LST1, 0);  // [..]
    driver_.OpenItem(FILEDLG_LST1, 2);  // [sub] again
    driver_.OpenItem(FILEDLG_LST1, 7);  // no such item: nothing
    driver_.OpenItem(FILEDLG_LST1, 1);  // INNER.EPS
    ASSERT_EQ(GetOpenFileName(&request_), 1);
    EXPECT_EQ(std::string(file_), Dos("sub/INNER.EPS"));
    EXPECT_EQ(Cwd(), root_ + "/sub");
    // The hook saw the file's OK as a plain OK.
    ASSERT_FALSE(HookCalls().empty());
    EXPECT_EQ(HookCalls().back().wParam, static_cast<WPARAM>(IDOK));
}

TEST_F(FileDialogTest, EnteringAFolderKeepsTheProposedNameInTheField) {
    ViewLog watcher;
    watcher.OpenItem(FILEDLG_LST1, 2);  // [sub]: by the list
    watcher.Type(FILEDLG_EDT1, "..");   // back: typed
    watcher.PressEnter();
    watcher.PressEscape();
    SetUserDriver(&watcher);
    EXPECT_EQ(GetOpenFileName(&request_), 0);
    std::vector<std::string> names;
    for (const DialogView& v : watcher.views) {
        const std::string name = Control(v, FILEDLG_EDT1)->text;
        if (names.empty() || names.back() != name) names.push_back(name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"PHOTO.eps", "..", "PHOTO.eps"}));
    EXPECT_EQ(Cwd(), root_);
}

}  // namespace

namespace {

// A scripted user who does not look at the lists until told to.
class UserLookingAway : public pq7test::ScriptedDriver {
public:
    bool WantsLists() const override { return looking; }
    void ShowDialog(const DialogView& dialog) override {
        pq7test::ScriptedDriver::ShowDialog(dialog);
        seen.push_back(dialog.listItems);
        // The folder changes while nobody looks.
        if (onFirstShow) {
            onFirstShow();
            onFirstShow = nullptr;
        }
    }
    // Looks from the second input on.
    UserInput NextInput(const DialogView& dialog) override {
        seen.push_back(dialog.listItems);
        if (++inputs == 2) looking = true;
        return pq7test::ScriptedDriver::NextInput(dialog);
    }
    int inputs = 0;
    bool looking = false;
    std::function<void()> onFirstShow;
    std::vector<std::vector<std::string>> seen;
};

// The folder is read when someone looks at the list, not when the dialog
// opens: a name typed for a user who does not look costs no listing.
TEST_F(FileDialogTest, TheFolderIsReadOnlyWhenSomeoneLooksAtTheList) {
    UserLookingAway user;
    SetUserDriver(&user);
    user.onFirstShow = [this] { Touch(root_ + "/LATE.EPS"); };
    user.Type(FILEDLG_EDT1, "NEW");
    user.Type(FILEDLG_EDT1, "NEWER");
    user.Type(FILEDLG_EDT1, "NEW.EPS");
    user.PressEnter();
    EXPECT_EQ(GetOpenFileName(&request_), 1);
    ASSERT_GE(user.seen.size(), 5u);
    // Shown, then the first input and the view after it, without a look:
    // no list. Then the look: the folder as it is by then, with the file
    // made after the dialog opened.
    for (std::size_t i = 0; i < 4; ++i) EXPECT_TRUE(user.seen[i].empty()) << i;
    EXPECT_EQ(user.seen.back(),
              (std::vector<std::string>{"[..]", "[dir.eps]", "[sub]", "LATE.EPS", "round.eps", "SQUARE.EPS"}));
}

}  // namespace

namespace {

// The list of a folder in one reading: links count as what they lead to
// (a dangling one is left out), names sort without regard to case however
// long their common start, and names differing in case only by their
// bytes.
TEST_F(FileDialogTest, AFolderIsListedInOneReadingInTheOrderPeopleExpect) {
    const std::string folder = root_ + "/many";
    fs::create_directory(folder);
    for (const char* name : {"drawing-number-0010.eps", "DRAWING-NUMBER-0002.EPS", "drawing-number-0002.eps",
                             "Drawing-Number-0002b.EPS", "b.EPS", "a.txt", "x\ty.EPS"}) {
        Touch(folder + "/" + name);
    }
    fs::create_directory(folder + "/Zeta");
    fs::create_directory(folder + "/alpha");
    fs::create_symlink(folder + "/alpha", folder + "/link-to-folder");
    fs::create_symlink(folder + "/b.EPS", folder + "/link.EPS");
    fs::create_symlink(folder + "/nowhere", folder + "/dangling.EPS");
    EXPECT_EQ(user::FolderListing(folder, "*.EPS"),
              (std::vector<std::string>{"[..]", "[alpha]", "[link-to-folder]", "[Zeta]", "b.EPS",
                                        "DRAWING-NUMBER-0002.EPS", "drawing-number-0002.eps",
                                        "Drawing-Number-0002b.EPS", "drawing-number-0010.eps", "link.EPS"}));
    const std::vector<std::string> root = user::FolderListing("/", "*.NONE");
    EXPECT_EQ(std::find(root.begin(), root.end(), "[..]"), root.end()) << "no parent at the root";
}

// The listing's order against the rule itself, on seeded random names
// that share long starts, differ in case, hold bytes on either side of the
// letters ('@', '[', '_', '`', '{'), digits and UTF-8 letters, and are of
// every length from 1 to 40: folded byte by byte (a shorter name first),
// then, between names alike but for case, by their bytes.
TEST_F(FileDialogTest, AListingIsInTheOrderOfTheRuleWhateverTheNames) {
    const auto ruleBefore = [](const std::string& a, const std::string& b) {
        const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
            const auto x = static_cast<unsigned char>(fold(a[i]));
            const auto y = static_cast<unsigned char>(fold(b[i]));
            if (x != y) return x < y;
        }
        if (a.size() != b.size()) return a.size() < b.size();
        return a < b;
    };
    const std::string pieces[] = {"a", "A", "z", "Z", "@", "[", "_", "`", "{", "0", "9", "-", ".",
                                  "\xC3\xA9", "\xC3\x89", "drawing-", "DRAWING-", "Drawing-number-"};
    for (const unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        const std::string folder = root_ + "/random" + std::to_string(seed);
        fs::create_directory(folder);
        unsigned state = seed;
        const auto next = [&state](unsigned below) {
            state = state * 1103515245u + 12345u;
            return (state >> 16) % below;
        };
        std::vector<std::string> made;
        for (int i = 0; i < 400; ++i) {
            std::string name = i % 2 == 0 ? "DRAWING-" : "";
            const unsigned parts = 1 + next(12);
            for (unsigned p = 0; p < parts && name.size() < 40; ++p) name += pieces[next(std::size(pieces))];
            if (name.size() > 40) name.resize(40);
            while (!name.empty() && static_cast<unsigned char>(name.back()) >= 0x80) name.pop_back();
            if (name.empty() || name == "." || name == ".." ||
                std::find(made.begin(), made.end(), name) != made.end()) {
                continue;
            }
            made.push_back(name);
            Touch(folder + "/" + name);
        }
        std::sort(made.begin(), made.end(), ruleBefore);
        made.insert(made.begin(), "[..]");
        EXPECT_EQ(user::FolderListing(folder, "*"), made);
    }
}

}  // namespace
