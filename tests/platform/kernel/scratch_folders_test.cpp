// Scratch folders: made under TMPDIR, removed with their files by
// RemoveScratchFolder or by the clean-up of an interrupt, and by nothing
// else. Not tested here: a real interrupt (the program's save tests).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/host_calls.h"
#include "platform/interrupts.h"
#include "tests/support/files.h"

namespace {

namespace fs = std::filesystem;

class ScratchFolders : public ::testing::Test {
protected:
    void SetUp() override {
        const char* before = std::getenv("TMPDIR");
        if (before != nullptr) saved_ = before;
        setenv("TMPDIR", base_.Path().c_str(), 1);
    }
    void TearDown() override {
        if (saved_) {
            setenv("TMPDIR", saved_->c_str(), 1);
        } else {
            unsetenv("TMPDIR");
        }
    }
    pq7test::ScratchDirectory base_;
    std::optional<std::string> saved_;
};

TEST_F(ScratchFolders, EitherRoadOutRemovesTheFolderWithItsFilesAndNothingElse) {
    std::ofstream(base_.PosixName("neighbour")) << "stays";
    for (bool interrupted : {false, true}) {
        SCOPED_TRACE(interrupted ? "an interrupt" : "RemoveScratchFolder");
        const std::string folder = MakeScratchFolder("tintorama");
        ASSERT_FALSE(folder.empty());
        EXPECT_EQ(fs::path(folder).parent_path(), fs::path(base_.Path()));
        EXPECT_EQ(fs::path(folder).filename().string().rfind("tintorama-", 0), 0u) << folder;
        EXPECT_TRUE(fs::is_empty(folder));
        std::ofstream(folder + "/SQUARE.EPS") << "made there";
        std::ofstream(folder + "/~PQ71234.TMP") << "made there";
        if (interrupted) {
            RemoveUnfinishedFiles();
        } else {
            RemoveScratchFolder(folder);
        }
        EXPECT_EQ(base_.Files(), std::vector<std::string>{"neighbour"});
    }
    // A folder that is no scratch folder of this process is not removed.
    fs::create_directory(base_.PosixName("tintorama-theirs"));
    RemoveScratchFolder(base_.PosixName("tintorama-theirs"));
    RemoveUnfinishedFiles();
    EXPECT_EQ(base_.Files(), (std::vector<std::string>{"neighbour", "tintorama-theirs"}));
}

}  // namespace
