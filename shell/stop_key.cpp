#include "shell/stop_key.h"

namespace {

// Main thread only: a hot key is registered and released by the thread of its window.
HWND StopKeyWindow = nullptr;

}  // namespace

bool HoldStopKey(HWND mainWindow) {
    if (StopKeyWindow != nullptr) return true;
    // MOD_NOREPEAT: a held key sends one stop, not a stream of them.
    if (!RegisterHotKey(mainWindow, StopKeyId, MOD_NOREPEAT, StopKeyCode)) return false;
    StopKeyWindow = mainWindow;
    return true;
}

void ReleaseStopKey() {
    if (StopKeyWindow == nullptr) return;
    UnregisterHotKey(StopKeyWindow, StopKeyId);
    StopKeyWindow = nullptr;
}

bool StopKeyHeld() { return StopKeyWindow != nullptr; }
