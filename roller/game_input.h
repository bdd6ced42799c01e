// Synthesized pointer input to the game window and to the tool's stop button.
// All of it runs on the worker thread.
#pragma once

#include <windows.h>

#include <chrono>
#include <string>

#include "roller/click_guard.h"
#include "roller/pointer_input.h"
#include "roller/screen_placement.h"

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
// Between the move and the press the window at the button must be GameWindow
// or one of its children, else it is waited out (roller/click_guard.h); a
// click refused for a cover sends neither press nor release.
ClickOutcome ClickStore();
ClickOutcome ClickRecall();
ClickOutcome ClickReroll();
// The same, with the move no sooner than `moveNotBefore`: where the button lies
// is worked out first, so that time is spent inside the wait.
ClickOutcome ClickRerollNotBefore(std::chrono::steady_clock::time_point moveNotBefore);

// Move onto GameWindow's Reroll, wait `moveGapMs`, press, wait `pressGapMs`,
// guarded as the clicks above; ReleaseReroll releases where a press that was
// made went, and does nothing after a refused one.
ClickOutcome PressReroll(std::uint32_t moveGapMs, std::uint32_t pressGapMs);
void ReleaseReroll();

// What this thread does, besides sleeping, while a click waits for a window
// over the game's button to pass: nothing unless set. A thread with a window
// of its own (the template maker's Auto) answers that window's messages then,
// so that its Esc or Stop, which set StopRequested, end the wait within a
// slice of 25 ms. Null takes it away.
void SetClickWaitHook(void (*hook)());

// Whether the window at a screen point is `game` or one of its children: the
// top-level window (GA_ROOT) of WindowFromPoint there is `game`.
bool ShowsGameAt(HWND game, ScreenPoint point);

// Whether the top-level window `root` is the game's own: `game` itself, a
// window that `game` owns (directly or through another owned window), or any
// window of the game's process. A game may draw its scores in a popup of its
// own over its main window; what it shows there is the game.
bool IsGameOwnWindow(HWND game, HWND root);

// Whether the game shows at a screen point, in its window or in one of its
// own (IsGameOwnWindow): what the score strip may be read from. Only another
// program's window there is a cover. The clicks ask the narrower ShowsGameAt
// question: a window of the game's own over a button may be its dialog (a
// "Quit?" box, an error), whose buttons a click there could press, while the
// main window, disabled under it, takes no Reroll, Store or Recall at all. A
// read of a popup's pixels changes nothing in the game; a click on it might.
bool ShowsGameOrItsOwnAt(HWND game, ScreenPoint point);

// Whether the game's window is closed or minimized (or was never found): no
// click can reach it and no wait brings it back.
bool GameGone(HWND game);

// What the click guard sees at a screen point: the game (ShowsGameAt), the
// game gone (GameGone), a client no longer of the size the point was worked
// out for (its size given), or another window with its title and class.
WindowAtButton WindowAtPoint(HWND game, ScreenPoint point, const ScreenPlacement& placement = {});

// Brings the main window forward, waits WaitBeforeStopPointMs, and leaves the
// pointer over its stop button.
void PointToStopButton(HWND mainWindow);
