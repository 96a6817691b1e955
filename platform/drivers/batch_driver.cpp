// The batch driver: for scripts, without a terminal. What the user would
// see goes to standard error as plain lines; the answers come from the
// program's options.
#include <map>

#include "driver_text.h"
#include "platform/driver.h"
#include "platform/user.h"

namespace {

// A dialog's texts in the order of its controls.
std::vector<std::string> DescribeDialog(const DialogView& dialog) {
    std::vector<std::string> lines;
    if (!dialog.caption.empty()) lines.push_back("[" + dialog.caption + "]");
    std::string pendingLabel;
    bool listSeen = false;
    for (const ControlView& control : dialog.controls) {
        if (control.className == "STATIC") {
            // A pending label takes whatever static text follows it, so "Folder:" followed by a
            // static "C:\work" becomes the single line "Folder: C:\work".
            if (!pendingLabel.empty()) {
                lines.push_back(pendingLabel + " " + control.text);
                pendingLabel.clear();
            } else if (!control.text.empty() && control.text.back() == ':') {
                // A label ending in ":" names the control after it.
                pendingLabel = control.text;
            } else if (!control.text.empty()) {
                lines.push_back(control.text);
            }
            continue;
        }
        std::string shown;
        if (control.className == "EDIT" || control.className == "COMBOBOX") {
            shown = "[" + control.text + "]";
        } else if (control.className == "LISTBOX") {
            // The view holds the items of the first list only.
            const std::size_t count = listSeen ? 0 : dialog.listItems.size();
            listSeen = true;
            shown = "<" + std::to_string(count) + (count == 1 ? " item>" : " items>");
        } else if (control.className == "BUTTON") {
            shown = "<" + control.text + ">";
        } else {
            shown = control.text;
        }
        // A waiting label is put before the control and then used up, so it is never repeated:
        // "Name:" and an edit holding "a.txt" give "Name: [a.txt]".
        lines.push_back(pendingLabel.empty() ? shown : pendingLabel + " " + shown);
        pendingLabel.clear();
    }
    // A label that no control followed still gets its own line.
    if (!pendingLabel.empty()) lines.push_back(pendingLabel);
    return lines;
}

// The result points into dialog.controls, so it is good only as long as that view lives; null when
// the dialog has no edit control.
const ControlView* FirstEdit(const DialogView& dialog) {
    for (const ControlView& control : dialog.controls) {
        if (control.className == "EDIT") return &control;
    }
    return nullptr;
}

// Each open dialog gets at most one typed text, then one Enter, and after that the driver gives
// up, so a script can't hang on a dialog that refuses to close. The step count per dialog handle
// in steps_ carries that sequence from ShowDialog through NextInput to DialogEnded. Events are
// logged even when the transcript is off.
class BatchDriver : public UserDriver {
public:
    explicit BatchDriver(BatchOptions options) : options_(std::move(options)) {
        if (options_.stream == nullptr) options_.stream = stderr;
    }

    int AnswerMessageBox(const MessageBoxView& box) override {
        Print("[" + box.caption + "]");
        for (const std::string& line : drivers::WrapText(box.text, 1000)) Print(line);
        const std::vector<drivers::BoxButton> buttons = drivers::ButtonsOf(box.style);
        // The cancelling answer is the fallback; the configured boxAnswer replaces it only when
        // the box has a button for it. With boxAnswer IDYES, a Yes/No box answers IDYES, but an
        // OK/Cancel box answers IDCANCEL.
        int answer = drivers::CancelAnswerOf(box.style);
        std::string labels;
        std::string chosen;
        for (const drivers::BoxButton& button : buttons) {
            labels += (labels.empty() ? "<" : " <") + button.label + ">";
            if (button.answer == options_.boxAnswer) answer = button.answer;
        }
        // The label is looked up only once the answer is final, since the fallback may have stood.
        for (const drivers::BoxButton& button : buttons) {
            if (button.answer == answer) chosen = button.label;
        }
        Print(labels + " -> " + chosen);
        std::fflush(options_.stream);
        LogEvent(drivers::BoxLogLine(box, answer));
        return answer;
    }

    void ShowDialog(const DialogView& dialog) override {
        // Printed once; later changes come from the inputs printed below.
        if (steps_.count(dialog.dialog) != 0) return;
        // The entry both marks the dialog as shown and starts its input sequence at step 0.
        steps_[dialog.dialog] = 0;
        LogEvent(drivers::DialogLogLine(dialog));
        for (const std::string& line : DescribeDialog(dialog)) Print(line);
        std::fflush(options_.stream);
    }

    UserInput NextInput(const DialogView& dialog) override {
        // A reference, so the increment below is kept for the next call on the same dialog.
        int& step = steps_[dialog.dialog];
        UserInput input;
        const ControlView* edit = FirstEdit(dialog);
        // Typing needs an edit control and either a fixed file name or a target directory. Without
        // them step 0 falls through to Enter. The test also guarantees that InDirectory runs only
        // with a non-empty fileDirectory.
        if (step == 0 && edit != nullptr && (options_.typeFileName || !options_.fileDirectory.empty())) {
            input.kind = UserInput::Kind::TypeText;
            input.control = edit->id;
            input.text = options_.typeFileName ? options_.fileName : InDirectory(edit->text);
            Print("> type \"" + input.text + "\"");
        } else if (step <= 1) {
            // When nothing was typed, step 0 is raised to 1 here, so after the increment both
            // paths stand at 2 and the next call gives up instead of pressing Enter again.
            step = 1;
            input.kind = UserInput::Kind::PressEnter;
            Print("> Enter");
        } else {
            input.kind = UserInput::Kind::GiveUp;
            Print("> give up: the dialog is still open after the answers given");
        }
        ++step;
        std::fflush(options_.stream);
        return input;
    }

    void DialogEnded(const DialogView& dialog, int result) override {
        // Forgetting the handle lets a later dialog with the same handle value be printed and
        // answered from step 0.
        steps_.erase(dialog.dialog);
        LogEvent(drivers::DialogEndLogLine(result));
    }

    // Here the list items serve only for the count in the printed description, so they are wanted
    // only when there is a transcript.
    bool WantsLists() const override { return options_.transcript; }

private:
    void Print(const std::string& line) {
        if (options_.transcript) std::fprintf(options_.stream, "%s\n", line.c_str());
    }

    // name (its directory part dropped) in fileDirectory.
    std::string InDirectory(const std::string& name) const {
        // The colon counts as a separator too, so "A:b.txt" is reduced to "b.txt" just as
        // "C:\docs\b.txt" is.
        const std::size_t cut = name.find_last_of("\\/:");
        const std::string base = cut == std::string::npos ? name : name.substr(cut + 1);
        const std::string& directory = options_.fileDirectory;
        // back() needs a non-empty directory, which the condition in NextInput ensures. Both
        // "D:\out" and "D:\out\" lead to "D:\out\b.txt".
        const bool separated = directory.back() == '\\' || directory.back() == '/';
        return directory + (separated ? "" : "\\") + base;
    }

    BatchOptions options_;
    // The inputs given so far to each open dialog.
    std::map<HWND, int> steps_;
};

}  // namespace

std::unique_ptr<UserDriver> MakeBatchDriver(BatchOptions options) {
    return std::make_unique<BatchDriver>(std::move(options));
}
