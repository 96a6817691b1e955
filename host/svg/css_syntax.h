// Style sheets as CSS writes them: the text cut into tokens (comments
// dropped, strings and escapes resolved), then into rules, each a prelude
// (the selectors) and a block of declarations. At-rules are skipped whole,
// their names kept for the warning. Nothing here knows SVG.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace host::svg {

enum class CssTokenKind {
    Ident,       // text: the name, escapes resolved
    Function,    // text: the name; the "(" is part of the token
    AtKeyword,   // text: the name without "@"
    Hash,        // text: the name without "#"
    String,      // text: the contents, escapes resolved
    Url,         // text: what stands between "url(" and ")"
    Number,      // text: as written (a number, a percentage or a dimension)
    Delim,       // text: the one character
    Space,
    Colon,
    Semicolon,
    Comma,
    OpenSquare,
    CloseSquare,
    OpenParen,
    CloseParen,
    OpenCurly,
    CloseCurly,
    Bad,         // a string cut by a line end, or a bad url
};

struct CssToken {
    CssTokenKind kind = CssTokenKind::Space;
    std::string text;
    std::size_t offset = 0;  // where it starts in the style sheet's text
};

// Every token of the text; comments are dropped, runs of white space are
// one Space token.
std::vector<CssToken> TokenizeCss(std::string_view text);

// A declaration "name: value [!important]". The value is its tokens
// written out again (white space as one space, comments gone), trimmed.
struct CssDeclaration {
    std::string name;  // lower case, as CSS property names compare
    std::string value;
    bool important = false;
};

struct CssRule {
    std::vector<CssToken> prelude;  // the selector list's tokens, trimmed
    std::vector<CssDeclaration> declarations;
    std::size_t offset = 0;
};

struct CssSheet {
    std::vector<CssRule> rules;
    std::vector<std::string> atRules;  // "@media", ... each skipped rule's name, in order
};

// The rules of a style sheet. What CSS says to drop (a declaration without
// a colon, a rule never closed) is dropped as CSS drops it.
CssSheet ParseStyleSheet(std::string_view text);

// The declarations of a style attribute, in their order.
std::vector<CssDeclaration> ParseDeclarations(std::string_view text);

// A token list written out again as CSS text (what a value holds).
std::string CssText(const std::vector<CssToken>& tokens, std::size_t begin, std::size_t end);

}  // namespace host::svg
