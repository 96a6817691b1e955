// The about selector through the stand-in host and the scripted driver: the
// box is owned by the host's window and centred over it, closes on Enter and
// on a click, stays open on Escape, and the call answers 0 however the box
// ended. Not tested here: the box's template and CenterWindow's cases
// (tests/entry/messages_test, center_window_test).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "entry/host_records.h"
#include "host/host.h"
#include "platform/driver.h"
#include "platform/user.h"
#include "tests/support/hosted_module.h"

namespace {

class AboutBox : public pq7test::HostedModule {
protected:
    // The dialog lines of the log, in order.
    static std::vector<std::string> DialogLines() {
        std::vector<std::string> lines;
        for (const std::string& line : GetEventLog()) {
            if (line.rfind("dialog", 0) == 0) lines.push_back(line);
        }
        return lines;
    }
};

TEST_F(AboutBox, EnterClosesItWithResultZero) {
    driver_.PressEnter();
    EXPECT_EQ(host_.Call(SEL_ABOUT), RESULT_OK);
    EXPECT_EQ(driver_.PendingInputs(), 0u);
    ASSERT_EQ(driver_.Dialogs().size(), 1u);
    EXPECT_EQ(driver_.Dialogs()[0].owner, host_.Window());
    ASSERT_FALSE(DialogLines().empty());
    EXPECT_EQ(DialogLines().back(), "dialog-end result=0");
    // Nothing but the box: no service call, no message box.
    EXPECT_TRUE(driver_.Boxes().empty());
    for (const std::string& line : GetEventLog()) EXPECT_NE(line.rfind("service", 0), 0u) << line;
}

TEST_F(AboutBox, AClickClosesIt) {
    driver_.ClickAt(10, 10);
    EXPECT_EQ(host_.Call(SEL_ABOUT), RESULT_OK);
    EXPECT_EQ(driver_.PendingInputs(), 0u);
    EXPECT_EQ(DialogLines().back(), "dialog-end result=0");
}

TEST_F(AboutBox, EscapeLeavesItOpen) {
    driver_.PressEscape();
    driver_.PressEscape();
    driver_.PressEnter();
    EXPECT_EQ(host_.Call(SEL_ABOUT), RESULT_OK);
    // Both Escapes went to an open box; the Enter after them closed it.
    EXPECT_EQ(driver_.PendingInputs(), 0u);
    std::vector<std::string> ends;
    for (const std::string& line : DialogLines()) {
        if (line.rfind("dialog-end", 0) == 0) ends.push_back(line);
    }
    EXPECT_EQ(ends, std::vector<std::string>{"dialog-end result=0"});
}

TEST_F(AboutBox, ItSitsCentredOverTheHostWindow) {
    driver_.PressEnter();
    ASSERT_EQ(host_.Call(SEL_ABOUT), RESULT_OK);
    ASSERT_EQ(driver_.Dialogs().size(), 1u);
    RECT owner{};
    GetWindowRect(host_.Window(), &owner);
    const RECT& box = driver_.Dialogs()[0].rect;
    const int width = box.right - box.left;
    const int height = box.bottom - box.top;
    int x = owner.left + std::max(0, owner.right - owner.left - width) / 2;
    int y = owner.top + std::max(0, owner.bottom - owner.top - height) / 2;
    if (x + width > GetSystemMetrics(SM_CXSCREEN)) x = std::max(0, GetSystemMetrics(SM_CXSCREEN) - width);
    if (y + height > GetSystemMetrics(SM_CYSCREEN)) y = std::max(0, GetSystemMetrics(SM_CYSCREEN) - height);
    EXPECT_EQ(box.left, x);
    EXPECT_EQ(box.top, y);
}

TEST_F(AboutBox, ASecondCallShowsItAgain) {
    driver_.PressEnter();
    driver_.ClickAt(5, 5);
    EXPECT_EQ(host_.Call(SEL_ABOUT), RESULT_OK);
    EXPECT_EQ(host_.Call(SEL_ABOUT), RESULT_OK);
    EXPECT_EQ(driver_.Dialogs().size(), 2u);
    EXPECT_EQ(driver_.PendingInputs(), 0u);
}

}  // namespace
