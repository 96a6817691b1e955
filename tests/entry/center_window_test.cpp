// CenterWindow on the platform's window table: every worked example, the
// screen-edge corrections, client-area centring, the desktop as reference,
// and 16-bit coordinate arithmetic. Not tested here: the about box that uses
// it (messages_test).
#include <gtest/gtest.h>

#include <vector>

#include "entry/messages.h"
#include "platform/host_calls.h"
#include "platform/user.h"
#include "tests/support/screen_size.h"

namespace {

// Places a window relative to a reference window with CenterWindow and checks the corner it ends
// up at. Each row of the table sets the screen size first, then creates the optional reference,
// then the window as its child, and after the call reads the rectangle back from the window table.
// The fixture keeps the handles it creates so that TearDown can destroy them and restore the
// screen size.
struct Box {
    INT16 x, y, width, height;
};

struct Case {
    const char* name;
    INT16 screenWidth, screenHeight;
    // When false, reference and referenceStyle go unused and the window gets parent 0.
    bool hasReference;
    Box reference;
    DWORD referenceStyle;
    Box window;
    // As the rows show, 0x01 centres horizontally, 0x02 vertically, 0x10 takes a third of the free
    // height instead of half, and 0x100 measures the outer rectangle instead of the client area.
    // 0xFEEC has none of these four bits, so the window stays put.
    WORD flags;
    INT16 x, y;  // where the window must end up
};

class CenterWindowTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (HWND window : windows_) DestroyWindow(window);
        pq7test::SetScreenSize(1024, 768);
    }
    HWND Make(DWORD style, const Box& b, HWND parent) {
        HWND window = CreateWindow("TEST", "", style, b.x, b.y, b.width, b.height, parent, 0, 0,
                                   nullptr);
        windows_.push_back(window);
        return window;
    }
    std::vector<HWND> windows_;
};

constexpr DWORD PLAIN = WS_POPUP;
constexpr DWORD FRAMED = WS_POPUP | WS_THICKFRAME;  // client area 4 pixels in on each side

TEST_F(CenterWindowTest, PlacesTheWindowAsTheFlagsSay) {
    // One half gives x = 100 + (640 - 200) / 2 = 320; a third gives y = 50 + 380 / 3 = 176,
    // rounded down. With the framed client area, y = 54 + (472 - 100) / 3 = 178.
    const Case cases[] = {
        {"outer rectangle, one half", 1024, 768, true, {100, 50, 640, 480}, PLAIN, {0, 0, 200, 100},
         0x0103, 320, 240},
        {"outer rectangle, upper third", 1024, 768, true, {100, 50, 640, 480}, PLAIN,
         {0, 0, 200, 100}, 0x0113, 320, 176},
        {"every bit set", 1024, 768, true, {100, 50, 640, 480}, PLAIN, {0, 0, 200, 100}, 0xFFFF,
         320, 176},
        {"other bits are ignored", 1024, 768, true, {100, 50, 640, 480}, PLAIN, {37, 41, 200, 100},
         0xFEEC, 37, 41},
        {"outer rectangle of a framed reference", 1024, 768, true, {100, 50, 640, 480}, FRAMED,
         {0, 0, 200, 100}, 0x0113, 320, 176},
        {"client area of a framed reference", 1024, 768, true, {100, 50, 640, 480}, FRAMED,
         {0, 0, 200, 100}, 0x0013, 320, 178},
        {"wider than the reference", 1024, 768, true, {100, 50, 150, 480}, PLAIN, {0, 0, 200, 100},
         0x0103, 100, 240},
        {"spills over the right edge", 640, 480, true, {400, 50, 600, 300}, PLAIN,
         {0, 0, 300, 100}, 0x0103, 340, 150},
        {"wider than the screen", 640, 480, true, {0, 0, 640, 480}, PLAIN, {0, 0, 700, 100},
         0x0103, 0, 190},
        {"spills over the bottom edge", 1024, 768, true, {0, 600, 400, 400}, PLAIN,
         {0, 0, 100, 300}, 0x0103, 150, 468},
        {"higher than the screen", 1024, 768, true, {0, 0, 400, 400}, PLAIN, {0, 0, 100, 900},
         0x0103, 150, 0},
        {"no correction at the left and top edges", 1024, 768, true, {-500, -400, 400, 300}, PLAIN,
         {0, 0, 200, 100}, 0x0103, -400, -300},
        {"no flags: position and size again", 1024, 768, true, {100, 50, 640, 480}, PLAIN,
         {37, 41, 200, 100}, 0x0000, 37, 41},
        {"horizontal only", 1024, 768, true, {100, 50, 640, 480}, PLAIN, {37, 41, 200, 100}, 0x0101,
         320, 41},
        {"vertical only", 1024, 768, true, {100, 50, 640, 480}, PLAIN, {37, 41, 200, 100}, 0x0102,
         37, 240},
        {"no parent: the desktop", 1024, 768, false, {}, PLAIN, {5, 5, 200, 100}, 0x0103, 412, 334},
        {"no parent, client area", 1024, 768, false, {}, PLAIN, {5, 5, 200, 100}, 0x0003, 412, 334},
        // x + w = 33000 wraps to -32536 in 16 bits, which is not past the
        // screen's right edge, so x stays.
        {"16-bit sums wrap", 1024, 768, true, {28000, 0, 4000, 300}, PLAIN, {0, 0, 5000, 100},
         0x0103, 28000, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pq7test::SetScreenSize(c.screenWidth, c.screenHeight);
        // CenterWindow receives no reference, only the window and flags, so the reference must
        // exist first and be passed as the parent.
        HWND reference = c.hasReference ? Make(c.referenceStyle, c.reference, 0) : 0;
        HWND window = Make(WS_POPUP, c.window, reference);
        ASSERT_NE(window, 0);
        // Past the right edge, 400 + 150 = 550 is pulled back to 640 - 300 = 340. A window too
        // large for the screen ends at 0, not at a negative coordinate.
        CenterWindow(window, c.flags);
        RECT placed{};
        GetWindowRect(window, &placed);
        EXPECT_EQ(placed.left, c.x);
        EXPECT_EQ(placed.top, c.y);
        // The size never changes.
        EXPECT_EQ(static_cast<INT16>(placed.right - placed.left), c.window.width);
        EXPECT_EQ(static_cast<INT16>(placed.bottom - placed.top), c.window.height);
    }
}

}  // namespace
