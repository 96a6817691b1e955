// The save dialog: the platform's file dialog (Open variant) with a default
// name made from the document's name, an EPS filter, and a hook that asks
// before an existing file is replaced.
#include "output/save_dialog.h"

#include <cstring>

#include "entry/host_records.h"
#include "entry/host_services.h"
#include "entry/messages.h"
#include "entry/module_export.h"
#include "entry/module_globals.h"
#include "export/pstr.h"
#include "export/text_list.h"
#include "platform/commdlg.h"
#include "platform/kernel.h"
#include "platform/user.h"

namespace {

// The platform's size of the request record.
constexpr DWORD OPENFILENAME_SIZE = 72;
// OVERWRITEPROMPT | HIDEREADONLY | ENABLEHOOK | PATHMUSTEXIST | SHAREAWARE |
// NOREADONLYRETURN = 0x0002 | 0x0004 | 0x0020 | 0x0800 | 0x4000 | 0x8000.
constexpr DWORD SAVE_DIALOG_FLAGS = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_ENABLEHOOK |
                                    OFN_PATHMUSTEXIST | OFN_SHAREAWARE | OFN_NOREADONLYRETURN;
static_assert(SAVE_DIALOG_FLAGS == 0x0000C826u);
// The file buffer is the text of fileName: 255 bytes with the NUL, so a
// name of at most 254 characters.
constexpr DWORD FILE_BUFFER_SIZE = 255;
constexpr int LONGEST_FILE_NAME = 254;

constexpr UINT STRING_OVERWRITE_QUESTION = 1;
constexpr UINT STRING_CAPTION = 2;
constexpr UINT STRING_FILTER = 3;
constexpr INT16 LIST_SINGLE_TEXTS = 17000;
constexpr INT16 ITEM_DIALOG_TITLE = 1;
constexpr INT16 ITEM_DEFAULT_EXTENSION = 2;

// The filter is loaded with room for 127 characters.
constexpr int FILTER_BUFFER_SIZE = 128;
// The question and its caption are loaded with room for 99 characters each.
constexpr int BOX_TEXT_BUFFER_SIZE = 100;

constexpr WORD CENTER_OVER_OWNER = CENTER_ON_WINDOW_RECT | CENTER_VERTICAL | CENTER_HORIZONTAL;

// The default name: the document's name up to its first point, then ".eps".
// A name part too long for the file buffer is cut so that the extension
// still fits.
void MakeDefaultName(BYTE* fileName) {
    BYTE documentName[PSTR_BUFFER_SIZE];
    GetDocumentName(documentName);
    BYTE extension[PSTR_BUFFER_SIZE];
    GetListText(extension, LIST_SINGLE_TEXTS, ITEM_DEFAULT_EXTENSION);
    const int room = LONGEST_FILE_NAME - PStrLength(extension);
    int length = 0;
    while (length < PStrLength(documentName) && documentName[1 + length] != '.' &&
           length < room) {
        fileName[1 + length] = documentName[1 + length];
        ++length;
    }
    fileName[0] = static_cast<BYTE>(length);
    fileName[1 + length] = 0;
    PStrInsert(extension, fileName, static_cast<INT16>(length + 1), LONGEST_FILE_NAME);
}

// String 3 with every "|" turned into a NUL: pairs of description and
// pattern, ended by the string's own NUL.
void MakeFilter(char* filter) {
    std::memset(filter, 0, FILTER_BUFFER_SIZE);
    const int length = LoadString(moduleGlobals.instance, STRING_FILTER, filter,
                                  FILTER_BUFFER_SIZE);
    for (int i = 0; i < length; ++i) {
        if (filter[i] == '|') filter[i] = '\0';
    }
}

// The OK button: ask before an existing file is replaced, then hand the
// name to the request's file buffer and end the dialog. The dialog has put
// the full name it will return into the edit control before this OK, so
// the file asked about is the file written. Returns the hook's answer.
BOOL ConfirmFileName(HWND dialog) {
    char typed[LONGEST_FILE_NAME + 1];
    GetDlgItemText(dialog, FILEDLG_EDT1, typed, sizeof typed);
    moduleGlobals.outFile.replaceAgreed = 0;
    if (FileExists(typed)) {
        char question[BOX_TEXT_BUFFER_SIZE];
        char caption[BOX_TEXT_BUFFER_SIZE];
        LoadString(moduleGlobals.instance, STRING_OVERWRITE_QUESTION, question, sizeof question);
        LoadString(moduleGlobals.instance, STRING_CAPTION, caption, sizeof caption);
        if (MessageBox(dialog, question, caption, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) {
            // Declined: the dialog stays open with the name still typed.
            return TRUE;
        }
        moduleGlobals.outFile.replaceAgreed = 1;
    }
    OPENFILENAME* request = moduleGlobals.fileDialog;
    if (request != nullptr && request->lpstrFile != nullptr) lstrcpy(request->lpstrFile, typed);
    EndDialog(dialog, 1);
    // The dialog's own processing of OK follows.
    return FALSE;
}

}  // namespace

MODULE_EXPORT BOOL SAVEASDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        CenterWindow(dialog, CENTER_OVER_OWNER);
        return TRUE;
    }
    if (message == WM_COMMAND && wParam == IDOK) return ConfirmFileName(dialog);
    return FALSE;
}

INT16 AskOutputFile() {
    BYTE* fileName = moduleGlobals.outFile.fileName;
    MakeDefaultName(fileName);
    moduleGlobals.outFile.replaceAgreed = 0;
    BYTE title[PSTR_BUFFER_SIZE];
    GetListText(title, LIST_SINGLE_TEXTS, ITEM_DIALOG_TITLE);
    char filter[FILTER_BUFFER_SIZE];
    MakeFilter(filter);

    OPENFILENAME request{};
    request.lStructSize = OPENFILENAME_SIZE;
    request.hwndOwner = GetOwnerWindow(HostBlockLayout::ownerInfo);
    request.hInstance = moduleGlobals.instance;
    request.lpstrFilter = filter;
    request.lpstrCustomFilter = nullptr;
    request.nMaxCustFilter = 0;
    request.nFilterIndex = 0;
    request.lpstrFile = reinterpret_cast<LPSTR>(fileName + 1);
    request.nMaxFile = FILE_BUFFER_SIZE;
    request.lpstrFileTitle = nullptr;
    request.nMaxFileTitle = 0;
    request.lpstrInitialDir = nullptr;
    request.lpstrTitle = PStrText(title);
    request.Flags = SAVE_DIALOG_FLAGS;
    request.lpstrDefExt = "*.EPS";
    request.lCustData = 0;
    request.lpfnHook = SAVEASDLG;
    request.lpTemplateName = nullptr;

    moduleGlobals.fileDialog = &request;
    const BOOL confirmed = GetOpenFileName(&request);
    moduleGlobals.fileDialog = nullptr;

    if (confirmed == 1) {
        // The dialog leaves the chosen name in the buffer; a name without
        // its NUL inside the buffer's 254 characters counts as no name.
        const char* text = PStrText(fileName);
        const std::size_t length = strnlen(text, LONGEST_FILE_NAME + 1);
        if (length > 0 && length <= static_cast<std::size_t>(LONGEST_FILE_NAME)) {
            fileName[0] = static_cast<BYTE>(length);
            return 0;
        }
    }
    fileName[0] = 0;
    fileName[1] = 0;
    return -1;
}

bool FileExists(LPCSTR name) {
    OFSTRUCT scratch{};
    return OpenFile(name, &scratch, OF_EXIST) >= 0;
}
