// The save dialog.
#pragma once

#include "platform/types.h"

extern "C" {
// The dialog's hook procedure, ordinal 2.
BOOL SAVEASDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
}

// Runs the dialog; 0 when the user confirmed a name (in fileName), -1
// otherwise (fileName empty).
INT16 AskOutputFile();
bool FileExists(LPCSTR name);
