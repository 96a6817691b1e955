// Writing document files: a description as JSON text, one knot per line,
// raw records one per string, numbers so that they read back the same.
#include <cmath>
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "host/document_build.h"
#include "host/document_json.h"

namespace host {

namespace {

// Whole values as integers, others in the shortest form that reads back
// to the same double.
std::string Number(double value) {
    // Whole values go through an integer so that 3.0 is written "3"; below 2^53 the cast to long
    // long always fits. The test also catches -0, written "0". An infinity equals its own trunc
    // and is stopped only by the magnitude test; NaN fails the first comparison.
    if (value == std::trunc(value) && std::fabs(value) < 9007199254740992.0) {
        return std::to_string(static_cast<long long>(value));
    }
    // The library writes NaN and the infinities as null, since JSON has no number for them.
    return nlohmann::json(value).dump();
}

// The result carries its own quotes and escapes. Bytes that are not valid UTF-8 become U+FFFD;
// with the library's default handler dump would throw on them.
std::string Quoted(const std::string& text) {
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string Point(PixelPoint point) { return "[" + Number(point.x) + ", " + Number(point.y) + "]"; }

// A control that is not set leaves its key out, and smooth appears only when true, so a plain
// corner is just its anchor.
std::string Knot(const KnotDescription& knot) {
    std::string text = "{\"anchor\": " + Point(knot.anchor);
    if (knot.in) text += ", \"in\": " + Point(*knot.in);
    if (knot.out) text += ", \"out\": " + Point(*knot.out);
    if (knot.smooth) text += ", \"smooth\": true";
    return text + "}";
}

// Records as strings of 13 groups of four hex digits, one per record.
std::string RecordStrings(const std::vector<std::uint8_t>& bytes, const std::string& indent) {
    // A byte count that is no multiple of 26 is still written whole: 60 bytes give strings of 26,
    // 26 and 8 bytes.
    std::string text = "[";
    for (std::size_t start = 0; start < bytes.size(); start += PATH_RECORD_SIZE) {
        text += start == 0 ? "\n" : ",\n";
        text += indent + "  \"";
        for (std::size_t i = start; i < bytes.size() && i < start + PATH_RECORD_SIZE; ++i) {
            char digits[3];
            std::snprintf(digits, sizeof digits, "%02X", bytes[i]);
            // A blank goes before each even offset but the first, so a full record gets 12 blanks
            // between its 13 groups.
            if (i > start && (i - start) % 2 == 0) text += ' ';
            text += digits;
        }
        text += "\"";
    }
    return text + (bytes.empty() ? "]" : "\n" + indent + "]");
}

// The form alone decides what is written: for Null and Records the function returns before the
// subpaths, and any the description holds are left out.
std::string Path(const PathDescription& path) {
    std::string text = "    {\"name\": " + Quoted(path.name);
    switch (path.form) {
    case PathForm::Null:
        return text + ", \"null\": true}";
    case PathForm::Records:
        return text + ", \"records\": " + RecordStrings(path.records, "    ") + "}";
    case PathForm::Knots:
        break;
    }
    text += ", \"subpaths\": [";
    for (std::size_t s = 0; s < path.subpaths.size(); ++s) {
        const SubpathDescription& subpath = path.subpaths[s];
        text += s == 0 ? "\n" : ",\n";
        text += std::string("      {\"closed\": ") + (subpath.closed ? "true" : "false") + ", \"knots\": [";
        for (std::size_t k = 0; k < subpath.knots.size(); ++k) {
            text += k == 0 ? "\n" : ",\n";
            text += "        " + Knot(subpath.knots[k]);
        }
        text += subpath.knots.empty() ? "]}" : "\n      ]}";
    }
    return text + (path.subpaths.empty() ? "]}" : "\n    ]}");
}

}  // namespace

// Rows and columns come before the paths because StreamDocument, which reads in one pass, may turn
// away a text that has them the other way round.
std::string WriteDocumentJson(const DocumentDescription& description) {
    std::string text = "{\n";
    text += "  \"name\": " + Quoted(description.name) + ",\n";
    text += "  \"rows\": " + std::to_string(description.rows) + ",\n";
    text += "  \"columns\": " + std::to_string(description.columns) + ",\n";
    if (description.hResolution == description.vResolution) {
        text += "  \"resolution\": " + Number(description.hResolution) + ",\n";
    } else {
        text += "  \"resolution\": {\"horizontal\": " + Number(description.hResolution) +
                ", \"vertical\": " + Number(description.vResolution) + "},\n";
    }
    // The key is left out when both services are offered; when either is missing, both flags are
    // written.
    if (!description.offersPathCount || !description.offersPathData) {
        text += std::string("  \"services\": {\"pathCount\": ") + (description.offersPathCount ? "true" : "false") +
                ", \"pathData\": " + (description.offersPathData ? "true" : "false") + "},\n";
    }
    text += "  \"paths\": [";
    for (std::size_t i = 0; i < description.paths.size(); ++i) {
        text += i == 0 ? "\n" : ",\n";
        text += Path(description.paths[i]);
    }
    text += description.paths.empty() ? "]\n" : "\n  ]\n";
    return text + "}\n";
}

}  // namespace host
