// A driver in front of the one that plays the user: it passes everything on
// and keeps what tintorama reports afterwards (the boxes shown, the name in
// the save dialog). For a batch run it also ends a dialog that has had more
// inputs than any of the module's dialogs needs.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/driver.h"

namespace tintorama {

struct WatchedBox {
    std::string text;
    std::string caption;
    UINT style = 0;
    int answer = 0;
    bool insideDialog = false;  // shown while a dialog was open (owned by it)
};

class WatchingDriver : public UserDriver {
public:
    // capInputs: a dialog still open after many inputs is given up.
    WatchingDriver(UserDriver* user, bool capInputs);

    // In each file dialog, dosName is typed into the name field and OK
    // pressed before the user is asked for anything: for a person at a
    // terminal who gave the name on the command line. Until then the
    // dialog's list is not filled (nobody looks at it).
    void TypeFileName(std::string dosName);
    // Called before the user is shown a dialog or a box (and so before the
    // user driver takes the terminal).
    void BeforeAsking(std::function<void()> call);

    const std::vector<WatchedBox>& Boxes() const { return boxes_; }
    // The name in the last file dialog when it ended, as a POSIX path made
    // absolute against the directory current then; none without one.
    const std::optional<std::string>& FileDialogName() const { return fileDialogName_; }

    int AnswerMessageBox(const MessageBoxView& box) override;
    void ShowDialog(const DialogView& dialog) override;
    UserInput NextInput(const DialogView& dialog) override;
    void DialogEnded(const DialogView& dialog, int result) override;
    // Not while the name given is still to be typed into a file dialog
    // (nobody looks at its list then); otherwise as the user driver says.
    bool WantsLists() const override;

private:
    struct OpenDialog {
        HWND dialog;
        int inputs;      // inputs given so far
        int typedSteps;  // of TypeFileName's two: the name, then Enter
    };
    OpenDialog* Find(HWND dialog);

    UserDriver* user_;
    bool capInputs_;
    std::vector<OpenDialog> open_;
    std::vector<WatchedBox> boxes_;
    std::optional<std::string> fileDialogName_;
    std::optional<std::string> typedName_;
    std::function<void()> beforeAsking_;
};

}  // namespace tintorama
