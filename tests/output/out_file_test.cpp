// The output file's lifecycle through the platform's fault injection: each
// failed create, open, write (whole or partial), close, sync or replace
// ends the export with -20 through FinishExport, leaves no new file, and
// leaves an existing file of the chosen name as it was; a completed export
// replaces it through a work file of its own, synced before the replace.
// Not tested here: the whole export through the host, links, devices,
// permissions and the folder's refusal (the program's fault table).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <functional>
#include <vector>
#include <set>
#include <string>

#include "entry/host_records.h"
#include "platform/host_calls.h"
#include "platform/kernel.h"
#include "platform/test_hooks.h"
#include "tests/support/files.h"
#include "tests/support/handler_run.h"
#include "tests/support/output_directory.h"

namespace {

using pq7test::HandlerEnd;
using pq7test::ReadFile;
using pq7test::RunAsHandler;
using pq7test::WriteFile;

const std::string OLD_TEXT = "the file as it was before the export\r\n";
const std::string NEW_TEXT = "%!PS-Zorvi-2.0 EPSF-1.2\r\n";

// ~PQ7 and four upper-case hexadecimal digits, then .TMP.
bool IsWorkFileName(const std::string& leaf) {
    if (leaf.size() != 12 || leaf.compare(0, 4, "~PQ7") != 0 || leaf.compare(8, 4, ".TMP") != 0) return false;
    return std::all_of(leaf.begin() + 4, leaf.begin() + 8,
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); });
}

// The last part of the work file's DOS name.
std::string WorkLeaf() {
    const std::string work = moduleGlobals.outFile.workName;
    return work.substr(work.find_last_of("\\:") + 1);
}

class OutFileTest : public pq7test::OutputDirectory {
protected:
    // Writes NEW_TEXT in pieces of 5 bytes.
    static void WriteNewText() {
        for (std::size_t i = 0; i < NEW_TEXT.size(); i += 5) {
            const std::string piece = NEW_TEXT.substr(i, 5);
            EXPECT_EQ(WriteBytes(static_cast<LONG>(piece.size()), piece.data()), 0);
        }
    }
    // An export of NEW_TEXT to TARGET.EPS, over an existing file of that
    // name; armBefore runs before the file is created, armAfter after.
    HandlerEnd Export(const std::function<void()>& armBefore,
                      const std::function<void()>& armAfter, INT16 code = 0) {
        WriteFile(Path("TARGET.EPS"), OLD_TEXT);
        Target("TARGET.EPS");
        return RunAsHandler([&] {
            armBefore();
            CreateOutputFile();
            armAfter();
            WriteNewText();
            reachedTheEnd_ = true;
            FinishExport(code);
        });
    }
    bool reachedTheEnd_ = false;
};

TEST_F(OutFileTest, CompletedExportReplacesTheTarget) {
    HandlerEnd end = Export([] {}, [] {});
    EXPECT_TRUE(end.finished);
    EXPECT_EQ(end.result, RESULT_OK);
    EXPECT_EQ(end.thrownCode, RESULT_OK);
    EXPECT_EQ(ReadFile(Path("TARGET.EPS")), NEW_TEXT);
    EXPECT_EQ(Names(), std::set<std::string>{"TARGET.EPS"});
    // The flags keep their values until the next call clears them.
    EXPECT_EQ(moduleGlobals.outFile.fileCreated, 1);
    EXPECT_EQ(moduleGlobals.outFile.fileOpen, 1);
}

TEST_F(OutFileTest, CompletedExportWithoutAnEarlierFileCreatesIt) {
    Target("NEW.EPS");
    HandlerEnd end = RunAsHandler([] {
        CreateOutputFile();
        WriteNewText();
        FinishExport(0);
    });
    EXPECT_EQ(end.result, RESULT_OK);
    EXPECT_EQ(ReadFile(Path("NEW.EPS")), NEW_TEXT);
    EXPECT_EQ(Names(), std::set<std::string>{"NEW.EPS"});
}

