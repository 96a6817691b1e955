// The quick reading of a document: a scan that finds the paths in a window
// of the text, simdjson's on-demand parser for each path and for the rest,
// and records built as the knots arrive. Anything unexpected answers no;
// the checking pass then says what and where.
#include "host/document/document_stream.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <vector>

#include <simdjson.h>

#include "entry/host_records.h"
#include "host/document/document_build.h"
#include "host/document/document_fields.h"
#include "host/document/document_name.h"
#include "host/document/document_number.h"

namespace host {

namespace {

namespace od = simdjson::ondemand;

// Good documents nest eight levels deep (the root, paths, a path, its
// subpaths, a subpath, its knots, a knot, a point); anything deeper is
// refused by the checking pass.
constexpr int DOCUMENT_DEPTH = 8;
// How much text is read at a time.
constexpr std::size_t READ_SIZE = std::size_t{1} << 20;
// The text of one path may not be longer than this; a path of 2520 knots
// written in full with generous spacing takes well under 1 MiB.
constexpr std::size_t PATH_TEXT_LIMIT = std::size_t{64} << 20;

// ---- One path, parsed on its own ---------------------------------------------

// The sizes a path's points are divided by, known before the first path.
struct ImageSize {
    std::int64_t rows = 0;
    std::int64_t columns = 0;
};

// key is name exactly, as written (a key written with escapes is not: the
// checking pass reads those). The parser has checked that a quote ends the
// key, so the bytes compared are inside the text.
bool KeyIs(od::raw_json_string key, std::string_view name) {
    const char* raw = key.raw();
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (raw[i] != name[i]) return false;
    }
    return raw[name.size()] == '"';
}

// The place of key among an object's fields, or fields.size() when it is
// none of them.
template <std::size_t N>
std::size_t FieldOf(od::raw_json_string key, const std::array<std::string_view, N>& fields) {
    for (std::size_t i = 0; i < N; ++i) {
        if (KeyIs(key, fields[i])) return i;
    }
    return N;
}

// A number, read from its text by the reader the checking pass agrees with
// (any length, correctly rounded); only blanks may follow it in its token.
bool ReadNumber(od::value value, double* number) {
    const std::string_view token = value.raw_json_token();
    const char* end = token.data() + token.size();
    const NumberResult read = ReadDocumentNumber(token.data(), end, number);
    if (read.status != NumberStatus::Read) return false;
    for (const char* at = read.end; at < end; ++at) {
        if (*at != ' ' && *at != '\t' && *at != '\n' && *at != '\r') return false;
    }
    return true;
}

bool ReadBool(od::value value, bool* flag) { return !value.get_bool().get(*flag); }

// A point [x, y] as the PathCoords of a record, vertical first.
bool ReadPoint(od::value value, ImageSize size, std::uint8_t* at) {
    od::array point;
    if (value.get_array().get(point)) return false;
    double xy[2];
    int count = 0;
    for (auto element : point) {
        od::value coordinate;
        if (element.get(coordinate) || count == 2 || !ReadNumber(coordinate, &xy[count])) return false;
        ++count;
    }
    if (count != 2) return false;
    const std::optional<std::int32_t> h = PixelsToPathCoord(xy[0], size.columns);
    const std::optional<std::int32_t> v = PixelsToPathCoord(xy[1], size.rows);
    if (!h || !v) return false;
    PutRecordLong(at, *v);
    PutRecordLong(at + 4, *h);
    return true;
}

// One knot as one record appended to records.
bool ReadKnot(od::value value, bool closed, ImageSize size, std::vector<std::uint8_t>* records) {
    od::object knot;
    if (value.get_object().get(knot)) return false;
    std::uint8_t record[PATH_RECORD_SIZE] = {};
    bool seen[4] = {false, false, false, false};  // anchor, in, out, smooth
    bool smooth = false;
    for (auto field : knot) {
        od::raw_json_string key;
        od::value content;
        if (field.key().get(key) || field.value().get(content)) return false;
        const std::size_t which = FieldOf(key, field::knot::FIELDS);
        if (which == field::knot::FIELDS.size()) return false;
        if (seen[which]) return false;
        seen[which] = true;
        static constexpr unsigned OFFSETS[3] = {PathRecordLayout::anchor, PathRecordLayout::precedingControl,
                                                PathRecordLayout::leavingControl};
        if (which < 3 ? !ReadPoint(content, size, record + OFFSETS[which]) : !ReadBool(content, &smooth)) {
            return false;
        }
    }
    if (!seen[0]) return false;
    // In and out default to the anchor.
    if (!seen[1]) std::memcpy(record + PathRecordLayout::precedingControl, record + PathRecordLayout::anchor, 8);
    if (!seen[2]) std::memcpy(record + PathRecordLayout::leavingControl, record + PathRecordLayout::anchor, 8);
    PutRecordWord(record + PathRecordLayout::recordType, KnotRecordType(closed, smooth));
    records->insert(records->end(), record, record + PATH_RECORD_SIZE);
    return records->size() <= PATH_MAX_BYTES;
}

// Whether a path of these records has room for one more; *overLimit set
// when it has not.
bool RoomForOneMore(const std::vector<std::uint8_t>& records, bool* overLimit) {
    *overLimit = records.size() + PATH_RECORD_SIZE > PATH_MAX_BYTES;
    return !*overLimit;
}

// The knots of a subpath: its length record (room for which the caller
// has found), then one record per knot.
bool ReadKnots(od::value value, bool closed, ImageSize size, std::vector<std::uint8_t>* records, bool* overLimit) {
    od::array knots;
    if (value.get_array().get(knots)) return false;
    const std::size_t lengthAt = records->size();
    records->resize(lengthAt + PATH_RECORD_SIZE, 0);
    std::size_t count = 0;
    for (auto element : knots) {
        od::value knot;
        if (!RoomForOneMore(*records, overLimit) || element.get(knot) || !ReadKnot(knot, closed, size, records)) {
            return false;
        }
        ++count;
    }
    std::uint8_t* length = records->data() + lengthAt;
    PutRecordWord(length + PathRecordLayout::recordType, closed ? RECORD_CLOSED_LENGTH : RECORD_OPEN_LENGTH);
    PutRecordWord(length + PathRecordLayout::knotCount, static_cast<std::int16_t>(count));
    return true;
}

// {"closed": ..., "knots": [...]}. "closed" decides the knots' types, so a
// subpath that names its knots first is read twice.
bool ReadSubpath(od::value value, ImageSize size, std::vector<std::uint8_t>* records, bool* overLimit) {
    od::object subpath;
    if (value.get_object().get(subpath)) return false;
    bool closed = false;
    bool seenClosed = false;
    bool seenKnots = false;
    for (auto field : subpath) {
        od::raw_json_string key;
        od::value content;
        if (field.key().get(key) || field.value().get(content)) return false;
        if (KeyIs(key, field::subpath::CLOSED) && !seenClosed) {
            if (!ReadBool(content, &closed)) return false;
            seenClosed = true;
        } else if (KeyIs(key, field::subpath::KNOTS) && !seenKnots && seenClosed) {
            if (!ReadKnots(content, closed, size, records, overLimit)) return false;
            seenKnots = true;
        } else {
            return false;
        }
    }
    return seenClosed && seenKnots;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool AppendHex(std::string_view text, std::vector<std::uint8_t>* bytes, int* pending) {
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
        const int digit = HexDigit(c);
        if (digit < 0) return false;
        if (*pending < 0) {
            *pending = digit;
        } else {
            bytes->push_back(static_cast<std::uint8_t>(*pending * 16 + digit));
            *pending = -1;
            if (bytes->size() > PATH_MAX_BYTES) return false;
        }
    }
    return true;
}

bool ReadRecords(od::value value, std::vector<std::uint8_t>* bytes) {
    od::json_type type;
    if (value.type().get(type)) return false;
    int pending = -1;
    std::string_view text;
    if (type == od::json_type::string) {
        if (value.get_string().get(text) || !AppendHex(text, bytes, &pending)) return false;
    } else if (type == od::json_type::array) {
        od::array parts;
        if (value.get_array().get(parts)) return false;
        for (auto part : parts) {
            if (part.get_string().get(text) || !AppendHex(text, bytes, &pending)) return false;
        }
    } else {
        return false;
    }
    return pending < 0;
}

// One element of "paths", a JSON text of its own. *overLimit is set when
// the path has more records than a path holds.
bool ReadPath(od::parser& parser, const char* text, std::size_t length, std::size_t room, ImageSize size,
              DocumentPath* path, bool* overLimit) {
    od::document document;
    od::object object;
    if (parser.iterate(text, length, room).get(document) || document.get_object().get(object)) return false;
    enum Form { NONE, KNOTS, RECORDS, NULL_HANDLE };
    Form form = NONE;
    bool seenName = false;
    std::vector<std::uint8_t> records;
    for (auto field : object) {
        od::raw_json_string key;
        od::value content;
        if (field.key().get(key) || field.value().get(content)) return false;
        if (KeyIs(key, field::path::NAME) && !seenName) {
            std::string_view name;
            std::string ignored;
            if (content.get_string().get(name)) return false;
            path->name.assign(name);
            if (!CheckName(path->name, "", &ignored)) return false;
            seenName = true;
            continue;
        }
        if (form != NONE) return false;
        if (KeyIs(key, field::path::SUBPATHS)) {
            od::array subpaths;
            if (content.get_array().get(subpaths)) return false;
            // Room for as many records as the text can hold, at most a
            // path's: a knot takes 16 characters or more ({"anchor":[0,0]}),
            // so its records are built where they stay, with no copy.
            records.reserve(std::min(PATH_MAX_BYTES, (length / 16 + 1) * PATH_RECORD_SIZE));
            for (auto element : subpaths) {
                od::value subpath;
                if (!RoomForOneMore(records, overLimit) || element.get(subpath) ||
                    !ReadSubpath(subpath, size, &records, overLimit)) {
                    return false;
                }
            }
            form = KNOTS;
        } else if (KeyIs(key, field::path::RECORDS)) {
            if (!ReadRecords(content, &records)) return false;
            form = RECORDS;
        } else if (KeyIs(key, field::path::NULL_FORM)) {
            bool flag = false;
            if (!ReadBool(content, &flag) || !flag) return false;
            form = NULL_HANDLE;
        } else {
            return false;
        }
    }
    if (!seenName || form == NONE) return false;
    if (form == NULL_HANDLE) {
        path->records.reset();
    } else {
        path->records = std::move(records);
    }
    return true;
}

// ---- The rest of the document ----------------------------------------------------

// The root object with "paths" emptied: name, sizes, resolutions and services,
// checked as the checking pass checks them.
bool ReadRoot(od::parser& parser, const std::string& skeleton, Document* document) {
    simdjson::padded_string text(skeleton);
    od::document root;
    od::object object;
    if (parser.iterate(text).get(root) || root.get_object().get(object)) return false;
    std::string ignored;
    bool seen[6] = {};  // name, rows, columns, resolution, paths, services
    for (auto field : object) {
        od::raw_json_string key;
        od::value content;
        if (field.key().get(key) || field.value().get(content)) return false;
        const std::size_t which = FieldOf(key, field::document::FIELDS);
        if (which == field::document::FIELDS.size()) return false;
        if (seen[which]) return false;
        seen[which] = true;
        switch (which) {
        case 0: {
            std::string_view name;
            if (content.get_string().get(name)) return false;
            document->name.assign(name);
            if (!CheckName(document->name, "", &ignored) || !CheckDocumentName(document->name, "", &ignored)) {
                return false;
            }
            break;
        }
        case 1:
        case 2: {
            double pixels = 0;
            if (!ReadNumber(content, &pixels) || !(pixels >= 1 && pixels <= DOCUMENT_MAX_PIXELS) ||
                pixels != static_cast<double>(static_cast<std::int16_t>(pixels))) {
                return false;
            }
            (which == 1 ? document->rows : document->columns) = static_cast<std::int16_t>(pixels);
            break;
        }
        case 3: {
            od::json_type type;
            double h = 0;
            double v = 0;
            if (content.type().get(type)) return false;
            if (type == od::json_type::number) {
                if (!ReadNumber(content, &h)) return false;
                v = h;
            } else {
                od::object pair;
                bool seenH = false;
                bool seenV = false;
                if (content.get_object().get(pair)) return false;
                for (auto part : pair) {
                    od::raw_json_string partKey;
                    od::value partValue;
                    if (part.key().get(partKey) || part.value().get(partValue)) return false;
                    if (KeyIs(partKey, field::resolution::HORIZONTAL) && !seenH) {
                        if (!ReadNumber(partValue, &h)) return false;
                        seenH = true;
                    } else if (KeyIs(partKey, field::resolution::VERTICAL) && !seenV) {
                        if (!ReadNumber(partValue, &v)) return false;
                        seenV = true;
                    } else {
                        return false;
                    }
                }
                if (!seenH || !seenV) return false;
            }
            if (!ConvertResolution(h, "", &document->hResolution, &ignored) ||
                !ConvertResolution(v, "", &document->vResolution, &ignored)) {
                return false;
            }
            break;
        }
        case 4: {
            // Emptied by the scan: its elements are read already.
            od::array paths;
            if (content.get_array().get(paths)) return false;
            bool empty = false;
            if (paths.is_empty().get(empty) || !empty) return false;
            break;
        }
        default: {
            od::object services;
            bool seenCount = false;
            bool seenData = false;
            if (content.get_object().get(services)) return false;
            for (auto part : services) {
                od::raw_json_string partKey;
                od::value partValue;
                if (part.key().get(partKey) || part.value().get(partValue)) return false;
                if (KeyIs(partKey, field::services::PATH_COUNT) && !seenCount) {
                    if (!ReadBool(partValue, &document->offersPathCount)) return false;
                    seenCount = true;
                } else if (KeyIs(partKey, field::services::PATH_DATA) && !seenData) {
                    if (!ReadBool(partValue, &document->offersPathData)) return false;
                    seenData = true;
                } else {
                    return false;
                }
            }
            break;
        }
        }
    }
    return seen[0] && seen[1] && seen[2] && seen[3] && seen[4];
}

// ---- The scan ---------------------------------------------------------------------

// Follows the text a character at a time: strings, comments (blanked where
// they stand, so that the parser sees blanks) and nesting. Everything
// outside the elements of "paths" goes to the skeleton; each element is
// handed over whole as soon as it closes.
class PathScan {
public:
    PathScan(od::parser& parser, Document* document) : parser_(parser), document_(document) {}

