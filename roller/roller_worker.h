// The worker thread that rolls until told to stop.
#pragma once

#include <windows.h>

#include "roller/roller_settings.h"

// What the next worker is to do; the main thread sets it before starting one.
extern RollerSettings WorkerSettings;

// Thread procedure; the parameter is the main window's handle. Returns 1.
DWORD WINAPI RollerWorker(LPVOID mainWindow);
