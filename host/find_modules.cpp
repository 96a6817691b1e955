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
    namespace fs = std::filesystem;
    const std::string program = ProgramFile();
    if (program.empty()) return "plugins";
    const fs::path bin = fs::path(program).parent_path();
    // Installed: PREFIX/bin and PREFIX/lib/pathsq7/plugins; in the build
    // tree: bin and plugins side by side. Either moves with its program.
    const fs::path installed = (bin / ".." / "lib" / "pathsq7" / "plugins").lexically_normal();
    const fs::path built = (bin / ".." / "plugins").lexically_normal();
    std::error_code error;
    return (fs::is_directory(installed, error) || !fs::is_directory(built, error) ? installed : built).string();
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
