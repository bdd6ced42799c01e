// Where the synthesized pointer events go and in what order, decided without
// touching the platform; the Win32 side replays these steps with mouse_event.
#pragma once

#include <cstdint>
#include <vector>

// mouse_event flags, by value, so the plan can be checked on any host.
inline constexpr std::uint32_t PointerMoveFlags = 0x8001;  // MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE
inline constexpr std::uint32_t PointerPressFlags = 0x8002;    // MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_ABSOLUTE
inline constexpr std::uint32_t PointerReleaseFlags = 0x8004;  // MOUSEEVENTF_LEFTUP | MOUSEEVENTF_ABSOLUTE

// The range of absolute pointer coordinates.
inline constexpr std::int32_t AbsolutePointerRange = 65535;

struct ScreenPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const ScreenPoint&) const = default;
};

// Screen point to absolute coordinates on the fixed 1024x768 desktop: product
// first, then a division that truncates toward zero.
ScreenPoint AbsolutePointerPosition(ScreenPoint screen);

// One pointer event (none when flags is 0), then a wait.
struct PointerStep {
    std::uint32_t flags = 0;
    std::int32_t dx = 0;
    std::int32_t dy = 0;
    std::uint32_t waitMs = 0;
    bool operator==(const PointerStep&) const = default;
};

// Move, press and release on the game button at `buttonX` (an offset from the
// window's outer corner), all at one position; 80 ms of waits, 50 after the release.
std::vector<PointerStep> GameButtonClickSteps(ScreenPoint windowOrigin, std::int32_t buttonX);

// The one move onto the tool's stop button, from the main window's outer corner.
std::vector<PointerStep> StopButtonPointSteps(ScreenPoint mainWindowOrigin);
