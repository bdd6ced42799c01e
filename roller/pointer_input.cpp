#include "roller/pointer_input.h"

#include <limits>

#include "roller/game_screen.h"

namespace {

constexpr std::uint32_t WaitBetweenEventsMs = 15;
constexpr std::uint32_t WaitAfterClickMs = 35;  // on top of the 15 after the release
constexpr std::uint32_t WaitAfterStopPointMs = 25;

// The system maps 0..65535 onto 65536 steps of a display.
constexpr std::int64_t AbsolutePointerSteps = std::int64_t{AbsolutePointerRange} + 1;

std::int32_t Clamped(std::int64_t value) {
    if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

// Exact in 32 bits for |coordinate| up to 32768, as the classic arithmetic was;
// the 64-bit product keeps larger desktops and far-off points defined.
std::int32_t ScaleAxis(std::int64_t coordinate, std::int32_t extent) {
    return Clamped(coordinate * AbsolutePointerRange / extent);
}

// A desktop whose primary size did not come back is taken to be the classic
// one; a virtual screen with no size is left unused.
DesktopMetrics Usable(const DesktopMetrics& desktop) {
    DesktopMetrics usable = desktop;
    if (usable.primaryWidth <= 0 || usable.primaryHeight <= 0) {
        usable.primaryWidth = ClassicDesktop.primaryWidth;
        usable.primaryHeight = ClassicDesktop.primaryHeight;
    }
    if (usable.virtualWidth <= 0 || usable.virtualHeight <= 0) {
        usable.virtualLeft = 0;
        usable.virtualTop = 0;
        usable.virtualWidth = 0;
        usable.virtualHeight = 0;
    }
    return usable;
}

bool Within(std::int32_t value, std::int32_t first, std::int32_t extent) {
    return value >= first && std::int64_t{value} < std::int64_t{first} + extent;
}

std::int64_t FloorDivide(std::int64_t numerator, std::int64_t denominator) {
    const std::int64_t quotient = numerator / denominator;
    return (numerator % denominator != 0 && (numerator < 0) != (denominator < 0)) ? quotient - 1 : quotient;
}

std::vector<PointerStep> ClickAt(const AbsolutePointer& at) {
    return {
        {PointerMoveFlags | at.desktopFlag, at.dx, at.dy, WaitBetweenEventsMs},
        {PointerPressFlags | at.desktopFlag, at.dx, at.dy, WaitBetweenEventsMs},
        {PointerReleaseFlags | at.desktopFlag, at.dx, at.dy, WaitBetweenEventsMs},
        {0, 0, 0, WaitAfterClickMs},
    };
}

}  // namespace

namespace {

AbsolutePointer GameButtonPointer(ScreenPoint windowOrigin, ScreenPoint buttonOffset, const DesktopMetrics& desktop,
                                  std::uint32_t gameWindowDpi) {
    const ScreenPoint button = {windowOrigin.x + GameDistanceInToolPixels(buttonOffset.x, gameWindowDpi),
                                windowOrigin.y + GameDistanceInToolPixels(buttonOffset.y, gameWindowDpi)};
    return AbsolutePointerPosition(button, desktop);
}

}  // namespace

AbsolutePointer AbsolutePointerPosition(ScreenPoint screen, const DesktopMetrics& desktop) {
    const DesktopMetrics usable = Usable(desktop);
    const bool onPrimary =
        Within(screen.x, 0, usable.primaryWidth) && Within(screen.y, 0, usable.primaryHeight);
    const bool onVirtualScreen = Within(screen.x, usable.virtualLeft, usable.virtualWidth) &&
                                 Within(screen.y, usable.virtualTop, usable.virtualHeight);
    // A point off every monitor keeps the primary mapping: the system pins the
    // pointer to the nearest edge either way.
    if (onPrimary || !onVirtualScreen) {
        return {ScaleAxis(screen.x, usable.primaryWidth), ScaleAxis(screen.y, usable.primaryHeight), 0};
    }
    return {ScaleAxis(std::int64_t{screen.x} - usable.virtualLeft, usable.virtualWidth),
            ScaleAxis(std::int64_t{screen.y} - usable.virtualTop, usable.virtualHeight), PointerVirtualDeskFlag};
}

ScreenPoint PointerLandingPixel(const AbsolutePointer& pointer, const DesktopMetrics& desktop) {
    const DesktopMetrics usable = Usable(desktop);
    const bool virtualDesk = pointer.desktopFlag == PointerVirtualDeskFlag && usable.virtualWidth > 0;
    const std::int64_t left = virtualDesk ? usable.virtualLeft : 0;
    const std::int64_t top = virtualDesk ? usable.virtualTop : 0;
    const std::int64_t width = virtualDesk ? usable.virtualWidth : usable.primaryWidth;
    const std::int64_t height = virtualDesk ? usable.virtualHeight : usable.primaryHeight;
    return {Clamped(left + FloorDivide(pointer.dx * width, AbsolutePointerSteps)),
            Clamped(top + FloorDivide(pointer.dy * height, AbsolutePointerSteps))};
}

std::int32_t GameDistanceInToolPixels(std::int32_t gamePixels, std::uint32_t gameWindowDpi) {
    if (gameWindowDpi == 0 || gameWindowDpi == UnscaledDpi) return gamePixels;
    const std::int64_t dpi = gameWindowDpi;
    // Nearest pixel, halves up.
    return Clamped(FloorDivide(2 * std::int64_t{gamePixels} * UnscaledDpi + dpi, 2 * dpi));
}

std::vector<PointerStep> GameButtonClickSteps(ScreenPoint windowOrigin, ScreenPoint buttonOffset,
                                              const DesktopMetrics& desktop, std::uint32_t gameWindowDpi) {
    return ClickAt(GameButtonPointer(windowOrigin, buttonOffset, desktop, gameWindowDpi));
}

std::vector<PointerStep> GameButtonClickSteps(ScreenPoint windowOrigin, std::int32_t buttonX,
                                              const DesktopMetrics& desktop, std::uint32_t gameWindowDpi) {
    return GameButtonClickSteps(windowOrigin, {buttonX, GameButtonY}, desktop, gameWindowDpi);
}

std::vector<PointerStep> GameButtonPressSteps(ScreenPoint windowOrigin, std::int32_t buttonX,
                                              const DesktopMetrics& desktop, std::uint32_t gameWindowDpi,
                                              std::uint32_t gapMs) {
    return GameButtonPressSteps(windowOrigin, ScreenPoint{buttonX, GameButtonY}, desktop, gameWindowDpi, gapMs);
}

std::vector<PointerStep> GameButtonPressSteps(ScreenPoint windowOrigin, ScreenPoint buttonOffset,
                                              const DesktopMetrics& desktop, std::uint32_t gameWindowDpi,
                                              std::uint32_t gapMs) {
    const AbsolutePointer at = GameButtonPointer(windowOrigin, buttonOffset, desktop, gameWindowDpi);
    return {
        {PointerMoveFlags | at.desktopFlag, at.dx, at.dy, gapMs},
        {PointerPressFlags | at.desktopFlag, at.dx, at.dy, gapMs},
        {PointerReleaseFlags | at.desktopFlag, at.dx, at.dy, 0},
    };
}

std::vector<PointerStep> StopButtonPointSteps(ScreenPoint mainWindowOrigin, const DesktopMetrics& desktop) {
    const AbsolutePointer at = AbsolutePointerPosition(
        {mainWindowOrigin.x + StopButtonPointX, mainWindowOrigin.y + StopButtonPointY}, desktop);
    return {{PointerMoveFlags | at.desktopFlag, at.dx, at.dy, WaitAfterStopPointMs}};
}
