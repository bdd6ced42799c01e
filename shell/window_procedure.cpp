#include "shell/window_procedure.h"

#include <string>

#include "common/control_ids.h"
#include "common/process_values.h"
#include "common/win32_values.h"
#include "shell/control_panel.h"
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
        CrLf;
    // Modal to the main window; its own message loop keeps serving the worker's label writes.
    MessageBoxA(window, text.c_str(), WindowCaption, MB_OK | MB_ICONINFORMATION);
    SetFocus(ControlHandles[IDC_ABOUT]);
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
