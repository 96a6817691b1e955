// Who plays the user.
//
// The dialog loop and MessageBox ask the current user driver what the user
// does. Three drivers exist: a scripted one for tests (a queue of answers,
// and a log of everything shown), a terminal one for people, and a batch one
// for scripts (boxes go to standard error and are answered as configured).
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/types.h"

// What a message box shows.
struct MessageBoxView {
    HWND owner;
    std::string text;
    std::string caption;
    UINT style;
};

// A control of a dialog as the user sees it.
struct ControlView {
    int id;                 // -1 for a static text without an id
    std::string className;  // "STATIC", "EDIT", "BUTTON", "LISTBOX", "COMBOBOX"
    std::string text;
    DWORD style;
    RECT rect;              // in the dialog's client coordinates, pixels
};

// A dialog as the user sees it.
struct DialogView {
    HWND dialog;
    HWND owner;
    std::string caption;
    DWORD style;
    RECT rect;                           // screen coordinates, pixels
    std::vector<ControlView> controls;
    std::vector<std::string> listItems;  // the file dialog: files of the directory
};

// One thing the user does in a dialog.
struct UserInput {
    enum class Kind {
        TypeText,      // replace the text of control `control` with `text`
        PressEnter,    // the default button: WM_COMMAND with IDOK
        PressEscape,   // WM_COMMAND with IDCANCEL
        ClickAt,       // a left click at `at`, dialog client coordinates
        ClickButton,   // a click on the button with id `control`
        OpenItem,      // a double click on item `item` of the list with id `control`
        GiveUp,        // no more input: the dialog ends with -1
    };
    Kind kind = Kind::GiveUp;
    int control = 0;
    int item = 0;
    std::string text;
    POINT at{0, 0};
};

class UserDriver {
public:
    virtual ~UserDriver() = default;
    // A box is shown; returns the button chosen (IDOK, IDCANCEL).
    virtual int AnswerMessageBox(const MessageBoxView& box) = 0;
    // A dialog appears (after WM_INITDIALOG) or its contents change.
    virtual void ShowDialog(const DialogView& dialog) = 0;
    // What the user does next in the dialog.
    virtual UserInput NextInput(const DialogView& dialog) = 0;
    // The dialog has ended with result.
    virtual void DialogEnded(const DialogView& dialog, int result) = 0;
    // Whether the user looks at the lists of the dialogs now: when not, the
    // layer need not make them (the file dialog then lists no folder), and
    // the views show them empty.
    virtual bool WantsLists() const { return true; }
};

// The driver the layer asks; the layer does not own it. With none set, boxes
// are answered IDCANCEL and dialogs end at once with -1.
void SetUserDriver(UserDriver* driver);
UserDriver* GetUserDriver();

// One ordered log of what happened: boxes and dialogs shown (written by
// every user driver, in the formats given below) and the
// host's service calls and callbacks (written by the host), one line each.
void LogEvent(std::string line);
const std::vector<std::string>& GetEventLog();
void ClearEventLog();

// The log lines every user driver writes (the batch and terminal drivers,
// and the tests' scripted one):
//   box owner=<hwnd> style=0x<style4> caption="<caption>" text="<text>" -> <answer>
//   dialog owner=<hwnd> caption="<caption>" style=0x<style8> at=<x>,<y> size=<w>x<h>
//   dialog-end result=<n>
// <hwnd> is 0x and four upper-case hex digits (0x0000 for none), the
// styles upper-case hex; texts are in double quotes with ", \ and control
// characters escaped as \", \\, \n, \r, \t or \xNN; <answer> is IDOK,
// IDCANCEL, IDYES, IDNO, IDABORT, IDRETRY, IDIGNORE or the number; at and
// size are the dialog's outer rectangle in screen pixels. The dialog line is
// written once per dialog, when it is first shown (after WM_INITDIALOG, so
// after the dialog procedure has placed it); <n> is the dialog's result.

// The batch driver: no terminal. Boxes are printed to standard error and
// answered with boxAnswer; dialogs are printed and answered by the inputs
// given (for the file dialog: the name to type), then Enter. An about box
// (a dialog without an edit control) is printed and closed with Enter. A
// dialog that is still open after that is given up (it ends with -1), so a
// script never waits.
//
// What is printed: for a box its caption in brackets, its text, its buttons
// and the one chosen; for a dialog, when first shown, its caption (if it
// has one), then its
// controls in order (a label ending in ":" joined with the control after
// it), then each input given:
//   [Paths]                          [Export paths to file:]
//   The File exists. Overwrite it?   Directory: Z:\WORK
//   <OK> <Cancel> -> Cancel          File name: [PHOTO.eps]
//                                    <OK>
//                                    Files: <2 items>
//                                    ...
//                                    > type "Z:\WORK\X.EPS"
//                                    > Enter
// A box whose buttons do not include boxAnswer is answered with its Cancel
// (or No) button, a box with one button with that button.
// The lists of the dialogs are made only for the transcript (it gives their
// numbers of items).
// With fileDirectory set (and no fileName to type) the name in the name
// control when the dialog opens, the one the module proposes, is typed
// again with that directory in front (its own directory part, if any,
// dropped). With transcript false nothing is printed (the log lines are
// still written).
struct BatchOptions {
    int boxAnswer = 2;            // IDCANCEL unless the user said yes
    std::string fileName;         // typed into the file dialog's name control
    bool typeFileName = false;
    std::string fileDirectory;    // a DOS directory name, e.g. "Z:\\tmp\\out"
    bool transcript = true;
    std::FILE* stream = nullptr;  // where the texts go; null: standard error
};
std::unique_ptr<UserDriver> MakeBatchDriver(BatchOptions options);

// The terminal driver: draws boxes and dialogs on the controlling terminal
// (/dev/tty) and reads keys. Null when there is no terminal.
std::unique_ptr<UserDriver> MakeTerminalDriver();
