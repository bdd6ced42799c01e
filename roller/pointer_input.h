// Where the synthesized pointer events go and in what order, decided without
// touching the platform; the Win32 side replays these steps with mouse_event.
#pragma once

#include <cstdint>
#include <vector>

// mouse_event flags, by value, so the plan can be checked on any host.
inline constexpr std::uint32_t PointerMoveFlags = 0x8001;  // MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE
inline constexpr std::uint32_t PointerPressFlags = 0x8002;    // MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_ABSOLUTE
inline constexpr std::uint32_t PointerReleaseFlags = 0x8004;  // MOUSEEVENTF_LEFTUP | MOUSEEVENTF_ABSOLUTE
// Added to all three when the point lies on a monitor other than the primary one.
inline constexpr std::uint32_t PointerVirtualDeskFlag = 0x4000;  // MOUSEEVENTF_VIRTUALDESK

// The range of absolute pointer coordinates.
inline constexpr std::int32_t AbsolutePointerRange = 65535;

struct ScreenPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const ScreenPoint&) const = default;
};

// The desktop as the system reports it (GetSystemMetrics): the primary
// display's size, and the virtual screen, the box around every monitor.
struct DesktopMetrics {
    std::int32_t primaryWidth = 0;
    std::int32_t primaryHeight = 0;
    std::int32_t virtualLeft = 0;
    std::int32_t virtualTop = 0;
    std::int32_t virtualWidth = 0;
    std::int32_t virtualHeight = 0;
    bool operator==(const DesktopMetrics&) const = default;
};

// One 1024x768 display: the desktop the game was made for, and the one
// assumed when the system reports no size.
inline constexpr DesktopMetrics ClassicDesktop = {1024, 768, 0, 0, 1024, 768};

// A screen point as mouse_event takes it: dx and dy in 0..65535 over the
// display they map to, and PointerVirtualDeskFlag when that is the virtual screen.
struct AbsolutePointer {
    std::int32_t dx = 0;
    std::int32_t dy = 0;
    std::uint32_t desktopFlag = 0;
    bool operator==(const AbsolutePointer&) const = default;
};

// Scaled over the primary display, product first, then a division that
// truncates toward zero; over the virtual screen, from its corner, when the
// point lies outside the primary display but inside the virtual screen. On one
// 1024x768 display these are exactly x * 65535 / 1024 and y * 65535 / 768.
AbsolutePointer AbsolutePointerPosition(ScreenPoint screen, const DesktopMetrics& desktop);

// The pixel the system puts the pointer on for an absolute position:
// corner + floor(d * extent / 65536) over the display it maps to. Lets the
// tests say where a plan lands without a screen.
ScreenPoint PointerLandingPixel(const AbsolutePointer& pointer, const DesktopMetrics& desktop);

// The pixel density at which Windows draws a window that declares no DPI awareness.
inline constexpr std::uint32_t UnscaledDpi = 96;

// A distance inside the game window, in the game's own pixels, turned into
// the pixels Kestrane sees. Kestrane declares no DPI awareness, so Windows
// hands it every position in 96-DPI pixels: an unaware game (GetDpiForWindow
// 96) needs nothing, a game that scales itself draws at `gameWindowDpi` and
// its pixels shrink by 96/dpi. Rounded to the nearest pixel; 0 (no answer) counts as 96.
std::int32_t GameDistanceInToolPixels(std::int32_t gamePixels, std::uint32_t gameWindowDpi);

// One pointer event (none when flags is 0), then a wait.
struct PointerStep {
    std::uint32_t flags = 0;
    std::int32_t dx = 0;
    std::int32_t dy = 0;
    std::uint32_t waitMs = 0;
    bool operator==(const PointerStep&) const = default;
};

// Move, press and release on the game button at `buttonX` (an offset from the
// window's outer corner, in the game's pixels), all at one position; 80 ms of
// waits, 50 after the release.
std::vector<PointerStep> GameButtonClickSteps(ScreenPoint windowOrigin, std::int32_t buttonX,
                                              const DesktopMetrics& desktop, std::uint32_t gameWindowDpi);

// Move, press and release on the game button as GameButtonClickSteps places
// them, `gapMs` apart, ending at the release with no wait after it.
std::vector<PointerStep> GameButtonPressSteps(ScreenPoint windowOrigin, std::int32_t buttonX,
                                              const DesktopMetrics& desktop, std::uint32_t gameWindowDpi,
                                              std::uint32_t gapMs);

// The same two for a button at any offset from the outer corner, in the game's
// pixels: where a stretched or boxed screen shows it (roller/screen_placement.h).
std::vector<PointerStep> GameButtonClickSteps(ScreenPoint windowOrigin, ScreenPoint buttonOffset,
                                              const DesktopMetrics& desktop, std::uint32_t gameWindowDpi);
std::vector<PointerStep> GameButtonPressSteps(ScreenPoint windowOrigin, ScreenPoint buttonOffset,
                                              const DesktopMetrics& desktop, std::uint32_t gameWindowDpi,
                                              std::uint32_t gapMs);

// The one move onto the tool's stop button, from the main window's outer corner.
std::vector<PointerStep> StopButtonPointSteps(ScreenPoint mainWindowOrigin, const DesktopMetrics& desktop);