    // Scans window[from, end); window has SIMDJSON_PADDING readable bytes
    // beyond end. False as soon as the text is not what a good document
    // holds.
    bool Scan(char* window, std::size_t from, std::size_t end);
    // Where the element being read starts in the window (npos: none).
    std::size_t ElementStart() const { return region_ == Region::ELEMENT ? elementStart_ : npos; }
    // The window's bytes before from are gone; positions move down.
    void Shift(std::size_t from) {
        if (region_ != Region::ELEMENT) return;
        elementStart_ -= from;
        if (mode_ == Mode::SLASH) slashAt_ -= from;
    }
    // After the last byte: the whole document was scanned and read.
    bool Finish();
    // Why the scan stopped, when the text went beyond a limit ("" when the
    // scan only left the text to the checking pass).
    const std::string& Refusal() const { return refusal_; }

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

private:
    enum class Mode { CODE, STRING, ESCAPE, SLASH, LINE_COMMENT, BLOCK_COMMENT, BLOCK_STAR };
    // Where a character stands: in the skeleton, between the elements of
    // "paths", or inside one of them.
    enum class Region { SKELETON, BETWEEN, ELEMENT };
    // Between the elements: what may come next.
    enum class Next { ELEMENT_OR_END, COMMA_OR_END, ELEMENT };

