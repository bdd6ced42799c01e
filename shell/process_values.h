// Process-wide values that the portable code reads and writes. The Win32 handles
// live in shell/win32_values.h.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

// The one value both threads write: 1 tells the worker to end.
extern std::atomic<std::int32_t> StopRequested;

// Rerolls of all completed batches, and improvements found; never reset.
extern std::int64_t TotalRolls;
extern std::int32_t ImprovementCount;

inline constexpr std::size_t WindowCaptionSize = 255;
inline constexpr std::size_t WindowClassNameSize = 80;
extern char WindowCaption[WindowCaptionSize];
extern char WindowClassName[WindowClassNameSize];
extern std::string CrLf;
extern std::string TabChar;

inline constexpr char ProgramName[] = "Kestrane";

// Copies text into a fixed zero-terminated buffer, cut to fit.
void CopyToFixedBuffer(char* buffer, std::size_t size, const char* text);
