// The lines of an exported file: every line ends in CR LF, as the module
// ends them, and holds printable ASCII only (the title may hold any byte
// but CR, LF and NUL).
#pragma once

#include <string>
#include <string_view>

namespace host::eps {

// A refusal: the line (1 for the first) and what was expected there.
struct ReadError {
    int line = 0;
    std::string expected;
    // "line 12: expected ..."
    std::string Message() const;
};

// Steps through text one line at a time.
class FileLines {
public:
    explicit FileLines(std::string_view text) : text_(text) {}

    // The next line without its CR LF into *line. False at the end of the
    // text, or with *error when the line does not end in CR LF (a lone CR
    // or LF, a NUL byte, or no line end before the text ends).
    bool Next(std::string_view* line, ReadError* error);
    // Next, where the end of the text is an error too: "<expected>; the
    // file ends here", on the line after the last.
    bool Take(std::string_view* line, const std::string& expected, ReadError* error);
    // The number of the line Next gave last.
    int Number() const { return number_; }
    bool AtEnd() const { return at_ == text_.size(); }

private:
    std::string_view text_;
    std::size_t at_ = 0;
    int number_ = 0;
};

}  // namespace host::eps
