// tintorama at a terminal, under tmux: Escape stops an export (typed ahead,
// or while the document is read) and keeps the user's file, the save dialog
// is answered with keys, Ctrl-Z suspends it and the shell's fg brings it
// back, the progress line is gone when the export ends.
// Not tested here: the layout of the dialogs cell by cell
// (tests/platform/drivers/terminal_layout_test, without a terminal).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/support/files.h"
#include "tmux_session.h"

namespace {

namespace fs = std::filesystem;

using pq7test::NamesIn;
using pq7test::ReadFile;

class TintoramaAtATerminal : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
    }

    // The shell command that runs tintorama with args in the test's
    // directory, writes its exit status to "status" and waits to be seen.
    std::string Command(const std::string& args, const std::string& before = "") {
        return "cd " + dir_.string() + " && " + before + std::string(TINTORAMA_PATH) + " " + args +
               "; echo status=$? > status; echo finished; sleep 60";
    }
    // What runs before tintorama so that keys sent now are typed ahead of
    // it: the shell says it waits, and goes on once the test has seen the
    // keys echoed and made the file "go".
    static std::string WaitForGo() { return "echo waiting; until [ -e go ]; do sleep 0.01; done; "; }
    // Sends keys while the shell waits, then lets tintorama start.
    void TypeAhead(TmuxSession& tmux, const std::string& keys, const std::string& echoed) {
        ASSERT_TRUE(tmux.WaitFor("waiting")) << tmux.Screen();
        tmux.SendKeys(keys);
        ASSERT_TRUE(tmux.WaitFor(echoed)) << tmux.Screen();
        std::ofstream(dir_ / "go");
    }
    // Waits for the status file; -1 when it never comes.
    // A shell in the test's folder runs an export at its prompt, and
    // Ctrl-Z stops it in its save dialog. (The command alone on its line:
    // the shell goes on to the next command of a line when a job stops.)
    void SuspendTheDialogInAShell(TmuxSession& tmux) {
        ASSERT_TRUE(tmux.Start("cd " + dir_.string() + " && PS1='ready$ ' exec bash --norc --noprofile -i"));
        ASSERT_TRUE(tmux.WaitFor("ready$")) << tmux.Screen();
        tmux.Type(std::string(TINTORAMA_PATH) + " export " + PQ7_EXAMPLES_DIR + "/square.json");
        tmux.SendKeys("Enter");
        ASSERT_TRUE(tmux.WaitFor("Export paths to file:")) << tmux.Screen();
        tmux.SendKeys("C-z");
        ASSERT_TRUE(tmux.WaitFor("Stopped")) << tmux.Screen();
    }

    int Status() {
        for (int waited = 0; waited < 10000; waited += 50) {
            const std::string text = ReadFile(dir_ / "status");
            if (text.rfind("status=", 0) == 0 && text.back() == '\n') return std::stoi(text.substr(7));
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return -1;
    }

    pq7test::ScratchDirectory scratch_;
    const fs::path dir_{scratch_.Path()};
};

TEST_F(TintoramaAtATerminal, EscapeStopsTheExportAndLeavesTheFileAsItWas) {
    std::ofstream(dir_ / "SQUARE.eps") << "KEEP";
    TmuxSession tmux(100, 30);
    // Escape is typed before the program starts; the export (which no
    // dialog needs a person for: the name goes in the directory given, and
    // --yes replaces) sees it before the module writes anything.
    ASSERT_TRUE(tmux.Start(Command(std::string("export ") + PQ7_EXAMPLES_DIR + "/square.json --output-dir . --yes",
                                   WaitForGo())));
    TypeAhead(tmux, "Escape", "^[");
    EXPECT_EQ(Status(), 3) << tmux.Screen();
    EXPECT_TRUE(tmux.WaitFor("tintorama: cancelled: stopped with Escape; nothing written")) << tmux.Screen();
    EXPECT_EQ(ReadFile(dir_ / "SQUARE.eps"), "KEEP");
    EXPECT_EQ(NamesIn(dir_), (std::vector<std::string>{"SQUARE.eps", "go", "status"}));
}

