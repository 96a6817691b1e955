// The common file dialog (the Open variant): a dialog built from a template
// of the layer's own, a hook that sees every message first, and the
// dialog's own processing of OK that leaves a full DOS name in the caller's
// buffer.
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstring>
#include <map>

#include "dialog_loop.h"
#include "file_names.h"
#include "platform/commdlg.h"
#include "platform/farptr.h"
#include "platform/host_calls.h"
#include "platform/kernel.h"
#include "template_writer.h"

namespace {

constexpr const char* DEFAULT_TITLE = "Open";
// Room for a typed name: more than any DOS name the caller can take.
constexpr int TYPED_NAME_ROOM = 1024;
constexpr UINT COMPLAINT_STYLE = MB_OK | MB_ICONEXCLAMATION;

DWORD& LastError() {
    static DWORD error = 0;
    return error;
}

struct FileDialog {
    OPENFILENAME* request = nullptr;
    FARPTR requestFar = 0;     // what the hook gets with WM_INITDIALOG
    std::string title;
    std::vector<user::FilterPair> filters;
    std::string pattern;       // the pattern the list shows
    // The file name the dialog keeps in its name field when the user moves
    // to another directory: the one it was given, without its directory.
    std::string fileName;
    std::string chosenDirectory;  // POSIX, set when OK succeeds
    bool made = false;            // the dialog got as far as WM_INITDIALOG
};

// The dialog being made (until its WM_INITDIALOG) and the running ones.
FileDialog*& Starting() {
    static FileDialog* starting = nullptr;
    return starting;
}
std::map<HWND, FileDialog*>& Running() {
    static std::map<HWND, FileDialog*> running;
    return running;
}

// The standard layout, in dialog units: the directory on top, the name and
// OK beside each other, the file list with Cancel beside it, the file types
// below.
std::vector<BYTE> MakeTemplate(const std::string& title) {
    using user::ControlClass;
    constexpr DWORD DIALOG_STYLE = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    constexpr DWORD CHILD = WS_CHILD | WS_VISIBLE;
    user::TemplateWriter t(DIALOG_STYLE, 0, 0, 268, 136, title);
    t.AddControl(ControlClass::Static, "Directory:", 0xFFFF, CHILD | SS_LEFT, 6, 4, 44, 8);
    t.AddControl(ControlClass::Static, "", FILEDLG_STC1, CHILD | SS_LEFT, 52, 4, 210, 8);
    t.AddControl(ControlClass::Static, "File name:", 0xFFFF, CHILD | SS_LEFT, 6, 16, 60, 8);
    t.AddControl(ControlClass::Edit, "", FILEDLG_EDT1, CHILD | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 6, 24,
                 200, 12);
    t.AddControl(ControlClass::Button, "OK", IDOK, CHILD | WS_TABSTOP | BS_DEFPUSHBUTTON, 212, 24, 50, 14);
    t.AddControl(ControlClass::Static, "Files:", 0xFFFF, CHILD | SS_LEFT, 6, 40, 60, 8);
    t.AddControl(ControlClass::ListBox, "", FILEDLG_LST1, CHILD | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_SORT,
                 6, 48, 200, 64);
    t.AddControl(ControlClass::Button, "Cancel", IDCANCEL, CHILD | WS_TABSTOP | BS_PUSHBUTTON, 212, 48, 50, 14);
    t.AddControl(ControlClass::Static, "Type:", 0xFFFF, CHILD | SS_LEFT, 6, 120, 30, 8);
    t.AddControl(ControlClass::ComboBox, "", FILEDLG_CMB1, CHILD | WS_BORDER | WS_TABSTOP | CBS_DROPDOWNLIST, 40,
                 120, 166, 12);
    return t.Bytes();
}

std::string CurrentDirectory() {
    char buffer[PATH_MAX];
    if (getcwd(buffer, sizeof buffer) == nullptr) return "";
    return buffer;
}

// The directory text and the list, for the current directory: the parent
// (but at the root), the subdirectories, then the files that match. The
// folder is read only when someone looks at the list (not when the name is
// typed for the user and nobody sees it).
void ShowDirectory(HWND dialog, const FileDialog& state) {
    SetDlgItemText(dialog, FILEDLG_STC1, GetCurrentDosDirectory().c_str());
    user::SetListSource(GetDlgItem(dialog, FILEDLG_LST1),
                        [directory = CurrentDirectory(), pattern = state.pattern] {
                            return user::FolderListing(directory, pattern);
                        });
}

// The extension a name typed without one gets (without its point), or "".
std::string DefaultExtension(const FileDialog& state) {
    const char* given = state.request->lpstrDefExt;
    if (given == nullptr || given[0] == '\0') return "";
    const std::string extension = given;
    if (!user::HasWildcard(extension)) return extension[0] == '.' ? extension.substr(1) : extension;
    // The pattern of the file type shown.
    const std::size_t index =
        state.request->nFilterIndex >= 1 && state.request->nFilterIndex <= state.filters.size()
            ? state.request->nFilterIndex - 1
            : 0;
    const std::string pattern = state.filters.empty() ? extension : state.filters[index].pattern;
    if (pattern.size() < 3 || pattern.compare(0, 2, "*.") != 0) return "";
    std::string own = pattern.substr(2);
    if (own.find_first_of("*?;. ") != std::string::npos) return "";
    for (char& c : own) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return own;
}

// What the name field shows after a change of directory.
const std::string& NameToKeep(const FileDialog& state) {
    return state.fileName.empty() ? state.pattern : state.fileName;
}

void FillControls(HWND dialog, FileDialog& state) {
    const OPENFILENAME& request = *state.request;
    // The caller's buffer may lack its NUL: no more than nMaxFile is read.
    const std::string initial(request.lpstrFile, strnlen(request.lpstrFile, request.nMaxFile));
    SetDlgItemText(dialog, FILEDLG_EDT1, initial.c_str());
    std::vector<std::string> descriptions;
    for (const user::FilterPair& pair : state.filters) descriptions.push_back(pair.description);
    const HWND types = GetDlgItem(dialog, FILEDLG_CMB1);
    user::SetListItems(types, descriptions);
    std::size_t chosen = 0;
    if (request.nFilterIndex >= 1 && request.nFilterIndex <= state.filters.size()) chosen = request.nFilterIndex - 1;
    if (!state.filters.empty()) {
        SetWindowText(types, state.filters[chosen].description.c_str());
        state.pattern = state.filters[chosen].pattern;
    }
    // A wildcard name in the buffer is a pattern of its own; any other is
    // the name kept.
    if (user::HasWildcard(initial) && initial.find_first_of("\\/:") == std::string::npos) state.pattern = initial;
    if (!user::HasWildcard(initial)) state.fileName = initial.substr(initial.find_last_of("\\/:") + 1);
    if (state.pattern.empty()) state.pattern = "*.*";
    ShowDirectory(dialog, state);
}

void Complain(HWND dialog, const FileDialog& state, const std::string& text) {
    MessageBox(dialog, text.c_str(), state.title.c_str(), COMPLAINT_STYLE);
}

std::string Trimmed(const char* text) {
    std::string s = text;
    const std::size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    s.erase(0, first);
    s.erase(s.find_last_not_of(" \t") + 1);
    return s;
}

// Enters a POSIX directory: the current directory changes and the dialog
// shows it.
bool EnterDirectory(HWND dialog, const FileDialog& state, const std::string& directory) {
    if (chdir(directory.c_str()) != 0) return false;
    ShowDirectory(dialog, state);
    return true;
}

// Leaves the full DOS name in the caller's buffers.
void StoreName(OPENFILENAME& request, const std::string& dosName) {
    std::memcpy(request.lpstrFile, dosName.c_str(), dosName.size() + 1);
    const std::size_t lastSeparator = dosName.find_last_of('\\');
    const std::size_t nameStart = lastSeparator == std::string::npos ? 0 : lastSeparator + 1;
    const std::size_t point = dosName.find_last_of('.');
    request.nFileOffset = static_cast<UINT>(nameStart);
    request.nFileExtension =
        static_cast<UINT>(point != std::string::npos && point >= nameStart ? point + 1 : 0);
    if (request.lpstrFileTitle != nullptr && request.nMaxFileTitle > 0) {
        const std::string title = dosName.substr(nameStart);
        const std::size_t n = std::min<std::size_t>(title.size(), request.nMaxFileTitle - 1);
        std::memcpy(request.lpstrFileTitle, title.data(), n);
        request.lpstrFileTitle[n] = '\0';
    }
}

// Where a name typed and confirmed with OK leads.
struct TypedName {
    enum class Kind { Nothing, Pattern, Directory, File } kind = Kind::Nothing;
    std::string dosName;    // File: the full DOS name
    std::string directory;  // File: its POSIX directory
};

// The dialog's own reading of the name control on OK: blanks and tabs
// around the name dropped, ".", ".." and both separators tidied, the name
// made absolute, the default extension added. A pattern or a directory is
// acted on at once (the list shows it; the dialog stays open); a name the
// dialog cannot take is told in a box. Only for a name it takes (a File)
// does the name control then hold the full DOS name, so that whatever looks
// at the control next (the hook) sees the very name the dialog returns.
TypedName ReadTypedName(HWND dialog, FileDialog& state) {
    const OPENFILENAME& request = *state.request;
    char typedText[TYPED_NAME_ROOM];
    GetDlgItemText(dialog, FILEDLG_EDT1, typedText, sizeof typedText);
    const std::string typed = Trimmed(typedText);
    TypedName name;
    if (typed.empty()) return name;

    std::string posix;
    if (!DosNameToPosix(typed.c_str(), &posix)) {
        Complain(dialog, state, typed + "\nThis is not a valid file name.");
        return name;
    }
    std::string absolute = user::AbsolutePath(posix);
    const std::string directory = user::DirectoryOf(absolute);
    const std::string last = user::LastPartOf(absolute);

    if (user::HasWildcard(last)) {
        // A pattern: list the matching files (of the named directory).
        if (!user::IsDirectory(directory)) {
            Complain(dialog, state, typed + "\nPath does not exist.");
            return name;
        }
        state.pattern = last;
        EnterDirectory(dialog, state, directory);
        SetDlgItemText(dialog, FILEDLG_EDT1, last.c_str());
        name.kind = TypedName::Kind::Pattern;
        return name;
    }
    if (user::IsDirectory(absolute)) {
        if (!EnterDirectory(dialog, state, absolute)) {
            Complain(dialog, state, typed + "\nThis directory cannot be entered.");
            return name;
        }
        SetDlgItemText(dialog, FILEDLG_EDT1, NameToKeep(state).c_str());
        name.kind = TypedName::Kind::Directory;
        return name;
    }

    // A default extension goes on a name without one. Given as a pattern
    // ("*.EPS"), it is the file type's own: the extension of the type
    // chosen, when its pattern names exactly one ("*.EPS"), in lower case
    // as the names proposed are. Any other pattern adds nothing.
    // A name that already names something (a file without an extension,
    // a device such as /dev/null) is taken as it is.
    const std::string extension = DefaultExtension(state);
    struct stat existing{};
    if (!extension.empty() && last.find('.') == std::string::npos && lstat(absolute.c_str(), &existing) != 0) {
        absolute += "." + extension;
    }
    // Whether the folder exists is asked once, for the two checks that need it.
    const bool folderExists =
        (request.Flags & (OFN_PATHMUSTEXIST | OFN_NOREADONLYRETURN)) != 0 && user::IsDirectory(directory);
    if ((request.Flags & OFN_PATHMUSTEXIST) && !folderExists) {
        Complain(dialog, state, typed + "\nPath does not exist.\nCheck that the directory is named correctly.");
        return name;
    }
    // A name that must be writable: a new file needs a folder that takes
    // one (and so does replacing a file, through a file beside it); an
    // existing file this user may write, or one that is no regular file,
    // may still be written where it is. Refused here, the user chooses
    // again in the dialog. (A folder that does not exist is
    // OFN_PATHMUSTEXIST's to refuse.)
    std::string folderFault;
    if ((request.Flags & OFN_NOREADONLYRETURN) && folderExists &&
        !user::FolderTakesFile(directory, absolute, &folderFault)) {
        Complain(dialog, state,
                 PosixToDosName(absolute) + "\nThis folder cannot be written: " + folderFault +
                     ".\nChoose another folder.");
        return name;
    }
    if ((request.Flags & OFN_FILEMUSTEXIST) && !user::IsRegularFile(absolute)) {
        Complain(dialog, state, typed + "\nFile not found.\nCheck that the file is named correctly.");
        return name;
    }
    const std::string dosName = PosixToDosName(absolute);
    if (dosName.size() + 1 > request.nMaxFile) {
        Complain(dialog, state,
                 dosName + "\nThe full name is too long: it has " + std::to_string(dosName.size()) +
                     " characters, and this dialog takes at most " +
                     std::to_string(request.nMaxFile > 0 ? request.nMaxFile - 1 : 0) + ".");
        return name;
    }
    const DWORD attributes = GetFileAttributes(dosName.c_str());
    if ((request.Flags & OFN_NOREADONLYRETURN) && attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        Complain(dialog, state, dosName + "\nThis file is read-only: you may not write it.\nChoose another name.");
        return name;
    }
    SetDlgItemText(dialog, FILEDLG_EDT1, dosName.c_str());
    name.kind = TypedName::Kind::File;
    name.dosName = dosName;
    name.directory = directory;
    return name;
}

// The dialog's own processing of OK, after the hook: the name control is
// read again (it holds the full DOS name, unless the hook changed it), and
// the dialog ends with it. Whatever keeps the dialog open also takes back an
// EndDialog that the hook may have given.
void ConfirmName(HWND dialog, FileDialog& state) {
    user::WithdrawEndDialog(dialog);
    const TypedName name = ReadTypedName(dialog, state);
    if (name.kind != TypedName::Kind::File) return;
    StoreName(*state.request, name.dosName);
    state.chosenDirectory = name.directory;
    EndDialog(dialog, 1);
}

// A double click in the list: a directory is entered, keeping the name
// field; a file's name goes into the name field and is taken as with OK.
// Returns whether OK follows.
bool OpenListItem(HWND dialog, FileDialog& state) {
    const std::string item = user::ListSelection(GetDlgItem(dialog, FILEDLG_LST1));
    if (item.empty()) return false;
    if (user::IsFolderItem(item)) {
        const std::string folder = item == user::PARENT_ITEM ? ".." : item.substr(1, item.size() - 2);
        if (EnterDirectory(dialog, state, folder)) {
            SetDlgItemText(dialog, FILEDLG_EDT1, NameToKeep(state).c_str());
        } else {
            Complain(dialog, state, folder + "\nThis directory cannot be entered.");
        }
        return false;
    }
    SetDlgItemText(dialog, FILEDLG_EDT1, item.c_str());
    return true;
}

BOOL CallHook(const FileDialog& state, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    const OPENFILENAME& request = *state.request;
    if ((request.Flags & OFN_ENABLEHOOK) == 0 || request.lpfnHook == nullptr) return FALSE;
    return request.lpfnHook(dialog, message, wParam, lParam);
}

BOOL FileDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG && Starting() != nullptr) {
        Running()[dialog] = Starting();
        Starting() = nullptr;
        FileDialog& state = *Running()[dialog];
        state.made = true;
        FillControls(dialog, state);
        CallHook(state, dialog, message, wParam, static_cast<LPARAM>(state.requestFar));
        return TRUE;
    }
    auto found = Running().find(dialog);
    if (found == Running().end()) return FALSE;
    FileDialog& state = *found->second;
    // OK reaches the hook only with a name the dialog takes, tidied into
    // the name control first.
    const bool ok = message == WM_COMMAND && wParam == IDOK;
    if (ok && ReadTypedName(dialog, state).kind != TypedName::Kind::File) return TRUE;
    if (CallHook(state, dialog, message, wParam, lParam) != 0) return TRUE;
    if (message != WM_COMMAND) return FALSE;
    if (wParam == FILEDLG_LST1 && HIWORD(lParam) == LBN_DBLCLK) {
        // A file's double click is OK, and goes through the hook as OK.
        if (OpenListItem(dialog, state)) FileDialogProc(dialog, WM_COMMAND, IDOK, 0);
        return TRUE;
    }
    switch (wParam) {
    case IDOK:
        ConfirmName(dialog, state);
        return TRUE;
    case IDCANCEL:
        EndDialog(dialog, 0);
        return TRUE;
    default:
        return FALSE;
    }
}

