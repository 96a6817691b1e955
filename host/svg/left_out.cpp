// Gathering and wording what was not carried over.
#include "host/svg/left_out.h"

namespace host::svg {

namespace {

// Places past this many are counted but not named.
constexpr std::size_t PLACES_NAMED = 3;

}  // namespace

void LeftOut::Add(const std::string& what, const std::string& place) {
    Feature* feature = nullptr;
    // At most one entry can match, because a new one is appended only when its text is not there
    // yet.
    for (Feature& known : features_) {
        if (known.what == what) feature = &known;
    }
    if (feature == nullptr) feature = &features_.emplace_back(Feature{what, {}, 0});
    // A place already named leaves the count as it is.
    for (const std::string& known : feature->places) {
        if (known == place) return;
    }
    if (feature->places.size() < PLACES_NAMED) feature->places.push_back(place);
    ++feature->count;
}

std::vector<std::string> LeftOut::Lines() const {
    std::vector<std::string> lines;
    for (const Feature& feature : features_) {
        std::string line = feature.what + " not carried over: ";
        for (std::size_t i = 0; i < feature.places.size(); ++i) line += (i > 0 ? ", " : "") + feature.places[i];
        // Five different places give three names and a count of 5, so the line ends in "and 2
        // more".
        if (feature.count > feature.places.size()) {
            line += " and " + std::to_string(feature.count - feature.places.size()) + " more";
        }
        lines.push_back(line);
    }
    return lines;
}

}  // namespace host::svg
