// Watches the user's side of a run for tintorama's report.
#include "host/cli/watching_driver.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/commdlg.h"
#include "platform/host_calls.h"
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

std::optional<std::string> PosixPathOf(const std::string& dosName) {
    std::string posix;
    if (!DosNameToPosix(dosName.c_str(), &posix)) return std::nullopt;
    std::error_code failure;
    std::filesystem::path absolute = std::filesystem::absolute(posix, failure);
    if (failure) return posix;
    return absolute.lexically_normal().string();
}

}  // namespace

WatchingDriver::WatchingDriver(UserDriver* user, bool capInputs) : user_(user), capInputs_(capInputs) {}

WatchingDriver::OpenDialog* WatchingDriver::Find(HWND dialog) {
    for (OpenDialog& open : open_) {
        if (open.dialog == dialog) return &open;
    }
    return nullptr;
}

int WatchingDriver::AnswerMessageBox(const MessageBoxView& box) {
    int answer = user_ != nullptr ? user_->AnswerMessageBox(box) : IDCANCEL;
    boxes_.push_back(WatchedBox{box.text, box.caption, box.style, answer, !open_.empty()});
    return answer;
}

void WatchingDriver::ShowDialog(const DialogView& dialog) {
    if (Find(dialog.dialog) == nullptr) open_.push_back(OpenDialog{dialog.dialog, 0});
    if (user_ != nullptr) user_->ShowDialog(dialog);
}

UserInput WatchingDriver::NextInput(const DialogView& dialog) {
    OpenDialog* open = Find(dialog.dialog);
    if (open != nullptr && capInputs_ && ++open->inputs > MAX_BATCH_INPUTS) return UserInput{};  // GiveUp
    if (user_ == nullptr) return UserInput{};
    return user_->NextInput(dialog);
}

void WatchingDriver::DialogEnded(const DialogView& dialog, int result) {
    if (const ControlView* name = FindControl(dialog, FILEDLG_EDT1)) {
        fileDialogName_ = PosixPathOf(name->text);
    }
    open_.erase(std::remove_if(open_.begin(), open_.end(),
                               [&](const OpenDialog& open) { return open.dialog == dialog.dialog; }),
                open_.end());
    if (user_ != nullptr) user_->DialogEnded(dialog, result);
}

}  // namespace tintorama
