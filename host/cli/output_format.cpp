/*
 * Maps format names and file extensions to OutputFormat and a format back to its extension. Both
 * lookups share one table: FormatOfName passes the text after the last point to ParseOutputFormat,
 * so "PDF" alone and "a.PDF" are matched alike.
 */
#include "host/cli/output_format.h"

#include <cctype>

namespace tintorama {

namespace {

// Names here must be lower case, since the lookup lowers only the text it is given.
constexpr struct {
    const char* name;
    OutputFormat format;
} FORMATS[] = {{"eps", OutputFormat::Eps}, {"pdf", OutputFormat::Pdf}, {"svg", OutputFormat::Svg}, {"png", OutputFormat::Png}};

std::string Lower(std::string text) {
    // tolower is undefined for a negative char, hence the cast through unsigned char.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

std::optional<OutputFormat> ParseOutputFormat(const std::string& name) {
    const std::string lower = Lower(name);
    for (const auto& entry : FORMATS) {
        if (lower == entry.name) return entry.format;
    }
    return std::nullopt;
}

OutputFormat FormatOfName(const std::string& name, OutputFormat fallback) {
    const std::size_t slash = name.find_last_of('/');
    const std::size_t dot = name.find_last_of('.');
    // A point before the last slash belongs to a folder: "out.pdf/drawing" gives the fallback.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return fallback;
    return ParseOutputFormat(name.substr(dot + 1)).value_or(fallback);
}

const char* FormatExtension(OutputFormat format) {
    switch (format) {
    case OutputFormat::Pdf: return ".pdf";
    case OutputFormat::Svg: return ".svg";
    case OutputFormat::Png: return ".png";
    case OutputFormat::Eps: break;
    }
    return ".eps";
}

}  // namespace tintorama
