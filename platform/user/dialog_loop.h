// What the file dialog needs of the dialog loop beyond the public calls.
#pragma once

#include <functional>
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
// The contents of a list, made by source when they are first looked at (a
// view of the dialog for a user driver that looks at lists, or the list's
// choice); until then the list is empty and nothing is made. The choice is
// cleared.
void SetListSource(HWND control, std::function<std::vector<std::string>()> source);
// The chosen item of a list, or "" with none.
std::string ListSelection(HWND control);
// The dialog as the user driver sees it; with withLists false the lists
// not yet made stay unmade (and show empty).
DialogView ViewOfDialog(HWND dialog, bool withLists = true);

}  // namespace user