// Validates the request; 0 when it can be shown.
DWORD CheckRequest(const OPENFILENAME* request) {
    if (request == nullptr || request->lStructSize != OPENFILENAME_PLATFORM_SIZE) return CDERR_STRUCTSIZE;
    if ((request->Flags & OFN_ENABLEHOOK) && request->lpfnHook == nullptr) return CDERR_NOHOOK;
    if (request->lpstrFile == nullptr || request->nMaxFile == 0) return FNERR_INVALIDFILENAME;
    return 0;
}

}  // namespace

BOOL GetOpenFileName(OPENFILENAME* request) {
    LastError() = CheckRequest(request);
    if (LastError() != 0) return FALSE;

    const std::string startDirectory = CurrentDirectory();
    if (request->lpstrInitialDir != nullptr && request->lpstrInitialDir[0] != '\0') {
        std::string initial;
        if (DosNameToPosix(request->lpstrInitialDir, &initial) && user::IsDirectory(initial)) {
            if (chdir(initial.c_str()) != 0) {
                // The dialog simply starts where the process is.
            }
        }
    }

    FileDialog state;
    state.request = request;
    state.title = request->lpstrTitle != nullptr ? request->lpstrTitle : DEFAULT_TITLE;
    state.filters = user::ParseFilter(request->lpstrFilter);
    // The request is the caller's; a far pointer to it lives as long as the
    // dialog.
    ScopedSelector requestSelector(request, sizeof(OPENFILENAME));
    state.requestFar = requestSelector.Selector() != 0 ? requestSelector.Far() : 0;

    const std::vector<BYTE> form = MakeTemplate(state.title);
    Starting() = &state;
    const int result = DialogBoxIndirectParam(request->hInstance, form.data(), static_cast<DWORD>(form.size()),
                                              request->hwndOwner, FileDialogProc, 0);
    Starting() = nullptr;
    for (auto it = Running().begin(); it != Running().end();) {
        it = it->second == &state ? Running().erase(it) : std::next(it);
    }
    if (!state.made) LastError() = CDERR_INITIALIZATION;

    // A hook that handles OK itself and ends the dialog with 1 confirms
    // whatever it left in the buffer.
    const bool confirmed = result == 1;
    // The current directory follows the chosen file unless the caller says
    // no; otherwise it is where the dialog started.
    const bool follow = confirmed && !state.chosenDirectory.empty() && (request->Flags & OFN_NOCHANGEDIR) == 0;
    const std::string finalDirectory = follow ? state.chosenDirectory : startDirectory;
    if (!finalDirectory.empty() && finalDirectory != CurrentDirectory()) {
        if (chdir(finalDirectory.c_str()) != 0) {
            // A directory that has gone away leaves the process where it is.
        }
    }
    return confirmed ? TRUE : FALSE;
}

DWORD CommDlgExtendedError() { return LastError(); }
