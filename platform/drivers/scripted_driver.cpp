// The scripted driver: the user's part played from a queue, and every box
// and dialog written to the event log.
#include "driver_text.h"
#include "platform/driver.h"
#include "platform/user.h"

namespace {

UserInput MakeInput(UserInput::Kind kind) {
    UserInput input;
    input.kind = kind;
    return input;
}

// Must keep the same format as drivers::DialogLogLine, so that the event log reads alike whichever
// driver ran. The size is the difference of the edges: left 10 and right 210 give width 200.
std::string DialogLine(const DialogView& dialog) {
    const int width = dialog.rect.right - dialog.rect.left;
    const int height = dialog.rect.bottom - dialog.rect.top;
    return "dialog owner=" + drivers::HandleText(dialog.owner) + " caption=" + drivers::Quoted(dialog.caption) +
           " style=" + drivers::Hex8(dialog.style) + " at=" + std::to_string(dialog.rect.left) + "," +
           std::to_string(dialog.rect.top) + " size=" + std::to_string(width) + "x" + std::to_string(height);
}

}  // namespace

void ScriptedDriver::AnswerBox(int answer) { answers_.push_back(answer); }

void ScriptedDriver::Type(int control, std::string text) {
    UserInput input = MakeInput(UserInput::Kind::TypeText);
    input.control = control;
    input.text = std::move(text);
    inputs_.push_back(std::move(input));
}

void ScriptedDriver::PressEnter() { inputs_.push_back(MakeInput(UserInput::Kind::PressEnter)); }

void ScriptedDriver::PressEscape() { inputs_.push_back(MakeInput(UserInput::Kind::PressEscape)); }

void ScriptedDriver::ClickAt(INT16 x, INT16 y) {
    UserInput input = MakeInput(UserInput::Kind::ClickAt);
    input.at = POINT{x, y};
    inputs_.push_back(std::move(input));
}

void ScriptedDriver::ClickButton(int control) {
    UserInput input = MakeInput(UserInput::Kind::ClickButton);
    input.control = control;
    inputs_.push_back(std::move(input));
}

void ScriptedDriver::GiveUp() { inputs_.push_back(MakeInput(UserInput::Kind::GiveUp)); }

// Used entries stay in the queue and only the index moves on, so the difference is what the script
// has not yet consumed.
std::size_t ScriptedDriver::PendingInputs() const { return inputs_.size() - nextInput_; }

std::size_t ScriptedDriver::PendingAnswers() const { return answers_.size() - nextAnswer_; }

int ScriptedDriver::AnswerMessageBox(const MessageBoxView& box) {
    // Once the queued answers run out, each box gets IDCANCEL, whatever buttons it has. Queued
    // answers are not checked against the buttons either.
    const int answer = nextAnswer_ < answers_.size() ? answers_[nextAnswer_++] : IDCANCEL;
    boxes_.push_back(box);
    LogEvent("box owner=" + drivers::HandleText(box.owner) + " style=" + drivers::Hex4(box.style) +
             " caption=" + drivers::Quoted(box.caption) + " text=" + drivers::Quoted(box.text) + " -> " +
             drivers::AnswerName(answer));
    return answer;
}

// The driver keeps one view per dialog run, refreshed in place when the innermost open dialog is
// shown again. Only the first showing is logged.
void ScriptedDriver::ShowDialog(const DialogView& dialog) {
    if (!open_.empty() && dialogs_[open_.back()].dialog == dialog.dialog) {
        dialogs_[open_.back()] = dialog;
        return;
    }
    // The index is taken before the push, so it is that of the view about to be added. open_ holds
    // indices, not pointers, because dialogs_ may move its elements as it grows.
    open_.push_back(dialogs_.size());
    dialogs_.push_back(dialog);
    LogEvent(DialogLine(dialog));
}

// Inputs form one queue shared by all dialogs, handed out in order to whichever asks. An empty
// queue yields GiveUp, so a short script ends rather than waits.
UserInput ScriptedDriver::NextInput(const DialogView& /*dialog*/) {
    if (nextInput_ < inputs_.size()) return inputs_[nextInput_++];
    return MakeInput(UserInput::Kind::GiveUp);
}

void ScriptedDriver::DialogEnded(const DialogView& dialog, int result) {
    if (!open_.empty() && dialogs_[open_.back()].dialog == dialog.dialog) {
        // The last state of the dialog replaces the stored one before it leaves the stack, so the
        // record shows it as it was on closing. The end is logged even when the dialog is not the
        // innermost open one.
        dialogs_[open_.back()] = dialog;
        open_.pop_back();
    }
    LogEvent("dialog-end result=" + std::to_string(result));
}
