// Reading an exported file back.
#include "host/cli/eps_input.h"

#include "host/eps/read_eps.h"
#include "host/eps/rebuild_document.h"

namespace tintorama {

// The answer depends on the opening of the text alone, so a true result does not promise that
// ReadExportedInput will accept the rest.
bool IsExportedFile(const std::string& text) { return host::eps::LooksLikePostScript(text); }

bool ReadExportedInput(const std::string& path, const std::string& text, host::eps::File* file,
                       std::string* error) {
    host::eps::ReadError failure;
    if (!host::eps::ReadExportedFile(text, file, &failure)) {
        *error = path + ": " + failure.Message();
        return false;
    }
    return true;
}

bool ImportExportedFile(const std::string& path, const std::string& text, const std::string& name,
                        double resolution, host::DocumentDescription* description, std::string* error) {
    host::eps::File file;
    // ReadExportedInput has already put the path before its reason, so its error is passed on as
    // it stands.
    if (!ReadExportedInput(path, text, &file, error)) return false;
    host::eps::ReadError failure;
    // A file that was read without error can still be refused here, so this step has a failure of
    // its own, prefixed with the path like the reader's.
    if (!host::eps::RebuildDocument(file, {name, resolution}, description, &failure)) {
        *error = path + ": " + failure.Message();
        return false;
    }
    return true;
}

}  // namespace tintorama
