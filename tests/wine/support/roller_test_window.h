// A stand-in for the tool's main window in the roller's Windows-side tests: the
// result labels, the status line and the three buttons, registered in
// ControlHandles as the real control panel does, at the tool's place on screen.
#pragma once

#include <windows.h>

#include <chrono>
#include <string>

namespace wintest {

inline constexpr int RollerWindowLeft = 20;
inline constexpr int RollerWindowTop = 50;
inline constexpr int RollerWindowWidth = 225;
inline constexpr int RollerWindowHeight = 400;

// Creates the window and its controls on the calling thread, fills
// ControlHandles and sets the process texts the worker uses; the destructor
// destroys it and empties ControlHandles again.
class RollerTestWindow {
public:
    RollerTestWindow();
    ~RollerTestWindow();
    RollerTestWindow(const RollerTestWindow&) = delete;
    RollerTestWindow& operator=(const RollerTestWindow&) = delete;

    HWND window() const { return window_; }
    // The text of the control with that identifier.
    std::string Text(int controlId) const;

private:
    HWND window_ = nullptr;
};

// The stop command under a watchdog: a stop still running after `limit` ends
// this process with a message, so a hung stop fails in seconds, not at the
// test runner's timeout.
void StopRollerWithWatchdog(std::chrono::seconds limit = std::chrono::seconds(20));

// Runs `body` on a new thread while this thread keeps serving its windows'
// messages; returns when the thread has ended.
template <typename Body>
void RunOnOtherThreadPumping(Body body);

// Non-template core of RunOnOtherThreadPumping.
void RunThreadPumping(LPTHREAD_START_ROUTINE routine, void* parameter);

template <typename Body>
void RunOnOtherThreadPumping(Body body) {
    RunThreadPumping(
        [](LPVOID parameter) -> DWORD {
            (*static_cast<Body*>(parameter))();
            return 0;
        },
        &body);
}

}  // namespace wintest