TEST_F(TintoramaAtATerminal, TheSaveDialogIsAnsweredWithKeysAndTheProgressLineIsErased) {
    TmuxSession tmux(100, 30);
    ASSERT_TRUE(tmux.Start(Command(std::string("export ") + PQ7_EXAMPLES_DIR + "/paths.json")));
    ASSERT_TRUE(tmux.WaitFor("Files:")) << tmux.Screen();
    tmux.SendKeys("Enter");
    EXPECT_EQ(Status(), 0) << tmux.Screen();
    ASSERT_TRUE(tmux.WaitFor("finished")) << tmux.Screen();
    const std::string screen = tmux.Screen();
    EXPECT_NE(screen.find("exported to " + dir_.string()), std::string::npos) << screen;
    EXPECT_EQ(screen.find("exporting"), std::string::npos) << screen;
}

TEST_F(TintoramaAtATerminal, TheSaveDialogOpensAFolderKeepsTheNameAndFollowsTheTerminalsSize) {
    fs::create_directory(dir_ / "out");
    TmuxSession tmux(100, 30);
    ASSERT_TRUE(tmux.Start(Command(std::string("export ") + PQ7_EXAMPLES_DIR + "/square.json")));
    ASSERT_TRUE(tmux.WaitFor("[out]")) << tmux.Screen();
    // The keys are named at the bottom; the parent comes first.
    EXPECT_NE(tmux.Screen().find("Escape: Cancel"), std::string::npos) << tmux.Screen();
    EXPECT_NE(tmux.Screen().find("[..]"), std::string::npos) << tmux.Screen();
    tmux.SendKeys("Down Down Enter");  // [..], then [out], opened
    ASSERT_TRUE(tmux.WaitFor(dir_.filename().string() + "\\out")) << tmux.Screen();
    EXPECT_NE(tmux.Screen().find("SQUARE.eps"), std::string::npos) << tmux.Screen();
    // Too small: one line asks for more room; back: the dialog again, at
    // once (no key pressed in between).
    tmux.Resize(60, 16);
    EXPECT_TRUE(tmux.WaitFor("Make the terminal at least 69 x 20")) << tmux.Screen();
    tmux.Resize(100, 30);
    EXPECT_TRUE(tmux.WaitFor("SQUARE.eps")) << tmux.Screen();
    tmux.SendKeys("Enter");
    EXPECT_EQ(Status(), 0) << tmux.Screen();
    EXPECT_TRUE(fs::exists(dir_ / "out" / "SQUARE.eps")) << tmux.Screen();
}

TEST_F(TintoramaAtATerminal, TheAboutBoxNamesTheKeysThatCloseIt) {
    TmuxSession tmux(100, 30);
    ASSERT_TRUE(tmux.Start(Command("about")));
    ASSERT_TRUE(tmux.WaitFor("Enter, Escape, q, Space or a click: close")) << tmux.Screen();
    tmux.SendKeys("q");
    EXPECT_EQ(Status(), 0) << tmux.Screen();
}

// Escape pressed while the document is still being read stops the run
// there: the module is never called, nothing is written. The document
// comes through a pipe that the test holds open until the key is in.
TEST_F(TintoramaAtATerminal, EscapeWhileTheDocumentIsReadStopsTheRun) {
    const fs::path pipe = dir_ / "document";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    TmuxSession tmux(100, 30);
    ASSERT_TRUE(tmux.Start(Command("export - --output-dir . --yes --log < document")));
    const std::string text = ReadFile(std::string(PQ7_EXAMPLES_DIR) + "/square.json");
    {
        std::ofstream writer(pipe, std::ios::binary);  // opens once tintorama does
        writer << text.substr(0, text.size() / 2) << std::flush;
        ASSERT_TRUE(tmux.WaitFor("reading ")) << tmux.Screen();
        // tmux has written the key to the terminal when send-keys returns:
        // it is there before the rest of the document.
        tmux.SendKeys("Escape");
        writer << text.substr(text.size() / 2);
    }
    EXPECT_EQ(Status(), 3) << tmux.Screen();
    EXPECT_TRUE(tmux.WaitFor("tintorama: cancelled: stopped with Escape; nothing written")) << tmux.Screen();
    // The host's log is empty: no selector was called.
    EXPECT_EQ(tmux.Screen().find("log: "), std::string::npos) << tmux.Screen();
    EXPECT_EQ(NamesIn(dir_), (std::vector<std::string>{"document", "status"}));
}

