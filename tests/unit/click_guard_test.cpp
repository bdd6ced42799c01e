/*
 * Drives ClearButtonForPress through a scripted PressTarget that logs every move, look, forward
 * request and wait, so each test can check the order of steps and the time waited without
 * sleeping. The guard waits out a window over the game's button, but ends at once when a stop is
 * asked, the game is gone or the screen is not shown at its own size. Then it reports why in a
 * ClickOutcome, which the tests turn into messages with RefusedClickText. StopRequested, CrLf and
 * TaughtLayout are shared process values, so the tests set them and put them back around each use.
 */
#include "roller/click_guard.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/process_values.h"
#include "roller/game_screen.h"
#include "templates/screen_layout.h"

namespace {

// A button whose cover goes after `coveredLooks` looks (never when negative),
// logging each step of the guard.
class ScriptedTarget final : public PressTarget {
public:
    // While this many looks remain, Look reports the cover; after that it returns a default
    // WindowAtButton, which the guard takes as the button being clear. A negative count keeps the
    // cover for good.
    int coveredLooks = 0;
    std::string coverTitle = "Update ready";
    std::string coverClass = "NoticeWindow";
    std::vector<std::string> log;
    std::uint32_t waitedMs = 0;

    // The player asks to stop at this look (counted from 1); 0 never.
    int stopAtLook = 0;
    // The game is closed or minimized from this look on (counted from 1); 0 never.
    int goneAtLook = 0;
    // The game's client area is resized away from the screen's size from this look on; 0 never.
    int resizedAtLook = 0;

    void MoveOnto() override { log.push_back("move"); }
    WindowAtButton Look() override {
        log.push_back("look");
        // Raises the shared stop flag at a given look, as a player pressing stop mid-wait would;
        // the look is counted from the log, so it includes gone and resized looks.
        if (Count("look") == stopAtLook) StopRequested.store(1);
        if (goneAtLook > 0 && Count("look") >= goneAtLook) {
            WindowAtButton gone;
            gone.game = false;
            gone.gameGone = true;
            return gone;
        }
        if (resizedAtLook > 0 && Count("look") >= resizedAtLook) {
            WindowAtButton stretched;
            stretched.game = false;
            stretched.screenUnplaced = true;
            stretched.clientWidth = 1280;
            stretched.clientHeight = 960;
            return stretched;
        }
        // looks_ advances only on looks that reach here, so gone or resized looks do not use up
        // the cover's count.
        if (coveredLooks >= 0 && looks_++ >= coveredLooks) return {};
        return {false, coverTitle, coverClass};
    }
    void BringGameForward() override { log.push_back("forward"); }
    // Logs and sums the wait instead of sleeping, so ten seconds of waiting run instantly and can
    // be checked in milliseconds.
    void Wait(std::uint32_t milliseconds) override {
        log.push_back("wait");
        waitedMs += milliseconds;
    }

