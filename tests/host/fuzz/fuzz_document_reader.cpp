// The document reader under the fuzzer: both passes on every input. The
// quick pass may accept only what the checking pass accepts, and must then
// give the same Document; every refusal names something. Any other outcome,
// or a fault the sanitizers see, stops the run.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "host/document_build.h"
#include "host/document_json.h"
#include "host/document_stream.h"

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "document reader: %s\n", what);
    std::abort();
}

bool SameDocument(const host::Document& a, const host::Document& b) {
    if (a.name != b.name || a.rows != b.rows || a.columns != b.columns || a.hResolution != b.hResolution ||
        a.vResolution != b.vResolution || a.offersPathCount != b.offersPathCount ||
        a.offersPathData != b.offersPathData || a.paths.size() != b.paths.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.paths.size(); ++i) {
        if (a.paths[i].name != b.paths[i].name || a.paths[i].records != b.paths[i].records) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    host::Document quick;
    const bool quickRead = host::StreamDocumentText(text, &quick);
    host::DocumentDescription description;
    host::Document checked;
    std::string error;
    const bool checkedRead =
        host::ParseDocumentJson(text, &description, &error) && host::BuildDocument(description, &checked, &error);
    if (quickRead && !checkedRead) Fail("the quick pass accepts a document the checking pass refuses");
    if (quickRead && !SameDocument(quick, checked)) Fail("the two passes read different documents");
    if (!checkedRead && error.empty()) Fail("a refusal without a reason");
    host::Document either;
    std::string parseError;
    if (host::ParseDocument(text, &either, &parseError) != checkedRead) Fail("ParseDocument disagrees");
    if (!checkedRead && parseError != error) Fail("ParseDocument refuses with another reason");
    return 0;
}
