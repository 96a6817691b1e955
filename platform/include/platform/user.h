// User interface calls: windows, message boxes and dialogs.
//
// Windows live in a table with their rectangles (screen coordinates) and
// parents; the desktop window covers the screen, 1024 x 768 pixels. Nothing
// is drawn here: what the user sees and does is the business of the user
// driver (driver.h), which the dialog loop asks for input.
//
// Dialog base units are fixed: 8 pixels across and 16 down for the dialog
// font, so one dialog unit is 2 pixels horizontally (8 / 4) and 2 pixels
// vertically (16 / 8).
#pragma once

#include "platform/types.h"

// ---- Styles and messages --------------------------------------------------
constexpr DWORD WS_POPUP = 0x80000000u;
constexpr DWORD WS_CHILD = 0x40000000u;
constexpr DWORD WS_VISIBLE = 0x10000000u;
constexpr DWORD WS_DISABLED = 0x08000000u;
constexpr DWORD WS_CAPTION = 0x00C00000u;
constexpr DWORD WS_BORDER = 0x00800000u;
constexpr DWORD WS_SYSMENU = 0x00080000u;
constexpr DWORD WS_THICKFRAME = 0x00040000u;
constexpr DWORD WS_GROUP = 0x00020000u;
constexpr DWORD WS_TABSTOP = 0x00010000u;
constexpr DWORD WS_OVERLAPPEDWINDOW = 0x00CF0000u;
constexpr DWORD DS_MODALFRAME = 0x00000080u;
constexpr DWORD DS_SETFONT = 0x00000040u;
constexpr DWORD SS_LEFT = 0x00000000u;
constexpr DWORD SS_CENTER = 0x00000001u;
constexpr DWORD SS_RIGHT = 0x00000002u;
constexpr DWORD BS_PUSHBUTTON = 0x00000000u;
constexpr DWORD BS_DEFPUSHBUTTON = 0x00000001u;
constexpr DWORD ES_AUTOHSCROLL = 0x00000080u;
constexpr DWORD LBS_NOTIFY = 0x00000001u;
constexpr DWORD LBS_SORT = 0x00000002u;
constexpr DWORD WS_VSCROLL = 0x00200000u;
constexpr DWORD CBS_DROPDOWNLIST = 0x00000003u;

constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_LBUTTONDOWN = 0x0201;

// Notification codes in the high word of a WM_COMMAND's lParam; the low
// word is the control's window.
constexpr WORD BN_CLICKED = 0;
constexpr WORD EN_CHANGE = 0x0300;
constexpr WORD LBN_DBLCLK = 2;
// WM_LBUTTONDOWN's wParam: the left button is down.
constexpr WPARAM MK_LBUTTON = 0x0001;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;

constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;

constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_OKCANCEL = 0x0001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x0002;
constexpr UINT MB_YESNOCANCEL = 0x0003;
constexpr UINT MB_YESNO = 0x0004;
constexpr UINT MB_RETRYCANCEL = 0x0005;
constexpr UINT MB_TYPEMASK = 0x000F;
constexpr UINT MB_ICONHAND = 0x0010;
constexpr UINT MB_ICONQUESTION = 0x0020;
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
constexpr UINT MB_ICONASTERISK = 0x0040;
constexpr UINT MB_ICONMASK = 0x00F0;
constexpr UINT MB_DEFBUTTON2 = 0x0100;

// ---- Windows ----------------------------------------------------------------
// Creates a window at (x, y) in screen coordinates (child windows: in their
// parent's client coordinates). The client area lies inside the frame that
// the style gives: 4 pixels each side for WS_THICKFRAME or (a dialog's)
// DS_MODALFRAME, 1 for WS_BORDER, and 18 more at the top for WS_CAPTION.
// For a child window (WS_CHILD) menu is its control id and parent is
// required; for any other window parent is its owner (0: none). Returns 0
// when parent is not a window or the table is full.
HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, INT16 x, INT16 y,
                  INT16 width, INT16 height, HWND parent, HMENU menu, HINSTANCE instance,
                  void* param);
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
// A child's parent; for any other window (a dialog) its owner.
HWND GetParent(HWND window);
HWND GetDesktopWindow();
void GetWindowRect(HWND window, RECT* rect);
void GetClientRect(HWND window, RECT* rect);
void ClientToScreen(HWND window, POINT* point);
int GetSystemMetrics(int index);
BOOL SetWindowPos(HWND window, HWND insertAfter, INT16 x, INT16 y, INT16 width, INT16 height,
                  UINT flags);
