// Reading selector lists from a rule's prelude, and matching them from the
// rightmost compound leftwards.
#include "host/svg/css_selector.h"

#include <algorithm>
#include <set>
#include <string_view>
#include <utility>

#include "host/svg/ascii_lower.h"

namespace host::svg {

namespace {

// Turns the tokens of a rule's prelude into selectors and tests those selectors against the
// elements of a pugixml tree. ParseSelectorList cuts the prelude at its outer commas and gives
// each piece to a SelectorReader, which walks it with a cursor, filling compounds and adding up
// specificity as it goes; one piece that fails empties the whole result. SelectorMatches starts a
// Matcher at the rightmost compound, which then looks at parents and earlier siblings for the
// compounds to the left. The tree is read and not changed, and a Matcher's memory of failures
// lasts for one call.
bool IsSpace(const CssToken& token) { return token.kind == CssTokenKind::Space; }

// A descendant combinator is not among these: it is white space with nothing else, and Read works
// it out from the spacing.
bool IsCombinator(const CssToken& token) {
    return token.kind == CssTokenKind::Delim && (token.text == ">" || token.text == "+" || token.text == "~");
}

// Reads one complex selector from tokens [at, end); false when it holds
// something not supported or not well formed.
class SelectorReader {
public:
    // The range is half open, and tokens is kept by reference, so the vector must outlive the
    // reader. PseudoFunction relies on the range to run a second reader over part of the same
    // vector.
    SelectorReader(const std::vector<CssToken>& tokens, std::size_t begin, std::size_t end)
        : tokens_(tokens), at_(begin), end_(end) {}

    // Alternates compounds and combinators until the range is used up. "g > rect.a" gives the
    // compounds g and rect.a, the combinator '>' and the specificity {0, 1, 2}. On success there
    // is one combinator fewer than compounds, which Matcher::Left counts on. After a failure
    // *selector is half filled and must be thrown away.
    bool Read(CssSelector* selector) {
        SkipSpace();
        // An empty piece, such as the one after the comma in "rect,", is a syntax error and not a
        // selector that matches nothing.
        if (at_ == end_) return false;
        for (;;) {
            CssCompound compound;
            if (!Compound(&compound, &selector->specificity)) return false;
            selector->compounds.push_back(std::move(compound));
            // Checked after the push, so the 32nd compound is still accepted and the 33rd fails.
            if (selector->compounds.size() > CSS_MAX_COMPOUNDS) return false;
            // Noted before the space is skipped, since afterwards "a b" could not be told from two
            // compounds that touch.
            bool spaced = at_ < end_ && IsSpace(tokens_[at_]);
            SkipSpace();
            // White space at the end is no descendant combinator, so the end is tested before a
            // combinator is chosen. A '>' at the end does fail: the next round asks for a compound
            // and finds none.
            if (at_ == end_) return true;
            char combinator = ' ';
            if (IsCombinator(tokens_[at_])) {
                combinator = tokens_[at_].text[0];
                ++at_;
                SkipSpace();
            } else if (!spaced) {
                // Two compounds with neither space nor combinator between them, as in "*rect", are
                // not well formed.
                return false;
            }
            selector->combinators.push_back(combinator);
        }
    }

    // The whole range as one compound selector (an argument of :not()).
    bool WholeCompound(CssCompound* compound, std::array<int, 3>* specificity) {
        // Unlike Read, this takes no combinator: whatever is left after one compound and its white
        // space makes the argument fail, so :not(g rect) is refused.
        SkipSpace();
        if (!Compound(compound, specificity)) return false;
        SkipSpace();
        return at_ == end_;
    }

private:
    void SkipSpace() {
        while (at_ < end_ && IsSpace(tokens_[at_])) ++at_;
    }

