// Cutting CSS text into tokens, and tokens into rules and declarations.
#include "host/svg/css_syntax.h"

#include <cstdint>

#include "host/document/utf8_append.h"

namespace host::svg {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHex(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
// Each byte of a character outside ASCII counts as a name character, so UTF-8 sequences pass
// through whole without being decoded. The cast is needed where char is signed and such bytes are
// negative.
bool IsNameStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}
// Digits and '-' may continue a name; whether a '-' may begin one depends on what follows it,
// which StartsName decides.
bool IsNameChar(char c) { return IsNameStart(c) || IsDigit(c) || c == '-'; }

// Folds ASCII letters only, whatever the locale, and leaves the bytes of UTF-8 sequences alone.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// An escape's code point, with what CSS replaces (nothing, surrogates and
// what Unicode does not reach) replaced.
void AppendEscapedCode(std::uint32_t code, std::string* out) {
    if (code == 0 || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) code = 0xFFFD;
    host::AppendUtf8(code, out);
}

class Tokenizer {
public:
    // Only a view is held, so the text must stay alive while Run works; each token gets a string
    // of its own.
    explicit Tokenizer(std::string_view text) : text_(text) {}

    std::vector<CssToken> Run() {
        std::vector<CssToken> tokens;
        // Next consumes at least one character each time, which is what ends this loop.
        while (at_ < text_.size()) {
            if (StartsWith("/*")) {
                std::size_t end = text_.find("*/", at_ + 2);
                at_ = end == std::string_view::npos ? text_.size() : end + 2;
                continue;
            }
            CssToken token;
            token.offset = at_;
            Next(&token);
            // A comment between two runs of white space leaves one run.
            if (token.kind == CssTokenKind::Space && !tokens.empty() && tokens.back().kind == CssTokenKind::Space) {
                continue;
            }
            tokens.push_back(std::move(token));
        }
        return tokens;
    }

private:
    // Past the end this gives a NUL, which is no space, digit, name character or backslash, so the
    // tests below can look ahead without checking the length.
    char At(std::size_t ahead = 0) const { return at_ + ahead < text_.size() ? text_[at_ + ahead] : '\0'; }
    // Near the end substr returns a shorter piece, which compares unequal. It throws if at_ is
    // beyond the text, so no step may move the cursor past text_.size().
    bool StartsWith(std::string_view prefix) const { return text_.substr(at_, prefix.size()) == prefix; }

    // A backslash that starts an escape (not one before a line end).
    bool ValidEscape(std::size_t ahead = 0) const {
        return At(ahead) == '\\' && at_ + ahead + 1 < text_.size() && At(ahead + 1) != '\n' &&
               At(ahead + 1) != '\r' && At(ahead + 1) != '\f';
    }
    bool StartsName(std::size_t ahead = 0) const {
        if (IsNameStart(At(ahead)) || ValidEscape(ahead)) return true;
        // A leading '-' starts a name only before a letter, another '-' or an escape: "-x" and
        // "--x" do, "-5" does not.
        if (At(ahead) == '-') return IsNameStart(At(ahead + 1)) || At(ahead + 1) == '-' || ValidEscape(ahead + 1);
        return false;
    }
    bool StartsNumber() const {
        // An optional sign, then a digit or a point with a digit after it: "-3" and "+.5" start
        // numbers, while "+" and "." alone do not.
        std::size_t i = (At() == '+' || At() == '-') ? 1 : 0;
        if (IsDigit(At(i))) return true;
        return At(i) == '.' && IsDigit(At(i + 1));
    }

    // Past the backslash of a valid escape: hex digits (up to six, then one
    // white space) give a code point, any other character stands for itself.
    void Escape(std::string* out) {
        ++at_;
        if (IsHex(At())) {
            std::uint32_t code = 0;
            // Stops after six digits, so the code is at most 0xFFFFFF and cannot overflow. In
            // "\000041b" the b is a character of its own.
            for (int i = 0; i < 6 && IsHex(At()); ++i, ++at_) {
                char c = At();
                code = code * 16 + static_cast<std::uint32_t>(IsDigit(c) ? c - '0' : Lower(c) - 'a' + 10);
            }
            // The one white space after the digits belongs to the escape and marks its end: "\41
            // b" reads as "Ab". A carriage return with its line feed counts as one.
            if (StartsWith("\r\n")) at_ += 2;
            else if (IsSpace(At())) ++at_;
            AppendEscapedCode(code, out);
        } else if (at_ < text_.size()) {
            // Takes a single byte. If a longer UTF-8 sequence starts here, its other bytes are
            // taken by the caller's loop as ordinary characters.
            out->push_back(text_[at_++]);
        }
    }

