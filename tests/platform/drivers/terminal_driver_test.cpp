// The terminal driver through a pseudo-terminal: the demo program runs
// with the pseudo-terminal as its controlling terminal, the test types keys
// and reads what was drawn. Not tested here: how a real terminal emulator
// paints the escape sequences (tried by hand under tmux).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/terminal_program.h"

namespace {

// A run of the demo program on a pseudo-terminal of 80 x 24, with a
// terminal that can show the dialogs, whatever the tests run under.
class DemoRun : public pq7test::TerminalProgram {
public:
    DemoRun(const std::string& show, const std::string& directory)
        : TerminalProgram({PQ7_DIALOG_DEMO_PATH, show}, directory) {}

    // The number of frames drawn so far.
    int Frames() const { return Count(FRAME_START); }
    // Sends keys, then waits until the program has drawn again.
    void Send(const std::string& keys, bool waitForFrame = true) {
        const int before = Frames();
        ASSERT_TRUE(Type(keys));
        if (waitForFrame) {
            EXPECT_TRUE(WaitForCount(FRAME_START, before + 1)) << Printable();
        }
    }

private:
    static constexpr char FRAME_START[] = "\x1b[?25l\x1b[H";
};

class TerminalDriverTest : public ::testing::Test {
protected:
    pq7test::ScratchDirectory scratch_;
    const std::string directory_ = scratch_.Path();
};

TEST_F(TerminalDriverTest, TheAboutBoxIsDrawnFromItsTemplate) {
    DemoRun run("about", directory_);
    ASSERT_TRUE(run.Started());
    // The key line is drawn last: once it is read, so is the box.
    ASSERT_TRUE(run.WaitFor("Enter, Escape, q, Space or a click: close")) << run.Printable();
    // The three texts, the long one wrapped within its 105 dialog units
    // (27 cells), each centred.
    EXPECT_NE(run.Seen().find("Export Paths to Vectorsmith"), std::string::npos);
    EXPECT_NE(run.Seen().find("Copyright (c) 2026 the"), std::string::npos);
    EXPECT_NE(run.Seen().find("Pathsq7 developers"), std::string::npos);
    EXPECT_NE(run.Seen().find("+-----------------------------+"), std::string::npos) << run.Printable();
    run.Send("\r", false);
    EXPECT_EQ(run.Wait(), 0);
    EXPECT_NE(run.Seen().find("about: 0"), std::string::npos) << run.Printable();
    // The terminal is given back: the alternate screen is left, the cursor
    // shown.
    EXPECT_NE(run.Seen().find("\x1b[?25h\x1b[?1049l"), std::string::npos);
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
        EXPECT_EQ(run.Wait(), 0) << key;
        EXPECT_NE(run.Seen().find("about: 0"), std::string::npos) << run.Printable();
    }
}

TEST_F(TerminalDriverTest, SpaceStandsForAClickInTheAboutBox) {
    DemoRun run("about", directory_);
    ASSERT_TRUE(run.WaitFor("version 1.0")) << run.Printable();
    run.Send(" ", false);
    EXPECT_EQ(run.Wait(), 0);
    EXPECT_NE(run.Seen().find("about: 0"), std::string::npos) << run.Printable();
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
    EXPECT_EQ(run.Wait(), 0);
    EXPECT_NE(run.Seen().find("about: 0"), std::string::npos) << run.Printable();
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
        EXPECT_NE(run.Seen().find("[?] The File exists. Overwrite it?"), std::string::npos);
        EXPECT_NE(run.Seen().find(" Paths "), std::string::npos);
        for (std::size_t i = 0; i + 1 < c.keys.size(); ++i) run.Send(c.keys.substr(i, 1));
        run.Send(c.keys.substr(c.keys.size() - 1), false);
        EXPECT_EQ(run.Wait(), 0);
        EXPECT_NE(run.Seen().find(c.printed), std::string::npos) << c.keys << ": " << run.Printable();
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
    EXPECT_NE(run.Seen().find(" Export paths to file: "), std::string::npos);
    EXPECT_NE(run.Seen().find("SQUARE.EPS"), std::string::npos);
    EXPECT_EQ(run.Seen().find("other.txt"), std::string::npos);
    EXPECT_NE(run.Seen().find("EPS (*.EPS)"), std::string::npos);
    // Four Backspaces take ".eps" away; then the new ending is typed.
    for (int i = 0; i < 4; ++i) run.Send("\x7f");
    for (char c : std::string("2.EPS")) run.Send(std::string(1, c));
    EXPECT_TRUE(run.WaitFor("PHOTO2.EPS")) << run.Printable();
    run.Send("\r", false);
    EXPECT_EQ(run.Wait(), 0);
    const std::string dos = "Z:" + [this] {
        std::string d = directory_;
        for (char& c : d) c = c == '/' ? '\\' : c;
        return d;
    }();
    EXPECT_NE(run.Seen().find("file: 1 " + dos + "\\PHOTO2.EPS"), std::string::npos) << run.Printable();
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
    EXPECT_EQ(run.Wait(), 0);
    EXPECT_NE(run.Seen().find("\\CHOSEN.EPS\r\n"), std::string::npos) << run.Printable();
}

// Ctrl-C is the terminal's: it interrupts the program (which puts the
// terminal back and ends with 130) rather than cancelling the dialog.
TEST_F(TerminalDriverTest, CtrlCInterruptsTheProgramAndPutsTheTerminalBack) {
    DemoRun run("file", directory_);
    ASSERT_TRUE(run.WaitFor("PHOTO.eps")) << run.Printable();
    run.Send("\x03", false);
    EXPECT_EQ(run.Wait(), 130);
    // The dialog returned nothing: the program ended inside it.
    EXPECT_EQ(run.Seen().find("file: 0"), std::string::npos) << run.Printable();
    EXPECT_NE(run.Seen().find("\x1b[?25h\x1b[?1049l"), std::string::npos) << run.Printable();
    EXPECT_NE(run.Seen().find("demo: interrupted"), std::string::npos) << run.Printable();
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
        EXPECT_EQ(run.Wait(), 0);
        EXPECT_NE(run.Seen().find("\\" + c.name + "\r\n"), std::string::npos) << c.name << ": " << run.Printable();
    }
}

}  // namespace
