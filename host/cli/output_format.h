// The formats tintorama writes an exported file in: the EPS as the module
// writes it, and a PDF, an SVG drawing or a PNG picture made from it.
#pragma once

#include <optional>
#include <string>

namespace tintorama {

enum class OutputFormat { Eps, Pdf, Svg, Png };

// "eps", "pdf", "svg" or "png" (any case); no value for another name.
std::optional<OutputFormat> ParseOutputFormat(const std::string& name);

// The format a file name's extension says (.eps, .pdf, .svg, .png, any
// case); fallback for any other name and for "-".
OutputFormat FormatOfName(const std::string& name, OutputFormat fallback);

// ".eps", ".pdf", ".svg", ".png".
const char* FormatExtension(OutputFormat format);

}  // namespace tintorama
