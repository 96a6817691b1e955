// Writing document files: a description as JSON text, one knot per line,
// raw records one per string. Each coordinate is the shortest decimal that
// reads back to the same record; resolutions read back to the same double.
// The text is built in one string, appended to in place.
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "host/document/document_build.h"
#include "host/document/document_fields.h"
#include "host/document/document_json.h"
#include "host/document/path_coord_text.h"

namespace host {

namespace {

class JsonText {
public:
    // With a sink, the text is handed over a piece at a time, whenever it
    // passes PIECE bytes and at the end, and held no longer; without one,
    // it is kept whole for Take.
    explicit JsonText(const DocumentTextSink* sink) : sink_(sink) {}

    void Reserve(std::size_t bytes) { text_.reserve(sink_ != nullptr && bytes > 2 * PIECE ? 2 * PIECE : bytes); }

    // Between two fields: the text so far goes to the sink once it is long.
    void Piece() {
        if (sink_ != nullptr && text_.size() >= PIECE) Flush();
    }

    void Flush() {
        if (sink_ != nullptr && !text_.empty()) (*sink_)(text_);
        text_.clear();
    }

    void Literal(std::string_view part) { text_.append(part); }

    // "name": , the start of a field (names need no escapes).
    void Key(std::string_view name) {
        text_ += '"';
        text_.append(name);
        text_.append("\": ");
    }

    void Number(double value) {
        char digits[NUMBER_TEXT_MAX];
        char* end = WriteShortestDouble(value, digits);
        text_.append(digits, static_cast<std::size_t>(end - digits));
    }

    void Integer(std::int64_t value) {
        char digits[NUMBER_TEXT_MAX];
        char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        text_.append(digits, static_cast<std::size_t>(end - digits));
    }

    // Bytes made elsewhere, such as a knot's whole line.
    void Bytes(const char* bytes, std::size_t count) { text_.append(bytes, count); }

    // A string with JSON's escapes; text that is no UTF-8 has its bad bytes
    // replaced.
    void Quoted(const std::string& value) {
        bool plain = true;
        for (char c : value) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x20 || byte >= 0x7F || c == '"' || c == '\\') {
                plain = false;
                break;
            }
        }
        if (plain) {
            text_ += '"';
            text_ += value;
            text_ += '"';
            return;
        }
        text_ += nlohmann::json(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }

    // Records as strings of 13 groups of four hex digits, one per record.
    void RecordStrings(const std::vector<std::uint8_t>& bytes, std::string_view indent) {
        static constexpr char HEX[] = "0123456789ABCDEF";
        text_ += '[';
        for (std::size_t start = 0; start < bytes.size(); start += PATH_RECORD_SIZE) {
            Literal(start == 0 ? "\n" : ",\n");
            Literal(indent);
            Literal("  \"");
            for (std::size_t i = start; i < bytes.size() && i < start + PATH_RECORD_SIZE; ++i) {
                if (i > start && (i - start) % 2 == 0) text_ += ' ';
                text_ += HEX[bytes[i] >> 4];
                text_ += HEX[bytes[i] & 15];
            }
            text_ += '"';
        }
        if (!bytes.empty()) {
            text_ += '\n';
            Literal(indent);
        }
        text_ += ']';
    }

