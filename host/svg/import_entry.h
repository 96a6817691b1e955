// The SVG importer's one door: the program loads the importer's shared
// library (pq7svgimport.so, with pugixml, zlib and lib2geom behind it) only
// when it reads a drawing, and finds this one table in it by its C name.
// Program and library are built together from these headers; the table
// carries what both must agree on, so a library of another build is refused
// before it is used, not misread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "host/document/document_description.h"
#include "host/svg/import.h"

namespace host::svg {

// Raised whenever the table or the records it passes change.
constexpr std::uint32_t IMPORT_ENTRY_VERSION = 1;

// The sizes of the records that cross the door, folded into one number: a
// library built from other headers than the program's gives another one.
constexpr std::uint64_t ImportRecordsLayout() {
    const std::size_t sizes[] = {sizeof(PixelPoint),      sizeof(KnotDescription),  sizeof(SubpathDescription),
                                 sizeof(PathDescription), sizeof(DocumentDescription), sizeof(ImportOptions),
                                 sizeof(ImportResult),    sizeof(std::string)};
    std::uint64_t folded = 14695981039346656037u;  // FNV-1a's offset basis
    for (std::size_t size : sizes) folded = (folded ^ size) * 1099511628211u;  // FNV-1a's prime
    return folded;
}

struct ImportEntry {
    std::uint32_t version;  // IMPORT_ENTRY_VERSION of the library's build
    std::uint64_t layout;   // ImportRecordsLayout() of the library's build
    const char* build;      // the project version the library was built as (static text)
    // Imports the drawing in *bytes (gzip data, by their magic number,
    // inflated first, to at most maxBytes), which it may change. False,
    // with the reason in *error, when it is refused; what was not carried
    // over is in result->warnings either way. The caller owns every
    // argument; nothing is kept after the call.
    bool (*importDrawing)(std::string* bytes, std::size_t maxBytes, const ImportOptions* options,
                          ImportResult* result, std::string* error);
};

}  // namespace host::svg

// The library's only exported name: the table, static, valid while the
// library is loaded.
extern "C" const host::svg::ImportEntry* Pq7SvgImportEntry();
