#include "roller/roller_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/control_ids.h"
#include "common/process_values.h"
#include "roller/redraw_watch.h"
#include "roller/roll_odds.h"
#include "roller/roller_pace.h"

namespace {

// A scripted game screen behind the loop's actions: Reroll shows the next
// scripted roll (a low filler roll once they run out), Store keeps the roll
// shown, Recall shows the kept roll again. Every action is logged.
// How the fake's refused clicks name their cover.
const std::string CoverName = "the window 'Notice'";

class FakeGame final : public RollerActions {
public:
    std::map<std::string, WindowId> windows;
    bool minimized = false;
    bool foregroundRefused = false;
    AbilityScores kept{10, 10, 10, 10, 10, 10};
    AbilityScores shown{};
    std::deque<AbilityScores> rolls;
    AbilityScores filler{3, 3, 3, 3, 3, 3};

    std::vector<std::string> log;
    // Kept apart from `log`, whose sequences the tests compare whole.
    std::vector<std::string> rollLog;
    std::vector<std::pair<double, std::int64_t>> nextBetter;
    std::map<int, std::string> labels;
    // Sets StopRequested when `stopEvent` is logged for the `stopOccurrence`th time.
    std::string stopEvent;
    int stopOccurrence = 1;
    // The `refusedOccurrence`th attempt at the click named `refusedClick`
    // ("recall", "reroll", "store") is refused, as when a window covers the
    // button: the game sees nothing and "refused <click>" is logged.
    std::string refusedClick;
    int refusedOccurrence = 1;
    // The refusal comes from the player's stop asked during the wait for the cover.
    bool refusedForStop = false;
    // The refusal comes from the game's window found closed or minimized.
    bool refusedForGone = false;
    // A cover that stays: every click from the refused one on is refused too.
    bool coverStays = false;
    // StopRequested as each click was tried, for the clicks refused or made.
    std::vector<int> stopFlagAtClicks;
    // Called after every logged event, to change the game while the loop runs.
    std::function<void(FakeGame&, const std::string&)> onEvent;
    double nowMs = 0;
    static constexpr double CopyMs = 0.5;

    WindowId FindWindowByTitle(const char* title) override {
        Log(std::string("find ") + title);
        const auto found = windows.find(title);
        return found == windows.end() ? 0 : found->second;
    }
    void UseGameWindow(WindowId window) override { Log("use " + std::to_string(window)); }
    bool IsMinimized(WindowId window) override {
        Log("minimized? " + std::to_string(window));
        return window != 0 && minimized;
    }
    bool BringToForeground(WindowId window) override {
        Log("foreground " + std::to_string(window));
        return window != 0 && !foregroundRefused;
    }
    void Wait(std::uint32_t milliseconds) override {
        nowMs += milliseconds;
        Log("wait " + std::to_string(milliseconds));
    }
    ClickOutcome ClickRecall() override {
        if (Refused("recall")) return RefusedClick();
        shown = kept;
        Log("recall");
        return {};
    }
    ClickOutcome ClickReroll(double moveNotBeforeMs) override {
        WaitUntilMs(moveNotBeforeMs);
        if (Refused("reroll")) return RefusedClick();
        if (rolls.empty()) {
            shown = filler;
        } else {
            shown = rolls.front();
            rolls.pop_front();
        }
        Log("reroll");
        return {};
    }
    ClickOutcome ClickStore() override {
        if (Refused("store")) return RefusedClick();
        kept = shown;
        Log("store");
        return {};
    }
    void ReadScores(AbilityScores& scores) override {
        scores = shown;
        Log("read");
    }
    void PointToStopButton() override { Log("point"); }
    // The normal pace watches the strip on a clock of its own, but never
    // presses Reroll itself: that is the learning's and the fast pace's.
    double NowMs() override { return nowMs; }
    void WaitUntilMs(double deadlineMs) override { nowMs = std::max(nowMs, deadlineMs); }
    ClickOutcome PressReroll(std::uint32_t, std::uint32_t) override { return Unexpected("press"), ClickOutcome{}; }
    void ReleaseReroll() override { Unexpected("release"); }
    // The game draws at once: the copy is the roll shown.
    void CopyRollPixels(RollPixels& pixels) override {
        nowMs += CopyMs;
        for (std::size_t area = 0; area < pixels.size(); ++area) {
            pixels[area].fill(0);
            pixels[area][0] = static_cast<std::uint8_t>(shown[area]);
        }
    }
    void ScoresOfPixels(const RollPixels& pixels, AbilityScores& scores) override {
        for (std::size_t area = 0; area < scores.size(); ++area) scores[area] = pixels[area][0];
        Log("read");
    }
    void ShowPace(PaceShown) override { Unexpected("show pace"); }
    void SetLabelText(int controlId, const std::string& text) override {
        labels[controlId] = text;
        Log("label " + std::to_string(controlId) + " " + text);
    }
    void LogRoll(const JudgedRoll& roll, RollOutcome outcome) override {
        rollLog.push_back(RollLogLine("t", roll, outcome, Character{}));
    }
    void ShowNextBetterRoll(double chance, std::int64_t rerolls) override { nextBetter.push_back({chance, rerolls}); }
    void ShowUnreadableRolls(std::int32_t count) override { Log("unreadable " + std::to_string(count)); }
    void ShowKeptRollNotRecalled(std::int32_t total) override { Log("kept not shown " + std::to_string(total)); }
    void ShowBetterRollNotStored(const AbilityScores& scores) override {
        notStored = scores;
        Log("better not stored " + std::to_string(RollTotalOf(scores)));
    }
    AbilityScores notStored{};
    void ShowErrorMessage(const std::string& message) override { Log("error " + message); }
    void AnnounceGoalReached() override { Log("announce goal"); }

    int Count(const std::string& event) const {
        return static_cast<int>(std::count(log.begin(), log.end(), event));
    }
    // Index of the nth (1-based) entry equal to event, or -1.
    int IndexOf(const std::string& event, int occurrence = 1) const {
        for (std::size_t i = 0; i < log.size(); ++i) {
            if (log[i] == event && --occurrence == 0) return static_cast<int>(i);
        }
        return -1;
    }

private:
    std::map<std::string, int> attempts_;

    bool Refused(const std::string& click) {
        stopFlagAtClicks.push_back(StopRequested.load());
        const bool refused = coverRefusing_ || (click == refusedClick && ++attempts_[click] == refusedOccurrence);
        if (!refused) return false;
        coverRefusing_ = coverStays;
        Log("refused " + click);
        return true;
    }
    bool coverRefusing_ = false;
    ClickOutcome RefusedClick() const {
        if (refusedForGone) return {false, {}, false, true};
        if (!refusedForStop) return {false, CoverName};
        StopRequested.store(1);
        return {false, {}, true};
    }

    void Unexpected(const std::string& what) {
        ADD_FAILURE() << "the normal pace used the fast pace's " << what;
        Log(what);
    }
    void Log(const std::string& event) {
        log.push_back(event);
        if (onEvent) onEvent(*this, event);
        if (!stopEvent.empty() && event == stopEvent && Count(event) == stopOccurrence) StopRequested.store(1);
        // A loop that never ends is a failure, not a hung test.
        if (log.size() > 200000) {
            ADD_FAILURE() << "the loop did not stop";
            StopRequested.store(1);
        }
    }
};

constexpr WindowId GameId = 42;

std::string Label(int id, const std::string& text) { return "label " + std::to_string(id) + " " + text; }

class RollerLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        StopRequested.store(0);
        TotalRolls = 0;
        ImprovementCount = 0;
        UnreadableRolls = 0;
        MissingTemplateValues = 0;
        CopyToFixedBuffer(WindowCaption, WindowCaptionSize, "Kestrane");
        CrLf = "\r\n";
        TabChar = "\t";
        game.windows[GameTitle] = GameId;
    }
    void TearDown() override {
        StopRequested.store(0);
        StopIsClose.store(false);
    }

    std::int32_t Run() { return RunRollerLoop(game, settings); }

    // Log entries from index `from` on that are clicks, reads or window searches.
    std::vector<std::string> GameActionsFrom(int from) const {
        std::vector<std::string> actions;
        for (std::size_t i = static_cast<std::size_t>(from); i < game.log.size(); ++i) {
            const std::string& e = game.log[i];
            if (e == "reroll" || e == "recall" || e == "store" || e == "read" || e.rfind("find", 0) == 0) {
                actions.push_back(e);
            }
        }
        return actions;
    }

    FakeGame game;
    RollerSettings settings;
};

