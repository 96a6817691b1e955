// The dialog loop: what each user input becomes for the dialog procedure,
// how a dialog ends (and that nothing but EndDialog ends it), when the
// driver is shown the dialog again, the input limit and nested dialogs.
// Not tested here: templates (dialog_template_test) and the file dialog's
// own processing (file_dialog_test).
#include <gtest/gtest.h>

#include "platform/driver.h"
#include "platform/user.h"
#include "tests/support/dialog_fixture.h"
#include "tests/support/scripted_driver.h"
#include "tests/support/template_bytes.h"

namespace {

using pq7test::BuildTemplate;
using pq7test::CommandsAndClicks;
using pq7test::DialogLayout;
using pq7test::ItemLayout;
using pq7test::Messages;

constexpr DWORD VISIBLE_CHILD = WS_CHILD | WS_VISIBLE;
constexpr WORD BUTTON = 0x0080;
constexpr WORD EDIT = 0x0081;
constexpr WORD STATIC = 0x0082;
constexpr WORD LISTBOX = 0x0083;

// A dialog of 100 x 60 dialog units (200 x 120 pixels of client area) with
// one control of each kind; pixel rectangles in the comments.
DialogLayout ControlsDialog(bool withOkButton = true) {
    // One dialog unit is two pixels in both directions: the button with id 10 at x 50, 20 wide,
    // covers pixels 100 to 140. The click positions in the tests depend on these rectangles.
    DialogLayout layout;
    layout.cx = 100;
    layout.cy = 60;
    auto item = [](WORD id, WORD cls, DWORD style, INT16 x, INT16 y, INT16 cx, INT16 cy) {
        ItemLayout i;
        i.id = id;
        i.classOrdinal = cls;
        i.style = style;
        i.x = x;
        i.y = y;
        i.cx = cx;
        i.cy = cy;
        i.title = "c" + std::to_string(id);
        return i;
    };
    // The order matters. With the OK button present it is the first control, which WM_INITDIALOG
    // passes on, and the edit control has index 3, where the tests look up its text. Insert new
    // controls at the end.
    if (withOkButton) layout.items.push_back(item(IDOK, BUTTON, VISIBLE_CHILD, 0, 0, 20, 10));  // 0,0-40,20
    layout.items.push_back(item(IDCANCEL, BUTTON, VISIBLE_CHILD, 25, 0, 20, 10));            // 50,0-90,20
    layout.items.push_back(item(10, BUTTON, VISIBLE_CHILD, 50, 0, 20, 10));                  // 100,0-140,20
    layout.items.push_back(item(20, EDIT, VISIBLE_CHILD | WS_BORDER, 0, 15, 40, 10));        // 0,30-80,50
    // The id 0xFFFF is -1 as a signed 16-bit number; the typing step below addresses the static
    // text that way.
    layout.items.push_back(item(0xFFFF, STATIC, VISIBLE_CHILD, 0, 30, 40, 10));              // 0,60-80,80
    layout.items.push_back(item(30, LISTBOX, VISIBLE_CHILD, 50, 15, 40, 20));                // 100,30-180,70
    // Hidden because WS_VISIBLE is left out. It still occupies a rectangle, so a test can click
    // where it would be.
    layout.items.push_back(item(40, BUTTON, WS_CHILD, 0, 45, 20, 10));                       // hidden, 0,90-40,110
    layout.items.push_back(item(50, BUTTON, VISIBLE_CHILD | WS_DISABLED, 25, 45, 20, 10));  // 50,90-90,110
    return layout;
}

class DialogLoopTest : public pq7test::DialogFixture {
protected:
    using DialogFixture::Run;
    // Declaring this overload would hide the inherited Run, and the call in its body, which passes
    // template bytes, would not compile; the using-declaration above keeps both visible.
    int Run(const DialogLayout& layout, LPARAM initParam = 0) { return Run(BuildTemplate(layout), owner_, initParam); }
};

TEST_F(DialogLoopTest, InitDialogComesFirstWithTheFirstControlAndTheParameter) {
    // The checks inside run while the dialog exists; afterwards its window handles could no longer
    // be asked about.
    pq7test::SetBehaviour([](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> BOOL {
        // For a dialog, GetParent gives the owner.
        if (message == WM_INITDIALOG) {
            EXPECT_NE(GetParent(dialog), 0);
            EXPECT_EQ(wParam, GetDlgItem(dialog, IDOK));
        }
        return FALSE;
    });
    // Nothing is queued and the procedure ends nothing, so the result is -1, the value for a
    // dialog that closes without EndDialog.
    EXPECT_EQ(Run(ControlsDialog(), 0x12345678), -1);
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages()[0].message, WM_INITDIALOG);
    EXPECT_EQ(Messages()[0].lParam, 0x12345678);
    EXPECT_EQ(driver_.Dialogs().at(0).owner, owner_);
}

// Each step queues one input in a fresh dialog and compares the recorded messages with the
// expected ones. An empty list means that the input is consumed without a command or a click
// reaching the procedure.
TEST_F(DialogLoopTest, EachInputBecomesItsMessageAndNoneEndsTheDialog) {
    struct Step {
        const char* what;
        // A plain function pointer is enough, since the lambdas in the table capture nothing and
        // get the driver as an argument.
        void (*queue)(pq7test::ScriptedDriver&);
        std::vector<std::string> expected;
    };
    // Points are client pixels. 120,10 lies in button 10 and becomes its command. Static text,
    // hidden and disabled buttons let the click through to the dialog, while the edit control and
    // the list keep it. 199,119 is the last pixel inside the 200 x 120 area, so x 200 is already
    // outside. In "command 20 ctl 768" the last number is the notification code, 0x0300, sent when
    // the text changes.
    const Step steps[] = {
        {"Enter", [](pq7test::ScriptedDriver& d) { d.PressEnter(); }, {"command 1 ctl 0"}},
        {"Escape", [](pq7test::ScriptedDriver& d) { d.PressEscape(); }, {"command 2 ctl 0"}},
        {"button", [](pq7test::ScriptedDriver& d) { d.ClickButton(10); }, {"command 10 ctl 0"}},
        {"click on a button", [](pq7test::ScriptedDriver& d) { d.ClickAt(120, 10); }, {"command 10 ctl 0"}},
        {"click on a static text", [](pq7test::ScriptedDriver& d) { d.ClickAt(10, 70); }, {"click 10,70 wParam=1"}},
        {"click on nothing", [](pq7test::ScriptedDriver& d) { d.ClickAt(199, 119); }, {"click 199,119 wParam=1"}},
        {"click on a hidden button", [](pq7test::ScriptedDriver& d) { d.ClickAt(10, 100); }, {"click 10,100 wParam=1"}},
        {"click on a disabled button", [](pq7test::ScriptedDriver& d) { d.ClickAt(60, 100); }, {"click 60,100 wParam=1"}},
        {"click on the edit control", [](pq7test::ScriptedDriver& d) { d.ClickAt(10, 40); }, {}},
        {"click on the list", [](pq7test::ScriptedDriver& d) { d.ClickAt(150, 50); }, {}},
        {"click outside the client area", [](pq7test::ScriptedDriver& d) { d.ClickAt(-1, 5); }, {}},
        {"click past the client area", [](pq7test::ScriptedDriver& d) { d.ClickAt(200, 5); }, {}},
        {"typing", [](pq7test::ScriptedDriver& d) { d.Type(20, "abc"); }, {"command 20 ctl 768"}},
        {"typing into a static text", [](pq7test::ScriptedDriver& d) { d.Type(-1, "x"); }, {}},
        {"typing into a button", [](pq7test::ScriptedDriver& d) { d.Type(10, "x"); }, {}},
        {"a hidden button", [](pq7test::ScriptedDriver& d) { d.ClickButton(40); }, {}},
        {"a disabled button", [](pq7test::ScriptedDriver& d) { d.ClickButton(50); }, {}},
        {"the edit control as a button", [](pq7test::ScriptedDriver& d) { d.ClickButton(20); }, {}},
        {"a button that is not there", [](pq7test::ScriptedDriver& d) { d.ClickButton(99); }, {}},
    };
    for (const Step& step : steps) {
        // Assigning to driver_ clears its script and records but leaves the object where it is, so
        // a pointer to it stays good. Without this and the next line, one step's messages would
        // count in the following step.
        driver_ = pq7test::ScriptedDriver();
        Messages().clear();
        step.queue(driver_);
        // The procedure handles nothing, so nothing ends the dialog until
        // the script runs out and the user gives up.
        EXPECT_EQ(Run(ControlsDialog()), -1) << step.what;
        EXPECT_EQ(CommandsAndClicks(), step.expected) << step.what;
        // Inputs that lead to no message must be taken from the queue too.
        EXPECT_EQ(driver_.PendingInputs(), 0u) << step.what;
    }
}

TEST_F(DialogLoopTest, TypedTextIsInTheControlWhenItsNotificationArrives) {
    pq7test::SetBehaviour([](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> BOOL {
        if (message == WM_COMMAND && wParam == 20) {
            // The low word of lParam carries the control's window handle, wParam its id.
            EXPECT_EQ(LOWORD(static_cast<DWORD>(lParam)), GetDlgItem(dialog, 20));
            char text[16];
            GetDlgItemText(dialog, 20, text, sizeof text);
            EXPECT_STREQ(text, "SQUARE.EPS");
        }
        return FALSE;
    });
    driver_.Type(20, "SQUARE.EPS");
    Run(ControlsDialog());
    // The driver's own view has the new text as well; index 3 is the edit control.
    EXPECT_EQ(driver_.Dialogs().at(0).controls.at(3).text, "SQUARE.EPS");
}

// With no control to name, the command has 0 where the other records say "ctl", but the id is
// still 1.
TEST_F(DialogLoopTest, EnterWithoutAnOkButtonStillSaysIdok) {
    driver_.PressEnter();
    Run(ControlsDialog(false));
    EXPECT_EQ(CommandsAndClicks(), std::vector<std::string>{"command 1 0 0"});
}

// EndDialog only notes the result; the procedure runs on to its return, and the loop stops after
// that. Escape is delivered and ends nothing, the button ends the dialog with 4, and the Enter
// behind it is never fetched, which leaves one input pending.
TEST_F(DialogLoopTest, EndDialogEndsTheLoopAfterTheCurrentMessage) {
    pq7test::SetBehaviour([](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> BOOL {
        if (message == WM_COMMAND && wParam == 10) {
            EndDialog(dialog, 3);
            // A later call in the same message wins.
            EndDialog(dialog, 4);
            // A window that is no running dialog is left alone.
            EndDialog(GetDlgItem(dialog, 20), 9);
            return TRUE;
        }
        return FALSE;
    });
    driver_.PressEscape();
    driver_.ClickButton(10);
    driver_.PressEnter();
    EXPECT_EQ(Run(ControlsDialog()), 4);
    EXPECT_EQ(CommandsAndClicks(), (std::vector<std::string>{"command 2 ctl 0", "command 10 ctl 0"}));
    EXPECT_EQ(driver_.PendingInputs(), 1u);
}

// The result set during WM_INITDIALOG is returned, but the driver neither sees the dialog nor is
// asked for input, so the queued Enter remains.
TEST_F(DialogLoopTest, ADialogEndedInItsInitialisationIsNeverShown) {
    pq7test::SetBehaviour([](HWND dialog, UINT message, WPARAM, LPARAM) -> BOOL {
        if (message == WM_INITDIALOG) EndDialog(dialog, 12);
        return FALSE;
    });
    driver_.PressEnter();
    EXPECT_EQ(Run(ControlsDialog()), 12);
    EXPECT_TRUE(driver_.Dialogs().empty());
    EXPECT_EQ(driver_.PendingInputs(), 1u);
}

TEST_F(DialogLoopTest, AProcedureThatDestroysItsDialogEndsIt) {
    pq7test::SetBehaviour([](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> BOOL {
        // A wParam of 0 singles out the dialog without controls. ControlsDialog has a first
        // control, so it survives its initialisation and is destroyed on the first command.
        if (message == WM_INITDIALOG && wParam == 0) DestroyWindow(dialog);
        if (message == WM_COMMAND) DestroyWindow(dialog);
        return FALSE;
    });
    // In WM_INITDIALOG (a dialog without controls gets wParam 0) and later.
    DialogLayout empty;
    // One Enter serves both runs: the first dialog is gone before any input is fetched, so the
    // second one takes it.
    driver_.PressEnter();
    EXPECT_EQ(Run(empty), -1);
    EXPECT_TRUE(driver_.Dialogs().empty());
    EXPECT_EQ(Run(ControlsDialog()), -1);
    EXPECT_EQ(driver_.PendingInputs(), 0u);
    // The driver was told of its end.
    EXPECT_EQ(GetEventLog().back(), "dialog-end result=-1");
}

// The procedure still gets WM_INITDIALOG, then the dialog ends with -1 as there is nobody to ask.
// A message box answers IDCANCEL for the same reason.
TEST_F(DialogLoopTest, WithoutADriverTheDialogEndsAtOnce) {
    SetUserDriver(nullptr);
    EXPECT_EQ(Run(ControlsDialog()), -1);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].message, WM_INITDIALOG);
    EXPECT_EQ(MessageBox(owner_, "text", "caption", MB_OKCANCEL), IDCANCEL);
}

// Counts how often the dialog is shown, and remembers where.
class CountingDriver : public pq7test::ScriptedDriver {
public:
    void ShowDialog(const DialogView& dialog) override {
        // The base class is called first so that its records, which the test reads through
        // Dialogs(), are kept as usual.
        pq7test::ScriptedDriver::ShowDialog(dialog);
        shown.push_back(dialog.rect.left);
    }
    std::vector<int> shown;
};

// Moves and text changes count only if they alter something. The window is placed at 300 before
// the first showing, so its original position is never seen. After that the first click on button
// 10 (310), the Escape and the first typing each cause one more showing; Enter, the second click
// and the repeated text cause none.
TEST_F(DialogLoopTest, TheDriverSeesTheDialogAgainOnlyWhenSomethingVisibleChanged) {
    CountingDriver driver;
    SetUserDriver(&driver);
    pq7test::SetBehaviour([](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> BOOL {
        if (message == WM_INITDIALOG) SetWindowPos(dialog, 0, 300, 200, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
        if (message == WM_COMMAND && wParam == 10) SetWindowPos(dialog, 0, 310, 200, 0, 0, SWP_NOSIZE);
        if (message == WM_COMMAND && wParam == IDCANCEL) SetDlgItemText(dialog, 20, "changed");
        return FALSE;
    });
    driver.PressEnter();      // nothing changes
    driver.ClickButton(10);   // moves the dialog
    driver.ClickButton(10);   // moves it to where it already is
    driver.PressEscape();     // changes a text
    driver.Type(20, "typed"); // changes it again
    driver.Type(20, "typed"); // the same text: no change
    EXPECT_EQ(Run(ControlsDialog()), -1);
    // First shown where WM_INITDIALOG put it, then after each change.
    EXPECT_EQ(driver.shown, (std::vector<int>{300, 310, 310, 310}));
    // Shown four times, the dialog still has a single entry in the driver's records, and that
    // entry holds the latest text.
    ASSERT_EQ(driver.Dialogs().size(), 1u);
    EXPECT_EQ(driver.Dialogs()[0].controls.at(3).text, "typed");
}

// Answers Escape for ever.
class EndlessDriver : public UserDriver {
public:
    int AnswerMessageBox(const MessageBoxView&) override { return IDCANCEL; }
    void ShowDialog(const DialogView&) override {}
    UserInput NextInput(const DialogView&) override {
        // Counts the requests, to be compared with the limit.
        ++asked;
        UserInput input;
        input.kind = UserInput::Kind::PressEscape;
        return input;
    }
    // Keeps the result the loop reports. It starts at 0, so a -1 afterwards proves that the driver
    // was told of the end.
    void DialogEnded(const DialogView&, int r) override { result = r; }
    int asked = 0;
    int result = 0;
};

// Without a limit this test would hang, since the driver never runs dry and the procedure never
// ends the dialog. Each of the MAX_DIALOG_INPUTS inputs is still delivered as a command before the
// loop gives up with -1.
TEST_F(DialogLoopTest, ADialogThatNeverEndsIsStoppedAfterTheInputLimit) {
    EndlessDriver driver;
    SetUserDriver(&driver);
    EXPECT_EQ(Run(ControlsDialog()), -1);
    EXPECT_EQ(driver.asked, MAX_DIALOG_INPUTS);
    EXPECT_EQ(driver.result, -1);
    EXPECT_EQ(CommandsAndClicks().size(), static_cast<std::size_t>(MAX_DIALOG_INPUTS));
}

// One behaviour serves both dialogs, as the inner one runs with RecordingProc too. Button 10 opens
// the box and then the inner dialog, and both calls return before the outer procedure does. IDOK
// ends whichever dialog receives it.
TEST_F(DialogLoopTest, DialogsAndBoxesOpenedFromADialogRunInsideIt) {
    pq7test::SetBehaviour([](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> BOOL {
        if (message != WM_COMMAND) return FALSE;
        if (wParam == 10) {
            // The inner dialog ends on Enter with the box's answer.
            const int answer = MessageBox(dialog, "Sure?", "Question", MB_OKCANCEL | MB_ICONQUESTION);
            EXPECT_EQ(answer, IDOK);
            const std::vector<BYTE> inner = BuildTemplate(pq7test::AboutLikeDialog());
            // This call runs a whole loop of its own, taking its inputs from the same queue; the
            // bytes in inner outlive it.
            const int innerResult = DialogBoxIndirectParam(0, inner.data(), static_cast<DWORD>(inner.size()),
                                                           dialog, pq7test::RecordingProc, 0);
            EXPECT_EQ(innerResult, 8);
            return TRUE;
        }
        if (wParam == IDOK) {
            EndDialog(dialog, 8);
            return TRUE;
        }
        return FALSE;
    });
    // The script in order: the click goes to the outer dialog, the answer to the box, the first
    // Enter to the inner dialog, and the second Enter to the outer one, which has resumed its
    // loop.
    driver_.ClickButton(10);
    driver_.AnswerBox(IDOK);
    driver_.PressEnter();  // ends the inner dialog with 8
    driver_.PressEnter();  // ends the outer one
    const int outer = Run(ControlsDialog());
    EXPECT_EQ(outer, 8);
    ASSERT_EQ(driver_.Dialogs().size(), 2u);
    ASSERT_EQ(driver_.Boxes().size(), 1u);
    // The outer dialog was shown first, so it is entry 0. The box and the inner dialog must name
    // it as their owner, not the frame window behind it.
    const HWND outerDialog = driver_.Dialogs()[0].dialog;
    EXPECT_EQ(driver_.Boxes()[0].owner, outerDialog);
    EXPECT_EQ(driver_.Dialogs()[1].owner, outerDialog);
    EXPECT_EQ(driver_.PendingInputs(), 0u);
}

}  // namespace