    bool Code(char* window, std::size_t at);
    std::size_t SkipInsideElement(const unsigned char* bytes, std::size_t at, std::size_t end);
    std::size_t SkipBlocksInsideElement(const unsigned char* bytes, std::size_t at, std::size_t end);
    bool Open(std::size_t at, char c);
    bool Close(char* window, std::size_t at, char c);
    void Keep(char c) {
        if (region_ == Region::SKELETON) skeleton_.push_back(c);
    }
    bool SizesKnown();
    // Inside a path's text, an object opened as an element of an array at
    // depth 4 is a subpath (the only array of objects in a path), one at
    // depth 6 a knot: each is one record of the path. Counts c if it opens
    // one; false, counting nothing, when the path has all its records
    // already, for the character-by-character scan to refuse it.
    bool CountRecord(char c) {
        if (c != '{' || (depth_ != 4 && depth_ != 6)) return true;
        if (elementRecords_ == PATH_MAX_RECORDS) return false;
        ++elementRecords_;
        return true;
    }
    bool Refuse(std::string reason) {
        refusal_ = std::move(reason);
        return false;
    }

    od::parser& parser_;
    Document* document_;
    Mode mode_ = Mode::CODE;
    Region region_ = Region::SKELETON;
    Next next_ = Next::ELEMENT_OR_END;
    char stack_[DOCUMENT_DEPTH + 1] = {};
    int depth_ = 0;
    bool rootDone_ = false;
    bool pathsSeen_ = false;
    std::size_t slashAt_ = 0;        // the "/" that may open a comment
    std::size_t elementStart_ = 0;
    // Keys of the root object, for finding "paths".
    bool keyExpected_ = false;
    bool inKey_ = false;
    std::string key_;
    std::string valueKey_;  // the key whose value comes next ("" when none)
    std::string skeleton_;
    ImageSize size_;
    std::string refusal_;
    std::size_t elementRecords_ = 0;  // records of the path being scanned so far
};

// The characters that matter inside a path's text outside its strings:
// quotes, a comment's "/" and brackets. Everything else is the parser's.
constexpr bool IsElementMark(unsigned char c) {
    return c == '"' || c == '/' || c == '{' || c == '}' || c == '[' || c == ']';
}
struct MarkTable {
    bool element[256] = {};
    bool string[256] = {};  // what ends or escapes within a string
    constexpr MarkTable() {
        for (int c = 0; c < 256; ++c) {
            element[c] = IsElementMark(static_cast<unsigned char>(c));
            string[c] = c == '"' || c == '\\';
        }
    }
};
constexpr MarkTable MARKS;

// The first mark of a path's text at or after at (end when none).
std::size_t NextElementMark(const unsigned char* bytes, std::size_t at, std::size_t end) {
#if defined(__SSE2__)
    // 16 characters at a time: '[' and ']' with bit 5 set are '{' and '}'.
    const __m128i bit5 = _mm_set1_epi8(0x20);
    const __m128i open = _mm_set1_epi8('{');
    const __m128i close = _mm_set1_epi8('}');
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i slash = _mm_set1_epi8('/');
    while (at + 16 <= end) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
        const __m128i folded = _mm_or_si128(chunk, bit5);
        const __m128i marks = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(folded, open), _mm_cmpeq_epi8(folded, close)),
            _mm_or_si128(_mm_cmpeq_epi8(chunk, quote), _mm_cmpeq_epi8(chunk, slash)));
        const int mask = _mm_movemask_epi8(marks);
        if (mask != 0) return at + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
        at += 16;
    }
