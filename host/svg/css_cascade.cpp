// Matching the sheets' rules to an element once, and the winner of each
// property among its declarations.
#include "host/svg/css_cascade.h"

#include <algorithm>
#include <tuple>

#include "host/svg/ascii_lower.h"
#include "host/svg/css_syntax.h"

namespace host::svg {

namespace {

// What the tree walk reads (and warns about where it is not carried).
constexpr std::string_view CARRIED[] = {
    "display", "visibility", "fill", "fill-rule", "fill-opacity", "opacity", "clip-path", "clip-rule", "mask", "mask-type",
    "filter", "stroke", "stroke-width", "stroke-linecap", "stroke-linejoin", "stroke-miterlimit", "stroke-dasharray",
    "stroke-dashoffset", "stroke-opacity", "vector-effect", "marker", "marker-start", "marker-mid", "marker-end",
    "transform", "overflow", "x", "y", "width", "height", "r", "rx", "ry", "cx", "cy", "d", "transform-origin",
    "transform-box"};

// The properties whose values are lengths, lists of them or numbers, with
// keywords at most: nothing in them whose case counts.
constexpr std::string_view LENGTHS[] = {"stroke-width", "stroke-dasharray", "stroke-dashoffset",
                                        "stroke-miterlimit", "x", "y", "width", "height", "r", "rx", "ry",
                                        "cx", "cy"};

// Colours, text and hints to a renderer: nothing of an outline.
constexpr std::string_view PAINT_ONLY[] = {
    "color", "stop-color", "stop-opacity", "flood-color", "flood-opacity", "lighting-color", "solid-color",
    "solid-opacity", "paint-order", "mix-blend-mode", "isolation", "color-interpolation",
    "color-interpolation-filters", "color-rendering", "color-profile", "shape-rendering", "text-rendering",
    "image-rendering", "buffered-rendering", "cursor", "pointer-events", "enable-background", "letter-spacing",
    "word-spacing", "writing-mode", "direction", "unicode-bidi", "dominant-baseline", "alignment-baseline",
    "baseline-shift", "text-anchor", "white-space", "kerning", "line-height", "inline-size", "shape-inside",
    "shape-padding", "shape-margin", "shape-subtract", "text-orientation", "user-select", "caret-color",
    "outline", "outline-color", "outline-style", "outline-width", "background", "background-color",
    "transition", "animation", "will-change", "touch-action", "content", "quotes"};

// Prefixes of families that only paint text or type.
constexpr std::string_view PAINT_ONLY_PREFIXES[] = {"font", "text-", "glyph-orientation-", "-"};

// An exact, case-sensitive comparison by linear search, so the tables may stand in any order, and
// a name in another case is not found.
bool Listed(std::string_view name, const std::string_view* begin, const std::string_view* end) {
    return std::find(begin, end, name) != end;
}

// Strips CSS white space from both ends and keeps what lies between; text that is all white space
// comes back empty.
std::string Trim(std::string_view text) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return std::string(text);
}

}  // namespace

// The exact names are looked up before the prefixes. The prefix "-" takes in both vendor
// properties (-webkit-...) and custom ones (--name). A name in no table falls through to
// NotCarried and so ends up in the warnings; a property newly read by the tree walk therefore has
// to be added to CARRIED too.
CssPropertyUse PropertyUse(std::string_view name) {
    if (Listed(name, std::begin(CARRIED), std::end(CARRIED))) return CssPropertyUse::Carried;
    if (Listed(name, std::begin(PAINT_ONLY), std::end(PAINT_ONLY))) return CssPropertyUse::PaintOnly;
    for (std::string_view prefix : PAINT_ONLY_PREFIXES) {
        if (name.substr(0, prefix.size()) == prefix) return CssPropertyUse::PaintOnly;
    }
    return CssPropertyUse::NotCarried;
}

