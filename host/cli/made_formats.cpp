// Making a PDF, an SVG or a PNG of an exported file.
#include "host/cli/made_formats.h"

#include "host/cli/drawing_input.h"
#include "host/cli/eps_input.h"
#include "host/cli/preview.h"
#include "host/eps/pdf_writer.h"
#include "host/eps/svg_writer.h"

namespace tintorama {

// Parses the exported file when the format or the fill needs its contents, then either renders a
// PNG, which RenderPreview also saves, or builds the PDF or SVG in memory and saves that.
SaveOutcome MakeFormatFile(const std::string& eps, const FormatOptions& options, const std::string& target,
                           bool replace, std::string* error) {
    // A PNG without fill skips the reader, so its input need not have the form the reader demands.
    const bool needsReader = options.format != OutputFormat::Png || options.style.fill;
    host::eps::File file;
    if (needsReader) {
        std::string text;
        if (!ReadInputFile(eps, &text, error) || !ReadExportedInput(eps, text, &file, error)) {
            return SaveOutcome::Refused;
        }
    }
    if (options.format == OutputFormat::Png) {
        PictureStyle picture;
        // Otherwise lineWidth stays as PictureStyle sets it.
        if (options.lineWidthGiven) picture.lineWidth = options.style.lineWidth;
        if (options.style.fill) picture.fillGroups = host::eps::GroupsOf(file, options.plan);
        bool exists = false;
        if (RenderPreview(eps, target, options.size, error, picture, replace, &exists, options.scratch)) return SaveOutcome::Saved;
        // The flag tells a target left alone from a failed rendering.
        return exists ? SaveOutcome::Exists : SaveOutcome::Failed;
    }
    // Anything but PDF becomes SVG here, so Eps must not be passed in.
    const std::string bytes = options.format == OutputFormat::Pdf ? host::eps::WritePdf(file, options.style, options.plan)
                                                                  : host::eps::WriteSvg(file, options.style, options.plan);
    return SaveUserFile(target, target, bytes, replace, error);
}

}  // namespace tintorama
