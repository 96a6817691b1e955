// Chooses the module tintorama loads.
#include "host/cli/module_choice.h"

#include <algorithm>

#include "host/host.h"

namespace tintorama {

// Settles the plug-in folder, then picks a module in one of two ways: ChooseModule only returns a
// path, while LoadModule tries files on the host until one loads.
std::string PluginDirectory(const std::string& dir) {
    return dir.empty() ? host::DefaultPluginDirectory() : dir;
}

bool ChooseModule(const std::string& pluginDirectory, const std::string& moduleOption, std::string* path,
                  std::string* error, std::vector<std::string>* warnings) {
    if (!moduleOption.empty()) {
        // A bare file name is looked for in the plug-in directory.
        *path = moduleOption.find('/') == std::string::npos ? pluginDirectory + "/" + moduleOption : moduleOption;
        // Succeeds without looking at the disk; a wrong path shows up only when it is loaded.
        return true;
    }
    std::vector<host::ModuleListing> found = host::FindModules(pluginDirectory, warnings);
    if (found.empty()) {
        *error = "no export module in " + pluginDirectory;
        return false;
    }
    // min_element needs a non-empty list, which the check above ensures.
    auto first = std::min_element(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.fileName < b.fileName;
    });
    *path = first->fileName;
    return true;
}

bool LoadModule(const std::string& pluginDirectory, const std::string& moduleOption, host::Host* host,
                std::string* error, std::vector<std::string>* warnings) {
    if (!moduleOption.empty()) {
        std::string path;
        // A module named by the user has no fallback: if it does not load, no other file is tried.
        return ChooseModule(pluginDirectory, moduleOption, &path, error, warnings) && host->Load(path, error);
    }
    for (const std::string& file : host::ModuleFiles(pluginDirectory, warnings)) {
        std::string problem;
        if (host->Load(file, &problem)) return true;
        // Each file's reason goes to warnings, which must not be null here, leaving *error for the
        // overall result.
        warnings->push_back(problem);
    }
    *error = "no export module in " + pluginDirectory;
    return false;
}

}  // namespace tintorama
