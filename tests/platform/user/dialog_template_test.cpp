// Dialogs made from templates: placement and size in pixels, controls and
// their classes, both template forms, and templates that are truncated or
// lie about themselves. Not tested here: the message loop (dialog_loop_test)
// and templates loaded from a module's resources through DialogBox, which
// tests/e2e/about_box_e2e_test covers.
#include <gtest/gtest.h>

#include "platform/driver.h"
#include "platform/user.h"
#include "tests/support/dialog_fixture.h"
#include "tests/support/scripted_driver.h"
#include "tests/support/template_bytes.h"

namespace {

using pq7test::BuildTemplate;
using pq7test::DialogLayout;
using pq7test::ItemLayout;

// The owner: a framed window whose client area starts at (104, 72).
constexpr INT16 OWNER_CLIENT_X = 104;
constexpr INT16 OWNER_CLIENT_Y = 72;

BOOL EndOnEnter(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_COMMAND && wParam == IDOK) {
        EndDialog(dialog, 7);
        return TRUE;
    }
    return FALSE;
}

class DialogTemplateTest : public pq7test::DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        pq7test::SetBehaviour(EndOnEnter);
    }
};

TEST_F(DialogTemplateTest, TheAboutLayoutIsPlacedInPixelsFromTheOwnersClientArea) {
    DialogLayout layout = pq7test::AboutLikeDialog();
    layout.x = 10;
    layout.y = 20;
    driver_.PressEnter();
    EXPECT_EQ(Run(BuildTemplate(layout), owner_), 7);
    ASSERT_EQ(driver_.Dialogs().size(), 1u);
    const DialogView& view = driver_.Dialogs()[0];
    EXPECT_EQ(view.owner, owner_);
    EXPECT_EQ(view.caption, "");
    EXPECT_EQ(view.style, 0x800000C0u);
    // 115 x 64 dialog units are a 230 x 128 client area inside a 4-pixel
    // modal frame; x 10, y 20 are 20 and 40 pixels from the owner's client
    // area.
    EXPECT_EQ(view.rect.left, OWNER_CLIENT_X + 20);
    EXPECT_EQ(view.rect.top, OWNER_CLIENT_Y + 40);
    EXPECT_EQ(view.rect.right - view.rect.left, 238);
    EXPECT_EQ(view.rect.bottom - view.rect.top, 136);
    ASSERT_EQ(view.controls.size(), 3u);
    const ControlView& copyright = view.controls[1];
    EXPECT_EQ(copyright.id, -1);
    EXPECT_EQ(copyright.className, "STATIC");
    EXPECT_EQ(copyright.text, "A copyright line that is long enough to wrap");
    EXPECT_EQ(copyright.style, 0x50020001u);
    EXPECT_EQ(copyright.rect.left, 10);
    EXPECT_EQ(copyright.rect.top, 50);
    EXPECT_EQ(copyright.rect.right, 220);
    EXPECT_EQ(copyright.rect.bottom, 90);
    EXPECT_EQ(view.controls[2].text, "version 1.0");
    // The dialog's window is gone afterwards.
    EXPECT_FALSE(IsWindow(view.dialog));
}

TEST_F(DialogTemplateTest, ACaptionAddsToTheFrameAndNoOwnerMeansTheScreen) {
    DialogLayout layout;
    layout.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;  // no font
    layout.caption = "Title";
    layout.x = 5;
    layout.y = 6;
    layout.cx = 50;
    layout.cy = 40;
    driver_.PressEnter();
    EXPECT_EQ(Run(BuildTemplate(layout), 0), 7);
    ASSERT_EQ(driver_.Dialogs().size(), 1u);
    const DialogView& view = driver_.Dialogs()[0];
    EXPECT_EQ(view.owner, 0);
    EXPECT_EQ(view.caption, "Title");
    EXPECT_EQ(view.rect.left, 10);
    EXPECT_EQ(view.rect.top, 12);
    EXPECT_EQ(view.rect.right - view.rect.left, 100 + 8);
    EXPECT_EQ(view.rect.bottom - view.rect.top, 80 + 22 + 4);
}

