// The window table: frames and client areas, child placement, moving,
// texts, destruction and the screen. Not tested here: dialogs made from
// templates (dialog_template_test) and the module's centring rule itself
// (tests/entry/center_window_test).
#include <gtest/gtest.h>

#include <cstring>

#include "platform/commdlg.h"
#include "platform/host_calls.h"
#include "platform/user.h"
#include "tests/support/screen_size.h"

namespace {

// RECT brings no equality of its own, so the tests compare the four edges. Used inside EXPECT_TRUE
// it reports only true or false, which is why callers stream Show beside it.
bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Builds its text with std::to_string, so the edges read in decimal even in a message where
// std::hex was set for the style.
std::string Show(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// Fixture for tests on live windows: Make creates them and remembers those without a parent, and
// TearDown destroys these and restores the screen size.
class WindowsTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Only windows made without a parent are listed here; children and owned windows go when
        // their parent or owner is destroyed.
        for (HWND w : made_) DestroyWindow(w);
        // The screen size outlives a single test. Without this reset, the desktop test's 640 x 480
        // would carry over to later tests in the same process, even when an assertion ends that
        // test early.
        pq7test::SetScreenSize(1024, 768);
    }
    // Returns 0 when creation fails, and such a handle is not recorded. For a WS_CHILD window the
    // id goes in the menu argument and is what GetDlgItem later looks up.
    HWND Make(DWORD style, INT16 x, INT16 y, INT16 w, INT16 h, HWND parent = 0, HMENU id = 0) {
        HWND window = CreateWindow("TESTWINDOW", "title", style, x, y, w, h, parent, id, 0, nullptr);
        if (window != 0 && parent == 0) made_.push_back(window);
        return window;
    }
    std::vector<HWND> made_;
};

TEST_F(WindowsTest, TheDesktopCoversTheScreenAndFollowsItsSize) {
    const HWND desktop = GetDesktopWindow();
    ASSERT_TRUE(IsWindow(desktop));
    EXPECT_EQ(GetParent(desktop), 0);
    RECT r;
    GetWindowRect(desktop, &r);
    EXPECT_TRUE(SameRect(r, RECT{0, 0, 1024, 768})) << Show(r);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);

    // The desktop handle fetched before the change is used again below: its rectangle must follow
    // the new size without a new handle.
    pq7test::SetScreenSize(640, 480);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 480);
    GetClientRect(desktop, &r);
    EXPECT_TRUE(SameRect(r, RECT{0, 0, 640, 480})) << Show(r);
    // The desktop has no frame and starts at 0, 0, so client and screen coordinates are the same.
    POINT p{10, 20};
    ClientToScreen(desktop, &p);
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, 20);
    // The desktop cannot be moved or destroyed.
    EXPECT_FALSE(SetWindowPos(desktop, 0, 5, 5, 10, 10, SWP_NOZORDER));
    EXPECT_FALSE(DestroyWindow(desktop));
    EXPECT_EQ(GetSystemMetrics(99), 0);
}

TEST_F(WindowsTest, TheFrameOfTheStyleSurroundsTheClientArea) {
    struct Case {
        DWORD style;
        RECT client;   // for a 200 x 100 window
        POINT origin;  // client origin on screen for a window at 100, 50
    };
    // The expected numbers come from three widths: a plain border takes 1 on each side, a sizing
    // frame 4 on each side, and a caption 18 more at the top. WS_OVERLAPPEDWINDOW thus leaves 200
    // - 8 = 192 by 100 - 8 - 18 = 74, with its origin at 100 + 4, 50 + 4 + 18. WS_CAPTION includes
    // the border, hence 98 - 18 = 80.
    const Case cases[] = {
        {WS_POPUP, {0, 0, 200, 100}, {100, 50}},
        {WS_POPUP | WS_BORDER, {0, 0, 198, 98}, {101, 51}},
        {WS_POPUP | WS_CAPTION, {0, 0, 198, 80}, {101, 69}},
        {WS_POPUP | WS_THICKFRAME, {0, 0, 192, 92}, {104, 54}},
        {WS_OVERLAPPEDWINDOW, {0, 0, 192, 74}, {104, 72}},
        // DS_MODALFRAME is a frame only for dialogs; elsewhere the bit is
        // the class's own business.
        {WS_POPUP | DS_MODALFRAME, {0, 0, 200, 100}, {100, 50}},
    };
    for (const Case& c : cases) {
        const HWND w = Make(c.style, 100, 50, 200, 100);
        ASSERT_NE(w, 0);
        RECT outer;
        GetWindowRect(w, &outer);
        EXPECT_TRUE(SameRect(outer, RECT{100, 50, 300, 150})) << std::hex << c.style;
        RECT client;
        GetClientRect(w, &client);
        EXPECT_TRUE(SameRect(client, c.client)) << std::hex << c.style << " " << Show(client);
        POINT p{0, 0};
        ClientToScreen(w, &p);
        EXPECT_EQ(p.x, c.origin.x) << std::hex << c.style;
        EXPECT_EQ(p.y, c.origin.y) << std::hex << c.style;
    }
}

