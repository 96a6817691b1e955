// tintorama: the stand-in host on the command line.
#include <iostream>
#include <string>
#include <vector>

#include "host/cli/command_line.h"
#include "host/cli/commands.h"
#include "host/cli/exit_status.h"
#include "platform/interrupts.h"

int main(int argc, char** argv) {
    using namespace tintorama;
    // An interrupt removes what an unfinished export made and puts the
    // terminal back before the program ends with 128 + the signal.
    ExitCleanlyOnInterrupt("tintorama: interrupted");
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    CommandLine line = ParseCommandLine(args);
    if (!line.error.empty()) {
        std::cerr << "tintorama: " << line.error << "\n" << UsageText();
        return STATUS_USAGE;
    }
    switch (line.command) {
    case Command::Help:
        std::cout << UsageText();
        return STATUS_OK;
    case Command::Version:
        std::cout << VersionText() << "\n";
        return STATUS_OK;
    case Command::Modules:
        return RunModulesCommand(line, std::cout, std::cerr);
    case Command::About:
        return RunAboutCommand(line, std::cout, std::cerr);
    case Command::Export:
        return RunExportCommand(line, std::cout, std::cerr);
    case Command::Import:
        return RunImportCommand(line, std::cout, std::cerr);
    case Command::None:
        break;
    }
    std::cerr << UsageText();
    return STATUS_USAGE;
}
