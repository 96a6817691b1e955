// DOS names, OpenFile, buffered writes, the one-step replace and the
// injected file faults. Not tested here: the module's output file (tests of
// the module's output).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/host_calls.h"
#include "platform/kernel.h"
#include "platform/test_hooks.h"

namespace {

namespace fs = std::filesystem;

// Reads in binary mode, so CR LF pairs arrive as written. A file that cannot be opened gives an
// empty string, the same as an empty file, so a test that must tell the two apart checks existence
// separately.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each test works in a directory of its own, which is the current directory
// while it runs, so that relative DOS names land there.
class Files : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = fs::current_path();
        // The process id keeps test programs running side by side apart, and the test name does so
        // within one process. A repeated run of the same test in one process gets the same path,
        // which is why the directory is removed before it is made.
        dir_ = fs::temp_directory_path() /
               ("pq7-files-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::current_path(dir_);
        ClearPlatformLastError();
    }
    void TearDown() override {
        // An armed fault is not tied to the fixture object, so one that a test left unused would
        // otherwise hit the next test.
        ClearFaults();
        // The working directory is restored first, so that the directory being removed is no
        // longer the current one.
        fs::current_path(previous_);
        fs::remove_all(dir_);
    }
    // Returns the bare handle and drops the OFSTRUCT. A failed creation comes back as HFILE_ERROR,
    // and the caller has to close any other handle.
    HFILE Create(LPCSTR name) {
        OFSTRUCT info;
        return OpenFile(name, &info, OF_CREATE);
    }
    fs::path previous_;
    fs::path dir_;
};

// Drive Z in either case stands for the POSIX root, and a name without a drive keeps its relative
// or rooted form. "Z:X.EPS" has a drive but no leading slash, so it stays relative. Other drives,
// the empty name and names with control characters, 0x7F included, are refused.
TEST(DosNames, MapToPosixPaths) {
    struct Case {
        const char* dos;
        bool names;
        const char* posix;
    };
    const Case cases[] = {
        {"Z:\\WORK\\SQUARE.EPS", true, "/WORK/SQUARE.EPS"},
        {"z:/tmp/x.eps", true, "/tmp/x.eps"},
        {"PATHS.EPS", true, "PATHS.EPS"},
        {"SUB\\X.EPS", true, "SUB/X.EPS"},
        {"\\ROOT.EPS", true, "/ROOT.EPS"},
        {"Z:X.EPS", true, "X.EPS"},
        {"C:\\WORK\\X.EPS", false, ""},
        {"A:X.EPS", false, ""},
        {"", false, ""},
        {"BAD\tNAME.EPS", false, ""},
        {"BAD\x7FNAME.EPS", false, ""},
        {"LINE\nBREAK.EPS", false, ""},
    };
    for (const Case& c : cases) {
        std::string posix;
        EXPECT_EQ(DosNameToPosix(c.dos, &posix), c.names) << c.dos;
        // For a refused name just the return value is checked; what is left in the output string
        // is not part of the contract tested here.
        if (c.names) {
            EXPECT_EQ(posix, c.posix) << c.dos;
        }
    }
    // The way back puts in the drive and turns each slash round; the root alone keeps its
    // backslash.
    EXPECT_EQ(PosixToDosName("/tmp/a/b.eps"), "Z:\\tmp\\a\\b.eps");
    EXPECT_EQ(PosixToDosName("/"), "Z:\\");
}

TEST_F(Files, CreateWriteCloseKeepsEveryByte) {
    HFILE file = Create("OUT.EPS");
    ASSERT_NE(file, HFILE_ERROR);
    std::string expected;
    // Many small writes, as the module makes them, across buffer fills.
    for (int i = 0; i < 20000; ++i) {
        // The 20000 pieces come to 88890 digits and 40000 line-end bytes, 128890 in all, while no
        // single write is longer than 7 bytes.
        std::string piece = std::to_string(i) + "\r\n";
        ASSERT_EQ(_lwrite(file, piece.data(), static_cast<UINT>(piece.size())), piece.size());
        expected += piece;
    }
    // A write of no bytes returns 0 as a success and must add nothing to the file.
    EXPECT_EQ(_lwrite(file, "", 0), 0);
    EXPECT_EQ(_lclose(file), 0);
    // The content is compared after the close, since buffered bytes need not have reached the file
    // before it.
    EXPECT_EQ(ReadAll(dir_ / "OUT.EPS"), expected);
}

TEST_F(Files, ExistDeleteAndOpenForWrite) {
    OFSTRUCT info;
    EXPECT_EQ(OpenFile("NONE.EPS", &info, OF_EXIST), HFILE_ERROR);
    EXPECT_EQ(OpenFile("NONE.EPS", &info, OF_WRITE), HFILE_ERROR);
    EXPECT_EQ(OpenFile("NONE.EPS", &info, OF_DELETE), HFILE_ERROR);
    ASSERT_EQ(_lclose(Create("A.EPS")), 0);
    EXPECT_GE(OpenFile("A.EPS", &info, OF_EXIST), 0);
    // The name was given relative to the current directory, but the OFSTRUCT must hold the full
    // path in DOS form.
    EXPECT_EQ(std::string(info.szPathName), PosixToDosName((dir_ / "A.EPS").string()));
    HFILE file = OpenFile("A.EPS", &info, OF_WRITE);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_EQ(_lwrite(file, "abc", 3), 3);
    EXPECT_EQ(_lclose(file), 0);
    EXPECT_EQ(ReadAll(dir_ / "A.EPS"), "abc");
    // A directory is no file.
    fs::create_directory(dir_ / "D.EPS");
    EXPECT_EQ(OpenFile("D.EPS", &info, OF_EXIST), HFILE_ERROR);
    EXPECT_GE(OpenFile("A.EPS", &info, OF_DELETE), 0);
    EXPECT_FALSE(fs::exists(dir_ / "A.EPS"));
}

