// Synthesized pointer input to the game window and to the tool's stop button.
// All of it runs on the worker thread.
#pragma once

#include <windows.h>

#include "roller/pointer_input.h"

// The game's top-level window, found by the worker at every batch start; the
// clicks act on it.
extern HWND GameWindow;

// Left and top of the window's normal-position rectangle; (0, 0) when the
// placement cannot be read.
ScreenPoint GameWindowOrigin(HWND window);

// Each clicks one button of GameWindow and returns 50 ms after the release.
void ClickStore();
void ClickRecall();
void ClickReroll();

// Brings the main window forward, waits this long, and leaves the pointer over
// its stop button.
inline constexpr DWORD WaitBeforeStopPointMs = 50;
void PointToStopButton(HWND mainWindow);
