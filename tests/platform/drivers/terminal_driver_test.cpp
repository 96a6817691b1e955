// The terminal driver through a pseudo-terminal: the demo program runs
// with the pseudo-terminal as its controlling terminal, the test types keys
// and reads what was drawn. Not tested here: how a real terminal emulator
// paints the escape sequences (tried by hand under tmux).
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/files.h"

namespace {

namespace fs = std::filesystem;

// A run of the demo program on a pseudo-terminal of 80 x 24.
class DemoRun {
public:
    DemoRun(const std::string& show, const std::string& directory) {
        winsize size{};
        size.ws_col = 80;
        size.ws_row = 24;
        pid_ = forkpty(&master_, nullptr, nullptr, &size);
        if (pid_ == 0) {
            if (chdir(directory.c_str()) != 0) _exit(126);
            // A terminal that can show the dialogs, whatever the tests run
            // under.
            setenv("TERM", "xterm", 1);
            execl(PQ7_DIALOG_DEMO_PATH, PQ7_DIALOG_DEMO_PATH, show.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~DemoRun() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0) close(master_);
    }
    bool Started() const { return pid_ > 0; }

    // Reads until text has appeared `times` times in all output so far, or
    // the time is up; true when it has.
    bool WaitFor(const std::string& text, int times = 1) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (Count(text) < times) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            pollfd p{master_, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
            char buffer[4096];
            const ssize_t n = read(master_, buffer, sizeof buffer);
            if (n <= 0) return Count(text) >= times;
            output_.append(buffer, static_cast<std::size_t>(n));
        }
        return true;
    }
    int Count(const std::string& text) const {
        int count = 0;
        for (std::size_t at = output_.find(text); at != std::string::npos; at = output_.find(text, at + 1)) {
            ++count;
        }
        return count;
    }
    // The number of frames drawn so far.
    int Frames() const { return Count("\x1b[?25l\x1b[H"); }
    // Sends keys, then waits until the program has drawn again.
    void Send(const std::string& keys, bool waitForFrame = true) {
        const int before = Frames();
        ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
        if (waitForFrame) {
            EXPECT_TRUE(WaitFor("\x1b[?25l\x1b[H", before + 1)) << Printable();
        }
    }
    bool StillRunning() {
        int status = 0;
        return waitpid(pid_, &status, WNOHANG) == 0;
    }
    // Waits for the program's end; its exit status (128 + the signal for
    // one that a signal ended), or -1.
    int Finish() {
        // Reads what is left until the terminal closes (or time is up).
        WaitFor("\x04no such text\x04");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        int status = 0;
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) return -1;
            usleep(10000);
        }
        exited_ = true;
        if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    const std::string& Output() const { return output_; }
    std::string Printable() const {
        std::string shown;
        for (char c : output_) shown += (c == '\x1b') ? std::string("\\e") : std::string(1, c);
        return shown;
    }

private:
    int master_ = -1;
    pid_t pid_ = -1;
    bool exited_ = false;
    std::string output_;
};

class TerminalDriverTest : public ::testing::Test {
protected:
    pq7test::ScratchDirectory scratch_;
    const std::string directory_ = scratch_.Path();
};

TEST_F(TerminalDriverTest, TheAboutBoxIsDrawnFromItsTemplate) {
    DemoRun run("about", directory_);
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(run.WaitFor("version 1.0")) << run.Printable();
    // The three texts, the long one wrapped within its 105 dialog units
    // (27 cells), each centred.
    EXPECT_NE(run.Output().find("Export Paths to Vectorsmith"), std::string::npos);
    EXPECT_NE(run.Output().find("Copyright (c) 2026 the"), std::string::npos);
    EXPECT_NE(run.Output().find("Pathsq7 developers"), std::string::npos);
    EXPECT_NE(run.Output().find("+-----------------------------+"), std::string::npos) << run.Printable();
    EXPECT_NE(run.Output().find("Enter, Escape, q, Space or a click: close"), std::string::npos) << run.Printable();
    run.Send("\r", false);
    EXPECT_EQ(run.Finish(), 0);
    EXPECT_NE(run.Output().find("about: 0"), std::string::npos) << run.Printable();
    // The terminal is given back: the alternate screen is left, the cursor
    // shown.
    EXPECT_NE(run.Output().find("\x1b[?25h\x1b[?1049l"), std::string::npos);
}