    // Gives an empty string, and does not move, when no name stands here; the callers test for one
    // first.
    std::string Name() {
        std::string name;
        while (at_ < text_.size()) {
            if (IsNameChar(At())) name.push_back(text_[at_++]);
            else if (ValidEscape()) Escape(&name);
            else break;
        }
        return name;
    }

    // Starts on the opening quote; the token's text leaves the quotes out and has its escapes
    // resolved. The text may end before the closing quote does, and the token is then still a
    // String.
    void String(char quote, CssToken* token) {
        ++at_;
        token->kind = CssTokenKind::String;
        while (at_ < text_.size()) {
            char c = At();
            if (c == quote) {
                ++at_;
                return;
            }
            if (c == '\n' || c == '\r' || c == '\f') {
                token->kind = CssTokenKind::Bad;  // the line end is left for the next token
                return;
            }
            if (c == '\\') {
                if (at_ + 1 >= text_.size()) {
                    // A backslash that is the last character of the text is dropped.
                    ++at_;
                } else if (At(1) == '\n' || At(1) == '\f') {
                    at_ += 2;  // a line continued
                } else if (At(1) == '\r') {
                    // A carriage return and line feed are one line end and go together; otherwise
                    // the line feed would be taken for an unescaped line end and make the string
                    // bad.
                    at_ += StartsWith("\\\r\n") ? 3 : 2;
                } else {
                    Escape(&token->text);
                }
                continue;
            }
            token->text.push_back(c);
            ++at_;
        }
    }

    // After "url(" with no quote: everything to ")", white space only at
    // its ends; a quote, a bracket or inner white space makes it bad, and
    // the rest to ")" goes with it.
    void Url(CssToken* token) {
        token->kind = CssTokenKind::Url;
        while (IsSpace(At())) ++at_;
        // The end of the text closes the URL as ")" does, without making it bad.
        while (at_ < text_.size()) {
            char c = At();
            if (c == ')') {
                ++at_;
                return;
            }
            if (IsSpace(c)) {
                while (IsSpace(At())) ++at_;
                // White space before ")" or the end is allowed, and the next round deals with
                // either one.
                if (At() == ')' || at_ >= text_.size()) continue;
                token->kind = CssTokenKind::Bad;
            } else if (c == '"' || c == '\'' || c == '(') {
                // The kind stays Bad from here on, but reading goes on to ")" so that the rest of
                // the URL does not turn up as separate tokens.
                token->kind = CssTokenKind::Bad;
                ++at_;
            } else if (c == '\\') {
                if (ValidEscape()) {
                    // An escaped ")" is passed here and does not end the URL, in a bad one too.
                    Escape(&token->text);
                } else {
                    token->kind = CssTokenKind::Bad;
                    ++at_;
                }
            } else {
                token->text.push_back(c);
                ++at_;
            }
        }
    }

    // Covers plain numbers, percentages and dimensions with one kind, and keeps the characters,
    // sign included, with no conversion; a reader of the token has to separate the unit.
    void Number(CssToken* token) {
        std::size_t start = at_;
        if (At() == '+' || At() == '-') ++at_;
        while (IsDigit(At())) ++at_;
        // The point belongs to the number only before a digit, so "1." is the number "1" and a
        // Delim ".".
        if (At() == '.' && IsDigit(At(1))) {
            ++at_;
            while (IsDigit(At())) ++at_;
        }
        // An 'e' is an exponent only with digits after it: "1e3" is one, while in "2em" the 'e' is
        // left for the unit.
        if ((At() == 'e' || At() == 'E') &&
            (IsDigit(At(1)) || ((At(1) == '+' || At(1) == '-') && IsDigit(At(2))))) {
            // Passes the 'e' and the sign or first digit after it.
            at_ += 2;
            while (IsDigit(At())) ++at_;
        }
        token->kind = CssTokenKind::Number;
        token->text = std::string(text_.substr(start, at_ - start));
        if (At() == '%') {
            token->text.push_back('%');
            ++at_;
        } else if (StartsName()) {
            // The unit is a whole name, in which digits and '-' may follow, so "2n-1" is one
            // token, while "2n+1" ends at the '+'.
            token->text += Name();
        }
    }

