#include "roller/click_guard.h"

#include "common/process_values.h"
#include "roller/number_text.h"

ClickOutcome ClearButtonForPress(PressTarget& target) {
    target.MoveOnto();
    WindowAtButton seen = target.Look();
    for (std::uint32_t waited = 0; !seen.game && !seen.gameGone && waited < CoverWaitMs;
         waited += CoverLookIntervalMs) {
        if (StopSeen()) return {false, {}, true, false};
        target.BringGameForward();
        target.Wait(CoverLookIntervalMs);
        target.MoveOnto();
        seen = target.Look();
    }
    if (seen.gameGone) return {false, {}, false, true};
    if (seen.game) return {};
    return {false, CoveringWindowName(seen.title, seen.className), false};
}

std::string CoveringWindowName(const std::string& title, const std::string& className) {
    if (!title.empty()) return "the window '" + title + "'";
    if (!className.empty()) return "a window with no title (class '" + className + "')";
    return "a window with no title";
}

std::string CoveredGameText(const std::string& coveringWindow) {
    return "Kestrane has stopped: " + coveringWindow + " covered the game's buttons for" +
           NumberText(static_cast<std::int32_t>(CoverWaitMs / 1000)) + " seconds, and Kestrane clicks only the game." +
           CrLf + CrLf + "Close or move that window so that the game's buttons show, then start again.";
}
