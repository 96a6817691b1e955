// tintorama modules: the export modules of the plug-in directory, as the
// host lists them.
#include "host/cli/command_modules.h"

#include <vector>

#include "host/cli/exit_status.h"
#include "host/cli/module_choice.h"
#include "host/host.h"

namespace tintorama {

// Resolves the directory from --plugins, gathers the modules and the search's warnings, and turns
// them into a listing on out and an exit status, with messages kept on err.
int RunModulesCommand(const CommandLine& line, std::ostream& out, std::ostream& err) {
    std::string directory = PluginDirectory(line.plugins);
    std::vector<std::string> warnings;
    std::vector<host::ModuleListing> modules = host::FindModules(directory, &warnings);
    if (line.verbose) err << "tintorama: looked for modules in " << directory << "\n";
    for (const std::string& warning : warnings) err << "tintorama: " << warning << "\n";
    if (modules.empty()) {
        err << "tintorama: no export module in " << directory << "\n";
        return STATUS_NO_MODULE;
    }
    // Tested only after the warnings and the no-module message, so --quiet drops just the listing
    // and the status still tells whether a module was found.
    if (line.quiet) return STATUS_OK;
    for (const host::ModuleListing& module : modules) {
        out << module.fileName << "\n"
            << "  name:        " << module.moduleName << "\n"
            << "  description: " << module.description << "\n"
            << "  menu:        " << module.menuText << "\n";
    }
    return STATUS_OK;
}

}  // namespace tintorama
