// Modal dialogs: made from a template, run by a loop that turns what the
// user driver reports into the dialog procedure's messages, ended by
// EndDialog.
#include <algorithm>
#include <map>

#include "dialog_loop.h"
#include "dialog_template.h"
#include "platform/driver.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "window_table.h"

namespace {

// Dialog units to pixels: the base units are 8 x 16 pixels, a horizontal
// dialog unit a quarter of the first, a vertical one an eighth of the
// second.
constexpr int PIXELS_PER_DIALOG_UNIT_X = 8 / 4;
constexpr int PIXELS_PER_DIALOG_UNIT_Y = 16 / 8;
static_assert(PIXELS_PER_DIALOG_UNIT_X == 2 && PIXELS_PER_DIALOG_UNIT_Y == 2);

// Dialogs opened from within dialogs; deeper nesting is a runaway.
constexpr int MAX_NESTED_DIALOGS = 16;

// This shares the return value with whatever the procedure gives EndDialog, so a caller cannot
// tell a procedure's own -1 from a dialog that failed to run.
constexpr int RESULT_FAILED = -1;

// Values past either end stick there instead of wrapping: 20000 dialog units are 40000 pixels,
// which become 32767, where a bare cast would give -25536.
INT16 Saturate16(long value) {
    return static_cast<INT16>(std::clamp<long>(value, -32768, 32767));
}

// The state of one modal call, kept on the stack of DialogBoxIndirectParam. The result counts only
// while ending is true; WithdrawEndDialog clears the flag and leaves the old result in place.
struct RunningDialog {
    HWND handle = 0;
    DLGPROC procedure = nullptr;
    bool ending = false;
    int result = 0;
};

// The pointers are not owned. Each entry is put in and taken out by the Registration in
// DialogBoxIndirectParam, which goes before the RunningDialog it points to.
std::map<HWND, RunningDialog*>& Running() {
    static std::map<HWND, RunningDialog*> running;
    return running;
}

int& NestingDepth() {
    static int depth = 0;
    return depth;
}

// Makes the dialog window and its controls; 0 when the table is full.
HWND CreateDialogFromTemplate(const user::DialogTemplate& form, HWND owner, HINSTANCE instance) {
    // With an owner, the template's position counts from the owner's client area: a client area at
    // screen x 100 and a form.x of 10 give 100 + 10 * 2 = 120. Without one it counts from the
    // screen's origin.
    POINT origin{0, 0};
    if (owner != 0) {
        ClientToScreen(owner, &origin);
    }
    // A modal dialog is a top-level window owned by owner, even when its
    // template says child.
    const DWORD style = form.style & ~WS_CHILD;
    // The size is left at 0 x 0 here because the frame's insets are read from the finished window;
    // the real size is set below.
    const HWND dialog = CreateWindow(user::DIALOG_CLASS, form.caption.c_str(), style,
                                     Saturate16(origin.x + long{form.x} * PIXELS_PER_DIALOG_UNIT_X),
                                     Saturate16(origin.y + long{form.y} * PIXELS_PER_DIALOG_UNIT_Y), 0, 0,
                                     owner, 0, instance, nullptr);
    if (dialog == 0) return 0;
    user::Window* window = user::FindWindow(dialog);
    const user::FrameInsets frame = user::FrameOf(*window);
    // The template gives the client area, so the frame is added around it: 268 units become 536
    // pixels plus both sides. In height, the bottom edge is as thick as a side. A negative sum
    // becomes 0.
    window->width = Saturate16(std::max<long>(0, long{form.cx} * PIXELS_PER_DIALOG_UNIT_X + 2 * frame.side));
    window->height =
        Saturate16(std::max<long>(0, long{form.cy} * PIXELS_PER_DIALOG_UNIT_Y + frame.top + frame.side));

    for (const user::DialogItemTemplate& item : form.items) {
        const HWND control =
            CreateWindow(item.className.c_str(), item.text.c_str(), item.style | WS_CHILD,
                         Saturate16(long{item.x} * PIXELS_PER_DIALOG_UNIT_X),
                         Saturate16(long{item.y} * PIXELS_PER_DIALOG_UNIT_Y),
                         Saturate16(long{item.cx} * PIXELS_PER_DIALOG_UNIT_X),
                         Saturate16(long{item.cy} * PIXELS_PER_DIALOG_UNIT_Y), dialog, item.id, instance,
                         nullptr);
        // A dialog lacking one of its controls is not run at all. It is not registered yet and its
        // procedure has had no message, so removing the window is enough.
        if (control == 0) {
            DestroyWindow(dialog);
            return 0;
        }
    }
    return dialog;
}

bool IsUsable(const user::Window& control) {
    return (control.style & WS_VISIBLE) != 0 && (control.style & WS_DISABLED) == 0;
}

// The procedure is called directly, so by the time this returns it may have ended the dialog,
// destroyed its window or run another dialog inside this one. Window pointers fetched earlier must
// be looked up again.
BOOL Send(RunningDialog& dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return dialog.procedure(dialog.handle, message, wParam, lParam);
}

// The control's handle travels in the low word of lParam and the notification in the high word,
// where the file dialog's procedure looks for LBN_DBLCLK.
void SendCommand(RunningDialog& dialog, int id, HWND control, WORD notification) {
    Send(dialog, WM_COMMAND, static_cast<WPARAM>(id), static_cast<LPARAM>(MAKELONG(control, notification)));
}

// Takes a point in pixels of the client area. Right and bottom edges are exclusive: a control at x
// 424 with width 100 covers 424 to 523. Where controls overlap, the first one in the order of
// ChildrenOf gets the click.
void ClickAt(RunningDialog& dialog, POINT at) {
    RECT client;
    GetClientRect(dialog.handle, &client);
    if (at.x < client.left || at.y < client.top || at.x >= client.right || at.y >= client.bottom) return;
    for (HWND handle : user::ChildrenOf(dialog.handle)) {
        const user::Window* control = user::FindWindow(handle);
        const bool inside = at.x >= control->x && at.y >= control->y && at.x < control->x + control->width &&
                            at.y < control->y + control->height;
        // Static texts, hidden and disabled controls let clicks through.
        if (!inside || !IsUsable(*control) || control->className == "STATIC") continue;
        if (control->className == "BUTTON") {
            SendCommand(dialog, control->id, handle, BN_CLICKED);
        }
        // Any other control takes the click itself.
        return;
    }
    Send(dialog, WM_LBUTTONDOWN, MK_LBUTTON,
         static_cast<LPARAM>(MAKELONG(static_cast<WORD>(at.x), static_cast<WORD>(at.y))));
}

// Turns one input into at most one message. An input that names a missing control, one of the
// wrong class, or a hidden or disabled one is dropped, and the dialog stays open.
void Deliver(RunningDialog& dialog, const UserInput& input) {
    switch (input.kind) {
    case UserInput::Kind::TypeText: {
        const HWND handle = GetDlgItem(dialog.handle, input.control);
        const user::Window* control = user::FindWindow(handle);
        if (control == nullptr || control->className != "EDIT" || !IsUsable(*control)) return;
        // The text must be in place before EN_CHANGE goes out, since the procedure may read the
        // control while handling it.
        SetWindowText(handle, input.text.c_str());
        SendCommand(dialog, input.control, handle, EN_CHANGE);
        return;
    }
    // Enter and Escape send their command whether or not the template has such a button, and
    // without looking at its state.
    case UserInput::Kind::PressEnter:
        SendCommand(dialog, IDOK, GetDlgItem(dialog.handle, IDOK), 0);
        return;
    case UserInput::Kind::PressEscape:
        SendCommand(dialog, IDCANCEL, GetDlgItem(dialog.handle, IDCANCEL), 0);
        return;
    case UserInput::Kind::ClickAt:
        ClickAt(dialog, input.at);
        return;
    case UserInput::Kind::ClickButton: {
        const HWND handle = GetDlgItem(dialog.handle, input.control);
        const user::Window* control = user::FindWindow(handle);
        if (control == nullptr || control->className != "BUTTON" || !IsUsable(*control)) return;
        SendCommand(dialog, input.control, handle, BN_CLICKED);
        return;
    }
    case UserInput::Kind::OpenItem: {
        const HWND handle = GetDlgItem(dialog.handle, input.control);
        user::Window* control = user::FindWindow(handle);
        if (control == nullptr || control->className != "LISTBOX" || !IsUsable(*control)) return;
        // A list whose source has not run yet is empty, so every index is refused until a view
        // with lists has filled it.
        if (input.item < 0 || input.item >= static_cast<int>(control->items.size())) return;
        // The choice is set before the message because the handler asks for it through
        // ListSelection.
        control->selection = input.item;
        SendCommand(dialog, input.control, handle, LBN_DBLCLK);
        return;
    }
    case UserInput::Kind::GiveUp:
        break;
    }
    // Giving up ends the dialog without a message, so the procedure can neither refuse nor
    // withdraw it.
    dialog.ending = true;
    dialog.result = RESULT_FAILED;
}

// The loop of one dialog, from WM_INITDIALOG to its end.
int RunDialog(RunningDialog& dialog, LPARAM initParam) {
    const std::vector<HWND> controls = user::ChildrenOf(dialog.handle);
    Send(dialog, WM_INITDIALOG, controls.empty() ? 0 : controls.front(), initParam);
    // A dialog ended during WM_INITDIALOG is never shown, and the driver hears nothing of it, not
    // even DialogEnded.
    if (dialog.ending) return dialog.result;

    UserDriver* driver = GetUserDriver();
    const user::Window* window = user::FindWindow(dialog.handle);
    // No driver, or a procedure that destroyed its own dialog: no user can
    // answer.
    if (driver == nullptr || window == nullptr) return RESULT_FAILED;
    // The revision last shown to the driver; the loop calls ShowDialog again only when the
    // window's revision differs from it.
    unsigned shown = window->revision;
    DialogView view = user::ViewOfDialog(dialog.handle, driver->WantsLists());
    driver->ShowDialog(view);
    // Inputs that Deliver drops count as well, so a driver that keeps answering without ever
    // closing the dialog still comes to an end, with RESULT_FAILED.
    for (int inputs = 0; !dialog.ending; ++inputs) {
        if (inputs == MAX_DIALOG_INPUTS) {
            dialog.result = RESULT_FAILED;
            break;
        }
        Deliver(dialog, driver->NextInput(view));
        // The dialog procedure may have destroyed its own window; the driver
        // is told of the end with the dialog's last look.
        window = user::FindWindow(dialog.handle);
        // A result given by EndDialog before the window was destroyed is kept; without one the
        // dialog has failed.
        if (window == nullptr) {
            if (!dialog.ending) dialog.result = RESULT_FAILED;
            break;
        }
        // A dialog that is ending is not looked at again: its lists stay
        // unmade.
        view = user::ViewOfDialog(dialog.handle, !dialog.ending && driver->WantsLists());
        if (!dialog.ending && window->revision != shown) {
            shown = window->revision;
            driver->ShowDialog(view);
        }
    }
    driver->DialogEnded(view, dialog.result);
    return dialog.result;
}

}  // namespace

