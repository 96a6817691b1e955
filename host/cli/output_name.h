// The --output name of an export, checked and put in the form the module
// sees.
#pragma once

#include <string>

namespace tintorama {

// The longest name the save dialog takes (its buffer of 255 with the NUL).
constexpr std::size_t DIALOG_MAX_NAME = 254;

struct OutputName {
    std::string posixPath;  // absolute
    std::string dosName;    // the same file as the module names it (drive Z:)
};

// False, with the reason in *error, when the name cannot reach the module
// unchanged: empty, naming a directory, holding a control character or a
// backslash (which the module takes for a separator), or too long for the
// save dialog.
bool CheckOutputName(const std::string& given, OutputName* name, std::string* error);

}  // namespace tintorama
