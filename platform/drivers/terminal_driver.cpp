// The terminal driver: boxes and dialogs drawn on the controlling terminal
// from their texts and templates, keys and mouse clicks read back.
//
// A dialog's pixels become character cells by the dialog font's base
// units: a cell is 8 pixels across and 16 down (4 by 8 dialog units). The
// dialog's frame is drawn around its client area, centred on the terminal;
// what does not fit the terminal is cut off.
//
// Keys in a dialog: Enter presses the focused button or else the default
// one (IDOK); Escape is Cancel; Tab and Shift-Tab move the focus between
// the name field, the file list and the buttons; typing, Backspace and
// Ctrl-U edit the focused field; Up and Down choose a file of the list and
// put its name into the name field; Space presses the focused button, or
// stands for a left click in the middle of a dialog that has no field and
// no focused button (the about box). A left mouse click (where the
// terminal reports one) is a click at that place. Ctrl-C gives up.
//
// Keys in a message box: Left, Right and Tab choose a button, Enter or
// Space press it, the first letter of a button presses it, Escape is Cancel
// (or the only button), Ctrl-C is Cancel (or No).
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

#include "driver_text.h"
#include "platform/driver.h"
#include "platform/interrupts.h"
#include "platform/user.h"
#include "terminal_canvas.h"
#include "terminal_keys.h"

namespace {

using drivers::Canvas;
using drivers::Key;

constexpr int PIXELS_PER_COLUMN = 8;
constexpr int PIXELS_PER_ROW = 16;
constexpr int DEFAULT_COLUMNS = 80;
constexpr int DEFAULT_ROWS = 24;
// The frame of a dialog, as the window table draws it: a thick or modal
// frame of 4 pixels, a border of 1, a caption of 18 more.
constexpr int THICK_FRAME = 4;
constexpr int THIN_FRAME = 1;
constexpr int CAPTION_HEIGHT = 18;
constexpr int WIDEST_BOX_TEXT = 60;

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

int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
int CeilDiv(int a, int b) { return -FloorDiv(-a, b); }

// "&Name" shows as "Name", "&&" as "&".
std::string WithoutMnemonics(const std::string& text) {
    std::string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        shown.push_back(text[i]);
    }
    return shown;
}

bool IsUsable(const ControlView& c) { return (c.style & WS_VISIBLE) != 0 && (c.style & WS_DISABLED) == 0; }
bool IsDefaultButton(const ControlView& c) { return c.className == "BUTTON" && (c.style & 0x0F) == BS_DEFPUSHBUTTON; }
bool TakesFocus(const ControlView& c) {
    return IsUsable(c) && (c.className == "EDIT" || c.className == "BUTTON" || c.className == "LISTBOX");
}

// Where a dialog lies on the terminal.
struct DialogPlace {
    int left = 0;  // the frame's top left cell
    int top = 0;
    int width = 0;  // the frame's size in cells
    int height = 0;
    int clientColumn = 0;  // the client area's first cell
    int clientRow = 0;
};

struct CellRect {
    int column, row, width, height;
};

DialogPlace PlaceDialog(const DialogView& view, int columns, int rows) {
    int side = 0;
    if ((view.style & (WS_THICKFRAME | DS_MODALFRAME)) != 0) {
        side = THICK_FRAME;
    } else if ((view.style & WS_BORDER) != 0) {
        side = THIN_FRAME;
    }
    const int top = side + ((view.style & WS_CAPTION) == WS_CAPTION ? CAPTION_HEIGHT : 0);
    const int clientWidth = std::max(0, view.rect.right - view.rect.left - 2 * side);
    const int clientHeight = std::max(0, view.rect.bottom - view.rect.top - top - side);
    DialogPlace place;
    place.width = CeilDiv(clientWidth, PIXELS_PER_COLUMN) + 2;
    place.height = CeilDiv(clientHeight, PIXELS_PER_ROW) + 2;
    place.left = std::max(0, (columns - place.width) / 2);
    place.top = std::max(0, (rows - place.height) / 2);
    place.clientColumn = place.left + 1;
    place.clientRow = place.top + 1;
    return place;
}

