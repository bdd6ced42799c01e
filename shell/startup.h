// From process start to the last message: the single-instance rule, the font,
// the window class, the main window and the message loop.
#pragma once

#include <windows.h>

// The show command the starting process asked for, or SW_SHOWDEFAULT.
int StartupShowCommand();

// The whole start-up sequence; returns the exit code: the wParam of WM_QUIT (0 or
// 9), 0 after handing over to a running instance, 1 when no main window could be
// made, 2 for a command line with a bad option (after its message box).
int RunKestrane(HINSTANCE instance, const char* commandTail, int showCommand);

// Pieces of the sequence, also used by the in-process tests.
void SetProcessTexts();
bool HandOverToRunningInstance(const char* commandTail);
// PlayerSettings from the registry, then the command line's options for this
// run; false after the message box that names a bad option.
bool TakeSettings(const char* commandTail);
HFONT CreateControlFont();
ATOM RegisterMainWindowClass(HINSTANCE instance);
HWND CreateMainWindow(HINSTANCE instance);
int RunMessageLoop();

inline constexpr int NoMainWindowExitCode = 1;