// Sheets have to be added before the first call of Value: StyleOf keeps each element's winners,
// and adding a sheet does not renew them. The at-rules replace what notes held, while the other
// lists are appended to.
void StyleCascade::AddSheet(std::string_view text, SheetNotes* notes) {
    CssSheet sheet = ParseStyleSheet(text);
    notes->atRules = std::move(sheet.atRules);
    for (CssRule& rule : sheet.rules) {
        std::vector<CssSelector> selectors = ParseSelectorList(rule.prelude, &notes->unsupportedSelectors);
        // A rule left without a readable selector can match nothing, so it is dropped before its
        // properties are noted.
        if (selectors.empty()) continue;
        for (const CssDeclaration& declaration : rule.declarations) {
            if (PropertyUse(declaration.name) == CssPropertyUse::NotCarried) {
                notes->notCarriedProperties.push_back(declaration.name);
            }
        }
        // All selectors of a rule share one entry of rules_. Its index grows from sheet to sheet
        // and so doubles as the source order. The declarations are moved away here, which is why
        // the loop that notes their names comes first.
        std::size_t index = rules_.size();
        rules_.push_back(std::move(rule.declarations));
        for (CssSelector& selector : selectors) {
            // The cap counts the selectors of all sheets. A rule cut off here keeps the selectors
            // already filed, and the rest of the sheet is skipped.
            if (candidates_.size() >= CSS_MAX_SELECTORS) {
                notes->selectorsLimited = true;
                return;
            }
            std::size_t candidate = candidates_.size();
            // Each selector is filed under one key only, so an element collects it at most once:
            // g#a.b goes under the id a, .b.c under the class b. The filing has to precede the
            // move into candidates_, because last refers into the selector.
            const CssCompound& last = selector.compounds.back();
            if (!last.ids.empty()) byId_[last.ids.front()].push_back(candidate);
            else if (!last.classes.empty()) byClass_[last.classes.front()].push_back(candidate);
            else if (!last.type.empty()) byType_[last.type].push_back(candidate);
            else anyElement_.push_back(candidate);
            candidates_.push_back(Candidate{std::move(selector), index});
        }
    }
}

// Appends every selector that could match, judged by a single key of its rightmost compound;
// StyleOf still has to test each with SelectorMatches. The result is grouped by index, not in
// source order, so the winner must be found by comparing keys.
void StyleCascade::Candidates(const pugi::xml_node& element, std::vector<std::size_t>* out) const {
    auto add = [&](const std::unordered_map<std::string, std::vector<std::size_t>>& index, const std::string& key) {
        auto found = index.find(key);
        if (found != index.end()) out->insert(out->end(), found->second.begin(), found->second.end());
    };
    out->insert(out->end(), anyElement_.begin(), anyElement_.end());
    if (const char* id = element.attribute("id").value(); *id != '\0') add(byId_, id);
    add(byType_, std::string(SvgElementName(element)));
    // Each class once, though a class attribute may repeat one.
    std::string_view classes = element.attribute("class").value();
    // For class="a b a" the selectors under a are added once. A linear search is enough for the
    // few names an attribute holds.
    std::vector<std::string> seen;
    std::size_t at = 0;
    while (at < classes.size()) {
        std::size_t end = classes.find_first_of(" \t\n\r\f", at);
        if (end == std::string_view::npos) end = classes.size();
        if (end > at) {
            std::string name(classes.substr(at, end - at));
            if (std::find(seen.begin(), seen.end(), name) == seen.end()) {
                add(byClass_, name);
                seen.push_back(std::move(name));
            }
        }
        // Steps over the separator. After the last name this is one past the end of the text,
        // which ends the loop.
        at = end + 1;
    }
}

