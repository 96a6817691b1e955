// Texts that the drivers share: quoted texts for log lines, handles, the
// buttons of a message box and the names of answers.
#pragma once

#include <string>
#include <vector>

#include "platform/driver.h"
#include "platform/types.h"

namespace drivers {

// text in double quotes; a quote, a backslash and control characters are
// written as \", \\, \n, \r, \t or \xNN.
std::string Quoted(const std::string& text);
// "0x0104".
std::string HandleText(HWND handle);
// "0x0021" (four digits) or "0x80C800C0" (eight).
std::string Hex4(DWORD value);
std::string Hex8(DWORD value);

struct BoxButton {
    int answer;         // IDOK, IDCANCEL, ...
    std::string label;  // "OK", "Cancel", ...
};
// The buttons a message box style shows, left to right. The first is the
// default unless MB_DEFBUTTON2 says the second.
std::vector<BoxButton> ButtonsOf(UINT style);
int DefaultAnswerOf(UINT style);
// The answer that stands for "no" or "close": Cancel, else No, else the
// only button.
int CancelAnswerOf(UINT style);
// "IDOK", "IDCANCEL", ... or the number.
std::string AnswerName(int answer);

// The event log's lines for a box (with its answer), a dialog first shown
// and a dialog's end; every driver writes them (formats in driver.h).
std::string BoxLogLine(const MessageBoxView& box, int answer);
std::string DialogLogLine(const DialogView& dialog);
std::string DialogEndLogLine(int result);

// The lines of a text: split at line breaks, then at spaces so that no
// line takes more than width cells of the terminal, as the canvas shows the
// text (terminal_canvas.h: a wide character takes two cells, a combining
// mark none, an unshowable byte four). A word wider than that is cut
// between characters, never inside one.
std::vector<std::string> WrapText(const std::string& text, std::size_t width);

}  // namespace drivers
