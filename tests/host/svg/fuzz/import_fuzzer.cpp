// Fuzzing the importer as a whole: any bytes as an SVG file (compressed
// when they begin as gzip data do), imported in the stroke mode the last
// byte picks. It must end within its limits, every document it accepts
// must pass the host's own document checks, and the document file written
// from it must read back to the same records.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "host/document/document.h"
#include "host/document/document_build.h"
#include "host/document/document_json.h"
#include "host/svg/gzip_text.h"
#include "host/svg/import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    host::svg::ImportOptions options;
    options.name = "fuzz.svg";
    if (size > 0) {
        constexpr host::svg::StrokeMode MODES[] = {host::svg::StrokeMode::Centre, host::svg::StrokeMode::Outlined,
                                                   host::svg::StrokeMode::None};
        options.strokes = MODES[data[size - 1] % 3];
    }
    std::string error;
    if (host::svg::IsGzip(text)) {
        std::string inflated;
        if (!host::svg::Gunzip(text, std::size_t{1} << 22, &inflated, &error)) {
            if (error.empty()) std::abort();
            return 0;
        }
        text = std::move(inflated);
    }
    host::svg::ImportResult result;
    if (!host::svg::ImportSvgInPlace(&text, options, &result, &error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    host::Document document;
    if (!host::BuildDocument(result.document, &document, &error)) std::abort();
    host::Document reread;
    if (!host::ParseDocument(host::WriteDocumentJson(result.document), &reread, &error)) std::abort();
    if (reread.paths.size() != document.paths.size()) std::abort();
    for (std::size_t i = 0; i < document.paths.size(); ++i) {
        if (reread.paths[i].records != document.paths[i].records) std::abort();
    }
    return 0;
}
