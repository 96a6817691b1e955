// The exported file as a whole: header, subpaths, trailer.
#include "host/eps/read_eps.h"

#include "host/eps/header_lines.h"
#include "host/eps/subpath_lines.h"

namespace host::eps {

bool LooksLikePostScript(std::string_view text) { return text.substr(0, 2) == "%!"; }

bool ReadExportedFile(std::string_view text, File* file, ReadError* error) {
    *file = File{};
    FileLines lines(text);
    return ReadHeader(&lines, file, error) && ReadSubpaths(&lines, file, error) && ReadTrailerEnd(&lines, error);
}

}  // namespace host::eps
