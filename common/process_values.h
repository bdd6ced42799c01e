// Process-wide values that every part of Kestrane shares. The Win32 handles
// live in common/win32_values.h; what only the worker writes lives in roller/.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

// The one value both threads write: 1 tells the worker to end.
extern std::atomic<std::int32_t> StopRequested;

// The one way to ask it: true once a stop has been asked for.
inline bool StopSeen() { return StopRequested.load() == 1; }

// Set before StopRequested when the stop comes from Kestrane closing: the
// worker then ends without its last Recall, since nobody is left to look.
// Cleared at each Start.
extern std::atomic<bool> StopIsClose;

inline constexpr std::size_t WindowCaptionSize = 255;
inline constexpr std::size_t WindowClassNameSize = 80;
extern char WindowCaption[WindowCaptionSize];
extern char WindowClassName[WindowClassNameSize];
extern std::string CrLf;
extern std::string TabChar;

inline constexpr char ProgramName[] = "Kestrane";

// The status line's texts that both the shell and the worker write.
inline constexpr char StatusStopped[] = "...Stopped...";
inline constexpr char StatusStopping[] = "...Stopping...";

// Copies text into a fixed zero-terminated buffer, cut to fit.
void CopyToFixedBuffer(char* buffer, std::size_t size, const char* text);
