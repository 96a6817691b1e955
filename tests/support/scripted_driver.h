// The scripted user: a user driver that plays the user's part from a
// queue of answers and inputs, and writes every box and dialog to the event
// log in the lines every driver writes (platform/driver.h). With no answer
// queued a box is answered IDCANCEL; with no input queued a dialog is given
// up (it ends with -1).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/driver.h"
#include "platform/types.h"

namespace pq7test {

class ScriptedDriver : public UserDriver {
public:
    // Queue an answer for the next box (IDOK, IDCANCEL).
    void AnswerBox(int answer);
    // Queue inputs for dialogs, in order.
    void Type(int control, std::string text);
    void PressEnter();
    void PressEscape();
    void ClickAt(INT16 x, INT16 y);
    void ClickButton(int control);
    void OpenItem(int control, int item);
    void GiveUp();
    // Inputs and answers still queued.
    std::size_t PendingInputs() const;
    std::size_t PendingAnswers() const;
    // Every dialog view shown, in order (the last view of each dialog).
    const std::vector<DialogView>& Dialogs() const { return dialogs_; }
    const std::vector<MessageBoxView>& Boxes() const { return boxes_; }

    int AnswerMessageBox(const MessageBoxView& box) override;
    void ShowDialog(const DialogView& dialog) override;
    UserInput NextInput(const DialogView& dialog) override;
    void DialogEnded(const DialogView& dialog, int result) override;

private:
    std::vector<UserInput> inputs_;
    std::size_t nextInput_ = 0;
    std::vector<int> answers_;
    std::size_t nextAnswer_ = 0;
    std::vector<DialogView> dialogs_;
    std::vector<MessageBoxView> boxes_;
    // The dialogs shown and not yet ended, as indices into dialogs_,
    // innermost last.
    std::vector<std::size_t> open_;
};

}  // namespace pq7test
