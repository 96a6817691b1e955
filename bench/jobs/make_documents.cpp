// Writes COUNT generated documents into DIRECTORY (DOC000.json, ...), each
// of PATHS paths of RECORDS records, different seeds, for timing exports
// of many documents.
//   make_documents DIRECTORY COUNT [PATHS [RECORDS]]
#include <charconv>
#include <cstdio>
#include <fstream>
#include <string>

#include "host/document/document_generate.h"
#include "host/document/document_json.h"

namespace {

// The whole text must be one decimal integer within the inclusive range: "12x", "+5" and an empty
// string all fail. An out-of-range number is still stored in *value, so callers must not use it
// after false.
bool ReadNumber(const char* text, int minimum, int maximum, int* value) {
    const std::string s = text;
    auto [end, failure] = std::from_chars(s.data(), s.data() + s.size(), *value);
    return failure == std::errc{} && end == s.data() + s.size() && *value >= minimum && *value <= maximum;
}

}  // namespace

int main(int argc, char** argv) {
    int count = 0;
    int paths = 200;
    int records = 200;
    // The argc tests come first, so an omitted PATHS or RECORDS is never read and keeps its
    // default of 200.
    if (argc < 3 || argc > 5 || !ReadNumber(argv[2], 1, 10000, &count) ||
        (argc > 3 && !ReadNumber(argv[3], 1, 32767, &paths)) || (argc > 4 && !ReadNumber(argv[4], 1, 2520, &records))) {
        std::fprintf(stderr, "usage: make_documents DIRECTORY COUNT(1-10000) [PATHS(1-32767) [RECORDS(1-2520)]]\n");
        return 2;
    }
    for (int i = 0; i < count; ++i) {
        host::GenerateOptions options;
        options.paths = paths;
        options.recordsPerPath = records;
        options.seed = static_cast<std::uint64_t>(i) + 1;
        host::DocumentDescription description = host::GenerateDocument(options);
        char name[32];
        // Three digits are a minimum width: index 7 gives DOC007, index 1000 gives DOC1000.
        std::snprintf(name, sizeof name, "DOC%03d", i);
        description.name = std::string(name) + ".PSD";
        const std::string path = std::string(argv[1]) + "/" + name + ".json";
        std::ofstream file(path, std::ios::binary);
        file << host::WriteDocumentJson(description);
        // A failed open also shows up here, since the stream stays in its failed state; files
        // already written remain.
        if (!file.flush()) {
            std::fprintf(stderr, "%s: cannot write\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
