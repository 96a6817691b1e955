// The terminal driver: the terminal's side of the screen (raw mode, the
// alternate screen, mouse reports, the size and its changes) and the loop
// that draws the layout and hands keys to the key handling. What is drawn
// is terminal_layout's, what a key does terminal_input's.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>

#include "driver_text.h"
#include "platform/driver.h"
#include "platform/interrupts.h"
#include "platform/user.h"
#include "platform/write_fully.h"
#include "terminal_input.h"
#include "terminal_keys.h"
#include "terminal_layout.h"

namespace {

using drivers::BoxState;
using drivers::DialogState;
using drivers::Key;
using drivers::ScreenLayout;

constexpr int DEFAULT_COLUMNS = 80;
constexpr int DEFAULT_ROWS = 24;

constexpr const char* ENTER_SCREEN = "\x1b[?1049h\x1b[?1000h\x1b[?1006h\x1b[2J";
constexpr char LEAVE_SCREEN[] = "\x1b[?1006l\x1b[?1000l\x1b[0m\x1b[?25h\x1b[?1049l";

// The terminal as it was, while a driver has it in raw mode on the
// alternate screen: what an interrupt puts back.
int interruptedTerminal = -1;
termios interruptedSettings{};

// Safe in a signal handler: one write and one tcsetattr.
void RestoreTerminalOnInterrupt() {
    if (interruptedTerminal < 0) return;
    if (write(interruptedTerminal, LEAVE_SCREEN, sizeof LEAVE_SCREEN - 1) < 0) {
        // The settings are put back all the same.
    }
    tcsetattr(interruptedTerminal, TCSANOW, &interruptedSettings);
}

// Set by SIGWINCH while the driver is on screen.
volatile std::sig_atomic_t terminalResized = 0;

extern "C" void NoteResize(int) { terminalResized = 1; }

class TerminalDriver : public UserDriver {
public:
    TerminalDriver(int fd, const termios& saved) : fd_(fd), saved_(saved), keys_(fd, &terminalResized) {}
    ~TerminalDriver() override {
        LeaveScreen();
        close(fd_);
    }
    TerminalDriver(const TerminalDriver&) = delete;
    TerminalDriver& operator=(const TerminalDriver&) = delete;

    int AnswerMessageBox(const MessageBoxView& box) override;
    void ShowDialog(const DialogView& dialog) override;
    UserInput NextInput(const DialogView& dialog) override;
    void DialogEnded(const DialogView& dialog, int result) override;

private:
    void EnterScreen();
    void LeaveScreen();
    void Write(const std::string& bytes);
    void TerminalSize(int* columns, int* rows) const;
    DialogState& Track(const DialogView& view);
    // Lays the screen out, draws it, and keeps the lists' first items.
    ScreenLayout Draw(const BoxState* box);

    int fd_;
    termios saved_;
    drivers::KeyReader keys_;
    bool onScreen_ = false;
    struct sigaction savedResize_ {};
    std::vector<DialogState> open_;
};

void TerminalDriver::Write(const std::string& bytes) {
    if (!WriteFully(fd_, bytes.data(), bytes.size())) {
        // A terminal that has gone takes nothing more; its input ends too.
    }
}

void TerminalDriver::EnterScreen() {
    if (onScreen_) return;
    termios raw = saved_;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ISIG | IEXTEN));
    raw.c_iflag &= static_cast<tcflag_t>(~(IXON | ICRNL | BRKINT | INPCK | ISTRIP));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    interruptedSettings = saved_;
    interruptedTerminal = fd_;
    SetInterruptRestore(RestoreTerminalOnInterrupt);
    // Keys typed ahead stay: they are the user's answers.
    tcsetattr(fd_, TCSANOW, &raw);
    // A change of size interrupts the wait for a key (no SA_RESTART), so
    // the screen is drawn again at once.
    struct sigaction resize {};
    resize.sa_handler = NoteResize;
    sigemptyset(&resize.sa_mask);
    sigaction(SIGWINCH, &resize, &savedResize_);
    Write(ENTER_SCREEN);
    onScreen_ = true;
}

