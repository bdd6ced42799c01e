// The main window's procedure, exported by the module under the name WNDPROC.
#pragma once

#include <windows.h>

#include <cstdint>

#include "common/kestrane_version.h"

// 1 once the main window has had its first WM_ACTIVATE (the template check); never cleared.
extern std::int32_t FirstActivationDone;

// The system menu's own items, beside Restore, Move and Close. Their low four
// bits are 0, as WM_SYSCOMMAND keeps those for the system.
inline constexpr UINT SettingsMenuCommand = 0x0100;
inline constexpr UINT FastPaceMenuCommand = 0x0110;

// The first line after the empty line of the about box.
inline constexpr char AboutCreditLine[] = "Kestrane " KESTRANE_VERSION_TEXT;
// The last paragraph of the about box: the stop key (shell/stop_key.h).
inline constexpr char AboutStopKeyLine[] = "While it rolls, press Pause/Break to stop it at any moment.";

namespace kestrane {
// C linkage gives the exported symbol the plain name; the namespace keeps it
// apart from the WNDPROC pointer type of <windows.h>.
extern "C" LRESULT CALLBACK WNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
}  // namespace kestrane
