// What the module shows the user besides the save dialog.
#pragma once

#include "platform/types.h"

constexpr INT16 MSG_NEEDS_HOST_FEATURES = 17001;
constexpr INT16 MSG_DOCUMENT_TOO_BIG = 17002;
constexpr INT16 MSG_COORDINATE_TOO_BIG = 17003;

constexpr WORD CENTER_HORIZONTAL = 0x0001;
constexpr WORD CENTER_VERTICAL = 0x0002;
constexpr WORD CENTER_UPPER_THIRD = 0x0010;
constexpr WORD CENTER_ON_WINDOW_RECT = 0x0100;
// The about box and the save dialog sit over their owner's outer rectangle,
// half the free space on each side.
constexpr WORD CENTER_OVER_OWNER = CENTER_ON_WINDOW_RECT | CENTER_VERTICAL | CENTER_HORIZONTAL;
static_assert(CENTER_OVER_OWNER == 0x0103);

void ShowError(INT16 messageCode);
void ShowAbout();
BOOL AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
void CenterWindow(HWND window, WORD flags);
