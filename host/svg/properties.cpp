// Style attributes and presentation attributes.
#include "host/svg/properties.h"

#include "host/svg/number_scan.h"

namespace host::svg {

namespace {

// Looks up one property of an element through the caller's attribute function. PropertyValue has
// StyleDeclaration search the style attribute first, cutting it at semicolons and each piece at
// its first colon, and asks for the attribute of that name only without a match. Results are
// copies, so they outlive the attribute text.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSvgSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSvgSpace(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

std::optional<std::string> StyleDeclaration(std::string_view style, std::string_view name) {
    std::optional<std::string> found;
    while (!style.empty()) {
        std::size_t end = style.find(';');
        std::string_view declaration = style.substr(0, end);
        // After the last declaration style becomes empty, which ends the loop; npos + 1 would wrap
        // to 0 and read the same text again.
        style = end == std::string_view::npos ? std::string_view{} : style.substr(end + 1);
        std::size_t colon = declaration.find(':');
        if (colon == std::string_view::npos || Trim(declaration.substr(0, colon)) != name) continue;
        std::string_view value = Trim(declaration.substr(colon + 1));
        std::size_t important = value.find("!important");
        if (important != std::string_view::npos) value = Trim(value.substr(0, important));
        found = std::string(value);
    }
    return found;
}

std::optional<std::string> PropertyValue(const AttributeLookup& attribute, std::string_view name) {
    if (std::optional<std::string_view> style = attribute("style")) {
        if (std::optional<std::string> declared = StyleDeclaration(*style, name)) return declared;
    }
    if (std::optional<std::string_view> value = attribute(name)) return std::string(Trim(*value));
    return std::nullopt;
}

}  // namespace host::svg
