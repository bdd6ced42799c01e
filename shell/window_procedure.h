// The main window's procedure, exported by the module under the name WNDPROC.
#pragma once

#include <windows.h>

#include <cstdint>

#include "common/kestrane_version.h"

// 1 once the main window has had its first WM_ACTIVATE (the template check); never cleared.
extern std::int32_t FirstActivationDone;

// The first line after the empty line of the about box.
inline constexpr char AboutCreditLine[] = "Kestrane " KESTRANE_VERSION_TEXT;

namespace kestrane {
// C linkage gives the exported symbol the plain name; the namespace keeps it
// apart from the WNDPROC pointer type of <windows.h>.
extern "C" LRESULT CALLBACK WNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
}  // namespace kestrane
