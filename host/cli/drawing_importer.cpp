// Finding and loading the SVG importer's library.
#include "host/cli/drawing_importer.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstring>

#include "host/program_file.h"

namespace tintorama {

namespace {

constexpr const char* IMPORTER_FILE = "pq7svgimport.so";

struct Loaded {
    const host::svg::ImportEntry* entry = nullptr;
    std::string error;
};

Loaded Load() {
    Loaded loaded;
    const std::string path = DrawingImporterPath();
    auto refuse = [&](const std::string& reason) {
        loaded.error = "the SVG importer " + path + " cannot be loaded: " + reason +
                       "; drawings cannot be read by this installation";
        return loaded;
    };
    // Bound now, so that a library that lacks a symbol is refused here and
    // not halfway through a drawing; local, so that nothing of it meets the
    // program's own names.
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        // The loader's reason, without the file's name it starts with.
        const char* said = dlerror();
        std::string reason = said != nullptr ? said : "not loaded";
        if (reason.compare(0, path.size() + 2, path + ": ") == 0) reason.erase(0, path.size() + 2);
        return refuse(reason);
    }
    using EntryFunction = const host::svg::ImportEntry* (*)();
    void* symbol = dlsym(library, "Pq7SvgImportEntry");
    const host::svg::ImportEntry* entry = symbol != nullptr ? reinterpret_cast<EntryFunction>(symbol)() : nullptr;
    if (entry == nullptr) {
        dlclose(library);
        return refuse("it has no importer's table");
    }
    if (entry->version != host::svg::IMPORT_ENTRY_VERSION || entry->layout != host::svg::ImportRecordsLayout() ||
        entry->build == nullptr || std::strcmp(entry->build, PQ7_BUILD_VERSION) != 0 ||
        entry->importDrawing == nullptr) {
        dlclose(library);
        return refuse(std::string("it belongs to another build of the program (") + PQ7_BUILD_VERSION +
                      " expected)");
    }
    // Kept loaded for the rest of the run.
    loaded.entry = entry;
    return loaded;
}

}  // namespace

std::string DrawingImporterPath() {
    std::string prefix = host::ProgramFile();
    if (prefix.empty()) return std::string("/nonexistent/") + IMPORTER_FILE;  // no program file: nothing is searched
    // The folder above the program's own: PREFIX for PREFIX/bin/tintorama.
    prefix.resize(prefix.rfind('/'));
    prefix.resize(prefix.rfind('/') + 1);
    // PREFIX/bin and PREFIX/lib/pathsq7, installed and in the build tree.
    return prefix + "lib/pathsq7/" + IMPORTER_FILE;
}

const host::svg::ImportEntry* DrawingImporter(std::string* error) {
    static const Loaded loaded = Load();
    if (loaded.entry == nullptr) *error = loaded.error;
    return loaded.entry;
}

}  // namespace tintorama
