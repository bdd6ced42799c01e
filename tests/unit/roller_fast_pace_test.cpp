// The loop's fast pace against a scripted game with a clock: a game that
// redraws at once, on a frame timer, late, or in two parts a frame apart, as
// a busy machine plays it, one that answers some rerolls long past the wait,
// and one that loses short clicks. The contract is that the fast pace Stores
// exactly the rolls the normal pace Stores on the same sequence of rolls (the
// rules' Stores, where the normal pace itself loses late rolls), and that
// Reroll is clicked once for each roll the game makes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "common/control_ids.h"
#include "common/process_values.h"
#include "roller/reroll_pace.h"
#include "roller/roller_loop.h"
#include "tools/soak/soak_checks.h"
#include "tools/standin/standin_rolls.h"

namespace {

// How the scripted game puts a roll on screen after a click's release.
struct Redraw {
    const char* name;
    double frameMs = 0;       // 0: drawn at the release (plus answerMs); else on the next frame tick
    int lateFrames = 0;       // frames more before the first part
    bool split = false;       // the top three scores first, the bottom three later
    double partGapMs = 0;     // between the parts when frameMs is 0; one frame otherwise
    double answerMs = 0;      // with frameMs 0: after the release
    double shortestClickMs = 0;  // a press held less than this is lost
    int slowerFromReroll = 0;    // from this reroll on (0: never) the parts come 20 ms further apart
    int finerFromReroll = 0;     // from this reroll on (0: never) the second part's last two scores come 20 ms later
    std::size_t firstPartScores = 3;  // with split: how many scores, from Strength on, the first part draws
    // As a busy machine: this many copies of the strip in a thousand, at random, take 25 ms,
    int stallsPerThousandCopies = 0;
    // every this many-th redraw (0: none) has its second part `stretchByMs` later,
    int stretchEvery = 0;
    double stretchByMs = 20;
    // and every this many-th reroll (0: none) is drawn `lateByMs` later, past the wait.
    int lateEvery = 0;
    // This reroll (counted from 1; 0: none) is drawn `slowByMs` later than the rest.
    int slowRoll = 0;
    double slowByMs = 0;
    double lateByMs = 0;
    // From this reroll on (0: never) the second part comes `laterPartByMs` further after the first.
    int laterPartFromReroll = 0;
    double laterPartByMs = 0;
    // From this reroll on (0: never) a corner of Charisma's area changes at every
    // copy, as a window that animates over the strip.
    int flickerFromReroll = 0;
    // This Recall (counted from 1; 0: none) is drawn `recallLateByMs` late, or
    // lost with LostAnswer.
    int lateRecall = 0;
    double recallLateByMs = 0;
    // Each reroll's redraw comes up to this much later, at random, as a game's
    // answer wanders on a busy machine.
    double wanderMs = 0;
    // What the game keeps and shows when Kestrane starts: by default a roll it
    // does not keep, as after the player's own Reroll.
    AbilityScores keptAtStart{10, 10, 10, 10, 10, 10};
    AbilityScores shownAtStart{9, 9, 9, 9, 9, 9};
    // With frameMs: the game paints its whole window on every frame, each
    // paint taking this long, so a part reaches the screen this much after its frame.
    double paintMs = 0;
    // From this reroll on (0: never) every redraw comes this much later.
    int answerLaterFromReroll = 0;
    double answerLaterByMs = 0;
};

constexpr double LostAnswer = -1;

constexpr double ClickGapsMs = 30;   // move to press to release at the normal gaps
constexpr double AfterReleaseMs = 50;
constexpr double CopyMs = 0.6;       // one copy of the strip
constexpr double ReadSettleMs = 5;

// Game rolls as the game rolls them; the screen shows what has been drawn.
class ClockedGame final : public RollerActions {
public:
    explicit ClockedGame(const Redraw& redraw, std::deque<AbilityScores> script, int rerollLimit)
        : redraw_(redraw), script_(std::move(script)), rerollLimit_(rerollLimit) {
        kept_ = redraw_.keptAtStart;
        shown_ = redraw_.shownAtStart;
        screen_ = shown_;
        Record("start");
    }

    std::vector<standin::JournalRecord> journal;
    std::vector<AbilityScores> stored;
    // The rolls Kestrane's roll log calls stored, in order.
    std::vector<AbilityScores> loggedStored;
    std::vector<PaceShown> pacesShown;
    int fastPresses = 0;
    int tornCopies = 0;  // copies taken while a roll was half drawn
    int reads = 0;
    int tornReads = 0;      // fast reads of a screen that was not the last roll whole
    int lateRolls = 0;      // rerolls drawn past the wait
    int copiesWhilePressed = 0;  // copies of the strip between a fast press and its release
    std::vector<double> rerollTimesMs;
    // The press (counted from 1) refused as under a cover; 0 for none.
    int refusedPress = 0;
    std::vector<std::string> errors;
    // The best roll the panel shows at each rest.
    std::vector<std::string> restingBest;

