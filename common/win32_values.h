// Process-wide Win32 handles, shared by the shell and the roller's Win32 edge.
#pragma once

#include <windows.h>

#include <array>

#include "common/control_ids.h"

// Indexed by control identifier, IDC_FIRST..IDC_LAST; entries naming no control stay null.
struct ControlHandleTable {
    std::array<HWND, ControlHandleCount> handles{};
    HWND& operator[](int id) { return handles[static_cast<std::size_t>(id - IDC_FIRST)]; }
    HWND operator[](int id) const { return handles[static_cast<std::size_t>(id - IDC_FIRST)]; }
};

extern HINSTANCE AppInstance;
extern HWND MainWindow;
extern HFONT ControlFont;
extern ControlHandleTable ControlHandles;
// Held by the main thread only.
extern HANDLE WorkerThread;
