// ShowError, ShowAbout and AboutDialogProc with the scripted driver: the box
// texts, caption, style and owner; the about box's owner, template and
// placement, and which inputs close it. Not tested here: the about selector
// through the host (about_box_e2e_test) and CenterWindow's arithmetic
// (center_window_test).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "entry/host_records.h"
#include "entry/messages.h"
#include "tests/support/module_resources.h"
#include "platform/driver.h"
#include "platform/farptr.h"
#include "platform/host_calls.h"
#include "platform/user.h"
#include "tests/support/screen_size.h"
#include "tests/support/scripted_driver.h"

namespace {

// The box tests point moduleGlobals.hostBlock at a record in the fixture's own memory, queue the
// user's answers on a scripted driver, call the module and compare what the driver recorded. The
// fixture lays out the chain that leads to the owner window: block, far pointer, owner info,
// window handle. One global serves both kinds of block, so a test picks the layout with
// UseHostBlock or UseAboutBlock before the call. Answers are queued first as well, because a box
// or dialog runs to its end inside the call.
const char* const NEEDS_FEATURES = "Sorry, path export requires Tintorama 2.5 specific features";
const char* const TOO_BIG = "The document is too big for Vectorsmith's coordinate space";

// A host window, an OwnerInfo naming it, and a HostBlock and an AboutBlock
// that point to the OwnerInfo through far pointers.
class Messages : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(resources_.Loaded());
        pq7test::SetScreenSize(1024, 768);
        owner_ = CreateWindow("HOST", "Tintorama", WS_POPUP | WS_CAPTION, 100, 50, 640, 480, 0, 0,
                              0, nullptr);
        // The handle is stored as two little-endian bytes, the whole of ownerInfo_.
        PutLE16(ownerInfo_, owner_);
        ownerSelector_ = AllocSelectorFor(ownerInfo_, sizeof ownerInfo_);
        // The vector gets its full size before a selector is made for its storage. Growing it
        // later could move the bytes and leave the selector on freed memory; changing bytes in
        // place is fine, and one test does so.
        hostBlock_.assign(HostBlockLayout::minimumSize, 0);
        PutLE32(hostBlock_.data() + HostBlockLayout::ownerInfo, MAKEFARPTR(ownerSelector_, 0));
        hostSelector_ = AllocSelectorFor(hostBlock_.data(), static_cast<DWORD>(hostBlock_.size()));
        PutLE32(aboutBlock_ + AboutBlockLayout::ownerInfo, MAKEFARPTR(ownerSelector_, 0));
        aboutSelector_ = AllocSelectorFor(aboutBlock_, sizeof aboutBlock_);
        SetUserDriver(&driver_);
        // Clearing comes last, so that nothing logged while the fixture was built counts as a
        // result of the test.
        ClearEventLog();
    }
    // The driver is detached and the global zeroed first, so neither still refers to the fixture
    // when the selectors are freed and the members destroyed.
    void TearDown() override {
        SetUserDriver(nullptr);
        moduleGlobals.hostBlock = 0;
        FreeSelectorFor(aboutSelector_);
        FreeSelectorFor(hostSelector_);
        FreeSelectorFor(ownerSelector_);
        DestroyWindow(owner_);
    }
    void UseHostBlock() { moduleGlobals.hostBlock = MAKEFARPTR(hostSelector_, 0); }
    void UseAboutBlock() { moduleGlobals.hostBlock = MAKEFARPTR(aboutSelector_, 0); }
    // The results of the dialogs that ended, from the event log.
    static std::vector<std::string> DialogEnds() {
        std::vector<std::string> ends;
        for (const std::string& line : GetEventLog()) {
            // rfind with position 0 can match only at the start of the line, which makes it a
            // prefix test.
            if (line.rfind("dialog-end", 0) == 0) ends.push_back(line);
        }
        return ends;
    }

    pq7test::ModuleResources resources_;
    pq7test::ScriptedDriver driver_;
    HWND owner_ = 0;
    BYTE ownerInfo_[2] = {};
    BYTE aboutBlock_[AboutBlockLayout::minimumSize] = {};
    std::vector<BYTE> hostBlock_;
    WORD ownerSelector_ = 0, hostSelector_ = 0, aboutSelector_ = 0;
};

TEST_F(Messages, ErrorBoxShowsTheTextOfItsCode) {
    struct Case {
        INT16 code;
        const char* text;
    };
    // Only the first code has a text of its own. The plain numbers 0, -1 and 18000 check that
    // other codes fall back to the too-big text instead of showing an empty box.
    const Case cases[] = {{MSG_NEEDS_HOST_FEATURES, NEEDS_FEATURES},
                          {MSG_DOCUMENT_TOO_BIG, TOO_BIG},
                          {MSG_COORDINATE_TOO_BIG, TOO_BIG},
                          {0, TOO_BIG},
                          {-1, TOO_BIG},
                          {18000, TOO_BIG}};
    UseHostBlock();
    for (const Case& c : cases) {
        driver_.AnswerBox(IDOK);
        ShowError(c.code);
    }
    // This has to be an ASSERT: with fewer boxes than cases, the loop below would index past the
    // end.
    ASSERT_EQ(driver_.Boxes().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const MessageBoxView& box = driver_.Boxes()[i];
        EXPECT_EQ(box.text, cases[i].text) << cases[i].code;
        EXPECT_EQ(box.caption, "Paths");
        EXPECT_EQ(box.style, MB_OK | MB_ICONHAND);
        // The literal pins the number behind the two constants of the line above, so a wrong
        // constant in the platform header cannot pass unnoticed.
        EXPECT_EQ(box.style, 0x0010);
        EXPECT_EQ(box.owner, owner_);
    }
}