    // Chooses the kind from the next few characters, and the order of the tests matters: a number
    // is tried before a name, and single characters come last. It is called only while text is
    // left.
    void Next(CssToken* token) {
        char c = At();
        if (IsSpace(c)) {
            while (IsSpace(At())) ++at_;
            token->kind = CssTokenKind::Space;
            return;
        }
        if (c == '"' || c == '\'') return String(c, token);
        if (StartsNumber()) return Number(token);
        // The markers of an HTML comment around a style sheet are nothing.
        if (StartsWith("-->")) {
            // Tested before names, since "--" starts one and would leave a ">" behind. The marker
            // counts as white space.
            at_ += 3;
            token->kind = CssTokenKind::Space;
            return;
        }
        if (StartsName()) {
            token->text = Name();
            if (At() == '(') {
                ++at_;
                // Looks past white space without consuming it. A quoted url("...") becomes a
                // Function token followed by a String and a ")", and only the unquoted form is
                // read by Url.
                std::size_t look = at_;
                while (look < text_.size() && IsSpace(text_[look])) ++look;
                bool quoted = look < text_.size() && (text_[look] == '"' || text_[look] == '\'');
                if (token->text.size() == 3 && Lower(token->text[0]) == 'u' && Lower(token->text[1]) == 'r' &&
                    Lower(token->text[2]) == 'l' && !quoted) {
                    // Url appends to the text, so the name "url" has to go first.
                    token->text.clear();
                    return Url(token);
                }
                token->kind = CssTokenKind::Function;
                return;
            }
            token->kind = CssTokenKind::Ident;
            return;
        }
        // A digit may come first, so "#123" is a Hash as well; a '#' with no name after it becomes
        // a Delim.
        if (c == '#' && (IsNameChar(At(1)) || ValidEscape(1))) {
            ++at_;
            token->kind = CssTokenKind::Hash;
            token->text = Name();
            return;
        }
        if (c == '@' && StartsName(1)) {
            ++at_;
            token->kind = CssTokenKind::AtKeyword;
            token->text = Name();
            return;
        }
        // From here the character is consumed, so each return below has moved on, and the test for
        // "<!--" looks for what follows the '<'.
        ++at_;
        switch (c) {
            case ':': token->kind = CssTokenKind::Colon; return;
            case ';': token->kind = CssTokenKind::Semicolon; return;
            case ',': token->kind = CssTokenKind::Comma; return;
            case '[': token->kind = CssTokenKind::OpenSquare; return;
            case ']': token->kind = CssTokenKind::CloseSquare; return;
            case '(': token->kind = CssTokenKind::OpenParen; return;
            case ')': token->kind = CssTokenKind::CloseParen; return;
            case '{': token->kind = CssTokenKind::OpenCurly; return;
            case '}': token->kind = CssTokenKind::CloseCurly; return;
            default: break;
        }
        if (c == '<' && StartsWith("!--")) {
            at_ += 3;
            token->kind = CssTokenKind::Space;
            return;
        }
        // One ASCII character that starts nothing else, such as ">", "*" or "!". Operators of two
        // characters are put together by whoever reads the tokens.
        token->kind = CssTokenKind::Delim;
        token->text = std::string(1, c);
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

// A Function token holds its own "(", so it opens a level like the three brackets do and needs a
// ")" to close it.
bool Opens(CssTokenKind kind) {
    return kind == CssTokenKind::OpenCurly || kind == CssTokenKind::OpenSquare || kind == CssTokenKind::OpenParen ||
           kind == CssTokenKind::Function;
}
bool Closes(CssTokenKind kind) {
    return kind == CssTokenKind::CloseCurly || kind == CssTokenKind::CloseSquare || kind == CssTokenKind::CloseParen;
}

// Past the block or function that opens at tokens[at], to the token after
// the bracket that closes it (or the end).
std::size_t SkipBlock(const std::vector<CssToken>& tokens, std::size_t at) {
    // All kinds of bracket share one count. tokens[at] must be an opening one: the count is
    // unsigned, and a closing token at 0 would make it wrap.
    std::size_t depth = 0;
    for (; at < tokens.size(); ++at) {
        if (Opens(tokens[at].kind)) ++depth;
        else if (Closes(tokens[at].kind) && --depth == 0) return at + 1;
    }
    return at;
}

bool IsSpaceToken(const CssToken& token) { return token.kind == CssTokenKind::Space; }

// One declaration from tokens [begin, end): a name, a colon, the value.
void Declaration(const std::vector<CssToken>& tokens, std::size_t begin, std::size_t end,
                 std::vector<CssDeclaration>* out) {
    while (begin < end && IsSpaceToken(tokens[begin])) ++begin;
    while (end > begin && IsSpaceToken(tokens[end - 1])) --end;
    // An empty piece, as between two semicolons, ends here, and so does one that starts with an
    // at-keyword; nothing is added for it.
    if (begin == end || tokens[begin].kind != CssTokenKind::Ident) return;
    std::size_t at = begin + 1;
    while (at < end && IsSpaceToken(tokens[at])) ++at;
    if (at == end || tokens[at].kind != CssTokenKind::Colon) return;
    CssDeclaration declaration;
    // Property names are folded to lower case, so "FILL" and "fill" are one; the value keeps its
    // case.
    for (char c : tokens[begin].text) declaration.name.push_back(Lower(c));
    // "!" then "important", with white space allowed between, closes it.
    std::size_t valueEnd = end;
    if (tokens[end - 1].kind == CssTokenKind::Ident) {
        std::string last;
        for (char c : tokens[end - 1].text) last.push_back(Lower(c));
        // Moves back over white space until the token before bang is the possible "!". The bound
        // at + 1 keeps it inside the value, so the colon is not crossed.
        std::size_t bang = end - 1;
        while (bang > at + 1 && IsSpaceToken(tokens[bang - 1])) --bang;
        if (last == "important" && bang > at + 1 && tokens[bang - 1].kind == CssTokenKind::Delim &&
            tokens[bang - 1].text == "!") {
            declaration.important = true;
            // Cuts the value before the "!": "red !important" leaves "red" and a space, which
            // CssText trims.
            valueEnd = bang - 1;
        }
    }
    for (std::size_t i = at + 1; i < valueEnd; ++i) {
        if (tokens[i].kind == CssTokenKind::Bad) return;  // CSS drops a declaration with a bad string
    }
    // The value may be empty, as in "fill:", and is still added.
    declaration.value = CssText(tokens, at + 1, valueEnd);
    out->push_back(std::move(declaration));
}

// The declarations of tokens [begin, end), a block's inside: split at the
// semicolons that stand outside brackets; at-rules in it are skipped.
std::vector<CssDeclaration> DeclarationList(const std::vector<CssToken>& tokens, std::size_t begin, std::size_t end) {
    std::vector<CssDeclaration> declarations;
    std::size_t start = begin;
    std::size_t at = begin;
    while (at < end) {
        CssTokenKind kind = tokens[at].kind;
        if (Opens(kind)) {
            // Passing the block whole keeps its semicolons from splitting the declaration.
            // SkipBlock looks at the full token vector, so with an unclosed bracket it can go
            // beyond this range, and the result is held to end.
            at = std::min(SkipBlock(tokens, at), end);
            continue;
        }
        if (kind == CssTokenKind::Semicolon) {
            Declaration(tokens, start, at, &declarations);
            // Moves past the semicolon, so that it belongs to neither declaration.
            start = ++at;
            continue;
        }
        ++at;
    }
    // The last declaration needs no semicolon; after a final one this gets an empty range and adds
    // nothing.
    Declaration(tokens, start, end, &declarations);
    return declarations;
}

}  // namespace

std::vector<CssToken> TokenizeCss(std::string_view text) { return Tokenizer(text).Run(); }

// Writes the tokens of [begin, end) without white space at the ends. The text can differ from the
// source: comments are gone, a run of white space is one space, escapes are resolved and strings
// have double quotes whichever they had.
std::string CssText(const std::vector<CssToken>& tokens, std::size_t begin, std::size_t end) {
    while (begin < end && IsSpaceToken(tokens[begin])) ++begin;
    while (end > begin && IsSpaceToken(tokens[end - 1])) --end;
    std::string text;
    for (std::size_t i = begin; i < end; ++i) {
        const CssToken& token = tokens[i];
        switch (token.kind) {
            case CssTokenKind::Function: text += token.text + "("; break;
            case CssTokenKind::AtKeyword: text += "@" + token.text; break;
            case CssTokenKind::Hash: text += "#" + token.text; break;
            case CssTokenKind::String: text += "\"" + token.text + "\""; break;
            case CssTokenKind::Url: text += "url(" + token.text + ")"; break;
            case CssTokenKind::Space: text += " "; break;
            case CssTokenKind::Colon: text += ":"; break;
            case CssTokenKind::Semicolon: text += ";"; break;
            case CssTokenKind::Comma: text += ","; break;
            case CssTokenKind::OpenSquare: text += "["; break;
            case CssTokenKind::CloseSquare: text += "]"; break;
            case CssTokenKind::OpenParen: text += "("; break;
            case CssTokenKind::CloseParen: text += ")"; break;
            case CssTokenKind::OpenCurly: text += "{"; break;
            case CssTokenKind::CloseCurly: text += "}"; break;
            // Identifiers, numbers, single characters and bad tokens are written as the text they
            // hold.
            default: text += token.text; break;
        }
    }
    return text;
}

CssSheet ParseStyleSheet(std::string_view text) {
    // The tokens live only as long as this call, so what the sheet keeps is copied out of them.
    std::vector<CssToken> tokens = TokenizeCss(text);
    CssSheet sheet;
    std::size_t at = 0;
    while (at < tokens.size()) {
        const CssToken& token = tokens[at];
        if (IsSpaceToken(token)) {
            ++at;
            continue;
        }
        if (token.kind == CssTokenKind::AtKeyword) {
            // An at-rule ends at its semicolon or with its block.
            sheet.atRules.push_back("@" + token.text);
            while (at < tokens.size() && tokens[at].kind != CssTokenKind::Semicolon &&
                   tokens[at].kind != CssTokenKind::OpenCurly) {
                // Brackets before the block are passed whole, so a semicolon inside them does not
                // end the at-rule.
                at = Opens(tokens[at].kind) ? SkipBlock(tokens, at) : at + 1;
            }
            // Only the name of the at-rule is recorded; its block, with any rules inside it, is
            // passed over. If the tokens ran out, the loop above ends as well.
            if (at < tokens.size()) at = tokens[at].kind == CssTokenKind::Semicolon ? at + 1 : SkipBlock(tokens, at);
            continue;
        }
        // A qualified rule: its prelude up to the block, then the block.
        std::size_t preludeStart = at;
        // A semicolon does not end a prelude: in "a; b { }" the prelude is "a; b", and the
        // selector parser gets to judge it.
        while (at < tokens.size() && tokens[at].kind != CssTokenKind::OpenCurly) {
            at = Opens(tokens[at].kind) ? SkipBlock(tokens, at) : at + 1;
        }
        if (at >= tokens.size()) break;  // a prelude without a block is dropped
        std::size_t blockEnd = SkipBlock(tokens, at);
        bool closed = blockEnd <= tokens.size() && tokens[blockEnd - 1].kind == CssTokenKind::CloseCurly;
        CssRule rule;
        // The place in the text of the first prelude token, white space before it not included.
        rule.offset = tokens[preludeStart].offset;
        std::size_t preludeEnd = at;
        while (preludeEnd > preludeStart && IsSpaceToken(tokens[preludeEnd - 1])) --preludeEnd;
        // White space at both ends is already gone: the loop above skipped it in front, and
        // preludeEnd leaves it out behind.
        rule.prelude.assign(tokens.begin() + static_cast<std::ptrdiff_t>(preludeStart),
                            tokens.begin() + static_cast<std::ptrdiff_t>(preludeEnd));
        // A block the sheet's end cuts off is closed there, as CSS says.
        rule.declarations = DeclarationList(tokens, at + 1, closed ? blockEnd - 1 : blockEnd);
        sheet.rules.push_back(std::move(rule));
        // Goes on behind the block, so its contents are not read again as rules.
        at = blockEnd;
    }
    return sheet;
}

// For text that is all declarations with no braces around it, as in a style attribute; it follows
// the same path as the inside of a rule's block.
std::vector<CssDeclaration> ParseDeclarations(std::string_view text) {
    std::vector<CssToken> tokens = TokenizeCss(text);
    return DeclarationList(tokens, 0, tokens.size());
}

}  // namespace host::svg
