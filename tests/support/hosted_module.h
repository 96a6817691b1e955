// The built module loaded by the stand-in host, the scripted driver playing
// the user and the event log empty: for tests that call the module as the
// image editor does.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "host/host.h"
#include "platform/driver.h"
#include "tests/support/scripted_driver.h"

namespace pq7test {

class HostedModule : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(host_.Load(PQ7_MODULE_PATH, &error)) << error;
        SetUserDriver(&driver_);
        ClearEventLog();
    }
    void TearDown() override { SetUserDriver(nullptr); }

    host::Host host_;
    pq7test::ScriptedDriver driver_;
};

}  // namespace pq7test
