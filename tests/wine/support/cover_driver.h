// Driving cover_window (tests/wine/probes/cover_window.cpp): a window kept on
// top over the game, as a notice would pop up, that counts the presses it gets.
#pragma once

#include <windows.h>

#include <chrono>
#include <string>

#include "support/wine_test_support.h"

namespace cover {

// cover_window.exe beside the running test program.
std::string CoverWindowExe();

// cover_window started with `options` (see its file) and --count `countPath`;
// window() once it exists (shown or, with --hidden, not yet), else null. The
// destructor ends the process if it still runs.
class CoverWindow {
public:
    CoverWindow(const std::string& options, const std::string& countPath,
                std::chrono::milliseconds timeout = std::chrono::seconds(15));
    HWND window() const { return window_; }
    // Shows a --hidden cover now, without taking the foreground; its --for counts from here.
    void Show() const;
    bool Visible() const { return window_ != nullptr && IsWindow(window_) && IsWindowVisible(window_); }
    // Waits until the window has gone (after its --for); false on timeout.
    bool WaitUntilGone(std::chrono::milliseconds timeout) const;
    // The presses it received, as its count file says; -1 when unreadable.
    int Presses() const;
    // Closes the window and gives the exit code, STILL_ACTIVE when it did not end in time.
    DWORD Close(std::chrono::milliseconds timeout = std::chrono::seconds(10));

private:
    wintest::ChildProcess process_;
    std::string countPath_;
    HWND window_ = nullptr;
};

}  // namespace cover
