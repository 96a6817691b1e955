// The field names of a document file, written once: the checking reader,
// the quick reader and the writer take them from here, and so do the
// places that problems are reported at ("paths[2].subpaths[0].closed").
//
// One namespace per kind of object. Each name is a character array, so
// that it can be compared, looked up or written as it stands; FIELDS lists
// an object's fields in one fixed order, the order in which a reader that
// numbers them counts them (FieldIndex).
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace host::field {

// The document: {"name", "rows", "columns", "resolution", "paths",
// "services"}; services may be left out.
namespace document {
inline constexpr char NAME[] = "name";
inline constexpr char ROWS[] = "rows";
inline constexpr char COLUMNS[] = "columns";
inline constexpr char RESOLUTION[] = "resolution";
inline constexpr char PATHS[] = "paths";
inline constexpr char SERVICES[] = "services";
inline constexpr std::array<std::string_view, 6> FIELDS = {NAME, ROWS, COLUMNS, RESOLUTION, PATHS, SERVICES};
}  // namespace document

// A resolution given for each direction (one number stands for both).
namespace resolution {
inline constexpr char HORIZONTAL[] = "horizontal";
inline constexpr char VERTICAL[] = "vertical";
inline constexpr std::array<std::string_view, 2> FIELDS = {HORIZONTAL, VERTICAL};
}  // namespace resolution

// The host services a document offers; either may be left out.
namespace services {
inline constexpr char PATH_COUNT[] = "pathCount";
inline constexpr char PATH_DATA[] = "pathData";
inline constexpr std::array<std::string_view, 2> FIELDS = {PATH_COUNT, PATH_DATA};
}  // namespace services

// An element of "paths": its name and exactly one of its three forms
// (knots by subpath, raw records, or no data at all).
namespace path {
inline constexpr char NAME[] = "name";
inline constexpr char SUBPATHS[] = "subpaths";
inline constexpr char RECORDS[] = "records";
inline constexpr char NULL_FORM[] = "null";
inline constexpr std::array<std::string_view, 4> FIELDS = {NAME, SUBPATHS, RECORDS, NULL_FORM};
}  // namespace path

// An element of a path's "subpaths".
namespace subpath {
inline constexpr char CLOSED[] = "closed";
inline constexpr char KNOTS[] = "knots";
inline constexpr std::array<std::string_view, 2> FIELDS = {CLOSED, KNOTS};
}  // namespace subpath

// An element of a subpath's "knots": the anchor, and the controls and
// smoothness, which may be left out.
namespace knot {
inline constexpr char ANCHOR[] = "anchor";
inline constexpr char IN[] = "in";
inline constexpr char OUT[] = "out";
inline constexpr char SMOOTH[] = "smooth";
inline constexpr std::array<std::string_view, 4> FIELDS = {ANCHOR, IN, OUT, SMOOTH};
}  // namespace knot

// The place of key among fields, or fields.size() when it is none of them.
template <std::size_t N>
constexpr std::size_t FieldIndex(std::string_view key, const std::array<std::string_view, N>& fields) {
    for (std::size_t i = 0; i < N; ++i) {
        if (fields[i] == key) return i;
    }
    return N;
}

}  // namespace host::field
