// Reading a module's module information resources, as the host does.
#pragma once

#include <string>

#include "platform/types.h"

namespace host {

// True when the module carries a PIMI resource (id 1) that says it is an
// export module; *menuText gets the _Q7EM command text ("Paths...").
bool ReadModuleInformation(HINSTANCE module, std::string* menuText, std::string* problem);

}  // namespace host
