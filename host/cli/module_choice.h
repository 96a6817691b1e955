// Which module tintorama loads.
#pragma once

#include <string>
#include <vector>

#include "host/host.h"

namespace tintorama {

// The plug-in directory: dir when given, else the host's default.
std::string PluginDirectory(const std::string& dir);

// The module to load: moduleOption when given (a path, or a file name in
// the plug-in directory), else the first export module of the plug-in
// directory by file name. False, with the reason in *error, when there is
// none; notes on files that are no module go to *warnings.
bool ChooseModule(const std::string& pluginDirectory, const std::string& moduleOption, std::string* path,
                  std::string* error, std::vector<std::string>* warnings);

// Loads the module into *host: moduleOption's when given, else the first
// file of the plug-in directory by name that loads as an export module.
// Each file is loaded once, and none after the one that loads. False, with
// the reason in *error, when none loads; the reasons of the files passed
// over go to *warnings.
bool LoadModule(const std::string& pluginDirectory, const std::string& moduleOption, host::Host* host,
                std::string* error, std::vector<std::string>* warnings);

}  // namespace tintorama
