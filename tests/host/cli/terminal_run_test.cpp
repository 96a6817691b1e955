// tintorama at a terminal (a pseudo-terminal of the test's own): an
// interrupt while the save dialog or the about box is drawn puts the
// terminal back and ends with 128 + the signal, Ctrl-C
// there is an interrupt, a name given with --output leaves the replace
// question to the person unless --yes answers it, a terminal that cannot
// show the dialogs, or a run in the terminal's background, is a batch, and
// the progress line is erased before any other message.
// Not tested here: the terminal driver's drawing and keys (tests/platform/drivers).
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/terminal_program.h"
#include "tests/support/worked_example.h"

namespace {

namespace fs = std::filesystem;

constexpr char ENTER_SCREEN[] = "\x1b[?1049h";
constexpr char LEAVE_SCREEN[] = "\x1b[?1006l\x1b[?1000l\x1b[0m\x1b[?25h\x1b[?1049l";

using pq7test::ReadFile;

using RunAs = pq7test::TerminalOptions;

// tintorama on a terminal of its own, of 100 x 30.
class TerminalRun : public pq7test::TerminalProgram {
public:
    TerminalRun(const std::vector<std::string>& args, const fs::path& directory, const RunAs& as = RunAs{})
        : TerminalProgram(Command(args), directory.string(), Sized(as)) {}

private:
    static std::vector<std::string> Command(const std::vector<std::string>& args) {
        std::vector<std::string> argv{TINTORAMA_PATH};
        argv.insert(argv.end(), args.begin(), args.end());
        return argv;
    }
    static RunAs Sized(RunAs as) {
        as.columns = 100;
        as.rows = 30;
        return as;
    }
};

class TerminalRunTest : public ::testing::Test {
protected:
    // A directory of its own for each case, removed with all in it.
    pq7test::ScratchDirectory scratch_;
    fs::path dir_{scratch_.Path()};
};

// The save dialog of an export and the about box: each waits for the
// person, and an interrupt there ends the program with 128 + the signal.
TEST_F(TerminalRunTest, AnInterruptDuringTheDialogPutsTheTerminalBack) {
    struct Shown {
        std::vector<std::string> args;
        std::string text;  // what the screen shows while it waits
    };
    const Shown waiting[] = {
        {{"export", std::string(PQ7_EXAMPLES_DIR) + "/square.json"}, "Export paths to file:"},
        {{"about"}, "Export Paths to Vectorsmith"},
    };
    for (const Shown& shown : waiting) {
        for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
            SCOPED_TRACE(shown.args[0] + ", " + strsignal(signal));
            TerminalRun run(shown.args, dir_);
            ASSERT_TRUE(run.Started());
            ASSERT_TRUE(run.WaitFor(ENTER_SCREEN)) << run.Seen();
            ASSERT_TRUE(run.WaitFor(shown.text)) << run.Seen();
            // Raw now: no echo, no lines.
            EXPECT_EQ(run.Settings().c_lflag & (ICANON | ECHO), 0u);
            kill(run.Pid(), signal);
            EXPECT_EQ(run.Wait(), 128 + signal);
            const std::string& seen = run.Seen();
            const std::size_t left = seen.rfind(LEAVE_SCREEN);
            ASSERT_NE(left, std::string::npos) << "the alternate screen and mouse reporting were not turned off";
            EXPECT_GT(left, seen.rfind(ENTER_SCREEN));
            EXPECT_NE(seen.find("tintorama: interrupted", left), std::string::npos) << seen.substr(left);
            // Back to lines and echo, as a new terminal starts.
            const termios after = run.Settings();
            EXPECT_EQ(after.c_lflag & (ICANON | ECHO | ISIG), static_cast<tcflag_t>(ICANON | ECHO | ISIG));
            EXPECT_TRUE(fs::is_empty(dir_));
        }
    }
}

TEST_F(TerminalRunTest, WithOutputAtATerminalThePersonIsAskedBeforeAFileIsReplaced) {
    const fs::path target = dir_ / "SQUARE.EPS";
    std::ofstream(target) << "KEEP";
    TerminalRun run({"export", std::string(PQ7_EXAMPLES_DIR) + "/square.json", "--output", target.string()}, dir_);
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(run.WaitFor("The File exists. Overwrite it?")) << run.Seen();
    // The file is still as it was while the question is open.
    EXPECT_EQ(ReadFile(target), "KEEP");
    ASSERT_TRUE(run.Type("\r"));
    EXPECT_EQ(run.Wait(), 0) << run.Seen();
    EXPECT_NE(run.Seen().find("exported to " + target.string()), std::string::npos) << run.Seen();
    EXPECT_EQ(ReadFile(target), pq7test::workedexample::FILE_TEXT);
}

