#include "roller/click_guard.h"

#include "common/process_values.h"
#include "roller/game_screen.h"
#include "roller/number_text.h"
#include "roller/screen_placement.h"
#include "templates/screen_layout.h"

ClickOutcome ClearButtonForPress(PressTarget& target) {
    target.MoveOnto();
    WindowAtButton seen = target.Look();
    for (std::uint32_t waited = 0; !seen.game && !seen.gameGone && !seen.screenUnplaced && waited < CoverWaitMs;
         waited += CoverLookIntervalMs) {
        if (StopSeen()) return {false, {}, true, false};
        target.BringGameForward();
        target.Wait(CoverLookIntervalMs);
        target.MoveOnto();
        seen = target.Look();
    }
    if (seen.gameGone) return {false, {}, false, true};
    if (seen.screenUnplaced) return {false, {}, false, false, true, seen.clientWidth, seen.clientHeight};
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

std::string UnplacedScreenText(std::int32_t clientWidth, std::int32_t clientHeight) {
    // A taught layout holds for the window size it was taught at only.
    if (TaughtLayout) {
        const std::string taughtAt =
            std::to_string(TaughtLayout->clientWidth) + "x" + std::to_string(TaughtLayout->clientHeight);
        return "The game's window is " + std::to_string(clientWidth) + "x" + std::to_string(clientHeight) +
               " pixels now, and the layout in " + LayoutFileName + " was taught on a window of " + taughtAt +
               ": the game's buttons and scores lie elsewhere now, and Kestrane clicks nothing there." + CrLf +
               CrLf + "Set the game's window back to " + taughtAt +
               ", or teach the layout again at this size with the template maker's layout command and make the "
               "data file anew in a folder of its own.";
    }
    const std::string screen = std::to_string(GameScreenWidth) + "x" + std::to_string(GameScreenHeight);
    return "The game's window shows its screen at " + std::to_string(clientWidth) + "x" +
           std::to_string(clientHeight) + " pixels, and Kestrane cannot find the " + screen +
           " ability screen in it. It looks for that screen filling the window, stretched with bars on two sides, " +
           "scaled by a whole number with borders around it, or unscaled in the middle, from 1 to " +
           std::to_string(MostScreenScale) + " times its size (smoothed only at a whole number of times: " +
           "at other sizes smoothing draws each score's digits differently), and clicks nothing while it " +
           "cannot find it." + CrLf +
           CrLf + "Show the ability screen whole and uncovered, or set the game, or the program that runs it in " +
           "a window, to one of these (a " + screen + " window shows it pixel for pixel), then start again.";
}

namespace {
std::string ShownSizeText(const ShownScreenSize& size) {
    if (size == ShownScreenSize{}) return "shown pixel for pixel (640x480)";
    return std::string(size.sharp ? "sharp" : "smoothed") + " at " + std::to_string(size.width) + "x" +
           std::to_string(size.height);
}
}  // namespace

std::string OtherScreenSizeText(const std::string& fileName, const ShownScreenSize& madeAt,
                                const ShownScreenSize& now) {
    if (PicturesServe(madeAt, now)) return "";
    return fileName + " was made from the game's screen " + ShownSizeText(madeAt) +
           ", and the game's window shows it " + ShownSizeText(now) +
           " now: the digits are drawn with other pixels there, so the file cannot read them. Make the data file "
           "again at this window size with the template maker (start from an empty folder), or show the game as "
           "it was when the file was made.";
}

std::string RefusedClickText(const ClickOutcome& refused, const std::string& setupText) {
    if (refused.gameGone) return setupText;
    if (refused.otherScreenSize) return OtherScreenSizeText(TemplateFileName, refused.madeAt, refused.shownNow);
    if (refused.screenUnplaced) return UnplacedScreenText(refused.clientWidth, refused.clientHeight);
    return CoveredGameText(refused.coveringWindow);
}
