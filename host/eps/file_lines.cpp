// Splitting an exported file into its CR LF lines.
#include "host/eps/file_lines.h"

namespace host::eps {

std::string ReadError::Message() const { return "line " + std::to_string(line) + ": expected " + expected; }

// At the end of the text *error is left alone, so a caller tells the end from a refusal by AtEnd.
// A refusal counts the line but does not move past it, so reading should stop there.
bool FileLines::Next(std::string_view* line, ReadError* error) {
    if (at_ == text_.size()) return false;
    ++number_;
    const std::size_t start = at_;
    for (std::size_t i = start; i < text_.size(); ++i) {
        const char c = text_[i];
        if (c == '\r') {
            if (i + 1 < text_.size() && text_[i + 1] == '\n') {
                *line = text_.substr(start, i - start);
                at_ = i + 2;
                return true;
            }
            break;
        }
        if (c == '\n' || c == '\0') break;
    }
    *error = {number_, "a line of text ending in CR LF (the module ends every line so)"};
    return false;
}

bool FileLines::Take(std::string_view* line, const std::string& expected, ReadError* error) {
    if (AtEnd()) {
        *error = {number_ + 1, expected + "; the file ends here"};
        return false;
    }
    return Next(line, error);
}

}  // namespace host::eps
