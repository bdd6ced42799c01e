/*
 * Carries out the roller's steps on the game by handing each one to a Win32 call or to the click,
 * read and capture functions it includes. UseGameWindow sets GameWindow, which the reads and
 * captures then work on, so it must come before them. NowMs, WaitUntilMs and ClickReroll all count
 * time in milliseconds on steady_clock.
 */
#include "roller/game_actions.h"

#include <chrono>
#include <cmath>

#include "roller/game_input.h"
#include "roller/score_reader.h"

namespace {
HWND AsWindow(WindowId window) { return reinterpret_cast<HWND>(window); }
}  // namespace

WindowId GameActions::FindWindowByTitle(const char* title) {
    return reinterpret_cast<WindowId>(FindWindowExA(nullptr, nullptr, nullptr, title));
}
void GameActions::UseGameWindow(WindowId window) { GameWindow = AsWindow(window); }
bool GameActions::IsMinimized(WindowId window) { return IsIconic(AsWindow(window)) != FALSE; }
bool GameActions::BringToForeground(WindowId window) { return SetForegroundWindow(AsWindow(window)) != FALSE; }
void GameActions::Wait(std::uint32_t milliseconds) { Sleep(milliseconds); }
ClickOutcome GameActions::ClickRecall() { return ::ClickRecall(); }
// The value is turned back into milliseconds since steady_clock's epoch, so it must come from
// NowMs: NowMs() + 85 moves no sooner than 85 ms later.
ClickOutcome GameActions::ClickReroll(double moveNotBeforeMs) {
    const std::chrono::duration<double, std::milli> sinceEpoch(moveNotBeforeMs);
    return ClickRerollNotBefore(std::chrono::steady_clock::time_point(
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(sinceEpoch)));
}
ClickOutcome GameActions::ClickStore() { return ::ClickStore(); }
void GameActions::ReadScores(AbilityScores& scores) { ReadMatchedScores(GameWindow, scores); }

double GameActions::NowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void GameActions::WaitUntilMs(double deadlineMs) {
    const double left = deadlineMs - NowMs();
    // Rounded up so the wait never ends early: 2.3 ms left sleeps 3 ms, and a deadline already
    // passed sleeps nothing.
    if (left > 0) Sleep(static_cast<DWORD>(std::ceil(left)));
}

ClickOutcome GameActions::PressReroll(std::uint32_t moveGapMs, std::uint32_t pressGapMs) {
    return ::PressReroll(moveGapMs, pressGapMs);
}
void GameActions::ReleaseReroll() { ::ReleaseReroll(); }
void GameActions::CopyRollPixels(RollPixels& pixels) { pixels = CaptureScoreBlocks(GameWindow).blocks; }
void GameActions::ScoresOfPixels(const RollPixels& pixels, AbilityScores& scores) { ScoresOfBlocks(pixels, scores); }
