// collect's and Auto's rerolls against a scripted game with a clock: a game
// that draws at once, in two parts a frame apart, late, or not at all. The
// contract: a roll the maker stops at (a new look) is the game's roll drawn
// whole, so the file made from the stops is the game's own pictures; no roll
// is read twice; the fast pace is learned and used where the game allows it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "common/process_values.h"
#include "tools/template_maker/maker_pace.h"

namespace {

// The picture of a value: one bright byte that says which, the rest dark.
PixelBlock PictureOf(int value) {
    PixelBlock block{};
    block[0] = static_cast<std::uint8_t>(200 + value);
    return block;
}

struct Redraw {
    const char* name;
    double frameMs = 0;       // 0: drawn `answerMs` after the release; else on the next frame tick
    bool split = false;       // Strength and Dexterity a frame (or `partGapMs`) before the other four
    double answerMs = 0;
    double partGapMs = 0;
    bool answers = true;      // false: the game never redraws
    // From this time on the game's clock, Charisma's area changes every 10 ms,
    // as an animation over it would, and never goes quiet (0: never).
    double flickersFromMs = 0;
};

// The first rolls show only the values 8 to 13, so the rarer ones come after
// the learning batch, at the pace it chose.
constexpr int CommonValuesOnlyRerolls = 150;
constexpr double ClickGapsMs = 30;  // move, press, release at the normal gaps
constexpr double AfterReleaseMs = 50;
constexpr double CopyMs = 0.6;

class ScriptedGame final : public RollerActionsShowingNothing {
public:
    explicit ScriptedGame(const Redraw& redraw) : redraw_(redraw) {
        roll_.fill(10);
        screen_ = roll_;
    }

    int rerolls = 0;
    AbilityScores LastRoll() const { return roll_; }
    double Now() const { return now_; }

    WindowId FindWindowByTitle(const char*) override { return 7; }
    void UseGameWindow(WindowId) override {}
    bool IsMinimized(WindowId) override { return false; }
    bool BringToForeground(WindowId) override { return true; }
    void Wait(std::uint32_t milliseconds) override { now_ += milliseconds; }
    ClickOutcome ClickRecall() override { return {}; }
    ClickOutcome ClickReroll(double moveNotBeforeMs) override {
        WaitUntilMs(moveNotBeforeMs);
        now_ += ClickGapsMs;
        Reroll();
        now_ += AfterReleaseMs;
        return {};
    }
    ClickOutcome ClickStore() override { return {}; }
    void ReadScores(AbilityScores&) override { ADD_FAILURE() << "the maker reads through its copies"; }
    double NowMs() override { return now_; }
    void WaitUntilMs(double deadlineMs) override { now_ = std::max(now_, deadlineMs); }
    ClickOutcome PressReroll(std::uint32_t moveGapMs, std::uint32_t pressGapMs) override {
        now_ += moveGapMs + pressGapMs;
        return {};
    }
    void ReleaseReroll() override { Reroll(); }
    // Called at every copy with the game's clock.
    std::function<void(double)> onCopy;
    void CopyRollPixels(RollPixels& pixels) override {
        now_ += CopyMs;
        if (onCopy) onCopy(now_);
        Draw();
        for (std::size_t area = 0; area < pixels.size(); ++area) pixels[area] = PictureOf(screen_[area]);
    }
    void ScoresOfPixels(const RollPixels&, AbilityScores&) override { ADD_FAILURE() << "judged by the maker"; }

private:
    struct Part {
        double dueMs;
        std::size_t first, end;
        AbilityScores roll;
    };

    void Reroll() {
        ++rerolls;
        std::uniform_int_distribution<int> die(1, 6);
        for (int& score : roll_) {
            score = rerolls <= CommonValuesOnlyRerolls ? 7 + die(random_) : die(random_) + die(random_) + die(random_);
        }
        if (!redraw_.answers) return;
        double first = now_ + redraw_.answerMs;
        double gap = redraw_.partGapMs;
        if (redraw_.frameMs > 0) {
            first = (std::floor(now_ / redraw_.frameMs) + 1) * redraw_.frameMs;
            gap = redraw_.frameMs;
        }
        if (!pending_.empty()) first = std::max(first, pending_.back().dueMs);
        if (redraw_.split) {
            pending_.push_back({first, 0, 2, roll_});
            pending_.push_back({first + gap, 2, 6, roll_});
        } else {
            pending_.push_back({first, 0, 6, roll_});
        }
    }

    void Draw() {
        while (!pending_.empty() && pending_.front().dueMs <= now_) {
            const Part& part = pending_.front();
            for (std::size_t area = part.first; area < part.end; ++area) screen_[area] = part.roll[area];
            pending_.pop_front();
        }
        if (redraw_.flickersFromMs > 0 && now_ >= redraw_.flickersFromMs) {
            screen_[Charisma] = static_cast<int>(now_ / 10) % 2 == 0 ? 3 : 4;
        }
    }

