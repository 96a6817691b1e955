// The conventions every command of tintorama keeps, one table per command:
// each exit status the command can give, -q and -v, "-" for standard input
// and output, and on which stream each line goes (a result on standard
// output, every message on standard error; nothing on standard output when
// a run fails).
// Not tested here: what each command does beyond its line and status (the
// other tests of this folder), and interrupts of an export or an import
// (save_faults_test and the terminal tests).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/run_program.h"

namespace {

using pq7test::ProgramRun;
using pq7test::RunOptions;
using pq7test::RunProgram;
using pq7test::StartProgram;
using pq7test::StartedProgram;
using pq7test::WaitProgram;
namespace fs = std::filesystem;

enum class Stream {
    Out,      // the text is on standard output
    Err,      // the text is on standard error (and, when the run fails, nothing on standard output)
    Neither,  // nothing is printed at all
};

struct Row {
    std::vector<std::string> args;
    int status;
    Stream stream;
    std::string text;
    std::string input = "";                      // standard input
    std::vector<std::string> environment = {};   // for the child
};

using pq7test::ReadFile;
using pq7test::WriteFile;

std::string Example(const std::string& name) { return std::string(PQ7_EXAMPLES_DIR) + "/" + name; }

class CommandConventions : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directory(dir_ / "empty");
        fs::create_directory(dir_ / "tmp");
        WriteFile(dir_ / "box.svg",
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"20\"><rect width=\"5\" "
                  "height=\"5\"/></svg>");
        ProgramRun exported = RunProgram(TINTORAMA_PATH, {"export", Example("square.json"), "-o", "SQUARE.eps", "-q"},
                                         Options({}, {}));
        ASSERT_EQ(exported.status, 0) << exported.err;
        eps_ = ReadFile(dir_ / "SQUARE.eps");
    }

    RunOptions Options(const std::string& input, const std::vector<std::string>& environment) {
        RunOptions options;
        options.directory = dir_.string();
        options.input = input;
        options.environment = environment;
        options.environment.push_back("TMPDIR=" + (dir_ / "tmp").string());
        return options;
    }

    void Check(const std::vector<Row>& rows) {
        for (const Row& row : rows) {
            std::string shown;
            for (const std::string& arg : row.args) shown += arg + " ";
            SCOPED_TRACE(shown);
            const ProgramRun run = RunProgram(TINTORAMA_PATH, row.args, Options(row.input, row.environment));
            EXPECT_EQ(run.status, row.status) << run.err;
            switch (row.stream) {
            case Stream::Out:
                EXPECT_NE(run.out.find(row.text), std::string::npos) << run.out;
                EXPECT_EQ(run.err.find(row.text), std::string::npos) << run.err;
                break;
            case Stream::Err:
                EXPECT_NE(run.err.find(row.text), std::string::npos) << run.err;
                EXPECT_EQ(run.out.find(row.text), std::string::npos) << run.out;
                if (row.status != 0) {
                    EXPECT_EQ(run.out, "");
                }
                break;
            case Stream::Neither:
                EXPECT_EQ(run.out + run.err, "");
                break;
            }
            // Whatever a command made on the way is gone.
            EXPECT_TRUE(fs::is_empty(dir_ / "tmp"));
        }
    }

    std::string In(const std::string& name) const { return (dir_ / name).string(); }
    // The plug-in directory that holds the test module alone.
    static std::string FailingPlugins() { return fs::path(PQ7_FAILING_MODULE_PATH).parent_path().string(); }
    static constexpr char FAILED_ABOUT[] =
        "tintorama: failed: the module answered the about selector with -108 (out of memory)\n";

    pq7test::ScratchDirectory scratch_;
    fs::path dir_{scratch_.Path()};
    std::string eps_;
};

TEST_F(CommandConventions, Modules) {
    Check({
        {{"modules"}, 0, Stream::Out, "  menu:        Paths...\n"},
        {{"modules", "-q"}, 0, Stream::Neither, ""},
        {{"modules", "-v"}, 0, Stream::Err, "tintorama: looked for modules in "},
        {{"modules", "--plgins", "x"}, 2, Stream::Err,
         "unknown option --plgins; did you mean --plugins?\nusage: tintorama modules [-q] [-v] [--plugins DIR]\n"},
        {{"modules", "--plugins", In("empty")}, 6, Stream::Err, "tintorama: no export module in "},
    });
}