// A control's cells: from the cell its top left pixel is in to the cell its
// bottom right pixel reaches, at least one of each.
CellRect CellsOf(const RECT& r, const DialogPlace& place) {
    const int column = FloorDiv(r.left, PIXELS_PER_COLUMN);
    const int row = FloorDiv(r.top, PIXELS_PER_ROW);
    const int width = std::max(1, CeilDiv(r.right, PIXELS_PER_COLUMN) - column);
    const int height = std::max(1, CeilDiv(r.bottom, PIXELS_PER_ROW) - row);
    // Nothing is drawn over the frame.
    const int room = place.left + place.width - 1 - (place.clientColumn + column);
    return CellRect{place.clientColumn + column, place.clientRow + row, std::max(0, std::min(width, room)), height};
}

// An open dialog: its last view and what the user has chosen in it.
struct OpenDialog {
    DialogView view;
    int focus = -1;      // index into view.controls, -1 for none
    int selection = -1;  // in the file list
    int listTop = 0;
};

int FirstOf(const DialogView& view, const char* className) {
    for (std::size_t i = 0; i < view.controls.size(); ++i) {
        if (view.controls[i].className == className && IsUsable(view.controls[i])) return static_cast<int>(i);
    }
    return -1;
}

int InitialFocus(const DialogView& view) {
    const int edit = FirstOf(view, "EDIT");
    if (edit >= 0) return edit;
    int firstButton = -1;
    for (std::size_t i = 0; i < view.controls.size(); ++i) {
        const ControlView& c = view.controls[i];
        if (c.className != "BUTTON" || !IsUsable(c)) continue;
        if (IsDefaultButton(c)) return static_cast<int>(i);
        if (firstButton < 0) firstButton = static_cast<int>(i);
    }
    return firstButton;
}

class TerminalDriver : public UserDriver {
public:
    TerminalDriver(int fd, const termios& saved) : fd_(fd), saved_(saved), keys_(fd) {}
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
    OpenDialog& Track(const DialogView& view);
    void DrawDialog(Canvas& canvas, OpenDialog& open, bool active) const;
    Canvas DrawDialogs();
    // What a key does in the innermost dialog; false when it only changed
    // what the driver shows (the focus, the list's choice) or nothing.
    bool Translate(OpenDialog& open, const Key& key, const DialogPlace& place, UserInput* input);

    int fd_;
    termios saved_;
    drivers::KeyReader keys_;
    bool onScreen_ = false;
    std::vector<OpenDialog> open_;
};

void TerminalDriver::Write(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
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
    Write(ENTER_SCREEN);
    onScreen_ = true;
}

