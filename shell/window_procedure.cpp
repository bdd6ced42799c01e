#include "shell/window_procedure.h"

#include <string>

#include "common/control_ids.h"
#include "common/process_values.h"
#include "common/win32_values.h"
#include "roller/roller_worker.h"
#include "shell/control_panel.h"
#include "shell/settings_dialog.h"
#include "shell/settings_store.h"
#include "shell/stop_key.h"
#include "shell/worker_control.h"
#include "templates/template_file.h"

std::int32_t FirstActivationDone = 0;

namespace {

// A WM_DESTROY that came while the main thread waited for the worker.
bool ShutDownOwed = false;

void ShowAboutBox(HWND window) {
    const std::string text =
        std::string("This program rolls awesome characters for Baldur's Gate and  the TotSC") +
        " add-on. Instead of spending hours manually clicking to get some good " +
        "stats for your characters, this program does the work for you." + CrLf + CrLf + AboutCreditLine +
        CrLf + CrLf + AboutStopKeyLine + CrLf;
    // Modal to the main window; its own message loop keeps serving the worker's label writes.
    MessageBoxA(window, text.c_str(), WindowCaption, MB_OK | MB_ICONINFORMATION);
    SetFocus(ControlHandles[IDC_ABOUT]);
}

void ShowFastPaceChecked(HWND window) {
    const UINT state = PlayerSettings.fastPace ? MF_CHECKED : MF_UNCHECKED;
    CheckMenuItem(GetSystemMenu(window, FALSE), FastPaceMenuCommand, MF_BYCOMMAND | state);
}

// Settings... and Fast pace join the window's system menu, so the fourteen controls stay as they are.
void AddSettingsToSystemMenu(HWND window) {
    HMENU menu = GetSystemMenu(window, FALSE);
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING, SettingsMenuCommand, "Se&ttings...");
    AppendMenuA(menu, MF_STRING, FastPaceMenuCommand, "&Fast pace");
    ShowFastPaceChecked(window);
}

void ReportUnsavedSettings(HWND window, bool saved) {
    if (saved) return;
    MessageBoxA(window, "Kestrane could not save its settings in the registry; they hold until it closes.",
                WindowCaption, MB_OK | MB_ICONWARNING);
}

// OK saves what the dialog showed, a value the command line gave included.
void OpenSettings(HWND window) {
    if (ShowSettingsDialog(window, PlayerSettings)) ReportUnsavedSettings(window, SaveSettings(PlayerSettings));
    ShowFastPaceChecked(window);
}

void ToggleFastPace(HWND window) {
    PlayerSettings.fastPace = !PlayerSettings.fastPace;
    ShowFastPaceChecked(window);
    ReportUnsavedSettings(window, SaveFastPace(PlayerSettings.fastPace));
}

void RunFirstActivation(HWND window) {
    // Set before the load, so the activations caused by its error box do nothing.
    FirstActivationDone = 1;
    // A missing file has shown its box and posted WM_QUIT with 9 by now; the loop ends on it.
    LoadTemplates(window, WindowCaption);
    SetFocus(ControlHandles[IDC_START]);
}

void ShutDown() {
    // Flag, wait (serving the worker's label writes), close: the worker is gone
    // before the font it may still be drawing with is deleted.
    EndWorkerForShutdown();
    DeleteObject(ControlFont);
    PostQuitMessage(0);
}

}  // namespace

namespace kestrane {

extern "C" LRESULT CALLBACK WNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        BuildControlPanel(window);
        AddSettingsToSystemMenu(window);
        break;
    case WM_ACTIVATE:
        if (FirstActivationDone == 0) RunFirstActivation(window);
        return 0;
    case WM_CLOSE:
        // Sent from another thread or process while we wait for the worker, a
        // close run here would end everything under the wait, which would then
        // poll a closed handle for good. Posted, it waits in the queue until
        // the wait is over.
        if (WaitingForWorker()) {
            PostMessageA(window, WM_CLOSE, 0, 0);
            return 0;
        }
        break;
    case WM_DESTROY:
        // Likewise a destroy: owed, and carried out once the wait has ended.
        if (WaitingForWorker()) {
            ShutDownOwed = true;
            return 0;
        }
        ShutDown();
        return 0;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SettingsMenuCommand || (wParam & 0xFFF0) == FastPaceMenuCommand) {
            // As for the buttons below: no new box or change under a wait for the worker.
            if (WaitingForWorker()) return 0;
            if ((wParam & 0xFFF0) == SettingsMenuCommand) OpenSettings(window);
            else ToggleFastPace(window);
            return 0;
        }
        break;
    case WM_HOTKEY:
        // The stop key, pressed anywhere while rolling: the stop button's command.
        if (wParam == StopKeyId) StopRollerCommand();
        return 0;
    case WorkerEndedMessage:
        // A worker that ended by itself (the goal, the setup error) no longer needs the key.
        ReleaseStopKeyOfEndedWorker(static_cast<DWORD>(wParam));
        return 0;
    case WM_COMMAND:
        // Nested in a wait, a command could restart the worker being waited
        // for, or open a box the wait cannot end under: while the main thread
        // waits it takes no input.
        if (WaitingForWorker()) return 0;
        switch (LOWORD(wParam)) {
        case IDC_START:
            StartRollerCommand(window);
            break;
        case IDC_STOP:
            StopRollerCommand();
            break;
        case IDC_ABOUT:
            ShowAboutBox(window);
            break;
        default:
            break;
        }
        if (ShutDownOwed) {
            ShutDownOwed = false;
            ShutDown();
            return 0;
        }
        break;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace kestrane
