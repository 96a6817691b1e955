// The screen's size, set on the platform's desktop window in its window
// table.
#include "tests/support/screen_size.h"

#include <algorithm>

#include "platform/user.h"
#include "platform/user/window_table.h"

namespace pq7test {

void SetScreenSize(INT16 width, INT16 height) {
    user::Window* desktop = user::FindWindow(GetDesktopWindow());
    desktop->width = std::max<INT16>(width, 0);
    desktop->height = std::max<INT16>(height, 0);
}

}  // namespace pq7test