    // Reads simple selectors until a token that cannot continue the compound, and leaves the
    // cursor on that token. The type or "*" can stand only at the front, so it is read before the
    // loop. The result is false when nothing was read or when a part is broken.
    bool Compound(CssCompound* compound, std::array<int, 3>* specificity) {
        bool any = false;
        if (at_ < end_ && tokens_[at_].kind == CssTokenKind::Ident) {
            compound->type = tokens_[at_++].text;
            ++(*specificity)[2];
            any = true;
        } else if (at_ < end_ && tokens_[at_].kind == CssTokenKind::Delim && tokens_[at_].text == "*") {
            // The universal selector leaves compound->type empty, which matches any element, and
            // adds nothing to the specificity.
            ++at_;
            any = true;
        }
        // A namespace prefix (svg|rect, *|*) is not read.
        if (at_ < end_ && tokens_[at_].kind == CssTokenKind::Delim && tokens_[at_].text == "|") return false;
        for (;;) {
            // The end of the range is a success only if something came before it; this is what
            // refuses an empty argument of :not().
            if (at_ >= end_) return any;
            const CssToken& token = tokens_[at_];
            if (token.kind == CssTokenKind::Hash) {
                compound->ids.push_back(token.text);
                ++(*specificity)[0];
                ++at_;
            } else if (token.kind == CssTokenKind::Delim && token.text == ".") {
                // The name must follow the dot at once: in ". a" a Space token stands between them
                // and the selector fails.
                if (at_ + 1 >= end_ || tokens_[at_ + 1].kind != CssTokenKind::Ident) return false;
                compound->classes.push_back(tokens_[at_ + 1].text);
                ++(*specificity)[1];
                at_ += 2;
            } else if (token.kind == CssTokenKind::OpenSquare) {
                ++at_;
                CssAttributeTest test;
                if (!Attribute(&test)) return false;
                compound->attributes.push_back(std::move(test));
                ++(*specificity)[1];
            } else if (token.kind == CssTokenKind::Colon) {
                ++at_;
                if (at_ < end_ && tokens_[at_].kind == CssTokenKind::Function) {
                    // The function moves the cursor past its ")" and adds its own specificity,
                    // because :not() counts differently from the :nth- forms.
                    if (!PseudoFunction(compound, specificity)) return false;
                } else if (at_ < end_ && tokens_[at_].kind == CssTokenKind::Ident) {
                    // Pseudo-class names are compared in lower case, so :ROOT is :root, while
                    // types, ids and classes keep their case.
                    if (!PseudoClass(AsciiLower(tokens_[at_].text), compound)) return false;
                    ++(*specificity)[1];
                    ++at_;
                } else {
                    return false;  // ::before
                }
            } else {
                return any;
            }
            any = true;
        }
    }

    // The pseudo-classes of one word; false for one not supported.
    static bool PseudoClass(const std::string& name, CssCompound* compound) {
        const bool ofType = name.ends_with("-of-type");
        // Takes off "-of-type" (8 characters) or "-child" (6) to leave "first", "last" or "only".
        // For a name shorter than 6 the unsigned subtraction wraps to a huge length, and substr
        // then returns the whole name, so "root" does no harm here.
        const std::string place = ofType ? name.substr(0, name.size() - 8) : name.substr(0, name.size() - 6);
        if (name == "root") {
            compound->root = true;
        } else if (name == "empty") {
            compound->empty = true;
        } else if ((ofType || name.ends_with("-child")) && (place == "first" || place == "last" || place == "only")) {
            // The fixed forms are stored as An+B with a = 0 and b = 1, so matching needs no case
            // of its own for them. "only" passes both tests and pushes two positions, first from
            // the start and first from the end, which hold together just when there are no others.
            if (place != "last") compound->positions.push_back({0, 1, false, ofType});
            if (place != "first") compound->positions.push_back({0, 1, true, ofType});
        } else {
            return false;
        }
        return true;
    }

