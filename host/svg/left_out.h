// What an import did not carry over, gathered so that each kind of thing
// is reported once, with the places where it was found.
#pragma once

#include <string>
#include <vector>

namespace host::svg {

class LeftOut {
public:
    // what: the feature ("text", "gradient fill"); place: the element.
    void Add(const std::string& what, const std::string& place);
    // One line per feature, in the order first seen: "text not carried
    // over: text 1, text \"title\" and 2 more places".
    std::vector<std::string> Lines() const;

private:
    struct Feature {
        std::string what;
        std::vector<std::string> places;  // the first few
        std::size_t count = 0;
    };
    std::vector<Feature> features_;
};

}  // namespace host::svg
