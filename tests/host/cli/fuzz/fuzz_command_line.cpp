// libFuzzer harness of what tintorama reads from its command line and of
// the start of a document a batch reads for its name. The input's lines are
// the arguments (at most 32); the whole input is also a document's text.
// It stops when a reading breaks its promise: a mistake without a message
// or without the usage to show, a command line taken without its command
// or its operands, a help without text, a proposed name beyond the save
// dialog's room.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "host/cli/command_line.h"
#include "host/cli/command_table.h"
#include "host/cli/near_name.h"
#include "host/cli/output_clash.h"

namespace {

void Require(bool promise) {
    if (!promise) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tintorama;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> args;
    std::istringstream lines(text);
    for (std::string line; args.size() < 32 && std::getline(lines, line);) args.push_back(line);

    const CommandLine line = ParseCommandLine(args);
    if (!line.error.empty()) {
        Require(!UsageAfterMistake(line.command).empty());
    } else if (line.command == Command::Help) {
        Require(CommandHelpText(line.helpFor).rfind("usage: tintorama ", 0) == 0);
    } else if (line.command != Command::Version) {
        const CommandEntry* entry = FindCommand(line.command);
        Require(entry != nullptr);
        if (line.command == Command::Export) Require(!line.documents.empty());
        if (line.command == Command::View || line.command == Command::Import) Require(!line.input.empty());
        Require(line.jobs >= 1 && line.jobs <= 256);
        Require(!(line.quiet && line.verbose));
    }
    if (!args.empty()) {
        std::vector<std::string> candidates(args.begin() + 1, args.end());
        const std::string near = NearestName(args[0], candidates);
        Require(near.empty() || EditDistance(args[0], near) <= 2);
    }

    std::istringstream document(text);
    if (const std::optional<std::string> name = DocumentNameIn(document, "fuzz.json")) {
        Require(ProposedFileName(*name).size() <= 254);
    }
    return 0;
}
