// Reading document files: JSON text into a description, every field's
// presence and type checked, each problem reported with its place.
#include "host/document/document_json.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/document/document_build.h"
#include "host/document/document_fields.h"
#include "host/document/document_stream.h"
#include "host/document/hex_digit.h"

namespace host {

namespace {

using Json = nlohmann::json;

// Our documents nest eight levels deep (down to a knot's point); anything
// much deeper is no document.
constexpr int MAX_NESTING = 32;
// Whole numbers beyond this are not read as integers.
constexpr double WHOLE_NUMBER_LIMIT = 4611686018427387904.0;  // 2^62

// A problem found while reading, with its place already in the message.
struct DocumentProblem {
    std::string message;
};

// Throws instead of returning, so the first problem met ends the whole reading. ParseDocumentJson
// catches it, whether it came from a parser callback or from one of the readers below. An empty
// place stands for the outermost value.
[[noreturn]] void Refuse(const std::string& place, const std::string& reason) {
    throw DocumentProblem{(place.empty() ? std::string("the document") : place) + ": " + reason};
}

// Builds the dotted path used in messages: inside "paths[2]" the field "name" becomes
// "paths[2].name", while at the outermost object "rows" stays "rows", without a leading point.
std::string Field(const std::string& place, const char* name) {
    return place.empty() ? std::string(name) : place + "." + name;
}

// The index is shown counted from 0, unlike lines, columns and character positions, which count
// from 1.
std::string Indexed(const std::string& place, std::size_t index) {
    return place + "[" + std::to_string(index) + "]";
}

// Follows the parser through the text so that a repeated field, too deep a
// nesting or a number too large for a double can be reported with its place.
class PlaceTracker {
public:
    // Keeps frames_ in step with the parser, one frame for each container now open. The answer is
    // true for every event, because false would make the parser drop the value; a refusal leaves
    // by exception instead.
    bool Event(int depth, Json::parse_event_t event, const Json& parsed) {
        using E = Json::parse_event_t;
        switch (event) {
        case E::object_start:
        case E::array_start:
            // The outermost container starts at depth 0, so one starting at depth 31 is the 32nd
            // level and still accepted, and depth 32 is refused. This caps the nesting while the
            // text is being read, before the tree is complete.
            if (depth >= MAX_NESTING) Refuse(Current(), "nested more than " + std::to_string(MAX_NESTING) + " deep");
            // Must come before the push: ElementStarts judges the new element by the containers
            // around it, and its own frame would shift every depth by one.
            ElementStarts();
            frames_.push_back(Frame{event == E::array_start, 0, {}, {}});
            break;
        case E::key: {
            Frame& frame = frames_.back();
            const auto& key = parsed.get_ref<const std::string&>();
            // Repeats have to be caught during parsing. The finished object holds each key once,
            // so CheckFields and the readers could no longer tell that there were two.
            if (std::find(frame.keys.begin(), frame.keys.end(), key) != frame.keys.end()) {
                frame.key.clear();  // the place is the object that repeats it
                Refuse(Current(), "the field \"" + key + "\" appears twice");
            }
            frame.keys.push_back(key);
            // Stays set until the next key of the same object, so that Current can name this field
            // while its value, however deep, is being read.
            frame.key = key;
            break;
        }
        case E::object_end:
        case E::array_end:
            // The pop comes first so that the finished container is counted in the array around
            // it: when the object at paths[0] ends, the frame of "paths" goes from 0 to 1.
            frames_.pop_back();
            CountElement();
            break;
        case E::value:
            // A plain value has no separate start and end events, so both steps happen here, the
            // limit check before the count as for containers.
            ElementStarts();
            CountElement();
            break;
        }
        return true;
    }

    // Where the parser is: the field or element being read.
    std::string Current() const {
        // Joins the frames from the outermost inwards: an object at key "paths", an array with 2
        // elements finished and an object at key "name" give "paths[2].name". An object whose
        // first key has not been read yet adds nothing.
        std::string place;
        for (const Frame& frame : frames_) {
            if (frame.array) {
                place = Indexed(place, frame.count);
            } else if (!frame.key.empty()) {
                place = Field(place, frame.key.c_str());
            }
        }
        return place;
    }

private:
    // One open object or array. An array uses count and an object uses key and keys; the other
    // members stay at their initial values.
    struct Frame {
        bool array;
        // Being the number of finished elements, it is also the index, from 0, of the element now
        // being read.
        std::size_t count;  // elements of an array read so far
        std::string key;    // the field of an object being read
        std::vector<std::string> keys;  // a few: a linear search is quickest
    };