    // At a function token after ":": :not(compounds) or an :nth-...(An+B),
    // read up to its ")".
    bool PseudoFunction(CssCompound* compound, std::array<int, 3>* specificity) {
        const std::string name = AsciiLower(tokens_[at_].text);
        // The function token already includes its "(", so the depth starts at 1 and the search at
        // the token after it.
        std::size_t close = at_ + 1;
        for (int depth = 1; close < end_; ++close) {
            CssTokenKind kind = tokens_[close].kind;
            if (kind == CssTokenKind::Function || kind == CssTokenKind::OpenParen) ++depth;
            if (kind == CssTokenKind::CloseParen && --depth == 0) break;
        }
        // The range ended before the parenthesis closed.
        if (close >= end_) return false;
        const std::size_t begin = at_ + 1;
        // The cursor goes past ")" before the arguments are read; they are read through begin and
        // close, so the cursor is not needed for them.
        at_ = close + 1;
        if (name == "not") {
            // Its specificity is that of its most specific argument.
            std::array<int, 3> most{};
            std::size_t from = begin;
            // Runs up to close itself, so that ")" ends the last argument as a comma ends the
            // others.
            for (std::size_t i = begin; i <= close; ++i) {
                if (i < close && tokens_[i].kind != CssTokenKind::Comma) continue;
                SelectorReader inner(tokens_, from, i);
                CssCompound negated;
                std::array<int, 3> own{};
                if (!inner.WholeCompound(&negated, &own)) return false;
                // Arrays compare from the first element on, which is the order of specificity: for
                // :not(.a, #b) the arguments have {0, 1, 0} and {1, 0, 0}, and {1, 0, 0} is added.
                most = std::max(most, own);
                compound->negations.push_back(std::move(negated));
                from = i + 1;
            }
            for (int k = 0; k < 3; ++k) (*specificity)[k] += most[k];
            return true;
        }
        // Each entry fixes the direction and whether only elements of the same type count; its a
        // and b are placeholders that Nth overwrites before the position is stored.
        static const std::pair<const char*, CssPosition> NTH[] = {{"nth-child", {0, 0, false, false}},
                                                                  {"nth-last-child", {0, 0, true, false}},
                                                                  {"nth-of-type", {0, 0, false, true}},
                                                                  {"nth-last-of-type", {0, 0, true, true}}};
        for (const auto& [function, form] : NTH) {
            if (name != function) continue;
            CssPosition position = form;
            if (!Nth(begin, close, &position)) return false;
            compound->positions.push_back(position);
            ++(*specificity)[1];
            return true;
        }
        return false;
    }

    // An+B between the parentheses: odd, even, 3, 2n+1, -n+3, n, ...
    // (the tokens' texts together without the spaces: "2n-1" is one
    // dimension, "2n + 1" three tokens).
    bool Nth(std::size_t begin, std::size_t end, CssPosition* position) const {
        // Joining the texts makes the result independent of how the tokenizer cut the formula:
        // "2n+1" arrives as the numbers "2n" and "+1", and "2n + 1" as three tokens with spaces
        // between.
        std::string text;
        for (std::size_t i = begin; i < end; ++i) {
            const CssToken& token = tokens_[i];
            if (token.kind == CssTokenKind::Space) continue;
            if (token.kind != CssTokenKind::Ident && token.kind != CssTokenKind::Number &&
                token.kind != CssTokenKind::Delim) {
                return false;
            }
            text += AsciiLower(token.text);
        }
        // Replaced before the search for 'n' below, which would otherwise find the one in "even"
        // and try to read "eve" as a number.
        if (text == "odd") text = "2n+1";
        if (text == "even") text = "2n";
        // Whole numbers of a few digits: a position beyond them is never met.
        auto whole = [](std::string_view digits, int* value) {
            // Six digits also keep the value far inside an int, so the multiplication below cannot
            // overflow.
            if (digits.empty() || digits.size() > 6) return false;
            *value = 0;
            // Only digits pass, so a unit, a percent sign, a decimal point or an exponent makes
            // the formula fail.
            for (char c : digits) {
                if (c < '0' || c > '9') return false;
                *value = *value * 10 + (c - '0');
            }
            return true;
        };
        auto signedWhole = [&](std::string_view part, int* value) {
            int sign = 1;
            if (!part.empty() && (part[0] == '+' || part[0] == '-')) {
                sign = part[0] == '-' ? -1 : 1;
                part.remove_prefix(1);
            }
            if (!whole(part, value)) return false;
            *value *= sign;
            return true;
        };
        std::size_t n = text.find('n');
        // Without an 'n' the formula is one fixed place: "3" gives a = 0 and b = 3.
        if (n == std::string::npos) {
            position->a = 0;
            return signedWhole(text, &position->b);
        }
        // For "-n+3" the part before 'n' is "-" and the part after it "+3", which gives a = -1 and
        // b = 3: the first three places.
        std::string_view a = std::string_view(text).substr(0, n), b = std::string_view(text).substr(n + 1);
        if (a.empty() || a == "+") {
            position->a = 1;
        } else if (a == "-") {
            position->a = -1;
        } else if (!signedWhole(a, &position->a)) {
            return false;
        }
        position->b = 0;
        if (b.empty()) return true;
        // A number after 'n' needs its sign; "2n1" is refused.
        if (b[0] != '+' && b[0] != '-') return false;
        return signedWhole(b, &position->b);
    }