void TerminalDriver::LeaveScreen() {
    if (!onScreen_) return;
    Write(LEAVE_SCREEN);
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

OpenDialog& TerminalDriver::Track(const DialogView& view) {
    for (OpenDialog& open : open_) {
        if (open.view.dialog == view.dialog) {
            open.view = view;
            return open;
        }
    }
    OpenDialog open;
    open.view = view;
    open.focus = InitialFocus(view);
    open_.push_back(std::move(open));
    LogEvent(drivers::DialogLogLine(view));
    return open_.back();
}

void TerminalDriver::DrawDialog(Canvas& canvas, OpenDialog& open, bool active) const {
    const DialogView& view = open.view;
    const DialogPlace place = PlaceDialog(view, canvas.Columns(), canvas.Rows());
    const bool captioned = (view.style & WS_CAPTION) == WS_CAPTION;
    canvas.Frame(place.left, place.top, place.width, place.height, captioned ? view.caption : "");
    const int list = FirstOf(view, "LISTBOX");
    for (std::size_t i = 0; i < view.controls.size(); ++i) {
        const ControlView& control = view.controls[i];
        if ((control.style & WS_VISIBLE) == 0) continue;
        const CellRect cells = CellsOf(control.rect, place);
        if (cells.width <= 0) continue;
        const bool focused = active && open.focus == static_cast<int>(i);
        const std::string text = WithoutMnemonics(control.text);
        if (control.className == "STATIC") {
            const std::vector<std::string> lines = drivers::WrapText(text, static_cast<std::size_t>(cells.width));
            for (int line = 0; line < cells.height && line < static_cast<int>(lines.size()); ++line) {
                const std::string& shown = lines[static_cast<std::size_t>(line)];
                const int spare = cells.width - static_cast<int>(shown.size());
                int offset = 0;
                if ((control.style & 0x03) == SS_CENTER) offset = spare / 2;
                if ((control.style & 0x03) == SS_RIGHT) offset = spare;
                canvas.Put(cells.column + offset, cells.row + line, shown);
            }
        } else if (control.className == "BUTTON") {
            const std::string label = "< " + text + " >";
            const int offset = std::max(0, (cells.width - static_cast<int>(label.size())) / 2);
            unsigned char look = IsDefaultButton(control) ? drivers::LOOK_BOLD : drivers::LOOK_PLAIN;
            if (focused) look = drivers::LOOK_REVERSE;
            canvas.Put(cells.column + offset, cells.row, label, look, cells.width);
        } else if (control.className == "EDIT") {
            // The end of a text longer than the field, and room for the
            // cursor after it.
            const int room = std::max(1, cells.width - 1);
            const std::string shown =
                static_cast<int>(text.size()) > room ? text.substr(text.size() - static_cast<std::size_t>(room)) : text;
            canvas.Fill(cells.column, cells.row, cells.width, 1, drivers::LOOK_UNDERLINE);
            canvas.Put(cells.column, cells.row, shown, drivers::LOOK_UNDERLINE);
            if (focused) canvas.SetCursor(cells.column + static_cast<int>(shown.size()), cells.row);
        } else if (control.className == "LISTBOX") {
            // The view holds the items of its first list only.
            const std::vector<std::string> none;
            const std::vector<std::string>& items = static_cast<int>(i) == list ? view.listItems : none;
            if (open.selection >= static_cast<int>(items.size())) open.selection = static_cast<int>(items.size()) - 1;
            if (open.selection >= 0 && open.selection < open.listTop) open.listTop = open.selection;
            if (open.selection >= open.listTop + cells.height) open.listTop = open.selection - cells.height + 1;
            if (items.empty()) canvas.Put(cells.column, cells.row, "(none)", drivers::LOOK_PLAIN, cells.width);
            for (int line = 0; line < cells.height; ++line) {
                const int item = open.listTop + line;
                if (item >= static_cast<int>(items.size())) break;
                unsigned char look = drivers::LOOK_PLAIN;
                if (item == open.selection) look = focused ? drivers::LOOK_REVERSE : drivers::LOOK_BOLD;
                canvas.Put(cells.column, cells.row + line, items[static_cast<std::size_t>(item)], look, cells.width);
            }
            if (focused && items.empty()) canvas.SetCursor(cells.column, cells.row);
        } else if (control.className == "COMBOBOX") {
            canvas.Fill(cells.column, cells.row, cells.width, 1, drivers::LOOK_UNDERLINE);
            canvas.Put(cells.column, cells.row, text, drivers::LOOK_UNDERLINE, std::max(0, cells.width - 2));
            canvas.Put(cells.column + cells.width - 1, cells.row, "v", drivers::LOOK_UNDERLINE);
        } else {
            canvas.Put(cells.column, cells.row, text, drivers::LOOK_PLAIN, cells.width);
        }
    }
}

Canvas TerminalDriver::DrawDialogs() {
    int columns;
    int rows;
    TerminalSize(&columns, &rows);
    Canvas canvas(columns, rows);
    for (std::size_t i = 0; i < open_.size(); ++i) DrawDialog(canvas, open_[i], i + 1 == open_.size());
    return canvas;
}

int TerminalDriver::AnswerMessageBox(const MessageBoxView& box) {
    EnterScreen();
    const std::vector<drivers::BoxButton> buttons = drivers::ButtonsOf(box.style);
    std::string icon;
    switch (box.style & MB_ICONMASK) {
    case MB_ICONHAND: icon = "[X] "; break;
    case MB_ICONQUESTION: icon = "[?] "; break;
    case MB_ICONEXCLAMATION: icon = "[!] "; break;
    case MB_ICONASTERISK: icon = "[i] "; break;
    default: break;
    }
    int answerIndex = 0;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i].answer == drivers::DefaultAnswerOf(box.style)) answerIndex = static_cast<int>(i);
    }
    for (;;) {
        Canvas canvas = DrawDialogs();
        const int textWidth = std::max(10, std::min(WIDEST_BOX_TEXT, canvas.Columns() - 8)) -
                              static_cast<int>(icon.size());
        const std::vector<std::string> lines = drivers::WrapText(box.text, static_cast<std::size_t>(textWidth));
        std::vector<std::string> labels;
        int buttonsWidth = 0;
        for (const drivers::BoxButton& b : buttons) {
            labels.push_back("< " + b.label + " >");
            buttonsWidth += static_cast<int>(labels.back().size()) + (labels.size() > 1 ? 2 : 0);
        }
        int inner = std::max(buttonsWidth, static_cast<int>(box.caption.size()) + 2);
        for (const std::string& line : lines) inner = std::max(inner, static_cast<int>(icon.size() + line.size()));
        const int width = inner + 4;
        const int height = static_cast<int>(lines.size()) + 5;
        const int left = std::max(0, (canvas.Columns() - width) / 2);
        const int top = std::max(0, (canvas.Rows() - height) / 2);
        canvas.Frame(left, top, width, height, box.caption);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            canvas.Put(left + 2, top + 2 + static_cast<int>(i), (i == 0 ? icon : std::string(icon.size(), ' ')) + lines[i]);
        }
        const int buttonRow = top + height - 2;
        std::vector<int> buttonColumns;
        int column = left + (width - buttonsWidth) / 2;
        for (std::size_t i = 0; i < labels.size(); ++i) {
            buttonColumns.push_back(column);
            canvas.Put(column, buttonRow, labels[i],
                       static_cast<int>(i) == answerIndex ? drivers::LOOK_REVERSE : drivers::LOOK_PLAIN);
            column += static_cast<int>(labels[i].size()) + 2;
        }
        Write(canvas.Render());

        const Key key = keys_.Read();
        int chosen = 0;
        const int count = static_cast<int>(buttons.size());
        switch (key.kind) {
        case Key::Kind::Left:
        case Key::Kind::BackTab:
            answerIndex = (answerIndex + count - 1) % count;
            break;
        case Key::Kind::Right:
        case Key::Kind::Tab:
            answerIndex = (answerIndex + 1) % count;
            break;
        case Key::Kind::Enter:
            chosen = buttons[static_cast<std::size_t>(answerIndex)].answer;
            break;
        case Key::Kind::Escape:
            for (const drivers::BoxButton& b : buttons) {
                if (b.answer == IDCANCEL) chosen = IDCANCEL;
            }
            if (count == 1) chosen = buttons[0].answer;
            break;
        case Key::Kind::Interrupt:
            chosen = drivers::CancelAnswerOf(box.style);
            break;
        case Key::Kind::Character:
            if (key.character == ' ') {
                chosen = buttons[static_cast<std::size_t>(answerIndex)].answer;
                break;
            }
            for (const drivers::BoxButton& b : buttons) {
                if (std::tolower(static_cast<unsigned char>(b.label[0])) ==
                    std::tolower(static_cast<unsigned char>(key.character))) {
                    chosen = b.answer;
                }
            }
            break;
        case Key::Kind::Click:
            for (std::size_t i = 0; i < labels.size(); ++i) {
                if (key.row == buttonRow && key.column >= buttonColumns[i] &&
                    key.column < buttonColumns[i] + static_cast<int>(labels[i].size())) {
                    chosen = buttons[i].answer;
                }
            }
            break;
        default:
            break;
        }
        if (chosen != 0) {
            LogEvent(drivers::BoxLogLine(box, chosen));
            if (open_.empty()) {
                LeaveScreen();
            } else {
                Write(DrawDialogs().Render());
            }
            return chosen;
        }
    }
}

