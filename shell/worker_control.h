// Starting and stopping the worker thread from the main thread, with the
// stop-flag protocol. Only the main thread calls these.
#pragma once

#include <windows.h>

// A stop waits no longer than this for the worker: its longest step after a
// stop is a click with its waits and one watch of the strip (under a second),
// and a loaded machine may stretch that a few times.
inline constexpr DWORD WorkerStopBoundMs = 5000;

// Polls every 5 ms until WorkerThread has ended (at once when there is none),
// serving the labels' text writes that the worker sends meanwhile; false when
// it still runs after `boundMs`.
bool WaitForWorkerExit(DWORD boundMs = WorkerStopBoundMs);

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

// The stop button: stops a running worker and waits for its end, within
// WorkerStopBoundMs: a worker still running then is let end by itself, and its
// end message closes its handle and shows the stop. Does nothing during a wait.
void StopRollerCommand();

// Window destruction: stops whatever runs and waits for it, within WorkerStopBoundMs.
void EndWorkerForShutdown();

// The worker with that thread id told us it is ending by itself (the goal, the
// setup error), or after a stop that stopped waiting for it: lets the stop key
// go, unless a new worker rolls since.
void ReleaseStopKeyOfEndedWorker(DWORD threadId);
