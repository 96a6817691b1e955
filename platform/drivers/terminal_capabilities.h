// Whether a terminal can show the dialogs: the driver moves the cursor to
// any cell and shows the focus in reverse video, so a terminal whose
// description lacks either (TERM=dumb, a printing terminal), or whose type
// is not known at all (TERM unset, or without a terminfo entry), is left to
// the batch driver.
#pragma once

namespace drivers {

bool TerminalCanShowDialogs(const char* term);

}  // namespace drivers
