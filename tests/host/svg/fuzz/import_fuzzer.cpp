// Fuzzing the importer as a whole: any bytes as an SVG file. It must end
// within its limits, and every document it accepts must pass the host's
// own document checks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "host/document.h"
#include "host/document_build.h"
#include "host/svg/import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    host::svg::ImportOptions options;
    options.name = "fuzz.svg";
    host::svg::ImportResult result;
    std::string error;
    if (!host::svg::ImportSvg(text, options, &result, &error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    host::Document document;
    if (!host::BuildDocument(result.document, &document, &error)) std::abort();
    return 0;
}
