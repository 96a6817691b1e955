// The quick reading of a document: one pass over its text, a window at a
// time. Each value is read where it stands, each knot goes straight into
// its record, and nothing is looked at twice. Anything unexpected answers
// no; the checking pass then says what and where.
//
// The parser is written for the document's own grammar, not for JSON at
// large: a general parser would first have to index a value's whole text
// (a second scan of every byte, and the text of a path held whole), where
// this one knows at every character what may come next.
#include "host/document/document_stream.h"

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "entry/host_records.h"
#include "host/document/document_build.h"
#include "host/document/document_fields.h"
#include "host/document/document_name.h"
#include "host/document/document_number.h"
#include "host/document/hex_digit.h"
#include "host/document/utf8_append.h"

namespace host {

namespace {

// How much text is asked for at a time.
constexpr std::size_t READ_SIZE = std::size_t{1} << 20;
// The same for a thread that reads a stretch of the paths.
constexpr std::size_t RUN_READ_SIZE = std::size_t{256} << 10;
// Behind the text in the window stand this many NUL bytes. No token of a
// document holds a NUL, and the reader refuses one wherever it stands, so
// every loop over a token stops at the window's end without counting.
constexpr std::size_t SENTINEL_BYTES = 64;
// A single token (a string, a number) may not be longer than this; the
// window grows to hold the longest one.
constexpr std::size_t TOKEN_LIMIT = std::size_t{64} << 20;

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr bool EIGHT_AT_A_TIME = true;
#else
constexpr bool EIGHT_AT_A_TIME = false;
#endif

// The fields of one object: their names, and for the names of up to
// seven characters, each with its closing quote, the little-endian word of
// the bytes that follow a key's opening quote and the mask of those bytes
// (0 for a longer name).
template <std::size_t N>
struct FieldTable {
    const std::array<std::string_view, N>& names;
    std::uint64_t word[N] = {};
    std::uint64_t mask[N] = {};
    constexpr explicit FieldTable(const std::array<std::string_view, N>& list) : names(list) {
        for (std::size_t i = 0; i < N; ++i) {
            if (list[i].size() > 7) continue;
            for (std::size_t k = 0; k <= list[i].size(); ++k) {
                const auto c = static_cast<unsigned char>(k < list[i].size() ? list[i][k] : '"');
                word[i] |= std::uint64_t{c} << (8 * k);
                mask[i] |= std::uint64_t{0xFF} << (8 * k);
            }
        }
    }
};
constexpr FieldTable ROOT_TABLE(field::document::FIELDS);
constexpr FieldTable PATH_TABLE(field::path::FIELDS);
constexpr FieldTable SUBPATH_TABLE(field::subpath::FIELDS);
constexpr FieldTable KNOT_TABLE(field::knot::FIELDS);
constexpr FieldTable RESOLUTION_TABLE(field::resolution::FIELDS);
constexpr FieldTable SERVICE_TABLE(field::services::FIELDS);

struct CharacterTable {
    bool blank[256] = {};
    bool number[256] = {};  // what a number's text may hold
    constexpr CharacterTable() {
        for (char c : {' ', '\t', '\n', '\r'}) blank[static_cast<unsigned char>(c)] = true;
        for (char c : {'-', '+', '.', 'e', 'E'}) number[static_cast<unsigned char>(c)] = true;
        for (int c = '0'; c <= '9'; ++c) number[c] = true;
    }
};
constexpr CharacterTable CHARACTERS;

inline bool IsBlank(char c) { return CHARACTERS.blank[static_cast<unsigned char>(c)]; }

// Appends the bytes the hex digits of text spell; false for what is not
// a digit or a blank, and once the bytes reach beyond limit.
bool AppendHex(std::string_view text, std::vector<std::uint8_t>* bytes, int* pending, std::size_t limit) {
    for (char c : text) {
        if (IsBlank(c)) continue;
        const int digit = HexDigit(c);
        if (digit < 0) return false;
        if (*pending < 0) {
            *pending = digit;
        } else {
            bytes->push_back(static_cast<std::uint8_t>(*pending * 16 + digit));
            *pending = -1;
            if (bytes->size() > limit) return false;
        }
    }
    return true;
}

// Four hex digits at p as a number; -1 when they are not.
int HexQuad(const char* p) {
    int value = 0;
    for (int i = 0; i < 4; ++i) {
        const int digit = HexDigit(p[i]);
        if (digit < 0) return -1;
        value = value * 16 + digit;
    }
    return value;
}

// The length of the UTF-8 sequence that starts at p, within [p, end); 0
// when it is not one (overlong forms, surrogates and code points beyond
// U+10FFFF are not).
std::size_t Utf8Length(const unsigned char* p, const unsigned char* end) {
    const unsigned char c = p[0];
    std::size_t length;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        if (c == 0xE0) low = 0xA0;
        if (c == 0xED) high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        if (c == 0xF0) low = 0x90;
        if (c == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (static_cast<std::size_t>(end - p) < length || p[1] < low || p[1] > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (p[i] < 0x80 || p[i] > 0xBF) return 0;
    }
    return length;
}

// The text of a JSON string between its quotes, [at, end), decoded into
// *out: escapes resolved, UTF-8 checked. False for a control character, an
// escape JSON does not know, a surrogate not in its pair, or bytes that are
// not UTF-8.
bool DecodeString(const char* at, const char* end, std::string* out) {
    out->clear();
    const auto* p = reinterpret_cast<const unsigned char*>(at);
    const auto* stop = reinterpret_cast<const unsigned char*>(end);
    while (p < stop) {
        const unsigned char c = *p;
        if (c >= 0x20 && c < 0x80 && c != '\\') {
            out->push_back(static_cast<char>(c));
            ++p;
        } else if (c >= 0x80) {
            const std::size_t length = Utf8Length(p, stop);
            if (length == 0) return false;
            out->append(reinterpret_cast<const char*>(p), length);
            p += length;
        } else if (c != '\\' || p + 1 >= stop) {
            return false;
        } else {
            const unsigned char e = p[1];
            p += 2;
            switch (e) {
            case '"': out->push_back('"'); break;
            case '\\': out->push_back('\\'); break;
            case '/': out->push_back('/'); break;
            case 'b': out->push_back('\b'); break;
            case 'f': out->push_back('\f'); break;
            case 'n': out->push_back('\n'); break;
            case 'r': out->push_back('\r'); break;
            case 't': out->push_back('\t'); break;
            case 'u': {
                if (stop - p < 4) return false;
                int code = HexQuad(reinterpret_cast<const char*>(p));
                p += 4;
                if (code < 0 || (code >= 0xDC00 && code <= 0xDFFF)) return false;
                if (code >= 0xD800 && code <= 0xDBFF) {
                    // A high surrogate: its low one must follow.
                    if (stop - p < 6 || p[0] != '\\' || p[1] != 'u') return false;
                    const int low = HexQuad(reinterpret_cast<const char*>(p + 2));
                    if (low < 0xDC00 || low > 0xDFFF) return false;
                    p += 6;
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                }
                AppendUtf8(static_cast<std::uint32_t>(code), out);
                break;
            }
            default: return false;
            }
        }
    }
    return true;
}

// ---- The reader ---------------------------------------------------------------

// Reads a document from its source. The window holds the text from the
// token being read to the end of what has been read; whatever lies before
// that token is gone. Every value is read by the function of its place in
// the document, which knows what it must find there.
// Fills up to room bytes at `at` with the text from offset on: how many, 0
// at the end, -1 when the text cannot be read. A reader of a stream reads
// on where it stopped and is never asked for another offset.
using PlacedSource = std::function<long(std::uint64_t offset, char* at, std::size_t room)>;

// One run of paths read by one reader: the paths whose "{" stands in a
// stretch of the text, one after another.
// A path of a run: its records stand in the run's bytes, from begin on.
struct RunPath {
    std::string name;
    bool null = false;  // the null handle: no records
    std::size_t begin = 0;
    std::size_t size = 0;
};

struct PathRun {
    static constexpr std::uint64_t NONE = ~std::uint64_t{0};
    std::uint64_t start = NONE;  // the offset of the first path's "{" (NONE: no path found)
    std::uint64_t end = NONE;    // the offset of the "{" of the first path not read, or of the "]" of "paths"
    bool closed = false;         // "paths" ends at end
    bool failed = false;         // the run stopped at a path this pass does not read
    std::size_t begun = 0;       // paths whose "{" was reached, the one that failed among them
    bool tooManyRecords = false;  // the last path begun goes beyond a path's records
    std::vector<RunPath> paths;
    std::vector<std::uint8_t> bytes;  // the records of every path, one after another
};

class QuickReader {
public:
    // readSize: how much text is asked for at a time.
    QuickReader(PlacedSource source, Document* document, std::size_t readSize = READ_SIZE)
        : source_(std::move(source)), document_(document), readSize_(readSize) {
        buffer_.reset(new char[readSize_ + SENTINEL_BYTES]);
        capacity_ = readSize_;
        at_ = buffer_.get();
        end_ = at_;
        std::memset(end_, 0, SENTINEL_BYTES);
    }

    // The whole text as a document. False when this pass leaves it, or
    // refuses it (then Refusal() says why).
    bool ReadDocument();
    const std::string& Refusal() const { return refusal_; }

    // Paths read by several threads: the text's size, how many threads
    // and the stretch of text each is given at a time. Without this, or
    // with one thread, the paths are read in turn.
    void ReadPathsInParallel(std::uint64_t size, unsigned threads, std::size_t stretch) {
        textSize_ = size;
        threads_ = threads;
        stretch_ = std::max<std::size_t>(stretch, 1);
    }
    // Told how far the text is read, as it goes on.
    void TellProgress(std::function<void(std::uint64_t)> progress) { progress_ = std::move(progress); }

    // The paths from offset on (a "{" when known is true; otherwise the
    // first "{" at or after offset that opens a path followed by "," or
    // "]"), in the image of the given sizes, up to the first path whose "{"
    // stands at or beyond stop. Their records go into bytes, emptied
    // first, which the run then holds: a buffer used again keeps its room.
    PathRun ReadRun(std::uint64_t offset, std::uint64_t stop, bool known, const PathCoordAxis& rows,
                    const PathCoordAxis& columns, std::vector<std::uint8_t> bytes);

private:
    // Reads on: keeps the window from at_, moved to its start, and appends
    // what the source gives. False when the text has ended or cannot be
    // read further (then the reading stops: a read failed, a token grew
    // beyond its limit, or the text beyond the host's).
    bool Fill();
    void Progress(std::uint64_t done) {
        if (!progress_ || done <= told_) return;
        told_ = done;
        progress_(done);
    }
    // The offset in the text of at_.
    std::uint64_t Offset() const { return position_ - static_cast<std::uint64_t>(end_ - at_); }
    // Reads on from offset, the window emptied.
    void Restart(std::uint64_t offset) {
        at_ = buffer_.get();
        end_ = at_;
        std::memset(end_, 0, SENTINEL_BYTES);
        position_ = offset;
        ended_ = false;
    }
    // Past the next "{" at or after at_ that opens a path followed by ","
    // or "]", that path read into *run; false when the text ends first.
    bool FindRunStart(PathRun* run);
    // A path whose "{" is taken, its records appended to run's bytes;
    // false (the bytes as they were) when this pass does not read it.
    bool RunPathInto(PathRun* run);
    bool PathsInParallel();

    // at_ past blanks and comments, reading on as needed. Then at_ stands
    // on the next character, or on the NUL behind the text's end.
    void Blank() {
        while (IsBlank(*at_)) ++at_;
        if (at_ == end_ || *at_ == '/') BlankAcross();
    }
    void BlankAcross();
    // at_ on a "/": skips the comment it opens. False, stopping the
    // reading, when it opens none, holds a NUL or does not end.
    bool SkipComment();
    // The next character after blanks, which is not taken.
    char Next() {
        Blank();
        return *at_;
    }
    // Takes c when it comes next.
    bool Take(char c) {
        Blank();
        if (*at_ != c) return false;
        ++at_;
        return true;
    }
    // A key written without escapes and its colon: its index in names, or
    // -1 (any other key).
    template <std::size_t N>
    int Key(const FieldTable<N>& fields);
    bool String(std::string* out);
    bool Number(double* value);
    bool Bool(bool* flag);
    // Whether a run of number characters from at_ reaches the window's end.
    bool NumberRunsOn() const {
        const char* p = at_;
        while (CHARACTERS.number[static_cast<unsigned char>(*p)]) ++p;
        return p == end_;
    }
    // The fields of an object whose "{" is taken: field(index) reads each
    // value. *seen gets a bit for each field read. False when a key is not
    // one of names or comes twice, a value is refused, or the object does
    // not close.
    template <std::size_t N, typename Field>
    bool Fields(const FieldTable<N>& fields, unsigned* seen, Field&& field);

    bool Root();
    bool Resolution();
    bool Services();
    bool Paths();
    bool Path(DocumentPath* path);
    // The fields of a path whose "{" is taken: its name, and its records
    // appended to *records (reserve: room for them made first, by the size
    // of the path before), or *null for the null handle.
    bool PathFields(std::string* name, std::vector<std::uint8_t>* records, bool* null, bool reserve);
    bool Subpaths(std::vector<std::uint8_t>* records);
    bool Subpath(std::vector<std::uint8_t>* records);
    bool Knots(bool closed, std::vector<std::uint8_t>* records);
    bool Knot(bool closed, std::uint8_t* record);
    bool Point(std::uint8_t* at);
    bool Coordinate(const PathCoordAxis& axis, std::int32_t* coord);
    bool Records(std::vector<std::uint8_t>* bytes);

    // A path's records are counted as their objects open (a subpath's
    // length record, a knot's record), so that a path beyond the limit is
    // refused before the rest of it is read.
    bool CountRecord() {
        if (pathRecords_ == PATH_MAX_RECORDS) {
            tooManyRecords_ = true;
            return Refuse(TooManyRecordsRefusal(document_->paths.size() - 1));
        }
        ++pathRecords_;
        return true;
    }
    bool Refuse(std::string reason) {
        if (!stopped_) refusal_ = std::move(reason);
        stopped_ = true;
        return false;
    }
    bool Stop() {
        stopped_ = true;
        return false;
    }

    PlacedSource source_;
    Document* document_;
    std::size_t readSize_;
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_ = 0;  // bytes of text the buffer holds, the NULs not counted
    char* at_ = nullptr;        // the reading's place
    char* end_ = nullptr;       // the end of the text read so far
    bool ended_ = false;        // the source has no more
    bool stopped_ = false;      // the reading cannot go on: left, or refused
    std::uintmax_t total_ = 0;  // bytes read
    std::uint64_t position_ = 0;  // the offset in the text of end_
    std::uint64_t fills_ = 0;     // times the window was moved to be read on
    // Reading paths in parallel (threads_ > 1).
    std::uint64_t textSize_ = 0;
    unsigned threads_ = 1;
    std::size_t stretch_ = 0;
    std::function<void(std::uint64_t)> progress_;
    std::uint64_t told_ = 0;  // the progress told last
    std::string refusal_;
    // The sizes a path's points are divided by, known before the first path.
    PathCoordAxis rows_;
    PathCoordAxis columns_;
    std::size_t pathRecords_ = 0;    // records of the path being read so far
    bool tooManyRecords_ = false;    // a path went beyond its records
    std::size_t lastPathBytes_ = 0;  // the size of the path read before it
    std::string scratch_;            // a string's text, decoded
};

bool QuickReader::Fill() {
    if (ended_ || stopped_) return false;
    ++fills_;
    const std::size_t kept = static_cast<std::size_t>(end_ - at_);
    if (capacity_ - kept < readSize_ / 2) {
        // The token being read takes most of the window: a larger one.
        if (kept > TOKEN_LIMIT) return Stop();
        const std::size_t larger = kept + readSize_;
        std::unique_ptr<char[]> grown(new char[larger + SENTINEL_BYTES]);
        std::memcpy(grown.get(), at_, kept);
        buffer_ = std::move(grown);
        capacity_ = larger;
    } else if (at_ != buffer_.get()) {
        std::memmove(buffer_.get(), at_, kept);
    }
    at_ = buffer_.get();
    end_ = at_ + kept;
    const long got = source_(position_, end_, capacity_ - kept);
    if (got < 0) return Stop();
    if (got == 0) {
        ended_ = true;
        return false;
    }
    position_ += static_cast<std::uint64_t>(got);
    total_ += static_cast<std::uintmax_t>(got);
    Progress(position_);
    if (total_ > MAX_DOCUMENT_BYTES) return Refuse(TooLargeRefusal());
    end_ += got;
    std::memset(end_, 0, SENTINEL_BYTES);
    return true;
}

void QuickReader::BlankAcross() {
    for (;;) {
        while (IsBlank(*at_)) ++at_;
        if (at_ < end_) {
            if (*at_ != '/' || !SkipComment()) return;
        } else if (!Fill()) {
            return;
        }
    }
}

bool QuickReader::SkipComment() {
    if (at_ + 1 == end_) Fill();  // keeps the "/"
    if (at_[1] == '/') {
        // To the end of the line (left for the blanks) or of the text.
        at_ += 2;
        for (;;) {
            while (*at_ != '\n' && *at_ != '\r' && *at_ != '\0') ++at_;
            if (at_ < end_) return *at_ == '\0' ? Stop() : true;
            if (!Fill()) return !stopped_;
        }
    }
    if (at_[1] == '*') {
        at_ += 2;
        for (;;) {
            while (*at_ != '*' && *at_ != '\0') ++at_;
            if (at_ == end_) {
                if (!Fill()) return Stop();
            } else if (*at_ == '\0') {
                return Stop();
            } else if (at_ + 1 == end_) {
                if (!Fill()) return Stop();  // keeps the "*"
            } else if (at_[1] == '/') {
                at_ += 2;
                return true;
            } else {
                ++at_;
            }
        }
    }
    return Stop();
}

template <std::size_t N>
int QuickReader::Key(const FieldTable<N>& fields) {
    if (Next() != '"') return -1;
    if (EIGHT_AT_A_TIME) {
        // A short name and its closing quote, compared as one word: the
        // NULs behind the text make a word that runs past it match none.
        std::uint64_t word;
        std::memcpy(&word, at_ + 1, sizeof word);
        for (std::size_t i = 0; i < N; ++i) {
            if (fields.mask[i] != 0 && (word & fields.mask[i]) == fields.word[i]) {
                at_ += fields.names[i].size() + 2;
                return Take(':') ? static_cast<int>(i) : -1;
            }
        }
    }
    const char* p;
    for (;;) {
        p = at_ + 1;
        while (*p != '"' && *p != '\\' && static_cast<unsigned char>(*p) >= 0x20) ++p;
        if (p < end_ || !Fill()) break;
    }
    if (*p != '"') return -1;
    const std::size_t index =
        field::FieldIndex(std::string_view(at_ + 1, static_cast<std::size_t>(p - at_ - 1)), fields.names);
    const int which = index < N ? static_cast<int>(index) : -1;
    at_ = const_cast<char*>(p) + 1;
    return which >= 0 && Take(':') ? which : -1;
}

bool QuickReader::String(std::string* out) {
    if (Next() != '"') return false;
    const char* p;
    for (;;) {
        // The closing quote, past escaped characters.
        p = at_ + 1;
        for (;;) {
            while (*p != '"' && *p != '\\' && *p != '\0') ++p;
            if (*p != '\\' || p + 1 >= end_) break;
            p += 2;
        }
        if (p < end_ && *p == '"') break;
        if (p < end_ && *p == '\0') return false;
        if (!Fill()) return false;
    }
    if (!DecodeString(at_ + 1, p, out)) return false;
    at_ = const_cast<char*>(p) + 1;
    return true;
}

bool QuickReader::Number(double* value) {
    Blank();
    for (;;) {
        const NumberResult read = ReadDocumentNumber(at_, end_, value);
        if (read.status == NumberStatus::Read && (read.end < end_ || ended_)) {
            at_ = const_cast<char*>(read.end);
            return true;
        }
        // Perhaps a number that runs on beyond what has been read.
        if (!NumberRunsOn() || !Fill()) return false;
    }
}

bool QuickReader::Bool(bool* flag) {
    Blank();
    while (end_ - at_ < 5 && Fill()) {
    }
    // The NULs behind the text keep these comparisons inside the window.
    if (std::memcmp(at_, "true", 4) == 0) {
        *flag = true;
        at_ += 4;
        return true;
    }
    if (std::memcmp(at_, "false", 5) == 0) {
        *flag = false;
        at_ += 5;
        return true;
    }
    return false;
}

template <std::size_t N, typename Field>
bool QuickReader::Fields(const FieldTable<N>& fields, unsigned* seen, Field&& field) {
    *seen = 0;
    if (Take('}')) return true;
    do {
        const int which = Key(fields);
        if (which < 0 || (*seen >> which & 1) != 0) return false;
        *seen |= 1u << which;
        if (!field(which)) return false;
    } while (Take(','));
    return Take('}');
}

bool QuickReader::ReadDocument() {
    if (!Root() || stopped_) return false;
    // Nothing but blanks and comments after the document.
    Blank();
    return at_ == end_ && ended_ && !stopped_;
}

bool QuickReader::Root() {
    if (!Take('{')) return false;
    enum { NAME, ROWS, COLUMNS, RESOLUTION, PATHS, SERVICES };
    static_assert(field::document::FIELDS[ROWS] == field::document::ROWS &&
                  field::document::FIELDS[PATHS] == field::document::PATHS &&
                  field::document::FIELDS[SERVICES] == field::document::SERVICES);
    std::string ignored;
    unsigned seen = 0;
    bool sizesKnown[2] = {false, false};
    const bool read = Fields(ROOT_TABLE, &seen, [&](int which) {
        switch (which) {
        case NAME:
            return String(&document_->name) && CheckName(document_->name, "", &ignored) &&
                   CheckDocumentName(document_->name, "", &ignored);
        case ROWS:
        case COLUMNS: {
            double pixels = 0;
            if (!Number(&pixels) || !(pixels >= 1 && pixels <= DOCUMENT_MAX_PIXELS) ||
                pixels != static_cast<double>(static_cast<std::int16_t>(pixels))) {
                return false;
            }
            const auto whole = static_cast<std::int16_t>(pixels);
            (which == ROWS ? document_->rows : document_->columns) = whole;
            (which == ROWS ? rows_ : columns_) = MakePathCoordAxis(whole);
            sizesKnown[which == ROWS ? 0 : 1] = true;
            return true;
        }
        case RESOLUTION: return Resolution();
        case PATHS:
            // Every point is divided by the image's size: the paths are
            // this pass's only after the sizes.
            return sizesKnown[0] && sizesKnown[1] && Paths();
        default: return Services();
        }
    });
    constexpr unsigned NEEDED = 1u << NAME | 1u << ROWS | 1u << COLUMNS | 1u << RESOLUTION | 1u << PATHS;
    return read && (seen & NEEDED) == NEEDED;
}

bool QuickReader::Resolution() {
    double h = 0;
    double v = 0;
    std::string ignored;
    if (Next() == '{') {
        ++at_;
        unsigned seen = 0;
        static_assert(field::resolution::FIELDS[0] == field::resolution::HORIZONTAL);
        if (!Fields(RESOLUTION_TABLE, &seen, [&](int which) { return Number(which == 0 ? &h : &v); }) || seen != 3) {
            return false;
        }
    } else {
        if (!Number(&h)) return false;
        v = h;
    }
    return ConvertResolution(h, "", &document_->hResolution, &ignored) &&
           ConvertResolution(v, "", &document_->vResolution, &ignored);
}

bool QuickReader::Services() {
    unsigned seen = 0;
    return Take('{') && Fields(SERVICE_TABLE, &seen, [&](int which) {
               static_assert(field::services::FIELDS[0] == field::services::PATH_COUNT);
               return Bool(which == 0 ? &document_->offersPathCount : &document_->offersPathData);
           });
}

bool QuickReader::Paths() {
    if (!Take('[')) return false;
    if (Take(']')) return true;
    if (threads_ > 1 && Next() == '{') return PathsInParallel() && Take(']');
    do {
        if (Next() != '{') return false;
        if (document_->paths.size() >= DOCUMENT_MAX_PATHS) return Refuse(TooManyPathsRefusal());
        ++at_;
        if (!Path(&document_->paths.emplace_back())) return false;
    } while (Take(','));
    return Take(']');
}

bool QuickReader::Path(DocumentPath* path) {
    std::vector<std::uint8_t> records;
    bool null = false;
    if (!PathFields(&path->name, &records, &null, true)) return false;
    if (null) {
        path->records.reset();
        return true;
    }
    lastPathBytes_ = records.size();
    // A guess far too large is not kept.
    if (records.capacity() - records.size() > records.size() + 64 * PATH_RECORD_SIZE) records.shrink_to_fit();
    path->records = std::move(records);
    return true;
}

bool QuickReader::PathFields(std::string* name, std::vector<std::uint8_t>* records, bool* null, bool reserve) {
    enum { NAME, SUBPATHS, RECORDS, NULL_HANDLE };
    static_assert(field::path::FIELDS[NAME] == field::path::NAME && field::path::FIELDS[RECORDS] == field::path::RECORDS &&
                  field::path::FIELDS[NULL_HANDLE] == field::path::NULL_FORM);
    std::string ignored;
    int form = -1;
    unsigned seen = 0;
    pathRecords_ = 0;
    const bool read = Fields(PATH_TABLE, &seen, [&](int which) {
        if (which == NAME) return String(name) && CheckName(*name, "", &ignored);
        if (form >= 0) return false;  // one form only
        form = which;
        if (which == SUBPATHS) {
            // Room for as many records as the path before had: paths of one
            // document tend to be alike, and the records are then built
            // where they stay, with no copy. With no path before, room for
            // the most a path holds (64 KiB): reserved memory that is never
            // written costs nothing, while growing from a small guess would
            // copy the records and touch fresh pages at each doubling.
            if (reserve) {
                records->reserve(lastPathBytes_ == 0 ? PATH_MAX_RECORDS * PATH_RECORD_SIZE
                                                     : std::clamp<std::size_t>(lastPathBytes_, 64 * PATH_RECORD_SIZE,
                                                                               PATH_MAX_RECORDS * PATH_RECORD_SIZE));
            }
            return Subpaths(records);
        }
        if (which == RECORDS) return Records(records);
        bool flag = false;
        return Bool(&flag) && flag;
    });
    if (!read || (seen & 1u << NAME) == 0 || form < 0) return false;
    *null = form == NULL_HANDLE;
    return true;
}

bool QuickReader::Subpaths(std::vector<std::uint8_t>* records) {
    if (!Take('[')) return false;
    if (Take(']')) return true;
    do {
        if (Next() != '{' || !CountRecord()) return false;
        ++at_;
        if (!Subpath(records)) return false;
    } while (Take(','));
    return Take(']');
}

// {"closed": ..., "knots": [...]}, in this order: "closed" decides the
// knots' record types. The other order is the checking pass's.
bool QuickReader::Subpath(std::vector<std::uint8_t>* records) {
    bool closed = false;
    static_assert(field::subpath::FIELDS[0] == field::subpath::CLOSED && field::subpath::FIELDS[1] == field::subpath::KNOTS);
    return Key(SUBPATH_TABLE) == 0 && Bool(&closed) && Take(',') && Key(SUBPATH_TABLE) == 1 &&
           Knots(closed, records) && Take('}');
}

// The knots of a subpath: its length record, then one record per knot.
bool QuickReader::Knots(bool closed, std::vector<std::uint8_t>* records) {
    const std::size_t lengthAt = records->size();
    records->resize(lengthAt + PATH_RECORD_SIZE);
    std::int16_t count = 0;
    if (!Take('[')) return false;
    if (!Take(']')) {
        do {
            if (Next() != '{' || !CountRecord()) return false;
            ++at_;
            const std::size_t at = records->size();
            records->resize(at + PATH_RECORD_SIZE);
            if (!Knot(closed, records->data() + at)) return false;
            ++count;
        } while (Take(','));
        if (!Take(']')) return false;
    }
    std::uint8_t* length = records->data() + lengthAt;
    PutRecordWord(length + PathRecordLayout::recordType, closed ? RECORD_CLOSED_LENGTH : RECORD_OPEN_LENGTH);
    PutRecordWord(length + PathRecordLayout::knotCount, count);
    return true;
}

// One knot into its record (26 bytes, zeros on entry).
bool QuickReader::Knot(bool closed, std::uint8_t* record) {
    enum { ANCHOR, IN, OUT, SMOOTH };
    static_assert(field::knot::FIELDS[ANCHOR] == field::knot::ANCHOR && field::knot::FIELDS[IN] == field::knot::IN &&
                  field::knot::FIELDS[OUT] == field::knot::OUT);
    static constexpr unsigned OFFSETS[3] = {PathRecordLayout::anchor, PathRecordLayout::precedingControl,
                                            PathRecordLayout::leavingControl};
    bool smooth = false;
    unsigned seen = 0;
    if (!Fields(KNOT_TABLE, &seen, [&](int which) {
            return which == SMOOTH ? Bool(&smooth) : Point(record + OFFSETS[which]);
        }) ||
        (seen & 1u << ANCHOR) == 0) {
        return false;
    }
    // In and out default to the anchor.
    if ((seen & 1u << IN) == 0) std::memcpy(record + PathRecordLayout::precedingControl, record + PathRecordLayout::anchor, 8);
    if ((seen & 1u << OUT) == 0) std::memcpy(record + PathRecordLayout::leavingControl, record + PathRecordLayout::anchor, 8);
    PutRecordWord(record + PathRecordLayout::recordType, KnotRecordType(closed, smooth));
    return true;
}

// A point [x, y] as the PathCoords of a record, vertical first.
bool QuickReader::Point(std::uint8_t* at) {
    std::int32_t h = 0;
    std::int32_t v = 0;
    if (!Take('[') || !Coordinate(columns_, &h) || !Take(',') || !Coordinate(rows_, &v) || !Take(']')) return false;
    PutRecordLong(at, v);
    PutRecordLong(at + 4, h);
    return true;
}

// A coordinate in pixels as a PathCoord along axis: the short numbers at
// once, any other the long way.
bool QuickReader::Coordinate(const PathCoordAxis& axis, std::int32_t* coord) {
    Blank();
    if (const char* after = ReadShortCoordinate(at_, end_, axis, coord)) {
        at_ = const_cast<char*>(after);
        return true;
    }
    double pixels = 0;
    if (!Number(&pixels)) return false;
    const std::optional<std::int32_t> converted = PixelsToPathCoord(pixels, axis);
    if (!converted) return false;
    *coord = *converted;
    return true;
}

// "records": a string of hex digits, or an array of them, one run of
// digits across its strings.
bool QuickReader::Records(std::vector<std::uint8_t>* bytes) {
    int pending = -1;
    const std::size_t limit = bytes->size() + PATH_MAX_BYTES;
    if (Next() == '"') return String(&scratch_) && AppendHex(scratch_, bytes, &pending, limit) && pending < 0;
    if (!Take('[')) return false;
    if (!Take(']')) {
        do {
            if (!String(&scratch_) || !AppendHex(scratch_, bytes, &pending, limit)) return false;
        } while (Take(','));
        if (!Take(']')) return false;
    }
    return pending < 0;
}

// ---- Paths read in parallel ------------------------------------------------------

// Every signal blocked on this thread while it lives, so that the threads
// it starts meanwhile inherit the mask; the mask as it was afterwards.
class SignalsHeld {
public:
    SignalsHeld() {
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, &previous_);
    }
    ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t previous_;
};

bool QuickReader::RunPathInto(PathRun* run) {
    RunPath& path = run->paths.emplace_back();
    path.begin = run->bytes.size();
    if (!PathFields(&path.name, &run->bytes, &path.null, false)) {
        run->bytes.resize(path.begin);
        run->paths.pop_back();
        return false;
    }
    path.size = run->bytes.size() - path.begin;
    return true;
}

bool QuickReader::FindRunStart(PathRun* run) {
    for (;;) {
        char* brace = static_cast<char*>(std::memchr(at_, '{', static_cast<std::size_t>(end_ - at_)));
        if (brace == nullptr) {
            at_ = end_;
            if (Fill()) continue;
            run->start = PathRun::NONE;
            return false;
        }
        at_ = brace;
        run->start = Offset();
        const std::uint64_t fills = fills_;
        ++at_;
        if (RunPathInto(run)) {
            Blank();
            if (*at_ == ',' || *at_ == ']') return true;
            run->bytes.resize(run->paths.back().begin);
            run->paths.pop_back();
        }
        // Not a path's start: on from the character after the "{", which
        // is still in the window unless the attempt read on.
        stopped_ = false;
        refusal_.clear();
        tooManyRecords_ = false;
        if (fills_ == fills) {
            at_ = brace + 1;
        } else {
            Restart(run->start + 1);
        }
    }
}

PathRun QuickReader::ReadRun(std::uint64_t offset, std::uint64_t stop, bool known, const PathCoordAxis& rows,
                             const PathCoordAxis& columns, std::vector<std::uint8_t> bytes) {
    rows_ = rows;
    columns_ = columns;
    Restart(offset);
    stopped_ = false;
    refusal_.clear();
    tooManyRecords_ = false;
    total_ = 0;
    PathRun run;
    run.bytes = std::move(bytes);
    run.bytes.clear();
    if (known) {
        run.start = offset;
    } else {
        if (!FindRunStart(&run)) return run;
        // A path found beyond the stretch is the next run's first.
        if (run.start >= stop) {
            run.end = run.start;
            run.paths.clear();
            run.bytes.clear();
            return run;
        }
        ++run.begun;
        if (!Take(',')) {
            run.end = Offset();  // on the "]"
            run.closed = true;
            return run;
        }
    }
    for (;;) {
        // On a "{": a path, unless it starts beyond the stretch.
        if (Next() != '{') {
            run.failed = true;
            break;
        }
        if (Offset() >= stop) {
            run.end = Offset();
            break;
        }
        ++run.begun;
        ++at_;
        if (!RunPathInto(&run)) {
            run.failed = true;
            run.tooManyRecords = tooManyRecords_;
            break;
        }
        if (Take(',')) continue;
        if (Next() == ']') {
            run.end = Offset();
            run.closed = true;
        } else {
            run.failed = true;
        }
        break;
    }
    return run;
}

// The paths cut into stretches of the text, each read by a thread from
// the first path that starts in it; the runs are joined in order on this
// thread. A run joins when it starts where the one before it ended: then
// it read what a reader in turn would have read from there, whatever it
// took for a path start. One that does not (a "{" in a name or a comment
// taken for a path, or a stretch that no path starts in) is read again,
// in turn, from where the one before ended.
//
// Each thread keeps one reader, and the runs' records are built in
// buffers used again from run to run; only this thread makes the paths'
// own records, copied from a run as it joins. The threads thus ask for
// hardly any memory while they read (and memory asked for by one thread
// holds up every thread's first touch of a page). At most `ahead` runs
// are read and not yet joined, which bounds the buffers: run i is read
// into slot i % (ahead + 1), which the run `ahead` + 1 before it, joined
// by then, has left. The threads take runs by a counter and wait only for
// the join to move on; the join waits only for the run it needs.
bool QuickReader::PathsInParallel() {
    const std::uint64_t first = Offset();
    const std::size_t runs =
        static_cast<std::size_t>((textSize_ - std::min(textSize_, first)) / stretch_) + 1;
    auto stretchStart = [&](std::size_t i) { return first + static_cast<std::uint64_t>(i) * stretch_; };
    auto stretchStop = [&](std::size_t i) { return i + 1 == runs ? PathRun::NONE : stretchStart(i + 1); };
    // A stretch's reader reads little more than its stretch at a time.
    const std::size_t window = std::clamp<std::size_t>(stretch_, std::size_t{4} << 10, RUN_READ_SIZE);
    const unsigned count = static_cast<unsigned>(std::min<std::size_t>(threads_, runs));
    // Room for the threads to read on while one slow run holds up the join.
    const std::size_t ahead = count + 8;

    enum : int { EMPTY, READY, FAILED };
    struct Slot {
        PathRun run;
        std::atomic<int> state{EMPTY};
    };
    std::vector<Slot> slots(ahead + 1);
    for (Slot& slot : slots) slot.run.bytes.reserve(stretch_ / 2);
    std::atomic<std::size_t> next{0};
    // Runs taken by the join; set far beyond the last when the join stops.
    std::atomic<std::size_t> joined{0};
    constexpr std::size_t STOPPED = ~std::size_t{0} / 2;
    std::mutex faultMutex;
    std::exception_ptr fault;
    auto work = [&] {
        Document unused;
        QuickReader reader(source_, &unused, window);
        for (;;) {
            const std::size_t i = next.fetch_add(1);
            if (i >= runs) return;
            for (std::size_t taken = joined.load(); i >= taken + ahead; taken = joined.load()) joined.wait(taken);
            if (joined.load() >= STOPPED) return;
            Slot& slot = slots[i % slots.size()];
            try {
                slot.run = reader.ReadRun(stretchStart(i), stretchStop(i), i == 0, rows_, columns_,
                                          std::move(slot.run.bytes));
            } catch (...) {
                {
                    std::lock_guard<std::mutex> lock(faultMutex);
                    if (!fault) fault = std::current_exception();
                }
                slot.state.store(FAILED);
                slot.state.notify_one();
                return;
            }
            slot.state.store(READY);
            slot.state.notify_one();
        }
    };
    // The threads end, whichever way the join ends.
    struct Crew {
        std::atomic<std::size_t>& joined;
        std::vector<std::thread> workers;
        void Stop() {
            joined.store(STOPPED);
            joined.notify_all();
            for (std::thread& worker : workers) {
                if (worker.joinable()) worker.join();
            }
        }
        ~Crew() { Stop(); }
    } crew{joined, {}};
    crew.workers.reserve(count);
    {
        // The threads take no signals: the calling thread's handlers (an
        // interrupt's clean-up, say) run where the caller expects them.
        SignalsHeld held;
        for (unsigned t = 0; t < count; ++t) crew.workers.emplace_back(work);
    }
    // This reader's window is not needed until the paths are joined.
    buffer_.reset();

    Document readAgain;
    std::optional<QuickReader> inTurn;  // for runs read again
    std::uint64_t expected = first;
    bool read = false;
    for (std::size_t i = 0; i < runs; ++i) {
        Slot& slot = slots[i % slots.size()];
        slot.state.wait(EMPTY);
        if (slot.state.load() == FAILED) break;
        slot.state.store(EMPTY);
        joined.store(i + 1);
        joined.notify_all();
        PathRun& run = slot.run;
        if (run.start != expected) {
            if (!inTurn) inTurn.emplace(source_, &readAgain, window);
            run = inTurn->ReadRun(expected, stretchStop(i), true, rows_, columns_, std::move(run.bytes));
        }
        const std::size_t before = document_->paths.size();
        if (before + run.begun > DOCUMENT_MAX_PATHS) {
            Refuse(TooManyPathsRefusal());
            break;
        }
        if (run.failed) {
            if (run.tooManyRecords) Refuse(TooManyRecordsRefusal(before + run.begun - 1));
            break;
        }
        for (RunPath& from : run.paths) {
            DocumentPath& path = document_->paths.emplace_back();
            path.name = std::move(from.name);
            if (!from.null) path.records.emplace(run.bytes.data() + from.begin, run.bytes.data() + from.begin + from.size);
        }
        expected = run.end;
        Progress(expected);
        if (run.closed) {
            read = true;
            break;
        }
    }
    crew.Stop();
    // The rest of the document from the "]" of "paths" (or nothing more,
    // when the paths were not read).
    buffer_.reset(new char[capacity_ + SENTINEL_BYTES]);
    Restart(expected);
    if (fault) std::rethrow_exception(fault);
    return read;
}

}  // namespace

namespace {

StreamOutcome Outcome(QuickReader& reader, Document& built, Document* document, std::string* refusal) {
    const bool read = reader.ReadDocument();
    if (!reader.Refusal().empty()) {
        *refusal = reader.Refusal();
        return StreamOutcome::Refused;
    }
    if (!read) return StreamOutcome::Left;
    *document = std::move(built);
    return StreamOutcome::Read;
}

}  // namespace

StreamOutcome StreamDocument(const DocumentSource& source, Document* document, std::string* refusal) {
    Document built;
    QuickReader reader([&source](std::uint64_t, char* at, std::size_t room) { return source(at, room); }, &built);
    return Outcome(reader, built, document, refusal);
}

StreamOutcome StreamDocumentAt(const PlacedText& text, Document* document, std::string* refusal) {
    Document built;
    QuickReader reader(text.readAt, &built);
    if (text.threads > 1) reader.ReadPathsInParallel(text.size, text.threads, text.stretch);
    reader.TellProgress(text.progress);
    return Outcome(reader, built, document, refusal);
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