TEST_F(CommandConventions, About) {
    Check({
        {{"about", "--batch"}, 0, Stream::Err, "Export Paths to Vectorsmith"},
        {{"about", "--batch", "-q"}, 0, Stream::Neither, ""},
        {{"about", "--batch", "-v"}, 0, Stream::Err, "Export Paths to Vectorsmith"},
        {{"about", "--bacth"}, 2, Stream::Err,
         "unknown option --bacth; did you mean --batch?\nusage: tintorama about [-q] [-v] [--batch] [--log] [--plugins DIR]\n"},
        {{"about", "--plugins", In("empty")}, 6, Stream::Err, "tintorama: no export module in "},
        // A module whose about call fails, found in its plug-in directory
        // or named by --module.
        {{"about", "--batch", "--plugins", FailingPlugins()}, 1, Stream::Err, FAILED_ABOUT},
        {{"about", "--batch", "--module", PQ7_FAILING_MODULE_PATH}, 1, Stream::Err, FAILED_ABOUT},
    });
}

// An interrupt ends modules and about as every other command: the status
// 128 + the signal's number, "tintorama: interrupted" and nothing else.
// Each is interrupted while it loads a module (the test module's start-up
// waits on a FIFO). (About's box at a terminal: terminal_run_test.)
TEST_F(CommandConventions, AnInterruptEndsModulesAndAboutWith128AndTheSignal) {
    const fs::path fifo = dir_ / "hold";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::vector<std::string> commands[] = {{"modules", "--plugins", FailingPlugins()},
                                                 {"about", "--batch", "--plugins", FailingPlugins()}};
    for (const std::vector<std::string>& command : commands) {
        for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
            SCOPED_TRACE(command[0] + ", " + strsignal(signal));
            const StartedProgram started =
                StartProgram(TINTORAMA_PATH, command, Options("", {"PQ7_TEST_MODULE_HOLD=" + fifo.string()}));
            // Opens once the module's start-up has opened its end.
            int writer = -1;
            for (int i = 0; i < 1000 && writer < 0; ++i) {
                writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
                if (writer < 0) usleep(10000);
            }
            ASSERT_GE(writer, 0) << "the module's start-up did not wait";
            kill(started.pid, signal);
            const ProgramRun run = WaitProgram(started);
            close(writer);
            EXPECT_EQ(run.status, 128 + signal);
            EXPECT_EQ(run.err, "tintorama: interrupted\n");
            EXPECT_EQ(run.out, "");
        }
    }
}

TEST_F(CommandConventions, Export) {
    const std::string square = Example("square.json");
    const std::string big = In("big.json");
    WriteFile(big, R"({"name": "BIG.PSD", "rows": 32767, "columns": 10, "resolution": 71, "paths": []})");
    Check({
        {{"export", square, "-o", "NEW.eps"}, 0, Stream::Out, "exported to NEW.eps\n"},
        {{"export", square, "-o", "QUIET.eps", "-q"}, 0, Stream::Neither, ""},
        {{"export", square, "-o", "LOUD.eps", "-v"}, 0, Stream::Err, "File name: "},
        {{"export", "-", "-o", "-"}, 0, Stream::Out, eps_, ReadFile(square)},
        {{"export", "-", "-o", "-"}, 0, Stream::Err, "tintorama: exported to standard output\n", ReadFile(square)},
        {{"export", square, "-o", "nosuch/X.eps"}, 1, Stream::Err, "tintorama: failed: "},
        {{"export", square, "--yse"}, 2, Stream::Err,
         "unknown option --yse; did you mean --yes?\nusage: tintorama export DOCUMENT... [-o FILE] [--output-dir DIR] [-y] [-j N]"},
        {{"export", square, "-o", "SQUARE.eps"}, 3, Stream::Err, "tintorama: cancelled: "},
        {{"export", big, "--batch"}, 4, Stream::Err, "tintorama: refused: "},
        {{"export", In("missing.json")}, 5, Stream::Err, "missing.json: cannot read the document: "},
        {{"export", square, "--plugins", In("empty")}, 6, Stream::Err, "tintorama: no export module in "},
    });
}