    void CountElement() {
        // Does nothing for a value held by an object or for the outermost value, as neither has an
        // index to advance.
        if (!frames_.empty() && frames_.back().array) ++frames_.back().count;
    }

    // Whether frames_[at] is the array of the field `name` of the object
    // before it.
    bool IsArrayOf(std::size_t at, const char* name) const {
        // Needs at to be 1 or more, since the frame before it is read too. The size test comes
        // first and keeps both lookups inside frames_.
        return frames_.size() > at && frames_[at].array && !frames_[at - 1].array && frames_[at - 1].key == name;
    }

    // The host's limits, told as soon as an element beyond one starts: the
    // elements of "paths" are paths, and those of a path's "subpaths" and
    // of their "knots" records of that path.
    void ElementStarts() {
        // The number of containers around the starting element. Inside the outermost object and
        // "paths" it is 2, for a path; the path's object and "subpaths" make it 4, for a subpath;
        // the subpath's object and "knots" make it 6, for a knot.
        const std::size_t depth = frames_.size();
        if (depth < 2 || !IsArrayOf(1, field::document::PATHS)) return;
        if (depth == 2) {
            // The count holds finished paths and the new one is not in it yet, so reaching the
            // maximum already means one path too many; hence >= here, against > for the records
            // below, which are counted first.
            if (frames_[1].count >= DOCUMENT_MAX_PATHS) throw DocumentProblem{TooManyPathsRefusal()};
            pathRecords_ = 0;
        } else if ((depth == 4 && IsArrayOf(3, field::path::SUBPATHS)) ||
                   (depth == 6 && IsArrayOf(3, field::path::SUBPATHS) && IsArrayOf(5, field::subpath::KNOTS))) {
            // A subpath takes one record and each of its knots another, so a subpath of 4 knots
            // adds 5. Exactly PATH_MAX_RECORDS is still accepted. Strings under a path's "records"
            // field are not counted here, as their array has another key.
            if (++pathRecords_ > PATH_MAX_RECORDS) throw DocumentProblem{TooManyRecordsRefusal(frames_[1].count)};
        }
    }

