// Dialogs run over an owner window with the scripted user in place, their
// procedure the recording one of template_bytes.h.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/driver.h"
#include "platform/user.h"
#include "tests/support/scripted_driver.h"
#include "tests/support/template_bytes.h"

namespace pq7test {

// The owner the dialog tests put their dialogs over: a framed window at
// (100, 50) of 640 x 480, whose client area starts at (104, 72).
inline HWND MakeOwnerWindow() {
    return CreateWindow("OWNER", "Owner", WS_OVERLAPPEDWINDOW, 100, 50, 640, 480, 0, 0, 0, nullptr);
}

// Each case starts with a new owner, the scripted user driver_, no message
// recorded and a procedure that handles nothing.
class DialogFixture : public ::testing::Test {
protected:
    void SetUp() override {
        owner_ = MakeOwnerWindow();
        SetUserDriver(&driver_);
        Messages().clear();
        SetBehaviour(nullptr);
    }
    void TearDown() override {
        SetUserDriver(nullptr);
        SetBehaviour(nullptr);
        DestroyWindow(owner_);
    }
    // Runs the dialog from an exactly sized copy of the bytes, so that a
    // read past their end is caught by the address sanitizer.
    static int Run(const std::vector<BYTE>& bytes, HWND owner, LPARAM initParam = 0) {
        std::unique_ptr<BYTE[]> exact(new BYTE[bytes.size() + (bytes.empty() ? 1 : 0)]);
        std::copy(bytes.begin(), bytes.end(), exact.get());
        return DialogBoxIndirectParam(0, exact.get(), static_cast<DWORD>(bytes.size()), owner, RecordingProc,
                                      initParam);
    }

    HWND owner_ = 0;
    ScriptedDriver driver_;
};

}  // namespace pq7test
