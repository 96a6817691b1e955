// tintorama: the stand-in host on the command line.
#include <unistd.h>

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "host/cli/command_line.h"
#include "host/cli/command_table.h"
#include "host/cli/command_version.h"
#include "host/cli/exit_status.h"
#include "host/cli/user_choice.h"
#include "platform/interrupts.h"

int main(int argc, char** argv) {
    using namespace tintorama;
    // An interrupt removes what an unfinished export made and puts the
    // terminal back before the program ends with 128 + the signal.
    // At a terminal the message first erases the line it lands on: the
    // progress line, and the "^C" the terminal echoed.
    ExitCleanlyOnInterrupt(isatty(STDERR_FILENO) ? "\r\033[Ktintorama: interrupted" : "tintorama: interrupted");
    // A file size limit is a failed write ("File too large"), reported and
    // cleaned up after as a full disk is, not a signal that ends the
    // program and leaves a partial work file behind.
    std::signal(SIGXFSZ, SIG_IGN);
    // Started in the background, it runs as a batch and never stops for
    // the terminal.
    NeverStopForTheTerminal();
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    CommandLine line = ParseCommandLine(args);
    if (!line.error.empty()) {
        std::cerr << "tintorama: " << line.error << "\n" << UsageAfterMistake(line.command);
        return STATUS_USAGE;
    }
    if (line.command == Command::Help) {
        std::cout << CommandHelpText(line.helpFor);
        return STATUS_OK;
    }
    if (line.command == Command::Version) return RunVersionCommand(line, std::cout, std::cerr);
    const CommandEntry* entry = FindCommand(line.command);
    if (entry == nullptr) {
        std::cerr << UsageText();
        return STATUS_USAGE;
    }
    // A value the command itself found unusable (a resolution, say) is a
    // mistake on the command line like any other: its usage follows.
    const int status = entry->run(line, std::cout, std::cerr);
    if (status == STATUS_USAGE) std::cerr << UsageAfterMistake(line.command);
    return status;
}