// The box has no button: Escape (which the dialog itself ignores) and q
// close it as Enter does; keys that mean nothing there leave it open.
TEST_F(TerminalDriverTest, EscapeAndQCloseTheAboutBox) {
    for (const char* key : {"\x1b", "q"}) {
        DemoRun run("about", directory_);
        ASSERT_TRUE(run.WaitFor("version 1.0")) << run.Printable();
        run.Send("x");
        run.Send("\x1b[A");
        EXPECT_TRUE(run.StillRunning());
        run.Send(key, false);
        EXPECT_EQ(run.Finish(), 0) << key;
        EXPECT_NE(run.Output().find("about: 0"), std::string::npos) << run.Printable();
    }
}

TEST_F(TerminalDriverTest, SpaceStandsForAClickInTheAboutBox) {
    DemoRun run("about", directory_);
    ASSERT_TRUE(run.WaitFor("version 1.0")) << run.Printable();
    run.Send(" ", false);
    EXPECT_EQ(run.Finish(), 0);
    EXPECT_NE(run.Output().find("about: 0"), std::string::npos) << run.Printable();
}

TEST_F(TerminalDriverTest, AMouseClickInTheAboutBoxClosesIt) {
    DemoRun run("about", directory_);
    ASSERT_TRUE(run.WaitFor("version 1.0")) << run.Printable();
    // The 31 x 10 frame is centred at column 24, row 7; a press of the left
    // button (SGR report, 1-based cells) on the first text: a click that
    // the static text lets through to the dialog.
    run.Send("\x1b[<0;31;11m");  // a release: nothing
    EXPECT_TRUE(run.StillRunning());
    run.Send("\x1b[<0;31;11M", false);
    EXPECT_EQ(run.Finish(), 0);
    EXPECT_NE(run.Output().find("about: 0"), std::string::npos) << run.Printable();
}

TEST_F(TerminalDriverTest, AMessageBoxOffersItsButtonsAndTakesTheChosenOne) {
    struct Case {
        std::string keys;
        std::string printed;
    };
    const Case cases[] = {{"\r", "box: 1"}, {"\t\r", "box: 2"}, {"\x1b", "box: 2"}, {"c", "box: 2"}};
    for (const Case& c : cases) {
        DemoRun run("box", directory_);
        ASSERT_TRUE(run.WaitFor("< Cancel >")) << run.Printable();
        EXPECT_NE(run.Output().find("[?] The File exists. Overwrite it?"), std::string::npos);
        EXPECT_NE(run.Output().find(" Paths "), std::string::npos);
        for (std::size_t i = 0; i + 1 < c.keys.size(); ++i) run.Send(c.keys.substr(i, 1));
        run.Send(c.keys.substr(c.keys.size() - 1), false);
        EXPECT_EQ(run.Finish(), 0);
        EXPECT_NE(run.Output().find(c.printed), std::string::npos) << c.keys << ": " << run.Printable();
    }
}

