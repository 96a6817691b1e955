// The progress line's text, and when the meter draws and erases it.
// Not tested here: the line at a real terminal (cli_terminal_test runs it
// under tmux).
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "host/cli/progress_meter.h"

namespace {

using namespace tintorama;

TEST(ProgressLine, ShowsTheBarTheCountTheRateAndTheTimeLeft) {
    struct Case {
        std::int64_t done, total;
        ProgressUnit unit;
        double seconds;
        int width;
        const char* line;
    };
    const Case cases[] = {
        {150, 300, ProgressUnit::Paths, 6, 100,
         "exporting [###############...............]  50%  150 of 300 paths  25 paths/s  6 s left"},
        {150, 300, ProgressUnit::Paths, 6, 80,
         "exporting [###########............]  50%  150 of 300 paths  25 paths/s  6 s left"},
        {0, 300, ProgressUnit::Paths, 0, 80, "exporting [..............................]   0%  0 of 300 paths"},
        // Early on the rate promises too little for a time left.
        {3, 300, ProgressUnit::Paths, 0.25, 80,
         "exporting [..............................]   1%  3 of 300 paths  12 paths/s"},
        {300, 300, ProgressUnit::Paths, 10, 80,
         "exporting [##############################] 100%  300 of 300 paths  30 paths/s"},
        // More than the total counts as the total.
        {400, 300, ProgressUnit::Paths, 10, 80,
         "exporting [##############################] 100%  300 of 300 paths  30 paths/s"},
        {60'000'000, 120'000'000, ProgressUnit::Bytes, 5, 100,
         "exporting [###############...............]  50%  60.0 of 120.0 MB  12.0 MB/s  5 s left"},
        // A pipe's size is not known: no bar, no time left.
        {2'500'000, 0, ProgressUnit::Bytes, 1, 80, "exporting  2.5 MB  2.5 MB/s"},
        {1, 1000, ProgressUnit::Documents, 1, 120,
         "exporting [..............................]   0%  1 of 1000 documents  1 documents/s  16 min 39 s left"},
        // A narrow terminal gets a shorter bar, then none, then a cut line.
        {150, 300, ProgressUnit::Paths, 6, 70, "exporting [######.......]  50%  150 of 300 paths  25 paths/s  6 s left"},
        {150, 300, ProgressUnit::Paths, 6, 55, "exporting  50%  150 of 300 paths  25 paths/s  6 s left"},
        {150, 300, ProgressUnit::Paths, 6, 20, "exporting  50%  150 "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatProgressLine("exporting", c.done, c.total, c.unit, c.seconds, c.width), c.line)
            << c.done << " " << c.total << " width " << c.width;
    }
}

// A meter writing into a pipe, on a clock the test moves.
class MeterOnPipe : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(pipe(fds_), 0); }
    void TearDown() override {
        close(fds_[0]);
        close(fds_[1]);
    }
    std::string Written() {
        std::string text;
        char piece[4096];
        close(fds_[1]);
        fds_[1] = -1;
        for (ssize_t n; (n = read(fds_[0], piece, sizeof piece)) > 0;) text.append(piece, static_cast<std::size_t>(n));
        return text;
    }
    // A meter of mode through an export of paths paths, one each step
    // seconds, to its end; what it wrote.
    std::string Run(ProgressMeter::Mode mode, int paths, double step) {
        {
            ProgressMeter meter(mode, fds_[1], [this] { return now_; });
            meter.Begin("exporting", ProgressUnit::Paths);
            for (int done = 1; done <= paths; ++done) {
                now_ += step;
                meter.Update(done, paths);
            }
            meter.End();
        }
        return Written();
    }
    int fds_[2] = {-1, -1};
    double now_ = 100;
};

TEST_F(MeterOnPipe, PlainLinesComeAtMostOnceASecondAndOnceAtTheEnd) {
    const std::string text = Run(ProgressMeter::Mode::Plain, 30, 0.1);
    // At 0.1 s (the first), 1.1, 2.1 and the end.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4) << text;
    EXPECT_NE(text.find("1 of 30 paths"), std::string::npos) << text;
    EXPECT_NE(text.rfind("30 of 30 paths"), std::string::npos) << text;
}

TEST_F(MeterOnPipe, TheTerminalLineIsRedrawnTenTimesASecondAtMostAndErasedAtTheEnd) {
    const std::string text = Run(ProgressMeter::Mode::Line, 100, 0.01);
    // One second of work: the first update and one each 0.1 s.
    const auto redraws = std::count(text.begin(), text.end(), '\r');
    EXPECT_GE(redraws, 10);
    EXPECT_LE(redraws, 12);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 4), "\r\x1b[K");  // erased
}

TEST_F(MeterOnPipe, OffDrawsNothing) {
    EXPECT_EQ(Run(ProgressMeter::Mode::Off, 2, 0.5), "");
}

}  // namespace