    Redraw redraw_;
    std::mt19937 random_{31};
    double now_ = 1000;
    AbilityScores roll_{}, screen_{};
    std::deque<Part> pending_;
};

struct Collection {
    int stops = 0;
    int tornStops = 0;      // stops at a screen that was not the game's last roll whole
    int wrongPictures = 0;  // known values whose picture is not the game's
    long long rerolls = 0;  // as the maker counts them
    int gameRerolls = 0;
    std::vector<PaceShown> paces;
    double msPerRerollAfterLearning = 0;
};

constexpr long long GiveUpAfterRerolls = 20000;
constexpr int GiveUpAfterStops = 200;

// collect (or Auto) from nothing until every value is known, the player
// typing at each stop the values the game shows for the new looks.
Collection Collect(const Redraw& redraw, bool fast) {
    ScriptedGame game(redraw);
    auto templates = std::make_unique<TemplateSlots>();
    MakerRoller roller(game, *templates, fast);
    Collection result;
    result.paces.push_back(roller.PaceNow());
    AreaBlocks shown{};
    if (roller.ReadStart(shown) != MakerReroll::Result::Rolled) ADD_FAILURE() << "the start was never quiet";
    double learnedAtMs = 0;
    // A torn picture recorded under a value can leave a look new however often it is typed.
    while (!IsComplete(*templates) && result.rerolls < GiveUpAfterRerolls && result.stops < GiveUpAfterStops) {
        const ScreenReading reading = ReadScreen(shown, *templates);
        if (ShowsNewLook(reading)) {
            ++result.stops;
            AreaBlocks whole{};
            for (std::size_t area = 0; area < whole.size(); ++area) whole[area] = PictureOf(game.LastRoll()[area]);
            if (shown != whole) ++result.tornStops;
            for (std::size_t area = 0; area < reading.size(); ++area) {
                if (reading[area].look == AreaLook::New) (*templates)[static_cast<std::size_t>(game.LastRoll()[area])] = shown[area];
            }
            continue;
        }
        if (roller.Reroll(shown).result != MakerReroll::Result::Rolled) break;
        if (++result.rerolls % CollectProgressEvery == 0) {
            roller.BatchEnded();
            if (result.rerolls == CollectProgressEvery) learnedAtMs = game.Now();
        }
        if (roller.PaceNow() != result.paces.back()) result.paces.push_back(roller.PaceNow());
    }
    for (int value = LowestScore; value <= HighestScore; ++value) {
        result.wrongPictures += IsKnown(*templates, value) && (*templates)[static_cast<std::size_t>(value)] != PictureOf(value);
    }
    result.gameRerolls = game.rerolls;
    if (result.rerolls > CollectProgressEvery) {
        result.msPerRerollAfterLearning =
            (game.Now() - learnedAtMs) / static_cast<double>(result.rerolls - CollectProgressEvery);
    }
    return result;
}

struct Case {
    Redraw redraw;
    bool fast;
    // The pace the collection ends at.
    PaceShown endsAt;
};

class MakerCollects : public ::testing::TestWithParam<Case> {};

TEST_P(MakerCollects, EveryStopIsAWholeRollAndTheFileIsTheGamesOwn) {
    const Case& c = GetParam();
    const Collection run = Collect(c.redraw, c.fast);
    EXPECT_TRUE(run.wrongPictures == 0 && run.tornStops == 0)
        << run.wrongPictures << " wrong pictures, " << run.tornStops << " torn stops of " << run.stops;
    EXPECT_GE(run.stops, 3);
    // Every value was found, and no click was made twice for one roll.
    EXPECT_EQ(run.paces.back(), c.endsAt);
    EXPECT_EQ(run.gameRerolls, run.rerolls);
    EXPECT_LT(run.rerolls, GiveUpAfterRerolls);
}

const Case Cases[] = {
    {{"AtOnceFast"}, true, PaceShown::Fast},
    {{"AtOnceNormal"}, false, PaceShown::Normal},
    {{"FrameTimer15MsInTwoPartsFast", 15, true}, true, PaceShown::Fast},
    {{"FrameTimer15MsInTwoPartsNormal", 15, true}, false, PaceShown::Normal},
    // The normal read falls between the parts of every roll. Rolls whole only
    // past the normal point are read there at the fast pace too, with the
    // fast click's gaps saved: the learning goes fast.
    {{"TwoParts40MsApartNormal", 0, true, 20, 40}, false, PaceShown::Normal},
    {{"TwoParts40MsApartFast", 0, true, 20, 40}, true, PaceShown::Fast},
    // Every roll comes after the normal read: the roll before is still on
    // screen then, and only the normal pace's look there tells them apart.
    {{"Answers65MsAfterNormal", 0, false, 65}, false, PaceShown::Normal},
    {{"Answers65MsAfterFast", 0, false, 65}, true, PaceShown::Normal},
};
INSTANTIATE_TEST_SUITE_P(Games, MakerCollects, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<Case>& c) { return std::string(c.param.redraw.name); });