TEST_F(CommandConventions, View) {
    Check({
        {{"view", "SQUARE.eps"}, 0, Stream::Out, "SQUARE.png\n"},
        {{"view", "SQUARE.eps", "-o", "q.png", "-q"}, 0, Stream::Neither, ""},
        {{"view", "SQUARE.eps", "-o", "v.png", "-v"}, 0, Stream::Err,
         "SQUARE.eps: 100 x 100 points, rendered at 144 pixels an inch\n"},
        {{"view", "-", "-o", "-"}, 0, Stream::Out, "\x89PNG\r\n", eps_},
        {{"view", "-", "-o", "-"}, 0, Stream::Err, "tintorama: rendered to standard output\n", eps_},
        {{"view", "SQUARE.eps", "-o", "g.png"}, 1, Stream::Err, "Ghostscript (gs) is not installed", "",
         {"PATH=/nonexistent"}},
        {{"view", "-", "-q"}, 2, Stream::Err, "needs --output for what is made of it\nusage: tintorama view ", eps_},
        {{"view", "SQUARE.eps", "--sise", "9"}, 2, Stream::Err,
         "unknown option --sise; did you mean --size?\nusage: tintorama view FILE.eps [-o FILE] [--format FORMAT] [--line-width W]\n"},
        {{"view", In("missing.eps")}, 5, Stream::Err, "missing.eps: cannot read the file: "},
        {{"view", "SQUARE.eps", "-o", "./SQUARE.eps"}, 5, Stream::Err,
         "./SQUARE.eps: is the file to view itself; choose another --output\n"},
        {{"view", "-", "-o", "x.png"}, 5, Stream::Err, "standard input: no usable %%BoundingBox line", "%!PS\n"},
    });
    EXPECT_FALSE(fs::exists(dir_ / "g.png"));
    EXPECT_EQ(ReadFile(dir_ / "v.png").substr(1, 3), "PNG");
    EXPECT_EQ(ReadFile(dir_ / "SQUARE.eps"), eps_);
}

// view makes its scratch folder before it reads standard input; a SIGTERM
// while it waits there ends it with 143 and takes the folder away.
TEST_F(CommandConventions, AnInterruptedViewLeavesNoScratchFolder) {
    const fs::path fifo = dir_ / "in";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const StartedProgram started = StartProgram(
        "/bin/sh", {"-c", "exec \"$0\" view - -o - < in", TINTORAMA_PATH}, Options("", {}));
    // Open once the shell opens its end; kept open, so the reading waits.
    const int writer = open(fifo.c_str(), O_WRONLY);
    ASSERT_GE(writer, 0);
    for (int i = 0; i < 500 && fs::is_empty(dir_ / "tmp"); ++i) usleep(10000);
    EXPECT_FALSE(fs::is_empty(dir_ / "tmp")) << "no scratch folder was made";
    kill(started.pid, SIGTERM);
    const ProgramRun run = WaitProgram(started);
    close(writer);
    EXPECT_EQ(run.status, 143);
    EXPECT_EQ(run.err, "tintorama: interrupted\n");
    EXPECT_TRUE(fs::is_empty(dir_ / "tmp"));
}

TEST_F(CommandConventions, Import) {
    const std::string box = In("box.svg");
    Check({
        {{"import", box, "-o", "box.json"}, 0, Stream::Out, "imported 1 path into box.json\n"},
        {{"import", box}, 0, Stream::Out, "\"rows\": 20"},
        {{"import", box}, 0, Stream::Err, "tintorama: imported 1 path into standard output\n"},
        {{"import", "-", "-o", "-"}, 0, Stream::Out, "\"columns\": 10", ReadFile(box)},
        {{"import", box, "-o", "q.json", "-q"}, 0, Stream::Neither, ""},
        {{"import", box, "-o", "v.json", "-v"}, 0, Stream::Err, "box.svg: 10 x 20 pixels at 96 pixels an inch, 1 path\n"},
        {{"import", box, "-o", "nosuch/x.json"}, 1, Stream::Err, "nosuch/x.json: "},
        {{"import", box, "--resolution", "0"}, 2, Stream::Err,
         "--resolution 0: not a resolution (pixels per inch, more than 0 and below 32768)\nusage: tintorama import "},
        {{"import", box, "--nmae", "X"}, 2, Stream::Err,
         "unknown option --nmae; did you mean --name?\nusage: tintorama import FILE.svg|FILE.eps [-o DOC.json] [--strokes MODE]\n"},
        {{"import", In("missing.svg")}, 5, Stream::Err, "missing.svg: cannot be read: "},
        {{"import", "-"}, 5, Stream::Err, "standard input: ", "not a drawing"},
    });
}

}  // namespace
