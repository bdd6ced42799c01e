// Keeping the worker's 1 ms timer while all of Kestrane's windows are covered
// or minimized. Windows 11 may ignore the timer resolution a process asked for
// once none of its windows can be seen; the player rolls with the game in
// front, so Kestrane's own window is covered for the whole batch, and every
// 15 ms and 50 ms wait would grow to the 15.6 ms tick.
#pragma once

#include <windows.h>

// SetProcessInformation, as kernel32 exports it from Windows 8 on.
using SetProcessInformationFunction = BOOL(WINAPI*)(HANDLE, PROCESS_INFORMATION_CLASS, LPVOID, DWORD);

// kernel32's SetProcessInformation, or nullptr where it is absent (Windows 7):
// looked up at run time so that Kestrane still starts there.
SetProcessInformationFunction SetProcessInformationIfPresent();

// While it lives, asks that this process's timer resolution requests be
// honoured even when none of its windows is visible; on destruction hands the
// choice back to the system. Where the call is absent (before Windows 8), or
// refuses the request (before Windows 11, which does not know the flag),
// nothing is asked and nothing is put back.
class TimerResolutionKept {
public:
    explicit TimerResolutionKept(SetProcessInformationFunction setProcessInformation = SetProcessInformationIfPresent());
    ~TimerResolutionKept();
    TimerResolutionKept(const TimerResolutionKept&) = delete;
    TimerResolutionKept& operator=(const TimerResolutionKept&) = delete;

    // True when the system took the request.
    bool granted() const { return granted_; }

private:
    SetProcessInformationFunction setProcessInformation_;
    bool granted_ = false;
};
