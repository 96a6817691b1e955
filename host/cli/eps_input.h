// Exported EPS files as tintorama's input: read back into documents by the
// EPS reader (host/eps/), told apart from drawings by their first line.
#pragma once

#include <string>

#include "host/document/document_description.h"
#include "host/eps/eps_file.h"

namespace tintorama {

// Whether text is to be read as an exported file: it begins as PostScript
// does ("%!"); what is not the module's is then refused at its line.
bool IsExportedFile(const std::string& text);

// Reads the exported file in text, read from path. False, with
// "<path>: line N: expected ..." in *error, when it is outside what the
// module writes.
bool ReadExportedInput(const std::string& path, const std::string& text, host::eps::File* file,
                       std::string* error);

// Reads and rebuilds the document of the exported file in text (name and
// resolution as given). False, with "<path>: ..." in *error.
bool ImportExportedFile(const std::string& path, const std::string& text, const std::string& name,
                        double resolution, host::DocumentDescription* description, std::string* error);

}  // namespace tintorama
