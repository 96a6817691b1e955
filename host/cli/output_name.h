// The --output name of an export, checked and put in the form the module
// sees.
#pragma once

#include <string>

namespace tintorama {

// The longest name the save dialog takes (its buffer of 255 with the NUL).
constexpr std::size_t DIALOG_MAX_NAME = 254;

struct OutputName {
    std::string given;      // as the user gave it, without the blanks around it
    std::string posixPath;  // absolute
    std::string dosName;    // the same file as the module names it (drive Z:)
};

// Blanks around the given name are dropped, on both sides. False, with the
// reason in *error, when the name cannot reach the module unchanged: empty,
// naming a directory, holding a control character (a C1 control or a
// bidirectional override too), a backslash (which the module takes for a
// separator) or a wildcard (which the save dialog takes for a pattern to
// list), or too long for the save dialog.
bool CheckOutputName(const std::string& given, OutputName* name, std::string* error);

// The POSIX path a DOS name stands for, made absolute against the current
// directory; the DOS name itself when it names no file.
std::string PosixPathOfDosName(const std::string& dosName);

}  // namespace tintorama