TEST_F(Messages, ErrorBoxWithoutAnOwnerInfoHasNoOwner) {
    // Only the far pointer is cleared, and the block itself stays valid. The error must still be
    // shown, with owner 0.
    PutLE32(hostBlock_.data() + HostBlockLayout::ownerInfo, 0);
    UseHostBlock();
    driver_.AnswerBox(IDOK);
    ShowError(MSG_DOCUMENT_TOO_BIG);
    ASSERT_EQ(driver_.Boxes().size(), 1u);
    EXPECT_EQ(driver_.Boxes()[0].owner, 0);
    EXPECT_EQ(driver_.Boxes()[0].text, TOO_BIG);
}

TEST_F(Messages, AboutBoxComesFromItsTemplateCentredOverTheOwner) {
    UseAboutBlock();
    driver_.PressEnter();
    ShowAbout();
    ASSERT_EQ(driver_.Dialogs().size(), 1u);
    const DialogView& about = driver_.Dialogs()[0];
    EXPECT_EQ(about.owner, owner_);
    EXPECT_EQ(about.style, 0x800000C0u);
    EXPECT_EQ(about.caption, "");
    std::vector<std::string> texts;
    for (const ControlView& control : about.controls) {
        EXPECT_EQ(control.className, "STATIC");
        EXPECT_EQ(control.style, 0x50020001u);
        EXPECT_EQ(control.id, -1);
        texts.push_back(control.text);
    }
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], "Export Paths to Vectorsmith");
    // The middle line is only required to hold some text; its wording can change without failing
    // this test.
    EXPECT_FALSE(texts[1].empty());
    EXPECT_EQ(texts[2], "version 1.0");
    // Over the owner's outer rectangle (100, 50) to (740, 530), half the free
    // space on each side.
    const INT16 width = static_cast<INT16>(about.rect.right - about.rect.left);
    // Width and height are measured from the box as placed, so the check follows the template's
    // size. An odd remainder loses its half pixel in the division: a width of 231 would give 409 /
    // 2 = 204.
    const INT16 height = static_cast<INT16>(about.rect.bottom - about.rect.top);
    EXPECT_EQ(about.rect.left, 100 + (640 - width) / 2);
    EXPECT_EQ(about.rect.top, 50 + (480 - height) / 2);
}

TEST_F(Messages, AboutBoxClosesOnEnterAndOnAClickButNotOnEscape) {
    struct Case {
        const char* name;
        std::vector<UserInput::Kind> inputs;
        const char* end;  // the dialog-end line
    };
    using K = UserInput::Kind;
    const Case cases[] = {
        {"Enter", {K::PressEnter}, "dialog-end result=0"},
        {"a click", {K::ClickAt}, "dialog-end result=0"},
        // Escape leaves the box open; only when the script runs dry does the
        // dialog give up, with -1.
        {"Escape", {K::PressEscape}, "dialog-end result=-1"},
        {"Escape, then a click", {K::PressEscape, K::ClickAt}, "dialog-end result=0"},
        {"Escape twice, then Enter", {K::PressEscape, K::PressEscape, K::PressEnter},
         "dialog-end result=0"},
    };
    UseAboutBlock();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh driver, so an input left over from one case cannot close the box
        // of the next.
        pq7test::ScriptedDriver driver;
        SetUserDriver(&driver);
        ClearEventLog();
        for (K kind : c.inputs) {
            if (kind == K::PressEnter) driver.PressEnter();
            if (kind == K::PressEscape) driver.PressEscape();
            if (kind == K::ClickAt) driver.ClickAt(20, 30);
        }
        ShowAbout();
        // No input may be left over. If Escape did close the box, the click queued after it would
        // still be pending and the count would be 1, even though the dialog had ended.
        EXPECT_EQ(driver.PendingInputs(), 0u);
        EXPECT_EQ(DialogEnds(), std::vector<std::string>{c.end});
        // The fixture's driver goes back in before the local one leaves scope; otherwise the
        // global would keep a pointer to a destroyed object.
        SetUserDriver(&driver_);
    }
}

TEST_F(Messages, AboutDialogProcLeavesOtherMessagesAlone) {
    HWND window = CreateWindow("TEST", "", WS_POPUP, 0, 0, 230, 128, owner_, 0, 0, nullptr);
    // IDCANCEL is the command a dialog receives for Escape, so the answer 0 without closing is
    // what keeps the box open on that key.
    EXPECT_EQ(AboutDialogProc(window, WM_COMMAND, IDCANCEL, 0), 0);
    EXPECT_EQ(AboutDialogProc(window, WM_COMMAND, 3, 0), 0);
    EXPECT_EQ(AboutDialogProc(window, WM_CLOSE, 0, 0), 0);
    // Initialising centres the window over its owner and answers 0.
    EXPECT_EQ(AboutDialogProc(window, WM_INITDIALOG, 0, 0), 0);
    RECT placed{};
    GetWindowRect(window, &placed);
    // With the sizes given, left is 100 + 410 / 2 = 305 and top is 50 + 352 / 2 = 226.
    EXPECT_EQ(placed.left, 100 + (640 - 230) / 2);
    EXPECT_EQ(placed.top, 50 + (480 - 128) / 2);
    DestroyWindow(window);
}

}  // namespace
