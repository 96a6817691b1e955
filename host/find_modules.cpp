// Finding the export modules of a plug-in directory.
#include <algorithm>
#include <filesystem>

#include "host/host.h"
#include "host/module_resources.h"
#include "host/program_file.h"
#include "platform/host_calls.h"
#include "platform/kernel.h"

namespace host {

std::string DefaultPluginDirectory() {
    const std::string program = ProgramFile();
    if (program.empty()) return "plugins";
    // The system gives the program's file as an absolute path without "."
    // or "..", so its folders are found by their slashes: the program's
    // folder (bin) and the one above it (the prefix, empty for the root).
    const std::string bin = program.substr(0, program.rfind('/'));
    const std::size_t up = bin.rfind('/');
    const std::string prefix = up == std::string::npos ? "" : bin.substr(0, up);
    // Installed: PREFIX/bin and PREFIX/lib/pathsq7/plugins; in the build
    // tree: bin and plugins side by side. Either moves with its program.
    const std::string installed = prefix + "/lib/pathsq7/plugins";
    const std::string built = prefix + "/plugins";
    std::error_code error;
    namespace fs = std::filesystem;
    return fs::is_directory(installed, error) || !fs::is_directory(built, error) ? installed : built;
}

std::vector<std::string> ModuleFiles(const std::string& directory, std::vector<std::string>* warnings) {
    namespace fs = std::filesystem;
    std::vector<std::string> candidates;
    std::error_code error;
    for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
        if (it->path().extension() == ".so" && it->is_regular_file(error)) {
            candidates.push_back(it->path().string());
        }
    }
    if (error && warnings != nullptr) warnings->push_back(directory + ": " + error.message());
    std::sort(candidates.begin(), candidates.end());
    return candidates;
}

std::vector<ModuleListing> FindModules(const std::string& directory, std::vector<std::string>* warnings) {
    const std::vector<std::string> candidates = ModuleFiles(directory, warnings);
    std::vector<ModuleListing> found;
    for (const std::string& file : candidates) {
        HINSTANCE module = LoadLibrary(file.c_str());
        if (module < 32) {
            if (warnings != nullptr) warnings->push_back(file + ": not a module (" + DescribePlatformLastError() + ")");
            continue;
        }
        ModuleListing listing;
        std::string problem;
        ModuleInfo info;
        if (ReadModuleInformation(module, &listing.menuText, &problem) && GetModuleInfo(module, &info)) {
            listing.fileName = info.fileName;
            listing.moduleName = info.moduleName;
            listing.description = info.description;
            found.push_back(listing);
        } else if (warnings != nullptr) {
            warnings->push_back(file + ": " + problem);
        }
        FreeLibrary(module);
    }
    return found;
}

}  // namespace host
