// The error box, the about box and the rule that centres a dialog over the
// window that owns it.
#include "entry/messages.h"

#include "entry/host_records.h"
#include "entry/host_services.h"
#include "entry/module_globals.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "resources/resource_ids.h"

namespace {

// Room for 254 characters of text and 99 of caption, each with its NUL.
constexpr int ERROR_TEXT_BUFFER_SIZE = 255;
constexpr int CAPTION_BUFFER_SIZE = 100;

// Screen coordinates are signed 16-bit numbers, and so is every sum and
// difference of them: each result wraps to 16 bits as the platform's
// arithmetic would.
INT16 Sum16(int a, int b) { return static_cast<INT16>(static_cast<WORD>((a + b) & 0xFFFF)); }
INT16 Difference16(int a, int b) { return Sum16(a, -b); }

// One axis of the centring: the new start of a window of size extent over
// the reference range [low, high), with divisor 2 or 3, kept on a screen of
// the given size (but never moved below 0 by that correction).
INT16 CentredStart(INT16 low, INT16 high, INT16 extent, int divisor, INT16 screen) {
    INT16 free = Difference16(Difference16(high, low), extent);
    if (free < 0) free = 0;
    INT16 start = Sum16(low, free / divisor);
    if (Sum16(start, extent) > screen) {
        start = Difference16(screen, extent);
        if (start < 0) start = 0;
    }
    return start;
}

}  // namespace

void ShowError(INT16 messageCode) {
    const HWND owner = GetOwnerWindow(HostBlockLayout::ownerInfo);
    const UINT textId =
        messageCode == MSG_NEEDS_HOST_FEATURES ? STRING_NEEDS_HOST_FEATURES : STRING_DOCUMENT_TOO_BIG;
    char text[ERROR_TEXT_BUFFER_SIZE] = {};
    char caption[CAPTION_BUFFER_SIZE] = {};
    LoadString(moduleGlobals.instance, textId, text, sizeof text);
    LoadString(moduleGlobals.instance, STRING_CAPTION, caption, sizeof caption);
    MessageBox(owner, text, caption, MB_OK | MB_ICONHAND);
}

void ShowAbout() {
    const HWND owner = GetOwnerWindow(AboutBlockLayout::ownerInfo);
    // The dialog's result says nothing the module needs.
    DialogBox(moduleGlobals.instance, MAKEINTRESOURCE(DIALOG_ABOUT), owner, AboutDialogProc);
}

BOOL AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
    switch (message) {
    case WM_INITDIALOG:
        CenterWindow(dialog, CENTER_OVER_OWNER);
        return FALSE;
    case WM_COMMAND:
        // Enter closes the box; Escape (IDCANCEL) does not.
        if (wParam != IDOK) return FALSE;
        EndDialog(dialog, 0);
        return TRUE;
    case WM_LBUTTONDOWN:
        EndDialog(dialog, 0);
        return TRUE;
    default:
        return FALSE;
    }
}

void CenterWindow(HWND window, WORD flags) {
    HWND reference = GetParent(window);
    if (reference == 0) reference = GetDesktopWindow();

    RECT area{};
    if (flags & CENTER_ON_WINDOW_RECT) {
        GetWindowRect(reference, &area);
    } else {
        GetClientRect(reference, &area);
        POINT topLeft{area.left, area.top};
        POINT bottomRight{area.right, area.bottom};
        ClientToScreen(reference, &topLeft);
        ClientToScreen(reference, &bottomRight);
        area = RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    }

    RECT own{};
    GetWindowRect(window, &own);
    const INT16 width = Difference16(own.right, own.left);
    const INT16 height = Difference16(own.bottom, own.top);

    INT16 x = own.left;
    if (flags & CENTER_HORIZONTAL) {
        const auto screenWidth = static_cast<INT16>(GetSystemMetrics(SM_CXSCREEN));
        x = CentredStart(area.left, area.right, width, 2, screenWidth);
    }
    INT16 y = own.top;
    if (flags & CENTER_VERTICAL) {
        const auto screenHeight = static_cast<INT16>(GetSystemMetrics(SM_CYSCREEN));
        const int divisor = (flags & CENTER_UPPER_THIRD) ? 3 : 2;
        y = CentredStart(area.top, area.bottom, height, divisor, screenHeight);
    }
    SetWindowPos(window, 0, x, y, width, height, SWP_NOZORDER);
}