    // After "[": name, then an operator and a value, then "]".
    bool Attribute(CssAttributeTest* test) {
        SkipSpace();
        if (at_ >= end_ || tokens_[at_].kind != CssTokenKind::Ident) return false;
        test->name = tokens_[at_++].text;
        SkipSpace();
        if (at_ < end_ && tokens_[at_].kind == CssTokenKind::CloseSquare) {
            ++at_;
            return true;
        }
        if (at_ >= end_ || tokens_[at_].kind != CssTokenKind::Delim) return false;
        // The two-character operators arrive as two Delim tokens, so the first one is kept as the
        // key and the "=" after it is just checked and passed.
        std::string op = tokens_[at_++].text;
        if (op != "=") {
            if (at_ >= end_ || tokens_[at_].kind != CssTokenKind::Delim || tokens_[at_].text != "=") return false;
            ++at_;
        }
        using Match = CssAttributeTest::Match;
        static const std::pair<const char*, Match> OPERATORS[] = {
            {"=", Match::Equals}, {"~", Match::Word},   {"|", Match::DashPrefix}, {"^", Match::Prefix},
            {"$", Match::Suffix}, {"*", Match::Contains}};
        bool known = false;
        for (const auto& [text, match] : OPERATORS) {
            if (op == text) {
                test->match = match;
                known = true;
            }
        }
        if (!known) return false;
        SkipSpace();
        // An unquoted value must be an identifier, so [width=10] is refused while [width="10"] is
        // read.
        if (at_ >= end_ || (tokens_[at_].kind != CssTokenKind::Ident && tokens_[at_].kind != CssTokenKind::String)) {
            return false;
        }
        test->value = tokens_[at_++].text;
        SkipSpace();
        if (at_ < end_ && tokens_[at_].kind == CssTokenKind::Ident) {
            // "i" asks for comparison without case and "s" for the plain one, which is the
            // default; another word here is an error.
            std::string flag = AsciiLower(tokens_[at_].text);
            if (flag != "i" && flag != "s") return false;
            test->ignoreCase = flag == "i";
            ++at_;
            SkipSpace();
        }
        if (at_ >= end_ || tokens_[at_].kind != CssTokenKind::CloseSquare) return false;
        ++at_;
        return true;
    }

