// Languages and the conditional attributes.
#include "host/svg/switch_conditions.h"

#include <string_view>

#include "host/svg/ascii_lower.h"

namespace host::svg {

namespace {

// The comma counts as a space, so "en, de" and "en de" split alike.
bool IsListSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ','; }

// The first part of a language tag: "en" of "en-US".
std::string_view Primary(std::string_view tag) { return tag.substr(0, tag.find('-')); }

}  // namespace

std::vector<std::string> UserLanguages(const char* locale) {
    std::string_view name = locale == nullptr ? std::string_view{} : std::string_view(locale);
    // Cut before the comparison below, so that "C.UTF-8" is recognised as C and gives "en".
    name = name.substr(0, name.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX") return {"en"};
    std::string tag = AsciiLower(name);
    for (char& c : tag) {
        if (c == '_') c = '-';
    }
    std::vector<std::string> languages{tag};
    // Added when it differs from the full tag, so "de" yields one entry and not two.
    if (std::string primary(Primary(tag)); primary != tag) languages.push_back(primary);
    return languages;
}

bool ConditionsPass(const AttributeLookup& attribute, const std::vector<std::string>& languages) {
    if (std::optional<std::string_view> extensions = attribute("requiredExtensions")) {
        for (char c : *extensions) {
            // One character that is not a separator already names an extension; an empty attribute
            // passes.
            if (!IsListSpace(c)) return false;
        }
    }
    std::optional<std::string_view> wanted = attribute("systemLanguage");
    // An absent attribute passes, but an empty one runs through the loop without a match and
    // fails.
    if (!wanted) return true;
    std::string_view list = *wanted;
    std::size_t at = 0;
    while (at < list.size()) {
        while (at < list.size() && IsListSpace(list[at])) ++at;
        std::size_t end = at;
        while (end < list.size() && !IsListSpace(list[end])) ++end;
        std::string tag = AsciiLower(list.substr(at, end - at));
        for (const std::string& language : languages) {
            // Trailing separators leave an empty tag, which must not match. Just the tag is
            // lowered here, so the languages must come in lower case, as UserLanguages gives them.
            if (!tag.empty() && Primary(tag) == Primary(language)) return true;
        }
        at = end;
    }
    return false;
}

}  // namespace host::svg
