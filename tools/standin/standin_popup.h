// --scores-popup: the six scores drawn by a popup window of the game's own,
// laid over the score strip alone, as a game may show part of its screen in a
// window it owns. Unlike the layered window it takes clicks and hit tests like
// any window, so a look at the screen there finds the popup, not the game's
// main window, whose own DC holds black under it.
#pragma once

#include <windows.h>

#include "tools/standin/standin_screen.h"

// Registers a window class of the stand-in's with the arrow cursor and, when
// given, an icon; false on failure.
bool RegisterStandinWindowClass(HINSTANCE instance, const char* className, WNDPROC procedure, HICON icon = nullptr);

// The part of the screen the popup covers: the six score fields and what lies between them.
Rect ScoresPopupRect();

// An owned popup (so it stays above the game window and never takes the
// focus), not yet shown and sized when placed; null on failure.
HWND CreateScoresPopup(HINSTANCE instance, HWND owner, WNDPROC procedure);

// Lays the popup over `strip`, where `game`'s client area shows the strip.
void PlaceScoresPopup(HWND popup, HWND game, const Rect& strip);

// Paints the popup from `drawn`, a picture of the whole client area.
void PaintScoresPopup(HWND popup, HDC drawn, const Rect& strip);
