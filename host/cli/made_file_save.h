// Saving a file that tintorama made itself (a PDF, SVG or PNG from an
// exported file) as the module saves its own: through the platform's calls,
// into a work file beside the target that is put in its place in one step,
// synced, so the target is the old file or the whole new one.
#pragma once

#include <string>
#include <string_view>

namespace tintorama {

// Refused: the input of what was to be saved was refused before anything
// was written (made_formats.h).
enum class SaveOutcome { Saved, Exists, Failed, Refused };

// Saves bytes as the file given ("-": standard output). A file that exists
// is replaced only with replace (else Exists, nothing touched), by
// SaveWholeFile's roads: in a folder that takes no new file, a file the
// user may write is written where it is. A link is followed to the file it
// leads to; a device or a pipe is written directly.
// Failed, with "cannot write GIVEN: <reason> (<step>)" in *error.
SaveOutcome SaveMadeFile(const std::string& given, std::string_view bytes, bool replace, std::string* error);

}  // namespace tintorama
