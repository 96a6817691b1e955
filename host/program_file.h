// The running program's own file, from which the host finds what is
// installed beside it (plug-ins, the drawing importer, the PostScript
// procedures) and how it starts more of itself.
#pragma once

#include <string>

namespace host {

// The absolute path of the running program's file; "" when the system does
// not say.
std::string ProgramFile();

}  // namespace host