// Works out all of an element's winning declarations on the first request and keeps them under the
// node's address, so the document has to stay loaded and unchanged while the cascade is in use.
// References into an unordered_map survive later insertions, so the one returned stays good when
// other elements are added.
const StyleCascade::ElementStyle& StyleCascade::StyleOf(const pugi::xml_node& element) {
    auto cached = styles_.find(element.internal_object());
    if (cached != styles_.end()) return cached->second;
    ElementStyle style;
    auto offer = [&style](const CssDeclaration& declaration, Winner candidate) {
        // Compared from left to right: an !important declaration of a sheet (true, 0, ...) beats a
        // plain one of the style attribute (false, 1, ...), and specificity counts only between
        // declarations equal in both importance and origin.
        auto key = [](const Winner& w) { return std::tie(w.important, w.origin, w.specificity, w.order); };
        auto [place, inserted] = style.try_emplace(declaration.name, candidate);
        // With equal keys the later offer wins. try_emplace copies the candidate, so it is still
        // whole for this comparison.
        if (!inserted && key(place->second) <= key(candidate)) place->second = std::move(candidate);
    };
    if (!rules_.empty()) {
        std::vector<std::size_t> candidates;
        Candidates(element, &candidates);
        for (std::size_t index : candidates) {
            const Candidate& candidate = candidates_[index];
            if (!SelectorMatches(candidate.selector, element)) continue;
            const std::vector<CssDeclaration>& declarations = rules_[candidate.rule];
            // Rule 2, declaration 3 gets 2 * 65536 + 3 = 131075, below the 196608 of rule 3's
            // first declaration. The cap keeps a very long rule from running into the next rule's
            // numbers; declarations beyond it tie, and the later offer wins.
            for (std::size_t i = 0; i < declarations.size(); ++i) {
                // The source order: the rule's place, then the declaration's in it.
                std::size_t order = (candidate.rule << 16) + std::min<std::size_t>(i, 0xFFFF);
                offer(declarations[i],
                      Winner{declarations[i].value, declarations[i].important, 0, candidate.selector.specificity, order});
            }
        }
    }
    if (pugi::xml_attribute attribute = element.attribute("style")) {
        std::vector<CssDeclaration> declarations = ParseDeclarations(attribute.value());
        // Only notes from here on belong to this element, so a property repeated in its style
        // attribute is noted once, while the same property on another element gets its own note.
        const std::size_t noted = attributeNotes_.size();
        for (std::size_t i = 0; i < declarations.size(); ++i) {
            const std::string& name = declarations[i].name;
            if (PropertyUse(name) == CssPropertyUse::NotCarried &&
                std::none_of(attributeNotes_.begin() + static_cast<std::ptrdiff_t>(noted), attributeNotes_.end(),
                             [&](const AttributeNote& note) { return note.property == name; })) {
                attributeNotes_.push_back(AttributeNote{element, name});
            }
            // Origin 1 settles the contest with the sheets before specificity is reached, so an
            // empty specificity will do; the position alone orders the attribute's own
            // declarations.
            offer(declarations[i], Winner{declarations[i].value, declarations[i].important, 1, {}, i});
        }
    }
    return styles_.emplace(element.internal_object(), std::move(style)).first->second;
}

// Declarations are asked first, so a presentation attribute counts only where none names the
// property. With width="10" and a matching rule of width: 20PX the result is "20px", declared.
std::optional<CascadedValue> StyleCascade::Value(const pugi::xml_node& element, std::string_view property) {
    const ElementStyle& style = StyleOf(element);
    if (auto found = style.find(std::string(property)); found != style.end()) {
        // CSS's units and keywords have no case (20PX is 20px); SVG's
        // attributes keep theirs, so only a declaration's length is folded.
        if (Listed(property, std::begin(LENGTHS), std::end(LENGTHS))) {
            return CascadedValue{AsciiLower(found->second.value), true};
        }
        // Other values keep their case, since it can carry meaning: in path data M is absolute and
        // m relative.
        return CascadedValue{found->second.value, true};
    }
    // The property is a string_view that need not end in a null character, as pugixml's lookup by
    // name requires, so the names are compared one by one. An attribute that is present but empty
    // gives an empty value, not none.
    for (pugi::xml_attribute attribute : element.attributes()) {
        if (property == attribute.name()) return CascadedValue{Trim(attribute.value()), false};
    }
    return std::nullopt;
}

}  // namespace host::svg
