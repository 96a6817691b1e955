// SaveWholeFile, the whole-file save a host makes, and SaveFilePieces, the
// same save of a file made a piece at a time (each test runs both, the
// pieces of uneven lengths): each road (a new file, a replaced one keeping
// its mode, links, a device, a folder that takes no new file, a file kept
// without replace), what it refuses before anything is made, and each
// injected fault, after which the old file is as it was and no work file
// is left.
// Not tested here: the same roads through the program (the program's save
// tests) and MoveFileEx's own steps (files_test).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host_calls.h"
#include "platform/kernel.h"
#include "platform/test_hooks.h"
#include "tests/support/files.h"

namespace {

namespace fs = std::filesystem;

const std::string OLD_TEXT = "old\n";

// Pieces of these lengths in turn, the last piece what is left.
constexpr std::size_t PIECE_LENGTHS[] = {1, 0, 7, 4096, 40000, 3, 70000};

// Hands bytes over in pieces of PIECE_LENGTHS, as a writer making a file
// would.
void PutInPieces(std::string_view bytes, const FilePiece& put) {
    for (std::size_t at = 0, turn = 0; at < bytes.size(); ++turn) {
        const std::size_t length = std::min(PIECE_LENGTHS[turn % std::size(PIECE_LENGTHS)], bytes.size() - at);
        put(bytes.substr(at, length));
        at += length;
    }
}

class FileSave : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { ClearPlatformLastError(); }
    void TearDown() override { ClearFaults(); }
    std::string Path(const std::string& name) const { return scratch_.PosixName(name); }
    // Saved whole, or in pieces when the test's parameter says so.
    bool SaveAs(const std::string& dosName, const std::string& bytes, bool replace = true) {
        if (!GetParam()) return SaveWholeFile(dosName.c_str(), bytes, replace);
        return SaveFilePieces(
            dosName.c_str(), [&bytes](const FilePiece& put) { PutInPieces(bytes, put); }, replace);
    }
    bool Save(const std::string& name, const std::string& bytes, bool replace = true) {
        return SaveAs(scratch_.DosName(name), bytes, replace);
    }
    void Put(const std::string& name, mode_t mode = 0644) {
        pq7test::WriteFile(Path(name), OLD_TEXT);
        chmod(Path(name).c_str(), mode);
    }
    mode_t ModeOf(const std::string& name) const {
        struct stat info {};
        stat(Path(name).c_str(), &info);
        return info.st_mode & 07777;
    }
    pq7test::ScratchDirectory scratch_;
};

// A large text, so that it takes several writes.
std::string LargeText() {
    std::string text;
    for (int i = 0; text.size() < 200000; ++i) text += std::to_string(i) + ",\n";
    return text;
}

TEST_P(FileSave, EachRoadLeavesTheNewBytesWhereTheNameLeads) {
    const std::string text = LargeText();
    ASSERT_TRUE(Save("new.json", text));
    EXPECT_TRUE(pq7test::ReadFile(Path("new.json")) == text);
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(ModeOf("new.json"), 0666 & ~mask);

    Put("private.json", 0600);
    ASSERT_TRUE(Save("private.json", "a"));
    EXPECT_EQ(pq7test::ReadFile(Path("private.json")), "a");
    EXPECT_EQ(ModeOf("private.json"), 0600u);

    Put("real.json", 0640);
    fs::create_symlink("real.json", Path("link.json"));
    ASSERT_TRUE(Save("link.json", "b"));
    EXPECT_TRUE(fs::is_symlink(Path("link.json")));
    EXPECT_EQ(pq7test::ReadFile(Path("real.json")), "b");
    EXPECT_EQ(ModeOf("real.json"), 0640u);

    fs::create_symlink("made.json", Path("dangling.json"));
    ASSERT_TRUE(Save("dangling.json", "c"));
    EXPECT_TRUE(fs::is_symlink(Path("dangling.json")));
    EXPECT_EQ(pq7test::ReadFile(Path("made.json")), "c");

    std::vector<std::string> made = {"dangling.json", "link.json", "made.json", "new.json", "private.json",
                                     "real.json"};
    const std::string device = pq7test::DiscardingDevice(scratch_.Path());
    if (!device.empty()) {
        const bool own = device != "/dev/null";
        ASSERT_TRUE(SaveAs(own ? scratch_.DosName("null") : "Z:\\dev\\null", text));
        EXPECT_TRUE(fs::is_character_file(device));
        if (own) made.push_back("null");
    }
    std::sort(made.begin(), made.end());
    EXPECT_EQ(scratch_.Files(), made);
}

