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
constexpr DWORD OPENFILENAME_PLATFORM_SIZE = 72;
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

// Shows the dialog: caption lpstrTitle ("Open" without one), the name edit
// control (FILEDLG_EDT1) holding lpstrFile, the current directory
// (FILEDLG_STC1), the file types of lpstrFilter (FILEDLG_CMB1; the pair
// nFilterIndex, the first for 0) and the files of the current directory
// that match its pattern (FILEDLG_LST1, the view's listItems), OK and
// Cancel. The dialog shows the current directory; lpstrInitialDir, when
// given, is entered first.
//
// The hook (with OFN_ENABLEHOOK) sees every message first, WM_INITDIALOG
// (lParam: a far pointer to the request, valid while the dialog runs) after
// the dialog has filled its controls, and OK (WM_COMMAND with IDOK) only
// after the dialog's reading of the typed name below has taken it; a
// nonzero answer to any message means the dialog does nothing more with it.
//
// OK, the dialog's own reading of the name: the typed name (blanks and tabs
// around it dropped) is mapped to a POSIX path (DosNameToPosix) and made
// absolute, "." and ".." tidied.
//  - A name with a wildcard in its last part becomes the list's pattern; a
//    directory is entered (the current directory changes); either way the
//    dialog stays open and the hook does not see this OK.
//  - A default extension (lpstrDefExt) is added to a name without a point,
//    unless it holds a wildcard (the name is then taken as typed).
//  - With OFN_PATHMUSTEXIST the directory must exist, with
//    OFN_FILEMUSTEXIST the file; the full DOS name (PosixToDosName of the
//    absolute path, "Z:\WORK\SQUARE.EPS") and its NUL must fit nMaxFile;
//    with OFN_NOREADONLYRETURN an existing file must not be read-only (this
//    user may write it: GetFileAttributes). Otherwise a box owned by the
//    dialog, captioned with its title, says why (MB_OK |
//    MB_ICONEXCLAMATION), the dialog stays open and the hook does not see
//    this OK.
//  - Then the full DOS name replaces the text of the name control, and the
//    hook sees OK: the name it reads there is the name the dialog returns.
//  - After the hook (answering 0), the full DOS name is left in lpstrFile
//    (nFileOffset and nFileExtension set, the last part in lpstrFileTitle
//    when given) and the dialog ends with 1, even when the hook has already
//    called EndDialog.
// Cancel ends it with 0.
//
// The current directory then follows the chosen file's directory, unless
// OFN_NOCHANGEDIR is set; after Cancel or a failure it is the one the
// dialog started in. OFN_ENABLETEMPLATE is not supported: the standard
// layout is used.
//
// Returns 1 when the user confirmed a name, 0 on Cancel or failure (the
// reason in CommDlgExtendedError).
BOOL GetOpenFileName(OPENFILENAME* request);

// Why the last GetOpenFileName failed; 0 after success or Cancel.
constexpr DWORD CDERR_STRUCTSIZE = 0x0001;      // lStructSize is not 72
constexpr DWORD CDERR_INITIALIZATION = 0x0002;  // the dialog could not be made
constexpr DWORD CDERR_NOHOOK = 0x000B;          // OFN_ENABLEHOOK without a hook
constexpr DWORD FNERR_INVALIDFILENAME = 0x3002; // no file buffer to work in
DWORD CommDlgExtendedError();