    std::string Take() { return std::move(text_); }

private:
    static constexpr std::size_t PIECE = std::size_t{1} << 18;
    const DocumentTextSink* sink_;
    std::string text_;
};

// Copies text (a field name or a literal) to at; returns its end.
char* Put(char* at, std::string_view text) {
    std::memcpy(at, text.data(), text.size());
    return at + text.size();
}

// "name": [x, y], each coordinate the shortest text of its record's.
char* PutPoint(char* at, std::string_view name, PixelPoint point, const PathCoordWriter& columns,
               const PathCoordWriter& rows) {
    *at++ = '"';
    at = Put(at, name);
    at = Put(at, "\": [");
    at = columns.Write(point.x, at);
    *at++ = ',';
    *at++ = ' ';
    at = rows.Write(point.y, at);
    *at++ = ']';
    return at;
}

// The longest line of a knot: its indent and braces, the three points'
// names, brackets and separators, six numbers and the smooth flag, with
// room to spare.
constexpr std::size_t KNOT_LINE_MAX = 128 + 6 * NUMBER_TEXT_MAX;

// A knot's line, made whole in a buffer of its own and added in one step:
// it is the bulk of a document's text.
void WriteKnot(const KnotDescription& knot, const PathCoordWriter& columns, const PathCoordWriter& rows, JsonText* json) {
    char line[KNOT_LINE_MAX];
    char* at = Put(line, "        {");
    at = PutPoint(at, field::knot::ANCHOR, knot.anchor, columns, rows);
    if (knot.in) at = PutPoint(Put(at, ", "), field::knot::IN, *knot.in, columns, rows);
    if (knot.out) at = PutPoint(Put(at, ", "), field::knot::OUT, *knot.out, columns, rows);
    if (knot.smooth) {
        at = Put(at, ", \"");
        at = Put(at, field::knot::SMOOTH);
        at = Put(at, "\": true");
    }
    *at++ = '}';
    json->Bytes(line, static_cast<std::size_t>(at - line));
}

void WritePath(const PathDescription& path, const PathCoordWriter& columns, const PathCoordWriter& rows, JsonText* json) {
    json->Literal("    {");
    json->Key(field::path::NAME);
    json->Quoted(path.name);
    json->Literal(", ");
    switch (path.form) {
    case PathForm::Null:
        json->Key(field::path::NULL_FORM);
        json->Literal("true}");
        return;
    case PathForm::Records:
        json->Key(field::path::RECORDS);
        json->RecordStrings(path.records, "    ");
        json->Literal("}");
        return;
    case PathForm::Knots:
        break;
    }
    json->Key(field::path::SUBPATHS);
    json->Literal("[");
    for (std::size_t s = 0; s < path.subpaths.size(); ++s) {
        const SubpathDescription& subpath = path.subpaths[s];
        json->Literal(s == 0 ? "\n" : ",\n");
        json->Literal("      {");
        json->Key(field::subpath::CLOSED);
        json->Literal(subpath.closed ? "true, " : "false, ");
        json->Key(field::subpath::KNOTS);
        json->Literal("[");
        for (std::size_t k = 0; k < subpath.knots.size(); ++k) {
            json->Literal(k == 0 ? "\n" : ",\n");
            WriteKnot(subpath.knots[k], columns, rows, json);
            json->Piece();
        }
        json->Literal(subpath.knots.empty() ? "]}" : "\n      ]}");
    }
    json->Literal(path.subpaths.empty() ? "]}" : "\n    ]}");
}

// About what the text takes: a knot's line is some 40 bytes for its
// anchor and as much again for each control.
std::size_t EstimatedBytes(const DocumentDescription& description) {
    std::size_t bytes = 512;
    for (const PathDescription& path : description.paths) {
        bytes += 64 + path.name.size() + path.records.size() * 3;
        for (const SubpathDescription& subpath : path.subpaths) bytes += 48 + subpath.knots.size() * 80;
    }
    return bytes;
}

}  // namespace

namespace {

void WriteDocument(const DocumentDescription& description, JsonText& json) {
    json.Reserve(EstimatedBytes(description));
    json.Literal("{\n  ");
    json.Key(field::document::NAME);
    json.Quoted(description.name);
    json.Literal(",\n  ");
    json.Key(field::document::ROWS);
    json.Integer(description.rows);
    json.Literal(",\n  ");
    json.Key(field::document::COLUMNS);
    json.Integer(description.columns);
    json.Literal(",\n  ");
    json.Key(field::document::RESOLUTION);
    if (description.hResolution == description.vResolution) {
        json.Number(description.hResolution);
    } else {
        json.Literal("{");
        json.Key(field::resolution::HORIZONTAL);
        json.Number(description.hResolution);
        json.Literal(", ");
        json.Key(field::resolution::VERTICAL);
        json.Number(description.vResolution);
        json.Literal("}");
    }
    json.Literal(",\n");
    if (!description.offersPathCount || !description.offersPathData) {
        json.Literal("  ");
        json.Key(field::document::SERVICES);
        json.Literal("{");
        json.Key(field::services::PATH_COUNT);
        json.Literal(description.offersPathCount ? "true" : "false");
        json.Literal(", ");
        json.Key(field::services::PATH_DATA);
        json.Literal(description.offersPathData ? "true" : "false");
        json.Literal("},\n");
    }
    const PathCoordWriter columns(description.columns), rows(description.rows);
    json.Literal("  ");
    json.Key(field::document::PATHS);
    json.Literal("[");
    for (std::size_t i = 0; i < description.paths.size(); ++i) {
        json.Literal(i == 0 ? "\n" : ",\n");
        WritePath(description.paths[i], columns, rows, &json);
    }
    json.Literal(description.paths.empty() ? "]\n" : "\n  ]\n");
    json.Literal("}\n");
}

}  // namespace

std::string WriteDocumentJson(const DocumentDescription& description) {
    JsonText json(nullptr);
    WriteDocument(description, json);
    return json.Take();
}

void WriteDocumentJson(const DocumentDescription& description, const DocumentTextSink& sink) {
    JsonText json(&sink);
    WriteDocument(description, json);
    json.Flush();
}

}  // namespace host
