// The fourteen child controls that make up the main window.
#pragma once

#include <windows.h>

// Creates the controls in `parent` (the window being created, since MainWindow
// is still null then), records them in ControlHandles, sets ControlFont on the
// text-bearing ones and makes the start button foreground.
void BuildControlPanel(HWND parent);
