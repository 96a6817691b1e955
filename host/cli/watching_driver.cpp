// Watches the user's side of a run for tintorama's report.
#include "host/cli/watching_driver.h"

#include <algorithm>

#include "host/cli/output_name.h"
#include "platform/commdlg.h"
#include "platform/kernel.h"
#include "platform/user.h"

namespace tintorama {

namespace {

// More inputs than any dialog of the module needs: a batch run that has not
// ended a dialog by then never will.
constexpr int MAX_BATCH_INPUTS = 64;

const ControlView* FindControl(const DialogView& dialog, int id) {
    for (const ControlView& control : dialog.controls) {
        if (control.id == id) return &control;
    }
    return nullptr;
}

}  // namespace

WatchingDriver::WatchingDriver(UserDriver* user, bool capInputs) : user_(user), capInputs_(capInputs) {}

void WatchingDriver::TypeFileName(std::string dosName) { typedName_ = std::move(dosName); }

void WatchingDriver::BeforeAsking(std::function<void()> call) { beforeAsking_ = std::move(call); }

WatchingDriver::OpenDialog* WatchingDriver::Find(HWND dialog) {
    for (OpenDialog& open : open_) {
        if (open.dialog == dialog) return &open;
    }
    return nullptr;
}

int WatchingDriver::AnswerMessageBox(const MessageBoxView& box) {
    if (beforeAsking_) beforeAsking_();
    int answer = user_ != nullptr ? user_->AnswerMessageBox(box) : IDCANCEL;
    boxes_.push_back(WatchedBox{box.text, box.caption, box.style, answer, !open_.empty()});
    return answer;
}

void WatchingDriver::ShowDialog(const DialogView& dialog) {
    if (Find(dialog.dialog) == nullptr) open_.push_back(OpenDialog{dialog.dialog, 0, 0});
    if (beforeAsking_) beforeAsking_();
    if (user_ != nullptr) user_->ShowDialog(dialog);
}

UserInput WatchingDriver::NextInput(const DialogView& dialog) {
    OpenDialog* open = Find(dialog.dialog);
    if (open != nullptr && typedName_ && open->typedSteps < 2 && FindControl(dialog, FILEDLG_EDT1) != nullptr) {
        // The name given for the person: typed, then Enter; what follows
        // (the question whether to replace a file) is theirs.
        UserInput input;
        if (open->typedSteps++ == 0) {
            input.kind = UserInput::Kind::TypeText;
            input.control = FILEDLG_EDT1;
            input.text = *typedName_;
        } else {
            input.kind = UserInput::Kind::PressEnter;
        }
        return input;
    }
    if (open != nullptr && capInputs_ && ++open->inputs > MAX_BATCH_INPUTS) return UserInput{};  // GiveUp
    if (user_ == nullptr) return UserInput{};
    return user_->NextInput(dialog);
}

bool WatchingDriver::WantsLists() const {
    if (typedName_) {
        // A dialog about to open, or one whose name is still being typed.
        if (open_.empty()) return false;
        for (const OpenDialog& open : open_) {
            if (open.typedSteps < 2) return false;
        }
    }
    return user_ != nullptr && user_->WantsLists();
}

void WatchingDriver::DialogEnded(const DialogView& dialog, int result) {
    if (const ControlView* name = FindControl(dialog, FILEDLG_EDT1)) {
        fileDialogName_ = PosixPathOfDosName(name->text);
    }
    open_.erase(std::remove_if(open_.begin(), open_.end(),
                               [&](const OpenDialog& open) { return open.dialog == dialog.dialog; }),
                open_.end());
    if (user_ != nullptr) user_->DialogEnded(dialog, result);
}

}  // namespace tintorama