// The progress line shares the terminal with nothing: what is printed after
// it begins where it was, on a line erased.
TEST_F(TerminalRunTest, TheProgressLineIsErasedBeforeAnyOtherMessage) {
    constexpr char ERASE_LINE[] = "\r\x1b[K";
    {
        // A document typed at the terminal is read a line at a time: the
        // progress line stays while the rest is awaited, and Ctrl-C comes.
        TerminalRun run({"export", "-", "-o", "out.eps", "--batch"}, dir_);
        ASSERT_TRUE(run.Started());
        ASSERT_TRUE(run.Type("{\"name\": \"SQUARE.PSD\",\n"));
        ASSERT_TRUE(run.WaitFor("reading standard input")) << run.Seen();
        kill(run.Pid(), SIGINT);
        EXPECT_EQ(run.Wait(), 130);
        EXPECT_NE(run.Seen().find(std::string(ERASE_LINE) + "tintorama: interrupted\r\n"), std::string::npos)
            << run.Seen();
        EXPECT_TRUE(fs::is_empty(dir_));
    }
    {
        // A drawing's warnings come once the progress line has gone.
        std::ofstream(dir_ / "text.svg") << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
                                            "<rect width=\"5\" height=\"5\"/><text>words</text></svg>";
        TerminalRun run({"export", "text.svg", "-o", "text.eps", "--batch"}, dir_);
        ASSERT_TRUE(run.Started());
        EXPECT_EQ(run.Wait(), 0) << run.Seen();
        const std::string& seen = run.Seen();
        const std::size_t warning = seen.find("tintorama: text.svg: warning: ");
        ASSERT_NE(warning, std::string::npos) << seen;
        const std::size_t checking = seen.rfind("checking text.svg", warning);
        ASSERT_NE(checking, std::string::npos) << seen;
        EXPECT_NE(seen.find(ERASE_LINE, checking), std::string::npos) << seen;
        EXPECT_LT(seen.find(ERASE_LINE, checking), warning) << seen;
    }
}

// Ctrl-C in the dialog is an interrupt, as everywhere else: 130, the
// terminal put back, nothing written.
TEST_F(TerminalRunTest, CtrlCInTheDialogEndsWith130) {
    TerminalRun run({"export", std::string(PQ7_EXAMPLES_DIR) + "/square.json"}, dir_);
    ASSERT_TRUE(run.WaitFor("Export paths to file:")) << run.Seen();
    ASSERT_TRUE(run.Type("\x03"));
    EXPECT_EQ(run.Wait(), 130) << run.Seen();
    EXPECT_NE(run.Seen().find("tintorama: interrupted"), std::string::npos) << run.Seen();
    EXPECT_NE(run.Seen().rfind(LEAVE_SCREEN), std::string::npos);
    EXPECT_EQ(run.Settings().c_lflag & (ICANON | ECHO), static_cast<tcflag_t>(ICANON | ECHO));
    EXPECT_TRUE(fs::is_empty(dir_));
}

// -o FILE -y is a whole answer: at a terminal no dialog and no question,
// the file replaced.
TEST_F(TerminalRunTest, OutputWithYesNeedsNoOneAtATerminal) {
    const fs::path target = dir_ / "SQUARE.EPS";
    std::ofstream(target) << "KEEP";
    TerminalRun run({"export", std::string(PQ7_EXAMPLES_DIR) + "/square.json", "-o", target.string(), "-y"}, dir_);
    EXPECT_EQ(run.Wait(), 0) << run.Seen();
    EXPECT_EQ(run.Seen().find(ENTER_SCREEN), std::string::npos) << run.Seen();
    EXPECT_EQ(run.Seen().find("Overwrite"), std::string::npos) << run.Seen();
    EXPECT_EQ(ReadFile(target), pq7test::workedexample::FILE_TEXT);
}