TEST_F(TerminalDriverTest, TheFileDialogShowsTheDirectoryAndItsFilesAndTakesAnEditedName) {
    for (const char* name : {"SQUARE.EPS", "other.txt"}) {
        std::FILE* f = std::fopen((directory_ + "/" + name).c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    DemoRun run("file", directory_);
    ASSERT_TRUE(run.WaitFor("PHOTO.eps")) << run.Printable();
    EXPECT_NE(run.Output().find(" Export paths to file: "), std::string::npos);
    EXPECT_NE(run.Output().find("SQUARE.EPS"), std::string::npos);
    EXPECT_EQ(run.Output().find("other.txt"), std::string::npos);
    EXPECT_NE(run.Output().find("EPS (*.EPS)"), std::string::npos);
    // Four Backspaces take ".eps" away; then the new ending is typed.
    for (int i = 0; i < 4; ++i) run.Send("\x7f");
    for (char c : std::string("2.EPS")) run.Send(std::string(1, c));
    EXPECT_TRUE(run.WaitFor("PHOTO2.EPS")) << run.Printable();
    run.Send("\r", false);
    EXPECT_EQ(run.Finish(), 0);
    const std::string dos = "Z:" + [this] {
        std::string d = directory_;
        for (char& c : d) c = c == '/' ? '\\' : c;
        return d;
    }();
    EXPECT_NE(run.Output().find("file: 1 " + dos + "\\PHOTO2.EPS"), std::string::npos) << run.Printable();
}

TEST_F(TerminalDriverTest, ChoosingAFileFromTheListPutsItsNameInTheField) {
    std::FILE* f = std::fopen((directory_ + "/CHOSEN.EPS").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    DemoRun run("file", directory_);
    ASSERT_TRUE(run.WaitFor("PHOTO.eps")) << run.Printable();
    run.Send("\x1b[B");  // Down: the parent folder, [..]
    run.Send("\x1b[B");  // Down: the file
    run.Send("\r", false);
    EXPECT_EQ(run.Finish(), 0);
    EXPECT_NE(run.Output().find("\\CHOSEN.EPS\r\n"), std::string::npos) << run.Printable();
}

// Ctrl-C is the terminal's: it interrupts the program (which puts the
// terminal back and ends with 130) rather than cancelling the dialog.
TEST_F(TerminalDriverTest, CtrlCInterruptsTheProgramAndPutsTheTerminalBack) {
    DemoRun run("file", directory_);
    ASSERT_TRUE(run.WaitFor("PHOTO.eps")) << run.Printable();
    run.Send("\x03", false);
    EXPECT_EQ(run.Finish(), 130);
    // The dialog returned nothing: the program ended inside it.
    EXPECT_EQ(run.Output().find("file: 0"), std::string::npos) << run.Printable();
    EXPECT_NE(run.Output().find("\x1b[?25h\x1b[?1049l"), std::string::npos) << run.Printable();
    EXPECT_NE(run.Output().find("demo: interrupted"), std::string::npos) << run.Printable();
}

// The name field edits as a line editor, on the keys as terminals send
// them; characters beyond ASCII are typed and kept whole, and a byte of no
// UTF-8 sequence is kept too (shown escaped).
TEST_F(TerminalDriverTest, TheNameFieldEditsWithTheKeysOfALineEditor) {
    struct Case {
        std::vector<std::string> keys;
        std::string name;  // the name returned, without its directory
    };
    const Case cases[] = {
        // Ctrl-A, then "café-" (é as its two bytes), in front.
        {{"\x01", "c", "a", "f", "\xC3\xA9", "-"}, "café-PHOTO.eps"},
        // Home (two forms), Delete (two forms), End, Backspace.
        {{"\x1b[H", "\x1b[3~", "\x04", "\x1b[F", "\x7f", "S"}, "OTO.epS"},
        {{"\x1b[1~", "\x1bOF", "\x1b[D", "\x1b[D", "\x1b[D", "\x0b", "EPS"}, "PHOTO.EPS"},
        // Ctrl-U, Ctrl-W.
        {{"\x1b[D", "\x1b[D", "\x1b[D", "\x15", "X", "\x1b[F", "\x17", "Y.eps"}, "Y.eps"},
        // A Latin-1 byte: kept, and shown escaped while typed.
        {{"\x15", "caf", "\xE9", ".EPS"}, "caf\xE9.EPS"},
    };
    for (const Case& c : cases) {
        DemoRun run("file", directory_);
        ASSERT_TRUE(run.WaitFor("PHOTO.eps")) << run.Printable();
        for (const std::string& key : c.keys) run.Send(key);
        if (c.name.find('\xE9') != std::string::npos) {
            EXPECT_TRUE(run.WaitFor("caf\\xE9.EPS")) << run.Printable();
        }
        run.Send("\r", false);
        EXPECT_EQ(run.Finish(), 0);
        EXPECT_NE(run.Output().find("\\" + c.name + "\r\n"), std::string::npos) << c.name << ": " << run.Printable();
    }
}

}  // namespace
