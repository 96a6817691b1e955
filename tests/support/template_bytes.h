// Dialog templates for tests, written byte by byte in the 32-bit compiled
// resource format (independently of the layer's own template writer).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/types.h"

namespace pq7test {

struct ItemLayout {
    DWORD style = 0x50000000;   // WS_CHILD | WS_VISIBLE
    INT16 x = 0, y = 0, cx = 10, cy = 10;
    WORD id = 0;
    WORD classOrdinal = 0x0082; // STATIC; 0 to use className
    std::string className;
    std::string title;
    std::vector<BYTE> extra;
};

struct DialogLayout {
    DWORD style = 0x800000C0;   // WS_POPUP | DS_MODALFRAME | DS_SETFONT
    INT16 x = 0, y = 0, cx = 100, cy = 50;
    std::string caption;
    WORD pointSize = 8;
    std::string face = "Helv";
    std::vector<ItemLayout> items;
    std::optional<WORD> countOverride;  // an item count that lies
    bool extended = false;              // the form that starts with 1, 0xFFFF
};

std::vector<BYTE> BuildTemplate(const DialogLayout& layout);

// Every message a dialog procedure got, and what it does with them.
struct Message {
    HWND dialog;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
std::vector<Message>& Messages();
// The procedure's behaviour (default: handles nothing, returns 0).
using Behaviour = BOOL (*)(HWND, UINT, WPARAM, LPARAM);
void SetBehaviour(Behaviour behaviour);
BOOL RecordingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The messages other than WM_INITDIALOG, as "WM_COMMAND 1 lo=<0|ctl>" etc.
std::vector<std::string> CommandsAndClicks();

// The about box of the module's resources, as numbers: three centred
// static texts in a 115 x 64 dialog.
DialogLayout AboutLikeDialog();

}  // namespace pq7test
