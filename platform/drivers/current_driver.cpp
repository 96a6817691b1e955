// The user driver that message boxes and dialogs ask.
#include "platform/driver.h"

namespace {

UserDriver*& Current() {
    static UserDriver* driver = nullptr;
    return driver;
}

}  // namespace

void SetUserDriver(UserDriver* driver) { Current() = driver; }

UserDriver* GetUserDriver() { return Current(); }