namespace user {

// This works because the loop looks at the flag only after the whole input has been delivered. The
// leftover result does no harm: every way out of RunDialog without a new EndDialog sets or returns
// RESULT_FAILED.
void WithdrawEndDialog(HWND dialog) {
    auto found = Running().find(dialog);
    if (found != Running().end()) found->second->ending = false;
}

// When this returns false, *result is left untouched; result may be null if only the answer
// matters.
bool IsDialogEnding(HWND dialog, int* result) {
    auto found = Running().find(dialog);
    if (found == Running().end() || !found->second->ending) return false;
    if (result != nullptr) *result = found->second->result;
    return true;
}

void SetListItems(HWND control, std::vector<std::string> items) {
    Window* window = FindWindow(control);
    // Setting the same items again keeps the user's choice and notes no change. With a source
    // pending the comparison is skipped, because the items are then empty only for want of being
    // made.
    if (window == nullptr || (!window->itemSource && window->items == items)) return;
    window->itemSource = nullptr;
    window->items = std::move(items);
    window->selection = -1;
    NoteWindowChanged(control);
}

// Unlike SetListItems this always counts as a change, since the new items cannot be compared
// before they are made. Old items and choice go at once, so no index can point into the former
// contents.
void SetListSource(HWND control, std::function<std::vector<std::string>()> source) {
    Window* window = FindWindow(control);
    if (window == nullptr) return;
    window->itemSource = std::move(source);
    window->items.clear();
    window->selection = -1;
    NoteWindowChanged(control);
}

// Does not run a pending source: the choice is then -1, and the answer is "".
std::string ListSelection(HWND control) {
    const Window* window = FindWindow(control);
    if (window == nullptr || window->selection < 0 || window->selection >= static_cast<int>(window->items.size())) {
        return "";
    }
    return window->items[static_cast<std::size_t>(window->selection)];
}

DialogView ViewOfDialog(HWND dialog, bool withLists) {
    DialogView view{};
    const Window* window = FindWindow(dialog);
    if (window == nullptr) return view;
    view.dialog = dialog;
    view.owner = window->parent;
    view.caption = window->text;
    view.style = window->style;
    GetWindowRect(dialog, &view.rect);
    bool listSeen = false;
    for (HWND handle : ChildrenOf(dialog)) {
        const Window* control = FindWindow(handle);
        ControlView c;
        // Controls with the id 0xFFFF, such as the fixed labels of the file dialog, are reported
        // as -1.
        c.id = control->id == 0xFFFF ? -1 : control->id;
        c.className = control->className;
        c.text = control->text;
        c.style = control->style;
        c.rect = RECT{control->x, control->y, static_cast<INT16>(control->x + control->width),
                      static_cast<INT16>(control->y + control->height)};
        view.controls.push_back(std::move(c));
        // The items of the dialog's (first) list box.
        if (!listSeen && control->className == "LISTBOX") {
            Window* list = FindWindow(handle);
            // The source runs once, at the first view that wants lists, and is then dropped; later
            // views copy the stored items. Without withLists it stays pending for a later view.
            if (withLists && list->itemSource) {
                list->items = list->itemSource();
                list->itemSource = nullptr;
            }
            view.listItems = control->items;
            listSeen = true;
        }
    }
    return view;
}

}  // namespace user

int DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC dialogProc) {
    return DialogBoxParam(instance, templateName, owner, dialogProc, 0);
}

int DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC dialogProc,
                   LPARAM initParam) {
    const HRSRC resource = FindResource(instance, templateName, RT_DIALOG());
    if (resource == 0) return RESULT_FAILED;
    const void* bytes = LockResource(LoadResource(instance, resource));
    if (bytes == nullptr) return RESULT_FAILED;
    // The resource's size goes along because the parser checks each read against it.
    return DialogBoxIndirectParam(instance, bytes, SizeofResource(instance, resource), owner, dialogProc,
                                  initParam);
}

// Everything that can be refused is checked before a window exists. After that, the registration
// below cleans up on every way out, and the value returned is the one RunDialog settled on.
int DialogBoxIndirectParam(HINSTANCE instance, const void* dialogTemplate, DWORD templateSize, HWND owner,
                           DLGPROC dialogProc, LPARAM initParam) {
    if (dialogProc == nullptr) return RESULT_FAILED;
    if (owner != 0 && !IsWindow(owner)) return RESULT_FAILED;
    if (NestingDepth() >= MAX_NESTED_DIALOGS) return RESULT_FAILED;
    // The parsed form holds its own copies of all texts and numbers, so the template's bytes are
    // not needed while the dialog runs.
    const std::optional<user::DialogTemplate> form = user::ParseDialogTemplate(dialogTemplate, templateSize);
    if (!form) return RESULT_FAILED;
    const HWND handle = CreateDialogFromTemplate(*form, owner, instance);
    if (handle == 0) return RESULT_FAILED;

    // Must be declared before the registration: locals are destroyed in reverse order, so the
    // table's pointer is gone before the object is.
    RunningDialog dialog;
    dialog.handle = handle;
    dialog.procedure = dialogProc;
    // Whichever way the loop is left, the dialog stops running and its
    // window goes.
    struct Registration {
        HWND handle;
        explicit Registration(RunningDialog* d) : handle(d->handle) {
            Running()[handle] = d;
            ++NestingDepth();
        }
        ~Registration() {
            --NestingDepth();
            // The entry goes before the window does, so an EndDialog that arrives during the
            // destruction finds no running dialog and does nothing.
            Running().erase(handle);
            DestroyWindow(handle);
        }
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;
    } registration(&dialog);
    return RunDialog(dialog, initParam);
}

// Only marks the dialog; the window stays until the loop has finished the current input and
// returned. If called twice, the later result wins. A handle that is not a running dialog is
// ignored.
void EndDialog(HWND dialog, int result) {
    auto found = Running().find(dialog);
    if (found == Running().end()) return;
    found->second->ending = true;
    found->second->result = result;
}