TEST(MakerPace, TheFastPaceRollsAtLeastThreeTimesAsManyAGameClockSecondOnAGameThatDrawsAtOnce) {
    const Collection normal = Collect({"AtOnce"}, false);
    const Collection fast = Collect({"AtOnce"}, true);
    ASSERT_GT(normal.msPerRerollAfterLearning, 0);
    ASSERT_GT(fast.msPerRerollAfterLearning, 0);
    EXPECT_LE(fast.msPerRerollAfterLearning * 3, normal.msPerRerollAfterLearning)
        << fast.msPerRerollAfterLearning << " ms against " << normal.msPerRerollAfterLearning;
}

TEST(MakerPace, AGameThatNeverRedrawsIsClickedTwiceAndThenGivenUp) {
    for (const bool fast : {false, true}) {
        ScriptedGame game({"Silent", 0, false, 0, 0, false});
        auto templates = std::make_unique<TemplateSlots>();
        MakerRoller roller(game, *templates, fast);
        AreaBlocks shown{};
        ASSERT_EQ(roller.ReadStart(shown), MakerReroll::Result::Rolled);
        const AreaBlocks before = shown;
        EXPECT_EQ(roller.Reroll(shown).result, MakerReroll::Result::Unchanged) << fast;
        EXPECT_EQ(game.rerolls, RerollClicksBeforeGivingUp);
        EXPECT_EQ(shown, before);
        EXPECT_GE(game.Now() - 1000, RerollClicksBeforeGivingUp * RerollRedrawTimeoutMs);
    }
    EXPECT_NE(UnchangedAfterRerollText().find("clicked 2 times"), std::string::npos);
}

// A strip that never stays still (an animation over the scores) gives no
// picture: the read that waited 3 s for quiet says so and records nothing,
// at the start and after a reroll.
TEST(MakerPace, AStripThatNeverGoesQuietIsReportedAndGivesNothing) {
    for (const bool fast : {false, true}) {
        SCOPED_TRACE(fast ? "fast" : "normal");
        {
            ScriptedGame game({"AnimatedFromTheStart", 0, false, 0, 0, true, 1});
            auto templates = std::make_unique<TemplateSlots>();
            MakerRoller roller(game, *templates, fast);
            AreaBlocks shown{};
            shown[0][0] = 77;
            const AreaBlocks before = shown;
            EXPECT_EQ(roller.ReadStart(shown), MakerReroll::Result::NeverQuiet);
            EXPECT_EQ(shown, before);
            EXPECT_GE(game.Now() - 1000, RerollRedrawTimeoutMs);
        }
        ScriptedGame game({"AnimatedFromTheFirstReroll", 0, false, 0, 0, true, 1100});
        auto templates = std::make_unique<TemplateSlots>();
        MakerRoller roller(game, *templates, fast);
        AreaBlocks shown{};
        ASSERT_EQ(roller.ReadStart(shown), MakerReroll::Result::Rolled);
        ASSERT_LT(game.Now(), 1100);
        const AreaBlocks before = shown;
        EXPECT_EQ(roller.Reroll(shown).result, MakerReroll::Result::NeverQuiet);
        EXPECT_EQ(shown, before) << "a picture that was still changing was given";
    }
    EXPECT_NE(NeverQuietText().find("never stayed still for 25 ms within 3 seconds"), std::string::npos)
        << NeverQuietText();
}

// Esc or Stop in the maker's window sets StopRequested while a reroll waits
// for a game that stopped answering: the wait ends at once, nothing is given.
TEST(MakerPace, AStopEndsTheWaitForAGameThatStoppedAnswering) {
    ScriptedGame game({"Silent", 0, false, 0, 0, false});
    auto templates = std::make_unique<TemplateSlots>();
    MakerRoller roller(game, *templates, false);
    AreaBlocks shown{};
    ASSERT_EQ(roller.ReadStart(shown), MakerReroll::Result::Rolled);
    const AreaBlocks before = shown;
    const double stopAtMs = game.Now() + 1500;
    game.onCopy = [stopAtMs](double now) {
        if (now >= stopAtMs) StopRequested.store(1);
    };
    EXPECT_EQ(roller.Reroll(shown).result, MakerReroll::Result::Stopped);
    StopRequested.store(0);
    EXPECT_EQ(shown, before);
    EXPECT_EQ(game.rerolls, 1) << "no click after the stop";
    EXPECT_LT(game.Now() - stopAtMs, 20) << "the wait went on after the stop";
}

}  // namespace
