// libFuzzer harness of the EPS reader: any bytes are read; a refusal must
// name a line and what was expected, and a file that is read must rebuild
// into a document that passes the host's checks, or be refused by the
// rebuild with a line and a reason.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "host/document/document_build.h"
#include "host/eps/read_eps.h"
#include "host/eps/rebuild_document.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    host::eps::File file;
    host::eps::ReadError error;
    if (!host::eps::ReadExportedFile(text, &file, &error)) {
        if (error.line < 1 || error.expected.empty()) std::abort();
        return 0;
    }
    host::DocumentDescription description;
    if (!host::eps::RebuildDocument(file, {"FUZZ", 72}, &description, &error)) {
        if (error.line < 1 || error.expected.empty()) std::abort();
        return 0;
    }
    host::Document document;
    std::string reason;
    if (!host::BuildDocument(description, &document, &reason)) std::abort();
    return 0;
}
