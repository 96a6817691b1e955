// The other formats of an exported file: a PDF or an SVG drawing written
// by us from the file as the EPS reader reads it, or a PNG picture from
// Ghostscript and the viewer procedure set; each saved as the platform
// saves.
#pragma once

#include <string>

#include "host/cli/user_file_save.h"
#include "host/cli/output_format.h"
#include "host/eps/drawing_style.h"
#include "host/eps/path_plan.h"

namespace tintorama {

struct FormatOptions {
    OutputFormat format = OutputFormat::Png;
    host::eps::DrawingStyle style;
    bool lineWidthGiven = false;  // else the PNG keeps the file's own line
    int size = 0;                 // PNG: the longer side in pixels; 0: 144 pixels an inch
    std::string scratch;          // PNG: the caller's scratch folder for Ghostscript's files; "": one of its own
    // The exported document's paths, where it is at hand: the SVG's paths
    // and ids, and what --fill fills together.
    const host::eps::PathPlan* plan = nullptr;
};

// Makes the file of options.format (not Eps) from the exported file eps and
// saves it as target ("-": standard output); an existing target only with
// replace (else Exists). Refused, with the reason in *error, when the file
// cannot be read (for PDF and SVG, and a filled PNG, it must be as the
// module writes it); Failed when it cannot be rendered or saved.
SaveOutcome MakeFormatFile(const std::string& eps, const FormatOptions& options, const std::string& target,
                           bool replace, std::string* error);

}  // namespace tintorama
