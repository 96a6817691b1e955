// Recording the platform's last error.
#pragma once

#include <string>

namespace kernel {
void SetLastError(int errorNumber, std::string operation, std::string name, std::string detail = "");
}  // namespace kernel
