// Unit-test helpers for the export code linked into the test: the module's
// string table (from the built module, loaded through the platform) and an
// output file that the write primitives write to.
#pragma once

#include <functional>
#include <string>

#include "files.h"
#include "output/out_file.h"

namespace pq7test {

// Loads the built module once so that the string table is there, and makes
// its instance the one the code in this test reads strings with.
void UseModuleStrings();

// Runs write with the module's output file open on a file of its own and
// returns what it wrote. If write stops the export (FinishExport),
// *finished receives the code when given, else the test fails.
std::string CaptureOutput(const std::function<void()>& write, int* finished = nullptr);

}  // namespace pq7test
