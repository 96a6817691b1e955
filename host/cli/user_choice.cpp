// Chooses the driver that plays the user.
#include "host/cli/user_choice.h"

#include <unistd.h>

namespace tintorama {

ChosenUser ChooseUser(bool batch, const BatchOptions& options) {
    ChosenUser chosen;
    if (!batch && isatty(STDIN_FILENO)) {
        chosen.driver = MakeTerminalDriver();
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