TEST_F(WindowsTest, AFrameLargerThanTheWindowLeavesAnEmptyClientArea) {
    // The frame needs 8 across and 26 down, so plain subtraction would give -2 by -16; both
    // extents must stop at 0.
    const HWND w = Make(WS_OVERLAPPEDWINDOW, 0, 0, 6, 10);
    RECT client;
    GetClientRect(w, &client);
    EXPECT_TRUE(SameRect(client, RECT{0, 0, 0, 0})) << Show(client);
}

TEST_F(WindowsTest, ChildrenLiveInTheirParentsClientAreaAndMoveWithIt) {
    const HWND parent = Make(WS_OVERLAPPEDWINDOW, 100, 50, 640, 480);
    const HWND child = Make(WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 20, 30, 40, parent, 7);
    ASSERT_NE(child, 0);
    EXPECT_EQ(GetParent(child), parent);
    EXPECT_EQ(GetDlgItem(parent, 7), child);
    RECT r;
    GetWindowRect(child, &r);
    // The child's position counts from the parent's client origin, 104, 72: adding 10, 20 gives
    // 114, 92. Its own border then moves its client origin one further, to 115, 93.
    EXPECT_TRUE(SameRect(r, RECT{114, 92, 144, 132})) << Show(r);
    POINT p{0, 0};
    ClientToScreen(child, &p);
    EXPECT_EQ(p.x, 115);
    EXPECT_EQ(p.y, 93);

    ASSERT_TRUE(SetWindowPos(parent, 0, -20, 300, 0, 0, SWP_NOZORDER | SWP_NOSIZE));
    GetWindowRect(child, &r);
    // The child was not touched, yet its screen position follows the parent: -20 + 4 + 10 = -6 and
    // 300 + 22 + 20 = 342.
    EXPECT_TRUE(SameRect(r, RECT{-6, 342, 24, 382})) << Show(r);
}

TEST_F(WindowsTest, SetWindowPosKeepsWhatItsFlagsSay) {
    struct Case {
        UINT flags;
        RECT expected;
    };
    const Case cases[] = {
        {SWP_NOZORDER, {30, 40, 80, 100}},
        {SWP_NOZORDER | SWP_NOMOVE, {10, 20, 60, 80}},
        {SWP_NOZORDER | SWP_NOSIZE, {30, 40, 130, 140}},
        {SWP_NOZORDER | SWP_NOSIZE | SWP_NOMOVE, {10, 20, 110, 120}},
    };
    for (const Case& c : cases) {
        // A fresh window for each case, since the previous call has changed the position or size
        // of the last one.
        const HWND w = Make(WS_POPUP, 10, 20, 100, 100);
        // An ignored pair keeps the window's old values. With SWP_NOMOVE the corner stays at 10,
        // 20 and the new size 50 x 60 puts the far corner at 60, 80; with SWP_NOSIZE the old 100 x
        // 100 is added to 30, 40.
        ASSERT_TRUE(SetWindowPos(w, 0, 30, 40, 50, 60, c.flags));
        RECT r;
        GetWindowRect(w, &r);
        EXPECT_TRUE(SameRect(r, c.expected)) << c.flags << ": " << Show(r);
    }
    EXPECT_FALSE(SetWindowPos(0xFFF0, 0, 0, 0, 1, 1, SWP_NOZORDER));
}

TEST_F(WindowsTest, ANegativeOrWrappingPositionStaysSigned16Bit) {
    const HWND w = Make(WS_POPUP, 32000, -32000, 1000, 1000);
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 32000);
    EXPECT_EQ(r.top, -32000);
    // 32000 + 1000 wraps as the platform's 16-bit coordinates do.
    EXPECT_EQ(r.right, static_cast<INT16>(-32536));
    // The vertical sum, -32000 + 1000, stays within 16 bits, so only the right edge wraps: 33000 -
    // 65536 = -32536.
    EXPECT_EQ(r.bottom, -31000);
}