    WindowId FindWindowByTitle(const char* title) override { return std::string(title) == GameTitle ? 7 : 0; }
    void UseGameWindow(WindowId) override {}
    bool IsMinimized(WindowId) override { return false; }
    bool BringToForeground(WindowId) override { return true; }
    void Wait(std::uint32_t milliseconds) override { now_ += milliseconds; }
    ClickOutcome ClickRecall() override {
        return Click([this] {
            const bool late = ++recalls_ == redraw_.lateRecall;
            // A lost click: the game neither saw nor drew anything.
            if (late && redraw_.recallLateByMs == LostAnswer) return;
            Release(shown_ = kept_, "recall", late ? redraw_.recallLateByMs : 0);
        });
    }
    ClickOutcome ClickReroll(double moveNotBeforeMs) override {
        WaitUntilMs(moveNotBeforeMs);
        return Click([this] { Reroll(); });
    }
    ClickOutcome ClickStore() override {
        return Click([this] {
            kept_ = shown_;
            stored.push_back(kept_);
            Record("store");
        });
    }
    void ReadScores(AbilityScores& scores) override {
        Draw();
        scores = screen_;
        ++reads;
        now_ += ReadSettleMs;
    }
    void PointToStopButton() override {
        now_ += 75;
        resting_ = true;
    }
    void SetLabelText(int controlId, const std::string& text) override {
        if (controlId != IDC_BEST || !resting_) return;
        restingBest.push_back(text);
        resting_ = false;
    }
    void ShowErrorMessage(const std::string& message) override {
        if (refusedPress == 0) ADD_FAILURE() << "error message";
        errors.push_back(message);
    }
    void ShowUnreadableRolls(std::int32_t) override {}
    void ShowKeptRollNotRecalled(std::int32_t) override {}
    void ShowBetterRollNotStored(const AbilityScores&) override {}
    void LogRoll(const JudgedRoll& roll, RollOutcome outcome) override {
        if (outcome == RollOutcome::Stored) loggedStored.push_back(roll.scores);
        ++loggedRolls;
    }
    int loggedRolls = 0;
    void ShowNextBetterRoll(double, std::int64_t) override {}
    void AnnounceGoalReached() override {}

    double NowMs() override { return now_; }
    void WaitUntilMs(double deadlineMs) override { now_ = std::max(now_, deadlineMs); }
    ClickOutcome PressReroll(std::uint32_t moveGapMs, std::uint32_t pressGapMs) override {
        now_ += moveGapMs;
        pressMade_ = ++presses_ != refusedPress;
        if (!pressMade_) return {false, "the window 'Notice'"};
        if (pressGapMs < NormalClickGapMs) ++fastPresses;
        fastPressHeld_ = pressGapMs < NormalClickGapMs;
        now_ += pressGapMs;
        pressGapMs_ = pressGapMs;
        return {};
    }
    void ReleaseReroll() override {
        if (!pressMade_) ADD_FAILURE() << "a release after a refused press";
        fastPressHeld_ = false;
        if (pressGapMs_ >= redraw_.shortestClickMs) Reroll();
    }
    void CopyRollPixels(RollPixels& pixels) override {
        if (fastPressHeld_) ++copiesWhilePressed;
        now_ += CopyMs;
        if (static_cast<int>(stalls_() % 1000) < redraw_.stallsPerThousandCopies) now_ += 25;
        Draw();
        if (!pending_.empty() && pending_.front().firstAbility > 0) ++tornCopies;
        for (std::size_t ability = 0; ability < pixels.size(); ++ability) {
            pixels[ability].fill(0);
            pixels[ability][0] = static_cast<std::uint8_t>(screen_[ability]);
        }
        if (redraw_.flickerFromReroll > 0 && rerolls_ >= redraw_.flickerFromReroll) {
            // A watch that never ends is a failure, not a hung test.
            if (now_ > NeverEndingWatchMs) {
                ADD_FAILURE() << "the watch of a flickering strip never ended";
                redraw_.flickerFromReroll = 0;
            }
            pixels[static_cast<std::size_t>(Charisma)][1] = static_cast<std::uint8_t>(++flickers_);
        }
    }
    void ScoresOfPixels(const RollPixels& pixels, AbilityScores& scores) override {
        for (std::size_t ability = 0; ability < scores.size(); ++ability) scores[ability] = pixels[ability][0];
        if (scores != shown_) ++tornReads;
    }
    void ShowPace(PaceShown pace) override { pacesShown.push_back(pace); }

private:
    struct Part {
        double dueMs;
        std::size_t firstAbility;
        std::size_t endAbility;
        AbilityScores roll;
    };

    template <class Act>
    ClickOutcome Click(Act act) {
        now_ += ClickGapsMs;
        act();
        now_ += AfterReleaseMs;
        return {};
    }

    void Reroll() {
        if (script_.empty()) {
            shown_ = RollAbilities(random_, false).scores;
        } else {
            shown_ = script_.front();
            script_.pop_front();
        }
        ++rerolls_;
        rerollTimesMs.push_back(now_);
        Release(shown_, "reroll");
        if (rerolls_ == rerollLimit_) StopRequested.store(1);
    }

    void Release(const AbilityScores& roll, const char* event, double lateByMs = 0) {
        Record(event);
        double first = now_ + redraw_.answerMs;
        double gap = redraw_.partGapMs;
        if (redraw_.frameMs > 0) {
            first = (std::floor(now_ / redraw_.frameMs) + 1 + redraw_.lateFrames) * redraw_.frameMs + redraw_.paintMs;
            gap = redraw_.frameMs;
        }
        first += lateByMs;
        if (redraw_.slowerFromReroll > 0 && rerolls_ >= redraw_.slowerFromReroll) gap += 20;
        if (redraw_.laterPartFromReroll > 0 && rerolls_ >= redraw_.laterPartFromReroll) gap += redraw_.laterPartByMs;
        if (redraw_.stretchEvery > 0 && ++redraws_ % redraw_.stretchEvery == 0) gap += redraw_.stretchByMs;
        if (redraw_.wanderMs > 0 && std::string(event) == "reroll") {
            first += std::uniform_real_distribution<double>(0, redraw_.wanderMs)(wander_);
        }
        if (std::string(event) == "reroll" && rerolls_ == redraw_.slowRoll) first += redraw_.slowByMs;
        if (redraw_.answerLaterFromReroll > 0 && rerolls_ >= redraw_.answerLaterFromReroll) {
            first += redraw_.answerLaterByMs;
        }
        if (redraw_.lateEvery > 0 && std::string(event) == "reroll" && rerolls_ % redraw_.lateEvery == 0) {
            first += redraw_.lateByMs;
            ++lateRolls;
        }
        // A game draws its rolls in the order it made them.
        if (!pending_.empty()) first = std::max(first, pending_.back().dueMs);
        if (redraw_.split && redraw_.finerFromReroll > 0 && rerolls_ >= redraw_.finerFromReroll) {
            pending_.push_back({first, 0, 3, roll});
            pending_.push_back({first + gap, 3, 4, roll});
            pending_.push_back({first + gap + 20, 4, 6, roll});
        } else if (redraw_.split) {
            pending_.push_back({first, 0, redraw_.firstPartScores, roll});
            pending_.push_back({first + gap, redraw_.firstPartScores, 6, roll});
        } else {
            pending_.push_back({first, 0, 6, roll});
        }
    }

