// The worker thread that rolls until told to stop.
#pragma once

#include <windows.h>

#include <string>

#include "roller/roller_settings.h"

// The settings of the next run: the main thread sets them while no worker runs;
// a worker reads its own copy at its start.
extern RollerSettings WorkerSettings;

// The roll log the next worker appends to, or INVALID_HANDLE_VALUE for none:
// the main thread opens it at Start, the worker takes it and closes it at its end.
extern HANDLE WorkerRollLog;

// A note the next worker's caption carries while it rolls (" - ..."), or
// none: set by the main thread at Start, read by the worker at its start.
extern std::string WorkerCaptionNote;

// Opens `path` for appending only, writing the header when the file is new or
// empty; INVALID_HANDLE_VALUE with `error` set to a sentence for the player
// when it cannot be opened.
HANDLE OpenRollLog(const std::string& path, std::string& error);

// Posted to the main window as the worker ends, however it ends, so the main
// thread can release what it holds only while rolling (the stop key). The
// wParam is the worker's thread id.
inline constexpr UINT WorkerEndedMessage = WM_APP + 1;

// Thread procedure; the parameter is the main window's handle. Returns 1.
DWORD WINAPI RollerWorker(LPVOID mainWindow);