TEST_F(RollerLoopTest, BatchStartFindsRaisesAndRecallsBeforeTheFirstReroll) {
    game.stopEvent = "reroll";
    EXPECT_EQ(Run(), WorkerExitCode);
    const std::vector<std::string> expected = {
        "find Baldur's Gate - Tales of the Sword Coast",
        "use 42",
        "wait 50",
        "minimized? 42",
        "foreground 42",
        "wait 50",
        "recall",
        "read",
        // The kept roll, the one to beat, on the panel from the first Recall.
        Label(IDC_BEST, "BEST ROLL ... 60 (# 0)"),
        Label(IDC_STR, "Str:\t 10"),
        Label(IDC_INT, "Int:\t 10"),
        Label(IDC_WIS, "Wis:\t 10"),
        Label(IDC_DEX, "Dex:\t 10"),
        Label(IDC_CON, "Con:\t 10"),
        Label(IDC_CHR, "Chr:\t 10"),
        Label(IDC_TOTAL, "Total Rolls: 0"),
        Label(IDC_STATUS, "...Running ( 99 rolls)..."),
        "reroll",
        "read",
        // The stop, seen after the reroll: the game, brought forward as at a
        // batch start, shows the kept roll again.
        "foreground 42",
        "wait 50",
        "recall",
    };
    EXPECT_EQ(game.log, expected);
}

// A game that already shows the roll it keeps changes nothing at the Recall,
// as a game that lost the Recall would not either: the unchanged screen is
// watched as long as after a reroll, Recall is clicked once more and watched
// as long, and only then is the screen taken for the kept roll.
TEST_F(RollerLoopTest, AStartOnTheKeptRollRecallsTwiceBeforeTakingTheScreenForIt) {
    game.kept = {15, 15, 15, 15, 15, 15};
    game.shown = game.kept;
    game.rolls = {{15, 15, 15, 15, 15, 10}, {15, 15, 15, 15, 15, 16}};
    game.stopEvent = "reroll";
    game.stopOccurrence = 2;
    Run();
    const std::vector<std::string> expected = {
        "find Baldur's Gate - Tales of the Sword Coast",
        "recall", "read", "recall", "read",
        "reroll", "read",
        "reroll", "read", "read", "store",
        "recall",  // the stop's
    };
    EXPECT_EQ(GameActionsFrom(0), expected);
    EXPECT_GE(game.nowMs, 2 * LongestWatchMs);
    EXPECT_EQ(game.labels[IDC_BEST], BestRollText(91, 1));
}

TEST_F(RollerLoopTest, OnlyTheAddOnTitlePresentIsFoundBySecondSearch) {
    game.windows.clear();
    game.windows[GameTitleAddOn] = 7;
    game.stopEvent = "reroll";
    Run();
    ASSERT_GE(game.log.size(), 5u);
    EXPECT_EQ(game.log[0], "find Baldur's Gate - Tales of the Sword Coast");
    EXPECT_EQ(game.log[1], "find Tales of the Sword Coast");
    EXPECT_EQ(game.log[2], "use 7");
    EXPECT_EQ(game.Count("recall"), 2);
    EXPECT_EQ(game.Count("reroll"), 1);
    EXPECT_EQ(game.Count(std::string("error ") + SetupMessageText()), 0);
}

