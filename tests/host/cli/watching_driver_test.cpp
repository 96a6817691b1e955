// The driver in front of the user's: a name given on the command line is
// typed into the file dialog before the user is asked, and nobody's look at
// the dialog's list is asked for meanwhile, so the folder is not read. Not
// tested here: the module's dialog (tests/output) and the terminal
// (terminal_run_test).
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>

#include "host/cli/watching_driver.h"
#include "platform/commdlg.h"
#include "platform/driver.h"
#include "platform/host_calls.h"
#include "platform/kernel.h"
#include "tests/support/file_request.h"
#include "tests/support/files.h"
#include "tests/support/scripted_driver.h"

namespace {

namespace fs = std::filesystem;
using tintorama::WatchingDriver;

class WatchingDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::ofstream(root_ + "/OLD.EPS") << "x";
    }
    void TearDown() override {
        SetUserDriver(nullptr);
        EXPECT_TRUE(here_.Leave());
    }
    pq7test::ScratchCurrentDirectory here_;
    const std::string root_ = here_.Path();
    // The file dialog as the module opens it.
    pq7test::FileRequest request_{OFN_PATHMUSTEXIST | OFN_NOREADONLYRETURN};
};

TEST_F(WatchingDriverTest, ANameGivenIsTypedAndTheFolderIsNotRead) {
    pq7test::ScriptedDriver user;
    WatchingDriver watcher(&user, false);
    watcher.TypeFileName(PosixToDosName(root_ + "/NEW.EPS"));
    SetUserDriver(&watcher);
    EXPECT_EQ(request_.Ask(), 1);
    EXPECT_EQ(std::string(request_.file), PosixToDosName(root_ + "/NEW.EPS"));
    ASSERT_EQ(user.Dialogs().size(), 1u);
    EXPECT_TRUE(user.Dialogs()[0].listItems.empty());
    EXPECT_EQ(watcher.FileDialogName(), root_ + "/NEW.EPS");
}

TEST_F(WatchingDriverTest, WithoutANameTheUserSeesTheList) {
    pq7test::ScriptedDriver user;
    user.Type(FILEDLG_EDT1, "NEW.EPS");
    user.PressEnter();
    WatchingDriver watcher(&user, false);
    SetUserDriver(&watcher);
    EXPECT_EQ(request_.Ask(), 1);
    ASSERT_EQ(user.Dialogs().size(), 1u);
    EXPECT_EQ(user.Dialogs()[0].listItems, (std::vector<std::string>{"[..]", "OLD.EPS"}));
}

}  // namespace
