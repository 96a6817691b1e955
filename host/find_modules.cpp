// Finding the export modules of a plug-in directory.
#include <algorithm>
#include <filesystem>

#include "host/host.h"
#include "host/module_resources.h"
#include "platform/host_calls.h"
#include "platform/kernel.h"

namespace host {

std::string DefaultPluginDirectory() { return PQ7_PLUGIN_DIR; }

std::vector<ModuleListing> FindModules(const std::string& directory, std::vector<std::string>* warnings) {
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
