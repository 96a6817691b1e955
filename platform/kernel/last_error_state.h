// Recording the platform's last error.
#pragma once

#include <string>

namespace kernel {
void SetLastError(int errorNumber, std::string operation, std::string name, std::string detail = "",
                  bool workFile = false, bool inPlace = false);
}  // namespace kernel