    const std::vector<CssToken>& tokens_;
    // The next token to read; it moves forward only and does not pass end_.
    std::size_t at_;
    std::size_t end_;
};

// Case is folded for ASCII letters alone, byte by byte, so the lengths must be equal and other
// characters must be the same bytes.
bool Same(std::string_view a, std::string_view b, bool ignoreCase) {
    if (!ignoreCase) return a == b;
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    }
    return true;
}

bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// Whether the white-space separated list holds the word.
bool HasWord(std::string_view list, std::string_view word, bool ignoreCase) {
    // The words of the list are never empty, so an empty word is refused at once.
    if (word.empty()) return false;
    std::size_t at = 0;
    while (at < list.size()) {
        while (at < list.size() && IsWhite(list[at])) ++at;
        std::size_t end = at;
        while (end < list.size() && !IsWhite(list[end])) ++end;
        // White space at the end of the list leaves an empty piece, which the length test passes
        // over.
        if (end > at && Same(list.substr(at, end - at), word, ignoreCase)) return true;
        at = end;
    }
    return false;
}

bool AttributeMatches(const CssAttributeTest& test, const pugi::xml_node& element) {
    pugi::xml_attribute attribute = element.attribute(test.name.c_str());
    // An attribute that is present but empty gets past this, so [name] matches it; only a missing
    // one fails.
    if (!attribute) return false;
    std::string_view value = attribute.value();
    std::string_view wanted = test.value;
    bool fold = test.ignoreCase;
    using Match = CssAttributeTest::Match;
    switch (test.match) {
        case Match::Exists: return true;
        case Match::Equals: return Same(value, wanted, fold);
        case Match::Word: return HasWord(value, wanted, fold);
        case Match::DashPrefix:
            // The value itself or the value followed by '-': "en" matches "en" and "en-US" but not
            // "english", whose third character is no dash.
            return Same(value, wanted, fold) ||
                   (value.size() > wanted.size() && value[wanted.size()] == '-' &&
                    Same(value.substr(0, wanted.size()), wanted, fold));
        // The three below never match an empty value, as CSS says.
        case Match::Prefix:
            return !wanted.empty() && value.size() >= wanted.size() &&
                   Same(value.substr(0, wanted.size()), wanted, fold);
        case Match::Suffix:
            return !wanted.empty() && value.size() >= wanted.size() &&
                   Same(value.substr(value.size() - wanted.size()), wanted, fold);
        case Match::Contains:
            if (wanted.empty() || value.size() < wanted.size()) return false;
            // Tries each start at which the wanted text still fits, the last being value.size() -
            // wanted.size(); the length test above keeps that from going below 0.
            for (std::size_t i = 0; i + wanted.size() <= value.size(); ++i) {
                if (Same(value.substr(i, wanted.size()), wanted, fold)) return true;
            }
            return false;
    }
    return false;
}

// Text, comments and other nodes between elements are stepped over, since sibling combinators and
// positions concern elements alone. An empty node, which tests as false, means there is none.
pugi::xml_node PreviousElement(pugi::xml_node node) {
    for (node = node.previous_sibling(); node; node = node.previous_sibling()) {
        if (node.type() == pugi::node_element) return node;
    }
    return {};
}

pugi::xml_node NextElement(pugi::xml_node node) {
    for (node = node.next_sibling(); node; node = node.next_sibling()) {
        if (node.type() == pugi::node_element) return node;
    }
    return {};
}

// The parent of the root element is the document node, which is no element, so the root gets an
// empty node here. That is how :root is recognised and how climbing ends.
pugi::xml_node ParentElement(const pugi::xml_node& node) {
    pugi::xml_node parent = node.parent();
    return parent && parent.type() == pugi::node_element ? parent : pugi::xml_node{};
}

// Elements of one type: SVG's by their names without "svg:", any other
// by its name as written.
bool SameType(const pugi::xml_node& a, const pugi::xml_node& b) {
    // "svg:rect" and "rect" are one type. A name with another prefix gives an empty view, and then
    // the full names decide, so "a:rect" and "b:rect" differ.
    std::string_view nameA = SvgElementName(a), nameB = SvgElementName(b);
    if (nameA.empty() || nameB.empty()) return std::string_view(a.name()) == b.name();
    return nameA == nameB;
}

// Whether the element is the (a n + b)th of its siblings for some n >= 0.
bool AtPosition(const CssPosition& position, const pugi::xml_node& element) {
    // Places count from 1: the element itself is the first, and each sibling on the counted side
    // that qualifies adds one.
    long index = 1;
    for (pugi::xml_node other = position.fromLast ? NextElement(element) : PreviousElement(element); other;
         other = position.fromLast ? NextElement(other) : PreviousElement(other)) {
        if (!position.ofType || SameType(element, other)) ++index;
    }
    const long offset = index - position.b;
    // Handled apart because the line below would divide by zero.
    if (position.a == 0) return offset == 0;
    // The division gives n, which must be whole and not negative. With -n+3 the 2nd place gives
    // offset -1 and n = 1, a match; the 5th gives offset 2 and n = -2, no match.
    return offset % position.a == 0 && offset / position.a >= 0;
}

// Each test can refuse the element, and what gets through all of them matches; a compound from "*"
// has no tests and so accepts any element.
bool CompoundMatches(const CssCompound& compound, const pugi::xml_node& element) {
    if (!compound.type.empty() && compound.type != SvgElementName(element)) return false;
    for (const std::string& id : compound.ids) {
        // Several ids are all compared with the one attribute, so "#a#b" can match nothing.
        if (id != element.attribute("id").value()) return false;
    }
    for (const std::string& name : compound.classes) {
        if (!HasWord(element.attribute("class").value(), name, false)) return false;
    }
    for (const CssAttributeTest& test : compound.attributes) {
        if (!AttributeMatches(test, element)) return false;
    }
    if (compound.root && ParentElement(element)) return false;
    if (compound.empty) {
        for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
            // Comments and processing instructions do not count as content, but any text node the
            // parser kept does.
            if (child.type() == pugi::node_element || child.type() == pugi::node_pcdata ||
                child.type() == pugi::node_cdata) {
                return false;
            }
        }
    }
    // The root element is no child of an element and so has no place
    // among siblings.
    if (!compound.positions.empty() && !ParentElement(element)) return false;
    for (const CssPosition& position : compound.positions) {
        if (!AtPosition(position, element)) return false;
    }
    for (const CssCompound& negated : compound.negations) {
        // A negated argument is a full compound, so it goes through this same function; one that
        // matches is enough to refuse.
        if (CompoundMatches(negated, element)) return false;
    }
    return true;
}