// Where no person can answer on the terminal, the run is a batch: the
// proposed name taken in the current directory, no screen drawn, and a
// run in the background never stops for the terminal (its message is
// written although the terminal says "tostop").
TEST_F(TerminalRunTest, NoDialogWhereThereIsNoOneToAnswerIt) {
    struct Case {
        const char* what;
        RunAs as;
    };
    const Case cases[] = {
        {"TERM=dumb", RunAs{.term = "dumb"}},
        {"TERM unset", RunAs{.term = ""}},
        {"a terminal without reverse video", RunAs{.term = "vt52"}},
        {"a type terminfo does not know", RunAs{.term = "no-such-terminal"}},
        {"in the background", RunAs{.inTheBackground = true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path made = dir_ / "SQUARE.eps";
        fs::remove(made);
        TerminalRun run({"export", std::string(PQ7_EXAMPLES_DIR) + "/square.json"}, dir_, c.as);
        EXPECT_EQ(run.Wait(), 0) << run.Seen();
        EXPECT_EQ(run.Seen().find(ENTER_SCREEN), std::string::npos) << run.Seen();
        EXPECT_NE(run.Seen().find("exported to " + made.string()), std::string::npos) << run.Seen();
        EXPECT_TRUE(fs::exists(made));
    }
}

// A folder that cannot be written is refused in the dialog at once, with
// the reason, and the person chooses another there.
TEST_F(TerminalRunTest, AFolderThatCannotBeWrittenIsRefusedInTheDialog) {
    if (geteuid() == 0 && getpwnam("nobody") == nullptr) GTEST_SKIP() << "no user nobody to run as";
    fs::permissions(dir_, fs::perms::all);
    fs::create_directory(dir_ / "ro");
    fs::create_directory(dir_ / "rw");
    fs::permissions(dir_ / "ro", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(dir_ / "rw", fs::perms::all);
    TerminalRun run({"export", std::string(PQ7_EXAMPLES_DIR) + "/square.json"}, dir_, RunAs{.asNobody = true});
    ASSERT_TRUE(run.WaitFor("Export paths to file:")) << run.Seen();
    ASSERT_TRUE(run.Type("\x15ro/X.eps\r"));
    ASSERT_TRUE(run.WaitFor("This folder cannot be written: Permission denied.")) << run.Seen();
    // OK on the box: the dialog again, with the name still there.
    ASSERT_TRUE(run.Type("\r"));
    ASSERT_TRUE(run.WaitFor("ro/X.eps")) << run.Seen();
    ASSERT_TRUE(run.Type("\x15rw/X.eps\r"));
    EXPECT_EQ(run.Wait(), 0) << run.Seen();
    EXPECT_TRUE(fs::exists(dir_ / "rw" / "X.eps"));
    EXPECT_TRUE(fs::is_empty(dir_ / "ro"));
}

// Stopped and continued while another program had the terminal in line
// mode (as a shell leaves it after Ctrl-Z), the run watches for Escape
// again: a lone Escape typed then while the document is read stops it
// there, before the module is called (the host's log stays empty).
TEST_F(TerminalRunTest, EscapeIsWatchedAgainAfterTheTerminalWasTakenMeanwhile) {
    const fs::path pipe = dir_ / "document";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    RunAs as;
    as.input = pipe.string();
    TerminalRun run({"export", "-", "--output-dir", dir_.string(), "--yes", "--log"}, dir_, as);
    const std::string text = ReadFile(std::string(PQ7_EXAMPLES_DIR) + "/square.json");
    {
        std::ofstream writer(pipe, std::ios::binary);
        writer << text.substr(0, text.size() / 2) << std::flush;
        ASSERT_TRUE(run.WaitFor("reading ")) << run.Seen();
        // The watch has the terminal without lines or echo.
        for (int i = 0; i < 200 && (run.Settings().c_lflag & ICANON) != 0; ++i) usleep(10000);
        ASSERT_EQ(run.Settings().c_lflag & ICANON, 0u);
        kill(run.Pid(), SIGSTOP);
        termios lines = run.Settings();
        lines.c_lflag |= ICANON | ECHO;
        run.SetSettings(lines);
        kill(run.Pid(), SIGCONT);
        ASSERT_TRUE(run.Type("\x1b"));
        writer << text.substr(text.size() / 2);
    }
    EXPECT_EQ(run.Wait(), 3) << run.Seen();
    EXPECT_NE(run.Seen().find("tintorama: cancelled: stopped with Escape; nothing written"), std::string::npos)
        << run.Seen();
    EXPECT_EQ(run.Seen().find("log: "), std::string::npos) << run.Seen();
    EXPECT_FALSE(fs::exists(dir_ / "SQUARE.eps"));
}

}  // namespace
