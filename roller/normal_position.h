// Where a window's normal position lies on the screen. GetWindowPlacement
// gives an ordinary top-level window's normal position in workspace
// coordinates, counted from the top-left corner of its monitor's work area,
// while the pointer goes by screen coordinates: with the taskbar docked at the
// top or the left the two differ by the taskbar's size. A tool window's
// placement is in screen coordinates already.
#pragma once

#include "roller/pointer_input.h"

// `workAreaOffset` is the work area's top-left corner less the monitor's.
ScreenPoint NormalPositionOnScreen(ScreenPoint normalPosition, ScreenPoint workAreaOffset, bool toolWindow);