#endif
    while (at < end && !MARKS.element[bytes[at]]) ++at;
    return at;
}

// The first quote or backslash at or after at (end when none).
std::size_t NextStringMark(const unsigned char* bytes, std::size_t at, std::size_t end) {
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    while (at + 16 <= end) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
        const int mask =
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, quote), _mm_cmpeq_epi8(chunk, backslash)));
        if (mask != 0) return at + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
        at += 16;
    }
#endif
    while (at < end && !MARKS.string[bytes[at]]) ++at;
    return at;
}

// Inside a path's text, outside comments: strings skipped whole, brackets
// counted. Stops at the path's end, at a comment, or at the window's end,
// and answers where; everything else is left to the character-by-character
// scan.
std::size_t PathScan::SkipInsideElement(const unsigned char* bytes, std::size_t at, std::size_t end) {
    while (at < end) {
        at = NextElementMark(bytes, at, end);
        if (at == end) return end;
        const unsigned char c = bytes[at];
        if (c == '"') {
            std::size_t close = NextStringMark(bytes, at + 1, end);
            if (close == end || bytes[close] != '"') return at;  // an escape, or the window ends
            at = close + 1;
        } else if (c == '{' || c == '[') {
            if (depth_ == DOCUMENT_DEPTH || !CountRecord(c)) return at;
            stack_[depth_++] = static_cast<char>(c);
            ++at;
        } else if ((c == '}' || c == ']') && depth_ > 3 && stack_[depth_ - 1] == (c == '}' ? '{' : '[')) {
            --depth_;
            ++at;
        } else {
            return at;  // a comment, a mismatch or the path's own end
        }
    }
    return at;
}