void TerminalDriver::ShowDialog(const DialogView& dialog) {
    EnterScreen();
    Track(dialog);
    Write(DrawDialogs().Render());
}

bool TerminalDriver::Translate(OpenDialog& open, const Key& key, const DialogPlace& place, UserInput* input) {
    const DialogView& view = open.view;
    const ControlView* focused =
        open.focus >= 0 && open.focus < static_cast<int>(view.controls.size()) ? &view.controls[static_cast<std::size_t>(open.focus)] : nullptr;
    const bool editing = focused != nullptr && focused->className == "EDIT";
    const int edit = FirstOf(view, "EDIT");
    auto typeInto = [input](const ControlView& control, std::string text) {
        input->kind = UserInput::Kind::TypeText;
        input->control = control.id;
        input->text = std::move(text);
        return true;
    };
    auto choose = [&](int item) {
        open.selection = item;
        if (edit < 0) return false;
        return typeInto(view.controls[static_cast<std::size_t>(edit)], view.listItems[static_cast<std::size_t>(item)]);
    };
    auto moveFocus = [&](int step) {
        const int count = static_cast<int>(view.controls.size());
        // Without a focus, Tab starts at the first control, Shift-Tab at
        // the last.
        const int from = open.focus >= 0 ? open.focus : (step > 0 ? -1 : count);
        for (int tried = 1; tried <= count; ++tried) {
            const int candidate = ((from + step * tried) % count + count) % count;
            if (TakesFocus(view.controls[static_cast<std::size_t>(candidate)])) {
                open.focus = candidate;
                return;
            }
        }
    };
    switch (key.kind) {
    case Key::Kind::Interrupt:
        input->kind = UserInput::Kind::GiveUp;
        return true;
    case Key::Kind::Enter:
        if (focused != nullptr && focused->className == "BUTTON") {
            input->kind = UserInput::Kind::ClickButton;
            input->control = focused->id;
        } else {
            input->kind = UserInput::Kind::PressEnter;
        }
        return true;
    case Key::Kind::Escape:
        input->kind = UserInput::Kind::PressEscape;
        return true;
    case Key::Kind::Tab:
        moveFocus(1);
        return false;
    case Key::Kind::BackTab:
        moveFocus(-1);
        return false;
    case Key::Kind::Up:
    case Key::Kind::Down: {
        const int count = static_cast<int>(view.listItems.size());
        if (count == 0) return false;
        const int step = key.kind == Key::Kind::Up ? -1 : 1;
        const int item = std::clamp(open.selection < 0 ? 0 : open.selection + step, 0, count - 1);
        return choose(item);
    }
    case Key::Kind::Character:
        if (editing) return typeInto(*focused, focused->text + key.character);
        if (key.character != ' ') return false;
        if (focused != nullptr && focused->className == "BUTTON") {
            input->kind = UserInput::Kind::ClickButton;
            input->control = focused->id;
            return true;
        }
        if (focused == nullptr) {
            // Space stands for a left click in the middle of the dialog.
            input->kind = UserInput::Kind::ClickAt;
            input->at = POINT{static_cast<INT16>((place.width - 2) * PIXELS_PER_COLUMN / 2),
                              static_cast<INT16>((place.height - 2) * PIXELS_PER_ROW / 2)};
            return true;
        }
        return false;
    case Key::Kind::Backspace:
        if (!editing || focused->text.empty()) return false;
        return typeInto(*focused, focused->text.substr(0, focused->text.size() - 1));
    case Key::Kind::ClearLine:
        if (!editing) return false;
        return typeInto(*focused, "");
    case Key::Kind::Click: {
        // A click on a list item chooses it; one on a field focuses it;
        // anything else is a click at that place of the client area.
        for (std::size_t i = 0; i < view.controls.size(); ++i) {
            const ControlView& c = view.controls[i];
            if (!IsUsable(c) || (c.className != "LISTBOX" && c.className != "EDIT")) continue;
            const CellRect cells = CellsOf(c.rect, place);
            if (key.column < cells.column || key.column >= cells.column + cells.width || key.row < cells.row ||
                key.row >= cells.row + cells.height) {
                continue;
            }
            open.focus = static_cast<int>(i);
            if (c.className == "LISTBOX" && static_cast<int>(i) == FirstOf(view, "LISTBOX")) {
                const int item = open.listTop + key.row - cells.row;
                if (item < static_cast<int>(view.listItems.size())) return choose(item);
            }
            return false;
        }
        input->kind = UserInput::Kind::ClickAt;
        input->at = POINT{static_cast<INT16>((key.column - place.clientColumn) * PIXELS_PER_COLUMN + PIXELS_PER_COLUMN / 2),
                          static_cast<INT16>((key.row - place.clientRow) * PIXELS_PER_ROW + PIXELS_PER_ROW / 2)};
        return true;
    }
    default:
        return false;
    }
}

UserInput TerminalDriver::NextInput(const DialogView& dialog) {
    EnterScreen();
    Track(dialog);
    for (;;) {
        Canvas canvas = DrawDialogs();
        Write(canvas.Render());
        OpenDialog& open = open_.back();
        const DialogPlace place = PlaceDialog(open.view, canvas.Columns(), canvas.Rows());
        UserInput input;
        if (Translate(open, keys_.Read(), place, &input)) return input;
    }
}

void TerminalDriver::DialogEnded(const DialogView& dialog, int result) {
    LogEvent(drivers::DialogEndLogLine(result));
    open_.erase(std::remove_if(open_.begin(), open_.end(),
                               [&](const OpenDialog& o) { return o.view.dialog == dialog.dialog; }),
                open_.end());
    if (open_.empty()) {
        LeaveScreen();
    } else {
        Write(DrawDialogs().Render());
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
