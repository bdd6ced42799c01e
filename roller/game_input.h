// Synthesized pointer input to the game window and to the tool's stop button.
// All of it runs on the worker thread.
#pragma once

#include <windows.h>

#include <string>

#include "roller/pointer_input.h"

// The game's top-level window, found by the worker at every batch start; the
// clicks act on it.
extern HWND GameWindow;

// The game's top-level window by the player's own title when one is set, else
// by either of the game's titles, as the worker finds it at a batch start;
// null when none is open.
HWND FindGameWindow(const std::string& ownTitle = {});

// Left and top of the window's normal-position rectangle, in screen
// coordinates (moved by a taskbar at the top or the left); (0, 0) when the
// placement cannot be read.
ScreenPoint GameWindowOrigin(HWND window);

// The desktop as GetSystemMetrics reports it now, in the pixels Kestrane sees.
DesktopMetrics CurrentDesktopMetrics();

// The DPI at which the window draws (GetDpiForWindow), or 0 where the system
// cannot say (before Windows 10 1607): treated as unscaled.
std::uint32_t WindowDpi(HWND window);

// Each clicks one button of GameWindow and returns 50 ms after the release.
void ClickStore();
void ClickRecall();
void ClickReroll();

// Move onto GameWindow's Reroll, wait `moveGapMs`, press, wait `pressGapMs`;
// ReleaseReroll releases where the press went.
void PressReroll(std::uint32_t moveGapMs, std::uint32_t pressGapMs);
void ReleaseReroll();

// Brings the main window forward, waits WaitBeforeStopPointMs, and leaves the
// pointer over its stop button.
void PointToStopButton(HWND mainWindow);
