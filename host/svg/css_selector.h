// CSS selectors over the elements of a drawing: type, universal, #id,
// .class, attribute tests, the four combinators, the structural
// pseudo-classes (:first-child, :nth-child(2n+1), :last-of-type, :root,
// :empty, ...), :not() of compound selectors, selector lists; each
// selector's specificity.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "host/svg/css_syntax.h"

namespace host::svg {

struct CssAttributeTest {
    enum class Match { Exists, Equals, Word, DashPrefix, Prefix, Suffix, Contains };
    std::string name;
    Match match = Match::Exists;
    std::string value;
    bool ignoreCase = false;  // the "i" flag
};

// Where an element stands among its parent's element children: the
// (a n + b)th for some whole n of 0 or more, counted from the first (or
// from the last), among them all (or among those of its own name).
struct CssPosition {
    int a = 0;
    int b = 1;
    bool fromLast = false;
    bool ofType = false;
};

// One compound selector: all its tests on one element.
struct CssCompound {
    std::string type;  // empty: any element
    std::vector<std::string> ids;
    std::vector<std::string> classes;
    std::vector<CssAttributeTest> attributes;
    // :first-child, :last-child, :only-child, their -of-type forms and
    // :nth-child(), :nth-last-child(), :nth-of-type(), :nth-last-of-type().
    std::vector<CssPosition> positions;
    bool root = false;                    // :root
    bool empty = false;                   // :empty: no element and no text in it
    std::vector<CssCompound> negations;   // :not(a, b): matches none of them
};

// Compounds from left to right; combinators[i] joins compounds[i] and
// compounds[i + 1]: ' ' descendant, '>' child, '+' next sibling, '~' a
// later sibling.
struct CssSelector {
    std::vector<CssCompound> compounds;
    std::vector<char> combinators;
    std::array<int, 3> specificity{};  // ids, classes / attributes / pseudo-classes, types
};

// The selectors of a rule's prelude. A selector the importer cannot match
// (a pseudo-element, :hover, a namespace, :not() of more than compound
// selectors, a syntax error) is left out and
// its text goes into *unsupported; CSS then drops the whole list, and so
// does this: the result is empty whenever *unsupported gains a line.
std::vector<CssSelector> ParseSelectorList(const std::vector<CssToken>& prelude, std::vector<std::string>* unsupported);

// Limits on what one selector may ask, so that matching stays cheap.
constexpr std::size_t CSS_MAX_COMPOUNDS = 32;

// Whether the element matches the selector (types compared with
// SvgElementName, as written: SVG's names have case).
bool SelectorMatches(const CssSelector& selector, const pugi::xml_node& element);

// The element's name without the prefix "svg:"; empty for an element of
// another vocabulary.
std::string_view SvgElementName(const pugi::xml_node& element);

}  // namespace host::svg
