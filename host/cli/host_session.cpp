// Loading the chosen module; printing the host's log.
#include "host/cli/host_session.h"

#include <string>
#include <vector>

#include "host/cli/exit_status.h"
#include "host/cli/module_choice.h"
#include "platform/driver.h"

namespace tintorama {

// Passes the resolved plug-in folder and the module option to LoadModule and turns its outcome
// into an exit status; the event log is printed separately.
int LoadChosenModule(const CommandLine& line, host::Host* host, std::ostream& err) {
    std::string directory = PluginDirectory(line.plugins);
    std::string error;
    std::vector<std::string> warnings;
    if (!LoadModule(directory, line.module, host, &error, &warnings)) {
        // Notes on files passed over appear only when loading failed, ahead of the final reason.
        for (const std::string& warning : warnings) err << "tintorama: " << warning << "\n";
        err << "tintorama: " << error << "\n";
        return STATUS_NO_MODULE;
    }
    return STATUS_OK;
}

void PrintEventLog(std::ostream& err) {
    for (const std::string& entry : GetEventLog()) err << "log: " << entry << "\n";
}

}  // namespace tintorama