#if defined(__SSE2__)
// One bit per byte of the 64 at bytes: those equal to c.
std::uint64_t ByteMask(const unsigned char* bytes, char c) {
    const __m128i wanted = _mm_set1_epi8(c);
    std::uint64_t mask = 0;
    for (int part = 0; part < 4; ++part) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * part));
        mask |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, wanted))))
                << (16 * part);
    }
    return mask;
}

// Each bit set when an odd number of bits at or below it are: the bytes
// from an opening quote up to (not with) its closing one.
std::uint64_t InsideQuotes(std::uint64_t quotes) {
    for (int shift = 1; shift < 64; shift *= 2) quotes ^= quotes << shift;
    return quotes;
}
#endif

// SkipInsideElement 64 characters at a time, for blocks without escapes or
// comments: the quotes give the strings, and the brackets outside them are
// counted in order. Leaves the rest (and any block with a backslash or a
// "/") to SkipInsideElement; a string open at the last block's end leaves
// the scan in it.
std::size_t PathScan::SkipBlocksInsideElement(const unsigned char* bytes, std::size_t at, std::size_t end) {
#if defined(__SSE2__)
    std::uint64_t inString = 0;  // all ones while a string runs on from the block before
    while (at + 64 <= end) {
        const unsigned char* block = bytes + at;
        if ((ByteMask(block, '\\') | ByteMask(block, '/')) != 0) break;
        const std::uint64_t strings = InsideQuotes(ByteMask(block, '"')) ^ inString;
        const std::uint64_t brackets = (ByteMask(block, '{') | ByteMask(block, '}') | ByteMask(block, '[') |
                                        ByteMask(block, ']')) & ~strings;
        for (std::uint64_t left = brackets; left != 0; left &= left - 1) {
            const std::size_t here = at + static_cast<std::size_t>(__builtin_ctzll(left));
            const unsigned char c = bytes[here];
            if (c == '{' || c == '[') {
                if (depth_ == DOCUMENT_DEPTH || !CountRecord(c)) return here;
                stack_[depth_++] = static_cast<char>(c);
            } else if (depth_ > 3 && stack_[depth_ - 1] == (c == '}' ? '{' : '[')) {
                --depth_;
            } else {
                return here;  // a mismatch or the path's own end
            }
        }
        inString = (strings >> 63) != 0 ? ~std::uint64_t{0} : 0;
        at += 64;
    }
    if (inString != 0) {
        mode_ = Mode::STRING;
        return at;
    }
#endif
    return SkipInsideElement(bytes, at, end);
}