    std::vector<Frame> frames_;
    std::size_t pathRecords_ = 0;  // records of the path being read so far
};

// "line L, column C" of the character at index `at` (counted from 1; a
// line's end belongs to its line).
std::string DescribePosition(std::string_view text, std::size_t at) {
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < at; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(at - lineStart + 1);
}

// "line L, column C: syntax error ...", at the last character the parser
// read (counted from 1; a line's end belongs to its line), with the
// parser's own words for what it found.
std::string DescribeSyntaxError(std::string_view text, const Json::parse_error& problem) {
    std::string what = problem.what();
    // The parser's message opens with its own prefix and position. The cut is made at the first ":
    // " after "column ", which drops both in favour of the position worked out here; if either
    // mark is absent, the message is kept whole.
    std::size_t column = what.find("column ");
    std::size_t colon = column == std::string::npos ? std::string::npos : what.find(": ", column);
    std::string words = colon == std::string::npos ? what : what.substr(colon + 2);
    // problem.byte counts the characters read, the end of the text as one.
    std::size_t last = problem.byte == 0 ? 0 : std::min<std::size_t>(problem.byte - 1, text.size());
    // For a 10-byte text that stops too early, the end counts as byte 11 and last becomes 10, just
    // past the final character. The cap at text.size() keeps DescribePosition within the text.
    return DescribePosition(text, last) + ": " + words;
}

// FieldIndex answers N, the size of the list, for a name that is not in it. Objects are walked in
// key order, so of several unknown fields the first by name is reported, not the first in the
// text.
template <std::size_t N>
void CheckFields(const Json& object, const std::array<std::string_view, N>& known, const std::string& place) {
    for (const auto& [key, value] : object.items()) {
        if (field::FieldIndex(key, known) == N) Refuse(place, "unknown field \"" + key + "\"");
    }
}

// The reference points into the parsed tree and lasts as long as the tree does. A field written as
// null counts as present here; the type check of the reader that receives it refuses it.
const Json& Require(const Json& object, const char* name, const std::string& place) {
    auto found = object.find(name);
    if (found == object.end()) Refuse(place, "the field \"" + std::string(name) + "\" is missing");
    return *found;
}

std::string Describe(const Json& value) {
    switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::object: return "an object";
    case Json::value_t::array: return "an array";
    case Json::value_t::string: return "a string";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return "a number";
    default: return std::string("a value of type ") + value.type_name();
    }
}

// Names the type found, not the value itself, so a message stays short even when a large object
// stands in the wrong place.
void Expect(bool ok, const Json& value, const char* expected, const std::string& place) {
    if (!ok) Refuse(place, std::string("expected ") + expected + ", found " + Describe(value));
}

const Json& ExpectObject(const Json& value, const std::string& place) {
    Expect(value.is_object(), value, "an object", place);
    return value;
}

const Json& ExpectArray(const Json& value, const std::string& place) {
    Expect(value.is_array(), value, "an array", place);
    return value;
}

std::string ReadString(const Json& value, const std::string& place) {
    Expect(value.is_string(), value, "a string", place);
    return value.get<std::string>();
}

bool ReadBool(const Json& value, const std::string& place) {
    Expect(value.is_boolean(), value, "true or false", place);
    return value.get<bool>();
}

double ReadNumber(const Json& value, const std::string& place) {
    // Whole numbers are accepted too and converted; beyond 2^53 the double may be the nearest
    // neighbour instead of the exact number.
    Expect(value.is_number(), value, "a number", place);
    return value.get<double>();
}

// A pixel count: a whole number (written with or without a fraction).
std::int64_t ReadPixelCount(const Json& value, const std::string& place) {
    Expect(value.is_number(), value, "a whole number", place);
    // The parser stores a whole number with a minus sign as signed and one without as unsigned,
    // and is_number_integer holds for both, hence the second test. Negative counts pass through
    // here, as the range is BuildDocument's to check.
    if (value.is_number_integer() && !value.is_number_unsigned()) return value.get<std::int64_t>();
    if (value.is_number_unsigned()) {
        auto count = value.get<std::uint64_t>();
        // Compared while still unsigned: a count above the signed range would turn negative in the
        // cast. Zero passes and is left to BuildDocument.
        if (count <= static_cast<std::uint64_t>(DOCUMENT_MAX_PIXELS)) return static_cast<std::int64_t>(count);
        Refuse(place, std::to_string(count) + " is outside 1 to " + std::to_string(DOCUMENT_MAX_PIXELS) + " pixels");
    }
    double number = value.get<double>();
    // Numbers written with a fraction or an exponent arrive as doubles: 100.0 and 1e2 both become
    // 100, while 100.5 is refused.
    if (number != std::trunc(number)) Refuse(place, FormatNumber(number) + " is not a whole number of pixels");
    // Converting a double that does not fit std::int64_t is undefined behaviour, so this test has
    // to precede the cast. The limit of 2^62 is exact as a double and lies well inside the range.
    if (std::fabs(number) >= WHOLE_NUMBER_LIMIT) {
        Refuse(place, FormatNumber(number) + " is outside 1 to " + std::to_string(DOCUMENT_MAX_PIXELS) + " pixels");
    }
    return static_cast<std::int64_t>(number);
}

PixelPoint ReadPoint(const Json& value, const std::string& place) {
    // The length is checked before value[0] and value[1] are touched, because indexing a constant
    // array past its end is undefined. A list of three numbers is reported as "found an array".
    Expect(value.is_array() && value.size() == 2, value, "a point [x, y]", place);
    PixelPoint point;
    point.x = ReadNumber(value[0], Indexed(place, 0));
    point.y = ReadNumber(value[1], Indexed(place, 1));
    return point;
}

KnotDescription ReadKnot(const Json& value, const std::string& place) {
    ExpectObject(value, place);
    CheckFields(value, field::knot::FIELDS, place);
    KnotDescription knot;
    knot.anchor = ReadPoint(Require(value, field::knot::ANCHOR, place), Field(place, field::knot::ANCHOR));
    // A control left out stays unset in the description instead of being filled with the anchor.
    // Writing it as null is not the same as leaving it out: the field is then present and
    // ReadPoint refuses it.
    if (value.contains(field::knot::IN)) {
        knot.in = ReadPoint(value.at(field::knot::IN), Field(place, field::knot::IN));
    }
    if (value.contains(field::knot::OUT)) {
        knot.out = ReadPoint(value.at(field::knot::OUT), Field(place, field::knot::OUT));
    }
    if (value.contains(field::knot::SMOOTH)) {
        knot.smooth = ReadBool(value.at(field::knot::SMOOTH), Field(place, field::knot::SMOOTH));
    }
    return knot;
}

SubpathDescription ReadSubpath(const Json& value, const std::string& place) {
    ExpectObject(value, place);
    CheckFields(value, field::subpath::FIELDS, place);
    SubpathDescription subpath;
    subpath.closed = ReadBool(Require(value, field::subpath::CLOSED, place), Field(place, field::subpath::CLOSED));
    std::string knotsPlace = Field(place, field::subpath::KNOTS);
    const Json& knots = ExpectArray(Require(value, field::subpath::KNOTS, place), knotsPlace);
    // The size is already bounded: PlaceTracker refuses a path with too many records while the
    // text is parsed, before this runs.
    subpath.knots.reserve(knots.size());
    for (std::size_t i = 0; i < knots.size(); ++i) subpath.knots.push_back(ReadKnot(knots[i], Indexed(knotsPlace, i)));
    return subpath;
}

// Hex digits in pairs, whitespace allowed anywhere between them. A digit
// left over at the end of one string pairs with the first of the next.
void AppendHexBytes(const std::string& text, const std::string& place, std::vector<std::uint8_t>* bytes,
                    int* pendingDigit) {
    // The caller owns pendingDigit, which is negative when no digit is waiting; 0 cannot serve as
    // that mark, being a digit itself. The strings "00 0" and "4" together give the bytes 00 and
    // 04.
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
        int digit = HexDigit(c);
        if (digit < 0) {
            auto code = static_cast<unsigned char>(c);
            // A byte outside printable ASCII is described in words, so that the message holds no
            // control character and no broken piece of a UTF-8 sequence.
            std::string shown = code >= 0x20 && code < 0x7F ? std::string("\"") + c + "\"" : "a control or non-ASCII byte";
            Refuse(place, shown + " at character " + std::to_string(i + 1) + " is not a hex digit");
        }
        if (*pendingDigit < 0) {
            *pendingDigit = digit;
        } else {
            // The first digit of a pair is the high one: "A3" gives 10 * 16 + 3 = 163.
            bytes->push_back(static_cast<std::uint8_t>(*pendingDigit * 16 + digit));
            *pendingDigit = -1;
        }
    }
}

