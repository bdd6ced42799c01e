// A remote control for scripts/run on a display where nobody sits: presses
// KESTRANE.EXE's buttons and closes it, the way the tests do.
//   kestrane_remote wait SECONDS   wait until the main window is shown
//   kestrane_remote start | stop   press that button
//   kestrane_remote status         print the status line and the best-roll panel
//   kestrane_remote close          close the main window, wait until it has gone
//   kestrane_remote bound R S F    rerolls a second that the worker's waits allow
//                                  for a run of R rerolls with S Stores, ended
//                                  by a Recall after the stop when F is 1
// Exit code 0, or 1 when there is no Kestrane window.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/control_ids.h"
#include "roller/roller_pace.h"
#include "support/kestrane_driver.h"

namespace {

HWND FindKestrane() {
    // By class alone: with --fast the caption names the pace.
    HWND window = FindWindowA("Kestrane", nullptr);
    return window && IsWindowVisible(window) ? window : nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "bound" && argc == 5) {
        std::printf("%.2f\n", RunRerollsPerSecondBound(TheWorkersWaits(), std::atoll(argv[2]), std::atoll(argv[3]),
                                                       std::atoi(argv[4]) == 1));
        return 0;
    }
    if (command == "wait") {
        const int seconds = argc > 2 ? std::atoi(argv[2]) : 30;
        return wintest::WaitUntil([] { return FindKestrane() != nullptr; }, wintest::Millis(seconds * 1000)) ? 0 : 1;
    }
    HWND window = FindKestrane();
    if (window == nullptr) {
        std::fprintf(stderr, "kestrane_remote: no Kestrane window\n");
        return 1;
    }
    if (command == "start" || command == "stop") {
        wintest::PressButton(GetDlgItem(window, command == "start" ? IDC_START : IDC_STOP));
    } else if (command == "status") {
        for (int id : {IDC_STATUS, IDC_BEST, IDC_STR, IDC_INT, IDC_WIS, IDC_DEX, IDC_CON, IDC_CHR, IDC_TOTAL}) {
            std::printf("%s\n", wintest::WindowText(GetDlgItem(window, id)).c_str());
        }
    } else if (command == "close") {
        PostMessageA(window, WM_CLOSE, 0, 0);
        return wintest::WaitUntil([window] { return IsWindow(window) == FALSE; }, wintest::Millis(15000)) ? 0 : 1;
    } else {
        std::fprintf(stderr, "usage: kestrane_remote wait SECONDS | start | stop | status | close | bound REROLLS STORES FINAL_RECALL\n");
        return 2;
    }
    return 0;
}
