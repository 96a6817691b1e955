// Draws progress lines: the line's text, and when it is drawn.
#include "host/cli/progress_meter.h"

#include "host/cli/user_choice.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>

#include "platform/write_fully.h"

namespace tintorama {

namespace {

constexpr double LINE_INTERVAL = 0.1;   // ten redraws a second at most
constexpr double PLAIN_INTERVAL = 1.0;  // a plain line a second at most
constexpr int DEFAULT_WIDTH = 80;
constexpr int NARROWEST_BAR = 10;
constexpr int WIDEST_BAR = 30;
// Before this much time, or this share of the work, the rate says too
// little to promise a time left.
constexpr double SETTLING_SECONDS = 0.5;

std::string Fixed(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string Amount(double value, ProgressUnit unit) {
    switch (unit) {
    // Megabytes are decimal: 57000000 bytes show as "57.0".
    case ProgressUnit::Bytes: return Fixed(value / 1e6, 1);
    // The fraction is cut off, so a rate of 25.9 paths a second shows as 25 and one below 1 as 0.
    default: return std::to_string(static_cast<std::int64_t>(value));
    }
}

const char* UnitName(ProgressUnit unit) {
    switch (unit) {
    case ProgressUnit::Bytes: return "MB";
    case ProgressUnit::Paths: return "paths";
    case ProgressUnit::Documents: return "documents";
    }
    return "";
}

std::string Duration(double seconds) {
    // Rounded before it is split, so 59.6 becomes "1 min 0 s" and not "60 s"; 3725 gives "1 h 2
    // min".
    const auto whole = static_cast<std::int64_t>(seconds + 0.5);
    if (whole < 60) return std::to_string(whole) + " s";
    if (whole < 3600) return std::to_string(whole / 60) + " min " + std::to_string(whole % 60) + " s";
    return std::to_string(whole / 3600) + " h " + std::to_string(whole / 60 % 60) + " min";
}

double Now() {
    using namespace std::chrono;
    // The steady clock does not jump when the system's time is set, so the intervals hold.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// The counts, rate and time left are made first, and the bar gets the room that remains.
// "exporting" with 150 of 300 paths after 6 seconds at width 79: label 9, tail 40, percentage 4
// and the 4 fixed characters leave 22 for the bar, of which 150 * 22 / 300 = 11 are filled.
std::string FormatProgressLine(const std::string& label, std::int64_t done, std::int64_t total, ProgressUnit unit,
                               double seconds, int width) {
    const bool known = total > 0;
    // A count past the total shows as 100%, which also keeps the unfilled part of the bar from
    // going negative.
    const std::int64_t shownDone = known ? std::clamp<std::int64_t>(done, 0, total) : std::max<std::int64_t>(done, 0);
    std::string counts = Amount(static_cast<double>(shownDone), unit);
    if (known) counts += " of " + Amount(static_cast<double>(total), unit);
    counts += std::string(" ") + UnitName(unit);
    std::string tail = "  " + counts;
    if (seconds > 0 && shownDone > 0) {
        const double rate = static_cast<double>(shownDone) / seconds;
        tail += "  " + Amount(rate, unit) + " " + UnitName(unit) + "/s";
        if (known && seconds >= SETTLING_SECONDS && shownDone < total) {
            tail += "  " + Duration(static_cast<double>(total - shownDone) / rate) + " left";
        }
    }
    std::string line = label;
    if (known) {
        std::string percent = std::to_string(shownDone * 100 / total) + "%";
        // Padded to the four characters of "100%", so that the text after it does not shift as the
        // work goes on.
        percent.insert(0, percent.size() < 4 ? 4 - percent.size() : 0, ' ');
        // " [", "]" and the blank before the percentage.
        const int room = width - static_cast<int>(line.size() + tail.size() + percent.size()) - 4;
        const int bar = std::min(WIDEST_BAR, room);
        // On a narrow terminal, or with a long label, the bar is dropped and the percentage stays;
        // room may even be negative here.
        if (bar >= NARROWEST_BAR) {
            const auto filled = static_cast<int>(shownDone * bar / total);
            line += " [" + std::string(static_cast<std::size_t>(filled), '#') +
                    std::string(static_cast<std::size_t>(bar - filled), '.') + "]";
        }
        line += " " + percent;
    }
    line += tail;
    // A width of 0 or less means no limit.
    if (width > 0 && static_cast<int>(line.size()) > width) line.resize(static_cast<std::size_t>(width));
    return line;
}

ProgressMeter::ProgressMeter(Mode mode, int fd, std::function<double()> clock)
    : mode_(mode), fd_(fd), clock_(clock ? std::move(clock) : std::function<double()>(Now)) {}

ProgressMeter::~ProgressMeter() { End(); }

ProgressMeter::Mode ProgressMeter::ModeFor(bool quiet, bool plainAsked) {
    if (quiet) return Mode::Off;
    // A process in the background draws no line on the terminal.
    if (isatty(STDERR_FILENO) && !InTerminalBackground()) return Mode::Line;
    return plainAsked ? Mode::Plain : Mode::Off;
}

void ProgressMeter::Begin(std::string label, ProgressUnit unit) {
    // Must come first: ending the earlier work in Plain mode prints its label and counts, which
    // are overwritten below.
    End();
    label_ = std::move(label);
    unit_ = unit;
    active_ = true;
    began_ = clock_();
    // Below zero means nothing drawn yet, so the first Update draws without waiting for the
    // interval.
    lastDrawn_ = -1;
    done_ = 0;
    total_ = 0;
}

void ProgressMeter::Update(std::int64_t done, std::int64_t total) {
    if (!active_ || mode_ == Mode::Off) return;
    // Kept even when the interval holds back the drawing, so that End can print the latest count
    // in Plain mode.
    done_ = done;
    total_ = total;
    const double now = clock_();
    const double interval = mode_ == Mode::Line ? LINE_INTERVAL : PLAIN_INTERVAL;
    if (lastDrawn_ >= 0 && now - lastDrawn_ < interval) return;
    lastDrawn_ = now;
    Draw();
}

void ProgressMeter::End() {
    if (!active_) return;
    // A second End, such as the destructor's, then does nothing.
    active_ = false;
    // Goes back to the first column and erases to the end of the line.
    if (mode_ == Mode::Line && shown_) Write("\r\x1b[K");
    // A plain run ends with the whole count, unless nothing was shown.
    if (mode_ == Mode::Plain && lastDrawn_ >= 0 && !label_.empty()) Draw();
    shown_ = false;
}

void ProgressMeter::Show(const std::string& text) {
    // Erases the earlier line, or in Plain mode prints its last count ahead of the new text.
    End();
    if (mode_ == Mode::Line) {
        std::string line = text;
        const int width = Width();
        if (static_cast<int>(line.size()) > width) line.resize(static_cast<std::size_t>(width));
        Write("\r" + line + "\x1b[K");
        shown_ = true;
        active_ = true;  // End erases it
        lastDrawn_ = clock_();
    } else if (mode_ == Mode::Plain) {
        Write(text + "\n");
    }
}

void ProgressMeter::Clear() {
    if (mode_ == Mode::Line && shown_) Write("\r\x1b[K");
    shown_ = false;
    // Lifts the interval, so that the next Update draws the erased line again at once.
    lastDrawn_ = -1;
}

void ProgressMeter::Draw() {
    const double seconds = clock_() - began_;
    const std::string line = FormatProgressLine(label_, done_, total_, unit_, seconds, Width());
    if (mode_ == Mode::Line) {
        // The erase after the text removes what a longer earlier line left to its right.
        Write("\r" + line + "\x1b[K");
        shown_ = true;
    } else if (mode_ == Mode::Plain) {
        Write(line + "\n");
    }
}

void ProgressMeter::Write(const std::string& text) {
    if (!WriteFully(fd_, text.data(), text.size())) {
        // A terminal that takes no more shows no progress; the run goes on.
    }
}

int ProgressMeter::Width() const {
    if (mode_ != Mode::Line) return DEFAULT_WIDTH;
    winsize size{};
    // One column short of the edge, so that no terminal wraps the line.
    if (ioctl(fd_, TIOCGWINSZ, &size) == 0 && size.ws_col > 1) return size.ws_col - 1;
    return DEFAULT_WIDTH - 1;
}

}  // namespace tintorama