    void Draw() {
        while (!pending_.empty() && pending_.front().dueMs <= now_) {
            const Part& part = pending_.front();
            for (std::size_t a = part.firstAbility; a < part.endAbility; ++a) screen_[a] = part.roll[a];
            pending_.pop_front();
        }
    }

    void Record(const char* event) {
        standin::JournalRecord record;
        record.event = event;
        record.shown = shown_;
        record.kept = kept_;
        journal.push_back(record);
    }

    Redraw redraw_;
    std::deque<AbilityScores> script_;
    int rerollLimit_;
    static constexpr double NeverEndingWatchMs = 1e6;
    int rerolls_ = 0;
    int recalls_ = 0;
    bool resting_ = false;
    int redraws_ = 0;
    unsigned flickers_ = 0;
    std::mt19937 stalls_{23};
    double pressGapMs_ = 0;
    int presses_ = 0;
    bool pressMade_ = false;
    bool fastPressHeld_ = false;
    std::mt19937 random_{19};
    std::mt19937 wander_{5};
    double now_ = 1000;
    AbilityScores shown_{}, kept_{}, screen_{};
    std::deque<Part> pending_;
};

std::deque<AbilityScores> TrapScript() {
    const std::vector<AbilityScores> rolls = TrapRolls(BatchSize, 30);
    return {rolls.begin(), rolls.end()};
}

struct RunResult {
    std::vector<AbilityScores> stored;
    std::vector<AbilityScores> loggedStored;
    int loggedRolls = 0;  // lines of the roll log
    JournalCheck check;
    std::vector<PaceShown> paces;
    int fastPresses = 0;
    int tornCopies = 0;
    int tornReads = 0;
    int lateRolls = 0;
    int copiesWhilePressed = 0;
    std::vector<int> rerollsPerBatch;  // in the game's record
    double batchesTwoToFourMs = 0;     // from the 100th reroll to the 400th, on the game's clock
    std::vector<std::string> errors;
    // The best roll the panel shows at each rest.
    std::vector<std::string> restingBest;
    int rerolls = 0;  // in the journal
    std::int32_t improvements = 0;
    std::int32_t unreadable = 0;
};

RunResult RunGame(const Redraw& redraw, bool fast, int rerolls, std::deque<AbilityScores> script = TrapScript(),
                  int refusedPress = 0) {
    StopRequested.store(0);
    TotalRolls = 0;
    ImprovementCount = 0;
    UnreadableRolls = 0;
    MissingTemplateValues = 0;  // as after loading a complete file
    ClockedGame game(redraw, std::move(script), rerolls);
    game.refusedPress = refusedPress;
    RollerSettings settings;
    settings.fastPace = fast;
    RunRollerLoop(game, settings);
    StopRequested.store(0);
    RunResult result;
    result.stored = game.stored;
    result.loggedStored = game.loggedStored;
    result.loggedRolls = game.loggedRolls;
    result.check = CheckJournal(game.journal);
    result.paces = game.pacesShown;
    result.fastPresses = game.fastPresses;
    result.tornCopies = game.tornCopies;
    result.tornReads = game.tornReads;
    result.lateRolls = game.lateRolls;
    result.copiesWhilePressed = game.copiesWhilePressed;
    result.rerollsPerBatch = standin::RerollsBetweenRecalls(game.journal);
    if (game.rerollTimesMs.size() >= 4 * BatchSize) {
        result.batchesTwoToFourMs = game.rerollTimesMs[4 * BatchSize - 1] - game.rerollTimesMs[BatchSize - 1];
    }
    result.errors = game.errors;
    result.restingBest = game.restingBest;
    for (const standin::JournalRecord& record : game.journal) result.rerolls += record.event == "reroll";
    result.improvements = ImprovementCount;
    result.unreadable = UnreadableRolls;
    return result;
}

constexpr int Rerolls = 600;  // the first batch, the 240 traps, then random rolls

class FastPaceOnGame : public ::testing::TestWithParam<Redraw> {};

TEST_P(FastPaceOnGame, StoresExactlyWhatTheNormalPaceStores) {
    CrLf = "\r\n";
    TabChar = "\t";
    const RunResult normal = RunGame(GetParam(), false, Rerolls);
    const RunResult fast = RunGame(GetParam(), true, Rerolls);

    // The normal pace itself reads every roll right on this game.
    EXPECT_TRUE(JournalCheckPassed(normal.check));
    EXPECT_GE(normal.check.stores, 30);

    EXPECT_TRUE(JournalCheckPassed(fast.check)) << "lost " << fast.check.lostStores << ", extra "
                                                << fast.check.extraStores;
    EXPECT_EQ(fast.stored, normal.stored);
    // The fast pace really ran, after a learning batch.
    ASSERT_EQ(fast.paces, (std::vector<PaceShown>{PaceShown::Learning, PaceShown::Fast}));
    EXPECT_GE(fast.fastPresses, Rerolls - BatchSize);
    // Every part is waited for, however late it comes: no read is torn.
    EXPECT_EQ(fast.tornReads, 0);
}

const Redraw GamesThatSettleInTime[] = {
    {"AtOnce"},
    {"AnswersAfter20Ms", 0, 0, false, 0, 20},
    {"FrameTimer33Ms", 33},
    {"FrameTimer16MsOneFrameLate", 16, 1},
    {"FrameTimer10MsTwoFramesLate", 10, 2},
    {"FrameTimer16MsInTwoParts", 16, 0, true},
    {"FrameTimer10MsOneLateInTwoParts", 10, 1, true},
    {"TwoParts8MsApart", 0, 0, true, 8},
    {"TwoParts3MsApartAfter5Ms", 0, 0, true, 3, 5},
    // A one-step paint that a copy can catch half done.
    {"TwoPartsHalfAMsApart", 0, 0, true, 0.5},
    // As under load: the second part comes 20 ms later than while learning.
    {"TwoPartsFurtherApartAfterLearning", 0, 0, true, 4, 0, 0, 150},
};
INSTANTIATE_TEST_SUITE_P(Games, FastPaceOnGame, ::testing::ValuesIn(GamesThatSettleInTime),
                         [](const ::testing::TestParamInfo<Redraw>& game) { return std::string(game.param.name); });

// Strength and Dexterity a frame before the other four on a 15 ms frame
// timer, with a first batch whose every roll changes both parts: rolls high in
// the first two and low in the other four in turn with the reverse, both below
// the traps' first improvement. Then the traps, then random rolls.
std::deque<AbilityScores> FirstTwoHighAndLowInTurnThenTraps() {
    std::deque<AbilityScores> script;
    for (int i = 0; i < BatchSize; ++i) {
        script.push_back(i % 2 == 0 ? AbilityScores{18, 18, 4, 4, 4, 4} : AbilityScores{4, 4, 14, 14, 14, 14});
    }
    for (const AbilityScores& roll : TrapRolls(0, 30)) script.push_back(roll);
    return script;
}

TEST(FastPace, AGameDrawingStrengthAndDexterityAFrameEarlyGoesFastAndEveryRollIsCountedAndRead) {
    CrLf = "\r\n";
    TabChar = "\t";
    constexpr Redraw clean{.name = "clean", .frameMs = 15, .split = true, .firstPartScores = 2};
    // A busy machine: polls that stall, now and then a second part much later.
    Redraw busy = clean;
    busy.name = "busy";
    busy.stallsPerThousandCopies = 6;
    busy.stretchEvery = 17;
    // Every 122nd reroll (a trap's improvement, the first time) drawn 60 ms
    // late: long past the normal wait.
    Redraw late = busy;
    late.name = "busy, some late";
    late.lateEvery = 122;
    late.lateByMs = 60;
    for (const Redraw& redraw : {clean, busy, late}) {
        SCOPED_TRACE(redraw.name);
        const RunResult normal = RunGame(redraw, false, Rerolls, FirstTwoHighAndLowInTurnThenTraps());
        const RunResult fast = RunGame(redraw, true, Rerolls, FirstTwoHighAndLowInTurnThenTraps());
        EXPECT_EQ(fast.paces, (std::vector<PaceShown>{PaceShown::Learning, PaceShown::Fast}));
        EXPECT_TRUE(JournalCheckPassed(fast.check)) << "lost " << fast.check.lostStores << ", extra "
                                                    << fast.check.extraStores;
        EXPECT_GE(fast.check.stores, 30);
        EXPECT_EQ(fast.tornReads, 0);
        // Each whole batch in the game's record is one of Kestrane's.
        std::vector<int> batches = fast.rerollsPerBatch;
        ASSERT_GE(batches.size(), 5u);
        batches.pop_back();
        EXPECT_EQ(batches, std::vector<int>(batches.size(), BatchSize));
        // Batches 2 to 4, on the scripted clock, in at most 80% of the normal pace's time.
        EXPECT_LE(fast.batchesTwoToFourMs, 0.8 * normal.batchesTwoToFourMs);
        if (redraw.lateEvery == 0) {
            EXPECT_EQ(fast.stored, normal.stored);
        } else {
            // The normal pace reads such a roll before it is drawn and loses it.
            EXPECT_GT(fast.lateRolls, 3);
            EXPECT_FALSE(JournalCheckPassed(normal.check));
        }
    }
}

TEST(FastPace, ARollTornByAPartPastTheNormalReadIsStoredAtNeitherPace) {
    CrLf = "\r\n";
    TabChar = "\t";
    // Every seventh redraw's other four scores come 35 ms after Strength and
    // Dexterity, some past the normal read: 18 18 over 14 14 14 14 reads 92.
    Redraw stretched{.name = "stretched", .frameMs = 15, .split = true, .firstPartScores = 2};
    stretched.stretchEvery = 7;
    stretched.stretchByMs = 35;
    const RunResult normal = RunGame(stretched, false, 2 * BatchSize, FirstTwoHighAndLowInTurnThenTraps());
    // The game tears, and the normal pace waits for its late parts too.
    ASSERT_GT(normal.tornCopies, 0) << "the game never tears: the case shows nothing";
    EXPECT_TRUE(JournalCheckPassed(normal.check)) << "lost " << normal.check.lostStores << ", extra "
                                                  << normal.check.extraStores;
    EXPECT_EQ(normal.check.extraStores, 0);
    const RunResult fast = RunGame(stretched, true, 2 * BatchSize, FirstTwoHighAndLowInTurnThenTraps());
    EXPECT_TRUE(JournalCheckPassed(fast.check)) << "lost " << fast.check.lostStores << ", extra "
                                                << fast.check.extraStores;
}

TEST(FastPace, TornScreensAreReallyCopiedWhenTheGameDrawsInParts) {
    // Without this the trap tests above could pass on a game that never tears.
    const RunResult fast = RunGame({"TwoParts8MsApart", 0, 0, true, 8}, true, Rerolls);
    EXPECT_GT(fast.tornCopies, Rerolls - BatchSize);
}

TEST(FastPace, AnImprovementReadBeforeTheNormalPointIsReadAgainAndTheLaterReadDecides) {
    // A game that splits its second part further after learning: a fast read
    // is then made between its last two parts, and the mix of 5 5 5 18 18 18
    // under 18 18 18 5 5 5 reads 95 where the roll is 54. Only the read at the
    // normal point may Store.
    const Redraw finerLater{"SplitsFinerAfterLearning", 0, 0, true, 4, 0, 0, 0, 150};
    const RunResult fast = RunGame(finerLater, true, 200);
    ASSERT_GT(fast.tornReads, 0);
    EXPECT_EQ(fast.check.extraStores, 0);
}

TEST(FastPace, ClicksTheGameLosesAreNeverMadeAgainAndRepeatedOnesReturnToTheNormalPace) {
    const Redraw losesShortClicks{"LosesShortClicks", 0, 0, false, 0, 0, 5};
    const RunResult normal = RunGame(losesShortClicks, false, Rerolls);
    const RunResult fast = RunGame(losesShortClicks, true, Rerolls);
    EXPECT_TRUE(JournalCheckPassed(fast.check));
    EXPECT_EQ(fast.stored, normal.stored);
    EXPECT_EQ(fast.paces, (std::vector<PaceShown>{PaceShown::Learning, PaceShown::Fast, PaceShown::Normal}));
    EXPECT_EQ(fast.fastPresses, UnansweredRollsBeforeNormalPace);
    // Each lost click was watched for, then its unchanged screen read as a
    // roll: the second batch has that many rerolls fewer in the game's record.
    ASSERT_GE(fast.rerollsPerBatch.size(), 2u);
    EXPECT_EQ(fast.rerollsPerBatch[0], BatchSize);
    EXPECT_EQ(fast.rerollsPerBatch[1], BatchSize - UnansweredRollsBeforeNormalPace);
}

// Games whose rolls are whole only near or after the normal point: the fast
// click still saves its gaps, and a read there is made as the normal pace
// makes it, so the learning goes fast and stays fast, and every roll is read
// whole. The first is a game composing its whole window on each 15 ms frame,
// each paint taking 8 ms, Strength and Dexterity a frame before the other
// four, on a busy machine that puts each redraw up to 25 ms later still:
// many of its rolls end within a margin of the normal read, which once kept
// the normal pace.
TEST(FastPace, AGameWholeOnlyNearOrAfterTheNormalPointGoesFastAndReadsEveryRollWhole) {
    CrLf = "\r\n";
    TabChar = "\t";
    Redraw paintedEachFrame{.name = "PaintedWholeEachFrameBusy", .frameMs = 15, .split = true, .firstPartScores = 2};
    paintedEachFrame.paintMs = 8;
    paintedEachFrame.wanderMs = 25;
    const Redraw games[] = {
        paintedEachFrame,
        {"AnswersAfter47Ms", 0, 0, false, 0, 47},  // changes close to the read
        // The last part 40 ms after the first: always past the normal point.
        {"TwoParts40MsApartAfter20Ms", 0, 0, true, 40, 20},
    };
    for (const Redraw& redraw : games) {
        SCOPED_TRACE(redraw.name);
        const RunResult normal = RunGame(redraw, false, Rerolls, FirstTwoHighAndLowInTurnThenTraps());
        const RunResult fast = RunGame(redraw, true, Rerolls, FirstTwoHighAndLowInTurnThenTraps());
        EXPECT_TRUE(JournalCheckPassed(normal.check));
        EXPECT_EQ(fast.paces, (std::vector<PaceShown>{PaceShown::Learning, PaceShown::Fast}));
        EXPECT_GE(fast.fastPresses, Rerolls - BatchSize);
        EXPECT_TRUE(JournalCheckPassed(fast.check)) << "lost " << fast.check.lostStores << ", extra "
                                                    << fast.check.extraStores;
        EXPECT_GE(fast.check.stores, 30);
        EXPECT_EQ(fast.stored, normal.stored);
        EXPECT_EQ(fast.tornReads, 0);
        EXPECT_LT(fast.batchesTwoToFourMs, normal.batchesTwoToFourMs);
        // A roll read whole past the normal point starts the next click from
        // its own copy, as an earlier read does: only a click after a Store's
        // read or a batch's Recall copies the strip with the button held.
        EXPECT_LE(fast.copiesWhilePressed, fast.check.stores + Rerolls / BatchSize);
    }
}

// Games that draw later than the normal wait, as a frame-timer game behind a
// wrapper's vsync or under Wine does: the normal pace keeps its clicks and
// waits, then watches the strip, so every roll is read whole and the Stores
// are the rules' Stores, with the best to beat read from the kept roll.
TEST(NormalPace, OnAGameThatDrawsLateEveryRollIsReadWholeAndTheStoresAreTheRules) {
    CrLf = "\r\n";
    TabChar = "\t";
    const Redraw games[] = {
        {.name = "every redraw 65 ms after the click", .answerMs = 65},
        {.name = "lower four 30 ms after the first two",
         .split = true,
         .partGapMs = 30,
         .answerMs = 35,
         .firstPartScores = 2},
        {.name = "frame timer 33 ms, a frame late, in two parts", .frameMs = 33, .lateFrames = 1, .split = true},
    };
    for (const Redraw& redraw : games) {
        SCOPED_TRACE(redraw.name);
        const RunResult normal = RunGame(redraw, false, 3 * BatchSize + 50, FirstTwoHighAndLowInTurnThenTraps());
        EXPECT_TRUE(JournalCheckPassed(normal.check)) << "lost " << normal.check.lostStores << ", extra "
                                                      << normal.check.extraStores << ", kept not best "
                                                      << normal.check.keptNotBest;
        EXPECT_GE(normal.check.stores, 10);
        EXPECT_EQ(normal.tornReads, 0);
        // One roll read for each the game made: the game's batches are Kestrane's.
        std::vector<int> batches = normal.rerollsPerBatch;
        ASSERT_GE(batches.size(), 4u);
        batches.pop_back();
        EXPECT_EQ(batches, std::vector<int>(batches.size(), BatchSize));
    }
}

// A roll answered long after the click, past the bound of an unanswered fast
// click: never taken for the next click's roll, and no roll is read twice.
TEST(NormalPace, ARollAnsweredVeryLateIsReadAsItsOwnClicksRoll) {
    CrLf = "\r\n";
    Redraw sometimesVeryLate{.name = "every 7th reroll 400 ms late", .lateEvery = 7, .lateByMs = 400};
    const RunResult normal = RunGame(sometimesVeryLate, false, 2 * BatchSize + 30, TrapScript());
    ASSERT_GT(normal.lateRolls, 20);
    EXPECT_TRUE(JournalCheckPassed(normal.check)) << "lost " << normal.check.lostStores << ", extra "
                                                  << normal.check.extraStores;
    EXPECT_EQ(normal.tornReads, 0);
    ASSERT_GE(normal.rerollsPerBatch.size(), 2u);
    EXPECT_EQ(normal.rerollsPerBatch[0], BatchSize);
    EXPECT_EQ(normal.rerollsPerBatch[1], BatchSize);
}

// A game that answers only after the normal point keeps the normal pace, and
// one whose answers come to lie there after the learning returns to it: only
// the normal pace's first look, at that point, tells the click before's late
// answer from this click's own.
TEST(FastPace, AGameAnsweringPastTheNormalPointRollsAtTheNormalPace) {
    const RunResult late = RunGame({"AnswersAfter60Ms", 0, 0, false, 0, 60}, true, 250);
    EXPECT_EQ(late.paces, (std::vector<PaceShown>{PaceShown::Learning, PaceShown::Normal}));
    EXPECT_EQ(late.fastPresses, 0);
    CrLf = "\r\n";
    TabChar = "\t";
    Redraw laterAfterLearning{.name = "at once, then 65 ms after the click from the 120th reroll on"};
    laterAfterLearning.answerLaterFromReroll = BatchSize + 20;
    laterAfterLearning.answerLaterByMs = 65;
    const RunResult later = RunGame(laterAfterLearning, true, 3 * BatchSize);
    EXPECT_EQ(later.paces, (std::vector<PaceShown>{PaceShown::Learning, PaceShown::Fast, PaceShown::Normal}));
    EXPECT_LT(later.fastPresses, 40);
    EXPECT_TRUE(JournalCheckPassed(later.check)) << "lost " << later.check.lostStores << ", extra "
                                                 << later.check.extraStores;
    EXPECT_EQ(later.tornReads, 0);
}

// Rolls whose second part comes past the normal point from some reroll after
// the learning on (49 ms after the first, whatever the frame's phase, and
// still within the watch for a part): the fast pace reads each of them whole,
// as the normal pace would, and every Store waits for the part the learning knows.
TEST(FastPace, PartsComingPastTheNormalPointAfterLearningAreReadAndConfirmedWhole) {
    CrLf = "\r\n";
    TabChar = "\t";
    Redraw slower{.name = "parts 34 ms further apart after learning", .frameMs = 15, .split = true,
                  .firstPartScores = 2};
    slower.laterPartFromReroll = BatchSize + 20;
    slower.laterPartByMs = 34;
    const RunResult fast = RunGame(slower, true, 3 * BatchSize, FirstTwoHighAndLowInTurnThenTraps());
    // Such a roll costs the fast pace no more than the normal pace: it stays.
    ASSERT_EQ(fast.paces, (std::vector<PaceShown>{PaceShown::Learning, PaceShown::Fast}));
    EXPECT_TRUE(JournalCheckPassed(fast.check)) << "lost " << fast.check.lostStores << ", extra "
                                                << fast.check.extraStores;
    EXPECT_EQ(fast.tornReads, 0);
}

// A strip that never stays the same (a window animating over Charisma) at
// either pace: every watch ends at its bound, nothing read from it is Stored,
// and the run ends when asked.
TEST(EveryPace, AStripThatNeverSettlesEndsEachWatchAndStoresNothingFromIt) {
    CrLf = "\r\n";
    TabChar = "\t";
    Redraw flickering{.name = "flickering after learning", .frameMs = 15};
    flickering.flickerFromReroll = BatchSize + 10;
    for (const bool fast : {false, true}) {
        SCOPED_TRACE(fast ? "fast" : "normal");
        const RunResult run = RunGame(flickering, fast, BatchSize + 40, TrapScript());
        EXPECT_EQ(run.rerolls, BatchSize + 40);
        EXPECT_EQ(run.check.extraStores, 0);
        EXPECT_EQ(run.check.storesNotBeating, 0);
    }
}

// A press refused for a window over Reroll, while learning and at the fast
// pace: no release follows, the roll it would have brought is neither counted
// nor judged, and the Stores are exactly those of the rolls before it.
TEST(FastPace, ARefusedPressIsNoRollAndStopsWithTheKeptRollAsItWas) {
    CrLf = "\r\n";
    const Redraw atOnce{"AtOnce"};
    for (const int refused : {40, BatchSize + 60}) {
        SCOPED_TRACE(refused);
        const RunResult run = RunGame(atOnce, true, Rerolls, TrapScript(), refused);
        EXPECT_EQ(run.errors, std::vector<std::string>{CoveredGameText("the window 'Notice'")});
        EXPECT_EQ(run.rerolls, refused - 1);
        EXPECT_TRUE(JournalCheckPassed(run.check));
        const RunResult before = RunGame(atOnce, true, refused - 1, TrapScript());
        EXPECT_EQ(run.stored, before.stored);
        EXPECT_EQ(run.improvements, before.improvements);
    }
}

// Poor rolls that change every score, with `at` (counted from 1) in their place.
std::deque<AbilityScores> PoorRollsWith(int count, const std::vector<std::pair<int, AbilityScores>>& at) {
    std::deque<AbilityScores> script;
    for (int roll = 1; roll <= count; ++roll) {
        script.push_back(roll % 2 == 0 ? AbilityScores{3, 3, 3, 3, 3, 4} : AbilityScores{4, 4, 4, 4, 4, 3});
        for (const auto& [index, scores] : at) {
            if (index == roll) script.back() = scores;
        }
    }
    return script;
}

// The game keeps a 90 and shows an 80 it does not keep, as after the player's
// own Reroll, and answers one Recall late or never: at a batch start, where the
// kept roll sets the best to beat, or at the batch's end, where it is the
// panel's best and the next batch's. No Store ever goes below the kept roll,
// and the panel at the rest shows the roll the game keeps.
TEST(EveryPace, ARecallAnsweredLateOrNeverLetsNoWorseRollBeStored) {
    CrLf = "\r\n";
    TabChar = "\t";
    const AbilityScores kept90{15, 15, 15, 15, 15, 15};
    const AbilityScores shown80{14, 14, 13, 13, 13, 13};
    const AbilityScores worse85{15, 15, 14, 14, 14, 13};
    const AbilityScores better94{16, 16, 16, 16, 15, 15};
    const AbilityScores better96{17, 16, 16, 16, 16, 15};
    // The 85 first, beside the 80 on screen; the better rolls later, each with an 85 after it.
    const std::deque<AbilityScores> script = PoorRollsWith(
        2 * BatchSize, {{1, worse85}, {50, better94}, {60, worse85}, {150, better96}, {160, worse85}});
    const struct {
        const char* which;
        int recall;
    } recalls[] = {{"batch start", 1}, {"batch end", 2}};
    const struct {
        const char* how;
        double lateByMs;
    } answers[] = {{"305 ms late", 305}, {"400 ms late", 400}, {"900 ms late", 900}, {"lost", LostAnswer}};
    for (const auto& recall : recalls) {
        for (const auto& answer : answers) {
            for (const bool fast : {false, true}) {
                SCOPED_TRACE(std::string(recall.which) + ", " + answer.how + (fast ? ", fast" : ", normal"));
                Redraw game{.name = "one Recall late"};
                game.keptAtStart = kept90;
                game.shownAtStart = shown80;
                game.lateRecall = recall.recall;
                game.recallLateByMs = answer.lateByMs;
                const RunResult run = RunGame(game, fast, 2 * BatchSize, script);
                EXPECT_EQ(run.check.storesNotBeating, 0);
                EXPECT_TRUE(JournalCheckPassed(run.check)) << "lost " << run.check.lostStores << ", extra "
                                                           << run.check.extraStores << ", kept not best "
                                                           << run.check.keptNotBest;
                EXPECT_EQ(run.stored, (std::vector<AbilityScores>{better94, better96}));
                ASSERT_FALSE(run.restingBest.empty());
                EXPECT_EQ(run.restingBest[0], BestRollText(RollTotalOf(better94), 1));
            }
        }
    }
}

// A roll drawn 350 ms after the click, past a busy game's late answer, after
// the learning: the fast pace watches for it as the normal pace does and
// judges it before the next click, so the 100 is Stored, not rerolled unread.
// One drawn just after the longest watch gave up on it, before the next
// click, is the game's roll all the same: it is judged, and Stored, before
// that click, where it was once only let settle and rerolled unread.
TEST(EveryPace, ARollDrawnLateIsJudgedBeforeTheNextClick) {
    CrLf = "\r\n";
    TabChar = "\t";
    const AbilityScores roll100{18, 18, 16, 16, 16, 16};
    for (const double lateByMs : {350.0, LongestWatchMs + 2}) {
        Redraw oneLate{.name = "the 130th reroll late"};
        oneLate.lateEvery = 130;
        oneLate.lateByMs = lateByMs;
        for (const bool fast : {false, true}) {
            SCOPED_TRACE(std::to_string(lateByMs) + (fast ? " ms late, fast" : " ms late, normal"));
            const RunResult run = RunGame(oneLate, fast, 200, PoorRollsWith(200, {{130, roll100}}));
            ASSERT_EQ(run.lateRolls, 1);
            if (fast) {
                EXPECT_EQ(run.paces, (std::vector<PaceShown>{PaceShown::Learning, PaceShown::Fast}));
            }
            EXPECT_TRUE(JournalCheckPassed(run.check)) << "lost " << run.check.lostStores;
            EXPECT_EQ(run.stored, std::vector<AbilityScores>{roll100});
            EXPECT_EQ(run.loggedStored, run.stored);
            // Past the longest watch, the screen was read as the roll before
            // it, and the 100 has a line of its own.
            EXPECT_EQ(run.loggedRolls, run.rerolls + (lateByMs > LongestWatchMs ? 1 : 0));
        }
    }
}

}  // namespace

