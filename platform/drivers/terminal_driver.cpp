// The terminal driver: the terminal's side of the screen (raw mode, the
// alternate screen, mouse reports, the size and its changes, job control)
// and the loop that draws the layout and hands keys to the key handling.
// What is drawn is terminal_layout's, what a key does terminal_input's.
//
// Raw mode keeps the terminal's signal keys: Ctrl-C interrupts (the
// process ends as on any SIGINT, the terminal put back), Ctrl-Z suspends
// (the terminal is put back first, and the screen drawn again on resume).
// While the driver has the terminal, SIGTTOU and SIGTTIN are ignored and
// nothing is read or drawn unless the process is in the terminal's
// foreground: a dialog sent to the background waits, without stopping,
// until it is brought back, and a SIGTERM or SIGHUP ends it there at once.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <iterator>

#include "driver_text.h"
#include "terminal_capabilities.h"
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

// How long a dialog in the background waits before it looks again.
constexpr int BACKGROUND_WAIT_MS = 200;

// The terminal as it was, while a driver has it in raw mode on the
// alternate screen: what an interrupt or a suspension puts back.
int interruptedTerminal = -1;
termios interruptedSettings{};

// Set by SIGWINCH while the driver is on screen, and on resume after a
// suspension: the screen is drawn again.
volatile std::sig_atomic_t terminalResized = 0;
// Set while the terminal is not in raw mode on the alternate screen
// although the driver has it (after a suspension, in the background): the
// driver enters the screen again before it draws.
volatile std::sig_atomic_t screenLost = 0;

bool InForeground(int fd) { return tcgetpgrp(fd) == getpgrp(); }

// Safe in a signal handler: one write and one tcsetattr.
void RestoreTerminalOnInterrupt() {
    if (interruptedTerminal < 0) return;
    if (screenLost == 0 && write(interruptedTerminal, LEAVE_SCREEN, sizeof LEAVE_SCREEN - 1) < 0) {
        // The settings are put back all the same.
    }
    tcsetattr(interruptedTerminal, TCSANOW, &interruptedSettings);
}

extern "C" void NoteResize(int) { terminalResized = 1; }

// Ctrl-Z: the terminal as it was, then the stop the key asked for; on
// resume, a redraw (the loop enters the screen again).
extern "C" void Suspend(int) {
    const int savedErrno = errno;
    if (interruptedTerminal >= 0 && screenLost == 0) {
        RestoreTerminalOnInterrupt();
        screenLost = 1;
    }
    struct sigaction stop {};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    struct sigaction ours {};
    sigaction(SIGTSTP, &stop, &ours);
    sigset_t suspend;
    sigemptyset(&suspend);
    sigaddset(&suspend, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &suspend, nullptr);
    raise(SIGTSTP);
    // Resumed.
    sigprocmask(SIG_BLOCK, &suspend, nullptr);
    sigaction(SIGTSTP, &ours, nullptr);
    terminalResized = 1;
    errno = savedErrno;
}

// The signals the driver handles while it has the terminal.
constexpr int HANDLED_SIGNALS[] = {SIGWINCH, SIGTSTP, SIGTTOU, SIGTTIN};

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
    // Waits while the process is in the background, then enters the
    // screen again if it was left; false when the terminal has gone.
    bool ComeToTheForeground();
    void Write(const std::string& bytes);
    void TerminalSize(int* columns, int* rows) const;
    DialogState& Track(const DialogView& view);
    // Lays the screen out, draws it, and keeps the lists' first items.
    ScreenLayout Draw(const BoxState* box);
    // After a box or a dialog has closed: the screen left when nothing is
    // open any more, else what is still open drawn again.
    void ShowWhatIsLeft();

    int fd_;
    termios saved_;
    drivers::KeyReader keys_;
    bool onScreen_ = false;
    struct sigaction savedSignals_[std::size(HANDLED_SIGNALS)] {};
    std::vector<DialogState> open_;
};

void TerminalDriver::Write(const std::string& bytes) {
    if (!WriteFully(fd_, bytes.data(), bytes.size())) {
        // A terminal that has gone takes nothing more; its input ends too.
    }
}

