// Starting and stopping the worker thread from the main thread, with the
// stop-flag protocol. Only the main thread calls these.
#pragma once

#include <windows.h>

// Polls every 5 ms until WorkerThread has ended (at once when there is none),
// serving the labels' text writes that the worker sends meanwhile.
void WaitForWorkerExit();

// Closes WorkerThread, if held, and sets it back to null.
void CloseWorkerHandle();

// The start button: creates a worker unless one runs; a worker that gave up by
// itself is awaited and its handle closed first.
void StartRollerCommand(HWND mainWindow);

// The stop button: stops a running worker and waits for its end.
void StopRollerCommand();

// Window destruction: stops whatever runs and waits for it.
void EndWorkerForShutdown();
