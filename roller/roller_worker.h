// The worker thread that rolls until told to stop.
#pragma once

#include <windows.h>

#include "roller/roller_settings.h"

// The settings of the next run: the main thread sets them while no worker runs;
// a worker reads its own copy at its start.
extern RollerSettings WorkerSettings;

// Posted to the main window as the worker ends, however it ends, so the main
// thread can release what it holds only while rolling (the stop key). The
// wParam is the worker's thread id.
inline constexpr UINT WorkerEndedMessage = WM_APP + 1;

// Thread procedure; the parameter is the main window's handle. Returns 1.
DWORD WINAPI RollerWorker(LPVOID mainWindow);
