// DOS names, OpenFile, buffered writes, work files, the one-step replace
// (its refusals and what it keeps), final names and attributes, the
// clean-up of an interrupt and the injected file faults. Not tested here:
// the module's output file (tests/output/out_file_test).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/host_calls.h"
#include "platform/interrupts.h"
#include "platform/kernel.h"
#include "platform/test_hooks.h"
#include "tests/support/files.h"

namespace {

namespace fs = std::filesystem;

using pq7test::ReadFile;

// Each test works in a directory of its own, which is the current directory
// while it runs, so that relative DOS names land there.
class Files : public ::testing::Test {
protected:
    void SetUp() override {
        ClearPlatformLastError();
    }
    void TearDown() override {
        ClearFaults();
        EXPECT_TRUE(here_.Leave());
    }
    HFILE Create(LPCSTR name) {
        OFSTRUCT info;
        return OpenFile(name, &info, OF_CREATE);
    }
    pq7test::ScratchCurrentDirectory here_;
    const fs::path dir_{here_.Path()};
};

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
        if (c.names) {
            EXPECT_EQ(posix, c.posix) << c.dos;
        }
    }
    EXPECT_EQ(PosixToDosName("/tmp/a/b.eps"), "Z:\\tmp\\a\\b.eps");
    EXPECT_EQ(PosixToDosName("/"), "Z:\\");
}

TEST_F(Files, CreateWriteCloseKeepsEveryByte) {
    HFILE file = Create("OUT.EPS");
    ASSERT_NE(file, HFILE_ERROR);
    std::string expected;
    // Many small writes, as the module makes them, across buffer fills.
    for (int i = 0; i < 20000; ++i) {
        std::string piece = std::to_string(i) + "\r\n";
        ASSERT_EQ(_lwrite(file, piece.data(), static_cast<UINT>(piece.size())), piece.size());
        expected += piece;
    }
    EXPECT_EQ(_lwrite(file, "", 0), 0);
    EXPECT_EQ(_lclose(file), 0);
    EXPECT_EQ(ReadFile(dir_ / "OUT.EPS"), expected);
}

