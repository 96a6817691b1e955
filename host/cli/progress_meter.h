// Progress of long work on standard error: at a terminal one line redrawn
// in place (a bar, the count, the rate, the time left), at most ten times a
// second and erased when the work ends; elsewhere, when asked for, plain
// lines, at most one a second and one at the end.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace tintorama {

enum class ProgressUnit { Bytes, Paths, Documents };

// One progress line, without a line end, at most width characters:
//   "reading SQUARE.json [#######.......]  48%  57.0 of 118.0 MB  11.4 MB/s  6 s left"
//   "exporting [###...]  150 of 300 paths  25 paths/s  6 s left"
// total 0: unknown (no bar, no time left); seconds: since the work began.
std::string FormatProgressLine(const std::string& label, std::int64_t done, std::int64_t total, ProgressUnit unit,
                               double seconds, int width);

class ProgressMeter {
public:
    enum class Mode {
        Off,
        Line,   // redrawn in place on a terminal
        Plain,  // lines
    };
    // fd: where the lines go. clock: seconds, monotonic (a test's own).
    explicit ProgressMeter(Mode mode, int fd = 2, std::function<double()> clock = {});
    ~ProgressMeter();
    ProgressMeter(const ProgressMeter&) = delete;
    ProgressMeter& operator=(const ProgressMeter&) = delete;

    // The mode for standard error: Line at a terminal, Plain where asked
    // for, Off when quiet.
    static Mode ModeFor(bool quiet, bool plainAsked);

    // A new piece of work; what an earlier one showed is erased.
    void Begin(std::string label, ProgressUnit unit);
    void Update(std::int64_t done, std::int64_t total);
    // Erases the line (Line), or prints the last count (Plain).
    void End();
    // A step whose progress cannot be counted: text shown as it stands
    // (at a terminal until the next Begin or End).
    void Show(const std::string& text);
    // Erases the line so that other text can be printed; the work goes
    // on, and the next Update draws it again.
    void Clear();

private:
    void Draw();
    void Write(const std::string& text);
    int Width() const;

    Mode mode_;
    int fd_;
    std::function<double()> clock_;
    std::string label_;
    ProgressUnit unit_ = ProgressUnit::Paths;
    bool active_ = false;
    bool shown_ = false;  // a line is on the terminal
    double began_ = 0;
    double lastDrawn_ = -1;
    std::int64_t done_ = 0;
    std::int64_t total_ = 0;
};

}  // namespace tintorama
