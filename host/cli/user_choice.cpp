// Chooses the driver that plays the user.
#include "host/cli/user_choice.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace tintorama {

namespace {

// The foreground process group of the controlling terminal; -1 without one.
pid_t ForegroundGroup() {
    const int fd = open("/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return -1;
    const pid_t group = tcgetpgrp(fd);
    close(fd);
    return group;
}

}  // namespace

bool InTerminalBackground() {
    const pid_t group = ForegroundGroup();
    // A group of -1 (no controlling terminal, or tcgetpgrp failed) counts as not being in the
    // background.
    return group >= 0 && group != getpgrp();
}

void NeverStopForTheTerminal() {
    if (!InTerminalBackground()) return;
    signal(SIGTTOU, SIG_IGN);
    signal(SIGTTIN, SIG_IGN);
}

ChosenUser ChooseUser(bool batch, const BatchOptions& options) {
    ChosenUser chosen;
    if (InTerminalBackground()) {
        // A background process gets the batch driver even when batch is false and standard input
        // is a terminal.
        NeverStopForTheTerminal();
    } else if (!batch && isatty(STDIN_FILENO)) {
        chosen.driver = MakeTerminalDriver();
        // Without a terminal driver, control falls through to the batch driver, so chosen.batch
        // can be true though the caller passed false.
        if (chosen.driver) {
            chosen.batch = false;
            return chosen;
        }
    }
    chosen.driver = MakeBatchDriver(options);
    chosen.batch = true;
    return chosen;
}

}  // namespace tintorama