TEST_P(FileSave, WhatMayNotBeWrittenIsRefusedBeforeAnythingIsMade) {
    struct Case {
        const char* what;
        std::function<void()> make;
        int error;
    };
    const Case cases[] = {
        {"a read-only file", [this] { Put("t.json", 0444); }, EACCES},
        {"a directory", [this] { fs::create_directory(Path("t.json")); }, EISDIR},
        {"a missing folder", [this] { fs::remove_all(Path("t.json")); }, ENOENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(Path("t.json"));
        c.make();
        const std::string name = c.error == ENOENT ? "nowhere/t.json" : "t.json";
        EXPECT_FALSE(Save(name, "new"));
        EXPECT_EQ(GetPlatformLastError().errorNumber, c.error);
        if (c.error == EACCES) {
            EXPECT_EQ(pq7test::ReadFile(Path("t.json")), OLD_TEXT);
        }
        std::vector<std::string> left = scratch_.Files();
        EXPECT_TRUE(left.empty() || left == std::vector<std::string>{"t.json"});
    }
}

// Without replace, a file the name leads to (through a link too) is left
// as it was, while a new name, or a dangling link, still gets its file.
TEST_P(FileSave, WithoutReplaceAFileThereIsLeftAsItIs) {
    Put("old.json", 0640);
    fs::create_symlink("old.json", Path("link.json"));
    fs::create_symlink("made.json", Path("dangling.json"));
    for (const char* name : {"old.json", "link.json"}) {
        SCOPED_TRACE(name);
        ClearPlatformLastError();
        EXPECT_FALSE(Save(name, "new", false));
        EXPECT_EQ(GetPlatformLastError().errorNumber, EEXIST);
        EXPECT_EQ(pq7test::ReadFile(Path("old.json")), OLD_TEXT);
        EXPECT_EQ(ModeOf("old.json"), 0640u);
    }
    ASSERT_TRUE(Save("new.json", "a", false));
    EXPECT_EQ(pq7test::ReadFile(Path("new.json")), "a");
    ASSERT_TRUE(Save("dangling.json", "b", false));
    EXPECT_TRUE(fs::is_symlink(Path("dangling.json")));
    EXPECT_EQ(pq7test::ReadFile(Path("made.json")), "b");
    EXPECT_EQ(scratch_.Files(),
              (std::vector<std::string>{"dangling.json", "link.json", "made.json", "new.json", "old.json"}));
}

// Every failing step keeps the old file and its mode, removes the work
// file, and is told by its own reason (a failed close as the close's).
TEST_P(FileSave, AFailingStepKeepsTheOldFileAndTellsItsOwnReason) {
    struct Case {
        const char* what;
        std::function<void()> arm;
        int error;
        const char* operation;
    };
    const Case cases[] = {
        {"no work file can be made", [] { FailNextCreate(); }, ENOSPC, "create"},
        {"the work file cannot be opened", [] { FailNextOpen(); }, EACCES, "open"},
        {"the disk fills", [] { FailWritesAfter(1000); }, ENOSPC, "write"},
        {"the disk takes only part", [] { FailWritesAfter(1000, true); }, ENOSPC, "write"},
        {"the close fails", [] { FailNextClose(); }, EIO, "close"},
        {"the sync fails", [] { FailNextSync(); }, EIO, "replace"},
        {"the mode cannot be given", [] { FailNextChmod(); }, EPERM, "mode"},
    };
    const std::string text = LargeText();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearFaults();
        Put("t.json", 0640);
        c.arm();
        EXPECT_FALSE(Save("t.json", text));
        const PlatformError& error = GetPlatformLastError();
        EXPECT_EQ(error.errorNumber, c.error);
        EXPECT_EQ(error.operation, c.operation);
        EXPECT_TRUE(error.workFile);
        EXPECT_TRUE(pq7test::ReadFile(Path("t.json")) == OLD_TEXT);
        EXPECT_EQ(ModeOf("t.json"), 0640u);
        EXPECT_EQ(scratch_.Files(), std::vector<std::string>{"t.json"});
    }
}

// A folder that takes no new file: the file there is written in place,
// and one whose writing fails is left empty rather than partial.
TEST_P(FileSave, InAFolderThatTakesNoNewFileTheFileIsWrittenInPlace) {
    Put("t.json", 0640);
    struct stat before {};
    ASSERT_EQ(stat(Path("t.json").c_str(), &before), 0);
    const std::string text = LargeText();
    pq7test::FolderTakingNoNewFile refusing(scratch_.Path());
    if (!refusing.Active()) GTEST_SKIP() << "no folder here can be made to refuse a new file";
    ASSERT_TRUE(Save("t.json", text));
    EXPECT_TRUE(pq7test::ReadFile(Path("t.json")) == text);
    struct stat after {};
    ASSERT_EQ(stat(Path("t.json").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(ModeOf("t.json"), 0640u);

    FailWritesAfter(1000, true);
    EXPECT_FALSE(Save("t.json", text));
    EXPECT_EQ(GetPlatformLastError().errorNumber, ENOSPC);
    EXPECT_EQ(pq7test::ReadFile(Path("t.json")).size(), 0u);
    // No file there: nothing can be made.
    ClearFaults();
    EXPECT_FALSE(Save("u.json", text));
    EXPECT_EQ(GetPlatformLastError().errorNumber, EPERM);
    EXPECT_EQ(scratch_.Files(), std::vector<std::string>{"t.json"});
}

INSTANTIATE_TEST_SUITE_P(WholeAndInPieces, FileSave, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& run) { return run.param ? "InPieces" : "Whole"; });

}  // namespace
