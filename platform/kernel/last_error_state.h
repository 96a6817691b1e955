// Recording the platform's last error.
#pragma once

#include <string>

struct PlatformError;

namespace kernel {
void SetLastError(int errorNumber, std::string operation, std::string name, std::string detail = "",
                  bool workFile = false, bool inPlace = false);
// Puts back an error kept across a clean-up whose own failure does not
// count (closing or removing a file after a failed write).
void RestoreLastError(const PlatformError& kept);
}  // namespace kernel