std::vector<std::uint8_t> ReadRecords(const Json& value, const std::string& place) {
    Expect(value.is_string() || value.is_array(), value, "a string of hex digits or an array of them", place);
    std::vector<std::uint8_t> bytes;
    // Shared by all strings of an array, so a byte may be split between two of them; only the
    // total number of digits must be even, which is checked after the last string.
    int pendingDigit = -1;
    if (value.is_string()) {
        AppendHexBytes(value.get_ref<const std::string&>(), place, &bytes, &pendingDigit);
    } else {
        for (std::size_t i = 0; i < value.size(); ++i) {
            AppendHexBytes(ReadString(value[i], Indexed(place, i)), Indexed(place, i), &bytes, &pendingDigit);
        }
    }
    if (pendingDigit >= 0) Refuse(place, "an odd number of hex digits; each byte takes two");
    return bytes;
}

PathDescription ReadPath(const Json& value, const std::string& place) {
    ExpectObject(value, place);
    CheckFields(value, field::path::FIELDS, place);
    PathDescription path;
    path.name = ReadString(Require(value, field::path::NAME, place), Field(place, field::path::NAME));
    // Counts the fields that are present, whatever their values: "records" together with "null":
    // false makes 2 and is refused.
    int forms = int(value.contains(field::path::SUBPATHS)) + int(value.contains(field::path::RECORDS)) +
                int(value.contains(field::path::NULL_FORM));
    if (forms != 1) {
        Refuse(place, std::string("give exactly one of \"") + field::path::SUBPATHS + "\", \"" + field::path::RECORDS +
                          "\" and \"" + field::path::NULL_FORM + "\"");
    }
    if (value.contains(field::path::SUBPATHS)) {
        std::string subpathsPlace = Field(place, field::path::SUBPATHS);
        const Json& subpaths = ExpectArray(value.at(field::path::SUBPATHS), subpathsPlace);
        path.form = PathForm::Knots;
        for (std::size_t i = 0; i < subpaths.size(); ++i) {
            path.subpaths.push_back(ReadSubpath(subpaths[i], Indexed(subpathsPlace, i)));
        }
    } else if (value.contains(field::path::RECORDS)) {
        path.form = PathForm::Records;
        path.records = ReadRecords(value.at(field::path::RECORDS), Field(place, field::path::RECORDS));
    } else {
        // Reached only when "null" is the one form present, so at() finds it.
        if (!ReadBool(value.at(field::path::NULL_FORM), Field(place, field::path::NULL_FORM))) {
            Refuse(Field(place, field::path::NULL_FORM), "only true is meaningful; leave the field out otherwise");
        }
        path.form = PathForm::Null;
    }
    return path;
}