TEST_F(WindowsTest, TextsAreCopiedWithinTheCallersRoom) {
    const HWND parent = Make(WS_POPUP, 0, 0, 100, 100);
    Make(WS_CHILD, 0, 0, 10, 10, parent, FILEDLG_EDT1);
    ASSERT_TRUE(SetDlgItemText(parent, FILEDLG_EDT1, "SQUARE.EPS"));
    char buffer[16];
    struct Case {
        int max;
        UINT copied;
        const char* text;
    };
    // The room includes the terminating NUL, while the returned count does not. Ten characters
    // need 11 bytes, so a room of 10 yields 9 characters and a room of 1 just the NUL.
    const Case cases[] = {{16, 10, "SQUARE.EPS"}, {11, 10, "SQUARE.EPS"}, {10, 9, "SQUARE.EP"}, {1, 0, ""}};
    for (const Case& c : cases) {
        // Filling with 'x' keeps a NUL left by the previous case from hiding a missing terminator.
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(GetDlgItemText(parent, FILEDLG_EDT1, buffer, c.max), c.copied) << c.max;
        EXPECT_STREQ(buffer, c.text) << c.max;
    }
    // No room at all: nothing is written.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(GetDlgItemText(parent, FILEDLG_EDT1, buffer, 0), 0u);
    EXPECT_EQ(buffer[0], 'x');
    // An id the dialog does not have reads as empty.
    EXPECT_EQ(GetDlgItemText(parent, 99, buffer, sizeof buffer), 0u);
    EXPECT_STREQ(buffer, "");
    EXPECT_FALSE(SetDlgItemText(parent, 99, "x"));

    ASSERT_TRUE(SetWindowText(parent, "Caption"));
    EXPECT_EQ(GetWindowText(parent, buffer, sizeof buffer), 7);
    EXPECT_STREQ(buffer, "Caption");
}

TEST_F(WindowsTest, DestroyingAWindowTakesItsChildrenAndOwnedWindows) {
    const HWND owner = CreateWindow("TESTWINDOW", "", WS_POPUP, 0, 0, 100, 100, 0, 0, 0, nullptr);
    const HWND child = CreateWindow("TESTWINDOW", "", WS_CHILD, 0, 0, 10, 10, owner, 1, 0, nullptr);
    // Same parent argument as the child above, but without WS_CHILD it makes the window owned, and
    // GetParent then answers with the owner.
    const HWND owned = CreateWindow("TESTWINDOW", "", WS_POPUP, 0, 0, 10, 10, owner, 0, 0, nullptr);
    ASSERT_TRUE(IsWindow(child) && IsWindow(owned));
    EXPECT_EQ(GetParent(owned), owner);
    EXPECT_TRUE(DestroyWindow(owner));
    EXPECT_FALSE(IsWindow(owner));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_FALSE(IsWindow(owned));
    EXPECT_FALSE(DestroyWindow(owner));
    // A destroyed window's handle reads as nothing.
    RECT r{1, 2, 3, 4};
    // The rectangle starts with nonzero edges, so zeros afterwards prove that the call wrote them.
    GetWindowRect(owner, &r);
    EXPECT_TRUE(SameRect(r, RECT{0, 0, 0, 0}));
    EXPECT_EQ(GetParent(owner), 0);
}

TEST_F(WindowsTest, AChildNeedsALiveParent) {
    EXPECT_EQ(Make(WS_CHILD, 0, 0, 1, 1, 0, 1), 0);
    // A popup may have no owner at all, as the other tests show, but a nonzero handle that names
    // no window makes creation fail.
    EXPECT_EQ(Make(WS_POPUP, 0, 0, 1, 1, 0xFFF0), 0);
}

TEST_F(WindowsTest, HandlesAreDistinctAndNeverZero) {
    std::vector<HWND> handles;
    for (int i = 0; i < 200; ++i) {
        // Make keeps every window alive until TearDown, so the handles compared all belong to
        // windows existing at the same time.
        const HWND w = Make(WS_POPUP, 0, 0, 1, 1);
        ASSERT_NE(w, 0);
        ASSERT_NE(w, GetDesktopWindow());
        handles.push_back(w);
    }
    // Sorting puts equal handles side by side, which is what adjacent_find needs to detect a
    // duplicate.
    std::sort(handles.begin(), handles.end());
    EXPECT_EQ(std::adjacent_find(handles.begin(), handles.end()), handles.end());
}

}  // namespace
