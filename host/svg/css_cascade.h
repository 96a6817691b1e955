// The cascade of a drawing's styles: for each element and property, the
// value that wins among its presentation attribute, the style sheets'
// rules that match it and its style attribute. From lowest to highest:
// the presentation attribute, the sheets (by specificity, then source
// order), the style attribute, then the !important declarations of the
// sheets and, above all, those of the style attribute. Inheritance is the
// tree walk's business.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "host/svg/css_selector.h"

namespace host::svg {

// Limits for a hostile style sheet.
constexpr std::size_t CSS_MAX_SELECTORS = 10000;  // selectors of all sheets together

// What the importer makes of a property.
enum class CssPropertyUse {
    Carried,     // the tree walk reads it: it decides what is drawn, and how
    PaintOnly,   // colours, text, rendering hints: nothing of an outline
    NotCarried,  // decides geometry the importer does not take from CSS
};
CssPropertyUse PropertyUse(std::string_view name);

struct CascadedValue {
    std::string value;     // trimmed
    bool declared = false; // from a declaration (CSS syntax), not a presentation attribute
};

class StyleCascade {
public:
    // What a style sheet held that is not used, for the warnings.
    struct SheetNotes {
        std::vector<std::string> unsupportedSelectors;
        std::vector<std::string> atRules;
        std::vector<std::string> notCarriedProperties;
        bool selectorsLimited = false;  // CSS_MAX_SELECTORS reached; the rest skipped
    };

    // Adds a style sheet's rules after those of the sheets before it.
    void AddSheet(std::string_view text, SheetNotes* notes);

    // The element's value of the property, or none when neither a
    // declaration nor an attribute gives one.
    std::optional<CascadedValue> Value(const pugi::xml_node& element, std::string_view property);

    // A property of an element's style attribute that the importer does
    // not take (PropertyUse NotCarried), for the warnings.
    struct AttributeNote {
        pugi::xml_node element;
        std::string property;
    };
    // The notes gathered since the last call, in the order the elements'
    // styles were first looked at (each element's style attribute is
    // read once).
    std::vector<AttributeNote> TakeAttributeNotes() { return std::exchange(attributeNotes_, {}); }

private:
    struct Candidate {
        CssSelector selector;
        std::size_t rule;  // into rules_, which also gives the source order
    };
    // The winning declaration of one property for one element.
    struct Winner {
        std::string value;
        bool important = false;
        int origin = 0;  // 0 a style sheet, 1 the style attribute
        std::array<int, 3> specificity{};
        std::size_t order = 0;
    };
    using ElementStyle = std::unordered_map<std::string, Winner>;

    const ElementStyle& StyleOf(const pugi::xml_node& element);
    void Candidates(const pugi::xml_node& element, std::vector<std::size_t>* out) const;

    std::vector<std::vector<CssDeclaration>> rules_;
    std::vector<Candidate> candidates_;
    // The candidates by their rightmost compound's first id, else first
    // class, else type; the rest go to every element.
    std::unordered_map<std::string, std::vector<std::size_t>> byId_;
    std::unordered_map<std::string, std::vector<std::size_t>> byClass_;
    std::unordered_map<std::string, std::vector<std::size_t>> byType_;
    std::vector<std::size_t> anyElement_;
    std::unordered_map<const void*, ElementStyle> styles_;
    std::vector<AttributeNote> attributeNotes_;
};

}  // namespace host::svg