namespace {

// The game keeps whatever roll it made last when Store comes, drawn or not.
// A roll drawn so late that it lands while the next click is on its way
// (past the longest watch, then the 5 ms settle; the click takes 30 ms to its
// release) was once taken for that click's roll: Kestrane then read each roll
// one click late, judged the roll before, and a Store decided on it kept
// whichever roll the game had made by then. Every Store must keep the roll
// the log calls stored, and the kept roll must be the best.
TEST(EveryPace, ALateAnswerLandingWhileAClickIsOnItsWayNeverMakesAStoreKeepAnotherRoll) {
    CrLf = "\r\n";
    TabChar = "\t";
    constexpr double LandsOnTheNextClicksWayMs = LongestWatchMs - 45;
    Redraw late65{.name = "every redraw 65 ms after the click", .answerMs = 65};
    late65.lateEvery = 150;
    late65.lateByMs = LandsOnTheNextClicksWayMs;
    Redraw wandering = late65;
    wandering.name = "65 to 110 ms after the click";
    wandering.wanderMs = 45;
    Redraw inParts{.name = "Strength and Dexterity at 30 ms, the rest at 60",
                   .split = true,
                   .partGapMs = 30,
                   .answerMs = 30,
                   .firstPartScores = 2};
    inParts.lateEvery = 150;
    inParts.lateByMs = LandsOnTheNextClicksWayMs;
    // A game whose rolls are whole only past the normal point goes fast too.
    for (const bool fast : {false, true})
    for (const Redraw& redraw : {late65, wandering, inParts}) {
        SCOPED_TRACE(std::string(redraw.name) + (fast ? ", fast" : ", normal"));
        const RunResult run = RunGame(redraw, fast, 4 * BatchSize);
        ASSERT_GE(run.lateRolls, 2);
        EXPECT_EQ(run.loggedStored, run.stored) << "a Store kept a roll other than the one judged";
        EXPECT_EQ(run.check.extraStores, 0);
        EXPECT_EQ(run.check.storesNotBeating, 0);
        EXPECT_EQ(run.check.keptNotBest, 0);
        EXPECT_GE(run.check.stores, 20);
    }
}

// The same, told roll by roll: the 130th roll, a 100, lands while the 131st
// click is on its way, where the first look takes it for that click's roll;
// the game, which made the 131st roll at the click, draws it only 110 ms
// after it. A Store then would keep that poor roll under a log line of 100:
// the click's own answer is waited for, and it is the roll judged.
TEST(EveryPace, ARollThatMayBeTheClickBeforesIsNeverStoredBeforeThisClicksAnswer) {
    CrLf = "\r\n";
    TabChar = "\t";
    const AbilityScores roll100{18, 18, 16, 16, 16, 16};
    Redraw game{.name = "65 ms, the 130th on the next click's way, the 131st at 110 ms", .answerMs = 65};
    game.lateEvery = 130;
    game.lateByMs = LongestWatchMs - 45;
    game.slowRoll = 131;
    game.slowByMs = 45;
    for (const bool fast : {false, true}) {
        SCOPED_TRACE(fast ? "fast" : "normal");
        const RunResult run = RunGame(game, fast, 200, PoorRollsWith(200, {{130, roll100}}));
        ASSERT_EQ(run.lateRolls, 1);
        EXPECT_EQ(run.loggedStored, run.stored) << "a Store kept a roll other than the one judged";
        EXPECT_EQ(run.check.extraStores, 0);
        EXPECT_EQ(run.check.storesNotBeating, 0);
        // The 100 itself was gone before any click could keep it.
        EXPECT_EQ(run.check.lostStores, 1);
    }
    // At the fast pace, on a game answering 20 ms after the click: the 130th
    // roll, left unanswered by its watch, lands just after the 131st click's
    // release, whose own roll comes 65 ms after it.
    Redraw quick{.name = "20 ms, the 130th just after the next click, the 131st at 65 ms", .answerMs = 20};
    quick.lateEvery = 130;
    quick.slowRoll = 131;
    quick.slowByMs = 45;
    for (const double landsAfterMs : {5.0, 10.0, 15.0}) {
        SCOPED_TRACE(landsAfterMs);
        // The 131st click is released about 7 ms after the 130th click's watch ends.
        quick.lateByMs = LongestWatchMs + 7 + landsAfterMs - quick.answerMs;
        const RunResult run = RunGame(quick, true, 200, PoorRollsWith(200, {{130, roll100}}));
        ASSERT_EQ(run.lateRolls, 1);
        ASSERT_EQ(run.paces, (std::vector<PaceShown>{PaceShown::Learning, PaceShown::Fast}));
        EXPECT_EQ(run.loggedStored, run.stored) << "a Store kept a roll other than the one judged";
        EXPECT_EQ(run.check.extraStores, 0);
        EXPECT_EQ(run.check.storesNotBeating, 0);
    }
}

// Two parts 28 to 35 ms apart, both drawn before the normal point: the first
// look sees them as one. Under load every 37th roll comes 35 to 45 ms late,
// so the look sees Strength and Dexterity alone, and 18 18 over the last
// roll's 16 16 16 16 can look better than the best while the game made
// 18 18 3 3 3 3. No Store may keep a roll torn so, at either pace.
TEST(EveryPace, PartsDrawnBeforeTheFirstLookAndALateRollNeverStoreATornRoll) {
    CrLf = "\r\n";
    TabChar = "\t";
    for (const double gapMs : {28.0, 30.0, 35.0}) {
        for (const double lateByMs : {35.0, 40.0, 45.0}) {
            for (const bool fast : {false, true}) {
                const std::string name = "parts " + std::to_string(static_cast<int>(gapMs)) + " ms apart, " +
                                         std::to_string(static_cast<int>(lateByMs)) + " ms late" +
                                         (fast ? ", fast" : ", normal");
                SCOPED_TRACE(name);
                Redraw redraw{.name = "parts", .split = true, .partGapMs = gapMs, .answerMs = 8,
                              .firstPartScores = 2};
                redraw.lateEvery = 37;
                redraw.lateByMs = lateByMs;
                const RunResult run = RunGame(redraw, fast, 3 * BatchSize + 50);
                ASSERT_GT(run.lateRolls, 5);
                EXPECT_EQ(run.loggedStored, run.stored);
                EXPECT_TRUE(JournalCheckPassed(run.check))
                    << "lost " << run.check.lostStores << ", extra " << run.check.extraStores << ", not beating "
                    << run.check.storesNotBeating << ", kept not best " << run.check.keptNotBest;
            }
        }
    }
}

}  // namespace
