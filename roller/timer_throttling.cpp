#include "roller/timer_throttling.h"

// Windows SDKs before Windows 11's lack the flag; its value is fixed by the system.
#ifndef PROCESS_POWER_THROTTLING_IGNORE_TIMER_RESOLUTION
#define PROCESS_POWER_THROTTLING_IGNORE_TIMER_RESOLUTION 0x4
#endif

namespace {

// ControlMask names the mechanisms the process decides for itself; StateMask
// says which of those are on. The flag in ControlMask with StateMask 0 means
// "never ignore this process's timer requests"; both masks 0 give every
// mechanism back to the system.
bool SetTimerThrottling(SetProcessInformationFunction setProcessInformation, ULONG controlMask) {
    PROCESS_POWER_THROTTLING_STATE state{};
    state.Version = PROCESS_POWER_THROTTLING_CURRENT_VERSION;
    state.ControlMask = controlMask;
    state.StateMask = 0;
    return setProcessInformation(GetCurrentProcess(), ProcessPowerThrottling, &state, sizeof(state)) != FALSE;
}

}  // namespace

SetProcessInformationFunction SetProcessInformationIfPresent() {
    static const SetProcessInformationFunction function = [] {
        HMODULE kernel32 = GetModuleHandleA("kernel32.dll");
        FARPROC found = kernel32 ? GetProcAddress(kernel32, "SetProcessInformation") : nullptr;
        return reinterpret_cast<SetProcessInformationFunction>(reinterpret_cast<void*>(found));
    }();
    return function;
}

TimerResolutionKept::TimerResolutionKept(SetProcessInformationFunction setProcessInformation)
    : setProcessInformation_(setProcessInformation) {
    if (setProcessInformation_) {
        granted_ = SetTimerThrottling(setProcessInformation_, PROCESS_POWER_THROTTLING_IGNORE_TIMER_RESOLUTION);
    }
}

TimerResolutionKept::~TimerResolutionKept() {
    if (granted_) SetTimerThrottling(setProcessInformation_, 0);
}