TEST_F(RollerLoopTest, SetupErrorExitClicksNothingAndLeavesTheStopFlagSet) {
    const std::string message =
        "Cannot find a window with the title 'Baldur's Gate - Tales of the Sword Coast' or the window is "
        "minimized.\r\n\r\nFor this program to work properly you must have your Windows Desktop sized to "
        "1024x768, be runnning BG in a window, and have BG set to it's default brightness levels.\r\n\r\n"
        "To run BG in windowed mode start the game and press 'Alt+Enter'.";
    struct Case { const char* name; bool present, minimized, refused; };
    const Case cases[] = {
        {"neither title", false, false, false},
        {"minimized", true, true, false},
        {"foreground refused", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        game = FakeGame{};
        if (c.present) game.windows[GameTitle] = GameId;
        game.minimized = c.minimized;
        game.foregroundRefused = c.refused;

        EXPECT_EQ(Run(), WorkerExitCode);
        EXPECT_EQ(StopRequested.load(), 1);
        EXPECT_EQ(GameActionsFrom(0).size(), c.present ? 1u : 2u);  // the searches only
        ASSERT_GE(game.log.size(), 2u);
        EXPECT_EQ(game.log[game.log.size() - 2], Label(IDC_STATUS, "...Stopped..."));
        EXPECT_EQ(game.log.back(), "error " + message);
        EXPECT_EQ(game.Count("point"), 0);
    }
}

// A click kept from the game by a window over its button: Kestrane stops with
// the covered message, and nothing it believes changes with the click it did
// not make: no roll read after it, the best, its count and the game's kept
// roll as they were.
TEST_F(RollerLoopTest, RefusedClickStopsAndChangesNothingKestraneBelieves) {
    const std::string message =
        "Kestrane has stopped: the window 'Notice' covered the game's buttons for 10 seconds, and Kestrane "
        "clicks only the game.\r\n\r\nClose or move that window so that the game's buttons show, then start again.";
    struct Case {
        const char* name;
        const char* click;
        int occurrence;
        // What stands once the loop stopped.
        int improvements;
        AbilityScores kept;
        const char* bestLabel;  // empty: never written
        std::int64_t totalRolls;
    };
    const AbilityScores firstKept{10, 10, 10, 10, 10, 10};
    const AbilityScores roll72{12, 12, 12, 12, 12, 12};
    const AbilityScores roll84{14, 14, 14, 14, 14, 14};
    const Case cases[] = {
        {"Recall at the batch start", "recall", 1, 0, firstKept, "", 0},
        {"Store of the second better roll", "store", 2, 1, roll72, "BEST ROLL ... 72 (# 1)", 0},
        {"Reroll after two Stores", "reroll", 3, 2, roll84, "BEST ROLL ... 84 (# 2)", 0},
        {"Recall at the batch end", "recall", 2, 2, roll84, "BEST ROLL ... 84 (# 2)", 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game = FakeGame{};
        SetUp();
        game.kept = firstKept;
        game.rolls = {roll72, roll84};
        game.refusedClick = c.click;
        game.refusedOccurrence = c.occurrence;

        EXPECT_EQ(Run(), WorkerExitCode);
        EXPECT_EQ(StopRequested.load(), 1);
        const int refused = game.IndexOf(std::string("refused ") + c.click);
        ASSERT_NE(refused, -1);
        // What the stop's Recall adds in between is the next test's.
        const std::vector<std::string> after(game.log.begin() + refused + 1, game.log.end());
        ASSERT_FALSE(after.empty());
        // A refused Store leaves its better roll on the game's screen, and the caption says so.
        const bool store = std::string(c.click) == "store";
        EXPECT_EQ(after.front(), store ? "better not stored 84" : Label(IDC_STATUS, "...Stopped..."));
        EXPECT_EQ(after.back().rfind("error " + message, 0), 0u);
        EXPECT_EQ(std::count(after.begin(), after.end(), "reroll") + std::count(after.begin(), after.end(), "store") +
                      std::count(after.begin(), after.end(), "read"),
                  0);
        EXPECT_EQ(ImprovementCount, c.improvements);
        EXPECT_EQ(game.kept, c.kept);
        EXPECT_EQ(UnreadableRolls, 0);
        EXPECT_EQ(TotalRolls, c.totalRolls);
        if (*c.bestLabel == '\0') {
            EXPECT_EQ(game.labels.count(IDC_BEST), 0u);
        } else {
            EXPECT_EQ(game.labels[IDC_BEST], c.bestLabel);
        }
    }
}

TEST_F(RollerLoopTest, AClickRefusedForAStopEndsTheWorkerWithNoMessageAndNothingChanged) {
    // Only a refused Store leaves a reroll on the game's screen: a better one,
    // which the player can still Store, so no Recall brings the older kept roll
    // back over it and the caption names it.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"recall", {}}, {"reroll", {}}, {"store", {"better not stored 72"}}};
    for (const auto& [click, after] : cases) {
        SCOPED_TRACE(click);
        game = FakeGame{};
        SetUp();
        game.rolls = {{12, 12, 12, 12, 12, 12}};
        game.refusedClick = click;
        game.refusedForStop = true;
        EXPECT_EQ(Run(), WorkerExitCode);
        const int refused = game.IndexOf(std::string("refused ") + click);
        ASSERT_NE(refused, -1);
        EXPECT_EQ(std::vector<std::string>(game.log.begin() + refused + 1, game.log.end()), after);
        EXPECT_EQ(ImprovementCount, 0);
        EXPECT_EQ(game.kept, (AbilityScores{10, 10, 10, 10, 10, 10}));
        if (std::string(click) == "store") {
            EXPECT_EQ(game.shown, (AbilityScores{12, 12, 12, 12, 12, 12})) << "the better roll stays on screen";
            EXPECT_EQ(game.notStored, game.shown);
        }
    }
}

TEST(RollerLoopTexts, ARefusedStoreNamesTheBetterRollInTheGamesOrderAndAsksForAStore) {
    TabChar = "\t";
    EXPECT_EQ(BetterRollNotStoredNote({15, 14, 13, 12, 16, 10}),
              " - not stored: the game shows a better roll, Str 15, Dex 14, Con 13, Int 12, Wis 16, Chr 10 (total 80);"
              " click Store in the game to keep it");
}

// A game closed or minimized while Kestrane waits on a click is named with the
// message for a missing game, at once, wherever the click was: never as a
// cover, and the worker clicks nothing more. A player who asked to stop gets
// no message; the stop's Recall on a game gone leaves no note in the caption.
TEST_F(RollerLoopTest, AGameGoneDuringABatchStopsWithTheSetupMessage) {
    struct Case {
        const char* name;
        const char* click;
        int occurrence;
        bool stopFirst;
        std::vector<std::string> after;
    };
    const std::vector<std::string> setup = {Label(IDC_STATUS, "...Stopped..."), "error " + SetupMessageText()};
    // Whether a game that still shows a reroll is minimized, not closed: a closed one shows no roll.
    std::vector<std::string> asked = setup;
    asked.insert(asked.begin() + 1, "minimized? 42");
    const Case cases[] = {
        {"Reroll in the middle of a batch", "reroll", 3, false, asked},
        {"Store of a better roll: no note, the game is gone", "store", 1, false, setup},
        {"Recall at the batch end", "recall", 2, false, asked},
        {"Recall at the next batch start: the batch end's Recall shows the kept roll", "recall", 3, false, setup},
        {"the stop's Recall: neither note nor message", "recall", 2, true, {"minimized? 42"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game = FakeGame{};
        SetUp();
        game.rolls = {{12, 12, 12, 12, 12, 12}};
        game.refusedClick = c.click;
        game.refusedOccurrence = c.occurrence;
        game.refusedForGone = true;
        if (c.stopFirst) {
            game.stopEvent = "reroll";
            game.stopOccurrence = 3;
        }
        EXPECT_EQ(Run(), WorkerExitCode);
        const int refused = game.IndexOf(std::string("refused ") + c.click);
        ASSERT_NE(refused, -1);
        EXPECT_EQ(std::vector<std::string>(game.log.begin() + refused + 1, game.log.end()), c.after);
        EXPECT_EQ(StopRequested.load(), 1);
    }
}

// A stop of Kestrane's own while the game shows a reroll: a player who
// accepts what the game shows would take a worse roll than the kept one, so
// one Recall brings the kept roll back before the message; with the stop flag
// already up, so that the guard refuses a cover at its first look. Where no
// Recall can be made, the message and the caption say so.
TEST_F(RollerLoopTest, AStopOfKestranesOwnBringsTheKeptRollBackOrSaysItCouldNot) {
    const std::string covered = "error " + CoveredGameText(CoverName);
    const std::string setup = "error " + SetupMessageText();
    const std::string recallAsked = "\r\n\r\n" + KeptRollNotRecalledText(84);
    const std::string stopped = Label(IDC_STATUS, "...Stopped...");
    struct Case {
        const char* name;
        const char* click;
        int occurrence;
        bool coverStays, gone, minimized;
        std::vector<std::string> after;
        bool recallTried, keptShown;
    };
    const Case cases[] = {
        {"a window over Reroll alone: one Recall, the kept roll shown", "reroll", 4, false, false, false,
         {stopped, "foreground 42", "wait 50", "recall", covered}, true, true},
        {"a window that stays over every button: the Recall refused, the message says so", "reroll", 4, true, false,
         false, {stopped, "foreground 42", "wait 50", "refused recall", "kept not shown 84", covered + recallAsked},
         true, false},
        {"the batch end's Recall covered: not tried again", "recall", 2, false, false, false,
         {stopped, "kept not shown 84", covered + recallAsked}, false, false},
        {"the game minimized: no click, the message says so", "reroll", 4, false, true, true,
         {stopped, "minimized? 42", "kept not shown 84", setup + recallAsked}, false, false},
        {"the game closed: it shows no roll, nothing to say", "reroll", 4, false, true, false,
         {stopped, "minimized? 42", setup}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game = FakeGame{};
        SetUp();
        // Two Stores, then rerolls of 18 that the game shows but does not keep.
        game.rolls = {{12, 12, 12, 12, 12, 12}, {14, 14, 14, 14, 14, 14}};
        game.refusedClick = c.click;
        game.refusedOccurrence = c.occurrence;
        game.refusedForGone = c.gone;
        game.coverStays = c.coverStays;
        const bool minimized = c.minimized;
        game.onEvent = [minimized](FakeGame& g, const std::string& event) {
            if (event.rfind("refused", 0) == 0) g.minimized = minimized;
        };
        EXPECT_EQ(Run(), WorkerExitCode);
        const int refused = game.IndexOf(std::string("refused ") + c.click);
        ASSERT_NE(refused, -1);
        EXPECT_EQ(std::vector<std::string>(game.log.begin() + refused + 1, game.log.end()), c.after);
        EXPECT_EQ(StopRequested.load(), 1);
        // The last click tried: the stop's Recall, with the stop flag up, or the refused one, without.
        EXPECT_EQ(game.stopFlagAtClicks.back(), c.recallTried ? 1 : 0);
        EXPECT_EQ(game.kept, (AbilityScores{14, 14, 14, 14, 14, 14}));
        EXPECT_EQ(game.shown == game.kept, c.keptShown);
    }
}

TEST_F(RollerLoopTest, WholeBatchStoresOnlyStrictImprovementsAndEndsWithRecallAndPause) {
    // Kept roll totals 60. Rolls: equal (no store), higher (store), lower, higher
    // again with an unmatched strength, a fighter's 18/nn (store), then fillers of total 18.
    game.kept = {10, 10, 10, 10, 10, 10};
    game.rolls = {
        {10, 10, 10, 10, 10, 10},  // 60: equal, no improvement
        {18, 12, 10, 10, 10, 10},  // 70
        {18, 12, 10, 10, 10, 9},   // 69
        {UnmatchedScore, 12, 10, 10, 14, 16},  // 80 with 18/nn
    };
    game.stopEvent = Label(IDC_STATUS, "...Pausing for 1 seconds...");
    EXPECT_EQ(Run(), WorkerExitCode);

    EXPECT_EQ(game.Count("reroll"), BatchSize);
    EXPECT_EQ(game.Count("store"), 2);
    // Right after that reroll's read and the deciding read once the strip was quiet.
    EXPECT_EQ(game.IndexOf("store", 1), game.IndexOf("reroll", 2) + 3);
    EXPECT_EQ(game.IndexOf("store", 2), game.IndexOf("reroll", 4) + 3);
    EXPECT_EQ(ImprovementCount, 2);
    EXPECT_EQ(TotalRolls, 100);
    EXPECT_EQ(game.kept, (AbilityScores{UnmatchedScore, 12, 10, 10, 14, 16}));

    // Status counts 99 down to 0, one write per reroll, just before its click.
    for (int n = 1; n <= BatchSize; ++n) {
        const int reroll = game.IndexOf("reroll", n);
        ASSERT_GT(reroll, 0);
        EXPECT_EQ(game.log[static_cast<std::size_t>(reroll - 1)],
                  Label(IDC_STATUS, RunningStatusText(BatchSize - n)));
    }
    EXPECT_NE(game.IndexOf(Label(IDC_STATUS, "...Running ( 0 rolls)...")), -1);

    // The equal roll changed nothing but the status line.
    const int firstRead = game.IndexOf("read", 2);
    EXPECT_EQ(game.log[static_cast<std::size_t>(firstRead + 1)], Label(IDC_STATUS, RunningStatusText(98)));

    // Batch end: recall, read, pointer to the stop button, the recalled best roll shown.
    const int lastReroll = game.IndexOf("reroll", BatchSize);
    const std::vector<std::string> batchEnd = {"read", "recall", "read", "point",
                                               Label(IDC_BEST, "BEST ROLL ... 80 (# 2)"),
                                               Label(IDC_STR, "Str:\t 18"),
                                               Label(IDC_INT, "Int:\t 10"),
                                               Label(IDC_WIS, "Wis:\t 14"),
                                               Label(IDC_DEX, "Dex:\t 12"),
                                               Label(IDC_CON, "Con:\t 10"),
                                               Label(IDC_CHR, "Chr:\t 16"),
                                               Label(IDC_TOTAL, "Total Rolls: 100"),
                                               Label(IDC_STATUS, "...Pausing for 2 seconds...")};
    ASSERT_GE(game.log.size(), static_cast<std::size_t>(lastReroll) + 1 + batchEnd.size());
    EXPECT_EQ(std::vector<std::string>(game.log.begin() + lastReroll + 1,
                                       game.log.begin() + lastReroll + 1 + static_cast<int>(batchEnd.size())),
              batchEnd);

    // 50 ticks of 20 ms per pause second; the stop set at the second's label is
    // seen after the first tick, and no search or click follows.
    const int pause2 = game.IndexOf(Label(IDC_STATUS, "...Pausing for 2 seconds..."));
    const int pause1 = game.IndexOf(Label(IDC_STATUS, "...Pausing for 1 seconds..."));
    EXPECT_EQ(pause1 - pause2, 51);
    for (int i = pause2 + 1; i < pause1; ++i) EXPECT_EQ(game.log[static_cast<std::size_t>(i)], "wait 20");
    EXPECT_EQ(game.log.size(), static_cast<std::size_t>(pause1) + 2);
    EXPECT_EQ(game.log.back(), "wait 20");
}

TEST_F(RollerLoopTest, ImprovementWritesAllResultLabelsInScreenOrder) {
    TotalRolls = 300;
    ImprovementCount = 2;
    game.kept = {9, 9, 9, 9, 9, 9};
    game.rolls = {{15, 16, 17, 3, 4, 5}};
    game.stopEvent = "store";
    Run();
    const int store = game.IndexOf("store");
    ASSERT_NE(store, -1);
    const std::vector<std::string> expected = {
        Label(IDC_BEST, "BEST ROLL ... 60 (# 3)"), Label(IDC_STR, "Str:\t 15"), Label(IDC_INT, "Int:\t 3"),
        Label(IDC_WIS, "Wis:\t 4"),                Label(IDC_DEX, "Dex:\t 16"), Label(IDC_CON, "Con:\t 17"),
        Label(IDC_CHR, "Chr:\t 5"),                Label(IDC_TOTAL, "Total Rolls: 300"),
        // The stop's Recall, the game brought forward first.
        "foreground 42", "wait 50", "recall",
    };
    EXPECT_EQ(std::vector<std::string>(game.log.begin() + store + 1, game.log.end()), expected);
}

TEST_F(RollerLoopTest, StopDuringRerollLetsItFinishWithItsStoreAndAddsNoRolls) {
    game.kept = {9, 9, 9, 9, 9, 9};
    game.rolls = {{9, 9, 9, 9, 9, 9}, {9, 9, 9, 9, 9, 9}, {12, 9, 9, 9, 9, 9}};
    game.stopEvent = "reroll";
    game.stopOccurrence = 3;
    Run();
    const std::vector<std::string> afterStop = GameActionsFrom(game.IndexOf("reroll", 3));
    EXPECT_EQ(afterStop, (std::vector<std::string>{"reroll", "read", "read", "store", "recall"}));
    EXPECT_EQ(game.labels[IDC_BEST], "BEST ROLL ... 57 (# 1)");
    EXPECT_EQ(game.labels[IDC_TOTAL], "Total Rolls: 0");
    EXPECT_EQ(TotalRolls, 0);
}

TEST_F(RollerLoopTest, StopAtBatchStartOrBatchEndIsSeenOnlyAtTheNextCheck) {
    // Stopping during the batch start still lets the first reroll run.
    game.stopEvent = "foreground 42";
    Run();
    EXPECT_EQ(game.Count("reroll"), 1);

    // Stopping during the batch end is seen at the first pause tick.
    SetUp();
    game = FakeGame{};
    game.windows[GameTitle] = GameId;
    game.stopEvent = "point";
    Run();
    EXPECT_EQ(TotalRolls, 100);
    EXPECT_EQ(game.log.back(), "wait 20");
    EXPECT_EQ(game.Count("wait 20"), 1);
}

TEST_F(RollerLoopTest, NewStartReadsTheTotalToBeatAfreshAndCountsOn) {
    // First run: one improvement to 70 and a completed batch. Before the new start
    // the game's kept roll drops to 30 (as if the user stored another one): a 40
    // must then count as better although 70 was the best before.
    game.kept = {10, 10, 10, 10, 10, 10};
    game.rolls = {{10, 10, 10, 10, 10, 20}};
    game.stopEvent = "find Baldur's Gate - Tales of the Sword Coast";
    game.stopOccurrence = 2;
    Run();
    ASSERT_EQ(TotalRolls, 100);
    ASSERT_EQ(ImprovementCount, 1);

    // A new start: the counters go on, the best is read from the game again.
    StopRequested.store(0);
    game.log.clear();
    game.stopEvent = "store";
    game.stopOccurrence = 1;
    game.kept = {5, 5, 5, 5, 5, 5};
    game.rolls = {{5, 5, 5, 5, 5, 5}, {5, 5, 5, 5, 5, 15}};
    Run();
    EXPECT_EQ(game.Count("reroll"), 2);
    EXPECT_EQ(ImprovementCount, 2);
    EXPECT_EQ(game.labels[IDC_BEST], "BEST ROLL ... 40 (# 2)");
    EXPECT_EQ(game.labels[IDC_TOTAL], "Total Rolls: 100");
}

TEST_F(RollerLoopTest, SecondBatchStartsAgainWithSearchAndRecallAndANewTotalToBeat) {
    // The first batch keeps 60. In the pause the game's kept roll drops to 30 (the
    // user stored another one): the next batch must beat 30, not 60.
    game.kept = {10, 10, 10, 10, 10, 10};
    game.onEvent = [](FakeGame& g, const std::string& event) {
        if (event != Label(IDC_STATUS, "...Pausing for 1 seconds...")) return;
        g.kept = {5, 5, 5, 5, 5, 5};
        g.rolls = {{5, 5, 5, 5, 5, 15}};
    };
    game.stopEvent = "reroll";
    game.stopOccurrence = BatchSize + 1;
    Run();
    const int pauseEnd = game.IndexOf(Label(IDC_STATUS, "...Pausing for 1 seconds...")) + PauseTicksPerSecond;
    ASSERT_EQ(game.log[static_cast<std::size_t>(pauseEnd)], "wait 20");
    const std::vector<std::string> expected = {"find Baldur's Gate - Tales of the Sword Coast", "recall", "read",
                                               "reroll", "read", "read", "store", "recall"};
    EXPECT_EQ(GameActionsFrom(pauseEnd + 1), expected);
    EXPECT_EQ(game.Count("wait 20"), 2 * PauseTicksPerSecond);
}

TEST_F(RollerLoopTest, TheRestCountsDownEachSecondLeftAndZeroGoesStraightOn) {
    struct Case {
        std::int32_t restMs;
        std::vector<std::string> secondsShown;
    };
    // A part of a second left reads as a whole one; 2 s is covered step by step above.
    const Case cases[] = {{0, {}},
                          {500, {"1"}},
                          {1000, {"1"}},
                          {2500, {"3", "2", "1"}},
                          {10000, {"10", "9", "8", "7", "6", "5", "4", "3", "2", "1"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.restMs);
        SetUp();
        game = FakeGame{};
        game.windows[GameTitle] = GameId;
        game.stopEvent = "reroll";
        game.stopOccurrence = BatchSize + 1;
        settings.restMs = c.restMs;
        Run();
        const std::string pausing = Label(IDC_STATUS, "...Pausing for");
        std::vector<std::string> shown;
        for (const std::string& event : game.log) {
            if (event.rfind(pausing, 0) == 0) shown.push_back(event.substr(pausing.size()));
        }
        std::vector<std::string> expected;
        for (const std::string& seconds : c.secondsShown) {
            expected.push_back(" " + seconds + " seconds...");
        }
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(game.Count("wait 20"), c.restMs / 20);
        // The rest lies between the batch end's pointer on Stop and the next batch's search.
        const int point = game.IndexOf("point");
        const int search = game.IndexOf("find Baldur's Gate - Tales of the Sword Coast", 2);
        ASSERT_GT(point, 0);
        ASSERT_GT(search, point);
        for (int i = point + 1; i < search; ++i) {
            const std::string& event = game.log[static_cast<std::size_t>(i)];
            EXPECT_TRUE(event == "wait 20" || event.rfind(pausing, 0) == 0 || event.rfind("label", 0) == 0) << event;
        }
        EXPECT_EQ(game.Count("reroll"), BatchSize + 1);
    }
}

TEST_F(RollerLoopTest, APlayersOwnTitleIsTheOnlyOneSearchedAndTheSetupMessageNamesIt) {
    settings.gameTitle = "Baldur's Gate (ES)";
    game.windows[settings.gameTitle] = 9;
    game.stopEvent = "reroll";
    Run();
    ASSERT_GE(game.log.size(), 2u);
    EXPECT_EQ(game.log[0], "find Baldur's Gate (ES)");
    EXPECT_EQ(game.log[1], "use 9");
    EXPECT_EQ(game.Count("reroll"), 1);

    // Not open: the game's own titles, though open, are not taken for it.
    SetUp();
    game = FakeGame{};
    game.windows[GameTitle] = GameId;
    game.windows[GameTitleAddOn] = 7;
    Run();
    EXPECT_EQ(GameActionsFrom(0), std::vector<std::string>{"find Baldur's Gate (ES)"});
    EXPECT_EQ(game.log.back(),
              "error Cannot find a window with the title 'Baldur's Gate (ES)' or the window is minimized.\r\n\r\n"
              "For this program to work properly you must have your Windows Desktop sized to 1024x768, be runnning "
              "BG in a window, and have BG set to it's default brightness levels.\r\n\r\nTo run BG in windowed "
              "mode start the game and press 'Alt+Enter'.");
    EXPECT_EQ(SetupMessageText(), SetupMessageText("")) << "no title of one's own: the message as it always was";
}

TEST_F(RollerLoopTest, ARollWithAScoreThatCannotBeReadIsNeverStored) {
    // Kept roll 60; one roll of 80 or more as matched, then a readable 61 that must be Stored.
    struct Case {
        const char* name;
        AbilityScores roll;
        ScoreValueSet missing;
        bool stored;
        CharacterClass characterClass = CharacterClass::Fighter;
        bool looksRecorded = false;  // the file records a warrior's 18/nn looks
    };
    const ScoreValueSet lacks5 = ScoreValueBit(5);
    const Case cases[] = {
        // Only a warrior shows 18/nn: a mage's unmatched Strength is a misread
        // (a 9 one byte off the file's 9), never an 18 to Store.
        {"a mage's strength unmatched", {UnmatchedScore, 18, 18, 18, 18, 18}, 0, false, CharacterClass::Mage},
        {"a fighter/mage's strength unmatched", {UnmatchedScore, 18, 18, 18, 18, 18}, 0, true,
         CharacterClass::FighterMage},
        {"a ranger's strength unmatched", {UnmatchedScore, 18, 18, 18, 18, 18}, 0, true, CharacterClass::Ranger},
        // A file that records the 18/nn looks names all of them: what matches none is a misread.
        {"a fighter's strength unmatched, looks recorded", {UnmatchedScore, 18, 18, 18, 18, 18}, 0, false,
         CharacterClass::Fighter, true},
        {"dexterity unmatched", {18, UnmatchedScore, 18, 18, 18, 18}, 0, false},
        {"constitution unmatched", {18, 18, UnmatchedScore, 18, 18, 18}, 0, false},
        {"intelligence unmatched", {18, 18, 18, UnmatchedScore, 18, 18}, 0, false},
        {"wisdom unmatched", {18, 18, 18, 18, UnmatchedScore, 18}, 0, false},
        {"charisma unmatched", {18, 18, 18, 18, 18, UnmatchedScore}, 0, false},
        {"strength unmatched, complete file: 18/nn", {UnmatchedScore, 18, 18, 18, 18, 18}, 0, true},
        {"strength unmatched, file lacks 5", {UnmatchedScore, 18, 18, 18, 18, 18}, lacks5, false},
        {"strength unmatched, file lacks only 18", {UnmatchedScore, 17, 17, 17, 17, 17}, ScoreValueBit(18), true},
        {"matched a value the file lacks", {18, 18, 18, 5, 18, 18}, lacks5, false},
        {"readable with a file that lacks 5", {18, 18, 18, 6, 18, 18}, lacks5, true},
        // A race's 19 the file holds a picture of is read as exactly that.
        {"dexterity a recorded 19", {18, 19, 18, 18, 18, 18}, 0, true},
        {"charisma a recorded 2", {18, 18, 18, 18, 18, 2}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        game = FakeGame{};
        game.windows[GameTitle] = GameId;
        MissingTemplateValues = c.missing;
        settings.character.characterClass = c.characterClass;
        EighteenLooks.assign(c.looksRecorded ? 1 : 0, PixelBlock{});
        game.rolls = {c.roll, {11, 10, 10, 10, 10, 10}};
        game.stopEvent = "reroll";
        game.stopOccurrence = 2;
        Run();

        EXPECT_EQ(game.Count("store"), 1);
        EXPECT_EQ(game.IndexOf("store"), game.IndexOf("reroll", c.stored ? 1 : 2) + 3);
        EXPECT_EQ(ImprovementCount, 1);
        EXPECT_EQ(UnreadableRolls, c.stored ? 0 : 1);
        EXPECT_EQ(game.Count("unreadable 1"), c.stored ? 0 : 1);
    }
    EighteenLooks.clear();
}

TEST_F(RollerLoopTest, AKeptRollWithAnUnreadableScoreCountsItAtTheHighestTheRaceShowsThere) {
    // Each kept roll may be as good as the first roll after it, which is not
    // Stored; the second, one better, is.
    struct Case {
        const char* name;
        Race race;
        AbilityScores kept;
        AbilityScores asGood;
        AbilityScores better;
    };
    const Case cases[] = {
        // 10 10 10 10 10 and an unmatched charisma: 68 at the most.
        {"human's charisma: 18", Race::Human, {10, 10, 10, 10, 10, UnmatchedScore}, {10, 10, 10, 10, 10, 18},
         {10, 10, 10, 10, 11, 18}},
        // An elf's Dexterity can show 19, a picture the file may lack: 69 at the most.
        {"elf's dexterity: 19", Race::Elf, {10, UnmatchedScore, 10, 10, 10, 10}, {11, 18, 10, 10, 10, 10},
         {11, 18, 10, 10, 11, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        game = FakeGame{};
        game.windows[GameTitle] = GameId;
        settings.character.race = c.race;
        game.kept = c.kept;
        game.rolls = {c.asGood, c.better};
        game.stopEvent = "reroll";
        game.stopOccurrence = 2;
        Run();
        EXPECT_EQ(game.Count("store"), 1);
        EXPECT_EQ(game.IndexOf("store"), game.IndexOf("reroll", 2) + 3);
        EXPECT_EQ(game.labels[IDC_BEST], BestRollText(RollTotalOf(c.better), 1));
    }
}

TEST_F(RollerLoopTest, ABatchWithNoReadableRollStopsWithItsOwnMessage) {
    const std::string message =
        "Kestrane has stopped: none of the last 100 rolls could be read.\r\n\r\n"
        "KESTRANE.DAT does not fit what the game's screen shows: the game's brightness or its screen is not the "
        "one the file was made from, or a window covers the scores.\r\n\r\n"
        "With the game's scores on the screen, check the file with 'KESTRANE-TEMPLATES.EXE read', and make it "
        "again with the template maker, KESTRANE-TEMPLATES.EXE.";
    game.filler = {10, UnmatchedScore, 10, 10, 10, 10};
    game.rolls = {{18, 18, 18, 18, 18, UnmatchedScore}};
    EXPECT_EQ(Run(), WorkerExitCode);
    EXPECT_EQ(StopRequested.load(), 1);
    EXPECT_EQ(game.Count("reroll"), BatchSize);
    EXPECT_EQ(game.Count("store"), 0);
    EXPECT_EQ(UnreadableRolls, BatchSize);
    EXPECT_EQ(TotalRolls, BatchSize);
    EXPECT_EQ(game.Count("unreadable 100"), 1);
    EXPECT_EQ(UnreadableRollsNote(1), " - 1 roll unreadable, skipped");
    EXPECT_EQ(UnreadableRollsNote(100), " - 100 rolls unreadable, skipped");
    ASSERT_GE(game.log.size(), 3u);
    EXPECT_EQ(game.log[game.log.size() - 3], Label(IDC_TOTAL, "Total Rolls: 100"));
    EXPECT_EQ(game.log[game.log.size() - 2], Label(IDC_STATUS, "...Stopped..."));
    EXPECT_EQ(game.log.back(), "error " + message);
    EXPECT_EQ(game.Count("wait 20"), 0) << "no pause";

    // One readable roll in a batch is enough to roll on.
    SetUp();
    game = FakeGame{};
    game.windows[GameTitle] = GameId;
    game.filler = {10, UnmatchedScore, 10, 10, 10, 10};
    game.rolls = {{3, 3, 3, 3, 3, 3}};
    game.stopEvent = Label(IDC_STATUS, "...Pausing for 2 seconds...");
    Run();
    EXPECT_EQ(game.Count("error " + message), 0);
    EXPECT_EQ(UnreadableRolls, BatchSize - 1);
    EXPECT_EQ(game.labels[IDC_STATUS], "...Pausing for 2 seconds...");
}

// A file cut short after its 6: the kept roll recalled at the batch end shows
// what could be read, "?" for the rest, and no total, since none is known.
TEST_F(RollerLoopTest, AScoreThatCannotBeReadShowsAsAQuestionMarkAndCountsInNoTotal) {
    const ScoreValueSet cutFrom7 = AllScoreValues & ~(ScoreValueBit(3) | ScoreValueBit(4) | ScoreValueBit(5) |
                                                      ScoreValueBit(6));
    struct Case {
        const char* name;
        AbilityScores kept;
        std::string heading;
        std::string strength;
        std::string dexterity;
    };
    const Case cases[] = {
        {"some read", {UnmatchedScore, 5, UnmatchedScore, 12, 4, UnmatchedScore}, "BEST ROLL ... unreadable (# 0)",
         " ?", " 5"},
        {"none read", {UnmatchedScore, UnmatchedScore, 12, 9, UnmatchedScore, 7}, "BEST ROLL ... unreadable (# 0)",
         " ?", " ?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        game = FakeGame{};
        game.windows[GameTitle] = GameId;
        MissingTemplateValues = cutFrom7;
        game.kept = c.kept;
        game.filler = c.kept;
        Run();
        EXPECT_EQ(game.Count("store"), 0);
        EXPECT_EQ(game.labels[IDC_BEST], c.heading);
        EXPECT_EQ(game.labels[IDC_STR], "Str:\t" + c.strength);
        EXPECT_EQ(game.labels[IDC_DEX], "Dex:\t" + c.dexterity);
        EXPECT_EQ(game.labels[IDC_INT], "Int:\t ?") << "a 12 the file lacks is no 12";
        ASSERT_FALSE(game.rollLog.empty());
        EXPECT_EQ(game.rollLog.front().substr(0, 4), "t,?,") << "an unread strength is logged as ?, not 18";
    }
    EXPECT_EQ(KeptRollNotRecalledNote(UnknownKeptTotal), " - click Recall in the game to see the kept roll");
}

TEST_F(RollerLoopTest, TotalRollsReachingTenToTheFifteenShowsInExponentForm) {
    TotalRolls = 999999999999900;
    game.stopEvent = "point";
    Run();
    EXPECT_EQ(game.labels[IDC_TOTAL], "Total Rolls: 1E+15");
}

// Minimums choose which rolls may be Stored; the best total among those is kept.
TEST_F(RollerLoopTest, MinimumsStoreOnlyCandidatesAndARecalledMissSetsNoTotalToBeat) {
    struct Case {
        const char* name;
        AbilityScores minimums;
        AbilityScores kept;
        std::vector<AbilityScores> rolls;
        std::vector<int> storedRerolls;  // 1-based rerolls followed by a Store
        AbilityScores keptAtEnd;
    };
    const Case cases[] = {
        {"a higher total that misses one minimum is passed over",
         {18, 0, 16, 0, 0, 0},
         {12, 12, 16, 12, 12, 12},
         {{17, 18, 18, 18, 18, 18}, {18, 10, 15, 10, 10, 10}, {18, 10, 16, 10, 10, 10}, {18, 9, 16, 9, 9, 9}},
         {3},
         {18, 10, 16, 10, 10, 10}},
        {"scores exactly at their minimums count",
         {15, 14, 13, 12, 11, 10},
         {15, 14, 13, 12, 11, 10},
         {{15, 14, 13, 12, 11, 11}, {14, 18, 18, 18, 18, 18}},
         {1},
         {15, 14, 13, 12, 11, 11}},
        {"a recalled roll that meets them is the total to beat",
         {0, 0, 0, 0, 0, 12},
         {12, 12, 12, 12, 12, 12},
         {{11, 11, 11, 11, 11, 12}, {13, 12, 12, 12, 12, 12}},
         {2},
         {13, 12, 12, 12, 12, 12}},
        {"a recalled roll that misses them is replaced by the first candidate",
         {0, 0, 0, 0, 0, 12},
         {18, 18, 18, 18, 18, 3},
         {{3, 3, 3, 3, 3, 12}, {4, 3, 3, 3, 3, 12}, {3, 3, 3, 3, 3, 13}},
         {1, 2},
         {4, 3, 3, 3, 3, 12}},
        {"a recorded 19 counts 19 and meets a minimum of 18",
         {0, 18, 0, 0, 0, 0},
         {10, 18, 10, 10, 10, 10},
         {{10, 19, 10, 10, 10, 9}, {10, 19, 10, 10, 10, 10}},
         {2},
         {10, 19, 10, 10, 10, 10}},
        // The reader gives the game's 18/nn strength, which matches no template, as 18.
        {"an 18/nn strength meets a minimum of 18",
         {18, 0, 0, 0, 0, 0},
         {17, 10, 10, 10, 10, 10},
         {{UnmatchedStrengthScore, 10, 10, 10, 10, 3}},
         {1},
         {UnmatchedStrengthScore, 10, 10, 10, 10, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        game = FakeGame{};
        game.windows[GameTitle] = GameId;
        settings = RollerSettings{};
        settings.minimums = c.minimums;
        game.kept = c.kept;
        game.rolls.assign(c.rolls.begin(), c.rolls.end());
        game.stopEvent = "reroll";
        game.stopOccurrence = static_cast<int>(c.rolls.size()) + 1;
        Run();

        std::vector<int> stored;
        for (int n = 1; n <= static_cast<int>(c.rolls.size()); ++n) {
            // The reroll's read, then the deciding read before a Store.
            const std::size_t read = static_cast<std::size_t>(game.IndexOf("reroll", n) + 2);
            if (read + 1 < game.log.size() && game.log[read + 1] == "store") stored.push_back(n);
        }
        EXPECT_EQ(stored, c.storedRerolls);
        EXPECT_EQ(game.kept, c.keptAtEnd);
        EXPECT_EQ(game.labels[IDC_BEST],
                  BestRollMeetingMinimumsText(RollTotalOf(c.keptAtEnd), static_cast<int>(c.storedRerolls.size())));
    }
}

TEST_F(RollerLoopTest, EveryRerollReadIsLoggedWithWhatWasDoneAndTheNextBetterRollFollowsTheBest) {
    settings.minimums = {18, 0, 16, 0, 0, 0};
    settings.character = {Race::Dwarf, CharacterClass::Paladin};  // the odds are this character's
    game.kept = {18, 12, 16, 12, 12, 12};  // 82, meeting them
    game.rolls = {{17, 18, 18, 18, 18, 18}, {18, 10, 16, 10, 10, 10}, {18, 12, 16, 12, 12, 13},
                  {18, UnmatchedScore, 16, 12, 12, 13}};
    game.stopEvent = "reroll";
    game.stopOccurrence = 4;
    Run();

    const std::vector<std::string> expected = {
        "t,17,18,18,18,18,18,107,below minimums,Human Fighter",
        "t,18,10,16,10,10,10,74,not better,Human Fighter",
        "t,18,12,16,12,12,13,83,stored,Human Fighter",
        "t,18,?,16,12,12,13,,unreadable,Human Fighter",
    };
    EXPECT_EQ(game.rollLog, expected);
    // The Recalls at the batch start and after the stop are not rolls: no lines.
    EXPECT_EQ(game.Count("recall"), 2);

    const RollRules dwarfPaladin = RollRulesOf(settings.character);
    const std::vector<std::pair<double, std::int64_t>> told = {
        {ChanceOfRollMeeting(83, settings.minimums, dwarfPaladin), 0},
        {ChanceOfRollMeeting(84, settings.minimums, dwarfPaladin), 3}};
    EXPECT_EQ(game.nextBetter, told);
}

TEST_F(RollerLoopTest, MinimumsHeadingOnlyOverARollThatMeetsThem) {
    // No candidate in the batch: the batch end shows the game's kept roll, which
    // misses the minimum, under the plain heading.
    settings.minimums[Charisma] = 18;
    game.kept = {12, 12, 12, 12, 12, 12};
    game.stopEvent = "point";
    Run();
    EXPECT_EQ(game.Count("store"), 0);
    EXPECT_EQ(game.labels[IDC_BEST], "BEST ROLL ... 72 (# 0)");

    // With one, the heading says so; its text keeps the plain one's form.
    SetUp();
    game = FakeGame{};
    game.windows[GameTitle] = GameId;
    game.rolls = {{3, 3, 3, 3, 3, 18}};
    game.stopEvent = "store";
    Run();
    EXPECT_EQ(game.labels[IDC_BEST], "BEST ROLL MEETING MINIMUMS ... 33 (# 1)");
}

TEST_F(RollerLoopTest, GoalStopsRightAfterTheStoreThatReachesIt) {
    struct Case {
        const char* name;
        std::int32_t goal;
        AbilityScores minimum;
        AbilityScores kept;
        std::vector<AbilityScores> rolls;
        int rerollsMade;  // 0: the goal was never reached, rolling went on
        std::int32_t reached;
    };
    const Case cases[] = {
        {"a total equal to the goal reaches it", 80, {}, {10, 10, 10, 10, 10, 10},
         {{13, 13, 13, 13, 13, 13}, {13, 13, 13, 13, 14, 14}, {18, 18, 18, 18, 18, 18}}, 2, 80},
        {"a total past the goal reaches it", 80, {}, {10, 10, 10, 10, 10, 10},
         {{15, 15, 15, 15, 15, 15}, {18, 18, 18, 18, 18, 18}}, 1, 90},
        {"a roll over the goal that misses a minimum is not Stored", 80, {18, 0, 0, 0, 0, 0},
         {10, 10, 10, 10, 10, 10}, {{17, 18, 18, 18, 18, 18}, {18, 3, 3, 3, 3, 3}}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        game = FakeGame{};
        game.windows[GameTitle] = GameId;
        settings = RollerSettings{};
        settings.goalTotal = c.goal;
        settings.minimums = c.minimum;
        game.kept = c.kept;
        game.rolls.assign(c.rolls.begin(), c.rolls.end());
        game.stopEvent = "reroll";
        game.stopOccurrence = 10;

        EXPECT_EQ(Run(), WorkerExitCode);
        if (c.rerollsMade == 0) {
            EXPECT_EQ(game.Count("reroll"), 10) << "rolling went on";
            EXPECT_EQ(game.Count("announce goal"), 0);
            continue;
        }
        EXPECT_EQ(game.Count("reroll"), c.rerollsMade);
        EXPECT_EQ(StopRequested.load(), 1) << "Start must be able to run the worker again";
        // The Store, the panel, then the status and the announcement, and nothing after.
        const std::size_t store = static_cast<std::size_t>(game.IndexOf("store", game.Count("store")));
        ASSERT_EQ(game.log.size(), store + 11);
        EXPECT_EQ(game.log[store + 9], Label(IDC_STATUS, "...Goal reached: " + std::to_string(c.reached) + "..."));
        EXPECT_EQ(game.log.back(), "announce goal");
        EXPECT_EQ(RollTotalOf(game.kept), c.reached);
        EXPECT_EQ(game.shown, game.kept) << "the roll reached stays on the game's screen";
    }
}

}  // namespace

// The game may keep a roll that already reaches the goal (from an earlier
// run, or the player's own Store): Kestrane stops at the batch start that
// recalls it, with no reroll to lose it by, and says so. A kept roll that
// misses a minimum, or has a score that cannot be read, is not the goal.
TEST_F(RollerLoopTest, AKeptRollThatReachesTheGoalStopsAtTheBatchStart) {
    struct Case {
        const char* name;
        std::int32_t goal;
        AbilityScores minimums;
        AbilityScores kept;
        bool stops;
        const char* best;  // the panel's heading before the first reroll
    };
    const Case cases[] = {
        {"a kept 96 with the goal 95", 95, {}, {16, 16, 16, 16, 16, 16}, true, "BEST ROLL ... 96 (# 0)"},
        {"a kept roll equal to the goal", 96, {}, {16, 16, 16, 16, 16, 16}, true, "BEST ROLL ... 96 (# 0)"},
        {"a kept roll meeting the minimums too", 95, {16, 0, 0, 0, 0, 0}, {16, 16, 16, 16, 16, 16}, true,
         "BEST ROLL MEETING MINIMUMS ... 96 (# 0)"},
        {"a kept roll under the goal", 97, {}, {16, 16, 16, 16, 16, 16}, false, "BEST ROLL ... 96 (# 0)"},
        {"a kept roll over the goal missing a minimum", 95, {17, 0, 0, 0, 0, 0}, {16, 16, 16, 16, 16, 16}, false,
         "BEST ROLL ... 96 (# 0)"},
        {"a kept roll with a score that cannot be read", 80, {}, {18, 18, 18, 18, 18, UnmatchedScore}, false,
         "BEST ROLL ... unreadable (# 0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        game = FakeGame{};
        game.windows[GameTitle] = GameId;
        settings = RollerSettings{};
        settings.goalTotal = c.goal;
        settings.minimums = c.minimums;
        game.kept = c.kept;
        game.stopEvent = "reroll";
        game.stopOccurrence = 3;

        EXPECT_EQ(Run(), WorkerExitCode);
        const int firstReroll = game.IndexOf("reroll");
        const int heading = game.IndexOf(Label(IDC_BEST, c.best));
        ASSERT_GE(heading, 0) << "the kept roll is on the panel";
        EXPECT_TRUE(firstReroll < 0 || heading < firstReroll);
        EXPECT_EQ(game.Count("store"), 0);
        if (!c.stops) {
            EXPECT_EQ(game.Count("reroll"), 3) << "rolling went on";
            EXPECT_EQ(game.Count("announce goal"), 0);
            continue;
        }
        EXPECT_EQ(game.Count("reroll"), 0);
        EXPECT_EQ(game.Count("recall"), 1) << "the kept roll is on the game's screen: no Recall after the stop";
        EXPECT_EQ(StopRequested.load(), 1) << "Start must be able to run the worker again";
        // The panel, then the status and the announcement, and nothing after.
        ASSERT_GE(game.log.size(), 2u);
        EXPECT_EQ(game.log[game.log.size() - 2], Label(IDC_STATUS, "...Kept roll meets goal: 96..."));
        EXPECT_EQ(game.log.back(), "announce goal");
        EXPECT_EQ(game.shown, c.kept);
    }
}

TEST_F(RollerLoopTest, AStopInTheMiddleOfABatchEndsWithOneRecallAndNoOtherStopClicks) {
    // Kept 60; the first reroll (66) is Stored, the rest are fillers of 18.
    struct Case {
        const char* name;
        std::string stopEvent;
        int stopOccurrence;
        std::int32_t goal;
        bool close;
        bool recallRefused;
        // The clicks and notes after the last reroll.
        std::vector<std::string> lastClicks;
    };
    const Case cases[] = {
        {"a stop in the middle of a batch", "reroll", 3, NoGoal, false, false, {"recall"}},
        {"a stop right after a Store", "store", 1, NoGoal, false, false, {"store", "recall"}},
        {"a stop during the rest: the batch end's Recall was the last",
         Label(IDC_STATUS, "...Pausing for 2 seconds..."), 1, NoGoal, false, false, {"recall"}},
        {"a stop at the goal: the goal roll is on screen and Stored", "", 1, 66, false, false, {"store"}},
        {"closing Kestrane", "reroll", 3, NoGoal, true, false, {}},
        {"a covered Recall after the stop is told in the caption", "reroll", 3, NoGoal, false, true,
         {"refused recall", "kept not shown 66"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game = FakeGame{};
        SetUp();
        game.rolls = {{11, 11, 11, 11, 11, 11}};
        game.stopEvent = c.stopEvent;
        game.stopOccurrence = c.stopOccurrence;
        settings = RollerSettings{};
        settings.goalTotal = c.goal;
        StopIsClose.store(c.close);
        if (c.recallRefused) {
            game.refusedClick = "recall";
            game.refusedOccurrence = 2;
            game.refusedForStop = true;
        }
        EXPECT_EQ(Run(), WorkerExitCode);
        const int lastReroll = game.IndexOf("reroll", game.Count("reroll"));
        ASSERT_NE(lastReroll, -1);
        std::vector<std::string> clicks;
        for (std::size_t i = static_cast<std::size_t>(lastReroll) + 1; i < game.log.size(); ++i) {
            const std::string& e = game.log[i];
            if (e == "recall" || e == "store" || e == "reroll" || e.rfind("refused", 0) == 0 ||
                e.rfind("kept", 0) == 0 || e.rfind("error", 0) == 0) {
                clicks.push_back(e);
            }
        }
        EXPECT_EQ(clicks, c.lastClicks);
        // Made or not, the game's kept roll is the best: the Store's.
        EXPECT_EQ(game.kept, (AbilityScores{11, 11, 11, 11, 11, 11}));
        if (!c.recallRefused && !c.close) {
            EXPECT_EQ(game.shown, game.kept) << "the game shows the kept roll";
        }
        StopIsClose.store(false);
    }
}

TEST_F(RollerLoopTest, TheRunsBoundIsTheWaitsOfTheRunAsMadeStoppedAnywhere) {
    // The fake's clicks, reads and stop point spend nothing: they are added at the worker's own cost.
    const RollerWaits waits = TheWorkersWaits(settings.restMs);
    struct Case {
        int rerolls;
        double restLeftOver;  // a stop seen in the rest waits one tick of it
    };
    for (const Case c : {Case{37, 0}, Case{250, 0}, Case{200, PauseTickMs}}) {
        SCOPED_TRACE(c.rerolls);
        game = FakeGame{};
        SetUp();
        game.rolls = {{11, 11, 11, 11, 11, 11}, {12, 12, 12, 12, 12, 12}};
        game.stopEvent = "reroll";
        game.stopOccurrence = c.rerolls;
        Run();
        ASSERT_EQ(game.Count("reroll"), c.rerolls);
        double waitedMs = 0;
        for (const std::string& e : game.log) {
            if (e.rfind("wait ", 0) == 0) waitedMs += std::stod(e.substr(5));
        }
        const int clicks = game.Count("recall") + game.Count("reroll") + game.Count("store");
        // A Store's deciding read has no settle of its own: the Store's click follows it.
        const int settledReads = game.Count("read") - game.Count("store");
        waitedMs += clicks * waits.click + settledReads * waits.afterRead + game.Count("point") * waits.stopPoint;
        const bool finalRecall = c.rerolls % BatchSize != 0;
        EXPECT_DOUBLE_EQ(waitedMs, RunBoundMs(waits, c.rerolls, game.Count("store"), finalRecall) + c.restLeftOver);
    }
}
