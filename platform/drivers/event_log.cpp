// The one ordered log of what the user was shown and what the host was
// asked, in the order it happened.
#include "platform/driver.h"

namespace {

std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

}  // namespace

void LogEvent(std::string line) { Log().push_back(std::move(line)); }

const std::vector<std::string>& GetEventLog() { return Log(); }

void ClearEventLog() { Log().clear(); }
