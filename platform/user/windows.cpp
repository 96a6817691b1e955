// The window table: rectangles, parents and owners, texts, and the geometry
// calls that read and move windows.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>

#include "platform/host_calls.h"
#include "platform/user.h"
#include "window_table.h"

namespace {

// Keeps a record for each window in one table keyed by handle and answers the window calls from
// it. CreateWindow takes a free handle and enters the window in the table's three maps;
// DestroyWindow first destroys the windows that name it as parent, then has Forget take it out of
// the same maps. A child's position is stored relative to its parent's client area, so screen
// positions are worked out at each request by going up the parents and adding their frames.
// Changes of text, place or size are counted on the top-level window through NoteWindowChanged.
constexpr INT16 DEFAULT_SCREEN_WIDTH = 1024;
constexpr INT16 DEFAULT_SCREEN_HEIGHT = 768;

// Handles are even 16-bit numbers; the desktop has one of its own below
// the range that other windows take.
constexpr HWND DESKTOP_HANDLE = 0x0010;
constexpr HWND FIRST_HANDLE = 0x0100;
constexpr HWND HANDLE_STEP = 4;

constexpr INT16 THICK_FRAME = 4;
constexpr INT16 THIN_FRAME = 1;
constexpr INT16 CAPTION_HEIGHT = 18;

// order and orderOf are each other's inverse and must change together. The desktop is only in
// windows, so walks over order never meet it. Entries of a std::map stay where they are, so a
// Window pointer holds until that window is erased.
struct WindowTable {
    std::map<HWND, user::Window> windows;
    // Creation order, for the children of a window and for hit testing.
    std::map<unsigned long, HWND> order;
    std::map<HWND, unsigned long> orderOf;
    // Only goes up, so a window that gets a used handle again still comes after all the older
    // ones.
    unsigned long nextOrder = 0;
    HWND nextHandle = FIRST_HANDLE;
};

WindowTable& Table() {
    // Built at the first call, with the desktop already in it, so Desktop() can rely on finding
    // its entry.
    static WindowTable table = [] {
        WindowTable t;
        user::Window desktop;
        desktop.handle = DESKTOP_HANDLE;
        desktop.className = "#32769";
        desktop.style = WS_POPUP | WS_VISIBLE;
        desktop.width = DEFAULT_SCREEN_WIDTH;
        desktop.height = DEFAULT_SCREEN_HEIGHT;
        t.windows.emplace(DESKTOP_HANDLE, desktop);
        return t;
    }();
    return table;
}

user::Window& Desktop() { return Table().windows.at(DESKTOP_HANDLE); }

// A free handle, or 0 when every one is taken.
HWND TakeHandle() {
    WindowTable& t = Table();
    // (0x10000 - 0x0100) / 4 gives 16320 handles; after that many tries each one has been looked
    // at once.
    const unsigned span = (0x10000u - FIRST_HANDLE) / HANDLE_STEP;
    for (unsigned tried = 0; tried < span; ++tried) {
        HWND candidate = t.nextHandle;
        // Added up in unsigned: 0xFFFC + 4 is 0x10000, which no 16-bit handle holds, so the search
        // starts again at FIRST_HANDLE. Because it goes on from the last handle given, a freed one
        // comes back only after a full round.
        unsigned next = static_cast<unsigned>(candidate) + HANDLE_STEP;
        t.nextHandle = next > 0xFFFFu ? FIRST_HANDLE : static_cast<HWND>(next);
        if (t.windows.count(candidate) == 0) return candidate;
    }
    return 0;
}

void Forget(HWND handle) {
    WindowTable& t = Table();
    auto position = t.orderOf.find(handle);
    if (position != t.orderOf.end()) {
        // The key into order is read from the orderOf entry, so that entry has to go second.
        t.order.erase(position->second);
        t.orderOf.erase(position);
    }
    t.windows.erase(handle);
}

std::string Upper(std::string text) {
    // toupper is undefined for negative values, which a plain char above 0x7F can be; hence the
    // cast to unsigned char.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Copies text into buffer: at most max - 1 characters and a NUL.
int CopyText(const std::string& text, LPSTR buffer, int max) {
    if (buffer == nullptr || max <= 0) return 0;
    const std::size_t room = static_cast<std::size_t>(max - 1);
    // With max 5, "Cancel" becomes "Canc" and the result is 4; with max 1 only the NUL is written.
    const std::size_t n = std::min(room, text.size());
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

// Keeps the low 16 bits and reads them as signed, so 40000 becomes -25536.
INT16 Wrap16(int value) { return static_cast<INT16>(static_cast<WORD>(value & 0xFFFF)); }

}  // namespace

namespace user {

Window* FindWindow(HWND handle) {
    if (handle == 0) return nullptr;
    auto found = Table().windows.find(handle);
    return found == Table().windows.end() ? nullptr : &found->second;
}

std::vector<HWND> ChildrenOf(HWND parent) {
    std::vector<HWND> children;
    for (const auto& [order, handle] : Table().order) {
        const Window* window = FindWindow(handle);
        // An owned window also has its owner in parent, so the WS_CHILD test is what keeps it out
        // of the list.
        if (window != nullptr && IsChild(*window) && window->parent == parent) children.push_back(handle);
    }
    return children;
}

bool IsChild(const Window& window) { return (window.style & WS_CHILD) != 0; }

namespace {

FrameInsets FrameOfStyle(DWORD style, bool isDialog) {
    FrameInsets frame;
    // DS_MODALFRAME is a dialog style; the same bit means other things to
    // the control classes.
    const bool modalFrame = isDialog && (style & DS_MODALFRAME) != 0;
    // The thick frame wins when WS_BORDER is set as well.
    if ((style & WS_THICKFRAME) != 0 || modalFrame) {
        frame.side = THICK_FRAME;
    } else if ((style & WS_BORDER) != 0) {
        frame.side = THIN_FRAME;
    }
    frame.top = frame.side;
    // WS_CAPTION is two bits, one of them WS_BORDER, so the whole mask is compared; a border alone
    // adds no caption. A dialog with a modal frame and a caption gets side 4 and top 4 + 18 = 22.
    if ((style & WS_CAPTION) == WS_CAPTION) frame.top = static_cast<INT16>(frame.top + CAPTION_HEIGHT);
    return frame;
}

}  // namespace

FrameInsets FrameOf(const Window& window) { return FrameOfStyle(window.style, window.className == DIALOG_CLASS); }

// Needs the style alone, so the frame can be worked out before the dialog window exists.
FrameInsets DialogFrameOf(DWORD style) { return FrameOfStyle(style, true); }

// Goes up through the parents by recursion. A captioned modal-frame dialog at (100, 50) has its
// origin at (104, 72); a frameless child at (10, 20) in it has its origin at (114, 92).
POINT ClientOriginOnScreen(const Window& window) {
    const FrameInsets frame = FrameOf(window);
    int x = window.x + frame.side;
    int y = window.y + frame.top;
    if (IsChild(window)) {
        if (const Window* parent = FindWindow(window.parent)) {
            const POINT origin = ClientOriginOnScreen(*parent);
            x += origin.x;
            y += origin.y;
        }
    }
    return POINT{Wrap16(x), Wrap16(y)};
}

HWND TopLevelOf(HWND handle) {
    // Child chains are short; the bound only guards against a cycle.
    for (int depth = 0; depth < 64; ++depth) {
        const Window* window = FindWindow(handle);
        if (window == nullptr) return 0;
        if (!IsChild(*window)) return handle;
        // If the parent has no record, the next round returns 0.
        handle = window->parent;
    }
    return 0;
}

void NoteWindowChanged(HWND handle) {
    // TopLevelOf gives 0 for an unknown handle, FindWindow then gives null, and nothing is
    // counted.
    if (Window* top = FindWindow(TopLevelOf(handle))) ++top->revision;
}

std::string CanonicalClassName(const std::string& name) {
    static const char* const predefined[] = {"BUTTON", "EDIT", "STATIC", "LISTBOX", "SCROLLBAR", "COMBOBOX"};
    const std::string upper = Upper(name);
    for (const char* known : predefined) {
        if (upper == known) return upper;
    }
    return name;
}

}  // namespace user

HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, INT16 x, INT16 y, INT16 width,
                  INT16 height, HWND parent, HMENU menu, HINSTANCE /*instance*/, void* /*param*/) {
    // The refusals come before TakeHandle, so a refused call uses up no handle.
    if (parent != 0 && user::FindWindow(parent) == nullptr) return 0;
    // A child window needs a parent to live in.
    if ((style & WS_CHILD) != 0 && parent == 0) return 0;
    const HWND handle = TakeHandle();
    if (handle == 0) return 0;
    user::Window window;
    window.handle = handle;
    // A class name may be a small integer in place of a pointer; reading that as text would be an
    // invalid access, so it becomes an empty name.
    window.className = user::CanonicalClassName(className != nullptr && !IS_INTRESOURCE(className) ? className : "");
    window.text = windowName != nullptr ? windowName : "";
    window.style = style;
    window.x = x;
    window.y = y;
    window.width = std::max<INT16>(width, 0);
    window.height = std::max<INT16>(height, 0);
    window.parent = parent;
    // For a child window the menu argument carries the control id.
    window.id = (style & WS_CHILD) != 0 ? menu : 0;
    WindowTable& t = Table();
    t.windows.emplace(handle, window);
    t.order.emplace(t.nextOrder, handle);
    t.orderOf.emplace(handle, t.nextOrder);
    ++t.nextOrder;
    return handle;
}

BOOL DestroyWindow(HWND window) {
    if (window == DESKTOP_HANDLE || user::FindWindow(window) == nullptr) return FALSE;
    // Children and owned windows go with it.
    std::vector<HWND> dependants;
    // Collected first, because each nested DestroyWindow erases entries from the map this loop
    // walks.
    for (const auto& [handle, w] : Table().windows) {
        if (w.parent == window) dependants.push_back(handle);
    }
    for (HWND dependant : dependants) DestroyWindow(dependant);
    // Must come before Forget: once the record is gone, the way up to the top-level window is
    // lost.
    user::NoteWindowChanged(window);
    Forget(window);
    return TRUE;
}

BOOL IsWindow(HWND window) { return user::FindWindow(window) != nullptr ? TRUE : FALSE; }

HWND GetParent(HWND window) {
    const user::Window* w = user::FindWindow(window);
    // This is the owner when the window is not a child.
    return w == nullptr ? 0 : w->parent;
}

HWND GetDesktopWindow() { return DESKTOP_HANDLE; }

void GetWindowRect(HWND window, RECT* rect) {
    if (rect == nullptr) return;
    *rect = RECT{0, 0, 0, 0};
    const user::Window* w = user::FindWindow(window);
    if (w == nullptr) return;
    int left = w->x;
    int top = w->y;
    if (user::IsChild(*w)) {
        if (const user::Window* parent = user::FindWindow(w->parent)) {
            // The parent's client origin is used, not the window's own, because the outer
            // rectangle includes the window's frame.
            const POINT origin = user::ClientOriginOnScreen(*parent);
            left += origin.x;
            top += origin.y;
        }
    }
    *rect = RECT{Wrap16(left), Wrap16(top), Wrap16(left + w->width), Wrap16(top + w->height)};
}

void GetClientRect(HWND window, RECT* rect) {
    if (rect == nullptr) return;
    *rect = RECT{0, 0, 0, 0};
    const user::Window* w = user::FindWindow(window);
    if (w == nullptr) return;
    const user::FrameInsets frame = user::FrameOf(*w);
    rect->right = static_cast<INT16>(std::max(0, w->width - 2 * frame.side));
    // The bottom edge is as thick as the sides. A 200 x 100 dialog with side 4 and top 22 has a
    // client area of 192 x 74; a window smaller than its frame gets 0.
    rect->bottom = static_cast<INT16>(std::max(0, w->height - frame.top - frame.side));
}

void ClientToScreen(HWND window, POINT* point) {
    if (point == nullptr) return;
    const user::Window* w = user::FindWindow(window);
    if (w == nullptr) return;
    const POINT origin = user::ClientOriginOnScreen(*w);
    point->x = Wrap16(point->x + origin.x);
    point->y = Wrap16(point->y + origin.y);
}

int GetSystemMetrics(int index) {
    switch (index) {
    case SM_CXSCREEN:
        return Desktop().width;
    case SM_CYSCREEN:
        return Desktop().height;
    default:
        return 0;
    }
}

BOOL SetWindowPos(HWND window, HWND /*insertAfter*/, INT16 x, INT16 y, INT16 width, INT16 height,
                  UINT flags) {
    if (window == DESKTOP_HANDLE) return FALSE;
    user::Window* w = user::FindWindow(window);
    if (w == nullptr) return FALSE;
    // There is no stacking order to keep: every window is drawn by the
    // driver, so SWP_NOZORDER changes nothing here.
    const user::Window before = *w;
    if ((flags & SWP_NOMOVE) == 0) {
        w->x = x;
        w->y = y;
    }
    if ((flags & SWP_NOSIZE) == 0) {
        w->width = std::max<INT16>(width, 0);
        w->height = std::max<INT16>(height, 0);
    }
    // Compared after negative sizes were raised to 0, so a call that changes nothing leaves the
    // revision alone and causes no new showing.
    if (w->x != before.x || w->y != before.y || w->width != before.width || w->height != before.height) {
        user::NoteWindowChanged(window);
    }
    return TRUE;
}

int GetWindowText(HWND window, LPSTR buffer, int max) {
    const user::Window* w = user::FindWindow(window);
    if (w == nullptr) {
        // Leaves an empty string in the buffer, so a caller that ignores the result doesn't read
        // old contents.
        CopyText("", buffer, max);
        return 0;
    }
    return CopyText(w->text, buffer, max);
}

BOOL SetWindowText(HWND window, LPCSTR text) {
    user::Window* w = user::FindWindow(window);
    if (w == nullptr) return FALSE;
    const std::string newText = text != nullptr ? text : "";
    if (newText != w->text) {
        w->text = newText;
        user::NoteWindowChanged(window);
    }
    return TRUE;
}

HWND GetDlgItem(HWND dialog, int id) {
    if (user::FindWindow(dialog) == nullptr) return 0;
    for (HWND child : user::ChildrenOf(dialog)) {
        // Only direct children are searched, and of two with the same id the one made first is
        // found. The id is compared in 16 bits, so -1 finds 0xFFFF.
        if (user::FindWindow(child)->id == static_cast<WORD>(id)) return child;
    }
    return 0;
}

UINT GetDlgItemText(HWND dialog, int id, LPSTR buffer, int max) {
    const HWND item = GetDlgItem(dialog, id);
    if (item == 0) {
        CopyText("", buffer, max);
        return 0;
    }
    return static_cast<UINT>(GetWindowText(item, buffer, max));
}

BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text) {
    const HWND item = GetDlgItem(dialog, id);
    return item == 0 ? FALSE : SetWindowText(item, text);
}
