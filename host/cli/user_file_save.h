// Saving a file the user named, for every command that saves one the host
// made itself (an imported document; a PDF, SVG or PNG made from an
// exported file): the CLI's names and outcomes around the platform's one
// save (SaveWholeFile), which an export's own file takes as well.
#pragma once

#include <string>
#include <string_view>

#include "platform/host_calls.h"

namespace tintorama {

// Refused: the input of what was to be saved was refused before anything
// was written (made_formats.h).
enum class SaveOutcome { Saved, Exists, Failed, Refused };

// Saves bytes as the file at path ("-": standard output), by
// SaveWholeFile's roads: a work file beside the target put in its place in
// one step, synced; a link followed to the file it leads to; a device or a
// pipe written directly; in a folder that takes no new file, a file the
// user may write written where it is. A file that exists is replaced only
// with replace (else Exists, nothing touched). Failed, with "cannot write
// SHOWN: <reason> (<step>)" in *error.
SaveOutcome SaveUserFile(const std::string& shown, const std::string& path, std::string_view bytes, bool replace,
                         std::string* error);

// The same for a file made a piece at a time (SaveFilePieces): pieces is
// called once, when the file to write is open, and hands it each piece in
// order; nothing is kept whole.
SaveOutcome SaveUserFile(const std::string& shown, const std::string& path, const FilePieces& pieces, bool replace,
                         std::string* error);

}  // namespace tintorama