void ReadResolution(const Json& value, DocumentDescription* description) {
    // The short form gives both directions the same value: 72 sets hResolution and vResolution to
    // 72.
    if (value.is_number()) {
        description->hResolution = value.get<double>();
        description->vResolution = description->hResolution;
        return;
    }
    const std::string place = field::document::RESOLUTION;
    const std::string expected = std::string("a number or {\"") + field::resolution::HORIZONTAL + "\": h, \"" +
                                 field::resolution::VERTICAL + "\": v}";
    Expect(value.is_object(), value, expected.c_str(), place);
    CheckFields(value, field::resolution::FIELDS, place);
    description->hResolution = ReadNumber(Require(value, field::resolution::HORIZONTAL, place),
                                          Field(place, field::resolution::HORIZONTAL));
    description->vResolution = ReadNumber(Require(value, field::resolution::VERTICAL, place),
                                          Field(place, field::resolution::VERTICAL));
}

void ReadServices(const Json& value, DocumentDescription* description) {
    const std::string place = field::document::SERVICES;
    ExpectObject(value, place);
    CheckFields(value, field::services::FIELDS, place);
    // A service that is not mentioned keeps the value the description already has.
    if (value.contains(field::services::PATH_COUNT)) {
        description->offersPathCount =
            ReadBool(value.at(field::services::PATH_COUNT), Field(place, field::services::PATH_COUNT));
    }
    if (value.contains(field::services::PATH_DATA)) {
        description->offersPathData =
            ReadBool(value.at(field::services::PATH_DATA), Field(place, field::services::PATH_DATA));
    }
}

// The order of the steps decides which problem is told when there are several: an unknown field
// comes before a missing one, and the size and resolution before anything wrong inside the paths.
DocumentDescription ReadDescription(const Json& root) {
    ExpectObject(root, "");
    CheckFields(root, field::document::FIELDS, "");
    DocumentDescription description;
    description.name = ReadString(Require(root, field::document::NAME, ""), field::document::NAME);
    description.rows = ReadPixelCount(Require(root, field::document::ROWS, ""), field::document::ROWS);
    description.columns = ReadPixelCount(Require(root, field::document::COLUMNS, ""), field::document::COLUMNS);
    ReadResolution(Require(root, field::document::RESOLUTION, ""), &description);
    const std::string pathsPlace = field::document::PATHS;
    const Json& paths = ExpectArray(Require(root, field::document::PATHS, ""), pathsPlace);
    description.paths.reserve(paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i) {
        description.paths.push_back(ReadPath(paths[i], Indexed(pathsPlace, i)));
    }
    if (root.contains(field::document::SERVICES)) ReadServices(root.at(field::document::SERVICES), &description);
    return description;
}

}  // namespace

bool ParseDocumentJson(std::string_view text, DocumentDescription* description, std::string* error) {
    // The parser would take a NUL byte for the end of the text and leave
    // whatever follows it unread.
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        *error = "not valid JSON: " + DescribePosition(text, nul) + ": a NUL byte, which a document never holds";
        return false;
    }
    // Declared outside the try block because the handler for a number out of range asks it for the
    // place. The parser throws before reporting such a number, so the tracker still stands at the
    // field or element that holds it.
    PlaceTracker tracker;
    // The handlers go from the particular to the general: parse_error and out_of_range both derive
    // from Json::exception, which would catch them if it came first. *description is assigned
    // after everything has been read, so a refusal leaves it as it was.
    try {
        Json root = Json::parse(
            text.begin(), text.end(),
            [&tracker](int depth, Json::parse_event_t event, Json& parsed) {
                return tracker.Event(depth, event, parsed);
            },
            /*allow_exceptions=*/true, /*ignore_comments=*/true);
        *description = ReadDescription(root);
        return true;
    } catch (const DocumentProblem& problem) {
        *error = problem.message;
    } catch (const Json::parse_error& problem) {
        *error = "not valid JSON: " + DescribeSyntaxError(text, problem);
    } catch (const Json::out_of_range&) {
        // The only one the parser throws: a number beyond a double's range.
        std::string place = tracker.Current();
        *error = (place.empty() ? std::string("the document") : place) + ": a number too large to read";
    } catch (const Json::exception& problem) {
        *error = std::string("not a readable document: ") + problem.what();
    }
    return false;
}

bool ParseDocument(std::string_view text, Document* document, std::string* error) {
    // Read and Refused are final, and with Refused the error set by the quick pass stands. Left
    // falls through to the checking pass, which starts again from the beginning of the same text.
    switch (StreamDocumentText(text, document, error)) {
    case StreamOutcome::Read: return true;
    case StreamOutcome::Refused: return false;
    case StreamOutcome::Left: break;
    }
    DocumentDescription description;
    // BuildDocument runs only if the parse succeeded, so the error of a failed parse is not
    // overwritten.
    return ParseDocumentJson(text, &description, error) && BuildDocument(description, document, error);
}

}  // namespace host
