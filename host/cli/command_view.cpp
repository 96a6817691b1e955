// tintorama view: a picture of an exported file, or a PDF or SVG file of it.
#include <filesystem>

#include "host/cli/commands.h"
#include "host/cli/exit_status.h"
#include "host/cli/made_formats.h"
#include "host/cli/output_format.h"

namespace tintorama {

int RunViewCommand(const CommandLine& line, std::ostream& out, std::ostream& err) {
    FormatOptions options;
    options.format = line.format ? *ParseOutputFormat(*line.format)
                                 : FormatOfName(line.output.value_or(""), OutputFormat::Png);
    options.style.fill = line.fill;
    options.lineWidthGiven = line.lineWidth.has_value();
    if (line.lineWidth) options.style.lineWidth = *line.lineWidth;
    options.size = line.size;
    const std::string target = line.output.value_or(
        std::filesystem::path(line.input).replace_extension(FormatExtension(options.format)).string());
    std::error_code failure;
    if (!std::filesystem::is_regular_file(line.input, failure)) {
        err << "tintorama: " << line.input << ": no such file\n";
        return STATUS_BAD_INPUT;
    }
    std::string error;
    if (MakeFormatFile(line.input, options, target, true, &error) != SaveOutcome::Saved) {
        err << "tintorama: " << error << "\n";
        return STATUS_FAILED;
    }
    if (target != "-") out << target << "\n";
    return STATUS_OK;
}

}  // namespace tintorama