bool PathScan::Scan(char* window, std::size_t from, std::size_t end) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(window);
    for (std::size_t at = from; at < end; ++at) {
        // The bulk of the text lies inside paths: skip what the scan need
        // not look at.
        if (mode_ == Mode::CODE && region_ == Region::ELEMENT) {
            at = SkipBlocksInsideElement(bytes, at, end);
            if (at == end) break;
        }
        const char c = window[at];
        switch (mode_) {
        case Mode::CODE:
            if (!Code(window, at)) return false;
            break;
        case Mode::STRING:
            if (c == '"') {
                mode_ = Mode::CODE;
                inKey_ = false;
            } else if (c == '\\') {
                mode_ = Mode::ESCAPE;
            } else if (inKey_ && key_.size() < 16) {
                key_.push_back(c);
            }
            Keep(c);
            break;
        case Mode::ESCAPE:
            // "paths" written with escapes is left to the checking pass.
            if (inKey_) key_ = "\\";
            mode_ = Mode::STRING;
            Keep(c);
            break;
        case Mode::SLASH:
            if (c != '/' && c != '*') return false;
            // The "/" was kept as it came: blank it where it went.
            if (region_ == Region::SKELETON) skeleton_.back() = ' ';
            else if (region_ == Region::ELEMENT) window[slashAt_] = ' ';
            window[at] = ' ';
            Keep(' ');
            mode_ = c == '/' ? Mode::LINE_COMMENT : Mode::BLOCK_COMMENT;
            break;
        case Mode::LINE_COMMENT:
            // A NUL byte is refused wherever it stands.
            if (c == '\0') return false;
            if (c == '\n' || c == '\r') mode_ = Mode::CODE;
            window[at] = c == '\n' || c == '\r' ? c : ' ';
            Keep(window[at]);
            break;
        case Mode::BLOCK_COMMENT:
        case Mode::BLOCK_STAR:
            if (c == '\0') return false;
            if (mode_ == Mode::BLOCK_STAR && c == '/') mode_ = Mode::CODE;
            else mode_ = c == '*' ? Mode::BLOCK_STAR : Mode::BLOCK_COMMENT;
            window[at] = ' ';
            Keep(' ');
            break;
        }
    }
    return true;
}

