// libFuzzer harness of what the terminal sends the dialogs: the input's
// first two bytes are the terminal's size (20 to 119 columns, 1 to 40
// rows), the rest the bytes typed, read by the key reader from a pipe. Each
// key goes to a file dialog's view as the terminal driver hands it on (a
// typed text played back into the field), and the screen is laid out and
// rendered after each one. It stops when a promise breaks: the field's
// cursor off a character's start, a key line or a request for room wider
// than the terminal, or a rendered screen that hands the terminal a byte
// outside our own escape sequences and whole UTF-8 characters (a control
// character, a stray byte, a C1 control or a character that reorders text).
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/commdlg.h"
#include "platform/driver.h"
#include "platform/drivers/terminal_input.h"
#include "platform/drivers/terminal_keys.h"
#include "platform/drivers/terminal_layout.h"
#include "platform/drivers/terminal_line_edit.h"
#include "platform/user.h"

namespace {

// The promise that broke is named before the stop.
#define Require(promise) Keep((promise), #promise)
void Keep(bool kept, const char* promise) {
    if (kept) return;
    std::fprintf(stderr, "broken: %s\n", promise);
    std::abort();
}

ControlView Control(int id, const char* className, const char* text, DWORD style, RECT rect) {
    return ControlView{id, className, text, WS_CHILD | WS_VISIBLE | style, rect};
}

// The file dialog's controls where the platform puts them (pixels).
DialogView FileDialogView() {
    DialogView view{};
    view.dialog = 0x0104;
    view.caption = "Export paths to file:";
    view.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    view.rect = RECT{0, 0, 540, 300};
    view.controls = {
        Control(-1, "STATIC", "File name:", SS_LEFT, RECT{12, 32, 132, 48}),
        Control(FILEDLG_EDT1, "EDIT", "PHOTO.eps", WS_TABSTOP, RECT{12, 48, 412, 72}),
        Control(IDOK, "BUTTON", "OK", WS_TABSTOP | BS_DEFPUSHBUTTON, RECT{424, 48, 524, 76}),
        Control(FILEDLG_LST1, "LISTBOX", "", WS_TABSTOP, RECT{12, 96, 412, 224}),
        Control(IDCANCEL, "BUTTON", "Cancel", WS_TABSTOP, RECT{424, 96, 524, 124}),
    };
    view.listItems = {"[..]", "[caf\xC3\xA9]", "a\xE2\x80\xAE" "b.EPS", "\xE6\x97\xA5.EPS", "x\xFF.EPS"};
    return view;
}

// The length of a valid UTF-8 character at i of text, or 0.
std::size_t CharacterAt(const std::string& text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t n = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    if (n == 0 || i + n > text.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 0;
    }
    return n;
}

// Only ESC [ ... (our sequences), printable ASCII and whole characters that
// may be shown.
void RequireShowable(const std::string& rendered) {
    for (std::size_t i = 0; i < rendered.size();) {
        const auto byte = static_cast<unsigned char>(rendered[i]);
        if (byte == 0x1B) {
            Require(i + 1 < rendered.size() && rendered[i + 1] == '[');
            i += 2;
            while (i < rendered.size() && !(rendered[i] >= 0x40 && rendered[i] <= 0x7E)) ++i;
            ++i;
            continue;
        }
        if (byte >= 0x20 && byte < 0x7F) {
            ++i;
            continue;
        }
        const std::size_t n = CharacterAt(rendered, i);
        Require(n > 0);
        // No C1 control (C2 80..9F) nor an override (E2 80 AA..AE, E2 81 A6..A9).
        Require(!(byte == 0xC2 && static_cast<unsigned char>(rendered[i + 1]) < 0xA0));
        if (byte == 0xE2 && n == 3) {
            const auto b = static_cast<unsigned char>(rendered[i + 1]);
            const auto c = static_cast<unsigned char>(rendered[i + 2]);
            Require(!(b == 0x80 && c >= 0xAA && c <= 0xAE));
            Require(!(b == 0x81 && c >= 0xA6 && c <= 0xA9));
        }
        i += n;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const int columns = 20 + data[0] % 100;
    const int rows = 1 + data[1] % 40;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return 0;
    // The bytes fit the pipe (libFuzzer's -max_len keeps them short).
    const std::size_t typed = size - 2;
    if (typed > 0 && write(pipeEnds[1], data + 2, typed) != static_cast<ssize_t>(typed)) std::abort();
    close(pipeEnds[1]);

    drivers::DialogState state;
    state.view = FileDialogView();
    state.focus = drivers::InitialFocus(state.view);
    volatile std::sig_atomic_t resized = 0;
    drivers::KeyReader keys(pipeEnds[0], &resized);
    for (int n = 0; n < 4096; ++n) {
        const drivers::Key key = keys.Read();
        if (key.kind == drivers::Key::Kind::Interrupt) break;
        drivers::ScreenLayout layout = drivers::LayOutScreen({state}, nullptr, columns, rows);
        RequireShowable(layout.canvas.Render());
        Require(static_cast<int>(drivers::DialogKeysLine(state.view, columns).size()) <= columns);
        if (layout.tooSmall) continue;
        UserInput input;
        if (!drivers::TranslateDialogKey(state, key, layout.places.back(), &input)) continue;
        if (input.kind == UserInput::Kind::TypeText) {
            for (ControlView& control : state.view.controls) {
                if (control.id == input.control) control.text = input.text;
            }
        }
        const ControlView& field = state.view.controls[1];
        const std::size_t cursor = drivers::CursorOf(state, field);
        std::size_t start = 0;
        while (start < cursor) start = drivers::NextCharacter(field.text, start);
        Require(start == cursor);
    }
    close(pipeEnds[0]);
    for (const std::string& line : drivers::AskForRoomLines(69, 20, columns, rows)) {
        Require(static_cast<int>(line.size()) <= columns);
    }
    return 0;
}
