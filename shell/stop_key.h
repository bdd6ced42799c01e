// The stop key: a system-wide hot key, held only while the worker rolls, that
// stops it as the stop button does, with the pointer busy and the game in front.
#pragma once

#include <windows.h>

// Pause/Break does nothing in the game's character screen and sits alone at the
// keyboard's top right; Esc would leave that screen.
inline constexpr UINT StopKeyCode = VK_PAUSE;
inline constexpr char StopKeyName[] = "Pause/Break";
inline constexpr int StopKeyId = 1;

// Registers the key for `mainWindow` (WM_HOTKEY with StopKeyId) unless held
// already; false when another program holds it.
bool HoldStopKey(HWND mainWindow);
// Lets the key go, if held.
void ReleaseStopKey();
bool StopKeyHeld();