bool PathScan::Code(char* window, std::size_t at) {
    const char c = window[at];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
        Keep(c);
        return true;
    }
    if (c == '/') {
        mode_ = Mode::SLASH;
        slashAt_ = at;
        Keep(c);
        return true;
    }
    if (rootDone_) return false;
    if (depth_ == 0 && c != '{') return false;
    if (region_ == Region::BETWEEN) {
        if (c == ',' && next_ == Next::COMMA_OR_END) {
            next_ = Next::ELEMENT;
            return true;
        }
        if (c == ']' && next_ != Next::ELEMENT) return Close(window, at, c);
        if (c != '{' || next_ == Next::COMMA_OR_END) return false;
    }
    if (depth_ == 1 && region_ == Region::SKELETON) {
        // The root object: keys, and which key a value belongs to.
        if (c == '"' && keyExpected_) {
            keyExpected_ = false;
            inKey_ = true;
            key_.clear();
        } else if (c == ':') {
            valueKey_ = key_;
            Keep(c);
            return true;
        } else if (c == ',') {
            keyExpected_ = true;
            valueKey_.clear();
            Keep(c);
            return true;
        }
    }
    if (c == '"') {
        mode_ = Mode::STRING;
        Keep(c);
        return true;
    }
    if (c == '{' || c == '[') return Open(at, c);
    if (c == '}' || c == ']') return Close(window, at, c);
    Keep(c);
    return true;
}

bool PathScan::Open(std::size_t at, char c) {
    if (depth_ == DOCUMENT_DEPTH) return false;
    if (region_ == Region::ELEMENT && !CountRecord(c)) {
        return Refuse(TooManyRecordsRefusal(document_->paths.size()));
    }
    stack_[depth_++] = c;
    if (region_ == Region::BETWEEN) {
        if (document_->paths.size() >= DOCUMENT_MAX_PATHS) return Refuse(TooManyPathsRefusal());
        region_ = Region::ELEMENT;
        elementStart_ = at;
        elementRecords_ = 0;
        return true;
    }
    Keep(c);
    if (depth_ == 1) {
        keyExpected_ = true;
    } else if (depth_ == 2 && region_ == Region::SKELETON && c == '[' && valueKey_ == field::document::PATHS) {
        if (pathsSeen_ || !SizesKnown()) return false;
        pathsSeen_ = true;
        region_ = Region::BETWEEN;
        next_ = Next::ELEMENT_OR_END;
    }
    return true;
}

bool PathScan::Close(char* window, std::size_t at, char c) {
    if (depth_ == 0 || stack_[depth_ - 1] != (c == '}' ? '{' : '[')) return false;
    --depth_;
    if (region_ == Region::ELEMENT) {
        if (depth_ > 2) return true;
        // The element is whole: read it.
        const std::size_t length = at + 1 - elementStart_;
        DocumentPath& path = document_->paths.emplace_back();
        bool overLimit = false;
        if (!ReadPath(parser_, window + elementStart_, length, length + simdjson::SIMDJSON_PADDING, size_, &path,
                      &overLimit)) {
            return overLimit ? Refuse(TooManyRecordsRefusal(document_->paths.size() - 1)) : false;
        }
        region_ = Region::BETWEEN;
        next_ = Next::COMMA_OR_END;
        return true;
    }
    if (region_ == Region::BETWEEN) region_ = Region::SKELETON;
    Keep(c);
    if (depth_ == 0) rootDone_ = true;
    return true;
}

