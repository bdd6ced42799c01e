// Keeping the 1 ms timer while Kestrane's windows are covered: the request
// made to SetProcessInformation, where the call exists, refuses, or is absent.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "roller/timer_throttling.h"

namespace {

struct ThrottlingCall {
    HANDLE process;
    int infoClass;
    DWORD size;
    PROCESS_POWER_THROTTLING_STATE state;
};

std::vector<ThrottlingCall> Calls;
BOOL Answer = TRUE;

BOOL WINAPI RecordingSetProcessInformation(HANDLE process, PROCESS_INFORMATION_CLASS infoClass, LPVOID info,
                                           DWORD size) {
    ThrottlingCall call{process, static_cast<int>(infoClass), size, {}};
    if (size == sizeof(PROCESS_POWER_THROTTLING_STATE)) call.state = *static_cast<PROCESS_POWER_THROTTLING_STATE*>(info);
    Calls.push_back(call);
    if (!Answer) SetLastError(ERROR_INVALID_PARAMETER);
    return Answer;
}

// The values Windows defines, written out so that a changed constant shows.
constexpr int ProcessPowerThrottlingClass = 4;
constexpr ULONG IgnoreTimerResolutionFlag = 0x4;

void ExpectThrottlingRequest(const ThrottlingCall& call, ULONG controlMask) {
    EXPECT_EQ(call.process, GetCurrentProcess());
    EXPECT_EQ(call.infoClass, ProcessPowerThrottlingClass);
    EXPECT_EQ(call.size, DWORD(12));
    EXPECT_EQ(call.state.Version, ULONG(1));
    EXPECT_EQ(call.state.ControlMask, controlMask);
    EXPECT_EQ(call.state.StateMask, ULONG(0)) << "a set bit would ask to be throttled";
}

TEST(TimerResolutionKept, WhereTheCallTakesItAsksToKeepTheTimerAndGivesTheChoiceBackAtTheEnd) {
    Calls.clear();
    Answer = TRUE;
    {
        TimerResolutionKept kept(RecordingSetProcessInformation);
        EXPECT_TRUE(kept.granted());
        ASSERT_EQ(Calls.size(), 1u);
        ExpectThrottlingRequest(Calls[0], IgnoreTimerResolutionFlag);
    }
    ASSERT_EQ(Calls.size(), 2u) << "the system's own choice is not put back";
    ExpectThrottlingRequest(Calls[1], 0);
}

// Windows 8 and 10 have the call but not the flag, and refuse the request.
TEST(TimerResolutionKept, WhereTheCallRefusesNothingIsPutBack) {
    Calls.clear();
    Answer = FALSE;
    {
        TimerResolutionKept kept(RecordingSetProcessInformation);
        EXPECT_FALSE(kept.granted());
    }
    EXPECT_EQ(Calls.size(), 1u);
    Answer = TRUE;
}

// Windows 7: no SetProcessInformation in kernel32.
TEST(TimerResolutionKept, WithoutTheCallNothingIsAsked) {
    TimerResolutionKept kept(nullptr);
    EXPECT_FALSE(kept.granted());
}

// Wine's kernel32 exports the call; what Wine answers decides only whether it
// is put back, and either way the worker goes on.
TEST(TimerResolutionKept, TheRealCallIsFoundAndAnswersWithoutHarm) {
    const SetProcessInformationFunction real = SetProcessInformationIfPresent();
    ASSERT_NE(real, nullptr) << "kernel32 has no SetProcessInformation";
    HMODULE kernel32 = GetModuleHandleA("kernel32.dll");
    EXPECT_EQ(reinterpret_cast<void*>(real), reinterpret_cast<void*>(GetProcAddress(kernel32, "SetProcessInformation")));
    {
        TimerResolutionKept kept;
        std::printf("SetProcessInformation(ProcessPowerThrottling) here: %s (error %lu)\n",
                    kept.granted() ? "granted" : "refused", kept.granted() ? 0ul : GetLastError());
    }
}

}  // namespace
