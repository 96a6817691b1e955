// Who plays the user for tintorama: the terminal driver for a person at a
// terminal, the batch driver otherwise.
#pragma once

#include <memory>

#include "platform/driver.h"

namespace tintorama {

struct ChosenUser {
    std::unique_ptr<UserDriver> driver;
    bool batch = true;
};

// The terminal driver when batch is false, standard input is a terminal and
// the platform's terminal driver takes it (the controlling terminal can be
// opened, its type can draw the dialogs, and this process is in its
// foreground); else the batch driver with options.
//
// A process that has a controlling terminal but is not in its foreground
// (started with "&", or by a job runner) runs as a batch and never stops
// for the terminal: SIGTTOU and SIGTTIN are ignored from then on
// (NeverStopForTheTerminal), so a message on standard error is written even
// when the terminal says "tostop".
ChosenUser ChooseUser(bool batch, const BatchOptions& options);

// For a process started in the background of its terminal: SIGTTOU and
// SIGTTIN ignored, so that it never stops for the terminal (main calls it
// first thing; ChooseUser again).
void NeverStopForTheTerminal();

// Whether this process has a controlling terminal and is not in its
// foreground process group (the one a person's keys go to).
bool InTerminalBackground();

}  // namespace tintorama
