// The common file dialog.
#pragma once

#include "platform/types.h"
#include "platform/user.h"

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_ENABLEHOOK = 0x00000020;
constexpr DWORD OFN_ENABLETEMPLATE = 0x00000040;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_SHAREAWARE = 0x00004000;
constexpr DWORD OFN_NOREADONLYRETURN = 0x00008000;

// Control ids of the dialog's standard layout.
constexpr int FILEDLG_EDT1 = 1152;  // file name edit control
constexpr int FILEDLG_LST1 = 1120;  // file list
constexpr int FILEDLG_LST2 = 1121;  // directory list
constexpr int FILEDLG_CMB1 = 1136;  // file type list
constexpr int FILEDLG_STC1 = 1088;  // current directory text

using LPOFNHOOKPROC = DLGPROC;

// The request, field for field as the platform defines it; the pointers are
// the caller's own buffers. lStructSize holds the platform's size of the
// record, 72.
struct OPENFILENAME {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCSTR lpstrFilter;
    LPSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex;
    LPSTR lpstrFile;
    DWORD nMaxFile;
    LPSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCSTR lpstrInitialDir;
    LPCSTR lpstrTitle;
    DWORD Flags;
    UINT nFileOffset;
    UINT nFileExtension;
    LPCSTR lpstrDefExt;
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
};

// Shows the dialog. The hook (with OFN_ENABLEHOOK) sees WM_INITDIALOG and
// every WM_COMMAND first; a nonzero answer means the dialog does nothing
// more with that message. Returns 1 when the user confirmed a name, which is
// then in lpstrFile as a full DOS name; 0 on Cancel or failure.
BOOL GetOpenFileName(OPENFILENAME* request);