    int Count(const std::string& step) const {
        int n = 0;
        for (const std::string& entry : log) n += entry == step;
        return n;
    }

private:
    int looks_ = 0;
};

// Each wait is 250 ms, and forty of them make ten seconds, so at most 41 looks are made. A cover
// gone at look 13 costs 12 waits, or 3000 ms. One still there at look 41 is refused, and the
// refusal names it by its title.
TEST(ClickGuard, AWindowOverTheButtonIsWaitedOutUpToTenSecondsThenRefused) {
    struct Case {
        const char* name;
        int coveredLooks;
        bool made;
        int looks;
        std::uint32_t waitedMs;
    };
    const Case cases[] = {
        {"uncovered: one look, no wait", 0, true, 1, 0},
        {"gone at the second look", 1, true, 2, 250},
        {"gone after three seconds", 12, true, 13, 3000},
        {"gone at the last look, ten seconds on", 40, true, 41, 10000},
        {"gone a look too late", 41, false, 41, 10000},
        {"never gone", -1, false, 41, 10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedTarget target;
        target.coveredLooks = c.coveredLooks;
        const ClickOutcome outcome = ClearButtonForPress(target);
        EXPECT_EQ(outcome.made, c.made);
        EXPECT_EQ(outcome.coveringWindow, c.made ? "" : "the window 'Update ready'");
        EXPECT_EQ(target.Count("look"), c.looks);
        EXPECT_EQ(target.waitedMs, c.waitedMs);
        // Each look follows a move, each wait a request for the game in front;
        // the last step is a look, so the press (or nothing) comes right after it.
        std::vector<std::string> expected = {"move", "look"};
        // Every look after the first comes after a forward request, a wait and a move, in that
        // order.
        for (int look = 1; look < c.looks; ++look) {
            expected.insert(expected.end(), {"forward", "wait", "move", "look"});
        }
        EXPECT_EQ(target.log, expected);
    }
}

// A stop seen during a wait ends it with no press and no cover named. With an uncovered button the
// press goes ahead and stopAsked stays false, so the caller's own loop notices the stop.
TEST(ClickGuard, AStopAskedWhileACoverIsWaitedOutEndsTheWaitWithoutAPress) {
    struct Case {
        const char* name;
        int coveredLooks;
        bool made;
        bool stopAsked;
        int looks;
    };
    const Case cases[] = {
        {"covered: the wait ends at the next look", -1, false, true, 3},
        {"uncovered: the press is made, the loop sees the stop", 0, true, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The stop flag is shared, so it is cleared before the call for a clean start and after it
        // so no later test sees a stale stop.
        StopRequested.store(0);
        ScriptedTarget target;
        target.coveredLooks = c.coveredLooks;
        // The stop comes at the last look each case expects, which the look count then confirms.
        target.stopAtLook = c.looks == 1 ? 1 : c.looks;
        const ClickOutcome outcome = ClearButtonForPress(target);
        StopRequested.store(0);
        EXPECT_EQ(outcome.made, c.made);
        EXPECT_EQ(outcome.stopAsked, c.stopAsked);
        EXPECT_EQ(outcome.coveringWindow, "");
        EXPECT_EQ(target.Count("look"), c.looks);
    }
}

// No wait helps a game closed or minimized, nor a screen stretched, boxed or
// centred (the button lies elsewhere): neither is a cover. Whatever the
// button's point shows then (the desktop, 'Program Manager', a window behind)
// is never waited out or named, and the refusal says why at the look that saw it.
TEST(ClickGuard, AGameGoneOrAScreenNotShownPixelForPixelIsRefusedAtOnceNeverAsACover) {
    // The refusal comes at the look that sees the game gone or the screen stretched, with no
    // further wait. Waits spent on a cover before that still count: gone at look 3 follows two
    // waits, or 500 ms. The client size is reported only for a resized screen.
    struct Case {
        const char* name;
        int coveredLooks;
        int goneAtLook;
        int resizedAtLook;
        int looks;
        std::uint32_t waitedMs;
    };
    const Case cases[] = {
        {"gone at the first look", 0, 1, 0, 1, 0},
        {"closed three looks into a cover's wait", -1, 3, 0, 3, 500},
        {"gone at the last look of the wait", -1, 41, 0, 41, 10000},
        {"stretched at the first look", 0, 0, 1, 1, 0},
        {"resized three looks into a cover's wait", -1, 0, 3, 3, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StopRequested.store(0);
        ScriptedTarget target;
        target.coveredLooks = c.coveredLooks;
        target.goneAtLook = c.goneAtLook;
        target.resizedAtLook = c.resizedAtLook;
        const ClickOutcome outcome = ClearButtonForPress(target);
        EXPECT_FALSE(outcome.made);
        EXPECT_EQ(outcome.gameGone, c.goneAtLook > 0);
        EXPECT_EQ(outcome.screenUnplaced, c.resizedAtLook > 0);
        EXPECT_EQ(outcome.clientWidth, c.resizedAtLook > 0 ? 1280 : 0);
        EXPECT_EQ(outcome.clientHeight, c.resizedAtLook > 0 ? 960 : 0);
        EXPECT_FALSE(outcome.stopAsked);
        EXPECT_EQ(outcome.coveringWindow, "");
        EXPECT_EQ(target.Count("look"), c.looks);
        EXPECT_EQ(target.waitedMs, c.waitedMs);
    }
    // Only exactly 640x480 counts as pixel for pixel; one pixel off either way does not.
    EXPECT_TRUE(ShowsScreenPixelForPixel(640, 480));
    for (const auto& [width, height] : {std::pair{1280, 960}, {800, 600}, {640, 481}, {639, 480}, {0, 0}}) {
        EXPECT_FALSE(ShowsScreenPixelForPixel(width, height)) << width << "x" << height;
    }
}

// RefusedClickText picks its text from the outcome's flags. A gone game returns the caller's text
// unchanged, a cover returns CoveredGameText, and a stretched screen describes the sizes looked
// for. CrLf is set first because the paragraphs are joined with it.
TEST(ClickGuard, ARefusedClickIsToldByWhyItWasRefused) {
    CrLf = "\r\n";
    // Brace order is made, covering window, stopAsked, gameGone, then screenUnplaced and the
    // client width and height.
    ClickOutcome gone{false, {}, false, true};
    EXPECT_EQ(RefusedClickText(gone, "setup"), "setup");
    ClickOutcome covered{false, "the window 'Chat'", false, false};
    EXPECT_EQ(RefusedClickText(covered, "setup"), CoveredGameText("the window 'Chat'"));
    ClickOutcome stretched{false, {}, false, false, true, 1280, 960};
    EXPECT_EQ(RefusedClickText(stretched, "setup"),
              "The game's window shows its screen at 1280x960 pixels, and Kestrane cannot find the 640x480 ability "
              "screen in it. It looks for that screen filling the window, stretched with bars on two sides, scaled by "
              "a whole number with borders around it, or unscaled in the middle, from 1 to 4 times its size (smoothed "
              "only at a whole number of times: at other sizes smoothing draws each score's digits differently), and "
              "clicks nothing while it cannot find it.\r\n\r\nShow the ability screen whole and uncovered, or set "
              "the game, or the program that runs it in a window, to one of these (a 640x480 window shows it pixel "
              "for pixel), then start again.");
    // With a layout taught at another window size, the way out is that size or the layout taught again.
    ScreenLayout taught;
    taught.clientWidth = 800;
    taught.clientHeight = 600;
    // With a layout taught at 800x600, the stretched refusal talks about that layout instead.
    // TaughtLayout is reset right after the call so later tests see none.
    TaughtLayout = taught;
    const std::string text = RefusedClickText(stretched, "setup");
    TaughtLayout.reset();
    EXPECT_EQ(text,
              "The game's window is 1280x960 pixels now, and the layout in KESTRANE.LAY was taught on a window of "
              "800x600: the game's buttons and scores lie elsewhere now, and Kestrane clicks nothing there.\r\n\r\n"
              "Set the game's window back to 800x600, or teach the layout again at this size with the template "
              "maker's layout command and make the data file anew in a folder of its own.");
    ClickOutcome otherLook;
    otherLook.made = false;
    otherLook.otherScreenSize = true;
    // The third field tells smoothed (false) from sharp (true), which is how the message words
    // each size.
    otherLook.madeAt = {960, 720, false};
    otherLook.shownNow = {1280, 960, true};
    EXPECT_EQ(RefusedClickText(otherLook, "setup"),
              "KESTRANE.DAT was made from the game's screen smoothed at 960x720, and the game's window shows it "
              "sharp at 1280x960 now: the digits are drawn with other pixels there, so the file cannot read them. "
              "Make the data file again at this window size with the template maker (start from an empty folder), "
              "or show the game as it was when the file was made.");
    // With no recorded size, a sharp screen needs no message, while a smoothed one is asked to be
    // shown pixel for pixel.
    EXPECT_EQ(OtherScreenSizeText("KESTRANE.DAT", {}, {1280, 960, true}), "") << "sharp pictures serve any sharp screen";
    EXPECT_NE(OtherScreenSizeText("KESTRANE.DAT", {}, {960, 720, false}).find("shown pixel for pixel (640x480)"),
              std::string::npos);
}

// An untitled cover is named by its class; with neither a title nor a class it is just a window
// with no title.
TEST(ClickGuard, TheMessageNamesTheCoverByItsTitleElseByItsClass) {
    CrLf = "\r\n";
    ScriptedTarget untitled;
    untitled.coveredLooks = -1;
    untitled.coverTitle = "";
    EXPECT_EQ(ClearButtonForPress(untitled).coveringWindow, "a window with no title (class 'NoticeWindow')");
    EXPECT_EQ(CoveringWindowName("", ""), "a window with no title");
    EXPECT_EQ(CoveredGameText(CoveringWindowName("Chat", "X")),
              "Kestrane has stopped: the window 'Chat' covered the game's buttons for 10 seconds, and Kestrane "
        "clicks only the game.\r\n\r\nClose or move that window so that the game's buttons show, then start again.");
}

}  // namespace
