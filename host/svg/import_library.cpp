// The importer's shared library: its table (import_entry.h), over gzip_text
// and ImportSvgInPlace.
#include "host/svg/import_entry.h"

#include "host/svg/gzip_text.h"

namespace host::svg {

namespace {

bool ImportDrawingBytes(std::string* bytes, std::size_t maxBytes, const ImportOptions* options,
                        ImportResult* result, std::string* error) {
    if (IsGzip(*bytes)) {
        std::string inflated;
        // Inflated into a string of its own, since *bytes is still being read as the input.
        if (!Gunzip(*bytes, maxBytes, &inflated, error)) return false;
        // Only inflated data is checked here; bytes that came uncompressed go straight to
        // ImportSvgInPlace.
        if (!LooksLikeSvg(inflated)) {
            *error = "compressed (gzip), but what it holds is no SVG drawing";
            return false;
        }
        *bytes = std::move(inflated);
    }
    return ImportSvgInPlace(bytes, *options, result, error);
}

// A constant expression, so version and layout are fixed by the headers this library is compiled
// with.
constexpr ImportEntry ENTRY{IMPORT_ENTRY_VERSION, ImportRecordsLayout(), PQ7_BUILD_VERSION, ImportDrawingBytes};

}  // namespace

}  // namespace host::svg

extern "C" [[gnu::visibility("default")]] const host::svg::ImportEntry* Pq7SvgImportEntry() {
    return &host::svg::ENTRY;
}