void TerminalDriver::EnterScreen() {
    if (onScreen_) return;
    // The settings as they are now are what leaving puts back (another
    // part of the program may have changed them since the driver was
    // made).
    termios now{};
    if (tcgetattr(fd_, &now) == 0) saved_ = now;
    interruptedSettings = saved_;
    interruptedTerminal = fd_;
    screenLost = 1;
    SetInterruptRestore(RestoreTerminalOnInterrupt);
    // A change of size interrupts the wait for a key (no SA_RESTART), so
    // the screen is drawn again at once; so does a resume.
    for (std::size_t i = 0; i < std::size(HANDLED_SIGNALS); ++i) {
        struct sigaction action {};
        const int signal = HANDLED_SIGNALS[i];
        action.sa_handler = signal == SIGWINCH ? NoteResize : signal == SIGTSTP ? Suspend : SIG_IGN;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, &savedSignals_[i]);
    }
    onScreen_ = true;
    ComeToTheForeground();
}

bool TerminalDriver::ComeToTheForeground() {
    for (;;) {
        const pid_t group = tcgetpgrp(fd_);
        if (group < 0) return false;
        if (group == getpgrp()) break;
        poll(nullptr, 0, BACKGROUND_WAIT_MS);
    }
    if (screenLost == 0) return true;
    termios raw = saved_;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | IEXTEN));
    raw.c_iflag &= static_cast<tcflag_t>(~(IXON | ICRNL | BRKINT | INPCK | ISTRIP));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    // Ctrl-C and Ctrl-Z stay the terminal's; Ctrl-\ would end the process
    // without putting the terminal back.
    raw.c_cc[VQUIT] = _POSIX_VDISABLE;
    // Keys typed ahead stay: they are the user's answers.
    tcsetattr(fd_, TCSANOW, &raw);
    Write(ENTER_SCREEN);
    screenLost = 0;
    return true;
}

void TerminalDriver::LeaveScreen() {
    if (!onScreen_) return;
    if (screenLost == 0) Write(LEAVE_SCREEN);
    tcsetattr(fd_, TCSANOW, &saved_);
    screenLost = 0;
    SetInterruptRestore(nullptr);
    interruptedTerminal = -1;
    for (std::size_t i = 0; i < std::size(HANDLED_SIGNALS); ++i) sigaction(HANDLED_SIGNALS[i], &savedSignals_[i], nullptr);
    onScreen_ = false;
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
        if (!ComeToTheForeground()) return drivers::CancelAnswerOf(box.style);
        const ScreenLayout layout = Draw(&state);
        const int answer = drivers::TranslateBoxKey(state, keys_.Read(), layout.boxButtons);
        if (answer == 0) continue;
        LogEvent(drivers::BoxLogLine(box, answer));
        ShowWhatIsLeft();
        return answer;
    }
}

void TerminalDriver::ShowDialog(const DialogView& dialog) {
    EnterScreen();
    Track(dialog);
    if (ComeToTheForeground()) Draw(nullptr);
}

UserInput TerminalDriver::NextInput(const DialogView& dialog) {
    EnterScreen();
    Track(dialog);
    for (;;) {
        if (!ComeToTheForeground()) return UserInput{};  // GiveUp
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
    ShowWhatIsLeft();
}

void TerminalDriver::ShowWhatIsLeft() {
    if (open_.empty()) {
        LeaveScreen();
    } else if (ComeToTheForeground()) {
        Draw(nullptr);
    }
}

}  // namespace

std::unique_ptr<UserDriver> MakeTerminalDriver() {
    if (!drivers::TerminalCanShowDialogs(std::getenv("TERM"))) return nullptr;
    const int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    termios saved{};
    // A process in the background (started with "&", or by a job runner
    // that keeps the terminal) has no person answering on the terminal.
    if (!isatty(fd) || tcgetattr(fd, &saved) != 0 || !InForeground(fd)) {
        close(fd);
        return nullptr;
    }
    return std::make_unique<TerminalDriver>(fd, saved);
}
