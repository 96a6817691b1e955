// The scripted user: the user's part played from a queue, and every box
// and dialog written to the event log.
#include "tests/support/scripted_driver.h"

#include "platform/drivers/driver_text.h"
#include "platform/user.h"

namespace pq7test {

namespace {

// Only the kind is set here. The fields that kind needs are filled in by the caller; the rest keep
// UserInput's defaults.
UserInput MakeInput(UserInput::Kind kind) {
    UserInput input;
    input.kind = kind;
    return input;
}

}  // namespace

// Answers have a queue of their own, apart from the inputs, so a box that comes up between two
// dialog inputs does not use up either.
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

void ScriptedDriver::OpenItem(int control, int item) {
    UserInput input = MakeInput(UserInput::Kind::OpenItem);
    input.control = control;
    input.item = item;
    inputs_.push_back(std::move(input));
}

void ScriptedDriver::GiveUp() { inputs_.push_back(MakeInput(UserInput::Kind::GiveUp)); }

// Used inputs stay in the vector and only nextInput_ moves on: with three queued and two taken, 3
// - 2 leaves 1.
std::size_t ScriptedDriver::PendingInputs() const { return inputs_.size() - nextInput_; }

std::size_t ScriptedDriver::PendingAnswers() const { return answers_.size() - nextAnswer_; }

int ScriptedDriver::AnswerMessageBox(const MessageBoxView& box) {
    // The index moves only when an answer is really there, so it cannot pass the end and
    // PendingAnswers cannot wrap below zero.
    const int answer = nextAnswer_ < answers_.size() ? answers_[nextAnswer_++] : IDCANCEL;
    boxes_.push_back(box);
    LogEvent(drivers::BoxLogLine(box, answer));
    return answer;
}

void ScriptedDriver::ShowDialog(const DialogView& dialog) {
    // The innermost dialog shown again only has its stored view replaced: no second entry and no
    // second log line.
    if (!open_.empty() && dialogs_[open_.back()].dialog == dialog.dialog) {
        dialogs_[open_.back()] = dialog;
        return;
    }
    // The index is taken before the push, so it is that of the new entry. Indices stay good when
    // dialogs_ grows, where pointers would not. A dialog opened over entry 0 makes open_ {0, 1},
    // and ending it leaves {0}.
    open_.push_back(dialogs_.size());
    dialogs_.push_back(dialog);
    LogEvent(drivers::DialogLogLine(dialog));
}

UserInput ScriptedDriver::NextInput(const DialogView& /*dialog*/) {
    if (nextInput_ < inputs_.size()) return inputs_[nextInput_++];
    return MakeInput(UserInput::Kind::GiveUp);
}

void ScriptedDriver::DialogEnded(const DialogView& dialog, int result) {
    // The final view replaces the stored one before the entry is popped, so Dialogs() shows the
    // dialog as it ended. The end is logged whether or not the dialog matches.
    if (!open_.empty() && dialogs_[open_.back()].dialog == dialog.dialog) {
        dialogs_[open_.back()] = dialog;
        open_.pop_back();
    }
    LogEvent(drivers::DialogEndLogLine(result));
}

}  // namespace pq7test
