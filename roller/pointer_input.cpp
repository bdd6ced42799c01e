#include "roller/pointer_input.h"

#include <limits>

#include "roller/game_screen.h"

namespace {

constexpr std::uint32_t WaitBetweenEventsMs = 15;
constexpr std::uint32_t WaitAfterClickMs = 35;  // on top of the 15 after the release
constexpr std::uint32_t WaitAfterStopPointMs = 25;

// Exact in 32 bits for |coordinate| up to 32768; beyond that (never a real
// window) the 64-bit product keeps it defined and the result is clamped.
std::int32_t ScaleAxis(std::int32_t coordinate, std::int32_t extent) {
    const std::int64_t scaled = std::int64_t{coordinate} * AbsolutePointerRange / extent;
    if (scaled > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (scaled < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(scaled);
}

ScreenPoint Offset(ScreenPoint origin, std::int32_t dx, std::int32_t dy) {
    return AbsolutePointerPosition({origin.x + dx, origin.y + dy});
}

}  // namespace

ScreenPoint AbsolutePointerPosition(ScreenPoint screen) {
    return {ScaleAxis(screen.x, DesktopWidth), ScaleAxis(screen.y, DesktopHeight)};
}

std::vector<PointerStep> GameButtonClickSteps(ScreenPoint windowOrigin, std::int32_t buttonX) {
    const ScreenPoint at = Offset(windowOrigin, buttonX, GameButtonY);
    return {
        {PointerMoveFlags, at.x, at.y, WaitBetweenEventsMs},
        {PointerPressFlags, at.x, at.y, WaitBetweenEventsMs},
        {PointerReleaseFlags, at.x, at.y, WaitBetweenEventsMs},
        {0, 0, 0, WaitAfterClickMs},
    };
}

std::vector<PointerStep> StopButtonPointSteps(ScreenPoint mainWindowOrigin) {
    const ScreenPoint at = Offset(mainWindowOrigin, StopButtonPointX, StopButtonPointY);
    return {{PointerMoveFlags, at.x, at.y, WaitAfterStopPointMs}};
}
