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

// The terminal driver when standard input is a terminal, batch is false and
// the terminal can be opened; else the batch driver with options.
ChosenUser ChooseUser(bool batch, const BatchOptions& options);

}  // namespace tintorama
