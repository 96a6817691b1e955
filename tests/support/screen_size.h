// The size of the screen a test pretends to have. The platform's desktop
// window covers the screen, 1024 x 768 pixels unless a test says otherwise;
// dialogs are centred and kept on it.
#pragma once

#include "platform/types.h"

namespace pq7test {

// The screen is width x height pixels from now on (a negative size counts
// as 0); the desktop window follows it.
void SetScreenSize(INT16 width, INT16 height);

}  // namespace pq7test
