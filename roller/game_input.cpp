#include "roller/game_input.h"

#include "common/win32_values.h"
#include "roller/game_screen.h"

static_assert(PointerMoveFlags == (MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE));
static_assert(PointerPressFlags == (MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_ABSOLUTE));
static_assert(PointerReleaseFlags == (MOUSEEVENTF_LEFTUP | MOUSEEVENTF_ABSOLUTE));

HWND GameWindow = nullptr;

namespace {

void SendPointerSteps(const std::vector<PointerStep>& steps) {
    for (const PointerStep& step : steps) {
        if (step.flags != 0) mouse_event(step.flags, static_cast<DWORD>(step.dx), static_cast<DWORD>(step.dy), 0, 0);
        if (step.waitMs != 0) Sleep(step.waitMs);
    }
}

void ClickGameButton(std::int32_t buttonX) {
    SendPointerSteps(GameButtonClickSteps(GameWindowOrigin(GameWindow), buttonX));
}

}  // namespace

ScreenPoint GameWindowOrigin(HWND window) {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    GetWindowPlacement(window, &placement);
    return {placement.rcNormalPosition.left, placement.rcNormalPosition.top};
}

void ClickStore() { ClickGameButton(StoreButtonX); }
void ClickRecall() { ClickGameButton(RecallButtonX); }
void ClickReroll() { ClickGameButton(RerollButtonX); }

void PointToStopButton(HWND mainWindow) {
    SetForegroundWindow(mainWindow);
    Sleep(WaitBeforeStopPointMs);
    SendPointerSteps(StopButtonPointSteps(GameWindowOrigin(mainWindow)));
    // Asked from the worker thread; the platform may refuse both for another
    // thread's window, which leaves the pointer on the button all the same.
    SetForegroundWindow(ControlHandles[IDC_STOP]);
    SetFocus(ControlHandles[IDC_STOP]);
}
