// Reading the numbers of SVG attribute values: path data, point lists,
// transform lists, view boxes and lengths share one grammar for numbers
// and separators.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace host::svg {

// SVG's white space: space, tab, line feed, form feed and carriage return.
inline bool IsSvgSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

class NumberScanner {
public:
    explicit NumberScanner(std::string_view text) : text_(text) {}

    std::size_t Offset() const { return at_; }
    bool AtEnd() const { return at_ >= text_.size(); }
    char Peek() const { return AtEnd() ? '\0' : text_[at_]; }
    void Advance() { ++at_; }

    void SkipSpace() {
        while (!AtEnd() && IsSvgSpace(text_[at_])) ++at_;
    }
    // White space with at most one comma in it. True when a comma was seen.
    bool SkipCommaSpace() {
        SkipSpace();
        if (Peek() != ',') return false;
        ++at_;
        SkipSpace();
        return true;
    }
    // True when a number starts here (a sign, a digit or a point).
    bool AtNumber() const {
        const char c = Peek();
        return (c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-';
    }

    // A number: sign? (digits ("." digits?)? | "." digits) (("e"|"E") sign?
    // digits)?, taken greedily, so that "1.5.5" is 1.5 then .5 and "1e-3"
    // one number. False when there is none here, or it is out of range for
    // a double; the offset is left where the number would start.
    bool ReadNumber(double* value);
    // An arc flag: one "0" or "1", which needs no separator after it.
    bool ReadFlag(bool* value);

    // What went wrong at the offset, for a message.
    std::string Describe(const char* wanted) const;

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

}  // namespace host::svg
