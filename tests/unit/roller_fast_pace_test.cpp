// The loop's fast pace against a scripted game with a clock: a game that
// redraws at once, on a frame timer, late, or in two parts a frame apart, and
// one that loses short clicks. The contract is that the fast pace Stores
// exactly the rolls the normal pace Stores on the same sequence of rolls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <random>
#include <string>
#include <vector>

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
};

constexpr double ClickGapsMs = 30;   // move to press to release at the normal gaps
constexpr double AfterReleaseMs = 50;
constexpr double CopyMs = 0.6;       // one copy of the strip
constexpr double ReadSettleMs = 5;

// Game rolls as the game rolls them; the screen shows what has been drawn.
class ClockedGame final : public RollerActions {
public:
    explicit ClockedGame(const Redraw& redraw, std::deque<AbilityScores> script, int rerollLimit)
        : redraw_(redraw), script_(std::move(script)), rerollLimit_(rerollLimit) {
        shown_.fill(10);
        kept_ = shown_;
        screen_ = shown_;
        Record("start");
    }

    std::vector<standin::JournalRecord> journal;
    std::vector<AbilityScores> stored;
    std::vector<PaceShown> pacesShown;
    int fastPresses = 0;
    int tornCopies = 0;  // copies taken while a roll was half drawn
    int reads = 0;
    int tornReads = 0;      // fast reads of a screen that was not the last roll whole

    WindowId FindWindowByTitle(const char* title) override { return std::string(title) == GameTitle ? 7 : 0; }
    void UseGameWindow(WindowId) override {}
    bool IsMinimized(WindowId) override { return false; }
    bool BringToForeground(WindowId) override { return true; }
    void Wait(std::uint32_t milliseconds) override { now_ += milliseconds; }
    void ClickRecall() override { Click([this] { Release(shown_ = kept_, "recall"); }); }
    void ClickReroll() override { Click([this] { Reroll(); }); }
    void ClickStore() override {
        Click([this] {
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
    void PointToStopButton() override { now_ += 75; }
    void SetLabelText(int, const std::string&) override {}
    void ShowErrorMessage(const std::string&) override { ADD_FAILURE() << "error message"; }
    void ShowUnreadableRolls(std::int32_t) override {}
    void LogRoll(const JudgedRoll&, RollOutcome) override {}
    void ShowNextBetterRoll(double, std::int64_t) override {}
    void AnnounceGoalReached() override {}

    double NowMs() override { return now_; }
    void WaitUntilMs(double deadlineMs) override { now_ = std::max(now_, deadlineMs); }
    void PressReroll(std::uint32_t moveGapMs, std::uint32_t pressGapMs) override {
        if (pressGapMs < NormalClickGapMs) ++fastPresses;
        now_ += moveGapMs + pressGapMs;
        pressGapMs_ = pressGapMs;
    }
    void ReleaseReroll() override {
        if (pressGapMs_ >= redraw_.shortestClickMs) Reroll();
    }
    void CopyRollPixels(RollPixels& pixels) override {
        now_ += CopyMs;
        Draw();
        if (!pending_.empty() && pending_.front().firstAbility > 0) ++tornCopies;
        for (std::size_t ability = 0; ability < pixels.size(); ++ability) {
            pixels[ability].fill(0);
            pixels[ability][0] = static_cast<std::uint8_t>(screen_[ability]);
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
    void Click(Act act) {
        now_ += ClickGapsMs;
        act();
        now_ += AfterReleaseMs;
    }

    void Reroll() {
        if (script_.empty()) {
            shown_ = RollAbilities(random_, false).scores;
        } else {
            shown_ = script_.front();
            script_.pop_front();
        }
        Release(shown_, "reroll");
        if (++rerolls_ == rerollLimit_) StopRequested.store(1);
    }

    void Release(const AbilityScores& roll, const char* event) {
        Record(event);
        double first = now_ + redraw_.answerMs;
        double gap = redraw_.partGapMs;
        if (redraw_.frameMs > 0) {
            first = (std::floor(now_ / redraw_.frameMs) + 1 + redraw_.lateFrames) * redraw_.frameMs;
            gap = redraw_.frameMs;
        }
        if (redraw_.slowerFromReroll > 0 && rerolls_ >= redraw_.slowerFromReroll) gap += 20;
        if (redraw_.split && redraw_.finerFromReroll > 0 && rerolls_ >= redraw_.finerFromReroll) {
            pending_.push_back({first, 0, 3, roll});
            pending_.push_back({first + gap, 3, 4, roll});
            pending_.push_back({first + gap + 20, 4, 6, roll});
        } else if (redraw_.split) {
            pending_.push_back({first, 0, 3, roll});
            pending_.push_back({first + gap, 3, 6, roll});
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
    int rerolls_ = 0;
    double pressGapMs_ = 0;
    std::mt19937 random_{19};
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
    JournalCheck check;
    std::vector<PaceShown> paces;
    int fastPresses = 0;
    int tornCopies = 0;
    int tornReads = 0;
};

RunResult RunGame(const Redraw& redraw, bool fast, int rerolls) {
    StopRequested.store(0);
    TotalRolls = 0;
    ImprovementCount = 0;
    MissingTemplateValues = 0;  // as after loading a complete file
    ClockedGame game(redraw, TrapScript(), rerolls);
    RollerSettings settings;
    settings.fastPace = fast;
    RunRollerLoop(game, settings);
    StopRequested.store(0);
    return {game.stored,      CheckJournal(game.journal), game.pacesShown, game.fastPresses,
            game.tornCopies, game.tornReads};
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

TEST(FastPace, ClicksTheGameLosesAreMadeAgainAndRepeatedMissesReturnToTheNormalPace) {
    const Redraw losesShortClicks{"LosesShortClicks", 0, 0, false, 0, 0, 5};
    const RunResult normal = RunGame(losesShortClicks, false, Rerolls);
    const RunResult fast = RunGame(losesShortClicks, true, Rerolls);
    EXPECT_TRUE(JournalCheckPassed(fast.check));
    EXPECT_EQ(fast.stored, normal.stored);
    EXPECT_EQ(fast.paces, (std::vector<PaceShown>{PaceShown::Learning, PaceShown::Fast, PaceShown::Normal}));
    EXPECT_EQ(fast.fastPresses, MissesBeforeNormalPace);
}

TEST(FastPace, AGameThatIsNotFinalWithinTheNormalWaitKeepsTheNormalPace) {
    const struct {
        Redraw redraw;
    } cases[] = {
        {{"FrameTimer20MsTwoLateInTwoParts", 20, 2, true}},  // last part up to 80 ms after the release
        {{"AnswersAfter60Ms", 0, 0, false, 0, 60}},          // nothing changes within the wait
        {{"AnswersAfter47Ms", 0, 0, false, 0, 47}},          // changes too close to the read
    };
    for (const auto& c : cases) {
        const RunResult fast = RunGame(c.redraw, true, 250);
        EXPECT_EQ(fast.paces, (std::vector<PaceShown>{PaceShown::Learning, PaceShown::Normal}))
            << c.redraw.name << " " << fast.paces.size();
        EXPECT_EQ(fast.fastPresses, 0) << c.redraw.name;
    }
}

}  // namespace
