// tintorama --version: the program's version and the module it would load.
#include "host/cli/command_version.h"

#include <string>
#include <vector>

#include "host/cli/exit_status.h"
#include "host/cli/module_choice.h"
#include "host/host.h"

namespace tintorama {

int RunVersionCommand(const CommandLine& line, std::ostream& out, std::ostream&) {
    out << VersionText() << "\n";
    const std::string directory = PluginDirectory(line.plugins);
    std::string error;
    std::vector<std::string> warnings;
    host::Host host;
    if (!LoadModule(directory, line.module, &host, &error, &warnings)) {
        out << "module: none usable (" << error << ")\n";
        return STATUS_OK;
    }
    const host::ModuleListing& module = host.Module();
    // The module's header carries its name and description; the module
    // has no version record of its own (its about box shows one).
    out << "module: " << module.moduleName << ", " << module.description << "\n"
        << "        " << module.fileName << "\n";
    return STATUS_OK;
}

}  // namespace tintorama