// The root's fields before "paths" as a document of their own: they must
// give the image's size, which every point is divided by.
bool PathScan::SizesKnown() {
    std::string before = skeleton_;
    before.append("]}");
    od::parser parser;
    // The fields after "paths" are not known yet: only the sizes count
    // here, the whole root is read at the end.
    simdjson::padded_string text(before);
    od::document root;
    od::object object;
    if (parser.iterate(text).get(root) || root.get_object().get(object)) return false;
    for (auto field : object) {
        od::raw_json_string key;
        od::value content;
        if (field.key().get(key) || field.value().get(content)) return false;
        // Other fields are skipped unread here.
        double pixels = 0;
        if (KeyIs(key, field::document::ROWS) || KeyIs(key, field::document::COLUMNS)) {
            if (!ReadNumber(content, &pixels) || !(pixels >= 1 && pixels <= DOCUMENT_MAX_PIXELS)) return false;
            (KeyIs(key, field::document::ROWS) ? size_.rows : size_.columns) = static_cast<std::int64_t>(pixels);
        }
    }
    return size_.rows > 0 && size_.columns > 0;
}

bool PathScan::Finish() {
    if (!rootDone_ || (mode_ != Mode::CODE && mode_ != Mode::LINE_COMMENT)) return false;
    if (!ReadRoot(parser_, skeleton_, document_)) return false;
    // The sizes the paths were built with are the document's.
    return document_->rows == size_.rows && document_->columns == size_.columns;
}

}  // namespace

StreamOutcome StreamDocument(const DocumentSource& source, Document* document, std::string* refusal) {
    Document built;
    od::parser parser;
    PathScan scan(parser, &built);
    auto stopped = [&] {
        if (scan.Refusal().empty()) return StreamOutcome::Left;
        *refusal = scan.Refusal();
        return StreamOutcome::Refused;
    };
    // The window is filled by reading, never zeroed first.
    std::unique_ptr<char[]> window(new char[READ_SIZE + simdjson::SIMDJSON_PADDING]);
    std::size_t windowSize = READ_SIZE + simdjson::SIMDJSON_PADDING;
    std::size_t end = 0;
    std::uintmax_t total = 0;
    for (;;) {
        // Room for one more read, with the parser's padding behind it.
        if (windowSize < end + READ_SIZE + simdjson::SIMDJSON_PADDING) {
            if (end > PATH_TEXT_LIMIT) return StreamOutcome::Left;
            const std::size_t larger = end + READ_SIZE + simdjson::SIMDJSON_PADDING;
            std::unique_ptr<char[]> grown(new char[larger]);
            std::memcpy(grown.get(), window.get(), end);
            window = std::move(grown);
            windowSize = larger;
        }
        const long got = source(window.get() + end, READ_SIZE);
        if (got < 0) return StreamOutcome::Left;
        if (got == 0) break;
        total += static_cast<std::uintmax_t>(got);
        if (total > MAX_DOCUMENT_BYTES) {
            *refusal = TooLargeRefusal();
            return StreamOutcome::Refused;
        }
        const std::size_t from = end;
        end += static_cast<std::size_t>(got);
        std::memset(window.get() + end, ' ', simdjson::SIMDJSON_PADDING);
        if (!scan.Scan(window.get(), from, end)) return stopped();
        // Only the element being read stays in the window.
        std::size_t keep = scan.ElementStart();
        if (keep == PathScan::npos) keep = end;
        std::memmove(window.get(), window.get() + keep, end - keep);
        scan.Shift(keep);
        end -= keep;
    }
    if (!scan.Finish()) return StreamOutcome::Left;
    *document = std::move(built);
    return StreamOutcome::Read;
}

StreamOutcome StreamDocumentText(std::string_view text, Document* document, std::string* refusal) {
    std::size_t at = 0;
    return StreamDocument(
        [&](char* into, std::size_t room) {
            const std::size_t n = std::min(room, text.size() - at);
            std::memcpy(into, text.data() + at, n);
            at += n;
            return static_cast<long>(n);
        },
        document, refusal);
}

bool StreamDocument(const DocumentSource& source, Document* document) {
    std::string refusal;
    return StreamDocument(source, document, &refusal) == StreamOutcome::Read;
}

bool StreamDocumentText(std::string_view text, Document* document) {
    std::string refusal;
    return StreamDocumentText(text, document, &refusal) == StreamOutcome::Read;
}

}  // namespace host
