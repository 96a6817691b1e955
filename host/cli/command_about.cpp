// tintorama about: the module's about box, in the terminal or in batch.
#include "host/cli/command_about.h"

#include "entry/host_records.h"
#include "host/cli/exit_status.h"
#include "host/cli/export_report.h"
#include "host/cli/host_session.h"
#include "host/cli/user_choice.h"
#include "host/cli/watching_driver.h"

namespace tintorama {

int RunAboutCommand(const CommandLine& line, std::ostream&, std::ostream& err) {
    host::Host host;
    // A module that fails to load ends the command here, before any driver is installed.
    if (int status = LoadChosenModule(line, &host, err); status != STATUS_OK) return status;
    BatchOptions options;
    options.transcript = !line.quiet;
    ChosenUser user = ChooseUser(line.batch, options);
    // The watcher gets a bare pointer from user, so user is declared first and outlives it.
    WatchingDriver watcher(user.driver.get(), user.batch);
    SetUserDriver(&watcher);
    ClearEventLog();
    std::int16_t result = host.Call(SEL_ABOUT);
    // The watcher is a local, so its pointer must be withdrawn before the function returns.
    SetUserDriver(nullptr);
    // Printed before the result is tested, so a failed call shows its log too.
    if (line.log) PrintEventLog(err);
    if (result != RESULT_OK) {
        std::string name = ResultName(result);
        err << "tintorama: failed: the module answered the about selector with " << result
            << (name.empty() ? "" : " (" + name + ")") << "\n";
        return STATUS_FAILED;
    }
    return STATUS_OK;
}

}  // namespace tintorama