TEST_F(Files, AFullDiskShowsNoLaterThanClose) {
    HFILE file = Create("FULL.EPS");
    ASSERT_NE(file, HFILE_ERROR);
    // Five bytes still go through, so the first write fits exactly and the sixth byte is the first
    // to fail. _lwrite returns an unsigned count, hence the cast of HFILE_ERROR in the
    // comparisons.
    FailWritesAfter(5);
    EXPECT_EQ(_lwrite(file, "12345", 5), 5);
    EXPECT_EQ(_lwrite(file, "6", 1), static_cast<UINT>(HFILE_ERROR));
    // The error sticks: later writes and the close fail too.
    EXPECT_EQ(_lwrite(file, "7", 1), static_cast<UINT>(HFILE_ERROR));
    EXPECT_EQ(_lclose(file), HFILE_ERROR);
    // The reason for the failure must still be readable after the failed close.
    EXPECT_EQ(GetPlatformLastError().errorNumber, ENOSPC);
    EXPECT_NE(DescribePlatformLastError().find("No space left on device"), std::string::npos);
}

TEST_F(Files, APartialWriteReportsTheShortCount) {
    HFILE file = Create("PART.EPS");
    // With true as second argument the fault shortens writes instead of failing them: 3 of 5 bytes
    // are taken, then 0 of 1, and the close succeeds. A caller that looks for HFILE_ERROR alone
    // would miss the loss, so it must compare the count with what it asked for.
    FailWritesAfter(3, true);
    EXPECT_EQ(_lwrite(file, "12345", 5), 3);
    EXPECT_EQ(_lwrite(file, "6", 1), 0);
    EXPECT_EQ(_lclose(file), 0);
    EXPECT_EQ(ReadAll(dir_ / "PART.EPS"), "123");
}

TEST_F(Files, InjectedCreateOpenAndCloseFailures) {
    // The fault is used up by one call: the first creation fails and leaves no file behind, and
    // the second, with the same name, succeeds.
    FailNextCreate();
    EXPECT_EQ(Create("X.EPS"), HFILE_ERROR);
    EXPECT_FALSE(fs::exists(dir_ / "X.EPS"));
    HFILE file = Create("X.EPS");
    ASSERT_NE(file, HFILE_ERROR);
    FailNextClose();
    EXPECT_EQ(_lclose(file), HFILE_ERROR);
    EXPECT_EQ(GetPlatformLastError().errorNumber, EIO);
    OFSTRUCT info;
    // X.EPS was created above, so this failure comes from the fault and not from a missing file.
    FailNextOpen();
    EXPECT_EQ(OpenFile("X.EPS", &info, OF_WRITE), HFILE_ERROR);
}

TEST_F(Files, BadHandlesFail) {
    EXPECT_EQ(_lwrite(3, "x", 1), static_cast<UINT>(HFILE_ERROR));
    EXPECT_EQ(_lwrite(HFILE_ERROR, "x", 1), static_cast<UINT>(HFILE_ERROR));
    EXPECT_EQ(_lclose(200), HFILE_ERROR);
    HFILE file = Create("Y.EPS");
    EXPECT_EQ(_lclose(file), 0);
    // The first close gives up the handle, so a second close of the same number must be refused.
    EXPECT_EQ(_lclose(file), HFILE_ERROR);
}

TEST_F(Files, ReplaceInOneStep) {
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the move.
    std::ofstream(dir_ / "OLD.EPS") << "old";
    std::ofstream(dir_ / "NEW.TMP") << "new";
    EXPECT_TRUE(MoveFileEx("NEW.TMP", "OLD.EPS", MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(ReadAll(dir_ / "OLD.EPS"), "new");
    EXPECT_FALSE(fs::exists(dir_ / "NEW.TMP"));
    // The first move used up NEW.TMP, so this one has no source; it must fail and leave the target
    // alone.
    EXPECT_FALSE(MoveFileEx("NEW.TMP", "OLD.EPS", MOVEFILE_REPLACE_EXISTING));
    std::ofstream(dir_ / "B.TMP") << "b";
    // Without the replace flag an existing target blocks the move, and its content stays "new".
    EXPECT_FALSE(MoveFileEx("B.TMP", "OLD.EPS", 0));
    EXPECT_EQ(ReadAll(dir_ / "OLD.EPS"), "new");
}

TEST(StringCopy, CopiesWithTheNul) {
    // The target starts full of x, so a copy that left out the NUL would read as "abcxxxx".
    char target[8] = "xxxxxxx";
    EXPECT_EQ(lstrcpy(target, "abc"), target);
    EXPECT_STREQ(target, "abc");
}

}  // namespace
