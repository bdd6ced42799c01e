// Starting and stopping the worker thread from the main thread, with the
// stop-flag protocol. Only the main thread calls these.
#pragma once

#include <windows.h>

// Polls every 5 ms until WorkerThread has ended (at once when there is none),
// serving the labels' text writes that the worker sends meanwhile.
void WaitForWorkerExit();

// True while a stop, a start or the shutdown waits for the worker. Messages
// sent to the main window from other threads and processes run inside that
// wait; the commands and the close below use this to stay out of it.
bool WaitingForWorker();

// Closes WorkerThread, if held, and sets it back to null.
void CloseWorkerHandle();

// The start button: creates a worker unless one runs, with PlayerSettings, and
// holds the stop key while it rolls; a worker that ended by itself is awaited
// and its handle closed first. Does nothing during a wait.
void StartRollerCommand(HWND mainWindow);

// The stop button: stops a running worker and waits for its end. Does nothing
// during a wait.
void StopRollerCommand();

// Window destruction: stops whatever runs and waits for it.
void EndWorkerForShutdown();

// The worker with that thread id told us it is ending by itself (the goal, the
// setup error): lets the stop key go, unless a new worker rolls since.
void ReleaseStopKeyOfEndedWorker(DWORD threadId);
