// The worker thread that rolls until told to stop.
#pragma once

#include <windows.h>

// Thread procedure; the parameter is the main window's handle. Returns 1.
DWORD WINAPI RollerWorker(LPVOID mainWindow);
