// The tests a switch makes of its children: systemLanguage against the
// user's languages, requiredExtensions (none is supported), and
// requiredFeatures (which SVG 2 no longer tests: always true).
#pragma once

#include <string>
#include <vector>

#include "host/svg/shapes.h"

namespace host::svg {

// The user's languages from a locale name as LANG gives it
// ("de_CH.UTF-8@euro" is "de-ch", then "de"), lower case; "en" when it is
// unset, empty, C or POSIX.
std::vector<std::string> UserLanguages(const char* locale);

// Whether an element passes its conditional attributes: a systemLanguage
// list holds a language whose first part is one of the user's (so "en-US"
// passes for "en-gb"), requiredExtensions names no extension.
bool ConditionsPass(const AttributeLookup& attribute, const std::vector<std::string>& languages);

}  // namespace host::svg