TEST_F(DialogTemplateTest, ControlClassesAreNamedByOrdinalOrByText) {
    struct Case {
        WORD ordinal;
        std::string name;
        std::string expected;
    };
    const Case cases[] = {
        {0x0080, "", "BUTTON"},      {0x0081, "", "EDIT"},         {0x0082, "", "STATIC"},
        {0x0083, "", "LISTBOX"},     {0x0084, "", "SCROLLBAR"},    {0x0085, "", "COMBOBOX"},
        {0, "button", "BUTTON"},     {0, "Edit", "EDIT"},          {0, "MyControl", "MyControl"},
        {0x0099, "", "#153"},
    };
    DialogLayout layout;
    WORD id = 100;
    for (const Case& c : cases) {
        ItemLayout item;
        item.id = id++;
        item.classOrdinal = c.ordinal;
        item.className = c.name;
        item.title = "t" + std::to_string(item.id);
        // Creation data of odd lengths: the next item still starts on its
        // 4-byte boundary.
        item.extra.assign(item.id % 4, 0xEE);
        layout.items.push_back(item);
    }
    driver_.PressEnter();
    ASSERT_EQ(Run(BuildTemplate(layout), owner_), 7);
    const DialogView& view = driver_.Dialogs().at(0);
    ASSERT_EQ(view.controls.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(view.controls[i].className, cases[i].expected) << i;
        EXPECT_EQ(view.controls[i].id, static_cast<int>(100 + i));
        EXPECT_EQ(view.controls[i].text, "t" + std::to_string(100 + i));
    }
}

TEST_F(DialogTemplateTest, TheExtendedFormReadsTheSame) {
    DialogLayout layout = pq7test::AboutLikeDialog();
    layout.extended = true;
    driver_.PressEnter();
    ASSERT_EQ(Run(BuildTemplate(layout), owner_), 7);
    const DialogView& view = driver_.Dialogs().at(0);
    EXPECT_EQ(view.style, 0x800000C0u);
    EXPECT_EQ(view.rect.right - view.rect.left, 238);
    ASSERT_EQ(view.controls.size(), 3u);
    EXPECT_EQ(view.controls[0].text, "Export Paths");
    EXPECT_EQ(view.controls[2].rect.top, 96);
}

TEST_F(DialogTemplateTest, EveryTruncationOfATemplateIsRefused) {
    for (bool extended : {false, true}) {
        DialogLayout layout = pq7test::AboutLikeDialog();
        layout.extended = extended;
        layout.caption = "About";
        layout.items[2].extra = {1, 2, 3};
        const std::vector<BYTE> whole = BuildTemplate(layout);
        for (std::size_t size = 0; size < whole.size(); ++size) {
            const std::vector<BYTE> cut(whole.begin(), whole.begin() + static_cast<long>(size));
            EXPECT_EQ(Run(cut, owner_), -1) << "extended " << extended << ", " << size << " of " << whole.size();
        }
        // Nothing was shown and no procedure was called for any of them.
        EXPECT_TRUE(driver_.Dialogs().empty());
        EXPECT_TRUE(pq7test::Messages().empty());
        // The whole template works.
        driver_.PressEnter();
        EXPECT_EQ(Run(whole, owner_), 7);
        driver_ = pq7test::ScriptedDriver();
        pq7test::Messages().clear();
    }
}

TEST_F(DialogTemplateTest, ATemplateThatLiesAboutItsItemsIsRefused) {
    DialogLayout more = pq7test::AboutLikeDialog();
    more.countOverride = 4;
    DialogLayout huge = pq7test::AboutLikeDialog();
    huge.countOverride = 0xFFFF;
    DialogLayout longExtra = pq7test::AboutLikeDialog();
    longExtra.items[2].extra = {1, 2};
    std::vector<BYTE> extraBytes = BuildTemplate(longExtra);
    // The last item claims 200 bytes of creation data that are not there.
    extraBytes[extraBytes.size() - 4] = 200;
    for (const std::vector<BYTE>& bytes : {BuildTemplate(more), BuildTemplate(huge), extraBytes}) {
        EXPECT_EQ(Run(bytes, owner_), -1);
    }
    EXPECT_TRUE(pq7test::Messages().empty());
    // Fewer items than the bytes hold is no lie: the rest is ignored.
    DialogLayout fewer = pq7test::AboutLikeDialog();
    fewer.countOverride = 2;
    driver_.PressEnter();
    EXPECT_EQ(Run(BuildTemplate(fewer), owner_), 7);
    EXPECT_EQ(driver_.Dialogs().at(0).controls.size(), 2u);
}

TEST_F(DialogTemplateTest, NoTemplateNoProcedureOrADeadOwnerMakesNoDialog) {
    const std::vector<BYTE> bytes = BuildTemplate(pq7test::AboutLikeDialog());
    EXPECT_EQ(DialogBoxIndirectParam(0, nullptr, 100, owner_, pq7test::RecordingProc, 0), -1);
    EXPECT_EQ(DialogBoxIndirectParam(0, bytes.data(), static_cast<DWORD>(bytes.size()), owner_, nullptr, 0), -1);
    EXPECT_EQ(Run(bytes, 0xFFF0), -1);
    // No module, no resource.
    EXPECT_EQ(DialogBox(0x7777, MAKEINTRESOURCE(18000), owner_, pq7test::RecordingProc), -1);
    EXPECT_TRUE(pq7test::Messages().empty());
}

}  // namespace
