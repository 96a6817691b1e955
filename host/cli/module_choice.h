// Which module tintorama loads.
#pragma once

#include <string>
#include <vector>

namespace tintorama {

// The plug-in directory: dir when given, else the host's default.
std::string PluginDirectory(const std::string& dir);

// The module to load: moduleOption when given (a path, or a file name in
// the plug-in directory), else the first export module of the plug-in
// directory by file name. False, with the reason in *error, when there is
// none; notes on files that are no module go to *warnings.
bool ChooseModule(const std::string& pluginDirectory, const std::string& moduleOption, std::string* path,
                  std::string* error, std::vector<std::string>* warnings);

}  // namespace tintorama