// Ctrl-Z suspends the dialog and gives the shell its terminal back; fg
// draws the dialog again, and it goes on as before.
TEST_F(TintoramaAtATerminal, CtrlZSuspendsTheDialogAndFgDrawsItAgain) {
    TmuxSession tmux(100, 30);
    ASSERT_NO_FATAL_FAILURE(SuspendTheDialogInAShell(tmux));
    // The shell's own screen and settings: what is typed is echoed.
    EXPECT_EQ(tmux.Screen().find("Export paths to file:"), std::string::npos) << tmux.Screen();
    tmux.Type("fg");
    tmux.SendKeys("Enter");
    ASSERT_TRUE(tmux.WaitFor("Export paths to file:")) << tmux.Screen();
    EXPECT_NE(tmux.Screen().find("SQUARE.eps"), std::string::npos) << tmux.Screen();
    tmux.SendKeys("Enter");
    ASSERT_TRUE(tmux.WaitFor("exported to")) << tmux.Screen();
    tmux.Type("echo status=$? > status");
    tmux.SendKeys("Enter");
    EXPECT_EQ(Status(), 0) << tmux.Screen();
    EXPECT_TRUE(fs::exists(dir_ / "SQUARE.eps"));
}

// A dialog suspended and sent on in the background (bg) waits there
// without stopping, and SIGTERM, sent to it alone (no SIGCONT with it),
// ends it at once: 143, the shell's terminal as it was.
TEST_F(TintoramaAtATerminal, ADialogInTheBackgroundEndsOnSigterm) {
    TmuxSession tmux(100, 30);
    ASSERT_NO_FATAL_FAILURE(SuspendTheDialogInAShell(tmux));
    tmux.Type("bg; jobs -l > jobs; echo sent");
    tmux.SendKeys("Enter");
    ASSERT_TRUE(tmux.WaitFor("sent")) << tmux.Screen();
    // Running in the background, not stopped again by the terminal.
    const std::string jobs = ReadFile(dir_ / "jobs");
    EXPECT_NE(jobs.find("Running"), std::string::npos) << jobs;
    EXPECT_EQ(tmux.Screen().find("Export paths to file:"), std::string::npos) << tmux.Screen();
    tmux.Type("p=$(jobs -p); kill -TERM $p; wait $p; echo status=$? > status");
    tmux.SendKeys("Enter");
    EXPECT_EQ(Status(), 143) << tmux.Screen();
    EXPECT_FALSE(fs::exists(dir_ / "SQUARE.eps"));
}

TEST_F(TintoramaAtATerminal, EscapeStartsNoMoreExportsOfSeveralDocuments) {
    fs::create_directory(dir_ / "out");
    // Three documents of three names, so that their files do not clash.
    const std::string square = ReadFile(std::string(PQ7_EXAMPLES_DIR) + "/square.json");
    std::string documents;
    for (const char* name : {"ONE", "TWO", "THREE"}) {
        std::string text = square;
        text.replace(text.find("SQUARE.PSD"), 6, name);
        std::ofstream(dir_ / (std::string(name) + ".json")) << text;
        documents += std::string(name) + ".json ";
    }
    TmuxSession tmux(100, 30);
    ASSERT_TRUE(tmux.Start(Command("export " + documents + "--output-dir out", WaitForGo())));
    TypeAhead(tmux, "Escape", "^[");
    EXPECT_EQ(Status(), 3) << tmux.Screen();
    EXPECT_TRUE(tmux.WaitFor("tintorama: cancelled: 3 document(s) not exported")) << tmux.Screen();
    EXPECT_TRUE(fs::is_empty(dir_ / "out"));
}

}  // namespace