// A work file, which is synced before it takes another's place, has its
// bytes handed on to the disk a MiB at a time as they are written, so
// that the sync finds little left; a file of the user's is not.
TEST_F(Files, AWorkFilesBytesGoOnToTheDiskAsTheyAreWritten) {
    char work[MAX_PATH];
    ASSERT_NE(GetTempFileName("", "PQ7", 0, work), 0);
    std::vector<std::string> steps;
    RecordFileSteps(&steps);
    const std::string piece(32 * 1024, 'x');
    for (LPCSTR name : {static_cast<LPCSTR>(work), "PLAIN.EPS"}) {
        OFSTRUCT info;
        const HFILE file = OpenFile(name, &info, name == work ? OF_WRITE : OF_CREATE);
        ASSERT_NE(file, HFILE_ERROR) << name;
        // 2.5 MiB in the pieces a 16-bit caller hands over.
        for (int i = 0; i < 80; ++i) ASSERT_EQ(_lwrite(file, piece.data(), static_cast<UINT>(piece.size())), piece.size());
        EXPECT_EQ(_lclose(file), 0);
    }
    ASSERT_TRUE(MoveFileEx(work, "DONE.EPS", MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
    RecordFileSteps(nullptr);
    ASSERT_GE(steps.size(), 3u);
    EXPECT_EQ(steps[0], "writeback 0 1048576");
    EXPECT_EQ(steps[1], "writeback 1048576 1048576");
    // Then the sync before the move: nothing of the plain file.
    EXPECT_EQ(steps[2].rfind("sync ", 0), 0u) << steps[2];
    EXPECT_EQ(ReadFile(dir_ / "DONE.EPS").size(), 80 * piece.size());
}

TEST_F(Files, ExistDeleteAndOpenForWrite) {
    OFSTRUCT info;
    EXPECT_EQ(OpenFile("NONE.EPS", &info, OF_EXIST), HFILE_ERROR);
    EXPECT_EQ(OpenFile("NONE.EPS", &info, OF_WRITE), HFILE_ERROR);
    EXPECT_EQ(OpenFile("NONE.EPS", &info, OF_DELETE), HFILE_ERROR);
    ASSERT_EQ(_lclose(Create("A.EPS")), 0);
    EXPECT_GE(OpenFile("A.EPS", &info, OF_EXIST), 0);
    EXPECT_EQ(std::string(info.szPathName), PosixToDosName((dir_ / "A.EPS").string()));
    HFILE file = OpenFile("A.EPS", &info, OF_WRITE);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_EQ(_lwrite(file, "abc", 3), 3);
    EXPECT_EQ(_lclose(file), 0);
    EXPECT_EQ(ReadFile(dir_ / "A.EPS"), "abc");
    // A directory is no file.
    fs::create_directory(dir_ / "D.EPS");
    EXPECT_EQ(OpenFile("D.EPS", &info, OF_EXIST), HFILE_ERROR);
    EXPECT_GE(OpenFile("A.EPS", &info, OF_DELETE), 0);
    EXPECT_FALSE(fs::exists(dir_ / "A.EPS"));
}

TEST_F(Files, AFullDiskShowsNoLaterThanClose) {
    HFILE file = Create("FULL.EPS");
    ASSERT_NE(file, HFILE_ERROR);
    FailWritesAfter(5);
    EXPECT_EQ(_lwrite(file, "12345", 5), 5);
    EXPECT_EQ(_lwrite(file, "6", 1), static_cast<UINT>(HFILE_ERROR));
    // The error sticks: later writes and the close fail too.
    EXPECT_EQ(_lwrite(file, "7", 1), static_cast<UINT>(HFILE_ERROR));
    EXPECT_EQ(_lclose(file), HFILE_ERROR);
    EXPECT_EQ(GetPlatformLastError().errorNumber, ENOSPC);
    EXPECT_NE(DescribePlatformLastError().find("No space left on device"), std::string::npos);
}

TEST_F(Files, APartialWriteReportsTheShortCount) {
    HFILE file = Create("PART.EPS");
    FailWritesAfter(3, true);
    EXPECT_EQ(_lwrite(file, "12345", 5), 3);
    EXPECT_EQ(_lwrite(file, "6", 1), 0);
    EXPECT_EQ(_lclose(file), 0);
    EXPECT_EQ(ReadFile(dir_ / "PART.EPS"), "123");
}

TEST_F(Files, InjectedCreateOpenAndCloseFailures) {
    FailNextCreate();
    EXPECT_EQ(Create("X.EPS"), HFILE_ERROR);
    EXPECT_FALSE(fs::exists(dir_ / "X.EPS"));
    HFILE file = Create("X.EPS");
    ASSERT_NE(file, HFILE_ERROR);
    FailNextClose();
    EXPECT_EQ(_lclose(file), HFILE_ERROR);
    EXPECT_EQ(GetPlatformLastError().errorNumber, EIO);
    OFSTRUCT info;
    FailNextOpen();
    EXPECT_EQ(OpenFile("X.EPS", &info, OF_WRITE), HFILE_ERROR);
}

TEST_F(Files, BadHandlesFail) {
    EXPECT_EQ(_lwrite(3, "x", 1), static_cast<UINT>(HFILE_ERROR));
    EXPECT_EQ(_lwrite(HFILE_ERROR, "x", 1), static_cast<UINT>(HFILE_ERROR));
    EXPECT_EQ(_lclose(200), HFILE_ERROR);
    HFILE file = Create("Y.EPS");
    EXPECT_EQ(_lclose(file), 0);
    EXPECT_EQ(_lclose(file), HFILE_ERROR);
}

TEST_F(Files, ReplaceInOneStep) {
    std::ofstream(dir_ / "OLD.EPS") << "old";
    std::ofstream(dir_ / "NEW.TMP") << "new";
    EXPECT_TRUE(MoveFileEx("NEW.TMP", "OLD.EPS", MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(ReadFile(dir_ / "OLD.EPS"), "new");
    EXPECT_FALSE(fs::exists(dir_ / "NEW.TMP"));
    EXPECT_FALSE(MoveFileEx("NEW.TMP", "OLD.EPS", MOVEFILE_REPLACE_EXISTING));
    std::ofstream(dir_ / "B.TMP") << "b";
    EXPECT_FALSE(MoveFileEx("B.TMP", "OLD.EPS", 0));
    EXPECT_EQ(ReadFile(dir_ / "OLD.EPS"), "new");
}

// Work files: made exclusively under names of their own, never a file that
// is there already, and forgotten once moved or deleted.
TEST_F(Files, WorkFilesAreMadeExclusivelyUnderNamesOfTheirOwn) {
    // The names of the work files still there; a deleted one's name is free
    // again and may be picked anew.
    std::set<std::string> kept;
    const std::string directory = PosixToDosName(dir_.string());
    for (int i = 0; i < 50; ++i) {
        char name[MAX_PATH];
        ASSERT_NE(GetTempFileName(directory.c_str(), "PQ7", 0, name), 0);
        EXPECT_EQ(std::string(name).rfind(directory + "\\~PQ7", 0), 0u) << name;
        EXPECT_EQ(std::string(name).substr(std::string(name).size() - 4), ".TMP");
        EXPECT_EQ(kept.count(name), 0u) << name << " is a file that is there already";
        // Every other one is deleted (and forgotten) at once.
        OFSTRUCT info;
        if (i % 2 == 0) {
            EXPECT_EQ(OpenFile(name, &info, OF_DELETE), 1);
        } else {
            kept.insert(name);
        }
    }
    EXPECT_EQ(kept.size(), 25u);
    RemoveUnfinishedFiles();
    EXPECT_TRUE(fs::is_empty(dir_));
    // A number given names exactly that file, and one that exists is not
    // taken.
    std::ofstream(dir_ / "~PQ71234.TMP") << "mine";
    char name[MAX_PATH];
    EXPECT_EQ(GetTempFileName(directory.c_str(), "PQ7", 0x1234, name), 0);
    EXPECT_EQ(GetPlatformLastError().errorNumber, EEXIST);
    EXPECT_TRUE(GetPlatformLastError().workFile);
    EXPECT_EQ(ReadFile(dir_ / "~PQ71234.TMP"), "mine");
    // Private while written.
    ASSERT_EQ(GetTempFileName(directory.c_str(), "PQ7", 0x4321, name), 0x4321);
    EXPECT_EQ(fs::status(dir_ / "~PQ74321.TMP").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    // A folder that does not exist gives no work file.
    EXPECT_EQ(GetTempFileName((directory + "\\missing").c_str(), "PQ7", 0, name), 0);
}

TEST_F(Files, RemoveUnfinishedFilesTakesWorkFilesAndEmptiesFilesWrittenInPlace) {
    char work[MAX_PATH];
    ASSERT_NE(GetTempFileName("", "PQ7", 0, work), 0);
    char moved[MAX_PATH];
    ASSERT_NE(GetTempFileName("", "PQ7", 0, moved), 0);
    ASSERT_TRUE(MoveFileEx(moved, "DONE.EPS", MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
    std::ofstream(dir_ / "INPLACE.EPS") << "old contents";
    OFSTRUCT info;
    const HFILE inPlace = OpenFile("INPLACE.EPS", &info, OF_CREATE);
    ASSERT_NE(inPlace, HFILE_ERROR);
    // More than the platform holds back, so that part reaches the file.
    const std::string partial(50000, 'p');
    for (int piece = 0; piece < 6; ++piece) ASSERT_EQ(_lwrite(inPlace, partial.data(), 50000), 50000u);
    ASSERT_GT(fs::file_size(dir_ / "INPLACE.EPS"), 0u);
    std::ofstream(dir_ / "READ.EPS") << "only read";
    const HFILE reading = OpenFile("READ.EPS", &info, OF_WRITE);
    ASSERT_NE(reading, HFILE_ERROR);
    RemoveUnfinishedFiles();
    EXPECT_FALSE(fs::exists(dir_ / work));
    EXPECT_TRUE(fs::exists(dir_ / "DONE.EPS"));
    EXPECT_EQ(fs::file_size(dir_ / "INPLACE.EPS"), 0u);
    _lclose(inPlace);
    EXPECT_EQ(_lclose(reading), 0);
    EXPECT_EQ(ReadFile(dir_ / "READ.EPS"), "only read");
}

// The clean-up removes a work file by its name only while that name still
// holds the file this process made: one the file was moved away from, and
// another writer's file put there since, is left.
TEST_F(Files, RemoveUnfinishedFilesLeavesAnotherWritersFileUnderAWorkFilesName) {
    char work[MAX_PATH];
    ASSERT_NE(GetTempFileName("", "PQ7", 0, work), 0);
    ASSERT_EQ(rename(work, "MOVED.TMP"), 0);
    std::ofstream(dir_ / work) << "theirs";
    RemoveUnfinishedFiles();
    EXPECT_EQ(ReadFile(dir_ / work), "theirs");
    EXPECT_TRUE(fs::exists(dir_ / "MOVED.TMP"));
}

// What MoveFileEx cannot finish is told: permission bits that cannot be
// given move nothing; a folder that cannot be synced after the move leaves
// the new file in place and says so.
TEST_F(Files, AModeOrAFolderSyncThatFailsIsReportedWithWhatIsInPlace) {
    struct Case {
        const char* what;
        bool targetExists;
        std::function<void()> arm;
        const char* operation;
        bool inPlace;
    };
    const Case cases[] = {
        {"mode, over a file", true, [] { FailNextChmod(); }, "mode", false},
        {"mode, a new file", false, [] { FailNextChmod(); }, "mode", false},
        {"folder sync", true, [] { FailNextFolderSync(); }, "sync", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(dir_ / "T.EPS");
        if (c.targetExists) {
            std::ofstream(dir_ / "T.EPS") << "old";
            fs::permissions(dir_ / "T.EPS", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        }
        char work[MAX_PATH];
        ASSERT_NE(GetTempFileName("", "PQ7", 0, work), 0);
        std::ofstream(dir_ / work) << "new";
        c.arm();
        EXPECT_FALSE(MoveFileEx(work, "T.EPS", MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
        const PlatformError& error = GetPlatformLastError();
        EXPECT_EQ(error.operation, c.operation);
        EXPECT_NE(error.errorNumber, 0);
        EXPECT_FALSE(error.detail.empty());
        EXPECT_EQ(error.inPlace, c.inPlace);
        if (c.inPlace) {
            EXPECT_EQ(ReadFile(dir_ / "T.EPS"), "new");
            EXPECT_FALSE(fs::exists(dir_ / work));
            EXPECT_EQ(error.name, PosixToDosName(dir_.string()));
        } else {
            EXPECT_EQ(fs::exists(dir_ / "T.EPS"), c.targetExists);
            if (c.targetExists) {
                EXPECT_EQ(ReadFile(dir_ / "T.EPS"), "old");
                EXPECT_EQ(fs::status(dir_ / "T.EPS").permissions() & fs::perms::all,
                          fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
            }
            EXPECT_TRUE(error.workFile);
            OFSTRUCT info;
            OpenFile(work, &info, OF_DELETE);
        }
    }
}

TEST_F(Files, TheReplacedFilesModeAndOwnerGoToTheNewFile) {
    std::ofstream(dir_ / "OLD.EPS") << "old";
    fs::permissions(dir_ / "OLD.EPS", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    if (geteuid() == 0) {
        // Another owner, which only the superuser can give back.
        ASSERT_EQ(chown((dir_ / "OLD.EPS").c_str(), 65534, 65534), 0);
    }
    struct stat before;
    ASSERT_EQ(stat((dir_ / "OLD.EPS").c_str(), &before), 0);
    char work[MAX_PATH];
    ASSERT_NE(GetTempFileName("", "PQ7", 0, work), 0);
    ASSERT_TRUE(MoveFileEx(work, "OLD.EPS", MOVEFILE_REPLACE_EXISTING));
    struct stat after;
    ASSERT_EQ(stat((dir_ / "OLD.EPS").c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    // A new file gets what new files get.
    const mode_t mask = umask(0);
    umask(mask);
    ASSERT_NE(GetTempFileName("", "PQ7", 0, work), 0);
    ASSERT_TRUE(MoveFileEx(work, "NEW.EPS", 0));
    EXPECT_EQ(static_cast<mode_t>(fs::status(dir_ / "NEW.EPS").permissions() & fs::perms::all), 0666 & ~mask);
}

TEST_F(Files, MoveFileExRefusesWhatItMayNotReplace) {
    struct Case {
        const char* what;
        std::function<void()> make;
        UINT flags;
        int error;
    };
    const Case cases[] = {
        {"an existing file without REPLACE_EXISTING", [this] { std::ofstream(dir_ / "T.EPS") << "t"; }, 0, EEXIST},
        {"a read-only file", [this] {
             std::ofstream(dir_ / "T.EPS") << "t";
             fs::permissions(dir_ / "T.EPS", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         }, MOVEFILE_REPLACE_EXISTING, EACCES},
        {"a directory", [this] { fs::create_directory(dir_ / "T.EPS"); }, MOVEFILE_REPLACE_EXISTING, EISDIR},
        {"a link", [this] {
             std::ofstream(dir_ / "REAL.EPS") << "t";
             fs::create_symlink("REAL.EPS", dir_ / "T.EPS");
         }, MOVEFILE_REPLACE_EXISTING, EINVAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_ / "T.EPS");
        c.make();
        char work[MAX_PATH];
        ASSERT_NE(GetTempFileName("", "PQ7", 0, work), 0);
        EXPECT_FALSE(MoveFileEx(work, "T.EPS", c.flags));
        EXPECT_EQ(GetPlatformLastError().errorNumber, c.error) << work;
        EXPECT_TRUE(fs::exists(dir_ / work));
        OFSTRUCT info;
        OpenFile(work, &info, OF_DELETE);
        fs::permissions(dir_ / "T.EPS", fs::perms::owner_all, fs::perm_options::add);
    }
}

TEST_F(Files, GetFinalPathNameFollowsLinksToTheEnd) {
    std::ofstream(dir_ / "C.EPS") << "c";
    fs::create_directory(dir_ / "sub");
    fs::create_symlink("../C.EPS", dir_ / "sub" / "B.EPS");
    fs::create_symlink("sub/B.EPS", dir_ / "A.EPS");
    fs::create_symlink("MISSING.EPS", dir_ / "D.EPS");
    fs::create_symlink("LOOP2", dir_ / "LOOP1");
    fs::create_symlink("LOOP1", dir_ / "LOOP2");
    const std::string real = PosixToDosName(fs::canonical(dir_).string());
    char final[MAX_PATH];
    ASSERT_NE(GetFinalPathName("A.EPS", final, sizeof final), 0u);
    EXPECT_EQ(std::string(final), real + "\\C.EPS");
    ASSERT_NE(GetFinalPathName("D.EPS", final, sizeof final), 0u);
    EXPECT_EQ(std::string(final), real + "\\MISSING.EPS");
    ASSERT_NE(GetFinalPathName("NEW.EPS", final, sizeof final), 0u);
    EXPECT_EQ(std::string(final), real + "\\NEW.EPS");
    EXPECT_EQ(GetFinalPathName("LOOP1", final, sizeof final), 0u);
    EXPECT_EQ(GetPlatformLastError().errorNumber, ELOOP) << final;
    EXPECT_EQ(GetFinalPathName("A.EPS", final, 4), 0u);
    // A stream keeps its own name.
    ASSERT_NE(GetFinalPathName("Z:\\dev\\stdout", final, sizeof final), 0u);
    EXPECT_STREQ(final, "Z:\\dev\\stdout");
    EXPECT_EQ(GetFileAttributes("Z:\\dev\\stdout") & FILE_ATTRIBUTE_DEVICE, FILE_ATTRIBUTE_DEVICE);
    EXPECT_EQ(GetFileAttributes("A.EPS"), FILE_ATTRIBUTE_REPARSE_POINT);
    EXPECT_EQ(GetFileAttributes("D.EPS"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributes("sub"), FILE_ATTRIBUTE_DIRECTORY);
}

TEST(StringCopy, CopiesWithTheNul) {
    char target[8] = "xxxxxxx";
    EXPECT_EQ(lstrcpy(target, "abc"), target);
    EXPECT_STREQ(target, "abc");
}

}  // namespace
