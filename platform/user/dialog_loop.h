// What the file dialog needs of the dialog loop beyond the public calls.
#pragma once

#include <string>
#include <vector>

#include "platform/driver.h"
#include "platform/types.h"

namespace user {

// Takes back an EndDialog given while the current message is processed:
// the dialog stays open. Nothing happens for a window that is no running
// dialog.
void WithdrawEndDialog(HWND dialog);
// True, with the result, when EndDialog has been called for a running
// dialog.
bool IsDialogEnding(HWND dialog, int* result);
// The contents of a list or combo box (the list's choice is cleared when
// they change).
void SetListItems(HWND control, std::vector<std::string> items);
// The chosen item of a list, or "" with none.
std::string ListSelection(HWND control);
// The dialog as the user driver sees it.
DialogView ViewOfDialog(HWND dialog);

}  // namespace user
