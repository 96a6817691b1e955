// Writing to standard output with SIGPIPE held back: a reader that went
// away is a failure the command tells, not a signal that ends the program.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tintorama {

// Runs write, which writes to standard output and answers false with errno
// set when that fails, with SIGPIPE blocked; a SIGPIPE it raised is taken
// away unseen before the mask is put back. Returns write's answer, with
// errno as write left it.
bool WithPipeSignalHeld(const std::function<bool()>& write);

// All of bytes to standard output. False, with "cannot write standard
// output: <reason>" in *error, when it fails.
bool WriteStandardOutput(std::string_view bytes, std::string* error);

}  // namespace tintorama