int GetWindowText(HWND window, LPSTR buffer, int max);
BOOL SetWindowText(HWND window, LPCSTR text);
HWND GetDlgItem(HWND dialog, int id);
// Copies at most max - 1 characters and a NUL; returns the characters copied.
UINT GetDlgItemText(HWND dialog, int id, LPSTR buffer, int max);
BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text);

// ---- Message boxes and dialogs ---------------------------------------------
// Shows a box and returns the button the user chose (IDOK, IDCANCEL, ...).
// With no user driver set the answer is IDCANCEL.
int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style);

// The dialog procedure: nonzero when it handled the message. What it does
// not handle gets no further processing: in particular neither IDOK nor
// IDCANCEL ends a dialog by themselves; only EndDialog does.
using DLGPROC = BOOL (*)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Loads a dialog template (RT_DIALOG) from the module's resources, creates
// the dialog owned by owner, sends WM_INITDIALOG and runs the dialog's loop
// until EndDialog. Returns the value given to EndDialog, or -1 when the
// dialog could not be made (no such template, a malformed one, an owner
// that is not a window) or the user gave up.
//
// The template's x and y place the dialog's outer rectangle from the
// owner's client area (from the screen's corner without an owner); its cx
// and cy are the size of the client area, to which the frame is added.
// Controls are placed in the client area. Dialog units are turned into
// pixels with the fixed base units above.
//
// The loop: WM_INITDIALOG (wParam: the first control, lParam: initParam),
// then the user driver is shown the dialog and asked, input by input (with
// no driver set the dialog ends with -1 after WM_INITDIALOG):
//   TypeText    the edit control's text is replaced, then WM_COMMAND
//               (id, MAKELONG(control, EN_CHANGE));
//   PressEnter  WM_COMMAND (IDOK, MAKELONG(the IDOK control or 0, 0));
//   PressEscape WM_COMMAND (IDCANCEL, MAKELONG(the IDCANCEL control or 0, 0));
//   ClickButton WM_COMMAND (id, MAKELONG(button, BN_CLICKED)) for a visible,
//               enabled button; nothing otherwise;
//   ClickAt     on a visible, enabled button as ClickButton; on any other
//               visible, enabled control but a static text (an edit, a
//               list, a combo box) the control takes the click and nothing
//               reaches the dialog procedure; anywhere else in the client
//               area (static texts, hidden and disabled controls let clicks
//               through) WM_LBUTTONDOWN (MK_LBUTTON, MAKELONG(x, y)), x and y
//               in client coordinates; outside the client area nothing;
//   OpenItem    for a visible, enabled list holding the item: the item is
//               chosen, then WM_COMMAND (id, MAKELONG(list, LBN_DBLCLK));
//               nothing otherwise;
//   GiveUp      the dialog ends with -1.
// EndDialog ends the loop after the message being processed. The driver is
// shown the dialog again whenever something of it visibly changed (moved,
// resized, a text), and told when it ends. A dialog that takes more than
// MAX_DIALOG_INPUTS inputs ends with -1, so that no driver can keep a
// dialog open for ever; so does a dialog whose procedure destroys it.
constexpr int MAX_DIALOG_INPUTS = 10000;
int DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC dialogProc);
int DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC dialogProc,
                   LPARAM initParam);
// Same with a template already in memory (the file dialog uses it).
int DialogBoxIndirectParam(HINSTANCE instance, const void* dialogTemplate, DWORD templateSize,
                           HWND owner, DLGPROC dialogProc, LPARAM initParam);
// Sets the result of a running dialog; ignored for any other window.
void EndDialog(HWND dialog, int result);
