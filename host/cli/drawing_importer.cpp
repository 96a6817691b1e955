// Finding and loading the SVG importer's library.
#include "host/cli/drawing_importer.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>

namespace tintorama {

namespace {

constexpr const char* IMPORTER_FILE = "pq7svgimport.so";

bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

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
    char program[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", program, sizeof program - 1);
    if (n <= 0) return std::string("/nonexistent/") + IMPORTER_FILE;  // no program file: nothing is searched
    program[n] = 0;
    // The folder above the program's own: PREFIX for PREFIX/bin/tintorama.
    std::string prefix(program, static_cast<std::size_t>(n));
    prefix.resize(prefix.rfind('/'));
    prefix.resize(prefix.rfind('/') + 1);
    // Installed: PREFIX/bin and PREFIX/lib/pathsq7; in the build tree: bin
    // and lib side by side.
    const std::string installed = prefix + "lib/pathsq7/" + IMPORTER_FILE;
    const std::string built = prefix + "lib/" + IMPORTER_FILE;
    return IsRegularFile(installed) || !IsRegularFile(built) ? installed : built;
}

const host::svg::ImportEntry* DrawingImporter(std::string* error) {
    static const Loaded loaded = Load();
    if (loaded.entry == nullptr) *error = loaded.error;
    return loaded.entry;
}

}  // namespace tintorama