// Compound i and everything left of it match at element. Each (compound,
// element) that failed once is remembered, so that descendant and sibling
// combinators cost at most compounds times elements on the way.
class Matcher {
public:
    explicit Matcher(const CssSelector& selector) : selector_(selector) {}

    bool Match(std::size_t i, const pugi::xml_node& element) {
        // The answer for a pair depends on nothing but the selector and the tree, so a failure
        // holds however the pair is reached. Successes need no memory: one at compound 0 returns
        // true through all the callers.
        if (failed_.count({i, element.internal_object()}) != 0) return false;
        bool matched = CompoundMatches(selector_.compounds[i], element) && (i == 0 || Left(i, element));
        if (!matched) failed_.insert({i, element.internal_object()});
        return matched;
    }

private:
    bool Left(std::size_t i, const pugi::xml_node& element) {
        // Compound i is joined to its left neighbour by combinators[i - 1], so i must be at least
        // 1; Match sees to that.
        switch (selector_.combinators[i - 1]) {
            case '>': {
                pugi::xml_node parent = ParentElement(element);
                return parent && Match(i - 1, parent);
            }
            case '+': {
                pugi::xml_node before = PreviousElement(element);
                return before && Match(i - 1, before);
            }
            case '~':
                // Goes on to farther siblings when a nearer one fails, because a nearer one may
                // match its own compound and still fail further left.
                for (pugi::xml_node before = PreviousElement(element); before; before = PreviousElement(before)) {
                    if (Match(i - 1, before)) return true;
                }
                return false;
            default:
                // The same search among ancestors. For "g > g rect" the nearest g may have no g as
                // its parent while a higher one has.
                for (pugi::xml_node up = ParentElement(element); up; up = ParentElement(up)) {
                    if (Match(i - 1, up)) return true;
                }
                return false;
        }
    }

    const CssSelector& selector_;
    std::set<std::pair<std::size_t, const void*>> failed_;
};

}  // namespace

// The view points into the name the node holds, so it must not be used after the node is renamed
// or its document destroyed. A selector's type cannot equal the empty result, so type selectors
// pass over elements with other prefixes.
std::string_view SvgElementName(const pugi::xml_node& element) {
    std::string_view name = element.name();
    if (name.substr(0, 4) == "svg:") return name.substr(4);
    if (name.find(':') != std::string_view::npos) return {};
    return name;
}

std::vector<CssSelector> ParseSelectorList(const std::vector<CssToken>& prelude,
                                           std::vector<std::string>* unsupported) {
    std::vector<CssSelector> selectors;
    bool dropped = false;
    std::size_t begin = 0;
    int depth = 0;  // commas inside :not(...) part its arguments, not the list
    // Goes one step past the last token, so that the end of the prelude closes the last selector
    // as a comma would.
    for (std::size_t at = 0; at <= prelude.size(); ++at) {
        if (at < prelude.size()) {
            CssTokenKind kind = prelude[at].kind;
            if (kind == CssTokenKind::Function || kind == CssTokenKind::OpenParen) ++depth;
            if (kind == CssTokenKind::CloseParen && depth > 0) --depth;
            if (kind != CssTokenKind::Comma || depth > 0) continue;
        }
        CssSelector selector;
        SelectorReader reader(prelude, begin, at);
        if (reader.Read(&selector)) {
            selectors.push_back(std::move(selector));
        } else {
            // Reading goes on after a failure, so that all unsupported selectors of the list are
            // reported and not just the first.
            unsupported->push_back(CssText(prelude, begin, at));
            dropped = true;
        }
        begin = at + 1;
    }
    if (dropped) selectors.clear();
    return selectors;
}

bool SelectorMatches(const CssSelector& selector, const pugi::xml_node& element) {
    // Without this, size() - 1 below would wrap around for a selector with no compounds.
    if (selector.compounds.empty()) return false;
    Matcher matcher(selector);
    return matcher.Match(selector.compounds.size() - 1, element);
}

}  // namespace host::svg
