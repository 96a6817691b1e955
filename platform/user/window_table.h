// The window table, shared by the window calls, the dialogs and the file
// dialog.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/types.h"

namespace user {

// The class name of dialog windows.
inline constexpr const char* DIALOG_CLASS = "#32770";

struct Window {
    HWND handle = 0;
    std::string className;  // upper case for the predefined control classes
    std::string text;
    DWORD style = 0;
    // Outer rectangle: screen coordinates for a top-level window, the
    // parent's client coordinates for a child window (WS_CHILD).
    INT16 x = 0;
    INT16 y = 0;
    INT16 width = 0;
    INT16 height = 0;
    // For a child window its parent; for any other window its owner (0: none).
    HWND parent = 0;
    WORD id = 0;                     // a child's control id
    std::vector<std::string> items;  // the contents of a list or combo box
    // A list whose contents are made only when someone looks at them (see
    // SetListSource); empty once they are made.
    std::function<std::vector<std::string>()> itemSource;
    int selection = -1;              // a list's chosen item, -1 for none
    // The top-level window whose look this window is part of counts its
    // changes here (see NoteWindowChanged).
    unsigned revision = 0;
};

// The window of a handle, or null (the desktop window included).
Window* FindWindow(HWND handle);
// The children of a window in the order of their making.
std::vector<HWND> ChildrenOf(HWND parent);
bool IsChild(const Window& window);
// The frame around a window's client area: left/right, top and bottom.
struct FrameInsets {
    INT16 side = 0;
    INT16 top = 0;
};
FrameInsets FrameOf(const Window& window);
// The frame of a dialog window of that style.
FrameInsets DialogFrameOf(DWORD style);
// The screen position of a window's client area origin.
POINT ClientOriginOnScreen(const Window& window);
// Something visible of a window changed: its top-level window's revision
// goes up, so that the dialog loop knows to show the dialog again.
void NoteWindowChanged(HWND handle);
// The top-level window that a window belongs to (itself when top-level).
HWND TopLevelOf(HWND handle);

// Upper case of the predefined control classes ("button" -> "BUTTON");
// other names unchanged.
std::string CanonicalClassName(const std::string& name);

}  // namespace user
