// The conditions a switch tests: the user's languages from LANG, and which
// conditional attributes pass. Not tested here: which child a switch draws
// (the switch drawing does that).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "host/svg/switch_conditions.h"

namespace {

using host::svg::ConditionsPass;
using host::svg::UserLanguages;

// Checks two functions that work as a pair: UserLanguages turns a locale name into a list of
// language tags, and ConditionsPass weighs an element's conditional attributes against such a
// list. The second test writes its list by hand, so a fault in reading the locale does not disturb
// it. Both run over tables of cases and share no state.
TEST(SwitchConditions, TheUsersLanguagesComeFromTheLocaleName) {
    struct Case {
        const char* locale;
        std::vector<std::string> languages;
    };
    // The encoding and modifier are dropped, the rest is lowercased with a hyphen, and the bare
    // language follows: de_CH.UTF-8@euro gives de-ch, then de.
    const Case cases[] = {
        {nullptr, {"en"}},          {"", {"en"}},           {"C", {"en"}},
        {"POSIX", {"en"}},          {"fr", {"fr"}},         {"de_CH.UTF-8@euro", {"de-ch", "de"}},
        {"pt_BR", {"pt-br", "pt"}}, {"en_GB.UTF-8", {"en-gb", "en"}},
    };
    for (const Case& c : cases) EXPECT_EQ(UserLanguages(c.locale), c.languages) << (c.locale ? c.locale : "unset");
}

TEST(SwitchConditions, AnElementPassesWhenALanguageAndEveryExtensionDo) {
    const std::vector<std::string> british{"en-gb", "en"};
    struct Case {
        std::map<std::string, std::string> attributes;
        bool passes;
    };
    // A user's language matches a listed one in any case, whole or up to a hyphen: en matches
    // EN-us, but e matches nothing. An empty systemLanguage fails, while an empty
    // requiredExtensions passes.
    const Case cases[] = {
        {{}, true},
        {{{"systemLanguage", "en"}}, true},
        {{{"systemLanguage", "EN-us"}}, true},
        {{{"systemLanguage", "fr,  en-AU"}}, true},
        {{{"systemLanguage", "fr"}}, false},
        {{{"systemLanguage", "e"}}, false},
        {{{"systemLanguage", ""}}, false},
        {{{"requiredExtensions", ""}}, true},
        {{{"requiredExtensions", "http://example.org/x"}}, false},
        {{{"requiredFeatures", "http://www.w3.org/TR/SVG11/feature#Shape"}}, true},
        {{{"systemLanguage", "en"}, {"requiredExtensions", "http://example.org/x"}}, false},
    };
    for (const Case& c : cases) {
        // An absent attribute must stay distinct from an empty one, because an absent
        // systemLanguage passes and an empty one fails.
        auto lookup = [&](std::string_view name) -> std::optional<std::string_view> {
            auto found = c.attributes.find(std::string(name));
            if (found == c.attributes.end()) return std::nullopt;
            return std::string_view(found->second);
        };
        std::string shown;
        for (const auto& [name, value] : c.attributes) shown += name + "=\"" + value + "\" ";
        EXPECT_EQ(ConditionsPass(lookup, british), c.passes) << shown;
    }
}

}  // namespace
