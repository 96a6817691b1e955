// What a key does on the terminal: in the innermost dialog, and in a
// message box. Pure functions of the state on screen and the key, so the
// tests need no terminal.
//
// Keys in a dialog: Enter presses the focused button, opens the folder just
// chosen in the list (or the one chosen, or shown with the focus, while the
// list has the focus), or else presses the default one (IDOK); Escape is
// Cancel; Tab and Shift-Tab move the focus between the name field, the list
// and the buttons; the name field edits as a line editor does (characters
// go in at the cursor; Left, Right, Home or Ctrl-A, End or Ctrl-E move it;
// Backspace, Delete or Ctrl-D, Ctrl-U, Ctrl-W and Ctrl-K remove), and
// typing and editing keys pressed while the list has the focus go to the
// field (which then takes the focus); Up and Down choose an item of the
// list (a file's name goes into the name field); Space presses the focused
// button, or stands for a left click in the middle of a dialog that has no
// field and no focused button. A dialog of texts alone (the about box) is
// closed by Escape and q as by Enter. A left click chooses a list item, and
// a click on the item already chosen opens it (a double click); a click on
// a field focuses it; anywhere else it is a click at that place. The
// terminal gone (or Ctrl-C read as a byte) gives up.
//
// Keys in a message box: Left, Right and Tab choose a button, Enter or
// Space press it, the first letter of a button presses it, Escape is Cancel
// (or the only button), Ctrl-C is Cancel (or No), a click presses a button.
#pragma once

#include <vector>

#include "platform/driver.h"
#include "terminal_keys.h"
#include "terminal_layout.h"

namespace drivers {

// True, with *input, when the key is an input for the dialog; false when it
// only changed what the driver shows (the focus, the list's choice) or
// nothing.
bool TranslateDialogKey(DialogState& state, const Key& key, const DialogPlace& place, UserInput* input);

// The button the key presses (IDOK, IDCANCEL, ...), or 0 when it only moved
// the choice or did nothing. buttons: where the box's buttons lie.
int TranslateBoxKey(BoxState& state, const Key& key, const std::vector<CellRect>& buttons);

}  // namespace drivers