TEST_F(OutFileTest, TheTargetStaysUntouchedWhileTheExportWrites) {
    HandlerEnd end = Export([] {}, [this] {
        EXPECT_EQ(moduleGlobals.outFile.fileCreated, 1);
        EXPECT_EQ(moduleGlobals.outFile.fileOpen, 1);
        EXPECT_EQ(ReadFile(Path("TARGET.EPS")), OLD_TEXT);
        EXPECT_EQ(Names(), (std::set<std::string>{"TARGET.EPS", WorkLeaf()}));
        EXPECT_TRUE(IsWorkFileName(WorkLeaf())) << WorkLeaf();
    });
    EXPECT_EQ(end.result, RESULT_OK);
}

TEST_F(OutFileTest, EveryFailureEndsWithWriteErrorAndKeepsTheTarget) {
    struct Case {
        const char* name;
        std::function<void()> armBefore;
        std::function<void()> armAfter;
        bool reachesTheEnd;
    };
    const auto nothing = [] {};
    const Case cases[] = {
        {"create fails", [] { FailNextCreate(); }, nothing, false},
        {"open fails", [] { FailNextOpen(); }, nothing, false},
        {"sync before the replace fails", nothing, [] { FailNextSync(); }, true},
        // The text is gathered and reaches the platform at the close.
        {"write fails after 7 bytes", nothing, [] { FailWritesAfter(7); }, true},
        {"write fails at once", nothing, [] { FailWritesAfter(0); }, true},
        {"write stores only part", nothing, [] { FailWritesAfter(12, true); }, true},
        {"close fails", nothing, [] { FailNextClose(); }, true},
        {"the target's mode cannot be given to the work file", nothing, [] { FailNextChmod(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reachedTheEnd_ = false;
        ClearFaults();
        HandlerEnd end = Export(c.armBefore, c.armAfter);
        EXPECT_TRUE(end.finished);
        EXPECT_EQ(end.thrownCode, RESULT_WRITE_ERROR);
        EXPECT_EQ(end.result, RESULT_WRITE_ERROR);
        EXPECT_EQ(reachedTheEnd_, c.reachesTheEnd);
        EXPECT_EQ(ReadFile(Path("TARGET.EPS")), OLD_TEXT);
        EXPECT_EQ(Names(), std::set<std::string>{"TARGET.EPS"});
    }
}

// Text beyond one buffer reaches the platform as the buffer fills: a write
// that fails there stops the export where it is.
TEST_F(OutFileTest, AWriteFailingWhenTheBufferFillsStopsTheExportThere) {
    WriteFile(Path("TARGET.EPS"), OLD_TEXT);
    Target("TARGET.EPS");
    static int pieces = 0;
    pieces = 0;
    HandlerEnd end = RunAsHandler([] {
        CreateOutputFile();
        FailWritesAfter(7);
        const std::string piece(200, 'x');
        for (int i = 0; i < 1000; ++i, ++pieces) WriteBytes(static_cast<LONG>(piece.size()), piece.data());
        FinishExport(0);
    });
    ClearFaults();
    EXPECT_EQ(end.result, RESULT_WRITE_ERROR);
    // The buffer holds OUT_BUFFER_SIZE / 200 pieces; the next one writes it.
    EXPECT_EQ(pieces, OUT_BUFFER_SIZE / 200);
    EXPECT_EQ(ReadFile(Path("TARGET.EPS")), OLD_TEXT);
    EXPECT_EQ(Names(), std::set<std::string>{"TARGET.EPS"});
}

// Every byte reaches the file in order, across many buffers.
TEST_F(OutFileTest, TextBeyondOneBufferIsWrittenWhole) {
    WriteFile(Path("TARGET.EPS"), OLD_TEXT);
    Target("TARGET.EPS");
    static std::string text;
    text.clear();
    for (int i = 0; text.size() < 3 * OUT_BUFFER_SIZE + 17; ++i) text += std::to_string(i) + "\r\n";
    HandlerEnd end = RunAsHandler([] {
        CreateOutputFile();
        for (std::size_t at = 0; at < text.size(); at += 251) {
            const std::string piece = text.substr(at, 251);
            WriteBytes(static_cast<LONG>(piece.size()), piece.data());
        }
        FinishExport(0);
    });
    EXPECT_EQ(end.result, RESULT_OK);
    EXPECT_EQ(ReadFile(Path("TARGET.EPS")), text);
}

// A crash or power cut must find the old file or the new one, never an
// empty one: the work file's data reach the disk before it takes the
// target's place, and the folder's entry after.
TEST_F(OutFileTest, TheWorkFileIsSyncedBeforeTheReplaceAndTheFolderAfter) {
    std::vector<std::string> steps;
    std::string work;
    HandlerEnd end = Export([] {}, [&] {
        work = moduleGlobals.outFile.workName;
        RecordFileSteps(&steps);
    });
    RecordFileSteps(nullptr);
    EXPECT_EQ(end.result, RESULT_OK);
    std::string workPath;
    ASSERT_TRUE(DosNameToPosix(work.c_str(), &workPath));
    const std::vector<std::string> expected{"sync " + workPath, "rename " + workPath + " " + Path("TARGET.EPS"),
                                            "sync " + directory_ + "/"};
    EXPECT_EQ(steps, expected);
}

// The folder's sync after the move fails: the new file is in place, which
// the export does not hide (a write error), and the work file's name, free
// again, is not removed: a file another writer made under it meanwhile is
// theirs.
TEST_F(OutFileTest, AFolderSyncFailingAfterTheMoveIsAWriteErrorWithTheNewFileInPlace) {
    std::string workPath;
    HandlerEnd end = Export([] {}, [&] {
        ASSERT_TRUE(DosNameToPosix(moduleGlobals.outFile.workName, &workPath));
        FailNextFolderSync([&] { WriteFile(workPath, "theirs"); });
    });
    EXPECT_EQ(end.result, RESULT_WRITE_ERROR);
    EXPECT_TRUE(GetPlatformLastError().inPlace);
    EXPECT_EQ(GetPlatformLastError().operation, "sync");
    EXPECT_EQ(ReadFile(Path("TARGET.EPS")), NEW_TEXT);
    EXPECT_EQ(ReadFile(workPath), "theirs");
}

// A folder that takes no new file: the target itself is written, but only
// when the user agreed to its replacement, and an export that fails there
// leaves it empty, never partial.
TEST_F(OutFileTest, InAFolderThatTakesNoNewFileTheTargetIsWrittenInPlaceOnlyWhenAgreed) {
    struct Case {
        const char* what;
        BYTE agreed;
        std::function<void()> armAfter;
        INT16 result;
        std::string left;  // the target's bytes afterwards
    };
    const Case cases[] = {
        {"agreed: written in place", 1, [] {}, RESULT_OK, NEW_TEXT},
        {"not agreed: left alone", 0, [] {}, RESULT_WRITE_ERROR, OLD_TEXT},
        {"a write that stores only part: emptied", 1, [] { FailWritesAfter(7, true); }, RESULT_WRITE_ERROR, ""},
        {"the close fails: emptied", 1, [] { FailNextClose(); }, RESULT_WRITE_ERROR, ""},
    };
    WriteFile(Path("TARGET.EPS"), OLD_TEXT);
    struct stat before {};
    ASSERT_EQ(stat(Path("TARGET.EPS").c_str(), &before), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearFaults();
        pq7test::FolderTakingNoNewFile refusing(directory_);
        if (!refusing.Active()) GTEST_SKIP() << "no folder here can be made to refuse a new file";
        const BYTE agreed = c.agreed;
        HandlerEnd end = Export([agreed] { moduleGlobals.outFile.replaceAgreed = agreed; }, c.armAfter);
        EXPECT_EQ(end.result, c.result);
        EXPECT_EQ(ReadFile(Path("TARGET.EPS")), c.left);
        EXPECT_EQ(Names(), std::set<std::string>{"TARGET.EPS"});
        struct stat after {};
        ASSERT_EQ(stat(Path("TARGET.EPS").c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino) << "the target was replaced, not written in place";
    }
}

// The dialog found no file of that name, so nobody was asked; a file that
// appears there before the export ends (another export's, say) stays.
TEST_F(OutFileTest, AFileNobodyWasAskedAboutIsNotReplaced) {
    Target("NEW.EPS");
    moduleGlobals.outFile.replaceAgreed = 0;
    HandlerEnd end = RunAsHandler([this] {
        CreateOutputFile();
        WriteFile(Path("NEW.EPS"), "theirs");
        WriteNewText();
        FinishExport(0);
    });
    EXPECT_EQ(end.result, RESULT_WRITE_ERROR);
    EXPECT_EQ(GetPlatformLastError().errorNumber, EEXIST);
    EXPECT_EQ(ReadFile(Path("NEW.EPS")), "theirs");
    EXPECT_EQ(Names(), std::set<std::string>{"NEW.EPS"});
}

TEST_F(OutFileTest, AFailedReplaceEndsWithWriteError) {
    // A directory of the chosen name cannot be replaced by a file.
    ASSERT_EQ(mkdir(Path("TARGET.EPS").c_str(), 0755), 0);
    Target("TARGET.EPS");
    HandlerEnd end = RunAsHandler([] {
        CreateOutputFile();
        WriteNewText();
        FinishExport(0);
    });
    EXPECT_EQ(end.result, RESULT_WRITE_ERROR);
    EXPECT_EQ(Names(), std::set<std::string>{"TARGET.EPS"});
    EXPECT_TRUE(Exists(Path("TARGET.EPS") + "/."));
}

TEST_F(OutFileTest, AStoppedExportRemovesItsFileAndKeepsTheTarget) {
    for (INT16 code : {RESULT_STOPPED, RESULT_WRITE_ERROR, INT16{-30200}, INT16{SHRT_MIN}}) {
        SCOPED_TRACE(code);
        HandlerEnd end = Export([] {}, [] {}, code);
        EXPECT_EQ(end.result, code);
        EXPECT_EQ(end.thrownCode, code);
        EXPECT_EQ(ReadFile(Path("TARGET.EPS")), OLD_TEXT);
        EXPECT_EQ(Names(), std::set<std::string>{"TARGET.EPS"});
    }
}

TEST_F(OutFileTest, FinishWithoutAFileTouchesNothing) {
    WriteFile(Path("TARGET.EPS"), OLD_TEXT);
    WriteFile(Path("~PQ7WORK.TMP"), "somebody's");
    Target("TARGET.EPS");
    for (INT16 code : {RESULT_STOPPED, RESULT_OK}) {
        HandlerEnd end = RunAsHandler([&] { FinishExport(code); });
        EXPECT_TRUE(end.finished);
        EXPECT_EQ(end.result, code);
    }
    EXPECT_EQ(ReadFile(Path("TARGET.EPS")), OLD_TEXT);
    EXPECT_EQ(ReadFile(Path("~PQ7WORK.TMP")), "somebody's");
}

// The work file is made exclusively: files that look like work files, the
// user's or another export's, are neither opened, emptied nor removed.
TEST_F(OutFileTest, FilesNamedLikeWorkFilesAreNeverTouched) {
    std::set<std::string> expected{"TARGET.EPS"};
    for (const char* name : {"~PQ7WORK.TMP", "~PQ70001.TMP", "~PQ7FFFF.TMP"}) {
        WriteFile(Path(name), name);
        expected.insert(name);
    }
    EXPECT_EQ(Export([] {}, [] {}).result, RESULT_OK);
    EXPECT_EQ(ReadFile(Path("TARGET.EPS")), NEW_TEXT);
    EXPECT_EQ(Names(), expected);
    for (const char* name : {"~PQ7WORK.TMP", "~PQ70001.TMP", "~PQ7FFFF.TMP"}) EXPECT_EQ(ReadFile(Path(name)), name);
}

TEST_F(OutFileTest, TheWorkFileLiesBesideTheTargetUnderAnotherName) {
    const std::string dir = DosName("");  // ends in a backslash
    // The second is named like a work file itself.
    for (const std::string& target : {dir + "X.EPS", dir + "~PQ70042.TMP"}) {
        SCOPED_TRACE(target);
        pq7test::PStrFromText(target.c_str(), moduleGlobals.outFile.fileName, 254);
        std::string work;
        HandlerEnd end = RunAsHandler([&] {
            CreateOutputFile();
            work = moduleGlobals.outFile.workName;
            WriteNewText();
            FinishExport(0);
        });
        EXPECT_EQ(work.substr(0, dir.size()), dir);
        EXPECT_TRUE(IsWorkFileName(work.substr(dir.size()))) << work;
        EXPECT_NE(work, target);
        EXPECT_EQ(end.result, RESULT_OK);
        std::string path;
        ASSERT_TRUE(DosNameToPosix(target.c_str(), &path));
        EXPECT_EQ(ReadFile(path), NEW_TEXT);
        unlink(path.c_str());
        EXPECT_TRUE(Names().empty());
    }
}

TEST_F(OutFileTest, ANameWithoutADirectoryWorksInTheCurrentOne) {
    char saved[PATH_MAX];
    ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
    ASSERT_EQ(chdir(directory_.c_str()), 0);
    pq7test::PStrFromText("REL.EPS", moduleGlobals.outFile.fileName);
    HandlerEnd end = RunAsHandler([] {
        CreateOutputFile();
        WriteNewText();
        FinishExport(0);
    });
    EXPECT_TRUE(IsWorkFileName(WorkLeaf())) << moduleGlobals.outFile.workName;
    ASSERT_EQ(chdir(saved), 0);
    EXPECT_EQ(end.result, RESULT_OK);
    EXPECT_EQ(ReadFile(Path("REL.EPS")), NEW_TEXT);
}

TEST_F(OutFileTest, NamesTheWorkFileCannotAccompanyAreRefused) {
    // An empty name, and a directory part too long for a work name beside it.
    const std::string tooLong = "Z:\\" + std::string(246, 'd') + "\\X";
    for (const std::string& name : {std::string(), tooLong}) {
        pq7test::PStrFromText(name.c_str(), moduleGlobals.outFile.fileName, 254);
        HandlerEnd end = RunAsHandler([] { CreateOutputFile(); });
        EXPECT_EQ(end.result, RESULT_WRITE_ERROR);
        EXPECT_EQ(moduleGlobals.outFile.fileCreated, 0);
    }
}

TEST_F(OutFileTest, WritingWithNoFileOpenEndsTheExport) {
    HandlerEnd end = RunAsHandler([] { WriteBytes(3, "abc"); });
    EXPECT_TRUE(end.finished);
    EXPECT_EQ(end.result, RESULT_WRITE_ERROR);
}

TEST_F(OutFileTest, SingleOperationsReportTheirFailures) {
    const std::string name = DosName("ONE.EPS");
    // Deleting a file that is not there is no failure.
    EXPECT_EQ(DeleteOutputFile(name.c_str()), 0);
    FailNextCreate();
    EXPECT_EQ(CreateEmptyFile(name.c_str()), RESULT_WRITE_ERROR);
    EXPECT_FALSE(Exists(Path("ONE.EPS")));
    EXPECT_EQ(OpenForWrite(name.c_str()), RESULT_WRITE_ERROR);  // no such file
    EXPECT_EQ(CreateEmptyFile(name.c_str()), 0);
    EXPECT_EQ(ReadFile(Path("ONE.EPS")), "");
    EXPECT_EQ(OpenForWrite(name.c_str()), 0);
    FailNextClose();
    EXPECT_EQ(CloseOutputFile(), RESULT_WRITE_ERROR);
    EXPECT_EQ(DeleteOutputFile(name.c_str()), 0);
    EXPECT_FALSE(Exists(Path("ONE.EPS")));
}

TEST_F(OutFileTest, FinishIfErrorReturnsOnZero) {
    bool returned = false;
    HandlerEnd end = RunAsHandler([&] {
        FinishIfError(0);
        returned = true;
        FinishIfError(RESULT_STOPPED);
        returned = false;
    });
    EXPECT_TRUE(returned);
    EXPECT_EQ(end.result, RESULT_STOPPED);
}

// A destructor between the dispatcher and FinishExport still runs.
TEST_F(OutFileTest, FinishExportSkipsNoDestructor) {
    bool destroyed = false;
    struct Guard {
        bool* flag;
        ~Guard() { *flag = true; }
    };
    HandlerEnd end = RunAsHandler([&] {
        Guard guard{&destroyed};
        FinishExport(RESULT_STOPPED);
    });
    EXPECT_TRUE(end.finished);
    EXPECT_TRUE(destroyed);
}

}  // namespace
