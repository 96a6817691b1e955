// Drawing the controls of a dialog into their cells: one function for each
// control class (static text, button, edit field, list, combo box), and
// plain text for any other class.
#pragma once

#include <string>
#include <vector>

#include "platform/driver.h"
#include "terminal_canvas.h"
#include "terminal_layout.h"

namespace drivers {

// The focused control shows in reverse video and underlined (a terminal
// that shows one of the two still shows the focus), and the cursor stands
// in it.
constexpr CellLook LOOK_FOCUS = static_cast<CellLook>(LOOK_REVERSE | LOOK_UNDERLINE);

struct ControlContext {
    bool focused = false;
    // An edit field: where its cursor stands, a byte offset into its text
    // (npos: at the end).
    std::size_t cursor = std::string::npos;
    // A list: its items (the view holds those of the dialog's first list
    // only; others show none), the chosen one and the first one shown,
    // which drawing moves so that the chosen one is seen.
    const std::vector<std::string>* items = nullptr;
    int selection = -1;
    int listTop = 0;
};

void DrawControl(Canvas& canvas, const ControlView& control, const CellRect& cells, ControlContext& context);

// "&Name" shows as "Name", "&&" as "&".
std::string WithoutMnemonics(const std::string& text);

}  // namespace drivers
