// User interface calls: windows, message boxes and dialogs.
//
// Windows live in a table with their rectangles (screen coordinates) and
// parents; the desktop window covers the screen, whose size a host or a test
// sets. Nothing is drawn here: what the user sees and does is the business
// of the user driver (driver.h), which the dialog loop asks for input.
//
// Dialog base units are fixed: 8 pixels across and 16 down for the dialog
// font, so one dialog unit is 2 pixels horizontally (8 / 4) and 2 pixels
// vertically (16 / 8).
#pragma once

#include <string>

#include "platform/types.h"

// ---- Styles and messages --------------------------------------------------
constexpr DWORD WS_POPUP = 0x80000000u;
constexpr DWORD WS_CHILD = 0x40000000u;
constexpr DWORD WS_VISIBLE = 0x10000000u;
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
constexpr DWORD BS_PUSHBUTTON = 0x00000000u;
constexpr DWORD BS_DEFPUSHBUTTON = 0x00000001u;
constexpr DWORD ES_AUTOHSCROLL = 0x00000080u;

constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_LBUTTONDOWN = 0x0201;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;

constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;

constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_OKCANCEL = 0x0001;
constexpr UINT MB_ICONHAND = 0x0010;
constexpr UINT MB_ICONQUESTION = 0x0020;

// ---- Windows ----------------------------------------------------------------
// The screen size (default 1024 x 768); the desktop window follows it.
void SetScreenSize(INT16 width, INT16 height);
// Creates a window at (x, y) in screen coordinates (child windows: in their
// parent's client coordinates). The client area lies inside the frame that
// the style gives: 4 pixels each side for WS_THICKFRAME or DS_MODALFRAME, 1
// for WS_BORDER, and 18 more at the top for WS_CAPTION.
HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, INT16 x, INT16 y,
                  INT16 width, INT16 height, HWND parent, HMENU menu, HINSTANCE instance,
                  void* param);
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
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
// Shows a box and returns the button the user chose (IDOK, IDCANCEL).
int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style);

using DLGPROC = BOOL (*)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Loads a dialog template from the module's resources, creates the dialog
// owned by owner, sends WM_INITDIALOG and runs the dialog's loop until
// EndDialog. Returns the value given to EndDialog, or -1 when the dialog
// could not be made.
int DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC dialogProc);
// Same with a template already in memory (the file dialog uses it).
int DialogBoxIndirectParam(HINSTANCE instance, const void* dialogTemplate, DWORD templateSize,
                           HWND owner, DLGPROC dialogProc, LPARAM initParam);
void EndDialog(HWND dialog, int result);