void TerminalDriver::LeaveScreen() {
    if (!onScreen_) return;
    Write(LEAVE_SCREEN);
    sigaction(SIGWINCH, &savedResize_, nullptr);
    tcsetattr(fd_, TCSANOW, &saved_);
    onScreen_ = false;
    SetInterruptRestore(nullptr);
    interruptedTerminal = -1;
}

void TerminalDriver::TerminalSize(int* columns, int* rows) const {
    winsize size{};
    const bool known = ioctl(fd_, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0;
    *columns = known ? size.ws_col : DEFAULT_COLUMNS;
    *rows = known ? size.ws_row : DEFAULT_ROWS;
}

DialogState& TerminalDriver::Track(const DialogView& view) {
    for (DialogState& open : open_) {
        if (open.view.dialog != view.dialog) continue;
        // A new directory's list starts with nothing chosen.
        if (open.view.listItems != view.listItems) {
            open.selection = -1;
            open.listTop = 0;
            open.freshChoice = false;
        }
        open.view = view;
        return open;
    }
    DialogState open;
    open.view = view;
    open.focus = drivers::InitialFocus(view);
    open_.push_back(std::move(open));
    LogEvent(drivers::DialogLogLine(view));
    return open_.back();
}

ScreenLayout TerminalDriver::Draw(const BoxState* box) {
    int columns;
    int rows;
    TerminalSize(&columns, &rows);
    ScreenLayout layout = drivers::LayOutScreen(open_, box, columns, rows);
    for (std::size_t i = 0; i < open_.size() && i < layout.listTops.size(); ++i) open_[i].listTop = layout.listTops[i];
    Write(layout.canvas.Render());
    return layout;
}

int TerminalDriver::AnswerMessageBox(const MessageBoxView& box) {
    EnterScreen();
    BoxState state;
    state.box = box;
    const std::vector<drivers::BoxButton> buttons = drivers::ButtonsOf(box.style);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i].answer == drivers::DefaultAnswerOf(box.style)) state.chosen = static_cast<int>(i);
    }
    for (;;) {
        const ScreenLayout layout = Draw(&state);
        const int answer = drivers::TranslateBoxKey(state, keys_.Read(), layout.boxButtons);
        if (answer == 0) continue;
        LogEvent(drivers::BoxLogLine(box, answer));
        if (open_.empty()) {
            LeaveScreen();
        } else {
            Draw(nullptr);
        }
        return answer;
    }
}

void TerminalDriver::ShowDialog(const DialogView& dialog) {
    EnterScreen();
    Track(dialog);
    Draw(nullptr);
}

UserInput TerminalDriver::NextInput(const DialogView& dialog) {
    EnterScreen();
    Track(dialog);
    for (;;) {
        const ScreenLayout layout = Draw(nullptr);
        UserInput input;
        const Key key = keys_.Read();
        // While the terminal is too small nothing can be clicked.
        if (layout.tooSmall && key.kind == Key::Kind::Click) continue;
        if (drivers::TranslateDialogKey(open_.back(), key, layout.places.back(), &input)) return input;
    }
}

void TerminalDriver::DialogEnded(const DialogView& dialog, int result) {
    LogEvent(drivers::DialogEndLogLine(result));
    open_.erase(std::remove_if(open_.begin(), open_.end(),
                               [&](const DialogState& o) { return o.view.dialog == dialog.dialog; }),
                open_.end());
    if (open_.empty()) {
        LeaveScreen();
    } else {
        Draw(nullptr);
    }
}

}  // namespace

std::unique_ptr<UserDriver> MakeTerminalDriver() {
    const int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    termios saved{};
    if (!isatty(fd) || tcgetattr(fd, &saved) != 0) {
        close(fd);
        return nullptr;
    }
    return std::make_unique<TerminalDriver>(fd, saved);
}
